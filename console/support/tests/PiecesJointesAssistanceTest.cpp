// The attachments of a support request: the clipboard's picture taken when
// the attachment is made (none: not available), and the event journal,
// chosen at once.
#include "console/support/PiecesJointesAssistance.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace PiecesJointesAssistanceTest {

class PiecesJointesAssistance : public QuorlinTest::TEssaiIhm {};

TEST_F(PiecesJointesAssistance, CaptureDuPressePapiers) {
  FixerTextePressePapiers(u"du texte seulement");
  TRef<IPieceJointeCourrierAssistance> sansImage(Nouveau<TPieceJointeCaptureEcran>());
  EXPECT_FALSE(sansImage->EstDisponible());
  EXPECT_FALSE(sansImage->GetJointe());
  TMemoryStream vide;
  EXPECT_FALSE(sansImage->EcrireDansFlux(vide));

  // A 3 x 2 picture, as a screenshot tool leaves it.
  TBitmap image;
  image.SetSize(3, 2);
  ASSERT_TRUE(FixerImagePressePapiers(image.EnregistrerPng()));
  TRef<IPieceJointeCourrierAssistance> capture(Nouveau<TPieceJointeCaptureEcran>());
  FixerTextePressePapiers(u"plus tard");
  EXPECT_TRUE(capture->EstDisponible());
  EXPECT_FALSE(capture->GetJointe());
  EXPECT_TRUE(capture->AvecCaseACocher());
  EXPECT_EQ(capture->GetLibelle(), u"Joindre la capture d'écran");
  EXPECT_EQ(capture->GetNomFichier(), u"CaptureEcran.png");
  TBytesStream flux;
  ASSERT_TRUE(capture->EcrireDansFlux(flux));
  ASSERT_GT(flux.Bytes().size(), 8u);
  EXPECT_EQ(std::string(flux.Bytes().begin() + 1, flux.Bytes().begin() + 4), "PNG");
  TBitmap relue;
  ASSERT_TRUE(relue.ChargerDepuisOctets(flux.Bytes().data(), flux.Bytes().size()));
  EXPECT_EQ(relue.Width(), 3);
  EXPECT_EQ(relue.Height(), 2);
}

} // namespace PiecesJointesAssistanceTest
