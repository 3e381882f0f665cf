#include "PaireSocketsEssai.h"
#include "ProcessusCanauxEssai.h"
#include "security/Chiffreur.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include "platform/communication/CheminTubeNomme.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace DeuxProcessusTest {

// The body of the serving process (started by the tests below).
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  ServirCanauxEssai(U(nom));
}

namespace {

class DeuxProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Serveur.Demarrer(CheminProgrammeCourant(), Nom));
    Client = std::make_unique<TClientCanauxEssai>(Attente.Get(), Nom);
    ASSERT_TRUE(Client->Connecter());
  }
  void TearDown() override {
    Client.reset();
    Serveur.Tuer();
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\DeuxProcessus\\Serveur";
  TProcessusServeurEssai Serveur;
  std::unique_ptr<TClientCanauxEssai> Client;
};

} // namespace

TEST_F(DeuxProcessus, AppelSynchroneRappelEtNotification) { VerifierAppelsEssai(Attente.Get(), *Client); }

TEST_F(DeuxProcessus, LaMortDuServeurTermineLAppelEnAttente) {
  std::thread tueur([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(Serveur.Pid, SIGKILL);
  });
  EXPECT_EQ(MessageDe([&] { Client->Service()->Bloquer(); }), u"Le canal de communication a été fermé.");
  tueur.join();
}

namespace {

class TTemoinErreurs : public TAbonneInterlocuteurBase {
  QL_CLASSE(TTemoinErreurs, TAbonneInterlocuteurBase)
public:
  void SurErreur(IInterlocuteur*, const String& AMessage, bool AFatale) override {
    Erreurs.push_back(AMessage);
    Fatales.push_back(AFatale);
  }
  std::vector<String> Erreurs;
  std::vector<bool> Fatales;
};

} // namespace

// Both sides in this process, over a real pipe: a message asking for the
// negotiated close shuts its channel once written.
TEST(CanalInterlocuteurs, FermetureNegociee) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Fermeture";
  TServeurCanauxEssai serveur(attente.Get(), nom);
  TClientCanauxEssai client(attente.Get(), nom);
  ASSERT_TRUE(client.Connecter());
  TRef<TTemoinErreurs> temoin(Nouveau<TTemoinErreurs>());
  client.Interlocuteur()->GetAbonnes()->Abonner(temoin.Get(), false);

  // The channel towards the server's interlocutor.
  const TGUID idServeur = serveur.Interlocuteur()->GetIdentifiant();
  TRef<IIntermediaire> canal = client.Interlocuteur()->Routes().at(idServeur).Intermediaire;
  ASSERT_TRUE(canal);
  canal->TransmettreMessage(client.Interlocuteur(), client.Interlocuteur()->GetIdentifiant(), idServeur, 0,
                            AutorisationFermetureIntermediaire | AutorisationChiffrementFixe,
                            ConstruireFermeture(idServeur));
  // The routes through it go at once; the reason comes back with the close.
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !temoin->Erreurs.empty(); }));
  EXPECT_FALSE(client.Interlocuteur()->Routes().contains(idServeur));
  EXPECT_EQ(temoin->Erreurs[0], u"Fermeture négociée du canal de communication.");
  EXPECT_FALSE(temoin->Fatales[0]);
  // The server lost its route to the client as well.
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] {
    return !serveur.Interlocuteur()->Routes().contains(client.Interlocuteur()->GetIdentifiant());
  }));
}

// A peer that connects and goes before saying anything is reported as a
// rejected connection, not as a fatal error.
TEST(CanalInterlocuteurs, CanalFermeAvantToutMessage) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Rejet";
  TServeurCanauxEssai serveur(attente.Get(), nom);
  TRef<TTemoinErreurs> temoin(Nouveau<TTemoinErreurs>());
  serveur.Interlocuteur()->GetAbonnes()->Abonner(temoin.Get(), false);

  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string chemin = CheminEcouteTubeNomme(nom);
  std::strncpy(a.sun_path, chemin.c_str(), sizeof(a.sun_path) - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return serveur.Interlocuteur()->IntermediairesEnAttente().size() == 1; }));
  close(fd);
  // The server's grouped declarations may still be on their way out and fail
  // to be written first; the rejection is reported in any case.
  const String rejet =
      u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé aussitôt).";
  auto position = [&] { return std::find(temoin->Erreurs.begin(), temoin->Erreurs.end(), rejet); };
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return position() != temoin->Erreurs.end(); }));
  EXPECT_FALSE(temoin->Fatales[position() - temoin->Erreurs.begin()]);
  EXPECT_TRUE(serveur.Interlocuteur()->IntermediairesEnAttente().empty());
}

// Over a socket pair, before this end has the channel's key: a request from
// the peer closes the channel at once, with that reason, and the call waiting
// on the channel fails (without the close, its answer would come); a
// client/server notification is dropped and the channel stays.
TEST(CanalInterlocuteurs, PaquetAvantLaCleDuCanal) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  for (const bool notification : {true, false}) {
    SCOPED_TRACE(notification ? "notification" : "requête");
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto bout = [&](int AFd) {
      return [&, AFd](IFabriqueInvocateursInterlocuteurs* AFabrique) {
        return TRef<IConnecteurServiceCommunication>(
            Nouveau<TConnecteurPaireEssai>(attente.Get(), AFd, AFabrique, VersionEnveloppeProgrammes));
      };
    };
    TServeurCanauxEssai serveur(attente.Get(), bout(fds[0]));
    TClientCanauxEssai client(attente.Get(), bout(fds[1]));
    ASSERT_TRUE(client.Connecter());
    TRef<TTemoinErreurs> temoin(Nouveau<TTemoinErreurs>());
    client.Interlocuteur()->GetAbonnes()->Abonner(temoin.Get(), false);

    // Only the server's end has a key.
    const TGUID idClient = client.Interlocuteur()->GetIdentifiant();
    TRef<IIntermediaire> canal = serveur.Interlocuteur()->Routes().at(idClient).Intermediaire;
    TRef<IIntermediaireCommunication> canalCle = Supports<IIntermediaireCommunication>(canal.Get());
    ASSERT_TRUE(canalCle);
    canalCle->DefinirCleChiffrement(OctetsAleatoires(32));
    canal->TransmettreMessage(serveur.Interlocuteur(), serveur.Interlocuteur()->GetIdentifiant(), idClient,
                              notification ? 0 : 5, notification ? AutorisationNotificationCS : AutorisationRequete,
                              TBytes{1, 2, 3});

    if (notification) {
      EXPECT_EQ(client.Service()->Additionner(20, 22), 42);
      EXPECT_TRUE(temoin->Erreurs.empty());
      EXPECT_TRUE(client.Interlocuteur()->Routes().contains(serveur.Interlocuteur()->GetIdentifiant()));
    } else {
      EXPECT_EQ(MessageDe([&] { client.Service()->Additionner(20, 22); }), u"Le canal de communication a été fermé.");
      // The reason comes back with the close.
      ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !temoin->Erreurs.empty(); }));
      EXPECT_EQ(temoin->Erreurs[0], u"Clé de chiffrement non définie.");
      EXPECT_TRUE(temoin->Fatales[0]);
      EXPECT_FALSE(client.Interlocuteur()->Routes().contains(serveur.Interlocuteur()->GetIdentifiant()));
    }
  }
}

}  // namespace DeuxProcessusTest
