/*
 * Resolves and names colours, combines rectangles, scales integers and keeps the state of the
 * font, pen and brush. ColorToRGB sends a negative colour to GetSysColor, which reads the fixed
 * table and reorders its bytes for storage. Apart from TFont::SetPixelsPerInch, the setters ignore
 * a value that changes nothing; otherwise they store it and reach Change, which moves the version
 * counter. Font sizes go through MulDiv with the font's own pixels per inch, copied from the
 * shared screen value when the font is built.
 */
#include "platform/ihm/Graphiques.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace Quorlin {

namespace {

// The light defaults of the original platform, #RRGGBB.
constexpr std::array<uint32_t, 31> KCouleursSysteme = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

struct TNomCouleur {
  TColor Valeur;
  const char16_t* Nom;
};

// The order of the original run time's table: the first name of a value wins.
constexpr TNomCouleur KNomsCouleurs[] = {
    {clBlack, u"clBlack"}, {clMaroon, u"clMaroon"}, {clGreen, u"clGreen"}, {clOlive, u"clOlive"},
    {clNavy, u"clNavy"}, {clPurple, u"clPurple"}, {clTeal, u"clTeal"}, {clGray, u"clGray"},
    {clSilver, u"clSilver"}, {clRed, u"clRed"}, {clLime, u"clLime"}, {clYellow, u"clYellow"},
    {clBlue, u"clBlue"}, {clFuchsia, u"clFuchsia"}, {clAqua, u"clAqua"}, {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"}, {clSkyBlue, u"clSkyBlue"}, {clCream, u"clCream"},
    {clMedGray, u"clMedGray"}, {clActiveBorder, u"clActiveBorder"}, {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"}, {clBackground, u"clBackground"}, {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"}, {clBtnShadow, u"clBtnShadow"}, {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"}, {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"}, {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"}, {clHighlightText, u"clHighlightText"}, {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"}, {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"}, {clInfoBk, u"clInfoBk"}, {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"}, {clMenuBar, u"clMenuBar"}, {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"}, {clNone, u"clNone"}, {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"}, {cl3DLight, u"cl3DLight"}, {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"}, {clWindowText, u"clWindowText"}};

// Atomic, so threads can read and set it without a lock; fonts already built keep the value they
// copied.
std::atomic<int32_t> GPixelsParPouceEcran{96};

} // namespace

TColor GetSysColor(int AIndice) {
  if (AIndice < 0 || AIndice >= int(KCouleursSysteme.size())) return clBlack;
  // The table is red first, TColor blue first: index 13 holds 0x0078D7 and comes back as 0xD77800.
  const uint32_t c = KCouleursSysteme[size_t(AIndice)];
  return RGB(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
}

TColor ColorToRGB(TColor ACouleur) {
  // A high byte of 0xFF makes the int32_t negative, which is the whole test; clNone and clDefault
  // are positive and pass through.
  if (ACouleur < 0) return GetSysColor(ACouleur & 0xFF);
  return ACouleur;
}

String ColorToString(TColor ACouleur) {
  for (const TNomCouleur& n : KNomsCouleurs)
    if (n.Valeur == ACouleur) return n.Nom;
  // The unsigned cast keeps the bits of a nameless system colour: index 25 gives $FF000019.
  return u"$" + IntToHex(uint32_t(ACouleur), 8);
}

bool IntersectRect(TRect& AResultat, const TRect& A, const TRect& B) {
  // Built apart from AResultat, which may therefore be A or B itself. Rectangles that merely touch
  // give Right == Left, hence empty.
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (r.IsEmpty()) {
    AResultat = TRect{};
    return false;
  }
  AResultat = r;
  return true;
}

TRect UnionRect(const TRect& A, const TRect& B) {
  // An empty rectangle must not stretch the union towards its own corner.
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  // The product is taken in 64 bits and rounded on absolute values, the sign being put back last:
  // -3 * 1 / 2 gives (3 + 1) / 2 = 2, then -2.
  const int64_t p = int64_t(A) * B;
  // Halves round away from zero.
  const int64_t q = (std::llabs(p) + std::llabs(int64_t(C)) / 2) / std::llabs(int64_t(C));
  return int32_t(((p < 0) != (C < 0)) ? -q : q);
}

int32_t PixelsParPouceEcran() { return GPixelsParPouceEcran.load(std::memory_order_relaxed); }
void SetPixelsParPouceEcran(int32_t APpp) { GPixelsParPouceEcran.store(APpp > 0 ? APpp : 96); }

// ---------------------------------------------------------------------------

TFont::TFont() : FNom(u"Tahoma"), FPixelsParPouce(PixelsParPouceEcran()) {
  // Eight points, negative for character height: at 96 pixels per inch 768 / 72 rounds to 11,
  // stored as -11, and Size() reads 8 again.
  FHauteur = -MulDiv(8, FPixelsParPouce, 72);
}

void TFont::Assign(const TFont& A) {
  // OnChange and FVersion stay the target's own: its listener is told and its counter moves
  // forward, never back to the source's.
  if (&A == this) return;
  FNom = A.FNom;
  FHauteur = A.FHauteur;
  FStyle = A.FStyle;
  FCouleur = A.FCouleur;
  FJeuCaracteres = A.FJeuCaracteres;
  FPixelsParPouce = A.FPixelsParPouce;
  FOrientation = A.FOrientation;
  Change();
}

void TFont::Change() {
  // Counted before the call, so a listener reading Version() sees the new value.
  ++FVersion;
  if (OnChange) OnChange();
}

void TFont::SetName(const String& A) {
  if (A.empty() || A == FNom) return;
  FNom = A;
  Change();
}

void TFont::SetHeight(int32_t A) {
  if (A == FHauteur) return;
  FHauteur = A;
  Change();
}

int32_t TFont::Size() const { return -MulDiv(FHauteur, 72, FPixelsParPouce); }

void TFont::SetSize(int32_t A) { SetHeight(-MulDiv(A, FPixelsParPouce, 72)); }

void TFont::SetStyle(TFontStyles A) {
  if (A == FStyle) return;
  FStyle = A;
  Change();
}

void TFont::SetColor(TColor A) {
  if (A == FCouleur) return;
  FCouleur = A;
  Change();
}

void TFont::SetCharset(uint8_t A) {
  if (A == FJeuCaracteres) return;
  FJeuCaracteres = A;
  Change();
}

void TFont::SetOrientation(int32_t A) {
  // The remainder keeps its sign: 3600 becomes 0, -4500 becomes -900.
  A %= 3600;
  if (A == FOrientation) return;
  FOrientation = A;
  Change();
}

void TFont::SetPixelsPerInch(int32_t A) {
  // The height in pixels stays; only the reading of the size changes.
  if (A > 0) FPixelsParPouce = A;
}

void TPen::Assign(const TPen& A) {
  if (&A == this) return;
  FCouleur = A.FCouleur;
  FLargeur = A.FLargeur;
  FStyle = A.FStyle;
  Change();
}

void TPen::SetColor(TColor A) {
  if (A == FCouleur) return;
  FCouleur = A;
  Change();
}

void TPen::SetWidth(int32_t A) {
  // Clamped before the comparison, so a negative width on a pen already at 0 counts as no change.
  if (A < 0) A = 0;
  if (A == FLargeur) return;
  FLargeur = A;
  Change();
}

void TPen::SetStyle(TPenStyle A) {
  if (A == FStyle) return;
  FStyle = A;
  Change();
}

void TBrush::Assign(const TBrush& A) {
  if (&A == this) return;
  FCouleur = A.FCouleur;
  FStyle = A.FStyle;
  Change();
}

void TBrush::SetColor(TColor A) {
  // The same colour still matters to a clear brush, since setting it turns the brush solid. Code
  // wanting a clear brush must set the style after the colour.
  if (A == FCouleur && FStyle != bsClear) return;
  FCouleur = A;
  if (FStyle == bsClear) FStyle = bsSolid;
  Change();
}

void TBrush::SetStyle(TBrushStyle A) {
  if (A == FStyle) return;
  FStyle = A;
  Change();
}

} // namespace Quorlin
