/*
 * Judges the CAS addresses as they are typed, tidies a parameter record and derives texts from it.
 * A check tests the scheme and, for the login and validation addresses, also the ending; it hands
 * back either the text to keep or the message and field to show. The checks leave the record
 * alone, while CorrigerParamAuthCas changes it in place without running them. Nothing is kept
 * between calls.
 */
#include "console/delegation/VerificationUrlsCas.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

namespace {

enum class TypeSchema { Aucun, Http, Https };

// The colon belongs to both prefixes, so "https:" never matches "HTTP:" and the two tests could
// stand in either order.
TypeSchema Schema(const String& ATexte) {
  if (StartsText(u"HTTPS:", ATexte)) return TypeSchema::Https;
  if (StartsText(u"HTTP:", ATexte)) return TypeSchema::Http;
  return TypeSchema::Aucun;
}

TypeVerificationUrlCas Acceptee(const String& ATexte) { return {true, ATexte, {}, {}}; }

TypeVerificationUrlCas Refusee(const String& ATexte, const String& AMessage, const String& AChamp) {
  return {false, ATexte, AMessage, AChamp};
}

// An absolute address with one of the endings, or the default path alone.
TypeVerificationUrlCas VerifierUrlAvecFin(const String& ATexte, const char16_t* ADefaut,
                                          std::initializer_list<const char16_t*> AFins, const String& AChamp) {
  // Empty input is replaced by the default path, whereas a typed default keeps its own case:
  // "/LOGIN" stays "/LOGIN".
  if (ATexte.empty()) return Acceptee(ADefaut);
  if (SameText(ATexte, ADefaut)) return Acceptee(ATexte);
  String fins;
  bool fin = false;
  // One pass builds the list of endings for the message and tests them. It must not stop at the
  // first match, or the list would be cut short.
  for (const char16_t* f : AFins) {
    if (!fins.empty()) fins += u" " + Res(RS_Ou) + u" ";
    fins += u"«\u00A0/" + String(f) + u"\u00A0»";
    fin = fin || EndsText(f, ATexte);
  }
  switch (Schema(ATexte)) {
  case TypeSchema::Https:
    if (fin) return Acceptee(ATexte);
    break;
  case TypeSchema::Http:
    if (fin) return Refusee(ATexte, Res(RS_UrlDoitCommencerParHttps), AChamp);
    break;
  case TypeSchema::Aucun:
    break;
  }
  return Refusee(ATexte, Format(Res(RS_UrlDoitCommencerEtFinirPar_S), {fins}), AChamp);
}

// Takes off a single slash, so "/cas//" becomes "/cas/". The test for empty comes first because
// back() needs a character.
void RetirerBarreFinale(String& AUrl) {
  if (!AUrl.empty() && AUrl.back() == u'/') AUrl.pop_back();
}

} // namespace

TypeVerificationUrlCas VerifierUrlServeurCas(const String& ATexte) {
  // Empty counts as https here and is accepted as it is, with no default put in its place.
  switch (ATexte.empty() ? TypeSchema::Https : Schema(ATexte)) {
  case TypeSchema::Https:
    return Acceptee(ATexte);
  case TypeSchema::Http:
    return Refusee(ATexte, Res(RS_UrlDoitCommencerParHttps), Res(RS_UrlServeurCasInvalide));
  case TypeSchema::Aucun:
    break;
  }
  return Refusee(ATexte, Res(RS_UrlDoitCommencerPar), Res(RS_UrlServeurCasInvalide));
}

TypeVerificationUrlCas VerifierUrlLoginCas(const String& ATexte) {
  return VerifierUrlAvecFin(ATexte, KUrlLoginCasParDefaut, {u"login"}, Res(RS_UrlLoginCasInvalide));
}

TypeVerificationUrlCas VerifierUrlValidationCas(const String& ATexte) {
  return VerifierUrlAvecFin(ATexte, KUrlValidationCasParDefaut, {u"samlValidate", u"serviceValidate", u"proxyValidate"},
                            Res(RS_UrlValidationCasInvalide));
}

void CorrigerParamAuthCas(TypeParamAuthCas& AParametres) {
  RetirerBarreFinale(AParametres.UrlServeurCas);
  RetirerBarreFinale(AParametres.UrlLoginCas);
  RetirerBarreFinale(AParametres.UrlValidationCas);
  // A freshly built record supplies the default names, matched by index.
  const TypeParamAuthCas defauts;
  for (size_t i = 0; i < AParametres.NomsAttributs.size(); ++i)
    if (AParametres.NomsAttributs[i].empty()) AParametres.NomsAttributs[i] = defauts.NomsAttributs[i];
  if (!AParametres.DirectToutLeTemps && !AParametres.DirectPasDeReponse) AParametres.DirectToutLeTemps = true;
}

TypeLiensCas ComposerLiensCas(const TypeParamAuthCas& AParametres, const String& AUrlService) {
  return {AParametres.GetUrlAuthServeurCas(AUrlService, u"/"),
          AParametres.GetUrlValidServeurCas(AUrlService, u"/", u"/samlValidate?TARGET=", u"")};
}

String ValeursGroupesEnTexte(const std::vector<String>& AValeurs) {
  String texte;
  for (const String& v : AValeurs) {
    // The separator goes in front of a value once there is text: "a" and "b" give "a;b", an empty
    // list gives an empty text.
    if (!texte.empty()) texte += u';';
    texte += v;
  }
  return texte;
}

} // namespace Quorlin
