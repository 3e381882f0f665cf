/*
 * Builds one text entry from a category, a message and its details and hands it, typed by
 * priority, to an event logger.
 */
#include "application/JournalEvenementsWindows.h"

#include "foundation/LigneDeCommande.h"

namespace Quorlin {

// AInformationApplication must not be null: its year is read during construction.
TJournalEvenementsWindows::TJournalEvenementsWindows(IInformationApplication* AInformationApplication)
    : FLogger(std::make_unique<TEventLogger>(TLigneDeCommande::ParamStr(0), AInformationApplication->GetMillesime())) {}

void TJournalEvenementsWindows::Ecrire(const String& ACategorie, const String& APriorite,
                                       const String& AMessage, const String& ADetails) {
  // Line feeds only: the journal shows a text holding carriage returns as binary data.
  const String texte = ACategorie + u"\n" + AMessage + u"\n" + ADetails + u"\n";
  const uint32_t identifiant = ACategorie == u"Application" ? 10 : 1;
  // Error is the starting value, so a priority whose text matches none of the four resources below
  // is logged as an error.
  uint32_t genre = EVENTLOG_ERROR_TYPE;
  if (APriorite == Res(RS_PrioriteInfo)) genre = EVENTLOG_INFORMATION_TYPE;
  else if (APriorite == Res(RS_PrioriteWarning)) genre = EVENTLOG_WARNING_TYPE;
  else if (APriorite == Res(RS_PrioriteSuccesSecurite)) genre = EVENTLOG_AUDIT_SUCCESS;
  else if (APriorite == Res(RS_PrioriteEchecSecurite)) genre = EVENTLOG_AUDIT_FAILURE;
  FLogger->LogMessage(texte, genre, identifiant, 0);
}

} // namespace Quorlin
