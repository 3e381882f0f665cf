// What the administration console calls to authenticate its administrator
// to the controller and to have identity-provider metadata checked: the
// service interfaces, the answers and refusals they carry.  The login
// subsystem implements the services.
#pragma once

#include "application/DeclarationsServicesControleur.h"  // INotifASIntegrationSaml
#include "serialisation/ExceptionSerialisable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "sessions/session/NotificationsSessions.h"  // TypeJetonLogin

namespace Quorlin {

QL_RESSOURCE(ServiceASAuthentification, RS_IdentifiantOuMotDePasseIncorrect, u"Identifiant ou mot de passe incorrect")
QL_RESSOURCE(ServiceASAuthentification, RS_DroitsInsuffisantsAdministration, u"Vos droits sont insuffisants.")

QL_ENUMERATION(TypeEtatBaseUtilisateurPrete, EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente)
// How the console's interface may be unlocked on a hosted controller.
QL_ENUMERATION(TypeModeDeverrouillageSpecialHebergement, MDSH_Aucun, MDSH_Quorlin, MDSH_Academie)

// How the console compares the login and the password it hashes, and the
// random value that goes into the password's fingerprint.
struct TypeReponseIdentificationASUtilisateur {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
QL_CHAMPS(TypeReponseIdentificationASUtilisateur, ModeComparaisonLogin, ModeComparaisonMotDePasse,
          AleaPourEmpreinteMotDePasse)

struct TypeReponseAuthentificationASUtilisateur {
  uint32_t IdentUtilisateur = 0;
  bool NecessiteCreationSuperAdministrateur = false;
  TBytes SecretChiffrement;

  // The step's answer: the user's ident (4 bytes, little-endian), 1 byte 0
  // or 1, then the secret.
  TBytes EnOctets() const;
  // False for bytes shorter than 5 or a flag byte other than 0 and 1.
  static bool DepuisOctets(const TBytes& AOctets, TypeReponseAuthentificationASUtilisateur& AReponse);
};

// The key a brand-new controller enciphers its answer to a console's first
// connection with, unless its settings name another: the console deciphers
// it with this one (32 bytes).
TBytes CleAmorceAuthentificationASParDefaut();

// Authentication refused; an empty message stands for the usual one.
class ESAEchecAuthentification : public EExceptionSerialisable {
  QL_CLASSE(ESAEchecAuthentification, EExceptionSerialisable)
public:
  ESAEchecAuthentification() : ESAEchecAuthentification(String()) {}
  explicit ESAEchecAuthentification(const String& AMessage)
      : EExceptionSerialisable(AMessage.empty() ? Res(RS_IdentifiantOuMotDePasseIncorrect) : AMessage) {}
  Exception* Cloner() const override { return new ESAEchecAuthentification(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// The user may not administer.
class ESANonAutorise : public EExceptionSerialisable {
  QL_CLASSE(ESANonAutorise, EExceptionSerialisable)
public:
  ESANonAutorise() : EExceptionSerialisable(Res(RS_DroitsInsuffisantsAdministration)) {}
  Exception* Cloner() const override { return new ESANonAutorise(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// The opaque data carry the login's state between the steps; the console
// returns them unchanged.
struct IServiceASAuthentification : IInterface {
  QL_INTERFACE(IServiceASAuthentification, IInterface, "{35143BFD-4BAD-4E23-8AD2-11427289EE97}")
  virtual TBytes AuthentificationNecessaire(bool ACasHeberge, TBytes& ADonneesOpaques) = 0;
  virtual TBytes InitialiserLogin() = 0;
  // An unknown login is answered as a known one (a decoy secret).
  virtual TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(TBytes& ADonneesOpaques,
                                                                       const TBytes& AEmpreinteLoginOffusquee) = 0;
  // The byte form of TypeReponseAuthentificationASUtilisateur.
  virtual TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) = 0;
  virtual bool SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu, String& AMessageRefus) = 0;
  virtual TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() = 0;
  // Last, so that a console reaches the older controllers' other operations
  // unchanged; it reads MDSH_Aucun from one that lacks it.
  virtual TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() = 0;
};
QL_SERVICE_INVOCABLE(IServiceASAuthentification,
  (AuthentificationNecessaire, ACasHeberge, QL_OUT(ADonneesOpaques)),
  (InitialiserLogin),
  (IdentifierUtilisateur, ADonneesOpaques, AEmpreinteLoginOffusquee),
  (AuthentifierUtilisateur, ADonneesOpaques, AReponseDefiAuthentification),
  (SeLoguer, ADonneesOpaques, QL_OUT(AJetonObtenu), QL_OUT(AMessageRefus)),
  (BaseUtilisateursPrete),
  (GetModeDeverrouillageSpecialHebergement))

struct IServiceASAuthentificationAsync : IInterface {
  QL_INTERFACE(IServiceASAuthentificationAsync, IInterface, "{034C78DA-0657-49EB-A164-FBD8377FE47E}")
  virtual void SeDeloguer() = 0;
};
QL_SERVICE_INVOCABLE(IServiceASAuthentificationAsync, (SeDeloguer))

// The outcome comes back later through INotifASIntegrationSaml, under AIdAppel.
struct IServiceASIntegrationSaml : IInterface {
  QL_INTERFACE(IServiceASIntegrationSaml, IInterface, "{30A40CC5-79B2-40B8-AA1F-7B1CDA013B4E}")
  virtual void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const String& ANom,
                                   const String& AUrl) = 0;
};
QL_SERVICE_INVOCABLE(IServiceASIntegrationSaml, (VerifierUrlMetadata, AIdAppel, AIdentifiant, ANom, AUrl))

struct IServiceASIntegrationWsFed : IInterface {
  QL_INTERFACE(IServiceASIntegrationWsFed, IInterface, "{5D3D87BC-58DA-4A94-8CBB-1E0ACED864A0}")
  virtual String GetFederationMetadata(const TGUID& AIdentifiant, const String& ANom) = 0;
  virtual void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const String& ANom,
                                   const String& AUrl) = 0;
};
QL_SERVICE_INVOCABLE(IServiceASIntegrationWsFed, (GetFederationMetadata, AIdentifiant, ANom),
                     (VerifierUrlMetadata, AIdAppel, AIdentifiant, ANom, AUrl))

} // namespace Quorlin
