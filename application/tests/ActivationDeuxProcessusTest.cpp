// Feature activation between two real processes over a local pipe: the
// serving process holds the set, the test process is its client.
#include "application/ActivationFonctionnalite.h"
#include "application/tests/RecepteurFonctionnalitesEssai.h"
#include "application/tests/ProcessusEnfantEssai.h"
#include "communication/tests/ProcessusCanauxEssai.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace ActivationDeuxProcessusTest {
using namespace Quorlin;

// What a client calls to change the set (in the controller, the SOAP port).
struct IServiceActivationEssai : IInterface {
  QL_INTERFACE(IServiceActivationEssai, IInterface, "{6C1F0A52-8E3B-4D7A-9B21-5F4E3D2C1B0A}")
  virtual bool SetActivation(const String& AIdentifiant, bool AActif) = 0;
};

} // namespace ActivationDeuxProcessusTest

namespace Quorlin {
using ActivationDeuxProcessusTest::IServiceActivationEssai;
QL_SERVICE_INVOCABLE(IServiceActivationEssai, (SetActivation, AIdentifiant, AActif))
} // namespace Quorlin

namespace ActivationDeuxProcessusTest {
using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TServiceActivationEssai : public TImplemente<TServiceInvocable, IServiceActivationEssai> {
  QL_CLASSE(TServiceActivationEssai, TServiceInvocable)
public:
  TServiceActivationEssai(TListeProxiesServicesInvocables* AListe, IActivationFonctionnalite* AActivation)
      : TImplemente(AListe), FActivation(AActivation) {}
  bool SetActivation(const String& AIdentifiant, bool AActif) override {
    return FActivation->SetActivation(AIdentifiant, AActif);
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceActivationEssai>(AutorisationChiffrementFixe));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  TRef<IActivationFonctionnalite> FActivation;
};

// The serving process's body, as the controller assembles these pieces: the
// set (three features already on), its notification declared on the
// interlocutor, and the initialisation notifier that greets each new peer.
void ServirActivation(const String& ANomTube) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TServeurCanauxEssai serveur(attente.Get(), ANomTube);
  IInterlocuteur* interlocuteur = serveur.Interlocuteur()->CommeInterlocuteur();
  TGestionnaireInvocateursMultiplesCS* gestionnaire = serveur.Interlocuteur()->GetGestionnaireInvocateursMultiplesCS();
  TRef<TActivationFonctionnaliteServeur> activation(
      Nouveau<TActivationFonctionnaliteServeur>(nullptr, gestionnaire));
  TDeclProxyNotification::Declarer<TNotifActivationFonctionnalite>(
      gestionnaire, CreerInvocateurNotificationInterlocuteur(interlocuteur, TypeClientCanauxEssai).Get());
  for (const char16_t* id : {u"c", u"a", u"b"}) activation->SetActivation(id, true);
  TRef<IAbonneurInterlocuteurPourNotifieurInitialisation> abonneur(
      Nouveau<TAbonneurInterlocuteurPourNotifieurInitialisation>(interlocuteur));
  abonneur->AjouterNotifieur(activation.Get());
  TRef<TServiceActivationEssai> service(
      Nouveau<TServiceActivationEssai>(serveur.Interlocuteur()->GetListeProxies(), activation.Get()));
  std::printf("\npret\n");
  std::fflush(stdout);
  for (;;) AttendreQue(attente.Get(), [] { return false; }, 3600000);
}

using Liste = std::vector<String>;

// A client of the serving process, subscribed before connecting: the
// greeting may come with the proxies.  A second client also sees the first
// one through the server, so the server's image is told by its identifier.
class TClientConnecte {
public:
  TClientConnecte(IAttente* AAttente, const String& ANomTube)
      : FAttente(AAttente),
        Client(AAttente,
               [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
                 FConnecteur = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientTubeNomme>(
                     AAttente, ANomTube, AFabrique, VersionEnveloppeProgrammes, 0xC0000000, 0));
                 return FConnecteur;
               }),
        Recepteur(Nouveau<EssaiActivation::TRecepteurFonctionnalitesEssai>()) {
    Client.Notifications().GetInvocateur<INotifCSActivationFonctionnalite>()->Abonner(Recepteur.Get(), false);
  }

  // AIdServeur empty: the only peer there is.
  bool Connecter(const TGUID& AIdServeur = TGUID()) {
    FConnecteur->Activer(true);
    AttendreQue(FAttente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : Client.Interlocuteur()->GetInterlocuteursConnectes())
        if (i->EstImage() && (AIdServeur.EstVide() || i->GetIdInterlocuteurOrig() == AIdServeur)) FServeur = i;
      return bool(FServeur);
    });
    if (!FServeur) return false;
    FServeur->ChargerProxies(&Client.Notifications());
    return true;
  }
  TGUID IdServeur() const { return FServeur ? FServeur->GetIdInterlocuteurOrig() : TGUID(); }
  TRef<IServiceActivationEssai> Service() {
    return Supports<IServiceActivationEssai>(FServeur->GetListeProxies()->GetServiceDeGuid(IServiceActivationEssai::IID));
  }

private:
  TRef<IAttente> FAttente;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<IInterlocuteur> FServeur;

public:
  TClientCanauxEssai Client;
  TRef<EssaiActivation::TRecepteurFonctionnalitesEssai> Recepteur;
};

} // namespace

// The body of the serving process (started by the test below).
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  ServirActivation(U(nom));
}

// The client's side, run in a fresh process by the test below.
TEST(ActivationDeuxProcessus, DISABLED_Client) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Activation";
  TProcessusServeurEssai serveur;
  ASSERT_TRUE(serveur.Demarrer(CheminProgrammeCourant(), nom));

  // A peer that attaches gets the three features at once, and only it.
  TClientConnecte premier(attente.Get(), nom);
  ASSERT_TRUE(premier.Connecter());
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !premier.Recepteur->Recus().empty(); }));
  EXPECT_EQ(premier.Recepteur->Recus(), std::vector<Liste>{(Liste{u"a", u"b", u"c"})});

  TClientConnecte second(attente.Get(), nom);
  ASSERT_TRUE(second.Connecter(premier.IdServeur()));
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !second.Recepteur->Recus().empty(); }));
  TRef<IServiceActivationEssai> service = second.Service();
  ASSERT_TRUE(service);

  // Every change, even none, reaches every peer with the whole set.
  EXPECT_TRUE(service->SetActivation(u"d", true));
  EXPECT_FALSE(service->SetActivation(u"absent", false));
  const Liste avecD{u"a", u"b", u"c", u"d"};
  for (TClientConnecte* c : {&premier, &second})
    EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return c->Recepteur->Recus().size() >= 3; }));
  // The second peer's greeting went to it alone: the first one saw nothing
  // between its own greeting and the two changes.
  const std::vector<Liste> attendu{Liste{u"a", u"b", u"c"}, avecD, avecD};
  EXPECT_EQ(premier.Recepteur->Recus(), attendu);
  EXPECT_EQ(second.Recepteur->Recus(), attendu);
}

// In a process of its own: tests run before it in this program may have
// emptied the class registries that remote calls read.
TEST(ActivationDeuxProcessus, ChaquePairRecoitLEnsembleALArriveeEtAChaqueChangement) {
  const std::string programme = CheminProgrammeCourant();
  const auto r = ProcessusEnfantEssai::LancerEnfant([&] {
    execl(programme.c_str(), programme.c_str(), "--gtest_filter=ActivationDeuxProcessus.DISABLED_Client",
          "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    return 127;
  });
  EXPECT_EQ(r.Statut, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test."), std::string::npos) << r.Sortie;
}

} // namespace ActivationDeuxProcessusTest
