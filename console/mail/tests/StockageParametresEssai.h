// A mail-settings storage and a settings editor for the console's tests:
// the storage keeps its parameters in memory and counts its writes; the
// editor records what it was given and validates or not.
#pragma once

#include "console/mail/EditeurParametresEMails.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/tests/StockageParametresInternetEssai.h"

#include <functional>
#include <vector>

namespace QuorlinTest::StockageParametresEssai {

using namespace Quorlin;

class TStockageEssai : public MailEssai::TStockageParametresInternetEssai {
  QL_CLASSE(TStockageEssai, MailEssai::TStockageParametresInternetEssai)
public:
  // As the real storage: EAbort while the parameters are incomplete.
  void GetParametresEmail(TypeParametresEmail&) override {
    if (Parametres.ParametresIncomplets()) throw EAbort(Res(RS_ParametresSmtpIncomplets));
    ++Preparations;
  }
  void SetParametresSmtp(const TypeParametresSmtp& A) override {
    Parametres = A;
    ++Ecritures;
  }
  uint8_t GetOptions() override { return Options; }
  TRef<IInterface> GetEditeurParametresEMails() override { return Editeur; }
  void SetEditeurParametresEMails(IInterface* A) override { Editeur = A; }
  uint8_t ActualiserJetons(bool) override { return StatutJetons; }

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
