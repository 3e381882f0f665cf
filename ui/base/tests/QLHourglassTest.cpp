#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLHourglass.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/EssaiProgression.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHourglassTest {

using namespace Quorlin;

constexpr TDateTime Midi = InstantFige;

class Hourglass : public TEssaiProgression {
protected:
  void SetUp() override {
    TEssaiProgression::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 300, 200);
    FSablier = Nouveau<THourglass>(FForme);
    FSablier->SetBounds(10, 10, 100, 100);
    FSablier->OnRecreateBuffer = [this](TObjet*) { ++FReconstructions; };
    FSablier->SetParent(FForme);
  }
  TForm* FForme = nullptr;
  THourglass* FSablier = nullptr;
  int FReconstructions = 0;
};

TEST_F(Hourglass, Police) {
  EXPECT_EQ(FSablier->Font()->Size(), 7);
  EXPECT_TRUE(FSablier->Font()->Style().Contient(fsBold));
  EXPECT_EQ(FSablier->Font()->Color(), EchelleGris[8]);
}

// The dial is painted again, at once and even before the window's first
// paint, only when the progress moved by more than 1/90 of the range since
// it last was; hidden, it is not painted.
TEST_F(Hourglass, RepeintAuDelaDUnQuatreVingtDixieme) {
  EXPECT_FALSE(FSablier->DejaPeint());
  FSablier->DefinirProgression(Midi, 0, 90, 1);
  EXPECT_TRUE(FSablier->DejaPeint());
  EXPECT_EQ(FReconstructions, 0);
  EXPECT_EQ(FSablier->DernierePosition(), 0);
  FSablier->DefinirProgression(Midi, 0, 90, 1.5);
  EXPECT_EQ(FReconstructions, 1);
  EXPECT_EQ(FSablier->DernierePosition(), 1.5);
  // Measured from the last painting: exactly 1/90 is not enough.
  FSablier->DefinirProgression(Midi, 0, 900, 11.5);
  FSablier->DefinirProgression(Midi, 0, 900, 6);
  EXPECT_EQ(FReconstructions, 1);
  FSablier->DefinirProgression(Midi, 0, 900, 11.75);
  EXPECT_EQ(FReconstructions, 2);
  // An empty range or a hidden dial: nothing.
  FSablier->DefinirProgression(Midi, 5, 5, 80);
  FSablier->Hide();
  FSablier->DefinirProgression(Midi, 0, 900, 500);
  EXPECT_EQ(FReconstructions, 2);
  EXPECT_EQ(FSablier->DernierePosition(), 11.75);
  FSablier->Show();
  FSablier->RemettreAZero();
  EXPECT_EQ(FSablier->DernierePosition(), 0);
  FSablier->DefinirProgression(Midi, 0, 900, 11);
  EXPECT_EQ(FReconstructions, 3);
}

// The time still needed at the rate seen so far; nothing before any
// progress.
TEST_F(Hourglass, TempsRestant) {
  struct TCas {
    double Min, Max, Position;
    TDateTime Debut;
    String Attendu;
  };
  for (const TCas& c : std::vector<TCas>{{0, 100, 25, Midi - DixSecondes, u"31s restante(s)"},
                                         {0, 100, 50, Midi - DixSecondes, u"11s restante(s)"},
                                         {0, 100, 100, Midi - DixSecondes, u"1s restante(s)"},
                                         {50, 150, 60, Midi - 1.0 / 86400, u"10s restante(s)"},
                                         {0, 100, 0, Midi - DixSecondes, u""},
                                         {100, 100, 100, Midi - DixSecondes, u""}}) {
    SCOPED_TRACE(c.Position);
    FSablier->DefinirProgression(c.Debut, c.Min, c.Max, c.Position);
    EXPECT_EQ(FSablier->TexteTempsRestant(), c.Attendu);
  }
}

// The dial at a quarter, in light and dark mode.
TEST_F(Hourglass, ImagesDeReference) {
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    FForme->SetColor(GetCouleurFond());
    FSablier->SetColor(GetCouleurFond());
    FForme->Show();
    FSablier->RemettreAZero();
    FSablier->DefinirProgression(Midi - DixSecondes, 0, 100, 25);
    auto capture = Capturer(FSablier);
    ASSERT_EQ(capture->Width(), 100);
    // The sectors fill the top right quarter only.
    EXPECT_EQ(capture->Pixel(52, 10), EchelleGris[5]);
    EXPECT_EQ(capture->Pixel(30, 10), EchelleGris[2]);
    EXPECT_TRUE(ConformeAReference(*capture, DossierReferences() /
                                                 (sombre ? "sablier-25-sombre.png" : "sablier-25-clair.png")));
  }
}

} // namespace QuorlinTest::QLHourglassTest
