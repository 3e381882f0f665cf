#include "database/tables/ChampTri.h"

#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"

#include <algorithm>

namespace Quorlin {

TChampTri::TChampTri(TCustomXi* ATable, const TInfoChamp* AChampOrdre, TComparateurArticles AComparateur)
    : FTable(ATable), FChampOrdre(AChampOrdre), FComparateur(std::move(AComparateur)) {}

bool TChampTri::OrdreStockeValable() const {
  for (size_t i = 1; i < FNumeros.size(); ++i) {
    const uint32_t x = FNumeros[i - 1], y = FNumeros[i];
    const void* rx = FTable->DonneesArticle(x);
    const void* ry = FTable->DonneesArticle(y);
    if (LireEntier(rx, FChampOrdre->FOffset) >= LireEntier(ry, FChampOrdre->FOffset)) return false;
    const int32_t c = FComparateur(rx, ry);
    if (c > 0 || (c == 0 && x >= y)) return false;
  }
  return true;
}

void TChampTri::MettreAJour() {
  if (FTable->NbArticles() > 1) {
    if (FNumeros.size() != static_cast<size_t>(FTable->NbArticles()) ||
        !std::all_of(FNumeros.begin(), FNumeros.end(), [this](uint32_t n) { return FTable->ArticleExiste(n); }))
      FNumeros = FTable->GetNumeros();
    if (!OrdreStockeValable()) {
      FNumeros = Ordonner(FNumeros);
      TEnregistrementTemporaireXi tampon(FTable);
      try {
        for (size_t i = 0; i < FNumeros.size(); ++i) {
          FTable->Lire(FNumeros[i], tampon.Contenu());
          EcrireEntier(tampon.Contenu(), FChampOrdre->FOffset, static_cast<int32_t>(i + 1));
          FTable->Modifier(FNumeros[i], tampon.Contenu());
        }
      } catch (...) {
        FinMiseAJour();
        throw;
      }
    }
  }
  FinMiseAJour();
}

std::vector<uint32_t> TChampTri::Ordonner(const std::vector<uint32_t>& ANumeros) {
  return FTable->TrierNumeros(ANumeros, FComparateur, nullptr, false);
}

TChampTriAvecParente::TChampTriAvecParente(TCustomXi* ATable, const TInfoChamp* AChampOrdre,
                                           const TInfoChamp* AChampParent, TComparateurArticles AComparateurFreres)
    : TChampTri(ATable, AChampOrdre, nullptr), FComparateurFreres(std::move(AComparateurFreres)),
      FOffsetParent(AChampParent->FOffset) {
  FComparateur = [this](const void* a, const void* b) { return ComparerArbre(a, b); };
}

void TChampTriAvecParente::FinMiseAJour() {
  FAscendantsA.clear();
  FAscendantsB.clear();
}

void TChampTriAvecParente::Ascendants(uint32_t ANumero, std::vector<uint32_t>& AChaine) const {
  AChaine.clear();
  AChaine.push_back(ANumero);
  // Stored parents are not trusted: a parent that no longer exists, or one
  // already met (a self-parent, a loop), ends the chain.
  for (const void* r = FTable->DonneesArticle(ANumero); r;) {
    const uint32_t parent = static_cast<uint32_t>(LireEntier(r, FOffsetParent));
    if (parent == 0 || std::find(AChaine.begin(), AChaine.end(), parent) != AChaine.end()) return;
    r = TCustomXi::DonneesSiExiste(FTable, parent);
    if (r) AChaine.push_back(parent);
  }
}

std::vector<uint32_t> TChampTriAvecParente::Ordonner(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> numeros(ANumeros);
  std::sort(numeros.begin(), numeros.end());
  const uint32_t base = FTable->NumeroBase();
  const size_t longueur = static_cast<size_t>(FTable->LongueurLogique());
  auto place = [&](uint32_t n) { return static_cast<size_t>(n - base - 1); };
  // The parent each article is placed under; 0 for a root, as the comparer
  // has it: a parent that no longer exists ends a chain, and so does an
  // article met again (the loop is entered there).
  std::vector<uint32_t> peres(longueur, 0);
  std::vector<uint8_t> etats(longueur, 0);  // 1 on the chain walked, 2 placed
  std::vector<uint32_t> chaine;
  for (uint32_t n : numeros) {
    if (etats[place(n)] == 2) continue;
    chaine.clear();
    for (uint32_t m = n;;) {
      chaine.push_back(m);
      etats[place(m)] = 1;
      const uint32_t p = static_cast<uint32_t>(LireEntier(FTable->DonneesArticle(m), FOffsetParent));
      if (p == 0 || !FTable->ArticleExiste(p)) break;
      peres[place(m)] = p;
      if (etats[place(p)] == 1) {
        peres[place(p)] = 0;
        break;
      }
      if (etats[place(p)] == 2) break;
      m = p;
    }
    for (uint32_t m : chaine) etats[place(m)] = 2;
  }
  // Children lists, each in number order before its sort (ties keep it):
  // group 0 the roots, group 1 + i the children of the article at place i,
  // spanning fils[debuts[g], debuts[g + 1]).
  auto groupe = [&](uint32_t n) { return peres[place(n)] == 0 ? size_t(0) : place(peres[place(n)]) + 1; };
  std::vector<uint32_t> debuts(longueur + 2, 0);
  for (uint32_t n : numeros) ++debuts[groupe(n) + 1];
  for (size_t g = 1; g < debuts.size(); ++g) debuts[g] += debuts[g - 1];
  std::vector<uint32_t> fils(numeros.size());
  std::vector<uint32_t> suivants(debuts.begin(), debuts.end() - 1);
  for (uint32_t n : numeros) fils[suivants[groupe(n)]++] = n;
  for (size_t g = 0; g + 1 < debuts.size(); ++g)
    if (debuts[g + 1] - debuts[g] > 1)
      std::stable_sort(fils.begin() + debuts[g], fils.begin() + debuts[g + 1], [this](uint32_t a, uint32_t b) {
        return FComparateurFreres(FTable->DonneesArticle(a), FTable->DonneesArticle(b)) < 0;
      });
  // Depth first from the roots.
  std::vector<uint32_t> ordre;
  ordre.reserve(numeros.size());
  std::vector<std::pair<uint32_t, uint32_t>> pile{{debuts[0], debuts[1]}};
  while (!pile.empty()) {
    auto& [i, fin] = pile.back();
    if (i == fin) {
      pile.pop_back();
      continue;
    }
    const uint32_t n = fils[i++];
    ordre.push_back(n);
    const size_t g = place(n) + 1;
    if (debuts[g + 1] > debuts[g]) pile.emplace_back(debuts[g], debuts[g + 1]);
  }
  return ordre;
}

int32_t TChampTriAvecParente::ComparerArbre(const void* A, const void* B) {
  if (LireEntier(A, FOffsetParent) == LireEntier(B, FOffsetParent)) return FComparateurFreres(A, B);
  const uint32_t a = FTable->NumeroDeDonnees(A);
  const uint32_t b = FTable->NumeroDeDonnees(B);
  Ascendants(a, FAscendantsA);
  if (std::find(FAscendantsA.begin() + 1, FAscendantsA.end(), b) != FAscendantsA.end()) return 1;
  Ascendants(b, FAscendantsB);
  if (std::find(FAscendantsB.begin() + 1, FAscendantsB.end(), a) != FAscendantsB.end()) return -1;
  // From the roots down while both chains agree, then the first ancestors
  // that differ decide.
  auto ia = FAscendantsA.rbegin(), ib = FAscendantsB.rbegin();
  while (ia != FAscendantsA.rend() && ib != FAscendantsB.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == FAscendantsA.rend() || ib == FAscendantsB.rend()) return 0;
  const int32_t c = FComparateurFreres(FTable->DonneesArticle(*ia), FTable->DonneesArticle(*ib));
  if (c != 0) return c;
  return *ia < *ib ? -1 : 1;
}

TRef<IChampTri> CreerChampTri(TCustomXi* ATable, const TInfoChamp* AChampOrdre, TComparateurArticles AComparateur) {
  return TRef<IChampTri>(Nouveau<TChampTri>(ATable, AChampOrdre, std::move(AComparateur)));
}

TRef<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, const TInfoChamp* AChampOrdre,
                                         const TInfoChamp* AChampParent, TComparateurArticles AComparateurFreres) {
  return TRef<IChampTri>(
      Nouveau<TChampTriAvecParente>(ATable, AChampOrdre, AChampParent, std::move(AComparateurFreres)));
}

} // namespace Quorlin
