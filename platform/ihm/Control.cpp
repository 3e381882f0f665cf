#include "platform/ihm/Control.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace Quorlin {

// The cursor of the table shown over a widget (kept with the screen).
void AppliquerCurseurWidget(QWidget* AWidget, TCursor ACurseur);

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  if (!FEtat.Contient(csDestroying)) TComponent::Destroying();
  while (!FSuiveurs.empty()) RemoveFreeNotification(FSuiveurs.back());
  while (!FComposants.empty()) FComposants.back()->Free();
  if (FProprietaire) FProprietaire->RemoveComponent(this);
}

void TComponent::Free() {
  if (!FEtat.Contient(csDestroying)) Destroying();
  delete this;
}

void TComponent::Destroying() {
  if (FEtat.Contient(csDestroying)) return;
  FEtat.Inclure(csDestroying);
  // Waits and weak pointers let go from here on.
  FVie.reset();
  const std::vector<TComponent*> possedes = FComposants;
  for (TComponent* c : possedes) c->Destroying();
  const std::vector<TComponent*> suiveurs = FSuiveurs;
  for (TComponent* c : suiveurs)
    if (std::find(FSuiveurs.begin(), FSuiveurs.end(), c) != FSuiveurs.end()) c->Notification(this, opRemove);
}

void TComponent::FreeNotification(TComponent* AComposant) {
  if (!AComposant || AComposant == this) return;
  if (std::find(FSuiveurs.begin(), FSuiveurs.end(), AComposant) == FSuiveurs.end()) FSuiveurs.push_back(AComposant);
  if (std::find(AComposant->FSuiveurs.begin(), AComposant->FSuiveurs.end(), this) == AComposant->FSuiveurs.end())
    AComposant->FSuiveurs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComposant) {
  if (!AComposant) return;
  std::erase(FSuiveurs, AComposant);
  std::erase(AComposant->FSuiveurs, this);
}

void TComponent::SetDesigning(bool A) {
  if (A) FEtat.Inclure(csDesigning);
  else FEtat.Exclure(csDesigning);
}

TComponent* TComponent::FindComponent(StringView ANom) const {
  if (ANom.empty()) return nullptr;
  for (TComponent* c : FComposants)
    if (SameText(c->FNom, ANom)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComposant) {
  if (!AComposant || AComposant->FProprietaire == this) return;
  if (AComposant->FProprietaire) AComposant->FProprietaire->RemoveComponent(AComposant);
  FComposants.push_back(AComposant);
  AComposant->FProprietaire = this;
  Notification(AComposant, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComposant) {
  auto it = std::find(FComposants.begin(), FComposants.end(), AComposant);
  if (it == FComposants.end()) return;
  FComposants.erase(it);
  AComposant->FProprietaire = nullptr;
  Notification(AComposant, opRemove);
}

void TComponent::Notification(TComponent*, TOperation) {}

bool TComponent::ObtenirInterface(const TGUID&, void**) { return false; }

int32_t TComponent::DoQueryInterface(const TGUID& AIID, void** AObjet) {
  if (!AObjet) return E_NOINTERFACE;
  *AObjet = nullptr;
  if (AIID == IInterface::IID) {
    *AObjet = static_cast<IInterface*>(this);
    return S_OK;
  }
  return ObtenirInterface(AIID, AObjet) ? S_OK : E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// Margins and constraints

int32_t TMargins::ControlLeft() const { return FControle->Left() - (FControle->AlignWithMargins() ? FL : 0); }
int32_t TMargins::ControlTop() const { return FControle->Top() - (FControle->AlignWithMargins() ? FT : 0); }
int32_t TMargins::ControlWidth() const { return FControle->Width() + (FControle->AlignWithMargins() ? FL + FR : 0); }
int32_t TMargins::ControlHeight() const { return FControle->Height() + (FControle->AlignWithMargins() ? FT + FB : 0); }

void TMargins::Fixer(int32_t L, int32_t T, int32_t R, int32_t B) {
  if (L == FL && T == FT && R == FR && B == FB) return;
  FL = L;
  FT = T;
  FR = R;
  FB = B;
  // The padding of a container, or the margins of an aligned control.
  if (auto* w = dynamic_cast<TWinControl*>(FControle); w && &w->Padding() == this) {
    w->Realign();
  } else if (FControle->AlignWithMargins() && FControle->Parent()) {
    FControle->Parent()->Realign();
  }
}

void TSizeConstraints::SetMinWidth(int32_t A) {
  FMinL = std::max(0, A);
  Appliquer();
}
void TSizeConstraints::SetMinHeight(int32_t A) {
  FMinH = std::max(0, A);
  Appliquer();
}
void TSizeConstraints::SetMaxWidth(int32_t A) {
  FMaxL = std::max(0, A);
  Appliquer();
}
void TSizeConstraints::SetMaxHeight(int32_t A) {
  FMaxH = std::max(0, A);
  Appliquer();
}
void TSizeConstraints::Appliquer() {
  FControle->SetBounds(FControle->Left(), FControle->Top(), FControle->Width(), FControle->Height());
  FControle->ContraintesChangees();
}

// ---------------------------------------------------------------------------
// Widgets

namespace {

std::map<HWND, TWinControl*>& Fenetres() {
  static std::map<HWND, TWinControl*> f;
  return f;
}
HWND GProchaineFenetre = 1;
// The context-menu request being dispatched came from the keyboard.
bool DemandeMenuAuClavier = false;

} // namespace

void SignalerErreur(TObjet* AControle) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(AControle, e);
  } catch (...) {
    if (Application) Application->HandleException(AControle);
  }
}

namespace {

TShiftState EtatTouches(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons) {
  TShiftState s;
  if (AModificateurs & Qt::ShiftModifier) s.Inclure(ssShift);
  if (AModificateurs & Qt::AltModifier) s.Inclure(ssAlt);
  if (AModificateurs & Qt::ControlModifier) s.Inclure(ssCtrl);
  if (ABoutons & Qt::LeftButton) s.Inclure(ssLeft);
  if (ABoutons & Qt::RightButton) s.Inclure(ssRight);
  if (ABoutons & Qt::MiddleButton) s.Inclure(ssMiddle);
  return s;
}

bool BoutonSouris(Qt::MouseButton AQt, TMouseButton& ABouton) {
  switch (AQt) {
    case Qt::LeftButton: ABouton = mbLeft; return true;
    case Qt::RightButton: ABouton = mbRight; return true;
    case Qt::MiddleButton: ABouton = mbMiddle; return true;
    default: return false;
  }
}

} // namespace

uint16_t ToucheVirtuelle(int ACle, int AModificateurs) {
  if (AModificateurs & Qt::KeypadModifier) {
    if (ACle >= Qt::Key_0 && ACle <= Qt::Key_9) return uint16_t(VK_NUMPAD0 + (ACle - Qt::Key_0));
    switch (ACle) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if (ACle >= Qt::Key_A && ACle <= Qt::Key_Z) return uint16_t('A' + (ACle - Qt::Key_A));
  if (ACle >= Qt::Key_0 && ACle <= Qt::Key_9) return uint16_t('0' + (ACle - Qt::Key_0));
  if (ACle >= Qt::Key_F1 && ACle <= Qt::Key_F24) return uint16_t(VK_F1 + (ACle - Qt::Key_F1));
  switch (ACle) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

struct TWinControl::TFenetre {
  QPointer<QWidget> Widget;
  HWND Id = 0;
  TCanvas Canvas;
  std::map<uint32_t, std::unique_ptr<TMinuterieFenetre>> Minuteries;
  // The graphic child under the mouse and the one holding it pressed.
  TPointeurFaible<TControl> SousSouris;
  TPointeurFaible<TControl> Capture;
  bool GeometrieEnCours = false;
  // A window disabled by EnableWindow: it takes no input, but keeps its look
  // and the control that has its focus, as the system's disabled windows
  // do (Qt's own disabling greys it and takes the focus away).
  bool FenetreDesactivee = false;
};

// Reaches the private parts of the controls from the widget.
struct TAccesWidget {
  static TWinControl::TFenetre& Fenetre(TWinControl* A) { return *A->FFenetre; }
  static TCanvas& CanvasDePeinture(TWinControl* A) {
    if (auto* c = dynamic_cast<TCustomControl*>(A)) return c->FCanvas;
    return A->FFenetre->Canvas;
  }
  static void GeometrieExterne(TWinControl* A, const QRect& AGeometrie) {
    TWinControl::TFenetre& f = *A->FFenetre;
    if (f.GeometrieEnCours) return;
    f.GeometrieEnCours = true;
    try {
      A->SetBounds(AGeometrie.x(), AGeometrie.y(), AGeometrie.width(), AGeometrie.height());
    } catch (...) {
      f.GeometrieEnCours = false;
      throw;
    }
    f.GeometrieEnCours = false;
  }
};

namespace {

// The widget of a windowed control: it paints through the control and hands
// it its input.
class TWidgetControle : public QWidget {
public:
  TWidgetControle(TWinControl* AControle, QWidget* AParent, Qt::WindowFlags AFlags)
      : QWidget(AParent, AFlags), FControle(AControle), FVie(AControle->Vie()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

  TWinControl* Controle() const { return FVie.expired() ? nullptr : FControle; }

protected:
  void paintEvent(QPaintEvent* AEvenement) override {
    TWinControl* c = Controle();
    if (!c) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    TCanvas& canvas = TAccesWidget::CanvasDePeinture(c);
    TAccesCanvas::Lier(canvas, &p);
    try {
      const QRect z = AEvenement->rect();
      c->PeindreFenetre(canvas, Bounds(z.x(), z.y(), z.width(), z.height()));
    } catch (...) {
      TAccesCanvas::Lier(canvas, nullptr);
      SignalerErreur(c);
      return;
    }
    TAccesCanvas::Lier(canvas, nullptr);
  }

  // The control that takes the mouse at a point: the one holding it, else
  // the graphic child under it, else the windowed control itself.
  TControl* Cible(TWinControl* c, QPoint APoint, int32_t& X, int32_t& Y) {
    auto& f = TAccesWidget::Fenetre(c);
    TControl* cible = f.Capture.Get();
    if (!cible) cible = c->ControlAtPos({APoint.x(), APoint.y()});
    if (!cible) cible = c;
    X = APoint.x();
    Y = APoint.y();
    if (cible != c) {
      X -= cible->Left();
      Y -= cible->Top();
    }
    return cible;
  }

  void SurvolerGraphique(TWinControl* c, TControl* ASous) {
    auto& f = TAccesWidget::Fenetre(c);
    TControl* avant = f.SousSouris.Get();
    if (avant == ASous) return;
    f.SousSouris = ASous;
    if (avant && avant != c) avant->MouseLeave();
    if (ASous && ASous != c) ASous->MouseEnter();
    // The cursor of the graphic child under the mouse, else the control's.
    const TControl* porteur = ASous && ASous->Cursor() != crDefault ? ASous : c;
    AppliquerCurseurWidget(this, porteur->Cursor());
  }

  void Souris(QMouseEvent* AEvenement, int AGenre) {
    TWinControl* c = Controle();
    if (!c) return;
    TPointeurFaible<TWinControl> vivant(c);
    try {
      int32_t x, y;
      TControl* cible = Cible(c, AEvenement->position().toPoint(), x, y);
      TShiftState etat = EtatTouches(AEvenement->modifiers(), AEvenement->buttons());
      TMouseButton bouton = mbLeft;
      const bool avecBouton = BoutonSouris(AEvenement->button(), bouton);
      auto& f = TAccesWidget::Fenetre(c);
      switch (AGenre) {
        case 0:  // press
        case 3:  // double click
          if (!avecBouton) return;
          if (cible != c && cible->ControlStyle().Contient(csCaptureMouse)) f.Capture = cible;
          if (AGenre == 3) {
            etat.Inclure(ssDouble);
            cible->DblClick();
          }
          if (vivant) cible->MouseDown(bouton, etat, x, y);
          break;
        case 1:  // move
          if (!f.Capture) SurvolerGraphique(c, cible);
          cible->MouseMove(etat, x, y);
          break;
        case 2:  // release
          if (!avecBouton) return;
          if (AEvenement->buttons() == Qt::NoButton) f.Capture = nullptr;
          cible->MouseUp(bouton, etat, x, y);
          break;
      }
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void mousePressEvent(QMouseEvent* e) override { Souris(e, 0); }
  void mouseMoveEvent(QMouseEvent* e) override { Souris(e, 1); }
  void mouseReleaseEvent(QMouseEvent* e) override { Souris(e, 2); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Souris(e, 3); }

  void contextMenuEvent(QContextMenuEvent* AEvenement) override {
    TWinControl* c = Controle();
    if (!c) return;
    // From the keyboard, the menu opens where the pointer is.
    const TPoint curseur = GetCursorPos();
    const QPoint point = AEvenement->reason() == QContextMenuEvent::Mouse ? AEvenement->pos()
                                                                         : mapFromGlobal(QPoint(curseur.X, curseur.Y));
    bool traite = false;
    DemandeMenuAuClavier = AEvenement->reason() != QContextMenuEvent::Mouse;
    try {
      int32_t x, y;
      TControl* cible = Cible(c, point, x, y);
      cible->DoContextPopup({x, y}, traite);
      // A graphic child's request goes on to the control that holds it.
      if (!traite && cible != c) c->DoContextPopup({point.x(), point.y()}, traite);
    } catch (...) {
      traite = true;
      SignalerErreur(c);
    }
    DemandeMenuAuClavier = false;
    // Not handled: Qt hands the request to the parent widget.
    AEvenement->setAccepted(traite);
  }

  void wheelEvent(QWheelEvent* AEvenement) override {
    TWinControl* c = Controle();
    if (!c) return;
    try {
      const QPoint g = AEvenement->globalPosition().toPoint();
      int32_t x, y;
      TControl* cible = Cible(c, AEvenement->position().toPoint(), x, y);
      // Our controls walk up their parents themselves.
      cible->MouseWheel(EtatTouches(AEvenement->modifiers(), AEvenement->buttons()), AEvenement->angleDelta().y(),
                        {g.x(), g.y()});
      AEvenement->accept();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void enterEvent(QEnterEvent*) override {
    if (TWinControl* c = Controle()) {
      try {
        c->MouseEnter();
      } catch (...) {
        SignalerErreur(c);
      }
    }
  }

  void leaveEvent(QEvent*) override {
    TWinControl* c = Controle();
    if (!c) return;
    try {
      SurvolerGraphique(c, nullptr);
      c->MouseLeave();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void Touche(QKeyEvent* AEvenement, bool AEnfoncee) {
    TWinControl* c = Controle();
    if (!c) return;
    try {
      uint16_t vk = ToucheVirtuelle(AEvenement->key(), int(AEvenement->modifiers().toInt()));
      const TShiftState etat = EtatTouches(AEvenement->modifiers(), Qt::NoButton);
      TCustomForm* forme = c->FormeParente();
      if (AEnfoncee) {
        TCustomForm* formeRaccourci = forme ? forme : dynamic_cast<TCustomForm*>(c);
        if (vk && formeRaccourci && formeRaccourci->IsShortCut(vk, etat)) {
          AEvenement->accept();
          return;
        }
        TPointeurFaible<TWinControl> vivant(c);
        if (forme && forme != c && forme->KeyPreview() && vk) forme->KeyDown(vk, etat);
        if (vk && vivant) c->KeyDown(vk, etat);
        if (!vivant) {
          AEvenement->accept();
          return;
        }
        // Enter and Escape left over go to the form's buttons.
        if (vk && formeRaccourci && !c->ToucheVoulue(vk) && formeRaccourci->ToucheDialogue(vk, etat)) {
          AEvenement->accept();
          return;
        }
        const QString texte = AEvenement->text();
        for (QChar q : texte) {
          char16_t ch = q.unicode();
          if (forme && forme != c && forme->KeyPreview()) forme->KeyPress(ch);
          if (ch) c->KeyPress(ch);
        }
      } else {
        if (forme && forme != c && forme->KeyPreview() && vk) forme->KeyUp(vk, etat);
        if (vk) c->KeyUp(vk, etat);
      }
      AEvenement->accept();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void keyPressEvent(QKeyEvent* e) override { Touche(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Touche(e, false); }

  void focusInEvent(QFocusEvent*) override {
    TWinControl* c = Controle();
    if (!c) return;
    try {
      if (TCustomForm* f = c->FormeParente(); f && f != c) f->SetActiveControl(c);
      c->DoEnter();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void focusOutEvent(QFocusEvent*) override {
    TWinControl* c = Controle();
    if (!c) return;
    try {
      c->DoExit();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void resizeEvent(QResizeEvent*) override {
    TWinControl* c = Controle();
    if (!c || !isWindow()) return;
    try {
      if (width() != c->Width() || height() != c->Height()) TAccesWidget::GeometrieExterne(c, geometry());
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void moveEvent(QMoveEvent*) override {
    TWinControl* c = Controle();
    if (!c || !isWindow()) return;
    try {
      if (x() != c->Left() || y() != c->Top()) TAccesWidget::GeometrieExterne(c, geometry());
    } catch (...) {
      SignalerErreur(c);
    }
  }

  void closeEvent(QCloseEvent* AEvenement) override {
    // The window manager asks: the form decides.
    AEvenement->ignore();
    auto* forme = dynamic_cast<TCustomForm*>(Controle());
    if (!forme) return;
    try {
      forme->Close();
    } catch (...) {
      SignalerErreur(forme);
    }
  }

  void changeEvent(QEvent* AEvenement) override {
    QWidget::changeEvent(AEvenement);
    if (!isWindow()) return;
    const bool activation = AEvenement->type() == QEvent::ActivationChange;
    if (!activation && AEvenement->type() != QEvent::WindowStateChange) return;
    auto* forme = dynamic_cast<TCustomForm*>(Controle());
    if (!forme) return;
    try {
      if (activation) {
        forme->ActivationFenetre(isActiveWindow());
        return;
      }
      // The window manager maximised or restored the window.
      const Qt::WindowStates etat = windowState();
      const QRect n = normalGeometry();
      forme->EtatFenetreSysteme(etat & Qt::WindowMaximized   ? wsMaximized
                                : etat & Qt::WindowMinimized ? wsMinimized
                                                             : wsNormal,
                                n.isValid() ? Bounds(n.x(), n.y(), n.width(), n.height()) : forme->BornesNormales());
    } catch (...) {
      SignalerErreur(forme);
    }
  }

private:
  TWinControl* FControle;
  std::weak_ptr<void> FVie;
};

} // namespace

TShiftState EtatTouchesQt(int AModificateurs, int ABoutons) {
  return EtatTouches(Qt::KeyboardModifiers::fromInt(AModificateurs), Qt::MouseButtons::fromInt(ABoutons));
}

TWinControl* ControleDeWidget(QWidget* AWidget) {
  auto* w = dynamic_cast<TWidgetControle*>(AWidget);
  return w ? w->Controle() : nullptr;
}

QWidget* WidgetDe(TWinControl* AControle) {
  if (!AControle) return nullptr;
  AControle->HandleNeeded();
  return TAccesWidget::Fenetre(AControle).Widget.data();
}

bool IsWindow(HWND AFenetre) {
  auto it = Fenetres().find(AFenetre);
  return it != Fenetres().end() && TAccesWidget::Fenetre(it->second).Widget;
}

TWinControl* FindControl(HWND AFenetre) {
  auto it = Fenetres().find(AFenetre);
  return it == Fenetres().end() ? nullptr : it->second;
}

bool IsWindowVisible(HWND AFenetre) {
  TWinControl* c = FindControl(AFenetre);
  return c && TAccesWidget::Fenetre(c).Widget && TAccesWidget::Fenetre(c).Widget->isVisible();
}

namespace {

// Drops the user's input aimed at a window that EnableWindow disabled.
class TFiltreFenetresDesactivees : public QObject {
public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    switch (AEvenement->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TouchBegin: break;
      default: return false;
    }
    if (!AObjet->isWidgetType()) return false;
    TWinControl* c = ControleDeWidget(static_cast<QWidget*>(AObjet)->window());
    return c && TAccesWidget::Fenetre(c).FenetreDesactivee;
  }
};

void InstallerFiltreFenetresDesactivees() {
  static std::unique_ptr<TFiltreFenetresDesactivees> filtre;
  static QObject* installeSur = nullptr;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || installeSur == application) return;
  if (!filtre) filtre = std::make_unique<TFiltreFenetresDesactivees>();
  application->installEventFilter(filtre.get());
  installeSur = application;
}

} // namespace

bool IsWindowEnabled(HWND AFenetre) {
  TWinControl* c = FindControl(AFenetre);
  if (!c || !TAccesWidget::Fenetre(c).Widget) return false;
  const auto& f = TAccesWidget::Fenetre(c);
  return !f.FenetreDesactivee && !f.Widget->testAttribute(Qt::WA_ForceDisabled);
}

bool EnableWindow(HWND AFenetre, bool AActiver) {
  TWinControl* c = FindControl(AFenetre);
  if (!c || !TAccesWidget::Fenetre(c).Widget) return false;
  auto& f = TAccesWidget::Fenetre(c);
  QWidget* w = f.Widget;
  const bool etaitDesactivee = f.FenetreDesactivee || w->testAttribute(Qt::WA_ForceDisabled);
  if (!w->isWindow()) {
    w->setEnabled(AActiver);
    return etaitDesactivee;
  }
  // A window is only cut from its input: the control being typed in keeps
  // the focus, and gets the keys again once the window is enabled.
  if (!AActiver) InstallerFiltreFenetresDesactivees();
  f.FenetreDesactivee = !AActiver;
  if (AActiver && w->testAttribute(Qt::WA_ForceDisabled)) w->setEnabled(true);
  return etaitDesactivee;
}

HWND GetWindow(HWND AFenetre, uint32_t ACommande) {
  auto* forme = dynamic_cast<TCustomForm*>(FindControl(AFenetre));
  if (!forme || !Screen) return 0;
  const std::vector<TCustomForm*>& ordre = Screen->OrdreEmpilement();
  auto it = std::find(ordre.begin(), ordre.end(), forme);
  if (it == ordre.end()) return 0;
  // The list runs from the top: the previous window is the one above.
  if (ACommande == GW_HWNDPREV) {
    if (it == ordre.begin()) return 0;
    TCustomForm* f = *(it - 1);
    return f->HandleAllocated() ? f->Handle() : 0;
  }
  if (ACommande == GW_HWNDNEXT) {
    if (it + 1 == ordre.end()) return 0;
    TCustomForm* f = *(it + 1);
    return f->HandleAllocated() ? f->Handle() : 0;
  }
  return 0;
}

HWND GetActiveWindow() {
  TCustomForm* f = Screen ? Screen->ActiveCustomForm() : nullptr;
  return f && f->HandleAllocated() ? f->Handle() : 0;
}

HWND SetActiveWindow(HWND AFenetre) {
  const HWND avant = GetActiveWindow();
  if (auto* forme = dynamic_cast<TCustomForm*>(FindControl(AFenetre))) {
    forme->Activer();
    // The active window is left as it is: asking the window system again
    // would take the focus out of it and back.
    if (QWidget* w = TAccesWidget::Fenetre(forme).Widget; w && !w->isActiveWindow()) w->activateWindow();
  }
  return avant;
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
}

void TControl::Destroying() {
  TComponent::Destroying();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation(u"Un contrôle ne peut pas être son propre parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::ContraindreTaille(int32_t& AWidth, int32_t& AHeight) const {
  if (FConstraints.MaxWidth() > 0) AWidth = std::min(AWidth, FConstraints.MaxWidth());
  if (FConstraints.MinWidth() > 0) AWidth = std::max(AWidth, FConstraints.MinWidth());
  if (FConstraints.MaxHeight() > 0) AHeight = std::min(AHeight, FConstraints.MaxHeight());
  if (FConstraints.MinHeight() > 0) AHeight = std::max(AHeight, FConstraints.MinHeight());
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  ContraindreTaille(AWidth, AHeight);
  const bool change = ALeft != FLeft || ATop != FTop || AWidth != FWidth || AHeight != FHeight;
  if (change) DoSetBounds(ALeft, ATop, AWidth, AHeight);
  if (!FParent || FParent->FAlignEnCours) return;
  if (FAlign != alNone) {
    if (change) FParent->RealignerDepuis(this);
  } else {
    MemoriserAncres();
  }
}

void TControl::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool taille = AWidth != FWidth || AHeight != FHeight;
  const TRect avant = BoundsRect();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FParent && !dynamic_cast<TWinControl*>(this)) {
    // A graphic control: its old and new places are painted again.
    if (QWidget* w = TAccesWidget::Fenetre(FParent).Widget) {
      w->update(QRect(avant.Left, avant.Top, avant.Width(), avant.Height()));
      w->update(QRect(FLeft, FTop, FWidth, FHeight));
    }
  }
  if (taille) Resize();
}

void TControl::MemoriserAncres() {
  if (!FParent || FParent->FAlignEnCours) return;
  FAncreBornes = BoundsRect();
  FAncreParent = {FParent->ClientWidth(), FParent->ClientHeight()};
  FAncreConnue = true;
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

TPoint TControl::ClientOrigin() const {
  // A top-level window (a popup owned by a control) stands on the screen.
  auto* fenetre = dynamic_cast<const TWinControl*>(this);
  if (!FParent || (fenetre && fenetre->EstFenetreHaute())) return {FLeft, FTop};
  const TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint A) const {
  const TPoint o = ClientOrigin();
  return {A.X + o.X, A.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint A) const {
  const TPoint o = ClientOrigin();
  return {A.X - o.X, A.Y - o.Y};
}

void TControl::SetAlign(TAlign A) {
  if (A == FAlign) return;
  FAlign = A;
  if (FParent) {
    if (A == alNone) MemoriserAncres();
    FParent->RealignerDepuis(this);
  }
}

void TControl::SetAnchors(TAnchors A) {
  FAnchors = A;
  MemoriserAncres();
}

void TControl::SetAlignWithMargins(bool A) {
  if (A == FAlignWithMargins) return;
  FAlignWithMargins = A;
  if (FParent && FAlign != alNone) FParent->RealignerDepuis(this);
}

void TControl::SetAutoSize(bool A) {
  if (A == FAutoSize) return;
  FAutoSize = A;
  if (auto* w = dynamic_cast<TWinControl*>(this); w && A) w->Realign();
}

void TControl::SetVisible(bool A) {
  if (A == FVisible) return;
  VisibleChanging();
  FVisible = A;
  if (!FParent) return;
  if (!dynamic_cast<TWinControl*>(this))
    if (QWidget* w = TAccesWidget::Fenetre(FParent).Widget) w->update(QRect(FLeft, FTop, FWidth, FHeight));
  FParent->RealignerDepuis(this);
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent) {
    if (!c->FVisible) return false;
    if (!c->FParent && !dynamic_cast<const TCustomForm*>(c)) return false;
  }
  return true;
}

void TControl::SetEnabled(bool A) {
  if (A == FEnabled) return;
  FEnabled = A;
  EnabledChanged();
}

void TControl::SetCaption(const String& A) {
  if (A == FCaption) return;
  FCaption = A;
  TextChanged();
}

void TControl::SetParentFont(bool A) {
  FParentFont = A;
  if (A && FParent) {
    FFontDuParent = true;
    FFont.Assign(FParent->FFont);
    FFontDuParent = false;
  }
}

void TControl::FontChanged() {
  // A font set on the control itself no longer follows the parent's.
  if (!FFontDuParent) FParentFont = false;
  Invalidate();
}

void TControl::SetColor(TColor A) {
  if (A == FColor && !FParentColor) return;
  FColor = A;
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool A) {
  FParentColor = A;
  if (A && FParent) {
    FColor = FParent->FColor;
    ColorChanged();
  }
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetCursor(TCursor A) { FCursor = A; }

int32_t TControl::CurrentPPI() const {
  // The first form above answers (forms have their own); up the parents by
  // their own call, which a list's cells ask for at every paint.
  if (FParent) return FParent->CurrentPPI();
  return Screen ? Screen->PixelsPerInch() : PixelsParPouceEcran();
}

TCustomForm* TControl::FormeParente() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (auto* f = dynamic_cast<const TCustomForm*>(c)) return const_cast<TCustomForm*>(f);
  return nullptr;
}

void TControl::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  FMargins.SetBounds(MulDiv(FMargins.Left(), M, D), MulDiv(FMargins.Top(), M, D), MulDiv(FMargins.Right(), M, D),
                     MulDiv(FMargins.Bottom(), M, D));
  auto echelle = [&](int32_t v) { return v > 0 ? MulDiv(v, M, D) : v; };
  FConstraints.FMinL = echelle(FConstraints.FMinL);
  FConstraints.FMinH = echelle(FConstraints.FMinH);
  FConstraints.FMaxL = echelle(FConstraints.FMaxL);
  FConstraints.FMaxH = echelle(FConstraints.FMaxH);
  if (!FParentFont) FFont.SetHeight(MulDiv(FFont.Height(), M, D));
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
            MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
}

void TControl::Invalidate() {
  if (!FParent) return;
  if (QWidget* w = TAccesWidget::Fenetre(FParent).Widget) w->update(QRect(FLeft, FTop, FWidth, FHeight));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& l = FParent->FControles;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  std::rotate(it, it + 1, l.end());
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FFenetre->Widget) w->FFenetre->Widget->raise();
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& l = FParent->FControles;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  std::rotate(l.begin(), it, it + 1);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->FFenetre->Widget) w->FFenetre->Widget->lower();
  Invalidate();
}

void TControl::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (AButton == mbLeft) FAppuye = true;
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
}

void TControl::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, AShift, X, Y);
}

void TControl::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TPointeurFaible<TControl> vivant(this);
  const bool clic = AButton == mbLeft && FAppuye && ClientRect().Contains({X, Y}) &&
                    FControlStyle.Contient(csClickEvents) && FEnabled;
  if (AButton == mbLeft) FAppuye = false;
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, X, Y);
  if (clic && vivant) Click();
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DoContextPopup(TPoint, bool&) {}

bool TControl::MenuContextuelAuClavier() { return DemandeMenuAuClavier; }

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  for (TControl* c = this; c; c = c->FParent)
    if (c->DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  return false;
}

bool TControl::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  bool traite = false;
  if (OnMouseWheel) OnMouseWheel(this, AShift, AWheelDelta, AMousePos, traite);
  if (traite || AWheelDelta == 0) return traite;
  return AWheelDelta < 0 ? DoMouseWheelDown(AShift, AMousePos) : DoMouseWheelUp(AShift, AMousePos);
}

bool TControl::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TControl::DoMouseWheelUp(TShiftState, TPoint) { return false; }

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FFenetre(std::make_unique<TFenetre>()) {}

TWinControl::~TWinControl() {
  if (!ComponentState().Contient(csDestroying)) TWinControl::Destroying();
  // Children left (owned elsewhere) go with their parent.
  while (!FControles.empty()) FControles.back()->Free();
  DestroyWnd();
}

void TWinControl::Destroying() {
  FFenetre->Minuteries.clear();
  TControl::Destroying();
  if (FFenetre->Widget) FFenetre->Widget->hide();
}

HWND TWinControl::Handle() {
  if (!FFenetre->Widget) {
    if (!EstFenetreHaute() && FParent) FParent->HandleNeeded();
    if (!FFenetre->Widget) CreateWnd();
  }
  return FFenetre->Id;
}

bool TWinControl::HandleAllocated() const { return FFenetre->Widget != nullptr; }

void TWinControl::CreateWnd() {
  QWidget* parent = nullptr;
  Qt::WindowFlags drapeaux = Qt::Widget;
  if (EstFenetreHaute()) {
    auto* forme = dynamic_cast<TCustomForm*>(this);
    drapeaux = forme && forme->Popup() ? Qt::WindowFlags(Qt::Popup) : Qt::WindowFlags(Qt::Window);
  } else if (FParent) {
    parent = FParent->FFenetre->Widget;
  }
  auto* w = new TWidgetControle(this, parent, drapeaux);
  FFenetre->Widget = w;
  FFenetre->Id = GProchaineFenetre++;
  Fenetres()[FFenetre->Id] = this;
  w->setEnabled(Enabled());
  if (FCursor != crDefault) SetCursor(FCursor);
  FFenetre->GeometrieEnCours = true;
  w->setGeometry(FLeft, FTop, FWidth, FHeight);
  FFenetre->GeometrieEnCours = false;
  if (FTabStop) w->setFocusPolicy(Qt::StrongFocus);
  // Hidden explicitly too: a child that is never told stays hidden only until
  // its parent shows, which would bring it up with it.
  if (!EstFenetreHaute() && parent) w->setVisible(Visible());
  for (TControl* c : FControles) {
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (!wc) continue;
    if (!wc->FFenetre->Widget) {
      wc->CreateWnd();
    } else if (!wc->EstFenetreHaute() && wc->FFenetre->Widget->parentWidget() != w) {
      // A child whose window was made before this one (it stood alone
      // then): it comes inside.
      wc->FFenetre->Widget->setParent(w);
      wc->AppliquerGeometrieWidget();
      wc->FFenetre->Widget->setVisible(wc->Visible());
    }
  }
}

void TWinControl::DestroyWnd() {
  for (TControl* c : FControles)
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->DestroyWnd();
  if (FFenetre->Id) Fenetres().erase(FFenetre->Id);
  FFenetre->Id = 0;
  if (FFenetre->Widget) {
    // Later: the widget may be handling the event that destroys it.
    QWidget* w = FFenetre->Widget;
    FFenetre->Widget = nullptr;
    w->hide();
    w->deleteLater();
  }
}

void TWinControl::RecreateWnd() {
  if (!FFenetre->Widget) return;
  const bool visible = FFenetre->Widget->isVisible();
  DestroyWnd();
  CreateWnd();
  if (visible && EstFenetreHaute()) FFenetre->Widget->show();
}

void TWinControl::InsertControl(TControl* AControle) {
  AControle->FParent = this;
  FControles.push_back(AControle);
  auto* wc = dynamic_cast<TWinControl*>(AControle);
  if (wc) FTabulation.push_back(wc);
  if (AControle->FParentFont) AControle->SetParentFont(true);
  if (AControle->FParentColor) AControle->SetParentColor(true);
  if (wc && FFenetre->Widget && !wc->EstFenetreHaute()) {
    if (wc->FFenetre->Widget) {
      wc->FFenetre->Widget->setParent(FFenetre->Widget);
      wc->AppliquerGeometrieWidget();
      wc->FFenetre->Widget->setVisible(wc->Visible());
    } else {
      wc->CreateWnd();
    }
  }
  AControle->MemoriserAncres();
  RealignerDepuis(AControle);
  AControle->Invalidate();
  ControlListChange(AControle, true);
}

void TWinControl::RemoveControl(TControl* AControle) {
  auto it = std::find(FControles.begin(), FControles.end(), AControle);
  if (it == FControles.end()) return;
  AControle->Invalidate();
  FControles.erase(it);
  if (auto* wc = dynamic_cast<TWinControl*>(AControle)) {
    FTabulation.erase(std::remove(FTabulation.begin(), FTabulation.end(), wc), FTabulation.end());
    wc->DestroyWnd();
  }
  if (FFenetre->SousSouris.Get() == AControle) FFenetre->SousSouris = nullptr;
  if (FFenetre->Capture.Get() == AControle) FFenetre->Capture = nullptr;
  AControle->FParent = nullptr;
  if (!ComponentState().Contient(csDestroying)) {
    Realign();
    ControlListChange(AControle, false);
  }
}

bool TWinControl::ContainsControl(const TControl* AControle) const {
  for (const TControl* c = AControle; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint APoint, bool AAvecWindowed, bool AAvecInactifs) const {
  for (auto it = FControles.rbegin(); it != FControles.rend(); ++it) {
    TControl* c = *it;
    if (!c->Visible() || (!c->Enabled() && !AAvecInactifs)) continue;
    if (!AAvecWindowed && dynamic_cast<TWinControl*>(c)) continue;
    if (c->BoundsRect().Contains(APoint)) return c;
  }
  return nullptr;
}

int32_t TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& l = FParent->FTabulation;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : int32_t(it - l.begin());
}

void TWinControl::SetTabOrder(int32_t A) {
  if (!FParent) return;
  auto& l = FParent->FTabulation;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  A = std::clamp(A, 0, int32_t(l.size()));
  l.insert(l.begin() + A, this);
  // Qt's focus chain follows ours.
  for (size_t i = 1; i < l.size(); ++i)
    if (l[i - 1]->FFenetre->Widget && l[i]->FFenetre->Widget)
      QWidget::setTabOrder(l[i - 1]->FFenetre->Widget, l[i]->FFenetre->Widget);
}

void TWinControl::SetTabStop(bool A) {
  FTabStop = A;
  if (FFenetre->Widget) FFenetre->Widget->setFocusPolicy(A ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->Visible() || !c->Enabled()) return false;
  const TCustomForm* f = FormeParente();
  return f != nullptr;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(u"Impossible de focaliser une fenêtre désactivée ou invisible");
  TCustomForm* f = FormeParente();
  if (f && f != this) {
    f->SetActiveControl(this);
    if (!f->Active()) f->SetFocus();
  }
  HandleNeeded();
  FFenetre->Widget->setFocus(Qt::OtherFocusReason);
  // The focus of another window of ours (a pop-up had it): that window is
  // activated, as the original platform's SetFocus does.
  // A window a modal form blocks stays as it is.
  QWidget* fenetre = FFenetre->Widget->window();
  bool libre = true;
  if (QWidget* modale = QApplication::activeModalWidget()) {
    libre = false;
    for (QWidget* w = fenetre; w && !libre; w = w->parentWidget()) libre = w == modale;
  }
  if (libre && fenetre->isVisible() && QApplication::activeWindow() && QApplication::activeWindow() != fenetre)
    fenetre->activateWindow();
}

bool TWinControl::ToucheVoulue(uint16_t) const { return false; }

bool TWinControl::Focused() const {
  if (!FFenetre->Widget) return false;
  if (FFenetre->Widget->hasFocus()) return true;
  // The focus of a window that is not the system's active one.
  const QWidget* fenetre = FFenetre->Widget->window();
  const QWidget* focus = fenetre ? fenetre->focusWidget() : nullptr;
  // A window whose focus goes to a part of it (an edit's line).
  const bool cible = focus && (focus == FFenetre->Widget || focus == FFenetre->Widget->focusProxy());
  // Only in the form's own window: a pop-up of the form has the focus only
  // while it is the active window.
  const TCustomForm* forme = FormeParente();
  return cible && forme && forme->Active() && forme->FFenetre->Widget && forme->FFenetre->Widget->window() == fenetre;
}

void TWinControl::EnableAlign() {
  if (FAlignDesactive > 0) --FAlignDesactive;
  if (FAlignDesactive == 0 && FRealignerApres) {
    FRealignerApres = false;
    Realign();
  }
}

void TWinControl::Realign() { RealignerDepuis(nullptr); }

void TWinControl::RealignerDepuis(TControl* AControle) {
  if (ComponentState().Contient(csDestroying)) return;
  if (FAlignDesactive > 0) {
    FRealignerApres = true;
    return;
  }
  if (FAlignEnCours) return;
  FAlignEnCours = true;
  try {
    TRect r = ClientRect();
    AlignControls(AControle, r);
  } catch (...) {
    FAlignEnCours = false;
    throw;
  }
  FAlignEnCours = false;
  if (AutoSize() && !FControles.empty()) {
    // Just large enough for the children as they stand.
    int32_t l = 0;
    int32_t h = 0;
    for (TControl* c : FControles) {
      if (!c->Visible()) continue;
      l = std::max(l, c->Margins().ControlLeft() + c->Margins().ControlWidth());
      h = std::max(h, c->Margins().ControlTop() + c->Margins().ControlHeight());
    }
    l += FPadding.Right() + (Width() - ClientWidth());
    h += FPadding.Bottom() + (Height() - ClientHeight());
    if (l != Width() || h != Height()) SetBounds(Left(), Top(), l, h);
  }
}

void TWinControl::AdjustClientRect(TRect& ARect) const {
  ARect.Left += FPadding.Left();
  ARect.Top += FPadding.Top();
  ARect.Right -= FPadding.Right();
  ARect.Bottom -= FPadding.Bottom();
}

namespace {

// The order of the aligned controls of one kind: by their place, the control
// that asked for the alignment first among equals.
bool PlaceAvant(const TControl* C1, const TControl* C2, TAlign AAlign) {
  switch (AAlign) {
    case alTop: return C1->Top() < C2->Top();
    case alBottom: return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft: return C1->Left() < C2->Left();
    case alRight: return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    default: return false;
  }
}

} // namespace

void TWinControl::AlignControls(TControl* AControle, TRect& ARect) {
  const TRect client = ARect;
  AdjustClientRect(ARect);
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> liste;
    if (AControle && AControle->FParent == this && AControle->Visible() && AControle->Align() == a) liste.push_back(AControle);
    for (TControl* c : FControles) {
      if (c == AControle || c->Align() != a || !c->Visible()) continue;
      size_t j = 0;
      while (j < liste.size() && !PlaceAvant(c, liste[j], a)) ++j;
      liste.insert(liste.begin() + std::ptrdiff_t(j), c);
    }
    for (TControl* c : liste) {
      const bool m = c->AlignWithMargins();
      const int32_t ml = m ? c->Margins().Left() : 0;
      const int32_t mt = m ? c->Margins().Top() : 0;
      const int32_t mr = m ? c->Margins().Right() : 0;
      const int32_t mb = m ? c->Margins().Bottom() : 0;
      const int32_t largeur = ARect.Width() - ml - mr;
      const int32_t hauteur = ARect.Height() - mt - mb;
      switch (a) {
        case alTop:
          c->SetBounds(ARect.Left + ml, ARect.Top + mt, largeur, c->Height());
          ARect.Top += c->Height() + mt + mb;
          break;
        case alBottom:
          c->SetBounds(ARect.Left + ml, ARect.Bottom - mb - c->Height(), largeur, c->Height());
          if (c->Top() != ARect.Bottom - mb - c->Height()) c->SetTop(ARect.Bottom - mb - c->Height());
          ARect.Bottom -= c->Height() + mt + mb;
          break;
        case alLeft:
          c->SetBounds(ARect.Left + ml, ARect.Top + mt, c->Width(), hauteur);
          ARect.Left += c->Width() + ml + mr;
          break;
        case alRight:
          c->SetBounds(ARect.Right - mr - c->Width(), ARect.Top + mt, c->Width(), hauteur);
          if (c->Left() != ARect.Right - mr - c->Width()) c->SetLeft(ARect.Right - mr - c->Width());
          ARect.Right -= c->Width() + ml + mr;
          break;
        case alClient:
          c->SetBounds(ARect.Left + ml, ARect.Top + mt, largeur, hauteur);
          break;
        default: break;
      }
    }
  }
  for (TControl* c : FControles)
    if (c->Align() == alNone || c->Align() == alCustom) PlacerAncres(c, client);
}

void TWinControl::PlacerAncres(TControl* AControle, const TRect& AZone) {
  if (!AControle->FAncreConnue) return;
  const TAnchors a = AControle->Anchors();
  if (a.Contient(akLeft) && a.Contient(akTop) && !a.Contient(akRight) && !a.Contient(akBottom)) return;
  const TRect& b = AControle->FAncreBornes;
  const TSize& p = AControle->FAncreParent;
  const int32_t dx = AZone.Width() - p.cx;
  const int32_t dy = AZone.Height() - p.cy;
  int32_t l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
  if (a.Contient(akLeft) && a.Contient(akRight)) w += dx;
  else if (a.Contient(akRight)) l += dx;
  else if (!a.Contient(akLeft) && p.cx > 0) l = MulDiv(b.Left + b.Width() / 2, AZone.Width(), p.cx) - w / 2;
  if (a.Contient(akTop) && a.Contient(akBottom)) h += dy;
  else if (a.Contient(akBottom)) t += dy;
  else if (!a.Contient(akTop) && p.cy > 0) t = MulDiv(b.Top + b.Height() / 2, AZone.Height(), p.cy) - h / 2;
  AControle->SetBounds(l, t, w, h);
}

void TWinControl::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool taille = AWidth != Width() || AHeight != Height();
  TControl::DoSetBounds(ALeft, ATop, AWidth, AHeight);
  AppliquerGeometrieWidget();
  if (taille) Realign();
}

void TWinControl::AppliquerGeometrieWidget() {
  QWidget* w = FFenetre->Widget;
  if (!w || FFenetre->GeometrieEnCours) return;
  FFenetre->GeometrieEnCours = true;
  if (TailleFixeFenetre()) w->setFixedSize(Width(), Height());
  else ContraintesChangees();
  w->setGeometry(Left(), Top(), Width(), Height());
  FFenetre->GeometrieEnCours = false;
}

void TWinControl::ContraintesChangees() {
  // A top-level window the user resizes: the window manager keeps it within
  // its constraints (its size hints), else the window could be made smaller
  // than what it draws.
  QWidget* w = FFenetre->Widget;
  if (!w || !EstFenetreHaute() || TailleFixeFenetre() || !w->isWindow() || w->windowType() == Qt::Popup ||
      w->windowType() == Qt::ToolTip)
    return;
  const TSizeConstraints& c = Constraints();
  w->setMinimumSize(c.MinWidth(), c.MinHeight());
  w->setMaximumSize(c.MaxWidth() > 0 ? c.MaxWidth() : QWIDGETSIZE_MAX, c.MaxHeight() > 0 ? c.MaxHeight() : QWIDGETSIZE_MAX);
}

void TWinControl::SetVisible(bool A) {
  TControl::SetVisible(A);
  if (FFenetre->Widget && !EstFenetreHaute() && FParent) FFenetre->Widget->setVisible(A);
}

void TWinControl::SetEnabled(bool A) {
  TControl::SetEnabled(A);
  if (FFenetre->Widget) FFenetre->Widget->setEnabled(A);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : FControles)
    if (c->ParentFont()) c->SetParentFont(true);
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : FControles)
    if (c->ParentColor()) c->SetParentColor(true);
}

void TWinControl::Invalidate() {
  if (FFenetre->Widget) FFenetre->Widget->update();
}

void TWinControl::Update() {
  if (FFenetre->Widget && FFenetre->Widget->isVisible()) FFenetre->Widget->repaint();
}

void TWinControl::SetCursor(TCursor A) {
  TControl::SetCursor(A);
  if (FFenetre->Widget) AppliquerCurseurWidget(FFenetre->Widget, A);
}

void TWinControl::SetTimer(uint32_t AId, uint32_t AIntervalleMs) {
  auto& m = FFenetre->Minuteries[AId];
  if (!m) m = std::make_unique<TMinuterieFenetre>([this, AId] { Minuterie(AId); });
  m->Demarrer(AIntervalleMs);
}

void TWinControl::KillTimer(uint32_t AId) { FFenetre->Minuteries.erase(AId); }

void TWinControl::Minuterie(uint32_t) {}

void TWinControl::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
}

void TWinControl::KeyUp(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyUp) OnKeyUp(this, AKey, AShift);
}

void TWinControl::KeyPress(char16_t& AKey) {
  if (OnKeyPress) OnKeyPress(this, AKey);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(TCanvas& ACanvas) {
  ACanvas.Brush()->SetColor(Color());
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.FillRect(ClientRect());
}

void TWinControl::PeindreFenetre(TCanvas& ACanvas, const TRect& AZone) {
  PaintWindow(ACanvas);
  QPainter* p = TAccesCanvas::Peintre(ACanvas);
  if (!p) return;
  for (TControl* c : FControles) {
    auto* g = dynamic_cast<TGraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    TRect inter;
    if (!IntersectRect(inter, AZone, g->BoundsRect())) continue;
    p->save();
    p->translate(g->Left(), g->Top());
    p->setClipRect(QRect(0, 0, g->Width(), g->Height()), Qt::IntersectClip);
    TAccesCanvas::Lier(*g->Canvas(), p);
    try {
      g->Paint();
    } catch (...) {
      TAccesCanvas::Lier(*g->Canvas(), nullptr);
      p->restore();
      throw;
    }
    TAccesCanvas::Lier(*g->Canvas(), nullptr);
    p->restore();
  }
  TAccesCanvas::Lier(ACanvas, p);
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  DisableAlign();
  try {
    FPadding.SetBounds(MulDiv(FPadding.Left(), M, D), MulDiv(FPadding.Top(), M, D), MulDiv(FPadding.Right(), M, D),
                       MulDiv(FPadding.Bottom(), M, D));
    for (TControl* c : FControles) c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// ---------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomControl::PaintWindow(TCanvas& ACanvas) {
  if (!ControlStyle().Contient(csOpaque)) TWinControl::PaintWindow(ACanvas);
  Paint();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {
  if (OnPaint) OnPaint(this);
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

int32_t TControlScrollBar::Epaisseur(int32_t ADpi) { return MulDiv(17, ADpi, 96); }

void TControlScrollBar::SetVisible(bool A) {
  if (A == FVisible) return;
  FVisible = A;
  if (!A) SetPosition(0);
  FControle->Realign();
  FControle->Invalidate();
}

void TControlScrollBar::SetRange(int32_t A) {
  FRange = std::max(0, A);
  SetPosition(FPosition);
  FControle->Invalidate();
}

void TControlScrollBar::SetPosition(int32_t A) {
  const int32_t etendue = FVerticale ? FControle->ClientHeight() : FControle->ClientWidth();
  A = std::clamp(A, 0, std::max(0, FRange - etendue));
  if (A == FPosition) return;
  const int32_t delta = FPosition - A;
  FPosition = A;
  if (FVerticale) FControle->ScrollBy(0, delta);
  else FControle->ScrollBy(delta, 0);
}

TRect TScrollingWinControl::ClientRect() const {
  TRect r = TWinControl::ClientRect();
  const int32_t e = TControlScrollBar::Epaisseur(CurrentPPI());
  if (FBarreV.Visible()) r.Right = std::max(r.Left, r.Right - e);
  if (FBarreH.Visible()) r.Bottom = std::max(r.Top, r.Bottom - e);
  return r;
}

TRect PouceBarreDefilement(const TRect& APiste, int32_t AEtendue, int32_t ARange, int32_t APosition, bool AVerticale,
                           int32_t AEpaisseur) {
  const int32_t longueur = AVerticale ? APiste.Height() : APiste.Width();
  if (ARange <= 0 || longueur <= 0) return TRect();
  const int32_t taille = std::max(AEpaisseur, MulDiv(longueur, std::min(AEtendue, ARange), ARange));
  const int32_t debut = MulDiv(longueur, APosition, ARange);
  TRect pouce = APiste;
  if (AVerticale) {
    pouce.Top += debut;
    pouce.Bottom = std::min(APiste.Bottom, pouce.Top + taille);
  } else {
    pouce.Left += debut;
    pouce.Right = std::min(APiste.Right, pouce.Left + taille);
  }
  return pouce;
}

void DessinerBarreDefilement(TCanvas& ACanvas, const TRect& APiste, const TRect& APouce) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(RGB(0xF0, 0xF0, 0xF0));
  ACanvas.FillRect(APiste);
  if (APouce.IsEmpty()) return;
  TRect pouce = APouce;
  pouce.Inflate(-2, -2);
  ACanvas.Brush()->SetColor(RGB(0xC1, 0xC1, 0xC1));
  ACanvas.FillRect(pouce);
}

void TScrollingWinControl::PaintWindow(TCanvas& ACanvas) {
  TWinControl::PaintWindow(ACanvas);
  if (!FBarreH.Visible() && !FBarreV.Visible()) return;
  const TRect client = ClientRect();
  const int32_t e = TControlScrollBar::Epaisseur(CurrentPPI());
  auto barre = [&](const TRect& APiste, int32_t AEtendue, const TControlScrollBar& ABarre, bool AVerticale) {
    DessinerBarreDefilement(ACanvas, APiste,
                            PouceBarreDefilement(APiste, AEtendue, ABarre.Range(), ABarre.Position(), AVerticale, e));
  };
  if (FBarreV.Visible()) barre(Rect(client.Right, 0, client.Right + e, client.Bottom), client.Height(), FBarreV, true);
  if (FBarreH.Visible()) barre(Rect(0, client.Bottom, client.Right, client.Bottom + e), client.Width(), FBarreH, false);
  if (FBarreH.Visible() && FBarreV.Visible()) {
    ACanvas.Brush()->SetColor(RGB(0xF0, 0xF0, 0xF0));
    ACanvas.FillRect(Rect(client.Right, client.Bottom, client.Right + e, client.Bottom + e));
  }
}

TRect TScrollingWinControl::PisteBarre(const TControlScrollBar& ABarre) const {
  if (!ABarre.Visible()) return TRect();
  const TRect client = ClientRect();
  const int32_t e = TControlScrollBar::Epaisseur(CurrentPPI());
  return &ABarre == &FBarreV ? Rect(client.Right, 0, client.Right + e, client.Bottom)
                             : Rect(0, client.Bottom, client.Right, client.Bottom + e);
}

void TScrollingWinControl::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  for (TControlScrollBar* barre : {&FBarreV, &FBarreH}) {
    const TRect piste = PisteBarre(*barre);
    if (!piste.Contains({X, Y})) continue;
    const bool v = barre == &FBarreV;
    const int32_t etendue = v ? ClientHeight() : ClientWidth();
    const TRect pouce = PouceBarreDefilement(piste, etendue, barre->Range(), barre->Position(), v,
                                             TControlScrollBar::Epaisseur(CurrentPPI()));
    const int32_t p = v ? Y : X;
    const int32_t debut = v ? pouce.Top : pouce.Left;
    const int32_t fin = v ? pouce.Bottom : pouce.Right;
    if (p >= debut && p < fin) {
      FBarreTiree = barre;
      FPriseTiree = p - debut;
      return;
    }
    PagerBarre(barre, p < debut);
    return;
  }
}

void TScrollingWinControl::PagerBarre(TControlScrollBar* ABarre, bool AAvant) {
  const int32_t etendue = ABarre == &FBarreV ? ClientHeight() : ClientWidth();
  ABarre->SetPosition(ABarre->Position() + (AAvant ? -etendue : etendue));
  BarreDefilee(ABarre);
}

void TScrollingWinControl::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TWinControl::MouseMove(AShift, X, Y);
  if (!FBarreTiree) return;
  const bool v = FBarreTiree == &FBarreV;
  const TRect piste = PisteBarre(*FBarreTiree);
  const int32_t longueur = v ? piste.Height() : piste.Width();
  if (longueur <= 0) return;
  const int32_t debut = (v ? Y - piste.Top : X - piste.Left) - FPriseTiree;
  const int32_t avant = FBarreTiree->Position();
  FBarreTiree->SetPosition(MulDiv(std::max(0, debut), FBarreTiree->Range(), longueur));
  if (FBarreTiree->Position() != avant) BarreDefilee(FBarreTiree);
}

void TScrollingWinControl::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (AButton == mbLeft) FBarreTiree = nullptr;
  TWinControl::MouseUp(AButton, AShift, X, Y);
}

void TScrollingWinControl::BarreDefilee(TControlScrollBar*) {}

void TScrollingWinControl::ScrollBy(int32_t DX, int32_t DY) {
  if (DX == 0 && DY == 0) return;
  DisableAlign();
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->DoSetBounds(c->Left() + DX, c->Top() + DY, c->Width(), c->Height());
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->AppliquerGeometrieWidget();
  }
  FDefilement.X -= DX;
  FDefilement.Y -= DY;
  EnableAlign();
  Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControle) {
  if (!AControle || AControle == this || !ContainsControl(AControle)) return;
  TPoint o = AControle->ClientToScreen({0, 0});
  o = ScreenToClient(o);
  const TRect r = Bounds(o.X, o.Y, AControle->Width(), AControle->Height());
  int32_t dx = 0;
  int32_t dy = 0;
  if (r.Left < 0) dx = -r.Left;
  else if (r.Right > ClientWidth()) dx = -std::min(r.Right - ClientWidth(), r.Left);
  if (r.Top < 0) dy = -r.Top;
  else if (r.Bottom > ClientHeight()) dy = -std::min(r.Bottom - ClientHeight(), r.Top);
  // The position never goes before the start of the content.
  dx = std::min(dx, FDefilement.X);
  dy = std::min(dy, FDefilement.Y);
  if (dx < 0 || dx > 0 || dy != 0) ScrollBy(dx, dy);
}

} // namespace Quorlin
