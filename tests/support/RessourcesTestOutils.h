// Fixtures of the resource-library tests: zip archives made by Python's own
// zipfile module or, for the ones whose headers lie, by hand; and a static
// HTTP(S) server on the loopback address.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace Quorlin::TestRessources {

namespace fs = std::filesystem;

inline fs::path DossierTemporaire(const std::string& ANom) {
  fs::path d = fs::temp_directory_path() / ("quorlin-" + ANom + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

inline void EcrireFichier(const fs::path& AFichier, const std::string& AContenu) {
  std::ofstream f(AFichier, std::ios::binary | std::ios::trunc);
  f << AContenu;
}

inline std::string LireFichier(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Entries by name; odd-numbered entries are stored, the others deflated, so
// that both kinds are read.
inline void CreerBibliotheque(const fs::path& AFichier, const std::map<std::string, std::string>& AEntrees) {
  const fs::path travail = AFichier.parent_path() / (AFichier.filename().string() + ".entrees");
  fs::create_directories(travail);
  std::string commande =
      "python3 -c \"import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
      "for i in range(2, len(sys.argv), 2):\n"
      "    z.write(sys.argv[i + 1], sys.argv[i], zipfile.ZIP_STORED if i % 4 else zipfile.ZIP_DEFLATED)\n"
      "z.close()\" '" + AFichier.string() + "'";
  int n = 0;
  for (const auto& [nom, contenu] : AEntrees) {
    const fs::path f = travail / std::to_string(n++);
    EcrireFichier(f, contenu);
    commande += " '" + nom + "' '" + f.string() + "'";
  }
  ASSERT_EQ(std::system(commande.c_str()), 0);
  fs::remove_all(travail);
}

inline uint32_t CrcDe(const std::string& AOctets) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(AOctets.data()), static_cast<uInt>(AOctets.size())));
}

inline std::string Deflater(const std::string& AOctets) {
  z_stream flux{};
  deflateInit2(&flux, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string sortie(deflateBound(&flux, static_cast<uLong>(AOctets.size())), '\0');
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AOctets.data()));
  flux.avail_in = static_cast<uInt>(AOctets.size());
  flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
  flux.avail_out = static_cast<uInt>(sortie.size());
  deflate(&flux, Z_FINISH);
  sortie.resize(flux.total_out);
  deflateEnd(&flux);
  return sortie;
}

// A deflated entry of a zip as its headers describe it, whatever its data
// hold.
struct TEntreeZip {
  std::string Nom;
  std::string Deflate;
  uint32_t Crc = 0;
  uint32_t Taille = 0;

  // Headers that tell the truth about AContenu.
  static TEntreeZip De(const std::string& ANom, const std::string& AContenu) {
    return {ANom, Deflater(AContenu), CrcDe(AContenu), static_cast<uint32_t>(AContenu.size())};
  }
};

inline std::string ArchiveZip(const std::vector<TEntreeZip>& AEntrees) {
  const auto ajouter = [](std::string& A, uint32_t AValeur, int AOctets) {
    for (int i = 0; i < AOctets; ++i) A += static_cast<char>((AValeur >> (8 * i)) & 0xFF);
  };
  std::string zip, repertoire;
  for (const TEntreeZip& e : AEntrees) {
    const uint32_t decalage = static_cast<uint32_t>(zip.size());
    const uint32_t longueurNom = static_cast<uint32_t>(e.Nom.size());
    // Local header: version, flags, method (deflate), time, date.
    ajouter(zip, 0x04034b50, 4);
    for (uint32_t v : {20u, 0u, 8u, 0u, 0u}) ajouter(zip, v, 2);
    ajouter(zip, e.Crc, 4);
    ajouter(zip, static_cast<uint32_t>(e.Deflate.size()), 4);
    ajouter(zip, e.Taille, 4);
    ajouter(zip, longueurNom, 2);
    ajouter(zip, 0, 2);
    zip += e.Nom + e.Deflate;
    // Central header: versions, flags, method, time, date; then name,
    // extra and comment lengths, disk, attributes and the local offset.
    ajouter(repertoire, 0x02014b50, 4);
    for (uint32_t v : {20u, 20u, 0u, 8u, 0u, 0u}) ajouter(repertoire, v, 2);
    ajouter(repertoire, e.Crc, 4);
    ajouter(repertoire, static_cast<uint32_t>(e.Deflate.size()), 4);
    ajouter(repertoire, e.Taille, 4);
    for (uint32_t v : {longueurNom, 0u, 0u, 0u, 0u}) ajouter(repertoire, v, 2);
    ajouter(repertoire, 0, 4);
    ajouter(repertoire, decalage, 4);
    repertoire += e.Nom;
  }
  const uint32_t debutRepertoire = static_cast<uint32_t>(zip.size());
  const uint32_t nombre = static_cast<uint32_t>(AEntrees.size());
  zip += repertoire;
  ajouter(zip, 0x06054b50, 4);
  for (uint32_t v : {0u, 0u, nombre, nombre}) ajouter(zip, v, 2);
  ajouter(zip, static_cast<uint32_t>(repertoire.size()), 4);
  ajouter(zip, debutRepertoire, 4);
  ajouter(zip, 0, 2);
  return zip;
}

// A certificate for 127.0.0.1 and its key, in one PEM file that also serves
// as the authority a client trusts for it.
inline fs::path CreerCertificatLocal(const fs::path& ADossier) {
  const fs::path f = ADossier / "local.pem";
  const std::string commande = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                               "-addext subjectAltName=IP:127.0.0.1 -keyout '" + f.string() + ".cle' -out '" +
                               f.string() + "' 2>/dev/null && cat '" + f.string() + ".cle' >> '" + f.string() + "'";
  EXPECT_EQ(std::system(commande.c_str()), 0) << "openssl is needed for the https tests";
  return f;
}

// python3's static file server on 127.0.0.1, on a port it picks itself,
// over TLS with ACertificat (CreerCertificatLocal) when given; stopped with
// the object.  Two folders misbehave: under "/sans-fin/" a file that is not
// a ".md5" is a body that never ends, under "/muet/" nothing is answered.
class TServeurHttpLocal {
public:
  explicit TServeurHttpLocal(const fs::path& ADossier, const fs::path& ACertificat = {})
      : FHttps(!ACertificat.empty()) {
    int tube[2];
    if (::pipe(tube) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(tube[1], 1);
      ::close(tube[0]);
      ::close(tube[1]);
      const std::string script =
          "import functools, http.server, ssl, sys, time\n"
          "class H(http.server.SimpleHTTPRequestHandler):\n"
          "    def log_message(self, *a): pass\n"
          "    def do_GET(self):\n"
          "        if self.path.startswith('/sans-fin/') and not self.path.endswith('.md5'):\n"
          "            self.send_response(200)\n"
          "            self.end_headers()\n"
          "            try:\n"
          "                while True: self.wfile.write(bytes(65536))\n"
          "            except Exception: return\n"
          "        if self.path.startswith('/muet/'):\n"
          "            time.sleep(3600)\n"
          "            return\n"
          "        super().do_GET()\n"
          "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(H, directory=sys.argv[1]))\n"
          "s.daemon_threads = True\n"
          "if len(sys.argv) > 2:\n"
          "    c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
          "    c.load_cert_chain(sys.argv[2])\n"
          "    s.socket = c.wrap_socket(s.socket, server_side=True)\n"
          "print(s.server_address[1], flush=True)\n"
          "s.serve_forever()\n";
      if (FHttps)
        ::execlp("python3", "python3", "-c", script.c_str(), ADossier.c_str(), ACertificat.c_str(),
                 static_cast<char*>(nullptr));
      else
        ::execlp("python3", "python3", "-c", script.c_str(), ADossier.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(tube[1]);
    char tampon[16] = {};
    size_t lus = 0;
    while (lus < sizeof tampon - 1) {
      const ssize_t n = ::read(tube[0], tampon + lus, 1);
      if (n <= 0 || tampon[lus] == '\n') break;
      lus += static_cast<size_t>(n);
    }
    ::close(tube[0]);
    FPort = std::atoi(tampon);
  }
  ~TServeurHttpLocal() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  TServeurHttpLocal(const TServeurHttpLocal&) = delete;
  TServeurHttpLocal& operator=(const TServeurHttpLocal&) = delete;

  int Port() const { return FPort; }
  String Url() const { return U((FHttps ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(FPort) + "/"); }

private:
  bool FHttps;
  pid_t FPid = -1;
  int FPort = 0;
};

} // namespace Quorlin::TestRessources
