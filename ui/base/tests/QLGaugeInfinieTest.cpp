#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/EssaiProgression.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLGaugeInfinieTest {

using namespace Quorlin;

// The box of the pixels of ARect that are not AFond; empty when none.
TRect EncreDans(const TBitmap& AImage, const TRect& ARect, TColor AFond) {
  TRect boite{ARect.Right, ARect.Bottom, ARect.Left, ARect.Top};
  for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
    for (int32_t x = ARect.Left; x < ARect.Right; ++x)
      if (AImage.Pixel(x, y) != AFond)
        boite = {std::min(boite.Left, x), std::min(boite.Top, y), std::max(boite.Right, x + 1),
                 std::max(boite.Bottom, y + 1)};
  return boite.IsEmpty() ? TRect{} : boite;
}

class QLGaugeInfinie : public TEssaiProgression {
protected:
  static TypeImageJauge Image(TProgressionAnimation AAnimation) {
    TypeImageJauge image;
    image.Animation = AAnimation;
    image.JeuCouleur = JeuCouleursNeutre();
    image.Fond = clWhite;
    return image;
  }
};

TEST_F(QLGaugeInfinie, GeometrieDesImages) {
  struct TCas {
    int32_t Hauteur;
    int32_t Cote;
  };
  // cos(pi/4) x (h - 2h div 7), never below 1.
  for (const TCas& c : std::vector<TCas>{{168, 84}, {100, 50}, {22, 11}, {1, 1}, {0, 1}}) {
    SCOPED_TRACE(c.Hauteur);
    EXPECT_EQ(CoteCarre(c.Hauteur), c.Cote);
  }
  // A cube twice as wide as high, in a width held to twice the height.
  EXPECT_EQ(TailleCube(200, 168), (TSize{160, 80}));
  EXPECT_EQ(TailleCube(300, 50), (TSize{80, 40}));
  EXPECT_EQ(EpaisseurAnneau(Rect(0, 0, 10, 24)), 4);
  EXPECT_EQ(EpaisseurAnneau(Rect(0, 0, 10, 168)), 14);
  EXPECT_DOUBLE_EQ(AngleProgression(0, 100, 0), -90);
  EXPECT_DOUBLE_EQ(AngleProgression(0, 100, 25), 0);
  EXPECT_DOUBLE_EQ(AngleProgression(50, 150, 150), 270);
  // No range: the position is an angle already.
  EXPECT_DOUBLE_EQ(AngleProgression(5, 5, 30), -60);
}

// The counters' texts by captions and progress: the percentage starts at
// 01% as soon as the value leaves the minimum and is absent at the minimum;
// the elapsed time estimates the total from the progress so far.
TEST_F(QLGaugeInfinie, TextesDesCompteurs) {
  struct TCas {
    const char* Nom;
    TProgressCaptions Legendes;
    int32_t Min, Max, Valeur;
    std::vector<String> Attendus;
  };
  const std::vector<TCas> cas = {
      {"pourcent au minimum", {TProgressCaption::pcPerCent}, 0, 1000, 0, {}},
      {"pourcent juste au-dessus", {TProgressCaption::pcPerCent}, 0, 1000, 1, {u"01%"}},
      {"pourcent", {TProgressCaption::pcPerCent}, 0, 200, 101, {u"50%"}},
      {"pourcent au maximum", {TProgressCaption::pcPerCent}, -50, 50, 50, {u"100%"}},
      {"valeur sur maximum", {TProgressCaption::pcMinMax}, 0, 100, 40, {u"40 / 100"}},
      {"le pourcentage l'emporte", {TProgressCaption::pcPerCent, TProgressCaption::pcMinMax}, 0, 100, 40, {u"40%"}},
      {"plage vide", {TProgressCaption::pcPerCent, TProgressCaption::pcMinMax}, 10, 10, 10, {}},
      {"temps ecoule", {TProgressCaption::pcElapsed, TProgressCaption::pcPerCent}, 0, 100, 25, {u"11/41 s", u"25%"}},
      {"temps sans avancee", {TProgressCaption::pcElapsed}, 0, 100, 0, {}},
      {"sans legende", {}, 0, 100, 40, {}},
  };
  for (const TCas& c : cas) {
      SCOPED_TRACE(c.Nom);
      TypeImageJauge image = Image(TProgressionAnimation::atRotate);
      image.Legendes = c.Legendes;
      image.Min = c.Min;
      image.Max = c.Max;
      image.Valeur = c.Valeur;
      image.Debut = InstantFige - DixSecondes;
      EXPECT_EQ(LignesCompteursJauge(image), c.Attendus);
  }
}

// The caption goes under the ring, across the whole width, and the ring
// moves to the middle above it; the counters in bold leave the canvas's
// font as it was, so that the next frame measures its caption alike.
TEST_F(QLGaugeInfinie, LibelleEtPoliceGardee) {
  TypeImageJauge image = Image(TProgressionAnimation::atRotate);
  image.Libelle = u"Chargement";
  image.Legendes = {TProgressCaption::pcMinMax};
  image.Valeur = 40;
  TBitmap bmp(300, 168);
  InitialiserPoliceStandard(bmp.Canvas()->Font());
  const TFont avant = *bmp.Canvas()->Font();
  const int32_t zone = 3 * std::abs(avant.Height());
  DessinerImageJauge(*bmp.Canvas(), 300, 168, image);
  EXPECT_EQ(bmp.Canvas()->Font()->Height(), avant.Height());
  EXPECT_EQ(bmp.Canvas()->Font()->Style(), avant.Style());
  EXPECT_EQ(bmp.Pixel(0, 0), EchelleGris[5]);
  // The caption: ink in its zone, centred.
  const TRect encre = EncreDans(bmp, Rect(1, 167 - zone, 299, 166), clWhite);
  ASSERT_FALSE(encre.IsEmpty());
  EXPECT_NEAR(encre.Left + encre.Right, 300, 4);
  // The ring, centred above; its hole holds the counter.
  EXPECT_EQ(bmp.Pixel(20, 60), clWhite);
  EXPECT_FALSE(EncreDans(bmp, Rect(135, 50, 165, 90), clWhite).IsEmpty());

  // No room for the caption zone (over half the height): no caption, and
  // the ring stays at the left.
  TBitmap bas2(300, 40);
  image.Legendes = {};
  DessinerImageJauge(*bas2.Canvas(), 300, 40, image);
  EXPECT_FALSE(EncreDans(bas2, Rect(1, 1, 40, 39), clWhite).IsEmpty());
  EXPECT_TRUE(EncreDans(bas2, Rect(45, 1, 299, 39), clWhite).IsEmpty());
}

// Three squares from x = counter, two pixels apart, re-entering from the
// left once the counter reaches the width.
TEST_F(QLGaugeInfinie, TroisCarres) {
  TBitmap bmp(100, 20);
  TypeImageJauge image = Image(TProgressionAnimation::at3CarresAdmin);
  image.Compteur = 10;
  DessinerImageJauge(*bmp.Canvas(), 100, 20, image);
  EXPECT_EQ(image.Compteur, 12);
  const int32_t cote = 16;
  EXPECT_EQ(bmp.Pixel(0, 0), EchelleGris[5]);
  EXPECT_EQ(bmp.Pixel(5, 10), clWhite);
  for (int i = 0; i < 3; ++i) {
    const int32_t x = 10 + i * (cote + 2);
    SCOPED_TRACE(i);
    EXPECT_EQ(bmp.Pixel(x, 10), clMaroon);
    EXPECT_EQ(bmp.Pixel(x + cote / 2, 3), GetCouleurRouge(true));
    EXPECT_EQ(bmp.Pixel(x + cote / 2, 10), GetCouleurRouge(false));
    EXPECT_EQ(bmp.Pixel(x + cote + 1, 10), clWhite);
  }
  image.Compteur = 98;
  DessinerImageJauge(*bmp.Canvas(), 100, 20, image);
  EXPECT_EQ(image.Compteur, -3 * cote);
}

// The arc grows by 4 degrees, turns by 8, shrinks by 4, and starts again.
TEST_F(QLGaugeInfinie, VariationDeVitesse) {
  TBitmap bmp(50, 50);
  for (auto [avant, apres] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 4}, {88, 92}, {92, 100}, {356, 364}, {360, 364}, {448, 0}}) {
    SCOPED_TRACE(avant);
    int32_t c = avant;
    DessinerVariationVitesse(*bmp.Canvas(), Rect(0, 0, 50, 50), c, JeuCouleursNeutre(), clWhite);
    EXPECT_EQ(c, apres);
  }
  // At 180 the quarter from 0 to 90 degrees (lower right) is drawn, as a
  // ring of half the thickness.
  TBitmap grand(120, 120);
  grand.Canvas()->Brush()->SetColor(clWhite);
  grand.Canvas()->FillRect(Rect(0, 0, 120, 120));
  int32_t c = 180;
  DessinerVariationVitesse(*grand.Canvas(), Rect(0, 0, 120, 120), c, JeuCouleursNeutre(), clWhite);
  EXPECT_EQ(grand.Pixel(100, 100), JeuCouleursNeutre().CouleurSombre);
  EXPECT_EQ(grand.Pixel(2, 60), clWhite);
  EXPECT_EQ(grand.Pixel(80, 80), clWhite);
}

// The alternating ring swaps its colours at every frame.
TEST_F(QLGaugeInfinie, AnneauAlterne) {
  TBitmap bmp(60, 60);
  TypeImageJauge image = Image(TProgressionAnimation::atAlternate);
  std::vector<TColor> haut;
  for (int i = 0; i < 2; ++i) {
    DessinerImageJauge(*bmp.Canvas(), 60, 60, image);
    // The sector from -90 degrees, near the top of the ring.
    haut.push_back(bmp.Pixel(33, 4));
    EXPECT_EQ(bmp.Pixel(30, 30), clWhite);
  }
  EXPECT_EQ(haut, (std::vector<TColor>{JeuCouleursNeutre().CouleurClaire, JeuCouleursNeutre().CouleurSombre}));
  EXPECT_TRUE(image.Bascule == false);
  EXPECT_EQ(image.Compteur, 4);
}

// With the percentage, the marks of the rotating ring show the position.
TEST_F(QLGaugeInfinie, AnneauTournantEnPourcentage) {
  TBitmap bmp(60, 60);
  TypeImageJauge image = Image(TProgressionAnimation::atRotate);
  image.Legendes = {TProgressCaption::pcPerCent};
  image.Valeur = 50;
  DessinerImageJauge(*bmp.Canvas(), 60, 60, image);
  // Dark on the right half (from the top to the bottom), grey on the left.
  EXPECT_EQ(bmp.Pixel(54, 34), JeuCouleursNeutre().CouleurSombre);
  EXPECT_EQ(bmp.Pixel(5, 25), RGB(0xE2, 0xE2, 0xE2));
  EXPECT_EQ(image.Compteur, 0);
}

// The picture loops: the program holds no frame pictures, so every frame
// shows the butterfly glyph; the loop moves every 5 frames (every 2 for the
// cube).
TEST_F(QLGaugeInfinie, BouclesDImages) {
  struct TCas {
    TProgressionAnimation Animation;
    size_t Nombre;
    TSize Taille;
    int32_t Pas;
  };
  for (const TCas& c : std::vector<TCas>{{TProgressionAnimation::atComboPapillon, 10, {84, 84}, 5},
                                         {TProgressionAnimation::atComboAbeille, 10, {84, 84}, 5},
                                         {TProgressionAnimation::atCarreQuorlin, 26, {160, 80}, 2},
                                         {TProgressionAnimation::atRotate, 0, {}, 5}}) {
    SCOPED_TRACE(U8(NomValeur(c.Animation)));
    TAnimationJauge animation;
    animation.SyncProps(200, 168, JeuCouleursNeutre(), 0, c.Animation, {}, clWhite);
    ASSERT_EQ(animation.Boucle().size(), c.Nombre);
    for (const auto& image : animation.Boucle()) {
      EXPECT_EQ(image->Width(), c.Taille.cx);
      EXPECT_EQ(image->Height(), c.Taille.cy);
      EXPECT_EQ(image->Pixel(0, 0), clWhite);
      EXPECT_FALSE(BoiteEncre(*image, clWhite).IsEmpty());
    }
    std::vector<int32_t> indices;
    for (int i = 0; i < 2 * c.Pas; ++i) {
      animation.ImageSuivante();
      indices.push_back(animation.BmpIndex());
    }
    const int32_t suivant = c.Nombre > 1 ? 1 : 0;
    EXPECT_EQ(indices[size_t(c.Pas - 2)], 0);
    EXPECT_EQ(indices[size_t(c.Pas - 1)], suivant);
    EXPECT_EQ(animation.Image().Width(), 200);
  }
  // A caption takes its zone from the height the loop pictures get.
  TAnimationJauge animation;
  animation.SyncCaptionTitle(u"Patientez", u"Import");
  EXPECT_EQ(animation.CaptionTitle(), u"Import\r\nPatientez");
  animation.SyncProps(200, 168, JeuCouleursNeutre(), 0, TProgressionAnimation::atComboPapillon, {}, clWhite);
  ASSERT_FALSE(animation.Boucle().empty());
  EXPECT_LT(animation.Boucle().front()->Height(), 84);
}

// ---------------------------------------------------------------------------
// The gauge control

// The threads of the process.
size_t NombreThreads() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

class GaugeInfinie : public QLGaugeInfinie {
protected:
  void SetUp() override {
    QLGaugeInfinie::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 300);
    FForme->SetColor(clWhite);
    FJauge = Nouveau<TQLGaugeInfinie>(FForme);
  }
  void Placer(TProgressionAnimation AAnimation, int32_t AWidth, int32_t AHeight) {
    FJauge->SetAnimationType(AAnimation);
    FJauge->SetBounds(10, 10, AWidth, AHeight);
    FJauge->SetParent(FForme);
    FForme->Show();
  }
  TForm* FForme = nullptr;
  TQLGaugeInfinie* FJauge = nullptr;
};

TEST_F(GaugeInfinie, Construction) {
  EXPECT_EQ(FJauge->Width(), 100);
  EXPECT_EQ(FJauge->Height(), 20);
  EXPECT_TRUE(FJauge->ParentColor());
  EXPECT_FALSE(FJauge->StartAuto);
  EXPECT_EQ(FJauge->Min(), 0);
  EXPECT_EQ(FJauge->Max(), 100);
  EXPECT_EQ(FJauge->Position(), 0);
  EXPECT_EQ(FJauge->JeuCouleur().Nom, u"NEUTRE");
  EXPECT_EQ(FJauge->CouleurFondArret(), GetCouleurFond());
  // A change of parent gives both backgrounds the parent's colour.
  FJauge->SetParent(FForme);
  EXPECT_EQ(FJauge->CouleurFondArret(), clWhite);
  EXPECT_EQ(FJauge->CouleurFondAnimation(), clWhite);
  EXPECT_EQ(FJauge->CouleurFondCourante(), clWhite);
}

TEST_F(GaugeInfinie, DefinirPosition) {
  struct TCas {
    int32_t Min, Max, Position;
    int32_t AttenduMin, AttenduMax, AttenduPosition;
  };
  for (const TCas& c : std::vector<TCas>{{100, 0, 150, 0, 100, 100},
                                         {5, 5, 9, 5, 5, 9},
                                         {0, 100, -3, 0, 100, 0},
                                         {-10, 10, 4, -10, 10, 4}}) {
    SCOPED_TRACE(testing::Message() << c.Min << " " << c.Max << " " << c.Position);
    FJauge->DefinirPosition(c.Min, c.Max, c.Position);
    EXPECT_EQ(FJauge->Min(), c.AttenduMin);
    EXPECT_EQ(FJauge->Max(), c.AttenduMax);
    EXPECT_EQ(FJauge->Position(), c.AttenduPosition);
  }
  FJauge->DefinirPosition(0, 50, 20);
  FJauge->ReinitialiserPosition();
  EXPECT_EQ(FJauge->Max(), 50);
  EXPECT_EQ(FJauge->Position(), 0);
}

TEST_F(GaugeInfinie, HauteurPreferee) {
  for (uint8_t i = 0; i < QlNombreValeurs(TProgressionAnimation{}); ++i) {
    const auto a = TProgressionAnimation(i);
    SCOPED_TRACE(U8(NomValeur(a)));
    FJauge->SetAnimationType(a);
    EXPECT_EQ(FJauge->HauteurPreferee(), a == TProgressionAnimation::at3CarresAdmin ? 22 : 168);
  }
}

// The animation runs on a window timer of the interface thread, at the
// animation's period; no thread is made.  Hiding stops it, showing starts
// it again only with StartAuto, and losing the window stops it first.
TEST_F(GaugeInfinie, MinuterieEtCycleDeVie) {
  // No window yet: nothing starts.
  FJauge->Demarrer();
  EXPECT_FALSE(FJauge->EstAnime());
  EXPECT_FALSE(FJauge->Minuteur().Active());

  Placer(TProgressionAnimation::atAlternate, 100, 100);
  // Once painted, so that whatever threads painting needs are there.
  Capturer(FJauge);
  const size_t threads = NombreThreads();
  FJauge->Demarrer();
  ASSERT_TRUE(FJauge->EstAnime());
  EXPECT_TRUE(FJauge->Minuteur().Active());
  EXPECT_EQ(FJauge->Minuteur().Intervalle(), 200u);
  THorlogeIhm::Avancer(1000);
  Capturer(FJauge);
  EXPECT_EQ(NombreThreads(), threads);
  // The first frame at once, then one every 200 ms: 6 frames, 2 degrees each.
  EXPECT_EQ(FJauge->Animation()->DrawPosition(), 12);
  // A second start changes nothing.
  FJauge->Demarrer();
  EXPECT_EQ(FJauge->Animation()->DrawPosition(), 12);
  // Another animation keeps running, at its own pace.
  FJauge->SetAnimationType(TProgressionAnimation::atRotate);
  EXPECT_EQ(FJauge->Minuteur().Intervalle(), 20u);

  FJauge->Hide();
  EXPECT_FALSE(FJauge->EstAnime());
  EXPECT_FALSE(FJauge->Minuteur().Active());
  FJauge->Show();
  EXPECT_FALSE(FJauge->EstAnime());

  FJauge->StartAuto = true;
  FJauge->Hide();
  FJauge->Show();
  EXPECT_TRUE(FJauge->EstAnime());
  EXPECT_TRUE(FJauge->Minuteur().Active());

  // The window goes: the gauge stops before it.
  FJauge->SetParent(nullptr);
  EXPECT_FALSE(FJauge->HandleAllocated());
  EXPECT_EQ(FJauge->Animation(), nullptr);
  EXPECT_FALSE(FJauge->Minuteur().Active());
  // Back in a window, it starts by itself.
  FJauge->SetParent(FForme);
  EXPECT_TRUE(FJauge->EstAnime());
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(NombreThreads(), threads);
  FJauge->Free();
  FJauge = nullptr;
  THorlogeIhm::Avancer(100);
}

// A running gauge follows its size once the burst of resizes is over, and
// its caption at once.
TEST_F(GaugeInfinie, ProprietesPendantLAnimation) {
  Placer(TProgressionAnimation::atSpeedVariation, 100, 100);
  Capturer(FJauge);
  FJauge->Demarrer();
  FJauge->SetBounds(10, 10, 150, 120);
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(FJauge->Animation()->Image().Width(), 100);
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(FJauge->Animation()->Image().Width(), 150);
  EXPECT_EQ(FJauge->Animation()->Image().Height(), 120);
  EXPECT_TRUE(FJauge->Minuteur().Active());
  FJauge->SetTitre(u"Import");
  FJauge->SetLibelle(u"Patientez");
  EXPECT_EQ(FJauge->Animation()->CaptionTitle(), u"Import\r\nPatientez");
  // The next frame has the caption, framed.
  THorlogeIhm::Avancer(10);
  auto capture = Capturer(FJauge);
  EXPECT_EQ(capture->Width(), 150);
  EXPECT_EQ(capture->Pixel(0, 60), EchelleGris[5]);
}

// A display delay holds the first frame back, once.
TEST_F(GaugeInfinie, DelaiAvantLaPremiereImage) {
  Placer(TProgressionAnimation::atRotate, 100, 100);
  FJauge->SetDelaiAffichage(300);
  FJauge->Demarrer();
  THorlogeIhm::Avancer(299);
  EXPECT_EQ(FJauge->Animation()->DrawPosition(), 0);
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FJauge->Animation()->DrawPosition(), 2);
  EXPECT_EQ(FJauge->Minuteur().Intervalle(), 20u);
  THorlogeIhm::Avancer(40);
  EXPECT_EQ(FJauge->Animation()->DrawPosition(), 6);
}

// The position reaches the running animation: the ring's hole shows it.
TEST_F(GaugeInfinie, PositionDansLAnimation) {
  Placer(TProgressionAnimation::atRotate, 168, 168);
  FJauge->SetProgressCaptions({TProgressCaption::pcPerCent});
  auto immobile = Capturer(FJauge);
  FJauge->Demarrer();
  auto avant = Capturer(FJauge);
  FJauge->DefinirPosition(0, 100, 50);
  THorlogeIhm::Avancer(20);
  auto apres = Capturer(FJauge);
  EXPECT_TRUE(EncreDans(*avant, Rect(60, 60, 108, 108), clWhite).IsEmpty());
  EXPECT_FALSE(EncreDans(*apres, Rect(60, 60, 108, 108), clWhite).IsEmpty());
  // Stopped, the still frame is back.
  FJauge->Arreter();
  auto arret = Capturer(FJauge);
  const TEcartImages ecart = ComparerImages(*arret, *immobile);
  EXPECT_TRUE(ecart.MemeTaille);
  EXPECT_EQ(ecart.PixelsDifferents, 0);
}

// Frames 0, 5 and 10 of the squares and of the rotating ring, on the
// window, under a frozen clock.
TEST_F(GaugeInfinie, ImagesDeReference) {
  struct TCas {
    TProgressionAnimation Animation;
    int32_t Largeur, Hauteur;
    const char* Nom;
  };
  for (const TCas& c : std::vector<TCas>{{TProgressionAnimation::at3CarresAdmin, 200, 22, "jauge-3carres"},
                                         {TProgressionAnimation::atRotate, 240, 168, "jauge-rotation"}}) {
    SCOPED_TRACE(c.Nom);
    FJauge = Nouveau<TQLGaugeInfinie>(FForme);
    FJauge->SetProgressCaptions({TProgressCaption::pcMinMax, TProgressCaption::pcElapsed});
    if (c.Animation == TProgressionAnimation::atRotate) FJauge->SetLibelle(u"Chargement des utilisateurs");
    Placer(c.Animation, c.Largeur, c.Hauteur);
    // Each gauge starts on the frozen clock: the case before moved it.
    Instant() = InstantFige;
    FJauge->DefinirPosition(0, 100, 40);
    FJauge->Demarrer();
    // Ten seconds since the start, at 40 of 100: 26 s in all.
    Instant() = InstantFige + DixSecondes;
    FJauge->DefinirPosition(0, 100, 40);
    for (int image = 0; image <= 10; ++image) {
      if (image % 5 == 0) {
        auto capture = Capturer(FJauge);
        ASSERT_EQ(capture->Width(), c.Largeur);
        EXPECT_TRUE(ConformeAReference(
            *capture, DossierReferences() / (std::string(c.Nom) + "-" + std::to_string(image) + ".png")));
      }
      THorlogeIhm::Avancer(TAnimationJauge::Periode(c.Animation));
    }
    FJauge->Free();
  }
  FJauge = nullptr;
}

} // namespace QuorlinTest::QLGaugeInfinieTest
