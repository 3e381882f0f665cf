// The login services clients call remotely.  TServiceLogin opens a login
// exchange (the client receives its sealed state), ends it with the
// manager's login and logs out; TServiceLoginQuorlin adds the steps of the
// controller's own password protocol, the sessions that servers open by
// token for their own users, and the memory of the servers' service logins.
//
// Every step refused for its block (expired, altered, replayed, another
// peer's, a second identification) blocks the calling peer for good.
#pragma once

#include "login/GestionDonneesLogin.h"
#include "login/GestionnaireLoginServeurQuorlin.h"
#include "sessions/login/I_MemorisationLoginsServices.h"
#include "sessions/session/NotificationsSessions.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <mutex>

namespace Quorlin {

class TTunnelTLSServiceLogin;

QL_RESSOURCE(ServicesLogin, RS_PlusAutoriseAAuthentifier,
             u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.")

inline constexpr const char16_t* NomServiceLoginQuorlin = u"Quorlin";
inline constexpr const char16_t* NomServiceLoginParToken = u"TokenRoduruzivaVN";

// What authentication answers, enciphered: the user kind (1 byte), the
// user (4 bytes, little-endian), then the channel's new secret.
struct TypeReponseAuthentificationUtilisateur {
  TBytes SecretChiffrement;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;

  TBytes EnOctets() const;
  // False when shorter than 5 bytes.
  static bool DepuisOctets(const TBytes& AOctets, TypeReponseAuthentificationUtilisateur& AReponse);
};

// The calls of IServiceLogin, which every protocol's interface declares
// again first.
#define QL_METHODES_SERVICE_LOGIN                                                                             \
  (InitialiserLogin, AGenreClient, AGenreProduit, AModeLogin, AMethodeLogin, AGUIDService, AGenreBaseDemandee, \
   AIdentifiantBase, AIdentServeurDonnees, AContexte),                                                         \
  (SeLoguer, AStatutDemande, ADemanderJeton, AJetonRelogin, AIdentifiantSystemeSourceConnexion,                \
   AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth, ADonneesOpaques, ATokenReconnexion, \
   QL_OUT(AStatutObtenu), QL_OUT(ARetrogradeEnConsult), QL_OUT(AJetonObtenu), QL_OUT(AInfosIHMSecurisationCompte)), \
  (SeDeloguer, AIdSession)

struct IServiceLogin : IInterface {
  QL_INTERFACE(IServiceLogin, IInterface, "{82D25531-3368-4C83-93D3-3B3A75FCCCAE}")
  virtual TBytes InitialiserLogin(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                                  TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                                  const String& AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                  const String& AIdentifiantBase, uint32_t AIdentServeurDonnees,
                                  const String& AContexte) = 0;
  virtual TypeResultatReponseLogin SeLoguer(
      TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton, const TypeJetonLogin& AJetonRelogin,
      const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, const TBytes& ADonneesOpaques,
      TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
      TypeJetonLogin& AJetonObtenu, TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) = 0;
  virtual void SeDeloguer(const TGUID& AIdSession) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLogin, QL_METHODES_SERVICE_LOGIN)

struct IServiceLoginQuorlin : IServiceLogin {
  QL_INTERFACE(IServiceLoginQuorlin, IServiceLogin, "{0C436F3D-AB07-40AD-BF9D-A761E6765F11}")
  virtual TypeReponseIdentificationUtilisateurLoginQuorlin IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) = 0;
  virtual TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) = 0;
  virtual void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                             TypeGenreApplicationQuorlin AGenreApplicatif, const TypeVersion& AVersion,
                             TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                             uint8_t AGenreUtilisateur, uint32_t AIdent, TypeProtocoleLogin AProtocole,
                             TypeModeDeLogin AModeLogin, bool AAttribuerNouveauJeton, bool ACreerSession,
                             const String& ANomEspace, const TGUID& AIdReconnexion, TypeJetonLogin& AJetonLogin) = 0;
  virtual void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitQuorlin AGenreProduit,
                                   TypeGenreApplicationQuorlin AGenreApplication, TypeStatutConnexion AStatut,
                                   uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  virtual void FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) = 0;
  virtual void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                          const TypeMotDePasseOffusque& AEmpreinteNumerique) = 0;
};
QL_SERVICE_INVOCABLE(IServiceLoginQuorlin,
  QL_METHODES_SERVICE_LOGIN,
  (IdentifierUtilisateur, ADonneesOpaques, AEmpreinteLoginOffusquee),
  (AuthentifierUtilisateur, ADonneesOpaques, AReponseDefiAuthentification),
  (GetJetonLogin, AGenreSession, AProduit, AGenreApplicatif, AVersion, AStatutDemande, AStatut, AGenreUtilisateur,
   AIdent, AProtocole, AModeLogin, AAttribuerNouveauJeton, ACreerSession, ANomEspace, AIdReconnexion, AJetonLogin),
  (RetrouverJetonLogin, AIdentServeurDonnees, AGenreProduit, AGenreApplication, AStatut, AGenreUtilisateur,
   AIdentUtilisateur),
  (FermerSessionUtilisateurDId, AJetonLogin),
  (MemoriserInfosLoginService, AIdentService, ALogin, AEmpreinteNumerique))

// The salt an unknown login is answered with when nothing better is known:
// 16 fresh random bytes as a braced GUID text, scrambled.
TypeMotDePasseOffusque AleaAleatoireLogin();
// A GUID from the cryptographic generator.
TGUID GuidAleatoireLogin();

class TServiceLogin : public TServiceInvocableAvecSession {
  QL_CLASSE(TServiceLogin, TServiceInvocableAvecSession)
public:
  // AGestionDonneesLogin nil: the service seals with a holder of its own.
  TServiceLogin(const String& ANomServiceLogin, TListeProxiesServicesInvocables* AListeProxies,
                IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                IGestionnaireLoginServeur* AGestionnaireLogin, ICustomJournal* AJournal,
                IGestionDonneesLogin* AGestionDonneesLogin);

  virtual TBytes InitialiserLogin(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                                  TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                                  const String& AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                  const String& AIdentifiantBase, uint32_t AIdentServeurDonnees,
                                  const String& AContexte);
  virtual TypeResultatReponseLogin SeLoguer(
      TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton, const TypeJetonLogin& AJetonRelogin,
      const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, const TBytes& ADonneesOpaques,
      TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
      TypeJetonLogin& AJetonObtenu, TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte);
  virtual void SeDeloguer(const TGUID& AIdSession);

  IGestionDonneesLogin* GestionDonneesLogin() const { return FGestionDonneesLogin.Get(); }

protected:
  // The peer the call being served comes from.
  TGUID IdAppelant();
  // The calling peer may never try again on this link.
  void BloquerAppelant();
  // The block opened, when it is valid and the caller's own.
  bool OuvrirDonnees(const TBytes& ADonneesOpaques, TypeDonneesClientLogin& ADonnees);
  // The block of a delegated login whose token is about to be checked: it
  // opens, is the caller's and names nobody yet.  Otherwise the caller's TLS
  // context AIdUsage in ATunnel is freed at once and the caller is blocked.
  bool OuvrirDonneesAvantJeton(const TBytes& ADonneesOpaques, TTunnelTLSServiceLogin& ATunnel, uint32_t AIdUsage,
                               TypeDonneesClientLogin& ADonnees);
  // Whether the exchange went far enough to log in.
  virtual bool PretPourLogin(const TypeDonneesClientLogin&) { return true; }

  String FNomServiceLogin;
  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionnaireLoginServeur> FGestionnaireLogin;
  TRef<ICustomJournal> FJournal;
  TRef<IGestionDonneesLogin> FGestionDonneesLogin;
};

// Each protocol's service exposes the three base operations again through
// its own interface, which derives from IServiceLogin: they are the base
// service's.
template <class IServiceProtocole>
class TServiceLoginProtocole : public TImplemente<TServiceLogin, IServiceProtocole> {
public:
  using TImplemente<TServiceLogin, IServiceProtocole>::TImplemente;

  TBytes InitialiserLogin(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                          TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
                          TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                          uint32_t AIdentServeurDonnees, const String& AContexte) override {
    return TServiceLogin::InitialiserLogin(AGenreClient, AGenreProduit, AModeLogin, AMethodeLogin, AGUIDService,
                                           AGenreBaseDemandee, AIdentifiantBase, AIdentServeurDonnees, AContexte);
  }
  TypeResultatReponseLogin SeLoguer(
      TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton, const TypeJetonLogin& AJetonRelogin,
      const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, const TBytes& ADonneesOpaques,
      TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
      TypeJetonLogin& AJetonObtenu, TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override {
    return TServiceLogin::SeLoguer(AStatutDemande, ADemanderJeton, AJetonRelogin, AIdentifiantSystemeSourceConnexion,
                                   AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth,
                                   ADonneesOpaques, ATokenReconnexion, AStatutObtenu, ARetrogradeEnConsult,
                                   AJetonObtenu, AInfosIHMSecurisationCompte);
  }
  void SeDeloguer(const TGUID& AIdSession) override { TServiceLogin::SeDeloguer(AIdSession); }
};

class TServiceLoginQuorlin : public TServiceLoginProtocole<IServiceLoginQuorlin> {
  QL_CLASSE(TServiceLoginQuorlin, TServiceLogin)
public:
  static constexpr int64_t DureeChiffreurMs = 30000;

  // AMemorisationLoginsServices may be nil.  AHorloge: the ticks the kept
  // ciphers die by.
  TServiceLoginQuorlin(TListeProxiesServicesInvocables* AListeProxies,
                       IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* AInterlocuteur,
                       IGestionnaireLoginServeurQuorlin* AGestionnaireLogin, ICustomJournal* AJournal,
                       IMemorisationLoginsServices* AMemorisationLoginsServices,
                       IGestionDonneesLogin* AGestionDonneesLogin = nullptr,
                       TypeHorlogeTicks AHorloge = &TickCountMs);

  TypeReponseIdentificationUtilisateurLoginQuorlin IdentifierUtilisateur(TBytes& ADonneesOpaques,
                                                                         const TBytes& AEmpreinteLoginOffusquee) override;
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override;
  void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                     TypeGenreApplicationQuorlin AGenreApplicatif, const TypeVersion& AVersion,
                     TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                     uint32_t AIdent, TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin,
                     bool AAttribuerNouveauJeton, bool ACreerSession, const String& ANomEspace,
                     const TGUID& AIdReconnexion, TypeJetonLogin& AJetonLogin) override;
  void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitQuorlin AGenreProduit,
                           TypeGenreApplicationQuorlin AGenreApplication, TypeStatutConnexion AStatut,
                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) override;
  void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override;

  // The ciphers kept between identification and authentication.
  size_t NombreChiffreursGardes();

  // In a block's cipher field once its password was proved: no cipher has
  // that identifier.
  static constexpr uint32_t KAuthentifie = 0xFFFFFFFFu;

protected:
  void DeclarerProxies() override;
  // Only a proved password logs in: identification alone names a user but
  // proves nothing.
  bool PretPourLogin(const TypeDonneesClientLogin& ADonnees) override {
    return ADonnees.IdentUtilisateur != 0 && ADonnees.IdChiffreurDefiAuth == KAuthentifie;
  }

private:
  struct TypeInfoChiffrement {
    uint32_t Identifiant = 0;
    TRef<IChiffreur> Chiffreur;
    int64_t TickcountMax = 0;
  };
  uint32_t AjouterChiffreur(IChiffreur* AChiffreur);
  // A cipher serves once; dead ones are dropped on the way.
  TRef<IChiffreur> ExtraireChiffreur(uint32_t AIdentifiant);
  // "Droits insuffisants" unless the caller's session is a server's.
  void VerifierSessionServeur();

  TRef<IGestionnaireLoginServeurQuorlin> FGestionnaireLoginQuorlin;
  TRef<IMemorisationLoginsServices> FMemorisationLoginsServices;
  TypeHorlogeTicks FHorloge;
  std::mutex FVerrouChiffreurs;
  uint32_t FCompteurChiffreurs = 0;
  std::vector<TypeInfoChiffrement> FChiffreurs;
};

} // namespace Quorlin
