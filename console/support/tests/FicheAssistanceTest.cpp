// The assistance panel: the last five questions at most, seven answers a
// row for exactly seven and six otherwise, invisible actions leaving no
// gap, the remote-server list's page with the knowledge base alone, the
// actions' visibility and the panel's picture.
#include "common/foundation/OptionsCommunProduits.h"
#include "console/support/FicheAssistance.h"
#include "console/support/InfosQuorlin.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLSkinPanel.h"
#include "platform/ihm/Canvas.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheAssistanceTest {

namespace {

class TReponseEssai : public TActionReponse {
public:
  TReponseEssai(const String& ACaption, bool AVisible)
      : TActionReponse(ACaption, u'\xF128', TypeLookBouton::lbStdRoundRect), FVisible(AVisible) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override {
    return FVisible ? TypeGenreVisibiliteActionAssistance::GVAA_Visible
                    : TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
  }
  void Execute() override {}
  bool FVisible;
};

class TFournisseurEssai : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
  QL_CLASSE(TFournisseurEssai, TObjetInterfacable)
public:
  String GetNomImageEntete() override { return u""; }
  TypeActions<TActionQuestion> GetQuestions() override {
    TypeActions<TActionQuestion> r;
    for (int32_t i = 0; i < NbQuestions; ++i)
      r.push_back(std::make_unique<TActionQuestion>(u"Q" + IntToStr(i), u'\xF06A', u"https://exemple.fr/"));
    return r;
  }
  TypeActions<TActionReponse> GetReponses() override {
    TypeActions<TActionReponse> r;
    for (size_t i = 0; i < Reponses.size(); ++i)
      r.push_back(std::make_unique<TReponseEssai>(u"R" + IntToStr(int64_t(i)), Reponses[i]));
    return r;
  }
  TypeActions<TActionService> GetServices() override { return {}; }
  TypeActions<TActionFooter> GetFooter() override { return {}; }
  int32_t NbQuestions = 0;
  std::vector<bool> Reponses;
};

class FicheAssistance : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
  }
  void TearDown() override {
    if (FFiche) FFiche->Free();
    OptionsCommunProduits.DemandeAccesForum.actif = true;
    TEssaiIhm::TearDown();
  }
  TFicheAssistance* Ouvrir(IFournisseurActionsAssistance* AFournisseur) {
    if (FFiche) FFiche->Free();
    FFiche = Nouveau<TFicheAssistance>(nullptr, AFournisseur);
    return FFiche;
  }
  static std::vector<String> Captions(const std::vector<TFlatBoutonAssistance*>& ABoutons) {
    std::vector<String> r;
    for (auto* b : ABoutons) r.push_back(b->Caption());
    return r;
  }
  TFicheAssistance* FFiche = nullptr;
};

} // namespace

TEST_F(FicheAssistance, CinqDernieresQuestionsAuPlus) {
  TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
  Ouvrir(f.Get());
  EXPECT_FALSE(FFiche->FlowQuestions->Visible());
  f->NbQuestions = 6;
  Ouvrir(f.Get());
  EXPECT_TRUE(FFiche->FlowQuestions->Visible());
  EXPECT_EQ(Captions(FFiche->BoutonsQuestions), (std::vector<String>{u"Q1", u"Q2", u"Q3", u"Q4", u"Q5"}));
  f->NbQuestions = 5;
  Ouvrir(f.Get());
  EXPECT_EQ(FFiche->BoutonsQuestions.size(), 5u);
  // Five a row: all on one.
  for (auto* b : FFiche->BoutonsQuestions) EXPECT_EQ(b->Top(), FFiche->BoutonsQuestions[0]->Top());
}

TEST_F(FicheAssistance, ReponsesParLigneSansTrou) {
  TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
  for (const auto& [nombre, parLigne] : std::vector<std::pair<size_t, int32_t>>{{6, 6}, {7, 7}, {8, 6}}) {
    SCOPED_TRACE(nombre);
    f->Reponses.assign(nombre, true);
    Ouvrir(f.Get());
    EXPECT_EQ(FFiche->NbReponsesParLigne, parLigne);
    ASSERT_EQ(FFiche->BoutonsReponses.size(), nombre);
    const int32_t largeur = (FFiche->FlowReponses->ClientWidth() - parLigne * 16 - 1) / parLigne;
    EXPECT_EQ(FFiche->BoutonsReponses[0]->Width(), largeur);
    // The row's last button and the next row's first.
    EXPECT_EQ(FFiche->BoutonsReponses[size_t(parLigne) - 1]->Top(), FFiche->BoutonsReponses[0]->Top());
    if (nombre > size_t(parLigne))
      EXPECT_GT(FFiche->BoutonsReponses[size_t(parLigne)]->Top(), FFiche->BoutonsReponses[0]->Top());
  }
  // An invisible answer leaves no gap.
  f->Reponses = {true, false, true};
  Ouvrir(f.Get());
  ASSERT_EQ(Captions(FFiche->BoutonsReponses), (std::vector<String>{u"R0", u"R2"}));
  EXPECT_EQ(FFiche->BoutonsReponses[1]->Left(), FFiche->BoutonsReponses[0]->Left() + FFiche->BoutonsReponses[0]->Width() + 16);
}

TEST_F(FicheAssistance, FournisseursDeLaConsole) {
  TypeDonneesActionAssistanceCP donnees;
  TRef<IFournisseurActionsAssistance> liste(Nouveau<TFournisseurActionsAssistanceListeServeursADistance>(donnees, u""));
  Ouvrir(liste.Get());
  EXPECT_EQ(Captions(FFiche->BoutonsReponses), std::vector<String>{u"Base de connaissances"});
  EXPECT_TRUE(FFiche->BoutonsServices.empty());

  bool connecte = false;
  TypeDonneesActionAssistanceAdminServeur serveur;
  serveur.EstConnecte = [&] { return connecte; };
  serveur.OuvrirSessionAdministration = [] { return false; };
  TRef<IFournisseurActionsAssistance> controleur(Nouveau<TFournisseurActionsAssistanceAdminServeurVN>(donnees, serveur));
  Ouvrir(controleur.Get());
  EXPECT_EQ(Captions(FFiche->BoutonsReponses), std::vector<String>{u"Base de connaissances"});
  EXPECT_TRUE(FFiche->BoutonsServices.empty());
  connecte = true;
  Ouvrir(controleur.Get());
  EXPECT_EQ(Captions(FFiche->BoutonsReponses), (std::vector<String>{u"Base de connaissances", u"Forum de discussion"}));
  EXPECT_EQ(Captions(FFiche->BoutonsServices), std::vector<String>{u"Contacter le service d'assistance"});
  OptionsCommunProduits.DemandeAccesForum.actif = false;
  Ouvrir(controleur.Get());
  EXPECT_EQ(Captions(FFiche->BoutonsReponses), std::vector<String>{u"Base de connaissances"});
}

TEST_F(FicheAssistance, AideEnLigneParLeSiteDeLEditeur) {
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{5, 1, 2, 3}, TypePlateforme::win64, TypePaysDistribution::ITALIE, 2));
  TAAS_AccederAideEnLigne action(donnees);
  EXPECT_EQ(action.GetUrl(), u"");
  TypeParametresServicesAssistance p;
  p.UrlSiteEditeur = u"https://site.exemple.fr/";
  DefinirParametresServicesAssistance(p);
  EXPECT_EQ(action.GetUrl(), u"https://site.exemple.fr/redirect.php?produit=VARNELLE&page=AssistanceAideEnLigne&"
                             u"version=5.1.2.3&distrib=IT&lg=fr&flag=ServiceAssistance");
  DefinirParametresServicesAssistance({});
}

TEST_F(FicheAssistance, EcranPanneauAssistance) {
  TypeDonneesActionAssistanceCP donnees;
  TypeDonneesActionAssistanceAdminServeur serveur;
  serveur.EstConnecte = [] { return true; };
  TRef<IFournisseurActionsAssistance> controleur(Nouveau<TFournisseurActionsAssistanceAdminServeurVN>(donnees, serveur));
  Ouvrir(controleur.Get());
  FFiche->Show();
  FFiche->Repaint();
  EXPECT_TRUE(ConformeAReference(*Capturer(FFiche), DossierReferences() / "FicheAssistance.png"));
}

} // namespace FicheAssistanceTest
namespace FicheAssistanceTest {

// The heading "BIENVENUE DANS LE SERVICE D'ASSISTANCE" centred in the
// window at 96 and at 144 dpi, whole.
TEST_F(FicheAssistance, TitreCentreAToutDpi) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
    Ouvrir(f.Get());
    auto* titre = dynamic_cast<TQLLabel*>(FFiche->FindComponent(u"LblTitre"));
    ASSERT_NE(titre, nullptr);
    TCanvas mesure;
    mesure.SetFont(*titre->Font());
    const int32_t texte = mesure.TextWidth(titre->Caption());
    EXPECT_LE(texte, titre->Width());
    EXPECT_EQ(titre->Alignment(), taCenter);
    EXPECT_NEAR(titre->Left() + titre->Width() / 2, FFiche->ClientWidth() / 2, 1);
  }
}

} // namespace FicheAssistanceTest
