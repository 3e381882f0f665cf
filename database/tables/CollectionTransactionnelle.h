// Growable arrays whose changes can be undone level by level: every change
// made while a level is open writes its inverse into a rollback journal.
#pragma once

#include "database/tables/JournalRollback.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace Quorlin {

template <class T> class TCollection_Transactionnelle : public TObjet {
  QL_CLASSE(TCollection_Transactionnelle, TObjet)
  // Values are moved with memmove and kept in a block the journal may own.
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);

public:
  TCollection_Transactionnelle() = default;
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;
  ~TCollection_Transactionnelle() override {
    std::free(FElements);
    delete FJournal;
  }

  int32_t Count() const { return FNbElements; }
  int32_t Capacite() const { return FCapacite; }
  bool EnTransaction() const { return FJournal != nullptr; }
  const TJournalRollbackCollection* Journal() const { return FJournal; }

  T GetElement(int32_t AIndice) const { return FElements[AIndice]; }

  void Inserer(int32_t AIndice, T AValeur) {
    if (!FElements) {
      Reserver(20);
    } else if (FNbElements == FCapacite) {
      Reserver(FCapacite + FCapacite / 2 + 1);
    }
    if (AIndice < FNbElements)
      std::memmove(FElements + AIndice + 1, FElements + AIndice,
                   static_cast<size_t>(FNbElements - AIndice) * sizeof(T));
    FElements[AIndice] = AValeur;
    ++FNbElements;
    if (FJournal) Enregistrer(TypeGenreRollback::opDel, AIndice, AValeur);
  }

  void Ajouter(T AValeur) { Inserer(FNbElements, AValeur); }

  T Extraire(int32_t AIndice) {
    T valeur = FElements[AIndice];
    --FNbElements;
    if (AIndice < FNbElements) {
      std::memmove(FElements + AIndice, FElements + AIndice + 1,
                   static_cast<size_t>(FNbElements - AIndice) * sizeof(T));
      FElements[FNbElements] = T{};
    }
    if (FJournal) Enregistrer(TypeGenreRollback::opInsert, AIndice, valeur);
    return valeur;
  }

  void Deplacer(int32_t ADe, int32_t AVers) {
    if (ADe == AVers) return;
    T valeur = FElements[ADe];
    if (ADe < AVers)
      std::memmove(FElements + ADe, FElements + ADe + 1, static_cast<size_t>(AVers - ADe) * sizeof(T));
    else
      std::memmove(FElements + AVers + 1, FElements + AVers, static_cast<size_t>(ADe - AVers) * sizeof(T));
    FElements[AVers] = valeur;
    if (FJournal) {
      FJournal->AjouterOperation(TypeGenreRollback::opMove, AVers, static_cast<uint32_t>(ADe));
    }
  }

  T Remplacer(int32_t AIndice, T AValeur) {
    T ancienne = FElements[AIndice];
    FElements[AIndice] = AValeur;
    if (FJournal) Enregistrer(TypeGenreRollback::opSet, AIndice, ancienne);
    return ancienne;
  }

  void Vider() {
    if (FJournal) {
      void* stockage = FElements;
      FJournal->AddRestore(FNbElements, FCapacite, stockage, 0);
      FElements = static_cast<T*>(stockage);
    } else {
      FNbElements = 0;
    }
  }

  void DebutTransaction() {
    if (!FJournal) FJournal = new TJournalRollbackCollection(16);
    FJournal->InitNewTrans();
  }

  void ValiderTransaction() {
    if (FJournal->FNbTrans == 1) {
      delete FJournal;
      FJournal = nullptr;
    } else {
      FJournal->ValiderNiveauImbrique();
    }
  }

  void AnnulerTransaction() {
    TJournalRollbackCollection* journal = FJournal;
    FJournal = nullptr;  // the undo operations must not be journaled
    journal->ElaguerApresSauvegarde();
    TTransaction* niveau = journal->FTransactionCourante;
    while (journal->FOp && journal->FOp != niveau->PrevOp) {
      TypeOpRollback* op = journal->FOp;
      journal->FOp = op->Next;
      switch (op->Genre) {
      case TypeGenreRollback::opRestore:
        niveau->FullBackup = nullptr;
        FNbElements = op->Indice();
        FCapacite = FNbElements;
        std::free(FElements);
        FElements = static_cast<T*>(op->Stockage());
        op->SetIndice(-1);
        op->template SetValeur<void*>(nullptr);
        --journal->FNbBackups;
        break;
      case TypeGenreRollback::opInsert:
      case TypeGenreRollback::opDel:
      case TypeGenreRollback::opMove:
      case TypeGenreRollback::opSet:
        AppliquerOperation(op->Genre, op);
        break;
      }
      journal->ReleaseOp(op);
    }
    if (journal->FNbTrans == 1) {
      delete journal;
    } else {
      journal->FOp = niveau->PrevOp;
      journal->FinTransaction();
      FJournal = journal;
    }
  }

protected:
  // Undoes one journaled operation.
  virtual void AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOperation) = 0;

  // Writes a value in place, without journaling (replay of opSet).
  void Ecrire(int32_t AIndice, T AValeur) { FElements[AIndice] = AValeur; }

  int32_t FNbElements = 0;
  int32_t FCapacite = 0;
  T* FElements = nullptr;
  TJournalRollbackCollection* FJournal = nullptr;

private:
  void Reserver(int32_t ACapacite) {
    void* p = std::realloc(FElements, static_cast<size_t>(ACapacite) * sizeof(T));
    if (!p) throw std::bad_alloc();
    FElements = static_cast<T*>(p);
    FCapacite = ACapacite;
  }
  void Enregistrer(TypeGenreRollback AGenre, int32_t AIndice, T AValeur) {
    if constexpr (std::is_pointer_v<T>)
      FJournal->AjouterOperation(AGenre, AIndice, static_cast<void*>(AValeur));
    else
      FJournal->AjouterOperation(AGenre, AIndice, static_cast<uint32_t>(AValeur));
  }
};

class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<uint32_t> {
  QL_CLASSE(TCollection_Transactionnelle_Cardinal, TCollection_Transactionnelle<uint32_t>)
public:
  virtual bool SupprimerValeur(uint32_t AValeur) = 0;

protected:
  void AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOperation) override;
};

// Sorted set of 32-bit values, ascending as unsigned numbers.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
  QL_CLASSE(TEnsemble_Transactionnel, TCollection_Transactionnelle_Cardinal)
public:
  TEnsemble_Transactionnel() = default;

  // True with the value's index when present, else False with the index
  // where it would be inserted.
  bool Rechercher(uint32_t AValeur, int32_t& AIndice) const;
  bool Ajouter(uint32_t AValeur);
  bool Retirer(uint32_t AValeur);
  bool Supprimer(uint32_t AValeur) { return Retirer(AValeur); }
  bool SupprimerValeur(uint32_t AValeur) override { return Retirer(AValeur); }

  const uint32_t* begin() const { return FElements; }
  const uint32_t* end() const { return FElements + FNbElements; }
};

} // namespace Quorlin
