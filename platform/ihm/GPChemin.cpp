// The figures of an anti-aliased path, kept as they are given: no Qt here,
// the device-free platform shares this file.
#include "platform/ihm/GPGraphics.h"

namespace Quorlin {

void TGPGraphicsPath::AddArc(int32_t X, int32_t Y, int32_t W, int32_t H, float ADebut, float ABalayage) {
  FElements.push_back({TElement::Arc, float(X), float(Y), float(W), float(H), ADebut, ABalayage});
}

void TGPGraphicsPath::AddLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  FElements.push_back({TElement::Ligne, float(X1), float(Y1), float(X2), float(Y2), 0, 0});
}

void TGPGraphicsPath::CloseFigure() { FElements.push_back({TElement::Fermer, 0, 0, 0, 0, 0, 0}); }

} // namespace Quorlin
