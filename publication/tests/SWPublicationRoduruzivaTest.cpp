// The publication service over a publication manager that records what it
// is asked: the stop, change and restart around a setting changed in
// service, the declared faults, the rich clients' external settings.
#include "application/ParametresConnexionClientRiche.h"
#include "foundation/DictionnaireExtensions.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "publication/AdminServeurPublication.h"
#include "publication/ErreursActivationDesactivationServeur.h"
#include "publication/SWPublicationRoduruziva.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

namespace SWPublicationRoduruzivaTest {

using namespace Quorlin;

class TJournalPublicationEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>&, int32_t, const String&) override {}
};

class TClientsConnectesEssai : public EErreurArretMiseEnServiceClientsConnectes {
public:
  TClientsConnectesEssai() : EErreurArretMiseEnServiceClientsConnectes(u"", {}, u"Arrêt", u"2 clients connectés") {}
};

class TGestionPublicationEssai : public TImplemente<TObjetInterfacable, IAdministrationGestionPublication> {
public:
  TRef<IInvocateurMultiple<IAbonneGestionPublication>> GetAbonnesGestionPublication() override { return nullptr; }
  bool EstEnService() override { return EnService; }
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override {
    Appels.push_back(u"Arreter motif=" + IntToStr(int(AContexte.Motif)) +
                     (AContexte.VerifierClients ? u" verifier" : u""));
    if (AContexte.VerifierClients && ClientsConnectes) throw TClientsConnectesEssai();
    EnService = false;
  }
  void MettreEnService(const TypeContexteActivation&) override {
    Appels.push_back(u"Mettre");
    if (MotDePasseInvalide) throw EErreurMiseEnServiceMdPAdminNonValide(u"", u"mot de passe");
    EnService = true;
  }
  bool GetIndicateurPublication() override { return EnService; }
  void InitialiserParametres() override { Appels.push_back(u"Initialiser"); }
  void DeconnecterSession(const TGUID&) override {}
  bool GetActiverUDP() override { return Udp; }
  void SetActiverUDP(bool A) override {
    Appels.push_back(u"SetActiverUDP");
    Udp = A;
  }
  uint16_t GetPortUDP() override { return PortUdp; }
  void SetPortUDP(uint16_t A) override {
    Appels.push_back(u"SetPortUDP");
    PortUdp = A;
  }
  void SetAdresseGroupeMulticastIPV4(const TypeAdresseSocket&) override {}
  TypeAdresseSocket GetAdresseGroupeMulticastIPV4() override { return {}; }
  uint16_t GetPortTCP() override { return PortTcp; }
  void SetPortTCP(uint16_t A) override {
    Appels.push_back(u"SetPortTCP");
    PortTcp = A;
  }
  void SetAdresseEcoute(const String&) override {}
  String GetAdresseEcoute() override { return {}; }

  bool EnService = true, ClientsConnectes = false, MotDePasseInvalide = false, Udp = true;
  uint16_t PortUdp = 49300, PortTcp = 49310;
  std::vector<String> Appels;
};

class SWPublication : public ::testing::Test {
protected:
  void Inscrire(bool AAvecClientRiche) {
    TDictionnaireExtensions d;
    d.AjouterExtension(IAdminJournalEvenement::IID, static_cast<IAdminJournalEvenement*>(Nouveau<TJournalPublicationEssai>()));
    d.AjouterExtension(IAdministrationGestionPublication::IID,
                       static_cast<IAdministrationGestionPublication*>(Gestion.Get()));
    if (AAvecClientRiche)
      d.AjouterExtension(IParametresConnexionClientRiche::IID,
                         static_cast<IParametresConnexionClientRiche*>(ClientRiche.Get()));
    TSWPublicationRoduruziva::AffecterClassVar(&d);
  }
  void TearDown() override { TSWPublicationRoduruziva::LibererClassVar(); }

  static TValeurSoap Appeler(const char16_t* AOperation, std::vector<TValeurSoap> AParametres = {}) {
    return TSWPublicationRoduruziva::Description().Operation(AOperation)->Executer(AParametres);
  }
  static TValeurSoap Infos(bool AUdp, uint16_t APortUdp, uint16_t APortTcp) {
    return TValeurSoap::Objet({ValeurSoap(AUdp), ValeurSoap(APortUdp), ValeurSoap(APortTcp)});
  }

  TRef<TGestionPublicationEssai> Gestion{Nouveau<TGestionPublicationEssai>()};
  TRef<QuorlinTest::TPersistanceMemoire> Fichier{Nouveau<QuorlinTest::TPersistanceMemoire>()};
  TRef<TParametresConnexionClientRiche> ClientRiche{Nouveau<TParametresConnexionClientRiche>(Fichier.Get())};
};

TEST_F(SWPublication, UnChangementEnServiceArreteEcritEtRedemarreUneFois) {
  Inscrire(false);
  const String arretSansVerifier = u"Arreter motif=0";
  struct Cas {
    const char* Nom;
    bool EnService;
    TValeurSoap Nouveaux;
    std::vector<String> Appels;
  };
  const Cas cas[] = {
      {"same values: nothing", true, Infos(true, 49300, 49310), {}},
      {"TCP port in service", true, Infos(true, 49300, 49311), {arretSansVerifier, u"SetPortTCP", u"Mettre"}},
      {"all three in service",
       true,
       Infos(false, 49301, 49311),
       {arretSansVerifier, u"SetActiverUDP", u"SetPortUDP", u"SetPortTCP", u"Mettre"}},
      {"out of service: no start", false, Infos(true, 49300, 49311), {u"SetPortTCP"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Gestion->EnService = c.EnService;
    Gestion->ClientsConnectes = true;  // never checked for a change of settings
    Gestion->Udp = true;
    Gestion->PortUdp = 49300;
    Gestion->PortTcp = 49310;
    Gestion->Appels.clear();
    Appeler(u"SetParametresPublication", {c.Nouveaux});
    EXPECT_EQ(Gestion->Appels, c.Appels);
    EXPECT_EQ(Gestion->EnService, c.EnService);
    const TValeurSoap lu = Appeler(u"GetParametresPublication");
    ASSERT_EQ(lu.Fils.size(), 3u);
    EXPECT_EQ(lu.Fils[2].Texte, c.Nouveaux.Fils[2].Texte);
  }
}

TEST_F(SWPublication, LesRefusVoyagentCommeFautesDeclarees) {
  Inscrire(false);
  Gestion->ClientsConnectes = true;
  try {
    Appeler(u"ArreterMiseEnService", {TValeurSoap::Objet({ValeurSoap(false)})});
    ADD_FAILURE() << "stopped with clients connected";
  } catch (const EExceptionRemotableSoap& e) {
    EXPECT_EQ(e.NomFaute(), u"REDesactivationImpossibleClientsConnectes");
    EXPECT_EQ(e.Message(), u"2 clients connectés");
  }
  EXPECT_TRUE(Gestion->EnService);
  EXPECT_EQ(Gestion->Appels, std::vector<String>{u"Arreter motif=3 verifier"});
  Appeler(u"ArreterMiseEnService", {TValeurSoap::Objet({ValeurSoap(true)})});
  EXPECT_FALSE(Gestion->EnService);

  Gestion->MotDePasseInvalide = true;
  try {
    Appeler(u"MettreEnService");
    ADD_FAILURE() << "started";
  } catch (const EExceptionRemotableSoap& e) {
    EXPECT_EQ(e.NomFaute(), u"REMiseEnServiceImpossibleMdpSPRNonValide");
  }
  // The restart after a change fails the same way: the setting stays
  // written, the controller out of service.
  Gestion->EnService = true;
  EXPECT_THROW(Appeler(u"SetParametresPublication", {Infos(true, 49300, 50000)}), EExceptionRemotableSoap);
  EXPECT_EQ(Gestion->PortTcp, 50000);
  EXPECT_FALSE(Gestion->EnService);
}

TEST_F(SWPublication, LesInfosDeConnexionExterneDesClientsLourds) {
  const TValeurSoap externe =
      TValeurSoap::Objet({TValeurSoap(String(u"Lycée")), TValeurSoap(String(u"ent.exemple.fr")), ValeurSoap(uint16_t(8443))});
  Inscrire(false);
  EXPECT_NO_THROW(Appeler(u"SetInfosConnexionExterneClientLourd", {externe}));
  TSWPublicationRoduruziva::LibererClassVar();
  Inscrire(true);
  Appeler(u"SetInfosConnexionExterneClientLourd", {externe});
  EXPECT_EQ(Fichier->Texte(), u"<ROOT><PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION>Lycée</DESIGNATION>"
                              u"<ADRESSEEXTERNE>ent.exemple.fr</ADRESSEEXTERNE><PORTEXTERNE>8443</PORTEXTERNE>"
                              u"</PARAMETRESCONNEXIONCLIENTRICHE></ROOT>");
}

} // namespace SWPublicationRoduruzivaTest
