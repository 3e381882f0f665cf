// Logins through a WS-Federation provider.  The client hands the token its
// browser received; the manager has the delegation read and check it,
// identifies the user it names and reports to the gateway and the login
// events.  A refused token tells the client no more than an unknown login:
// why goes to the delegation's journal.
#pragma once

#include "login/GestionnaireLoginServeur.h"
#include "login/delegation/GestionDelegationDAuthentification.h"

namespace Quorlin {

QL_RESSOURCE(GestionnaireLoginServeurWsFed, RS_JetonWsFedRefuse_S, u"[TGestionnaireLoginServeurWsFed] Jeton refusé : %0:s")
QL_RESSOURCE(GestionnaireLoginServeurWsFed, RS_SessionOuDelegationInconnue,
             u"La session ou la délégation d'authentification est inconnue.")

struct IGestionnaireLoginServeurWsFed : IGestionnaireLoginServeur {
  QL_INTERFACE(IGestionnaireLoginServeurWsFed, IGestionnaireLoginServeur, "{DC738907-98A8-4531-AF55-1FF01ADDEC65}")
  // AJetonSaml: the form the provider posted.  RRL_LoginOk with the user
  // found, otherwise RRL_LoginInconnu.
  virtual TypeResultatReponseLogin VerifierJetonSaml(const TGUID& AIdInterlocuteur, const String& ANomCanal,
                                                     const TGUID& AIdPasserelle, const TypeLoginOffusque& AJetonSaml,
                                                     TypeGenreApplicationQuorlin AGenreClient,
                                                     TypeModeDeLogin AModeLogin,
                                                     TypeGenreBaseDemandee AGenreBaseDemandee,
                                                     const String& AIdentifiantBase,
                                                     const TGUID& AIdParametresDelegation, uint8_t& AGenreUtilisateur,
                                                     uint32_t& AIdentUtilisateur) = 0;
  // The user's identifier when the token names the session's own user, else
  // 0.  Raises when the session or the delegation is unknown.
  virtual uint32_t ValiderJetonSamlPourVerification(const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml,
                                                    TypeModeDeLogin AModeLogin, uint8_t AGenreBaseDemandee,
                                                    const String& AIdentifiantBase,
                                                    const TGUID& AIdentifiantDelegation) = 0;
};

class TGestionnaireLoginServeurWsFed : public TGestionnaireLoginServeurProtocole<IGestionnaireLoginServeurWsFed> {
  QL_CLASSE(TGestionnaireLoginServeurWsFed, TGestionnaireLoginServeur)
public:
  TGestionnaireLoginServeurWsFed(IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                                 IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                 IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
                                 IGestionSessionsUtilisateurs* AGestionSessions,
                                 IGestionDelegationDAuthentification* AGestionDelegations);

  TypeResultatReponseLogin VerifierJetonSaml(const TGUID& AIdInterlocuteur, const String& ANomCanal,
                                             const TGUID& AIdPasserelle, const TypeLoginOffusque& AJetonSaml,
                                             TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                                             TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                                             const TGUID& AIdParametresDelegation, uint8_t& AGenreUtilisateur,
                                             uint32_t& AIdentUtilisateur) override;
  uint32_t ValiderJetonSamlPourVerification(const TGUID& AIdSession, const TypeLoginOffusque& AJetonSaml,
                                            TypeModeDeLogin AModeLogin, uint8_t AGenreBaseDemandee,
                                            const String& AIdentifiantBase,
                                            const TGUID& AIdentifiantDelegation) override;

  IGestionDelegationDAuthentification* GestionDelegations() const { return GestionDelegations_.Get(); }

private:
  // The identity the token proves; nil, the cause on the delegation's
  // journal, when it proves nothing.
  std::unique_ptr<TResultatAuthentification> LireJeton(IDelegationAuthentification* ADelegation,
                                                       const TypeLoginOffusque& AJetonSaml);

  TRef<IGestionDelegationDAuthentification> GestionDelegations_;
};

} // namespace Quorlin
