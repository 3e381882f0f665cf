/*
 * Shows a report page by page before it is output, with thumbnails and zoom, and then starts the
 * real output. A report with pages must be set before Afficher, which refuses without one.
 * Navigation, zoom, thumbnail selection and resizing all end in AfficherPage, which draws the
 * page's metafile into the bitmap of the scrolled image and brings the controls up to date.
 * FRedessin is raised during that update so that the controls' events do not start another one.
 * Sortir runs the report again as a real output, and the window's modal result tells the caller
 * how it ended.
 */
#include "ui/printing/FicheApercuImp.h"

#include "ui/printing/CibleRapportMailEva.h"
#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"

#include "ui/printing/CibleRapportImprimante.h"
#include "ui/printing/DessinImp.h"
#include "ui/printing/FicheDialogueImprimante.h"
#include "ui/printing/ExceptionImpression.h"

#include "application/MessageSimple.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/BoiteDefilement.h"
#include "platform/impression/Metafile.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// ---------------------------------------------------------------------------
// The surface the current page is drawn on, and its drag

TImageApercu::TImageApercu(TFicheApercuImp* AFiche) : TGraphicControl(AFiche), Bitmap(std::make_unique<TBitmap>()),
                                                      FFiche(AFiche) {}

TImageApercu::~TImageApercu() = default;

void TImageApercu::Paint() {
  // Not over the box's scroll bars, which lie outside its client area.
  TRect client = FFiche->SBApercu->ClientRect();
  // The client rectangle is moved into the image's own coordinates: with the image scrolled to
  // Left = -30, the visible part starts at x = 30.
  client.Offset(-Left(), -Top());
  Canvas()->IntersectClipRect(client);
  Canvas()->Draw(0, 0, *Bitmap);
}

void TImageApercu::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  FGlisse = true;
  // Kept in screen coordinates, because the image itself moves under the mouse while the box
  // scrolls and its client coordinates would shift with it.
  FPoint = ClientToScreen({X, Y});
}

void TImageApercu::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(AShift, X, Y);
  // Done even without a drag, so the cursor follows scroll bars that have appeared or gone since
  // the last page was drawn.
  FFiche->ActualiserCurseur();
  if (!FGlisse) return;
  const TPoint p = ClientToScreen({X, Y});
  TScrollBox* boite = FFiche->SBApercu;
  // By the mouse's movement, each bar within its own range.
  auto deplacer = [](TControlScrollBar* ABarre, int32_t ADelta) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // From position 10, a movement of -25 stops at 0.
    ABarre->SetPosition(std::clamp(ABarre->Position() + ADelta, 0, std::max(0, ABarre->Range())));
  };
  deplacer(boite->HorzScrollBar(), p.X - FPoint.X);
  deplacer(boite->VertScrollBar(), p.Y - FPoint.Y);
  // The next movement is measured from here; keeping the first point would add the earlier
  // distance again at each move.
  FPoint = p;
}

void TImageApercu::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  FGlisse = false;
}

namespace {

// The thumbnails' one column: each cell draws its page.
class TColonneMiniatures : public TInfoColonne {
  QL_CLASSE(TColonneMiniatures, TInfoColonne)
public:
  TColonneMiniatures(TFicheApercuImp* AFiche, int32_t ALargeur)
      : TInfoColonne(u"Miniature", ALargeur, String()), FFiche(AFiche) {
    Autorisee = true;
  }
  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    // Rows become zero-based page indexes once the fixed rows are taken off. Without a drawing
    // canvas the cell is left alone.
    if (TCanvas* c = ORVIKStringList->GetCanvasDessin())
      FFiche->DessinerMiniature(*c, ARow - ORVIKStringList->FixedRows(), ARect);
  }

private:
  // Borrowed, not owned: the column draws through the window that made it and must not outlive it.
  TFicheApercuImp* FFiche;
};

// Makes a square tool button carrying one glyph of the icon font. Its position stays at 0, 0
// because the panel that receives it places it, by its list of controls or by alignment.
TQLFlatBoutonImage* BoutonOutil(TWinControl* AParent, TypeCodeChar AGlyphe, const String& AHint) {
  auto* b = Nouveau<TQLFlatBoutonImage>(AParent);
  b->SetParent(AParent);
  b->SetImageQuorFont(AGlyphe, clNone);
  b->SetHint(AHint);
  b->SetShowHint(true);
  b->SetBounds(0, 0, ValeurAuDPI(24), ValeurAuDPI(24));
  return b;
}

// Makes a numeric field bounded by AMin and AMax; ALargeur is given before scaling to the screen's
// resolution.
TQLNumericEdit* EditOutil(TWinControl* AParent, double AMin, double AMax, int32_t ALargeur) {
  auto* e = Nouveau<TQLNumericEdit>(AParent);
  e->SetBounds(0, 0, ValeurAuDPI(ALargeur), ValeurAuDPI(22));
  e->SetMinValue(AMin);
  e->SetMaxValue(AMax);
  e->SetParent(AParent);
  return e;
}

} // namespace

// ---------------------------------------------------------------------------
// TFicheApercuImp

TFicheApercuImp::TFicheApercuImp(TComponent* AOwner) : TQLSkinForm(AOwner) {
  SetMaximiser(true);
  // Lets the form see the keys before the focused control does; the Ctrl shortcuts of KeyDown
  // depend on it.
  SetKeyPreview(true);
  // Holds until SetTypeCible chooses the wording for the target.
  FLibelleImprimer = Res(RS_Imprimer);
  ConstruireControles();
  // Shared by all the thumbnails, which are drawn one at a time. DoClose frees it and
  // AvantAffichage makes it again.
  FBitmapMiniature = std::make_unique<TBitmap>();
}

TFicheApercuImp::~TFicheApercuImp() = default;

// Builds the toolbar, the bottom buttons, the thumbnail list and the scrolled page, and wires
// their events. The handlers capture this, so the controls must not outlive the window. Nothing is
// drawn here: the report may not be set yet.
void TFicheApercuImp::ConstruireControles() {
  PaletteOutil = Nouveau<TQLPanelTitre>(this);
  PaletteOutil->SetParent(this);
  PaletteOutil->SetAlign(alTop);
  BoutonPremierePage = BoutonOutil(PaletteOutil, 0xF060, Res(RS_HintPremierePage));
  BoutonPagePrec = BoutonOutil(PaletteOutil, 0xE9A9, Res(RS_HintPagePrecedente));
  LblPage = Nouveau<TQLLabel>(PaletteOutil);
  LblPage->SetParent(PaletteOutil);
  LblPage->SetCaption(Res(RS_Page));
  LblPage->SetTransparent(true);
  EditPage = EditOutil(PaletteOutil, 1, 1, 50);
  BoutonPageSuiv = BoutonOutil(PaletteOutil, 0xE9A8, Res(RS_HintPageSuivante));
  BoutonDernierePage = BoutonOutil(PaletteOutil, 0xF061, Res(RS_HintDernierePage));
  BoutonZoomAjuste = BoutonOutil(PaletteOutil, 0xF0B2, Res(RS_HintAjuster));
  BoutonZoom100 = BoutonOutil(PaletteOutil, 0xE9A7, Res(RS_HintTailleReelle));
  BoutonZoomLargeur = BoutonOutil(PaletteOutil, 0xF07E, Res(RS_HintAjusterLargeur));
  // One group, so a single mode can be down at a time; AllowAllUp also permits none, which is the
  // state after a zoom chosen by hand.
  for (TQLFlatBoutonImage* b : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur}) {
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
  }
  BoutonZoomMoins = BoutonOutil(PaletteOutil, 0xF010, Res(RS_HintZoomMoins));
  EditZoom = EditOutil(PaletteOutil, ZoomApercuMin, ZoomApercuMax, 60);
  EditZoom->Increment = 5;
  EditZoom->SetUnitText(u"%");
  BoutonZoomPlus = BoutonOutil(PaletteOutil, 0xF00E, Res(RS_HintZoomPlus));
  // The order of this table is the order on the toolbar. A null control stands for a separator,
  // and the numbers are the spacing before scaling.
  const std::pair<TControl*, int32_t> outils[] = {
      {BoutonPremierePage, 5}, {BoutonPagePrec, 5},     {LblPage, 5},           {EditPage, 5},
      {BoutonPageSuiv, 5},     {BoutonDernierePage, 5}, {nullptr, 0},           {BoutonZoomAjuste, 5},
      {BoutonZoom100, 5},      {BoutonZoomLargeur, 5},  {BoutonZoomMoins, 10},  {EditZoom, 5},
      {BoutonZoomPlus, 5}};
  for (const auto& [c, espace] : outils)
    if (c)
      PaletteOutil->AjouterControle(c, 0, ValeurAuDPI(espace));
    else
      PaletteOutil->AjouterSeparateur(0);

  BoutonPremierePage->OnClick = [this](TObjet*) { AfficherPage(1, true); };
  // The last page is asked of the report at the click, since the report is set after the controls
  // are built.
  BoutonDernierePage->OnClick = [this](TObjet*) {
    if (FRapport) AfficherPage(FRapport->NumeroDernierePage(), true);
  };
  BoutonPagePrec->OnClick = [this](TObjet*) {
    if (FPageCourante > 1) AfficherPage(FPageCourante - 1, true);
  };
  BoutonPageSuiv->OnClick = [this](TObjet*) {
    if (FRapport && FPageCourante < FRapport->NumeroDernierePage()) AfficherPage(FPageCourante + 1, true);
  };
  // A page number outside the report is simply ignored by AfficherPage.
  EditPage->OnChange = [this](TObjet*) {
    if (!FRedessin) AfficherPage(int32_t(EditPage->Value()), true);
  };
  EditZoom->OnChange = [this](TObjet*) {
    if (FRedessin) return;
    // A typed zoom leaves the fitted modes; it is then held within the limits before it is
    // converted to the zoom type.
    ModesZoomHaut();
    FZoom = TypeZoom(std::clamp(int32_t(EditZoom->Value()), int32_t(ZoomApercuMin), int32_t(ZoomApercuMax)));
    AfficherPage(FPageCourante, false);
  };
  BoutonZoomMoins->OnClick = [this](TObjet*) { ZoomMoinsClick(); };
  BoutonZoomPlus->OnClick = [this](TObjet*) { ZoomPlusClick(); };
  // The button is captured by value: the loop variable is gone when the click comes.
  for (TQLFlatBoutonImage* b : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur})
    b->OnClick = [this, b](TObjet*) { ModeZoomClick(b); };

  PaletteBouton = Nouveau<TQLSkinPanel>(this);
  PaletteBouton->SetParent(this);
  PaletteBouton->SetAlign(alBottom);
  PaletteBouton->SetHeight(ValeurAuDPI(36));
  // Right-aligned: the first made stands rightmost.
  auto bouton = [this](const String& ACaption) {
    auto* b = Nouveau<TQLButton>(PaletteBouton);
    b->SetParent(PaletteBouton);
    b->SetCaption(ACaption);
    b->SetAlign(alRight);
    b->SetAlignWithMargins(true);
    b->Margins().SetBounds(ValeurAuDPI(4), ValeurAuDPI(5), ValeurAuDPI(4), ValeurAuDPI(5));
    return b;
  };
  BoutonFermer = bouton(Res(RS_Fermer));
  BoutonFermer->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  BoutonImprimer = bouton(Res(RS_Imprimer));
  BoutonImprimer->SetHint(Res(RS_Imprimer));
  BoutonImprimer->OnClick = [this](TObjet*) { BoutonImprimerClick(); };
  BoutonOutilImpression = BoutonOutil(PaletteBouton, 0xF0AD, Res(RS_HintConfigurer));
  BoutonOutilImpression->SetAlign(alRight);
  BoutonOutilImpression->SetAlignWithMargins(true);
  BoutonOutilImpression->Margins().SetBounds(ValeurAuDPI(4), ValeurAuDPI(5), ValeurAuDPI(4), ValeurAuDPI(5));
  BoutonOutilImpression->OnClick = [this](TObjet*) { BoutonOutilImpressionClick(); };

  ListeMiniatures = Nouveau<TQLSkinListe>(this);
  ListeMiniatures->SetParent(this);
  ListeMiniatures->SetAlign(alLeft);
  // The width of the column created below plus 20 beside it, where the vertical bar can stand. The
  // two 167 must change together.
  ListeMiniatures->SetWidth(ValeurAuDPI(167) + ValeurAuDPI(20));
  ListeMiniatures->SetScrollBars(ssVertical);
  ListeMiniatures->SetFixedRows(0);
  // No grid lines between the thumbnails.
  TListOptions options = ListeMiniatures->Options();
  options.Exclure(TListOption::goHorzLine);
  ListeMiniatures->SetOptions(options);
  ListeMiniatures->AjouterColonne(Nouveau<TColonneMiniatures>(this, ValeurAuDPI(167)));
  ListeMiniatures->SurSelection = [this](TObjet*) { MiniatureSelectionnee(); };
  // Before the grid scrolls or zooms its text: with Ctrl the page's zoom,
  // otherwise the next or previous page.
  ListeMiniatures->Liste()->OnMouseWheel = [this](TObjet*, TShiftState AShift, int32_t ADelta, TPoint, bool& ATraite) {
    // A null movement is left unhandled; any other one is marked as handled, so that the list does
    // not scroll as well.
    if (ADelta == 0) return;
    if (AShift.Contient(ssCtrl))
      (ADelta > 0 ? BoutonZoomPlus : BoutonZoomMoins)->Click();
    else
      (ADelta < 0 ? BoutonPageSuiv : BoutonPagePrec)->Click();
    ATraite = true;
  };

  SBApercu = Nouveau<TScrollBox>(this);
  SBApercu->SetParent(this);
  SBApercu->SetAlign(alClient);
  SBApercu->SetBorderStyle(bsNone);
  // Its bars show only when the page passes its client area.
  SBApercu->SetAutoScroll(true);
  SBApercu->OnMouseWheel = [this](TObjet*, TShiftState AShift, int32_t ADelta, TPoint, bool& ATraite) {
    // Without Ctrl the event stays unhandled and the box keeps its own scrolling.
    if (!AShift.Contient(ssCtrl)) return;
    (ADelta > 0 ? BoutonZoomPlus : BoutonZoomMoins)->Click();
    ATraite = true;
  };
  Image1 = Nouveau<TImageApercu>(this);
  // The image lives inside the box, so its Left and Top are relative to the box and go negative as
  // the page is scrolled.
  Image1->SetParent(SBApercu);
  Image1->SetCursor(crSizeAll);
}

void TFicheApercuImp::MiniatureSelectionnee() {
  // AfficherPage changes the selection itself; without the flag that change would come back here
  // and draw the page again.
  if (FRedessin || ListeMiniatures->GetNombreLignesSelectionnees() == 0) return;
  // The list holds no records: the selected row is the grid's current one.
  const TQuorlinListe* grille = ListeMiniatures->Liste();
  // Row 0 after the fixed rows is page 1. The list is not rebuilt, since the selection has just
  // been made in it.
  AfficherPage(grille->Row() - grille->FixedRows() + 1, false);
}

// Releases the three fitted modes. It comes first in each zoom change, because a zoom set by hand
// no longer corresponds to any of them.
void TFicheApercuImp::ModesZoomHaut() {
  for (TQLFlatBoutonImage* b : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur}) b->SetDownSilencieux(false);
}

void TFicheApercuImp::ZoomMoinsClick() {
  ModesZoomHaut();
  FZoom = ZoomMoins(FZoom);
  AfficherPage(FPageCourante, false);
}

// The step itself comes from ZoomPlus; the current page is then redrawn at the new zoom and the
// thumbnails keep their selection.
void TFicheApercuImp::ZoomPlusClick() {
  ModesZoomHaut();
  FZoom = ZoomPlus(FZoom);
  AfficherPage(FPageCourante, false);
}

// All modes are released before the chosen one is pressed, so a click on the active mode leaves it
// down and computes its zoom again. The zoom is worked out once from the box's present size;
// Resize redraws with that same value.
void TFicheApercuImp::ModeZoomClick(TQLFlatBoutonImage* AMode) {
  ModesZoomHaut();
  AMode->SetDownSilencieux(true);
  FZoom = AMode == BoutonZoom100 ? TypeZoom(100) : AMode == BoutonZoomAjuste ? ZoomAjuste() : ZoomLargeur();
  AfficherPage(FPageCourante, false);
}

// Catches the wheel when it reaches the form rather than the list or the box, which have their own
// handlers. Returning true marks it as handled.
bool TFicheApercuImp::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  if (AShift.Contient(ssCtrl) && AWheelDelta != 0) {
    (AWheelDelta > 0 ? BoutonZoomPlus : BoutonZoomMoins)->Click();
    return true;
  }
  return TQLSkinForm::DoMouseWheel(AShift, AWheelDelta, AMousePos);
}

void TFicheApercuImp::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The numeric keypad's + and -.
  if (AShift.Contient(ssCtrl) && (AKey == 107 || AKey == 109)) {
    (AKey == 107 ? BoutonZoomPlus : BoutonZoomMoins)->Click();
    // Clearing the key stops it from going on to the focused control, where it could be typed into
    // a field.
    AKey = 0;
    return;
  }
  TQLSkinForm::KeyDown(AKey, AShift);
}

void TFicheApercuImp::Resize() {
  TQLSkinForm::Resize();
  // Before a first page has been shown there is nothing to place. Afterwards the redraw centres
  // the page again, or keeps its scroll position, for the new box size.
  if (FPageCourante > 0) AfficherPage(FPageCourante, false);
}

// Window placements are kept apart for portrait and landscape reports; without a report the
// portrait one is used. Saving and restoring must use the same suffix.
String TFicheApercuImp::SuffixePlacement() const {
  return FRapport && FRapport->Options()->Orientation == poLandscape ? u"poLandscape" : u"poPortrait";
}

void TFicheApercuImp::DoClose(TCloseAction& AAction) {
  TQLSkinForm::DoClose(AAction);
  // From here on DessinerMiniature returns at once, as it tests this pointer first.
  FBitmapMiniature.reset();
  if (!FRapport) return;
  // The zoom is remembered per orientation, and AvantAffichage reads it back under the same one.
  FRapport->Options()->SetZoomApercu(FRapport->Options()->Orientation, FZoom);
  if (SauverPlacement) SauverPlacement(this, SuffixePlacement());
}

void TFicheApercuImp::SetRapport(TRapport* ARapport) {
  EditPage->SetMinValue(1);
  // A report without pages counts as no report, which makes Afficher refuse to open. Otherwise the
  // range to print ends by default at the last page.
  if (ARapport && ARapport->NumeroDernierePage() > 0) {
    FRapport = ARapport;
    FDernierePageAImprimer = ARapport->NumeroDernierePage();
    EditPage->SetMaxValue(FDernierePageAImprimer);
  } else {
    FRapport = nullptr;
    EditPage->SetMaxValue(1);
  }
}

void TFicheApercuImp::SetTypeCible(TypeCibleRapport ATypeCible) {
  FTypeCible = ATypeCible;
  using T = TypeCibleRapport;
  // The title and the button wording group the targets differently, hence two switches: mail
  // shares the printer's title but has its own button text. A target not listed here keeps the
  // present title.
  switch (ATypeCible) {
    case T::impCibleImprimante:
    case T::impCibleMail: SetCaption(Res(RS_ApercuAvantImpression)); break;
    case T::impCiblePDF:
    case T::impCiblePublication:
    case T::impCibleMaileva: SetCaption(Res(RS_ApercuAvantGeneration)); break;
    default: break;
  }
  switch (ATypeCible) {
    case T::impCibleMail: FLibelleImprimer = Res(RS_ImprimerMailer); break;
    case T::impCiblePDF:
    case T::impCiblePublication: FLibelleImprimer = Res(RS_Generer); break;
    case T::impCibleMaileva: FLibelleImprimer = Res(RS_Envoyer); break;
    // A target without its own wording gets the plain print label.
    default: FLibelleImprimer = Res(RS_Imprimer); break;
  }
  BoutonImprimer->SetCaption(FLibelleImprimer);
  BoutonImprimer->SetHint(FLibelleImprimer);
}

// True when the window closed with mrOk. The print button sets that result first, and Sortir
// replaces it when the output is cancelled or fails.
bool TFicheApercuImp::Afficher() {
  if (!FRapport) {
    AfficherMessageErreur(Res(RS_ErreurApercu), Res(RS_ApercuImpossible));
    return false;
  }
  FAffiche = true;
  return ShowModal() == mrOk;
}

void TFicheApercuImp::AvantAffichage() {
  TQLSkinForm::AvantAffichage();
  if (!FRapport) return;
  // Freed at each close: a window shown again makes it anew.
  if (!FBitmapMiniature) FBitmapMiniature = std::make_unique<TBitmap>();
  TOptionsRapport* o = FRapport->Options();
  const bool paysage = o->Orientation == poLandscape;
  if (TCustomForm* principale = Application->MainForm(); principale && principale != this) {
    // The window takes a share of the main window, up to a fixed size. In landscape, a main window
    // 1200 wide gives 1020, under the limit of 1098; in portrait the share is 1140 and the limit
    // of 839 applies.
    const int32_t pour = paysage ? 85 : 95;
    SetWidth(std::min(paysage ? 1098 : 839, principale->Width() * pour / 100));
    SetHeight(std::min(paysage ? 739 : 889, principale->Height() * pour / 100));
  }
  // Comes after the default size, so that a saved placement replaces it.
  if (RestaurerPlacement) RestaurerPlacement(this, SuffixePlacement());
  BoutonImprimer->SetEnabled(!o->InterdireSortie);
  BoutonOutilImpression->SetEnabled(!o->InterdireSortie);
  TCibleRapport* cible = FRapport->CibleRapport();
  // The configuration button is kept for a printer target that has options and does not make one
  // document per resource.
  BoutonOutilImpression->SetVisible(FTypeCible == TypeCibleRapport::impCibleImprimante && cible &&
                                    cible->Options && !cible->Options->UnDocumentParRessource);
  // Must precede the click below, which draws the first page at this zoom. A remembered value
  // outside the limits is brought back within them.
  FZoom = std::clamp<TypeZoom>(o->GetZoomApercu(o->Orientation), ZoomApercuMin, ZoomApercuMax);
  BoutonPremierePage->Click();
  // Placed before the first paint, which would otherwise move them while it
  // draws and leave their first place unpainted.
  PaletteOutil->Realigner();
}

// The unprintable left and top margins, converted from pixels of the reference device to screen
// pixels. They are zero without target options and for the postal target. Callers apply the left
// value on the right side too, and the top value at the bottom.
TSize TFicheApercuImp::MargesEcran() const {
  TCibleRapport* cible = FRapport ? FRapport->CibleRapport() : nullptr;
  if (!cible || !cible->Options || FRapport->GetTypeCibleRapport() == TypeCibleRapport::impCibleMaileva) return {};
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const TMarges& m = cible->Options->MargesNonImprimable;
  return {c.PixelsEnPixelsEcranX(int32_t(m.Gauche())), c.PixelsEnPixelsEcranY(int32_t(m.Haut()))};
}

// Draws one page into the image's bitmap, places the image in the box and brings the controls in
// line. An invalid number or a page without a preview changes nothing, not even the current page.
// AActualiserMiniatures also rebuilds the list and moves its selection; zoom changes and choices
// made in the list pass false.
void TFicheApercuImp::AfficherPage(int32_t APage, bool AActualiserMiniatures) {
  if (!FRapport || APage < 1 || APage > FRapport->NumeroDernierePage()) return;
  const TMetafile* page = FRapport->GetPageApercu(APage);
  if (!page) return;
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const int32_t b = ValeurAuDPI(10);
  const TSize marges = MargesEcran();
  // The metafile measures in hundredths of a millimetre and the zoom is a percentage, hence 10000:
  // a page 21000 wide at zoom 50 is drawn 105 mm wide.
  TRect rect{b, b, c.MillimetresEnPixelsEcranX(page->MMWidth() / 10000.0 * FZoom),
             c.MillimetresEnPixelsEcranY(page->MMHeight() / 10000.0 * FZoom)};
  rect.Offset(marges.cx, marges.cy);
  // The paper goes past the drawn page by the unprintable margins on the four sides.
  const TRect papier{rect.Left - marges.cx, rect.Top - marges.cy, rect.Right + marges.cx, rect.Bottom + marges.cy};
  FPageCourante = APage;
  // Stored before the drawing below, because the address frame is placed from FRectPage.
  FRectPage = rect;
  FRectPapier = papier;

  TBitmap& bitmap = *Image1->Bitmap;
  bitmap.SetSize(papier.Right + b, papier.Bottom + b);
  Image1->SetBounds(Image1->Left(), Image1->Top(), bitmap.Width(), bitmap.Height());
  const int32_t hauteurBoite = SBApercu->Height(), largeurBoite = SBApercu->Width();
  // A bitmap smaller than the box is centred: 600 in a box of 800 gives a top of 100. A larger one
  // keeps its scroll offset, but a positive offset left by earlier centring goes back to 0, so no
  // gap remains above it.
  Image1->SetTop(bitmap.Height() < hauteurBoite ? (hauteurBoite - bitmap.Height()) / 2 : std::min(Image1->Top(), 0));
  Image1->SetLeft(bitmap.Width() < largeurBoite ? (largeurBoite - bitmap.Width()) / 2 : std::min(Image1->Left(), 0));

  TCanvas& canvas = *bitmap.Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  // Painted from back to front: the grey surround, the white paper, the page, then the address
  // frame over it.
  canvas.Brush()->SetColor(EchelleGris[4]);
  canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
  canvas.Brush()->SetColor(clWindow);
  canvas.FillRect(papier);
  DessinerMetafile(canvas, rect, *page);
  if (CadreAdresseSurPage(FRapport, APage)) DessinerCadreMaileva(canvas);
  if (FRapport->Options()->DebugTrace) {
    // A clear brush leaves the page visible inside the outlines: silver for the bitmap, black for
    // the page and red for the paper.
    canvas.Brush()->SetStyle(bsClear);
    const std::pair<TRect, TColor> contours[] = {
        {{0, 0, bitmap.Width(), bitmap.Height()}, clSilver}, {rect, clBlack}, {papier, clRed}};
    for (const auto& [r, couleur] : contours) {
      canvas.Pen()->SetColor(couleur);
      canvas.Rectangle(r);
    }
    canvas.Pen()->SetColor(clBlack);
    canvas.Brush()->SetStyle(bsSolid);
  }
  Image1->Invalidate();

  const int32_t derniere = FRapport->NumeroDernierePage();
  // Selecting a row below raises the list's event, which MiniatureSelectionnee drops while this is
  // set. It has to be lowered before leaving, or the page field, the zoom field and the thumbnails
  // would stop responding.
  FRedessin = true;
  if (AActualiserMiniatures) {
    ListeMiniatures->ViderSelection();
    ListeMiniatures->SetRowCount(derniere + ListeMiniatures->FixedRows());
    // Cells as high as the column is wide: square ones leave portrait and landscape pages the same
    // room.
    ListeMiniatures->SetDefaultRowHeight(ListeMiniatures->GetColWidths(0));
    ListeMiniatures->SetRow(APage - 1 + ListeMiniatures->FixedRows());
    ListeMiniatures->SelectionnerLigne(uint32_t(APage));
    ListeMiniatures->RendreSelectionVisible();
  }
  BoutonPageSuiv->SetEnabled(APage < derniere);
  BoutonDernierePage->SetEnabled(APage < derniere);
  BoutonPagePrec->SetEnabled(APage > 1);
  BoutonPremierePage->SetEnabled(APage > 1);
  // Set without their change events, as the page is already drawn with these values.
  EditZoom->SetValueSansOnChange(FZoom);
  EditPage->SetValueSansOnChange(APage);
  ListeMiniatures->LibelleExtraction().SetCaption(IntToStr(int64_t(FZoom)) + u"%");
  ListeMiniatures->LibelleSelection().SetCaption(
      Format(u"%s %d %s %d", {Res(RS_Page), APage, Res(RS_Sur), derniere}));
  BoutonZoomPlus->SetDownSilencieux(false);
  BoutonZoomMoins->SetDownSilencieux(false);
  // The buttons go grey at the ends of the scale: plus from 221 upwards, minus from 39 downwards.
  BoutonZoomPlus->SetEnabled(FZoom < 221);
  BoutonZoomMoins->SetEnabled(FZoom > 39);
  FRedessin = false;

  // The box first works out its bars for the new image size; the cursor then depends on whether
  // they are visible.
  SBApercu->Realign();
  ActualiserCurseur();
  ListeMiniatures->Invalidate();
}

// The moving cursor shows that the page can be dragged, which has an effect when at least one bar
// is visible.
void TFicheApercuImp::ActualiserCurseur() {
  const bool barre = SBApercu->VertScrollBar()->Visible() || SBApercu->HorzScrollBar()->Visible();
  Image1->SetCursor(barre ? crSizeAll : crDefault);
}

// Draws the place of the address as a dotted frame with its two diagonals and a text in the
// middle. The canvas is the one the page was drawn on, so the settings used here are put back at
// the end.
void TFicheApercuImp::DessinerCadreMaileva(TCanvas& ACanvas) {
  TRect cadre = RectCadreMaileva(FZoom);
  // The frame is computed from the page's corner, then moved to where the page stands in the
  // bitmap.
  cadre.Offset(FRectPage.Left, FRectPage.Top);
  ACanvas.Pen()->SetColor(clSilver);
  ACanvas.Pen()->SetWidth(1);
  ACanvas.Pen()->SetStyle(psDot);
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Rectangle(cadre);
  ACanvas.MoveTo(cadre.Left, cadre.Top);
  ACanvas.LineTo(cadre.Right, cadre.Bottom);
  ACanvas.MoveTo(cadre.Right, cadre.Top);
  ACanvas.LineTo(cadre.Left, cadre.Bottom);
  // The inner box leaves out a tenth of the width and 35 % of the height on each side: a frame of
  // 200 by 100 gives a box of 160 by 30.
  const int32_t dx = cadre.Width() / 10, dy = cadre.Height() * 35 / 100;
  const TRect interieur{cadre.Left + dx, cadre.Top + dy, cadre.Right - dx, cadre.Bottom - dy};
  ACanvas.Pen()->SetStyle(psSolid);
  // Filled, so that it hides the crossing of the diagonals behind the text.
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(clWindow);
  ACanvas.Rectangle(interieur);
  ACanvas.Font()->SetColor(clSilver);
  ACanvas.Font()->SetSize(10);
  // Clear again, so that the text does not paint a background of its own.
  ACanvas.Brush()->SetStyle(bsClear);
  TDessinImp::EcrireTexteMultiligne(ACanvas, TDessinImp::ReduireRect(interieur, 0.875),
                                    Res(RS_CadreMaileva) + u"\r\n" + Res(RS_CadreMailevaDetail), taCenter, taVerticalCenter,
                                    0, u" ", String(), true);
  // The debug outlines and the next drawing on this canvas count on a solid brush and black pen
  // and text.
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Pen()->SetColor(clBlack);
  ACanvas.Font()->SetColor(clBlack);
}

// Draws one cell of the list: the page reduced to fit, its number, and a coloured border when it
// is the current page. ARow counts from 0. It may be called at any repaint, hence the tests for a
// missing report or bitmap.
void TFicheApercuImp::DessinerMiniature(TCanvas& ACanvas, int32_t ARow, const TRect& ARect) {
  if (!FRapport || ARow < 0 || !FBitmapMiniature) return;
  const int32_t numero = ARow + 1;
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(clBtnFace);
  ACanvas.FillRect(ARect);
  const bool courante = numero == FPageCourante;
  // A page without a preview still gets its number and, if current, its border.
  const TMetafile* page = FRapport->GetPageApercu(numero);
  const int32_t marge = 5;
  TRect cadre = ARect;
  if (page && page->Width() > 0 && page->Height() > 0) {
    // One line of text is kept free at the top for the page number.
    const TRect zone{ARect.Left + marge, ARect.Top + ACanvas.TextHeight(u"X"), ARect.Right - marge, ARect.Bottom - marge};
    // The smaller ratio keeps the proportions: a page of 1000 by 1400 in a zone of 150 by 140
    // takes 0.1 and becomes 100 by 140, centred with 25 on each side.
    const double echelle =
        std::min(double(zone.Width()) / page->Width(), double(zone.Height()) / page->Height());
    const int32_t l = int32_t(page->Width() * echelle), h = int32_t(page->Height() * echelle);
    TRect r{zone.Left + (zone.Width() - l) / 2, zone.Top + (zone.Height() - h) / 2, 0, 0};
    r.Right = r.Left + l;
    r.Bottom = r.Top + h;
    // The unprintable margins, at the thumbnail's scale.
    const TSize m = MargesEcran();
    const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
    // Thumbnail pixels for one screen pixel of the page at full size. A thumbnail 100 wide for a
    // page of 800 screen pixels gives 0.125, so a margin of 16 becomes 2.
    const double parPixel = page->Width() > 0 ? double(l) / c.MillimetresEnPixelsEcranX(page->MMWidth() / 100.0) : 0;
    const int32_t mx = int32_t(m.cx * parPixel), my = int32_t(m.cy * parPixel);
    r = {r.Left + mx, r.Top + my, r.Right - mx, r.Bottom - my};
    // On a very small cell the margins can use up the whole thumbnail; nothing is then drawn and
    // the border falls on the cell.
    if (r.Width() > 0 && r.Height() > 0) {
      // Only the part of the page's size is copied.
      FBitmapMiniature->SetSize(r.Width(), r.Height());
      TCanvas& m2 = *FBitmapMiniature->Canvas();
      m2.Brush()->SetColor(clWhite);
      m2.FillRect({0, 0, r.Width(), r.Height()});
      DessinerMetafile(m2, {0, 0, r.Width(), r.Height()}, *page);
      ACanvas.Draw(r.Left, r.Top, *FBitmapMiniature);
      cadre = r;
    }
  }
  const String texte = IntToStr(int64_t(numero));
  if (courante) {
    // A pen of e pixels around the thumbnail grown by e: its four sides
    // filled, the thumbnail left as drawn.
    const int32_t e = ValeurAuDPI(4);
    const int32_t d = e + e / 2;
    // With e = 4, d is 6: the band runs from 6 to 2 pixels outside the thumbnail. When no
    // thumbnail was drawn, cadre is still the cell and the band stays inside it.
    if (cadre != ARect) cadre = {cadre.Left - d, cadre.Top - d, cadre.Right + d, cadre.Bottom + d};
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(GetCouleurSurlignage());
    for (const TRect& cote : {TRect{cadre.Left, cadre.Top, cadre.Right, cadre.Top + e},
                              TRect{cadre.Left, cadre.Bottom - e, cadre.Right, cadre.Bottom},
                              TRect{cadre.Left, cadre.Top, cadre.Left + e, cadre.Bottom},
                              TRect{cadre.Right - e, cadre.Top, cadre.Right, cadre.Bottom}})
      ACanvas.FillRect(cote);
    ACanvas.Font()->SetColor(GetCouleurTexteSurligne());
  } else {
    ACanvas.Brush()->SetColor(clBtnFace);
    ACanvas.Font()->SetColor(clWindowText);
  }
  // Written last, over the border; the brush chosen above gives the number its background.
  ACanvas.TextOut(ARect.Left + 2, ARect.Top, texte);
  ACanvas.Pen()->SetColor(clBlack);
}

// ---------------------------------------------------------------------------
// Output

void TFicheApercuImp::BoutonImprimerClick() {
  // The mail settings are checked for the mail target alone, and when a check has been supplied.
  if (FTypeCible == TypeCibleRapport::impCibleMail && VerifierParametresMail && !VerifierParametresMail()) {
    // Nothing was output: the window stays.
    SetModalResult(mrNone);
    return;
  }
  // Set before Sortir, which may replace it with mrNone or mrCancel; the other order would lose
  // that answer.
  SetModalResult(mrOk);
  Sortir();
}

// Runs the real output with the report already previewed. The target is prepared first, then an
// optional window may still call it off, which leaves the preview open. A run that is refused or
// fails ends with mrCancel.
void TFicheApercuImp::Sortir() {
  if (!FRapport) return;
  if (TCibleRapport* cible = FRapport->CibleRapport()) cible->DebutGeneration();
  if (FicheAvantSortie && FicheAvantSortie->ShowModal() != mrOk) {
    SetModalResult(mrNone);
    return;
  }
  FRapport->AfficherProgression();
  try {
    // For these cases the preview pages are released and no page range is set. The other targets
    // keep the preview and output the chosen range.
    if (ModeDialogueImprimante || FTypeCible == TypeCibleRapport::impCibleMail ||
        FTypeCible == TypeCibleRapport::impCiblePublication) {
      FRapport->LibererApercu();
      FApercuLibere = true;
    } else {
      FRapport->SetRangePage(FPremierePageAImprimer, FDernierePageAImprimer);
    }
    // Must come before Lancer, which would otherwise run as a preview again.
    FRapport->SetEstApercu(false);
    if (!FRapport->Lancer()) SetModalResult(mrCancel);
  } catch (const std::exception& e) {
    SetModalResult(mrCancel);
    // The progress window is hidden before a message can be shown. An error that Traiter does not
    // recognise goes on to the caller.
    FRapport->MasquerProgression();
    if (!TExceptionImpression::Traiter(e)) throw;
    return;
  }
  FRapport->MasquerProgression();
}

bool TFicheApercuImp::DialogueImprimante(TCibleRapportImprimante* ACible, bool& ACopiesTriees) {
  // The target's own printer if it has one, otherwise the general one.
  TImprimante& imprimante = ACible->Imprimante ? *ACible->Imprimante : TImprimante::Printer();
  auto* dialogue = Nouveau<TFicheDialogueImprimante>(nullptr, imprimante);
  const bool ok = dialogue->Executer();
  // Read before Free, and given back even when the dialog was cancelled; the caller uses it after
  // an acceptance.
  ACopiesTriees = dialogue->CopiesTriees();
  dialogue->Free();
  return ok;
}

// Two ways to configure a printer target: the printer dialog, whose new settings are applied to
// the target at once, or the small window for pages and copies, which can also start the printing.
// A target of another kind raises EInvalidCast.
void TFicheApercuImp::BoutonOutilImpressionClick() {
  if (!FRapport) return;
  auto* cible = dynamic_cast<TCibleRapportImprimante*>(FRapport->CibleRapport());
  if (!cible) throw EInvalidCast(u"Conversion de type incorrecte");
  TOptionsCibleImprimante* options = cible->OptionsImprimante();
  if (ModeDialogueImprimante) {
    cible->DebutGeneration();
    bool triees = false;
    if (!DialogueImprimante(cible, triees)) return;
    cible->AppliquerCopiesTriees(triees);
    // The current converter is withdrawn while the parameters change, then replaced by one made
    // from the new settings. release hands over the raw pointer, so nothing here frees it.
    DefinirConvertisseurCourant(nullptr);
    bool formatChange = false;
    cible->ActualiserParametres(formatChange);
    DefinirConvertisseurCourant(cible->CreerConvertisseur().release());
    options->CalculerMargesNonImprimable();
    return;
  }
  auto* dialogue = Nouveau<TFicheApercuImpConfiguration>(this);
  // A reference into the dialog: everything needed from it is read before Free.
  TDocumentImprime& d = dialogue->Document;
  d.FNombrePage = FRapport->NumeroDernierePage();
  d.FPageCourante = FPageCourante;
  d.FNombreCopie = options->NbCopies;
  d.FPremierePage = FPremierePageAImprimer;
  d.FDernierePage = FDernierePageAImprimer;
  dialogue->ShowModal();
  FPremierePageAImprimer = d.FPremierePage;
  FDernierePageAImprimer = d.FDernierePage;
  // The target is prepared again when the number of copies has really changed.
  if (d.FNombreCopie != options->NbCopies) {
    options->NbCopies = d.FNombreCopie;
    cible->DebutGeneration();
  }
  const bool imprimer = d.FImprimerDepuisConfig;
  dialogue->Free();
  if (imprimer) {
    Sortir();
    // Comes after Sortir, so the window closes with this result whatever Sortir has set.
    SetModalResult(mrCancel);
  }
}

// The largest whole percentage at which the page fits the zone, less one. AMetafileMM is in
// hundredths of a millimetre: with 106 mm available for a width of 21000, the ratio is 0.504,
// which gives 50, then 49. AHauteur makes the height count too; without it a tall page is left to
// scroll.
TypeZoom TFicheApercuImp::ZoomPourZone(TSize AZone, TSize AMarges, TSize AMetafileMM, bool AHauteur) {
  // Also avoids dividing by zero when there is no page to measure.
  if (AMetafileMM.cx <= 0 || AMetafileMM.cy <= 0) return ZoomApercuMin;
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const double hauteur = c.PixelsEcranYEnMillimetres(AZone.cy - 2 * AMarges.cy - 1);
  const double largeur = c.PixelsEcranXEnMillimetres(AZone.cx - 2 * AMarges.cx - 1);
  double rapport = largeur * 100 / AMetafileMM.cx;
  if (AHauteur) rapport = std::min(rapport, hauteur * 100 / AMetafileMM.cy);
  const double z = std::floor(100 * rapport);
  // The limits are tested on the double, before the conversion to the narrower zoom type.
  if (z < 21) return ZoomApercuMin;
  if (z - 1 > ZoomApercuMax) return ZoomApercuMax;
  return TypeZoom(z - 1);
}

namespace {

TSize TailleMetafileMM(TRapport* ARapport, int32_t APage) {
  const TMetafile* m = ARapport ? ARapport->GetPageApercu(APage) : nullptr;
  // A missing report or page gives a zero size, which ZoomPourZone turns into the minimum zoom.
  return m ? TSize{m->MMWidth(), m->MMHeight()} : TSize{};
}

} // namespace

TypeZoom TFicheApercuImp::ZoomAjuste() {
  return ZoomPourZone({SBApercu->Width(), SBApercu->Height()}, MargesEcran(), TailleMetafileMM(FRapport, FPageCourante),
                      true);
}

TypeZoom TFicheApercuImp::ZoomLargeur() {
  return ZoomPourZone({SBApercu->Width(), SBApercu->Height()}, MargesEcran(), TailleMetafileMM(FRapport, FPageCourante),
                      false);
}

// Whether the address frame is drawn on this page: it must be the first page of one of the
// documents, in a portrait report, on a target with the postal margins, with the frame not hidden
// and at most 5 sheets.
bool TFicheApercuImp::CadreAdresseSurPage(TRapport* ARapport, int32_t APage) {
  TCibleRapport* cible = ARapport ? ARapport->CibleRapport() : nullptr;
  if (!cible || !cible->GetAvecMargesMaileva() || !cible->Documents) return false;
  auto* postale = dynamic_cast<TCibleRapportMailEva*>(cible);
  const TListeDocuments& documents = *cible->Documents;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument* d = documents.Items(i);
    // An empty set would raise on the access to its first page.
    if (d->Pages().IsEmpty()) continue;
    if (d->Pages()[0].NumeroPage == APage) {
      // Sheets, not pages, count against the envelope's limit.
      const int32_t pages = d->Pages().Count();
      // Two-sided printing rounds up to whole sheets: 9 pages make 5 sheets and keep the frame, 11
      // make 6 and lose it.
      const int32_t feuilles = postale && postale->RectoVerso ? (pages + 1) / 2 : pages;
      return ARapport->Options()->Orientation == poPortrait && !(postale && postale->CadreAdresseMasque) &&
             feuilles <= 5;
    }
    // This document goes beyond the page asked for without starting at it, so the search ends.
    // This relies on the documents being listed in page order.
    if (d->Pages()[-1].NumeroPage > APage) return false;
  }
  return false;
}

// The frame spans 105 to 209 mm across and 39 to 82 mm down from the page's corner. At zoom 50 its
// left edge is at 52.5 mm.
TRect TFicheApercuImp::RectCadreMaileva(TypeZoom AZoom) {
  const TConvertisseurUnitesImp& c = ConvertisseurCourantOuDefaut();
  const double s = AZoom / 100.0;
  return {c.MillimetresEnPixelsEcranX(105 * s), c.MillimetresEnPixelsEcranX(39 * s), c.MillimetresEnPixelsEcranX(209 * s),
          c.MillimetresEnPixelsEcranX(82 * s)};
}

// ---------------------------------------------------------------------------
// TFicheApercuImpConfiguration

TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(TComponent* AOwner) : TQLSkinForm(AOwner) {
  SetCaption(Res(RS_PagesAImprimer));
  SetPosition(poMainFormCenter);
  SetClientWidth(ValeurAuDPI(300));
  SetClientHeight(ValeurAuDPI(150));
  // Takes unscaled coordinates, so the resolution of the screen is dealt with in this one place.
  auto placer = [](TControl* AControle, TWinControl* AParent, int32_t L, int32_t T, int32_t W, int32_t H) {
    AControle->SetParent(AParent);
    AControle->SetBounds(ValeurAuDPI(L), ValeurAuDPI(T), ValeurAuDPI(W), ValeurAuDPI(H));
  };
  GroupBoxSelectionPage = Nouveau<TQLGroupBox>(this);
  placer(GroupBoxSelectionPage, this, 8, 4, 284, 100);
  auto radio = [&](int32_t ATop, int32_t ALargeur) {
    auto* r = Nouveau<TQLRadioButton>(GroupBoxSelectionPage);
    placer(r, GroupBoxSelectionPage, 10, ATop, ALargeur, 20);
    return r;
  };
  auto edit = [&](TWinControl* AParent, int32_t L, int32_t T) {
    auto* e = Nouveau<TQLEdit>(AParent);
    placer(e, AParent, L, T, 44, 22);
    e->SetMaxLength(4);
    return e;
  };
  RadioBoutonToutesLesPages = radio(20, 250);
  RadioBoutonToutesLesPages->OnClick = [this](TObjet*) { ChoisirToutes(); };
  RadioBoutonPageEnCours = radio(44, 250);
  RadioBoutonPageEnCours->OnClick = [this](TObjet*) { ChoisirPageEnCours(); };
  RadioBoutonPagesChoisies = radio(68, 80);
  RadioBoutonPagesChoisies->OnClick = [this](TObjet*) {
    // The fields are read at the click; a text that is not a whole number raises EConvertError
    // before the range is touched.
    ChoisirPagesChoisies(StrToInt(EditPremierePageImp->Text()), StrToInt(EditDernierePageImp->Text()));
  };
  EditPremierePageImp = edit(GroupBoxSelectionPage, 94, 67);
  EditPremierePageImp->OnExit = [this](TObjet*) { SortiePremierePage(EditPremierePageImp->Text()); };
  LabelA = Nouveau<TQLLabel>(GroupBoxSelectionPage);
  placer(LabelA, GroupBoxSelectionPage, 146, 70, 20, 16);
  EditDernierePageImp = edit(GroupBoxSelectionPage, 168, 67);
  EditDernierePageImp->OnExit = [this](TObjet*) { SortieDernierePage(EditDernierePageImp->Text()); };
  LabelNombreCopies = Nouveau<TQLLabel>(this);
  placer(LabelNombreCopies, this, 18, 116, 100, 16);
  EditNombreCopies = edit(this, 120, 112);
  EditNombreCopies->OnExit = [this](TObjet*) { SortieNombreCopies(EditNombreCopies->Text()); };
  BoutonFermer = Nouveau<TQLButton>(this);
  placer(BoutonFermer, this, 212, 112, 80, 26);
  BoutonFermer->OnClick = [this](TObjet*) {
    // This flag tells the preview whether to print once the dialog is closed; the page range
    // chosen is taken over in both cases.
    Document.FImprimerDepuisConfig = false;
    SetModalResult(mrCancel);
  };
  BoutonImprimer = Nouveau<TQLButton>(this);
  placer(BoutonImprimer, this, 126 + 0, 112, 80, 26);
  BoutonImprimer->SetLeft(BoutonFermer->Left() - BoutonImprimer->Width() - ValeurAuDPI(6));
  EditNombreCopies->SetWidth(BoutonImprimer->Left() - EditNombreCopies->Left() - ValeurAuDPI(10));
  BoutonImprimer->OnClick = [this](TObjet*) {
    Document.FImprimerDepuisConfig = true;
    SetModalResult(mrOk);
  };
}

// The caller fills Document before showing the window. Each opening starts again from all the
// pages, whatever range was passed in.
void TFicheApercuImpConfiguration::AvantAffichage() {
  TQLSkinForm::AvantAffichage();
  RadioBoutonToutesLesPages->SetChecked(true);
  ChoisirToutes();
  // With a single page there is nothing to choose, so the other options are disabled.
  const bool plusieurs = Document.FNombrePage > 1;
  for (TControl* c : std::initializer_list<TControl*>{RadioBoutonPageEnCours, RadioBoutonPagesChoisies,
                                                      EditPremierePageImp, LabelA, EditDernierePageImp})
    c->SetEnabled(plusieurs);
  SetCaption(Res(RS_PagesAImprimer));
  GroupBoxSelectionPage->SetCaption(u" " + Res(RS_SelectionPages) + u" ");
  RadioBoutonToutesLesPages->SetCaption(Res(RS_Toutes));
  RadioBoutonPageEnCours->SetCaption(Res(RS_PageCourante) + u" (" + Res(RS_Numero) +
                                     IntToStr(int64_t(Document.FPageCourante)) + u")");
  RadioBoutonPagesChoisies->SetCaption(Res(RS_Pages) + u" " + Res(RS_De));
  LabelA->SetCaption(Res(RS_A));
  LabelNombreCopies->SetCaption(Res(RS_NombreCopies));
  BoutonFermer->SetCaption(Res(RS_Fermer));
  BoutonImprimer->SetCaption(Res(RS_Imprimer));
  // Filled after ChoisirToutes, so the fields show the full range.
  EditPremierePageImp->SetText(IntToStr(int64_t(Document.FPremierePage)));
  EditDernierePageImp->SetText(IntToStr(int64_t(Document.FDernierePage)));
  EditNombreCopies->SetText(IntToStr(int64_t(Document.FNombreCopie)));
}

TFicheApercuImpConfiguration::~TFicheApercuImpConfiguration() = default;

void TFicheApercuImpConfiguration::ChoisirToutes() {
  // Without pages the range is 0 to 0 rather than 1 to 0.
  Document.FPremierePage = Document.FNombrePage > 0 ? 1 : 0;
  Document.FDernierePage = Document.FNombrePage;
}

void TFicheApercuImpConfiguration::ChoisirPageEnCours() {
  Document.FPremierePage = Document.FPageCourante;
  Document.FDernierePage = Document.FPageCourante;
}

void TFicheApercuImpConfiguration::ChoisirPagesChoisies(int32_t APremiere, int32_t ADerniere) {
  Document.FPremierePage = APremiere;
  Document.FDernierePage = ADerniere;
}

// A text that is not a whole number raises EConvertError; the range stays.
void TFicheApercuImpConfiguration::SortiePremierePage(const String& ATexte) {
  const int32_t v = StrToInt(ATexte);
  // The first page must stay between 1 and the present last page: with a last page of 8, typing 9
  // puts the former value back in the field.
  if (v >= 1 && v <= Document.FDernierePage)
    Document.FPremierePage = v;
  else if (EditPremierePageImp)
    EditPremierePageImp->SetText(IntToStr(int64_t(Document.FPremierePage)));
}

void TFicheApercuImpConfiguration::SortieDernierePage(const String& ATexte) {
  const int32_t v = StrToInt(ATexte);
  if (v >= Document.FPremierePage && v <= Document.FDernierePage)
    Document.FDernierePage = v;
  else if (EditDernierePageImp)
    EditDernierePageImp->SetText(IntToStr(int64_t(Document.FDernierePage)));
}

void TFicheApercuImpConfiguration::SortieNombreCopies(const String& ATexte) {
  // Tested before StrToInt, which would raise on an empty text. Nothing or 0 means one copy, and
  // the field is corrected to show it.
  const bool vide = ATexte.empty() || ATexte == u"0";
  if (vide && EditNombreCopies) EditNombreCopies->SetText(u"1");
  Document.FNombreCopie = vide ? 1 : StrToInt(ATexte);
}

} // namespace Quorlin
