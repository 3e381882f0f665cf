#include "foundation/EventLogger.h"

#include "platform/journal/JournalSysteme.h"

namespace Quorlin {

namespace {

String NomSansDossierNiExtension(const String& AChemin) {
  const size_t barre = AChemin.rfind(u'/');
  String nom = barre == String::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  if (point != String::npos) nom.erase(point);
  return nom;
}

TypeGenreEvenementSysteme GenreDeType(uint32_t AEventType) {
  switch (AEventType) {
    case EVENTLOG_ERROR_TYPE: return TypeGenreEvenementSysteme::gesErreur;
    case EVENTLOG_WARNING_TYPE: return TypeGenreEvenementSysteme::gesAvertissement;
    case EVENTLOG_AUDIT_SUCCESS: return TypeGenreEvenementSysteme::gesSuccesAudit;
    case EVENTLOG_AUDIT_FAILURE: return TypeGenreEvenementSysteme::gesEchecAudit;
    default: return TypeGenreEvenementSysteme::gesInformation;
  }
}

} // namespace

TEventLogger::TEventLogger(const String& ANomExecutable, const String& AMillesime)
    : FNomSource(NomSansDossierNiExtension(ANomExecutable) + u' ' + AMillesime) {}

void TEventLogger::LogMessage(const String& AMessage, uint32_t AEventType, uint32_t AMessageID,
                              uint16_t ACategorie) {
  TypeEvenementSysteme evenement;
  evenement.Source = FNomSource;
  evenement.Genre = GenreDeType(AEventType);
  evenement.IdMessage = AMessageID;
  evenement.Categorie = ACategorie;
  evenement.Message = AMessage;
  EcrireEvenementSysteme(evenement);
}

void TEventLogger::EcrireMessageErreur(const String& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_ERROR_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageAvertissement(const String& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_WARNING_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageInformation(const String& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_INFORMATION_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageSuccesSecurite(const String& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_SUCCESS, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageEchecSecurite(const String& AMessage, int32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_FAILURE, static_cast<uint32_t>(AMessageID), ACategorie);
}

} // namespace Quorlin
