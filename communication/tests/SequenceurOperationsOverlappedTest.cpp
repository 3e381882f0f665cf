#include "communication/SequenceurOperationsOverlapped.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Quorlin;

namespace SequenceurOperationsOverlappedTest {

namespace {

struct TTerminaison {
  std::string Qui;
  int32_t Code;
  uint32_t NbOctets;
};

class TSequenceurTemoin : public TSequenceurOperationsOverlapped {
public:
  std::vector<TTerminaison> Journal;

protected:
  void TraiterSignalementInattendu(void*, int32_t ACode, uint32_t ANbOctets) override {
    Journal.push_back({"inattendu", ACode, ANbOctets});
  }
};

class TOperationTemoin : public TParamOperationOverlapped {
public:
  TOperationTemoin(TSequenceurTemoin& ASequenceur, std::string ANom, std::function<void()> AApres = {})
      : FSequenceur(ASequenceur), FNom(std::move(ANom)), FApres(std::move(AApres)) {}
  void Terminer(int32_t ACode, uint32_t ANbOctets) override {
    FSequenceur.Journal.push_back({FNom, ACode, ANbOctets});
    if (FApres) FApres();
  }

private:
  TSequenceurTemoin& FSequenceur;
  std::string FNom;
  std::function<void()> FApres;
};

} // namespace

// Each operation is completed once: a failed start from its code without any
// packet, a pending one by its packet; unknown packets and commands do not
// end the loop, which returns when the last operation is gone.
TEST(SequenceurOperationsOverlapped, ChaqueOperationSeTermineUneFois) {
  TSequenceurTemoin s;
  auto* commandes = new TOperationTemoin(s, "commandes");
  s.FParamCommandes = commandes;

  auto* echec = new TOperationTemoin(s, "echec");
  s.AjouterParamOperation(echec);
  echec->FCodeDebut = ErreurTubeRompu;

  // Completed last: from the commands operation, once the rest went through.
  auto* enAttente = new TOperationTemoin(s, "en attente");
  s.AjouterParamOperation(enAttente);
  enAttente->FCodeDebut = ErreurOperationEnCours;

  int inattendu = 0;
  s.SignalerCommandes();
  s.SignalerPtrOverlapped(&inattendu);
  std::thread([&] { s.SignalerParamOperation(enAttente); }).join();
  s.Boucler();
  s.DetruireParamCommandes();

  ASSERT_EQ(s.Journal.size(), 4u);
  // The three packets come in posting order; the failed start waits until the
  // port has nothing else.
  EXPECT_EQ(s.Journal[0].Qui, "commandes");
  EXPECT_EQ(s.Journal[0].Code, 0);
  EXPECT_EQ(s.Journal[1].Qui, "inattendu");
  EXPECT_EQ(s.Journal[2].Qui, "en attente");
  EXPECT_EQ(s.Journal[3].Qui, "echec");
  EXPECT_EQ(s.Journal[3].Code, ErreurTubeRompu);
  EXPECT_EQ(s.Journal[3].NbOctets, 0u);
  EXPECT_EQ(s.NbParamOperations(), 0u);
}

// Operations registered one after another, after others ended, are each found
// by their own packet; one registered twice has one entry.
TEST(SequenceurOperationsOverlapped, OperationsSuccessivesTrouveesParLeurPaquet) {
  TSequenceurTemoin s;
  auto enAttente = [&](const char* ANom) {
    auto* o = new TOperationTemoin(s, ANom);
    o->FCodeDebut = ErreurOperationEnCours;
    return o;
  };
  auto* a = enAttente("a");
  s.AjouterParamOperation(a);
  s.SignalerParamOperation(a);
  s.Boucler();
  auto* b = enAttente("b");
  auto* c = enAttente("c");
  s.AjouterParamOperation(b);
  s.AjouterParamOperation(c);
  s.AjouterParamOperation(b);
  EXPECT_EQ(s.NbParamOperations(), 2u);
  s.SignalerParamOperation(c);
  s.SignalerParamOperation(b);
  s.Boucler();
  auto* d = enAttente("d");
  s.AjouterParamOperation(d);
  s.SignalerParamOperation(d);
  s.Boucler();
  std::string ordre;
  for (const TTerminaison& t : s.Journal) ordre += t.Qui;
  EXPECT_EQ(ordre, "acbd");
  EXPECT_EQ(s.NbParamOperations(), 0u);
}

TEST(SequenceurOperationsOverlapped, OperationAnnuleeLibereeSansRappel) {
  TSequenceurTemoin s;
  auto* a = new TOperationTemoin(s, "annulee");
  s.AjouterParamOperation(a);
  a->FCodeDebut = ErreurOperationEnCours;
  a->FOperationAnnulee = true;
  s.SignalerParamOperation(a);
  s.Boucler();
  EXPECT_TRUE(s.Journal.empty());
}

// With a finite wait and nothing happening, each time-out is a tick of the
// commands operation.
TEST(SequenceurOperationsOverlapped, AttenteMaxDonneDesTopsAuxCommandes) {
  TSequenceurTemoin s;
  auto* enAttente = new TOperationTemoin(s, "en attente");
  int tops = 0;
  s.FParamCommandes = new TOperationTemoin(s, "commandes", [&] {
    if (++tops == 3) s.SignalerParamOperation(enAttente);
  });
  s.AjouterParamOperation(enAttente);
  enAttente->FCodeDebut = ErreurOperationEnCours;
  s.SetAttenteMax(20);
  s.Boucler();
  s.DetruireParamCommandes();
  ASSERT_EQ(s.Journal.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Journal[i].Qui, "commandes");
    EXPECT_EQ(s.Journal[i].Code, ErreurDelaiDepasse);
  }
  EXPECT_EQ(s.Journal[3].Qui, "en attente");
}

}  // namespace SequenceurOperationsOverlappedTest
