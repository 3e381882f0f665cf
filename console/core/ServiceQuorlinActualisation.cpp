#include "console/core/ServiceQuorlinActualisation.h"

#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/Screen.h"

#include <algorithm>

namespace Quorlin {

namespace {

// A refresh would close the list the user is choosing in.
bool ActualisationListeDeroulee() {
  if (!Screen) return false;
  auto* combo = dynamic_cast<TCustomComboBox*>(Screen->ActiveControl());
  return combo && combo->DroppedDown();
}

} // namespace

TServiceQuorlinActualisation::TServiceQuorlinActualisation(int32_t APeriodeSecondes, TypeHorlogeTicks AHorloge)
    : TImplemente(false), FPeriode(int64_t(APeriodeSecondes) * 1000), FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

TServiceQuorlinActualisation::~TServiceQuorlinActualisation() { Arreter(); }

void TServiceQuorlinActualisation::AfterConstruction() {
  TImplemente::AfterConstruction();
  TServicesApplication::Ajouter(this, TypeDeclenchementServiceQuorlin::dsiIdle, TypePrioriteServiceQuorlin::psiIndifferent,
                                false);
}

void TServiceQuorlinActualisation::AjouterActualisable(IActualisable* AActualisable, bool APrioritaire) {
  if (FArrete || !AActualisable) return;
  auto& liste = APrioritaire ? FPrioritaires : FNormaux;
  if (std::none_of(liste.begin(), liste.end(), [&](const auto& A) { return A.Get() == AActualisable; }))
    liste.emplace_back(AActualisable);
}

void TServiceQuorlinActualisation::RetirerActualisable(IActualisable* AActualisable, bool APrioritaire) {
  auto& liste = APrioritaire ? FPrioritaires : FNormaux;
  std::erase_if(liste, [&](const auto& A) { return A.Get() == AActualisable; });
}

void TServiceQuorlinActualisation::ActualiserListe(const std::vector<TRef<IActualisable>>& AListe) {
  // A copy: an object may leave the list while it refreshes.
  const std::vector<TRef<IActualisable>> objets = AListe;
  for (const auto& objet : objets) {
    if (!FActif) continue;
    try {
      objet->Actualiser();
    } catch (const EAbort&) {
      break;
    } catch (...) {
      // One object's failure does not keep the others stale.
    }
  }
}

namespace {
int32_t GPassagesEnCours = 0;
} // namespace

bool TServiceQuorlinActualisation::PassageEnCours() { return GPassagesEnCours > 0; }

void TServiceQuorlinActualisation::Actualiser(bool AAvecPrioritaires) {
  if (FArrete || ActualisationListeDeroulee()) return;
  struct TPassage {
    TPassage() { ++GPassagesEnCours; }
    ~TPassage() { --GPassagesEnCours; }
  } passage;
  if (AAvecPrioritaires) ActualiserListe(FPrioritaires);
  ActualiserListe(FNormaux);
}

void TServiceQuorlinActualisation::Arreter() {
  if (FArrete) return;
  FArrete = true;
  FPrioritaires.clear();
  FNormaux.clear();
  SetActif(false);
  // Not freed by the runner's last release: its owner frees it.
  TServicesApplication::Enlever(this);
}

void TServiceQuorlinActualisation::ArreterEtLiberer() {
  Arreter();
  Liberer();
}

void TServiceQuorlinActualisation::SetActif(bool AActif) {
  if (AActif == FActif) return;
  FActif = AActif;
  FProchaineExecution = 0;
}

bool TServiceQuorlinActualisation::Executer() {
  const int64_t maintenant = FHorloge();
  if (FProchaineExecution == 0 || maintenant >= FProchaineExecution) {
    FProchaineExecution = maintenant + FPeriode;
    Actualiser(true);
  }
  return true;
}

bool TServiceQuorlinActualisation::EntrerInvocation() {
  if (FCompteurEntrees != 0) return false;
  FCompteurEntrees = 1;
  return true;
}

} // namespace Quorlin
