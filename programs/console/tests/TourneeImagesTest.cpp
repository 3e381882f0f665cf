// The console's tour, its pictures: the journal's level column shows each
// event's level as its picture (the controller's start-up events: the
// information level's blue sign).
#include "programs/console/tests/TourneeEssai.h"

#include "platform/ihm/Bitmap.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeImagesTest {

using TourneeImages = TTourneeEssai;

TEST_F(TourneeImages, LeNiveauDuJournalEstSonImage) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Journal des opérations"));
  // The level column's title, then its first event's cell below it.
  const std::optional<TElementEcran> titre =
      Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Niv."; });
  ASSERT_TRUE(titre) << Console().Ecran();
  const std::optional<TElementEcran> niveau = Attendre([&](const TElementEcran& E) {
    return E.Classe == "cellule" && E.Fiche == titre->Fiche && E.X == titre->X && E.Y >= titre->Y + titre->H;
  });
  ASSERT_TRUE(niveau) << Console().Ecran();
  Etape("journal-niveaux-en-images");
  // The cell as the screen shows it: the sign's blue, a disc's worth.
  const fs::path capture = fs::path(QUORLIN_TOURNEE_CAPTURES) / "niveau-du-journal.png";
  ASSERT_TRUE(Ecran().Capturer(capture));
  Quorlin::TBitmap image;
  ASSERT_TRUE(image.LoadFromFile(Quorlin::U(capture.string())));
  int bleus = 0;
  for (int y = niveau->Y; y < niveau->Y + niveau->H; ++y)
    for (int x = niveau->X; x < niveau->X + niveau->L; ++x) {
      const uint32_t p = image.PixelARGB(x, y);
      bleus += ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) > 0x50 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) > 0xC0;
    }
  EXPECT_GE(bleus, 60) << "the information sign in the level cell " << capture;
}

} // namespace QuorlinTest::TourneeImagesTest
