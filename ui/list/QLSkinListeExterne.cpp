// The outer list: its pieces made and freed, what the grid asks of it and
// tells it, the layout of the pieces, the update lock and the panel's own
// painting (the free zone, the frame, the corner between the bars).
#include "ui/list/QLSkinListeExterne.h"

#include "ui/list/I_EspionStructureListe.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/list/I_GenerationStatistiquesListe.h"
#include "ui/list/I_VisualisateurTableAffXi.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// What the grid asks of the list and tells it

class TQLCustomSkinListe::TListeExterne : public IListeExterne {
public:
  // Holds a bare reference to the list, which owns this object through FExterne. The list's pieces
  // may still be null when a call arrives, during construction or teardown, hence the tests on
  // FListe and the bars below.
  explicit TListeExterne(TQLCustomSkinListe& AListe) : L(AListe) {}

  TWinControl* ControleListe() override { return &L; }
  TQuorlinListe* GrilleListe() override { return L.FListe; }

  int32_t NombreColonnesFixesDroite() override { return L.NombreColonnesFixesDroite(); }
  ::Quorlin::TypeFixedRightCol ColonneFixeDroite(int32_t AIndice) override {
    // Indexes run from 0 to the count less one: with two right columns, 0 and 1 are answered from
    // the column, while -1 and 2 give a value-initialised record instead of reaching into the
    // list's storage.
    if (AIndice < 0 || AIndice >= L.NombreColonnesFixesDroite()) return {};
    const auto& c = L.ColonneFixeDroite(AIndice);
    return {c.ColWidth(), c.InfoColonne};
  }
  int32_t NombreLignesFixesBas() override { return L.NombreLignesFixesBas(); }
  ::Quorlin::TypeFixedBottomRow LigneFixeBas(int32_t AIndice) override { return {L.GetHauteurLigneFixeBas(AIndice)}; }

  bool RechercheAffichee() override { return L.FRechercheAffichee; }
  bool LigneMasqueeParRecherche(int32_t ARow) override { return L.FLignesMasquees.Contient(ARow); }
  uint32_t GenerationRecherche() override { return L.FGenerationRecherche; }

  bool HauteursTitresLibres() override { return L.HauteursTitresLibres; }
  int32_t NombreTris() override { return L.FNombreTris; }
  // Search, sorting, selection follow-up and keys.
  void FermerRecherche(bool ARestaurer) override { L.FermerRecherche(ARestaurer); }
  String TexteRechercheIntelligente() override { return L.TexteRechercheEnCours(); }
  void ReappliquerCurseursTri() override { L.ActualiserCurseursTri(); }
  void ReconstruireMenuTri() override { L.ConstruireMenuTri(); }
  // Cursors are numbered from 1. The answer is 0, meaning no column, both when the cursor is
  // missing and when its number exceeds the sorts in use: with FNombreTris at 1, cursor 2 gives 0
  // even if it exists.
  int32_t ColonneCurseurTri(int32_t AIndice) override {
    const TCurseurTri* c = L.CurseurTri(AIndice);
    return c && AIndice <= L.FNombreTris ? c->NumeroColonne() : 0;
  }
  // A missing cursor answers 1, a usable direction. Unlike ColonneCurseurTri, the number of sorts
  // in use is not looked at.
  int32_t SensCurseurTri(int32_t AIndice) override {
    const TCurseurTri* c = L.CurseurTri(AIndice);
    return c ? c->SensTri() : 1;
  }
  void SetColonneMenuTri(int32_t ANumero) override { L.ColonneMenuTri = ANumero; }
  // A sort asked by the grid goes through the first cursor, and the request is dropped when that
  // cursor does not exist.
  void TrierColonne(int32_t ANumero, int32_t ASens) override {
    if (TCurseurTri* c = L.GetCurseurTri(1)) L.TrierColonne(*c, ANumero, ASens);
  }
  void EffacerInversionsTri() override {
    for (auto& c : L.FCurseursTri)
      if (c) c->InversionPopup = false;
  }
  void OuvrirMenuTri(TPoint APoint) override { L.OuvrirMenuTri(APoint); }
  void AfficherInfos() override { L.AfficherInfos(); }
  void SelectionChangee() override { L.DoSelection(); }
  void TraiterToucheEnfoncee(uint16_t& AKey, TShiftState AShift) override { L.TraiterToucheEnfoncee(AKey, AShift); }
  void TraiterRaccourci(uint16_t& AKey, TShiftState AShift) override { L.TraiterRaccourci(AKey, AShift); }
  void AdapterTypeSelection(TListCoord ACellule) override { L.AdapterTypeSelection(ACellule); }


  bool BarreVerticaleVisible() override { return L.GetBarreVerticaleVisible(); }
  // Asks the inner scroll bar, not the panel that carries it: the panel can be shown for its
  // buttons while there is nothing to scroll. False while the bar or its inner part does not
  // exist.
  bool BarreVerticaleDefilante() override {
    return L.FAscenseurV && L.FAscenseurV->ScrollBar() && L.FAscenseurV->ScrollBar()->Visible();
  }
  bool AvecExportMultiListes() override { return bool(L.FGestionExportCSVMultiListes); }
  // Names are compared exactly. An unknown name, or a call while there is no horizontal bar, gives
  // null, so the caller has to test the result.
  IActionCmd* BoutonInterne(const String& ANom) override {
    if (!L.FAscenseurH) return nullptr;
    if (ANom == u"ZoomPlus") return L.FAscenseurH->ZoomPlus();
    if (ANom == u"ZoomMoins") return L.FAscenseurH->ZoomMoins();
    return nullptr;
  }
  void RealignerApresZoom() override { L.ArrangerControles(); }

  bool ModeTableur() override { return L.ModeTableur; }
  bool EspionStructureActif() override { return bool(L.EspionStructure); }
  void EnvoyerInfosCellsEspion(const std::vector<TypeInfosCell>& ACellules, int32_t ARow) override {
    if (L.EspionStructure) L.EspionStructure->SetInfosCells(ACellules, ARow);
  }
  void RafraichirEspion() override {
    if (L.EspionStructure) L.EspionStructure->Rafraichir();
  }
  // The spreadsheet mode's statistics and the highlight's stages.
  void StatistiquesCellules(const std::vector<TypeInfosCell>& ACellules) override {
    L.DefinirCellulesStatistiques(ACellules);
  }
  void ReinitialiserSurlignages() override { L.SignalerSelectionEnCours(); }
  void FermerFenetreTableur() override { L.FermerFenetreStatistiques(); }
  // The rows or the grid's size changed: the statistics no longer hold.
  void Rafraichir(uint8_t) override {
    if (L.ModeTableur) L.ReinitialiserStatistiques();
  }
  void DimensionsChangees(int32_t, int32_t, int32_t, int32_t) override {
    if (L.ModeTableur) L.ReinitialiserStatistiques();
  }
  // The rectangle is passed by reference: a handler may reshape it, and without one it keeps the
  // value the grid computed.
  void RectSelectionPersonnalise(TListCoord ACellule, TypeCellSelectKind AGenre, TypeSelectRectDrawing AEtape,
                                 TRect& ARect) override {
    if (L.OnSelectCustomRect) L.OnSelectCustomRect(&L, ACellule.X, ACellule.Y, AGenre, AEtape, ARect);
  }

  // Without a handler the answer is false, so the grid learns that nobody took charge of the
  // creation.
  bool SurCreation() override { return L.SurCreation ? L.SurCreation(&L) : false; }
  void SurModification() override {
    if (L.SurModification) L.SurModification(&L);
  }
  // The arrow buttons are updated after the handler has run, so that they reflect the list as the
  // handler leaves it.
  void SurSuppression() override {
    if (L.SurSuppression) L.SurSuppression(&L);
    L.UpdateEtatBoutonsFleches();
  }
  bool SurRequeteSelection(TListCoord ACellule) override { return L.RequeteSelection(ACellule); }

  // The grid's input: requests, keys, mouse and the cell input chain.
  bool SurRequeteModification(TListCoord ACellule) override { return L.RequeteModification(ACellule); }
  bool SurRequeteCreation(TListCoord ACellule) override { return L.RequeteCreation(ACellule); }
  bool SurRequeteSuppression(TListCoord ACellule) override { return L.RequeteSuppression(ACellule); }
  bool SurRequeteDeplacement(TListCoord ACellule) override { return L.RequeteDeplacement(ACellule); }
  void SurRequeteSelectionBloc() override {
    if (L.SurRequeteSelectionBloc) L.SurRequeteSelectionBloc(&L);
  }
  void AfficherInfosSelection() override {
    if (L.FListe) L.FListe->Repaint();
    if (L.SurAfficherInfos) L.SurAfficherInfos(&L);
  }
  // The flag and the returned row are separate answers: AAvecParseur tells whether a parser
  // handler is assigned, so that the caller can tell a row found by it from one returned without
  // it.
  int32_t LigneParseur(const String& ATexte, bool& AAvecParseur) override {
    AAvecParseur = bool(L.SurParseur);
    return L.LigneParseur(ATexte);
  }
  void AvantAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    L.DoBeforeMouseDown(AButton, AShift, X, Y);
  }
  void AppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    L.DoMouseDown(AButton, AShift, X, Y);
  }
  void DeplacementSouris(TShiftState AShift, int32_t X, int32_t Y) override { L.DoMouseMove(AShift, X, Y); }
  // The spreadsheet selection is closed before the release is passed on, so what DoMouseUp
  // triggers runs with TerminerSelectionTableur already done.
  void RelacheSouris(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    L.TerminerSelectionTableur(AButton);
    L.DoMouseUp(AButton, AShift, X, Y);
  }
  void EntreeSouris() override {
    if (L.OnMouseEnter) L.OnMouseEnter(&L);
  }
  void SortieSouris() override {
    if (L.OnMouseLeave) L.OnMouseLeave(&L);
  }
  void ClicGrille() override { L.Click(); }
  void DoubleClicGrille() override { L.DblClick(); }
  bool DeplacementColonneAutorise(int32_t ACol, int32_t ADest) override {
    return L.AutoriserDeplacementColonne(ACol, ADest);
  }
  void RectEditionPersonnalise(int32_t ACol, int32_t ARow, TRect& ARect) override {
    if (L.OnEditCustomRect) L.OnEditCustomRect(&L, ACol, ARow, ARect);
  }
  // The sender here is the grid, not the list, as in CalcColWidth and IndexationLigne. Handlers
  // that cast their sender depend on this, so it cannot be aligned with the other events without
  // changing them.
  void ContinuerEdition(TListCoord ACellule, TypeToucheDeValidation ATouche, TListCoord& ADecalage) override {
    if (L.SurContinuerEdition) L.SurContinuerEdition(L.FListe, ACellule, ATouche, ADecalage);
  }
  void TerminerEdition() override { L.TerminerEdition(); }
  bool TerminerCreation() override { return L.TerminerCreation(); }
  void AvantNavigationHtml(int32_t ACol, int32_t ARow, THtmlInLine* ALien, bool& AContinuer) override {
    if (L.OnHtmlBeforeBrowse) L.OnHtmlBeforeBrowse(&L, ACol, ARow, ALien, AContinuer);
  }
  // One entry serves two events, release or move, chosen by ARelache. The result says that a
  // handler was assigned and called, not that it did something with the nodes.
  bool NoeudHtmlSouris(bool ARelache, int32_t ACol, int32_t ARow, TAbstractInfoColonne* AColonne,
                       const std::vector<THtmlBlock*>& ABlocs, const std::vector<THtmlInLine*>& AInlines) override {
    const TListeHitTestEvent& evenement = ARelache ? L.OnHtmlNodeMouseUp : L.OnHtmlNodeMouseMove;
    if (!evenement) return false;
    evenement(&L, ACol, ARow, AColonne, ABlocs, AInlines);
    return true;
  }
  bool AvecClicBoutonCumul() override { return bool(L.OnBoutonCumulClick); }
  void BoutonCumulClique(uint32_t ANumero, TypeBoutonCumul ABouton, const TRect& ARect) override {
    if (L.OnBoutonCumulClick) L.OnBoutonCumulClick(&L, ANumero, ABouton, ARect);
  }
  // The sender is the drawn control that was clicked, and the last argument marks the click as
  // coming from the inner cells.
  void ControleDessineClique(TDrawControl* AWidget, uint32_t ANumero, TAbstractInfoColonne* AColonne) override {
    if (L.OnDrawControlClick)
      L.OnDrawControlClick(AWidget, ANumero, AColonne, TypeDrawCtrlKind::dckInnerCells);
  }
  TypeCellSelectKind SelectKind(TListCoord ACellule) override { return L.TypeSelection(ACellule); }
  void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccepte) override {
    if (L.SurAutoriserChangerTailleColonne) L.SurAutoriserChangerTailleColonne(&L, ACol, AAccepte);
  }
  // The grid's own brackets: only a lock it took is given back, so that a
  // bracket inside the screen's keeps the screen's lock.
  void DebutMiseAJour() override { FVerrousPris.push_back(L.DebutMiseAJour()); }
  // Brackets close in reverse order. With the screen's lock held, the grid's bracket pushed false,
  // so closing it releases nothing. With two nested brackets of the grid alone, true then false
  // were pushed: the inner end pops false, the outer one pops true and unlocks. An end without a
  // beginning is ignored.
  void FinMiseAJour() override {
    if (FVerrousPris.empty()) return;
    const bool pris = FVerrousPris.back();
    // Popped before the lock is released, because FinMiseAJour calls the grid and lays out the
    // pieces: a bracket opened meanwhile must find the stack without this entry.
    FVerrousPris.pop_back();
    if (pris) L.FinMiseAJour();
  }

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrvikDrawState AEtat) override {
    if (L.OnDrawCell) L.OnDrawCell(&L, ACol, ARow, ARect, AEtat);
  }
  void SauverPointeurs() override {
    if (L.SurSauverPointeurs) L.SurSauverPointeurs(&L);
  }
  void AccederAuPremier(TListCoord ACellule) override {
    if (L.SurAccederAuPremier) L.SurAccederAuPremier(&L, ACellule);
  }
  void Avancer(TListCoord ACellule) override {
    if (L.SurAvancer) L.SurAvancer(&L, ACellule);
  }
  void RestaurerPointeurs() override {
    if (L.SurRestaurerPointeurs) L.SurRestaurerPointeurs(&L);
  }
  // Same bounds as ColonneFixeDroite; an index outside them means no footer cells.
  int32_t LignesPiedColonneDroite(int32_t AIndice) override {
    if (AIndice < 0 || AIndice >= L.NombreColonnesFixesDroite()) return 0;
    return L.ColonneFixeDroite(AIndice).FooterCellCnt;
  }
  String LibelleCreationLong() override { return L.LibelleCreationLong; }
  String LibelleCreationCourt() override { return L.LibelleCreationCourt; }

  // The layout comes first because it can resize the bars; their positions are then brought in
  // line with the grid, and the handler is called last, once this is done. Under the update lock
  // the layout is merely recorded, but the positions are still synchronised.
  void TopLeftChange() override {
    L.ArrangerControles();
    if (L.FAscenseurV) L.FAscenseurV->SynchroniserPosition();
    if (L.FAscenseurH) L.FAscenseurH->SynchroniserPosition();
    if (L.OnTopLeftChanged) L.OnTopLeftChanged(&L);
  }
  void AvantTopLeftChange(TListCoord AAncien, TListCoord ANouveau) override {
    if (L.OnPreTopLeftChanged) L.OnPreTopLeftChanged(&L, AAncien, ANouveau);
  }
  void NombreLignesChange() override {
    L.UpdateEtatBoutonsFleches();
    // The bar receives the scroll data for the new row count before its position is set, since a
    // position makes sense only within the current range.
    if (L.FAscenseurV && L.FListe) {
      TListOrvikDrawInfo info;
      L.FListe->CalculerDrawInfo(info);
      L.FAscenseurV->MettreAJourDefilement(info);
      L.FAscenseurV->SynchroniserPosition();
    }
    L.OublierLargeursInitiales();
    if (L.OnRowCountChanged) L.OnRowCountChanged(&L);
  }
  // The bottom rows' heights are reset before the layout, which reads them to decide where the
  // grid ends.
  void HauteursLignesChangees() override {
    L.ReinitialiserHauteursLignesFixesBas();
    L.ArrangerControles();
    if (L.OnRowHeightsChanged) L.OnRowHeightsChanged(&L);
  }
  // A single resized column refreshes the horizontal bar's scroll data without a full layout;
  // LargeursColonnesChangees does both.
  void TailleColonneChangee(int32_t ANumero) override {
    DefilementHorizontal();
    if (L.SurTailleColonneChangee) L.SurTailleColonneChangee(&L, ANumero);
  }
  void LargeursColonnesChangees() override {
    DefilementHorizontal();
    // Here the handler runs before the layout, unlike in ColonneDeplacee, so widths it changes in
    // turn are taken into account by the layout that follows.
    if (L.OnColWidthsChanged) L.OnColWidthsChanged(&L);
    L.ArrangerControles();
  }
  void ColonneDeplacee(int32_t ADe, int32_t AVers) override {
    L.ArrangerControles();
    if (L.OnColumnMoved) L.OnColumnMoved(&L, ADe, AVers);
  }
  void LigneDeplacee(int32_t ADe, int32_t AVers) override {
    if (L.OnRowMoved) L.OnRowMoved(&L, ADe, AVers);
  }

  void CalcColWidth(int32_t ACol, int32_t& AColWidth, bool& AAccept) override {
    if (L.OnCalcColWidth) L.OnCalcColWidth(L.FListe, ACol, AColWidth, AAccept);
  }
  int32_t LargeurHorsColonnes() override { return L.GetLargeurHorsColonnes(); }
  int32_t ColonneFixeTotal() override { return L.FColonneFixeTotal; }
  void SurAutoriserTri(int32_t AX, int32_t AY, const String& ANomColonne, bool& AAccept) override {
    if (L.SurAutoriserTri) L.SurAutoriserTri(&L, AX, AY, ANomColonne, AAccept);
  }
  void ArrangerControles() override { L.ArrangerControles(); }
  void GlisserAuDessus(TDragControlQuorlin& ADrag, TDragState AState, TListCoord AOrigine,
                       TListCoord ADestination) override {
    L.DoDragInfos(&ADrag, AState, AOrigine, ADestination);
  }
  void DeposerLignes(TDragControlQuorlin& ADrag, TDropTargetInfo AMode, TListCoord AOrigine,
                     TListCoord ADestination) override {
    L.DoDropInfos(&ADrag, AMode, AOrigine, ADestination);
  }
  bool CreerGlisser(TListCoord AOrigine, TDragControlQuorlin*& ADrag) override {
    return L.DoDragCreate(AOrigine, ADrag);
  }
  void RelaisDragOver(TControl* ASur, TObjet* AAutre, TPoint APoint, TDragState AState, bool& AAccept) override {
    L.RelaisDragOver(ASur, AAutre, APoint, AState, AAccept);
  }
  void RelaisDragDrop(TControl* ASur, TObjet* AAutre, TPoint APoint) override {
    L.RelaisDragDrop(ASur, AAutre, APoint);
  }
  void RelaisEndDrag(TControl* ASur, TObjet* AAutre, TPoint APoint) override { L.RelaisEndDrag(ASur, AAutre, APoint); }

  void DebutProgression() override { L.DemarrerProgression(); }
  void AfficherProgression(double AMin, double AMax, double APosition) override {
    L.AfficherProgression(AMin, AMax, APosition);
  }
  void MasquerProgression() override { L.MasquerProgression(); }

  // The row number is not used: expanding or collapsing shifts what lies below, so the whole list
  // is repainted before the event is raised.
  void Deploiement(bool ADeployer, uint32_t) override {
    L.Invalidate();
    L.DoDeploiement(ADeployer);
  }
  void AfficherNotice(const String& AMessage, uint32_t ADureeMs) override {
    L.AfficherToastTemporaire(0, AMessage, false, ADureeMs);
  }
  void IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte) override {
    if (L.OnIndexationLigne) L.OnIndexationLigne(L.FListe, ACol, ARow, AType, ATexte);
  }

  // Hints and hover.
  void RenseignerHint(THintInfo& AInfo) override { L.RenseignerHint(AInfo); }
  // False leaves AHint untouched and tells the grid that no handler supplies a text. True is
  // returned even if the handler's text is empty.
  bool HintBoutonCumul(uint32_t ANumero, TypeBoutonCumul ABouton, String& AHint) override {
    if (!L.OnBoutonCumulHint) return false;
    AHint = L.OnBoutonCumulHint(ANumero, ABouton);
    return true;
  }

private:
  // Recomputes the grid's drawing data and hands it to the horizontal bar. Both are tested because
  // the grid exists before the bar during construction and goes before it during destruction.
  void DefilementHorizontal() {
    if (!L.FAscenseurH || !L.FListe) return;
    TListOrvikDrawInfo info;
    L.FListe->CalculerDrawInfo(info);
    L.FAscenseurH->MettreAJourDefilement(info);
  }
  TQLCustomSkinListe& L;
  // One entry for each bracket the grid has open, true where that bracket really took the list's
  // lock.
  std::vector<bool> FVerrousPris;
};

// ---------------------------------------------------------------------------
// Construction

TQLCustomSkinListe::TQLCustomSkinListe(TComponent* AOwner) : THerite(AOwner) {
  // Made before anything else because CreerListe passes it to the grid, which keeps talking to the
  // list through it.
  FExterne = std::make_unique<TListeExterne>(*this);
  const int32_t dpi = CurrentPPI();
  // The bar panels are two pixels wider than the system's scroll bar at the current DPI, leaving a
  // pixel on either side: a system width of 17 gives 19.
  LargeurBarreVerticale = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) + 2;
  HauteurBarreHorizontale = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi) + 2;
  HauteurZoneLibre = 0;
  AvecCadre = true;
  // Held for the whole construction: nothing is laid out before the window.
  FVerrouMiseAJour = true;
}

void TQLCustomSkinListe::AfterConstruction() {
  THerite::AfterConstruction();
  // The grid is made here, where a descendant's factory is reached.
  FListe = CreerListe();
  FListe->SetName(u"Liste");
  FListe->SetParent(this);
  // Needs the grid to exist. A neutral scheme gives it usable colours until skin data brings its
  // own.
  AppliquerJeuCouleurs(JeuCouleursNeutre());
  FAscenseurV = Nouveau<TQLAscenseurVListe>(this, *this);
  FAscenseurV->SetParent(this);
  // Comes before the two counters below, which wrap labels that live in the horizontal bar.
  FAscenseurH = Nouveau<TQLAscenseurHListe>(this, *this);
  FAscenseurH->SetParent(this);
  FLibelleExtraction = TInfosLibelle::CreateLib(*this, *FAscenseurH->LabelExtraction());
  FLibelleSelection = TInfosLibelle::CreateLib(*this, *FAscenseurH->LabelSelection());
  FZoneLibre = TInfosZoneLibre::CreateLibre(*this);
  SetScrollBars(ssBoth);
  ShowHintTitre = false;
  FNiveauCourant = 0;
  NombreCumuls = 0;
  SetColor(GetCouleurFond());
  SetShowHint(true);
  SetAvecBouton(TypeBoutonInterne::bExport, true);
  AvecVisualisation = true;
  // Black for the creation row in dark mode, white otherwise.
  FListe->SetCouleurLigneCreation(EstModeSombre() ? TColor(0) : TColor(0xFFFFFF));
  // The list takes the grid's default size. The Resize this may cause only records its layout,
  // since the lock is still held.
  SetBounds(Left(), Top(), FListe->Width(), FListe->Height());
  AppliquerTailleLignes(1);
  FListe->ReinitialiserZoom(false);
  // The lock is dropped directly, not through FinMiseAJour, and the layouts recorded meanwhile are
  // forgotten: CreateWnd asks for one when the window is made.
  FVerrouMiseAJour = false;
  FMisesAJourDifferees = 0;
}

TQLCustomSkinListe::~TQLCustomSkinListe() {
  // An exception leaving a destructor would end the program, so whatever the cleanup throws stops
  // here.
  try {
    // Sets csDestroying first if nobody has: EnDestruction then makes ArrangerControles and
    // Invalidate return at once when a dying piece calls back.
    if (!ComponentState().Contient(csDestroying)) Destroying();
    // Its windows go first: they hold nothing of it afterwards.
    FermerFenetreVisualisation();
    FermerFenetreStatistiques();
    // The grid goes first: it may still ask its owner while it goes; the
    // bars hold the grid.
    if (FListe) {
      // The member is cleared before the object is freed, here and for both bars, so that a
      // callback during Free sees null and takes the guarded path. FExterne is still alive at this
      // point, as members are destroyed after this body.
      TQuorlinListe* l = FListe;
      FListe = nullptr;
      l->Free();
    }
    if (FAscenseurH) {
      TQLAscenseurHListe* h = FAscenseurH;
      FAscenseurH = nullptr;
      h->Free();
    }
    if (FAscenseurV) {
      TQLAscenseurVListe* v = FAscenseurV;
      FAscenseurV = nullptr;
      v->Free();
    }
  } catch (...) {
  }
}

IListeExterne& TQLCustomSkinListe::Externe() const { return *FExterne; }

TQuorlinListe* TQLCustomSkinListe::CreerListe() { return TQuorlinListe::CreateListe(*FExterne); }

bool TQLCustomSkinListe::EnDestruction() const { return ComponentState().Contient(csDestroying); }

// ---------------------------------------------------------------------------
// Update lock

bool TQLCustomSkinListe::DebutMiseAJour() {
  // The lock is a flag, not a counter. False means somebody else holds it, and that caller must
  // not call FinMiseAJour, or it would release a lock it does not own.
  if (FVerrouMiseAJour) return false;
  FMisesAJourDifferees = 0;
  // Set before the grid is called, so that a bracket the grid might open from there gets false
  // instead of taking the lock a second time.
  FVerrouMiseAJour = true;
  if (FListe) FListe->DebutMiseAJour();
  return true;
}

void TQLCustomSkinListe::FinMiseAJour() {
  // The grid is released first, while the list is still locked, so layouts it asks for on the way
  // are recorded and merged into one.
  if (FListe) FListe->FinMiseAJour();
  // Asks for a layout, only recorded while the lock is still held.
  ReinitialiserHauteursLignesFixesBas();
  FVerrouMiseAJour = false;
  // Bars before layout: showing or hiding a bar changes the room ArrangerControles shares out. The
  // bit is cleared before the work, so a request made during it is not wiped afterwards.
  if (FMisesAJourDifferees & ddBarres) {
    FMisesAJourDifferees &= uint8_t(~ddBarres);
    MettreAJourBarres();
  }
  // A bit, not a count: ten layouts asked under the lock end in a single one here.
  if (FMisesAJourDifferees & ddArranger) {
    FMisesAJourDifferees &= uint8_t(~ddArranger);
    ArrangerControles();
  }
  UpdateEtatBoutonsFleches();
}

void TQLCustomSkinListe::MettreAJourBarres() {
  if (FAscenseurV) FAscenseurV->MettreAJourVisibilite();
  if (FAscenseurH) FAscenseurH->MettreAJourVisibilite();
}

// ---------------------------------------------------------------------------
// Layout

void TQLCustomSkinListe::ArrangerControles() {
  // Works from the outside in: room left by the bars, width, free zone, height, then the bars and
  // the grid are placed and their scroll data refreshed. Under the lock the request is noted for
  // FinMiseAJour and nothing moves.
  if (FVerrouMiseAJour) {
    FMisesAJourDifferees |= ddArranger;
    return;
  }
  // During construction the bars are still missing, and during destruction they go one by one;
  // there is nothing coherent to lay out in either case.
  if (!FListe || !FAscenseurV || !FAscenseurH || EnDestruction()) return;
  ++FNombreDispositions;
  if (TAbstractAutoCloseListBox* l = FListe->LienListeDeroulante(); l && l->DroppedDown()) l->Hide();

  // The row numbers and the column letters of the spreadsheet mode.
  int32_t hw = 0, hh = 0;
  // Outside this mode both margins stay 0. In it, the left one fits the highest row number plus
  // two spaces, and the top one is 1.2 times the character height, cut to an integer: 16 gives 19.
  if (ModeTableur) {
    TCanvas* c = FListe->GetCanvasDessin();
    hw = c->TextWidth(u"  " + IntToStr(FListe->RowCount()));
    hh = int32_t(1.2 * FListe->HauteurCaractere);
  }
  const bool vVisible = FAscenseurV->Visible();
  const bool hVisible = FAscenseurH->Visible();
  // One pixel is kept on each side for the frame. For a width of 400 without margins, a visible
  // bar of 19 leaves 380 and a hidden one leaves 398.
  int32_t w = Width() - hw - 1 - (vVisible ? LargeurBarreVerticale : 1);
  int32_t h = Height() - hh - 1 - (hVisible ? HauteurBarreHorizontale : 1);

  TListOrvikDrawInfo info;
  // A first measure at full height, needed to find where the columns end. It is redone below once
  // the free zone has taken its share.
  FListe->CalculerAxes(info, w, h, 1);
  // The vertical bar stands right after the columns unless they do not fit.
  const bool collee =
      !(FColonnesFixesDroite.empty() && hVisible && FAscenseurH->ScrollBar() && FAscenseurH->ScrollBar()->Enabled());

  if (vVisible) {
    // The grid keeps room for the hidden left columns that fit, so that
    // scrolling back does not move the bar.  The grid's right edge counts
    // the line after its last column already: each hidden column brings
    // its own line.
    int32_t x = info.CoinFixeDroitX;
    // Walks left from the first shown column. With the edge at 300, 380 available, lines of 1 and
    // hidden columns of 50 then 40, the edge moves to 351; the next step would give 392, so the
    // width becomes 351. The walk stops at the first column that does not fit, even if a narrower
    // one follows.
    for (int32_t c = FListe->LeftCol() - 1; c >= FListe->FixedCols(); --c) {
      const int32_t x2 = x + FListe->GetColWidth(c) + info.EffectiveHorzLineWidth;
      if (x2 > w) break;
      x = x2;
    }
    w = x;
  }

  // The free zone's height depends on the final width, so it can be computed only now; the grid's
  // height and axes then follow from it.
  CalculerHauteurZoneLibre(w);
  h -= HauteurZoneLibre;
  FListe->CalculerAxes(info, w, h, 1);

  int32_t hauteurV = 0, hautH = 0;
  if (!FLignesFixesBas.empty()) {
    // The grid ends under its last fully shown row, with as many rows above
    // the first shown one as fit.
    int32_t y = info.CoinFixeDroitY;
    // Two limits are checked: the heights alone against the remaining room, and the position with
    // lines against the height. From 200 with 260 available, lines of 1 and rows of 25, the end
    // moves to 226, then 252, and the third row no longer fits. Rows of zero height are skipped
    // and bring no line.
    int32_t reste = h - y;
    for (int32_t r = FListe->TopRow() - 1; r >= FListe->FixedRows(); --r) {
      const int32_t hr = FListe->GetRowHeight(r);
      if (hr <= 0) continue;
      reste -= hr;
      const int32_t y2 = y + hr + info.EffectiveVertLineWidth;
      if (reste < 0 || y2 > h) break;
      y = y2;
    }
    // The grid is never made shorter than the vertical bar's minimum, which can leave empty space
    // under its last row.
    const int32_t minimum = GetHauteurMinimaleBarreVerticale();
    h = std::max(y, minimum);
    // The axes were measured with the earlier height; the corrected one is written back because
    // the same record serves to place the bars below.
    info.ListHeight = h;
    hauteurV = std::max(minimum, info.ListBoundaryY + 2);
    hautH = hh + h + 1;
  } else {
    // Without bottom rows the vertical bar covers the grid plus a pixel above and below, and the
    // horizontal bar sits at the bottom of the list.
    hauteurV = h + 2;
    hautH = Height() - HauteurBarreHorizontale;
  }

  // Glued, the bar starts where the grid ends: no margin and a width of 351 give 352. Otherwise it
  // is held against the list's right edge.
  const int32_t gaucheV = collee ? hw + w + 1 : Width() - LargeurBarreVerticale;
  FAscenseurV->SetBounds(gaucheV, 0, LargeurBarreVerticale, hauteurV);

  if (hVisible) {
    // The scroll bar proper starts after the fixed columns: if the last one ends at 80 with a line
    // of 1, that is 82. These two values are set before Disposer, which arranges the bar's
    // content.
    FAscenseurH->DebutScrollBar =
        FListe->FixedCols() == 0
            ? 0
            : FListe->CellRectDansInfo(std::max(0, FListe->FixedCols() - 1), 0, info).Right + info.EffectiveHorzLineWidth + 1;
    FAscenseurH->BarreVerticaleCollee = collee;
    // When the bars are not glued, the width is read from the vertical bar's left edge, so the
    // vertical bar must be placed first.
    FAscenseurH->SetBounds(hw, hautH, collee ? info.ListBoundaryX + 1 : FAscenseurV->Left(), HauteurBarreHorizontale);
    FAscenseurH->Disposer();
  }

  // In spreadsheet mode the grid moves right and down to free the margins for the numbers and
  // letters; otherwise one pixel is left for the frame.
  if (ModeTableur)
    FListe->SetBounds(hw, hh, w, h);
  else
    FListe->SetBounds(1, 1, w, h);

  // Read again from the grid now that it has its real bounds; the earlier record described the
  // size being planned.
  TListOrvikDrawInfo courante;
  FListe->CalculerDrawInfo(courante);
  if (vVisible) FAscenseurV->MettreAJourDefilement(courante);
  if (hVisible) FAscenseurH->MettreAJourDefilement(courante);
  FListe->CalculerDisposition();
  // The search box follows the vertical bar.
  PositionnerRecherche();
  Invalidate();
}

void TQLCustomSkinListe::Invalidate() {
  // Repaint requests stop once destruction has begun; otherwise the grid is invalidated along with
  // the panel.
  if (EnDestruction()) return;
  THerite::Invalidate();
  if (FListe) FListe->Invalidate();
}

void TQLCustomSkinListe::CreateWnd() {
  // The window must exist before the first layout that counts.
  THerite::CreateWnd();
  ArrangerControles();
}

void TQLCustomSkinListe::Resize() {
  THerite::Resize();
  if (!FListe || EnDestruction()) return;
  // The bars get their scroll data even under the lock, while the layout that follows may be
  // postponed.
  InformerBarresDefilement();
  ArrangerControles();
}

void TQLCustomSkinListe::InformerBarresDefilement() {
  // The caller must have checked that the grid exists; the bars are tested here.
  TListOrvikDrawInfo info;
  FListe->CalculerDrawInfo(info);
  if (FAscenseurV) FAscenseurV->MettreAJourDefilement(info);
  if (FAscenseurH) FAscenseurH->MettreAJourDefilement(info);
}

void TQLCustomSkinListe::ChangeScale(int32_t M, int32_t D) {
  THerite::ChangeScale(M, D);
  // Equal terms change nothing, and a zero divisor has no meaning.
  if (M == D || D == 0) return;
  // A column still on its default width is left alone, as it has no size of its own to scale; the
  // same goes for the bottom rows. A width of 80 going from 96 to 144 DPI becomes 120.
  for (auto& c : FColonnesFixesDroite)
    if (!c->FDefaultColWidth) c->FColWidth = MulDiv(c->FColWidth, M, D);
  for (auto& l : FLignesFixesBas)
    if (!l->FDefaultRowHeight) l->FRowHeight = MulDiv(l->FRowHeight, M, D);
  if (FAscenseurV) FAscenseurV->Disposer();
  if (FAscenseurH) FAscenseurH->Disposer();
}

// The wheel over the list is the grid's.
bool TQLCustomSkinListe::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return FListe ? static_cast<TControl*>(FListe)->DoMouseWheelDown(AShift, AMousePos) : false;
}

bool TQLCustomSkinListe::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return FListe ? static_cast<TControl*>(FListe)->DoMouseWheelUp(AShift, AMousePos) : false;
}

// ---------------------------------------------------------------------------
// Colours

void TQLCustomSkinListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  if (!FListe) return;
  // The scheme comes first, then the background chosen through SetCouleurFondGrille, which would
  // otherwise be overwritten. AdapterCouleurs runs last and so sees the final colours.
  FListe->AppliquerJeuCouleurs(AJeu);
  if (FCouleurFondGrille != clNone) FListe->SetCouleurFond(FCouleurFondGrille);
  AdapterCouleurs(*FListe);
}

void TQLCustomSkinListe::SetCouleurFondGrille(TColor ACouleur) {
  // Stored even without a grid: AppliquerJeuCouleurs applies it when the grid is there. clNone
  // means that the scheme's own background is kept.
  FCouleurFondGrille = ACouleur;
  if (!FListe) return;
  if (ACouleur != clNone) FListe->SetCouleurFond(ACouleur);
  FListe->Invalidate();
}

void TQLCustomSkinListe::InitialiserSkinData(TQLSkinData* ASkinData) {
  if (ASkinData && FListe) {
    AppliquerJeuCouleurs(ASkinData->JeuCouleurs);
    FListe->Invalidate();
  }
  THerite::InitialiserSkinData(ASkinData);
}

// ---------------------------------------------------------------------------
// Painting

int32_t TQLCustomSkinListe::GetMarqueCadre() {
  // Gives the left edge of the frame, which leaves out the check box column while that column is
  // on screen, either fixed or first shown. A column of 20 with a line of 1 starts the frame at
  // 21; scrolled out of view, it gives 0.
  if (!FListe || !FListe->AvecColonneCoche) return 0;
  if (FListe->FixedCols() >= 1 || FListe->LeftCol() == 0) return FListe->GetColWidth(0) + FListe->ListLineWidth();
  return 0;
}

void TQLCustomSkinListe::Paint() {
  THerite::Paint();
  if (!FListe || !FAscenseurV || !FAscenseurH) return;
  DessinerZoneLibre();
  TCanvas& c = *Canvas();
  const TRect grille = FListe->BoundsRect();
  const bool vVisible = FAscenseurV->Visible(), hVisible = FAscenseurH->Visible();
  // The frame ends with the outermost piece: the vertical bar if shown, otherwise one pixel past
  // the grid.
  const int32_t droite = vVisible ? FAscenseurV->BoundsRect().Right : grille.Right + 1;
  int32_t bas;
  // The bottom edge is the horizontal bar's if shown, otherwise just under the grid, or under the
  // bottom rows when there are some.
  if (hVisible)
    bas = FAscenseurH->BoundsRect().Bottom;
  else if (FLignesFixesBas.empty())
    bas = grille.Bottom + 1;
  else
    bas = grille.Bottom + GetHauteurLignesFixesBas();
  if (AvecCadre) {
    // FrameRect draws its one-pixel border with the brush, not the pen, so the line colour is set
    // there.
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(FListe->CouleurLignes());
    c.FrameRect(Rect(GetMarqueCadre(), 0, droite, bas));
  }

  DessinerEnTetesTableur();

  // The frame opens above the gap the grid leaves after a list breaker.
  const int32_t ligne = FListe->ListLineWidth();
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(FListe->CouleurFond());
  // Redraws part of the frame's top line in the background colour. With the grid at 1, a breaker
  // ending at 200, a line of 1 and a separator of 3, the opening runs from 196 to 202. Breakers
  // that are not displayed have an empty rectangle and are skipped.
  for (int32_t i = 0; i < FListe->Colonnes.Count(); ++i) {
    TAbstractInfoColonne* col = FListe->Colonnes[i];
    if (!col || !col->IsListBreaker() || col->DisplayRect().IsEmpty()) continue;
    const int32_t x = grille.Left + col->DisplayRect().Right + ligne;
    c.MoveTo(x - 2 * FListe->LargeurSeparateur, 0);
    c.LineTo(x, 0);
  }

  // The corner and any gap between the bars take the bars' colours.
  if (vVisible && hVisible) {
    const TRect v = FAscenseurV->BoundsRect(), hz = FAscenseurH->BoundsRect();
    auto remplir = [&](int32_t L, int32_t T, int32_t R, int32_t B, TColor ACouleur) {
      // Nothing is drawn when the bars leave no room between them.
      if (R <= L || B <= T) return;
      c.Pen()->SetColor(FListe->CouleurLignes());
      c.Brush()->SetStyle(bsSolid);
      c.Brush()->SetColor(ACouleur);
      c.Rectangle(L, T, R, B);
    };
    // Both rectangles reach one pixel into the neighbouring bars, so their outline meets the bars'
    // borders. The first fills the width between them, the second the height left under a vertical
    // bar that stops early.
    remplir(hz.Right - 1, hz.Top, v.Left + 1, hz.Bottom, FAscenseurH->Color());
    remplir(v.Left, v.Bottom - 1, v.Right, hz.Top + 1, FAscenseurV->Color());
  }
}

// ---------------------------------------------------------------------------
// The rows the search hides

void TQLCustomSkinListe::DefinirRecherche(bool AAffichee, const TypeEnsemble<int32_t>& ALignesMasquees) {
  // The new state is stored before the grid is invalidated, because the grid reads it back through
  // RechercheAffichee and LigneMasqueeParRecherche. It is kept even while there is no grid.
  FRechercheAffichee = AAffichee;
  FLignesMasquees = ALignesMasquees;
  // The grid keeps its row positions until this number changes.
  ++FGenerationRecherche;
  if (!FListe) return;
  FListe->Invalidate();
  if (FAscenseurV) FAscenseurV->SynchroniserPosition();
  // Hidden rows change how much the grid shows, so the pieces are laid out again before the
  // counters are refreshed.
  ArrangerControles();
  AfficherInfos();
}

// ---------------------------------------------------------------------------
// The counters

TAlignment TInfosLibelle::Alignment() const { return FLabel->Alignment(); }

void TInfosLibelle::SetAlignment(TAlignment A) { FLabel->SetAlignment(A); }

const String& TInfosLibelle::Caption() const { return FLabel->Caption(); }

// The text lives in the label alone. A new one may need a different width, so the horizontal bar
// rearranges its content; the bar can be null during destruction.
void TInfosLibelle::SetCaption(const String& A) {
  FLabel->SetCaption(A);
  if (TQLAscenseurHListe* h = FSkinListe->AscenseurH()) h->Disposer();
}

bool TInfosLibelle::Visible() const { return FLabel->Visible(); }

// Showing or hiding a counter can decide whether the bar itself is needed, hence the visibility
// update instead of a mere rearrangement.
void TInfosLibelle::SetVisible(bool A) {
  FLabel->SetVisible(A);
  if (TQLAscenseurHListe* h = FSkinListe->AscenseurH()) h->MettreAJourVisibilite();
}

const String& TInfosLibelle::Hint() const { return FLabel->Hint(); }

// Setting a hint also switches its display on, so callers need not do it.
void TInfosLibelle::SetHint(const String& A) {
  FLabel->SetHint(A);
  FLabel->SetShowHint(true);
}

void TInfosLibelle::SetAutosize(bool A) {
  FAutosize = A;
  if (TQLAscenseurHListe* h = FSkinListe->AscenseurH()) h->Disposer();
}

// The colour is only stored here; AfficherInfos refreshes the counters with it. Setting the same
// colour again costs no refresh.
void TInfosLibelle::SetCustomColor(TColor A) {
  if (A == FCustomColor) return;
  FCustomColor = A;
  FSkinListe->Externe().AfficherInfos();
}

void TInfosLibelle::SetFontColor(TColor A) {
  if (A == FCustomFontColor) return;
  FCustomFontColor = A;
  FSkinListe->Externe().AfficherInfos();
}

} // namespace Quorlin
