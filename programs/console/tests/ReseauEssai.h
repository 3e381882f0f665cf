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

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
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
  static std::string Ip(const std::string& AArguments) {
    const auto [statut, sortie] = ExecuterCommande("ip " + AArguments);
    return statut == 0 ? std::string() : "ip " + AArguments + ": " + sortie;
  }

  std::string FEspace[2], FInterface[2], FAdresse[2];
  bool FCree[2] = {false, false};
  int FOrigineReseau = -1, FOrigineNom = -1, FNomControleur = -1;
};

} // namespace QuorlinTest
