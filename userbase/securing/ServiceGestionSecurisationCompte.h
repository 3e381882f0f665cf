// The account-securing service: every method finds the calling session's
// account-securing manager and calls it.  It holds no state of its own.
#pragma once

#include "sessions/securing/I_GestionSecurisationCompteServeurComplet.h"
#include "sessions/securing/I_ServiceGestionSecurisationCompte.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IAttente;
struct ICallbackStatutOperationResult;

// Longest wait for the answer of a write.
inline constexpr int32_t DelaiAttenteSecurisationCompteMs = 50000;

// Forwards the answer of a reset-code verification to the manager.
class TCallbackVerifierCodeReinitialisationPIN
    : public TImplemente<TObjetInterfacable, ICallbackVerifierCodeReinitialisationPIN> {
  QL_CLASSE(TCallbackVerifierCodeReinitialisationPIN, TObjetInterfacable)
public:
  explicit TCallbackVerifierCodeReinitialisationPIN(IGestionSecurisationCompteServeurComplet* AGestion)
      : FGestion(AGestion) {}
  void SurErreur(const String& AErreur) override { FGestion->SurErreurVerificationCodeReinitialisationPIN(AErreur); }
  void SurVerificationTerminee(bool AResultat) override { FGestion->SurVerificationCodeReinitialisationPIN(AResultat); }

private:
  TRef<IGestionSecurisationCompteServeurComplet> FGestion;
};

class TServiceGestionSecurisationCompte
    : public TImplemente<TServiceInvocableAvecSession, IServiceGestionSecurisationCompte> {
  QL_CLASSE(TServiceGestionSecurisationCompte, TServiceInvocableAvecSession)
public:
  TServiceGestionSecurisationCompte(TListeProxiesServicesInvocables* AListeProxies,
                                    IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IAttente* AAttente);

  // The names of the methods a session may call before its securing is
  // finished.
  static const std::vector<String>& MethodesAvantSecurisation();

  void DemanderReinitialisationCodePIN() override;
  bool VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinitPIN) override;
  bool VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) override;
  bool NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) override;
  bool LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                         const TypeMotDePasseOffusque& ALibelleSaisi) override;
  void EnregistrerChoixUtilisateur(const TypeInfosSecurisationCompte& AInfosSecurisationCompte) override;
  void IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) override;
  TypeInfosSaisiePreferencesSecurisationCompte GetInfosPourSaisiePreferences() override;
  void AffecterModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode) override;
  void AffecterCodePIN(const TypeMotDePasseOffusque& ACodePIN) override;
  void RenommerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                     const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                     const TypeMotDePasseOffusque& ALibelleSaisi) override;
  void SupprimerSourceConnexionConnue(TypeGenreSourceConnexion AGenreSource,
                                      const TypeMotDePasseOffusque& AIdentifiantSysteme) override;
  bool VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) override;
  void AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse) override;
  bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessageErreur) override;
  void ModifierLogin(const TypeLoginOffusque& ALogin) override;
  TBytes RecupererDefiEmployeASigner() override;
  String ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse, bool AChangementCodePIN,
                                                bool ASuppressionSourcesConnexion, const TBytes& ADefiSigne) override;

protected:
  void DeclarerProxies() override;

private:
  // "Extension non recensée" when the session has no manager.
  TRef<IGestionSecurisationCompteServeurComplet> Gestion();
  // Runs AAppel with a waiting callback, then waits for its answer; a
  // failure is raised with its text.
  void Attendre(const std::function<void(ICallbackStatutOperation*)>& AAppel);

  TRef<IAttente> FAttente;
};

} // namespace Quorlin
