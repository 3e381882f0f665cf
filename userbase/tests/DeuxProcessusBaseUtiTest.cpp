// The user base served by one real process, its notifiers received by
// another over a local pipe.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "communication/tests/OutilsCommunication.h"
#include "serialisation/InfoServiceInvocable.h"
#include "userbase/NotifieursBaseUtilisateurs.h"
#include "userbase/services/ServiceNotificationApplicative.h"
#include "userbase/services/ServicesServeursDonnees.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiBaseXiUTI;
using EssaiServicesBaseUTI::TServicesBaseUTIOuverte;

namespace EssaiDeuxProcessusBaseUti {

struct IServiceBaseUtiEssai : IInterface {
  QL_INTERFACE(IServiceBaseUtiEssai, IInterface, "{3E9A51C7-2B84-4D0F-9C6E-8A17F5D2B460}")
  // Three changes of one user in one transaction.
  virtual void RenommerTroisFois() = 0;
  // A change in a nested transaction that is validated, then the outer one
  // cancelled.
  virtual void RenommerPuisAnnuler() = 0;
  virtual void ChangerEtatServeurs() = 0;
  // The data server of Ident IdentServeurEssai is launched.
  virtual void SignalerServeurLance() = 0;
  // Through the notification service: a notification of Ident
  // IdentNotificationEssai.
  virtual void CreerNotification() = 0;
};

inline constexpr uint32_t IdentNotificationEssai = 5000;
// The process that launched the data server of Ident IdentServeurLanceEssai.
inline constexpr TGUID LanceurEssai = TGUID::De("{6F1C2A3B-4D5E-4F60-8172-839405A6B7C8}");
inline constexpr uint32_t IdentServeurLanceEssai = 1001;

// The same data server on both sides, under different numbers.
inline TypeServeurDonnees ServeurCommunEssai() {
  TypeServeurDonnees s;
  s.Ident = 1000;
  s.GUID = u"{SRV-COMMUN}";
  s.NomSysteme = u"COMMUN";
  return s;
}

} // namespace EssaiDeuxProcessusBaseUti

namespace Quorlin {
using EssaiDeuxProcessusBaseUti::IServiceBaseUtiEssai;
QL_SERVICE_INVOCABLE(IServiceBaseUtiEssai, (RenommerTroisFois), (RenommerPuisAnnuler), (ChangerEtatServeurs),
                     (SignalerServeurLance), (CreerNotification))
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

  void SignalerServeurLance() override {
    uint32_t numero = FBaseXiUTI->ServeurDonnees()->NumeroParGUID(ServeurCommunEssai().GUID);
    if (!numero) numero = AjouterServeurUTI(FBaseXiUTI, ServeurCommunEssai());
    FBaseXiUTI->GestInvocateursCS()
        ->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()
        ->Invocateur()
        ->SurModificationEtatServeurDonnees(numero, TypeEtatServeur::ES_Lance, TBytes(16, 7));
  }

  void CreerNotification() override {
    FBaseXiUTI->NotificationApplicative()->SetDernierIdent(IdentNotificationEssai - 1);
    uint32_t cree = 0;
    Notifications()->Creer(TypeGenreNotificationApplicative::GNotifApp_Sondage, TypeChaineChiffree(),
                           TypeChaineChiffree(), 50000.0, {}, {}, cree);
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(
        NouvelleInfoServiceInvocable<IServiceBaseUtiEssai>(AutorisationChiffrementFixe));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  TRef<IServiceNotificationApplicative> Notifications() {
    return Supports<IServiceNotificationApplicative>(FBaseXiUTI->GetService(IServiceNotificationApplicative::IID));
  }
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

class TDroitNotificationsEssai : public TImplemente<TObjetInterfacable, IDroitGestionNotifsApplicatives> {
  QL_CLASSE(TDroitNotificationsEssai, TObjetInterfacable)
public:
  bool PeutCreerPourCibles(const std::vector<uint32_t>&) override { return true; }
  bool PeutSupprimerNotifications(const std::vector<uint32_t>&) override { return true; }
  bool PeutPurgerNotifications() override { return true; }
  bool PeutMarquerLuPourUtilisateur(uint32_t) override { return true; }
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
        FBase(std::make_unique<TServicesBaseUTIOuverte>(OptionsBaseUTIControleur,
                                                        FInterlocuteur->CommeInterlocuteur())),
        FServiceCanaux(Nouveau<TServiceCanauxEssai>(FInterlocuteur->GetListeProxies(),
                                                    FInterlocuteur->CommeInterlocuteur())),
        FService(Nouveau<TServiceBaseUtiEssai>(FInterlocuteur->GetListeProxies(), FBase->Base(), FBase->Ouverte->Net)),
        FNotifications(Nouveau<TServiceNotificationApplicative>(FInterlocuteur->GetListeProxies(), FBase->Base(),
                                                                FBase->Ouverte->Net)),
        FEtats(Nouveau<TServiceEtatServeurDonnees>(FInterlocuteur->GetListeProxies(), FBase->Base(),
                                                   FBase->Ouverte->Net)) {
    FBase->Session->AjouterExtension(
        IDroitGestionNotifsApplicatives::IID,
        TRef<IDroitGestionNotifsApplicatives>(Nouveau<TDroitNotificationsEssai>()).Get());
    FInterlocuteur->SetContexteSerialisationBase(FBase->Ouverte->Net->ContexteSerialisation().Get());
    // The test's channel negotiates no key: the group service's calls go
    // under the fixed one, as the test's own service's do.
    for (const TGUID& guid : {IServiceGroupeUtilisateurs::IID, IServiceEtatServeurDonnees::IID}) {
      auto* info = dynamic_cast<TInfoServiceInvocable*>(
          Supports<IAvecInfoServiceInvocable>(FInterlocuteur->GetListeProxies()->GetProxy(guid))
              ->GetInfoService()
              .Get());
      if (info) info->AutorisationsSpeciales |= AutorisationChiffrementFixe;
    }
    TypeServeurDonnees lance = ServeurCommunEssai();
    lance.Ident = IdentServeurLanceEssai;
    lance.GUID = u"{SRV-LANCE}";
    lance.NomSysteme = u"LANCE";
    lance.Etat = TypeEtatServeur::ES_Lance;
    lance.UtilisePar = LanceurEssai;
    AjouterServeurUTI(FBase->Base(), lance);
    // The groups a console copies: Idents 1 and 2, their copies 3 and 4.
    FBase->NouveauGroupe(u"Profs");
    FBase->NouveauGroupe(u"Vie scolaire");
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
  std::unique_ptr<TServicesBaseUTIOuverte> FBase;
  TRef<TServiceCanauxEssai> FServiceCanaux;
  TRef<TServiceBaseUtiEssai> FService;
  TRef<TServiceNotificationApplicative> FNotifications;
  TRef<TServiceEtatServeurDonnees> FEtats;
};

class TRecepteurEtatServeurs : public TImplemente<TObjetInterfacable, INotifieurCSChangementEtatServeursUTI> {
  QL_CLASSE(TRecepteurEtatServeurs, TObjetInterfacable)
public:
  void SurChangementEtatServeursUTI() override { ++Recus; }
  int Recus = 0;
};

class TRecepteurDonneesRAM : public TImplemente<TObjetInterfacable, INotifieurCSModificationDonneesRAMUTI> {
  QL_CLASSE(TRecepteurDonneesRAM, TObjetInterfacable)
public:
  void SurModificationEtatServeurDonnees(uint32_t ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) override {
    Numeros.push_back(ANumero);
    Etats.push_back(AEtat);
    UtilisePar = AUtilisePar;
  }
  void SurModificationEtatServeurSecondaire(uint32_t, TypeEtatServeur, const TBytes&) override {}
  std::vector<uint32_t> Numeros;
  std::vector<TypeEtatServeur> Etats;
  TBytes UtilisePar;
};

class TRecepteurNotifications : public TImplemente<TObjetInterfacable, INotifNotificationApplicative> {
  QL_CLASSE(TRecepteurNotifications, TObjetInterfacable)
public:
  void SurCreationNotificationApplicativeEnBase(uint32_t ANumero) override { Creees.push_back(ANumero); }
  void SurMarquageLuPourCible(uint32_t) override {}
  void SurSuppressionNotification(uint32_t) override {}
  void SurSuppressionTableauCibles(const std::vector<uint32_t>&) override {}
  void SurModificationTableauCibles(uint32_t, const std::vector<uint32_t>&, const std::vector<uint32_t>&) override {}
  std::vector<uint32_t> Creees;
};

// The receiving process: a pipe client whose image of the server reads the
// article numbers with the receiver's own copy of the base.
class TClientBaseUtiEssai {
public:
  TClientBaseUtiEssai(IAttente* AAttente, const String& ANomTube)
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()),
        FConnecteur(Nouveau<TConnecteurClientTubeNomme>(AAttente, ANomTube,
                                                        FabriqueEssai(AAttente, FTimeout.Get()).Get(),
                                                        VersionEnveloppeProgrammes, 0xC0000000, 0)),
        FInterlocuteur(Nouveau<TInterlocuteurServiceCommunication>(RolesClientEssai, FConnecteur.Get(), nullptr, false,
                                                                   nullptr, nullptr)) {}
  ~TClientBaseUtiEssai() {
    Service = nullptr;
    Groupes = nullptr;
    Etats = nullptr;
    FInterlocuteur->Fermer();
  }

  bool Connecter(IContexteSerialisation* AContexteBase) {
    FConnecteur->Activer(true);
    TRef<IInterlocuteur> image;
    AttendreQue(FAttente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage()) image = i;
      return bool(image);
    });
    if (!image) return false;
    image->SetContexteSerialisationBase(AContexteBase);
    image->ChargerProxies(&Notifications);
    Service = Supports<IServiceBaseUtiEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceBaseUtiEssai::IID));
    Groupes = Supports<IServiceGroupeUtilisateurs>(
        image->GetListeProxies()->GetServiceDeGuid(IServiceGroupeUtilisateurs::IID));
    Etats = Supports<IServiceEtatServeurDonnees>(
        image->GetListeProxies()->GetServiceDeGuid(IServiceEtatServeurDonnees::IID));
    return Service && Groupes && Etats;
  }

  TGestionnaireInvocateursMultiplesCS Notifications;
  TRef<IServiceBaseUtiEssai> Service;
  TRef<IServiceGroupeUtilisateurs> Groupes;
  TRef<IServiceEtatServeurDonnees> Etats;

private:
  TRef<IAttente> FAttente;
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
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
    Client = std::make_unique<TClientBaseUtiEssai>(Attente.Get(), Nom);
    // The receiving side's own copy of the base reads the article numbers.
    NouveauServeurUTI(Copie.Base(), u"{AUTRE}", u"AUTRE");
    ServeurCopie = AjouterServeurUTI(Copie.Base(), ServeurCommunEssai());
    TypeServeurDonnees lance = ServeurCommunEssai();
    lance.Ident = IdentServeurLanceEssai;
    lance.GUID = u"{SRV-LANCE}";
    lance.NomSysteme = u"LANCE";
    ServeurLanceCopie = AjouterServeurUTI(Copie.Base(), lance);
    ASSERT_TRUE(Client->Connecter(Copie.Net->ContexteSerialisation().Get()));
    Service = Client->Service;
    Client->Notifications.GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Abonner(
        static_cast<INotifieurCSBesoinSynchroUTIBaseProduit*>(Besoins.Get()), false);
    Client->Notifications.GetInvocateur<INotifieurCSChangementEtatServeursUTI>()->Abonner(
        static_cast<INotifieurCSChangementEtatServeursUTI*>(Etats.Get()), false);
    Client->Notifications.GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()->Abonner(
        static_cast<INotifieurCSModificationDonneesRAMUTI*>(DonneesRAM.Get()), false);
    Client->Notifications.GetInvocateur<INotifNotificationApplicative>()->Abonner(
        static_cast<INotifNotificationApplicative*>(NotifsApp.Get()), false);
  }
  void TearDown() override {
    Service = nullptr;
    Client.reset();
    Serveur.Tuer();
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\BaseUtilisateurs";
  TBaseUTIOuverte Copie;
  uint32_t ServeurCopie = 0;
  uint32_t ServeurLanceCopie = 0;
  TProcessusServeurEssai Serveur;
  std::unique_ptr<TClientBaseUtiEssai> Client;
  TRef<IServiceBaseUtiEssai> Service;
  TRef<TRecepteurBesoinsSynchro> Besoins{Nouveau<TRecepteurBesoinsSynchro>()};
  TRef<TRecepteurEtatServeurs> Etats{Nouveau<TRecepteurEtatServeurs>()};
  TRef<TRecepteurDonneesRAM> DonneesRAM{Nouveau<TRecepteurDonneesRAM>()};
  TRef<TRecepteurNotifications> NotifsApp{Nouveau<TRecepteurNotifications>()};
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

// The identifier of a stop the controller decides itself counts only in its
// own process: from a peer, the stop of a server another process launched
// is refused and nothing changes.
TEST_F(DeuxProcessusBaseUti, LArretDuControleurNeVientPasDUnPair) {
  for (int32_t ident : {IdentConnexionControleur, 0})
    EXPECT_EQ(MessageDe([&] { Client->Etats->ServeurDonneesArrete(ServeurLanceCopie, ident); }),
              u"Impossible d'arrêter ce Serveur depuis ce poste !?!?!?")
        << ident;
  // Nothing was stopped, so nothing is told.
  AttendreQue(Attente.Get(), [] { return false; }, 200);
  EXPECT_TRUE(DonneesRAM->Numeros.empty());
}

// The server travels as its Ident and arrives as the receiver's own number.
TEST_F(DeuxProcessusBaseUti, LEtatDUnServeurArriveAvecLeNumeroDuRecepteur) {
  ASSERT_NE(ServeurCopie, 1u);
  Service->SignalerServeurLance();
  ASSERT_TRUE(AttendreQue(Attente.Get(), [&] { return !DonneesRAM->Numeros.empty(); }));
  EXPECT_EQ(DonneesRAM->Numeros, std::vector<uint32_t>{ServeurCopie});
  EXPECT_EQ(DonneesRAM->Etats, std::vector<TypeEtatServeur>{TypeEtatServeur::ES_Lance});
  EXPECT_EQ(DonneesRAM->UtilisePar, TBytes(16, 7));
}

// A console calls the group service of the serving process with its own
// numbers and receives the copies under its own numbers: every number
// travels as the group's Ident.
TEST_F(DeuxProcessusBaseUti, UneConsoleDupliqueDesGroupesEtRecoitLesCopiesSousSesNumeros) {
  TXiGroupeUtilisateurs* groupes = Copie.Base()->GroupeUtilisateurs();
  // The console's copy holds the groups and, as the base's commands brought
  // them, their copies, in another order than the server's.
  auto recu = [&](uint32_t AIdent, const String& ANom) {
    TypeGroupeUtilisateurs g;
    groupes->InitialiserNouvelArticle(&g);
    g.Ident = AIdent;
    g.Nom = ANom;
    groupes->Ajouter(g);
    return groupes->NumeroParNom(ANom);
  };
  recu(500, u"Direction");
  const uint32_t copieVie = recu(4, u"Vie scolaire - Copie");
  const uint32_t vie = recu(2, u"Vie scolaire");
  const uint32_t copieProfs = recu(3, u"Profs - Copie");
  const uint32_t profs = recu(1, u"Profs");
  ASSERT_NE(profs, 1u);

  std::vector<uint32_t> copies;
  EXPECT_EQ(Client->Groupes->DupliquerTableau({profs, vie}, copies, TypeOptionOperationTableau::OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(copies, (std::vector<uint32_t>{copieProfs, copieVie}));
  ASSERT_TRUE(AttendreQue(Attente.Get(), [&] { return !Besoins->Recus.empty(); }));
}

// The serving process writes a notification through its service; the notice
// of its creation reaches the peer once committed.  The test bases do not
// store the notification table, so its number travels as its Ident (the
// server-state notice above shows the translation into the peer's numbers).
TEST_F(DeuxProcessusBaseUti, LAvisDeCreationDUneNotificationApplicativeArriveAuPair) {
  Service->CreerNotification();
  ASSERT_TRUE(AttendreQue(Attente.Get(), [&] { return !NotifsApp->Creees.empty(); }));
  AttendreQue(Attente.Get(), [] { return false; }, 200);
  EXPECT_EQ(NotifsApp->Creees, std::vector<uint32_t>{IdentNotificationEssai});
}
