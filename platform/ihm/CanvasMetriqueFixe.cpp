#include "platform/ihm/CanvasMetriqueFixe.h"

#include <algorithm>

namespace Quorlin {

namespace {

bool EstPaire(StringView ATexte, size_t AIndice) {
  return AIndice + 1 < ATexte.size() && ATexte[AIndice] >= 0xD800 && ATexte[AIndice] <= 0xDBFF &&
         ATexte[AIndice + 1] >= 0xDC00 && ATexte[AIndice + 1] <= 0xDFFF;
}

// Characters, a surrogate pair counting once.
int32_t NombreCaracteres(StringView ATexte) {
  int32_t n = 0;
  for (size_t i = 0; i < ATexte.size(); i += EstPaire(ATexte, i) ? 2 : 1) ++n;
  return n;
}

// "&&" shows "&", "&x" shows x, a last lone "&" disappears.
String SansPrefixes(StringView ALigne) {
  String s;
  for (size_t i = 0; i < ALigne.size(); ++i) {
    if (ALigne[i] != u'&') {
      s += ALigne[i];
    } else if (i + 1 < ALigne.size()) {
      s += ALigne[++i];
    }
  }
  return s;
}

// The longest start of the line that fits with "..." after it (fewer dots
// when not even they fit).
String AvecEllipse(const String& ALigne, int32_t ALargeur, int32_t AAvance) {
  const int32_t place = ALargeur / AAvance;
  if (NombreCaracteres(ALigne) <= place) return ALigne;
  const int32_t garde = std::max(0, place - 3);
  size_t fin = 0;
  for (int32_t n = 0; n < garde && fin < ALigne.size(); ++n) fin += EstPaire(ALigne, fin) ? 2 : 1;
  return ALigne.substr(0, fin) + String(size_t(std::min(3, std::max(0, place))), u'.');
}

// Greedy breaking at spaces; the blanks where a line breaks are dropped and
// a word wider than the line keeps a line of its own.
void Couper(const String& AParagraphe, int32_t APlace, std::vector<String>& ALignes) {
  size_t debut = 0;
  do {
    size_t fin = debut;
    size_t i = debut;
    while (i < AParagraphe.size()) {
      size_t j = AParagraphe.find(u' ', i);
      if (j == String::npos) j = AParagraphe.size();
      if (fin > debut && NombreCaracteres(StringView(AParagraphe).substr(debut, j - debut)) > APlace) break;
      fin = j;
      i = j + 1;
    }
    ALignes.push_back(AParagraphe.substr(debut, fin - debut));
    debut = fin;
    while (debut < AParagraphe.size() && AParagraphe[debut] == u' ') ++debut;
  } while (debut < AParagraphe.size());
}

} // namespace

int32_t TCanvasMetriqueFixe::Em(const TFont& APolice) {
  const int32_t h = APolice.Height();
  if (h < 0) return -h;
  if (h > 0) return std::max(1, h * 4 / 5);
  return std::max(1, MulDiv(8, APolice.PixelsPerInch(), 72));
}

int32_t TCanvasMetriqueFixe::Avance(const TFont& APolice) { return std::max(1, Em(APolice) / 2); }

// Not a device of any kind: a value that only says "one is here".
uintptr_t TCanvasMetriqueFixe::Handle() const { return reinterpret_cast<uintptr_t>(this); }

TSize TCanvasMetriqueFixe::TextExtent(StringView ATexte) const {
  const int32_t em = Em(*Font());
  return {NombreCaracteres(ATexte) * Avance(*Font()), em + em / 4};
}

TTextMetric TCanvasMetriqueFixe::GetTextMetrics() const {
  const int32_t em = Em(*Font());
  TTextMetric t;
  t.Ascent = em;
  t.Descent = em / 4;
  t.Height = t.Ascent + t.Descent;
  t.InternalLeading = em / 4;
  t.AveCharWidth = t.MaxCharWidth = Avance(*Font());
  return t;
}

TSize TCanvasMetriqueFixe::TextExtentEx(StringView ATexte, int32_t AMaxLargeur, int32_t& ANombre,
                                        std::vector<int32_t>* AExtents) const {
  const int32_t avance = Avance(*Font());
  if (AExtents) AExtents->assign(ATexte.size(), 0);
  ANombre = 0;
  int32_t x = 0;
  for (size_t i = 0; i < ATexte.size();) {
    const size_t n = EstPaire(ATexte, i) ? 2 : 1;
    x += avance;
    if (x <= AMaxLargeur && size_t(ANombre) == i) ANombre = int32_t(i + n);
    if (AExtents)
      for (size_t k = i; k < i + n; ++k) (*AExtents)[k] = x;
    i += n;
  }
  return {x, TextExtent(u"").cy};
}

int32_t TCanvasMetriqueFixe::DrawText(StringView ATexte, TRect& ARect, uint32_t AFormat) {
  const int32_t avance = Avance(*Font());
  const int32_t hauteurLigne = TextExtent(u"").cy;
  const bool uneLigne = AFormat & DT_SINGLELINE;
  const bool coupure = (AFormat & DT_WORDBREAK) && !uneLigne;
  const bool ellipse = AFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);

  std::vector<String> paragraphes(1);
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c != u'\r' && c != u'\n') {
      paragraphes.back() += c;
    } else if (uneLigne) {
      paragraphes.back() += u' ';
      if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    } else {
      if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      paragraphes.emplace_back();
    }
  }
  std::vector<String> lignes;
  if (!ATexte.empty()) {
    const int32_t place = std::max(0, ARect.Width()) / avance;
    for (String& p : paragraphes) {
      if (!(AFormat & DT_NOPREFIX)) p = SansPrefixes(p);
      if (coupure) Couper(p, place, lignes);
      else lignes.push_back(std::move(p));
    }
  }
  int32_t largeur = 0;
  for (String& l : lignes) {
    if (ellipse) l = AvecEllipse(l, std::max(0, ARect.Width()), avance);
    largeur = std::max(largeur, NombreCaracteres(l) * avance);
  }
  const int32_t hauteur = ATexte.empty() ? (uneLigne ? hauteurLigne : 0) : int32_t(lignes.size()) * hauteurLigne;
  if (AFormat & DT_CALCRECT) {
    ARect.Right = ARect.Left + largeur;
    ARect.Bottom = ARect.Top + hauteur;
    return hauteur;
  }
  if (FEnregistrer && !ATexte.empty()) FTraces.push_back({ARect, String(ATexte), AFormat, false, *Font()});
  return hauteur;
}

void TCanvasMetriqueFixe::TextOut(int32_t X, int32_t Y, const String& ATexte) {
  if (!FEnregistrer) return;
  const TSize t = TextExtent(ATexte);
  FTraces.push_back({Bounds(X, Y, t.cx, t.cy), ATexte, 0, true, *Font()});
}

} // namespace Quorlin
