/*
 * Exercises an XML settings file on real files in a temporary folder: sections and their versions,
 * corrupt content, failed saves, changes by other programs. An object reads the file when it is
 * made, is changed in memory through named sections, and reaches the disk again on a save; a
 * counter section shows which save won. Saves take a lock file beside the settings and replace the
 * file, so some tests fork processes that hold the lock, compete for it or are killed. The last
 * test covers the JSON stores of machine and user parameters.
 */
#include "common/foundation/PersistanceParametresApplicatif.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/LigneDeCommande.h"
#include "common/foundation/ServiceQuorlin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace PersistanceParametresApplicatifTest {

using TPersistance = TRef<TPersistanceParametresApplicatif>;

// A new object at each call, with its own document in memory: two of them on one path stand for
// two programs. The version serves a document that has none yet; one read from the file keeps its
// own.
TPersistance Ouvrir(const fs::path& AFichier, const String& AVersion = u"2026.0.1.5") {
  return TPersistance(Nouveau<TPersistanceParametresApplicatif>(U(AFichier.string()), nullptr, AVersion));
}

// Binary, so that comparisons are byte for byte. A file that cannot be opened gives an empty
// string.
std::string LireFichierTexte(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Writes straight into the file, without the lock or the replace that a save uses, which is how a
// test plays an outside hand. The stream is a temporary, so the text is flushed and the file
// closed when the statement ends.
void EcrireFichierTexte(const fs::path& AFichier, const std::string& ATexte) {
  std::ofstream(AFichier, std::ios::binary | std::ios::trunc) << ATexte;
}

// Sorted because a directory is listed in no set order, and the callers compare whole lists.
std::vector<fs::path> ContenuDossier(const fs::path& ADossier) {
  std::vector<fs::path> noms;
  for (const auto& e : fs::directory_iterator(ADossier)) noms.push_back(e.path().filename());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// The counter kept in section "Compteur".
int32_t Compteur(IPersistanceParametresApplicatif* APersistance) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // A missing section counts as 0, so that the first increment gives 1; a section whose number
  // cannot be read gives -1, which no normal count equals.
  if (!APersistance->AtteindreNoeud(u"Compteur", noeud, modele, version)) return 0;
  return StrToIntDef(noeud.Attribut(u"n"), -1);
}

// Changes the document in memory; the file waits for EcrireFichier. Passing false keeps a section
// already there.
void IncrementerCompteur(IPersistanceParametresApplicatif* APersistance) {
  const int32_t n = Compteur(APersistance);
  APersistance->AjouterNoeud(u"Compteur", 1, false).AffecterAttribut(u"n", IntToStr(n + 1));
}

TEST(PersistanceParametresApplicatif, SectionsVersionsEtRelecture) {
  QuorlinTest::TDossierTemporaire dossier;
  // The test does not create "sous" itself, so the save also shows that the missing folder gets
  // made.
  const fs::path fichier = dossier.Chemin() / "sous" / "config.xcfg";
  {
    TPersistance p = Ouvrir(fichier);
    EXPECT_FALSE(p->GetCorrompu());
    EXPECT_EQ(p->GetNodeRoot().Nom(), u"ROOT");
    TNoeudXml section = p->AjouterNoeud(u"SMTP", 3, false);
    section.AffecterAttribut(u"Serveur", u"mail.exemple");
    // Version 0 keeps the one there; recreating empties the section.
    EXPECT_EQ(p->AjouterNoeud(u"SMTP", 0, false).Attribut(u"VERSION"), u"3");
    p->AjouterNoeud(u"Vide", 2, false).AjouterFils(p->GetDocument().CreerElement(u"X"));
    // Recreating drops the child X and the version 2 given just above; with 0 asked for, the new
    // section starts at version 1, as the reload below finds.
    EXPECT_FALSE(p->AjouterNoeud(u"Vide", 0, true).AFils());
    EXPECT_TRUE(p->EcrireFichier());
  }
  // The writer has gone out of scope, so what follows rests on the file alone.
  const std::string texte = LireFichierTexte(fichier);
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << texte;
  EXPECT_NE(texte.find("<ROOT VERSION=\"2026.0.1.5\">"), std::string::npos) << texte;
  // Asks for "1.0" on purpose: the version stored in the file has to win.
  TPersistance relue = Ouvrir(fichier, u"1.0");
  EXPECT_EQ(relue->GetVersion(), (TypeVersion{2026, 0, 1, 5}));
  TNoeudXml noeud;
  // Starts at true so that the false expected below must have been written by the call.
  bool modele = true;
  int32_t version = 0;
  ASSERT_TRUE(relue->AtteindreNoeud(u"SMTP", noeud, modele, version));
  EXPECT_FALSE(modele);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(noeud.Attribut(u"Serveur"), u"mail.exemple");
  // Recreated with version 0: its attributes went with the old node.
  ASSERT_TRUE(relue->AtteindreNoeud(u"Vide", noeud, modele, version));
  EXPECT_EQ(version, 1);
  EXPECT_FALSE(relue->AtteindreNoeud(u"Absente", noeud, modele, version));
  // Settings may hold secrets: the file and its lock are not for everyone.
  EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::others_all, fs::perms::none);
  EXPECT_EQ(fs::status(fichier.string() + ".verrou").permissions() & fs::perms::others_all, fs::perms::none);
}

TEST(PersistanceParametresApplicatif, UnContenuQuiNEstPasDesParametresEstMisDeCoteAvecSonRapport) {
  struct Cas {
    const char* contenu;
    const char16_t* rapport;  // empty: loads normally
  } cas[] = {
      {"<?xml version=\"1.0\"?><ROOT VERSION=\"1\"><A/></ROOT>", u""},
      {"<root><A/></root>", u""},  // the name is compared in capitals
      {"<Parametres><A/></Parametres>", u"root invalide"},
      {"<ROOT><A></ROOT>", u"Erreur lecture fichier XML"},
      {"\xff\xfe garbage", u"Erreur lecture fichier XML"},
  };
  // Each case starts in its own folder, so the copies counted belong to that case alone.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.contenu);
    QuorlinTest::TDossierTemporaire dossier;
    const fs::path fichier = dossier.Chemin() / "config.xcfg";
    EcrireFichierTexte(fichier, c.contenu);
    TPersistance p = Ouvrir(fichier);
    // Loading happened in the constructor, so the copies are already there without any call to
    // LireFichier.
    const std::vector<String> copies = p->CopiesCorrompues();
    if (String(c.rapport).empty()) {
      EXPECT_FALSE(p->GetCorrompu());
      EXPECT_TRUE(copies.empty());
      EXPECT_EQ(p->GetNodeRoot().Fils().size(), 1u);
      continue;
    }
    EXPECT_TRUE(p->GetCorrompu());
    // The bad file is moved, not copied: its name stays free until a save, while the object
    // carries on with an empty ROOT in memory.
    EXPECT_FALSE(fs::exists(fichier));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(LireFichierTexte(U8(copies[0])), c.contenu);
    // The report sits beside the copy, under the copy's full name plus ".txt". Its start is
    // compared and the rest left open, since the text may go on with details.
    EXPECT_EQ(U(LireFichierTexte(U8(copies[0]) + ".txt")).rfind(c.rapport, 0), 0u);
    EXPECT_EQ(p->GetNodeRoot().Nom(), u"ROOT");
    EXPECT_FALSE(p->GetNodeRoot().AFils());
  }
}

TEST(PersistanceParametresApplicatif, UneSecondeCorruptionGardeLaPremiereJusquALEffacement) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  EcrireFichierTexte(fichier, "<Parametres>premier</Parametres>");
  TPersistance p = Ouvrir(fichier);
  // Opening moved the first bad file away, so this one takes the free name and the reload meets a
  // second corruption.
  EcrireFichierTexte(fichier, "<Parametres>second</Parametres>");
  p->LireFichier();
  const std::vector<String> copies = p->CopiesCorrompues();
  ASSERT_EQ(copies.size(), 2u);
  // Time-stamped names: "config.corrompu_yyyy_mm_dd_hh_nn_ss[_n].xcfg".
  const std::string nom = fs::path(U8(copies[0])).filename().string();
  EXPECT_EQ(nom.rfind("config.corrompu_", 0), 0u) << nom;
  // 40 is the shortest full name: 16 characters for "config.corrompu_", 19 for the time stamp and
  // 5 for ".xcfg". The test on the size also keeps substr from starting before the beginning.
  EXPECT_EQ(nom.size() >= 40 ? nom.substr(nom.size() - 5) : std::string(), ".xcfg") << nom;
  std::vector<std::string> contenus{LireFichierTexte(U8(copies[0])), LireFichierTexte(U8(copies[1]))};
  // Both copies can fall within the same second, so the test takes no order from their names and
  // sorts the contents.
  std::sort(contenus.begin(), contenus.end());
  EXPECT_EQ(contenus,
            (std::vector<std::string>{"<Parametres>premier</Parametres>", "<Parametres>second</Parametres>"}));
  // A later clean load still knows of them.
  EXPECT_TRUE(p->EcrireFichier());
  // A new object reads a good file here, yet answers true: the state comes from the copies still
  // in the folder, not from the last load.
  EXPECT_TRUE(Ouvrir(fichier)->GetCorrompu());
  p->EffacerCorruption();
  EXPECT_FALSE(p->GetCorrompu());
  // Copies and reports are both gone; the settings and the lock file stay.
  EXPECT_EQ(ContenuDossier(dossier.Chemin()), (std::vector<fs::path>{"config.xcfg", "config.xcfg.verrou"}));
}

TEST(PersistanceParametresApplicatif, UneErreurDEntreeSortieLeveEtNeDeplaceRien) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  EcrireFichierTexte(fichier, "<ROOT><A/></ROOT>");
  TPersistance p = Ouvrir(fichier);

  // Another process holds the lock.
  int tube[2];
  // The pipe tells the parent when the lock is held; without it, the parent could try first and
  // get the lock.
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened without O_CREAT: the child relies on the lock file that opening the settings left
    // behind. It then sleeps with the lock until it is killed, and the system frees the lock with
    // the process.
    const int fd = ::open((fichier.string() + ".verrou").c_str(), O_RDWR);
    ::flock(fd, LOCK_EX);
    (void)!::write(tube[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  // Blocks until the child's byte arrives, which it sends after taking the lock.
  ASSERT_EQ(::read(tube[0], &c, 1), 1);
  // Bounds the wait for the lock, so that the load and the save below give up with an exception
  // while the child still sleeps.
  p->SetDelaiVerrou(100);
  EXPECT_THROW(p->LireFichier(), EVerrouFichier);
  // Gives the save a real difference to write; one that matches the file would have nothing to
  // replace.
  p->AjouterNoeud(u"B", 1, false);
  EXPECT_THROW(p->EcrireFichier(), EVerrouFichier);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(tube[0]);
  ::close(tube[1]);
  EXPECT_EQ(LireFichierTexte(fichier), "<ROOT><A/></ROOT>");

  // A file that cannot be read (as root, permissions do not stop reading: a
  // folder in its place fails the read the same way).
  fs::remove(fichier);
  fs::create_directory(fichier);
  EXPECT_THROW(p->LireFichier(), EInOutError);
  EXPECT_TRUE(fs::is_directory(fichier));
  // A failed read says nothing about the content, so it must not count as corruption: otherwise a
  // passing disk or rights problem would push good settings aside.
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_TRUE(p->CopiesCorrompues().empty());
  // Root reads a file whatever its permissions, so this part would not throw for it.
  if (::geteuid() != 0) {
    fs::remove(fichier);
    EcrireFichierTexte(fichier, "<ROOT/>");
    fs::permissions(fichier, fs::perms::none);
    EXPECT_THROW(p->LireFichier(), EInOutError);
    EXPECT_TRUE(fs::exists(fichier));
    EXPECT_TRUE(p->CopiesCorrompues().empty());
  }
}

// Called with the step about to run: a non-zero errno makes that step fail, 0 lets it go on. This
// one fails when the new content is flushed to disk.
int InjecterPanneFsync(TypeEtapeFichierAtomique AEtape, const String&) {
  return AEtape == TypeEtapeFichierAtomique::efaFsync ? EIO : 0;
}
// Fails later, when the new file is ready and is about to take the settings' name.
int InjecterPanneRenommage(TypeEtapeFichierAtomique AEtape, const String&) {
  return AEtape == TypeEtapeFichierAtomique::efaRenommage ? ENOSPC : 0;
}

TEST(PersistanceParametresApplicatif, UnePanneDEnregistrementLaisseLAncienFichierEtLeve) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  TPersistance p = Ouvrir(fichier);
  IncrementerCompteur(p.Get());
  ASSERT_TRUE(p->EcrireFichier());
  const std::string avant = LireFichierTexte(fichier);
  // Each round changes the counter first: a save identical to the file would stop before the step
  // where the failure is injected.
  for (TInjectionPanneFichierAtomique panne : {&InjecterPanneFsync, &InjecterPanneRenommage}) {
    IncrementerCompteur(p.Get());
    DefinirInjectionPanneFichierAtomique(panne);
    EXPECT_THROW(p->EcrireFichier(), EFCreateError);
    // The hook is shared by the whole process, so it is removed before anything else is checked or
    // saved.
    DefinirInjectionPanneFichierAtomique(nullptr);
    EXPECT_EQ(LireFichierTexte(fichier), avant);
    // The temporary file of the failed save is gone as well, whichever step failed.
    EXPECT_EQ(ContenuDossier(dossier.Chemin()), (std::vector<fs::path>{"config.xcfg", "config.xcfg.verrou"}));
  }
}

// Keeps one entry for each call, so that a test can check both how often it was told and why:
// false from a check or the watch, true from a save that was refused.
class TTraitementEssai : public TImplemente<TObjetInterfacable, ITraitementModifExternePersistanceApplicatif> {
  QL_CLASSE(TTraitementEssai, TObjetInterfacable)
public:
  void SurModificationExterne(IPersistanceParametresApplicatif*, bool AEcritureEnCours) override {
    Appels.push_back(AEcritureEnCours);
  }
  std::vector<bool> Appels;
};

TEST(PersistanceParametresApplicatif, UnChangementExterieurEstSignaleEtNEstPasEcrase) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  TPersistance p = Ouvrir(fichier);
  ASSERT_TRUE(p->EcrireFichier());
  TRef<TTraitementEssai> traitement(Nouveau<TTraitementEssai>());
  p->SetTraitementModifExterne(traitement.Get());
  // The object's own save must not pass for an outside change.
  p->VerifierModifExterne();
  EXPECT_TRUE(traitement->Appels.empty());

  // Another program saves: the check tells once.
  IncrementerCompteur(Ouvrir(fichier).Get());
  {
    TPersistance autre = Ouvrir(fichier);
    IncrementerCompteur(autre.Get());
    ASSERT_TRUE(autre->EcrireFichier());
  }
  p->VerifierModifExterne();
  p->VerifierModifExterne();
  // Two checks, one entry: the first takes note of the new state of the file, so the second finds
  // nothing new.
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{false}));

  // Another save, then ours: refused, the handler is told, the file keeps
  // the other program's content.
  {
    TPersistance autre = Ouvrir(fichier);
    IncrementerCompteur(autre.Get());
    ASSERT_TRUE(autre->EcrireFichier());
  }
  const std::string ecrit = LireFichierTexte(fichier);
  p->AjouterNoeud(u"Nous", 1, false);
  // False, not an exception: being overtaken is a normal outcome, which the caller settles by
  // reloading and saving again.
  EXPECT_FALSE(p->EcrireFichier());
  // The false is from the earlier check; the true was added by the refused save.
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{false, true}));
  EXPECT_EQ(LireFichierTexte(fichier), ecrit);
  // Once the owner reloaded, its saves go through again.
  p->LireFichier();
  // The two outside saves took the counter from 0 to 1, then to 2, and the reload brings that in.
  // Without the reload, our next save would be refused again.
  EXPECT_EQ(Compteur(p.Get()), 2);
  IncrementerCompteur(p.Get());
  EXPECT_TRUE(p->EcrireFichier());
  p->SetTraitementModifExterne(nullptr);
}

// A save that would write what the file holds leaves the file alone; any
// difference (our document, the file's content, its rights) writes it.
TEST(PersistanceParametresApplicatif, UnEnregistrementIdentiqueLaisseLeFichier) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  {
    TPersistance premier = Ouvrir(fichier);
    IncrementerCompteur(premier.Get());
    ASSERT_TRUE(premier->EcrireFichier());
  }
  TPersistance p = Ouvrir(fichier);
  // A replace gives the name a new inode.
  const auto inode = [&] {
    // Answers 0 when the file is missing, so a lost file cannot pass for an unchanged one.
    struct stat etat {};
    return ::stat(fichier.c_str(), &etat) == 0 ? uint64_t(etat.st_ino) : uint64_t(0);
  };
  const std::string ecrit = LireFichierTexte(fichier);

  // Read, then saved unchanged: the same file, twice; a section recreated
  // with the same content keeps its place, and the file too.
  const uint64_t avant = inode();
  ASSERT_TRUE(p->EcrireFichier());
  ASSERT_TRUE(p->EcrireFichier());
  // Added after Compteur to test its place: if recreating Compteur moved it to the end, Premiere
  // would become the first child.
  p->AjouterNoeud(u"Premiere", 1, false);
  // The count was saved as 1, so the recreated section has the same content as the one in the
  // file.
  p->AjouterNoeud(u"Compteur", 1, true).AffecterAttribut(u"n", u"1");
  EXPECT_EQ(p->GetNodeRoot().PremierFils().Nom(), u"Compteur");
  // The last child is Premiere; removing it makes the document match the file again, and the save
  // can leave it alone.
  p->GetNodeRoot().RetirerFils(p->GetNodeRoot().DernierFils());
  ASSERT_TRUE(p->EcrireFichier());
  EXPECT_EQ(inode(), avant);
  EXPECT_EQ(LireFichierTexte(fichier), ecrit);

  struct TCas {
    const char* Nom;
    std::function<void()> Avant;
  };
  // The cases run in this order on one object and one file, each starting from what the save
  // before it left.
  const TCas cas[] = {
      {"our document changed", [&] { IncrementerCompteur(p.Get()); }},
      {"another content in the file", [&] { EcrireFichierTexte(fichier, "<?xml version=\"1.0\"?><ROOT/>"); }},
      {"the file's rights changed", [&] { fs::permissions(fichier, fs::perms::owner_read | fs::perms::owner_write); }},
      {"the file removed", [&] { fs::remove(fichier); }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Avant();
    // No handler is set on p here, and the save goes over the outside content. With a handler, as
    // in the test on outside changes, it is refused.
    ASSERT_TRUE(p->EcrireFichier());
    const std::string texte = LireFichierTexte(fichier);
    EXPECT_NE(texte.find("<Compteur"), std::string::npos) << texte;
    // Read and write for owner and group. The third case cuts this down to the owner, and the save
    // puts it back.
    EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
    // Saved again unchanged: left as just written.
    const uint64_t ecritIci = inode();
    ASSERT_TRUE(p->EcrireFichier());
    EXPECT_EQ(inode(), ecritIci);
    EXPECT_EQ(LireFichierTexte(fichier), texte);
  }
  // One case increments, from 1 to 2; the others make p write the same document again.
  EXPECT_EQ(Compteur(Ouvrir(fichier).Get()), 2);
}

TEST(PersistanceParametresApplicatif, LaSurveillanceAppelleLeTraitementAuRalenti) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  TPersistance p = Ouvrir(fichier);
  ASSERT_TRUE(p->EcrireFichier());
  TRef<TTraitementEssai> traitement(Nouveau<TTraitementEssai>());
  p->SetTraitementModifExterne(traitement.Get());
  p->SetAvecServiceQuorlinSurveillance(true);
  EXPECT_TRUE(p->GetAvecServiceQuorlinSurveillance());
  // Let the watch start before the change.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    TPersistance autre = Ouvrir(fichier);
    IncrementerCompteur(autre.Get());
    ASSERT_TRUE(autre->EcrireFichier());
  }
  // The watch hands its news over through the idle services, and no application loop runs here, so
  // the test invokes them itself. It gives up after 500 turns of 10 ms, about five seconds.
  for (int i = 0; i < 500 && traitement->Appels.empty(); ++i) {
    TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // False: no save of ours was under way.
  EXPECT_EQ(traitement->Appels, (std::vector<bool>{false}));
  p->SetAvecServiceQuorlinSurveillance(false);
  EXPECT_FALSE(p->GetAvecServiceQuorlinSurveillance());
}

TEST(PersistanceParametresApplicatif, DeuxProcessusQuiIncremententNePerdentRien) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  constexpr int KTours = 200;
  // Runs in each child, after the fork, so that each process opens the lock file for itself. A
  // flock lock goes with the open file, which a fork shares: one opened before would not keep the
  // two apart.
  auto enfant = [&] {
    // Optimistic read-modify-write: a save refused because the other process
    // saved meanwhile is done again on the fresh content.
    TPersistance p = Ouvrir(fichier);
    TRef<TTraitementEssai> traitement(Nouveau<TTraitementEssai>());
    // With a handler set, a save that comes too late answers false instead of replacing the other
    // process's count; the loop below depends on it.
    p->SetTraitementModifExterne(traitement.Get());
    for (int i = 0; i < KTours; ++i) {
      // The reload has to be inside the loop. If both read 7 and the other saves 8, our 8 is
      // refused; reading again gives 8, and we save 9.
      do {
        p->LireFichier();
        IncrementerCompteur(p.Get());
      } while (!p->EcrireFichier());
    }
    p->SetTraitementModifExterne(nullptr);
  };
  pid_t pids[2];
  for (pid_t& pid : pids) {
    pid = ::fork();
    // The child leaves through _exit, so it does not run the rest of the test nor delete the
    // temporary folder that the other processes still use.
    if (pid == 0) {
      int statut = 0;
      try {
        enfant();
      } catch (...) {
        statut = 1;
      }
      ::_exit(statut);
    }
  }
  for (pid_t pid : pids) {
    int statut = -1;
    ::waitpid(pid, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  }
  TPersistance p = Ouvrir(fichier);
  // 2 * 200 = 400: a lost update would leave less, a save counted twice more.
  EXPECT_EQ(Compteur(p.Get()), 2 * KTours);
  EXPECT_FALSE(p->GetCorrompu());
}

TEST(PersistanceParametresApplicatif, UnProcessusTueEnPleinEnregistrementLaisseUnFichierEntier) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "config.xcfg";
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  // The last count found on disk, carried from round to round, as the file is.
  int dernier = 0;
  for (int tour = 0; tour < 200; ++tour) {
    SCOPED_TRACE(tour);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(tube[0]);
      try {
        TPersistance p = Ouvrir(fichier);
        // Saves without end: the kill is the planned way out, and the exit codes show a failure in
        // the child.
        for (;;) {
          // The count also sets the length of the filler: 1 gives 40 characters, 96 gives 3840,
          // and 97 starts again from none.
          IncrementerCompteur(p.Get());
          // A bigger section each time, so that a torn write would show.
          p->AjouterNoeud(u"Remplissage", 1, false)
              .AffecterAttribut(u"texte", String(static_cast<size_t>(Compteur(p.Get()) % 97) * 40, u'x'));
          p->EcrireFichier();
          const int32_t n = Compteur(p.Get());
          // Reported after the save returns, so a number in the pipe is already on disk. So small
          // a write to a pipe goes through whole, and a kill cannot leave half a number.
          if (::write(tube[1], &n, sizeof n) != sizeof n) ::_exit(2);
        }
      } catch (...) {
        ::_exit(1);
      }
    }
    ::close(tube[1]);
    // Wait for the child's first save, then kill it at a random moment.
    int32_t n = 0;
    // The parent has closed its writing end, so a child that dies before its first save ends this
    // read at once instead of blocking it.
    ASSERT_EQ(::read(tube[0], &n, sizeof n), ssize_t(sizeof n));
    // From 0 to 2999 microseconds, so that the kill can fall at different points of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(alea() % 3000));
    ::kill(pid, SIGKILL);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    EXPECT_TRUE(WIFSIGNALED(statut)) << "the child ended before it was killed";
    // Empties the pipe of what was reported before the kill and keeps the last number; the read
    // ends once the dead child's writing end is closed.
    for (int32_t lu; ::read(tube[0], &lu, sizeof lu) == ssize_t(sizeof lu);) n = lu;
    ::close(tube[0]);
    TPersistance p = Ouvrir(fichier);
    ASSERT_FALSE(p->GetCorrompu()) << LireFichierTexte(fichier);
    const int32_t lu = Compteur(p.Get());
    // If 12 was the last number reported, the file holds 12, or 13 when the kill fell between the
    // end of a save and its report.
    EXPECT_TRUE(lu == n || lu == n + 1) << "read " << lu << ", last reported " << n;
    // At least one save finished in this round, so the count must have grown.
    EXPECT_GT(lu, dernier);
    dernier = lu;
  }
  // Nothing set aside, and the temporary files of killed saves went at the
  // next load.
  EXPECT_EQ(ContenuDossier(dossier.Chemin()), (std::vector<fs::path>{"config.xcfg", "config.xcfg.verrou"}));
}

TEST(PersistanceParametresApplicatif, CheminsEtCopieDatee) {
  QuorlinTest::TDossierTemporaire dossier;
  const String d = U(dossier.Chemin().string()) + u"/";
  // A folder takes the executable's name.
  TPersistance p(Nouveau<TPersistanceParametresApplicatif>(d, nullptr, u"1"));
  // The running program's name, without its folder or extension, read from Linux's /proc.
  const String exe = U(fs::read_symlink("/proc/self/exe").stem().string());
  EXPECT_EQ(p->Chemin(), d + exe + u".xcfg");
  EXPECT_EQ(TPersistanceParametresApplicatif::NomFichierCorrompu(u"/a/config.xcfg", u"2026_01_02_03_04_05"),
            u"/a/config.corrompu_2026_01_02_03_04_05.xcfg");

  // A reset keeps the first copy of the minute, never overwritten.
  IncrementerCompteur(p.Get());
  ASSERT_TRUE(p->EcrireFichier());
  const std::string premier = LireFichierTexte(U8(p->Chemin()));
  p->ReInitialiserDocument(true);
  EXPECT_EQ(Compteur(p.Get()), 0);
  IncrementerCompteur(p.Get());
  // Two increments after the reset give 2, where the first copy holds 1: the two documents differ,
  // and an overwritten copy would show.
  IncrementerCompteur(p.Get());
  ASSERT_TRUE(p->EcrireFichier());
  const String copie = p->NomCopieDatee();
  p->ReInitialiserDocument(true);
  // The comparison is made when the dated name is the same before and after the second reset;
  // otherwise the minute has turned and that reset had another name to use.
  if (p->NomCopieDatee() == copie) {
    EXPECT_EQ(LireFichierTexte(U8(copie)), premier);
  }
  // A new object on the same path starts from 0 as well, so the old count is gone from disk and
  // not just from memory.
  EXPECT_EQ(Compteur(Ouvrir(U8(p->Chemin())).Get()), 0);
}

TEST(PersistanceParametresApplicatif, FichiersDUnNiveauEtDeLApplication) {
  QuorlinTest::TDossierTemporaire dossier;
  const String base = U(dossier.Chemin().string());
  TRef<IInformationApplication> info(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{2024, 0, 3, 7}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  TRef<ISurchargeRepertoiresWindows> surcharges(Nouveau<TSurchargeRepertoireWindows>());
  // Sends the common data folder into the temporary one, so that the test writes nothing in the
  // machine's real folders.
  surcharges->AjouterSurcharge(u"CSIDL_COMMON_APPDATA", base);
  TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecial>(info.Get(), nullptr, surcharges.Get()));

  TPersistance niveau(TPersistanceParametresApplicatif::CreateDansDossier(
      info.Get(), dossiers.Get(), TypeNiveauDossierSpecial::NDS_Produit, String(), nullptr));
  EXPECT_EQ(niveau->Chemin(), dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Produit,
                                                      ocdPays, String()) + u"config.xcfg");
  // Checks that the override was used: the line above would also pass if both sides named the real
  // folder.
  EXPECT_EQ(niveau->Chemin().rfind(base, 0), 0u);
  EXPECT_EQ(niveau->GetNiveauDossierSpecial(), TypeNiveauDossierSpecial::NDS_Produit);
  ASSERT_TRUE(niveau->EcrireFichier());
  // No version was passed to CreateDansDossier; it comes from the application's information.
  EXPECT_EQ(niveau->GetVersion(), (TypeVersion{2024, 0, 3, 7}));

  const String exe = U(fs::read_symlink("/proc/self/exe").stem().string());
  struct Cas {
    std::vector<String> parametres;
    String fichier;  // empty: refused
  } cas[] = {
      {{u"programme"}, exe + u".xcfg"},
      {{u"programme", u"-ForcerSuffixeXFCGApp", u"essai"}, exe + u"_essai.xcfg"},
      {{u"programme", u"-ForcerSuffixeXFCGApp", u"../../etc/x"}, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.fichier));
    // The command line is shared by the whole process and read when the object is made, so it is
    // set before each creation.
    TLigneDeCommande::DefinirParametres(c.parametres);
    if (c.fichier.empty()) {
      // The suffix becomes part of a file name, so one that holds path steps is refused before any
      // file is opened.
      EXPECT_THROW(TPersistanceParametresApplicatif::CreatePourApplication(info.Get(), dossiers.Get(), nullptr),
                   EArgumentException);
      continue;
    }
    TPersistance p(TPersistanceParametresApplicatif::CreatePourApplication(info.Get(), dossiers.Get(), nullptr));
    EXPECT_EQ(p->Chemin(), dossiers->GetDossierTravail() + c.fichier);
    EXPECT_EQ(p->Chemin().rfind(base, 0), 0u);
    EXPECT_EQ(p->GetNiveauDossierSpecial(), TypeNiveauDossierSpecial::NDS_Application);
  }
  // Leaves an empty command line for the tests that follow.
  TLigneDeCommande::DefinirParametres({});
}

TEST(RucheParametresFichier, UneRucheMachineEnFichierDeplaceLeDossierDesDonnees) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path ruche = dossier.Chemin() / "etc" / "registre.json";
  fs::create_directories(ruche.parent_path());
  // As an administrator writes it: key and value names in any case.
  EcrireFichierTexte(ruche, "{\"software\\\\quorlin\\\\surchargerepertoireswindows\": "
                            "{\"csidl_common_appdata\": \"" + (dossier.Chemin() / "donnees").string() + "\"}}");
  DefinirRucheParametres(TypeRucheParametres::rpMachine, Nouveau<TRucheParametresFichier>(U(ruche.string()), 0644));
  // Computed while the machine store is in place, then checked after its removal, so that a failed
  // check leaves no store behind for other tests.
  const String interne = DossierApplicationsInterne(u"/opt/q/c");
  DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
  // The folder comes from the store, and the application's own path becomes a single name:
  // "/opt/q/c" loses its first slash and the others turn into "#".
  EXPECT_EQ(interne, U((dossier.Chemin() / "donnees").string()) + u"/Quorlin/_Interne/Applications/opt#q#c/");

  // A value written through the interface reads back as text, numbers too.
  TRef<TRucheParametresFichier> utilisateur(
      Nouveau<TRucheParametresFichier>(U((dossier.Chemin() / "u" / "registre.json").string()), 0600));
  utilisateur->Ruche().Ecrire(u"Software\\Quorlin", u"Nombre", int64_t(12));
  utilisateur->EcrireChaine(u"Software\\Quorlin", u"Texte", u"été");
  String valeur;
  // Key and value names are given in another case than when written, and still match.
  EXPECT_TRUE(utilisateur->LireChaine(u"SOFTWARE\\QUORLIN", u"nombre", valeur));
  EXPECT_EQ(valeur, u"12");
  EXPECT_TRUE(utilisateur->LireChaine(u"software\\quorlin", u"TEXTE", valeur));
  EXPECT_EQ(valeur, u"été");
  EXPECT_FALSE(utilisateur->LireChaine(u"software\\quorlin", u"absent", valeur));
  // The store made this folder itself, and it must be closed to group and others, as its file was
  // asked to be with 0600.
  EXPECT_EQ(fs::status(dossier.Chemin() / "u").permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

} // namespace PersistanceParametresApplicatifTest
