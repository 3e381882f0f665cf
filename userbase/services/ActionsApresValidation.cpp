#include "userbase/services/ActionsApresValidation.h"

#include "database/bases/BaseXi.h"
#include "database/persistence/NetBase.h"
#include "foundation/DictionnaireExtensions.h"

#include <memory>

namespace Quorlin {

namespace DetailActionsApresValidation {

IBaseTrans* Transactions(TNetBase* ANetBase) { return dynamic_cast<IBaseTrans*>(ANetBase); }

void ExecuterSansLever(const std::function<void()>& AAction, IJournalException* AJournal) {
  try {
    AAction();
  } catch (const std::exception& e) {
    // The validated change stands whatever its follow-up did.
    if (AJournal) {
      try {
        AJournal->JournaliserException(e, NomTraitementActionsApresValidation);
      } catch (...) {
      }
    }
  }
}

} // namespace DetailActionsApresValidation

TRef<IJournalException> JournalExceptionsDe(TBaseXi* ABase, IJournalException* ADonne) {
  TRef<IJournalException> journal(ADonne);
  if (!journal && ABase && ABase->Extensions()) ABase->Extensions()->TryGet(journal);
  return journal;
}

TTraitementPostCommitActions::TTraitementPostCommitActions(TNetBase* ANetBase, IJournalException* AJournal)
    : TTraitementPostCommit(NomTraitementActionsApresValidation), FNetBase(ANetBase), FJournal(AJournal) {}

void TTraitementPostCommitActions::Executer() {
  TRef<ITransactionBase> parente;
  if (IBaseTrans* transactions = DetailActionsApresValidation::Transactions(FNetBase))
    if (TRef<ITransactionBase> courante = transactions->GetTransactionCourante())
      parente = courante->GetTransactionParente();
  if (parente) {
    if (auto* traitement =
            dynamic_cast<TTraitementPostCommitActions*>(parente->GetTraitementPostCommit(FNom))) {
      for (auto& action : FActions) traitement->FActions.push_back(std::move(action));
      FActions.clear();
      return;
    }
  }
  std::vector<std::function<void()>> actions = std::move(FActions);
  FActions.clear();
  for (const auto& action : actions) DetailActionsApresValidation::ExecuterSansLever(action, FJournal.Get());
}

void TTraitementPostCommitActions::AjouterAction(TNetBase* ANetBase, IJournalException* AJournal,
                                                 std::function<void()> AAction) {
  IBaseTrans* transactions = DetailActionsApresValidation::Transactions(ANetBase);
  TRef<ITransactionBase> courante = transactions ? transactions->GetTransactionCourante() : nullptr;
  if (!courante) {
    DetailActionsApresValidation::ExecuterSansLever(AAction, AJournal);
    return;
  }
  // Every enclosing level needs a treatment for the actions to move up to.
  for (TRef<ITransactionBase> t = courante; t; t = t->GetTransactionParente()) {
    if (t->GetTraitementPostCommit(NomTraitementActionsApresValidation)) break;
    t->AjouterTraitementPostCommit(Nouveau<TTraitementPostCommitActions>(ANetBase, AJournal));
  }
  static_cast<TTraitementPostCommitActions*>(courante->GetTraitementPostCommit(NomTraitementActionsApresValidation))
      ->Ajouter(std::move(AAction));
}

} // namespace Quorlin
