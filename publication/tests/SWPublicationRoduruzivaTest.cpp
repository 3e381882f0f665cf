// The publication service over a publication manager that records what it
// is asked: the stop, change and restart around a setting changed in
// service, the ports refused before it, the declared faults, the rich
// clients' external settings.
#include "application/ParametresConnexionClientRiche.h"
#include "communication/tests/OutilsTcp.h"
#include "foundation/DictionnaireExtensions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "publication/AdminServeurPublication.h"
#include "publication/ErreursActivationDesactivationServeur.h"
#include "publication/SWPublicationRoduruziva.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace SWPublicationRoduruzivaTest {

using namespace Quorlin;

// Event log that drops what it is given; it is there only so that the service finds this extension
// when it is registered.
class TJournalPublicationEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>&, int32_t, const String&) override {}
};

// The refusal the fake manager throws when clients are connected. Its last text is the one
// expected later in the declared fault.
class TClientsConnectesEssai : public EErreurArretMiseEnServiceClientsConnectes {
public:
  TClientsConnectesEssai() : EErreurArretMiseEnServiceClientsConnectes(u"", {}, u"Arrêt", u"2 clients connectés") {}
};

// Publication manager that opens nothing. Each start, stop and setter the tests care about adds a
// line to Appels, in the order received, and the public flags choose which step fails. Getters are
// not recorded, so the service may read as often as it likes without disturbing the expected
// lists.
class TGestionPublicationEssai : public TImplemente<TObjetInterfacable, IAdministrationGestionPublication> {
public:
  TRef<IInvocateurMultiple<IAbonneGestionPublication>> GetAbonnesGestionPublication() override { return nullptr; }
  bool EstEnService() override { return EnService; }
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override {
    // The reason is written as a number, followed by " verifier" only when a check of the clients
    // is requested: "Arreter motif=3 verifier" against "Arreter motif=0".
    Appels.push_back(u"Arreter motif=" + IntToStr(int(AContexte.Motif)) +
                     (AContexte.VerifierClients ? u" verifier" : u""));
    // Thrown after the call is recorded and before the state changes: a refused stop appears in
    // Appels while the manager stays in service.
    if (AContexte.VerifierClients && ClientsConnectes) throw TClientsConnectesEssai();
    EnService = false;
  }
  void MettreEnService(const TypeContexteActivation&) override {
    Appels.push_back(u"Mettre");
    // The flag is left as it was, so a failed start after a stop leaves the manager out of
    // service.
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
  // The starting ports. Tests that resend these values expect the service to see no change in
  // them.
  uint16_t PortUdp = 49300, PortTcp = 49310;
  std::vector<String> Appels;
};

class SWPublication : public ::testing::Test {
protected:
  // Gives the service class its dependencies. The rich clients' settings are optional, which lets
  // a test run the service with and without them.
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
  // The dependencies are held by the class and not by an instance, so they would otherwise last
  // into the next test.
  void TearDown() override { TSWPublicationRoduruziva::LibererClassVar(); }

  // Runs the operation through the service's description, as a published call would reach it, but
  // with values already decoded: no XML and no HTTP are involved.
  static TValeurSoap Appeler(const char16_t* AOperation, std::vector<TValeurSoap> AParametres = {}) {
    return TSWPublicationRoduruziva::Description().Operation(AOperation)->Executer(AParametres);
  }
  static TValeurSoap Infos(bool AUdp, uint16_t APortUdp, uint16_t APortTcp) {
    // The fields go by position: UDP on or off, UDP port, TCP port. Hence Fils[2] is the TCP port
    // in the checks below.
    return TValeurSoap::Objet({ValeurSoap(AUdp), ValeurSoap(APortUdp), ValeurSoap(APortTcp)});
  }

  TRef<TGestionPublicationEssai> Gestion{Nouveau<TGestionPublicationEssai>()};
  // Must stay declared before ClientRiche, whose initialiser uses it: members are initialised in
  // the order of their declaration.
  TRef<QuorlinTest::TPersistanceMemoire> Fichier{Nouveau<QuorlinTest::TPersistanceMemoire>()};
  TRef<TParametresConnexionClientRiche> ClientRiche{Nouveau<TParametresConnexionClientRiche>(Fichier.Get())};
};

TEST_F(SWPublication, UnChangementEnServiceArreteEcritEtRedemarreUneFois) {
  Inscrire(false);
  const String arretSansVerifier = u"Arreter motif=0";
  // New ports the controller could open.
  const uint16_t tcp = QuorlinTest::PortLibre(FamilleIPv4), udp = QuorlinTest::PortUdpLibre();
  struct Cas {
    const char* Nom;
    bool EnService;
    TValeurSoap Nouveaux;
    std::vector<String> Appels;
  };
  // The expected lists fix the order as well as the content: one stop, then a setter for each
  // value that differs, then one start. With three changes there is still a single stop and a
  // single start.
  const Cas cas[] = {
      {"same values: nothing", true, Infos(true, 49300, 49310), {}},
      {"TCP port in service", true, Infos(true, 49300, tcp), {arretSansVerifier, u"SetPortTCP", u"Mettre"}},
      {"all three in service",
       true,
       Infos(false, udp, tcp),
       {arretSansVerifier, u"SetActiverUDP", u"SetPortUDP", u"SetPortTCP", u"Mettre"}},
      {"out of service: no start", false, Infos(true, 49300, tcp), {u"SetPortTCP"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The manager is shared by all the cases, so its whole state is set again each time, and the
    // record of calls is emptied last.
    Gestion->EnService = c.EnService;
    Gestion->ClientsConnectes = true;  // never checked for a change of settings
    Gestion->Udp = true;
    Gestion->PortUdp = 49300;
    Gestion->PortTcp = 49310;
    Gestion->Appels.clear();
    Appeler(u"SetParametresPublication", {c.Nouveaux});
    EXPECT_EQ(Gestion->Appels, c.Appels);
    // The service ends in the state it began in: stopped and started again if it was running,
    // never started if it was not.
    EXPECT_EQ(Gestion->EnService, c.EnService);
    const TValeurSoap lu = Appeler(u"GetParametresPublication");
    ASSERT_EQ(lu.Fils.size(), 3u);
    // The new port is read back through the service and compared as text, the form in which both
    // values carry it.
    EXPECT_EQ(lu.Fils[2].Texte, c.Nouveaux.Fils[2].Texte);
  }
}

TEST_F(SWPublication, LesRefusVoyagentCommeFautesDeclarees) {
  Inscrire(false);
  Gestion->ClientsConnectes = true;
  try {
    // The argument says whether the stop is confirmed. False asks the manager to check the
    // clients, and the fake then refuses.
    Appeler(u"ArreterMiseEnService", {TValeurSoap::Objet({ValeurSoap(false)})});
    ADD_FAILURE() << "stopped with clients connected";
  } catch (const EExceptionRemotableSoap& e) {
    EXPECT_EQ(e.NomFaute(), u"REDesactivationImpossibleClientsConnectes");
    EXPECT_EQ(e.Message(), u"2 clients connectés");
  }
  EXPECT_TRUE(Gestion->EnService);
  // The attempt was made once, with the check, and was not followed by a second one without it.
  EXPECT_EQ(Gestion->Appels, std::vector<String>{u"Arreter motif=3 verifier"});
  // The clients are still connected, and the fake would throw if asked to check them: a confirmed
  // stop succeeds because it does not ask.
  Appeler(u"ArreterMiseEnService", {TValeurSoap::Objet({ValeurSoap(true)})});
  EXPECT_FALSE(Gestion->EnService);

  Gestion->MotDePasseInvalide = true;
  // The manager is out of service after the confirmed stop, so this call really tries to start it.
  try {
    Appeler(u"MettreEnService");
    ADD_FAILURE() << "started";
  } catch (const EExceptionRemotableSoap& e) {
    EXPECT_EQ(e.NomFaute(), u"REMiseEnServiceImpossibleMdpSPRNonValide");
  }
  // The restart after a change fails the same way: the setting stays
  // written, the controller out of service.
  Gestion->EnService = true;
  // A port that can be opened, so that the exception comes from the restart and not from the
  // refusal of the port beforehand.
  const uint16_t tcp = QuorlinTest::PortLibre(FamilleIPv4);
  EXPECT_THROW(Appeler(u"SetParametresPublication", {Infos(true, 49300, tcp)}), EExceptionRemotableSoap);
  EXPECT_EQ(Gestion->PortTcp, tcp);
  EXPECT_FALSE(Gestion->EnService);
}

// A port the controller could not listen on is refused before it leaves
// service: it stays in service on its settings.  Only the ports that change
// are tried.
TEST_F(SWPublication, UnPortQueLeControleurNePeutOuvrirEstRefuseAvantLArret) {
  Inscrire(false);
  const int tenu = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const TypeAdresseSocket boucle = QuorlinTest::Adresse(FamilleIPv4, u"0.0.0.0", 0);
  ASSERT_EQ(::bind(tenu, reinterpret_cast<const sockaddr*>(&boucle), sizeof(sockaddr_in)), 0);
  ASSERT_EQ(::listen(tenu, 1), 0);
  const uint16_t portTenu = QuorlinTest::PortDEcoute(tenu);
  const int udpTenu = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // For UDP the bind alone is enough to hold the port; there is no listening step.
  ASSERT_EQ(::bind(udpTenu, reinterpret_cast<const sockaddr*>(&boucle), sizeof(sockaddr_in)), 0);
  TypeAdresseSocket lie;
  // getsockname reads this length as the size of the buffer, so it has to be set before the call,
  // which then gives the port the system picked.
  socklen_t l = sizeof(lie);
  ::getsockname(udpTenu, reinterpret_cast<sockaddr*>(&lie), &l);
  const uint16_t portUdpTenu = PortAdresseSocket(lie);
  // Each case changes one port and leaves the other at its current value, so the refusal can only
  // come from the port under test. The messages are compared by their beginning, since the number
  // of a held port is known only at run time.
  const struct {
    const char* Nom;
    TValeurSoap Nouveaux;
    const char* Message;
  } cas[] = {
      {"TCP port 0", Infos(true, 49300, 0), "Port 0 refusé : un port d'écoute est compris entre 1 et 65535."},
      {"TCP port held", Infos(true, 49300, portTenu), "Le contrôleur ne peut pas écouter sur 0.0.0.0, port "},
      {"UDP port 0", Infos(true, 0, 49310), "Port 0 refusé"},
      {"UDP port held", Infos(true, portUdpTenu, 49310), "Le contrôleur ne peut pas écouter sur 0.0.0.0, port "},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Gestion->Appels.clear();
    const String message = QuorlinTest::MessageDe([&] { Appeler(u"SetParametresPublication", {c.Nouveaux}); });
    EXPECT_EQ(U8(message).rfind(c.Message, 0), 0u) << U8(message);
    // No call at all, not even a stop: the port is tried before anything is asked of the manager.
    EXPECT_EQ(Gestion->Appels, std::vector<String>{});
    EXPECT_TRUE(Gestion->EnService);
    EXPECT_EQ(Gestion->PortTcp, 49310);
    EXPECT_EQ(Gestion->PortUdp, 49300);
  }
  ::close(tenu);
  ::close(udpTenu);
}

TEST_F(SWPublication, LesInfosDeConnexionExterneDesClientsLourds) {
  // In order: the designation, the external address and the external port.
  const TValeurSoap externe =
      TValeurSoap::Objet({TValeurSoap(String(u"Lycée")), TValeurSoap(String(u"ent.exemple.fr")), ValeurSoap(uint16_t(8443))});
  Inscrire(false);
  // Without the optional extension the call is accepted and has nowhere to write; it must not
  // fail.
  EXPECT_NO_THROW(Appeler(u"SetInfosConnexionExterneClientLourd", {externe}));
  // Released before the second registration, which this time includes the rich clients' settings.
  // TearDown releases that one.
  TSWPublicationRoduruziva::LibererClassVar();
  Inscrire(true);
  Appeler(u"SetInfosConnexionExterneClientLourd", {externe});
  // The whole text is compared, so the element names, their order and the version attribute are
  // part of what is checked.
  EXPECT_EQ(Fichier->Texte(), u"<ROOT><PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION>Lycée</DESIGNATION>"
                              u"<ADRESSEEXTERNE>ent.exemple.fr</ADRESSEEXTERNE><PORTEXTERNE>8443</PORTEXTERNE>"
                              u"</PARAMETRESCONNEXIONCLIENTRICHE></ROOT>");
}

} // namespace SWPublicationRoduruzivaTest
