#include "sessions/login/VerificationIdentifiants.h"

namespace Quorlin {

TypeVerificationIdentifiants VerifierIdentifiants(IBlacklistageParLogin* ABlacklistage, const TypeLoginOffusque& ALogin,
                                                  const TBytes& AAdresseClient,
                                                  const std::function<uint32_t()>& AChercher,
                                                  const std::function<bool(uint32_t)>& AProuver) {
  using I = TypeIssueIdentifiants;
  TypeVerificationIdentifiants r;
  if (ABlacklistage && !ABlacklistage->AutoriserLogin(ALogin, AAdresseClient)) {
    r.Issue = I::Suspendu;
    return r;
  }
  if (AChercher) {
    r.Utilisateur = AChercher();
    if (!r.Utilisateur) r.Issue = I::LoginInconnu;
  }
  if (r.Issue != I::LoginInconnu && AProuver(r.Utilisateur)) r.Issue = I::Accepte;
  if (!ABlacklistage) return r;
  if (r.Accepte())
    ABlacklistage->EnregistrerReussite(ALogin, AAdresseClient);
  else
    ABlacklistage->EnregistrerEchec(ALogin, AAdresseClient, r.DureeSuspension);
  return r;
}

} // namespace Quorlin
