#include "database/bases/ObjetTransactionnel.h"

namespace Quorlin {

TObjetTransactionnel::~TObjetTransactionnel() {
  if (FCoquille) return;  // a shell's chain belongs to the live object
  while (EnTransaction()) AnnulerTransaction();
}

void TObjetTransactionnel::DebuterTransaction() { ++FNbDebutsEnAttente; }

void TObjetTransactionnel::AvantModification() {
  if (FNbDebutsEnAttente == 0) return;
  --FNbDebutsEnAttente;
  TObjetTransactionnel* coquille = NouvelleCoquille();
  coquille->FCoquille = true;
  coquille->RestaurerDepuis(*this);
  coquille->FNbDebutsEnAttente = FNbDebutsEnAttente;
  coquille->FEtatSauve = FEtatSauve;
  FEtatSauve = coquille;
  FNbDebutsEnAttente = 0;
}

void TObjetTransactionnel::LibererCoquille(TObjetTransactionnel* ACoquille) {
  ACoquille->FEtatSauve = nullptr;
  ACoquille->LibererSauvegarde();
  delete ACoquille;
}

void TObjetTransactionnel::ValiderTransaction() {
  if (FNbDebutsEnAttente > 0) {
    --FNbDebutsEnAttente;
    return;
  }
  TObjetTransactionnel* s = FEtatSauve;
  if (!s) return;
  if (s->FNbDebutsEnAttente > 0) {
    // The open level now stands for the enclosing begun level, which had no
    // change of its own.
    --s->FNbDebutsEnAttente;
    return;
  }
  // The level's changes now belong to the enclosing materialised level,
  // whose shell holds the older state.
  FEtatSauve = s->FEtatSauve;
  LibererCoquille(s);
}

void TObjetTransactionnel::AnnulerTransaction() {
  if (FNbDebutsEnAttente > 0) {
    --FNbDebutsEnAttente;
    return;
  }
  TObjetTransactionnel* s = FEtatSauve;
  if (!s) {
    AnnulerSansSauvegarde();
    return;
  }
  RestaurerDepuis(*s);
  FNbDebutsEnAttente = s->FNbDebutsEnAttente;
  FEtatSauve = s->FEtatSauve;
  LibererCoquille(s);
}

void TListeObjetsTransactionnels::Appliquer(void (TObjetTransactionnel::*AOperation)()) {
  for (TObjetTransactionnel* o : FObjets)
    if (o) (o->*AOperation)();
}

void TListeObjetsTransactionnels::Vider() { Appliquer(&TObjetTransactionnel::Vider); }
void TListeObjetsTransactionnels::DebuterTransaction() { Appliquer(&TObjetTransactionnel::DebuterTransaction); }
void TListeObjetsTransactionnels::ValiderTransaction() { Appliquer(&TObjetTransactionnel::ValiderTransaction); }
void TListeObjetsTransactionnels::AnnulerTransaction() { Appliquer(&TObjetTransactionnel::AnnulerTransaction); }

} // namespace Quorlin
