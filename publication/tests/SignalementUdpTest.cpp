// The announcement against a real peer: a Python socket on the loopback
// addresses sends requests and reports every answer it gets.
#include "publication/ServeurSignalementUdp.h"

#include "application/BlocPublication.h"
#include "common/foundation/InformationApplication.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace SignalementUdpTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;
namespace Pairs = QuorlinTest::Pairs;

// Arguments: family, host, port, silence delay in seconds, then one hexadecimal text per datagram.
// All datagrams leave before the first read. The delay starts again at each recvfrom, so the
// script ends once nothing has come for that long, and it prints one line per answer.
constexpr const char* KScriptPair = R"(import binascii, socket, sys
famille = socket.AF_INET6 if sys.argv[1] == '6' else socket.AF_INET
s = socket.socket(famille, socket.SOCK_DGRAM)
s.settimeout(float(sys.argv[4]))
for h in sys.argv[5:]:
    s.sendto(binascii.unhexlify(h), (sys.argv[2], int(sys.argv[3])))
try:
    while True:
        d, _ = s.recvfrom(100000)
        print(d.hex(), flush=True)
except socket.timeout:
    pass
)";

// Lower-case digits, high half first, so 0x2F gives "2f". Python's hex() writes the same form,
// which lets the tests compare its lines directly with this function's result.
std::string Hexa(const TBytes& AOctets) {
  static const char* chiffres = "0123456789abcdef";
  std::string h;
  for (uint8_t o : AOctets) {
    h += chiffres[o >> 4];
    h += chiffres[o & 15];
  }
  return h;
}

// Sends each datagram from one socket, then gives every answer received
// within the delay after the last one.
std::vector<std::string> Echanger(const std::string& AFamille, const std::string& AHote, uint16_t APort,
                                  const std::vector<TBytes>& ADatagrammes, double ADelaiS = 0.4) {
  const std::string python = Pairs::ProgrammeRequis("python3", "python3");
  Pairs::TDossier dossier("signalement");
  Pairs::Ecrire(dossier.Chemin() / "pair.py", KScriptPair);
  std::string commande = python + " " + (dossier.Chemin() / "pair.py").string() + " " + AFamille + " " + AHote + " " +
                         std::to_string(APort) + " " + std::to_string(ADelaiS);
  // The quoted text holds hexadecimal digits only, so nothing in it needs escaping for the shell.
  for (const TBytes& d : ADatagrammes) commande += " '" + Hexa(d) + "'";
  // An empty datagram is an empty argument, which the shell keeps quoted.
  FILE* sortie = ::popen(commande.c_str(), "r");
  // Null means that the pipe or the process could not be created. A Python that starts and then
  // fails shows up in the status checked at the end.
  if (!sortie) throw std::runtime_error("popen");
  std::vector<std::string> reponses;
  // The script reads at most 100000 bytes, which make 200000 digits and a line end. The buffer
  // holds that whole, so fgets never cuts one answer into two lines that would count as two
  // answers.
  char ligne[300000];
  while (std::fgets(ligne, sizeof ligne, sortie)) {
    std::string l(ligne);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    // An empty line is kept too: it would be an answer of zero bytes, which still counts as an
    // answer.
    reponses.push_back(l);
  }
  // Many tests expect no answer at all, and a script that crashed would look just the same. The
  // exit status tells the two apart. The command is cut to 200 characters because the datagrams
  // make it very long.
  EXPECT_EQ(::pclose(sortie), 0) << commande.substr(0, 200);
  return reponses;
}

TRef<IInformationApplication> IdentiteFixe() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// Builds a valid request: signature, request text, then zeros up to ATaille. The size is a minimum
// and never cuts, so Demande(0) gives the signature and the text with no padding.
TBytes Demande(size_t ATaille = KTailleDemandePresenceServeur) {
  TBytes d = EncadrerBlocPublication({});
  // Of the empty frame only the first 8 bytes are kept, the letter "P" and the 7 letters of
  // "Quorlin". The check value after them is dropped, since the request text comes right behind
  // the signature.
  d.resize(8);
  const std::string texte = std::string(KTexteDemandePresenceServeur) + "Varnelle 2024.1";
  d.insert(d.end(), texte.begin(), texte.end());
  if (d.size() < ATaille) d.resize(ATaille, 0);
  return d;
}

// An announcement on a port of the system's choice (loopback only is enough
// for the peer, the sockets listen on every address).
std::unique_ptr<TServeurSignalementUdp> Annonce(const TBytes& AReponse, bool AIPv4 = true, bool AIPv6 = true,
                                               const std::vector<String>& AInterfaces = {}) {
  // CreateStd gets the TCP port that the document mentions. PortUdp is then set to 0 so that the
  // system picks a free port and tests can't collide; PortLie tells which one was bound.
  TParamSignalementUdp p = TParamSignalementUdp::CreateStd(21200);
  p.PortUdp = 0;
  p.EcouterIpV4 = AIPv4;
  p.EcouterIpV6 = AIPv6;
  p.Interfaces = AInterfaces;
  auto a = std::make_unique<TServeurSignalementUdp>(p, AReponse);
  // The announcement is already listening when it is returned, and it lives as long as the caller
  // keeps the pointer.
  a->Activer();
  return a;
}

// The exact text, compared character by character: CRLF line ends, none after the last tag, the
// indented root, and the two ways of writing an empty element. The host "poste<1>" appears with
// its angle brackets escaped.
const char16_t* const KDocumentAttendu =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    u"  <Root>\r\n"
    u"    <GenreProduit>PQL_VN</GenreProduit>\r\n"
    u"    <GenreApplication>GAQ_Roduruziva</GenreApplication>\r\n"
    u"    <GenreProcess>Roduruziva</GenreProcess>\r\n"
    u"    <NumeroVersion>2024</NumeroVersion>\r\n"
    u"    <NumeroVersion>1</NumeroVersion>\r\n"
    u"    <NumeroVersion>0</NumeroVersion>\r\n"
    u"    <StrVersion>Contrôleur Varnelle 2024.1</StrVersion>\r\n"
    u"    <VersionWindows></VersionWindows>\r\n"
    u"    <NomFichier>inconnu ici</NomFichier>\r\n"
    u"    <Host>poste&lt;1&gt;.exemple.fr</Host>\r\n"
    u"    <PortTcp>21200</PortTcp>\r\n"
    u"    <IdentServeurDonnees>0</IdentServeurDonnees>\r\n"
    u"    <NomRuvuvere/>\r\n"
    u"    <IdentifiantBase/>\r\n"
    u"    <EstUneBaseClient>false</EstUneBaseClient>\r\n"
    u"  </Root>";

// Written out by hand and not built with the framing function, so an error there can't hide in the
// expected value too. The four check bytes belong to this exact document: any change to
// KDocumentAttendu means computing them again.
TBytes ReponseDoree() {
  const std::string xml = U8(KDocumentAttendu);
  // "P", "Quorlin", the check value (zlib's CRC-32 from 0xFFFFFFFF over the
  // document, xor the shared mask, little-endian), the document.
  TBytes d{0x50, 'Q', 'u', 'o', 'r', 'l', 'i', 'n', 0x2F, 0xAB, 0x9A, 0x75};
  d.insert(d.end(), xml.begin(), xml.end());
  return d;
}

TEST(SignalementUdp, LaReponseDecritLeControleurEnXmlEchappeDansLeCadreSigne) {
  TRef<IInformationApplication> info = IdentiteFixe();
  EXPECT_EQ(DocumentSignalementUdp(info.Get(), u"poste<1>.exemple.fr", 21200), KDocumentAttendu);
  const TBytes reponse = ReponseSignalementUdp(info.Get(), u"poste<1>.exemple.fr", 21200);
  EXPECT_EQ(reponse, ReponseDoree());
  // The answer must stay shorter than a padded request, so that answering never sends back more
  // bytes than were received.
  EXPECT_LT(reponse.size(), KTailleDemandePresenceServeur);
}

TEST(SignalementUdp, SeuleUneDemandeBourreeRecoitLaReponseEnIPv4EtEnIPv6) {
  const TBytes reponse = ReponseSignalementUdp(IdentiteFixe().Get(), u"poste<1>.exemple.fr", 21200);
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  // 5000 bytes is longer than the answer, so this datagram can't be refused merely for being
  // shorter than it.
  TBytes hasard(5000);
  for (uint8_t& o : hasard) o = static_cast<uint8_t>(alea());
  // Cut back to the 8 signature bytes and padded again with zeros: the length and the signature
  // are right and only the text is missing.
  TBytes signatureSeule = Demande();
  signatureSeule.resize(8);
  signatureSeule.resize(KTailleDemandePresenceServeur, 0);
  struct {
    const char* Famille;
    const char* Hote;
  } adresses[] = {{"4", "127.0.0.1"}, {"6", "::1"}};
  for (const auto& a : adresses) {
    // A new announcement for each family, so the answers already given to one source don't count
    // against the next round.
    auto annonce = Annonce(reponse);
    // With port 0 asked for, each family's socket has its own bound port, so the port is read for
    // the family in use.
    const uint16_t port = annonce->PortLie(a.Famille[0] == '6' ? FamilleIPv6 : FamilleIPv4);
    ASSERT_NE(port, 0);
    // The valid request goes first. Its answer shows that the announcement works, which gives the
    // silences that follow their meaning.
    const std::vector<std::string> une = Echanger(a.Famille, a.Hote, port, {Demande()});
    ASSERT_EQ(une.size(), 1u) << a.Hote;
    EXPECT_EQ(une[0], Hexa(ReponseDoree()));
    // Nothing for what could be reflected or amplified.
    struct {
      // Each datagram fails for its own reason: no content, no padding, one byte fewer than the
      // answer, no text after the signature, or random content.
      const char* Nom;
      TBytes Datagramme;
    } refus[] = {
        {"vide", {}},
        {"non bourree", Demande(0)},
        {"plus courte que la reponse", Demande(reponse.size() - 1)},
        {"signature sans texte", signatureSeule},
        {"hasard", hasard},
    };
    for (const auto& r : refus)
      EXPECT_TRUE(Echanger(a.Famille, a.Hote, port, {r.Datagramme}, 0.3).empty()) << a.Hote << " " << r.Nom;
  }
}

// A console of this machine writing from one of the machine's own addresses
// reaches the announcement through the loopback interface: it is answered.
TEST(SignalementUdp, UneConsoleDuPosteSurUneAdresseDuPosteEstServie) {
  // Takes the first 4-byte address of an active interface other than loopback; once locale is
  // filled, the later ones are passed over.
  std::string locale;
  for (const TypeInterfaceReseau& i : InterfacesReseau())
    for (const TBytes& a : i.Adresses)
      if (!i.BoucleLocale && i.Active && a.size() == 4 && locale.empty())
        locale = std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
                 std::to_string(a[3]);
  if (locale.empty()) GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
  auto annonce = Annonce(ReponseSignalementUdp(IdentiteFixe().Get(), u"poste", 21200), true, false);
  EXPECT_EQ(Echanger("4", locale, annonce->PortLie(FamilleIPv4), {Demande()}).size(), 1u) << locale;
}

// Only the interfaces configured are served: a request that came in through
// another one gets nothing.
TEST(SignalementUdp, SeulesLesInterfacesConfigureesSontServies) {
  const TBytes reponse = ReponseSignalementUdp(IdentiteFixe().Get(), u"poste", 21200);
  // The made-up name keeps this list from being empty on a machine that has loopback alone. An
  // empty list restricts nothing, as the other tests show by being answered with it.
  std::vector<String> autres{u"absente0"};
  for (const TypeInterfaceReseau& i : InterfacesReseau())
    if (!i.BoucleLocale) autres.push_back(i.Nom);
  struct {
    const char* Nom;
    std::vector<String> Interfaces;
    // The number of answers expected from one valid request sent over loopback: 1 when "lo" is in
    // the list, 0 when it isn't.
    size_t Reponses;
  } cas[] = {{"la boucle locale", {u"lo"}, 1}, {"les autres", autres, 0}};
  for (const auto& c : cas) {
    auto annonce = Annonce(reponse, true, true, c.Interfaces);
    EXPECT_EQ(Echanger("4", "127.0.0.1", annonce->PortLie(FamilleIPv4), {Demande()}, 0.3).size(), c.Reponses) << c.Nom;
    EXPECT_EQ(Echanger("6", "::1", annonce->PortLie(FamilleIPv6), {Demande()}, 0.3).size(), c.Reponses) << c.Nom;
  }
}

// Six valid requests leave in one burst from one socket, so they share a source and fall within
// the same second. Five are answered and the sixth gets nothing.
TEST(SignalementUdp, UneSourceNObtientPasPlusDeCinqReponsesParSeconde) {
  auto annonce = Annonce(ReponseSignalementUdp(IdentiteFixe().Get(), u"poste", 21200), true, false);
  const std::vector<std::string> reponses =
      Echanger("4", "127.0.0.1", annonce->PortLie(FamilleIPv4), std::vector<TBytes>(6, Demande()));
  EXPECT_EQ(reponses.size(), 5u);
}

TEST(SignalementUdp, LimiteurParSourceEtParReseauIPv6) {
  int64_t maintenant = 1000;
  // The limiter reads its time, in milliseconds, through this function. The test moves the clock
  // by changing maintenant and never has to wait.
  TLimiteurReponsesParSource limiteur(5, [&] { return maintenant; });
  // The check is an EXPECT because an ASSERT can't be used in a function that returns a value.
  auto adresse = [](uint16_t AFamille, const char16_t* ATexte) {
    TypeAdresseSocket a;
    EXPECT_TRUE(TexteVersAdresseSocket(AFamille, ATexte, a));
    return a;
  };
  // IPv4 sources are counted by whole address, so .7 and .8 each have their own allowance.
  const TypeAdresseSocket v4 = adresse(FamilleIPv4, u"192.0.2.7"), autreV4 = adresse(FamilleIPv4, u"192.0.2.8");
  // The first two share their first four groups, 2001:db8:1:2, which is a 64-bit prefix; the third
  // differs in the fourth group.
  const TypeAdresseSocket v6 = adresse(FamilleIPv6, u"2001:db8:1:2::1"),
                          memeReseau = adresse(FamilleIPv6, u"2001:db8:1:2:ffff::9"),
                          autreReseau = adresse(FamilleIPv6, u"2001:db8:1:3::1");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiteur.Autoriser(v4)) << i;
  EXPECT_FALSE(limiteur.Autoriser(v4));
  EXPECT_TRUE(limiteur.Autoriser(autreV4));
  // Three answers to one address and two to its neighbour make the 5 allowed to their common
  // network, so the next one is refused. Changing address inside the network gains nothing.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiteur.Autoriser(v6));
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(limiteur.Autoriser(memeReseau));
  EXPECT_FALSE(limiteur.Autoriser(memeReseau));
  EXPECT_TRUE(limiteur.Autoriser(autreReseau));
  // 1000 ms after the first answers, both the IPv4 source and the IPv6 network are served again.
  maintenant += 1000;
  EXPECT_TRUE(limiteur.Autoriser(v4));
  EXPECT_TRUE(limiteur.Autoriser(memeReseau));
}

TEST(SignalementUdp, ParametresRefusesEtPortTenuParUnAutreProgramme) {
  const TBytes reponse = ReponseSignalementUdp(IdentiteFixe().Get(), u"poste", 21200);
  const String incoherents = u"Les paramètres de signalement sur le réseau sont incorrects";
  // A port of 0 given to CreateStd is refused, whereas Annonce sets PortUdp alone to 0 and is
  // accepted. An empty answer is refused with the same message.
  EXPECT_EQ(MessageDe([&] { TServeurSignalementUdp(TParamSignalementUdp::CreateStd(0), reponse); }), incoherents);
  EXPECT_EQ(MessageDe([&] { TServeurSignalementUdp(TParamSignalementUdp::CreateStd(21200), TBytes()); }), incoherents);

  // A Python process holds the port on the IPv4 wildcard.
  const std::string python = Pairs::ProgrammeRequis("python3", "python3");
  Pairs::TDossier dossier("port-tenu");
  const auto sortie = dossier.Chemin() / "port.txt";
  // The port has to be held by another process, since the message must name the program that has
  // it. The script writes the port it got and then sleeps, keeping the socket open during the
  // checks.
  Pairs::TProcessus tenant({python, "-c",
                            "import socket,time\n"
                            "s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                            "s.bind(('0.0.0.0',0))\n"
                            "print(s.getsockname()[1],flush=True)\n"
                            "time.sleep(60)\n"},
                           sortie);
  int port = 0;
  // Waits up to about 5 seconds (500 times 10 ms) for the port number. As long as the file is
  // empty, atoi gives 0 and the loop goes on.
  for (int i = 0; i < 500 && port == 0; ++i) {
    port = std::atoi(Pairs::Lire(sortie).c_str());
    if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(port, 0);
  TParamSignalementUdp p = TParamSignalementUdp::CreateStd(static_cast<uint16_t>(port));
  // The other process holds the IPv4 port only. Without IPv6, the one bind attempted is the one
  // that must fail.
  p.EcouterIpV6 = false;
  TServeurSignalementUdp annonce(p, reponse);
  // Construction succeeds because the parameters are coherent; the conflict appears when the
  // socket is bound in Activer.
  const String message = MessageDe([&] { annonce.Activer(); });
  const String debut = u"Échec du signalement sur le réseau en UDP sur le port " + IntToStr(port) +
                       u" car l'application python3";
  // Only the start and the end are compared, because the program's name may go on after "python3",
  // with a version for instance. The ending checked next is 17 characters long.
  EXPECT_EQ(message.substr(0, debut.size()), debut) << U8(message);
  EXPECT_EQ(message.substr(message.size() - 17), u" utilise ce port.");
  EXPECT_FALSE(annonce.EstActif());
  // Stopping after a failed start does nothing.
  EXPECT_NO_THROW(annonce.Desactiver());
}

// The arguments are the bytes read, how many there are, the full length of the datagram and the
// least length accepted. The second differs from the third when the datagram was larger than the
// buffer.
TEST(SignalementUdp, ControleDeLaDemande) {
  const TBytes d = Demande();
  EXPECT_TRUE(EstDemandePresenceServeur(d.data(), d.size(), d.size(), 500));
  // The least length is itself accepted; one byte more, on the next line, refuses the same
  // request.
  EXPECT_TRUE(EstDemandePresenceServeur(d.data(), d.size(), d.size(), d.size()));
  EXPECT_FALSE(EstDemandePresenceServeur(d.data(), d.size(), d.size(), d.size() + 1));
  // Longer than the buffer: what was read is checked, the length counts whole.
  EXPECT_TRUE(EstDemandePresenceServeur(d.data(), 100, 5000, 500));
  // 20 bytes leave 12 after the signature, too few for the request text, so the announced length
  // of 5000 doesn't help.
  EXPECT_FALSE(EstDemandePresenceServeur(d.data(), 20, 5000, 500));
  TBytes autreGenre = d;
  // The first byte of the signature is 0x50, so this changes the kind and leaves the rest valid.
  autreGenre[0] = 0x51;
  EXPECT_FALSE(EstDemandePresenceServeur(autreGenre.data(), autreGenre.size(), autreGenre.size(), 500));
  TBytes autreTexte = d;
  // Byte 20 lies past the 8 signature bytes, at index 12 of the text. A single changed bit there
  // is enough for a refusal.
  autreTexte[20] ^= 1;
  EXPECT_FALSE(EstDemandePresenceServeur(autreTexte.data(), autreTexte.size(), autreTexte.size(), 500));
  // A datagram with no bytes is refused even when the least length is 0, and the null pointer must
  // not be read.
  EXPECT_FALSE(EstDemandePresenceServeur(nullptr, 0, 0, 0));
}

} // namespace SignalementUdpTest
