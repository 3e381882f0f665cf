// In the controller nobody sits in front of a message box: the simple
// messages that shared code raises are written to the operations journal and
// answered at once.
#pragma once

#include "application/MessageSimple.h"

namespace Quorlin {

struct IAdminJournalEvenement;

class TGestionMessageJournalAdmin : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TGestionMessageJournalAdmin, TObjetInterfacable)
public:
  TGestionMessageJournalAdmin(IAdminJournalEvenement* AJournal, uint8_t ANiveauGestion);

  // One "TRACE" line "title-text".  A question is answered "no": nobody
  // agreed to anything; other messages are acknowledged (OK).
  int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                          uint8_t AEtatCase, uint8_t AOptionsAffichage) override;
  // The same line, answered at once without waiting for the delay.
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai, uint8_t AGenre,
                                   uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                   uint8_t AOptionsAffichage) override;
  uint8_t GetNiveauGestion() override { return FNiveauGestion; }

private:
  int32_t Journaliser(const String& AMessage, const String& ATitre, uint8_t AGenre);

  TRef<IAdminJournalEvenement> FJournal;
  uint8_t FNiveauGestion;
};

} // namespace Quorlin
