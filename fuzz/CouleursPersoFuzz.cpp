// The colour picker's custom-colour lines over any text (UTF-16, two bytes
// a unit, one line per line feed): at most sixteen swatches filled, none
// twice, and the sixteen lines written back read into the same swatches.
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLColorDialogCouleurs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte += char16_t(AData[i] | (AData[i + 1] << 8));
  std::vector<String> lignes;
  size_t debut = 0;
  for (size_t i = 0; i <= texte.size(); ++i)
    if (i == texte.size() || texte[i] == u'\n') {
      lignes.push_back(texte.substr(debut, i - debut));
      debut = i + 1;
    }

  const TCouleursPerso couleurs = RepartirCouleursPerso(lignes);
  for (size_t i = 0; i < couleurs.size(); ++i)
    for (size_t j = i + 1; j < couleurs.size(); ++j)
      if (couleurs[i] != clWhite && couleurs[i] == couleurs[j]) __builtin_trap();
  const std::vector<String> ecrites = EcrireCouleursPerso(couleurs);
  if (ecrites.size() != size_t(KNombreCouleursPerso)) __builtin_trap();
  for (size_t i = 0; i < ecrites.size(); ++i)
    if (LireCouleurPerso(ecrites[i]) != couleurs[i]) __builtin_trap();
  // Free swatches come last.
  const auto libre = std::find(couleurs.begin(), couleurs.end(), clWhite);
  if (std::any_of(libre, couleurs.end(), [](TColor c) { return c != clWhite; })) __builtin_trap();
  if (RepartirCouleursPerso(ecrites) != couleurs) __builtin_trap();
  return 0;
}
