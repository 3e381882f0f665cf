#include "security/ConfigClientsHttp.h"

#include "foundation/GestionIcu.h"
#include "foundation/XMLUtils.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/FichierAtomique.h"
#include "security/OffuscationMemoire.h"
#include "platform/rtl/Exception.h"
#include "security/SecretsChiffres.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace Quorlin {

namespace detail_config_clients_http {

constexpr const char16_t* NomsGenres[] = {u"gcpConfigSysteme", u"gcpConfigQuorlin", u"gcpUrlConfig", u"gcpWpad"};

int32_t ComparerEntrees(StringView A, StringView B) { return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE); }

// True when found (AIndex: its place); else AIndex is where it would go.
bool Chercher(const std::vector<String>& AListe, StringView AEntree, size_t& AIndex) {
  for (AIndex = 0; AIndex < AListe.size(); ++AIndex) {
    const int32_t c = ComparerEntrees(AListe[AIndex], AEntree);
    if (c == 0) return true;
    if (c > 0) return false;
  }
  return false;
}

bool Retirer(std::vector<String>& AListe, StringView AEntree) {
  size_t i = 0;
  if (!Chercher(AListe, Trim(AEntree), i)) return false;
  AListe.erase(AListe.begin() + static_cast<ptrdiff_t>(i));
  return true;
}

bool Contient(const std::vector<String>& AListe, StringView AEntree) {
  size_t i = 0;
  return Chercher(AListe, Trim(AEntree), i);
}

std::vector<String> Textes(const TNoeudXml& ANoeud, StringView AXPath) {
  std::vector<String> r;
  for (const TNoeudXml& n : TXMLUtils::NoeudsXPath(ANoeud, AXPath)) r.push_back(n.Valeur());
  return r;
}

void EcrireListe(const TNoeudXml& ANoeud, StringView ANom, StringView ANomEntree, const std::vector<String>& AListe) {
  const TNoeudXml liste = TXMLUtils::AjouterNoeudFils(ANoeud, ANom);
  for (const String& e : AListe) TXMLUtils::AjouterNoeudTexte(liste, ANomEntree, e);
}

bool MemesIdentifiants(const TypeInfoAuthHttp& A, const TypeInfoAuthHttp& B) {
  return A.Schema == B.Schema && TypeLoginOffusque::Comparer(A.Identifiant, B.Identifiant) == 0 &&
         TypeMotDePasseOffusque::Comparer(A.MotDePasse, B.MotDePasse) == 0;
}

} // namespace detail_config_clients_http

using namespace detail_config_clients_http;

// The publisher's page kept for connection tests.
const String TypeConfigClientsHttp::UrlTestIntegree = u"https://www.quorlin.fr/trs.html";

bool TypeConfigClientsHttp::InsererTrie(std::vector<String>& AListe, const String& AEntree) {
  const String e = Trim(AEntree);
  size_t i = 0;
  if (e.empty() || Chercher(AListe, e, i)) return false;
  AListe.insert(AListe.begin() + static_cast<ptrdiff_t>(i), e);
  ++FRevision;
  return true;
}

void TypeConfigClientsHttp::RebatirListe(std::vector<String>& AListe, const std::vector<String>& AValeur) {
  if (AListe == AValeur) return;
  AListe.clear();
  ++FRevision;
  for (const String& e : AValeur) InsererTrie(AListe, e);
}

void TypeConfigClientsHttp::AffecterProxy(String& AChamp, const String& AValeur) {
  const String v = Trim(AValeur);
  if (v == AChamp) return;
  AChamp = v;
  ++FRevision;
  InsererTrie(FTabProxiesConnus, v);
}

void TypeConfigClientsHttp::AppliquerValeursParDefaut(const String& AUserAgent, bool AUtiliserVersionsTLSDuSysteme,
                                                      bool ASansSupportTls1_3) {
  SetUserAgent(AUserAgent);
  SetUtiliserVersionsTLSDuSysteme(AUtiliserVersionsTLSDuSysteme);
  SetSansSupportTls1_3(ASansSupportTls1_3);
  for (const char16_t* e : {u"127.0.0.1", u"localhost", u"<local>"}) AjouterExceptionProxiesConnue(e);
  SetTabUrlTest({u"https://www.debian.org/", u"https://www.wikipedia.org/"});
  SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
}

void TypeConfigClientsHttp::SetUserAgent(const String& AValeur) {
  if (AValeur != FUserAgent) FUserAgent = AValeur, ++FRevision;
}
void TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool AValeur) {
  if (AValeur != FUtiliserVersionsTLSDuSysteme) FUtiliserVersionsTLSDuSysteme = AValeur, ++FRevision;
}
void TypeConfigClientsHttp::SetSansSupportTls1_3(bool AValeur) {
  if (AValeur != FSansSupportTls1_3) FSansSupportTls1_3 = AValeur, ++FRevision;
}
void TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool AValeur) {
  if (AValeur != FAnciennesVersionsTLS) FAnciennesVersionsTLS = AValeur, ++FRevision;
}
void TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) {
  if (AValeur != FGenreConfigProxy) FGenreConfigProxy = AValeur, ++FRevision;
}

void TypeConfigClientsHttp::SetProxyHttpSysteme(const String& AValeur) { AffecterProxy(FProxyHttpSysteme, AValeur); }
void TypeConfigClientsHttp::SetProxyHttpsSysteme(const String& AValeur) { AffecterProxy(FProxyHttpsSysteme, AValeur); }
void TypeConfigClientsHttp::SetProxyHttpQuorlin(const String& AValeur) { AffecterProxy(FProxyHttpQuorlin, AValeur); }
void TypeConfigClientsHttp::SetProxyHttpsQuorlin(const String& AValeur) { AffecterProxy(FProxyHttpsQuorlin, AValeur); }

void TypeConfigClientsHttp::SetUrlConfigProxies(const String& AValeur) {
  const String v = Trim(AValeur);
  if (v == FUrlConfigProxies) return;
  FUrlConfigProxies = v;
  ++FRevision;
  InsererTrie(FTabUrlConfigProxiesConnues, v);
}

void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(const std::vector<String>& AValeur) {
  RebatirListe(FTabExceptionsProxiesSysteme, AValeur);
  for (const String& e : AValeur) InsererTrie(FTabExceptionsProxiesConnues, e);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur) {
  RebatirListe(FTabExceptionsProxiesQuorlin, AValeur);
  for (const String& e : AValeur) InsererTrie(FTabExceptionsProxiesConnues, e);
}
void TypeConfigClientsHttp::SetTabProxiesConnus(const std::vector<String>& AValeur) {
  RebatirListe(FTabProxiesConnus, AValeur);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(const std::vector<String>& AValeur) {
  RebatirListe(FTabExceptionsProxiesConnues, AValeur);
}
void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(const std::vector<String>& AValeur) {
  RebatirListe(FTabUrlConfigProxiesConnues, AValeur);
}
void TypeConfigClientsHttp::SetTabUrlTest(const std::vector<String>& AValeur) { RebatirListe(FTabUrlTest, AValeur); }

void TypeConfigClientsHttp::AjouterProxyConnu(const String& AProxy) { InsererTrie(FTabProxiesConnus, AProxy); }

bool TypeConfigClientsHttp::ProxyConnuModifiable(const String& AProxy) const {
  return !AProxy.empty() && ComparerEntrees(AProxy, FProxyHttpSysteme) != 0 &&
         ComparerEntrees(AProxy, FProxyHttpsSysteme) != 0;
}

void TypeConfigClientsHttp::SupprimerProxyConnu(const String& AProxy) {
  if (!ProxyConnuModifiable(AProxy)) return;
  if (Retirer(FTabProxiesConnus, AProxy)) ++FRevision;
  for (String* p : {&FProxyHttpQuorlin, &FProxyHttpsQuorlin})
    if (!p->empty() && ComparerEntrees(*p, AProxy) == 0) p->clear(), ++FRevision;
  SupprimerInfoAuthDeProxy(AProxy);
}

void TypeConfigClientsHttp::AjouterExceptionProxiesConnue(const String& AEntree) {
  InsererTrie(FTabExceptionsProxiesConnues, AEntree);
}

bool TypeConfigClientsHttp::ExceptionProxiesConnueModifiable(const String& AEntree) const {
  return !Contient(FTabExceptionsProxiesSysteme, AEntree);
}

void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(const String& AEntree) {
  if (!ExceptionProxiesConnueModifiable(AEntree)) return;
  if (Retirer(FTabExceptionsProxiesConnues, AEntree)) ++FRevision;
  if (Retirer(FTabExceptionsProxiesQuorlin, AEntree)) ++FRevision;
}

void TypeConfigClientsHttp::AjouterUrlConfigProxiesConnue(const String& AUrl) {
  InsererTrie(FTabUrlConfigProxiesConnues, AUrl);
}

void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(const String& AUrl) {
  if (Retirer(FTabUrlConfigProxiesConnues, AUrl)) ++FRevision;
  if (!FUrlConfigProxies.empty() && ComparerEntrees(FUrlConfigProxies, Trim(AUrl)) == 0)
    FUrlConfigProxies.clear(), ++FRevision;
}

void TypeConfigClientsHttp::AjouterUrlTest(const String& AUrl) { InsererTrie(FTabUrlTest, AUrl); }

void TypeConfigClientsHttp::SupprimerUrlTest(const String& AUrl) {
  if (Retirer(FTabUrlTest, AUrl)) ++FRevision;
}

bool TypeConfigClientsHttp::UrlTestModifiable(const String& AUrl) const { return Contient(FTabUrlTest, AUrl); }

std::vector<String> TypeConfigClientsHttp::GetTabUrlTestPlusBuiltIn() const {
  std::vector<String> r{UrlTestIntegree};
  r.insert(r.end(), FTabUrlTest.begin(), FTabUrlTest.end());
  return r;
}

void TypeConfigClientsHttp::InsererDansTabExceptions(const String& AEntree, std::vector<String>& AListe) {
  size_t i = 0;
  if (!Chercher(AListe, AEntree, i)) AListe.insert(AListe.begin() + static_cast<ptrdiff_t>(i), AEntree);
}

bool TypeConfigClientsHttp::TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  // What stored credentials can answer, by preference.
  if (APremierSchema == SchemaAuthDigest || APremierSchema == SchemaAuthBasique) ASchemaRetenu = APremierSchema;
  else if (ASchemas & SchemaAuthDigest) ASchemaRetenu = SchemaAuthDigest;
  else if (ASchemas & SchemaAuthBasique) ASchemaRetenu = SchemaAuthBasique;
  else ASchemaRetenu = 0;

  size_t i = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, AProxy, i)) return false;
  const TypeInfoAuthHttp& stockes = FTabInfoAuth[i];
  bool resultat;
  if (ASchemaRetenu != 0) {
    if (stockes.Schema == ASchemaRetenu) {
      // The same credentials are not offered twice to a proxy that refused them.
      resultat = !MemesIdentifiants(stockes, AInfoAuth);
    } else {
      ASchemaRetenu = stockes.Schema;
      ++FRevision;
      resultat = true;
    }
  } else {
    resultat = stockes.Schema == SchemaAuthDigest || stockes.Schema == SchemaAuthBasique;
    if (resultat) ASchemaRetenu = stockes.Schema;
  }
  if (resultat) AInfoAuth = stockes.Dupliquer();
  return resultat;
}

void TypeConfigClientsHttp::SetInfoAuthProxy(const String& AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  std::erase_if(FTabInfoAuthScellees, [&](const TypeInfoAuthScellee& A) { return SameText(A.Proxy, AProxy); });
  size_t i = 0;
  if (Chercher(FTabProxiesAvecInfoAuth, AProxy, i)) {
    FTabInfoAuth[i] = AInfoAuth.Dupliquer();
  } else {
    FTabProxiesAvecInfoAuth.insert(FTabProxiesAvecInfoAuth.begin() + static_cast<ptrdiff_t>(i), AProxy);
    FTabInfoAuth.insert(FTabInfoAuth.begin() + static_cast<ptrdiff_t>(i), AInfoAuth.Dupliquer());
  }
  ++FRevision;
}

void TypeConfigClientsHttp::SupprimerInfoAuthDeProxy(const String& AProxy) {
  std::erase_if(FTabInfoAuthScellees, [&](const TypeInfoAuthScellee& A) { return SameText(A.Proxy, AProxy); });
  size_t i = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, AProxy, i)) return;
  FTabProxiesAvecInfoAuth.erase(FTabProxiesAvecInfoAuth.begin() + static_cast<ptrdiff_t>(i));
  FTabInfoAuth.erase(FTabInfoAuth.begin() + static_cast<ptrdiff_t>(i));
  ++FRevision;
}

namespace detail_config_clients_http {

// The proxy serving a host: the scheme's proxy unless a bypass entry names it.
String ProxyPourHote(const String& AProxyHttp, const String& AProxyHttps, const std::vector<String>& AExceptions,
                     const String& ANomServeur, bool AHttps) {
  const String& proxy = AHttps ? AProxyHttps : AProxyHttp;
  if (proxy.empty()) return String();
  for (const String& e : AExceptions)
    if (ExceptionProxyPour(e, ANomServeur)) return String();
  return proxy;
}

String Joindre(const std::vector<String>& AListe, StringView ASeparateur) {
  String r;
  for (const String& e : AListe) {
    if (!r.empty()) r += ASeparateur;
    r += e;
  }
  return r;
}

} // namespace detail_config_clients_http

TypeInfoProxyHttp TypeConfigClientsHttp::ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const {
  String http, https;
  const std::vector<String>* exceptions = nullptr;
  if (AGenre == TypeGenreConfigProxyClientsHttp::gcpConfigSysteme) {
    http = FProxyHttpSysteme, https = FProxyHttpsSysteme, exceptions = &FTabExceptionsProxiesSysteme;
  } else if (AGenre == TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin) {
    http = FProxyHttpQuorlin, https = FProxyHttpsQuorlin, exceptions = &FTabExceptionsProxiesQuorlin;
  }
  const TypeListeProxiesHttp liste = ListeProxiesDeHttpHttps(http, https);
  if (liste.empty()) return {1, String(), String()};
  return {3, ListeProxiesEnTexte(liste), exceptions ? Joindre(*exceptions, u";") : String()};
}

TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::ConstruireInfoCreation(bool AAnciennesVersionsTLS) const {
  TypeInfoCreationSessionClientsHttp r;
  r.UserAgent = FUserAgent;
  r.InfoProxy = ConstruireInfoProxy();
  r.UtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  r.SansSupportTls1_3 = FSansSupportTls1_3;
  r.AnciennesVersionsTLS = AAnciennesVersionsTLS;
  return r;
}

void TypeConfigClientsHttp::AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy) {
  if (AInfoProxy.GenreConfig == 1) {
    SetProxyHttpSysteme(String());
    SetProxyHttpsSysteme(String());
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  const TypeListeProxiesHttp liste = ListeProxiesDepuisTexte(AInfoProxy.ServeurProxy);
  for (const TypeProxyHttp& p : liste) AjouterProxyConnu(p.Adresse);
  SetProxyHttpSysteme(ProxyPourProtocole(liste, u"http"));
  SetProxyHttpsSysteme(ProxyPourProtocole(liste, u"https"));
  // The bypass text splits at ";" and at spaces alike.
  std::vector<String> exceptions;
  for (const TypeProxyHttp& e : ListeProxiesDepuisTexte(AInfoProxy.PasDeProxyPour)) exceptions.push_back(e.EnTexte());
  SetTabExceptionsProxiesSysteme(exceptions);
}

void TypeConfigClientsHttp::AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition) {
  SetGenreConfigProxy(AProposition.GenreConfigProxy);
  if (AProposition.GenreConfigProxy == TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin) {
    SetProxyHttpQuorlin(AProposition.ProxyHttpQuorlin);
    SetProxyHttpsQuorlin(AProposition.ProxyHttpsQuorlin);
    SetTabExceptionsProxiesQuorlin(AProposition.TabExceptionsProxiesQuorlin);
  } else if (AProposition.GenreConfigProxy == TypeGenreConfigProxyClientsHttp::gcpUrlConfig) {
    SetUrlConfigProxies(AProposition.UrlConfigProxies);
  }
}

bool TypeConfigClientsHttp::TryGetProxyEffectif(const String& ANomServeur, bool AHttps, String& AProxy,
                                                String& AUrlConfig) const {
  AProxy.clear();
  AUrlConfig.clear();
  switch (FGenreConfigProxy) {
    case TypeGenreConfigProxyClientsHttp::gcpConfigSysteme:
      AProxy = GetProxyEffectifConfigSysteme(ANomServeur, AHttps);
      return true;
    case TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin:
      AProxy = ProxyPourHote(FProxyHttpQuorlin, FProxyHttpsQuorlin, FTabExceptionsProxiesQuorlin, ANomServeur, AHttps);
      return true;
    case TypeGenreConfigProxyClientsHttp::gcpUrlConfig:
      AUrlConfig = FUrlConfigProxies;
      return AUrlConfig.empty();
    case TypeGenreConfigProxyClientsHttp::gcpWpad:
      return false;
    default:
      return true;
  }
}

String TypeConfigClientsHttp::GetProxyEffectifConfigSysteme(const String& ANomServeur, bool AHttps) const {
  return ProxyPourHote(FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme, ANomServeur, AHttps);
}

TypeConfigClientsHttp TypeConfigClientsHttp::Dupliquer() const {
  TypeConfigClientsHttp r = *this;
  r.FTabProxiesAvecInfoAuth.clear();
  r.FTabInfoAuth.clear();
  r.FTabInfoAuthScellees.clear();
  return r;
}

namespace {

TCoffreSecrets& CoffreClientsHttp() {
  static TCoffreSecrets coffre(KNomCleSecretsClientsHttp, RS_CleSecretsClientsHttpIllisible_S);
  return coffre;
}

// A proxy's credential sealed under its proxy and its part: moved to
// another proxy, it does not open.
String NomSecret(const String& AProxy, StringView APartie) { return u"InfoAuthProxy/" + AProxy + u"/" + String(APartie); }

// ATexte in the scrambled form afterwards; false when a sealed value does
// not open.
bool OuvrirSecret(const String& AProxy, StringView APartie, String& ATexte) {
  if (!TCoffreSecrets::EstChiffre(ATexte)) return true;
  try {
    String hexa;
    CoffreClientsHttp().Dechiffrer(NomSecret(AProxy, APartie), ATexte, hexa, AProxy);
    ATexte = std::move(hexa);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

} // namespace

void DefinirDossierCleSecretsClientsHttp(const String& ADossier) { CoffreClientsHttp().DefinirDossier(ADossier); }

String CheminCleSecretsClientsHttp() { return CoffreClientsHttp().CheminCle(); }

void TypeConfigClientsHttp::EcrireXml(const TNoeudXml& ANoeud) const {
  if (const TNoeudXml ancien = TXMLUtils::NoeudXPath(ANoeud, u"Version1")) TXMLUtils::SupprimerNoeud(ancien);
  const TNoeudXml v = TXMLUtils::AjouterNoeudFils(ANoeud, u"Version1");
  // The old-TLS flag goes under this name.
  TXMLUtils::AjouterNoeudTexte(v, u"UtiliserVersionsTLSDuSysteme", FAnciennesVersionsTLS ? u"true" : u"false");
  TXMLUtils::AjouterNoeudTexte(v, u"GenreConfigProxy", NomsGenres[static_cast<size_t>(FGenreConfigProxy)]);
  TXMLUtils::AjouterNoeudTexte(v, u"ProxyHttpQuorlin", FProxyHttpQuorlin);
  TXMLUtils::AjouterNoeudTexte(v, u"ProxyHttpsQuorlin", FProxyHttpsQuorlin);
  EcrireListe(v, u"ExceptionsProxiesQuorlin", u"Exception", FTabExceptionsProxiesQuorlin);
  TXMLUtils::AjouterNoeudTexte(v, u"UrlConfigProxies", FUrlConfigProxies);
  EcrireListe(v, u"ProxiesConnus", u"Proxy", FTabProxiesConnus);
  EcrireListe(v, u"ExceptionsProxiesConnues", u"Exception", FTabExceptionsProxiesConnues);
  EcrireListe(v, u"UrlConfigProxiesConnues", u"Url", FTabUrlConfigProxiesConnues);
  EcrireListe(v, u"UrlTest", u"Url", FTabUrlTest);
  const TNoeudXml auth = TXMLUtils::AjouterNoeudFils(v, u"InfoAuthProxies");
  for (size_t i = 0; i < FTabProxiesAvecInfoAuth.size(); ++i) {
    const TNoeudXml n = TXMLUtils::AjouterNoeudFils(auth, u"InfoAuthProxy");
    TXMLUtils::AffecterAttribut(n, u"Proxy", FTabProxiesAvecInfoAuth[i]);
    TXMLUtils::AjouterNoeudTexte(n, u"Schema", UIntToStr(FTabInfoAuth[i].Schema));
    const String& proxy = FTabProxiesAvecInfoAuth[i];
    TXMLUtils::AjouterNoeudTexte(n, u"Identifiant",
                                 CoffreClientsHttp().Chiffrer(NomSecret(proxy, u"Identifiant"),
                                                              FTabInfoAuth[i].Identifiant.GetHexa()));
    TXMLUtils::AjouterNoeudTexte(n, u"MotDePasse",
                                 CoffreClientsHttp().Chiffrer(NomSecret(proxy, u"MotDePasse"),
                                                              FTabInfoAuth[i].MotDePasse.GetHexa()));
  }
  for (const TypeInfoAuthScellee& scellee : FTabInfoAuthScellees) {
    const TNoeudXml n = TXMLUtils::AjouterNoeudFils(auth, u"InfoAuthProxy");
    TXMLUtils::AffecterAttribut(n, u"Proxy", scellee.Proxy);
    TXMLUtils::AjouterNoeudTexte(n, u"Schema", scellee.Schema);
    TXMLUtils::AjouterNoeudTexte(n, u"Identifiant", scellee.Identifiant);
    TXMLUtils::AjouterNoeudTexte(n, u"MotDePasse", scellee.MotDePasse);
  }
}

void TypeConfigClientsHttp::LireXml(const TNoeudXml& ANoeud) {
  const TNoeudXml v = TXMLUtils::NoeudXPath(ANoeud, u"Version1");
  if (!v) return;
  SetTabProxiesConnus(Textes(v, u"ProxiesConnus/Proxy/text()"));
  SetTabExceptionsProxiesConnues(Textes(v, u"ExceptionsProxiesConnues/Exception/text()"));
  SetTabUrlConfigProxiesConnues(Textes(v, u"UrlConfigProxiesConnues/Url/text()"));
  if (const TNoeudXml tls = TXMLUtils::NoeudXPath(v, u"UtiliserVersionsTLSDuSysteme/text()"))
    SetAnciennesVersionsTLS(TXMLUtils::BooleenXsd(tls.Valeur()));
  TypeGenreConfigProxyClientsHttp genre = TypeGenreConfigProxyClientsHttp::gcpConfigSysteme;
  if (const TNoeudXml g = TXMLUtils::NoeudXPath(v, u"GenreConfigProxy/text()")) {
    // A name this program does not know keeps the system's configuration.
    for (size_t i = 0; i < std::size(NomsGenres); ++i)
      if (g.Valeur() == NomsGenres[i]) genre = static_cast<TypeGenreConfigProxyClientsHttp>(i);
  }
  SetGenreConfigProxy(genre);
  SetProxyHttpQuorlin(TXMLUtils::ValeurTexte(v, u"ProxyHttpQuorlin/text()", u""));
  SetProxyHttpsQuorlin(TXMLUtils::ValeurTexte(v, u"ProxyHttpsQuorlin/text()", u""));
  SetTabExceptionsProxiesQuorlin(Textes(v, u"ExceptionsProxiesQuorlin/Exception/text()"));
  SetUrlConfigProxies(TXMLUtils::ValeurTexte(v, u"UrlConfigProxies/text()", u""));
  SetTabUrlTest(Textes(v, u"UrlTest/Url/text()"));
  FTabProxiesAvecInfoAuth.clear();
  FTabInfoAuth.clear();
  FTabInfoAuthScellees.clear();
  ++FRevision;
  for (const TNoeudXml& n : TXMLUtils::NoeudsXPath(v, u"InfoAuthProxies/InfoAuthProxy")) {
    TypeInfoAuthHttp info;
    const String schema = TXMLUtils::ValeurTexte(n, u"Schema/text()", u"");
    info.Schema = static_cast<uint32_t>(StrToInt(schema));
    const String proxy = n.Attribut(u"Proxy");
    const String identifiantStocke = TXMLUtils::ValeurTexte(n, u"Identifiant/text()", u"");
    const String motDePasseStocke = TXMLUtils::ValeurTexte(n, u"MotDePasse/text()", u"");
    String identifiant = identifiantStocke, motDePasse = motDePasseStocke;
    // The sealed form; the older one, scrambled only, is read as it stands
    // and sealed at the next write.  A value this user's key does not open
    // is not used here (its proxy asks again) and is kept as it stands.
    if (!OuvrirSecret(proxy, u"Identifiant", identifiant) || !OuvrirSecret(proxy, u"MotDePasse", motDePasse)) {
      FTabInfoAuthScellees.push_back({proxy, schema, identifiantStocke, motDePasseStocke});
      continue;
    }
    info.Identifiant = TypeLoginOffusque::CreateHexa(identifiant);
    info.MotDePasse = TypeMotDePasseOffusque::CreateHexa(motDePasse);
    // A damaged form shows now rather than when a proxy asks.
    if (!info.Identifiant.ValeurOffusquee.empty()) DesoffusquerTexte(info.Identifiant.ValeurOffusquee);
    if (!info.MotDePasse.ValeurOffusquee.empty()) DesoffusquerTexte(info.MotDePasse.ValeurOffusquee);
    SetInfoAuthProxy(proxy, info);
  }
}

void LireFichierConfigClientsHttp(const String& AFichier, TypeConfigClientsHttp& AConfig) {
  if (!std::filesystem::exists(ChaineVersUtf8(AFichier))) return;
  const TDocumentXml doc = TXMLUtils::ChargerDocument(AFichier);
  if (const TNoeudXml racine = doc.Racine()) AConfig.LireXml(racine);
}

void EcrireFichierConfigClientsHttp(const String& AFichier, const TypeConfigClientsHttp& AConfig) {
  namespace fs = std::filesystem;
  const fs::path fichier = ChaineVersUtf8(AFichier);
  // Credentials are only scrambled: the folder and the file are the service
  // account's alone.
  if (fichier.has_parent_path() && !fs::exists(fichier.parent_path())) {
    fs::create_directories(fichier.parent_path());
    ::chmod(fichier.parent_path().c_str(), 0700);
  }
  const TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AffecterAttribut(doc.Racine(), u"VERSION", u"1");
  AConfig.EcrireXml(doc.Racine());
  const TBytes octets = doc.EnOctets();
  RemplacerFichierAtomique(AFichier, octets.data(), octets.size(), 0600);
}

} // namespace Quorlin
