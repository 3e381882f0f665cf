#include "security/Certificat.h"
#include "security/Chiffreur.h"

namespace Quorlin {

TChiffreurCertificat::TChiffreurCertificat(ICertificat* ACertificat, IGestionBourrageChiffrementCertificat* ABourrage)
    : FCertificat(ACertificat), FBourrage(ABourrage) {}

TChiffreurCertificat::~TChiffreurCertificat() = default;

TBytes TChiffreurCertificat::ChiffrerTampon(const void* ATampon, int32_t ALongueur) {
  return FCertificat->ChiffrerClePublique(ATampon, ALongueur, FBourrage->InfoBourrageChiffrement(),
                                          FBourrage->DrapeauxChiffrement(), FBourrage->DrapeauxCapi());
}

bool TChiffreurCertificat::PeutDechiffrer() { return FCertificat->ClePriveeAccessible(); }

bool TChiffreurCertificat::TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) {
  return FCertificat->DechiffrerClePrivee(ATampon, ALongueur, FBourrage->InfoBourrageDechiffrement(),
                                          FBourrage->DrapeauxDechiffrement(), FBourrage->DrapeauxCapi(), AResultat);
}

namespace {
TRef<IChiffreur> CreerChiffreurCertificat(ICertificat* ACertificat, IGestionBourrageChiffrementCertificat* ABourrage) {
  TRef<IGestionBourrageChiffrementCertificat> bourrage(ABourrage);
  TypeUsagesCleCertificat usages = ACertificat->UsagesCle();
  if (!usages.Contient(TypeUsageCleCertificat::ucChiffrementSeul) &&
      !usages.Contient(TypeUsageCleCertificat::ucChiffrementDonnees) &&
      !usages.Contient(TypeUsageCleCertificat::ucChiffrementCle))
    throw Exception(Res(RS_PasCertificatChiffrement));
  return TRef<IChiffreur>(Nouveau<TChiffreurCertificat>(ACertificat, bourrage.Get()));
}
} // namespace

TRef<IChiffreur> CreerChiffreurCertificatPkcs1(ICertificat* ACertificat) {
  return CreerChiffreurCertificat(ACertificat, Nouveau<TGestionBourragePkcs1>());
}

TRef<IChiffreur> CreerChiffreurCertificatOaepSha1(ICertificat* ACertificat) {
  return CreerChiffreurCertificat(ACertificat, Nouveau<TGestionBourrageOaep>(u"SHA1"));
}

} // namespace Quorlin
