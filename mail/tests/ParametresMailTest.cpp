#include "mail/settings/ParametresMail.h"

#include "foundation/Temps.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ParametresMailTest {

namespace {

TypeConfigSmtp ConfigComplete() {
  TypeConfigSmtp c;
  c.NomServeur = u"smtp.x.fr";
  c.Confirmes = true;
  return c;
}

TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

} // namespace

TEST(ParametresMail, ConfigurationsIncompletes) {
  struct Cas {
    const char* Nom;
    std::function<void(TypeConfigSmtp&)> Modifier;
    bool Incomplete;
  } cas[] = {
      {"sans authentification, identifiant vide", [](TypeConfigSmtp&) {}, false},
      {"non confirmée", [](TypeConfigSmtp& c) { c.Confirmes = false; }, true},
      {"port nul", [](TypeConfigSmtp& c) { c.PortTcpServeur = 0; }, true},
      {"mot de passe vide",
       [](TypeConfigSmtp& c) {
         c.AvecAuthentification = true;
         c.Identifiant = TypeLoginOffusque::Create(u"jean");
       },
       true},
      {"OAuth sans jetons",
       [](TypeConfigSmtp& c) {
         c.AvecAuthentification = true;
         c.Identifiant = TypeLoginOffusque::Create(u"jean");
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.PointTermJeton = u"https://t";
         c.ConfigOAuth.PointTermAutorisation = u"https://a";
         c.ConfigOAuth.Etendue = u"s";
         c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"id");
       },
       true},
      {"OAuth avec jetons",
       [](TypeConfigSmtp& c) {
         c.AvecAuthentification = true;
         c.Identifiant = TypeLoginOffusque::Create(u"jean");
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.PointTermJeton = u"https://t";
         c.ConfigOAuth.PointTermAutorisation = u"https://a";
         c.ConfigOAuth.Etendue = u"s";
         c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"id");
         c.ConfigOAuth.AvecJetons = true;
         c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"j");
       },
       false},
      {"périphérique sans son point de terminaison",
       [](TypeConfigSmtp& c) {
         c.AvecAuthentification = true;
         c.Identifiant = TypeLoginOffusque::Create(u"jean");
         c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
         c.ConfigOAuth.PointTermJeton = u"https://t";
         c.ConfigOAuth.PointTermAutorisation = u"https://a";
         c.ConfigOAuth.Etendue = u"s";
         c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"id");
         c.ConfigOAuth.AvecJetons = true;
         c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"j");
       },
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeConfigSmtp config = ConfigComplete();
    c.Modifier(config);
    EXPECT_EQ(config.ParametresIncomplets(), c.Incomplete);
    if (c.Incomplete) {
      EXPECT_THROW(config.VerifierParametresComplets(), Exception);
    }
  }
}

TEST(ParametresMail, ComptesExpediteur) {
  TypeComptesExpediteur comptes;
  comptes.CompteUtilise = u"inconnu@x.fr";
  const TypeInfoExpediteurSmtp vide = comptes.GetInfoExpediteur();
  EXPECT_EQ(vide.NomEtAdresse.Adresse, u"inconnu@x.fr");
  EXPECT_TRUE(vide.TousEnCopieCachee && vide.EnvoyerSurLeServeur && vide.UtiliserIdentiteConnecte);
  EXPECT_TRUE(comptes.ParametresIncomplets());

  TypeInfoExpediteurSmtp a;
  a.NomEtAdresse = {u"A", u"a@x.fr"};
  a.Confirmes = true;
  TypeInfoExpediteurSmtp b = a;
  b.NomEtAdresse = {u"B", u"b@x.fr"};
  comptes.AjouterInfoExpediteur(a);
  comptes.AjouterInfoExpediteur(b);
  a.NomEtAdresse.Nom = u"A2";
  a.ConserverUneCopie = true;  // without a copy address: incomplete
  comptes.AjouterInfoExpediteur(a);
  ASSERT_EQ(comptes.InfoExpediteurs.size(), 2u);
  EXPECT_EQ(comptes.InfoExpediteurs[0].NomEtAdresse.Nom, u"A2");
  EXPECT_EQ(comptes.CompteUtilise, u"a@x.fr");
  EXPECT_TRUE(comptes.ParametresIncomplets());
  comptes.CompteUtilise = u"b@x.fr";
  EXPECT_FALSE(comptes.ParametresIncomplets());
}

TEST(ParametresMail, AdressesDEnveloppe) {
  TypeDestinatairesEMail d;
  EXPECT_THROW(TypeCourrierSmtp::Create(u"", {}, d, u"", false, u"", u"").AdressesDestinataires(), Exception);
  d[0] = {{u"", u"b@x.fr"}, {u"", u""}};
  d[1] = {{u"B", u"b@x.fr"}, {u"", u"a@x.fr"}};
  d[2] = {{u"", u"C@x.fr"}};
  EXPECT_EQ(TypeCourrierSmtp::Create(u"", {}, d, u"", false, u"", u"").AdressesDestinataires(),
            (std::vector<String>{u"C@x.fr", u"a@x.fr", u"b@x.fr"}));
  TypeDestinatairesEMail vides;
  vides[2] = {{u"x", u""}};
  EXPECT_TRUE(TypeCourrierSmtp::Create(u"", {}, vides, u"", false, u"", u"").AdressesDestinataires().empty());
}

TEST(ParametresMail, JetonsOAuth) {
  TypeConfigOAuthSmtp c;
  c.IdClient = TypeLoginOffusque::Create(u"id client");
  c.SecretClient = TypeMotDePasseOffusque::Create(u"s&=é");
  c.JetonActualisation = TypeMotDePasseOffusque::Create(u"ancien");
  const TBytes corps = CorpsRequeteActualisationJetonsOAuth(c);
  EXPECT_EQ(std::string(corps.begin(), corps.end()),
            "grant_type=refresh_token&client_id=id+client&client_secret=s%26=%C3%A9&refresh_token=ancien");

  struct Cas {
    const char* Nom;
    std::string Reponse;
    String Statut, Type;
    bool Lu;
    String Acces, Actualisation;
  } cas[] = {
      {"jetons complets", R"({"access_token":"a1","expires_in":3600,"refresh_token":"r1"})", u"200",
       u"application/json", true, u"a1", u"r1"},
      {"sans jeton d'actualisation", R"({"access_token":"a2","expires_in":"60"})", u"200",
       u"application/json; charset=utf-8", true, u"a2", u"ancien"},
      {"statut refusé", R"({"access_token":"a3","expires_in":60})", u"400", u"application/json", false, u"", u"ancien"},
      {"type sans égard à la casse", R"({"access_token":"a3","expires_in":60})", u"200", u"Application/JSON", true,
       u"a3", u"ancien"},
      {"type refusé", R"({"access_token":"a3","expires_in":60})", u"200", u"text/json", false, u"", u"ancien"},
      {"sans durée", R"({"access_token":"a4"})", u"200", u"application/json", false, u"a4", u"ancien"},
      {"durée illisible", R"({"access_token":"a5","expires_in":"6x"})", u"200", u"application/json", false, u"a5",
       u"ancien"},
      {"pas du JSON", "<html>", u"200", u"application/json", false, u"", u"ancien"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TypeConfigOAuthSmtp config = c;
    const int64_t avant = TickCountMs();
    EXPECT_EQ(LireReponseJetonsOAuth(Octets(k.Reponse), k.Statut, k.Type, config), k.Lu);
    EXPECT_EQ(EnClair(config.JetonAcces), k.Acces);
    EXPECT_EQ(EnClair(config.JetonActualisation), k.Actualisation);
    if (k.Lu) {
      EXPECT_GE(config.ExpirationJetonAcces, avant + 60000);
    }
  }
}

TEST(ParametresMail, EgaliteEtValeursParDefaut) {
  TypeConfigSmtp a = ConfigComplete();
  a.CompleterValeursParDefaut();
  EXPECT_FALSE(a.NomClient.empty());
  for (char16_t ch : a.NomClient) EXPECT_FALSE(ch >= u'A' && ch <= u'Z');
  TypeConfigSmtp b = a;
  b.Confirmes = false;
  EXPECT_TRUE(a.Equals(b));
  b.MotDePasse = TypeMotDePasseOffusque::Create(u"autre");
  EXPECT_FALSE(a.Equals(b));
  b = a;
  b.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"j");  // tokens count only with AvecJetons
  EXPECT_TRUE(a.Equals(b));
  b.ConfigOAuth.AvecJetons = a.ConfigOAuth.AvecJetons = true;
  EXPECT_FALSE(a.Equals(b));
  EXPECT_EQ(ConfigComplete().Adresse(), u"smtp.x.fr:587");
}

} // namespace ParametresMailTest
