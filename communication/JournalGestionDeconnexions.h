// The debugging journal of the disconnection watch: one line per watch
// started or stopped, per client image gone and per notification.  It writes
// only while switched on.
#pragma once

#include "communication/GestionDeconnexions.h"

#include <memory>

namespace Quorlin {

class TTraceurAsync;

class TJournalGestionDeconnexions : public TImplemente<TObjetInterfacable, IJournalGestionDeconnexions> {
  QL_CLASSE(TJournalGestionDeconnexions, TObjetInterfacable)
public:
  // Daily files kept in the journal's folder.
  static constexpr int32_t NbFichiersConserves = 30;
  // Folder of the journal under the application's data folder.
  static constexpr const char16_t* SousDossier = u"Journaux/GestionDeconnexions/";

  // Writes into ANomDossier once switched on.
  explicit TJournalGestionDeconnexions(const String& ANomDossier);
  ~TJournalGestionDeconnexions() override;

  void SetActif(bool AActif);
  bool EstActif() const { return bool(FTraceur); }

  void JournaliserDemarrerSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                       const String& AInfo) override;
  void JournaliserArreterSurveillance(bool ACoteServeur, const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                                      const String& AInfo) override;
  void JournaliserSuppressionIdentifiantImage(const TGUID& AId) override;
  void JournaliserNotification(const TGUID& AIdInterlocuteur) override;

  // The texts of the lines, without the tracer's time stamp.
  static String LigneSurveillance(const String& AOperation, bool ACoteServeur, const TGUID& AIdSource,
                                  const TGUID& AIdInterlocuteur, const String& AInfo);
  static String LigneSuppressionIdentifiantImage(const TGUID& AId);
  static String LigneNotification(const TGUID& AIdInterlocuteur);

private:
  void Tracer(const String& ALigne);

  String FNomDossier;
  std::unique_ptr<TTraceurAsync, TLibereurObjet> FTraceur;
};

} // namespace Quorlin
