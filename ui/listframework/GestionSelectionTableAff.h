// A selection of a record table kept as the numbers of its articles, read
// and written as rows: the rows are the positions of a comparison index.
// The numbers stay true to the table whatever the rows become (re-sorted,
// filtered, rebuilt): deleted articles leave the set, and the set follows
// the table's transactions.  With an external number, the selection is also
// read and written by a number field of the articles (what the row stands
// for: a server, a user...).
#pragma once

#include "platform/rtl/Interface.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TCustomXi;
class TEnsembleNumerosArticles;
class TIndexComparaison_;
class TInfoChamp;

// Rows from 1, as the index's positions.
struct IGestionSelection : IInterface {
  QL_INTERFACE(IGestionSelection, IInterface, "{8D54BDBC-9728-4EC0-9201-CF9236BADAD8}")
  // The rows of the selected articles that the index holds, ascending.
  virtual std::vector<uint32_t> GetLignesSelectionnees() = 0;
  // Rows outside the index are skipped.
  virtual void SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) = 0;
  virtual bool EstLigneSelectionnee(uint32_t ALigne) = 0;
  // 0 when nothing selected is in the index.
  virtual uint32_t GetPremiereLigneSelectionnee() = 0;
  virtual int32_t NbSelectionnes() = 0;
  // Forgets the selected articles the index does not hold.
  virtual void NettoyerSelection() = 0;
  // In index order.
  virtual std::vector<uint32_t> GetNumerosSelectionnes() = 0;
};

struct IGestionSelectionAvecNumeroArticleExterne : IGestionSelection {
  QL_INTERFACE(IGestionSelectionAvecNumeroArticleExterne, IGestionSelection, "{F2759B5E-6D9A-450F-8B0D-B77724F31641}")
  // The first selected article in index order whose external number is
  // not 0 (the very first when 0 is accepted); 0 when none.
  virtual uint32_t GetPremierNumeroExterne() = 0;
  // Distinct, ascending; 0 only when accepted.
  virtual std::vector<uint32_t> GetNumerosExternes() = 0;
  virtual int32_t NbNumerosExternes() = 0;
  // Exactly the articles of the index whose external number is given; the
  // single value 0 changes nothing.
  virtual void SetNumerosExternes(const std::vector<uint32_t>& ANumeros) = 0;
  // In index order, each once, 0 included whenever a selected article has it.
  virtual std::vector<uint32_t> GetNumerosExternesOrdonnes() = 0;
  virtual void SetAvecNumeroExterneNul(bool AValeur) = 0;
};

// Owns neither its set nor its index: the screen keeps both, and destroys
// the set before its table.
class TGestionSelection : public TImplemente<TObjetInterfacable, IGestionSelection> {
  QL_CLASSE(TGestionSelection, TObjetInterfacable)
public:
  TGestionSelection(TEnsembleNumerosArticles* AEnsemble, TIndexComparaison_* AIndex)
      : FEnsemble(AEnsemble), FIndex(AIndex) {}

  std::vector<uint32_t> GetLignesSelectionnees() override;
  void SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) override;
  bool EstLigneSelectionnee(uint32_t ALigne) override;
  uint32_t GetPremiereLigneSelectionnee() override;
  int32_t NbSelectionnes() override;
  void NettoyerSelection() override;
  std::vector<uint32_t> GetNumerosSelectionnes() override;

protected:
  std::vector<uint32_t> NumerosEnsemble() const;

  TEnsembleNumerosArticles* FEnsemble;
  TIndexComparaison_* FIndex;
};

class TGestionSelectionAvecNumeroArticleExterne
    : public TImplemente<TGestionSelection, IGestionSelectionAvecNumeroArticleExterne> {
  QL_CLASSE(TGestionSelectionAvecNumeroArticleExterne, TGestionSelection)
public:
  // AChamp: a field of at least 32 bits whose first four bytes are the
  // article's external number.
  TGestionSelectionAvecNumeroArticleExterne(TCustomXi* ATable, const TInfoChamp* AChamp,
                                            TEnsembleNumerosArticles* AEnsemble, TIndexComparaison_* AIndex)
      : TImplemente(AEnsemble, AIndex), FTable(ATable), FChamp(AChamp) {}

  // Both interfaces reach the same rows.
  std::vector<uint32_t> GetLignesSelectionnees() override { return TGestionSelection::GetLignesSelectionnees(); }
  void SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) override {
    TGestionSelection::SetLignesSelectionnees(ALignes);
  }
  bool EstLigneSelectionnee(uint32_t ALigne) override { return TGestionSelection::EstLigneSelectionnee(ALigne); }
  uint32_t GetPremiereLigneSelectionnee() override { return TGestionSelection::GetPremiereLigneSelectionnee(); }
  int32_t NbSelectionnes() override { return TGestionSelection::NbSelectionnes(); }
  void NettoyerSelection() override { TGestionSelection::NettoyerSelection(); }
  std::vector<uint32_t> GetNumerosSelectionnes() override { return TGestionSelection::GetNumerosSelectionnes(); }

  uint32_t GetPremierNumeroExterne() override;
  std::vector<uint32_t> GetNumerosExternes() override;
  int32_t NbNumerosExternes() override;
  void SetNumerosExternes(const std::vector<uint32_t>& ANumeros) override;
  std::vector<uint32_t> GetNumerosExternesOrdonnes() override;
  void SetAvecNumeroExterneNul(bool AValeur) override { FAvecNumeroExterneNul = AValeur; }

private:
  uint32_t NumeroExterne(uint32_t ANumero) const;

  TCustomXi* FTable;
  bool FAvecNumeroExterneNul = false;
  const TInfoChamp* FChamp;
};

// The field by name among the index's table's; nil when there is none, or
// when it is narrower than a number.
TRef<IGestionSelectionAvecNumeroArticleExterne> CreerGestionSelectionAvecNumeroArticleExterne(
    const String& ANomChamp, TEnsembleNumerosArticles* AEnsemble, TIndexComparaison_* AIndex);

} // namespace Quorlin
