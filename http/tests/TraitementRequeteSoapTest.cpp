// The SOAP administration services behind their handlers: the gate that
// refuses by default, faults answered with 500, schema checks, the
// published WSDL documents, and a real SOAP client (zeep) reading them and
// calling the services.
#include "application/ActivationFonctionnalite.h"
#include "common/foundation/DossierSpecial.h"
#include "communication/GestionnaireInterlocuteurs.h"
#include "communication/Interlocuteur.h"
#include "foundation/AttenteBloquante.h"
#include "foundation/OptionsLibrairies.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/RoutesSoap.h"
#include "http/handlers/SWParametresMessagerie.h"
#include "http/handlers/SWParametresSecurite.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/handlers/TraitementRequeteWsdl.h"
#include "http/tests/AdministrationTcpEssai.h"
#include "mail/settings/StockageParametresInternet.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "http/tests/DependancesGestionUtilisateursEssai.h"
#include "http/tests/ServeurHttpEssai.h"
#include "http/tests/SessionSoapEssai.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/rtl/Flux.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "security/SessionsClientsHttp.h"
#include "security/TransportSoapWinHTTP.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <tuple>

namespace TraitementRequeteSoapTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// The id every administrator request of these tests carries in its X-IdSessionAdministrateur
// header. The current session has to be built with the same id to be matched with the request; a
// session built with another id makes the gate answer that the session has ended.
const TGUID IdSessionEssai = TGUID::De("{6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}");

// Records the session current while an operation runs.
class TActivationSoapEssai : public TActivationFonctionnalite {
  QL_CLASSE(TActivationSoapEssai, TActivationFonctionnalite)
public:
  // Keeps a plain pointer, so the session object must outlive this one. In the fixture Sessions is
  // declared before Activation and therefore destroyed after it.
  explicit TActivationSoapEssai(TSessionCouranteSoapEssai* ASessions) : FSessions(ASessions) {}
  // Notes the session before handing over to the real implementation, so an entry proves that the
  // operation itself was reached. A call refused by the gate leaves no entry. Tests that only want
  // to read the state call the base class's version by its qualified name, which adds nothing to
  // the list.
  bool GetActivation(const String& AIdentifiant) override {
    SessionsVues.push_back(FSessions->Courante.Get());
    return TActivationFonctionnalite::GetActivation(AIdentifiant);
  }
  // Session pointers in call order, null included when no session was current. They are held
  // without a reference and only compared by identity, so the test has to keep the sessions alive
  // until the comparison.
  std::vector<ISessionUtilisateur*> SessionsVues;

private:
  TSessionCouranteSoapEssai* FSessions;
};

// The encryption certificate's source: its thumbprint and whether it can
// be used.
class TCertificatChiffrementSoapEssai
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymCertificatBasNiveauLocal> {
  QL_CLASSE(TCertificatChiffrementSoapEssai, TObjetInterfacable)
public:
  // Returns the data unchanged and leaves the output argument as it was: only the thumbprint and
  // the usability matter to the test that uses this class.
  TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement, TBytes&) override { return ADonnees; }
  TBytes DechiffrerAsym(const TBytes& ADonnees, const TBytes&) override { return ADonnees; }
  // Fills in the thumbprint even when it answers false, which lets the test check that an unusable
  // certificate is still reported with its thumbprint. The strategy asked for is recorded first.
  bool ChiffrementPossible(TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) override {
    Strategies.push_back(AStrategie);
    AEmpreinte = Empreinte;
    return Accessible;
  }
  TBytes EmpreinteCertificatRessource() override { return {}; }
  TBytes EmpreinteCertificatConfigure() override { return Empreinte; }
  int32_t PeriodeRotationClesSym() override { return 0; }

  // The bytes are chosen for their text: 0F shows that the leading zero is kept and A1 that the
  // letters are in upper case, giving 0FA1.
  TBytes Empreinte{0x0F, 0xA1};
  bool Accessible = true;
  // The strategies asked for, in call order, across all the sources built on this certificate.
  std::vector<TypeStrategieCertificatChiffrement> Strategies;
};

// Cuts the service name out of a SOAP action, between the "-Port" marker and the '#'. For
// urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion it skips the five characters of "-Port" and
// returns APropos. The action must hold both markers in that order, since neither search result is
// tested; Poster therefore never calls it with an empty action.
std::string ServiceDeLAction(const String& AAction) {
  const size_t p = AAction.find(u"-Port"), d = AAction.find(u'#');
  return U8(AAction.substr(p + 5, d - p - 5));
}

} // namespace

// Fixture that registers the administration services on test dependencies and puts a SOAP handler
// in front of them. Poster hands a request built in memory straight to that handler, without a
// socket, while Publier swaps in the handler of the real routes and starts the server for tests
// that go through the network. The tests steer the gate through Sessions->Courante and read the
// effects back from the dependency objects kept as members. The service registry and the library
// options are shared by the whole process, so SetUp and TearDown must stay symmetrical.
class TraitementSoapTest : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    // The options are global to the process and some tests switch the schema checks on, so the
    // values found here are kept for TearDown to put back.
    FOptions = OptionsLibrairies.ServiceWeb;
    Sessions = Nouveau<TSessionCouranteSoapEssai>();
    // Sessions has to exist already, because the recorder stores the pointer it is given.
    Activation = Nouveau<TActivationSoapEssai>(Sessions.Get());
    // The version 2026, 1, 3 leaves the fourth number at its default. It comes back as 2026, 1, 3,
    // 0 from GetInfosVersion and as 2026.1.3 in the monitoring information.
    Information = Nouveau<TInformationApplication>(u"Essai", TypeProduitQuorlin::PQL_VN,
                                                    TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                                    TypeVersion{2026, 1, 3}, TypePlateforme::win64,
                                                    TypePaysDistribution::FRANCE, uint8_t(0));
    Empreintes = Nouveau<TPersistanceEmpreinteCertificats>(nullptr);
    // A known starting thumbprint: after a refused change the tests expect to find AB CD again,
    // which tells an untouched value from an emptied one.
    Empreintes->SetEmpreinteCertificatSignature(TBytes{0xAB, 0xCD});
    ClientBasNiveau = Nouveau<TClientBasNiveauSvcMaj>(Information.Get(), nullptr, nullptr, nullptr,
                                                       TypeParamClientSvcMaj{}, nullptr, nullptr, nullptr);
    // Wraps the low-level client built just above, so the two must be created in this order. Tests
    // read the update time through this wrapper's GetParam.
    ClientSvcMaj = Nouveau<TClientSvcMajNonGraphique>(ClientBasNiveau.Get());
    ClientsHttp = Nouveau<TSessionsClientsHttp>(Dossier.CheminChaine() + u"/", u"Essai");
    // Built without a certificate source, so its information has the three general elements and no
    // certificate element.
    Surveillance = Nouveau<TInfosSurveillanceRoduruzivaVN>(Information.Get());
    DossierSpecial = Nouveau<TDossierSpecial>(Information.Get(), nullptr, nullptr);
    // Makes the temporary folder the working folder. The files the services write are then found
    // under its Journaux subfolder, and nothing is left outside it after the test.
    ASSERT_TRUE(DossierSpecial->SetDossierTravail(Dossier.CheminChaine()));
    // The path of the base's own file also decides where profiles to import are looked for: the
    // Import folder next to it, hence inside the temporary folder.
    Profils = Nouveau<TGestionBaseUtilisateursEssai>(nullptr, Dossier.CheminChaine() + u"/Ruvuvere.profils");

    // This dictionary lives only as long as SetUp, so registration must take what it needs from it
    // before returning. The services then hold their own references until they are released.
    TDictionnaireExtensions dependances;
    // Each entry pairs an interface's IID with a pointer cast to that very interface. The cast
    // must name the same interface as the IID, because a class with several bases has a different
    // address for each of them.
    dependances.AjouterExtension(IActivationFonctionnalite::IID, static_cast<IActivationFonctionnalite*>(Activation.Get()));
    dependances.AjouterExtension(IInformationApplication::IID, static_cast<IInformationApplication*>(Information.Get()));
    dependances.AjouterExtension(IPersistanceEmpreinteCertificats::IID,
                                 static_cast<IPersistanceEmpreinteCertificats*>(Empreintes.Get()));
    dependances.AjouterExtension(IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(ClientSvcMaj.Get()));
    dependances.AjouterExtension(ISessionsClientsHttp::IID, static_cast<ISessionsClientsHttp*>(ClientsHttp.Get()));
    dependances.AjouterExtension(IInfosSurveillanceServeur::IID,
                                 static_cast<IInfosSurveillanceServeur*>(Surveillance.Get()));
    dependances.AjouterExtension(IDossierSpecial::IID, static_cast<IDossierSpecial*>(DossierSpecial.Get()));
    // The one dependency created on the spot and not kept as a member, as no test inspects it.
    dependances.AjouterExtension(IAuxSWUrlTelechargement::IID,
                                 static_cast<IAuxSWUrlTelechargement*>(Nouveau<TAuxSWUrlTelechargement>()));
    dependances.AjouterExtension(IGestionAdministrationADistance::IID,
                                 static_cast<IGestionAdministrationADistance*>(AdministrationTcp.Get()));
    // Adds what the user management service asks for, with the test profiles base behind it. It
    // comes before the journal is replaced below, so that the fixture's journal is the one that
    // stays.
    AjouterDependancesGestionUtilisateursSansBase(dependances, Information.Get(),
                                                  static_cast<IGestionNetBaseUtilisateurs*>(Profils.Get()));
    // Receives the same journal as the dictionary, so an event written by the blacklisting object
    // or by the security service ends up in the one list the tests read.
    Blacklistage = Nouveau<TBlackListageServeurTCP>(
        nullptr, nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{TypeGenreApplicationQuorlin::GAQ_ServeurDonnees},
        TypeGenresApplicationsQuorlin{TypeGenreApplicationQuorlin::GAQ_Client}, Journal.Get(), String(),
        u"connexions_roduruziva", nullptr);
    dependances.AjouterExtension(IBlackListageServeurTCP::IID, static_cast<IBlackListageServeurTCP*>(Blacklistage.Get()));
    // The operations journal the security service writes to, kept here.
    dependances.SupprimerExtension(IAdminJournalEvenement::IID);
    // Added after the removal of any entry under the same IID, which leaves a single journal for
    // the services to find.
    dependances.AjouterExtension(IAdminJournalEvenement::IID, static_cast<IAdminJournalEvenement*>(Journal.Get()));
    // Real mail settings storage, which lets the messaging test compare what the service answers
    // with what is actually stored.
    Messagerie = Nouveau<TStockageParametresInternet>(gspFichierParametres, ospJamaisEnvoiSurServeur, Information.Get(),
                                                      DossierSpecial.Get(), nullptr, nullptr, nullptr, nullptr);
    dependances.AjouterExtension(IStockageParametresInternet::IID,
                                 static_cast<IStockageParametresInternet*>(Messagerie.Get()));
    // Must come after the last dependency is added: a required one that is missing makes the
    // registration raise. The services go into the process-wide invoker, which the handler built
    // below and the tests then share.
    EnregistrerServicesAdministration(&dependances);

    // The global document rather than that of one service, so this single handler can check calls
    // to any of the services against one schema.
    const std::string global = Wsdl(NomWsdlAdministration);
    TBytesStream wsdl(TBytes(global.begin(), global.end()));
    // The constructor reads and checks the WSDL at once, raising on a bad one, so the local stream
    // is no longer needed when SetUp ends. The handler gets the address of the shared invoker and
    // the object giving the current session.
    Soap = Nouveau<TTraitementRequeteSoap>(wsdl, NamespaceServicesAdministration, &InvocateurServicesAdministration(),
                                           Sessions.Get());
  }
  // Restores the options and empties the invoker before the base class closes the server and
  // before the members are destroyed. Without the release, the services would keep references to
  // this test's objects and stay registered for the next test. It also runs after a test that has
  // already released them, so a second release must be accepted.
  void TearDown() override {
    OptionsLibrairies.ServiceWeb = FOptions;
    LibererServicesAdministration();
    TEssaiServeurHttp::TearDown();
  }

  static std::string Wsdl(StringView ANom) { return WsdlServiceAdministration(ANom); }

  // The site's routes: each WSDL under its name, SOAP on every other POST.
  void Publier() {
    // Soap becomes the handler returned by the route declaration, in place of the one SetUp built.
    // It is given the same Sessions object, so a test still chooses the session by setting
    // Sessions->Courante.
    Soap = DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration, Sessions.Get());
    Demarrer();
  }

  // One POST handled directly; AAction empty sends none.
  TRef<TEchangeConnexionHttp> Poster(const String& AAction, const std::string& ACorps, bool AAvecSession = true,
                                     const char* ADistante = "127.0.0.1", bool AHttps = false) {
    // Fills the exchange by hand with what the connection would have parsed, which gives a test
    // control over the peer address and the HTTPS flag that a local socket could not offer.
    TRef<TEchangeConnexionHttp> e(Nouveau<TEchangeConnexionHttp>(u""));
    e->Requete.Methode = "POST";
    e->Requete.Verbe = TypeVerbeHttp::HttpVerbPOST;
    // The path is the service's name, as on the published site. With no action there is no name to
    // extract, and APropos stands in.
    e->Requete.Cible = "/" + (AAction.empty() ? std::string("APropos") : ServiceDeLAction(AAction));
    // In SOAP 1.2 the action travels as a parameter of the Content-Type header. Known headers are
    // stored at their number in the HTTP tables, the others, like the session header below, as
    // name and value pairs.
    e->Requete.EntetesConnus[TTablesHttp::NumeroEnteteRequete("Content-Type")] =
        AAction.empty() ? "application/soap+xml; charset=utf-8" : "application/soap+xml; action=\"" + U8(AAction) + "\"";
    e->Requete.EntetesConnus[TTablesHttp::NumeroEnteteRequete("Host")] = "127.0.0.1:8080";
    if (AAvecSession) e->Requete.EntetesInconnus.emplace_back("X-IdSessionAdministrateur", U8(IdSessionEssai.EnChaine()));
    e->Requete.Locale = {"127.0.0.1", 8080, true};
    // The peer address and the HTTPS flag decide whether the handler serves the request at all.
    // The defaults, loopback without HTTPS, are accepted, so most tests need not mention them.
    e->Requete.Distante = {ADistante, 40000, true};
    e->Requete.Https = AHttps;
    e->Requete.Corps.assign(ACorps.begin(), ACorps.end());
    // Called once the request is complete and before the handler sees the exchange.
    e->InitialiserConnexion();
    // The status starts at 200, so a 500 or a 404 read by a test was set by the handler.
    e->SetStatut(200, u"OK");
    Soap->Traiter(e.Get(), nullptr);
    return e;
  }
  static std::string Corps(TEchangeConnexionHttp* AEchange) {
    // The answer is either a stream or a text, and both come back as bytes. Rewinding to the start
    // before reading makes repeated calls on the same exchange return the same body, which the
    // assertions and their failure messages rely on.
    TStream* f = AEchange->GetFluxReponse();
    if (!f) return U8(AEchange->GetTexteReponse());
    std::string s(static_cast<size_t>(f->GetSize()), '\0');
    f->SetPosition(0);
    f->ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
    return s;
  }
  static std::string Appel(const String& AOperation, const std::string& AParametres = "") {
    // Builds a SOAP 1.2 envelope whose body holds one element named after the operation, in the
    // services' namespace under the prefix t. AParametres is inserted as it stands: its elements
    // must use that prefix and its text must already be escaped.
    return std::string("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">"
                       "<e:Body><t:") +
           U8(AOperation) + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" +
           U8(AOperation) + "></e:Body></e:Envelope>";
  }
  static String Action(StringView AService, StringView AOperation) {
    // Gives, for APropos and GetInfosVersion, urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion.
    // ServiceDeLAction relies on this shape to find the service again.
    return String(PrefixeActionSoapAdministration) + u"-Port" + String(AService) + u"#" + String(AOperation);
  }

  // Declared first and so destroyed last: the folder outlives the objects that were given paths
  // inside it.
  TDossierTemporaire Dossier;
  TRef<TSessionCouranteSoapEssai> Sessions;
  TRef<TActivationSoapEssai> Activation;
  TRef<TInformationApplication> Information;
  TRef<TPersistanceEmpreinteCertificats> Empreintes;
  TRef<TClientBasNiveauSvcMaj> ClientBasNiveau;
  TRef<TClientSvcMajNonGraphique> ClientSvcMaj;
  TRef<TSessionsClientsHttp> ClientsHttp;
  TRef<TInfosSurveillanceRoduruzivaVN> Surveillance;
  TRef<TDossierSpecial> DossierSpecial;
  // Created with the fixture, before SetUp runs, since SetUp puts it in the dictionary.
  TRef<TAdministrationTcpEssai> AdministrationTcp{Nouveau<TAdministrationTcpEssai>()};
  TRef<TGestionBaseUtilisateursEssai> Profils;
  // Also created in place, because SetUp passes it both to the blacklisting object and to the
  // dictionary.
  TRef<BlacklistageEssai::TJournalEvenementsEssai> Journal{Nouveau<BlacklistageEssai::TJournalEvenementsEssai>()};
  TRef<TBlackListageServeurTCP> Blacklistage;
  TRef<TStockageParametresInternet> Messagerie;
  // The handler Poster calls: the one built by SetUp, or the one of the routes after Publier.
  TRef<TTraitementRequeteSoap> Soap;

private:
  // The web service options found when the test started.
  TypeOptionsLibrairiesServiceWeb FOptions;
};

// A request without an action cannot be matched with an operation, so the handler answers with its
// own fault before any service is chosen.
TEST_F(TraitementSoapTest, SansActionLaReponseEstLaFauteDuTraitementEn500) {
  TRef<TEchangeConnexionHttp> e = Poster(u"", Appel(u"GetInfosVersion"));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_EQ(e->GetTypeContenu(), u"application/soap+xml");
  EXPECT_EQ(e->GetCharset(), u"UTF-8");
  // The whole body is compared with the fault built by FauteTraitement from the same message, so
  // any extra or missing text would show.
  EXPECT_EQ(Corps(e.Get()), TTraitementRequeteSoap::FauteTraitement(Res(RS_ActionNonSpecifiee)));
  EXPECT_NE(Corps(e.Get()).find("        <env:Text xml:lang=\"fr\">Le paramètre \"action\" de l'attribut"),
            std::string::npos);
  // The two angle brackets and the ampersand are escaped, while the double quote is left alone,
  // being harmless in the text of an element.
  EXPECT_EQ(TTraitementRequeteSoap::FauteTraitement(u"a<b>&c\"").find("a&lt;b&gt;&amp;c\"</env:Text>") !=
                std::string::npos,
            true);
}

TEST_F(TraitementSoapTest, LesServicesNeGardentRienApresLeurLiberation) {
  // The reference count on Information serves as a witness of what the services hold. The exact
  // number depends on the other fixture objects that share it, so only its fall is checked.
  const int32_t avant = Information->CompteurReferences();
  LibererServicesAdministration();
  const int32_t libere = Information->CompteurReferences();
  EXPECT_LT(libere, avant);
  EXPECT_TRUE(InvocateurServicesAdministration().Services().empty());
  // Nothing is dispatched once released.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  // The operation is open to everyone and the session has a right as well, so the answer can only
  // come from the empty registry: the action is unknown.
  TRef<TEchangeConnexionHttp> e = Poster(Action(u"APropos", u"GetInfosVersion"), Appel(u"GetInfosVersion"));
  EXPECT_NE(Corps(e.Get()).find("Action SOAP inconnue"), std::string::npos) << Corps(e.Get());

  // A required dependency missing: the registration raises and registers nothing.
  TDictionnaireExtensions vide;
  // The dictionary is empty, so the first required dependency is already missing. The two checks
  // after it make sure that a failed registration leaves neither a service in the invoker nor a
  // reference on Information.
  EXPECT_THROW(EnregistrerServicesAdministration(&vide), EExtensionNonSupportee_GraveNePasIgnorer);
  EXPECT_TRUE(InvocateurServicesAdministration().Services().empty());
  EXPECT_EQ(Information->CompteurReferences(), libere);
}

// The schema of the WSDL is the one calls are checked against, so the handler refuses to exist
// without exactly one. Unreadable XML, no schema and two schemas all end in the same message.
TEST_F(TraitementSoapTest, UnWsdlSansUnSchemaUniqueNeFaitPasDeTraitement) {
  struct Cas {
    const char* Nom;
    std::string Texte;
  };
  const std::string debut = "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><wsdl:types>";
  const std::string schema = "<xsd:schema targetNamespace=\"urn:a\"/>";
  const Cas cas[] = {
      {"pas du XML", "<wsdl:definitions"},
      {"aucun schéma", debut + "</wsdl:types></wsdl:definitions>"},
      {"deux schémas", debut + schema + schema + "</wsdl:types></wsdl:definitions>"},
  };
  for (const Cas& c : cas) {
    TBytesStream flux(TBytes(c.Texte.begin(), c.Texte.end()));
    try {
      // The exception is expected from the constructor itself; the line that follows runs only if
      // a handler was wrongly created.
      TRef<TTraitementRequeteSoap> t(Nouveau<TTraitementRequeteSoap>(flux, NamespaceServicesAdministration,
                                                                     &InvocateurServicesAdministration(), nullptr));
      ADD_FAILURE() << c.Nom;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Document WSDL invalide.") << c.Nom;
    }
  }
}

// The handler's verdict on a WSDL is the one of reading it and selecting
// /wsdl:definitions/wsdl:types/xsd:schema: accepted with exactly one.
TEST_F(TraitementSoapTest, LeVerdictSurLeWsdlEstCeluiDuDocumentEtDeSaSelection) {
  const std::string ns = "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
  const std::string schema = "<xsd:schema targetNamespace=\"urn:a\"><xsd:element name=\"e\"/></xsd:schema>";
  // Wraps the given content in a well-formed root and types element, so a case differs from the
  // accepted document only in that content.
  auto wsdl = [&](const std::string& ATypes) {
    return "<wsdl:definitions " + ns + "><wsdl:types>" + ATypes + "</wsdl:types></wsdl:definitions>";
  };
  struct Cas {
    const char* Nom;
    std::string Texte;
    bool Accepte;
  };
  // What counts is the place and the namespace, not the prefix. A schema nested in another schema
  // is not a child of types and is not counted, so that document is accepted. Two types elements
  // with one schema each give two matches and are refused. A second types element under wsdl:x
  // lies off the path and does not matter.
  const Cas cas[] = {
      {"un schéma", wsdl(schema), true},
      {"espaces de noms par défaut",
       "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><types><schema "
       "xmlns=\"http://www.w3.org/2001/XMLSchema\"/></types></definitions>",
       true},
      {"autres préfixes, commentaires et texte",
       "<?xml version=\"1.0\"?><!-- c --><w:definitions xmlns:w=\"http://schemas.xmlsoap.org/wsdl/\">t<w:types>"
       "<![CDATA[x]]><s:schema xmlns:s=\"http://www.w3.org/2001/XMLSchema\"><s:schema/></s:schema><w:autre/>"
       "</w:types></w:definitions>",
       true},
      {"schéma d'un autre espace de noms",
       wsdl("<x:schema xmlns:x=\"http://www.w3.org/1999/XMLSchema\"/>"), false},
      {"deux types d'un schéma chacun",
       "<wsdl:definitions " + ns + "><wsdl:types>" + schema + "</wsdl:types><wsdl:types>" + schema +
           "</wsdl:types></wsdl:definitions>",
       false},
      {"schéma plus profond", wsdl("<wsdl:x>" + schema + "</wsdl:x>"), false},
      {"schéma sous la racine", "<wsdl:definitions " + ns + ">" + schema + "</wsdl:definitions>", false},
      {"racine étrangère", "<wsdl:autre " + ns + "><wsdl:types>" + schema + "</wsdl:types></wsdl:autre>", false},
      {"types d'un autre espace de noms",
       "<wsdl:definitions " + ns + "><xsd:types>" + schema + "</xsd:types></wsdl:definitions>", false},
      {"DOCTYPE", "<!DOCTYPE wsdl:definitions>" + wsdl(schema), false},
      {"entité inconnue", wsdl(schema + "&x;"), false},
      {"contenu après la racine", wsdl(schema) + "<a/>", false},
      {"un schéma puis un second ailleurs",
       "<wsdl:definitions " + ns + "><wsdl:types>" + schema + "</wsdl:types><wsdl:x><wsdl:types>" + schema +
           "</wsdl:types></wsdl:x></wsdl:definitions>",
       true},
  };
  for (const Cas& c : cas) {
    bool parDocument = false;
    // The reference verdict. A document that cannot be parsed, for instance because of the unknown
    // entity or the content after the root, raises and leaves the value at false.
    try {
      TDocumentXml d = TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(c.Texte.data()), c.Texte.size());
      TContexteXPath xpath;
      // XPath 1.0 gives an unprefixed name no namespace, so both prefixes have to be bound here.
      // Matching then goes by namespace address, which is why documents using a default namespace
      // or other prefixes are selected too.
      xpath.DeclarerNamespace(u"wsdl", u"http://schemas.xmlsoap.org/wsdl/");
      xpath.DeclarerNamespace(u"xsd", u"http://www.w3.org/2001/XMLSchema");
      parDocument = xpath.Selectionner(d, u"/wsdl:definitions/wsdl:types/xsd:schema").size() == 1;
    } catch (const Exception&) {
    }
    // Checks the table itself against the reference, so a wrongly written case is not taken for an
    // error of the handler.
    EXPECT_EQ(parDocument, c.Accepte) << c.Nom;
    // The same bytes now go to the handler, whose acceptance is simply that its constructor does
    // not raise.
    TBytesStream flux(TBytes(c.Texte.begin(), c.Texte.end()));
    bool accepte = false;
    try {
      TRef<TTraitementRequeteSoap> t(Nouveau<TTraitementRequeteSoap>(flux, NamespaceServicesAdministration,
                                                                     &InvocateurServicesAdministration(), nullptr));
      accepte = true;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Document WSDL invalide.") << c.Nom;
    }
    EXPECT_EQ(accepte, c.Accepte) << c.Nom;
  }
}

// The version of the answer follows the envelope's namespace: Poster still announces
// application/soap+xml, yet a SOAP 1.1 envelope gets a text/xml answer with a SOAP 1.1 envelope.
TEST_F(TraitementSoapTest, UnAppelSoap11EstReponduEnSoap11) {
  const std::string appel = std::string("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                                        "<t:GetInfosVersion xmlns:t=\"") +
                            U8(NamespaceServicesAdministration) + "\"/></e:Body></e:Envelope>";
  TRef<TEchangeConnexionHttp> e = Poster(Action(u"APropos", u"GetInfosVersion"), appel, false);
  EXPECT_EQ(e->GetStatut(), 200);
  EXPECT_EQ(e->GetTypeContenu(), u"text/xml");
  EXPECT_NE(Corps(e.Get()).find("http://schemas.xmlsoap.org/soap/envelope/"), std::string::npos);
  // Refused by the gate: the handler's own fault, in SOAP 1.2.
  e = Poster(Action(u"ActivationFonctionnalite", u"GetActivation"), appel, false);
  // Without a session the gate refuses before the call is handed to the service, so the answer
  // does not follow the version of the envelope.
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_EQ(e->GetTypeContenu(), u"application/soap+xml");
  EXPECT_NE(Corps(e.Get()).find("Droits insuffisants"), std::string::npos);
}

TEST_F(TraitementSoapTest, LaPorteRefuseToutSaufLaListeAnonymeSansLeDroitDeLOperation) {
  // The operations that must be served to anyone. The loop below runs over the registered
  // operations, so a new one that the gate leaves open without being listed here makes the test
  // fail.
  const std::set<String> anonymes = {Action(u"APropos", u"GetInfosVersion"),
                                     Action(u"UrlTelechargement", u"GetURLInstallClientPreConfigure"),
                                     Action(u"UrlTelechargement", u"GetURLInstallClient"),
                                     // The hosting console's logins, before it has a session.
                                     Action(u"GestionUtilisateurs", u"GetConnexionExterneAutorisee"),
                                     Action(u"GestionUtilisateurs", u"GetConnexionAdministrateurServeurAutorisee"),
                                     Action(u"GestionUtilisateurs", u"DemandeGenerationMotDePasseTelechargementCertificat"),
                                     Action(u"GestionUtilisateurs",
                                            u"VerifierAutorisationTelechargementCertificatAdministrateur"),
                                     Action(u"GestionUtilisateurs", u"VerifierAccesUrlConsoleHebergement"),
                                     Action(u"GestionUtilisateurs",
                                            u"VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur"),
                                     Action(u"GestionUtilisateurs",
                                            u"PersonnaliserMotDePasseEtCreerSessionPourAdministrateur"),
                                     Action(u"GestionUtilisateurs", u"NecessiteCreationPremierSuperAdministrateur")};
  // One way of presenting a request: with or without the session header, and with which current
  // session.
  struct Cas {
    const char* Nom;
    bool EnTete;
    TRef<ISessionUtilisateur> Session;
    // What is expected of operations outside the anonymous list; those in the list are expected to
    // be served in every case.
    bool Servi;  // operations that need a right
    // The session holds the right each operation's policy names.
    bool DroitDeLOperation = false;
  };
  // A session with a sufficient right but another id than the one in the header, to show that the
  // right alone is not enough.
  const TGUID autreId = TGUID::De("{11111111-2222-4333-8444-555555555555}");
  // The last case has no session here because it needs a different one for each operation, built
  // in the loop from the right that the operation asks for.
  const Cas cas[] = {
      {"sans session", false, nullptr, false},
      {"en-tête sans session courante", true, nullptr, false},
      {"session d'un autre identifiant", true, SessionAvecDroits(autreId, {IDroitGestionServeur::IID}), false},
      {"session sans le droit", true, SessionAvecDroits(IdSessionEssai, {IDroitBEE::IID}), false},
      {"session avec le droit", true, nullptr, true, true},
  };
  // Counts the calls really made, so that an empty registry or too wide a skip cannot let the test
  // pass without checking anything.
  size_t operations = 0;
  for (const Cas& c : cas) {
    for (const TServiceSoap* service : InvocateurServicesAdministration().Services())
      for (const TOperationSoap& o : service->Operations) {
        if (o.Nom == u"ArreterServeur") continue;  // served or not, it stops nothing here
        // A condition on the caller (an address, a kind of administrator) is
        // the service's own test.
        if (o.Acces.Condition) continue;
        ++operations;
        // The session must be in place before the call. In the last case it gets the operation's
        // own right together with IDroitsAdministration; in the others it is the case's session,
        // possibly null.
        Sessions->Courante =
            c.DroitDeLOperation ? SessionAvecDroits(IdSessionEssai, {o.Acces.Droit, IDroitsAdministration::IID}) : c.Session;
        const String action = service->Action(PrefixeActionSoapAdministration, o.Nom);
        // The call has no parameters, so a served operation may well answer with a fault about a
        // missing one. Only the refusal text is therefore searched for. With a header but no
        // current session, or one with another id, that text is RESessionTerminee; without a
        // header, or when only the right is lacking, it is "Droits insuffisants".
        TRef<TEchangeConnexionHttp> e = Poster(action, Appel(o.Nom), c.EnTete);
        // A header naming a session that is not the current one: told that
        // the session ended.
        const bool refuse = Corps(e.Get()).find(c.EnTete && !c.Servi && (!c.Session || c.Session->GetIdSession() != IdSessionEssai)
                                                    ? "RESessionTerminee"
                                                    : "Droits insuffisants") != std::string::npos;
        // An anonymous operation stays served even when the header names a session that has ended.
        const bool servi = anonymes.count(action) ? true : c.Servi;
        EXPECT_EQ(refuse, !servi) << c.Nom << " " << U8(action) << " " << Corps(e.Get());
        // The status is checked for refusals only: a served call without its parameters may also
        // end in 500.
        if (refuse) { EXPECT_EQ(e->GetStatut(), 500); }
      }
  }
  EXPECT_GT(operations, 20u);
  // A refused change leaves the state alone.
  Sessions->Courante = nullptr;
  // The call is complete and well formed, so the gate is the only reason for the activation not to
  // change.
  Poster(Action(u"ActivationFonctionnalite", u"SetActivation"),
         Appel(u"SetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite><t:AActif>true</t:AActif>"));
  // The qualified call reads the stored value directly, without adding an entry to the recorded
  // sessions.
  EXPECT_FALSE(Activation->TActivationFonctionnalite::GetActivation(u"f"));
}

TEST_F(TraitementSoapTest, UnAppelNeTourneJamaisDansUneAutreSessionQueCelleDeLaRequete) {
  // Stands for the controller's own session: it holds the right but has the empty id, which no
  // request header of this test names.
  TRef<ISessionUtilisateur> applicative = SessionAvecDroits(TGUID::Vide(), {IDroitGestionServeur::IID});
  TRef<ISessionUtilisateur> administrateur = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  const std::string appel = Appel(u"GetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite>");
  Sessions->Courante = administrateur;
  // The only call expected to reach the operation, in the administrator's session that its header
  // names.
  Poster(Action(u"ActivationFonctionnalite", u"GetActivation"), appel);
  // The controller's own session is current, the request names none: refused.
  Sessions->Courante = applicative;
  // The current session has the right, but borrowing it for a request without a header would give
  // any caller the controller's rights.
  TRef<TEchangeConnexionHttp> e = Poster(Action(u"ActivationFonctionnalite", u"GetActivation"), appel, false);
  EXPECT_NE(Corps(e.Get()).find("Droits insuffisants"), std::string::npos);
  // An anonymous operation runs in no session, and the current one comes back.
  Poster(Action(u"APropos", u"GetInfosVersion"), Appel(u"GetInfosVersion"), false);
  // Compared by identity: the very same session object must be current again after the anonymous
  // call.
  EXPECT_EQ(Sessions->Courante.Get(), applicative.Get());
  // A single entry shows both that the first call ran in the administrator's session and that the
  // refused one never reached the operation.
  EXPECT_EQ(Activation->SessionsVues, (std::vector<ISessionUtilisateur*>{administrateur.Get()}));
}

TEST_F(TraitementSoapTest, LesServicesRepondentEtLeursFautesPartentEn500) {
  // Two rights are given because the test mixes operations open to a server manager with others
  // that ask for server administration.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  TRef<TEchangeConnexionHttp> e = Poster(Action(u"APropos", u"GetInfosVersion"), Appel(u"GetInfosVersion"));
  EXPECT_EQ(e->GetStatut(), 200);
  // The version set by SetUp, in the order of the schema, with 0 for the number that was not
  // given.
  EXPECT_NE(Corps(e.Get()).find("<tns:return><tns:NoVersion>2026</tns:NoVersion><tns:NoSousVersion>1</tns:NoSousVersion>"
                                "<tns:NoRelease>3</tns:NoRelease><tns:NoSousRelease>0</tns:NoSousRelease>"),
            std::string::npos)
      << Corps(e.Get());

  e = Poster(Action(u"ParametresMiseAJourAutomatique", u"AffecterHeureFixeParDatetime"),
             Appel(u"AffecterHeureFixeParDatetime", "<t:ADate>1899-12-30T13:30:40</t:ADate>"));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // The time is kept in minutes since midnight. 13:30 is 13 x 60 + 30 = 810, and the 40 seconds
  // bring it to 811, so they are rounded and not dropped.
  EXPECT_EQ(ClientSvcMaj->GetParam().HeureMaj, 811);

  // Three digits cannot make whole bytes. The service reports it as a fault and the thumbprint set
  // by SetUp must still be there, which shows that the text is checked before anything is stored.
  e = Poster(Action(u"GestionCertificats", u"AffecteEmpreinteSha1CertificatSignature"),
             Appel(u"AffecteEmpreinteSha1CertificatSignature", "<t:AEmpreinteSha1>ABC</t:AEmpreinteSha1>"));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_NE(Corps(e.Get()).find("<env:Text xml:lang=\"fr\">Valeur héxadécimale incorrecte</env:Text>"), std::string::npos);
  EXPECT_EQ(Empreintes->GetEmpreinteCertificatSignature(), (TBytes{0xAB, 0xCD}));
  // Upper and lower case digits are both accepted: 0a1B is read as the bytes 0A and 1B.
  e = Poster(Action(u"GestionCertificats", u"AffecteEmpreinteSha1CertificatSignature"),
             Appel(u"AffecteEmpreinteSha1CertificatSignature", "<t:AEmpreinteSha1>0a1B</t:AEmpreinteSha1>"));
  EXPECT_EQ(Empreintes->GetEmpreinteCertificatSignature(), (TBytes{0x0A, 0x1B}));

  e = Poster(Action(u"SurveillanceRoduruzivaVN", u"GetInformations"), Appel(u"GetInformations"));
  const std::string infos = Corps(e.Get());
  // The information is an XML document carried as text inside the SOAP answer, so its angle
  // brackets appear escaped and the expected pieces are written that way.
  for (const char* element : {"VERSION&gt;2026.1.3&lt;/VERSION", "TAILLEPROCESSUS&gt;", "NOMBREOBJETSGDI&gt;"})
    EXPECT_NE(infos.find(element), std::string::npos) << element << " " << infos;
  EXPECT_EQ(infos.find("EXCEPTION"), std::string::npos);

  // The file name comes from the caller. A parent folder, an absolute path, a separator, the two
  // dots alone and an empty name are all refused, so a caller cannot choose where the file is
  // written.
  for (const char* nom : {"../x", "/tmp/x", "a/b", "..", ""}) {
    e = Poster(Action(u"SurveillanceRoduruzivaVN", u"GetInfosToutProxies"),
               Appel(u"GetInfosToutProxies", std::string("<t:ANomFichierCompletLocal>") + nom + "</t:ANomFichierCompletLocal>"));
    EXPECT_EQ(e->GetStatut(), 500) << nom;
    EXPECT_NE(Corps(e.Get()).find("Nom de fichier refusé"), std::string::npos) << nom;
  }
  // Accepted files go to the Journaux folder, so "../x" would have landed here, one level up.
  EXPECT_FALSE(std::filesystem::exists(Dossier.Chemin() / "x"));
  e = Poster(Action(u"SurveillanceRoduruzivaVN", u"GetInfosToutProxies"),
             Appel(u"GetInfosToutProxies", "<t:ANomFichierCompletLocal>proxies.xml</t:ANomFichierCompletLocal>"));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // A plain name is placed in Journaux under the working folder, not in the working folder itself.
  EXPECT_TRUE(std::filesystem::exists(Dossier.Chemin() / "Journaux" / "proxies.xml"));
}

// A call without one of its parameters, or without a member of an object
// parameter, is the caller's fault naming what is missing, answered with
// 500; the operation does not run.  A text may be empty.
TEST_F(TraitementSoapTest, UnParametreAbsentEstRefuseSansRienFaire) {
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  // Moves the update time to 811 beforehand, so a refused call that reset it would be noticed.
  ASSERT_EQ(Poster(Action(u"ParametresMiseAJourAutomatique", u"AffecterHeureFixeParDatetime"),
                   Appel(u"AffecterHeureFixeParDatetime", "<t:ADate>1899-12-30T13:30:40</t:ADate>"))
                ->GetStatut(),
            200);
  // Values different from those sent by the incomplete call below, so that a partial assignment
  // would show.
  AdministrationTcp->Parametres = {true, u"10.1.2.3", 8295};
  // Gathers in one tuple the values the refused operations could have changed. The activation is
  // read for "f" and for the empty identifier, since a missing identifier might otherwise be taken
  // for an empty one.
  auto etat = [&] {
    return std::tuple{Activation->TActivationFonctionnalite::GetActivation(u"f"),
                      Activation->TActivationFonctionnalite::GetActivation(u""), ClientSvcMaj->GetParam().HeureMaj,
                      AdministrationTcp->Parametres.Activer, AdministrationTcp->Parametres.PortTCP};
  };
  const auto avant = etat();
  // One incomplete call and the part of the fault's text that names the missing element and its
  // parent.
  struct Cas {
    const char16_t* Service;
    const char16_t* Operation;
    const char* Parametres;
    const char* Absent;  // "element" de "parent", as the fault's text writes it
  };
  // The port is missing inside an object parameter, so that fault names AParametres as the parent;
  // in the other cases the parent is the operation. The quotes are written escaped because the
  // text is searched in the XML of the answer.
  const Cas cas[] = {
      {u"ActivationFonctionnalite", u"SetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite>",
       "&quot;AActif&quot; est absent de &quot;SetActivation&quot;"},
      {u"ActivationFonctionnalite", u"SetActivation", "<t:AActif>true</t:AActif>",
       "&quot;AIdentifiantFonctionnalite&quot; est absent de &quot;SetActivation&quot;"},
      {u"ParametresMiseAJourAutomatique", u"AffecterHeureFixeParDatetime", "",
       "&quot;ADate&quot; est absent de &quot;AffecterHeureFixeParDatetime&quot;"},
      {u"ParametresAdministrationDistanceTcp", u"SetParametresAdministrationDistanceTcp",
       "<t:AParametres><t:Active>false</t:Active><t:AdresseEcoute>10.9.9.9</t:AdresseEcoute></t:AParametres>",
       "&quot;PortEcoute&quot; est absent de &quot;AParametres&quot;"},
      {u"UrlTelechargement", u"GetURLInstallClientPreConfigure", "",
       "&quot;AProduit&quot; est absent de &quot;GetURLInstallClientPreConfigure&quot;"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Operation));
    TRef<TEchangeConnexionHttp> e = Poster(Action(c.Service, c.Operation), Appel(c.Operation, c.Parametres));
    const std::string corps = Corps(e.Get());
    EXPECT_EQ(e->GetStatut(), 500);
    // env:Sender is the SOAP 1.2 code for an error in the message sent, as opposed to a failure of
    // the service.
    EXPECT_NE(corps.find("<env:Value>env:Sender</env:Value>"), std::string::npos) << corps;
    EXPECT_NE(corps.find(std::string("L'élément obligatoire ") + c.Absent), std::string::npos) << corps;
    // Compared after each case and not only at the end, so a failure points to the call that
    // changed something.
    EXPECT_EQ(etat(), avant);
  }
  // An empty text is a value: the call runs.
  TRef<TEchangeConnexionHttp> e =
      Poster(Action(u"ActivationFonctionnalite", u"SetActivation"),
             Appel(u"SetActivation", "<t:AIdentifiantFonctionnalite/><t:AActif>true</t:AActif>"));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // The empty identifier is now active. It was not before, as the state read at the start included
  // it, so the call really ran with an empty text.
  EXPECT_TRUE(Activation->TActivationFonctionnalite::GetActivation(u""));
}

// The TCP remote administration's settings: handed on as given, by a
// super-administrator only; a block is merged into the allowed ones, a text
// that is not one changes nothing.
TEST_F(TraitementSoapTest, LesParametresDeLAdministrationTcp) {
  const std::string reglages = "<t:AParametres><t:Active>true</t:Active><t:AdresseEcoute>10.1.2.3</t:AdresseEcoute>"
                               "<t:PortEcoute>8295</t:PortEcoute></t:AParametres>";
  // With the management right alone the operation is refused, although the request is otherwise
  // the one accepted a few lines below.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  TRef<TEchangeConnexionHttp> e =
      Poster(Action(u"ParametresAdministrationDistanceTcp", u"SetParametresAdministrationDistanceTcp"),
             Appel(u"SetParametresAdministrationDistanceTcp", reglages));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_NE(Corps(e.Get()).find("Droits insuffisants"), std::string::npos) << Corps(e.Get());
  // The settings still have their initial value, so the refused call did not reach the
  // administration object.
  EXPECT_FALSE(AdministrationTcp->Parametres.Activer);
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  e =
      Poster(Action(u"ParametresAdministrationDistanceTcp", u"SetParametresAdministrationDistanceTcp"),
             Appel(u"SetParametresAdministrationDistanceTcp", reglages));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  EXPECT_TRUE(AdministrationTcp->Parametres.Activer);
  EXPECT_EQ(AdministrationTcp->Parametres.AdresseEcoute, u"10.1.2.3");
  EXPECT_EQ(AdministrationTcp->Parametres.PortTCP, 8295);
  // 70000 is above 65535, the highest TCP port. The fault must come before any assignment: the
  // port stays at 8295.
  e = Poster(Action(u"ParametresAdministrationDistanceTcp", u"SetParametresAdministrationDistanceTcp"),
             Appel(u"SetParametresAdministrationDistanceTcp",
                   "<t:AParametres><t:Active>false</t:Active><t:AdresseEcoute></t:AdresseEcoute>"
                   "<t:PortEcoute>70000</t:PortEcoute></t:AParametres>"));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_EQ(AdministrationTcp->Parametres.PortTCP, 8295);

  // A block to add, the answer expected, and the complete list of allowed blocks afterwards.
  struct Cas {
    const char* Bloc;
    const char* Reponse;
    std::vector<const char16_t*> Blocs;
  };
  const Cas cas[] = {
      {"10.0.0.0/8", "true", {u"10.0.0.0/8"}},
      {"192.168.1.7/24", "true", {u"10.0.0.0/8", u"192.168.1.0/24"}},
      {"10.20.0.0/16", "true", {u"10.0.0.0/8", u"192.168.1.0/24"}},
      {"pas un bloc", "false", {u"10.0.0.0/8", u"192.168.1.0/24"}},
      {"10.0.0.0/33", "false", {u"10.0.0.0/8", u"192.168.1.0/24"}},
  };
  for (const Cas& c : cas) {
    // Read before the call to count the assignments it makes.
    const int affectations = AdministrationTcp->Affectations;
    e = Poster(Action(u"ParametresAdministrationDistanceTcp", u"AjouterBlocAdresseIPAutorise"),
               Appel(u"AjouterBlocAdresseIPAutorise", std::string("<t:ABlocAdresseIP>") + c.Bloc + "</t:ABlocAdresseIP>"));
    EXPECT_NE(Corps(e.Get()).find(std::string("<tns:return>") + c.Reponse + "</tns:return>"), std::string::npos)
        << c.Bloc << " " << Corps(e.Get());
    std::vector<String> blocs;
    for (const TypeBlocIp& b : AdministrationTcp->Blocs) blocs.push_back(BlocIpVersChaine(b));
    EXPECT_EQ(blocs, std::vector<String>(c.Blocs.begin(), c.Blocs.end())) << c.Bloc;
    // An accepted block causes exactly one assignment, even when it was already covered; a refused
    // text causes none.
    EXPECT_EQ(AdministrationTcp->Affectations, affectations + (std::string(c.Reponse) == "true" ? 1 : 0)) << c.Bloc;
  }
}

// The security settings: blocks merged by kind, listed kind by kind, a
// removal only of a block held as such; bad blocks and kinds refused before
// anything changes; the blacklist's clearing journalled once.
TEST_F(TraitementSoapTest, LesParametresDeSecurite) {
  // Reading them is the servers' managers'; changing them the
  // super-administrators'.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  // The management right alone is not enough to clear the blacklist.
  EXPECT_NE(Corps(Poster(Action(u"ParametresSecurite", u"EffacerBlackList"), Appel(u"EffacerBlackList")).Get())
                .find("Droits insuffisants"),
            std::string::npos);
  Sessions->Courante =
      SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  auto blocs = [this] {
    std::vector<std::string> r;
    const std::string corps = Corps(Poster(Action(u"ParametresSecurite", u"GetParametres"), Appel(u"GetParametres")).Get());
    for (size_t p = corps.find("<tns:BlocIp>"); p != std::string::npos; p = corps.find("<tns:BlocIp>", p + 1)) {
      const size_t d = p + 12, g = corps.find("<tns:Genre>", d) + 11;
      r.push_back(corps.substr(d, corps.find('<', d) - d) + " " + corps.substr(g, corps.find('<', g) - g));
    }
    return r;
  };
  // One entry of the list parameter, its kind given by name as the schema writes it.
  auto bloc = [](const char* ABloc, const char* AGenre) {
    return std::string("<t:item><t:BlocIp>") + ABloc + "</t:BlocIp><t:Genre>" + AGenre + "</t:Genre></t:item>";
  };
  TRef<TEchangeConnexionHttp> e = Poster(
      Action(u"ParametresSecurite", u"SetBlocsIpBlackListage"),
      Appel(u"SetBlocsIpBlackListage", "<t:ABlocsIpBlackListage>" + bloc("10.0.0.128/25", "GSCS_AdresseInterdite") +
                                           bloc("10.0.0.0/25", "GSCS_AdresseInterdite") +
                                           bloc("192.168.4.0/24", "GSCS_AdresseControlee") +
                                           "</t:ABlocsIpBlackListage>"));
  ASSERT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  EXPECT_EQ(blocs(), (std::vector<std::string>{"192.168.4.0/24 GSCS_AdresseControlee", "10.0.0.0/24 GSCS_AdresseInterdite"}));

  // One change to a single block, the fault expected or null when the call must succeed, and the
  // list read back afterwards.
  struct Cas {
    const char* Nom;
    const char16_t* Operation;
    const char* Bloc;
    const char* Genre;
    const char* Faute;  // nullptr: answered
    std::vector<std::string> Blocs;
  };
  const std::vector<std::string> avant{"192.168.4.0/24 GSCS_AdresseControlee", "10.0.0.0/24 GSCS_AdresseInterdite"};
  const Cas cas[] = {
      {"adjacent merged", u"AjouterBlocIpBlackListage", "192.168.5.0/24", "GSCS_AdresseControlee", nullptr,
       {"192.168.4.0/23 GSCS_AdresseControlee", "10.0.0.0/24 GSCS_AdresseInterdite"}},
      {"part of a block: nothing", u"SupprimerBlocIpBlackListage", "192.168.4.0/24", "GSCS_AdresseControlee", nullptr,
       {"192.168.4.0/23 GSCS_AdresseControlee", "10.0.0.0/24 GSCS_AdresseInterdite"}},
      {"other kind: nothing", u"SupprimerBlocIpBlackListage", "10.0.0.0/24", "GSCS_AdresseRelais", nullptr,
       {"192.168.4.0/23 GSCS_AdresseControlee", "10.0.0.0/24 GSCS_AdresseInterdite"}},
      {"held: removed", u"SupprimerBlocIpBlackListage", "10.0.0.0/24", "GSCS_AdresseInterdite", nullptr,
       {"192.168.4.0/23 GSCS_AdresseControlee"}},
      {"suffix too long", u"AjouterBlocIpBlackListage", "192.168.0.0/33", "GSCS_AdresseControlee",
       "&quot;192.168.0.0/33&quot; n'est pas un bloc d'adresses IP valide.", {"192.168.4.0/23 GSCS_AdresseControlee"}},
      {"negative suffix", u"AjouterBlocIpBlackListage", "192.168.0.0/-1", "GSCS_AdresseControlee",
       "n'est pas un bloc d'adresses IP valide.", {"192.168.4.0/23 GSCS_AdresseControlee"}},
      {"no slash", u"AjouterBlocIpBlackListage", "192.168.0.0", "GSCS_AdresseControlee",
       "n'est pas un bloc d'adresses IP valide.", {"192.168.4.0/23 GSCS_AdresseControlee"}},
      {"unknown kind", u"AjouterBlocIpBlackListage", "10.9.0.0/16", "GSCS_Autre", "GSCS_Autre",
       {"192.168.4.0/23 GSCS_AdresseControlee"}},
  };
  for (const Cas& c : cas) {
    e = Poster(Action(u"ParametresSecurite", c.Operation),
               Appel(c.Operation, std::string("<t:ABlocIp>") + c.Bloc + "</t:ABlocIp><t:AGenre>" + c.Genre + "</t:AGenre>"));
    // For a refusal the text of the fault is checked; the comparison of the list that follows
    // shows that nothing was changed by it.
    if (c.Faute) EXPECT_NE(Corps(e.Get()).find(c.Faute), std::string::npos) << c.Nom << Corps(e.Get());
    else EXPECT_EQ(e->GetStatut(), 200) << c.Nom << Corps(e.Get());
    EXPECT_EQ(blocs(), c.Blocs) << c.Nom;
  }
  // One bad entry refuses the whole list.
  e = Poster(Action(u"ParametresSecurite", u"SetBlocsIpBlackListage"),
             Appel(u"SetBlocsIpBlackListage", "<t:ABlocsIpBlackListage>" + bloc("172.16.0.0/12", "GSCS_AdresseRelais") +
                                                  bloc("172.16.0.0/40", "GSCS_AdresseRelais") + "</t:ABlocsIpBlackListage>"));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_EQ(blocs(), std::vector<std::string>{"192.168.4.0/23 GSCS_AdresseControlee"});

  // Forgets the events of the changes made so far, so that the count below concerns the clearing
  // alone.
  Journal->Evenements.clear();
  e = Poster(Action(u"ParametresSecurite", u"EffacerBlackList"), Appel(u"EffacerBlackList"));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // Fatal on failure, because the following lines read the first event.
  ASSERT_EQ(Journal->Evenements.size(), 1u);
  EXPECT_EQ(Journal->Evenements[0].Categories, std::vector<String>{u"HIST"});
  EXPECT_EQ(Journal->Evenements[0].Statut, 0);
  EXPECT_EQ(Journal->Evenements[0].Message, u"Déblocage des IP suspendues");
  // The level goes through the blacklisting object, which refuses what it
  // does not know.
  e = Poster(Action(u"ParametresSecurite", u"SetNiveauSecurite"), Appel(u"SetNiveauSecurite", "<t:ANiveauSecurite>3</t:ANiveauSecurite>"));
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  EXPECT_EQ(Blacklistage->GetNiveauSecurite(), 3);
  e = Poster(Action(u"ParametresSecurite", u"SetNiveauSecurite"), Appel(u"SetNiveauSecurite", "<t:ANiveauSecurite>9</t:ANiveauSecurite>"));
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_EQ(Blacklistage->GetNiveauSecurite(), 3);
}

// The mail settings: every field back but the password, which an empty
// one keeps; one sender account whatever was there; the optional
// components' fixed answers; a test of incomplete settings is a fault.
TEST_F(TraitementSoapTest, LesParametresDeMessagerie) {
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  TypeComptesExpediteur comptes;
  TypeInfoExpediteurSmtp ancien;
  // An account stored beforehand, under another address than the one the service will set, to show
  // that it is replaced and not added to.
  ancien.NomEtAdresse = {u"Ancien", u"ancien@exemple.fr"};
  comptes.AjouterInfoExpediteur(ancien);
  Messagerie->SetComptesExpediteur(comptes);

  // A complete set of settings in which only the password varies, so the two calls below differ in
  // nothing else.
  auto parametres = [](const char* AMotDePasse) {
    return std::string("<t:AParametres><t:NomServeur>smtp.exemple.fr</t:NomServeur><t:PortTcpServeur>2525</t:PortTcpServeur>"
                       "<t:NomExpediteur>Vie scolaire</t:NomExpediteur><t:AdresseExpediteur>vie@exemple.fr</t:AdresseExpediteur>"
                       "<t:AdresseReponse>rep@exemple.fr</t:AdresseReponse><t:ConserverUneCopie>true</t:ConserverUneCopie>"
                       "<t:AdresseDesCopies>copies@exemple.fr</t:AdresseDesCopies><t:TousEnCopieCachee>false</t:TousEnCopieCachee>"
                       "<t:AvecAuthentification>true</t:AvecAuthentification><t:Identifiant>jean</t:Identifiant><t:MotDePasse>") +
           AMotDePasse +
           "</t:MotDePasse><t:TLSImplicite>true</t:TLSImplicite><t:SansChiffrement>false</t:SansChiffrement>"
           "<t:AccepterAnciennesVersionsTLS>true</t:AccepterAnciennesVersionsTLS><t:TimeOut>30000</t:TimeOut></t:AParametres>";
  };
  TRef<TEchangeConnexionHttp> e = Poster(Action(u"ParametresMessagerie", u"SetParametresMessagerie"),
                                         Appel(u"SetParametresMessagerie", parametres("secret-1")));
  ASSERT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // Since the password is never sent back, a client that returns the settings it has read can only
  // leave it empty. An empty one must therefore mean "unchanged", or saving any other field would
  // erase it.
  e = Poster(Action(u"ParametresMessagerie", u"SetParametresMessagerie"),
             Appel(u"SetParametresMessagerie", parametres("")));
  ASSERT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  const std::string lu =
      Corps(Poster(Action(u"ParametresMessagerie", u"GetParametresMessagerie"), Appel(u"GetParametresMessagerie")).Get());
  // Each expected text runs from the opening tag to the bracket that follows the value, so a
  // longer value, such as 25250 for the port, would not match.
  for (const char* champ :
       {"<tns:NomServeur>smtp.exemple.fr<", "<tns:PortTcpServeur>2525<", "<tns:NomExpediteur>Vie scolaire<",
        "<tns:AdresseExpediteur>vie@exemple.fr<", "<tns:AdresseReponse>rep@exemple.fr<", "<tns:ConserverUneCopie>true<",
        "<tns:AdresseDesCopies>copies@exemple.fr<", "<tns:TousEnCopieCachee>false<", "<tns:AvecAuthentification>true<",
        "<tns:Identifiant>jean<", "<tns:TLSImplicite>true<", "<tns:SansChiffrement>false<",
        "<tns:AccepterAnciennesVersionsTLS>true<", "<tns:TimeOut>30000<"})
    EXPECT_NE(lu.find(champ), std::string::npos) << champ << "\n" << lu;
  // The password must not appear anywhere in the answer, not even under another field.
  EXPECT_EQ(lu.find("secret-1"), std::string::npos) << lu;
  TypeConfigSmtp config;
  Messagerie->GetConfigSmtp(config);
  // Read from the storage itself: the second call, with its empty password, has kept the first
  // one.
  EXPECT_EQ(config.MotDePasse.GetEnClair(), u"secret-1");
  TypeComptesExpediteur apres;
  Messagerie->GetComptesExpediteur(apres);
  // A single account is left and it is the one in use; the older address is gone.
  ASSERT_EQ(apres.InfoExpediteurs.size(), 1u);
  EXPECT_EQ(apres.CompteUtilise, u"vie@exemple.fr");

  // An operation with the status expected and a piece of its answer or of its fault.
  struct Cas {
    const char16_t* Operation;
    std::string Parametres;
    int Statut;
    const char* Attendu;
  };
  // Two questions are answered with a plain false, while the operations that are not supported
  // answer with a fault, including the getter of a setting that cannot be set.
  const Cas cas[] = {
      {u"GetEnvoiParApi", "", 200, "<tns:return>false</tns:return>"},
      {u"GetActivationNotificationsMail", "", 200, "<tns:return>false</tns:return>"},
      {u"SetEnvoiServeurPossible", "<t:APossible>true</t:APossible>", 500, "Action non supportée"},
      {u"GetEnvoiServeurPossible", "", 500, "Action non supportée"},
      {u"SetStockageDedieApplicatif", "<t:AStockageDedieApplicatif>true</t:AStockageDedieApplicatif>", 500,
       "Action non supportée"},
      {u"RecupererResultatEnvoiEmail", "<t:AIdentifiantEnvoiMail>x</t:AIdentifiantEnvoiMail>", 500,
       "FGestionnaireEnvoiCourriersHtmlAsync = NIL"},
  };
  for (const Cas& c : cas) {
    e = Poster(Action(u"ParametresMessagerie", c.Operation), Appel(c.Operation, c.Parametres));
    EXPECT_EQ(e->GetStatut(), c.Statut) << U8(c.Operation) << Corps(e.Get());
    EXPECT_NE(Corps(e.Get()).find(c.Attendu), std::string::npos) << U8(c.Operation) << Corps(e.Get());
  }
}

// The invocation journals of the controller's link and of the outbox
// base's peer: switched on once, kept when switched on again, released when
// switched off; without the controller's link, a fault.
TEST_F(TraitementSoapTest, LesJournauxDInvocationDesServices) {
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  // The same request for both operations, with the flag written as the schema's boolean.
  auto activer = [&](const char16_t* AOperation, bool AActif) {
    return Poster(Action(u"Debogage", AOperation),
                  Appel(AOperation, std::string("<t:AActif>") + (AActif ? "true" : "false") + "</t:AActif>"));
  };
  // No registry of links is published yet, so there is no controller link to attach a journal to.
  TRef<TEchangeConnexionHttp> e = activer(u"ActiverJournalInvocationServicesApp", true);
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_NE(Corps(e.Get()).find("Interlocuteur non trouvé."), std::string::npos) << Corps(e.Get());
  // In the same situation the other operation succeeds: the absence of its peer is not treated as
  // a fault.
  EXPECT_EQ(activer(u"ActiverJournalInvocationServicesBEE", true)->GetStatut(), 200);

  // An interlocutor with its roles and nothing else, which is enough for the list of proxies that
  // carries the journal.
  auto nouveau = [](int32_t ARoles) {
    return TRef<TInterlocuteur>(
        Nouveau<TInterlocuteur>(ARoles, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
  };
  TRef<TGestionnaireInterlocuteurs> registre(Nouveau<TGestionnaireInterlocuteurs>());
  TRef<TInterlocuteur> controleur = nouveau(0xA000A8), bee = nouveau(RolesPairServicesBEE);
  // Only the controller's interlocutor is published. The other one is joined to it on the next
  // line and must be reached through that link.
  registre->Publier(controleur.Get());
  RelierInterlocuteurs(controleur.Get(), bee.Get());
  // This dictionary belongs to the whole process, so the entry has to be removed before the
  // registry goes away at the end of the test.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, registre->CommeInterface());

  // Runs the same sequence for both operations, each with the interlocutor it must act on and the
  // folder its journal creates.
  for (const auto& [operation, interlocuteur, dossier] :
       {std::tuple{u"ActiverJournalInvocationServicesApp", controleur.Get(), "InvocationsServicesApp"},
        std::tuple{u"ActiverJournalInvocationServicesBEE", bee.Get(), "InvocationsServicesBEE"}}) {
    TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies();
    EXPECT_EQ(activer(operation, true)->GetStatut(), 200);
    // Holding a reference keeps the first journal alive, so a replacement could not be given the
    // same address and pass the identity check below.
    TRef<IJournalInvocationsServices> premier = liste->FJournalInvocations;
    ASSERT_TRUE(premier) << U8(operation);
    EXPECT_EQ(activer(operation, true)->GetStatut(), 200);
    // Switching on again must not create a second journal, which would leave the first one behind.
    EXPECT_EQ(liste->FJournalInvocations.Get(), premier.Get());
    // Gives up the test's own reference before the journal is switched off, so the list is no
    // longer sharing it with the test when it lets go.
    premier = nullptr;
    EXPECT_EQ(activer(operation, false)->GetStatut(), 200);
    EXPECT_FALSE(liste->FJournalInvocations);
    // The folder stays after the journal is released. Its name differs between the two operations,
    // which keeps their journals apart.
    EXPECT_TRUE(std::filesystem::is_directory(Dossier.Chemin() / "Journaux" / dossier)) << dossier;
  }
  // The entry is removed first, so that nothing can find the registry while its links are closing.
  // The second interlocutor was never published, hence its separate closing.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  registre->FermerTout();
  bee->Fermer();
}

// The monitoring source reports the encryption certificate it is given:
// its thumbprint in upper-case hexadecimal and whether it can be used.
TEST(InfosSurveillanceRoduruzivaVN, LeCertificatDeChiffrement) {
  // Does without the fixture: the source is filled directly, with no service or server involved.
  TRef<TCertificatChiffrementSoapEssai> certificat(Nouveau<TCertificatChiffrementSoapEssai>());
  for (bool accessible : {true, false}) {
    certificat->Accessible = accessible;
    // The source is built without application information, yet the list of names below shows that
    // the VERSION element is still written.
    TRef<TInfosSurveillanceRoduruzivaVN> source(Nouveau<TInfosSurveillanceRoduruzivaVN>(nullptr, certificat.Get()));
    TDocumentXml document = TDocumentXml::Nouveau();
    TNoeudXml racine = document.AjouterFils(document.CreerElement(u"ROOT"));
    source->RemplirInformations(racine);
    std::vector<String> noms;
    for (const TNoeudXml& f : racine.Fils()) noms.push_back(f.Nom());
    // The order of the elements is part of what is checked, with the certificate last, which the
    // next line relies on.
    EXPECT_EQ(noms, (std::vector<String>{u"VERSION", u"TAILLEPROCESSUS", u"NOMBREOBJETSGDI", u"CERTIFICATCHIFFREMENT"}));
    const TNoeudXml element = racine.Fils().back();
    // Expected for both values of accessible: an unusable certificate keeps its thumbprint and
    // only the attribute changes.
    EXPECT_EQ(element.Texte(), u"0FA1");
    EXPECT_EQ(element.Attribut(u"accessible"), accessible ? u"true" : u"false");
  }
  // The question asked to the certificate source is about the configured certificate.
  EXPECT_EQ(certificat->Strategies.front(), TypeStrategieCertificatChiffrement::SCC_CertificatConfigure);
  TRef<TInfosSurveillanceRoduruzivaVN> sans(Nouveau<TInfosSurveillanceRoduruzivaVN>(nullptr));
  TDocumentXml document = TDocumentXml::Nouveau();
  TNoeudXml racine = document.AjouterFils(document.CreerElement(u"ROOT"));
  sans->RemplirInformations(racine);
  // Without a certificate source the element is left out altogether and not written empty.
  EXPECT_EQ(racine.Fils().size(), 3u);
}

// A profiles file to merge is named, never placed: only a file of the
// import folder beside the base's own file is handed to the base, merged
// without the security policies; a merge that fails is not a success.
TEST_F(TraitementSoapTest, LaFusionDeProfilsNeLitQueLeDossierDImport) {
  namespace fs = std::filesystem;
  // This service asks for the user administration right, not for the server rights used elsewhere.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitAdministrationUtilisateurs::IID});
  const fs::path import = Dossier.Chemin() / "Import";
  // The files behind the refused names really exist, in a subfolder of the import folder and
  // beside it. A refusal therefore comes from the name itself and not from a file that could not
  // be found.
  fs::create_directories(import / "sous");
  std::ofstream(import / "autre.profils") << "profils";
  std::ofstream(import / "sous" / "x.profils") << "x";
  std::ofstream(Dossier.Chemin() / "secret.profils") << "secret";
  // The name is placed in the XML as it is, which suits the names used here as they need no
  // escaping.
  auto fusionner = [&](const std::string& ANom) {
    return Poster(Action(u"ProfilsUtilisateurs", u"FusionnerFichierProfils"),
                  Appel(u"FusionnerFichierProfils", "<t:AFichierProfil>" + ANom + "</t:AFichierProfil>"));
  };
  struct Cas {
    std::string Nom;
    const char* Faute;
  };
  // Two kinds of answers. A name with a separator of either style, a parent folder, an absolute
  // path or nothing at all is refused as a name. A plain name that leads to no file, or to a
  // folder such as "sous", is reported as absent from the import folder.
  const Cas refuses[] = {
      {"../secret.profils", "Nom de fichier refusé"},
      {(Dossier.Chemin() / "secret.profils").string(), "Nom de fichier refusé"},
      {"sous/x.profils", "Nom de fichier refusé"},
      {"sous\\x.profils", "Nom de fichier refusé"},
      {"..", "Nom de fichier refusé"},
      {"", "Nom de fichier refusé"},
      {"absent.profils", "est absent du dossier d'import"},
      {"sous", "est absent du dossier d'import"},
  };
  for (const Cas& c : refuses) {
    TRef<TEchangeConnexionHttp> e = fusionner(c.Nom);
    EXPECT_EQ(e->GetStatut(), 500) << c.Nom;
    EXPECT_NE(Corps(e.Get()).find(c.Faute), std::string::npos) << c.Nom << " " << Corps(e.Get());
  }
  // None of the refused names may have reached the base, not even those that exist on the disk.
  EXPECT_TRUE(Profils->Appels.empty());

  TRef<TEchangeConnexionHttp> e = fusionner("autre.profils");
  EXPECT_EQ(e->GetStatut(), 200) << Corps(e.Get());
  // The base receives the full path inside the import folder, although the caller gave only the
  // file's name.
  EXPECT_EQ(Profils->Appels, std::vector<String>{u"Fusionner " + U((import / "autre.profils").string())});

  // The test base now reports a failed merge, which the service has to turn into a fault naming
  // the file as the caller wrote it.
  Profils->Reussite = false;
  e = fusionner("autre.profils");
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_NE(Corps(e.Get()).find("La fusion du fichier profils &quot;autre.profils&quot; a échoué"), std::string::npos)
      << Corps(e.Get());
  // Without a file of its own, the base has no import folder.
  Profils->Fichier = String();
  e = fusionner("autre.profils");
  EXPECT_EQ(e->GetStatut(), 500);
  EXPECT_NE(Corps(e.Get()).find("le dossier d'import des profils est inconnu"), std::string::npos) << Corps(e.Get());
  // The successful merge and the failed one, but not the last call, which stopped before the base.
  EXPECT_EQ(Profils->Appels.size(), 2u);
}

TEST_F(TraitementSoapTest, AvecValiderRequetesUneEnveloppeHorsSchemaEstRefusee) {
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  // Both checks are off unless an option asks for them. The values are global, and TearDown puts
  // the previous ones back.
  OptionsLibrairies.ServiceWeb.ValiderRequetes = true;
  OptionsLibrairies.ServiceWeb.ValiderReponses = true;
  // The cases are all sent under this one valid action, with a session that has its right. The
  // gate lets them through, and the envelope alone makes the difference.
  const String action = Action(u"ActivationFonctionnalite", u"GetActivation");
  struct Cas {
    const char* Nom;
    std::string Envoi;
    bool Valide;
  };
  // The faults are at different levels: the envelope without a body or with an unknown element, a
  // parameter whose text does not fit its type, and bytes that are not XML. Each must be reported
  // as a schema mismatch and not by a later step.
  const Cas cas[] = {
      {"conforme", Appel(u"GetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite>"), true},
      {"corps absent",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Header/></e:Envelope>", false},
      {"élément inconnu de l'enveloppe",
       "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/><e:Autre/></e:Envelope>", false},
      {"paramètre d'un autre type", Appel(u"AffecterPeriodeRotationClesSymetriques", "<t:APeriode>x</t:APeriode>"),
       false},
      {"pas du XML", "<e:Envelope", false},
  };
  for (const Cas& c : cas) {
    TRef<TEchangeConnexionHttp> e = Poster(action, c.Envoi);
    const std::string corps = Corps(e.Get());
    // One comparison serves both ways: the message must be absent from a valid exchange and
    // present in any other.
    EXPECT_EQ(corps.find("L'échange n'est pas conforme au schéma XML : ") == std::string::npos, c.Valide)
        << c.Nom << " " << corps;
    // A 200 with the response check also switched on shows that the service's own answer fits the
    // schema.
    if (c.Valide) { EXPECT_EQ(e->GetStatut(), 200) << corps; }
  }
}

// The schemas are built by the first check: checks that start together on a
// handler that never checked anything all see them whole.
TEST_F(TraitementSoapTest, LesPremiersControlesSimultanesVoientTousLesSchemas) {
  // The handler was built by SetUp and has not been asked for any check yet, so the threads below
  // are the first to need the schemas. Nothing may call it before they start, or the test would no
  // longer exercise that moment.
  const std::string conforme = Appel(u"GetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite>");
  const std::string horsSchema = Appel(u"AffecterPeriodeRotationClesSymetriques", "<t:APeriode>x</t:APeriode>");
  const std::string enveloppeInconnue =
      "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/><e:Autre/></e:Envelope>";
  // Six threads for three envelopes, so each one is checked by two threads.
  constexpr int cNbFils = 6;
  std::atomic<int> prets{0};
  // Sized before the threads start and never resized. Each thread writes only its own slot, so no
  // lock is needed.
  std::vector<std::string> verdicts(cNbFils);
  std::vector<std::thread> fils;
  for (int i = 0; i < cNbFils; ++i)
    fils.emplace_back([&, i] {
      const std::string& envoi = i % 3 == 0 ? conforme : i % 3 == 1 ? horsSchema : enveloppeInconnue;
      // Acts as a starting line: each thread counts itself in and then waits for the others, so
      // the checks begin as close together as possible.
      ++prets;
      while (prets.load() < cNbFils) std::this_thread::yield();
      // An exception leaving a thread's function would end the process, so the outcome is turned
      // into a text for the main thread to judge.
      try {
        Soap->ValiderSchema(reinterpret_cast<const uint8_t*>(envoi.data()), envoi.size());
        verdicts[i] = "conforme";
      } catch (const Exception& e) {
        verdicts[i] = U8(e.Message());
      }
    });
  // The verdicts are read only after every thread has been joined, which also makes their writes
  // visible here.
  for (std::thread& f : fils) f.join();
  for (int i = 0; i < cNbFils; ++i) {
    if (i % 3 == 0) {
      EXPECT_EQ(verdicts[i], "conforme") << i;
    } else {
      // A result of 0 from this form of rfind means that the text starts with the given words. A
      // schema seen half built would give another message, or none.
      EXPECT_EQ(verdicts[i].rfind("L'échange n'est pas conforme au schéma XML : ", 0), 0u) << i << " " << verdicts[i];
    }
  }
}

// A POST whose body goes only once the server asked for it (100 Continue):
// it never comes with its head.
std::string EchangeCorpsApresSaTete(int APort, const std::string& AEntetes, const std::string& ACorps) {
  // Returns the raw final answer, or an empty text when the connection fails.
  const int s = Pairs::Connecter(APort);
  if (s < 0) return std::string();
  // Limits each wait to 20 seconds. If the server stays silent, recv fails, the loop ends and the
  // caller gets what has arrived so far.
  timeval delai{20, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  // A single send may take only part of the bytes, so the rest is sent again from where it
  // stopped. MSG_NOSIGNAL turns a connection closed by the server into an error return; without it
  // the signal could end the test process.
  auto envoyer = [s](const std::string& AOctets) {
    for (size_t envoye = 0; envoye < AOctets.size();) {
      const ssize_t n = ::send(s, AOctets.data() + envoye, AOctets.size() - envoye, MSG_NOSIGNAL);
      if (n <= 0) return;
      envoye += static_cast<size_t>(n);
    }
  };
  // Closes the head, so AEntetes must end with a line break of its own. The length announces a
  // body that is not sent yet, and "Connection: close" lets the end of the stream mark the end of
  // the answer.
  envoyer(AEntetes + "Expect: 100-continue\r\nContent-Length: " + std::to_string(ACorps.size()) +
          "\r\nConnection: close\r\n\r\n");
  std::string r;
  char tampon[65536];
  // Makes sure the body goes once, whatever further blank lines appear in the answer.
  bool corpsEnvoye = false;
  for (;;) {
    if (!corpsEnvoye && r.find("\r\n\r\n") != std::string::npos) {
      // The server may give its final answer on the head alone. Sending the body would then be
      // pointless, and what has been read is returned.
      if (r.rfind("HTTP/1.1 100 ", 0) != 0) break;  // answered before the body
      // The interim answer is removed with its blank line, so the returned text starts at the
      // final status line, as in an ordinary exchange.
      r.erase(0, r.find("\r\n\r\n") + 4);
      envoyer(ACorps);
      corpsEnvoye = true;
    }
    const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
    // Zero means that the server has closed the connection, a negative value an error or the
    // timeout.
    if (n <= 0) break;
    r.append(tampon, static_cast<size_t>(n));
  }
  ::close(s);
  return r;
}

// A body that comes apart from its head is read, and checked when the
// option says so, on a worker before its step: every verdict of the gate,
// the dispatcher and the schema is the one of a body read at its step, and
// so are the journals.
TEST_F(TraitementSoapTest, UnCorpsVenuApresSaTeteALesMemesReponses) {
  Publier();
  // The two sessions have the id named in the header and differ only in their right.
  const TRef<ISessionUtilisateur> avecDroit = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID});
  const TRef<ISessionUtilisateur> sansDroit = SessionAvecDroits(IdSessionEssai, {IDroitBEE::IID});
  const std::string activation = Appel(u"GetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite>");
  // An envelope cut off in the middle, to reach the handler's reading step with something that is
  // not well-formed.
  const std::string casse = "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:x>";
  // A request and a piece of the answer it must get, with the schema check switched on for the
  // cases that ask for it.
  struct Cas {
    const char* Nom;
    String Action;
    std::string Corps;
    bool EnTete;
    TRef<ISessionUtilisateur> Session;
    const char* Attendu;  // in the answer
    bool Valider = false;
  };
  // The two unreadable envelopes are the same bytes. A caller without a session is told only that
  // the envelope cannot be read, while one with an accepted session also gets the parser's
  // explanation.
  const Cas cas[] = {
      {"ouverte à tous", Action(u"APropos", u"GetInfosVersion"), Appel(u"GetInfosVersion"), false, nullptr,
       "<tns:NoVersion>2026</tns:NoVersion>"},
      {"avec le droit", Action(u"ActivationFonctionnalite", u"GetActivation"), activation, true, avecDroit,
       "<tns:return>false</tns:return>"},
      {"sans le droit", Action(u"ActivationFonctionnalite", u"GetActivation"), activation, true, sansDroit,
       "Droits insuffisants"},
      {"sans session", Action(u"ActivationFonctionnalite", u"GetActivation"), activation, false, avecDroit,
       "Droits insuffisants"},
      {"action inconnue", Action(u"APropos", u"Inconnue"), Appel(u"Inconnue"), false, nullptr, "Action SOAP inconnue"},
      {"illisible sans session", Action(u"APropos", u"GetInfosVersion"), casse, false, nullptr,
       "Enveloppe SOAP illisible.</env:Text>"},
      {"illisible en session", Action(u"ActivationFonctionnalite", u"GetActivation"), casse, true, avecDroit,
       "Enveloppe SOAP illisible : XML non valide"},
      {"paramètre absent", Action(u"ActivationFonctionnalite", u"GetActivation"), Appel(u"GetActivation"), true,
       avecDroit, "AIdentifiantFonctionnalite"},
      {"hors schéma", Action(u"ActivationFonctionnalite", u"GetActivation"),
       Appel(u"GetActivation", "<t:AIdentifiantFonctionnalite>f</t:AIdentifiantFonctionnalite><t:Autre/>"), true,
       avecDroit, "conforme au schéma XML : ", true},
      {"conforme", Action(u"ActivationFonctionnalite", u"GetActivation"), activation, true, avecDroit,
       "<tns:return>false</tns:return>", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Sessions->Courante = c.Session;
    // Set again for each case, so the check asked for by one does not carry over to the next.
    OptionsLibrairies.ServiceWeb.ValiderRequetes = c.Valider;
    // The head common to both exchanges. It ends with a line break, and each sender adds its own
    // length and closing lines.
    const std::string entetes = "POST /Service HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                                U8(c.Action) + "\"\r\n" +
                                (c.EnTete ? "X-IdSessionAdministrateur: " + U8(IdSessionEssai.EnChaine()) + "\r\n" : "");
    std::string avecTete, apresTete;
    // Marks where this case starts in the exceptions journal, which keeps growing from one case to
    // the next.
    const size_t journal = FJournalExceptions->Lignes.size();
    PendantService([&] {
      // The ordinary exchange, with head and body in one piece, gives the reference for the second
      // one.
      avecTete = EchangeBrut(FPort, entetes + "Content-Length: " + std::to_string(c.Corps.size()) +
                                        "\r\nConnection: close\r\n\r\n" + c.Corps);
    });
    // Copied before the second exchange, because the journal's lines are about to grow.
    const std::vector<std::string> journalAvecTete(FJournalExceptions->Lignes.begin() + long(journal),
                                                   FJournalExceptions->Lignes.end());
    PendantService([&] { apresTete = EchangeCorpsApresSaTete(FPort, entetes, c.Corps); });
    // Starts after the lines of both the earlier cases and the first exchange, leaving only those
    // of the second.
    const std::vector<std::string> journalApresTete(
        FJournalExceptions->Lignes.begin() + long(journal + journalAvecTete.size()), FJournalExceptions->Lignes.end());
    const TReponseEssai attendue = LireReponse(avecTete), vue = LireReponse(apresTete);
    // The reference is first checked against the expected text. Otherwise two answers that are
    // wrong in the same way would pass the comparisons below.
    EXPECT_NE(attendue.Corps.find(c.Attendu), std::string::npos) << attendue.Corps;
    EXPECT_EQ(vue.Statut, attendue.Statut);
    EXPECT_EQ(vue.Corps, attendue.Corps);
    // The lines must be equal in number, text and order, so an error found earlier, on a worker,
    // is neither lost nor noted twice.
    EXPECT_EQ(journalApresTete, journalAvecTete);
  }
}

// An anonymous operation is used, so the gate plays no part. A distant address in plain HTTP gets
// 404, the same address over HTTPS gets 200, and the IPv6 loopback needs no encryption.
TEST_F(TraitementSoapTest, EnHttpSimpleSeulsLaBoucleLocaleEtLesProxiesDeConfianceSontServis) {
  const std::string appel = Appel(u"GetInfosVersion");
  EXPECT_EQ(Poster(Action(u"APropos", u"GetInfosVersion"), appel, false, "192.0.2.7")->GetStatut(), 404);
  EXPECT_EQ(Poster(Action(u"APropos", u"GetInfosVersion"), appel, false, "192.0.2.7", true)->GetStatut(), 200);
  EXPECT_EQ(Poster(Action(u"APropos", u"GetInfosVersion"), appel, false, "::1")->GetStatut(), 200);
  // Lifts the rule for this handler: the request that got 404 at the start is now served.
  Soap->SetAutoriserHttpNonChiffre(true);
  EXPECT_EQ(Poster(Action(u"APropos", u"GetInfosVersion"), appel, false, "192.0.2.7")->GetStatut(), 200);
}

TEST_F(TraitementSoapTest, LeWsdlPublieLAdresseDeLaRequeteEtSaDocumentation) {
  Publier();
  // Each published document is fetched, and none may still hold one of the marks that the handler
  // fills in.
  for (const String& nom : NomsWsdlAdministration()) {
    const TReponseEssai r = Get("/" + U8(nom) + ".wsdl");
    EXPECT_EQ(r.Statut, 200) << U8(nom);
    EXPECT_EQ(r.Entete("content-type"), "application/xml; charset=UTF-8");
    EXPECT_EQ(r.Corps.find("_"  "UrlPublique_"), std::string::npos);
    for (const char* reste : {"_NomService_", "_EspaceDeNoms_", "_PrefixeActionSoap_"})
      EXPECT_EQ(r.Corps.find(reste), std::string::npos) << U8(nom) << " " << reste;
    // The Get helper asks by the local address, and the published location is expected to follow
    // it.
    EXPECT_NE(r.Corps.find("location=\"http://127.0.0.1/"), std::string::npos) << U8(nom);
  }
  // A Host header that is not a plain host gives way to the local address.
  TReponseEssai r = Requete("GET /APropos.wsdl HTTP/1.1\r\nHost: a\"b\r\nConnection: close\r\n\r\n");
  EXPECT_NE(r.Corps.find("location=\"http://127.0.0.1:" + std::to_string(FPort) + "/APropos\""), std::string::npos)
      << r.Corps;

  // The same address with this parameter gives a readable page instead of the WSDL, served as
  // XHTML.
  r = Get("/APropos.wsdl?documentation=true");
  EXPECT_EQ(r.Entete("content-type"), "application/xhtml+xml; charset=UTF-8");
  EXPECT_NE(r.Corps.find("urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion"), std::string::npos) << r.Corps;
  EXPECT_NE(r.Corps.find("content=\"text/html; charset=UTF-8\""), std::string::npos) << r.Corps;
  // The value is compared exactly: TRUE in capitals is not recognised and the WSDL itself comes
  // back.
  r = Get("/APropos.wsdl?documentation=TRUE");
  EXPECT_EQ(r.Entete("content-type"), "application/xml; charset=UTF-8");

  // The site's configured public URL wins over the request.
  const std::string texte = Wsdl(u"APropos");
  TBytesStream flux(TBytes(texte.begin(), texte.end()));
  TRef<TTraitementRequeteWsdl> configure(
      Nouveau<TTraitementRequeteWsdl>(flux, u"APropos", NamespaceServicesAdministration, PrefixeActionSoapAdministration));
  // The configured address ends with a slash, and the expected location has only one before the
  // service's name.
  configure->SetUrlPublique(u"https://admin.example/console/");
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"configure.wsdl", configure.Get());
  r = Get("/configure.wsdl");
  EXPECT_NE(r.Corps.find("location=\"https://admin.example/console/APropos\""), std::string::npos) << r.Corps;
}

// The marks are replaced one kind after the other, escaped, whatever text
// (non-ASCII, marks side by side, a mark cut short) lies around them.
TEST_F(TraitementSoapTest, LesMarquesDuWsdlSontRemplaceesDansUnTexteQuelconque) {
  Demarrer();
  // A document with marks, the service name to put in it and the full text expected from the
  // server.
  struct Cas {
    const char* Nom;
    std::string Texte;
    String NomService;
    std::string Attendu;
  };
  // Multi-byte characters touch the marks on both sides, so a replacement working on wrong offsets
  // would cut one in half. In the side-by-side case the closing underscore of one mark is followed
  // directly by the opening one of the next. A mark without its last underscore stays as it is.
  const Cas cas[] = {
      {"sans marque", "<d>Élève 日本 😀</d>", u"S", "<d>Élève 日本 😀</d>"},
      {"entre caractères de plusieurs octets", "<d>é_NomService_日😀_EspaceDeNoms_😀</d>", u"S",
       "<d>éS日😀urn:é&amp;x😀</d>"},
      {"côte à côte et en fin", "<d a=\"_NomService__NomService_\">_PrefixeActionSoap_#op</d>_NomService_", u"S",
       "<d a=\"SS\">p&lt;r&gt;é#op</d>S"},
      {"valeurs échappées", "<d n=\"_NomService_\"/>", u"a\"b<c>&é", "<d n=\"a&quot;b&lt;c&gt;&amp;é\"/>"},
      {"marque incomplète", "<d>_NomService _EspaceDeNoms</d>_", u"S", "<d>_NomService _EspaceDeNoms</d>_"},
      // A service name holding a later mark: that mark is replaced in turn.
      {"nom portant une marque suivante", "<d>_NomService_</d>", u"x_EspaceDeNoms_y", "<d>xurn:é&amp;xy</d>"},
  };
  int i = 0;
  for (const Cas& c : cas) {
    TBytesStream flux(TBytes(c.Texte.begin(), c.Texte.end()));
    // The namespace and the prefix hold characters that XML reserves, so each replacement must
    // come out escaped: the ampersand of the namespace becomes an entity in the expected texts.
    TRef<TTraitementRequeteWsdl> t(Nouveau<TTraitementRequeteWsdl>(flux, c.NomService, u"urn:é&x", u"p<r>é"));
    // A link of its own for each case, so that no request is answered by the handler of an earlier
    // one.
    const String lien = u"marques" + IntToStr(i++) + u".wsdl";
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, lien, t.Get());
    const TReponseEssai r = Get("/" + U8(lien));
    EXPECT_EQ(r.Statut, 200) << c.Nom;
    // The whole body is compared, so the text around the marks must come through byte for byte.
    EXPECT_EQ(r.Corps, c.Attendu) << c.Nom;
  }
}

// The handler keeps its own copy of the text: the stream may be gone before
// the first request, and every request is answered with the same text.
TEST_F(TraitementSoapTest, LeWsdlNeDependPasDuFluxEtSertChaqueFoisLeMemeTexte) {
  Demarrer();
  TRef<TTraitementRequeteWsdl> t;
  {
    const std::string texte = "<d>_NomService_</d>";
    // Allocated so that it is destroyed with the block, as is the source text, before the document
    // is asked for.
    auto flux = std::make_unique<TBytesStream>(TBytes(texte.begin(), texte.end()));
    t = Nouveau<TTraitementRequeteWsdl>(*flux, u"S", u"urn:x", u"p");
  }
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"copie.wsdl", t.Get());
  // Several requests in a row, since replacing the marks in the kept text itself would leave
  // nothing to replace the second time.
  for (int i = 0; i < 3; ++i) {
    const TReponseEssai r = Get("/copie.wsdl");
    EXPECT_EQ(r.Statut, 200) << i;
    EXPECT_EQ(r.Corps, "<d>S</d>") << i;
  }
}

TEST_F(TraitementSoapTest, ZeepLitLesWsdlEtAppelleLesServices) {
  // A missing interpreter or module makes the test fail instead of being skipped, so the check
  // against an independent client cannot disappear unnoticed.
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "python3 manquant";
  ASSERT_EQ(SortieCommande("/usr/bin/python3 -c 'import zeep; print(1)'"), "1\n") << "python3-zeep manquant";
  // The three rights together cover the services that the script calls with this one session.
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationUtilisateurs::IID,
                                                         IDroitAdministrationServeur::IID});
  std::filesystem::create_directories(Dossier.Chemin() / "Import");
  // The file that the merge of profiles needs: without it that operation would answer with a
  // fault.
  std::ofstream(Dossier.Chemin() / "Import" / "autre.profils") << "profils";
  Publier();
  std::string noms;
  // The names of the documents are passed on the command line, so the script need not keep its own
  // list.
  for (const String& nom : NomsWsdlAdministration()) noms += " " + U8(nom);
  // QUORLIN_TEST_DATA must be set in the environment, because the result of getenv goes straight
  // into a string, which does not accept a null pointer.
  const std::string script = std::string(std::getenv("QUORLIN_TEST_DATA")) + "/zeep_services.py";
  const std::string sortie = Commande("/usr/bin/python3 " + script + " " + std::to_string(FPort) + " " +
                                      U8(IdSessionEssai.EnChaine()) + noms);
  // The script's last line. Without it the script stopped on the way, and its output is shown.
  EXPECT_NE(sortie.find("FIN\n"), std::string::npos) << sortie;
  // Every operation but the stop, with the values zeep writes from the schema.
  size_t operations = 0;
  // The expected number of calls comes from the registered services, less the one that would stop
  // the server. An operation added to a service but not called by the script changes the total and
  // makes the test fail.
  for (const TServiceSoap* service : InvocateurServicesAdministration().Services())
    operations += service->Operations.size() - (service->Operation(u"ArreterServeur") ? 1 : 0);
  EXPECT_NE(sortie.find("appels " + std::to_string(operations) + " refus aucun\n"), std::string::npos)
      << operations << "\n" << sortie;
  // Single results picked from the output, served calls and faults alike, as the independent
  // client understood them.
  for (const char* ligne :
       {"wsdl AdminRoduruziva ok\n", "wsdl APropos ok\n", "version 2026 1 3 0\n", "activation True\n",
        "preconfigure ParamClient.pchp\n", "preconfigure-belvane \n", "heure ok\n",
        "empreinte faute 500 Valeur héxadécimale incorrecte\n", "anonyme faute Droits insuffisants\n",
        "profils ok\n", "profils-chemin faute 500 Nom de fichier refusé",
        "securite 10.0.0.0/24:GSCS_AdresseRelais\n",
        "bloc faute \"192.168.0.0/33\" n'est pas un bloc d'adresses IP valide.\n",
        // Every field back but the password, which is never given.
        "messagerie MotDePasse\n"})
    EXPECT_NE(sortie.find(ligne), std::string::npos) << ligne << "\n" << sortie;
  // Beyond what the script prints, the effects are read on the server's side: the time has been
  // set, and the thumbprint has the value given by SetUp.
  EXPECT_EQ(ClientSvcMaj->GetParam().HeureMaj, 811);
  EXPECT_EQ(Empreintes->GetEmpreinteCertificatSignature(), (TBytes{0xAB, 0xCD}));
  // Only one merge may have reached the base, so the refused path caused no call.
  EXPECT_EQ(Profils->Appels,
            std::vector<String>{u"Fusionner " + U((Dossier.Chemin() / "Import" / "autre.profils").string())});
}

// Our own SOAP client, built by the factory on the services' tables, calls
// the published site in both versions; a fault comes back as the client's
// exception with the service's message.
TEST_F(TraitementSoapTest, LeClientDeLaFabriqueAppelleLesServices) {
  Sessions->Courante = SessionAvecDroits(IdSessionEssai, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
  Publier();
  TypeInfoCreationSessionClientsHttp info;
  info.InfoProxy.GenreConfig = 1;
  TSessionClientsHttp session(info);
  // Finds a service's description by name in the table and returns its address, or null. The cast
  // is needed because both return statements of the lambda must have the same type.
  auto service = [](StringView ANom) {
    for (const TInscriptionServiceSoap& i : TableServicesAdministration())
      if (i.Description().Nom == ANom) return &i.Description();
    return static_cast<const TServiceSoap*>(nullptr);
  };
  // Builds a client for one service. With a session, the id is sent as an extra header line;
  // without one, no header is added. The session object is passed by address and must outlive the
  // clients, which it does as it was declared before this lambda.
  auto client = [&](StringView AService, uint32_t AOptions, bool AAvecSession) {
    const String entetes =
        AAvecSession ? String(NomEnteteIdSessionAdministrateur) + u": " + IdSessionEssai.EnChaine() : String();
    return TFabriqueInvocateursSoapWinHttp::Creer<IClientSoap>(
        TDescriptionClientSoap{service(AService), NamespaceServicesAdministration, PrefixeActionSoapAdministration},
        u"http://127.0.0.1:" + IntToStr(FPort) + u"/" + String(AService), &session,
        Nouveau<TAttenteBloquante>(), TypeTimeOutsSoap{5000, 5000, 10000, 10000}, entetes, AOptions, nullptr, true,
        nullptr);
  };
  // Makes the call while the server is running and sums up its outcome as a text. The service's
  // faults come back as their message, HTTP errors as "HTTP" and the code, anything else as
  // "autre"; the general handler must stay last or it would take the other two. A call that
  // succeeds gives "pas de faute".
  auto faute = [&](TRef<IClientSoap> AClient, StringView AOperation, std::vector<TValeurSoap> AParametres) {
    std::string r = "pas de faute";
    PendantService([&] {
      try {
        AClient->Appeler(AOperation, AParametres);
      } catch (const EExceptionRemotableSoap& e) {
        r = U8(e.Message());
      } catch (const EExceptionSoapWinhttp& e) {
        r = "HTTP " + std::to_string(e.CodeHttp());
      } catch (const Exception& e) {
        r = "autre : " + U8(e.Message());
      }
    });
    return r;
  };

  // Both SOAP versions go through the same steps. The pass without options is SOAP 1.1.
  for (uint32_t options : {0u, OptionConvertisseurSoap12}) {
    SCOPED_TRACE(options);
    TValeurSoap version;
    PendantService([&] { version = client(u"APropos", options, false)->Appeler(u"GetInfosVersion", {}); });
    // Fatal on failure, as the next lines read the first four values by their index.
    ASSERT_EQ(version.Fils.size(), 5u);  // the four numbers and the vintage
    EXPECT_EQ(version.Fils[0].Texte + u" " + version.Fils[1].Texte + u" " + version.Fils[2].Texte + u" " +
                  version.Fils[3].Texte,
              u"2026 1 3 0");

    TRef<IClientSoap> certificats = client(u"GestionCertificats", options, true);
    // The message is the service's own, which shows that it crosses the wire and the client's
    // conversion unchanged.
    EXPECT_EQ(faute(certificats, u"AffecteEmpreinteSha1CertificatSignature", {TValeurSoap(u"ABC")}),
              "Valeur héxadécimale incorrecte");
    EXPECT_EQ(Empreintes->GetEmpreinteCertificatSignature(), (TBytes{0xAB, 0xCD}));
    PendantService([&] { certificats->Appeler(u"AffecteEmpreinteSha1CertificatSignature", {TValeurSoap(u"0a1B")}); });
    EXPECT_EQ(Empreintes->GetEmpreinteCertificatSignature(), (TBytes{0x0A, 0x1B}));
    // Puts the starting value back, since the second pass again expects AB CD after its refused
    // change.
    Empreintes->SetEmpreinteCertificatSignature(TBytes{0xAB, 0xCD});

    // The gate answers in SOAP 1.2 whatever the call: a SOAP 1.1 client
    // sees an HTTP error, not a fault of its version.
    EXPECT_EQ(faute(client(u"GestionCertificats", options, false), u"AffecteEmpreinteSha1CertificatSignature",
                    {TValeurSoap(u"0a1B")}),
              options ? "Droits insuffisants" : "HTTP 500");
  }
  // Asking the factory for an interface that its client does not offer raises at once; the caller
  // does not get a null reference to discover later.
  EXPECT_THROW(TFabriqueInvocateursSoapWinHttp::Creer(
                   IAttente::IID, TDescriptionClientSoap{service(u"APropos"), NamespaceServicesAdministration,
                                                         PrefixeActionSoapAdministration},
                   u"http://127.0.0.1:1/", &session, Nouveau<TAttenteBloquante>(), {}, String(), 0, nullptr, true,
                   nullptr),
               EIntfCastError);
}

} // namespace TraitementRequeteSoapTest

namespace TraitementRequeteSoapTest {

// Compares the embedded documents with those generated from the service tables. A change to the
// tables without a new generation of the embedded texts fails here, before a client can read an
// outdated description.
TEST(WsdlAdministration, LesDocumentsEmbarquesSontCeuxDesTables) {
  const std::map<String, std::string> textes = GenererWsdlAdministration();
  // One document for each service and one more, the global one.
  EXPECT_EQ(textes.size(), TableServicesAdministration().size() + 1);
  for (const auto& [nom, texte] : textes) EXPECT_EQ(WsdlServiceAdministration(nom), texte) << U8(nom);
  // An unknown name gives an empty text and not an exception.
  EXPECT_EQ(WsdlServiceAdministration(u"Inconnu"), "");
}

// Each document says, first thing, which header carries the session and
// which operations give one; the document stays one the handler reads.
TEST(WsdlAdministration, LEnteteDeSessionEstDocumente) {
  for (const auto& [nom, texte] : GenererWsdlAdministration()) {
    SCOPED_TRACE(U8(nom));
    // The first documentation element must exist, because the position is used below to cut out
    // its content.
    const size_t documentation = texte.find("<wsdl:documentation>");
    ASSERT_NE(documentation, std::string::npos);
    EXPECT_LT(documentation, texte.find("<wsdl:types>"));
    // From the opening tag up to the closing one, so the words are looked for in the documentation
    // only and not in the operations, where the same names also appear.
    const std::string contenu = texte.substr(documentation, texte.find("</wsdl:documentation>") - documentation);
    // The header to send, the operations that open a first session, the field that returns its id,
    // and the mention of the local loopback.
    for (const char* mot : {"« X-IdSessionAdministrateur »", "CreerSessionPourCreationPremierSuperAdministrateur",
                            "CreerPremierSuperAdministrateur", "IdSession", "boucle locale"})
      EXPECT_NE(contenu.find(mot), std::string::npos) << mot << "\n" << contenu;
    // The added text contains quotation marks and accents, so the document is parsed again to make
    // sure that it is still well-formed.
    EXPECT_NO_THROW(TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()))
        << texte.substr(0, 600);
  }
}

} // namespace TraitementRequeteSoapTest
