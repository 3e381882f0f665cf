// The checks of the CAS server's addresses an administrator types in the
// CAS parameter window, the correction of the record before it is stored,
// and the complete links the window shows.  Addresses of the identity
// provider are https only; the texts are compared ignoring case.
#pragma once

#include "login/delegation/ParametresDelegationCas.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(VerificationUrlsCas, RS_UrlSaisieInvalide, u"L'URL saisie n'est pas valide")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlServeurCasInvalide, u"L'URL du serveur CAS n'est pas valide")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlLoginCasInvalide, u"L'URL d'authentification n'est pas valide")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlValidationCasInvalide, u"L'URL de validation n'est pas valide")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlServiceCasInvalide,
             u"L'URL de Varnelle pour le serveur CAS n'est pas valide")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlDoitCommencerParHttps, u"L'URL doit commencer par https://")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlDoitCommencerPar,
             u"Elle doit impérativement commencer par «\u00A0https://\u00A0».")
QL_RESSOURCE(VerificationUrlsCas, RS_UrlDoitCommencerEtFinirPar_S,
             u"Elle doit impérativement : \r\n - commencer par «\u00A0https://\u00A0»\r\n - se terminer par %s.")
QL_RESSOURCE(VerificationUrlsCas, RS_Ou, u"ou")

// What an edit's text gives when it is left: accepted with the text to
// keep (an empty login or validation address becomes the default path), or
// refused with the message and its detail, which names the field whose
// address is refused.
struct TypeVerificationUrlCas {
  bool Acceptee = true;
  String Texte;
  String Message;
  String Detail;
};

inline constexpr const char16_t* KUrlLoginCasParDefaut = u"/login";
inline constexpr const char16_t* KUrlValidationCasParDefaut = u"/samlValidate";

// The root address (standard configuration): empty, or an https address.
TypeVerificationUrlCas VerifierUrlServeurCas(const String& ATexte);
// "/login", or an https address ending with "login".
TypeVerificationUrlCas VerifierUrlLoginCas(const String& ATexte);
// "/samlValidate", or an https address ending with "samlValidate",
// "serviceValidate" or "proxyValidate".
TypeVerificationUrlCas VerifierUrlValidationCas(const String& ATexte);

// Before storing: one trailing "/" off each of the three addresses, every
// empty attribute name back to its default, "all the time" when neither
// direct-login case is chosen.
void CorrigerParamAuthCas(TypeParamAuthCas& AParametres);

// The complete links the window shows for a service URL.
struct TypeLiensCas {
  String Authentification;
  String Validation;
};
TypeLiensCas ComposerLiensCas(const TypeParamAuthCas& AParametres, const String& AUrlService);

// A profile's group values as the WS-Federation claims frame shows them,
// joined with ";", and read back (see ValeursSeparees).
String ValeursGroupesEnTexte(const std::vector<String>& AValeurs);

} // namespace Quorlin
