/*
 * Answers for the display's density, size and work areas, keeps two ordered lists of forms, and
 * shows the application's cursor. Geometry comes from the pinned monitors while FEcranFixe is set,
 * else from Qt, with fixed values when there is no QGuiApplication. Cursor changes end in
 * AppliquerCurseur, which compares the wanted cursor with the last one applied. Forms report their
 * own changes here; when the active one goes, the topmost visible form of FEmpilement that is not
 * a popup is activated.
 */
#include "platform/ihm/Screen.h"

#include "platform/ihm/Form.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Quorlin {

TScreen* Screen = nullptr;

struct TCurseur {
  QCursor Curseur;
};

HCURSOR CreerCurseurImage(const uint8_t* AOctets, size_t ATaille, int32_t AXChaud, int32_t AYChaud) {
  QImage image;
  // The hot spot counts in the picture's pixels. QPixmap needs a QGuiApplication, so one must
  // exist before a cursor is made here.
  if (!AOctets || !image.loadFromData(AOctets, qsizetype(ATaille))) return nullptr;
  return new TCurseur{QCursor(QPixmap::fromImage(image), AXChaud, AYChaud)};
}

void DetruireCurseur(HCURSOR ACurseur) { delete ACurseur; }

namespace {

Qt::CursorShape FormeStandard(TCursor A) {
  switch (A) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

} // namespace

void AppliquerCurseurWidget(QWidget* AWidget, TCursor ACurseur) {
  if (!AWidget) return;
  if (!Screen || ACurseur == crDefault) {
    // Unsetting lets the widget take its parent's cursor again, which setting an arrow would
    // prevent.
    AWidget->unsetCursor();
    return;
  }
  AWidget->setCursor(Screen->Cursors(ACurseur)->Curseur);
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) { Screen = this; }

TScreen::~TScreen() {
  for (auto& [n, c] : FCurseurs) DetruireCurseur(c);
  for (auto& [n, c] : FCurseursStandard) DetruireCurseur(c);
  // A TScreen made later has taken the global over and must not lose it here.
  if (Screen == this) Screen = nullptr;
}

int32_t TScreen::PixelsPerInch() const {
  // A pinned value wins; zero or less means no pin. Qt's density is rounded to the nearest
  // integer: 95.6 + 0.5 is cut to 96.
  if (FPixelsParPouce > 0) return FPixelsParPouce;
  if (const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr)
    return int32_t(s->logicalDotsPerInch() + 0.5);
  return 96;
}

void TScreen::SetPixelsPerInch(int32_t A) {
  FPixelsParPouce = A;
  // Passes on the resolved density, not A: SetPixelsPerInch(0) drops the pin and hands over the
  // primary screen's value, or 96 without an application.
  SetPixelsParPouceEcran(PixelsPerInch());
}

int32_t TScreen::Width() const {
  if (FEcranFixe) return FEcran.Width();
  const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().width() : 800;
}

int32_t TScreen::Height() const {
  if (FEcranFixe) return FEcran.Height();
  const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().height() : 600;
}

TRect TScreen::WorkAreaRect() const {
  if (FEcranFixe) return FZoneTravail;
  const QScreen* s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  if (!s) return Rect(0, 0, 800, 600);
  const QRect r = s->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

void TScreen::FixerEcran(const TRect& AEcran, const TRect& AZoneTravail) {
  FixerMoniteurs({TMoniteur{AEcran, AZoneTravail, PixelsPerInch(), true}});
}

void TScreen::FixerMoniteurs(const std::vector<TMoniteur>& AMoniteurs) {
  if (AMoniteurs.empty()) return;
  FEcranFixe = true;
  FMoniteurs = AMoniteurs;
  auto primaire = std::find_if(FMoniteurs.begin(), FMoniteurs.end(), [](const TMoniteur& M) { return M.Primary; });
  if (primaire == FMoniteurs.end()) primaire = FMoniteurs.begin();
  // Rewrites the flags so that exactly one monitor is primary: false, true, true becomes false,
  // true, false.
  for (TMoniteur& m : FMoniteurs) m.Primary = &m == &*primaire;
  FEcran = primaire->BoundsRect;
  FZoneTravail = primaire->WorkareaRect;
}

void TScreen::LibererEcran() {
  // FEcran and FZoneTravail keep their old values, which nothing reads while this flag is false.
  FEcranFixe = false;
  FMoniteurs.clear();
}

std::vector<TMoniteur> TScreen::Moniteurs() const {
  if (FEcranFixe) return FMoniteurs;
  std::vector<TMoniteur> moniteurs;
  if (!QGuiApplication::instance()) return {TMoniteur{Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), 96, true}};
  const QScreen* primaire = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry(), t = s->availableGeometry();
    moniteurs.push_back({Bounds(g.x(), g.y(), g.width(), g.height()), Bounds(t.x(), t.y(), t.width(), t.height()),
                         int32_t(s->logicalDotsPerInch() + 0.5), s == primaire});
  }
  return moniteurs;
}

TRect TScreen::DesktopRect() const {
  const std::vector<TMoniteur> moniteurs = Moniteurs();
  // The first monitor seeds the union, so the result does not depend on how UnionRect treats an
  // empty rectangle.
  TRect r = moniteurs.empty() ? TRect{} : moniteurs.front().BoundsRect;
  for (const TMoniteur& m : moniteurs) r = UnionRect(r, m.BoundsRect);
  return r;
}

TRect TScreen::WorkAreaRectDe(const TRect& ARect) const {
  if (FEcranFixe) {
    // With monitors spanning 0 to 1920 and 1920 to 3840, a rectangle from 1800 to 2200 has its
    // centre at 2000 and gets the second one's work area.
    const TPoint centre{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
    for (const TMoniteur& m : FMoniteurs)
      if (m.BoundsRect.Contains(centre)) return m.WorkareaRect;
    return FZoneTravail;
  }
  if (!QGuiApplication::instance()) return WorkAreaRect();
  const QPoint centre((ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2);
  const QScreen* s = QGuiApplication::screenAt(centre);
  if (!s) s = QGuiApplication::primaryScreen();
  if (!s) return WorkAreaRect();
  const QRect r = s->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TWinControl* TScreen::ActiveControl() const { return FFormeActive ? FFormeActive->ActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor A) {
  FCurseur = A;
  AppliquerCurseur();
}

void TScreen::EmpilerCurseur(TCursor A) {
  FPileCurseurs.push_back(A);
  AppliquerCurseur();
}

void TScreen::DepilerCurseur() {
  if (FPileCurseurs.empty()) return;
  FPileCurseurs.pop_back();
  AppliquerCurseur();
}

// Qt holds one override cursor of ours at most: the one shown.
void TScreen::AppliquerCurseur() {
  const TCursor voulu = CurseurApplication();
  if (voulu == FCurseurApplique) return;
  // Qt stacks override cursors, so ours is popped before another is pushed. From crHourGlass to
  // crCross is one pop and one push; to crDefault is a pop alone, after which widgets show their
  // own cursors.
  if (FCurseurApplique != crDefault && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
  FCurseurApplique = voulu;
  if (voulu != crDefault && QGuiApplication::instance()) QGuiApplication::setOverrideCursor(Cursors(voulu)->Curseur);
}

HCURSOR TScreen::Cursors(TCursor AIndice) const {
  auto it = FCurseurs.find(AIndice);
  if (it != FCurseurs.end()) return it->second;
  // Standard numbers run down from 0 to crSizeAll. A number such as 5 that the program never gave
  // becomes crDefault, so unknown numbers share one entry.
  const TCursor standard = AIndice <= 0 && AIndice >= crSizeAll ? AIndice : crDefault;
  HCURSOR& c = FCurseursStandard[standard];
  if (!c) c = new TCurseur{QCursor(FormeStandard(standard))};
  return c;
}

void TScreen::SetCursors(TCursor AIndice, HCURSOR ACurseur) {
  auto it = FCurseurs.find(AIndice);
  if (it != FCurseurs.end()) {
    // Setting the same handle again must not delete it. A handle belongs under one number only,
    // since the destructor deletes each entry.
    if (it->second == ACurseur) return;
    DetruireCurseur(it->second);
    FCurseurs.erase(it);
  }
  if (ACurseur) FCurseurs[AIndice] = ACurseur;
}

void TScreen::AjouterForme(TCustomForm* AForme) {
  // A new form goes last, behind those already activated, and enters FEmpilement only once shown
  // or activated.
  if (std::find(FFormes.begin(), FFormes.end(), AForme) == FFormes.end()) FFormes.push_back(AForme);
}

void TScreen::RetirerForme(TCustomForm* AForme) {
  FFormes.erase(std::remove(FFormes.begin(), FFormes.end(), AForme), FFormes.end());
  // Leaves both lists before a successor is sought, so the search cannot pick the departing form.
  FEmpilement.erase(std::remove(FEmpilement.begin(), FEmpilement.end(), AForme), FEmpilement.end());
  if (FFormeActive == AForme) {
    FFormeActive = nullptr;
    for (TCustomForm* f : FEmpilement)
      if (f->Visible() && !f->Popup()) {
        f->Activer();
        break;
      }
  }
}

void TScreen::FormeActivee(TCustomForm* AForme) {
  FFormeActive = AForme;
  auto it = std::find(FFormes.begin(), FFormes.end(), AForme);
  // Brings the form to the front and keeps the others' order: A, B, C with C activated becomes C,
  // A, B.
  if (it != FFormes.end()) std::rotate(FFormes.begin(), it, it + 1);
  FormeMontree(AForme);
}

void TScreen::FormeMontree(TCustomForm* AForme) {
  FEmpilement.erase(std::remove(FEmpilement.begin(), FEmpilement.end(), AForme), FEmpilement.end());
  FEmpilement.insert(FEmpilement.begin(), AForme);
}

void TScreen::FormeCachee(TCustomForm* AForme) {
  // Hiding a form that is not active leaves the activation alone.
  if (FFormeActive != AForme) return;
  FFormeActive = nullptr;
  // The form below takes over, as a window manager would do.
  for (TCustomForm* f : FEmpilement)
    if (f != AForme && f->Visible() && !f->Popup()) {
      // Leave the loop right after this call: if it comes back to FormeMontree, FEmpilement
      // changes and the iterator is no longer valid.
      f->Activer();
      break;
    }
}

} // namespace Quorlin
