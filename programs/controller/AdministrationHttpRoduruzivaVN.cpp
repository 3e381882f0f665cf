/*
 * Builds the controller's web administration site on top of the generic remote administration
 * site, which supplies the router, journals and SOAP registration that the overrides here extend.
 * The site holds references to its optional services and feeds them, together with the base's
 * extensions, to the SOAP layer through a temporary dictionary keyed by interface identifier. The
 * project container is borrowed: the site fills it and detaches its callback on destruction.
 * Besides the site, a free function turns a setting into the hosting console's allowed IP blocks,
 * and a request handler checks the caller's session before merging an uploaded profiles file and
 * answering in JSON.
 */
#include "programs/controller/AdministrationHttpRoduruzivaVN.h"

#include "application/ActivationFonctionnalite.h"
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/I_GestionnaireRepertoire.h"
#include "application/ParametresConnexionClientRiche.h"
#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/GestionArretApp.h"
#include "common/foundation/InformationApplication.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/EntitesSgml.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/I_Resultat.h"
#include "communication/AdressesIp.h"
#include "foundation/XMLUtils.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Path.h"
#include "http/console/ConteneurProjetsHttp.h"
#include "http/console/GenerationPageHtml.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/soap/SWGestionUtilisateurs.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/handlers/TraitementRequeteInstallClientRiche.h"
#include "http/journals/ListeJournauxHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/TraitementRequeteDownloadConfigurationSaml.h"
#include "login/administration/AuxSWGestionCASWsFed.h"
#include "login/administration/AuxSWGestionSaml.h"
#include "login/administration/TraitementRequeteDownloadConfigurationWsFed.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "operations/journals/I_CustomJournal.h"
#include "operations/update/ClientSvcMaj.h"
#include "outbox/ConfigurationGestionBaseBBEE.h"
#include "outbox/GestionBaseBBEE.h"
#include "platform/rtl/Flux.h"
#include "platform/systeme/CreationDossiers.h"
#include "publication/AdminServeurPublication.h"
#include "publication/GestionStatistiquesHebergement.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "security/SessionsClientsHttp.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/delegation/AuxSWGestionDelegationsAuthentification.h"
#include "sessions/delegation/VerificateurMetadata.h"
#include "sessions/login/I_MemorisationLoginsServices.h"
#include "sessions/rights/Droits.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/services/ServiceImportBaseUtilisateurs.h"
#include "web/projects/FichierVirtuelProjetHttp.h"
#include "web/projects/ProjetHttp.h"
#include "web/projects/ProjetHttpDebug.h"
#include "web/translations/TraductionsRoduruziva.h"

namespace Quorlin {

namespace {

// The site's path is set before the base reads where it is published.
const TypeExtensionsAdministrationADistanceHttp& AdminHttpRoduruzivaExtensions(
    const TypeExtensionsAdministrationADistanceHttp& AExtensions) {
  // Runs while the constructor's arguments for the base class are being evaluated, so it must not
  // touch the site object, which does not exist yet. The parameters object is modified in place
  // through its reference, and the same extensions are returned so the call can stand inside the
  // initializer list.
  if (AExtensions.FGestionParametresServiceWebAdmin)
    AExtensions.FGestionParametresServiceWebAdmin->SetRacineURL(CheminSiteAdministrationRoduruziva);
  return AExtensions;
}

// Adds a service under its interface identifier unless the reference is nil or the identifier is
// already known. The first registration therefore wins: a later service with the same interface is
// skipped, which makes the order of the calls in EnregistrerServicesSoap significant.
template <class I> void AdminHttpRoduruzivaAjouter(TDictionnaireExtensions& ADictionnaire, const TRef<I>& AService) {
  if (AService && !ADictionnaire.Connait(I::IID)) ADictionnaire.AjouterExtension(I::IID, AService.Get());
}

} // namespace

// ---------------------------------------------------------------------------

std::vector<String> AppliquerBlocsIpConsoleHebergement(IPersistanceParametresApplicatif* AParametres) {
  // A nil parameters object or an absent node leaves the text empty; the function then still goes
  // through to the end and applies an empty list, so that blocks set by an earlier call do not
  // linger.
  String texte;
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (AParametres && AParametres->AtteindreNoeud(NoeudBlocsIpConsoleHebergement, noeud, modele, version))
    texte = TXMLUtils::ValeurTexte(noeud, u"", u"");
  std::vector<String> messages;
  TypePlagesIp plages;
  String courant;
  for (char16_t c : texte + u";") {
    if (c != u';' && c != u',' && c > u' ') {
      courant += c;
      continue;
    }
    // Consecutive separators, or one at the very start, produce no entry and hence no message.
    if (courant.empty()) continue;
    TypeBlocIp bloc;
    if (TryChaineVersBlocIp(courant, bloc)) AjouterPlageIp(plages, bloc.Plage);
    else messages.push_back(Format(Res(RS_PasUnBlocIp_S), {courant}));
    courant.clear();
  }
  // The ranges are converted back to blocks and handed over once, after the whole text has been
  // read, rather than entry by entry.
  DefinirBlocsIpConsoleHebergement(PlagesVersBlocs(plages));
  return messages;
}

// ---------------------------------------------------------------------------

TypeServicesAdministrationHttpRoduruziva::TypeServicesAdministrationHttpRoduruziva() = default;
// The copy operations and the destructor are defaulted here, not in the header, because the header
// merely forward-declares the interfaces that the references point to, while their full
// definitions are included above.
TypeServicesAdministrationHttpRoduruziva::TypeServicesAdministrationHttpRoduruziva(
    const TypeServicesAdministrationHttpRoduruziva&) = default;
TypeServicesAdministrationHttpRoduruziva& TypeServicesAdministrationHttpRoduruziva::operator=(
    const TypeServicesAdministrationHttpRoduruziva&) = default;
TypeServicesAdministrationHttpRoduruziva::~TypeServicesAdministrationHttpRoduruziva() = default;

// ---------------------------------------------------------------------------

TAdministrationHttpRoduruzivaVN::TAdministrationHttpRoduruzivaVN(
    const TypeExtensionsAdministrationADistanceHttp& AExtensions, const String& ACheminJournaux,
    INotifieurMessagesServeur* ANotifieurMessages, TConteneurProjetsHttp* AConteneur,
    const TypeServicesAdministrationHttpRoduruziva& AServices, IAttente* AAttente)
    : TAdministrationADistanceHttp(NomSiteAdministrationRoduruziva, AdminHttpRoduruzivaExtensions(AExtensions),
                                   ACheminJournaux, ANotifieurMessages, AConteneur, AConteneur,
                                   NamespaceServicesAdministration, PrefixeActionSoapAdministration, NomsWsdlSite(),
                                   AAttente),
      FServices(AServices), FConteneurProjets(AConteneur) {}

TAdministrationHttpRoduruzivaVN::~TAdministrationHttpRoduruzivaVN() {
  // The flag is set once registration has gone through, so a site whose registration threw, or
  // never ran, releases nothing here. Doing it in the destructor's body matters: FServices and the
  // base's members are destroyed after it, so the references the site holds on those services are
  // still in place during the release.
  if (FServicesEnregistres) LibererServicesAdministration();
  FServicesEnregistres = false;
  // The container outlives the site: it no longer reports through it.
  if (FConteneurProjets) FConteneurProjets->SetCallbackMessage(nullptr);
}

// Takes the folder of the running program and appends the declaration's relative path: a program
// at "/opt/vn/controleur" gives "/opt/vn/wwwroot/AdministrationRoduruziva/Declaration/main.xml". A
// program path without a slash leaves the folder empty.
String TAdministrationHttpRoduruzivaVN::FichierDeclarationDebug() {
  const String programme = TPath::FichierProgramme();
  const size_t barre = programme.rfind(u'/');
  return TPath::Make(barre == String::npos ? String() : programme.substr(0, barre), DeclarationDebugConsoleRoduruziva);
}

// Without a container there is nothing to fill, and the other project methods make the same test,
// so a site can be built with a null one. The callback installed below captures this site, which
// is why the destructor must clear it.
void TAdministrationHttpRoduruzivaVN::ChargerProjets() {
  if (!FConteneurProjets) return;
  // What the container reports (the developer project's errors on a page
  // load) reaches the administrators as the site's own failures do.
  FConteneurProjets->SetCallbackMessage(
      [this](const String& ATitre, const String& AMessage) { SignalerErreur(ATitre, AMessage); });
  // Each project gets its own translation script, built by the controller's
  // root block: kept once built in production, built again for each request
  // in developer mode.
  const TRef<IInformationApplication> information = FExtensions.FInformationApplication;
  // The lambda captures the reference by value: the factory outlives this method inside the
  // virtual files, and its own reference keeps the application information alive for as long as
  // blocks may be created.
  const TFonctionCreerBlocTraductionHttp creerBloc = [information]() -> TBlocTraductionRacineHttp* {
    return Nouveau<TGestionnaireTraductionRoduruziva>(information.Get());
  };
  // Both projects are added under this one identifier, the production one first.
  const String identifiant = ProjetConsoleAdministrationRoduruziva;
  TFichiersVirtuelsProjetHttp virtuelsProd{
      TRef<IFichierVirtuelProjetHttp>(Nouveau<TImplFichierVirtuelTraductions>(creerBloc, true))};
  FConteneurProjets->AjouterProjet(identifiant, std::make_unique<TProjetHttpProd>(identifiant, true, virtuelsProd),
                                   true);
  // Everything from here on concerns the debug project; in production the method ends with the
  // single project added above.
  if (!OptionsLibrairies.debug) return;
  // Developer mode: the project read from the source tree beside it, built
  // now only when the production files are not the ones served.
  TFichiersVirtuelsProjetHttp virtuelsDebug{
      TRef<IFichierVirtuelProjetHttp>(Nouveau<TImplFichierVirtuelTraductions>(creerBloc, false))};
  TRef<IPartieProtegeeHttp> partieProtegee(Nouveau<TGenerationPartieProtegeeHttpRoduruziva>());
  // The TypeScript compiler, when the project starts it, writes among the
  // site's journals.
  const String journaux = FCheminJournaux + u"/" + FNom;
  // The folder has to exist before the compiler's log is opened in it. Mode 0770 gives the owner
  // and the group full access and the other accounts none.
  CreerDossiersManquants(journaux, 0770);
  FConteneurProjets->AjouterProjet(identifiant,
                                   std::make_unique<TProjetHttpDebug>(FichierDeclarationDebug(), virtuelsDebug,
                                                                      partieProtegee, false, true,
                                                                      journaux + u"/" + JournalCompilationTSRoduruziva),
                                   !OptionsCommunProduitsFichiersInternet.ActiverLectureRessource);
}

// Without a container the answer is an empty string, meaning no loading error to report.
String TAdministrationHttpRoduruzivaVN::MessageErreursChargementProjets() {
  return FConteneurProjets ? FConteneurProjets->MessageErreursChargement(false) : String();
}

void TAdministrationHttpRoduruzivaVN::ArreterProjets() {
  if (FConteneurProjets) FConteneurProjets->ArreterServeur();
}

// Static because the constructor passes the list to the base class, before any member of this
// class is initialised.
std::vector<String> TAdministrationHttpRoduruzivaVN::NomsWsdlSite() {
  return {u"AdminRoduruziva",
          u"GestionStatistiques",
          u"GestionProfilsUtilisateurs",
          u"Debogage",
          u"UrlTelechargement",
          u"SurveillanceRoduruzivaVN",
          u"GestionWsFed",
          u"GestionSaml",
          u"ParametresAdministrationDistanceTcp",
          u"BaseBBEE",
          u"GestionCAS",
          u"GestionUtilisateurs",
          u"ParametresMiseAJourAutomatique",
          u"PublicationRoduruziva",
          u"GestionDelegationsAuthentification",
          u"ClientsHttp",
          u"ActivationFonctionnalite",
          u"GestionCertificats",
          u"ParametresSecurite",
          u"ParametresMessagerie",
          u"InfosServeurs",
          u"APropos"};
}

// The base goes first, then the mail journal is added to FJournaux. A mail journal that does not
// also implement IAdministrationJournal cannot be consulted here: it is neither added nor
// activated by this method.
void TAdministrationHttpRoduruzivaVN::InitialiserJournaux(const String& ACheminJournaux) {
  TAdministrationADistanceHttp::InitialiserJournaux(ACheminJournaux);
  // The mail journal is read with the site's own.
  if (TRef<IAdministrationJournal> mail = Supports<IAdministrationJournal>(FServices.JournalEMail)) {
    FServices.JournalEMail->SetActif(true);
    FJournaux->AjouterJournal(mail.Get(), String());
  }
}

// The base declares its own routes first, and those of this site are added to the same router.
// Each route pairs an HTTP method with a name, so "uploadfichier" is declared for POST and the
// pages and downloads for GET.
void TAdministrationHttpRoduruzivaVN::DeclarerTraitements() {
  TAdministrationADistanceHttp::DeclarerTraitements();
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, NomFichierParametresClientRiche,
                           Nouveau<TTraitementRequeteInstallClientRiche>());
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"index.html",
                           Nouveau<TTraitementRequeteAdministrationADistance>(
                               TitreConsoleAdministrationRoduruziva, EspaceConsoleAdministrationRoduruziva,
                               NomSiteAdministrationRoduruziva, GetSourcePages(), true, false));
  FAiguilleur->AjouterLien(
      TypeGenreRequeteHttp::GRH_Post, u"uploadfichier",
      Nouveau<TTraitementRequeteUploadProfils>(FExtensions.FBaseUtilisateurs.Get(), FExtensions.FGestionSessions.Get()));
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, RouteDownloadConfigurationWsFed,
                           Nouveau<TTraitementRequeteDownloadConfigurationWsFed>(FServices.Delegations.Get()));
  // The SAML download needs the administration interface of the delegation service, so its route
  // exists only when the service offers that interface. The WS-Federation route above is declared
  // in either case and takes the service as it is.
  if (TRef<IGestionDelegationDAuthentificationAdmin> admin =
          Supports<IGestionDelegationDAuthentificationAdmin>(FServices.Delegations))
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, RouteDownloadConfigurationSaml,
                             Nouveau<TTraitementRequeteDownloadConfigurationSaml>(admin.Get()));
}

// Gathers the dependencies in a local dictionary, registers the SOAP services with it, then
// empties it on both the normal and the failing path. The base's extensions go in before the
// site's own services, so where both supply the same interface the extension is kept.
void TAdministrationHttpRoduruzivaVN::EnregistrerServicesSoap() {
  TDictionnaireExtensions dependances;
  try {
    const TypeExtensionsAdministrationADistanceHttp& e = FExtensions;
    AdminHttpRoduruzivaAjouter(dependances, e.FSurveillance);
    AdminHttpRoduruzivaAjouter(dependances, e.FJournalAdmin);
    // The user base is entered under two identifiers, its main interface and, if it implements it,
    // the network one, so that a service can ask for either and reach the same object.
    if (e.FBaseUtilisateurs) {
      dependances.AjouterExtension(IGestionBaseUtilisateurs::IID, e.FBaseUtilisateurs.Get());
      if (TRef<IGestionNetBaseUtilisateurs> net = Supports<IGestionNetBaseUtilisateurs>(e.FBaseUtilisateurs))
        dependances.AjouterExtension(IGestionNetBaseUtilisateurs::IID, net.Get());
    }
    AdminHttpRoduruzivaAjouter(dependances, e.FClientSvcMaj);
    AdminHttpRoduruzivaAjouter(dependances, e.FAdministrationADistance);
    AdminHttpRoduruzivaAjouter(dependances, e.FListePersistanceParametres);
    AdminHttpRoduruzivaAjouter(dependances, e.FGestionSessions);
    AdminHttpRoduruzivaAjouter(dependances, e.FEmpreintesCertificats);
    AdminHttpRoduruzivaAjouter(dependances, e.FSessionsClientsHttp);
    AdminHttpRoduruzivaAjouter(dependances, e.FInformationApplication);
    AdminHttpRoduruzivaAjouter(dependances, e.FDossierSpecial);

    const TypeServicesAdministrationHttpRoduruziva& s = FServices;
    AdminHttpRoduruzivaAjouter(dependances, s.Delegations);
    AdminHttpRoduruzivaAjouter(dependances, s.BlackListage);
    AdminHttpRoduruzivaAjouter(dependances, s.StockageParametresInternet);
    AdminHttpRoduruzivaAjouter(dependances, s.AuxWsFed);
    AdminHttpRoduruzivaAjouter(dependances, s.AuxCas);
    AdminHttpRoduruzivaAjouter(dependances, s.AuxSaml);
    AdminHttpRoduruzivaAjouter(dependances, s.AuxDelegations);
    AdminHttpRoduruzivaAjouter(dependances, s.VerificateurMetadata);
    AdminHttpRoduruzivaAjouter(dependances, s.StatistiquesHebergement);
    AdminHttpRoduruzivaAjouter(dependances, s.MemorisationLoginsServices);
    AdminHttpRoduruzivaAjouter(dependances, s.GestionBaseBBEE);
    AdminHttpRoduruzivaAjouter(dependances, s.ConfigurationBaseBBEE);
    AdminHttpRoduruzivaAjouter(dependances, s.Publication);
    AdminHttpRoduruzivaAjouter(dependances, s.ParametresClientRiche);
    AdminHttpRoduruzivaAjouter(dependances, s.UrlTelechargement);
    AdminHttpRoduruzivaAjouter(dependances, s.Repertoires);
    AdminHttpRoduruzivaAjouter(dependances, s.EnvoiMail);
    AdminHttpRoduruzivaAjouter(dependances, s.EnvoiCourriersAsync);
    AdminHttpRoduruzivaAjouter(dependances, s.ActivationFonctionnalite);
    AdminHttpRoduruzivaAjouter(dependances, s.BlacklistageParLogin);
    AdminHttpRoduruzivaAjouter(dependances, s.GestionArret);

    EnregistrerServicesAdministration(&dependances);
    // Set after the registration call, never before: an exception leaves it false, and the
    // destructor then skips the release.
    FServicesEnregistres = true;
  } catch (...) {
    // The dictionary is emptied before the exception goes on to the caller, who learns of the
    // failure and decides what becomes of the site.
    dependances.Vider();
    throw;
  }
  dependances.Vider();
}

// ---------------------------------------------------------------------------

TTraitementRequeteUploadProfils::TTraitementRequeteUploadProfils(IGestionBaseUtilisateurs* ABase,
                                                                 IGestionSessionsUtilisateurs* ASessions)
    : FBase(ABase), FSessions(ASessions) {
  // Bounds the posted body at 10485760 bytes, that is 10 × 1024 × 1024 or 10 MiB. It is set at
  // construction, hence before the handler can receive a request.
  SetTailleMaxPost(TailleMaxUploadProfils);
}

TTraitementRequeteUploadProfils::~TTraitementRequeteUploadProfils() = default;

bool TTraitementRequeteUploadProfils::AppelantAutorise(TEchangeConnexionHttp* AEchange) {
  // The session the site made current for the request must be the one the
  // request names, still valid, with the users' administration right.
  TGUID id;
  // A missing session manager, or a header from which no identifier can be read, refuses the
  // caller at once.
  if (!FSessions || !LireIdSessionAdministrateur(AEchange->GetEnteteInconnu(NomEnteteIdSessionAdministrateur), id))
    return false;
  TRef<ISessionUtilisateur> session = FSessions->GetAccesseurSessionCourante()->GetSessionCourante();
  // The identifier in the header is compared with the current session rather than used to look one
  // up, so naming another user's session, even a valid one, gives no access to it.
  if (!session || session->GetIdSession() != id || !session->EstValide()) return false;
  TRef<IInterface> droit;
  // The right is an extension of the session: the lookup must succeed and also deliver a non-nil
  // object.
  return session->TryGetExtension(IDroitAdministrationUtilisateurs::IID, droit) && droit;
}

void TTraitementRequeteUploadProfils::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  // The check comes before the posted file is extracted and before the user base is reached, so a
  // refused caller changes nothing.
  if (!AppelantAutorise(AEchange)) {
    AEchange->Refuser();
    return;
  }
  AEchange->SetTypeContenu(u"application/json");
  // An empty JSON object stands as the answer until the last line of the method replaces it with
  // the outcome of the import.
  AEchange->SetTexteReponse(u"{}");
  String nomFichier;
  TBytes contenu;
  AEchange->GetFichierPoste(u"files[]", nomFichier, contenu);
  String reponse;
  try {
    // A nil user base, or one without the import service, leads to the exception below, which the
    // handler turns into an answer with etat 2 and that message.
    TBaseXiUTI* base = FBase ? FBase->BaseXiUTI() : nullptr;
    TRef<IServiceImportBaseUtilisateurs> service =
        base ? Supports<IServiceImportBaseUtilisateurs>(base->GetService(IServiceImportBaseUtilisateurs::IID))
             : TRef<IServiceImportBaseUtilisateurs>();
    if (!service) throw Exception(u"Base des utilisateurs indisponible.");
    uint32_t groupesCrees = 0, groupesModifies = 0, utilisateursCrees = 0, utilisateursModifies = 0;
    TRef<IResultat> resultat = service->FusionnerDonnees(
        contenu, TypeGenresClientMetier{TypeGenreClientMetier::GCM_ORVIK, TypeGenreClientMetier::GCM_DODOZEZAVOD},
        TypeOptionsRecuperation{TypeOptionRecuperation::OR_Creer, TypeOptionRecuperation::OR_MettreAJour,
                                TypeOptionRecuperation::OR_UtilisateurOrphelin},
        groupesCrees, groupesModifies, utilisateursCrees, utilisateursModifies);
    // What the base refused, record by record, in its own words.
    const String refus = TexteRefusImport(resultat.Get());
    // Three outcomes: an error result gives etat 2 without a message; a clean merge gives etat 1
    // alone; a merge that refused some records still gives etat 1, with the refusals as its
    // message. A client must therefore look at the message as well as the state to know whether
    // every record was taken.
    if (resultat && resultat->EstErreur()) reponse = u"{\"etat\":2}";
    else if (refus.empty()) reponse = u"{\"etat\":1}";
    else reponse = u"{\"etat\":1,\"message\":\"" + EchapperTexteJson(refus) + u"\"}";
  } catch (const Exception& e) {
    // The message is escaped because it is placed inside a JSON string, where a raw quote or line
    // break would make the answer unreadable. Exceptions of types not derived from Exception are
    // not caught here and leave the method.
    reponse = u"{\"etat\":2,\"message\":\"" + EchapperTexteJson(e.Message()) + u"\"}";
  }
  AEchange->SetTexteReponse(reponse);
}

} // namespace Quorlin
