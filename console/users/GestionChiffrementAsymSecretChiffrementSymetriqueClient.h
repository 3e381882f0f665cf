// The key-block holder of the console's copies of a controller's bases: the
// console holds no asymmetric key, so every opening, generation or resealing
// of a key block is asked of the controller over the administration link.
// The symmetric keys that come back live in memory only.
#pragma once

#include "database/persistence/I_GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "foundation/ObjetInterfacable.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

namespace Quorlin {

struct IFournisseurInterlocuteur;
struct IInterlocuteur;
struct IServiceChiffrementAsymSecretChiffrementSymetrique;

// The roles of the controller's peer that serves the key blocks.
inline constexpr int32_t RolesServiceChiffrementAsymConsole = 8;

class TGestionChiffrementAsymSecretChiffrementSymetriqueClient
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TGestionChiffrementAsymSecretChiffrementSymetriqueClient, TObjetInterfacable)
public:
  TGestionChiffrementAsymSecretChiffrementSymetriqueClient(IFournisseurInterlocuteur* AFournisseurInterlocuteur,
                                                           int32_t ARolesService);

  // Answered here, without a call: no rotation of keys is run from a
  // console.
  void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) override;
  // The others go to the controller; the out parameters are emptied first,
  // so a failed call leaves none of the caller's previous values.  No peer
  // of the roles: "Interlocuteur non trouvé."; a peer without the service:
  // "Service non recensé %s".
  void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                          TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                                          TBytes& AEmpreinteSha1CertificatUtilise,
                                          TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient,
                                          TBytes& ABlocSAV) override;
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override;
  // The support block stays here: the controller reseals from the client
  // block alone.
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient, const TBytes& ABlocSAV,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinteSha1CertificatActuelle,
                                       TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  // A console never opens a base in support context; the peer is still
  // required, as for the other operations.
  bool EstDansUnContexteEmploye() override;

private:
  // Looked up again for every call: the link may have changed peers.
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> Service();

  TRef<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  int32_t FRolesService;
};

// Handed to the controller with the request for the whole base: once the
// base's bytes are made, the notifications the peer held back for the copy
// are dropped (the copy is loaded from those bytes).
class TCallbackFinFabricationFluxNetBase : public TImplemente<TObjetInterfacable, ICallbackFinFabricationFlux> {
  QL_CLASSE(TCallbackFinFabricationFluxNetBase, TObjetInterfacable)
public:
  explicit TCallbackFinFabricationFluxNetBase(IInterlocuteur* AInterlocuteur);
  void SurFinTraitementServeur() override;

private:
  TRef<IInterlocuteur> FInterlocuteur;
};

} // namespace Quorlin
