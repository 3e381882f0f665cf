/*
 * Checks a provider of temporary files that works in one folder per process, named after the
 * process identifier, under Temp_Travail. Creating the provider removes the folders of ended
 * processes, and destroying it removes its own. A cache ties identifiers to files with an optional
 * lifetime; an expired file goes at its next lookup or when the cleaning service runs after its
 * period. The clock is the variable GTick, which the tests move by hand instead of waiting.
 */
#include "application/FournisseurFichierTemporaireApplicatif.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace FournisseurFichierTemporaireApplicatifTest {

// Every special folder is a sub-folder of the test's folder.
class TDossierSpecialEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossierSpecialEssai, TObjetInterfacable)
public:
  explicit TDossierSpecialEssai(const String& ARacine) : FRacine(ARacine) {}
  String CheminDossier(uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier AOptions,
                       const String& ASousDossier) override {
    // The kind and level of folder are ignored: only the sub-folder name shapes the path, which
    // ends with a slash. The folder is made on disk only when the options ask for it.
    const String chemin = FRacine + u"/" + ASousDossier + u"/";
    if (AOptions & ocdCreer) fs::create_directories(U8(chemin));
    return chemin;
  }
  String CheminDossierApplication(const String&, uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier,
                                  const String&) override {
    return String();
  }
  String CheminDossierContexte(IContexteExecution*) override { return String(); }
  String GetDossierTravail() override { return FRacine + u"/"; }
  bool SetDossierTravail(const String&) override { return false; }

private:
  String FRacine;
};

// Counted in milliseconds. It is never reset, so it keeps its value from one test to the next and
// the tests only move it forward.
int64_t GTick = 1000000;
int64_t HorlogeEssai() { return GTick; }

// The identifier of a process that has just ended.
pid_t PidTermine() {
  // The child must be reaped before its identifier is used: until then it is a zombie, and the
  // system still lists it as a process.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class FournisseurFichierTemporaire : public ::testing::Test {
protected:
  void TearDown() override { TServicesApplication::Finaliser(); }
  TRef<TFournisseurFichierTemporaireApplicatif> Creer() {
    TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecialEssai>(Dossier.CheminChaine()));
    // 60 is the cleaning period in seconds, and the last argument puts the test's clock in place
    // of the real one.
    return TRef<TFournisseurFichierTemporaireApplicatif>(Nouveau<TFournisseurFichierTemporaireApplicatif>(
        dossiers.Get(), 60, true, String(), &HorlogeEssai));
  }
  fs::path Travail() const { return Dossier.Chemin() / "Temp_Travail"; }
  static void Ecrire(const String& AFichier) { std::ofstream(U8(AFichier)) << "x"; }

  QuorlinTest::TDossierTemporaire Dossier;
};

TEST_F(FournisseurFichierTemporaire, AuDemarrageLesDossiersDesProcessusTerminesDisparaissent) {
  const std::string mort = std::to_string(PidTermine());
  // The parent is another process sure to be running. The test's own identifier would not do,
  // since the provider creates and removes that folder itself.
  const std::string vivant = std::to_string(getppid());
  // abc and 1234x are not whole numbers, so they name no process and go like the folder of the
  // dead one. The inner folder makes each of them non-empty, so removal has to be recursive.
  for (const std::string& nom : {mort, std::string("abc"), vivant, std::string("1234x")})
    fs::create_directories(Travail() / nom / "dedans");
  std::ofstream(Travail() / "fichier") << "x";

  {
    auto f = Creer();
    EXPECT_FALSE(fs::exists(Travail() / mort));
    EXPECT_FALSE(fs::exists(Travail() / "abc"));
    EXPECT_FALSE(fs::exists(Travail() / "1234x"));
    EXPECT_TRUE(fs::exists(Travail() / vivant / "dedans")) << "a running process keeps its folder";
    EXPECT_TRUE(fs::exists(Travail() / "fichier")) << "only folders are cleaned";
    const fs::path propre = Travail() / std::to_string(getpid());
    EXPECT_EQ(fs::path(U8(f->DossierProcessus())), propre);
    struct stat s {};
    ASSERT_EQ(stat(propre.c_str(), &s), 0);
    // The mask leaves out the file type bits; what remains gives access to the owner alone.
    EXPECT_EQ(s.st_mode & 0777, 0700u);
  }
  EXPECT_FALSE(fs::exists(Travail() / std::to_string(getpid()))) << "removed with the provider";
  EXPECT_TRUE(fs::exists(Travail() / vivant));
}

TEST_F(FournisseurFichierTemporaire, ProcessusEnCours) {
  EXPECT_TRUE(TFournisseurFichierTemporaireApplicatif::ProcessusEnCours(static_cast<uint32_t>(getpid())));
  EXPECT_TRUE(TFournisseurFichierTemporaireApplicatif::ProcessusEnCours(1)) << "running, even when not ours";
  EXPECT_FALSE(TFournisseurFichierTemporaireApplicatif::ProcessusEnCours(static_cast<uint32_t>(PidTermine())));
  // This value does not fit a signed 32-bit pid_t: converted, it would be -294967296, and system
  // calls such as kill read negative numbers as process groups.
  EXPECT_FALSE(TFournisseurFichierTemporaireApplicatif::ProcessusEnCours(4000000000u));
}

TEST_F(FournisseurFichierTemporaire, NomsUniquesPrisDansLeDossierDuProcessus) {
  auto f = Creer();
  // Files and folders share one set, so a folder may not repeat the name of a file either.
  std::set<String> noms;
  for (int i = 0; i < 20; ++i) {
    const String fichier = f->NomFichierTemporaire(u".tmp");
    const String dossier = f->NouveauDossierTemporaire();
    EXPECT_TRUE(noms.insert(fichier).second);
    EXPECT_TRUE(noms.insert(dossier).second);
    EXPECT_EQ(fs::path(U8(fichier)).parent_path(), fs::path(U8(f->DossierProcessus())));
    EXPECT_EQ(fs::path(U8(fichier)).extension(), ".tmp");
    struct stat s {};
    ASSERT_EQ(stat(U8(fichier).c_str(), &s), 0) << "the name is taken at once";
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(U8(dossier).c_str(), &s), 0);
    EXPECT_TRUE(S_ISDIR(s.st_mode));
    EXPECT_EQ(s.st_mode & 0777, 0700u);
  }
}

TEST_F(FournisseurFichierTemporaire, CacheDeFichiers) {
  auto f = Creer();
  IServiceQuorlin* service = f->ServiceNettoyage();
  // Each name is already an empty file on disk, so it can be cached without being written first.
  const String a = f->NomFichierTemporaire(u".a");
  const String b = f->NomFichierTemporaire(u".b");
  const String c = f->NomFichierTemporaire(u".c");

  // Without a limit the cleaning stays asleep.
  f->AjouterFichierEnCache(u"permanent", a, 0);
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(f->FichierEnCache(u"permanent"), a);

  // Replacing an identifier's file deletes the former one.
  f->AjouterFichierEnCache(u"permanent", b, 0);
  EXPECT_FALSE(fs::exists(U8(a)));
  EXPECT_EQ(f->FichierEnCache(u"permanent"), b);

  // Expired: gone at the lookup, before any cleaning.
  f->AjouterFichierEnCache(u"bref", c, 10);
  EXPECT_TRUE(service->GetActif());
  // The limit of 10 seconds is 10000 ticks and is inclusive: at exactly that age the file is still
  // given, and one tick later it has expired.
  GTick += 10000;
  EXPECT_EQ(f->FichierEnCache(u"bref"), c);
  GTick += 1;
  EXPECT_EQ(f->FichierEnCache(u"bref"), u"");
  EXPECT_FALSE(fs::exists(U8(c)));
  // The entry went with its file, so the identifier now answers like one that was never cached.
  EXPECT_EQ(f->FichierEnCache(u"bref"), u"");

  // A file that vanished is forgotten.
  fs::remove(U8(b));
  EXPECT_EQ(f->FichierEnCache(u"permanent"), u"");
  EXPECT_EQ(f->FichierEnCache(u"inconnu"), u"");
}

TEST_F(FournisseurFichierTemporaire, LeServiceSupprimeLesFichiersExpiresAChaquePeriode) {
  auto f = Creer();
  IServiceQuorlin* service = f->ServiceNettoyage();
  const String bref = f->NomFichierTemporaire(u".x");
  const String long_ = f->NomFichierTemporaire(u".y");
  f->AjouterFichierEnCache(u"bref", bref, 10);
  f->AjouterFichierEnCache(u"long", long_, 3600);

  // After 11 s the first file has passed its 10 s limit, but the service waits for its period. At
  // 11 + 50 = 61 s it acts, and removes only that file because the other has 3600 s.
  GTick += 11000;
  service->Executer();
  EXPECT_TRUE(fs::exists(U8(bref))) << "the period (60 s) has not elapsed";
  GTick += 50000;
  service->Executer();
  EXPECT_FALSE(fs::exists(U8(bref)));
  EXPECT_TRUE(fs::exists(U8(long_)));
  EXPECT_TRUE(service->GetActif());

  // A file that cannot be deleted stays listed and is tried again.
  fs::remove(U8(long_));
  // A non-empty folder under the file's name makes the deletion fail while the path still exists,
  // so the entry cannot be taken for a vanished file.
  fs::create_directories(U8(long_) + "/occupe");
  // One more hour takes the second file past its limit and the service past its period, so the
  // deletion is really tried.
  GTick += 3600000;
  service->Executer();
  EXPECT_TRUE(service->GetActif());
  fs::remove_all(U8(long_));
  // Exactly one period after the failed attempt the service acts again. With the path now gone,
  // the entry is dropped and the cache is empty.
  GTick += 60000;
  service->Executer();
  EXPECT_FALSE(service->GetActif()) << "asleep once the cache is empty";
}

} // namespace FournisseurFichierTemporaireApplicatifTest
