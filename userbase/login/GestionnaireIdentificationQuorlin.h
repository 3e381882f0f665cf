// Identification and verification for the controller's own login protocol.
// Clients never send a login in clear: they send the scrambled SHA-256
// digest of the folded login, and users are found by the digest of that
// digest.  People are identified from the user base; servers logging in
// automatically, from the service login the controller keeps for them, as
// the initial user.
#pragma once

#include "sessions/login/IdentificationQuorlin.h"

namespace Quorlin {

struct IContexteExecution;
struct IGestionBaseUtilisateurs;
struct IMemorisationLoginsServices;

QL_RESSOURCE(ImplGestionnaireIdentificationQuorlin, RS_GenreServeurImpossible, u"On ne peut pas arriver ici")

// The lookup key of a scrambled login digest: SHA-256 of the clear digest.
TBytes EmpreinteEmpreinteLoginDepuisOffusquee(const TBytes& AEmpreinteLoginOffusquee);

class TGestionnaireIdentificationQuorlin
    : public TImplemente<TObjetInterfacable, IGestionnaireIdentification, IFournisseurSecretLeurre> {
  QL_CLASSE(TGestionnaireIdentificationQuorlin, TObjetInterfacable)
public:
  // ASourceCle nil: a key drawn for this process.
  explicit TGestionnaireIdentificationQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                              ISourceCleLeurreIdentification* ASourceCle = nullptr);
  // Nil for an unknown login; the login manager then offers the decoy.
  TRef<IResultatIdentification> Identifier(IInformationsIdentificationUtilisateur* ARequete) override;
  void Identifier2(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                   IInformationsConnexionProduit* AInformationsProduit) override;
  TypeSecretAuthentification GetSecretLeurre(const TBytes& AEmpreinteLoginOffusquee) override;

private:
  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
  TRef<ISourceCleLeurreIdentification> FSourceCle;
};

class TGestionnaireIdentificationQuorlinAutomatique
    : public TImplemente<TObjetInterfacable, IGestionnaireIdentification> {
  QL_CLASSE(TGestionnaireIdentificationQuorlinAutomatique, TObjetInterfacable)
public:
  // AGenreServeur: 0 data servers, 1 secondary servers.
  TGestionnaireIdentificationQuorlinAutomatique(IGestionBaseUtilisateurs* AGestionBaseUTI,
                                                IMemorisationLoginsServices* AMemorisationLoginsServices,
                                                int32_t AGenreServeur);
  // Nil for an unknown service login, or while the base has no initial user.
  TRef<IResultatIdentification> Identifier(IInformationsIdentificationUtilisateur* ARequete) override;
  void Identifier2(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                   IInformationsConnexionProduit* AInformationsProduit) override;

private:
  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
  TRef<IMemorisationLoginsServices> FMemorisationLoginsServices;
  int32_t FGenreServeur;
};

class TGestionnaireVerificationQuorlin
    : public TImplemente<TObjetInterfacable, IGestionnaireVerificationLoginMotDePasse> {
  QL_CLASSE(TGestionnaireVerificationQuorlin, TObjetInterfacable)
public:
  // AContexteExecution (may be nil) names the server the process runs for.
  TGestionnaireVerificationQuorlin(IGestionBaseUtilisateurs* AGestionBaseUTI, IContexteExecution* AContexteExecution);
  // RRL_LoginInconnu for an unknown user or another login,
  // RRL_MotDePasseIncorrect for a wrong password, RRL_DroitsInsuffisants for
  // a user the request does not accept; never raises past the cast.
  TRef<IResultatVerificationUtilisateurQuorlin> Verifier(IInterface* ARequete) override;

private:
  // The data server of the execution context for that client kind; 0 when
  // there is none.
  uint32_t ServeurDuContexte(TypeGenreApplicationQuorlin AGenreClient);

  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
  TRef<IContexteExecution> FContexteExecution;
};

} // namespace Quorlin
