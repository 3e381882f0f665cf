// The small editor of one option value of any kind the options window
// edits: a number, a 64-bit number, a text, a set (as text, or one box per
// value name), a date, or a choice among value names; and the dialog that
// shows it over a control and answers the value read back.
#pragma once

#include "foundation/SauvegardeurProprietes.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLSkinFrame.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TControl;
class TQLBoiteDeDialogueGenerale;
class TQLCheckBox;
class TQLComboBox;
class TQLEdit;
class TQLEditDateCalendar;
class TQLNumericEdit;
class TQLScrollBox;
class TQLSkinData;
class TQLSkinPanel;

// The editor's kinds, in the order of the values they edit (Integer,
// Cardinal, Int64, Double, String, set, date).
QL_ENUMERATION(TypeSaisieDiverse, sdInteger, sdCardinal, sdInt64, sdDouble, sdString, sdSet, sdDateTime)

// Highest height of the editor; beyond it the boxes scroll.
inline constexpr int32_t KHauteurMaxSaisieDiverse = 800;

class TFrameDeSaisieDiverse : public TQLSkinFrame {
  QL_CLASSE(TFrameDeSaisieDiverse, TQLSkinFrame)
public:
  explicit TFrameDeSaisieDiverse(TComponent* AOwner);
  ~TFrameDeSaisieDiverse() override;

  // Shows the control of the kind (the others hidden) holding AValeur:
  // with names, a choice (an Integer's item is its value less AOffset) or,
  // for a set, one box per name, checked when bit (position + AOffset) is
  // set.  ATailleSet: the set's size in bytes.
  void Remplir(TypeSaisieDiverse AGenre, const TypeValeurProp& AValeur, const std::vector<String>& ANoms,
               int32_t AOffset, int32_t ATailleSet);
  // The value shown, of the kind filled; False when it does not read back
  // (no choice, a text that is no 64-bit number or no set, a set of no
  // byte), AValeur then untouched.  A set with names is built from the
  // boxes alone: the bits no name covers are cleared.
  bool Lire(TypeValeurProp& AValeur) const;
  // The bottom of the shown control with its margin (the boxes stacked),
  // at most KHauteurMaxSaisieDiverse.
  int32_t HauteurContenu() const;
  // The control that takes the focus when the frame shows.
  TWinControl* ControleEdite() const { return FControleEdite; }
  const std::vector<TQLCheckBox*>& Coches() const { return FCoches; }
  TypeSaisieDiverse Genre() const { return FGenre; }

  // Enter released in a text or number field.
  std::function<void()> SurValidation;

  TQLSkinPanel* PanelScrollBox = nullptr;
  TQLScrollBox* ScrollBoxSaisie = nullptr;
  TQLComboBox* ComboSaisie = nullptr;
  TQLEdit* EditChaine = nullptr;
  TQLNumericEdit* EditNumerique = nullptr;
  TQLEditDateCalendar* EditDate = nullptr;

protected:
  void DoShowingChanged() override;

private:
  void EditKeyUp(uint16_t& AKey);
  void Montrer(TWinControl* AControle);

  TypeSaisieDiverse FGenre = TypeSaisieDiverse::sdString;
  std::vector<String> FNoms;
  int32_t FOffset = 0;
  int32_t FTailleSet = 0;
  TWinControl* FControleEdite = nullptr;
  std::vector<TQLCheckBox*> FCoches;  // owned by the frame
};

// The kind of editor a value gets; False for a Boolean, a sub-tree or a blob.
bool GenreSaisieDeValeur(TypeTypeProp AType, TypeSaisieDiverse& AGenre);

// The dialog (OK, Annuler) over the editor, centred over ACentrerSur's
// rectangle when given.  True when OK closed it and the value read back,
// AValeur then the new value.
bool SaisirValeurDiverse(TQLSkinData* ASkin, TypeValeurProp& AValeur, const String& ACaption, TControl* ACentrerSur,
                         TypeSaisieDiverse AGenre, const std::vector<String>& ANoms, int32_t AOffset,
                         int32_t ATailleSet);
// The dialog for a value's kind (sets of 32 bytes); False at once for the
// kinds it does not edit.
bool EditerValeurProp(TQLSkinData* ASkin, TypeValeurProp& AValeur, const String& ACaption, TControl* ACentrerSur,
                      const std::vector<String>& ANoms, int32_t AOffset);

// How the dialog is shown (modally unless a test answers it).
using TAffichageSaisieDiverse = std::function<TModalResult(TQLBoiteDeDialogueGenerale* ABoite,
                                                          TFrameDeSaisieDiverse* AFrame)>;
extern TAffichageSaisieDiverse AfficherSaisieDiverse;

} // namespace Quorlin
