// Identity providers' metadata: pysaml2's IdP metadata (built at test time by
// data/metadata_saml.py) and small documents that show the readers' limits,
// the SAML and WS-Federation settings keeping their copy through a recording
// file manager, and the copy fetched end to end by the real file-update
// manager from an https peer (tests/peers/serveur_https_fichiers.py).
#include "application/tests/DossierFixeEssai.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/tests/LoginEssai.h"
#include "login/tests/MiseAJourFichiersEssai.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "tests/support/PairsReseauEssai.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

namespace MetadataDelegationTest {

using namespace Quorlin;
namespace P = QuorlinTest::Pairs;
namespace fs = std::filesystem;
using SCS = TypeStatutContactServeur;

// The settings register their file with the manager under this id and build its name from it, so
// settings made with it in one test share one entry in the manager.
const TGUID KId = TGUID::De("{5A3E0C71-2B94-4D68-A1F7-9C0E3B5D7A21}");
const TGUID KSource = TGUID::De("{1EA5E584-FD10-4C2E-970C-769F88922141}");
// The entityID the readers must give back. The small SAML documents write the same text by hand in
// the entite lambda, so the two have to change together.
const String KEntite = u"https://idp.exemple/idp";

using EssaiMetadata::TGestionnaireEssai;

// One document given to a reader and what it must give.
struct TCasLecture {
  // Streamed into each assertion, so that a failure in a loop names the row it comes from.
  const char* Cas;
  std::string Contenu;
  SCS Statut;
  const char16_t* UrlLogin;
  size_t Certificats;
  std::vector<String> Claims;
  // Whether KEntite is expected, false standing for an empty entity id. The default lets a row
  // leave it out. Only the SAML loop reads it.
  bool Entite = true;
};

// Keeps the order and any duplicates, so comparing the result with a list checks count, content
// and sorting at once. An empty description stays as an empty entry.
std::vector<String> Descriptions(const TypeTableauClaims& AClaims) {
  std::vector<String> d;
  for (const TypeClaim& c : AClaims) d.push_back(c.Description);
  return d;
}

// The pysaml2 files are built once for the suite and only read afterwards. Each test gets its own
// working folder, recording manager and special folders, so registrations and copies do not pass
// from one test to the next.
class MetadataSaml : public ::testing::Test {
protected:
  // The outcome and the script's output are only kept here. SetUp turns them into a failure of
  // each test, with the output in its message.
  static void SetUpTestSuite() {
    FDossier = new P::TDossier("metadata-saml");
    FPret = EssaiLogin::ConstruireFichiersEssai("metadata_saml.py", D(), FSortie);
  }
  static void TearDownTestSuite() { delete FDossier; }
  // A fatal failure in SetUp makes googletest skip the test body, so the bodies can count on the
  // files in D() being there.
  void SetUp() override {
    ASSERT_TRUE(FPret) << "pysaml2's metadata could not be built (install python3-pysaml2: scripts/setup.sh):\n"
                       << FSortie;
    Travail = std::make_unique<P::TDossier>("metadata-saml-travail");
    Gestionnaire = TRef<TGestionnaireEssai>(Nouveau<TGestionnaireEssai>());
    Dossiers = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Travail->Chemin().string() + "/")));
  }

  static const fs::path& D() { return FDossier->Chemin(); }
  // The string only carries bytes. Copying through iterators keeps zero bytes, which DER may
  // contain and which a C string would stop at.
  static TBytes DerIdp() {
    const std::string t = P::Lire(D() / "idp.der");
    return TBytes(t.begin(), t.end());
  }
  static std::string CertificatBase64() {
    const TBytes der = DerIdp();
    return EncoderBase64(der.data(), der.size());
  }
  // A metadata file of the test's own.
  fs::path Fichier(const std::string& ANom, const std::string& AContenu) const {
    // The reading loops write each case under the same name, so a new content has to replace the
    // previous one.
    const fs::path p = Travail->Chemin() / ANom;
    P::Ecrire(p, AContenu);
    return p;
  }
  // Each call makes new settings on the same id, manager and folders, as when a program restarts
  // or settings are replaced. The last argument is the source of further service URLs; none is
  // given here.
  TRef<TParametresDelegationSaml> Saml() {
    return TRef<TParametresDelegationSaml>(Nouveau<TParametresDelegationSaml>(
        KId, u"IdP", KSource, nullptr, Gestionnaire.Get(), Dossiers.Get(), nullptr));
  }
  // Takes the same id as Saml(), so the two kinds cannot be told apart in the manager's entries
  // when one test uses both with it.
  TRef<TParametresDelegationWsFed> WsFed() {
    return TRef<TParametresDelegationWsFed>(Nouveau<TParametresDelegationWsFed>(
        KId, u"ADFS", KSource, nullptr, Gestionnaire.Get(), Dossiers.Get(), nullptr));
  }

  // Declared before the manager and the special folders, and therefore destroyed after them.
  std::unique_ptr<P::TDossier> Travail;
  TRef<TGestionnaireEssai> Gestionnaire;
  TRef<IDossierSpecial> Dossiers;

  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, outside the
  // life of any single test.
  static P::TDossier* FDossier;
  static std::string FSortie;
  static bool FPret;
};

P::TDossier* MetadataSaml::FDossier = nullptr;
std::string MetadataSaml::FSortie;
bool MetadataSaml::FPret = false;

TEST_F(MetadataSaml, LesMetadataDePysaml2DonnentLAdresseDeLoginLesRevendicationsTrieesEtLesCertificats) {
  // The document is read from the local path. The address beside it is only what the settings
  // hold, and nothing is fetched from it here.
  const TResultatInterpretation r =
      TInterpreteurMetadataSaml::Interpreter(U((D() / "idp_md.xml").string()), u"https://idp.exemple/md");
  EXPECT_EQ(r.ServeurWsFedContacte, SCS::scs_Contacte) << P::Lire(D() / "idp_md.xml");
  // The redirect binding, not the POST one listed first.
  EXPECT_EQ(r.UrlLogin, u"https://idp.exemple/sso/redirect");
  EXPECT_EQ(r.EntityId, KEntite);
  // Ordinal order: capitals first.
  EXPECT_EQ(Descriptions(r.Claims), (std::vector<String>{u"Groupes", u"displayName", u"mail", u"uid"}));
  // Stops the test before index 3 is used on a shorter list.
  ASSERT_EQ(r.Claims.size(), 4u);
  // After sorting, index 3 is uid. Checking its Uri shows that sorting moves whole claims and does
  // not part a description from its identifier.
  EXPECT_EQ(r.Claims[3].Uri, u"urn:oid:0.9.2342.19200300.100.1.1");
  // With an empty list the loop below would check nothing and pass. The count is a minimum, since
  // the same certificate may be listed more than once.
  ASSERT_GE(r.CertificatsSignature.size(), 1u);
  for (const TRef<ICertificat>& c : r.CertificatsSignature) EXPECT_EQ(c->Contexte(false)->Der(), DerIdp());
}

TEST_F(MetadataSaml, LesLimitesDuLecteurSaml) {
  // The fragments use the md, ds and s2 prefixes without declaring them. They are well formed only
  // once entite has wrapped them, because it carries the declarations.
  const std::string cert = "<md:KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>" +
                           CertificatBase64() + "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>";
  const std::string sansUsage = "<md:KeyDescriptor><ds:KeyInfo><ds:X509Data><ds:X509Certificate>" +
                                CertificatBase64() +
                                "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>";
  auto sso = [](const std::string& AUrl) {
    return "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" Location=\"" +
           AUrl + "\"/>";
  };
  // An empty description leaves the FriendlyName attribute out altogether instead of writing it
  // empty, which is what the failing claim case needs.
  auto attribut = [](const std::string& ANom, const std::string& ADescription) {
    return "<s2:Attribute Name=\"" + ANom + "\"" + (ADescription.empty() ? "" : " FriendlyName=\"" + ADescription + "\"") +
           "/>";
  };
  // The protocol argument is a space-separated list, so one case can put another protocol in front
  // of the SAML 2.0 one.
  auto idp = [](const std::string& AProtocole, const std::string& AContenu) {
    return "<md:IDPSSODescriptor protocolSupportEnumeration=\"" + AProtocole + "\">" + AContenu +
           "</md:IDPSSODescriptor>";
  };
  auto entite = [](const std::string& ADescripteurs) {
    return "<md:EntityDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
           "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" "
           "entityID=\"https://idp.exemple/idp\">" +
           ADescripteurs + "</md:EntityDescriptor>";
  };
  const std::string saml2 = "urn:oasis:names:tc:SAML:2.0:protocol";
  // Holds one certificate, one address and one claim. The wrapped, DOCTYPE and oversized cases
  // start from it and the last row reads it unchanged, so only what each case adds can explain a
  // different result.
  const std::string complet = entite(idp(saml2, cert + sso("https://b/sso") + attribut("urn:n", "N")));
  const TCasLecture cas[] = {
      {"only a root EntityDescriptor is searched",
       "<md:EntitiesDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\">" +
           complet + "</md:EntitiesDescriptor>",
       SCS::scs_Contacte, u"", 0, {}, false},
      {"the first descriptor with the SAML 2.0 protocol",
       entite(idp("urn:oasis:names:tc:SAML:1.1:protocol", cert + sso("https://a/sso")) +
              idp("urn:x " + saml2, sso("https://b/sso"))),
       SCS::scs_Contacte, u"https://b/sso", 0, {}},
      {"a key descriptor without use signs nothing",
       entite(idp(saml2, sansUsage + cert + sso("https://b/sso"))), SCS::scs_Contacte, u"https://b/sso", 1, {}},
      {"claims in ordinal order of their descriptions",
       entite(idp(saml2, attribut("urn:b", "b") + attribut("urn:A", "A") + attribut("urn:a", "a"))),
       SCS::scs_Contacte, u"", 0, {u"A", u"a", u"b"}},
      {"a claim without description fails the whole reading",
       entite(idp(saml2, cert + sso("https://b/sso") + attribut("urn:n", ""))), SCS::scs_Erreur, u"", 0, {}, false},
      {"an undecodable certificate fails the whole reading",
       entite(idp(saml2, sso("https://b/sso") +
                             "<md:KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>"
                             "QUJD</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>")),
       SCS::scs_Erreur, u"", 0, {}, false},
      {"a DOCTYPE is refused", "<!DOCTYPE md:EntityDescriptor [<!ENTITY e \"x\">]>" + complet, SCS::scs_Erreur, u"",
       0, {}, false},
      {"text that is not XML", "<md:EntityDescriptor", SCS::scs_Erreur, u"", 0, {}, false},
      {"more than 4 MiB", complet + "<!--" + std::string(4 * 1024 * 1024, 'x') + "-->", SCS::scs_Erreur, u"", 0, {}, false},
      {"the complete document", complet, SCS::scs_Contacte, u"https://b/sso", 1, {u"N"}},
  };
  for (const auto& c : cas) {
    const TResultatInterpretation r =
        TInterpreteurMetadataSaml::Interpreter(U(Fichier("md.xml", c.Contenu).string()), u"https://idp/md");
    // Finding nothing usable is not an error: a document with another root, or without an address,
    // still counts as contacted.
    EXPECT_EQ(r.ServeurWsFedContacte, c.Statut) << c.Cas;
    // Failed rows expect everything empty. The claim without description stands beside a valid
    // certificate and address, and neither comes out, so a caller cannot get half a reading.
    EXPECT_EQ(r.UrlLogin, c.UrlLogin) << c.Cas;
    EXPECT_EQ(r.CertificatsSignature.size(), c.Certificats) << c.Cas;
    EXPECT_EQ(Descriptions(r.Claims), c.Claims) << c.Cas;
    EXPECT_EQ(r.EntityId, c.Entite ? KEntite : String()) << c.Cas;
  }
  // Nothing configured, and a copy that is missing.
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(u"", u"").ServeurWsFedContacte, SCS::scs_Inconnu);
  // An address without a copy is an error, while neither of the two is merely unknown. A path to a
  // missing file is an error even without an address.
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(u"", u"https://idp/md").ServeurWsFedContacte, SCS::scs_Erreur);
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(U((Travail->Chemin() / "absent.xml").string()), u"")
                .ServeurWsFedContacte,
            SCS::scs_Erreur);
}

TEST_F(MetadataSaml, LesLimitesDuLecteurWsFederation) {
  // Binds both fed and w to the same namespace, so xsi:type can name the same type with either
  // prefix. The rows differ only in that prefix or in the claims.
  auto metadata = [](const std::string& AType, const std::string& AClaims) {
    return "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"http://adfs.exemple/adfs/services/trust\">"
           "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
           "xmlns:w=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"" +
           AType +
           "\" protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
           "<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
           "<X509Certificate>" +
           CertificatBase64() +
           "</X509Certificate></X509Data></KeyInfo></KeyDescriptor>"
           "<fed:ClaimTypesOffered>" +
           AClaims +
           "</fed:ClaimTypesOffered>"
           "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
           "<Address>https://adfs.exemple/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
           "</RoleDescriptor></EntityDescriptor>";
  };
  // An empty argument leaves out the Uri attribute or the Description element, so a row can test
  // its absence.
  auto claim = [](const std::string& AUri, const std::string& ADescription) {
    return "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\"" +
           (AUri.empty() ? std::string() : " Uri=\"" + AUri + "\"") + ">" +
           (ADescription.empty() ? std::string() : "<auth:Description>" + ADescription + "</auth:Description>") +
           "</auth:ClaimType>";
  };
  // Written out of order and with one claim lacking a description. Unlike the SAML reader, this
  // one accepts it: the result is the empty description, then Nom, then UPN.
  const std::string claims = claim("urn:upn", "UPN") + claim("urn:nom", "Nom") + claim("urn:sans", "");
  // The prefix is compared as written: with w: the role is passed over, which leaves no address,
  // certificate or claim, yet the status is still contacted. The missing Uri fails the reading
  // although the three other claims are valid.
  const TCasLecture cas[] = {
      {"ADFS metadata", metadata("fed:SecurityTokenServiceType", claims), SCS::scs_Contacte,
       u"https://adfs.exemple/adfs/ls/", 1, {u"", u"Nom", u"UPN"}},
      {"the type written with another prefix", metadata("w:SecurityTokenServiceType", claims), SCS::scs_Contacte, u"",
       0, {}},
      {"a claim type without Uri fails the whole reading",
       metadata("fed:SecurityTokenServiceType", claims + claim("", "Rien")), SCS::scs_Erreur, u"", 0, {}},
  };
  // The entity id is not compared here, so the rows leave Entite at its default, which has no
  // effect.
  for (const auto& c : cas) {
    const TResultatInterpretationWsFed r =
        TInterpreteurMetadataWsFed::Interpreter(U(Fichier("fm.xml", c.Contenu).string()), u"https://adfs/fm");
    EXPECT_EQ(r.ServeurWsFedContacte, c.Statut) << c.Cas;
    EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, c.UrlLogin) << c.Cas;
    EXPECT_EQ(r.CertificatsSignature.size(), c.Certificats) << c.Cas;
    EXPECT_EQ(Descriptions(r.ParamAuthWsFed.Claims), c.Claims) << c.Cas;
  }
}

TEST_F(MetadataSaml, LaCopieSuitLAdresseSesTelechargementsEtSesLectures) {
  TRef<TParametresDelegationSaml> p = Saml();
  const String nom = u"saml_" + KId.EnChaine() + u".xml";
  // Constructing the settings is enough to register the file. The entry is counted before it is
  // indexed, because indexing a map would create it and hide a missing registration.
  ASSERT_EQ(Gestionnaire->Fichiers.count(KId), 1u);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Nom, nom);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Dossier, Dossiers->GetDossierTravail());
  // The file is registered before any address is known, so the manager has nothing to fetch and
  // the status stays unknown.
  EXPECT_TRUE(Gestionnaire->Fichiers[KId].Pool.empty());
  EXPECT_EQ(Gestionnaire->Abonnes.size(), 1u);
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Inconnu);

  // Only https: the metadata carry the keys answers are checked with.
  EXPECT_THROW(p->SetUrlMetadataServeur(u"http://idp.exemple/md"), Exception);
  // The refusal comes before any change: no address is kept and no download is asked for.
  EXPECT_EQ(p->GetUrlMetadataServeur(), u"");
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Telechargements, 0);

  const String url = u"https://idp.exemple/md";
  p->SetUrlMetadataServeur(url);
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_EnCours);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Pool, std::vector<String>{url});
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Telechargements, 1);
  // Setting the address already held does nothing. The count stays at 1, so saving unchanged
  // settings does not fetch again.
  p->SetUrlMetadataServeur(url);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Telechargements, 1);

  // Another delegation's file is not ours.
  Gestionnaire->Livrer(TGUID::Nouveau(), D() / "idp_md.xml", true);
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_EnCours);

  // The delivery reads the file before it returns, so the results can be checked at once, without
  // waiting.
  Gestionnaire->Livrer(KId, D() / "idp_md.xml", true);
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Contacte);
  // The path is the one delivered, not one rebuilt from the registered name.
  EXPECT_EQ(p->CheminMetadata(), U((D() / "idp_md.xml").string()));
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp.exemple/sso/redirect");
  EXPECT_EQ(p->GetClaims().size(), 4u);
  EXPECT_FALSE(p->GetCertificatsSignature().empty());
  EXPECT_EQ(p->GetEntityIdFournisseur(), KEntite);

  // A copy that fails to read clears what the previous one gave; an
  // unchanged copy of it is read again, not taken as read.
  const fs::path casse = Fichier("casse.xml", "<md:EntityDescriptor");
  // The order matters: the unchanged delivery must follow a failed reading to show that the
  // failure is not remembered as a good one.
  for (bool changee : {true, false}) {
    Gestionnaire->Livrer(KId, casse, changee);
    EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Erreur) << changee;
    EXPECT_EQ(p->GetUrlLogin(), u"") << changee;
    EXPECT_TRUE(p->GetClaims().empty()) << changee;
    EXPECT_TRUE(p->GetCertificatsSignature().empty()) << changee;
    EXPECT_EQ(p->GetEntityIdFournisseur(), u"") << changee;
  }
  // After a good reading, an unchanged copy only says so.
  Gestionnaire->Livrer(KId, D() / "idp_md.xml", true);
  // With the file gone, a reading would end in an error. The contacted status below therefore
  // proves that the unchanged copy was not opened.
  fs::remove(Travail->Chemin() / "casse.xml");
  Gestionnaire->Livrer(KId, casse, false);
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Contacte);
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp.exemple/sso/redirect");

  // Clearing the address goes back to the starting state: what was read is dropped and the manager
  // has no address left to fetch.
  p->SetUrlMetadataServeur(u"");
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Inconnu);
  EXPECT_EQ(p->GetUrlLogin(), u"");
  EXPECT_TRUE(p->GetClaims().empty());
  EXPECT_TRUE(Gestionnaire->Fichiers[KId].Pool.empty());

  // This drops the last reference, and the destruction ends the subscription, so the manager is
  // not left calling settings that are gone.
  p = nullptr;
  EXPECT_TRUE(Gestionnaire->Abonnes.empty());
  // The copy stays registered when SAML settings go.
  EXPECT_EQ(Gestionnaire->Fichiers.count(KId), 1u);
}

TEST_F(MetadataSaml, LesParametresRelusOuRepris) {
  const String url = u"https://idp.exemple/md";
  TRef<TParametresDelegationSaml> source = Saml();
  source->SetUrlMetadataServeur(url);
  // The settings are written into a tree in memory, which outlives them and is read back below by
  // new ones.
  TDocumentXml d = TDocumentXml::DepuisTexte(u"<Parametres/>");
  TNoeudXml racine = d.Racine();
  source->EcrireXML(racine, true);
  // Released so that the settings read next are the only subscriber, while the file's entry stays
  // in the manager.
  source = nullptr;

  // Read from the settings file with a copy already kept: read at once.
  Gestionnaire->Fichiers[KId].Chemin = U((D() / "idp_md.xml").string());
  // Emptied so that the address found after LireXML can only have been put there by the reading.
  Gestionnaire->Fichiers[KId].Pool.clear();
  TRef<TParametresDelegationSaml> relu = Saml();
  relu->LireXML(racine, 3);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Pool, std::vector<String>{url});
  EXPECT_EQ(relu->GetServeurSamlContacte(), SCS::scs_Contacte);
  EXPECT_EQ(relu->GetUrlLogin(), u"https://idp.exemple/sso/redirect");

  // Settings taken over: the address made the only one and fetched again.
  Gestionnaire->Fichiers[KId].Pool = {u"https://ancienne/md"};
  // Taken as a base because the earlier steps have already counted downloads. Only the one caused
  // by taking the settings over must be added.
  const int telechargements = Gestionnaire->Fichiers[KId].Telechargements;
  TRef<TParametresDelegationSaml> repris = Saml();
  repris->AppliquerParametresCommuns(static_cast<IParametresDelegationAuthentificationSaml*>(relu.Get()));
  EXPECT_EQ(repris->GetUrlMetadataServeur(), url);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Pool, std::vector<String>{url});
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Telechargements, telechargements + 1);
  // The copy already kept is read straight away, so the status is contacted and not in progress
  // although a new download was just asked for.
  EXPECT_EQ(repris->GetServeurSamlContacte(), SCS::scs_Contacte);

  // An http address kept in older settings is not fetched.
  TDocumentXml ancien = TDocumentXml::DepuisTexte(
      u"<Parametres Protocole=\"daSAML\" Id=\"" + GuidEnTexteRegistre(KId) +
      u"\" Nom=\"IdP\"><URLMetadataServeur>http://idp.exemple/md</URLMetadataServeur></Parametres>");
  Gestionnaire->Fichiers[KId].Pool.clear();
  TRef<TParametresDelegationSaml> http = Saml();
  // Unlike the setter, reading does not throw on an http address: the settings load and show an
  // error status instead. The manager's entry still has the path of a readable copy from above,
  // yet no login address is taken from it.
  http->LireXML(ancien.Racine(), 3);
  EXPECT_TRUE(Gestionnaire->Fichiers[KId].Pool.empty());
  EXPECT_EQ(http->GetServeurSamlContacte(), SCS::scs_Erreur);
  EXPECT_EQ(http->GetUrlLogin(), u"");
}

TEST_F(MetadataSaml, LesParametresWsFederationSuiventLeurCopieEtLaSuppriment) {
  TRef<TParametresDelegationWsFed> p = WsFed();
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Nom, u"federationmetadata_" + KId.EnChaine() + u".xml");
  // A local copy of the whole structure. Changing it has no effect until SetParamAuthWsFed, so
  // after the refusal the stored address is still the empty one.
  TypeParamAuthWsFed param = p->GetParamAuthWsFed();
  param.URLMetadataServeur = u"http://adfs.exemple/fm";
  EXPECT_THROW(p->SetParamAuthWsFed(param), Exception);
  EXPECT_EQ(p->GetParamAuthWsFed().URLMetadataServeur, u"");
  param.URLMetadataServeur = u"https://adfs.exemple/fm";
  p->SetParamAuthWsFed(param);
  EXPECT_EQ(p->GetStatutContactServeur(), SCS::scs_EnCours);
  EXPECT_EQ(Gestionnaire->Fichiers[KId].Pool, std::vector<String>{param.URLMetadataServeur});

  // An empty descriptor is enough for a successful reading: the status tells that the document
  // could be read, not that it offers a login address.
  const fs::path copie = Fichier("fm.xml", "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\"/>");
  Gestionnaire->Livrer(KId, copie, true);
  EXPECT_EQ(p->GetStatutContactServeur(), SCS::scs_Contacte);
  // Removal forgets the copy and deletes it.
  p->Finaliser();
  // Finaliser is what removes the file from the manager and the disk. Merely releasing settings
  // leaves the registration, as the SAML test above shows at its end.
  EXPECT_EQ(Gestionnaire->Supprimes, std::vector<TGUID>{KId});
  EXPECT_FALSE(fs::exists(copie));
}

TEST_F(MetadataSaml, LaFabriqueCreeDesParametresRattachesAuGestionnaire) {
  // The context is static and shared by the instantiators. Settings made through the factory get
  // their manager and folders from it, so it must be set before InstancierParametres.
  TInstanciateurParametresDelegationMetadata::DefinirContexte(Gestionnaire.Get(), Dossiers.Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      TypeDelegationAuthentification::daSAML,
      TRef<IInstanciateurParametresDelegationAuthentification>(Nouveau<TInstanciateurParametresDelegationSaml>(nullptr))
          .Get());
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      TypeDelegationAuthentification::daWsFed,
      TRef<IInstanciateurParametresDelegationAuthentification>(Nouveau<TInstanciateurParametresDelegationWsFed>(nullptr))
          .Get());
  // A second id keeps the two files apart in the manager, which the count of 2 entries below
  // relies on.
  const TGUID idWsFed = TGUID::Nouveau();
  TRef<IParametresDelegationAuthentification> saml = TFabriqueDelegationAuthentification::InstancierParametres(
      TypeDelegationAuthentification::daSAML, KId, u"", KSource);
  TRef<IParametresDelegationAuthentification> wsFed = TFabriqueDelegationAuthentification::InstancierParametres(
      TypeDelegationAuthentification::daWsFed, idWsFed, u"", KSource);
  // The factory and the context are reset before any assertion. A fatal one leaves the function,
  // and later tests would otherwise find static pointers to objects of this test.
  TFabriqueDelegationAuthentification::Nettoyer();
  TInstanciateurParametresDelegationMetadata::DefinirContexte(nullptr, nullptr);
  ASSERT_TRUE(Supports<IParametresDelegationAuthentificationSaml>(saml));
  ASSERT_TRUE(Supports<IParametresDelegationAuthentificationWsFed>(wsFed));
  EXPECT_EQ(saml->GetProtocole(), TypeDelegationAuthentification::daSAML);
  EXPECT_EQ(wsFed->GetProtocole(), TypeDelegationAuthentification::daWsFed);
  EXPECT_EQ(saml->GetNom(), u"");
  // Both were created with an empty name: SAML settings keep it empty, while WS-Federation
  // settings take ADFS instead.
  EXPECT_EQ(wsFed->GetNom(), u"ADFS");
  EXPECT_EQ(Gestionnaire->Fichiers.size(), 2u);
  EXPECT_EQ(Gestionnaire->Abonnes.size(), 2u);
}

// Supplies the further service URLs, distinct from the one set by decoration, so the expected text
// shows where each came from and in which order.
class TSourceUrlsEssai : public TImplemente<TObjetInterfacable, ISourceUrlsService> {
public:
  std::vector<String> UrlsService() override { return {u"https://b.exemple/saml", u"https://c.exemple/saml"}; }
};

TEST_F(MetadataSaml, LesPartiesDuServiceDansNosMetadata) {
  TRef<ICertificat> certificat = CertificatDepuisOctets(DerIdp());
  // The same certificate as the one handed to AlimenterMetadata, but published for encryption,
  // where the providers' own descriptors above use signing.
  const String cle = u"<KeyDescriptor use=\"encryption\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                     u"<X509Data><X509Certificate>" +
                     U(CertificatBase64()) + u"</X509Certificate></X509Data></KeyInfo></KeyDescriptor>";
  // AlimenterMetadata adds to the node it is given, so each kind of settings needs a fresh root.
  auto racine = [] {
    return TDocumentXml::DepuisTexte(u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\"/>");
  };
  // The service URL is not a constructor argument: it is attached as a decoration, filed under the
  // interface's IID. The pointer passed must be to that same interface.
  auto decorer = [](IParametresDelegationAuthentification* AParametres) {
    TRef<TDecorationParametresAvecUrlDeService> url(Nouveau<TDecorationParametresAvecUrlDeService>());
    url->SetUrlDeService(u"https://a.exemple/saml");
    AParametres->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID,
                                   static_cast<IDecorationParametresAvecUrlDeService*>(url.Get()));
  };

  // Our service URL, then the others, each with both bindings; only the
  // very first is the default.
  TRef<TSourceUrlsEssai> source(Nouveau<TSourceUrlsEssai>());
  // Neither a manager nor special folders are given: writing our own metadata needs no copy of the
  // provider's.
  TRef<TParametresDelegationSaml> saml(Nouveau<TParametresDelegationSaml>(KId, u"IdP", KSource, nullptr, nullptr,
                                                                          nullptr, source.Get()));
  decorer(static_cast<IParametresDelegationAuthentificationSaml*>(saml.Get()));
  TDocumentXml d = racine();
  saml->AlimenterMetadata(d.Racine(), certificat.Get());
  // The key first: the metadata schema puts key descriptors before the services.
  String attendu = u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\"><SPSSODescriptor "
                   u"protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\" WantAssertionsSigned=\"true\">" +
                   cle;
  // Runs across both loops and does not restart for each URL. Three URLs with two bindings give 6
  // services, from 0 for a.exemple with HTTP-Redirect to 5 for c.exemple with HTTP-POST.
  int index = 0;
  for (const char16_t* url : {u"https://a.exemple/saml", u"https://b.exemple/saml", u"https://c.exemple/saml"})
    for (const char16_t* liaison : {u"HTTP-Redirect", u"HTTP-POST"}) {
      attendu += u"<AssertionConsumerService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:" + String(liaison) +
                 u"\" Location=\"" + url + u"\" index=\"" + IntToStr(index) + u"\" isDefault=\"" +
                 (index == 0 ? u"true" : u"false") + u"\"/>";
      ++index;
    }
  // Compared as text, so the order of elements and attributes counts as well as their values.
  EXPECT_EQ(d.Racine().EnTexte(), attendu + u"</SPSSODescriptor></EntityDescriptor>");

  TRef<TParametresDelegationWsFed> wsFed = WsFed();
  decorer(static_cast<IParametresDelegationAuthentificationWsFed*>(wsFed.Get()));
  TypeParamAuthWsFed param = wsFed->GetParamAuthWsFed();
  // Only these two attributes get a namespace. The expected text has one ClaimType for each and
  // none for attributes left without one.
  param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = u"urn:upn";
  param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfGroupe) = u"urn:groupe";
  wsFed->SetParamAuthWsFed(param);
  TDocumentXml w = racine();
  // Without a certificate no KeyDescriptor is written. The settings come from WsFed(), which has
  // no source of further URLs, so the decoration's address is the only endpoint.
  wsFed->AlimenterMetadata(w.Racine(), nullptr);
  EXPECT_EQ(w.Racine().EnTexte(),
            u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\">"
            u"<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            u"xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:ApplicationServiceType\" "
            u"protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
            u"<fed:PassiveRequestorEndpoint><a:EndpointReference xmlns:a=\"http://www.w3.org/2005/08/addressing\">"
            u"<a:Address>https://a.exemple/saml</a:Address></a:EndpointReference></fed:PassiveRequestorEndpoint>"
            u"<fed:ClaimTypesRequested>"
            u"<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:upn\" "
            u"Optional=\"true\"/>"
            u"<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:groupe\" "
            u"Optional=\"true\"/>"
            u"</fed:ClaimTypesRequested></RoleDescriptor></EntityDescriptor>");
}

// The real manager fetches the copy from an https peer the test authority
// vouches for.
TEST_F(MetadataSaml, LaCopieVientDUnPairHttpsParLeGestionnaireDeFichiers) {
  P::TDossier pair("metadata-saml-pair");
  P::TServeurHttpsFichiersEssai serveur(pair.Chemin(),
                                        fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_https_fichiers.py");
  // Copied under the peer's served folder; its name becomes the path asked for below and the one
  // line expected in the request log.
  fs::copy_file(D() / "idp_md.xml", serveur.Www() / "idp_md.xml");
  std::string sortie;
  ASSERT_TRUE(serveur.Pret(sortie)) << sortie;
  const int port = serveur.Port();
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Essai";
  // The session has to know the test authority, or the peer's certificate would not verify and the
  // copy would not arrive.
  info.FichierAutoritesCertification = U(serveur.Autorite().string());
  TSessionClientsHttp session(info);
  TRef<TGestionnaireMiseAJourFichiers> gestionnaire(Nouveau<TGestionnaireMiseAJourFichiers>(
      &session, nullptr, TBytes(32, 1), TBytes(16, 2), U((Travail->Chemin() / "telechargements").string())));

  TRef<TParametresDelegationSaml> p(Nouveau<TParametresDelegationSaml>(KId, u"IdP", KSource, nullptr,
                                                                       gestionnaire.Get(), Dossiers.Get(), nullptr));
  const std::string adresse = "localhost:" + std::to_string(port) + "/idp_md.xml";
  EXPECT_THROW(p->SetUrlMetadataServeur(U("http://" + adresse)), Exception);
  p->SetUrlMetadataServeur(U("https://" + adresse));
  // Each turn runs the download service from this thread, then lets the transfer progress. The
  // loop ends as soon as the status leaves in progress. With 2000 turns of 10 ms it gives up after
  // about 20 seconds, and the next assertion then fails instead of the test hanging.
  for (int i = 0; i < 2000 && p->GetServeurSamlContacte() == SCS::scs_EnCours; ++i) {
    gestionnaire->ServiceTelechargement()->Executer();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(p->GetServeurSamlContacte(), SCS::scs_Contacte);
  EXPECT_EQ(p->GetUrlLogin(), u"https://idp.exemple/sso/redirect");
  EXPECT_EQ(p->GetClaims().size(), 4u);
  // The copy ends up directly in the working folder under the name built from the id, not in the
  // manager's own telechargements folder.
  const fs::path copie = Travail->Chemin() / ChaineVersUtf8(u"saml_" + KId.EnChaine() + u".xml");
  EXPECT_EQ(p->CheminMetadata(), U(copie.string()));
  EXPECT_EQ(P::Lire(copie), P::Lire(D() / "idp_md.xml"));
  // The refused address never reached the peer.
  EXPECT_EQ(serveur.Requetes(), "/idp_md.xml\n");
  // The settings subscribe to the manager, so they go first. The manager goes next, while the
  // session it was given by address still exists.
  p = nullptr;
  gestionnaire = nullptr;
}

} // namespace MetadataDelegationTest
