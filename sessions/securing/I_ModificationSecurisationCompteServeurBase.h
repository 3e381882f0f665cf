// How a login's account-securing manager writes to the user base: it never
// touches the base itself, every change, notification and PIN-reset request
// goes through this interface.  Each operation has completed, and has
// answered its callback, when it returns.
#pragma once

#include "sessions/securing/I_ServiceSecurisationCompteBU.h"

namespace Quorlin {

struct IModificationSecurisationCompteServeurBase : IInterface {
  QL_INTERFACE(IModificationSecurisationCompteServeurBase, IInterface, "{3FE46739-81E4-44B5-8F63-89FDFA400199}")
  virtual void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                           const TypeInfosSecurisationCompte& AInfosSecurisationCompte) = 0;
  virtual void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                              uint32_t ANumeroSourceConnexion) = 0;
  virtual void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                              const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) = 0;
  virtual void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                             const TypeChaineChiffree& AIdentifiantSysteme,
                                             const TypeChaineChiffree& ALibelleSaisi) = 0;
  virtual void MettreAJourDateDerniereConnexion(uint32_t ANumeroSourceConnexion) = 0;
  virtual void CreerNotificationApplicative(const String& ATitre, const String& AMessage, bool AAnalyseSecurite) = 0;
  virtual void DemanderReinitialisationCodePIN() = 0;
  virtual void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                               ICallbackVerifierCodeReinitialisationPIN* ACallback) = 0;
  virtual void ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse,
                                                      ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
                                                      bool AChangementCodePIN,
                                                      ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
                                                      bool ASuppressionSourcesConnexion,
                                                      ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
                                                      ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void AffecterDatePremierSignalementMDPExpire() = 0;
};

} // namespace Quorlin
