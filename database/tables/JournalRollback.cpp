#include "database/tables/JournalRollback.h"

#include "platform/rtl/Chaine.h"

#include <cstdio>
#include <cstdlib>

namespace Quorlin {

TJournalRollback::TJournalRollback(uint32_t ATailleMaxAuxData)
    : TAllocateurParBloc(sizeof(TypeOpRollback) + ATailleMaxAuxData, 3) {}

TJournalRollback::~TJournalRollback() {
  while (FTransactionCourante) FinTransaction();
  TAllocateurParBloc::Clear();
}

void TJournalRollback::InitNewTrans() {
  auto* t = new TTransaction;
  t->Next = FTransactionCourante;
  t->PrevOp = FOp;
  FTransactionCourante = t;
  ++FNbTrans;
}

void TJournalRollback::FinTransaction() {
  TTransaction* t = FTransactionCourante;
  if (!t) return;
  if (t->FullBackup) {
    ReleaseBackup(t->FullBackup);
    --FNbBackups;
  }
  FTransactionCourante = t->Next;
  delete t;
  --FNbTrans;
}

TypeOpRollback* TJournalRollback::NouvelleOperation(TypeGenreRollback AGenre) {
  auto* op = static_cast<TypeOpRollback*>(Allouer());
  std::memset(static_cast<void*>(op), 0, TailleElement());
  op->Genre = AGenre;
  op->Next = FOp;
  FOp = op;
  return op;
}

void TJournalRollback::AjouterOperation(TypeGenreRollback AGenre, int32_t AIndice, uint32_t AValeur) {
  if (FTransactionCourante && FTransactionCourante->FullBackup) return;
  TypeOpRollback* op = NouvelleOperation(AGenre);
  op->SetIndice(AIndice);
  op->SetValeur(AValeur);
}

void TJournalRollback::AjouterOperation(TypeGenreRollback AGenre, int32_t AIndice, void* AValeur) {
  if (FTransactionCourante && FTransactionCourante->FullBackup) return;
  TypeOpRollback* op = NouvelleOperation(AGenre);
  op->SetIndice(AIndice);
  op->SetValeur(AValeur);
}

void TJournalRollback::PoserSauvegarde(int32_t ANombre, void* AStockage) {
  TypeOpRollback* op = NouvelleOperation(TypeGenreRollback::opRestore);
  op->SetIndice(ANombre);
  op->SetValeur(AStockage);
  FTransactionCourante->FullBackup = op;
  ++FNbBackups;
}

void TJournalRollback::ElaguerApresSauvegarde() {
  TTransaction* t = FTransactionCourante;
  if (!t || !t->FullBackup) return;
  while (FOp && FOp != t->FullBackup) {
    TypeOpRollback* suivant = FOp->Next;
    ReleaseOp(FOp);
    FOp = suivant;
  }
}

void TJournalRollback::ReleaseOp(TypeOpRollback* AOp) { Liberer(AOp); }

bool TJournalRollback::ReleaseBackup(TypeOpRollback* AOp) {
  if (AOp->Indice() == -1) return false;
  void* stockage = AOp->Stockage();
  if (stockage) {
    if (FBackupMemFree)
      FBackupMemFree(stockage);
    else
      std::free(stockage);
  }
  AOp->SetIndice(-1);
  AOp->SetValeur<void*>(nullptr);
  return true;
}

void TJournalRollback::ValiderNiveauImbrique() {
  TTransaction* t = FTransactionCourante;
  if (t->FullBackup) {
    if (t->Next->FullBackup) {
      ReleaseBackup(t->FullBackup);
      --FNbBackups;
    } else {
      t->Next->FullBackup = t->FullBackup;
    }
    t->FullBackup = nullptr;
  }
  FinTransaction();
}

bool TJournalRollbackTree::AddClearRestore(void* ARoot, int32_t ATaille) {
  if (FTransactionCourante->FullBackup) return true;
  PoserSauvegarde(ATaille, ARoot);
  return false;
}

void TJournalRollbackCollection::AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData,
                                            uint32_t AItemSize) {
  if (!FTransactionCourante->FullBackup) {
    void* stockage = AData;
    if (AItemSize != 0) {
      const size_t taille = static_cast<size_t>(ACount) * AItemSize;
      stockage = taille ? std::malloc(taille) : nullptr;
      if (taille && !stockage) throw std::bad_alloc();
      if (taille) std::memcpy(stockage, AData, taille);
    }
    PoserSauvegarde(ACount, stockage);
  } else if (AItemSize == 0) {
    std::free(AData);
  }
  if (AItemSize == 0) {
    ACount = 0;
    ACapacity = 0;
    AData = nullptr;
  }
}

void TraceDebogueur(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  const std::string texte = ChaineVersUtf8(Format(AFormat, AArgs));
  std::fprintf(stderr, "%s\n", texte.c_str());
}

} // namespace Quorlin
