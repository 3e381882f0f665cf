// The forum sign-in against a fake of the maker's service that checks the
// token header: the request document, the codes of an error answer, the
// link opened only over https, and a token signed with another secret
// refused.
#include "common/foundation/UtilitairesHote.h"
#include "console/support/InfosQuorlin.h"
#include "console/support/ServiceAccesSiteClient.h"
#include "console/support/tests/EssaiServicesAssistance.h"
#include "common/foundation/ServiceQuorlin.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Quorlin;
using namespace QuorlinTest::Assistance;

namespace ServiceAccesSiteClientTest {

namespace {

// Hexadecimal text, two digits per byte; the first test lists the same sixteen bytes to recompute
// the token.
const std::string KSecret = "00112233445566778899aabbccddeeff";

// Records what the answer handling asks for.
class TExploitantEssai : public TImplemente<TObjetInterfacable, IExploitantReponseAccesSiteClient> {
  QL_CLASSE(TExploitantEssai, TObjetInterfacable)
public:
  // Both callbacks add exactly one entry. Demander takes the growth of Vus as the sign that the
  // answer was handled, so a handler that recorded nothing would make it wait until its time
  // limit.
  void OuvrirUrl(const String& AUrl) override { Vus.push_back(u"url " + AUrl); }
  void AfficherErreur(const String& ATitre, const String& AMessage) override {
    Vus.push_back(ATitre + u" | " + AMessage);
  }
  std::vector<String> Vus;
};

// The service parameters are global: SetUp puts in the secret, Demarrer adds the addresses of the
// fake, and TearDown clears them for the next test. Demarrer must therefore come before Demander.
class ServiceAccesSiteClient : public ::testing::Test {
protected:
  void SetUp() override {
    TypeParametresServicesAssistance p;
    p.SecretForum = U(KSecret);
    DefinirParametresServicesAssistance(p);
  }
  void TearDown() override { DefinirParametresServicesAssistance({}); }
  void Demarrer(const std::vector<std::string>& AReponses) {
    nlohmann::json reponses = nlohmann::json::array();
    // Every canned answer has HTTP status 200; the errors tested are told by the XML body alone.
    for (const std::string& r : AReponses) reponses.push_back({{"statut", 200}, {"type", "application/xml"}, {"corps", r}});
    // The fake receives its own copy of the secret, so a test can later change the client's and
    // make the two disagree.
    FServices.Demarrer({{"forum", {{"secret", KSecret}, {"reponses", reponses}}}});
    // Starts from the current parameters so that the secret from SetUp survives when the addresses
    // are added.
    TypeParametresServicesAssistance p = ParametresServicesAssistance();
    p.UrlForum = FServices.Url("/forum/token/");
    p.UrlForumItalie = FServices.Url("/forum-it/token/");
    DefinirParametresServicesAssistance(p);
  }
  // One request, its answer handled on the main thread.
  template <class TExploitant> void Demander(TExploitant* AExploitant, const String& APays = u"FR") {
    // The same handler may serve several requests, so the new answer is recognised by growth and
    // not by a non-empty list.
    const size_t avant = AExploitant->Vus.size();
    // Held until the function returns, so the service lives through the whole wait.
    TRef<TServiceDemandeAccesForum> service(Nouveau<TServiceDemandeAccesForum>(FServices.Sessions(), AExploitant));
    service->DemanderAcces(u"00512", APays, u"VARNELLE", TypeVersion{5, 1, 2}, true);
    // A steady clock keeps the 20 second limit unaffected by changes of the system time.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The answer is handled on this thread, during the idle calls made here. Merely sleeping would
    // leave it unhandled and run into the limit.
    while (AExploitant->Vus.size() == avant && std::chrono::steady_clock::now() < fin)
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    // A fatal assertion leaves just this function: the calling test goes on, with Vus as it was.
    ASSERT_GT(AExploitant->Vus.size(), avant) << "pas de réponse";
  }

  TServicesAssistanceEssai FServices{"acces-forum"};
};

} // namespace

TEST_F(ServiceAccesSiteClient, DocumentDeLaDemandeSigne) {
  Demarrer({"<login><url>https://forum.exemple.fr/s/1</url></login>"});
  TRef<TExploitantEssai> exploitant(Nouveau<TExploitantEssai>());
  Demander(exploitant.Get());
  // This recorder receives the link unopened and unfiltered; the https rule is tested with the
  // graphic handler further down.
  EXPECT_EQ(exploitant->Vus, std::vector<String>{u"url https://forum.exemple.fr/s/1"});
  const auto requetes = FServices.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_EQ(requetes[0]["chemin"], "/forum/token/");
  EXPECT_EQ(requetes[0]["entetes"]["content-type"], "application/xml; charset=\"utf-8\"");
  const std::string corps = requetes[0]["corps"];
  // The token is recomputed over the bytes the fake received, so it has to cover the body exactly
  // as sent. Any change to the text after signing, even in spacing, would break the match.
  EXPECT_EQ(requetes[0]["entetes"]["x-token"],
            U8(JetonAccesSiteClient(TBytes(corps.begin(), corps.end()),
                                    TBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb,
                                           0xcc, 0xdd, 0xee, 0xff})));
  TDocumentXml document = TDocumentXml::DepuisTexte(U(corps));
  TNoeudXml racine = document.Racine();
  EXPECT_EQ(racine.Nom(), u"connection");
  EXPECT_EQ(racine.Attribut(u"version"), u"1.0");
  String noms;
  // Gathers the child names in document order, so one comparison catches a missing, added or moved
  // element. Each name is followed by a space, hence the one at the end of the expected text.
  for (TNoeudXml n : racine.SelectionnerNoeuds(u"*")) noms += n.Nom() + u" ";
  EXPECT_EQ(noms, u"date idclient distribution langue produit release estadmin ");
  // The client number travels as text; converting it to a number would lose its leading zeros.
  EXPECT_EQ(racine.SelectionnerNoeud(u"idclient").Texte(), u"00512");
  EXPECT_EQ(racine.SelectionnerNoeud(u"estadmin").Texte(), u"true");
  // One Numero for each part of version 5.1.2.
  EXPECT_EQ(racine.SelectionnerNoeuds(u"release/TypeVersion/Numero").size(), 3u);
  EXPECT_EQ(racine.SelectionnerNoeud(u"date").Texte().size(), 24u);
  // rfind from position 0 can match at the start alone, so this tests how the text begins.
  EXPECT_EQ(corps.rfind("<connection", 0), 0u) << "no declaration, no byte-order mark";

  // The Italian forum for Italy.
  Demander(exploitant.Get(), u"IT");
  // The country alone changed between the two requests, and the second went to the other address.
  EXPECT_EQ(FServices.Requetes().back()["chemin"], "/forum-it/token/");
}

TEST_F(ServiceAccesSiteClient, CodesDErreurEtReponsesIllisibles) {
  const String titre = u"Accéder au forum de discussion | ";
  const String indisponible = u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement.";
  // Code 150 shows the server's text alone, 100 and 200 show the code without the text, and 201
  // shows both. A code that is no number, a login without a link and a body that is not XML all
  // end in the same message of unavailability.
  struct Cas {
    std::string Reponse;
    String Vu;
  } cas[] = {
      {"<erreur><code>150</code><message>Compte inconnu</message></erreur>", titre + u"Compte inconnu"},
      {"<erreur><code>200</code><message>Compte inconnu</message></erreur>",
       titre + u"Une erreur inattendue s'est produite sur le serveur (code = 200)."},
      {"<erreur><code>100</code><message>m</message></erreur>",
       titre + u"Une erreur inattendue s'est produite sur le serveur (code = 100)."},
      {"<erreur><code>201</code><message>Base fermée</message></erreur>",
       titre + u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : Base "
               u"fermée (code = 201)."},
      {"<erreur><code>abc</code></erreur>", titre + indisponible},
      {"<login/>", titre + indisponible},
      {"pas du xml", titre + indisponible},
  };
  std::vector<std::string> reponses;
  // The answers are queued in the order of the cases, which the loop below relies on by making one
  // request per case.
  for (const Cas& c : cas) reponses.push_back(c.Reponse);
  reponses.push_back("<autre/>");
  Demarrer(reponses);
  TRef<TExploitantEssai> exploitant(Nouveau<TExploitantEssai>());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Reponse);
    Demander(exploitant.Get());
    // Demander has waited for this case's answer, so the last entry belongs to it.
    EXPECT_EQ(exploitant->Vus.back(), c.Vu);
  }
}

TEST_F(ServiceAccesSiteClient, JetonDUnAutreSecretRefuse) {
  const TBytes corps{'<', 'a', '/', '>'};
  const TBytes secret{1, 2, 3};
  TBytes change = corps;
  // One byte differs, enough to require another token.
  change[1] = 'b';
  EXPECT_EQ(JetonAccesSiteClient(corps, secret), JetonAccesSiteClient(corps, secret));
  // The length stays 64 characters even with a secret of three bytes.
  EXPECT_EQ(JetonAccesSiteClient(corps, secret).size(), 64u);
  EXPECT_NE(JetonAccesSiteClient(corps, secret), JetonAccesSiteClient(change, secret));

  Demarrer({"<login><url>https://forum.exemple.fr/s/1</url></login>"});
  TypeParametresServicesAssistance p = ParametresServicesAssistance();
  // Changed after Demarrer and in the client alone: the fake still checks with KSecret, and the
  // first digit is enough to make the token wrong.
  p.SecretForum = U("10112233445566778899aabbccddeeff");
  DefinirParametresServicesAssistance(p);
  TRef<TExploitantEssai> exploitant(Nouveau<TExploitantEssai>());
  Demander(exploitant.Get());
  ASSERT_EQ(exploitant->Vus.size(), 1u);
  // The user sees the general message of unavailability, with no hint that the token was refused.
  // The test looks at the beginning of the text and leaves the rest free.
  EXPECT_EQ(exploitant->Vus[0].rfind(u"Accéder au forum de discussion | Ce service est momentanément indisponible", 0),
            0u)
      << U8(exploitant->Vus[0]);

  // Without a secret nothing is sent.
  p.SecretForum.clear();
  DefinirParametresServicesAssistance(p);
  Demander(exploitant.Get());
  EXPECT_EQ(exploitant->Vus.back(), u"Accéder au forum de discussion | Le forum de discussion n'est pas configuré.");
  // The one request counted is the refused one above; the attempt without a secret added none,
  // though the handler still got its error message.
  EXPECT_EQ(FServices.Requetes().size(), 1u);
}

TEST_F(ServiceAccesSiteClient, LienOuvertSeulementEnHttps) {
  // Served in this order: the first request gets the http link, the second the https one.
  Demarrer({"<login><url>http://forum.exemple.fr/s/1</url></login>",
            "<login><url>https://forum.exemple.fr/s/2</url></login>"});
  std::vector<String> ouverts;
  // Replaces the opener for the whole process, so no browser starts. The lambda refers to the
  // local list, so the former opener must be back before this test ends.
  TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  // The graphic handler, its messages recorded by the handler below.
  class TGraphiqueEssai : public TExploitationReponseAccesSiteClientGraphique {
  public:
    // Records the message in place of the graphic display, which also lets Demander see that the
    // answer came.
    void AfficherErreur(const String& ATitre, const String& AMessage) override {
      Vus.push_back(ATitre + u" | " + AMessage);
    }
    void OuvrirUrl(const String& AUrl) override {
      // The real check runs first. The entry is added whether or not the link was opened, so
      // Demander ends for a refused link too, and the opener's own list tells the two cases apart.
      TExploitationReponseAccesSiteClientGraphique::OuvrirUrl(AUrl);
      Vus.push_back(u"vu " + AUrl);
    }
    std::vector<String> Vus;
  };
  TRef<TGraphiqueEssai> graphique(Nouveau<TGraphiqueEssai>());
  Demander(graphique.Get());
  EXPECT_TRUE(ouverts.empty());
  Demander(graphique.Get());
  // Restored before the last check, while the list the lambda refers to still exists.
  DefinirOuvreurUrl(ancien);
  EXPECT_EQ(ouverts, std::vector<String>{u"https://forum.exemple.fr/s/2"});
}

} // namespace ServiceAccesSiteClientTest
