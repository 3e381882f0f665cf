// In the running controller: the TCP events journal is one of the journals of
// the daily export, so a login's line reaches the configured folder, encrypted,
// at the configured time the next day; a data server's session fetches any
// user's messages.
#include "operations/notifications/ServiceApp_MessagesALire.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace ExportStatistiquesControleurTest {

// "YYYY-MM-DD" of the UTC day ADeltaJour days ago, as the daily journals name
// their files.
std::string JourUtc(int ADeltaJour) {
  const std::time_t t = std::time(nullptr) - std::time_t(ADeltaJour) * 86400;
  std::tm d{};
  ::gmtime_r(&t, &d);
  char texte[16];
  std::strftime(texte, sizeof texte, "%Y-%m-%d", &d);
  return texte;
}

// The local minute of the day one or two minutes ahead, far enough that the
// controller, started right after, sees it still to come today.
int MinuteAVenir() {
  for (;;) {
    const std::time_t t = std::time(nullptr);
    std::tm d{};
    ::localtime_r(&t, &d);
    const int minute = d.tm_hour * 60 + d.tm_min + (d.tm_sec < 40 ? 1 : 2);
    if (minute < 1440) return minute;
    // Past midnight the time would come tomorrow only.
    std::this_thread::sleep_for(std::chrono::seconds(20));
  }
}

TEST(ExportStatistiquesControleur, LesEvenementsTcpDUnLoginSontExportesLeLendemain) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  // A console's channel and login, journaled by the tracer.
  LancerTestEnfant("NotificationsControleurEnfant.DISABLED_LoginEtMessages",
                   "QUORLIN_ESSAI_PORT_NOTIFICATIONS=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));

  // Today's file, renamed as yesterday's, is what the next export takes.
  const fs::path evenements = travail / "Journaux" / "EvenementsTCP";
  const std::string hier = JourUtc(1);
  const fs::path aujourdhui = evenements / (JourUtc(0) + ".log");
  const std::string clair = LireFichierBanc(aujourdhui);
  ASSERT_NE(clair.find("\"Event\":\"Login\""), std::string::npos) << clair;
  fs::rename(aujourdhui, evenements / (hier + ".log"));

  const fs::path destination = banc.Racine() / "export";
  const int minute = MinuteAVenir();
  {
    std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
    const size_t fin = parametres.rfind("</ROOT>");
    ASSERT_NE(fin, std::string::npos);
    parametres.insert(fin, "<GESTIONSTATISTIQUESHEBERGEMENT VERSION=\"1\"><ACTIF>True</ACTIF><HEURE>" +
                               std::to_string(minute) + "</HEURE><DESTINATION>" + destination.string() +
                               "</DESTINATION></GESTIONSTATISTIQUESHEBERGEMENT>");
    std::ofstream(travail / "RoduruzivaVN.xcfg", std::ios::trunc) << parametres;
  }
  ASSERT_TRUE(DemarrerControleur(banc, e));
  const fs::path copie = destination / "Controller" / "EvenementsTcp" / (hier + ".logs");
  std::error_code ec;
  for (int i = 0; i < 200 && !(fs::exists(copie, ec) && fs::file_size(copie, ec) > 0); ++i)
    std::this_thread::sleep_for(std::chrono::seconds(1));
  // Left a moment to finish the file it may still be writing.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(ArreterControleurProprement(e));

  ASSERT_TRUE(fs::exists(copie)) << "no export of " << hier << " under " << destination << "\n"
                                 << e.Texte();
  const std::string chiffre = LireFichierBanc(copie);
  EXPECT_FALSE(chiffre.empty());
  EXPECT_EQ(chiffre.find("\"Event\":\"Login\""), std::string::npos) << "the copy is not encrypted";
  // The day's journal itself stays where it was.
  EXPECT_EQ(LireFichierBanc(evenements / (hier + ".log")), clair);
}

constexpr char KVariablePort[] = "QUORLIN_ESSAI_PORT_EXPORT";

// A user's messages go to that user and to the data servers, which hand them
// on: a data server's session fetches another user's, where a console
// logged in as a user is refused (NotificationsControleur).
TEST(ExportStatistiquesControleur, UnServeurDeDonneesRecupereLesMessagesDUnUtilisateur) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "ExportStatistiquesControleurEnfant.DISABLED_MessagesParUnServeurDeDonnees", KVariablePort));
}

TEST(ExportStatistiquesControleurEnfant, DISABLED_MessagesParUnServeurDeDonnees) {
  const char* port = std::getenv(KVariablePort);
  ASSERT_NE(port, nullptr) << "run by UnServeurDeDonneesRecupereLesMessagesDUnUtilisateur";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TPairControleurEssai serveur(attente.Get(), static_cast<uint16_t>(std::atoi(port)),
                               TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_TRUE(serveur.Connecter());
  TRef<IServiceLoginQuorlin> login = serveur.Service<IServiceLoginQuorlin>();
  ASSERT_TRUE(login);
  const TResultatLoginEssai r = LoguerEssai(serveur, login.Get(), u"admin", u"Un-secret-1234",
                                            TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_EQ(r.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  TypeReponseAuthentificationUtilisateur reponse;
  ASSERT_TRUE(TypeReponseAuthentificationUtilisateur::DepuisOctets(r.Reponse, reponse));
  TRef<IServiceMessagesALire> messages = serveur.Service<IServiceMessagesALire>();
  ASSERT_TRUE(messages);
  const std::vector<String> contextes{u"Essai"};
  TListeMessagesParDestinataire* liste = nullptr;
  // Another user's messages (none yet): no refusal.
  const auto autre = reponse.IdentUtilisateur + 1;
  EXPECT_EQ(U8(QuorlinTest::MessageDe([&] { messages->GetMessages(reponse.GenreUtilisateur, autre, contextes, liste); })),
            "");
  if (liste) liste->Liberer();
}

} // namespace ExportStatistiquesControleurTest
