// The record viewer: a developer's window over the records behind a list
// (the list's display table), one row per record, one typed column per
// displayed field, with filters and groups from the column titles' menu
// and a selection that follows the calling list's, and back.  The console
// installs its instantiator at start-up; a list's viewer button opens it.
#pragma once

#include "console/support/QLXiTableOverview.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_VisualisateurTableAffXi.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

namespace Quorlin {

class TMenuItem;
class TQLButton;
class TQLLabel;
class TQLPopupMenu;
class TQLSkinListe;
class TQLSkinPanel;
class TQLSmartSearch;
class TXiOverview;

QL_RESSOURCE(QLXiOverview, RS_TitreVisualisateur, u"Contenu de la table xi")
QL_RESSOURCE(QLXiOverview, RS_AnnulerFiltrage, u"Annuler filtrage")
QL_RESSOURCE(QLXiOverview, RS_GroupBy, u"GroupBy")
QL_RESSOURCE(QLXiOverview, RS_PasDIndexAffichage,
             u"Il n'y a aucun index affichage défini dans la TXiTableAffListe : utiliser SetChamps ou "
             u"SetIndexAffichage depuis la table pour en déclarer un.\r\n\r\nLa liste se sert de l'index affichage "
             u"pour\r\n- résoudre les rangs/numéros\r\n- translater la sélection sur changement de tri\r\n"
             u"- fiabiliser la sélection sur des opérations de stats/export/recherche\r\n- proposer des commandes "
             u"de clavier plus précises")
QL_RESSOURCE(QLXiOverview, RS_DeclarerIndexAffichage,
             u"Il faut déclarer un index affichage (SetChamps ou SetIndexAffichage) pour bénéficier de la "
             u"résolution numéro/rang")
QL_RESSOURCE(QLXiOverview, RS_ArticleNonVisible, u"L'article n'est pas visible dans la liste")
QL_RESSOURCE(QLXiOverview, RS_PasDIGetCustomXi, u"La table d'affichage de cette liste n'implemente pas IGetCustomXi")
QL_RESSOURCE(QLXiOverview, RS_FXiNonAssigne, u"Attention ! FXi de l'interfaceur n'est pas assigné !")
QL_RESSOURCE(QLXiOverview, RS_ReferenceInvalide, u"Référence invalide")

// A column of the viewer: the cells at FIndexChamp of the rows.
class TInfoColonneDebug : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneDebug, TQLInfoColonneClientGraphique)
public:
  TInfoColonneDebug(TXiOverview* AFiche, TInfoChamp* AChamp, int32_t AIndexChamp);
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState AState, TypeInfosCell& AInfosCell) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;

  TInfoChamp* FChamp;  // nil for the record number
  TypeAffichable FTypeAff;
  int32_t FIndexChamp;

private:
  TXiOverview* FFiche;
};

class TXiOverview : public TImplemente<TQLSkinForm, IFicheVisuTableAff> {
  QL_CLASSE(TXiOverview, TQLSkinForm)
public:
  // Built and shown without blocking; AHandler: the calling list's side.
  TXiOverview(TComponent* AOwner, TPoint APosition, TCustomXi* ASource, const TRef<IInterfaceurListe>& AInterfaceur,
              const TRef<IHandlerEventFicheVisuTableAff>& AHandler, TQLSkinData* ASkinData, bool AAvecRecherche);
  ~TXiOverview() override;

  TCustomForm* GetFiche() override { return this; }
  // The row of that source record selected and shown; none when it has no
  // row.
  void SelectionnerArticle(uint32_t ANumero) override;

  // The title menu of a column: which items it offers.
  void BtnTitrePopupClick(TInfoColonneDebug* AColonne);
  void MnuGroupByClick();
  // The filter bar for that operator, its suggestions the column's values.
  void PreparerFiltre(TMenuItem* AOperateur);
  // The value chosen or typed in the filter bar.
  void EdFilterItemSelected();
  void BtnCancelFilterClick();
  // The number of rows and levels again, after a filter or a group.
  void Rafraichir();
  // The context menu's entry, for the selected row's record.
  void ListeValeursInitBeforePopup();
  void MenuItemListeOrigineClick();

  TTableAffDebug* Lignes() const { return FAffichageXi.Get(); }
  TInfoColonneDebug* ColonneCourante() const { return FColonneCourante; }
  TMenuItem* ItemOperateur(TypeOperateurFiltre AOperateur) const { return FItemsOperateurs[size_t(AOperateur)]; }
  TMenuItem* MenuListeOrigine() const { return FMenuListeOrigine; }

  TQLSkinPanel* PanelSearch = nullptr;
  TQLSmartSearch* EdFilter = nullptr;
  TQLButton* BtnCancelFilter = nullptr;
  TQLSkinListe* ListeValeurs = nullptr;
  TQLLabel* LBlPasDIndex = nullptr;
  TQLPopupMenu* PopupMenuCols = nullptr;
  TMenuItem* MnuGroupBy = nullptr;

  // Where the last viewer was closed; (-65535, -65535) before any.
  static TPoint DerniereFichePosition;

protected:
  void AvantAffichage() override;

private:
  void CreerColonnes();

  TRef<TTableAffDebug> FAffichageXi;
  TInfoColonneDebug* FColonneCourante = nullptr;
  TypeOperateurFiltre FOperateur = TypeOperateurFiltre::ofEgal;
  std::array<TMenuItem*, QlNombreValeurs(TypeOperateurFiltre{})> FItemsOperateurs{};
  TMenuItem* FMenuListeOrigine = nullptr;
  uint32_t FNumeroDistantCourant = 0;
  TRef<IHandlerEventFicheVisuTableAff> FHandler;
};

// The process's instantiator, set into InstanciateurVisuTableAff by the
// console.
class TInstanciateurVisualisateurTableAffXi : public TImplemente<TObjetInterfacable, IInstanciateurVisuTableAff> {
  QL_CLASSE(TInstanciateurVisualisateurTableAffXi, TObjetInterfacable)
public:
  // An error and no viewer when the table gives no interfaceur, no table
  // or none any more.
  void CreerFiche(TRef<IFicheVisuTableAff>& AFiche, TQLCustomSkinListe* AListe, TPoint APosition,
                  const TRef<IInterface>& ATableAff, const TRef<IHandlerEventFicheVisuTableAff>& AHandler,
                  TQLSkinData* ASkinData, bool AAvecRecherche) override;
};

} // namespace Quorlin
