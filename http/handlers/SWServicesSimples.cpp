/*
 * Publishes a set of small SOAP administration services over components that live elsewhere in the
 * server: feature activation, version, TLS for clients, debugging, certificates, user profiles,
 * remote administration, updates, monitoring and download links. AffecterClassVar takes a
 * component from the dependency dictionary into a class-level variable, and LibererClassVar clears
 * it. A call goes through the table built by Description, which gives the parameters, the result
 * type, the access policy and a handler. The handler builds a fresh service object, whose
 * constructor picks up the class-level variables, so AffecterClassVar has to run before calls
 * arrive. Failures leave the methods as exceptions, and two helpers check hexadecimal text and
 * file names received from callers.
 */
#include "http/handlers/SWServicesSimples.h"

#include "application/ActivationFonctionnalite.h"
#include "application/ArretApplication.h"
#include "common/foundation/DossierSpecial.h"
#include "application/LiensProduit.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "communication/Type_GenreProcess.h"
#include "foundation/EntitesSgml.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/TraceSimple.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Flux.h"
#include "platform/systeme/CreationDossiers.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/JournalInvocationsServices.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/rights/Droits.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Quorlin {

namespace {

// The class-level variables of the services.
TRef<IActivationFonctionnalite> CVActivationFonctionnalite;
TRef<IInformationApplication> CVInformationApplication;
TRef<ISessionsClientsHttp> CVSessionsClientsHttp;
TRef<IGestionArretApp> CVGestionArretApp;
TRef<IPersistanceEmpreinteCertificats> CVPersistanceEmpreinteCertificats;
TRef<IClientSvcMaj> CVClientSvcMaj;
TRef<IInfosSurveillanceServeur> CVInfosSurveillanceServeur;
// Shared by TSWDebogage and TSWSurveillanceRoduruzivaVN. Both assign it and both clear it, so
// releasing either service empties it for new instances of the other as well.
TRef<IDossierSpecial> CVDossierSpecial;
TRef<IAuxSWUrlTelechargement> CVAuxSWUrlTelechargement;
TRef<IGestionAdministrationADistance> CVGestionAdministrationADistance;
TRef<IGestionNetBaseUtilisateurs> CVGestionNetBaseUtilisateurs;

// Policy of the calls that need only the server management right, such as reading a setting,
// stopping the server or setting the update time. Changes to features, certificates, traces or
// journals use SWSimplesReglages instead.
const TPolitiqueAccesSoap SWSimplesGestionServeur = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);
// What changes the controller's settings, its keys, its features and its
// traces: the super-administrators'.
TPolitiqueAccesSoap SWSimplesReglages() {
  return AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur);
}

// Each call runs on a new instance, which takes the class-level variables.
template <class T, class F> TExecutionSoap SWSimplesAppel(F AFonction) {
  // The parameters reach AFonction by position, so the indexes used in a handler must follow the
  // order of the parameter list declared beside it in Description.
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    // The unique_ptr destroys the instance when the handler returns or throws, so no state kept in
    // a service object survives from one call to the next.
    std::unique_ptr<T> instance(Nouveau<T>());
    return AFonction(*instance, AParametres);
  };
}

// Translates the product kind of the SOAP interface into the internal product type, case by case,
// so the two enumerations need not share their numeric values. AConnu tells a real match from the
// fallback: a kind without a case gives PQL_NONASSIGNE with AConnu false. A new kind needs its own
// case here, or the download services answer it with an empty string.
TypeProduitQuorlin SWSimplesProduit(TypeGenreProduit AProduit, bool& AConnu) {
  AConnu = true;
  switch (AProduit) {
    case TypeGenreProduit::GP_ORVIK: return TypeProduitQuorlin::PQL_ORVIK;
    case TypeGenreProduit::GP_BELVANE: return TypeProduitQuorlin::PQL_BELVANE;
    case TypeGenreProduit::GP_VN: return TypeProduitQuorlin::PQL_VN;
    case TypeGenreProduit::GP_BELVANEPRIM: return TypeProduitQuorlin::PQL_BELVANEPRIM;
  }
  AConnu = false;
  return TypeProduitQuorlin::PQL_NONASSIGNE;
}

// Turns the received name back into an enumeration value through its position in the list of
// names: the name at index 2 becomes the value 2. This holds only while the values start at zero,
// have no gaps and stand in the same order as the names.
TypeGenreProduit SWSimplesGenreProduit(const TValeurSoap& AValeur) {
  const std::vector<String>& noms = InfoType<TypeGenreProduit>().NomsValeurs;
  for (size_t i = 0; i < noms.size(); ++i)
    if (noms[i] == AValeur.Texte) return static_cast<TypeGenreProduit>(i);
  // A name outside the list stops the call here, before the service method runs.
  throw EConvertError(Format(u"\"%s\" n'est pas une valeur de l'énumération TypeGenreProduit", {AValeur.Texte}));
}

} // namespace

// Converts two digits into one byte, the high half first, and accepts upper and lower case: "0aFF"
// gives the bytes 0x0A and 0xFF. Spaces, colons and other separators are refused, and an empty
// text gives an empty array.
TBytes OctetsDeHexadecimal(StringView ATexte) {
  auto chiffre = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // No digit has a negative value, so -1 can mark an invalid character without clashing with a
    // valid result.
    return -1;
  };
  // The length must be even before it is halved. With "abc", the division would give one byte and
  // the last character would be dropped without an error.
  if (ATexte.size() % 2 != 0) throw EConvertError(Res(RS_ValeurHexadecimaleIncorrecte));
  TBytes octets(ATexte.size() / 2);
  for (size_t i = 0; i < octets.size(); ++i) {
    const int h = chiffre(ATexte[2 * i]), b = chiffre(ATexte[2 * i + 1]);
    if (h < 0 || b < 0) throw EConvertError(Res(RS_ValeurHexadecimaleIncorrecte));
    // The shift binds tighter than the bitwise or, so the digits 'A' and '5' give 10 * 16 + 5 =
    // 165.
    octets[i] = static_cast<uint8_t>(h << 4 | b);
  }
  return octets;
}

// Tells whether a name can be appended to a folder without leading out of it. The two names of
// relative folders are refused as whole names, while "a..b" passes, since without a separator the
// dots have no special effect. FusionnerFichierProfils and GetInfosToutProxies call it before they
// build a path.
bool EstNomFichierSimple(StringView ANom) {
  if (ANom.empty() || ANom == u"." || ANom == u".." || ANom.size() > 255) return false;
  for (char16_t c : ANom)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == u':') return false;
  return true;
}

// ---------------------------------------------------------------------------

String TAuxSWUrlTelechargement::GetURLInstallClient(TypeProduitQuorlin AProduit) {
  // Only PQL_VN has a client to download. An empty string is the answer for the other products,
  // not an error.
  return AProduit == TypeProduitQuorlin::PQL_VN ? LienTelechargementClient(AProduit, u"sw") : String();
}

String TAuxSWUrlTelechargement::GetURLInstallClientPreConfigure(TypeProduitQuorlin AProduit) {
  // Gives a bare file name rather than a full link, and again only for PQL_VN.
  return AProduit == TypeProduitQuorlin::PQL_VN ? String(u"ParamClient.pchp") : String();
}

// ---------------------------------------------------------------------------

TInfosSurveillanceRoduruzivaVN::TInfosSurveillanceRoduruzivaVN(
    IInformationApplication* AInformationApplication,
    IGestionChiffrementAsymCertificatBasNiveauLocal* AChiffrementCertificat, IEtatBaseBEESurveillance* ABaseBEE)
    : FInformationApplication(AInformationApplication),
      FChiffrementCertificat(AChiffrementCertificat),
      FBaseBEE(ABaseBEE) {}

TInfosSurveillanceRoduruzivaVN::~TInfosSurveillanceRoduruzivaVN() = default;

// Adds up the private memory of the process from the kernel's summary of its mappings and returns
// it in bytes. With 12 kB of clean and 300 kB of dirty pages, the result is 312 * 1024 = 319488.
// Shared pages are left out, so the figure is lower than the resident size.
uint64_t TInfosSurveillanceRoduruzivaVN::TailleProcessus() {
  std::ifstream f("/proc/self/smaps_rollup");
  // Unlike the descriptor count below, which falls back to zero, a failure here is thrown and cuts
  // short the report that RemplirInformations is building.
  if (!f) throw EOSError(Format(u"Lecture de /proc/self/smaps_rollup impossible : %s", {TexteErreurSysteme(errno)}));
  uint64_t total = 0;
  std::string ligne;
  while (std::getline(f, ligne)) {
    // Pages of this process alone: private clean and dirty, in kB.
    if (ligne.rfind("Private_Clean:", 0) == 0 || ligne.rfind("Private_Dirty:", 0) == 0)
      total += std::stoull(ligne.substr(ligne.find(':') + 1)) * 1024;
  }
  return total;
}

// Counts the entries of the directory where Linux lists the open descriptors of the process. Zero
// is also the answer when the directory cannot be opened, so it does not prove that nothing is
// open.
uint32_t TInfosSurveillanceRoduruzivaVN::NombreDescripteursOuverts() {
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return 0;
  uint32_t n = 0;
  // The test on the first character skips the "." and ".." entries; the others are descriptor
  // numbers.
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  // opendir itself holds a descriptor that shows up in the listing. With 0, 1 and 2 open, four
  // entries are counted and 3 is returned. The test on n keeps the unsigned subtraction from
  // wrapping round to a huge value.
  return n > 0 ? n - 1 : 0;  // less the descriptor of the listing
}

// Appends the monitoring elements directly under the node it is given. VERSION comes first, so it
// is already in the tree if TailleProcessus then throws, whereas the sections after it are
// missing. The database and certificate sections appear only when their component was supplied to
// the constructor.
void TInfosSurveillanceRoduruzivaVN::RemplirInformations(TNoeudXml ANoeud) {
  const TDocumentXml document = ANoeud.Document();
  // A node has to be created by the document that will hold it, hence the document taken from
  // ANoeud. The text goes in as a text node of its own and not as markup.
  auto ajouter = [&](StringView ANom, StringView ATexte) {
    TNoeudXml e = ANoeud.AjouterFils(document.CreerElement(ANom));
    e.AjouterFils(document.CreerTexte(ATexte));
  };
  // Stays empty without application information, and the VERSION element is then written with an
  // empty text, so readers of the report still find it.
  String version;
  // The dot is put before a number only once something has been written: 3, 1 and 4 give "3.1.4",
  // with no dot at either end.
  if (FInformationApplication)
    for (uint32_t n : FInformationApplication->GetVersion().Numeros)
      version += (version.empty() ? u"" : u".") + UIntToStr(n);
  ajouter(u"VERSION", version);
  ajouter(u"TAILLEPROCESSUS", UIntToStr(TailleProcessus()));
  // The element keeps a name that speaks of GDI objects, but its value is the number of open file
  // descriptors. Clients look the element up by this name, so renaming it changes the format of
  // the report.
  ajouter(u"NOMBREOBJETSGDI", UIntToStr(NombreDescripteursOuverts()));
  if (FBaseBEE) {
    TNoeudXml base = ANoeud.AjouterFils(document.CreerElement(u"BASEBEE"));
    TNoeudXml etat = base.AjouterFils(document.CreerElement(u"ETATPERSISTANCE"));
    etat.AjouterFils(document.CreerTexte(IntToStr(FBaseBEE->GetEtatPersistanceBaseBEE())));
    TNoeudXml lisible = base.AjouterFils(document.CreerElement(u"BASELISIBLE"));
    lisible.AjouterFils(document.CreerTexte(FBaseBEE->BaseBEELisible() ? u"true" : u"false"));
  }
  if (FChiffrementCertificat) {
    // Passed to ChiffrementPossible and read afterwards, so that call has to come before the
    // element is built.
    TBytes empreinte;
    const bool accessible =
        FChiffrementCertificat->ChiffrementPossible(TypeStrategieCertificatChiffrement::SCC_CertificatConfigure, empreinte);
    TNoeudXml certificat = ANoeud.AjouterFils(document.CreerElement(u"CERTIFICATCHIFFREMENT"));
    // The thumbprint is written whether or not encryption is possible; the "accessible" attribute
    // carries that answer. A reader must look at both.
    certificat.AjouterFils(document.CreerTexte(OctetsVersHexa(empreinte, true)));
    certificat.AffecterAttribut(u"accessible", accessible ? u"true" : u"false");
  }
}

// Has no result to give: every call ends in an exception.
void TInfosSurveillanceRoduruzivaVN::GetStatistiques() { throw Exception(Res(RS_StatistiquesNonImplementees)); }

// ---------------------------------------------------------------------------

TSWActivationFonctionnalite::TSWActivationFonctionnalite() : FActivationFonctionnalite(CVActivationFonctionnalite) {}

// Instances read this variable in their constructor, so a component assigned here serves the calls
// that start afterwards. The methods use it without a null test, and the same goes for the other
// components asked for with false.
void TSWActivationFonctionnalite::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVActivationFonctionnalite = ADependances->Get<IActivationFonctionnalite>(false);
}

void TSWActivationFonctionnalite::LibererClassVar() { CVActivationFonctionnalite = nullptr; }

bool TSWActivationFonctionnalite::GetActivation(const String& AIdentifiantFonctionnalite) {
  return FActivationFonctionnalite->GetActivation(AIdentifiantFonctionnalite);
}

void TSWActivationFonctionnalite::SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) {
  FActivationFonctionnalite->SetActivation(AIdentifiantFonctionnalite, AActif);
}

const TServiceSoap& TSWActivationFonctionnalite::Description() {
  using T = TSWActivationFonctionnalite;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid for callers that hold on to it. Reading an activation needs the management right,
  // while changing it needs the stricter settings policy.
  static const TServiceSoap service{
      u"ActivationFonctionnalite",
      u"ActivationFonctionnalite",
      {},
      {{u"GetActivation", {{u"AIdentifiantFonctionnalite", &TTypesSoap::Chaine}}, &TTypesSoap::Booleen, {},
        SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto& P) { return ValeurSoap(S.GetActivation(P[0].Texte)); })},
       {u"SetActivation",
        {{u"AIdentifiantFonctionnalite", &TTypesSoap::Chaine}, {u"AActif", &TTypesSoap::Booleen}},
        nullptr,
        {},
        SWSimplesReglages(),
        SWSimplesAppel<T>([](T& S, const auto& P) {
          S.SetActivation(P[0].Texte, BooleenSoap(P[1]));
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWAPropos::TSWAPropos() : FInformationApplication(CVInformationApplication) {}

void TSWAPropos::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVInformationApplication = ADependances->Get<IInformationApplication>(false);
}

void TSWAPropos::LibererClassVar() { CVInformationApplication = nullptr; }

// Returns the fields by position, in the order in which Description declares them for
// TInfosVersion; a change to one list must be made in the other. Missing version numbers become
// zero: a version made of 5 and 2 gives 5, 2, 0, 0, followed by the Millesime text.
TValeurSoap TSWAPropos::GetInfosVersion() {
  const TypeVersion version = FInformationApplication->GetVersion();
  return TValeurSoap::Objet({ValeurSoap(version.GetNumeroOuZero(0)), ValeurSoap(version.GetNumeroOuZero(1)),
                             ValeurSoap(version.GetNumeroOuZero(2)), ValeurSoap(version.GetNumeroOuZero(3)),
                             ValeurSoap(FInformationApplication->GetMillesime())});
}

const TServiceSoap& TSWAPropos::Description() {
  using T = TSWAPropos;
  // The service table below stores the address of this type, so it must be static too and declared
  // first.
  static const TTypeSoap infosVersion = TTypeSoap::Classe(
      u"TInfosVersion", {{u"NoVersion", &TTypesSoap::Cardinal},
                         {u"NoSousVersion", &TTypesSoap::Cardinal},
                         {u"NoRelease", &TTypesSoap::Cardinal},
                         {u"NoSousRelease", &TTypesSoap::Cardinal},
                         {u"Millesime", &TTypesSoap::Chaine}});
  // The version is readable by every caller, with no right required.
  static const TServiceSoap service{
      u"APropos",
      u"APropos",
      {&infosVersion},
      {{u"GetInfosVersion", {}, &infosVersion, {}, TPolitiqueAccesSoap::PourTous(),
        SWSimplesAppel<T>([](T& S, const auto&) { return S.GetInfosVersion(); })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWClientsHttp::TSWClientsHttp() : FSessionsClientsHttp(CVSessionsClientsHttp) {}

void TSWClientsHttp::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSessionsClientsHttp = ADependances->Get<ISessionsClientsHttp>(false);
}

void TSWClientsHttp::LibererClassVar() { CVSessionsClientsHttp = nullptr; }

bool TSWClientsHttp::GetAutoriserAnciennesVersionsTLS() { return FSessionsClientsHttp->GetAnciennesVersionsTLS(); }

void TSWClientsHttp::SetAutoriserAnciennesVersionsTLS(bool AAutoriser) {
  FSessionsClientsHttp->SetAnciennesVersionsTLS(AAutoriser);
}

const TServiceSoap& TSWClientsHttp::Description() {
  using T = TSWClientsHttp;
  // The two calls do not ask for the same right: managing the server is enough to see the TLS
  // setting, but changing it takes the right to administer the server.
  static const TServiceSoap service{
      u"ClientsHttp",
      u"ClientsHttp",
      {},
      {{u"GetAutoriserAnciennesVersionsTLS", {}, &TTypesSoap::Booleen, {}, SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto&) { return ValeurSoap(S.GetAutoriserAnciennesVersionsTLS()); })},
       {u"SetAutoriserAnciennesVersionsTLS", {{u"AAutoriser", &TTypesSoap::Booleen}}, nullptr, {},
        AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.SetAutoriserAnciennesVersionsTLS(BooleenSoap(P[0]));
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWDebogage::TSWDebogage() : FGestionArretApp(CVGestionArretApp), FDossierSpecial(CVDossierSpecial) {}

void TSWDebogage::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  // Requested with true, unlike most components here, and tested for null before use:
  // ArreterServeur then does nothing, while switching a journal on reports the unknown folder.
  CVGestionArretApp = ADependances->Get<IGestionArretApp>(true);
  CVDossierSpecial = ADependances->Get<IDossierSpecial>(true);
}

void TSWDebogage::LibererClassVar() {
  CVGestionArretApp = nullptr;
  CVDossierSpecial = nullptr;
}

// Switches the invocation journal of one proxy list on or off. The journal object held by the list
// is itself the switch: present means on, null means off. Both public journal methods end up here
// and differ in how they find the list and in the subfolder they pass.
void TSWDebogage::ActiverJournalInvocations(TListeProxiesServicesInvocables* AListe, bool AActif,
                                            const String& ASousDossier) {
  // Handled before the folder is looked at, so a journal can be switched off even when the work
  // folder is unknown.
  if (!AActif) {
    AListe->FJournalInvocations = nullptr;
    return;
  }
  // Switching on twice keeps the journal already in use instead of replacing it with a new one.
  if (AListe->FJournalInvocations) return;
  if (!FDossierSpecial) throw Exception(Res(RS_DossierJournauxInconnu));
  String dossier = FDossierSpecial->GetDossierTravail();
  // Adds the separator only where it is missing, so "/srv/work" and "/srv/work/" lead to the same
  // path. The test for an empty text must come first, because back() on an empty string is
  // undefined.
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  AListe->FJournalInvocations =
      TRef<IJournalInvocationsServices>(Nouveau<TJournalInvocationsServices>(dossier + ASousDossier));
}

// Looks for the administration client's process first and falls back on GP_Roduruziva. The search
// takes a mask of roles, so the process kind is turned into a single bit: a kind numbered 3 gives
// 1 << 3 = 8.
void TSWDebogage::ActiverJournalInvocationServicesApp(bool AActif) {
  TRef<IInterlocuteur> interlocuteur =
      InterlocuteurDuGenre(1 << static_cast<int32_t>(TypeGenreProcess::GP_AdminClientRoduruziva));
  if (!interlocuteur) interlocuteur = InterlocuteurDuGenre(1 << static_cast<int32_t>(TypeGenreProcess::GP_Roduruziva));
  // The code below counts on Relancer throwing, since it dereferences the pointer that was just
  // found null. The unique_ptr frees the created exception object as the throw leaves the
  // statement.
  if (!interlocuteur) std::unique_ptr<Exception>(CreerExceptionInterlocuteurNonTrouve())->Relancer();
  ActiverJournalInvocations(interlocuteur->GetListeProxies(), AActif, SousDossierJournalInvocationsApp);
}

// Goes from the link to the database to the processes connected to it, and switches the journal of
// the first one that has a role in RolesPairServicesBEE. With no link or no such process it
// returns without an error, whereas the application variant above throws.
void TSWDebogage::ActiverJournalInvocationServicesBEE(bool AActif) {
  TRef<IInterlocuteur> lien = InterlocuteurDuGenre(RolesLienBaseBEE);
  if (!lien) return;
  for (const TRef<IInterlocuteur>& pair : lien->GetInterlocuteursConnectes()) {
    // The roles are a bit mask, so one common bit is enough for a match. Empty entries in the list
    // are skipped.
    if (!pair || (pair->GetRoles() & RolesPairServicesBEE) == 0) continue;
    ActiverJournalInvocations(pair->GetListeProxies(), AActif, SousDossierJournalInvocationsBEE);
    // Stops at the first match: further processes with a suitable role keep their journal as it
    // is.
    return;
  }
}

void TSWDebogage::ArreterServeur() {
  // Only requests the stop, and passes the system stop signal as its reason. Without a stop
  // manager the call has no effect, and the SOAP client gets the same empty answer.
  if (FGestionArretApp) FGestionArretApp->DemanderArret(KSignalArretSysteme);
}

// The kind arrives as plain text and is compared with the two names below; it is not checked
// against a declared enumeration as the product kind of the download service is.
void TSWDebogage::ActiverTracesDebugTCP(const String& AGenreTrace, uint32_t ANiveau) {
  // An unknown kind changes nothing.
  if (AGenreTrace == u"GT_Serveur")
    TTraceSimple::Activer(u"TraceFormatEchangesServeur", static_cast<int32_t>(ANiveau));
  else if (AGenreTrace == u"GT_Client")
    TTraceSimple::Activer(u"TraceFormatEchangesClient", static_cast<int32_t>(ANiveau));
}

const TServiceSoap& TSWDebogage::Description() {
  using T = TSWDebogage;
  // Stopping the server takes the management right, whereas traces and journals fall under the
  // settings policy.
  static const TServiceSoap service{
      u"Debogage",
      u"Debogage",
      {},
      {{u"ArreterServeur", {}, nullptr, {}, SWSimplesGestionServeur, SWSimplesAppel<T>([](T& S, const auto&) {
          S.ArreterServeur();
          return TValeurSoap();
        })},
       {u"ActiverTracesDebugTCP",
        {{u"AGenreTrace", &TTypesSoap::Chaine}, {u"ANiveau", &TTypesSoap::Cardinal}},
        nullptr,
        {},
        SWSimplesReglages(),
        SWSimplesAppel<T>([](T& S, const auto& P) {
          S.ActiverTracesDebugTCP(P[0].Texte, CardinalSoap(P[1]));
          return TValeurSoap();
        })},
       {u"ActiverJournalInvocationServicesApp", {{u"AActif", &TTypesSoap::Booleen}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.ActiverJournalInvocationServicesApp(BooleenSoap(P[0]));
          return TValeurSoap();
        })},
       {u"ActiverJournalInvocationServicesBEE", {{u"AActif", &TTypesSoap::Booleen}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.ActiverJournalInvocationServicesBEE(BooleenSoap(P[0]));
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWGestionCertificats::TSWGestionCertificats() : FPersistanceEmpreinteCertificats(CVPersistanceEmpreinteCertificats) {}

void TSWGestionCertificats::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVPersistanceEmpreinteCertificats = ADependances->Get<IPersistanceEmpreinteCertificats>(false);
}

void TSWGestionCertificats::LibererClassVar() { CVPersistanceEmpreinteCertificats = nullptr; }

void TSWGestionCertificats::AffecteEmpreinteSha1CertificatSignature(const String& AEmpreinteSha1) {
  // The conversion finishes before the setter is called, so a malformed thumbprint throws and
  // leaves the stored one untouched. The encryption certificate below follows the same order.
  FPersistanceEmpreinteCertificats->SetEmpreinteCertificatSignature(OctetsDeHexadecimal(AEmpreinteSha1));
}

void TSWGestionCertificats::AffecteEmpreinteSha1CertificatChiffrement(const String& AEmpreinteSha1) {
  FPersistanceEmpreinteCertificats->SetEmpreinteCertificatChiffrement(OctetsDeHexadecimal(AEmpreinteSha1));
}

void TSWGestionCertificats::AffecterPeriodeRotationClesSymetriques(int32_t APeriode) {
  FPersistanceEmpreinteCertificats->SetPeriodeRotationClesSym(APeriode);
}

void TSWGestionCertificats::AffecterRechiffrementUrgenceProchainDemarrage(bool ARechiffrement) {
  FPersistanceEmpreinteCertificats->SetRechiffrementUrgence(ARechiffrement);
}

const TServiceSoap& TSWGestionCertificats::Description() {
  using T = TSWGestionCertificats;
  static const TServiceSoap service{
      u"GestionCertificats",
      u"GestionCertificats",
      {},
      {{u"AffecteEmpreinteSha1CertificatSignature", {{u"AEmpreinteSha1", &TTypesSoap::Chaine}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.AffecteEmpreinteSha1CertificatSignature(P[0].Texte);
          return TValeurSoap();
        })},
       {u"AffecteEmpreinteSha1CertificatChiffrement", {{u"AEmpreinteSha1", &TTypesSoap::Chaine}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.AffecteEmpreinteSha1CertificatChiffrement(P[0].Texte);
          return TValeurSoap();
        })},
       {u"AffecterPeriodeRotationClesSymetriques", {{u"APeriode", &TTypesSoap::Entier}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.AffecterPeriodeRotationClesSymetriques(EntierSoap(P[0]));
          return TValeurSoap();
        })},
       {u"AffecterRechiffrementUrgenceProchainDemarrage", {{u"ARechiffrement", &TTypesSoap::Booleen}}, nullptr, {},
        SWSimplesReglages(), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.AffecterRechiffrementUrgenceProchainDemarrage(BooleenSoap(P[0]));
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWGestionProfilsUtilisateurs::TSWGestionProfilsUtilisateurs()
    : FGestionNetBaseUtilisateurs(CVGestionNetBaseUtilisateurs) {}

void TSWGestionProfilsUtilisateurs::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVGestionNetBaseUtilisateurs = ADependances->Get<IGestionNetBaseUtilisateurs>(false);
}

void TSWGestionProfilsUtilisateurs::LibererClassVar() { CVGestionNetBaseUtilisateurs = nullptr; }

// Derives the import folder from the location of the user base: "/data/base.db" gives "/data/"
// followed by SousDossierImportProfils. A base name without a slash has no usable folder and is
// refused, rather than resolved against the current directory.
String TSWGestionProfilsUtilisateurs::DossierImport(const String& AFichierBase) {
  const size_t separateur = AFichierBase.rfind(u'/');
  if (AFichierBase.empty() || separateur == String::npos) throw Exception(Res(RS_DossierImportProfilsInconnu));
  return AFichierBase.substr(0, separateur + 1) + SousDossierImportProfils;
}

// Merges a profile file from the import folder into the user base. The checks run from the
// cheapest to the costliest: the name, the folder, the presence of the file, and only then the
// merge, so a refused call has not touched the base.
void TSWGestionProfilsUtilisateurs::FusionnerFichierProfils(const String& AFichierProfil) {
  // A caller names a file, never a place: only the import folder is read.
  if (!EstNomFichierSimple(AFichierProfil))
    throw EArgumentException(Format(Res(RS_NomFichierRefuse_S), {AFichierProfil}));
  const String dossier = DossierImport(FGestionNetBaseUtilisateurs->GetNomFichier());
  const String fichier = dossier + u"/" + AFichierProfil;
  // With an error code, is_regular_file returns false instead of throwing. An unreadable path, a
  // missing file and a directory therefore all end in the same "file absent" exception.
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(std::filesystem::path(U8(fichier)), erreur))
    throw EFileNotFoundException(Format(Res(RS_FichierProfilsAbsent_SS), {AFichierProfil, dossier}));
  // The SOAP call has no result, so a merge that returns false is turned into an exception;
  // otherwise the client would take it for a success.
  if (!FGestionNetBaseUtilisateurs->FusionnerBase(fichier, false))
    throw Exception(Format(Res(RS_FusionProfilsEchouee_S), {AFichierProfil}));
}

const TServiceSoap& TSWGestionProfilsUtilisateurs::Description() {
  using T = TSWGestionProfilsUtilisateurs;
  // The two names differ here, while the other services repeat the same one, so neither can be
  // deduced from the other. The call asks for the user administration right and not for a server
  // right.
  static const TServiceSoap service{
      u"GestionProfilsUtilisateurs",
      u"ProfilsUtilisateurs",
      {},
      {{u"FusionnerFichierProfils", {{u"AFichierProfil", &TTypesSoap::Chaine}}, nullptr, {},
        TPolitiqueAccesSoap::AvecDroit(IDroitAdministrationUtilisateurs::IID), SWSimplesAppel<T>([](T& S, const auto& P) {
          S.FusionnerFichierProfils(P[0].Texte);
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWParametresAdministrationDistanceTcp::TSWParametresAdministrationDistanceTcp()
    : FGestionAdministrationADistance(CVGestionAdministrationADistance) {}

void TSWParametresAdministrationDistanceTcp::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVGestionAdministrationADistance = ADependances->Get<IGestionAdministrationADistance>(false);
}

void TSWParametresAdministrationDistanceTcp::LibererClassVar() { CVGestionAdministrationADistance = nullptr; }

void TSWParametresAdministrationDistanceTcp::SetParametresAdministrationDistanceTcp(bool AActive,
                                                                                   const String& AAdresseEcoute,
                                                                                   uint16_t APortEcoute) {
  FGestionAdministrationADistance->SetParametresAdministration(AActive, AAdresseEcoute, APortEcoute);
}

// Adds one block to the permitted addresses. It returns false when the text is not a valid block,
// in which case nothing is read or written; true means that the merged list was handed over.
bool TSWParametresAdministrationDistanceTcp::AjouterBlocAdresseIPAutorise(const String& ABlocAdresseIP) {
  TypeBlocIp bloc;
  if (!TryChaineVersBlocIp(Trim(ABlocAdresseIP), bloc)) return false;
  IGestionAdministrationADistance* administration = FGestionAdministrationADistance.Get();
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp blocs;
  String message;
  // Only the blocks matter here. The parameters and the message are received because the call
  // fills all three.
  administration->GetParametresAdministration(parametres, blocs, message);
  // The setter gets the complete list, the current blocks merged with the new one, so the existing
  // entries have to be read just before.
  administration->AffecterBlocsIpAutorisees(FusionnerListesBlocsIp(blocs, TypeBlocsIp{bloc}));
  return true;
}

const TServiceSoap& TSWParametresAdministrationDistanceTcp::Description() {
  using T = TSWParametresAdministrationDistanceTcp;
  // The handler below reads these fields by index: 0 for Active, 1 for AdresseEcoute, 2 for
  // PortEcoute. Reordering them here without changing the handler would mix up the values.
  static const TTypeSoap infos = TTypeSoap::Classe(u"TInfosAdministrationDistanceTcp",
                                                   {{u"Active", &TTypesSoap::Booleen},
                                                    {u"AdresseEcoute", &TTypesSoap::Chaine},
                                                    {u"PortEcoute", &TTypesSoap::Mot}});
  static const TServiceSoap service{
      u"ParametresAdministrationDistanceTcp",
      u"ParametresAdministrationDistanceTcp",
      {&infos},
      {{u"SetParametresAdministrationDistanceTcp", {{u"AParametres", &infos}}, nullptr, {},
        AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur),
        SWSimplesAppel<T>([](T& S, const auto& P) {
          // Guards the three index accesses that follow: a null structure, or one with another
          // number of fields, is refused before they are read.
          if (P[0].Nul || P[0].Fils.size() != 3) throw EConvertError(u"Paramètres absents");
          S.SetParametresAdministrationDistanceTcp(BooleenSoap(P[0].Fils[0]), P[0].Fils[1].Texte,
                                                   MotSoap(P[0].Fils[2]));
          return TValeurSoap();
        })},
       {u"AjouterBlocAdresseIPAutorise", {{u"ABlocAdresseIP", &TTypesSoap::Chaine}}, &TTypesSoap::Booleen, {},
        AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur), SWSimplesAppel<T>([](T& S, const auto& P) {
          return ValeurSoap(S.AjouterBlocAdresseIPAutorise(P[0].Texte));
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWParametresMiseAJourAutomatique::TSWParametresMiseAJourAutomatique() : FClientSvcMaj(CVClientSvcMaj) {}

void TSWParametresMiseAJourAutomatique::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVClientSvcMaj = ADependances->Get<IClientSvcMaj>(false);
}

void TSWParametresMiseAJourAutomatique::LibererClassVar() { CVClientSvcMaj = nullptr; }

// Reads the current parameters, changes three of them and writes the whole set back, so the other
// update options keep their values.
void TSWParametresMiseAJourAutomatique::SetParametresMiseAJourAutomatique(bool AActive, uint32_t AHeureFixe,
                                                                         bool AAuDemarrage) {
  TypeParamClientSvcMaj param = FClientSvcMaj->GetParam();
  if (AActive) param.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  else param.OptionsMaj.Exclure(TypeOptionSvcMaj::osmMajAutomatique);
  // The time is a number of minutes since midnight, the unit that AffecterHeureFixeParDatetime
  // also stores: 90 stands for 01:30.
  param.HeureMaj = static_cast<int32_t>(AHeureFixe);
  param.MajDemarrage = AAuDemarrage;
  FClientSvcMaj->SetParam(param);
}

// Keeps only the time of day from a date whose whole part counts days; the day is ignored, and
// neither the automatic option nor the update at startup changes.
void TSWParametresMiseAJourAutomatique::AffecterHeureFixeParDatetime(double ADate) {
  TypeParamClientSvcMaj param = FClientSvcMaj->GetParam();
  // trunc cuts towards zero and fabs drops the sign, so dates before day zero work too: 45000.25
  // and -1.25 both give 0.25, which is six in the morning.
  const double fraction = std::fabs(ADate - std::trunc(ADate));
  // A day has 1440 minutes, so 0.25 gives 360. Rounding matters because most times have no exact
  // binary fraction: 07:10 may come out just under 430, and a plain cast would then store 429.
  param.HeureMaj = static_cast<int32_t>(std::lround(fraction * 1440.0));
  FClientSvcMaj->SetParam(param);
}

const TServiceSoap& TSWParametresMiseAJourAutomatique::Description() {
  using T = TSWParametresMiseAJourAutomatique;
  // The order of the fields is the one in which the handler reads them: Active, HeureFixe,
  // AuDemarrage.
  static const TTypeSoap infos = TTypeSoap::Classe(u"TInfosMiseAJourAutomatique", {{u"Active", &TTypesSoap::Booleen},
                                                                                   {u"HeureFixe", &TTypesSoap::Cardinal},
                                                                                   {u"AuDemarrage", &TTypesSoap::Booleen}});
  static const TServiceSoap service{
      u"ParametresMiseAJourAutomatique",
      u"ParametresMiseAJourAutomatique",
      {&infos},
      {{u"SetParametresMiseAJourAutomatique", {{u"AParametres", &infos}}, nullptr, {}, SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto& P) {
          if (P[0].Nul || P[0].Fils.size() != 3) throw EConvertError(u"Paramètres absents");
          S.SetParametresMiseAJourAutomatique(BooleenSoap(P[0].Fils[0]), CardinalSoap(P[0].Fils[1]),
                                              BooleenSoap(P[0].Fils[2]));
          return TValeurSoap();
        })},
       {u"AffecterHeureFixeParDatetime", {{u"ADate", &TTypesSoap::DateHeure}}, nullptr, {}, SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto& P) {
          S.AffecterHeureFixeParDatetime(DateHeureSoap(P[0]));
          return TValeurSoap();
        })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWSurveillanceRoduruzivaVN::TSWSurveillanceRoduruzivaVN()
    : FInfosSurveillanceServeur(CVInfosSurveillanceServeur), FDossierSpecial(CVDossierSpecial) {}

void TSWSurveillanceRoduruzivaVN::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVInfosSurveillanceServeur = ADependances->Get<IInfosSurveillanceServeur>(true);
  // The same class-level variable as the one set by TSWDebogage; the two services expect the same
  // component in it.
  CVDossierSpecial = ADependances->Get<IDossierSpecial>(true);
}

void TSWSurveillanceRoduruzivaVN::LibererClassVar() {
  CVInfosSurveillanceServeur = nullptr;
  CVDossierSpecial = nullptr;
}

// Builds the monitoring report as XML text. The ROOT element is there in any case, and stays empty
// when no monitoring component is present.
String TSWSurveillanceRoduruzivaVN::GetInformations() {
  TDocumentXml document = TDocumentXml::Nouveau();
  document.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = document.AjouterFils(document.CreerElement(u"ROOT"));
  if (FInfosSurveillanceServeur) {
    try {
      FInfosSurveillanceServeur->RemplirInformations(racine);
    } catch (const Exception& e) {
      TNoeudXml exception = racine.AjouterFils(document.CreerElement(u"EXCEPTION"));
      exception.AjouterFils(document.CreerTexte(e.Message()));
    }
  }
  return document.EnTexte();
}

// Writes the proxy traces to a file in the "Journaux" subfolder of the work folder and returns an
// empty string: the result is the file, not the answer. Without a monitoring component, the trace
// list passed to the writer is empty.
String TSWSurveillanceRoduruzivaVN::GetInfosToutProxies(const String& ANomFichier) {
  // A caller names a file, never a place: the file goes to the journals.
  if (!EstNomFichierSimple(ANomFichier)) throw EArgumentException(Format(Res(RS_NomFichierRefuse_S), {ANomFichier}));
  if (!FDossierSpecial) throw Exception(Res(RS_DossierJournauxInconnu));
  // Collected before the folder and the file are created, so a failure at this step leaves no
  // empty file behind.
  const std::vector<TypeTraceProxies> traces =
      FInfosSurveillanceServeur ? FInfosSurveillanceServeur->GetTracesProxies() : std::vector<TypeTraceProxies>();
  const String dossier = FDossierSpecial->GetDossierTravail() + u"/Journaux";
  // The folder must exist before the stream opens a file in it. Mode 0750 gives the owner full
  // access, lets the group read and enter, and shuts out other accounts.
  CreerDossiersManquants(dossier, 0750);
  TFileStream fichier(dossier + u"/" + ANomFichier, fmCreate);
  EcrireTraceProxies(traces, &fichier);
  return String();
}

const TServiceSoap& TSWSurveillanceRoduruzivaVN::Description() {
  using T = TSWSurveillanceRoduruzivaVN;
  // The parameter is published as ANomFichierCompletLocal, but the method accepts a bare file name
  // only: "/tmp/a.txt" is refused because of its slashes.
  static const TServiceSoap service{
      u"SurveillanceRoduruzivaVN",
      u"SurveillanceRoduruzivaVN",
      {},
      {{u"GetInformations", {}, &TTypesSoap::Chaine, {}, SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto&) { return ValeurSoap(S.GetInformations()); })},
       {u"GetInfosToutProxies", {{u"ANomFichierCompletLocal", &TTypesSoap::Chaine}}, &TTypesSoap::Chaine, {},
        SWSimplesGestionServeur,
        SWSimplesAppel<T>([](T& S, const auto& P) { return ValeurSoap(S.GetInfosToutProxies(P[0].Texte)); })}}};
  return service;
}

// ---------------------------------------------------------------------------

TSWUrlTelechargement::TSWUrlTelechargement() : FAuxSWUrlTelechargement(CVAuxSWUrlTelechargement) {}

void TSWUrlTelechargement::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVAuxSWUrlTelechargement = ADependances->Get<IAuxSWUrlTelechargement>(false);
}

void TSWUrlTelechargement::LibererClassVar() { CVAuxSWUrlTelechargement = nullptr; }

// The received name has become a TypeGenreProduit in the handler; it is translated here into the
// internal product and passed to the auxiliary component. A product without a translation gives an
// empty string, and the component is not called.
String TSWUrlTelechargement::GetURLInstallClientPreConfigure(TypeGenreProduit AProduit) {
  bool connu;
  const TypeProduitQuorlin produit = SWSimplesProduit(AProduit, connu);
  return connu ? FAuxSWUrlTelechargement->GetURLInstallClientPreConfigure(produit) : String();
}

String TSWUrlTelechargement::GetURLInstallClient(TypeGenreProduit AProduit) {
  bool connu;
  const TypeProduitQuorlin produit = SWSimplesProduit(AProduit, connu);
  return connu ? FAuxSWUrlTelechargement->GetURLInstallClient(produit) : String();
}

const TServiceSoap& TSWUrlTelechargement::Description() {
  using T = TSWUrlTelechargement;
  // Takes its names from the same list that SWSimplesGenreProduit searches, so the names published
  // to clients are exactly those accepted on the way back.
  static const TTypeSoap genreProduit =
      TTypeSoap::Enumeration(u"TypeGenreProduit", InfoType<TypeGenreProduit>().NomsValeurs);
  // Both calls are open to every caller, as a client must be able to find its installer before it
  // has any right on the server.
  static const TServiceSoap service{
      u"UrlTelechargement",
      u"UrlTelechargement",
      {&genreProduit},
      {{u"GetURLInstallClientPreConfigure", {{u"AProduit", &genreProduit}}, &TTypesSoap::Chaine, {},
        TPolitiqueAccesSoap::PourTous(), SWSimplesAppel<T>([](T& S, const auto& P) {
          return ValeurSoap(S.GetURLInstallClientPreConfigure(SWSimplesGenreProduit(P[0])));
        })},
       {u"GetURLInstallClient", {{u"AProduit", &genreProduit}}, &TTypesSoap::Chaine, {},
        TPolitiqueAccesSoap::PourTous(), SWSimplesAppel<T>([](T& S, const auto& P) {
          return ValeurSoap(S.GetURLInstallClient(SWSimplesGenreProduit(P[0])));
        })}}};
  return service;
}

} // namespace Quorlin
