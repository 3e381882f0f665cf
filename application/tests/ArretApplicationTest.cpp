/*
 * Checks how stop requests reach a program and how the command line of a local copy is turned back
 * into that of the original. InstallerGestionArret blocks the process signals and has the thread's
 * loop deliver them as codes to an IGestionArretApp. The signal mask, the loop's quit request and
 * the command line parameters outlive a test, so each test that changes them puts them back.
 */
#include "application/ArretApplication.h"
#include "foundation/LigneDeCommande.h"
#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <pthread.h>
#include <vector>

using namespace Quorlin;

namespace ArretApplicationTest {

namespace {

// Only notes the codes it receives, in order of arrival, so a stop request can be observed without
// stopping anything.
class TGestionArretEnregistreuse : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TGestionArretEnregistreuse, TObjetInterfacable)
public:
  void DemanderArret(uint32_t ASignal) override { Signaux.push_back(ASignal); }
  std::vector<uint32_t> Signaux;
};

bool SignalBloque(int ASignal) {
  sigset_t masque;
  // With a null new mask the first argument is ignored and the call only reads the mask of the
  // calling thread.
  pthread_sigmask(SIG_SETMASK, nullptr, &masque);
  return sigismember(&masque, ASignal) == 1;
}

} // namespace

TEST(ArretApplication, SeulsLesSignauxDArretDemandentLArret) {
  TRef<TGestionArretEnregistreuse> arret(Nouveau<TGestionArretEnregistreuse>());
  TRef<IGestionSignauxArretApp> signaux(Nouveau<TGestionSignauxArretApp>(arret.Get()));
  for (uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 15u}) {
    // The codes are not Unix signal numbers: 15 is refused although it is the number of SIGTERM. A
    // refused code must also leave the recorder empty.
    const bool arretAttendu = code <= 2 || code == 5 || code == 6;
    arret->Signaux.clear();
    EXPECT_EQ(signaux->TraiterSignal(code), arretAttendu) << code;
    EXPECT_EQ(arret->Signaux, arretAttendu ? std::vector<uint32_t>{code} : std::vector<uint32_t>{}) << code;
  }
  // Without a stop manager a stop signal is still taken.
  TRef<IGestionSignauxArretApp> seul(Nouveau<TGestionSignauxArretApp>(nullptr));
  EXPECT_TRUE(seul->TraiterSignal(6));
}

TEST(ArretApplication, LesSignauxDuProcessusArriventSurLaBoucle) {
  TRef<TGestionArretEnregistreuse> arret(Nouveau<TGestionArretEnregistreuse>());
  TBoucle& boucle = TBoucle::DuThread();
  // Were SIGTERM already blocked, the checks below would prove nothing about the installation.
  ASSERT_FALSE(SignalBloque(SIGTERM));
  InstallerGestionArret(arret.Get());
  for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) EXPECT_TRUE(SignalBloque(s)) << s;
  // Blocked signals stay pending until the loop takes them. Without the installation above, the
  // first raise would end the test process.
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) raise(s);
  // The number of turns is bounded so that a lost signal makes the comparison fail instead of
  // looping forever.
  for (int i = 0; i < 20 && arret->Signaux.size() < 4; ++i) boucle.Traiter(100);
  // Pending signals come lowest number first, whatever their order.
  std::sort(arret->Signaux.begin(), arret->Signaux.end());
  EXPECT_EQ(arret->Signaux, (std::vector<uint32_t>{0, 1, 2, 6}));

  // Uninstalled, the signals get their usual handling back.
  InstallerGestionArret(nullptr);
  for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) EXPECT_FALSE(SignalBloque(s)) << s;

  // The loop's own stop request ends the loop from another thread.
  TRef<IGestionArretApp> quitter(Nouveau<TGestionArretAppBoucle>(boucle));
  std::thread([&] { quitter->DemanderArret(0); }).join();
  EXPECT_TRUE(boucle.QuitterDemande());
  // The loop belongs to the thread and not to this test, so a quit request left standing would
  // still be seen by its next user.
  boucle.AnnulerQuitter();
}

TEST(ArretApplication, LigneDeCommandeDUneCopieLocale) {
  struct Cas {
    std::vector<String> Parametres;
    bool Distant, Copie;
    String Original, Ligne;
  };
  // In the first case -CopieLocale goes, as do -ExeOriginal and -Contexte with their values,
  // leaving the original path and /p. Each kept argument is followed by a space, and with no
  // original path the line begins with one, as in the last case.
  const Cas cas[] = {
      {{u"prog", u"-CopieLocale", u"-ExeOriginal", u"//srv/partage/RoduruzivaVN", u"-Contexte", u"X", u"/p"}, false,
       true, u"//srv/partage/RoduruzivaVN", u"//srv/partage/RoduruzivaVN /p "},
      // Past "--" nothing is a switch: every argument is copied.
      {{u"prog", u"/ExeOriginal", u"o", u"a", u"--", u"-CopieLocale", u"-Contexte", u"Y"}, false, false, u"o",
       u"o a -- -CopieLocale -Contexte Y "},
      {{u"prog", u"-DebugSimulerDistant"}, true, false, u"", u" -DebugSimulerDistant "},
  };
  for (const Cas& c : cas) {
    TLigneDeCommande::DefinirParametres(c.Parametres);
    // Drops what may have been worked out from the previous case's parameters, so the queries
    // below read the new ones.
    TSingletonLancementADistance::Finaliser();
    EXPECT_EQ(TSingletonLancementADistance::EstLanceSurDisqueDistant(), c.Distant);
    EXPECT_EQ(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant(), c.Copie);
    EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), c.Original);
    EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), c.Ligne);
  }
  TLigneDeCommande::DefinirParametres({});
  TSingletonLancementADistance::Finaliser();
  // A local file system is a fixed disk.
  EXPECT_FALSE(EstDisqueDistant(u"/proc"));
}

} // namespace ArretApplicationTest
