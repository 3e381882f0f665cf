#include "console/support/AppelsSystemeFichiersADistance.h"

#include "communication/CallbackAvecAttente.h"
#include "ui/base/ProgressionCurseurVcl.h"

#include <type_traits>

namespace Quorlin {

namespace {

// The data callback of one call keeps the value: an answer that comes after
// the wait gave up lands there, never in the caller's gone variables.
template <class I, class T>
class TRappelValeur : public TImplemente<TObjetInterfacable, I> {
  QL_CLASSE(TRappelValeur, TObjetInterfacable)
public:
  using TArgument = std::conditional_t<std::is_same_v<T, bool>, bool, const T&>;
  void Invoke(TArgument AValeur) override { Valeur = AValeur; }
  T Valeur{};
};

} // namespace

// One awaited call: AAppel hands the status object to the service.
template <class F>
static void Appeler(const TAppelsSystemeFichiersADistance& AAppels, F AAppel) {
  if (!AAppels.Service()) throw Exception(Res(RS_CibleManquante));
  TRef<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  TRef<IProgression> progression = AAppels.AvecCurseur ? CreerProgressionCurseur() : TRef<IProgression>();
  AAppel(static_cast<ICallbackStatutOperation*>(statut.Get()));
  statut->Attendre(AAppels.Attente(), progression.Get(), AAppels.Delai());
}

template <class I, class T, class F>
static T AppelerAvecValeur(const TAppelsSystemeFichiersADistance& AAppels, F AAppel) {
  TRef<TRappelValeur<I, T>> rappel(Nouveau<TRappelValeur<I, T>>());
  Appeler(AAppels, [&](ICallbackStatutOperation* AStatut) { AAppel(static_cast<I*>(rappel.Get()), AStatut); });
  // What the controller sent is taken, not copied.
  return std::move(rappel->Valeur);
}

TypeInfosServeur TAppelsSystemeFichiersADistance::InfosServeur() const {
  return AppelerAvecValeur<ICallbackInfoServeur, TypeInfosServeur>(
      *this, [&](ICallbackInfoServeur* R, ICallbackStatutOperation* S) { FService->GetInfosServeur(FCible, R, S); });
}

TDisqueOuPartageDynArray TAppelsSystemeFichiersADistance::PartagesMemorises() const {
  return AppelerAvecValeur<ICallbackPartageMemorises, TDisqueOuPartageDynArray>(
      *this,
      [&](ICallbackPartageMemorises* R, ICallbackStatutOperation* S) { FService->GetPartageMemorises(FCible, R, S); });
}

bool TAppelsSystemeFichiersADistance::TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier,
                                                      bool AVerifierDroitEcrire) const {
  return AppelerAvecValeur<ICallbackAccesChemin, bool>(*this, [&](ICallbackAccesChemin* R, ICallbackStatutOperation* S) {
    FService->TestAccesChemin(FCible, AChemin, ACheminEstUnFichier, AVerifierDroitEcrire, R, S);
  });
}

std::vector<String> TAppelsSystemeFichiersADistance::RepertoiresFils(const String& ARepertoirePere,
                                                                     bool AFichiersCaches) const {
  return AppelerAvecValeur<ICallbackListeRepertoire, std::vector<String>>(
      *this, [&](ICallbackListeRepertoire* R, ICallbackStatutOperation* S) {
        FService->GetRepertoiresFils(FCible, ARepertoirePere, AFichiersCaches, R, S);
      });
}

TFichierOuRepertoireDynArray TAppelsSystemeFichiersADistance::RepertoiresEtFichiers(const String& ARepertoirePere,
                                                                                    const std::vector<String>& AFiltres,
                                                                                    bool AFichiersCaches) const {
  return AppelerAvecValeur<ICallbackListeRepertoiresEtFichiers, TFichierOuRepertoireDynArray>(
      *this, [&](ICallbackListeRepertoiresEtFichiers* R, ICallbackStatutOperation* S) {
        FService->GetRepertoiresEtFichiers(FCible, ARepertoirePere, AFiltres, AFichiersCaches, R, S);
      });
}

void TAppelsSystemeFichiersADistance::CreerDossier(const String& ADossierPere, const String& ANouveauRepertoire) const {
  Appeler(*this, [&](ICallbackStatutOperation* S) { FService->CreerDossier(FCible, ADossierPere, ANouveauRepertoire, S); });
}

void TAppelsSystemeFichiersADistance::RenommerDossier(const String& ADossierPere, const String& AAncienNom,
                                                      const String& ANouveauNom) const {
  Appeler(*this, [&](ICallbackStatutOperation* S) {
    FService->RenommerDossier(FCible, ADossierPere, AAncienNom, ANouveauNom, S);
  });
}

void TAppelsSystemeFichiersADistance::EditerPartage(const String& ANomPartage, bool APartage) const {
  Appeler(*this, [&](ICallbackStatutOperation* S) { FService->EditerPartage(FCible, ANomPartage, APartage, S); });
}

TBytes TAppelsSystemeFichiersADistance::RecupererContenuFichier(const String& AChemin) const {
  return AppelerAvecValeur<ICallbackContenuFichier, TBytes>(
      *this, [&](ICallbackContenuFichier* R, ICallbackStatutOperation* S) {
        FService->RecupererContenuFichier(FCible, AChemin, R, S);
      });
}

void TAppelsSystemeFichiersADistance::EnregistrerContenuFichier(const String& AChemin, const TBytes& AContenu) const {
  Appeler(*this, [&](ICallbackStatutOperation* S) { FService->EnregistrerContenuFichier(FCible, AChemin, AContenu, S); });
}

} // namespace Quorlin
