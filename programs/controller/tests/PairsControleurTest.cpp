// Programs of the suite logged in to the running controller: what they
// change in the user base survives a stop and a kill, what they fetch is
// the base, the key blocks open for a console only, and a session serves
// only the program that opened it.  The programs run in processes of their
// own, as they do in a school.
#include "database/persistence/Notif_CommandesModifications.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "security/ChiffreurAESSerialisable.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "foundation/Temps.h"
#include "login/services/ServicesLoginParToken.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "userbase/services/ServiceASGestionUtilisateurs.h"
#include "userbase/services/ServiceASImportUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "tests/support/Support.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <regex>

#include <chrono>
#include <mutex>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using QuorlinTest::MessageDe;

namespace PairsControleurTest {

namespace {

constexpr char KVarExecution[] = "QUORLIN_ESSAI_EXECUTION";
constexpr char KVarSocket[] = "QUORLIN_ESSAI_SOCKET";
constexpr char KVarNom[] = "QUORLIN_ESSAI_NOM";
constexpr char KVarPid[] = "QUORLIN_ESSAI_PID";
constexpr char KVarTour[] = "QUORLIN_ESSAI_TOUR";
constexpr char KVarSortie[] = "QUORLIN_ESSAI_SORTIE";
constexpr char KVarPort[] = "QUORLIN_ESSAI_PORT";
// How many times the crash test kills the controller (12 by default; the
// longer runs set more).
constexpr char KVarToursSigkill[] = "QUORLIN_ESSAI_TOURS_SIGKILL";

constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasseAdministrateur = u"Un-secret-1234";
// The user the programs change.
constexpr const char16_t* KCible = u"cible";

std::string Variable(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

// The controller with a super administrator who may also administer the
// base from a console: started once to make its base, stopped, seeded.
fs::path PreparerControleur(TBancControleur& ABanc) {
  TExecution e;
  if (!DemarrerControleur(ABanc, e) || !ArreterControleurProprement(e)) return {};
  const fs::path travail = ABanc.Chercher("Ruvuvere.profils").parent_path();
  if (travail.empty()) return {};
  TBaseControleurEssai base(travail);
  base.AjouterSuperAdministrateur(KAdministrateur, true);
  base.AjouterEnseignant(KCible, u"Cible");
  return travail;
}

// One variable of a child's command line (paths may hold spaces).
std::string Affecter(const char* ANom, const std::string& AValeur) { return std::string(ANom) + "='" + AValeur + "'"; }

// What a child process needs to reach the controller's local socket.
std::string VariablesSocket(TBancControleur& ABanc) {
  return Affecter(KVarExecution, ABanc.Execution().string()) + " " + Affecter(KVarSocket, ABanc.Socket().string());
}

// Starts the controller, has a child process's test run against it, stops
// it cleanly.
void EnfantSurLeControleur(TBancControleur& ABanc, const std::string& AEnfant, const std::string& AVariables = "") {
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(ABanc, e));
  LancerTestEnfant("PairsControleurEnfant." + AEnfant, VariablesSocket(ABanc) + " " + AVariables);
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// What a console's copy of the base would play: the command streams.
class TRecepteurCommandesPair : public TImplemente<TObjetInterfacable, INotifieurCSCommandesModifications> {
  QL_CLASSE(TRecepteurCommandesPair, TObjetInterfacable)
public:
  void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID&) override { Flux.push_back(AFluxCommandes); }
  std::vector<TBytes> Flux;
};

// A program of a child process, logged in on the local socket.
std::unique_ptr<TPairControleurEssai> ConsoleConnectee(
    IAttente* AAttente, TypeGenreApplicationQuorlin AGenre = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva) {
  auto pair = PairSurLaSocket(AAttente, Variable(KVarExecution), Variable(KVarSocket), AGenre);
  if (pair && LoguerConsoleEssai(*pair, KAdministrateur, KMotDePasseAdministrateur).EstVide()) return nullptr;
  return pair;
}

// The number of the changed user in the console's copy of the base; 0 when
// the copy could not be made.
uint32_t NumeroCible(TPairControleurEssai& AConsole) {
  BaseControleurEssai::TBaseVideEssai* copie = AConsole.CopierLaBase();
  return copie ? copie->NumeroParLogin(KCible) : 0;
}

// SIGTERM as the service manager sends it: the controller says it stops,
// journals its stop and ends with status 0.
void ArreterEtVerifierLArret(TBancControleur& ABanc, const TExecution& AExecution) {
  ASSERT_EQ(::kill(AExecution.Pid, SIGTERM), 0);
  EXPECT_TRUE(ABanc.AttendreNotification("STOPPING=1"));
  EXPECT_EQ(TBancControleur::AttendreFin(AExecution), 0) << AExecution.Texte();
  EXPECT_NE(LireFichierBanc(ABanc.Chercher("JournalOperations.xml")).find("<MESSAGE>Arrêt du contrôleur</MESSAGE>"),
            std::string::npos);
}

// The password the crash test sets at that change of that round.
std::string MotDePasseDuTour(int ATour, int AChangement) {
  return "Initial-" + std::to_string(ATour) + "-" + std::to_string(AChangement) + "-Xy";
}

} // namespace

// A console on the local socket renames a user; a clean stop keeps it.  A
// user renamed and the controller killed as soon as the change is
// acknowledged: the next start has it.
TEST(PairsControleur, UnChangementFaitSurLaSocketSurvitALArretEtAuSIGKILL) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("PairsControleurEnfant.DISABLED_RenommerLaCible",
                   VariablesSocket(banc) + " " + Affecter(KVarNom, "Avant-arret"));
  ArreterEtVerifierLArret(banc, e);
  {
    TBaseControleurEssai base(travail);
    EXPECT_EQ(U8(base.NomParLogin(KCible)), "Avant-arret");
  }

  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("PairsControleurEnfant.DISABLED_RenommerLaCible",
                   VariablesSocket(banc) + " " + Affecter(KVarNom, "Avant-SIGKILL") + " " +
                       Affecter(KVarPid, std::to_string(e.Pid)));
  EXPECT_EQ(TBancControleur::AttendreFin(e, 10000), 128 + SIGKILL);
  ASSERT_TRUE(DemarrerControleur(banc, e));
  ASSERT_TRUE(ArreterControleurProprement(e));
  TBaseControleurEssai base(travail);
  EXPECT_EQ(U8(base.NomParLogin(KCible)), "Avant-SIGKILL");
}

// The console logs in, renames the user and, when asked, kills the
// controller the moment the change is acknowledged.
TEST(PairsControleurEnfant, DISABLED_RenommerLaCible) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  const uint32_t cible = NumeroCible(*console);
  ASSERT_NE(cible, 0u);
  console->Service<IServiceUtilisateur>()->ModifierNom(cible, U(Variable(KVarNom)));
  if (const std::string pid = Variable(KVarPid); !pid.empty()) ::kill(std::stoi(pid), SIGKILL);
}

// Crash test: a console sets a teacher's password in a loop, printing each
// change the controller acknowledged; the controller is killed at a random
// moment, again and again.  Every reopening of the base holds the last
// password printed, or the one the console was setting when the controller
// died.
TEST(PairsControleur, ChaqueMotDePasseAcquitteSurvitAUnSIGKILL) {
  const std::string demande = Variable(KVarToursSigkill);
  const int tours = demande.empty() ? 12 : std::stoi(demande);
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  std::mt19937 alea(std::random_device{}());
  std::string dernier = U8(KMotDePasseAdministrateur);
  int acquittes = 0;
  for (int tour = 0; tour < tours; ++tour) {
    SCOPED_TRACE("tour " + std::to_string(tour));
    TExecution e;
    ASSERT_TRUE(DemarrerControleur(banc, e));
    const std::string commande = VariablesSocket(banc) + " " + Affecter(KVarTour, std::to_string(tour)) + " " +
                                 fs::read_symlink("/proc/self/exe").string() +
                                 " --gtest_filter=PairsControleurEnfant.DISABLED_ChangerLeMotDePasseEnBoucle"
                                 " --gtest_also_run_disabled_tests 2>/dev/null";
    FILE* enfant = ::popen(commande.c_str(), "r");
    ASSERT_NE(enfant, nullptr);
    // Killed after a random number of acknowledgements and a random delay:
    // mostly in the middle of the next change.
    const int avantArret = std::uniform_int_distribution<int>(1, 12)(alea);
    int lus = 0, suivant = 0;
    bool tue = false;
    char ligne[512];
    std::string echec;
    while (std::fgets(ligne, sizeof ligne, enfant)) {
      if (std::string(ligne).rfind("ECHEC", 0) == 0) echec = ligne;
      std::istringstream l(ligne);
      std::string marque;
      int changement = -1;
      if (!(l >> marque >> changement) || marque != "ACQUITTE") continue;
      dernier = MotDePasseDuTour(tour, changement);
      suivant = changement + 1;
      ++acquittes;
      if (!tue && ++lus >= avantArret) {
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(alea)));
        ::kill(e.Pid, SIGKILL);
        tue = true;
      }
    }
    ::pclose(enfant);
    if (!tue) ::kill(e.Pid, SIGKILL);
    EXPECT_TRUE(tue) << "the console stopped before " << avantArret << " changes: " << echec;
    EXPECT_EQ(TBancControleur::AttendreFin(e, 10000), 128 + SIGKILL);
    TBaseControleurEssai base(travail);
    ASSERT_EQ(base.Resultat, robuLue);
    EXPECT_TRUE(base.MotDePasseEst(KCible, U(dernier)) || base.MotDePasseEst(KCible, U(MotDePasseDuTour(tour, suivant))))
        << "last acknowledged: " << dernier;
    EXPECT_FALSE(base.MotDePasseEst(KCible, U(MotDePasseDuTour(tour, suivant + 1))));
  }
  EXPECT_GE(acquittes, tours);
}

// Sets the teacher's password again and again, printing the number of each
// change once the controller acknowledged it; ends at the first failure
// (the controller killed).
TEST(PairsControleurEnfant, DISABLED_ChangerLeMotDePasseEnBoucle) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  if (!console) return;
  const uint32_t cible = NumeroCible(*console);
  if (!cible) return;
  TRef<IServiceUtilisateur> utilisateurs = console->Service<IServiceUtilisateur>();
  const int tour = std::stoi(Variable(KVarTour));
  try {
    for (int i = 0; i < 100000; ++i) {
      utilisateurs->AffecterMotDePasseInitial(cible, TypeMotDePasseOffusque::Create(U(MotDePasseDuTour(tour, i))), 0);
      std::printf("ACQUITTE %d\n", i);
      std::fflush(stdout);
    }
  } catch (const Exception& e) {
    std::printf("ECHEC %s\n", U8(e.Message()).c_str());
  }
}

// Stopped while consoles hold channels open on its local socket and others
// keep opening new ones, and asked to stop again while it stops (a second
// signals, an administrator's kills after the service manager's): the
// controller still closes its channels in order and ends with status 0,
// leaving nothing behind.  Several rounds, since the stop meets the openings
// at random moments.
TEST(PairsControleur, LArretPendantQueDesCanauxSOuvrentSeTermineProprement) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE("tour " + std::to_string(tour));
    TExecution e;
    ASSERT_TRUE(DemarrerControleur(banc, e));
    std::vector<FILE*> enfants;
    for (int i = 0; i < 3; ++i)
      enfants.push_back(DemarrerTestEnfant("PairsControleurEnfant.DISABLED_OuvrirDesCanauxJusquALArret",
                                           VariablesSocket(banc)));
    // Each child holds a logged-in console before the stop.
    for (FILE* enfant : enfants) {
      ASSERT_NE(enfant, nullptr);
      char ligne[4096];
      bool connecte = false;
      while (!connecte && std::fgets(ligne, sizeof ligne, enfant)) connecte = std::string(ligne) == "CONNECTE\n";
      EXPECT_TRUE(connecte);
    }
    ASSERT_EQ(::kill(e.Pid, SIGTERM), 0);
    EXPECT_TRUE(banc.AttendreNotification("STOPPING=1"));
    // Asked again and again until its channels are closed and its stop
    // journalled (later, a signal would find the program's own handling
    // gone and end it).
    const fs::path journal = banc.Chercher("JournalOperations.xml");
    auto journalise = [&] {
      // After this run's start.
      const std::string texte = LireFichierBanc(journal);
      const size_t depart = texte.rfind("<MESSAGE>Redémarrage du contrôleur</MESSAGE>");
      return texte.find("<MESSAGE>Arrêt du contrôleur</MESSAGE>", depart == std::string::npos ? 0 : depart) !=
             std::string::npos;
    };
    for (int i = 0; i < 3000 && !journalise() && !TBancControleur::Termine(e.Pid); ++i) {
      ::kill(e.Pid, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(TBancControleur::AttendreFin(e, 60000), 0) << e.Texte();
    for (FILE* enfant : enfants) {
      char tampon[4096];
      while (std::fread(tampon, 1, sizeof tampon, enfant) > 0) {
      }
      ::pclose(enfant);
    }
  }
}

// A logged-in console kept open, then channels opened one after the other
// (every other one kept, up to eight) until the controller no longer
// answers.
TEST(PairsControleurEnfant, DISABLED_OuvrirDesCanauxJusquALArret) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::vector<std::unique_ptr<TPairControleurEssai>> ouverts;
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  ouverts.push_back(std::move(console));
  std::printf("CONNECTE\n");
  std::fflush(stdout);
  for (int i = 0; i < 1000; ++i) {
    try {
      auto pair = std::make_unique<TPairControleurEssai>(attente.Get(), Variable(KVarExecution), Variable(KVarSocket));
      if (!pair->Connecter(5000)) break;
      if (i % 2 == 0) ouverts.push_back(std::move(pair));
      if (ouverts.size() > 8) ouverts.erase(ouverts.begin() + 1);
    } catch (const Exception&) {
      break;
    }
  }
}

// Recovery: a console fetches the base (the bytes the controller writes of
// it) and then receives the commands of a later change; a timetable client,
// logged in too, gets nothing.
TEST(PairsControleur, UneConsoleRecupereLaBaseUnClientNon) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  const fs::path sortie = travail.parent_path() / "base-recuperee";
  EnfantSurLeControleur(banc, "DISABLED_RecupererLaBase", Affecter(KVarSortie, sortie.string()));
  {
    TBaseControleurEssai base(travail);
    TBytesStream flux;
    base.Gestion()->EcrireDansFlux(&flux);
    const TBytes attendu = flux.ExtraireBytes();
    const std::string recu = LireFichierBanc(sortie);
    ASSERT_FALSE(recu.empty());
    EXPECT_TRUE(recu.size() == attendu.size() && std::equal(attendu.begin(), attendu.end(),
                                                            reinterpret_cast<const uint8_t*>(recu.data())))
        << recu.size() << " bytes fetched, " << attendu.size() << " written";
  }
}

TEST(PairsControleurEnfant, DISABLED_RecupererLaBase) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> client =
      ConsoleConnectee(attente.Get(), TypeGenreApplicationQuorlin::GAQ_Client);
  ASSERT_TRUE(client);
  TBytes refuse;
  EXPECT_EQ(U8(MessageDe([&] {
              refuse = client->Service<IServiceRecupBaseUtilisateurs>()->RecupererBaseUtilisateurs(TGUID::Nouveau(),
                                                                                                     nullptr);
            })),
            "Droits insuffisants");
  EXPECT_TRUE(refuse.empty());

  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  TRef<TRecepteurCommandesPair> recepteur(Nouveau<TRecepteurCommandesPair>());
  console->Notifications.GetInvocateur<INotifieurCSCommandesModifications>()->Abonner(recepteur.Get(), false);
  const TBytes base = console->Service<IServiceRecupBaseUtilisateurs>()->RecupererBaseUtilisateurs(
      console->IdentifiantImage(), nullptr);
  ASSERT_FALSE(base.empty());

  // A later change reaches the console as commands; none came before it.
  const uint32_t cible = NumeroCible(*console);
  ASSERT_NE(cible, 0u);
  EXPECT_TRUE(recepteur->Flux.empty());
  console->Service<IServiceUtilisateur>()->ModifierNom(cible, u"Apres-recuperation");
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !recepteur->Flux.empty(); }, 30000));
  console->Notifications.GetInvocateur<INotifieurCSCommandesModifications>()->Desabonner(recepteur.Get());
  for (const TBytes& flux : recepteur->Flux) EXPECT_FALSE(flux.empty());

  // The base as the controller holds it after the change, for the parent to
  // compare with what it wrote.
  const TBytes apres =
      console->Service<IServiceRecupBaseUtilisateurs>()->RecupererBaseUtilisateurs(TGUID(), nullptr);
  EXPECT_NE(apres, base);
  std::ofstream(Variable(KVarSortie), std::ios::binary)
      .write(reinterpret_cast<const char*>(apres.data()), std::streamsize(apres.size()));
}

// A user created by a console on the local socket: the console, which
// fetched the base, has the commands of the creation before the answer; a
// clean stop keeps the user.
TEST(PairsControleur, UnUtilisateurCreeSurLaSocketSurvitALArret) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("PairsControleurEnfant.DISABLED_CreerUnUtilisateur", VariablesSocket(banc));
  ArreterEtVerifierLArret(banc, e);
  TBaseControleurEssai base(travail);
  EXPECT_EQ(U8(base.NomParLogin(u"nouveau")), "Nouveau");
}

TEST(PairsControleurEnfant, DISABLED_CreerUnUtilisateur) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  BaseControleurEssai::TBaseVideEssai* copie = console->CopierLaBase(true);
  ASSERT_TRUE(copie);
  // The number of the new user is read against the copy: its creation was
  // played into it before the answer came.
  uint32_t numero = 0;
  console->Service<IServiceUtilisateur>()->Creer(
      u"M.", u"Nouveau", u"Prénom", TypeLoginOffusque::Create(u"nouveau"),
      {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant}, numero);
  EXPECT_NE(numero, 0u);
  EXPECT_EQ(copie->NumeroParLogin(u"nouveau"), numero);
}

// A data server reports its state through the running controller: launched
// by its own program, then in service on its port; another program may not
// report it in service.  When the server's program leaves, the controller
// takes it for stopped; the port it reported stays.
TEST(PairsControleur, UnServeurDeDonneesSignaleSonEtat) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  EnfantSurLeControleur(banc, "DISABLED_SignalerLEtatDUnServeur");
  TBaseControleurEssai base(travail);
  const TypeServeurDonnees serveur = base.ServeurDonnees(u"Lycee");
  ASSERT_NE(serveur.Ident, 0u);
  EXPECT_EQ(serveur.Etat, TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(serveur.ParametresPublication.PortTcpEcoute, 21301);
  EXPECT_TRUE(serveur.UtilisePar.EstVide());
}

TEST(PairsControleurEnfant, DISABLED_SignalerLEtatDUnServeur) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  ASSERT_TRUE(console->CopierLaBase(true));
  uint32_t cree = 0;
  console->Service<IServiceServeurDonnees>()->Creer(u"Lycee", true, cree);
  std::unique_ptr<TPairControleurEssai> serveur =
      ConsoleConnectee(attente.Get(), TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_TRUE(serveur);
  BaseControleurEssai::TBaseVideEssai* copie = serveur->CopierLaBase();
  ASSERT_TRUE(copie);
  const uint32_t numero = copie->NumeroServeurDonnees(u"Lycee");
  ASSERT_NE(numero, 0u);
  TRef<IServiceEtatServeurDonnees> etat = serveur->Service<IServiceEtatServeurDonnees>();
  ASSERT_TRUE(etat);
  etat->ServeurDonneesLance(numero, u"poste-essai", {u"127.0.0.1"});
  // Only the program that launched it reports it in service.
  EXPECT_FALSE(
      MessageDe([&] { console->Service<IServiceEtatServeurDonnees>()->ServeurDonneesEnService(numero, 21302); })
          .empty());
  etat->ServeurDonneesEnService(numero, 21301);
}

// A data server logged in over TCP has a token login's data sealed: the
// callback comes back with the block.
TEST(PairsControleur, UnServeurDeDonneesObtientSonBlocDeLoginParJeton) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  const uint16_t port = PortLibreLogin();
  EcrireParametres(travail, port, "nogroup");
  EnfantSurLeControleur(banc, "DISABLED_LoginParJetonDUnServeur", Affecter(KVarPort, std::to_string(port)));
}

namespace {

class TRappelJetonEssai : public TImplemente<TObjetInterfacable, ICallbackServiceLoginParTokenRoduruzivaVN> {
  QL_CLASSE(TRappelJetonEssai, TObjetInterfacable)
public:
  void DemandeTerminee(const TBytes& ADonneesLogin) override {
    std::lock_guard v(FVerrou);
    FBlocs.push_back(ADonneesLogin);
  }
  std::vector<TBytes> Blocs() {
    std::lock_guard v(FVerrou);
    return FBlocs;
  }

private:
  std::mutex FVerrou;
  std::vector<TBytes> FBlocs;
};

} // namespace

TEST(PairsControleurEnfant, DISABLED_LoginParJetonDUnServeur) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TPairControleurEssai serveur(attente.Get(), static_cast<uint16_t>(std::stoi(Variable(KVarPort))),
                               TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_TRUE(serveur.Connecter());
  TRef<IServiceLoginQuorlin> login = serveur.Service<IServiceLoginQuorlin>();
  ASSERT_TRUE(login);
  const TResultatLoginEssai r = LoguerEssai(serveur, login.Get(), KAdministrateur, KMotDePasseAdministrateur,
                                            TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_EQ(r.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  TRef<IServiceLoginParTokenRoduruzivaVNAsync> jeton = serveur.Service<IServiceLoginParTokenRoduruzivaVNAsync>();
  ASSERT_TRUE(jeton);
  TRef<TRappelJetonEssai> rappel(Nouveau<TRappelJetonEssai>());
  jeton->InitialiserLogin(TypeDonneesClientLogin::Create(u"canal", TGUID(), serveur.Identifiant(),
                                                        TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
                                                        TypeProduitQuorlin::PQL_VN, u"", TypeModeDeLogin::ML_ModeAdministratif,
                                                        TypeMethodeDeLogin::ML_Standard, TypeGenreBaseDemandee::GBD_Nul,
                                                        u"", 0),
                          rappel.Get());
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !rappel->Blocs().empty(); }, 30000));
  EXPECT_FALSE(rappel->Blocs()[0].empty());
}

namespace {

bool ChiffreursEquivalents(IChiffreur* A, IChiffreur* B) {
  const TBytes clair = {'b', 'a', 's', 'e', ' ', 'c', 'l', 'i', 'e', 'n', 't'};
  TBytes lu;
  return A && B && B->TenterDechiffrer(A->Chiffrer(clair), lu) && lu == clair;
}

} // namespace

// Key blocks through the running controller: a console has a base's block
// made and then opened, and the ciphers it gets decrypt what the generated
// ones encrypted; a timetable client gets nothing, nor does a block naming
// another certificate; a full cache of opened blocks still serves; without a
// support certificate no support block is made.
TEST(PairsControleur, UneConsoleOuvreUnBlocDeClesUnClientNon) {
  TBancControleur banc;
  ASSERT_FALSE(PreparerControleur(banc).empty());
  EnfantSurLeControleur(banc, "DISABLED_OuvrirUnBlocDeCles");
  const std::string journal = LireFichierBanc(banc.Chercher("JournalOperations.xml"));
  // In the administrator's words: who (by his login, as the login lines
  // name him), which base, and what for; no certificate's fingerprint.
  EXPECT_TRUE(std::regex_search(journal, std::regex("<MESSAGE>L'identifiant [^ <]+(, depuis le poste [^<]+,)? a ouvert la "
                                                    "base chiffrée des utilisateurs pour en lire les données protégées : le "
                                                    "contrôleur lui en a remis les clés, qu'il garde scellées par son "
                                                    "certificat.</MESSAGE>")))
      << journal;
  EXPECT_EQ(journal.find("empreinte"), std::string::npos) << journal;
  EXPECT_FALSE(std::regex_search(journal, std::regex("[0-9A-F]{40}"))) << journal;
  EXPECT_EQ(journal.find("bloc de clés"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("BlocClient)"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("poste ,"), std::string::npos) << journal;
}

TEST(PairsControleurEnfant, DISABLED_OuvrirUnBlocDeCles) {
  using S = TypeStrategieCertificatChiffrement;
  const TypeTableauTailleCles tailles = {16, 32};
  // The ciphers come back as objects of this class.
  TChiffreurAESSerialisable::MetaInfoClasse();
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  std::unique_ptr<TPairControleurEssai> client =
      ConsoleConnectee(attente.Get(), TypeGenreApplicationQuorlin::GAQ_Client);
  ASSERT_TRUE(console && client);
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> cles =
      console->Service<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  ASSERT_TRUE(cles);
  TBytes empreinte, bloc, sav;
  TypeTableauChiffreurs generes;
  cles->GenererSecretChiffrementSymetrique(tailles, 16, S::SCC_CertificatConfigure, empreinte, generes, bloc, sav);
  ASSERT_EQ(generes.size(), 2u);
  ASSERT_GT(bloc.size(), 20u);

  TBytes lu;
  TDateTime date = 0;
  TypeTableauChiffreurs ouverts;
  cles->DechiffrerBlocClient(1, {'A'}, bloc, tailles, 16, lu, date, ouverts);
  EXPECT_EQ(lu, empreinte);
  ASSERT_EQ(ouverts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(ChiffreursEquivalents(generes[i].Get(), ouverts[i].Get()));

  // The timetable client's session opens nothing.
  TypeTableauChiffreurs refuses;
  EXPECT_EQ(U8(MessageDe([&] {
              client->Service<IServiceChiffrementAsymSecretChiffrementSymetrique>()->DechiffrerBlocClient(
                  1, {'A'}, bloc, tailles, 16, lu, date, refuses);
            })),
            "Droits insuffisants");
  auto aucunChiffreurOuvert = [&] {
    for (const TRef<IChiffreur>& r : refuses)
      for (const TRef<IChiffreur>& g : generes)
        if (ChiffreursEquivalents(g.Get(), r.Get())) return false;
    return true;
  };
  EXPECT_TRUE(aucunChiffreurOuvert());
  // Nor does a block whose certificate fingerprint is another's.
  TBytes autre = bloc;
  for (size_t i = 0; i < 20; ++i) autre[i] ^= 0x5A;
  refuses = {};
  EXPECT_FALSE(MessageDe([&] { cles->DechiffrerBlocClient(1, {'B'}, autre, tailles, 16, lu, date, refuses); }).empty());
  EXPECT_TRUE(aucunChiffreurOuvert());

  // More blocks than the controller keeps opened: each one still opens, and
  // so does the first one after the others pushed it out.
  auto ouvrir = [&](const TBytes& AEmpreinte, const TBytes& ABloc, const TypeTableauChiffreurs& AAttendus) {
    TypeTableauChiffreurs o;
    TBytes certificat;
    TDateTime d = 0;
    cles->DechiffrerBlocClient(1, AEmpreinte, ABloc, tailles, 16, certificat, d, o);
    return ChiffreursEquivalents(AAttendus[0].Get(), o[0].Get()) && ChiffreursEquivalents(AAttendus[1].Get(), o[1].Get());
  };
  for (uint32_t n = 0; n < TailleMaxCacheBlocsClient + 1; ++n) {
    TBytes e, b, s;
    TypeTableauChiffreurs g;
    cles->GenererSecretChiffrementSymetrique(tailles, 16, S::SCC_CertificatConfigure, e, g, b, s);
    const TBytes empreinte = {'N', uint8_t(n), uint8_t(n >> 8)};
    ASSERT_TRUE(ouvrir(empreinte, b, g)) << n;
  }
  EXPECT_TRUE(ouvrir({'A'}, bloc, generes));

  // No support certificate is configured: a support block is never made,
  // neither with the secret nor limited to tomorrow.
  EXPECT_TRUE(sav.empty());
  EXPECT_EQ(U8(MessageDe([&] {
              cles->ChiffrerBlocSAVDureeLimitee(bloc, tailles, 16, UtcMsVersDateTime(MaintenantUtcMs(), true) + 1);
            })),
            "Certificat manquant");
}

// The console's settings of the outbox base, on the real manager: changed
// before a login is refused; changed by the super administrator and kept in
// the settings; the empty base, initialised from one of its archives, stays
// empty and archives itself in the folder the console chose.  The other
// services of the remote administration reach the console as well.
TEST(PairsControleur, UneConsoleConfigureLaBaseDesEmailsEnvoyes) {
  TBancControleur banc;
  const fs::path travail = PreparerControleur(banc);
  ASSERT_FALSE(travail.empty());
  // Below the data folder: the controller writes nowhere else unless the
  // machine's administrator opens a folder to it.
  const fs::path archives = travail / "Archives BEE";
  const fs::path precedent = banc.Racine() / "Ancienne version";
  fs::create_directories(precedent);
  EnfantSurLeControleur(banc, "DISABLED_ConfigurerLaBaseEmails",
                        Affecter(KVarNom, archives.string()) + " " + Affecter(KVarSortie, precedent.string()));
  int nombre = 0;
  std::error_code erreur;
  for (const auto& f : fs::directory_iterator(archives, erreur)) nombre += f.path().extension() == ".archbee";
  EXPECT_EQ(nombre, 1);
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(parametres.find(archives.string()), std::string::npos) << parametres;
  EXPECT_NE(parametres.find(precedent.string()), std::string::npos) << parametres;
  const std::string journal = LireFichierBanc(banc.Chercher("JournalOperations.xml"));
  EXPECT_EQ(journal.find("Erreur lecture base BEE"), std::string::npos) << journal;
  // The super administrator may not create the first one: refused and journalled.
  EXPECT_NE(journal.find("<CATEGORIE>HIST</CATEGORIE><STATUT>2</STATUT><MESSAGE>Echec lors de la création du premier "
                         "superadministrateur (Droits insuffisants)</MESSAGE>"),
            std::string::npos)
      << journal;
}

TEST(PairsControleurEnfant, DISABLED_ConfigurerLaBaseEmails) {
  const String archives = U(Variable(KVarNom));
  const String precedent = U(Variable(KVarSortie));
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> anonyme =
      PairSurLaSocket(attente.Get(), Variable(KVarExecution), Variable(KVarSocket));
  ASSERT_TRUE(anonyme);
  TRef<IServiceASConfigBEERoduruzivaVN> avant = anonyme->Service<IServiceASConfigBEERoduruzivaVN>();
  ASSERT_TRUE(avant);
  const std::string nonAuthentifie = "L'accès est interdit aux utilisateurs non authentifiés.";
  EXPECT_EQ(U8(MessageDe([&] { avant->SetEmplacementArchivesBEE(archives); })), nonAuthentifie);
  EXPECT_EQ(U8(MessageDe([&] { avant->InitialiserBEE(u""); })), nonAuthentifie);

  std::unique_ptr<TPairControleurEssai> console = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(console);
  TRef<IServiceASConfigBEERoduruzivaVN> service = console->Service<IServiceASConfigBEERoduruzivaVN>();
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->LaBEEEstVide());
  const String initial = service->GetEmplacementArchivesBEE();
  EXPECT_EQ(fs::path(U8(initial)).filename(), "SauvegardesBEE");
  EXPECT_EQ(service->GetEmplacementMonofichierPrecedent(), u"");

  service->SetEmplacementArchivesBEE(archives);
  EXPECT_EQ(service->GetEmplacementArchivesBEE(), archives);
  service->SetEmplacementMonofichierPrecedent(precedent);
  EXPECT_EQ(service->GetEmplacementMonofichierPrecedent(), precedent);

  // The remote administration's other services reach the console too; the
  // first super administrator is the first-connection administrator's to
  // create.
  EXPECT_TRUE(console->Offre(IServiceASImportUtilisateurs::IID));
  TRef<IServiceASGestionUtilisateurs> utilisateurs = console->Service<IServiceASGestionUtilisateurs>();
  ASSERT_TRUE(utilisateurs);
  EXPECT_EQ(U8(MessageDe([&] {
              utilisateurs->CreerPremierSuperAdministrateur(u"Second", u"Paul", TypeLoginOffusque::Create(u"second"),
                                                            TypeMotDePasseOffusque::Create(u"Un-secret-5678"));
            })),
            "Droits insuffisants");

  // The base starts again from one of its archives: still empty, still served.
  fs::path archive;
  for (const auto& f : fs::directory_iterator(U8(initial)))
    if (f.path().extension() == ".archbee") archive = f.path();
  ASSERT_FALSE(archive.empty());
  service->InitialiserBEE(U(archive.string()));
  EXPECT_TRUE(service->LaBEEEstVide());
}

// A session serves only the program whose login opened it: another program
// on the same socket, logged in itself, that names it in its calls is
// refused, while both programs' own sessions serve them.
TEST(PairsControleur, UneSessionNeSertQueLeProgrammeQuiLAOuverte) {
  TBancControleur banc;
  ASSERT_FALSE(PreparerControleur(banc).empty());
  EnfantSurLeControleur(banc, "DISABLED_EmprunterUneSession");
}

TEST(PairsControleurEnfant, DISABLED_EmprunterUneSession) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::unique_ptr<TPairControleurEssai> titulaire = ConsoleConnectee(attente.Get());
  std::unique_ptr<TPairControleurEssai> emprunteur = ConsoleConnectee(attente.Get());
  ASSERT_TRUE(titulaire && emprunteur);
  // A call that needs a console's session.
  auto appel = [](TPairControleurEssai& APair) {
    return U8(MessageDe([&] {
      APair.Service<IServiceChiffrementAsymSecretChiffrementSymetrique>()->StrategieNecessiteRechiffrement(
          {}, TypeStrategieCertificatChiffrement::SCC_CertificatConfigure);
    }));
  };
  EXPECT_EQ(appel(*titulaire), "");
  EXPECT_EQ(appel(*emprunteur), "");
  const TGUID session = titulaire->Sessions->GetContexteRestauration().IdSession;
  ASSERT_FALSE(session.EstVide());
  emprunteur->AdopterSession(session);
  EXPECT_EQ(appel(*emprunteur), "L'accès est interdit aux utilisateurs non authentifiés.");
  EXPECT_EQ(appel(*titulaire), "");
}

} // namespace PairsControleurTest

