// WS-Federation logins from end to end inside this process: the delegation
// built by the controller's instantiator from settings whose provider
// metadata are a file of the test, the login manager and service, and a
// client that speaks TLS on memory buffers.  The provider's token responses
// (SAML 1.1, signed by the xmlsec1 command, and one encrypted for us) are
// built at test time by data/jetons_wsfed.py (python3-lxml, xmlsec1).
#include "application/tests/DossierFixeEssai.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/InstanciateurClientWsFedRoduruzivaVN.h"
#include "login/services/ServiceLoginWsFed.h"
#include "login/services/ServiceWsFederationAsync.h"
#include "login/tests/InterlocuteurLoginEssai.h"
#include "login/tests/LoginEssai.h"
#include "login/tests/MiseAJourFichiersEssai.h"
#include "login/tests/TunnelTLSEssai.h"
#include "foundation/EncodageUrl.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "security/Chiffreur.h"
#include "security/ContexteSecuriteTLS.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "userbase/BaseXiUTI.h"

#include <fstream>
#include <functional>
#include <regex>

using namespace Quorlin;
using namespace EssaiLogin;
using namespace QuorlinTest::Pairs;
using RRL = TypeResultatReponseLogin;
using DA = TypeDelegationAuthentification;

namespace LoginWsFedTest {

namespace {

// Configurer creates its settings under this identifier and Donnees puts it by default before the
// token, so a login through TLS and the delegation that checks it name the same one.
const TGUID KIdDelegation = TGUID::De("{B0B0B0B0-2222-4333-8444-555555555555}");
// The same text stands in the XML that Persistance starts from, and percent-encoded in the
// expected sign-in addresses ("urn%3Aquorlin%3Acontroleur"). These literals have to change
// together.
const String KRealm = u"urn:quorlin:controleur";
// Mapped to auwfIdentifiantUnique in both fixtures: it is the claim whose value identifies the
// user. The expected metadata below repeat it as a literal.
const String KUpn = u"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/upn";
// The host has to be one that the test certificate serves, since the controller's instantiator
// turns down settings whose service address does not match the certificate. The final slash is
// kept in the wreply parameter, as "%2Fquorlin%2F".
const String KUrlService = u"https://localhost/quorlin/";

// The controller's instantiator, its delegations journalling into the test.
class TInstanciateurWsFedEssai : public TInstanciateurDelegationWsFedRoduruziva {
  QL_CLASSE(TInstanciateurWsFedEssai, TInstanciateurDelegationWsFedRoduruziva)
public:
  TInstanciateurWsFedEssai(IDossierSpecial* ADossiers, IGestionBaseUtilisateurs* ABase, TJournalEssai* AJournal)
      : TInstanciateurDelegationWsFedRoduruziva(ADossiers, ABase), FJournal(AJournal) {}
  // Ignores the settings and hands out the same journal for each delegation, so that what a
  // delegation writes about a refused token lands where JournalDit looks for it.
  TRef<ICustomJournal> CreerJournal(IParametresDelegationAuthentification*) override {
    return TRef<ICustomJournal>(FJournal.Get());
  }

private:
  TRef<TJournalEssai> FJournal;
};

// Stands for the caller's current session. It is empty until a test assigns Session, which is how
// the same service is exercised both with and without a logged-in user.
class TAccesSessionWsFedEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionWsFedEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};


// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa". The patterns used here are long tags that cannot overlap themselves, so the
// count is the number of elements.
size_t Occurrences(const String& ATexte, const String& AMotif) {
  size_t n = 0;
  for (size_t p = ATexte.find(AMotif); p != String::npos; p = ATexte.find(AMotif, p + 1)) ++n;
  return n;
}

} // namespace

// ---------------------------------------------------------------------------
// The delegation object alone: metadata and sign-in addresses.

class DelegationWsFed : public ::testing::Test {
protected:
  // Settings of a delegation to an ADFS whose sign-in address is AUrlLogin.
  TRef<TDelegationAuthentificationWsFed> Delegation(const String& AUrlService, const String& AUrlLogin,
                                                    const String& AEntityIdForce, ICertificat* AChiffrement,
                                                    bool AClaims = true) {
    TRef<TParametresDelegationWsFed> p(
        Nouveau<TParametresDelegationWsFed>(KIdDelegation, u"ADFS", TGUID(), nullptr, nullptr, nullptr, nullptr));
    auto* ip = static_cast<IParametresDelegationAuthentificationWsFed*>(p.Get());
    TRef<TDecorationParametresAvecUrlDeService> url(Nouveau<TDecorationParametresAvecUrlDeService>());
    url->SetUrlDeService(AUrlService);
    // The service address is no field of these settings: it is a decoration found by its interface
    // identifier. The cast picks the interface that belongs to that identifier before the pointer
    // is handed over.
    ip->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID,
                          static_cast<IDecorationParametresAvecUrlDeService*>(url.Get()));
    // An empty value means that nothing is forced, and the realm is then the common entity id set
    // further down. Forcing it replaces that realm in the sign-in address and in the metadata
    // alike.
    if (!AEntityIdForce.empty()) ip->ForcerEntityId(AEntityIdForce);
    TypeParamAuthWsFed param;
    // Without claims the mapping stays as constructed, which gives the metadata an empty
    // ClaimTypesRequested element instead of one ClaimType per mapped attribute.
    if (AClaims) {
      param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = KUpn;
      param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfGroupe) = u"urn:groupe";
    }
    // The sign-in address the provider's metadata would give.
    param.URLMetadataServeur = u"https://adfs.exemple/FederationMetadata.xml";
    param.UrlLogin = AUrlLogin;
    ip->SetParamAuthWsFed(param);
    TRef<TParametresCommunDelegationAuthentification> communs(Nouveau<TParametresCommunDelegationAuthentification>());
    communs->SetEntityId(KRealm);
    TRef<TDelegationAuthentificationWsFed> d(Nouveau<TDelegationAuthentificationWsFed>(
        ip, static_cast<IParametresCommunDelegationAuthentification*>(communs.Get()), nullptr, nullptr));
    // The key too travels as a decoration, added once the delegation exists because the decorator
    // is built around it. With a null certificate there is no decoration, and the metadata then
    // carry no KeyDescriptor.
    if (AChiffrement) {
      TRef<IInterface> decoration(static_cast<IDelegationAuthentificationAvecChiffrement*>(
          Nouveau<TDecorateurAvecChiffrement>(d.Get(), AChiffrement)));
      d->AjouterDecoration(IDelegationAuthentificationAvecChiffrement::IID, decoration.Get());
    }
    return d;
  }
};

TEST_F(DelegationWsFed, MetadataNameOurRealmOurAddressAndOurEncryptionKeyTwiceWhenWeHaveOne) {
  TRef<TDelegationAuthentificationWsFed> sans = Delegation(u"https://a.exemple/wsfed//x/", u"", u"", nullptr);
  const String m = sans->GetFederationMetadata();
  // The whole document is compared as text, so attribute order, the fixed ID and the final line
  // break are part of what is checked. A change in the way the XML is written breaks this even
  // when its meaning is the same.
  EXPECT_EQ(m,
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
            u"ID=\"_C624A9BC-4C4A-4120-BC0A-E0F2E69D4D27\" entityID=\"urn:quorlin:controleur\">"
            u"<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            u"xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:ApplicationServiceType\" "
            u"protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
            u"<fed:PassiveRequestorEndpoint><a:EndpointReference xmlns:a=\"http://www.w3.org/2005/08/addressing\">"
            u"<a:Address>https://a.exemple/wsfed//x</a:Address></a:EndpointReference></fed:PassiveRequestorEndpoint>"
            u"<fed:ClaimTypesRequested>"
            u"<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" "
            u"Uri=\"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/upn\" Optional=\"true\"/>"
            u"<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" "
            u"Uri=\"urn:groupe\" Optional=\"true\"/></fed:ClaimTypesRequested></RoleDescriptor>"
            u"<SPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
            u"WantAssertionsSigned=\"true\"><AssertionConsumerService "
            u"Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST\" Location=\"https://a.exemple/wsfed//x\" "
            u"index=\"0\" isDefault=\"true\"/></SPSSODescriptor></EntityDescriptor>\n");

  // A key of ours: one descriptor in each role, its DER in lines of 76.
  TDossier d("wsfed-cle");
  TAutoriteEssai autorite(d.Chemin());
  autorite.Signer("sp", "sp");
  // The lambda is called on the spot, only to turn the PEM text into the byte array the
  // certificate reader takes.
  TRef<ICertificat> cle = CertificatDepuisOctets([&] {
    const std::string pem = Lire(d.Chemin() / "sp.pem");
    return TBytes(pem.begin(), pem.end());
  }());
  // The claims are turned off here so that the place of the key can be checked against the empty
  // ClaimTypesRequested element.
  TRef<TDelegationAuthentificationWsFed> avec = Delegation(u"https://a.exemple/wsfed", u"", u"", cle.Get(), false);
  const String mc = avec->GetFederationMetadata();
  EXPECT_EQ(Occurrences(mc, u"<KeyDescriptor use=\"encryption\">"), 2u);
  EXPECT_NE(mc.find(u"<fed:ClaimTypesRequested/>"), String::npos) << U8(mc);
  // The key has to come after the endpoint and before the claims. A missing key fails as well,
  // since find then returns npos, the largest value, which is less than nothing.
  EXPECT_LT(mc.find(u"</fed:PassiveRequestorEndpoint><KeyDescriptor"), mc.find(u"<fed:ClaimTypesRequested/>"));
  EXPECT_NE(mc.find(u"isDefault=\"true\"/><KeyDescriptor"), String::npos);
  const TBytes der = cle->Contexte(false)->Der();
  const std::string b64 = EncoderBase64(der.data(), der.size());
  std::string lignes;
  // The CR of each line break written as a character reference.
  for (size_t i = 0; i < b64.size(); i += 76) lignes += (i ? "&#13;\n" : "") + b64.substr(i, 76);
  EXPECT_EQ(Occurrences(mc, u"<X509Certificate>" + U(lignes) + u"</X509Certificate>"), 2u);
  // Makes sure that the text really was cut. With 76 characters or fewer the loop adds no break,
  // and the comparison above would say nothing about line breaks.
  EXPECT_GT(b64.size(), 76u);
}

TEST_F(DelegationWsFed, SignInAddressCarriesRealmActionAndReply) {
  struct TCas {
    const char16_t* UrlLogin;
    const char16_t* Force;
    const char16_t* Param;
    const char16_t* Attendu;
  };
  // The second case shows two rules. An address that already has a query is continued with "&",
  // not "?". The parameter is encoded twice, once inside the reply address and once with it: "a
  // b&c" becomes "a+b%26c", and then "a%2Bb%2526c". The third case puts the forced entity id in
  // place of the common realm.
  for (const TCas& c : {
           TCas{u"https://adfs.exemple/adfs/ls/", u"", u"",
                u"https://adfs.exemple/adfs/ls/?wtrealm=urn%3Aquorlin%3Acontroleur&wa=wsignin1.0"
                u"&wreply=https%3A%2F%2Flocalhost%2Fquorlin%2F"},
           TCas{u"https://adfs.exemple/adfs/ls/?x=1", u"", u"a b&c",
                u"https://adfs.exemple/adfs/ls/?x=1&wtrealm=urn%3Aquorlin%3Acontroleur&wa=wsignin1.0"
                u"&wreply=https%3A%2F%2Flocalhost%2Fquorlin%2F%3Fparam%3Da%2Bb%2526c"},
           TCas{u"https://adfs.exemple/adfs/ls/", u"https://force.exemple/", u"",
                u"https://adfs.exemple/adfs/ls/?wtrealm=https%3A%2F%2Fforce.exemple%2F&wa=wsignin1.0"
                u"&wreply=https%3A%2F%2Flocalhost%2Fquorlin%2F"},
       }) {
    SCOPED_TRACE(U8(c.UrlLogin) + " " + U8(c.Force));
    TRef<TDelegationAuthentificationWsFed> d = Delegation(KUrlService, c.UrlLogin, c.Force, nullptr);
    EXPECT_EQ(d->GetUrlAuthentification(c.Param), c.Attendu);
    // Tests the first character, so the cases with an empty forced id skip the check. The provider
    // compares the realm it receives with the one it registered from the metadata, so both have to
    // agree.
    if (*c.Force) {
      // The forced entity id is the realm in the metadata too.
      EXPECT_NE(d->GetFederationMetadata().find(u"entityID=\"" + String(c.Force) + u"\""), String::npos);
    }
  }
}

// ---------------------------------------------------------------------------
// Logins.

class LoginWsFed : public TEssaiLogin {
protected:
  // The tokens are built once for the suite, as this runs a script and external commands. The
  // result is only recorded here, and SetUp asserts it, so each test reports a failed build with
  // the script's output.
  static void SetUpTestSuite() {
    FDonnees = new TDossier("jetons-wsfed");
    FPret = ConstruireFichiersEssai("jetons_wsfed.py", FDonnees->Chemin(), FSortie);
  }
  // Frees what SetUpTestSuite allocated. D() and Texte dereference this pointer, so they can be
  // used only between the two.
  static void TearDownTestSuite() { delete FDonnees; }
  static const fs::path& D() { return FDonnees->Chemin(); }
  static std::string Texte(const std::string& ANom) { return Lire(D() / ANom); }

  // Builds the chain from the bottom up: certificate, factory registrations, delegation manager,
  // user, login manager, service. No delegation exists yet at the end: a test has to call
  // Configurer for that.
  void SetUp() override {
    ASSERT_TRUE(FPret) << "the WS-Federation tokens could not be built (install python3-lxml and xmlsec1: "
                          "scripts/setup.sh):\n"
                       << FSortie;
    // Our certificate is trusted as its own authority.
    fs::create_directories(Magasins.Chemin() / "ROOT");
    fs::copy_file(D() / "sp.pem", Magasins.Chemin() / "ROOT" / "sp.pem");
    // This setting holds for the whole process and points into a directory owned by this fixture,
    // which is why TearDown sets it again. ROOT is filled beforehand so that the certificate is
    // there at the first lookup.
    DefinirRacineMagasinsCertificats(true, U(Magasins.Chemin().string()));
    std::ifstream f(D() / "sp.p12", std::ios::binary);
    const TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
    // The certificate comes with its private key, which the service needs both for its side of TLS
    // and for the encrypted token. front() requires a container with at least one certificate, and
    // ours has to be the first.
    Certificat = ImporterPfx(conteneur, TypeMotDePasseOffusque::Create(u"x"),
                             TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                     ->Certificats()
                     .front();

    // A static context that points at objects of this fixture, so TearDown puts nulls back before
    // those objects go.
    TInstanciateurParametresDelegationMetadata::DefinirContexte(Fichiers.Get(), Dossiers.Get());
    // The factory is static and keyed by delegation kind. It needs four registrations before a
    // delegation can be built: the settings, the login modes supported, the delegation itself and
    // its client.
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        DA::daWsFed, TRef<IInstanciateurParametresDelegationAuthentification>(
                         Nouveau<TInstanciateurParametresDelegationWsFed>(nullptr))
                         .Get());
    // Just the administration mode is declared as supported. Configurer enables the same mode and
    // the logins below ask for it, so another mode would need changes in these three places.
    TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
        DA::daWsFed, TRef<IAccesseurEspacesModesDeLogin>(
                         Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}))
                         .Get());
    // The test's subclass is registered in place of the controller's instantiator. It keeps the
    // parent's checks and decorations, and changes only where the journal goes.
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
        DA::daWsFed, TRef<IInstanciateurDelegationAuthentification>(
                         Nouveau<TInstanciateurWsFedEssai>(Dossiers.Get(), GestionBase.Get(), JournalSso.Get()))
                         .Get());
    // A client is registered for dcLourd alone. The instantiator test relies on this gap to see a
    // dcLeger delegation refused.
    TFabriqueDelegationAuthentification::AjouterInstanciateurClient(
        DA::daWsFed, TypeDelegationClient::dcLourd,
        TRef<IInstanciateurClientAuthentification>(Nouveau<TInstanciateurClientWsFedRoduruzivaVN>()).Get());
    Delegations = Nouveau<TGestionDelegationDAuthentificationMaitre>(Persistance.Get(), Journal.Get(), nullptr,
                                                                     nullptr, nullptr);
    // The instantiator refuses to build the delegation without this certificate. Configurer can
    // take it away again to provoke that refusal.
    Delegations->SetCertificatTLS(Certificat.Get());

    // jdupont is known to the provider, and by its UPN here.
    Utilisateur = NouvelUtilisateur(u"jean.dupont");
    Affecter(Utilisateur, GA::GA_Modif);
    TypeIdSourceIdentifiant id;
    // The new row is initialised first and then filled, since the call prepares the whole record
    // and would otherwise overwrite the values set below.
    Base->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
    id.NumeroUtilisateur = Utilisateur;
    id.SourceIdentifiant = TypeSrcIdentifiant::SI_WsFed;
    id.Identifiant = TypeLoginOffusque::Create(u"jdupont");
    Base->IdSourceIdentifiant()->CreerArticle(id);

    Gestionnaire = Nouveau<TGestionnaireLoginServeurWsFed>(Passerelles.Get(), GestionBase.Get(), Evenements.Get(),
                                                           Journal.Get(), Sessions.Get(),
                                                           static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()));
    Gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(GestionBase.Get(), nullptr));
    // The service and the login manager share the same Delegations object, so a delegation that
    // Configurer builds later is seen by both without creating them again.
    Service = Nouveau<TServiceLoginWsFed>(&Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()),
                                          static_cast<IGestionnaireLoginServeurWsFed*>(Gestionnaire.Get()),
                                          static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()),
                                          Journal.Get(), Scelleur.Get());
  }
  // GoogleTest runs this even when an assertion in SetUp has failed, so each step has to work on
  // members that were not yet filled. The service goes first, as it uses the objects registered in
  // the static factory, which is emptied next.
  void TearDown() override {
    Service = TRef<TServiceLoginWsFed>();
    TFabriqueDelegationAuthentification::Nettoyer();
    TInstanciateurParametresDelegationMetadata::DefinirContexte(nullptr, nullptr);
    DefinirRacineMagasinsCertificats(true, u"");
  }

  // The delegation's settings as the administration makes them; the
  // delegation is then built as the controller builds it.
  std::vector<String> Configurer(const String& AUrlService = KUrlService, bool ACertificat = true) {
    // The certificate stays removed after this call. A caller that goes on with other settings has
    // to put it back itself.
    if (!ACertificat) Delegations->SetCertificatTLS(nullptr);
    TRef<IParametresDelegationAuthentificationWsFed> p =
        Supports<IParametresDelegationAuthentificationWsFed>(Delegations->CreerParametres(
            DA::daWsFed, KIdDelegation, u"ADFS", TGUID::De("{BFF141AD-E178-4144-A321-F3EA162CEF4C}"), AUrlService));
    // The parameters are read, completed and set back as a whole, so that what CreerParametres put
    // in them is kept.
    TypeParamAuthWsFed param = p->GetParamAuthWsFed();
    param.URLMetadataServeur = u"https://adfs.exemple/FederationMetadata/2007-06/FederationMetadata.xml";
    param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = KUpn;
    p->SetParamAuthWsFed(param);
    // Plays the download of the provider's metadata from a local file, with no network. The
    // sign-in address used later comes from this file, not from a value set by the test.
    Fichiers->Livrer(KIdDelegation, D() / "federationmetadata.xml", true);
    // A non-fatal check, because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(p->GetStatutContactServeur(), TypeStatutContactServeur::scs_Contacte);
    p->SetActif(true);
    p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
    Delegations->SetParametresDelegation(p.Get());
    return Delegations->InstancierDelegations();
  }

  // Opens an exchange and returns its sealed block, bound to the peer that Interlocuteur presents
  // at that moment. The same block then goes to VerifierJetonSaml and on to SeLoguer.
  TBytes Initialiser() {
    return Service->InitialiserLogin(GAQ::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK,
                                     TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                     TypeGenreBaseDemandee::GBD_Nul, u"", IdentServeur(), u"");
  }
  // The form the provider posted to the browser, as the client hands it.
  static String Formulaire(const std::string& AFichier) { return FormulaireWsFedEssai(Texte(AFichier)); }
  // Runs a client's handshake and data through EchangeTLS and returns the context's identifier,
  // which VerifierJetonSaml takes to find the deciphered data. Zero would mean that no context was
  // opened.
  uint32_t EnvoyerDansTLS(const TBytes& ADonnees) {
    const uint32_t id = EnvoyerDansTLSEssai(
        [this](const TBytes& AD, uint32_t& AId) { return Service->EchangeTLS(AD, AId); }, ADonnees);
    EXPECT_NE(id, 0u);
    return id;
  }
  static TBytes Donnees(const String& AJeton, const TGUID& ADelegation = KIdDelegation) {
    return DonneesTunnelEssai(AJeton, ADelegation);
  }
  // The manager alone, for the rich client of the test.
  RRL Verifier(const std::string& AFichier, uint32_t* AIdent = nullptr) {
    uint8_t genre = 0xFF;
    // Starts at a value that no test expects, so an ident of 0 after a refusal shows that the
    // manager wrote it, not that it left the variable alone.
    uint32_t ident = 0xFFFF;
    const RRL r = Gestionnaire->VerifierJetonSaml(
        Interlocuteur->Appelant, u"{}", TGUID(), TypeLoginOffusque::Create(Formulaire(AFichier)), GAQ::GAQ_Client,
        TypeModeDeLogin::ML_ModeAdministratif, TypeGenreBaseDemandee::GBD_Nul, u"", KIdDelegation, genre, ident);
    if (AIdent) *AIdent = ident;
    return r;
  }
  // Looks for a fragment in the delegations' journal, among all lines since the last clearing. A
  // test that wants the cause of one given refusal has to empty Lignes first.
  bool JournalDit(const String& AMotif) const {
    for (const String& l : JournalSso->Lignes)
      if (l.find(AMotif) != String::npos) return true;
    return false;
  }

  static TDossier* FDonnees;
  static std::string FSortie;
  static bool FPret;

  TDossier Magasins{"magasins-wsfed"};
  TDossier Travail{"travail-wsfed"};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Travail.Chemin().string()))};
  TRef<EssaiMetadata::TGestionnaireEssai> Fichiers{Nouveau<EssaiMetadata::TGestionnaireEssai>()};
  TRef<ICertificat> Certificat;
  // The stored state at start-up holds the entity id and no delegation. The realm in the sign-in
  // address of the service tests comes from here.
  TRef<QuorlinTest::TPersistanceMemoire> Persistance{Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"3\"><EntityId>urn:quorlin:controleur</EntityId>"
      u"</DelegationDAuthentification></ROOT>")};
  TRef<TGestionDelegationDAuthentificationMaitre> Delegations;
  TRef<TJournalEssai> JournalSso{Nouveau<TJournalEssai>()};
  TRef<TInterlocuteurLoginEssai> Interlocuteur{Nouveau<TInterlocuteurLoginEssai>()};
  TRef<TAccesSessionWsFedEssai> Acces{Nouveau<TAccesSessionWsFedEssai>()};
  TRef<TGestionDonneesLogin> Scelleur{Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginWsFed")};
  // Given to the services by address. It is declared before Service so that it is destroyed after
  // it.
  TListeProxiesServicesInvocables Liste;
  TRef<TGestionnaireLoginServeurWsFed> Gestionnaire;
  TRef<TServiceLoginWsFed> Service;
  uint32_t Utilisateur = 0;
};

TDossier* LoginWsFed::FDonnees = nullptr;
std::string LoginWsFed::FSortie;
bool LoginWsFed::FPret = false;

TEST_F(LoginWsFed, SignedTokensThroughTlsOpenAWsFedSessionOnceEach) {
  // A copy is kept because the message reads the first failure. That read happens only when the
  // assertion fails, so an empty list is not indexed.
  const std::vector<String> echecs = Configurer();
  ASSERT_TRUE(echecs.empty()) << U8(echecs[0]);
  TRef<IDelegationAuthentificationWsFed> d = Supports<IDelegationAuthentificationWsFed>(
      Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation).Get());
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->GetClient());
  // The controller's decorations: our key for encrypted tokens, a TLS keeper.
  EXPECT_TRUE(Supports<IDelegationAuthentificationAvecChiffrement>(d.Get()));
  EXPECT_TRUE(Supports<IDelegationAuthentificationAvecContexteSecurite>(d.Get()));

  // The signed token and the encrypted one take the same path and must give the same user;
  // deciphering is the one thing that differs.
  for (const char* fichier : {"signe.xml", "chiffre.xml"}) {
    SCOPED_TRACE(fichier);
    TBytes bloc = Initialiser();
    const String formulaire = Formulaire(fichier);
    const uint32_t id = EnvoyerDansTLS(Donnees(formulaire));
    // 0xFF is not the expected kind, so the 0 checked below has to have been written by the call.
    uint8_t genre = 0xFF;
    uint32_t ident = 0;
    TBytes secret;
    ASSERT_EQ(Service->VerifierJetonSaml(id, bloc, genre, ident, secret), RRL::RRL_LoginOk)
        << (JournalSso->Lignes.empty() ? std::string() : U8(JournalSso->Lignes.back()));
    EXPECT_EQ(genre, 0);
    EXPECT_EQ(ident, Ident(Utilisateur));
    // The channel's new secret, enciphered with the key drawn from the form.
    TBytes clair;
    // Both ends know the posted form, the client because it sent it and the service because it
    // received it through TLS, so its text serves as password for the key. The result is compared
    // with the last key the fake peer was given.
    ASSERT_TRUE(CreerChiffreurAesDepuisMotDePasse(formulaire)->TenterDechiffrer(secret, clair));
    EXPECT_EQ(clair, Interlocuteur->Cles.back());

    // The sealed block logs that user in, by WS-Federation.
    TypeMotDePasseOffusque token;
    TypeStatutConnexion statut;
    bool retrograde = false;
    TypeJetonLogin jeton;
    TypeInfosIHMSecurisationCompte ihm;
    // The block is the variable that VerifierJetonSaml has just updated with the user it proved.
    // SeLoguer takes the identity from there, not from a login name or from the token.
    ASSERT_EQ(Service->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Non, TGUID(),
                                TypeMotDePasseOffusque::Create(u"P1"), {}, TypeMotDePasseOffusque::Create(u""), bloc,
                                token, statut, retrograde, jeton, ihm),
              RRL::RRL_LoginOk);
    TRef<ISessionUtilisateur> session = Sessions->GetSession(jeton);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetInfosQui().Protocole, uint8_t(TypeProtocoleLogin::PL_WsFed));
    EXPECT_EQ(session->GetInfosQui().IdentUtilisateur, Ident(Utilisateur));
    if (std::string(fichier) == "signe.xml") {
      // A session holder proves again who he is with a fresh token: the
      // user must be the session's, of the same kind.  The sessions of this
      // fixture hold an administrator's identity, of another kind than the
      // base user the token names: no proof.
      Acces->Session = session;
      // Both tokens have to give 0, the answer for "not proved". This part runs in the first pass
      // only, with tokens other than the one just used, which would be refused as a replay.
      for (const char* autre : {"signe_bis.xml", "inconnu.xml"})
        EXPECT_EQ(Service->ValiderJetonSamlPourVerificationUtilisateur(
                      TypeModeDeLogin::ML_ModeAdministratif, TypeLoginOffusque::Create(Formulaire(autre)),
                      KIdDelegation),
                  0u)
            << autre;
      EXPECT_TRUE(JournalDit(u"Identification réussie"));
      // Puts the fixture back without a session, so the second pass starts like the first.
      Acces->Session = TRef<ISessionUtilisateur>();
    }

    // A block that already names a user: the peer is blocked, and the
    // context it opened for that goes at once.
    EXPECT_TRUE(Interlocuteur->Blocages.empty());
    const uint32_t encore = EnvoyerDansTLS(Donnees(formulaire));
    // One context and not two: the one used by the successful verification has already been
    // released.
    ASSERT_EQ(Service->NombreContextes(), 1u);
    // The token was also used before, yet the answer is ConnexionRefusee and not the LoginInconnu
    // given for a replay below. The state of the block decides before the token does.
    EXPECT_EQ(Service->VerifierJetonSaml(encore, bloc, genre, ident, secret), RRL::RRL_ConnexionRefusee);
    EXPECT_EQ(Service->NombreContextes(), 0u);
    ASSERT_EQ(Interlocuteur->Blocages.size(), 1u);
    EXPECT_EQ(Interlocuteur->Blocages[0].Duree, 0);
    EXPECT_EQ(Interlocuteur->Blocages[0].Raison,
              u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.");
    // Emptied because the next pass begins by expecting no blocking.
    Interlocuteur->Blocages.clear();
  }
  // The same token again, in a fresh exchange: refused as a replay.
  TBytes bloc = Initialiser();
  const uint32_t id = EnvoyerDansTLS(Donnees(Formulaire("signe.xml")));
  uint8_t genre = 0xFF;
  uint32_t ident = 0;
  TBytes secret;
  EXPECT_EQ(Service->VerifierJetonSaml(id, bloc, genre, ident, secret), RRL::RRL_LoginInconnu);
  EXPECT_TRUE(secret.empty());
  EXPECT_TRUE(JournalDit(u"Assertion déjà présentée"));
  // Too short to name a delegation.
  bloc = Initialiser();
  const uint32_t court = EnvoyerDansTLS(TBytes(10, 1));
  // Malformed data raises an exception where a bad token gives a result code, so a caller has to
  // be ready for both.
  EXPECT_THROW(Service->VerifierJetonSaml(court, bloc, genre, ident, secret), Exception);
}

// Whatever refuses a token, the caller keeps none of the outputs an earlier
// call gave it: neither the user nor the channel's secret.
TEST_F(LoginWsFed, ARefusedTokenLeavesNoEarlierOutputBehind) {
  ASSERT_TRUE(Configurer().empty());
  TBytes prouve = Initialiser();
  TSortiesVerification s;
  ASSERT_EQ(Service->VerifierJetonSaml(EnvoyerDansTLS(Donnees(Formulaire("signe.xml"))), prouve, s.Genre, s.Ident,
                                       s.Secret),
            RRL::RRL_LoginOk);
  ASSERT_EQ(s.Ident, Ident(Utilisateur));
  // Kept aside because each case below writes it back into the outputs before its call. An empty
  // secret would make the final check pass without proving anything, hence the assertion that
  // follows.
  const TBytes ancienSecret = s.Secret;
  ASSERT_FALSE(ancienSecret.empty());

  struct TCas {
    const char* Nom;
    // A function, not a ready block, so that each block is made when its case runs, under the peer
    // identity valid at that time.
    std::function<TBytes()> Bloc;
    const char* Jeton;
    RRL Attendu;
  };
  const TCas cas[] = {
      {"block that already names a user", [&] { return prouve; }, "signe_bis.xml", RRL::RRL_ConnexionRefusee},
      {"altered block",
       [&] {
         TBytes b = Initialiser();
         // One flipped bit in the middle keeps the size and the general shape, so it takes the
         // seal to notice the change.
         b[b.size() / 2] ^= 0x01;
         return b;
       },
       "signe_bis.xml", RRL::RRL_ConnexionRefusee},
      {"block of another peer",
       [&] {
         const TGUID appelant = Interlocuteur->Appelant;
         // The identity is changed only while the block is made, then restored. The token and the
         // TLS exchange thus come from our peer, and the block from another.
         Interlocuteur->Appelant = TGUID::Nouveau();
         TBytes b = Initialiser();
         Interlocuteur->Appelant = appelant;
         return b;
       },
       "signe_bis.xml", RRL::RRL_ConnexionRefusee},
      {"token the manager refuses", [&] { return Initialiser(); }, "expire.xml", RRL::RRL_LoginInconnu},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes bloc = c.Bloc();
    const uint32_t id = EnvoyerDansTLS(Donnees(Formulaire(c.Jeton)));
    // Refilled for each case with the values of a real success, so that Vides proves an erasure
    // and not merely outputs that nobody had filled.
    s.Remplir(Ident(Utilisateur), ancienSecret);
    EXPECT_EQ(Service->VerifierJetonSaml(id, bloc, s.Genre, s.Ident, s.Secret), c.Attendu);
    EXPECT_TRUE(s.Vides());
    Interlocuteur->Blocages.clear();
  }
}

TEST_F(LoginWsFed, RefusedTokensAnswerOnlyAnUnknownLoginTheirCauseGoesToTheJournal) {
  ASSERT_TRUE(Configurer().empty());
  struct TCas {
    const char* Fichier;
    const char16_t* Journal;
  };
  // The caller gets the same answer whatever the cause, and the precise reason is looked for in
  // the journal. The empty text for inconnu.xml means that its journal line is not checked.
  for (const TCas& c : {TCas{"autre_portee.xml", u"urn:autre:service"},
                        TCas{"autre_audience.xml", u"(audience)"},
                        TCas{"expire.xml", u"L'assertion a expiré"},
                        TCas{"altere.xml", u"Jeton refusé"},
                        TCas{"inconnu.xml", u""}}) {
    SCOPED_TRACE(c.Fichier);
    // Without this, the reason written for an earlier token could satisfy the check for the
    // present one.
    JournalSso->Lignes.clear();
    uint32_t ident = 0;
    EXPECT_EQ(Verifier(c.Fichier, &ident), RRL::RRL_LoginInconnu);
    EXPECT_EQ(ident, 0u);
    if (*c.Journal) { EXPECT_TRUE(JournalDit(c.Journal)); }
  }
  // Not a token at all, and no "wresult" pair: still only an unknown login.
  for (const String& formulaire : {String(u"wa=wsignin1.0&wresult=%3Cpas"), String(u"wa=wsignin1.0&wresult"),
                                   String(u"WRESULT=x")}) {
    uint8_t genre = 0;
    uint32_t ident = 0;
    EXPECT_EQ(Gestionnaire->VerifierJetonSaml(Interlocuteur->Appelant, u"{}", TGUID(),
                                              TypeLoginOffusque::Create(formulaire), GAQ::GAQ_Client,
                                              TypeModeDeLogin::ML_ModeAdministratif, TypeGenreBaseDemandee::GBD_Nul,
                                              u"", KIdDelegation, genre, ident),
              RRL::RRL_LoginInconnu);
  }
  // A delegation that does not exist.
  uint8_t genre = 0;
  uint32_t ident = 0;
  // The delegation identifier is freshly drawn, so no settings match it. The answer is the same as
  // for a bad token and does not tell the caller which delegations exist.
  EXPECT_EQ(Gestionnaire->VerifierJetonSaml(Interlocuteur->Appelant, u"{}", TGUID(),
                                            TypeLoginOffusque::Create(Formulaire("signe_bis.xml")), GAQ::GAQ_Client,
                                            TypeModeDeLogin::ML_ModeAdministratif, TypeGenreBaseDemandee::GBD_Nul, u"",
                                            TGUID::Nouveau(), genre, ident),
            RRL::RRL_LoginInconnu);
  // A token without AppliesTo is for whoever its audience names.
  EXPECT_EQ(Verifier("sans_portee.xml"), RRL::RRL_LoginOk);
  // The verification of a session's user: 0 without a session.
  EXPECT_EQ(Service->ValiderJetonSamlPourVerificationUtilisateur(
                TypeModeDeLogin::ML_ModeAdministratif, TypeLoginOffusque::Create(Formulaire("signe_bis.xml")),
                KIdDelegation),
            0u);
}

TEST_F(LoginWsFed, TheControllersInstantiatorWantsACertificateServingTheServiceUrl) {
  struct TCas {
    const char16_t* UrlService;
    bool Certificat;
    const char16_t* Message;
  };
  // One condition is broken at a time: the right address without a certificate, then the
  // certificate with an address whose host it does not serve. The first message would otherwise
  // hide the second.
  for (const TCas& c :
       {TCas{KUrlService.c_str(), false,
             u"L'utilisation d'un certificat est obligatoire pour utiliser la délégation Ws-Federation sur le client "
             u"lourd"},
        TCas{u"https://ailleurs.exemple/quorlin", true,
             u"Le certificat ne convient pas car il ne correspond pas à l'url de service"}}) {
    SCOPED_TRACE(U8(c.UrlService));
    const std::vector<String> echecs = Configurer(c.UrlService, c.Certificat);
    // One message and not two in the second round: the settings share one identifier, so the new
    // ones replace those of the first round.
    ASSERT_EQ(echecs.size(), 1u);
    EXPECT_NE(echecs[0].find(c.Message), String::npos) << U8(echecs[0]);
    // Failing to build leaves the settings in place but no usable delegation, so a lookup finds
    // nothing.
    EXPECT_FALSE(Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation));
    // Puts back the certificate that the first case removed, for the next round and for the valid
    // configuration after the loop.
    Delegations->SetCertificatTLS(Certificat.Get());
  }
  // Without a client for the browser, no delegation for it.
  EXPECT_TRUE(Configurer().empty());
  TRef<TParametresCommunDelegationAuthentification> communs(Nouveau<TParametresCommunDelegationAuthentification>());
  // EXPECT_THROW looks only at the exception's type. The inner handler checks the message and
  // throws again, so that the outer macro still sees it.
  EXPECT_THROW(
      try {
        TFabriqueDelegationAuthentification::InstancierDelegation(
            TypeDelegationClient::dcLeger, Delegations->GetParametresParId(DA::daWsFed, KIdDelegation).Get(),
            static_cast<IParametresCommunDelegationAuthentification*>(communs.Get()));
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Impossible de créer le client Ws-Federation");
        throw;
      },
      Exception);
}

TEST_F(LoginWsFed, TheServiceOffersTheSignInAddressAndTheMetadata) {
  // With no delegation configured the service returns null and not an empty configuration, so
  // callers have to test the pointer.
  EXPECT_EQ(Service->GetConfiguration(), nullptr);
  ASSERT_TRUE(Configurer().empty());
  // The caller owns the object returned, and TLibereurObjet releases it when the pointer goes out
  // of scope.
  std::unique_ptr<TConfigurationGestionnaireLogin, TLibereurObjet> configuration(Service->GetConfiguration());
  ASSERT_TRUE(configuration);
  auto* wsFed = dynamic_cast<TConfigurationGestionnaireLoginWsFed*>(configuration.get());
  ASSERT_TRUE(wsFed);
  ASSERT_EQ(wsFed->Configurations.size(), 1u);
  const TypeConfigurationLoginWsFed& c = wsFed->Configurations[0];
  EXPECT_EQ(c.UrlLogin, u"https://adfs.exemple/adfs/ls/?wtrealm=urn%3Aquorlin%3Acontroleur&wa=wsignin1.0"
                        u"&wreply=https%3A%2F%2Flocalhost%2Fquorlin%2F");
  EXPECT_EQ(c.DomaineUrlService, u"localhost");
  EXPECT_EQ(c.IdentifiantDelegation, KIdDelegation);

  // Records which of the two outcomes was reported. Both strings start empty, so an empty Erreur
  // together with a filled Metadata means success.
  class TCallback : public TImplemente<TObjetInterfacable, ICallbackFederationMetadata> {
  public:
    void SurGenerationFederationMetadata(const String& AMetadata) override { Metadata = AMetadata; }
    void SurException(const String& AMessage) override { Erreur = AMessage; }
    String Metadata, Erreur;
  };
  TRef<TServiceWsFederationAsync> async(Nouveau<TServiceWsFederationAsync>(
      &Liste, Acces.Get(), static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()), nullptr));
  TRef<TCallback> callback(Nouveau<TCallback>());
  // The result is read right after the call, so this test relies on the callback having run before
  // the method returns.
  async->GetFederationMetadata(KIdDelegation, callback.Get());
  EXPECT_EQ(callback->Erreur, u"");
  EXPECT_NE(callback->Metadata.find(u"entityID=\"urn:quorlin:controleur\""), String::npos) << U8(callback->Metadata);
}

} // namespace LoginWsFedTest
