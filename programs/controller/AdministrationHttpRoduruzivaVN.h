// The controller's own web administration site: the browser console's start
// page and files, the SOAP administration services with the services they
// work on, the rich client's connection file, the users' profiles upload
// and the two delegation configuration downloads, under
// "/vn/administration/roduruziva".
#pragma once

#include "http/handlers/AdministrationADistanceHttp.h"
#include "http/handlers/TraitementRequeteAdministrationADistance.h"

#include <map>
#include <vector>

namespace Quorlin {

struct IActivationFonctionnalite;
struct IAdministrationGestionPublication;
struct IAuxSWGestionCAS;
struct IAuxSWGestionDelegationsAuthentification;
struct IAuxSWGestionSaml;
struct IAuxSWGestionWsFed;
struct IAuxSWUrlTelechargement;
struct IBlackListageServeurTCP;
struct IBlacklistageParLogin;
struct IConfigurationGestionBaseBBEE;
struct ICustomJournal;
struct IGestionArretApp;
struct IGestionBaseBBEE;
struct IGestionDelegationDAuthentification;
struct IGestionEnvoiMail;
struct IGestionnaireEnvoiCourriersHtmlAsync;
struct IGestionnaireRepertoire;
struct IGestionStatistiquesHebergement;
struct IMemorisationLoginsServices;
struct IParametresConnexionClientRiche;
struct IStockageParametresInternet;
struct IVerificateurMetadata;
class TConteneurProjetsHttp;

inline constexpr char16_t NomSiteAdministrationRoduruziva[] = u"WebAdminRoduruziva";
inline constexpr char16_t CheminSiteAdministrationRoduruziva[] = u"/vn/administration/roduruziva";
inline constexpr char16_t TitreConsoleAdministrationRoduruziva[] = u"Console d'administration du contrôleur Varnelle";
inline constexpr char16_t EspaceConsoleAdministrationRoduruziva[] = u"AdministrationRoduruziva";
// The console's web project: its identifier (the embedded declaration is
// "WEB_DECLARATIONPROJETS_WEBADMINRODURUZIVA_JSON") and, in developer mode,
// its declaration in the source tree, under the program's folder.
inline constexpr char16_t ProjetConsoleAdministrationRoduruziva[] = u"WebAdminRoduruziva";
inline constexpr char16_t DeclarationDebugConsoleRoduruziva[] = u"wwwroot/AdministrationRoduruziva/Declaration/main.xml";
// What the TypeScript compiler says in developer mode, among the site's journals.
inline constexpr char16_t JournalCompilationTSRoduruziva[] = u"CompilationTS.log";
// Where the site's journals go, below the data folder.
inline constexpr char16_t SousDossierJournauxConsoleRoduruziva[] = u"Journaux/Roduruziva/Console";

// The blocks the hosting operator's own operations are served from, read
// from the setting "BLOCSIPCONSOLEHEBERGEMENT" (blocks separated by ";", ","
// or blanks: "10.0.0.0/8;192.168.1.0/24"), sorted and merged, and handed to
// the users' administration service; without any, the loopback only.  The
// messages of the entries that are not blocks (left out) are returned.
inline constexpr char16_t NoeudBlocsIpConsoleHebergement[] = u"BLOCSIPCONSOLEHEBERGEMENT";
std::vector<String> AppliquerBlocsIpConsoleHebergement(IPersistanceParametresApplicatif* AParametres);

// The services the site hands to its SOAP services.  Any may be nil: a
// service that needs a missing one stops the site's registration.
struct TypeServicesAdministrationHttpRoduruziva {
  TypeServicesAdministrationHttpRoduruziva();
  TypeServicesAdministrationHttpRoduruziva(const TypeServicesAdministrationHttpRoduruziva&);
  TypeServicesAdministrationHttpRoduruziva& operator=(const TypeServicesAdministrationHttpRoduruziva&);
  ~TypeServicesAdministrationHttpRoduruziva();

  // Consulted with the site's journals.
  TRef<ICustomJournal> JournalEMail;
  TRef<IGestionDelegationDAuthentification> Delegations;
  TRef<IBlackListageServeurTCP> BlackListage;
  TRef<IStockageParametresInternet> StockageParametresInternet;
  TRef<IAuxSWGestionWsFed> AuxWsFed;
  TRef<IAuxSWGestionCAS> AuxCas;
  TRef<IAuxSWGestionSaml> AuxSaml;
  TRef<IAuxSWGestionDelegationsAuthentification> AuxDelegations;
  TRef<IVerificateurMetadata> VerificateurMetadata;
  TRef<IGestionStatistiquesHebergement> StatistiquesHebergement;
  TRef<IMemorisationLoginsServices> MemorisationLoginsServices;
  TRef<IGestionBaseBBEE> GestionBaseBBEE;
  TRef<IConfigurationGestionBaseBBEE> ConfigurationBaseBBEE;
  TRef<IAdministrationGestionPublication> Publication;
  TRef<IParametresConnexionClientRiche> ParametresClientRiche;
  TRef<IAuxSWUrlTelechargement> UrlTelechargement;
  TRef<IGestionnaireRepertoire> Repertoires;
  TRef<IGestionEnvoiMail> EnvoiMail;
  TRef<IGestionnaireEnvoiCourriersHtmlAsync> EnvoiCourriersAsync;
  TRef<IActivationFonctionnalite> ActivationFonctionnalite;
  TRef<IBlacklistageParLogin> BlacklistageParLogin;
  // The debugging service's stop of the application.
  TRef<IGestionArretApp> GestionArret;
};

class TAdministrationHttpRoduruzivaVN : public TAdministrationADistanceHttp {
  QL_CLASSE(TAdministrationHttpRoduruzivaVN, TAdministrationADistanceHttp)
public:
  // AExtensions: the web-administration parameters get the site's path.
  // ACheminJournaux: the data folder's SousDossierJournauxConsoleRoduruziva.
  // AConteneur (not owned, empty) must outlive the site: the site adds the
  // console's projects to it and serves them.
  TAdministrationHttpRoduruzivaVN(const TypeExtensionsAdministrationADistanceHttp& AExtensions,
                                  const String& ACheminJournaux, INotifieurMessagesServeur* ANotifieurMessages,
                                  TConteneurProjetsHttp* AConteneur,
                                  const TypeServicesAdministrationHttpRoduruziva& AServices,
                                  IAttente* AAttente = nullptr);
  // The SOAP services are released before the server stops.
  ~TAdministrationHttpRoduruzivaVN() override;

  // The WSDL names the site publishes, the global one first.
  static std::vector<String> NomsWsdlSite();
  // The developer-mode declaration of the console: under the program's folder.
  static String FichierDeclarationDebug();

protected:
  // The console's production project and, in developer mode (library option
  // "debug"), its debug project read from the source tree.
  void ChargerProjets() override;
  String MessageErreursChargementProjets() override;
  void ArreterProjets() override;
  void InitialiserJournaux(const String& ACheminJournaux) override;
  void DeclarerTraitements() override;
  void EnregistrerServicesSoap() override;

private:
  TypeServicesAdministrationHttpRoduruziva FServices;
  TConteneurProjetsHttp* FConteneurProjets;
  bool FServicesEnregistres = false;
};

// "uploadfichier": a users' profiles file posted as the multipart field
// "files[]" is merged into the user base (created, updated and orphan
// users, not the security policies), in the caller's session, which must
// hold the users' administration right.  Answers {"etat":1} when the import
// went through, {"etat":2,"message":…} when it failed.
class TTraitementRequeteUploadProfils : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteUploadProfils, TTraitementRequeteHttp)
public:
  static constexpr int64_t TailleMaxUploadProfils = 10485760;

  TTraitementRequeteUploadProfils(IGestionBaseUtilisateurs* ABase, IGestionSessionsUtilisateurs* ASessions);
  ~TTraitementRequeteUploadProfils() override;

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  bool AppelantAutorise(TEchangeConnexionHttp* AEchange);

  TRef<IGestionBaseUtilisateurs> FBase;
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

} // namespace Quorlin
