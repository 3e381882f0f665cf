// Everything a login's account-securing manager offers: the login-time
// decision, the checks of the dialog's answers, the preferences of the
// logged-in user and the support workstation's bypass.  The session holds
// the manager under the GUID of IGestionSecurisationCompteServeur, the gate
// of its calls; the service asks it for this interface.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "sessions/securing/I_ModificationSecurisationCompteServeurBase.h"

namespace Quorlin {

struct IGestionSecurisationCompteServeurComplet : IGestionSecurisationCompteServeur {
  QL_INTERFACE(IGestionSecurisationCompteServeurComplet, IGestionSecurisationCompteServeur,
               "{EB9337C9-039C-473D-9999-7944B2178DEB}")
  virtual void GetInfosIHM(TypeInfosIHMSecurisationCompte& AInfos, const String& AEmail) = 0;
  virtual void AffecterGestionBlacklistage(IGestionBlacklistageDoubleAuthentification* AGestion) = 0;
  virtual void DemanderReinitialisationCodePIN() = 0;
  virtual bool VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) = 0;
  virtual void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                               ICallbackVerifierCodeReinitialisationPIN* ACallback) = 0;
  virtual void SurVerificationCodeReinitialisationPIN(bool AResultat) = 0;
  virtual void SurErreurVerificationCodeReinitialisationPIN(const String& AErreur) = 0;
  virtual bool NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual bool LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                                 const TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  virtual void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                           const TypeInfosSecurisationCompte& AInfos) = 0;
  // Raises the first failed check.
  virtual void VerifierChoixUtilisateur(const TypeInfosSecurisationCompte& AInfos) = 0;
  // Raises unless ADefiSigne is the support workstation's signature of the
  // challenge; the challenge serves once.
  virtual void IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) = 0;
  virtual bool EstDemoHttp() = 0;
  virtual bool GetResultatVerificationCodeReinit() = 0;
  virtual bool GetReponseVerificationCodeReinit() = 0;
  virtual bool GetVerificationCodeReinitTerminee() = 0;
  virtual String GetErreurVerificationCodeReinit() = 0;
  virtual void AffecterModeDoubleAuthentification(ICallbackStatutOperation* ACallback,
                                                  TypeModeGestionDoubleAuthentification AMode) = 0;
  virtual void AffecterCodePIN(ICallbackStatutOperation* ACallback, const TypeMotDePasseOffusque& ACodePIN) = 0;
  virtual TypeInfosSaisiePreferencesSecurisationCompte GetInfosPourSaisiePreferences() = 0;
  virtual void RenommerSourceConnexionConnue(ICallbackStatutOperation* ACallback, TypeGenreSourceConnexion AGenreSource,
                                             const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                             const TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  virtual void SupprimerSourceConnexionConnue(ICallbackStatutOperation* ACallback,
                                              TypeGenreSourceConnexion AGenreSource,
                                              const TypeMotDePasseOffusque& AIdentifiantSysteme) = 0;
  virtual bool VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                              const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur) = 0;
  virtual void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) = 0;
  virtual TBytes RecupererDefiEmployeASigner() = 0;
  virtual void ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse,
                                                      ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
                                                      bool AChangementCodePIN,
                                                      ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
                                                      bool ASuppressionSourcesConnexion,
                                                      ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
                                                      ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void OublierJetonReconnexionDoubleAuth() = 0;
};

} // namespace Quorlin
