// The browser console's start page: the project's styles and scripts, and
// the options of its entry point kept inside their JSON whatever the
// profile the address carries.
#include "console/foundation/OptionsLibrairies.h"
#include "http/console/GenerationPageHtml.h"
#include "http/handlers/TraitementRequeteAdministrationADistance.h"
#include "http/tests/ServeurHttpEssai.h"

#include <gtest/gtest.h>

namespace AdministrationADistanceHttpTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TSourcePageEssai : public ISourcePageConsoleHttp {
public:
  String ConstruireHtmlCss(const String& AEspace) override { return u"<link href=\"" + AEspace + u".css\"/>\r\n"; }
  String ConstruireHtmlJs(const String& AEspace) override { return u"<script src=\"" + AEspace + u".js\"></script>\r\n"; }
  String ConstruireScriptJSErreursProjet(const String&) override { return Erreurs; }
  String Erreurs;
};

class AdministrationADistanceTest : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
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
  EXPECT_EQ(r.Corps,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n <head>\r\n"
            " <title>Console d'Administration du roduruziva</title>\r\n"
            "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\r\n"
            "<link href=\"AdministrationRoduruziva.css\"/>\r\n<script src=\"AdministrationRoduruziva.js\"></script>\r\n"
            " <script>\r\n(function(){\r\nconsole.error('e');\r\n"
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
    EXPECT_NE(r.Corps.find(std::string("Main(") + c.Options + ");"), std::string::npos) << c.Requete << "\n" << r.Corps;
    // One script element opened by the page, one closed.
    size_t fermetures = 0;
    for (size_t p = r.Corps.find("</script>"); p != std::string::npos; p = r.Corps.find("</script>", p + 1)) ++fermetures;
    EXPECT_EQ(fermetures, 2u) << c.Requete;
  }
  OptionsLibrairies.debug = true;
  EXPECT_NE(Get("/index.html").Corps.find("Main({\"modeOptimise\":true,\"gestionUpload\":true});"), std::string::npos);
}

} // namespace AdministrationADistanceHttpTest
