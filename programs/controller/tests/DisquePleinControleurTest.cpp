// The controller on a data folder that really fills up (a small file system
// of the test's own mounted there): a start that cannot write ends with a
// failure status a service manager sees and says why, once, naming the
// folder; a change whose write fails is answered with a fault and leaves
// nothing behind in memory, whether a SOAP service or a program on the local
// socket asked for it.
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace DisquePleinControleurTest {

namespace {

constexpr char KLogin[] = "admin";
constexpr char KMotDePasse[] = "Un-secret-1234";

// A file system of ATaille bytes mounted on a folder for the guard's life.
class TDisqueEssai {
public:
  TDisqueEssai(const fs::path& APoint, const std::string& ATaille) : FPoint(APoint) {
    const std::string options = "size=" + ATaille + ",mode=0755";
    if (::mount("quorlin-essai", APoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
      throw std::runtime_error("mount on " + APoint.string() + ": " + std::strerror(errno));
  }
  ~TDisqueEssai() { ::umount2(FPoint.c_str(), MNT_DETACH); }
  TDisqueEssai(const TDisqueEssai&) = delete;
  TDisqueEssai& operator=(const TDisqueEssai&) = delete;

  // Every free block taken: zeros appended until the system refuses one
  // byte more; then ALaisser bytes given back.
  void Remplir(off_t ALaisser = 0) const {
    const int f = ::open(Remplissage().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (f < 0) throw std::runtime_error("open " + Remplissage().string());
    std::vector<char> zeros(size_t(1) << 16);
    for (size_t taille = zeros.size(); taille > 0;)
      if (::write(f, zeros.data(), taille) < 0) taille /= 2;
    if (ALaisser > 0) {
      const off_t fin = ::lseek(f, 0, SEEK_END);
      if (::ftruncate(f, fin > ALaisser ? fin - ALaisser : 0) != 0) throw std::runtime_error("ftruncate");
    }
    ::close(f);
  }
  void Liberer() const { ::unlink(Remplissage().c_str()); }

private:
  fs::path Remplissage() const { return FPoint / "remplissage"; }
  fs::path FPoint;
};

// The lines written more than once.
std::vector<std::string> LignesRepetees(const std::string& ATexte) {
  std::map<std::string, int> vues;
  std::istringstream flux(ATexte);
  for (std::string l; std::getline(flux, l);)
    if (!l.empty()) ++vues[l];
  std::vector<std::string> repetees;
  for (const auto& [l, n] : vues)
    if (n > 1) repetees.push_back(l);
  return repetees;
}

std::string Valeur(const std::string& ACorps, const std::string& ANom) {
  std::smatch m;
  if (!std::regex_search(ACorps, m, std::regex("<(?:[A-Za-z0-9_]+:)?" + ANom + "(?: [^>]*)?>([^<]*)</"))) return "";
  return m[1];
}

bool EstFaute(const TReponseCurl& AReponse) { return AReponse.Corps.find(":Fault>") != std::string::npos; }

// What the site's user services answer, in one administrator's session.
class TUtilisateursSoap {
public:
  TUtilisateursSoap(const TSiteControleurEssai& ASite, std::string ASession)
      : FSite(ASite), FSession(std::move(ASession)) {}

  TReponseCurl Appel(const std::string& AOperation, const std::string& AParametres) const {
    return FSite.Soap("GestionUtilisateurs", AOperation, AParametres, FSession);
  }
  // The ident of the new user; 0 when the creation was refused.
  uint32_t Creer(const std::string& ALogin, TReponseCurl* AReponse = nullptr) const {
    const TReponseCurl r = Appel("CreerUtilisateur", "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" +
                                                         ALogin + "</t:ANom><t:APrenom>Essai</t:APrenom>"
                                                         "<t:AFonctions><t:item>FU_Enseignant</t:item></t:AFonctions>");
    if (AReponse) *AReponse = r;
    return r.Statut == 200 && !EstFaute(r) ? uint32_t(std::stoul("0" + Valeur(r.Corps, "return"))) : 0;
  }
  bool ModifierNom(uint32_t AIdent, const std::string& ANom) const {
    const TReponseCurl r = Appel("ModifierNom", "<t:AIdentUtilisateur>" + std::to_string(AIdent) +
                                                    "</t:AIdentUtilisateur><t:ANom>" + ANom + "</t:ANom>");
    return r.Statut == 200 && !EstFaute(r);
  }
  bool Supprimer(uint32_t AIdent) const {
    const TReponseCurl r = Appel("SupprimerUtilisateur",
                                 "<t:AIdentUtilisateur>" + std::to_string(AIdent) + "</t:AIdentUtilisateur>");
    return r.Statut == 200 && !EstFaute(r);
  }
  // Every user the controller holds: login → name.
  std::map<std::string, std::string> Liste() const {
    std::map<std::string, std::string> r;
    const TReponseCurl idents = Appel("GetListeUtilisateurs", "");
    const std::regex item("<(?:[A-Za-z0-9_]+:)?item(?: [^>]*)?>([0-9]+)</");
    for (std::sregex_iterator it(idents.Corps.begin(), idents.Corps.end(), item), fin; it != fin; ++it) {
      const TReponseCurl infos =
          Appel("GetInfosUtilisateur", "<t:AIdentUtilisateur>" + (*it)[1].str() + "</t:AIdentUtilisateur>");
      r[Valeur(infos.Corps, "IDConnexion")] = Valeur(infos.Corps, "Nom");
    }
    return r;
  }

private:
  const TSiteControleurEssai& FSite;
  std::string FSession;
};

// The first line that starts with APrefixe; "" when none does.
std::string Ligne(const std::string& ATexte, const std::string& APrefixe) {
  std::istringstream flux(ATexte);
  for (std::string l; std::getline(flux, l);)
    if (l.rfind(APrefixe, 0) == 0) return l;
  return "";
}

} // namespace

// A start that cannot write its data folder ends with status 1, before it
// says it is ready, and says so in one line naming the folder and the cause;
// no line of its output is written twice, and none tells as done what the
// start had begun.  Both a first start on a small
// disk and a start on a full folder whose base holds the last run's changes.
TEST(DisquePleinControleur, UnDemarrageQuiNePeutPasEcrireEchoueEtLeDitUneFois) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it mounts the data folder's file system";
  struct Cas {
    const char* Nom;
    const char* Taille;
    // Brings the data folder to the start under test.
    std::function<void(TBancControleur&, const TDisqueEssai&)> Preparer;
    // What must hold once room is made again (nil: nothing more).
    std::function<void(TBancControleur&, const TDisqueEssai&)> Ensuite = {};
  };
  const Cas cas[] = {
      {"first start in 2 MiB", "2m", [](TBancControleur&, const TDisqueEssai&) {}},
      {"full folder after a run that changed the base", "32m",
       [](TBancControleur& ABanc, const TDisqueEssai& ADisque) {
         TSiteControleurEssai site;
         TExecution e;
         ASSERT_TRUE(site.DemarrerApresPremierDemarrage(ABanc, e));
         ASSERT_FALSE(site.SessionPremierSuperAdministrateur(KLogin, KMotDePasse).empty()) << e.Texte();
         ASSERT_TRUE(ArreterControleurProprement(e));
         ADisque.Remplir();
       }},
      {"full folder after a run killed while it wrote", "32m",
       [](TBancControleur& ABanc, const TDisqueEssai& ADisque) {
         TSiteControleurEssai site;
         TExecution e;
         ASSERT_TRUE(site.DemarrerApresPremierDemarrage(ABanc, e));
         const std::string session = site.SessionPremierSuperAdministrateur(KLogin, KMotDePasse);
         ASSERT_FALSE(session.empty()) << e.Texte();
         const TUtilisateursSoap soap(site, session);
         for (int i = 0; i < 20; ++i) ASSERT_NE(soap.Creer("avant" + std::to_string(i)), 0u);
         ADisque.Remplir();
         // Creations under way, most refused by the disk, when it is killed.
         std::atomic<bool> fin{false};
         std::thread creations([&] {
           for (int i = 0; !fin; ++i) soap.Creer("pendant" + std::to_string(i));
         });
         std::this_thread::sleep_for(std::chrono::milliseconds(1500));
         ::kill(e.Pid, SIGKILL);
         fin = true;
         creations.join();
         EXPECT_EQ(TBancControleur::AttendreFin(e), 128 + SIGKILL);
       },
       // Nothing lost: the users made before the disk filled are there.
       [](TBancControleur& ABanc, const TDisqueEssai& ADisque) {
         ADisque.Liberer();
         TExecution e;
         ASSERT_TRUE(DemarrerControleur(ABanc, e));
         ASSERT_TRUE(ArreterControleurProprement(e));
         BaseControleurEssai::TBaseControleurEssai fichier(ABanc.Chercher("Ruvuvere.profils").parent_path());
         ASSERT_EQ(fichier.Resultat, robuLue);
         for (int i = 0; i < 20; ++i) EXPECT_NE(fichier.NumeroParLogin(u"avant" + IntToStr(i)), 0u) << i;
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBancControleur banc;
    const TDisqueEssai disque(banc.Etat(), c.Taille);
    ASSERT_NO_FATAL_FAILURE(c.Preparer(banc, disque));
    banc.OublierNotifications();
    const TExecution e = banc.Lancer({"-svc"});
    EXPECT_FALSE(banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
    EXPECT_EQ(TBancControleur::AttendreFin(e), 1) << e.Texte();
    const std::string texte = e.Texte();
    const std::string prefixe = "Données : ";
    const std::string donnees = Ligne(texte, prefixe);
    ASSERT_GT(donnees.size(), prefixe.size()) << texte;
    const std::string dossier = donnees.substr(prefixe.size());
    const std::string echec = Ligne(texte, "Le contrôleur ne peut pas démarrer (dossier des données " + dossier + ") : ");
    ASSERT_FALSE(echec.empty()) << texte;
    // The disk's refusal, in the base's words or the system's.
    EXPECT_TRUE(echec.find("Le disque des données du contrôleur est plein") != std::string::npos ||
                echec.find("Plus de place sur le disque") != std::string::npos)
        << echec;
    EXPECT_EQ(LignesRepetees(texte), std::vector<std::string>()) << texte;
    // Nothing it had begun is told as done: no base, no socket.
    for (const char* debut : {"Base des utilisateurs ", "Socket local : ", "TCP : ", "Site d'administration : "})
      EXPECT_EQ(Ligne(texte, debut), "") << texte;
    // Nor what failed on the way for the same cause: its one line says it.
    std::istringstream lignes(texte);
    for (std::string l; std::getline(lignes, l);) {
      const bool entete = l.rfind("Contrôleur Varnelle ", 0) == 0 || l.rfind(prefixe, 0) == 0 ||
                          l.rfind("Paramètres : ", 0) == 0 || l.rfind("Journaux : ", 0) == 0;
      EXPECT_TRUE(l.empty() || entete || l == echec) << l << "\n" << texte;
    }
    if (c.Ensuite) ASSERT_NO_FATAL_FAILURE(c.Ensuite(banc, disque));
  }
}

// On a full disk the SOAP services' creations, renamings and deletions are
// each either written or refused with a fault; a refused one is nowhere to
// be seen afterwards, neither live nor after a restart, and once room is
// made the same creation goes through (no "already exists").
TEST(DisquePleinControleur, UnChangementQueLeDisqueRefuseNeLaissePasDeFantome) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it mounts the data folder's file system";
  TBancControleur banc;
  const TDisqueEssai disque(banc.Etat(), "32m");
  TSiteControleurEssai site;
  TExecution e;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  const std::string session = site.SessionPremierSuperAdministrateur(KLogin, KMotDePasse);
  ASSERT_FALSE(session.empty()) << e.Texte();
  const TUtilisateursSoap soap(site, session);
  const uint32_t renomme = soap.Creer("renomme");
  ASSERT_NE(renomme, 0u);
  // Users to delete once the disk is full.
  constexpr int KASupprimer = 20;
  std::map<std::string, uint32_t> aSupprimer;
  for (int i = 0; i < KASupprimer; ++i) {
    const std::string login = "supprime" + std::to_string(i);
    aSupprimer[login] = soap.Creer(login);
    ASSERT_NE(aSupprimer[login], 0u) << login;
  }

  disque.Remplir();
  // Each kind of change until the disk has refused three of them (a write
  // may still fit in a block a file had begun).
  constexpr int KRefusAttendus = 3, KEssaisMax = 300;
  std::map<std::string, uint32_t> crees;
  std::set<std::string> refuses;
  for (int i = 0; int(refuses.size()) < KRefusAttendus && i < KEssaisMax; ++i) {
    const std::string login = "plein" + std::to_string(i);
    TReponseCurl r;
    if (const uint32_t ident = soap.Creer(login, &r)) {
      crees[login] = ident;
    } else if (EstFaute(r)) {
      refuses.insert(login);
      // Said to the administrator as what it is.
      EXPECT_NE(r.Corps.find("Le disque des données du contrôleur est plein : rien n'a été enregistré."),
                std::string::npos)
          << r.Corps;
    } else {
      FAIL() << r.Statut << " " << r.Corps;
    }
  }
  ASSERT_EQ(int(refuses.size()), KRefusAttendus) << crees.size() << " created on the full disk";
  std::string nom = "renomme";
  int nomsRefuses = 0;
  for (int i = 0; nomsRefuses < KRefusAttendus && i < KEssaisMax; ++i) {
    const std::string essai = "Nom" + std::to_string(i);
    if (soap.ModifierNom(renomme, essai)) nom = essai;
    else ++nomsRefuses;
  }
  ASSERT_EQ(nomsRefuses, KRefusAttendus);
  std::set<std::string> supprimes, gardes;
  for (const auto& [login, ident] : aSupprimer) {
    if (int(gardes.size()) == KRefusAttendus) break;
    (soap.Supprimer(ident) ? supprimes : gardes).insert(login);
  }
  ASSERT_EQ(int(gardes.size()), KRefusAttendus) << supprimes.size() << " deleted on the full disk";

  // What the controller shows is what the disk took: the same live and in
  // the file once it stopped.  ANom: the name of a login, nothing when it
  // has no user.
  auto verifier = [&](const std::function<std::optional<std::string>(const std::string&)>& ANom) {
    for (const std::string& l : refuses) EXPECT_FALSE(ANom(l)) << l;
    for (const auto& [l, ident] : aSupprimer) EXPECT_EQ(bool(ANom(l)), !supprimes.count(l)) << l;
    for (const auto& [l, ident] : crees) EXPECT_TRUE(ANom(l)) << l;
    EXPECT_EQ(ANom("renomme"), nom);
  };
  auto enService = [&] {
    const std::map<std::string, std::string> liste = soap.Liste();
    return [liste](const std::string& ALogin) -> std::optional<std::string> {
      const auto p = liste.find(ALogin);
      return p == liste.end() ? std::nullopt : std::optional<std::string>(p->second);
    };
  };
  verifier(enService());

  disque.Liberer();
  const std::string retente = *refuses.begin();
  TReponseCurl r;
  const uint32_t ident = soap.Creer(retente, &r);
  EXPECT_NE(ident, 0u) << r.Corps;
  refuses.erase(retente);
  crees[retente] = ident;
  verifier(enService());

  ASSERT_TRUE(ArreterControleurProprement(e));
  BaseControleurEssai::TBaseControleurEssai fichier(banc.Chercher("Ruvuvere.profils").parent_path());
  ASSERT_EQ(fichier.Resultat, robuLue);
  verifier([&](const std::string& ALogin) -> std::optional<std::string> {
    if (!fichier.NumeroParLogin(U(ALogin))) return std::nullopt;
    return U8(fichier.NomParLogin(U(ALogin)));
  });
}

// The same for a program on the local socket: each creation it asks for on
// the full disk is written or refused, a refused one is in neither the
// controller's base nor the program's copy, which follows the controller's
// commands.
TEST(DisquePleinControleur, UneCreationSurLaSocketQueLeDisqueRefuseNeLaissePasDeFantome) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it mounts the data folder's file system";
  TBancControleur banc;
  const TDisqueEssai disque(banc.Etat(), "32m");
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  ASSERT_TRUE(ArreterControleurProprement(e));
  const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
  ASSERT_FALSE(travail.empty());
  BaseControleurEssai::TBaseControleurEssai(travail).AjouterSuperAdministrateur(U(KLogin), true);
  ASSERT_TRUE(DemarrerControleur(banc, e));
  const fs::path sortie = banc.Racine() / "logins.txt";
  disque.Remplir();
  LancerTestEnfant("DisquePleinControleurEnfant.DISABLED_CreerSurLaSocket",
                   VariablesSocketEnfant(banc) + " QUORLIN_ESSAI_SORTIE='" + sortie.string() + "'");
  disque.Liberer();
  ASSERT_TRUE(ArreterControleurProprement(e));
  // The child's lines: "+login" written, "-login" refused.
  std::istringstream lignes(LireFichierBanc(sortie));
  BaseControleurEssai::TBaseControleurEssai fichier(travail);
  int refuses = 0;
  for (std::string l; std::getline(lignes, l);) {
    ASSERT_GE(l.size(), 2u);
    SCOPED_TRACE(l);
    EXPECT_EQ(fichier.NumeroParLogin(U(l.substr(1))) != 0, l[0] == '+');
    refuses += l[0] == '-';
  }
  EXPECT_EQ(refuses, 3);
}

TEST(DisquePleinControleurEnfant, DISABLED_CreerSurLaSocket) {
  TRef<IAttente> attente(Nouveau<QuorlinTest::TAttenteServices>());
  std::unique_ptr<ConsoleLoginEssai::TPairControleurEssai> console = ConsoleLoginEssai::PairSurLaSocket(
      attente.Get(), VariableEnfant(KVarExecutionEnfant), VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(console);
  ASSERT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(*console, U(KLogin), U(KMotDePasse)).EstVide());
  BaseControleurEssai::TBaseVideEssai* copie = console->CopierLaBase(true);
  ASSERT_TRUE(copie);
  std::ofstream sortie(VariableEnfant("QUORLIN_ESSAI_SORTIE"));
  int refuses = 0;
  for (int i = 0; refuses < 3 && i < 300; ++i) {
    const String login = u"socket" + IntToStr(i);
    uint32_t numero = 0;
    try {
      console->Service<IServiceUtilisateur>()->Creer(u"M.", u"Plein", u"Essai", TypeLoginOffusque::Create(login),
                                                     {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero);
    } catch (const Exception&) {
      numero = 0;
    }
    sortie << (numero ? '+' : '-') << U8(login) << "\n";
    refuses += numero == 0;
    EXPECT_EQ(copie->NumeroParLogin(login), numero) << U8(login);
  }
  EXPECT_EQ(refuses, 3);
}

// A restart on a disk that has little room left goes through, and says so
// once on its standard error; a start with room says nothing of it.
TEST(DisquePleinControleur, UnRedemarrageSurUnDisquePresquePleinLeDitUneFois) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it mounts the data folder's file system";
  TBancControleur banc;
  const TDisqueEssai disque(banc.Etat(), "32m");
  const std::string avertissement = "Attention : le disque des données est presque plein (";
  TSiteControleurEssai site;
  {
    TExecution e;
    ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
    ASSERT_FALSE(site.SessionPremierSuperAdministrateur(KLogin, KMotDePasse).empty()) << e.Texte();
    ASSERT_TRUE(ArreterControleurProprement(e));
    EXPECT_EQ(Ligne(e.Texte(), avertissement), "") << e.Texte();
  }
  disque.Remplir(512 * 1024);
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e)) << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
  const std::string texte = e.Texte();
  EXPECT_NE(Ligne(texte, avertissement), "") << texte;
  EXPECT_EQ(LignesRepetees(texte), std::vector<std::string>()) << texte;
  EXPECT_NE(texte.find("Prêt\n"), std::string::npos) << texte;
}

} // namespace DisquePleinControleurTest
