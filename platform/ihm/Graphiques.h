// Drawing values of the interface: colours stored 0x00BBGGRR, the system
// colours of a fixed table, rectangles with exclusive right and bottom edges,
// and the font, pen and brush that a canvas draws with.  No Qt here: the
// canvas maps them onto Qt inside platform/ihm.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Colours

// A plain colour is 0x00BBGGRR; a value whose high byte is 0xFF is a system
// colour (its low byte indexes the table of GetSysColor).
using TColor = int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor CouleurSysteme(int AIndice) { return static_cast<TColor>(0xFF000000u | uint32_t(AIndice)); }
constexpr TColor clScrollBar = CouleurSysteme(0);
constexpr TColor clBackground = CouleurSysteme(1);
constexpr TColor clActiveCaption = CouleurSysteme(2);
constexpr TColor clInactiveCaption = CouleurSysteme(3);
constexpr TColor clMenu = CouleurSysteme(4);
constexpr TColor clWindow = CouleurSysteme(5);
constexpr TColor clWindowFrame = CouleurSysteme(6);
constexpr TColor clMenuText = CouleurSysteme(7);
constexpr TColor clWindowText = CouleurSysteme(8);
constexpr TColor clCaptionText = CouleurSysteme(9);
constexpr TColor clActiveBorder = CouleurSysteme(10);
constexpr TColor clInactiveBorder = CouleurSysteme(11);
constexpr TColor clAppWorkSpace = CouleurSysteme(12);
constexpr TColor clHighlight = CouleurSysteme(13);
constexpr TColor clHighlightText = CouleurSysteme(14);
constexpr TColor clBtnFace = CouleurSysteme(15);
constexpr TColor clBtnShadow = CouleurSysteme(16);
constexpr TColor clGrayText = CouleurSysteme(17);
constexpr TColor clBtnText = CouleurSysteme(18);
constexpr TColor clInactiveCaptionText = CouleurSysteme(19);
constexpr TColor clBtnHighlight = CouleurSysteme(20);
constexpr TColor cl3DDkShadow = CouleurSysteme(21);
constexpr TColor cl3DLight = CouleurSysteme(22);
constexpr TColor clInfoText = CouleurSysteme(23);
constexpr TColor clInfoBk = CouleurSysteme(24);
constexpr TColor clHotLight = CouleurSysteme(26);
constexpr TColor clGradientActiveCaption = CouleurSysteme(27);
constexpr TColor clGradientInactiveCaption = CouleurSysteme(28);
constexpr TColor clMenuHighlight = CouleurSysteme(29);
constexpr TColor clMenuBar = CouleurSysteme(30);

// #RRGGBB written the usual way round, stored blue first.
constexpr TColor RGB(uint8_t R, uint8_t G, uint8_t B) { return TColor(R | (G << 8) | (B << 16)); }
constexpr uint8_t GetRValue(TColor C) { return uint8_t(C & 0xFF); }
constexpr uint8_t GetGValue(TColor C) { return uint8_t((C >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor C) { return uint8_t((C >> 16) & 0xFF); }

// The system colours come from a fixed table (the light defaults of the
// original platform), never from the desktop's palette, so that every
// machine draws the same.  An index outside the table gives black.
TColor GetSysColor(int AIndice);
// A system colour resolved through the table; plain colours unchanged (the
// high byte is kept, as the original run time did for clNone).
TColor ColorToRGB(TColor ACouleur);
// The name of a colour constant (clBlack, clWindowText…), else "$" and
// eight hexadecimal digits.
String ColorToString(TColor ACouleur);

// ---------------------------------------------------------------------------
// Geometry: a rectangle covers Left..Right-1 and Top..Bottom-1.

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  void SetWidth(int32_t A) { Right = Left + A; }
  void SetHeight(int32_t A) { Bottom = Top + A; }
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  void Offset(int32_t DX, int32_t DY) { Left += DX; Right += DX; Top += DY; Bottom += DY; }
  void Inflate(int32_t DX, int32_t DY) { Left -= DX; Right += DX; Top -= DY; Bottom += DY; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int32_t X, int32_t Y) { return {X, Y}; }
constexpr TRect Rect(int32_t L, int32_t T, int32_t R, int32_t B) { return {L, T, R, B}; }
constexpr TRect Bounds(int32_t L, int32_t T, int32_t W, int32_t H) { return {L, T, L + W, T + H}; }
// False and an empty result when the two do not overlap.
bool IntersectRect(TRect& AResultat, const TRect& A, const TRect& B);
TRect UnionRect(const TRect& A, const TRect& B);
// Integer A * B / C rounded to the nearest, as the original platform's MulDiv.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);

// ---------------------------------------------------------------------------
// Styles

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
inline constexpr size_t QlNombreValeurs(TFontStyle) { return 4; }
using TFontStyles = TEnsemble<TFontStyle>;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
inline constexpr const char* QlNomsEnumeration(TVerticalAlignment) { return "taAlignTop, taAlignBottom, taVerticalCenter"; }
inline constexpr const char* QlNomEnumeration(TVerticalAlignment) { return "TVerticalAlignment"; }

// The drawing state of a grid cell.
enum TGridDrawStateElement : uint8_t { gdSelected, gdFocused, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
inline constexpr size_t QlNombreValeurs(TGridDrawStateElement) { return 6; }
using TGridDrawState = TEnsemble<TGridDrawStateElement>;

// The drawing state of an item of an owner-drawn list.
enum TOwnerDrawStateElement : uint8_t {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
inline constexpr size_t QlNombreValeurs(TOwnerDrawStateElement) { return 13; }
using TOwnerDrawState = TEnsemble<TOwnerDrawStateElement>;

constexpr uint8_t DEFAULT_CHARSET = 1;

// Font sizes in points follow the pixels per inch of the screen unless a font
// is told otherwise; the screen keeps this value up to date.
int32_t PixelsParPouceEcran();
void SetPixelsParPouceEcran(int32_t APpp);

// Font, pen and brush are plain values with a change counter: a canvas
// compares the counter with what it last handed to its device instead of
// rebuilding the device's objects at every call.
class TFont {
public:
  TFont();
  TFont(const TFont& A) { Assign(A); }
  TFont& operator=(const TFont& A) { Assign(A); return *this; }
  void Assign(const TFont& A);

  const String& Name() const { return FNom; }
  void SetName(const String& A);
  // Negative: the height of the characters in pixels; positive: the height of
  // the character cell; 0: the default height.
  int32_t Height() const { return FHauteur; }
  void SetHeight(int32_t A);
  // Points at PixelsPerInch.
  int32_t Size() const;
  void SetSize(int32_t A);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles A);
  TColor Color() const { return FCouleur; }
  void SetColor(TColor A);
  uint8_t Charset() const { return FJeuCaracteres; }
  void SetCharset(uint8_t A);
  int32_t PixelsPerInch() const { return FPixelsParPouce; }
  void SetPixelsPerInch(int32_t A);
  // The angle of the text's baseline in tenths of a degree, counter-clockwise
  // on screen; TextOut turns its text about the point it is given.
  int32_t Orientation() const { return FOrientation; }
  void SetOrientation(int32_t A);

  uint32_t Version() const { return FVersion; }
  // Called after every change (the controls repaint on it).
  std::function<void()> OnChange;

private:
  void Change();
  String FNom;
  int32_t FHauteur = 0;
  TFontStyles FStyle;
  TColor FCouleur = clWindowText;
  uint8_t FJeuCaracteres = DEFAULT_CHARSET;
  int32_t FPixelsParPouce = 96;
  int32_t FOrientation = 0;
  uint32_t FVersion = 0;
};

class TPen {
public:
  TPen() = default;
  TPen(const TPen& A) { Assign(A); }
  TPen& operator=(const TPen& A) { Assign(A); return *this; }
  void Assign(const TPen& A);

  TColor Color() const { return FCouleur; }
  void SetColor(TColor A);
  int32_t Width() const { return FLargeur; }
  void SetWidth(int32_t A);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle A);
  uint32_t Version() const { return FVersion; }

private:
  void Change() { ++FVersion; }
  TColor FCouleur = clBlack;
  int32_t FLargeur = 1;
  TPenStyle FStyle = psSolid;
  uint32_t FVersion = 0;
};

class TBrush {
public:
  TBrush() = default;
  TBrush(const TBrush& A) { Assign(A); }
  TBrush& operator=(const TBrush& A) { Assign(A); return *this; }
  void Assign(const TBrush& A);

  TColor Color() const { return FCouleur; }
  // A colour makes a clear brush solid again, as the original run time did.
  void SetColor(TColor A);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle A);
  uint32_t Version() const { return FVersion; }

private:
  void Change() { ++FVersion; }
  TColor FCouleur = clWhite;
  TBrushStyle FStyle = bsSolid;
  uint32_t FVersion = 0;
};

} // namespace Quorlin
