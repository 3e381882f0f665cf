// Files served through the file handler base, and the server over TLS.
#include "foundation/DictionnaireExtensions.h"
#include "http/server/FichiersMemorisesHttp.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"
#include "http/tests/ServeurHttpEssai.h"
#include "platform/crypto/CertificatNatif.h"
#include "security/Certificat.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace QuorlinTest;

// Serves the files of a folder; a path ending in "/" names the file before it.
class TTraitementDossier : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementDossier, TTraitementRequeteHttpFichier)
public:
  explicit TTraitementDossier(String ADossier) : FDossier(std::move(ADossier)) {}
  std::vector<String> Extensions;

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override {
    if (CheminDemande(AEchange) == u"/absent.jpg") AEchange->SetStatut(451, u"Unavailable For Legal Reasons");
    ServirFichier(AEchange);
  }
  std::unique_ptr<TStream> OuvrirFlux(TEchangeConnexionHttp* AEchange, TDateTime& ADate, String& ANom) override {
    String chemin = CheminDemande(AEchange);
    if (!chemin.empty() && chemin.back() == u'/') chemin.pop_back();
    if (!std::filesystem::exists(U8(FDossier + chemin))) return nullptr;
    return OuvrirFichier(FDossier + chemin, ADate, ANom);
  }
  String TypeMIMEPourExtension(const String& AExtension) override {
    Extensions.push_back(AExtension);
    return TTraitementRequeteHttpFichier::TypeMIMEPourExtension(AExtension);
  }

private:
  String FDossier;
};

class TraitementRequeteHttpFichier : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    for (const char* nom : {"doc.txt", "été.txt", "x.abcdefghijklmnopqrstuvwxyz"})
      std::ofstream(FDossier.Chemin() / nom) << "contenu de " << nom;
    FTraitement = Nouveau<TTraitementDossier>(U(FDossier.Chemin().string()));
    FAiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get, FTraitement.Get());
  }
  Pairs::TDossier FDossier{"fichiers"};
  TRef<TTraitementDossier> FTraitement;
};

TEST_F(TraitementRequeteHttpFichier, FichierDateEtDisposition) {
  Demarrer();
  const TReponseEssai r = Get("/doc.txt");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Corps, "contenu de doc.txt");
  EXPECT_EQ(r.Entete("content-type"), "text/plain");
  EXPECT_FALSE(r.A("content-disposition"));
  EXPECT_EQ(r.Entete("cache-control"), "no-cache");
  const std::string date = r.Entete("last-modified");
  ASSERT_FALSE(date.empty());
  // Not modified since that date; modified since an older one; an
  // unreadable date never gives 304.
  const TReponseEssai memeDate = Get("/doc.txt", "If-Modified-Since: " + date + "\r\n");
  EXPECT_EQ(memeDate.Statut, 304);
  EXPECT_TRUE(memeDate.Corps.empty());
  EXPECT_EQ(Get("/doc.txt", "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n").Statut, 200);
  EXPECT_EQ(Get("/doc.txt", "If-Modified-Since: hier\r\n").Statut, 200);

  const TReponseEssai telechargement = Get("/%C3%A9t%C3%A9.txt/");
  EXPECT_EQ(telechargement.Statut, 200);
  EXPECT_EQ(telechargement.Entete("content-disposition"), "attachment; filename=\"??t??.txt\"");

  EXPECT_EQ(Get("/x.abcdefghijklmnopqrstuvwxyz").Statut, 200);
  EXPECT_EQ(FTraitement->Extensions.back(), u"abcdefghijklmnopqrst");
  EXPECT_EQ(Get("/manque.txt").Statut, 404);
}

TEST_F(TraitementRequeteHttpFichier, FichierChangeOuRetireVuALaRequeteSuivante) {
  Demarrer();
  EXPECT_EQ(Get("/doc.txt").Corps, "contenu de doc.txt");
  // Rewritten at once with the same size: the times may not have moved.
  std::ofstream(FDossier.Chemin() / "doc.txt") << "CONTENU DE DOC.TXT";
  EXPECT_EQ(Get("/doc.txt").Corps, "CONTENU DE DOC.TXT");
  std::ofstream(FDossier.Chemin() / "doc.txt") << "court";
  const TReponseEssai court = Get("/doc.txt");
  EXPECT_EQ(court.Corps, "court");
  EXPECT_EQ(court.Entete("content-length"), "5");
  std::filesystem::remove(FDossier.Chemin() / "doc.txt");
  EXPECT_EQ(Get("/doc.txt").Statut, 404);
}

// The memory of the files answered, on a clock a day ahead so that the
// test's fresh files count as settled.
class FichiersMemorisesHttp : public ::testing::Test {
protected:
  static int64_t Demain() { return std::time(nullptr) + 86400; }
  std::string Chemin(const char* ANom) const { return (FDossier.Chemin() / ANom).string(); }
  // The file's bytes, and its last-write time set to ASecondes so that two
  // versions never share one.
  void Ecrire(const char* ANom, const std::string& AOctets, int64_t ASecondes) {
    std::ofstream(Chemin(ANom), std::ios::binary | std::ios::trunc) << AOctets;
    const timespec temps[2] = {{static_cast<time_t>(ASecondes), 0}, {static_cast<time_t>(ASecondes), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Chemin(ANom).c_str(), temps, 0), 0);
  }
  // The bytes AMemoire gives for the file.
  std::string Lire(TFichiersMemorisesHttp& AMemoire, const char* ANom) {
    struct stat etat {};
    bool etatConnu = false;
    std::unique_ptr<TStream> flux = AMemoire.Ouvrir(U(Chemin(ANom)), etat, etatConnu);
    EXPECT_TRUE(etatConnu);
    EXPECT_EQ(etat.st_size, flux->GetSize());
    std::string octets(static_cast<size_t>(flux->GetSize()), '\0');
    flux->SetPosition(0);
    flux->ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    return octets;
  }
  Pairs::TDossier FDossier{"memoire"};
};

TEST_F(FichiersMemorisesHttp, ChangementRemplacementEtRetraitVus) {
  TFichiersMemorisesHttp memoire(Demain);
  Ecrire("a.txt", "version 1", 1000000000);
  EXPECT_EQ(Lire(memoire, "a.txt"), "version 1");
  EXPECT_EQ(memoire.NbFichiers(), 1u);
  EXPECT_EQ(Lire(memoire, "a.txt"), "version 1");
  struct Cas {
    const char* Quoi;
    std::function<void()> Changer;
    std::string Attendu;
  };
  const Cas cas[] = {
      {"same size, another time", [&] { Ecrire("a.txt", "version 2", 1000000100); }, "version 2"},
      {"another size", [&] { Ecrire("a.txt", "v3", 1000000200); }, "v3"},
      // Same size and time, another file under the name.
      {"replaced", [&] {
         Ecrire("b.txt", "v4", 1000000200);
         std::filesystem::rename(Chemin("b.txt"), Chemin("a.txt"));
       }, "v4"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    c.Changer();
    EXPECT_EQ(Lire(memoire, "a.txt"), c.Attendu);
    EXPECT_EQ(Lire(memoire, "a.txt"), c.Attendu);
    EXPECT_EQ(memoire.NbFichiers(), 1u);
  }
  // Removed: not found, as the file itself would be, and forgotten.
  std::filesystem::remove(Chemin("a.txt"));
  struct stat etat {};
  bool etatConnu = false;
  EXPECT_THROW(memoire.Ouvrir(U(Chemin("a.txt")), etat, etatConnu), EFOpenError);
  EXPECT_EQ(memoire.NbFichiers(), 0u);
  EXPECT_THROW(memoire.Ouvrir(U(FDossier.Chemin().string()), etat, etatConnu), EFOpenError);
}

// A kept file is served again without looking at it (the system tells of
// its changes), and a change the system does not tell of (a folder above
// renamed, another file put under the same path) is seen within a second.
TEST_F(FichiersMemorisesHttp, ServiSansStatEtChangementParUnDossierVu) {
  TFichiersMemorisesHttp memoire(Demain);
  std::filesystem::create_directories(FDossier.Chemin() / "haut" / "bas");
  Ecrire("haut/bas/a.txt", "version 1", 1000000000);
  EXPECT_EQ(Lire(memoire, "haut/bas/a.txt"), "version 1");
  const uint64_t revisions = memoire.NbRevisions();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lire(memoire, "haut/bas/a.txt"), "version 1");
  EXPECT_EQ(memoire.NbRevisions(), revisions) << "a kept file was looked at at each request";
  // Written: seen at once.
  Ecrire("haut/bas/a.txt", "version 2", 1000000100);
  EXPECT_EQ(Lire(memoire, "haut/bas/a.txt"), "version 2");
  EXPECT_EQ(Lire(memoire, "haut/bas/a.txt"), "version 2");
  // The folder above moved away, another file in its place.
  std::filesystem::rename(FDossier.Chemin() / "haut", FDossier.Chemin() / "ancien");
  std::filesystem::create_directories(FDossier.Chemin() / "haut" / "bas");
  Ecrire("haut/bas/a.txt", "version 3", 1000000200);
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string lu;
  while ((lu = Lire(memoire, "haut/bas/a.txt")) != "version 3" && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lu, "version 3");
}

TEST_F(FichiersMemorisesHttp, CeQuiNEstPasGarde) {
  TFichiersMemorisesHttp demain(Demain);
  Ecrire("grand.bin", std::string(TFichiersMemorisesHttp::TailleMaxFichier + 1, 'g'), 1000000000);
  EXPECT_EQ(Lire(demain, "grand.bin").size(), size_t(TFichiersMemorisesHttp::TailleMaxFichier + 1));
  EXPECT_EQ(demain.NbFichiers(), 0u);
  // On the real clock, a file just written is read again at each request,
  // even when rewritten within the same tick with the same size.
  TFichiersMemorisesHttp maintenant;
  std::ofstream(Chemin("frais.txt")) << "aaaa";
  EXPECT_EQ(Lire(maintenant, "frais.txt"), "aaaa");
  std::ofstream(Chemin("frais.txt")) << "bbbb";
  EXPECT_EQ(Lire(maintenant, "frais.txt"), "bbbb");
  EXPECT_EQ(maintenant.NbFichiers(), 0u);
  // Past the number kept, the oldest go first; each is still served.
  const int n = static_cast<int>(TFichiersMemorisesHttp::NbMaxFichiers) + 1;
  for (int i = 0; i < n; ++i) Ecrire(("f" + std::to_string(i)).c_str(), std::to_string(i), 1000000000);
  for (int i = 0; i < n; ++i) ASSERT_EQ(Lire(demain, ("f" + std::to_string(i)).c_str()), std::to_string(i));
  EXPECT_EQ(demain.NbFichiers(), TFichiersMemorisesHttp::NbMaxFichiers);
  EXPECT_EQ(Lire(demain, "f0"), "0");
}

TEST_F(TraitementRequeteHttpFichier, PortraitVideAuLieuDUneImageRetiree) {
  TRef<ICachePortraitsJpeg> cache(Nouveau<TCachePortraitsJpegMinimal>());
  TSingletonDictionnaireExtensions::AjouterExtension(ICachePortraitsJpeg::IID, cache.Get());
  Demarrer();
  const TReponseEssai r = Get("/absent.jpg");
  TSingletonDictionnaireExtensions::SupprimerExtension(ICachePortraitsJpeg::IID);
  EXPECT_EQ(r.Statut, 451);
  EXPECT_EQ(r.Entete("content-type"), "image/jpeg");
  ASSERT_GT(r.Corps.size(), 4u);
  EXPECT_EQ(r.Corps.substr(0, 3), "\xFF\xD8\xFF");
}

// The server over TLS on every address of both IP versions, against curl
// and python-requests trusting a test authority.
TEST_F(TraitementRequeteHttpFichier, HttpsSurIPv4EtIPv6) {
  Pairs::TDossier pki("pki");
  Pairs::TAutoriteEssai autorite(pki.Chemin());
  const auto certificat = autorite.Signer("serveur", "localhost");
  Lien(u"/page.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"sûr"); });
  Lien(u"/style.css", [](TEchangeConnexionHttp* e) {
    e->SetTypeContenu(u"text/css");
    e->SetTexteReponse(u"p{}");
  });
  // As a certificate store gives it: the certificate and its key.
  const std::string pem = Pairs::Lire(certificat);
  TCertificatNatif* natif =
      TCertificatNatif::DepuisOctets(reinterpret_cast<const uint8_t*>(pem.data()), pem.size());
  ASSERT_NE(natif, nullptr);
  ASSERT_TRUE(natif->DefinirClePriveePem(Pairs::Lire(pki.Chemin() / "serveur.key")));
  TRef<ICertificat> cert = CreerCertificat(natif, false);
  Demarrer(u"https://+:0/", u"", [&](TServeurConnexionHttp* s) { s->SetCertificat(cert.Get()); });
  const std::string curl = Pairs::ProgrammeRequis("curl", "curl") + " -s -D - --cacert '" +
                           autorite.Certificat().string() + "' ";
  for (const std::string hote : {"127.0.0.1", "[::1]"}) {
    SCOPED_TRACE(hote);
    const std::string base = "https://" + hote + ":" + std::to_string(FPort);
    const TReponseEssai page = LireReponse(Commande(curl + "--http1.1 " + base + "/page.html"));
    EXPECT_EQ(page.Statut, 200);
    EXPECT_EQ(page.Corps, "sûr");
    EXPECT_EQ(page.Entete("strict-transport-security"), "max-age=31536000; includeSubDomains");
    EXPECT_EQ(page.Entete("referrer-policy"), "strict-origin-when-cross-origin");
    const TReponseEssai style = LireReponse(Commande(curl + "--tlsv1.2 --tls-max 1.2 " + base + "/style.css"));
    EXPECT_EQ(style.Statut, 200);
    EXPECT_EQ(style.Entete("x-content-type-options"), "nosniff");
    EXPECT_FALSE(style.A("strict-transport-security"));
  }
  // ALPN offers only HTTP/1.1, whatever the client prefers.
  EXPECT_EQ(Commande(curl + "-o /dev/null -w '%{http_version}' --http2 https://127.0.0.1:" + std::to_string(FPort) +
                     "/page.html")
                .substr(0, 100)
                .find("1.1") != std::string::npos,
            true);
  const std::string python = Pairs::ProgrammeRequis("python3", "python3");
  const std::string script = "import requests; r = requests.get('https://localhost:" + std::to_string(FPort) +
                             "/page.html', verify='" + autorite.Certificat().string() +
                             "'); print(r.status_code, r.headers.get('Strict-Transport-Security'))";
  EXPECT_EQ(Commande(python + " -c \"" + script + "\""), "200 max-age=31536000; includeSubDomains\n")
      << "python3-requests is needed";
}

} // namespace
