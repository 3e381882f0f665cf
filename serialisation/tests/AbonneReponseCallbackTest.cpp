#include "serialisation/AbonneReponseCallback.h"

#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/ContexteSerialisation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace AbonneReponseCallbackTest {

namespace {

class TCallbackTemoin
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackServiceAsynchrone> {
  QL_CLASSE(TCallbackTemoin, TObjetInterfacable)
public:
  void SignalerSucces() override { Appels.push_back(u"succès"); }
  void SignalerEchec(const String& AErreur) override { Appels.push_back(u"échec " + AErreur); }
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override {
    Appels.push_back(u"code " + IntToStr(static_cast<int32_t>(ACode)) + u" " + AErreur);
  }
  void SignalerFin(bool AAnnule, const String& AMessage) override {
    Appels.push_back(String(AAnnule ? u"annulé " : u"fin ") + AMessage);
  }
  std::vector<String> Appels;
};

// What the owning side's callback proxy sends: the method and its bytes.
class TInvocateurCapture : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurCapture, TObjetInterfacable)
public:
  TInvocateurCapture() : TImplemente(true), Contexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TypeDeClientLocal; }
  bool EstInvocateurCallback() override { return true; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return Contexte; }
  void Invoquer(TBytes& AReponse, const TGUID&, int32_t AIndiceMethode, TBytes& AParametres, int32_t AAutorisations,
                bool) override {
    Indice = AIndiceMethode;
    Octets = AParametres;
    Autorisations = AAutorisations;
    AReponse.clear();
  }
  TRef<IContexteSerialisation> Contexte;
  int32_t Indice = 0, Autorisations = 0;
  TBytes Octets;
};

TRef<IProxyServiceInvocable> ProxyCallback() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<ICallbackStatutOperation>(0x100));
  return ProxyGenerique(info.Get(), TypeDeClientLocal, true);
}

TEST(AbonneReponseCallback, LesAppelsDuPairTouchentLObjetEtLaFinNArriveQuUneFois) {
  TRef<TCallbackTemoin> objet(Nouveau<TCallbackTemoin>());
  TRef<IProxyServiceInvocable> local = ProxyCallback();
  local->SetService(static_cast<ICallbackStatutOperation*>(objet.Get()));
  TRef<IAbonneReponseServiceInvocable> abonne(Nouveau<TAbonneReponseCallback>(local.Get()));

  // The owning side calls its own proxy of the callback.
  TRef<TInvocateurCapture> envoi(Nouveau<TInvocateurCapture>());
  TRef<IProxyServiceInvocable> distant = ProxyCallback();
  distant->SetInvocateur(envoi.Get());
  auto callback = Supports<ICallbackStatutOperation>(distant);
  ASSERT_TRUE(callback);
  callback->SignalerCodeEchec(12, u"quota");
  abonne->ReponseRecue(envoi->Indice, envoi->Contexte.Get(), envoi->Octets, envoi->Autorisations);
  abonne->ExceptionRecue(std::make_unique<Exception>(u"ignorée"));

  abonne->Terminer(true, u"lien coupé");
  abonne->Terminer(false, u"encore");
  abonne->ReponseRecue(envoi->Indice, envoi->Contexte.Get(), envoi->Octets, envoi->Autorisations);
  EXPECT_EQ(objet->Appels, (std::vector<String>{u"code 12 quota", u"annulé lien coupé"}));
}

} // namespace

}  // namespace AbonneReponseCallbackTest
