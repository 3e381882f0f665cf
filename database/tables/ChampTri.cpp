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
      FNumeros = FTable->TrierNumeros(FNumeros, FComparateur, nullptr, false);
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
