// A client in another process: its session freezes when the process dies,
// comes back to a new client process that presents the token within the
// delay, and is purged once the delay is over.
#include "communication/tests/ProcessusCanauxEssai.h"

#include "SessionsEssai.h"

#include "communication/GestionDeconnexions.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiSessions;

namespace SessionsDeuxProcessusTest {

// The started process's body.  The helper starts this case by its name; in
// these tests the started process is the client: it connects, says "pret"
// and waits to be killed.
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TClientCanauxEssai client(attente.Get(), U(nom));
  if (!client.Connecter()) return;
  std::printf("\npret\n");
  std::fflush(stdout);
  for (;;)
    AttendreQue(
        attente.Get(), [] { return false; }, 3600000);
}

namespace {

class TSessionsDeuxProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    THorlogeSessions::Maintenant = 1000000;
    Gestion = TRef<TGestionSessionsUtilisateurs>(Nouveau<TGestionSessionsUtilisateurs>(
        nullptr, nullptr, nullptr, 120000, Deconnexions.Get(), &THorlogeSessions::Lire));
    Gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurEssai>()).Get());
    Gestion->AjouterRemplisseurSession(
        TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurEssai>(u"droit", true, true, nullptr)).Get());
    Gestion->DefinirNotifications(Notifications.Get());
    Serveur = std::make_unique<TServeurCanauxEssai>(Attente.Get(), Nom);
  }
  void TearDown() override {
    Client.Tuer();
    Gestion->Finaliser();
    Gestion = nullptr;
    Serveur.reset();
    Deconnexions->Liberer();
  }

  // A new client process; the identifier of its image on the server.
  TGUID DemarrerClient() {
    std::vector<TGUID> avant = Serveur->Interlocuteur()->GetIdentifiantsImage();
    // The server answers the client's handshake while this thread waits.
    std::atomic<int> pret{-1};
    std::thread demarrage([&] { pret = Client.Demarrer(CheminProgrammeCourant(), Nom) ? 1 : 0; });
    AttendreQue(
        Attente.Get(), [&] { return pret != -1; }, 20000);
    demarrage.join();
    EXPECT_EQ(pret, 1);
    TGUID image;
    EXPECT_TRUE(AttendreQue(Attente.Get(), [&] {
      for (const TGUID& id : Serveur->Interlocuteur()->GetIdentifiantsImage())
        if (std::find(avant.begin(), avant.end(), id) == avant.end()) image = id;
      return !image.EstVide();
    }));
    return image;
  }
  // What the login service does for a client that logs in.
  TRef<ISessionUtilisateur> Ouvrir(const TGUID& AImage, const TGUID& AJeton, uint32_t AIdent) {
    return Gestion->CreerSessionClientExecutable(
        4, 1, TypeVersion{2026, 1}, u"poste-client", false, TGUID(), false, TGUID::Nouveau(), AJeton, AImage,
        Serveur->Interlocuteur()->CommeInterlocuteur(), 0, 0, 0, AIdent, 0, 3, false, 0);
  }
  bool AttendreGel(size_t ANombre) {
    return AttendreQue(Attente.Get(), [&] { return Gestion->NbSessionsGelees() == ANombre; });
  }
  bool Surveille(const TGUID& AImage) {
    for (const auto& [id, surveillance] : Deconnexions->AbonneClient()->Surveillances())
      for (const TGUID& source : surveillance.ListeIdsInterlocuteursSource)
        if (source == AImage) return true;
    return false;
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Sessions\\Controleur";
  TRef<TGestionDeconnexions> Deconnexions{Nouveau<TGestionDeconnexions>(nullptr)};
  TRef<TNotificationsEssai> Notifications{Nouveau<TNotificationsEssai>()};
  TRef<TGestionSessionsUtilisateurs> Gestion;
  std::unique_ptr<TServeurCanauxEssai> Serveur;
  TProcessusServeurEssai Client;
};

} // namespace

TEST_F(TSessionsDeuxProcessus, LaSessionDUnClientTueEstRenduePuisPurgee) {
  const TGUID jeton = TGUID::Nouveau();
  const TGUID premier = DemarrerClient();
  ASSERT_FALSE(premier.EstVide());
  TRef<ISessionUtilisateur> session = Ouvrir(premier, jeton, 12);
  EXPECT_TRUE(Surveille(premier));

  // The client process dies: its session freezes.
  Client.Tuer();
  ASSERT_TRUE(AttendreGel(1));
  EXPECT_FALSE(session->EstValide());
  EXPECT_FALSE(Surveille(premier));

  // A new client process with the token, within the delay.
  THorlogeSessions::Maintenant += 119000;
  const TGUID second = DemarrerClient();
  TRef<ISessionUtilisateur> retrouvee = Ouvrir(second, jeton, 12);
  EXPECT_EQ(retrouvee, session);
  EXPECT_TRUE(session->EstValide());
  EXPECT_EQ(session->GetIdInterlocuteur(), second);
  TGUID guid;
  TRef<IInterface> informations;
  ASSERT_TRUE(session->GetInformationsSession(guid, informations));
  EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(informations)->GetNomPoste(), u"poste-client");
  EXPECT_TRUE(session->ConnaitExtension(IDroitMarqueur::IID));
  EXPECT_TRUE(Surveille(second));

  // Watched again: this death freezes it too; past the delay the purge
  // removes it.
  Client.Tuer();
  ASSERT_TRUE(AttendreGel(1));
  Notifications->Vider();
  THorlogeSessions::Maintenant += 120000;
  Gestion->TachePurge()->Executer();
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_EQ(Notifications->Lire(),
            std::vector<String>{TNotificationsEssai::Ligne(u"SuppressionSession", session.Get())});
  const TGUID troisieme = DemarrerClient();
  TRef<ISessionUtilisateur> nouvelle = Ouvrir(troisieme, jeton, 12);
  EXPECT_NE(nouvelle, session);
  EXPECT_TRUE(nouvelle->EstValide());
}

TEST_F(TSessionsDeuxProcessus, LeJetonPresentePourUnAutreUtilisateurDonneUneNouvelleSession) {
  const TGUID jeton = TGUID::Nouveau();
  TRef<ISessionUtilisateur> session = Ouvrir(DemarrerClient(), jeton, 12);
  Client.Tuer();
  ASSERT_TRUE(AttendreGel(1));
  Notifications->Vider();

  TRef<ISessionUtilisateur> autre = Ouvrir(DemarrerClient(), jeton, 13);
  EXPECT_NE(autre, session);
  EXPECT_EQ(autre->GetQui()->GetIdent(), 13u);
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_TRUE(Notifications->Contient(TNotificationsEssai::Ligne(u"SuppressionSession", session.Get())));
}

} // namespace SessionsDeuxProcessusTest
