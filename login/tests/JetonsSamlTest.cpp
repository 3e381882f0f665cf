// Identity-provider answers read end to end: SAML 2.0 Responses made by
// pysaml2 acting as the provider, a WS-Federation token signed by the xmlsec1
// command, and their tampered variants, all built at test time by
// data/jetons_saml.py (python3-pysaml2, python3-lxml, xmlsec1).
#include "login/saml/InterpreteurSamlAssertion.h"
#include "login/saml/LectureJetonSaml.h"
#include "login/tests/LoginEssai.h"
#include "platform/crypto/CertificatNatif.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using namespace Quorlin;
using namespace EssaiLogin;
namespace P = QuorlinTest::Pairs;
namespace fs = std::filesystem;

const String KEmetteur = u"https://idp.exemple/idp";
const String KAcs = u"https://sp.exemple/acs";
const String KUid = u"urn:oid:0.9.2342.19200300.100.1.1";
const String KMail = u"urn:oid:0.9.2342.19200300.100.1.3";

// The answers are built once for the suite and then only read by the tests. What varies from test
// to test is the expectations, which Attentes makes afresh.
class JetonsSaml : public ::testing::Test {
protected:
  // Records the outcome in FPret and FSortie instead of asserting, so that SetUp can fail each
  // test with the script's own output.
  static void SetUpTestSuite() {
    FDossier = new P::TDossier("jetons-saml");
    const char* donnees = std::getenv("QUORLIN_TEST_DATA");
    // QUORLIN_TEST_DATA, when set, replaces the data directory beside this source file, whose path
    // is fixed at compile time.
    const fs::path script = (donnees ? fs::path(donnees) : fs::path(__FILE__).parent_path() / "data") / "jetons_saml.py";
    // Debian's python3, where python3-pysaml2 installs.
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Error output is merged into the pipe, so a Python traceback also ends up in FSortie and in
    // the failure message.
    FILE* f = ::popen((python + " '" + script.string() + "' '" + D().string() + "' 2>&1").c_str(), "r");
    char ligne[4096];
    while (f && std::fgets(ligne, sizeof ligne, f)) FSortie += ligne;
    // If popen fails, the loop above reads nothing and the status is -1, which leaves FPret false.
    const int statut = f ? ::pclose(f) : -1;
    // Both signs are required: a zero exit status and "ok" somewhere in the output.
    FPret = statut == 0 && FSortie.find("ok") != std::string::npos;
    if (FPret) {
      // Lays out a machine store holding the certificate and its key under the same base name. The
      // cases that pass no certificate rely on it for decryption.
      fs::create_directories(D() / "machine" / "MY");
      fs::copy_file(D() / "sp.pem", D() / "machine" / "MY" / "sp.pem");
      fs::copy_file(D() / "sp.key", D() / "machine" / "MY" / "sp.key");
      fs::permissions(D() / "machine" / "MY" / "sp.key", fs::perms::owner_read | fs::perms::owner_write);
    }
  }
  static void TearDownTestSuite() { delete FDossier; }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to read files
    // that were never built.
    ASSERT_TRUE(FPret) << "the SAML test answers could not be built (install python3-pysaml2, python3-lxml and "
                          "xmlsec1: scripts/setup.sh):\n"
                       << FSortie;
    DefinirRacineMagasinsCertificats(true, U((D() / "machine").string()));
  }
  // Runs even when SetUp stopped at its assertion. The store root is not held by the fixture, so
  // each test has to reset it itself.
  void TearDown() override { DefinirRacineMagasinsCertificats(true, u""); }

  static const fs::path& D() { return FDossier->Chemin(); }
  static TBytes Octets(const std::string& ANom) {
    const std::string t = P::Lire(D() / ANom);
    return TBytes(t.begin(), t.end());
  }
  static std::string Texte(const std::string& ANom) { return P::Lire(D() / ANom); }
  static TBytes OctetsDe(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

  // Our encryption certificate with its private key.
  static TRef<ICertificat> CertificatSp() {
    // The PEM certificate carries no private key; the key is attached to its context afterwards,
    // and decryption needs both.
    TRef<ICertificat> c = CertificatDepuisOctets(Octets("sp.pem"));
    c->Contexte(false)->DefinirClePriveePem(Texte("sp.key"));
    return c;
  }

  // Expectations that the untampered answers satisfy. Tests change one field at a time, so a
  // refusal can be put down to that field. Rejeu is left at its default: a test that wants replay
  // detection supplies a cache.
  static TAttentesJetonSaml Attentes(const char* ACertificat = "idp.der") {
    TAttentesJetonSaml a;
    a.Emetteur = KEmetteur;
    a.CertificatsSignature = TClesVerificationXml({Octets(ACertificat)});
    a.Audiences = {u"https://sp.exemple/metadata", u"https://sp.exemple/"};
    a.AdressesService = {KAcs};
    a.DemandesEnAttente = {u"id-demande-1"};
    // The time is read once and captured by value: the clock stands still during a read, and the
    // lambda stays valid after this function returns.
    const int64_t maintenant = std::time(nullptr);
    a.Horloge = [maintenant] { return maintenant; };
    return a;
  }

  static P::TDossier* FDossier;
  static std::string FSortie;
  static bool FPret;
};

P::TDossier* JetonsSaml::FDossier = nullptr;
std::string JetonsSaml::FSortie;
bool JetonsSaml::FPret = false;

// A result without a vector and a missing key both give an empty list, so a failed read shows up
// as a mismatch instead of a null dereference.
std::vector<String> Valeurs(const TResultatAuthentification& AResultat, const String& ACle) {
  const TypeVecteurIdentite* v = AResultat.VecteurIdentite();
  if (!v) return {};
  auto it = v->find(ACle);
  return it == v->end() ? std::vector<String>() : it->second;
}

TEST_F(JetonsSaml, ResponsesOfPysamlSignedAndEncryptedAreReadIntoTheIdentityVector) {
  struct TCas {
    const char* Fichier;
    bool CertificatDonne;
  };
  // The encrypted files come twice, once with the certificate given and once without, when the
  // reader has to find it in the machine store.
  for (const TCas& c : {TCas{"r_assertion.xml", false}, TCas{"r_reponse.xml", false}, TCas{"r_deux.xml", false},
                        TCas{"r_resigne.xml", false}, TCas{"r_chiffre.xml", true}, TCas{"r_chiffre_reponse.xml", true},
                        TCas{"r_chiffre.xml", false}, TCas{"r_chiffre_xmlsec.xml", true},
                        TCas{"r_chiffre_xmlsec.xml", false}}) {
    SCOPED_TRACE(std::string(c.Fichier) + (c.CertificatDonne ? " (certificate given)" : " (machine store)"));
    // One cache per case: the same encrypted file is read twice in this table, and a shared cache
    // would refuse the second reading as a replay.
    TCacheRejeuSaml rejeu;
    TAttentesJetonSaml attentes = Attentes();
    attentes.Rejeu = &rejeu;
    TRef<ICertificat> sp = c.CertificatDonne ? CertificatSp() : TRef<ICertificat>();
    try {
      auto r = TLecteurJetonSaml::LireReponse(Octets(c.Fichier), attentes, sp.Get(), nullptr);
      ASSERT_TRUE(r->EstUnSucces());
      EXPECT_EQ(Valeurs(*r, u"NameId"), std::vector<String>{u"alice-nid"});
      EXPECT_EQ(Valeurs(*r, KUid), std::vector<String>{u"alice"});
      EXPECT_EQ(Valeurs(*r, KMail), (std::vector<String>{u"alice@exemple.fr", u"a.martin@exemple.fr"}));
      // The name identifier and the two attributes checked above, and nothing else, may enter the
      // vector.
      EXPECT_EQ(r->VecteurIdentite()->size(), 3u);
      // An accepted answer records exactly one assertion ID, whichever way it was signed or
      // encrypted.
      EXPECT_EQ(rejeu.Nombre(), 1u);
    } catch (const EJetonSamlRefuse& e) {
      // Shows the detail, because the exception's message is the same for every refusal and would
      // not tell what went wrong.
      ADD_FAILURE() << U8(e.Detail());
    }
  }
}

TEST_F(JetonsSaml, EveryTamperedOrUnexpectedAnswerIsRefusedWithOneGenericFailure) {
  using TPreparer = std::function<void(TAttentesJetonSaml&, TCacheRejeuSaml&)>;
  const TPreparer rien = [](TAttentesJetonSaml&, TCacheRejeuSaml&) {};
  const std::string base = Texte("r_assertion.xml");
  // Replaces the first occurrence and returns the text unchanged when ADe is absent. The answer
  // would then still be valid, and the wrong destination case would report it as accepted.
  auto remplacer = [&](const std::string& ADe, const std::string& AVers) {
    std::string t = base;
    const size_t p = t.find(ADe);
    if (p != std::string::npos) t.replace(p, ADe.size(), AVers);
    return t;
  };
  // Used by two cases. With the usual service address, the Destination check refuses it. When
  // AdressesService is changed to the same other address, that check passes and the reading goes
  // on to the Recipient inside the assertion, which still names the first one.
  const std::string autreDestination = remplacer("Destination=\"https://sp.exemple/acs\"",
                                                 "Destination=\"https://autre.exemple/acs\"");
  struct TCas {
    const char* Nom;
    std::string Reponse;
    // Applied to fresh expectations just before the read, to alter the one condition that the case
    // is about.
    TPreparer Preparer;
    String Detail;  // beginning of the reason, when it is worth checking
  };
  // The XSW rows leave the detail empty: what matters is that they are refused, and the check that
  // does it may differ from one to another.
  const TCas cas[] = {
      {"XSW1", Texte("r_xsw1.xml"), rien, {}},
      {"XSW2", Texte("r_xsw2.xml"), rien, {}},
      {"XSW3", Texte("r_xsw3.xml"), rien, {}},
      {"XSW4", Texte("r_xsw4.xml"), rien, {}},
      {"XSW5", Texte("r_xsw5.xml"), rien, {}},
      {"XSW6", Texte("r_xsw6.xml"), rien, {}},
      {"XSW7", Texte("r_xsw7.xml"), rien, {}},
      {"XSW8", Texte("r_xsw8.xml"), rien, {}},
      {"NameID split by a comment", Texte("r_commentaire.xml"), rien, u"La valeur SAML NameID"},
      {"two assertions", Texte("r_deux_assertions.xml"), rien, u"Le jeton contient 2 assertions"},
      {"duplicate IDs", Texte("r_id_double.xml"), rien, u"Identifiant XML présent plusieurs fois"},
      {"empty Reference URI", Texte("r_uri_vide.xml"), rien, u"La signature XML ne désigne pas"},
      {"foreign Reference URI", Texte("r_uri_externe.xml"), rien, u"La signature XML ne désigne pas"},
      {"KeyInfo certificate not in the metadata", Texte("r_autre_cle.xml"), rien, u"La signature XML n'est vérifiée"},
      {"HMAC", Texte("r_hmac.xml"), rien, u"Algorithme refusé"},
      {"XPath transform", Texte("r_xpath.xml"), rien, u"Algorithme refusé"},
      {"XSLT transform", Texte("r_xslt.xml"), rien, u"Algorithme refusé"},
      {"unsigned", Texte("r_non_signe.xml"), rien, u"Ni la réponse ni l'assertion"},
      {"digest tampered", Texte("r_digest.xml"), rien, u"La signature XML n'est vérifiée"},
      {"SHA-1 without the setting", Texte("r_sha1.xml"), rien, u"Algorithme refusé"},
      {"DOCTYPE", Texte("r_doctype.xml"), rien, u"XML refusé"},
      {"wrong issuer", base, [](TAttentesJetonSaml& A, TCacheRejeuSaml&) { A.Emetteur = u"https://autre.exemple/idp"; },
       u"Émetteur inattendu"},
      {"wrong audience", base, [](TAttentesJetonSaml& A, TCacheRejeuSaml&) { A.Audiences = {u"https://autre.exemple/"}; },
       u"L'assertion n'est pas destinée"},
      {"wrong destination", autreDestination, rien, u"Destination inattendue"},
      {"wrong recipient", autreDestination,
       [](TAttentesJetonSaml& A, TCacheRejeuSaml&) { A.AdressesService = {u"https://autre.exemple/acs"}; },
       u"Destinataire inattendu"},
      {"expired", base,
       [](TAttentesJetonSaml& A, TCacheRejeuSaml&) {
         // The time is computed before the assignment because the new lambda replaces the clock it
         // is read from. It must capture the number: calling A.Horloge from within itself would
         // never end.
         const int64_t t = A.Horloge() + 3600;
         A.Horloge = [t] { return t; };
       },
       u"L'assertion a expiré"},
      {"not yet valid", base,
       [](TAttentesJetonSaml& A, TCacheRejeuSaml&) {
         // One hour back places the reading before the assertion's validity starts, the mirror of
         // the previous case.
         const int64_t t = A.Horloge() - 3600;
         A.Horloge = [t] { return t; };
       },
       u"L'assertion n'est pas encore valide"},
      {"unknown InResponseTo", base,
       [](TAttentesJetonSaml& A, TCacheRejeuSaml&) { A.DemandesEnAttente = {u"id-autre-demande"}; },
       u"Réponse à une demande inconnue"},
      {"replayed assertion ID", base,
       [&base](TAttentesJetonSaml& A, TCacheRejeuSaml& R) {
         // This first read must succeed, since it records the ID that the loop's own read then
         // finds. It runs outside the loop's try block, so a refusal here fails the test instead
         // of passing for the expected one.
         A.Rejeu = &R;
         TLecteurJetonSaml::LireReponse(OctetsDe(base), A, nullptr, nullptr);
       },
       u"Assertion déjà présentée"},
  };
  for (const TCas& c : cas) {
    TAttentesJetonSaml attentes = Attentes();
    TCacheRejeuSaml rejeu;
    c.Preparer(attentes, rejeu);
    TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
    try {
      TLecteurJetonSaml::LireReponse(OctetsDe(c.Reponse), attentes, nullptr, journal.Get());
      ADD_FAILURE() << c.Nom << ": accepted";
    } catch (const EJetonSamlRefuse& e) {
      // The caller sees one generic message whatever the cause, so an answer's sender cannot learn
      // which check stopped it. The precise reason goes to Detail and to the journal.
      EXPECT_EQ(e.Message(), Res(RS_JetonRefuse)) << c.Nom;
      if (!c.Detail.empty()) {
        EXPECT_EQ(e.Detail().rfind(c.Detail, 0), 0u) << c.Nom << ": " << U8(e.Detail());
      }
      // Stops here on an empty journal, because back() on an empty vector is undefined behaviour.
      ASSERT_FALSE(journal->Lignes.empty()) << c.Nom;
      EXPECT_EQ(journal->Lignes.back(), Format(Res(RS_JnlJetonRefuse_S), {e.Detail()})) << c.Nom;
    }
  }
}

TEST_F(JetonsSaml, Sha1SignaturesOnlyWithTheSetting) {
  TAttentesJetonSaml attentes = Attentes();
  attentes.AccepterSha1 = true;
  // The same file is refused in the table of the preceding test; AccepterSha1 is the only
  // difference.
  EXPECT_TRUE(TLecteurJetonSaml::LireReponse(Octets("r_sha1.xml"), attentes, nullptr, nullptr)->EstUnSucces());
}

TEST_F(JetonsSaml, WsFederationTokenSignedByTheXmlsecCommandIsAcceptedItsWrappedVariantsAreNot) {
  struct TCas {
    const char* Fichier;
    const char* Certificat;
    bool CertificatDonne;
  };
  // The ECDSA token needs the provider's other certificate as its trusted key. The encrypted token
  // is read with the certificate given, then from the machine store.
  for (const TCas& c : {TCas{"wsfed.xml", "idp.der", false}, TCas{"wsfed_ecdsa.xml", "idp_ec.der", false},
                        TCas{"wsfed_chiffre.xml", "idp.der", true}, TCas{"wsfed_chiffre.xml", "idp.der", false}}) {
    SCOPED_TRACE(c.Fichier);
    TRef<ICertificat> sp = c.CertificatDonne ? CertificatSp() : TRef<ICertificat>();
    TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
    try {
      auto r = TLecteurJetonSaml::LireJetonWsFed(Octets(c.Fichier), Attentes(c.Certificat), sp.Get(), journal.Get());
      ASSERT_TRUE(r->EstUnSucces());
      EXPECT_EQ(Valeurs(*r, u"NameId"), std::vector<String>{u"bob"});
      EXPECT_EQ(Valeurs(*r, u"urn:x/uid"), std::vector<String>{u"bob"});
      EXPECT_EQ(Valeurs(*r, u"urn:x/role"), (std::vector<String>{u"prof", u"cpe", u"admin"}));
      // The attribute without namespace keeps its own key, so its "bob2" is not added to the
      // values of "urn:x/uid".
      EXPECT_EQ(Valeurs(*r, u"/uid"), std::vector<String>{u"bob2"});
    } catch (const EJetonSamlRefuse& e) {
      ADD_FAILURE() << U8(e.Detail());
    }
    // Without a certificate given, the machine store's is used and the
    // journal says so.
    if (std::string(c.Fichier) == "wsfed_chiffre.xml" && !c.CertificatDonne) {
      EXPECT_NE(std::find(journal->Lignes.begin(), journal->Lignes.end(), String(Res(RS_JnlCertificatNil))),
                journal->Lignes.end());
    }
  }
  // Four tokens with the signed part wrapped or moved, then one without signature. The default
  // expectations are used, so the token itself is the only reason for refusal.
  for (const char* f : {"wsfed_xsw_avant.xml", "wsfed_xsw_dedans.xml", "wsfed_xsw_signature.xml",
                        "wsfed_xsw_meme_id.xml", "wsfed_non_signe.xml"}) {
    EXPECT_THROW(TLecteurJetonSaml::LireJetonWsFed(Octets(f), Attentes(), nullptr, nullptr), EJetonSamlRefuse) << f;
  }
  // The token accepted above is refused once the expected audience is another one: a good
  // signature is not enough.
  TAttentesJetonSaml autreRoyaume = Attentes();
  autreRoyaume.Audiences = {u"https://autre.exemple/"};
  EXPECT_THROW(TLecteurJetonSaml::LireJetonWsFed(Octets("wsfed.xml"), autreRoyaume, nullptr, nullptr), EJetonSamlRefuse);
}

TEST_F(JetonsSaml, ProtocolReaderKeepsItsLookupsAndMessages) {
  const std::string base = Texte("r_chiffre_xmlsec.xml");
  auto document = [](const std::string& ATexte) {
    return TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size());
  };
  // Every occurrence, start and end tags alike.
  auto remplacer = [&](std::string ATexte, const std::string& ADe, const std::string& AVers) {
    // A search text that is no longer in the file would leave the answer intact and make the case
    // test nothing, so its absence is itself a failure.
    EXPECT_NE(ATexte.find(ADe), std::string::npos) << ADe;
    // The search resumes after the inserted text, which keeps the loop finite even if AVers
    // contains ADe. Renaming opening and closing tags together keeps the document well formed, so
    // the missing element is what gets reported, not an XML error.
    for (size_t p = ATexte.find(ADe); p != std::string::npos; p = ATexte.find(ADe, p + AVers.size()))
      ATexte.replace(p, ADe.size(), AVers);
    return ATexte;
  };
  TRef<ICertificat> sp = CertificatSp();
  TRef<ICertificat> autre = CertificatDepuisOctets(Octets("idp2.pem"));
  struct TCas {
    const char* Nom;
    std::string Texte;
    // A plain pointer: sp and autre, declared above, hold the certificates for the whole loop.
    ICertificat* Certificat;
    String Message;
    String Ligne;
  };
  const std::string gcm = "http://www.w3.org/2009/xmlenc11#aes128-gcm";
  const TCas cas[] = {
      {"not a Response", "<r xmlns=\"urn:x\"/>", sp.Get(), Res(RS_JetonFormatIncorrect), Res(RS_JnlFormatIncorrect)},
      {"no EncryptedKey", remplacer(base, "e:EncryptedKey>", "e:EncryptedKeyAbsente>"), sp.Get(),
       Res(RS_JetonCleIntrouvable), Res(RS_JnlCleIntrouvable)},
      {"no issuer and serial", remplacer(base, "ds:X509IssuerSerial>", "ds:X509IssuerSerialAbsent>"), sp.Get(),
       Res(RS_JetonEmetteurIntrouvable), Res(RS_JnlEmetteurIntrouvable)},
      {"given certificate does not match", base, autre.Get(), Res(RS_JetonCertificatIntrouvable),
       Res(RS_JnlCertificatIntrouvable)},
      {"data algorithm outside the set",
       remplacer(base, "http://www.w3.org/2001/04/xmlenc#tripledes-cbc", gcm), sp.Get(),
       Res(RS_JetonChiffrementInconnu), Format(Res(RS_JnlChiffrementJetonInconnu_S), {U(gcm)})},
      {"key algorithm outside the set",
       remplacer(base, "http://www.w3.org/2001/04/xmlenc#rsa-1_5", "http://www.w3.org/2009/xmlenc11#rsa-oaep"),
       sp.Get(), Res(RS_JetonChiffrementCleInconnu),
       Format(Res(RS_JnlChiffrementCleInconnu_S), {u"http://www.w3.org/2009/xmlenc11#rsa-oaep"})},
  };
  for (const TCas& c : cas) {
    TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
    // A new reader for each case, since it keeps the assertion it has read and would answer from
    // that.
    TInterpreteurSamlProtocol lecteur(c.Certificat, journal.Get());
    lecteur.SetDocument(document(c.Texte));
    try {
      lecteur.Saml();
      ADD_FAILURE() << c.Nom << ": read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Nom << ": " << U8(e.Message());
      // The line may stand anywhere in the journal, as other steps may write before or after it.
      EXPECT_NE(std::find(journal->Lignes.begin(), journal->Lignes.end(), c.Ligne), journal->Lignes.end()) << c.Nom;
    }
  }
  // A clear assertion is taken once, then given again from the cache.
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  // No certificate is passed: a clear assertion has nothing to decrypt.
  TInterpreteurSamlProtocol lecteur(nullptr, journal.Get());
  lecteur.SetDocument(document(Texte("r_assertion.xml")));
  TDocumentXml premier = lecteur.Saml();
  EXPECT_EQ(premier.Racine().NomLocal(), u"Assertion");
  EXPECT_TRUE(lecteur.Saml() == premier);
  EXPECT_EQ(journal->Lignes.back(), String(Res(RS_JnlDejaAnalyse)));
}

TEST(NumeroSerieXml, DecimalSerialsBecomeLittleEndianBytesNegativeOnesInTwosComplement) {
  struct TCas {
    const char16_t* Texte;
    TBytes Octets;
  };
  // Bytes run from lowest to highest: 258 is 0x0102 and gives 02 01. A negative number is
  // complemented over the width of its magnitude, with no sign byte: -258 becomes 0xFEFE, and -255
  // inverts FF to 00 and adds one, giving 01. So 255 and -1 share the byte FF.
  for (const TCas& c : {TCas{u"0", {0x00}}, TCas{u"1", {0x01}}, TCas{u"255", {0xFF}}, TCas{u"256", {0x00, 0x01}},
                        TCas{u"258", {0x02, 0x01}}, TCas{u"4294967296", {0, 0, 0, 0, 1}}, TCas{u"-1", {0xFF}},
                        TCas{u"-256", {0x00, 0xFF}}, TCas{u"-255", {0x01}}, TCas{u"-258", {0xFE, 0xFE}}})
    EXPECT_EQ(NumeroSerieXmlVersOctets(c.Texte), c.Octets) << U8(c.Texte);
  // An empty text, a lone sign, a trailing letter, a plus sign and a leading space: nothing is
  // trimmed or partly read.
  for (const char16_t* invalide : {u"", u"-", u"12a", u"+5", u" 1"})
    EXPECT_THROW(NumeroSerieXmlVersOctets(invalide), EConvertError) << U8(invalide);
}

TEST(CacheRejeuSaml, IdsAreRefusedUntilTheirExpiryAndTheCacheStaysWithinItsBound) {
  TCacheRejeuSaml cache(3);
  // The arguments are the ID, its expiry and the current time; true means the ID was not held and
  // is now recorded.
  EXPECT_TRUE(cache.Enregistrer(u"a", 100, 0));
  EXPECT_FALSE(cache.Enregistrer(u"a", 100, 50));
  // Expired: seen again as new.
  EXPECT_TRUE(cache.Enregistrer(u"a", 300, 100));
  // With "a" expiring at 300, "b" at 200 and "c" at 400, the cache reaches its bound of 3. "b" is
  // the entry that "d" will push out.
  EXPECT_TRUE(cache.Enregistrer(u"b", 200, 100));
  EXPECT_TRUE(cache.Enregistrer(u"c", 400, 100));
  // Full: the one closest to expiry gives way, the others stay refused.
  EXPECT_TRUE(cache.Enregistrer(u"d", 500, 100));
  EXPECT_EQ(cache.Nombre(), 3u);
  // At 150 none of the three has expired, so each is still refused.
  EXPECT_FALSE(cache.Enregistrer(u"a", 300, 150));
  EXPECT_FALSE(cache.Enregistrer(u"c", 400, 150));
  EXPECT_FALSE(cache.Enregistrer(u"d", 500, 150));
}

TEST(InstantSaml, DateTimesWithFractionsAndOffsetsMalformedOnesRefused) {
  struct TCas {
    const char16_t* Texte;
    int64_t Secondes;
  };
  // Four spellings name the same instant: the fraction is dropped, 14:54:42+01:00 loses an hour
  // and 12:54:42-01:00 gains one, all reaching 13:54:42 UTC. The last row has no zone and is read
  // as UTC, on a leap day.
  for (const TCas& c : {TCas{u"1970-01-01T00:00:00Z", 0}, TCas{u"2026-12-15T13:54:42Z", 1797342882},
                        TCas{u"2026-12-15T13:54:42.123Z", 1797342882}, TCas{u"2026-12-15T14:54:42+01:00", 1797342882},
                        TCas{u"2026-12-15T12:54:42-01:00", 1797342882}, TCas{u"2000-02-29T00:00:00", 951782400}})
    EXPECT_EQ(TLecteurJetonSaml::Instant(c.Texte), c.Secondes) << U8(c.Texte);
  // Refused in turn: no text, no time, no seconds, month 13, a point without digits, a character
  // after the zone, and a space in place of T.
  for (const char16_t* invalide : {u"", u"2026-12-15", u"2026-12-15T13:54Z", u"2026-13-01T00:00:00Z",
                                   u"2026-12-15T13:54:42.Z", u"2026-12-15T13:54:42Zx", u"2026-12-15 13:54:42Z"})
    EXPECT_THROW(TLecteurJetonSaml::Instant(invalide), ELectureSaml) << U8(invalide);
  TAttentesJetonSaml a;
  // The configured tolerance is capped: 5000 seconds comes back as KDecalageMax, so a large
  // setting cannot stretch validity without limit.
  a.DecalageSecondes = 5000;
  EXPECT_EQ(a.Decalage(), TAttentesJetonSaml::KDecalageMax);
}

} // namespace
