// The writes of account securing for the calling session's own user: the
// answer of the securing dialog, the user's known devices, password and
// login, his security notifications, PIN reset codes, and the support
// staff's reset of password, PIN and devices.
#pragma once

#include "sessions/securing/GestionReinitialisationsCodePIN.h"
#include "sessions/securing/I_ServiceSecurisationCompteBU.h"
#include "userbase/ServiceBaseUtilisateurs.h"

#include <mutex>

namespace Quorlin {

QL_RESSOURCE(ServiceSecurisationCompteBU, RS_ErreurInattendue, u"Erreur inattendue")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_PasDeSecurisationParCodePIN,
             u"Cet utilisateur n'a pas choisi la sécurisation par code PIN")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_SuiteDemandeAssistance,
             u"Suite à une demande au service d'assistance, les opérations suivantes ont été effectuées sur votre "
             u"compte :")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_AffectationMotDePasseTemporaire,
             u"Affectation d'un mot de passe temporaire")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_ReinitialisationCodePIN, u"Réinitialisation du code PIN")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_SuppressionAppareilsConnus, u"Suppression de tous les appareils connus")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_ReinitialisationDonneesAuthentification,
             u"Réinitialisation données authentification")
QL_RESSOURCE(ServiceSecurisationCompteBU, RS_CallbackRequis, u"Le rappel de la vérification est requis.")

class TServiceSecurisationCompteBU : public TImplemente<TServiceBaseUtilisateurs, IServiceSecurisationCompteBU> {
  QL_CLASSE(TServiceSecurisationCompteBU, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                   const TypeInfosSecurisationCompte& AInfosSecurisationCompte) override;
  void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback, uint32_t ANumeroSourceConnexion) override;
  void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                      const TypeMotDePasseOffusque& AMotDePasse) override;
  void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) override;
  void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                     const TypeChaineChiffree& AIdentifiantSysteme,
                                     const TypeChaineChiffree& ALibelleSaisi) override;
  void ModificationMotDePassePINSurDemandeSAV(
      bool AChangementMotDePasse, ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
      bool AChangementCodePIN, ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
      bool ASuppressionSourcesConnexion, ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
      ICallbackStatutOperation* ACallbackAttente) override;
  void MettreAJourDateDerniereConnexion(uint32_t ANumeroSourceConnexion) override;
  void DemanderReinitialisationCodePIN() override;
  void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                       ICallbackVerifierCodeReinitialisationPIN* ACallback) override;
  void CreerNotificationApplicative(const String& ATitre, const String& AMessage, bool AAnalyseSecurite) override;
  void AffecterDatePremierSignalementMDPExpire() override;

  // Made on first use from the mail facility and the application
  // information of the base's extensions; tests give their own.
  IGestionReinitialisationsCodePIN* GestionReinitialisationsCodePIN();
  void DefinirGestionReinitialisationsCodePIN(IGestionReinitialisationsCodePIN* AGestion);

protected:
  void DeclarerProxies() override;

private:
  // The session's user: "Erreur inattendue" without one.
  uint32_t UtilisateurCourant();
  // AOperation's outcome told to ACallback (when there is one).
  void Repondre(ICallbackStatutOperation* ACallback, const std::function<void()>& AOperation);

  std::mutex FVerrouReinitialisations;
  TRef<IGestionReinitialisationsCodePIN> FGestionReinitialisationsCodePIN;
};

} // namespace Quorlin
