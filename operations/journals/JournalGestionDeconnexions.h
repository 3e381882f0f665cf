// The debugging journal of the disconnection watch: one line per watch
// started or stopped, per client image gone and per notification, written
// only while the journal is switched on.
#pragma once

#include "communication/GestionDeconnexions.h"
#include "operations/journals/JournalCommun.h"

namespace Quorlin {

class TJournalGestionDeconnexions : public TJournalHttpPeriodiqueSimple, public IJournalGestionDeconnexions {
  QL_CLASSE(TJournalGestionDeconnexions, TJournalHttpPeriodiqueSimple)
public:
  // Daily files in ADossierDonnees/Journaux/GestionDeconnexions/; starts off.
  explicit TJournalGestionDeconnexions(const String& ADossierDonnees);

  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override { return DoQueryInterface(AIID, AObjet); }
  int32_t _AddRef() override { return DoAddRef(); }
  int32_t _Release() override { return DoRelease(); }

  void JournaliserDemarrerSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                       const String& AInfo) override;
  void JournaliserArreterSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                      const String& AInfo) override;
  void JournaliserSuppressionIdentifiantImage(const TGUID& AId) override;
  void JournaliserNotification(const TGUID& AIdInterlocuteur) override;

protected:
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override;

private:
  void TracerSurveillance(const char16_t* AOperation, bool ACoteServeur, const TGUID& AIdSource,
                          const TGUID& AIdInterlocuteur, const String& AInfo);
};

} // namespace Quorlin
