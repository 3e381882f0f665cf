// The assistance panel: the last five questions at most, seven answers a
// row for exactly seven and six otherwise, invisible actions leaving no
// gap, the remote-server list's page with the knowledge base alone, the
// actions' visibility, the header's picture and close button, the footer's
// logo and the panel's picture.
#include "common/foundation/OptionsCommunProduits.h"
#include "console/support/FicheAProposDe.h"
#include "console/support/FicheAssistance.h"
#include "console/support/InfosQuorlin.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLSkinPanel.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/tests/PoliceIconesEssai.h"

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
  String GetNomImageEntete() override { return NomImage; }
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
  String NomImage;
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
  // The close button's cross is the icon font's, as the console draws it.
  TPoliceIconesEssai FPolice;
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
  // Without the site, its tile greyed, and why in its hint; the forum's
  // alike without its sign-in.
  TypeDonneesActionAssistanceAdminServeur serveur;
  serveur.EstConnecte = [] { return true; };
  TRef<IFournisseurActionsAssistance> controleur(Nouveau<TFournisseurActionsAssistanceAdminServeurVN>(donnees, serveur));
  Ouvrir(controleur.Get());
  ASSERT_EQ(Captions(FFiche->BoutonsReponses), (std::vector<String>{u"Base de connaissances", u"Forum de discussion"}));
  EXPECT_FALSE(FFiche->BoutonsReponses[0]->Enabled());
  EXPECT_EQ(FFiche->BoutonsReponses[0]->Hint(), u"Le site de l'éditeur n'est pas configuré.");
  EXPECT_FALSE(FFiche->BoutonsReponses[1]->Enabled());
  EXPECT_EQ(FFiche->BoutonsReponses[1]->Hint(), u"Le forum de discussion n'est pas configuré.");
  TypeParametresServicesAssistance p;
  p.UrlSiteEditeur = u"https://site.exemple.fr/";
  p.UrlForumItalie = u"https://forum.exemple.it/acces";
  p.SecretForum = u"A1B2";
  DefinirParametresServicesAssistance(p);
  EXPECT_EQ(action.GetUrl(), u"https://site.exemple.fr/redirect.php?produit=VARNELLE&page=AssistanceAideEnLigne&"
                             u"version=5.1.2.3&distrib=IT&lg=fr&flag=ServiceAssistance");
  Ouvrir(controleur.Get());
  ASSERT_EQ(FFiche->BoutonsReponses.size(), 2u);
  EXPECT_TRUE(FFiche->BoutonsReponses[0]->Enabled());
  EXPECT_TRUE(FFiche->BoutonsReponses[1]->Enabled());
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
namespace FicheAssistanceTest {

namespace {

// Whether some pixel of AImage in the columns [AGauche, ADroite) differs
// from AFond.
bool EncreEntre(const TBitmap& AImage, int32_t AGauche, int32_t ADroite, TColor AFond) {
  for (int32_t x = std::max(0, AGauche); x < std::min(AImage.Width(), ADroite); ++x)
    for (int32_t y = 0; y < AImage.Height(); ++y)
      if (AImage.Pixel(x, y) != AFond) return true;
  return false;
}

} // namespace

// The header: the provider's picture a "0" right of the centred title's
// text, clear of it and of the close button, centred in height; the close
// button twice its width from the right edge, its height from the top,
// drawn, closing the window.  The footer shows the logo, its height the
// logo's and the padding.  At 96 and at 144 dpi.
TEST_F(FicheAssistance, EnteteEtPiedDessines) {
  const TColor fond = TColor(0x4B4B4B);
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
    f->NomImage = u"AssistanceLogoVN";
    Ouvrir(f.Get());
    FFiche->Show();
    FFiche->Repaint();

    TImageFiche* image = FFiche->ImgEntete;
    ASSERT_TRUE(image->Visible());
    EXPECT_EQ(image->Width(), TFicheAProposDe::AuDPI(36));
    TCanvas mesure;
    mesure.SetFont(*FFiche->LblTitre->Font());
    const int32_t texte = mesure.TextWidth(FFiche->LblTitre->Caption()), zero = mesure.TextWidth(u"0");
    const int32_t finTitre = FFiche->LblTitre->Left() + (FFiche->LblTitre->Width() + texte) / 2;
    EXPECT_NEAR(image->Left(), finTitre + zero, 1);
    EXPECT_LE(FFiche->LblTitre->Left() + FFiche->LblTitre->Width(), image->Left());
    EXPECT_GE(FFiche->LblTitre->Width(), texte);
    EXPECT_LE(image->Left() + image->Width(), FFiche->BtnClose->Left());
    EXPECT_NEAR(image->Top() + image->Height() / 2, FFiche->DZHeader->Height() / 2, 1);
    const auto entete = Capturer(FFiche->DZHeader);
    // Ink where the picture stands, none between the title and it.
    EXPECT_TRUE(EncreEntre(*entete, image->Left(), image->Left() + image->Width(), fond));
    EXPECT_FALSE(EncreEntre(*entete, finTitre + 2, image->Left(), fond));

    TQLFlatBoutonImage* fermer = FFiche->BtnClose;
    EXPECT_TRUE(fermer->Visible());
    EXPECT_EQ(fermer->Parent(), FFiche->DZHeader);
    EXPECT_EQ(fermer->Left(), FFiche->DZHeader->ClientWidth() - 2 * fermer->Width());
    EXPECT_EQ(fermer->Top(), fermer->Height());
    EXPECT_TRUE(EncreEntre(*entete, fermer->Left(), fermer->Left() + fermer->Width(), fond));

    TImageFiche* logo = FFiche->ImgFooter;
    ASSERT_TRUE(logo->Visible());
    EXPECT_EQ(logo->Height(), TFicheAProposDe::AuDPI(28));
    EXPECT_EQ(FFiche->PanelFooter->Height(), logo->Height() + 2 * (logo->Top()));
    const auto pied = Capturer(FFiche->PanelFooter);
    EXPECT_TRUE(EncreEntre(*pied, logo->Left(), logo->Left() + logo->Width(), fond));

    fermer->Click();
    EXPECT_FALSE(FFiche->Visible());
  }
}

// A provider naming no picture, or one the program lacks: no picture, the
// title centred in the whole header.
TEST_F(FicheAssistance, EnteteSansImage) {
  for (const char16_t* nom : {u"", u"ImageInconnue"}) {
    TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
    f->NomImage = nom;
    Ouvrir(f.Get());
    EXPECT_FALSE(FFiche->ImgEntete->Visible());
    EXPECT_EQ(FFiche->LblTitre->Width(), FFiche->DZHeader->ClientWidth());
  }
}

} // namespace FicheAssistanceTest
namespace FicheAssistanceTest {

// The header is the window's title bar: no frame from the system, a press
// of the left button on the header, its title or its picture moves the
// window as the message boxes' header does; a one-pixel frame in the
// border colour round the client area, the sections inside it; Escape
// closes the window as its cross does.  At 96 and at 144 dpi.
TEST_F(FicheAssistance, FenetreSansCadreSysteme) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TRef<TFournisseurEssai> f(Nouveau<TFournisseurEssai>());
    f->NomImage = u"AssistanceLogoVN";
    f->Reponses = {true, true};
    Ouvrir(f.Get());
    EXPECT_TRUE(FFiche->SansBordure());
    EXPECT_EQ(FFiche->BorderStyle(), bsNone);
    for (TControl* c : std::initializer_list<TControl*>{FFiche->DZHeader, FFiche->LblTitre, FFiche->ImgEntete})
      EXPECT_TRUE(bool(c->OnMouseDown)) << ChaineVersUtf8(c->Name());
    FFiche->Show();
    FFiche->Repaint();

    const auto image = Capturer(FFiche);
    const int32_t l = image->Width(), h = image->Height();
    ASSERT_EQ(l, FFiche->ClientWidth());
    for (auto [x, y] : {std::pair{0, h / 2}, std::pair{l - 1, h / 2}, std::pair{l / 2, 0}, std::pair{l / 2, h - 1},
                        std::pair{0, 0}, std::pair{l - 1, h - 1}})
      EXPECT_EQ(image->Pixel(x, y), GetCouleurBordure()) << x << "," << y;
    // Inside the frame, the header's and the footer's dark grey, the white
    // of the answers.
    EXPECT_EQ(image->Pixel(1, 1), TColor(0x4B4B4B));
    EXPECT_EQ(image->Pixel(l - 2, h - 2), TColor(0x4B4B4B));
    EXPECT_EQ(image->Pixel(1, FFiche->FlowReponses->Top() + FFiche->FlowReponses->Height() - 2), clWhite);
    for (TControl* c : std::initializer_list<TControl*>{FFiche->DZHeader, FFiche->FlowReponses, FFiche->PanelFooter}) {
      EXPECT_EQ(c->Left(), 1) << ChaineVersUtf8(c->Name());
      EXPECT_EQ(c->Width(), l - 2) << ChaineVersUtf8(c->Name());
    }
    EXPECT_EQ(FFiche->DZHeader->Top(), 1);
    EXPECT_EQ(FFiche->PanelFooter->Top() + FFiche->PanelFooter->Height(), h - 1);

    TaperTouche(FFiche, VK_ESCAPE, {}, u"\x1b");
    EXPECT_FALSE(FFiche->Visible());
  }
}

} // namespace FicheAssistanceTest
