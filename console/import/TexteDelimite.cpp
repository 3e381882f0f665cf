#include "console/import/TexteDelimite.h"

namespace Quorlin {

void DecouperLigneDelimitee(StringView ALigne, char16_t ASeparateur, std::vector<String>& ACellules) {
  ACellules.clear();
  const size_t nul = ALigne.find(u'\0');
  if (nul != StringView::npos) ALigne = ALigne.substr(0, nul);
  const size_t fin = ALigne.size();
  size_t p = 0;
  while (p < fin) {
    String cellule;
    if (ALigne[p] == u'"') {
      ++p;
      while (p < fin) {
        if (ALigne[p] == u'"') {
          if (p + 1 < fin && ALigne[p + 1] == u'"') {
            cellule += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        cellule += ALigne[p++];
      }
    } else {
      const size_t debut = p;
      while (p < fin && ALigne[p] != ASeparateur) ++p;
      cellule.assign(ALigne.substr(debut, p - debut));
    }
    ACellules.push_back(std::move(cellule));
    if (p < fin && ALigne[p] == ASeparateur) {
      ++p;
      if (p == fin) ACellules.emplace_back();
    }
  }
}

} // namespace Quorlin
