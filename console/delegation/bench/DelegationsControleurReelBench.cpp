// The console's re-read of a controller's delegations over the running
// controller's local socket, after the first super administrator's login,
// the controller holding ten settings sets of each of CAS, WS-Federation
// and SAML:
// - 200 re-reads of the delegation management (its service looked up on the
//   link, GetInfos, then one information provider built per set);
// - beside them, 200 bare GetInfos calls on the same link, the service taken
//   once.
// The controller works in a process of its own: real time throughout.
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "tests/support/JeuReelBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace QuorlinBenchDelegationsControleurReel {

using namespace QuorlinTest::EntiteControleurEssai;

constexpr int32_t cNbRelectures = 200;
constexpr int32_t cNbJeuxParProtocole = 10;
constexpr size_t cNbJeux = 3 * cNbJeuxParProtocole;

// The controller holding the sets.
struct TJeuReel : TEntiteControleurReelConnectee {
  TGestionASDelegationsAuthentification* Gestion = nullptr;

  TJeuReel() {
    if (!Erreur.empty()) return;
    // Only the rows read the delegations.
    Entite->ActiverActualisation(false);
    Gestion = Entite->GetObjet<TGestionASDelegationsAuthentification>();
    if (!Gestion) {
      Erreur = "no delegation management";
      return;
    }
    // The sets, made without metadata addresses: nothing is fetched.
    TRef<IServiceASGestionDelegationsAuthentifications> service =
        Entite->GetService<IServiceASGestionDelegationsAuthentifications>();
    for (int32_t i = 0; i < cNbJeuxParProtocole; ++i) {
      TypeParamAuthCas cas;
      cas.UrlServeurCas = u"https://cas" + IntToStr(i) + u".exemple/cas";
      service->CreerParametresCas(u"CAS " + IntToStr(i), u"https://varnelle.exemple/cas", cas);
      service->CreerParametresWsFed(u"WS-Fed " + IntToStr(i), u"https://varnelle.exemple/wsfed", TypeParamAuthWsFed());
      service->CreerParametresSaml(u"SAML " + IntToStr(i), u"https://varnelle.exemple/saml", u"", u"", false, true,
                                   false);
    }
  }
};

using TBanc = QuorlinTest::TJeuReelBench<TJeuReel>;
TJeuReel& JeuReel() { return TBanc::Jeu(); }
bool Pret(benchmark::State& AEtat) { return TBanc::Pret(AEtat); }

template <class F> void Tours(benchmark::State& AEtat, F AUnTour) {
  QuorlinTest::ToursBench(AEtat, cNbRelectures, AUnTour);
}

void BM_DelegationsReelles_Actualiser(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TGestionASDelegationsAuthentification* gestion = JeuReel().Gestion;
  Tours(AEtat, [&] { gestion->Actualiser(); });
  if (gestion->Parametres().size() != cNbJeux) AEtat.SkipWithError("not every set read");
}
BENCHMARK(BM_DelegationsReelles_Actualiser)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DelegationsReelles_GetInfosNus(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TRef<IServiceASGestionDelegationsAuthentifications> service =
      JeuReel().Entite->GetService<IServiceASGestionDelegationsAuthentifications>();
  size_t jeux = 0;
  Tours(AEtat, [&] {
    TBytes empreinte;
    bool gere = false;
    TArrayDelegationAuthentification delegations;
    service->GetInfos(empreinte, gere, delegations);
    jeux = 0;
    for (const TRef<IDelegationAuthentificationAS>& d : delegations) jeux += d->GetParametres().size();
  });
  if (jeux != cNbJeux) AEtat.SkipWithError("not every set read");
}
BENCHMARK(BM_DelegationsReelles_GetInfosNus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchDelegationsControleurReel

int main(int argc, char** argv) { return QuorlinBenchDelegationsControleurReel::TBanc::Main(argc, argv); }
