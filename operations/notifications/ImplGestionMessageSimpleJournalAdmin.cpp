/*
 * Turns each message that would open a box into one journal line and an immediate answer. Both
 * display methods drop their button, delay and layout arguments and meet in Journaliser, so they
 * log and reply alike.
 */
#include "operations/notifications/ImplGestionMessageSimpleJournalAdmin.h"

#include "common/foundation/I_AdminJournalEvenement.h"

namespace Quorlin {

TGestionMessageJournalAdmin::TGestionMessageJournalAdmin(IAdminJournalEvenement* AJournal, uint8_t ANiveauGestion)
    : FJournal(AJournal), FNiveauGestion(ANiveauGestion) {}

int32_t TGestionMessageJournalAdmin::Journaliser(const String& AMessage, const String& ATitre, uint8_t AGenre) {
  // A failing journal reaches the code that raised the message.
  if (FJournal) FJournal->AjouterEvenement({u"TRACE"}, 0, ATitre + u"-" + AMessage);
  // Without a journal the answer is still given; only the trace is skipped.
  return AGenre == KGenreMessageQuestion ? KReponseNon : KReponseOk;
}

// ADetails takes the title's place: message "Disk full" with details "Backup" is journalled as
// "Backup-Disk full".
int32_t TGestionMessageJournalAdmin::AfficherMessage(bool, const String& AMessage, const String& ADetails,
                                                     uint8_t AGenre, uint16_t, void*, bool, bool, uint8_t, uint8_t) {
  return Journaliser(AMessage, ADetails, AGenre);
}

int32_t TGestionMessageJournalAdmin::AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t,
                                                              uint8_t AGenre, uint16_t, bool, uint8_t, uint8_t) {
  return Journaliser(AMessage, ADetails, AGenre);
}

} // namespace Quorlin
