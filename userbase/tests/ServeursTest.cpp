/*
 * Checks how publication parameters turn into listening and public URLs, and which records the
 * data server, secondary server and server user tables accept, find or refuse. The publication
 * tests work on plain values. The table tests each call NouvelleBaseUti for themselves, create
 * their servers first, then hang secondary servers or users on the numbers returned. Throughout
 * the tables, 0 is the answer of a search that finds nothing, and a reference to server 0 is
 * refused.
 */
#include "userbase/tests/BaseUtiEssai.h"

namespace ServeursTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

// Fields not passed here keep the defaults of the type. Leaving AMachine empty matters: without a
// machine name there is no default public address.
TypeParametresPublication Publication(const String& AAdresse, uint16_t APort, const String& ARacine, bool AChiffre,
                                      const String& AMachine = u"") {
  TypeParametresPublication p;
  p.AdresseIPEcoute = AAdresse;
  p.PortTcpEcoute = APort;
  p.Racine = ARacine;
  p.Chiffre = AChiffre;
  p.NomMachineLocal = AMachine;
  return p;
}

TEST(ParametresPublication, LUrlDEcouteDonneSchemaHotePortEtRacine) {
  struct {
    TypeParametresPublication Parametres;
    const char16_t* Attendue;
  } const cas[] = {
      {Publication(u"", 80, u"", false), u"http://+:80/"},
      {Publication(u"0.0.0.0", 80, u"", false), u"http://+:80/"},
      {Publication(u"192.168.1.10", 443, u"vn", true), u"https://192.168.1.10:443/vn/"},
      {Publication(u"", 0, u"edt", false), u"http://+:0/edt/"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.Parametres.GetUrlEcoute(), c.Attendue);
}

TEST(ParametresPublication, LAdressePubliqueParDefautVientDuNomDeLaMachine) {
  EXPECT_EQ(Publication(u"", 0, u"", true).GetAdressePubliqueParDefaut(), u"");
  // The host is put in lower case. Port 0 is replaced by 80, which is written out because it is
  // not the default of https. With no root there is no closing slash.
  EXPECT_EQ(Publication(u"", 0, u"", true, u"SERVEUR-EDT").GetAdressePubliqueParDefaut(), u"https://serveur-edt:80");
  EXPECT_EQ(Publication(u"", 8080, u"vn", false, u"Serveur").GetAdressePubliqueParDefaut(),
            u"http://serveur:8080/vn/");
  // Port 80 is the default of http, so it disappears from the address, unlike 8080 above.
  EXPECT_EQ(Publication(u"", 80, u"vn", false, u"Serveur").GetAdressePubliqueParDefaut(), u"http://serveur/vn/");
}

TEST(ParametresPublication, LAdressePubliqueEstNormaliseeEtEffaceeQuandCEstCelleParDefaut) {
  TypeParametresPublication p = Publication(u"", 8080, u"vn", false, u"Serveur");
  // Trimmed, lowered and closed with a slash, this input equals the computed default, so the field
  // stays empty and the getter falls back on the computation. The field holds only an address that
  // differs from the default.
  p.SetAdressePublique(u"  http://SERVEUR:8080/vn  ");
  EXPECT_EQ(p.AdressePublique, u"");
  EXPECT_EQ(p.GetAdressePublique(), u"http://serveur:8080/vn/");

  p.SetAdressePublique(u"https://EDT.Exemple.fr/vn");
  EXPECT_EQ(p.AdressePublique, u"https://edt.exemple.fr/vn/");
  EXPECT_EQ(p.GetAdressePublique(), u"https://edt.exemple.fr/vn/");
  // An empty text is the way back to the default, not an invalid address.
  p.SetAdressePublique(u"");
  EXPECT_EQ(p.AdressePublique, u"");
  EXPECT_THROW(p.SetAdressePublique(u"pas une adresse"), Exception);
}

TEST(ParametresPublication, LesPortsDeLAncienneFormeSontConvertisOuNuls) {
  TypeParametresPublicationV1 v1;
  v1.AdresseIPEcoute = u"10.0.0.1";
  v1.PortTcpEcoute = u"8080";
  // The old form kept ports as text. "abc" is no number and 70000 exceeds 65535, so both must give
  // 0; a plain cut to 16 bits would turn 70000 into 4464.
  v1.PortTcpAdmin = u"abc";
  v1.PortTcpPublic = u"70000";
  v1.Racine = u"vn";
  v1.AdressesIPLocale = {u"10.0.0.1", u"fe80::1"};
  const TypeParametresPublication p = TypeParametresPublication::DepuisV1(v1);
  EXPECT_EQ(p.PortTcpEcoute, 8080);
  EXPECT_EQ(p.PortTcpAdmin, 0);
  EXPECT_EQ(p.PortTcpPublic, 0);
  EXPECT_EQ(p.AdresseIPEcoute, u"10.0.0.1");
  EXPECT_EQ(p.Racine, u"vn");
  EXPECT_EQ(p.AdressesIPLocale, v1.AdressesIPLocale);
}

TEST(ServeursDonnees, LesNomsPubliesVidesCoexistentEtNeSeCherchentPas) {
  auto base = NouvelleBaseUti();
  auto* t = base->ServeursDonnees;
  const uint32_t a = CreerServeur(t, u"SRV1");
  const uint32_t b = CreerServeur(t, u"SRV2");
  const uint32_t c = CreerServeur(t, u"SRV3", u"Lycée Pasteur");
  EXPECT_NE(a, b);
  // Two servers have an empty published name at this point, yet the search answers 0: an empty
  // name is neither a duplicate nor a key.
  EXPECT_EQ(t->NumeroParNomPublie(u""), 0u);
  // Case is ignored for accented letters too: "É" finds "é". The same comparison makes the next
  // creation a duplicate.
  EXPECT_EQ(t->NumeroParNomPublie(u"LYCÉE pasteur"), c);
  EXPECT_THROW(CreerServeur(t, u"SRV4", u"lycée pasteur"), Exception);
  EXPECT_THROW(CreerServeur(t, u"srv1"), Exception);
  EXPECT_EQ(t->NumeroParNomSysteme(u"SRV2"), b);
  // The helper forms the GUID from the system name in braces, which is why {SRV3} finds the third
  // server.
  EXPECT_EQ(t->NumeroParGUID(u"{SRV3}"), c);
  EXPECT_EQ(t->NumeroParGUID(u"{SRV9}"), 0u);
  EXPECT_TRUE(t->PeutSupprimer(a));
  EXPECT_EQ(t->GetNumeroServeurProtege(), 0u);
  TypeServeurDonnees nouveau;
  t->InitialiserNouvelArticle(&nouveau);
  EXPECT_TRUE(nouveau.Synchronise);
}

TEST(ServeursSecondaires, UnSeulParServeurGenreEtNomEtPasSansServeur) {
  auto base = NouvelleBaseUti();
  const uint32_t srv1 = CreerServeur(base->ServeursDonnees, u"SRV1");
  const uint32_t srv2 = CreerServeur(base->ServeursDonnees, u"SRV2");
  auto* t = base->ServeursSecondaires;
  auto creer = [&](uint32_t AServeur, TypeGenreServeurSecondaire AGenre, const String& ANom) {
    TypeServeurSecondaire s;
    t->InitialiserNouvelArticle(&s);
    // Name, server number and genre all enter the GUID, so creations that differ in one of them do
    // not share a GUID.
    s.GUID = u"{" + ANom + IntToStr(AServeur) + NomValeur(AGenre) + u"}";
    s.NumeroServeurDonnees = AServeur;
    s.Genre = AGenre;
    s.NomPublie = ANom;
    return t->CreerArticle(s);
  };
  using enum TypeGenreServeurSecondaire;
  // Created out of order on purpose for the checks below: web "b", then http "b", then http "a".
  const uint32_t webB = creer(srv1, GSS_ServeurServiceWeb, u"b");
  const uint32_t httpB = creer(srv1, GSS_ServeurHttp, u"b");
  const uint32_t httpA = creer(srv1, GSS_ServeurHttp, u"a");
  creer(srv2, GSS_ServeurHttp, u"a");
  creer(srv1, GSS_Relais, u"a");
  EXPECT_THROW(creer(srv1, GSS_ServeurHttp, u"A"), Exception);
  EXPECT_THROW(creer(0, GSS_ServeurHttp, u"z"), EExceptionReferencementInvalide);
  EXPECT_EQ(t->NumeroParServeurGenreNom(srv1, GSS_ServeurHttp, u"B"), httpB);
  // Sorted by name, not by creation: httpA was created after httpB but comes first.
  EXPECT_EQ(t->NumerosParServeurEtGenre(srv1, GSS_ServeurHttp), (std::vector<uint32_t>{httpA, httpB}));
  const auto tous = t->NumerosParServeurDonnees(srv1);
  // Five were created, one of them on srv2, which leaves four. The web server, created first,
  // stands third, after the two http ones.
  ASSERT_EQ(tous.size(), 4u);
  EXPECT_EQ(tous[0], httpA);
  EXPECT_EQ(tous[2], webB);
  // srv2 still has its http server "a", and a server that is referred to cannot be deleted.
  EXPECT_THROW(base->ServeursDonnees->SupprimerArticles({srv2}), EExceptionReferencementArticleSurSuppression);
}

TEST(UtilisateursServeurDonnees, UnIdentifiantParUtilisateurEtLeServeurDoitExister) {
  auto base = NouvelleBaseUti();
  const uint32_t srv = CreerServeur(base->ServeursDonnees, u"SRV1");
  auto* t = base->UtilisateursServeur;
  TypeUtilisateurServeurDonnees u;
  u.Identifiant = TGUID::De("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  u.Nom = u"Compte local";
  u.NumeroServeurDonnees = srv;
  const uint32_t n = t->CreerArticle(u);
  EXPECT_EQ(t->NumeroParIdentifiant(u.Identifiant), n);
  EXPECT_EQ(t->NumerosParServeurDonnees(srv), std::vector<uint32_t>{n});
  // Only the name changes, so the repeated identifier is what gets the record refused.
  u.Nom = u"Autre";
  EXPECT_THROW(t->CreerArticle(u), Exception);
  // A fresh identifier leaves the missing server as the reason for the refusal.
  u.Identifiant = TGUID::De("{6F9619FF-8B86-D011-B42D-00C04FC96400}");
  u.NumeroServeurDonnees = 0;
  EXPECT_THROW(t->CreerArticle(u), EExceptionReferencementInvalide);
}

} // namespace ServeursTest
