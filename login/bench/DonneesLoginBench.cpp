// Cost of sealing and opening one login block (each step of a login does
// both once), beside the challenge cipher every own-protocol login derives
// and checks anyway.  Compare the rates within one run.
#include "login/GestionDonneesLogin.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace {

TypeDonneesClientLogin DonneesBench() {
  TypeDonneesClientLogin d = TypeDonneesClientLogin::Create(
      u"{\"type\":\"tcp\",\"remoteaddress\":\"192.0.2.7:51000\",\"id\":\"{6E1E5C8A-0B43-4C4B-9E43-3A0E2B1C9D77}\"}",
      TGUID(), TGUID::Nouveau(), TypeGenreApplicationQuorlin::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK, u"",
      TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, TypeGenreBaseDemandee::GBD_BasePubliee,
      u"", 12);
  d.IdentUtilisateur = 42;
  return d;
}

void BM_ScellerEtOuvrirBlocLogin(benchmark::State& AEtat) {
  TRef<TGestionDonneesLogin> holder(Nouveau<TGestionDonneesLogin>());
  const TypeDonneesClientLogin d = DonneesBench();
  TypeDonneesClientLogin lu;
  for (auto _ : AEtat) {
    const TBytes bloc = holder->SetDonneesClientLogin(d);
    benchmark::DoNotOptimize(holder->GetDonneesClientLogin(bloc, lu));
  }
}
BENCHMARK(BM_ScellerEtOuvrirBlocLogin);

void BM_DefiAuthentification(benchmark::State& AEtat) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"elodie.martin");
  const TypeMotDePasseOffusque empreinte =
      TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(u"Secret-42!", NouvelAleaMotDePasse(), false));
  const TBytes defi(160, 0x5A);
  for (auto _ : AEtat) {
    TRef<IChiffreur> chiffreur = CreerChiffreurDefiAuthentification(login, empreinte);
    benchmark::DoNotOptimize(chiffreur->EstChiffrementDe(defi, chiffreur->Chiffrer(defi)));
  }
}
BENCHMARK(BM_DefiAuthentification);

} // namespace
