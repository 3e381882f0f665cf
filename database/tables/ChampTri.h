// Sort fields: an integer field of each article that holds the article's
// place in an order of the table (1..n), rewritten only when the stored
// order no longer matches the comparer.  With parents, the order is that of
// a tree walked depth first: an article after its ancestors, siblings by
// their own comparer.
#pragma once

#include "database/tables/CustomXi.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct IChampTri : IInterface {
  QL_INTERFACE(IChampTri, IInterface, "{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}")
  virtual void MettreAJour() = 0;
};

// Negative when the record a comes first.
using TComparateurArticles = std::function<int32_t(const void* A, const void* B)>;

class TChampTri : public TImplemente<TObjetInterfacable, IChampTri> {
  QL_CLASSE(TChampTri, TObjetInterfacable)
public:
  // AChampOrdre: a 32-bit integer field of the table's records.
  TChampTri(TCustomXi* ATable, const TInfoChamp* AChampOrdre, TComparateurArticles AComparateur);

  // Renumbers every article through the table (its hooks and transactions)
  // when the stored order is not the comparer's.
  void MettreAJour() override;
  const std::vector<uint32_t>& Numeros() const { return FNumeros; }

protected:
  virtual void FinMiseAJour() {}
  // The order the ranks follow: the comparer's, ties by number.
  virtual std::vector<uint32_t> Ordonner(const std::vector<uint32_t>& ANumeros);

  TCustomXi* FTable;
  const TInfoChamp* FChampOrdre;
  TComparateurArticles FComparateur;
  std::vector<uint32_t> FNumeros;

private:
  bool OrdreStockeValable() const;
};

class TChampTriAvecParente : public TChampTri {
  QL_CLASSE(TChampTriAvecParente, TChampTri)
public:
  // AChampParent: a 32-bit field holding the parent's number, 0 for none.
  TChampTriAvecParente(TCustomXi* ATable, const TInfoChamp* AChampOrdre, const TInfoChamp* AChampParent,
                       TComparateurArticles AComparateurFreres);

protected:
  void FinMiseAJour() override;
  // The comparer's order, found without comparing articles of different
  // parents: each parent's children sorted, then the tree walked.
  std::vector<uint32_t> Ordonner(const std::vector<uint32_t>& ANumeros) override;

private:
  int32_t ComparerArbre(const void* A, const void* B);
  // The number, then each ancestor up to the root.
  void Ascendants(uint32_t ANumero, std::vector<uint32_t>& AChaine) const;

  TComparateurArticles FComparateurFreres;
  int32_t FOffsetParent;
  std::vector<uint32_t> FAscendantsA;
  std::vector<uint32_t> FAscendantsB;
};

TRef<IChampTri> CreerChampTri(TCustomXi* ATable, const TInfoChamp* AChampOrdre, TComparateurArticles AComparateur);
TRef<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, const TInfoChamp* AChampOrdre,
                                         const TInfoChamp* AChampParent, TComparateurArticles AComparateurFreres);

} // namespace Quorlin
