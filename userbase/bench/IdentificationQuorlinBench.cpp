// The own protocol's identification over 50,000 users: a known login (found
// by its digest, the user's record copied into the result) beside an unknown
// one (not found, then its decoy secret derived), so that the two answers
// can be compared: an unknown login should cost about what a known one does.
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/login/GestionnaireIdentificationQuorlin.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace QuorlinBenchIdentification {

using namespace Quorlin;

constexpr int32_t cNbUtilisateurs = 50000;

class TGestionBaseBench : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseBench, TObjetInterfacable)
public:
  explicit TGestionBaseBench(TBaseXiUTI* ABase) : FBase(ABase) {}
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return FBase; }
  bool BaseDeTravailCreee() override { return true; }
  bool OptionConstruction() override { return false; }

private:
  TBaseXiUTI* FBase;
};

class TSourceCleBench : public TImplemente<TObjetInterfacable, ISourceCleLeurreIdentification> {
  QL_CLASSE(TSourceCleBench, TObjetInterfacable)
public:
  TBytes GetCle() override { return TBytes(32, 0x5a); }
};

String Login(int32_t AIndice) { return u"login." + IntToStr((int64_t(AIndice) * 7919) % 1000003); }

struct TContexte {
  std::unique_ptr<TBaseXiUTI> Base{Nouveau<TBaseXiUTI>(3, nullptr, nullptr, uint8_t(2))};
  TRef<TGestionBaseBench> Gestion{Nouveau<TGestionBaseBench>(Base.get())};
  TRef<TGestionnaireIdentificationQuorlin> Identification{
      Nouveau<TGestionnaireIdentificationQuorlin>(Gestion.Get(), TRef<TSourceCleBench>(Nouveau<TSourceCleBench>()).Get())};
  std::vector<TRef<IInformationsIdentificationUtilisateur>> Connus, Inconnus;

  TContexte() {
    TXiUtilisateur* utilisateurs = Base->Utilisateur();
    for (int32_t i = 0; i < cNbUtilisateurs; ++i) {
      TypeUtilisateur u;
      utilisateurs->InitialiserNouvelArticle(&u);
      u.Nom = u"Nom" + IntToStr(i);
      u.Prenom = u"Prénom";
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(Login(i)));
      u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Secret-42!"));
      utilisateurs->CreerArticle(u);
    }
    for (int32_t i = 0; i < 1000; ++i) {
      Connus.push_back(Requete(Login(i * 37)));
      Inconnus.push_back(Requete(u"inconnu." + IntToStr(i)));
    }
  }
  static TRef<IInformationsIdentificationUtilisateur> Requete(const String& ALogin) {
    return TRef<IInformationsIdentificationUtilisateur>(Nouveau<TInformationsIdentificationUtilisateurQuorlin>(
        TypeGenreApplicationQuorlin::GAQ_Client, TypeModeDeLogin::ML_ModeAdministratif,
        TypeMethodeDeLogin::ML_Standard, TBytes{}, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)), u"",
        TypeGenreBaseDemandee::GBD_BasePubliee, u""));
  }
};

TContexte& Contexte() {
  static TContexte contexte;
  return contexte;
}

void BM_IdentificationLoginConnu(benchmark::State& AEtat) {
  TContexte& c = Contexte();
  size_t i = 0;
  for (auto _ : AEtat) {
    TRef<IResultatIdentification> r = c.Identification->Identifier(c.Connus[i++ % c.Connus.size()].Get());
    benchmark::DoNotOptimize(r.Get());
  }
}
BENCHMARK(BM_IdentificationLoginConnu);

// The search alone, without the decoy.
void BM_IdentificationLoginInconnuSansLeurre(benchmark::State& AEtat) {
  TContexte& c = Contexte();
  size_t i = 0;
  for (auto _ : AEtat) {
    TRef<IResultatIdentification> r = c.Identification->Identifier(c.Inconnus[i++ % c.Inconnus.size()].Get());
    benchmark::DoNotOptimize(r.Get());
  }
}
BENCHMARK(BM_IdentificationLoginInconnuSansLeurre);

void BM_IdentificationLoginInconnuEtLeurre(benchmark::State& AEtat) {
  TContexte& c = Contexte();
  size_t i = 0;
  for (auto _ : AEtat) {
    IInformationsIdentificationUtilisateur* requete = c.Inconnus[i++ % c.Inconnus.size()].Get();
    TRef<IResultatIdentification> r = c.Identification->Identifier(requete);
    TypeSecretAuthentification leurre = c.Identification->GetSecretLeurre(
        Supports<IInformationsIdentificationUtilisateurQuorlin>(requete)->GetEmpreinteLoginOffusquee());
    benchmark::DoNotOptimize(r.Get());
    benchmark::DoNotOptimize(leurre);
  }
}
BENCHMARK(BM_IdentificationLoginInconnuEtLeurre);

} // namespace QuorlinBenchIdentification
