// The drawn widget base on its own: the two canvases of a host (a buffer and
// a window, here two bitmaps), painting gates, the mouse protocol, hints,
// sizes, the command interface and destruction.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/support/WidgetEssai.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace QuorlinTest::QLDrawControlsTest {

using namespace Quorlin;

constexpr TColor KFondHote = 0x404040;

class DrawControl : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    for (TBitmap* b : {&FTampon, &FFenetre}) {
      b->SetSize(120, 60);
      b->Canvas()->Brush()->SetColor(KFondHote);
      b->Canvas()->FillRect(Rect(0, 0, 120, 60));
    }
  }
  void TearDown() override {
    if (FWidget) FWidget->Liberer();
    TEssaiIhm::TearDown();
  }
  // A widget placed at (10, 10), 40 x 20, shown and painted as a host does.
  TWidgetEssai* Widget() {
    FWidget = Nouveau<TWidgetEssai>(nullptr, FTampon.Canvas(), FFenetre.Canvas(), false, crHandPoint);
    FWidget->SetBounds(10, 10, 40, 20);
    FWidget->SetVisible(true);
    FWidget->SetSurvol(false, FWidget->TailleCar);
    return FWidget;
  }
  TBitmap FTampon;
  TBitmap FFenetre;
  TWidgetEssai* FWidget = nullptr;
};

TEST_F(DrawControl, CreeCacheActifAvecLesValeursDeDepart) {
  auto* w = FWidget = Nouveau<TWidgetEssai>(nullptr, FTampon.Canvas(), FFenetre.Canvas(), false, crHandPoint);
  EXPECT_TRUE(w->Initialise);
  EXPECT_FALSE(w->GetVisible());
  EXPECT_TRUE(w->GetEnabled());
  EXPECT_EQ(w->Cursor, crHandPoint);
  EXPECT_EQ(w->Couleurs, TCtrlColors::CreateMulti(clNone, clNone, clNone, 0));
  EXPECT_TRUE(w->AjusterAuContenu);
  EXPECT_EQ(w->PointPresse, (TPoint{-1, -1}));
  EXPECT_EQ(w->TailleCar, FTampon.Canvas()->TextExtent(u"0"));
  EXPECT_TRUE(w->Etats.EstVide());

  // Hidden, it paints nothing, whatever asks.
  w->SetBounds(10, 10, 40, 20);
  w->Redessiner();
  w->SetSurvol(true, w->TailleCar);
  w->SetCaption(u"Texte");
  EXPECT_EQ(w->Dessins, 0);
  EXPECT_EQ(FTampon.Pixel(20, 20), KFondHote);
  EXPECT_EQ(FFenetre.Pixel(20, 20), KFondHote);

  // Always direct: it paints on the window at all times.
  auto* direct = Nouveau<TWidgetEssai>(nullptr, FTampon.Canvas(), FFenetre.Canvas(), true, crDefault);
  EXPECT_EQ(direct->GetCanvas(), FFenetre.Canvas());
  direct->Liberer();
}

TEST_F(DrawControl, LeSurvolPeintSurLaFenetreEtLeTamponGardeLAspectNormal) {
  TWidgetEssai* w = Widget();
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);
  EXPECT_EQ(FFenetre.Pixel(20, 20), KFondHote);

  w->SetSurvol(true, w->TailleCar);
  EXPECT_EQ(w->CanvasDessin, FFenetre.Canvas());
  EXPECT_EQ(FFenetre.Pixel(20, 20), KLookSurvol);
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);

  // Pushed down by a command, then released: the buffer has the normal look.
  w->Enfoncer();
  EXPECT_TRUE(w->Enfonce);
  EXPECT_EQ(FFenetre.Pixel(20, 20), KLookEnfonce);
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);
  w->Relacher();
  EXPECT_FALSE(w->Enfonce);
  EXPECT_EQ(w->CanvasDessin, FTampon.Canvas());
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);
  EXPECT_FALSE(w->Etats.Contient(edSurvol));
}

TEST_F(DrawControl, LaPorteDuHoteArreteRedessinerMaisPasSetSurvol) {
  TWidgetEssai* w = Widget();
  int32_t apres = 0;
  w->OnAfterDraw = [&](TDrawControl*) { ++apres; };
  w->OnCanDraw = [](TDrawControl*) { return false; };
  const int32_t avant = w->Dessins;
  w->Redessiner();
  EXPECT_EQ(w->Dessins, avant);
  EXPECT_EQ(apres, 0);
  w->SetSurvol(true, w->TailleCar);
  EXPECT_EQ(w->Dessins, avant + 1);
  EXPECT_EQ(FFenetre.Pixel(20, 20), KLookSurvol);

  // Open again: a redraw erases, leaves the widget unhovered, then tells the
  // host.
  w->OnCanDraw = nullptr;
  w->Redessiner();
  EXPECT_EQ(w->Dessins, avant + 2);
  EXPECT_EQ(apres, 1);
  EXPECT_FALSE(w->Etats.Contient(edSurvol));
  EXPECT_EQ(w->CanvasDessin, FTampon.Canvas());

  // The same caption again repaints nothing; a new one measures and repaints.
  w->SetCaption(u"Un");
  const int32_t dessins = w->Dessins, mesures = w->Mesures;
  w->SetCaption(u"Un");
  EXPECT_EQ(w->Dessins, dessins);
  EXPECT_EQ(w->Mesures, mesures);
  w->SetCaption(u"Deux");
  EXPECT_EQ(w->Dessins, dessins + 1);
  EXPECT_EQ(w->Mesures, mesures + 1);
}

TEST_F(DrawControl, UnClicDemandeUnAppuiEtUnRelachementSurLeWidget) {
  TWidgetEssai* w = Widget();
  int32_t clics = 0;
  w->OnClick = [&](TObjet* S) {
    EXPECT_EQ(S, w);
    ++clics;
  };
  // A release over a widget that was not pressed does nothing.
  w->Click();
  EXPECT_EQ(clics, 0);

  w->MouseDown(TShiftState{ssLeft}, 15, 15);
  EXPECT_TRUE(w->Presse);
  EXPECT_EQ(w->PointPresse, (TPoint{15, 15}));
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookEnfonce);
  w->Click();
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(w->Presse);
  EXPECT_EQ(w->PointPresse, (TPoint{-1, -1}));
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);

  // A handler that raises: the widget is released and repainted all the same.
  w->OnClick = [](TObjet*) { throw std::runtime_error("refus"); };
  w->MouseDown(TShiftState{ssLeft}, 15, 15);
  EXPECT_THROW(w->Click(), std::runtime_error);
  EXPECT_FALSE(w->Presse);
  EXPECT_EQ(FTampon.Pixel(20, 20), KLookNormal);

  // Disabled: a press only forgets the mouse, the cursor is the host's.
  w->OnClick = [&](TObjet*) { ++clics; };
  w->SetEnabled(false);
  w->MouseMove(TShiftState{}, 15, 15);
  EXPECT_TRUE(w->Etats.Contient(edSurvol));
  w->MouseDown(TShiftState{ssLeft}, 15, 15);
  EXPECT_FALSE(w->Presse);
  EXPECT_FALSE(w->Etats.Contient(edSurvol));
  w->Click();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(w->GetCursorAt(15, 15, crIBeam), crIBeam);
  w->SetEnabled(true);
  EXPECT_EQ(w->GetCursorAt(15, 15, crIBeam), crHandPoint);
}

// The caption is the hint when it was cut where it was painted: exactly as
// wide as its rectangle counts as cut.
TEST_F(DrawControl, LaLegendeCoupeeServDeBulle) {
  struct TCas {
    const char16_t* Hint;
    int32_t Ecart;
    const char16_t* Attendu;
  };
  const TCas cas[] = {
      {u"", 0, u"Une légende assez longue"},
      {u"", -1, u"Une légende assez longue"},
      {u"", 1, u""},
      {u"Aide", 1, u"Aide"},
      {u"Aide", 0, u"Aide"},
  };
  TWidgetEssai* w = Widget();
  w->SetCaption(u"Une légende assez longue");
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Ecart);
    w->SetHint(c.Hint);
    w->EcartRectTexte = c.Ecart;
    w->SetSurvol(false, w->TailleCar);
    EXPECT_EQ(w->RectTexte.Width(), FTampon.Canvas()->TextWidth(w->Caption) + c.Ecart);
    EXPECT_EQ(w->GetHintAt(15, 15), c.Attendu);
  }
}

TEST_F(DrawControl, PositionLargeurEtCouleurDeFond) {
  TWidgetEssai* w = Widget();
  // Width 0: the preferred width, the fixed one scaled by the host's zoom.
  w->SetWidth(0);
  EXPECT_EQ(w->GetWidth(), 30u);
  w->LargeurFixe = 40;
  EXPECT_EQ(w->GetWidth(), 40u);
  w->OnGetZoom = [](TDrawControl*) { return 1.5; };
  EXPECT_EQ(w->GetWidth(), 60u);
  EXPECT_EQ(w->AppliquerZoom(7), 10);
  EXPECT_EQ(w->GetBoundsRect(), Rect(10, 10, 70, 30));
  // Right and bottom edges are outside.
  EXPECT_TRUE(w->ContientPoint({69, 29}));
  EXPECT_FALSE(w->ContientPoint({70, 15}));
  EXPECT_FALSE(w->ContientPoint({15, 30}));

  // On the screen, from the host's origin.
  w->SetOrigineEcran({100, 200});
  EXPECT_EQ(w->RectEcran(), Rect(110, 210, 170, 230));
  EXPECT_EQ(w->PointSousControle(), (TPoint{110, 230}));

  // Without a colour of its own, it takes the background the host just
  // painted under it; with one, it keeps it.
  FTampon.Canvas()->Brush()->SetColor(0x123456);
  w->SetPosition({10, 10});
  EXPECT_EQ(w->Couleurs.FClientColor, TColor(0x123456));
  w->SetCouleurs(TCtrlColors::CreateMulti(clNone, 0x00FFFF, clNone, 0));
  EXPECT_TRUE(w->CouleurFondImposee);
  FTampon.Canvas()->Brush()->SetColor(0x654321);
  w->SetPosition({10, 10});
  EXPECT_EQ(w->Couleurs.FClientColor, TColor(0x00FFFF));
  // A host that refuses the move keeps it where it is.
  w->OnCanMove = [](TDrawControl*) { return false; };
  w->SetPosition({50, 30});
  EXPECT_EQ(w->GetPosition(), (TPoint{10, 10}));
}

TEST_F(DrawControl, PoliceEtCouleursAppliqueesAuCanevas) {
  TWidgetEssai* w = Widget();
  TCanvas* c = FTampon.Canvas();
  c->Font()->SetColor(0x112233);
  c->Font()->SetSize(20);
  // Nothing of its own: the standard font, measured again as its size changed.
  const int32_t mesures = w->Mesures;
  w->AppliquerPolice();
  TFont standard;
  InitialiserPoliceStandard(&standard);
  EXPECT_EQ(c->Font()->Size(), standard.Size());
  EXPECT_EQ(w->TaillePoliceMesuree, standard.Size());
  EXPECT_EQ(w->Mesures, mesures + 1);
  w->AppliquerPolice();
  EXPECT_EQ(w->Mesures, mesures + 1);

  // A client colour without a font colour: the text contrasts with it.
  w->SetCouleurs(TCtrlColors::CreateMulti(clNone, clBlack, 0x0000FF, 0));
  w->AppliquerPolice();
  EXPECT_EQ(c->Brush()->Color(), clBlack);
  EXPECT_EQ(c->Font()->Color(), GetCouleurTexteContrastee(clBlack));
  EXPECT_EQ(c->Pen()->Color(), TColor(0x0000FF));
  w->SetCouleurs(TCtrlColors::CreateMulti(0x00FF00, clBlack, clNone, 0));
  w->AppliquerPolice();
  EXPECT_EQ(c->Font()->Color(), TColor(0x00FF00));

  // The host's font hook replaces the standard font.
  w->OnSetFont = [](TDrawControl* S) { S->GetCanvas()->Font()->SetSize(31); };
  w->AppliquerPolice();
  EXPECT_EQ(c->Font()->Size(), 31);
  EXPECT_EQ(w->TaillePoliceMesuree, 31);

  // The extra background fills the bounds before the content.
  w->SetCouleurs(TCtrlColors::CreateMulti(clNone, clNone, clNone, 0x808000));
  w->DessinerFond();
  EXPECT_EQ(FTampon.Pixel(12, 12), TColor(0x808000));
  w->Effacer();
  EXPECT_EQ(FTampon.Pixel(12, 12), GetCouleurFond());
}

TEST_F(DrawControl, EtatImageSelonActifAppuiEnfonceEtSurvol) {
  struct TCas {
    bool Actif, Presse, Enfonce, Survol;
    EnumFBITypeImage Attendu;
  };
  const TCas cas[] = {
      {false, true, true, true, FBITI_Disabled}, {true, true, true, false, FBITI_Down},
      {true, true, false, true, FBITI_Click},    {true, false, true, true, FBITI_DownMouseOn},
      {true, false, true, false, FBITI_Down},    {true, false, false, true, FBITI_MouseOn},
      {true, false, false, false, FBITI_Normal},
  };
  for (const TCas& c : cas) {
    TypeEtatsDrawControl etats;
    if (c.Survol) etats.Inclure(edSurvol);
    EXPECT_EQ(EtatImageDrawControl(c.Actif, c.Presse, c.Enfonce, etats), c.Attendu)
        << c.Actif << c.Presse << c.Enfonce << c.Survol;
  }
}

TEST_F(DrawControl, CommandeParSonInterfaceEtDestructionAnnoncee) {
  std::vector<std::string> journal;
  TWidgetEssai* w = Widget();
  w->Journal = &journal;
  {
    TRef<IActionCmd> cmd = Supports<IActionCmd>(static_cast<TObjetInterfacable*>(w));
    ASSERT_TRUE(cmd);
    int32_t clics = 0;
    cmd->SetOnClick([&](TObjet*) { ++clics; });
    cmd->SetHint(u"Commande");
    cmd->SetEnabled(false);
    EXPECT_FALSE(w->GetEnabled());
    cmd->SetEnabled(true);
    cmd->SetVisible(true);
    w->SetOrigineEcran({300, 400});
    EXPECT_EQ(cmd->GetRectEcran(), Rect(310, 410, 350, 430));
    EXPECT_EQ(cmd->GetPointMenu(), (TPoint{310, 430}));
    cmd->SetOnBeforeDestroy([&](TObjet* S) {
      EXPECT_EQ(S, w);
      journal.push_back("avant");
    });
    w->MouseDown(TShiftState{ssLeft}, 15, 15);
    w->Click();
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(w->GetHintAt(0, 0), u"Commande");
    EXPECT_TRUE(journal.empty());
  }
  // The holders hear of it before anything is freed.
  TListeDrawControls liste;
  liste.Ajouter(w);
  liste.Supprimer(w);
  FWidget = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"avant", "ressources"}));
  EXPECT_TRUE(liste.EstVide());
}

} // namespace QuorlinTest::QLDrawControlsTest
