// Crash safety of base files: a disk layer that stops at a chosen write, and
// real processes killed while they commit.
#include "AccesDisqueDefaillant.h"
#include "BaseComptesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quorlin;
using namespace EssaiComptes;
using QuorlinTest::TAccesDisqueDefaillant;
using QuorlinTest::DernierAcquitte;

namespace {

// The counter and the number of accounts of the base in ANom.
std::pair<int32_t, int32_t> Etat(const String& ANom) {
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  return {b.Compteur()->Valeur, b.Tables()->Comptes->NbArticles()};
}

void Preparer(const String& ANom) {
  TBaseComptesOuverte b;
  b.Base->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  for (int32_t i = 0; i < 30; ++i) b.AjouterCompte(i, 0);
  b.Compteur()->Valeur = 1;
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
}

// Runs AChangement on the base in ANom through a disk that stops at each of
// its writes in turn; the base always reopens as before the change or
// after it, and after it whenever the change returned.
void ArretAChaqueEcriture(const std::function<void(TBaseComptesOuverte&)>& AChangement,
                          std::pair<int32_t, int32_t> AAvant, std::pair<int32_t, int32_t> AApres) {
  bool toutPasse = false;
  int64_t limite = 1;
  for (; !toutPasse && limite < 100; ++limite) {
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/ecole.bee";
    Preparer(nom);
    auto acces = std::make_shared<TAccesDisqueDefaillant>(limite);
    bool rendu = false;
    {
      auto* instanciateur = Nouveau<TInstanciateurComptes>();
      instanciateur->Acces = acces;
      TBaseComptesOuverte b(instanciateur);
      try {
        b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
        AChangement(b);
        rendu = true;
      } catch (const Exception&) {
        ASSERT_TRUE(acces->Arrete());
      }
    }
    toutPasse = !acces->Arrete();
    const auto etat = Etat(nom);
    if (rendu) {
      EXPECT_EQ(etat, AApres);
    } else {
      EXPECT_TRUE(etat == AAvant || etat == AApres) << etat.first << " " << etat.second;
    }
  }
  EXPECT_TRUE(toutPasse);
  EXPECT_GT(limite, 3);
}

} // namespace

TEST(PanneNetBase, EcritureEntiereArreteeAChaqueEcriture) {
  ArretAChaqueEcriture(
      [](TBaseComptesOuverte& b) {
        b.Compteur()->Valeur = 2;
        b.AjouterCompte(100, 0);
        b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
      },
      {1, 30}, {2, 31});
}

TEST(PanneNetBase, CommandesAjouteesArreteesAChaqueEcriture) {
  ArretAChaqueEcriture(
      [](TBaseComptesOuverte& b) {
        TRef<IResultat> r;
        b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(2)});
        b.Base->Flush();
      },
      {1, 30}, {2, 30});
}

// After a torn append, the next one replaces the torn tail: nothing
// appended later is hidden behind it.
TEST(PanneNetBase, AjoutApresUnAjoutDechire) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Preparer(nom);
  {
    // The first write of the append lands half, then the machine stops.
    auto acces = std::make_shared<TAccesDisqueDefaillant>(1);
    auto* instanciateur = Nouveau<TInstanciateurComptes>();
    TBaseComptesOuverte b(instanciateur);
    b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    b.Fichier()->DefinirAccesDisque(acces);
    b.Fichier()->Fermer();
    TRef<IResultat> r;
    b.Fichier()->Ouvrir(r, TypeModeOuvertureFichier::GOF_LectureEcriture, false);
    EXPECT_THROW(b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(2)}), EExceptionEcritureFichier);
  }
  EXPECT_EQ(Etat(nom), std::make_pair(1, 30));
  {
    TBaseComptesOuverte b;
    b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    TRef<IResultat> r;
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(3)});
    b.Base->Flush();
  }
  EXPECT_EQ(Etat(nom), std::make_pair(3, 30));
}

namespace {

// A child that commits increasing counters and reports each one that
// returned: every other commit appends a command, the others write the
// whole base.
[[noreturn]] void EnfantQuiEnregistre(const String& ANom, int AFd) {
  try {
    TBaseComptesOuverte b;
    b.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    int32_t i = b.Compteur()->Valeur;
    for (;;) {
      ++i;
      if (i % 2) {
        TRef<IResultat> r;
        b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(i)});
        b.Base->Flush();
      } else {
        b.Compteur()->Valeur = i;
        b.AjouterCompte(1000 + i, 0);
        b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
      }
      if (::write(AFd, &i, 4) != 4) ::_exit(3);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", U8(e.Message()).c_str());
    ::_exit(2);
  } catch (...) {
    ::_exit(2);
  }
}

} // namespace

TEST(PanneNetBase, ProcessusTueEnPleinEnregistrement) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Preparer(nom);
  std::mt19937 alea(4242);
  int32_t acquitte = 1;
  int32_t tours = 0;
  for (; tours < 200; ++tours) {
    SCOPED_TRACE(tours);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tube[0]);
      EnfantQuiEnregistre(nom, tube[1]);
    }
    ::close(tube[1]);
    // Every other run lets the child commit once before the random delay,
    // so that a loaded machine still kills it in the middle of its work.
    int32_t premier = 0;
    if (tours % 2) {
      pollfd attente{tube[0], POLLIN, 0};
      if (::poll(&attente, 1, 20000) == 1 && ::read(tube[0], &premier, 4) == 4) acquitte = premier;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 15000)(alea)));
    ::kill(pid, SIGKILL);
    int etat;
    ::waitpid(pid, &etat, 0);
    ASSERT_TRUE(WIFSIGNALED(etat)) << "child failed with " << WEXITSTATUS(etat);
    acquitte = DernierAcquitte(tube[0], acquitte);
    ::close(tube[0]);
    // Every acknowledged change is there; at most the one in flight more.
    int32_t valeur = 0;
    try {
      valeur = Etat(nom).first;
    } catch (const Exception& e) {
      FAIL() << U8(e.Message());
    }
    ASSERT_TRUE(valeur == acquitte || valeur == acquitte + 1) << valeur << " acknowledged " << acquitte;
    acquitte = valeur;
  }
  EXPECT_GE(acquitte, tours / 2);
}
