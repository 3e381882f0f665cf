// Cost of the login throttle's two calls on the path of every login, with
// 100,000 logins under watch, beside their peer: the login's digest (which
// every call must compute from the login it is given) then the insert and
// find of that 32-byte key in a std::unordered_map of the same size; and
// the digest alone.  Compare the rates within one run.
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

using namespace Quorlin;

namespace {

constexpr size_t NombreLogins = 100000;

int64_t GTickBench = 1000000;
int64_t HorlogeBench() { return GTickBench; }

const std::vector<TypeLoginOffusque>& Logins() {
  static const std::vector<TypeLoginOffusque> logins = [] {
    std::vector<TypeLoginOffusque> r;
    r.reserve(NombreLogins);
    for (size_t i = 0; i < NombreLogins; ++i)
      r.push_back(TypeLoginOffusque::Create(u"utilisateur." + IntToStr(static_cast<int64_t>(i))));
    return r;
  }();
  return logins;
}

const TypeProvenanceLogin AdresseBench(TBytes{10, 1, 2, 3});

// Every login watched once; so many failures allowed that none is suspended.
TRef<TBlacklistageParLogin> ThrottleRempli() {
  TRef<TBlacklistageParLogin> b(Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 1 << 30,
                                                                int64_t(1) << 40, 900000, &HorlogeBench, 1 << 30));
  int64_t duree = 0;
  for (const auto& l : Logins()) b->EnregistrerEchec(l, AdresseBench, duree);
  return b;
}

void BM_EnregistrerEchec(benchmark::State& AEtat) {
  TRef<TBlacklistageParLogin> b = ThrottleRempli();
  const auto& logins = Logins();
  size_t i = 0;
  int64_t duree = 0;
  for (auto _ : AEtat) {
    b->EnregistrerEchec(logins[i], AdresseBench, duree);
    benchmark::DoNotOptimize(duree);
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_EnregistrerEchec);

void BM_AutoriserLogin(benchmark::State& AEtat) {
  TRef<TBlacklistageParLogin> b = ThrottleRempli();
  const auto& logins = Logins();
  size_t i = 0;
  for (auto _ : AEtat) {
    int64_t attente = 0;
    benchmark::DoNotOptimize(b->AutoriserLogin(logins[i], AdresseBench, attente));
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_AutoriserLogin);

// The same while one login is suspended: every call computes the digest and
// searches both counts.
void BM_AutoriserLoginAvecUnSuspendu(benchmark::State& AEtat) {
  TRef<TBlacklistageParLogin> b(Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 2, int64_t(1) << 40,
                                                                900000, &HorlogeBench, 1 << 30));
  int64_t duree = 0;
  for (const auto& l : Logins()) b->EnregistrerEchec(l, AdresseBench, duree);
  const TypeLoginOffusque suspendu = TypeLoginOffusque::Create(u"suspendu");
  b->EnregistrerEchec(suspendu, AdresseBench, duree);
  b->EnregistrerEchec(suspendu, AdresseBench, duree);
  if (duree == 0) AEtat.SkipWithError("no login suspended");
  const auto& logins = Logins();
  size_t i = 0;
  for (auto _ : AEtat) {
    int64_t attente = 0;
    benchmark::DoNotOptimize(b->AutoriserLogin(logins[i], AdresseBench, attente));
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_AutoriserLoginAvecUnSuspendu);

// What both calls compute first: the clear login and its digest.
void BM_EmpreinteLogin(benchmark::State& AEtat) {
  const auto& logins = Logins();
  size_t i = 0;
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(CalculerEmpreinteEmpreinteLogin(logins[i].GetEnClair()));
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_EmpreinteLogin);

// What both calls compute now: the digest read straight from the scrambled
// login, into a fixed array.
void BM_EmpreinteLoginBrouille(benchmark::State& AEtat) {
  const auto& logins = Logins();
  size_t i = 0;
  TEmpreinteSHA256 empreinte;
  for (auto _ : AEtat) {
    CalculerEmpreinteEmpreinteLogin(logins[i], empreinte);
    benchmark::DoNotOptimize(empreinte);
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_EmpreinteLoginBrouille);

// The digest is the key.
using TCle32 = TEmpreinteSHA256;
struct THachage32 {
  size_t operator()(const TCle32& A) const {
    size_t h;
    std::memcpy(&h, A.data(), sizeof h);
    return h;
  }
};

// The peer of a recorded failure: the same digest, then its key inserted and
// found again.
void BM_EmpreinteEtUnorderedMap32(benchmark::State& AEtat) {
  const auto& logins = Logins();
  std::unordered_map<TCle32, int64_t, THachage32> m;
  TCle32 cle;
  for (const auto& l : logins) {
    CalculerEmpreinteEmpreinteLogin(l, cle);
    m.emplace(cle, 0);
  }
  size_t i = 0;
  for (auto _ : AEtat) {
    CalculerEmpreinteEmpreinteLogin(logins[i], cle);
    m.insert_or_assign(cle, GTickBench);
    benchmark::DoNotOptimize(m.find(cle));
    if (++i == logins.size()) i = 0;
  }
}
BENCHMARK(BM_EmpreinteEtUnorderedMap32);

} // namespace
