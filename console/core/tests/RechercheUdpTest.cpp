// The UDP search's datagrams: the request's length and form, the answers
// read (the frame, its size limits, the description's elements) and the
// ones set aside; then the search on 127.0.0.1 (rows by sender, updated,
// expired on the manual clock).
#include "console/core/ReponseRechercheUdp.h"
#include "console/core/RechercheServeursUdp.h"
#include "console/core/tests/PosteUdpEssai.h"

#include "application/BlocPublication.h"
#include "publication/ServeurSignalementUdp.h"

#include <gtest/gtest.h>

#include <string>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest::RechercheUdpTest {

using namespace Quorlin;

std::string Description(const std::string& AElements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root>" + AElements + "</Root>";
}

const std::string KComplete =
    "<GenreProduit>VUD_ECOLE</GenreProduit><GenreApplication>GAQ_Roduruziva</GenreApplication>"
    "<NumeroVersion>2026</NumeroVersion><NumeroVersion>1</NumeroVersion><StrVersion>Roduruziva 2026</StrVersion>"
    "<NomFichier>base</NomFichier><Host>poste</Host><PortTcp>8295</PortTcp>"
    "<IdentServeurDonnees>0</IdentServeurDonnees><IdentifiantBase/>";

TBytes Octets(const std::string& A) { return TBytes(A.begin(), A.end()); }

TEST(RechercheUdp, Demande) {
  const TBytes demande = DemandePresenceRechercheUdp(u"Console 2026");
  EXPECT_EQ(demande.size(), 1200u);
  EXPECT_TRUE(EstDemandePresenceServeur(demande.data(), demande.size(), demande.size(), 1200));
  const std::string texte(demande.begin() + 8, demande.begin() + 8 + 45);
  EXPECT_EQ(texte, "Demande pr\xC3\xA9sence serveur depuis Console 2026");
  EXPECT_EQ(demande[8 + 45], 0);
}

TEST(RechercheUdp, DatagrammesLus) {
  // Framed as the controller's announcement frames its answer.
  const TBytes bonne = EncadrerBlocPublication(Octets(Description(KComplete)));
  EXPECT_EQ(ExtraireContenuDatagrammeUDP(bonne.data(), bonne.size()), Octets(Description(KComplete)));

  TBytes grande = Octets(Description(KComplete + std::string(65507, ' ')));
  grande.resize(65507 - 12);
  const TBytes limite = EncadrerBlocPublication(grande);
  EXPECT_EQ(ExtraireContenuDatagrammeUDP(limite.data(), limite.size()).size(), 65507u - 12);
  grande.push_back(' ');
  const TBytes trop = EncadrerBlocPublication(grande);
  EXPECT_TRUE(ExtraireContenuDatagrammeUDP(trop.data(), trop.size()).empty()) << "over 65,507 bytes";
  EXPECT_TRUE(ExtraireContenuDatagrammeUDP(bonne.data(), 12).empty()) << "12 bytes";
  TBytes abime = bonne;
  abime[8] ^= 0x40;
  EXPECT_TRUE(ExtraireContenuDatagrammeUDP(abime.data(), abime.size()).empty()) << "check value";
  abime = bonne;
  abime[1] = 'X';
  EXPECT_TRUE(ExtraireContenuDatagrammeUDP(abime.data(), abime.size()).empty()) << "foreign header";
}

TEST(RechercheUdp, Descriptions) {
  TypeHoteSignaleUdp hote;
  ASSERT_TRUE(LireHoteSignaleUdp(Octets(Description(KComplete)), hote));
  EXPECT_EQ(hote.Hote, u"poste");
  EXPECT_EQ(hote.PortTcp, 8295);
  EXPECT_EQ(hote.Version, (std::vector<int32_t>{2026, 1}));
  EXPECT_EQ(hote.GenreApplication, u"GAQ_Roduruziva");
  EXPECT_EQ(hote.NomFichier, u"base");

  auto sans = [](const std::string& AElement) {
    std::string s = KComplete;
    const size_t debut = s.find("<" + AElement);
    const size_t fin = s.find("</" + AElement + ">", debut);
    s.erase(debut, fin == std::string::npos ? s.find("/>", debut) + 2 - debut
                                            : fin + AElement.size() + 3 - debut);
    return s;
  };
  struct TCas {
    const char* Nom;
    std::string Document;
  };
  const TCas refusees[] = {
      {"sans Host", Description(sans("Host"))},
      {"sans PortTcp", Description(sans("PortTcp"))},
      {"sans IdentifiantBase", Description(sans("IdentifiantBase"))},
      {"sans genre d'application", Description(sans("GenreApplication"))},
      {"version non entière", Description(KComplete + "<NumeroVersion>x</NumeroVersion>")},
      {"port 0", Description(sans("PortTcp") + "<PortTcp>0</PortTcp>")},
      {"port 70000", Description(sans("PortTcp") + "<PortTcp>70000</PortTcp>")},
      {"pas de déclaration", "<Root>" + KComplete + "</Root>"},
      {"pas du XML", "<?xml version=\"1.0\"?><Root>"},
      {"entité", "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"poste\">]><Root>" +
                     sans("Host") + "<Host>&e;</Host></Root>"},
  };
  for (const TCas& c : refusees) {
    SCOPED_TRACE(c.Nom);
    EXPECT_FALSE(LireHoteSignaleUdp(Octets(c.Document), hote));
  }
  // The older form names the application by its process.
  EXPECT_TRUE(LireHoteSignaleUdp(Octets(Description(sans("GenreApplication") + "<GenreProcess>p</GenreProcess>")), hote));
  EXPECT_EQ(hote.GenreApplication, u"p");
}

} // namespace QuorlinTest::RechercheUdpTest

namespace QuorlinTest::RechercheUdpTest {

using PosteUdpEssai::TPosteUdp;

TBytes Reponse(const std::string& APortTcp) {
  std::string s = KComplete;
  s.replace(s.find("8295"), 4, APortTcp);
  return EncadrerBlocPublication(Octets(Description(s)));
}

TEST(RechercheServeursUdp, ReponsesSurLaBoucleLocale) {
  TPosteUdp controleur, autre;
  int64_t maintenant = 1000;
  TRechercheServeursUdp recherche(
      {controleur.Adresse(), controleur.Adresse()}, DemandePresenceRechercheUdp(u"Console"),
      [](const TypeHoteSignaleUdp& AHote) {
        return AHote.PortTcp == 8300 ? TypeCompatibiliteApplications::CA_VersionsIncompatibles
                                     : TypeCompatibiliteApplications::CA_VersionsCompatibles;
      },
      [&] { return maintenant; });
  recherche.Ouvrir();
  const uint16_t console = recherche.PortLocal();
  ASSERT_NE(console, 0);
  auto recevoir = [&] {
    pollfd p{recherche.Descripteur(), POLLIN, 0};
    ::poll(&p, 1, 2000);
    return recherche.Recevoir();
  };

  recherche.DemanderPresence();
  EXPECT_EQ(controleur.Recu(2000), 1200u) << "requests padded to 1,200 bytes";
  EXPECT_TRUE(recherche.SilenceMulticast());
  controleur.Envoyer(Reponse("8295"), console);
  EXPECT_TRUE(recevoir());
  ASSERT_EQ(recherche.Serveurs().size(), 1u);
  EXPECT_EQ(PortAdresseSocket(recherche.Serveurs()[0].Adresse), controleur.Port) << "shown with its sender";
  EXPECT_EQ(recherche.Serveurs()[0].Hote, u"poste");
  EXPECT_FALSE(recherche.SilenceMulticast());

  // The same sender again: its row updated; another port: another row.
  maintenant += 3000;
  controleur.Envoyer(Reponse("8300"), console);
  EXPECT_TRUE(recevoir());
  ASSERT_EQ(recherche.Serveurs().size(), 1u);
  EXPECT_EQ(recherche.Serveurs()[0].PortTCP, 8300);
  EXPECT_EQ(recherche.Serveurs()[0].VersionCompatible, TypeCompatibiliteApplications::CA_VersionsIncompatibles);
  autre.Envoyer(Reponse("8295"), console);
  EXPECT_TRUE(recevoir());
  EXPECT_EQ(recherche.Serveurs().size(), 2u);

  // Set aside: a wrong check value, a foreign header, 12 bytes.
  TBytes abime = Reponse("8295");
  abime[9] ^= 1;
  TBytes etranger = Reponse("8295");
  etranger[0] = 'X';
  for (const TBytes& d : {abime, etranger, TBytes(abime.begin(), abime.begin() + 12)}) autre.Envoyer(d, console);
  autre.Envoyer(Reponse("9000"), console);
  EXPECT_TRUE(recevoir());
  ASSERT_EQ(recherche.Serveurs().size(), 2u);
  EXPECT_EQ(recherche.Serveurs()[1].PortTCP, 9000) << "only the sound answer counted";

  // 7 s after its last answer a row goes.
  maintenant += 7000;
  EXPECT_FALSE(recherche.Purger()) << "the first row answered 7,000 ms ago";
  maintenant += 1;
  EXPECT_TRUE(recherche.Purger());
  EXPECT_TRUE(recherche.Serveurs().empty());

  // The group answered: the next request goes to it again.
  recherche.DemanderPresence();
  EXPECT_EQ(controleur.Recu(2000), 1200u);
}

} // namespace QuorlinTest::RechercheUdpTest
