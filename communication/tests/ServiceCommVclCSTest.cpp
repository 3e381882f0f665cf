#include "communication/ServiceCommVclCS.h"

#include "communication/Type_CommIp.h"
#include "common/foundation/ServiceQuorlin.h"
#include "platform/reseau/ComposantsSockets.h"

#include "OutilsCommunication.h"
#include "OutilsTcp.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ServiceCommVclCSTest {

namespace {

class ServiceCommVclCS : public ::testing::Test {
protected:
  bool Attendre(std::function<bool()> ATest) { return AttendreQue(FAttente.Get(), std::move(ATest)); }

  // A connector over a module, with a subscriber that records its channel
  // events.
  TRef<TConnecteurVclCS> Connecteur(ICommuniquantReseau* AModule, TAbonneEspion* AEspion) {
    TRef<TConnecteurVclCS> c(Nouveau<TConnecteurVclCS>(AModule, FAttente.Get(), nullptr));
    c->GetAbonnesCommunication()->Abonner(AEspion, false);
    return c;
  }
  static TRef<TQlServeurLicences> ModuleServeur(const TypeAdresseSocket& AAdresse) {
    TRef<TQlServeurLicences> m(Nouveau<TQlServeurLicences>(nullptr, TypeProduitsQuorlin{}, nullptr, nullptr));
    m->SetAdresseServeur(AAdresse);
    return m;
  }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

// The service follows its module: channels of its connections, its own
// deactivation, and the module's end seen at the next turn.
TEST_F(ServiceCommVclCS, LeServiceSuitSonModule) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRef<TQlServeurLicences> module = ModuleServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
  TRef<TConnecteurVclCS> serveur = Connecteur(module.Get(), espion.Get());
  serveur->Activer(true);
  EXPECT_TRUE(serveur->EstActif());
  EXPECT_EQ(espion->Evenements(), std::vector<std::string>{"activation"});
  const TypeAdresseSocket adresse =
      Adresse(FamilleIPv4, u"127.0.0.1", PortDEcoute(module->Serveur()->Socket()->SocketHandle()));
  EXPECT_EQ(PortAdresseSocket(serveur->GetAdresse()), 0);
  EXPECT_EQ(MessageDe([&] { serveur->SetAdresse(adresse); }),
            u"Impossible de modifier l'adresse après avoir activé la communication");

  TRef<TAbonneEspion> espionClient(Nouveau<TAbonneEspion>());
  TRef<TQlClient> moduleClient(Nouveau<TQlClient>(nullptr, nullptr, nullptr));
  moduleClient->SetAdresseServeur(adresse);
  TRef<TConnecteurVclCS> client = Connecteur(moduleClient.Get(), espionClient.Get());
  client->Activer(true);
  ASSERT_TRUE(Attendre([&] { return espion->A("ouverture") && espionClient->A("ouverture"); }));
  EXPECT_TRUE(client->VerifierDonneesNonLues());
  EXPECT_EQ(MessageDe([&] { serveur->VerifierDonneesNonLues(); }), u"Interface not supported");

  TBytes donnees = Octets("par le service");
  client->EnvoyerDonnees(espionClient->Canaux()[0], donnees, 0);
  ASSERT_TRUE(Attendre([&] { return espion->NbRecus() == 1; }));
  EXPECT_EQ(espion->Recus()[0], Octets("par le service"));

  // The server's stop ends the client's module by itself: its service sees it.
  serveur->Activer(false);
  EXPECT_FALSE(serveur->EstActif());
  EXPECT_FALSE(module->GetActif());
  EXPECT_EQ(espion->Evenements().back(), "desactivation");
  ASSERT_TRUE(Attendre([&] { return espionClient->A("desactivation"); }));
  EXPECT_FALSE(client->EstActif());
  EXPECT_TRUE(espionClient->A("fermeture"));
}

// A module that cannot listen leaves the service inactive, and the failure
// names the program that holds the port.
TEST_F(ServiceCommVclCS, PortDejaUtilise) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  const int occupant = EcouteBoucleLocale();
  ASSERT_GE(occupant, 0);
  const uint16_t port = PortDEcoute(occupant);

  TRef<TQlServeurLicences> module = ModuleServeur(Adresse(FamilleIPv4, u"127.0.0.1", port));
  TRef<TConnecteurVclCS> connecteur = Connecteur(module.Get(), espion.Get());
  const String message = MessageDe([&] { connecteur->Activer(true); });
  EXPECT_EQ(message, EActivationImpossible(port).GetTexte());
  EXPECT_NE(message.find(u"car l'application"), String::npos);
  EXPECT_FALSE(connecteur->EstActif());
  EXPECT_FALSE(module->GetActif());
  AttendreQue(FAttente.Get(), [] { return false; }, 100);
  EXPECT_TRUE(espion->Evenements().empty());
  close(occupant);
}

// A client module that cannot even start connecting fails the activation
// at once instead of leaving it waiting.
TEST_F(ServiceCommVclCS, ClientQuiNePeutPasSeConnecter) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRef<TQlClient> module(Nouveau<TQlClient>(nullptr, nullptr, nullptr));  // no address
  TRef<TConnecteurVclCS> connecteur = Connecteur(module.Get(), espion.Get());
  EXPECT_EQ(MessageDe([&] { connecteur->Activer(true); }), u"Échec de l'ouverture du canal de communication.");
  EXPECT_FALSE(connecteur->EstActif());
  AttendreQue(FAttente.Get(), [] { return false; }, 100);
  EXPECT_TRUE(espion->Evenements().empty());
}

// Once the application stops, the service refuses to start and the module
// stays inactive.  (In a child process: the stop lasts for the process.)
TEST_F(ServiceCommVclCS, DemarrageRefusePendantLArretDeLApplication) {
  // The socket components' watching thread may run: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TRef<TQlServeurLicences> module = ModuleServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
        TRef<IServiceCommunication> service = CreerServiceCommVclCS(module.Get(), FAttente.Get());
        TServicesApplication::Arreter(TypeDeclenchementServiceQuorlin::dsiIdle);
        const String message = MessageDe([&] { service->Demarrer(); });
        // _exit skips the fixture's end: the child's own folder goes here.
        std::error_code ignore;
        std::filesystem::remove_all(FEnvironnement.Dossier(), ignore);
        _exit(message == u"Arrêt de l'application en cours..." && !module->GetActif() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace

}  // namespace ServiceCommVclCSTest
