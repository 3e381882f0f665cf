#include "platform/ihm/FenetreBulle.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <typeinfo>

namespace Quorlin {

void TControl::HintShow(THintInfo&) {}

bool TControl::ShowHintEffectif() const {
  const TControl* c = this;
  while (c->ParentShowHint() && c->Parent()) c = c->Parent();
  return c->ShowHint();
}

// ---------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
}

void THintWindow::CreateWnd() {
  TCustomControl::CreateWnd();
  QWidget* w = WidgetDe(this);
  w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
}

TRect THintWindow::CalcHintRect(int32_t AMaxWidth, const String& AHint, TObjet*) {
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.Canvas()->SetFont(*Font());
  TRect r = Rect(0, 0, AMaxWidth, 0);
  mesure.Canvas()->DrawText(AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  return Rect(0, 0, r.Width() + 6, r.Height() + 2);
}

void THintWindow::ActivateHintData(const TRect& ARect, const String& AHint, TObjet* AData) {
  delete AData;
  SetCaption(AHint);
  SetBoundsRect(ARect);
  HandleNeeded();
  SetVisible(true);
  QWidget* w = WidgetDe(this);
  w->setGeometry(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  w->show();
  w->raise();
  Invalidate();
}

bool THintWindow::ShouldHideHint() { return true; }

void THintWindow::ReleaseHandle() {
  SetVisible(false);
  if (HandleAllocated()) WidgetDe(this)->hide();
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  c->DrawText(Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// The machinery

TShowHintEvent TGestionBulles::OnShowHint;

namespace {

struct TEtatBulles {
  TPointeurFaible<TControl> SousSouris;
  TPoint Position;
  TPointeurFaible<THintWindow> Fenetre;
  std::unique_ptr<TMinuterieFenetre> Pause;
  std::unique_ptr<TMinuterieFenetre> Masquage;
  // The control under the pointer asks to be asked again after this delay
  // (0: never), and the hint it last had shown.
  uint32_t Redemande = 0;
  String DernierTexte;
  // The part of a window under the pointer that is no control, its hint
  // and its place on the screen.
  const void* Element = nullptr;
  String TexteElement;
  TRect RectElement;
};

TEtatBulles& Etat() {
  static TEtatBulles e;
  return e;
}

// The control whose hint shows at a point of a widget: from the graphic
// child under it, else the control, up the parents to the first whose
// hints show.  That one is asked for its hint, which may come from its
// parts (a grid's cells) rather than from its Hint.  A greyed control
// shows its hint too: it is where a command says why it cannot be used.
TControl* ControleABulle(QWidget* AWidget, QPoint ALocal) {
  QWidget* fenetre = AWidget->window();
  TWinControl* c = nullptr;
  for (QWidget* w = AWidget; w && !c; w = w == fenetre ? nullptr : w->parentWidget()) {
    c = ControleDeWidget(w);
    if (!c) ALocal = w->mapToParent(ALocal);
  }
  if (!c || dynamic_cast<THintWindow*>(c)) return nullptr;
  TControl* sous = c->ControlAtPos({ALocal.x(), ALocal.y()}, false, true);
  return TGestionBulles::ControleABulle(sous ? sous : c);
}

// The hint text of a control: its own, else the nearest parent's.
String HintDe(const TControl* AControle) {
  for (const TControl* x = AControle; x; x = x->Parent())
    if (!x->Hint().empty()) return x->Hint();
  return String();
}

class TFiltreBulles : public QObject {
public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    try {
      switch (AEvenement->type()) {
        case QEvent::MouseMove:
          if (AObjet->isWidgetType()) {
            auto* m = static_cast<QMouseEvent*>(AEvenement);
            // A move a child did not take comes up to its parents (a greyed
            // child takes none): the child under the pointer was seen first.
            if (static_cast<QWidget*>(AObjet)->childAt(m->position().toPoint())) break;
            const QPoint ecran = m->globalPosition().toPoint();
            TGestionBulles::SourisSur(ControleABulle(static_cast<QWidget*>(AObjet), m->position().toPoint()),
                                      {ecran.x(), ecran.y()});
          }
          break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel: TGestionBulles::CancelHint(); break;
        default: break;
      }
    } catch (...) {
      SignalerErreur(Application);
    }
    return false;
  }
};

std::unique_ptr<TFiltreBulles>& Filtre() {
  static std::unique_ptr<TFiltreBulles> f;
  return f;
}

void MontrerBulleElement();

// The window of the hint's class: one per class, kept from one hint to the
// next, in the hint's colour.
THintWindow* FenetreDeLaClasse(const THintInfo& AInfo) {
  TEtatBulles& e = Etat();
  THintWindow* nouvelle = AInfo.HintWindowClass(Application);
  THintWindow* fenetre = e.Fenetre.Get();
  // The class itself, not its name: a class that declares no name of its
  // own goes by its base's.
  if (fenetre && typeid(*fenetre) == typeid(*nouvelle)) {
    nouvelle->Free();
  } else {
    if (fenetre) fenetre->Free();
    fenetre = nouvelle;
    e.Fenetre = fenetre;
  }
  fenetre->SetColor(AInfo.HintColor);
  return fenetre;
}

void AssurerMinuteries() {
  TEtatBulles& e = Etat();
  if (!e.Pause) {
    e.Pause = std::make_unique<TMinuterieFenetre>([] {
      Etat().Pause->Arreter();
      if (TControl* c = Etat().SousSouris.Get()) TGestionBulles::ActivateHint(c, Etat().Position);
      else if (Etat().Element) MontrerBulleElement();
    });
    e.Masquage = std::make_unique<TMinuterieFenetre>([] {
      THintWindow* f = Etat().Fenetre.Get();
      if (f && !f->ShouldHideHint()) return;
      // A control asked again keeps being asked: only a new hint shows.
      const uint32_t redemande = Etat().Redemande;
      TGestionBulles::CancelHint();
      if (redemande) Etat().Pause->Demarrer(redemande);
    });
  }
}

// The hint shown hides after its time, the application's without one.
void MasquerApres(const THintInfo& AInfo) {
  AssurerMinuteries();
  Etat().Masquage->Demarrer(
      std::max<uint32_t>(1, AInfo.HideTimeout ? AInfo.HideTimeout : TGestionBulles::HintHidePause()));
}

} // namespace

void TGestionBulles::SetShowHint(bool A) {
  FShowHint = A;
  if (A && !Filtre() && QCoreApplication::instance()) {
    Filtre() = std::make_unique<TFiltreBulles>();
    QCoreApplication::instance()->installEventFilter(Filtre().get());
  } else if (!A) {
    CancelHint();
    if (Filtre() && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(Filtre().get());
    Filtre().reset();
  }
}

THintWindow* TGestionBulles::FenetreAffichee() {
  THintWindow* f = Etat().Fenetre.Get();
  return f && f->Visible() ? f : nullptr;
}

void TGestionBulles::CancelHint() {
  TEtatBulles& e = Etat();
  if (e.Pause) e.Pause->Arreter();
  if (e.Masquage) e.Masquage->Arreter();
  if (THintWindow* f = e.Fenetre.Get()) f->ReleaseHandle();
}

void TGestionBulles::SourisSur(TControl* AControle, TPoint AEcran) {
  TEtatBulles& e = Etat();
  e.Position = AEcran;
  if (AControle == e.SousSouris.Get()) return;
  CancelHint();
  e.SousSouris = AControle;
  e.Element = nullptr;
  e.Redemande = 0;
  e.DernierTexte.clear();
  if (!AControle || !FShowHint) return;
  AssurerMinuteries();
  e.Pause->Demarrer(std::max<uint32_t>(1, FHintPause));
}

TControl* TGestionBulles::ControleABulle(TControl* ASous) {
  for (TControl* x = ASous; x; x = x->Parent())
    if (x->ShowHintEffectif()) return x;
  return nullptr;
}

void TGestionBulles::ActivateHint(TControl* AControle, TPoint AEcran) {
  TEtatBulles& e = Etat();
  if (e.Pause) e.Pause->Arreter();
  if (!AControle) return;
  THintInfo info;
  info.HintControl = AControle;
  info.HintWindowClass = ClasseFenetreBulle<THintWindow>();
  info.CursorPos = AControle->ScreenToClient(AEcran);
  // Below the pointer.
  info.HintPos = {AEcran.X, AEcran.Y + 20};
  info.HintMaxWidth = Screen ? Screen->Width() : 800;
  info.HintColor = FHintColor;
  info.HintStr = HintDe(AControle);
  TPointeurFaible<TControl> vivant(AControle);
  AControle->HintShow(info);
  bool peutMontrer = !info.HintStr.empty();
  if (OnShowHint) OnShowHint(info.HintStr, peutMontrer, info);
  std::unique_ptr<TObjet> donnees(info.HintData);
  // A control whose parts have hints of their own is asked again after its
  // delay while the pointer stays on it, whether a hint shows now or not;
  // asked again, it shows only a hint that differs from the last one, which
  // stays as it is (or hidden, once its time is over).
  const bool redemandee = e.Redemande > 0;
  e.Redemande = vivant ? info.ReshowTimeout : 0;
  const auto redemander = [&] {
    if (e.Redemande == 0) return;
    AssurerMinuteries();
    e.Pause->Demarrer(e.Redemande);
  };
  if (!vivant || !peutMontrer || info.HintStr.empty() || !info.HintWindowClass) {
    CancelHint();
    e.DernierTexte.clear();
    redemander();
    return;
  }
  if (redemandee && info.HintStr == e.DernierTexte) {
    redemander();
    return;
  }
  e.DernierTexte = info.HintStr;
  THintWindow* fenetre = FenetreDeLaClasse(info);
  const TRect taille = fenetre->CalcHintRect(info.HintMaxWidth, info.HintStr, donnees.get());
  const TRect r = Bounds(info.HintPos.X, info.HintPos.Y, taille.Width(), taille.Height());
  fenetre->ActivateHintData(r, info.HintStr, donnees.release());
  MasquerApres(info);
  redemander();
}

void TGestionBulles::SourisSurElement(const void* AElement, const String& AHint, const TRect& ARect) {
  TEtatBulles& e = Etat();
  if (AElement && AElement == e.Element) {
    e.TexteElement = AHint;
    e.RectElement = ARect;
    return;
  }
  CancelHint();
  e.SousSouris = nullptr;
  e.Redemande = 0;
  e.DernierTexte.clear();
  e.Element = AHint.empty() ? nullptr : AElement;
  e.TexteElement = AHint;
  e.RectElement = ARect;
  if (!e.Element || !FShowHint) return;
  AssurerMinuteries();
  e.Pause->Demarrer(std::max<uint32_t>(1, FHintPause));
}

void TGestionBulles::ElementDisparu(const void* AElement) {
  TEtatBulles& e = Etat();
  if (!AElement || AElement != e.Element) return;
  CancelHint();
  e.Element = nullptr;
  e.TexteElement.clear();
}

namespace {

void MontrerBulleElement() {
  TEtatBulles& e = Etat();
  const TRect part = e.RectElement;
  const int32_t ecart = MulDiv(2, Screen ? Screen->PixelsPerInch() : 96, 96);
  THintInfo info;
  info.HintWindowClass = ClasseFenetreBulle<THintWindow>();
  info.HintPos = {part.Right + ecart, part.Top};
  info.HintMaxWidth = Screen ? Screen->Width() : 800;
  info.HintColor = TGestionBulles::HintColor();
  info.HintStr = e.TexteElement;
  bool peutMontrer = !info.HintStr.empty();
  if (TGestionBulles::OnShowHint) TGestionBulles::OnShowHint(info.HintStr, peutMontrer, info);
  std::unique_ptr<TObjet> donnees(info.HintData);
  if (!peutMontrer || info.HintStr.empty() || !info.HintWindowClass) {
    TGestionBulles::CancelHint();
    return;
  }
  THintWindow* fenetre = FenetreDeLaClasse(info);
  const TRect taille = fenetre->CalcHintRect(info.HintMaxWidth, info.HintStr, donnees.get());
  TRect r = Bounds(info.HintPos.X, info.HintPos.Y, taille.Width(), taille.Height());
  // Past the screen's right edge: left of the part, if it fits there.
  const TRect zone = Screen ? Screen->WorkAreaRect() : Rect(0, 0, 800, 600);
  if (r.Right > zone.Right && part.Left - ecart - taille.Width() >= zone.Left)
    r = Bounds(part.Left - ecart - taille.Width(), r.Top, taille.Width(), taille.Height());
  fenetre->ActivateHintData(r, info.HintStr, donnees.release());
  MasquerApres(info);
}

} // namespace

} // namespace Quorlin
