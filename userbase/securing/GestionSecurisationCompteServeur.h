// The account securing of one login, between the accepted password and full
// access: what the client's dialog must do, the checks of its answers, the
// writes of the user's choices (through IModificationSecurisationCompteServeurBase),
// the security notices, and the flag that opens the session's other calls.
// Abstract: what concerns the stored user is left to a descendant.
#pragma once

#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/securing/I_GestionSecurisationCompteServeurComplet.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <atomic>
#include <mutex>

namespace Quorlin {

// Declared rather than included because this header only names these two types through pointers
// and TRef; code that calls their members has to include their own headers.
class TBaseXiUTI;
struct IGestionBaseUtilisateurs;

// The end of a resource's name spells its placeholders in order, S for %s and D for %d, and a name
// without such an ending takes no argument. RS_TexteEchecsPIN_SSD thus wants date, time, count:
// with 3 it reads "a été saisi 3 fois consécutives". Changing a text's placeholders means changing
// the name and the arguments at each use. The RS_Ligne texts start with "- " because they are
// items listed under a notice's opening sentence.
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_ErreurInattendue_D,
             u"Erreur inattendue dans la gestion de la sécurisation de compte (%d).\r\nVeuillez réessayer.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_VerificationsEchouees,
             u"Les vérifications de double-authentification ont échoué.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_IdentifiantSystemeObligatoire,
             u"L'identifiant système doit être renseigné !")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_AppelerAffecterCodePIN, u"il convient d'appeler AffecterCodePIN")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_ContraintesMotDePasse,
             u"Ce mot de passe ne satisfait pas les contraintes de sécurité")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_IdentifiantDejaAttribue, u"Cet identifiant est déjà attribué !")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_SourceConnexionInconnue, u"Source de connexion inconnue")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_Explication,
             u"Si vous n'êtes pas à l'origine de cette action, nous vous conseillons de modifier au plus vite vos "
             u"identifiants et de prévenir votre administrateur.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TitreEchecsPIN_S,
             u"Echecs de saisie du code PIN associé à votre compte %s")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TexteEchecsPIN_SSD,
             u"Le %s à %s, le code PIN a été saisi %d fois consécutives de manière erronée.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TitreEchecsReinit_S,
             u"Échecs de réinitialisation du code PIN associé à votre compte %s")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TexteEchecsReinit_SSD,
             u"Le %s à %s, le code de réinitialisation du code PIN a été saisi %d fois consécutives de manière "
             u"erronée.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TitreOperations_S, u"Opérations sur votre compte %s")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TexteOperationsImposees_SS,
             u"Le %s à %s, suite à une modification de la politique de sécurité de l'établissement par votre "
             u"administrateur, la politique de sécurité de votre compte a été modifiée.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TexteOperations_SS,
             u"Le %s à %s, des opérations ont été effectuées sur votre compte.")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_TitreAppareilNonEnregistre_S,
             u"Connexion à votre compte %s depuis un appareil non enregistré")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneInactive,
             u"- choix de ne pas sécuriser toute connexion depuis un appareil \"non reconnu\"")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneNotification,
             u"- sécurisation par envoi d'une notification lors de toute connexion depuis un appareil non enregistré")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneModificationPIN, u"- modification de votre code PIN")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneSaisiePIN,
             u"- sécurisation par la saisie d'un code PIN lors de toute connexion depuis un appareil non enregistré")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LignePersonnalisation, u"- personnalisation de votre mot de passe")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneReinitPIN, u"- réinitialisation de votre code PIN")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneEnregistrementAppareil_SS,
             u"- enregistrement d'un nouvel appareil de type \"%s\" nommé \"%s\"")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneAppareilNonEnregistre_SS,
             u"- l'appareil de type \"%s\" (%s) n'a pas été enregistré")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_LigneModificationLogin, u"- modification de votre login")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_PosteEmployeNonConfigure,
             u"Aucun certificat de poste d'assistance n'est configuré")
QL_RESSOURCE(GestionSecurisationCompteServeur, RS_PosteEmployeRefuse,
             u"La signature du poste d'assistance n'est pas valide")

// The certificate whose key the support workstations sign their challenge
// with: a thumbprint (SHA-1 or SHA-256) in a store of the machine's
// certificate folder.  None by default: without one, no signature unlocks an
// account.
struct TypeCertificatPosteEmploye {
  // "MY" is the Windows name of the personal certificate store.
  String Magasin = u"MY";
  // Raw bytes, not hexadecimal text: 20 for SHA-1, 32 for SHA-256, so the length alone tells which
  // hash to compute. Empty means that no certificate is configured.
  TBytes Empreinte;
};
// The setting belongs to the whole process, not to one login. The getter hands back a copy, so a
// caller that needs both store and thumbprint should read once and use that one value; two reads
// could straddle a change.
void DefinirCertificatPosteEmploye(const TypeCertificatPosteEmploye& ACertificat);
TypeCertificatPosteEmploye CertificatPosteEmploye();

// Consecutive failures that make a notice to the user.
inline constexpr int32_t NombreEchecsAvantNotification = 3;
// Grace days after the first notice of an expired password, unless set.
inline constexpr int32_t DelaiGraceMotDePasseExpireParDefaut = 30;

// Objects are created through a descendant that supplies the pure virtual hooks below. The public
// calls carry the dialog, while the hooks answer for the stored user, so one dialog can serve
// several kinds of user.
class TGestionSecurisationCompteServeur
    : public TImplemente<TObjetInterfacable, IGestionSecurisationCompteServeurComplet> {
  QL_CLASSE(TGestionSecurisationCompteServeur, TObjetInterfacable)
public:
  // The hooks cannot be used from here: while the base constructor runs, the descendant's part
  // does not exist yet and a pure virtual call would be undefined behaviour. Whatever depends on
  // the stored user has to wait for a later call.
  TGestionSecurisationCompteServeur(TypeGenreIndividuAuthentifiable AGenreIndividu, const String& ANomProduit,
                                    TypeContexteAuthSecurisationCompte AContexte,
                                    IGestionBaseUtilisateurs* AGestionBaseUTI,
                                    IModificationSecurisationCompteServeurBase* AModification,
                                    TypeGenreSourceConnexion AGenreSource,
                                    const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSysteme,
                                    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, bool AEnvoiMailPossible);

  // IGestionSecurisationCompteServeur
  bool GetSecurisationTerminee() override;
  // The flag has two effects: it opens the session's other calls, and it decides at destruction
  // whether the reconnection token is handed to the store.
  void SetSecurisationTerminee(bool AValeur) override;
  // IGestionSecurisationCompteServeurComplet
  void GetInfosIHM(TypeInfosIHMSecurisationCompte& AInfos, const String& AEmail) override;
  // The blacklist handler is not a constructor argument, so the object exists for a while without
  // one; code using FGestionBlacklistage must allow for it being unset.
  void AffecterGestionBlacklistage(IGestionBlacklistageDoubleAuthentification* AGestion) override;
  void DemanderReinitialisationCodePIN() override;
  bool VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) override;
  // Returns no verdict: the answer comes later through one of the two Sur... methods below, and
  // the dialog can follow it with the GetVerificationCodeReinit getters.
  void VerifierCodeReinitialisationPIN(const TypeMotDePasseOffusque& ACodeReinit,
                                       ICallbackVerifierCodeReinitialisationPIN* ACallback) override;
  // May run on another thread than the request. As FVerrou is recursive, an answer given at once,
  // on the same thread and inside the request itself, can take the lock again without blocking.
  void SurVerificationCodeReinitialisationPIN(bool AResultat) override;
  // Ends the wait as well, but for a check that could not be carried out, which is not the same as
  // a wrong code; the text is what lets the dialog tell them apart.
  void SurErreurVerificationCodeReinitialisationPIN(const String& AErreur) override;
  bool NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) override;
  bool LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                         const TypeMotDePasseOffusque& ALibelleSaisi) override;
  void EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                   const TypeInfosSecurisationCompte& AInfos) override;
  // Gives no result and cannot alter AInfos, so a caller must not read a normal return as anything
  // but acceptance.
  void VerifierChoixUtilisateur(const TypeInfosSecurisationCompte& AInfos) override;
  // Second half of an exchange: RecupererDefiEmployeASigner must come first, on this same object,
  // since the challenge lives in FDefiEmploye. A signature made over another session's challenge
  // does not match.
  void IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) override;
  bool EstDemoHttp() override { return FContexte == TypeContexteAuthSecurisationCompte::CSC_DemoHttp; }
  // False alone is ambiguous, as it is also the value before any answer has come; read it together
  // with GetVerificationCodeReinitTerminee.
  bool GetResultatVerificationCodeReinit() override;
  bool GetReponseVerificationCodeReinit() override;
  bool GetVerificationCodeReinitTerminee() override;
  String GetErreurVerificationCodeReinit() override;
  // Carries a mode but no PIN. A change that needs a code has to go through AffecterCodePIN, which
  // is what RS_AppelerAffecterCodePIN tells the caller.
  void AffecterModeDoubleAuthentification(ICallbackStatutOperation* ACallback,
                                          TypeModeGestionDoubleAuthentification AMode) override;
  void AffecterCodePIN(ICallbackStatutOperation* ACallback, const TypeMotDePasseOffusque& ACodePIN) override;
  TypeInfosSaisiePreferencesSecurisationCompte GetInfosPourSaisiePreferences() override;
  bool VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) override;
  void AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                      const TypeMotDePasseOffusque& AMotDePasse) override;
  void ModifierLogin(ICallbackStatutOperation* ACallback, const TypeLoginOffusque& ALogin) override;
  TBytes RecupererDefiEmployeASigner() override;
  // Each flag goes with the callback that follows it, so the three changes can be asked for
  // separately; the last callback reports on the operation as a whole. Keep the pairs aligned when
  // adding one.
  void ModificationMotDePassePINSurDemandeSAV(bool AChangementMotDePasse,
                                              ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial,
                                              bool AChangementCodePIN,
                                              ICallbackSetCodePINInitial* ACallbackSetCodePINInitial,
                                              bool ASuppressionSourcesConnexion,
                                              ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion,
                                              ICallbackStatutOperation* ACallbackAttente) override;
  void OublierJetonReconnexionDoubleAuth() override;

  // The password rule: initial, forced, or expired past the grace days
  // (the first notice of an expired password is recorded, not acted on).
  bool MotDePasseAPersonnaliserSelonSecret(const TypeSecretAuthentification& ASecret,
                                           TypeRaisonPersonnalisationMotDePasse& ARaison);
  // Counted in days from the first notice, not from the expiry: with 30, a password first noticed
  // as expired on 1 March is tolerated until about the end of that month. The value is stored as
  // given and without taking FVerrou, so set it right after construction, before the dialog
  // starts.
  void DefinirDelaiGraceMotDePasseExpire(int32_t AJours) { FDelaiGraceMotDePasseExpire = AJours; }
  // Set by the application as it stops: the sessions it closes then leave
  // no reconnection token behind.
  static void SignalerArretApplication(bool AArret);
  TypeContexteAuthSecurisationCompte Contexte() const { return FContexte; }
  // A reference to the field, not a copy: it must not outlive the object, and its holder sees
  // later changes. Copy it to keep the value.
  const TypeMotDePasseOffusque& JetonReconnexion() const { return FJetonReconnexion; }

protected:
  // ARaison is filled in beside the answer. A descendant that holds the user's secret can pass it
  // to MotDePasseAPersonnaliserSelonSecret instead of repeating the rule.
  virtual bool MotDePasseAPersonnaliser(TypeRaisonPersonnalisationMotDePasse& ARaison) = 0;
  virtual TypeModeGestionDoubleAuthentification GetModeUtilisateur() = 0;
  virtual bool SourceConnexionInconnue(TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  virtual bool JetonReconnexionConnu() = 0;
  virtual bool CodePINRenseigne() = 0;
  virtual void GetNomEtLogin(String& ANom, TypeLoginOffusque& ALogin) = 0;
  // Empty rather than pure, so a descendant overrides it only if it has something to add to the
  // dialog's information.
  virtual void CompleterInfosIHM(TypeInfosIHMSecurisationCompte&) {}
  virtual TypesContexteBaseClient GetContextesBaseClient();
  // Reached from a destructor through MemoriserJetonSiTermine, where dispatch stops at the class
  // being destroyed: an override in a class derived further is no longer called. An exception that
  // leaves the destructor ends the program.
  virtual void MemoriserJetonReconnexion() = 0;
  virtual bool EstConsultationTemporaire() { return false; }
  virtual bool EstLoginModifiable() { return true; }
  // Answers only whether the code matches. The failure counters are private to the base class, so
  // an override cannot count and should not try to.
  virtual bool VerifierCodePINUtilisateur(const TypeMotDePasseOffusque& ACodePIN) = 0;
  virtual bool VerifierMotDePasseUtilisateur(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual bool LibellesDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                  const TypeMotDePasseOffusque& ALibelleSaisi) = 0;
  // With no result to return, a normal return means that the login is free; an override must
  // signal a taken one by an exception.
  virtual void ControlerLoginLibre(const TypeLoginOffusque& ALogin) = 0;

  // Called by the descendant's destructor: a finished securing leaves its
  // token to the store (the base class cannot call a pure virtual there).
  void MemoriserJetonSiTermine();
  TypePolitiqueSecurite Politique();
  TBaseXiUTI* BaseXiUTI();
  // The notice to the user (nothing for an empty text).
  void NotifierUtilisateur(const String& ATitre, const String& ATexte, bool AAvecExplication);

  TypeGenreIndividuAuthentifiable FGenreIndividu;
  String FNomProduit;
  TypeContexteAuthSecurisationCompte FContexte;
  TRef<IGestionBaseUtilisateurs> FGestionBaseUTI;
  // Base members are destroyed after the descendant's destructor body has run, so this reference
  // and the one above can still be used while the token is being stored.
  TRef<IModificationSecurisationCompteServeurBase> FModification;
  TypeGenreSourceConnexion FGenreSource;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  std::vector<TypeMotDePasseOffusque> FAnciensIdentifiantsSysteme;
  TypeMotDePasseOffusque FJetonReconnexion;
  bool FEnvoiMailPossible;

private:
  void EnregistrerChoix(ICallbackStatutOperation* ACallback, const TypeInfosSecurisationCompte& AInfos,
                        bool ADepuisLogin);
  TypeModesGestionDoubleAuthentification ModesPossibles();

  // The dialog's calls and the reset-code answers may come from different
  // threads.
  std::recursive_mutex FVerrou;
  TypeActionsIHMSecurisationCompte FActionsDemandees;
  TBytes FDefiEmploye;
  TRef<IGestionBlacklistageDoubleAuthentification> FGestionBlacklistage;
  // Starts closed: a session whose dialog is abandoned never opens the other calls and leaves no
  // token.
  bool FSecurisationTerminee = false;
  // Counts consecutive failures, apart from the reset-code counter below. Wrong, wrong, right,
  // wrong stands at 1, and two wrong PINs plus one wrong reset code make 2 and 1, so neither case
  // reaches the 3 that triggers a notice.
  int32_t FEchecsCodePIN = 0;
  int32_t FEchecsCodeReinit = 0;
  // The outcome of a reset-code check needs several fields because one boolean cannot separate "no
  // answer yet" from "refused". A new check must not leave the previous answer readable as its
  // own.
  bool FResultatCodeReinit = false;
  bool FReponseCodeReinit = false;
  bool FResultatCodeReinitRecu = false;
  String FErreurCodeReinit;
  int32_t FDelaiGraceMotDePasseExpire = DelaiGraceMotDePasseExpireParDefaut;
};

} // namespace Quorlin
