/*
 * Holds the HTML and CSS name tables and the conversions around them: escaping, HTML text carrying
 * a marker and a number, colours to and from text, fragments such as spans and images, and HTML
 * reduced to plain text. The fragment builders rest on each other: style strings are made first,
 * every declaration closed by its own semicolon, then placed in a tag. Attribute values such as
 * titles and identifiers are escaped here, but text content and extra attributes go in as given,
 * so callers must pass them already encoded. Apart from the constant tables nothing is shared, and
 * clNone stands for "no colour" throughout.
 */
#include "ui/html/QLHTMLUtils.h"

#include "foundation/EntitesSgml.h"
#include "platform/crypto/Crypto.h"
#include "platform/xml/EchappementXml.h"
#include "ui/base/QLPNGImage.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// The declared size must follow the list: with too few literals the array ends in empty names,
// with too many it does not compile.
const std::array<StringView, 23> HtmlBlockNames = {
    u"div", u"p",  u"table", u"tr", u"td", u"th", u"head", u"meta",       u"script",   u"link",   u"h1",     u"h2",
    u"h3",  u"h4", u"h5",    u"h6", u"ul", u"ol", u"li",   u"blockquote", u"fieldset", u"legend", u"caption"};
const std::array<StringView, 28> HtmlInLineNames = {
    u"span", u"a",    u"sub",     u"sup",   u"strong", u"em",     u"txt",      u"b",   u"i",   u"br",
    u"hr",   u"del",  u"ins",     u"mark",  u"dfn",    u"code",   u"cite",     u"var", u"kbd", u"samp",
    u"address", u"input", u"select", u"option", u"textarea", u"pre", u"img", u"quorfont"};
const std::array<StringView, 42> CssPropertyNames = {
    u"font-family",    u"font-size",     u"font-style",    u"font-weight",   u"text-decoration", u"text-align",
    u"vertical-align", u"line-height",   u"color",         u"background-color", u"width",        u"height",
    u"border-width",   u"border-style",  u"border-color",  u"border-radius", u"outline-width",   u"outline-style",
    u"outline-color",  u"outline",       u"margin",        u"margin-left",   u"margin-top",      u"margin-right",
    u"margin-bottom",  u"border",        u"border-left",   u"border-top",    u"border-right",    u"border-bottom",
    u"padding",        u"padding-left",  u"padding-top",   u"padding-right", u"padding-bottom",  u"list-style-type",
    u"text-shadow",    u"transform",     u"overflow",      u"text-overflow", u"white-space",
    u"overflow-wrap"};
const std::array<StringView, 40> HtmlAttributeNames = {
    u"id",         u"style",      u"tobject",    u"href",        u"type",       u"value",        u"border",
    u"checked",    u"disabled",   u"down",       u"readonly",    u"name",       u"title",        u"rows",
    u"cols",       u"maxlength",  u"size",       u"src",         u"rowspan",    u"colspan",      u"class",
    u"onclick",    u"onmouseover", u"onmouseout", u"hidden",     u"cellpadding", u"resourceid",  u"quorcode",
    u"quorsup",    u"quorsuptxt", u"quorsupclr", u"quordtrfr",   u"quordtrclr", u"quorblcds",    u"ffquorcode",
    u"ffquorclr",  u"ffquorratio", u"ffquordtr", u"overrideftsize", u"tag"};
// BaliseImgHtml indexes this table by image kind, so the order matters, and entry 0 is also its
// fallback.
const std::array<StringView, 7> ImageDataPrefixes = {
    u"data:image/png;base64,", u"data:image/jpg;base64,",   u"data:image/gif;base64,", u"data:image/tiff;base64,",
    u"data:image/bmp;base64,", u"data:image/x-wmf;base64,", u"data:image/x-emf;base64,"};
const std::array<StringView, 4> TextDecorationNames = {u"inherit", u"underline", u"line-through", u"none"};
const std::array<StringView, 5> FontStyleNames = {u"normal", u"italic", u"oblique", u"none", u"inherit"};
const std::array<StringView, 12> FontSizeNames = {u"xx-small", u"x-small", u"small",   u"medium", u"large", u"x-large",
                                                  u"xx-large", u"smaller", u"larger",  u"length", u"%",     u"inherit"};
const std::array<StringView, 6> FontWeightNames = {u"normal", u"bold", u"bolder", u"lighter", u"inherit", u"size"};
const std::array<StringView, 5> OlAttributeNames = {u"1", u"A", u"a", u"I", u"i"};
const std::array<StringView, 6> UlAttributeNames = {u"disc", u"square", u"circle", u"dash", u"arrow", u""};
const std::array<StringView, 9> InputAttributeNames = {u"text",         u"submit", u"button", u"checkbox", u"radio",
                                                       u"toggleswitch", u"chips",  u"flat",   u"hidden"};
const std::array<StringView, 5> HAlignmentNames = {u"left", u"right", u"center", u"justify", u"inherit"};
const std::array<StringView, 4> VAlignmentNames = {u"inherit", u"top", u"center", u"bottom"};
const std::array<StringView, 3> OverflowNames = {u"visible", u"hidden", u"inherit"};
const std::array<StringView, 3> TxtOverflowNames = {u"clip", u"ellipsis", u"inherit"};
const std::array<StringView, 3> WhiteSpaceNames = {u"normal", u"nowrap", u"inherit"};
const std::array<StringView, 3> OverflowWrapNames = {u"normal", u"anywhere", u"inherit"};
const std::array<StringView, 4> ParamUnitNames = {u"pt", u"px", u"%", u""};
const std::array<StringView, 10> BorderStyleNames = {u"dotted", u"dashed", u"solid", u"double", u"groove",
                                                     u"ridge",  u"inset",  u"outset", u"none",  u"hidden"};
// The position of a name is cast to TypeUrlType in TypeUrlDeClasse, so the order must follow that
// enumeration.
const std::array<StringView, 3> UrlTypeNames = {u"default", u"over", u"clair"};
const std::array<StringView, 2> ColorFunctionNames = {u"rgb", u"hsl"};
// Written without the '<' and compared as prefixes, with case, by HtmlVersTexte: "p" therefore
// also matches "pre". HtmlVersTexteBrut passes the index of the last entry, to be changed along
// with this list.
const std::array<StringView, 11> PlainTextBreakTags = {u"br /", u"ol", u"/ol", u"ul", u"/ul", u"/li",
                                                       u"p",    u"/p", u"div", u"/div", u"br/"};

// Anything that is neither top nor bottom comes out centred.
TypeVAlignment VersTypeVAlignment(TVerticalAlignment A) {
  switch (A) {
    case taAlignTop: return TypeVAlignment::vaAlignTop;
    case taAlignBottom: return TypeVAlignment::vaAlignBottom;
    case taVerticalCenter: break;
  }
  return TypeVAlignment::vaAlignCenter;
}

// The fallback differs from the other direction: a value without a platform equivalent goes to the
// top, not to the centre.
TVerticalAlignment DeTypeVAlignment(TypeVAlignment A) {
  switch (A) {
    case TypeVAlignment::vaAlignCenter: return taVerticalCenter;
    case TypeVAlignment::vaAlignBottom: return taAlignBottom;
    default: return taAlignTop;
  }
}

// ---------------------------------------------------------------------------

bool EstTexteHtml(StringView ATexte) { return ATexte.starts_with(MarqueurTexteHtml); }

// Empty HTML stays empty, without a marker. DecoderTexteHtml gives back only numbers from 1 to
// 999999999; zero, a negative or a longer number returns as its default.
String MarquerTexteHtml(StringView AHtml, int32_t AParametre) {
  if (AHtml.empty()) return {};
  return String(MarqueurTexteHtml) + u"[" + IntToStr(AParametre) + u"]" + String(AHtml);
}

// Accepts text with or without the marker. A leading bracket group is removed whether or not it
// holds a number: "[12]abc" gives 12 and "abc", "[x]abc" gives ADefaut and "abc". Without a
// closing bracket the text is kept whole.
String DecoderTexteHtml(StringView ATexte, int32_t ADefaut, int32_t& AParametre) {
  AParametre = 0;
  StringView reste = EstTexteHtml(ATexte) ? ATexte.substr(MarqueurTexteHtml.size()) : ATexte;
  if (!reste.empty() && reste[0] == u'[') {
    const size_t fin = reste.find(u']', 1);
    if (fin != StringView::npos) {
      const StringView chiffres = reste.substr(1, fin - 1);
      int64_t n = 0;
      // Nine digits at most, so the value always fits in int32_t.
      bool nombre = !chiffres.empty() && chiffres.size() <= 9;
      for (char16_t c : chiffres) {
        // Once a character fails, the flag stays false for the rest of the group, and the digits
        // read so far are not used.
        if (c < u'0' || c > u'9') nombre = false;
        if (nombre) n = n * 10 + (c - u'0');
      }
      if (nombre) AParametre = int32_t(n);
      reste = reste.substr(fin + 1);
    }
  }
  // Zero means "not given", so an explicit "[0]" also yields the default.
  if (AParametre == 0) AParametre = ADefaut;
  return String(reste);
}

// ---------------------------------------------------------------------------

namespace {

// A single pass over the source: inserted text is not searched again. AQuoi must not be empty, or
// the search would never advance.
String Remplacer(StringView ATexte, StringView AQuoi, StringView APar) {
  String r;
  size_t debut = 0;
  for (size_t i; (i = ATexte.find(AQuoi, debut)) != StringView::npos; debut = i + AQuoi.size()) {
    r.append(ATexte.substr(debut, i - debut));
    r.append(APar);
  }
  r.append(ATexte.substr(debut));
  return r;
}

} // namespace

String EncoderTexteHtml(StringView ATexte) { return EchapperXml(ATexte, oexGuillemets); }

// Escaping comes first so that the break tags added afterwards are not escaped themselves. Only a
// full "\r\n" becomes a break here.
String EncoderTexteMultiligneHtml(StringView ATexte) {
  return Remplacer(EncoderTexteHtml(ATexte), u"\r\n", u"<br />");
}

// Dropping every "\r" before replacing "\n" makes Windows and Unix line ends give the same result;
// a lone "\r" disappears.
String EncoderTexteLignesHtml(StringView ATexte) {
  return Remplacer(Remplacer(EncoderTexteHtml(ATexte), u"\r", u""), u"\n", u"<br />");
}

String EncoderAttributHtml(StringView ATexte) { return EchapperXml(ATexte, oexGuillemets); }

// Unless AGarderEspaces is set, runs of spaces shrink to one. The test looks at the output, so
// spaces brought together by a removal shrink too: "a - b" without '-' becomes "a b".
void SupprimerCaracteres(String& ATexte, StringView ACaracteres, bool AGarderEspaces) {
  String r;
  r.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (ACaracteres.find(c) != StringView::npos) continue;
    if (!AGarderEspaces && c == u' ' && !r.empty() && r.back() == u' ') continue;
    r.push_back(c);
  }
  ATexte = std::move(r);
}

// ---------------------------------------------------------------------------
// Colours

namespace {

// Rgb is written 0xRRGGBB, the reverse byte order of TColor; DeRgb converts it.
struct TCouleurNommee {
  const char16_t* Nom;
  uint32_t Rgb;
};

// The CSS and SVG keywords, alphabetical: where two share a value, the
// first found is the name written.
constexpr TCouleurNommee CouleursNommees[] = {
    {u"Aliceblue", 0xF0F8FF}, {u"Antiquewhite", 0xFAEBD7}, {u"Aqua", 0x00FFFF}, {u"Aquamarine", 0x7FFFD4},
    {u"Azure", 0xF0FFFF}, {u"Beige", 0xF5F5DC}, {u"Bisque", 0xFFE4C4}, {u"Black", 0x000000},
    {u"Blanchedalmond", 0xFFEBCD}, {u"Blue", 0x0000FF}, {u"Blueviolet", 0x8A2BE2}, {u"Brown", 0xA52A2A},
    {u"Burlywood", 0xDEB887}, {u"Cadetblue", 0x5F9EA0}, {u"Chartreuse", 0x7FFF00}, {u"Chocolate", 0xD2691E},
    {u"Coral", 0xFF7F50}, {u"Cornflowerblue", 0x6495ED}, {u"Cornsilk", 0xFFF8DC}, {u"Crimson", 0xDC143C},
    {u"Cyan", 0x00FFFF}, {u"Darkblue", 0x00008B}, {u"Darkcyan", 0x008B8B}, {u"Darkgoldenrod", 0xB8860B},
    {u"Darkgray", 0xA9A9A9}, {u"Darkgreen", 0x006400}, {u"Darkgrey", 0xA9A9A9}, {u"Darkkhaki", 0xBDB76B},
    {u"Darkmagenta", 0x8B008B}, {u"Darkolivegreen", 0x556B2F}, {u"Darkorange", 0xFF8C00},
    {u"Darkorchid", 0x9932CC}, {u"Darkred", 0x8B0000}, {u"Darksalmon", 0xE9967A}, {u"Darkseagreen", 0x8FBC8F},
    {u"Darkslateblue", 0x483D8B}, {u"Darkslategray", 0x2F4F4F}, {u"Darkslategrey", 0x2F4F4F},
    {u"Darkturquoise", 0x00CED1}, {u"Darkviolet", 0x9400D3}, {u"Deeppink", 0xFF1493}, {u"Deepskyblue", 0x00BFFF},
    {u"Dimgray", 0x696969}, {u"Dimgrey", 0x696969}, {u"Dodgerblue", 0x1E90FF}, {u"Firebrick", 0xB22222},
    {u"Floralwhite", 0xFFFAF0}, {u"Forestgreen", 0x228B22}, {u"Fuchsia", 0xFF00FF}, {u"Gainsboro", 0xDCDCDC},
    {u"Ghostwhite", 0xF8F8FF}, {u"Gold", 0xFFD700}, {u"Goldenrod", 0xDAA520}, {u"Gray", 0x808080},
    {u"Green", 0x008000}, {u"Greenyellow", 0xADFF2F}, {u"Grey", 0x808080}, {u"Honeydew", 0xF0FFF0},
    {u"Hotpink", 0xFF69B4}, {u"Indianred", 0xCD5C5C}, {u"Indigo", 0x4B0082}, {u"Ivory", 0xFFFFF0},
    {u"Khaki", 0xF0E68C}, {u"Lavender", 0xE6E6FA}, {u"Lavenderblush", 0xFFF0F5}, {u"Lawngreen", 0x7CFC00},
    {u"Lemonchiffon", 0xFFFACD}, {u"Lightblue", 0xADD8E6}, {u"Lightcoral", 0xF08080}, {u"Lightcyan", 0xE0FFFF},
    {u"Lightgoldenrodyellow", 0xFAFAD2}, {u"Lightgray", 0xD3D3D3}, {u"Lightgreen", 0x90EE90},
    {u"Lightgrey", 0xD3D3D3}, {u"Lightpink", 0xFFB6C1}, {u"Lightsalmon", 0xFFA07A}, {u"Lightseagreen", 0x20B2AA},
    {u"Lightskyblue", 0x87CEFA}, {u"Lightslategray", 0x778899}, {u"Lightslategrey", 0x778899},
    {u"Lightsteelblue", 0xB0C4DE}, {u"Lightyellow", 0xFFFFE0}, {u"Lime", 0x00FF00}, {u"Limegreen", 0x32CD32},
    {u"Linen", 0xFAF0E6}, {u"Magenta", 0xFF00FF}, {u"Maroon", 0x800000}, {u"Mediumaquamarine", 0x66CDAA},
    {u"Mediumblue", 0x0000CD}, {u"Mediumorchid", 0xBA55D3}, {u"Mediumpurple", 0x9370DB},
    {u"Mediumseagreen", 0x3CB371}, {u"Mediumslateblue", 0x7B68EE}, {u"Mediumspringgreen", 0x00FA9A},
    {u"Mediumturquoise", 0x48D1CC}, {u"Mediumvioletred", 0xC71585}, {u"Midnightblue", 0x191970},
    {u"Mintcream", 0xF5FFFA}, {u"Mistyrose", 0xFFE4E1}, {u"Moccasin", 0xFFE4B5}, {u"Navajowhite", 0xFFDEAD},
    {u"Navy", 0x000080}, {u"Oldlace", 0xFDF5E6}, {u"Olive", 0x808000}, {u"Olivedrab", 0x6B8E23},
    {u"Orange", 0xFFA500}, {u"Orangered", 0xFF4500}, {u"Orchid", 0xDA70D6}, {u"Palegoldenrod", 0xEEE8AA},
    {u"Palegreen", 0x98FB98}, {u"Paleturquoise", 0xAFEEEE}, {u"Palevioletred", 0xDB7093},
    {u"Papayawhip", 0xFFEFD5}, {u"Peachpuff", 0xFFDAB9}, {u"Peru", 0xCD853F}, {u"Pink", 0xFFC0CB},
    {u"Plum", 0xDDA0DD}, {u"Powderblue", 0xB0E0E6}, {u"Purple", 0x800080}, {u"Red", 0xFF0000},
    {u"Rosybrown", 0xBC8F8F}, {u"Royalblue", 0x4169E1}, {u"Saddlebrown", 0x8B4513}, {u"Salmon", 0xFA8072},
    {u"Sandybrown", 0xF4A460}, {u"Seagreen", 0x2E8B57}, {u"Seashell", 0xFFF5EE}, {u"Sienna", 0xA0522D},
    {u"Silver", 0xC0C0C0}, {u"Skyblue", 0x87CEEB}, {u"Slateblue", 0x6A5ACD}, {u"Slategray", 0x708090},
    {u"Slategrey", 0x708090}, {u"Snow", 0xFFFAFA}, {u"Springgreen", 0x00FF7F}, {u"Steelblue", 0x4682B4},
    {u"Tan", 0xD2B48C}, {u"Teal", 0x008080}, {u"Thistle", 0xD8BFD8}, {u"Tomato", 0xFF6347},
    {u"Turquoise", 0x40E0D0}, {u"Violet", 0xEE82EE}, {u"Wheat", 0xF5DEB3}, {u"White", 0xFFFFFF},
    {u"Whitesmoke", 0xF5F5F5}, {u"Yellow", 0xFFFF00}, {u"Yellowgreen", 0x9ACD32},
};

// The casts keep the low byte of each shift: 0xFF8C00 gives 255, 140, 0.
TColor DeRgb(uint32_t ARgb) { return RGB(uint8_t(ARgb >> 16), uint8_t(ARgb >> 8), uint8_t(ARgb)); }

// ASCII letters only, which is enough for the colour names and independent of the locale.
char16_t Minuscule(char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; }

bool EgauxSansCasse(StringView A, StringView B) {
  // Needed before the loop, which indexes both texts with the same i.
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (Minuscule(A[i]) != Minuscule(B[i])) return false;
  return true;
}

// Returns -1 for a character that is no digit. Letters give 10 to 15, and LireNombre rejects them
// in base 10 through its d >= ABase test.
int ValeurHexa(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

// A number read as 0xRRGGBB; beyond 0xFFFFFF it saturates.
bool LireNombre(StringView AChiffres, int ABase, uint32_t& AValeur) {
  if (AChiffres.empty()) return false;
  uint64_t v = 0;
  for (char16_t c : AChiffres) {
    const int d = ValeurHexa(c);
    if (d < 0 || d >= ABase) return false;
    // Capping at each step, not only at the end, keeps v small however many digits follow, so the
    // multiplication cannot overflow.
    v = std::min<uint64_t>(v * uint64_t(ABase) + uint64_t(d), 0x1000000);
  }
  AValeur = uint32_t(std::min<uint64_t>(v, 0xFFFFFF));
  return true;
}

// Tries the forms in a fixed order: empty, '#' or 'x' followed by hexadecimal, a name, then '$'
// hexadecimal or decimal. On failure ACouleur is left untouched, and TexteVersCouleur puts its
// default there.
bool NomVersCouleur(StringView ATexte, TColor& ACouleur) {
  if (ATexte.empty()) {
    ACouleur = clBlack;
    return true;
  }
  uint32_t rgb = 0;
  // Testing 'x' before the names hides none of them, since no entry of the table starts with that
  // letter.
  if (ATexte[0] == u'#' || ATexte[0] == u'x') {
    StringView chiffres = ATexte.substr(1);
    // Declared outside the test because chiffres becomes a view on it and is read after the block.
    String etendu;
    if (ATexte[0] == u'#' && chiffres.size() == 3) {
      // "#RGB" is the short form of "#RRGGBB".
      for (char16_t c : chiffres) etendu.append(2, c);
      chiffres = etendu;
    }
    if (!LireNombre(chiffres, 16, rgb)) return false;
    ACouleur = DeRgb(rgb);
    return true;
  }
  StringView nom = ATexte;
  // The prefix is dropped only when something follows it: "claRed" is looked up as "Red".
  if (nom.size() > 3 && EgauxSansCasse(nom.substr(0, 3), u"cla")) nom = nom.substr(3);
  if (EgauxSansCasse(nom, u"null")) {
    ACouleur = clBlack;
    return true;
  }
  for (const TCouleurNommee& c : CouleursNommees)
    if (EgauxSansCasse(nom, c.Nom)) {
      ACouleur = DeRgb(c.Rgb);
      return true;
    }
  // Reads ATexte, not the shortened name, so a number behind the prefix is refused. Decimal
  // numbers are 0xRRGGBB too: "255" is blue, not red.
  const bool ok = ATexte[0] == u'$' ? LireNombre(ATexte.substr(1), 16, rgb) : LireNombre(ATexte, 10, rgb);
  if (!ok) return false;
  ACouleur = DeRgb(rgb);
  return true;
}

// One channel of the usual HSL conversion: p is the lowest level, q the highest, t the position on
// the hue circle. It rises from p to q up to 1/6, stays at q up to 1/2, falls back to p at 2/3 and
// stays there.
float TeinteVersRgb(float p, float q, float t) {
  // One turn of correction is enough, as callers shift a hue between 0 and 1 by no more than a
  // third.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

// Clamped before narrowing, since float rounding may land just outside the range and would wrap in
// a byte. 0.5 gives 127.5, rounded to 128.
uint8_t Canal(float A) { return uint8_t(std::clamp(std::lround(A * 255), 0L, 255L)); }

} // namespace

String CouleurVersTexteHtml(TColor ACouleur) {
  // Reading the result back gives white, not clNone, so the style builders below test for clNone
  // before calling this.
  if (ACouleur == clNone) return u"white";
  // System colours are resolved to real ones first; the mask leaves just the three channels.
  const TColor c = ColorToRGB(ACouleur) & 0xFFFFFF;
  const uint32_t rgb = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
  // The first match wins, so 0x00FFFF is written "Aqua" and never "Cyan". Without a match the
  // result is '#' and six digits, which TexteVersCouleur reads back.
  for (const TCouleurNommee& n : CouleursNommees)
    if (n.Rgb == rgb) return n.Nom;
  return u"#" + IntToHex(rgb, 6);
}

// Text without a parenthesis is a name or a number, otherwise an rgb or hsl function. ACouleur is
// set on every path, to ADefaut when the result is false.
bool TexteVersCouleur(StringView ATexte, TColor& ACouleur, TColor ADefaut) {
  const size_t parenthese = ATexte.find(u'(');
  if (parenthese == StringView::npos) {
    if (NomVersCouleur(ATexte, ACouleur)) return true;
    ACouleur = ADefaut;
    return false;
  }
  // Leaves no room for a three-letter function name before the parenthesis.
  if (parenthese < 3) {
    ACouleur = ADefaut;
    return false;
  }
  bool hsl = false;
  // Lower case only. The search accepts longer names as well: in "rgba(" the extra letter is
  // skipped like any other non-digit.
  size_t fin = ATexte.find(u"rgb");
  if (fin == StringView::npos) {
    fin = ATexte.find(u"hsl");
    hsl = true;
  }
  if (fin == StringView::npos) {
    ACouleur = ADefaut;
    return false;
  }
  // Components not found stay 0.
  int64_t composantes[3] = {0, 0, 0};
  int trouvees = 0;
  int64_t courante = 0;
  bool dansNombre = false;
  // Stops after three numbers, so an alpha value is ignored. A number is stored only when a
  // non-digit ends it, the comma or the closing parenthesis. Signs and percent marks are just
  // separators, and a decimal point splits a number in two.
  for (size_t i = fin + 3; i < ATexte.size() && trouvees < 3; ++i) {
    const char16_t c = ATexte[i];
    if (c >= u'0' && c <= u'9') {
      // Saturates long before any overflow.
      courante = std::min<int64_t>(courante * 10 + (c - u'0'), 100000);
      dansNombre = true;
    } else if (dansNombre) {
      composantes[trouvees++] = courante;
      courante = 0;
      dansNombre = false;
    }
  }
  if (!hsl) {
    // Limited to 255 before the cast: 300 gives 255, where the cast alone would give 44.
    ACouleur = RGB(uint8_t(std::min<int64_t>(composantes[0], 255)), uint8_t(std::min<int64_t>(composantes[1], 255)),
                   uint8_t(std::min<int64_t>(composantes[2], 255)));
    return true;
  }
  // Hue becomes a fraction of a turn and is capped, not wrapped: 400 counts as 360.
  const float h = float(std::min<int64_t>(composantes[0], 360)) / 360;
  const float s = float(std::min<int64_t>(composantes[1], 100)) / 100;
  const float l = float(std::min<int64_t>(composantes[2], 100)) / 100;
  // Without saturation the colour is a grey of that lightness, so the three channels start equal.
  float r = l, g = l, b = l;
  if (s > 0) {
    // For hsl(0, 100%, 50%), q is 1 and p is 0; red is read at 1/3 and gets 1, while green at 0
    // and blue at 2/3 get 0: pure red.
    const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    r = TeinteVersRgb(p, q, h + 1.0f / 3);
    g = TeinteVersRgb(p, q, h);
    b = TeinteVersRgb(p, q, h - 1.0f / 3);
  }
  ACouleur = RGB(Canal(r), Canal(g), Canal(b));
  return true;
}

// All sides take the one colour read. Unreadable text gives ADefaut, whereas empty text reads as
// black.
void DecoderCouleurCotes(StringView ATexte, TBorderColors& ACotes, TColor ADefaut) {
  TColor c = clNone;
  if (!TexteVersCouleur(ATexte, c, clNone)) c = ADefaut;
  ACotes.fill(c);
}

void CouleursHtmlVides(TColorsArray& ACouleurs) { ACouleurs.fill(clNone); }

void CouleursHtml(TColorsArray& ACouleurs, TColor AFond, TColor APolice, TColor ACadre) {
  // The order must match the values of TypeFontColorStyle, because StyleCouleursHtml reads the
  // array by that enumeration.
  ACouleurs = {AFond, APolice, ACadre};
}

// Empties the array first, so the colour given is the only one left in it. ACase must be a valid
// index.
void CouleursHtmlAvec(TColorsArray& ACouleurs, TColor ACouleur, TypeFontColorStyle ACase) {
  CouleursHtmlVides(ACouleurs);
  ACouleurs[size_t(ACase)] = ACouleur;
}

// ---------------------------------------------------------------------------
// Fragments

String StyleFonteHtml(TFontStyles AStyles) {
  // With no style at all, the three properties are written out as neutral values, which cancels
  // what the text would inherit from its surroundings.
  if (AStyles.EstVide()) return Format(u"text-decoration:%s; font-weight: normal; font-style: normal;", {u"none"});
  // The weight is always stated, bold or normal; the other properties appear only when their style
  // is set.
  String r = AStyles.Contient(fsBold) ? u"font-weight:bold;" : u"font-weight:normal;";
  if (AStyles.Contient(fsItalic)) r += u" font-style:italic;";
  if (AStyles.Contient(fsUnderline)) r += u" text-decoration:underline;";
  if (AStyles.Contient(fsStrikeOut)) r += u" text-decoration:line-through;";
  return r;
}

namespace {

bool AvecCouleur(const TColorsArray& A) {
  return std::any_of(A.begin(), A.end(), [](TColor c) { return c != clNone; });
}

} // namespace

// A slot at clNone writes nothing, so the result is empty when no colour is set. Each part ends in
// a semicolon and can be joined without a separator.
String StyleCouleursHtml(const TColorsArray& ACouleurs) {
  String r;
  const TColor police = ACouleurs[size_t(TypeFontColorStyle::fcsFont)];
  const TColor fond = ACouleurs[size_t(TypeFontColorStyle::fcsBkg)];
  const TColor cadre = ACouleurs[size_t(TypeFontColorStyle::fcsFrame)];
  if (police != clNone) r += Format(u"%s: %s;", {u"color", CouleurVersTexteHtml(police)});
  if (fond != clNone) r += Format(u"%s: %s;", {u"background-color", CouleurVersTexteHtml(fond)});
  if (cadre != clNone) r += Format(u"%s: 1px %s solid;", {u"border", CouleurVersTexteHtml(cadre)});
  return r;
}

// ATexte goes in as it is and may hold markup. With neither style nor colour it comes back without
// a span; with a colour alone, the neutral font style is still written after it.
String SpanStyleHtml(StringView ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs) {
  const bool couleur = AvecCouleur(ACouleurs);
  if (AStyles.EstVide() && !couleur) return String(ATexte);
  const String style = couleur ? StyleCouleursHtml(ACouleurs) + u" " + StyleFonteHtml(AStyles) : StyleFonteHtml(AStyles);
  return Format(u"<span style=\"%s\">%s</span>", {style, String(ATexte)});
}

String SpanCouleursHtml(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs) {
  // Without a colour the whole span is left out, and AAttributs with it.
  if (!AvecCouleur(ACouleurs)) return String(ATexte);
  return Format(u"<span %s style=\"%s\">%s</span>", {String(AAttributs), StyleCouleursHtml(ACouleurs), String(ATexte)});
}

// Zero margins give an empty string, so no empty attribute is written. CSS wants top, right,
// bottom, left: a rectangle with Left 1, Top 2, Right 3, Bottom 4 gives "2px 3px 4px 1px".
String StyleMargesHtml(const TRect& AMarges, bool ACommeAttribut) {
  if (AMarges == TRect{}) return {};
  const String style = Format(u"%s: %dpx %dpx %dpx %dpx;", {u"margin", AMarges.Top, AMarges.Right, AMarges.Bottom,
                                                            AMarges.Left});
  return ACommeAttribut ? Format(u"style=\"%s\"", {style}) : style;
}

String BaliseImgHtml(StringView ABase64, int32_t AGenre, const TRect& AMarges, StringView ATitre,
                     StringView AIdentifiant) {
  // The optional parts carry their own trailing space, so a missing one leaves no gap in the tag.
  const String id = AIdentifiant.empty() ? String() : Format(u"id=\"%s\" ", {EncoderAttributHtml(AIdentifiant)});
  const String titre = ATitre.empty() ? String() : Format(u"title=\"%s\" ", {EncoderAttributHtml(ATitre)});
  // A kind outside the table falls back to the first prefix instead of reading past its end.
  const size_t genre = AGenre >= 0 && size_t(AGenre) < ImageDataPrefixes.size() ? size_t(AGenre) : 0;
  return Format(u"<img %s%s%s src=\"%s%s\"/>", {id, titre, StyleMargesHtml(AMarges, true),
                                                String(ImageDataPrefixes[genre]), String(ABase64)});
}

// Breaks the text every 76 characters, the MIME line length, with no break after the last line.
// Two characters added per 76 is one per 38, hence the reserved size: 152 characters hold one
// break and end as 154.
String EncoderBase64Lignes(const TBytes& AOctets) {
  const std::string brut = EncoderBase64(AOctets.data(), AOctets.size());
  String r;
  r.reserve(brut.size() + brut.size() / 38);
  for (size_t i = 0; i < brut.size(); ++i) {
    if (i > 0 && i % 76 == 0) r += u"\r\n";
    r.push_back(char16_t(brut[i]));
  }
  return r;
}

// Gives an empty string, not a broken tag, when there is no bitmap, when it has no surface or when
// encoding yields no bytes.
String BaliseImgGraphiqueHtml(const TBitmap* AGraphique, int32_t AGenre, const TRect& AMarges, StringView ATitre,
                              StringView AIdentifiant) {
  if (!AGraphique || AGraphique->Width() <= 0 || AGraphique->Height() <= 0) return {};
  TBytes octets;
  const auto* png = dynamic_cast<const TQLPngImage*>(AGraphique);
  // An upscaled image that came from a resource is encoded from its clone without DPI scaling. If
  // that throws, the bitmap as it stands is encoded instead, so the image is still produced.
  if (png && png->FUpscaled && !png->FNomRessource.empty()) {
    try {
      octets = png->CloneNoDPI()->EnregistrerPng();
    } catch (const Exception&) {
      octets = AGraphique->EnregistrerPng();
    }
  } else {
    octets = AGraphique->EnregistrerPng();
  }
  if (octets.empty()) return {};
  return BaliseImgHtml(EncoderBase64Lignes(octets), AGenre, AMarges, ATitre, AIdentifiant);
}

// The comparison is exact, case included; an unknown class is an ordinary link.
TypeUrlType TypeUrlDeClasse(StringView AClasse) {
  for (size_t i = 0; i < UrlTypeNames.size(); ++i)
    if (UrlTypeNames[i] == AClasse) return TypeUrlType(i);
  return TypeUrlType::utDefault;
}

// Only the underline is changed; other styles already in AStyles are kept.
void AppliquerStyleLien(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur) {
  if (AType == TypeUrlType::utRollOver)
    AStyles.Exclure(fsUnderline);
  else
    AStyles.Inclure(fsUnderline);
  // These are TColor values, with red in the low byte: 0xD25214 is red 0x14, green 0x52, blue
  // 0xD2.
  ACouleur = AType == TypeUrlType::utDefaultClair ? TColor(0xFFFD74) : TColor(0xD25214);
}

// Collects the style declarations and the attributes in two strings, and joins them at the end
// around the glyph code. Every attribute ends with a space, and values equal to the default are
// left out to keep the tag short.
String AttributsQuorFontHtml(const TypeInfoChar& AGlyphe, StringView ATitre, int32_t ATaillePt,
                             StringView AStyleEnPlus) {
  String style;
  if (ATaillePt != 0) style += Format(u"font-size: %dpt;", {ATaillePt});
  if (AGlyphe.FontColor != clNone) style += Format(u"color: %s; ", {CouleurVersTexteHtml(AGlyphe.FontColor)});
  // Only bottom and centre are written; top alignment adds no declaration.
  const TVerticalAlignment va = AGlyphe.InfoSuperposition.SuperposVAlign;
  if (va == taAlignBottom) style += Format(u"vertical-align: %s;", {u"bottom"});
  if (va == taVerticalCenter) style += Format(u"vertical-align: %s;", {u"center"});
  if (AGlyphe.BkgColor != clNone) style += Format(u"background-color: %s;", {CouleurVersTexteHtml(AGlyphe.BkgColor)});

  String attributs;
  if (!ATitre.empty()) attributs += Format(u"title=\"%s\" ", {EncoderAttributHtml(ATitre)});
  if (AGlyphe.DetourageForce) attributs += u"quordtrfr ";
  if (AGlyphe.DetourageColor != clNone)
    attributs += Format(u"quordtrclr=\"%s\" ", {CouleurVersTexteHtml(AGlyphe.DetourageColor)});
  if (AGlyphe.AvecRondBlancDessous) attributs += u"quorblcds ";
  const TypeInfoSuperposition& s = AGlyphe.InfoSuperposition;
  // Overlay text takes precedence: when there is some, the overlay symbol is not written.
  if (!s.SuperposText.empty())
    attributs += Format(u"quorsuptxt=\"%s\" ", {EncoderAttributHtml(s.SuperposText)});
  else if (s.Superposition != TypeQuorFontSuperposition::fsNone)
    attributs += Format(u"quorsup=\"%s\" ", {NomValeur(s.Superposition)});
  if (s.SuperposClr != TypeQuorFontColor::fcNone)
    attributs += Format(u"quorsupclr=\"%s\" ", {NomValeur(s.SuperposClr)});
  // Only the first entry is written, and only once initialised. The emptiness test must come
  // first, since front() needs an element.
  if (!AGlyphe.FullFrameSuperpositionInfo.empty() && AGlyphe.FullFrameSuperpositionInfo.front().FFInitialized()) {
    const TypeFullFrameSuperpositionInfoChar& f = AGlyphe.FullFrameSuperpositionInfo.front();
    attributs += Format(u"ffquorcode=\"%s\" ", {EncoderAttributHtml(f.FullFrameCharsString())});
    if (f.Ratio != TypeQuorFontRatio::rGrand) attributs += Format(u"ffquorratio=\"%s\" ", {NomValeur(f.Ratio)});
    if (f.QuorFontColor != TypeQuorFontColor::fcNone)
      attributs += Format(u"ffquorclr=\"%s\" ", {NomValeur(f.QuorFontColor)});
    if (f.Detoure) attributs += u"ffquordtr ";
  }
  // AStyleEnPlus comes from the caller and is escaped; the style built above holds only generated
  // values and is not.
  return Format(u"%s%s=\"%s\" style=\"%s%s\"", {attributs, u"quorcode", EncoderAttributHtml(String(1, AGlyphe.FCodeChar)),
                                                style, EncoderAttributHtml(AStyleEnPlus)});
}

// AAttributsEnPlus is copied without escaping, so it must already be valid attribute text.
String BaliseQuorFontHtml(const TypeInfoChar& AGlyphe, StringView ATitre, int32_t ATaillePt, StringView AStyleEnPlus,
                          StringView AAttributsEnPlus) {
  return Format(u"<%s %s %s/>", {u"quorfont", AttributsQuorFontHtml(AGlyphe, ATitre, ATaillePt, AStyleEnPlus),
                                 String(AAttributsEnPlus)});
}

// Shortcut for a plain glyph: only the code and the colour are chosen, in the normal state and
// ratio.
String BaliseQuorFontCodeHtml(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaillePt,
                              StringView AStyleEnPlus) {
  return BaliseQuorFontHtml(TypeInfoChar::CreateBasic(ACode, ACouleur, TypeQuorFontState::efsNormal,
                                                      TypeQuorFontRatio::rNormal),
                            ATitre, ATaillePt, AStyleEnPlus, u"");
}

// ---------------------------------------------------------------------------
// Plain text

namespace {

// Removes everything up to the space character, so tabs and line ends too, but not the no-break
// space. The result is a view on the argument, which must outlive it.
StringView Rogner(StringView A) {
  while (!A.empty() && A.front() <= u' ') A.remove_prefix(1);
  while (!A.empty() && A.back() <= u' ') A.remove_suffix(1);
  return A;
}

} // namespace

// Removes the tags, putting ARemplacement in place of those whose beginning is listed in ABalises
// up to index ADernier included. Tags go before the entities are decoded, so that an escaped "<"
// ends up as visible text and is not taken for a tag.
String HtmlVersTexte(StringView AHtml, std::span<const StringView> ABalises, int32_t ADernier,
                     StringView ARemplacement) {
  String texte(AHtml);
  size_t curseur = 0;
  for (;;) {
    const size_t ouvrant = texte.find(u'<', curseur);
    // A '<' without a later '>' ends the search, and the rest of the text is kept as it is.
    if (ouvrant == String::npos) break;
    const size_t fermant = texte.find(u'>', ouvrant);
    if (fermant == String::npos) break;
    curseur = ouvrant;
    const StringView balise = StringView(texte).substr(ouvrant + 1, std::min<size_t>(6, fermant - ouvrant - 1));
    const size_t longueur = fermant - ouvrant + 1;
    // A tag is replaced only if at least 7 characters follow it and it is at least two characters
    // longer than the replacement; otherwise it is simply erased. With a space, "a</p>bcdefgh"
    // gives "a bcdefgh", as 7 characters follow.
    bool remplacer = texte.size() - (fermant + 1) >= 7 && ARemplacement.size() + 1 < longueur;
    if (remplacer) {
      remplacer = false;
      // Bounded by the table as well as by ADernier, so an index too large does no harm and a
      // negative one replaces nothing.
      for (int32_t i = 0; i <= ADernier && size_t(i) < ABalises.size(); ++i)
        if (balise.starts_with(ABalises[size_t(i)])) remplacer = true;
    }
    if (remplacer) {
      texte.replace(ouvrant, longueur, ARemplacement);
      // Past the replacement, whatever it holds.
      curseur = ouvrant + ARemplacement.size();
    } else {
      texte.erase(ouvrant, longueur);
    }
  }
  texte = RemplacerEntites(texte, EntitesHtml(), false);
  // Done before trimming, because Rogner does not remove no-break spaces; leading and trailing
  // ones then go as well.
  std::replace(texte.begin(), texte.end(), u'\u00A0', u' ');
  return String(Rogner(texte));
}

// 10 is the index of the last entry of PlainTextBreakTags, not the number of entries.
String HtmlVersTexteBrut(StringView AHtml) { return HtmlVersTexte(AHtml, PlainTextBreakTags, 10, u" "); }

// Trims both ends and shrinks runs of spaces to one. Tabs and line ends inside the text are kept.
String ReduireEspaces(StringView ATexte) {
  String r;
  for (char16_t c : Rogner(ATexte)) {
    if (c == u' ' && !r.empty() && r.back() == u' ') continue;
    r.push_back(c);
  }
  return r;
}

bool CotesNuls(const TBorderPixels& APixels) {
  return std::all_of(APixels.begin(), APixels.end(), [](int32_t p) { return p == 0; });
}

// Compares each side with the first one, separately for widths, colours and styles; all three must
// be uniform.
bool CotesIdentiques(const TBorderPixels& APixels, const TBorderColors& ACouleurs, const TBorderStyles& AStyles) {
  auto pareils = [](const auto& A) { return std::all_of(A.begin(), A.end(), [&](auto v) { return v == A[0]; }); };
  return pareils(APixels) && pareils(ACouleurs) && pareils(AStyles);
}

void RemplirCotesPixels(TBorderPixels& APixels, int32_t AValeur) { APixels.fill(AValeur); }
void RemplirCotesCouleurs(TBorderColors& ACouleurs, TColor AValeur) { ACouleurs.fill(AValeur); }
void RemplirCotesStyles(TBorderStyles& AStyles, TPenStyle AValeur) { AStyles.fill(AValeur); }

} // namespace Quorlin
