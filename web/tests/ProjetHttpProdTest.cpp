// The production project built from the small console "WebProd" embedded in
// this program (web/tests/data/consolewebprod): two spaces, one mobile, a
// default and an "ext" group, two deferred groups sharing a pre-defer group,
// a style bundle, a file served directly and an image of the program.
#include "web/projects/ProjetHttp.h"

#include "foundation/MethodesMathematique.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Quorlin;

namespace ProjetHttpProdTest {

// The stream is rewound before it is read, so the result does not depend on where its position
// stood. A null stream becomes the text "<nil>", which lets a test tell "nothing served" from an
// empty file.
std::string Octets(const std::unique_ptr<TStream>& AFlux) {
  if (!AFlux) return "<nil>";
  std::string r(static_cast<size_t>(AFlux->Size()), '\0');
  AFlux->SetPosition(0);
  AFlux->ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
  return r;
}

// Expected values are built from the embedded files themselves, so the tests hold no copy of their
// text. A name that is not embedded would show up as "<nil>" in the comparison.
std::string Embarque(StringView ANomFichier) { return Octets(TEspaceHttp::RessourceWeb(ANomFichier)); }

// "traductions.js" as the server generates it, with a text of our choice.
class TFichierVirtuelEssai : public TImplemente<TObjetInterfacable, IFichierVirtuelProjetHttp> {
  QL_CLASSE(TFichierVirtuelEssai, TObjetInterfacable)
public:
  // Read by GetContenu at each call, so a test may change it after the project is built.
  String Contenu;
  String GetIdentifiant() override { return u"traductions.js"; }
  String GetContenu(uint32_t, const String&, const TypeEnsemble<String>&) override { return Contenu; }
  // The number and the name go into the value, so an expected list of urls shows which space
  // asked: 0 and "administrationroduruziva" give "T0administrationroduruziva".
  String GetCRC32(uint32_t ANumero, const String& ANom, const TypeEnsemble<String>&) override {
    return u"T" + IntToStr(ANumero) + ANom;
  }
  bool EstDisponible() override { return true; }
  void ViderCache() override {}
};

// Builds a project with its groups served as bundles and keeps the lines reported by the build.
// The virtual file stays reachable through Virtuel, the same object the project was given.
struct TProjetEssai {
  explicit TProjetEssai(const String& AInstance = u"WebProd") : Virtuel(Nouveau<TFichierVirtuelEssai>()) {
    // The second argument turns bundling on; SansRegroupementChaqueFichierASonUrl passes false and
    // gets one url per file instead.
    Projet = std::make_unique<TProjetHttpProd>(AInstance, true, TFichiersVirtuelsProjetHttp{Virtuel});
    Projet->Construire(&Erreurs);
  }
  // The name is matched whatever its case: the tests ask for both "AdministrationRoduruziva" and
  // "administrationroduruziva" and get the same space.
  TEspaceHttpProd& Espace(StringView ANom) {
    auto* espace = dynamic_cast<TEspaceHttpProd*>(Projet->EspaceDeNom(ANom));
    EXPECT_TRUE(espace) << U8(ANom);
    return *espace;
  }
  TRef<TFichierVirtuelEssai> Virtuel;
  std::unique_ptr<TProjetHttpProd> Projet;
  std::vector<String> Erreurs;
};

// Gives the urls in the order the page must load them, each with its CRC, so that comparing two
// lists also checks the order. AGroupe is passed on as it is, blanks and capitals included.
std::vector<std::pair<String, String>> Urls(TEspaceHttp& AEspace, const String& AGroupe, bool AJs = true) {
  std::vector<TypeUrlFichier> liste;
  if (AJs)
    AEspace.RemplirListeUrlsJS(&liste, AGroupe, u"");
  else
    AEspace.RemplirListeUrlsCss(&liste, AGroupe);
  std::vector<std::pair<String, String>> r;
  for (const TypeUrlFichier& f : liste) r.emplace_back(f.Url, f.CRC32);
  return r;
}

String CRC(const std::string& ATexte) { return TEspaceHttpProd::CRC32Regroupement(U(ATexte)); }

TEST(ProjetHttpProd, EspacesEtGroupesDeLaDeclaration) {
  TProjetEssai p;
  EXPECT_EQ(p.Erreurs, std::vector<String>{});
  ASSERT_TRUE(p.Projet->ProjetValide());
  ASSERT_EQ(p.Projet->Espaces().size(), 2u);
  // Spaces are found by their declared number and not by their place in the list: 7 exists while 1
  // does not, although there are two spaces.
  ASSERT_TRUE(p.Projet->EspaceDeNumero(7));
  EXPECT_EQ(p.Projet->EspaceDeNumero(7)->FNom, u"poche");
  EXPECT_FALSE(p.Projet->EspaceDeNumero(1));
  TEspaceHttpProd& admin = p.Espace(u"AdministrationRoduruziva");
  EXPECT_EQ(admin.FListeGroupesJS, (std::vector<String>{u"ext", u"default"}));
  // The shared pre-defer group is listed with the deferred groups, after the two that load it.
  EXPECT_EQ(admin.FListeGroupesDeferJs, (std::vector<String>{u"agenda", u"carnet", u"predefer_default"}));
  EXPECT_EQ(admin.FListeGroupesCss, std::vector<String>{u"default"});
  // Modules are listed by bare name, without folder or extension: "lib\externe.js" appears as
  // "externe".
  EXPECT_EQ(admin.FListeFichiersJS.VersTableau(),
            (std::vector<String>{u"accueil", u"agenda", u"carnet", u"commun", u"externe", u"namespaceql"}));
  EXPECT_EQ(admin.FCheminCssRegroupement, u"AdministrationRoduruziva\\css\\");
}

TEST(ProjetHttpProd, UrlsDesGroupesEtContenuDesRegroupements) {
  TProjetEssai p;
  TEspaceHttpProd& admin = p.Espace(u"administrationroduruziva");
  // Files follow one another in load order, namespaceql before accueil. A bundle whose order
  // changed would have another text and another CRC.
  const std::string defaut = Embarque(u"namespaceql.js") + ";\r\n" + Embarque(u"accueil.js") + ";\r\n";
  const std::string ext = Embarque(u"lib\\externe.js") + ";\r\n";
  const std::string preDefer = Embarque(u"commun.js") + ";\r\n";
  const std::string agenda = Embarque(u"agenda.js") + ";\r\n";
  // The sources must not hold this text themselves, otherwise looking for it in a bundle would not
  // show whether the mobile line had been added.
  ASSERT_EQ(defaut.find("QL.est"), std::string::npos);

  using TUrls = std::vector<std::pair<String, String>>;
  // The virtual file comes before the bundle and keeps its own url and CRC. It belongs to the
  // default group: the lists expected for "ext" and "agenda" do not have it.
  const TUrls urlsDefaut{{u"traductions.js", u"T0administrationroduruziva"},
                         {u"administrationroduruziva.js", CRC(defaut)}};
  // An empty name, a blank one and "Default" with a capital all mean the default group. A deferred
  // group is preceded by its pre-defer bundle, and an unknown group gives an empty list and no
  // error.
  const struct {
    String Groupe;
    TUrls Attendu;
  } cas[] = {
      {u"", urlsDefaut},
      {u"  ", urlsDefaut},
      {u"Default", urlsDefaut},
      {u"ext", {{u"administrationroduruziva_ext.js", CRC(ext)}}},
      {u"agenda",
       {{u"administrationroduruziva_predefer_default.js", CRC(preDefer)},
        {u"administrationroduruziva_agenda.js", CRC(agenda)}}},
      // Loaded only through the deferred groups naming it.
      {u"predefer_default", {}},
      {u"inconnu", {}},
  };
  for (const auto& c : cas) EXPECT_EQ(Urls(admin, c.Groupe), c.Attendu) << U8(c.Groupe);
  EXPECT_EQ(admin.GetCRC32_JS(u""), CRC(defaut));

  // Every file's text, ";" and CR LF; the style bundle without ";".
  EXPECT_EQ(Octets(admin.GetStreamDUrl(u"administrationroduruziva.js")), defaut);
  EXPECT_EQ(Octets(admin.GetStreamDUrl(u"administrationroduruziva_ext.js")), ext);
  EXPECT_EQ(Octets(admin.GetStreamDUrl(u"administrationroduruziva_predefer_default.js")), preDefer);
  const std::string style = Embarque(u"theme.css") + "\r\n";
  EXPECT_EQ(Urls(admin, u"", false),
            (TUrls{{u"administrationroduruziva/css/administrationroduruziva.css", CRC(style)}}));
  // The url is published with "/" and in lower case, but it is also answered with "\" and other
  // capitals.
  EXPECT_EQ(Octets(admin.GetStreamDUrl(u"AdministrationRoduruziva\\css\\administrationroduruziva.css")), style);
  // Another space's bundle, an unknown group, a file that is no bundle.
  for (const String url :
       {u"poche.js", u"poche_default.js", u"administrationroduruziva_inconnu.js", u"ext.js", u"accueil.js"})
    EXPECT_EQ(Octets(admin.GetStreamDUrl(url)), "<nil>") << U8(url);

  // Directly served files such as images\fond.png are answered by the project, not by a space, so
  // they are refused here.
  const struct {
    String Url;
    bool Attendu;
  } appartenance[] = {
      {u"administrationroduruziva.js", true},
      {u"ADMINISTRATIONRODURUZIVA_EXT.JS", true},
      {u"administrationroduruziva_agenda.js", true},
      {u"administrationroduruziva\\css\\administrationroduruziva.css", true},
      {u"traductions.js", true},
      {u"poche.js", false},
      {u"ext.js", false},
      {u"administrationroduruziva_inconnu.js", false},
      {u"images\\fond.png", false},
      {u"administrationroduruziva.png", false},
  };
  for (const auto& c : appartenance) {
    // Starts non-empty, so that the last check proves the call clears it, even when the answer is
    // yes.
    String crc = u"x";
    EXPECT_EQ(admin.ExisteFichierDIdentifiant(c.Url, crc), c.Attendu) << U8(c.Url);
    EXPECT_EQ(crc, u"");
  }
}

// Never made by the server, but the space answers file by file.
TEST(ProjetHttpProd, SansRegroupementChaqueFichierASonUrl) {
  // No virtual file is given either, so the lists below hold nothing but the files of the groups.
  TProjetHttpProd projet(u"WebProd", false, {});
  projet.Construire(nullptr);
  auto* admin = dynamic_cast<TEspaceHttpProd*>(projet.EspaceDeNom(u"administrationroduruziva"));
  ASSERT_TRUE(admin);
  using TUrls = std::vector<std::pair<String, String>>;
  // The pre-defer group still comes first, but each file has its own url and an empty CRC.
  EXPECT_EQ(Urls(*admin, u"agenda"), (TUrls{{u"commun.js", u""}, {u"agenda.js", u""}}));
  EXPECT_EQ(Urls(*admin, u"ext"), (TUrls{{u"lib/externe.js", u""}}));
  EXPECT_EQ(Urls(*admin, u"", false), (TUrls{{u"theme.css", u""}}));
  EXPECT_TRUE(admin->ExisteFichierDIdentifiant(u"Lib\\Externe.js"));
  EXPECT_TRUE(admin->ExisteFichierDIdentifiant(u"theme.css"));
  EXPECT_FALSE(admin->ExisteFichierDIdentifiant(u"administrationroduruziva.js"));
  EXPECT_EQ(Octets(admin->GetStreamDUrl(u"agenda.js")), Embarque(u"agenda.js"));
}

TEST(ProjetHttpProd, EspaceMobileEtFichierVirtuel) {
  TProjetEssai p;
  const std::string poche = Octets(p.Espace(u"poche").GetStreamDUrl(u"poche.js"));
  // The mobile line is added to the end of the first file's text, before the separator, hence the
  // two ";" in a row: one ends the added line, the other is the bundle's own.
  EXPECT_EQ(poche, Embarque(u"namespaceql.js") + "\r\nQL.estMobile=true;;\r\n" + Embarque(u"accueil.js") + ";\r\n");
  EXPECT_EQ(Octets(p.Espace(u"administrationroduruziva").GetStreamDUrl(u"administrationroduruziva.js")).find("QL.est"),
            std::string::npos);

  // Contenu has not been set yet, and the space serves a comment in place of an empty script.
  EXPECT_EQ(Octets(p.Espace(u"poche").GetStreamDUrl(u"traductions.js")), "// empty");
  p.Virtuel->Contenu = u"var t = 'é';";
  // The text is wrapped with the file name as it was asked for, capital included, so the expected
  // value uses "Traductions.js" too.
  EXPECT_EQ(U(Octets(p.Espace(u"poche").GetStreamDUrl(u"Traductions.js"))),
            TDeclarationProjetHttp::ConstruireChaineFichier(u"var t = 'é';", u"Traductions.js", false));
}

// The embedded declaration with faults of every kind, embedded under another
// instance name.
const String& DeclarationFautive() {
  // The lambda runs at the first call and not again, so the resource is registered once however
  // many projects use the name.
  static const String instance = [] {
    const std::string texte = Embarque(u"declarationProjets_WebProd.json");
    // The first three bytes are the UTF-8 mark, left out for the parser and put back in front of
    // the new text.
    auto d = nlohmann::ordered_json::parse(texte.substr(3));
    d["listeErreursPrecompilation"] = {"réf. perdue"};
    d["requires"][2]["c"] = 1;  // accueil.js
    d["requires"].push_back({{"n", "absent.js"}, {"c", 0}});
    // Taken once the assignment to a key of d is done: ordered_json keeps its members in a vector,
    // so adding a key later could leave this reference dangling.
    auto& groupes = d["espaces"][0]["groupesJS"];
    groupes[0]["require"].push_back(999);  // ext
    // The last entry of "requires" is the absent.js just added, so the default group names a file
    // that is not embedded.
    groupes[1]["require"].push_back(d["requires"].size() - 1);
    d["espaces"][0]["groupesCSS"][0]["require"].push_back(999);
    // Static, so the bytes stay valid after the lambda returns, whether or not the registration
    // copies them.
    static const std::string octets = "\xEF\xBB\xBF" + d.dump();
    InscrireRessource(u"WEB_DECLARATIONPROJETS_WEBPRODFAUTES_JSON", u"RCDATA",
                      reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
    return String(u"WebProdFautes");
  }();
  return instance;
}

TEST(ProjetHttpProd, LignesDesErreursDeConstruction) {
  TProjetEssai p(DeclarationFautive());
  // The lines come in a fixed order: those carried by the declaration, then wrong CRCs, then
  // unknown file numbers, scripts before styles. No line is expected for absent.js.
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"Erreur pré-compilation : réf. perdue", u"Fichier corrompus : accueil.js",
                                            u"administrationroduruziva fichier js d'ordre 999 non trouvé",
                                            u"administrationroduruziva fichier css d'ordre 999 non trouvé"}));
  // The missing file is known as a module but left out of its bundle.
  TEspaceHttpProd& admin = p.Espace(u"administrationroduruziva");
  EXPECT_TRUE(admin.FListeFichiersJS.Contient(u"absent"));
  TProjetEssai normal;
  // Equal to the bundle of the unaltered declaration, so accueil.js is still served although it
  // was reported as corrupted.
  EXPECT_EQ(Octets(admin.GetStreamDUrl(u"administrationroduruziva.js")),
            Octets(normal.Espace(u"administrationroduruziva").GetStreamDUrl(u"administrationroduruziva.js")));

  // Read once: a second build adds nothing.
  std::vector<String> encore;
  p.Projet->Construire(&encore);
  EXPECT_TRUE(encore.empty());

  TProjetEssai absent(u"Absent");
  // A missing declaration gives one line and leaves an invalid project without spaces.
  EXPECT_EQ(absent.Erreurs, std::vector<String>{u"PROD : Fichier source declarationProjets_Absent.json non trouvé"});
  EXPECT_FALSE(absent.Projet->ProjetValide());
  EXPECT_TRUE(absent.Projet->Espaces().empty());
  // Without a list the build checks nothing and says nothing.
  TProjetHttpProd sansListe(DeclarationFautive(), true, {});
  sansListe.Construire(nullptr);
  EXPECT_TRUE(sansListe.ProjetValide());
}

TEST(ProjetHttpProd, FichiersServisDirectementEtImagesDuProgramme) {
  static const std::string png = "\x89PNG\r\n\x1a\nappel";
  InscrireRessource(u"appelfait", u"RCDATA", reinterpret_cast<const uint8_t*>(png.data()), png.size());
  InscrireRessource(u"nonliste", u"RCDATA", reinterpret_cast<const uint8_t*>(png.data()), png.size());
  TProjetEssai p;
  const std::string fond = Embarque(u"images\\fond.png");
  // The published CRC is the CRC-32 of the file's bytes, started at 0xFFFFFFFF, then passed
  // through the protection function.
  const String publie =
      TProtectionCRCFichierRessource::CalculerCRC32Protege(
          TMethodesMathematique::Crc32(fond.data(), fond.size(), 0xFFFFFFFFu));
  String crc;
  // Surrounding blanks and capitals in the url do not matter.
  EXPECT_TRUE(p.Projet->ExisteRessourceDUrl(u"  Images\\FOND.png ", crc));
  EXPECT_EQ(crc, publie);
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"Images\\Fond.png")), fond);
  // crc still holds the value of the file found above, so the next check shows that a refusal
  // clears it.
  EXPECT_FALSE(p.Projet->ExisteRessourceDUrl(u"images\\autre.png", crc));
  EXPECT_EQ(crc, u"");

  // The name without folder and extension finds the resource "appelfait", whatever its case.
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\AppelFait.png")), png);
  // Not listed by the declaration, though the program has it.
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\nonliste.png")), "<nil>");
  // Once listed, the name would be accepted, so the refusal below comes from the bytes not
  // matching the extension.
  p.Projet->FListeRessourcesDll.Ajouter(u"appelfait.jpg");
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\appelfait.jpg")), "<nil>")
      << "PNG bytes are not served as a JPEG image";
}

} // namespace ProjetHttpProdTest
