// The project container over the small production console "WebProd"
// embedded in this program (web/tests/data/consolewebprod), and over
// projects of the test's own for the switch between production and debug
// projects and for the errors.
#include "http/console/ConteneurProjetsHttp.h"

#include "application/ParametresServiceWebAdmin.h"
#include "foundation/UtilitairesSysteme.h"
#include "http/server/CompresseurHttp.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ConteneurProjetsHttpTest {

// A missing stream gives "<nil>", so a test can tell a file that was not found from an empty one,
// and a failed comparison prints something readable.
std::string Octets(const std::unique_ptr<TStream>& AFlux) {
  if (!AFlux) return "<nil>";
  TBytesStream copie;
  copie.LoadFromStream(*AFlux);
  return std::string(copie.Bytes().begin(), copie.Bytes().end());
}

// A new project at each call, because the container takes ownership of the one it is given.
std::unique_ptr<TProjetHttp> ProjetProd() {
  return std::make_unique<TProjetHttpProd>(u"WebProd", true, TFichiersVirtuelsProjetHttp{});
}

// A project that says what the test tells it; debug projects are built whole
// once, then space by space.
class TProjetEssai : public TProjetHttp {
  QL_CLASSE(TProjetEssai, TProjetHttp)
public:
  // A production project starts out initialised, a debug one does not; that difference is what
  // makes the first refresh of a debug project a whole build. AErreurs is what every later call of
  // Construire will report.
  TProjetEssai(bool AProd, std::vector<String> AErreurs = {})
      : TProjetHttp({}), FErreursConstruction(std::move(AErreurs)) {
    FEstProjetProd = AProd;
    FInitialise = AProd;
  }
  // Sets FInitialise, after which a refresh goes through ActualiserEspace instead. Errors are
  // added after those the caller already has, and a null list is accepted.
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
  // Can be changed during a test, unlike FErreursConstruction, which is fixed when the project is
  // created.
  std::vector<String> ErreursEspace;

private:
  std::vector<String> FErreursConstruction;
};

// The dynamic options as a test sets them, put back afterwards.
struct TOptionsEssai {
  // FAvant is copied in the initialiser list, before the body touches the global options; copying
  // later would save the changed values.
  TOptionsEssai(bool ALectureRessource, bool AActualisation) : FAvant(OptionsCommunProduitsFichiersInternet) {
    OptionsCommunProduitsFichiersInternet.ActiverLectureRessource = ALectureRessource;
    OptionsCommunProduitsFichiersInternet.ActualisationProjetSurRechargement = AActualisation;
  }
  // Runs even when an ASSERT leaves the test early, so the global options do not leak into the
  // next test.
  ~TOptionsEssai() { OptionsCommunProduitsFichiersInternet = FAvant; }
  TypeOptionsCommunProduitsFichiersInternet FAvant;
};

TEST(ConteneurProjetsHttp, PageEtFichiersDeLEspaceEnProduction) {
  TConteneurProjetsHttp conteneur;
  conteneur.AjouterProjet(u"WebProd", ProjetProd(), true);
  EXPECT_EQ(conteneur.MessageErreursChargement(false), u"");
  // Asked for in mixed case here and in lower case below: the name of a space is found whatever
  // its case.
  auto* admin = dynamic_cast<TEspaceHttpProd*>(conteneur.GetEspace(u"AdministrationRoduruziva"));
  ASSERT_TRUE(admin);
  // The checksums are read from the space, so the expected URLs follow the embedded bundles when
  // their content changes.
  const String defaut = admin->GetCRC32_JS(u"default"), ext = admin->GetCRC32_JS(u"ext");
  const String preDefer = admin->GetCRC32_JS(u"predefer_default");
  const String agenda = admin->GetCRC32_JS(u"agenda"), carnet = admin->GetCRC32_JS(u"carnet");
  // Prefix of each bundle's URL, with the space's number and the bundle's checksum: "AB12" would
  // give "E_0_C_AB12_L_1036/". Number 0 is the administration space, as the lookups below confirm.
  const auto e0 = [](const String& ACrc) { return u"E_0_C_" + ACrc + u"_L_1036/"; };
  // The order matters: "ext" comes before "default", and both are plain script elements. The
  // deferred groups are only registered, each with the shared "predefer_default" bundle listed
  // ahead of its own file.
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"administrationroduruziva"),
            u"<script src=\"" + e0(ext) + u"administrationroduruziva_ext.js\"></script>\r\n"
            u"<script src=\"" + e0(defaut) + u"administrationroduruziva.js\"></script>\r\n"
            u"<script nonce=\"\">\r\n(function(){\r\n"
            u"const {deferLoadingScript} = require('deferLoadingScript.js')\r\n"
            u"deferLoadingScript.add ('agenda', ['" + e0(preDefer) + u"administrationroduruziva_predefer_default.js','" +
                e0(agenda) + u"administrationroduruziva_agenda.js']);\r\n"
            u"deferLoadingScript.add ('carnet', ['" + e0(preDefer) + u"administrationroduruziva_predefer_default.js','" +
                e0(carnet) + u"administrationroduruziva_carnet.js']);\r\n"
            u"}())\r\n</script>\r\n");
  // Without deferred groups, no inline script; without separate deferred
  // groups, none written.
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"poche").find(u"<script nonce"), String::npos);
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"administrationroduruziva", false, u"", u"").find(u"deferLoadingScript"),
            String::npos);
  // An unknown space gives an empty string, not an error.
  EXPECT_EQ(conteneur.ConstruireHtmlJs(u"inconnu"), u"");
  // The style bundle's URL: the style path and the space's name.
  EXPECT_EQ(conteneur.ConstruireHtmlCss(u"administrationroduruziva"),
            u"<link rel=\"stylesheet\" type=\"text/css\" href=\"" + e0(admin->FContenusCss_CRC32.at(u"default")) +
                u"administrationroduruziva/css/administrationroduruziva.css\">\r\n");

  // Lookups by number: the space first, then the projects' own files.
  String crc = u"x";
  EXPECT_TRUE(conteneur.ExisteFichierDUrl(0, u"administrationroduruziva_ext.js", crc));
  // crc was set to "x" beforehand to show that the call overwrites it: a space's bundle leaves it
  // empty, while a project's own file, further down, fills it with 64 characters.
  EXPECT_EQ(crc, u"");
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(0, u"administrationroduruziva_ext.js")),
            Octets(admin->GetStreamDUrl(u"administrationroduruziva_ext.js")));
  // Backslashes and capitals in the path are accepted, and the overload without a checksum gives
  // the same kind of answer.
  EXPECT_TRUE(conteneur.ExisteFichierDUrl(0, u"AdministrationRoduruziva\\css\\administrationroduruziva.css"));
  EXPECT_TRUE(conteneur.ExisteFichierDUrl(7, u"images\\fond.png", crc));
  EXPECT_EQ(crc.size(), 64u);
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(7, u"images\\fond.png")), "\x89PNG\r\n\x1a\nfond");
  EXPECT_FALSE(conteneur.ExisteFichierDUrl(7, u"administrationroduruziva.js", crc)) << "another space's bundle";
  EXPECT_FALSE(conteneur.ExisteFichierDUrl(3, u"administrationroduruziva.js", crc));
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(3, u"administrationroduruziva.js")), "<nil>");
  // Without a space number the bundle is found by its name alone, with the same bytes.
  EXPECT_EQ(Octets(conteneur.GetStreamDUrl(u"administrationroduruziva.js")),
            Octets(admin->GetStreamDUrl(u"administrationroduruziva.js")));
  EXPECT_EQ(conteneur.NomEspaceDeNumero(7), u"poche");
  EXPECT_EQ(conteneur.NumeroEspaceDeNom(u"POCHE"), 7u);
  // Vectors are compared in order, so this also fixes the sequence of the groups, with the shared
  // deferred bundle last.
  EXPECT_EQ(conteneur.GetListeGroupesJS(u"administrationroduruziva", true),
            (std::vector<String>{u"ext", u"default", u"agenda", u"carnet", u"predefer_default"}));
  // Production pages never carry the error script.
  EXPECT_EQ(conteneur.ConstruireScriptJSErreursProjet(), u"");
}

// Counts its work; its "compressed" form is the bytes reversed.
class TCompresseurCompteur : public TImplemente<TObjetInterfacable, ICompresseurHttp> {
  QL_CLASSE(TCompresseurCompteur, TObjetInterfacable)
public:
  bool Accepte(const String&) override { return true; }
  bool AccepteGenerique(const TListeFormatsCompressionHttp*) override { return true; }
  // Reversing is enough to tell the compressed form from the original, and the test can undo it
  // without a decompressor.
  void Compresser(TBytes& ADonnees) override {
    ++Appels;
    std::reverse(ADonnees.begin(), ADonnees.end());
  }
  int Appels = 0;
};

TEST(ConteneurProjetsHttp, RegroupementCompresseUneFoisPourToutesLesReponses) {
  TConteneurProjetsHttp conteneur;
  conteneur.AjouterProjet(u"WebProd", ProjetProd(), true);
  TRef<TCompresseurCompteur> compresseur(Nouveau<TCompresseurCompteur>());
  std::string forme;
  for (int requete = 0; requete < 3; ++requete) {
    std::unique_ptr<TStream> flux = conteneur.GetStreamDUrl(0, u"administrationroduruziva.js");
    // The stream offers this second interface itself; the pointer is borrowed from flux and is
    // valid only while flux lives, that is within one turn of the loop.
    auto* memorisee = dynamic_cast<IFluxCompressionMemorisee*>(flux.get());
    ASSERT_TRUE(memorisee);
    const TBytes octets = memorisee->FormeCompressee(compresseur.Get());
    // Read backwards, the reversed bytes give the original again, which must equal the plain
    // stream.
    forme.assign(octets.rbegin(), octets.rend());
    EXPECT_EQ(forme, Octets(flux));
  }
  // Three requests with three separate streams but a single compression: the result is kept by the
  // container's side, not by the stream. Compressing per response would count 3.
  EXPECT_EQ(compresseur->Appels, 1);
}

// The bundle goes out as the container keeps it, in each coding: every
// response points at the same kept bytes, which stay alive with the body
// even once the container is gone.
TEST(ConteneurProjetsHttp, RegroupementEnvoyeSansCopieDansChaqueCodage) {
  // Only gzip is registered below. A lone "*" therefore gets gzip, whereas "br, *" names a coding
  // the server lacks and is expected to go out uncompressed.
  const struct {
    const char16_t* Accepte;
    bool Compresse;
  } cas[] = {{u"gzip", true}, {u"identity", false}, {u"*", true}, {u"br, *", false}};
  for (const auto& [accepte, compresseAttendu] : cas) {
    SCOPED_TRACE(U8(accepte));
    // Held by pointer so that it can be destroyed before the test ends, and created anew for each
    // case so that no kept form carries over from the one before.
    auto conteneur = std::make_unique<TConteneurProjetsHttp>();
    conteneur->AjouterProjet(u"WebProd", ProjetProd(), true);
    TGestionnaireCompresseursHttp gestionnaire;
    gestionnaire.AjouterCompresseur(Nouveau<TCompresseurGZip>());
    gestionnaire.SetCompressionActive(true);
    const auto formats = TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(accepte);
    std::vector<TCorpsHttp> corps(3);
    std::string attendu;
    for (TCorpsHttp& c : corps) {
      std::unique_ptr<TStream> flux = conteneur->GetStreamDUrl(0, u"administrationroduruziva.js");
      String codage;
      bool compresse = false;
      ASSERT_TRUE(gestionnaire.CompresserStream(*flux, *formats, c, codage, compresse));
      EXPECT_EQ(compresse, compresseAttendu);
      // Octets is the body's own buffer; it stays empty because Donnees() shows bytes held
      // elsewhere.
      EXPECT_TRUE(c.Octets.empty()) << "copied";
      // A private copy, since decompression replaces the buffer it is given and the shared bytes
      // must stay as they are.
      TBytes octets(c.Donnees().begin(), c.Donnees().end());
      if (compresse) DecompresserOctets(octets, TypeFormatZLib::fzGZip);
      flux->SetPosition(0);
      EXPECT_EQ(std::string(octets.begin(), octets.end()), Octets(flux));
      // Filled from the first body only, as an independent copy to compare with once the container
      // is gone.
      if (attendu.empty()) attendu.assign(c.Donnees().begin(), c.Donnees().end());
      // Compares addresses, not content: equal bytes in a second buffer would fail. The first turn
      // compares a body with itself, the next two do the real work.
      EXPECT_EQ(c.Donnees().data(), corps[0].Donnees().data());
    }
    // The streams ended with their loop turns, so after this the bodies alone keep the bytes
    // alive.
    conteneur.reset();
    for (const TCorpsHttp& c : corps) EXPECT_EQ(std::string(c.Donnees().begin(), c.Donnees().end()), attendu);
  }
}

TEST(ConteneurProjetsHttp, BasculeProductionEtJumeauxDeDeveloppement) {
  TConteneurProjetsHttp conteneur;
  conteneur.AjouterProjet(u"A", std::make_unique<TProjetEssai>(true), true);
  auto debugA = std::make_unique<TProjetEssai>(false);
  // Taken before the move: the container owns the project from the next line on, and this pointer
  // stays usable as long as the container does.
  TProjetEssai* a = debugA.get();
  conteneur.AjouterProjet(u"A", std::move(debugA), false);
  conteneur.AjouterProjet(u"B", std::make_unique<TProjetEssai>(false), true);
  EXPECT_EQ(a->Constructions, 0) << "built on the first reload only";

  // The debug project of a name is known as that name plus "-dev". The third case repeats the
  // first to show that the switch also works on the way back from debug.
  const struct {
    bool LectureRessource;
    bool A, ADev, BDev;
  } cas[] = {
      {true, true, false, true},  // B has no production twin
      {false, false, true, true},
      {true, true, false, true},
  };
  for (const auto& c : cas) {
    // Lives for one turn of the loop. Refreshing is off, so the call below can only switch
    // projects, not build them.
    TOptionsEssai options(c.LectureRessource, false);
    TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"A", u"x");
    EXPECT_EQ(conteneur.EnProduction(), c.LectureRessource);
    EXPECT_EQ(conteneur.ProjetActif(u"A"), c.A);
    EXPECT_EQ(conteneur.ProjetActif(u"A-dev"), c.ADev);
    EXPECT_EQ(conteneur.ProjetActif(u"B-dev"), c.BDev);
  }
  // Even the case that made "A-dev" active did not build it: switching and building are separate
  // steps.
  EXPECT_EQ(a->Constructions, 0) << "no refresh asked";
}

TEST(ConteneurProjetsHttp, ErreursDuDeveloppementEtScriptQuiLesMontre) {
  TConteneurProjetsHttp conteneur;
  std::vector<std::pair<String, String>> messages;
  conteneur.SetCallbackMessage(
      [&](const String& ATitre, const String& AMessage) { messages.emplace_back(ATitre, AMessage); });
  conteneur.AjouterProjet(u"P", std::make_unique<TProjetEssai>(true, std::vector<String>{u"un", u"deux"}), true);
  // Each error ends with a line break and one more closes the block. The test project hands out
  // these errors only in Construire, so adding the production project has built it.
  EXPECT_EQ(conteneur.MessageErreursChargement(false), u"un\r\ndeux\r\n\r\n");

  // Characters that need care inside a script: quotes, a backslash, a closing script tag, and
  // U+2028, which JavaScript treats as a line separator.
  auto debug = std::make_unique<TProjetEssai>(false, std::vector<String>{u"dit \"non\" \\ ici", u"</script><b>\u2028"});
  TProjetEssai* d = debug.get();
  conteneur.AjouterProjet(u"P", std::move(debug), false);
  // The errors of the debug project are not there yet, because adding it does not build it.
  EXPECT_EQ(conteneur.MessageErreursChargement(true), u"un\r\ndeux\r\n\r\n");

  TOptionsEssai options(false, true);
  TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"P", u"admin");
  // The project was not initialised, so this first refresh builds it whole although a space was
  // named.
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
  // The options set above still hold. The project is now initialised, so only "admin" is refreshed
  // and the count of whole builds stays at 1.
  TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(&conteneur, u"P", u"admin");
  EXPECT_EQ(d->Constructions, 1);
  EXPECT_EQ(d->EspacesActualises, std::vector<String>{u"admin"});
  // Errors from a single space are headed by its name, which those of a whole build are not. The
  // earlier debug errors are not repeated.
  EXPECT_EQ(conteneur.MessageErreursChargement(true), u"Espace admin:\r\ntrois\r\n\r\n");
  EXPECT_EQ(messages.size(), 2u);
}

} // namespace ConteneurProjetsHttpTest
