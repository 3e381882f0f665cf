/*
 * Checks the network helpers on which addresses pass between text, socket form and bytes, along
 * with name resolution, the test that a port can be listened on, and the local machine's names and
 * addresses. The tests share no state. Those that depend on the machine compare helpers with each
 * other or with a socket opened on the spot, not with fixed values. Error messages are checked as
 * the user reads them, with the system's reason included.
 */
#include "communication/UtilitairesIpHlpApi.h"
#include "communication/UtilitairesWinsock.h"

#include "communication/AdressesIp.h"
#include "platform/rtl/ErreurSysteme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorlin;

namespace UtilitairesReseauTest {
using QuorlinTest::MessageDe;

namespace {

TEST(UtilitairesWinsock, TexteDesAdressesSocket) {
  const struct {
    uint16_t Famille;
    const char16_t* Texte;
    const char16_t* Relu;
  } cas[] = {
      // Leading zeros are decimal, never octal.
      {FamilleIPv4, u"192.168.001.010", u"192.168.1.10"},
      {FamilleIPv4, u"000.00.0.0", u"0.0.0.0"},
      {FamilleIPv4, u"010.001.000.001:0080", u"10.1.0.1:80"},
      {FamilleIPv4, u"10.0.0.1:0", u"10.0.0.1"},
      // IPv6 text goes through as it is.
      {FamilleIPv6, u"::1", u"::1"},
      {FamilleIPv6, u"[2001:0db8::0001]:0443", u"[2001:db8::1]:443"},
  };
  for (const auto& c : cas) EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(c.Famille, c.Texte)), c.Relu);

  TypeAdresseSocket a;
  // On failure the output is left blank, family 0 and zero bytes, so no half-read address remains
  // in it.
  EXPECT_FALSE(EssayerChaineVersAdresseSocket(FamilleIPv4, u"pas une adresse", a));
  EXPECT_EQ(a.Famille, 0);
  for (uint8_t o : a.Reste) ASSERT_EQ(o, 0);
  // Valid text is still refused when it belongs to another family than the one asked for.
  EXPECT_FALSE(EssayerChaineVersAdresseSocket(FamilleIPv6, u"192.168.1.1", a));
  // Four parts are required: the older inet_aton rules would read "1.2.3" as 1.2.0.3.
  String message = MessageDe([] { ChaineVersAdresseSocket(FamilleIPv4, u"1.2.3"); });
  // The cause in words, without the call's name or its number.
  EXPECT_EQ(message, u"Adresse invalide : " + TexteErreurSysteme(EINVAL));

  // An address with no family set cannot be written as text, and fails with the same message as
  // unreadable text.
  TypeAdresseSocket vide;
  message = MessageDe([&] { AdresseSocketVersChaine(vide); });
  EXPECT_EQ(message, u"Adresse invalide : " + TexteErreurSysteme(EINVAL));
}

TEST(UtilitairesWinsock, PortsEtOctetsParFamille) {
  TypeAdresseSocket v4 = ChaineVersAdresseSocket(FamilleIPv4, u"10.1.2.3:8080");
  TypeAdresseSocket v6 = ChaineVersAdresseSocket(FamilleIPv6, u"[2001:db8::7]:443");
  EXPECT_EQ(GetPortIPv4(v4), 8080);
  EXPECT_EQ(GetPortIPv6(v6), 443);
  // Changing the port must leave the address bytes alone, which the texts below confirm.
  SetPortIPv4(v4, 55000);
  SetPortIPv6(v6, 1);
  EXPECT_EQ(AdresseSocketVersChaine(v4), u"10.1.2.3:55000");
  EXPECT_EQ(AdresseSocketVersChaine(v6), u"[2001:db8::7]:1");
  EXPECT_EQ(AdresseIPv4EnOctets(v4), (TBytes{10, 1, 2, 3}));
  EXPECT_EQ(AdresseIPv6EnOctets(v6), ChaineVersAdresseIp(u"2001:db8::7"));

  // Reading a port, setting one and checking the family all refuse the wrong family with this one
  // sentence.
  const String mauvaisProtocole = u"L'adresse n'est pas une adresse valide pour ce protocole.";
  EXPECT_EQ(MessageDe([&] { GetPortIPv4(v6); }), mauvaisProtocole);
  EXPECT_EQ(MessageDe([&] { SetPortIPv6(v4, 1); }), mauvaisProtocole);
  EXPECT_EQ(MessageDe([&] { VerifierAdresseIPv6(v4); }), mauvaisProtocole);
  // The byte readers leave the family to the caller.
  EXPECT_EQ(AdresseIPv4EnOctets(v6).size(), 4u);
}

TEST(UtilitairesWinsock, ResolutionEtPremiereAdresseIPv4) {
  // The numeric-host flag keeps the resolver from querying any name server. Naming the stream type
  // and TCP matters for the count: getaddrinfo otherwise gives one entry for each socket type.
  std::vector<TypeAdresseSocket> r =
      ResoudreNomDns(u"127.0.0.1", u"80", IndicateurHoteNumerique, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(AdresseSocketVersChaine(r[0]), u"127.0.0.1:80");

  // With the same flag a name that is not a number fails at once, so the message can be tested
  // without a network.
  String message = MessageDe(
      [] { ResoudreNomDns(u"hote", u"", IndicateurHoteNumerique, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp); });
  // In words, not the system call's name.
  EXPECT_EQ(message.rfind(u"Le nom « hote » n'a pas pu être résolu en adresse : ", 0), 0u) << U8(message);
  EXPECT_EQ(message.find(u"(erreur"), String::npos) << U8(message);
  EXPECT_EQ(message.find(u"GetAddrInfo"), String::npos) << U8(message);
  EXPECT_NE(message.find(u".\r\nVeuillez vérifier que l'adresse saisie « hote » est correcte."), String::npos)
      << U8(message);
  // The system's reason goes on the sentence, in lower case.
  EXPECT_NE(message.find(u" : nom de machine inconnu."), String::npos) << U8(message);

  TypeAdresseSocket a6 = ChaineVersAdresseSocket(FamilleIPv6, u"::1");
  TypeAdresseSocket b6 = ChaineVersAdresseSocket(FamilleIPv6, u"::2");
  TypeAdresseSocket a4 = ChaineVersAdresseSocket(FamilleIPv4, u"10.0.0.1");
  // An IPv4 address wins wherever it stands in the list. Without one the first entry is taken:
  // {b6, a6} gives ::2, so list order decides, not the value.
  EXPECT_EQ(AdresseSocketVersChaine(PremiereAdresseIPv4({a6, a4, b6})), u"10.0.0.1");
  EXPECT_EQ(AdresseSocketVersChaine(PremiereAdresseIPv4({b6, a6})), u"::2");
}

// Why the controller cannot listen there, the system's reason after the
// colon in lower case, as the rest of the sentence.
TEST(UtilitairesWinsock, LaRaisonDUneEcouteImpossibleSuitLaPhrase) {
  const int tenu = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(tenu, 0);
  // Zeroed, so sin_port is 0 and the system picks a free port at bind; getsockname then reads
  // which one.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t l = sizeof a;
  ASSERT_EQ(::bind(tenu, reinterpret_cast<sockaddr*>(&a), l), 0);
  // Listening, not just bound: on Linux a listening socket blocks a second bind to its port even
  // when SO_REUSEADDR is set.
  ASSERT_EQ(::listen(tenu, 1), 0);
  ASSERT_EQ(::getsockname(tenu, reinterpret_cast<sockaddr*>(&a), &l), 0);
  // The port comes back in network byte order and must be converted before it is used in the call
  // and in the expected text.
  const uint16_t port = ntohs(a.sin_port);
  const struct {
    const char* Cas;
    String Adresse;
    String Attendu;
  } cas[] = {
      {"port tenu", u"127.0.0.1",
       u"Le contrôleur ne peut pas écouter sur 127.0.0.1, port " + IntToStr(port) +
           u" : adresse déjà utilisée (le port est pris par un autre programme)"},
      // A documentation address no machine has.
      {"adresse d'une autre machine", u"192.0.2.1",
       u"Le contrôleur ne peut pas écouter sur 192.0.2.1, port " + IntToStr(port) +
           u" : adresse non disponible sur cette machine"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const String message = MessageDe([&] { VerifierEcoutePossible(c.Adresse, port, false); });
    // The program that holds the port may follow.
    EXPECT_EQ(message.rfind(c.Attendu, 0), 0u) << U8(message);
  }
  ::close(tenu);
}

TEST(UtilitairesIpHlpApi, NomEtAdressesDuPoste) {
  String hote, domaine;
  NomEtDomainePosteLocal(hote, domaine);
  EXPECT_FALSE(hote.empty());
  // Without a domain the full name is the host alone, with no trailing dot.
  EXPECT_EQ(NomCompletPosteLocal(), domaine.empty() ? hote : hote + u"." + domaine);
  EXPECT_NE(NomCompletPosteLocal().back(), u'.');

  std::vector<String> textes = AdressesIPv4DeLHoteEnTexte();
  std::vector<String> inutile;
  std::vector<uint32_t> nombres;
  // With false only the numbers are filled, and the list of texts stays empty.
  AdressesIPv4DeLHote(false, inutile, nombres);
  // Must stop the test on a mismatch, since the loop reads both lists with one index. Both may be
  // empty on a machine with no IPv4 address besides loopback.
  ASSERT_EQ(nombres.size(), textes.size());
  EXPECT_TRUE(inutile.empty());
  for (size_t i = 0; i < textes.size(); ++i) {
    TBytes octets = ChaineVersAdresseIp(textes[i]);
    EXPECT_FALSE(EstAdresseIpBoucleLocale(octets)) << U8(textes[i]);
    EXPECT_EQ(std::memcmp(&nombres[i], octets.data(), 4), 0) << U8(textes[i]);
    // The machine's own addresses are local even with false, because that argument decides the
    // answer for loopback alone.
    EXPECT_TRUE(EstAdresseLocale(textes[i], false)) << U8(textes[i]);
  }
  EXPECT_EQ(AdressesIPv4DeLHoteEnUneLigne(), JoindreParVirgules(textes));
  EXPECT_EQ(JoindreParVirgules({u"10.0.0.1", u"10.0.0.2"}), u"10.0.0.1, 10.0.0.2");

  // Loopback gets whatever answer the caller passes, in IPv4, in IPv6 and in the mapped form,
  // where 7f00:1 is 127.0.0.1. Empty text, unreadable text and a foreign address give false either
  // way.
  for (bool reponse : {false, true}) {
    EXPECT_EQ(EstAdresseLocale(u"127.0.0.1", reponse), reponse);
    EXPECT_EQ(EstAdresseLocale(u"::1", reponse), reponse);
    EXPECT_EQ(EstAdresseLocale(u"::ffff:7f00:1", reponse), reponse);
    EXPECT_FALSE(EstAdresseLocale(u"", reponse));
    EXPECT_FALSE(EstAdresseLocale(u"pas une adresse", reponse));
    // Documentation range: no machine holds it.
    EXPECT_FALSE(EstAdresseLocale(u"192.0.2.77", reponse));
  }
}

} // namespace

}  // namespace UtilitairesReseauTest
