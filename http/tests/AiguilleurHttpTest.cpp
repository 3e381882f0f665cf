// Routing and what handlers read of an exchange, without a network.
#include "foundation/OptionsLibrairies.h"
#include "http/server/AiguilleurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/tests/ServeurHttpEssai.h"

#include <gtest/gtest.h>

namespace {

using namespace QuorlinTest;

// An exchange as the layer hands it over after reading "AMethode ACible".
TRef<TEchangeConnexionHttp> Echange(const char* AMethode, const std::string& ACible, const String& ABase = u"",
                                    const std::string& ADistante = "192.0.2.7") {
  TRef<TEchangeConnexionHttp> e(Nouveau<TEchangeConnexionHttp>(ABase));
  e->Requete.Methode = AMethode;
  // No parser runs here, so the verb is worked out from the same text as the method to keep both
  // in agreement.
  e->Requete.Verbe = TTablesHttp::VerbeDepuisTexte(AMethode);
  e->Requete.Cible = ACible;
  // Slot 28 is the Host header: the headers' test below reads this value back under that name.
  e->Requete.EntetesConnus[28] = "serveur.example";
  e->Requete.Locale = {"127.0.0.1", 8080, true};
  e->Requete.Distante = {ADistante, 40000, ADistante.find(':') == std::string::npos};
  // Tests still add headers and a body to the request after this call, which works because those
  // are read when a handler asks for them.
  e->InitialiserConnexion();
  return e;
}

class AiguilleurHttp : public ::testing::Test {
protected:
  TRef<ITraitementRequeteHttp> Traitement(const char* ANom) {
    // The handler answers with its own name, which lets Trouver tell which one was picked. The
    // lambda keeps the pointer and not the text, so names have to be string literals or live as
    // long.
    return Nouveau<TTraitementEssai>([ANom](TEchangeConnexionHttp* e) { e->SetTexteReponse(U(ANom)); });
  }
  // The name of the handler that answers, '' when none does.
  std::string Trouver(const char* AMethode, const std::string& ACible) {
    TRef<TEchangeConnexionHttp> e = Echange(AMethode, ACible);
    TRef<ITraitementRequeteHttp> t;
    if (!FAiguilleur->TrouverTraitement(e.Get(), t)) return "";
    t->Traiter(e.Get(), nullptr);
    return U8(e->GetTexteReponse());
  }
  TRef<TAiguilleurHttp> FAiguilleur{Nouveau<TAiguilleurHttp>()};
};

class TFiltreAppels : public TFiltreTraitementRequeteHttp {
  QL_CLASSE(TFiltreAppels, TFiltreTraitementRequeteHttp)
public:
  using TFiltreTraitementRequeteHttp::TFiltreTraitementRequeteHttp;
  bool Accepte(TEchangeConnexionHttp*, const String& AChemin) override {
    // Accepts the segment anywhere in the path, provided a slash follows it: "/x/appelfonction/f"
    // matches, "/appelfonction" does not.
    return AChemin.find(u"/appelfonction/") != String::npos;
  }
};

TEST_F(AiguilleurHttp, LiensFiltresEtDefaut) {
  using G = TypeGenreRequeteHttp;
  FAiguilleur->AjouterLien(G::GRH_Get, u"page.html", Traitement("page").Get());
  // Same address as the link above once case and the leading slash are set aside; the first one
  // declared is expected to win.
  FAiguilleur->AjouterLien(G::GRH_Get, u"/PAGE.html", Traitement("seconde").Get());
  FAiguilleur->AjouterLien(G::GRH_Get, u"Admin\\Index.HTML", Traitement("admin").Get());
  // Also matched by the filter declared further down, which is expected to go before an exact
  // link.
  FAiguilleur->AjouterLien(G::GRH_Get, u"/x/appelfonction/f", Traitement("lien appel").Get());
  FAiguilleur->AjouterLien(G::GRH_Post, u"/page.html", Traitement("post").Get());
  FAiguilleur->AjouterLien(G::GRH_Get, u"/été.html", Traitement("accent").Get());
  FAiguilleur->AjouterLien(G::GRH_Get, u"/tete.html", Traitement("get").Get());
  // A link declared for HEAD goes before the GET link that would otherwise answer.
  FAiguilleur->AjouterLien(G::GRH_Head, u"/tete.html", Traitement("tete").Get());
  FAiguilleur->AjouterFiltre(new TFiltreAppels(G::GRH_Get), Traitement("filtre").Get());
  // Covers DELETE alone, so an unknown address asked with GET or HEAD still finds no handler.
  FAiguilleur->SetTraitementParDefaut(G::GRH_Delete, Traitement("defaut").Get());
  const struct {
    const char* Methode;
    const char* Cible;
    const char* Attendu;
  } cas[] = {
      {"GET", "/PAGE.HTML", "page"},
      {"GET", "/page.html?x=1", "page"},
      {"GET", "/admin/index.html", "admin"},
      {"GET", "/admin%5Cindex.html", "admin"},
      {"GET", "/%C3%A9t%C3%A9.html", "accent"},
      {"OPTIONS", "/page.html", "page"},
      {"POST", "/page.html", "post"},
      // HEAD answers what GET answers.
      {"HEAD", "/page.html", "page"},
      {"HEAD", "/x/appelfonction/f", "filtre"},
      {"HEAD", "/tete.html", "tete"},
      {"HEAD", "/autre", ""},
      {"GET", "/x/appelfonction/f", "filtre"},
      {"GET", "/autre", ""},
      {"DELETE", "/autre", "defaut"},
  };
  for (const auto& c : cas) EXPECT_EQ(Trouver(c.Methode, c.Cible), c.Attendu) << c.Methode << " " << c.Cible;
  FAiguilleur->Vider();
  EXPECT_EQ(Trouver("GET", "/page.html"), "");
}

TEST_F(AiguilleurHttp, AdresseHorsBlocsRecoit404) {
  TRef<ITraitementRequeteHttp> t = Traitement("local");
  // The /128 block holds a single address, which is why "::1" passes and "::2" does not.
  t->SetBlocsIpAutorises({ChaineVersBlocIp(u"127.0.0.0/8"), ChaineVersBlocIp(u"::1/128")});
  for (const auto& [adresse, statut] :
       std::vector<std::pair<std::string, int>>{{"192.0.2.7", 404}, {"127.0.0.1", 0}, {"::1", 0}, {"::2", 404}}) {
    TRef<TEchangeConnexionHttp> e = Echange("GET", "/", u"", adresse);
    t->Traiter(e.Get(), nullptr);
    // The handler sets a text but no status, so 0 means that it ran; 404 means that the filter
    // answered in its place.
    EXPECT_EQ(e->GetStatut(), statut) << adresse;
  }
  t->SetFiltrageIp(false);
  TRef<TEchangeConnexionHttp> e = Echange("GET", "/");
  t->Traiter(e.Get(), nullptr);
  EXPECT_EQ(U8(e->GetTexteReponse()), "local");
}

// Each header a handler reads: every byte one character, the known ones
// by number however many are read and however often, the others by name
// with ASCII letters alike in either case only.
TEST(EchangeConnexionHttp, EntetesDeLaRequeteLusOctetParOctet) {
  TRef<TEchangeConnexionHttp> e = Echange("GET", "/");
  const char* const noms[] = {"Accept", "Accept-Language", "Content-Type", "Cookie", "User-Agent", "Referer",
                              "Authorization"};
  // \xE9 alone is not valid UTF-8. It has to be read as the single character U+00E9, one byte
  // giving one character.
  for (const char* n : noms) e->Requete.EntetesConnus[TTablesHttp::NumeroEnteteRequete(n)] = std::string(n) + " \xE9!";
  e->Requete.EntetesInconnus = {{"X-Essai", "un"}, {"X-\xC9t\xE9", "deux"}, {"SOAPAction", "\"urn:a#B\""}};
  // The second round checks that reading a header does not alter what the next reading returns.
  for (int tour = 0; tour < 2; ++tour)
    for (const char* n : noms) {
      SCOPED_TRACE(n);
      EXPECT_EQ(e->GetEnteteRequete(TTablesHttp::NumeroEnteteRequete(n)), U(n) + u" \u00E9!");
      EXPECT_EQ(e->GetEnteteRequeteParNom(U(n)), U(n) + u" \u00E9!");
    }
  EXPECT_EQ(e->GetEnteteRequete(TTablesHttp::NumeroEnteteRequete("Host")), u"serveur.example");
  EXPECT_EQ(e->GetEnteteRequete(TTablesHttp::NumeroEnteteRequete("Range")), u"");
  // The numbers just below and just past the valid range give an empty text instead of reading
  // outside the table.
  EXPECT_EQ(e->GetEnteteRequete(-1), u"");
  EXPECT_EQ(e->GetEnteteRequete(NombreEntetesRequeteConnus), u"");
  const struct {
    const char16_t* Nom;
    const char16_t* Valeur;
  } inconnus[] = {
      {u"x-essai", u"un"},         {u"X-ESSAI", u"un"},        {u"soapaction", u"\"urn:a#B\""},
      {u"X-\u00C9t\u00E9", u"deux"}, {u"x-\u00E9t\u00E9", u""}, {u"X-Essa", u""},
      {u"X-Essais", u""},
  };
  for (const auto& c : inconnus) EXPECT_EQ(e->GetEnteteInconnu(c.Nom), c.Valeur) << U8(c.Nom);
}

TEST(EchangeConnexionHttp, UrlRelativeSousLeCheminDeBase) {
  // The base matches in either case, with or without its final slash, and has to end where a path
  // segment ends: "/vnx/page" is not under "/vn". An address equal to the base gives an empty
  // text, as does one outside it, while "/vn/" gives "/". The query is left out.
  const struct {
    const char16_t* Base;
    const char* Cible;
    const char16_t* Relative;
  } cas[] = {
      {u"", "/a/b?q=1", u"/a/b"},
      {u"/vn/", "/VN/administration", u"/administration"},
      {u"/vn", "/vn/", u"/"},
      {u"/vn", "/vn", u""},
      {u"/vn", "/vnx/page", u""},
      {u"/vn", "/autre/vn/page", u""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Echange("GET", c.Cible, c.Base)->GetUrlRelative(), String(c.Relative)) << c.Cible;
}

TEST(EchangeConnexionHttp, PageDErreurSansDetail) {
  // There is no fixture here to restore the global option, so the test keeps the old value and
  // puts it back itself.
  const bool debug = OptionsLibrairies.debug;
  for (bool d : {false, true}) {
    OptionsLibrairies.debug = d;
    TRef<TEchangeConnexionHttp> e = Echange("GET", "/");
    e->SetTexteReponse(u"brouillon");
    e->DefinirErreurServeur(u"secret <b>");
    // Debug changes the status and the title of the page, but the detail given to
    // DefinirErreurServeur stays out of the body in both modes.
    EXPECT_EQ(e->GetStatut(), d ? 500 : 404);
    EXPECT_TRUE(e->GetTexteReponse().empty());
    const std::string corps(e->GetCorpsReponse().begin(), e->GetCorpsReponse().end());
    EXPECT_EQ(corps.find("secret"), std::string::npos);
    EXPECT_NE(corps.find(d ? "<TITLE>Erreur interne du serveur</TITLE>" : "<TITLE>Page introuvable</TITLE>"),
              std::string::npos)
        << corps;
  }
  OptionsLibrairies.debug = debug;
}

TEST(EchangeConnexionHttp, ParametreDuCorpsAvantCeluiDeLaRequete) {
  TRef<TEchangeConnexionHttp> e = Echange("POST", "/f?a=requete&b=requete");
  // Percent sequences are decoded while "+" stays a plus sign. The body's "b" is present but
  // empty, so the value in the address is used instead.
  const std::string corps = "a=corps%20et+plus&b=";
  e->Requete.Corps.assign(corps.begin(), corps.end());
  EXPECT_EQ(e->GetParametre(u"a"), u"corps et+plus");
  EXPECT_EQ(e->GetParametre(u"b"), u"requete");
  EXPECT_EQ(e->GetParametre(u"c"), u"");
  EXPECT_EQ(Echange("GET", "/f?a=x%20y")->GetParametre(u"a"), u"x y");
}

TEST(EchangeConnexionHttp, AdresseDuClientDerriereLesProxies) {
  const TypeBlocsIp proxies{ChaineVersBlocIp(u"10.0.0.0/8")};
  const TypeBlocsIp clients{ChaineVersBlocIp(u"192.0.2.0/24")};
  const struct {
    const char* Pair;
    const char* XForwardedFor;
    bool Autorise;
  } cas[] = {
      {"192.0.2.1", "", true},
      {"198.51.100.1", "192.0.2.1", false},           // not from a proxy of ours
      {"10.0.0.1", "192.0.2.1", true},
      {"::ffff:10.0.0.1", "192.0.2.1", true},
      {"10.0.0.1", "192.0.2.1, 10.0.0.2", true},
      {"10.0.0.1", "192.0.2.1, 198.51.100.1", false},  // the left part is the client's own words
      {"10.0.0.1", "[::ffff:192.0.2.1]", true},
      {"10.0.0.1", "pas une adresse", false},
  };
  for (const auto& c : cas) {
    TRef<TEchangeConnexionHttp> e = Echange("GET", "/", u"", c.Pair);
    e->SetProxiesDeConfiance(&proxies);
    // An empty text in the table means that the header is not sent at all, not that it is sent
    // empty.
    if (*c.XForwardedFor) e->Requete.EntetesInconnus.emplace_back("X-Forwarded-For", c.XForwardedFor);
    EXPECT_EQ(e->EstAdresseAutorisee(clients), c.Autorise) << c.Pair << " " << c.XForwardedFor;
  }
}

TEST(EchangeConnexionHttp, EnTeteDeReponseAvecRetourALaLigneJamaisEnvoye) {
  TRef<TEchangeConnexionHttp> e = Echange("GET", "/");
  e->SetStatut(200, u"OK");
  // Written out as it stands, the line break would end this header and start a second one,
  // Set-Cookie.
  e->SetAutreEntete(TypeAutreEnteteReponseHttp::erhContentDisposition, u"attachment\r\nSet-Cookie: x=1");
  e->SetEnteteReponse(HttpHeaderServer, u"Essai");
  TReponseHttpBrute r;
  e->ConstruireReponse(r);
  // The 200 set earlier gives way to a 404 and the header is dropped whole, not cut at the line
  // break. The Server header, set after it, is still sent.
  EXPECT_EQ(r.Statut, 404);
  EXPECT_TRUE(r.EntetesInconnus.empty());
  EXPECT_EQ(r.EntetesConnus[HttpHeaderServer], "Essai");
}

} // namespace
