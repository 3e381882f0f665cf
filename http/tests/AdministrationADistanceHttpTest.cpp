// The browser console's start page: the project's styles and scripts, and
// the options of its entry point kept inside their JSON whatever the
// profile the address carries.  The remote administration site on a
// loopback port: its WSDL documents, SOAP calls run in the session the
// request names, the console's files, its journals and its error reports.
#include "application/ActivationFonctionnalite.h"
#include "application/NotifieursServeur.h"
#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/DictionnaireExtensions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "http/console/ConteneurDossiersHttp.h"
#include "http/console/GenerationPageHtml.h"
#include "http/handlers/AdministrationADistanceHttp.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/TraitementRequeteAdministrationADistance.h"
#include "http/tests/AdministrationTcpEssai.h"
#include "mail/settings/StockageParametresInternet.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "http/tests/DependancesGestionUtilisateursEssai.h"
#include "http/tests/ServeurHttpEssai.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/update/ClientSvcMaj.h"
#include "http/handlers/SWServicesSimples.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "security/SessionsClientsHttp.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"
#include "userbase/QuiUTI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <fstream>

namespace AdministrationADistanceHttpTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Stands in for the project's styles and scripts with short fixed markup, so that a test can spell
// out the whole page. The texts carry back the namespace and the nonce they were given, which
// shows what the page generator passed on.
class TSourcePageEssai : public ISourcePageConsoleHttp {
public:
  String ConstruireHtmlCss(const String& AEspace) override { return u"<link href=\"" + AEspace + u".css\"/>\r\n"; }
  // The nonce comes back inside an HTML comment: a test can then compare the value handed to the
  // page source with the one in the policy header. An empty nonce leaves the comment out.
  String ConstruireHtmlJs(const String& AEspace, const String& ANonce) override {
    return u"<script src=\"" + AEspace + u".js\"></script>\r\n" + (ANonce.empty() ? u"" : u"<!-- " + ANonce + u" -->\r\n");
  }
  String ConstruireScriptJSErreursProjet(const String&) override { return Erreurs; }
  // Returned as it stands whatever namespace is asked for. The handler holds the address of the
  // source, so a test may set this after the server has started, as long as it does so before its
  // request.
  String Erreurs;
};

class AdministrationADistanceTest : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    // The option is global to the process, so its value is kept here and put back in TearDown; a
    // test that turns it on would otherwise change the pages of the tests that follow. While it is
    // off, "modeOptimise" stays out of the options given to Main.
    FDebug = OptionsLibrairies.debug;
    OptionsLibrairies.debug = false;
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"index.html",
                             Nouveau<TTraitementRequeteAdministrationADistance>(
                                 u"Console d'Administration du roduruziva", u"AdministrationRoduruziva",
                                 u"WebAdminRoduruziva", &Source, true, false));
    Demarrer();
  }
  void TearDown() override {
    OptionsLibrairies.debug = FDebug;
    TEssaiServeurHttp::TearDown();
  }
  TSourcePageEssai Source;

private:
  bool FDebug = false;
};

} // namespace

TEST_F(AdministrationADistanceTest, LaPageAppelleMainAvecSesOptions) {
  Source.Erreurs = u"console.error('e');";
  const TReponseEssai r = Get("/index.html");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Entete("content-type"), "text/html; charset=UTF-8");
  // Its scripts are the site's and the nonce's, drawn anew for each page;
  // it is never shown inside another site's frame.
  std::smatch m;
  // Kept in a named string because the match results hold iterators into it, and m[1] is read
  // after the search has ended.
  const std::string politique = r.Entete("content-security-policy");
  // Fatal on failure, as the nonce extracted here is part of the expected texts below. Twenty-four
  // base64 characters carry 16 to 18 bytes, depending on the padding.
  ASSERT_TRUE(std::regex_search(politique, m, std::regex("script-src 'self' 'nonce-([A-Za-z0-9+/=]{24})'"))) << politique;
  const std::string nonce = m[1];
  // The whole header is compared, not just its script part, so a directive added, dropped or moved
  // in the policy shows up here.
  EXPECT_EQ(politique, "default-src 'self'; script-src 'self' 'nonce-" + nonce +
                           "'; style-src 'self'; img-src 'self' data:; font-src 'self'; connect-src 'self'; "
                           "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
  EXPECT_EQ(r.Entete("x-frame-options"), "DENY");
  // A nonce chosen once at start-up would make both policies equal; a second request has to bring
  // a different one.
  EXPECT_NE(Get("/index.html").Entete("content-security-policy"), politique);
  // The nonce of the header has to appear twice in the body: in the comment written by the page
  // source and on the inline script, which the browser would refuse to run if the two values
  // differed. With no profile in the address and debug off, the options come down to
  // "gestionUpload".
  EXPECT_EQ(r.Corps,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n <head>\r\n"
            " <title>Console d'Administration du roduruziva</title>\r\n"
            "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\r\n"
            "<link rel=\"icon\" href=\"data:,\" />\r\n"
            "<link href=\"AdministrationRoduruziva.css\"/>\r\n<script src=\"AdministrationRoduruziva.js\"></script>\r\n"
            "<!-- " + nonce + " -->\r\n"
            " <script nonce=\"" + nonce + "\">\r\n(function(){\r\nconsole.error('e');\r\n"
            "window.addEventListener(\"load\", () => {Main({\"gestionUpload\":true});});\r\n}())\r\n </script>\r\n"
            " </head>\r\n" +
                U8(TGenerationPageHtml::GetBodyHebergement()) + "</html>\r\n");
}

TEST_F(AdministrationADistanceTest, LeProfilResteDansSaChaineJSON) {
  struct Cas {
    const char* Requete;
    const char* Options;
  };
  const Cas cas[] = {
      {"/index.html?profil=a'b", "{\"gestionUpload\":true,\"profilConnexion\":\"a'b\"}"},
      {"/index.html?profil=a'b%3C/script%3E%3Cscript%3Ealert(1)%3C/script%3E",
       "{\"gestionUpload\":true,\"profilConnexion\":\"a'b\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\"}"},
      {"/index.html?profil=%22%7D);alert(1);//", "{\"gestionUpload\":true,\"profilConnexion\":\"\\\"});alert(1);//\"}"},
      {"/index.html?profil=%3C!--", "{\"gestionUpload\":true,\"profilConnexion\":\"\\u003c!--\"}"},
  };
  for (const Cas& c : cas) {
    const TReponseEssai r = Get(c.Requete);
    // The search text includes "Main(" and the closing ");", so the options have to be the entire
    // argument, with nothing before or after them.
    EXPECT_NE(r.Corps.find(std::string("Main(") + c.Options + ");"), std::string::npos) << c.Requete << "\n" << r.Corps;
    // One script element opened by the page, one closed.
    size_t fermetures = 0;
    // Two closing tags are expected: the one in the page source's script element and the one
    // ending the inline script. The second case carries two more in its profile, so a value copied
    // without escaping would bring the count to 4.
    for (size_t p = r.Corps.find("</script>"); p != std::string::npos; p = r.Corps.find("</script>", p + 1)) ++fermetures;
    EXPECT_EQ(fermetures, 2u) << c.Requete;
  }
  // The handler was made in SetUp with debug off, so this also checks that the option is read when
  // the page is requested. TearDown puts the old value back.
  OptionsLibrairies.debug = true;
  EXPECT_NE(Get("/index.html").Corps.find("Main({\"modeOptimise\":true,\"gestionUpload\":true});"), std::string::npos);
}

// ---------------------------------------------------------------------------

namespace {

// Shared by SetUp, which registers the session under this identifier, and by Soap, which sends it
// in the request header. Both have to agree for a call to find its session.
const TGUID IdSessionAdministrateurEssai = TGUID::De("{0C3E5A7B-9D1F-4B2A-8C4E-6F8091A2B3C4}");

// A user of the user base: the only identity, with the server
// administrator, whose session a request may name.
class TQuiAdministrateurEssai : public TImplemente<TQui, IQuiUtilisateurUTI> {
  QL_CLASSE(TQuiAdministrateurEssai, TQui)
public:
  // The same number is given to TypeInfosQuiSession::Create in SetUp; the two describe one user
  // and are kept equal.
  uint32_t GetIdent() override { return 12; }
  uint32_t GetNumeroArticle() override { return 1; }
  String GetIdentifiantSource() override { return String(); }
  uint8_t GetGenre() override { return 0; }
  String GetNom(uint8_t) override { return u"administrateur"; }
};

// Flattens each event to one "category/status/message" string so that tests can compare whole
// lists. For instance, category HIST, status 2 and message "x" give "HIST/2/x".
class TJournalAdminEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalAdminEssai, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    // The first category alone is recorded, and at() throws if the list of categories is empty, so
    // an event without a category fails the test instead of passing unnoticed.
    Evenements.push_back(U8(ACategories.at(0)) + "/" + std::to_string(AStatut) + "/" + U8(AMessage));
  }
  std::vector<std::string> Evenements;
};

class TAbonneMessagesEssai : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
  QL_CLASSE(TAbonneMessagesEssai, TObjetInterfacable)
public:
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool) override {
    // The title comes first here, the reverse of the parameter order; expected strings have to be
    // written as "title | message".
    Recus.push_back(U8(ATitre) + " | " + U8(AMessage));
  }
  std::vector<std::string> Recus;
};

class TFournisseursLogEssai : public TImplemente<TObjetInterfacable, IListeFournisseurLogStatistiques> {
  QL_CLASSE(TFournisseursLogEssai, TObjetInterfacable)
public:
  void Ajouter(IFournisseurLogStatistiques* AFournisseur) override { Liste.emplace_back(AFournisseur); }
  void Supprimer(IFournisseurLogStatistiques* AFournisseur) override {
    // Compares addresses, not names: removing a provider that is not in the list changes nothing,
    // and one added twice loses both entries.
    std::erase_if(Liste, [&](const TRef<IFournisseurLogStatistiques>& F) { return F.Get() == AFournisseur; });
  }
  void Vider() override { Liste.clear(); }
  int32_t GetNombre() override { return static_cast<int32_t>(Liste.size()); }
  // at() throws on an index outside the list. A negative index becomes a huge unsigned value and
  // ends the same way.
  TRef<IFournisseurLogStatistiques> GetFournisseur(int32_t AIndice) override { return Liste.at(AIndice); }
  void TransfererLogJourPrecedentVers(const String&, int32_t) override {}
  std::vector<TRef<IFournisseurLogStatistiques>> Liste;
};

// The console's files in one space, and its start page's declarations.
class TProjetsEssai : public TConteneurDossiersHttp, public TSourcePageEssai {
public:
  using TConteneurDossiersHttp::TConteneurDossiersHttp;
};

// Gives EnregistrerServicesSoap its dependencies, as that override takes no parameter. CreerSite
// sets it to a member of the running fixture just before building the site, so a site of this
// class has to be made through CreerSite.
TDictionnaireExtensions* DependancesSiteEssai = nullptr;

// What the controller's site does over the generic one: its services and
// its start page.
class TSiteAdministrationEssai : public TAdministrationADistanceHttp {
  QL_CLASSE(TSiteAdministrationEssai, TAdministrationADistanceHttp)
public:
  using TAdministrationADistanceHttp::TAdministrationADistanceHttp;
  // Goes with the registration done in EnregistrerServicesSoap. One test makes two sites in a row,
  // so the services are released with the site that registered them and not at the end of the
  // program.
  ~TSiteAdministrationEssai() override { LibererServicesAdministration(); }
  // Opens the protected subscriber to the tests, which can then report an error through
  // TraiterErreur without having to make a running server fail.
  IAbonneServeurHttp* Abonne() const { return FAbonne.Get(); }

protected:
  void DeclarerTraitements() override {
    // The generic site's own handlers are declared first and stay in place; the start page is
    // added to them. Its title, namespace and flags are the same as in
    // AdministrationADistanceTest, so both fixtures expect the same call to Main.
    TAdministrationADistanceHttp::DeclarerTraitements();
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"index.html",
                             Nouveau<TTraitementRequeteAdministrationADistance>(
                                 u"Console d'Administration du roduruziva", u"AdministrationRoduruziva",
                                 u"WebAdminRoduruziva", GetSourcePages(), true, false));
  }
  // Registered while the site is made: the dependencies are given
  // beforehand.
  void EnregistrerServicesSoap() override { EnregistrerServicesAdministration(DependancesSiteEssai); }
};

class SiteAdministrationADistance : public TEssaiServeurHttp {
protected:
  // Prepares everything a site needs but does not make one. A test can therefore still change a
  // setting, such as the port, or check that the creation itself fails.
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    FDebug = OptionsLibrairies.debug;
    OptionsLibrairies.debug = false;
    namespace fs = std::filesystem;
    fs::create_directories(Dossier.Chemin() / "console" / "js");
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before any request asks for it.
    std::ofstream(Dossier.Chemin() / "console" / "js" / "app.js") << "Main = function(o) {};";
    Projets = std::make_unique<TProjetsEssai>(String());
    // Maps the console's folder to the root of the site: a request for Racine + "/js/app.js" is
    // answered from console/js/app.js in the temporary folder.
    Projets->AjouterEspace(0, Dossier.CheminChaine() + u"/console");

    Persistance = Nouveau<TPersistanceMemoire>();
    WebAdmin = Nouveau<TParametresServiceWebAdmin>(Persistance.Get());
    Port = Pairs::PortLibre();
    // Envoyer writes plain HTTP text to the socket, so the site must not expect an encrypted
    // connection.
    WebAdmin->SetSecurise(false);
    WebAdmin->SetPortTCP(static_cast<uint16_t>(Port));
    // Has to stay equal to Racine, which Page and Soap put in front of every path they request.
    WebAdmin->SetRacineURL(u"/vn/administration/roduruziva");

    Sessions = Nouveau<TGestionSessionsUtilisateurs>();
    TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, IdSessionAdministrateurEssai, TGUID(), Nouveau<TQuiAdministrateurEssai>(),
        TypeInfosQuiSession::Create(0, 0, 0, 12, 0)));
    // This is the single right attached to the session, and it decides the answers expected from
    // the SOAP calls: reading an activation is allowed, while changing one or merging a profiles
    // file is refused.
    session->AjouterExtension(IDroitGestionServeur::IID,
                              static_cast<IDroitGestionServeur*>(Nouveau<TDroitGestionServeurApplication>()));
    Sessions->EnregistrerSession(session.Get());

    // The 2026 of this version is the text looked for in the answers to GetInfosVersion.
    Information = Nouveau<TInformationApplication>(u"Essai", TypeProduitQuorlin::PQL_VN,
                                                    TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                                    TypeVersion{2026, 1, 3}, TypePlateforme::win64,
                                                    TypePaysDistribution::FRANCE, uint8_t(0));
    Activation = Nouveau<TActivationFonctionnalite>();
    Empreintes = Nouveau<TPersistanceEmpreinteCertificats>(nullptr);
    ClientBasNiveau = Nouveau<TClientBasNiveauSvcMaj>(Information.Get(), nullptr, nullptr, nullptr,
                                                       TypeParamClientSvcMaj{}, nullptr, nullptr, nullptr);
    ClientSvcMaj = Nouveau<TClientSvcMajNonGraphique>(ClientBasNiveau.Get());
    ClientsHttp = Nouveau<TSessionsClientsHttp>(Dossier.CheminChaine() + u"/", u"Essai");
    // The services the site's table needs; the TCP administration is never
    // reached here.
    Dependances.AjouterExtension(IInformationApplication::IID,
                                 static_cast<IInformationApplication*>(Information.Get()));
    // The cast goes to the very interface named by the identifier beside it. An object with
    // several bases can have a different address for each of them, so the two have to be changed
    // together.
    Dependances.AjouterExtension(IActivationFonctionnalite::IID,
                                 static_cast<IActivationFonctionnalite*>(Activation.Get()));
    Dependances.AjouterExtension(IPersistanceEmpreinteCertificats::IID,
                                 static_cast<IPersistanceEmpreinteCertificats*>(Empreintes.Get()));
    Dependances.AjouterExtension(IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(ClientSvcMaj.Get()));
    Dependances.AjouterExtension(ISessionsClientsHttp::IID, static_cast<ISessionsClientsHttp*>(ClientsHttp.Get()));
    Dependances.AjouterExtension(IAuxSWUrlTelechargement::IID,
                                 static_cast<IAuxSWUrlTelechargement*>(Nouveau<TAuxSWUrlTelechargement>()));
    Dependances.AjouterExtension(IGestionAdministrationADistance::IID,
                                 static_cast<IGestionAdministrationADistance*>(Nouveau<TAdministrationTcpEssai>()));
    // Passes the recording user base to the services, so a test can read in Profils->Appels
    // whether a refused operation got as far as the base.
    AjouterDependancesGestionUtilisateursSansBase(Dependances, Information.Get(),
                                                  static_cast<IGestionNetBaseUtilisateurs*>(Profils.Get()));
    Dependances.AjouterExtension(
        IBlackListageServeurTCP::IID,
        static_cast<IBlackListageServeurTCP*>(Nouveau<TBlackListageServeurTCP>(
            nullptr, nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{}, TypeGenresApplicationsQuorlin{},
            nullptr, String(), u"connexions_roduruziva", nullptr)));
    Dependances.AjouterExtension(IStockageParametresInternet::IID,
                                 static_cast<IStockageParametresInternet*>(Nouveau<TStockageParametresInternet>(
                                     gspFichierParametres, ospJamaisEnvoiSurServeur, Information.Get(), nullptr,
                                     nullptr, nullptr, nullptr, nullptr)));

    Extensions.FPersistanceParametres = Persistance.Get();
    Extensions.FGestionSessions = Sessions.Get();
    Extensions.FGestionParametresServiceWebAdmin = WebAdmin.Get();
    Extensions.FJournalAdmin = JournalAdmin.Get();
    Extensions.FListeFournisseursLog = FournisseursLog.Get();
    Notifieur = Nouveau<TNotifieurMessagesServeur>();
    // Subscribed before any site exists, so that a message sent while a site is being made or
    // started is recorded too.
    Notifieur->GetNotificationMessages()->Abonner(Messages.Get(), false);
  }
  void TearDown() override {
    // There may be no site here: one test releases it itself and another fails to make one.
    // Otherwise it is stopped and released first, while the settings, sessions and dependencies it
    // was given still exist.
    if (Site) Site->Arreter(true);
    Site = nullptr;
    OptionsLibrairies.debug = FDebug;
    TEssaiServeurHttp::TearDown();
  }
  void CreerSite(const std::vector<String>& AServices = NomsWsdlAdministration()) {
    // Set before the construction, during which the services are registered.
    DependancesSiteEssai = &Dependances;
    // The same Projets object is passed twice because it plays two parts, the container of the
    // console's files and the source of the start page. It remains owned by the fixture.
    Site = Nouveau<TSiteAdministrationEssai>(u"WebAdminRoduruziva", Extensions, Dossier.CheminChaine() + u"/journaux",
                                             Notifieur.Get(), Projets.get(), Projets.get(),
                                             NamespaceServicesAdministration, PrefixeActionSoapAdministration,
                                             AServices, FAttente.Get());
  }
  void CreerEtDemarrer() {
    CreerSite();
    Site->Demarrer();
    // Demarrer does not throw when the port cannot be opened; the site just stays inactive. Its
    // state is therefore checked here, with the last journal entry shown as the reason.
    ASSERT_TRUE(Site->EstActif()) << (JournalAdmin->Evenements.empty() ? "" : JournalAdmin->Evenements.back());
  }
  TReponseEssai Envoyer(const std::string& ABrut) {
    std::string r;
    // The lambda fills r by reference, so the exchange has to be over when PendantService returns
    // and the answer is parsed.
    PendantService([&] { r = EchangeBrut(Port, ABrut); });
    return LireReponse(r);
  }
  TReponseEssai Page(const std::string& AChemin) {
    // AChemin goes into the request line as it stands: it starts with "/" and is already
    // percent-encoded where that matters. "Connection: close" asks the server to end the
    // connection after this one answer.
    return Envoyer("GET " + Racine + AChemin + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port) +
                   "\r\nConnection: close\r\n\r\n");
  }
  TReponseEssai Soap(const std::string& AChemin, const std::string& AService, const std::string& AOperation,
                     const std::string& AParametres, bool AAvecSession) {
    // AParametres is raw XML inserted without escaping; its elements have to use the prefix "t",
    // which is declared on the operation element around them.
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    // SOAP 1.2 carries the action as a parameter of the content type. Service "APropos" and
    // operation "GetInfosVersion" give "urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion". The
    // path is a separate argument so that a test can send an action to an address unrelated to its
    // service.
    std::string entetes = "Content-Type: application/soap+xml; charset=utf-8; action=\"urn:SvcAdminRoduruziva-Port" +
                          AService + "#" + AOperation + "\"\r\n";
    // Without this header the call runs with no session, which is enough for GetInfosVersion but
    // gets "Droits insuffisants" from GetActivation.
    if (AAvecSession) entetes += "X-IdSessionAdministrateur: " + U8(IdSessionAdministrateurEssai.EnChaine()) + "\r\n";
    // The length is the size of the string in bytes, as HTTP requires, and so stays right if a
    // parameter holds accented UTF-8 letters.
    return Envoyer("POST " + Racine + AChemin + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port) + "\r\n" +
                   entetes + "Content-Length: " + std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" +
                   corps);
  }

  const std::string Racine = "/vn/administration/roduruziva";
  TDossierTemporaire Dossier;
  std::unique_ptr<TProjetsEssai> Projets;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TParametresServiceWebAdmin> WebAdmin;
  TRef<TGestionSessionsUtilisateurs> Sessions;
  TRef<TInformationApplication> Information;
  TRef<TActivationFonctionnalite> Activation;
  TRef<TPersistanceEmpreinteCertificats> Empreintes;
  TRef<TClientBasNiveauSvcMaj> ClientBasNiveau;
  TRef<TClientSvcMajNonGraphique> ClientSvcMaj;
  TRef<TSessionsClientsHttp> ClientsHttp;
  TRef<TGestionBaseUtilisateursEssai> Profils{
      Nouveau<TGestionBaseUtilisateursEssai>(nullptr, u"/var/lib/essai/Ruvuvere.profils")};
  TDictionnaireExtensions Dependances;
  TRef<TJournalAdminEssai> JournalAdmin{Nouveau<TJournalAdminEssai>()};
  TRef<TFournisseursLogEssai> FournisseursLog{Nouveau<TFournisseursLogEssai>()};
  TRef<TAbonneMessagesEssai> Messages{Nouveau<TAbonneMessagesEssai>()};
  TRef<INotifieurMessagesServeur> Notifieur;
  TypeExtensionsAdministrationADistanceHttp Extensions;
  // Declared after the objects it uses. Members are destroyed in reverse order, so a site still
  // held at that point goes before them.
  TRef<TSiteAdministrationEssai> Site;
  int Port = 0;

private:
  bool FDebug = false;
};

} // namespace

// Each service's WSDL under the site's path, addressed to the site; POST
// requests anywhere reach the services in the session their header names;
// GET requests reach the console's files and its start page.
TEST_F(SiteAdministrationADistance, LeSitePublieSesServicesEtSaConsole) {
  CreerEtDemarrer();
  const std::string base = "http://127.0.0.1:" + std::to_string(Port) + Racine;
  for (const String& nom : NomsWsdlAdministration()) {
    const TReponseEssai r = Page("/" + U8(nom) + ".wsdl");
    EXPECT_EQ(r.Statut, 200) << U8(nom);
    // Both names are placeholders in the WSDL texts. One left in the published document would give
    // clients an address or a namespace that means nothing.
    EXPECT_EQ(r.Corps.find("_UrlPublique_"), std::string::npos) << U8(nom);
    EXPECT_EQ(r.Corps.find("_EspaceDeNoms_"), std::string::npos) << U8(nom);
  }
  // Each port at the site's address followed by its name, which only the
  // profiles service does not share with its WSDL.
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) {
    const TServiceSoap& s = i.Description();
    const TReponseEssai r = Page("/" + U8(s.NomWsdl) + ".wsdl");
    EXPECT_NE(r.Corps.find("location=\"" + base + "/" + U8(s.Nom) + "\""), std::string::npos) << r.Corps;
  }
  // The loop takes both names from the table and would agree with whatever it says. This line
  // spells out the one pair whose names differ.
  EXPECT_NE(Page("/GestionProfilsUtilisateurs.wsdl").Corps.find("location=\"" + base + "/ProfilsUtilisateurs\""),
            std::string::npos);

  struct Cas {
    const char* Chemin;
    const char* Service;
    const char* Operation;
    const char* Parametres;
    bool AvecSession;
    int Statut;
    const char* Attendu;
  };
  // The first two cases send the same action to two paths and expect the same answer, since the
  // action picks the service. The two GetActivation cases differ by the session header alone: 200
  // with it, 500 without.
  const Cas cas[] = {
      {"/APropos", "APropos", "GetInfosVersion", "", false, 200, "2026"},
      {"/nimporte/ou", "APropos", "GetInfosVersion", "", false, 200, "2026"},
      {"/ActivationFonctionnalite", "ActivationFonctionnalite", "GetActivation",
       "<t:AIdentifiantFonctionnalite>essai</t:AIdentifiantFonctionnalite>", true, 200, "GetActivationResponse"},
      // The server's administrator at a first connection does not switch
      // the features: the super-administrators do.
      {"/ActivationFonctionnalite", "ActivationFonctionnalite", "SetActivation",
       "<t:AIdentifiantFonctionnalite>essai</t:AIdentifiantFonctionnalite><t:AActif>true</t:AActif>", true,
       500, "Droits insuffisants"},
      {"/ActivationFonctionnalite", "ActivationFonctionnalite", "GetActivation",
       "<t:AIdentifiantFonctionnalite>essai</t:AIdentifiantFonctionnalite>", false, 500, "Droits insuffisants"},
      // The server's administrator does not administer the users.
      {"/ProfilsUtilisateurs", "ProfilsUtilisateurs", "FusionnerFichierProfils",
       "<t:AFichierProfil>a.profils</t:AFichierProfil>", true, 500, "Droits insuffisants"},
  };
  for (const Cas& c : cas) {
    const TReponseEssai r = Soap(c.Chemin, c.Service, c.Operation, c.Parametres, c.AvecSession);
    EXPECT_EQ(r.Statut, c.Statut) << c.Operation << "\n" << r.Corps;
    EXPECT_NE(r.Corps.find(c.Attendu), std::string::npos) << c.Operation << "\n" << r.Corps;
    // With no such header in the answer, a browser does not let a script from another origin read
    // it.
    EXPECT_EQ(r.Entete("access-control-allow-origin"), "");
  }
  // The refused SetActivation asked for true on "essai". Finding false shows that the refusal came
  // before the change and not after it.
  EXPECT_FALSE(Activation->GetActivation(u"essai"));
  // Likewise, the refused merge of profiles must not have made a single call to the user base.
  EXPECT_TRUE(Profils->Appels.empty());
  // The request's session was lent for the call only.
  EXPECT_FALSE(Sessions->GetAccesseurSessionCourante()->GetSessionCourante());

  const TReponseEssai fichier = Page("/js/app.js");
  EXPECT_EQ(fichier.Statut, 200);
  EXPECT_EQ(fichier.Corps, "Main = function(o) {};");
  // A missing file gives an error, not the start page in its place.
  EXPECT_EQ(Page("/js/absent.js").Statut, 404);
  // The apostrophe is sent unencoded, and the page goes through the complete site: root path,
  // routing and generation.
  const TReponseEssai page = Page("/index.html?profil=a'b");
  EXPECT_EQ(page.Statut, 200);
  EXPECT_NE(page.Corps.find("Main({\"gestionUpload\":true,\"profilConnexion\":\"a'b\"});"), std::string::npos)
      << page.Corps;
}

// The events journal is a log provider for as long as the site lives; the
// site's journals hold it, its trace, its exceptions and the application's.
TEST_F(SiteAdministrationADistance, LesJournauxDuSite) {
  CreerEtDemarrer();
  // Fatal on failure because the first entry is read on the next line.
  ASSERT_EQ(FournisseursLog->Liste.size(), 1u);
  EXPECT_EQ(FournisseursLog->Liste[0]->GetNomFournisseur(), u"EvenementsConsole");
  std::vector<String> noms;
  for (const TRef<IAdministrationJournal>& j : Site->GetJournaux()->GetJournaux()) noms.push_back(j->GetNom());
  // The order counts in this comparison, not just the names.
  EXPECT_EQ(noms, (std::vector<String>{u"Application", u"Evenements", u"Exceptions", u"Traces"}));
  // The list is looked at once the site has been stopped and released, as the provider is tied to
  // the life of the site.
  Site->Arreter(true);
  Site = nullptr;
  EXPECT_TRUE(FournisseursLog->Liste.empty());
}

// A failure of the server or of the start reaches the administration
// journal and the administrators.
TEST_F(SiteAdministrationADistance, LesErreursVontAuJournalEtAuxAdministrateurs) {
  // The site is made but not started, so the journal and the messages hold nothing but the error
  // reported on the next line, and both lists can be compared whole.
  CreerSite();
  Site->Abonne()->TraiterErreur(u"port perdu");
  // The journal joins the title and the detail with " - " in one message, whereas the
  // administrators receive them as two values, which TAbonneMessagesEssai joins with " | ".
  EXPECT_EQ(JournalAdmin->Evenements,
            std::vector<std::string>{"HIST/2/La console d'administration s'est arretée. - port perdu"});
  EXPECT_EQ(Messages->Recus, std::vector<std::string>{"La console d'administration s'est arretée. | port perdu"});

  // A port already taken: the site stays stopped and says why.
  int occupe = 0;
  // Occupies a port and returns its number in occupe. The listener has to stay open until Demarrer
  // has returned, or the site could take the port and start normally.
  const int ecouteur = Pairs::EcouterLocal(occupe);
  ASSERT_GE(ecouteur, 0);
  WebAdmin->SetPortTCP(static_cast<uint16_t>(occupe));
  // The first site is stopped and released before the port's new value is put to use by a second
  // one, so two sites do not exist at once.
  Site->Arreter(true);
  Site = nullptr;
  CreerSite();
  Site->Demarrer();
  ::close(ecouteur);
  EXPECT_FALSE(Site->EstActif());
  // Fatal on failure, since back() is undefined on an empty vector.
  ASSERT_FALSE(JournalAdmin->Evenements.empty());
  // rfind with position 0 tests for a prefix. What follows the prefix depends on the reason for
  // the failure and is left out of the comparison.
  EXPECT_EQ(JournalAdmin->Evenements.back().rfind("HIST/2/Publication impossible - ", 0), 0u)
      << JournalAdmin->Evenements.back();
}

// A WSDL name with no resource: the site cannot be made.
TEST_F(SiteAdministrationADistance, UnWsdlAbsentEmpecheLaCreation) {
  // The exception leaves CreerSite before the assignment, so Site keeps its null value and
  // TearDown has nothing to stop.
  EXPECT_ANY_THROW(CreerSite({u"ServiceInconnu"}));
  EXPECT_FALSE(Site);
}

} // namespace AdministrationADistanceHttpTest
