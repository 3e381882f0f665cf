#include "programs/controller/ApplicationRoduruzivaVN.h"
#include "programs/controller/ParametresServiceNTRoduruziva.h"
#include "programs/controller/ServicesMessagerieControleur.h"
#include "foundation/XMLUtils.h"
#include "application/ParametresConnexionClientRiche.h"
#include "application/TachePlanifiee.h"
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "mail/settings/SecretsMessagerie.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"
#include "mail/smtp/GestionEnvoiMailRoduruziva.h"
#include "outbox/GestionBaseBBEE.h"
#include "outbox/SWBaseBBEE.h"
#include "security/ConfigClientsHttp.h"
#include "security/SessionsClientsHttp.h"
#include "userbase/mail/UtilitaireCP_EMailUtilisateurs.h"
#include "programs/controller/GestionAdministrationADistanceRoduruzivaVN.h"
#include "programs/controller/AdministrationHttpRoduruzivaVN.h"
#include "common/foundation/GestionArretApp.h"
#include "http/console/ConteneurProjetsHttp.h"
#include "http/handlers/SWServicesSimples.h"
#include "publication/SWPublicationRoduruziva.h"

#include "application/ActivationFonctionnalite.h"
#include "application/ApplicationInstallationHebergee.h"
#include "application/ArretApplication.h"
#include "application/FournisseurFichierTemporaireApplicatif.h"
#include "application/GestionInstancesApplication.h"
#include "application/GestionTraitementDiffere.h"
#include "application/GestionnaireRepertoire.h"
#include "application/LienServiceSysteme.h"
#include "application/NotifieursServeur.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/ConnecteurServiceCommunication.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/QlClientServeur.h"
#include "communication/ServiceCommVclCS.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/TraceFormatEchanges.h"
#include "communication/Type_CommIp.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/OptionsLibrairies.h"
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "foundation/CustomTraceur.h"
#include "login/GestionnaireLoginServeurParToken.h"
#include "login/GestionnaireLoginServeurQuorlin.h"
#include "operations/journals/JournalCommun.h"
#include "sessions/login/I_MemorisationLoginsServices.h"
#include "operations/journals/AdminServeurJournalEvenement.h"
#include "operations/journals/BornesJournaux.h"
#include "operations/journals/JournalException.h"
#include "operations/journals/ServiceFournisseurJournalEvenements.h"
#include "operations/update/ClientSvcMaj.h"
#include "application/ParametresServiceWebAdmin.h"
#include "userbase/QuiUTI.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "foundation/Path.h"
#include "communication/GestionDeconnexions.h"
#include "login/GestionCallbackPasserellesLogin.h"
#include "login/GestionnaireLoginServeurParToken.h"
#include "login/memorisation/MemorisationLoginsServices.h"
#include "login/services/ServicesLoginControleur.h"
#include "operations/journals/JournalCommun.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "userbase/rights/RemplisseursSessionsControleur.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "sessions/login/IdentificationQuorlin.h"
#include "platform/boucle/Boucle.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/communication/CheminTubeNomme.h"
#include "foundation/Version.h"
#include "platform/systeme/Descripteurs.h"
#include "platform/systeme/GrandesZones.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "sessions/session/NotificationsSessions.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "login/administration/ServiceParametrageDelegation.h"
#include "login/delegation/DestinatairesParametrageDelegation.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/delegation/DelegationAuthentificationCas.h"
#include "login/GestionnaireLoginServeurCAS.h"
#include "login/services/ServiceLoginCAS.h"
#include "login/administration/AuxSWGestionCASWsFed.h"
#include "login/administration/AuxSWGestionSaml.h"
#include "login/administration/SWGestionDelegationsAuthentification.h"
#include "login/delegation/InstanciateurClientWsFedRoduruzivaVN.h"
#include "login/delegation/DelegationAuthentificationSaml.h"
#include "login/GestionnaireLoginServeurSaml.h"
#include "login/services/ServiceLoginSaml.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/GestionnaireLoginServeurWsFed.h"
#include "login/services/ServiceLoginWsFed.h"
#include "login/services/ServiceWsFederationAsync.h"
#include "security/SessionsClientsHttp.h"
#include "publication/AdminServeurPublication.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"
#include "publication/ServiceASPublicationServeur.h"
#include "publication/StockageParametresConnexionServeur.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/journals/JournalChangementsMdP.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/NetFichierParametresUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "userbase/securing/GestionSecurisationCompteServeur.h"
#include "userbase/securing/ServiceGestionSecurisationCompte.h"
#include "userbase/services/ServiceASGestionUtilisateurs.h"
#include "userbase/services/ServiceASImportUtilisateurs.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "sessions/delegation/VerificateurMetadata.h"
#include "application/GestionnaireMiseAJourFichiers.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "application/MessageSimple.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "operations/notifications/GestionRapportErreurService.h"
#include "operations/notifications/ImplGestionMessageSimpleJournalAdmin.h"
#include "publication/ImplServiceApp_MessagesALire.h"
#include "operations/notifications/ParametresServicesEditeur.h"
#include "operations/notifications/ServiceDemandeActivationNotificationDiagnostic.h"
#include "publication/GestionStatistiquesHebergement.h"
#include "publication/TraceurEvenementsTcp.h"
#include "security/SessionsClientsHttp.h"

#include <sys/statvfs.h>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_controleur {

constexpr const char16_t* KNoeudGroupeAdministration = u"GROUPEADMINISTRATION";
constexpr const char16_t* KSourceHistorique = u"HIST";
// The folder of the controller's journals in the daily export.
constexpr const char16_t* KNomFournisseurStatistiques = u"Controller";
constexpr uint32_t KAttenteServiceMs = 30000;
constexpr uint32_t KTypeClientControleur = 8196;
constexpr uint32_t KTypeClientTube = 0x800;
constexpr uint32_t KModeOuvertureTube = 0x40080003;

// The gid of the administration group for a root run, or for the run of a
// service account that the service manager put in that group; none for a
// personal run, which keeps the same-user rule.
int64_t GroupeTubeAdministration(IPersistanceParametresApplicatif* AParametres) {
  const String nom = LireGroupeAdministration(AParametres);
  const std::string nom8 = U8(nom);
  std::vector<char> tampon(16384);
  group groupe{};
  group* trouve = nullptr;
  const bool connu = getgrnam_r(nom8.c_str(), &groupe, tampon.data(), tampon.size(), &trouve) == 0 && trouve;
  if (::geteuid() != 0) return connu && ::getegid() == trouve->gr_gid ? int64_t(trouve->gr_gid) : -1;
  if (connu) return trouve->gr_gid;
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  evenement.Message = Format(Res(RS_GroupeAdministrationInconnu_S), {nom});
  EcrireEvenementSysteme(evenement);
  return -1;
}

// Which instance holds the slot a second copy was refused.
String TexteInstanceDejaLancee(const TGestionInstancesApplication& AInstances) {
  const pid_t pid = AInstances.PidDetenteur(1);
  if (pid <= 0) return Format(Res(RS_InstanceDejaLancee_S), {AInstances.FichierSlotPremier()});
  return Format(Res(RS_InstanceDejaLanceePid_DS), {static_cast<int32_t>(pid), AInstances.FichierSlotPremier()});
}

// An administrator's script as he types it: where an installation put it
// (<prefix>/share/quorlin/, beside the program's <prefix>/lib/quorlin/),
// else as the clone holds it, from the clone's root.
String CheminScriptAdministrateur(const String& ANom) {
  const std::filesystem::path programme(U8(TPath::FichierProgramme()));
  const std::filesystem::path installe =
      programme.parent_path().parent_path().parent_path() / "share" / "quorlin" / U8(ANom);
  std::error_code erreur;
  if (std::filesystem::is_regular_file(installe, erreur)) return U(installe.lexically_normal().string());
  return u"scripts/" + ANom;
}

// One line for the administrator on standard error: a terminal shows it,
// and under systemd the journal takes it.  The journal's markers of
// variable parts are left out.
void Annoncer(const String& ALigne) {
  String ligne = ALigne;
  for (const char16_t* marque : {u"<*", u"*>"})
    for (size_t p = ligne.find(marque); p != String::npos; p = ligne.find(marque, p)) ligne.erase(p, 2);
  std::fprintf(stderr, "%s\n", U8(ligne).c_str());
  std::fflush(stderr);
}

// The lines of a start in progress wait for its end: a start that fails
// tells its failure alone, not what it had begun (a base made, a socket)
// nor what failed on the way for the same cause (a full disk).  Any thread.
std::mutex GVerrouAnnonces;
std::vector<String>* GAnnoncesDemarrage = nullptr;

void AnnoncerEtape(const String& ALigne) {
  {
    std::lock_guard<std::mutex> verrou(GVerrouAnnonces);
    if (GAnnoncesDemarrage) {
      GAnnoncesDemarrage->push_back(ALigne);
      return;
    }
  }
  Annoncer(ALigne);
}

// The lines of the start from now on wait for its end (nil: they are said
// as they come); those already kept are handed back.
std::vector<String> DiffererAnnonces(std::vector<String>* AAnnonces) {
  std::lock_guard<std::mutex> verrou(GVerrouAnnonces);
  std::vector<String> gardees;
  if (GAnnoncesDemarrage && !AAnnonces) gardees.swap(*GAnnoncesDemarrage);
  GAnnoncesDemarrage = AAnnonces;
  return gardees;
}

// Said once at start when the data folder's disk has less free room than
// the lesser of 64 MiB and a tenth of its size: the start goes on, the
// administrator knows before writes fail.  Empty when there is room.
String AvertissementDisquePresquePlein(const String& ADossier) {
  struct statvfs disque {};
  if (::statvfs(U8(ADossier).c_str(), &disque) != 0 || disque.f_blocks == 0) return String();
  const uint64_t libre = uint64_t(disque.f_bavail) * disque.f_frsize;
  const uint64_t seuil = std::min<uint64_t>(uint64_t(64) << 20, uint64_t(disque.f_blocks) * disque.f_frsize / 10);
  if (libre >= seuil) return String();
  return Format(Res(RS_AnnonceDisquePresquePlein_DS), {static_cast<int32_t>(libre >> 10), ADossier});
}

// The name of a stop signal, as the administrator sent it.
const char16_t* NomSignalArret(int ASignal) {
  switch (ASignal) {
  case SIGINT: return u"SIGINT";
  case SIGTERM: return u"SIGTERM";
  case SIGQUIT: return u"SIGQUIT";
  case SIGHUP: return u"SIGHUP";
  default: return nullptr;
  }
}

void AnnoncerSignalArret(int ASignal) {
  if (const char16_t* nom = NomSignalArret(ASignal)) Annoncer(Format(Res(RS_AnnonceSignalArret_S), {String(nom)}));
}

// The stop signals the controller reads itself (no service manager took
// them): said on standard error, then handed to the stop manager.
class TGestionArretSignauxControleur : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TGestionArretSignauxControleur, TObjetInterfacable)
public:
  explicit TGestionArretSignauxControleur(IGestionArretApp* AArret) : FArret(AArret) {}
  void DemanderArret(uint32_t ASignal) override {
    for (int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM})
      if (CodeSignalArret(signal) == static_cast<int32_t>(ASignal)) AnnoncerSignalArret(signal);
    FArret->DemanderArret(ASignal);
  }

private:
  TRef<IGestionArretApp> FArret;
};

// The system journal only.
void JournaliserErreurSysteme(const String& AMessage) {
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesErreur;
  evenement.Message = AMessage;
  EcrireEvenementSysteme(evenement);
}

// The system journal and standard error (a run by hand shows it).
void EcrireErreurSysteme(const String& AMessage) {
  JournaliserErreurSysteme(AMessage);
  std::fprintf(stderr, "%s\n", U8(AMessage).c_str());
}

// The user base of the manager, whichever base it holds at the time.
class TAccesseurBaseUTIControleur : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesseurBaseUTIControleur, TObjetInterfacable)
public:
  explicit TAccesseurBaseUTIControleur(IGestionBaseUtilisateurs* AGestion) : FGestion(AGestion) {}
  TBaseXiUTI* GetBaseUTI() override { return FGestion->BaseXiUTI(); }

private:
  TRef<IGestionBaseUtilisateurs> FGestion;
};

// What the publication manager says of the controller's service.
class TMiseEnServiceControleur : public TImplemente<TObjetInterfacable, IEtatMiseEnServiceControleur> {
  QL_CLASSE(TMiseEnServiceControleur, TObjetInterfacable)
public:
  explicit TMiseEnServiceControleur(TApplicationRoduruzivaVN* AApplication) : FApplication(AApplication) {}
  bool EstEnService() override { return FApplication->EstEnService(); }

private:
  TApplicationRoduruzivaVN* FApplication;  // owns the services that hold this
};

} // namespace detail_controleur

String LireGroupeAdministration(IPersistanceParametresApplicatif* APersistance) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (APersistance && APersistance->AtteindreNoeud(detail_controleur::KNoeudGroupeAdministration, noeud, modele, version)) {
    const String nom = Trim(noeud.Texte());
    if (!nom.empty()) return nom;
  }
  return KGroupeAdministrationQuorlin;
}

String NomTubeAdministration(IInformationApplication* AInformation, IParametresServicesNT* AParametres) {
  return Format(u"\\\\.\\pipe\\Quorlin\\%s\\%s\\%s\\%s",
                {CodeProduit(AInformation->GetProduit()), AInformation->GetCodeGenre(),
                 CodePays(AInformation->GetPaysDistribution()), AParametres->GetIdentifiant()});
}

// ---------------------------------------------------------------------------

TRef<TInstanciateurBaseUTIVNRoduruziva> CreerInstanciateurBaseControleur(
    IInformationApplication* AInformation, IDossierSpecial* ADossiers, IPersistanceEmpreinteCertificats* AEmpreintes,
    IJournalException* AJournalException, IInterface* AGestionSessions,
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique>* AChiffrement,
    IListeFournisseurLogStatistiques* AFournisseursLog, IGestionEnvoiMail* AGestionEnvoiMail,
    INotifieurEventImpactantSession* ANotifieurSessions) {
  TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> certificats =
      CreerGestionChiffrementAsymServeur(AEmpreintes, EmplacementMagasinMachine);
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> chiffrement(
      Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(certificats.Get(), nullptr));
  if (AChiffrement) *AChiffrement = chiffrement;
  const TypeExtensionsBaseAvecSession extensions =
      TypeExtensionsBaseAvecSession::Create(AInformation, ADossiers, nullptr, AGestionSessions, ANotifieurSessions,
                                            chiffrement.Get());
  // Without a folder (a copy never written) no security journal.
  TRef<IJournalChangementsMdP> journalMdP;
  if (ADossiers) {
    TRef<TJournalChangementsMdP> journal(Nouveau<TJournalChangementsMdP>(ADossiers));
    journalMdP = TRef<IJournalChangementsMdP>(journal.Get());
    if (AFournisseursLog) AFournisseursLog->Ajouter(static_cast<IFournisseurLogStatistiques*>(journal.Get()));
  }
  return TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
      extensions, journalMdP.Get(), AGestionEnvoiMail, AJournalException, AFournisseursLog, nullptr, nullptr));
}

// ---------------------------------------------------------------------------

TApplicationRoduruzivaVN::TApplicationRoduruzivaVN(IInformationApplication* AInformationApplication,
                                                   IContexteExecution* AContexte)
    : TApplicationCommuneQuorlin(AInformationApplication, AContexte, false) {}

TApplicationRoduruzivaVN::~TApplicationRoduruzivaVN() = default;

int TApplicationRoduruzivaVN::StatutSortie() const {
  if (FInstanceRefusee) return StatutSortieInstanceDejaLancee;
  if (FEchec) return 1;
  return TSingletonServiceNTQuorlin::StatutSortie();
}

String TApplicationRoduruzivaVN::TexteEchecDemarrage(const String& ACause) {
  TRef<IDossierSpecial> dossiers;
  if (GetExtension(dossiers, true) && !dossiers->GetDossierTravail().empty())
    return Format(Res(RS_DemarrageImpossible_SS), {dossiers->GetDossierTravail(), ACause});
  return Format(Res(RS_DemarrageImpossible_S), {ACause});
}

void TApplicationRoduruzivaVN::SignalerEchecInitialisation(StringView AClasse, const String& AMessage) {
  FEchec = true;
  TApplicationCommuneQuorlin::SignalerEchecInitialisation(AClasse, AMessage);
  // An empty message was reported where it arose (a second copy).
  if (!AMessage.empty()) detail_controleur::EcrireErreurSysteme(TexteEchecDemarrage(AMessage));
}

void TApplicationRoduruzivaVN::SignalerEchecDemarrage(const Exception& AException) {
  FEchec = true;
  TApplicationCommuneQuorlin::SignalerEchecDemarrage(AException);
  const String cause = AException.Message().empty() ? String(AException.ClassName()) : AException.Message();
  detail_controleur::EcrireErreurSysteme(TexteEchecDemarrage(cause));
}

void TApplicationRoduruzivaVN::SignalerEchecExecution(StringView AClasse, const String& AMessage) {
  FEchec = true;
  TApplicationCommuneQuorlin::SignalerEchecExecution(AClasse, AMessage);
  if (!AMessage.empty()) detail_controleur::EcrireErreurSysteme(AMessage);
}

bool TApplicationRoduruzivaVN::EcouteTcp() const { return FServeur && FServeur->GetActif(); }

bool TApplicationRoduruzivaVN::EstEnService() const { return FPublication ? FPublication->EstEnService() : EcouteTcp(); }

void TApplicationRoduruzivaVN::Enregistrer(const TGUID& AGuid, IInterface* AExtension) {
  AjouterExtension(AGuid, AExtension);
  FEnregistrees.push_back(AGuid);
}

void TApplicationRoduruzivaVN::Journaliser(int32_t AStatut, const String& AMessage) {
  TRef<IAdminJournalEvenement> journal;
  if (GetExtension(journal, true)) journal->AjouterEvenement({detail_controleur::KSourceHistorique}, AStatut, AMessage);
}

void TApplicationRoduruzivaVN::Initialiser() {
  // A second controller stops before it touches anything: no service of its
  // own exists yet, and the process ends with its own status.
  {
    const bool global = ::geteuid() == 0;
    TRef<TGestionInstancesApplication> instances(
        Nouveau<TGestionInstancesApplication>(InformationApplication().Get(), global, 1, String()));
    if (!instances->PrendreInstance(1)) {
      FInstanceRefusee = true;
      // A folder of the slots that is not safe is not a second copy: say so.
      if (!instances->CauseRefus().empty()) detail_controleur::EcrireErreurSysteme(instances->CauseRefus());
      else detail_controleur::EcrireErreurSysteme(detail_controleur::TexteInstanceDejaLancee(*instances));
      TSingletonServiceNTQuorlin::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_TropInstancesLancees);
      throw Exception(String());
    }
    FGestionInstancesApplication = instances;
  }
  TApplicationCommuneQuorlin::Initialiser();
  TRef<IDossierSpecial> dossiers = DossierSpecial();
  TRef<IInformationApplication> information = InformationApplication();

  // A journal that cannot write (a full disk, its folder gone) loses its
  // lines and says so here, once until it writes again.
  DefinirSignalementEchecJournal([](const String& AMessage) { detail_controleur::AnnoncerEtape(AMessage); });
  // What fails from here on (the security journal opened with the user
  // base, on a full disk) waits for the start, whose one line says it when
  // the start fails for the same cause.
  static std::vector<String> annoncesInitialisation;
  annoncesInitialisation.clear();
  detail_controleur::DiffererAnnonces(&annoncesInitialisation);
  struct TFinAnnoncesInitialisation {
    std::vector<String>& Gardees;
    ~TFinAnnoncesInitialisation() { Gardees = detail_controleur::DiffererAnnonces(nullptr); }
  } finAnnoncesInitialisation{FAnnoncesInitialisation};
  // Strangers that fill the network's share of the descriptors: said once.
  DefinirSignalementManqueDescripteurs([](uint64_t ALimite) {
    detail_controleur::Annoncer(Format(Res(RS_AnnonceManqueDescripteurs_D), {static_cast<int64_t>(ALimite)}));
  });
  // The operations journal of the data folder in place of the system's.
  TRef<TAdminServeurJournalEvenement> journalOperations(TAdminServeurJournalEvenement::Creer(dossiers.Get()));
  // Its errors also reach standard error, hence the system journal under
  // systemd.
  journalOperations->SetObservateur([](int32_t AStatut, const String& AMessage) {
    if (AStatut >= 2) detail_controleur::AnnoncerEtape(AMessage);
  });
  TRef<IAdminJournalEvenement> journal(journalOperations.Get());
  SupprimerExtension(IAdminJournalEvenement::IID);
  AjouterExtension(IAdminJournalEvenement::IID, journal.Get());
  String journaux = dossiers->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  TRef<IJournalException> exceptions(Nouveau<TJournalException>(journaux + u"Journaux/"));
  Enregistrer(IJournalException::IID, exceptions.Get());

  FFichiersTemporaires = TRef<TFournisseurFichierTemporaireApplicatif>(
      Nouveau<TFournisseurFichierTemporaireApplicatif>(dossiers.Get(), 60, true));

  // The stop manager ends the main loop; the service link hands it the
  // service manager's stop, the signals reach it directly otherwise.
  TRef<IGestionArretApp> arret(Nouveau<TGestionArretAppBoucle>(Boucle()));
  FGestionArret = arret;
  FParametresServiceNT = CreerParametresServiceNTRoduruziva(information.Get(), arret.Get(), TPath::FichierProgramme(),
                                                             TypeLoginOffusque(), TypeMotDePasseOffusque());
  Enregistrer(IParametresServicesNT::IID, FParametresServiceNT.Get());
  // Whoever reads the stop signals, standard error says which one came.
  TSingletonServiceNTQuorlin::DefinirObservateurSignalArret(&detail_controleur::AnnoncerSignalArret);
  TSingletonServiceNTQuorlin::Demarrer(FParametresServiceNT.Get(), detail_controleur::KAttenteServiceMs);
  FGestionArretInstallee = !TSingletonServiceNTQuorlin::EstLie();
  if (FGestionArretInstallee)
    InstallerGestionArret(TRef<IGestionArretApp>(Nouveau<detail_controleur::TGestionArretSignauxControleur>(arret.Get())).Get());

  // The controller's own settings file.
  FParametres = TRef<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreatePourApplication(information.Get(), dossiers.Get(), nullptr));
  TRef<IListePersistanceParametresApplicatif> persistances;
  GetExtension(persistances, false);
  persistances->Ajouter(FParametres.Get());
  FFichierParametres = static_cast<TPersistanceParametresApplicatif*>(FParametres.Get())->Chemin();
  // What each journal folder may hold, for every journal from here on.
  DefinirBornesDossiersJournaux(LireBornesDossiersJournaux(FParametres.Get()));
  detail_controleur::Annoncer(Format(Res(RS_AnnonceVersion_SD),
                                     {String(VersionExecutable().EnChaine(u".", 0)), static_cast<int32_t>(::getpid())}));
  detail_controleur::Annoncer(Format(Res(RS_AnnonceDossierDonnees_S), {dossiers->GetDossierTravail()}));
  detail_controleur::Annoncer(Format(Res(RS_AnnonceFichierParametres_S), {FFichierParametres}));
  detail_controleur::Annoncer(Format(Res(RS_AnnonceJournaux_S), {journaux + u"Journaux/"}));
  // Said with the start's lines: a start that fails on that disk says why
  // in its one line.
  FAvertissementDisque = detail_controleur::AvertissementDisquePresquePlein(dossiers->GetDossierTravail());
  TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(FParametres.Get()));
  Enregistrer(IPersistanceEmpreinteCertificats::IID, empreintes.Get());
  TRef<IGestionParametresServiceWebAdmin> webAdmin(Nouveau<TParametresServiceWebAdmin>(FParametres.Get()));
  Enregistrer(IGestionParametresServiceWebAdmin::IID, webAdmin.Get());
  // Downloaded files kept current (delegation metadata), once a day; the
  // main thread is woken as each download ends.
  TRef<IAttente> attenteMiseAJour;
  GetExtension(attenteMiseAJour, true);
  TRef<IGestionnaireMiseAjourFichiers> miseAJourFichiers =
      CreerGestionnaireMiseAJourFichiers(FParametres.Get(), journal.Get(), dossiers.Get(), attenteMiseAJour.Get());
  Enregistrer(IGestionnaireMiseAjourFichiers::IID, miseAJourFichiers.Get());

  CreerCommunication();

  // The update client opens nothing yet; the broadcaster passes its notices
  // to every connected program.
  {
    TRef<IAttente> attente;
    GetExtension(attente, false);
    const TypeParamClientSvcMaj defaut{{TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe,
                                        TypeOptionSvcMaj::osmDerniereVersion},
                                       0, true};
    TRef<TClientBasNiveauSvcMajNonGraphique> basNiveau(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
        information.Get(), attente.Get(), FParametres.Get(), nullptr, defaut, FParametresServiceNT.Get(), arret.Get()));
    FClientSvcMaj = TRef<TClientSvcMajNonGraphiquePrincipal>(Nouveau<TClientSvcMajNonGraphiquePrincipal>(basNiveau.Get()));
    Enregistrer(IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(FClientSvcMaj.Get())));
    Enregistrer(IClientSvcMajPrincipal::IID, static_cast<IClientSvcMajPrincipal*>(FClientSvcMaj.Get()));
    FDiffuseurMajProgrammee = std::make_unique<TDiffuseurMajProgrammee>(
        static_cast<TClientSvcMaj*>(FClientSvcMaj.Get()), FInterlocuteur->CommeInterlocuteur());
  }

  FTraitementDiffere = TRef<IGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>());
  Enregistrer(IGestionTraitementDiffere::IID, FTraitementDiffere.Get());

  // Feature activation: every peer that attaches is told the active set.
  TGestionnaireInvocateursMultiplesCS* invocation = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS();
  TRef<TActivationFonctionnaliteServeur> activation(
      Nouveau<TActivationFonctionnaliteServeur>(FParametres.Get(), invocation));
  FActivation = TRef<IInterface>(static_cast<IActivationFonctionnalite*>(activation.Get()));
  Enregistrer(IActivationFonctionnalite::IID, static_cast<IActivationFonctionnalite*>(activation.Get()));
  TDeclProxyNotification::Declarer<TNotifActivationFonctionnalite>(
      invocation,
      CreerInvocateurNotificationInterlocuteur(FInterlocuteur->CommeInterlocuteur(), detail_controleur::KTypeClientControleur)
          .Get());
  FAbonneurPourNotifieurInitialisation->AjouterNotifieur(activation.Get());

  TRef<INotifieurMessagesServeur> messages(Nouveau<TNotifieurMessagesServeur>());
  Enregistrer(INotifieurMessagesServeur::IID, messages.Get());

  CreerMessagerie();
  CreerListeFournisseursLog();
  CreerBaseUtilisateurs();
  CreerTubeAdministration();
  CreerBlacklistage();
  CreerDelegations();
  CreerParametresConnexionClientRiche();
  PreparerSessionsEtLogins(TRef<IAccesseurBaseUTI>(Nouveau<detail_controleur::TAccesseurBaseUTIControleur>(
                               static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())))
                               .Get());
  CreerGestionnairesLogin();
  CreerServicesLogin();
  CreerLoginCas();
  CreerLoginSaml();
  CreerLoginWsFed();
  CreerServiceParametrageDelegation();
  CreerPublication();
  CreerServicesAdministration();
  CreerServicesMessagerie();
  CreerBaseEmailsEnvoyes();
  CreerRapportsEtNotifications();
  CreerAdministrationADistance();
}

// --- error reports, messages, TCP events, statistics export ----------------------------------------

void TApplicationRoduruzivaVN::CreerRapportsEtNotifications() {
  TRef<IInformationApplication> information = InformationApplication();
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  TRef<IJournalException> exceptions;
  GetExtension(exceptions, true);
  TRef<IPersistanceParametresApplicatif> parametres = FParametres;
  auto lireServices = [parametres] { return LireParametresServicesEditeur(parametres.Get()); };
  // The HTTP sessions are made by the first request to the maker.
  TRef<IDossierSpecial> dossiers = DossierSpecial();
  const TypeEnvoiRequeteEditeur envoi = EnvoiRequeteEditeurDiffere([information, dossiers] {
    return TRef<ISessionsClientsHttp>(TSessionsClientsHttp::Creer(information.Get(), dossiers.Get(), false).Get());
  });

  // Simple messages go to the operations journal, answered at once.
  TRef<IGestionMessageSimple> messagesJournal(Nouveau<TGestionMessageJournalAdmin>(journal.Get(), 1));
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(messagesJournal.Get()));
  FPileMessagesSimples = TRef<IInterface>(pile.Get());
  SupprimerExtension(IPileGestionMessageSimple::IID);
  Enregistrer(IPileGestionMessageSimple::IID, pile.Get());

  // Error reports, sent only once an administrator allowed them.
  TRef<IStockagePolitiqueRapportErreur> politique(Nouveau<TStockagePolitiqueRapportErreur>(FParametres.Get()));
  Enregistrer(IStockagePolitiqueRapportErreur::IID, politique.Get());
  TypeConfigurationRapportErreur configuration;
  configuration.Adresse = [lireServices] { return lireServices().AdresseRapportErreur; };
  configuration.IdClient = [lireServices] { return lireServices().NumeroClient; };
  configuration.Envoi = envoi;
  TRef<IGestionRapportErreur> rapports(Nouveau<TGestionRapportErreurService>(
      information.Get(), std::move(configuration), exceptions.Get(), journal.Get(), politique.Get()));
  FGestionRapportErreur = TRef<IInterface>(rapports.Get());
  Enregistrer(IGestionRapportErreur::IID, rapports.Get());

  // The messages waiting for users, and the service that hands them out.
  TRef<IRoduruzivaEtatApplication> etat;
  if (!GetExtension(etat, true)) {
    TRef<TGestionBaseUtilisateurs> base = FGestionBase;
    etat = TRef<IRoduruzivaEtatApplication>(Nouveau<TRoduruzivaEtatApplication>(FParametres.Get(), [base] {
      std::vector<TypeCandidatSuperAdministrateur> candidats;
      TBaseXiUTI* baseXi = base ? base->BaseXiUTI() : nullptr;
      if (!baseXi) return candidats;
      TXiUtilisateur* table = baseXi->Utilisateur();
      for (uint32_t n : table->Numeros()) {
        const TypeUtilisateur& u = table->Donnees(n);
        candidats.push_back({u.Ident, TXiUtilisateur::EstSuperAdministrateur(u), TXiUtilisateur::ConnexionInterdite(u),
                             u.SecretAuthentification.EstUnMotDePasseNonVide()});
      }
      return candidats;
    }));
    Enregistrer(IRoduruzivaEtatApplication::IID, etat.Get());
  }
  FServiceMessagesALire = TRef<IInterface>(static_cast<IServiceMessagesALire*>(Nouveau<TServiceMessagesALire>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(), etat.Get(),
      journal.Get())));

  // The TCP events of the programs' endpoint.
  TRef<IGestionEvenementsLogin> evenementsLogin;
  GetExtension(evenementsLogin, true);
  TRef<IListeFournisseurLogStatistiques> fournisseursLog;
  GetExtension(fournisseursLog, true);
  String dossierTcp = dossiers->GetDossierTravail();
  if (!dossierTcp.empty() && dossierTcp.back() != u'/') dossierTcp += u'/';
  TRef<ITraceurEvenementsTcp> traceur(Nouveau<TTraceurEvenementsTcp>(
      FConnecteur->GetAbonnesCommunication().Get(), FInterlocuteur->CommeInterlocuteur(),
      evenementsLogin ? evenementsLogin->GetInvocateurs() : nullptr, information.Get(), fournisseursLog.Get(),
      dossierTcp + SousDossierEvenementsTcp, FParametres.Get(), MasqueRolesTraceurControleur));
  FTraceurTcp = TRef<IInterface>(traceur.Get());
  Enregistrer(ITraceurEvenementsTcp::IID, traceur.Get());

  // The running base's daily security analysis asks the maker before two of
  // its notifications.
  FInstanciateurBase->DefinirAnalyseSecurite(
      [lireServices] { return lireServices().NumeroClient; },
      FabriqueDemandeActivation([lireServices] { return lireServices().AdresseActivationNotification; }, envoi));
}

void TApplicationRoduruzivaVN::CreerListeFournisseursLog() {
  // The copies are encrypted for the machine's certificates; their
  // temporary files stay in the application's own temporary folder.
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  TRef<IPersistanceEmpreinteCertificats> empreintes;
  GetExtension(empreintes, false);
  TRef<IGestionChiffrementAsymCertificatBasNiveauLocal> certificats =
      CreerGestionChiffrementAsymServeur(empreintes.Get(), EmplacementMagasinMachine);
  FListeFournisseursLog = TRef<IListeFournisseurLogStatistiques>(Nouveau<TListeFournisseurLogStatistiques>(
      journal.Get(), certificats.Get(), detail_controleur::KNomFournisseurStatistiques, TypeProduitQuorlin::PQL_VN,
      FFichiersTemporaires ? FFichiersTemporaires->DossierTravail() : String()));
  Enregistrer(IListeFournisseurLogStatistiques::IID, FListeFournisseursLog.Get());
}

void TApplicationRoduruzivaVN::CreerExportStatistiques() {
  TRef<IListeFournisseurLogStatistiques> fournisseursLog;
  GetExtension(fournisseursLog, true);
  TRef<IGestionStatistiquesHebergement> statistiques(
      Nouveau<TGestionStatistiquesHebergement>(FParametres.Get(), fournisseursLog.Get(), false));
  FStatistiquesHebergement = TRef<IInterface>(statistiques.Get());
  Enregistrer(IGestionStatistiquesHebergement::IID, statistiques.Get());
}

void TApplicationRoduruzivaVN::LibererRapportsEtNotifications() {
  // The tracer leaves the communication's subscribers before they close.
  FTraceurTcp = nullptr;
  FServiceMessagesALire = nullptr;
  FStatistiquesHebergement = nullptr;
  FGestionRapportErreur = nullptr;
  FPileMessagesSimples = nullptr;
}

void TApplicationRoduruzivaVN::GererExceptionBoucle(const Exception& AException) {
  TRef<IGestionRapportErreur> rapports;
  if (GetExtension(rapports, true)) rapports->GererException(nullptr, AException);
  else TApplicationCommuneQuorlin::GererExceptionBoucle(AException);
}

void TApplicationRoduruzivaVN::CreerAdministrationADistance() {
  TypeCollaborateursAdministrationADistance c;
  c.InformationApplication = InformationApplication();
  GetExtension(c.Attente, false);
  GetExtension(c.JournalEvenement, true);
  c.Persistance = FParametres;
  c.GestionSessions = FGestionSessions;
  c.TraitementDiffere = FTraitementDiffere;
  c.GestionArret = Supports<IGestionArretApp>(FGestionArret);
  // The error-report policy, as the controller's storage keeps it.
  TRef<IStockagePolitiqueRapportErreur> politique;
  if (GetExtension(politique, true))
    c.PolitiqueRapportErreur = {[politique] { return politique->GetActiveAuto(); },
                                [politique](bool AActive) { politique->SetActiveAuto(AActive); }};
  c.Identification = TUtilitaireInfoProtection::ConstruireInfoStd(InformationApplication().Get());
  // A TCP console's calls carry its languages and its session, as the
  // programs' TCP port checks them.
  TRef<IGestionSessionsUtilisateurs> sessions = FGestionSessions;
  c.DonneesAnnexes = [sessions](IInterlocuteur* AInterlocuteur) {
    return ComposerGestionsDonneesAnnexes(
        {TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesPreferencesLinguistiques>()),
         TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesSession>(sessions.Get(), true, AInterlocuteur))});
  };
  c.DossierDonnees = DossierSpecial()->GetDossierTravail();
  // The list of the servers of this machine, which the consoles read, and
  // the consoles told of the start.
  c.DossierSpecial = DossierSpecial();
  c.NomTube = NomTubeAdministration(InformationApplication().Get(), FParametresServiceNT.Get());
  c.IdentifiantService = FParametresServiceNT->GetIdentifiant();
  c.ParametresService = FParametresServiceNT;
  c.GroupeAdministration = detail_controleur::GroupeTubeAdministration(FParametres.Get());
  // The consoles configure the outbox base through its settings and manager.
  TypeBaseEmailsEnvoyesAdministree baseEmails;
  baseEmails.Configuration = Supports<IConfigurationArchivesBEE>(FConfigurationBBEE);
  baseEmails.Gestion = Supports<IAdministrationBaseBEE>(FGestionBBEE);
  // The consoles' services over the delegations and the checks of identity
  // providers' metadata.
  TRef<IGestionDelegationDAuthentification> delegations;
  GetExtension(delegations, true);
  TRef<IGestionnaireMiseAjourFichiers> miseAJourFichiers;
  GetExtension(miseAJourFichiers, true);
  // The consoles are told of the update notices and of the server's
  // messages to its administrators.
  if (FClientSvcMaj) c.ClientSvcMaj = static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(FClientSvcMaj.Get()));
  TRef<INotifieurMessagesServeur> messages;
  if (GetExtension(messages, true)) c.SourceMessagesServeur = messages->GetNotificationMessages();
  c.Annoncer = [](const String& ALigne) { detail_controleur::AnnoncerEtape(ALigne); };
  FAdministrationADistance = TRef<IGestionAdministrationADistance>(Nouveau<TGestionAdministrationADistanceRoduruzivaVN>(
      c, FInterlocuteurTube.Get(), FClientSvcMaj ? static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(FClientSvcMaj.Get())) : nullptr,
      baseEmails, TypeDelegationsAdministrationADistance{delegations, miseAJourFichiers}));
  FAdministrationADistance->SetPortTCPParDefaut(PortAdministrationADistanceParDefaut);
  Enregistrer(IGestionAdministrationADistance::IID, FAdministrationADistance.Get());
}

// The publication's changes, for the lines of standard error.
class TEcouteurEtatPublicationControleur : public TImplemente<TObjetInterfacable, IEcouteurEtatPublication> {
  QL_CLASSE(TEcouteurEtatPublicationControleur, TObjetInterfacable)
public:
  explicit TEcouteurEtatPublicationControleur(TApplicationRoduruzivaVN* AApplication) : FApplication(AApplication) {}
  void SurEtatPublication(bool AEnService) override { FApplication->AnnoncerEtatPublication(AEnService); }

private:
  TApplicationRoduruzivaVN* FApplication;  // owns the publication that holds this
};

// Once a second while the controller waits for its first
// super-administrator, whichever way he comes (the site, a console, a base
// replaced); it ends with the wait.
class TTacheAttenteSuperAdministrateur : public TTachePlanifiee {
  QL_CLASSE(TTacheAttenteSuperAdministrateur, TTachePlanifiee)
public:
  explicit TTacheAttenteSuperAdministrateur(TApplicationRoduruzivaVN* AApplication)
      : TTachePlanifiee(false, true), FApplication(AApplication) {}
  void Executer() override {
    if (FApplication->SurveillerAttenteSuperAdministrateur()) SetActif(false);
  }

private:
  TApplicationRoduruzivaVN* FApplication;  // owns this task
};

void TApplicationRoduruzivaVN::CreerPublication() {
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  TRef<IStockageParametresConnexionServeur> stockage(Nouveau<TStockageParametresConnexionServeur>(FParametres.Get()));
  Enregistrer(IStockageParametresConnexionServeur::IID, stockage.Get());
  TRef<IExtensionAdministrationGestionPublication> extension(
      Nouveau<TExtensionAdminPublicationRoduruziva>(FGestionSessions.Get()));
  // The delegations come up with the service; a first run writes the
  // defaults into the settings.
  TRef<IGestionDelegationDAuthentification> delegations;
  GetExtension(delegations, false);
  TRef<IEcouteurEtatPublication> ecouteur(Nouveau<TEcouteurEtatPublicationControleur>(this));
  FEcouteurPublication = TRef<IInterface>(ecouteur.Get());
  FPublication = TRef<IAdministrationGestionPublication>(Nouveau<TAdminServeurPublication>(
      InformationApplication().Get(), FInterlocuteur->CommeInterlocuteur(), FGestionSessions.Get(),
      Supports<IConnecteurSockets>(FConnecteur).Get(), PortTcpControleurParDefaut, PortUdpControleurParDefaut,
      stockage.Get(), journal.Get(), std::vector<TRef<IAbonneGestionPublication>>{}, nullptr, ecouteur.Get(),
      DelegationsMiseEnService(delegations.Get()).Get(), extension.Get(), TypeTextesJournalPublication::Controleur()));
  Enregistrer(IAdministrationGestionPublication::IID, FPublication.Get());
  // Presence requests are also held to the TCP server's limiter, which the
  // administration pages report on.
  if (TRef<TBlackListageServeurTCP> blacklistage{
          dynamic_cast<TBlackListageServeurTCP*>(static_cast<IBlackListageServeurTCP*>(
              Supports<IBlackListageServeurTCP>(FBlacklistage).Get()))}) {
    dynamic_cast<TAdminServeurPublication&>(*FPublication.Get()).DefinirAutorisationSignalement([blacklistage] {
      return blacklistage->AvecMoteur(
          [](auto&, TLimitationDemandeDePresence& ALimitation) { return ALimitation.AutoriserSignalerPresence(); });
    });
  }
}

void TApplicationRoduruzivaVN::CreerServicesAdministration() {
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  TRef<IAccesseurLectureSessionCourante> acces = FGestionSessions->GetAccesseurSessionCourante();
  // The programs that open a record base reach the holder over the network,
  // the consoles also on the local pipe.
  for (TInterlocuteurServiceCommunication* pair : {FInterlocuteur.Get(), FInterlocuteurTube.Get()})
    FServicesBlocsCles.push_back(TRef<IInterface>(static_cast<IServiceChiffrementAsymSecretChiffrementSymetrique*>(
        Nouveau<TServiceChiffrementAsymSecretChiffrementSymetrique>(pair->GetListeProxies(), acces.Get(),
                                                                    FChiffrementBlocs.Get(), journal.Get()))));
  TRef<IGestionnaireMiseAjourFichiers> miseAJourFichiers;
  GetExtension(miseAJourFichiers, false);
  TRef<IVerificateurMetadata> verificateur(Nouveau<TVerificateurMetadata>(
      nullptr, miseAJourFichiers.Get(), static_cast<IFournisseurFichierTemporaireApplicatif*>(FFichiersTemporaires.Get())));
  Enregistrer(IVerificateurMetadata::IID, verificateur.Get());
}

// --- Mail ----------------------------------------------------------------------

namespace detail_controleur {

constexpr const char16_t* KNoeudDomainesProteges = u"DomainesProteges";
constexpr const char16_t* KNoeudAdresseConsoleHebergement = u"AdresseTelechargementConsoleHebergement";

// A text setting at the root of the controller's settings; empty when absent.
String ParametreTexte(IPersistanceParametresApplicatif* AParametres, const String& ANom) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!AParametres || !AParametres->AtteindreNoeud(ANom, noeud, modele, version)) return String();
  return Trim(TXMLUtils::ValeurTexte(noeud, u"", u""));
}

// The protected domains: separated by ";", "," or blanks.
std::vector<String> DomainesProteges(IPersistanceParametresApplicatif* AParametres) {
  std::vector<String> domaines;
  String courant;
  for (char16_t c : ParametreTexte(AParametres, KNoeudDomainesProteges) + u";") {
    if (c == u';' || c == u',' || c <= u' ') {
      if (!courant.empty()) domaines.push_back(courant);
      courant.clear();
    } else {
      courant += c;
    }
  }
  return domaines;
}

// Asks the storage, on the main loop, to renew the SMTP account's OAuth2
// tokens: a renewal starts in the access token's last five minutes, so that
// mail always finds a valid one.  Nothing is sent when the account does not
// use OAuth2 or its token has time left.
class TTacheJetonsMessagerieControleur : public TTachePlanifiee {
  QL_CLASSE(TTacheJetonsMessagerieControleur, TTachePlanifiee)
public:
  explicit TTacheJetonsMessagerieControleur(IStockageParametresInternet* AStockage)
      : TTachePlanifiee(false, true), FStockage(AStockage) {}
  void Executer() override { FStockage->ActualiserJetons(false); }

private:
  TRef<IStockageParametresInternet> FStockage;
};

constexpr TDateTime KPeriodeJetonsMessagerie = 1.0 / 1440;  // one minute

TDateTime PeriodeJetonsMessagerie() {
  if (const char* texte = std::getenv(VariablePeriodeJetonsMessagerie)) {
    char* fin = nullptr;
    const long secondes = std::strtol(texte, &fin, 10);
    if (fin != texte && *fin == '\0' && secondes >= 1 && secondes < 60) return secondes / 86400.0;
  }
  return KPeriodeJetonsMessagerie;
}

} // namespace detail_controleur

void TApplicationRoduruzivaVN::CreerMessagerie() {
  TRef<IDossierSpecial> dossiers = DossierSpecial();
  TRef<IInformationApplication> information = InformationApplication();
  TRef<IAttente> attente;
  GetExtension(attente, false);
  TRef<IListePersistanceParametresApplicatif> persistances;
  GetExtension(persistances, false);
  // The secrets of the mail settings are sealed under the installation's key.
  DefinirDossierCleSecretsMessagerie(dossiers->GetDossierTravail());
  // And the proxies' credentials of its HTTP client configuration.
  DefinirDossierCleSecretsClientsHttp(dossiers->GetDossierTravail());
  TRef<ISessionsClientsHttp> sessionsHttp;
  try {
    sessionsHttp = TSessionsClientsHttp::Creer(information.Get(), dossiers.Get(), false);
  } catch (const Exception& e) {
    // Without HTTP client the tokens are not refreshed; the rest works.
    Journaliser(2, e.Message());
  }
  FSessionsHttpMessagerie = TRef<IInterface>(sessionsHttp.Get());
  TRef<IStockageParametresInternet> stockage(Nouveau<TStockageParametresInternet>(
      gspFichierParametres, ospJamaisEnvoiSurServeur, information.Get(), dossiers.Get(), sessionsHttp.Get(),
      attente.Get(), persistances.Get(), nullptr));
  FStockageMessagerie = TRef<IInterface>(stockage.Get());
  Enregistrer(IStockageParametresInternet::IID, stockage.Get());

  String journaux = dossiers->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  auto* journalEMail = Nouveau<TJournalHttpPeriodiqueSimple>(u"EMail", journaux + u"Journaux/EMail/.log", true, true,
                                                             TypeHorodatageJournal::hjDateHeure, false, 50, true,
                                                             String());
  FJournalEMail = TRef<ICustomJournal>(static_cast<ICustomJournal*>(journalEMail));
  TRef<TGestionnaireEnvoiCourriersHtmlAsync> envoiAsync(
      Nouveau<TGestionnaireEnvoiCourriersHtmlAsync>(FJournalEMail.Get(), attente.Get()));
  FEnvoiMailAsync = TRef<IInterface>(static_cast<IGestionnaireEnvoiCourriersHtmlAsync*>(envoiAsync.Get()));
  Enregistrer(IGestionnaireEnvoiCourriersHtmlAsync::IID, static_cast<IGestionnaireEnvoiCourriersHtmlAsync*>(envoiAsync.Get()));

  TRef<IGestionEnvoiMail> envoiMail(Nouveau<TGestionEnvoiMailRoduruziva>(stockage.Get(), envoiAsync.Get()));
  FGestionEnvoiMail = TRef<IInterface>(envoiMail.Get());
  Enregistrer(IGestionEnvoiMail::IID, envoiMail.Get());

  TRef<IGestionProfilsMessagerie> profils(Nouveau<TGestionProfilsMessagerie>(FParametres.Get()));
  FProfilsMessagerie = TRef<IInterface>(profils.Get());
  Enregistrer(IGestionProfilsMessagerie::IID, profils.Get());
  TUtilitaireCP_EMailUtilisateurs::DefinirAdresseConsoleHebergement(
      detail_controleur::ParametreTexte(FParametres.Get(), detail_controleur::KNoeudAdresseConsoleHebergement));
}

void TApplicationRoduruzivaVN::CreerServicesMessagerie() {
  TRef<IAccesseurLectureSessionCourante> acces = FGestionSessions->GetAccesseurSessionCourante();
  TRef<IGestionEnvoiMail> envoiMail = Supports<IGestionEnvoiMail>(FGestionEnvoiMail);
  TRef<IGestionProfilsMessagerie> profils = Supports<IGestionProfilsMessagerie>(FProfilsMessagerie);
  // The consoles reach them over the network and on the local pipe.
  for (TInterlocuteurServiceCommunication* pair : {FInterlocuteur.Get(), FInterlocuteurTube.Get()}) {
    FServicesMessagerie.push_back(TRef<IInterface>(static_cast<IServiceCapaciteEnvoiMailServeur*>(
        Nouveau<TServiceCapaciteEnvoiMailServeur>(pair->GetListeProxies(), acces.Get(), envoiMail.Get()))));
    FServicesMessagerie.push_back(TRef<IInterface>(static_cast<IServiceProfilsMessagerie*>(
        Nouveau<TServiceProfilsMessagerie>(pair->GetListeProxies(), acces.Get(), profils.Get()))));
  }
}

void TApplicationRoduruzivaVN::DemarrerMessagerie() {
  TRef<IInstanciateurConvertisseurEMail> convertisseur(Nouveau<TInstanciateurConvertisseurStandard>());
  TRef<IInstanciateurProtectionEnvoi> protection(
      Nouveau<TInstanciateurProtectionEnvoi>(detail_controleur::DomainesProteges(FParametres.Get())));
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(
      Nouveau<TGestionnaireMethodeEnvoiEMail>(convertisseur.Get(), protection.Get()));
  gestionnaire->AjouterConstructeur(TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpSync>()).Get());
  if (TRef<IStockageParametresInternet> stockage = Supports<IStockageParametresInternet>(FStockageMessagerie)) {
    stockage->SetGestionnaireMethodeEnvoiEMail(gestionnaire.Get());
    // The OAuth2 tokens are looked at every minute, and at once: they may
    // have expired while the controller was stopped.
    TRef<ITachePlanifiee> jetons(Nouveau<detail_controleur::TTacheJetonsMessagerieControleur>(stockage.Get()));
    const TDateTime periode = detail_controleur::PeriodeJetonsMessagerie();
    jetons->SetPeriode(periode);
    jetons->SetDateDebut(TTachePlanifiee::Maintenant() + periode);
    jetons->SetActif(true);
    FTacheJetonsMessagerie = TRef<IInterface>(jetons.Get());
    try {
      stockage->ActualiserJetons(false);
    } catch (const Exception& e) {
      Journaliser(2, e.Message());
    }
  }
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, true);
  TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(InformationApplication().Get(), journal.Get());
}

void TApplicationRoduruzivaVN::ArreterMessagerie() {
  FTacheJetonsMessagerie = nullptr;
  TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(nullptr, nullptr);
  if (TRef<IStockageParametresInternet> stockage = Supports<IStockageParametresInternet>(FStockageMessagerie)) {
    stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
    if (auto* service = dynamic_cast<TStockageParametresInternet*>(stockage.Get()))
      service->ServiceActualisation()->DemanderArret();
  }
  // The batches still queued are reported lost in the mail journal.
  if (auto* envoi = dynamic_cast<TGestionnaireEnvoiCourriersHtmlAsync*>(
          static_cast<IGestionnaireEnvoiCourriersHtmlAsync*>(
              Supports<IGestionnaireEnvoiCourriersHtmlAsync>(FEnvoiMailAsync).Get())))
    envoi->Arreter();
  FServicesMessagerie.clear();
}

// --- the outbox -----------------------------------------------------------------------------------

void TApplicationRoduruzivaVN::CreerBaseEmailsEnvoyes() {
  // The folders' overrides: the administrators' through the SOAP service.
  TRef<IGestionnaireRepertoire> repertoires;
  if (!GetExtension(repertoires, true)) {
    repertoires = TRef<IGestionnaireRepertoire>(Nouveau<TGestionnaireRepertoire>(FParametres.Get()));
    Enregistrer(IGestionnaireRepertoire::IID, repertoires.Get());
  }
  TRef<IConfigurationGestionBaseBBEE> configuration(
      Nouveau<TConfigurationGestionBaseBBEE>(repertoires.Get(), DossierSpecial().Get(), FParametres.Get()));
  FConfigurationBBEE = TRef<IInterface>(configuration.Get());
  Enregistrer(IConfigurationGestionBaseBBEE::IID, configuration.Get());
  TRef<IGestionDeconnexions> deconnexions(Nouveau<TGestionDeconnexions>(nullptr));
  FDeconnexionsBBEE = TRef<IInterface>(deconnexions.Get());
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, true);
  TRef<IJournalException> exceptions;
  GetExtension(exceptions, true);
  TRef<TGestionBaseBBEE> gestion(Nouveau<TGestionBaseBBEE>(InformationApplication().Get(), journal.Get(),
                                                           exceptions.Get(), deconnexions.Get(), configuration.Get(),
                                                           DossierSpecial().Get(), OptionNotificationBBEE));
  gestion->DefinirSessions(FGestionSessions.Get());
  // The base gets a peer of its own, which its instantiator links to the
  // controller's network peer (the published peer of its role): the
  // timetable clients reach the outbox services there through their
  // channel to the controller, with their languages, session and token.
  gestion->Instanciateur()->DefinirInterlocuteurReference(
      InterlocuteurDuGenreObligatoire(RolesInterlocuteurReferenceBBEE).Get());
  gestion->Instanciateur()->DefinirDonneesAnnexesCommunes(
      {TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesPreferencesLinguistiques>())});
  FGestionBBEE = TRef<IInterface>(static_cast<IGestionBaseBBEE*>(gestion.Get()));
  Enregistrer(IGestionBaseBBEE::IID, static_cast<IGestionBaseBBEE*>(gestion.Get()));
  // Its SOAP service joins the administration services (their WSDL
  // documents are outbox_wsdl's).
  InscrireServiceAdministrationBaseBBEE();
}

void TApplicationRoduruzivaVN::DemarrerBaseEmailsEnvoyes() {
  if (TRef<IGestionBaseBBEE> gestion = Supports<IGestionBaseBBEE>(FGestionBBEE)) {
    gestion->Instancier();
    // A store that cannot be read is set aside and restored by the manager,
    // which reports it in the operations journal.
    gestion->LireBase();
  }
}

void TApplicationRoduruzivaVN::ArreterBaseEmailsEnvoyes() {
  if (TRef<IGestionBaseBBEE> gestion = Supports<IGestionBaseBBEE>(FGestionBBEE)) gestion->Fermer();
  if (TRef<IGestionDeconnexions> deconnexions = Supports<IGestionDeconnexions>(FDeconnexionsBBEE))
    deconnexions->Liberer();
}

void TApplicationRoduruzivaVN::PreparerTraceFormatEchanges() {
  String fichier = DossierSpecial()->GetDossierTravail();
  if (!fichier.empty() && fichier.back() != u'/') fichier += u'/';
  fichier += FichierTraceFormatEchanges;
  auto trace = std::make_unique<TTraceFormatEchanges>(NomTraceFormatEchanges, fichier);
  // Each run starts its own trace; at level 0 none is written.
  trace->Effacer();
  trace->Activer(static_cast<int32_t>(OptionsLibrairies.reseau.TraceFormatEchangeServeur));
  FServeur->Serveur()->SetTraceFormatEchanges(trace.release());
}

void TApplicationRoduruzivaVN::CreerCommunication() {
  TRef<IInformationApplication> information = InformationApplication();
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  TRef<IAttente> attente;
  GetExtension(attente, false);

  // The slot stays empty, closing every peer, until the blacklisting puts
  // its filter in it.
  TRef<TRefFiltreSocketsBlacklistage> refFiltre = CreerReferenceIndirecte<TRef<IFiltreSockets>>(nullptr);
  FRefFiltreSockets = TRef<IInterface>(refFiltre.Get());
  FServeur = TRef<TQlServeurLicences>(
      Nouveau<TQlServeurLicences>(information.Get(), TypeProduitsQuorlin{}, journal.Get(), refFiltre.Get()));
  PreparerTraceFormatEchanges();

  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  FTimeoutInterlocuteur = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(detail_controleur::KTypeClientControleur, attente.Get(), timeout.Get()));
  FConnecteur = TRef<IConnecteurServiceCommunication>(
      static_cast<IConnecteurServiceCommunication*>(Nouveau<TConnecteurVclCS>(FServeur.Get(), attente.Get(), fabrique.Get())));
  TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(information.Get());
  FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
      RolesInterlocuteurControleur, FConnecteur.Get(), identification.Get(), true, nullptr, nullptr));
  TRef<IGestionnaireInterlocuteurs> interlocuteurs;
  GetExtension(interlocuteurs, false);
  interlocuteurs->Publier(FInterlocuteur->CommeInterlocuteur());
  FAbonneurPourNotifieurInitialisation = TRef<IAbonneurInterlocuteurPourNotifieurInitialisation>(
      Nouveau<TAbonneurInterlocuteurPourNotifieurInitialisation>(FInterlocuteur->CommeInterlocuteur()));
}

void TApplicationRoduruzivaVN::CreerTubeAdministration() {
  TRef<IAttente> attente;
  GetExtension(attente, false);
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  FTimeoutTube = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(detail_controleur::KTypeClientTube, attente.Get(), timeout.Get()));
  FConnecteurTube = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurTubesNommes>(
      attente.Get(), NomTubeAdministration(InformationApplication().Get(), FParametresServiceNT.Get()), fabrique.Get(),
      VersionEnveloppeProgrammes, detail_controleur::KModeOuvertureTube, 0,
      detail_controleur::GroupeTubeAdministration(FParametres.Get())));
  TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(InformationApplication().Get());
  FInterlocuteurTube = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
      RolesInterlocuteurTubeAdministration, FConnecteurTube.Get(), identification.Get(), true, nullptr, nullptr));
  TRef<IGestionnaireInterlocuteurs> interlocuteurs;
  GetExtension(interlocuteurs, false);
  interlocuteurs->Publier(FInterlocuteurTube->CommeInterlocuteur());
}

void TApplicationRoduruzivaVN::CreerBaseUtilisateurs() {
  TRef<IInformationApplication> information = InformationApplication();
  TRef<IPersistanceEmpreinteCertificats> empreintes;
  GetExtension(empreintes, false);
  TRef<IJournalException> exceptions;
  GetExtension(exceptions, false);
  // The sessions of the calls; the application's own one does what the
  // base does for itself.  Through the notifier the base reaches the
  // sessions: its own scheduled work (the daily purge of notifications)
  // enters the application's session and leaves it again.
  TRef<INotifieurEventImpactantSession> notifieurSessions(Nouveau<TNotifieurEventImpactantSession>());
  FGestionSessions = TRef<IGestionSessionsUtilisateurs>(
      Nouveau<TGestionSessionsUtilisateurs>(information.Get(), nullptr, notifieurSessions.Get(), 0, nullptr));
  Enregistrer(IGestionSessionsUtilisateurs::IID, FGestionSessions.Get());
  // The mail created before the base carries its security notifications.
  FInstanciateurBase = CreerInstanciateurBaseControleur(
      information.Get(), DossierSpecial().Get(), empreintes.Get(), exceptions.Get(), FGestionSessions.Get(),
      &FChiffrementBlocs, FListeFournisseursLog.Get(), Supports<IGestionEnvoiMail>(FGestionEnvoiMail).Get(),
      notifieurSessions.Get());
  FGestionBase = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
      information.Get(), FInstanciateurBase.Get(), GestionGlobaleEvenements()->GetGestionnaire(), nullptr,
      DossierSpecial().Get(), NomFichierBaseUtilisateursControleur, false));
  Enregistrer(IGestionBaseUtilisateurs::IID, static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get()));
  Enregistrer(IGestionNetBaseUtilisateurs::IID, static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get()));
  TRef<IAccesseurBaseUTI> accesseur(Nouveau<detail_controleur::TAccesseurBaseUTIControleur>(
      static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())));
  TRef<IGestionDroitsFonctionnelsAdmin> droits(Nouveau<TGestionDroitsFonctionnelsAdmin>(accesseur.Get()));
  Enregistrer(IGestionDroitsFonctionnelsAdmin::IID, droits.Get());
  FInstanciateurBase->DefinirDroitsFonctionnels(droits.Get());
}

void TApplicationRoduruzivaVN::CreerParametresConnexionClientRiche() {
  TRef<TParametresConnexionClientRiche> parametres(Nouveau<TParametresConnexionClientRiche>(FParametres.Get()));
  Enregistrer(IParametresConnexionClientRiche::IID, static_cast<IParametresConnexionClientRiche*>(parametres.Get()));
}

void TApplicationRoduruzivaVN::CreerDelegations() {
  using DA = TypeDelegationAuthentification;
  // The controller logs its administrators in through the providers; no
  // browser space is served here, and EduConnect is only relayed.
  TRef<IAccesseurEspacesModesDeLogin> modes(
      Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}));
  for (DA protocole : {DA::daCAS, DA::daWsFed, DA::daSAML})
    TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(protocole, modes.Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daCAS, TRef<IInstanciateurParametresDelegationAuthentification>(
                     Nouveau<TInstanciateurParametresDelegationCas>(nullptr))
                     .Get());
  // The SAML and WS-Federation settings keep their provider's metadata
  // current through the file-update manager, under the data folder.
  TRef<IGestionnaireMiseAjourFichiers> miseAJourFichiers;
  GetExtension(miseAJourFichiers, false);
  TInstanciateurParametresDelegationMetadata::DefinirContexte(miseAJourFichiers.Get(), DossierSpecial().Get());
  // SAML metadata also list the secondary HTTP servers' addresses.
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daSAML, TRef<IInstanciateurParametresDelegationAuthentification>(
                      Nouveau<TInstanciateurParametresDelegationSamlRoduruziva>(
                          nullptr, static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())))
                      .Get());
  // The WS-Federation metadata list the secondary HTTP servers' addresses too.
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daWsFed, TRef<IInstanciateurParametresDelegationAuthentification>(
                       Nouveau<TInstanciateurParametresDelegationWsFedRoduruziva>(
                           nullptr, static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())))
                       .Get());
  EnregistrerClientWsFed();

  String journaux = DossierSpecial()->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  auto* journal = Nouveau<TJournalHttpPeriodiqueSimple>(u"DelegationAuthentification",
                                                        journaux + u"Journaux/DelegationAuthentification/.log", true,
                                                        true, TypeHorodatageJournal::hjDateHeure, false, 50, true,
                                                        String());
  FJournalDelegations = TRef<ICustomJournal>(static_cast<ICustomJournal*>(journal));
  FJournalDelegations->SetActif(true);
  TRef<IGestionSourcesIdentifiantsDelegation> sources(
      Nouveau<TGestionSourcesIdentifiantsDelegation>(static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())));
  // Each change is told to the data-exchange programs logged in on the
  // programs' peer.
  TRef<IDestinatairesParametrageDelegation> destinataires(Nouveau<TDestinatairesParametrageDelegation>(
      FInterlocuteur->CommeInterlocuteur(), FGestionSessions.Get()));
  TRef<TGestionDelegationDAuthentificationMaitre> gestion(Nouveau<TGestionDelegationDAuthentificationMaitre>(
      FParametres.Get(), FJournalDelegations.Get(), nullptr, sources.Get(), destinataires.Get()));
  FGestionDelegations = TRef<IInterface>(static_cast<IGestionDelegationDAuthentification*>(gestion.Get()));
  Enregistrer(IGestionDelegationDAuthentification::IID, static_cast<IGestionDelegationDAuthentification*>(gestion.Get()));
  Enregistrer(IGestionDelegationDAuthentificationAdmin::IID,
              static_cast<IGestionDelegationDAuthentificationAdmin*>(gestion.Get()));
}

void TApplicationRoduruzivaVN::EnregistrerClientWsFed() {
  // The browsers' WS-Federation logins need no client of ours.
  TFabriqueDelegationAuthentification::AjouterInstanciateurClient(
      TypeDelegationAuthentification::daWsFed, TypeDelegationClient::dcLourd,
      TRef<IInstanciateurClientAuthentification>(Nouveau<TInstanciateurClientWsFedRoduruzivaVN>()).Get());
}

void TApplicationRoduruzivaVN::CreerAuxiliairesDelegations() {
  TRef<IGestionDelegationDAuthentification> delegations;
  GetExtension(delegations, false);
  TRef<IAuxSWGestionCAS> cas(Nouveau<TAuxSWGestionCASRoduruzivaVN>(delegations.Get()));
  Enregistrer(IAuxSWGestionCAS::IID, cas.Get());
  TRef<IAuxSWGestionWsFed> wsFed(Nouveau<TAuxSWGestionWsFedRoduruzivaVN>(delegations.Get()));
  Enregistrer(IAuxSWGestionWsFed::IID, wsFed.Get());
  // The delegation certificate and the public URL models, as the SOAP
  // service of delegations reads and changes them.
  TRef<IAuxSWGestionDelegationsAuthentification> certificat(
      Nouveau<TAuxSWGestionDelegationsAuthentification>(delegations.Get()));
  Enregistrer(IAuxSWGestionDelegationsAuthentification::IID, certificat.Get());
  TRef<IAuxSWGestionSaml> saml(Nouveau<TAuxSWGestionSamlRoduruzivaVN>(delegations.Get()));
  Enregistrer(IAuxSWGestionSaml::IID, saml.Get());
  InscrireServicesAdministrationDelegations();
}

void TApplicationRoduruzivaVN::PreparerSessionsEtLogins(IAccesseurBaseUTI* AAccesseurBase) {
  TRef<IInformationApplication> information = InformationApplication();
  // The identities and rights of the controller's own sessions and of its
  // users' sessions.
  FGestionSessions->AjouterInstanciateurQui(
      TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiApplication>(information.Get())).Get());
  FGestionSessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionApplicative>()).Get());
  FGestionSessions->AjouterInstanciateurQui(
      TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdminServeurPremiereConnexion>()).Get());
  FGestionSessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdminServeurPremiereConnexion>()).Get());
  FGestionSessions->AjouterInstanciateurQui(
      TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdministratif>(AAccesseurBase)).Get());
  FGestionSessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdministratifBaseUTIVN>(AAccesseurBase)).Get());
  // Every call carries its caller's languages and runs in the session its
  // caller opened on that same peer (the login services ask for none).  On
  // TCP a session whose account securing is unfinished is refused; the
  // pipe serves the base, which checks no such step.
  DeclarerClassesDonneesAnnexesControleur();
  for (auto [pair, verifier] : {std::pair{FInterlocuteur.Get(), true}, std::pair{FInterlocuteurTube.Get(), false}})
    pair->SetGestionDonneesAnnexes(
        ComposerGestionsDonneesAnnexes(
            {TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesPreferencesLinguistiques>()),
             TRef<IGestionDonneesAnnexes>(
                 Nouveau<TGestionDonneesAnnexesSession>(FGestionSessions.Get(), verifier, pair->CommeInterlocuteur()))})
            .Get());
  // The controller's own key (decoy salts, stored service credentials).
  TRef<ISourceCleLeurreIdentification> cle;
  if (!GetExtension(cle, true)) {
    cle = TRef<ISourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(FParametres.Get()));
    Enregistrer(ISourceCleLeurreIdentification::IID, cle.Get());
  }
  TRef<IMemorisationLoginsServices> memorisation(
      Nouveau<TMemorisationLoginsServices>(FParametres.Get(), cle.Get()));
  Enregistrer(IMemorisationLoginsServices::IID, memorisation.Get());
}

void TApplicationRoduruzivaVN::CreerBlacklistage() {
  using G = TypeGenreApplicationQuorlin;
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  String journaux = DossierSpecial()->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  journaux += u"Journaux";
  // The login managers fire their events through this one source.
  TRef<IGestionEvenementsLogin> evenementsLogin;
  if (!GetExtension(evenementsLogin, true)) {
    evenementsLogin = TRef<IGestionEvenementsLogin>(Nouveau<TGestionEvenementsLogin>());
    Enregistrer(IGestionEvenementsLogin::IID, evenementsLogin.Get());
  }
  TRef<IListeFournisseurLogStatistiques> fournisseursLog;
  GetExtension(fournisseursLog, true);
  TRef<TBlackListageServeurTCP> blacklistage(Nouveau<TBlackListageServeurTCP>(
      static_cast<TRefFiltreSocketsBlacklistage*>(FRefFiltreSockets.Get()), InformationApplication().Get(),
      evenementsLogin.Get(), FParametres.Get(), TypeGenresApplicationsQuorlin{G::GAQ_ServeurDonnees},
      TypeGenresApplicationsQuorlin{G::GAQ_Client, G::GAQ_ServeurHttp, G::GAQ_ServiceWeb, G::GAQ_ClientEchangeData},
      journal.Get(), journaux, u"connexions_roduruziva", fournisseursLog.Get()));
  blacklistage->AbonnerCommunication(FConnecteur->GetAbonnesCommunication().Get());
  blacklistage->AbonnerInterlocuteur(FInterlocuteur->CommeInterlocuteur());
  FBlacklistage = TRef<IInterface>(static_cast<IBlackListageServeurTCP*>(blacklistage.Get()));
  Enregistrer(IBlackListageServeurTCP::IID, static_cast<IBlackListageServeurTCP*>(blacklistage.Get()));
  // A refused peer is told why before its channel closes.
  TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(
      FInterlocuteur->GetGestionnaireInvocateursMultiplesCS(),
      CreerInvocateurNotificationInterlocuteur(FInterlocuteur->CommeInterlocuteur(),
                                               detail_controleur::KTypeClientControleur)
          .Get());
  TRef<IBlacklistageParLogin> parLogin;
  if (!GetExtension(parLogin, true)) {
    TRef<TBlacklistageParLogin> suspension(Nouveau<TBlacklistageParLogin>(
        journal, EchecsParAdresseLoginControleur, DelaiSuspensionLoginControleur, DelaiSuspensionLoginControleur));
    // The owner's usual places must still be known after a restart, when a
    // stranger may already be at work.
    String dossier = DossierSpecial()->GetDossierTravail();
    if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
    suspension->MemoriserReussites(std::make_unique<TReussitesRecentesLogin>(dossier + NomFichierReussitesLogins));
    parLogin = TRef<IBlacklistageParLogin>(suspension.Get());
    Enregistrer(IBlacklistageParLogin::IID, parLogin.Get());
  }
  // The console's service, beside the user-base services on the pipe.
  TRef<IGestionSessionsUtilisateurs> sessions;
  GetExtension(sessions, true);
  TRef<IJournalException> exceptions;
  GetExtension(exceptions, true);
  FServiceSecuriteTCP = TRef<IInterface>(static_cast<IServiceSecuriteServeurTCP*>(Nouveau<TServiceSecuriteServeurTCP>(
      FInterlocuteurTube->GetListeProxies(), sessions ? sessions->GetAccesseurSessionCourante().Get() : nullptr,
      FInterlocuteurTube->CommeInterlocuteur(), sessions.Get(), blacklistage.Get(), journal.Get(), exceptions.Get())));
}

void TApplicationRoduruzivaVN::CreerGestionnairesLogin() {
  String journaux = DossierSpecial()->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  auto* jetons = Nouveau<TJournalHttpPeriodiqueSimple>(u"GestionJetons", journaux + u"Journaux/GestionJetons/.log", true,
                                                       true, TypeHorodatageJournal::hjDateHeure, false, 50, true,
                                                       String());
  FJournalGestionJetons = TRef<ICustomJournal>(static_cast<ICustomJournal*>(jetons));
  FJournalGestionJetons->SetActif(true);

  // The key decoy salts are derived under, kept in the settings.
  TRef<ISourceCleLeurreIdentification> cleLeurre;
  if (!GetExtension(cleLeurre, true)) {
    cleLeurre = TRef<ISourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(FParametres.Get()));
    Enregistrer(ISourceCleLeurreIdentification::IID, cleLeurre.Get());
  }
  TRef<TGestionCallbackPasserellesLogin> passerelles(
      Nouveau<TGestionCallbackPasserellesLogin>(FInterlocuteur->CommeInterlocuteur()));
  FPasserellesLogin = TRef<IInterface>(static_cast<IGestionCallbackPasserellesLogin*>(passerelles.Get()));
  Enregistrer(IGestionCallbackPasserellesLogin::IID, static_cast<IGestionCallbackPasserellesLogin*>(passerelles.Get()));
  // The sealer shared by the services that trust the same blocks.
  TRef<IGestionDonneesLogin> donnees(Nouveau<TGestionDonneesLogin>());
  FDonneesLogin = TRef<IInterface>(donnees.Get());
  Enregistrer(IGestionDonneesLogin::IID, donnees.Get());

  TRef<IGestionEvenementsLogin> evenements;
  GetExtension(evenements, false);
  TRef<IBlacklistageParLogin> suspension;
  GetExtension(suspension, true);
  TRef<IMemorisationLoginsServices> memorisation;
  GetExtension(memorisation, true);
  TRef<IGestionEnvoiMail> envoiMail;
  GetExtension(envoiMail, true);
  TRef<IGestionDeconnexions> deconnexions;
  GetExtension(deconnexions, true);
  IGestionBaseUtilisateurs* base = static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get());

  TRef<TGestionnaireLoginServeurQuorlin> quorlin(Nouveau<TGestionnaireLoginServeurQuorlin>(
      passerelles.Get(), base, evenements.Get(), FJournalGestionJetons.Get(), FGestionSessions.Get(), deconnexions.Get(),
      suspension.Get()));
  quorlin->AjouterLogueurs(LogueursCompletsQuorlin(base, false, envoiMail.Get(), memorisation.Get(), cleLeurre.Get()));
  FGestionnaireLoginQuorlin = TRef<IInterface>(static_cast<IGestionnaireLoginServeurQuorlin*>(quorlin.Get()));
  Enregistrer(IGestionnaireLoginServeurQuorlin::IID, static_cast<IGestionnaireLoginServeurQuorlin*>(quorlin.Get()));

  TRef<TGestionnaireLoginServeurParTokenRoduruzivaVN> parToken(Nouveau<TGestionnaireLoginServeurParTokenRoduruzivaVN>(
      passerelles.Get(), base, evenements.Get(), FJournalGestionJetons.Get(), FGestionSessions.Get()));
  parToken->AjouterLogueurs(LogueursCompletsParToken(base));
  FGestionnaireLoginParToken =
      TRef<IInterface>(static_cast<IGestionnaireLoginServeurParTokenRoduruzivaVN*>(parToken.Get()));
  Enregistrer(IGestionnaireLoginServeurParTokenRoduruzivaVN::IID,
              static_cast<IGestionnaireLoginServeurParTokenRoduruzivaVN*>(parToken.Get()));

  // The gateways register on the programs' endpoint.
  FServiceSignalementPasserelle = TRef<IInterface>(
      static_cast<IServiceSignalementCallbackPasserelle*>(Nouveau<TServiceSignalementCallbackPasserelle>(
          FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(),
          FInterlocuteur->CommeInterlocuteur(), passerelles.Get())));
}

void TApplicationRoduruzivaVN::CreerServicesLogin() {
  TRef<IMemorisationLoginsServices> memorisation;
  GetExtension(memorisation, false);
  TRef<IGestionnaireLoginServeurQuorlin> quorlin;
  GetExtension(quorlin, false);
  TRef<IGestionnaireLoginServeurParTokenRoduruzivaVN> parToken;
  GetExtension(parToken, false);
  TRef<IGestionDonneesLogin> donneesCommunes;
  GetExtension(donneesCommunes, false);
  TRef<IAdminJournalEvenement> operations;
  GetExtension(operations, false);
  String journaux = DossierSpecial()->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  TRef<TBlacklistageAdminServeur> blacklistageAdmin(
      Nouveau<TBlacklistageAdminServeur>(operations, journaux + u"Journaux"));

  TRef<IFabriqueInvocateursInterlocuteurs> fabrique = FInterlocuteur->GetFabriqueInvocateurs();
  TRef<IGestionSessionCourante> sessionCourante = FGestionSessions->GetAccesseurSessionCourante();
  TypeDependancesServicesLogin d;
  d.Interlocuteur = FInterlocuteur->CommeInterlocuteur();
  d.ListeProxies = FInterlocuteur->GetListeProxies();
  d.FabriqueCallbacks = fabrique.Get();
  d.InterlocuteurLocal = FInterlocuteurTube->CommeInterlocuteur();
  d.ListeProxiesLocale = FInterlocuteurTube->GetListeProxies();
  d.SessionCourante = sessionCourante.Get();
  d.Sessions = FGestionSessions.Get();
  d.Base = static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get());
  d.Journal = FJournalGestionJetons.Get();
  d.GestionnaireQuorlin = quorlin.Get();
  d.GestionnaireParToken = parToken.Get();
  d.DonneesLoginCommunes = donneesCommunes.Get();
  d.Memorisation = memorisation.Get();
  d.BlacklistageAdmin = blacklistageAdmin.Get();
  d.ParametresAS = TypeParametresAuthentificationAS::Lire(FParametres.Get());
  FServicesLogin = CreerServicesLoginControleur(d);
  FServicesLogin.emplace_back(static_cast<IBlacklistageAdminServeur*>(blacklistageAdmin.Get()));
}

struct TApplicationRoduruzivaVN::TDependancesLoginDelegation {
  TRef<IGestionDelegationDAuthentification> Delegations;
  TRef<IGestionCallbackPasserellesLogin> Passerelles;
  TRef<IGestionEvenementsLogin> Evenements;
  TRef<IGestionEnvoiMail> EnvoiMail;
};

TApplicationRoduruzivaVN::TDependancesLoginDelegation TApplicationRoduruzivaVN::DependancesLoginDelegation() {
  TDependancesLoginDelegation d;
  GetExtension(d.Delegations, false);
  GetExtension(d.Passerelles, false);
  GetExtension(d.Evenements, false);
  GetExtension(d.EnvoiMail, true);
  return d;
}

void TApplicationRoduruzivaVN::OffrirConfigurations(IServiceLoginConfigurable* AService) {
  for (const TRef<IInterface>& s : FServicesLogin)
    if (auto* manager = dynamic_cast<TManagerServiceLogin*>(s.Get())) manager->AjouterServiceConfigurable(AService);
}

void TApplicationRoduruzivaVN::CreerLoginCas() {
  using DA = TypeDelegationAuthentification;
  TRef<ISessionsClientsHttp> sessionsHttp;
  if (!GetExtension(sessionsHttp, true)) {
    sessionsHttp = TRef<ISessionsClientsHttp>(
        TSessionsClientsHttp::Creer(InformationApplication().Get(), DossierSpecial().Get(), true).Get());
    Enregistrer(ISessionsClientsHttp::IID, sessionsHttp.Get());
  }
  FSessionsClientsHttp = TRef<IInterface>(sessionsHttp.Get());
  IGestionBaseUtilisateurs* base = static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
      DA::daCAS, TRef<IInstanciateurDelegationAuthentification>(
                     Nouveau<TInstanciateurDelegationCasRoduruziva>(DossierSpecial().Get(), base, sessionsHttp.Get()))
                     .Get());

  const TDependancesLoginDelegation d = DependancesLoginDelegation();
  // Blocks of their own kind: a block another protocol sealed never logs in here.
  TRef<IGestionDonneesLogin> donnees(Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginCAS"));
  TRef<TGestionnaireLoginServeurCAS> gestionnaire(Nouveau<TGestionnaireLoginServeurCAS>(
      FInterlocuteur->CommeInterlocuteur(), d.Passerelles.Get(), base, d.Evenements.Get(), FJournalGestionJetons.Get(),
      FGestionSessions.Get(), d.Delegations.Get(), donnees.Get()));
  gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(base, d.EnvoiMail.Get()));
  FGestionnaireLoginCas = TRef<IInterface>(static_cast<IGestionnaireLoginServeurCAS*>(gestionnaire.Get()));
  Enregistrer(IGestionnaireLoginServeurCAS::IID, static_cast<IGestionnaireLoginServeurCAS*>(gestionnaire.Get()));

  TRef<IFabriqueInvocateursInterlocuteurs> fabrique = FInterlocuteur->GetFabriqueInvocateurs();
  TRef<TServiceLoginCAS> service(Nouveau<TServiceLoginCAS>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(),
      FInterlocuteur->CommeInterlocuteur(), gestionnaire.Get(), d.Delegations.Get(), fabrique.Get(),
      FJournalGestionJetons.Get()));
  FServicesLogin.emplace_back(static_cast<IServiceLoginCAS*>(service.Get()));
  // The clients learn the active CAS delegations from the login manager service.
  OffrirConfigurations(static_cast<IServiceLoginConfigurable*>(service.Get()));
  // The delegations themselves are built when the controller goes into service.
}

void TApplicationRoduruzivaVN::CreerLoginSaml() {
  using DA = TypeDelegationAuthentification;
  IGestionBaseUtilisateurs* base = static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
      DA::daSAML, TRef<IInstanciateurDelegationAuthentification>(
                      Nouveau<TInstanciateurDelegationSamlRoduruziva>(DossierSpecial().Get(), base))
                      .Get());
  const TDependancesLoginDelegation d = DependancesLoginDelegation();
  // Blocks of their own kind: a block another protocol sealed never logs in here.
  TRef<IGestionDonneesLogin> donnees(Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginSaml"));
  TRef<TGestionnaireLoginServeurSaml> gestionnaire(Nouveau<TGestionnaireLoginServeurSaml>(
      d.Passerelles.Get(), base, d.Evenements.Get(), FJournalGestionJetons.Get(), FGestionSessions.Get(),
      d.Delegations.Get()));
  gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(base, d.EnvoiMail.Get()));
  FGestionnaireLoginSaml = TRef<IInterface>(static_cast<IGestionnaireLoginServeurSaml*>(gestionnaire.Get()));
  Enregistrer(IGestionnaireLoginServeurSaml::IID, static_cast<IGestionnaireLoginServeurSaml*>(gestionnaire.Get()));

  TRef<TServiceLoginSaml> service(Nouveau<TServiceLoginSaml>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(),
      FInterlocuteur->CommeInterlocuteur(), static_cast<IGestionnaireLoginServeurSaml*>(gestionnaire.Get()),
      d.Delegations.Get(), donnees.Get(), FJournalGestionJetons.Get()));
  FServicesLogin.emplace_back(static_cast<IServiceLoginSaml*>(service.Get()));
  // The clients learn the active SAML delegations and their login addresses
  // from the login manager service.
  OffrirConfigurations(static_cast<IServiceLoginConfigurable*>(service.Get()));
}

void TApplicationRoduruzivaVN::CreerLoginWsFed() {
  using DA = TypeDelegationAuthentification;
  IGestionBaseUtilisateurs* base = static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
      DA::daWsFed, TRef<IInstanciateurDelegationAuthentification>(
                       Nouveau<TInstanciateurDelegationWsFedRoduruziva>(DossierSpecial().Get(), base))
                       .Get());

  const TDependancesLoginDelegation d = DependancesLoginDelegation();
  TRef<TGestionnaireLoginServeurWsFed> gestionnaire(Nouveau<TGestionnaireLoginServeurWsFed>(
      d.Passerelles.Get(), base, d.Evenements.Get(), FJournalGestionJetons.Get(), FGestionSessions.Get(),
      d.Delegations.Get()));
  gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(base, d.EnvoiMail.Get()));
  FGestionnaireLoginWsFed = TRef<IInterface>(static_cast<IGestionnaireLoginServeurWsFed*>(gestionnaire.Get()));
  Enregistrer(IGestionnaireLoginServeurWsFed::IID, static_cast<IGestionnaireLoginServeurWsFed*>(gestionnaire.Get()));

  // Blocks of their own kind: a block another protocol sealed never logs in here.
  TRef<IGestionDonneesLogin> donnees(Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginWsFed"));
  TRef<TServiceLoginWsFed> service(Nouveau<TServiceLoginWsFed>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(),
      FInterlocuteur->CommeInterlocuteur(), static_cast<IGestionnaireLoginServeurWsFed*>(gestionnaire.Get()),
      d.Delegations.Get(), FJournalGestionJetons.Get(), donnees.Get()));
  FServicesLogin.emplace_back(static_cast<IServiceLoginWsFed*>(service.Get()));
  OffrirConfigurations(static_cast<IServiceLoginConfigurable*>(service.Get()));
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique = FInterlocuteur->GetFabriqueInvocateurs();
  TRef<TServiceWsFederationAsync> metadata(Nouveau<TServiceWsFederationAsync>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(), d.Delegations.Get(),
      fabrique.Get()));
  FServicesLogin.emplace_back(static_cast<IServiceWsFederationAsync*>(metadata.Get()));
}

// --- Delegation settings of the data-exchange programs ----------------------------

void TApplicationRoduruzivaVN::CreerServiceParametrageDelegation() {
  // On the programs' peer, where those programs log in; released with the
  // login services.
  TRef<IGestionDelegationDAuthentification> delegations;
  GetExtension(delegations, false);
  TRef<TServiceParametrageDelegation> service(Nouveau<TServiceParametrageDelegation>(
      FInterlocuteur->GetListeProxies(), FGestionSessions->GetAccesseurSessionCourante().Get(), delegations.Get()));
  FServicesLogin.emplace_back(static_cast<IServiceParametrageDelegation*>(service.Get()));
}

void TApplicationRoduruzivaVN::ChargerBaseUtilisateurs() {
  // The base is published on the pipe's peer: its services there, its
  // commands to the peers that fetched it.
  FInstanciateurBase->DefinirInterlocuteurBase(FInterlocuteurTube->CommeInterlocuteur());
  FGestionBase->CreerBase();
  // Reading saves the base whole when the file needs it: the commands
  // appended during the last run are folded into the file, a file of another
  // version or changed while read is made current; a current file is left
  // as it is, the next commits appended to it.  The application's session creates
  // what the base lacks, then leaves the thread: a peer's call runs in the
  // peer's own session or in none.
  FGestionSessions->CreerSessionApplicative();
  int32_t resultat = robuEchec;
  try {
    resultat = FGestionBase->OuvrirBase(true, false, false);
  } catch (...) {
    FGestionSessions->ChangerSessionCourante(nullptr, 0);
    throw;
  }
  FGestionSessions->ChangerSessionCourante(nullptr, 0);
  FResultatOuvertureBase = resultat;
  if (resultat == robuIllisibleRecreee)
    Journaliser(2, Res(RS_ErreurChargementUtilisateurs) + u" - " + Res(RS_UtilisateursSupprimes));
  else if (resultat != robuLue && resultat != robuCreee)
    throw Exception(FGestionBase->DernierMessage().empty()
                        ? Res(RS_ProblemeFichierProfils)
                        : Res(RS_ProblemeFichierProfils) + u" : " + FGestionBase->DernierMessage());
  // From now on each commit is appended to the file before it holds.
  FGestionBase->NetBaseUTI()->SetEcritureDirecte(true);
  TListeProxiesServicesInvocables* liste = FInterlocuteurTube->GetListeProxies();
  TRef<IAttente> attente;
  GetExtension(attente, false);
  // A session opened by a login is served once its account securing is
  // done, which only this service can finish: it is offered wherever the
  // programs log in, on the network as on the local pipe.
  for (TInterlocuteurServiceCommunication* pair : {FInterlocuteur.Get(), FInterlocuteurTube.Get()})
    FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceGestionSecurisationCompte*>(
        Nouveau<TServiceGestionSecurisationCompte>(pair->GetListeProxies(),
                                                   FGestionSessions->GetAccesseurSessionCourante().Get(),
                                                   attente.Get()))));
  FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceRecupBaseUtilisateurs*>(
      Nouveau<TServiceRecupBaseUtilisateurs>(
          liste, FGestionSessions->GetAccesseurSessionCourante().Get(),
          static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get()), FInterlocuteurTube->GetFabriqueInvocateurs().Get()))));
  // The remote administration's services over the base.
  TRef<IAdminJournalEvenement> journal;
  GetExtension(journal, false);
  FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceASGestionUtilisateurs*>(
      Nouveau<TServiceASGestionUtilisateurs>(liste, FGestionSessions->GetAccesseurSessionCourante().Get(),
                                             static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get()),
                                             journal.Get()))));
  // The operations journal's pages for the consoles' journal page.
  FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceFournisseurJournalEvenements*>(
      Nouveau<TServiceFournisseurJournalEvenements>(liste, journal.Get()))));
  // The publication's state, settings and commands for the consoles.
  FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceASPublicationServeur*>(
      Nouveau<TServiceASPublicationServeur>(liste, FGestionSessions->GetAccesseurSessionCourante().Get(),
                                            FPublication.Get()))));
  TRef<IEtatMiseEnServiceControleur> miseEnService(Nouveau<detail_controleur::TMiseEnServiceControleur>(this));
  FServicesControleurBase.push_back(TRef<IInterface>(static_cast<IServiceASImportUtilisateurs*>(
      Nouveau<TServiceASImportUtilisateurs>(liste, FGestionSessions->GetAccesseurSessionCourante().Get(),
                                            miseEnService.Get(),
                                            static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get())))));
}

void TApplicationRoduruzivaVN::MettreEnService() {
  // An unconfigured controller stays off the network.
  const bool superAdministrateur = FGestionBase->BaseXiUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false);
  if (!OptionsLibrairies.debug && !superAdministrateur) return;
  try {
    FPublication->MettreEnService(TypeContexteActivation{});
  } catch (const Exception&) {
    // Recorded in the operations journal; a failed announcement leaves the
    // controller listening, and the administrator can try again.
  }
}

void TApplicationRoduruzivaVN::Demarrer() {
  if (auto* arret = dynamic_cast<TGestionArretAppBoucle*>(FGestionArret.Get())) arret->SignalerArretEnCours(false);
  TApplicationCommuneQuorlin::Demarrer();
  // A pending update is installed before anyone is served: the update
  // service then stops the controller.
  if (FClientSvcMaj) {
    FClientSvcMaj->Demarrer();
    if (FClientSvcMaj->MettreAJourVersDerniereVersion(true)) return;
  }
  if (FAdministrationADistance) FAdministrationADistance->Demarrer(DemarrageDeclarerServeur);
  std::vector<String> annonces;
  detail_controleur::DiffererAnnonces(&annonces);
  struct TFinAnnonces {
    ~TFinAnnonces() { detail_controleur::DiffererAnnonces(nullptr); }
  } finAnnonces;
  if (!FAvertissementDisque.empty()) detail_controleur::AnnoncerEtape(FAvertissementDisque);
  for (const String& ligne : FAnnoncesInitialisation) detail_controleur::AnnoncerEtape(ligne);
  FAnnoncesInitialisation.clear();
  ChargerBaseUtilisateurs();
  detail_controleur::AnnoncerEtape(
      Format(Res(FResultatOuvertureBase == robuCreee ? RS_AnnonceBaseCreee_D : RS_AnnonceBaseLue_D),
             {FGestionBase->BaseXiUTI()->Utilisateur()->NbArticles()}));
  CreerAuxiliairesDelegations();
  DemarrerMessagerie();
  DemarrerBaseEmailsEnvoyes();
  CreerExportStatistiques();
  CreerSiteAdministration();
  FInterlocuteurTube->GetConnecteur()->Activer(true);
  detail_controleur::AnnoncerEtape(Format(
      Res(RS_AnnonceSocketLocal_S),
      {U(CheminEcouteTubeNomme(NomTubeAdministration(InformationApplication().Get(), FParametresServiceNT.Get())))}));
  if (FAdministrationADistance) FAdministrationADistance->Demarrer(DemarrageOuvrirCanaux | DemarrageSignalerConsoles);
  MettreEnService();
  AnnoncerTcp();
  FEtatAnnonce = true;
  if (!EstEnService() && !FGestionBase->BaseXiUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false)) {
    TRef<ITachePlanifiee> attente(Nouveau<TTacheAttenteSuperAdministrateur>(this));
    attente->SetPeriode(1.0 / 86400);
    attente->SetDateDebut(TTachePlanifiee::Maintenant() + attente->GetPeriode());
    attente->SetActif(true);
    FTacheAttenteSuperAdministrateur = TRef<IInterface>(attente.Get());
  }
  AnnoncerSiteAdministration();
  TRef<IPersistanceEmpreinteCertificats> empreintes;
  if (GetExtension(empreintes, true)) empreintes->SetRechiffrementUrgence(false);
  TSingletonServiceNTQuorlin::SetStatutDemarre();
  // The base is read: the heap's start-up reserve and its filler end.
  TerminerPreparationTas();
  Journaliser(0, Res(FResultatOuvertureBase == robuCreee ? RS_PremierDemarrageControleur : RS_RedemarrageControleur));
  for (const String& ligne : detail_controleur::DiffererAnnonces(nullptr)) detail_controleur::Annoncer(ligne);
  detail_controleur::Annoncer(Res(RS_AnnoncePret));
}

void TApplicationRoduruzivaVN::Arreter() {
  TSingletonServiceNTQuorlin::SetStatutArretEnCours(detail_controleur::KAttenteServiceMs);
  FTacheAttenteSuperAdministrateur = nullptr;
  // The sessions closed from now on leave no reconnection token behind.
  TGestionSecurisationCompteServeur::SignalerArretApplication(true);
  // Out of service before anything closes: the programs are told why.
  if (FPublication && FPublication->EstEnService()) {
    try {
      FPublication->ArreterMiseEnService(
          TypeContexteDesactivation{TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur, false});
    } catch (const Exception&) {
      // Recorded in the operations journal; the stop goes on.
    }
  }
  // While the loop's quit request stands, every wait gives up at once: the
  // communication services would never see their own end.  Each wait below
  // is bounded by its service's own delay.  A stop asked again from now on
  // (a second signal, a console) is the one under way.
  if (auto* arret = dynamic_cast<TGestionArretAppBoucle*>(FGestionArret.Get())) arret->SignalerArretEnCours(true);
  Boucle().AnnulerQuitter();
  LibererSiteAdministration();
  if (FAdministrationADistance) FAdministrationADistance->Liberer();
  TRef<IGestionnaireInterlocuteurs> interlocuteurs;
  if (GetExtension(interlocuteurs, true)) interlocuteurs->FermerTout();
  FServicesControleurBase.clear();
  FServicesBlocsCles.clear();
  FServicesLogin.clear();
  ArreterMessagerie();
  ArreterBaseEmailsEnvoyes();
  if (FGestionBase) FGestionBase->LibererBase();
  FGestionInstancesApplication = nullptr;
  Journaliser(0, Res(RS_ArretControleur));
  if (FTraitementDiffere) FTraitementDiffere->Arreter();
  FDiffuseurMajProgrammee.reset();
  if (FClientSvcMaj) FClientSvcMaj->Arreter();
  TFabriqueDelegationAuthentification::Nettoyer();
  TInstanciateurParametresDelegationMetadata::DefinirContexte(nullptr, nullptr);
  FEtatAnnonce = false;
  TApplicationCommuneQuorlin::Arreter();
}

void TApplicationRoduruzivaVN::Finaliser() {
  LibererSiteAdministration();
  for (auto it = FEnregistrees.rbegin(); it != FEnregistrees.rend(); ++it) SupprimerExtension(*it);
  FEnregistrees.clear();
  LibererRapportsEtNotifications();
  // The journals leave the export's list before they close.
  if (FListeFournisseursLog) FListeFournisseursLog->Vider();
  FListeFournisseursLog = nullptr;
  TSingletonServiceNTQuorlin::ResetParametresServiceNT();
  if (FGestionArretInstallee) InstallerGestionArret(nullptr);
  FGestionArretInstallee = false;
  FAbonneurPourNotifieurInitialisation = nullptr;
  FActivation = nullptr;
  FTacheAttenteSuperAdministrateur = nullptr;
  FPublication = nullptr;
  FEcouteurPublication = nullptr;
  if (FAdministrationADistance) FAdministrationADistance->Liberer();
  FAdministrationADistance = nullptr;
  FServiceSecuriteTCP = nullptr;
  FServicesBlocsCles.clear();
  FServicesLogin.clear();
  FChiffrementBlocs = nullptr;
  FServiceSignalementPasserelle = nullptr;
  FGestionnaireLoginCas = nullptr;
  FGestionnaireLoginSaml = nullptr;
  FGestionnaireLoginWsFed = nullptr;
  FSessionsClientsHttp = nullptr;
  FGestionnaireLoginParToken = nullptr;
  FGestionnaireLoginQuorlin = nullptr;
  FDonneesLogin = nullptr;
  FPasserellesLogin = nullptr;
  FJournalGestionJetons = nullptr;
  FGestionDelegations = nullptr;
  FJournalDelegations = nullptr;
  FBlacklistage = nullptr;
  FDiffuseurMajProgrammee.reset();
  FClientSvcMaj = nullptr;
  FServicesMessagerie.clear();
  FGestionBBEE = nullptr;
  FConfigurationBBEE = nullptr;
  FDeconnexionsBBEE = nullptr;
  FProfilsMessagerie = nullptr;
  FGestionEnvoiMail = nullptr;
  FEnvoiMailAsync = nullptr;
  FStockageMessagerie = nullptr;
  FJournalEMail = nullptr;
  FSessionsHttpMessagerie = nullptr;
  FInterlocuteurTube = nullptr;
  FConnecteurTube = nullptr;
  FInterlocuteur = nullptr;
  FConnecteur = nullptr;
  FServeur = nullptr;
  // The base's manager holds its instanciator, whose administrators' rights
  // reach the manager again: the loop is cut, or the base, its mail and the
  // threads behind them would outlive the application.
  if (FInstanciateurBase) FInstanciateurBase->DefinirDroitsFonctionnels(nullptr);
  FGestionBase = nullptr;
  FInstanciateurBase = nullptr;
  if (FGestionSessions) FGestionSessions->Finaliser();
  FGestionSessions = nullptr;
  TGestionSecurisationCompteServeur::SignalerArretApplication(false);
  FTraitementDiffere = nullptr;
  FParametres = nullptr;
  FFichiersTemporaires = nullptr;
  FParametresServiceNT = nullptr;
  FGestionArret = nullptr;
  FGestionInstancesApplication = nullptr;
  if (!FInstanceRefusee) TApplicationCommuneQuorlin::Finaliser();
}

// --- the administration site ---------------------------------------------------------------------

void TApplicationRoduruzivaVN::CreerSiteAdministration() {
  TRef<IInformationApplication> information = InformationApplication();
  for (const String& message : AppliquerBlocsIpConsoleHebergement(FParametres.Get())) Journaliser(2, message);
  // The monitoring source: the machine's encryption certificate and the
  // outbox base's state.
  TRef<IPersistanceEmpreinteCertificats> empreintes;
  GetExtension(empreintes, false);
  TRef<IGestionBaseBBEE> bbee = Supports<IGestionBaseBBEE>(FGestionBBEE);
  TRef<IEtatBaseBEESurveillance> etatBBEE;
  if (bbee) etatBBEE = TRef<IEtatBaseBEESurveillance>(Nouveau<TEtatBaseBBEESurveillance>(bbee.Get()));
  TRef<IInfosSurveillanceServeur> surveillance(Nouveau<TInfosSurveillanceRoduruzivaVN>(
      information.Get(), CreerGestionChiffrementAsymServeur(empreintes.Get(), EmplacementMagasinMachine).Get(),
      etatBBEE.Get()));
  FSurveillance = TRef<IInterface>(surveillance.Get());
  TRef<IAuxSWUrlTelechargement> urls(Nouveau<TAuxSWUrlTelechargement>());
  FUrlTelechargement = TRef<IInterface>(urls.Get());
  // The publication service joins the administration services.
  InscrireServiceAdministrationPublication();

  TypeExtensionsAdministrationADistanceHttp e;
  e.FInformationApplication = information;
  e.FPersistanceParametres = FParametres;
  e.FGestionSessions = FGestionSessions;
  e.FSurveillance = surveillance;
  if (FClientSvcMaj) e.FClientSvcMaj = TRef<IClientSvcMaj>(static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(FClientSvcMaj.Get())));
  e.FAdministrationADistance = FAdministrationADistance;
  GetExtension(e.FListePersistanceParametres, true);
  e.FBaseUtilisateurs =
      TRef<IGestionBaseUtilisateurs>(static_cast<IGestionNetBaseUtilisateurs*>(FGestionBase.Get()));
  e.FEmpreintesCertificats = empreintes;
  GetExtension(e.FSessionsClientsHttp, true);
  GetExtension(e.FJournalAdmin, true);
  GetExtension(e.FGestionParametresServiceWebAdmin, false);
  e.FListeFournisseursLog = FListeFournisseursLog;
  e.FDossierSpecial = DossierSpecial();

  TypeServicesAdministrationHttpRoduruziva s;
  s.JournalEMail = FJournalEMail;
  GetExtension(s.Delegations, true);
  GetExtension(s.BlackListage, true);
  GetExtension(s.StockageParametresInternet, true);
  GetExtension(s.AuxWsFed, true);
  GetExtension(s.AuxCas, true);
  GetExtension(s.AuxSaml, true);
  GetExtension(s.AuxDelegations, true);
  GetExtension(s.VerificateurMetadata, true);
  GetExtension(s.StatistiquesHebergement, true);
  GetExtension(s.MemorisationLoginsServices, true);
  s.GestionBaseBBEE = bbee;
  GetExtension(s.ConfigurationBaseBBEE, true);
  s.Publication = FPublication;
  GetExtension(s.ParametresClientRiche, true);
  s.UrlTelechargement = urls;
  GetExtension(s.Repertoires, true);
  GetExtension(s.EnvoiMail, true);
  GetExtension(s.EnvoiCourriersAsync, true);
  GetExtension(s.ActivationFonctionnalite, true);
  GetExtension(s.BlacklistageParLogin, true);
  s.GestionArret = Supports<IGestionArretApp>(FGestionArret);

  TRef<INotifieurMessagesServeur> messages;
  GetExtension(messages, true);
  TRef<IAttente> attente;
  GetExtension(attente, true);
  String journaux = DossierSpecial()->GetDossierTravail();
  if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
  FConteneurProjets = std::make_unique<TConteneurProjetsHttp>();
  // The controller serves its programs without its site: a site that cannot
  // be made is reported, and the rest starts.
  try {
    FSiteAdministration = TRef<TAdministrationHttpRoduruzivaVN>(Nouveau<TAdministrationHttpRoduruzivaVN>(
        e, journaux + SousDossierJournauxConsoleRoduruziva, messages.Get(), FConteneurProjets.get(), s,
        attente.Get()));
  } catch (const Exception& erreur) {
    // The operations journal's error reaches standard error already.
    const String message = Format(Res(RS_SiteAdministrationIndisponible_S), {erreur.Message()});
    Journaliser(2, message);
    detail_controleur::JournaliserErreurSysteme(message);
    FConteneurProjets.reset();
    return;
  }
  // The console is where the site's root and bare path lead.
  FSiteAdministration->GetServeur()->SetPageAccueil(u"index.html");
  // An HTTPS site whose port has no certificate bound shows the one the
  // controller made for TLS on TCP.
  FSiteAdministration->SetCertificatAutoSigne(journaux + NomFichierCertificatAdministrationADistance,
                                              TParametresServiceWebAdmin::NomMachineComplet());
  // It listens only where the web administration is switched on; a failure
  // to listen is reported by the site and leaves the controller running.
  if (e.FGestionParametresServiceWebAdmin->GetAdministrable() != 0) FSiteAdministration->Demarrer();
}

void TApplicationRoduruzivaVN::AnnoncerTcp() {
  if (EcouteTcp()) {
    detail_controleur::AnnoncerEtape(Format(Res(RS_AnnonceTcpEcoute_SD),
                                       {FPublication->GetAdresseEcoute(), static_cast<int32_t>(FPublication->GetPortTCP())}));
  } else if (!FGestionBase->BaseXiUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false)) {
    detail_controleur::AnnoncerEtape(Format(Res(RS_AnnonceTcpAttenteSuperAdministrateur_S),
                                       {detail_controleur::CheminScriptAdministrateur(u"premier-super-administrateur.sh")}));
  } else {
    detail_controleur::AnnoncerEtape(Res(RS_AnnonceTcpFerme));
  }
}

void TApplicationRoduruzivaVN::AnnoncerEtatPublication(bool AEnService) {
  // The start says where it stands itself, once its base is read.
  if (!FEtatAnnonce) return;
  if (AEnService) {
    if (TRef<ITachePlanifiee> attente = Supports<ITachePlanifiee>(FTacheAttenteSuperAdministrateur))
      attente->SetActif(false);
    AnnoncerTcp();
  } else {
    detail_controleur::AnnoncerEtape(Res(RS_AnnonceTcpHorsService));
  }
}

bool TApplicationRoduruzivaVN::SurveillerAttenteSuperAdministrateur() {
  if (!FGestionBase || !FGestionBase->BaseXiUTI() ||
      !FGestionBase->BaseXiUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false))
    return false;
  if (!EstEnService()) detail_controleur::AnnoncerEtape(Res(RS_AnnonceSuperAdministrateurCree));
  return true;
}

void TApplicationRoduruzivaVN::AnnoncerSiteAdministration() {
  TRef<IGestionParametresServiceWebAdmin> webAdmin;
  GetExtension(webAdmin, false);
  if (webAdmin->GetAdministrable() == 0) {
    detail_controleur::AnnoncerEtape(Format(Res(RS_AnnonceSiteInactif_SS),
                                       {detail_controleur::CheminScriptAdministrateur(u"activer-site-https.py"),
                                        FFichierParametres}));
    return;
  }
  if (!FSiteAdministration || !FSiteAdministration->EstActif()) {
    // Its cause went to the journal, hence just above.
    detail_controleur::AnnoncerEtape(Res(RS_AnnonceSiteEnEchec));
    return;
  }
  const bool https = webAdmin->GetSecurise();
  String chemin = webAdmin->GetRacineURL();
  while (!chemin.empty() && chemin.back() == u'/') chemin.pop_back();
  detail_controleur::AnnoncerEtape(
      Format(Res(RS_AnnonceSiteActif_SSDS),
             {String(https ? u"https" : u"http"), TParametresServiceWebAdmin::NomMachineComplet(),
              static_cast<int32_t>(FSiteAdministration->GetServeur()->PortEcoute()), chemin}));
  if (FSiteAdministration->UtiliseCertificatAutoSigne()) {
    String journaux = DossierSpecial()->GetDossierTravail();
    if (!journaux.empty() && journaux.back() != u'/') journaux += u'/';
    detail_controleur::AnnoncerEtape(
        Format(Res(RS_AnnonceSiteCertificatAutoSigne_S), {journaux + NomFichierCertificatAdministrationADistance}));
  }
}

void TApplicationRoduruzivaVN::LibererSiteAdministration() {
  // Its SOAP services go first, then its server.
  FSiteAdministration = nullptr;
  FConteneurProjets.reset();
  FUrlTelechargement = nullptr;
  FSurveillance = nullptr;
}

int ExecuterControleurRoduruzivaVN(IInformationApplication* AInformation) {
  TApplicationRoduruzivaVN application(AInformation, nullptr);
  application.Execute();
  return application.StatutSortie();
}

} // namespace Quorlin
