// One small remote call within the process: the proxy writes the call, a
// loopback invoker hands the bytes to the owning side's proxy list, which
// reads them, calls the implementation and writes the answer, then the proxy
// reads the answer back.  Beside it, the same call made directly through the
// interface.
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace {

struct IServiceBanc : IInterface {
  QL_INTERFACE(IServiceBanc, IInterface, "{3F4B9E21-7C0D-4A8E-B1F2-5D6E7A8B9C01}")
  virtual int32_t Additionner(int32_t A, int32_t B) = 0;
  virtual void Renommer(const String& ANom, String& AAncien) = 0;
};
QL_SERVICE_INVOCABLE(IServiceBanc, (Additionner, A, B), (Renommer, ANom, QL_OUT(AAncien)))

class TServiceBanc : public TImplemente<TServiceInvocable, IServiceBanc> {
  QL_CLASSE(TServiceBanc, TServiceInvocable)
public:
  using TImplemente::TImplemente;
  int32_t Additionner(int32_t A, int32_t B) override { return A + B; }
  void Renommer(const String& ANom, String& AAncien) override {
    AAncien = FNom;
    FNom = ANom;
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceBanc>());
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  String FNom = u"initial";
};

class TInvocateurBoucle : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurBoucle, TObjetInterfacable)
public:
  explicit TInvocateurBoucle(TListeProxiesServicesInvocables* AListe)
      : TImplemente(true), FListe(AListe), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return 1; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool) override {
    AReponse = FListe->InvoquerService(AGuidService, AIndiceMethode, AParametres, {}, nullptr, FContexte.Get(),
                                       AAutorisations, 1);
  }

private:
  TListeProxiesServicesInvocables* FListe;
  TRef<IContexteSerialisation> FContexte;
};

struct TBanc {
  TListeProxiesServicesInvocables Proprietaire;
  TServiceBanc* Service = Nouveau<TServiceBanc>(&Proprietaire);
  TRef<TProxyGeneriqueServiceInvocable> Proxy{Nouveau<TProxyGeneriqueServiceInvocable>(
      TRef<IInfoServiceInvocable>(NouvelleInfoServiceInvocable<IServiceBanc>()).Get(), TousLesTypesDeClient, false)};
  TRef<IServiceBanc> Distant;
  TRef<IServiceBanc> Direct{Service};
  TBanc() {
    Proxy->SetInvocateur(TRef<IInvocateurService>(Nouveau<TInvocateurBoucle>(&Proprietaire)).Get());
    Distant = Supports<IServiceBanc>(Proxy.Get());
  }
};

void BM_AppelDirect(benchmark::State& AEtat) {
  TBanc banc;
  IServiceBanc* s = banc.Direct.Get();
  int32_t a = 1;
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(a = s->Additionner(a, 2));
  }
}
BENCHMARK(BM_AppelDirect);

void BM_AppelParProxy(benchmark::State& AEtat) {
  TBanc banc;
  IServiceBanc* s = banc.Distant.Get();
  int32_t a = 1;
  for (auto _ : AEtat) benchmark::DoNotOptimize(a = s->Additionner(a, 2));
  if (a == 0) AEtat.SkipWithError("wrong sum");
}
BENCHMARK(BM_AppelParProxy);

void BM_AppelDirectChaines(benchmark::State& AEtat) {
  TBanc banc;
  IServiceBanc* s = banc.Direct.Get();
  const String nom = u"Dupont-Durand";
  String ancien;
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(s);
    s->Renommer(nom, ancien);
    benchmark::DoNotOptimize(ancien);
  }
}
BENCHMARK(BM_AppelDirectChaines);

void BM_AppelParProxyChaines(benchmark::State& AEtat) {
  TBanc banc;
  IServiceBanc* s = banc.Distant.Get();
  const String nom = u"Dupont-Durand";
  String ancien;
  for (auto _ : AEtat) {
    s->Renommer(nom, ancien);
    benchmark::DoNotOptimize(ancien);
  }
  if (ancien != nom && ancien != u"initial") AEtat.SkipWithError("wrong name");
}
BENCHMARK(BM_AppelParProxyChaines);

} // namespace
