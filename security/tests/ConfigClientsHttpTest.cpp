#include "security/ConfigClientsHttp.h"

#include "foundation/XMLUtils.h"
#include "security/OffuscationMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ConfigClientsHttpTest {

namespace {

TypeInfoAuthHttp Auth(uint32_t ASchema, const char16_t* AIdentifiant, const char16_t* AMotDePasse) {
  TypeInfoAuthHttp r;
  r.Schema = ASchema;
  r.Identifiant = TypeLoginOffusque::Create(AIdentifiant);
  r.MotDePasse = TypeMotDePasseOffusque::Create(AMotDePasse);
  return r;
}

TEST(ConfigClientsHttp, ListesTrieesEtRevisions) {
  TypeConfigClientsHttp c;
  c.AjouterProxyConnu(u"  proxy.b:3128 ");
  c.AjouterProxyConnu(u"PROXY.B:3128");
  c.AjouterProxyConnu(u"proxy.a:8080");
  c.AjouterProxyConnu(u"   ");
  EXPECT_EQ(c.FTabProxiesConnus, (std::vector<String>{u"proxy.a:8080", u"proxy.b:3128"}));
  const int32_t revision = c.FRevision;
  c.SetTabProxiesConnus(c.FTabProxiesConnus);  // the same list: no change
  EXPECT_EQ(c.FRevision, revision);

  c.SetProxyHttpSysteme(u"sys:80");
  c.SetProxyHttpQuorlin(u" moi:81 ");
  EXPECT_EQ(c.FProxyHttpQuorlin, u"moi:81");
  uint32_t retenu = 0;
  TypeInfoAuthHttp rien;
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"moi:81", 0, 0, retenu, rien));
  c.SetInfoAuthProxy(u"moi:81", Auth(SchemaAuthBasique, u"a", u"b"));
  EXPECT_FALSE(c.ProxyConnuModifiable(u"SYS:80"));
  c.SupprimerProxyConnu(u"sys:80");  // the system's: kept
  EXPECT_EQ(c.FProxyHttpSysteme, u"sys:80");
  c.SupprimerProxyConnu(u"moi:81");
  EXPECT_EQ(c.FProxyHttpQuorlin, u"");
  EXPECT_TRUE(c.GetTabProxiesAvecInfoAuth().empty());
  EXPECT_EQ(c.FTabProxiesConnus, (std::vector<String>{u"proxy.a:8080", u"proxy.b:3128", u"sys:80"}));

  c.SetTabExceptionsProxiesSysteme({u"intranet"});
  c.SetTabExceptionsProxiesQuorlin({u"b.local", u"a.local"});
  EXPECT_EQ(c.FTabExceptionsProxiesQuorlin, (std::vector<String>{u"a.local", u"b.local"}));
  EXPECT_FALSE(c.ExceptionProxiesConnueModifiable(u"intranet"));
  c.SupprimerExceptionProxiesConnue(u"a.local");
  EXPECT_EQ(c.FTabExceptionsProxiesQuorlin, (std::vector<String>{u"b.local"}));
  EXPECT_EQ(c.FTabExceptionsProxiesConnues, (std::vector<String>{u"b.local", u"intranet"}));

  EXPECT_EQ(c.GetTabUrlTestPlusBuiltIn().front(), TypeConfigClientsHttp::UrlTestIntegree);
  EXPECT_FALSE(c.UrlTestModifiable(TypeConfigClientsHttp::UrlTestIntegree));
  EXPECT_TRUE(c.Dupliquer().GetTabProxiesAvecInfoAuth().empty());
}

TEST(ConfigClientsHttp, ProxyEffectifParGenre) {
  TypeConfigClientsHttp c;
  c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  c.SetProxyHttpQuorlin(u"p:3128");
  c.SetTabExceptionsProxiesQuorlin({u"<local>"});
  struct {
    const char16_t* Hote;
    bool Https;
    const char16_t* Proxy;
  } const cas[] = {{u"intranet", false, u""}, {u"www.example.org", false, u"p:3128"}, {u"www.example.org", true, u""}};
  for (const auto& k : cas) {
    String proxy, url;
    EXPECT_TRUE(c.TryGetProxyEffectif(k.Hote, k.Https, proxy, url));
    EXPECT_EQ(proxy, k.Proxy) << U8(k.Hote);
  }
  EXPECT_EQ(c.ConstruireInfoProxy(), (TypeInfoProxyHttp{3, u"http=p:3128", u"<local>"}));
  c.SetProxyHttpsQuorlin(u"p:3128");
  EXPECT_EQ(c.ConstruireInfoProxy().ServeurProxy, u"p:3128");
  EXPECT_EQ(c.ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp::gcpWpad), (TypeInfoProxyHttp{1, u"", u""}));

  c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig);
  String proxy, url;
  EXPECT_TRUE(c.TryGetProxyEffectif(u"h", false, proxy, url));
  c.SetUrlConfigProxies(u"http://wpad/proxy.pac");
  EXPECT_FALSE(c.TryGetProxyEffectif(u"h", false, proxy, url));
  EXPECT_EQ(url, u"http://wpad/proxy.pac");

  c.AffecterInfoProxySysteme({3, u"http=s1:80;https=s2:443", u"a.example; b.example"});
  EXPECT_EQ(c.FProxyHttpSysteme, u"s1:80");
  EXPECT_EQ(c.FProxyHttpsSysteme, u"s2:443");
  EXPECT_EQ(c.FTabExceptionsProxiesSysteme, (std::vector<String>{u"a.example", u"b.example"}));
  EXPECT_EQ(c.GetProxyEffectifConfigSysteme(u"b.example", true), u"");
  EXPECT_EQ(c.GetProxyEffectifConfigSysteme(u"c.example", true), u"s2:443");
}

TEST(ConfigClientsHttp, IdentifiantsDeProxyApresUnRefus) {
  TypeConfigClientsHttp c;
  c.SetInfoAuthProxy(u"p:3128", Auth(SchemaAuthBasique, u"a", u"b"));
  struct {
    const char* Nom;
    uint32_t Schemas, Premier;
    bool DejaEssayes;
    bool Resultat;
    uint32_t Retenu;
  } const cas[] = {
      {"before any demand", 0, 0, false, true, SchemaAuthBasique},
      {"Basic demanded, same already tried", SchemaAuthBasique, SchemaAuthBasique, true, false, SchemaAuthBasique},
      {"Basic demanded, not tried yet", SchemaAuthBasique, SchemaAuthBasique, false, true, SchemaAuthBasique},
      {"only NTLM offered", SchemaAuthNtlm, SchemaAuthNtlm, true, true, SchemaAuthBasique},
      {"Digest offered, Basic stored", SchemaAuthDigest | SchemaAuthBasique, SchemaAuthDigest, true, true,
       SchemaAuthBasique},
  };
  for (const auto& k : cas) {
    TypeInfoAuthHttp info = k.DejaEssayes ? Auth(SchemaAuthBasique, u"A", u"b") : TypeInfoAuthHttp();
    uint32_t retenu = 99;
    EXPECT_EQ(c.TryGetInfoAuthProxy(u"p:3128", k.Schemas, k.Premier, retenu, info), k.Resultat) << k.Nom;
    EXPECT_EQ(retenu, k.Retenu) << k.Nom;
    if (k.Resultat) {
      EXPECT_EQ(info.Identifiant.GetEnClair(), u"a") << k.Nom;
    }
  }
  TypeInfoAuthHttp info;
  uint32_t retenu = 0;
  EXPECT_FALSE(c.TryGetInfoAuthProxy(u"autre:1", SchemaAuthNtlm | SchemaAuthDigest, 0, retenu, info));
  EXPECT_EQ(retenu, SchemaAuthDigest);
}

TEST(ConfigClientsHttp, FichierXml) {
  TDossierTemporaire d;
  DefinirDossierCleSecretsClientsHttp(d.CheminChaine() + u"/cle");
  TypeConfigClientsHttp c;
  c.SetAnciennesVersionsTLS(true);
  c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpWpad);
  c.SetProxyHttpQuorlin(u"q:1");
  c.SetTabExceptionsProxiesQuorlin({u"z.local", u"a.local"});
  c.SetUrlConfigProxies(u"http://wpad/p.pac");
  c.SetTabUrlTest({u"https://b/", u"https://a/"});
  c.SetInfoAuthProxy(u"q:1", Auth(SchemaAuthDigest, u"moi", u"secret"));

  const String fichier = d.CheminChaine() + u"/config/ConfigClientsHttp.xcfg";
  EcrireFichierConfigClientsHttp(fichier, c);
  struct stat etat{};
  ASSERT_EQ(::stat(ChaineVersUtf8(fichier).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  const TDocumentXml doc = TXMLUtils::ChargerDocument(fichier);
  EXPECT_EQ(doc.Racine().Nom(), u"ROOT");
  EXPECT_EQ(doc.Racine().Attribut(u"VERSION"), u"1");
  std::vector<String> ordre;
  for (const TNoeudXml& n : TXMLUtils::NoeudXPath(doc.Racine(), u"Version1").Fils()) ordre.push_back(n.Nom());
  EXPECT_EQ(ordre, (std::vector<String>{u"UtiliserVersionsTLSDuSysteme", u"GenreConfigProxy", u"ProxyHttpQuorlin",
                                        u"ProxyHttpsQuorlin", u"ExceptionsProxiesQuorlin", u"UrlConfigProxies",
                                        u"ProxiesConnus", u"ExceptionsProxiesConnues", u"UrlConfigProxiesConnues",
                                        u"UrlTest", u"InfoAuthProxies"}));
  EXPECT_EQ(TXMLUtils::ValeurXPath(doc.Racine(), u"Version1/UtiliserVersionsTLSDuSysteme/text()"), u"true");
  const String texte = doc.EnTexte();
  EXPECT_EQ(texte.find(u"secret"), String::npos);

  TypeConfigClientsHttp lu;
  LireFichierConfigClientsHttp(fichier, lu);
  EXPECT_TRUE(lu.FAnciennesVersionsTLS);
  EXPECT_EQ(lu.FGenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpWpad);
  EXPECT_EQ(lu.FTabExceptionsProxiesQuorlin, c.FTabExceptionsProxiesQuorlin);
  EXPECT_EQ(lu.FTabProxiesConnus, c.FTabProxiesConnus);
  EXPECT_EQ(lu.FTabUrlTest, (std::vector<String>{u"https://a/", u"https://b/"}));
  EXPECT_EQ(lu.FUrlConfigProxies, u"http://wpad/p.pac");
  ASSERT_EQ(lu.GetTabProxiesAvecInfoAuth(), (std::vector<String>{u"q:1"}));
  EXPECT_EQ(lu.FTabInfoAuth[0].Schema, SchemaAuthDigest);
  EXPECT_EQ(lu.FTabInfoAuth[0].MotDePasse.GetEnClair(), u"secret");

  // Without a genre: the system's configuration; damaged values raise.
  struct {
    const char16_t* Xml;
    bool Leve;
  } const cas[] = {
      {u"<ROOT VERSION=\"1\"><Version1><ProxyHttpQuorlin>x:1</ProxyHttpQuorlin></Version1></ROOT>", false},
      {u"<ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>oui</UtiliserVersionsTLSDuSysteme>"
       u"</Version1></ROOT>",
       true},
      {u"<ROOT VERSION=\"1\"><Version1><InfoAuthProxies><InfoAuthProxy Proxy=\"p\"><Schema>x</Schema>"
       u"</InfoAuthProxy></InfoAuthProxies></Version1></ROOT>",
       true},
      {u"<ROOT VERSION=\"1\"><Version1><InfoAuthProxies><InfoAuthProxy Proxy=\"p\"><Schema>1</Schema>"
       u"<Identifiant>00112233445566778899AABBCCDDEEFF0011223301000000</Identifiant></InfoAuthProxy>"
       u"</InfoAuthProxies></Version1></ROOT>",
       true},
  };
  for (const auto& k : cas) {
    TypeConfigClientsHttp x = lu;
    const TDocumentXml d2 = TDocumentXml::DepuisTexte(k.Xml);
    if (k.Leve) {
      EXPECT_THROW(x.LireXml(d2.Racine()), Exception) << U8(k.Xml);
    } else {
      x.LireXml(d2.Racine());
      EXPECT_EQ(x.FGenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
      EXPECT_EQ(x.FProxyHttpQuorlin, u"x:1");
      EXPECT_TRUE(x.FAnciennesVersionsTLS);  // absent: kept
    }
  }
  EXPECT_EQ(MessageDe([&] {
              TypeConfigClientsHttp x;
              x.LireXml(TDocumentXml::DepuisTexte(u"<ROOT><Version1><UtiliserVersionsTLSDuSysteme>oui"
                                                  u"</UtiliserVersionsTLSDuSysteme></Version1></ROOT>")
                            .Racine());
            }),
            u"oui n'est pas une valeur correcte pour un type xsd:boolean.");
  DefinirDossierCleSecretsClientsHttp(String());
}

// The credentials are sealed in the file: neither the login nor the
// password is there, as typed or scrambled.  A value written in the older
// scrambled form is still read, and sealed at the next write; a sealed
// value moved to another proxy, or read under another key, is not used,
// and one of another key is written back as it stands.
TEST(ConfigClientsHttp, IdentifiantsScellesEtAncienneFormeRelue) {
  TDossierTemporaire d;
  DefinirDossierCleSecretsClientsHttp(d.CheminChaine() + u"/cle");
  const TypeInfoAuthHttp auth = Auth(SchemaAuthBasique, u"eleve-lycee", u"mot-de-passe-proxy");
  TypeConfigClientsHttp c;
  c.SetInfoAuthProxy(u"p:3128", auth);
  const String fichier = d.CheminChaine() + u"/ConfigClientsHttp.xcfg";
  EcrireFichierConfigClientsHttp(fichier, c);
  EXPECT_EQ(CheminCleSecretsClientsHttp(), d.CheminChaine() + u"/cle/cle-secrets-clients-http");
  struct stat etat{};
  ASSERT_EQ(::stat(ChaineVersUtf8(CheminCleSecretsClientsHttp()).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  const auto stocke = [&] { return TXMLUtils::ChargerDocument(fichier).EnTexte(); };
  const auto valeur = [&](const char16_t* APartie) {
    return TXMLUtils::ValeurXPath(TXMLUtils::ChargerDocument(fichier).Racine(),
                                  u"Version1/InfoAuthProxies/InfoAuthProxy/" + String(APartie) + u"/text()");
  };
  String texte = stocke();
  for (const String& secret : {String(u"eleve-lycee"), String(u"mot-de-passe-proxy"), auth.Identifiant.GetHexa(),
                               auth.MotDePasse.GetHexa()})
    EXPECT_EQ(texte.find(secret), String::npos) << U8(secret);
  EXPECT_TRUE(valeur(u"Identifiant").starts_with(u"v2:"));
  EXPECT_TRUE(valeur(u"MotDePasse").starts_with(u"v2:"));
  TypeConfigClientsHttp lu;
  LireFichierConfigClientsHttp(fichier, lu);
  ASSERT_EQ(lu.GetTabProxiesAvecInfoAuth(), (std::vector<String>{u"p:3128"}));
  EXPECT_EQ(lu.FTabInfoAuth[0].Identifiant.GetEnClair(), u"eleve-lycee");
  EXPECT_EQ(lu.FTabInfoAuth[0].MotDePasse.GetEnClair(), u"mot-de-passe-proxy");

  // The older form, as a former version wrote it: read, then sealed.
  const String ancien = u"<ROOT VERSION=\"1\"><Version1><InfoAuthProxies><InfoAuthProxy Proxy=\"p:3128\">"
                        u"<Schema>1</Schema><Identifiant>" +
                        auth.Identifiant.GetHexa() + u"</Identifiant><MotDePasse>" + auth.MotDePasse.GetHexa() +
                        u"</MotDePasse></InfoAuthProxy></InfoAuthProxies></Version1></ROOT>";
  TypeConfigClientsHttp vieux;
  vieux.LireXml(TDocumentXml::DepuisTexte(ancien).Racine());
  ASSERT_EQ(vieux.GetTabProxiesAvecInfoAuth(), (std::vector<String>{u"p:3128"}));
  EXPECT_EQ(vieux.FTabInfoAuth[0].MotDePasse.GetEnClair(), u"mot-de-passe-proxy");
  EcrireFichierConfigClientsHttp(fichier, vieux);
  EXPECT_EQ(stocke().find(auth.MotDePasse.GetHexa()), String::npos);
  EXPECT_TRUE(valeur(u"MotDePasse").starts_with(u"v2:"));

  // Sealed under its proxy: moved to another one, it does not open.
  String deplace = stocke();
  const size_t p = deplace.find(u"Proxy=\"p:3128\"");
  ASSERT_NE(p, String::npos);
  deplace.replace(p, 14, u"Proxy=\"x:3128\"");
  TypeConfigClientsHttp autre;
  autre.LireXml(TDocumentXml::DepuisTexte(deplace).Racine());
  EXPECT_TRUE(autre.GetTabProxiesAvecInfoAuth().empty());
  // Another key does not open it either; written again under that key,
  // the value is kept as it stands, and opens again under its own.
  DefinirDossierCleSecretsClientsHttp(d.CheminChaine() + u"/autre-cle");
  TypeConfigClientsHttp autreCle;
  LireFichierConfigClientsHttp(fichier, autreCle);
  EXPECT_TRUE(autreCle.GetTabProxiesAvecInfoAuth().empty());
  EXPECT_TRUE(autreCle.Dupliquer().FTabInfoAuthScellees.empty());
  EcrireFichierConfigClientsHttp(fichier, autreCle);
  DefinirDossierCleSecretsClientsHttp(d.CheminChaine() + u"/cle");
  TypeConfigClientsHttp retour;
  LireFichierConfigClientsHttp(fichier, retour);
  ASSERT_EQ(retour.GetTabProxiesAvecInfoAuth(), (std::vector<String>{u"p:3128"}));
  EXPECT_EQ(retour.FTabInfoAuth[0].MotDePasse.GetEnClair(), u"mot-de-passe-proxy");
  // Given credentials of its own, the proxy's kept value goes.
  autreCle.SetInfoAuthProxy(u"p:3128", Auth(SchemaAuthBasique, u"autre", u"autre-mot"));
  EXPECT_TRUE(autreCle.FTabInfoAuthScellees.empty());
  DefinirDossierCleSecretsClientsHttp(String());
}

} // namespace

} // namespace ConfigClientsHttpTest
