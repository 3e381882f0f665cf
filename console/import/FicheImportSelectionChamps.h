// The dialog that chooses which fields a directory or database source
// reads: every field it offers, grouped by object class for a directory,
// with a check box each, a check box per group and one for all in the
// title.  Fields the import format does not map are shaded.  Validating
// makes the ticked fields, in display order, the source's columns.
#pragma once

#include "console/import/ImportExportGenerique.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <vector>

namespace Quorlin {

class TQLButton;
class TQLSkinListe;
class TQLSkinPanel;
class TSourceImportAvecSelection;

QL_RESSOURCE(FicheImportSelectionChamps, FicheImportSelectionChamps_RS_Titre, u"Sélection des champs à importer")
QL_RESSOURCE(FicheImportSelectionChamps, FicheImportSelectionChamps_RS_ChampsAImporter, u"Champs à importer")
QL_RESSOURCE(FicheImportSelectionChamps, FicheImportSelectionChamps_RS_Annuler, u"Annuler")
QL_RESSOURCE(FicheImportSelectionChamps, FicheImportSelectionChamps_RS_Valider, u"Valider")

struct TypeChampAffiche {
  bool Selectionne = false;
  // Mapped in the format's mapping (always for a group header, and when no
  // mapping is given).
  bool EstImporte = true;
  bool EstGroupe = false;
  String Nom;
  String Groupe;
};

QL_ENUMERATION(TypeColListeSelection, c1_Liste, c2_Liste)

class TFicheImportSelectionChamps : public TQLSkinForm {
  QL_CLASSE(TFicheImportSelectionChamps, TQLSkinForm)
public:
  explicit TFicheImportSelectionChamps(TComponent* AOwner);
  ~TFicheImportSelectionChamps() override;

  // The entries from the source's offered fields (directory and database
  // sources; none for any other kind).
  void Initialiser(TypeSourceImport ATypeSource, TSourceImportAvecSelection* ASource,
                   TCorrespondanceImport* ACorrespondanceReference);
  void FormShow();
  // Column c1_Liste: the title row ticks or unticks every entry, an entry
  // row toggles that entry (a header its group).
  void ListeSelectionMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  void BasculerTout();
  void BasculerEntree(int32_t AIndice);
  void ButtonOKClick();

  // The picture of the check box of a row (0: the title row).
  String ImageCoche(int32_t ARow) const;
  // The ticked fields, headers left out, in display order.
  std::vector<String> ChampsCoches() const;

  const std::vector<TypeChampAffiche>& Champs() const { return FChamps; }
  bool ToutCoche() const { return FToutCoche; }
  bool RienCoche() const { return FRienCoche; }
  int32_t LargeurMax() const { return FLargeurMax; }
  TQLSkinListe* ListeSelection() const { return FListeSelection; }
  TQLButton* ButtonOK() const { return FButtonOK; }
  TQLButton* ButtonAnnuler() const { return FButtonAnnuler; }
  TQLSkinPanel* PanelAnnulerOK() const { return FPanelAnnulerOK; }
  // Where the caller asks the dialog to open (screen coordinates).
  TRect FRectDemande{};

  void DessinerCellule(TypeColListeSelection AColonne, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState);
  void DessinerCelluleTitre(TypeColListeSelection AColonne, const TRect& ARect);

private:
  void AjouterNom(const String& ANom);
  void Positionner();

  std::vector<TypeChampAffiche> FChamps;
  TypeSourceImport FTypeSource = TypeSourceImport::tsiTexteAvecSeparateur;
  TSourceImportAvecSelection* FSource = nullptr;
  int32_t FLargeurMax = 0;
  bool FToutCoche = true;
  bool FRienCoche = true;
  TQLSkinListe* FListeSelection = nullptr;
  TQLSkinPanel* FPanelAnnulerOK = nullptr;
  TQLButton* FButtonAnnuler = nullptr;
  TQLButton* FButtonOK = nullptr;
};

} // namespace Quorlin
