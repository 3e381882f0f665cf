// The remote-administration settings as the section keeps them, and the
// manager's handling of them without a running controller.
#include "communication/UtilitairesWinsock.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/remoteadmin/StockageInfosAdministrationADistance.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace AdministrationADistanceTest {

using namespace Quorlin;
using QuorlinTest::TPersistanceMemoire;

struct TReglagesEssai {
  String Nom = u"avant";
  String Descriptif = u"avant";
  bool TcpActif = true;
  String Adresse = u"avant";
  uint16_t Port = 1;
  TypeBlocsIp Blocs{ChaineVersBlocIp(u"1.2.3.4/32")};
  String Empreinte = u"avant";
};

TReglagesEssai Lire(TPersistanceMemoire* APersistance) {
  TReglagesEssai r;
  TStockageInfosAdministrationADistance::Lire(APersistance, r.Nom, r.Descriptif, r.TcpActif, r.Adresse, r.Port,
                                             r.Blocs, r.Empreinte);
  return r;
}

TEST(StockageInfosAdministrationADistance, SansTcpLEcouteSeRelitVide) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TStockageInfosAdministrationADistance::Ecrire(p.Get(), u"Lycée", u"Salle 12", false, u"10.0.0.5", 9000, {}, u"");
  EXPECT_EQ(U8(p->Texte()), "<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Lycée</NOM>"
                            "<DESCRIPTIF>Salle 12</DESCRIPTIF></PARAMETRESADMINISTRATIONADISTANCE></ROOT>");
  const TReglagesEssai r = Lire(p.Get());
  EXPECT_EQ(r.Nom, u"Lycée");
  EXPECT_EQ(r.Descriptif, u"Salle 12");
  EXPECT_FALSE(r.TcpActif);
  EXPECT_EQ(r.Adresse, u"");
  EXPECT_EQ(r.Port, 0);
  EXPECT_TRUE(r.Blocs.empty());
  EXPECT_EQ(r.Empreinte, u"");
}

TEST(StockageInfosAdministrationADistance, SectionComplete) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  const TypeBlocsIp blocs{ChaineVersBlocIp(u"192.168.1.0/24"), ChaineVersBlocIp(u"::1/128")};
  TStockageInfosAdministrationADistance::Ecrire(p.Get(), u"N", u"D", true, u"::", 8295, blocs, u"AB01");
  EXPECT_EQ(U8(p->Texte()), "<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>N</NOM>"
                            "<DESCRIPTIF>D</DESCRIPTIF><TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>::</ADRESSEECOUTE>"
                            "<PORTTCP>8295</PORTTCP><ADRESSESAUTORISEES>192.168.1.0/24</ADRESSESAUTORISEES>"
                            "<ADRESSESAUTORISEES>::1/128</ADRESSESAUTORISEES>"
                            "<EMPREINTECERTIFICAT>AB01</EMPREINTECERTIFICAT></PARAMETRESADMINISTRATIONADISTANCE></ROOT>");
  const TReglagesEssai r = Lire(p.Get());
  EXPECT_TRUE(r.TcpActif);
  EXPECT_EQ(r.Adresse, u"::");
  EXPECT_EQ(r.Port, 8295);
  ASSERT_EQ(r.Blocs.size(), 2u);
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[1]), BlocIpVersChaine(blocs[1]));
  EXPECT_EQ(r.Empreinte, u"AB01");
}

TEST(StockageInfosAdministrationADistance, UnBlocIlliSibleEstIgnoreLesAutresGardes) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><ADRESSESAUTORISEES>10.1.0.0/16</ADRESSESAUTORISEES>"
      u"<ADRESSESAUTORISEES>10.0.0.1/40</ADRESSESAUTORISEES><ADRESSESAUTORISEES>pas un bloc</ADRESSESAUTORISEES>"
      u"<ADRESSESAUTORISEES>172.16.0.0/12</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE></ROOT>"));
  const TReglagesEssai r = Lire(p.Get());
  ASSERT_EQ(r.Blocs.size(), 2u);
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[0]), u"10.1.0.0/16");
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[1]), u"172.16.0.0/12");
}

TEST(StockageInfosAdministrationADistance, SansSectionRienNEstTouche) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  const TReglagesEssai r = Lire(p.Get());
  const TReglagesEssai avant;
  EXPECT_EQ(r.Nom, avant.Nom);
  EXPECT_TRUE(r.TcpActif);
  EXPECT_EQ(r.Port, 1);
  EXPECT_EQ(r.Blocs.size(), 1u);
}

// Without a local socket the manager keeps its settings and opens nothing.
TEST(GestionAdministrationADistance, PortParDefautEtReinitialisation) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TypeCollaborateursAdministrationADistance c;
  c.Persistance = TRef<IPersistanceParametresApplicatif>(p.Get());
  TRef<TGestionAdministrationADistance> g(Nouveau<TGestionAdministrationADistance>(c, nullptr, u"ADMINRODURUZIVA"));
  g->SetPortTCPParDefaut(PortAdministrationADistanceParDefaut);
  TypeParametresAdministrationDistance r;
  TypeBlocsIp blocs;
  String message;
  g->GetParametresAdministration(r, blocs, message);
  EXPECT_FALSE(r.Activer);
  EXPECT_EQ(r.AdresseEcoute, u"0.0.0.0");
  EXPECT_EQ(r.PortTCP, 8295);
  EXPECT_TRUE(blocs.empty());
  EXPECT_EQ(p->FSauvegardes, 1);
  // A stored port is kept.
  g->SetParametresAdministration(false, u"::", 9100);
  TRef<TGestionAdministrationADistance> g2(Nouveau<TGestionAdministrationADistance>(c, nullptr, u"ADMINRODURUZIVA"));
  g2->SetPortTCPParDefaut(PortAdministrationADistanceParDefaut);
  g2->GetParametresAdministration(r, blocs, message);
  // TCP off: the listening is not stored, the default comes back.
  EXPECT_EQ(r.PortTCP, 8295);
  g2->SetParametresAdministration(true, u"::", 9100);
  g2->InitialiserParametres();
  g2->GetParametresAdministration(r, blocs, message);
  EXPECT_FALSE(r.Activer);
  EXPECT_EQ(r.PortTCP, 8295);
  g->Liberer();
  g2->Liberer();
}

TEST(GestionAdministrationADistance, DescriptionDuServiceAvecLesLibelles) {
  const struct {
    const char16_t* Nom;
    const char16_t* Descriptif;
    const char16_t* Attendu;
  } cas[] = {
      {u"Lycée", u"Salle 12", u"Contrôleur (Lycée - Salle 12)"},
      {u"  Lycée ", u"", u"Contrôleur (Lycée)"},
      {u"", u"Salle 12", u"Contrôleur (Salle 12)"},
      {u" ", u"\t", u"Contrôleur"},
      {u"", u"", u"Contrôleur"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TGestionAdministrationADistance::DescriptionService(u"Contrôleur", c.Nom, c.Descriptif), c.Attendu)
        << U8(String(c.Nom)) << "|" << U8(String(c.Descriptif));
}

} // namespace AdministrationADistanceTest
