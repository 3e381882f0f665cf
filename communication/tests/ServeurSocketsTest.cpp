/*
 * Runs server socket connectors on loopback addresses inside the test process and checks what
 * their subscribers are told. Each server gets a recording subscriber and is driven by the
 * fixture's shared wait object, so its work goes on while a test waits for a condition. Peers are
 * either the client connector, for framed exchanges, or a raw TCP client, for refusals and
 * closures. The order is the same throughout: subscribe, activate, wait for the server to be
 * active, and only then connect a peer.
 */
#include "communication/ServeurSockets.h"

#include "communication/SequenceurCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/systeme/Descripteurs.h"

#include "OutilsCommunication.h"
#include "OutilsTcp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ServeurSocketsTest {

namespace {

class ServeurSockets : public ::testing::Test {
protected:
  // Waits on the same object that the connectors receive, so their turns run during the wait; a
  // plain sleep would not give them that.
  bool Attendre(std::function<bool()> ATest) { return AttendreQue(FAttente.Get(), std::move(ATest)); }

  // A server connector with a subscriber, active on AAdresse.
  TRef<IConnecteurSockets> Serveur(const TypeAdresseSocket& AAdresse, IFiltreSockets* AFiltre,
                                   TRef<TAbonneEspion>& AEspion) {
    // Replaces whatever the caller's reference held; the caller then reads the recorded events
    // through it.
    AEspion = TRef<TAbonneEspion>(Nouveau<TAbonneEspion>());
    TRef<IConnecteurSockets> c(Nouveau<TConnecteurServeurSockets>(FAttente.Get(), AFiltre, AAdresse, nullptr, 17));
    // Subscribing comes before activation, otherwise the "activation" event that the tests wait
    // for could be missed.
    c->GetAbonnesCommunication()->Abonner(AEspion.Get(), false);
    c->Activer(true);
    return c;
  }

  // Declared before FAttente, so it is destroyed after it: members go in reverse order.
  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

// The client and server endpoints of the communication services exchange
// framed messages over both loopbacks.
TEST_F(ServeurSockets, EchangeAvecLeClientDesServicesEnIPv4EtIPv6) {
  PourChaqueBoucleLocale([&](uint16_t famille, const char16_t* boucle, uint16_t port) {
    TRef<TAbonneEspion> espionServeur;
    TRef<IConnecteurSockets> serveur = Serveur(Adresse(famille, boucle, port), nullptr, espionServeur);
    // In a lambda a failed ASSERT returns from the lambda only, so it abandons this loopback and
    // not the whole test.
    ASSERT_TRUE(Attendre([&] { return espionServeur->A("activation"); }));

    TRef<TAbonneEspion> espionClient(Nouveau<TAbonneEspion>());
    TRef<IConnecteurSockets> client(
        Nouveau<TConnecteurClientSocket>(FAttente.Get(), Adresse(famille, boucle, port), nullptr, 17));
    client->GetAbonnesCommunication()->Abonner(espionClient.Get(), false);
    client->Activer(true);
    // Both ends must have opened: the code below indexes the first name and first channel of each
    // subscriber, which would be out of range before that.
    ASSERT_TRUE(Attendre([&] { return espionServeur->A("ouverture") && espionClient->A("ouverture"); }));

    auto description = nlohmann::json::parse(U8(espionServeur->Noms()[0]));
    EXPECT_EQ(description["type"], "tcp");
    EXPECT_EQ(description["role"], "server");
    const std::string prefixe = famille == FamilleIPv4 ? "127.0.0.1:" : "[::1]:";
    EXPECT_EQ(description["localaddress"], prefixe + std::to_string(port));
    // Only the start is compared, because the client's own port is not known in advance; rfind
    // with position 0 matches at the beginning or not at all.
    EXPECT_EQ(std::string(description["remoteaddress"]).rfind(prefixe, 0), 0u);
    EXPECT_EQ(description["id"], "CN_" + std::to_string(espionServeur->Canaux()[0]));

    TBytes question = Octets("question"), reponse = Octets("réponse");
    client->EnvoyerDonnees(espionClient->Canaux()[0], question, 0);
    ASSERT_TRUE(Attendre([&] { return espionServeur->NbRecus() == 1; }));
    EXPECT_EQ(espionServeur->Recus()[0], Octets("question"));
    serveur->EnvoyerDonnees(espionServeur->Canaux()[0], reponse, 0);
    ASSERT_TRUE(Attendre([&] { return espionClient->NbRecus() == 1; }));
    EXPECT_EQ(espionClient->Recus()[0], Octets("réponse"));

    client->Activer(false);
    ASSERT_TRUE(Attendre([&] { return espionServeur->A("fermeture"); }));
    serveur->Activer(false);
  });
}

// A refused peer is closed at once and the subscribers never hear of it,
// also when an IPv4 client reaches a dual-stack listener.
TEST_F(ServeurSockets, ListeDInterdictionSansAucunEvenementDeCanal) {
  TRef<IFiltreSocketsParAdresseIp> filtre(Nouveau<TFiltreSocketsParAdresseIp>());
  filtre->DefinirBlocs({ChaineVersBlocIp(u"127.0.0.0/8")}, false);

  const uint16_t port4 = PortLibre(FamilleIPv4);
  TRef<TAbonneEspion> espion4;
  TRef<IConnecteurSockets> serveur4 = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", port4), filtre.Get(), espion4);
  ASSERT_TRUE(Attendre([&] { return espion4->A("activation"); }));
  TClientBrut refuse4;
  ASSERT_TRUE(refuse4.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port4)));
  EXPECT_TRUE(refuse4.FermeParLePair());
  AttendreQue(FAttente.Get(), [] { return false; }, 300);  // the server's turns run: nothing may come
  // The whole list is compared, so an opening, a closure or any other extra event fails the test.
  EXPECT_EQ(espion4->Evenements(), std::vector<std::string>{"activation"});
  serveur4->Activer(false);

  const uint16_t port6 = PortLibre(FamilleIPv6);
  // Skipping here, after the IPv4 half, keeps that half's checks on machines without IPv6.
  if (port6 == 0) GTEST_SKIP() << "no IPv6 on this machine";
  TRef<TAbonneEspion> espion6;
  TRef<IConnecteurSockets> serveur6 = Serveur(Adresse(FamilleIPv6, u"::", port6), filtre.Get(), espion6);
  ASSERT_TRUE(Attendre([&] { return espion6->A("activation"); }));
  TClientBrut mappe;
  ASSERT_TRUE(mappe.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port6)));  // seen as ::ffff:127.0.0.1
  EXPECT_TRUE(mappe.FermeParLePair());
  AttendreQue(FAttente.Get(), [] { return false; }, 300);
  EXPECT_EQ(espion6->Evenements(), std::vector<std::string>{"activation"});
  // ::1 is not in the IPv4 list: kept.
  TClientBrut ipv6;
  ASSERT_TRUE(ipv6.Connecter(Adresse(FamilleIPv6, u"::1", port6)));
  ASSERT_TRUE(Attendre([&] { return espion6->A("ouverture"); }));
  // One channel in total: the refused mapped peer left none behind.
  EXPECT_EQ(espion6->Canaux().size(), 1u);
  EXPECT_EQ(std::string(nlohmann::json::parse(U8(espion6->Noms()[0]))["remoteaddress"]).rfind("[::1]:", 0), 0u);
  serveur6->Activer(false);
}

// Beyond the process's allowance of network connections (taken here by
// other listeners) a peer is closed at once, unheard of; a place given back,
// the next one opens its channel, and gives the place back when it leaves.
TEST_F(ServeurSockets, AuDelaDeLaPartDuReseauSansAucunEvenementDeCanal) {
  const uint16_t port = PortLibre(FamilleIPv4);
  TRef<TAbonneEspion> espion;
  TRef<IConnecteurSockets> serveur = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", port), nullptr, espion);
  ASSERT_TRUE(Attendre([&] { return espion->A("activation"); }));
  // Counts the places taken so that exactly that number can be given back; they belong to the
  // process, and keeping them would affect later tests.
  size_t prises = 0;
  while (PrendrePlaceConnexionReseau()) ++prises;
  TClientBrut refuse;
  ASSERT_TRUE(refuse.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port)));
  EXPECT_TRUE(refuse.FermeParLePair());
  AttendreQue(FAttente.Get(), [] { return false; }, 300);
  EXPECT_EQ(espion->Evenements(), std::vector<std::string>{"activation"});
  RendrePlaceConnexionReseau();
  --prises;
  {
    TClientBrut admis;
    ASSERT_TRUE(admis.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port)));
    ASSERT_TRUE(Attendre([&] { return espion->A("ouverture"); }));
    // With 10 places taken, one returned leaves prises at 9, and the admitted peer brings the
    // count back to 10. The end of this block destroys the client, which the server must report as
    // a closure.
    EXPECT_EQ(NbConnexionsReseau(), prises + 1);
  }
  EXPECT_TRUE(Attendre([&] { return espion->A("fermeture"); }));
  // Waited for separately, so the test does not assume that the place is already back when the
  // closure is reported.
  EXPECT_TRUE(Attendre([&] { return NbConnexionsReseau() == prises; }));
  serveur->Activer(false);
  for (; prises > 0; --prises) RendrePlaceConnexionReseau();
}

// Setting an address without a family on an active server stops it at once: EstActif is checked
// with no wait in between. TConnecteurVclCS differs, since it refuses a change of address while
// active.
TEST_F(ServeurSockets, AdresseSansFamilleSansService) {
  const uint16_t port = PortLibre(FamilleIPv4);
  TRef<TAbonneEspion> espion;
  TRef<IConnecteurSockets> serveur = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", port), nullptr, espion);
  ASSERT_TRUE(Attendre([&] { return serveur->EstActif(); }));
  serveur->SetAdresse(TypeAdresseSocket());
  EXPECT_FALSE(serveur->EstActif());
  EXPECT_EQ(serveur->GetAdresse().Famille, FamilleNonSpecifiee);
  // Nobody listens any more.
  TClientBrut client;
  EXPECT_FALSE(client.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port)));
}

} // namespace

}  // namespace ServeurSocketsTest
