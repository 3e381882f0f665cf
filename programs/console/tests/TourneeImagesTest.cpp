// The console's tour, its pictures: the journal's level column shows each
// event's level as its picture (the controller's start-up events: the
// information level's blue sign); the hints that show under the pointer.
#include "programs/console/tests/TourneeEssai.h"

#include "platform/ihm/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuorlinTest::TourneeImagesTest {

class TourneeImages : public TTourneeEssai {
protected:
  // Logged in, the journal's page shown: its level column's first event's
  // cell, below the column's title.
  void CelluleDuNiveau(std::optional<TElementEcran>& ANiveau) {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    const std::optional<TElementEcran> titre = OuvrirPageJournal();
    ASSERT_TRUE(titre) << Console().Ecran();
    ANiveau = Attendre([&](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Fiche == titre->Fiche && E.X == titre->X && E.Y >= titre->Y + titre->H;
    });
    ASSERT_TRUE(ANiveau) << Console().Ecran();
  }
};

TEST_F(TourneeImages, LeNiveauDuJournalEstSonImage) {
  std::optional<TElementEcran> niveau;
  ASSERT_NO_FATAL_FAILURE(CelluleDuNiveau(niveau));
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

// The pointer rests on a button with a hint, then on the level cell of the
// journal's first event: each time the console's own hint window shows,
// near the pointer, with the words laid out (a level's word, not markup),
// white inside its frame.
TEST_F(TourneeImages, LaBulleSousLePointeur) {
  std::optional<TElementEcran> niveau;
  ASSERT_NO_FATAL_FAILURE(CelluleDuNiveau(niveau));
  const std::optional<TElementEcran> bouton = AttendreControle("TFormePrincipaleAdminServeur", "BtnAssistance");
  ASSERT_TRUE(bouton) << Console().Ecran();
  struct TCas {
    const char* Etape;
    TElementEcran Cible;
    std::string Texte;
  };
  for (const TCas& c : {TCas{"bulle-du-bouton", *bouton, "Envoyer le journal des opérations à l'assistance de QUORLIN"},
                        TCas{"bulle-du-niveau", *niveau, "Information"}}) {
    SCOPED_TRACE(c.Etape);
    // Away first, so that the rest starts on the control.
    ASSERT_TRUE(Ecran().Deplacer(5, 5));
    ASSERT_TRUE(Ecran().Deplacer(c.Cible.CentreX(), c.Cible.CentreY()));
    const std::optional<TElementEcran> bulle =
        Attendre([](const TElementEcran& E) { return E.Fiche == "bulle"; }, 10000);
    ASSERT_TRUE(bulle) << Console().Ecran();
    EXPECT_EQ(bulle->Classe, "TQLHintCommun");
    EXPECT_EQ(bulle->Texte, c.Texte);
    // Near the pointer: below it, or above it at the screen's bottom.
    EXPECT_LE(std::abs(bulle->X - c.Cible.CentreX()), bulle->L + 40) << bulle->X;
    EXPECT_LE(std::abs(bulle->Y - c.Cible.CentreY()), bulle->H + 40) << bulle->Y;
    Etape(c.Etape);
    const fs::path capture = fs::path(QUORLIN_TOURNEE_CAPTURES) / (std::string(c.Etape) + ".png");
    ASSERT_TRUE(Ecran().Capturer(capture));
    Quorlin::TBitmap image;
    ASSERT_TRUE(image.LoadFromFile(Quorlin::U(capture.string())));
    int blancs = 0, sombres = 0;
    for (int y = bulle->Y + 1; y < bulle->Y + bulle->H - 1; ++y)
      for (int x = bulle->X + 1; x < bulle->X + bulle->L - 1; ++x) {
        const uint32_t p = image.PixelARGB(x, y) & 0xFFFFFF;
        blancs += p == 0xFFFFFF;
        sombres += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
      }
    const int surface = (bulle->L - 2) * (bulle->H - 2);
    EXPECT_GT(blancs, surface / 2) << "a white hint " << capture;
    EXPECT_GT(sombres, 20) << "its words drawn " << capture;
  }
}

} // namespace QuorlinTest::TourneeImagesTest
