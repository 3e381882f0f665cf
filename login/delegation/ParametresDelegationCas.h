// The settings of a delegation to a CAS server: where the server is, how the
// login and ticket-validation URLs are built, which attributes of the answer
// carry what, how categories map to profiles, how a first connection is
// handled and which errors are mailed.  Also the EduConnect settings, a CAS
// endpoint on the local machine with a pilot flag and declared service URLs.
#pragma once

#include "login/delegation/ParametresDelegation.h"
#include "sessions/login/ResultatAuthentification.h"

#include <array>
#include <map>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeAttributUtilisateurCas, aucLogin, aucCategories, aucNom, aucPrenom, aucDateNaissance,
               aucCodePostal, aucIdProduit)
QL_ENUMERATION(TypeProfilUtilisateurCas, pucInconnu, pucProfesseurs, pucEleves, pucParents, pucMaitresDeStage,
               pucInspecteurs, pucPersonnelsAdministratifs, pucPersonnelsTechniques)
using TypeProfilsUtilisateurCas = TEnsemble<TypeProfilUtilisateurCas>;
QL_ENUMERATION(TypeDestExportCasIdProduit, DEIP_Aucun, DEIP_Kosmos)
// Members 0 to 63 only.
using TypeListeErreursAuthentification = TEnsemble<TypeErreurAuthentification>;

QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributLogin, u"login")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributCategories, u"categories")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributNom, u"nom")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributPrenom, u"prenom")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributDateNaissance, u"dateNaissance")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributCodePostal, u"codePostal")
QL_RESSOURCE(ParametresDelegationCas, RS_NomAttributIdProduit, u"idBelvane")
QL_RESSOURCE(ParametresDelegationCas, RS_ErreurDeserialisationTypeErreurCAS,
             u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : ")

// Namespace of the attributes in SAML 1.1 validation answers of CAS servers.
inline constexpr const char16_t* KNamespaceAttributsCas = u"http://www.ja-sig.org/products/cas/";
// The EduConnect relay on the controller's machine.
inline constexpr const char16_t* KUrlServeurCasEduConnect = u"https://localhost:5002/EduConnect/cas";
// The set mailed by default (0x3F03F800).
TypeListeErreursAuthentification ErreursAEnvoyerParDefaut();
uint64_t ValeurListeErreurs(const TypeListeErreursAuthentification& AListe);
// The element of a profile's group filters in the settings.
const char16_t* NomElementFiltres(TypeProfilUtilisateurCas AProfil);
// The distinct non-empty trimmed values of a text split at ";", sorted.
std::vector<String> ValeursSeparees(StringView ATexte);

struct TypeParamAuthCas {
  uint32_t IDModeleConfig = 0;
  bool ModelePersonnalisee = false;
  bool LoginDirect = false;
  bool AccesInviteSansCAS = false;
  bool DirectToutLeTemps = true;
  bool DirectPasDeReponse = false;
  bool ConfigStandard = true;
  String UrlServeurCas;
  String UrlLoginCas;
  String UrlValidationCas;
  TypeModePremiereConnexion ModePremiereConnexion = TypeModePremiereConnexion::mpcChercherParIdentite;
  bool UtiliserAttributLogin = false;
  std::array<String, 7> NomsAttributs;
  TypeDestExportCasIdProduit IdentifiantIntegrateur = TypeDestExportCasIdProduit::DEIP_Aucun;
  std::array<std::vector<String>, 8> FiltresCategories;
  bool ActiverEMail = false;
  String AdresseEMail;
  TypeListeErreursAuthentification ErreursAEnvoyer;

  TypeParamAuthCas() { Initialiser(); }
  void Initialiser();
  void SerialiserDansXml(const TNoeudXml& ANoeudPere) const;
  // AJournal (may be nil) is told of error names it does not know.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud, ICustomJournal* AJournal);
  String RecupererNomAttribut(TypeAttributUtilisateurCas AAttribut) const;
  String GetUrlAuthServeurCas(const String& AUrlService, const String& AParametres) const;
  // The ticket, supplied by the client, is percent-encoded.
  String GetUrlValidServeurCas(const String& AUrlService, const String& AParametres, const String& AMethode,
                               const String& ATicket) const;
  String GetUrlValidationCasSansMethode(String& AMethode) const;
  static String GetConfigServeurCas(const String& AUrl);
  static String GetUrlLoginDirect(const String& AUrl);

  std::vector<String>& Filtres(TypeProfilUtilisateurCas AProfil) {
    return FiltresCategories[static_cast<size_t>(AProfil)];
  }
  const String& NomAttribut(TypeAttributUtilisateurCas AAttribut) const {
    return NomsAttributs[static_cast<size_t>(AAttribut)];
  }
};

// Carried as such by the administration console's calls.
QL_CHAMPS(TypeParamAuthCas, IDModeleConfig, ModelePersonnalisee, LoginDirect, AccesInviteSansCAS, DirectToutLeTemps,
          DirectPasDeReponse, ConfigStandard, UrlServeurCas, UrlLoginCas, UrlValidationCas, ModePremiereConnexion,
          UtiliserAttributLogin, NomsAttributs, IdentifiantIntegrateur, FiltresCategories, ActiverEMail, AdresseEMail,
          ErreursAEnvoyer)

struct IParametresDelegationAuthentificationCAS : IParametresDelegationAuthentification {
  QL_INTERFACE(IParametresDelegationAuthentificationCAS, IParametresDelegationAuthentification,
               "{7C2E5A91-3F84-4B6D-A1E7-0D95C3B8F462}")
  // The namespaced login attribute when UtiliserAttributLogin, else empty.
  virtual String GetNomAttributLogin() = 0;
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  virtual void SetParamAuthCas(const TypeParamAuthCas& AParam) = 0;
  // Filter value to every profile that lists it.
  virtual std::map<String, TypeProfilsUtilisateurCas> GetProfilsParFiltre() = 0;
};

class TParametresDelegationCas : public TParametresDelegationSur<IParametresDelegationAuthentificationCAS> {
  QL_CLASSE(TParametresDelegationCas, TParametresDelegationAuthentification)
public:
  TParametresDelegationCas(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant,
                           IGenreEspaceAdaptateur* AAdaptateurEspaces);

  void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GetAccesInvite() override { return FParamAuthCas.AccesInviteSansCAS; }
  void SetAccesInvite(bool AValeur) override { FParamAuthCas.AccesInviteSansCAS = AValeur; }
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override;
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override;
  bool EstVerifie() override { return FParamAuthCas.LoginDirect; }
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutres) override;
  bool EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) override;
  void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) override;

  String GetNomAttributLogin() override;
  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& AParam) override { FParamAuthCas = AParam; }
  std::map<String, TypeProfilsUtilisateurCas> GetProfilsParFiltre() override;

private:
  TypeParamAuthCas FParamAuthCas;
};

// Creates CAS settings: for the factory (with the space adaptor) and, as
// IInstanciateur, blank ones for the meta-information registry.
class TInstanciateurParametresDelegationCas
    : public TImplemente<TObjetInterfacable, IInstanciateurParametresDelegationAuthentification> {
  QL_CLASSE(TInstanciateurParametresDelegationCas, TObjetInterfacable)
public:
  explicit TInstanciateurParametresDelegationCas(IGenreEspaceAdaptateur* AAdaptateurEspaces)
      : FAdaptateurEspaces(AAdaptateurEspaces) {}
  // An empty name becomes "CAS".
  TRef<IParametresDelegationAuthentification> CreerParametres(const TGUID& AIdParametres, const String& ANom,
                                                              const TGUID& AIdSourceIdentifiant) override;

private:
  TRef<IGenreEspaceAdaptateur> FAdaptateurEspaces;
};

struct IParametresDelegationAuthentificationEduConnect : IParametresDelegationAuthentification {
  QL_INTERFACE(IParametresDelegationAuthentificationEduConnect, IParametresDelegationAuthentification,
               "{2E8D4C17-95A3-4F0B-B6E2-7A1C9D3F5E08}")
  // Nil when the factory has no CAS instantiator.
  virtual TRef<IParametresDelegationAuthentificationCAS> GetParametresCas() = 0;
  virtual std::vector<String> GetUrlsServiceDeclarees() = 0;
  virtual bool GetOptionNonGeree() = 0;
  virtual bool GetPilote() = 0;
  virtual void SetPilote(bool AValeur) = 0;
  // Duplicates are kept.
  virtual void AjouterUrlServiceDeclaree(const String& AUrl) = 0;
  virtual void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) = 0;
};

class TParametresDelegationEduConnect
    : public TParametresDelegationSur<IParametresDelegationAuthentificationEduConnect> {
  QL_CLASSE(TParametresDelegationEduConnect, TParametresDelegationAuthentification)
public:
  // The embedded CAS settings come from the factory, preset for the local
  // EduConnect relay.
  TParametresDelegationEduConnect(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant,
                                  IGenreEspaceAdaptateur* AAdaptateurEspaces);

  void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override;
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override;
  void Initialiser(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant) override;

  TRef<IParametresDelegationAuthentificationCAS> GetParametresCas() override { return FParametresCas; }
  std::vector<String> GetUrlsServiceDeclarees() override { return FUrlsServiceDeclarees; }
  bool GetOptionNonGeree() override { return false; }
  bool GetPilote() override { return FPilote; }
  void SetPilote(bool AValeur) override { FPilote = AValeur; }
  void AjouterUrlServiceDeclaree(const String& AUrl) override { FUrlsServiceDeclarees.push_back(AUrl); }
  void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) override { FUrlsServiceDeclarees = AUrls; }

private:
  TRef<IParametresDelegationAuthentificationCAS> FParametresCas;
  bool FPilote = false;
  std::vector<String> FUrlsServiceDeclarees;
};

class TInstanciateurParametresDelegationEduConnect
    : public TImplemente<TObjetInterfacable, IInstanciateurParametresDelegationAuthentification> {
  QL_CLASSE(TInstanciateurParametresDelegationEduConnect, TObjetInterfacable)
public:
  explicit TInstanciateurParametresDelegationEduConnect(IGenreEspaceAdaptateur* AAdaptateurEspaces)
      : FAdaptateurEspaces(AAdaptateurEspaces) {}
  // An empty name stays empty.
  TRef<IParametresDelegationAuthentification> CreerParametres(const TGUID& AIdParametres, const String& ANom,
                                                              const TGUID& AIdSourceIdentifiant) override;

private:
  TRef<IGenreEspaceAdaptateur> FAdaptateurEspaces;
};

// The CAS and EduConnect settings declared for the peers that send them
// by class name; no settings are made.
void DeclarerParametresDelegationCas();

} // namespace Quorlin
