// In the running controller: the TCP events journal of a console's channel
// and login, read by jq, switched off by its setting across a restart; the
// messages-to-read service, which hands a user's messages to that user only.
#include "operations/notifications/ServiceApp_MessagesALire.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "programs/controller/tests/EvenementsTcpEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace NotificationsControleurTest {

// The parent hands the child its TCP port through this variable. The same child runs twice on the
// same port; only the settings file changes in between, so any difference in the journal comes
// from the setting. The parent reads the journal after each clean stop.
constexpr char KVariablePort[] = "QUORLIN_ESSAI_PORT_NOTIFICATIONS";
constexpr const char16_t* KLoginEssai = u"admin";
constexpr const char16_t* KMotDePasseEssai = u"Un-secret-1234";

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa", at 0 and at 1.
size_t Compter(const std::string& ATexte, const std::string& AMotif) {
  size_t n = 0;
  for (size_t p = ATexte.find(AMotif); p != std::string::npos; p = ATexte.find(AMotif, p + 1)) ++n;
  return n;
}

TEST(NotificationsControleur, EvenementsTcpEtMessagesDUnProgrammeLogue) {
  ASSERT_EQ(::system("command -v jq >/dev/null"), 0) << "jq is missing: install the Debian package jq (scripts/setup.sh)";
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("NotificationsControleurEnfant.DISABLED_LoginEtMessages",
                   std::string(KVariablePort) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));

  const std::string lignes = LignesEvenementsTcp(travail);
  // One success is enough for this check, so the next two are needed to catch another reading that
  // failed.
  EXPECT_NE(lignes.find("rc=0\n"), std::string::npos) << lignes;
  EXPECT_EQ(lignes.find("rc=1"), std::string::npos) << lignes;
  EXPECT_EQ(lignes.find("rc=2"), std::string::npos) << lignes;
  EXPECT_NE(lignes.find("\"Event\":\"OuvertureCanalComm\""), std::string::npos) << lignes;
  // The console's role is outside the traced ones: no connection line for it.
  EXPECT_EQ(lignes.find("\"Event\":\"ConnexionInterlocuteur\""), std::string::npos) << lignes;
  EXPECT_NE(lignes.find("\"Event\":\"Initialisationlogin\""), std::string::npos) << lignes;
  EXPECT_NE(lignes.find("\"Event\":\"Identification\""), std::string::npos) << lignes;
  // The quotes are part of the pattern, so "Initialisationlogin" is not counted. The count is kept
  // as the reference for the second run.
  const size_t logins = Compter(lignes, "\"Event\":\"Login\"");
  EXPECT_EQ(logins, 1u) << lignes;

  // Switched off in the settings: the next run journals no login.
  {
    std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
    // The new element has to go inside the root, just before its last closing tag. In
    // "<ROOT></ROOT>" that tag is found at 6, and the insertion pushes it to the right.
    const size_t fin = parametres.rfind("</ROOT>");
    ASSERT_NE(fin, std::string::npos);
    parametres.insert(fin, "<Journaux VERSION=\"1\"><TracesConnexionsTCP>False</TracesConnexionsTCP></Journaux>");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the controller starts again.
    std::ofstream(travail / "RoduruzivaVN.xcfg", std::ios::trunc) << parametres;
  }
  ASSERT_TRUE(DemarrerControleur(banc, e));
  // The child has to log in successfully here too: the setting silences the journal, not the
  // service.
  LancerTestEnfant("NotificationsControleurEnfant.DISABLED_LoginEtMessages",
                   std::string(KVariablePort) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));
  const std::string apres = LignesEvenementsTcp(travail);
  // The journal still holds the first run's lines, so the total must stay at 1; a traced second
  // login would make it 2.
  EXPECT_EQ(Compter(apres, "\"Event\":\"Login\""), logins) << apres;
  // Compared over both runs together: as many traces switched off as switched on.
  EXPECT_EQ(Compter(apres, "\"Event\":\"DesactivationTrace\""), Compter(apres, "\"Event\":\"ActivationTrace\"")) << apres;
}

TEST(NotificationsControleurEnfant, DISABLED_LoginEtMessages) {
  const char* port = std::getenv(KVariablePort);
  // Without the port there is no controller to reach, so a run by hand stops here with the name of
  // the parent test.
  ASSERT_NE(port, nullptr) << "run by EvenementsTcpEtMessagesDUnProgrammeLogue";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  // Obtained before the login and used again after it: the same object is refused first and served
  // later, so the right depends on the session at the time of the call.
  TRef<IServiceMessagesALire> messages = console.Service<IServiceMessagesALire>();
  ASSERT_TRUE(messages);
  const std::vector<String> contextes{u"Essai"};
  TListeMessagesParDestinataire* liste = nullptr;
  // Nobody logged in yet: nobody's messages.
  EXPECT_EQ(U8(QuorlinTest::MessageDe([&] { messages->GetMessages(0, 1, contextes, liste); })),
            "L'accès est interdit aux utilisateurs non authentifiés.");

  TRef<IServiceLoginQuorlin> service = console.Service<IServiceLoginQuorlin>();
  ASSERT_TRUE(service);
  const TResultatLoginEssai bon = LoguerEssai(console, service.Get(), KLoginEssai, KMotDePasseEssai);
  ASSERT_EQ(bon.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  TypeReponseAuthentificationUtilisateur reponse;
  // The login's answer carries the user's kind and number, which the calls below need to name the
  // user who is logged in.
  ASSERT_TRUE(TypeReponseAuthentificationUtilisateur::DepuisOctets(bon.Reponse, reponse));
  // Its own messages (none yet), never another user's.
  EXPECT_EQ(U8(QuorlinTest::MessageDe(
                [&] { messages->GetMessages(reponse.GenreUtilisateur, reponse.IdentUtilisateur, contextes, liste); })),
            "");
  // The caller releases the list it received. The pointer is then reset, so that the last check
  // can tell whether the refused call handed out a list.
  if (liste) liste->Liberer();
  liste = nullptr;
  // Same kind, next number: only the user differs from the accepted call, so the refusal comes
  // from the identity asked for.
  EXPECT_EQ(U8(QuorlinTest::MessageDe(
                [&] { messages->GetMessages(reponse.GenreUtilisateur, reponse.IdentUtilisateur + 1, contextes, liste); })),
            "Droits insuffisants");
  EXPECT_EQ(liste, nullptr);
}

} // namespace NotificationsControleurTest
