// Fixtures of the resource-library tests: zip archives made by Python's own
// zipfile module, and a static HTTP(S) server on the loopback address.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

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
