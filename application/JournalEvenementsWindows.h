// The program's entries in the system's event log (the systemd journal, or
// syslog), under the source "<program> <year>" ("RoduruzivaVN 2024").
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/EventLogger.h"
#include "foundation/I_JournalEvenements.h"

#include <memory>

namespace Quorlin {

class TJournalEvenementsWindows : public TImplemente<TObjetInterfacable, IJournalEvenements> {
  QL_CLASSE(TJournalEvenementsWindows, TObjetInterfacable)
public:
  explicit TJournalEvenementsWindows(IInformationApplication* AInformationApplication);

  // One entry: category, message and details, each on its own line.  The
  // category "Application" gives the identifier 10, any other 1.
  void Ecrire(const String& ACategorie, const String& APriorite, const String& AMessage,
              const String& ADetails) override;
  // A server has no viewer to open: always false.
  bool OuvrirObservateur() override { return false; }

  const TEventLogger& Logger() const { return *FLogger; }

private:
  std::unique_ptr<TEventLogger> FLogger;
};

} // namespace Quorlin
