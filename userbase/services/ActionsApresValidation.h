// Work that must follow a change only once the change is kept: run when the
// outermost transaction around it is validated, dropped when any level is
// cancelled, run at once when no transaction is open.  Notices to clients
// go this way so that they never announce undone work.
#pragma once

#include "database/commands/I_BaseTrans.h"
#include "foundation/I_JournalException.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TNetBase;
class TBaseXi;

// The journal given to a service, or else the one the base holds among its
// extensions; nil when neither.
TRef<IJournalException> JournalExceptionsDe(TBaseXi* ABase, IJournalException* ADonne);

inline constexpr const char16_t* NomTraitementActionsApresValidation = u"ActionsApresValidation";

class TTraitementPostCommitActions : public TTraitementPostCommit {
  QL_CLASSE(TTraitementPostCommitActions, TTraitementPostCommit)
public:
  TTraitementPostCommitActions(TNetBase* ANetBase, IJournalException* AJournal);

  void Ajouter(std::function<void()> AAction) { FActions.push_back(std::move(AAction)); }
  // Moves the actions up to the enclosing transaction, or runs them in
  // order at the outermost.  Never raises: a failing action is journaled.
  void Executer() override;

  // Adds AAction after the validation of the base's open transactions (or
  // runs it now when none is open).
  static void AjouterAction(TNetBase* ANetBase, IJournalException* AJournal, std::function<void()> AAction);

private:
  TNetBase* FNetBase;  // not owned
  TRef<IJournalException> FJournal;
  std::vector<std::function<void()>> FActions;
};

} // namespace Quorlin
