// The project container over the small production console "WebProd"
// embedded in this program (web/tests/data/consolewebprod), and over
// projects of the test's own for the switch between production and debug
// projects and for the errors.
#include "http/console/ConteneurProjetsHttp.h"

#include "application/ParametresServiceWebAdmin.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ConteneurProjetsHttpTest {

std::string Octets(const std::unique_ptr<TStream>& AFlux) {
  if (!AFlux) return "<nil>";
  std::string r(static_cast<size_t>(AFlux->Size()), '\0');
  AFlux->SetPosition(0);
  AFlux->ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
  return r;
}

std::unique_ptr<TProjetHttp> ProjetProd() { return std::make_unique<TProjetHttpProd>(u"WebProd", true, TFichiersVirtuelsProjetHttp{}); }

// A project that says what the test tells it; debug projects are built whole
// once, then space by space.
class TProjetEssai : public TProjetHttp {
  QL_CLASSE(TProjetEssai, TProjetHttp)
public:
  TProjetEssai(bool AProd, std::vector<String> AErreurs = {}) : TProjetHttp({}), FErreursConstruction(std::move(AErreurs)) {
    FEstProjetProd = AProd;
    FInitialise = AProd;
  }
  void Construire(std::vector<String>* AErreurs) override {
    ++Constructions;
    FInitialise = true;
    if (AErreurs) AErreurs->insert(AErreurs->end(), FErreursConstruction.begin(), FErreursConstruction.end());
  }
  void ActualiserEspace(const String& ANomEspace, std::vector<String>* AErreurs) override {
    EspacesActualises.push_back(ANomEspace);
    if (AErreurs) AErreurs->insert(AErreurs->end(), ErreursEspace.begin(), ErreursEspace.end());
  }
  bool ExisteRessourceDUrl(const String&, String&) override { return false; }
  std::unique_ptr<TStream> GetRessourceDUrl(const String&) override { return nullptr; }
  bool ProjetValide() override { return true; }

  int Constructions = 0;
  std::vector<String> EspacesActualises;
  std::vector<String> ErreursEspace;

private:
  std::vector<String> FErreursConstruction;
};

// The dynamic options as a test sets them, put back afterwards.
struct TOptionsEssai {
  TOptionsEssai(bool ALectureRessource, bool AActualisation) : FAvant(OptionsCommunProduitsFichiersInternet) {
    OptionsCommunProduitsFichiersInternet.ActiverLectureRessource = ALectureRessource;
    OptionsCommunProduitsFichiersInternet.ActualisationProjetSurRechargement = AActualisation;
  }
  ~TOptionsEssai() { OptionsCommunProduitsFichiersInternet = FAvant; }
  TypeOptionsCommunProduitsFichiersInternet FAvant;
};

TEST(ConteneurProjetsHttp, PageEtFichiersDeLEspaceEnProduction) {
  TConteneurProjetsHttp conteneur;
  conteneur.AjouterProjet(u"WebProd", ProjetProd(), true);
  EXPECT_EQ(conteneur.MessageErreursChargement(false), u"");
  auto* bureau = dynamic_cast<TEspaceHttpProd*>(conteneur.GetEspace(u"Bureau"));
  ASSERT_TRUE(bureau);
  const String defaut = bureau->GetCRC32_JS(u"default"), ext = bureau->GetCRC32_JS(u"ext");
  const String preDefer = bureau->GetCRC32_JS(u"predefer_default");
  const String agenda = bureau->GetCRC32_JS(u"agenda"), carnet = bureau->GetCRC32_JS(u"carnet");
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"bureau"),
            u"<script src=\"E_0_C_" + ext + u"_L_1036/bureau_ext.js\"></script>\r\n"
            u"<script src=\"E_0_C_" + defaut + u"_L_1036/bureau.js\"></script>\r\n"
            u"<script nonce=\"\">\r\n(function(){\r\n"
            u"const {deferLoadingScript} = require('deferLoadingScript.js')\r\n"
            u"deferLoadingScript.add ('agenda', ['E_0_C_" + preDefer + u"_L_1036/bureau_predefer_default.js','E_0_C_" +
                agenda + u"_L_1036/bureau_agenda.js']);\r\n"
            u"deferLoadingScript.add ('carnet', ['E_0_C_" + preDefer + u"_L_1036/bureau_predefer_default.js','E_0_C_" +
                carnet + u"_L_1036/bureau_carnet.js']);\r\n"
            u"}())\r\n</script>\r\n");
  // Without deferred groups, no inline script; without separate deferred
  // groups, none written.
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"poche").find(u"<script nonce"), String::npos);
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"bureau", false, u"", u"").find(u"deferLoadingScript"), String::npos);
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"inconnu"), u"");
  EXPECT_TRUE(bureau->ExisteFichierDIdentifiant(u"prod\\css\\bureau.css"));
  EXPECT_EQ(conteneur.ConstruireHtmlCss(u"bureau"), u"<link rel=\"stylesheet\" type=\"text/css\" href=\"E_0_C_" +
                                                        bureau->FContenusCss_CRC32.at(u"default") +
                                                        u"_L_1036/prod/css/bureau.css\">\r\n");

  // Lookups by number: the space first, then the projects' own files.
  String crc = u"x";
  EXPECT_TRUE(conteneur.ExisteFichierDUrl(0, u"bureau_ext.js", crc));
  EXPECT_EQ(crc, u"");
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(0, u"bureau_ext.js")), Octets(bureau->GetStreamDUrl(u"bureau_ext.js")));
  EXPECT_TRUE(conteneur.ExisteFichierDUrl(7, u"images\\fond.png", crc));
  EXPECT_EQ(crc.size(), 64u);
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(7, u"images\\fond.png")), "\x89PNG\r\n\x1a\nfond");
  EXPECT_FALSE(conteneur.ExisteFichierDUrl(7, u"bureau.js", crc)) << "another space's bundle";
  EXPECT_FALSE(conteneur.ExisteFichierDUrl(3, u"bureau.js", crc));
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(3, u"bureau.js")), "<nil>");
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(u"bureau.js")), Octets(bureau->GetStreamDUrl(u"bureau.js")));
  EXPECT_EQ(conteneur.NomEspaceDeNumero(7), u"poche");
  EXPECT_EQ(conteneur.NumeroEspaceDeNom(u"POCHE"), 7u);
  EXPECT_EQ(conteneur.GetListeGroupesJS(u"bureau", true),
            (std::vector<String>{u"ext", u"default", u"agenda", u"carnet", u"predefer_default"}));
  // Production pages never carry the error script.
  EXPECT_EQ(conteneur.ConstruireScriptJSErreursProjet(), u"");
}

TEST(ConteneurProjetsHttp, BasculeProductionEtJumeauxDeDeveloppement) {
  TConteneurProjetsHttp conteneur;
  conteneur.AjouterProjet(u"A", std::make_unique<TProjetEssai>(true), true);
  auto debugA = std::make_unique<TProjetEssai>(false);
  TProjetEssai* a = debugA.get();
  conteneur.AjouterProjet(u"A", std::move(debugA), false);
  conteneur.AjouterProjet(u"B", std::make_unique<TProjetEssai>(false), true);
  EXPECT_EQ(a->Constructions, 0) << "built on the first reload only";

  const struct {
    bool LectureRessource;
    bool A, ADev, BDev;
  } cas[] = {
      {true, true, false, true},  // B has no production twin
      {false, false, true, true},
      {true, true, false, true},
  };
  for (const auto& c : cas) {
    TOptionsEssai options(c.LectureRessource, false);
    TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"A", u"x");
    EXPECT_EQ(conteneur.EnProduction(), c.LectureRessource);
    EXPECT_EQ(conteneur.ProjetActif(u"A"), c.A);
    EXPECT_EQ(conteneur.ProjetActif(u"A-dev"), c.ADev);
    EXPECT_EQ(conteneur.ProjetActif(u"B-dev"), c.BDev);
  }
  EXPECT_EQ(a->Constructions, 0) << "no refresh asked";
}

TEST(ConteneurProjetsHttp, ErreursDuDeveloppementEtScriptQuiLesMontre) {
  TConteneurProjetsHttp conteneur;
  std::vector<std::pair<String, String>> messages;
  conteneur.SetCallbackMessage([&](const String& ATitre, const String& AMessage) { messages.emplace_back(ATitre, AMessage); });
  conteneur.AjouterProjet(u"P", std::make_unique<TProjetEssai>(true, std::vector<String>{u"un", u"deux"}), true);
  EXPECT_EQ(conteneur.MessageErreursChargement(false), u"un\r\ndeux\r\n\r\n");

  auto debug = std::make_unique<TProjetEssai>(false, std::vector<String>{u"dit \"non\" \\ ici", u"</script><b>\u2028"});
  TProjetEssai* d = debug.get();
  conteneur.AjouterProjet(u"P", std::move(debug), false);
  EXPECT_EQ(conteneur.MessageErreursChargement(true), u"un\r\ndeux\r\n\r\n");

  TOptionsEssai options(false, true);
  TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"P", u"admin");
  EXPECT_EQ(d->Constructions, 1);
  const String attendu = u"dit \"non\" \\ ici\r\n</script><b>\u2028\r\n\r\n";
  ASSERT_EQ(messages, (std::vector<std::pair<String, String>>{{u"Erreur Projet DEBUG", attendu}}));
  // Kept for the page, shown there once; nothing in it can end the page's
  // script element.
  EXPECT_EQ(conteneur.ConstruireScriptJSErreursProjet(u"P"),
            u"assert(false, \"dit \\\"non\\\" \\\\ ici\\n\\u003c/script>\\u003cb>\\u2028\\n\\n\");");
  EXPECT_EQ(conteneur.ConstruireScriptJSErreursProjet(u"P"), u"");

  // Afterwards only the named space is rebuilt.
  d->ErreursEspace = {u"trois"};
  TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"P", u"admin");
  EXPECT_EQ(d->Constructions, 1);
  EXPECT_EQ(d->EspacesActualises, std::vector<String>{u"admin"});
  EXPECT_EQ(conteneur.MessageErreursChargement(true), u"Espace admin:\r\ntrois\r\n\r\n");
  EXPECT_EQ(messages.size(), 2u);
}

} // namespace ConteneurProjetsHttpTest
