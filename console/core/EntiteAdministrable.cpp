/*
 * Gives an administered entity its texts, its objects indexed by class and a periodic refresh
 * service, and runs deferred tasks on it that survive its destruction. A task keeps a plain
 * pointer to the entity and subscribes to its end; when the entity goes, the notice clears that
 * pointer and the queue then gets the answer to abandon the task. A forced refresh is such a task,
 * and repeats by queueing a successor. Time comes from an injectable clock, shared by the entity,
 * its service and its tasks.
 */
#include "console/core/EntiteAdministrable.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "foundation/DictionnaireObjetParClasse.h"

namespace Quorlin {

namespace {

constexpr int32_t PeriodeActualisationEntiteSecondes = 10;

} // namespace

// --- TEntiteAdministrable ------------------------------------------------------------------------

TEntiteAdministrable::TEntiteAdministrable(IVerrouillageAdministrationAuthentification* AVerrouillage,
                                           IGestionTraitementDiffere* AGestionTraitementDiffere,
                                           const String& AIcone, const String& AIconeGrande,
                                           TypeHorlogeTicks AHorloge)
    : TObjetInterfacable(false), FGestionTraitementDiffere(AGestionTraitementDiffere), FIcone(AIcone),
      FIconeGrande(AIconeGrande),
      FObjets(std::make_unique<TDictionnaireObjetParClasse>(true)), FVerrouillage(AVerrouillage),
      FAbonnesDemandeAction(TInvocateurMultiple::Creer<IAbonneDemandeActionSurEntiteAdministrable>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FAbonnesAvantDestruction(TInvocateurMultiple::Creer<IAbonneAvantDestructionEntiteAdministrable>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FHorloge(AHorloge ? AHorloge : &TickCountMs) {
  FActualisation = Nouveau<TServiceQuorlinActualisation>(PeriodeActualisationEntiteSecondes, FHorloge);
}

// The order matters. Subscribers are told while the service and the objects still exist, and the
// service stops before the objects go, since EnregistrerObjet can enter the same object in both.
// The catch is needed because an exception leaving a destructor ends the program.
TEntiteAdministrable::~TEntiteAdministrable() {
  LibererCollectionAffichage();
  try {
    FAbonnesAvantDestruction->Invocateur()->AvantDestruction();
  } catch (...) {
    // A subscriber that fails does not keep the entity alive.
  }
  FAbonnesAvantDestruction->ViderAbonnes();
  FActualisation->ArreterEtLiberer();
  FObjets.reset();
}

// Runs once the whole object is built, derived part included, so the display collection can rely
// on a derived class's members.
void TEntiteAdministrable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FCollectionAffichage = CreerCollectionAffichage();
}

void TEntiteAdministrable::LibererCollectionAffichage() {
  FControleAffichage = nullptr;
  FCollectionAffichage.reset();
}

String TEntiteAdministrable::GetDescription() {
  if (FDescriptif.empty()) return FNom;
  return FNom + u"\r\n\r\n" + FDescriptif;
}

String TEntiteAdministrable::GetTitre() {
  if (!FInformationApplication) return String();
  return FInformationApplication->TexteVersion(4, otvTitre);
}

void TEntiteAdministrable::EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool AActualisable,
                                            bool APrioritaire, bool ATenirObjet) {
  FObjets->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  if (!AActualisable) return;
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet);
  // An object that does not offer IActualisable stays registered but is not refreshed, without an
  // error.
  if (TRef<IActualisable> actualisable = interfacable ? Supports<IActualisable>(interfacable->CommeInterface()) : nullptr)
    AjouterActualisable(actualisable.Get(), APrioritaire);
}

TObjet* TEntiteAdministrable::GetObjet(const TClasse& AClasse) const { return FObjets->Get_(AClasse, true); }

void TEntiteAdministrable::ActiverActualisation(bool AActif) { FActualisation->SetActif(AActif); }

bool TEntiteAdministrable::ActualisationActive() const { return FActualisation->GetActif(); }

void TEntiteAdministrable::AjouterActualisable(IActualisable* AActualisable, bool APrioritaire) {
  FActualisation->AjouterActualisable(AActualisable, APrioritaire);
}

void TEntiteAdministrable::RetirerActualisable(IActualisable* AActualisable, bool APrioritaire) {
  FActualisation->RetirerActualisable(AActualisable, APrioritaire);
}

// Does nothing without a queue. ARepeterJusquA is a point on the entity's clock, not a duration,
// and zero means a single pass; ADelai is counted from now.
void TEntiteAdministrable::ProgrammerActualisation(bool AAvecPrioritaires, int64_t ARepeterJusquA, int64_t ADelai) {
  if (!FGestionTraitementDiffere) return;
  TRef<ITraitementDiffere> tache(
      Nouveau<TTraitementDiffereForcerActualisation>(this, AAvecPrioritaires, ARepeterJusquA, ADelai));
  FGestionTraitementDiffere->Ajouter(tache.Get(), true);
}

// --- TTraitementDiffereAbonneEntiteAdministrable -------------------------------------------------

TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite)
    : FEntite(AEntite) {}

TTraitementDiffereAbonneEntiteAdministrable::~TTraitementDiffereAbonneEntiteAdministrable() {
  // Only reached once it left the subscribers (they hold it).
}

void TTraitementDiffereAbonneEntiteAdministrable::AfterConstruction() {
  TImplemente::AfterConstruction();
  if (FEntite)
    FEntite->AbonnesAvantDestruction()->Abonner(static_cast<IAbonneAvantDestructionEntiteAdministrable*>(this), false);
}

// FEntite is cleared before unsubscribing, as that can release the last reference to this task;
// nothing of the task is touched afterwards. A second call finds null and does nothing.
void TTraitementDiffereAbonneEntiteAdministrable::Detacher() {
  TEntiteAdministrable* entite = FEntite;
  FEntite = nullptr;
  if (entite)
    entite->AbonnesAvantDestruction()->Desabonner(static_cast<IAbonneAvantDestructionEntiteAdministrable*>(this));
}

void TTraitementDiffereAbonneEntiteAdministrable::AvantDestruction() { Detacher(); }

// Answering "abandon" also unsubscribes; otherwise the entity's list would go on holding a task
// the queue has dropped.
TypeEtatTraitementDiffere TTraitementDiffereAbonneEntiteAdministrable::GetEtat(bool ATerminaison) {
  if (!FEntite || ATerminaison) {
    Detacher();
    return TypeEtatTraitementDiffere::etdAbandonner;
  }
  return TypeEtatTraitementDiffere::etdExecuter;
}

bool TTraitementDiffereAbonneEntiteAdministrable::Executer() {
  if (!FEntite) return false;
  // The queue lets the task go once it ran, whatever happened.
  TRef<IInterface> garde(CommeInterface());
  try {
    TraiterEntite();
  } catch (...) {
    // A failed task unsubscribes too before the error goes on; garde keeps it alive meanwhile.
    Detacher();
    throw;
  }
  Detacher();
  return true;
}

// --- TTraitementDiffereForcerActualisation -------------------------------------------------------

TTraitementDiffereForcerActualisation::TTraitementDiffereForcerActualisation(TEntiteAdministrable* AEntite,
                                                                             bool AAvecPrioritaires,
                                                                             int64_t ARepeterJusquA, int64_t ADelai)
    : TTraitementDiffereAbonneEntiteAdministrable(AEntite),
      FServiceActualisation(AEntite ? AEntite->Actualisation() : nullptr), FAvecPrioritaires(AAvecPrioritaires),
      FRepeterJusquA(ARepeterJusquA), FDelai(ADelai) {
  // Zero means no wait. With the clock at 5000 and a delay of 2000, FPasAvant is 7000: GetEtat
  // answers "wait" at 6999 and "run" at 7000.
  if (ADelai != 0) FPasAvant = Maintenant() + ADelai;
}

int64_t TTraitementDiffereForcerActualisation::Maintenant() const {
  return Entite() ? Entite()->Horloge()() : TickCountMs();
}

TypeEtatTraitementDiffere TTraitementDiffereForcerActualisation::GetEtat(bool ATerminaison) {
  // An inactive service also ends the task, so switching the refresh off breaks a repeating chain
  // at its next check.
  if (ATerminaison || !Entite() || !FServiceActualisation || !FServiceActualisation->GetActif()) {
    Detacher();
    return TypeEtatTraitementDiffere::etdAbandonner;
  }
  if (FPasAvant != 0 && Maintenant() < FPasAvant) return TypeEtatTraitementDiffere::etdAttendre;
  return TypeEtatTraitementDiffere::etdExecuter;
}

void TTraitementDiffereForcerActualisation::TraiterEntite() {
  if (FServiceActualisation->EntrerInvocation()) {
    try {
      FServiceActualisation->Actualiser(FAvecPrioritaires);
    } catch (const Exception&) {
      // A failing pass still counts as done.
    }
    FServiceActualisation->SortirInvocation();
  }
  // Reached even when EntrerInvocation refused the pass, so one skipped pass does not end the
  // chain. The limit is tested before queueing, not before running: from 0, with a limit of 10000
  // and a delay of 3000, passes come at about 3000, 6000, 9000 and 12000, the last one past the
  // limit.
  if (FRepeterJusquA != 0 && Maintenant() < FRepeterJusquA)
    Entite()->ProgrammerActualisation(FAvecPrioritaires, FRepeterJusquA, FDelai);
}

// --- TConditionAttenteTraitementDiffere ----------------------------------------------------------

TConditionAttenteTraitementDiffere::TConditionAttenteTraitementDiffere(
    IGestionTraitementDiffere* AGestionTraitementDiffere, TypeHorlogeTicks AHorloge)
    : FGestionTraitementDiffere(AGestionTraitementDiffere), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FEcheance(FHorloge() + DelaiMaxMs) {}

// The answer latches: once true it stays true, even if the queue empties again. Without a queue,
// only the application's stop or the deadline can end the wait, and the deadline counts once it is
// passed, not when it is just reached.
bool TConditionAttenteTraitementDiffere::EstRemplie(bool AArretApplication, bool) {
  if (!FRemplie)
    FRemplie = AArretApplication || (FGestionTraitementDiffere && FGestionTraitementDiffere->TraitementEnAttente()) ||
               FHorloge() > FEcheance;
  return FRemplie;
}

} // namespace Quorlin
