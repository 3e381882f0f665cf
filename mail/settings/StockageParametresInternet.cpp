/*
 * Reads and writes the mail settings through two replaceable strategies, one for the accounts and
 * one for the SMTP configuration, used under FVerrou. A configuration read or written here passes
 * through RetenirConfig, which moves a version number so that users can notice a change without
 * comparing records. GetParametresEmail builds on those reads, checks them, then has the attached
 * manager make the sending chain. Token refresh is left to a separate service that is handed this
 * storage and is called without the lock.
 */
#include "mail/settings/StockageParametresInternet.h"

#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "mail/settings/StrategiesParametresMessagerieRegistre.h"
#include "platform/rtl/Exception.h"
#include "security/SessionsClientsHttp.h"

namespace Quorlin {

namespace detail_stockage_parametres {
// The end of a request is looked at this often while waiting for it, even
// when nothing wakes the waiting thread.
constexpr int64_t KDelaiVerificationAttente = 100;
} // namespace detail_stockage_parametres

using namespace detail_stockage_parametres;

TStockageParametresInternet::TStockageParametresInternet(
    uint8_t AGenreStockage, uint8_t AOptions, IInformationApplication* AInformation, IDossierSpecial* ADossierSpecial,
    ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente, IListePersistanceParametresApplicatif* AListePersistances,
    IInfosPorteeStockageParametresMessagerie* APortee, IServiceQuorlinActualisationJetonsOAuthSmtp* AServiceActualisation)
    : FGenreStockage(AGenreStockage), FOptions(AOptions), FInformation(AInformation), FDossierSpecial(ADossierSpecial),
      FSessionsHttp(ASessionsHttp), FAttente(AAttente), FListePersistances(AListePersistances), FPortee(APortee),
      FServiceActualisation(AServiceActualisation) {
  if (!FServiceActualisation)
    FServiceActualisation = TRef<IServiceQuorlinActualisationJetonsOAuthSmtp>(
        Nouveau<TServiceQuorlinActualisationJetonsOAuthSmtp>());
  // The strategies are built last because the two factories read the storage kind and the
  // references initialised above.
  FStrategieComptes = NouvelleStrategieComptes();
  FStrategieConfig = NouvelleStrategieConfig();
}

TStockageParametresInternet::~TStockageParametresInternet() {
  // A running request holds this storage: it cannot end here before the
  // request did.  The service may outlive it, stopped.
  if (FServiceActualisation && FServiceActualisation->GetActif()) {
    // The stop is asked for before the wait, otherwise the wait would last as long as the request
    // takes by itself. Without FAttente the stop is requested and nothing waits.
    FServiceActualisation->DemanderArret();
    if (FAttente) {
      TRef<IConditionFinDAttente> condition(
          Nouveau<TConditionFinDAttenteMajJetonsOAuthSmtp>(FServiceActualisation.Get(), false));
      FAttente->Attendre(condition.Get(), KDelaiVerificationAttente);
    }
  }
}

// Any kind other than gspRegistre gets the settings file strategy, so an unknown value behaves as
// gspFichierParametres. The setter calls this again to restore the default.
TRef<IStrategieComptesExpediteur> TStockageParametresInternet::NouvelleStrategieComptes() {
  if (FGenreStockage == gspRegistre)
    return TRef<IStrategieComptesExpediteur>(Nouveau<TStrategieComptesExpediteurRegistre>());
  return TRef<IStrategieComptesExpediteur>(Nouveau<TStrategieComptesExpediteurXCFG>(
      FPortee.Get(), FInformation.Get(), FDossierSpecial.Get(), FListePersistances.Get()));
}

TRef<IStrategieConfigSmtp> TStockageParametresInternet::NouvelleStrategieConfig() {
  if (FGenreStockage == gspRegistre) return TRef<IStrategieConfigSmtp>(Nouveau<TStrategieConfigSmtpRegistre>());
  return TRef<IStrategieConfigSmtp>(Nouveau<TStrategieConfigSMTPXCFG>(FPortee.Get(), FInformation.Get(),
                                                                      FDossierSpecial.Get(), FListePersistances.Get()));
}

// Version 0 means that nothing was retained yet, so the first configuration counts even when it
// equals the blank cache. For example a first read gives 1, an identical read leaves 1, and
// writing another port gives 2. Equals ignores Confirmes, so a change of that flag alone moves
// nothing.
void TStockageParametresInternet::RetenirConfig(const TypeConfigSmtp& AConfig) {
  if (FNumeroVersionConfigSmtp == 0 || !AConfig.Equals(FConfigCache)) {
    ++FNumeroVersionConfigSmtp;
    FConfigCache = AConfig;
  }
}

void TStockageParametresInternet::GetParametresEmail(TypeParametresEmail& AParametres) {
  TypeParametresSmtp parametres;
  GetParametresSmtp(parametres);
  // Completeness is tested before the tokens: incomplete settings end in a quiet EAbort, and a
  // request to refresh is raised just for settings that could otherwise send.
  if (parametres.ParametresIncomplets()) throw EAbort(Res(RS_ParametresSmtpIncomplets));
  if (parametres.JetonsOAuthAMettreAJour()) throw Exception(Res(RS_MajNecessaireJetonsOAuthSmtp));
  // The counted reference keeps the manager alive while it works outside the lock, even if another
  // thread replaces it meanwhile.
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire = GetGestionnaireMethodeEnvoiEMail();
  if (!gestionnaire) throw Exception(Res(RS_ParametresSmtpIncomplets));
  // The three parts are gathered in a local record, so the caller's one is untouched when a step
  // raises.
  TypeParametresEmail resultat;
  gestionnaire->GetMethodeEnvoiEMail(resultat.MethodeEnvoiEMail, parametres);
  gestionnaire->GetConvertisseurEMail(resultat.ConvertisseurEMail, parametres);
  gestionnaire->GetProtectionEnvoi(resultat.ProtectionEnvoi, parametres);
  AParametres = resultat;
}

void TStockageParametresInternet::GetParametresSmtp(TypeParametresSmtp& AParametres) {
  TypeParametresSmtp parametres;
  GetComptesExpediteur(parametres.ComptesExpediteur);
  GetConfigSmtp(parametres.ConfigSmtp);
  AParametres = parametres;
}

void TStockageParametresInternet::SetParametresSmtp(const TypeParametresSmtp& AParametres) {
  // FVerrou must stay recursive: SetConfigSmtp takes it again while it is held here. The accounts
  // are written first, and if that raises the configuration is not written.
  std::lock_guard verrou(FVerrou);
  FStrategieComptes->EcrireComptesExpediteur(AParametres.ComptesExpediteur);
  SetConfigSmtp(AParametres.ConfigSmtp);
}

void TStockageParametresInternet::GetInfoExpediteurUtilise(TypeInfoExpediteurSmtp& AInfo) {
  TypeComptesExpediteur comptes;
  {
    // The lock covers the strategy's read; choosing the account in use works on the local copy.
    std::lock_guard verrou(FVerrou);
    FStrategieComptes->LireComptesExpediteur(comptes);
  }
  AInfo = comptes.GetInfoExpediteur();
}

void TStockageParametresInternet::GetComptesExpediteur(TypeComptesExpediteur& AComptes) {
  TypeComptesExpediteur comptes;
  {
    std::lock_guard verrou(FVerrou);
    FStrategieComptes->LireComptesExpediteur(comptes);
  }
  // Options are bits: 6 contains the 4 and clears the flag, 3 does not. The change is made to the
  // copy handed out, not to what is stored.
  if (FOptions & ospJamaisEnvoiSurServeur) comptes.EnvoyerSurLeServeur = false;
  AComptes = comptes;
}

void TStockageParametresInternet::SetComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  TRef<INotificationComptesModifies> notification;
  {
    std::lock_guard verrou(FVerrou);
    FStrategieComptes->EcrireComptesExpediteur(AComptes);
    // The reference is taken under the lock and called after its release, so the receiver may call
    // this storage from another thread without blocking. A write that raises skips the
    // notification.
    notification = FNotificationComptesModifies;
  }
  if (notification) notification->ComptesModifies();
}

// The strategy is read at each call; FConfigCache does not spare the read, it serves to detect a
// difference.
void TStockageParametresInternet::GetConfigSmtp(TypeConfigSmtp& AConfig) {
  std::lock_guard verrou(FVerrou);
  TypeConfigSmtp config;
  FStrategieConfig->LireConfigSmtp(config);
  RetenirConfig(config);
  AConfig = config;
}

void TStockageParametresInternet::SetConfigSmtp(const TypeConfigSmtp& AConfig) {
  std::lock_guard verrou(FVerrou);
  // The write comes first: if it raises, neither the cache nor the version number moves.
  FStrategieConfig->EcrireConfigSmtp(AConfig);
  RetenirConfig(AConfig);
}

// Stays 0 until a configuration has been read or written through this storage.
int32_t TStockageParametresInternet::GetNumeroVersionConfigSmtp() {
  std::lock_guard verrou(FVerrou);
  return FNumeroVersionConfigSmtp;
}

// Gives the status left by the last ActualiserJetons without starting anything. Before the first
// call it is 0, the same value as sajEnvoiParServeur.
uint8_t TStockageParametresInternet::GetStatutActualisationJetons() {
  std::lock_guard verrou(FVerrou);
  return FStatutActualisationJetons;
}

void TStockageParametresInternet::SetStrategieComptesExpediteur(IStrategieComptesExpediteur* AStrategie) {
  std::lock_guard verrou(FVerrou);
  FStrategieComptes = AStrategie ? TRef<IStrategieComptesExpediteur>(AStrategie) : NouvelleStrategieComptes();
}

// Replacing the strategy leaves the cache and the version as they are; the next read through the
// new one moves the number if its configuration differs.
void TStockageParametresInternet::SetStrategieConfigSmtp(IStrategieConfigSmtp* AStrategie) {
  std::lock_guard verrou(FVerrou);
  FStrategieConfig = AStrategie ? TRef<IStrategieConfigSmtp>(AStrategie) : NouvelleStrategieConfig();
}

void TStockageParametresInternet::SetNotificationComptesModifies(INotificationComptesModifies* ANotification) {
  std::lock_guard verrou(FVerrou);
  FNotificationComptesModifies = ANotification;
}

TRef<IGestionnaireMethodeEnvoiEMail> TStockageParametresInternet::GetGestionnaireMethodeEnvoiEMail() {
  std::lock_guard verrou(FVerrou);
  return FGestionnaireMethode;
}

void TStockageParametresInternet::SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail* AGestionnaire) {
  std::lock_guard verrou(FVerrou);
  FGestionnaireMethode = AGestionnaire;
}

// The editor and its complement are merely kept and handed back as plain interfaces; nothing here
// calls them.
TRef<IInterface> TStockageParametresInternet::GetEditeurParametresEMails() {
  std::lock_guard verrou(FVerrou);
  return FEditeur;
}

void TStockageParametresInternet::SetEditeurParametresEMails(IInterface* AEditeur) {
  std::lock_guard verrou(FVerrou);
  FEditeur = AEditeur;
}

TRef<IInterface> TStockageParametresInternet::GetComplementEditeur() {
  std::lock_guard verrou(FVerrou);
  return FComplementEditeur;
}

void TStockageParametresInternet::SetComplementEditeur(IInterface* AComplement) {
  std::lock_guard verrou(FVerrou);
  FComplementEditeur = AComplement;
}

uint8_t TStockageParametresInternet::ActualiserJetons(bool AAttendre) {
  // The refresh service lives on the main thread: no lock held across it.
  const uint8_t statut = FServiceActualisation->ActualiserJetons(this, FSessionsHttp.Get());
  {
    std::lock_guard verrou(FVerrou);
    FStatutActualisationJetons = statut;
  }
  // Without FAttente the caller gets sajActualisationEnCours back at once, even when it asked to
  // wait.
  if (AAttendre && statut == sajActualisationEnCours && FAttente) {
    TRef<IConditionFinDAttente> condition(
        Nouveau<TConditionFinDAttenteMajJetonsOAuthSmtp>(FServiceActualisation.Get(), true));
    FAttente->Attendre(condition.Get(), KDelaiVerificationAttente);
    // Asking again after the wait yields the outcome. For example the first call returns 4, the
    // wait ends, and the second returns 3, which is stored and returned. Should it return 4 again,
    // the wait is repeated.
    return ActualiserJetons(true);
  }
  return statut;
}

} // namespace Quorlin
