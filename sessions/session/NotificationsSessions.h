// How the rest of the controller meets the sessions: the notifications the
// session manager broadcasts and receives, the login events, the notices
// sent to the hosting console about its sessions, the asynchronous login
// service, and the notice and exception by which a client learns that it is
// being disconnected.
#pragma once

#include "communication/Autorisation.h"
#include "communication/Type_ModeDeLogin.h"
#include "communication/Type_ProtocoleLogin.h"
#include "serialisation/ExceptionSerialisable.h"
#include "common/foundation/InformationApplication.h"
#include "database/bases/BaseXiAvecSession.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/CrochetsSessions.h"
#include "sessions/login/Type_ResultatReponseLogin.h"

#include <memory>

namespace Quorlin {

struct IFabriqueInvocateursInterlocuteurs;

// A session identifier; also the login token of the session made for it.
using TypeIdSession = TGUID;
using TypeJetonLogin = TGUID;

// Why a client is disconnected; one byte on the wire.  2, 7, 8 and 10 are
// reserved and hold placeholder names.
QL_ENUMERATION(TypeModeDeconnexionApplicatif, MDA_Aucun, MDA_DeconnexionParAdministrateur, MDA_Reserve2,
               MDA_ArretFonctionServeur, MDA_AdresseIpInterditeACeTypeDeClient, MDA_AdresseIpBlacklistee,
               MDA_DeconnexionParAdministrateurAvantRedemarrage, MDA_Reserve7, MDA_Reserve8,
               MDA_ServeurNonConnecteAuRoduruziva, MDA_Reserve10)

struct INotifSession : IInterface {
  QL_INTERFACE(INotifSession, IInterface, "{B735F2A3-1154-4141-B0E6-FF63AF2F78BD}")
  virtual void NouvelleSession(ISessionUtilisateur* ASession) = 0;
  virtual void ChangementSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveauImpersonnalisation) = 0;
  virtual void FermetureSession(ISessionUtilisateur* ASession) = 0;
  virtual void SuppressionSession(ISessionUtilisateur* ASession) = 0;
};
QL_SERVICE_INVOCABLE(INotifSession,
  (NouvelleSession, ASession),
  (ChangementSessionCourante, ASession, ANiveauImpersonnalisation),
  (FermetureSession, ASession),
  (SuppressionSession, ASession))

// To the hosting console: its sessions opened and closed.
struct INotifCPSessionConsoleHeb : IInterface {
  QL_INTERFACE(INotifCPSessionConsoleHeb, IInterface, "{827A8320-C32F-4147-898D-FDFF5645CF1D}")
  virtual void CreationSessionUtilisateur(const TypeIdSession& AIdSession, uint32_t AIdUtilisateur) = 0;
  virtual void FermetureSessionUtilisateur(const TypeIdSession& AIdSession) = 0;
};
QL_SERVICE_INVOCABLE(INotifCPSessionConsoleHeb,
  (CreationSessionUtilisateur, AIdSession, AIdUtilisateur),
  (FermetureSessionUtilisateur, AIdSession))

// To a client about to be disconnected.
struct INotifCSDeconnexion : IInterface {
  QL_INTERFACE(INotifCSDeconnexion, IInterface, "{A8BD91F6-3353-4889-A821-8AC757B65663}")
  virtual void SurDeconnexionImminente(TypeModeDeconnexionApplicatif aMode) = 0;
  virtual void SurNotificationBlacklistage(TypeModeDeconnexionApplicatif aMode, int64_t ADelaiAvantReconnexionMs) = 0;
};
QL_SERVICE_INVOCABLE(INotifCSDeconnexion,
  (SurDeconnexionImminente, aMode),
  (SurNotificationBlacklistage, aMode, ADelaiAvantReconnexionMs))

struct ICallbackCreationSessionUtilisateurHttp : IInterface {
  QL_INTERFACE(ICallbackCreationSessionUtilisateurHttp, IInterface, "{090260A1-95EE-427C-B7B5-97054EC778F7}")
  virtual void SurErreurCreationSessionHttp(const String& AMessage) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackCreationSessionUtilisateurHttp,
  (SurErreurCreationSessionHttp, AMessage))

// Sessions made on behalf of a gateway server.  Whoever implements it must
// serve only a gateway server that has authenticated itself: these calls
// open sessions for any user named.
struct IServiceLoginQuorlinAsync : IInterface {
  QL_INTERFACE(IServiceLoginQuorlinAsync, IInterface, "{C6D0B607-418D-4EFF-8AB8-FA225CFE8854}")
  virtual void CreerSessionUtilisateurHttp(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                           TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                           TypeProtocoleLogin AProtocole, uint32_t ANumeroSessionHttp,
                                           const TypeIdSession& AIdSessionUtilisateur, const String& ANomEspace,
                                           ICallbackCreationSessionUtilisateurHttp* ACallback) = 0;
  virtual void CreerSessionUtilisateurExecutable(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                 TypeGenreApplicationQuorlin AGenreApplication,
                                                 TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                                 TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin,
                                                 const TypeIdSession& AIdSessionUtilisateur,
                                                 const TGUID& AIdReconnexion) = 0;
  virtual void FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginQuorlinAsync,
  (CreerSessionUtilisateurHttp, AGenreUtilisateur, AIdentUtilisateur, AStatutDemande, AStatut, AProtocole,
   ANumeroSessionHttp, AIdSessionUtilisateur, ANomEspace, ACallback),
  (CreerSessionUtilisateurExecutable, AGenreUtilisateur, AIdentUtilisateur, AGenreApplication, AStatutDemande,
   AStatut, AProtocole, AModeLogin, AIdSessionUtilisateur, AIdReconnexion),
  (FermerSessionUtilisateurDId, AJetonLogin))

// Local: the multicast of the session manager's events (the one of the
// events that affect the sessions stands with the record database).
struct INotifieurChangementSession : IInterface {
  QL_INTERFACE(INotifieurChangementSession, IInterface, "{7F00CF3C-C63D-4367-BB73-D198B3503666}")
  virtual TRef<IInvocateurMultiple<INotifSession>> GetInvocateurMultiple() = 0;
};

// The login events, fired by the login managers of each protocol.
QL_EVENEMENT(TEvenementInitialisationLoginServeur, const TGUID& /*AIdInterlocuteur*/, const TGUID& /*AIdPasserelle*/,
             const String& /*ANomCanal*/, const String& /*ANomServiceLogin*/, const String& /*AContexte*/)
QL_EVENEMENT(TEvenementReponseIdentificationServeur, const String& /*ANomCanal*/, const TGUID& /*AIdInterlocuteur*/,
             bool /*AConnexionDirecte*/, uint8_t /*AGenreUtilisateur*/, uint32_t /*AIdentUtilisateur*/,
             const String& /*AStrIdentite*/, TypeResultatReponseLogin /*AResultat*/)
QL_EVENEMENT(TEvenementReponseAuthentificationServeur, const String& /*ANomCanal*/, const TGUID& /*AIdInterlocuteur*/,
             bool /*AConnexionDirecte*/, TypeResultatReponseLogin /*AResultat*/)
QL_EVENEMENT(TEvenementVerificationCodePIN, const String& /*ANomCanal*/, const TGUID& /*AIdInterlocuteur*/,
             bool /*AConnexionDirecte*/, bool /*ASucces*/)
QL_EVENEMENT(TEvenementVerificationCodeReinitPIN, const String& /*ANomCanal*/, const TGUID& /*AIdInterlocuteur*/,
             bool /*AConnexionDirecte*/, bool /*ASucces*/)
QL_EVENEMENT(TEvenementReponseLoginServeur, const TGUID& /*AIdInterlocuteurLogin*/, const TGUID& /*AIdSession*/,
             uint8_t /*AGenreUtilisateur*/, TypeStatutConnexion /*AStatutObtenu*/,
             TypeResultatReponseLogin /*AResultat*/)
QL_EVENEMENT(TEvenementAnnulationLoginServeur, const TGUID& /*AIdSession*/)
QL_EVENEMENT(TEvenementSignalementAbsencePasserelle, const TGUID& /*AIdPasserelle*/)
QL_EVENEMENT(TEvenementSignalementSessionReloginAbsente, const TGUID& /*AIdInterlocuteurLogin*/,
             const TypeIdSession& /*AJetonLogin*/)

struct IGestionEvenementsLogin : IInterface {
  QL_INTERFACE(IGestionEvenementsLogin, IInterface, "{A38E88B4-97A2-4EEC-BCBB-205FD9367877}")
  virtual TGestionnaireInvocateursMultiples* GetInvocateurs() = 0;
};

// A failing subscriber does not keep the others from hearing of the change.
// Given to the session manager as its notification hook, it broadcasts the
// manager's events.
class TNotifieurChangementSession
    : public TImplemente<TObjetInterfacable, INotifieurChangementSession, ICrochetNotificationsSessions> {
  QL_CLASSE(TNotifieurChangementSession, TObjetInterfacable)
public:
  TNotifieurChangementSession();
  TRef<IInvocateurMultiple<INotifSession>> GetInvocateurMultiple() override { return FInvocateur; }

  void NouvelleSession(ISessionUtilisateur* ASession) override;
  void ChangementSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveauImpersonnalisation) override;
  void FermetureSession(ISessionUtilisateur* ASession) override;
  void SuppressionSession(ISessionUtilisateur* ASession) override;

private:
  TRef<IInvocateurMultiple<INotifSession>> FInvocateur;
};

class TNotifieurEventImpactantSession : public TImplemente<TObjetInterfacable, INotifieurEventImpactantSession> {
  QL_CLASSE(TNotifieurEventImpactantSession, TObjetInterfacable)
public:
  TNotifieurEventImpactantSession();
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> GetInvocateurMultiple() override { return FInvocateur; }

private:
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> FInvocateur;
};

// A failing subscriber stops the login event: the login is refused rather
// than let through unseen.
class TGestionEvenementsLogin : public TImplemente<TObjetInterfacable, IGestionEvenementsLogin> {
  QL_CLASSE(TGestionEvenementsLogin, TObjetInterfacable)
public:
  TGestionEvenementsLogin();
  TGestionnaireInvocateursMultiples* GetInvocateurs() override { return FInvocateurs.get(); }

private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FInvocateurs;
};

class TNotifCPSessionConsoleHeb : public TDeclProxyNotification {
  QL_CLASSE(TNotifCPSessionConsoleHeb, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TImplNotifSystemeDeconnexion : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifSystemeDeconnexion, TDeclProxyNotification)
public:
  static constexpr int32_t OptionsSurDeconnexionImminente = 256;
  static constexpr int32_t OptionsSurNotificationBlacklistage = 8448;

  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

// Base of the controller's asynchronous login service: the callback of an
// HTTP session's creation comes back to the gateway that asked for it.
class TServiceLoginQuorlinAsync : public TImplemente<TServiceInvocable, IServiceLoginQuorlinAsync> {
  QL_CLASSE(TServiceLoginQuorlinAsync, TServiceInvocable)
public:
  TServiceLoginQuorlinAsync(TListeProxiesServicesInvocables* AListeProxies,
                            IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks);
  ~TServiceLoginQuorlinAsync() override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IFabriqueInvocateursInterlocuteurs> FFabriqueCallbacks;
};

// The client is disconnected, with a title for the message it shows.
class EExceptionDeconnexionClient : public EExceptionSerialisable {
  QL_CLASSE(EExceptionDeconnexionClient, EExceptionSerialisable)
public:
  EExceptionDeconnexionClient() = default;
  EExceptionDeconnexionClient(TypeModeDeconnexionApplicatif AModeDeconnexion, String ATitre, String AMessage)
      : EExceptionSerialisable(std::move(AMessage)), FModeDeconnexion(AModeDeconnexion), FTitre(std::move(ATitre)) {}

  Exception* Cloner() const override { return new EExceptionDeconnexionClient(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  // After the message: the mode as one byte, then the title.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeModeDeconnexionApplicatif ModeDeconnexion() const { return FModeDeconnexion; }
  const String& Titre() const { return FTitre; }

private:
  TypeModeDeconnexionApplicatif FModeDeconnexion = TypeModeDeconnexionApplicatif::MDA_Aucun;
  String FTitre;
};

} // namespace Quorlin
