/*
 * Turns captions into HTML, lays them out beside a check or radio mark, and routes clicks on them
 * to links, handlers or the toggle. The template catches the control's events and hands them to
 * its TLegendeHtml, which holds the document, work bitmap, zones and last state drawn. A change of
 * caption, font or size leads to a measuring pass that may resize the control; Paint runs the same
 * layout again into the bitmap. Both passes store the zones that mouse handling tests later, so
 * hits follow the last layout. A mouse move must come before a click for a link to be known.
 */
#include "ui/controls/QLRadioCheck.h"

#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>
#include <cstdlib>

namespace Quorlin {

// For example "&Save && quit" becomes the text "Save & quit" with marqueur 0, so the S is
// underlined. In "A&B&C" only the B is underlined: the second mark is dropped from the text
// without effect.
String SourceHtmlCaption(const String& ACaption, bool AIsHtml) {
  if (AIsHtml) return ACaption;
  // Accelerator marks, left to right; the marker's place is kept as an
  // index so that a caption holding the marker character itself is safe.
  String texte;
  texte.reserve(ACaption.size());
  size_t marqueur = String::npos;
  for (size_t i = 0; i < ACaption.size(); ++i) {
    const char16_t c = ACaption[i];
    if (c != u'&') {
      texte += c;
      continue;
    }
    // A lone "&" at the very end has no character to underline and is dropped.
    if (i + 1 == ACaption.size()) break;
    if (ACaption[i + 1] == u'&') {
      texte += u'&';
      // Steps over the second "&" of the pair; otherwise the next turn would read it as an
      // accelerator mark.
      ++i;
    } else if (marqueur == String::npos) {
      marqueur = texte.size();
    }
  }
  String corps;
  if (marqueur != String::npos && marqueur < texte.size()) {
    // The three pieces are escaped separately, so that the span's own tags reach the document as
    // markup while any "<" typed in the caption stays text.
    corps = EncoderTexteMultiligneHtml(StringView(texte).substr(0, marqueur)) +
            Format(u"<span style=\"text-decoration: underline;\">%s</span>",
                   {EncoderTexteHtml(StringView(texte).substr(marqueur, 1))}) +
            EncoderTexteMultiligneHtml(StringView(texte).substr(marqueur + 1));
  } else {
    corps = EncoderTexteMultiligneHtml(texte);
  }
  return Format(u"<pre style=\"font-family: %s;\">%s</pre>", {String(u"Arial"), corps});
}

void AffecterCaptionDocument(const String& ACaption, bool AIsHtml, THtmlDocument& ADocument) {
  ADocument.SetHTMLString(SourceHtmlCaption(ACaption, AIsHtml));
}


// --- Shared caption ------------------------------------------------------------------

TLegendeHtml::TLegendeHtml() : Document(std::make_unique<THtmlDocument>()), Bitmap(std::make_unique<TBitmap>()) {
  Document->SetDocMargin(0);
  Document->SetLineSpacing(TypeLineSpacing::lsMemo);
}

TLegendeHtml::~TLegendeHtml() = default;

namespace {

constexpr int32_t HauteurMin = 17;
// The program's pointing-hand cursor.
constexpr TCursor CurseurClic = 25;

// The parent's client size, or its size before it has a window.
TSize TailleClientParent(TWinControl* AParent) {
  if (AParent->HandleAllocated()) return TSize{AParent->ClientWidth(), AParent->ClientHeight()};
  return TSize{AParent->Width(), AParent->Height()};
}

// In these states MesurerEtDessiner returns at once, leaving the control's bounds and the stored
// zones as they were.
bool EnCoursDeLecture(const TComponent* AControl) {
  const TComponentState etat = AControl->ComponentState();
  return etat.Contient(csReading) || etat.Contient(csLoading) || etat.Contient(csDestroying);
}

} // namespace

int32_t HautLegende(int32_t ADpi) { return 2 * ValeurPourDPI(1, ADpi) + 1; }

// Both passes go through the same computation, so the zones found when painting agree with the
// size set when measuring. Only the measuring pass resizes the control; only the painting pass
// draws. Without a parent neither does anything, since the room available is worked out from the
// parent.
void MesurerEtDessiner(TButtonControl* AControl, TCanvas& ACanvas, TAlignment AAlignment, const TFont& AFont,
                       bool AMesure, TSize ATarget, TColor AColour, TLegendeHtml& ALegende, bool AWordWrap) {
  TWinControl* parent = AControl->Parent();
  if (EnCoursDeLecture(AControl) || parent == nullptr) return;
  const int32_t dpi = AControl->CurrentPPI();
  const bool radio = ALegende.Etat.Rond;
  const int32_t s = ValeurPourDPI(radio ? 12 : 11, dpi);
  const int32_t g = ValeurPourDPI(2, dpi);
  const int32_t m = ValeurPourDPI(1, dpi);
  // The caption's line starts below the focus frame, a clear pixel and the
  // pixel an accented capital rises above the line; under its last line, a
  // clear pixel and the frame.
  const int32_t haut = HautLegende(dpi);
  const int32_t bas = m + 1;
  const int32_t hmin = ValeurPourDPI(HauteurMin, dpi);
  const TSize client = TailleClientParent(parent);
  const TAlign align = AControl->Align();

  int32_t largeur;
  // The alignment imposes the width here. Before the control has a window its own width may not
  // yet reflect that, so it is worked out from the parent: a client width of 400 with paddings 15
  // and 0 and margins 5 and 5 leaves 375.
  if (align == alTop || align == alBottom) {
    if (AControl->HandleAllocated()) {
      largeur = AControl->Width();
    } else {
      largeur = client.cx - parent->Padding().Left() - parent->Padding().Right();
      if (AControl->AlignWithMargins()) largeur -= AControl->Margins().Left() + AControl->Margins().Right();
    }
  } else if (!AMesure) {
    largeur = AControl->Width();
  } else {
    // With no target, the caption is offered all the room up to the parent's right padding,
    // however narrow the control is now: a control 17 wide at Left 20, in a client width of 300
    // with a right padding of 10, is laid out in 270.
    largeur = ATarget.cx != 0 ? ATarget.cx
                              : std::max(AControl->Width(), client.cx - AControl->Left() - parent->Padding().Right());
  }
  int32_t hauteur;
  // The height follows the same rules as the width, with the left and right alignments imposing
  // it.
  if (align == alLeft || align == alRight) {
    if (AControl->HandleAllocated()) {
      hauteur = AControl->Height();
    } else {
      hauteur = client.cy - parent->Padding().Top() - parent->Padding().Bottom();
      if (AControl->AlignWithMargins()) hauteur -= AControl->Margins().Top() + AControl->Margins().Bottom();
    }
  } else if (!AMesure) {
    hauteur = AControl->Height();
  } else {
    hauteur = ATarget.cy != 0 ? ATarget.cy
                              : std::max(AControl->Height(), client.cy - AControl->Top() - parent->Padding().Bottom());
  }
  THtmlDocument& doc = *ALegende.Document;
  const String& source = doc.HTMLString();
  // Without wrapping, the zone is made wide enough that a line should not break for lack of room:
  // a 40-character source with a font height of -13 gets at least 520 pixels. The height can be
  // negative, hence the absolute value.
  TRect zone = AWordWrap ? Rect(0, 0, largeur, hauteur)
                         : Rect(0, 0, std::max<int32_t>(largeur, int32_t(source.size()) * std::abs(AFont.Height())),
                                hmin);
  ACanvas.SetFont(AFont);
  doc.SetColorFont(AFont.Color());
  doc.SetColorBack(AColour);
  doc.SetDefaultFont(AFont.Name(), AFont.Size(), AFont.Style());
  ALegende.ZoneCase = Rect(0, 0, s, s);
  // At 96 dpi the caption starts at 16 for both kinds: 12 + 4 for a radio button, 11 + 5 for a
  // check box.
  zone.Left = s + (radio ? 4 : 5);
  TypeDrawErrors erreurs;
  TypeDrawOptions options{TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode,
                          TypeDrawOption::doViewerMode, TypeDrawOption::doDoNotEraseBkg};
  // The same options as for painting, plus the size calculation, so that what is measured is laid
  // out as it will be drawn.
  TypeDrawOptions mesure = options;
  mesure.Inclure(TypeDrawOption::doCalcSize);
  const TRect r = source.empty() ? Rect(zone.Left, 0, zone.Left, 0) : doc.Draw(&ACanvas, zone, mesure, erreurs);
  if (AMesure) {
    const int32_t w = source.empty() ? s : r.Right + g;
    // Room for the focus frame round the caption's whole line.
    const int32_t h = std::max(hmin, haut + r.Bottom + bas);
    // Only a side the alignment leaves free is set: the height for top and bottom, the width for
    // left and right, neither for client. At 96 dpi a caption 15 high asks for 3 + 15 + 2 = 20,
    // and a very low one still gets 17.
    switch (align) {
    case alTop:
    case alBottom: AControl->SetHeight(h); break;
    case alLeft:
    case alRight: AControl->SetWidth(w); break;
    case alClient: break;
    default: AControl->SetBounds(AControl->Left(), AControl->Top(), w, h);
    }
  }
  // The zone is g wider than the text on both sides, which gives the focus frame its clearance.
  // With text from 16 and g at 2 it starts at 14; painting takes g off again and so draws at 16.
  ALegende.ZoneCaption = source.empty() ? Rect(r.Left, haut, r.Left, haut + r.Bottom)
                                        : Rect(r.Left - g, haut, r.Right + g, haut + r.Bottom);
  // The box goes to the right edge and the caption to the left one. This reads the control's width
  // after the measuring pass has set it, so it must stay below the resizing.
  if (AAlignment == taLeftJustify) {
    ALegende.ZoneCase = Rect(AControl->Width() - s, ALegende.ZoneCase.Top, AControl->Width(), ALegende.ZoneCase.Bottom);
    ALegende.ZoneCaption.Offset(-ALegende.ZoneCaption.Left, 0);
  }
  // Measuring ends here, so the box's vertical place is settled only by a painting pass. A hidden
  // control is not drawn either, except in the designer.
  if (AMesure || !(AControl->Visible() || AControl->ComponentState().Contient(csDesigning))) return;
  // The work bitmap is kept from one paint to the next, so the whole surface is filled before
  // anything is drawn on it.
  ACanvas.Brush()->SetColor(AColour);
  ACanvas.FillRect(Rect(0, 0, AControl->Width(), AControl->Height()));
  const int32_t hautCase = std::max(0, ALegende.ZoneCaption.Top - (s - ACanvas.TextHeight(u"0")) / 2);
  ALegende.ZoneCase = Rect(ALegende.ZoneCase.Left, hautCase, ALegende.ZoneCase.Right, hautCase + s);
  if (auto gp = CreerGPGraphics(ACanvas)) {
    if (radio)
      DessinerBoutonRadio(*gp, ACanvas, ALegende.ZoneCase, ALegende.Etat);
    else
      DessinerCaseACocher(*gp, ACanvas, ALegende.ZoneCase, ALegende.Etat);
  }
  if (!source.empty()) {
    doc.SetVCLEnabled(ALegende.Etat.Actif);
    TRect cible = ALegende.ZoneCaption;
    cible.Inflate(-g, 0);
    doc.Draw(&ACanvas, cible, options, erreurs);
  }
  if (ALegende.FocusDessine && !ALegende.ZoneCaption.IsEmpty()) {
    // The focus frame: a dotted line around the caption's lines, clear of
    // their accents and descenders.
    TRect cadre = ALegende.ZoneCaption;
    // Takes back the room reserved while measuring: for a line from 3 to 18 at 96 dpi the frame
    // runs from 0 to 20, the full measured height.
    cadre.Top -= haut;
    cadre.Bottom += bas;
    // With a filled brush, Rectangle would paint over the caption just drawn.
    ACanvas.Brush()->SetStyle(bsClear);
    ACanvas.Pen()->SetStyle(psDot);
    ACanvas.Pen()->SetColor(AFont.Color());
    ACanvas.Rectangle(cadre);
    ACanvas.Pen()->SetStyle(psSolid);
  }
}

// The handler is put back even when SetChecked throws. It is set to null explicitly because a
// moved-from object is not guaranteed to be empty. The result tells whether the control really
// took the value.
bool SetCheckedSansOnClick(TButtonControl* AButton, bool AValue) {
  TNotifyEvent clic = std::move(AButton->OnClick);
  AButton->OnClick = nullptr;
  try {
    AButton->SetChecked(AValue);
  } catch (...) {
    AButton->OnClick = std::move(clic);
    throw;
  }
  AButton->OnClick = std::move(clic);
  return AButton->Checked() == AValue;
}

void TLegendeHtml::Initialiser(TButtonControl* AControle) {
  InitialiserPoliceStandard(AControle->Font());
  AControle->SetStyleElements({seClient});
  AControle->SetBounds(AControle->Left(), AControle->Top(), 17, 17);
  ZoneCaption = Rect(17, 0, 17, AControle->Height());
  AControle->SetParentColor(true);
  AControle->SetParentFont(false);
  // The qualified call goes past the override in TCaseLegendeHtml, which would measure the caption
  // in the middle of the set-up.
  AControle->TControl::SetAutoSize(true);
  AControle->SetWordWrap(false);
}

// The comparison must come before the two assignments. The whole state is replaced, so whatever
// AEtat leaves at its default is lost from Etat.
bool TLegendeHtml::MettreAJour(const TypeEtatDessinCase& AEtat, bool AFocus) {
  const bool change = !(AEtat == Etat) || AFocus != FocusDessine;
  Etat = AEtat;
  FocusDessine = AFocus;
  return change;
}

TSize TLegendeHtml::Cible(const TControl* AControle) const {
  return TSize{ValeurPourDPI(TargetWidth96, AControle->CurrentPPI()),
               ValeurPourDPI(TargetHeight96, AControle->CurrentPPI())};
}

// Sizes arrive in the control's pixels and are kept at 96 dpi, so they follow a later change of
// dpi: 150 at 144 dpi is stored as 100. The division drops any fraction.
void TLegendeHtml::FixerCible(const TControl* AControle, int32_t ALargeur, int32_t AHauteur) {
  if (ALargeur >= 0) TargetWidth96 = ALargeur * 96 / AControle->CurrentPPI();
  if (AHauteur >= 0) TargetHeight96 = AHauteur * 96 / AControle->CurrentPPI();
}

// Uses the work bitmap's canvas, so the caption can be measured before the control has a window.
void TLegendeHtml::Mesurer(TButtonControl* AControle) {
  if (AControle->ComponentState().Contient(csDestroying)) return;
  MesurerEtDessiner(AControle, *Bitmap->Canvas(), AControle->Alignment(), *AControle->Font(), true,
                    Cible(AControle), AControle->Color(), *this, AControle->WordWrap());
}

// Everything is composed in the bitmap and reaches the screen in a single copy, so the cleared
// background is not seen between two paints.
void TLegendeHtml::Peindre(TButtonControl* AControle, TCanvas& ACanvas) {
  Bitmap->SetSize(AControle->Width(), AControle->Height());
  MesurerEtDessiner(AControle, *Bitmap->Canvas(), AControle->Alignment(), *AControle->Font(), false,
                    Cible(AControle), AControle->Color(), *this, AControle->WordWrap());
  ACanvas.Draw(0, 0, *Bitmap);
}

void TLegendeHtml::ChargerCaption(const TControl* AControle) {
  AffecterCaptionDocument(AControle->Caption(), HTMLCaption, *Document);
}

void TLegendeHtml::RechargerDocument() {
  // A copy, taken before Reset so that the source does not depend on what the document keeps.
  const String source = Document->HTMLString();
  Document->Reset();
  Document->SetHTMLString(source);
}

void TLegendeHtml::SourisBas(TButtonControl* AControle, TShiftState AShift, TPoint APoint) {
  PointSourisBas = APoint;
  DeclencherHitNode(HitNodeMouseDown, AControle, AShift, APoint);
}

void TLegendeHtml::SourisBouge(TButtonControl* AControle, TShiftState AShift, TPoint APoint) {
  THtmlContent* contenu = nullptr;
  if (ZoneCaption.Contains(APoint) && Document->HitTest(APoint.X, APoint.Y, contenu) && contenu != nullptr) {
    // The link is remembered for TraiterClicLien, which does not search for it again. Over a link
    // or an input, the function returns before HitNodeMouseMove is raised.
    if (!contenu->URL().empty()) {
      LienSousSouris = THtmlDocument::GetAHrefParent(contenu);
      AControle->SetCursor(CurseurClic);
      return;
    }
    if (THtmlDocument::TestInLineType(contenu, {TypeHtmlInLine::hiInput})) {
      AControle->SetCursor(CurseurClic);
      return;
    }
  }
  LienSousSouris = nullptr;
  AControle->SetCursor(crDefault);
  DeclencherHitNode(HitNodeMouseMove, AControle, AShift, APoint);
}

// False lets the caller go on with the control's own click. This is the answer outside the
// caption, and also when the pointer moved too far since the press: with a limit of 4, a press at
// x = 10 and a release at x = 15 do not open a link.
bool TLegendeHtml::TraiterClicLien(TButtonControl* AControle, TShiftState AShift, TPoint APoint) {
  if (!ZoneCaption.Contains(APoint)) return false;
  const int32_t dpi = AControle->CurrentPPI();
  if (std::abs(APoint.X - PointSourisBas.X) > GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) ||
      std::abs(APoint.Y - PointSourisBas.Y) > GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi))
    return false;
  if (LienSousSouris != nullptr && AShift.Contient(ssLeft)) {
    bool executer = true;
    bool cocher = false;
    // The handler's two answers are independent: clearing executer keeps the link closed, while
    // setting cocher makes the result false, so that the control toggles as well.
    if (OnBeforeBrowse) OnBeforeBrowse(AControle, LienSousSouris, executer, cocher);
    // Only the one opener, which refuses anything but web and mail links;
    // no second try with a guessed scheme.
    if (executer) OuvrirUrl(LienSousSouris->URL());
    return !cocher;
  }
  return DeclencherHitNode(HitNodeMouseUp, AControle, AShift, APoint);
}

// No handler, or nothing under the point, counts as not handled; otherwise the handler's own
// answer decides.
bool TLegendeHtml::DeclencherHitNode(const THitNodeEvent& AEvent, TButtonControl* AControle, TShiftState AShift,
                                     TPoint APoint) {
  if (!AEvent) return false;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  Document->GetContentsAt(APoint, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  return AEvent(AControle, AShift, blocs, inlines);
}

void TLegendeHtml::Conseil(THintInfo& AInfo) {
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  Document->GetContentsAt(AInfo.CursorPos, blocs, inlines);
  String titre;
  for (THtmlInLine* n : inlines)
    if (titre.empty()) titre = n->Title();
  for (THtmlBlock* n : blocs)
    if (titre.empty()) titre = n->Title();
  // Off a titled part, the box's own hint (or its parent's) stays.
  if (!titre.empty()) AInfo.HintStr = titre;
  AInfo.ReshowTimeout = 300;
}

// --- What both share ---------------------------------------------------------------------

template <class TBase> TCaseLegendeHtml<TBase>::TCaseLegendeHtml(TComponent* AOwner) : TBase(AOwner) {}

template <class TBase> TCaseLegendeHtml<TBase>::~TCaseLegendeHtml() = default;

template <class TBase> bool TCaseLegendeHtml<TBase>::MettreAJourEtat() {
  return FLegende.MettreAJour(EtatCase(), this->Focused());
}

// The state comes first because measuring reads Etat.Rond to choose the size of the box and its
// gap.
template <class TBase> void TCaseLegendeHtml<TBase>::Reagencer() {
  MettreAJourEtat();
  FLegende.Mesurer(this);
}

// Turning it off leaves the control at its present size; turning it on measures at once.
template <class TBase> void TCaseLegendeHtml<TBase>::SetAutoSize(bool A) {
  if (A == this->AutoSize()) return;
  TControl::SetAutoSize(A);
  if (A) Reagencer();
}

template <class TBase> void TCaseLegendeHtml<TBase>::SetHTMLCaption(bool A) {
  FLegende.HTMLCaption = A;
  ChargerCaption();
}

template <class TBase> void TCaseLegendeHtml<TBase>::SetTargetWidth(int32_t A) {
  FLegende.FixerCible(this, A, -1);
  Reagencer();
}

template <class TBase> void TCaseLegendeHtml<TBase>::SetTargetHeight(int32_t A) {
  FLegende.FixerCible(this, -1, A);
  Reagencer();
}

// The document must hold the new text before it is measured.
template <class TBase> void TCaseLegendeHtml<TBase>::ChargerCaption() {
  FLegende.ChargerCaption(this);
  Reagencer();
}

template <class TBase> void TCaseLegendeHtml<TBase>::TextChanged() { ChargerCaption(); }

template <class TBase> void TCaseLegendeHtml<TBase>::FontChanged() {
  TBase::FontChanged();
  FLegende.RechargerDocument();
  Reagencer();
}

// A new width can change where a wrapped caption breaks, and with it the height needed.
template <class TBase> void TCaseLegendeHtml<TBase>::Resize() {
  TBase::Resize();
  Reagencer();
}

template <class TBase> void TCaseLegendeHtml<TBase>::Paint() {
  // Picks up what changed since the last measure, such as the focus or Enabled, so that the paint
  // shows the present state.
  MettreAJourEtat();
  FLegende.Peindre(this, *this->Canvas());
}

template <class TBase> void TCaseLegendeHtml<TBase>::DoEnter() {
  TBase::DoEnter();
  this->Invalidate();
}

template <class TBase> void TCaseLegendeHtml<TBase>::DoExit() {
  TBase::DoExit();
  this->Invalidate();
}

template <class TBase> void TCaseLegendeHtml<TBase>::HintShow(THintInfo& AInfo) {
  // The base fills in the hint first; a title found in the caption then replaces it.
  TBase::HintShow(AInfo);
  FLegende.Conseil(AInfo);
}

template <class TBase>
void TCaseLegendeHtml<TBase>::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Clicked, the box takes the keyboard, as a button does: its frame then
  // shows where the keys go (a radio button of a group is no tab stop until
  // it is checked).
  if (AButton == mbLeft && !this->Focused() && this->CanFocus()) this->SetFocus();
  TBase::MouseDown(AButton, AShift, X, Y);
  FLegende.SourisBas(this, AShift, Point(X, Y));
}

template <class TBase> void TCaseLegendeHtml<TBase>::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseMove(AShift, X, Y);
  FLegende.SourisBouge(this, AShift, Point(X, Y));
}

template <class TBase>
void TCaseLegendeHtml<TBase>::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseUp(AButton, AShift, X, Y);
  // The left button is left out because its click comes through NotificationClic; handling it here
  // too would open a link twice. The result is ignored, as these buttons do not toggle the control
  // here.
  if (AButton == mbRight || AButton == mbMiddle) FLegende.TraiterClicLien(this, AShift, Point(X, Y));
}

// The template's members are defined in this source file and declared extern in the header, so
// another TBase needs a line in both places.
template class TCaseLegendeHtml<TCustomCheckBox>;
template class TCaseLegendeHtml<TRadioButton>;

// --- Check box -------------------------------------------------------------------------

TQLCustomCheckBox::TQLCustomCheckBox(TComponent* AOwner) : TCaseLegendeHtml(AOwner) {
  // The set-up runs in the final kinds' constructors, not in the shared one, where EtatCase is
  // still pure virtual and could not be called.
  FLegende.Initialiser(this);
  MettreAJourEtat();
}

TQLCustomCheckBox::~TQLCustomCheckBox() = default;

// A grayed box reports both Coche and Indetermine; an unchecked one reports neither.
TypeEtatDessinCase TQLCustomCheckBox::EtatCase() const {
  TypeEtatDessinCase etat;
  etat.Coche = State() != cbUnchecked;
  etat.Indetermine = State() == cbGrayed;
  etat.Actif = Enabled();
  return etat;
}

// Goes through the state rather than Checked, so a grayed box ends up plainly checked or
// unchecked.
void TQLCustomCheckBox::SetCheckedSansEvenement(bool AValue) {
  TNotifyEvent clic = std::move(OnClick);
  OnClick = nullptr;
  SetState(AValue ? cbChecked : cbUnchecked);
  OnClick = std::move(clic);
}

bool TQLCustomCheckBox::NotificationClic() {
  // The cursor's position is in screen coordinates while the caption's zone is in client ones.
  // True stops the click here; otherwise the base class carries on with it.
  if (FLegende.TraiterClicLien(this, {ssLeft}, ScreenToClient(GetCursorPos()))) return true;
  return TCustomCheckBox::NotificationClic();
}

// --- Radio button -------------------------------------------------------------------------

TQLRadioButton::TQLRadioButton(TComponent* AOwner) : TCaseLegendeHtml(AOwner) {
  FLegende.Etat.Rond = true;
  FLegende.Initialiser(this);
  MettreAJourEtat();
}

TQLRadioButton::~TQLRadioButton() = default;

TypeEtatDessinCase TQLRadioButton::EtatCase() const {
  TypeEtatDessinCase etat;
  etat.Coche = FCoche;
  etat.Actif = Enabled();
  // MettreAJour replaces the whole state, so without this the next update would lay out and draw
  // the button as a check box.
  etat.Rond = true;
  return etat;
}

void TQLRadioButton::SetChecked(bool B) {
  if (B == FCoche) return;
  // Set before anything else is called: Click comes back through SetCheckedSansEvenement(true),
  // which must stop at the test above. With A checked and B being checked in the same group, B is
  // marked, A.SetChecked(false) returns before its loop, then B clicks once.
  FCoche = B;
  SetTabStop(B);
  Invalidate();
  if (!B) return;
  if (TWinControl* parent = Parent())
    for (int32_t i = 0; i < parent->ControlCount(); ++i)
      if (auto* autre = dynamic_cast<TQLRadioButton*>(parent->Controls(i));
          autre != nullptr && autre != this && autre->FGroupeIndex == FGroupeIndex)
        autre->SetChecked(false);
  if (!ClicksDisabled()) Click();
}

// Reached directly on an unchecked button, this checks it with clicks disabled, so that the single
// click raised is the one from the base class.
void TQLRadioButton::Click() {
  SetCheckedSansEvenement(true);
  TRadioButton::Click();
}

bool TQLRadioButton::NotificationClic() {
  if (FLegende.TraiterClicLien(this, {ssLeft}, ScreenToClient(GetCursorPos()))) return true;
  // On a button already checked this does nothing, so clicking it again raises no click.
  SetChecked(true);
  return true;
}

// Only OnClick is detached: Click itself still runs, unlike with SetCheckedSansEvenement, which
// prevents the call.
void TQLRadioButton::SetCheckedSansOnClick(bool AValue) { Quorlin::SetCheckedSansOnClick(this, AValue); }

void TQLRadioButton::SetCheckedSansEvenement(bool AValue) {
  // The earlier value is restored rather than false, so a caller that had already disabled clicks
  // finds them still disabled, even after an exception.
  const bool avant = ClicksDisabled();
  SetClicksDisabled(true);
  try {
    SetChecked(AValue);
  } catch (...) {
    SetClicksDisabled(avant);
    throw;
  }
  SetClicksDisabled(avant);
}

} // namespace Quorlin
