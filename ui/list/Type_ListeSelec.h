// The vocabulary the console's selection lists share: cell coordinates,
// validation, edition and check states, the list's options, the buttons
// drawn in cells and how a row is shown as a total row.  The two
// interfaces are implemented by the selection list and by the windows that
// hold one; their operations come with them.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TPopupMenu;
class TListeSelec;

// A cell of a selection list: its column and its row (its rank).
struct TypeCoordListeSelec {
  int32_t Colonne = 0;
  int32_t Rang = 0;

  static constexpr TypeCoordListeSelec Create(int32_t AColonne, int32_t ARang) { return {AColonne, ARang}; }
  friend constexpr bool operator==(const TypeCoordListeSelec&, const TypeCoordListeSelec&) = default;
};

// A row of titles, by its number.
using TypeLigneTitre = int32_t;

QL_ENUMERATION(TypeEtatValidation, cValidationDebut, cValidationEnAttente, cValidationAbort, cValidationOk)
QL_ENUMERATION(TypeModeEditionSelec, cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau)
QL_ENUMERATION(TypeAffichageCellule, caa_Standard, caa_Shade, caa_Total, caa_Deactivated, caa_Cumul, caa_Couleur)
QL_ENUMERATION(TypeGenreBoutonCellule, GB_Action, GB_Parametre, GB_Popup, GB_Autre)
QL_ENUMERATION(TypeEtatCoche, cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte)
using TypeEtatsCoche = TEnsemble<TypeEtatCoche>;

// Value n is bit n of the set; what each one does belongs to the list that
// reads it.
QL_ENUMERATION(TypeOptionListeSelec, cSelecAvecMultiSelection, cSelecAvecCheck, cSelecAvecLigneNouveau, cSelecCentrer,
               cSelecSansSeparateurColonne, cSelecSansParseur, cSelecEditableDoubleClic, cSelecEditableCrayon,
               cSelecEditionPure, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome, cSelecSupprSansInfoFantome,
               cSelecDropAvecInfoFantome, cSelecSansColorierSelection, cSelecSelectionCellule,
               cSelecToujoursValidable, cSelecSelectionVideNonValidable, cSelecItererCreation,
               cSansAjusterLargeurAuto, cSelecLectureSeule, cSelecSansScrollBars, cSelecAvecBoutonsFleches,
               cSelecSansBoutonRecherche, cSelecAvecColonnesManuelles, cSelecAdapterHauteurLignes,
               cSelecSansCocheGenerale, cSelecAvecDocumentHtml, cSelecParseurSurColonneDeTri)
using TypeOptionsListeSelec = TEnsemble<TypeOptionListeSelec>;

// A button drawn in a cell of a selection list.
struct TypeBoutonCellule {
  String Nom;
  String Image5Etats;
  TypeGenreBoutonCellule GenreBouton = TypeGenreBoutonCellule::GB_Action;
  TypeInfoChar InfoChar;
  TypeCodeChar QuorFont = 0;
  TPopupMenu* PopupMenu = nullptr;  // not owned
  bool Btn3Pts = false;
  String Hint;
  TNotifyEvent OnClick;
  TPicTextPosition Pos = TPicTextPosition::ptpLeftPicCenterTxt;
};

// How one row of a selection list is shown as a total row.
struct TypeOptionsAffichageCumul {
  bool FEstSelectionnable = false;
  bool FEstUnCumul = false;
  TypeDessinCumul FGenreCumul = TypeDessinCumul::dcLigne;
  bool FEstDeploye = false;
  int32_t FNiveau = 0;
  int32_t FNiveauMax = 0;
  int32_t FCustomIndentNegatif = 0;
  bool FAvecCouleurs = true;
  int32_t FCustomColIndex = -1;
  bool FPropagerCoche = false;
  bool FEstCheckCumul = false;
  std::vector<TypeBoutonCumul> FBoutonsCumul;

  // Everything empty, but with colours and no column of its own.
  void Initialiser();
  // A total row that carries the check of its children; it is selectable
  // only through the display table's selection filter.
  void InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau, int32_t ANiveauMax);
};

// Implemented by the selection list.
struct IListeSelec : IInterface {
  QL_INTERFACE(IListeSelec, IInterface, "{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}")
  // Elements in ascending order.
  virtual std::vector<int32_t> GetElementsSelectionnes() = 0;
  // Exactly these elements selected.
  virtual void SetElementsSelectionnes(const std::vector<int32_t>& AElements) = 0;
  // What the pencil, the bin, the menu and the arrows act on.
  virtual std::vector<int32_t> GetElementsAction() = 0;
  virtual bool AUneSelection() = 0;
  virtual std::vector<int32_t> GetElementsSelectionnables() = 0;
  virtual TypeEnsemble<int32_t> GetEnsembleSelectionnes() = 0;
  virtual TypeEnsemble<int32_t> GetEnsembleDeselectionnes() = 0;
  virtual std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() = 0;
  virtual void SelectionnerLignesGrille(const std::vector<int32_t>& AElements) = 0;
  virtual bool EstValidable() = 0;
  virtual TListeSelec* GetListe() = 0;
};

// Implemented by the windows and frames that hold a selection list.
struct IContainerListeSelec : IInterface {
  QL_INTERFACE(IContainerListeSelec, IInterface, "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}")
  virtual void SurChangementSelection(IListeSelec* AListe) = 0;
  virtual void SurValidation(IListeSelec* AListe, TypeEtatValidation AResultat) = 0;
  // AGenre 0 created (AElement -1), 1 edited, 2 deleted, 3 moved;
  // AElement INT32_MIN when several elements or none in particular.
  virtual void SurModification(IListeSelec* AListe, int32_t AGenre, int32_t AElement) = 0;
  virtual void SurEdition(IListeSelec* AListe, bool AEnCours) = 0;
  virtual void SurRedimensionnement(IListeSelec* AListe, int32_t ALargeur, int32_t AHauteur) = 0;
};

} // namespace Quorlin
