#include "application/LancerProcessusExterne.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/I_Attente.h"
#include "platform/boucle/Boucle.h"
#include "platform/processus/Processus.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace LancerProcessusExterneTest {

namespace {

// The state letter of each process whose parent is this one.
std::vector<char> EtatsDesEnfants() {
  std::vector<char> etats;
  DIR* dossier = opendir("/proc");
  while (dirent* entree = readdir(dossier)) {
    std::ifstream stat(std::string("/proc/") + entree->d_name + "/stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) continue;
    const size_t fin = ligne.rfind(')');
    if (fin == std::string::npos) continue;
    std::istringstream reste(ligne.substr(fin + 1));
    char etat = 0;
    long parent = 0;
    reste >> etat >> parent;
    if (parent == getpid()) etats.push_back(etat);
  }
  closedir(dossier);
  return etats;
}

bool AttendreQue(const std::function<bool()>& ACondition) {
  for (int i = 0; i < 400; ++i) {
    if (ACondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ACondition();
}

std::string Lire(const fs::path& AChemin) {
  std::ifstream f(AChemin);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A program that records its arguments one a line and its open descriptors,
// writes to both outputs, then waits for the file "libere" (at most 20 s).
class LancerProcessusExterneTest : public ::testing::Test {
protected:
  void SetUp() override {
    FProgramme = FDossier.Chemin() / "programme factice";
    std::ofstream(FProgramme) << "#!/bin/sh\n"
                                 "d=$(dirname \"$0\")\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/argv.tmp\"\n"
                                 "ls /proc/$$/fd > \"$d/fd.tmp\"\n"
                                 "mv \"$d/fd.tmp\" \"$d/fd\"; mv \"$d/argv.tmp\" \"$d/argv\"\n"
                                 "echo sortie; echo erreur >&2\n"
                                 "n=0; while [ ! -e \"$d/libere\" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n";
    fs::permissions(FProgramme, fs::perms::owner_all);
  }
  TDossierTemporaire FDossier;
  fs::path FProgramme;
};

TEST_F(LancerProcessusExterneTest, ArgumentsTelsQuelsSansShellSansAttendreEtSansZombie) {
  // A descriptor this process leaves inheritable must not reach the program.
  const int fuite = dup2(open("/dev/null", O_RDONLY), 77);
  ASSERT_EQ(fuite, 77);
  const String journal = FDossier.CheminChaine() + u"/compilation.log";
  const std::vector<String> parametres{u"-b", u"/src/a b/tsconfig.json", u"$(touch pirate)", u"\"cité\";`id`"};
  ASSERT_TRUE(LancerProcessusExterne(U(FProgramme.string()), parametres, journal));
  ASSERT_TRUE(AttendreQue([&] { return fs::exists(FDossier.Chemin() / "argv"); }));
  EXPECT_EQ(Lire(FDossier.Chemin() / "argv"), "-b\n/src/a b/tsconfig.json\n$(touch pirate)\n\"cité\";`id`\n");
  EXPECT_FALSE(fs::exists(FDossier.Chemin() / "pirate"));
  std::istringstream fds(Lire(FDossier.Chemin() / "fd"));
  for (std::string fd; fds >> fd;) EXPECT_NE(fd, "77");
  close(fuite);

  // Returned while the program still runs.
  const std::vector<char> etats = EtatsDesEnfants();
  ASSERT_EQ(etats.size(), 1u);
  EXPECT_NE(etats[0], 'Z');
  std::ofstream(FDossier.Chemin() / "libere") << "";
  EXPECT_TRUE(AttendreQue([] { return EtatsDesEnfants().empty(); })) << "the ended program stays a zombie";
  EXPECT_EQ(Lire(U8(journal)), "sortie\nerreur\n");
}

// The programs the process starts and waits for, directly or to read the
// first line they write: a descriptor this process leaves inheritable does
// not reach them either.
TEST_F(LancerProcessusExterneTest, LesProgrammesAttendusNeRecoiventQueLeursFluxStandard) {
  const int fuite = dup2(open("/dev/null", O_RDONLY), 77);
  ASSERT_EQ(fuite, 77);
  const fs::path liste = FDossier.Chemin() / "fd";
  // A program of the PATH that lists its descriptors and answers one line.
  const fs::path dossierPath = FDossier.Chemin() / "bin";
  fs::create_directories(dossierPath);
  std::ofstream(dossierPath / "xdg-mime") << "#!/bin/sh\nls /proc/$$/fd > '" << liste.string() << "'\necho lecteur.desktop\n";
  fs::permissions(dossierPath / "xdg-mime", fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (dossierPath.string() + ":" + path).c_str(), 1);
  const struct {
    const char* Nom;
    std::function<bool()> Lancer;
  } cas[] = {
      {"ExecuterProgramme",
       [&] { return ExecuterProgramme(u"sh", {u"-c", u"ls /proc/$$/fd > '" + U(liste.string()) + u"'"}) == 0; }},
      {"première ligne d'un programme", [] { return OuvreurInstallePour(u"text/html"); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    fs::remove(liste);
    EXPECT_TRUE(c.Lancer());
    std::istringstream fds(Lire(liste));
    std::vector<std::string> vus;
    for (std::string fd; fds >> fd;) vus.push_back(fd);
    EXPECT_FALSE(vus.empty());
    for (const std::string& fd : vus) EXPECT_NE(fd, "77");
  }
  ::setenv("PATH", path.c_str(), 1);
  close(fuite);
}

TEST_F(LancerProcessusExterneTest, RefusDuSystemeNommeLeProgrammeEtLeCode) {
  struct Cas {
    const char* Nom;
    String Programme;
    String Journal;
    String Message;
  };
  const String absent = FDossier.CheminChaine() + u"/absent";
  const String journalImpossible = FDossier.CheminChaine() + u"/pas de dossier/x.log";
  const Cas cas[] = {
      {"programme absent", absent, String(), u"Impossible de lancer " + absent + u" (2 - Fichier ou dossier introuvable)."},
      {"absent du PATH", u"quorlin-programme-inexistant", String(),
       u"Impossible de lancer quorlin-programme-inexistant (2 - Fichier ou dossier introuvable)."},
      {"journal impossible", U(FProgramme.string()), journalImpossible,
       u"Impossible de lancer " + U(FProgramme.string()) + u" (2 - Fichier ou dossier introuvable)."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(MessageDe([&] { LancerProcessusExterne(c.Programme, {u"-b"}, c.Journal); }), c.Message);
    EXPECT_FALSE(LancerProcessusExterne(c.Programme, {u"-b"}, c.Journal, false));
  }
  EXPECT_FALSE(fs::exists(FDossier.Chemin() / "argv"));
  EXPECT_TRUE(EtatsDesEnfants().empty());
}

// The application's wait as the tests need it: the thread's loop runs
// until the condition holds; AArret makes it a wait the application's stop
// interrupts.  It counts the disabling of the windows.
class TAttenteEssai : public TImplemente<TObjetInterfacable, IAttente> {
  QL_CLASSE(TAttenteEssai, TObjetInterfacable)
public:
  explicit TAttenteEssai(bool AArret = false) : FArret(AArret) {}
  void Reveiller() override { TBoucle::DuThread().Reveiller(); }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) override {
    DelaiMax = ADelaiMaxAvantVerif;
    while (!ACondition->EstRemplie(FArret, false))
      if (!TBoucle::DuThread().Traiter(ADelaiMaxAvantVerif)) ++DelaisEcoules;
  }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override {
    ++Desactivees;
    return this;
  }
  void ReactiverFenetres(void* AListe) override {
    if (AListe == this) --Desactivees;
  }
  int Desactivees = 0;
  // Turns that ended on the bound, nothing having woken the wait.
  int DelaisEcoules = 0;
  int64_t DelaiMax = 0;

private:
  bool FArret;
};

TEST(LancerEtAttendre, CodeDeSortieDelaiEtSansLimiteDansLesDeuxAttentes) {
  struct TCas {
    const char* Nom;
    std::vector<String> Commande;
    int32_t Delai;
    bool Resultat;
    uint32_t Code;
  };
  const TCas cas[] = {
      {"code de sortie", {u"sh", u"-c", u"exit 3"}, 5000, true, 3},
      {"0 : sans limite", {u"sh", u"-c", u"exit 3"}, 0, true, 3},
      {"négatif : sans limite", {u"sh", u"-c", u"exit 3"}, -1, true, 3},
      {"tué par un signal", {u"sh", u"-c", u"kill -TERM $$"}, 0, true, 128 + 15},
      {"échéance", {u"sleep", u"5"}, 200, false, KCodeSortieDelaiDepasse},
  };
  for (bool avecAttente : {false, true}) {
    for (const TCas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (avecAttente ? " (attente de l'application)" : " (bloquant)"));
      TRef<TAttenteEssai> attente(avecAttente ? Nouveau<TAttenteEssai>() : nullptr);
      uint32_t code = 99;
      const std::vector<String> parametres(c.Commande.begin() + 1, c.Commande.end());
      EXPECT_EQ(LancerProcessusEtAttendreFin(c.Commande[0], parametres, code, attente.Get(), c.Delai), c.Resultat);
      EXPECT_EQ(code, c.Code);
      EXPECT_TRUE(EtatsDesEnfants().empty()) << "the program is reaped, killed or not";
      if (attente) {
        EXPECT_EQ(attente->Desactivees, 0) << "the windows are enabled again";
        EXPECT_LE(attente->DelaiMax, 1000);
        // The end of the program woke the wait, not the bound.
        if (c.Resultat) {
          EXPECT_EQ(attente->DelaisEcoules, 0);
        }
      }
    }
  }
}

TEST(LancerEtAttendre, RefusDuSystemeEtArretDeLApplication) {
  TDossierTemporaire dossier;
  const String absent = dossier.CheminChaine() + u"/absent";
  const String message = u"Impossible de lancer " + absent + u" (2 - Fichier ou dossier introuvable).";
  for (bool avecAttente : {false, true}) {
    SCOPED_TRACE(avecAttente ? "attente de l'application" : "bloquant");
    TRef<TAttenteEssai> attente(avecAttente ? Nouveau<TAttenteEssai>() : nullptr);
    uint32_t code = 99;
    EXPECT_EQ(MessageDe([&] { LancerProcessusEtAttendreFin(absent, {}, code, attente.Get(), 0); }), message);
    code = 99;
    EXPECT_FALSE(LancerProcessusEtAttendreFin(absent, {}, code, attente.Get(), 0, false));
    EXPECT_EQ(code, 0u);
    if (attente) {
      EXPECT_EQ(attente->Desactivees, 0);
    }
  }

  // The application stops during the wait: the program is killed and the
  // caller gets the stop's abort, the windows enabled again.
  TRef<TAttenteEssai> arret(Nouveau<TAttenteEssai>(true));
  uint32_t code = 99;
  bool abandon = false;
  try {
    LancerProcessusEtAttendreFin(u"sleep", {u"30"}, code, arret.Get(), 0);
  } catch (const EAbort& E) {
    abandon = E.Message() == u"Arrêt de l'application en cours...";
  }
  EXPECT_TRUE(abandon);
  EXPECT_EQ(arret->Desactivees, 0);
  EXPECT_TRUE(EtatsDesEnfants().empty());
}

TEST(OuvrirDansExplorateur, DossierOuDossierDuFichier) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  std::ofstream(dossier.Chemin() / "note.txt") << "x";
  std::vector<String> ouverts;
  TOuvreurUrl avant = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  OuvrirDansExplorateur(d + u"/");
  OuvrirDansExplorateur(d + u"/note.txt");
  EXPECT_EQ(ouverts, (std::vector<String>{d, d}));
  const String absent = d + u"/absent/note.txt";
  EXPECT_EQ(MessageDe([&] { OuvrirDansExplorateur(absent); }),
            u"Impossible de lancer " + absent + u" (2 - Fichier ou dossier introuvable).");
  EXPECT_EQ(ouverts.size(), 2u);
  DefinirOuvreurUrl(avant);
}

// A desktop with no application for folders (the desktop's lists empty):
// the opening is refused at once, naming the folder, rather than lost in
// xdg-open's thread.
TEST(OuvrirDansExplorateur, SansGestionnaireDeFichiersLeDossierEstNomme) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  TOuvreurUrl avant = DefinirOuvreurUrl(nullptr);
  std::vector<std::pair<std::string, std::optional<std::string>>> sauves;
  for (const char* nom : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"}) {
    const char* valeur = std::getenv(nom);
    sauves.emplace_back(nom, valeur ? std::optional<std::string>(valeur) : std::nullopt);
    if (std::string(nom) == "XDG_CURRENT_DESKTOP") ::unsetenv(nom);
    else ::setenv(nom, ChaineVersUtf8(d).c_str(), 1);
  }
  EXPECT_EQ(MessageDe([&] { OuvrirDansExplorateur(d + u"/"); }),
            u"Aucun gestionnaire de fichiers n'est installé sur ce poste pour ouvrir le dossier :\n" + d);
  for (const auto& [nom, valeur] : sauves)
    if (valeur) ::setenv(nom.c_str(), valeur->c_str(), 1);
    else ::unsetenv(nom.c_str());
  DefinirOuvreurUrl(avant);
}

// What must run as root: at once for root, its failure told with what it
// wrote on its errors; for another user through pkexec, whose absence is
// told as such.
TEST(ExecuterEnTantQueRoot, DirectementPourRootPkexecSinon) {
  TDossierTemporaire dossier;
  const String absent = dossier.CheminChaine() + u"/absent";
  struct TCas {
    const char* Nom;
    String Programme;
    std::vector<String> Parametres;
    bool Resultat;
    String Erreur;
  };
  const TCas cas[] = {
      {"réussite", u"sh", {u"-c", u"exit 0"}, true, u""},
      {"échec et ses erreurs", u"sh", {u"-c", u"echo 'unité refusée' >&2; exit 3"}, false,
       u"L'action a échoué (code 3).\nunité refusée"},
      // One of our programs, which says what failed in one sentence: that
      // sentence alone.
      {"échec d'un de nos programmes", u"sh", {u"-c", u"echo lancer; echo 'Échec - [Exception] Le service est refusé : faites ceci.'; exit 2"},
       false, u"Le service est refusé : faites ceci."},
      {"programme absent", absent, {}, false, u"Impossible de lancer " + absent + u" (2 - Fichier ou dossier introuvable)."},
  };
  // Root, as the tests and the console's own run: the program itself runs.
  const auto enRoot = [&] {
    for (const TCas& c : cas) {
      SCOPED_TRACE(c.Nom);
      TRef<TAttenteEssai> attente(Nouveau<TAttenteEssai>());
      String erreur = u"?";
      EXPECT_EQ(ExecuterEnTantQueRoot(c.Programme, c.Parametres, attente.Get(), erreur), c.Resultat);
      EXPECT_EQ(erreur, c.Erreur);
      EXPECT_EQ(attente->Desactivees, 0) << "the windows are enabled again";
    }
  };
  if (geteuid() == 0) enRoot();
  // Another user on a machine without polkit: said so, nothing run.  In a
  // child process that drops root, with no pkexec on its PATH.
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    ::setenv("PATH", ChaineVersUtf8(dossier.CheminChaine()).c_str(), 1);
    String erreur;
    const bool fait = ExecuterEnTantQueRoot(u"sh", {u"-c", u"exit 0"}, nullptr, erreur);
    _exit(!fait && erreur == Res(RS_PolkitAbsent) ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "polkit's absence is told";
}

} // namespace

}  // namespace LancerProcessusExterneTest
