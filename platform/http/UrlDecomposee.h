// An http or https URL split into its parts.  A URL of another scheme is
// decomposed as if it were http, its own scheme being remembered.  The texts
// hold exactly what stands in the URL (no percent-decoding).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct TypeUrlDecomposee {
  bool Https = false;
  String Protocole;   // "http", "https", another scheme as written, or '' when none
  String NomServeur;
  uint16_t PortTcp = 0;  // 80 or 443 when the URL gives none
  String Identifiant;
  String MotDePasse;
  String ParamUrl;    // the path, beginning with "/"
  String ExtraInfo;   // query and fragment, beginning with "?" or "#"

  TypeUrlDecomposee() = default;
  // Raises like SetUrlComplete.
  static TypeUrlDecomposee Create(StringView AUrlComplete);

  // False when the text cannot be decomposed; the fields other than
  // Protocole are then unchanged.
  bool TrySetUrlComplete(StringView AUrl);
  // Raises EExceptionWinhttp naming "WinHttpCrackUrl" when it fails.
  void SetUrlComplete(StringView AUrl);

  // The full text again, in the URL's own scheme; the port is written only
  // when it is not the scheme's default.  False, with '', without a host.
  bool TryGetUrlComplete(String& AUrl) const;
  // Raises EExceptionWinhttp naming "WinHttpCreateUrl" when it fails.
  String GetUrlComplete() const;

  // "Authorization: Basic " and the Base64 of user, colon and password (UTF-8);
  // '' when there is no user.  No line break.
  String AuthentificationBasique() const;
};

// One entry of a proxy list: a scheme ("http", "https", '' for every scheme)
// and the proxy's host and port.  The list's text form: entries separated by
// ";", each "address" or "scheme=address".
struct TypeProxyHttp {
  String Protocole;
  String Adresse;

  TypeProxyHttp() = default;
  TypeProxyHttp(const String& AProtocole, const String& AAdresse) : Protocole(AProtocole), Adresse(AAdresse) {}
  static TypeProxyHttp Create(const String& AProtocole, const String& AAdresse) { return {AProtocole, AAdresse}; }

  String EnTexte() const;
  static TypeProxyHttp DepuisTexte(StringView ATexte);
  friend bool operator==(const TypeProxyHttp&, const TypeProxyHttp&) = default;
};

using TypeListeProxiesHttp = std::vector<TypeProxyHttp>;

String ListeProxiesEnTexte(const TypeListeProxiesHttp& AProxies);
// Items are separated by runs of spaces and ";".  At most 256 entries are read.
TypeListeProxiesHttp ListeProxiesDepuisTexte(StringView ATexte);
// The address of the first entry for that scheme (case ignored) or for every
// scheme; '' when none.
String ProxyPourProtocole(const TypeListeProxiesHttp& AProxies, StringView AProtocole);
// True when a bypass entry sends that host direct: the host's own name (case
// ignored), or "<local>" for a name without a dot.  Whole names only.
bool ExceptionProxyPour(StringView AEntree, StringView ANomServeur);
// One entry per scheme, or a single entry without scheme when both are the same.
TypeListeProxiesHttp ListeProxiesDeHttpHttps(const String& AProxyHttp, const String& AProxyHttps);

} // namespace Quorlin
