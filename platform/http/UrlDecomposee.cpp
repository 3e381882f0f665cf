/*
 * Splits an http or https URL into its parts with libcurl's URL parser, joins the parts back into
 * a URL, and converts proxy lists between text and entries. TrySetUrlComplete does the parsing and
 * leaves its error code in a thread-local variable, which SetUrlComplete turns into an exception
 * with a French message. A scheme made of letters and digits other than http and https is parsed
 * under the name http and kept in Protocole, from which TryGetUrlComplete restores it. The proxy
 * functions keep no state; ProxyPourProtocole relies on the order of the list it is given.
 */
#include "platform/http/UrlDecomposee.h"

#include "platform/http/ClientHttp.h"

#include "platform/http/BibliothequeCurl.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace Quorlin {

namespace {

struct TLibereUrl {
  void operator()(CURLU* AUrl) const { Curl().url_cleanup(AUrl); }
};

// '' for a part the URL does not have.
std::string Partie(CURLU* AUrl, CURLUPart APartie, unsigned AOptions = 0) {
  // The text belongs to libcurl once url_get succeeds, so it is copied and then released with
  // libcurl's own free.
  char* texte = nullptr;
  if (Curl().url_get(AUrl, APartie, &texte, AOptions) != CURLUE_OK || !texte) return std::string();
  std::string r = texte;
  Curl().free(texte);
  return r;
}

bool CommenceParSansCasse(StringView ATexte, StringView APrefixe) {
  return ATexte.size() >= APrefixe.size() && SameText(ATexte.substr(0, APrefixe.size()), APrefixe);
}

bool EstLettreOuChiffre(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Padded Base64: three bytes give four characters, and a remainder of one or two bytes is filled
// up with "=". "M" gives "TQ==", "Ma" gives "TWE=". The loop tests i + 2 < size rather than size -
// 2, which would wrap around for an empty input.
String Base64(const std::string& AOctets) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  String r;
  size_t i = 0;
  for (; i + 2 < AOctets.size(); i += 3) {
    const uint32_t v = (uint8_t(AOctets[i]) << 16) | (uint8_t(AOctets[i + 1]) << 8) | uint8_t(AOctets[i + 2]);
    for (int d = 18; d >= 0; d -= 6) r.push_back(alphabet[(v >> d) & 63]);
  }
  if (i < AOctets.size()) {
    uint32_t v = uint8_t(AOctets[i]) << 16;
    if (i + 1 < AOctets.size()) v |= uint8_t(AOctets[i + 1]) << 8;
    r.push_back(alphabet[(v >> 18) & 63]);
    r.push_back(alphabet[(v >> 12) & 63]);
    r.push_back(i + 1 < AOctets.size() ? alphabet[(v >> 6) & 63] : u'=');
    r.push_back(u'=');
  }
  return r;
}

// Written only when TrySetUrlComplete fails, so it means nothing after a success. Being per
// thread, it cannot be overwritten by another thread before SetUrlComplete reads it.
thread_local int TDernierCode = 0;

// What is wrong with an address typed by the administrator.
String TexteErreurUrl(CURLUcode ACode) {
  switch (ACode) {
    case CURLUE_NO_SCHEME:
    case CURLUE_BAD_SCHEME: return u"L'adresse doit commencer par http:// ou https://";
    case CURLUE_MALFORMED_INPUT:
    case CURLUE_BAD_SLASHES: return u"Adresse mal formée";
    case CURLUE_UNSUPPORTED_SCHEME: return u"Adresse refusée : seules les adresses http:// et https:// sont acceptées";
    case CURLUE_BAD_PORT_NUMBER: return u"Numéro de port invalide dans l'adresse";
    case CURLUE_NO_HOST: return u"L'adresse ne nomme aucun serveur";
    case CURLUE_BAD_HOSTNAME:
    case CURLUE_BAD_IPV6: return u"Nom de serveur invalide dans l'adresse";
    case CURLUE_BAD_LOGIN:
    case CURLUE_BAD_USER:
    case CURLUE_BAD_PASSWORD: return u"Identifiant ou mot de passe mal écrit dans l'adresse";
    case CURLUE_BAD_PATH:
    case CURLUE_BAD_QUERY:
    case CURLUE_BAD_FRAGMENT: return u"Caractère interdit dans l'adresse";
    case CURLUE_OUT_OF_MEMORY: return u"Mémoire insuffisante";
    default:
      return u"Adresse illisible (erreur " + IntToStr(ACode) + u" : " + U(Curl().url_strerror(ACode)) + u")";
  }
}

} // namespace

TypeUrlDecomposee TypeUrlDecomposee::Create(StringView AUrlComplete) {
  TypeUrlDecomposee r;
  r.SetUrlComplete(AUrlComplete);
  return r;
}

bool TypeUrlDecomposee::TrySetUrlComplete(StringView AUrl) {
  String copie(AUrl);
  if (CommenceParSansCasse(AUrl, u"http:")) {
    Protocole = u"http";
  } else if (CommenceParSansCasse(AUrl, u"https:")) {
    Protocole = u"https";
  } else {
    size_t n = 0;
    while (n < AUrl.size() && EstLettreOuChiffre(AUrl[n])) ++n;
    if (n < AUrl.size() && AUrl[n] == u':') {
      Protocole = String(AUrl.substr(0, n));
      copie = u"http" + String(AUrl.substr(n));
    } else {
      Protocole.clear();
    }
  }
  std::unique_ptr<CURLU, TLibereUrl> url(Curl().url());
  if (!url) {
    TDernierCode = CURLUE_OUT_OF_MEMORY;
    return false;
  }
  const CURLUcode code = Curl().url_set(url.get(), CURLUPART_URL, U8(copie).c_str(), 0);
  if (code != CURLUE_OK) {
    TDernierCode = code;
    return false;
  }
  const std::string schema = Partie(url.get(), CURLUPART_SCHEME);
  if (schema != "http" && schema != "https") {
    TDernierCode = CURLUE_UNSUPPORTED_SCHEME;
    return false;
  }
  Https = schema == "https";
  NomServeur = U(Partie(url.get(), CURLUPART_HOST));
  // The leading "0" keeps std::stoul from throwing on an empty text: "" gives 0, and "0443" still
  // gives 443 because the base is ten. CURLU_DEFAULT_PORT supplies 80 or 443 when the URL names no
  // port.
  PortTcp = static_cast<uint16_t>(std::stoul("0" + Partie(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)));
  // User, password and path are read without the decoding flag: percent escapes stay as written,
  // and TryGetUrlComplete can put them back as they are.
  Identifiant = U(Partie(url.get(), CURLUPART_USER));
  MotDePasse = U(Partie(url.get(), CURLUPART_PASSWORD));
  ParamUrl = U(Partie(url.get(), CURLUPART_PATH));
  if (ParamUrl.empty()) ParamUrl = u"/";
  ExtraInfo.clear();
  const std::string requete = Partie(url.get(), CURLUPART_QUERY);
  const std::string fragment = Partie(url.get(), CURLUPART_FRAGMENT);
  // The parser returns query and fragment without their marks, which are added again here; a "?"
  // or "#" with nothing behind it is dropped.
  if (!requete.empty()) ExtraInfo += u"?" + U(requete);
  if (!fragment.empty()) ExtraInfo += u"#" + U(fragment);
  return true;
}

void TypeUrlDecomposee::SetUrlComplete(StringView AUrl) {
  if (!TrySetUrlComplete(AUrl))
    throw EExceptionWinhttp(static_cast<uint32_t>(TDernierCode), u"WinHttpCrackUrl",
                            TexteErreurUrl(static_cast<CURLUcode>(TDernierCode)));
}

// AUrl is emptied first and filled only on success; the one cause of failure is an empty
// NomServeur.
bool TypeUrlDecomposee::TryGetUrlComplete(String& AUrl) const {
  AUrl.clear();
  if (NomServeur.empty()) return false;
  String r = Https ? u"https://" : u"http://";
  if (!Identifiant.empty() || !MotDePasse.empty()) {
    r += Identifiant;
    if (!MotDePasse.empty()) r += u":" + MotDePasse;
    r += u"@";
  }
  // A colon in the host means an IPv6 address, which needs brackets before a port can follow:
  // "::1" becomes "[::1]". A host already in brackets is left alone.
  const bool ipv6 = NomServeur.find(u':') != String::npos && NomServeur.front() != u'[';
  r += ipv6 ? u"[" + NomServeur + u"]" : NomServeur;
  // Port 0 counts as not set, and the default port for Https is left out: 443 disappears from an
  // https URL, 8443 stays.
  if (PortTcp != 0 && PortTcp != (Https ? 443 : 80)) r += u":" + IntToStr(PortTcp);
  if (!ParamUrl.empty() && ParamUrl.front() != u'/') r += u"/";
  r += ParamUrl + ExtraInfo;
  if (!Protocole.empty()) r = Protocole + r.substr(r.find(u':'));
  AUrl = std::move(r);
  return true;
}

String TypeUrlDecomposee::GetUrlComplete() const {
  String r;
  if (!TryGetUrlComplete(r))
    throw EExceptionWinhttp(static_cast<uint32_t>(CURLUE_NO_HOST), u"WinHttpCreateUrl",
                            TexteErreurUrl(CURLUE_NO_HOST));
  return r;
}

// Gives the whole header line, name included, or an empty text when there is no user, even if a
// password is set. User "a" with password "b" encodes "a:b" and ends in "YTpi".
String TypeUrlDecomposee::AuthentificationBasique() const {
  if (Identifiant.empty()) return String();
  return u"Authorization: Basic " + Base64(U8(Identifiant + u":" + MotDePasse));
}

String TypeProxyHttp::EnTexte() const { return Protocole.empty() ? Adresse : Protocole + u"=" + Adresse; }

// Splits at the first "=": "https=p:3128" serves https only, while "p:3128" has an empty Protocole
// and serves any protocol.
TypeProxyHttp TypeProxyHttp::DepuisTexte(StringView ATexte) {
  const size_t egal = ATexte.find(u'=');
  if (egal == StringView::npos) return {String(), String(ATexte)};
  return {String(ATexte.substr(0, egal)), String(ATexte.substr(egal + 1))};
}

String ListeProxiesEnTexte(const TypeListeProxiesHttp& AProxies) {
  String r;
  for (const TypeProxyHttp& p : AProxies) {
    if (!r.empty()) r += u";";
    r += p.EnTexte();
  }
  return r;
}

// Spaces and semicolons both separate, and runs of them count as one: "http=a:80; b:81;" gives two
// entries. Reading stops silently at 256 entries.
TypeListeProxiesHttp ListeProxiesDepuisTexte(StringView ATexte) {
  constexpr size_t MaxEntrees = 256;
  TypeListeProxiesHttp r;
  size_t i = 0;
  while (i < ATexte.size() && r.size() < MaxEntrees) {
    while (i < ATexte.size() && (ATexte[i] == u' ' || ATexte[i] == u';')) ++i;
    const size_t debut = i;
    while (i < ATexte.size() && ATexte[i] != u' ' && ATexte[i] != u';') ++i;
    if (i > debut) r.push_back(TypeProxyHttp::DepuisTexte(ATexte.substr(debut, i - debut)));
  }
  return r;
}

// The first match wins, so an entry without a protocol hides whatever follows it. An empty result
// means that no entry applies.
String ProxyPourProtocole(const TypeListeProxiesHttp& AProxies, StringView AProtocole) {
  for (const TypeProxyHttp& p : AProxies)
    if (p.Protocole.empty() || SameText(p.Protocole, AProtocole)) return p.Adresse;
  return String();
}

// The comparison is on the whole name, ignoring case, with no wildcards. "<local>" matches names
// without a dot, such as "intranet".
bool ExceptionProxyPour(StringView AEntree, StringView ANomServeur) {
  return SameText(AEntree, ANomServeur) || (AEntree == u"<local>" && ANomServeur.find(u'.') == StringView::npos);
}

TypeListeProxiesHttp ListeProxiesDeHttpHttps(const String& AProxyHttp, const String& AProxyHttps) {
  if (AProxyHttp.empty() && AProxyHttps.empty()) return {};
  if (AProxyHttps.empty()) return {{u"http", AProxyHttp}};
  if (AProxyHttp.empty()) return {{u"https", AProxyHttps}};
  // One address for both becomes a single entry without a protocol, which ProxyPourProtocole then
  // also returns for protocols other than these two.
  if (AProxyHttp == AProxyHttps) return {{String(), AProxyHttp}};
  return {{u"http", AProxyHttp}, {u"https", AProxyHttps}};
}

} // namespace Quorlin
