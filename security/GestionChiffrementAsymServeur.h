// The controller's encryption of small secrets (keys of archives, files and
// bases) with a certificate's RSA key: the configured certificate or the
// program's own, the thumbprint of the one used returned with the cipher
// text, and any certificate found again by thumbprint to decrypt.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "security/Chiffreur.h"
#include "security/PersistanceEmpreinteCertificats.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(GestionChiffrementAsymServeur, RS_CertificatManquant, u"Certificat manquant")
QL_RESSOURCE(GestionChiffrementAsymServeur, RS_CertificatIntrouvable,
             u"Certificat introuvable. Vous n'avez pas le droit de déchiffrer ce fichier")

// Only SCC_ForcerCertificatRessource changes the choice (the program's own
// certificate only); the two others take the configured certificate first.
QL_ENUMERATION(TypeStrategieCertificatChiffrement, SCC_CertificatConfigure, SCC_ForcerCertificatRessource,
               SCC_CertificatActuel)

// Where certificates are looked up: the user's "MY" store, the machine's, or
// the user's then the machine's.
constexpr uint8_t EmplacementMagasinUtilisateur = 0;
constexpr uint8_t EmplacementMagasinMachine = 1;
constexpr uint8_t EmplacementMagasinUtilisateurPuisMachine = 2;

struct IGestionChiffrementAsymCertificatBasNiveau : IInterface {
  QL_INTERFACE(IGestionChiffrementAsymCertificatBasNiveau, IInterface, "{DDD627FC-B5A7-4412-8B1C-32F1F198CFC4}")
  // "Certificat manquant" when no certificate can be chosen.
  virtual TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement AStrategie,
                              TBytes& AEmpreinte) = 0;
  // EExceptionCertificatInconnu when the certificate is found nowhere.
  virtual TBytes DechiffrerAsym(const TBytes& ADonneesChiffrees, const TBytes& AEmpreinte) = 0;
};

struct IGestionChiffrementAsymCertificatBasNiveauLocal : IGestionChiffrementAsymCertificatBasNiveau {
  QL_INTERFACE(IGestionChiffrementAsymCertificatBasNiveauLocal, IGestionChiffrementAsymCertificatBasNiveau,
               "{6AF2CC87-51E9-4243-8B8C-812B2D0AEF7C}")
  virtual bool ChiffrementPossible(TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) = 0;
  virtual TBytes EmpreinteCertificatRessource() = 0;
  // Empty without persistence.
  virtual TBytes EmpreinteCertificatConfigure() = 0;
  // 0 without persistence.
  virtual int32_t PeriodeRotationClesSym() = 0;
};

struct TypeCacheChiffreur {
  TBytes EmpreinteCertificat;
  TRef<IChiffreur> Chiffreur;
};

class TGestionChiffrementAsymCertificatBasNiveauServeur
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymCertificatBasNiveauLocal> {
  QL_CLASSE(TGestionChiffrementAsymCertificatBasNiveauServeur, TObjetInterfacable)
public:
  TGestionChiffrementAsymCertificatBasNiveauServeur(IPersistanceEmpreinteCertificats* APersistance,
                                                    uint8_t AEmplacementMagasin);

  TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement AStrategie,
                      TBytes& AEmpreinte) override;
  TBytes DechiffrerAsym(const TBytes& ADonneesChiffrees, const TBytes& AEmpreinte) override;
  bool ChiffrementPossible(TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) override;
  TBytes EmpreinteCertificatRessource() override;
  TBytes EmpreinteCertificatConfigure() override;
  int32_t PeriodeRotationClesSym() override;

  // Number of store look-ups made so far.
  int32_t NombreRecherchesMagasin() const { return FNombreRecherchesMagasin; }

private:
  TRef<IChiffreur> ChiffreurChiffrement(TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte);
  TRef<IChiffreur> ChiffreurPourEmpreinte(const TBytes& AEmpreinte, bool ARessourceSeulement);

  TRef<IPersistanceEmpreinteCertificats> FPersistance;
  uint8_t FEmplacementMagasin;
  std::vector<TypeCacheChiffreur> FCache;  // grows, never emptied
  int32_t FNombreRecherchesMagasin = 0;
};

TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> CreerGestionChiffrementAsymServeur(
    IPersistanceEmpreinteCertificats* APersistance, uint8_t AEmplacementMagasin);

// The AES-256 key and 16-byte vector of the data encrypted with an empty
// thumbprint: built-in values unless the settings give others.  Held
// scrambled; every reader and writer of such data must use the same.
void DefinirCleSymetriqueEmpreinteVide(const TBytes& ACle, const TBytes& AVecteur);
void CleSymetriqueEmpreinteVide(TBytes& ACle, TBytes& AVecteur);

} // namespace Quorlin
