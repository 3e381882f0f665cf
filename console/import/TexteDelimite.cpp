/*
 * Cuts one line in a single left-to-right pass, writing over the caller's vector from its first
 * slot and trimming the surplus at the end.
 */
#include "console/import/TexteDelimite.h"

namespace Quorlin {

void DecouperLigneDelimitee(StringView ALigne, char16_t ASeparateur, std::vector<String>& ACellules) {
  // The strings already in the vector are reused: their storage stays.
  size_t nombre = 0;
  const auto suivante = [&]() -> String& {
    if (nombre == ACellules.size()) ACellules.emplace_back();
    String& c = ACellules[nombre++];
    c.clear();
    return c;
  };
  const size_t nul = ALigne.find(u'\0');
  if (nul != StringView::npos) ALigne = ALigne.substr(0, nul);
  const size_t fin = ALigne.size();
  size_t p = 0;
  while (p < fin) {
    String& cellule = suivante();
    if (ALigne[p] == u'"') {
      ++p;
      while (p < fin) {
        const size_t guillemet = ALigne.find(u'"', p);
        if (guillemet == StringView::npos) {
          cellule.append(ALigne.substr(p));
          p = fin;
          break;
        }
        cellule.append(ALigne.substr(p, guillemet - p));
        p = guillemet + 1;
        // On the line "a""b";c the first find stops after a, the doubled quote adds one quote and
        // the loop goes on with b, so the cells are a"b and c.
        if (p < fin && ALigne[p] == u'"') {
          cellule += u'"';
          ++p;
          continue;
        }
        break;
      }
    } else {
      const size_t debut = p;
      while (p < fin && ALigne[p] != ASeparateur) ++p;
      cellule.assign(ALigne.substr(debut, p - debut));
    }
    if (p < fin && ALigne[p] == ASeparateur) {
      ++p;
      // For "a;" p is now at the end and the loop stops, so the empty last cell has to be added
      // here.
      if (p == fin) suivante();
    }
  }
  ACellules.resize(nombre);
}

} // namespace Quorlin
