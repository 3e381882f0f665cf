// The support-contact client against a fake of the service (https, test
// authority, every request journalled): chunked uploads and their ranges,
// the service's cookie carried to the next requests, refused attachments
// listed in the result, the request's answers; and who supports which
// distribution country.
#include "common/foundation/RucheParametres.h"
#include "console/support/InfosQuorlin.h"
#include "console/support/MailAssistance.h"
#include "console/support/tests/EssaiServicesAssistance.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest::Assistance;

namespace GestionContactAssistanceTest {

namespace {

// The one key the tests install; the header check below compares each request's api-key with it.
const String KCle = u"0123456789ABCDEF";

class GestionContactAssistance : public ::testing::Test {
protected:
  // The service parameters are set through a free function and outlive a fixture, so they are
  // installed before each test and put back to defaults in TearDown. Otherwise this key would leak
  // into the next test.
  void SetUp() override {
    TypeParametresServicesAssistance p;
    p.CleApiAssistance = KCle;
    DefinirParametresServicesAssistance(p);
  }
  void TearDown() override { DefinirParametresServicesAssistance({}); }

  // Builds a new client on the fake's sessions and base address. The tests here call it after
  // Demarrer, once the fake has its scripted answers.
  std::unique_ptr<TGestionContactAssistance> Client() {
    return std::make_unique<TGestionContactAssistance>(FServices.Sessions(), FServices.Attente(),
                                                       FServices.Url("/assistance/v1/"));
  }
  // Attaches ATaille bytes of 'x'. The stream is a local that dies on return, before the mail is
  // sent, so the attachment must not depend on it afterwards.
  static void AjouterOctets(TMailAssistance& AMail, const String& ANom, size_t ATaille) {
    TBytesStream flux(TBytes(ATaille, 'x'));
    AMail.AjouterFlux(ANom, flux);
  }
  // Gives a journalled header, or "(absent)" when the request did not carry it, which keeps a
  // missing header distinct from an empty one. The lookup is case-sensitive, hence the lower-case
  // names passed in.
  static std::string Entete(const nlohmann::json& ARequete, const std::string& ANom) {
    return ARequete["entetes"].value(ANom, std::string("(absent)"));
  }

  // googletest builds a new fixture object for each test, so this member, with its scripted
  // answers and journal, is not shared between them.
  TServicesAssistanceEssai FServices{"contact-assistance"};
};

} // namespace

// Pins the block limit at 262144 bytes from both sides. A file of exactly that size goes in one
// PUT without content-range; one byte more gives two PUTs, bytes 0-262143 and then 262144-262144
// of 262145. With the final POST that makes 1 + 2 + 1 = 4 requests.
TEST_F(GestionContactAssistance, BlocsPlagesEtCookieJusquALaDemande) {
  // Path and HttpOnly are attributes meant for the client: the requests that return the cookie
  // must carry the bare pair k=v.
  FServices.Demarrer({{"cookie", "k=v; Path=/; HttpOnly"},
                      {"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
  TMailAssistance mail;
  mail.Sujet = u"Sujet é";
  mail.Destinataire = u"sav@exemple.fr";
  AjouterOctets(mail, u"juste.bin", 262144);
  AjouterOctets(mail, u"plus.bin", 262145);
  TRef<IResultat> r = Client()->EnvoyerAttente(mail);
  ASSERT_FALSE(r->EstErreur()) << U8(r->GetMessage());
  EXPECT_EQ(r->GetMessage(), u"Votre demande a été envoyée avec succès.");

  const auto requetes = FServices.Requetes();
  // An ASSERT, since the code below indexes the journal up to 3 and must not run on a shorter one.
  ASSERT_EQ(requetes.size(), 4u);
  struct Attendu {
    std::string Methode, Nom, Plage, Cookie;
    size_t Taille;
  };
  // In sending order. The cookie is expected from the third request on, so it passes from one
  // block to the next block of the same file and then to the POST.
  const Attendu attendus[] = {{"PUT", "juste.bin", "(absent)", "(absent)", 262144},
                              {"PUT", "plus.bin", "bytes 0-262143/262145", "(absent)", 262144},
                              {"PUT", "plus.bin", "bytes 262144-262144/262145", "k=v", 1},
                              {"POST", "(absent)", "(absent)", "k=v", 0}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requetes[i]["methode"], attendus[i].Methode);
    EXPECT_EQ(Entete(requetes[i], "x-upload-content-name"), attendus[i].Nom);
    EXPECT_EQ(Entete(requetes[i], "content-range"), attendus[i].Plage);
    EXPECT_EQ(Entete(requetes[i], "cookie"), attendus[i].Cookie);
    EXPECT_EQ(Entete(requetes[i], "api-key"), U8(KCle));
    // Taille 0 means "not compared": the POST has a JSON body, whose text is checked further down.
    if (attendus[i].Taille) EXPECT_EQ(requetes[i]["taille"], attendus[i].Taille);
  }
  EXPECT_EQ(Entete(requetes[0], "content-type"), "application/octet-stream");
  EXPECT_EQ(requetes[3]["chemin"], "/assistance/v1/Mail");
  EXPECT_EQ(Entete(requetes[3], "content-type"), "application/json; charset=utf-8");
  // ordered_json keeps the fields in the order received, so the comparison covers their order too;
  // plain json would sort them by name. Fields left unset in the mail are expected as empty
  // strings, and the file sent in two blocks is listed once.
  const auto corps = nlohmann::ordered_json::parse(requetes[3]["corps"].get<std::string>());
  EXPECT_EQ(corps.dump(),
            R"({"AdresseExpediteur":"","AdresseDestinataire":"sav@exemple.fr","ClientId":"","NomProduit":"",)"
            R"("Sujet":"Sujet é","Corps":"","PiecesJointes":[{"Nom":"juste.bin","Identifiant":"id-juste.bin"},)"
            R"({"Nom":"plus.bin","Identifiant":"id-plus.bin"}]})");
}

// A refused attachment does not fail the request: the result is no error, and its message gains a
// line with the file name and the reason reported for it. The journal holds two PUTs and the POST,
// so the refusal of the first file does not stop the second.
TEST_F(GestionContactAssistance, PieceJointeInfecteeListeeEtDemandeEnvoyeeSansElle) {
  FServices.Demarrer({{"infections", {{"virus.exe", "Eicar-Test-Signature"}}},
                      {"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
  TMailAssistance mail;
  AjouterOctets(mail, u"virus.exe", 10);
  AjouterOctets(mail, u"sain.txt", 10);
  TRef<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(), u"Votre demande a été envoyée avec succès.\r\nLa pièce jointe suivante n'a pas été "
                             u"envoyée :\r\n\tvirus.exe : Eicar-Test-Signature");
  const auto requetes = FServices.Requetes();
  ASSERT_EQ(requetes.size(), 3u);
  // Plain json sorts keys, which is why Identifiant comes before Nom in the expected text.
  const auto corps = nlohmann::json::parse(requetes[2]["corps"].get<std::string>());
  EXPECT_EQ(corps["PiecesJointes"].dump(), R"([{"Identifiant":"id-sain.txt","Nom":"sain.txt"}])");
}

// Success needs HTTP 200 and a JSON body with Statut 0. A 500 fails even with Statut 0 in its
// body, and a body that is empty, not JSON or without Statut is reported as unreadable with the
// HTTP status. Statut 3, 4 and 5 share one text, completed by Adresse.
TEST_F(GestionContactAssistance, ReponsesALaDemande) {
  struct Cas {
    int Statut;
    std::string Corps;
    bool Echec;
    // What follows the fixed first line of a failure message; left empty for the success case,
    // where it is not used.
    String Texte;
  } cas[] = {
      {200, R"({"Statut":0})", false, u""},
      {200, R"({"Statut":1,"Exception":"Boum"})", true, u"Boum"},
      {200, R"({"Statut":2})", true, u"Impossible de se connecter à la base de données assistance"},
      {200, R"({"Statut":3,"Adresse":"a@b.fr"})", true, u"Impossible d'envoyer le courrier à l'adresse a@b.fr"},
      {200, R"({"Statut":4,"Adresse":"c@d.fr"})", true, u"Impossible d'envoyer le courrier à l'adresse c@d.fr"},
      {200, R"({"Statut":5,"Adresse":"e@f.fr"})", true, u"Impossible d'envoyer le courrier à l'adresse e@f.fr"},
      {200, R"({"Statut":9})", true, u"Réponse inattendue du service d'assistance (Statut = 9)."},
      {500, R"({"Statut":0})", true, u"Réponse illisible du service d'assistance (statut HTTP 500)."},
      {200, "", true, u"Réponse illisible du service d'assistance (statut HTTP 200)."},
      {200, "pas du JSON", true, u"Réponse illisible du service d'assistance (statut HTTP 200)."},
      {200, R"({"Autre":0})", true, u"Réponse illisible du service d'assistance (statut HTTP 200)."},
  };
  // One scripted answer per case, in table order. The loop below sends one mail per case in that
  // same order, so answer and expectation stay paired; adding a case needs no other change.
  nlohmann::json reponses = nlohmann::json::array();
  for (const Cas& c : cas) reponses.push_back({{"statut", c.Statut}, {"corps", c.Corps}});
  FServices.Demarrer({{"mail", reponses}});
  auto client = Client();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Corps + " " + std::to_string(c.Statut));
    TMailAssistance mail;
    TRef<IResultat> r = client->EnvoyerAttente(mail);
    EXPECT_EQ(r->EstErreur(), c.Echec);
    EXPECT_EQ(r->GetMessage(), c.Echec ? u"Votre demande n'a pas pu être envoyée.\r\n" + c.Texte
                                       : String(u"Votre demande a été envoyée avec succès."));
  }
  // Without attachment only the request goes.
  for (const auto& requete : FServices.Requetes()) EXPECT_EQ(requete["methode"], "POST");
}

// Four ways a block answer is refused: HTTP 500 despite a good body, an empty body, an unexpected
// UploadStatus, and a non-zero Statut without UploadStatus. None of them gives a reason, so the
// text after each name is empty, yet the mail itself still goes out.
TEST_F(GestionContactAssistance, ReponsesDeBlocRefusees) {
  FServices.Demarrer({{"upload", {{{"statut", 500}, {"corps", R"({"Statut":0,"UploadStatus":0})"}},
                                  {{"statut", 200}, {"corps", ""}},
                                  {{"statut", 200}, {"corps", R"({"Statut":0,"UploadStatus":7})"}},
                                  {{"statut", 200}, {"corps", R"({"Statut":3})"}}}},
                      {"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
  TMailAssistance mail;
  // Each file fits in one block, so a, b, c and d meet the four upload answers in that order.
  for (const char16_t* nom : {u"a", u"b", u"c", u"d"}) AjouterOctets(mail, nom, 3);
  TRef<IResultat> r = Client()->EnvoyerAttente(mail);
  EXPECT_FALSE(r->EstErreur());
  // The heading turns plural here; with a single refused file, as in the infected case, it is
  // singular.
  EXPECT_EQ(r->GetMessage(), u"Votre demande a été envoyée avec succès.\r\nLes pièces jointes suivantes n'ont pas "
                             u"été envoyées :\r\n\ta : \r\n\tb : \r\n\tc : \r\n\td : ");
  const auto requetes = FServices.Requetes();
  // Four PUTs and one POST: a refused block is not sent again.
  ASSERT_EQ(requetes.size(), 5u);
  // With no attachment accepted, the field is left out altogether rather than sent as an empty
  // array.
  EXPECT_FALSE(nlohmann::json::parse(requetes[4]["corps"].get<std::string>()).contains("PiecesJointes"));
}

// The first attachment of a given name wins and the second is ignored: the total stays 10, neither
// 50 (replaced) nor 60 (both kept).
TEST_F(GestionContactAssistance, DeuxPiecesJointesDuMemeNom) {
  TMailAssistance mail;
  AjouterOctets(mail, u"journal.xml", 10);
  AjouterOctets(mail, u"journal.xml", 50);
  ASSERT_EQ(mail.ListePJ().size(), 1u);
  EXPECT_EQ(mail.TailleTotale(), 10);
  EXPECT_EQ(mail.ListePJ()[0].second->Taille(), 10);
}

// The fake is started and ready to accept, so an empty journal shows that the client held back.
// The attachment matters because uploads come before the request and must not leave either.
TEST_F(GestionContactAssistance, ServiceNonConfigureRienNEstEnvoye) {
  FServices.Demarrer({{"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
  // Drops the key installed by SetUp; the client below is also given an empty address.
  DefinirParametresServicesAssistance({});
  TMailAssistance mail;
  AjouterOctets(mail, u"a", 3);
  TRef<IResultat> r = TGestionContactAssistance(FServices.Sessions(), FServices.Attente(), u"").EnvoyerAttente(mail);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(), u"Votre demande n'a pas pu être envoyée.\r\nLe service d'assistance n'est pas configuré.");
  EXPECT_TRUE(FServices.Requetes().empty());
}

// Checks which company's details each country receives. Belgium, the Netherlands and Canada must
// end with an empty UrlAssistance although their companies have one set here, and Canada with an
// empty address as well.
TEST(InfosQuorlin, SocieteParPaysDistribution) {
  TypeParametresServicesAssistance p;
  auto societe = [](const char16_t* ANom, const char16_t* AUrl) {
    TypeInfosQuorlin s;
    s.Nom = ANom;
    s.UrlAssistance = AUrl;
    // The address is built from the company name, so a wrong choice of company shows in the
    // address as well as in Nom.
    s.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)] = String(ANom) + u"@sav.fr";
    return s;
  };
  p.Editeur = societe(u"editeur", u"https://e/assistance/v1/");
  p.EditeurInternational = societe(u"international", u"https://e/assistance/v1/");
  p.EditeurUsa = societe(u"usa", u"https://e/assistance/v1/");
  p.FilialeItalie = societe(u"italie", u"https://i/assistance/v1/");
  p.DistributeurBelgique = societe(u"belgique", u"https://b/");
  p.DistributeurPaysBas = societe(u"paysbas", u"https://p/");
  p.DistributeurCanada = societe(u"canada", u"https://c/");
  DefinirParametresServicesAssistance(p);
  struct Cas {
    TypePaysDistribution Pays;
    String Nom, Adresse, Url;
  } cas[] = {
      {TypePaysDistribution::FRANCE, u"editeur", u"editeur@sav.fr", u"https://e/assistance/v1/"},
      {TypePaysDistribution::ITALIE, u"italie", u"italie@sav.fr", u"https://i/assistance/v1/"},
      {TypePaysDistribution::MAROC, u"international", u"international@sav.fr", u"https://e/assistance/v1/"},
      {TypePaysDistribution::USA, u"usa", u"usa@sav.fr", u"https://e/assistance/v1/"},
      {TypePaysDistribution::BELGIQUE, u"belgique", u"belgique@sav.fr", u""},
      {TypePaysDistribution::PAYSBAS, u"paysbas", u"paysbas@sav.fr", u""},
      {TypePaysDistribution::CANADA, u"canada", u"", u""},
  };
  TypeInfosQuorlin infos;
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Nom));
    TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
        u"Console", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, TypeVersion{5, 1},
        TypePlateforme::win64, c.Pays, 2));
    // Filled again: only this country's values are left.
    RemplirInfosQuorlin(infos, information.Get());
    EXPECT_EQ(infos.Nom, c.Nom);
    EXPECT_EQ(infos.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)], c.Adresse);
    EXPECT_EQ(infos.UrlAssistance, c.Url);
  }
  // These two tests have no fixture, so the parameters are reset by hand.
  DefinirParametresServicesAssistance({});
}

TEST(InfosQuorlin, ParametresDuDeploiementLusDansLaRucheMachine) {
  DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
  // Read before anything is written: a missing value gives an empty string. The later read must
  // return the new key, so the first result may not be cached.
  EXPECT_EQ(LireParametresServicesAssistance().CleApiAssistance, u"");
  TRef<IRucheParametres> ruche = RucheParametres(TypeRucheParametres::rpMachine);
  ruche->EcrireChaine(u"Software\\Quorlin\\ServicesAssistance", u"CleApiAssistance", u"CLE");
  ruche->EcrireChaine(u"Software\\Quorlin\\ServicesAssistance", u"UrlForum", u"https://forum/token/");
  // Each company has its own subkey. The value name mentions no product, and its address is
  // expected in the PQL_VN slot.
  ruche->EcrireChaine(u"Software\\Quorlin\\ServicesAssistance\\FilialeItalie", u"AdresseMailSAV", u"sav@it");
  const TypeParametresServicesAssistance p = LireParametresServicesAssistance();
  EXPECT_EQ(p.CleApiAssistance, u"CLE");
  EXPECT_EQ(p.UrlForum, u"https://forum/token/");
  // The Italian forum address was not written and stays empty; it does not fall back on UrlForum.
  EXPECT_EQ(p.UrlForumItalie, u"");
  EXPECT_EQ(p.FilialeItalie.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)], u"sav@it");
  // Removes the values written above, so that a later test does not read them. The checks before
  // it are EXPECTs, which do not end the test when they fail, so this line is still reached.
  DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
}

} // namespace GestionContactAssistanceTest
