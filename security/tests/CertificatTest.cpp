#include "security/Certificat.h"

#include "foundation/EntitesSgml.h"
#include "foundation/QLThread.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/rtl/Flux.h"
#include "platform/systeme/DossierSur.h"
#include "platform/xml/SecuriteXml.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace CertificatTest {

namespace {

// Certificates made by the openssl command once for the suite: a CA, a
// server certificate it issued (key and data encipherment, server
// authentication, DNS names, issuer URL) in a PKCS#12 container protected by
// a password, and a certificate for signing only.
class Fixtures {
public:
  Fixtures() {
    const std::string d = FDossier.Chemin().string();
    const std::string script =
        "cd '" + d + "' && ( "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 "
        "  -subj '/C=FR/O=Essais/CN=AC Essais' -addext 'keyUsage=critical,keyCertSign,cRLSign' && "
        "printf 'keyUsage=critical,digitalSignature,keyEncipherment,dataEncipherment\\n"
        "extendedKeyUsage=serverAuth\\nsubjectAltName=DNS:serveur.essai,DNS:autre.essai\\n"
        "authorityInfoAccess=caIssuers;URI:http://ac.essai/ac.crt\\n' > serveur.ext && "
        "openssl req -new -newkey rsa:2048 -nodes -keyout serveur.key -out serveur.csr "
        "  -subj '/C=FR/O=Essais/CN=serveur.essai' && "
        "openssl x509 -req -in serveur.csr -CA ca.pem -CAkey ca.key -set_serial 0x0102 -days 30 "
        "  -extfile serveur.ext -out serveur.pem && "
        "openssl pkcs12 -export -inkey serveur.key -in serveur.pem -name 'Serveur essai' "
        "  -passout pass:Mot2Passe -out serveur.p12 && "
        "openssl pkey -in serveur.key -pubout -out serveur.pub && "
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout signature.key -out signature.pem -days 30 "
        "  -subj '/CN=Signature seule' -addext 'keyUsage=critical,digitalSignature' "
        ") >/dev/null 2>&1";
    FPret = std::system(script.c_str()) == 0;
  }
  bool Pret() const { return FPret; }
  fs::path Chemin(const char* ANom) const { return FDossier.Chemin() / ANom; }
  TBytes Lire(const char* ANom) const {
    std::ifstream f(Chemin(ANom), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), {});
  }
  // Trimmed standard output of a shell command run in the fixtures' folder.
  std::string Commande(const std::string& ACommande) const {
    const std::string c = "cd '" + FDossier.Chemin().string() + "' && " + ACommande + " 2>/dev/null";
    std::string sortie;
    if (FILE* f = popen(c.c_str(), "r")) {
      char tampon[4096];
      size_t n;
      while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) sortie.append(tampon, n);
      if (pclose(f) != 0) return "ECHEC";
    }
    while (!sortie.empty() && (sortie.back() == '\n' || sortie.back() == '\r')) sortie.pop_back();
    return sortie;
  }

private:
  QuorlinTest::TDossierTemporaire FDossier;
  bool FPret = false;
};

class Certificat : public ::testing::Test {
protected:
  static void SetUpTestSuite() { FFixtures = std::make_unique<Fixtures>(); }
  static void TearDownTestSuite() { FFixtures.reset(); }
  void SetUp() override {
    if (!FFixtures->Pret()) GTEST_SKIP() << "openssl command not available";
    DefinirRacineMagasinsCertificats(false, U((FMagasins.Chemin() / "utilisateur").string()));
    DefinirRacineMagasinsCertificats(true, U((FMagasins.Chemin() / "machine").string()));
  }
  void TearDown() override {
    DefinirRacineMagasinsCertificats(false, u"");
    DefinirRacineMagasinsCertificats(true, u"");
  }

  static TRef<ICertificat> Serveur() {
    for (TRef<ICertificat>& c : ImporterPfx(FFixtures->Lire("serveur.p12"), TypeMotDePasseOffusque::Create(u"Mot2Passe"),
                                            TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                                    ->Certificats())
      if (c->ClePriveeAccessible()) return c;
    return nullptr;
  }

  static std::unique_ptr<Fixtures> FFixtures;
  QuorlinTest::TDossierTemporaire FMagasins;
};

std::unique_ptr<Fixtures> Certificat::FFixtures;

std::string HexaMinuscule(const TBytes& AOctets) { return U8(OctetsVersHexa(AOctets, false)); }

} // namespace

TEST_F(Certificat, ProprietesLuesDuCertificat) {
  TRef<ICertificat> c = CertificatDepuisOctets(FFixtures->Lire("serveur.pem"));
  // Thumbprints are digests of the DER encoding, as openssl computes them.
  for (const auto& [algo, nom] : {std::pair{BCRYPT_SHA256_ALG_HANDLE, "sha256"}, {BCRYPT_SHA1_ALG_HANDLE, "sha1"},
                                  {BCRYPT_MD5_ALG_HANDLE, "md5"}}) {
    std::string attendu = FFixtures->Commande(std::string("openssl x509 -in serveur.pem -noout -fingerprint -") + nom);
    attendu = attendu.substr(attendu.find('=') + 1);
    std::erase(attendu, ':');
    EXPECT_EQ(U8(OctetsVersHexa(c->Empreinte(algo), true)), attendu) << nom;
  }
  EXPECT_EQ(c->Empreinte(BCRYPT_SHA256_ALG_HANDLE),
            HacherSHA256(CertificatDepuisOctets(FFixtures->Lire("serveur.pem"))->Contexte(false)->Der()));
  EXPECT_THROW(c->Empreinte(BCRYPT_SHA384_ALG_HANDLE), Exception);

  using U = TypeUsageCleCertificat;
  EXPECT_EQ(c->UsagesCle(), (TypeUsagesCleCertificat{U::ucSignatureNumerique, U::ucChiffrementCle, U::ucChiffrementDonnees}));
  EXPECT_EQ(c->UsagesEtendus(), TypeUsagesEtendusCertificat{TypeUsageEtenduCertificat::ueAuthentificationServeur});
  EXPECT_EQ(CertificatDepuisOctets(FFixtures->Lire("ca.pem"))->UsagesEtendus(), TypeUsagesEtendusCertificat{});
  EXPECT_EQ(c->NomsDnsAlternatifs(), (std::vector<String>{u"serveur.essai", u"autre.essai"}));
  EXPECT_EQ(c->UrlCertificatEmetteur(), u"http://ac.essai/ac.crt");
  EXPECT_EQ(c->NomSujet(CERT_X500_NAME_STR), u"C=FR, O=Essais, CN=serveur.essai");
  EXPECT_EQ(c->NomEmetteur(CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG), u"CN=AC Essais, O=Essais, C=FR");
  EXPECT_EQ(c->IdentifiantCleAutorite(), CertificatDepuisOctets(FFixtures->Lire("ca.pem"))->IdentifiantCleSujet());
  EXPECT_FALSE(c->ClePriveeAccessible());

  // Validity in milliseconds since 1601: now lies inside, 31 days on outside.
  const TypeInstantCertificat maintenant = InstantCertificatActuel();
  EXPECT_TRUE(c->EstValideA(maintenant));
  EXPECT_FALSE(c->EstValideA(maintenant + 31LL * 86400 * 1000));
  EXPECT_EQ(c->FinValidite() - c->DebutValidite(), 30LL * 86400 * 1000);
  EXPECT_TRUE(c->VerifierValidite());

  try {
    CertificatDepuisOctets(TBytes{1, 2, 3});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind(u"Impossible de charger le certificat : ", 0), 0u) << U8(e.Message());
  }
}

TEST_F(Certificat, SerieEtEmetteur) {
  TRef<ICertificat> c = CertificatDepuisOctets(FFixtures->Lire("serveur.pem"));
  // Serial 0x0102, least significant byte first.
  struct { TBytes serie; bool emis; } cas[] = {
      {{0x02, 0x01}, true}, {{0x02, 0x01, 0x00}, false}, {{0x01, 0x02}, false}, {{0x02}, false}};
  for (const auto& s : cas) EXPECT_EQ(c->EstEmisPar(u"C=FR, O=Essais, CN=AC Essais", s.serie), s.emis);
  EXPECT_FALSE(c->EstEmisPar(u"C=FR, O=Autre, CN=AC Essais", {0x02, 0x01}));
}

TEST_F(Certificat, MagasinDossier) {
  TRef<IMagasinCertificats> my = OuvrirMagasinCertificatsSysteme(u"MY", false);
  EXPECT_TRUE(my->Certificats().empty());  // not created yet
  TRef<ICertificat> importe = Serveur();
  ASSERT_TRUE(importe);
  EXPECT_EQ(importe->NomConvivial(), u"Serveur essai");
  my->Ajouter(importe.Get(), u"");
  my->Ajouter(CertificatDepuisOctets(FFixtures->Lire("ca.pem")).Get(), u"");
  my->Ajouter(importe.Get(), u"");  // replaces

  // The private key is written for its owner only.
  const String base = RacineMagasinsCertificats(false) + u"/MY/" + OctetsVersHexa(importe->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true);
  struct stat etat {};
  ASSERT_EQ(::stat(U8(base + u".key").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  // Access rules on the key: never executable, never readable by others.
  my->Ajouter(importe.Get(), u"D:(A;;GA;;;OW)(A;;GR;;;WD)");
  ASSERT_EQ(::stat(U8(base + u".key").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0640u);
  EXPECT_THROW(my->Ajouter(importe.Get(), u"pas du SDDL"), Exception);

  TRef<IMagasinCertificats> relu = OuvrirMagasinCertificatsSysteme(u"MY", false);
  EXPECT_EQ(relu->Certificats().size(), 2u);
  for (TypeHandleAlgo algo : {BCRYPT_MD5_ALG_HANDLE, BCRYPT_SHA1_ALG_HANDLE, BCRYPT_SHA256_ALG_HANDLE}) {
    TRef<ICertificat> trouve = relu->CertificatParEmpreinte(importe->Empreinte(algo));
    ASSERT_TRUE(trouve);
    EXPECT_TRUE(trouve->ClePriveeAccessible());
  }
  EXPECT_FALSE(relu->CertificatParEmpreinte(TBytes(20, 0xAB)));
  try {
    relu->CertificatParEmpreinte(TBytes(24, 1));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"La valeur de hachage n'a pas la taille attendue");
  }
  EXPECT_EQ(relu->CertificatParSujet(u"SERVEUR.ESSAI")->Empreinte(BCRYPT_SHA1_ALG_HANDLE),
            importe->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  // The issuer given in either order.
  for (const char16_t* emetteur : {u"C=FR, O=Essais, CN=AC Essais", u"CN=AC Essais, O=Essais, C=FR"})
    EXPECT_TRUE(relu->CertificatParEmetteurEtNumeroSerie(emetteur, {0x02, 0x01})) << U8(emetteur);
  EXPECT_FALSE(relu->CertificatParEmetteurEtNumeroSerie(u"CN=AC Essais, O=Essais, C=FR", {0x03, 0x01}));

  // Required usages filter what is found.
  const TBytes empreinte = importe->Empreinte(BCRYPT_SHA256_ALG_HANDLE);
  EXPECT_TRUE(CertificatParEmpreinteDansMagasin(u"MY", empreinte, {TypeUsageCleCertificat::ucChiffrementCle}, false));
  EXPECT_FALSE(CertificatParEmpreinteDansMagasin(u"MY", empreinte, {TypeUsageCleCertificat::ucSignatureCrl}, false));
  EXPECT_FALSE(CertificatParEmpreinteDansMagasin(u"MY", TBytes(), {}, false));
  EXPECT_FALSE(CertificatParEmpreinteDansMagasin(u"MY", empreinte, {}, true));  // the machine's store

  TRef<ICertificat> aSupprimer = relu->CertificatParEmpreinte(empreinte);
  relu->Supprimer(aSupprimer.Get());
  EXPECT_EQ(aSupprimer->Contexte(false), nullptr);
  EXPECT_FALSE(OuvrirMagasinCertificatsSysteme(u"MY", false)->CertificatParEmpreinte(empreinte));
  EXPECT_FALSE(fs::exists(U8(base + u".key")));
  EXPECT_THROW(OuvrirMagasinCertificatsSysteme(u"../MY", false), Exception);
}

TEST_F(Certificat, ConteneurProtegeParMotDePasse) {
  try {
    ImporterPfx(FFixtures->Lire("serveur.p12"), TypeMotDePasseOffusque::Create(u"mot2passe"),
                TypeOptionStockageClesPriveesPfx::oscProcessus, false);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind(u"Impossible d'ouvrir le magasin de certificats : ", 0), 0u) << U8(e.Message());
  }
  EXPECT_EQ(Serveur()->NomSujet(CERT_SIMPLE_NAME_STR), u"FR, Essais, serveur.essai");
}

TEST_F(Certificat, ChiffrementOaepEtSignatureReconnusParOpenssl) {
  TRef<ICertificat> c = Serveur();
  TRef<IChiffreur> oaep = CreerChiffreurCertificatOaepSha1(c.Get());
  const TBytes clair{'c', 'l', 0xE9, ' ', 's', 'e', 'c', 'r', 0xE8, 't', 'e'};
  const TBytes chiffre = oaep->Chiffrer(clair);
  EXPECT_EQ(chiffre.size(), 256u);
  EXPECT_EQ(oaep->Dechiffrer(chiffre), clair);
  // The cipher text is OAEP with SHA-1 for openssl too.
  {
    std::ofstream f(FFixtures->Chemin("oaep.bin"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(chiffre.data()), static_cast<std::streamsize>(chiffre.size()));
  }
  EXPECT_EQ(FFixtures->Commande("openssl pkeyutl -decrypt -inkey serveur.key -in oaep.bin "
                                "-pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha1 | od -An -tx1 | tr -d ' \\n'"),
            HexaMinuscule(clair));
  // Decrypting with a certificate without its key is refused.
  TRef<IChiffreur> publique = CreerChiffreurCertificatOaepSha1(CertificatDepuisOctets(FFixtures->Lire("serveur.pem")).Get());
  EXPECT_FALSE(publique->PeutDechiffrer());
  TBytes resultat;
  EXPECT_FALSE(publique->TenterDechiffrer(chiffre, resultat));

  const TBytes donnees{'d', 'o', 'n', 'n', 0xE9, 'e', 's'};
  const TBytes signature = c->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE);
  {
    std::ofstream f(FFixtures->Chemin("donnees.bin"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(donnees.data()), static_cast<std::streamsize>(donnees.size()));
    std::ofstream s(FFixtures->Chemin("signature.bin"), std::ios::binary);
    s.write(reinterpret_cast<const char*>(signature.data()), static_cast<std::streamsize>(signature.size()));
  }
  EXPECT_EQ(FFixtures->Commande("openssl dgst -sha256 -verify serveur.pub -signature signature.bin donnees.bin"),
            "Verified OK");
  EXPECT_NO_THROW(CertificatDepuisOctets(FFixtures->Lire("serveur.pem"))
                      ->VerifierSignature(donnees, signature, BCRYPT_SHA256_ALG_HANDLE));
  TBytes altere = donnees;
  altere[0] ^= 1;
  try {
    c->VerifierSignature(altere, signature, BCRYPT_SHA256_ALG_HANDLE);
    FAIL();
  } catch (const EExceptionChiffrement& e) {
    EXPECT_EQ(e.Message().rfind(u"La vérification de la signature a échoué : ", 0), 0u);
  }
  // Signing needs the private key.
  try {
    CertificatDepuisOctets(FFixtures->Lire("serveur.pem"))->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE);
    FAIL();
  } catch (const EExceptionChiffrement& e) {
    EXPECT_EQ(e.Message(), u"Impossible d'accéder à la clé privée du certificat.");
  }
}

TEST_F(Certificat, CertificatDeSignatureSeulement) {
  TRef<ICertificat> c = CertificatDepuisOctets(FFixtures->Lire("signature.pem"));
  EXPECT_EQ(c->UsagesCle(), TypeUsagesCleCertificat{TypeUsageCleCertificat::ucSignatureNumerique});
  for (auto creer : {&CreerChiffreurCertificatOaepSha1, &CreerChiffreurCertificatPkcs1}) {
    try {
      creer(c.Get());
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Ce certificat n'est pas un certificat de chiffrement.");
    }
  }
}

TEST_F(Certificat, CertificatIntegreEtCacheDesRessources) {
  const TBytes empreinte = EmpreinteCertificatRessource();
  ASSERT_EQ(empreinte.size(), 20u);
  // The built-in container is the program's resource of that name.
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  EXPECT_TRUE(ChercherRessource(u"C" + OctetsVersHexa(empreinte, true), u"RCDATA", donnees, taille));

  TRef<ICertificat> c = TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
      empreinte, TypeOptionStockageClesPriveesPfx::oscProcessus, false);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->ClePriveeAccessible());
  TRef<IChiffreur> oaep = CreerChiffreurCertificatOaepSha1(c.Get());
  EXPECT_NO_THROW(oaep->VerifierChiffrementDe({1, 2, 3}, oaep->Chiffrer({1, 2, 3})));
  // Cached only for a key kept in the process and not exportable.
  EXPECT_EQ(TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
                empreinte, TypeOptionStockageClesPriveesPfx::oscProcessus, false),
            c);
  EXPECT_NE(TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
                empreinte, TypeOptionStockageClesPriveesPfx::oscProcessus, true),
            c);
  TSingletonCacheChargementCertificatsEnRessource::ViderCache();
  EXPECT_NE(TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
                empreinte, TypeOptionStockageClesPriveesPfx::oscProcessus, false),
            c);
  EXPECT_THROW(TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
                   TBytes(20, 7), TypeOptionStockageClesPriveesPfx::oscProcessus, false),
               EResNotFound);

  // The settings may name another container.
  DefinirCertificatChiffrementIntegre({FFixtures->Lire("serveur.p12"), TypeMotDePasseOffusque::Create(u"Mot2Passe")});
  EXPECT_EQ(EmpreinteCertificatRessource(), Serveur()->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  DefinirCertificatChiffrementIntegre({});
  EXPECT_EQ(EmpreinteCertificatRessource(), empreinte);
}

namespace {

TRef<ICertificat> CertificatRessourceDuThread() {
  return TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
      EmpreinteCertificatRessource(), TypeOptionStockageClesPriveesPfx::oscProcessus, false);
}

int32_t References(const TRef<ICertificat>& ACertificat) {
  return dynamic_cast<TObjetInterfacable*>(ACertificat.Get())->CompteurReferences();
}

class TThreadCertificatRessource : public TThread {
public:
  TRef<ICertificat> Charge;

protected:
  void Execute() override { Charge = CertificatRessourceDuThread(); }
};

} // namespace

// Each thread's cache of the program's certificates is freed once, at that
// thread's end: a TThread's by its finalisers, another thread's with the
// thread, the main thread's at exit, where its finalisers run once more.
TEST(CacheCertificatsRessources, LibereUneFoisALaFinDeChaqueThread) {
  // glibc catches a second free only while the block waits in its per-thread
  // cache of free blocks: keep them all there in the child.
  const char* avant = std::getenv("GLIBC_TUNABLES");
  const std::string reglages = avant ? avant : "";
  setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=65535", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TThreadCertificatRessource t;
        t.Start();
        t.WaitFor();
        TRef<ICertificat> deThread;
        std::thread([&] { deThread = CertificatRessourceDuThread(); }).join();
        // Nothing but these references is left once each thread's cache is gone.
        const bool liberes = References(t.Charge) == 1 && References(deThread) == 1;
        CertificatRessourceDuThread();
        std::exit(liberes ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  if (avant) setenv("GLIBC_TUNABLES", reglages.c_str(), 1);
  else unsetenv("GLIBC_TUNABLES");
}

TEST_F(Certificat, AucunMagasinPourUneEmpreinteVide) {
  // A store that cannot be opened would raise: none is opened here.
  DefinirRacineMagasinsCertificats(true, U((FMagasins.Chemin() / "fichier").string()));
  std::ofstream(FMagasins.Chemin() / "fichier") << "x";
  EXPECT_FALSE(THlpCertificat::CertificatParEmpreinte(TBytes()));
  EXPECT_THROW(THlpCertificat::CertificatParEmpreinte(TBytes(20, 1)), Exception);
  EXPECT_TRUE(THlpCertificat::EmpreinteDeCertificat(nullptr, BCRYPT_SHA1_ALG_HANDLE).empty());
}

TEST_F(Certificat, SignerXmlSignsWhatTheCertificateAloneVerifies) {
  const std::string texte =
      "<r xmlns=\"urn:essai\"><e ID=\"e1\">valeur<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
      "<ds:SignedInfo><ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><ds:Reference URI=\"#e1\">"
      "<ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "</ds:Transforms><ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue/>"
      "</ds:Reference></ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/>"
      "</ds:X509Data></ds:KeyInfo></ds:Signature></e></r>";
  TDocumentXml d = TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(texte.data()), texte.size());
  TSecuriteXml::DeclarerIdentifiants(d, {u"ID"});
  TNoeudXml element = d.Racine().Fils()[0];
  TNoeudXml signature = TSecuriteXml::Signatures(element)[0];
  TRef<ICertificat> serveur = Serveur();
  ASSERT_TRUE(serveur);
  // The method asked replaces the template's SHA-1.
  serveur->SignerXml(&signature, u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", u"");
  const TClesVerificationXml cles({serveur->Contexte(false)->Der()});
  EXPECT_NO_THROW(TSecuriteXml::VerifierSignature(element, u"ID", cles, {}));
  EXPECT_NE(signature.EnTexte().find(u"rsa-sha256"), String::npos);
  // The certificate without its key cannot sign.
  TRef<ICertificat> public_ = CertificatDepuisOctets(serveur->Contexte(false)->Der());
  EXPECT_THROW(public_->SignerXml(&signature, u"", u""), EExceptionChiffrement);
}

// A program started by a test bench is given its machine folders through
// its environment; a relative value is not a folder and is passed over.
TEST(MagasinsMachine, LaRacineSuitLEnvironnementDuProgramme) {
  struct TCas {
    const char* Variable;
    String Racine;
  };
  const String defaut = U(CheminReglagesMachine("Certificats"));
  const TCas cas[] = {{nullptr, defaut},
                      {"/tmp/banc/certificats", u"/tmp/banc/certificats"},
                      {"banc/certificats", defaut},
                      {"", defaut}};
  for (const TCas& c : cas) {
    if (c.Variable) ::setenv("QUORLIN_CERTIFICATS_MACHINE", c.Variable, 1);
    else ::unsetenv("QUORLIN_CERTIFICATS_MACHINE");
    EXPECT_EQ(RacineMagasinsCertificats(true), c.Racine) << (c.Variable ? c.Variable : "(unset)");
  }
  // A folder the program sets itself comes first.
  ::setenv("QUORLIN_CERTIFICATS_MACHINE", "/tmp/banc/certificats", 1);
  DefinirRacineMagasinsCertificats(true, u"/tmp/autre");
  EXPECT_EQ(RacineMagasinsCertificats(true), u"/tmp/autre");
  DefinirRacineMagasinsCertificats(true, u"");
  ::unsetenv("QUORLIN_CERTIFICATS_MACHINE");
}

// The machine's settings lie below "/etc/quorlin/"; what only the older
// spelling "/etc/Quorlin/" holds is still read there, until the new one is
// made.
TEST(MagasinsMachine, LesReglagesDeLaMachineOntUnDossierLAncienEncoreLu) {
  QuorlinTest::TDossierTemporaire etc;
  const std::string racine = etc.Chemin().string();
  const struct {
    bool Ancien;
    bool Nouveau;
    const char* Dossier;
  } cas[] = {{false, false, "quorlin"}, {true, false, "Quorlin"}, {true, true, "quorlin"}, {false, true, "quorlin"}};
  for (const auto& c : cas) {
    std::filesystem::remove_all(etc.Chemin() / "Quorlin");
    std::filesystem::remove_all(etc.Chemin() / "quorlin");
    if (c.Ancien) std::filesystem::create_directories(etc.Chemin() / "Quorlin" / "Certificats");
    if (c.Nouveau) std::filesystem::create_directories(etc.Chemin() / "quorlin" / "Certificats");
    EXPECT_EQ(CheminReglagesMachine("Certificats", racine), racine + "/" + c.Dossier + "/Certificats")
        << c.Ancien << c.Nouveau;
  }
}

}  // namespace CertificatTest
