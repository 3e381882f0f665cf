// What a selection list shows: the content numbers its elements 0..N-1 and
// answers, through the virtual operations below, every question the list
// asks (texts, pictures, check states, rights) and every action of the
// user (clicks, keys, edits, deletions, drags, sorts).  A content is written
// by deriving and overriding the hooks it needs; the defaults make an inert,
// read-only list of empty cells.  The list never owns its content.
//
// Element -1 is the creation row, or with the check hooks the general check
// of the title; column -1 is the check column; title rows are numbered
// below 0 (-1 is the one next to the data), total rows from 0.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/list/Type_ListeSelec.h"

#include <exception>
#include <functional>
#include <vector>

namespace Quorlin {

class TCanvas;
class TListeSelec;
class TQLPngImage;
class THtmlBlock;
class THtmlDocument;
class THtmlInLine;
class TDragControlQuorlin;
struct IInterfaceurListe;
// How a cell, a title and a cell's picture are shown: the list's column
// unit declares them.
struct TypeOptionsAffichageCellule;
struct TypeOptionsAffichageTitre;
struct TypeOptionsAffichageImageCellule;

QL_RESSOURCE(QLContenuSelec, QLContenuSelec_RS_SuppressionImpossibleTitre, u"Suppression impossible !")
QL_RESSOURCE(QLContenuSelec, QLContenuSelec_RS_SuppressionImpossible, u"La sélection ne peut pas être supprimée.")

using TFournisseurTexte = std::function<String()>;

class TContenuSelec : public TObjetInterfacable {
  QL_CLASSE(TContenuSelec, TObjetInterfacable)
public:
  // The list holds its content as a plain object: references do not free it.
  TContenuSelec() : TObjetInterfacable(false) {}

  // When set, the texts of the list's selection and extraction counters.
  TFournisseurTexte FLibelleSelection;
  TFournisseurTexte FLibelleExtraction;

  virtual void GetInterfaceurListe(TRef<IInterfaceurListe>& AInterfaceur);
  virtual void AvantChangementTri(TListeSelec* AListe) { (void)AListe; }
  virtual void ApresChangementTri(TListeSelec* AListe) { (void)AListe; }
  // True: the selection is accepted.
  virtual bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                       const std::vector<int32_t>& ADeselectionnes) = 0;
  // Sets the number of elements and returns elements to add to the two
  // sets; True when the content did not (re)fill.
  virtual bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
                       int32_t& ANombre, bool AConserverSelection) = 0;
  // True: clicks on the element's data cells do nothing.
  virtual bool IgnorerClicLigne(TListeSelec* AListe, int32_t AElement);
  virtual void GetGenreSelectionCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement, TypeCellSelectKind& AGenre);
  virtual int32_t GetNombreElements(TListeSelec* AListe);
  // Before the first fill: columns, editable columns and sorts are declared
  // here.
  virtual void Initialiser(TListeSelec* AListe) { (void)AListe; }
  virtual void AutoriserSelection(TListeSelec* AListe, int32_t AElement, int32_t ACol, bool& AAutorise);
  virtual bool EstSelectionnable(TListeSelec* AListe, int32_t AElement, int32_t ACol);
  // The shift-click range of the check column.
  virtual void CocherElements(TListeSelec* AListe, TypeEtatCoche AEtat, const std::vector<int32_t>& AElements);
  virtual void GetElementCumul(int32_t ANumero, int32_t& AElement);
  virtual bool GetLigneTableAff(int32_t AElement, uint32_t& ALigne);
  // True: the returned elements are added to the sets.
  virtual bool SurChangementSelection(TListeSelec* AListe, bool AAjout, bool ADirect,
                                      std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes);
  // Toggling the element toggles all of these.
  virtual std::vector<int32_t> GetElementsAssocies(int32_t AElement);
  virtual void SurListePrete(TListeSelec* AListe) { (void)AListe; }
  // True: the returned elements are added and the list refreshed.
  virtual bool CompleterSelection(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes,
                                  std::vector<int32_t>& ADeselectionnes);
  // The state of an element the list's sets do not name.
  virtual TypeEtatCoche GetEtatCoche(TListeSelec* AListe, int32_t AElement);
  virtual TypeEtatCoche GetEtatCocheGenerale(TListeSelec* AListe);
  // For -1, whether the title shows the general check.
  virtual bool AvecCoche(int32_t AElement);
  virtual bool AvecGrandeCoche(int32_t AElement);
  virtual bool EstCocheModifiable(int32_t AElement);
  // A click on the general check: True makes exactly AElements checked.
  virtual bool GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                        std::vector<int32_t>& AElements);
  // False: the content drew the check itself.
  virtual bool AutoriserDessinCoche(TListeSelec* AListe, int32_t AElement, const TRect& ARect,
                                    const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas);
  // The element is unchecked because it cannot stay beside the one checked.
  virtual void SurDeselection(TListeSelec* AListe, int32_t AElement);
  virtual void SurDeploiement(TListeSelec* AListe, int32_t ALigne, bool ADeploye);
  virtual void SurBoutonDeploiement(TListeSelec* AListe, bool AEnfonce);
  virtual void SurClicBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton, const TRect& ARect);
  virtual String GetHintBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton);
  virtual void SurClicTitre(TListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol, TPoint APoint);
  virtual void SurSelectionLignes(TListeSelec* AListe);
  virtual void SurClicCellule(TListeSelec* AListe, int32_t AElement, int32_t ACol, TShiftState AShift, TPoint APoint);
  virtual void SurToucheEnfoncee(TListeSelec* AListe, uint16_t& AKey, TShiftState AShift);
  // One cell edited or an element created; True when entered.
  virtual bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement);
  // Step 0 before (True: go on), then 2 (stopped) or 3 (entered).
  virtual bool EditerElement(TListeSelec* AListe, int32_t AEtape, int32_t& AElement);
  virtual bool AutoriserCreation(TListeSelec* AListe, TObjet* ASender, int32_t AParametre);
  virtual void SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat);
  // During an edition (0), a creation step (2) or a deletion (3): True
  // swallows the exception.
  virtual bool TraiterException(int32_t AContexte, const std::exception& E);
  virtual void SignalerSuppressionImpossible(TListeSelec* AListe, const std::vector<int32_t>& AElements);
  virtual bool ValiderSurDoubleClic(TListeSelec* AListe);
  virtual bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements);
  virtual void SupprimerElements(TListeSelec* AListe, const std::vector<int32_t>& AElements);
  virtual bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage);
  virtual bool AutoriserDragCreation(TListeSelec* AListe, int32_t AParametre, TListCoord ACoord);
  virtual void SurDragInfos(TListeSelec* AListe, TDragControlQuorlin* ADragInfos, TDragState AEtat,
                            TListCoord AOrigine, TListCoord ADestination);
  virtual String GetTitreDrag(TListeSelec* AListe, TListCoord ACoord);
  virtual void SurDrop(TListeSelec* AListe, TDragControlQuorlin* ADragInfos, TDropTargetInfo ACible,
                       TListCoord AOrigine, TListCoord ADestination);
  virtual bool AutoriserDeplacement(TListeSelec* AListe, int32_t AOrigine, int32_t ADestination, bool AEchange);
  // The element's new number; -1 when it did not move.
  virtual int32_t Deplacer(TListeSelec* AListe, int32_t AOrigine, int32_t ADestination);
  virtual void GetVoisins(TListeSelec* AListe, int32_t AElement, int32_t& APrecedent, int32_t& ASuivant);
  // -2: the content does not search, the list does.
  virtual int32_t RechercherElement(TListeSelec* AListe, const String& ATexte);
  virtual String GetTexteRecherche(TListeSelec* AListe, int32_t ACol, int32_t AElement);
  // AListe is nil when the list applies a sort again by itself.
  virtual void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2);
  virtual bool AutoriserTri(TListeSelec* AListe, int32_t ACol, TPoint APoint);
  // May AElement stay selected beside AReference.
  virtual bool SelectionsCompatibles(TListeSelec* AListe, int32_t AElement, int32_t AReference);
  // Around the hooks that paint one data cell (its options, its text, the
  // after-paint): what the content reads for that cell may serve them all.
  virtual void DebutDessinCellule(int32_t ACol, int32_t AElement) { (void)ACol, (void)AElement; }
  virtual void FinDessinCellule() {}
  virtual String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement);
  // False: nothing is drawn.
  virtual bool GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                 TypeOptionsAffichageCellule& AOptions);
  virtual String GetTexteTotal(TListeSelec* AListe, int32_t ACol, int32_t ALigneTotal,
                               TypeOptionsAffichageCellule& AOptions);
  virtual TQLPngImage* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                       TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual TypeInfoChar GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                          TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual TQLPngImage* GetImageTotal(TListeSelec* AListe, int32_t ACol, int32_t ALigneTotal,
                                     TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual THtmlDocument* GetDocumentHtml(TListeSelec* AListe, int32_t ACol, int32_t AElement);
  virtual void ApresDessinCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                  const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect);
  virtual void ApresDessinTotal(TListeSelec* AListe, int32_t ACol, int32_t ALigneTotal,
                                const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect);
  virtual void DessinerOverlay(TListeSelec* AListe, int32_t ACol, int32_t AElement, const TRect& ARect,
                               TCanvas* ACanvasOverlay, bool ASurLigneCreation, bool ARefresh);
  virtual String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  // When the long title does not fit.
  virtual String GetTitreCourtColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  virtual TQLPngImage* GetImageTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre,
                                     bool& AAvecTexte);
  virtual TypeInfoChar GetInfoCharTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  virtual bool GetOptionsTitre(TListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                               TypeOptionsAffichageTitre& AOptions);
  virtual void ApresDessinTitre(TListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol, TCanvas* ACanvas,
                                const TRect& ARect);
  // ACol -1 asks for the whole row.
  virtual bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement);
  virtual bool CocheBloquee(int32_t AElement);
  // The hint of a cell whose text may be cut.
  virtual String GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer);
  virtual String GetHintTotal(TListeSelec* AListe, int32_t ACol, int32_t ALigneTotal);
  virtual String GetHintTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre);
  virtual void SurDoubleClicTotal(TListeSelec* AListe, int32_t ACol, int32_t ALigneTotal);
  virtual int32_t GetHauteurLigne(TListeSelec* AListe, int32_t AElement, const TypeOptionsAffichageCellule* AOptions);
  virtual bool AutoriserCalculLargeur(int32_t ACol);
  virtual bool ControlerValidation(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                                   const std::vector<int32_t>& ADeselectionnes);
  // Filter of the list's own text search.
  virtual bool EstElementRecherchable(TListeSelec* AListe, int32_t AElement);
  // A check list found an element by its text.
  virtual void SurElementTrouve(TListeSelec* AListe, int32_t AElement);
  // True when the content handled the click.
  virtual bool SurHtmlNodeMouseUp(TListeSelec* AListe, int32_t ACol, int32_t AElement, TShiftState AShift,
                                  const std::vector<THtmlBlock*>& ABlocs, const std::vector<THtmlInLine*>& AInlines);
  virtual void SurHtmlBeforeBrowse(TListeSelec* AListe, int32_t ACol, int32_t AElement, const String& AContenu,
                                   bool& AExecuter, bool& ACocher);
  // The end of a scroll, after the lazy controls.
  virtual void ApresDefilement(TListeSelec* AListe) { (void)AListe; }
};

// The content of a fixed element set (TListeSelec::SetContenuSimple):
// never refilled, always accepted, nothing editable.
class TContenuSelecSimple : public TContenuSelec {
  QL_CLASSE(TContenuSelecSimple, TContenuSelec)
public:
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t&, bool) override { return true; }
  bool EstCelluleEnLectureSeule(TListeSelec*, int32_t, int32_t) override { return true; }
};

} // namespace Quorlin
