/*
 * Plays a drag by building Qt's events and sending them straight to a widget, then reads the
 * answer from the event itself. EnvoyerGlissement sends one step per call, so the caller chooses
 * the order of entry, hover, leave and drop; DeposerTexte sends an entry and a drop together. The
 * dragged data lives on the stack, which is enough because sendEvent returns only after the event
 * was handled.
 */
#include "platform/ihm/tests/support/DepotEssai.h"

#include "platform/ihm/DepotFichiers.h"
#include "platform/ihm/Interne.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace QuorlinTest {

using namespace Quorlin;

int32_t EnvoyerGlissement(TWinControl* AControle, TEtapeDepot AEtape, const std::vector<std::string>& AUrls,
                          const TOptionsDepot& AOptions) {
  QWidget* w = WidgetDe(AControle);
  // Leaving carries neither data nor a proposed action, so there is no effect to report.
  if (AEtape == TEtapeDepot::Sortie) {
    QDragLeaveEvent e;
    QCoreApplication::sendEvent(w, &e);
    return 0;
  }
  QMimeData donnees;
  QList<QUrl> urls;
  for (const std::string& u : AUrls) urls.push_back(QUrl(QString::fromStdString(u)));
  donnees.setUrls(urls);
  Qt::KeyboardModifiers mods;
  if (AOptions.Ctrl) mods |= Qt::ControlModifier;
  if (AOptions.Shift) mods |= Qt::ShiftModifier;
  const QPointF p(AOptions.Point.X, AOptions.Point.Y);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  // An ignored event still holds a drop action, so acceptance is checked before the action is
  // translated.
  auto effet = [](const QDropEvent& e) -> int32_t {
    if (!e.isAccepted()) return 0;
    switch (e.dropAction()) {
      case Qt::CopyAction: return DROPEFFECT_COPY;
      case Qt::MoveAction: return DROPEFFECT_MOVE;
      case Qt::LinkAction: return DROPEFFECT_LINK;
      default: return 0;
    }
  };
  switch (AEtape) {
    case TEtapeDepot::Entree: {
      QDragEnterEvent e(p.toPoint(), actions, &donnees, Qt::LeftButton, mods);
      QCoreApplication::sendEvent(w, &e);
      return effet(e);
    }
    case TEtapeDepot::Survol: {
      QDragMoveEvent e(p.toPoint(), actions, &donnees, Qt::LeftButton, mods);
      QCoreApplication::sendEvent(w, &e);
      return effet(e);
    }
    // Sortie has already returned above, so this is the drop.
    default: {
      QDropEvent e(p, actions, &donnees, Qt::LeftButton, mods);
      QCoreApplication::sendEvent(w, &e);
      return effet(e);
    }
  }
}

int32_t DeposerTexte(TWinControl* AControle, TPoint APoint, const String& ATexte) {
  QWidget* fenetre = WidgetDe(AControle);
  QWidget* cible = fenetre->childAt(APoint.X, APoint.Y);
  // Where no child widget lies under the point, the control's own window takes the drop.
  if (!cible) cible = fenetre;
  // The events need the point in the target's own coordinates: for a child placed at (1, 10), the
  // window's (20, 20) becomes (19, 10).
  const QPoint p = cible->mapFrom(fenetre, QPoint(APoint.X, APoint.Y));
  QMimeData donnees;
  donnees.setText(QString::fromStdU16String(ATexte));
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  // The answer to the entry is not read: the drop follows even if the entry was refused, and it
  // alone decides the result.
  QDragEnterEvent entree(p, actions, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cible, &entree);
  QDropEvent depot(QPointF(p), actions, &donnees, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cible, &depot);
  return depot.isAccepted() ? (depot.dropAction() == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_COPY) : 0;
}

} // namespace QuorlinTest
