/*
 * Shows option sets as rows copied into a table, one group row per set with its options below, and
 * turns clicks on those rows into changes of the sets. The entry functions at the end build the
 * window, attach the sets, then show it; the rows are read just before display, so the sets must
 * be attached by then. Cells are drawn from the table's copies, and a click travels from the
 * column object to the window's Editer, which changes the set and has that row read again. Rows
 * point to their set by its position in the window's vector, so that order must not change while
 * rows exist. In immediate mode each change is also applied; otherwise that is left to the caller.
 */
#include "console/support/QLFicParametrageQuorlin.h"

#include "console/core/PlacementFenetre.h"
#include "console/support/FrameSaisieDiverse.h"
#include "console/support/OptionsJeuxDeTests.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The argument is 64-bit so that the difference of two 32-bit ranks cannot overflow before its
// sign is taken, provided one operand is widened first, as the callers do.
int32_t Signe(int64_t A) { return A < 0 ? -1 : A > 0 ? 1 : 0; }

TypeOption LigneOption(TOptionsWrapper* AWrapper, int32_t AIndexWrapper, int32_t ARang, uint32_t AGroupe) {
  TypeOption o;
  // Both parent fields receive the group's number. EstOption accepts either one, so the row still
  // counts as an option if only one of them is set.
  o.FPereBackup = AGroupe;
  o.FNumeroPere = AGroupe;
  // The two indexes are easy to swap: FIdxWrapper takes the option's rank in its set and FWrapper
  // the set's position. The third option of the second set gets FIdxWrapper 2 and FWrapper 1.
  o.FIdxWrapper = ARang;
  o.FWrapper = AIndexWrapper;
  // The order must follow the KInfo constants, 0 to 3. Sorting and drawing also rely on it, since
  // they take the column's value minus one as the index here.
  o.FInfos = {AWrapper->GetCheminOption(ARang), AWrapper->GetDescriptionOption(ARang),
              AWrapper->GetNomTypeOption(ARang), AWrapper->GetValeurOptionEnTexte(ARang)};
  o.FDefault = AWrapper->EstValeurParDefaut(ARang);
  return o;
}

} // namespace

// ---------------------------------------------------------------------------
// The rows

TTableAffOptions::TTableAffOptions() {
  // The fields are given by name as text, so renaming one in TypeOption means changing it here
  // too.
  DeclarerChamps(u"FNumeroPere", u"FRootCumul", u"FRootCumul", u"FEstDeploye", u"FChampTri", u"FVisible");
}

// Called from this destructor rather than a base one, so that virtual methods still resolve to
// this class during the call.
TTableAffOptions::~TTableAffOptions() { AnnoncerDestruction(); }

// A set of three options gives five rows: the top row, the group and the options. Only the last
// three have a parent number, which is what makes EstOption true for them.
void TTableAffOptions::Remplir(const std::vector<TOptionsWrapper*>& AWrappers) {
  Vider();
  // A default row has no parent and is not a group, so PasseFiltreContenu refuses it in both
  // modes.
  FNumeroTop = Ajouter(TypeOption{});
  for (size_t w = 0; w < AWrappers.size(); ++w) {
    TOptionsWrapper* wrapper = AWrappers[w];
    wrapper->ReinitialiserOptions();
    TypeOption groupe;
    groupe.FRootCumul = true;
    groupe.FEstDeploye = true;
    groupe.FWrapper = int32_t(w);
    // The set's name sits in the description's slot because sorting, the group caption and the
    // hint read that slot for group rows as well.
    groupe.FInfos = {String(), wrapper->NomOptions(), String(), String()};
    const uint32_t numeroGroupe = Ajouter(groupe);
    for (int32_t rang = 0, n = wrapper->NbOptions(); rang < n; ++rang)
      Ajouter(LigneOption(wrapper, int32_t(w), rang, numeroGroupe));
  }
  // FModeArbre is not touched by a refill, so the mode last chosen by the user is kept.
  SetHierarchique(FModeArbre);
}

// Rebuilds the row from its set through LigneOption. AWrappers must be in the same order as when
// Remplir ran, because the row holds only a position. A missing row, a group row or a position out
// of range is ignored.
void TTableAffOptions::Actualiser(uint32_t ANumero, const std::vector<TOptionsWrapper*>& AWrappers) {
  TypeOption ligne;
  if (!Lire(ANumero, ligne) || !ligne.EstOption() || ligne.FWrapper < 0 || size_t(ligne.FWrapper) >= AWrappers.size())
    return;
  TypeOption nouvelle =
      LigneOption(AWrappers[size_t(ligne.FWrapper)], ligne.FWrapper, ligne.FIdxWrapper, ligne.FPereBackup);
  // LigneOption leaves these two at their defaults; without the copy a refreshed row would go back
  // to FVisible false and FChampTri 0.
  nouvelle.FChampTri = ligne.FChampTri;
  nouvelle.FVisible = ligne.FVisible;
  Modifier(ANumero, nouvelle);
}

void TTableAffOptions::SetModeArbre(bool AArbre) {
  // Set before the call below, because PasseFiltreContenu decides on this flag which rows are
  // accepted.
  FModeArbre = AArbre;
  SetHierarchique(AArbre);
}

// There is no shortcut when the column is unchanged: the index is rebuilt anyway, which also
// covers a change of direction alone.
void TTableAffOptions::SetColonneTri(TypeColonneListe AColonne) {
  FColonneTri = AColonne;
  ActualiserIndexTri();
}

// Goes through record numbers, which start at 1, not through displayed lines, so options under a
// collapsed group are included.
std::vector<uint32_t> TTableAffOptions::NumerosOptions() const {
  std::vector<uint32_t> numeros;
  for (uint32_t n = 1; n <= uint32_t(NbArticles()); ++n)
    if (const TypeOption* o = DonneesSiExiste(n); o && o->EstOption()) numeros.push_back(n);
  return numeros;
}

// Group rows pass in tree mode only, options pass in both modes, and the top row never passes.
bool TTableAffOptions::PasseFiltreContenu(const TypeOption& ALigne) {
  if (ALigne.FRootCumul) return FModeArbre;
  return ALigne.EstOption();
}

int32_t TTableAffOptions::ComparerContenus(const TypeOption& A, const TypeOption& B) {
  int32_t r = 0;
  // Group rows are compared by set name whatever the sort column is, since their other texts are
  // empty.
  if (A.FRootCumul || B.FRootCumul) {
    r = CompareText(A.FInfos.size() > KInfoDescription ? A.FInfos[KInfoDescription] : String(),
                    B.FInfos.size() > KInfoDescription ? B.FInfos[KInfoDescription] : String());
  } else {
    switch (FColonneTri) {
      case TypeColonneListe::colId: r = Signe(int64_t(A.FIdxWrapper) - B.FIdxWrapper); break;
      // False counts as 0 and true as 1, so before the direction is applied the changed options
      // come ahead of those at their default.
      case TypeColonneListe::colDefault: r = Signe(int64_t(A.FDefault) - int64_t(B.FDefault)); break;
      default: {
        // colId is 0 and has no text of its own, hence the shift: colProp (1) reads slot 0 and
        // colVal (4) reads slot 3. Values are compared as text, so "10" sorts before "9".
        const size_t i = size_t(FColonneTri) - 1;
        r = CompareText(A.FInfos.size() > i ? A.FInfos[i] : String(), B.FInfos.size() > i ? B.FInfos[i] : String());
      }
    }
  }
  // The branches above all work in ascending order; the direction of the single sort level is
  // applied once, here.
  return r * GetSensTri(1);
}

TypeInfoCumul TTableAffOptions::InfoCumulContenu(uint32_t, const TypeOption& ALigne) {
  TypeInfoCumul info = TypeInfoCumul::CreateLigneSeule(ALigne.FEstDeploye, TypeDessinCumul::dcLigne);
  if (ALigne.FInfos.size() > KInfoDescription) info.Texte = ALigne.FInfos[KInfoDescription];
  return info;
}

// ---------------------------------------------------------------------------
// The columns

TInfoColonneOption::TInfoColonneOption(TQLFicheParametrageQuorlin* AFiche, TypeColonneListe AColonne,
                                       const String& ATitre, int32_t AMaxChars)
    : TQLInfoColonneClientGraphique(NomValeur(AColonne), ATitre, ATitre, 25, String(), false, nullptr),
      FColonne(AColonne),
      FFiche(AFiche) {
  NombreMaxChar = AMaxChars;
  // Even the rank and default columns are editable, because a click reaches the window as the
  // start of an edit; see AppliquerProcedureEdition.
  SetEditable(true);
}

// Returns false for a group row, the top row or an unknown number, and leaves AInfosCell untouched
// in those cases.
bool TInfoColonneOption::GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfosCell) {
  TTableAffOptions* table = FFiche->Table();
  const TypeOption* ligne = table ? table->DonneesSiExiste(ANumero) : nullptr;
  if (!ligne || !ligne->EstOption()) return false;
  switch (FColonne) {
    // Ranks are stored from 0 and shown from 1.
    case TypeColonneListe::colId: AInfosCell.CreateStd(IntToStr(ligne->FIdxWrapper + 1), taRightJustify); break;
    case TypeColonneListe::colDefault:
      if (ligne->FDefault)
        AInfosCell.CreateImage(u"CocheVerte", taCenter, String(), taVerticalCenter);
      else
        AInfosCell.CreateStd(String());
      break;
    default: {
      const size_t i = size_t(FColonne) - 1;
      AInfosCell.CreateStd(ligne->FInfos.size() > i ? ligne->FInfos[i] : String());
      // A value that differs from its default is shown in bold.
      if (FColonne == TypeColonneListe::colVal && !ligne->FDefault) AInfosCell.SetFontStyle({TFontStyle::fsBold});
    }
  }
  // Striped by the row's place under its parent.
  const int32_t position = table->LigneDeNumero(ANumero);
  const int32_t positionPere = ligne->FNumeroPere ? table->LigneDeNumero(ligne->FNumeroPere) : 0;
  AInfosCell.Alterne = ((position - positionPere) % 2) == 0;
  return true;
}

void TInfoColonneOption::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                   bool& AContinuerEdition) {
  // Refuses the list's in-cell edit in every case; the change is made by Editer, through a dialog
  // or a direct reset.
  AContinuerEdition = false;
  uint32_t numero = 0;
  if (ORVIKStringList && ORVIKStringList->NumeroDeLigne(ARow, numero)) FFiche->Editer(numero, FColonne);
}

// ---------------------------------------------------------------------------
// The window

namespace {

TQLButton* Bouton(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, const String& ACaption, TAlign AAlign,
                  std::function<void()> AOnClick) {
  auto* b = Nouveau<TQLButton>(AOwner);
  b->SetName(ANom);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetAlign(AAlign);
  b->SetAlignWithMargins(true);
  // The width is estimated at 7 pixels per character plus 16, with a floor of 75. "Annuler" gives
  // 65 and so gets 75, while "Supprimer sauvegarde" gives 156. It is computed once, so a later
  // SetCaption does not resize the button.
  b->SetWidth(std::max<int32_t>(75, 7 * int32_t(ACaption.size()) + 16));
  b->OnClick = [f = std::move(AOnClick)](TObjet*) { f(); };
  return b;
}

TQLSkinPanel* Panneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign) {
  auto* p = Nouveau<TQLSkinPanel>(AOwner);
  p->SetName(ANom);
  p->SetParent(AParent);
  p->SetAlign(AAlign);
  p->SetHeight(32);
  return p;
}

} // namespace

TQLFicheParametrageQuorlin::TQLFicheParametrageQuorlin(TComponent* AOwner, const String& ACaption, TQLSkinData* ASkin,
                                                       bool AAvecExemple, bool ANomsSeulement)
    : TImplemente(AOwner ? AOwner : Application->MainForm()), FNomsSeulement(ANomsSeulement) {
  SetName(u"QLFicheParametrageQuorlin");
  SetCaption(ACaption.empty() ? Res(QLFicParametrageQuorlin_RS_TitreConfiguration) : ACaption);
  SetKeyPreview(true);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(820);
  SetClientHeight(480);
  if (ASkin) SetQLSkinData(ASkin);
  FTable = Nouveau<TTableAffOptions>();
  // A table outlives its last reference unless told otherwise; the window's
  // reference is this one's only owner.
  FTable->ConfierAuxReferences();

  PanelBouton = Panneau(this, this, u"PanelBouton", alBottom);
  BtnFermer = Bouton(this, PanelBouton, u"BtnFermer", Res(QLFicParametrageQuorlin_RS_Ok), alRight, [this] {
    // Tested at click time, not when the button is built, because PrendreWrappers sets the flag
    // after the constructor has finished.
    if (FImmediat)
      Close();
    else
      SetModalResult(mrOk);
  });
  BtnAnnuler = Bouton(this, PanelBouton, u"BtnAnnuler", Res(QLFicParametrageQuorlin_RS_Annuler), alRight,
                      [this] { SetModalResult(mrCancel); });
  BtnDemo = Bouton(this, PanelBouton, u"BtnDemo", Res(QLFicParametrageQuorlin_RS_Exemple), alLeft,
                   [this] { BtnDemoClick(); });
  BtnDemo->SetVisible(AAvecExemple);
  // Right-aligned controls line up from the right in creation order.
  BtnAnnuler->SetLeft(0);
  PanelValeursParDefaut = Panneau(this, this, u"PanelValeursParDefaut", alTop);
  BtnValeursParDefaut =
      Bouton(this, PanelValeursParDefaut, u"BtnValeursParDefaut", Res(QLFicParametrageQuorlin_RS_ValeursParDefaut),
             alLeft, [this] { BtnValeursParDefautClick(); });
  BtnDelete = Bouton(this, PanelValeursParDefaut, u"BtnDelete", Res(QLFicParametrageQuorlin_RS_SupprimerSauvegarde),
                     alRight, [this] { BtnDeleteClick(); });
  BtnSave = Bouton(this, PanelValeursParDefaut, u"BtnSave", Res(QLFicParametrageQuorlin_RS_Sauvegarder), alRight,
                   [this] { BtnSaveClick(); });
  BtnSave->SetLeft(0);
  for (TQLButton* b : {BtnSave, BtnDelete}) {
    b->SetHint(Res(QLFicParametrageQuorlin_RS_HintSauvegarde));
    b->SetShowHint(true);
  }

  ListeParam = Nouveau<TQLSkinListe>(this);
  ListeParam->SetName(u"ListeParam");
  ListeParam->SetParent(this);
  ListeParam->SetAlign(alClient);
  ListeParam->SetShowHint(true);
  ListeParam->SetFixedCols(0);
  ListeParam->SetColCount(0);
  // Row 0 is the header, so data rows start at 1, like the lines of the table.
  ListeParam->SetFixedRows(1);
  ListeParam->SetOptions({TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                          TListOption::goHorzLine, TListOption::goColSizing, TListOption::goEditing,
                          TListOption::goThumbTracking});
  ListeParam->SetOrvikOptions({TOrvikOption::AvecMultiSelec, TOrvikOption::AvecModification});
  ListeParam->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  ListeParam->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  ListeParam->OnBoutonNiveauClick = [this](TObjet*) { ListeParamBoutonNiveauClick(); };
  ListeParam->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String&, int32_t&) {
    uint32_t numero = 0;
    return ListeParam->Liste()->NumeroDeLigne(ALigne, numero) ? TexteHint(numero) : String();
  };
  ListeParam->SurAfficherInfos = [this](TObjet*) { ListeParamSurAfficherInfos(); };
  // Only option rows can be selected. This keeps the selected count comparable with the total of
  // options shown beside it.
  ListeParam->SurRequeteSelection = [this](TObjet*, TListCoord ACellule) {
    uint32_t numero = 0;
    const TypeOption* o =
        ListeParam->Liste()->NumeroDeLigne(ACellule.Y, numero) ? FTable->DonneesSiExiste(numero) : nullptr;
    return o && o->EstOption();
  };
  ListeParam->SurTrierColonnes = [this](TObjet*, const TypeTrisChanges&) { ListeParamSurTrierColonnes(); };
  ListeParam->SetInterfaceurListe(FTable->GetInterfaceurListe());
  ListeParam->SetNombreNiveaux(2);
  // One sort level only; the table and ListeParamSurTrierColonnes both ask for level 1.
  ListeParam->SetNombreTris(1);
  CreerColonnes();
  // Must follow CreerColonnes, which gives the columns these names, and must agree with the
  // starting value of FColonneTri in the table.
  ListeParam->SetNomColonneTri(1, NomValeur(TypeColonneListe::colProp));

  PopUpListe = ListeParam->GetMenuPopup();
  CmdValeurParDefaut = Nouveau<TMenuItem>(PopUpListe);
  CmdValeurParDefaut->SetName(u"CmdValeurParDefaut");
  CmdValeurParDefaut->SetCaption(Res(QLFicParametrageQuorlin_RS_ValeurParDefaut));
  CmdValeurParDefaut->OnClick = [this](TObjet*) { CmdValeurParDefautClick(); };
  PopUpListe->Items()->Add(CmdValeurParDefaut);

  OnClose = [this](TObjet*, TCloseAction& AAction) {
    SauverPlacementFenetre(this);
    // Nobody else frees the modeless window, so closing it does, along with the sets it owns.
    // Modal windows are freed by the function that opened them.
    if (FImmediat) AAction = caFree;
  };
  OnPostResize = [this](TObjet*) { ListeParam->AjusterLargeursColonnes(); };
}

TQLFicheParametrageQuorlin::~TQLFicheParametrageQuorlin() {
  // Sets lent by a caller outlive the window and must not keep a pointer to it. Owned sets are
  // still alive here, since members are destroyed after this body. A lent set must therefore live
  // until the window is freed.
  for (TOptionsWrapper* w : FWrappers) w->SetSaisiesDiverses(nullptr);
  // FTable is released with the members, before the base class destructor runs, so the list is
  // detached from it first.
  if (ListeParam) ListeParam->SetInterfaceurListe(nullptr);
}

TQLFicheParametrageQuorlin* TQLFicheParametrageQuorlin::CreerFiche(const String& ACaption, TQLSkinData* ASkin,
                                                                   bool AAvecExemple, bool ANomsSeulement) {
  return Nouveau<TQLFicheParametrageQuorlin>(Application->MainForm(), ACaption, ASkin, AAvecExemple, ANomsSeulement);
}

void TQLFicheParametrageQuorlin::CreerColonnes() {
  struct TDefinition {
    TypeColonneListe Colonne;
    const TChaineRessource* Titre;
    int32_t MaxChars;
  };
  // Only the addresses of the titles are kept, so the texts are looked up each time the columns
  // are built. A null title gives the rank column an empty heading.
  static const TDefinition definitions[] = {{TypeColonneListe::colId, nullptr, 5},
                                            {TypeColonneListe::colProp, &QLFicParametrageQuorlin_RS_Identifiant, 250},
                                            {TypeColonneListe::colDesc, &QLFicParametrageQuorlin_RS_Description, 500},
                                            {TypeColonneListe::colType, &QLFicParametrageQuorlin_RS_Type, 15},
                                            {TypeColonneListe::colVal, &QLFicParametrageQuorlin_RS_Valeur, 100},
                                            {TypeColonneListe::colDefault, &QLFicParametrageQuorlin_RS_Defaut, 10}};
  ListeParam->DebutMiseAJour();
  ListeParam->ViderColonnes();
  for (const TDefinition& d : definitions)
    ListeParam->AjouterColonne(
        Nouveau<TInfoColonneOption>(this, d.Colonne, d.Titre ? Res(*d.Titre) : String(), d.MaxChars));
  ListeParam->FinMiseAJour();
}

// A null set is ignored. The set's place in FWrappers becomes the FWrapper of its rows, and a set
// added once the window is displayed appears only after another Remplir.
void TQLFicheParametrageQuorlin::AjouterWrapper(TOptionsWrapper* AWrapper) {
  if (!AWrapper) return;
  AWrapper->SetSaisiesDiverses(this);
  FWrappers.push_back(AWrapper);
}

void TQLFicheParametrageQuorlin::PrendreWrappers(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers) {
  FImmediat = true;
  // Changes are applied as they are made, so there is nothing left to cancel.
  BtnAnnuler->SetVisible(false);
  BtnFermer->SetCaption(Res(QLFicParametrageQuorlin_RS_Fermer));
  for (auto& w : AWrappers) {
    // Must come before the move, which empties w. The raw pointer stays valid because the move
    // transfers the object without relocating it.
    AjouterWrapper(w.get());
    FWrappersPossedes.push_back(std::move(w));
  }
}

void TQLFicheParametrageQuorlin::AvantAffichage() {
  TImplemente::AvantAffichage();
  RestaurerPlacementFenetre(this, {}, String(), 0);
  Remplir();
}

void TQLFicheParametrageQuorlin::Remplir() {
  FTable->Remplir(FWrappers);
  // Remplir creates the groups expanded, so the expand button is put in the matching state.
  if (TQLSkinListeBoutonImage* b = ListeParam->GetBoutonInterne(TypeBoutonInterne::bDeploiement)) b->SetDown(true);
  AjusterLignes();
}

// To be called after a refill or a change of mode, since both alter the number of lines and what
// the labels should show.
void TQLFicheParametrageQuorlin::AjusterLignes() {
  // Each set numbers its options from 1, so a rank identifies an option only beneath its group
  // row.
  ListeParam->SetColonneVisible(NomValeur(TypeColonneListe::colId), FTable->ModeArbre());
  ListeParam->LibelleExtraction().SetVisible(FTable->ModeArbre());
  ListeParam->SetRowCount(ListeParam->FixedRows() + FTable->NbLignes());
  ListeParam->AjusterLargeursColonnes();
  ListeParamSurAfficherInfos();
}

// Gives null for the top row, whose FWrapper is -1, but a group row does give its set; callers
// that want options only must test EstOption first.
TOptionsWrapper* TQLFicheParametrageQuorlin::WrapperDe(const TypeOption& ALigne) const {
  return ALigne.FWrapper >= 0 && size_t(ALigne.FWrapper) < FWrappers.size() ? FWrappers[size_t(ALigne.FWrapper)]
                                                                            : nullptr;
}

void TQLFicheParametrageQuorlin::Appliquer(TOptionsWrapper* AWrapper) {
  if (FImmediat && AWrapper) AWrapper->AppliquerOptions();
}

void TQLFicheParametrageQuorlin::Editer(uint32_t ANumero, TypeColonneListe AColonne) {
  TypeOption ligne;
  if (!FTable->Lire(ANumero, ligne) || !ligne.EstOption()) return;
  TOptionsWrapper* wrapper = WrapperDe(ligne);
  if (!wrapper) return;
  if (AColonne == TypeColonneListe::colDefault) {
    if (wrapper->EstValeurParDefaut(ligne.FIdxWrapper)) return;
    wrapper->RetablirOptionParDefaut(ligne.FIdxWrapper);
    // In immediate mode a reset is a change like any other.
    Appliquer(wrapper);
  } else {
    String chemin;
    TypeValeurProp avant, apres;
    // The value is read before and after the dialog, and equality is taken as no change: nothing
    // is then applied or redrawn. The path is fetched only because GetOption returns both.
    wrapper->GetOption(ligne.FIdxWrapper, chemin, avant);
    wrapper->ModifierOption(ligne.FIdxWrapper, this);
    wrapper->GetOption(ligne.FIdxWrapper, chemin, apres);
    if (avant == apres) return;
    Appliquer(wrapper);
  }
  FTable->Actualiser(ANumero, FWrappers);
  ListeParam->Repaint();
}

void TQLFicheParametrageQuorlin::RemettreParDefaut(const std::vector<uint32_t>& ANumeros) {
  for (uint32_t numero : ANumeros) {
    TypeOption ligne;
    // Group rows may be in the list, since BtnValeursParDefautClick passes every displayed line;
    // they are skipped here.
    if (!FTable->Lire(numero, ligne) || !ligne.EstOption()) continue;
    if (TOptionsWrapper* wrapper = WrapperDe(ligne)) {
      wrapper->RetablirOptionParDefaut(ligne.FIdxWrapper);
      FTable->Actualiser(numero, FWrappers);
    }
  }
  // Applied after all the resets, once per set: ten options reset across two sets lead to two
  // applications, not ten. Sets without a reset row are applied as well.
  for (TOptionsWrapper* w : FWrappers) Appliquer(w);
  ListeParam->Repaint();
}

void TQLFicheParametrageQuorlin::CmdValeurParDefautClick() {
  std::vector<uint32_t> numeros;
  for (uint32_t ligne : ListeParam->GetSelection()) {
    uint32_t numero = 0;
    // Selection positions start at 1. With one header row, position 3 becomes 3 + 1 - 1 = 3, and
    // the formula still holds if the number of fixed rows changes.
    if (ListeParam->Liste()->NumeroDeLigne(int32_t(ligne) + ListeParam->FixedRows() - 1, numero))
      numeros.push_back(numero);
  }
  RemettreParDefaut(numeros);
}

void TQLFicheParametrageQuorlin::BtnValeursParDefautClick() {
  // The rows shown: in tree mode the options of the expanded groups.
  std::vector<uint32_t> numeros;
  // Record numbers are gathered before anything is reset, because a reset alters texts and default
  // flags that may be the sort key, and lines could then move.
  for (int32_t ligne = 1; ligne <= FTable->NbLignes(); ++ligne) numeros.push_back(FTable->NumeroDeLigne(ligne));
  RemettreParDefaut(numeros);
}

namespace {

// The name leaves one list (if there) and joins the other.
void DeplacerNom(TypeEnsemble<String>& ADepart, TypeEnsemble<String>& AArrivee, const String& ANom) {
  int32_t position = 0;
  if (ADepart.Rechercher(ANom, position)) ADepart.SupprimerA(position);
  AArrivee.Ajouter(ANom);
}

} // namespace

// Acts on every set of the window, not on the selection. In names-only mode the last click wins:
// Save then Delete leaves each name only in FASupprimer, and the lists are read by
// EditerOptionsServeur after OK.
void TQLFicheParametrageQuorlin::BtnSaveClick() {
  for (TOptionsWrapper* w : FWrappers)
    if (FNomsSeulement) DeplacerNom(FASupprimer, FASauvegarder, w->NomOptions());
    else w->SauverXml();
}

void TQLFicheParametrageQuorlin::BtnDeleteClick() {
  for (TOptionsWrapper* w : FWrappers)
    if (FNomsSeulement) DeplacerNom(FASauvegarder, FASupprimer, w->NomOptions());
    else w->SupprimerFichierOptions();
}

void TQLFicheParametrageQuorlin::BtnDemoClick() {
  TOptionsWrapperJeuxDeTests jeu;
  jeu.ReinitialiserOptions();
  // The local set can be lent because this call returns only once the window has been freed.
  // Passing false hides the example button in the nested window.
  if (EditerOptions(&jeu, Res(QLFicParametrageQuorlin_RS_JeuxDeTests), GetQLSkinData(), false) == mrOk)
    jeu.AppliquerOptions();
}

void TQLFicheParametrageQuorlin::ListeParamBoutonNiveauClick() {
  FTable->SetModeArbre(!FTable->ModeArbre());
  AjusterLignes();
}

// Finds the column from its name, which CreerColonnes took from the same NomValeur. An unknown
// name leaves the sort as it was. The direction is not read here; ComparerContenus asks for it.
void TQLFicheParametrageQuorlin::ListeParamSurTrierColonnes() {
  const String nom = ListeParam->GetNomColonneTri(1);
  for (int32_t i = 0; i < int32_t(QlNombreValeurs(TypeColonneListe{})); ++i)
    if (NomValeur(TypeColonneListe(i)) == nom) {
      FTable->SetColonneTri(TypeColonneListe(i));
      break;
    }
}

void TQLFicheParametrageQuorlin::ListeParamSurAfficherInfos() {
  if (FTable->ModeArbre()) {
    String groupe;
    uint32_t numero = 0;
    if (ListeParam->GetNombreLignesSelectionnees() > 0 &&
        ListeParam->Liste()->NumeroDeLigne(int32_t(ListeParam->GetLigneSelectionnee(1)) + ListeParam->FixedRows() - 1,
                                           numero)) {
      const TypeOption* o = FTable->DonneesSiExiste(numero);
      // The caption follows the first selected row: its group if it has a parent, otherwise the
      // row itself. With no selection the caption is emptied.
      const TypeOption* g = o && o->FNumeroPere ? FTable->DonneesSiExiste(o->FNumeroPere) : o;
      if (g && g->FInfos.size() > KInfoDescription) groupe = g->FInfos[KInfoDescription];
    }
    ListeParam->LibelleExtraction().SetCaption(groupe);
  }
  // With 3 rows selected among 12 options this shows "3 / 12"; the total includes options hidden
  // under collapsed groups.
  ListeParam->LibelleSelection().SetCaption(
      Format(u"%d / %d", {ListeParam->GetNombreLignesSelectionnees(), int32_t(FTable->NumerosOptions().size())}));
}

// An option gives its description and a group row its set's name; the top row has no texts and
// gives an empty string.
String TQLFicheParametrageQuorlin::TexteHint(uint32_t ANumero) const {
  const TypeOption* o = FTable->DonneesSiExiste(ANumero);
  if (!o || o->FInfos.size() <= KInfoDescription) return String();
  return o->FInfos[KInfoDescription];
}

// A void pointer carries no type, so the cast is valid only if AProprietaire was given as the
// address of a control.
bool TQLFicheParametrageQuorlin::Saisir(TypeValeurProp& AValeur, const String& ACaption, void* AProprietaire,
                                        const std::vector<String>& AListeEnum, int32_t AMinEnum) {
  return EditerValeurProp(GetQLSkinData(), AValeur, ACaption, static_cast<TControl*>(AProprietaire), AListeEnum,
                          AMinEnum);
}

// ---------------------------------------------------------------------------

std::function<TModalResult(TQLFicheParametrageQuorlin*)> TQLFicheParametrageQuorlin::AfficherModal =
    [](TQLFicheParametrageQuorlin* AFiche) { return AFiche->ShowModal(); };
std::function<void(TQLFicheParametrageQuorlin*)> TQLFicheParametrageQuorlin::AfficherNonModal =
    [](TQLFicheParametrageQuorlin* AFiche) { AFiche->Show(); };

namespace {

// Calling an empty std::function throws, hence the fallback to ShowModal when the hook has been
// cleared.
TModalResult Montrer(TQLFicheParametrageQuorlin* AFiche) {
  return TQLFicheParametrageQuorlin::AfficherModal ? TQLFicheParametrageQuorlin::AfficherModal(AFiche)
                                                   : AFiche->ShowModal();
}

} // namespace

// AWrapper must not be null. Edits are made directly in the set, and applying them is the caller's
// task when the result is mrOk, as BtnDemoClick does.
TModalResult EditerOptions(TOptionsWrapper* AWrapper, const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple) {
  auto* fiche = TQLFicheParametrageQuorlin::CreerFiche(ACaption, ASkin, AAvecExemple, false);
  // Frees the window on every way out, exceptions included, and only after the modal result has
  // been obtained.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  AWrapper->ChargerXml();
  fiche->AjouterWrapper(AWrapper);
  return Montrer(fiche);
}

bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& AWrappers, const String& ACaption,
                          std::vector<String>& AASauvegarder, std::vector<String>& AASupprimer) {
  auto* fiche = TQLFicheParametrageQuorlin::CreerFiche(ACaption, nullptr, false, true);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  for (TOptionsWrapper* w : AWrappers) fiche->AjouterWrapper(w);
  // On any result other than OK the two output lists keep what the caller had in them.
  if (Montrer(fiche) != mrOk) return false;
  // The names are copied out because the window's own lists disappear with it when the function
  // returns.
  AASauvegarder.assign(fiche->ASauvegarder().begin(), fiche->ASauvegarder().end());
  AASupprimer.assign(fiche->ASupprimer().begin(), fiche->ASupprimer().end());
  return true;
}

// The window frees itself when closed, so there is no guard here and the returned pointer must not
// be used after that.
TQLFicheParametrageQuorlin* OuvrirOptionsImmediates(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                    const String& ACaption, TQLSkinData* ASkin, bool AAvecExemple) {
  auto* fiche = TQLFicheParametrageQuorlin::CreerFiche(ACaption, ASkin, AAvecExemple, false);
  // Done before showing, so that the first fill finds the sets and the buttons already suit
  // immediate mode.
  fiche->PrendreWrappers(std::move(AWrappers));
  if (TQLFicheParametrageQuorlin::AfficherNonModal)
    TQLFicheParametrageQuorlin::AfficherNonModal(fiche);
  else
    fiche->Show();
  return fiche;
}

} // namespace Quorlin
