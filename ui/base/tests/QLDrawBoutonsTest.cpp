#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/tests/HoteWidgetsEssai.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace QuorlinTest::QLDrawBoutonsTest {

using namespace Quorlin;

// A picture strip of AEtats pictures of ALargeur x 12, black to green from
// left to right, registered once.
void InscrireBande(const String& ANom, int32_t AEtats, int32_t ALargeur = 10) {
  static std::map<String, TBytes> octets;
  if (octets.count(ANom)) return;
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(ALargeur * AEtats, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < ALargeur * AEtats; ++x) b.SetPixelARGB(x, y, 0xFF000000u | uint32_t(x * 4) << 8);
  TBytes& o = octets[ANom] = b.EnregistrerPng();
  InscrireRessource(ANom, u"RCDATA", o.data(), o.size());
}

class DrawBoutons : public THoteWidgetsEssai {};

// Without a pictogram a button is two zoomed, scaled 2-pixel margins and a
// character high; with a glyph, as high as the zoomed pictogram.
TEST_F(DrawBoutons, Hauteur) {
  for (int32_t dpi : {96, 144}) {
    FixerDPI(dpi);
    for (double zoom : {1.0, 2.0}) {
      auto* b = Creer<TDrawButton>();
      b->OnGetZoom = [zoom](TDrawControl*) { return zoom; };
      const int32_t car = Tampon.Canvas()->TextExtent(u"0").cy;
      EXPECT_EQ(int32_t(b->GetHeight()), 2 * ValeurSelonPolice(int32_t(2 * zoom)) + car) << dpi << " " << zoom;
      b->SetGlyphe(C_icon_ellipsis_horizontal, 20, 0);
      EXPECT_EQ(int32_t(b->GetHeight()), int32_t(20 * zoom)) << dpi << " " << zoom;
      EXPECT_EQ(b->LargeurPicto, 20);
    }
  }
  FixerDPI(96);
}

// A six-state strip gives a pictogram one sixth of the picture; a single
// picture its whole width; a missing resource the crossed error strip.
TEST_F(DrawBoutons, ChargerImage) {
  InscrireBande(u"EssaiBandeSixEtats", 6);
  struct TCas {
    const char16_t* Nom;
    bool SixEtats;
    int32_t Largeur, Hauteur;
  } cas[] = {{u"EssaiBandeSixEtats", true, 10, 12},
             {u"EssaiBandeSixEtats", false, 60, 12},
             {u"EssaiBandeAbsente", true, 16, 16}};
  for (const TCas& c : cas) {
    auto* b = Creer<TDrawButton>();
    b->ImageSixEtats = c.SixEtats;
    b->SetGlyphe(C_icon_ellipsis_horizontal, 20, 0);
    b->ChargerImage(c.Nom);
    EXPECT_EQ(b->LargeurPicto, c.Largeur) << (&c - cas);
    EXPECT_EQ(b->HauteurPicto, c.Hauteur) << (&c - cas);
    EXPECT_FALSE(b->Glyphe.Initialized());
  }
}

// The face's state picture is cut out of the strip when painted, and the
// picture is placed in the button.
TEST_F(DrawBoutons, ImageDEtatDessinee) {
  InscrireBande(u"EssaiBandeSixEtats", 6);
  auto* b = Creer<TDrawButton>();
  b->ChargerImage(u"EssaiBandeSixEtats");
  b->AjusterAuContenu = false;
  Placer(b, 10, 10, 30, 24);
  ASSERT_TRUE(b->ImagesEtats[FBITI_Normal]);
  EXPECT_EQ(b->ImagesEtats[FBITI_Normal]->Width(), 10);
  EXPECT_FALSE(b->ImagesEtats[FBITI_Disabled]);
  EXPECT_FALSE(b->RectImage.IsEmpty());
  EXPECT_TRUE(b->RectImage.Left >= 10 && b->RectImage.Right <= 40);
  // The picture (black to green, no red) is in the buffer, inside RectImage.
  int vert = 0;
  for (int x = 10; x < 40; ++x)
    for (int y = 10; y < 34; ++y) {
      const TColor c = Tampon.Pixel(x, y);
      if (GetRValue(c) == 0 && GetBValue(c) == 0) {
        ++vert;
        EXPECT_TRUE(b->RectImage.Contains({x, y})) << x << "," << y;
      }
    }
  EXPECT_GT(vert, 10);
  b->SetEnabled(false);
  EXPECT_TRUE(b->ImagesEtats[FBITI_Disabled]);

  // Another strip: its own state pictures, none of the former ones.
  InscrireBande(u"EssaiBandeSixEtatsLarge", 6, 14);
  b->ChargerImage(u"EssaiBandeSixEtatsLarge");
  EXPECT_FALSE(b->ImagesEtats[FBITI_Normal]);
  b->SetEnabled(true);
  ASSERT_TRUE(b->ImagesEtats[FBITI_Normal]);
  EXPECT_EQ(b->ImagesEtats[FBITI_Normal]->Width(), 14);
}

// A picture: its own size at its place; a glyph: as high as set, zoomed;
// nothing: no height.  The mouse goes through it.
TEST_F(DrawBoutons, Image) {
  InscrireBande(u"EssaiBandeSixEtats", 6);
  auto* vide = Creer<TDrawImage>();
  EXPECT_EQ(vide->GetHeight(), 0u);
  EXPECT_FALSE(vide->CaptureLaSouris());

  auto* image = Creer<TDrawImage>();
  image->ChargerImage(u"EssaiBandeSixEtats");
  image->OnGetZoom = [](TDrawControl*) { return 1.5; };
  EXPECT_EQ(image->GetHeight(), 18u);
  EXPECT_EQ(image->LargeurAuto(), 90);
  Placer(image, 20, 30, 0, 0);
  EXPECT_EQ(Tampon.Pixel(20, 30), TColor(clBlack));
  EXPECT_EQ(GetGValue(Tampon.Pixel(79, 41)), 59 * 4);
  EXPECT_EQ(Tampon.Pixel(80, 41), TColor(clWhite));

  auto* glyphe = Creer<TDrawImage>();
  glyphe->SetGlyphe(C_icon_ellipsis_horizontal, 20, 0);
  glyphe->OnGetZoom = [](TDrawControl*) { return 2.0; };
  EXPECT_EQ(glyphe->GetHeight(), 40u);
  glyphe->OnGetZoom = nullptr;
  glyphe->SetCouleurs(TCtrlColors::CreateMulti(clRed, clWhite, clNone, 0));
  Placer(glyphe, 200, 10, 20, 20);
  int rouges = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 200; x < 220; ++x) {
      const TColor c = Tampon.Pixel(x, y);
      rouges += GetRValue(c) > 0xC0 && GetGValue(c) < 0x60;
    }
  EXPECT_GT(rouges, 5);
}

class TBoutonMenu : public TDrawButton {
public:
  using TDrawButton::TDrawButton;
  std::vector<TPoint> Menus;
  void AfficherMenu(int32_t X, int32_t Y) override { Menus.push_back({X, Y}); }
};

// A click fires OnClick, then opens the menu under the button; a handler
// that raises still leaves the button released.
TEST_F(DrawBoutons, ClicEtMenu) {
  auto* b = Creer<TBoutonMenu>();
  TObjet menu;
  b->MenuPopup = &menu;
  b->SetOrigineEcran({100, 200});
  b->SetCaption(u"Ok");
  Placer(b, 10, 5, 0, 20);
  int clics = 0;
  b->OnClick = [&](TObjet*) { ++clics; };
  b->MouseDown({ssLeft}, 12, 8);
  b->Click();
  EXPECT_EQ(clics, 1);
  ASSERT_EQ(b->Menus.size(), 1u);
  EXPECT_EQ(b->Menus[0].X, 110);
  EXPECT_EQ(b->Menus[0].Y, 205 + int32_t(b->GetHeight()));
  EXPECT_FALSE(b->Presse);
  // A release without a press does nothing.
  b->Click();
  EXPECT_EQ(clics, 1);

  b->OnClick = [](TObjet*) { throw std::runtime_error("refus"); };
  b->MouseDown({ssLeft}, 12, 8);
  EXPECT_THROW(b->Click(), std::runtime_error);
  EXPECT_FALSE(b->Presse);
  EXPECT_EQ(b->Menus.size(), 1u);
}

// Driven as a command: pressed, the button shows its down face on the
// window; released, the buffer holds the normal face as before.
TEST_F(DrawBoutons, EnfoncerRelacher) {
  auto* b = Creer<TDrawButton>();
  b->SetCaption(u"Valider");
  Placer(b, 10, 10, 0, 0);
  const TRect r = b->GetBoundsRect();
  TBitmap avant(400, 60);
  avant.Canvas()->Draw(0, 0, Tampon);
  Direct.Canvas()->Draw(0, 0, Tampon);
  TRef<IActionCmd> cmd(b);
  cmd->Enfoncer();
  EXPECT_TRUE(b->Enfonce);
  int differents = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      differents += Direct.Pixel(x, y) != avant.Pixel(x, y);
      ASSERT_EQ(Tampon.Pixel(x, y), avant.Pixel(x, y));
    }
  EXPECT_GT(differents, r.Width() * r.Height() / 2);
  cmd->Relacher();
  EXPECT_FALSE(b->Enfonce);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(Tampon.Pixel(x, y), avant.Pixel(x, y)) << x << "," << y;
}

// Ellipsis mode: the glyph becomes the horizontal ellipsis; the width
// follows the pictogram and the caption.
TEST_F(DrawBoutons, PointsSuspensionEtLargeur) {
  auto* b = Creer<TDrawButton>();
  b->SetPointsSuspension(true);
  EXPECT_EQ(b->Glyphe.FCodeChar, C_icon_ellipsis_horizontal);
  b->SetTaillePicto({16, 16});
  EXPECT_EQ(b->LargeurAuto(), 16);
  b->SetCaption(u"Fichier");
  const TSize t = Tampon.Canvas()->TextExtent(u"Fichier");
  b->AppliquerPolice();
  EXPECT_EQ(b->LargeurAuto(), 16 + b->TailleTexte.cx + b->TailleTexte.cy);
  EXPECT_EQ(b->TailleTexte.cx, t.cx);
  b->AjusterAuContenu = false;
  b->Width = 30;
  EXPECT_EQ(b->GetWidth(), 30u);
}

class DrawEdits : public THoteWidgetsEssai {
protected:
  void TearDown() override {
    ForcerLocaleFormats(u"");
    THoteWidgetsEssai::TearDown();
  }
};

// The text of each kind of value.
TEST_F(DrawEdits, TexteSelonGenre) {
  ForcerLocaleFormats(u"fr_FR");
  struct TCas {
    uint8_t Genre;
    double Valeur;
    int32_t Decimales;
    const char16_t* Attendu;
  } cas[] = {
      {0, 12, 0, u"texte"},       {1, 3.14159, 2, u"3,14"},    {2, 3.9, 2, u"3"},
      {3, 2.5, 1, u"2,5 kg"},     {4, 0.75, 0, u"18:00"},      {5, 1.5, 0, u"36h00"},
      {5, 0.0104167, 0, u"00h15"}, {6, 0, 0, u""},              {6, 45000, 0, u"15/03/2023"},
      {9, 7, 0, u"texte"},
  };
  auto* e = Creer<TDrawEdit>();
  for (const TCas& c : cas) {
    e->Genre = c.Genre;
    e->Valeur = c.Valeur;
    e->NbDecimales = c.Decimales;
    e->Texte = c.Genre == 3 ? u"kg" : u"texte";
    EXPECT_EQ(e->TexteAffiche(), String(c.Attendu)) << int(c.Genre) << " " << c.Valeur;
  }
}

// A framed field: the border in the input colour, the highlight colour on
// the window canvas while hovered; the text in bold, nothing for an empty
// date.
TEST_F(DrawEdits, CadreEtSurvol) {
  auto* e = Creer<TDrawEdit>();
  e->Genre = 5;
  e->Valeur = 1.5;
  EXPECT_EQ(e->GetCursor(), crIBeam);
  const int32_t h = int32_t(e->GetHeight());
  EXPECT_EQ(h, 2 * 2 + e->TailleCar.cy);
  Placer(e, 5, 5, 80, h);
  EXPECT_EQ(Tampon.Pixel(5, 5), GetCouleurBordureSaisie());
  EXPECT_EQ(Tampon.Pixel(84, 5 + h - 1), GetCouleurBordureSaisie());
  int encre = 0;
  for (int x = 8; x < 80; ++x)
    for (int y = 7; y < 5 + h - 2; ++y) encre += Tampon.Pixel(x, y) != GetCouleurFondSaisie(false);
  EXPECT_GT(encre, 20);
  e->SetSurvol(true, e->TailleCar);
  EXPECT_EQ(Direct.Pixel(5, 5), GetCouleurSurlignage());
  EXPECT_EQ(Tampon.Pixel(5, 5), GetCouleurBordureSaisie());

  e->SetSurvol(false, e->TailleCar);
  e->Genre = 6;
  e->Valeur = 0;
  e->Redessiner();
  for (int x = 8; x < 80; ++x)
    for (int y = 7; y < 5 + h - 2; ++y) ASSERT_EQ(Tampon.Pixel(x, y), GetCouleurFondSaisie(false)) << x << "," << y;
  e->SetEnabled(false);
  EXPECT_EQ(e->GetCursor(), crDefault);
}

// A transparent zone paints nothing but takes the click.
TEST_F(DrawBoutons, ZoneTransparente) {
  auto* z = Creer<TTransparentZoneClick>();
  z->PlacerZoneRect(Bounds(20, 10, 30, 15));
  EXPECT_TRUE(z->GetVisible());
  EXPECT_EQ(z->GetBoundsRect(), Bounds(20, 10, 30, 15));
  z->SetSurvol(true, z->TailleCar);
  z->Redessiner();
  for (TBitmap* b : {&Tampon, &Direct})
    for (int x = 20; x < 50; ++x) ASSERT_EQ(b->Pixel(x, 12), TColor(clWhite));
  int clics = 0;
  z->OnClick = [&](TObjet*) { ++clics; };
  ASSERT_TRUE(z->ContientPoint({25, 12}));
  z->MouseDown({ssLeft}, 25, 12);
  z->Click();
  EXPECT_EQ(clics, 1);
}

class DrawGroupes : public THoteWidgetsEssai {
protected:
  TDrawGroupButtons* CreerGroupe(uint8_t AMode, std::vector<bool> ACoches) {
    auto* g = Creer<TDrawGroupButtons>();
    g->ModeSelection = AMode;
    for (size_t i = 0; i < ACoches.size(); ++i) {
      TDrawGroupButtons::TGroupButton b;
      b.FCaption = u"B" + IntToStr(int64_t(i));
      b.FEnabled = true;
      b.FChecked = ACoches[i];
      b.FActiveClr = TDrawGroupButtons::clrGreen;
      g->Boutons.push_back(b);
    }
    g->AjusterAuContenu = false;
    Placer(g, 0, 0, 100, int32_t(g->GetHeight()));
    return g;
  }
  static std::vector<bool> Coches(const TDrawGroupButtons* G) {
    std::vector<bool> r;
    for (int32_t i = 0; i < G->Count(); ++i) r.push_back(G->GetChecked(i));
    return r;
  }
};

// N buttons share the width, 2 x E apart, the last one ending at the edge.
TEST_F(DrawGroupes, Rectangles) {
  auto* g = CreerGroupe(0, {false, false, false});
  EXPECT_EQ(g->Boutons[0].FRect, Rect(0, 0, 30, int32_t(g->GetHeight())));
  EXPECT_EQ(g->Boutons[1].FRect.Left, 34);
  EXPECT_EQ(g->Boutons[1].FRect.Right, 64);
  EXPECT_EQ(g->Boutons[2].FRect.Left, 68);
  EXPECT_EQ(g->Boutons[2].FRect.Right, 100);
  EXPECT_EQ(g->IndiceEn(31, 5), -1);
  EXPECT_EQ(g->IndiceEn(70, 5), 2);
  // The gaps keep the host's background; a checked button its colour.
  g->SetChecked(1, true);
  EXPECT_EQ(Tampon.Pixel(32, 5), TColor(clWhite));
  EXPECT_EQ(Tampon.Pixel(60, int32_t(g->GetHeight()) / 2), TDrawGroupButtons::CouleurDe(TDrawGroupButtons::clrGreen));
  EXPECT_EQ(TDrawGroupButtons::CouleurDe(TDrawGroupButtons::clrBlue), RGB(0x66, 0x99, 0xFF));
}

// A press on a button by mode; the owner hears of it through OnClicBouton
// alone, and a refusal puts the former states back.
TEST_F(DrawGroupes, ModesDeSelection) {
  struct TCas {
    uint8_t Mode;
    std::vector<bool> Avant;
    int32_t Bouton;
    bool Accepter;
    std::vector<bool> Apres;
  } cas[] = {
      {1, {true, false, false}, 0, true, {true, false, false}},
      {0, {true, false, false}, 0, true, {false, false, false}},
      {0, {true, false, false}, 1, true, {false, true, false}},
      {1, {true, false, false}, 2, true, {false, false, true}},
      {2, {true, false, false}, 1, true, {true, true, false}},
      {2, {true, true, false}, 0, true, {false, true, false}},
      {0, {true, false, false}, 1, false, {true, false, false}},
      {2, {true, true, false}, 0, false, {true, true, false}},
  };
  for (const TCas& c : cas) {
    auto* g = CreerGroupe(c.Mode, c.Avant);
    int clicsBase = 0;
    std::vector<int32_t> clics;
    g->OnClick = [&](TObjet*) { ++clicsBase; };
    g->OnClicBouton = [&](TDrawGroupButtons*, int32_t AIndice, bool& AAccepter) {
      clics.push_back(AIndice);
      AAccepter = c.Accepter;
    };
    const TPoint p = g->Boutons[size_t(c.Bouton)].FRect.TopLeft();
    g->MouseDown({ssLeft}, p.X + 2, p.Y + 2);
    g->Click();
    g->MouseUp({ssLeft}, p.X + 2, p.Y + 2);
    EXPECT_EQ(Coches(g), c.Apres) << int(c.Mode) << " " << c.Bouton << " " << c.Accepter;
    EXPECT_EQ(clics, std::vector<int32_t>{c.Bouton});
    EXPECT_EQ(clicsBase, 0);
    EXPECT_FALSE(g->Presse);
  }
}

// Disabled buttons, a disabled group and the gaps take no press; out of
// range indexes are ignored.
TEST_F(DrawGroupes, PressionsIgnorees) {
  auto* g = CreerGroupe(2, {false, false, false});
  g->Boutons[1].FEnabled = false;
  int clics = 0;
  g->OnClicBouton = [&](TDrawGroupButtons*, int32_t, bool&) { ++clics; };
  g->MouseDown({ssLeft}, 40, 5);  // disabled button
  g->MouseDown({ssLeft}, 32, 5);  // gap
  EXPECT_EQ(g->GetCursorAt(40, 5, crNo), crNo);
  EXPECT_EQ(g->GetCursorAt(5, 5, crNo), crDefault);
  g->SetEnabled(false);
  g->MouseDown({ssLeft}, 5, 5);
  EXPECT_EQ(g->GetCursorAt(5, 5, crNo), crNo);
  EXPECT_EQ(g->GetHintAt(5, 5), u"");
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(Coches(g), (std::vector<bool>{false, false, false}));
  g->SetChecked(7, true);
  g->SetChecked(-1, true);
  EXPECT_FALSE(g->GetChecked(7));
  EXPECT_EQ(g->GetCaptionBouton(7), u"");
  EXPECT_EQ(g->GetCaptionBouton(2), u"B2");
}

// The hint: the button's own, else the caption (with its counter) when it
// was cut.
TEST_F(DrawGroupes, Conseils) {
  auto* g = CreerGroupe(0, {false, false, false});
  g->Boutons[0].FHint = u"Aide";
  g->Boutons[2].FCaption = u"Un libellé bien trop long";
  g->Redessiner();
  EXPECT_EQ(g->GetHintAt(5, 5), u"Aide");
  EXPECT_EQ(g->GetHintAt(40, 5), u"");
  EXPECT_EQ(g->GetHintAt(70, 5), u"Un libellé bien trop long");
  g->Boutons[2].FCompteurMulti = 3;
  g->Redessiner();
  EXPECT_EQ(g->GetHintAt(70, 5), u"Un libellé bien trop long x3");
}

} // namespace QuorlinTest::QLDrawBoutonsTest
