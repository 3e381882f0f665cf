#include "console/settings/GestionASPublicationServeur.h"

#include "application/MessageSimple.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "sessions/session/NotificationsSessions.h"

namespace Quorlin {

TGestionASPublicationServeur::TGestionASPublicationServeur(TGestionServeurAdministre* AEntite)
    : TImplemente(false), FEntite(AEntite) {
  FEntite->EnregistrerObjet(TGestionASPublicationServeur::Classe(), this, true, true, true);
}

void TGestionASPublicationServeur::Actualiser() {
  // Locked, the console has no session the controller would answer.
  TRef<IServiceASPublicationServeur> service;
  if (FEntite->Verrouille() || !FEntite->TryGetService(service)) return;
  const TypeInfosEtatServeur etat = service->GetInfosEtatServeur();
  Retenir(etat.Actif, service->GetParametresPublication());
}

void TGestionASPublicationServeur::Retenir(bool AActif, const TypeParametresPublicationControleur& AParametres) {
  FActif = AActif;
  FParametres = AParametres;
  if (FEtatConnu) return;
  // The first state read: what shows the server's state says it now, even
  // where it stays out of service.
  FEtatConnu = true;
  if (IInvocateurMultiple<IAbonneGestionServeurAdministre>* abonnes = FEntite->GetAbonnesGestionServeurAdministre())
    abonnes->Invocateur()->SurChangementEtat(FEntite);
}

TGestionASPublicationRoduruzivaVN::TGestionASPublicationRoduruzivaVN(TGestionServeurAdministre* AEntite)
    : TGestionASPublicationServeur(AEntite) {
  AEntite->EnregistrerObjet(TGestionASPublicationRoduruzivaVN::Classe(), this, false, false, false);
}

namespace {

// Shows the page the command ended on, only when it was sent from the
// publication page: from any other page the administrator stays where he is.
void AfficherPageApresCommande(TEntiteAdministrable* AEntite, const String& AIDAffichage) {
  TCollectionAffichage* pages = AEntite->CollectionAffichage();
  if (!pages) return;
  TObjetAffichage* courante = pages->ObjetAffichageCourant();
  if (!courante || courante->Identifiant != IDAffichageParametresConnexion) return;
  if (TObjetAffichage* cible = pages->GetItemFromID(AIDAffichage)) cible->Activer(true, false);
}

} // namespace

void TGestionASPublicationRoduruzivaVN::Activer() {
  String page = IDAffichageParametresConnexion;
  TRef<IServiceASPublicationServeur> service = Entite()->GetService<IServiceASPublicationServeur>();
  TypeContexteActivation contexte;
  contexte.VerifierEmplacementBase = false;
  contexte.VerifierArchiveSauvegarde = false;
  bool recommencer = false;
  do {
    recommencer = false;
    try {
      service->MettreEnService(contexte);
      page = IDAffichageRuvuveres;
    } catch (const EErreurActivationServeur& E) {
      recommencer = E.GererErreur(contexte, page);
    } catch (const Exception& E) {
      AfficherMessageInformation(E.Message());
    }
  } while (recommencer);
  AfficherPageApresCommande(Entite(), page);
  Actualiser();
  Entite()->ProgrammerActualisation(false);
}

void TGestionASPublicationRoduruzivaVN::Desactiver() {
  TRef<IServiceASPublicationServeur> service = Entite()->GetService<IServiceASPublicationServeur>();
  TypeContexteDesactivation contexte;
  contexte.Motif = TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur;
  contexte.VerifierClients = true;
  String page;
  try {
    bool recommencer = false;
    do {
      recommencer = false;
      try {
        service->ArreterMiseEnService(contexte);
      } catch (const EErreurDesactivationServeur& E) {
        recommencer = E.GererErreur(contexte, page);
      } catch (const Exception& E) {
        AfficherMessageInformation(E.Message());
      }
    } while (recommencer);
    Actualiser();
    Entite()->ProgrammerActualisation(false);
  } catch (const Exception&) {
    // The stop said what it had to; a refresh that fails after it is the
    // next refresh's to show.
  }
}

} // namespace Quorlin
