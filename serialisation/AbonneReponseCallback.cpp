#include "serialisation/AbonneReponseCallback.h"

namespace Quorlin {

void TAbonneReponseCallback::ReponseRecue(int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                                          const TBytes& AOctets, int32_t AAutorisations) {
  if (!FProxy) return;
  TRef<IProxyServiceInvocable> proxy = FProxy;  // the call may end this subscriber
  TBytes reponse;
  proxy->ExecuterInvocation(reponse, AIndiceMethode, AContexte, AOctets, AAutorisations, nullptr);
}

void TAbonneReponseCallback::Terminer(bool AAnnule, const String& AMessage) {
  if (!FProxy) return;
  TRef<IProxyServiceInvocable> proxy = std::move(FProxy);
  FProxy = nullptr;
  if (TRef<ICallbackServiceAsynchrone> fin = Supports<ICallbackServiceAsynchrone>(proxy->GetService()))
    fin->SignalerFin(AAnnule, AMessage);
}

} // namespace Quorlin
