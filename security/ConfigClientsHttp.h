// How the controller reaches the outside over HTTP: TLS versions, the proxy
// configuration in force, the proxies, exceptions and URLs met or typed, the
// test URLs and the credentials stored per proxy.  A value type: the
// reference copy is written to "ConfigClientsHttp.xcfg"; a revision counter,
// raised by every effective change, tells copies apart.
//
// Sorted lists hold trimmed, non-empty entries, unique ignoring case, in the
// user's locale order ignoring case.
#pragma once

#include "platform/http/ClientHttp.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeGenreConfigProxyClientsHttp, gcpConfigSysteme, gcpConfigQuorlin, gcpUrlConfig, gcpWpad)

QL_RESSOURCE(ConfigClientsHttp, RS_GenreConfigProxyInconnu_S,
             u"%s n'est pas un genre de configuration de proxy connu.")

QL_RESSOURCE(ConfigClientsHttp, RS_CleSecretsClientsHttpIllisible_S,
             u"La clé des authentifiants des serveurs proxy est illisible : %s")

// The stored proxy credentials are sealed (security/SecretsChiffres.h) under
// this key, a file of the user's (the service's state folder for the
// controller) or the systemd credential of that name.
inline constexpr char16_t KNomCleSecretsClientsHttp[] = u"cle-secrets-clients-http";
// The key's folder (empty: the default); the key file used now.
void DefinirDossierCleSecretsClientsHttp(const String& ADossier);
String CheminCleSecretsClientsHttp();

// A proposed change of the proxy configuration.
struct TypePropositionModifConfigClientsHttp {
  TypeGenreConfigProxyClientsHttp GenreConfigProxy = TypeGenreConfigProxyClientsHttp::gcpConfigSysteme;
  String ProxyHttpQuorlin;
  String ProxyHttpsQuorlin;
  std::vector<String> TabExceptionsProxiesQuorlin;
  String UrlConfigProxies;
};

struct TypeConfigClientsHttp {
  int32_t FRevision = 0;
  String FUserAgent;
  bool FUtiliserVersionsTLSDuSysteme = false;
  bool FSansSupportTls1_3 = false;
  bool FAnciennesVersionsTLS = false;
  TypeGenreConfigProxyClientsHttp FGenreConfigProxy = TypeGenreConfigProxyClientsHttp::gcpConfigSysteme;
  String FProxyHttpSysteme;
  String FProxyHttpsSysteme;
  std::vector<String> FTabExceptionsProxiesSysteme;
  String FProxyHttpQuorlin;
  String FProxyHttpsQuorlin;
  std::vector<String> FTabExceptionsProxiesQuorlin;
  String FUrlConfigProxies;
  std::vector<String> FTabProxiesConnus;
  std::vector<String> FTabExceptionsProxiesConnues;
  std::vector<String> FTabUrlConfigProxiesConnues;
  std::vector<String> FTabUrlTest;  // the built-in one is not stored
  std::vector<String> FTabProxiesAvecInfoAuth;
  std::vector<TypeInfoAuthHttp> FTabInfoAuth;  // parallel to FTabProxiesAvecInfoAuth
  // Credentials read sealed under another key (the service's, another
  // user's): not used here, kept as they stand and written back, until
  // their proxy gets credentials here or loses them.
  struct TypeInfoAuthScellee {
    String Proxy, Schema, Identifiant, MotDePasse;
  };
  std::vector<TypeInfoAuthScellee> FTabInfoAuthScellees;

  // Always tested first; cannot be removed.
  static const String UrlTestIntegree;

  // What a configuration holds before its file is read: the known local
  // exceptions, two public test pages, the system's proxies.
  void AppliquerValeursParDefaut(const String& AUserAgent, bool AUtiliserVersionsTLSDuSysteme,
                                 bool ASansSupportTls1_3);

  // Setters change a field only when the value differs, raising FRevision.
  void SetUserAgent(const String& AValeur);
  void SetUtiliserVersionsTLSDuSysteme(bool AValeur);
  void SetSansSupportTls1_3(bool AValeur);
  void SetAnciennesVersionsTLS(bool AValeur);
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur);
  // Trimmed; a new value also joins the known proxies.
  void SetProxyHttpSysteme(const String& AValeur);
  void SetProxyHttpsSysteme(const String& AValeur);
  void SetProxyHttpQuorlin(const String& AValeur);
  void SetProxyHttpsQuorlin(const String& AValeur);
  void SetUrlConfigProxies(const String& AValeur);
  // Rebuilt (entries also join the known exceptions).
  void SetTabExceptionsProxiesSysteme(const std::vector<String>& AValeur);
  void SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur);
  void SetTabProxiesConnus(const std::vector<String>& AValeur);
  void SetTabExceptionsProxiesConnues(const std::vector<String>& AValeur);
  void SetTabUrlConfigProxiesConnues(const std::vector<String>& AValeur);
  void SetTabUrlTest(const std::vector<String>& AValeur);

  void AjouterProxyConnu(const String& AProxy);
  bool ProxyConnuModifiable(const String& AProxy) const;
  void SupprimerProxyConnu(const String& AProxy);
  void AjouterExceptionProxiesConnue(const String& AEntree);
  bool ExceptionProxiesConnueModifiable(const String& AEntree) const;
  void SupprimerExceptionProxiesConnue(const String& AEntree);
  void AjouterUrlConfigProxiesConnue(const String& AUrl);
  void SupprimerUrlConfigProxiesConnue(const String& AUrl);
  void AjouterUrlTest(const String& AUrl);
  void SupprimerUrlTest(const String& AUrl);
  bool UrlTestModifiable(const String& AUrl) const;
  std::vector<String> GetTabUrlTestPlusBuiltIn() const;
  // Inserts an entry into a sorted list when absent, as it stands.
  static void InsererDansTabExceptions(const String& AEntree, std::vector<String>& AListe);

  // ASchemas and APremierSchema: what the proxy offered (0 before any
  // answer).  AInfoAuth holds on entry the credentials already tried and
  // receives the stored ones when the result is true.
  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth);
  void SetInfoAuthProxy(const String& AProxy, const TypeInfoAuthHttp& AInfoAuth);
  std::vector<String> GetTabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxy(const String& AProxy);

  TypeInfoProxyHttp ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const;
  TypeInfoProxyHttp ConstruireInfoProxy() const { return ConstruireInfoProxyDeGenre(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp ConstruireInfoCreation(bool AAnciennesVersionsTLS) const;
  // The machine's proxy configuration.
  void AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy);
  void AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition);
  // False when discovery is needed (AUrlConfig: the script to run, '' for WPAD).
  bool TryGetProxyEffectif(const String& ANomServeur, bool AHttps, String& AProxy, String& AUrlConfig) const;
  String GetProxyEffectifConfigSysteme(const String& ANomServeur, bool AHttps) const;
  // A deep copy without stored credentials.
  TypeConfigClientsHttp Dupliquer() const;

  // Under the settings document's root: one "Version1" element.  LireXml
  // raises on a damaged boolean, scheme or hexadecimal form.  Credentials
  // are written sealed ("v2:"); the older scrambled form is still read.
  void LireXml(const TNoeudXml& ANoeud);
  void EcrireXml(const TNoeudXml& ANoeud) const;

private:
  void RebatirListe(std::vector<String>& AListe, const std::vector<String>& AValeur);
  bool InsererTrie(std::vector<String>& AListe, const String& AEntree);
  void AffecterProxy(String& AChamp, const String& AValeur);
};

// The file form: an XML document whose "ROOT" element (VERSION "1") holds the
// configuration.  Written whole, mode 0600, its folder created 0700; a
// missing file leaves the record as it is.
void LireFichierConfigClientsHttp(const String& AFichier, TypeConfigClientsHttp& AConfig);
void EcrireFichierConfigClientsHttp(const String& AFichier, const TypeConfigClientsHttp& AConfig);

} // namespace Quorlin
