// The writes of account securing for the user of the calling session: the
// service of the user base the securing manager of a login goes through, and
// the callbacks it answers on.  Declared here so that both the manager and
// the user base can reach it.
#pragma once

#include "security/ChaineChiffree.h"
#include "serialisation/CallbackStatutOperation.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"

namespace Quorlin {

// The new password a support reset drew.
struct ICallbackSetMotDePasseInitial : IInterface {
  QL_INTERFACE(ICallbackSetMotDePasseInitial, IInterface, "{FBA6FCE9-1F63-4BAF-BF44-A2FC2F716959}")
  virtual void Invoke(const TypeMotDePasseOffusque& AMotDePasseInitial) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackSetMotDePasseInitial, (Invoke, AMotDePasseInitial))

// The temporary PIN a support reset drew.
struct ICallbackSetCodePINInitial : IInterface {
  QL_INTERFACE(ICallbackSetCodePINInitial, IInterface, "{7CBA2957-806E-4E72-827C-6794A30DE331}")
  virtual void Invoke(const TypeMotDePasseOffusque& ACodePINInitial) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackSetCodePINInitial, (Invoke, ACodePINInitial))

// A support reset deleted every known device of the user.
struct ICallbackSuppressionSourcesConnexion : IInterface {
  QL_INTERFACE(ICallbackSuppressionSourcesConnexion, IInterface, "{69002D04-DA4D-477C-A6ED-DA945C60831D}")
  virtual void Invoke() = 0;
};
QL_SERVICE_INVOCABLE(ICallbackSuppressionSourcesConnexion, (Invoke))

// The answer to a reset-code verification: an error or a result.
struct ICallbackVerifierCodeReinitialisationPIN : IInterface {
  QL_INTERFACE(ICallbackVerifierCodeReinitialisationPIN, IInterface, "{755B2317-491C-4BC5-AB40-B439A79153F6}")
  virtual void SurErreur(const String& AErreur) = 0;
  virtual void SurVerificationTerminee(bool AResultat) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackVerifierCodeReinitialisationPIN, (SurErreur, AErreur),
                     (SurVerificationTerminee, AResultat))

// Every method asks for the session's IDroitGestionSecuriteUTI first.
// "Answered" methods report their work's outcome to the status callback
// (nil: nobody is told) and raise nothing else.
struct IServiceSecurisationCompteBU : IInterface {
  QL_INTERFACE(IServiceSecurisationCompteBU, IInterface, "{78B9211F-ABCD-12E7-8073-A905C9E84389}")
  // Answered; one transaction.
  virtual void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                           const TypeInfosSecurisationCompte& AInfosSecurisationCompte) = 0;
  // Answered; only the session's own user's devices.
  virtual void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                              uint32_t ANumeroSourceConnexion) = 0;
  // Answered.
  virtual void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                              const TypeMotDePasseOffusque& AMotDePasse) = 0;
  // Answered.
  virtual void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) = 0;
  // Answered.
  virtual void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                             TypeGenreSourceConnexion AGenreSource,
                                             const TypeChaineChiffree& AIdentifiantSysteme,
                                             const TypeChaineChiffree& ALibelleSaisi) = 0;
  // Answered through ACallbackAttente; one transaction.  The password and
  // PIN callbacks are told after the commit, with what was stored.
  virtual void ModificationMotDePassePINSurDemandeSAV(
      bool AChangementMotDePasse, ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
      bool AChangementCodePIN, ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
      bool ASuppressionSourcesConnexion, ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
      ICallbackStatutOperation* ACallbackAttente) = 0;
  // Raises.
  virtual void MettreAJourDateDerniereConnexion(uint32_t ANumeroSourceConnexion) = 0;
  // Raises: a refused request (too many within the hour) or a failed send.
  virtual void DemanderReinitialisationCodePIN() = 0;
  // The callback is required.
  virtual void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                               ICallbackVerifierCodeReinitialisationPIN* ACallback) = 0;
  // A security notification (or a security-analysis one) for the session's
  // user; nothing for a session without a user of the base.
  virtual void CreerNotificationApplicative(const String& ATitre, const String& AMessage,
                                            bool AAnalyseSecurite) = 0;
  virtual void AffecterDatePremierSignalementMDPExpire() = 0;
};
QL_SERVICE_INVOCABLE(IServiceSecurisationCompteBU,
  (EnregistrerChoixUtilisateur, ACallback, AInfosSecurisationCompte),
  (SupprimerSourceConnexionConnue, ACallback, ANumeroSourceConnexion),
  (AffecterMotDePassePersonnalise, ACallback, AMotDePasse),
  (ModifierLogin, ACallback, ALogin),
  (RenommerSourceConnexionConnue, ACallback, AGenreSource, AIdentifiantSysteme, ALibelleSaisi),
  (ModificationMotDePassePINSurDemandeSAV, AChangementMotDePasse, ACallbackSetMotDePasseInitial, AChangementCodePIN,
   ACallbackSetCodePINInitial, ASuppressionSourcesConnexion, ACallbackSuppressionSourcesConnexion, ACallbackAttente),
  (MettreAJourDateDerniereConnexion, ANumeroSourceConnexion),
  (DemanderReinitialisationCodePIN),
  (VerifierCodeReinitialisationPIN, ACodeReinit, ACallback),
  (CreerNotificationApplicative, ATitre, AMessage, AAnalyseSecurite),
  (AffecterDatePremierSignalementMDPExpire))

} // namespace Quorlin
