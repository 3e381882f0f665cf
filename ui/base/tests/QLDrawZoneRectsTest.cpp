#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawZoneRects.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/tests/HoteWidgetsEssai.h"

#include <gtest/gtest.h>

#include <tuple>

namespace QuorlinTest::QLDrawZoneRectsTest {

using namespace Quorlin;

using TZone = TDrawZoneRects::TZoneRect;

constexpr TColor KGris = RGB(0xC0, 0xC0, 0xC0);
constexpr TColor KCadre = RGB(0x01, 0x75, 0xE4);

TZone Zone(double AValeur, TColor ACouleur = KGris) {
  TZone z;
  z.FValue = AValeur;
  z.FColor = ACouleur;
  return z;
}

class BarreZones : public THoteWidgetsEssai {
protected:
  void TearDown() override {
    ForcerLocaleFormats(u"");
    THoteWidgetsEssai::TearDown();
  }
  TDrawZoneRects* CreerBarre(uint8_t ADisposition, std::vector<TZone> AZones) {
    auto* b = Creer<TDrawZoneRects>();
    b->Disposition = ADisposition;
    b->Zones = std::move(AZones);
    return b;
  }
  // The middle of zone I.
  static TPoint Milieu(const TDrawZoneRects* B, int32_t I) {
    const TRect& r = B->Zones[size_t(I)].FRect;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Pixels of ACouleur in the rectangle.
  static int Compter(const TBitmap& AImage, const TRect& R, TColor ACouleur) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += AImage.Pixel(x, y) == ACouleur;
    return n;
  }
};

// Widths follow the values: 1 and 3 in a bar of 101 pixels give 0-25 and
// 25-100, one shared border column, the second ending at the edge.
TEST_F(BarreZones, LargeursProportionnelles) {
  auto* b = CreerBarre(0, {Zone(1, clRed), Zone(-3, clBlue)});
  Placer(b, 0, 0, 101, 0);
  const int32_t h = int32_t(b->GetHeight());
  EXPECT_EQ(b->Total, 4);
  EXPECT_EQ(b->Zones[0].FRect, Rect(0, 1, 26, h - 1));
  EXPECT_EQ(b->Zones[1].FRect, Rect(25, 1, 101, h - 1));
  const int32_t y = h / 2;
  const TColor bord = EchelleGris[8];
  EXPECT_EQ(Tampon.Pixel(0, y), bord);
  EXPECT_EQ(Tampon.Pixel(24, y), TColor(clRed));
  EXPECT_EQ(Tampon.Pixel(25, y), bord);
  EXPECT_EQ(Tampon.Pixel(26, y), TColor(clBlue));
  EXPECT_EQ(Tampon.Pixel(100, y), bord);
  EXPECT_EQ(Tampon.Pixel(101, y), TColor(clWhite));
  EXPECT_EQ(b->ZoneEn(25, y), 0);
  EXPECT_EQ(b->ZoneEn(26, y), 1);
  EXPECT_EQ(b->ZoneEn(50, 0), -1);
}

// Percentages as captions, and the hint's share, value and total in the
// locale's decimal separator.
TEST_F(BarreZones, LibellesEtConseils) {
  for (auto [locale, conseil, conseilLarge, tiers] :
       {std::tuple{u"fr_FR", u" 25 (2,5/10)", u" 75 (7,5/10)", u"33,3"},
        std::tuple{u"en_US", u" 25 (2.5/10)", u" 75 (7.5/10)", u"33.3"}}) {
    ForcerLocaleFormats(locale);
    auto* b = CreerBarre(0, {Zone(2.5), Zone(7.5)});
    b->Zones[0].FCaption = u"a";
    b->Zones[1].FCaption = u"Un libellé bien plus large que sa zone";
    b->RecalculerLibelles = true;
    Placer(b, 0, 0, 200, 0);
    EXPECT_FALSE(b->RecalculerLibelles);
    EXPECT_EQ(b->Zones[0].FNumCaption, u"25%");
    EXPECT_EQ(b->Zones[1].FNumCaption, u"75%");
    const TPoint p0 = Milieu(b, 0), p1 = Milieu(b, 1);
    EXPECT_EQ(b->GetHintAt(p0.X, p0.Y), conseil);
    EXPECT_EQ(b->GetHintAt(p1.X, p1.Y), String(u"Un libellé bien plus large que sa zone\r\n") + conseilLarge);
    EXPECT_EQ(TDrawZoneRects::FormaterValeur(100.0 / 3, 1), tiers);
    b->Zones[0].FHint = u"Propre";
    EXPECT_EQ(b->GetHintAt(p0.X, p0.Y), u"Propre");
  }
  EXPECT_EQ(TDrawZoneRects::FormaterValeur(25, 1), u"25");
  EXPECT_EQ(TDrawZoneRects::FormaterValeur(-2.25, 1), u"-2.25");
  EXPECT_EQ(TDrawZoneRects::FormaterValeur(0.125, 3), u"0.125");
}

// Fixed-width cells: a cut zone ends at the edge; an arrow shows that
// zones were lost, unless the one cut is the last and loses at most w - 4
// pixels.
TEST_F(BarreZones, DebordementEnDisposition1) {
  auto* essai = CreerBarre(1, {Zone(1)});
  essai->TexteModele = u"0000000000";
  Placer(essai, 0, 0, 400, 0);
  const int32_t w = int32_t(essai->LargeurZone);
  ASSERT_GT(w, 20);
  struct TCas {
    int32_t Zones;
    int32_t Largeur;
    bool Fleche;
  } cas[] = {
      {4, 3 * w + 2 - 2, true},        // a zone follows the one cut
      {3, 3 * w + 2 - 2, false},       // the last loses 2 pixels
      {3, 3 * w + 2 - (w - 4), false}, // ... or w - 4
      {3, 3 * w + 2 - (w - 3), true},  // ... but not more
      {3, 3 * w + 2, false},           // all fit
  };
  for (const TCas& c : cas) {
    Tampon.Canvas()->Brush()->SetColor(clWhite);
    Tampon.Canvas()->FillRect(Rect(0, 0, 400, 60));
    auto* b = CreerBarre(1, std::vector<TZone>(size_t(c.Zones), Zone(1)));
    b->TexteModele = u"0000000000";
    Placer(b, 0, 0, c.Largeur, 0);
    const int32_t h = int32_t(b->GetHeight());
    EXPECT_EQ(b->LargeurMax, (w + 1) * c.Zones);
    EXPECT_EQ(b->Zones[0].FRect, Rect(0, 1, w, h - 1));
    EXPECT_EQ(b->Zones[2].FRect.Right, std::min(c.Largeur, 3 * w + 2)) << c.Zones << " " << c.Largeur;
    if (c.Zones == 4) {
      EXPECT_TRUE(b->Zones[3].FRect.IsEmpty());
    }
    const int rouges = Compter(Tampon, Rect(c.Largeur - h, 0, c.Largeur + h, h), GetCouleurRouge(false));
    EXPECT_EQ(rouges > 0, c.Fleche) << c.Zones << " " << c.Largeur;
  }
}

// A disabled zone takes no press and shows no hand; a zone with a clear
// brush is not painted but still takes presses and hints.
TEST_F(BarreZones, ZonesDesactiveesEtTransparentes) {
  auto* b = CreerBarre(2, {Zone(0, clRed), Zone(0, clRed), Zone(0, clRed)});
  b->ModeSelection = 1;
  b->Zones[1].FStates.Inclure(zsDisabled);
  b->Zones[2].FBrushStyle = bsClear;
  b->Zones[2].FHint = u"Libre";
  int selections = 0;
  b->OnSelection = [&](TDrawZoneRects*, int32_t, int32_t, bool) { ++selections; };
  Placer(b, 0, 0, 90, 0);
  const TPoint p1 = Milieu(b, 1), p2 = Milieu(b, 2);
  EXPECT_EQ(b->ZoneEn(p1.X, p1.Y), -1);
  EXPECT_EQ(b->GetCursorAt(p1.X, p1.Y, crNo), crNo);
  EXPECT_EQ(b->GetCursorAt(p2.X, p2.Y, crNo), crHandPoint);
  b->MouseDown({ssLeft}, p1.X, p1.Y);
  EXPECT_EQ(b->IndicePresse, -1);
  EXPECT_EQ(selections, 0);
  EXPECT_FALSE(b->MouseUp({ssLeft}, p1.X, p1.Y));

  EXPECT_EQ(Tampon.Pixel(p1.X, p1.Y), TColor(clRed));
  EXPECT_NE(Tampon.Pixel(p2.X, p2.Y), TColor(clRed));
  EXPECT_EQ(b->GetHintAt(p2.X, p2.Y), u"Libre");
  b->MouseDown({ssLeft}, p2.X, p2.Y);
  EXPECT_TRUE(b->Zones[2].FStates.Contient(zsSelected));
  EXPECT_EQ(selections, 1);
  b->Click();

  // Disabled, the bar keeps its hand but takes no press.
  b->SetEnabled(false);
  EXPECT_EQ(b->GetCursorAt(p2.X, p2.Y, crNo), crHandPoint);
  b->MouseDown({ssLeft}, Milieu(b, 0).X, p1.Y);
  EXPECT_FALSE(b->Zones[0].FStates.Contient(zsSelected));
  EXPECT_EQ(selections, 1);
  b->ModeSelection = 0;
  EXPECT_EQ(b->GetCursorAt(p2.X, p2.Y, crNo), crNo);
}

// Press zone 2, drag on to zone 5, back to zone 3, release: by mode, the
// zones selected and what the owner was told.
TEST_F(BarreZones, SelectionParGlissement) {
  using TAppel = std::tuple<int32_t, int32_t, bool>;
  struct TCas {
    uint8_t Mode;
    std::vector<bool> Apres;
    std::vector<TAppel> Appels;
  } cas[] = {
      // Toggle: zone 2 goes off, and so does 3; 4 and 5 are as before.
      {3, {false, false, false, false, true, false, false}, {{2, 2, false}, {2, 5, false}, {2, 3, false}}},
      {2, {false, false, true, true, false, false, false}, {{2, 2, true}, {2, 5, true}, {2, 3, true}}},
      {1, {false, false, false, true, false, false, false}, {{2, 2, true}, {5, 5, true}, {3, 3, true}}},
  };
  for (const TCas& c : cas) {
    auto* b = CreerBarre(2, std::vector<TZone>(7, Zone(0)));
    b->ModeSelection = c.Mode;
    b->Zones[2].FStates.Inclure(zsSelected);
    b->Zones[4].FStates.Inclure(zsSelected);
    std::vector<TAppel> appels;
    std::vector<int32_t> clics;
    b->OnSelection = [&](TDrawZoneRects*, int32_t A, int32_t B, bool S) { appels.emplace_back(A, B, S); };
    b->OnZoneClic = [&](TDrawZoneRects*, int32_t I) { clics.push_back(I); };
    Placer(b, 0, 0, 140, 0);
    const int32_t y = Milieu(b, 0).Y;
    b->MouseEnter();
    b->MouseDown({ssLeft}, Milieu(b, 2).X, y);
    b->MouseMove({ssLeft}, Milieu(b, 5).X, y);
    EXPECT_EQ(Tampon.Pixel(b->Zones[5].FRect.Right - 1, y), KCadre);
    b->MouseMove({ssLeft}, Milieu(b, 3).X, y);
    EXPECT_EQ(Tampon.Pixel(b->Zones[3].FRect.Right - 1, y), KCadre);
    EXPECT_NE(Tampon.Pixel(b->Zones[5].FRect.Right - 1, y), KCadre);
    b->Click();
    std::vector<bool> apres;
    for (const TZone& z : b->Zones) apres.push_back(z.FStates.Contient(zsSelected));
    EXPECT_EQ(apres, c.Apres) << int(c.Mode);
    EXPECT_EQ(appels, c.Appels) << int(c.Mode);
    EXPECT_EQ(clics, std::vector<int32_t>{2});
    EXPECT_EQ(b->IndicePresse, -1);
    EXPECT_EQ(b->IndiceSurvol, -1);
  }
}

// Moving without the button frames the zone under the pointer on the
// window canvas, and gives the previous one its border back.
TEST_F(BarreZones, SurvolDesZones) {
  auto* b = CreerBarre(2, std::vector<TZone>(4, Zone(0)));
  b->ModeSelection = 1;
  Placer(b, 0, 0, 120, 0);
  const int32_t y = Milieu(b, 0).Y;
  // The host paints the hovered widget on the window first.
  b->SetSurvol(true, b->TailleCar);
  EXPECT_EQ(Direct.Pixel(b->Zones[1].FRect.Left, y), EchelleGris[8]);
  b->MouseMove({}, Milieu(b, 1).X, y);
  const TColor contraste = GetCouleurTexteContrastee(EchelleGris[8]);
  EXPECT_EQ(Direct.Pixel(b->Zones[1].FRect.Left, y), contraste);
  b->MouseMove({}, Milieu(b, 2).X, y);
  EXPECT_EQ(Direct.Pixel(b->Zones[1].FRect.Left, y), EchelleGris[8]);
  EXPECT_EQ(Direct.Pixel(b->Zones[2].FRect.Right - 1, y), contraste);
  EXPECT_EQ(b->IndiceSurvol, 2);
  b->MouseLeave();
  EXPECT_EQ(b->IndiceSurvol, -1);
}

// Numeric captions by layout: a holiday in layout 3 shows "F" in bold
// maroon; a narrow zone the last character of its number; layout 0 only
// in a zone four characters wide; layouts 1 and 2 none.
TEST_F(BarreZones, LibellesNumeriques) {
  struct TAttendu {
    const char16_t* Texte;  // nullptr: nothing written
    bool Ferie;
  };
  auto* mesure = CreerBarre(3, {});
  const int32_t car = mesure->TailleCar.cx;
  struct TCas {
    uint8_t Disposition;
    int32_t LargeurZone;
    std::vector<TAttendu> Attendus;
  } cas[] = {
      {3, 40, {{u"11", false}, {u"F", true}, {u"13", false}}},
      {3, car + 3, {{u"1", false}, {u"F", true}, {u"3", false}}},
      {2, 40, {{nullptr, false}, {nullptr, false}, {nullptr, false}}},
  };
  for (const TCas& c : cas) {
    Tampon.Canvas()->Brush()->SetColor(clWhite);
    Tampon.Canvas()->FillRect(Rect(0, 0, 400, 60));
    auto* b = CreerBarre(c.Disposition, {Zone(0), Zone(0), Zone(0)});
    b->AfficherValeurs = true;
    b->RecalculerLibelles = true;
    b->CouleurPaire = RGB(0x20, 0x40, 0xA0);
    b->CouleurImpaire = RGB(0x30, 0xA0, 0x40);
    b->CouleurIndisponible = RGB(0xE0, 0xE0, 0xE0);
    for (int32_t i = 0; i < 3; ++i) {
      b->Zones[size_t(i)].FNumeroAffiche = 11 + i;
      b->Zones[size_t(i)].FStates.Inclure(zsSelected);
    }
    b->Zones[1].FStates.Inclure(zsFerie);
    Placer(b, 0, 0, 3 * c.LargeurZone, 0);
    for (size_t i = 0; i < 3; ++i) {
      const TZone& z = b->Zones[i];
      ASSERT_EQ(z.FRect.Width(), c.LargeurZone);
      // The same zone drawn by hand with the expected text.
      TBitmap ref(400, 60);
      TCanvas& rc = *ref.Canvas();
      InitialiserPoliceStandard(rc.Font());
      const TColor fond = c.Disposition != 3 ? KGris
                          : c.Attendus[i].Ferie ? b->CouleurIndisponible
                          : i % 2 == 0 ? b->CouleurPaire
                                       : b->CouleurImpaire;
      rc.Brush()->SetColor(fond);
      rc.FillRect(z.FRect);
      if (c.Attendus[i].Texte) {
        rc.Brush()->SetStyle(bsClear);
        if (c.Attendus[i].Ferie) {
          rc.Font()->SetStyle({fsBold});
          rc.Font()->SetColor(clMaroon);
          DessinerTexteAjuste(rc, z.FRect, c.Attendus[i].Texte, taCenter, {}, clNone);
        } else {
          rc.Font()->SetColor(GetCouleurTexteContrastee(fond));
          DessinerTexteAjuste(rc, z.FRect, c.Attendus[i].Texte, taCenter, {otUneLigne}, clNone);
        }
      }
      for (int y = z.FRect.Top + 1; y < z.FRect.Bottom - 1; ++y)
        for (int x = z.FRect.Left + 1; x < z.FRect.Right - 1; ++x)
          ASSERT_EQ(Tampon.Pixel(x, y), ref.Pixel(x, y))
              << int(c.Disposition) << " zone " << i << " at " << x << "," << y;
    }
  }
}

// In layout 0 a numeric caption needs a zone four characters wide.
TEST_F(BarreZones, PourcentagesSelonLaPlace) {
  auto* b = CreerBarre(0, {Zone(1), Zone(9)});
  b->AfficherValeurs = true;
  b->RecalculerLibelles = true;
  const int32_t car = b->TailleCar.cx;
  Placer(b, 0, 0, 10 * (4 * car - 2), 0);
  ASSERT_EQ(b->Zones[0].FRect.Width(), 4 * car - 1);
  ASSERT_GE(b->Zones[1].FRect.Width(), 4 * car);
  // Ink: what is neither the fill nor a border, inside each zone.
  auto encre = [&](const TRect& r) {
    const TRect dedans = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    return dedans.Width() * dedans.Height() - Compter(Tampon, dedans, KGris);
  };
  EXPECT_EQ(encre(b->Zones[0].FRect), 0);
  EXPECT_GT(encre(b->Zones[1].FRect), 10);
}

// Without zones every layout paints its background alone.
TEST_F(BarreZones, SansZones) {
  for (uint8_t disposition : {0, 1, 2, 3}) {
    auto* b = CreerBarre(disposition, {});
    b->SetCouleurs(TCtrlColors::CreateMulti(clNone, KGris, clBlack, 0));
    Placer(b, 0, 0, 50, 0);
    EXPECT_EQ(Tampon.Pixel(20, 5), KGris) << int(disposition);
    EXPECT_EQ(b->ZoneEn(20, 5), -1);
    EXPECT_EQ(b->GetHintAt(20, 5), u"");
  }
}

// The point kept inside the zones; nothing without zones.
TEST_F(BarreZones, ContraindrePoint) {
  auto* b = CreerBarre(2, {});
  int32_t x = 500, y = -4;
  EXPECT_FALSE(b->ContraindrePoint(x, y));
  b->Zones = {Zone(0), Zone(0)};
  Placer(b, 10, 5, 60, 0);
  const TRect r = UnionRect(b->Zones[0].FRect, b->Zones[1].FRect);
  EXPECT_TRUE(b->ContraindrePoint(x, y));
  EXPECT_EQ(x, r.Right - 1);
  EXPECT_EQ(y, r.Top + 1);
  x = 0;
  y = 500;
  EXPECT_TRUE(b->ContraindrePoint(x, y));
  EXPECT_EQ(x, r.Left + 1);
  EXPECT_EQ(y, r.Bottom - 1);
}

// The button after the zones: square, placed after them, left as it
// painted itself, and its own click, hint and hover.
TEST_F(BarreZones, BoutonAssocie) {
  for (uint8_t disposition : {2, 3}) {
    Tampon.Canvas()->Brush()->SetColor(clWhite);
    Tampon.Canvas()->FillRect(Rect(0, 0, 400, 60));
    auto* b = CreerBarre(disposition, std::vector<TZone>(4, Zone(0)));
    auto* bouton = Nouveau<TDrawButton>(nullptr, Tampon.Canvas(), Direct.Canvas(), false, crDefault);
    b->BoutonAssocie.reset(bouton);
    bouton->SetVisible(true);
    bouton->SetGlyphe(C_icon_ellipsis_horizontal, 10, 0);
    bouton->Hint = u"Plus";
    int clicsBouton = 0, clicsBarre = 0;
    bouton->OnClick = [&](TObjet*) { ++clicsBouton; };
    b->OnClick = [&](TObjet*) { ++clicsBarre; };
    b->SetOrigineEcran({300, 400});
    Placer(b, 0, 0, 141, 0);
    const int32_t h = int32_t(b->GetHeight()) - 2;
    const int32_t w = std::max(2, (141 - h - 1 - h) / 4);
    EXPECT_EQ(b->Zones[3].FRect.Right, 4 * w) << int(disposition);
    EXPECT_EQ(bouton->Position, Point(4 * w + 1, 1));
    EXPECT_EQ(bouton->HauteurPicto, h);
    EXPECT_EQ(bouton->OrigineEcran, Point(300, 400));
    const TRect rb = bouton->GetBoundsRect();
    TBitmap avant(400, 60);
    avant.Canvas()->Draw(0, 0, Tampon);
    bouton->SetSurvol(false, bouton->TailleCar);
    for (int y = rb.Top; y < rb.Bottom; ++y)
      for (int x = rb.Left - 1; x < rb.Right; ++x)
        ASSERT_EQ(Tampon.Pixel(x, y), avant.Pixel(x, y)) << int(disposition) << " " << x << "," << y;

    const TPoint p{bouton->Position.X + 2, bouton->Position.Y + 2};
    EXPECT_EQ(b->GetHintAt(p.X, p.Y), u"Plus");

    // Hovered on the window, then painted back in its normal look there,
    // the button keeping its own canvases.
    Direct.Canvas()->Draw(0, 0, Tampon);  // the window shows the buffer
    b->SetSurvol(true, b->TailleCar);
    b->MouseMove({}, p.X, p.Y);
    EXPECT_TRUE(bouton->Etats.Contient(edSurvol));
    int differents = 0;
    for (int y = rb.Top; y < rb.Bottom; ++y)
      for (int x = rb.Left; x < rb.Right; ++x) differents += Direct.Pixel(x, y) != Tampon.Pixel(x, y);
    EXPECT_GT(differents, 10);
    b->MouseMove({}, 5, p.Y);
    EXPECT_FALSE(bouton->Etats.Contient(edSurvol));
    EXPECT_EQ(bouton->Canvas, Tampon.Canvas());
    EXPECT_EQ(bouton->CanvasDirect, Direct.Canvas());
    for (int y = rb.Top; y < rb.Bottom; ++y)
      for (int x = rb.Left; x < rb.Right; ++x) ASSERT_EQ(Direct.Pixel(x, y), Tampon.Pixel(x, y)) << x << "," << y;

    b->MouseDown({ssLeft}, p.X, p.Y);
    b->Click();
    EXPECT_EQ(clicsBouton, 1);
    EXPECT_EQ(clicsBarre, 0);
    EXPECT_FALSE(bouton->Presse);
  }
}

} // namespace QuorlinTest::QLDrawZoneRectsTest
