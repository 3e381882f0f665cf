// The calls of the console to the file system of an administered
// controller's machine, each awaited: the controller answers through a data
// callback and then its status; the wait ends with the status, with "Délai
// d'attente dépassé" when none came in time, or with the user's interruption.
// A failure is raised as an Exception carrying the controller's text.  The
// console builds no path: it sends what the user chose, and the controller
// normalises and checks it.
#pragma once

#include "foundation/I_Attente.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"

#include <vector>

namespace Quorlin {

struct IProgression;

// How long a call is awaited, and after how long the busy cursor shows (the
// waiting callback's own threshold).
inline constexpr int32_t DelaiAppelSystemeFichiersADistance = 45000;

class TAppelsSystemeFichiersADistance {
public:
  TAppelsSystemeFichiersADistance() = default;
  TAppelsSystemeFichiersADistance(IServiceSystemeFichiersADistance* AService, const String& ACible, IAttente* AAttente,
                                  int32_t ADelai = DelaiAppelSystemeFichiersADistance)
      : FService(AService), FCible(ACible), FAttente(AAttente), FDelai(ADelai) {}

  IServiceSystemeFichiersADistance* Service() const { return FService.Get(); }
  const String& Cible() const { return FCible; }
  void SetCible(const String& A) { FCible = A; }
  IAttente* Attente() const { return FAttente.Get(); }
  void SetAttente(IAttente* A) { FAttente = TRef<IAttente>(A); }
  int32_t Delai() const { return FDelai; }
  void SetDelai(int32_t A) { FDelai = A; }
  // The busy cursor during each call (the default).
  bool AvecCurseur = true;

  TypeInfosServeur InfosServeur() const;
  TDisqueOuPartageDynArray PartagesMemorises() const;
  // False also when the controller gave no answer before its success.
  bool TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire) const;
  std::vector<String> RepertoiresFils(const String& ARepertoirePere, bool AFichiersCaches) const;
  TFichierOuRepertoireDynArray RepertoiresEtFichiers(const String& ARepertoirePere, const std::vector<String>& AFiltres,
                                                     bool AFichiersCaches) const;
  void CreerDossier(const String& ADossierPere, const String& ANouveauRepertoire) const;
  void RenommerDossier(const String& ADossierPere, const String& AAncienNom, const String& ANouveauNom) const;
  void EditerPartage(const String& ANomPartage, bool APartage) const;
  TBytes RecupererContenuFichier(const String& AChemin) const;
  void EnregistrerContenuFichier(const String& AChemin, const TBytes& AContenu) const;

private:
  TRef<IServiceSystemeFichiersADistance> FService;
  String FCible;
  TRef<IAttente> FAttente;
  int32_t FDelai = DelaiAppelSystemeFichiersADistance;
};

} // namespace Quorlin
