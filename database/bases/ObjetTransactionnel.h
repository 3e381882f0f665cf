// Objects other than tables whose state follows the transactions of a base:
// nested levels begun, committed and rolled back as the record tables do.
// Beginning a level only counts; before its first change inside a begun
// level the derived class calls AvantModification, which saves its state in
// a shell (an instance of its own class); committing drops the shell or
// hands it to the enclosing level, rolling back copies the state back.
//
// A derived class gives NouvelleCoquille (an empty instance of its class)
// and RestaurerDepuis (its own fields copied from another instance, the
// enclosing classes' fields included: the base class leaves its own two
// alone).  Shells are destroyed normally; their destructor rolls nothing back.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <vector>

namespace Quorlin {

class TObjetTransactionnel : public TObjetInterfacable {
  QL_CLASSE(TObjetTransactionnel, TObjetInterfacable)
public:
  explicit TObjetTransactionnel(bool ALibererSurDernierRelache = false)
      : TObjetInterfacable(ALibererSurDernierRelache) {}
  // Rolls back every level still begun or open, innermost first.
  ~TObjetTransactionnel() override;

  // Called by AnnulerTransaction when no level is begun or open.
  virtual void AnnulerSansSauvegarde() {}
  // Called on a shell just before it is destroyed.
  virtual void LibererSauvegarde() {}
  // Copies the state of ASauvegarde (a shell, or the live object when a
  // shell is filled) into this object.
  virtual void RestaurerDepuis(TObjetTransactionnel& ASauvegarde) { (void)ASauvegarde; }
  // Empties the object; called when its base is emptied.
  virtual void Vider() {}
  virtual void DebuterTransaction();
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();

  bool EnTransaction() const { return FNbDebutsEnAttente > 0 || FEtatSauve != nullptr; }
  int32_t NbDebutsEnAttente() const { return FNbDebutsEnAttente; }
  TObjetTransactionnel* EtatSauve() const { return FEtatSauve; }

protected:
  // An empty instance of the object's own class, to become a shell.
  virtual TObjetTransactionnel* NouvelleCoquille() const = 0;
  // Before every change: materialises the innermost begun level when there
  // is one (the first change of the level takes a shell, the others none).
  void AvantModification();

private:
  void LibererCoquille(TObjetTransactionnel* ACoquille);

  int32_t FNbDebutsEnAttente = 0;
  TObjetTransactionnel* FEtatSauve = nullptr;  // owned
  bool FCoquille = false;
};

// The transactional objects of a base, in insertion order; it owns none of
// them.  The list-wide operations skip nil entries; an exception of one
// object stops the walk.
class TListeObjetsTransactionnels {
public:
  void Ajouter(TObjetTransactionnel* AObjet) { FObjets.push_back(AObjet); }
  int32_t Nombre() const { return static_cast<int32_t>(FObjets.size()); }
  TObjetTransactionnel* operator[](int32_t AIndice) const { return FObjets.at(static_cast<size_t>(AIndice)); }

  void Vider();
  void DebuterTransaction();
  void ValiderTransaction();
  void AnnulerTransaction();

private:
  void Appliquer(void (TObjetTransactionnel::*AOperation)());

  std::vector<TObjetTransactionnel*> FObjets;
};

} // namespace Quorlin
