// The user base served by one real process, its notifiers received by
// another over a local pipe.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "communication/tests/OutilsCommunication.h"
#include "userbase/NotifieursBaseUtilisateurs.h"
#include "userbase/tests/NetBaseUTIEssai.h"

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiBaseXiUTI;

namespace EssaiDeuxProcessusBaseUti {

struct IServiceBaseUtiEssai : IInterface {
  QL_INTERFACE(IServiceBaseUtiEssai, IInterface, "{3E9A51C7-2B84-4D0F-9C6E-8A17F5D2B460}")
  // Three changes of one user in one transaction.
  virtual void RenommerTroisFois() = 0;
  // A change in a nested transaction that is validated, then the outer one
  // cancelled.
  virtual void RenommerPuisAnnuler() = 0;
  virtual void ChangerEtatServeurs() = 0;
};

} // namespace EssaiDeuxProcessusBaseUti

namespace Quorlin {
using EssaiDeuxProcessusBaseUti::IServiceBaseUtiEssai;
QL_SERVICE_INVOCABLE(IServiceBaseUtiEssai, (RenommerTroisFois), (RenommerPuisAnnuler), (ChangerEtatServeurs))
} // namespace Quorlin

namespace EssaiDeuxProcessusBaseUti {

class TServiceBaseUtiEssai : public TImplemente<TServiceBaseUtilisateurs, IServiceBaseUtiEssai> {
  QL_CLASSE(TServiceBaseUtiEssai, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void RenommerTroisFois() override {
    const uint32_t u = Utilisateur();
    TRef<ITransactionBase> t = DemarrerTransaction(false);
    for (const char16_t* nom : {u"A", u"B", u"C"}) Renommer(u, nom);
    t->Valider();
  }
  void RenommerPuisAnnuler() override {
    const uint32_t u = Utilisateur();
    TRef<ITransactionBase> externe = DemarrerTransaction(false);
    TRef<ITransactionBase> interne = DemarrerTransaction(false);
    Renommer(u, u"D");
    interne->Valider();
    externe->Annuler();
  }
  void ChangerEtatServeurs() override {
    FBaseXiUTI->GestInvocateursCS()
        ->GetInvocateur<INotifieurCSChangementEtatServeursUTI>()
        ->Invocateur()
        ->SurChangementEtatServeursUTI();
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(
        NouvelleInfoServiceInvocable<IServiceBaseUtiEssai>(AutorisationChiffrementFixe));
    AjouterProxy(TRef<IProxyServiceInvocable>(
                     Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TousLesTypesDeClient, false))
                     .Get());
  }

private:
  uint32_t Utilisateur() {
    if (FBaseXiUTI->Utilisateur()->NbArticles() == 0) NouvelUtilisateurUTI(FBaseXiUTI, u"Martin", u"amartin");
    return FBaseXiUTI->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"amartin"));
  }
  void Renommer(uint32_t ANumero, const String& ANom) {
    TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumero);
    u.Nom = ANom;
    FBaseXiUTI->Utilisateur()->ModifierArticle(ANumero, &u);
    SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
  }
};

// The serving process: a pipe server whose interlocutor is the user base's
// peer, the base's notifiers declared on it.
class TServeurBaseUtiEssai {
public:
  TServeurBaseUtiEssai(IAttente* AAttente, const String& ANomTube)
      : FTimeout(Nouveau<TTimeoutInterlocuteur>()),
        FConnecteur(Nouveau<TConnecteurServeurTubesNommes>(AAttente, ANomTube,
                                                           FabriqueEssai(AAttente, FTimeout.Get()).Get(),
                                                           VersionEnveloppeProgrammes, 0x40080003, 0)),
        FInterlocuteur(Nouveau<TInterlocuteurServiceCommunication>(RolesServeurEssai, FConnecteur.Get(), nullptr,
                                                                   false, nullptr, nullptr)),
        FBase(std::make_unique<TBaseUTIOuverte>(FInterlocuteur->CommeInterlocuteur())),
        FServiceCanaux(Nouveau<TServiceCanauxEssai>(FInterlocuteur->GetListeProxies(),
                                                    FInterlocuteur->CommeInterlocuteur())),
        FService(Nouveau<TServiceBaseUtiEssai>(FInterlocuteur->GetListeProxies(), FBase->Base(), FBase->Net)) {
    DeclarerNotifieursBaseUtilisateurs(
        FBase->Base(),
        CreerInvocateurNotificationInterlocuteur(FInterlocuteur->CommeInterlocuteur(), TypeClientCanauxEssai).Get(),
        AutorisationChiffrementFixe);
    FConnecteur->Activer(true);
  }

private:
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  std::unique_ptr<TBaseUTIOuverte> FBase;
  TRef<TServiceCanauxEssai> FServiceCanaux;
  TRef<TServiceBaseUtiEssai> FService;
};

class TRecepteurEtatServeurs : public TImplemente<TObjetInterfacable, INotifieurCSChangementEtatServeursUTI> {
  QL_CLASSE(TRecepteurEtatServeurs, TObjetInterfacable)
public:
  void SurChangementEtatServeursUTI() override { ++Recus; }
  int Recus = 0;
};

} // namespace EssaiDeuxProcessusBaseUti

using namespace EssaiDeuxProcessusBaseUti;

// The body of the serving process (started by the tests below).
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TServeurBaseUtiEssai serveur(attente.Get(), U(nom));
  std::printf("\npret\n");
  std::fflush(stdout);
  for (;;) AttendreQue(attente.Get(), [] { return false; }, 3600000);
}

namespace {

class DeuxProcessusBaseUti : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Serveur.Demarrer(CheminProgrammeCourant(), Nom)) << "le processus servant la base n'a pas démarré";
    Client = std::make_unique<TClientCanauxEssai>(Attente.Get(), Nom);
    ASSERT_TRUE(Client->Connecter());
    for (const TRef<IInterlocuteur>& i : Client->Interlocuteur()->GetInterlocuteursConnectes())
      if (i->EstImage())
        Service = Supports<IServiceBaseUtiEssai>(i->GetListeProxies()->GetServiceDeGuid(IServiceBaseUtiEssai::IID));
    ASSERT_TRUE(Service);
    Client->Notifications().GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Abonner(
        static_cast<INotifieurCSBesoinSynchroUTIBaseProduit*>(Besoins.Get()), false);
    Client->Notifications().GetInvocateur<INotifieurCSChangementEtatServeursUTI>()->Abonner(
        static_cast<INotifieurCSChangementEtatServeursUTI*>(Etats.Get()), false);
  }
  void TearDown() override {
    Service = nullptr;
    Client.reset();
    Serveur.Tuer();
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\BaseUtilisateurs";
  TProcessusServeurEssai Serveur;
  std::unique_ptr<TClientCanauxEssai> Client;
  TRef<IServiceBaseUtiEssai> Service;
  TRef<TRecepteurBesoinsSynchro> Besoins{Nouveau<TRecepteurBesoinsSynchro>()};
  TRef<TRecepteurEtatServeurs> Etats{Nouveau<TRecepteurEtatServeurs>()};
};

} // namespace

TEST_F(DeuxProcessusBaseUti, LesBesoinsDeSynchroArriventAuPairApresLeCommitExterieur) {
  // Cancelled outer transaction: nothing; then three changes: three calls.
  Service->RenommerPuisAnnuler();
  Service->RenommerTroisFois();
  ASSERT_TRUE(AttendreQue(Attente.Get(), [&] { return Besoins->Recus.size() >= 3; }));
  // What the cancelled transaction signalled would have come first.
  AttendreQue(Attente.Get(), [] { return false; }, 200);
  EXPECT_EQ(Besoins->Recus, (std::vector<std::string>{"Utilisateurs", "Utilisateurs", "Utilisateurs"}));
}

TEST_F(DeuxProcessusBaseUti, LeChangementDEtatDesServeursArriveAuPair) {
  Service->ChangerEtatServeurs();
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return Etats->Recus == 1; }));
}
