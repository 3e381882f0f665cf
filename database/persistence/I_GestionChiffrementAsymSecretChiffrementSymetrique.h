// What a base asks of the holder of the asymmetric keys: generate the two
// symmetric keys of a base and seal them for a certificate, open a sealed key
// block (normal or after-sales support), reseal it when the certificate must
// change.  The base never sees a private key.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "security/Chiffreur.h"
#include "security/GestionChiffrementAsymServeur.h"

#include <array>

namespace Quorlin {

QL_RESSOURCE(I_GestionChiffrementAsymSecretChiffrementSymetrique, RS_BaseSAVPerimee,
             u"La date limite d'accès à cette base client en contexte SAV est dépassée.")

// The key lengths of the two ciphers (one vector length serves both).
using TypeTableauTailleCles = std::array<int32_t, 2>;
// Index 0 serves data of normal sensitivity, index 1 sensitive data.
using TypeTableauChiffreurs = std::array<TRef<IChiffreur>, 2>;

// A support copy of a base opened after its access limit date.
QL_EXCEPTION(EExceptionBaseSAVPerimee, Exception)

struct IGestionChiffrementAsymSecretChiffrementSymetrique : IInterface {
  QL_INTERFACE(IGestionChiffrementAsymSecretChiffrementSymetrique, IInterface,
               "{E398A99B-5B04-460A-BC01-EF5518B2FBC3}")
  // The rotation period of the symmetric keys in seconds; active when above 0.
  virtual void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) = 0;
  // New random keys and vectors, their ciphers, the client block sealed for the
  // strategy's certificate (with that certificate's thumbprint) and a support
  // block whose deadline is already past.
  virtual void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                                  TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                                  TBytes& AEmpreinteSha1CertificatUtilise,
                                                  TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                                  TBytes& ABlocSAV) = 0;
  // AEmpreinteSecret identifies the block for the manager's cache.
  virtual void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                                    TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  // EExceptionBaseSAVPerimee once the block's deadline is past.
  virtual void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                                 const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                 TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  virtual TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                             const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                             TDateTime ADateFinValidite) = 0;
  // The client block unchanged when the strategy needs no resealing.
  virtual TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                    const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatUtilise) = 0;
  virtual bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                               TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) = 0;
  // The base is being opened in after-sales support context.
  virtual bool EstDansUnContexteEmploye() = 0;
};

} // namespace Quorlin
