#include "application/LienServiceSysteme.h"
#include "application/tests/ProcessusEnfantEssai.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace LienServiceSystemeTest {
using ProcessusEnfantEssai::LancerEnfant;
using QuorlinTest::ClasseEtMessageDe;
using QuorlinTest::TDossierTemporaire;

namespace {

// The manager's side: a datagram socket the program reports to.
class TGestionnaireEssai {
public:
  explicit TGestionnaireEssai(const std::string& AChemin) : FChemin(AChemin) {
    FPrise = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    AChemin.copy(adresse.sun_path, sizeof adresse.sun_path - 1);
    EXPECT_EQ(bind(FPrise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    timeval delai{0, 100000};
    setsockopt(FPrise, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    setenv("NOTIFY_SOCKET", AChemin.c_str(), 1);
  }
  ~TGestionnaireEssai() {
    unsetenv("NOTIFY_SOCKET");
    close(FPrise);
    unlink(FChemin.c_str());
  }
  // The messages received within ADelaiMs.
  std::vector<std::string> Recevoir(int ADelaiMs) {
    std::vector<std::string> recus;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (std::chrono::steady_clock::now() < fin) {
      char tampon[512];
      const ssize_t n = recv(FPrise, tampon, sizeof tampon, 0);
      if (n > 0) recus.emplace_back(tampon, size_t(n));
    }
    return recus;
  }

private:
  std::string FChemin;
  int FPrise = -1;
};

class TArretEnregistre : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TArretEnregistre, TObjetInterfacable)
public:
  void DemanderArret(uint32_t) override { ++Demandes; }
  std::atomic<int> Demandes{0};
};

TRef<IParametresServicesNT> Parametres(IGestionArretApp* AArret) {
  return TRef<IParametresServicesNT>(
      Nouveau<TParametresServiceNTStd>(AArret, u"ctrlvn", u"Contrôleur", u"", u"/opt/q/c", u"", std::vector<String>{},
                                       TypeLoginOffusque(), TypeMotDePasseOffusque()));
}

class LienServiceSysteme : public ::testing::Test {
protected:
  void TearDown() override {
    TSingletonServiceNTQuorlin::Finaliser();
    TLigneDeCommande::DefinirParametres({});
  }
  TDossierTemporaire FDossier;
};

} // namespace

TEST_F(LienServiceSysteme, SeulLeCommutateurSvcDemandeLeModeService) {
  struct Cas {
    String Parametre;
    bool Service;
  };
  for (const Cas& c : {Cas{u"-SVC", true}, Cas{u"/svc", true}, Cas{u"-Svc", true}, Cas{u"svc", false},
                       Cas{u"-svcx", false}, Cas{u"--svc", false}}) {
    TLigneDeCommande::DefinirParametres({u"prog", u"-p", c.Parametre});
    EXPECT_EQ(TSingletonServiceNTQuorlin::EstLance(), c.Service) << U8(c.Parametre);
  }
  // After "--" nothing is read.
  TLigneDeCommande::DefinirParametres({u"prog", u"--", u"-svc"});
  EXPECT_FALSE(TSingletonServiceNTQuorlin::EstLance());
}

TEST_F(LienServiceSysteme, HorsServiceRienNEstSignale) {
  TGestionnaireEssai gestionnaire(U8(FDossier.CheminChaine()) + "/notify");
  TLigneDeCommande::DefinirParametres({u"prog"});
  TRef<TArretEnregistre> arret(Nouveau<TArretEnregistre>());
  TSingletonServiceNTQuorlin::Demarrer(Parametres(arret.Get()).Get(), 30000);
  EXPECT_FALSE(TSingletonServiceNTQuorlin::EstLance());
  TSingletonServiceNTQuorlin::SetStatutDemarre();
  TSingletonServiceNTQuorlin::SetStatutArretEnCours(0);
  TSingletonServiceNTQuorlin::Finaliser();
  EXPECT_TRUE(gestionnaire.Recevoir(300).empty());
}


TEST_F(LienServiceSysteme, UnGestionnaireQuiRefuseLePremierMessageFaitEchouerLeDemarrage) {
  setenv("NOTIFY_SOCKET", (U8(FDossier.CheminChaine()) + "/personne").c_str(), 1);
  TLigneDeCommande::DefinirParametres({u"prog", u"-svc"});
  TRef<TArretEnregistre> arret(Nouveau<TArretEnregistre>());
  EXPECT_EQ(ClasseEtMessageDe([&] { TSingletonServiceNTQuorlin::Demarrer(Parametres(arret.Get()).Get(), 30000); }),
            u"Exception: Erreur d'initialisation du service.");
  unsetenv("NOTIFY_SOCKET");
}

TEST_F(LienServiceSysteme, EnServiceLesEtatsSuiventLeDemarrageEtLArret) {
  TGestionnaireEssai gestionnaire(U8(FDossier.CheminChaine()) + "/notify");
  const auto r = LancerEnfant([] {
    TLigneDeCommande::DefinirParametres({u"prog", u"-svc"});
    TRef<TArretEnregistre> arret(Nouveau<TArretEnregistre>());
    auto attendreDemandes = [&](int ANombre) {
      for (int i = 0; i < 200 && arret->Demandes < ANombre; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    TSingletonServiceNTQuorlin::Demarrer(Parametres(arret.Get()).Get(), 30000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TSingletonServiceNTQuorlin::SetStatutDemarre();
    kill(getpid(), SIGTERM);
    attendreDemandes(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    // A second stop asks again but reports nothing more; running is never
    // reported after stopping.
    kill(getpid(), SIGTERM);
    attendreDemandes(2);
    TSingletonServiceNTQuorlin::SetStatutDemarre();
    TSingletonServiceNTQuorlin::Finaliser();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return arret->Demandes.load();
  });
  EXPECT_EQ(r.Statut, 2) << r.Sortie;
  const std::vector<std::string> recus = gestionnaire.Recevoir(200);
  ASSERT_GE(recus.size(), 5u);
  EXPECT_EQ(recus[0], "STATUS=Démarrage en cours");
  EXPECT_EQ(recus[1], "READY=1\nSTATUS=Démarré");
  EXPECT_EQ(recus[2], "STOPPING=1\nSTATUS=Arrêt en cours\nEXTEND_TIMEOUT_USEC=30000000");
  // Then once a second until the end: two or three in the child's 2.3 s.
  EXPECT_LE(recus.size(), 6u);
  for (size_t i = 3; i < recus.size(); ++i) EXPECT_EQ(recus[i], "EXTEND_TIMEOUT_USEC=30000000") << i;
}

// Run by the next test in a copy of this program, next to its start test
// file.
TEST(LienServiceSystemeEnfant, DISABLED_CorpsDuFichierDeTestDeDemarrage) {
  TRef<TArretEnregistre> arret(Nouveau<TArretEnregistre>());
  String message = ClasseEtMessageDe([&] { TSingletonServiceNTQuorlin::Demarrer(Parametres(arret.Get()).Get(), 30000); });
  std::fputs(("message=" + U8(message) + "\n").c_str(), stdout);
  TSingletonServiceNTQuorlin::Finaliser();
  std::fflush(stdout);
  _exit(TSingletonServiceNTQuorlin::StatutSortie());
}

TEST_F(LienServiceSysteme, LeFichierDeTestDeDemarrageFaitEchouerOuArrete) {
  namespace fs = std::filesystem;
  const fs::path copie = fs::path(U8(FDossier.CheminChaine())) / "RoduruzivaVN.bin";
  std::error_code erreur;
  fs::create_hard_link(U8(TPath::FichierProgramme()), copie, erreur);
  if (erreur) fs::copy_file(U8(TPath::FichierProgramme()), copie);
  struct Cas {
    const char* Ini;
    std::string Sortie;
    int Statut;
  };
  const Cas cas[] = {
      {"[ApresDemarrage]\nRaisonArret=RA_MiseAJour\n", "Exception: \n", 100},
      {"\xEF\xBB\xBF[AvantDemarrage]\nTempsSleep=10\nDeclencherException=1\n",
       "Exception: GestionTestsLancementServiceWindows\n", 0},
      {"[ApresDemarrage]\nRaisonArret=RA_TropInstancesLancees\n", "Exception: \n", 101},
      {"[ApresDemarrage]\nRaisonArret=inconnue\n", "\n", 0},
  };
  for (const Cas& c : cas) {
    std::ofstream(fs::path(U8(FDossier.CheminChaine())) / "RoduruzivaVN.TestServiceWindows") << c.Ini;
    const auto r = LancerEnfant([&] {
      execl(copie.c_str(), copie.c_str(), "--gtest_also_run_disabled_tests",
            "--gtest_filter=LienServiceSystemeEnfant.DISABLED_CorpsDuFichierDeTestDeDemarrage", nullptr);
      return 97;
    });
    const size_t debut = r.Sortie.find("message=");
    ASSERT_NE(debut, std::string::npos) << r.Sortie;
    EXPECT_EQ(r.Sortie.substr(debut + 8, r.Sortie.find('\n', debut) - debut - 7), c.Sortie) << c.Ini;
    EXPECT_EQ(r.Statut, c.Statut) << c.Ini;
  }
}

} // namespace LienServiceSystemeTest
