// The browser console's files: project files named by the page's URLs and
// resource files kept in memory, their cache headers and conditional
// answers, over a folder container watched by a counting decorator.
#include "application/ParametresServiceWebAdmin.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/console/ConteneurDossiersHttp.h"
#include "http/console/TraitementRequeteFichierHttp.h"
#include "http/tests/ServeurHttpEssai.h"

#include <sys/stat.h>

namespace {

using namespace QuorlinTest;
namespace fs = std::filesystem;

// MD5 of "abc", the content of the pictures below.
constexpr const char* Md5Abc = "900150983CD24FB0D6963F7D28E17F72";

class TLectureRessourceEssai {
public:
  explicit TLectureRessourceEssai(bool AActive) : FAvant(OptionsCommunProduitsFichiersInternet.ActiverLectureRessource) {
    OptionsCommunProduitsFichiersInternet.ActiverLectureRessource = AActive;
  }
  ~TLectureRessourceEssai() { OptionsCommunProduitsFichiersInternet.ActiverLectureRessource = FAvant; }

private:
  bool FAvant;
};

// Records every question the handlers ask, and can fail on demand.
class TConteneurCompteur : public IConteneurProjetsHttp {
public:
  explicit TConteneurCompteur(IConteneurProjetsHttp* AReel) : FReel(AReel) {}
  using IConteneurProjetsHttp::ExisteFichierDUrl;
  bool ExisteFichierDUrl(uint32_t AEspace, const String& AUrl, String& ACRC32) override {
    Questions.push_back("existe " + std::to_string(AEspace) + " " + U8(AUrl));
    return FReel->ExisteFichierDUrl(AEspace, AUrl, ACRC32);
  }
  std::unique_ptr<TStream> GetStreamDUrl(uint32_t AEspace, const String& AUrl) override {
    Questions.push_back("flux " + std::to_string(AEspace) + " " + U8(AUrl));
    return FReel->GetStreamDUrl(AEspace, AUrl);
  }
  std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) override {
    Questions.push_back("flux " + U8(AUrl));
    if (Lever) throw EFOpenError(u"disque illisible");
    return FReel->GetStreamDUrl(AUrl);
  }
  std::vector<std::string> Questions;
  bool Lever = false;

private:
  IConteneurProjetsHttp* FReel;
};

void EcrireFichier(const fs::path& AFichier, const std::string& AContenu) {
  fs::create_directories(AFichier.parent_path());
  Pairs::Ecrire(AFichier, AContenu);
}

// gzip under a coding of its own, counting its work.
class TCompresseurCompteur : public TCompresseurGZip {
  QL_CLASSE(TCompresseurCompteur, TCompresseurGZip)
public:
  bool Accepte(const String& ANomFormat) override { return ANomFormat == u"x-compte"; }
  void Compresser(TBytes& ADonnees) override {
    ++Compressions;
    TCompresseurGZip::Compresser(ADonnees);
  }
  int Compressions = 0;
};

std::string DateHttp(TDateTime ADate) { return U8(TUtilitaireConnexionHttp::RFC1123_Date(ADate)); }

class FichiersConsoleHttp : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    const fs::path d = FDossier.Chemin();
    EcrireFichier(d / "e2" / "js" / "app.js", "espace 2");
    EcrireFichier(d / "e2" / "img" / "logo.png", "abc");
    EcrireFichier(d / "e2" / "doc.html", "<p>");
    EcrireFichier(d / "e0" / "js" / "app.js", "espace 0");
    EcrireFichier(d / "res" / "commun.css", "p{}");
    EcrireFichier(d / "res" / "FichiersRessource" / "logo.png", "abc");
    EcrireFichier(d / "res" / "FichiersRessource" / "script.js", std::string(4000, 'x'));
    EcrireFichier(d / "secret.txt", "secret");
    FDossiers = std::make_unique<TConteneurDossiersHttp>(U((d / "res").string()));
    FDossiers->AjouterEspace(2, U((d / "e2").string()));
    FDossiers->AjouterEspace(0, U((d / "e0").string()));
    FConteneur = std::make_unique<TConteneurCompteur>(FDossiers.get());
    FPublie = Nouveau<TTraitementRequeteFichierHttpPublie>(FConteneur.get());
    FRessources = Nouveau<TTraitementRequeteFichiersDll>(FConteneur.get());
    FAiguilleur->AjouterFiltre(new TFiltreRequeteFichiersDll(TypeGenreRequeteHttp::GRH_Get), FRessources.Get());
    FAiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get, FPublie.Get());
    Demarrer();
  }
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    FPublie = nullptr;
    FRessources = nullptr;
  }
  size_t LecturesRessources() const {
    return static_cast<size_t>(std::count_if(FConteneur->Questions.begin(), FConteneur->Questions.end(),
                                             [](const std::string& q) { return q.rfind("flux F", 0) == 0; }));
  }

  Pairs::TDossier FDossier{"console"};
  TLectureRessourceEssai FLecture{true};
  std::unique_ptr<TConteneurDossiersHttp> FDossiers;
  std::unique_ptr<TConteneurCompteur> FConteneur;
  TRef<TTraitementRequeteFichierHttpPublie> FPublie;
  TRef<TTraitementRequeteFichiersDll> FRessources;
};

TEST(DecomposerUrl, SegmentDEspace) {
  struct TCas {
    const char16_t* Url;
    const char16_t* Chemin;
    uint32_t Espace;
    const char16_t* Code;
  };
  const TCas cas[] = {
      {u"/E_2_C_x_L_1036/js/a.js", u"js\\a.js", 2, u"x"},
      {u"/E_3_C_0_L_1036/a.css", u"a.css", 3, u"0"},
      {u"/E_7/a.js", u"a.js", 7, u"0"},
      {u"/E_12_L_1036/a.js", u"a.js", 12, u"0"},
      // Not a number: the whole path with its leading separator, space 0,
      // but the code that was found.
      {u"/E_x_C_k_L_1036/a.js", u"\\E_x_C_k_L_1036\\a.js", 0, u"k"},
      {u"/E_-1/a.js", u"\\E_-1\\a.js", 0, u"0"},
      {u"/E_4294967296/a.js", u"\\E_4294967296\\a.js", 0, u"0"},
      {u"/E_4294967295/a.js", u"a.js", 4294967295u, u"0"},
      // Not a space segment: the path without its leading separator.
      {u"/e_2_C_x_L_1036/a.js", u"e_2_C_x_L_1036\\a.js", 0, u"0"},
      {u"/js/a.js", u"js\\a.js", 0, u"0"},
      {u"/a.js", u"a.js", 0, u"0"},
      {u"/E_2_C_x_L_1036", u"", 2, u"x"},
      {u"", u"", 0, u"0"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Url));
    uint32_t espace = 99;
    String code;
    EXPECT_EQ(TTraitementRequeteFichierHttp::DecomposerUrl(c.Url, espace, code), c.Chemin);
    EXPECT_EQ(espace, c.Espace);
    EXPECT_EQ(code, c.Code);
  }
}

TEST(FiltreRequeteFichiersDll, PrefixeSansEgardALaCasse) {
  TFiltreRequeteFichiersDll filtre(TypeGenreRequeteHttp::GRH_Get);
  EXPECT_EQ(filtre.GetGenreRequete(), TypeGenreRequeteHttp::GRH_Get);
  for (const char16_t* oui : {u"/FichiersRessource/a.png", u"/fichiersressource/x/y.svg", u"/FICHIERSRESSOURCE/"})
    EXPECT_TRUE(filtre.EstConcernePar(nullptr, oui)) << U8(oui);
  for (const char16_t* non : {u"/x/FichiersRessource/a.png", u"/FichiersRessource", u"FichiersRessource/a.png",
                              u"/FichiersRessources/a.png"})
    EXPECT_FALSE(filtre.EstConcernePar(nullptr, non)) << U8(non);
}

TEST(ConteneurDossiersHttp, CleDeChemin) {
  const std::pair<const char16_t*, const char16_t*> cas[] = {
      {u"Js\\App.JS", u"js/app.js"}, {u"\\a//b\\", u"a/b"},     {u"a\\..\\b", u""},
      {u"..", u""},                  {u"a\\.\\b", u""},         {u"C:\\x", u""},
      {u"a.js:flux", u""},           {u"a...b.js", u"a...b.js"}};
  for (const auto& [url, cle] : cas) EXPECT_EQ(TConteneurDossiersHttp::CleChemin(url), cle) << U8(url);
  EXPECT_EQ(TConteneurDossiersHttp::CleChemin(String(u"a\0b", 3)), u"");
}

TEST_F(FichiersConsoleHttp, FichierDUnEspaceAvecSonCodeEtSesEntetes) {
  const TReponseEssai r = Get("/E_2_C_x_L_1036/js/app.js");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Corps, "espace 2");
  EXPECT_EQ(r.Entete("content-type"), "application/x-javascript; charset=UTF-8");
  EXPECT_EQ(r.Entete("cache-control"), "max-age=31536000");
  EXPECT_EQ(r.Entete("vary"), "Accept-Encoding");
  EXPECT_FALSE(r.A("etag"));
  EXPECT_EQ(r.Entete("last-modified"), DateHttp(FPublie->DateProgramme()));
  EXPECT_EQ(r.Entete("expires"), DateHttp(FPublie->DateProgramme() + 365));
  EXPECT_EQ(FConteneur->Questions, (std::vector<std::string>{"existe 2 js\\app.js", "existe 2 js\\app.js",
                                                             "flux 2 js\\app.js"}));

  // The same path without a space segment is space 0's; a space without the
  // file falls back to the projects' resources.
  EXPECT_EQ(Get("/js/app.js").Corps, "espace 0");
  const TReponseEssai css = Get("/E_2_C_x_L_1036/commun.css");
  EXPECT_EQ(css.Statut, 200);
  EXPECT_EQ(css.Entete("content-type"), "text/css");
  EXPECT_EQ(Get("/E_2_C_x_L_1036/absent.js").Statut, 404);

  // Any other extension is kept as long as scripts.
  EXPECT_EQ(Get("/E_2_C_x_L_1036/doc.html").Entete("cache-control"), "max-age=31536000");
}

TEST_F(FichiersConsoleHttp, DateDuProgrammeEnSecondesEntieres) {
  struct stat etat {};
  ASSERT_EQ(::stat("/proc/self/exe", &etat), 0);
  const int64_t ms = DateTimeVersUtcMs(FPublie->DateProgramme(), false);
  EXPECT_EQ(ms % 1000, 0);
  EXPECT_EQ(ms / 1000 - int64_t(134774) * 86400, static_cast<int64_t>(etat.st_mtim.tv_sec));
}

TEST_F(FichiersConsoleHttp, ImageAvecEntityTagEtReponses304) {
  const TReponseEssai r = Get("/E_2_C_x_L_1036/img/logo.png");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Entete("etag"), std::string("\"") + Md5Abc + "\"");
  EXPECT_EQ(r.Entete("cache-control"), "max-age=2592000");
  EXPECT_EQ(r.Entete("expires"), DateHttp(FPublie->DateProgramme() + 30));
  EXPECT_EQ(r.Entete("content-type"), "image/png");

  const std::string recent = "If-Modified-Since: " + r.Entete("last-modified") + "\r\n";
  const std::string ancien = "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n";
  const std::string etag = "If-None-Match: " + r.Entete("etag") + "\r\n";
  struct TCas {
    std::string Entetes;
    int Statut;
  };
  const TCas cas[] = {
      {etag + recent, 304},
      {etag, 304},
      // The tag decides, whatever If-Modified-Since says.
      {etag + ancien, 304},
      {"If-None-Match: W/\"autre\", \"" + std::string(Md5Abc) + "\"\r\n", 304},
      {"If-None-Match: \"900150983cd24fb0d6963f7d28e17f72\"\r\n", 304},
      {"If-None-Match: *\r\n", 304},
      {"If-None-Match: \"autre\"\r\n" + recent, 200},
      {recent, 304},
      {ancien, 200},
      {"If-Modified-Since: hier\r\n", 200},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Entetes);
    const TReponseEssai reponse = Get("/E_2_C_x_L_1036/img/logo.png", c.Entetes);
    EXPECT_EQ(reponse.Statut, c.Statut);
    if (c.Statut == 304) {
      EXPECT_TRUE(reponse.Corps.empty());
    }
  }
  // A script has no tag: only the date counts.
  EXPECT_EQ(Get("/E_2_C_x_L_1036/js/app.js", recent).Statut, 304);
}

TEST_F(FichiersConsoleHttp, SansLectureRessourceRienNEstGardeParLeNavigateur) {
  TLectureRessourceEssai developpement(false);
  const TReponseEssai base = Get("/E_2_C_x_L_1036/img/logo.png");
  const std::string conditions = "If-Modified-Since: " + base.Entete("last-modified") + "\r\nIf-None-Match: \"" +
                                 Md5Abc + "\"\r\n";
  for (const char* url : {"/E_2_C_x_L_1036/js/app.js", "/E_2_C_x_L_1036/img/logo.png", "/FichiersRessource/logo.png"}) {
    SCOPED_TRACE(url);
    const TReponseEssai r = Get(url, conditions);
    EXPECT_EQ(r.Statut, 200);
    EXPECT_EQ(r.Entete("cache-control"), "no-cache");
    EXPECT_EQ(r.Entete("pragma"), "no-cache");
  }
  EXPECT_EQ(Get("/E_2_C_x_L_1036/js/app.js", conditions).Entete("content-type"),
            "application/x-javascript; charset=UTF-8");
}

TEST(TraitementRequeteFichierHttp, CheminDemandeSur) {
  for (const char16_t* oui : {u"/js/a.js", u"/E_2_C_x_L_1036/js/a.js", u"/a...b.js", u"/a/./b.js", u"/", u""})
    EXPECT_TRUE(TTraitementRequeteFichierHttp::EstCheminDemandeSur(oui)) << U8(oui);
  for (const char16_t* non : {u"/..", u"/a/../b", u"/a\\..\\b", u"//etc/passwd", u"/\\etc", u"/C:/x",
                              u"/a/c:\\x", u"/x/Z:"})
    EXPECT_FALSE(TTraitementRequeteFichierHttp::EstCheminDemandeSur(non)) << U8(non);
  EXPECT_FALSE(TTraitementRequeteFichierHttp::EstCheminDemandeSur(String(u"/a\0.js", 6)));
}

TEST_F(FichiersConsoleHttp, CheminsQuiSortentDeLArborescenceRefuses) {
  // ".." and NUL are refused by the server before any handler (400); the
  // handlers refuse what would be absolute or name a drive (404).
  const std::pair<const char*, int> cas[] = {
      {"/E_2_C_x_L_1036/../../secret.txt", 400},
      {"/E_2_C_x_L_1036/%2e%2e/%2E%2E/secret.txt", 400},
      {"/E_2_C_x_L_1036/..%5c..%5csecret.txt", 400},
      {"/js/app.js%00.png", 400},
      {"/FichiersRessource/%2e%2e/x", 400},
      {"/FichiersRessource/..%5c..%5csecret.txt", 400},
      {"//etc/passwd", 404},
      {"/%2fetc/passwd", 404},
      {"/C:/secret.txt", 404},
      {"/FichiersRessource/c:%5csecret.txt", 404},
  };
  for (const auto& [url, statut] : cas) {
    SCOPED_TRACE(url);
    FConteneur->Questions.clear();
    EXPECT_EQ(Get(url).Statut, statut);
    // Refused before the container is asked.
    EXPECT_TRUE(FConteneur->Questions.empty()) << FConteneur->Questions.front();
  }
}

TEST_F(FichiersConsoleHttp, RessourceLueUneFoisPuisServieDeLaMemoire) {
  const TReponseEssai r = Get("/FichiersRessource/logo.png");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Corps, "abc");
  EXPECT_EQ(r.Entete("etag"), std::string("\"") + Md5Abc + "\"");
  EXPECT_EQ(r.Entete("content-type"), "image/png");
  EXPECT_EQ(r.Entete("cache-control"), "max-age=2592000");
  EXPECT_EQ(r.Entete("expires"), DateHttp(FRessources->DateProgramme() + 30));
  EXPECT_EQ(r.Entete("last-modified"), DateHttp(FRessources->DateProgramme()));
  EXPECT_EQ(r.Entete("vary"), "Accept-Encoding");
  EXPECT_EQ(FConteneur->Questions, std::vector<std::string>{"flux FichiersRessource\\logo.png"});

  // The second request, in another case or with a "." segment, is answered
  // from memory, even once the file is gone.
  fs::remove(FDossier.Chemin() / "res" / "FichiersRessource" / "logo.png");
  for (const char* url : {"/FichiersRessource/logo.png", "/fichiersressource/LOGO.PNG", "/FichiersRessource/./logo.png"}) {
    SCOPED_TRACE(url);
    const TReponseEssai encore = Get(url);
    EXPECT_EQ(encore.Statut, 200);
    EXPECT_EQ(encore.Corps, "abc");
    EXPECT_EQ(encore.Entete("etag"), r.Entete("etag"));
  }
  const TReponseEssai inchange = Get("/FichiersRessource/logo.png", "If-None-Match: " + r.Entete("etag") + "\r\n");
  EXPECT_EQ(inchange.Statut, 304);
  EXPECT_TRUE(inchange.Corps.empty());
  EXPECT_EQ(LecturesRessources(), 1u);

  // Only files found are kept: an absent one is asked for each time.
  EXPECT_EQ(Get("/FichiersRessource/absent.png").Statut, 404);
  EXPECT_EQ(Get("/FichiersRessource/absent.png").Statut, 404);
  EXPECT_EQ(LecturesRessources(), 3u);
}

TEST_F(FichiersConsoleHttp, RessourceCompresseeEtEchecEn404) {
  const TReponseEssai r = Get("/FichiersRessource/script.js", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Entete("content-encoding"), "gzip");
  EXPECT_EQ(r.Corps.substr(0, 2), "\x1f\x8b");
  EXPECT_LT(r.Corps.size(), 4000u);
  EXPECT_EQ(r.Entete("etag").size(), 34u);
  // The same bytes again, whole, for a client without compression.
  EXPECT_EQ(Get("/FichiersRessource/script.js").Corps, std::string(4000, 'x'));

  // Compressed once: the later responses take the same bytes from memory.
  TRef<TCompresseurCompteur> compteur = Nouveau<TCompresseurCompteur>();
  FCompresseurs.AjouterCompresseur(compteur.Get());
  const TReponseEssai premiere = Get("/FichiersRessource/script.js", "Accept-Encoding: x-compte\r\n");
  const TReponseEssai seconde = Get("/FichiersRessource/script.js", "Accept-Encoding: x-compte\r\n");
  EXPECT_EQ(premiere.Entete("content-encoding"), "x-compte");
  EXPECT_EQ(seconde.Corps, premiere.Corps);
  EXPECT_EQ(seconde.Corps, r.Corps);
  EXPECT_EQ(compteur->Compressions, 1);
  // Compression switched off on the site is still obeyed.
  FCompresseurs.SetCompressionActive(false);
  EXPECT_FALSE(Get("/FichiersRessource/script.js", "Accept-Encoding: gzip\r\n").A("content-encoding"));

  // A container that fails gives "not found", never a server error.
  FConteneur->Lever = true;
  EXPECT_EQ(Get("/FichiersRessource/autre.png").Statut, 404);
}

} // namespace
