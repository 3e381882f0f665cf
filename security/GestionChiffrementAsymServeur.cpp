#include "security/GestionChiffrementAsymServeur.h"

#include "security/Certificat.h"
#include "security/Hachage.h"
#include "security/OffuscationMemoire.h"

#include <mutex>

namespace Quorlin {

namespace {

// Generated once for this program.
constexpr uint8_t CleIntegree[32] = {0x66, 0xD7, 0x94, 0xEE, 0x69, 0x0B, 0x44, 0x34, 0x99, 0xEF, 0x23,
                                     0x75, 0x85, 0x13, 0xDC, 0xB3, 0xD8, 0xFA, 0x5A, 0x29, 0xE7, 0x9A,
                                     0x9A, 0xE3, 0xC5, 0x49, 0x8F, 0xAF, 0x6B, 0x8C, 0xBA, 0xDE};
constexpr uint8_t VecteurIntegre[16] = {0xE4, 0x97, 0x0B, 0x3B, 0x81, 0x2E, 0x17, 0x7E,
                                        0xDD, 0xCF, 0xCC, 0xA0, 0xCD, 0x48, 0xAC, 0x22};

std::mutex GVerrouCle;
TBytes GCleOffusquee, GVecteurOffusque;  // empty: the built-in values

} // namespace

void DefinirCleSymetriqueEmpreinteVide(const TBytes& ACle, const TBytes& AVecteur) {
  std::lock_guard<std::mutex> verrou(GVerrouCle);
  GCleOffusquee = ACle.empty() ? TBytes() : ObfusquerOctets(ACle);
  GVecteurOffusque = AVecteur.empty() ? TBytes() : ObfusquerOctets(AVecteur);
}

void CleSymetriqueEmpreinteVide(TBytes& ACle, TBytes& AVecteur) {
  std::lock_guard<std::mutex> verrou(GVerrouCle);
  ACle = GCleOffusquee.empty() ? TBytes(std::begin(CleIntegree), std::end(CleIntegree)) : DesoffusquerOctets(GCleOffusquee);
  AVecteur = GVecteurOffusque.empty() ? TBytes(std::begin(VecteurIntegre), std::end(VecteurIntegre))
                                      : DesoffusquerOctets(GVecteurOffusque);
}

TGestionChiffrementAsymCertificatBasNiveauServeur::TGestionChiffrementAsymCertificatBasNiveauServeur(
    IPersistanceEmpreinteCertificats* APersistance, uint8_t AEmplacementMagasin)
    : FPersistance(APersistance), FEmplacementMagasin(AEmplacementMagasin) {}

TRef<IChiffreur> TGestionChiffrementAsymCertificatBasNiveauServeur::ChiffreurPourEmpreinte(const TBytes& AEmpreinte,
                                                                                         bool ARessourceSeulement) {
  for (const TypeCacheChiffreur& c : FCache)
    if (OctetsIdentiques(c.EmpreinteCertificat, AEmpreinte)) return c.Chiffreur;

  TRef<IChiffreur> chiffreur;
  if (AEmpreinte.empty()) {
    TBytes cle, vecteur;
    CleSymetriqueEmpreinteVide(cle, vecteur);
    chiffreur = CreerChiffreurAesCbc(cle, vecteur);
    EffacerSecret(cle.data(), cle.size());
  } else {
    if (!ARessourceSeulement) {
      for (bool machine : {false, true}) {
        if ((machine && FEmplacementMagasin == EmplacementMagasinUtilisateur) ||
            (!machine && FEmplacementMagasin == EmplacementMagasinMachine))
          continue;
        ++FNombreRecherchesMagasin;
        if (TRef<ICertificat> c = OuvrirMagasinCertificatsSysteme(u"MY", machine)->CertificatParEmpreinte(AEmpreinte)) {
          chiffreur = CreerChiffreurCertificatOaepSha1(c.Get());
          break;
        }
      }
    }
    if (!chiffreur) {
      // The program's own containers; a failure leaves no cipher.
      try {
        if (TRef<ICertificat> c = TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
                AEmpreinte, TypeOptionStockageClesPriveesPfx::oscProcessus, false))
          chiffreur = CreerChiffreurCertificatOaepSha1(c.Get());
      } catch (const Exception&) {
        chiffreur = nullptr;
      }
    }
  }
  if (chiffreur) FCache.push_back({AEmpreinte, chiffreur});
  return chiffreur;
}

TRef<IChiffreur> TGestionChiffrementAsymCertificatBasNiveauServeur::ChiffreurChiffrement(
    TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) {
  AEmpreinte.clear();
  TRef<IChiffreur> chiffreur;
  if (AStrategie != TypeStrategieCertificatChiffrement::SCC_ForcerCertificatRessource && FPersistance) {
    const TBytes configure = FPersistance->GetEmpreinteCertificatChiffrement();
    if (!configure.empty()) {
      chiffreur = ChiffreurPourEmpreinte(configure, false);
      if (chiffreur) AEmpreinte = configure;
    }
  }
  if (!chiffreur) {
    const TBytes ressource = EmpreinteCertificatRessource();
    chiffreur = ChiffreurPourEmpreinte(ressource, true);
    if (chiffreur) AEmpreinte = ressource;
  }
  return chiffreur;
}

TBytes TGestionChiffrementAsymCertificatBasNiveauServeur::ChiffrerAsym(const TBytes& ADonnees,
                                                                      TypeStrategieCertificatChiffrement AStrategie,
                                                                      TBytes& AEmpreinte) {
  TRef<IChiffreur> chiffreur = ChiffreurChiffrement(AStrategie, AEmpreinte);
  if (!chiffreur) throw Exception(Res(RS_CertificatManquant));
  return chiffreur->Chiffrer(ADonnees);
}

TBytes TGestionChiffrementAsymCertificatBasNiveauServeur::DechiffrerAsym(const TBytes& ADonneesChiffrees,
                                                                        const TBytes& AEmpreinte) {
  TRef<IChiffreur> chiffreur = ChiffreurPourEmpreinte(AEmpreinte, false);
  if (!chiffreur) throw EExceptionCertificatInconnu(Res(RS_CertificatIntrouvable));
  return chiffreur->Dechiffrer(ADonneesChiffrees);
}

bool TGestionChiffrementAsymCertificatBasNiveauServeur::ChiffrementPossible(
    TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) {
  return bool(ChiffreurChiffrement(AStrategie, AEmpreinte));
}

TBytes TGestionChiffrementAsymCertificatBasNiveauServeur::EmpreinteCertificatRessource() {
  return Quorlin::EmpreinteCertificatRessource();
}

TBytes TGestionChiffrementAsymCertificatBasNiveauServeur::EmpreinteCertificatConfigure() {
  return FPersistance ? FPersistance->GetEmpreinteCertificatChiffrement() : TBytes();
}

int32_t TGestionChiffrementAsymCertificatBasNiveauServeur::PeriodeRotationClesSym() {
  return FPersistance ? FPersistance->GetPeriodeRotationClesSym() : 0;
}

TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> CreerGestionChiffrementAsymServeur(
    IPersistanceEmpreinteCertificats* APersistance, uint8_t AEmplacementMagasin) {
  return TRef<IGestionChiffrementAsymCertificatBasNiveauLocal>(
      Nouveau<TGestionChiffrementAsymCertificatBasNiveauServeur>(APersistance, AEmplacementMagasin));
}

} // namespace Quorlin
