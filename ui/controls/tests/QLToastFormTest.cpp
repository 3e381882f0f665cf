#include "platform/ihm/Application.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontImage.h"
#include "ui/controls/InstanciateurToast.h"
#include "ui/controls/QLForm.h"
#include "ui/controls/QLToastForm.h"

#include "ui/base/tests/PoliceIconesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLToastFormTest {

using namespace Quorlin;

class QLToastForm : public TEssaiIhm {
protected:
  TPoliceIconesEssai FPolice;
  void SetUp() override {
    TEssaiIhm::SetUp();
    ASSERT_NE(FPolice.Handle(), 0u);  // registered as the console does at start-up
    FPrincipale = Nouveau<TQLCustomForm>(nullptr);
    FPrincipale->SetBounds(200, 100, 1000, 700);
    Application->SetMainForm(FPrincipale);
    FPrincipale->Show();
  }
  void TearDown() override {
    InstanciateurToast = nullptr;
    TEssaiIhm::TearDown();
  }
  // The screen rectangle of the control's client area.
  static TRect ClientEcran(TControl* AControle) {
    const TPoint o = AControle->ClientToScreen(Point(0, 0));
    return Rect(o.X, o.Y, o.X + AControle->ClientWidth(), o.Y + AControle->ClientHeight());
  }
  static std::vector<Quorlin::TQLToastForm*> Toasts(TComponent* AForme) {
    std::vector<Quorlin::TQLToastForm*> r;
    for (int32_t i = 0; i < AForme->ComponentCount(); ++i)
      if (auto* t = dynamic_cast<Quorlin::TQLToastForm*>(AForme->Components(i))) r.push_back(t);
    return r;
  }
  TQLCustomForm* FPrincipale = nullptr;
};

// Without a control the toast belongs to the main form and is centred on
// it; a bottom-right toast over a panel keeps two scroll-bar widths (17 px
// at 96 dpi) from the panel's right and bottom edges, and belongs to the
// panel's form.
TEST_F(QLToastForm, PlacementSurLaReference) {
  TRef<IToast> toast(Nouveau<Quorlin::TQLToastForm>(nullptr));
  auto* forme = dynamic_cast<Quorlin::TQLToastForm*>(toast.Get());
  ASSERT_NE(forme, nullptr);
  EXPECT_EQ(forme->Owner(), FPrincipale);
  EXPECT_EQ(forme->ControleReference(), FPrincipale);
  EXPECT_EQ(forme->Width(), 240);
  EXPECT_EQ(forme->Height(), 50);
  toast->Afficher(uint8_t(TypeGenreToast::gtSucces), u"Enregistré", false);
  const TRect principale = ClientEcran(FPrincipale);
  EXPECT_EQ(forme->Left(), (principale.Left + principale.Right) / 2 - 120);
  EXPECT_EQ(forme->Top(), (principale.Top + principale.Bottom) / 2 - 25);

  auto* panneau = Nouveau<TCustomPanel>(FPrincipale);
  panneau->SetParent(FPrincipale);
  panneau->SetBounds(50, 40, 600, 400);
  TRef<IToast> coin(Nouveau<Quorlin::TQLToastForm>(panneau));
  auto* formeCoin = dynamic_cast<Quorlin::TQLToastForm*>(coin.Get());
  EXPECT_EQ(formeCoin->Owner(), FPrincipale);
  coin->Afficher(uint8_t(TypeGenreToast::gtAlerte), u"Attention", true);
  const TRect p = ClientEcran(panneau);
  EXPECT_EQ(formeCoin->Left(), p.Right - 240 - 34);
  EXPECT_EQ(formeCoin->Top(), p.Bottom - 50 - 34);
}

// A form's toasts come from the instantiator: one window per form, a second
// toast replacing text, pictogram and colour of the first in place; a click
// on it hides it at once; the window goes with the last reference.
TEST_F(QLToastForm, UneFenetreParFormeEtClicQuiMasque) {
  EXPECT_EQ(TRef<IInstanciateurToast>(Nouveau<TInstanciateurToast>())->CreerToast(nullptr), nullptr);
  InstanciateurToast = TRef<IInstanciateurToast>(Nouveau<TInstanciateurToast>());
  FPrincipale->AfficherToast(uint8_t(TypeGenreToast::gtSucces), u"Enregistré", true);
  std::vector<Quorlin::TQLToastForm*> vus = Toasts(FPrincipale);
  ASSERT_EQ(vus.size(), 1u);
  Quorlin::TQLToastForm* premier = vus[0];
  const TPoint place = Point(premier->Left(), premier->Top());
  EXPECT_TRUE(premier->EstVisible());
  EXPECT_EQ(premier->Color(), RGB(0x00, 0x57, 0x34));

  FPrincipale->AfficherToast(uint8_t(TypeGenreToast::gtAlerte), u"Échec de l'envoi", true);
  vus = Toasts(FPrincipale);
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_EQ(vus[0], premier);
  EXPECT_EQ(premier->ShowCaption(), u"Échec de l'envoi");
  EXPECT_EQ(premier->Color(), RGB(0xB5, 0x00, 0x00));
  EXPECT_EQ(premier->QuorFontImage()->InfoChar().FCodeChar, TypeCodeChar(0xF071));
  EXPECT_EQ(Point(premier->Left(), premier->Top()), place);

  Cliquer(premier, Point(200, 25), mbLeft, TGenreClic::Appui);
  Cliquer(premier, Point(200, 25), mbLeft, TGenreClic::Relache);
  EXPECT_FALSE(premier->EstVisible());
  FPrincipale->AfficherToast(uint8_t(TypeGenreToast::gtInformation), u"Bis", false);
  EXPECT_TRUE(premier->EstVisible());
  Cliquer(premier->QuorFontImage()->Parent(), Point(premier->QuorFontImage()->Left() + 2, 20), mbLeft,
          TGenreClic::Appui);
  Cliquer(premier->QuorFontImage()->Parent(), Point(premier->QuorFontImage()->Left() + 2, 20), mbLeft,
          TGenreClic::Relache);
  EXPECT_FALSE(premier->EstVisible()) << "a click on the pictogram hides it too";

  // A reference given out owns its window...
  TRef<IToast> autre = InstanciateurToast->CreerToast(FPrincipale);
  ASSERT_EQ(Toasts(FPrincipale).size(), 2u);
  TPointeurFaible<Quorlin::TQLToastForm> fenetreAutre(Toasts(FPrincipale)[1]);
  autre = nullptr;
  EXPECT_EQ(fenetreAutre.Get(), nullptr);
  // ...unless its form goes first: the reference then does nothing.
  TRef<IToast> survivant = InstanciateurToast->CreerToast(FPrincipale);
  TPointeurFaible<Quorlin::TQLToastForm> faible(premier);
  FPrincipale->Free();
  FPrincipale = nullptr;
  EXPECT_EQ(faible.Get(), nullptr);
  survivant->Afficher(uint8_t(TypeGenreToast::gtSucces), u"Trop tard", false);
  EXPECT_FALSE(survivant->EstVisible());
  survivant = nullptr;
}

// Each kind's pictogram and colour ($BBGGRR); a temporary toast hides by
// its own timer.
TEST_F(QLToastForm, GenresEtToastTemporaire) {
  struct TCas {
    uint8_t Genre;
    TypeCodeChar Glyphe;
    TColor Fond;
  };
  const TCas cas[] = {{uint8_t(TypeGenreToast::gtSucces), 0xF00C, 0x345700},
                      {uint8_t(TypeGenreToast::gtInformation), 0xE931, 0xA85900},
                      {uint8_t(TypeGenreToast::gtRemarque), 0xF12A, 0xB40091},
                      {uint8_t(TypeGenreToast::gtAlerte), 0xF071, 0x0000B5}};
  for (const TCas& c : cas) {
    EXPECT_EQ(Quorlin::TQLToastForm::GlyphePour(c.Genre), c.Glyphe) << int(c.Genre);
    EXPECT_EQ(Quorlin::TQLToastForm::CouleurPour(c.Genre), c.Fond) << int(c.Genre);
  }
  TRef<IToast> toast(Nouveau<Quorlin::TQLToastForm>(FPrincipale));
  auto* forme = dynamic_cast<Quorlin::TQLToastForm*>(toast.Get());
  toast->AfficherToastTemporaire(uint8_t(TypeGenreToast::gtRemarque), u"Copié", false, 1500);
  EXPECT_TRUE(toast->EstVisible());
  EXPECT_EQ(Toasts(forme).size(), 0u) << "no toast over the toast";
  forme->Minuterie(TToastHote::KMinuterieToast);
  EXPECT_FALSE(toast->EstVisible());
}

// The four kinds as shown: the kind's colour all over, the text in white
// bold right of the pictogram, against their reference pictures.
TEST_F(QLToastForm, EcranDesQuatreGenres) {
  struct TCas {
    uint8_t Genre;
    const char* Texte;
    const char* Nom;
  };
  const TCas cas[] = {{uint8_t(TypeGenreToast::gtSucces), "Modifications enregistrées", "succes"},
                      {uint8_t(TypeGenreToast::gtInformation), "Synchronisation en cours", "information"},
                      {uint8_t(TypeGenreToast::gtRemarque), "Aucun changement", "remarque"},
                      {uint8_t(TypeGenreToast::gtAlerte), "Échec de l'envoi du courriel", "alerte"}};
  for (const TCas& c : cas) {
    TRef<IToast> toast(Nouveau<Quorlin::TQLToastForm>(FPrincipale));
    auto* forme = dynamic_cast<Quorlin::TQLToastForm*>(toast.Get());
    const String texte = U(c.Texte);
    toast->Afficher(c.Genre, texte, true);
    auto image = Capturer(forme);
    const TColor fond = Quorlin::TQLToastForm::CouleurPour(c.Genre);
    EXPECT_EQ(image->Pixel(120, 3), fond) << c.Nom;
    const TRect encre = BoiteEncre(*image, fond);
    EXPECT_LT(encre.Left, 20) << c.Nom << ": the pictogram at the left";
    int32_t blancs = 0;
    for (int32_t x = 40; x < 230; ++x)
      for (int32_t y = 10; y < 40; ++y) blancs += image->Pixel(x, y) == clWhite;
    EXPECT_GT(blancs, 30) << c.Nom << ": the white text";
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (std::string("Toast_") + c.Nom + ".png")));
  }
}

} // namespace QuorlinTest::QLToastFormTest
