// The WS-Federation login service rich clients call: it lists the active
// WS-Federation delegations with their sign-in addresses, carries the TLS
// exchange (the controller as TLS server on the delegations' common
// certificate) through which the client sends the token its browser
// received, and hands it to the WS-Federation login manager.
#pragma once

#include "login/GestionnaireLoginServeurWsFed.h"
#include "login/services/ServiceLoginDelegue.h"

namespace Quorlin {

inline constexpr const char16_t* NomServiceLoginWsFed = u"WsFed";

struct IServiceLoginWsFed : IServiceLogin {
  QL_INTERFACE(IServiceLoginWsFed, IServiceLogin, "{487AF4F8-EB77-41E6-B021-EB2D6800ABEC}")
  // One step of the TLS exchange: the client's bytes in, the controller's
  // out.  AIdUsage 0 opens a new context and returns its identifier.
  virtual TBytes EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) = 0;
  // The token, sent inside the context, is read and its user identified;
  // the context is freed.  A block that already names a user blocks the
  // peer.
  virtual TypeResultatReponseLogin VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                     uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                     TBytes& ASecretChiffrementChiffre) = 0;
  // The user of the caller's session when the token names that user, else 0.
  virtual uint32_t ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                               const TypeLoginOffusque& AJetonSaml,
                                                               const TGUID& AIdentifiantDelegation) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginWsFed,
  QL_METHODES_SERVICE_LOGIN,
  (EchangeTLS, ADonnees, AIdUsage),
  (VerifierJetonSaml, AIdUsage, ADonneesOpaquesLogin, QL_OUT(AGenreUtilisateur), QL_OUT(AIdUtilisateur),
   QL_OUT(ASecretChiffrementChiffre)),
  (ValiderJetonSamlPourVerificationUtilisateur, AModeLogin, AJetonSaml, AIdentifiantDelegation))

class TServiceLoginWsFed : public TServiceLoginDelegue<IServiceLoginWsFed> {
  QL_CLASSE(TServiceLoginWsFed, TServiceLogin)
public:
  // AGestionDonneesLogin: the sealer of this service's blocks.
  TServiceLoginWsFed(TListeProxiesServicesInvocables* AListeProxies,
                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                     IGestionnaireLoginServeurWsFed* AGestionnaireLogin,
                     IGestionDelegationDAuthentification* AGestionDelegations, ICustomJournal* AJournal,
                     IGestionDonneesLogin* AGestionDonneesLogin, TypeHorlogeTicks AHorloge = &TickCountMs);

  TypeResultatReponseLogin VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                             uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                             TBytes& ASecretChiffrementChiffre) override;
  uint32_t ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin, const TypeLoginOffusque& AJetonSaml,
                                                       const TGUID& AIdentifiantDelegation) override;

  TConfigurationGestionnaireLogin* GetConfiguration() override;

private:
  TRef<IGestionnaireLoginServeurWsFed> GestionnaireLogin;
};

} // namespace Quorlin
