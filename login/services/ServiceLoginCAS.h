// The CAS login service rich clients call: it lists the active CAS
// delegations and where to log in, carries the TLS exchange (the controller
// as TLS server on the delegations' common certificate) through which the
// client sends its ticket or its CAS identifier, and hands them to the CAS
// login manager.  A peer holds at most a few TLS contexts at once, and one
// left idle a minute is freed.
#pragma once

#include "login/GestionnaireLoginServeurCAS.h"
#include "login/services/ServiceLoginDelegue.h"

namespace Quorlin {

QL_RESSOURCE(ServiceLoginCAS, RS_ErreurInternePhaseLogin, u"Erreur interne pendant la phase de login")

inline constexpr const char16_t* NomServiceLoginCAS = u"CAS";

struct IServiceLoginCAS : IServiceLogin {
  QL_INTERFACE(IServiceLoginCAS, IServiceLogin, "{F39E0878-9651-4D37-821C-3892A1837CAC}")
  // One step of the TLS exchange: the client's bytes in, the controller's
  // out.  AIdUsage 0 opens a new context and returns its identifier.
  virtual TBytes EchangeTLS(const TBytes& ADonnees, uint32_t& AIdUsage) = 0;
  // The ticket, sent inside the context, is validated; the answer goes to
  // ACallback.  The context is freed.
  virtual void VerifierTicketCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage, ICallbackLoginCas* ACallback) = 0;
  virtual void ValiderTicketCasPourVerificationUtilisateur(TypeModeDeLogin AModeLogin,
                                                           const TypeLoginOffusque& ATicketCas,
                                                           const TGUID& AIdentifiantDelegation,
                                                           ICallbackLoginCas* ACallback) = 0;
  virtual TypeResultatReponseLogin VerifierIdentifiantCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage,
                                                          uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                          TBytes& ASecretChiffrementChiffre) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginCAS,
  QL_METHODES_SERVICE_LOGIN,
  (EchangeTLS, ADonnees, AIdUsage),
  (VerifierTicketCAS, ADonneesOpaquesLogin, AIdUsage, ACallback),
  (ValiderTicketCasPourVerificationUtilisateur, AModeLogin, ATicketCas, AIdentifiantDelegation, ACallback),
  (VerifierIdentifiantCAS, ADonneesOpaquesLogin, AIdUsage, QL_OUT(AGenreUtilisateur), QL_OUT(AIdUtilisateur),
   QL_OUT(ASecretChiffrementChiffre)))

class TServiceLoginCAS : public TServiceLoginDelegue<IServiceLoginCAS> {
  QL_CLASSE(TServiceLoginCAS, TServiceLogin)
public:
  // AFabriqueCallbacks carries the callbacks back to the client;
  // AGestionnaireLogin's sealer is the service's.  AHorloge: the ticks the
  // idle contexts are freed by.
  TServiceLoginCAS(TListeProxiesServicesInvocables* AListeProxies,
                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                   TGestionnaireLoginServeurCAS* AGestionnaireLogin,
                   IGestionDelegationDAuthentification* AGestionDelegations,
                   IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks, ICustomJournal* AJournal,
                   TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TServiceLoginCAS() override;

  void VerifierTicketCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage, ICallbackLoginCas* ACallback) override;
  void ValiderTicketCasPourVerificationUtilisateur(TypeModeDeLogin AModeLogin, const TypeLoginOffusque& ATicketCas,
                                                   const TGUID& AIdentifiantDelegation,
                                                   ICallbackLoginCas* ACallback) override;
  TypeResultatReponseLogin VerifierIdentifiantCAS(TBytes& ADonneesOpaquesLogin, uint32_t AIdUsage,
                                                  uint8_t& AGenreUtilisateur, uint32_t& AIdUtilisateur,
                                                  TBytes& ASecretChiffrementChiffre) override;

  TConfigurationGestionnaireLogin* GetConfiguration() override;

protected:
  // The callbacks' own serialisers.
  void CompleterDeclaration(TInfoServiceInvocableAuto* AInfo) override;

private:
  TypeDonneesClientLogin OuvrirDonneesLogin(const TBytes& ADonneesOpaquesLogin);

  TRef<IGestionnaireLoginServeurCAS> GestionnaireLogin;
  TRef<IFabriqueInvocateursInterlocuteurs> FabriqueProxies;
};

} // namespace Quorlin
