// Choosing some elements from a set: an origin list on the left (ascending
// order), a destination list on the right (the user's order) and four
// buttons between them.  Elements are numbers the owner chooses; the owner
// gives the lists their columns, fills the sides, may refuse an element's
// passage or a whole transfer, and reads the result.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/I_TransfertOrigineDestination.h"

#include <map>

namespace Quorlin {

class TQLButton;
class TQLSkinListe;
class TQLCustomSkinListe;
class TDragControlQuorlin;

QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_Aucun, u"< Aucun")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_Tous, u"Tous >")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_LigneFixe, u"Cette ligne ne peut pas être déplacée")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_DepotMonoRefuse, u"Cette ligne ne peut pas être déposée ici")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_DepotMultiRefuse, u"Ces lignes ne peuvent pas être déposées ici")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_AjouterSelection,
             u"Ajouter les lignes sélectionnées de la liste de gauche")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_ImpossibleAjouterSelection,
             u"Ces lignes ne peuvent pas être ajoutées")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_RetirerSelection,
             u"Retirer les lignes sélectionnées de la liste de droite")
QL_RESSOURCE(QLSkinTransfert, QLSkinTransfert_RS_ImpossibleRetirerSelection,
             u"Ces lignes ne peuvent pas être retirées de la liste de droite")

class TQLSkinTransfert : public TImplemente<TQLSkinPanel, ITransfertOrigineDestination> {
  using THerite = TImplemente<TQLSkinPanel, ITransfertOrigineDestination>;
  QL_CLASSE(TQLSkinTransfert, TQLSkinPanel)
public:
  explicit TQLSkinTransfert(TComponent* AOwner);
  ~TQLSkinTransfert() override;

  // --- ITransfertOrigineDestination -------------------------------------------------
  TypeEnsemble<uint32_t> GetElementsOrigine() override { return FOrigine; }
  TypeListe<uint32_t> GetElementsDestination() override { return FDestination; }
  TypeEnsemble<uint32_t> GetSelectionDestination() override;
  void DeplacerElementDestination(int32_t ADe, int32_t AVers) override;
  void TrierDestination(const TypeListe<uint32_t>::TypeComparateurTri& AComparateur) override;
  void AjouterDestination(uint32_t AElement) override { FDestination.Ajouter(AElement); }
  bool AjouterOrigine(uint32_t AElement) override { return FOrigine.Ajouter(AElement); }
  void Vider() override;
  void Actualiser() override;
  bool AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) override;
  void RetirerElement(uint32_t AElement) override;
  void SetOnMoveItem(const TTriEvent& AEvent) override;
  void SetLibellesBoutonsTout(const String& ATous, const String& AAucun) override;
  void AjouterColonne(bool AVersDestination, TObjet* AColonne) override;
  void ViderColonnes() override;
  void GrouperColonnes() override;
  TQLSkinTransfert* GetTransfert() override { return this; }
  void SetOnListeChange(const TNotifyEvent& A) override { OnListeChange = A; }
  void SetSurRequetePassage(const TRequetePassage& A) override { SurRequetePassage = A; }
  void SetSurRequeteTransfert(const TRequeteTransfert& A) override { SurRequeteTransfert = A; }
  void SetOnAcceptMove(const TTriAcceptEvent& A) override { OnAcceptMove = A; }
  void SetSurInfoDragDestination(const TChaineEvent& A) override { SurInfoDragDestination = A; }
  void SetSurInfoDragOrigine(const TChaineEvent& A) override { SurInfoDragOrigine = A; }
  void SetSurPassageVersOrigine(const TPassageEvent& A) override { SurPassageVersOrigine = A; }
  void SetSurPassageVersDestination(const TPassageEvent& A) override { SurPassageVersDestination = A; }
  void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& A) override { SurAutoriserBoutonHaut = A; }
  void SetSurAutoriserBoutonBas(const TRequeteAutoriser& A) override { SurAutoriserBoutonBas = A; }

  // --- Hints of the elements ------------------------------------------------------------
  // An element's first hint stays.
  void AjouterHint(uint32_t AElement, const String& ATexte) { FHints.try_emplace(AElement, ATexte); }
  void ViderHints() { FHints.clear(); }
  String HintElement(uint32_t AElement) const;

  // --- The four transfers and the destination's moves ------------------------------------
  void TransfererSelectionVersDestination();  // ">>"
  void TransfererSelectionVersOrigine();      // "<<"
  void TransfererToutVersDestination();       // "Tous >"
  void TransfererToutVersOrigine();           // "< Aucun"
  // The destination's selected rows moved by ADecalage rows, only when
  // every one of them stays inside the list.
  void DeplacerSelection(int32_t ADecalage);
  // The four buttons' states.
  void CalculerEtatBoutons();

  TQLSkinListe* SkinListeOrigine = nullptr;
  TQLSkinListe* SkinListeDestination = nullptr;
  TQLButton* BoutonAjouter() const { return FBoutonAjouter; }
  TQLButton* BoutonRetirer() const { return FBoutonRetirer; }
  TQLButton* BoutonTous() const { return FBoutonTous; }
  TQLButton* BoutonAucun() const { return FBoutonAucun; }
  TQLSkinPanel* PanneauBoutons() const { return FPanneauBoutons; }

  // The two "all" transfers first select every row of their source list.
  bool ToutSelectionnerSurToutTransferer = false;

  // --- Events -----------------------------------------------------------------------------
  TNotifyEvent OnListeChange;
  TRequetePassage SurRequetePassage;
  TRequeteTransfert SurRequeteTransfert;
  TTriAcceptEvent OnAcceptMove;
  TRequeteEvent SurAccederAuPremierOrigine;
  TRequeteEvent SurAvancerOrigine;
  TRequeteEvent SurAccederAuPremierDestination;
  TRequeteEvent SurAvancerDestination;
  TNotifyEvent SurSauverOrigine;
  TNotifyEvent SurRestaurerOrigine;
  TNotifyEvent SurSauverDestination;
  TNotifyEvent SurRestaurerDestination;
  TNotifyEvent SurSuppressionOrigine;
  TNotifyEvent SurSuppressionDestination;
  TNotifyEvent SurSelectionOrigine;
  TNotifyEvent SurSelectionDestination;
  TChaineEvent SurInfoDragOrigine;
  TChaineEvent SurInfoDragDestination;
  TPassageEvent SurPassageVersOrigine;
  TPassageEvent SurPassageVersDestination;
  TRequeteAutoriser SurAutoriserBoutonHaut;
  TRequeteAutoriser SurAutoriserBoutonBas;
  const TTriEvent& OnMoveItem() const { return FOnMoveItem; }

protected:
  void Resize() override;

private:
  void ConstruireListe(TQLSkinListe* AListe, const String& ANom, bool ADestination);
  TQLButton* CreerBouton(const String& ACaption, void (TQLSkinTransfert::*AAction)());
  void Disposer();
  void AjusterLargeursColonnes(TQLSkinListe& AListe);
  void ActualiserNombresLignes();
  bool Passe(uint32_t AElement, TypeRequete ARequete) const;
  // Each element asked in turn.
  void Demander(const std::vector<uint32_t>& AElements, TypeRequete ARequete, std::vector<uint32_t>& AAcceptes,
                std::vector<uint32_t>& ARefuses) const;
  // The elements of a list's selected rows, in row order.
  std::vector<uint32_t> ElementsDesLignes(bool ADestination) const;
  // ">>" and "Tous >" once their elements are asked.
  void PasserVersDestination(size_t ADemandes, const std::vector<uint32_t>& AAcceptes,
                             const std::vector<uint32_t>& ARefuses, bool AViderSelectionDestination);
  bool TransfertAccorde(size_t ADemandes, size_t AAccordes) const;
  // An element of a selection (its row) may pass; rows beyond the side stop.
  bool UneLignePasse(TQLSkinListe& AListe, const TypeEnsemble<uint32_t>& ALignes, TypeRequete ARequete) const;
  bool UnElementPasse(bool ADestination, TypeRequete ARequete) const;
  void SelectionnerElementsOrigine(const std::vector<uint32_t>& AElements);
  void SelectionnerElementsDestination(const std::vector<uint32_t>& AElements);
  void SelectionChangee(bool ADestination);
  void EtatBoutonsFleches(bool& ABas, bool& AHaut);
  void DragInfos(bool ADestination, TDragControlQuorlin* ADrag, TDragState AEtat, TListCoord AOrigine,
                 TListCoord ADestinationCellule);
  void DropInfos(bool ADestination, TDragControlQuorlin* ADrag, TDropTargetInfo ACible, TListCoord AOrigine,
                 TListCoord ADestinationCellule);

  TQLButton* FBoutonTous = nullptr;
  TQLButton* FBoutonAucun = nullptr;
  TQLButton* FBoutonAjouter = nullptr;
  TQLButton* FBoutonRetirer = nullptr;
  TQLSkinPanel* FPanneauBoutons = nullptr;
  TTriEvent FOnMoveItem;
  bool FDoubleClic = false;
  std::map<uint32_t, String> FHints;
  TypeEnsemble<uint32_t> FOrigine;
  TypeListe<uint32_t> FDestination;
};

} // namespace Quorlin
