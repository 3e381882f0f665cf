// What every producer and reader of the engine's rich texts shares: the
// marker that flags a text as HTML, the vocabulary of the HTML and CSS
// subset, colours and their CSS text, builders of small fragments (escaped
// text, styled spans, images as data URIs, icon-font glyph elements), and
// HTML turned back into plain text.  No state.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <array>
#include <span>
#include <vector>

namespace Quorlin {

// A text is HTML when it begins with this, exactly.
inline constexpr StringView MarqueurTexteHtml = u"<quorlinhtml!>";

QL_EXCEPTION(EMultiPageException, Exception)
QL_EXCEPTION(EContentException, Exception)

QL_ENUMERATION(TypeFontColorStyle, fcsBkg, fcsFont, fcsFrame)
QL_ENUMERATION(TypeHtmlBlock, hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta, hbScript, hbLink, hbH1, hbH2,
               hbH3, hbH4, hbH5, hbH6, hbUl, hbOl, hbLi, hbBlockquote, hbFieldSet, hbLegend, hbCaption)
QL_ENUMERATION(TypeHtmlInLine, hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiText, hiB, hiI, hiBr, hiHr, hiDel, hiIns,
               hiMark, hiDfn, hiCode, hiCite, hiVar, hiKbd, hiSamp, hiAddress, hiInput, hiSelect, hiOption,
               hiTextArea, hiPre, hiImg, hiQuorFont)
QL_ENUMERATION(TypeInputAttribute, iaText, iaSubmit, iaButton, iaCheckbox, iaRadio, iaToggleSwitch, iaChips, iaFlat,
               iaHidden)
QL_ENUMERATION(TypeBlockState, opened, closed)
QL_ENUMERATION(TypeOnOffNot, SetOn, SetOff, NotDefined)
QL_ENUMERATION(TypeVAlignment, vaInherit, vaAlignTop, vaAlignCenter, vaAlignBottom)
QL_ENUMERATION(TypeHAlignment, haLeft, haRight, haCenter, haJustify, haInherit)
QL_ENUMERATION(TypeFontStyle, ftsNormal, ftsItalic, ftsOblique, ftsNone, ftsInherit)
QL_ENUMERATION(TypeFontWeight, fwNormal, fwBold, fwBolder, fwLighter, fwInherit, fwSize)
QL_ENUMERATION(TypeOlAttribute, Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower)
QL_ENUMERATION(TypeUlAttribute, Disc, Square, Circle, Dash, Arrow, ulNone)
QL_ENUMERATION(TypeUrlType, utDefault, utRollOver, utDefaultClair)
QL_ENUMERATION(TypeOverflowAttribute, oaVisible, oaHidden, oaInherit)
QL_ENUMERATION(TypeTxtOverflowAttr, toaClip, toaEllipsis, toaInherit)
QL_ENUMERATION(TypeWhiteSpace, whsNormal, whsNoWrap, whsInherit)
// A word wider than its line: kept whole (and cut), or broken anywhere.
QL_ENUMERATION(TypeOverflowWrap, owNormal, owAnywhere, owInherit)
QL_ENUMERATION(TypeParamUnit, puPt, puPx, puPerCent, puNotDefined)
QL_ENUMERATION(TypeBorder, bTop, bRight, bBottom, bLeft)

using TypeHtmlsBlock = TEnsemble<TypeHtmlBlock>;
using TypeHtmlsInLine = TEnsemble<TypeHtmlInLine>;
using TColorsArray = std::array<TColor, 3>;
using TBorderColors = std::array<TColor, 4>;
using TBorderStyles = std::array<TPenStyle, 4>;
using TBorderPixels = std::array<int32_t, 4>;

// The vocabulary, one text per enumeration value in order; lookups compare
// whole strings, case-sensitive.
extern const std::array<StringView, 23> HtmlBlockNames;
extern const std::array<StringView, 28> HtmlInLineNames;
extern const std::array<StringView, 42> CssPropertyNames;
extern const std::array<StringView, 40> HtmlAttributeNames;
extern const std::array<StringView, 7> ImageDataPrefixes;
extern const std::array<StringView, 4> TextDecorationNames;
extern const std::array<StringView, 5> FontStyleNames;
extern const std::array<StringView, 12> FontSizeNames;
extern const std::array<StringView, 6> FontWeightNames;
extern const std::array<StringView, 5> OlAttributeNames;
extern const std::array<StringView, 6> UlAttributeNames;
extern const std::array<StringView, 9> InputAttributeNames;
extern const std::array<StringView, 5> HAlignmentNames;
extern const std::array<StringView, 4> VAlignmentNames;
extern const std::array<StringView, 3> OverflowNames;
extern const std::array<StringView, 3> TxtOverflowNames;
extern const std::array<StringView, 3> WhiteSpaceNames;
extern const std::array<StringView, 3> OverflowWrapNames;
extern const std::array<StringView, 4> ParamUnitNames;
extern const std::array<StringView, 10> BorderStyleNames;
extern const std::array<StringView, 3> UrlTypeNames;
extern const std::array<StringView, 2> ColorFunctionNames;
extern const std::array<StringView, 11> PlainTextBreakTags;

// Kinds of image of ImageDataPrefixes.
constexpr int32_t ImagePng = 0;
constexpr int32_t ImageJpg = 1;

TypeVAlignment VersTypeVAlignment(TVerticalAlignment A);
TVerticalAlignment DeTypeVAlignment(TypeVAlignment A);

// ---------------------------------------------------------------------------
// Marker

bool EstTexteHtml(StringView ATexte);
// The marker, "[N]" and the HTML; empty for an empty HTML.
String MarquerTexteHtml(StringView AHtml, int32_t AParametre);
// The HTML without marker and "[N]"; N (0 when absent or not a number)
// replaced by ADefaut when 0.
String DecoderTexteHtml(StringView ATexte, int32_t ADefaut, int32_t& AParametre);

// ---------------------------------------------------------------------------
// Escaping: every text of others that enters HTML goes through these.

String EncoderTexteHtml(StringView ATexte);
// CR LF becomes "<br />".
String EncoderTexteMultiligneHtml(StringView ATexte);
// CR removed, LF becomes "<br />".
String EncoderTexteLignesHtml(StringView ATexte);
String EncoderAttributHtml(StringView ATexte);
// Deletes the characters of ACaracteres; without AGarderEspaces, runs of
// spaces shrink to one.
void SupprimerCaracteres(String& ATexte, StringView ACaracteres, bool AGarderEspaces);

// ---------------------------------------------------------------------------
// Colours

// clNone gives "white"; a named colour its name ("Red"), else "#RRGGBB".
String CouleurVersTexteHtml(TColor ACouleur);
// The one colour reader: a name, "#RGB", "#RRGGBB", a number, rgb(…) or
// hsl(…).  Never raises: out-of-range components saturate, and a text that
// is no colour gives ADefaut and False.
bool TexteVersCouleur(StringView ATexte, TColor& ACouleur, TColor ADefaut);
void DecoderCouleurCotes(StringView ATexte, TBorderColors& ACotes, TColor ADefaut);
void CouleursHtmlVides(TColorsArray& ACouleurs);
void CouleursHtml(TColorsArray& ACouleurs, TColor AFond, TColor APolice, TColor ACadre);
void CouleursHtmlAvec(TColorsArray& ACouleurs, TColor ACouleur, TypeFontColorStyle ACase);

// ---------------------------------------------------------------------------
// Fragments

String StyleFonteHtml(TFontStyles AStyles);
String StyleCouleursHtml(const TColorsArray& ACouleurs);
// The text is not escaped: it is HTML already.
String SpanStyleHtml(StringView ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs);
String SpanCouleursHtml(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs);
String StyleMargesHtml(const TRect& AMarges, bool ACommeAttribut);
String BaliseImgHtml(StringView ABase64, int32_t AGenre, const TRect& AMarges, StringView ATitre,
                     StringView AIdentifiant);
// A picture of ours enlarged for the screen is embedded at its stored
// size; empty for no picture or an empty one.
String BaliseImgGraphiqueHtml(const TBitmap* AGraphique, int32_t AGenre, const TRect& AMarges, StringView ATitre,
                              StringView AIdentifiant);
// Base64 broken every 76 characters by CR LF.
String EncoderBase64Lignes(const TBytes& AOctets);
TypeUrlType TypeUrlDeClasse(StringView AClasse);
void AppliquerStyleLien(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur);

String AttributsQuorFontHtml(const TypeInfoChar& AGlyphe, StringView ATitre, int32_t ATaillePt,
                             StringView AStyleEnPlus);
String BaliseQuorFontHtml(const TypeInfoChar& AGlyphe, StringView ATitre, int32_t ATaillePt, StringView AStyleEnPlus,
                          StringView AAttributsEnPlus);
String BaliseQuorFontCodeHtml(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaillePt,
                              StringView AStyleEnPlus);

// ---------------------------------------------------------------------------
// Plain text

// Tags removed, those of ABalises[0..ADernier] replaced by ARemplacement,
// entities decoded, no-break spaces made spaces, trimmed.  Raises only on an
// unterminated or unknown entity.
String HtmlVersTexte(StringView AHtml, std::span<const StringView> ABalises, int32_t ADernier,
                     StringView ARemplacement);
String HtmlVersTexteBrut(StringView AHtml);
String ReduireEspaces(StringView ATexte);

bool CotesNuls(const TBorderPixels& APixels);
bool CotesIdentiques(const TBorderPixels& APixels, const TBorderColors& ACouleurs, const TBorderStyles& AStyles);
void RemplirCotesPixels(TBorderPixels& APixels, int32_t AValeur);
void RemplirCotesCouleurs(TBorderColors& ACouleurs, TColor AValeur);
void RemplirCotesStyles(TBorderStyles& AStyles, TPenStyle AValeur);

} // namespace Quorlin
