// The suggestion list beside an editor: it never takes the focus, and a
// choice is handled once, after the key or click that made it.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLSuggestListBox.h"

#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Stands in for the real validation: it notes the item index at the moment the choice is handled,
// which may come later than the key or click.
class TListeEssai : public TSuggestListBox {
public:
  using TSuggestListBox::TSuggestListBox;
  std::vector<int32_t> Choix;
  // Every validation of any list, counted where a freed list cannot take it.
  inline static int32_t Validations = 0;
  void Valider() override {
    ++Validations;
    Choix.push_back(ItemIndex());
  }
};

class ListeSuggestions : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 300, 200);
    FEdit = Nouveau<TEdit>(FForme);
    FEdit->SetParent(FForme);
    FForme->Show();
    FEdit->SetFocus();
    // Read before the list exists, so a test can tell a focus taken by the list from one the
    // editor never had.
    FActiveAvant = FForme->Active() && FEdit->Focused();
    FListe = Nouveau<TListeEssai>(FForme);
    FListe->SetBounds(110, 135, 150, 80);
    FListe->SetItems({u"alpha", u"beta", u"gamma"});
    FListe->AfficherSansActiver();
  }
  // Runs the application's messages, then the thread's loop, so that work deferred by a key or
  // click gets done.
  static void Pomper() {
    Application->ProcessMessages();
    TBoucle::DuThread().Traiter(0);
  }
  bool FActiveAvant = false;
  TForm* FForme = nullptr;
  TEdit* FEdit = nullptr;
  TListeEssai* FListe = nullptr;
};

TEST_F(ListeSuggestions, LaListeSeMontreEtSeChoisitSansPrendreLeFocus) {
  EXPECT_TRUE(FListe->Visible());
  // Two pixels below the first row's height falls in the second row, hence index 1.
  Cliquer(FListe, {5, FListe->ItemHeight() + 2}, mbLeft);
  Pomper();
  EXPECT_EQ(FListe->ItemIndex(), 1);
  EXPECT_TRUE(FEdit->Focused());
  EXPECT_TRUE(FActiveAvant);
  EXPECT_TRUE(FForme->Active());
  FListe->Masquer();
  EXPECT_FALSE(FListe->Visible());
}

TEST_F(ListeSuggestions, EntreeEtDoubleClicValidentUneFoisApresLeMessage) {
  FListe->SetItemIndex(2);
  uint16_t touche = VK_RETURN;
  FListe->KeyDown(touche, {});
  EXPECT_TRUE(FListe->Choix.empty());
  Pomper();
  // A second pump would expose a validation that was posted twice.
  Pomper();
  EXPECT_EQ(FListe->Choix, std::vector<int32_t>{2});
  // Y = 2 lies in the first row, so this choice adds 0 after the earlier 2, but not before the
  // next pump.
  Cliquer(FListe, {5, 2}, mbLeft, TGenreClic::Double);
  EXPECT_EQ(FListe->Choix.size(), 1u);
  Pomper();
  EXPECT_EQ(FListe->Choix, (std::vector<int32_t>{2, 0}));
}

TEST_F(ListeSuggestions, UneFenetreModaleCacheLaListe) {
  ASSERT_TRUE(FListe->Visible());
  TForm* modale = Nouveau<TForm>(nullptr);
  modale->SetBounds(400, 100, 200, 100);
  bool visiblePendant = true;
  // Runs inside the modal loop: it waits until the form is shown, samples the list once, then sets
  // the result that lets ShowModal return.
  Application->OnIdle = [&](TObjet*, bool&) {
    if (!modale->Visible() || modale->ModalResult() != mrNone) return;
    visiblePendant = FListe->Visible();
    modale->SetModalResult(mrOk);
  };
  modale->ShowModal();
  // The handler captures locals by reference, so it must go before they do.
  Application->OnIdle = nullptr;
  modale->Free();
  EXPECT_FALSE(visiblePendant);
}

TEST_F(ListeSuggestions, UneListeDetruiteAvantSonMessageNeValideRien) {
  uint16_t touche = VK_RETURN;
  // The counter is static and keeps its value from one test to the next.
  TListeEssai::Validations = 0;
  FListe->KeyDown(touche, {});
  FListe->Free();
  Pomper();
  EXPECT_EQ(TListeEssai::Validations, 0);
}

} // namespace
