// The drawing zone: a windowless control whose content is drawn once into
// a buffer and copied at every paint, drawn again only once something has
// made it stale (a repaint, a change of size, font, colour or visibility);
// with a drawing context that tells the drawing code why it draws.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"

#include <functional>
#include <memory>

namespace Quorlin {

enum TDrawContext : uint8_t { dcSelected, dcDrag, dcPrint, dcRollOver };
inline constexpr size_t QlNombreValeurs(TDrawContext) { return 4; }
using TDrawContexts = TEnsemble<TDrawContext>;

class TQLDrawingZone;
using TQLCustomDrawEvent = std::function<void(TQLDrawingZone* ASender, TCanvas* ACnvs, TDrawContexts ADrawContexts)>;
using TQLDrawingZoneHintEvent = std::function<void(TObjet* Sender, int32_t X, int32_t Y, String& AHint)>;

// What the hint machinery asks of a control before showing its hint.
struct THintInfoZone {
  TPoint CursorPos;
  String HintStr;
  TColor HintColor = clInfoBk;
  int32_t ReshowTimeout = 0;
  int32_t HideTimeout = 0;
};

class TQLCustomDrawingZone : public TGraphicControl {
  QL_CLASSE(TQLCustomDrawingZone, TGraphicControl)
public:
  explicit TQLCustomDrawingZone(TComponent* AOwner);
  ~TQLCustomDrawingZone() override;

  // The target canvas when set, else the buffer's while buffered, else the
  // control's own.
  TCanvas* DrawCanvas();
  bool Buffered() const { return FBuffered; }
  void SetBuffered(bool A);
  TBitmap* Buffer() { return FBuffer.get(); }
  TCanvas* TargetCanvas() const { return FTargetCanvas; }
  void SetTargetCanvas(TCanvas* A) { FTargetCanvas = A; }
  // Copies the buffer to the control; for owners that drew into
  // DrawCanvas outside DoDraw.
  void AfficherTampon();
  int32_t BufferWidth() const;
  int32_t BufferHeight() const;
  // Sizes clamped to 0..65535.
  void SizeBuffer(int32_t W, int32_t H);
  // Keeps the pixels drawn and fills the new part with the brush.
  void GrowBuffer(int32_t DX, int32_t DY);
  void SavePenBrush();
  void RestorePenBrush();
  // Marks the drawing stale, and repaints at once a zone already painted
  // that lies over its parent.
  void InvalidateDrawing();
  bool DrawingValid() const { return FDessinValide; }

  TDrawContexts DrawContexts;
  bool RollOver = false;
  TQLDrawingZoneHintEvent OnGetHint;

  void Repaint() override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool A) override;
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;
  // The content drawn with dcDrag, the zone then drawn back as it was.
  const TBitmap* GetDragImages();
  // The hint at the cursor; the result of the message, always 0.
  int32_t CMHintShow(THintInfoZone& AInfo);
  // The application's hint machinery asks here: answered by CMHintShow
  // when OnGetHint is assigned.
  void HintShow(THintInfo& AInfo) override;

protected:
  virtual void DrawBackground();
  virtual void DoDraw();
  virtual void DoRollOverEnter();
  virtual void DoRollOverLeave();
  void FontChanged() override;
  void ColorChanged() override;

private:
  TPen FCrayonSauve;
  TBrush FPinceauSauve;
  std::unique_ptr<TBitmap> FBuffer;
  bool FBuffered = true;
  TCanvas* FTargetCanvas = nullptr;
  bool FDessinValide = false;
  std::unique_ptr<TBitmap> FImageGlisser;
  bool FPeintUneFois = false;
};

class TQLDrawingZone : public TQLCustomDrawingZone {
  QL_CLASSE(TQLDrawingZone, TQLCustomDrawingZone)
public:
  using TQLCustomDrawingZone::TQLCustomDrawingZone;
  TQLCustomDrawEvent OnCustomDraw;

protected:
  void DoDraw() override;
};

} // namespace Quorlin
