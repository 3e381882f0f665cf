// The control the animated and chart-like controls draw on.  Its whole
// picture lives in an off-screen buffer, rebuilt only when something made it
// stale; every paint of the window is one copy of the buffer, so painting
// never flickers and repeated paints cost nothing.  A subclass draws by
// overriding DessinerTampon; when to rebuild, resizing (one rebuild 100 ms
// after the last change of a burst), invalidation, update locking and the
// first-paint notification are handled here.
//
// It hosts drawn widgets over its drawing: a subclass creates them on
// GetCanvas and CanvasFenetre, keeps them in Widgets, and places and shows
// them in DessinerTampon; the host paints them into the buffer, routes the
// mouse and hints to them, and shows the hovered one's highlight on the
// window only (leaving it copies the buffer back).
//
// Lines, ellipses, arcs, pies and polygons are anti-aliased while the buffer
// is rebuilt, and plain when drawing for print (CanvasExterne a metafile
// canvas) or in ModeGDI.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/CanvasFenetre.h"
#include "platform/ihm/Control.h"
#include "ui/base/QLDrawControls.h"

#include <functional>
#include <memory>
#include <span>

namespace Quorlin {

class TGPGraphics;

class TQLDoubleBufferedCtrl : public TCustomControl {
  QL_CLASSE(TQLDoubleBufferedCtrl, TCustomControl)
public:
  using TUpdatePrc = std::function<void()>;

  explicit TQLDoubleBufferedCtrl(TComponent* AOwner);
  ~TQLDoubleBufferedCtrl() override;

  // Fired when the update lock is released, and once after the first paint.
  TUpdatePrc OnEndUpdate;
  // Fired after each rebuild of the buffer.
  TNotifyEvent OnRecreateBuffer;
  // When set, all drawing goes to this canvas (a chart printing itself).
  TCanvas* CanvasExterne = nullptr;
  // The hosted widgets, freed with the control.
  TListeDrawControls Widgets;

  // The canvas subclasses and widgets draw on: CanvasExterne, else the
  // buffer's.
  TCanvas* GetCanvas();
  // The window's own canvas, on which hovered widgets paint.
  TCanvas* CanvasFenetre() { return &FFenetre; }
  TBitmap* Tampon() { return FTampon.get(); }
  const TRect& RectTampon() const { return FRectTampon; }
  const TSize& TailleCar() const { return FTailleCar; }
  TDrawControl* WidgetSurvole() const { return FWidgetSurvole; }

  bool ModeGDI() const { return FModeGDI; }
  bool TamponPerime() const { return FTamponPerime; }
  bool DejaPeint() const { return FDejaPeint; }
  bool PremierPeintFait() const { return FPremierPeintFait; }
  int32_t CompteurMiseAJour() const { return FCompteurMiseAJour; }
  // The pending deferred refresh (1), 0 when none.
  uint32_t IdTimer() const { return FIdTimer; }

  // CanvasExterne records a page rather than drawing pixels.
  bool EstMetafile() const;
  bool ModeGDIEffectif() const { return EstMetafile() || FModeGDI; }
  bool EstVerrouille() const { return FCompteurMiseAJour > 0; }
  void ForcerDejaPeint();
  // A 96-dpi size at the resolution drawn for (the metafile's, else the
  // screen's).
  int32_t ValeurAuDPICanvas(int32_t V);
  // The first visible widget under the point, enabled unless asked.
  TDrawControl* TrouverWidget(int32_t X, int32_t Y, bool AInclureInactifs);
  // A rectangle outline in AColor; pen and brush as they were after.
  void DessinerContour(const TRect& R, TColor AColor);

  // Drawing for subclasses, on GetCanvas; angles in degrees.
  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  void Ellipse(const TRect& R, uint8_t AAlpha, int32_t AHatch);
  void Arc(const TRect& R, TPoint P1, TPoint P2, double AStart, double ASweep);
  void Pie(const TRect& R, TPoint P1, TPoint P2, double AStart, double ASweep, uint8_t AAlpha, int32_t AHatch);
  // The AHigh + 1 first points.
  void Polygon(std::span<const TPoint> APoints, int32_t AHigh, uint8_t AAlpha, int32_t AHatch);

  // --- Virtual operations, in their order -------------------------------------
  virtual void SetModeGDI(bool B);
  virtual bool UtiliserGDIPlus();
  virtual void PreparerCanvas();
  virtual void DessinerTampon(int32_t AWidth, int32_t AHeight) = 0;
  virtual void MarquerDejaPeint() { FDejaPeint = true; }
  virtual void MarquerTamponPerime() { FTamponPerime = true; }
  // The buffer is rebuilt at the next paint.
  virtual void Rafraichir();
  // Called with True once after the first paint, with False by Rafraichir.
  virtual void ApresAffichage(bool) {}
  virtual void BeginUpdate() { ++FCompteurMiseAJour; }
  virtual void EndUpdate();
  // Copies the buffer onto the window.
  virtual void AfficherTampon();

  // Neither does anything before the first paint or while updates are locked.
  void Invalidate() override;
  void Repaint() override;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  // The pointer left the window: the highlight it left goes with it.
  void MouseLeave() override;
  void HintShow(THintInfo& AInfo) override;
  void SetVisible(bool A) override;
  void Minuterie(uint32_t AId) override;

protected:
  void Paint() override;
  // The window's painting: painted again when it must be, then shown.
  void PaintWindow(TCanvas& ACanvas) override;
  // A change of size defers the rebuild by 100 ms.
  void Resize() override;
  TGPGraphics* GPGraphics() { return FGPGraphics.get(); }
  TPoint PositionPlume() const { return FPositionPlume; }

private:
  void ReconstruireTampon(int32_t W, int32_t H);
  void ArreterTimer();
  void DemarrerTimer();
  // Whether plain GDI draws; in GDI, a wide pen that is not solid becomes
  // one pixel wide.
  bool PreparerTrait();
  bool PreparerRemplissage(uint8_t AAlpha);

  std::unique_ptr<TBitmap> FTampon;
  bool FModeGDI = false;
  uint32_t FIdTimer = 0;
  bool FTamponPerime = false;
  bool FDejaPeint = false;
  bool FPremierPeintFait = false;
  int32_t FCompteurMiseAJour = 0;
  std::unique_ptr<TGPGraphics> FGPGraphics;
  TDrawControl* FWidgetSurvole = nullptr;
  TRect FRectTampon;
  TPoint FPositionPlume;
  TSize FTailleCar;
  TCanvasFenetre FFenetre{this};
};

} // namespace Quorlin
