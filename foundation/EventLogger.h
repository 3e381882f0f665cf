// Entries of the system's event log under a source named after the program
// and its edition ("RoduruzivaVN 2024").
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

#include <cstdint>

namespace Quorlin {

// Event types as the callers pass them.
inline constexpr uint32_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint32_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint32_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr uint32_t EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr uint32_t EVENTLOG_AUDIT_FAILURE = 16;

class TEventLogger : public TObjet {
  QL_CLASSE(TEventLogger, TObjet)
public:
  // The source is the file name of ANomExecutable without folder and
  // extension, a blank, then AMillesime.
  TEventLogger(const String& ANomExecutable, const String& AMillesime);

  // Failures are not reported: the event is lost.  An unknown type is
  // written as information.
  void LogMessage(const String& AMessage, uint32_t AEventType, uint32_t AMessageID, uint16_t ACategorie);

  void EcrireMessageErreur(const String& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageAvertissement(const String& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageInformation(const String& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageSuccesSecurite(const String& AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageEchecSecurite(const String& AMessage, int32_t AMessageID, uint16_t ACategorie);

  const String& NomSource() const { return FNomSource; }

private:
  // The journal needs no registered source: the name goes with every entry,
  // so there is no handle to open or to close.
  String FNomSource;
};

} // namespace Quorlin
