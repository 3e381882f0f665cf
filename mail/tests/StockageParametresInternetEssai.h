// A store of Internet settings for tests: it holds the SMTP settings it is
// given and does nothing else; a test overrides what it watches.
#pragma once

#include "mail/settings/StockageParametresInternet.h"

namespace MailEssai {

// Stub behind the whole settings interface: only GetParametresSmtp hands out data. The other
// getters with an output argument leave it as the caller made it, so GetConfigSmtp and
// GetComptesExpediteur do not reflect what Parametres holds. The setters drop what they receive,
// and the versions, statuses and options read as 0.
class TStockageParametresInternetEssai
    : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IStockageParametresInternet> {
  QL_CLASSE(TStockageParametresInternetEssai, Quorlin::TObjetInterfacable)
public:
  using TypeParametresEmail = Quorlin::TypeParametresEmail;
  using TypeParametresSmtp = Quorlin::TypeParametresSmtp;
  void GetParametresEmail(TypeParametresEmail&) override {}
  void GetParametresSmtp(TypeParametresSmtp& A) override { A = Parametres; }
  // Parametres is left alone, so a later GetParametresSmtp still returns what the test put there.
  void SetParametresSmtp(const TypeParametresSmtp&) override {}
  void GetInfoExpediteurUtilise(Quorlin::TypeInfoExpediteurSmtp&) override {}
  void GetComptesExpediteur(Quorlin::TypeComptesExpediteur&) override {}
  void SetComptesExpediteur(const Quorlin::TypeComptesExpediteur&) override {}
  void GetConfigSmtp(Quorlin::TypeConfigSmtp&) override {}
  void SetConfigSmtp(const Quorlin::TypeConfigSmtp&) override {}
  int32_t GetNumeroVersionConfigSmtp() override { return 0; }
  uint8_t GetStatutActualisationJetons() override { return 0; }
  void SetStrategieComptesExpediteur(Quorlin::IStrategieComptesExpediteur*) override {}
  void SetStrategieConfigSmtp(Quorlin::IStrategieConfigSmtp*) override {}
  uint8_t GetOptions() override { return 0; }
  void SetNotificationComptesModifies(Quorlin::INotificationComptesModifies*) override {}
  // The code under test gets a null reference here, as it does for the editor and its complement
  // below.
  Quorlin::TRef<Quorlin::IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override { return nullptr; }
  void SetGestionnaireMethodeEnvoiEMail(Quorlin::IGestionnaireMethodeEnvoiEMail*) override {}
  Quorlin::TRef<Quorlin::IInterface> GetEditeurParametresEMails() override { return nullptr; }
  void SetEditeurParametresEMails(Quorlin::IInterface*) override {}
  Quorlin::TRef<Quorlin::IInterface> GetComplementEditeur() override { return nullptr; }
  void SetComplementEditeur(Quorlin::IInterface*) override {}
  uint8_t ActualiserJetons(bool) override { return 0; }

  // Filled directly by the test; GetParametresSmtp reads it at each call, so a change shows from
  // the next read on.
  TypeParametresSmtp Parametres;
};

} // namespace MailEssai
