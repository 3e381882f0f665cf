/*
 * Checks the rollback journals used by trees and by collections. Operations are chained from the
 * newest, FOp, to older ones through Next, and are grouped in levels opened by InitNewTrans. Once
 * a level holds a full backup, later operations in that level add nothing to a rollback.
 */
#include "database/tables/JournalRollback.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace JournalRollbackTest {

namespace {

TEST(JournalRollback, RecordsAreFixedSizeAndLevelsOwnTheirBackup) {
  TJournalRollbackTree j(16);
  EXPECT_EQ(j.TailleElement(), 32u);
  std::vector<void*> liberes;
  // Collects the pointers instead of freeing them, since the backups here are addresses of local
  // variables.
  j.FBackupMemFree = [&](void* A) { liberes.push_back(A); };
  int arbre1 = 0, arbre2 = 0;

  j.InitNewTrans();
  TypeOpRollback* premier = nullptr;
  j.AjouterOperation(TypeGenreRollback::opDel, 7, 42u);
  premier = j.FOp;
  EXPECT_EQ(premier->Indice(), 7);
  EXPECT_EQ(premier->Valeur<uint32_t>(), 42u);
  EXPECT_FALSE(j.AddClearRestore(&arbre1, 12));
  EXPECT_TRUE(j.AddClearRestore(&arbre2, 3));  // the level keeps its first backup
  EXPECT_EQ(j.FNbBackups, 1);
  j.AjouterOperation(TypeGenreRollback::opDel, 1, 1u);  // not recorded any more
  EXPECT_EQ(j.Count(), 2);

  TypeOpRollback* sauvegarde = j.FTransactionCourante->FullBackup;
  EXPECT_EQ(sauvegarde->Genre, TypeGenreRollback::opRestore);
  EXPECT_EQ(sauvegarde->Next, premier);
  EXPECT_TRUE(j.ReleaseBackup(sauvegarde));
  // A backup is released once: the second call returns false and the callback is not run again.
  EXPECT_FALSE(j.ReleaseBackup(sauvegarde));
  EXPECT_EQ(liberes, std::vector<void*>{&arbre1});

  j.InitNewTrans();
  // The full backup belongs to the outer level, so the new level records its operations again.
  j.AjouterOperation(TypeGenreRollback::opInsert, 2, 5u);
  EXPECT_EQ(j.FNbTrans, 2);
  j.FinTransaction();
  EXPECT_EQ(j.FNbTrans, 1);
  EXPECT_EQ(j.Count(), 3);  // a closed level's records stay in the chain
}

TEST(JournalRollback, PruningDropsWhatFollowsTheBackup) {
  TJournalRollbackCollection j(16);
  j.InitNewTrans();
  j.AjouterOperation(TypeGenreRollback::opSet, 0, 9u);
  int32_t nombre = 2, capacite = 20;
  void* donnees = std::malloc(20 * sizeof(uint32_t));
  // With an element size of 0 the journal takes over the heap buffer itself, leaving the caller
  // with a null pointer and a count of 0.
  j.AddRestore(nombre, capacite, donnees, 0);
  EXPECT_EQ(nombre, 0);
  EXPECT_EQ(donnees, nullptr);
  TypeOpRollback* sauvegarde = j.FOp;
  j.InitNewTrans();
  j.AjouterOperation(TypeGenreRollback::opDel, 0, 1u);
  j.ValiderNiveauImbrique();
  EXPECT_EQ(j.Count(), 3);
  // The chain holds the set, the backup and the nested deletion. Restoring the backup makes the
  // deletion pointless, so only the first two remain.
  j.ElaguerApresSauvegarde();
  EXPECT_EQ(j.FOp, sauvegarde);
  EXPECT_EQ(j.Count(), 2);
  // With an element size the content is copied and the caller's kept.
  TJournalRollbackCollection k(16);
  k.InitNewTrans();
  uint32_t valeurs[3] = {4, 5, 6};
  int32_t n = 3, c = 3;
  void* p = valeurs;
  // The array is on the stack and cannot be handed over; the values are copied into the record's
  // own storage.
  k.AddRestore(n, c, p, sizeof(uint32_t));
  EXPECT_EQ(p, static_cast<void*>(valeurs));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(static_cast<uint32_t*>(k.FOp->Stockage())[2], 6u);
}

} // namespace

}  // namespace JournalRollbackTest
