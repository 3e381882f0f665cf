// A network of two machines for the console's tour: two network
// namespaces made by the test ("ip netns add", names of this run's own),
// joined by a veth pair with addresses of a private /24, the loopback up
// on both sides, multicast on the veth with the group range routed on it.
// The controller's side is also a machine of its own by name: a UTS
// namespace whose host name is its address, so what the controller
// announces as its host is what the console's side can reach.
//
// The calling thread enters a side (setns) and the programs it starts
// from then on run there.  An X server is best kept on the side of the
// programs it shows: they reach it by its abstract socket, which belongs
// to one network namespace.  Everything is removed at the end, whether the
// test passed or not.
#pragma once

#include "programs/console/tests/EcranXEssai.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace QuorlinTest {

class TReseauEssai {
public:
  enum class TCote { Controleur, Console };

  TReseauEssai() {
    std::random_device alea;
    const unsigned n = alea();
    const std::string marque = std::to_string(::getpid()) + "-" + std::to_string(n % 100000);
    FEspace[0] = "ql-ctl-" + marque;
    FEspace[1] = "ql-csl-" + marque;
    // Interface names: at most 15 characters.
    const std::string court = std::to_string(n % 1000000);
    FInterface[0] = "qlc" + court;
    FInterface[1] = "qlk" + court;
    const std::string prefixe = "10." + std::to_string(16 + (n >> 8) % 200) + "." + std::to_string((n >> 16) % 250);
    FAdresse[0] = prefixe + ".1";
    FAdresse[1] = prefixe + ".2";
    FOrigineReseau = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    FOrigineNom = ::open("/proc/thread-self/ns/uts", O_RDONLY | O_CLOEXEC);
  }
  ~TReseauEssai() {
    FArretNoms = true;
    if (FServeurNoms.joinable()) FServeurNoms.join();
    if (FSocketNoms >= 0) ::close(FSocketNoms);
    Revenir();
    for (int i = 0; i < 2; ++i)
      if (FCree[i]) ExecuterCommande("ip netns delete " + FEspace[i]);
    for (int fd : {FOrigineReseau, FOrigineNom, FNomControleur})
      if (fd >= 0) ::close(fd);
  }
  TReseauEssai(const TReseauEssai&) = delete;
  TReseauEssai& operator=(const TReseauEssai&) = delete;

  // Makes both sides and their link: "" when done, else what failed.
  std::string Creer() {
    if (::geteuid() != 0) return "this test must run as root: it makes network namespaces";
    if (FOrigineReseau < 0 || FOrigineNom < 0) return "the thread's namespaces cannot be read";
    if (Pairs::CheminProgramme("ip").empty()) return "ip is missing: install the Debian package iproute2";
    for (int i = 0; i < 2; ++i) {
      if (std::string e = Ip("netns add " + FEspace[i]); !e.empty()) return e;
      FCree[i] = true;
    }
    if (std::string e = Ip("link add " + FInterface[0] + " netns " + FEspace[0] + " type veth peer name " +
                           FInterface[1] + " netns " + FEspace[1]);
        !e.empty())
      return e;
    for (int i = 0; i < 2; ++i) {
      const std::string n = "-n " + FEspace[i] + " ";
      for (const std::string& c : {n + "link set lo up", n + "addr add " + FAdresse[i] + "/24 dev " + FInterface[i],
                                   n + "link set " + FInterface[i] + " multicast on up",
                                   n + "route add 224.0.0.0/4 dev " + FInterface[i],
                                   // The search's broadcast goes out on the link too.
                                   n + "route add 255.255.255.255/32 dev " + FInterface[i]})
        if (std::string e = Ip(c); !e.empty()) return e;
    }
    // The controller's machine name, in a UTS namespace of its own.
    if (::unshare(CLONE_NEWUTS) != 0) return "unshare(CLONE_NEWUTS): " + std::string(std::strerror(errno));
    const bool nomDonne = ::sethostname(FAdresse[0].data(), FAdresse[0].size()) == 0 &&
                          ::setdomainname("", 0) == 0;
    FNomControleur = ::open("/proc/thread-self/ns/uts", O_RDONLY | O_CLOEXEC);
    ::setns(FOrigineNom, CLONE_NEWUTS);
    if (!nomDonne || FNomControleur < 0) return "the controller's host name cannot be set";
    return "";
  }

  // The calling thread on that side: what it starts from then on runs
  // there.  False when it could not enter it.
  bool Entrer(TCote ACote) {
    const int i = ACote == TCote::Controleur ? 0 : 1;
    const int fd = ::open(("/run/netns/" + FEspace[i]).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool entre = ::setns(fd, CLONE_NEWNET) == 0 &&
                       ::setns(i == 0 ? FNomControleur : FOrigineNom, CLONE_NEWUTS) == 0;
    ::close(fd);
    return entre;
  }
  // The calling thread back on the machine's own network.
  void Revenir() {
    if (FOrigineReseau >= 0) ::setns(FOrigineReseau, CLONE_NEWNET);
    if (FOrigineNom >= 0) ::setns(FOrigineNom, CLONE_NEWUTS);
  }

  // The link lost: the veth pair taken down, from the controller's end
  // (its peer then has no carrier).  Nothing is said to either side: no
  // reset, no unreachable answer, as when a cable is pulled between them.
  std::string Couper() { return Ip("-n " + FEspace[0] + " link set " + FInterface[0] + " down"); }
  // The link back: the pair up again, with the routes taking it down
  // removed on the controller's side.
  std::string Retablir() {
    const std::string n = "-n " + FEspace[0] + " ";
    if (std::string e = Ip(n + "link set " + FInterface[0] + " multicast on up"); !e.empty()) return e;
    for (const std::string& c : {n + "route replace 224.0.0.0/4 dev " + FInterface[0],
                                 n + "route replace 255.255.255.255/32 dev " + FInterface[0]})
      if (std::string e = Ip(c); !e.empty()) return e;
    return "";
  }

  // How many TCP connections the programs of that side have begun so far
  // (a connect that sent its first segment), as its kernel counts them:
  // the sign that a program tried the link, whether or not anything
  // answered.  -1 when the side's counters cannot be read.
  long long ConnexionsTcpCommencees(TCote ACote) const {
    long long n = -1;
    SurLeCote(ACote, [&] {
      // Two "Tcp:" lines: the names, then the values in the same order.
      std::istringstream lignes(Pairs::Lire("/proc/thread-self/net/snmp"));
      std::vector<std::string> noms;
      for (std::string ligne; std::getline(lignes, ligne);) {
        if (ligne.rfind("Tcp: ", 0) != 0) continue;
        std::istringstream mots(ligne.substr(5));
        if (noms.empty()) {
          for (std::string m; mots >> m;) noms.push_back(m);
          continue;
        }
        long long valeur = 0;
        for (size_t i = 0; i < noms.size() && mots >> valeur; ++i)
          if (noms[i] == "ActiveOpens") n = valeur;
        break;
      }
    });
    return n;
  }

  // A name server on that side, at the address the machine's resolver asks
  // first (the first "nameserver" of /etc/resolv.conf, 127.0.0.1 without
  // one): it answers every question that no such name exists, and counts
  // the lookups, the sign that a program looked a name up.  "" once it
  // runs, else what failed.
  std::string ServirLesNoms(TCote ACote) {
    std::string adresse = "127.0.0.1";
    std::istringstream lignes(Pairs::Lire("/etc/resolv.conf"));
    for (std::string ligne; std::getline(lignes, ligne);) {
      std::istringstream mots(ligne);
      std::string mot, valeur;
      if (mots >> mot >> valeur && mot == "nameserver") {
        adresse = valeur;
        break;
      }
    }
    sockaddr_storage ecoute{};
    socklen_t longueur = 0;
    bool boucle = false;
    if (auto* v4 = reinterpret_cast<sockaddr_in*>(&ecoute); ::inet_pton(AF_INET, adresse.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(53);
      longueur = sizeof(*v4);
      boucle = adresse.rfind("127.", 0) == 0;
    } else if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&ecoute);
               ::inet_pton(AF_INET6, adresse.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(53);
      longueur = sizeof(*v6);
      boucle = adresse == "::1";
    } else {
      return "the name server of /etc/resolv.conf is no address: " + adresse;
    }
    const std::string masque = longueur == sizeof(sockaddr_in) ? "/32" : "/128";
    if (!boucle)
      if (std::string e = Ip("-n " + Espace(ACote) + " addr add " + adresse + masque + " dev lo"); !e.empty()) return e;
    std::string erreur = "that side cannot be entered";
    SurLeCote(ACote, [&] {
      FSocketNoms = ::socket(ecoute.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      erreur = FSocketNoms >= 0 && ::bind(FSocketNoms, reinterpret_cast<sockaddr*>(&ecoute), longueur) == 0
                   ? ""
                   : "the name server cannot listen on " + adresse + ": " + std::strerror(errno);
    });
    if (!erreur.empty()) return erreur;
    FServeurNoms = std::thread([this] { RepondreAuxNoms(); });
    return "";
  }
  // How many lookups of ANom the name server was asked (each asks for one
  // family's addresses or for both).
  int RecherchesDeNom(const std::string& ANom) const {
    std::lock_guard<std::mutex> verrou(FVerrouNoms);
    const auto compte = [&](int AType) {
      const auto q = FQuestions.find({ANom, AType});
      return q == FQuestions.end() ? 0 : q->second;
    };
    return std::max(compte(1), compte(28));
  }

  // The process runs on that side.
  bool Contient(pid_t APid, TCote ACote) const {
    struct stat processus {}, cote {};
    return ::stat(("/proc/" + std::to_string(APid) + "/ns/net").c_str(), &processus) == 0 &&
           ::stat(("/run/netns/" + Espace(ACote)).c_str(), &cote) == 0 && processus.st_ino == cote.st_ino &&
           processus.st_dev == cote.st_dev;
  }

  const std::string& Adresse(TCote ACote) const { return FAdresse[ACote == TCote::Controleur ? 0 : 1]; }
  const std::string& Espace(TCote ACote) const { return FEspace[ACote == TCote::Controleur ? 0 : 1]; }

private:
  // AAction run by the calling thread on that side's network, then back
  // on the one it was on.
  template <typename F> void SurLeCote(TCote ACote, F AAction) const {
    const int ici = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int la = ::open(("/run/netns/" + Espace(ACote)).c_str(), O_RDONLY | O_CLOEXEC);
    if (ici >= 0 && la >= 0 && ::setns(la, CLONE_NEWNET) == 0) {
      AAction();
      ::setns(ici, CLONE_NEWNET);
    }
    for (int fd : {ici, la})
      if (fd >= 0) ::close(fd);
  }
  // Each question read: its name and type counted, "no such name"
  // answered at once (the resolver then asks no other server).
  void RepondreAuxNoms() {
    while (!FArretNoms) {
      pollfd attente{FSocketNoms, POLLIN, 0};
      if (::poll(&attente, 1, 100) <= 0) continue;
      unsigned char q[512];
      sockaddr_storage de{};
      socklen_t longueurDe = sizeof(de);
      const ssize_t lu = ::recvfrom(FSocketNoms, q, sizeof(q), 0, reinterpret_cast<sockaddr*>(&de), &longueurDe);
      if (lu < 12 || (q[2] & 0x80) || (q[4] << 8 | q[5]) != 1) continue;
      std::string nom;
      size_t i = 12;
      while (i < size_t(lu) && q[i] != 0 && q[i] < 64 && i + 1 + q[i] < size_t(lu)) {
        if (!nom.empty()) nom += '.';
        for (size_t c = 1; c <= q[i]; ++c) nom += char(std::tolower(q[i + c]));
        i += 1 + q[i];
      }
      if (i + 5 > size_t(lu) || q[i] != 0) continue;
      const size_t fin = i + 5;
      {
        std::lock_guard<std::mutex> verrou(FVerrouNoms);
        ++FQuestions[{nom, q[i + 1] << 8 | q[i + 2]}];
      }
      // The question sent back as an answer, no record: its opcode and
      // recursion wish kept, recursion offered, "name error".
      q[2] = 0x80 | (q[2] & 0x79);
      q[3] = 0x80 | 3;
      std::fill(q + 6, q + 12, 0);
      ::sendto(FSocketNoms, q, fin, 0, reinterpret_cast<sockaddr*>(&de), longueurDe);
    }
  }

  static std::string Ip(const std::string& AArguments) {
    const auto [statut, sortie] = ExecuterCommande("ip " + AArguments);
    return statut == 0 ? std::string() : "ip " + AArguments + ": " + sortie;
  }

  std::string FEspace[2], FInterface[2], FAdresse[2];
  bool FCree[2] = {false, false};
  int FOrigineReseau = -1, FOrigineNom = -1, FNomControleur = -1;
  int FSocketNoms = -1;
  std::thread FServeurNoms;
  std::atomic<bool> FArretNoms{false};
  mutable std::mutex FVerrouNoms;
  std::map<std::pair<std::string, int>, int> FQuestions;
};

} // namespace QuorlinTest
