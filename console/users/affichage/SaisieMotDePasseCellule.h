// The in-place input of a password cell: what is typed stays masked, and
// the eye at the field's right end shows it only while it is held down.
#pragma once

#include "platform/rtl/Chaine.h"
#include "ui/controls/QLChampsSaisie.h"

namespace Quorlin {

class TQuorlinListe;

// The masked in-place field.
class TChampMotDePasseEnPlace : public TChampsSaisieSimple {
  QL_CLASSE(TChampMotDePasseEnPlace, TQLCustomEdit)
public:
  static constexpr char16_t CaractereMasque = u'*';
  explicit TChampMotDePasseEnPlace(TComponent* AOwner);
  bool TexteSecret() const override { return true; }

protected:
  void DoButtonDown() override;
  void DoButtonUp() override;
};

// A password typed over AListe's edited cell, prefilled with ATexte and
// never trimmed.  True when validated: ATexte then holds what was typed.
bool SaisirMotDePasseEnPlaceListe(TQuorlinListe* AListe, int32_t AMaxLength, String& ATexte);

} // namespace Quorlin
