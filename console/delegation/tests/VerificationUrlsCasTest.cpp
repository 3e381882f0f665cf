// The CAS addresses an administrator types: what is accepted, what becomes
// the default path, what is refused and with which message; the record's
// correction before it is stored; the links of the standard configuration.
#include "console/delegation/VerificationUrlsCas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Quorlin;

const String KHttps = u"L'URL doit commencer par https://";
const String KLogin = u"Elle doit impérativement : \r\n - commencer par «\u00A0https://\u00A0»\r\n"
                      u" - se terminer par «\u00A0/login\u00A0».";
const String KValidation = u"Elle doit impérativement : \r\n - commencer par «\u00A0https://\u00A0»\r\n"
                           u" - se terminer par «\u00A0/samlValidate\u00A0» ou «\u00A0/serviceValidate\u00A0» ou "
                           u"«\u00A0/proxyValidate\u00A0».";
const String KServeur = u"Elle doit impérativement commencer par «\u00A0https://\u00A0».";

struct TCas {
  TypeVerificationUrlCas (*Verifier)(const String&);
  const char16_t* Saisie;
  const char16_t* Garde;  // nullptr: refused
  const String* Message;
};

TEST(VerificationUrlsCas, SaisiesAccepteesOuRefusees) {
  const TCas cas[] = {
      {VerifierUrlLoginCas, u"", u"/login", nullptr},
      {VerifierUrlLoginCas, u"/LOGIN", u"/LOGIN", nullptr},
      {VerifierUrlLoginCas, u"https://cas.exemple/cas/Login", u"https://cas.exemple/cas/Login", nullptr},
      {VerifierUrlLoginCas, u"HTTPS://cas.exemple/LOGIN", u"HTTPS://cas.exemple/LOGIN", nullptr},
      {VerifierUrlLoginCas, u"https://cas.exemple/cas/connexion", nullptr, &KLogin},
      {VerifierUrlLoginCas, u"cas.exemple/login", nullptr, &KLogin},
      {VerifierUrlLoginCas, u"http://cas.exemple/login", nullptr, &KHttps},
      {VerifierUrlValidationCas, u"", u"/samlValidate", nullptr},
      {VerifierUrlValidationCas, u"/SAMLVALIDATE", u"/SAMLVALIDATE", nullptr},
      {VerifierUrlValidationCas, u"/serviceValidate", nullptr, &KValidation},
      {VerifierUrlValidationCas, u"/proxyValidate", nullptr, &KValidation},
      {VerifierUrlValidationCas, u"https://cas.exemple/samlvalidate", u"https://cas.exemple/samlvalidate", nullptr},
      {VerifierUrlValidationCas, u"https://cas.exemple/ServiceValidate", u"https://cas.exemple/ServiceValidate",
       nullptr},
      {VerifierUrlValidationCas, u"https://cas.exemple/p3/proxyValidate", u"https://cas.exemple/p3/proxyValidate",
       nullptr},
      {VerifierUrlValidationCas, u"https://cas.exemple/validate", nullptr, &KValidation},
      {VerifierUrlValidationCas, u"http://cas.exemple/serviceValidate", nullptr, &KHttps},
      {VerifierUrlServeurCas, u"", u"", nullptr},
      {VerifierUrlServeurCas, u"https://cas.exemple/cas", u"https://cas.exemple/cas", nullptr},
      {VerifierUrlServeurCas, u"http://cas.exemple/cas", nullptr, &KHttps},
      {VerifierUrlServeurCas, u"ftp://cas.exemple/cas", nullptr, &KServeur},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Saisie));
    const TypeVerificationUrlCas v = c.Verifier(c.Saisie);
    EXPECT_EQ(v.Acceptee, c.Garde != nullptr);
    if (c.Garde) {
      EXPECT_EQ(v.Texte, c.Garde);
      EXPECT_TRUE(v.Message.empty());
    } else {
      EXPECT_EQ(v.Message, *c.Message);
      // The refusal names the field whose address is refused.
      const char16_t* champ = c.Verifier == VerifierUrlServeurCas ? u"L'URL du serveur CAS n'est pas valide"
                              : c.Verifier == VerifierUrlLoginCas ? u"L'URL d'authentification n'est pas valide"
                                                                  : u"L'URL de validation n'est pas valide";
      EXPECT_EQ(v.Detail, champ);
    }
  }
}

TEST(VerificationUrlsCas, CorrectionAvantEnregistrement) {
  TypeParamAuthCas p;
  p.UrlServeurCas = u"https://cas.exemple/cas/";
  p.UrlLoginCas = u"https://cas.exemple/login/";
  p.UrlValidationCas = u"/samlValidate";
  p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucNom)].clear();
  p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)] = u"uid";
  p.DirectToutLeTemps = false;
  p.DirectPasDeReponse = false;
  p.AdresseEMail = u"gardee@exemple.fr";
  CorrigerParamAuthCas(p);
  EXPECT_EQ(p.UrlServeurCas, u"https://cas.exemple/cas");
  EXPECT_EQ(p.UrlLoginCas, u"https://cas.exemple/login");
  EXPECT_EQ(p.UrlValidationCas, u"/samlValidate");
  EXPECT_EQ(p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucNom)],
            TypeParamAuthCas().NomsAttributs[size_t(TypeAttributUtilisateurCas::aucNom)]);
  EXPECT_EQ(p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)], u"uid");
  EXPECT_TRUE(p.DirectToutLeTemps);
  EXPECT_EQ(p.AdresseEMail, u"gardee@exemple.fr");
  // One slash only: what remains is the administrator's.
  p.UrlServeurCas = u"https://cas.exemple//";
  CorrigerParamAuthCas(p);
  EXPECT_EQ(p.UrlServeurCas, u"https://cas.exemple/");
}

// The links of the standard configuration from its root: compared with the
// approved text.
TEST(VerificationUrlsCas, LiensDeLaConfigurationStandard) {
  std::ostringstream obtenu;
  TypeParamAuthCas p;
  p.ConfigStandard = true;
  p.UrlServeurCas = u"https://cas.exemple.fr/cas";
  for (const char16_t* service : {u"https://varnelle.exemple.fr/vn", u"https://varnelle.exemple.fr/vn/cas?ent=a b"}) {
    const TypeLiensCas l = ComposerLiensCas(p, service);
    obtenu << U8(service) << "\n" << U8(l.Authentification) << "\n" << U8(l.Validation) << "\n";
  }
  // Without a root there is nothing to show.
  p.UrlServeurCas.clear();
  const TypeLiensCas vide = ComposerLiensCas(p, u"https://varnelle.exemple.fr/vn");
  EXPECT_TRUE(vide.Authentification.empty());
  EXPECT_TRUE(vide.Validation.empty());
  const std::filesystem::path reference = std::filesystem::path(__FILE__).parent_path() / "data" / "liens-cas.txt";
  std::ifstream f(reference);
  ASSERT_TRUE(f) << "no approved text: " << reference << "\n" << obtenu.str();
  std::stringstream attendu;
  attendu << f.rdbuf();
  EXPECT_EQ(obtenu.str(), attendu.str());
}

// "a; b;;a " gives each value once, trimmed, sorted, joined back with ";".
TEST(VerificationUrlsCas, ValeursDeGroupes) {
  EXPECT_EQ(ValeursGroupesEnTexte(ValeursSeparees(u"a; b;;a ")), u"a;b");
  EXPECT_EQ(ValeursGroupesEnTexte(ValeursSeparees(u" ;; ")), u"");
  EXPECT_EQ(ValeursGroupesEnTexte(ValeursSeparees(u"National_5;National_4 ; National_5")), u"National_4;National_5");
}

} // namespace
