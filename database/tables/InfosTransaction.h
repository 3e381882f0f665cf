// Nested transactions of a record table.  Beginning a level only counts; the
// level is materialised at the first change: the table's state goes into a
// shell, each hook saves its state, the slot list and the free numbers open a
// level in their journals, and a TInfosTransaction records which articles
// the level created, backed up or removed.
//
// TTransactionsXi<TTable> is a base of the table class (TTable derives from
// it).  What it needs of the table:
//   using TArticle = ...;                      // with int32_t FEtat; TArticle* FOriginal
//   TTable* CreerCoquille();                    // an instance holding AssignerEtat(*this)
//   void AssignerEtat(TTable& ASource);         // the table's own state (counters...)
//   void LibererCoquille(TTable* AShell);       // the shell's memory, not what it refers to
//   int32_t NbHooks();
//   TObjet* DebutTransactionHook(int32_t i);    // the hook's saved state, or nullptr
//   void ValidationTransactionHook(int32_t i, TObjet* AEtat);
//   void AnnulationTransactionHook(int32_t i, TObjet* AEtat);
//   TEnsemble_Transactionnel& NumerosLibres();
//   TCollection_Transactionnelle<TArticle*>& ListeArticles();
//   void RendreArticle(TArticle*);              // back to the article allocator
//   void RendreSauvegarde(TArticle*);           // back to the backup allocator
//   void RestaurerDonnees(TArticle* ASauvegarde, TArticle* AArticle);
#pragma once

#include "database/tables/CollectionTransactionnelle.h"
#include "foundation/GenericsListe.h"

#include <vector>

namespace Quorlin {

template <class TTable> class TTransactionsXi;

// One open level of one table.
template <class TTable> class TInfosTransaction : public TObjet {
  QL_CLASSE(TInfosTransaction, TObjet)
public:
  using TArticle = typename TTable::TArticle;

  explicit TInfosTransaction(TTable* AShell)
      : FEtatSauve(AShell), FTampon(AShell->FTransaction ? AShell->FTransaction->FTampon + 4 : 4) {}

  void EnregistrerCreation(TArticle* AArticle) {
    AArticle->FEtat = FTampon + 1;
    FCreations.Ajouter(AArticle);
  }
  void EnregistrerSauvegarde(TArticle* AArticle, TArticle* ASauvegarde) {
    ASauvegarde->FEtat = AArticle->FEtat;
    AArticle->FEtat = FTampon + 2;
    ASauvegarde->FOriginal = AArticle;
    FSauvegardes.Ajouter(ASauvegarde);
  }
  bool DejaSauvegardeOuCree(const TArticle* AArticle) const {
    return AArticle->FEtat == FTampon + 1 || AArticle->FEtat == FTampon + 2;
  }
  bool CreeDansNiveau(const TArticle* AArticle) const { return AArticle->FEtat == FTampon + 1; }

  // Hands what the level recorded to the enclosing level, or settles it.
  void Valider(TTable& ATable) {
    TInfosTransaction* p = FEtatSauve->FTransaction;
    for (int32_t i = 0; i < FSauvegardes.Nombre(); ++i) {
      TArticle* b = FSauvegardes[i];
      TArticle* vivant = b->FOriginal;
      vivant->FEtat = b->FEtat;
      if (!p || p->DejaSauvegardeOuCree(vivant)) {
        ATable.RendreSauvegarde(b);
      } else {
        // The enclosing level now owns the oldest record of the article.
        p->FSauvegardes.Ajouter(b);
        vivant->FEtat = p->FTampon + 2;
      }
    }
    for (int32_t i = 0; i < FSuppressions.Nombre(); ++i) FEtatSauve->LibererArticle(FSuppressions[i]);
    for (int32_t i = 0; i < FCreations.Nombre(); ++i) {
      if (p)
        p->EnregistrerCreation(FCreations[i]);
      else
        FCreations[i]->FEtat = -2;
    }
  }

  void Annuler(TTable& ATable) {
    for (int32_t i = 0; i < FSauvegardes.Nombre(); ++i) {
      TArticle* b = FSauvegardes[i];
      TArticle* vivant = b->FOriginal;
      ATable.RestaurerDonnees(b, vivant);
      vivant->FEtat = b->FEtat;
      ATable.RendreSauvegarde(b);
    }
    for (int32_t i = 0; i < FCreations.Nombre(); ++i) ATable.RendreArticle(FCreations[i]);
  }

  TTable* FEtatSauve;
  int32_t FTampon;
  TypeListe<TArticle*> FSauvegardes;
  TypeListe<TArticle*> FCreations;
  TypeListe<TArticle*> FSuppressions;
};

// What DebuterTransaction hands back; committing or rolling back through it
// clears it.
template <class TTable> struct TypeTransactionXi {
  TTransactionsXi<TTable>* Table = nullptr;
  void Valider() {
    if (Table) Table->ValiderTransaction();
    Table = nullptr;
  }
  void Annuler() {
    if (Table) Table->AnnulerTransaction();
    Table = nullptr;
  }
};

template <class TTable> class TTransactionsXi {
public:
  using TInfos = TInfosTransaction<TTable>;

  TypeTransactionXi<TTable> DebuterTransaction() {
    ++FNbDebutsEnAttente;
    return TypeTransactionXi<TTable>{this};
  }

  // Called by every change after its hooks accepted, before it touches
  // anything.
  void ConcretiserTransaction() {
    if (FNbDebutsEnAttente > 0) DemarrerTransaction();
  }

  void DemarrerTransaction() {
    TTable& table = Table();
    --FNbDebutsEnAttente;
    TTable* shell = table.CreerCoquille();
    shell->FTransaction = FTransaction;
    shell->FNbDebutsEnAttente = FNbDebutsEnAttente;
    const int32_t nbHooks = table.NbHooks();
    shell->FEtatsHooks.assign(static_cast<size_t>(nbHooks), nullptr);
    for (int32_t i = 0; i < nbHooks; ++i) shell->FEtatsHooks[static_cast<size_t>(i)] = table.DebutTransactionHook(i);
    table.NumerosLibres().DebutTransaction();
    table.ListeArticles().DebutTransaction();
    FTransaction = new TInfos(shell);
    FNbDebutsEnAttente = 0;
  }

  void ValiderTransaction() {
    if (FNbDebutsEnAttente > 0) {
      --FNbDebutsEnAttente;
      return;
    }
    if (!FTransaction) return;
    TTable* shell = FTransaction->FEtatSauve;
    if (shell->FNbDebutsEnAttente > 0) {
      // The open level now stands for the enclosing begun level, which had
      // no change of its own.
      --shell->FNbDebutsEnAttente;
      return;
    }
    TTable& table = Table();
    FTransaction->Valider(table);
    delete FTransaction;
    FTransaction = shell->FTransaction;
    table.NumerosLibres().ValiderTransaction();
    table.ListeArticles().ValiderTransaction();
    for (size_t i = 0; i < shell->FEtatsHooks.size(); ++i) {
      table.ValidationTransactionHook(static_cast<int32_t>(i), shell->FEtatsHooks[i]);
      delete shell->FEtatsHooks[i];
    }
    table.LibererCoquille(shell);
  }

  // Always undoes the whole open level; begins that were pending around it
  // become the table's again.
  void AnnulerTransaction() {
    if (FNbDebutsEnAttente > 0) {
      --FNbDebutsEnAttente;
      return;
    }
    if (!FTransaction) return;
    TTable& table = Table();
    TTable* shell = FTransaction->FEtatSauve;
    FTransaction->Annuler(table);
    delete FTransaction;
    for (size_t i = 0; i < shell->FEtatsHooks.size(); ++i) {
      table.AnnulationTransactionHook(static_cast<int32_t>(i), shell->FEtatsHooks[i]);
      delete shell->FEtatsHooks[i];
    }
    table.NumerosLibres().AnnulerTransaction();
    table.AssignerEtat(*shell);
    FTransaction = shell->FTransaction;
    FNbDebutsEnAttente = shell->FNbDebutsEnAttente;
    table.ListeArticles().AnnulerTransaction();
    table.LibererCoquille(shell);
  }

  bool EnTransaction() const { return FNbDebutsEnAttente != 0 || FTransaction != nullptr; }

  // An article taken out of its slot: given back, or kept for rollback when
  // a level that did not create it is open.
  // (A template only because TTable is incomplete where this base is.)
  template <class TArticle> void LibererArticle(TArticle* AArticle) {
    TTable& table = Table();
    if (!FTransaction) {
      table.RendreArticle(AArticle);
    } else if (FTransaction->CreeDansNiveau(AArticle)) {
      FTransaction->FCreations.Supprimer(AArticle);
      table.RendreArticle(AArticle);
    } else {
      FTransaction->FSuppressions.Ajouter(AArticle);
    }
  }

  TInfos* FTransaction = nullptr;
  int32_t FNbDebutsEnAttente = 0;
  std::vector<TObjet*> FEtatsHooks;  // in a shell: what each hook saved

private:
  TTable& Table() { return static_cast<TTable&>(*this); }
};

} // namespace Quorlin
