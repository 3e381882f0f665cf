#include "login/delegation/ClientCas.h"

#include "foundation/EncodageUrl.h"
#include "foundation/EntitesSgml.h"
#include "foundation/Temps.h"
#include "platform/rtl/Encodage.h"

namespace Quorlin {

TypeGenreErreurCAS GenreErreurCASDeCode(TypeErreurAuthentification ACode) {
  const int32_t c = static_cast<int32_t>(ACode);
  if (c <= 4) return TypeGenreErreurCAS::GEC_ConfigurationSAML;
  if (c >= 21 && c <= 23) return TypeGenreErreurCAS::GEC_Securite;
  if ((c >= 11 && c <= 15) || c == 17 || (c >= 25 && c <= 29) || (c >= 31 && c <= 34) || c == 37)
    return TypeGenreErreurCAS::GEC_Reconnaissance;
  return TypeGenreErreurCAS::GEC_Connexion;
}

namespace {

bool ClientCas_FinitParSansCasse(StringView ATexte, StringView AFin) {
  return ATexte.size() >= AFin.size() && SameText(ATexte.substr(ATexte.size() - AFin.size()), AFin);
}

// The service URL as one query value: every reserved character encoded, so
// that its own "?", "=" and "&" stay inside it; spaces as "+".
String ClientCas_EncoderService(StringView AUrl) {
  const String encode = EncoderComposantUrl(AUrl);
  String r;
  r.reserve(encode.size());
  for (size_t i = 0; i < encode.size(); ++i) {
    if (encode.compare(i, 3, u"%20") == 0) {
      r += u'+';
      i += 2;
    } else {
      r += encode[i];
    }
  }
  return r;
}

} // namespace

TMethodeValidationCas::TMethodeValidationCas(const String& ANom, const String& ADebutRequete,
                                             const String& AUrlServeur, const String& AUrlService)
    : Nom(ANom), UrlService(AUrlService), UrlServeur(AUrlServeur), DebutRequete(ADebutRequete) {
  const String fin = u"/" + Nom;
  if (ClientCas_FinitParSansCasse(UrlServeur, fin)) UrlServeur.resize(UrlServeur.size() - fin.size());
}

String TMethodeValidationCas::UrlValidation(const String& ATicket, const String& AChemin,
                                            const String& AComplementRequete) const {
  String url = UrlServeur + DebutRequete + ClientCas_EncoderService(CombinerUrls(UrlService, AChemin, false, false));
  if (!ATicket.empty()) url += u"&ticket=" + EncoderComposantUrl(ATicket);
  url += AComplementRequete;
  return url;
}

TMethodeServiceValidate::TMethodeServiceValidate(const String& AUrlServeur, const String& AUrlService)
    : TMethodeValidationCas(NomMethodeServiceValidate, u"/serviceValidate?service=", AUrlServeur, AUrlService) {}

void TMethodeServiceValidate::Valider(const String& ATicket, const String& AChemin,
                                      const String& AComplementRequete, IServiceValidationTicket* AService) {
  AService->EnvoyerRequeteValidation(u"GET", UrlValidation(ATicket, AChemin, AComplementRequete), TBytes(),
                                     String());
}

TMethodeProxyValidate::TMethodeProxyValidate(const String& AUrlServeur, const String& AUrlService)
    : TMethodeValidationCas(NomMethodeProxyValidate, u"/proxyValidate?service=", AUrlServeur, AUrlService) {}

void TMethodeProxyValidate::Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
                                    IServiceValidationTicket* AService) {
  AService->EnvoyerRequeteValidation(u"GET", UrlValidation(ATicket, AChemin, AComplementRequete), TBytes(),
                                     String());
}

TMethodeSamlValidate::TMethodeSamlValidate(const String& AUrlServeur, const String& AUrlService)
    : TMethodeValidationCas(NomMethodeSamlValidate, u"/samlValidate?TARGET=", AUrlServeur, AUrlService) {}

String TMethodeSamlValidate::Enveloppe(const String& ATicket, const TGUID& ARequestID, const String& AIssueInstant) {
  String s;
  s += u"<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n";
  s += u"  <SOAP-ENV:Header/>\r\n";
  s += u"  <SOAP-ENV:Body>\r\n";
  s += u"    <samlp:Request xmlns:samlp=\"urn:oasis:names:tc:SAML:1.0:protocol\"\r\n";
  s += u"                   MajorVersion=\"1\"\r\n";
  s += u"                   MinorVersion=\"1\"\r\n";
  s += u"                   RequestID=\"" + ARequestID.EnChaine() + u"\"\r\n";
  s += u"                   IssueInstant=\"" + AIssueInstant + u"\">\r\n";
  // The ticket comes from the client: escaped, it can only be text.
  s += u"      <samlp:AssertionArtifact>" + EchapperXml(ATicket) + u"</samlp:AssertionArtifact>\r\n";
  s += u"    </samlp:Request>\r\n";
  s += u"  </SOAP-ENV:Body>\r\n";
  s += u"</SOAP-ENV:Envelope>\r\n";
  return s;
}

void TMethodeSamlValidate::Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
                                   IServiceValidationTicket* AService) {
  // In UTC: the CAS server's clock zone is not ours to guess.
  const String corps = Enveloppe(ATicket, TGUID::Nouveau(), UtcMsVersIso8601(MaintenantUtcMs()));
  AService->EnvoyerRequeteValidation(u"POST", UrlValidation(String(), AChemin, AComplementRequete),
                                     TEncoding::UTF8()->GetBytes(corps),
                                     u"Content-Type: application/xml; charset=\"utf-8\"");
}

} // namespace Quorlin
