/*
 * Draws coloured dash-dot frames on a canvas, with an optional label inside. Both ways of drawing
 * a frame go through one helper, whose guard object holds the pen's settings while they are
 * changed.
 */
#include "ui/printing/TraceDebug.h"

#include "ui/printing/DessinImp.h"
#include "ui/printing/FontSauvegarde.h"

namespace Quorlin {

namespace {

// Pen style and colour put back when the drawing ends, also on failure.
class TCrayonSauvegarde {
public:
  // Records the style and colour it finds, so it must be built before either is changed.
  explicit TCrayonSauvegarde(TPen* APen) : FPen(APen), FStyle(APen->Style()), FCouleur(APen->Color()) {}
  // Runs on each way out of the scope; the pen must still exist then.
  ~TCrayonSauvegarde() {
    FPen->SetStyle(FStyle);
    FPen->SetColor(FCouleur);
  }
  // A copy would restore the same pen a second time.
  TCrayonSauvegarde(const TCrayonSauvegarde&) = delete;
  TCrayonSauvegarde& operator=(const TCrayonSauvegarde&) = delete;

private:
  TPen* FPen;
  TPenStyle FStyle;
  TColor FCouleur;
};

void CadrePointille(TCanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor AColor) {
  TCrayonSauvegarde sauvegarde(ACanvas.Pen());
  ACanvas.Pen()->SetStyle(psDashDot);
  ACanvas.Pen()->SetColor(AColor);
  TDessinImp::EncadrerRect(ACanvas, Rect(X1, Y1, X2, Y2), {impTraitCadre});
}

} // namespace

void TTraceDebug::TraceZone(TCanvas& ACanvas, const TRect& ARect, TColor AColor, const String& ATexte) {
  CadrePointille(ACanvas, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, AColor);
  // An empty text leaves the frame without a label.
  if (!ATexte.empty()) TraceTexte(ACanvas, ARect, AColor, ATexte);
}

void TTraceDebug::TraceTexte(TCanvas& ACanvas, const TRect& ARect, TColor AColor, const String& ATexte) {
  TFontSauvegarde sauvegarde(ACanvas.Font());
  ACanvas.Font()->SetColor(AColor);
  ACanvas.Font()->SetSize(60);
  TDessinImp::EcrireTexteAjuste(ACanvas, ARect, ATexte, 5, taCenter, taVerticalCenter, true, u".");
}

void TTraceDebug::TracerRectangle(TCanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                  TColor AColor) {
  CadrePointille(ACanvas, X1, Y1, X2, Y2, AColor);
}

} // namespace Quorlin
