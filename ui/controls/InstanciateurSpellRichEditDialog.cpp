/*
 * Runs the spelling dialog modally and hands back its text when it closes with OK. While it is
 * open, FDialogue lets EchangerTexte swap that text.
 */
#include "ui/controls/InstanciateurSpellRichEditDialog.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/controls/FicheCP_SpellRichEdit.h"

namespace Quorlin {

bool TInstanciateurRichEditDialog::Executer(TControl* AControle, int32_t AMaxCaracteres, const TRect& AAncrage,
                                            int32_t APlacementHorz, int32_t APlacementVert, const String& ATexte,
                                            String& ATexteCorrige, const TOnCountCharProc& AOnCountChar,
                                            const TOnValiderCorrection& AOnValidation,
                                            const TNotifyEvent& AOnAffichage, int32_t AMode) {
  ATexteCorrige.clear();
  TComponent* proprietaire = nullptr;
  // The search starts at the control itself and stops at the nearest form; the main form serves
  // when there is none.
  for (TControl* c = AControle; c && !proprietaire; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) proprietaire = f;
  if (!proprietaire && Application) proprietaire = Application->MainForm();
  TFormSpellRichEdit* fiche = TFormSpellRichEdit::Creer(proprietaire, AAncrage, APlacementHorz, APlacementVert, ATexte,
                                                        AMaxCaracteres, AOnCountChar, AOnValidation, AOnAffichage,
                                                        uint8_t(AMode));
  // The dialog may be destroyed during the modal loop; this weak pointer then tests false, which
  // prevents a read or a second Free.
  TPointeurFaible<TFormSpellRichEdit> vivante(fiche);
  FDialogue = fiche;
  bool corrige = false;
  try {
    if (fiche->ShowModal() == mrOk && vivante) {
      fiche->GetTexte(ATexteCorrige);
      corrige = true;
    }
  } catch (...) {
    FDialogue = nullptr;
    if (vivante) fiche->Free();
    throw;
  }
  // Cleared before the dialog is freed, so EchangerTexte returns false instead of using a dead
  // object.
  FDialogue = nullptr;
  if (vivante) fiche->Free();
  return corrige;
}

bool TInstanciateurRichEditDialog::EchangerTexte(const String& ANouveauTexte, String& ATexteCourant) {
  if (!FDialogue) return false;
  // Read before the replacement, or the caller would get its own new text back.
  FDialogue->GetTexte(ATexteCourant);
  FDialogue->SetTexte(ANouveauTexte);
  return true;
}

} // namespace Quorlin
