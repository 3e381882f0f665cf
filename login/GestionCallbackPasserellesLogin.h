// Login gateways: a server that relays the logins of its own clients
// registers one callback with the controller and, from then on, hears how
// each relayed login goes (opening, identification, authentication, PIN
// checks, result, logout).  The registry keeps the callbacks by gateway and
// forgets a gateway's callback when its peer goes away.
#pragma once

#include "communication/Autorisation.h"
#include "communication/Type_ModeDeLogin.h"
#include "communication/Type_ProtocoleLogin.h"
#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "security/OffuscationMemoire.h"
#include "sessions/blacklistage/GestionBlacklistageDoubleAuthentificationClientLourd.h"
#include "sessions/login/Type_ResultatReponseLogin.h"
#include "sessions/session/NotificationsSessions.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <mutex>
#include <unordered_map>

namespace Quorlin {

// Implemented by the gateway; every call travels back to it.
struct ICallbackPasserelleLogin : IInterface {
  QL_INTERFACE(ICallbackPasserelleLogin, IInterface, "{D0AEA11F-9FEB-4B7F-B74C-4D2D7385034B}")
  virtual void SignalerInitialiser(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                   const String& ANomServiceLogin, const String& AContexte) = 0;
  virtual void SignalerReponseIdentificationClient(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                                   TypeResultatReponseLogin AReponseIdentification,
                                                   uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                   const String& AStrIdentite) = 0;
  virtual void SignalerReponseAuthentificationClient(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                                     TypeResultatReponseLogin AReponseAuthentification) = 0;
  virtual void SignalerVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                           bool ASucces) = 0;
  virtual void SignalerVerificationCodeReinitPIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                                 bool ASucces) = 0;
  virtual void SignalerReponseLoginClient(const TGUID& AIdInterlocuteurLogin, const String& ANomPoste,
                                          TypeProduitQuorlin AGenreProduit, TypeGenreApplicationQuorlin AGenreClient,
                                          const TypeVersion& AVersion, TypeStatutConnexion AStatutDemande,
                                          TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
                                          uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                          TypeProtocoleLogin AProtocoleLogin, TypeModeDeLogin AModeDeLogin,
                                          const TypeJetonLogin& AJetonLogin,
                                          const TypeMotDePasseOffusque& ATokenReconnexion,
                                          const TGUID& AIdReconnexion) = 0;
  virtual void SignalerClientDelogue(const TGUID& AIdInterlocuteurLogin, const std::vector<TGUID>& ASessionsAFermer) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackPasserelleLogin,
  (SignalerInitialiser, ANomCanal, AIdInterlocuteurLogin, ANomServiceLogin, AContexte),
  (SignalerReponseIdentificationClient, ANomCanal, AIdInterlocuteurLogin, AReponseIdentification, AGenreUtilisateur,
   AIdentUtilisateur, AStrIdentite),
  (SignalerReponseAuthentificationClient, ANomCanal, AIdInterlocuteurLogin, AReponseAuthentification),
  (SignalerVerificationCodePIN, ANomCanal, AIdInterlocuteurLogin, ASucces),
  (SignalerVerificationCodeReinitPIN, ANomCanal, AIdInterlocuteurLogin, ASucces),
  (SignalerReponseLoginClient, AIdInterlocuteurLogin, ANomPoste, AGenreProduit, AGenreClient, AVersion,
   AStatutDemande, AStatutObtenu, ARetrogradeEnConsult, AGenreUtilisateur, AIdentUtilisateur, AProtocoleLogin,
   AModeDeLogin, AJetonLogin, ATokenReconnexion, AIdReconnexion),
  (SignalerClientDelogue, AIdInterlocuteurLogin, ASessionsAFermer))

// The CAS login service's answer to its client.
struct ICallbackLoginCas : IInterface {
  QL_INTERFACE(ICallbackLoginCas, IInterface, "{2BE0184B-8D58-4112-9425-62F62E5F108C}")
  virtual void SurReussite(TypeResultatReponseLogin AResultat, uint8_t AGenreUtilisateur, uint32_t AIdUtilisateur,
                           const TBytes& ADonneesOpaques, const TBytes& ASecretChiffrementChiffre) = 0;
  virtual void SurErreur(const String& AMessage) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackLoginCas,
  (SurReussite, AResultat, AGenreUtilisateur, AIdUtilisateur, ADonneesOpaques, ASecretChiffrementChiffre),
  (SurErreur, AMessage))

struct ICallbackRaisonDeconnexion : IInterface {
  QL_INTERFACE(ICallbackRaisonDeconnexion, IInterface, "{46F9390B-08DF-4A71-9C63-614D06D18A59}")
  virtual void SurDeconnexionParLeServeur(TypeModeDeconnexionApplicatif AMode) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackRaisonDeconnexion, (SurDeconnexionParLeServeur, AMode))

struct IGestionCallbackPasserellesLogin : IInterface {
  QL_INTERFACE(IGestionCallbackPasserellesLogin, IInterface, "{8BB97695-35BD-4D2D-8382-2EDEA9A8E387}")
  virtual bool TryGetCallback(const TGUID& AIdPasserelle, TRef<ICallbackPasserelleLogin>& ACallback) = 0;
  // Replaces the callback of a gateway already known.
  virtual void AjouterCallback(const TGUID& AIdPasserelle, ICallbackPasserelleLogin* ACallback) = 0;
};

// Registration comes from a remote call, lookups from the logins and
// removal from the interlocutor's disconnection event: one lock guards the
// map, and no callback is called under it.
class TGestionCallbackPasserellesLogin : public TImplemente<TObjetInterfacable, IGestionCallbackPasserellesLogin> {
  QL_CLASSE(TGestionCallbackPasserellesLogin, TObjetInterfacable)
public:
  // AInterlocuteur may be nil (nothing is then forgotten on disconnection).
  explicit TGestionCallbackPasserellesLogin(IInterlocuteur* AInterlocuteur);
  ~TGestionCallbackPasserellesLogin() override;

  bool TryGetCallback(const TGUID& AIdPasserelle, TRef<ICallbackPasserelleLogin>& ACallback) override;
  void AjouterCallback(const TGUID& AIdPasserelle, ICallbackPasserelleLogin* ACallback) override;

  // The peer AIdPasserelle went away.
  void OublierPasserelle(const TGUID& AIdPasserelle);
  size_t NombreCallbacks();

private:
  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IAbonneInterlocuteur> FAbonne;
  std::mutex FVerrou;
  std::unordered_map<TGUID, TRef<ICallbackPasserelleLogin>> FCallbacks;
};

// The PIN reports of a rich client's login, as the double-authentication
// blacklisting sends them, relayed to the gateway's callback; nil for nil.
TRef<ICallbackPasserelleLoginPIN> CallbackPINPasserelle(ICallbackPasserelleLogin* ACallback);

// The remote service by which a gateway registers.
struct IServiceSignalementCallbackPasserelle : IInterface {
  QL_INTERFACE(IServiceSignalementCallbackPasserelle, IInterface, "{925AF087-42EB-4B92-91B0-DF43E91A7E08}")
  virtual void SignalerNouvellePasserelleLogin(const TGUID& AIdentifiantPasserelle,
                                               ICallbackPasserelleLogin* ACallbackLogin) = 0;
};
QL_SERVICE_INVOCABLE(IServiceSignalementCallbackPasserelle,
  (SignalerNouvellePasserelleLogin, AIdentifiantPasserelle, ACallbackLogin))

QL_RESSOURCE(GestionCallbackPasserellesLogin, RS_PasserelleNonAppelante,
             u"Une passerelle ne peut s'enregistrer que sous son propre identifiant.")

// Serves only a server's own session; a gateway registers under the GUID
// of the peer that calls, never under another's.
class TServiceSignalementCallbackPasserelle
    : public TImplemente<TServiceInvocableAvecSession, IServiceSignalementCallbackPasserelle> {
  QL_CLASSE(TServiceSignalementCallbackPasserelle, TServiceInvocableAvecSession)
public:
  TServiceSignalementCallbackPasserelle(TListeProxiesServicesInvocables* AListeProxies,
                                        IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                        IInterlocuteur* AInterlocuteur,
                                        IGestionCallbackPasserellesLogin* AGestionCallbacks);
  void DeclarerProxies() override;
  void SignalerNouvellePasserelleLogin(const TGUID& AIdentifiantPasserelle,
                                       ICallbackPasserelleLogin* ACallbackLogin) override;

private:
  // Not counted: the interlocutor's proxy list holds this service.
  IInterlocuteur* FInterlocuteur;
  TRef<IGestionCallbackPasserellesLogin> FGestionCallbacks;
};

// True when the current session is a server's: a server program logged in
// by the own protocol (user kind 1), or the application's own session.  The
// operations that act for a server's clients serve no one else.
bool EstSessionServeur(ISessionUtilisateur* ASession);

} // namespace Quorlin
