/*
 * Checks path building, file queries and folder operations against the real file system. Most file
 * tests work inside their own temporary folder, fill it with a small helper, call the static
 * methods and then look at the disk again. Several cases depend on Unix behaviour: symbolic links,
 * case-sensitive names and permission bits, which do not restrain root. The last test checks the
 * exact bytes a string list writes to disk.
 */
#include "foundation/Path.h"

#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace Quorlin;

namespace PathTest {

namespace {

// The stream closes on return, so the content is flushed before a test asks for the size or
// compares files.
void Ecrire(const std::filesystem::path& AChemin, const std::string& AContenu) {
  std::ofstream f(AChemin, std::ios::binary | std::ios::trunc);
  f << AContenu;
}

// The file system gives no guaranteed listing order, so results are sorted before they are
// compared.
std::vector<String> Tries(const TQLStringList& AListe) {
  std::vector<String> v = AListe.Chaines();
  std::sort(v.begin(), v.end());
  return v;
}

String Courant() { return U(std::filesystem::current_path().native()); }

} // namespace

TEST(Path, Make) {
  struct Cas { const char16_t* dossier; const char16_t* nom; const char16_t* attendu; };
  // A single separator is put between folder and name, and an absolute name makes the folder
  // irrelevant.
  const Cas cas[] = {
      {u"", u"e.txt", u"e.txt"},  // not expanded unless asked
      {u"/d", u"e.txt", u"/d/e.txt"},
      {u"/d/", u"e.txt", u"/d/e.txt"},
      {u"/d", u"/srv/s/e.txt", u"/srv/s/e.txt"},
  };
  for (const auto& c : cas) EXPECT_EQ(TPath::Make(c.dossier, c.nom), c.attendu) << U8(c.nom);
  EXPECT_EQ(TPath::Make(u"", u"e.txt", true), Courant() + u"/e.txt");
  // Expansion also resolves "..": /d/x/../e.txt becomes /d/e.txt.
  EXPECT_EQ(TPath::Make(u"/d/x", u"../e.txt", true), u"/d/e.txt");
}

TEST(Path, Combine) {
  EXPECT_EQ(TPath::Combine({u"/a", u"b", u"c.txt"}), u"/a/b/c.txt");
  EXPECT_EQ(TPath::Combine({u"a/", u"b"}), u"a/b");
  // An absolute element discards everything before it, so x is lost.
  EXPECT_EQ(TPath::Combine({u"x", u"/y", u"z"}), u"/y/z");
  // Empty elements are skipped and add no separator; in particular, a leading one does not make
  // the result absolute.
  EXPECT_EQ(TPath::Combine({u"", u"a", u"", u"b"}), u"a/b");
  EXPECT_EQ(TPath::Combine({u"", u""}), u"");
  EXPECT_EQ(TPath::Combine(std::vector<String>{u"a", u"b"}), u"a/b");
  // A forbidden character raises even when a later element starts over.
  try {
    TPath::Combine({u"a|b", u"/c"});
    FAIL();
  } catch (const EArgumentException& e) {
    EXPECT_EQ(e.Message(), u"a|b contient des caractères interdits.");
  }
}

TEST(Path, VariablesDEnvironnement) {
  ::setenv("QL_ESSAI_CHEMIN", "/srv/données", 1);
  ::unsetenv("QL_ESSAI_ABSENTE");
  struct Cas { const char16_t* entree; const char16_t* attendu; };
  // An unknown name stays as written, and its closing % can still open the next name. In the third
  // row QL_ESSAI_ABSENTE is unknown, so its second % starts %QL_ESSAI_CHEMIN%, which is replaced.
  // The row with a%%b% relies on no variable named b being set.
  const Cas cas[] = {
      {u"%QL_ESSAI_CHEMIN%/x", u"/srv/données/x"},
      {u"%QL_ESSAI_ABSENTE%/x", u"%QL_ESSAI_ABSENTE%/x"},
      {u"100%QL_ESSAI_ABSENTE%QL_ESSAI_CHEMIN%", u"100%QL_ESSAI_ABSENTE/srv/données"},
      {u"a%%b%", u"a%%b%"},
      {u"sans", u"sans"},
  };
  for (const auto& c : cas) EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(c.entree), c.attendu) << U8(c.entree);
}

TEST(Path, DossierApplication) {
  struct Cas { const char16_t* fichier; const char16_t* nom; const char16_t* config; const char16_t* plateforme; };
  // Configuration and platform are recognised only below a bin folder, whatever its case, and the
  // application folder then ends at bin. The platform comes back in lower case while the folder
  // keeps its spelling. In /P/win64/prog there is no bin level, so win64 is an ordinary folder.
  const Cas cas[] = {
      {u"/P/bin/Release/win64/prog", u"/P/bin/", u"Release", u"win64"},
      {u"/P/BIN/Debug/Win64/prog", u"/P/BIN/", u"Debug", u"win64"},
      {u"/P/win64/prog", u"/P/win64/", u"", u""},
      {u"/opt/Appli/prog", u"/opt/Appli/", u"", u""},
  };
  for (const auto& c : cas) {
    auto info = TPath::AnalyserDossierApplication(c.fichier);
    EXPECT_EQ(info.Nom, c.nom) << U8(c.fichier);
    EXPECT_EQ(info.Configuration, c.config) << U8(c.fichier);
    EXPECT_EQ(info.Plateforme, c.plateforme) << U8(c.fichier);
  }
  // The running program's own folder.
  String dossier = TPath::RepertoireApplication();
  // Calling back() on an empty string is undefined, so the test must stop here if the folder is
  // empty.
  ASSERT_FALSE(dossier.empty());
  EXPECT_EQ(dossier.back(), u'/');
  EXPECT_TRUE(TDirectory::Exists(dossier));
  EXPECT_EQ(TPath::RepertoireApplicationSousDossier(u"S"), dossier + u"S/");
  EXPECT_EQ(TPath::RepertoireApplication(true), dossier);
}

TEST(Path, Existence) {
  QuorlinTest::TDossierTemporaire d;
  Ecrire(d.Chemin() / "f", "x");
  std::filesystem::create_symlink(d.Chemin() / "f", d.Chemin() / "lien");
  std::filesystem::create_symlink(d.Chemin() / "absent", d.Chemin() / "casse");
  const String base = d.CheminChaine() + u"/";
  EXPECT_TRUE(TPath::Exists(base + u"f"));
  EXPECT_TRUE(TPath::Exists(base + u"lien"));
  EXPECT_FALSE(TPath::Exists(base + u"casse"));  // links are followed
  EXPECT_TRUE(TPath::Exists(d.CheminChaine()));
  EXPECT_FALSE(TPath::Exists(u""));
  EXPECT_TRUE(TDirectory::Exists(d.CheminChaine()));
  EXPECT_FALSE(TDirectory::Exists(base + u"f"));
  String tmp = TPath::DossierTemporaire();
  EXPECT_EQ(tmp.back(), u'/');
}

TEST(File, TailleDateEtNom) {
  QuorlinTest::TDossierTemporaire d;
  Ecrire(d.Chemin() / "f", "12345");
  const String f = d.CheminChaine() + u"/f";
  EXPECT_EQ(TFile::GetSize(f), 5);
  // A missing file gives 0 and no exception, so a caller cannot tell it from an empty file by size
  // alone.
  EXPECT_EQ(TFile::GetSize(f + u"x"), 0);
  EXPECT_EQ(TFile::LastWriteTime(f + u"x"), 0.0);
  // Local time, within a minute of now.
  time_t maintenant = ::time(nullptr);
  struct tm local;
  ::localtime_r(&maintenant, &local);
  // The date is a count of days: the local offset is added to the Unix seconds, 86400 seconds make
  // one day, and Unix time zero falls on day 25569.
  double attendu = double(maintenant + local.tm_gmtoff) / 86400.0 + 25569.0;
  EXPECT_NEAR(TFile::LastWriteTime(f), attendu, 60.0 / 86400.0);

  EXPECT_EQ(TFile::ExpandName(u"/x/y"), u"/x/y");
  // Only a bare name gets the current folder; a relative path that already has a folder part is
  // returned unchanged.
  EXPECT_EQ(TFile::ExpandName(u"a/y"), u"a/y");
  EXPECT_EQ(TFile::ExpandName(u"y"), Courant() + u"/y");
}

TEST(File, SameFile) {
  QuorlinTest::TDossierTemporaire d;
  Ecrire(d.Chemin() / "a", std::string(100000, 'x'));
  Ecrire(d.Chemin() / "b", std::string(100000, 'x'));
  std::string c(100000, 'x');
  // The sizes are equal and only the last byte differs, so a comparison that checked sizes or just
  // the first block would wrongly report a match.
  c[99999] = 'y';
  Ecrire(d.Chemin() / "c", c);
  const String base = d.CheminChaine() + u"/";
  EXPECT_TRUE(TFile::SameFile(base + u"a", base + u"a"));
  EXPECT_TRUE(TFile::SameFile(base + u"a", base + u"b"));
  EXPECT_FALSE(TFile::SameFile(base + u"a", base + u"c"));
  // A file that cannot be opened raises instead of counting as different.
  EXPECT_THROW(TFile::SameFile(base + u"a", base + u"absent"), EFOpenError);
}

TEST(File, DroitsDEcrireReels) {
  QuorlinTest::TDossierTemporaire d;
  const String base = d.CheminChaine();
  EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(base));
  EXPECT_TRUE(std::filesystem::is_empty(d.Chemin()));  // the trial file is gone
  EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(base + u"/absent"));

  Ecrire(d.Chemin() / "f", "x");
  String erreur;
  EXPECT_TRUE(TFile::PossibiliteReelleDEcrireLeFichier(base + u"/f", erreur));
  EXPECT_FALSE(TFile::PossibiliteReelleDEcrireLeFichier(base + u"/absent", erreur));
  // The error text has to name the path that could not be written.
  EXPECT_NE(erreur.find(u"absent"), String::npos);

  // Mode 0500 forbids creating files in the folder and 0400 forbids writing to the file. The
  // folder gets 0700 back at the end, because an ordinary user cannot delete entries from a folder
  // without write permission.
  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(d.Chemin().c_str(), 0500);
    EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(base));
    ::chmod((d.Chemin() / "f").c_str(), 0400);
    EXPECT_FALSE(TFile::PossibiliteReelleDEcrireLeFichier(base + u"/f", erreur));
    ::chmod(d.Chemin().c_str(), 0700);
  }
}

TEST(File, FichiersTemporaires) {
  QuorlinTest::TDossierTemporaire d;
  String nom = TFile::GetNomFichierTemporaire(d.CheminChaine(), u"pre", u".tmp");
  String attendu = d.CheminChaine() + u"/pre_{";
  EXPECT_EQ(nom.substr(0, attendu.size()), attendu);
  EXPECT_TRUE(EndsStr(u"}.tmp", nom));
  // After the opening brace come 36 characters and the closing brace, 37 in all, then 4 for
  // ".tmp".
  EXPECT_EQ(nom.size(), attendu.size() + 37 + 4);
  // This method only proposes a name; CreerFichierTemporaire below also creates the empty file.
  EXPECT_FALSE(TPath::Exists(nom));

  String cree = TFile::CreerFichierTemporaire(d.CheminChaine(), u"pre", u"");
  EXPECT_TRUE(TPath::Exists(cree));
  EXPECT_EQ(TFile::GetSize(cree), 0);
  // The same arguments must give a new name on each call, even though the first file still exists.
  EXPECT_NE(cree, TFile::CreerFichierTemporaire(d.CheminChaine(), u"pre", u""));

  // With no folder given, the name is placed in the system's temporary folder.
  String ailleurs = TFile::GetNomFichierTemporaire(u"", u"p", u"");
  EXPECT_EQ(ailleurs.substr(0, TPath::DossierTemporaire().size()), TPath::DossierTemporaire());
}

TEST(Directory, CreationEtListes) {
  QuorlinTest::TDossierTemporaire d;
  const String base = d.CheminChaine();
  EXPECT_FALSE(TDirectory::CreateDirectory(u""));
  EXPECT_TRUE(TDirectory::CreateDirectory(base + u"/a/b/c"));
  EXPECT_TRUE(TDirectory::CreateDirectory(base + u"/a/b/c"));  // already there
  Ecrire(d.Chemin() / "f", "x");
  // f is a regular file, so no folder can be created below it; the failure is a false result, not
  // an exception.
  EXPECT_FALSE(TDirectory::CreateDirectory(base + u"/f/g"));
  TDirectory::CreateDirectory(base + u"/.git");
  Ecrire(d.Chemin() / "x.txt", "");
  Ecrire(d.Chemin() / "y.TXT", "");
  Ecrire(d.Chemin() / "z.txt.bak", "");
  std::filesystem::create_directory_symlink(d.Chemin() / "a", d.Chemin() / "lienA");

  // The .git folder is left out here, while a link to a folder is listed like a folder.
  EXPECT_EQ(Tries(*TDirectory::GetDirectories(base)), (std::vector<String>{u"a", u"lienA"}));
  // Matching respects case and covers the whole name, so y.TXT and z.txt.bak are both left out.
  EXPECT_EQ(Tries(*TDirectory::GetFiles(base, u"*.txt", true)), (std::vector<String>{u"x.txt"}));
  EXPECT_EQ(Tries(*TDirectory::GetFiles(base, u"?.*", true)),
            (std::vector<String>{u"x.txt", u"y.TXT", u"z.txt.bak"}));
  // The pattern *.* also accepts names without a dot, such as a and f. With false as the last
  // argument, folders and links are listed too, including .git.
  EXPECT_EQ(Tries(*TDirectory::GetFiles(base, u"*.*", false)),
            (std::vector<String>{u".git", u"a", u"f", u"lienA", u"x.txt", u"y.TXT", u"z.txt.bak"}));
  // A missing folder gives an empty list, not a null result or an exception.
  EXPECT_EQ(TDirectory::GetFiles(base + u"/absent", u"*", false)->Count(), 0);
}

TEST(Directory, Suppressions) {
  QuorlinTest::TDossierTemporaire d;
  QuorlinTest::TDossierTemporaire dehors;  // what a link points to must survive
  Ecrire(dehors.Chemin() / "garde", "x");
  const String base = d.CheminChaine() + u"/arbre";
  TDirectory::CreateDirectory(base + u"/sous/profond");
  // Made read-only just below, this file must not stop the recursive deletion at the end.
  Ecrire(d.Chemin() / "arbre" / "lecture-seule", "x");
  ::chmod((d.Chemin() / "arbre" / "lecture-seule").c_str(), 0400);
  Ecrire(d.Chemin() / "arbre" / "sous" / "profond" / "f.log", "x");
  Ecrire(d.Chemin() / "arbre" / "garder.txt", "x");
  std::filesystem::create_directory_symlink(dehors.Chemin(), d.Chemin() / "arbre" / "lien.log");

  // Not recursive on a folder with content: nothing deleted.
  EXPECT_FALSE(TDirectory::Delete(base, false));
  EXPECT_TRUE(TPath::Exists(base + u"/garder.txt"));

  // A filter acts on the first level only.
  EXPECT_TRUE(TDirectory::DeleteContent(base, u"*.log"));
  EXPECT_FALSE(TPath::Exists(base + u"/lien.log"));
  EXPECT_TRUE(TPath::Exists(dehors.CheminChaine() + u"/garde"));
  EXPECT_TRUE(TPath::Exists(base + u"/sous/profond/f.log"));

  EXPECT_TRUE(TDirectory::Delete(base, true));
  EXPECT_FALSE(TPath::Exists(base));
  // Nothing is left to delete, which is reported as false.
  EXPECT_FALSE(TDirectory::Delete(base, true));
}

TEST(Directory, SuppressionDunSousDossierProtege) {
  // Root could delete the content whatever the folder's mode, so the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  QuorlinTest::TDossierTemporaire d;
  const String base = d.CheminChaine() + u"/arbre";
  TDirectory::CreateDirectory(base + u"/protege");
  Ecrire(d.Chemin() / "arbre" / "protege" / "f", "x");
  ::chmod((d.Chemin() / "arbre" / "protege").c_str(), 0500);
  // Removing f needs write permission on its parent, which has mode 0500, so the deletion has to
  // restore that right before it empties the folder.
  EXPECT_TRUE(TDirectory::Delete(base, true));
  EXPECT_FALSE(TPath::Exists(base));
}

TEST(QLStringList, EnregistreEnUtf8AvecMarque) {
  QuorlinTest::TDossierTemporaire d;
  TQLStringList l;
  l.Add(u"été");
  l.Add(u"b");
  EXPECT_EQ(l.IndexOf(u"b"), 1);
  EXPECT_EQ(l.IndexOf(u"c"), -1);
  l.SaveToFile(d.CheminChaine() + u"/l.txt");
  std::ifstream f(d.Chemin() / "l.txt", std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(f)), {});
  // The file starts with the three-byte UTF-8 mark, each é takes two bytes, and every line,
  // including the last, ends with a carriage return and a line feed.
  EXPECT_EQ(contenu, "\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\r\nb\r\n");
}

}  // namespace PathTest
