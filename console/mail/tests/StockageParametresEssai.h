// A mail-settings storage and a settings editor for the console's tests:
// the storage keeps its parameters in memory and counts its writes; the
// editor records what it was given and validates or not.
#pragma once

#include "console/mail/EditeurParametresEMails.h"
#include "mail/settings/StockageParametresInternet.h"

#include <functional>
#include <vector>

namespace QuorlinTest::StockageParametresEssai {

using namespace Quorlin;

class TStockageEssai : public TImplemente<TObjetInterfacable, IStockageParametresInternet> {
  QL_CLASSE(TStockageEssai, TObjetInterfacable)
public:
  // As the real storage: EAbort while the parameters are incomplete.
  void GetParametresEmail(TypeParametresEmail&) override {
    if (Parametres.ParametresIncomplets()) throw EAbort(Res(RS_ParametresSmtpIncomplets));
    ++Preparations;
  }
  void GetParametresSmtp(TypeParametresSmtp& A) override { A = Parametres; }
  void SetParametresSmtp(const TypeParametresSmtp& A) override {
    Parametres = A;
    ++Ecritures;
  }
  void GetInfoExpediteurUtilise(TypeInfoExpediteurSmtp&) override {}
  void GetComptesExpediteur(TypeComptesExpediteur&) override {}
  void SetComptesExpediteur(const TypeComptesExpediteur&) override {}
  void GetConfigSmtp(TypeConfigSmtp&) override {}
  void SetConfigSmtp(const TypeConfigSmtp&) override {}
  int32_t GetNumeroVersionConfigSmtp() override { return 0; }
  uint8_t GetStatutActualisationJetons() override { return 0; }
  void SetStrategieComptesExpediteur(IStrategieComptesExpediteur*) override {}
  void SetStrategieConfigSmtp(IStrategieConfigSmtp*) override {}
  uint8_t GetOptions() override { return Options; }
  void SetNotificationComptesModifies(INotificationComptesModifies*) override {}
  TRef<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override { return nullptr; }
  void SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail*) override {}
  TRef<IInterface> GetEditeurParametresEMails() override { return Editeur; }
  void SetEditeurParametresEMails(IInterface* A) override { Editeur = A; }
  TRef<IInterface> GetComplementEditeur() override { return nullptr; }
  void SetComplementEditeur(IInterface*) override {}
  uint8_t ActualiserJetons(bool) override { return StatutJetons; }

  TypeParametresSmtp Parametres;
  TRef<IInterface> Editeur;
  uint8_t Options = 0;
  uint8_t StatutJetons = sajJetonValide;
  int Ecritures = 0;
  int Preparations = 0;
};

class TEditeurEssai : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
  QL_CLASSE(TEditeurEssai, TObjetInterfacable)
public:
  bool Editer(TypeParametresSmtp& AParametres, IGestionnaireMethodeEnvoiEMail*, uint8_t AOptions, TCustomTraceur*,
              IInterface*) override {
    Options.push_back(AOptions);
    Lus.push_back(AParametres.ConfigSmtp.NomServeur);
    AParametres.ConfigSmtp.NomServeur = u"smtp.nouveau.example";
    if (Modifier) Modifier(AParametres);
    return Valider;
  }
  bool EstDisponible() override { return true; }
  bool Valider = false;
  // What the user changes, beside the server's name.
  std::function<void(TypeParametresSmtp&)> Modifier;
  std::vector<uint8_t> Options;
  std::vector<String> Lus;
};

} // namespace QuorlinTest::StockageParametresEssai
