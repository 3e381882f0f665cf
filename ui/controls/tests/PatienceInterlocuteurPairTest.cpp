// The watch over calls to another process, on the real client of a local
// pipe: the serving process (this test program started again on a disabled
// case) never answers the call; the user interrupts it from the waiting
// window, or the link's time-out ends it, or the form the call waits on
// goes.  The call waits either in a plain blocking wait or, as in the
// console, in a nested wait of the interface's loop.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/AttenteIhm.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/ServicesInactiviteIhm.h"
#include "ui/controls/PatienceInterlocuteur.h"
#include "ui/controls/QLMerePatience.h"

#include <gtest/gtest.h>

namespace QuorlinTest::PatienceInterlocuteurPairTest {

using namespace Quorlin;

// The body of the serving process.
TEST(PairMuet, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  ServirCanauxEssai(U(nom));
}

int64_t GMaintenant = 0;
int64_t Horloge() { return GMaintenant; }

void Appuyer(TWinControl* ABouton) {
  const TPoint centre = Point(ABouton->Width() / 2, ABouton->Height() / 2);
  Cliquer(ABouton, centre, mbLeft, TGenreClic::Appui);
  Cliquer(ABouton, centre, mbLeft, TGenreClic::Relache);
}

class TPatienceScriptee;
// What the user does once the waiting window shows.
using TypeScript = std::function<void(TPatienceScriptee&)>;

// Each idle pass of the blocked call moves the clock a second on, then runs
// the handler's turn; once the window shows, the script runs.
class TPatienceScriptee : public TPatienceInterlocuteur {
public:
  TPatienceScriptee(int32_t ADelaiMax, TypeScript AScript)
      : TPatienceInterlocuteur(true, ADelaiMax, &Horloge), FScript(std::move(AScript)) {}
  void Verifier() override {
    // The connection's own calls leave the clock alone.
    if (!Arme) return TPatienceInterlocuteur::Verifier();
    ++Passages;
    if (Passages == 1) {
      CurseurPendant = Screen->CurseurApplication();
      PrincipaleActivePendant = IsWindowEnabled(Principale->Handle());
      if (AuPremierPassage) AuPremierPassage();
    }
    GMaintenant += 1000;
    TPatienceInterlocuteur::Verifier();
    if (!Fenetre && Progression()) {
      auto* fabrique = static_cast<TFabriqueMerePatience*>(Fabrique()->GetFabriqueAsync().Get());
      Fenetre = fabrique->Fenetre(Progression()->GetIdentifiant());
      if (Fenetre) {
        AffichageApresMs = GMaintenant - DebutAttente;
        BoutonOffert = Fenetre->BoutonInterrompre()->Showing();
        if (FScript) FScript(*this);
      }
    } else if (Fenetre && InterruptionEnCours() && RefusPendant.empty()) {
      // A call started while the interruption is under way.
      RefusPendant = MessageDe([&] { Debut(Lien, TGUID(), TGUID(), 999999, 0); });
    }
  }
  TForm* Principale = nullptr;
  std::function<void()> AuPremierPassage;
  IInterlocuteur* Lien = nullptr;
  int64_t DebutAttente = 0;
  bool Arme = false;
  int Passages = 0;
  TCursor CurseurPendant = crDefault;
  bool PrincipaleActivePendant = true;
  TQLMerePatience* Fenetre = nullptr;
  int64_t AffichageApresMs = -1;
  bool BoutonOffert = false;
  String RefusPendant;

private:
  TypeScript FScript;
};

const TypeScript Interrompre = [](TPatienceScriptee& APatience) { Appuyer(APatience.Fenetre->BoutonInterrompre()); };

class PeerWait : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    GMaintenant = 50000;
    Principale = Nouveau<TForm>(nullptr);
    Principale->SetBounds(100, 100, 600, 400);
    Principale->Show();
  }
  void TearDown() override {
    delete Principale;
    TEssaiIhm::TearDown();
  }
  // A serving process of its own (its main thread sleeps in the call),
  // the real pipe client watched by APatience, and the call the peer never
  // answers: what the caller receives.
  String AppelSansReponse(TPatienceScriptee* APatience, IAttente* AAttente = nullptr) {
    const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\PairMuet\\Serveur";
    TProcessusServeurEssai serveur;
    setenv(VariableTubeEssai, U8(nom).c_str(), 1);
    if (!serveur.DemarrerTest(CheminProgrammeCourant(), "PairMuet.DISABLED_Servir"))
      return u"the serving process did not start";
    TRef<IAttente> attente(AAttente ? AAttente : static_cast<IAttente*>(Nouveau<TAttenteServices>()));
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(TypeClientCanauxEssai, attente.Get(), APatience));
    TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurClientTubeNomme>(
        attente.Get(), nom, fabrique.Get(), VersionEnveloppeProgrammes, 0xC0000000, 0));
    TRef<TInterlocuteurServiceCommunication> client(Nouveau<TInterlocuteurServiceCommunication>(
        RolesClientEssai, connecteur.Get(), nullptr, false, nullptr, nullptr));
    APatience->Lien = client->CommeInterlocuteur();
    connecteur->Activer(true);
    TRef<IInterlocuteur> image;
    AttendreQue(attente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : client->GetInterlocuteursConnectes())
        if (i->EstImage()) image = i;
      return bool(image);
    });
    String message = u"no link to the serving process";
    if (image) {
      TGestionnaireInvocateursMultiplesCS notifications;
      image->ChargerProxies(&notifications);
      TRef<IServiceCanauxEssai> service =
          Supports<IServiceCanauxEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceCanauxEssai::IID));
      APatience->DebutAttente = GMaintenant;
      APatience->Arme = true;
      message = service ? MessageDe([&] { service->Bloquer(); }) : String(u"no service");
    }
    image = nullptr;
    client->Fermer();
    serveur.Tuer();
    return message;
  }
  TEnvironnementCanaux Environnement;
  TForm* Principale = nullptr;
};

TEST_F(PeerWait, ACallTheSilentPeerNeverAnswersEndsByTheButtonOrTheTimeOut) {
  struct Cas {
    const char* Nom;
    int32_t DelaiMax;
    bool Interrompre;
    const char16_t* Message;
  };
  const Cas cas[] = {
      {"the user presses the button", 0, true, u"Appel interrompu sur demande de l'utilisateur"},
      {"nobody presses it", 10000, false, u"La durée d'exécution maximale est dépassée."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<TPatienceScriptee> patience(Nouveau<TPatienceScriptee>(c.DelaiMax, c.Interrompre ? Interrompre : nullptr));
    patience->Principale = Principale;
    EXPECT_EQ(AppelSansReponse(patience.Get()), String(c.Message));
    // Disabled and hourglass from the first pass, the window past 3 s with
    // its button, a call refused during the interruption.
    EXPECT_FALSE(patience->PrincipaleActivePendant);
    EXPECT_EQ(patience->CurseurPendant, crHourGlass);
    EXPECT_EQ(patience->AffichageApresMs, 4000);
    EXPECT_TRUE(patience->BoutonOffert);
    if (c.Interrompre) EXPECT_EQ(patience->RefusPendant, u"Interruption en cours.");
    else EXPECT_GT(patience->Passages, 10);
    // Everything given back.
    EXPECT_FALSE(patience->Attente());
    EXPECT_EQ(Screen->CurseurApplication(), crDefault);
    EXPECT_TRUE(IsWindowEnabled(Principale->Handle()));
  }
}

// As in the console: the call waits in a nested wait of the interface's
// loop, whose idle passes run the watch.
class PeerWaitInTheInterfaceLoop : public PeerWait {
protected:
  void SetUp() override {
    PeerWait::SetUp();
    BrancherServicesApplication(Application);
  }
  void TearDown() override {
    DebrancherServicesApplication(Application);
    PeerWait::TearDown();
  }
  void VerifierRendu(TPatienceScriptee& APatience, bool AFenetre = true) {
    EXPECT_FALSE(APatience.PrincipaleActivePendant);
    EXPECT_EQ(APatience.CurseurPendant, crHourGlass);
    EXPECT_EQ(APatience.AffichageApresMs, AFenetre ? 4000 : -1);
    EXPECT_EQ(APatience.BoutonOffert, AFenetre);
    EXPECT_FALSE(APatience.Attente());
    EXPECT_EQ(Screen->CurseurApplication(), crDefault);
    EXPECT_TRUE(IsWindowEnabled(Principale->Handle()));
  }
};

TEST_F(PeerWaitInTheInterfaceLoop, TheClickThatStartedTheCallIsNotTakenAgainWhileItWaits) {
  auto* bouton = Nouveau<TQLButton>(Principale);
  bouton->SetParent(Principale);
  bouton->SetBounds(10, 10, 120, 24);
  // Clicked again while the call waits, then the waiting window's button.
  TRef<TPatienceScriptee> patience(Nouveau<TPatienceScriptee>(0, [bouton](TPatienceScriptee& APatience) {
    TQLButton* interrompre = APatience.Fenetre->BoutonInterrompre();
    TBoucle::DuThread().Poster([bouton, interrompre] {
      Appuyer(bouton);
      Appuyer(interrompre);
    });
  }));
  patience->Principale = Principale;
  int entrees = 0;
  String message;
  bouton->OnClick = [&](TObjet*) {
    ++entrees;
    message = AppelSansReponse(patience.Get(), Nouveau<TAttenteIhm>());
  };
  Appuyer(bouton);
  EXPECT_EQ(entrees, 1);
  EXPECT_EQ(message, u"Appel interrompu sur demande de l'utilisateur");
  VerifierRendu(*patience);
}

TEST_F(PeerWaitInTheInterfaceLoop, TheCallEndsWhenTheFormItWaitsOnGoes) {
  TForm* hote = Nouveau<TForm>(nullptr);
  hote->SetBounds(150, 150, 300, 200);
  hote->Show();
  hote->Activer();
  Application->SetMainForm(hote);
  // Something else closes the form while the call waits, before any
  // waiting window shows (one that shows goes with its form, and the
  // watch then ends the call as interrupted).
  TRef<TPatienceScriptee> patience(Nouveau<TPatienceScriptee>(0, nullptr));
  patience->AuPremierPassage = [hote] { TBoucle::DuThread().Poster([hote] { delete hote; }); };
  patience->Principale = Principale;
  EXPECT_EQ(AppelSansReponse(patience.Get(), Nouveau<TAttenteIhm>()),
            u"L'attente a été interrompue avant d'obtenir une réponse.");
  VerifierRendu(*patience, false);
}

} // namespace QuorlinTest::PatienceInterlocuteurPairTest
