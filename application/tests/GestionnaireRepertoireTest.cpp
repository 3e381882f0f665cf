/*
 * Checks a directory manager that maps short codes to paths, replaces known paths in a text by
 * "|CODE|", and turns codes back into paths. Definitions live in memory and, when a persistence
 * object is given, are written to an XML document that a new manager reads when it is constructed.
 * The tests cover encoding and resolving, then categories and redefinition, and end with a round
 * trip through a persistence object held in memory. Paths are stored without their trailing
 * separator, and several expected results depend on it.
 */
#include "application/GestionnaireRepertoire.h"
#include "tests/support/PersistanceMemoire.h"

#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::TPersistanceMemoire;

namespace GestionnaireRepertoireTest {

namespace {

// Without a persistence object the manager starts empty and keeps its definitions in memory.
TRef<IGestionnaireRepertoire> Gestionnaire(IPersistanceParametresApplicatif* APersistance = nullptr) {
  return TRef<IGestionnaireRepertoire>(Nouveau<TGestionnaireRepertoire>(APersistance));
}

} // namespace

TEST(GestionnaireRepertoire, EncodageRemplaceChaqueCheminConnuParSonCode) {
  auto g = Gestionnaire();
  g->DefinirRepertoire(u"DATA", u"Donnees", u"D:\\Data", true);
  g->DefinirRepertoire(u"BASES", u"Donnees", u"D:\\Data\\Bases\\", true);
  g->DefinirRepertoire(u"JOURNAUX", u"Traces", u"/var/lib/quorlin/Journaux/", true);
  EXPECT_EQ(g->GetChemin(u"BASES"), u"D:\\Data\\Bases");

  // The longest known path wins: "D:\Data\Bases\x" becomes "|BASES|\x" and not "|DATA|\Bases\x".
  // Paths are replaced wherever they stand in the text, and more than once.
  struct { const char16_t* texte; const char16_t* attendu; } cas[] = {
      {u"copie de D:\\Data\\Bases\\a.bin et D:\\Data\\Bases\\b.bin", u"copie de |BASES|\\a.bin et |BASES|\\b.bin"},
      {u"D:\\Data\\Bases\\x", u"|BASES|\\x"},
      {u"D:\\Data\\Autre", u"|DATA|\\Autre"},
      // drive search and path comparison are exact
      {u"d:\\data\\bases\\x", u"d:\\data\\bases\\x"},
      {u"voir /var/lib/quorlin/Journaux/j.log", u"voir |JOURNAUX|/j.log"},
      {u"rien de connu", u"rien de connu"},
  };
  for (const auto& c : cas) EXPECT_EQ(g->EncoderChemin(c.texte, false), c.attendu) << U8(c.texte);
}

TEST(GestionnaireRepertoire, RegleRacinePourDeuxCheminsEgauxSaufLaCasse) {
  auto g = Gestionnaire();
  g->DefinirRepertoire(u"A", u"", u"/srv/Data", true);
  g->DefinirRepertoire(u"B", u"", u"/srv/data", true);
  // "/srv/data" sorts after "/srv/Data" and repeats it ignoring case.
  EXPECT_EQ(g->EncoderChemin(u"/srv/data/x", true), u"|RACINE|/x");
  // With false the special rule is off and the path gets its own code. With true, A is untouched
  // because its path sorts first and repeats nothing.
  EXPECT_EQ(g->EncoderChemin(u"/srv/data/x", false), u"|B|/x");
  EXPECT_EQ(g->EncoderChemin(u"/srv/Data/x", true), u"|A|/x");
}

TEST(GestionnaireRepertoire, ResolutionSansCasseDuPremierCodeSeulement) {
  auto g = Gestionnaire();
  g->DefinirRepertoire(u"BASES", u"", u"D:\\Data\\Bases", true);
  g->DefinirRepertoire(u"TRACES", u"", u"/var/log/q", true);
  EXPECT_EQ(g->ResoudreChemin(u"|bases|\\x.bin"), u"D:\\Data\\Bases\\x.bin");
  // One code is replaced per call, and it is not the first in the text: BASES, which comes before
  // TRACES both by name and by definition, is resolved and "|TRACES|" stays as it was.
  EXPECT_EQ(g->ResoudreChemin(u"|TRACES|/a et |BASES|\\b"), u"|TRACES|/a et D:\\Data\\Bases\\b");
  EXPECT_EQ(g->ResoudreChemin(u"|INCONNU|/a"), u"|INCONNU|/a");
  // Encoding and then resolving gives the original text back when it holds a single known path.
  EXPECT_EQ(g->ResoudreChemin(g->EncoderChemin(u"/var/log/q/j.txt", false)), u"/var/log/q/j.txt");
}

TEST(GestionnaireRepertoire, ExtractionDuCodeEtCategories) {
  auto g = Gestionnaire();
  EXPECT_EQ(g->ExtraireCode(u"|BASES|\\x"), u"BASES");
  EXPECT_EQ(g->ExtraireCode(u"BASES"), u"");
  g->DefinirRepertoire(u"Z", u"Sauvegardes", u"/z", true);
  g->DefinirRepertoire(u"M", u"SAUVEGARDES", u"/m", true);
  // Z was defined first, so M is chosen by the order of the codes. The category is compared
  // ignoring case, and the code comes back between bars, ready to be put in a path.
  EXPECT_EQ(g->GetCodeCategorie(u"sauvegardes"), u"|M|");
  EXPECT_EQ(g->GetCodeCategorie(u"autre"), u"");
  EXPECT_EQ(g->GetValeurNonAffectee(), 0);
  EXPECT_EQ(g->ExporterCategoriesXml({u"Vide"}, 0), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT/>\n");
  // Writing a directory is refused in this class, and a category beyond the
  // last one asked for is not looked at.
  EXPECT_NO_THROW(g->ExporterCategoriesXml({u"Vide", u"Sauvegardes"}, 0));
  try {
    // The number is the index of the last category looked at: 0 stopped at "Vide", which has no
    // directory, while 1 reaches "Sauvegardes" and its directories.
    g->ExporterCategoriesXml({u"Vide", u"Sauvegardes"}, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Opération interdite");
  }
}

TEST(GestionnaireRepertoire, RedefinitionEtCheminsAlternatifs) {
  auto g = Gestionnaire();
  try {
    // A try block rather than EXPECT_THROW, because the message is checked too; FAIL ends the test
    // if nothing is thrown.
    g->DefinirCheminsAlternatifs(u"X", {u"/a"}, true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"GererRepertoiresAlternatif ne fonctionne que sur un code connu");
  }
  g->DefinirRepertoire(u"X", u"", u"/x", true);
  g->DefinirCheminsAlternatifs(u"X", {u"/y", u"/z"}, true);
  EXPECT_EQ(g->GetCheminsAlternatifs(u"X"), (std::vector<String>{u"/y", u"/z"}));
  // Redefining a code replaces its whole entry, so the alternative paths of the old one go with
  // it.
  g->DefinirRepertoire(u"X", u"", u"/x2", true);
  EXPECT_TRUE(g->GetCheminsAlternatifs(u"X").empty());
  // The old path no longer belongs to X, the new one cannot be taken twice.
  EXPECT_EQ(g->EncoderChemin(u"/x/f", false), u"/x/f");
  // Without its trailing slash "/x2/" is X's path. The refusal must leave no trace: Y stays
  // unknown and "/x2" still encodes to X.
  EXPECT_THROW(g->DefinirRepertoire(u"Y", u"", u"/x2/", true), EListError);
  EXPECT_EQ(g->GetChemin(u"Y"), u"");
  EXPECT_EQ(g->EncoderChemin(u"/x2/f", false), u"|X|/f");
}

TEST(GestionnaireRepertoire, ElementRelu) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  {
    auto g = Gestionnaire(p.Get());
    // The last argument set to false saves at once and true leaves the change in memory. Of the
    // three changes here two save, hence the count of 2, and the last save also writes A, which
    // was defined without saving.
    g->DefinirRepertoire(u"B", u"Cat", u"/b/", false);
    g->DefinirRepertoire(u"A", u"", u"/a", true);
    g->DefinirCheminsAlternatifs(u"B", {u"/b1", u"/b2"}, false);
    EXPECT_EQ(p->FSauvegardes, 2);
  }
  // Entries are written in the order of their codes, A before B although B was defined first, and
  // alternative paths keep the order they were given in.
  EXPECT_EQ(p->Texte(),
            u"<ROOT><REPERTOIRES VERSION=\"1\">"
            u"<REPERTOIRE><CODE>A</CODE><CATEGORIE/><CHEMIN>/a</CHEMIN></REPERTOIRE>"
            u"<REPERTOIRE><CODE>B</CODE><CATEGORIE>Cat</CATEGORIE><CHEMIN>/b</CHEMIN>"
            u"<CHEMINALTERNATIF>/b1</CHEMINALTERNATIF><CHEMINALTERNATIF>/b2</CHEMINALTERNATIF></REPERTOIRE>"
            u"</REPERTOIRES></ROOT>");
  auto relu = Gestionnaire(p.Get());
  EXPECT_EQ(relu->GetChemin(u"A"), u"/a");
  EXPECT_EQ(relu->GetCheminsAlternatifs(u"B"), (std::vector<String>{u"/b1", u"/b2"}));
  // A removal saves without being asked, which brings the count to 3; a fresh manager then
  // confirms that the stored document no longer has A.
  relu->SupprimerRepertoire(u"A");
  EXPECT_EQ(p->FSauvegardes, 3);
  EXPECT_EQ(Gestionnaire(p.Get())->GetChemin(u"A"), u"");
}

TEST(GestionnaireRepertoire, RelectureRefuseeOuIgnoree) {
  // Only in the shared document: nothing is read.
  TRef<TPersistanceMemoire> partage(Nouveau<TPersistanceMemoire>(
      u"<ROOT/>", u"<ROOT><REPERTOIRES><REPERTOIRE><CODE>A</CODE><CHEMIN>/a</CHEMIN></REPERTOIRE></REPERTOIRES></ROOT>"));
  EXPECT_EQ(Gestionnaire(partage.Get())->GetChemin(u"A"), u"");

  // The first document has a directory without code. In the second, "/a/" loses its slash on
  // reading and collides with the "/a" already taken by A.
  struct { const char16_t* document; const char16_t* message; } cas[] = {
      {u"<ROOT><REPERTOIRES><REPERTOIRE><CHEMIN>/a</CHEMIN></REPERTOIRE></REPERTOIRES></ROOT>",
       u"GererRepertoiresAlternatif ne fonctionne que sur un code connu"},
      {u"<ROOT><REPERTOIRES><REPERTOIRE><CODE>A</CODE><CHEMIN>/a</CHEMIN></REPERTOIRE>"
       u"<REPERTOIRE><CODE>B</CODE><CHEMIN>/a/</CHEMIN></REPERTOIRE></REPERTOIRES></ROOT>",
       u"Doublons non autorisés"},
  };
  for (const auto& c : cas) {
    TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(c.document));
    try {
      // The document is read during construction, so a bad one prevents the manager from being
      // created at all.
      Gestionnaire(p.Get());
      // Does not end the test, unlike FAIL, so the second document is still tried.
      ADD_FAILURE() << U8(c.document);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace GestionnaireRepertoireTest
