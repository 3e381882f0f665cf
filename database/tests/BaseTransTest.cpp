// The transactional base: what reaches the writer and the notifier, and
// when; nested transactions; a forgotten inner transaction; a write that
// fails; commands played on a copy.
#include "BaseElevesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace EssaiEleves;

namespace {

class TBaseTransTest : public ::testing::Test {
protected:
  void SetUp() override {
    Ecrivain = TRef<TEcrivainEssai>(Nouveau<TEcrivainEssai>(&Journal));
    Notifiant = TRef<TNotifiantEssai>(Nouveau<TNotifiantEssai>(&Journal));
    Serveur.NouvelleEnMemoire(Ecrivain.Get(), Notifiant.Get());
  }
  TRef<ITransactionBase> Demarrer(bool ASimulation = false) { return Serveur.BaseXi->DemarrerTransaction(ASimulation); }
  // Plays every stream notified so far on a copy.
  void Rejouer(TBaseElevesOuverte& ACopie) {
    for (const TBytes& flux : Journal.Notifies)
      ACopie.Net()->Commandes()->LireCommandes(flux, nullptr, false);
  }

  TJournalDiffusion Journal;
  TRef<TEcrivainEssai> Ecrivain;
  TRef<TNotifiantEssai> Notifiant;
  TBaseElevesOuverte Serveur;
};

TEST_F(TBaseTransTest, LeLotEstEcritPuisNotifieAuCommitExterieurEtLaCopieLeRejoue) {
  Serveur.Ajouter(u"Avant", u"6A", 1);  // outside a transaction: one batch at once
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie"}));
  {
    TRef<ITransactionBase> t = Demarrer();
    Serveur.Ajouter(u"Alice", u"6A", 12);
    Serveur.Ajouter(u"Bruno", u"6B", 9);
    Serveur.Noter(u"Alice", 15);
    Serveur.Eleves()->SupprimerArticles({Serveur.Numero(u"Avant")});
    EXPECT_EQ(Journal.Evenements.size(), 2u);  // nothing before the commit
    t->Valider();
  }
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie", "ecrit", "notifie"}));
  EXPECT_EQ(Journal.Ecrits[1], Journal.Notifies[1]);

  // A copy numbered otherwise holds the same articles by Ident.
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  TypeEleve local;
  local.Ident = IdentLocalMinimum + 1;  // never written nor sent
  local.Nom = u"Local";
  copie.Eleves()->Ajouter(local);
  Rejouer(copie);
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
  EXPECT_NE(copie.Numero(u"Alice"), Serveur.Numero(u"Alice"));
  // Replayed commands are not journaled again.
  EXPECT_EQ(Journal.Evenements.size(), 4u);
}

TEST_F(TBaseTransTest, UnCommitImbriquePuisUnRollbackExterieurNEnvoientRien) {
  TRef<ITransactionBase> t = Demarrer();
  TRef<ITransactionBase> sous;
  t->DemarrerSousTransaction(sous);
  EXPECT_EQ(sous->GetNiveau(), 1);
  Serveur.Ajouter(u"Alice", u"6A", 12);
  sous->Valider();
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 1);
  t->Annuler();
  EXPECT_TRUE(Journal.Evenements.empty());
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_EQ(Serveur.Eleves()->DernierIdent(), 0u);
  // A commit that journaled nothing calls neither.
  Demarrer()->Valider();
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, UneSimulationNeJournaliseRien) {
  TRef<ITransactionBase> t = Demarrer(true);
  TRef<ITransactionBase> sous;
  t->DemarrerSousTransaction(sous);
  EXPECT_TRUE(sous->EnSimulation());
  EXPECT_TRUE(Serveur.Net()->ModificationsInterdites());
  sous->Annuler();
  t->Annuler();
  EXPECT_FALSE(Serveur.Net()->ModificationsInterdites());
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, TerminerLExterieurAvecUneTransactionOublieeAnnuleLesDeux) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TRef<ITransactionBase> oubliee;
  t->DemarrerSousTransaction(oubliee);
  Serveur.Ajouter(u"Bruno", u"6B", 9);
  try {
    t->Valider();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"GestionOubliFinTransaction");
  }
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, UnEchecDEcritureAnnuleLaTransactionEtAtteintLAppelant) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  Ecrivain->Echouer = true;
  EXPECT_THROW(t->Valider(), EExceptionEcritureFichier);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
  EXPECT_TRUE(Journal.Evenements.empty());  // consoles hear nothing
  Ecrivain->Echouer = false;
  Serveur.Ajouter(u"Alice", u"6A", 12);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 1);
}

TEST_F(TBaseTransTest, UnFluxRecuPendantUneTransactionDeLaCopieEstJoueApres) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  t->Valider();

  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  {
    TRef<ITransactionBase> locale = copie.BaseXi->DemarrerTransaction(false);
    Rejouer(copie);  // refused for now, kept
    EXPECT_EQ(copie.Eleves()->NbArticles(), 0);
    EXPECT_EQ(copie.Net()->Commandes()->NbFluxEnAttente(), 1u);
    locale->Annuler();
  }
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
  EXPECT_EQ(copie.Net()->Commandes()->NbFluxEnAttente(), 0u);
}

TEST_F(TBaseTransTest, UneExceptionPendantLeJeuArreteLeClient) {
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TBytes flux = Journal.Notifies.back();
  // The block name no longer resolves on this copy.
  const std::string texte(flux.begin(), flux.end());
  const size_t p = texte.find("ELEVES");
  ASSERT_NE(p, std::string::npos);
  flux[p] = 'X';
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  EXPECT_THROW(copie.Net()->Commandes()->LireCommandes(flux, nullptr, false), EExceptionArretClientNecessaire);
}

TEST_F(TBaseTransTest, UnFluxRecuVerrouilleEstJoueAuDeverrouillageSansSesNotifications) {
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  copie.Net()->Commandes()->VerrouillerMAJ();
  Rejouer(copie);
  EXPECT_EQ(copie.Eleves()->NbArticles(), 0);
  copie.Net()->Commandes()->DeverrouillerMAJ(nullptr);
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
}

} // namespace
