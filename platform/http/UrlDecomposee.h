// An http or https URL split into its parts.  A URL of another scheme is
// decomposed as if it were http, its own scheme being remembered.  The texts
// hold exactly what stands in the URL (no percent-decoding).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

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

  // "Authorization: Basic " and the Base64 of user, colon and password (UTF-8);
  // '' when there is no user.  No line break.
  String AuthentificationBasique() const;
};

} // namespace Quorlin
