// The outbox journal: one text file per local day under the data folder's
// "Journaux/JournalisationBEE", each line stamped "dd/mm/yyyy hh:nn:ss:zzz".
// Its lines name accounts and mails, so its files are readable by the
// service's own account only (0600).
#pragma once

#include "operations/journals/JournalPrive.h"
#include "platform/rtl/Format.h"

#include <mutex>

namespace Quorlin {

struct IDossierSpecial;

struct IJournalisationBEE : IInterface {
  QL_INTERFACE(IJournalisationBEE, IInterface, "{CAC0F2F3-2FAB-40F6-A3FC-4D96A2B52B14}")
  virtual void Ecrire(const String& ATexte) = 0;
  virtual void EcrireFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs) = 0;
};

// A daily journal whose files are created private to the service.
class TJournalPriveBEE : public TJournalHttpPeriodiquePrive {
  QL_CLASSE(TJournalPriveBEE, TJournalHttpPeriodiquePrive)
public:
  using TJournalHttpPeriodiquePrive::TJournalHttpPeriodiquePrive;
};

class TJournalisationBEE : public TImplemente<TObjetInterfacable, IJournalisationBEE> {
  QL_CLASSE(TJournalisationBEE, TObjetInterfacable)
public:
  // In the application's data folder.
  explicit TJournalisationBEE(IDossierSpecial* ADossierSpecial);
  // In ADossierDonnees; AHorloge: the system's clock when empty.
  explicit TJournalisationBEE(const String& ADossierDonnees, THorlogeJournal AHorloge = {});

  void Ecrire(const String& ATexte) override;
  void EcrireFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override;

  IAdministrationJournal* Journal() const { return FJournal.Get(); }
  // "<data folder>/Journaux/JournalisationBEE/".
  static String Dossier(const String& ADossierDonnees);

private:
  std::mutex FVerrou;
  TRef<TJournalPriveBEE> FJournal;
};

} // namespace Quorlin
