/*
 * Translates Qt's drag and drop events on a control's widget into calls on the registered target,
 * and turns its answers back into accepted or ignored events. Registration puts one event filter
 * per control in a static map; the filter packs the paths, keys and screen point, calls the
 * target, then maps the effect it leaves to a Qt action. Neither the control nor the target is
 * owned here, so both must outlive the registration. The uri-list function shares the path
 * extraction used for drags.
 */
#include "platform/ihm/DepotFichiers.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Interne.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <map>
#include <memory>

namespace Quorlin {

namespace {

// The bits combine: Shift held with the left button gives 0x04 | 0x01 = 0x05.
uint32_t EtatTouchesDepot(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons) {
  uint32_t e = 0;
  if (AModificateurs & Qt::ShiftModifier) e |= MK_SHIFT;
  if (AModificateurs & Qt::ControlModifier) e |= MK_CONTROL;
  if (AModificateurs & Qt::AltModifier) e |= MK_ALT;
  if (ABoutons & Qt::LeftButton) e |= MK_LBUTTON;
  if (ABoutons & Qt::RightButton) e |= MK_RBUTTON;
  if (ABoutons & Qt::MiddleButton) e |= MK_MBUTTON;
  return e;
}

int32_t EffetDe(Qt::DropActions AActions) {
  int32_t e = 0;
  if (AActions & Qt::CopyAction) e |= DROPEFFECT_COPY;
  if (AActions & Qt::MoveAction) e |= DROPEFFECT_MOVE;
  if (AActions & Qt::LinkAction) e |= DROPEFFECT_LINK;
  return e;
}

// Reduces a mask to one action, link before move before copy. A target that leaves 3 (copy and
// move) untouched therefore gets a move.
Qt::DropAction ActionDe(int32_t AEffet) {
  if (AEffet & DROPEFFECT_LINK) return Qt::LinkAction;
  if (AEffet & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (AEffet & DROPEFFECT_COPY) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

TDonneesGlissees Donnees(const QMimeData* AMime) {
  TDonneesGlissees d;
  if (!AMime || !AMime->hasUrls()) return d;
  // Web and other non-local URLs are skipped, so the result can be shorter than the list, or
  // empty.
  for (const QUrl& u : AMime->urls())
    if (u.isLocalFile()) d.Chemins.push_back(u.toLocalFile().toStdU16String());
  return d;
}

// Hands the window's drag events to the target.
class TFiltreDepot : public QObject {
public:
  TFiltreDepot(TWinControl* AControle, ICibleDepot* ACible) : FControle(AControle), FCible(ACible) {}

  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    // What a target raises is reported, never thrown through Qt.
    try {
      return Filtrer(AObjet, AEvenement);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(FControle, e);
    } catch (...) {
      if (Application) Application->HandleException(FControle);
    }
    // Reached only after an exception: the event is refused and still consumed, so the widget's
    // own handler does not see it.
    AEvenement->ignore();
    return true;
  }

private:
  bool Filtrer(QObject* AObjet, QEvent* AEvenement) {
    auto* w = qobject_cast<QWidget*>(AObjet);
    if (!w) return false;
    switch (AEvenement->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: {
        // The enter and move events derive from QDropEvent, so one cast serves all three cases.
        auto* e = static_cast<QDropEvent*>(AEvenement);
        const QPoint global = w->mapToGlobal(e->position().toPoint());
        const TPoint p{global.x(), global.y()};
        const uint32_t touches = EtatTouchesDepot(e->modifiers(), e->buttons());
        // In: every effect the source allows. Out: what the target left there, which ActionDe then
        // narrows.
        int32_t effet = EffetDe(e->possibleActions());
        int32_t r = S_FALSE;
        if (AEvenement->type() == QEvent::DragEnter) r = FCible->DragEnter(Donnees(e->mimeData()), touches, p, effet);
        else if (AEvenement->type() == QEvent::DragMove) r = FCible->DragOver(touches, p, effet);
        else r = FCible->Drop(Donnees(e->mimeData()), touches, p, effet);
        // The drag goes on over a target that refuses it (Enter accepted, the
        // action ignored), so that its moves are still told.
        const Qt::DropAction action = ActionDe(effet);
        // S_OK alone is not enough: a target that clears the effect to DROPEFFECT_NONE is treated
        // as refusing.
        if (r == S_OK && action != Qt::IgnoreAction) {
          e->setDropAction(action);
          e->accept();
        } else if (AEvenement->type() == QEvent::DragEnter) {
          e->setDropAction(Qt::IgnoreAction);
          e->accept();
        } else {
          e->ignore();
        }
        return true;
      }
      case QEvent::DragLeave:
        FCible->DragLeave();
        return true;
      default: return false;
    }
  }

  TWinControl* FControle;
  ICibleDepot* FCible;
};

struct TInscription {
  // Becomes null by itself when Qt destroys the widget, which lets a later revocation skip it.
  QPointer<QWidget> Widget;
  std::unique_ptr<TFiltreDepot> Filtre;
};

std::map<TWinControl*, TInscription>& Inscriptions() {
  static std::map<TWinControl*, TInscription> m;
  return m;
}

} // namespace

void RegisterDragDrop(TWinControl* AControle, ICibleDepot* ACible) {
  if (!AControle || !ACible) return;
  // Takes the previous filter off its widget first, so a control never has two.
  RevokeDragDrop(AControle);
  QWidget* w = WidgetDe(AControle);
  TInscription& i = Inscriptions()[AControle];
  i.Widget = w;
  i.Filtre = std::make_unique<TFiltreDepot>(AControle, ACible);
  w->installEventFilter(i.Filtre.get());
  // Without this Qt sends the widget no drag events, and the filter would stay silent.
  w->setAcceptDrops(true);
}

void RevokeDragDrop(TWinControl* AControle) {
  auto it = Inscriptions().find(AControle);
  if (it == Inscriptions().end()) return;
  if (QWidget* w = it->second.Widget.data()) {
    w->removeEventFilter(it->second.Filtre.get());
    w->setAcceptDrops(false);
  }
  // Destroys the filter too, hence after its removal from the widget.
  Inscriptions().erase(it);
}

std::vector<String> CheminsLocauxUriList(const std::string& AListe) {
  // Going through QMimeData leaves the parsing to Qt and gives the same paths as a real drag.
  QMimeData m;
  m.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(AListe));
  return Donnees(&m).Chemins;
}

} // namespace Quorlin
