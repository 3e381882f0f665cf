#include "application/TachePlanifiee.h"

#include "platform/boucle/Boucle.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace TachePlanifieeDetail {

TDateTime HorlogeSysteme() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }
TypeHorlogeDateTime GHorloge = &HorlogeSysteme;

// The run time's tolerant comparison of doubles.
bool ValeursEgales(double A, double B) {
  const double epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
  return std::fabs(A - B) <= epsilon;
}

// Milliseconds of a span of days, halves rounded upward.
int64_t MsDeDuree(TDateTime ADuree) {
  return static_cast<int64_t>(std::floor(ADuree * static_cast<double>(MsParJour) + 0.5 + 1e-12));
}

// Holds the task without counting it, so that the service's list never keeps
// a task alive; the task's destructor takes the delegate out of the service.
class TDelegueTachePlanifieeMin : public TImplemente<TObjetInterfacable, ITachePlanifieeMin> {
  QL_CLASSE(TDelegueTachePlanifieeMin, TObjetInterfacable)
public:
  explicit TDelegueTachePlanifieeMin(TTachePlanifiee* ATache) : FTache(ATache) {}
  void VerifierExecution() override {
    if (FTache) FTache->VerifierExecution();
  }
  // The task is going: a pass that still holds the delegate skips it.
  void Oublier() { FTache = nullptr; }

private:
  TTachePlanifiee* FTache;
};

TServicesTachesPlanifiees* GServices = nullptr;

} // namespace TachePlanifieeDetail

using namespace TachePlanifieeDetail;

TypeHorlogeDateTime TTachePlanifiee::DefinirHorloge(TypeHorlogeDateTime AHorloge) {
  TypeHorlogeDateTime ancienne = GHorloge;
  GHorloge = AHorloge ? AHorloge : &HorlogeSysteme;
  return ancienne;
}

TDateTime TTachePlanifiee::Maintenant() { return GHorloge(); }

int64_t TTachePlanifiee::IntervalleArmement(TDateTime ADelai) {
  const int64_t ms = MsDeDuree(ADelai);
  return ms + std::min<int64_t>(60000, (ms / 100) * 5);
}

TTachePlanifiee::TTachePlanifiee(bool AParService, bool ALibererSurDernierRelease,
                                 TypeDeclenchementServiceQuorlin ADeclenchement)
    : TImplemente(ALibererSurDernierRelease), FDeclenchement(ADeclenchement), FParService(AParService) {
  if (FParService) {
    auto* delegue = Nouveau<TDelegueTachePlanifieeMin>(this);
    FDelegue = TRef<ITachePlanifieeMin>(delegue);
    FOublierDelegue = [delegue] { delegue->Oublier(); };
    TSingletonTachesPlanifiees::Ajouter(FDelegue.Get(), FDeclenchement);
  } else {
    FBoucle = &TBoucle::DuThread();
    FTemoinBoucle = FBoucle->Temoin();
  }
}

TTachePlanifiee::~TTachePlanifiee() {
  if (FParService) {
    FOublierDelegue();
    TSingletonTachesPlanifiees::Enlever(FDelegue.Get(), FDeclenchement);
  } else
    DesarmerTimer();
}

void TTachePlanifiee::SetDateDebut(TDateTime AValeur) {
  FDateDebut = AValeur;
  FProchaineExecution = AValeur;
}

void TTachePlanifiee::SetActif(bool AValeur) {
  FActif = AValeur;
  if (AValeur)
    Armer();
  else if (!FParService)
    DesarmerTimer();
}

void TTachePlanifiee::SetExecutionImmediate(bool AValeur) {
  FExecutionImmediate = AValeur;
  if (!AValeur) return;
  SetActif(true);
  SetUneSeuleFois(true);
  SetDateDebut(Maintenant());
  // The start was still unset when SetActif armed: arm now that it is known.
  if (!FParService && FTimer == 0) Armer();
}

void TTachePlanifiee::SetUneSeuleFois(bool AValeur) {
  FUneSeuleFois = AValeur;
  if (!AValeur) return;
  FPeriode = 0;
  SetActif(true);
}

void TTachePlanifiee::VerifierExecution() {
  if (!FActif) return;
  const TDateTime maintenant = Maintenant();
  FProchaineExecution = std::max(FProchaineExecution, FDateDebut);
  const double retard = maintenant - FProchaineExecution;
  if (!(retard > 1e-6 && !ValeursEgales(retard, 1e-6))) return;
  try {
    Executer();
  } catch (const Exception& e) {
    TraiterErreur(e);
  } catch (...) {
    // Out of descriptors or memory, say: a failed run like any other.
    TraiterErreur(*CopieExceptionCourante());
  }
  if (FPeriode == 0) {
    SetActif(false);
    return;
  }
  FProchaineExecution += (std::trunc((maintenant - FProchaineExecution) / FPeriode) + 1) * FPeriode;
}

void TTachePlanifiee::TraiterErreur(const Exception& E) { TServicesApplication::SignalerException(E); }

void TTachePlanifiee::DesarmerTimer() {
  // A loop that went took its timers with it.
  if (FTimer != 0 && !FTemoinBoucle.expired()) FBoucle->SupprimerMinuterie(FTimer);
  FTimer = 0;
  FIntervalleTimer = 0;
}

void TTachePlanifiee::Armer() {
  if (FParService || !FActif || FDateDebut <= 0) return;
  if (FTemoinBoucle.expired()) {
    DesarmerTimer();
    return;
  }
  const TDateTime maintenant = Maintenant();
  TDateTime delai;
  if (FPeriode == 0 || FProchaineExecution == 0) {
    delai = 1.0 / 86400;
  } else {
    TDateTime echeance = FDateDebut;
    if (maintenant > FDateDebut)
      echeance = FDateDebut + (std::trunc((maintenant - FDateDebut) / FPeriode) + 1) * FPeriode;
    delai = echeance - maintenant;
    if (delai == 0) delai = 1.0 / 86400;
  }
  // The loop's timers take 64-bit delays: periods beyond 49.7 days need no
  // special arming.  The new timer is made before the old one goes: when
  // the process is out of descriptors the old one stays, and fires again.
  const int64_t intervalle = std::max<int64_t>(1, IntervalleArmement(delai));
  const uint64_t timer = FBoucle->AjouterMinuterie(intervalle, [this] { SurTimer(); });
  DesarmerTimer();
  FTimer = timer;
  FIntervalleTimer = intervalle;
}

void TTachePlanifiee::SurTimer() {
  // Kept alive through the check: the work may drop the last reference.
  TRef<ITachePlanifiee> garde(this);
  VerifierExecution();
  try {
    Armer();
  } catch (...) {
    TServicesApplication::SignalerExceptionCourante();
  }
}

void TServiceTachesPlanifiees::Enlever(ITachePlanifieeMin* ATache) {
  auto it = std::find_if(FTaches.begin(), FTaches.end(), [&](const auto& t) { return t.Get() == ATache; });
  if (it != FTaches.end()) FTaches.erase(it);
}

bool TServiceTachesPlanifiees::Executer() {
  if (FTaches.empty()) return true;
  const std::vector<TRef<ITachePlanifieeMin>> instantane(FTaches);
  for (const auto& t : instantane) {
    try {
      t->VerifierExecution();
    } catch (...) {
      // One failing task never stops the others.
      TServicesApplication::SignalerExceptionCourante();
    }
  }
  return true;
}

TServicesTachesPlanifiees::TServicesTachesPlanifiees() {
  for (auto d : {TypeDeclenchementServiceQuorlin::dsiBouclePrincApp, TypeDeclenchementServiceQuorlin::dsiIdle}) {
    auto& service = FServices[static_cast<int>(d)];
    service = TRef<IServiceTachesPlanifiees>(Nouveau<TServiceTachesPlanifiees>());
    TServicesApplication::Ajouter(service.Get(), d, TypePrioriteServiceQuorlin::psiIndifferent, true);
  }
}

TServicesTachesPlanifiees::~TServicesTachesPlanifiees() {
  for (auto& service : FServices) TServicesApplication::Enlever(service.Get());
}

void TServicesTachesPlanifiees::Ajouter(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement) {
  FServices[static_cast<int>(ADeclenchement)]->Ajouter(ATache);
}

void TServicesTachesPlanifiees::Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement) {
  FServices[static_cast<int>(ADeclenchement)]->Enlever(ATache);
}

void TSingletonTachesPlanifiees::Ajouter(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement) {
  if (!GServices) {
    GServices = new TServicesTachesPlanifiees();
    InscrireClasseFinalisable(&TSingletonTachesPlanifiees::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  GServices->Ajouter(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement) {
  if (GServices) GServices->Enlever(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Finaliser() {
  delete GServices;
  GServices = nullptr;
}

} // namespace Quorlin
