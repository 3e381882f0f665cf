#include "application/OptionsDynamiques.h"
#include "console/foundation/OptionsCommunProduits.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace OptionsDynamiquesTest {
namespace {

namespace fs = std::filesystem;

class TQuiEssai : public TQui {
  QL_CLASSE(TQuiEssai, TQui)
public:
  explicit TQuiEssai(bool ASuper) : FSuper(ASuper) {}
  uint32_t GetIdent() override { return 1; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 0; }
  String GetNom(uint8_t) override { return u"essai"; }
  bool EstSuperAdministrateur() override { return FSuper; }

private:
  bool FSuper;
};

class TSessionEssai : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
  QL_CLASSE(TSessionEssai, TObjetInterfacable)
public:
  TSessionEssai(TypeGenreSession AGenre, bool ASuper, bool AValide = true)
      : FGenre(AGenre), FQui(Nouveau<TQuiEssai>(ASuper)), FValide(AValide) {}
  ~TSessionEssai() override { delete FQui; }
  void ViderCaches() override {}
  void Invalider() override { FValide = false; }
  TypeGenreSession GetGenreSession() override { return FGenre; }
  TGUID GetIdSession() override { return TGUID::Vide(); }
  TGUID GetIdInterlocuteur() override { return TGUID::Vide(); }
  bool EstValide() override { return FValide; }
  TQui* GetQui() override { return FQui; }
  void AjouterExtension(const TGUID&, IInterface*) override {}
  void AjouterExtensionTemporaire(const TGUID&, IInterface*) override {}
  void RetirerExtensionTemporaire(const TGUID&) override {}
  TDictionnaireExtensions* Extensions() override { return nullptr; }
  TypeInfosQuiSession GetInfosQui() override { return {}; }
  bool ConnaitExtension(const TGUID&) override { return false; }
  bool TryGetExtension(const TGUID&, TRef<IInterface>&) override { return false; }
  void Revalider(const TGUID&, const TGUID&, const TypeInfosQuiSession&) override {}
  void ContinuerRemplissage() override {}
  void SetIdInterlocuteur(const TGUID&) override {}
  double GetDateDerniereActivite() override { return 0; }
  bool EstInvalideDepuisAvant(int64_t) override { return false; }
  uint32_t GetDonneeCreation() override { return 0; }
  void MarquerFermeture() override {}
  TDictionnaireExtensions* ExtensionsTemporaires() override { return nullptr; }
  void ViderExtensionsTemporaires() override {}
  bool GetInformationsSession(TGUID&, TRef<IInterface>&) override { return false; }
  std::vector<TRef<IInterface>> GetExtensionsCreation() override { return {}; }
  TGUID GetJetonReconnexion() override { return TGUID::Vide(); }
  TRef<ISessionUtilisateur> DepilerSessionImpersonnalisee() override { return nullptr; }
  void EmpilerSessionImpersonnalisee(ISessionUtilisateur*) override {}
  int32_t NiveauImpersonnalisation() override { return 0; }
  void MarquerActivite() override {}

private:
  TypeGenreSession FGenre;
  TQui* FQui;
  bool FValide;
};

TRef<ISessionUtilisateur> Session(TypeGenreSession AGenre, bool ASuper, bool AValide = true) {
  return TRef<ISessionUtilisateur>(Nouveau<TSessionEssai>(AGenre, ASuper, AValide));
}

class OptionsDynamiques : public ::testing::Test {
protected:
  void SetUp() override {
    FSauve = OptionsCommunProduits;
    TOptionsWrapper::DefinirDossierOptions(U(FDossier.Chemin().string()) + u"/");
  }
  void TearDown() override {
    OptionsCommunProduits = FSauve;
    TOptionsWrapper::DefinirDossierOptions(String());
  }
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
  EXPECT_EQ(noms, (std::vector<String>{u"Options CommunProduits", u"Options CommunProduits Fichiers Internet",
                                       u"Options Librairies"}));
}

// The option whose "nom" is given, at any depth.
TNoeudXml ChercherElement(const TNoeudXml& ANoeud, const String& ANom) {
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
  groupe.AffecterAttribut(u"nom", ANom);
  TNoeudXml feuille = ChercherElement(groupe, u"ActiverTraceBlacklistage");
  EXPECT_TRUE(feuille) << U8(document.EnTexte()).substr(0, 2000);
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
  EXPECT_FALSE(OptionsCommunProduits.ActiverTraceBlacklistage);
  EXPECT_FALSE(fs::exists(Fichier("Options CommunProduits")));

  // Saved and reset at once: saved.
  s->SetOptionsDynamiques(DocumentAvecTraceBlacklistage(s.Get(), true, groupe), {groupe}, {groupe});
  EXPECT_TRUE(OptionsCommunProduits.ActiverTraceBlacklistage);
  EXPECT_TRUE(fs::exists(Fichier("Options CommunProduits")));

  // Reset only: the file goes, the live value follows the document.
  s->SetOptionsDynamiques(DocumentAvecTraceBlacklistage(s.Get(), false, groupe), {}, {groupe});
  EXPECT_FALSE(OptionsCommunProduits.ActiverTraceBlacklistage);
  EXPECT_FALSE(fs::exists(Fichier("Options CommunProduits")));
}

TEST_F(OptionsDynamiques, DroitsEtDocumentsRefuses) {
  struct Cas {
    const char* Nom;
    TRef<ISessionUtilisateur> Session;
  };
  const Cas refuses[] = {
      {"sans session", TRef<ISessionUtilisateur>()},
      {"client ordinaire", Session(TypeGenreSession::gsClientExecutable, false)},
      {"super-administrateur invalidé", Session(TypeGenreSession::gsClientHttp, true, false)},
  };
  for (const Cas& c : refuses) {
    SCOPED_TRACE(c.Nom);
    TRef<IServiceASOptionsDynamiquesServeur> s(Nouveau<TServiceASOptionsDynamiquesServeur>(c.Session.Get()));
    EXPECT_THROW(s->GetOptionsDynamiques(), EExceptionDroitsInsuffisants);
    EXPECT_THROW(s->SetOptionsDynamiques(u"<root/>", {}, {}), EExceptionDroitsInsuffisants);
  }

  TRef<IServiceASOptionsDynamiquesServeur> s(
      Nouveau<TServiceASOptionsDynamiquesServeur>(Session(TypeGenreSession::gsApplicative, false).Get()));
  EXPECT_THROW(s->SetOptionsDynamiques(u"<root><optionsdyn", {}, {}), Exception);
  String enorme = u"<root>" + String(KTailleMaxDocumentOptionsDynamiques, u' ') + u"</root>";
  EXPECT_THROW(s->SetOptionsDynamiques(enorme, {}, {}), Exception);
  // An entity declaration is never expanded.
  const String dtd = u"<!DOCTYPE root [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><root>&e;</root>";
  EXPECT_THROW(s->SetOptionsDynamiques(dtd, {}, {}), Exception);
}

} // namespace
} // namespace OptionsDynamiquesTest
