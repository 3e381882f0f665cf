#include "application/ActivationFonctionnalite.h"

#include "communication/Interlocuteur.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

void TNotifActivationFonctionnalite::DefinirProxies() {
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<INotifCSActivationFonctionnalite>(
                                             AutorisationNotificationRestreinte | AutorisationChiffrementFixe),
                                         {}, TousLesTypesDeClient)
                    .Get());
}

bool TActivationFonctionnalite::SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) {
  if (AActif) return FActives.insert(AIdentifiantFonctionnalite).second;
  return FActives.erase(AIdentifiantFonctionnalite) > 0;
}

bool TActivationFonctionnalite::GetActivation(const String& AIdentifiantFonctionnalite) {
  return FActives.count(AIdentifiantFonctionnalite) > 0;
}

TActivationFonctionnaliteServeur::TActivationFonctionnaliteServeur(IPersistanceParametresApplicatif* APersistance,
                                                                   TGestionnaireInvocateursMultiplesCS* AGestionnaire)
    : FPersistance(APersistance), FGestionnaire(AGestionnaire) {
  Lire();
}

void TActivationFonctionnaliteServeur::Lire() {
  FActives.clear();
  if (!FPersistance) return;
  TNoeudXml element;
  bool modele = false;
  int32_t version = 0;
  // The shared document holds no one's choices.
  if (!FPersistance->AtteindreNoeud(KElementActivationFonctionnalite, element, modele, version) || modele) return;
  for (TNoeudXml n = element.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && n.Nom() == KElementFonctionnalite)
      FActives.insert(n.Attribut(KAttributIdentifiantFonctionnalite));
}

void TActivationFonctionnaliteServeur::Enregistrer() {
  if (!FPersistance) return;
  TNoeudXml element = FPersistance->AjouterNoeud(KElementActivationFonctionnalite, 1, true);
  if (!element) return;
  for (const String& id : FActives) {
    TNoeudXml fils = element.AjouterFils(element.Document().CreerElement(KElementFonctionnalite));
    fils.AffecterAttribut(KAttributIdentifiantFonctionnalite, id);
  }
  if (!FPersistance->EcrireFichier()) throw Exception(Res(RS_EnregistrementActivationImpossible));
}

bool TActivationFonctionnaliteServeur::SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) {
  const bool change = TActivationFonctionnalite::SetActivation(AIdentifiantFonctionnalite, AActif);
  Enregistrer();
  Notifier();
  return change;
}

void TActivationFonctionnaliteServeur::Notifier() {
  if (FGestionnaire)
    FGestionnaire->GetInvocateur<INotifCSActivationFonctionnalite>()->Invocateur()->SurModification(Actives());
}

void TActivationFonctionnaliteServeur::NotifierInitialisation(IInterlocuteur*) { Notifier(); }

} // namespace Quorlin
