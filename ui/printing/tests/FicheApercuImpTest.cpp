// The preview: the zoom steps and the fitted zoom within 20..240, the
// captions after the target, no report refused, the page range of the page
// selection dialog that only shrinks; and its window over a report of a few
// pages: the toolbar's buttons and their limits, the wheel with Ctrl and over
// the thumbnails, the zoom and placement kept per orientation, the output.
#include "platform/ihm/Application.h"
#include "platform/ihm/BoiteDefilement.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImage.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"
#include "ui/printing/RenduImage.h"
#include "ui/printing/tests/ImprimablePagesEssai.h"
#include "ui/base/QLStdCtrls.h"


#include <gtest/gtest.h>

#include <optional>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheApercuImpTest {

TEST(ZoomApercu, LesPasRestentDansLesBornes) {
  const std::tuple<int, int, int> cas[] = {// zoom, minus, plus
                                           {30, 20, 50}, {39, 20, 59}, {40, 20, 60}, {100, 80, 120},
                                           {220, 200, 240}, {221, 201, 240}, {230, 210, 240}, {240, 220, 240}};
  for (const auto& [z, moins, plus] : cas) {
    EXPECT_EQ(moins, TFicheApercuImp::ZoomMoins(TypeZoom(z))) << z;
    EXPECT_EQ(plus, TFicheApercuImp::ZoomPlus(TypeZoom(z))) << z;
  }
}

TEST(ZoomApercu, LeZoomAjusteEstBorne) {
  const TSize a4{21000, 29700};
  // A window of a few pixels: never below 20.
  EXPECT_EQ(20, TFicheApercuImp::ZoomPourZone({30, 20}, {}, a4, true));
  // A huge one: never above 240.
  EXPECT_EQ(240, TFicheApercuImp::ZoomPourZone({20000, 20000}, {}, a4, true));
  // 96 pixels per inch: 794 + 1 pixels hold 210 mm, less one percent.
  const TypeZoom largeur = TFicheApercuImp::ZoomPourZone({795, 400}, {}, a4, false);
  EXPECT_GE(largeur, 98);
  EXPECT_LE(largeur, 99);
  EXPECT_LT(TFicheApercuImp::ZoomPourZone({795, 400}, {}, a4, true), largeur);
}

class FicheApercu : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Installes.emplace();
    Messages = Installes->Messages;
  }
  void TearDown() override {
    Installes.reset();
    TEssaiIhm::TearDown();
  }
  std::optional<TMessagesInstalles> Installes;
  TRef<TMessagesVus> Messages;
};

TEST_F(FicheApercu, SansRapportLAperculEstRefuse) {
  TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
  f->SetRapport(nullptr);
  EXPECT_FALSE(f->Afficher());
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_EQ(u"Impossible d'afficher l'aperçu, une erreur s'est produite.", Messages->Vus[0].Texte);
  EXPECT_EQ(u"Aperçu impossible", Messages->Vus[0].Titre);
  f->Free();
}

TEST_F(FicheApercu, LesLibellesSuiventLaCible) {
  using T = TypeCibleRapport;
  const std::tuple<T, const char16_t*, const char16_t*> cas[] = {
      {T::impCibleImprimante, u"Aperçu avant impression", u"Imprimer"},
      {T::impCibleMail, u"Aperçu avant impression", u"Imprimer/Mailer"},
      {T::impCiblePDF, u"Aperçu avant génération", u"Générer"},
      {T::impCiblePublication, u"Aperçu avant génération", u"Générer"},
      {T::impCibleMaileva, u"Aperçu avant génération", u"Envoyer"},
  };
  for (const auto& [type, titre, bouton] : cas) {
    TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
    f->SetTypeCible(type);
    EXPECT_EQ(titre, f->Caption());
    EXPECT_EQ(bouton, f->LibelleImprimer());
    f->Free();
  }
}

TEST_F(FicheApercu, LaPlageDuDialogueNeSAgranditQueParToutes) {
  TFicheApercuImpConfiguration* f = Nouveau<TFicheApercuImpConfiguration>(nullptr);
  EXPECT_EQ(u"Pages à imprimer", f->Caption());
  TDocumentImprime& d = f->Document;
  d.FNombrePage = 10;
  d.FPageCourante = 4;
  f->ChoisirToutes();
  EXPECT_EQ(1, d.FPremierePage);
  EXPECT_EQ(10, d.FDernierePage);
  f->SortieDernierePage(u"12");
  EXPECT_EQ(10, d.FDernierePage);
  f->SortieDernierePage(u"7");
  f->SortiePremierePage(u"8");
  EXPECT_EQ(1, d.FPremierePage);
  f->SortiePremierePage(u"3");
  EXPECT_EQ(3, d.FPremierePage);
  f->SortieDernierePage(u"9");
  EXPECT_EQ(7, d.FDernierePage);
  EXPECT_THROW(f->SortieDernierePage(u"x"), EConvertError);
  EXPECT_EQ(7, d.FDernierePage);
  f->ChoisirToutes();
  EXPECT_EQ(10, d.FDernierePage);
  f->ChoisirPageEnCours();
  EXPECT_EQ(4, d.FPremierePage);
  EXPECT_EQ(4, d.FDernierePage);
  f->SortieNombreCopies(u"0");
  EXPECT_EQ(1, d.FNombreCopie);
  f->SortieNombreCopies(u"3");
  EXPECT_EQ(3, d.FNombreCopie);
  f->Free();
}

// The dialog on screen: with one page only "Toutes" can be chosen; a last
// page past the range shows the range's end again; Fermer answers without
// printing, Imprimer asks for the print.
TEST_F(FicheApercu, LeDialogueDesPagesAffiche) {
  struct TCas {
    int32_t Pages;
    bool PlusieursPages;
  };
  for (const TCas c : {TCas{1, false}, TCas{10, true}}) {
    TFicheApercuImpConfiguration* f = Nouveau<TFicheApercuImpConfiguration>(nullptr);
    f->Document.FNombrePage = c.Pages;
    f->Document.FPageCourante = 1;
    f->Document.FNombreCopie = 2;
    RepondreFiche<TFicheApercuImpConfiguration>(
        [&](TFicheApercuImpConfiguration* F) {
          EXPECT_TRUE(F->RadioBoutonToutesLesPages->Checked());
          EXPECT_TRUE(F->RadioBoutonToutesLesPages->Enabled());
          for (TControl* r : std::initializer_list<TControl*>{F->RadioBoutonPageEnCours, F->RadioBoutonPagesChoisies,
                                                               F->EditPremierePageImp, F->EditDernierePageImp})
            EXPECT_EQ(c.PlusieursPages, r->Enabled()) << c.Pages;
          EXPECT_EQ(u"Page courante (n°1)", F->RadioBoutonPageEnCours->Caption());
          EXPECT_EQ(IntToStr(int64_t(c.Pages)), F->EditDernierePageImp->Text());
          EXPECT_EQ(u"2", F->EditNombreCopies->Text());
          F->EditDernierePageImp->SetText(u"12");
          F->EditDernierePageImp->OnExit(F->EditDernierePageImp);
          EXPECT_EQ(IntToStr(int64_t(c.Pages)), F->EditDernierePageImp->Text());
          F->EditNombreCopies->SetText(u"0");
          F->EditNombreCopies->OnExit(F->EditNombreCopies);
          EXPECT_EQ(u"1", F->EditNombreCopies->Text());
          F->BoutonFermer->Click();
        },
        mrCancel);
    f->ShowModal();
    EXPECT_FALSE(f->Document.FImprimerDepuisConfig);
    EXPECT_EQ(1, f->Document.FPremierePage);
    EXPECT_EQ(c.Pages, f->Document.FDernierePage);
    EXPECT_EQ(1, f->Document.FNombreCopie);
    RepondreFiche<TFicheApercuImpConfiguration>([](TFicheApercuImpConfiguration* F) { F->BoutonImprimer->Click(); },
                                                mrOk);
    f->ShowModal();
    EXPECT_TRUE(f->Document.FImprimerDepuisConfig);
    f->Free();
  }
}


// A PDF target whose output notes the page range it was given.
class TCibleNotee : public TCibleRapportGenerationPDF {
  QL_CLASSE(TCibleNotee, TCibleRapportGenerationPDF)
public:
  using TCibleRapportGenerationPDF::TCibleRapportGenerationPDF;
  std::vector<std::pair<int32_t, int32_t>> Lancements;
  bool Echec = false;
  bool Lancer() override {
    if (Echec) throw EExceptionImpressionAnnoncee(u"panne de la cible");
    Lancements.emplace_back(Options->LimiteNumeroPremierePage(), Options->LimiteNumeroDernierePage());
    return true;
  }
};

// A report of five A4 pages previewed before its PDF generation.
class FenetreApercu : public FicheApercu {
protected:
  void SetUp() override {
    FicheApercu::SetUp();
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    Rapport->Options()->AvecDate = false;
    auto* cible = Nouveau<TCibleNotee>(Rapport.get());
    cible->OptionsImage()->RenduImage().FormatDocument = TypeFormatDocument::impA4;
    FCible.reset(cible);
    Rapport->SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
    Imprimable = Nouveau<TImprimablePagesEssai>(Rapport.get(), u"Page", 5);
    Rapport->LancerApercu();
    Fiche = Nouveau<TFicheApercuImp>(nullptr);
    Fiche->SetBounds(0, 0, 839, 889);
    Fiche->SetRapport(Rapport.get());
    Fiche->SetTypeCible(TypeCibleRapport::impCiblePDF);
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    TFicheApercuImp::RestaurerPlacement = nullptr;
    TFicheApercuImp::SauverPlacement = nullptr;
    if (Fiche) Fiche->Free();
    if (Rapport->EstApercu()) Rapport->LibererApercu();
    Rapport.reset();
    FCible.reset();
    FicheApercu::TearDown();
  }
  // Shows the window and runs AAction on it once it is on screen, then
  // closes it with AReponse; Afficher's answer.
  bool Montrer(std::function<void(TFicheApercuImp*)> AAction, TModalResult AReponse = mrCancel) {
    RepondreFiche<TFicheApercuImp>(std::move(AAction), AReponse);
    return Fiche->Afficher();
  }
  static TPoint Centre(TControl* A) { return {A->Width() / 2, A->Height() / 2}; }
  TCibleNotee& Cible() { return static_cast<TCibleNotee&>(*FCible); }

  TPoliceIconesEssai Police;
  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereurObjet> FCible;
  TImprimablePagesEssai* Imprimable = nullptr;
  TFicheApercuImp* Fiche = nullptr;
};

TEST_F(FenetreApercu, LesBoutonsDuZoomEtDesPagesSuiventLeursBornes) {
  Rapport->Options()->SetZoomApercu(poPortrait, 30);
  Montrer([&](TFicheApercuImp* F) {
    // Shown at the zoom kept for the orientation, on page 1.
    EXPECT_EQ(30, F->Zoom());
    EXPECT_EQ(1, F->PageCourante());
    EXPECT_FALSE(F->BoutonPremierePage->Enabled());
    EXPECT_FALSE(F->BoutonPagePrec->Enabled());
    EXPECT_TRUE(F->BoutonPageSuiv->Enabled());
    EXPECT_EQ(5, F->ListeMiniatures->RowCount() - F->ListeMiniatures->FixedRows());
    EXPECT_EQ(u"30%", F->ListeMiniatures->LibelleExtraction().Caption());
    EXPECT_EQ(u"Page 1 sur 5", F->ListeMiniatures->LibelleSelection().Caption());
    F->BoutonZoomMoins->Click();
    EXPECT_EQ(20, F->Zoom());
    EXPECT_FALSE(F->BoutonZoomMoins->Enabled());
    // The zoom typed in the edit, and the buttons' limits at 39/40 and 220/221.
    const std::tuple<int, bool, bool> cas[] = {{39, true, false}, {40, true, true}, {220, true, true},
                                               {221, false, true}, {230, false, true}};
    for (const auto& [zoom, plus, moins] : cas) {
      F->EditZoom->SetValue(zoom);
      EXPECT_EQ(zoom, F->Zoom());
      EXPECT_EQ(plus, F->BoutonZoomPlus->Enabled()) << zoom;
      EXPECT_EQ(moins, F->BoutonZoomMoins->Enabled()) << zoom;
    }
    F->BoutonZoomPlus->Click();
    EXPECT_EQ(240, F->Zoom());
    EXPECT_EQ(u"240", F->EditZoom->Text().substr(0, 3));
    const int32_t largeur240 = F->RectPage().Width();
    F->BoutonZoom100->Click();
    EXPECT_EQ(100, F->Zoom());
    EXPECT_TRUE(F->BoutonZoom100->Down());
    // The page is drawn at the zoom: at 100 % an A4 page's printed area is
    // a little under 210 mm wide at 96 pixels per inch.
    EXPECT_NEAR(2.4 * F->RectPage().Width(), largeur240, largeur240 / 100);
    EXPECT_NEAR(206 / 25.4 * 96, F->RectPage().Width(), 16);
    EXPECT_EQ(F->Image1->Bitmap->Width(), F->RectPapier().Right + 10);
    // The box's bars only for a page larger than the box; the page is then
    // dragged, and stays centred otherwise.
    EXPECT_TRUE(F->SBApercu->VertScrollBar()->Visible());
    EXPECT_EQ(crSizeAll, F->Image1->Cursor());
    F->EditZoom->SetValue(20);
    EXPECT_FALSE(F->SBApercu->VertScrollBar()->Visible());
    EXPECT_FALSE(F->SBApercu->HorzScrollBar()->Visible());
    EXPECT_EQ(crDefault, F->Image1->Cursor());
    EXPECT_EQ((F->SBApercu->Width() - F->Image1->Width()) / 2, F->Image1->Left());
    F->EditZoom->SetValue(100);
    // The last page, and back with the page edit.
    F->BoutonDernierePage->Click();
    EXPECT_EQ(5, F->PageCourante());
    EXPECT_FALSE(F->BoutonPageSuiv->Enabled());
    EXPECT_FALSE(F->BoutonDernierePage->Enabled());
    EXPECT_EQ(5, int(F->EditPage->Value()));
    // Its thumbnail is the list's current row.
    EXPECT_EQ(4, F->ListeMiniatures->Liste()->Row() - F->ListeMiniatures->FixedRows());
    F->EditPage->SetValue(3);
    EXPECT_EQ(3, F->PageCourante());
    // A page outside the report draws nothing.
    F->AfficherPage(6, true);
    EXPECT_EQ(3, F->PageCourante());
    // A zoom edited puts the mode buttons up.
    F->EditZoom->SetValue(55);
    EXPECT_FALSE(F->BoutonZoom100->Down());
  });
}

TEST_F(FenetreApercu, LaMoletteZoomeAvecCtrlEtTourneLesPagesSurLesMiniatures) {
  Montrer([&](TFicheApercuImp* F) {
    ASSERT_EQ(100, F->Zoom());
    TournerMolette(F->SBApercu, Centre(F->SBApercu), 120, {ssCtrl});
    EXPECT_EQ(120, F->Zoom());
    TournerMolette(F->SBApercu, Centre(F->SBApercu), -120, {ssCtrl});
    TournerMolette(F->SBApercu, Centre(F->SBApercu), -120, {ssCtrl});
    EXPECT_EQ(80, F->Zoom());
    // Over the thumbnails, with Ctrl it zooms too; without, it turns the pages.
    TournerMolette(F->ListeMiniatures, Centre(F->ListeMiniatures), 120, {ssCtrl});
    EXPECT_EQ(100, F->Zoom());
    TournerMolette(F->ListeMiniatures, Centre(F->ListeMiniatures), -120);
    TournerMolette(F->ListeMiniatures, Centre(F->ListeMiniatures), -120);
    EXPECT_EQ(3, F->PageCourante());
    TournerMolette(F->ListeMiniatures, Centre(F->ListeMiniatures), 120);
    EXPECT_EQ(2, F->PageCourante());
    EXPECT_EQ(100, F->Zoom());
    // Without Ctrl over the page, the wheel only scrolls.
    TournerMolette(F->SBApercu, Centre(F->SBApercu), 120);
    EXPECT_EQ(100, F->Zoom());
    // A click on a thumbnail shows its page.
    TQuorlinListe* grille = F->ListeMiniatures->Liste();
    const TRect cellule = grille->CellRect(0, 3);
    const TPoint centre{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2};
    Cliquer(grille, centre, mbLeft, TGenreClic::Appui);
    Cliquer(grille, centre, mbLeft, TGenreClic::Relache);
    EXPECT_EQ(4, F->PageCourante());
    EXPECT_EQ(u"Page 4 sur 5", F->ListeMiniatures->LibelleSelection().Caption());
    // The keypad's + and - with Ctrl.
    uint16_t touche = 107;
    F->KeyDown(touche, {ssCtrl});
    EXPECT_EQ(120, F->Zoom());
    touche = 109;
    F->KeyDown(touche, {ssCtrl});
    EXPECT_EQ(100, F->Zoom());
  });
}

// Dragging the page scrolls the box by the mouse's movement, never past the
// ends of its bars.
TEST_F(FenetreApercu, GlisserLaPageResteDansLesBornesDesBarres) {
  Montrer([&](TFicheApercuImp* F) {
    F->EditZoom->SetValue(240);
    TControlScrollBar* v = F->SBApercu->VertScrollBar();
    ASSERT_TRUE(v->Visible());
    const TPoint p{100, 100};
    Cliquer(F->SBApercu, p, mbLeft, TGenreClic::Appui);
    Deplacer(F->SBApercu, {p.X, p.Y + 40}, {ssLeft});
    EXPECT_EQ(40, v->Position());
    Deplacer(F->SBApercu, {p.X, p.Y + 100000}, {ssLeft});
    const int32_t fin = v->Position();
    EXPECT_EQ(v->Range() - F->SBApercu->ClientHeight(), fin);
    Deplacer(F->SBApercu, {p.X, p.Y - 100000}, {ssLeft});
    EXPECT_EQ(0, v->Position());
    Cliquer(F->SBApercu, p, mbLeft, TGenreClic::Relache);
    // Released: moving no longer scrolls.
    Deplacer(F->SBApercu, {p.X, p.Y + 60});
    EXPECT_EQ(0, v->Position());
  });
}

TEST_F(FenetreApercu, AjusterDansUnePetiteFenetreDonneVingt) {
  Montrer([&](TFicheApercuImp* F) {
    F->BoutonZoomAjuste->Click();
    const int ajuste = F->Zoom();
    EXPECT_TRUE(F->BoutonZoomAjuste->Down());
    EXPECT_GT(ajuste, 20);
    // The whole page fits the box.
    EXPECT_LE(F->RectPapier().Height(), F->SBApercu->Height());
    F->BoutonZoomLargeur->Click();
    EXPECT_GT(F->Zoom(), ajuste);
    EXPECT_FALSE(F->BoutonZoomAjuste->Down());
    F->SetBounds(0, 0, 260, 160);
    F->BoutonZoomAjuste->Click();
    EXPECT_EQ(20, F->Zoom());
  });
}

// Shown, the window takes its size from the main window's: at most 839 x
// 889 or 95 % in portrait, 1098 x 739 or 85 % in landscape.
TEST_F(FenetreApercu, LaTailleSuitLaFenetrePrincipaleEtLOrientation) {
  TCustomForm* avant = Application->MainForm();
  TForm* principale = Nouveau<TForm>(nullptr);
  principale->SetBounds(0, 0, 1000, 800);
  Application->SetMainForm(principale);
  struct TCas {
    TPrinterOrientation Orientation;
    int32_t Largeur, Hauteur;
  };
  for (const TCas c : {TCas{poPortrait, 839, 760}, TCas{poLandscape, 850, 680}}) {
    Rapport->Options()->Orientation = c.Orientation;
    Montrer([&](TFicheApercuImp* F) {
      EXPECT_EQ(c.Largeur, F->Width()) << int(c.Orientation);
      EXPECT_EQ(c.Hauteur, F->Height()) << int(c.Orientation);
    });
  }
  Application->SetMainForm(avant);
  principale->Free();
}

TEST_F(FenetreApercu, LeZoomEtLaPlaceSontGardesSelonLOrientation) {
  std::vector<std::pair<String, String>> appels;
  TFicheApercuImp::RestaurerPlacement = [&](TCustomForm* AFiche, const String& ASuffixe) {
    EXPECT_EQ(Fiche, AFiche);
    appels.emplace_back(u"restaurer", ASuffixe);
  };
  TFicheApercuImp::SauverPlacement = [&](TCustomForm*, const String& ASuffixe) {
    appels.emplace_back(u"sauver", ASuffixe);
  };
  Montrer([&](TFicheApercuImp* F) { F->BoutonZoomPlus->Click(); });
  EXPECT_EQ(120, Rapport->Options()->GetZoomApercu(poPortrait));
  EXPECT_EQ(100, Rapport->Options()->GetZoomApercu(poLandscape));
  const std::vector<std::pair<String, String>> attendus = {{u"restaurer", u"poPortrait"}, {u"sauver", u"poPortrait"}};
  EXPECT_EQ(attendus, appels);
}

TEST_F(FenetreApercu, LaSortieLanceLeRapportSurSaPlageEtFermeLaFenetre) {
  // Closed without output.
  EXPECT_FALSE(Montrer(nullptr, mrCancel));
  EXPECT_EQ(u"Générer", Fiche->BoutonImprimer->Caption());
  // Output forbidden: the buttons are off.
  Rapport->Options()->InterdireSortie = true;
  Montrer([](TFicheApercuImp* F) {
    EXPECT_FALSE(F->BoutonImprimer->Enabled());
    EXPECT_FALSE(F->BoutonOutilImpression->Visible());
  });
  Rapport->Options()->InterdireSortie = false;
  // The output button: the report leaves the preview and its target runs
  // on the whole range; the window closes with OK.
  RepondreFiche<TFicheApercuImp>([](TFicheApercuImp* F) { F->BoutonImprimer->Click(); }, mrOk);
  EXPECT_TRUE(Fiche->Afficher());
  EXPECT_FALSE(Rapport->EstApercu());
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{1, 5}}), Cible().Lancements);
  // A target that fails: told to the user, and the window does not answer OK.
  Rapport->LancerApercu();
  Cible().Echec = true;
  Messages->Vus.clear();
  RepondreFiche<TFicheApercuImp>([](TFicheApercuImp* F) { F->BoutonImprimer->Click(); }, mrCancel);
  EXPECT_FALSE(Fiche->Afficher());
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_EQ(u"panne de la cible", Messages->Vus[0].Texte);
}

} // namespace FicheApercuImpTest
