/*
 * Drives the securing of an account's login: what the screen must ask, whether the answer fits,
 * the write, and the notice sent to the user. GetInfosIHM works out the required actions and keeps
 * them in FActionsDemandees; EnregistrerChoix checks the answer against that set until the
 * securing is finished, writes through FModification and then words the notice. A recursive mutex
 * guards the state kept between calls, because locked methods call one another. A separate
 * exchange, based on a signed challenge, serves token logins that have no system identifier.
 */
#include "userbase/securing/GestionSecurisationCompteServeur.h"

#include "common/foundation/DateFormat.h"
#include "platform/rtl/Format.h"
#include "security/Certificat.h"
#include "security/Hachage.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/services/HorlogeServicesUTI.h"

#include <cmath>
#include <functional>

namespace Quorlin {

namespace DetailGestionSecurisationCompte {

// Shared by the whole process and atomic, because SignalerArretApplication sets it without taking
// a lock. Once true, it keeps MemoriserJetonSiTermine from storing a token.
std::atomic<bool> GArretApplicationSecurisation{false};
// Guards GCertificat, which is copied whole in both directions, so that a reader cannot get the
// store of one setting with the thumbprint of another.
std::mutex GVerrouCertificat;
TypeCertificatPosteEmploye GCertificat;

using A = TypeActionIHMSecurisationCompte;
using M = TypeModeGestionDoubleAuthentification;

// A line of a notice: a line break, then the text.
void AjouterLigneNotif(String& ATexte, const String& ALigne) { ATexte += u"\r\n" + ALigne; }

String DateCourte() { return FormaterDate(MaintenantServicesUTI(), fdAnneeQuatreChiffres); }
String HeureCourte() { return HeureEnTexte(MaintenantServicesUTI(), 0); }

String LigneAppareil(const TypeInfosSecurisationCompte& AInfos) {
  const String genre = LibelleGenreSourceConnexion(AInfos.FGenreSourceConnexion);
  // A device being registered is named by the label the user typed, any other by its system label.
  if (AInfos.FAvecEnregistrementSource)
    return Format(Res(RS_LigneEnregistrementAppareil_SS), {genre, AInfos.FLibelleSaisi.GetEnClair()});
  return Format(Res(RS_LigneAppareilNonEnregistre_SS), {genre, AInfos.FLibelleSysteme.GetEnClair()});
}

// Makes the bytes of the challenge to be signed. Each call yields a new value, so a signature made
// over an earlier challenge does not fit a later one.
TBytes OctetsGuidNeuf() {
  const auto o = TGUID::Nouveau().Octets();
  return TBytes(o.begin(), o.end());
}

// Passes the status of a write on to the caller's callback and keeps it:
// the notice of a change is only sent when the change was made.
class TStatutEcritureSecurisation : public TImplemente<TObjetInterfacable, ICallbackStatutOperation> {
  QL_CLASSE(TStatutEcritureSecurisation, TObjetInterfacable)
public:
  explicit TStatutEcritureSecurisation(ICallbackStatutOperation* AAppelant) : FAppelant(AAppelant) {}
  void SignalerSucces() override {
    Succes = true;
    // A null caller is allowed: the outcome is still kept for EcritureReussie.
    if (FAppelant) FAppelant->SignalerSucces();
  }
  void SignalerEchec(const String& AErreur) override {
    if (FAppelant) FAppelant->SignalerEchec(AErreur);
  }
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override {
    if (FAppelant) FAppelant->SignalerCodeEchec(ACode, AErreur);
  }
  // Stays false on either kind of failure, and also when the write reports nothing.
  bool Succes = false;

private:
  TRef<ICallbackStatutOperation> FAppelant;
};

// Runs a write with the relay; true when it reported success.
bool EcritureReussie(ICallbackStatutOperation* ACallback,
                     const std::function<void(ICallbackStatutOperation*)>& AEcriture) {
  TRef<TStatutEcritureSecurisation> statut(Nouveau<TStatutEcritureSecurisation>(ACallback));
  AEcriture(statut.Get());
  // Read as soon as the write returns, so the status must have been reported by then. A write that
  // reported later would count here as not done, and no notice would follow.
  return statut->Succes;
}

} // namespace DetailGestionSecurisationCompte

using namespace DetailGestionSecurisationCompte;

void DefinirCertificatPosteEmploye(const TypeCertificatPosteEmploye& ACertificat) {
  std::lock_guard<std::mutex> verrou(GVerrouCertificat);
  GCertificat = ACertificat;
}

TypeCertificatPosteEmploye CertificatPosteEmploye() {
  std::lock_guard<std::mutex> verrou(GVerrouCertificat);
  // The copy is made under the lock, so the caller can go on using it without one.
  return GCertificat;
}

// AGestionBaseUTI may be null, which BaseXiUTI tests for. AModification is called without such a
// test, so it has to be given.
TGestionSecurisationCompteServeur::TGestionSecurisationCompteServeur(
    TypeGenreIndividuAuthentifiable AGenreIndividu, const String& ANomProduit,
    TypeContexteAuthSecurisationCompte AContexte, IGestionBaseUtilisateurs* AGestionBaseUTI,
    IModificationSecurisationCompteServeurBase* AModification, TypeGenreSourceConnexion AGenreSource,
    const TypeMotDePasseOffusque& AIdentifiantSysteme,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSysteme,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, bool AEnvoiMailPossible)
    : FGenreIndividu(AGenreIndividu), FNomProduit(ANomProduit), FContexte(AContexte), FGestionBaseUTI(AGestionBaseUTI),
      FModification(AModification), FGenreSource(AGenreSource), FIdentifiantSysteme(AIdentifiantSysteme),
      FAnciensIdentifiantsSysteme(AAnciensIdentifiantsSysteme), FJetonReconnexion(AJetonReconnexionDoubleAuth),
      FEnvoiMailPossible(AEnvoiMailPossible) {}

TBaseXiUTI* TGestionSecurisationCompteServeur::BaseXiUTI() { return FGestionBaseUTI ? FGestionBaseUTI->BaseXiUTI() : nullptr; }

// Needs a user base. Code that may run without one tests BaseXiUTI first, as
// MotDePasseAPersonnaliserSelonSecret does.
TypePolitiqueSecurite TGestionSecurisationCompteServeur::Politique() {
  return BaseXiUTI()->PolitiqueSecurite()->GetPolitique(FGenreIndividu);
}

TypeModesGestionDoubleAuthentification TGestionSecurisationCompteServeur::ModesPossibles() {
  return Politique().ModesDoubleAuthentification;
}

bool TGestionSecurisationCompteServeur::GetSecurisationTerminee() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FSecurisationTerminee;
}

void TGestionSecurisationCompteServeur::SetSecurisationTerminee(bool AValeur) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FSecurisationTerminee = AValeur;
  // Finishing drops the requested actions and both failure counts; passing false resets nothing.
  // Once finished, EnregistrerChoix no longer checks answers against the requested actions, and
  // VerifierCodePIN no longer counts failures.
  if (AValeur) {
    FActionsDemandees = TypeActionsIHMSecurisationCompte();
    FEchecsCodePIN = 0;
    FEchecsCodeReinit = 0;
  }
}

TypesContexteBaseClient TGestionSecurisationCompteServeur::GetContextesBaseClient() {
  TypesContexteBaseClient contextes;
  // Both conditions are needed: a login by token that does carry a system identifier gets an empty
  // set. A set that is not empty is what makes GetInfosIHM issue a challenge and lets a signed one
  // be accepted.
  if (FContexte == TypeContexteAuthSecurisationCompte::CSC_ConnexionViaToken && FIdentifiantSysteme.GetEnClair().empty())
    contextes.Inclure(TypeContexteBaseClient::CBC_AuthentificationParTokenSAV);
  return contextes;
}

// Looks at the password first, then at the strategy. The strategy step follows from three facts:
// whether the device is known or vouched for by its token, whether the policy still admits the
// user's mode, and how many modes the policy admits. The lock is held throughout, so the actions
// kept for the later check match those returned.
void TGestionSecurisationCompteServeur::GetInfosIHM(TypeInfosIHMSecurisationCompte& AInfos, const String& AEmail) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // AInfos is replaced whole, so nothing the caller had put in it survives.
  AInfos = TypeInfosIHMSecurisationCompte::Create(FIdentifiantSysteme);
  TypeInfosSecurisationCompte& infos = AInfos.Infos;
  const TypePolitiqueSecurite politique = Politique();

  // Password.
  TypeRaisonPersonnalisationMotDePasse raison = TypeRaisonPersonnalisationMotDePasse::RPMDP_MdpInitial;
  // Under delegated authentication the password step is not offered, and the order of the && keeps
  // MotDePasseAPersonnaliser from being called.
  if (FContexte != TypeContexteAuthSecurisationCompte::CSC_DelegationAuthentification &&
      MotDePasseAPersonnaliser(raison)) {
    infos.AjouterAction(A::AIHMSC_PersonnalisationMotDePasse);
    infos.AffecterRaisonPersoMDP(raison);
    AInfos.TailleMinMotDePasse = politique.TailleMinMotDePasse;
    AInfos.OptionsMotDePasse = politique.OptionsGenerationMotDePasse;
    String nom;
    TypeLoginOffusque login;
    // The name and login are also the values AffecterMotDePassePersonnalise forbids in the new
    // password, under the same minimum length and options.
    GetNomEtLogin(nom, login);
    infos.AffecterNom(nom);
    infos.AffecterLogin(login);
  }

  // Strategy.
  const M mode = GetModeUtilisateur();
  const TypeModesGestionDoubleAuthentification modes = politique.ModesDoubleAuthentification;
  AInfos.ModesPossibles = modes;
  // A PIN reset needs three things together: the policy's consent, a way to send mail and an
  // address to send it to.
  infos.AffecterReInitCodePINPossible(politique.AutoriserReInitialisationCodePIN && FEnvoiMailPossible &&
                                      !AEmail.empty());
  TypeMotDePasseOffusque libelle = TypeMotDePasseOffusque::Create(u"");
  const bool inconnue = SourceConnexionInconnue(libelle);
  // The token is looked at just for an unknown device. If it is recognised, the device takes the
  // same branch as a known one.
  const bool jetonConnu = inconnue && JetonReconnexionConnu();
  int nombreModes = 0;
  M seulMode = M::MGDA_PasEncoreChoisi;
  // Counts the admitted modes and keeps the last one met, so seulMode has a use only when the
  // count is 1. With Inactive and SaisieCodePIN admitted, the count is 2 and seulMode ends as
  // SaisieCodePIN, which is then not read.
  for (M m : {M::MGDA_PasEncoreChoisi, M::MGDA_Inactive, M::MGDA_NotificationSeulement, M::MGDA_SaisieCodePIN})
    if (modes.Contient(m)) {
      ++nombreModes;
      seulMode = m;
    }
  // PasEncoreChoisi is tested like the other modes: if the policy lists it, a user who has not
  // chosen yet passes without being asked to.
  const bool modeAdmis = modes.Contient(mode);

  if (!inconnue || jetonConnu) {
    if (modeAdmis) {
      infos.AffecterStrategieChoisie(mode);
    } else {
      // The policy no longer admits the user's mode, so the change is marked as imposed. An answer
      // carrying this mark skips the unknown-device test of VerifierChoixUtilisateur, which a
      // known device would fail.
      infos.FChangementStrategieImpose = true;
      infos.AffecterLibelleSaisi(libelle);
      if (nombreModes >= 2) {
        infos.AjouterAction(A::AIHMSC_ChoixStrategie);
      } else if (nombreModes == 1) {
        // A single mode that needs nothing typed is taken as chosen at once. A single PIN mode
        // goes through the choice step instead, since a PIN has to be given.
        if (seulMode == M::MGDA_Inactive || seulMode == M::MGDA_NotificationSeulement)
          infos.AffecterStrategieChoisie(seulMode);
        else if (seulMode == M::MGDA_SaisieCodePIN)
          infos.AjouterAction(A::AIHMSC_ChoixStrategie);
      }
    }
  } else if (modeAdmis) {
    // The device is unknown and has no recognised token, but the mode stands. The step added
    // follows from the mode: a device label for notification, the PIN and a label for PIN mode,
    // nothing for Inactive.
    infos.AffecterStrategieChoisie(mode);
    if (mode == M::MGDA_NotificationSeulement) {
      infos.AjouterAction(A::AIHMSC_SaisieSourcePourNotifSeulement);
    } else if (mode == M::MGDA_SaisieCodePIN) {
      infos.AjouterAction(A::AIHMSC_SaisieCodePINetSource);
      infos.AffecterEmail(AEmail);
    }
  } else if (nombreModes >= 2) {
    infos.AjouterAction(A::AIHMSC_ChoixStrategie);
  } else if (nombreModes == 1) {
    // One admitted mode, and it is not the user's. Inactive asks nothing and registers no device,
    // while notification asks for the device; both are marked as imposed.
    switch (seulMode) {
    case M::MGDA_Inactive:
      infos.AffecterStrategieChoisie(seulMode);
      infos.FAvecEnregistrementSource = false;
      infos.FChangementStrategieImpose = true;
      break;
    case M::MGDA_NotificationSeulement:
      infos.AjouterAction(A::AIHMSC_SaisieSourcePourNotifSeulement);
      infos.AffecterStrategieChoisie(seulMode);
      infos.FChangementStrategieImpose = true;
      break;
    case M::MGDA_SaisieCodePIN:
      // With a PIN already set the user has to enter it; without one, the choice step is asked.
      // Neither is marked as imposed here.
      infos.AjouterAction(CodePINRenseigne() ? A::AIHMSC_SaisieCodePINetSource : A::AIHMSC_ChoixStrategie);
      break;
    default:
      break;
    }
  }

  // Must run before the copy into FActionsDemandees, so that any action it adds or removes counts
  // in the later check of the answer.
  CompleterInfosIHM(AInfos);
  FActionsDemandees = infos.FActions;

  const TypesContexteBaseClient contextes = GetContextesBaseClient();
  // A challenge is issued when something is left to ask and the login came by token without a
  // system identifier. It replaces any challenge still pending.
  if (!FActionsDemandees.EstVide() && !contextes.EstVide()) {
    AInfos.ContextesBaseClient = contextes;
    FDefiEmploye = OctetsGuidNeuf();
    AInfos.DefiPosteEmploye = FDefiEmploye;
  }

  // A new reconnection token is made when a device step is asked, and also when the device has
  // just been let through by its token, which is thereby replaced. MemoriserJetonSiTermine stores
  // the new one once the securing is finished.
  if (infos.ActionAFaire(A::AIHMSC_SaisieCodePINetSource) ||
      infos.ActionAFaire(A::AIHMSC_SaisieSourcePourNotifSeulement) || jetonConnu) {
    FJetonReconnexion = TypeMotDePasseOffusque::Create(TGUID::Nouveau().EnChaine());
    infos.AffecterJetonReconnexionDoubleAuth(FJetonReconnexion);
  }
}

void TGestionSecurisationCompteServeur::AffecterGestionBlacklistage(
    IGestionBlacklistageDoubleAuthentification* AGestion) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FGestionBlacklistage = AGestion;
}

void TGestionSecurisationCompteServeur::DemanderReinitialisationCodePIN() {
  FModification->DemanderReinitialisationCodePIN();
}

bool TGestionSecurisationCompteServeur::VerifierCodePIN(const TypeMotDePasseOffusque& ACodePIN) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  const bool resultat = VerifierCodePINUtilisateur(ACodePIN);
  // Successes are reported as well as failures, and this goes on after the securing is finished,
  // unlike the count below.
  if (FGestionBlacklistage) FGestionBlacklistage->SignalerVerificationCodePIN(resultat);
  if (!resultat && !FSecurisationTerminee) {
    // The increment includes the present failure, and the count restarts at 0 when the notice goes
    // out. If the limit were 3, failures 3 and 6 would each send a notice, and 4 and 5 none.
    if (++FEchecsCodePIN >= NombreEchecsAvantNotification) {
      FEchecsCodePIN = 0;
      NotifierUtilisateur(Format(Res(RS_TitreEchecsPIN_S), {FNomProduit}),
                          Format(Res(RS_TexteEchecsPIN_SSD),
                                 {DateCourte(), HeureCourte(), NombreEchecsAvantNotification}),
                          true);
    }
  }
  return resultat;
}

void TGestionSecurisationCompteServeur::VerifierCodeReinitialisationPIN(
    const TypeMotDePasseOffusque& ACodeReinit, ICallbackVerifierCodeReinitialisationPIN* ACallback) {
  {
    // Both arrival flags are lowered before the request leaves, so that a caller polling them does
    // not take an earlier answer for the new one.
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    FReponseCodeReinit = false;
    FResultatCodeReinitRecu = false;
  }
  // Called after the lock is released, so an answer arriving on another thread can take it without
  // waiting for this call to return.
  FModification->VerifierCodeReinitialisationPIN(ACodeReinit, ACallback);
}

void TGestionSecurisationCompteServeur::SurVerificationCodeReinitialisationPIN(bool AResultat) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  FResultatCodeReinit = AResultat;
  // This flag says that a verdict came, while FReponseCodeReinit says that the request ended, by a
  // verdict or by an error. SurErreurVerificationCodeReinitialisationPIN raises the second alone.
  FResultatCodeReinitRecu = true;
  FReponseCodeReinit = true;
  if (FGestionBlacklistage) FGestionBlacklistage->SignalerVerificationCodeReinitPIN(AResultat);
  // The && counts wrong codes only. Unlike PIN failures, they are counted whether or not the
  // securing is finished.
  if (!AResultat && ++FEchecsCodeReinit >= NombreEchecsAvantNotification) {
    FEchecsCodeReinit = 0;
    NotifierUtilisateur(Format(Res(RS_TitreEchecsReinit_S), {FNomProduit}),
                        Format(Res(RS_TexteEchecsReinit_SSD),
                               {DateCourte(), HeureCourte(), NombreEchecsAvantNotification}),
                        true);
  }
}

void TGestionSecurisationCompteServeur::SurErreurVerificationCodeReinitialisationPIN(const String& AErreur) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // An error is not a wrong code: the failure count stays as it was and the blacklist management
  // is not told.
  FErreurCodeReinit = AErreur;
  FReponseCodeReinit = true;
}

bool TGestionSecurisationCompteServeur::GetResultatVerificationCodeReinit() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FResultatCodeReinit;
}

bool TGestionSecurisationCompteServeur::GetReponseVerificationCodeReinit() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FReponseCodeReinit;
}

bool TGestionSecurisationCompteServeur::GetVerificationCodeReinitTerminee() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FResultatCodeReinitRecu;
}

String TGestionSecurisationCompteServeur::GetErreurVerificationCodeReinit() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  return FErreurCodeReinit;
}

bool TGestionSecurisationCompteServeur::NouveauMotDePasseIdentiqueALAncien(const TypeMotDePasseOffusque& AMotDePasse) {
  // A new password that verifies as the user's current one is the same password, so no comparison
  // of texts is needed.
  return VerifierMotDePasseUtilisateur(AMotDePasse);
}

bool TGestionSecurisationCompteServeur::VerifierMotDePasseActuel(const TypeMotDePasseOffusque& AMotDePasse) {
  return VerifierMotDePasseUtilisateur(AMotDePasse);
}

bool TGestionSecurisationCompteServeur::LibellesSourceConnexionDejaConnus(const TypeMotDePasseOffusque& ALibelleSysteme,
                                                                          const TypeMotDePasseOffusque& ALibelleSaisi) {
  return LibellesDejaConnus(ALibelleSysteme, ALibelleSaisi);
}

// Returns quietly when the answer fits and throws otherwise. Two sets are compared: demandees,
// what GetInfosIHM asked for, and the actions in AInfos, what the answer says was done.
void TGestionSecurisationCompteServeur::VerifierChoixUtilisateur(const TypeInfosSecurisationCompte& AInfos) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  const TypeActionsIHMSecurisationCompte demandees = FActionsDemandees;
  auto demandee = [&](A AAction) { return demandees.Contient(AAction); };
  auto echec = [] { throw Exception(Res(RS_VerificationsEchouees)); };

  // Unless the change was imposed, these four steps suppose an unknown device. If the device is
  // known by now, the answer no longer matches the situation. The number in the message, 100 here
  // and 101 below, tells the two checks apart.
  if (!AInfos.FChangementStrategieImpose &&
      (demandee(A::AIHMSC_ChoixStrategie) || demandee(A::AIHMSC_SaisieCodePINetSource) ||
       demandee(A::AIHMSC_ReinitCodePINetSource) || demandee(A::AIHMSC_SaisieSourcePourNotifSeulement))) {
    TypeMotDePasseOffusque libelle = TypeMotDePasseOffusque::Create(u"");
    if (!SourceConnexionInconnue(libelle)) throw Exception(Format(Res(RS_ErreurInattendue_D), {100}));
  }
  if (demandee(A::AIHMSC_PersonnalisationMotDePasse)) {
    TypeRaisonPersonnalisationMotDePasse raison;
    // The need is worked out again at answer time; the reason it gives is not used here.
    if (!MotDePasseAPersonnaliser(raison)) throw Exception(Format(Res(RS_ErreurInattendue_D), {101}));
  }
  // Applies to every answer, even one without a strategy step, so a mode dropped from the policy
  // since the question was put is refused.
  if (!ModesPossibles().Contient(AInfos.FModeChoisi)) echec();
  // A chosen mode has to bring its own step: notification comes with the device, PIN mode with the
  // choice of a PIN. Inactive needs no further step.
  if (demandee(A::AIHMSC_ChoixStrategie)) {
    if (AInfos.FModeChoisi == M::MGDA_PasEncoreChoisi) echec();
    if (AInfos.FModeChoisi == M::MGDA_NotificationSeulement &&
        !AInfos.ActionAFaire(A::AIHMSC_SaisieSourcePourNotifSeulement))
      echec();
    if (AInfos.FModeChoisi == M::MGDA_SaisieCodePIN && !AInfos.ActionAFaire(A::AIHMSC_ChoixCodePINetSource)) echec();
  } else {
    // A requested PIN entry may be answered by a reset instead, which then depends on the verdict
    // on the reset code below.
    if (demandee(A::AIHMSC_SaisieCodePINetSource) && !AInfos.ActionAFaire(A::AIHMSC_SaisieCodePINetSource) &&
        !AInfos.ActionAFaire(A::AIHMSC_ReinitCodePINetSource))
      echec();
    if (demandee(A::AIHMSC_SaisieSourcePourNotifSeulement) &&
        !AInfos.ActionAFaire(A::AIHMSC_SaisieSourcePourNotifSeulement))
      echec();
  }
  // Looks at what the answer contains, not at what was asked. VerifierCodePIN takes the lock
  // again, which the recursive mutex allows, and a wrong PIN here counts towards the failure
  // notice.
  if (AInfos.ActionAFaire(A::AIHMSC_SaisieCodePINetSource) && !VerifierCodePIN(AInfos.GetCodePIN())) echec();
  // The verdict is the one kept by SurVerificationCodeReinitialisationPIN, so the reset code has
  // to be verified before the choice is saved.
  if (AInfos.ActionAFaire(A::AIHMSC_ReinitCodePINetSource) && !FResultatCodeReinit) echec();
}

void TGestionSecurisationCompteServeur::EnregistrerChoixUtilisateur(ICallbackStatutOperation* ACallback,
                                                                    const TypeInfosSecurisationCompte& AInfos) {
  EnregistrerChoix(ACallback, AInfos, true);
}

void TGestionSecurisationCompteServeur::AffecterModeDoubleAuthentification(ICallbackStatutOperation* ACallback,
                                                                           TypeModeGestionDoubleAuthentification AMode) {
  // PIN mode cannot be set without a PIN, and this call has no place for one, so it is refused
  // before anything is written.
  if (AMode == M::MGDA_SaisieCodePIN) throw Exception(Res(RS_AppelerAffecterCodePIN));
  EnregistrerChoix(ACallback, TypeInfosSecurisationCompte::CreatePourAffectationMode(AMode), false);
}

void TGestionSecurisationCompteServeur::AffecterCodePIN(ICallbackStatutOperation* ACallback,
                                                        const TypeMotDePasseOffusque& ACodePIN) {
  EnregistrerChoix(ACallback, TypeInfosSecurisationCompte::CreatePourAffectationCodePin(ACodePIN), false);
}

// Common path of the login, mode and PIN changes. ADepuisLogin affects only the wording of the
// notice; whether the answer is checked depends on FSecurisationTerminee.
void TGestionSecurisationCompteServeur::EnregistrerChoix(ICallbackStatutOperation* ACallback,
                                                         const TypeInfosSecurisationCompte& AInfos, bool ADepuisLogin) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // Comes before the check of the answer, so a call refused here counts no PIN failure.
  if (FIdentifiantSysteme.GetEnClair().empty()) throw Exception(Res(RS_IdentifiantSystemeObligatoire));
  if (!FSecurisationTerminee) VerifierChoixUtilisateur(AInfos);

  String titre = Format(Res(RS_TitreOperations_S), {FNomProduit});
  String texte = AInfos.FChangementStrategieImpose
                     ? Format(Res(RS_TexteOperationsImposees_SS), {DateCourte(), HeureCourte()})
                     : Format(Res(RS_TexteOperations_SS), {DateCourte(), HeureCourte()});
  // Has to be read before the write, because the notice depends on comparing the former mode with
  // the new one.
  const M ancien = GetModeUtilisateur();
  TypeInfosSecurisationCompte copie = AInfos;
  // A user without a mode is making a first choice, so the step is added even if the answer lacks
  // it. AInfos is const, hence the copy, which is both written and used to word the notice.
  if (ancien == M::MGDA_PasEncoreChoisi) copie.AjouterAction(A::AIHMSC_ChoixStrategie);

  if (!EcritureReussie(ACallback, [&](ICallbackStatutOperation* AStatut) {
        FModification->EnregistrerChoixUtilisateur(AStatut, copie);
      }))
    return;

  const M nouveau = copie.FModeChoisi;
  if (!ADepuisLogin) {
    if (copie.ActionAFaire(A::AIHMSC_ChoixStrategie)) {
      if (nouveau == M::MGDA_Inactive) AjouterLigneNotif(texte, Res(RS_LigneInactive));
      else if (nouveau == M::MGDA_NotificationSeulement) AjouterLigneNotif(texte, Res(RS_LigneNotification));
    } else if (copie.ActionAFaire(A::AIHMSC_ChoixCodePINetSource)) {
      // Coming from Inactive, the line speaks of entering a PIN; when PIN mode was already on, it
      // speaks of changing it.
      AjouterLigneNotif(texte, Res(ancien == M::MGDA_SaisieCodePIN ? RS_LigneModificationPIN : RS_LigneSaisiePIN));
    }
  } else if (ancien == nouveau) {
    // The mode has not changed, so what can be told is a new password and the device step.
    if (copie.ActionAFaire(A::AIHMSC_PersonnalisationMotDePasse))
      AjouterLigneNotif(texte, Res(RS_LignePersonnalisation));
    if (copie.ActionAFaire(A::AIHMSC_SaisieCodePINetSource) || copie.ActionAFaire(A::AIHMSC_ReinitCodePINetSource) ||
        copie.ActionAFaire(A::AIHMSC_SaisieSourcePourNotifSeulement)) {
      // The title about an unregistered device replaces the general one, even when a password line
      // is already in the text.
      titre = Format(Res(RS_TitreAppareilNonEnregistre_S), {FNomProduit});
      if (copie.ActionAFaire(A::AIHMSC_ReinitCodePINetSource)) AjouterLigneNotif(texte, Res(RS_LigneReinitPIN));
      AjouterLigneNotif(texte, LigneAppareil(copie));
    }
    // Without any action there is nothing to tell. Emptying the text removes its heading too, and
    // NotifierUtilisateur sends nothing for an empty text.
    if (!copie.AuMoinsUneActionEstNecessaire()) texte.clear();
  } else {
    if (copie.ActionAFaire(A::AIHMSC_PersonnalisationMotDePasse))
      AjouterLigneNotif(texte, Res(RS_LignePersonnalisation));
    if (nouveau == M::MGDA_NotificationSeulement) {
      AjouterLigneNotif(texte, Res(RS_LigneNotification));
    } else if (nouveau == M::MGDA_SaisieCodePIN) {
      AjouterLigneNotif(texte, Res(RS_LigneSaisiePIN));
    } else if (nouveau == M::MGDA_Inactive) {
      // Where the policy admits Inactive alone, the user had nothing to decide and the line is
      // left out. The heading and any password line remain, so the notice still goes.
      TypeModesGestionDoubleAuthentification seulementInactive;
      seulementInactive.Inclure(M::MGDA_Inactive);
      if (!(ModesPossibles() == seulementInactive)) AjouterLigneNotif(texte, Res(RS_LigneInactive));
    }
    // The device is named when the user himself moved to a mode other than Inactive, not when the
    // change was imposed.
    if (!copie.FChangementStrategieImpose && nouveau != M::MGDA_Inactive) AjouterLigneNotif(texte, LigneAppareil(copie));
  }
  // The explanation is left out of the notice of an imposed change.
  NotifierUtilisateur(titre, texte, !AInfos.FChangementStrategieImpose);
}

void TGestionSecurisationCompteServeur::NotifierUtilisateur(const String& ATitre, const String& ATexte,
                                                            bool AAvecExplication) {
  if (ATexte.empty()) return;
  String message = ATexte;
  if (AAvecExplication) message += u"\r\n\r\n" + Res(RS_Explication);
  FModification->CreerNotificationApplicative(ATitre, message, false);
}

void TGestionSecurisationCompteServeur::AffecterMotDePassePersonnalise(ICallbackStatutOperation* ACallback,
                                                                       const TypeMotDePasseOffusque& AMotDePasse) {
  String nom;
  TypeLoginOffusque login;
  GetNomEtLogin(nom, login);
  const TypePolitiqueSecurite politique = Politique();
  const std::vector<String> interdites{login.GetEnClair(), nom};
  // Checked on the server against the policy, whatever the client has tested. A refusal is an
  // exception thrown before the write, so ACallback is not told of it.
  if (!TUtilitaireMotDePasse::VerifContrainte(politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse,
                                              AMotDePasse.GetEnClair(), interdites, false, false))
    throw Exception(Res(RS_ContraintesMotDePasse));
  if (!EcritureReussie(ACallback, [&](ICallbackStatutOperation* AStatut) {
        FModification->AffecterMotDePassePersonnalise(AStatut, AMotDePasse);
      }))
    return;
  String texte = Format(Res(RS_TexteOperations_SS), {DateCourte(), HeureCourte()});
  AjouterLigneNotif(texte, Res(RS_LignePersonnalisation));
  NotifierUtilisateur(Format(Res(RS_TitreOperations_S), {FNomProduit}), texte, true);
}

void TGestionSecurisationCompteServeur::ModifierLogin(ICallbackStatutOperation* ACallback,
                                                      const TypeLoginOffusque& ALogin) {
  // No result is tested here, so a login that is already taken has to stop the call by an
  // exception.
  ControlerLoginLibre(ALogin);
  if (!EcritureReussie(ACallback, [&](ICallbackStatutOperation* AStatut) { FModification->ModifierLogin(AStatut, ALogin); }))
    return;
  String texte = Format(Res(RS_TexteOperations_SS), {DateCourte(), HeureCourte()});
  AjouterLigneNotif(texte, Res(RS_LigneModificationLogin));
  NotifierUtilisateur(Format(Res(RS_TitreOperations_S), {FNomProduit}), texte, true);
}

// Tests in order an initial password, a forced personalisation, then age. ARaison is set only when
// the result is true. The call can also write: the first time an expired password is met, that
// date is recorded.
bool TGestionSecurisationCompteServeur::MotDePasseAPersonnaliserSelonSecret(const TypeSecretAuthentification& ASecret,
                                                                           TypeRaisonPersonnalisationMotDePasse& ARaison) {
  if (ASecret.EstUnMotDePasseInitial()) {
    ARaison = TypeRaisonPersonnalisationMotDePasse::RPMDP_MdpInitial;
    return true;
  }
  if (ASecret.EstUnMotDePassePersoAChanger()) {
    ARaison = TypeRaisonPersonnalisationMotDePasse::RPMDP_ForcerPersonnalisation;
    return true;
  }
  // Without a user base there is no policy to read, so the age of the password is not judged.
  if (!BaseXiUTI()) return false;
  const TypePolitiqueSecurite politique = Politique();
  if (politique.PolitiqueChangementMotDePassePerime != TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement)
    return false;
  const TDateTime maintenant = MaintenantServicesUTI();
  // The floor keeps whole days, and the limit itself is still accepted. With a maximum of 90, an
  // age of 90.8 days gives 90 and passes, while 91 days counts as expired.
  if (std::floor(maintenant - ASecret.DateModif_) <= politique.DureeMaximumMotDePasse) return false;
  if (ASecret.DateSignalementMDPExpire_ != 0) {
    // The grace period runs from the first report of the expiry, not from the expiry itself. With
    // a grace of 5, a report 5.9 days old still passes and one 6 days old forces the change.
    if (std::floor(maintenant - ASecret.DateSignalementMDPExpire_) > FDelaiGraceMotDePasseExpire) {
      ARaison = TypeRaisonPersonnalisationMotDePasse::RPMDP_Expiration;
      return true;
    }
    return false;
  }
  // First meeting with the expired password: recording the date starts the grace period, and this
  // login goes through without a change.
  FModification->AffecterDatePremierSignalementMDPExpire();
  return false;
}

TBytes TGestionSecurisationCompteServeur::RecupererDefiEmployeASigner() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // A pending challenge is handed out again, so the one GetInfosIHM issued stays usable.
  if (FDefiEmploye.empty()) FDefiEmploye = OctetsGuidNeuf();
  return FDefiEmploye;
}

void TGestionSecurisationCompteServeur::IgnorerActionsDoubleAuthentificationPosteEmploye(const TBytes& ADefiSigne) {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // The challenge serves one verification, whatever its outcome.
  const TBytes defi = std::move(FDefiEmploye);
  // A moved-from container may still hold something, hence the explicit clear. A second call finds
  // no challenge and is refused until a new one is issued.
  FDefiEmploye.clear();
  // The context test keeps this path to token logins without a system identifier. The three causes
  // share one message.
  if (defi.empty() || ADefiSigne.empty() || GetContextesBaseClient().EstVide())
    throw Exception(Res(RS_PosteEmployeRefuse));
  const TypeCertificatPosteEmploye parametre = CertificatPosteEmploye();
  // An empty thumbprint means that no certificate has been set. The challenge is used up by then,
  // so a retry needs a new one.
  if (parametre.Empreinte.empty()) throw Exception(Res(RS_PosteEmployeNonConfigure));
  TRef<ICertificat> certificat =
      CertificatParEmpreinteDansMagasin(parametre.Magasin, parametre.Empreinte, TypeUsagesCleCertificat(), true);
  if (!certificat) throw Exception(Res(RS_PosteEmployeNonConfigure));
  try {
    // The signature is checked over the challenge bytes with SHA-256. A standard exception from
    // the check becomes the general refusal, so its cause is not passed on; a normal return means
    // acceptance.
    certificat->VerifierSignature(defi, ADefiSigne, BCRYPT_SHA256_ALG_HANDLE);
  } catch (const std::exception&) {
    throw Exception(Res(RS_PosteEmployeRefuse));
  }
}

void TGestionSecurisationCompteServeur::ModificationMotDePassePINSurDemandeSAV(
    bool AChangementMotDePasse, ICallbackSetMotDePasseInitial* ACallbackSetMotDePasseInitial, bool AChangementCodePIN,
    ICallbackSetCodePINInitial* ACallbackSetCodePINInitial, bool ASuppressionSourcesConnexion,
    ICallbackSuppressionSourcesConnexion* ACallbackSuppressionSourcesConnexion, ICallbackStatutOperation* ACallbackAttente) {
  // A plain relay: no lock is taken, and no notice is sent from here.
  FModification->ModificationMotDePassePINSurDemandeSAV(AChangementMotDePasse, ACallbackSetMotDePasseInitial,
                                                        AChangementCodePIN, ACallbackSetCodePINInitial,
                                                        ASuppressionSourcesConnexion,
                                                        ACallbackSuppressionSourcesConnexion, ACallbackAttente);
}

// Acts on every instance in the process, not on one account.
void TGestionSecurisationCompteServeur::SignalerArretApplication(bool AArret) { GArretApplicationSecurisation = AArret; }

void TGestionSecurisationCompteServeur::OublierJetonReconnexionDoubleAuth() {
  std::lock_guard<std::recursive_mutex> verrou(FVerrou);
  // An empty token stands for none, which MemoriserJetonSiTermine tests for.
  FJetonReconnexion = TypeMotDePasseOffusque::Create(u"");
}

void TGestionSecurisationCompteServeur::MemoriserJetonSiTermine() {
  bool memoriser;
  {
    std::lock_guard<std::recursive_mutex> verrou(FVerrou);
    // A token issued during the login is stored only once the securing is finished. The decision
    // is made under the lock and the storing after its release, so a slow write does not hold up
    // other calls.
    memoriser = FSecurisationTerminee && !FJetonReconnexion.GetEnClair().empty() && !GArretApplicationSecurisation;
  }
  if (!memoriser) return;
  try {
    MemoriserJetonReconnexion();
  } catch (const std::exception&) {
    // The next login from this device is challenged again; nothing else.
  }
}

// Gathers the present settings for the preferences screen. The policy is read once, so the modes,
// minimum length and options come from the same reading. Unlike GetInfosIHM, it changes neither
// the requested actions nor the pending challenge.
TypeInfosSaisiePreferencesSecurisationCompte TGestionSecurisationCompteServeur::GetInfosPourSaisiePreferences() {
  TypeInfosSaisiePreferencesSecurisationCompte infos;
  const TypePolitiqueSecurite politique = Politique();
  infos.ModesPossibles = politique.ModesDoubleAuthentification;
  infos.ModeChoisi = GetModeUtilisateur();
  infos.CodePINRenseigne = CodePINRenseigne();
  infos.DelegationAuthentification = FContexte == TypeContexteAuthSecurisationCompte::CSC_DelegationAuthentification;
  infos.ContextesBaseClient = GetContextesBaseClient();
  infos.ConsultationTemporaire = EstConsultationTemporaire();
  infos.LoginModifiable = EstLoginModifiable();
  infos.TailleMinMotDePasse = politique.TailleMinMotDePasse;
  infos.OptionsGenerationMotDePasse = politique.OptionsGenerationMotDePasse;
  GetNomEtLogin(infos.Nom, infos.Login);
  return infos;
}

} // namespace Quorlin
