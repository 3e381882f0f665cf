// The watch over calls to another process, on the real client of a local
// pipe: the serving process (this test program started again on a disabled
// case) never answers the call; the user interrupts it from the waiting
// window, or the link's time-out ends it.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLStdCtrls.h"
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

// Each idle pass of the blocked call moves the clock a second on, then runs
// the handler's turn; once the window shows, the user presses its button
// when the script says so.
class TPatienceScriptee : public TPatienceInterlocuteur {
public:
  TPatienceScriptee(int32_t ADelaiMax, bool AInterrompre)
      : TPatienceInterlocuteur(true, ADelaiMax, &Horloge), FInterrompre(AInterrompre) {}
  void Verifier() override {
    // The connection's own calls leave the clock alone.
    if (!Arme) return TPatienceInterlocuteur::Verifier();
    ++Passages;
    if (Passages == 1) {
      CurseurPendant = Screen->CurseurApplication();
      PrincipaleActivePendant = IsWindowEnabled(Principale->Handle());
    }
    GMaintenant += 1000;
    TPatienceInterlocuteur::Verifier();
    if (!Fenetre && Progression()) {
      auto* fabrique = static_cast<TFabriqueMerePatience*>(Fabrique()->GetFabriqueAsync().Get());
      Fenetre = fabrique->Fenetre(Progression()->GetIdentifiant());
      if (Fenetre) {
        AffichageApresMs = GMaintenant - DebutAttente;
        BoutonOffert = Fenetre->BoutonInterrompre()->Showing();
        if (!FInterrompre) return;
        const TPoint centre = Point(Fenetre->BoutonInterrompre()->Width() / 2, Fenetre->BoutonInterrompre()->Height() / 2);
        Cliquer(Fenetre->BoutonInterrompre(), centre, mbLeft, TGenreClic::Appui);
        Cliquer(Fenetre->BoutonInterrompre(), centre, mbLeft, TGenreClic::Relache);
      }
    } else if (Fenetre && InterruptionEnCours() && RefusPendant.empty()) {
      // A call started while the interruption is under way.
      RefusPendant = MessageDe([&] { Debut(Lien, TGUID(), TGUID(), 999999, 0); });
    }
  }
  TForm* Principale = nullptr;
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
  bool FInterrompre;
};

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
  String AppelSansReponse(TPatienceScriptee* APatience) {
    const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\PairMuet\\Serveur";
    TProcessusServeurEssai serveur;
    setenv(VariableTubeEssai, U8(nom).c_str(), 1);
    if (!serveur.DemarrerTest(CheminProgrammeCourant(), "PairMuet.DISABLED_Servir"))
      return u"the serving process did not start";
    TRef<IAttente> attente(Nouveau<TAttenteServices>());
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
    TRef<TPatienceScriptee> patience(Nouveau<TPatienceScriptee>(c.DelaiMax, c.Interrompre));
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

} // namespace QuorlinTest::PatienceInterlocuteurPairTest
