// Undo journal shared by the transactional collections and the B-tree sets:
// per nested level it records how to undo each elementary change; a clearing
// is kept once per level as a whole copy of the former storage.
#pragma once

#include "foundation/AllocateurParBloc.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace Quorlin {

// The inverse of the change that was made.
QL_ENUMERATION(TypeGenreRollback, opInsert, opDel, opMove, opRestore, opSet)

// Header of an operation record; its data follows it.
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // next older record

  uint8_t* PData() { return reinterpret_cast<uint8_t*>(this) + sizeof(TypeOpRollback); }

  int32_t Indice() { int32_t i; std::memcpy(&i, PData(), sizeof i); return i; }
  void SetIndice(int32_t AIndice) { std::memcpy(PData(), &AIndice, sizeof AIndice); }
  // Where a value of T lies: right behind the index for 32-bit values,
  // in the second 8 bytes for anything wider.
  template <class T> static constexpr uint32_t OffsetValeur() { return sizeof(T) <= 4 ? 4 : 8; }
  template <class T> T Valeur() {
    T v;
    std::memcpy(&v, PData() + OffsetValeur<T>(), sizeof v);
    return v;
  }
  template <class T> void SetValeur(const T& AValeur) {
    std::memcpy(PData() + OffsetValeur<T>(), &AValeur, sizeof AValeur);
  }
  // Full backups: element count (-1 once released) and storage.
  void* Stockage() { return Valeur<void*>(); }
};
static_assert(sizeof(TypeOpRollback) == 16);

// One open level.
struct TTransaction {
  TTransaction* Next = nullptr;          // enclosing level
  TypeOpRollback* PrevOp = nullptr;      // newest record when the level began
  TypeOpRollback* FullBackup = nullptr;  // the level's full backup, if any
};

using TMemFree = std::function<void(void* APointer)>;

class TJournalRollback : public TAllocateurParBloc {
  QL_CLASSE(TJournalRollback, TAllocateurParBloc)
public:
  explicit TJournalRollback(uint32_t ATailleMaxAuxData);
  ~TJournalRollback() override;

  void InitNewTrans();
  void FinTransaction();
  void AjouterOperation(TypeGenreRollback AGenre, int32_t AIndice, uint32_t AValeur);
  void AjouterOperation(TypeGenreRollback AGenre, int32_t AIndice, void* AValeur);
  void ElaguerApresSauvegarde();
  void ReleaseOp(TypeOpRollback* AOp);
  // Frees a full backup's storage; False when it was already released.
  bool ReleaseBackup(TypeOpRollback* AOp);
  // Commit of a level that has an enclosing one: its full backup goes to
  // the enclosing level unless that one holds an older backup, then the
  // level is closed and its records belong to the enclosing level.
  void ValiderNiveauImbrique();

  int32_t FNbBackups = 0;
  TypeOpRollback* FOp = nullptr;
  TTransaction* FTransactionCourante = nullptr;
  int32_t FNbTrans = 0;
  TMemFree FBackupMemFree;

protected:
  TypeOpRollback* NouvelleOperation(TypeGenreRollback AGenre);
  void PoserSauvegarde(int32_t ANombre, void* AStockage);
};

class TJournalRollbackTree : public TJournalRollback {
  QL_CLASSE(TJournalRollbackTree, TJournalRollback)
public:
  using TJournalRollback::TJournalRollback;
  // True when the level already holds a full backup: the caller then
  // releases the tree itself; otherwise the tree is kept as the backup.
  bool AddClearRestore(void* ARoot, int32_t ATaille);
};

class TJournalRollbackCollection : public TJournalRollback {
  QL_CLASSE(TJournalRollbackCollection, TJournalRollback)
public:
  using TJournalRollback::TJournalRollback;
  // Called before the whole content is replaced.  With AItemSize 0 the
  // storage is taken over (or freed when the level already holds a backup)
  // and the caller's collection restarts empty; otherwise a copy is kept.
  void AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData, uint32_t AItemSize);
};

// Formats and sends a line to the debugging output (standard error here).
void TraceDebogueur(const String& AFormat, std::initializer_list<TArgFormat> AArgs);

} // namespace Quorlin
