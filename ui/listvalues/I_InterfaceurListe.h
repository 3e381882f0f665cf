// What a list's grid and the objects that feed it say to each other
// without knowing each other's classes:
//   - IInterfaceurListe, the bridge from a grid to the table behind it
//     (hierarchy and deployment, total rows, sort index, selection by
//     reference, change notifications); every display table makes one;
//   - ISelectionManagerListe, the grid's selected rows as the data side
//     sees them;
//   - IDrawControlManager, the grid's factory of widgets drawn in cells.
// The grid and its outer list implement the last two and hand themselves
// to the interfaceur they are bound to; the interfaceur keeps them until
// the grid goes, and answers nil before a grid is bound.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

class TBitmap;
class TDrawButton;
class TDrawCheckbox;
class TDrawCombobox;
class TDrawControl;
class TDrawEdit;
class TDrawGroupButtons;
class TDrawImage;
class TDrawRadioButton;
class TDrawToggleSwitch;
class TDrawZoneRects;
class TIndexComparaison_;
class TTransparentZoneClick;

struct ISelectionManagerListe : IInterface {
  QL_INTERFACE(ISelectionManagerListe, IInterface, "{05BF2379-A0B4-408B-8652-9782DBBFEEA4}")
  // The selected rows become exactly these.
  virtual void SetSelection(const std::vector<uint32_t>& ALignes) = 0;
  // Ascending.
  virtual std::vector<uint32_t> GetSelection() = 0;
};

// Every widget made here belongs to the grid, in the list of its region,
// and is freed by it; the classes are the grid's own in-cell kinds, seen
// through their bases.  A picture that cannot be loaded gives the picture
// manager's missing picture.
struct IDrawControlManager : IInterface {
  QL_INTERFACE(IDrawControlManager, IInterface, "{8A359B96-55B7-437C-A25D-4A513AE6C697}")
  using TClic = std::function<void(TObjet* Sender)>;
  using TClicBoutonGroupe = std::function<void(TDrawGroupButtons* Sender, int32_t AIndice, bool& AAccepter)>;
  using TClicZone = std::function<void(TDrawZoneRects* Sender, int32_t AIndice)>;
  using TChangementListe = std::function<void(TDrawCombobox* Sender, int32_t AItemIndex)>;

  // A PNG picture of the resources.
  virtual TDrawButton* CreerBoutonImage(const String& ANom, const String& ANomRessource, const String& AHint,
                                        TClic AOnClick, TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawGroupButtons* CreerBoutonsGroupes(const String& ANom, TClicBoutonGroupe AOnClick,
                                                 TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawZoneRects* CreerZonesRectangles(TClicZone AOnClick, TypeDrawCtrlKind ARegion) = 0;
  // All combo boxes of a grid share one drop-down list.
  virtual TDrawCombobox* CreerListeDeroulante(const String& ANom, const String& AHint, TChangementListe AOnChange,
                                              TypeDrawCtrlKind ARegion) = 0;
  // Three dots.
  virtual TDrawButton* CreerBoutonMenu(const String& ANom, const String& AHint, TClic AOnClick,
                                       TypeDrawCtrlKind ARegion) = 0;
  // Width and height 0: the grid's button size.
  virtual TDrawButton* CreerBoutonGlyphe(const String& ANom, TypeCodeChar ACode, const String& AHint, TClic AOnClick,
                                         int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawButton* CreerBoutonDeuxGlyphes(const String& ANom, TypeCodeChar ACode, TypeCodeChar ACodeActif,
                                              const String& AHint, TClic AOnClick, int32_t AWidth, int32_t AHeight,
                                              TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawButton* CreerBoutonInfosChar(const String& ANom, const TypeInfoChar& AInfoChar,
                                            const TypeInfoChar& AInfoCharActif, const String& AHint, TClic AOnClick,
                                            int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawButton* CreerBoutonInfoChar(const String& ANom, const TypeInfoChar& AInfoChar, const String& AHint,
                                           TClic AOnClick, int32_t AWidth, int32_t AHeight,
                                           TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawCheckbox* CreerCaseACocher(const String& ANom, const String& ACaption, const String& AHint,
                                          TClic AOnClick, TypeDrawCtrlKind ARegion) = 0;
  // Checking one unchecks the others of its group in the whole grid.
  virtual TDrawRadioButton* CreerBoutonRadio(const String& ANom, const String& ACaption, const String& AHint,
                                             uint32_t AGroupe, TClic AOnClick, TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawToggleSwitch* CreerInterrupteur(const String& ANom, const String& ATexteActif,
                                               const String& ATexteInactif, const String& AHint, TClic AOnClick,
                                               TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawImage* CreerImage(const String& ANom, const String& ANomRessource, const String& AHint,
                                 TypeDrawCtrlKind ARegion) = 0;
  // A copy of the picture; width 0: the grid's.
  virtual TDrawImage* CreerImageGraphique(const String& ANom, const TBitmap* AImage, const String& AHint,
                                          int32_t AWidth, TypeDrawCtrlKind ARegion) = 0;
  // Invisible.
  virtual TTransparentZoneClick* CreerZoneClic(const String& ANom, const String& AHint, TClic AOnClick,
                                               TypeDrawCtrlKind ARegion) = 0;
  virtual TDrawEdit* CreerZoneSaisie(const String& ANom, const String& AHint, TClic AOnChange,
                                     TypeDrawCtrlKind ARegion) = 0;
  // The hovered widget is forgotten.
  virtual void SupprimerTousLesControles() = 0;
  // Its former position in its list, negative when the grid had it not.
  virtual int32_t SupprimerControle(TDrawControl* AControle) = 0;
  virtual void SupprimerControlesDeClasse(const TClasse& AClasse) = 0;
};

// Sort directions of the first two sort levels: +1 ascending, -1
// descending.
struct TypeSensDeTri {
  int8_t Niveau1 = 1;
  int8_t Niveau2 = 1;
  friend constexpr bool operator==(const TypeSensDeTri&, const TypeSensDeTri&) = default;
};

// Kinds of change told to the grid.
inline constexpr uint8_t cModificationAjout = 0;
inline constexpr uint8_t cModificationModification = 1;
inline constexpr uint8_t cModificationSuppression = 2;
inline constexpr uint8_t cModificationVidage = 3;  // the whole table; no number

// Told every change of the table's records (numbers and kind); told the
// table (the sender) when it goes; told the grid's column names, in
// display order, after its column layout changed.  Empty: not assigned.
using TSurModificationListe = std::function<void(const std::vector<uint32_t>& ANumeros, uint8_t AGenre)>;
using TSurDestructionListe = std::function<void(TObjet* ASender)>;
using TSurColonnesModifiees = std::function<void(const std::vector<String>& ANomsColonnes)>;

// Records are numbered from 1; 0 is none (no parent, the root).  The
// numbers an operation returns replace what the array held.
struct IInterfaceurListe : IInterface {
  QL_INTERFACE(IInterfaceurListe, IInterface, "{4E7B2C91-8D3A-4F6E-B05C-1A9E62D7F348}")
  virtual TypeSensDeTri GetSensDeTri() = 0;
  virtual void SetSensDeTri(TypeSensDeTri ASens) = 0;
  virtual bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) = 0;
  // AOption goes through to the table untouched; ANumeros: the rows to
  // repaint.
  virtual bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) = 0;
  virtual bool DeployerArticles(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer, int32_t& AOption,
                                std::vector<uint32_t>& ANumeros) = 0;
  virtual bool DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) = 0;
  virtual bool ToutEstDeploye() = 0;
  virtual std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries) = 0;
  virtual uint32_t GetNumeroPere(uint32_t ANumero) = 0;
  virtual bool AFils(uint32_t ANumero) = 0;
  virtual bool ArticleExiste(uint32_t ANumero) = 0;
  // The display index that maps rows to records; not owned.
  virtual TIndexComparaison_* GetIndexTri() = 0;
  virtual void SetIndexTri(TIndexComparaison_* AIndex) = 0;
  virtual bool GetHierarchique() = 0;
  virtual void SetHierarchique(bool AHierarchique) = 0;
  virtual TSurModificationListe GetSurModification() = 0;
  virtual void SetSurModification(TSurModificationListe ASurModification) = 0;
  virtual TSurDestructionListe GetSurDestruction() = 0;
  virtual void SetSurDestruction(TSurDestructionListe ASurDestruction) = 0;
  virtual TSurColonnesModifiees GetSurColonnesModifiees() = 0;
  virtual void SetSurColonnesModifiees(TSurColonnesModifiees ASurColonnesModifiees) = 0;
  virtual TRef<IDrawControlManager> GetDrawControlManager() = 0;
  virtual void SetDrawControlManager(const TRef<IDrawControlManager>& AManager) = 0;
  // Selection kept by the records' keys.
  virtual void SetSelectionLignes(const std::vector<uint32_t>& ALignes) = 0;
  virtual void AjouterLigneSelection(uint32_t ALigne) = 0;
  virtual void RetirerLigneSelection(uint32_t ALigne) = 0;
  virtual void RestaurerSelection() = 0;
  virtual TRef<ISelectionManagerListe> GetSelectionManager() = 0;
  virtual void SetSelectionManager(const TRef<ISelectionManagerListe>& AManager) = 0;
  virtual bool AvecSelectionParReferences() = 0;
  virtual String GetNomClasseTable() = 0;
};

} // namespace Quorlin
