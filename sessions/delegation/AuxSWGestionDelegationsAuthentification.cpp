#include "sessions/delegation/AuxSWGestionDelegationsAuthentification.h"

#include "security/Certificat.h"
#include "security/GestionChiffrementAsymServeur.h"

namespace Quorlin {

TAuxSWGestionDelegationsAuthentification::TAuxSWGestionDelegationsAuthentification(
    IGestionDelegationDAuthentificationAdmin* AGestion,
    std::function<TRef<ICertificat>(const TBytes&)> ACertificatParEmpreinte)
    : FGestion(AGestion),
      FCertificatParEmpreinte(ACertificatParEmpreinte ? std::move(ACertificatParEmpreinte)
                                                      : std::function<TRef<ICertificat>(const TBytes&)>(
                                                            &THlpCertificat::CertificatParEmpreinte)) {}

void TAuxSWGestionDelegationsAuthentification::AffecterCertificatParEmpreinte(const TBytes& AEmpreinte) {
  if (AEmpreinte == FGestion->GetEmpreinteCertificatTLS()) return;
  TRef<ICertificat> certificat = FCertificatParEmpreinte(AEmpreinte);
  // A thumbprint the stores do not know would silently remove the
  // certificate in use: refused.  An empty one removes it.
  if (!certificat && !AEmpreinte.empty()) throw Exception(Res(RS_CertificatManquant));
  FGestion->SetCertificatTLS(certificat.Get());
}

} // namespace Quorlin
