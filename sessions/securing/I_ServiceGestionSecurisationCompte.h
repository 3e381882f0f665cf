// The remotely callable service through which a client drives the account
// securing of its own session: the dialog at login, then the preferences
// page.
#pragma once

#include "sessions/securing/Type_InfosSecurisationCompte.h"

namespace Quorlin {

// Method option of the calls a session may make before its account securing
// is finished.
inline constexpr int32_t OptionAppelAvantSecurisation = 0x20000;

struct IServiceGestionSecurisationCompte : IInterface {
  QL_INTERFACE(IServiceGestionSecurisationCompte, IInterface, "{76784DBE-54E3-405A-B971-AC2C56B65C63}")
  virtual void DemanderReinitialisationCodePIN() = 0;
  virtual bool VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinitPIN) = 0;
  virtual bool VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) = 0;
  virtual bool NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual bool LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                                 const TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  virtual void EnregistrerChoixUtilisateur(const TypeInfosSecurisationCompte& AInfosSecurisationCompte) = 0;
  virtual void IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) = 0;
  virtual TypeInfosSaisiePreferencesSecurisationCompte GetInfosPourSaisiePreferences() = 0;
  virtual void AffecterModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) = 0;
  virtual void AffecterCodePIN(const TypeMotDePasseOffusque& ACodePIN) = 0;
  virtual void RenommerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                             const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                             const TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  virtual void SupprimerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                              const TypeMotDePasseOffusque& AIdentifiantSysteme) = 0;
  virtual bool VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur) = 0;
  virtual void ModifierLogin(const TypeLoginOffusque& ALogin) = 0;
  virtual TBytes RecupererDefiEmployeASigner() = 0;
  virtual String ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse, bool AChangementCodePIN,
                                                        bool ASuppressionSourcesConnexion, const TBytes& ADefiSigne) = 0;
};
QL_SERVICE_INVOCABLE(IServiceGestionSecurisationCompte, (DemanderReinitialisationCodePIN),
                     (VerifierCodeReinitialisationPIN, ACodeReinitPIN), (VerifierCodePIN, ACodePIN),
                     (NouveauMotDePasseIdentiqueALAncien, AMotDePasse),
                     (LibellesSourceConnexionDejaConnus, ALibelleSysteme, ALibelleSaisi),
                     (EnregistrerChoixUtilisateur, AInfosSecurisationCompte),
                     (IgnorerActionsDoubleAuthentificationPosteEmploye, ADefiSigne), (GetInfosPourSaisiePreferences),
                     (AffecterModeDoubleAuthentification, AMode), (AffecterCodePIN, ACodePIN),
                     (RenommerSourceConnexionConnue, AGenreSource, AIdentifiantSysteme, ALibelleSaisi),
                     (SupprimerSourceConnexionConnue, AGenreSource, AIdentifiantSysteme),
                     (VerifierMotDePasseActuel, AMotDePasse), (AffecterMotDePassePersonnalise, AMotDePasse),
                     (ControlerNouveauLogin, ANouveauLogin, QL_OUT(AMessageErreur)), (ModifierLogin, ALogin),
                     (RecupererDefiEmployeASigner),
                     (ModificationMotDePassePINSurDemandeSAV, AChangementMotDePasse, AChangementCodePIN,
                      ASuppressionSourcesConnexion, ADefiSigne))

} // namespace Quorlin
