// A SAML 2.0 login from end to end inside this process: the SAML login
// service and manager, the delegation manager with a SAML delegation built by
// the controller's instantiator from pysaml2's metadata, pysaml2 acting as
// the identity provider and answering the AuthnRequest the delegation built
// (data/idp_saml.py), and a client that speaks TLS on memory buffers.
#include "application/tests/DossierFixeEssai.h"
#include "foundation/EncodageUrl.h"
#include "login/delegation/DelegationAuthentificationSaml.h"
#include "login/delegation/FormulaireDelegation.h"
#include "login/delegation/UrlsDelegationRoduruziva.h"
#include "login/services/ServiceLoginSaml.h"
#include "login/tests/InterlocuteurLoginEssai.h"
#include "login/tests/LoginEssai.h"
#include "login/tests/TunnelTLSEssai.h"
#include "login/tests/MiseAJourFichiersEssai.h"
#include "platform/rtl/Encodage.h"
#include "security/Chiffreur.h"
#include "security/ContexteSecuriteTLS.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/tests/BaseXiUTIEssai.h"

#include <regex>

using namespace Quorlin;
using namespace EssaiLogin;
using namespace QuorlinTest::Pairs;
using RRL = TypeResultatReponseLogin;
using DA = TypeDelegationAuthentification;

namespace LoginSamlTest {

namespace {

// Shared by the settings, the delivered metadata, the tunnel data and the checks, so they all meet
// on the same delegation. A test that needs an unknown delegation draws a new GUID instead.
const TGUID KIdDelegation = TGUID::De("{5A3E0C71-2B94-4D68-A1F7-9C0E3B5D7A22}");
const TGUID KSourceSaml = TGUID::De("{8F0CA423-039E-4522-8C2F-C308EC88EB47}");
// The LDAP uid attribute as a URN. Configurer names it as the unique identifier, the attribute
// whose value ties the provider's user to ours.
const String KUid = u"urn:oid:0.9.2342.19200300.100.1.1";
// The host must be the one the TLS certificate was signed for, localhost: with another host the
// delegation is not built.
const String KUrlService = u"https://localhost/quorlin";
// Must stay equal to the EntityId written in the Persistance document below. The tests expect it
// in the AuthnRequest and as the entityID of our metadata.
const String KEntite = u"https://controleur.exemple/sp";

class TAccesSessionSamlEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionSamlEssai, TObjetInterfacable)
public:
  // No current session, whatever the caller: the service under test starts from a peer that is not
  // logged in.
  TRef<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
};

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string Lire(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every line of every file under the folder.
std::string LignesJournal(const fs::path& ADossier) {
  std::string texte;
  // The folder may not exist yet when nothing has been logged, and the directory iterator would
  // throw on it.
  if (!fs::exists(ADossier)) return texte;
  for (const auto& f : fs::recursive_directory_iterator(ADossier))
    if (f.is_regular_file()) texte += Lire(f.path());
  return texte;
}

} // namespace

// Each test gets its own services, folders, base and certificate. The provider's folder is the
// exception: it is prepared once for the suite, so a file written there by one test is still there
// for the next.
class LoginSaml : public TEssaiLogin {
protected:
  // The outcome and the program's output are kept rather than asserted here, so that SetUp can
  // fail each test with the reason.
  static void SetUpTestSuite() {
    FIdp = new TDossier("idp-saml");
    FPret = TFournisseurSamlEssai(FIdp->Chemin()).Preparer(FSortie);
  }
  static void TearDownTestSuite() { delete FIdp; }

  // Builds the chain from the bottom up: certificate store, server certificate, factory
  // registrations, delegation manager, user, login manager, then the service. No delegation exists
  // yet at the end: a test calls Configurer for that.
  LoginSaml() {
    fs::create_directories(Magasins.Chemin() / "ROOT");
    fs::copy_file(Autorite.Certificat(), Magasins.Chemin() / "ROOT" / "ca.pem");
    // Points the certificate stores at this test's folder, where the test authority has just been
    // copied under ROOT. The setting is global to the process, hence the reset in the destructor.
    DefinirRacineMagasinsCertificats(true, U(Magasins.Chemin().string()));
    // RSA: providers encrypt assertions for this key.
    Autorite.Signer("controleur", "localhost", KExtensionsCertificatSaml, "rsa:2048");
    // Reads back the key pair signed just above under the same name, so the signing has to come
    // first.
    Certificat = CertificatPkcs12Essai(Autorite.Pkcs12("controleur"));

    // The three registrations that follow and this context are static state. The factory needs all
    // of it before Configurer creates settings or builds a delegation.
    TInstanciateurParametresDelegationMetadata::DefinirContexte(Fichiers.Get(), Dossiers.Get());
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        DA::daSAML, TRef<IInstanciateurParametresDelegationAuthentification>(
                        Nouveau<TInstanciateurParametresDelegationSamlRoduruziva>(nullptr, GestionBase.Get()))
                        .Get());
    // Only the administrative mode is offered for SAML. Configurer, Initialiser and Verifier use
    // that same mode, and have to change with it.
    TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
        DA::daSAML, TRef<IAccesseurEspacesModesDeLogin>(
                        Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}))
                        .Get());
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
        DA::daSAML, TRef<IInstanciateurDelegationAuthentification>(
                        Nouveau<TInstanciateurDelegationSamlRoduruziva>(Dossiers.Get(), GestionBase.Get()))
                        .Get());
    Delegations = Nouveau<TGestionDelegationDAuthentificationMaitre>(Persistance.Get(), Journal.Get(), nullptr,
                                                                      nullptr, nullptr);
    // Needed before the delegations are built: without a certificate InstancierDelegations reports
    // an error and builds nothing, as a test below checks.
    Delegations->SetCertificatTLS(Certificat.Get());

    // alice is known to the provider, and by that identifier here.
    Utilisateur = NouvelUtilisateurDelegue(u"alice.martin", TypeSrcIdentifiant::SI_Saml, u"alice");

    // The manager and the service receive the same delegation manager, so a request issued through
    // one is known when the answer is checked through the other. The session list is the
    // fixture's, which lets a test look up the session that was opened.
    Gestionnaire = Nouveau<TGestionnaireLoginServeurSaml>(
        Passerelles.Get(), GestionBase.Get(), Evenements.Get(), Journal.Get(), Sessions.Get(),
        static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()));
    Gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(GestionBase.Get(), nullptr));
    Service = Nouveau<TServiceLoginSaml>(&Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()),
                                         static_cast<IGestionnaireLoginServeurSaml*>(Gestionnaire.Get()),
                                         static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()),
                                         Scelleur.Get(), Journal.Get());
  }
  // Undoes what the constructor set for the whole process. The body runs before the members are
  // destroyed, so the factory and the metadata context are emptied while the objects given to them
  // still exist.
  ~LoginSaml() override {
    TFabriqueDelegationAuthentification::Nettoyer();
    TInstanciateurParametresDelegationMetadata::DefinirContexte(nullptr, nullptr);
    DefinirRacineMagasinsCertificats(true, u"");
  }
  // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up as one
  // clear message instead of a series of failed answers.
  void SetUp() override {
    ASSERT_TRUE(FPret) << "pysaml2 could not act as the identity provider (install python3-pysaml2 and xmlsec1: "
                          "scripts/setup.sh):\n"
                       << FSortie;
  }

  static const fs::path& Idp() { return FIdp->Chemin(); }

  // The delegation's settings as the administration makes them, its
  // provider's metadata (AMetadata) delivered, the delegation built as the
  // controller builds it; our metadata are handed to the provider.
  std::vector<String> Configurer(const String& AUrlService = KUrlService, const char* AMetadata = "idp_md.xml") {
    // The order matters: the settings are saved, then the provider's metadata delivered for that
    // identifier, and only then are the delegations built from both. Our own metadata come last,
    // since they describe the configured delegation.
    TRef<IParametresDelegationAuthentificationSaml> p = Supports<IParametresDelegationAuthentificationSaml>(
        Delegations->CreerParametres(DA::daSAML, KIdDelegation, u"SAML lycée", KSourceSaml, AUrlService));
    p->SetUrlMetadataServeur(u"https://idp.exemple/md");
    p->SetIdentifiantUnique(KUid);
    p->SetActif(true);
    p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
    Delegations->SetParametresDelegation(p.Get());
    // The provider's document comes from its local folder; the optional argument lets a test
    // deliver an altered copy.
    Fichiers->Livrer(KIdDelegation, Idp() / AMetadata, true);
    // One message for a delegation that could not be built, an empty list on success. Tests assert
    // on it before using Delegation().
    const std::vector<String> erreurs = Delegations->InstancierDelegations();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // pysaml2 reads it.
    std::ofstream(Idp() / "sp_md.xml") << U8(Delegations->GenererMetadata(KIdDelegation));
    // Overwrites because the folder is shared by the suite and each fixture has its own authority;
    // a leftover certificate would not match the current one.
    fs::copy_file(Autorite.Certificat(), Idp() / "ca.pem", fs::copy_options::overwrite_existing);
    return erreurs;
  }
  // Gives null when the delegation was not built. The local references are released on return, so
  // the raw pointer holds only as long as the manager keeps the delegation: fetch it again after
  // another Configurer rather than storing it.
  TDelegationAuthentificationSaml* Delegation() {
    TRef<IDelegationAuthentification> d = Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation);
    return d ? static_cast<TDelegationAuthentificationSaml*>(Supports<IDelegationAuthentificationSaml>(d.Get()).Get())
             : nullptr;
  }
  // Extracts the SAMLRequest value from the address, still in Base64 and deflated.
  static String RequeteDe(const String& AUrl) { return TFournisseurSamlEssai::RequeteDe(AUrl); }
  // A fresh AuthnRequest answered by pysaml2: the posted form.
  String Repondre(const std::string& AMode, const std::string& AOptions = "") {
    std::string sortie;
    const String f = TFournisseurSamlEssai(Idp()).Repondre(Delegation()->GetUrlAuthentification(), AMode, sortie, AOptions);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void; the
    // caller then goes on with an empty form.
    EXPECT_FALSE(f.empty()) << sortie;
    return f;
  }
  // The request last answered, answered again.
  String RepondreA(const std::string& AMode, const std::string& AOptions = "") {
    // Makes no new request, so the Response is new but carries the identifier of the previous one.
    // Once that request has been answered successfully, this Response must be refused.
    std::string sortie;
    const String f = TFournisseurSamlEssai(Idp()).RepondreEncore(AMode, sortie, AOptions);
    EXPECT_FALSE(f.empty()) << sortie;
    return f;
  }

  // Returns the sealed block that follows the whole login: it is passed to VerifierJetonSaml with
  // the tunnel's identifier, then to SeLoguer.
  TBytes Initialiser() {
    return Service->InitialiserLogin(GAQ::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK,
                                     TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                     TypeGenreBaseDemandee::GBD_Nul, u"", IdentServeur(), u"");
  }
  uint32_t EnvoyerDansTLS(const TBytes& ADonnees) {
    // The identifier is passed by reference so that each round of the handshake reaches the TLS
    // context opened by the first one. The value returned is the one VerifierJetonSaml expects;
    // zero would mean that no context was opened.
    const uint32_t id = EnvoyerDansTLSEssai(
        [this](const TBytes& AOctets, uint32_t& AId) { return Service->EchangeTLS(AOctets, AId); }, ADonnees);
    EXPECT_NE(id, 0u);
    return id;
  }
  // Goes straight to the manager, without tunnel or sealed block, for tests that only care about
  // the verdict on a form. The user found is dropped. An accepted form uses up its request, so a
  // second call with it fails.
  RRL Verifier(const String& AFormulaire) {
    uint8_t genre = 0;
    uint32_t ident = 0, identPublie = 0;
    return Gestionnaire->VerifierJetonSaml(Interlocuteur->Appelant, u"{}", TGUID(), AFormulaire, u"", u"",
                                           GAQ::GAQ_Client, TypeModeDeLogin::ML_ModeAdministratif,
                                           TypeGenreBaseDemandee::GBD_Nul, u"", KIdDelegation, genre, ident,
                                           identPublie);
  }
  // The journal is where the reason for a refusal can be read, since the result code given to the
  // client is the same for many causes.
  std::string JournalDelegation() { return LignesJournal(Travail.Chemin() / "Journaux" / "SSO"); }

  static TDossier* FIdp;
  static std::string FSortie;
  static bool FPret;

  // Members are initialised in this order: the folders come before the authority and the fixed
  // folder built on their paths, and the service comes after all it is given.
  TDossier Magasins{"magasins-saml"};
  TDossier Travail{"travail-saml"};
  TDossier DossierAutorite{"autorite-saml"};
  TAutoriteEssai Autorite{DossierAutorite.Chemin()};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Travail.Chemin().string() + "/"))};
  TRef<EssaiMetadata::TGestionnaireEssai> Fichiers{Nouveau<EssaiMetadata::TGestionnaireEssai>()};
  TRef<ICertificat> Certificat;
  // The smallest stored settings that give our entity identifier; its text must match KEntite.
  TRef<QuorlinTest::TPersistanceMemoire> Persistance{Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"3\"><EntityId>https://controleur.exemple/sp</EntityId>"
      u"</DelegationDAuthentification></ROOT>")};
  TRef<TGestionDelegationDAuthentificationMaitre> Delegations;
  TRef<TInterlocuteurLoginEssai> Interlocuteur{Nouveau<TInterlocuteurLoginEssai>()};
  TRef<TAccesSessionSamlEssai> Acces{Nouveau<TAccesSessionSamlEssai>()};
  TRef<TGestionDonneesLogin> Scelleur{Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginSaml")};
  // Handed to the service by address, so it is declared before it and destroyed after it.
  TListeProxiesServicesInvocables Liste;
  TRef<TGestionnaireLoginServeurSaml> Gestionnaire;
  TRef<TServiceLoginSaml> Service;
  uint32_t Utilisateur = 0;
};

TDossier* LoginSaml::FIdp = nullptr;
std::string LoginSaml::FSortie;
bool LoginSaml::FPret = false;

// Undoes the encoding step by step: the parameter is taken from the address, decoded from Base64,
// inflated, then parsed as XML.
TEST_F(LoginSaml, LaDemandeDAuthentificationEstUneAuthnRequestDeflateeEtEncodee) {
  ASSERT_TRUE(Configurer().empty());
  TDelegationAuthentificationSaml* d = Delegation();
  ASSERT_TRUE(d);
  const String url = d->GetUrlAuthentification();
  // The provider's address has a query: the request joins it with "&".
  ASSERT_EQ(url.rfind(u"https://idp.exemple/sso?origine=essai&SAMLRequest=", 0), 0u) << U8(url);
  TBytes deflate;
  ASSERT_TRUE(DecoderBase64Delegation(RequeteDe(url), deflate));
  const TBytes xml = InflaterDelegation(deflate);
  const TDocumentXml doc = TDocumentXml::DepuisOctets(xml);
  TNoeudXml racine = doc.Racine();
  EXPECT_EQ(racine.NomLocal(), u"AuthnRequest");
  EXPECT_EQ(racine.NamespaceURI(), u"urn:oasis:names:tc:SAML:2.0:protocol");
  std::vector<String> noms;
  // Keeps the plain attributes and leaves out namespace declarations. The list is then compared
  // whole, so an extra, missing or reordered attribute fails.
  for (const TNoeudXml& a : racine.Attributs())
    if (a.Prefixe().empty() && a.Nom() != u"xmlns") noms.push_back(a.Nom());
  EXPECT_EQ(noms, (std::vector<String>{u"ID", u"Version", u"IssueInstant", u"Destination", u"ForceAuthn", u"IsPassive",
                                       u"ProtocolBinding", u"AssertionConsumerServiceURL"}));
  // The leading underscore is needed because an XML ID may not start with a digit; 32 hexadecimal
  // digits follow, that is 128 bits.
  EXPECT_TRUE(std::regex_match(U8(racine.Attribut(u"ID")), std::regex("_[0-9A-F]{32}"))) << U8(racine.Attribut(u"ID"));
  EXPECT_TRUE(std::regex_match(U8(racine.Attribut(u"IssueInstant")),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  // Destination is the provider's address as published, with its own query but without the
  // SAMLRequest parameter added to the link.
  EXPECT_EQ(racine.Attribut(u"Destination"), u"https://idp.exemple/sso?origine=essai");
  EXPECT_EQ(racine.Attribut(u"AssertionConsumerServiceURL"), KUrlService);
  EXPECT_EQ(racine.Texte(), KEntite + KEntite);  // Issuer, then the Audience

  // Each request is new; a parameter travels back in the consumer address.
  const String avecParam = d->GetUrlAuthentification(u"a b&c");
  EXPECT_NE(RequeteDe(avecParam), RequeteDe(url));
  TBytes octets;
  ASSERT_TRUE(DecoderBase64Delegation(RequeteDe(avecParam), octets));
  const TBytes xml2 = InflaterDelegation(octets);
  const TDocumentXml doc2 = TDocumentXml::DepuisOctets(xml2);
  // The parameter "a b&c" becomes "a+b%26c": the space turns into a plus, and the ampersand is
  // escaped because it would otherwise start another parameter. A slash is put between the service
  // path and the query.
  EXPECT_EQ(doc2.Racine().Attribut(u"AssertionConsumerServiceURL"), KUrlService + u"/?param=a+b%26c");
  EXPECT_NE(doc2.Racine().Attribut(u"ID"), racine.Attribut(u"ID"));
}

TEST_F(LoginSaml, UneAdresseDeConnexionSansRequeteRecoitLaDemandeApresUnPointDInterrogation) {
  std::string md = Lire(Idp() / "idp_md.xml");
  const std::string avec = "https://idp.exemple/sso?origine=essai";
  // If the address were no longer in the provider's metadata, find would return npos and replace
  // would throw, so the test cannot pass on an unchanged document.
  md.replace(md.find(avec), avec.size(), "https://idp.exemple/sso");
  // Written under another name, as idp_md.xml is shared with the other tests of the suite.
  std::ofstream(Idp() / "idp_md_sans_requete.xml") << md;
  ASSERT_TRUE(Configurer(KUrlService, "idp_md_sans_requete.xml").empty());
  ASSERT_TRUE(Delegation());
  EXPECT_EQ(Delegation()->GetUrlAuthentification().rfind(u"https://idp.exemple/sso?SAMLRequest=", 0), 0u);
}

TEST_F(LoginSaml, UneReponseSigneePuisUneChiffreeOuvrentUneSessionSaml) {
  ASSERT_TRUE(Configurer().empty());
  // Both turns run on the same service and delegation, so the second also shows that the replay
  // refused at the end of the first does not prevent a new login.
  for (const char* mode : {"signe", "chiffre"}) {
    SCOPED_TRACE(mode);
    const String formulaire = Repondre(mode);
    TBytes bloc = Initialiser();
    const uint32_t id = EnvoyerDansTLS(DonneesTunnelSamlEssai(formulaire, KIdDelegation));
    // Starts at a value other than the expected zero, which proves that the call writes it.
    uint8_t genre = 0xFF;
    uint32_t ident = 0;
    TBytes secret;
    ASSERT_EQ(Service->VerifierJetonSaml(id, bloc, genre, ident, secret), RRL::RRL_LoginOk) << JournalDelegation();
    EXPECT_EQ(genre, 0);
    EXPECT_EQ(ident, Ident(Utilisateur));
    // The channel's new secret, enciphered with the key drawn from the form.
    TBytes clair;
    // The client knows the form it sent, so it can derive the same key and read the secret; the
    // result must be the last key set on the channel.
    ASSERT_TRUE(CreerChiffreurAesDepuisMotDePasse(formulaire)->TenterDechiffrer(secret, clair));
    EXPECT_EQ(clair, Interlocuteur->Cles.back());
    // A successful verification consumes the TLS context; none may be left behind.
    EXPECT_EQ(Service->NombreContextes(), 0u);

    // Copied after the verification and before SeLoguer, so the replay below presents the block
    // exactly as the verification left it.
    const TBytes rejoue = bloc;
    // The sealed block logs that user in, by SAML.
    TypeMotDePasseOffusque token;
    TypeStatutConnexion statut;
    bool retrograde = false;
    TypeJetonLogin jeton;
    TypeInfosIHMSecurisationCompte ihm;
    ASSERT_EQ(Service->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Non, TGUID(),
                                TypeMotDePasseOffusque::Create(u"P1"), {}, TypeMotDePasseOffusque::Create(u""), bloc,
                                token, statut, retrograde, jeton, ihm),
              RRL::RRL_LoginOk);
    TRef<ISessionUtilisateur> session = Sessions->GetSession(jeton);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetInfosQui().Protocole, uint8_t(TypeProtocoleLogin::PL_SAML));
    EXPECT_EQ(session->GetInfosQui().IdentUtilisateur, Ident(Utilisateur));
    // The session's holder has a fresh Response checked against its own user;
    // a missing session or delegation stops before anything is read.
    const TypeLoginOffusque jetonSaml = TypeLoginOffusque::Create(Repondre("signe"));
    // The three calls share one Response, which can be accepted only once. The two that throw must
    // therefore leave its request unused, or the last call would fail.
    auto verifier = [&](const TGUID& ASession, const TGUID& ADelegation) {
      return Gestionnaire->ValiderJetonSamlPourVerification(ASession, jetonSaml,
                                                            TypeModeDeLogin::ML_ModeAdministratif,
                                                            TypeGenreBaseDemandee::GBD_Nul, u"", ADelegation);
    };
    EXPECT_THROW(verifier(TGUID::Nouveau(), KIdDelegation), ENotImplemented);
    EXPECT_THROW(verifier(jeton, TGUID::Nouveau()), Exception);
    EXPECT_EQ(verifier(jeton, KIdDelegation), Ident(Utilisateur)) << JournalDelegation();

    // The same block again: the peer goes no further.
    TBytes encore = rejoue;
    const uint32_t id2 = EnvoyerDansTLS(DonneesTunnelSamlEssai(formulaire, KIdDelegation));
    // The count is taken before the refusal because the previous turn of the loop has already left
    // a message in the list.
    const size_t blocages = Interlocuteur->Blocages.size();
    // Sending a form again is accepted by the tunnel itself; the refusal comes later, from the
    // block. The context is opened here and must be gone after the refusal.
    ASSERT_EQ(Service->NombreContextes(), 1u);
    EXPECT_EQ(Service->VerifierJetonSaml(id2, encore, genre, ident, secret), RRL::RRL_ConnexionRefusee);
    EXPECT_EQ(Service->NombreContextes(), 0u);
    ASSERT_EQ(Interlocuteur->Blocages.size(), blocages + 1);
    EXPECT_EQ(Interlocuteur->Blocages.back().Raison,
              u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.");
    // The variable still held the secret of the accepted login, so finding it empty proves that
    // the refusal clears it.
    EXPECT_TRUE(secret.empty());
  }
}

TEST_F(LoginSaml, LesClientsApprennentOuSeLoguerEtLaReponseYRepond) {
  // No SAML delegation: nothing to offer.
  EXPECT_EQ(Service->GetConfiguration(), nullptr);
  ASSERT_TRUE(Configurer().empty());
  // The configuration is released through Liberer and not delete, hence the deleter; it also runs
  // when an assertion leaves the test early.
  std::unique_ptr<TConfigurationGestionnaireLogin, void (*)(TConfigurationGestionnaireLogin*)> configuration(
      Service->GetConfiguration(), [](TConfigurationGestionnaireLogin* c) { c->Liberer(); });
  auto* saml = dynamic_cast<TConfigurationGestionnaireLoginSaml*>(configuration.get());
  ASSERT_TRUE(saml);
  ASSERT_EQ(saml->Configurations.size(), 1u);
  const TypeConfigurationLoginSaml& c = saml->Configurations[0];
  EXPECT_EQ(c.DomaineUrlService, u"localhost");
  EXPECT_EQ(c.IdentifiantDelegation, KIdDelegation);
  EXPECT_EQ(c.LoginAlternatif, TypeAuthentificationRoduruziva::ac_Jamais);
  // The address offered is a request of ours: the provider's answer to it is accepted.
  std::string sortie;
  EXPECT_EQ(Verifier(TFournisseurSamlEssai(Idp()).Repondre(c.UrlLogin, "signe", sortie)), RRL::RRL_LoginOk)
      << JournalDelegation() << sortie;
}

// The manager answers every refusal here with the same code, so each case also looks for its own
// reason in the journal. Without that, a form refused for an unrelated cause would pass.
TEST_F(LoginSaml, UneReponseRejoueeInattendueExpireeOuPourUnAutreEstRefusee) {
  ASSERT_TRUE(Configurer().empty());
  const String acceptee = Repondre("signe");
  ASSERT_EQ(Verifier(acceptee), RRL::RRL_LoginOk) << JournalDelegation();

  // The form is a function so that it is produced when its case runs, not when the table is built:
  // the cases depend on the last request made and on the delegation's clock.
  struct TCas {
    const char* Cas;
    std::function<String()> Formulaire;
    const char* Trace;
  };
  // The order matters. The second case answers again the request just accepted, so no new request
  // may come between. The expired case leaves the clock an hour ahead, so it follows the cases
  // that need the real time; the last one fails at decoding, before any date counts.
  const std::vector<TCas> cas = {
      {"the same Response again", [&] { return acceptee; }, "Réponse à une demande inconnue"},
      {"another Response to a request already answered", [&] { return RepondreA("signe"); },
       "Réponse à une demande inconnue"},
      {"a request never made", [&] { return Repondre("signe", "demande=_0123456789ABCDEF0123456789ABCDEF"); },
       "Réponse à une demande inconnue"},
      {"for another service provider", [&] { return Repondre("signe", "audience=https://autre.exemple/sp"); },
       "audience"},
      {"posted to another address", [&] { return Repondre("signe", "destinataire=https://autre.exemple/acs"); },
       "inattendue"},
      {"expired",
       [&] {
         // The Response is made first, with the real time, and the clock is moved afterwards by
         // 3600 seconds, past the end of its validity.
         const String f = Repondre("signe");
         Delegation()->SetHorlogeSecondes([] { return static_cast<int64_t>(std::time(nullptr)) + 3600; });
         return f;
       },
       "L'assertion a expiré"},
      {"no form field", [] { return String(u"samlresponse=abc&SAMLResponse"); },
       "Impossible de faire un Base64Decode de la réponse SAML"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Cas);
    const String formulaire = c.Formulaire();
    // The journal keeps the lines of earlier cases, and three cases expect the same text. Only
    // what was added after this size is searched, so an old line cannot satisfy a new case.
    const size_t avant = JournalDelegation().size();
    EXPECT_EQ(Verifier(formulaire), RRL::RRL_LoginInconnu);
    const std::string journal = JournalDelegation().substr(avant);
    EXPECT_NE(journal.find(c.Trace), std::string::npos) << journal;
  }
}

TEST_F(LoginSaml, NosMetadonneesSontValidesEtListentLesServeursSecondaires) {
  const uint32_t serveur =
      EssaiBaseXiUTI::NouveauServeurUTI(Base.get(), u"{6A0B8E0F-1111-4222-8333-444444444444}", u"edt");
  auto secondaire = [&](const char16_t* AGuid, const char16_t* ANom, const char16_t* AAdresse,
                        TypeGenreServeurSecondaire AGenre) {
    TypeServeurSecondaire s;
    // Gives the record its defaults first; the fields set afterwards would be lost if this came
    // later.
    Base->ServeurSecondaire()->InitialiserNouvelArticle(&s);
    s.GUID = AGuid;
    s.NomPublie = ANom;
    s.NumeroServeurDonnees = serveur;
    s.Genre = AGenre;
    s.ParametresPublication.AdressePublique = AAdresse;
    Base->ServeurSecondaire()->CreerArticle(s);
  };
  using G = TypeGenreServeurSecondaire;
  secondaire(u"{6A0B8E0F-1111-4222-8333-444444444401}", u"a", u"HTTP://edt.exemple/a/", G::GSS_ServeurHttp);
  secondaire(u"{6A0B8E0F-1111-4222-8333-444444444402}", u"b", u"https://edt.exemple/b", G::GSS_ServeurHttp);
  secondaire(u"{6A0B8E0F-1111-4222-8333-444444444403}", u"c", u"https://edt.exemple/b/", G::GSS_ServeurHttp);
  secondaire(u"{6A0B8E0F-1111-4222-8333-444444444404}", u"d", u"https://relais.exemple/", G::GSS_Relais);
  TRef<TFournisseurUrlSecondaires> fournisseur(Nouveau<TFournisseurUrlSecondaires>(GestionBase.Get()));
  EXPECT_EQ(fournisseur->GetUrlsSecondaires(),
            (std::vector<String>{u"https://edt.exemple/a", u"https://edt.exemple/b"}));

  // Comes after the secondary servers are created, because Configurer writes our metadata and they
  // must already list these addresses.
  ASSERT_TRUE(Configurer().empty());
  const std::string md = Lire(Idp() / "sp_md.xml");
  const TDocumentXml doc = TDocumentXml::DepuisTexte(U(md));
  TContexteXPath x;
  // XPath does not use a document's default namespace, so the query needs a prefix of its own,
  // declared here.
  x.DeclarerNamespace(u"m", KNamespaceMetadataSaml);
  const TListeNoeudsXml services = x.Selectionner(doc, u"//m:SPSSODescriptor/m:AssertionConsumerService");
  ASSERT_EQ(services.size(), 6u) << md;
  for (size_t i = 0; i < services.size(); ++i) {
    // Indexes run from 0 without a gap, and only the first service is the default one.
    EXPECT_EQ(services[i].Attribut(u"index"), IntToStr(static_cast<int32_t>(i)));
    EXPECT_EQ(services[i].Attribut(u"isDefault"), i == 0 ? u"true" : u"false");
  }
  EXPECT_EQ(services[2].Attribut(u"Location"), u"https://edt.exemple/a");
  EXPECT_EQ(doc.Racine().Attribut(u"entityID"), KEntite);
  // Valid against the SAML 2.0 metadata schema (opensaml-schemas).
  const char* schema = "/usr/share/xml/opensaml/saml-schema-metadata-2.0.xsd";
  ASSERT_TRUE(fs::exists(schema)) << "install opensaml-schemas (scripts/setup.sh)";
  // The signature, encryption and xml: schemas it imports, from pysaml2's copies.
  const fs::path schemas = "/usr/lib/python3/dist-packages/saml2/data/schemas";
  // xmllint runs with --nonet, so the schemas imported by http address can only be found through
  // this catalogue, which maps each one to a local file.
  std::ofstream(Idp() / "catalogue.xml")
      << "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
      << "<system systemId=\"http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd\" uri=\"file://"
      << (schemas / "xmldsig-core-schema.xsd").string() << "\"/>"
      << "<system systemId=\"http://www.w3.org/TR/2002/REC-xmlenc-core-20021210/xenc-schema.xsd\" uri=\"file://"
      << (schemas / "xenc-schema.xsd").string() << "\"/>"
      << "<system systemId=\"http://www.w3.org/2001/xml.xsd\" uri=\"file://" << (schemas / "xml.xsd").string()
      << "\"/></catalog>";
  // Errors are redirected to standard output because popen reads only that; they then appear in
  // the failure message.
  const std::string commande = "XML_CATALOG_FILES='" + (Idp() / "catalogue.xml").string() + "' " +
                               ProgrammeRequis("xmllint", "libxml2-utils") + " --noout --nonet --schema " + schema +
                               " '" + (Idp() / "sp_md.xml").string() + "' 2>&1";
  FILE* f = ::popen(commande.c_str(), "r");
  std::string sortie;
  char ligne[512];
  while (f && std::fgets(ligne, sizeof ligne, f)) sortie += ligne;
  // Zero means that the document is valid. The output has been read to its end before pclose, and
  // a command that could not be started counts as -1, hence a failure.
  EXPECT_EQ(f ? ::pclose(f) : -1, 0) << sortie;
  // pysaml2 reads them: it answers a request with them.
  EXPECT_FALSE(Repondre("chiffre").empty());
}

TEST_F(LoginSaml, LaDelegationExigeUnCertificatQuiServeSonAdresse) {
  // Overrides the certificate set by the constructor; the same manager is then taken through a
  // wrong address to a correct setup.
  Delegations->SetCertificatTLS(nullptr);
  std::vector<String> erreurs = Configurer();
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_NE(erreurs[0].find(Res(RS_CertificatObligatoireSaml)), String::npos) << U8(erreurs[0]);
  EXPECT_FALSE(Delegation());

  Delegations->SetCertificatTLS(Certificat.Get());
  // The certificate is signed for localhost, so a service address on autre.exemple does not match.
  // The single error shows that the one from the previous attempt was not kept.
  erreurs = Configurer(u"https://autre.exemple/quorlin");
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_NE(erreurs[0].find(u"Le certificat ne convient pas car il ne correspond pas à l'url de service"), String::npos)
      << U8(erreurs[0]);

  // Once certificate and address agree, the same settings build without error: an earlier failure
  // leaves nothing that blocks the delegation.
  ASSERT_TRUE(Configurer().empty());
  TRef<IDelegationAuthentification> d = Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation);
  ASSERT_TRUE(d);
  // SAML keeps its TLS contexts in the login service: no context decoration.
  EXPECT_TRUE(Supports<IDelegationAuthentificationAvecChiffrement>(d.Get()));
  EXPECT_FALSE(Supports<IDelegationAuthentificationAvecContexteSecurite>(d.Get()));
}

TEST(UrlsDelegation, SeulLeSchemaHttpDevientHttpsEtLeCheminPerdUnSlashFinal) {
  const std::vector<std::pair<String, String>> https = {
      {u"http://h/a?u=http://x", u"https://h/a?u=http://x"},
      {u"HTTP://h/", u"https://h/"},
      {u"https://h/", u"https://h/"},
      {u"ftp://h/", u"ftp://h/"},
      {u"http:/h", u"http:/h"},
  };
  for (const auto& [entree, attendu] : https) EXPECT_EQ(UrlEnHttps(entree), attendu) << U8(entree);
  const std::vector<std::pair<String, String>> normalisees = {
      {u"https://h/a/", u"https://h/a"},     {u"https://h/", u"https://h"},
      {u"https://h", u"https://h"},          {u"https://h/a/?x=/", u"https://h/a?x=/"},
      {u"https://h/a//", u"https://h/a/"},   {u"https://h:8443/a/#f", u"https://h:8443/a#f"},
  };
  for (const auto& [entree, attendu] : normalisees) EXPECT_EQ(NormaliserUrlService(entree), attendu) << U8(entree);
}

TEST(FormulaireDelegation, LaValeurDuPremierChampDuNomExactEstLueEnEntier) {
  // In the first case the plus is read as a space, %3D as "=", and the second SAMLResponse is
  // ignored. Only the first "=" separates name from value, so "abc==" comes back whole. The name
  // is compared with its case.
  const std::vector<std::tuple<String, String>> cas = {
      {u"a=1&SAMLResponse=PD94+bWw%3D&SAMLResponse=autre", u"PD94 bWw="},
      {u"SAMLResponse=abc==", u"abc=="},  // an unencoded padding stays
      {u"samlresponse=abc", u""},
      {u"SAMLResponse&SAMLResponse=abc", u""},  // a name without "=" reads as empty
      {u"", u""},
  };
  for (const auto& [formulaire, attendu] : cas)
    EXPECT_EQ(ValeurFormulaireDelegation(formulaire, KChampReponseSaml), attendu) << U8(formulaire);

  TBytes octets;
  // Line breaks inside the text are skipped: both halves join into "SGVsbG8=", which is "Hello".
  EXPECT_TRUE(DecoderBase64Delegation(u"SGVs\r\nbG8=", octets));
  EXPECT_EQ(std::string(octets.begin(), octets.end()), "Hello");
  // In turn: data after the padding, a length of five that no Base64 text can have, a character
  // outside the alphabet, and three padding signs where two are the most allowed.
  for (const char16_t* faux : {u"SGVsbG8=x", u"SGVsb", u"SG!s", u"S==="}) EXPECT_FALSE(DecoderBase64Delegation(faux, octets)) << U8(faux);
  // Beyond the bound, in Base64 or once inflated.
  EXPECT_FALSE(DecoderBase64Delegation(String(KTailleMaxMessageDelegation / 3 * 4 + 8, u'A'), octets));
  // One byte over the limit, all identical, so the deflated form is tiny: the bound has to be
  // applied to the inflated size, as the input's length reveals nothing. This case throws, whereas
  // the Base64 decoder returns false.
  const TBytes gros = DeflaterDelegation(TBytes(KTailleMaxMessageDelegation + 1, 'a'));
  EXPECT_THROW(InflaterDelegation(gros), Exception);
  EXPECT_EQ(InflaterDelegation(DeflaterDelegation(TBytes(1000, 'a'))).size(), 1000u);
}

} // namespace LoginSamlTest
