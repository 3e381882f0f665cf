// Files served through the file handler base, and the server over TLS.
#include "foundation/DictionnaireExtensions.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"
#include "http/tests/ServeurHttpEssai.h"
#include "platform/crypto/CertificatNatif.h"
#include "security/Certificat.h"

#include <fstream>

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
