// The main window of the real console against the real controller, each
// on folders of the test's own, compared with reference pictures
// (QUORLIN_REGENERER_REFERENCES=1 writes them): no controller; a
// controller whose pages stay locked, then stopped; a remote controller
// that cannot be reached, with the page that says what to check.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace QuorlinTest::FenetrePrincipaleReelleTest {

using namespace ControleurEssai;

namespace {

class FenetrePrincipaleReelle : public TConsoleReelleEssai {
protected:
  // The tree of the window's controls once ACondition holds of it.
  std::string AttendreArbre(TBancConsole& AConsole, const std::function<bool(const std::string&)>& ACondition) {
    std::string arbre;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fin && !AConsole.Termine()) {
      arbre = AConsole.Arbre();
      if (ACondition(arbre)) return arbre;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the window never came to the state sought:\n" << arbre << AConsole.Sortie();
    return arbre;
  }
  void Comparer(TBancConsole& AConsole, const std::string& ANom) {
    const fs::path fichier = Banc.Racine() / (ANom + ".png");
    // The window as it stays: the state the tree shows comes before the
    // idle-time work that follows it (the menu bar's lines), which a loaded
    // machine runs later; two captures a tenth of a second apart alike.
    std::string avant;
    for (const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);;) {
      ASSERT_TRUE(AConsole.Capturer(fichier)) << AConsole.Sortie();
      std::ifstream flux(fichier, std::ios::binary);
      std::string octets((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
      if (octets == avant || std::chrono::steady_clock::now() > fin) break;
      avant = std::move(octets);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Quorlin::TBitmap image;
    ASSERT_TRUE(image.LoadFromFile(Quorlin::U(fichier.string())));
    EXPECT_TRUE(ConformeAReference(image, DossierReferences() / ("FenetrePrincipale_" + ANom + ".png")));
  }
};

bool Contient(const std::string& ATexte, const std::string& AMorceau) { return ATexte.find(AMorceau) != std::string::npos; }

// A port of ::1 where nobody listens.
int PortLibre() {
  const int s = ::socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 adresse{};
  adresse.sin6_family = AF_INET6;
  adresse.sin6_addr = in6addr_loopback;
  socklen_t longueur = sizeof adresse;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0)
    port = ntohs(adresse.sin6_port);
  ::close(s);
  return port;
}

} // namespace

TEST_F(FenetrePrincipaleReelle, SansServeur) {
  // The console of this machine's controllers chosen, none there.
  {
    TBancConsole local(Banc);
    ASSERT_TRUE(local.Lancer({"INSTALLATION_ADMINADISTANCE", "-Desactiver"}));
    ASSERT_EQ(local.AttendreFin(), 0) << local.Sortie();
  }
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  const std::string arbre =
      AttendreArbre(console, [](const std::string& A) { return Contient(A, "TFormePrincipaleAdminServeur"); });
  EXPECT_FALSE(Contient(arbre, "TControleServeurAdministrable")) << arbre;
  Comparer(console, "sans_serveur");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

TEST_F(FenetrePrincipaleReelle, VerrouillePuisInjoignable) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  // The controller of this machine, its pages locked until a login; its
  // state unread until then, the bar says so.
  AttendreArbre(console, [](const std::string& A) {
    return Contient(A, "TControleServeurAdministrable") && Contient(A, "\"Verrouillé\"");
  });
  Comparer(console, "verrouille");

  // Stopped: the page of an unreachable controller.
  ::kill(FControleur.Pid, SIGTERM);
  ASSERT_EQ(TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
  // The page comes once no input is open: the viewer then leaves its
  // place of creation.
  AttendreArbre(console, [](const std::string& A) {
    return Contient(A, "\"Éteint\"") && !Contient(A, "TQLHTMLViewer (0, 0, 100, 100)");
  });
  Comparer(console, "arrete");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

TEST_F(FenetrePrincipaleReelle, ServeurDistantInjoignable) {
  const int port = PortLibre();
  ASSERT_GT(port, 0);
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer({"-AdminDistance", "-AdresseServeur", "::1", "-PortServeur", std::to_string(port)}));
  AttendreArbre(console, [](const std::string& A) {
    return Contient(A, "\"Injoignable\"") && !Contient(A, "TQLHTMLViewer (0, 0, 100, 100)");
  });
  Comparer(console, "injoignable");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::FenetrePrincipaleReelleTest
