#include "sessions/login/VerificationIdentifiants.h"

namespace Quorlin {

TypeVerificationIdentifiants VerifierIdentifiants(IBlacklistageParLogin* ABlacklistage, const TypeLoginOffusque& ALogin,
                                                  const TypeProvenanceLogin& AProvenance,
                                                  const std::function<uint32_t()>& AChercher,
                                                  const std::function<bool(uint32_t)>& AProuver,
                                                  const std::function<String(uint32_t)>& ARefuser) {
  using I = TypeIssueIdentifiants;
  TypeVerificationIdentifiants r;
  if (ABlacklistage && !ABlacklistage->AutoriserLogin(ALogin, AProvenance, r.Attente)) {
    r.Issue = r.Attente > 0 ? I::Ralenti : I::Suspendu;
    return r;
  }
  if (AChercher) {
    r.Utilisateur = AChercher();
    if (!r.Utilisateur) r.Issue = I::LoginInconnu;
  }
  if (r.Issue != I::LoginInconnu && AProuver(r.Utilisateur)) r.Issue = I::Accepte;
  if (r.Accepte() && ARefuser) {
    r.Raison = ARefuser(r.Utilisateur);
    if (!r.Raison.empty()) r.Issue = I::Refuse;
  }
  if (!ABlacklistage) return r;
  if (r.Accepte())
    ABlacklistage->EnregistrerReussite(ALogin, AProvenance);
  else if (r.Issue == I::Refuse)
    ABlacklistage->EnregistrerRefus(ALogin, AProvenance, r.Raison, r.DureeSuspension);
  else
    ABlacklistage->EnregistrerEchec(ALogin, AProvenance, r.DureeSuspension);
  return r;
}

} // namespace Quorlin
