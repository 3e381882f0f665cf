// The screen: its pixels per inch, the forms in the order they were last
// activated, and the table of cursors by number.
#pragma once

#include "platform/ihm/Control.h"

#include <map>
#include <vector>

namespace Quorlin {

// A cursor of the table; HCURSOR values are owned by whoever made them until
// they are given to the screen.
struct TCurseur;
using HCURSOR = TCurseur*;
// A cursor from a picture (PNG) and its hot spot; nullptr when it cannot be read.
HCURSOR CreerCurseurImage(const uint8_t* AOctets, size_t ATaille, int32_t AXChaud, int32_t AYChaud);
void DetruireCurseur(HCURSOR ACurseur);

// One monitor of the desktop, in the desktop's coordinates.
struct TMoniteur {
  TRect BoundsRect;
  TRect WorkareaRect;
  int32_t PixelsPerInch = 96;
  bool Primary = false;
};

class TScreen : public TComponent {
  QL_CLASSE(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int32_t PixelsPerInch() const;
  // Tests pin it; the program takes the primary screen's.
  void SetPixelsPerInch(int32_t A);
  int32_t Width() const;
  int32_t Height() const;
  TRect WorkAreaRect() const;
  // Tests pin one monitor of that size and work area; the program takes
  // the system's monitors.
  void FixerEcran(const TRect& AEcran, const TRect& AZoneTravail);
  void LibererEcran();
  // Tests pin the monitors (the first marked primary is the primary one,
  // the first of all when none is); LibererEcran gives the system's back.
  void FixerMoniteurs(const std::vector<TMoniteur>& AMoniteurs);
  // The monitors, in the system's order.
  std::vector<TMoniteur> Moniteurs() const;
  // The rectangle round every monitor.
  TRect DesktopRect() const;
  // The work area of the monitor that holds the rectangle's centre (the
  // primary one when none does).
  TRect WorkAreaRectDe(const TRect& ARect) const;

  // Every form, the most recently activated first.
  int32_t CustomFormCount() const { return int32_t(FFormes.size()); }
  TCustomForm* CustomForms(int32_t AIndice) const { return FFormes.at(size_t(AIndice)); }
  int32_t FormCount() const { return CustomFormCount(); }
  TCustomForm* Forms(int32_t AIndice) const { return CustomForms(AIndice); }
  TCustomForm* ActiveCustomForm() const { return FFormeActive; }
  TCustomForm* ActiveForm() const { return FFormeActive; }
  TWinControl* ActiveControl() const;
  // The stacking order of the visible forms, the top one first.
  const std::vector<TCustomForm*>& OrdreEmpilement() const { return FEmpilement; }

  // Cursor shown everywhere while not crDefault.
  TCursor Cursor() const { return FCurseur; }
  void SetCursor(TCursor A);
  // Cursors lent by work in progress, above Cursor: each push is undone by
  // one pop, so that two pieces of work that overlap do not end each
  // other's cursor.  The last pushed shows while the stack is not empty.
  void EmpilerCurseur(TCursor A);
  void DepilerCurseur();
  // The cursor shown over every control: the top of the stack, else Cursor.
  TCursor CurseurApplication() const { return FPileCurseurs.empty() ? FCurseur : FPileCurseurs.back(); }
  // The cursor of a number: the standard ones (0 to -22) and the ones the
  // program gave; the default cursor for an unknown number.
  HCURSOR Cursors(TCursor AIndice) const;
  // Takes ownership; nullptr removes a cursor the program gave.
  void SetCursors(TCursor AIndice, HCURSOR ACurseur);

  // Kept by the forms.
  void AjouterForme(TCustomForm* AForme);
  void RetirerForme(TCustomForm* AForme);
  void FormeActivee(TCustomForm* AForme);
  void FormeMontree(TCustomForm* AForme);
  void FormeCachee(TCustomForm* AForme);

private:
  std::vector<TCustomForm*> FFormes;
  std::vector<TCustomForm*> FEmpilement;
  TCustomForm* FFormeActive = nullptr;
  void AppliquerCurseur();
  TCursor FCurseur = crDefault;
  std::vector<TCursor> FPileCurseurs;
  TCursor FCurseurApplique = crDefault;
  std::map<TCursor, HCURSOR> FCurseurs;
  mutable std::map<TCursor, HCURSOR> FCurseursStandard;
  int32_t FPixelsParPouce = 0;
  bool FEcranFixe = false;
  TRect FEcran;
  TRect FZoneTravail;
  std::vector<TMoniteur> FMoniteurs;
};

extern TScreen* Screen;

} // namespace Quorlin
