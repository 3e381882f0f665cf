// Two real processes over a local pipe: a serving process (this test
// program started again on its disabled case ProcessusDistant.DISABLED_Servir)
// and the calling process.  Shared by the tests and the benchmark.
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include "communication/CallbackAvecAttente.h"
#include "foundation/FabriqueProgression.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/SerialisateurParametreCallback.h"

#include "OutilsCommunication.h"
#include "tests/support/Support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace QuorlinTest {

struct IServiceCanauxEssai : IInterface {
  QL_INTERFACE(IServiceCanauxEssai, IInterface, "{5B0E7C1A-3F2D-4E6B-8A9C-1D2E3F4A5B60}")
  virtual int32_t Additionner(int32_t A, int32_t B) = 0;
  // Answers through the callback.
  virtual void LancerAsync(int32_t AValeur, ICallbackStatutOperation* ACallback) = 0;
  // Sends the notification to the connected clients.
  virtual void Notifier(int32_t AValeur) = 0;
  // Never answers: the serving process sleeps.
  virtual void Bloquer() = 0;
};

struct INotifCanauxEssai : IInterface {
  QL_INTERFACE(INotifCanauxEssai, IInterface, "{5B0E7C1A-3F2D-4E6B-8A9C-1D2E3F4A5B61}")
  virtual void SurValeur(int32_t AValeur) = 0;
};

} // namespace QuorlinTest

namespace Quorlin {
using QuorlinTest::IServiceCanauxEssai;
using QuorlinTest::INotifCanauxEssai;
QL_SERVICE_INVOCABLE(IServiceCanauxEssai, (Additionner, A, B), (LancerAsync, AValeur, ACallback), (Notifier, AValeur),
                     (Bloquer))
QL_SERVICE_INVOCABLE(INotifCanauxEssai, (SurValeur, AValeur))
} // namespace Quorlin

namespace QuorlinTest {

inline constexpr uint32_t TypeClientCanauxEssai = 0x10;
inline constexpr const char* VariableTubeEssai = "QUORLIN_TUBE_ESSAI";

inline constexpr int32_t RolesServeurEssai = 0x100;
inline constexpr int32_t RolesClientEssai = 0x200;

// Calls are encrypted with the fixed cipher: the tests set no channel key.
class TServiceCanauxEssai : public TImplemente<TServiceInvocable, IServiceCanauxEssai> {
  QL_CLASSE(TServiceCanauxEssai, TServiceInvocable)
public:
  TServiceCanauxEssai(TListeProxiesServicesInvocables* AListe, IInterlocuteur* AInterlocuteur)
      : TImplemente(AListe), FInterlocuteur(AInterlocuteur) {}

  int32_t Additionner(int32_t A, int32_t B) override { return A + B; }
  void LancerAsync(int32_t AValeur, ICallbackStatutOperation* ACallback) override {
    if (AValeur >= 0) ACallback->SignalerSucces();
    else ACallback->SignalerEchec(u"valeur négative");
  }
  void Notifier(int32_t AValeur) override {
    FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifCanauxEssai>()->Invocateur()->SurValeur(
        AValeur);
  }
  void Bloquer() override { std::this_thread::sleep_for(std::chrono::seconds(60)); }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceCanauxEssai>(AutorisationChiffrementFixe));
    info->GetMethodeParNom(u"LancerAsync")
        ->DefinirSerialisateurParametre(
            u"ACallback", CreerSerialisateurCallback<ICallbackStatutOperation>(nullptr, AutorisationChiffrementFixe).Get());
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  IInterlocuteur* FInterlocuteur;
};

class TDeclNotifCanauxEssai : public TDeclProxyNotification {
  QL_CLASSE(TDeclNotifCanauxEssai, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifCanauxEssai>(AutorisationChiffrementFixe));
    DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
  }
};

inline TRef<IFabriqueInvocateursInterlocuteurs> FabriqueEssai(IAttente* AAttente, TTimeoutInterlocuteur* ATimeout) {
  return TRef<IFabriqueInvocateursInterlocuteurs>(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(TypeClientCanauxEssai, AAttente, ATimeout));
}

// Builds a side's connector on the invoker factory it is given.
using TCreationConnecteurEssai =
    std::function<TRef<IConnecteurServiceCommunication>(IFabriqueInvocateursInterlocuteurs* AFabrique)>;

// The serving side: a server connector (a pipe's by default) with its
// interlocutor and the test's service.
class TServeurCanauxEssai {
public:
  TServeurCanauxEssai(IAttente* AAttente, const String& ANomTube)
      : TServeurCanauxEssai(AAttente, [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
          return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurTubesNommes>(
              AAttente, ANomTube, AFabrique, VersionEnveloppeProgrammes, 0x40080003, 0));
        }) {}
  TServeurCanauxEssai(IAttente* AAttente, const TCreationConnecteurEssai& ACreerConnecteur)
      : FTimeout(Nouveau<TTimeoutInterlocuteur>()),
        FConnecteur(ACreerConnecteur(FabriqueEssai(AAttente, FTimeout.Get()).Get())),
        FInterlocuteur(Nouveau<TInterlocuteurServiceCommunication>(RolesServeurEssai, FConnecteur.Get(), nullptr,
                                                                   false, nullptr, nullptr)),
        FService(Nouveau<TServiceCanauxEssai>(FInterlocuteur->GetListeProxies(), FInterlocuteur->CommeInterlocuteur())) {
    TDeclProxyNotification::Declarer<TDeclNotifCanauxEssai>(
        FInterlocuteur->GetGestionnaireInvocateursMultiplesCS(),
        CreerInvocateurNotificationInterlocuteur(FInterlocuteur->CommeInterlocuteur(), TypeClientCanauxEssai).Get());
    FConnecteur->Activer(true);
  }
  ~TServeurCanauxEssai() { FInterlocuteur->Fermer(); }
  TInterlocuteurServiceCommunication* Interlocuteur() const { return FInterlocuteur.Get(); }

private:
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<TServiceCanauxEssai> FService;
};

// A wait that only the process's end ends.
class TConditionJamaisRemplie : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionJamaisRemplie, TObjetInterfacable)
public:
  bool EstRemplie(bool, bool) override { return false; }
};

// The serving process's body: returns only when killed.  Like a program's
// main loop, it sleeps until something comes: no deadline to look at.
inline void ServirCanauxEssai(const String& ANomTube) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TServeurCanauxEssai serveur(attente.Get(), ANomTube);
  std::printf("\npret\n");
  std::fflush(stdout);
  TRef<IConditionFinDAttente> jamais(Nouveau<TConditionJamaisRemplie>());
  for (;;) attente->Attendre(jamais.Get(), 0);
}

// The serving process, started with the pipe's name; its standard output
// says "pret" once it listens.
struct TProcessusServeurEssai {
  pid_t Pid = -1;

  // AProgramme: the test program; false when it did not get ready.
  bool Demarrer(const std::string& AProgramme, const String& ANomTube) {
    setenv(VariableTubeEssai, U8(ANomTube).c_str(), 1);
    return DemarrerTest(AProgramme, "ProcessusDistant.DISABLED_Servir");
  }
  // Runs the test AFiltre of AProgramme (its environment set by the caller)
  // and waits until it prints "pret".
  bool DemarrerTest(const std::string& AProgramme, const std::string& AFiltre) {
    return DemarrerProgramme(AProgramme, {"--gtest_filter=" + AFiltre, "--gtest_also_run_disabled_tests"});
  }
  // Runs AProgramme with AArguments and waits until it prints "pret".
  bool DemarrerProgramme(const std::string& AProgramme, const std::vector<std::string>& AArguments) {
    std::vector<char*> argv{const_cast<char*>(AProgramme.c_str())};
    for (const std::string& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0) return false;
    Pid = fork();
    if (Pid == 0) {
      dup2(tube[1], 1);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execv(AProgramme.c_str(), argv.data());
      _exit(127);
    }
    close(tube[1]);
    std::string sortie;
    char tampon[512];
    pollfd p{tube[0], POLLIN, 0};
    while (sortie.find("\npret\n") == std::string::npos && poll(&p, 1, 15000) == 1) {
      ssize_t n = read(tube[0], tampon, sizeof(tampon));
      if (n <= 0) break;
      sortie.append(tampon, static_cast<size_t>(n));
    }
    close(tube[0]);
    return sortie.find("\npret\n") != std::string::npos;
  }
  void Tuer() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  ~TProcessusServeurEssai() { Tuer(); }
};

// The calling process's side: a client connector (a pipe's by default) with
// its interlocutor.
class TClientCanauxEssai {
public:
  TClientCanauxEssai(IAttente* AAttente, const String& ANomTube)
      : TClientCanauxEssai(AAttente, [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
          return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientTubeNomme>(
              AAttente, ANomTube, AFabrique, VersionEnveloppeProgrammes, 0xC0000000, 0));
        }) {}
  TClientCanauxEssai(IAttente* AAttente, const TCreationConnecteurEssai& ACreerConnecteur)
      : FAttente(AAttente), FTimeout(Nouveau<TTimeoutInterlocuteur>()),
        FConnecteur(ACreerConnecteur(FabriqueEssai(AAttente, FTimeout.Get()).Get())),
        FInterlocuteur(Nouveau<TInterlocuteurServiceCommunication>(RolesClientEssai, FConnecteur.Get(), nullptr, false,
                                                                   nullptr, nullptr)) {}
  ~TClientCanauxEssai() {
    FService = nullptr;
    FInterlocuteur->Fermer();
  }

  // Activates, waits at most ADelaiMs for the server's image and loads its
  // proxies.
  bool Connecter(int64_t ADelaiMs = 10000) {
    FConnecteur->Activer(true);
    TRef<IInterlocuteur> image;
    AttendreQue(
        FAttente.Get(),
        [&] {
          for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
            if (i->EstImage()) image = i;
          return bool(image);
        },
        ADelaiMs);
    if (!image) return false;
    image->ChargerProxies(&FNotifications);
    FService = Supports<IServiceCanauxEssai>(image->GetListeProxies()->GetServiceDeGuid(IServiceCanauxEssai::IID));
    return bool(FService);
  }
  TRef<IServiceCanauxEssai> Service() const { return FService; }
  TGestionnaireInvocateursMultiplesCS& Notifications() { return FNotifications; }
  TInterlocuteurServiceCommunication* Interlocuteur() const { return FInterlocuteur.Get(); }

private:
  TRef<IAttente> FAttente;
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TGestionnaireInvocateursMultiplesCS FNotifications;
  TRef<IServiceCanauxEssai> FService;
};

class TAbonneNotifCanauxEssai : public TImplemente<TObjetInterfacable, INotifCanauxEssai> {
  QL_CLASSE(TAbonneNotifCanauxEssai, TObjetInterfacable)
public:
  void SurValeur(int32_t AValeur) override { Recus.push_back(AValeur); }
  std::vector<int32_t> Recus;
};

// From a connected client: a synchronous call, a call answered through a
// callback (a success and a failure), and a notification from the serving
// side.
inline void VerifierAppelsEssai(IAttente* AAttente, TClientCanauxEssai& AClient) {
  EXPECT_EQ(AClient.Service()->Additionner(20, 22), 42);

  TRef<TCallbackAvecAttente> rappel(Nouveau<TCallbackAvecAttente>());
  AClient.Service()->LancerAsync(1, rappel.Get());
  rappel->Attendre(AAttente, nullptr, 10000);
  EXPECT_TRUE(rappel->EstUnSucces());
  TRef<TCallbackAvecAttente> echec(Nouveau<TCallbackAvecAttente>());
  AClient.Service()->LancerAsync(-1, echec.Get());
  EXPECT_EQ(MessageDe([&] { echec->Attendre(AAttente, nullptr, 10000); }), u"valeur négative");

  TRef<TAbonneNotifCanauxEssai> abonne(Nouveau<TAbonneNotifCanauxEssai>());
  AClient.Notifications().GetInvocateur<INotifCanauxEssai>()->Abonner(abonne.Get(), false);
  AClient.Service()->Notifier(7);
  EXPECT_TRUE(AttendreQue(AAttente, [&] { return !abonne->Recus.empty(); }));
  EXPECT_EQ(abonne->Recus, std::vector<int32_t>{7});
}

inline std::string CheminProgrammeCourant() {
  char chemin[4096];
  ssize_t n = readlink("/proc/self/exe", chemin, sizeof(chemin) - 1);
  return n > 0 ? std::string(chemin, static_cast<size_t>(n)) : std::string();
}

} // namespace QuorlinTest
