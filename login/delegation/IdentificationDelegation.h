// Finding, after an identity provider vouched for a user, who that user is
// in the user base: by the identifier the provider gives for the source
// first, then by name and first name, the match then being recorded so
// that the identifier works next time.  Also the controller's accessor of
// supported login modes and its identifier-source manager.
#pragma once

#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "sessions/login/IdentificationUtilisateur.h"
#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IServiceIdSourceIdentifiant;

QL_RESSOURCE(IdentificationDelegation, RS_EchecAuthentification, u"Échec de l'authentification")
QL_RESSOURCE(IdentificationDelegation, RS_IdentifiantIntrouvable, u"L'identifiant de l'utilisateur est introuvable")
QL_RESSOURCE(IdentificationDelegation, RS_UtilisateurNonTrouve, u"L'utilisateur n'a pas été trouvé dans la base.")
QL_RESSOURCE(IdentificationDelegation, RS_UtilisateurNonTrouveIdentifiant_S,
             u"L'utilisateur n'a pas été trouvé dans la base avec l'identifiant \"%s\"")
QL_RESSOURCE(IdentificationDelegation, RS_IdentificationReussie_S, u"Identification réussie pour l'utilisateur %0:s")
QL_RESSOURCE(IdentificationDelegation, RS_PlusieursUtilisateurs, u"Plusieurs utilisateurs ont été trouvés dans la base.")
QL_RESSOURCE(IdentificationDelegation, RS_PlusieursUtilisateursIdentite,
             u"Plusieurs utilisateurs ayant les mêmes valeurs d'identité ont été trouvés dans la base")
QL_RESSOURCE(IdentificationDelegation, RS_AucunUtilisateurIdentite,
             u"Aucun utilisateur avec les valeurs des champs \"nom\" et \"prénom\" a été trouvé dans la base")

// By the identifier stored for the source; "NameId" when no attribute is
// named.  An empty identifier counts as missing.
class TMethodeIdentificationIdentifiantUniqueVN : public TImplemente<TObjetInterfacable, IMethodeIdentification> {
  QL_CLASSE(TMethodeIdentificationIdentifiantUniqueVN, TObjetInterfacable)
public:
  TMethodeIdentificationIdentifiantUniqueVN(ICustomJournal* AJournal, IGestionBaseUtilisateurs* ABaseUtilisateurs,
                                            const String& ANomAttribut, TypeSrcIdentifiant ASource);
  void Identifier(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                  IInformationsConnexionProduit* AInformationsProduit) override;

private:
  TRef<IGestionBaseUtilisateurs> FBaseUtilisateurs;
  String FNomAttribut;
  TypeSrcIdentifiant FSource;
  TRef<ICustomJournal> FJournal;
};

// By name and first name; the login attribute gives the pivot to record.
class TMethodeIdentificationIdentiteRoduruzivaVN : public TImplemente<TObjetInterfacable, IMethodeIdentification> {
  QL_CLASSE(TMethodeIdentificationIdentiteRoduruzivaVN, TObjetInterfacable)
public:
  TMethodeIdentificationIdentiteRoduruzivaVN(IGestionBaseUtilisateurs* ABaseUtilisateurs,
                                             const String& ANomAttributLogin, const String& ANomAttributNom,
                                             const String& ANomAttributPrenom);
  void Identifier(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                  IInformationsConnexionProduit* AInformationsProduit) override;

private:
  String FNomAttributNom;
  String FNomAttributPrenom;
  String FNomAttributLogin;
  TRef<IGestionBaseUtilisateurs> FBaseUtilisateurs;
};

class TResultatIdentification : public TImplemente<TObjetInterfacable, IResultatIdentification> {
  QL_CLASSE(TResultatIdentification, TObjetInterfacable)
public:
  TResultatIdentification(uint32_t AIdent, const String& ALibelle, const TypeSecretAuthentification& ASecret,
                          const TypeLoginOffusque& AValeurPivot)
      : FIdentUtilisateur(AIdent), FLibelle(ALibelle), FSecret(ASecret), FValeurPivot(AValeurPivot) {}
  TypeGenreUtilisateur GetGenreUtilisateur() override { return TypeGenreUtilisateur::GU_BaseUti; }
  uint32_t GetIdentUtilisateurBaseDemandee() override { return FIdentUtilisateur; }
  uint32_t GetIdentUtilisateurBasePubliee() override { return FIdentUtilisateur; }
  String GetStrIdentiteClient() override { return FLibelle; }
  TypeSecretAuthentification GetSecretAuth() override { return FSecret; }
  TypeLoginOffusque GetValeurPivot() override { return FValeurPivot; }

private:
  uint32_t FIdentUtilisateur;
  String FLibelle;
  TypeSecretAuthentification FSecret;
  TypeLoginOffusque FValeurPivot;
};

// Records the provider's identifier for the user found; an empty one is
// never recorded, so it can never designate a user.  Without a service the
// controller records it itself, in its own transaction: a delegated login
// holds none of the rights the user base's service asks of its callers.
class TRapprochementIdentiteRoduruzivaVN : public TImplemente<TObjetInterfacable, IRapprochementIdentite> {
  QL_CLASSE(TRapprochementIdentiteRoduruzivaVN, TObjetInterfacable)
public:
  TRapprochementIdentiteRoduruzivaVN(IGestionBaseUtilisateurs* ABaseUtilisateurs,
                                     IServiceIdSourceIdentifiant* AServiceIdSource, TypeSrcIdentifiant ASource);
  void Rapprocher(IResultatIdentification* AResultat) override;

private:
  TypeSrcIdentifiant FSource;
  TRef<IGestionBaseUtilisateurs> FBaseUtilisateurs;
  TRef<IServiceIdSourceIdentifiant> FServiceIdSource;
};

class TModesDeLoginDelegationVN : public TImplemente<TObjetInterfacable, IAccesseurEspacesModesDeLogin> {
  QL_CLASSE(TModesDeLoginDelegationVN, TObjetInterfacable)
public:
  explicit TModesDeLoginDelegationVN(TypeModesDeLogin AModes) : FModesDeLogin(AModes) {}
  TypeModesDeLogin GetModesDeLogin() override { return FModesDeLogin; }
  // No browser space on the controller.
  TypeOrdinauxEspaces GetEspaces() override { return {}; }

private:
  TypeModesDeLogin FModesDeLogin;
};

class TGestionSourcesIdentifiantsDelegation
    : public TImplemente<TObjetInterfacable, IGestionSourcesIdentifiantsDelegation> {
  QL_CLASSE(TGestionSourcesIdentifiantsDelegation, TObjetInterfacable)
public:
  explicit TGestionSourcesIdentifiantsDelegation(IGestionBaseUtilisateurs* ABaseUtilisateurs);
  void DeclarerSource(const String&, const TGUID&) override {}

private:
  TRef<IGestionBaseUtilisateurs> FBaseUtilisateurs;
};

} // namespace Quorlin
