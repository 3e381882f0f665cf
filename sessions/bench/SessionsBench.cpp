// The path every call takes through the sessions: find the caller's session
// by identifier, make it the thread's current one, test a marker right on
// it, and restore the thread's previous context.  Beside it, two bare
// std::unordered_map finds of a 16-byte key, the floor of that path.  Run
// on one thread and on eight; compare the rates within one run.
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

using namespace Quorlin;

struct IDroitBanc : IInterface {
  QL_INTERFACE(IDroitBanc, IInterface, "{6C1A9E44-2B7F-4D30-8E95-13F0A7C2D846}")
};

namespace {

class TDroitBanc : public TImplemente<TObjetInterfacable, IDroitBanc> {
  QL_CLASSE(TDroitBanc, TObjetInterfacable)
};

class TInstanciateurBanc : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurBanc, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return Nouveau<TQuiAdminServeur>(AIdent);
  }
};

constexpr int NbSessions = 1000;

// As many sessions as a busy controller holds, one marker right each.
struct TBanc {
  TRef<TGestionSessionsUtilisateurs> Gestion;
  std::vector<TGUID> Ids;
  std::unordered_map<TGUID, TRef<IInterface>> Carte;

  TBanc() {
    Gestion = TRef<TGestionSessionsUtilisateurs>(Nouveau<TGestionSessionsUtilisateurs>(
        nullptr, nullptr, nullptr, 120000, nullptr));
    Gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurBanc>()).Get());
    for (int i = 0; i < NbSessions; ++i) {
      const TGUID id = TGUID::Nouveau();
      TRef<ISessionUtilisateur> session = Gestion->CreerSessionClientExecutable(
          4, 1, TypeVersion{1}, u"poste", false, TGUID(), false, id, TGUID(), TGUID::Nouveau(), nullptr, 0, 0, 0,
          static_cast<uint32_t>(i + 1), 0, 0, false, 0);
      TRef<IInterface> droit(TRef<IDroitBanc>(Nouveau<TDroitBanc>()).Get());
      session->AjouterExtension(IDroitBanc::IID, droit.Get());
      Ids.push_back(id);
      Carte.emplace(id, droit);
    }
  }
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

// Built before the threads start, on the runner's thread, so that the
// purge task is armed on the loop of a thread that outlives the run.
void PreparerBanc(const benchmark::State&) { Banc(); }

void BM_CheminDAppelSession(benchmark::State& AEtat) {
  TBanc& banc = Banc();
  size_t i = static_cast<size_t>(AEtat.thread_index()) * 97;
  for (auto _ : AEtat) {
    const TypeContexteRestaurationSession avant = banc.Gestion->GetContexteRestauration();
    ISessionUtilisateur* session = banc.Gestion->ActiverSession(banc.Ids[i % NbSessions], true);
    benchmark::DoNotOptimize(session->ConnaitExtension(IDroitBanc::IID));
    banc.Gestion->RestaurerContexte(avant);
    ++i;
  }
}
BENCHMARK(BM_CheminDAppelSession)->Setup(PreparerBanc)->Threads(1)->Threads(8)->UseRealTime();

void BM_DeuxRecherchesUnorderedMap(benchmark::State& AEtat) {
  TBanc& banc = Banc();
  size_t i = static_cast<size_t>(AEtat.thread_index()) * 97;
  for (auto _ : AEtat) {
    const TGUID& id = banc.Ids[i % NbSessions];
    benchmark::DoNotOptimize(banc.Carte.find(id));
    benchmark::DoNotOptimize(banc.Carte.find(banc.Ids[(i + 1) % NbSessions]));
    ++i;
  }
}
BENCHMARK(BM_DeuxRecherchesUnorderedMap)->Setup(PreparerBanc)->Threads(1)->Threads(8)->UseRealTime();

} // namespace
