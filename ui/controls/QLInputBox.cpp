/*
 * Builds a panel with a prompt and a field, runs it in a modal dialog, and returns the typed text
 * or the default, while a weak global pointer gives access to the field during the run.
 */
#include "ui/controls/QLInputBox.h"

#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <memory>

namespace Quorlin {

namespace {

// Weak, so it does not keep the field alive and reads null if the field is destroyed before
// InputBox clears it.
TPointeurFaible<TQLEdit> GChampInputBox;

} // namespace

String InputBox(const String& ACaption, const String& APrompt, const String& ADefaut) {
  // The content is the caller's: the box only borrows it.
  std::unique_ptr<TQLSkinPanel> contenu(Nouveau<TQLSkinPanel>(nullptr));
  contenu->SetBevelOuter(bvNone);
  contenu->SetBounds(0, 0, ValeurAuDPI(300), ValeurAuDPI(46));
  auto* invite = Nouveau<TQLLabel>(contenu.get());
  invite->SetParent(contenu.get());
  invite->SetCaption(APrompt);
  invite->SetBounds(0, 0, ValeurAuDPI(300), ValeurAuDPI(16));
  auto* champ = Nouveau<TQLEdit>(contenu.get());
  champ->SetParent(contenu.get());
  champ->SetBounds(0, ValeurAuDPI(20), ValeurAuDPI(300), ValeurAuDPI(22));
  champ->SetText(ADefaut);
  champ->SelectAll();
  auto* boite = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBOK, QLBCancel},
                                                   ACaption, contenu.get());
  boite->SetActiveControl(champ);
  GChampInputBox = champ;
  const TModalResult r = boite->Executer(true);
  // Read while the field still exists: it belongs to contenu, which is destroyed when the function
  // returns, after boite.
  const String texte = champ->Text();
  GChampInputBox = nullptr;
  boite->Free();
  return r == mrOk ? texte : ADefaut;
}

TQLEdit* ChampInputBoxAffichee() { return GChampInputBox.Get(); }

} // namespace Quorlin
