// The SAML login service rich clients call: it lists the active SAML
// delegations and the address each opens in a browser, carries the TLS
// exchange (the controller as TLS server on the delegations' common
// certificate) through which the client hands the form its browser was
// given to post back, and has the SAML login manager check it before the
// login ends with SeLoguer.
#pragma once

#include "login/GestionnaireLoginServeurSaml.h"
#include "login/services/ServiceLoginDelegue.h"

namespace Quorlin {

inline constexpr const char16_t* NomServiceLoginSaml = u"Saml";

struct IServiceLoginSaml : IServiceLogin {
  QL_INTERFACE(IServiceLoginSaml, IServiceLogin, "{5467F521-8E69-46F8-82B1-99DB0A1D4F00}")
  // One step of the TLS exchange: the client's bytes in, the controller's
  // out.  AIdUsage 0 opens a new context and returns its identifier.
  virtual TBytes EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) = 0;
  // The SAML data sent inside the context are checked; the context is freed.
  // A block that is not the caller's, or that already names a user, blocks
  // the caller for good (RRL_ConnexionRefusee).
  virtual TypeResultatReponseLogin VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                                     uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                     TBytes& ASecretChiffrementChiffre) = 0;
  // The current session's user when the form names that user; 0 otherwise
  // or on any failure.
  virtual uint32_t ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                               const TypeLoginOffusque& AJetonSaml,
                                                               const TGUID& AIdentifiantDelegation) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginSaml,
  QL_METHODES_SERVICE_LOGIN,
  (EchangeTLS, ADonnees, AIdUsage),
  (VerifierJetonSaml, AIdUsage, ADonneesOpaquesLogin, QL_OUT(AGenreUtilisateur), QL_OUT(AIdUtilisateur),
   QL_OUT(ASecretChiffrementChiffre)),
  (ValiderJetonSamlPourVerificationUtilisateur, AModeLogin, AJetonSaml, AIdentifiantDelegation))

class TServiceLoginSaml : public TServiceLoginDelegue<IServiceLoginSaml> {
  QL_CLASSE(TServiceLoginSaml, TServiceLogin)
public:
  // AGestionnaireLogin's sealer is AGestionDonneesLogin.  AHorloge: the
  // ticks idle TLS contexts are freed by.
  TServiceLoginSaml(TListeProxiesServicesInvocables* AListeProxies,
                    IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                    IGestionnaireLoginServeurSaml* AGestionnaireLogin,
                    IGestionDelegationDAuthentification* AGestionDelegations, IGestionDonneesLogin* AGestionDonneesLogin,
                    ICustomJournal* AJournal, TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TServiceLoginSaml() override;

  TypeResultatReponseLogin VerifierJetonSaml(uint32_t AIdUsage, TBytes& ADonneesOpaquesLogin,
                                             uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                             TBytes& ASecretChiffrementChiffre) override;
  uint32_t ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin AModeLogin, const TypeLoginOffusque& AJetonSaml,
                                                       const TGUID& AIdentifiantDelegation) override;

  TConfigurationGestionnaireLogin* GetConfiguration() override;

private:
  TRef<IGestionnaireLoginServeurSaml> GestionnaireLogin;
};

} // namespace Quorlin
