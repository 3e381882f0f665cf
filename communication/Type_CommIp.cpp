#include "communication/Type_CommIp.h"

#include "communication/UtilitairesIpHlpApi.h"

namespace Quorlin {

EActivationImpossible::EActivationImpossible(uint16_t aPortNum) : FPortNum(aPortNum) { SetMessage(GetTexte()); }

String EActivationImpossible::GetTexte() const {
  String application = ApplicationUtilisantPortTcp(FPortNum);
  if (!application.empty())
    return Format(Res(RS_ActivationImpossiblePortUtilise_SDS), {u"TCP", FPortNum, application});
  return Format(Res(RS_ActivationImpossible_SD), {u"TCP", FPortNum});
}

} // namespace Quorlin
