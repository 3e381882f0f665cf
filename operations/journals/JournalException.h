// The controller's exceptions journal: one monthly file of time-stamped lines
// "[context][class][where][message]".
#pragma once

#include "foundation/I_JournalException.h"
#include "operations/journals/JournalCommun.h"

#include <exception>

namespace Quorlin {

class TJournalException : public TImplemente<TObjetInterfacable, IJournalException> {
  QL_CLASSE(TJournalException, TObjetInterfacable)
public:
  // Files in ADossierJournaux/JournalExceptions/, switched on at once.
  explicit TJournalException(const String& ADossierJournaux, THorlogeJournal AHorloge = {});

  void JournaliserException(const std::exception& AException, const String& AContexte) override;
  void JournaliserMessage(const String& AContexte, const String& AMessage) override;

  // The journal itself, for the consultation pages.
  TRef<IAdministrationJournal> Journal() const { return FJournal; }
  // The line written for an exception, empty for an abort.
  static String LigneException(const std::exception& AException, const String& AContexte);

private:
  TRef<IAdministrationJournal> FJournal;
};

} // namespace Quorlin
