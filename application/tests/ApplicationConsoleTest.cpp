/*
 * Runs console and loop applications in child processes and compares what they print and the
 * status they exit with against the expected text. Small application classes print a line as each
 * phase runs, so the order of the phases can be read from the output, and they throw on demand
 * from a chosen phase. The lambda given to LancerEnfant runs in the child, and its return value
 * comes back as Statut. The wait tests share one condition class, whose lambda decides when a
 * blocked wait may end. Only the nested-wait test stays in the test process itself.
 */
#include "application/ApplicationConsole.h"
#include "application/ArretApplication.h"
#include "application/MessageSimple.h"
#include "application/TachePlanifiee.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/QLThread.h"
#include "platform/boucle/Boucle.h"
#include "application/tests/ProcessusEnfantEssai.h"

#include <gtest/gtest.h>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>
#include <chrono>
#include <functional>
#include <thread>

using namespace Quorlin;

namespace ApplicationConsoleTest {
using ProcessusEnfantEssai::AttendreLigne;
using ProcessusEnfantEssai::LancerEnfant;
using ProcessusEnfantEssai::TResultatEnfant;

namespace {

// Flushes after each text because stdout is buffered when it is not a terminal. The SIGTERM test
// sends its signal only after it has read "attente", and that line would otherwise sit in the
// child's buffer while the child waits.
void Ecrire(const char* ATexte) {
  std::fputs(ATexte, stdout);
  std::fflush(stdout);
}

// Fails in the phases it is told to, and says what ran.
class TApplicationEssai : public TApplicationQuorlinConsole {
public:
  // APhaseEchec picks the one method that throws: 1 for Initialiser, 2 for Lancer, 3 for
  // Finaliser. With 0 nothing throws and the message is unused.
  TApplicationEssai(int APhaseEchec, String AMessage)
      : TApplicationQuorlinConsole(nullptr, nullptr, false), FPhaseEchec(APhaseEchec), FMessage(std::move(AMessage)) {}
  // Throws only after the base class has initialised, so the failure meets an application that is
  // already set up and still has to be finalised.
  void Initialiser() override {
    TApplicationQuorlinConsole::Initialiser();
    if (FPhaseEchec == 1) throw Exception(FMessage);
  }
  // Each phase throws its own exception class, so the class name between brackets in the output
  // tells which exception was reported.
  void Lancer() override {
    Ecrire("lancer\n");
    if (FPhaseEchec == 2) throw EInvalidOperation(FMessage);
  }
  // The base class finalises before the throw, so a failure in phase 3 does not skip its work.
  void Finaliser() override {
    Ecrire("finaliser\n");
    TApplicationQuorlinConsole::Finaliser();
    if (FPhaseEchec == 3) throw EAbort(FMessage);
  }

private:
  int FPhaseEchec;
  String FMessage;
};

// Turns a lambda into an end-of-wait condition. The lambda receives only the stop flag; the second
// argument of EstRemplie is dropped.
class TConditionDrapeau : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionDrapeau, TObjetInterfacable)
public:
  explicit TConditionDrapeau(std::function<bool(bool)> ATest) : FTest(std::move(ATest)) {}
  bool EstRemplie(bool AArret, bool) override { return FTest(AArret); }

private:
  std::function<bool(bool)> FTest;
};

} // namespace

// Execute lets no exception out: it turns the failure into a printed line and an exit code equal
// to the number of the phase. A failed initialisation skips Lancer but not Finaliser, and a
// failure in Lancer is printed before "finaliser".
TEST(ApplicationConsole, ChaquePhaseEchoueeEcritSaLigneEtSonCode) {
  struct Cas {
    int Phase;
    String Message;
    std::string Sortie;
    int Statut;
  };
  const Cas cas[] = {
      {0, u"", "lancer\nfinaliser\n", 0},
      {1, u"base illisible", "Échec à l'initialisation - [Exception] base illisible\nfinaliser\n", 1},
      {2, u"rien à faire", "lancer\nÉchec - [EInvalidOperation] rien à faire\nfinaliser\n", 2},
      {3, u"fin", "lancer\nfinaliser\nÉchec à la finalisation - [EAbort] fin\n", 3},
      // An empty message is silent, but the run still failed.
      {1, u"", "finaliser\n", 1},
      {2, u"", "lancer\nfinaliser\n", 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Phase);
    // One child for each case, so each starts from a fresh application and has its own output and
    // exit status.
    const TResultatEnfant r = LancerEnfant([&] {
      TApplicationEssai application(c.Phase, c.Message);
      application.Execute();
      return application.CodeSortie();
    });
    EXPECT_EQ(r.Sortie, c.Sortie);
    EXPECT_EQ(r.Statut, c.Statut);
  }
}

TEST(ApplicationConsole, LeMessageMinimalSAfficheSurLaSortieDErreur) {
  for (const String& titre : {String(), String(u"Varnelle")}) {
    const TResultatEnfant r = LancerEnfant([&] {
      TApplicationMinAffichageMessage application(u"Version de Windows trop ancienne", titre);
      application.Execute();
      return application.CodeSortie();
    });
    // An empty title is replaced by "Lancement impossible"; with "Varnelle" the line is "Varnelle
    // : Version de Windows trop ancienne". The status is 1 in both cases.
    EXPECT_EQ(r.Sortie, U8(titre.empty() ? String(u"Lancement impossible") : titre) +
                            " : Version de Windows trop ancienne\n");
    EXPECT_EQ(r.Statut, 1);
  }
}

TEST(ApplicationConsole, UnFilOuUnePriseLisibleReveillentUneAttenteBloquee) {
  const TResultatEnfant r = LancerEnfant([] {
    TApplicationEssai application(0, u"");
    // The phases are called by hand instead of through Execute, so that the test can block between
    // them. The wait is fetched after Initialiser and used before Finaliser.
    application.Initialiser();
    TRef<IAttente> attente = TSingletonDictionnaireExtensions::GetExtension<IAttente>(false);

    // No bound: only the wake-up can end the sleep (a watchdog ends it after
    // 10 s and says so).
    std::atomic<int> fait{0};
    std::atomic<bool> secours{false};
    std::thread chien([&] {
      std::this_thread::sleep_for(std::chrono::seconds(10));
      secours = true;
      attente->Reveiller();
    });
    chien.detach();
    // The watchdog's flag is part of the condition. Its wake-up alone would only have the
    // condition tested again, and the wait would go back to sleep.
    TRef<IConditionFinDAttente> condition(
        Nouveau<TConditionDrapeau>([&](bool) { return fait.load() != 0 || secours.load(); }));
    // The 50 ms leave the main thread time to fall asleep first. The flag is set before Reveiller:
    // in the other order the woken wait could still read 0 and sleep on until the watchdog.
    std::thread ouvrier([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      fait = 1;
      attente->Reveiller();
    });
    attente->Attendre(condition.Get(), 0);
    ouvrier.join();
    if (secours) Ecrire("reveil perdu\n");

    // A socket watched on the main thread's loop ends the wait when it turns readable.
    fait = 0;
    // Without the reset to 0 just above, the condition would still hold from the first half and
    // the second wait would end before the socket was ever read.
    int paire[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, paire);
    // Runs on the main thread, from inside the wait below. It reads the byte, so the socket does
    // not stay readable, and stores 2 to tell this wake-up from the first one, which stored 1.
    TBoucle::DuThread().Surveiller(paire[0], EPOLLIN, [&](uint32_t) {
      char c;
      if (read(paire[0], &c, 1) == 1) fait = 2;
    });
    // Only writes and never calls Reveiller, so the readable socket is the one thing, apart from
    // the watchdog, that can end the wait.
    std::thread emetteur([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      [[maybe_unused]] ssize_t n = write(paire[1], "x", 1);
    });
    attente->Attendre(condition.Get(), 0);
    emetteur.join();
    if (secours) Ecrire("prise non vue\n");
    application.Finaliser();
    return fait.load();
  });
  // The status is the last value of the flag, 2 when the socket handler ran. Comparing the whole
  // output also rules out both watchdog lines; "lancer" is absent because Lancer is never called.
  EXPECT_EQ(r.Sortie, "finaliser\n");
  EXPECT_EQ(r.Statut, 2);
}

TEST(ApplicationConsole, LesAttentesImbriqueesGardentLaPlusCourteBorne) {
  // The loop wait: the console one would stop the idle services of this process for good.
  TRef<TAttenteApplicationVcl> attente(Nouveau<TAttenteApplicationVcl>());
  // Collects the bound in force at each test of a condition. The outer one sees 5000 and starts
  // the inner wait, which has no bound of its own and still sees 5000; the outer one is then
  // tested again, sees 5000 and ends. That makes the three values expected below.
  std::vector<int64_t> bornes;
  int tours = 0;
  TRef<IConditionFinDAttente> interieure(Nouveau<TConditionDrapeau>([&](bool) {
    bornes.push_back(attente->DelaiMaxAvantVerif());
    return true;
  }));
  TRef<IConditionFinDAttente> exterieure(Nouveau<TConditionDrapeau>([&](bool) {
    bornes.push_back(attente->DelaiMaxAvantVerif());
    // The post-increment makes only the first test nest a wait. The outer condition answers false
    // that time, since 1 > 1 does not hold, and true at the second test.
    if (tours++ == 0) attente->Attendre(interieure.Get(), 0);
    return tours > 1;
  }));
  attente->Attendre(exterieure.Get(), 5000);
  EXPECT_EQ(bornes, (std::vector<int64_t>{5000, 5000, 5000}));
  // Once the outermost wait returns, the bound goes back to 0 and no wait is marked as running.
  EXPECT_EQ(attente->DelaiMaxAvantVerif(), 0);
  EXPECT_FALSE(attente->AttenteEnCours());
}

} // namespace ApplicationConsoleTest

namespace ApplicationConsoleTest {

namespace {

// A loop application stopped by the process's stop signals, which says what
// it goes through.
class TApplicationBoucleEssai : public TApplicationQuorlinVcl {
public:
  // ADemarrage chooses how Demarrer goes: 0 starts normally, 1 throws EAbort, 2 throws an ordinary
  // exception with a message.
  explicit TApplicationBoucleEssai(int ADemarrage) : TApplicationQuorlinVcl(nullptr, nullptr, false), FDemarrage(ADemarrage) {}
  // The stop handler is built on the application's loop, so it is installed after the base class
  // has initialised. Finaliser undoes the two in reverse order.
  void Initialiser() override {
    TApplicationQuorlinVcl::Initialiser();
    TRef<IGestionArretApp> arret(Nouveau<TGestionArretAppBoucle>(Boucle()));
    InstallerGestionArret(arret.Get());
  }
  void Demarrer() override {
    if (FDemarrage == 1) throw EAbort(u"silencieux");
    if (FDemarrage == 2) throw Exception(u"port occupé");
    // Work handed to the loop waits, as a long operation would, until the
    // application stops.
    Boucle().Poster([] {
      TRef<IAttente> attente = TSingletonDictionnaireExtensions::GetExtension<IAttente>(false);
      // Holds only once the wait passes on a stop request. With no bound on the wait, nothing else
      // ends it.
      TRef<IConditionFinDAttente> condition(Nouveau<TConditionDrapeau>([](bool AArret) { return AArret; }));
      Ecrire("attente\n");
      attente->Attendre(condition.Get(), 0);
      Ecrire("fin attente\n");
    });
  }
  void SurMessageQuitter() override { Ecrire("quitter\n"); }
  void Arreter() override { Ecrire("arreter\n"); }
  // Takes the stop handler out before the base class finalises, because the handler was given the
  // loop.
  void Finaliser() override {
    InstallerGestionArret(nullptr);
    Ecrire("finaliser\n");
    TApplicationQuorlinVcl::Finaliser();
  }

private:
  int FDemarrage;
};

// Failing work of every kind on the main thread: a periodic task that runs
// out of descriptors at each run, an idle service that fails, a timer that
// runs out of memory once.  It says what it journals, and quits after the
// task's third run.
class TTachePanneEssai : public TTachePlanifiee {
  QL_CLASSE(TTachePanneEssai, TTachePlanifiee)
public:
  TTachePanneEssai() : TTachePlanifiee(false, true) {}
  // Quitter comes before the throw, since nothing after the throw would run. The third run thus
  // both asks the loop to stop and fails like the two before it.
  void Executer() override {
    if (++Executions == 3) TBoucle::DuThread().Quitter();
    throw std::system_error(EMFILE, std::generic_category(), "epoll");
  }
  // Public because the application prints the count when it quits.
  int Executions = 0;
};

// A service that throws a standard exception, not one of the library's own; the test expects it
// journalled under the name Exception with its text kept.
class TServicePanneEssai : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServicePanneEssai, TServiceQuorlinNonReentrant)
public:
  bool Executer() override { throw std::runtime_error("service en panne"); }
};

// Sets three kinds of failing work going and prints through which of the two reporting methods
// each failure arrives.
class TApplicationTravauxEnPanne : public TApplicationQuorlinVcl {
public:
  TApplicationTravauxEnPanne() : TApplicationQuorlinVcl(nullptr, nullptr, false) {}
  void Demarrer() override {
    FTache = TRef<TTachePanneEssai>(Nouveau<TTachePanneEssai>());
    FTache->SetDateDebut(TTachePlanifiee::Maintenant());
    // The period is a fraction of a day: 0.1 / 86400 is a tenth of a second. The first run is due
    // at once, so the third comes about 0.2 s later.
    FTache->SetPeriode(0.1 / 86400);
    FTache->SetActif(true);
    FService = TRef<TServicePanneEssai>(Nouveau<TServicePanneEssai>());
    TServicesApplication::Ajouter(FService.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                  TypePrioriteServiceQuorlin::psiIndifferent, true);
    // The identifier is kept in a member because the callback needs it, and it is known only once
    // AjouterMinuterie has returned. The timer is removed before the throw; left in place it would
    // fire and fail again, while the test wants its line once.
    FMinuterie = Boucle().AjouterMinuterie(20, [this] {
      Boucle().SupprimerMinuterie(FMinuterie);
      throw std::bad_alloc();
    });
  }
  void SurMessageQuitter() override {
    Ecrire(("quitter apres " + std::to_string(FTache->Executions) + " executions\n").c_str());
  }
  // Releases the task only here. SurMessageQuitter reads the run count through the same reference,
  // and it runs before Arreter.
  void Arreter() override { FTache = nullptr; }

protected:
  // Receives the failures of the task and of the service, which print as "journal : ". The timer's
  // failure goes to GererExceptionBoucle and prints as "boucle : ".
  void JournaliserExceptionTravail(const Exception& AException) override {
    Ecrire(("journal : " + U8(String(AException.ClassName()) + u" - " + AException.Message()) + "\n").c_str());
  }
  void GererExceptionBoucle(const Exception& AException) override {
    Ecrire(("boucle : " + U8(String(AException.ClassName()) + u" - " + AException.Message()) + "\n").c_str());
  }

private:
  TRef<TTachePanneEssai> FTache;
  TRef<TServicePanneEssai> FService;
  TBoucle::TIdentifiant FMinuterie = 0;
};

// Does nothing on purpose: the test is about what a thread's end does to the main loop, not about
// its work.
class TThreadVideEssai : public TThread {
  QL_CLASSE(TThreadVideEssai, TThread)
protected:
  void Execute() override {}
};

class TGestionMessagesSortie : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TGestionMessagesSortie, TObjetInterfacable)
public:
  int32_t AfficherMessage(bool, const String& AMessage, const String&, uint8_t AGenre, uint16_t, void*, bool, bool,
                          uint8_t, uint8_t) override {
    // Prints the kind after the text, as in "port occupé (3)"; std::to_string writes the uint8_t
    // as a number, not as a character.
    Ecrire((U8(AMessage) + " (" + std::to_string(AGenre) + ")\n").c_str());
    return KReponseOk;
  }
  int32_t AfficherMessageAvecDelai(const String&, const String&, int32_t, uint8_t, uint16_t, bool, uint8_t,
                                   uint8_t) override {
    return 0;
  }
  uint8_t GetNiveauGestion() override { return 1; }
};

} // namespace

TEST(ApplicationBoucle, SIGTERMPendantUneAttenteArreteProprement) {
  std::string avant;
  const TResultatEnfant r = LancerEnfant(
      [] {
        TApplicationBoucleEssai application(0);
        application.Execute();
        return 0;
      },
      [&](pid_t APid, int ATube) {
        // Signals only once the child says it is waiting. By then its stop handler is installed;
        // an earlier SIGTERM could meet the default action and kill the child. What is read here
        // lands in avant, so the full output is avant followed by r.Sortie.
        AttendreLigne(ATube, avant, "attente\n");
        kill(APid, SIGTERM);
      });
  // "fin attente" comes before "quitter": the wait nested in the loop's work ends first, and only
  // then does the application leave its loop.
  EXPECT_EQ(avant + r.Sortie, "attente\nfin attente\nquitter\narreter\nfinaliser\n");
  EXPECT_EQ(r.Statut, 0);
}

TEST(ApplicationBoucle, UnDemarrageEchoueSautLaBoucleMaisPasLArret) {
  struct Cas {
    int Demarrage;
    std::string Sortie;
  };
  // EAbort stops the start without a message, while the ordinary exception is shown first. Neither
  // output has "quitter", since the loop is never entered, but both have "arreter" and
  // "finaliser".
  for (const Cas& c : {Cas{1, "arreter\nfinaliser\n"}, Cas{2, "port occupé (3)\narreter\nfinaliser\n"}}) {
    const TResultatEnfant r = LancerEnfant([&] {
      // The message handler is registered before Execute, because the failed start shows its
      // message during that call.
      TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(Nouveau<TGestionMessagesSortie>()));
      TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
      TApplicationBoucleEssai application(c.Demarrage);
      application.Execute();
      return 0;
    });
    EXPECT_EQ(r.Sortie, c.Sortie);
    EXPECT_EQ(r.Statut, 0);
  }
}

// What fails on the main thread, a periodic task out of descriptors, a
// service, a timer out of memory, is journalled (each failure once) and the
// loop goes on: the task runs again at each period until the application
// quits by itself.
TEST(ApplicationBoucle, UnTravailEnPanneEstJournaliseEtLaBoucleContinue) {
  const TResultatEnfant r = LancerEnfant([] {
    TApplicationTravauxEnPanne application;
    application.Execute();
    return 0;
  });
  EXPECT_EQ(r.Statut, 0) << r.Sortie;
  const std::string descripteurs = "journal : EOSError - epoll: Trop de fichiers ouverts par le programme\n";
  for (const std::string& ligne : {descripteurs, std::string("journal : Exception - service en panne\n"),
                                   std::string("boucle : Exception - std::bad_alloc\n"),
                                   std::string("quitter apres 3 executions\n")}) {
    // Looks for each line on its own, because the order in which task, service and timer fail
    // depends on timing. The second search starts one character further on and must find nothing:
    // the task fails three times but leaves one line.
    const size_t premiere = r.Sortie.find(ligne);
    EXPECT_NE(premiere, std::string::npos) << ligne << r.Sortie;
    if (premiere != std::string::npos) EXPECT_EQ(r.Sortie.find(ligne, premiere + 1), std::string::npos) << r.Sortie;
  }
}

// An object still holding the main thread's wait past the application's end
// must not have the threads ending later wake the main loop: at the
// process's exit that loop is already gone.
TEST(ApplicationBoucle, UnThreadFiniApresFinaliserNeReveillePlusLaBouclePrincipale) {
  const TResultatEnfant r = LancerEnfant([] {
    auto reveilParUnThreadFini = [] {
      // Empties the loop first, so that the last Traiter reports only what the thread's end has
      // put there.
      while (TBoucle::DuThread().Traiter(0)) {
      }
      TThreadVideEssai thread;
      thread.Start();
      thread.WaitFor();
      return TBoucle::DuThread().Traiter(0);
    };
    TApplicationBoucleEssai application(0);
    application.Initialiser();
    // This reference keeps the wait object alive beyond Finaliser, which is the situation under
    // test.
    TRef<IAttente> retenue = TSingletonDictionnaireExtensions::GetExtension<IAttente>(false);
    const bool pendant = reveilParUnThreadFini();
    application.Finaliser();
    const bool apres = reveilParUnThreadFini();
    // Two bits in one status: 2 for a wake-up while the application lives, 1 for one after
    // Finaliser. The expected 2 also shows that the probe can see a wake-up; 0 would prove
    // nothing, and 3 would mean the main loop is still being woken.
    return (pendant ? 2 : 0) | (apres ? 1 : 0);
  });
  EXPECT_EQ(r.Sortie, "finaliser\n");
  EXPECT_EQ(r.Statut, 2);
}

} // namespace ApplicationConsoleTest
