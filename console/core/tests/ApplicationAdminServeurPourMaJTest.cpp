// The update launcher, run as a child process of the test on controllers
// that answer a version under TLS (stand-ins on the loopback) and the
// local update service's stand-in: an empty list ends at once, the best
// newer compatible version is installed, another first two numbers or an
// intermediate version counts as no answer, a controller that never
// answers is given up on at the deadline, and the traces reach the user's
// cache.
#include "console/core/ApplicationAdminServeurPourMaJ.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/ServeurSockets.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "foundation/EntitesSgml.h"
#include "foundation/LigneDeCommande.h"
#include "operations/tests/FauxServiceMaj.h"
#include "security/CertificatAutoSigne.h"
#include "security/ContexteSecuriteTLS.h"
#include "console/core/tests/SessionsEssai.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

namespace QuorlinTest::ApplicationAdminServeurPourMaJTest {

using namespace Quorlin;
using QuorlinTest::SessionsEssai::TEnvironnementEssai;
namespace fs = std::filesystem;

namespace {

// These variables carry a run's parameters from Lancer to the child process: the entries, the
// choice of clock, and the file where the child writes its result.
constexpr char KVarServeurs[] = "QUORLIN_ESSAI_SERVEURS_MAJ";
constexpr char KVarHorloge[] = "QUORLIN_ESSAI_HORLOGE_MAJ";
constexpr char KVarResultat[] = "QUORLIN_ESSAI_RESULTAT_MAJ";
constexpr const char16_t* KNomProduit = u"VARNELLE";

TRef<IInformationApplication> Information(TypeGenreApplicationQuorlin AGenre, const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      KNomProduit, TypeProduitQuorlin::PQL_VN, AGenre, AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      0));
}

// An unset variable reads as an empty string, since building a std::string from a null pointer is
// undefined.
std::string Variable(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

// A controller's remote administration port, as far as the launcher sees
// it: TLS with a certificate of its own, and the identity of a version.
class TControleurFactice {
public:
  // The port is picked before the body runs, as the socket address and Entree both depend on it.
  // The certificate goes into the controller's own folder, which is why the tests give each
  // controller of a launch a different one.
  TControleurFactice(IAttente* AAttente, const fs::path& ADossier, TypeGenreApplicationQuorlin AGenre,
                     const TypeVersion& AVersion)
      : FPort(static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre())) {
    fs::create_directories(ADossier);
    TRef<ICertificat> certificat =
        CertificatServeurAutoSigne(U((ADossier / "certificat.p12").string()), u"localhost");
    // This hexadecimal fingerprint becomes the last field of Entree, so the launcher's entry
    // matches the certificate presented here unless a test alters it.
    Empreinte = U8(OctetsVersHexa(EmpreinteEpinglage(certificat.Get()), true));
    TRef<IInfoIdentificationTLS> tls = CreerInfoIdentificationTLSServeur(certificat.Get(), false);
    FTimeout = TRef<TTimeoutInterlocuteur>(Nouveau<TTimeoutInterlocuteur>());
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(TousLesTypesDeClient, AAttente, FTimeout.Get()));
    TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1");
    SetPortIPv4(adresse, FPort);
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurServeurSockets>(AAttente, nullptr, adresse, fabrique.Get(), 17, tls.Get())));
    TRef<IInformationApplication> information = Information(AGenre, AVersion);
    FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        0x200, FConnecteur.Get(), TUtilitaireInfoProtection::ConstruireInfoStd(information.Get()).Get(), true,
        nullptr, nullptr));
    // Activation comes last, once the interlocuteur holding the version information has been built
    // on the connector.
    FConnecteur->Activer(true);
  }
  ~TControleurFactice() { FInterlocuteur->Fermer(); }
  std::string Entree() const { return "127.0.0.1|" + std::to_string(FPort) + "|" + Empreinte; }
  std::string Empreinte;

private:
  uint16_t FPort;
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
};

// A port that accepts and never says a word.
class TPortMuet {
public:
  // The address is zeroed, so bind gets port 0 and the system picks a free one, which getsockname
  // then reads back. No accept call is needed: the system completes connections within the listen
  // backlog, so a client connects and then waits for bytes that are not sent.
  TPortMuet() {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(FSocket, 4);
    socklen_t l = sizeof a;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    FPort = ntohs(a.sin_port);
  }
  ~TPortMuet() { ::close(FSocket); }
  // The fingerprint "00" only fills the third field of the entry; this port presents no
  // certificate to compare it with.
  std::string Entree() const { return "127.0.0.1|" + std::to_string(FPort) + "|00"; }

private:
  int FSocket = -1;
  uint16_t FPort = 0;
};

// A clock that has gone a minute further at each reading.
int64_t HorlogeEnSauts() {
  // The first reading gives 60000 and the second 120000, so a deadline measured with this clock
  // passes after a few readings instead of after a real wait.
  static int64_t maintenant = 0;
  return maintenant += 60000;
}

} // namespace

TEST(FauxServiceMaj, DISABLED_Servir) { ServirFauxServiceMaj(); }

// The launcher's process: the list written where it reads it, then its run.
TEST(LanceurMiseAJourEnfant, DISABLED_Executer) {
  // Without a result file there is no parent waiting, so a run started by hand stops here.
  ASSERT_FALSE(Variable(KVarResultat).empty()) << "run by the LanceurMiseAJour tests";
  // Replaces the command line the program sees, which otherwise holds the gtest options given by
  // Lancer.
  TLigneDeCommande::DefinirParametres({U(CheminProgrammeCourant()), u"-maj", u"-traces"});
  TRef<IInformationApplication> information = Information(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, {5, 1, 0, 4});
  {
    // This scope releases the folder, the settings and the list before the launcher is created.
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(information.Get(), nullptr, nullptr));
    TRef<TPersistanceParametresApplicatif> parametres(
        TPersistanceParametresApplicatif::CreatePourApplication(information.Get(), dossier.Get(), nullptr));
    TRef<TListeServeursAdministresADistance> liste(
        Nouveau<TListeServeursAdministresADistance>(parametres.Get(), nullptr, std::vector<uint16_t>()));
    std::istringstream lignes(Variable(KVarServeurs));
    std::string ligne;
    // An empty variable gives no turn of the loop, and the ";" that ends the last entry adds no
    // empty one, on which std::stoi would throw.
    while (std::getline(lignes, ligne, ';')) {
      const size_t a = ligne.find('|'), b = ligne.rfind('|');
      TypeServeurAdministreADistance s;
      s.AdresseServeur = U(ligne.substr(0, a));
      s.PortServeur = static_cast<uint16_t>(std::stoi(ligne.substr(a + 1, b - a - 1)));
      s.EmpreinteCertificat = U(ligne.substr(b + 1));
      liste->AjouterServeur(s);
    }
  }
  // Any value other than "sauts" passes a null clock.
  TApplicationAdminServeurPourMaJ application(information.Get(), TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                              Variable(KVarHorloge) == "sauts" ? &HorlogeEnSauts : nullptr);
  application.Execute();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the process ends and the parent reads it.
  std::ofstream(Variable(KVarResultat)) << U8(application.MeilleureVersion().EnChaine(u"."));
}

class LanceurMiseAJour : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path d = FDossier.Chemin();
    for (const char* s : {"donnees", "cache", "execution"}) fs::create_directories(d / s);
    // The XDG convention asks for a runtime directory that its owner alone can access.
    fs::permissions(d / "execution", fs::perms::owner_all);
    FEnvironnement.DefinirDonnees((d / "donnees").string());
    FEnvironnement.Definir("XDG_CACHE_HOME", (d / "cache").string());
    FEnvironnement.Definir("XDG_RUNTIME_DIR", (d / "execution").string());
  }
  void TearDown() override {
    FFaux.reset();
  }
  void DemarrerServiceMaj() {
    FFaux = std::make_unique<TProcessusFauxServiceMaj>(FDossier.Chemin().string(),
                                                       TypeScriptFauxServiceMaj{{"derniere", "5.1.2.2"}});
    // A fatal assertion leaves only this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(FFaux->Demarrer(CheminProgrammeCourant())) << "the update service's stand-in did not start";
  }
  // Runs the launcher on those entries until it ends (the test's own
  // endpoints served meanwhile); the best version it found.
  std::string Lancer(const std::vector<std::string>& AEntrees, bool AHorlogeEnSauts = false) {
    std::string serveurs;
    for (const std::string& e : AEntrees) serveurs += e + ";";
    const fs::path resultat = FDossier.Chemin() / "resultat.txt";
    // Removes the result of an earlier launch in the same test; otherwise a child that failed
    // before writing would seem to have found that version.
    fs::remove(resultat);
    const pid_t pid = ::fork();
    // The variables are set after the fork, so the test's own environment is unchanged. The child
    // then runs this same program again, filtered to the launcher's entry point. If execl returns,
    // it has failed, and _exit ends the copy with 127 without running the parent's cleanup; the
    // status check below reports it.
    if (pid == 0) {
      ::setenv(KVarServeurs, serveurs.c_str(), 1);
      ::setenv(KVarHorloge, AHorlogeEnSauts ? "sauts" : "", 1);
      ::setenv(KVarResultat, resultat.c_str(), 1);
      const std::string programme = CheminProgrammeCourant();
      ::execl(programme.c_str(), programme.c_str(), "--gtest_filter=LanceurMiseAJourEnfant.DISABLED_Executer",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int statut = -1;
    // The controllers live in this process, so a blocking waitpid would keep them from answering
    // the child. WNOHANG lets the wait go on serving them between two checks.
    const bool fini = AttendreQue(
        FAttente.Get(), [&] { return ::waitpid(pid, &statut, WNOHANG) == pid; }, 90000);
    // A child that overruns is killed and reaped, so it does not outlive the test. Its status is
    // then that of a signal, and the second expectation fails too.
    if (!fini) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &statut, 0);
    }
    EXPECT_TRUE(fini) << "the launcher did not end";
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "status " << statut;
    // A missing file also reads as an empty string; the expectations above tell a failed child
    // from a launcher that found no version.
    std::ifstream f(resultat);
    std::string r;
    std::getline(f, r);
    return r;
  }
  bool Installe(const std::string& AVersion) const { return FFaux && FFaux->AAppele("InstallerVersion " + AVersion); }
  std::string Appels() const {
    std::string r;
    if (FFaux)
      for (const std::string& a : FFaux->Appels()) r += a + "\n";
    return r;
  }

  TDossierTemporaire FDossier;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
  std::unique_ptr<TProcessusFauxServiceMaj> FFaux;
  TEnvironnementEssai FEnvironnement;
};

TEST_F(LanceurMiseAJour, ListeVideFinImmediate) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServiceMaj());
  EXPECT_EQ(Lancer({}), "");
  EXPECT_FALSE(FFaux->AAppele("InstallerVersion")) << Appels();
}

TEST_F(LanceurMiseAJour, MeilleureVersionCompatibleInstallee) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServiceMaj());
  const fs::path d = FDossier.Chemin();
  using G = TypeGenreApplicationQuorlin;
  TControleurFactice a(FAttente.Get(), d / "a", G::GAQ_Roduruziva, {5, 1, 0, 10});
  TControleurFactice b(FAttente.Get(), d / "b", G::GAQ_Roduruziva, {5, 1, 2, 2});
  // Another year, an intermediate version, another kind of server: none
  // of them counts.
  TControleurFactice c(FAttente.Get(), d / "c", G::GAQ_Roduruziva, {5, 2, 0, 1});
  TControleurFactice e(FAttente.Get(), d / "e", G::GAQ_Roduruziva, {5, 1, 9, 200});
  TControleurFactice f(FAttente.Get(), d / "f", G::GAQ_ServeurDonnees, {5, 1, 8, 0});
  EXPECT_EQ(Lancer({a.Entree(), b.Entree(), c.Entree(), e.Entree(), f.Entree()}), "5.1.2.2");
  // The call is waited for rather than checked once, so the test does not depend on it being
  // recorded by the time the launcher ends.
  EXPECT_TRUE(AttendreQue(FAttente.Get(), [&] { return Installe("5.1.2.2"); }, 20000)) << Appels();

  // The traces of the switch, in the user's cache, for the user alone.
  const fs::path traces = d / "cache/Quorlin/ADMINRODURUZIVA/Journaux/TracesMaj/MisesAJour.traces";
  std::ifstream t(traces);
  const std::string texte{std::istreambuf_iterator<char>(t), {}};
  for (const char* ligne : {"Lancement de la mise à jour de ", "Demarrage connexion sur 127.0.0.1 (port ",
                            "Lancement de la mise à jour.", "Réception version 5.1.2.2", "Réception version \r\n",
                            "Meilleure version 5.1.2.2"})
    EXPECT_NE(texte.find(ligne), std::string::npos) << ligne << "\n" << texte;
  struct stat etat {};
  ASSERT_EQ(::stat(traces.c_str(), &etat), 0);
  // The mask drops the file type bits, and the equality refuses any permission beyond reading and
  // writing by the owner.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

TEST_F(LanceurMiseAJour, SansNouvelleVersionNiReponse) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServiceMaj());
  const fs::path d = FDossier.Chemin();
  // Older or the same: nothing to install.
  {
    // The running version comes back as the best one, which shows that an answer was received; the
    // cases below expect an empty string instead. Leaving the scope closes both controllers before
    // the next launch.
    TControleurFactice a(FAttente.Get(), d / "a", TypeGenreApplicationQuorlin::GAQ_Roduruziva, {5, 1, 0, 4});
    TControleurFactice b(FAttente.Get(), d / "b", TypeGenreApplicationQuorlin::GAQ_Roduruziva, {5, 1, 0, 1});
    EXPECT_EQ(Lancer({a.Entree(), b.Entree()}), "5.1.0.4");
  }
  // A certificate other than the one kept for the entry: no answer.
  {
    TControleurFactice a(FAttente.Get(), d / "x", TypeGenreApplicationQuorlin::GAQ_Roduruziva, {5, 1, 3, 0});
    std::string entree = a.Entree();
    // A last digit of "0" becomes "1" and any other becomes "0", so the fingerprint differs while
    // keeping its length and staying hexadecimal.
    entree.back() = entree.back() == '0' ? '1' : '0';
    EXPECT_EQ(Lancer({entree}), "");
  }
  // A port that never answers: the launcher ends at its deadline.
  TPortMuet muet;
  // The jumping clock brings the deadline on quickly.
  EXPECT_EQ(Lancer({muet.Entree()}, true), "");
  EXPECT_FALSE(FFaux->AAppele("InstallerVersion")) << Appels();
}

} // namespace QuorlinTest::ApplicationAdminServeurPourMaJTest
