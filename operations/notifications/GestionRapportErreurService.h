// The controller's error reports: every reportable exception is journalled
// and printed; when the administrator allowed it, it is reported, identical
// errors counted and reported at most once an hour.
#pragma once

#include "operations/notifications/I_GestionRapportErreur.h"
#include "operations/notifications/StockagePolitiqueRapportErreur.h"

namespace Quorlin {

struct IAdminJournalEvenement;
struct IJournalException;

inline constexpr int32_t NbRepetitionsMaxRapportErreur = 1000;
inline constexpr int64_t DelaiRepetitionRapportErreurMs = 60 * 60 * 1000;

class TGestionRapportErreurService : public TGestionRapportErreur {
  QL_CLASSE(TGestionRapportErreurService, TGestionRapportErreur)
public:
  TGestionRapportErreurService(IInformationApplication* AInformation, TypeConfigurationRapportErreur AConfiguration,
                               IJournalException* AJournalException, IAdminJournalEvenement* AJournal,
                               IStockagePolitiqueRapportErreur* APolitique);

  void GererException(IInterface* ASender, const Exception& AException) override;

  int32_t NbRepetitions() const { return FNbRepetitions; }

protected:
  void SignalerErreur(const Exception& AException, int64_t ADateUtcMs, const String& AInfo, TObjet* AFiche) override;
  void SignalerAdresseRefusee(const String& AAdresse) override;

private:
  TRef<IJournalException> FJournalException;
  TRef<IAdminJournalEvenement> FJournal;
  TRef<IStockagePolitiqueRapportErreur> FPolitique;
  String FDerniereClasse;
  String FDernierMessage;
  String FDerniereAdresse;
  int32_t FNbRepetitions = 0;
  int64_t FDateDernierRapport = 0;
  int64_t FDatePremiereRepetition = 0;
};

} // namespace Quorlin
