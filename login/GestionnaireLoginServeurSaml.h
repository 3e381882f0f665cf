// Logins through a SAML 2.0 identity provider.  The client hands the form
// its browser was given to post back; the SAML delegation it names proves
// the Response, the manager identifies the user it names, reports to the
// gateway and the login events.  A session holder may also have a Response
// checked against its own user.
#pragma once

#include "login/GestionnaireLoginServeur.h"
#include "login/delegation/GestionDelegationDAuthentification.h"

namespace Quorlin {

QL_RESSOURCE(GestionnaireLoginServeurSaml, RS_EchecLectureJetonSaml, u"Échec lors de la lecture du jeton SAML : \r\n")
QL_RESSOURCE(GestionnaireLoginServeurSaml, RS_SessionManquante, u"session manquante : cas pas prévu")
QL_RESSOURCE(GestionnaireLoginServeurSaml, RS_DelegationSamlInconnue_S, u"Aucune délégation SAML d'identifiant %s")

struct IGestionnaireLoginServeurSaml : IGestionnaireLoginServeur {
  QL_INTERFACE(IGestionnaireLoginServeurSaml, IGestionnaireLoginServeur, "{299C5CD6-C0E6-409A-BD4E-D4CDC98C5376}")
  // AReponse: the posted form.  ASignature and ASigAlg are not used.
  // AIdentUtilisateur is the user of the base asked for,
  // AIdentUtilisateurAnneePublication that of the published one.
  virtual TypeResultatReponseLogin VerifierJetonSaml(
      const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle, const String& AReponse,
      const String& ASignature, const String& ASigAlg, TypeGenreApplicationQuorlin AGenreClient,
      TypeModeDeLogin AModeLogin, TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
      const TGUID& AIdParametresDelegation, uint8_t& AGenreUtilisateur, uint32_t& AIdentUtilisateur,
      uint32_t& AIdentUtilisateurAnneePublication) = 0;
  // The session's user when the Response names that user, else 0.  Raises
  // for a missing session or an unknown delegation, before reading anything.
  virtual uint32_t ValiderJetonSamlPourVerification(const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml,
                                                    TypeModeDeLogin AModeLogin,
                                                    TypeGenreBaseDemandee AGenreBaseDemandee,
                                                    const String& AIdentifiantBase,
                                                    const TGUID& AIdentifiantDelegation) = 0;
};

class TGestionnaireLoginServeurSaml : public TGestionnaireLoginServeurProtocole<IGestionnaireLoginServeurSaml> {
  QL_CLASSE(TGestionnaireLoginServeurSaml, TGestionnaireLoginServeur)
public:
  TGestionnaireLoginServeurSaml(IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                                IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
                                IGestionSessionsUtilisateurs* AGestionSessions,
                                IGestionDelegationDAuthentification* AGestionDelegations);

  TypeResultatReponseLogin VerifierJetonSaml(const TGUID& AIdInterlocuteur, const String& ANomCanal,
                                             const TGUID& AIdPasserelle, const String& AReponse,
                                             const String& ASignature, const String& ASigAlg,
                                             TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                                             TypeGenreBaseDemandee AGenreBaseDemandee,
                                             const String& AIdentifiantBase, const TGUID& AIdParametresDelegation,
                                             uint8_t& AGenreUtilisateur, uint32_t& AIdentUtilisateur,
                                             uint32_t& AIdentUtilisateurAnneePublication) override;
  uint32_t ValiderJetonSamlPourVerification(const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml,
                                            TypeModeDeLogin AModeLogin, TypeGenreBaseDemandee AGenreBaseDemandee,
                                            const String& AIdentifiantBase,
                                            const TGUID& AIdentifiantDelegation) override;

  IGestionDelegationDAuthentification* GestionDelegations() const { return FGestionDelegations.Get(); }

private:
  TRef<IDelegationAuthentification> DelegationSaml(const TGUID& AIdentifiant);

  TRef<IGestionDelegationDAuthentification> FGestionDelegations;
};

} // namespace Quorlin
