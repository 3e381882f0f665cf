// The waiting window with each animation of its gauge, as the skin chooses
// it: a title on two lines, the gauge at 40 of 100 in per cent, the
// "Veuillez patienter." line and the "&Interrompre" button, at 96 dpi, a
// moment into the animation, against its reference picture
// (QUORLIN_REGENERER_REFERENCES=1 writes them).
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/EssaiProgression.h"
#include "ui/controls/QLMerePatience.h"

#include <gtest/gtest.h>

namespace QuorlinTest::EcranPatienceTest {

using namespace Quorlin;
using O = TQLPatienceOption;

class EcranPatience : public TEssaiProgression, public ::testing::WithParamInterface<TProgressionAnimation> {
protected:
  void SetUp() override {
    TEssaiProgression::SetUp();
    FixerDPI(96);
  }
};

TEST_P(EcranPatience, ImageConforme) {
  const TProgressionAnimation animation = GetParam();
  const bool barre = animation == TProgressionAnimation::at3CarresAdmin;
  TQLSkinData skin(nullptr);
  skin.AnimationAttente = animation;
  auto* f = Nouveau<TQLMerePatience>(nullptr, nullptr, nullptr, TGUID::Nouveau(), u"Import des utilisateurs",
                                     TQLPatienceOptions{O::QLPOAvecInterruption, O::QLPOInfoSecondaire,
                                                        O::QLPOPourcentageProgression});
  f->SetQLSkinData(&skin);
  f->SetTexteInfo(u"Fichier 3 sur 8");
  f->Afficher();
  f->SetValeur(40);
  THorlogeIhm::Avancer(600);
  Application->ProcessMessages();

  // Numbers first: the compact window of the flat bar, the square one of
  // the others; the gauge as high as its animation wants.
  EXPECT_EQ(f->Jauge()->AnimationType(), animation);
  EXPECT_EQ(f->Width(), barre ? 360 : 280 + f->Width() - f->ClientWidth());
  if (barre) EXPECT_EQ(f->Jauge()->Height(), 22);
  EXPECT_TRUE(f->BoutonInterrompre()->Showing());
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Import des utilisateurs\r\nFichier 3 sur 8");
  EXPECT_EQ(f->Jauge()->Position(), 40);

  auto image = Capturer(f);
  // The one-pixel dark grey frame, the white inside.
  EXPECT_EQ(image->Pixel(0, 0), TColor(0x4B4B4B));
  EXPECT_EQ(image->Pixel(image->Width() - 1, image->Height() - 1), TColor(0x4B4B4B));
  EXPECT_EQ(image->Pixel(1, 1), clWhite);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / ("EcranPatience_" + U8(NomValeur(animation)) + ".png")));
  delete f;
}

INSTANTIATE_TEST_SUITE_P(, EcranPatience,
                         ::testing::Values(TProgressionAnimation::at3CarresAdmin, TProgressionAnimation::atRotate,
                                           TProgressionAnimation::atAlternate,
                                           TProgressionAnimation::atSpeedVariation,
                                           TProgressionAnimation::atComboPapillon,
                                           TProgressionAnimation::atComboAbeille,
                                           TProgressionAnimation::atCarreQuorlin),
                         [](const ::testing::TestParamInfo<TProgressionAnimation>& AInfo) {
                           return U8(NomValeur(AInfo.param));
                         });

} // namespace QuorlinTest::EcranPatienceTest
