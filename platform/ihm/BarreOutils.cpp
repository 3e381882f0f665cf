/*
 * Lays out, paints and drives a tool bar whose buttons are windowless child controls drawn by the
 * bar itself. A change of parent, caption, button width or bar size leads to PlacerBoutons, which
 * sets the bounds and then renews the Alt shortcuts through InscrireTouchesAcces. Painting and
 * shortcuts both take their text from CaptionMontree, so the letter shown is the letter that
 * works. Hidden buttons take no room, no letter and no paint.
 */
#include "platform/ihm/BarreOutils.h"

#include "platform/ihm/Interne.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/Exception.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent) {
  TGraphicControl::SetParent(AParent);
  if (TToolBar* b = ToolBar()) b->PlacerBoutons();
}

void TToolButton::SetDown(bool A) {
  FDown = A;
  Invalidate();
}

void TToolButton::SetEnabled(bool A) {
  TGraphicControl::SetEnabled(A);
  Invalidate();
}

// The caption decides both the button's width and the access letters, so the whole bar is laid out
// again.
void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  if (TToolBar* b = ToolBar()) b->PlacerBoutons();
}

void TToolButton::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft && Enabled()) {
    FAppui = true;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  const bool appui = FAppui;
  FAppui = false;
  Invalidate();
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  (void)appui;
}

void TToolButton::MouseEnter() {
  TGraphicControl::MouseEnter();
  FSurvol = true;
  Invalidate();
}

void TToolButton::MouseLeave() {
  TGraphicControl::MouseLeave();
  FSurvol = false;
  // Leaving also drops the press: coming back with the mouse button still held does not set it
  // again.
  FAppui = false;
  Invalidate();
}

// ---------------------------------------------------------------------------
// TToolBar

struct TToolBar::TTouchesAcces {
  // Cleared by Qt when the widget dies, so a recreated window compares as different and gets new
  // shortcuts.
  QPointer<QWidget> Fenetre;
  // The letters the shortcuts stand for, in the buttons' order.
  String Lettres;
  // Children of the widget, which may delete them first; the pointers are then null and Vider
  // deletes nothing twice.
  std::vector<QPointer<QShortcut>> Raccourcis;
  void Vider() {
    for (QPointer<QShortcut>& r : Raccourcis) delete r.data();
    Raccourcis.clear();
    Lettres.clear();
  }
};

TToolBar::TToolBar(TComponent* AOwner)
    : TCustomControl(AOwner), FTouches(std::make_unique<TTouchesAcces>()) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

TToolBar::~TToolBar() { FTouches->Vider(); }

namespace {

// The letter a caption shows marked, lower case; 0 without one.
char16_t LettreMarquee(const String& ACaption) {
  // "&&" stands for a plain ampersand and is skipped as a pair, and a final "&" marks nothing. In
  // "A&&B&Co" the pair at 1 is passed over and the "&" at 4 gives "c".
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    const char16_t c = ACaption[i + 1];
    if (c != u'&') return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    ++i;
  }
  return 0;
}

} // namespace

// The letters are worked out over all visible captions together, so one button's text can depend
// on its neighbours. A button that is hidden or not on this bar keeps its own caption; nil gives
// ''.
String TToolBar::CaptionMontree(const TToolButton* AButton) const {
  std::vector<String> captions;
  size_t place = String::npos;
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    const TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    if (b == AButton) place = captions.size();
    captions.push_back(b->Caption());
  }
  if (place == String::npos) return AButton ? AButton->Caption() : String();
  return CaptionsAvecTouchesAcces(captions)[place];
}

void TToolBar::CreateWnd() {
  TCustomControl::CreateWnd();
  // Layout done before the window existed could not register shortcuts, as they need its widget.
  InscrireTouchesAcces();
}

void TToolBar::InscrireTouchesAcces() {
  if (!HandleAllocated()) return;
  QWidget* fenetre = WidgetDe(this);
  String lettres;
  for (int32_t i = 0; i < ButtonCount(); ++i)
    if (Buttons(i)->Visible()) lettres += LettreMarquee(CaptionMontree(Buttons(i)));
  // PlacerBoutons comes here on every resize; the shortcuts are rebuilt only when the widget or
  // the letters changed. A button without a letter counts as 0 in the text.
  if (FTouches->Fenetre == fenetre && FTouches->Lettres == lettres) return;
  FTouches->Vider();
  FTouches->Fenetre = fenetre;
  FTouches->Lettres = lettres;
  for (const char16_t lettre : lettres) {
    if (!lettre) continue;
    auto* raccourci = new QShortcut(
        QKeySequence(QStringLiteral("Alt+") + QString(QChar(lettre)).toUpper()), fenetre);
    // Active wherever the focus is in the bar's top-level window, not just on the bar.
    raccourci->setContext(Qt::WindowShortcut);
    TPointeurFaible<TToolBar> barre(this);
    // The button that shows the letter when the keys are pressed.
    QObject::connect(raccourci, &QShortcut::activated, [barre, lettre] {
      // The button is looked up again at each press, so the shortcut holds no button pointer. The
      // search stops right after Click, whose handler may change the buttons.
      TToolBar* b = barre.Get();
      if (!b) return;
      try {
        for (int32_t i = 0; i < b->ButtonCount(); ++i) {
          TToolButton* bouton = b->Buttons(i);
          if (bouton->Visible() && LettreMarquee(b->CaptionMontree(bouton)) == lettre) {
            if (bouton->Enabled()) bouton->Click();
            return;
          }
        }
      } catch (...) {
        // An exception must not travel back through Qt's signal delivery.
        SignalerErreur(b);
      }
    });
    FTouches->Raccourcis.emplace_back(raccourci);
  }
}

int32_t TToolBar::ButtonCount() const {
  int32_t n = 0;
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
  return n;
}

// The index counts tool buttons only. With a button, a label and a button as children, Buttons(1)
// passes the first, ignores the label and returns the last. An index out of range gives nil.
TToolButton* TToolBar::Buttons(int32_t AIndex) const {
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && AIndex-- == 0) return b;
  return nullptr;
}

void TToolBar::SetButtonWidth(int32_t A) {
  FLargeurBouton = std::max(1, A);
  PlacerBoutons();
}

void TToolBar::SetTransparent(bool A) {
  FTransparent = A;
  Invalidate();
}

void TToolBar::PlacerBoutons() {
  TCanvas c;
  c.SetFont(*Font());
  int32_t x = 0;
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    // FLargeurBouton is a minimum: at 23, a caption 40 pixels wide makes the button 56 wide, and
    // the next one starts 56 further on.
    const int32_t w = std::max(FLargeurBouton, c.TextWidth(b->Caption()) + 16);
    b->SetBounds(x, 0, w, Height());
    x += w;
  }
  InscrireTouchesAcces();
  Invalidate();
}

void TToolBar::Resize() {
  TCustomControl::Resize();
  PlacerBoutons();
}

bool TToolBar::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) { return false; }

bool TToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TToolBar::CustomDrawButton(TToolButton*, TCustomDrawState, TCustomDrawStage, TTBCustomDrawFlags&) {
  return true;
}

TCustomDrawState TToolBar::EtatBouton(const TToolButton* AButton) const {
  TCustomDrawState e;
  if (AButton->Hot()) e.Inclure(cdsHot);
  if (AButton->Pressed() || AButton->Down()) e.Inclure(cdsSelected);
  if (AButton->Down()) e.Inclure(cdsChecked);
  if (!AButton->Enabled()) {
    e.Inclure(cdsDisabled);
    e.Inclure(cdsGrayed);
  }
  return e;
}

void TToolBar::DessinerBouton(TToolButton* AButton, TCustomDrawState AState, TTBCustomDrawFlags AFlags,
                              bool AApresPersonnalisation) {
  if (AApresPersonnalisation) return;
  TCanvas& c = *Canvas();
  TRect r = AButton->BoundsRect();
  if (AState.Contient(cdsSelected) || AState.Contient(cdsHot)) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(AState.Contient(cdsSelected) ? clBtnShadow : clBtnHighlight);
    c.FillRect(r);
  }
  // Moved after the fill, so only the caption shifts and the background stays in place.
  if (AState.Contient(cdsSelected) && !AFlags.Contient(tbNoOffset)) r.Offset(1, 1);
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(AState.Contient(cdsDisabled) ? clGrayText : Font()->Color());
  c.DrawText(CaptionMontree(AButton), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.Brush()->SetStyle(bsSolid);
}

void TToolBar::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  const TRect tout = ClientRect();
  bool defaut = true;
  // False from CustomDraw suppresses the background only; the buttons are still painted. While
  // IsCustomDrawn answers False, as here, neither custom drawing method is called.
  if (IsCustomDrawn(dtControl, cdPrePaint)) defaut = CustomDraw(tout, cdPrePaint);
  if (defaut && !FTransparent) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(tout);
  }
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    const TCustomDrawState etat = EtatBouton(b);
    TTBCustomDrawFlags drapeaux;
    bool personnalise = false;
    if (IsCustomDrawn(dtItem, cdPrePaint)) {
      c.SetFont(*Font());
      if (!CustomDrawButton(b, etat, cdPrePaint, drapeaux)) continue;
      personnalise = true;
    }
    // Undoes font changes left by custom drawing.
    c.SetFont(*Font());
    DessinerBouton(b, etat, drapeaux, personnalise);
  }
}

} // namespace Quorlin
