// The console's selection list: a skinned frame that shows the elements of
// a content (TContenuSelec) in a skinned list and lets the user select
// them by row, by check box or by cell, sort them, edit them in place,
// create, delete and move them.  The frame holds no data of its own: it
// numbers the content's elements 0..N-1, asks the content for every text,
// state and veto, and keeps only the selection (two sets of element
// numbers), the column layout and the sort.
//
// Numbering: element -1 is the creation row with cSelecAvecLigneNouveau;
// below -1 (or -1 without that option) a title row.  Grid row = element +
// FixedRows; the outer list's selected rows count data rows from 1.  A
// content column is the content's own number; its grid column is its
// position among the shown columns, plus 1 after the "Check" column.
//
// The class is defined over several units: QLListeSelec.cpp (creation,
// binding, refresh, validation, layout), QLListeSelecSelection.cpp
// (checks, selection rules, mouse selection), and the columns' and
// edition's units.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/list/Type_ListeSelec.h"
#include "ui/listframework/QLContenuSelec.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

class TQLSkinListe;
class TQLSkinPanel;
class TQLLabel;
class TQLComboBox;
class TQuorlinListe;
class TTimer;
class TTransparentZoneClick;
class TInfoColonneListeSelec;
class TQLPopupMenu;
class TControleParesseuxBase;
class THtmlInLine;
class THtmlBlock;
class THtmlContent;
struct IPersistanceColonnes;
struct IUtilitaireAffichageColonneDynamique;
struct TypeDescriptifColonne;
struct TypeOptionsAffichageCellule;
enum class TActionPersoColonne : uint8_t;

QL_RESSOURCE(QLListeSelec, QLListeSelec_RS_Nouveau, u"Nouveau")
QL_RESSOURCE(QLListeSelec, QLListeSelec_RS_RegrouperPar, u"Regrouper par :")
// Edition: the title of dragged rows when the content gives none.
QL_RESSOURCE(QLListeSelec, QLListeSelec_RS_Selection, u"Sélection")
QL_RESSOURCE(QLListeSelec, QLListeSelec_RS_Personnalisation, u"Personnalisation de la liste")

// What the container is told in SurModification.
constexpr int32_t cModifSelecCreation = 0;
constexpr int32_t cModifSelecEdition = 1;
constexpr int32_t cModifSelecSuppression = 2;
constexpr int32_t cModifSelecDeplacement = 3;
// Several elements, or none in particular.
constexpr int32_t cElementSelecIndetermine = INT32_MIN;

class TListeSelec : public TImplemente<TQLSkinFrame, IListeSelec, ISaisieCustomEdition> {
  using THerite = TImplemente<TQLSkinFrame, IListeSelec, ISaisieCustomEdition>;
  QL_CLASSE(TListeSelec, TQLSkinFrame)
public:
  // ================================================================================================
  // Structure: creation, binding, refresh, validation and layout
  // ================================================================================================
  TListeSelec(TComponent* AOwner, IContainerListeSelec* AContainer);
  ~TListeSelec() override;
  // Rows 18 pixels high (the selection dialog).
  static TListeSelec* CreatePourSelec(TComponent* AOwner, IContainerListeSelec* AContainer);
  // Embedded in a screen: as many rows as the room allows, the export button.
  static TListeSelec* CreateIntegree(TComponent* AOwner, IContainerListeSelec* AContainer);

  // False when the content did not fill (its Remplir answered True).
  bool SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions);
  // A fixed element set (TContenuSelecSimple), one column ALargeur wide.
  void SetContenuSimple(TContenuSelec* AContenu, int32_t ANombre, const std::vector<int32_t>& ASelection,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  void SetContenuUnique(TContenuSelec* AContenu, int32_t ANombre, int32_t AElementSelectionne,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  // The content given back, not freed.
  TContenuSelec* DetacherContenu();
  TContenuSelec* Contenu() const { return FContenu; }

  void SetOptions(TypeOptionsListeSelec AOptions);
  TypeOptionsListeSelec Options() const { return FOptions; }
  bool AOption(TypeOptionListeSelec AOption) const { return FOptions.Contient(AOption); }
  bool AvecCheck() const { return AOption(TypeOptionListeSelec::cSelecAvecCheck); }
  bool AvecSelectionLignes() const { return FAvecSelectionLignes; }
  virtual void MettreEnPlace();
  bool MiseEnPlaceFaite() const { return FMiseEnPlaceFaite; }
  bool AjustementEnCours() const { return FAjustementEnCours; }

  // Refills from the content; the sets stay, the outer list's row and
  // cell selection is cleared unless AConserverSelection.
  void Actualiser(bool AConserverSelection);
  bool ActualiserAvecSelection(bool AConserverSelection, const std::vector<int32_t>& ASelectionnes,
                               const std::vector<int32_t>& ADeselectionnes);
  bool ActualiserEnConservant(const std::vector<int32_t>& ASelectionnes, const std::vector<int32_t>& ADeselectionnes) {
    return ActualiserAvecSelection(true, ASelectionnes, ADeselectionnes);
  }

  TypeEtatValidation Valider();
  bool EstValidable() override;

  // Layout.
  void MettreAJourAffichage() { MettreAJourAffichageHauteur(0); }
  void MettreAJourAffichageHauteur(int32_t AHauteur);
  void GetTailleIdeale(int32_t& ALargeur, int32_t& AHauteur);
  int32_t GetLargeurIdeale();
  int32_t GetHauteurIdeale();
  void CalculerNbLignesAffichees();
  void SetHauteurMin(int32_t AHauteur);
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  void SetLargeurMax(int32_t ALargeur) { FLargeurMax = ALargeur; }
  void SetNbLignesAfficheesMax(int32_t A) { FColonnes.NbLignesAfficheesMax = A; }
  int32_t HauteurMin() const { return FHauteurMin; }
  int32_t NbLignesMin() const { return FNbLignesMin; }
  void Placer(TWinControl* APanel, int32_t ALeft, int32_t ATop);
  void InvaliderListe();

  // Numbering of rows and columns.
  int32_t NombreElements() const { return FNbElements; }
  bool EstLigneCreation(int32_t AElement) const;
  bool EstLigneTitre(int32_t AElement) const;
  int32_t GetLigneGrille(int32_t AElement) const;
  int32_t GetElement(int32_t ALigneGrille) const;
  int32_t GetColonneGrille(int32_t ACol) const;
  // -1 for the check column and beyond the last column.
  int32_t GetColonneContenu(int32_t AColonneGrille) const;
  // The content column c, the element e and the title offset t of a point
  // of the grid (t is 0 for elements and the creation row, -1 for the
  // title row next to the data); False outside any cell.
  bool GetCelluleSouris(int32_t X, int32_t Y, int32_t& ACol, int32_t& AElement, int32_t& ATitre);

  TQLSkinListe* ListeChoix() const { return FListeChoix; }
  TQuorlinListe* Grille() const { return FGrille; }
  TQLSkinPanel* PanelTri() const { return FPanelTri; }
  TQLLabel* LabelPar() const { return FLabelPar; }
  TQLComboBox* ComboBoxTri() const { return FComboBoxTri; }
  IContainerListeSelec* Container() const { return FContainer.Get(); }

  virtual void ApresDessinTitre(TypeLigneTitre ALigneTitre, int32_t ACol, TCanvas* ACanvas, const TRect& ARect);

  // ================================================================================================
  // Structure: checks, selection rules and mouse selection
  // ================================================================================================
  // --- IListeSelec ---
  std::vector<int32_t> GetElementsSelectionnes() override;
  void SetElementsSelectionnes(const std::vector<int32_t>& AElements) override;
  std::vector<int32_t> GetElementsAction() override;
  bool AUneSelection() override;
  std::vector<int32_t> GetElementsSelectionnables() override;
  TypeEnsemble<int32_t> GetEnsembleSelectionnes() override { return FSelectionnes; }
  TypeEnsemble<int32_t> GetEnsembleDeselectionnes() override { return FDeselectionnes; }
  std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() override { return FCellulesSelectionnees; }
  void SelectionnerLignesGrille(const std::vector<int32_t>& AElements) override;
  TListeSelec* GetListe() override { return this; }

  // --- ISaisieCustomEdition: an input opened over the frame is placed and
  // sized as the grid would (unchanged when the grid does not say).
  TRect AjusterRectangleSaisie(const TRect& ARectCellule) override;
  int32_t GetTaillePoliceSaisie() override;

  // An element's state; below 0 the general state.
  TypeEtatCoche GetEtatCoche(int32_t AElement);
  // AEtat 0 unchecks, 1 checks, 2 gives the element back to the content's
  // state; AMode 2 does not refresh.
  void SetEtatElement(int32_t AElement, int32_t AEtat, int32_t AMode, bool APropager);
  // A click (AMode 0) or SetElementsSelectionnes (AMode 1).
  void BasculerElement(int32_t AElement, int32_t AMode);
  void DecocherAutres(int32_t AElement);
  void DecocherSiIncompatible(int32_t AElement, int32_t AReference);
  void SetSelection(const std::vector<int32_t>& ASelectionnes, const std::vector<int32_t>& ADeselectionnes);
  void AjouterASelection(const std::vector<int32_t>& ASelectionnes, const std::vector<int32_t>& ADeselectionnes);
  void GetSelectionCourante(std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes) const;
  bool EstSelectionne(int32_t AElement);
  void ToutSelectionner();
  std::vector<int32_t> GetElementsLignesSelectionnees() const;
  std::vector<int32_t> FiltrerElementsVisibles(const std::vector<int32_t>& AElements) const;
  bool SelectionVide() const { return FSelectionnes.EstVide() && FDeselectionnes.EstVide(); }
  virtual int32_t GetNbChoix();
  std::vector<int32_t> GetLignesAvecCoche();
  std::vector<int32_t> GetLignesCochesEditables();
  std::vector<int32_t> GetLignesCocheesNonEditables();
  std::vector<int32_t> GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial);
  std::vector<int32_t> GetLignesDEtatsCoches(TypeEtatsCoche AEtats);
  String GetLibelleSelectionAvecCheck();
  // The content's default general state.
  TypeEtatCoche GetEtatCocheGenerale();
  // FCellulesSelectionnees and the grid's cell selection emptied.
  void ViderCellulesSelectionnees();

  // True when the content changed the selection and the list must be
  // refreshed.
  bool SignalerChangementSelection(bool AAjout, bool ADirect);
  void MettreAJourApresSelection(int32_t AElement, bool AAjout);
  void SignalerLignesSelectionnees();

  // Handlers of the outer list.
  bool ListeChoixSurRequeteSelection(TObjet* Sender, TListCoord ACoord);
  void ListeChoixSurSelection(TObjet* Sender);
  void ListeChoixSurRequeteSelectionBloc(TObjet* Sender);
  void ListeChoixSurAfficherInfos(TObjet* Sender);
  void ListeChoixMouseDown(TObjet* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void ListeChoixDblClick(TObjet* Sender);

  // A right click on a cell (list, element, content column, point).
  std::function<void(TListeSelec*, int32_t, int32_t, TPoint)> FSurClicDroit;
  // The tick count source of double-click validation (the system's by
  // default) and the system's double-click time.
  std::function<uint32_t()> FHorlogeTicks;
  uint32_t FDureeDoubleClic = 0;  // 0: the system's

  // ================================================================================================
  // Structure: fields the other units read and fill
  // ================================================================================================
  struct TypeColonnesListeSelec {
    std::map<int32_t, String> NomInterneColonnes;
    int32_t NombreLignesTitre = 0;
    int32_t NbLignesAfficheesMax = INT32_MAX;
    std::map<int32_t, int32_t> LargeursInitialesColonnes;
    std::map<int32_t, int32_t> LargeursColonnes;
    TypeListe<int32_t> RangsColonnes;
    TypeListe<int32_t> RangsColonnesVisibles;
    TypeEnsemble<int32_t> ColonnesCachees;
    TypeEnsemble<int32_t> ColonnesCacheesVisibles;
    TypeEnsemble<int32_t> ColonnesToujoursVisibles;
    TypeEnsemble<int32_t> ColonnesTriNonAutorise;
    int32_t NombreColonnesFixes = 0;
    TypeEnsemble<int32_t> ColonnesTotal;
    int32_t NombreLignesTotal = 0;
  };
  struct TypeCumulsListeSelec {
    TypeListe<int32_t> ColonnesCumulables;
    bool AutoriserSansCumul = true;
    int32_t NombreCumulMax = 0;
    std::function<void(TListeSelec*, const std::vector<int32_t>&)> OnChangeCumuls;
  };

  TypeColonnesListeSelec FColonnes;
  TypeCumulsListeSelec FCumuls;
  TypeListe<int32_t> FColonnesEditables;
  TypeListe<int32_t> FSaisieEnchainee;
  TypeListe<int32_t> FColonnesEditablesClic;
  int32_t FColonneTri1 = -1;
  int32_t FColonneTri2 = -1;
  TypeEtatValidation FEtatValidation = TypeEtatValidation::cValidationDebut;
  String FLibelleCreationCourt;
  String FLibelleCreationLong;
  bool FValidationDoubleClicAutorisee = true;
  int32_t FColonneRecherche = -1;
  bool FRechercheTriee = true;
  int32_t FRechercheDepart = 0;
  int32_t FNombreNiveaux = 2;
  int32_t FLargeurMinColonne = 10;
  TTimer* FTimerDefilement = nullptr;  // owned as a component
  std::vector<TObjet*> FControlesParesseux;
  // The click zones drawn in cells, by (grid column, grid row); the grid
  // owns them.
  std::map<std::pair<int32_t, int32_t>, TTransparentZoneClick*> FZonesClic;
  void ViderZonesClic();
  std::vector<TRef<IUtilitaireAffichageColonneDynamique>> FColonnesDynamiques;
  TRef<IPersistanceColonnes> FPersistanceColonnes;
  bool FMiseAJourGrillePendante = false;
  bool FDefilementEnCours = false;
  // The four text providers of the bottom bar's counters.
  TFournisseurTexte FTexteExtraction, FHintExtraction, FTexteZoneLibre, FTexteSelection;

  // Click zones cleared, the counters back to automatic, their providers
  // and the outer list's bound table released.
  void ViderZonesEtLibelles();

  // ================================================================================================
  // Steps of the columns, sorting and edition that the structure runs
  // ================================================================================================
  void InitialiserColonnesParDefaut();
  void DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                       const std::vector<int32_t>& AColonnesExclues, const std::vector<String>& ANoms = {});
  void CreerColonnes();
  void AjouterColonneCheck();
  bool AvecColonneCheck() const;
  void LierInterfaceur();
  void SauverColonnes();
  bool ChargerColonnes();
  void DefinirTris(const std::vector<String>& ALibelles, int32_t AEntree);
  void SetLibelleTri(const String& ALibelle);
  void AppliquerTrisAuxCurseurs();
  int32_t GetColonneFixeTotal();
  int32_t GetLargeurHorsColonnes();
  void AjusterLargeursColonnes(int32_t ALargeur, bool AEstLargeurColonnes, int32_t ALargeurMin);
  void MettreAJourHauteursLignes();
  void MettreAJourBoutons();
  void MettreAJourControlesParesseux();
  void OnTimeoutScroll(TObjet* Sender);
  // True when an edition was entered.
  bool EditerCellule(int32_t AElement, int32_t ACol, const TRect& ARect, bool AParSouris);
  TRect RectCelluleElement(int32_t AElement, int32_t ACol);
  // The content columns shown, in order.
  const TypeListe<int32_t>& GetRangsColonnesVisibles() const { return FColonnes.RangsColonnesVisibles; }
  int32_t GetNombreColonnesVisibles() const { return FColonnes.RangsColonnesVisibles.Nombre(); }

  // ================================================================================================
  // Edition: editing, creation, deletion, moves, buttons and keys
  // ================================================================================================
  // Replaces both lists and marks the columns' descriptions editable.
  void DefinirColonnesEditables(const std::vector<int32_t>& AEditables, const std::vector<int32_t>& ASaisieEnchainee);
  bool EstCelluleEditable(int32_t ACol, int32_t AElement);
  // One cell edited in place; the content may move AElement.  With
  // ATerminer the container hears the edition's end.
  bool EditerCelluleElement(int32_t& AElement, int32_t ACol, const TRect& ARect, bool ATerminer);
  // The pencil's edition of one element, column after column.
  bool EditerElement(int32_t& AElement);
  // 2 when stopped, 3 when something was entered.
  int32_t EditerColonnes(TypeModeEditionSelec AMode, int32_t AElement, const TypeListe<int32_t>& AColonnes);
  // One step of the creation row's input.
  bool ValiderCreation(int32_t ACol, const TRect& ARect, bool ATerminer);
  void SetCelluleCourante(int32_t ACol, int32_t AElement);
  void AppliquerCelluleCourante();
  std::vector<int32_t> GetElementsEditables(int32_t ACol);
  void SupprimerSelection();
  // The list's own search from ADepart on column ACol; -1 when nothing matches.
  int32_t RechercherTexte(const String& ATexte, bool ATriee, int32_t ADepart, int32_t ACol,
                          const std::function<bool(int32_t)>& AFiltre);

  // Handlers of the outer list.
  void BoutonCrayonClick(TObjet* Sender);
  void BoutonPoubelleClick(TObjet* Sender);
  void BoutonFlecheClick(TObjet* Sender, intptr_t ATag);
  void UpdateEtatBoutonsFleches(TObjet* Sender, bool& ABas, bool& AHaut);
  void ListeChoixKeyDown(TObjet* Sender, uint16_t& Key, TShiftState Shift);
  bool ListeChoixSurRequeteModification(TObjet* Sender, TListCoord ACellule);
  bool ListeChoixSurRequeteCreation(TObjet* Sender, TListCoord ACellule);
  bool ListeChoixSurRequeteSuppression(TObjet* Sender, TListCoord ACellule);
  void ListeChoixSurSuppression(TObjet* Sender);
  // The in-place input ended: the container hears it, a selected row shows.
  void ListeChoixSurTerminerEdition(TQuorlinListe* Sender);
  // Moves by drag and drop.  A grid cell as a content coordinate: (content
  // column, element); (-1, -1) is after the last element.
  TListCoord GetCoordContenu(TListCoord ACellule) const;
  bool ListeChoixDragCreate(TControl* Sender, TListCoord ACoord, TDragControlQuorlin*& ADrag);
  void ListeChoixDragInfos(TObjet* Sender, TDragControlQuorlin* ADragInfos, TDragState AEtat, TListCoord AOrigine,
                           TListCoord ADestination);
  void ListeChoixOnDropInfos(TObjet* Sender, TDragControlQuorlin* ADragInfos, TDropTargetInfo ACible,
                             TListCoord AOrigine, TListCoord ADestination);
  String ListeChoixDragTitle(TObjet* Sender, int32_t ACol, int32_t ARow);
  String ListeChoixHintTitre(TObjet* Sender, int32_t ACol, int32_t ARow);
  // A cell's hint (data cells counted from 1), dropped when its text fits
  // unless the content forces it.
  String ListeChoixSurAccederHint(TObjet* Sender, int32_t ACol, int32_t ARow, const String& ANomColonne,
                                  int32_t& ALargeurSup);
  bool ListeChoixSurForcerHint(TObjet* Sender, int32_t ARow, const String& ANomColonne);
  int32_t ListeChoixSurParseur(TObjet* Sender, const String& ATexte);

  // The outer list's edition buttons and events bound as the options ask
  // (run once the list is laid out, by MettreAJourBoutons).
  void LierEvenementsEdition();

  // The buttons of the outer list's bar the screen sets.
  void SetBoutonCle(const std::function<void(TListeSelec*, TObjet*, intptr_t)>& AAction, const String& ATitre,
                    intptr_t AOption);
  // Shown or hidden, its down state set without a click.
  void SetBoutonDeploiement(bool AVisible, bool AEnfonce, const String& AHint);
  // The down state set as a click would.
  void SetDeploye(bool ADeploye);
  void SetAvecExport(bool AVisible);
  // The creation row's texts (short and long); every later binding and
  // layout gives them to the outer list.  Empty: the standard "Nouveau".
  void SetLibellesCreation(const String& ACourt, const String& ALong);
  const String& LibelleCreationCourt() const { return FLibelleCreationCourt; }
  // A scroll starts: the lazy controls wait until the timer ends it
  // (500 ms from the bar, 50 ms from a move of the top row).
  void DebutDefilement(uint32_t AIntervalle);

  // The families button: shown when AAction is set, its down state set as
  // a click would, enabled or not.
  void SetBoutonFamilles(bool AEnfonce, bool AActif, const std::function<void(TListeSelec*, bool)>& AAction);
  void SetBoutonFamillesActif(bool AActif);
  void BoutonFamillesClick(TObjet* Sender);
  // The screen's entries added to the outer list's context menu each time
  // it opens (its popup, the list, the elements acted on).
  void SetMenuContextuel(
      const std::function<void(TQLPopupMenu*, TListeSelec*, const std::vector<int32_t>&)>& AMenuProc);
  void OuvrirMenuContextuel(TObjet* Sender);

  // The lazy controls of the cells tell the list of themselves (what the
  // messages 0x449 and 0x44A carry): a control received is initialised and
  // queued until a scroll ends; a queued one asks whether a scroll runs.
  static constexpr uint32_t cMessageControleParesseux = 0x449;
  static constexpr uint32_t cMessageEtatDefilement = 0x44A;
  void RecevoirControleParesseux(TControleParesseuxBase* AControle, uintptr_t AParametre);
  void SignalerEtatDefilement(TControleParesseuxBase* AControle);
  bool DefilementEnCours() const { return FDefilementEnCours; }

  // HTML cells (cSelecAvecDocumentHtml): links and clicks go to the content.
  void ListeChoixHtmlBeforeBrowse(TObjet* Sender, int32_t ACol, int32_t ARow, THtmlInLine* ALien, bool& AExecuter);
  bool ListeChoixHtmlNodeMouseUp(TObjet* Sender, int32_t ACol, int32_t ARow, const std::vector<THtmlBlock*>& ABlocs,
                                 const std::vector<THtmlInLine*>& AInlines);
  // The pointer over the grid, through the screen's filters; a release
  // frees the object kept for the press.
  void ListeChoixMouseMove(TObjet* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void ListeChoixMouseLeave(TObjet* Sender);
  void ListeChoixMouseUp(TObjet* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  std::function<void(TQLPopupMenu*, TListeSelec*, const std::vector<int32_t>&)> FMenuContextuel;
  std::function<void(TListeSelec*, bool)> FActionBoutonFamilles;
  // Over a cell (list, content column, element, outside any cell, the
  // cursor to show) and on leaving the list.
  std::function<void(TListeSelec*, int32_t, int32_t, bool, TCursor&)> FFiltreSurvolCellule;
  std::function<void(TObjet*, TListeSelec*)> FFiltreQuitteListe;
  // Kept by a screen from a press to the next release.
  std::unique_ptr<TObjet> FObjetClic;
  // The pressed zone of an HTML cell's document (the document's own node).
  THtmlContent* FZoneHtmlActive = nullptr;
  // The modifier keys of the last HTML release.
  TShiftState FEtatTouchesHtml;

  // The message of the last deletion request (the drag title's fallback).
  String FMessageSuppression;
  std::function<void(TListeSelec*, TObjet*, intptr_t)> FActionBoutonCle;
  intptr_t FOptionChoixColonnes = 0;
  int32_t FNiveauDeploiement = 0;
  bool FEditionLiee = false;
  TypeOptionsListeSelec FOptionsEditionLiees;
  // The container told of a change (cModifSelec…, the element or
  // cElementSelecIndetermine) and of an edition's start and end.
  void SignalerModification(int32_t AGenre, int32_t AElement);
  void SignalerEdition(bool AEnCours);
  // The column descriptions of the editable and creation columns made editable.
  void MarquerColonnesEditables();
  // The creation row's input order given to the grid, once its columns exist.
  void AppliquerSequenceSaisie();

  // ================================================================================================
  // Columns: declaration, widths, fitting and the "Check" column
  // ================================================================================================
  void SetNombreLignesFixes(int32_t ANombreLignesTitre);
  // The content column's internal name (the class name, "_" and the number
  // when it has none).
  String GetNomInterneColonne(int32_t ACol) const;
  // The content column shown by a grid column; nil outside them.
  TInfoColonneListeSelec* GetInfoColonneGrille(int32_t AColonneGrille) const;
  // With manual columns, the user's resize of the last column and his drags.
  void SurLargeursColonnesChangees(TObjet* Sender);
  bool ListeChoixSurAutoriserDeplacementColonne(TObjet* Sender, int32_t AFrom, int32_t ATo);
  void SurAutoriserChangerTailleColonne(TObjet* Sender, int32_t ACol, bool& AAutorise);
  // The layout saved and loaded through APersistance; with AAvecBoutonCle
  // the key button opens the column chooser.
  void SetPersistanceColonnes(const TRef<IPersistanceColonnes>& APersistance, bool AAvecBoutonCle,
                              const String& AHintBoutonCle, intptr_t AOptionChoix);
  // What a saved layout holds (the outer list's cpc… flags).
  uint8_t GetOptionsPersistance();
  // The rank lists read back from the grid's order after a drag (with
  // ALireLargeurs, the widths too).
  void ReconstruireColonnesVisibles(bool ALireLargeurs);
  void SurColonneDeplacee(TObjet* Sender, int32_t AFrom, int32_t ATo);
  // FixedCols kept under the shown columns, the total rows only while a
  // total column shows.
  void AppliquerColonnesFixesEtTotaux();
  // The chooser behind the key button: False when cancelled (nothing
  // changed) or when the console has no chooser.
  bool ChoisirColonnes();
  // What the chooser is offered, one per content column in display order.
  std::vector<TypeDescriptifColonne> GetDescriptifsColonnes();
  // Group rows: their buttons go to the content for the row's element, the
  // layout kept after a click; deploying asks the content again for its
  // elements and puts the current row back.
  void ListeChoixBoutonCumulClick(TObjet* Sender, uint32_t ANumero, TypeBoutonCumul ABouton, const TRect& ARect);
  String ListeChoixBoutonCumulHint(uint32_t ANumero, TypeBoutonCumul ABouton);
  void ListeChoixSurDeploiement(TObjet* Sender, bool ADeploye);
  // Row heights fitted to the texts (cSelecAdapterHauteurLignes) and merged
  // cells.  AEncadrer takes the update lock around the fitting.
  void AdapterHauteurLigne(int32_t AElement, bool AMasquer, bool AEncadrer);
  // The row's height, grown by the rows a merge starting on it covers
  // (ASupplement); AIgnorer for a row such a merge covers.
  int32_t GetHauteurLigneFusion(int32_t AElement, int32_t ACol, const TypeOptionsAffichageCellule& AOptions,
                                int32_t& ASupplement, bool& AIgnorer);
  // The width a cell's text has: its column's, the whole row's, or its run
  // of merged shown columns' (ACol becomes the first column of it).
  int32_t GetLargeurTexteFusion(int32_t AElement, int32_t& ACol, const TypeOptionsAffichageCellule& AOptions);
  // The runs of adjacent shown columns among AColonnes: (first column, its
  // rectangle on the element's row).
  std::vector<std::pair<int32_t, TRect>> RectsColonnesFusionnees(int32_t AElement,
                                                                 const std::vector<int32_t>& AColonnes,
                                                                 bool AAvecDecalage);
  // A painted cell widened over its merge; False when no run encloses it.
  bool AjusterRectFusion(int32_t AElement, TRect& ARect, int32_t& ACol, const TypeOptionsAffichageCellule& AOptions,
                         bool AAvecDecalage);
  // From the first data column (the check column left out) to the last.
  TRect RectLigne(int32_t AElement);
  // The outer list's "default widths": with manual columns every column
  // goes back to its declared width (handled: True); otherwise the outer
  // list acts.
  bool ListeChoixActionPersoColonne(TObjet* Sender, TActionPersoColonne AAction);
  // Whether the grid may fit a column to its texts: the content's say.
  void ListeChoixCalcColWidth(TObjet* Sender, int32_t ACol, int32_t& ALargeur, bool& AAccepte);
  // Told after the user changed the columns (moved, sized, chosen).
  std::function<void(TListeSelec*)> FSurChangementColonnes;

  // ================================================================================================
  // Columns: sorting
  // ================================================================================================
  void SetColonnesTri(int32_t AColonneTri1, int32_t AColonneTri2);
  // The content column of that internal name (the last one), -1 when none.
  int32_t GetColonneParNom(const String& ANom) const;
  // Never the "Check" column, never a refused column.
  bool EstColonneTriable(int32_t ACol) const;
  void ListeChoixSurAutoriserTri(TObjet* Sender, int32_t X, int32_t Y, const String& ANomColonne, bool& AAutorise);
  // A sort cursor moved (levels 1 and 2).
  void SurTrierColonnes(TObjet* Sender, const TypeEnsemble<int32_t>& ANiveaux);
  void ComboBoxTriChange(TObjet* Sender);
  // The screen's action for the sort combo's entry.
  std::function<void(TListeSelec*, int32_t)> FActionTri;

protected:
  void Resize() override;
  void DoShowingChanged() override;
  void QLSkinFramePostInitSkinData(TObjet* Sender);
  void ListeChoixResize(TObjet* Sender);

  // The outer list's SurRequeteSelection detached while the frame selects
  // rows itself.
  void SelectionnerLignesSansRequete(const std::vector<int32_t>& AElements, bool AViderAvant);
  uint32_t Ticks() const;

  TContenuSelec* FContenu = nullptr;  // not owned
  TQLSkinListe* FListeChoix = nullptr;
  TQuorlinListe* FGrille = nullptr;
  TQLSkinPanel* FPanelTri = nullptr;
  TQLLabel* FLabelPar = nullptr;
  TQLComboBox* FComboBoxTri = nullptr;
  TRef<IContainerListeSelec> FContainer;
  int32_t FNbElements = 0;
  TypeOptionsListeSelec FOptions;
  bool FAvecSelectionLignes = false;
  TypeEnsemble<int32_t> FSelectionnes;
  TypeEnsemble<int32_t> FDeselectionnes;
  std::vector<TypeCoordListeSelec> FCellulesSelectionnees;
  std::map<int32_t, TypeEtatCoche> FEtatsCochesInitiaux;
  int32_t FHauteurMin = 0;
  int32_t FHauteurMax = INT32_MAX;
  int32_t FLargeurMax = INT32_MAX;
  int32_t FNbLignesMin = 2;
  uint32_t FTickDebutEdition = 0;
  bool FValidationDoubleClicArmee = false;
  int32_t FElementSurvole = -1;
  int32_t FColonneSurvolee = -1;
  int32_t FElementAncre = -1;
  bool FMiseEnPlaceFaite = false;
  // While the columns are declared again: the layout they pass through on
  // the way is not the user's, and is not saved over it.
  bool FRedeclarationColonnes = false;
  bool FOptionsAppliquees = false;
  bool FAjustementEnCours = false;
  // The modifier keys of the last mouse press on the grid.
  TShiftState FEtatTouches;
};

} // namespace Quorlin
