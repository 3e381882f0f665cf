#include "ui/controls/QLColorDialogCouleurs.h"

#include "platform/rtl/Format.h"

#include <algorithm>

namespace Quorlin {

TColor LireCouleurPerso(StringView ALigne) {
  const size_t egal = ALigne.find(u'=');
  if (egal == StringView::npos || egal == 0) return clWhite;
  int32_t valeur = 0;
  if (!TryStrToInt(u"$" + String(ALigne.substr(egal + 1)), valeur)) return clWhite;
  return valeur;
}

TCouleursPerso RepartirCouleursPerso(const std::vector<String>& ALignes) {
  TCouleursPerso couleurs;
  couleurs.fill(clWhite);
  size_t suivante = 0;
  const size_t n = std::min(ALignes.size(), size_t(KNombreCouleursPerso));
  for (size_t i = 0; i < n; ++i) {
    const TColor c = LireCouleurPerso(ALignes[i]);
    if (std::find(couleurs.begin(), couleurs.end(), c) != couleurs.end()) continue;
    couleurs[suivante++] = c;
  }
  return couleurs;
}

std::vector<String> EcrireCouleursPerso(const TCouleursPerso& ACouleurs) {
  std::vector<String> lignes;
  for (size_t i = 0; i < ACouleurs.size(); ++i)
    lignes.push_back(Format(u"Color%s=%.8x", {String(1, char16_t(u'A' + i)), ACouleurs[i]}));
  return lignes;
}

} // namespace Quorlin
