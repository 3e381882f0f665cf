// The spelling screens against their reference pictures
// (QUORLIN_REGENERER_REFERENCES=1 writes them): the rich edit with its
// errors marked, its footer counter and its caption band, and the
// correction dialog on its first error.
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/FicheCP_SpellRichEdit.h"
#include "ui/controls/InstanciateurSpellRichEditDialog.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/tests/support/CorrecteurEssai.h"
#include "ui/controls/tests/support/PiloteCorrection.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::EcranSpellRichEditTest {

using namespace Quorlin;

// Paints a form holding a spelling edit, then the correction dialog, and compares each capture
// with a stored picture. The fixture installs a scripted checker, so the errors come from the test
// and not from a system dictionary, and both screens take the same skin. Spelling is checked on
// the manual clock: one test moves the time itself, the other acts from a step played during the
// dialog's wait, and each captures once the errors are found.
class EcranSpellRichEdit : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FCorrecteur = Nouveau<TCorrecteurEssai>();
    FCorrecteur->Fautes[u"erreurr"] = {u"erreur", u"erreurs", u"errer"};
    FCorrecteur->AjouterDico(u"fr-FR", u"Français", true);
    // Installed once its words are filled in; TearDown takes it out again before the base class
    // closes down.
    FInstalle.emplace(FCorrecteur.Get());
    FSkin.JeuCouleurs.Nom = u"NEUTRE";
  }
  void TearDown() override {
    FInstalle.reset();
    TEssaiIhm::TearDown();
  }

  TPoliceIconesEssai FPolice;
  TRef<TCorrecteurEssai> FCorrecteur;
  std::optional<TCorrecteurInstalle> FInstalle;
  TQLSkinData FSkin{nullptr};
};

// 44 characters with two errors: "erreurr" at 19 to 25, listed in Fautes, and the second "le" at
// 33, a repeated word that needs no entry there.
const char16_t* const KTexte = u"Bonjour, voici une erreurr et le le doublon.";

TEST_F(EcranSpellRichEdit, ErreursCompteurEtBandeau) {
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  forme->SetBounds(0, 0, 420, 190);
  forme->SetQLSkinData(&FSkin);
  auto* edit = Nouveau<TQLSpellRichEdit>(forme);
  edit->SetParent(forme);
  edit->SetBounds(12, 12, 380, 110);
  edit->SetCaptionBande(u"Commentaire de l'administrateur");
  edit->SetShowCaption(true);
  edit->SetMaxLength(100);
  edit->SetWantReturns(false);
  // No caret in the picture: the focus on a button.
  auto* autre = Nouveau<TQLButton>(forme);
  autre->SetParent(forme);
  autre->SetBounds(12, 140, 120, 22);
  autre->SetCaption(u"Envoyer");
  forme->Show();
  Application->ProcessMessages();
  autre->SetFocus();
  edit->SetText(KTexte);
  edit->SetSelStart(26);
  // The check waits for this delay after a change of text; moving the clock by that much makes the
  // marks appear without really waiting.
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  ASSERT_EQ(edit->Marques().size(), 2u);
  EXPECT_EQ(edit->InfoCompteur().FCaption, u"44/100");
  Application->ProcessMessages();
  auto image = Capturer(forme);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "SpellRichEdit_erreurs.png"));
}

TEST_F(EcranSpellRichEdit, DialogueDeCorrectionSurSaPremiereErreur) {
  TRef<TInstanciateurRichEditDialog> instanciateur = Nouveau<TInstanciateurRichEditDialog>();
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  forme->SetBounds(0, 0, 300, 200);
  forme->SetQLSkinData(&FSkin);
  forme->Show();
  Application->ProcessMessages();
  bool compare = false;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    // Returning false asks to be called again: the dialog is not ready while its timer still runs
    // or while no error is selected.
    if (D->NextTimer->Enabled() || D->RichEditCorrecteurSaisie->SelLength() == 0) return false;
    D->SetQLSkinData(&FSkin);
    Application->ProcessMessages();
    auto image = Capturer(D);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheCorrection.png"));
    // Proves that the step got as far as the picture; without it, a dialog that found no error
    // would leave the test with nothing compared.
    compare = true;
    D->SetModalResult(mrCancel);
    return true;
  }});
  String corrige;
  instanciateur->Executer(forme, 0, TRect{}, 0, 2, KTexte, corrige, nullptr, nullptr, nullptr, 1);
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_TRUE(compare);
}

} // namespace QuorlinTest::EcranSpellRichEditTest
