/*
 * Lists the application's top-level Qt widgets that have no control behind them, and closes them
 * on request. One filter picks the widgets for both jobs. The listing copies texts and screen
 * bounds into plain structures, so a caller keeps no widget pointer, only a handle made from the
 * widget's address. The closing side looks that handle up again in a fresh list before it acts.
 */
#include "platform/ihm/FenetresHautes.h"

#include "platform/ihm/Interne.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace Quorlin {

namespace {

// The top-level widgets that are none of our controls' windows.
std::vector<QWidget*> FenetresHautesEtrangeres(bool AVisiblesSeulement) {
  // Without a QApplication there are no widgets to ask for, so the result is simply empty.
  std::vector<QWidget*> fenetres;
  if (!QApplication::instance()) return fenetres;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isWindow() || ControleDeWidget(w)) continue;
    if (AVisiblesSeulement && !w->isVisible()) continue;
    fenetres.push_back(w);
  }
  return fenetres;
}

// The handle is only compared with the addresses of widgets alive now and never dereferenced, so a
// handle kept after its window was deleted gives nullptr. Hidden windows are searched too.
QWidget* FenetreHauteDe(HWND AFenetre) {
  for (QWidget* w : FenetresHautesEtrangeres(false))
    if (HWND(reinterpret_cast<uintptr_t>(w)) == AFenetre) return w;
  return nullptr;
}

} // namespace

std::vector<TFenetreHaute> FenetresHautesVisibles() {
  std::vector<TFenetreHaute> liste;
  for (QWidget* w : FenetresHautesEtrangeres(true)) {
    TFenetreHaute f;
    f.Handle = HWND(reinterpret_cast<uintptr_t>(w));
    f.NomClasse = String(QString::fromLatin1(w->metaObject()->className()).toStdU16String());
    f.Titre = w->windowTitle().toStdU16String();
    // The client area without the window manager's frame, already in screen coordinates for a
    // top-level widget.
    const QRect g = w->geometry();
    f.Bornes = Bounds(g.x(), g.y(), g.width(), g.height());
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      f.Menu = true;
      for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        // actionGeometry answers in the menu's own coordinates, hence the shift by the menu's
        // screen origin.
        const QRect r = menu->actionGeometry(a).translated(menu->mapToGlobal(QPoint(0, 0)));
        TElementFenetreHaute e;
        e.Texte = a->text().toStdU16String();
        e.Bornes = Bounds(r.x(), r.y(), r.width(), r.height());
        e.Actif = a->isEnabled();
        e.Separateur = a->isSeparator();
        f.Elements.push_back(std::move(e));
      }
    } else if (auto* bulle = qobject_cast<QLabel*>(w)) {
      // A hint of the system's (a menu line's): its words.
      TElementFenetreHaute e;
      // A text on several lines becomes a single one: "Nom\nTaille" is listed as "Nom Taille".
      e.Texte = bulle->text().replace(u'\n', u' ').toStdU16String();
      e.Bornes = f.Bornes;
      e.Actif = true;
      f.Elements.push_back(std::move(e));
    } else {
      // A dialog's labels and buttons, as its user reads them.
      for (QWidget* enfant : w->findChildren<QWidget*>()) {
        QString texte;
        if (auto* b = qobject_cast<QAbstractButton*>(enfant)) texte = b->text();
        else if (auto* l = qobject_cast<QLabel*>(enfant)) texte = l->text();
        texte.replace(u'\n', u' ');
        // Children that are neither button nor label still have an empty text here, so this test
        // drops them along with the blank ones.
        if (texte.isEmpty() || !enfant->isVisibleTo(w)) continue;
        const QRect r = enfant->rect().translated(enfant->mapToGlobal(QPoint(0, 0)));
        TElementFenetreHaute e;
        e.Texte = texte.toStdU16String();
        e.Bornes = Bounds(r.x(), r.y(), r.width(), r.height());
        e.Actif = enfant->isEnabled();
        f.Elements.push_back(std::move(e));
      }
      // And the cells its lists show (a file chooser's names, sizes,
      // types and dates), those in view only.
      for (QAbstractItemView* vue : w->findChildren<QAbstractItemView*>()) {
        // A header is itself an item view in Qt; without this test its sections would be read as
        // cells.
        if (qobject_cast<QHeaderView*>(vue) || !vue->isVisibleTo(w) || !vue->model()) continue;
        const QAbstractItemModel* modele = vue->model();
        const QModelIndex racine = vue->rootIndex();
        const QRect champ = vue->viewport()->rect();
        // Walks the rows directly under the view's root only; the children of an expanded tree
        // node are not visited.
        for (int ligne = 0; ligne < modele->rowCount(racine); ++ligne)
          for (int colonne = 0; colonne < modele->columnCount(racine); ++colonne) {
            const QModelIndex cellule = modele->index(ligne, colonne, racine);
            const QRect r = vue->visualRect(cellule);
            // A cell partly in view counts. In a viewport 100 pixels high, a row of 20 starting at
            // 90 is listed, one starting at 100 is not.
            if (!r.isValid() || !champ.intersects(r)) continue;
            const QString texte = modele->data(cellule, Qt::DisplayRole).toString();
            if (texte.isEmpty()) continue;
            const QRect ecran = r.translated(vue->viewport()->mapToGlobal(QPoint(0, 0)));
            TElementFenetreHaute e;
            e.Texte = texte.toStdU16String();
            e.Bornes = Bounds(ecran.x(), ecran.y(), ecran.width(), ecran.height());
            e.Actif = vue->isEnabled();
            f.Elements.push_back(std::move(e));
          }
      }
    }
    liste.push_back(f);
  }
  return liste;
}

void FermerFenetreHaute(HWND AFenetre) {
  QWidget* w = FenetreHauteDe(AFenetre);
  if (!w) return;
  // reject() ends the dialog with a Rejected result, which code waiting on it reads as a cancel.
  if (auto* dialogue = qobject_cast<QDialog*>(w)) dialogue->reject();
  else w->close();
}

void FermerMenus() {
  // The loop runs over a copied list, so a menu that disappears from Qt's own list as it closes
  // does not disturb it.
  for (QWidget* w : FenetresHautesEtrangeres(true))
    if (qobject_cast<QMenu*>(w)) w->close();
}

void LibererCaptures() {
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
  if (QWidget* w = QWidget::keyboardGrabber()) w->releaseKeyboard();
}

} // namespace Quorlin
