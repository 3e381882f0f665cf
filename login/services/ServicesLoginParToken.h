// Logins without the password protocol.  A console or a client that logs in
// again by token has its own login data sealed by the asynchronous service,
// then logs in with the token service, whose loggers check the token.  The
// servers whose own users logged in there open those users' sessions on the
// controller through the asynchronous login service.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "login/GestionnaireLoginServeurParToken.h"
#include "login/services/ServicesLogin.h"

namespace Quorlin {

QL_RESSOURCE(ServicesLoginParToken, RS_AppelInterditSurControleur, u"Erreur interne. Appel interdit sur le Contrôleur")

struct IServiceLoginParTokenRoduruzivaVN : IServiceLogin {
  QL_INTERFACE(IServiceLoginParTokenRoduruzivaVN, IServiceLogin, "{BFF763C6-0C65-40C8-97FD-3F66C2B99857}")
};
QL_SERVICE_INVOCABLE(IServiceLoginParTokenRoduruzivaVN,
  QL_METHODES_SERVICE_LOGIN)

struct ICallbackServiceLoginParTokenRoduruzivaVN : IInterface {
  QL_INTERFACE(ICallbackServiceLoginParTokenRoduruzivaVN, IInterface, "{CBBFC9CE-9FED-40B0-BACC-882208E49D6F}")
  virtual void DemandeTerminee(const TBytes& ADonneesLogin) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackServiceLoginParTokenRoduruzivaVN, (DemandeTerminee, ADonneesLogin))

struct IServiceLoginParTokenRoduruzivaVNAsync : IInterface {
  QL_INTERFACE(IServiceLoginParTokenRoduruzivaVNAsync, IInterface, "{1A8E891C-BC46-4912-82E2-F6AC08CEC144}")
  virtual void InitialiserLogin(const TypeDonneesClientLogin& ADonneesLogin,
                                ICallbackServiceLoginParTokenRoduruzivaVN* ACallback) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginParTokenRoduruzivaVNAsync, (InitialiserLogin, ADonneesLogin, ACallback))

class TServiceLoginParTokenRoduruzivaVN : public TServiceLoginProtocole<IServiceLoginParTokenRoduruzivaVN> {
  QL_CLASSE(TServiceLoginParTokenRoduruzivaVN, TServiceLogin)
public:
  // AGestionDonneesLogin: the sealer shared with the asynchronous service.
  TServiceLoginParTokenRoduruzivaVN(TListeProxiesServicesInvocables* AListeProxies,
                                    IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                    IInterlocuteur* AInterlocuteur,
                                    IGestionnaireLoginServeurParTokenRoduruzivaVN* AGestionnaireLogin,
                                    ICustomJournal* AJournal, IGestionDonneesLogin* AGestionDonneesLogin);
  ~TServiceLoginParTokenRoduruzivaVN() override;

  // Always refused: the data of a token login is sealed by the asynchronous
  // service.
  TBytes InitialiserLogin(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                          TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
                          TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                          uint32_t AIdentServeurDonnees, const String& AContexte) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IGestionnaireLoginServeurParTokenRoduruzivaVN> FGestionnaireParToken;
  TRef<IAbonneInterlocuteur> FAbonne;
};

class TServiceLoginParTokenRoduruzivaVNAsync
    : public TImplemente<TServiceInvocableAvecSession, IServiceLoginParTokenRoduruzivaVNAsync> {
  QL_CLASSE(TServiceLoginParTokenRoduruzivaVNAsync, TServiceInvocableAvecSession)
public:
  // AFabriqueCallbacks carries the callbacks back to the caller.
  TServiceLoginParTokenRoduruzivaVNAsync(TListeProxiesServicesInvocables* AListeProxies,
                                         IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                         IInterlocuteur* AInterlocuteur, IGestionDonneesLogin* AGestionDonneesLogin,
                                         IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks,
                                         IGestionSessionsUtilisateurs* ASessions = nullptr);

  // Seals the data for a server only ("Droits insuffisants" otherwise): the
  // data names the user the token login is for.
  void InitialiserLogin(const TypeDonneesClientLogin& ADonneesLogin,
                        ICallbackServiceLoginParTokenRoduruzivaVN* ACallback) override;

protected:
  void DeclarerProxies() override;

private:
  bool AppelantEstServeur();

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionDonneesLogin> FGestionDonneesLogin;
  TRef<IFabriqueInvocateursInterlocuteurs> FFabriqueCallbacks;
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

class TServiceLoginQuorlinAsyncRoduruzivaVN : public TServiceLoginQuorlinAsync {
  QL_CLASSE(TServiceLoginQuorlinAsyncRoduruzivaVN, TServiceLoginQuorlinAsync)
public:
  // The own-protocol service checks that the caller is a server.
  TServiceLoginQuorlinAsyncRoduruzivaVN(TListeProxiesServicesInvocables* AListeProxies,
                                        IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks,
                                        IServiceLoginQuorlin* AServiceLoginQuorlin);

  // A failure reaches the caller only through ACallback.
  void CreerSessionUtilisateurHttp(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                   TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                   TypeProtocoleLogin AProtocole, uint32_t ANumeroSessionHttp,
                                   const TypeIdSession& AIdSessionUtilisateur, const String& ANomEspace,
                                   ICallbackCreationSessionUtilisateurHttp* ACallback) override;
  // Failures are not told.
  void CreerSessionUtilisateurExecutable(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                         TypeGenreApplicationQuorlin AGenreApplication,
                                         TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                         TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin,
                                         const TypeIdSession& AIdSessionUtilisateur,
                                         const TGUID& AIdReconnexion) override;
  void FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) override;

private:
  TRef<IServiceLoginQuorlin> FServiceLoginQuorlin;
};

} // namespace Quorlin
