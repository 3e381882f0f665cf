// The printer dialog of the print preview: the printer among the system's,
// its paper, the copies and their collation, written to the printer when
// the user confirms.
#pragma once

#include "platform/impression/Imprimante.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLLabel;
class TQLNumericEdit;

QL_RESSOURCE(FicheDialogueImprimante, RS_TitreDialogueImprimante, u"Imprimante")
QL_RESSOURCE(FicheDialogueImprimante, RS_LibelleImprimante, u"Nom :")
QL_RESSOURCE(FicheDialogueImprimante, RS_LibelleFormat, u"Format :")
QL_RESSOURCE(FicheDialogueImprimante, RS_LibelleCopies, u"Nb. de copies :")
QL_RESSOURCE(FicheDialogueImprimante, RS_CopiesTriees, u"Copies triées")
QL_RESSOURCE(FicheDialogueImprimante, RS_Valider, u"Valider")
QL_RESSOURCE(FicheDialogueImprimante, RS_Annuler, u"Annuler")

class TFicheDialogueImprimante : public TQLSkinForm {
  QL_CLASSE(TFicheDialogueImprimante, TQLSkinForm)
public:
  // Over that printer, its current settings shown.
  TFicheDialogueImprimante(TComponent* AOwner, TImprimante& AImprimante);
  ~TFicheDialogueImprimante() override;

  // Modal; on Valider the chosen printer and its settings are the
  // printer's.  True when the user confirmed.
  bool Executer();
  // The collation the user chose.
  bool CopiesTriees() const;

  TQLLabel* LabelImprimante = nullptr;
  TQLComboBox* CBImprimante = nullptr;
  TQLLabel* LabelFormat = nullptr;
  TQLComboBox* CBFormat = nullptr;
  TQLLabel* LabelCopies = nullptr;
  TQLNumericEdit* EditCopies = nullptr;
  TQLCheckBox* CBCopiesTriees = nullptr;
  TQLButton* BtnValider = nullptr;
  TQLButton* BtnAnnuler = nullptr;

  // The papers of the printer chosen in the list, its current one selected.
  void ImprimanteChoisie();
  // The paper codes of CBFormat's entries, in their order.
  const std::vector<int16_t>& CodesPapier() const { return FCodesPapier; }

private:
  void Appliquer();
  TImprimante& FImprimante;
  // The printer's settings when the dialog opened.
  TParametresImprimante FAvant;
  std::vector<int16_t> FCodesPapier;
};

} // namespace Quorlin
