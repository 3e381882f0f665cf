#include "console/support/QLXiOverview.h"

#include "application/MessageSimple.h"
#include "database/tables/CustomXi.h"
#include "database/tables/InfosChamps.h"
#include "foundation/Temps.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Menus.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSmartSearch.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr TColor KCouleurSansVue = 0x800000;  // navy
constexpr TColor KCouleurRefInvalide = 0x0000FF;
constexpr int32_t KLargeurMax = 900;
constexpr int32_t KHauteurMax = 700;

// The menu captions of the operators, in their order.
constexpr const char16_t* KLibellesOperateurs[] = {
    u"=", u">", u">=", u"<>", u"<=", u"<", u"Contains", u"NOT Contains", u"Contains (Case sensitive)",
    u"NOT Contains (Case sensitive)"};

bool EstOperateurOrdre(TypeOperateurFiltre A) {
  using enum TypeOperateurFiltre;
  return A == ofSuperieur || A == ofSuperieurOuEgal || A == ofInferieur || A == ofInferieurOuEgal;
}

bool EstOperateurContient(TypeOperateurFiltre A) { return A >= TypeOperateurFiltre::ofContient; }

String TitreColonne(const TInfoChamp* AChamp) {
  if (!AChamp) return Res(RS_ColonneNumero);
  const String type = AChamp->FTypeInfo ? AChamp->NomType() : String(u"nil");
  return AChamp->FNomChamp + u"\r\n" + (type.empty() ? AChamp->FTypeInfo->NomGenre() : type);
}

} // namespace

TPoint TXiOverview::DerniereFichePosition{-65535, -65535};

// ---------------------------------------------------------------------------
// Columns

TInfoColonneDebug::TInfoColonneDebug(TXiOverview* AFiche, TInfoChamp* AChamp, int32_t AIndexChamp)
    : TQLInfoColonneClientGraphique(TitreColonne(AChamp) + IntToStr(AIndexChamp), String(), TitreColonne(AChamp), 10,
                                    String(), AChamp == nullptr, nullptr),
      FChamp(AChamp),
      FTypeAff(TypeAffichableDe(AChamp)),
      FIndexChamp(AIndexChamp),
      FFiche(AFiche) {
  // What the widest cell of its kind shows, for the column's first width.
  TChampInfo exemple;
  exemple.TypeAff = FTypeAff;
  switch (FTypeAff) {
    case TypeAffichable::sDate:
    case TypeAffichable::sTime: exemple.Value = UtcMsVersDateTime(MaintenantUtcMs(), false); break;
    case TypeAffichable::sDuree: exemple.Value = 416.6666666666667; break;
    case TypeAffichable::sFloat: exemple.Value = 10000000; break;
    case TypeAffichable::sInt:
    case TypeAffichable::sColor: exemple.IntValue = 2147483647; break;
    case TypeAffichable::sUInt: exemple.UIntValue = 2147483647; break;
    case TypeAffichable::sInt64:
    case TypeAffichable::sPointer: exemple.Int64Value = 2147483647; break;
    case TypeAffichable::sUInt64: exemple.UInt64Value = 2147483647; break;
    default: break;
  }
  TypeInfosCell cellule;
  if (FTypeAff == TypeAffichable::sColor) ChaineLargeurInitialeUC = u"___ #AARRGGBB";
  else if (FormaterCellule(exemple, cellule) && FTypeAff != TypeAffichable::sString)
    ChaineLargeurInitialeUC = cellule.ToString(TypeInfoCellExport::iceDefault);
  else ChaineLargeurInitialeUC = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

bool TInfoColonneDebug::GetInfosCell(uint32_t ANumero, TListOrvikDrawState AState, TypeInfosCell& AInfosCell) {
  TypeLigneTable ligne;
  TTableAffDebug* lignes = FFiche->Lignes();
  if (!lignes || !lignes->LireLigneDonnee(ANumero, ligne)) return false;
  if (FIndexChamp < 0 || size_t(FIndexChamp) >= ligne.Champs.size()) return false;
  const TChampInfo& c = ligne.Champs[size_t(FIndexChamp)];
  if (!c.Vue.empty()) {
    AInfosCell.CreateStd(c.Vue);
    AInfosCell.SetFontStyle({TFontStyle::fsItalic});
  } else if (!FormaterCellule(c, AInfosCell)) {
    AInfosCell.CreateStd(c.Champ);
    AInfosCell.SetFontColor(KCouleurSansVue);
  }
  if (c.RefInvalide) {
    AInfosCell.SetFontColor(KCouleurRefInvalide);
    AInfosCell.SetFontStyle({TFontStyle::fsStrikeOut});
    AInfosCell.FHint = Res(RS_ReferenceInvalide);
  }
  if (FIndexChamp == 0 && ligne.FReference) AInfosCell.SetFontStyle({TFontStyle::fsBold});
  // The calling list's total rows stand out here too.
  TypeInfoCumul cumul;
  if (lignes->InfoCumulSource(ligne.FNumeroDistant, cumul) && cumul.FLevel != cumul.FLevelMax && FFiche->ListeValeurs)
    AInfosCell.SetCustomBkgColor(FFiche->ListeValeurs->Liste()->CouleurNiveau(AState, cumul.FLevel, cumul.FLevelMax));
  return true;
}

bool TInfoColonneDebug::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul&, TypeInfosCell& ASpecialiserCell) {
  TTableAffDebug* lignes = FFiche->Lignes();
  const TypeLigneTable* l = lignes ? lignes->DonneesSiExiste(ANumero) : nullptr;
  if (!l) return false;
  if (!FormaterCellule(l->FTitle, ASpecialiserCell)) ASpecialiserCell.CreateStd(l->FTitle.Champ);
  return true;
}

// ---------------------------------------------------------------------------
// The window

TXiOverview::TXiOverview(TComponent* AOwner, TPoint APosition, TCustomXi* ASource,
                         const TRef<IInterfaceurListe>& AInterfaceur,
                         const TRef<IHandlerEventFicheVisuTableAff>& AHandler, TQLSkinData* ASkinData,
                         bool AAvecRecherche)
    : TImplemente(AOwner) {
  SetCaption(Res(RS_TitreVisualisateur));
  SetKeyPreview(true);
  SetClientWidth(622);
  SetClientHeight(458);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  if (ASkinData) SetQLSkinData(ASkinData);
  if (DerniereFichePosition.X == -65535 && DerniereFichePosition.Y == -65535) DerniereFichePosition = APosition;
  SetPositionEcran(DerniereFichePosition);

  FAffichageXi = Nouveau<TTableAffDebug>(ASource, AInterfaceur);
  // A table outlives its last reference unless told otherwise; the
  // viewer's reference is this one's only owner.
  FAffichageXi->ConfierAuxReferences();

  PanelSearch = Nouveau<TQLSkinPanel>(this);
  PanelSearch->SetParent(this);
  PanelSearch->SetAlign(alTop);
  PanelSearch->SetHeight(30);
  PanelSearch->SetVisible(false);
  BtnCancelFilter = Nouveau<TQLButton>(PanelSearch);
  BtnCancelFilter->SetParent(PanelSearch);
  BtnCancelFilter->SetAlign(alRight);
  BtnCancelFilter->SetCaption(Res(RS_AnnulerFiltrage));
  BtnCancelFilter->SetWidth(120);
  BtnCancelFilter->OnClick = [this](TObjet*) { BtnCancelFilterClick(); };
  EdFilter = Nouveau<TQLSmartSearch>(PanelSearch);
  EdFilter->SetParent(PanelSearch);
  EdFilter->SetAlign(alClient);
  EdFilter->SetMaxResults(8);
  EdFilter->OnItemSelected = [this](TObjet*) { EdFilterItemSelected(); };

  LBlPasDIndex = Nouveau<TQLLabel>(this);
  LBlPasDIndex->SetParent(this);
  LBlPasDIndex->SetAlign(alBottom);
  LBlPasDIndex->SetWordWrap(true);
  LBlPasDIndex->SetCaption(Res(RS_PasDIndexAffichage));
  LBlPasDIndex->SetVisible(!AInterfaceur || !AInterfaceur->GetIndexTri());

  PopupMenuCols = Nouveau<TQLPopupMenu>(this);
  MnuGroupBy = PopupMenuCols->AjouterElement(Res(RS_GroupBy), [this](TObjet*) { MnuGroupByClick(); });
  PopupMenuCols->AjouterElement(u"-", nullptr);
  for (const TypeOperateurFiltre o :
       {TypeOperateurFiltre::ofEgal, TypeOperateurFiltre::ofSuperieur, TypeOperateurFiltre::ofSuperieurOuEgal,
        TypeOperateurFiltre::ofDifferent, TypeOperateurFiltre::ofInferieurOuEgal, TypeOperateurFiltre::ofInferieur,
        TypeOperateurFiltre::ofContient, TypeOperateurFiltre::ofNeContientPas, TypeOperateurFiltre::ofContientStrict,
        TypeOperateurFiltre::ofNeContientPasStrict}) {
    TMenuItem* item = nullptr;
    item = PopupMenuCols->AjouterElement(KLibellesOperateurs[size_t(o)], nullptr);
    item->OnClick = [this, item](TObjet*) { PreparerFiltre(item); };
    FItemsOperateurs[size_t(o)] = item;
  }

  ListeValeurs = Nouveau<TQLSkinListe>(this);
  ListeValeurs->SetParent(this);
  ListeValeurs->SetAlign(alClient);
  ListeValeurs->SetOptions({TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                            TListOption::goHorzLine, TListOption::goColSizing, TListOption::goColMoving,
                            TListOption::goThumbTracking});
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bCle, true);
  ListeValeurs->SetAvecBouton(TypeBoutonInterne::bVisuTableAff, false);
  ListeValeurs->SurTrierColonnes = [this](TObjet*, const TypeTrisChanges&) {
    if (TInfoColonneDebug* c = dynamic_cast<TInfoColonneDebug*>(
            ListeValeurs->Liste()->ColonneParNom(ListeValeurs->GetNomColonneTri(1))))
      FAffichageXi->SetColonneTri(c->FIndexChamp);
  };
  ListeValeurs->SetInterfaceurListe(FAffichageXi->GetInterfaceurListe());
  ListeValeurs->LibelleExtraction().SetCaption(IntToStr(TCustomXi::NbArticles(ASource)));
  CreerColonnes();
  Rafraichir();
  if (TAbstractInfoColonne* numero = ListeValeurs->Liste()->GetColonneOrdonnee(0))
    ListeValeurs->SetNomColonneTri(1, numero->Nom);

  if (AAvecRecherche) {
    TQLPopupMenu* menu = ListeValeurs->GetMenuPopup();
    FMenuListeOrigine = Nouveau<TMenuItem>(menu);
    FMenuListeOrigine->SetCaption(Res(RS_RechercherDansListeAppelante));
    FMenuListeOrigine->OnClick = [this](TObjet*) { MenuItemListeOrigineClick(); };
    menu->Items()->Add(FMenuListeOrigine);
    menu->OnInitBeforePopup = [this](TObjet*) { ListeValeursInitBeforePopup(); };
  }
  FHandler = AHandler;
  OnPostResize = [this](TObjet*) { ListeValeurs->AjusterLargeursColonnes(); };
  Show();
}

TXiOverview::~TXiOverview() {
  DerniereFichePosition = {Left(), Top()};
  if (ListeValeurs) ListeValeurs->SetInterfaceurListe(nullptr);
}

void TXiOverview::CreerColonnes() {
  ListeValeurs->DebutMiseAJour();
  ListeValeurs->ViderColonnes();
  const auto& colonnes = FAffichageXi->Colonnes();
  for (size_t i = 0; i < colonnes.size(); ++i) {
    auto* c = Nouveau<TInfoColonneDebug>(this, colonnes[i], ListeValeurs->ColCount());
    ListeValeurs->AjouterColonne(c);
    if (colonnes[i]) {
      c->DeclarerBtnTitrePopup(PopupMenuCols, String(), [this, c](TObjet*) { BtnTitrePopupClick(c); });
    }
  }
  ListeValeurs->SetRowHeights(0, 2 * ListeValeurs->DefaultRowHeight());
  ListeValeurs->FinMiseAJour();
}

void TXiOverview::AvantAffichage() {
  TImplemente::AvantAffichage();
  ListeValeurs->AjusterLargeursColonnes();
  const int32_t label = LBlPasDIndex->Visible() ? LBlPasDIndex->Height() : 0;
  SetClientHeight(std::min(ListeValeurs->GetHauteurIdeale() + label, KHauteurMax));
  SetClientWidth(std::min(ListeValeurs->GetLargeurIdeale(), KLargeurMax));
}

void TXiOverview::Rafraichir() {
  FAffichageXi->Rafraichir();
  ListeValeurs->SetNombreNiveaux(int32_t(FAffichageXi->GroupBy().size()) + 1);
  ListeValeurs->SetNombreLignes(FAffichageXi->NbLignes(), 0, 0);
}

void TXiOverview::SelectionnerArticle(uint32_t ANumero) {
  ListeValeurs->ViderSelection();
  const uint32_t numero = FAffichageXi->LigneDeNumeroDistant(ANumero);
  const int32_t ligne = numero ? FAffichageXi->LigneDeNumero(numero) : 0;
  if (ligne <= 0) return;
  ListeValeurs->SelectionnerLigne(uint32_t(ligne));
  ListeValeurs->RendreSelectionVisible();
}

void TXiOverview::BtnTitrePopupClick(TInfoColonneDebug* AColonne) {
  FColonneCourante = AColonne;
  MnuGroupBy->SetChecked(FAffichageXi->EstGroupePar(AColonne->FIndexChamp));
  const bool numerique = AColonne->FTypeAff == TypeAffichable::sFloat || AColonne->FTypeAff == TypeAffichable::sInt;
  for (size_t i = 0; i < FItemsOperateurs.size(); ++i) {
    const auto o = TypeOperateurFiltre(i);
    if (EstOperateurOrdre(o)) FItemsOperateurs[i]->SetVisible(numerique);
    else if (EstOperateurContient(o)) FItemsOperateurs[i]->SetVisible(!numerique);
    else FItemsOperateurs[i]->SetVisible(true);
  }
}

void TXiOverview::MnuGroupByClick() {
  if (!FColonneCourante) return;
  FAffichageXi->GrouperPar(FColonneCourante->FIndexChamp);
  Rafraichir();
}

void TXiOverview::PreparerFiltre(TMenuItem* AOperateur) {
  if (!FColonneCourante) return;
  const auto it = std::find(FItemsOperateurs.begin(), FItemsOperateurs.end(), AOperateur);
  if (it == FItemsOperateurs.end()) return;
  FOperateur = TypeOperateurFiltre(it - FItemsOperateurs.begin());
  std::vector<TCandidatRecherche>& items = EdFilter->Items();
  items.clear();
  for (const String& v : FAffichageXi->ValeursColonne(FColonneCourante->FIndexChamp)) items.push_back({v, nullptr});
  EdFilter->SetTexteSansRecherche(String());
  EdFilter->SetTexteFiligrane(StringReplaceTout(AOperateur->Caption(), u"&", u""));
  PanelSearch->SetVisible(true);
  if (EdFilter->CanFocus()) EdFilter->SetFocus();
}

void TXiOverview::EdFilterItemSelected() {
  if (!FColonneCourante) return;
  const String valeur = EdFilter->SelectedString().empty() ? EdFilter->Text() : EdFilter->SelectedString();
  if (FAffichageXi->Filtrer(FColonneCourante->FIndexChamp, FOperateur, valeur)) Rafraichir();
}

void TXiOverview::BtnCancelFilterClick() {
  FAffichageXi->AnnulerFiltre();
  Rafraichir();
  PanelSearch->SetVisible(false);
}

void TXiOverview::ListeValeursInitBeforePopup() {
  if (!FMenuListeOrigine) return;
  TypeLigneTable ligne;
  const bool existe = ListeValeurs->GetNombreLignesSelectionnees() > 0 &&
                      FAffichageXi->LireLigneDonnee(
                          FAffichageXi->NumeroDeLigne(int32_t(ListeValeurs->GetLigneSelectionnee(1))), ligne);
  FMenuListeOrigine->SetVisible(existe);
  FNumeroDistantCourant = existe ? ligne.FNumeroDistant : 0;
}

void TXiOverview::MenuItemListeOrigineClick() {
  if (LBlPasDIndex->Visible()) {
    AfficherMessageErreur(Res(RS_DeclarerIndexAffichage));
    return;
  }
  if (!FHandler || !FHandler->SelectionnerDansListe(FNumeroDistantCourant))
    AfficherMessageErreur(Res(RS_ArticleNonVisible));
}

// ---------------------------------------------------------------------------
// The instantiator

void TInstanciateurVisualisateurTableAffXi::CreerFiche(TRef<IFicheVisuTableAff>& AFiche, TQLCustomSkinListe* AListe,
                                                       TPoint APosition, const TRef<IInterface>& ATableAff,
                                                       const TRef<IHandlerEventFicheVisuTableAff>& AHandler,
                                                       TQLSkinData* ASkinData, bool AAvecRecherche) {
  AFiche = nullptr;
  TRef<IInterfaceurListe> interfaceur = Supports<IInterfaceurListe>(ATableAff);
  if (!interfaceur) {
    AfficherMessageErreur(Res(RS_PasDInterfaceurListe));
    return;
  }
  TRef<IGetCustomXi> table = Supports<IGetCustomXi>(ATableAff);
  if (!table) {
    AfficherMessageErreur(Res(RS_PasDIGetCustomXi));
    return;
  }
  TCustomXi* source = table->GetCustomXi();
  if (!source) {
    AfficherMessageErreur(Res(RS_FXiNonAssigne));
    return;
  }
  TComponent* proprietaire = AListe ? AListe->FormeParente() : nullptr;
  if (!proprietaire) proprietaire = Application->MainForm();
  auto* fiche = Nouveau<TXiOverview>(proprietaire, APosition, source, interfaceur, AHandler, ASkinData, AAvecRecherche);
  AFiche = TRef<IFicheVisuTableAff>(fiche);
}

} // namespace Quorlin
