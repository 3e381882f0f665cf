/*
 * Checks the service that lets an administration console read and change the live options as an
 * XML document. The tests read the document, alter one value in it and send it back with two lists
 * of groups, the first to save to file and the second to reset. They then look at the live record
 * and at the file of the group. Both are process-wide settings, so the fixture redirects the
 * folder and restores the record around each test.
 */
#include "application/OptionsDynamiques.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "tests/support/Support.h"
#include "SessionEssai.h"

using namespace Quorlin;

namespace OptionsDynamiquesTest {
namespace {

namespace fs = std::filesystem;
using SessionEssai::Session;

class OptionsDynamiques : public ::testing::Test {
protected:
  void SetUp() override {
    // The service writes into this global record, so a copy is kept and put back in TearDown.
    // Otherwise a changed option would leak into later tests.
    FSauve = OptionsCommunProduits;
    TOptionsWrapper::DefinirDossierOptions(U(FDossier.Chemin().string()) + u"/");
  }
  void TearDown() override {
    OptionsCommunProduits = FSauve;
    TOptionsWrapper::DefinirDossierOptions(String());
  }
  // A group is saved under its own name, so "Options CommunProduits" becomes "Options
  // CommunProduits.xml" in the temporary folder.
  fs::path Fichier(const char* AGroupe) const { return FDossier.Chemin() / (std::string(AGroupe) + ".xml"); }

  QuorlinTest::TDossierTemporaire FDossier;
  TypeOptionsCommunProduits FSauve;
};

TEST_F(OptionsDynamiques, LesTroisGroupesDansLOrdre) {
  TRef<IServiceASOptionsDynamiquesServeur> s(
      Nouveau<TServiceASOptionsDynamiquesServeur>(Session(TypeGenreSession::gsApplicative, false).Get()));
  const TDocumentXml document = TDocumentXml::DepuisTexte(s->GetOptionsDynamiques());
  std::vector<String> noms;
  for (TNoeudXml n = document.Racine().PremierFils(); n; n = n.Suivant()) {
    EXPECT_EQ(n.Nom(), u"optionsdyn");
    EXPECT_TRUE(n.AFils());
    noms.push_back(n.Attribut(u"nom"));
  }
  EXPECT_EQ(document.Racine().Nom(), u"root");
  // The order counts as much as the names: the helper below takes the first child of the root as
  // the CommunProduits group.
  EXPECT_EQ(noms, (std::vector<String>{u"Options CommunProduits", u"Options CommunProduits Fichiers Internet",
                                       u"Options Librairies"}));
}

// The option whose "nom" is given, at any depth.
TNoeudXml ChercherElement(const TNoeudXml& ANoeud, const String& ANom) {
  // Goes depth first and tests an element before its descendants, so the first match in document
  // order wins. When nothing matches, the empty node returned tests as false.
  for (TNoeudXml n = ANoeud.PremierFils(); n; n = n.Suivant()) {
    if (n.Genre() != TypeNoeudXml::nxElement) continue;
    if (n.Attribut(u"nom") == ANom) return n;
    if (TNoeudXml t = ChercherElement(n, ANom)) return t;
  }
  return TNoeudXml();
}

// The console sends back what it read, with one value changed.
String DocumentAvecTraceBlacklistage(IServiceASOptionsDynamiquesServeur* AService, bool AValeur, const String& ANom) {
  TDocumentXml document = TDocumentXml::DepuisTexte(AService->GetOptionsDynamiques());
  TNoeudXml groupe = document.Racine().PremierFils();
  // Rewriting the name lets a test send a group that the service does not recognise; passing the
  // real name leaves the document as it was.
  groupe.AffecterAttribut(u"nom", ANom);
  TNoeudXml feuille = ChercherElement(groupe, u"ActiverTraceBlacklistage");
  // A fatal assertion cannot be used in a function that returns a value, hence this check followed
  // by the guard below.
  EXPECT_TRUE(feuille) << U8(document.EnTexte()).substr(0, 2000);
  // Booleans are written in the document as -1 for true and 0 for false.
  if (feuille) feuille.AffecterAttribut(u"val", AValeur ? u"-1" : u"0");
  return document.EnTexte();
}

TEST_F(OptionsDynamiques, UnChangementPrendEffetEtLeFichierSuitLesListes) {
  TRef<IServiceASOptionsDynamiquesServeur> s(
      Nouveau<TServiceASOptionsDynamiquesServeur>(Session(TypeGenreSession::gsClientExecutable, true).Get()));
  const String groupe = u"Options CommunProduits";
  OptionsCommunProduits.ActiverTraceBlacklistage = false;

  // Another case in the name: ignored.
  s->SetOptionsDynamiques(DocumentAvecTraceBlacklistage(s.Get(), true, u"options communproduits"), {groupe}, {});
  // Group names are compared with their case. Although the real name is in the list to save, the
  // unrecognised element changes no value and creates no file.
  EXPECT_FALSE(OptionsCommunProduits.ActiverTraceBlacklistage);
  EXPECT_FALSE(fs::exists(Fichier("Options CommunProduits")));

  // Saved and reset at once: saved.
  s->SetOptionsDynamiques(DocumentAvecTraceBlacklistage(s.Get(), true, groupe), {groupe}, {groupe});
  EXPECT_TRUE(OptionsCommunProduits.ActiverTraceBlacklistage);
  // The group is in both lists here, and saving wins: the file exists afterwards.
  EXPECT_TRUE(fs::exists(Fichier("Options CommunProduits")));

  // Reset only: the file goes, the live value follows the document.
  s->SetOptionsDynamiques(DocumentAvecTraceBlacklistage(s.Get(), false, groupe), {}, {groupe});
  EXPECT_FALSE(OptionsCommunProduits.ActiverTraceBlacklistage);
  // The file written by the previous call must be gone. The live value is false because the
  // document says so, not because the file was removed.
  EXPECT_FALSE(fs::exists(Fichier("Options CommunProduits")));
}

TEST_F(OptionsDynamiques, DroitsEtDocumentsRefuses) {
  struct Cas {
    const char* Nom;
    TRef<ISessionUtilisateur> Session;
  };
  // Three sessions that must be turned away: none at all, a client without administrator rights,
  // and an administrator whose session is no longer valid.
  const Cas refuses[] = {
      {"sans session", TRef<ISessionUtilisateur>()},
      {"client ordinaire", Session(TypeGenreSession::gsClientExecutable, false)},
      {"super-administrateur invalidé", Session(TypeGenreSession::gsClientHttp, true, false)},
  };
  for (const Cas& c : refuses) {
    SCOPED_TRACE(c.Nom);
    TRef<IServiceASOptionsDynamiquesServeur> s(Nouveau<TServiceASOptionsDynamiquesServeur>(c.Session.Get()));
    EXPECT_THROW(s->GetOptionsDynamiques(), EExceptionDroitsInsuffisants);
    // The document is well formed and the lists are empty, so the refusal can come only from the
    // rights.
    EXPECT_THROW(s->SetOptionsDynamiques(u"<root/>", {}, {}), EExceptionDroitsInsuffisants);
  }

  // This session has the rights, so the exceptions that follow are due to the documents
  // themselves.
  TRef<IServiceASOptionsDynamiquesServeur> s(
      Nouveau<TServiceASOptionsDynamiquesServeur>(Session(TypeGenreSession::gsApplicative, false).Get()));
  EXPECT_THROW(s->SetOptionsDynamiques(u"<root><optionsdyn", {}, {}), Exception);
  // The blanks alone reach the limit and the tags add 13 characters. The document is otherwise
  // well formed, so its length is the reason for the refusal.
  String enorme = u"<root>" + String(KTailleMaxDocumentOptionsDynamiques, u' ') + u"</root>";
  EXPECT_THROW(s->SetOptionsDynamiques(enorme, {}, {}), Exception);
  // An entity declaration is never expanded.
  const String dtd = u"<!DOCTYPE root [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><root>&e;</root>";
  EXPECT_THROW(s->SetOptionsDynamiques(dtd, {}, {}), Exception);
}

} // namespace
} // namespace OptionsDynamiquesTest
