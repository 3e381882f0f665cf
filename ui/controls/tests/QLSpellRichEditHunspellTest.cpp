// The spell-checking rich edit and its correction dialog over the real
// checker on Debian's French dictionary (hunspell-fr), a spelling folder of
// the test's own, the interface in French: the marks, the word menu and the
// repeated word as a user meets them.
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLMSQuorlinSpellChecker.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/DossierOrthographeEssai.h"
#include "ui/controls/FicheCP_SpellRichEdit.h"
#include "ui/controls/InstanciateurSpellRichEditDialog.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/tests/support/CorrecteurEssai.h"
#include "ui/controls/tests/support/PiloteCorrection.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::QLSpellRichEditHunspellTest {

using namespace Quorlin;

// The checker is the real one, so what it finds depends on the installed dictionary. The edit is
// shown and focused by SetUp itself, with the checker already in place.
class SpellRichEditHunspell : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A fatal failure here keeps the test body from running. TearDown still runs, and resetting
    // the optionals not yet filled does nothing.
    ASSERT_TRUE(LangueHunspellDisponible(u"fr-FR")) << "the package hunspell-fr is needed";
    // The folder comes before the checker, so the checker starts on the test's own spelling files.
    FDossier.emplace();
    FCorrecteur = Nouveau<TMSQuorlinSpellChecker>();
    ASSERT_EQ(FCorrecteur->GetLang(), u"fr-FR");
    FInstalle.emplace(FCorrecteur.Get());
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 420, 260);
    FEdit = Nouveau<TQLSpellRichEdit>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(10, 10, 300, 120);
    FForme->Show();
    Application->ProcessMessages();
    FEdit->SetFocus();
    Application->ProcessMessages();
  }
  // The reverse of SetUp: the menu closed and its messages handled, then the checker uninstalled,
  // released, and its folder removed last, when nothing uses it any more.
  void TearDown() override {
    FermerMenu();
    Application->ProcessMessages();
    FInstalle.reset();
    FCorrecteur = nullptr;
    FDossier.reset();
    TEssaiIhm::TearDown();
  }
  // Opens the menu on the character at that position and returns its labels, empty if no menu
  // appeared. An earlier menu is closed first, or its entries could be read in place of the new
  // ones.
  std::vector<std::string> MenuSur(int32_t APosition) {
    FermerMenu();
    const TPoint p = FEdit->PositionCaractere(APosition);
    // A little right of and below the character's corner, to fall on it and not on the edge with
    // its neighbour.
    DemanderMenuContextuel(FEdit, {p.X + 2, p.Y + 4});
    std::vector<TElementMenuMontre> elements;
    TPoint ecran;
    std::vector<std::string> r;
    if (MenuMontre(elements, ecran))
      for (const auto& e : elements) r.push_back(e.Libelle);
    return r;
  }

  std::optional<TDossierOrthographeEssai> FDossier;
  TRef<IQuorlinSpellChecker> FCorrecteur;
  std::optional<TCorrecteurInstalle> FInstalle;
  TForm* FForme = nullptr;
  TQLSpellRichEdit* FEdit = nullptr;
};

TEST_F(SpellRichEditHunspell, FauteEtMotRepeteMarquesEtMenus) {
  // "Bonjour" and the break take 0 to 7 and "une " 8 to 11. "erreurr" follows on 12 to 18, the
  // first "le" on 20 and the repeated one on 23. The colours are stored blue first: 0x0000FF is
  // red, 0xFF00FF magenta.
  TaperTexte(FEdit, u"Bonjour");
  TaperTouche(FEdit, VK_RETURN, {}, u"\r");
  TaperTexte(FEdit, u"une erreurr le le chat");
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  // A line break counts one: "erreurr" starts at 12.
  const std::vector<TMarqueTexte> attendues{{12, 7, smOndulation, TColor(0x0000FF)},
                                            {23, 2, smPointille, TColor(0xFF00FF)}};
  EXPECT_EQ(FEdit->Marques(), attendues);

  const auto faute = MenuSur(14);
  ASSERT_FALSE(faute.empty());
  EXPECT_EQ(faute[0], "Ajouter au dictionnaire");
  // The suggestions come after this entry and a dash. "erreur" is looked for anywhere among them,
  // since their number and order belong to the dictionary.
  const auto separateur = std::find(faute.begin() + 1, faute.end(), "Afficher le correcteur avancé");
  ASSERT_NE(separateur, faute.end());
  ASSERT_LT(separateur + 2, faute.end());
  EXPECT_EQ(*(separateur + 1), "-");
  EXPECT_NE(std::find(separateur + 2, faute.end(), "erreur"), faute.end());
  ASSERT_TRUE(ChoisirDansMenu("erreur"));
  Application->ProcessMessages();
  EXPECT_EQ(FEdit->Text(), u"Bonjour\r\nune erreur le le chat");

  // The repetition moved one to the left; the next pass knows it there.
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  EXPECT_EQ(MenuSur(22)[0], "Effacer mot dupliqué");
  ASSERT_TRUE(ChoisirDansMenu("Effacer mot dupliqué"));
  Application->ProcessMessages();
  // The word goes without the blanks around it, so two remain side by side; the next pass finds
  // nothing to mark there.
  EXPECT_EQ(FEdit->Text(), u"Bonjour\r\nune erreur le  chat");
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  EXPECT_TRUE(FEdit->Marques().empty());
}

// Executer runs the dialog to its end, so the pilot's step acts from inside that call. The step
// copies what it sees into locals and the checks are made after the return.
TEST_F(SpellRichEditHunspell, LeDialogueProposeDAbordDeSupprimerLeDoublon) {
  auto instanciateur = Nouveau<TInstanciateurRichEditDialog>();
  TRef<IInstanciateurSpellRichEditDialog> garde(instanciateur);
  std::vector<String> liste;
  // Both start true, so the two EXPECT_FALSE below prove that the step ran and read the buttons.
  bool appliquer = true, ignorer = true;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    // Until the timer has stopped and the list is filled the dialog is not ready, and false tells
    // the pilot that the step is not done.
    if (D->NextTimer->Enabled() || D->ListboxSuggestions->Count() == 0) return false;
    liste = D->ListboxSuggestions->Items();
    appliquer = D->BtnAppliquerCorrection->Enabled();
    ignorer = D->BtnIgnoreAll->Enabled();
    // The step selects no line itself: the double-click takes the line the dialog has chosen, here
    // the removal of the repeated word.
    D->ListboxSuggestionsDblClick(D);
    return true;
  }});
  String corrige;
  const bool ok = instanciateur->Executer(FEdit, 0, TRect{}, 0, 2, u"le le chat", corrige, nullptr, nullptr, nullptr, 1);
  // Checked first: a blocked pilot would make the results below meaningless.
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_TRUE(ok);
  ASSERT_FALSE(liste.empty());
  EXPECT_EQ(liste[0], u"Supprimer le mot en doublon");
  EXPECT_FALSE(appliquer);
  EXPECT_FALSE(ignorer);
  EXPECT_EQ(corrige, u"le  chat");
}

} // namespace QuorlinTest::QLSpellRichEditHunspellTest
