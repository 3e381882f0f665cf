// Kept apart, out of the batched units: the TLS header and the HTTP
// server's name the same message differently.
#include "http/hostconfig/AdminConfigHttp.h"

#include "security/ContexteSecuriteTLS.h"

namespace Quorlin {

void TAdminConfigHttp::VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp) {
  const String port = UIntToStr(APortTcp);
  bool trouvee = false;
  for (const TypeLiaisonCertificat& l : ListerLiaisonsCertificats()) {
    if (l.StrPortTcp != port) continue;
    trouvee = true;
    try {
      VerifierCertificatServeurTLS(l.Certificat().Get());
    } catch (const Exception& e) {
      throw Exception(Res(RS_LiaisonInvalide_SSS), {l.StrHote, l.StrPortTcp, e.Message()});
    }
  }
  if (!trouvee) throw Exception(Res(RS_AucuneLiaison_D), {static_cast<int32_t>(APortTcp)});
}

void VerifierLiaisonsCertificatsDuPort(uint16_t APortTcp) {
  TAdminConfigHttp().VerifierLiaisonsCertificatsAveclePort(APortTcp);
}

} // namespace Quorlin
