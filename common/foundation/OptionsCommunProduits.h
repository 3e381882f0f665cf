// Options common to the programs of the suite, set "Options CommunProduits":
// one process-wide record, changeable at run time, read directly (no lock).
// A field whose type is a record is a group ("group.option").  Addresses of
// test servers and of outside services are left to configuration (empty).
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

// The two fields of this type, NiveauTrace and ApiEmargement, both start at ont_Mini rather than
// at the first value listed.
QL_ENUMERATION(typeNiveauTrace, ont_Tout, ont_Mini, ont_Aucun)
QL_ENUMERATION(TypeURLZido, urlcpro_Production, urlcpro_Validation, urlcpro_Dev)
QL_ENUMERATION(TypeAccidentCloud, cAccidentCloudAucun, cAccidentCloudExceptionEchange,
               cAccidentCloudRefreshTokenNonTrouve, cAccidentCloudRefreshTokenForce,
               cAccidentCloudExceptionTraitementReponse)

// Groups made of a switch and a test address.
struct TypeOptionsUrlTest {
  // The switch and the address are stored apart, so an address can stay filled in while the switch
  // is off.
  bool urltestactive = false;
  String urltest;
};
// The list repeats the members in declaration order. C++ does not enumerate members by itself, so
// a member added to a record must also be added to its list by hand, or code that walks the
// declared fields will not meet it.
QL_CHAMPS(TypeOptionsUrlTest, urltestactive, urltest)

struct TypeOptionsUrlActive {
  // Same shape as TypeOptionsUrlTest under other field names, so the option paths differ:
  // EspaceClientTest.urlactive, but demandeexportsts.urltestactive.
  bool urlactive = false;
  String url;
};
QL_CHAMPS(TypeOptionsUrlActive, urlactive, url)

struct TypeOptionsCPTraceTacheAuto {
  bool compactagebase = false;
  // Both levels are plain integers that hold 1 even while compactagebase is off; the record does
  // not limit their range.
  int32_t niveauarchivagebase = 1;
  int32_t niveausauvegardebase = 1;
};
QL_CHAMPS(TypeOptionsCPTraceTacheAuto, compactagebase, niveauarchivagebase, niveausauvegardebase)

struct TypeOptionsCPSMS {
  // EnvoiServeur and Envoyer start on; the two traces, ModeTest and RappelsParSMSSansVerifDate
  // start off.
  bool EnvoiServeur = true;
  bool Envoyer = true;
  bool TracerEnvoi = false;
  bool TracerReponse = false;
  bool ModeTest = false;
  String NomServeurTest;
  // 443 is the standard HTTPS port. A usable port lies between 1 and 65535, which the int32_t type
  // does not enforce.
  int32_t PortServeurTest = 443;
  String RacineServeurTest;
  // The two packet sizes are set independently: 120 entries make two packets at 100 and three at
  // 50.
  int32_t NbSMSEnvoyesParPaquet = 100;
  int32_t NbSMSIDEnvoyesParPaquet = 50;
  bool RappelsParSMSSansVerifDate = false;
};
QL_CHAMPS(TypeOptionsCPSMS, EnvoiServeur, Envoyer, TracerEnvoi, TracerReponse, ModeTest,
          NomServeurTest, PortServeurTest, RacineServeurTest, NbSMSEnvoyesParPaquet,
          NbSMSIDEnvoyesParPaquet, RappelsParSMSSansVerifDate)

struct TypeOptionsCPServeurHttp {
  bool TracesThreadEcoute = false;
  // Kept as plain text; the record neither parses nor validates it.
  String SddlListeReservationsUrl;
};
QL_CHAMPS(TypeOptionsCPServeurHttp, TracesThreadEcoute, SddlListeReservationsUrl)

struct TypeOptionsCPSauvegardeServeur {
  bool autorisermodenormalcontextesavbaseclient = false;
  bool enminutes = false;
};
QL_CHAMPS(TypeOptionsCPSauvegardeServeur, autorisermodenormalcontextesavbaseclient, enminutes)

struct TypeOptionsCPTestsCharge {
  int32_t SeuilValidationME = 0;
};
QL_CHAMPS(TypeOptionsCPTestsCharge, SeuilValidationME)

struct TypeOptionsCPApiMaileva {
  bool serveurAPIMailevaTest = false;
  String urltest;
  bool Archivage = false;
  // Display and sending are separate switches, both on at first, so turning one off leaves the
  // other as it was.
  bool AfficherFonctionnalite = true;
  bool EnvoyerAMaileva = true;
  typeNiveauTrace NiveauTrace = typeNiveauTrace::ont_Mini;
};
QL_CHAMPS(TypeOptionsCPApiMaileva, serveurAPIMailevaTest, urltest, Archivage,
          AfficherFonctionnalite, EnvoyerAMaileva, NiveauTrace)

struct TypeOptionsCPImpression {
  bool TraceCadre = false;
  bool TraceRectCanvas = false;
  bool ExportMdPDebug = false;
  bool ImportONDECorrection = false;
  bool ImportExportTest = false;
  // The only number in this group; the five switches before it all start off.
  int32_t NbMaxEMails = 50;
};
QL_CHAMPS(TypeOptionsCPImpression, TraceCadre, TraceRectCanvas, ExportMdPDebug,
          ImportONDECorrection, ImportExportTest, NbMaxEMails)

struct TypeOptionsCPSignatureElec {
  bool ModeOTP = false;
  bool FastActu = false;
  bool ForcerDateExpiration = false;
  // Holds 1 even while ForcerDateExpiration is off, so turning on that switch alone gives one day.
  int32_t NbJourDateExpirationForcee = 1;
};
QL_CHAMPS(TypeOptionsCPSignatureElec, ModeOTP, FastActu, ForcerDateExpiration, NbJourDateExpirationForcee)

struct TypeOptionsCPSiteWebStatistiquesHeberges {
  // This group has no switch, so an empty text is the only way the record can show that an address
  // is not set.
  String url;
  String urlServiceClientCAS;
};
QL_CHAMPS(TypeOptionsCPSiteWebStatistiquesHeberges, url, urlServiceClientCAS)

struct TypeOptionsCPKiosquesRessourcesNumeriques {
  String RepertoirePersistanceXMLCatalogueClient;
};
QL_CHAMPS(TypeOptionsCPKiosquesRessourcesNumeriques, RepertoirePersistanceXMLCatalogueClient)

struct TypeOptionsCPPartenaires {
  bool debugWidget = false;
  bool forcerSansConfig = false;
  // The doubled backslash is a C++ escape: the text holds a single one after the drive. The record
  // only stores this path and does not create the folder.
  String repertoireFichiers = u"C:\\TestDonneesExternesPartenaires";
};
QL_CHAMPS(TypeOptionsCPPartenaires, debugWidget, forcerSansConfig, repertoireFichiers)

struct TypeOptionsCPCourrierAssistance {
  // Repeats the two fields of TypeOptionsUrlTest instead of nesting that record, which keeps the
  // paths one level deep: CourrierAssistance.urltest beside CourrierAssistance.emaildestinataire.
  bool urltestactive = false;
  String urltest;
  String emaildestinataire;
};
QL_CHAMPS(TypeOptionsCPCourrierAssistance, urltestactive, urltest, emaildestinataire)

struct TypeOptionsCPDemandeAcces {
  // Two independent switches: actif starts on, while urlactive, which goes with url, starts off.
  // DemandeAccesETS and DemandeAccesForum each hold their own copy of this group.
  bool actif = true;
  bool urlactive = false;
  String url;
};
QL_CHAMPS(TypeOptionsCPDemandeAcces, actif, urlactive, url)

struct TypeOptionsCPServeurCAS {
  // The integer carries no unit of its own, so a lifetime of two minutes is written 120, not 2.
  int32_t DureeVieTicketService = 30;  // seconds
};
QL_CHAMPS(TypeOptionsCPServeurCAS, DureeVieTicketService)

struct TypeOptionsCPClientCASTest {
  bool declarationactive = false;
  String urlservice;
  // Already filled in, unlike urlservice, so turning on declarationactive still leaves the service
  // address to be set.
  String nompartenaire = u"ClientCASTest";
};
QL_CHAMPS(TypeOptionsCPClientCASTest, declarationactive, urlservice, nompartenaire)

struct TypeOptionsCPGestionAppelAideEnLigne {
  bool urldevactive = false;
  String urldev;
};
QL_CHAMPS(TypeOptionsCPGestionAppelAideEnLigne, urldevactive, urldev)

struct TypeOptionsCPAdressesServeurs {
  // Used for both NotifAdressesServeursConstatees and RechercheAdressesServeurs; each has its own
  // values, so switching one off leaves the other on.
  bool active = true;
  bool urltestactive = false;
  String urltest;
};
QL_CHAMPS(TypeOptionsCPAdressesServeurs, active, urltestactive, urltest)

struct TypeOptionsCPApiNotifMail {
  bool urlunsubtestactive = false;
  String urlunsubtest;
};
QL_CHAMPS(TypeOptionsCPApiNotifMail, urlunsubtestactive, urlunsubtest)

struct TypeOptionsCPNotifPushMobile {
  bool envoiRapide = false;
  // Not the same unit as DureeVieTicketService: five minutes is 5 here and 300 there.
  int32_t frequence = 1;  // minutes
};
QL_CHAMPS(TypeOptionsCPNotifPushMobile, envoiRapide, frequence)

struct TypeOptionsCPRecuperationDonneesARD {
  bool Activer = true;
  bool UtiliserPartenaireTest = false;
};
QL_CHAMPS(TypeOptionsCPRecuperationDonneesARD, Activer, UtiliserPartenaireTest)

struct TypeOptionsCPConsulationEmailEnvoye {
  bool UtiliseHtmlViewerPourVisuEmailEnvoye = false;
  bool UtiliseFauxStatutsPourVisuEmailEnvoye = false;
  // The two display switches start on, whereas the two Utilise switches above start off.
  bool AfficheBoutonListeDestUniquementSiNecessaire = true;
  bool AfficheColonnePieceJointe = true;
};
QL_CHAMPS(TypeOptionsCPConsulationEmailEnvoye, UtiliseHtmlViewerPourVisuEmailEnvoye,
          UtiliseFauxStatutsPourVisuEmailEnvoye, AfficheBoutonListeDestUniquementSiNecessaire,
          AfficheColonnePieceJointe)

struct TypeOptionsCPCloud {
  bool TraceDetailleeApi = false;
  // An enumeration instead of several switches, so at most one accident can be selected at a time.
  // The initial value selects none.
  TypeAccidentCloud SimulerAccident = TypeAccidentCloud::cAccidentCloudAucun;
};
QL_CHAMPS(TypeOptionsCPCloud, TraceDetailleeApi, SimulerAccident)

struct TypeOptionsCPPersonnalisationBasesExemples {
  String MesBasesExemples;
  bool IgnorerBasesOfficielles = false;
  String LRepertoireSaveAs;
};
QL_CHAMPS(TypeOptionsCPPersonnalisationBasesExemples, MesBasesExemples, IgnorerBasesOfficielles,
          LRepertoireSaveAs)

struct TypeOptionsCPHubDelegationAuthentification {
  // The two booleans are independent: setting urltestactive does not clear serveurProduction, so
  // code that switches between them has to consider both.
  bool serveurProduction = true;
  bool urltestactive = false;
  String urltestconfiance;
};
QL_CHAMPS(TypeOptionsCPHubDelegationAuthentification, serveurProduction, urltestactive, urltestconfiance)

struct TypeOptionsCPAideContextuelleDyn {
  // Holds a single product at first. A product added to the enumeration stays outside this set
  // until it is listed here.
  TypeProduitsQuorlin ProduitsActifs{TypeProduitQuorlin::PQL_VN};
  // Seven of the ten countries: ALLEMAGNE, ANGLETERRE and MAROC are left out. The set is spelled
  // out, so a new country does not join it by itself.
  TypePaysDistributions PaysDistributionActifs{
      TypePaysDistribution::FRANCE, TypePaysDistribution::ITALIE, TypePaysDistribution::BELGIQUE,
      TypePaysDistribution::SUISSE, TypePaysDistribution::PAYSBAS, TypePaysDistribution::CANADA,
      TypePaysDistribution::USA};
  bool urltestactive = false;
  String Url;
  String ApiKey;
};
QL_CHAMPS(TypeOptionsCPAideContextuelleDyn, ProduitsActifs, PaysDistributionActifs, urltestactive, Url, ApiKey)

struct TypeOptionsCPVisioBigBlueButton {
  // Turning this on changes nothing else in the group: UrlAPI and Cle start empty and are set as
  // separate options.
  bool Active = false;
  String UrlAPI;
  String Cle;
  bool TraceBasNiveauActive = false;
};
QL_CHAMPS(TypeOptionsCPVisioBigBlueButton, Active, UrlAPI, Cle, TraceBasNiveauActive)

struct TypeOptionsCPApiZIDO {
  // A choice among three named values; unlike the groups with a test address, this one stores no
  // address text.
  TypeURLZido urlApiZIDO = TypeURLZido::urlcpro_Production;
  bool TracerEchangeZIDOJournauxRest = false;
};
QL_CHAMPS(TypeOptionsCPApiZIDO, urlApiZIDO, TracerEchangeZIDOJournauxRest)

struct TypeOptionsCPApiDemandeAutorisationAssitanceTest {
  bool Active = false;
  String UrlAPI;
};
QL_CHAMPS(TypeOptionsCPApiDemandeAutorisationAssitanceTest, Active, UrlAPI)

struct TypeOptionsCommunProduits {
  // Static, so it takes no room in each record and does not belong in the field lists below.
  static constexpr const char16_t* DeclNomOptions = u"Options CommunProduits";

  bool debug = false;
  bool autoriserlancementserveursansservicent = false;
  // Groups are held by value: copying the whole record copies them too, and a default-built record
  // takes each group's own initial values.
  TypeOptionsCPTraceTacheAuto tracetacheauto;
  // Five groups of one type follow, each with its own values; WebServiceRGPD further down is the
  // sixth.
  TypeOptionsUrlTest demandeexportsts;
  TypeOptionsUrlTest demandeexportent;
  TypeOptionsUrlTest demandeAutorisationCommunication;
  TypeOptionsUrlTest demandeactivationnotification;
  TypeOptionsUrlTest infosdynserviceweb;
  // These five use urlactive and url, not the field names of the groups just above.
  TypeOptionsUrlActive EspaceClientTest;
  TypeOptionsUrlActive DemandeRappelTelephoniqueTest;
  TypeOptionsUrlActive DemandeAccesSecurisePageProfil;
  TypeOptionsUrlActive PropositionAmeliorationTest;
  TypeOptionsUrlActive RapportErreurTest;
  TypeOptionsCPSMS SMS;
  bool VerifRegistreMenuQuorlin = true;
  TypeOptionsCPServeurHttp serveurhttp;
  TypeOptionsCPSauvegardeServeur sauvegardeserveur;
  String UrlExportAutoHebergement;
  bool BackupAutoActif = true;
  bool MontrerErreurCalculMoyenne = false;
  TypeOptionsCPTestsCharge TestsCharge;
  TypeOptionsCPApiMaileva ApiMaileva;
  TypeOptionsCPImpression Impression;
  TypeOptionsCPSignatureElec SignatureElec;
  TypeOptionsCPSiteWebStatistiquesHeberges SiteWebStatistiquesHeberges;
  bool ModeDemoServeurHTTP = false;
  bool ActiverDelegationsAuthentificationItalien = false;
  TypeOptionsCPKiosquesRessourcesNumeriques KiosquesRessourcesNumeriques;
  TypeOptionsCPPartenaires Partenaires;
  bool CreerUneCopieDesParamsUsrAuFormatXML = false;
  TypeOptionsCPCourrierAssistance CourrierAssistance;
  TypeOptionsCPDemandeAcces DemandeAccesETS;
  TypeOptionsCPDemandeAcces DemandeAccesForum;
  TypeOptionsCPServeurCAS ServeurCAS;
  TypeOptionsCPClientCASTest ClientCASTest;
  TypeOptionsCPGestionAppelAideEnLigne GestionAppelAideEnLigne;
  TypeOptionsCPAdressesServeurs NotifAdressesServeursConstatees;
  TypeOptionsCPAdressesServeurs RechercheAdressesServeurs;
  TypeOptionsCPApiNotifMail ApiNotifMail;
  TypeOptionsCPNotifPushMobile NotifPushMobile;
  TypeOptionsUrlTest WebServiceRGPD;
  bool PublicationPhotoNonAutorise_Forcer = false;
  TypeOptionsCPRecuperationDonneesARD RecuperationDonneesARD;
  int32_t TemporisationCourrierSmtpARetenter = 15;
  TypeOptionsCPConsulationEmailEnvoye ConsulationEmailEnvoye;
  bool SimulerMajDisponible = false;
  bool ActiverTraceBlacklistage = false;
  uint32_t IdentUtilisateurSimuleConsoleHebergement = 0;
  bool NotificationsTest = false;
  bool AideEnLigneTest = false;
  TypeOptionsCPCloud Cloud;
  TypeOptionsCPPersonnalisationBasesExemples PersonnalisationBasesExemples;
  bool TracesSessionsUtilisateurs = false;
  bool TracesJetonWsFed = false;
  TypeOptionsCPHubDelegationAuthentification HubDelegationAuthentification;
  String UrlPasserelleNavigateur;
  TypeOptionsCPAideContextuelleDyn AideContextuelleDyn;
  TypeOptionsCPVisioBigBlueButton VisioBigBlueButton;
  TypeOptionsCPApiZIDO ApiZIDO;
  bool ToujoursAutoriserSuppressionArchSauvPourVMFormation = false;
  TypeOptionsCPApiDemandeAutorisationAssitanceTest ApiDemandeAutorisationAssitanceTest;
  bool DesactiverCacheBase = false;
  // Sits directly in the record, so its path is just ApiEmargement, while the other field of this
  // type is reached as ApiMaileva.NiveauTrace.
  typeNiveauTrace ApiEmargement = typeNiveauTrace::ont_Mini;
  bool ActiverAffichagePourIframeENT = false;
  int32_t DelaiGraceMotDePasseExpire = 30;  // days
};
// More fields than one declaration macro takes: the field list is written in two runs.
inline void QlDeclarerType(TypeOptionsCommunProduits*, TInfoType& a) {
  // The pointer parameter has no name and its value is never read; its type alone selects this
  // overload for the record.
  a.Nom = u"TypeOptionsCommunProduits";
  a.Genre = TypeGenreType::tkRecord;
  // Together the two runs name each non-static member once, in declaration order. The first ends
  // at NotifPushMobile and the second begins at WebServiceRGPD, so a new field goes into one run
  // only, at the place that matches its declaration.
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, TypeOptionsCommunProduits,
                 debug, autoriserlancementserveursansservicent, tracetacheauto,
                 demandeexportsts, demandeexportent, demandeAutorisationCommunication,
                 demandeactivationnotification, infosdynserviceweb, EspaceClientTest,
                 DemandeRappelTelephoniqueTest, DemandeAccesSecurisePageProfil,
                 PropositionAmeliorationTest, RapportErreurTest, SMS, VerifRegistreMenuQuorlin,
                 serveurhttp, sauvegardeserveur, UrlExportAutoHebergement, BackupAutoActif,
                 MontrerErreurCalculMoyenne, TestsCharge, ApiMaileva, Impression, SignatureElec,
                 SiteWebStatistiquesHeberges, ModeDemoServeurHTTP,
                 ActiverDelegationsAuthentificationItalien, KiosquesRessourcesNumeriques,
                 Partenaires, CreerUneCopieDesParamsUsrAuFormatXML, CourrierAssistance,
                 DemandeAccesETS, DemandeAccesForum, ServeurCAS, ClientCASTest,
                 GestionAppelAideEnLigne, NotifAdressesServeursConstatees,
                 RechercheAdressesServeurs, ApiNotifMail, NotifPushMobile)
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, TypeOptionsCommunProduits,
                 WebServiceRGPD, PublicationPhotoNonAutorise_Forcer, RecuperationDonneesARD,
                 TemporisationCourrierSmtpARetenter, ConsulationEmailEnvoye,
                 SimulerMajDisponible, ActiverTraceBlacklistage,
                 IdentUtilisateurSimuleConsoleHebergement, NotificationsTest, AideEnLigneTest,
                 Cloud, PersonnalisationBasesExemples, TracesSessionsUtilisateurs,
                 TracesJetonWsFed, HubDelegationAuthentification, UrlPasserelleNavigateur,
                 AideContextuelleDyn, VisioBigBlueButton, ApiZIDO,
                 ToujoursAutoriserSuppressionArchSauvPourVMFormation,
                 ApiDemandeAutorisationAssitanceTest, DesactiverCacheBase, ApiEmargement,
                 ActiverAffichagePourIframeENT, DelaiGraceMotDePasseExpire)
}

// Being const, it keeps the initial values whatever happens to the live record. Comparing a field
// with its counterpart here shows whether it has moved from its default, and assigning the whole
// record restores every group at once.
extern const TypeOptionsCommunProduits OptionsCommunProduitsParDefaut;
// Each translation unit that includes this header refers to the same object, so a change made in
// one place is seen by later reads everywhere. Initialisers that run before main in another unit
// cannot count on it being built yet, because C++ leaves the order between units open.
extern TypeOptionsCommunProduits OptionsCommunProduits;

} // namespace Quorlin
