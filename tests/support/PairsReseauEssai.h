// Real peers of the network tests, started on the loopback address with a
// configuration written in a temporary folder: nginx, tinyproxy and the
// openssl command (certificates of a test authority, s_server, s_client).
// A missing program is a failure that names the package to install.
// Header-only, without gtest, so that benchmarks can use it too.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace QuorlinTest::Pairs {

namespace fs = std::filesystem;

// The program's path, '' when it is not installed.
inline std::string CheminProgramme(const std::string& ANom) {
  std::string chemins = std::getenv("PATH") ? std::getenv("PATH") : "";
  chemins += ":/usr/sbin:/sbin:/usr/bin:/bin";
  size_t debut = 0;
  while (debut <= chemins.size()) {
    size_t fin = chemins.find(':', debut);
    if (fin == std::string::npos) fin = chemins.size();
    const fs::path p = fs::path(chemins.substr(debut, fin - debut)) / ANom;
    if (fin > debut && ::access(p.c_str(), X_OK) == 0) return p.string();
    debut = fin + 1;
  }
  return std::string();
}

inline std::string ProgrammeRequis(const std::string& ANom, const std::string& APaquet) {
  std::string p = CheminProgramme(ANom);
  if (p.empty())
    throw std::runtime_error(ANom + " is missing: install the Debian package " + APaquet + " (scripts/setup.sh)");
  return p;
}

// A port of ASorte (SOCK_STREAM, SOCK_DGRAM) free at the moment on every
// address of AFamille (AF_INET6: on both families, as a dual-stack listener
// needs it); 0 when the family has no socket here.
inline uint16_t PortLibreSur(int AFamille, int ASorte) {
  const auto libre = [AFamille, ASorte](uint16_t APort) -> uint16_t {
    const int s = ::socket(AFamille, ASorte | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_storage a{};
    socklen_t l;
    if (AFamille == AF_INET6) {
      const int zero = 0;
      ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
      auto& a6 = reinterpret_cast<sockaddr_in6&>(a);
      a6.sin6_family = AF_INET6;
      a6.sin6_addr = in6addr_any;
      a6.sin6_port = htons(APort);
      l = sizeof a6;
    } else {
      auto& a4 = reinterpret_cast<sockaddr_in&>(a);
      a4.sin_family = AF_INET;
      a4.sin_addr.s_addr = htonl(INADDR_ANY);
      a4.sin_port = htons(APort);
      l = sizeof a4;
    }
    uint16_t port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), l) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) == 0)
      port = ntohs(AFamille == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(a).sin6_port
                                        : reinterpret_cast<sockaddr_in&>(a).sin_port);
    ::close(s);
    return port;
  };
  // Drawn below the system's range of ephemeral ports: a port of that range
  // may be handed at any moment to an outgoing connection (or a datagram
  // socket) of a test running beside this one (some open a thousand), and
  // what is told to listen on it would then find it taken.
  int premierEphemere = 32768;
  if (std::ifstream plage("/proc/sys/net/ipv4/ip_local_port_range"); plage) plage >> premierEphemere;
  thread_local std::mt19937 tirage{std::random_device{}()};
  for (int essai = 0; premierEphemere > 12000 && essai < 500; ++essai) {
    const auto port = static_cast<uint16_t>(10000 + tirage() % static_cast<unsigned>(premierEphemere - 10000));
    if (libre(port) == port) return port;
  }
  return libre(0);
}

// A TCP port nobody listens on at the moment, on any IPv4 address.
inline int PortLibre() { return PortLibreSur(AF_INET, SOCK_STREAM); }

// A connected socket to 127.0.0.1, -1 when refused.
inline int Connecter(int APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(APort));
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
  ::close(s);
  return -1;
}

// A listening socket on 127.0.0.1 and its port; -1 on failure.
inline int EcouterLocal(int& APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t l = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
    ::close(s);
    return -1;
  }
  APort = ntohs(a.sin_port);
  return s;
}

inline bool AttendrePort(int APort, std::chrono::milliseconds ADelai = std::chrono::seconds(10)) {
  const auto fin = std::chrono::steady_clock::now() + ADelai;
  while (std::chrono::steady_clock::now() < fin) {
    const int s = Connecter(APort);
    if (s >= 0) {
      ::close(s);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline void Ecrire(const fs::path& AFichier, const std::string& AContenu) {
  std::ofstream f(AFichier, std::ios::binary | std::ios::trunc);
  f << AContenu;
}

inline std::string Lire(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void Executer(const std::string& ACommande) {
  if (std::system(ACommande.c_str()) != 0) throw std::runtime_error("failed: " + ACommande);
}

// A program run in the background, its output in a file; stopped with the
// object.  AEntree: a file given as its standard input ('' for /dev/null).
class TProcessus {
public:
  TProcessus(const std::vector<std::string>& AArguments, const fs::path& AJournal, const fs::path& AEntree = {}) {
    FPid = ::fork();
    if (FPid == 0) {
      const int e = ::open(AEntree.empty() ? "/dev/null" : AEntree.c_str(), O_RDONLY);
      const int j = ::open(AJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(e, 0);
      ::dup2(j, 1);
      ::dup2(j, 2);
      ::setpgid(0, 0);
      std::vector<char*> args;
      for (const std::string& a : AArguments) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~TProcessus() { Arreter(); }
  TProcessus(const TProcessus&) = delete;
  TProcessus& operator=(const TProcessus&) = delete;

  void Arreter() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
      FPid = -1;
    }
  }
  // Exit status once it ended by itself (-1 while it runs).
  int AttendreFin(std::chrono::milliseconds ADelai) {
    const auto fin = std::chrono::steady_clock::now() + ADelai;
    while (FPid > 0 && std::chrono::steady_clock::now() < fin) {
      int etat = 0;
      if (::waitpid(FPid, &etat, WNOHANG) == FPid) {
        FPid = -1;
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

private:
  pid_t FPid = -1;
};

// A folder removed with the object.
class TDossier {
public:
  explicit TDossier(const std::string& ANom) {
    FChemin = fs::temp_directory_path() /
              ("quorlin-" + ANom + "-" + std::to_string(::getpid()) + "-" + std::to_string(Compteur()++));
    fs::remove_all(FChemin);
    fs::create_directories(FChemin);
  }
  ~TDossier() {
    std::error_code ec;
    fs::remove_all(FChemin, ec);
  }
  TDossier(const TDossier&) = delete;
  TDossier& operator=(const TDossier&) = delete;
  const fs::path& Chemin() const { return FChemin; }

private:
  static int& Compteur() {
    static int n = 0;
    return n;
  }
  fs::path FChemin;
};

// A test authority and the certificates it signs (EC P-256 keys, PEM).
class TAutoriteEssai {
public:
  // ACreer false: an authority already made by Signer (an intermediate).
  explicit TAutoriteEssai(const fs::path& ADossier, const std::string& ANom = "ca", bool ACreer = true)
      : FDossier(ADossier), FNom(ANom) {
    if (!ACreer) return;
    const std::string openssl = ProgrammeRequis("openssl", "openssl");
    Executer("cd '" + FDossier.string() + "' && " + openssl +
             " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + FNom + ".key -out " +
             FNom + ".pem -days 2 -subj '/CN=Autorite " + FNom + "' -addext 'basicConstraints=critical,CA:TRUE'" +
             " -addext 'keyUsage=critical,keyCertSign,cRLSign' >/dev/null 2>&1");
  }
  fs::path Certificat() const { return FDossier / (FNom + ".pem"); }

  // ANom.p12 (password "x") from ANom.pem and ANom.key.
  fs::path Pkcs12(const std::string& ANom) const {
    Executer("cd '" + FDossier.string() + "' && " + ProgrammeRequis("openssl", "openssl") + " pkcs12 -export -inkey " +
             ANom + ".key -in " + ANom + ".pem -passout pass:x -out " + ANom + ".p12 >/dev/null 2>&1");
    return FDossier / (ANom + ".p12");
  }

  // ANom.pem and ANom.key; AExtensions: lines of an openssl extension file;
  // ACle: the key openssl's -newkey makes ("rsa:2048" for a key others
  // encrypt for).
  fs::path Signer(const std::string& ANom, const std::string& ASujet,
                  const std::string& AExtensions = "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\n"
                                                   "extendedKeyUsage=serverAuth\n",
                  const std::string& ACle = "ec -pkeyopt ec_paramgen_curve:prime256v1") const {
    const std::string openssl = ProgrammeRequis("openssl", "openssl");
    Ecrire(FDossier / (ANom + ".ext"), AExtensions);
    Executer("cd '" + FDossier.string() + "' && " + openssl + " req -newkey " + ACle + " -nodes -keyout " + ANom +
             ".key -out " + ANom +
             ".csr -subj '/CN=" + ASujet + "' >/dev/null 2>&1 && " + openssl + " x509 -req -in " + ANom +
             ".csr -CA " + FNom + ".pem -CAkey " + FNom + ".key -CAcreateserial -days 2 -extfile " + ANom +
             ".ext -out " + ANom + ".pem >/dev/null 2>&1");
    return FDossier / (ANom + ".pem");
  }

private:
  fs::path FDossier;
  std::string FNom;
};

// nginx serving a folder on 127.0.0.1 and ::1 (plain HTTP), and with TLS on
// a second port when a certificate is given.  Locations: "/vide" answers 204,
// "/auth" echoes the Authorization header, "/redir?vers=URL" redirects.
// AWorkers: its worker processes (one, in the process started, by default).
// The lines of an nginx configuration that give it AWorkers workers: one
// runs in the process started, more below a master.
inline std::string ProcessusNginx(int AWorkers) {
  return AWorkers <= 1 ? "master_process off;\nworker_processes 1;\n"
                       : "master_process on;\nworker_processes " + std::to_string(AWorkers) + ";\n";
}

class TNginxEssai {
public:
  TNginxEssai(const fs::path& ARacine, const fs::path& ACertificat = {}, const fs::path& ACle = {},
              int AWorkers = 1)
      : FDossier("nginx") {
    const std::string nginx = ProgrammeRequis("nginx", "nginx-light");
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    std::string tls;
    if (!ACertificat.empty()) {
      FPortTls = PortLibre();
      tls = "  server {\n    listen 127.0.0.1:" + std::to_string(FPortTls) + " ssl;\n    listen [::1]:" +
            std::to_string(FPortTls) + " ssl;\n    ssl_certificate " + ACertificat.string() +
            ";\n    ssl_certificate_key " + ACle.string() + ";\n    root " + ARacine.string() + ";\n" + Locations() +
            "  }\n";
    }
    Ecrire(d / "nginx.conf",
           "daemon off;\n" + ProcessusNginx(AWorkers) + "error_log " + (d / "error.log").string() +
               ";\npid " + (d / "nginx.pid").string() +
               ";\nevents { worker_connections 256; }\nhttp {\n  access_log off;\n  client_body_temp_path " +
               d.string() + ";\n  proxy_temp_path " + d.string() + ";\n  fastcgi_temp_path " + d.string() +
               ";\n  uwsgi_temp_path " + d.string() + ";\n  scgi_temp_path " + d.string() +
               ";\n  keepalive_requests 100000;\n  server {\n    listen 127.0.0.1:" + std::to_string(FPort) +
               ";\n    listen [::1]:" + std::to_string(FPort) + ";\n    root " + ARacine.string() + ";\n" +
               Locations() + "  }\n" + tls + "}\n");
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{nginx, "-p", d.string(), "-c", (d / "nginx.conf").string()}, d / "sortie.log");
    if (!AttendrePort(FPort) || (FPortTls && !AttendrePort(FPortTls)))
      throw std::runtime_error("nginx did not start: " + Lire(d / "error.log") + Lire(d / "sortie.log"));
  }
  int Port() const { return FPort; }
  int PortTls() const { return FPortTls; }

private:
  static std::string Locations() {
    return "    location = /vide { return 204; }\n"
           "    location = /auth { return 200 \"$http_authorization\"; }\n"
           "    location = /redir { return 302 $arg_vers; }\n"
           "    location = /envoi { client_max_body_size 100m; client_body_buffer_size 16m;"
           " return 200 \"$content_length\"; }\n";
  }
  TDossier FDossier;
  int FPort = 0;
  int FPortTls = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

// nginx serving a folder in plain HTTP and in TLS, with a certificate for
// "localhost" from a test authority made in that folder; Machine() is a
// root for the machine's certificate stores whose "ROOT" trusts it.
class TNginxTlsEssai {
public:
  explicit TNginxTlsEssai(const fs::path& ADossier)
      : FAutorite(ADossier), FNginx(ADossier, FAutorite.Signer("serveur", "localhost"), ADossier / "serveur.key"),
        FMachine(ADossier / "machine") {
    fs::create_directories(FMachine / "ROOT");
    fs::copy_file(FAutorite.Certificat(), FMachine / "ROOT" / "ca.pem");
  }
  int Port() const { return FNginx.Port(); }
  int PortTls() const { return FNginx.PortTls(); }
  const fs::path& Machine() const { return FMachine; }

private:
  TAutoriteEssai FAutorite;
  TNginxEssai FNginx;
  fs::path FMachine;
};

// squid on the loopback.  AAvecDigest: asks for Digest credentials (user
// "moi", password "secret"); ARegles: its access rules otherwise.
class TSquidEssai {
public:
  explicit TSquidEssai(bool AAvecDigest, const std::string& ARegles = "http_access allow all\n") : FDossier("squid") {
    const std::string squid = ProgrammeRequis("squid", "squid");
    const std::string aide = "/usr/lib/squid/digest_file_auth";
    if (::access(aide.c_str(), X_OK) != 0) throw std::runtime_error(aide + " is missing: install the Debian package squid");
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    fs::permissions(d, fs::perms::all);
    Ecrire(d / "passwd", "moi:secret\n");
    fs::permissions(d / "passwd", fs::perms::all);
    std::string conf = "http_port 127.0.0.1:" + std::to_string(FPort) + "\npid_filename none\ncache_log " +
                       (d / "cache.log").string() + "\naccess_log stdio:" + (d / "access.log").string() +
                       "\ncache deny all\ncoredump_dir " + d.string() + "\nshutdown_lifetime 0 seconds\n";
    if (AAvecDigest)
      conf += "auth_param digest program " + aide + " " + (d / "passwd").string() +
              "\nauth_param digest realm essai\nacl auth proxy_auth REQUIRED\nhttp_access allow auth\n"
              "http_access deny all\n";
    else
      conf += ARegles;
    Ecrire(d / "squid.conf", conf);
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{squid, "-N", "-f", (d / "squid.conf").string()}, d / "sortie.log");
    if (!AttendrePort(FPort, std::chrono::seconds(20)))
      throw std::runtime_error("squid did not start: " + Lire(d / "sortie.log") + Lire(d / "cache.log"));
  }
  int Port() const { return FPort; }

private:
  TDossier FDossier;
  int FPort = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

// tinyproxy on 127.0.0.1 asking for Basic credentials when AIdentifiant is
// not empty.
class TTinyproxyEssai {
public:
  explicit TTinyproxyEssai(const std::string& AIdentifiant = {}, const std::string& AMotDePasse = {})
      : FDossier("tinyproxy") {
    const std::string tinyproxy = ProgrammeRequis("tinyproxy", "tinyproxy");
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    std::string conf = "Port " + std::to_string(FPort) + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n" +
                       "LogLevel Info\nAllow 127.0.0.1\nDisableViaHeader Yes\n";
    if (!AIdentifiant.empty()) conf += "BasicAuth " + AIdentifiant + " " + AMotDePasse + "\n";
    Ecrire(d / "tinyproxy.conf", conf);
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{tinyproxy, "-d", "-c", (d / "tinyproxy.conf").string()}, d / "sortie.log");
    if (!AttendrePort(FPort)) throw std::runtime_error("tinyproxy did not start: " + Lire(d / "sortie.log"));
  }
  int Port() const { return FPort; }
  // What it logged so far.
  std::string Journal() const { return Lire(FDossier.Chemin() / "sortie.log"); }

private:
  TDossier FDossier;
  int FPort = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

// The files of the folder "www" of ADossier served over https on a free port
// of the loopback by the peer script AScript (tests/peers'
// serveur_https_fichiers.py), under a certificate for "localhost" signed by
// a test authority of that folder; the paths asked go to "requetes.log".
class TServeurHttpsFichiersEssai {
public:
  TServeurHttpsFichiersEssai(const fs::path& ADossier, const fs::path& AScript)
      : FDossier(ADossier), FAutorite(ADossier) {
    const std::string python = ProgrammeRequis("python3", "python3");
    FAutorite.Signer("serveur", "localhost");
    fs::create_directories(FDossier / "www");
    FPort = PortLibre();
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{python, AScript.string(), std::to_string(FPort), (FDossier / "www").string(),
                                 (FDossier / "serveur.pem").string(), (FDossier / "serveur.key").string(),
                                 (FDossier / "requetes.log").string()},
        FDossier / "sortie.log");
  }
  // False, with the peer's output, when it did not start listening.
  bool Pret(std::string& ASortie) const {
    if (AttendrePort(FPort)) return true;
    ASortie = Lire(FDossier / "sortie.log");
    return false;
  }
  int Port() const { return FPort; }
  fs::path Www() const { return FDossier / "www"; }
  fs::path Autorite() const { return FAutorite.Certificat(); }
  std::string Requetes() const { return Lire(FDossier / "requetes.log"); }

private:
  fs::path FDossier;
  TAutoriteEssai FAutorite;
  int FPort = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

} // namespace QuorlinTest::Pairs
