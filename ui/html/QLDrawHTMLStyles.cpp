// How a tag's attribute text and its style declarations reach a node, the
// readers of lengths, units, sides and borders, and how a node completes
// its style from its ancestors.
#include "ui/html/QLDrawHTML.h"

#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorlin {

namespace StylesHtml {

// A negative index means the name is not in HtmlAttributeNames; DecodeAttributes relies on that
// sign to skip unknown attributes.
int32_t IndiceAttribut(StringView ANom) { return IndiceNomHtml(HtmlAttributeNames, ANom); }

bool EstChiffreAscii(char16_t c) { return c >= u'0' && c <= u'9'; }

// -1 marks a character that is no hexadecimal digit; the number readers stop or fail on that sign.
int32_t ValeurHexa(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The parts of a text between spaces, empty parts dropped.
std::vector<StringView> Parties(StringView ATexte) {
  // The parts are views on ATexte, so the text must outlive them. Each part holds at least one
  // character, which lets DecodeBorder read p[0] without a test.
  std::vector<StringView> r;
  size_t i = 0;
  while (i < ATexte.size()) {
    while (i < ATexte.size() && ATexte[i] == u' ') ++i;
    const size_t debut = i;
    while (i < ATexte.size() && ATexte[i] != u' ') ++i;
    if (i > debut) r.push_back(ATexte.substr(debut, i - debut));
  }
  return r;
}

// A whole decimal number, or hexadecimal after "$"; false for anything else.
bool LireEntier64(StringView ATexte, int64_t& AValeur) {
  const String t = Trim(ATexte);
  if (t.empty()) return false;
  if (t[0] == u'$') {
    // At most 16 digits after the "$", which is what 64 bits hold, so the shifts below lose no
    // digit. "$1F" gives 31, and "$" alone is refused.
    if (t.size() < 2 || t.size() > 17) return false;
    uint64_t v = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      const int32_t h = ValeurHexa(t[i]);
      if (h < 0) return false;
      v = (v << 4) | static_cast<uint64_t>(h);
    }
    AValeur = static_cast<int64_t>(v);
    return true;
  }
  return TryStrToInt64(t, AValeur);
}

// Attributes that may be written without a value.
bool SansValeurAdmis(StringView ANom) {
  // The comparison is exact and in lower case; DecodeAttributes lowers the name before asking.
  return ANom == u"checked" || ANom == u"disabled" || ANom == u"readonly" || ANom == u"hidden" ||
         ANom == u"quordtrfr" || ANom == u"quorblcds" || ANom == u"ffquordtr" || ANom == u"overrideftsize";
}

// The zero character counts as a delimiter because IsEndOfText takes it as the end of the text.
bool EstDelimiteurNom(char16_t c) { return c == 0 || c == u' ' || c == u'/' || c == u'=' || c == u'>'; }

} // namespace StylesHtml

// ---------------------------------------------------------------------------
// Scanning

bool IsEndOfText(StringView ATexte, size_t APos) { return APos >= ATexte.size() || ATexte[APos] == 0; }

// At the end of the text the position stays where it is, so repeated calls cannot run past it.
void NextChar(StringView ATexte, size_t& APos) {
  if (!IsEndOfText(ATexte, APos)) ++APos;
}

// APasse tells whether the move went beyond ALimite: with a limit of 5, going from 4 to 5 gives
// false and from 5 to 6 gives true. At the end of the text nothing moves and APasse is false.
void NextCharBefore(StringView ATexte, size_t& APos, size_t ALimite, bool& APasse) {
  if (IsEndOfText(ATexte, APos)) {
    APasse = false;
    return;
  }
  ++APos;
  APasse = APos > ALimite;
}

// AFin is excluded and brought back to the length of the text. The test on ADebut comes before
// substr, which would throw on a start beyond the end.
String CopyRange(StringView ATexte, size_t ADebut, size_t AFin) {
  AFin = std::min(AFin, ATexte.size());
  if (AFin <= ADebut) return {};
  return String(ATexte.substr(ADebut, AFin - ADebut));
}

// On success APos stays on the character found, not after it: "ab;c" read up to ";" gives "ab"
// with APos at 2. If none is found the result is empty and APos is at the end, so a caller that
// must tell this from an empty range has to look at APos.
String ReadUntilChars(StringView ATexte, size_t& APos, StringView ACaracteres) {
  const size_t debut = APos;
  while (!IsEndOfText(ATexte, APos)) {
    if (ACaracteres.find(ATexte[APos]) != StringView::npos) return CopyRange(ATexte, debut, APos);
    ++APos;
  }
  return {};
}

// ---------------------------------------------------------------------------
// Attribute text

void THtmlContent::DecodeAttributes(StringView AAttributs) {
  // Each round reads one attribute or steps over one stray character. Every path that loops moves
  // p forward, which is what ends the loop on malformed text. Attributes take effect as they are
  // read, so those before a point where decoding stops remain applied.
  const StringView t = AAttributs;
  size_t p = 0;
  while (true) {
    while (!IsEndOfText(t, p) && t[p] == u' ') ++p;
    if (IsEndOfText(t, p) || t[p] == u'>') return;
    const size_t debut = p;
    while (!IsEndOfText(t, p) && !StylesHtml::EstDelimiteurNom(t[p])) ++p;
    if (p == debut) {
      // A stray "/" or "=".
      ++p;
      continue;
    }
    // Names are lowered here so that the attribute table and SansValeurAdmis can compare exactly.
    const String nom = AnsiLowerCase(t.substr(debut, p - debut));
    const int32_t indice = StylesHtml::IndiceAttribut(nom);
    const char16_t delimiteur = IsEndOfText(t, p) ? 0 : t[p];
    if (delimiteur == u'=') {
      ++p;
      if (IsEndOfText(t, p) || t[p] == u' ' || t[p] == u'>' || t[p] == u'\'') return;
      if (t[p] != u'"') {
        // A bare value runs to the next space or the end of the tag.
        const size_t debutNu = p;
        while (!IsEndOfText(t, p) && t[p] != u' ' && t[p] != u'>') ++p;
        // p is left on the space or ">" that ended the value, and the next round deals with it. A
        // "/" does not end a bare value, so it is passed on as part of it.
        if (indice >= 0) DecodeAttributeValue(indice, t.substr(debutNu, p - debutNu));
        continue;
      }
      // A quoted value may hold spaces, "=" and ">"; a single quote ends
      // the decoding of the tag.
      ++p;
      // A value left unterminated ends the tag's attributes.
      const size_t fin = t.find(u'"', p);
      if (fin == StringView::npos) return;
      // The value of an unknown attribute is skipped whole.
      if (indice >= 0 && fin > p) DecodeAttributeValue(indice, t.substr(p, fin - p));
      // Steps over the closing quote. No space is required after it, so a="1"b="2" gives two
      // attributes.
      p = fin + 1;
      continue;
    }
    // The empty value passed here means the attribute was written by name alone. A known name
    // outside the SansValeurAdmis list has no effect without a value.
    if (indice >= 0 && StylesHtml::SansValeurAdmis(nom)) DecodeAttribute(String(), indice, StringView());
    if (delimiteur == 0 || delimiteur == u'>') return;
    ++p;
  }
}

// The index must be valid, as the table is read without a check; DecodeAttributes calls only with
// an index of 0 or more. An ordinary attribute goes on whole with an empty property name, while
// "style" is cut into declarations that go on one by one.
void THtmlContent::DecodeAttributeValue(int32_t AAttributeIndex, StringView AValeur) {
  size_t p = 0;
  while (p < AValeur.size() && AValeur[p] == u' ') ++p;
  const StringView v = AValeur.substr(p);
  if (HtmlAttributeNames[static_cast<size_t>(AAttributeIndex)] != u"style") {
    DecodeAttribute(String(), AAttributeIndex, v);
    return;
  }
  // Declarations "name: value;".
  size_t i = 0;
  // In "color:red;width:50px" the first round finds ":" at 5 and ";" at 9 and passes "red", then
  // restarts at 10. The second finds ":" at 15 and no ";", so the value runs to the end at 20, and
  // i becomes 21, which ends the loop.
  while (i < v.size()) {
    const size_t deuxPoints = v.find(u':', i);
    // Text left after the last declaration without a ":" is dropped.
    if (deuxPoints == StringView::npos) return;
    const String propriete = AnsiLowerCase(Trim(v.substr(i, deuxPoints - i)));
    size_t debut = deuxPoints + 1;
    while (debut < v.size() && v[debut] == u' ') ++debut;
    size_t fin = v.find(u';', debut);
    if (fin == StringView::npos) fin = v.size();
    // A property with an empty value is still passed on; only an empty name is skipped.
    if (!propriete.empty()) DecodeAttribute(propriete, AAttributeIndex, v.substr(debut, fin - debut));
    i = fin + 1;
  }
}

// The property name is not read here and "style" matches no branch, so a style declaration that
// reaches this method changes nothing; the CSS properties are applied by DecodeStyleProperty.
void THtmlContent::DecodeAttribute(const String&, int32_t AAttributeIndex, StringView AValue) {
  if (AAttributeIndex < 0 || AAttributeIndex >= static_cast<int32_t>(HtmlAttributeNames.size())) return;
  const StringView nom = HtmlAttributeNames[static_cast<size_t>(AAttributeIndex)];
  if (nom == u"id") {
    FId = AValue;
  } else if (nom == u"tobject") {
    // The number of an object the document's owner registered; never an
    // address.
    int64_t id = 0;
    // Without a document, or when the value is not a whole number, FNodeData keeps its value.
    if (FDocument && StylesHtml::LireEntier64(AValue, id)) FNodeData = FDocument->ObjetInscrit(id);
  } else if (nom == u"border") {
    // Zero, or text without a number, leaves the border as it was. Otherwise width, style and
    // colour are set together on the four sides: border="2" with a font ratio of 1.5 gives 3
    // pixels, solid.
    const int32_t n = DecodeAbsInteger(AValue);
    if (n > 0) {
      RemplirCotesPixels(FBorderPixels, EntierTronque(n * FontRatio()));
      RemplirCotesStyles(FBorderStyles, psSolid);
      RemplirCotesCouleurs(FBorderColors, GetCouleurBordure());
    }
  } else if (nom == u"title") {
    FTitle = AValue;
  } else if (nom == u"class") {
    FClass = AValue;
    // FClass is set before the handler runs, so the handler can read it on the node. Attributes
    // written after "class" in the tag are decoded after the handler and can replace what it set.
    if (FDocument && FDocument->FOnDecodeClass) FDocument->FOnDecodeClass(FClass, this);
  } else if (nom == u"onclick") {
    FOnClick = AValue;
  } else if (nom == u"onmouseover") {
    FOnMouseOver = AValue;
  } else if (nom == u"onmouseout") {
    FOnMouseOut = AValue;
  } else if (nom == u"hidden") {
    // The text of the value is not looked at: hidden="no" sets the flag too.
    FHidden = true;
  } else if (nom == u"overrideftsize") {
    FOverrideFtSize = true;
  } else if (nom == u"tag") {
    int64_t v = 0;
    if (StylesHtml::LireEntier64(AValue, v)) FNodeTag = v;
  }
}

// ---------------------------------------------------------------------------
// Lengths

double THtmlContent::FontRatio() const { return FDocument ? static_cast<double>(FDocument->FCnvsFontRatio) : 1.0; }

// Reads a sign, an optional hexadecimal prefix ("$", "x" or "0x") and the digits, then stops at
// the first other character: "12px" gives 12, "-0x1F" gives -31 and "1.5" gives 1. Text without
// digits gives 0, which cannot be told from a real zero. A "%" right after the digits turns the
// number into that share of ABase, so "50%" with a base of 200 gives 100.
int32_t THtmlContent::DecodeInteger(StringView AText, int32_t ABase) {
  size_t i = 0;
  while (i < AText.size() && AText[i] == u' ') ++i;
  bool negatif = false;
  if (i < AText.size() && (AText[i] == u'-' || AText[i] == u'+')) {
    negatif = AText[i] == u'-';
    ++i;
  }
  int32_t base = 10;
  if (i < AText.size() && (AText[i] == u'$' || AText[i] == u'x' || AText[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < AText.size() && AText[i] == u'0' && (AText[i + 1] == u'x' || AText[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  int64_t v = 0;
  bool chiffres = false;
  for (; i < AText.size(); ++i) {
    const int32_t c = base == 16 ? StylesHtml::ValeurHexa(AText[i]) : (StylesHtml::EstChiffreAscii(AText[i]) ? AText[i] - u'0' : -1);
    if (c < 0) break;
    chiffres = true;
    // Saturates rather than wraps.
    v = std::min<int64_t>(v * base + c, cLongueurMax);
  }
  if (!chiffres) return 0;
  double r = static_cast<double>(v);
  // Halves go to the even number under the default rounding mode: 25% of 50 is 12.5 and gives 12.
  // The sign is applied afterwards, so -25% gives -12.
  if (i < AText.size() && AText[i] == u'%') r = std::nearbyint(r * ABase / 100.0);
  const int32_t n = EntierTronque(r);
  return negatif || (!AText.empty() && AText[0] == u'-') ? -n : n;
}

// The base of 0 makes any percentage 0, and the sign is dropped: "-12px" gives 12.
int32_t THtmlContent::DecodeAbsInteger(StringView AText) { return std::abs(DecodeInteger(AText, 0)); }

// Looks for the last digit and takes what follows it as the unit, without regard to case or
// surrounding spaces: "12 PX" is in pixels and "1.5pt" in points. An unknown suffix, or a text
// without digits, is puNotDefined.
TypeParamUnit THtmlContent::DecodeUnit(StringView AText) {
  for (size_t i = AText.size(); i-- > 0;) {
    if (!StylesHtml::EstChiffreAscii(AText[i])) continue;
    const String suite = AnsiLowerCase(Trim(AText.substr(i + 1)));
    if (suite == u"pt") return TypeParamUnit::puPt;
    if (suite == u"px") return TypeParamUnit::puPx;
    if (suite == u"%") return TypeParamUnit::puPerCent;
  }
  return TypeParamUnit::puNotDefined;
}

// Unlike DecodeInteger, the whole text must be a number: "1,5" gives 1.5 but "1.5px" gives 0.
// Words such as "inf", which strtod accepts, and numbers too large for a double are also turned
// into 0.
double THtmlContent::DecodeFloat(StringView AText) {
  std::string t = U8(Trim(AText));
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty()) return 0;
  char* fin = nullptr;
  const double v = std::strtod(t.c_str(), &fin);
  if (fin != t.c_str() + t.size() || !std::isfinite(v)) return 0;
  return v;
}

// Writes at most one of the two results and leaves the other untouched, so the caller must have
// given both a value beforehand. The base of 100 makes a percentage come back as its own number:
// "50%" puts 50 in APercent.
TypeParamUnit THtmlContent::DecodeLength(StringView AText, int32_t& APixels, int32_t& APercent, bool AAllowUnitless) {
  const int32_t v = DecodeInteger(AText, 100);
  const TypeParamUnit unite = DecodeUnit(AText);
  switch (unite) {
  case TypeParamUnit::puPt:
    // At a font ratio of 1, "12pt" gives 12 * 96 / 72 = 16 pixels.
    APixels = EntierTronque(v * FontRatio() * 96.0 / 72.0);
    break;
  case TypeParamUnit::puPx:
    APixels = EntierTronque(v * FontRatio());
    break;
  case TypeParamUnit::puPerCent:
    APercent = v;
    break;
  case TypeParamUnit::puNotDefined:
    // A plain number is taken as it is, without the font ratio. The unit returned remains
    // puNotDefined even when APixels was set.
    if (AAllowUnitless) APixels = v;
    break;
  }
  return unite;
}

bool THtmlContent::DecodeSides(StringView AText, TBorderPixels& APixels, TRect& APercent) {
  // Both results are cleared before anything is read, so an empty text returns false but still
  // wipes the former values.
  APixels = {0, 0, 0, 0};
  APercent = TRect{};
  const std::vector<StringView> parties = StylesHtml::Parties(AText);
  if (parties.empty()) return false;
  // Top, right, bottom, left; one part for all four; no repetition.
  const auto cote = [&](size_t ACote, StringView APartie) {
    // Starts again at 0 for each side, so that a side given in pixels has a percentage of 0.
    int32_t pourcent = 0;
    DecodeLength(APartie, APixels[ACote], pourcent, true);
    switch (ACote) {
    case cCoteHaut: APercent.Top = pourcent; break;
    case cCoteDroite: APercent.Right = pourcent; break;
    case cCoteBas: APercent.Bottom = pourcent; break;
    default: APercent.Left = pourcent; break;
    }
  };
  if (parties.size() == 1) {
    for (size_t c = 0; c < 4; ++c) cote(c, parties[0]);
  } else {
    // The rank of a part serves as the index of its side, so the cCote constants must keep the
    // order of the text. Sides without a part keep the zeros set above, and parts after the fourth
    // are ignored.
    for (size_t c = 0; c < std::min<size_t>(parties.size(), 4); ++c) cote(c, parties[c]);
  }
  return true;
}

// An unknown word leaves AStyle untouched, which lets DecodeBorder try every part over a default.
// "none" and "hidden" count as recognised and give psClear; the relief styles and "double" become
// a plain solid line.
bool THtmlContent::DecodeBorderStyle(StringView AName, TPenStyle& AStyle) {
  if (AName == u"dotted") AStyle = psDot;
  else if (AName == u"dashed") AStyle = psDash;
  else if (AName == u"solid" || AName == u"double" || AName == u"groove" || AName == u"ridge" || AName == u"inset" ||
           AName == u"outset")
    AStyle = psSolid;
  else if (AName == u"none" || AName == u"hidden") AStyle = psClear;
  else return false;
  return true;
}

bool THtmlContent::DecodeBorder(StringView AText, int32_t& AWidth, TPenStyle& AStyle, TColor& AColor) {
  // The parts are views on this copy, so it must live as long as they do.
  const String minuscule = AnsiLowerCase(AText);
  std::vector<StringView> parties = StylesHtml::Parties(minuscule);
  const auto largeur =
      std::find_if(parties.begin(), parties.end(), [](StringView p) { return StylesHtml::EstChiffreAscii(p[0]); });
  // A border needs a width, recognised by its leading digit; a colour such as "#123" starts with
  // "#" and is not mistaken for one. Without a width, as in "none", the results are left
  // untouched.
  if (largeur == parties.end()) return false;
  int32_t pixels = 0, pourcent = 0;
  DecodeLength(*largeur, pixels, pourcent, false);
  AWidth = pixels;
  // Each part is removed once understood, so that only the candidates for a colour remain: from
  // "2px dashed red" the width goes first, then the style, and "red" is left. The words may come
  // in any order.
  parties.erase(largeur);
  AStyle = psSolid;
  for (auto it = parties.begin(); it != parties.end(); ++it)
    if (DecodeBorderStyle(*it, AStyle)) {
      // The loop must end here, since erase invalidates the iterator.
      parties.erase(it);
      break;
    }
  AColor = GetCouleurBordure();
  for (StringView p : parties) {
    TColor c = clNone;
    if (TexteVersCouleur(p, c, clNone)) {
      AColor = c;
      break;
    }
  }
  return true;
}

bool THtmlContent::DecodeBorderAll(StringView AText, TBorderPixels& APixels, TBorderStyles& AStyles,
                                   TBorderColors& AColors) {
  // Works on locals and then fills all four sides whether or not the text was understood. This is
  // how "border: none" removes a border: no width was read, so the sides become 0, psClear and
  // clNone.
  int32_t largeur = 0;
  TPenStyle style = psClear;
  TColor couleur = clNone;
  const bool r = DecodeBorder(AText, largeur, style, couleur);
  if (!r) {
    largeur = 0;
    style = psClear;
    couleur = clNone;
  }
  RemplirCotesPixels(APixels, largeur);
  RemplirCotesStyles(AStyles, style);
  RemplirCotesCouleurs(AColors, couleur);
  return r;
}

// ---------------------------------------------------------------------------
// CSS properties

bool THtmlContent::DecodeStyleProperty(int32_t APropertyIndex, const String& AValue) {
  // The result tells whether the property is handled here, not whether its value was understood:
  // an unknown value for a handled property still returns true.
  if (APropertyIndex < 0 || APropertyIndex >= static_cast<int32_t>(CssPropertyNames.size())) return false;
  const StringView nom = CssPropertyNames[static_cast<size_t>(APropertyIndex)];
  const StringView v = AValue;
  if (nom == u"font-family") {
    String t(v);
    SupprimerCaracteres(t, u"'", true);
    // Only the first name of a list is kept. Without a comma, find gives npos and substr keeps the
    // whole text.
    FftName = t.substr(0, t.find(u','));
  } else if (nom == u"font-size") {
    // Relative keywords need the inherited step first.
    InheritStyle();
    FAttrDecoded = true;
    const int32_t mot = IndiceNomHtml(FontSizeNames, v);
    if (mot >= 0) {
      // The first seven names set a fixed step, whatever was inherited. The next two move the
      // inherited step by one: from an inherited 2, index 7 gives 1 and index 8 gives 3.
      static constexpr int32_t pas[] = {-2, -1, 0, 1, 2, 3, 4};
      if (mot <= 6) FDeltaFtSize = pas[mot];
      else if (mot == 7) --FDeltaFtSize;
      else if (mot == 8) ++FDeltaFtSize;
      return true;
    }
    int32_t pixels = 0, pourcent = 0;
    switch (DecodeLength(v, pixels, pourcent, false)) {
    case TypeParamUnit::puPt:
      // The size is read again in order to keep points as points: "12pt" is stored as 12 with
      // puPt, not as the 16 pixels DecodeLength computed.
      FftSize = DecodeAbsInteger(v);
      FFtUnit = TypeParamUnit::puPt;
      break;
    case TypeParamUnit::puPx:
      // Already multiplied by the font ratio in DecodeLength.
      FftSize = pixels;
      FFtUnit = TypeParamUnit::puPx;
      break;
    default:
      FFtUnit = TypeParamUnit::puNotDefined;
      break;
    }
  } else if (nom == u"font-style") {
    const int32_t i = IndiceNomHtml(FontStyleNames, v);
    if (i < 0) return true;
    // The index is cast straight to the enumeration, so the table of names and the enumerators
    // must stay in the same order. The same holds for every cast from a name index in this method.
    FFontStyle = TypeFontStyle(i);
    if (FFontStyle == TypeFontStyle::ftsItalic || FFontStyle == TypeFontStyle::ftsOblique) FftStyles.Inclure(fsItalic);
    else if (FFontStyle == TypeFontStyle::ftsNormal || FFontStyle == TypeFontStyle::ftsNone) FftStyles.Exclure(fsItalic);
  } else if (nom == u"font-weight") {
    const int32_t i = IndiceNomHtml(FontWeightNames, v);
    if (i >= 0) {
      FFontWeight = TypeFontWeight(i);
      if (FFontWeight == TypeFontWeight::fwBold || FFontWeight == TypeFontWeight::fwBolder) FftStyles.Inclure(fsBold);
      else if (FFontWeight == TypeFontWeight::fwNormal || FFontWeight == TypeFontWeight::fwLighter)
        FftStyles.Exclure(fsBold);
      return true;
    }
    int32_t poids = 0;
    if (!TryStrToInt(Trim(v), poids)) return true;
    // A numeric weight is reduced to two cases: 500 is bold, 400 and below are normal.
    if (poids > 400) {
      FFontWeight = TypeFontWeight::fwBold;
      FftStyles.Inclure(fsBold);
    } else {
      FFontWeight = TypeFontWeight::fwNormal;
      FftStyles.Exclure(fsBold);
    }
  } else if (nom == u"text-decoration") {
    if (v == u"inherit") {
      // Replaces the whole set, so earlier words are forgotten and InheritStyle takes the lines
      // from the ancestors.
      FTextDeco = TypeTextDecos{TypeTextDeco::tdInherit};
      return true;
    }
    TypeTextDeco mot;
    // The value must be a single known word; a list such as "underline line-through" changes
    // nothing.
    if (v == u"underline") {
      FftStyles.Inclure(fsUnderline);
      mot = TypeTextDeco::tdUnderline;
    } else if (v == u"line-through") {
      FftStyles.Inclure(fsStrikeOut);
      mot = TypeTextDeco::tdLineThrough;
    } else if (v == u"none") {
      FftStyles.Exclure(fsUnderline);
      FftStyles.Exclure(fsStrikeOut);
      mot = TypeTextDeco::tdNone;
    } else {
      return true;
    }
    // Any explicit word ends the inheritance of the lines; without this, InheritStyle would add
    // those of the ancestors back, even after "none".
    FTextDeco.Exclure(TypeTextDeco::tdInherit);
    FTextDeco.Inclure(mot);
  } else if (nom == u"text-align") {
    const int32_t i = IndiceNomHtml(HAlignmentNames, v);
    if (i >= 0) FHAlign = TypeHAlignment(i);
  } else if (nom == u"vertical-align") {
    const int32_t i = IndiceNomHtml(VAlignmentNames, v);
    if (i >= 0) FVAlign = TypeVAlignment(i);
  } else if (nom == u"color") {
    TexteVersCouleur(v, FColors[1], FDocument ? FDocument->ColorFont() : clNone);
  } else if (nom == u"background-color") {
    // FColors[0] is the background and FColors[1] the font colour; InheritStyle hands down only
    // the latter.
    TexteVersCouleur(v, FColors[0], clNone);
  } else if (nom == u"width" || nom == u"height") {
    int32_t& pixels = nom == u"width" ? FWidth : FHeight;
    int32_t& pourcent = nom == u"width" ? FWidthPerCent : FHeightPerCent;
    DecodeLength(v, pixels, pourcent, false);
    // Negative sizes become 0. The member that the unit did not concern keeps its earlier value,
    // so a width in per cent does not erase one in pixels.
    pixels = std::max(pixels, 0);
    pourcent = std::max(pourcent, 0);
  } else if (nom == u"border-width") {
    TRect pourcents;
    // The percentages are discarded, so a side given in per cent gets a width of 0.
    DecodeSides(v, FBorderPixels, pourcents);
  } else if (nom == u"border-style") {
    TPenStyle s;
    if (DecodeBorderStyle(v, s)) RemplirCotesStyles(FBorderStyles, s);
  } else if (nom == u"border-color") {
    DecoderCouleurCotes(v, FBorderColors, GetCouleurBordure());
  } else if (nom == u"border-radius") {
    int32_t pourcent = 0;
    if (DecodeLength(v, FBorderRadius, pourcent, true) == TypeParamUnit::puPerCent) FBorderRadius = pourcent;
  } else if (nom == u"outline-width") {
    TRect pourcents;
    DecodeSides(v, FOutlinePixels, pourcents);
  } else if (nom == u"outline-style") {
    DecodeBorderStyle(v, FOutlineStyles[0]);
  } else if (nom == u"outline-color") {
    DecoderCouleurCotes(v, FOutlineColors, GetCouleurBordure());
  } else if (nom == u"outline") {
    DecodeBorderAll(v, FOutlinePixels, FOutlineStyles, FOutlineColors);
  } else if (nom == u"margin") {
    DecodeSides(v, FMarginPixels, FMarginPerCent);
  } else if (nom == u"padding") {
    DecodeSides(v, FPaddingPixels, FPaddingPerCent);
  } else if (nom.starts_with(u"margin-") || nom.starts_with(u"padding-")) {
    const bool marge = nom.starts_with(u"margin-");
    TBorderPixels& pixels = marge ? FMarginPixels : FPaddingPixels;
    TRect& pourcents = marge ? FMarginPerCent : FPaddingPerCent;
    const StringView cote = nom.substr(nom.find(u'-') + 1);
    // Any ending other than left, top or right is taken as the bottom, so a new "margin-" or
    // "padding-" name in CssPropertyNames needs its own case.
    const size_t c = cote == u"left" ? cCoteGauche : cote == u"top" ? cCoteHaut : cote == u"right" ? cCoteDroite : cCoteBas;
    int32_t& pourcent = c == cCoteGauche ? pourcents.Left : c == cCoteHaut ? pourcents.Top : c == cCoteDroite ? pourcents.Right
                                                                                                  : pourcents.Bottom;
    // Touches this side only; "margin" and "padding" reset all four, so the order of the
    // declarations matters.
    DecodeLength(v, pixels[c], pourcent, true);
  } else if (nom == u"border") {
    DecodeBorderAll(v, FBorderPixels, FBorderStyles, FBorderColors);
  } else if (nom.starts_with(u"border-")) {
    // border-left, border-top, border-right, border-bottom
    const StringView cote = nom.substr(7);
    // The longer names such as "border-width" or "border-radius" must be tested before this
    // branch; they share its prefix and would otherwise be read as the bottom side.
    const size_t c = cote == u"left" ? cCoteGauche : cote == u"top" ? cCoteHaut : cote == u"right" ? cCoteDroite : cCoteBas;
    int32_t largeur = 0;
    TPenStyle style = psClear;
    TColor couleur = clNone;
    // An unreadable value leaves the side as it was, whereas "border" clears the four sides.
    if (DecodeBorder(v, largeur, style, couleur)) {
      FBorderPixels[c] = largeur;
      FBorderStyles[c] = style;
      FBorderColors[c] = couleur;
    }
  } else if (nom == u"text-shadow") {
    if (v.find(u"none") != StringView::npos) {
      // SetOff is a defined value, so InheritStyle does not go looking for the shadow of an
      // ancestor.
      FShadowText = TypeOnOffNot::SetOff;
      return true;
    }
    FShadowText = TypeOnOffNot::SetOn;
    std::vector<StringView> parties;
    // Takes up to three parts: in "1px 2px gray" the first is the horizontal offset, the second
    // the vertical one and the third the colour. A missing part leaves its field unchanged. The
    // offsets do not go through the font ratio.
    for (size_t i = 0; parties.size() < 3;) {
      const size_t fin = v.find(u' ', i);
      parties.push_back(v.substr(i, fin == StringView::npos ? StringView::npos : fin - i));
      if (fin == StringView::npos) break;
      i = fin + 1;
    }
    if (parties.size() > 0) FShadowSize.cx = DecodeInteger(parties[0], 100);
    if (parties.size() > 1) FShadowSize.cy = DecodeInteger(parties[1], 100);
    if (parties.size() > 2) TexteVersCouleur(Trim(parties[2]), FShadowClr, clBlack);
  } else if (nom == u"overflow") {
    const int32_t i = IndiceNomHtml(OverflowNames, v);
    if (i >= 0) FOverflowAttribute = TypeOverflowAttribute(i);
  } else if (nom == u"text-overflow") {
    const int32_t i = IndiceNomHtml(TxtOverflowNames, v);
    if (i >= 0) FTxtOverflowAttribute = TypeTxtOverflowAttr(i);
  } else if (nom == u"white-space") {
    const int32_t i = IndiceNomHtml(WhiteSpaceNames, v);
    if (i >= 0) FWhiteSpace = TypeWhiteSpace(i);
  } else if (nom == u"overflow-wrap") {
    const int32_t i = IndiceNomHtml(OverflowWrapNames, v);
    if (i >= 0) FOverflowWrap = TypeOverflowWrap(i);
  } else {
    // line-height, list-style-type, transform: blocks only.
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Inheritance

void THtmlContent::InheritStyle() {
  // These three are worked out anew at each call. The walk then goes from the parent up to the
  // root and mostly fills what is still unset, so the nearest ancestor with a value wins: if the
  // parent has no size and the grandparent has 14, the node gets 14.
  FRelativeHCHeight = nullptr;
  FCumulDeltaFtSize = false;
  FPreStyle = false;
  for (THtmlContent* a = FParent; a; a = a->FParent) {
    if (FftSize == 0 && a->FftSize > 0) {
      // The size and its unit must come from the same ancestor, or the number would be read in the
      // wrong unit.
      FftSize = a->FftSize;
      FFtUnit = a->FFtUnit;
    }
    // A step of 0 stands for "not set", so the search goes on upwards.
    if (FDeltaFtSize == 0) FDeltaFtSize = a->FDeltaFtSize;
    // FFontWeight stays fwInherit, so every level is examined and one bold ancestor is enough. A
    // weight set on the node itself closes this path.
    if (FFontWeight == TypeFontWeight::fwInherit && a->FftStyles.Contient(fsBold)) FftStyles.Inclure(fsBold);
    if (FFontStyle == TypeFontStyle::ftsInherit && a->FftStyles.Contient(fsItalic)) FftStyles.Inclure(fsItalic);
    if (FTextDeco.Contient(TypeTextDeco::tdInherit)) {
      if (a->FftStyles.Contient(fsUnderline)) FftStyles.Inclure(fsUnderline);
      if (a->FftStyles.Contient(fsStrikeOut)) FftStyles.Inclure(fsStrikeOut);
    }
    if (FOlAttribute == TypeOlAttribute::Numeric) FOlAttribute = a->FOlAttribute;
    if (FftName.empty()) FftName = a->FftName;
    if (InheritsFontColor() && FColors[1] == clNone) FColors[1] = a->FColors[1];
    if (FShadowText == TypeOnOffNot::NotDefined) {
      FShadowText = a->FShadowText;
      // An ancestor with SetOff also ends the search, but its offsets and colour are not copied.
      if (a->FShadowText == TypeOnOffNot::SetOn) {
        FShadowSize = a->FShadowSize;
        FShadowClr = a->FShadowClr;
      }
    }
    if (!FOverrideFtSize) FOverrideFtSize = a->FOverrideFtSize;
    // A node that is not an inline is a block, which is why AsBlock is used below without a null
    // test.
    if (THtmlInLine* i = a->AsInLine()) {
      if (i->FInLineType == TypeHtmlInLine::hiSub || i->FInLineType == TypeHtmlInLine::hiSup) {
        // Comes after the step has been taken from this ancestor, so the reduction adds to it;
        // FCumulDeltaFtSize records that it took place.
        --FDeltaFtSize;
        FCumulDeltaFtSize = true;
      } else if (i->FInLineType == TypeHtmlInLine::hiPre) {
        FPreStyle = true;
      }
    } else if (a->AsBlock()->FBlockType == TypeHtmlBlock::hbTh) {
      FftStyles.Inclure(fsBold);
    }
    if (FOverflowAttribute == TypeOverflowAttribute::oaInherit) FOverflowAttribute = a->FOverflowAttribute;
    if (FTxtOverflowAttribute == TypeTxtOverflowAttr::toaInherit) FTxtOverflowAttribute = a->FTxtOverflowAttribute;
    if (FWhiteSpace == TypeWhiteSpace::whsInherit) FWhiteSpace = a->FWhiteSpace;
    if (FOverflowWrap == TypeOverflowWrap::owInherit) FOverflowWrap = a->FOverflowWrap;
    if (FHeightPerCent > 0 && !FRelativeHCHeight) {
      // A height in per cent needs an ancestor with a height in pixels to refer to, and the
      // nearest one is kept. A table met first without such a height cancels the percentage, and
      // the search stops there.
      if (a->FHeight > 0) FRelativeHCHeight = a;
      else if (a->IsBlock() && a->AsBlock()->FBlockType == TypeHtmlBlock::hbTable) FHeightPerCent = 0;
    }
  }
  // With no ancestor to refer to, the percentage is dropped, so a FHeightPerCent above 0 after
  // this call implies that FRelativeHCHeight is set.
  if (!FRelativeHCHeight) FHeightPerCent = 0;
}

} // namespace Quorlin
