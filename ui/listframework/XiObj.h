// What the console's lists add to the record tables: a Boolean field that a
// method computes for each article (rewritten only where it changed, with
// parents computed before their children when asked), and a set of article
// numbers that stays true to its table: numbers of deleted articles leave
// it, a clear empties it, and it follows the table's transactions.
#pragma once

#include "database/tables/CustomXi.h"

#include <functional>
#include <memory>

namespace Quorlin {

class TInfoChamp;

struct IMajChampBool : IInterface {
  QL_INTERFACE(IMajChampBool, IInterface, "{70B0F794-D99C-40DE-BDCC-D2606AF3E2D3}")
  // Brings the field of every article up to date.
  virtual void MettreAJour() = 0;
};

// The value of the field for an article, from its number and its record.
using TMethodeCalculChampBool = std::function<bool(uint32_t ANumero, const void* AContenu)>;

class TCalculChampBool : public TImplemente<TObjetInterfacable, IMajChampBool> {
  QL_CLASSE(TCalculChampBool, TObjetInterfacable)
public:
  // AChamp: a Boolean field of the table's records.
  TCalculChampBool(TCustomXi* ATable, const TInfoChamp* AChamp, TMethodeCalculChampBool AMethode);

  // Every article in ascending numbers; one written through the table (its
  // hooks, its transactions) only when its value changes.
  void MettreAJour() override;

protected:
  // The field of one article, from its record as it stands.
  void CalculerArticle(uint32_t ANumero, const void* AContenu, std::unique_ptr<TEnregistrementTemporaireXi>& ATampon);

  TCustomXi* FTable;
  const TInfoChamp* FChamp;
  TMethodeCalculChampBool FMethode;
};

// Each article computed once per run, after its ancestors: a child may
// read the value its parent has just been given.
class TCalculChampBoolAvecParente : public TCalculChampBool {
  QL_CLASSE(TCalculChampBoolAvecParente, TCalculChampBool)
public:
  // AChampParent: a Cardinal field holding the parent's number, 0 for none.
  TCalculChampBoolAvecParente(TCustomXi* ATable, const TInfoChamp* AChamp, const TInfoChamp* AChampParent,
                              TMethodeCalculChampBool AMethode);

  // A parent that names no article counts as none; a loop of parents is
  // entered at its first article met again, which counts as the root.
  void MettreAJour() override;

private:
  const TInfoChamp* FChampParent;
};

TRef<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, const TInfoChamp* AChamp,
                                         TMethodeCalculChampBool AMethode);
TRef<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, const TInfoChamp* AChamp,
                                                    const TInfoChamp* AChampParent, TMethodeCalculChampBool AMethode);

// Ties a collection of article numbers to its table.  Registered on the
// table by its constructor, which then owns it; destroying it frees the
// collection it still serves.
class TWrapperCollection : public THookXi {
  QL_CLASSE(TWrapperCollection, THookXi)
public:
  TWrapperCollection(TCustomXi* ATable, TEnsemble_Transactionnel* ACollection);
  ~TWrapperCollection() override;

  void ApresSuppression(const std::vector<uint32_t>& ANumeros) override;
  void AvantVidage() override;
  TObjet* DebutTransaction() override;
  void AnnulationTransaction(TObjet* AEtat) override;
  void ValidationTransaction(TObjet* AEtat) override;

  TEnsemble_Transactionnel* FCollection;
};

// A selection of articles of one table, kept by their numbers.  Destroy it
// before its table: its hook is the table's.
class TEnsembleNumerosArticles : public TEnsemble_Transactionnel {
  QL_CLASSE(TEnsembleNumerosArticles, TEnsemble_Transactionnel)
public:
  explicit TEnsembleNumerosArticles(TCustomXi* ATable);
  ~TEnsembleNumerosArticles() override;

  // A change made while the table has begun a level it has not yet opened
  // opens it first, so that a rollback of the table undoes it too.
  bool Ajouter(uint32_t AValeur);
  bool Retirer(uint32_t AValeur);
  bool Supprimer(uint32_t AValeur) { return Retirer(AValeur); }
  bool SupprimerValeur(uint32_t AValeur) override { return Retirer(AValeur); }
  void Vider();

  TWrapperCollection* FWrapper;

private:
  void OuvrirNiveauTable();
};

} // namespace Quorlin
