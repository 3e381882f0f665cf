#include "communication/GestionAttenteMaxInterlocuteur.h"

namespace Quorlin {

void TInfoEchangeInterlocuteur::Interrompre(const String& AMessage) {
  FInterlocuteur->InterrompreAttente(FIdSource, FIdCible, FIdRequete, FAutorisations, AMessage);
}

bool TServiceAttenteMaxInterlocuteur::Executer() {
  if (FGestion) FGestion->Verifier();
  return true;
}

TGestionAttenteMaxInterlocuteur::TGestionAttenteMaxInterlocuteur()
    : TImplemente(true), FService(Nouveau<TServiceAttenteMaxInterlocuteur>(this)) {
  TServicesApplication::Ajouter(FService.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, false);
}

TGestionAttenteMaxInterlocuteur::~TGestionAttenteMaxInterlocuteur() {
  FService->SetActif(false);
  FService->Detacher();
  TServicesApplication::Enlever(FService.Get());
}

void TGestionAttenteMaxInterlocuteur::Debut(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource,
                                            const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations) {
  if (FInterruptionEnCours) throw Exception(Res(RS_InterruptionEnCours));
  FEchanges.push_back(TRef<IInfoEchangeInterlocuteur>(
      Nouveau<TInfoEchangeInterlocuteur>(AInterlocuteur, AIdSource, AIdCible, AIdRequete, AAutorisations)));
  if (FEchanges.size() == 1) Demarrer();
}

void TGestionAttenteMaxInterlocuteur::Fin(IInterlocuteur* AInterlocuteur, int32_t AIdRequete) {
  for (auto it = FEchanges.begin(); it != FEchanges.end(); ++it) {
    if ((*it)->GetIdRequete() != AIdRequete) continue;
    // The same interface pointer is the same object: no need to ask both.
    const TRef<IInterlocuteur> interlocuteur = (*it)->GetInterlocuteur();
    if (interlocuteur.Get() != AInterlocuteur && !MemeObjet(interlocuteur.Get(), AInterlocuteur)) continue;
    FEchanges.erase(it);
    if (FEchanges.empty()) Arreter();
    return;
  }
}

void TGestionAttenteMaxInterlocuteur::Interrompre(const String& AMessage) {
  if (FInterruptionEnCours) return;
  FInterruptionEnCours = true;
  const std::vector<TRef<IInfoEchangeInterlocuteur>> echanges = FEchanges;
  for (const TRef<IInfoEchangeInterlocuteur>& echange : echanges) echange->Interrompre(AMessage);
}

void TGestionAttenteMaxInterlocuteur::Demarrer() { FService->SetActif(true); }

void TGestionAttenteMaxInterlocuteur::Arreter() {
  FInterruptionEnCours = false;
  FService->SetActif(false);
}

} // namespace Quorlin
