/*
 * Binds a content to a skinned list and keeps numbering, selection, layout and sort consistent
 * between the two. A SetContenu variant stores the options, attaches the content and its
 * interfaceur, obtains the element count and selection, then runs MettreEnPlace, which configures
 * the grid and ends in the layout pass. Later refreshes go through ActualiserAvecSelection, which
 * sends the selection to the content and takes back the one it answers with. The layout pass
 * raises FAjustementEnCours so that the resizes it causes do not fit the columns again. A content
 * must be bound before a refresh or a validation, and DetacherContenu undoes the binding.
 */
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLListeSelecVerrou.h"

#include "foundation/Temps.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/listvalues/I_InterfaceurListe.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "ui/list/I_UtilitaireAffichageColonne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listvalues/TypeInfoColonne.h"

#include <algorithm>

namespace Quorlin {

namespace {

using O = TypeOptionListeSelec;

} // namespace

// ---------------------------------------------------------------------------
// Creation

TListeSelec::TListeSelec(TComponent* AOwner, IContainerListeSelec* AContainer)
    : THerite(AOwner), FContainer(AContainer) {
  SetBounds(0, 0, 251, 304);
  SetTabStop(true);
  FPanelTri = Nouveau<TQLSkinPanel>(this);
  FPanelTri->SetParent(this);
  FPanelTri->SetName(u"PanelTri");
  FPanelTri->SetAlign(alTop);
  FPanelTri->SetHeight(21);
  FLabelPar = Nouveau<TQLLabel>(this);
  FLabelPar->SetParent(FPanelTri);
  FLabelPar->SetName(u"LabelPar");
  FLabelPar->SetAutoSize(true);
  FLabelPar->SetTop(3);
  FComboBoxTri = Nouveau<TQLComboBox>(this);
  FComboBoxTri->SetParent(FPanelTri);
  FComboBoxTri->SetName(u"ComboBoxTri");
  FComboBoxTri->SetTop(0);

  FListeChoix = Nouveau<TQLSkinListe>(this);
  TQLSkinListe& l = *FListeChoix;
  l.SetParent(this);
  l.SetName(u"ListeChoix");
  l.SetAlign(alClient);
  l.SetFixedCols(0);
  l.SetFixedRows(0);
  l.SetColCount(1);
  l.SetRowCount(6);
  l.SetDefaultMinColWidth(0);
  l.SetDefaultColWidth(150);
  l.SetOrvikOptions({});
  l.SetScrollBars(ssVertical);
  l.ShowHintTitre = true;
  l.SetAvecBouton(TypeBoutonInterne::bExport, false);
  l.SetNormalCursor(crDefault);
  FGrille = l.Liste();

  l.SurRequeteSelection = [this](TObjet* S, TListCoord C) { return ListeChoixSurRequeteSelection(S, C); };
  l.SurSelection = [this](TObjet* S) { ListeChoixSurSelection(S); };
  l.SurAfficherInfos = [this](TObjet* S) { ListeChoixSurAfficherInfos(S); };
  l.OnMouseDown = [this](TObjet* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    ListeChoixMouseDown(S, B, Sh, X, Y);
  };
  l.OnDblClick = [this](TObjet* S) { ListeChoixDblClick(S); };
  l.OnBeforeMouseDown = [this](TObjet*, TMouseButton, TShiftState Sh, int32_t, int32_t) { FEtatTouches = Sh; };
  l.OnResize = [this](TObjet* S) { ListeChoixResize(S); };
  l.OnMouseMove = [this](TObjet* S, TShiftState Sh, int32_t X, int32_t Y) { ListeChoixMouseMove(S, Sh, X, Y); };
  l.OnMouseLeave = [this](TObjet* S) { ListeChoixMouseLeave(S); };
  l.OnMouseUp = [this](TObjet* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    ListeChoixMouseUp(S, B, Sh, X, Y);
  };
  // A scroll from the bar ends with the bar's release.
  l.OnBeginScroll = [this](TObjet*) { DebutDefilement(500); };
  // The same handler serves the bar's release, the timer's tick and a resize during a scroll, so a
  // scroll ends the same way whichever comes first.
  l.OnEndScroll = [this](TObjet* S) { OnTimeoutScroll(S); };
  l.OnRowHeightsChanged = [this](TObjet*) { MettreAJourControlesParesseux(); };
  l.OnBoutonCumulClick = [this](TObjet* S, uint32_t N, TypeBoutonCumul B, const TRect& R) {
    ListeChoixBoutonCumulClick(S, N, B, R);
  };
  l.OnBoutonCumulHint = [this](uint32_t N, TypeBoutonCumul B) { return ListeChoixBoutonCumulHint(N, B); };
  l.SurDeploiement = [this](TObjet* S, bool D) { ListeChoixSurDeploiement(S, D); };
  l.OnActionPersoColonne = [this](TObjet* S, TActionPersoColonne A) { return ListeChoixActionPersoColonne(S, A); };
  l.OnCalcColWidth = [this](TObjet* S, int32_t C, int32_t& L, bool& A) { ListeChoixCalcColWidth(S, C, L, A); };
  OnPostInitSkinData = [this](TObjet* S) { QLSkinFramePostInitSkinData(S); };

  SetAlign(alNone);
  // Both texts start equal; they reach the outer list only when MettreEnPlace or the layout pass
  // copies them, and only with cSelecAvecLigneNouveau.
  FLibelleCreationCourt = FLibelleCreationLong = Res(QLListeSelec_RS_Nouveau);
  SetLibelleTri(Res(QLListeSelec_RS_RegrouperPar));
  InitialiserColonnesParDefaut();
  DefinirTris({}, -1);
  FTimerDefilement = Nouveau<TTimer>(this);
  // Starts disabled: a tick means the end of a scroll, and none has begun yet.
  FTimerDefilement->SetEnabled(false);
  FTimerDefilement->OnTimer = [this](TObjet* S) { OnTimeoutScroll(S); };
  l.SetAvecBouton(TypeBoutonInterne::bExport, false);
  // This later call decides the default bars. CreateIntegree goes back to vertical only, and
  // MettreEnPlace may choose again from the options.
  l.SetScrollBars(ssBoth);
}

TListeSelec::~TListeSelec() = default;

TListeSelec* TListeSelec::CreatePourSelec(TComponent* AOwner, IContainerListeSelec* AContainer) {
  TListeSelec* l = Nouveau<TListeSelec>(AOwner, AContainer);
  l->FListeChoix->AppliquerTailleLignes(0);
  return l;
}

TListeSelec* TListeSelec::CreateIntegree(TComponent* AOwner, IContainerListeSelec* AContainer) {
  TListeSelec* l = Nouveau<TListeSelec>(AOwner, AContainer);
  // INT32_MAX stands for no limit: GetHauteurIdeale then subtracts no rows from the height.
  l->FColonnes.NbLignesAfficheesMax = INT32_MAX;
  l->Constraints().SetMinWidth(0);
  l->FListeChoix->SetAvecBouton(TypeBoutonInterne::bExport, true);
  l->FListeChoix->SetScrollBars(ssVertical);
  l->FListeChoix->ReconstruireMenuExport();
  return l;
}

// ---------------------------------------------------------------------------
// Binding a content

void TListeSelec::SetOptions(TypeOptionsListeSelec AOptions) {
  // Stored first because AOption reads FOptions, and the tests below must see the new set.
  FOptions = AOptions;
  // Row selection beside the check boxes exists only when some option needs a current row. For
  // example, cSelecAvecCheck with cSelecLectureSeule gives true, while cSelecAvecCheck alone gives
  // false and loses multiple selection below. Without check boxes the flag is false as well, since
  // rows are then the ordinary selection.
  FAvecSelectionLignes =
      AOption(O::cSelecAvecCheck) &&
      (AOption(O::cSelecEditableDoubleClic) || AOption(O::cSelecEditableCrayon) || AOption(O::cSelecSupprPoubelle) ||
       AOption(O::cSelecSupprAvecInfoFantome) || AOption(O::cSelecSupprSansInfoFantome) ||
       AOption(O::cSelecLectureSeule) || AOption(O::cSelecAvecBoutonsFleches));
  // A plain check list has no row selection.
  if (AOption(O::cSelecAvecCheck) && !FAvecSelectionLignes) {
    FOptions.Exclure(O::cSelecAvecMultiSelection);
    FOptions.Inclure(O::cSelecSansColorierSelection);
  }
  // Resize and DoShowingChanged may run before any options are given; until this flag is set they
  // leave the column widths alone.
  FOptionsAppliquees = true;
}

bool TListeSelec::SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions) {
  SetOptions(AOptions);
  if (FContenu) {
    // Saved while FContenu still points to the outgoing content, before its columns are dropped.
    SauverColonnes();
    if (AContenu != FContenu) {
      // Binding the same content again skips this block and keeps the existing columns.
      ViderZonesEtLibelles();
      FListeChoix->ViderColonnes();
      CreerColonnes();
    }
  }
  FContenu = AContenu;
  LierInterfaceur();
  FContenu->Initialiser(this);
  std::vector<int32_t> selectionnes, deselectionnes;
  // A nil list tells the content the list applies its sort again.
  if (FColonneTri1 >= 0) FContenu->Trier(nullptr, FColonneTri1, FColonneTri2);
  // True from Remplir means the filling was given up. The new content stays bound then, but
  // neither the selection nor the layout is applied.
  if (FContenu->Remplir(this, selectionnes, deselectionnes, FNbElements, false)) return false;
  AjouterASelection(selectionnes, deselectionnes);
  MettreEnPlace();
  // Comes after MettreEnPlace, when the columns that carry the sort cursors are in place.
  AppliquerTrisAuxCurseurs();
  return true;
}

void TListeSelec::SetContenuSimple(TContenuSelec* AContenu, int32_t ANombre, const std::vector<int32_t>& ASelection,
                                   TypeOptionsListeSelec AOptions, int32_t ALargeur) {
  if (FContenu) SauverColonnes();
  if (AOptions.Contient(O::cSelecAvecCheck)) {
    AOptions.Inclure(O::cSelecSansColorierSelection);
  } else if (!FAvecSelectionLignes) {
    AOptions.Exclure(O::cSelecSansColorierSelection);
    AOptions.Inclure(O::cSelecAvecMultiSelection);
  }
  SetOptions(AOptions);
  FNbElements = ANombre;
  for (int32_t e : ASelection) FSelectionnes.Ajouter(e);
  FDeselectionnes.Vider();
  FContenu = AContenu;
  // Declared widths are unscaled, as MettreEnPlace passes them through ADimension again. With
  // ADimension(1) equal to 2, 300 pixels are declared as 150; the lower bound of 1 prevents a
  // division by zero.
  DefinirColonnes({0}, {ALargeur / std::max(1, FListeChoix->ADimension(1))}, {});
  LierInterfaceur();
  FContenu->Initialiser(this);
  MettreEnPlace();
}

void TListeSelec::SetContenuUnique(TContenuSelec* AContenu, int32_t ANombre, int32_t AElementSelectionne,
                                   TypeOptionsListeSelec AOptions, int32_t ALargeur) {
  if (FContenu) SauverColonnes();
  // Both options go before SetOptions so that the flags it derives are those of a single-choice
  // list.
  AOptions.Exclure(O::cSelecAvecMultiSelection);
  AOptions.Exclure(O::cSelecAvecCheck);
  SetOptions(AOptions);
  FNbElements = ANombre;
  FSelectionnes.Vider();
  // A negative number means that nothing is selected at the start.
  if (AElementSelectionne >= 0) FSelectionnes.Ajouter(AElementSelectionne);
  FDeselectionnes.Vider();
  FContenu = AContenu;
  // A content that already shows several columns keeps its own widths; ALargeur only applies to a
  // list of one column or none.
  if (ALargeur > 0 && GetNombreColonnesVisibles() <= 1) {
    const int32_t pixel = std::max(1, FListeChoix->ADimension(1));
    // ALargeur is the width of the whole list here, so the part outside the columns is taken off
    // first. With 320 asked, 20 outside and a scale of 1, the column gets 300; with a scale of 2
    // it gets 150.
    DefinirColonnes({0}, {(ALargeur - GetLargeurHorsColonnes()) / pixel}, {});
  }
  LierInterfaceur();
  FContenu->Initialiser(this);
  MettreEnPlace();
}

TContenuSelec* TListeSelec::DetacherContenu() {
  TContenuSelec* c = FContenu;
  if (c) {
    TRef<IInterfaceurListe> interfaceur;
    c->GetInterfaceurListe(interfaceur);
    if (interfaceur) {
      // The interfaceur can outlive this binding, so its handlers are released to keep it from
      // calling a list that no longer shows it.
      interfaceur->SetSurModification(nullptr);
      interfaceur->SetSurDestruction(nullptr);
    }
    // The labels' texts and the grid's interfaceur are the content's: the
    // list painted after the content is gone must not call them.
    ViderZonesEtLibelles();
  }
  // From here on Resize and ApresDessinTitre skip the content, and EstValidable no longer has one
  // to ask.
  FContenu = nullptr;
  return c;
}

// Needs FContenu, FNbElements and the options already set, since it asks the content for the state
// of each element and derives the grid's setup from the options.
void TListeSelec::MettreEnPlace() {
  TQLSkinListe& l = *FListeChoix;
  {
    // Held for this block only; the layout pass and the final calls to the content come after its
    // release.
    TVerrouListe verrou(l);
    if (AvecCheck()) {
      AjouterColonneCheck();
      FEtatsCochesInitiaux.clear();
      // The content's own states, not the frame's sets.
      for (int32_t e = 0; e < FNbElements; ++e)
        if (FContenu->AvecCoche(e)) FEtatsCochesInitiaux[e] = FContenu->GetEtatCoche(this, e);
    }
    // Without a sort column there is nothing for this option to search in. It is removed from
    // FOptions itself, so later AOption calls agree.
    if (FColonneTri1 < 0) FOptions.Exclure(O::cSelecParseurSurColonneDeTri);
    if (AOption(O::cSelecAvecDocumentHtml)) {
      l.OnHtmlBeforeBrowse = [this](TObjet* S, int32_t C, int32_t R, THtmlInLine* L, bool& E) {
        ListeChoixHtmlBeforeBrowse(S, C, R, L, E);
      };
      l.OnHtmlNodeMouseUp = [this](TObjet* S, int32_t C, int32_t R, TAbstractInfoColonne*,
                                   const std::vector<THtmlBlock*>& B, const std::vector<THtmlInLine*>& I) {
        ListeChoixHtmlNodeMouseUp(S, C, R, B, I);
      };
      l.SurRequeteSelectionBloc = [this](TObjet* S) { ListeChoixSurRequeteSelectionBloc(S); };
    }
    AppliquerColonnesFixesEtTotaux();
    l.SetColonneFixeTotal(GetColonneFixeTotal());
    l.SetAvecBouton(TypeBoutonInterne::bRecherche, !AOption(O::cSelecSansBoutonRecherche));

    TOrvikOptions orvik;
    // The set is built from empty, so flags of an earlier binding do not linger; only the fixed
    // column selection is carried over from the list.
    if (l.OrvikOptions().Contient(TOrvikOption::AvecSelectionFixedCol)) orvik.Inclure(TOrvikOption::AvecSelectionFixedCol);
    if (AOption(O::cSelecAvecMultiSelection)) orvik.Inclure(TOrvikOption::AvecMultiSelec);
    TListOptions options = l.Options();
    if (AOption(O::cSelecSelectionCellule)) {
      options.Inclure(TListOption::goCellSelect);
      l.OnSelectKind = [this](TQLCustomSkinListe*, int32_t ACol, int32_t ARow, TypeCellSelectKind& AGenre) {
        // The test is needed because this handler stays on the outer list after DetacherContenu.
        if (FContenu) FContenu->GetGenreSelectionCellule(this, GetColonneContenu(ACol), GetElement(ARow), AGenre);
      };
    }
    // With check boxes, cSelecEditableDoubleClic does not turn on the grid's own modification
    // mode; it still counts in FAvecSelectionLignes.
    if (AOption(O::cSelecEditableDoubleClic) && !AvecCheck()) orvik.Inclure(TOrvikOption::AvecModification);
    if (AOption(O::cSelecSupprAvecInfoFantome)) orvik.Inclure(TOrvikOption::AvecSuppression);
    if (AOption(O::cSelecDropAvecInfoFantome)) orvik.Inclure(TOrvikOption::AvecDragDrop);
    if (AOption(O::cSelecAvecLigneNouveau)) {
      l.LibelleCreationCourt = FLibelleCreationCourt;
      l.LibelleCreationLong = FLibelleCreationLong;
      orvik.Inclure(TOrvikOption::AvecCreation);
      // The creation row is the last fixed row. With one title row FixedRows is 2: grid row 0 is
      // the title, row 1 is element -1 and row 2 is element 0.
      l.SetFixedRows(FColonnes.NombreLignesTitre + 1);
    } else {
      l.SetFixedRows(FColonnes.NombreLignesTitre);
    }
    // An empty list still needs all its fixed rows to exist.
    if (l.RowCount() < l.FixedRows()) l.SetRowCount(l.FixedRows());
    l.SetOrvikOptions(orvik);
    l.SetOptions(options);
    l.SetAvecColonneCoche(AvecCheck());

    if (AOption(O::cSansAjusterLargeurAuto)) l.SetScrollBars(ssBoth);
    l.ShowHintTitre = true;
    if (AOption(O::cSelecSansScrollBars)) l.SetScrollBars(ssNone);
    AppliquerSequenceSaisie();
    // ChargerColonnes must stay the first operand: it has to run whatever the options are, and the
    // declared widths apply only when it answers false.
    if (!ChargerColonnes() && AOption(O::cSansAjusterLargeurAuto))
      for (auto& [c, w] : FColonnes.LargeursInitialesColonnes) {
        // A stored width may be negative, so only its magnitude is used; GetLargeurIdeale does the
        // same.
        const int32_t largeur = l.ADimension(std::abs(w));
        auto nom = FColonnes.NomInterneColonnes.find(c);
        if (nom != FColonnes.NomInterneColonnes.end()) l.SetLargeurColonne(nom->second, largeur);
      }
    FMiseEnPlaceFaite = true;
  }
  MettreAJourAffichage();
  l.LibelleSelection().SetAutosize(true);
  l.LibelleExtraction().SetAutosize(true);
  MettreAJourBoutons();
  // The sort is given again with the list itself, now that its rows and columns exist.
  if (FColonneTri1 >= 0) FContenu->Trier(this, FColonneTri1, FColonneTri2);
  if (!AOption(O::cSelecSansColorierSelection)) l.RendreSelectionVisible();
  // Kept last, so that the content can rely on a list that is laid out, sorted and positioned.
  FContenu->SurListePrete(this);
}

TRect TListeSelec::AjusterRectangleSaisie(const TRect& ARectCellule) {
  return ObtenirRectangleSaisie(FGrille, ARectCellule);
}

int32_t TListeSelec::GetTaillePoliceSaisie() { return ObtenirTaillePoliceSaisie(FGrille, FGrille->Font()->Size()); }

// ---------------------------------------------------------------------------
// Refresh and validation

void TListeSelec::Actualiser(bool AConserverSelection) { ActualiserAvecSelection(AConserverSelection, {}, {}); }

bool TListeSelec::ActualiserAvecSelection(bool AConserverSelection, const std::vector<int32_t>& ASelectionnes,
                                          const std::vector<int32_t>& ADeselectionnes) {
  // A refill that does not keep the selection starts from empty sets: the
  // old numbers may name other elements once the content filled again.
  if (!AConserverSelection) {
    FSelectionnes.Vider();
    FDeselectionnes.Vider();
  }
  std::vector<int32_t> selectionnes, deselectionnes;
  // The current selection goes first and the caller's numbers are added after it. When the
  // selection is not kept, the sets were just emptied and only the caller's numbers remain.
  GetSelectionCourante(selectionnes, deselectionnes);
  selectionnes.insert(selectionnes.end(), ASelectionnes.begin(), ASelectionnes.end());
  deselectionnes.insert(deselectionnes.end(), ADeselectionnes.begin(), ADeselectionnes.end());
  MettreAJourControlesParesseux();
  if (!AConserverSelection) {
    FListeChoix->ViderSelection();
    ViderCellulesSelectionnees();
    if (FListeChoix->GetNombreLignesSelectionnees() > 0 && AvecCheck() && FAvecSelectionLignes)
      SignalerLignesSelectionnees();
  }
  // On this exit FSelectionnes and FDeselectionnes are left as they were before the call to the
  // content.
  if (FContenu->Remplir(this, selectionnes, deselectionnes, FNbElements, AConserverSelection)) return false;
  // The content answers with the whole selection as the refill placed it:
  // an element moved by a new sort is selected at its new row only, not
  // beside the element that took its old one.
  FSelectionnes.Vider();
  FDeselectionnes.Vider();
  AjouterASelection(selectionnes, deselectionnes);
  SignalerChangementSelection(true, true);
  MettreAJourAffichage();
  return true;
}

// Ends in one of three states. Accepted by the content gives cValidationOk; refused and not
// refilled gives cValidationAbort; refused but refilled keeps cValidationDebut, and the list shows
// the new elements for another try.
TypeEtatValidation TListeSelec::Valider() {
  TypeEtatValidation resultat = TypeEtatValidation::cValidationDebut;
  // Captures resultat by reference, so the container receives the value reached at the time of the
  // call, also on the exception path.
  auto signaler = [this, &resultat] {
    if (!AOption(O::cSelecEditionPure) && FContainer) FContainer->SurValidation(this, resultat);
  };
  try {
    std::vector<int32_t> selectionnes, deselectionnes;
    GetSelectionCourante(selectionnes, deselectionnes);
    if (FContenu->Valider(this, selectionnes, deselectionnes)) {
      resultat = TypeEtatValidation::cValidationOk;
    } else if (FContenu->Remplir(this, selectionnes, deselectionnes, FNbElements, false)) {
      resultat = TypeEtatValidation::cValidationAbort;
    } else {
      AjouterASelection(selectionnes, deselectionnes);
      MettreAJourAffichage();
    }
  } catch (...) {
    // The container hears of the result reached, then the hook's error goes on.
    signaler();
    throw;
  }
  signaler();
  return resultat;
}

bool TListeSelec::EstValidable() {
  // The order of the tests sets the priority: an empty selection or a read-only list refuses even
  // with cSelecToujoursValidable, which only spares the question to the content.
  if (AOption(O::cSelecSelectionVideNonValidable) && !AUneSelection()) return false;
  if (AOption(O::cSelecLectureSeule)) return false;
  if (AOption(O::cSelecToujoursValidable)) return true;
  std::vector<int32_t> selectionnes, deselectionnes;
  GetSelectionCourante(selectionnes, deselectionnes);
  return FContenu && FContenu->ControlerValidation(this, selectionnes, deselectionnes);
}

// ---------------------------------------------------------------------------
// Layout

void TListeSelec::MettreAJourAffichageHauteur(int32_t AHauteur) {
  TQLSkinListe& l = *FListeChoix;
  FPanelTri->SetVisible(FComboBoxTri->Count() > 0);
  {
    // SetWidth and SetBounds below can lead back into Resize; the flag stops it from fitting the
    // columns in the middle of this pass.
    TDrapeauTemporaire ajustement(FAjustementEnCours, true);
    if (AOption(O::cSelecAvecLigneNouveau)) {
      l.LibelleCreationCourt = FLibelleCreationCourt;
      l.LibelleCreationLong = FLibelleCreationLong;
    }
    l.SetNombreLignes(FNbElements, 2, -1);
    if (FNbElements > 0) MettreAJourHauteursLignes();
    // Rebuilds the row selection from the sets after the row count changed. The request handler is
    // detached, so these rows are not treated as the user's choice. With check boxes the sets
    // describe checks and not rows.
    if (!AvecCheck()) SelectionnerLignesSansRequete(GetElementsSelectionnes(), true);
    TListOptions options = l.Options();
    if (AOption(O::cSelecSansSeparateurColonne)) {
      options.Exclure(TListOption::goFixedVertLine);
      options.Exclure(TListOption::goVertLine);
    } else {
      options.Inclure(TListOption::goFixedVertLine);
      options.Inclure(TListOption::goVertLine);
    }
    l.SetOptions(options);
    int32_t w = 0, h = 0;
    GetTailleIdeale(w, h);
    if (AHauteur > 0) h = AHauteur;
    // The maximum is applied last and wins over the minimum: an ideal of 120 with a minimum of 150
    // and a maximum of 140 gives 140.
    h = std::min(FHauteurMax, std::max(FHauteurMin, h));
    w = std::min(FLargeurMax, w);
    // A container decides the size itself. Without one, a left-aligned frame changes only its
    // width, and a client-aligned one is left to its parent.
    if (FContainer) {
      FContainer->SurRedimensionnement(this, w, h);
    } else if (Align() == alLeft) {
      SetWidth(w);
    } else if (Align() != alClient) {
      SetBounds(Left(), Top(), w, h);
    }
    // Reads Width() after the resize above, so the columns are fitted to the size really obtained
    // and not to the ideal one.
    if (!AOption(O::cSansAjusterLargeurAuto)) AjusterLargeursColonnes(Width(), false, 0);
  }
  l.RendreSelectionVisible();
}

void TListeSelec::GetTailleIdeale(int32_t& ALargeur, int32_t& AHauteur) {
  ALargeur = GetLargeurIdeale();
  AHauteur = GetHauteurIdeale();
}

int32_t TListeSelec::GetLargeurIdeale() {
  // With 20 pixels outside the columns and widths of 100 and -50, the sum is 170; a sort combo
  // whose right edge is at 200 raises it to 200.
  int32_t largeur = GetLargeurHorsColonnes();
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnesVisibles.GetElement(i);
    if (FColonnes.ColonnesCachees.Contient(c)) continue;
    auto w = FColonnes.LargeursColonnes.find(c);
    if (w != FColonnes.LargeursColonnes.end()) largeur += std::abs(w->second);
  }
  if (FComboBoxTri->Count() > 0) largeur = std::max(largeur, FComboBoxTri->Left() + FComboBoxTri->Width());
  return largeur;
}

int32_t TListeSelec::GetHauteurIdeale() {
  TQLSkinListe& l = *FListeChoix;
  const bool tri = FComboBoxTri->Count() > 0;
  const int32_t ligne = l.DefaultRowHeight() + l.ListLineWidth();
  // Zero means not yet known. The minimum is worked out once from FNbLignesMin and then kept, so
  // later changes of the row count or row height do not alter it.
  if (FHauteurMin == 0) {
    const TScrollStyle barres = l.ScrollBars();
    FHauteurMin = (tri ? FPanelTri->Height() : 0) +
                  (barres == ssHorizontal || barres == ssBoth ? l.GetHauteurBarreHorizontale() : 0) +
                  l.GetHauteurHorsLignes() + ligne * FNbLignesMin;
  }
  int32_t hauteur = l.GetHauteurIdeale() + (tri ? FPanelTri->Height() : 0);
  // Besides sparing the loop, the test keeps FixedRows + INT32_MAX from overflowing.
  if (FColonnes.NbLignesAfficheesMax != INT32_MAX) {
    const int32_t premiere = l.FixedRows() + FColonnes.NbLignesAfficheesMax;
    // Takes off the rows past the limit. With one fixed row, a limit of 10 and 14 rows in all,
    // rows 11 to 13 are removed and the data rows 1 to 10 stay counted.
    for (int32_t r = premiere; r < l.RowCount(); ++r) hauteur -= l.GetRowHeights(r) + l.ListLineWidth();
  }
  return std::max(FHauteurMin, hauteur);
}

void TListeSelec::CalculerNbLignesAffichees() {
  TQLSkinListe& l = *FListeChoix;
  int32_t disponible = l.Height() - l.GetHauteurHorsLignes();
  if (l.GetBarreHorizontaleVisible()) disponible -= l.GetHauteurBarreHorizontale() - 1;
  // At least two rows are counted. With rows of 18 pixels and a line of 1, 200 pixels give 10
  // rows, while 30 pixels give 1, raised to 2.
  const int32_t n = std::max(2, disponible / std::max(1, l.DefaultRowHeight() + l.ListLineWidth()));
  FColonnes.NbLignesAfficheesMax = n;
  // Has an effect on the minimum height only while FHauteurMin is still 0.
  FNbLignesMin = n;
}

void TListeSelec::SetHauteurMin(int32_t AHauteur) {
  // Passing 0 makes the next GetHauteurIdeale compute the minimum again.
  FHauteurMin = AHauteur;
  if (Height() < AHauteur) SetHeight(AHauteur);
}

void TListeSelec::Placer(TWinControl* APanel, int32_t ALeft, int32_t ATop) {
  SetParent(APanel);
  SetAnchors(APanel->Anchors());
  SetBounds(ALeft, ATop, Width(), Height());
}

void TListeSelec::InvaliderListe() { FListeChoix->Invalidate(); }

void TListeSelec::Resize() {
  // A hidden frame is not fitted here; DoShowingChanged does it when the visibility changes.
  if (!FAjustementEnCours && FOptionsAppliquees && !AOption(O::cSansAjusterLargeurAuto) && Visible())
    AjusterLargeursColonnes(Width(), false, 0);
  if (FContenu) MettreAJourHauteursLignes();
  THerite::Resize();
}

void TListeSelec::DoShowingChanged() {
  if (FOptionsAppliquees && !FAjustementEnCours && !AOption(O::cSansAjusterLargeurAuto))
    AjusterLargeursColonnes(Width(), false, 0);
  THerite::DoShowingChanged();
}

void TListeSelec::QLSkinFramePostInitSkinData(TObjet*) {
  // The label sizes itself to its text, so the combo can be placed only once the skin data has
  // settled the label's width.
  FComboBoxTri->SetLeft(FLabelPar->Left() + FLabelPar->Width() + FListeChoix->ADimension(3));
}

void TListeSelec::ListeChoixResize(TObjet*) {
  // Controls still waiting for the end of the scroll are released at once, without waiting for the
  // timer.
  if (!FControlesParesseux.empty() && FDefilementEnCours) OnTimeoutScroll(nullptr);
  const int32_t place = FPanelTri->ClientWidth() - FComboBoxTri->Left();
  // The combo is only ever narrowed here; a wider panel does not give it back its former width.
  if (place > 0 && place < FComboBoxTri->Width()) FComboBoxTri->SetWidth(place);
}

void TListeSelec::ApresDessinTitre(TypeLigneTitre ALigneTitre, int32_t ACol, TCanvas* ACanvas, const TRect& ARect) {
  if (FContenu) FContenu->ApresDessinTitre(this, ALigneTitre, ACol, ACanvas, ARect);
}

void TListeSelec::ViderZonesClic() {
  // The grid owns the zones; those it still has go.
  TRef<IDrawControlManager> gestion = FGrille ? FGrille->GestionControles() : TRef<IDrawControlManager>();
  for (auto& [cellule, zone] : FZonesClic)
    if (gestion && zone && FGrille->ChercherControle(zone->Nom, TTransparentZoneClick::Classe()) == zone)
      gestion->SupprimerControle(zone);
  // Emptied even when no manager was found, since the keys are grid positions that the next
  // content will use for other cells.
  FZonesClic.clear();
}

void TListeSelec::ViderZonesEtLibelles() {
  ViderZonesClic();
  // The counters go back to their own texts before the providers are dropped.
  FListeChoix->LibelleExtraction().Automatique = true;
  FListeChoix->LibelleSelection().Automatique = true;
  FTexteExtraction = nullptr;
  FHintExtraction = nullptr;
  FTexteSelection = nullptr;
  FTexteZoneLibre = nullptr;
  FListeChoix->SetInterfaceurListe(nullptr);
}

// ---------------------------------------------------------------------------
// Numbering

bool TListeSelec::EstLigneCreation(int32_t AElement) const {
  return AElement == -1 && AOption(O::cSelecAvecLigneNouveau);
}
bool TListeSelec::EstLigneTitre(int32_t AElement) const { return AElement < 0 && !EstLigneCreation(AElement); }
int32_t TListeSelec::GetLigneGrille(int32_t AElement) const { return AElement + FListeChoix->FixedRows(); }
// Results below 0 are meaningful: they name the creation row or a title row, and callers sort them
// out with EstLigneCreation and EstLigneTitre.
int32_t TListeSelec::GetElement(int32_t ALigneGrille) const { return ALigneGrille - FListeChoix->FixedRows(); }

int32_t TListeSelec::GetColonneGrille(int32_t ACol) const {
  const int32_t decalage = AvecColonneCheck() ? 1 : 0;
  // Content column -1 stands for the check column, which is grid column 0 when present.
  if (ACol == -1) return decalage ? 0 : -1;
  const int32_t rang = FColonnes.RangsColonnesVisibles.IndiceDe(ACol);
  // With shown columns 4, 7, 2 and a check column, content column 7 has rank 1 and gives grid
  // column 2. A column that is not shown gives -1.
  return rang < 0 ? -1 : rang + decalage;
}

int32_t TListeSelec::GetColonneContenu(int32_t AColonneGrille) const {
  // The inverse of GetColonneGrille: with the same columns, grid column 2 gives rank 1 and content
  // column 7, while grid column 0 gives rank -1 and so -1.
  const int32_t rang = AColonneGrille - (AvecColonneCheck() ? 1 : 0);
  if (rang < 0 || rang >= FColonnes.RangsColonnesVisibles.Nombre()) return -1;
  return FColonnes.RangsColonnesVisibles.GetElement(rang);
}

bool TListeSelec::GetCelluleSouris(int32_t X, int32_t Y, int32_t& ACol, int32_t& AElement, int32_t& ATitre) {
  const TListCoord c = FGrille->MouseCoord(X, Y);
  // The three output values are left untouched when the point is outside the cells.
  if (c.X < 0 || c.Y < 0) return false;
  ACol = GetColonneContenu(c.X);
  AElement = GetElement(c.Y);
  ATitre = 0;
  // The creation row takes number -1, so titles above it are shifted by one. With two titles and a
  // creation row, grid row 1 is element -2 and title -1, and grid row 0 is title -2. Without the
  // creation row the element number is used as it is.
  if (AElement < 0 && !EstLigneCreation(AElement))
    ATitre = AOption(O::cSelecAvecLigneNouveau) ? AElement + 1 : AElement;
  return true;
}

// FHorlogeTicks replaces the system's count when set. The count is cut to 32 bits and wraps
// around, so only unsigned differences between two values are meaningful.
uint32_t TListeSelec::Ticks() const { return FHorlogeTicks ? FHorlogeTicks() : uint32_t(TickCountMs()); }

} // namespace Quorlin
