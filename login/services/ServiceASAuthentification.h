// The authentication of administration consoles: the same challenge as the
// own login protocol, checked straight in the user base, with its exchange
// state in a compact sealed block of its own and guessing limited by the
// blacklisting of administration workstations.  A brand-new controller,
// which nobody can administer yet, lets a console on this machine in
// without a password so that a first super administrator can be made.
#pragma once

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "login/GestionDonneesLogin.h"
#include "sessions/blacklistage/BlacklistageAdminServeur.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "sessions/session/NotificationsSessions.h"
#include "sessions/session/ServiceInvocableAvecSession.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

struct IPersistanceParametresApplicatif;

QL_RESSOURCE(ServiceASAuthentification, RS_CompteDesactive, u"Votre compte a été désactivé.")
QL_RESSOURCE(ServiceASAuthentification, RS_DroitsNonSuffisants,
             u"L'utilisateur authentifié n'a pas les droits suffisants.")

// The server administrator of a first connection.
inline constexpr uint32_t IdentAdministrateurPremiereConnexion = 0xFFFFFFFFu;

// Where the bootstrap key and the reach of the first connection are set.
struct TypeParametresAuthentificationAS {
  TBytes CleAmorce;                      // 32 bytes shared with the console
  bool PremiereConnexionDistante = false;  // a remote console may enter a new controller

  static constexpr const char16_t* NomSection = u"AuthentificationAdministration";
  // The settings' values, their defaults where absent or unreadable.
  static TypeParametresAuthentificationAS Lire(IPersistanceParametresApplicatif* APersistance);
  static TBytes CleAmorceParDefaut();
};

class TServiceASAuthentification : public TImplemente<TServiceInvocable, IServiceASAuthentification> {
  QL_CLASSE(TServiceASAuthentification, TServiceInvocable)
public:
  static constexpr int64_t DureeValiditeMs = 10000;
  static constexpr int32_t IdentifiantProxy = 8320;

  TServiceASAuthentification(TListeProxiesServicesInvocables* AListeProxies, IInterlocuteur* AInterlocuteur,
                             IGestionSessionsUtilisateurs* AGestionSessions,
                             IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                             IBlacklistageAdminServeur* ABlacklistage,
                             const TypeParametresAuthentificationAS& AParametres,
                             TypeHorlogeTicks AHorloge = &TickCountMs);

  TBytes AuthentificationNecessaire(bool ACasHeberge, TBytes& ADonneesOpaques) override;
  TBytes InitialiserLogin() override;
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(TBytes& ADonneesOpaques,
                                                               const TBytes& AEmpreinteLoginOffusquee) override;
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override;
  bool SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu, String& AMessageRefus) override;
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override;
  // The controller offers no special unlocking of a hosted console.
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override {
    return TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  }

protected:
  void DeclarerProxies() override;

private:
  struct TypeBloc {
    TGUID IdSource;
    TGUID IdBlacklistage;
    uint32_t Utilisateur = 0;
    // The password was proved (or the first connection given): identifying
    // alone names a user but proves nothing.
    bool Authentifie = false;
  };
  TGUID IdAppelant();
  void BloquerAppelant();
  TBytes Sceller(const TypeBloc& ABloc);
  // The block, when it opens and is the caller's; else the caller blocked.
  bool Ouvrir(const TBytes& ADonneesOpaques, TypeBloc& ABloc);
  TBytes InitialiserLoginInterne(uint32_t AUtilisateur, bool AAuthentifie);
  // The caller's channel on this machine: a local socket or loopback.
  bool AppelantLocal();
  TBaseXiUTI* Base();
  void CreerSessionAS(uint32_t AIdent, TypeJetonLogin& AJetonObtenu);

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  TRef<IBlacklistageAdminServeur> FBlacklistage;
  TypeParametresAuthentificationAS FParametres;
  TRef<TGestionDonneesLogin> FScelleur;
};

class TServiceASAuthentificationAsync : public TImplemente<TServiceInvocable, IServiceASAuthentificationAsync> {
  QL_CLASSE(TServiceASAuthentificationAsync, TServiceInvocable)
public:
  TServiceASAuthentificationAsync(TListeProxiesServicesInvocables* AListeProxies, IInterlocuteur* AInterlocuteur,
                                  IGestionSessionsUtilisateurs* AGestionSessions);
  // The caller's sessions closed, then its channel no longer enciphered.
  void SeDeloguer() override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
};

} // namespace Quorlin
