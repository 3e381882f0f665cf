#include "publication/StockageParametresConnexionServeur.h"

#include "communication/UtilitairesWinsock.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace ParametresConnexionServeurTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;
using QuorlinTest::TPersistanceMemoire;

const String KSectionDefaut =
    u"<ParametresConnexionServeur VERSION=\"2\"><PortTCP>21200</PortTCP><AdresseEcoute>0.0.0.0</AdresseEcoute>"
    u"<ServeurSignalementUdp><EcouterIpV4>true</EcouterIpV4><JoindreGroupeMulticastV4>true</JoindreGroupeMulticastV4>"
    u"<EcouterIpV6>true</EcouterIpV6><AdresseGroupeMulticastV4>239.192.0.48</AdresseGroupeMulticastV4>"
    u"<AdresseGroupeMulticastV6>ff88::30</AdresseGroupeMulticastV6><PortUdp>21200</PortUdp></ServeurSignalementUdp>"
    u"</ParametresConnexionServeur>";

struct TLecture {
  String Adresse = u"0.0.0.0";
  uint16_t Port = 21200;
  TParamSignalementUdp Udp = TParamSignalementUdp::CreateStd(21200);
};

TLecture Lire(TPersistanceMemoire* APersistance) {
  TRef<IStockageParametresConnexionServeur> stockage(Nouveau<TStockageParametresConnexionServeur>(APersistance));
  TLecture l;
  stockage->Lire(l.Adresse, l.Port, &l.Udp);
  return l;
}

TEST(StockageParametresConnexionServeur, UnFichierVideOuDUneAutreVersionRecoitLaSectionParDefaut) {
  const String cas[] = {
      u"<ROOT/>",
      // The first layout is not read: its port would be taken for ours.
      u"<ROOT><ParametresConnexionServeur VERSION=\"1\"><PortTCP>9000</PortTCP></ParametresConnexionServeur></ROOT>",
  };
  for (const String& fichier : cas) {
    TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(fichier));
    const TLecture l = Lire(p.Get());
    EXPECT_EQ(l.Port, 21200);
    EXPECT_EQ(l.Adresse, u"0.0.0.0");
    EXPECT_EQ(p->Texte(), u"<ROOT>" + KSectionDefaut + u"</ROOT>");
    EXPECT_EQ(p->FSauvegardes, 1);
  }
}

TEST(StockageParametresConnexionServeur, LesValeursStockeesRemplacentLesDefautsEtLesVidesLesLaissent) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><ParametresConnexionServeur VERSION=\"2\"><PortTCP>8300</PortTCP><AdresseEcoute>[::1]</AdresseEcoute>"
      u"<ServeurSignalementUdp><EcouterIpV4>0</EcouterIpV4><PortUdp>21300</PortUdp>"
      u"<Interfaces><Interface>eth0</Interface><Interface> lo </Interface></Interfaces>"
      u"</ServeurSignalementUdp></ParametresConnexionServeur></ROOT>"));
  TLecture l = Lire(p.Get());
  EXPECT_EQ(l.Port, 8300);
  EXPECT_EQ(l.Adresse, u"[::1]");
  EXPECT_FALSE(l.Udp.EcouterIpV4);
  EXPECT_TRUE(l.Udp.EcouterIpV6);  // absent: kept
  EXPECT_EQ(l.Udp.PortUdp, 21300);
  EXPECT_EQ(l.Udp.Interfaces, (std::vector<String>{u"eth0", u"lo"}));
  EXPECT_EQ(p->FSauvegardes, 0);
  // Written back after the six settings, only when there are some.
  TRef<IStockageParametresConnexionServeur>(Nouveau<TStockageParametresConnexionServeur>(p.Get()))
      ->Ecrire(l.Adresse, l.Port, &l.Udp);
  EXPECT_NE(p->Texte().find(u"<PortUdp>21300</PortUdp><Interfaces><Interface>eth0</Interface><Interface>lo</Interface>"
                            u"</Interfaces></ServeurSignalementUdp>"),
            String::npos)
      << U8(p->Texte());

  TRef<TPersistanceMemoire> vides(Nouveau<TPersistanceMemoire>(
      u"<ROOT><ParametresConnexionServeur VERSION=\"2\"><PortTCP/><AdresseEcoute></AdresseEcoute>"
      u"</ParametresConnexionServeur></ROOT>"));
  l = Lire(vides.Get());
  EXPECT_EQ(l.Port, 21200);
  EXPECT_EQ(l.Adresse, u"0.0.0.0");
}

TEST(StockageParametresConnexionServeur, UnTexteIllisibleLeveSansRienEcrireNiChanger) {
  struct {
    const char16_t* Section;
    const char16_t* Message;
  } cas[] = {
      {u"<PortTCP>70000</PortTCP>", u"'70000' is not a valid integer value"},
      {u"<PortTCP>-1</PortTCP>", u"'-1' is not a valid integer value"},
      {u"<PortTCP>port</PortTCP>", u"'port' is not a valid integer value"},
      {u"<ServeurSignalementUdp><PortUdp>65536</PortUdp></ServeurSignalementUdp>",
       u"'65536' is not a valid integer value"},
      {u"<ServeurSignalementUdp><EcouterIpV4>yes</EcouterIpV4></ServeurSignalementUdp>",
       u"yes n'est pas une valeur correcte pour un type xsd:boolean."},
  };
  for (const auto& c : cas) {
    TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
        u"<ROOT><ParametresConnexionServeur VERSION=\"2\">" + String(c.Section) + u"</ParametresConnexionServeur></ROOT>"));
    TRef<IStockageParametresConnexionServeur> stockage(Nouveau<TStockageParametresConnexionServeur>(p.Get()));
    String adresse = u"0.0.0.0";
    uint16_t port = 21200;
    TParamSignalementUdp udp = TParamSignalementUdp::CreateStd(21200);
    EXPECT_EQ(MessageDe([&] { stockage->Lire(adresse, port, &udp); }), c.Message) << U8(c.Section);
    EXPECT_EQ(port, 21200);
    EXPECT_TRUE(udp.EcouterIpV4);
    EXPECT_EQ(udp.PortUdp, 21200);
    EXPECT_EQ(p->FSauvegardes, 0);
  }
  // A group of the wrong family is refused with the address message.
  TParamSignalementUdp udp = TParamSignalementUdp::CreateStd(21200);
  TDocumentXml d = TDocumentXml::DepuisTexte(u"<S><AdresseGroupeMulticastV4>ff88::30</AdresseGroupeMulticastV4></S>");
  EXPECT_EQ(MessageDe([&] { udp.DeserialiserDepuisXml(d.Racine()); }).substr(0, 19), u"Adresse invalide : ");
}

TEST(StockageParametresConnexionServeur, UneSectionDuSeulFichierPartageEstCopieeDansLeFichierPropre) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT/>", u"<ROOT><ParametresConnexionServeur VERSION=\"2\"><PortTCP>9100</PortTCP>"
                  u"</ParametresConnexionServeur></ROOT>"));
  const TLecture l = Lire(p.Get());
  EXPECT_EQ(l.Port, 9100);
  EXPECT_EQ(p->FSauvegardes, 1);
  EXPECT_NE(p->Texte().find(u"<PortTCP>9100</PortTCP>"), String::npos);
  EXPECT_NE(p->Texte().find(u"<AdresseEcoute>0.0.0.0</AdresseEcoute>"), String::npos);
}

TEST(StockageParametresConnexionServeur, LAdressePubliqueNEstEcriteQueChangeeEtNeVientQueDuFichierPropre) {
  TRef<TPersistanceMemoire> partage(Nouveau<TPersistanceMemoire>(
      u"<ROOT/>", u"<ROOT><InformationsAdressePubliqueTCP VERSION=\"1\"><Adresse>a.fr</Adresse><Port>443</Port>"
                  u"</InformationsAdressePubliqueTCP></ROOT>"));
  TRef<IStockageParametresConnexionServeur> s(Nouveau<TStockageParametresConnexionServeur>(partage.Get()));
  String adresse;
  uint16_t port = 1;
  s->GetInformationsAdressePubliqueTCP(adresse, port);
  EXPECT_EQ(adresse, u"");
  EXPECT_EQ(port, 0);

  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><InformationsAdressePubliqueTCP VERSION=\"1\"><Adresse>b.fr</Adresse><Port>8443</Port>"
      u"</InformationsAdressePubliqueTCP></ROOT>"));
  s = TRef<IStockageParametresConnexionServeur>(Nouveau<TStockageParametresConnexionServeur>(p.Get()));
  s->SetInformationsAdressePubliqueTCP(u"b.fr", 8443);
  EXPECT_EQ(p->FSauvegardes, 0);
  s->SetInformationsAdressePubliqueTCP(u"b.fr", 9443);
  EXPECT_EQ(p->FSauvegardes, 1);
  EXPECT_EQ(p->Texte(), u"<ROOT><InformationsAdressePubliqueTCP VERSION=\"1\"><Adresse>b.fr</Adresse>"
                        u"<Port>9443</Port></InformationsAdressePubliqueTCP></ROOT>");
}

TEST(ParamSignalementUdp, ProtocolesEtCoherence) {
  EXPECT_FALSE(TParamSignalementUdp::CreateStd(0).AuMoinsUnProtocoleActif());
  TParamSignalementUdp p = TParamSignalementUdp::CreateStd(21200);
  EXPECT_TRUE(p.AuMoinsUnProtocoleActif());
  EXPECT_TRUE(p.ParamCoherents());
  EXPECT_EQ(AdresseSocketVersChaine(p.AdresseGroupeMulticastV4), u"239.192.0.48");
  p.AdresseGroupeMulticastV4 = p.AdresseGroupeMulticastV6;
  EXPECT_FALSE(p.ParamCoherents());
  // A group that is never joined does not matter.
  p.JoindreGroupeMulticastV4 = false;
  EXPECT_TRUE(p.ParamCoherents());
  p.EcouterIpV6 = true;
  p.AdresseGroupeMulticastV6 = TypeAdresseSocket();
  EXPECT_FALSE(p.ParamCoherents());
}

} // namespace ParametresConnexionServeurTest
