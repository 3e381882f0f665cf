// The production project built from the small console "WebProd" embedded in
// this program (web/tests/data/consolewebprod): two spaces, one mobile, a
// default and an "ext" group, two deferred groups sharing a pre-defer group,
// a style bundle, a file served directly and an image of the program.
#include "web/projects/ProjetHttp.h"

#include "console/foundation/MethodesMathematique.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Quorlin;

namespace ProjetHttpProdTest {

std::string Octets(const std::unique_ptr<TStream>& AFlux) {
  if (!AFlux) return "<nil>";
  std::string r(static_cast<size_t>(AFlux->Size()), '\0');
  AFlux->SetPosition(0);
  AFlux->ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
  return r;
}

std::string Embarque(StringView ANomFichier) { return Octets(TEspaceHttp::RessourceWeb(ANomFichier)); }

// "traductions.js" as the server generates it, with a text of our choice.
class TFichierVirtuelEssai : public TImplemente<TObjetInterfacable, IFichierVirtuelProjetHttp> {
  QL_CLASSE(TFichierVirtuelEssai, TObjetInterfacable)
public:
  String Contenu;
  String GetIdentifiant() override { return u"traductions.js"; }
  String GetContenu(uint32_t, const String&, const TypeEnsemble<String>&) override { return Contenu; }
  String GetCRC32(uint32_t ANumero, const String& ANom, const TypeEnsemble<String>&) override {
    return u"T" + IntToStr(ANumero) + ANom;
  }
  bool EstDisponible() override { return true; }
  void ViderCache() override {}
};

struct TProjetEssai {
  explicit TProjetEssai(const String& AInstance = u"WebProd") : Virtuel(Nouveau<TFichierVirtuelEssai>()) {
    Projet = std::make_unique<TProjetHttpProd>(AInstance, true, TFichiersVirtuelsProjetHttp{Virtuel});
    Projet->Construire(&Erreurs);
  }
  TEspaceHttpProd& Espace(StringView ANom) {
    auto* espace = dynamic_cast<TEspaceHttpProd*>(Projet->EspaceDeNom(ANom));
    EXPECT_TRUE(espace) << U8(ANom);
    return *espace;
  }
  TRef<TFichierVirtuelEssai> Virtuel;
  std::unique_ptr<TProjetHttpProd> Projet;
  std::vector<String> Erreurs;
};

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
  ASSERT_TRUE(p.Projet->EspaceDeNumero(7));
  EXPECT_EQ(p.Projet->EspaceDeNumero(7)->FNom, u"poche");
  EXPECT_FALSE(p.Projet->EspaceDeNumero(1));
  TEspaceHttpProd& bureau = p.Espace(u"Bureau");
  EXPECT_EQ(bureau.FListeGroupesJS, (std::vector<String>{u"ext", u"default"}));
  EXPECT_EQ(bureau.FListeGroupesDeferJs, (std::vector<String>{u"agenda", u"carnet", u"predefer_default"}));
  EXPECT_EQ(bureau.FListeGroupesCss, std::vector<String>{u"default"});
  EXPECT_EQ(bureau.FListeFichiersJS.VersTableau(),
            (std::vector<String>{u"accueil", u"agenda", u"carnet", u"commun", u"externe", u"namespaceql"}));
  EXPECT_EQ(bureau.FCheminCssRegroupement, u"Prod\\css\\");
}

TEST(ProjetHttpProd, UrlsDesGroupesEtContenuDesRegroupements) {
  TProjetEssai p;
  TEspaceHttpProd& bureau = p.Espace(u"bureau");
  const std::string defaut = Embarque(u"namespaceql.js") + ";\r\n" + Embarque(u"accueil.js") + ";\r\n";
  const std::string ext = Embarque(u"lib\\externe.js") + ";\r\n";
  const std::string preDefer = Embarque(u"commun.js") + ";\r\n";
  const std::string agenda = Embarque(u"agenda.js") + ";\r\n";
  ASSERT_EQ(defaut.find("QL.est"), std::string::npos);

  using TUrls = std::vector<std::pair<String, String>>;
  const TUrls urlsDefaut{{u"traductions.js", u"T0bureau"}, {u"bureau.js", CRC(defaut)}};
  const struct {
    String Groupe;
    TUrls Attendu;
  } cas[] = {
      {u"", urlsDefaut},
      {u"  ", urlsDefaut},
      {u"Default", urlsDefaut},
      {u"ext", {{u"bureau_ext.js", CRC(ext)}}},
      {u"agenda", {{u"bureau_predefer_default.js", CRC(preDefer)}, {u"bureau_agenda.js", CRC(agenda)}}},
      // Loaded only through the deferred groups naming it.
      {u"predefer_default", {}},
      {u"inconnu", {}},
  };
  for (const auto& c : cas) EXPECT_EQ(Urls(bureau, c.Groupe), c.Attendu) << U8(c.Groupe);
  EXPECT_EQ(bureau.GetCRC32_JS(u""), CRC(defaut));

  // Every file's text, ";" and CR LF; the style bundle without ";".
  EXPECT_EQ(Octets(bureau.GetStreamDUrl(u"bureau.js")), defaut);
  EXPECT_EQ(Octets(bureau.GetStreamDUrl(u"bureau_ext.js")), ext);
  EXPECT_EQ(Octets(bureau.GetStreamDUrl(u"bureau_predefer_default.js")), preDefer);
  const std::string style = Embarque(u"theme.css") + "\r\n";
  EXPECT_EQ(Urls(bureau, u"", false), (TUrls{{u"prod/css/bureau.css", CRC(style)}}));
  EXPECT_EQ(Octets(bureau.GetStreamDUrl(u"Prod\\css\\bureau.css")), style);
  // Another space's bundle, an unknown group, a file that is no bundle.
  for (const String url : {u"poche.js", u"poche_default.js", u"bureau_inconnu.js", u"ext.js", u"accueil.js"})
    EXPECT_EQ(Octets(bureau.GetStreamDUrl(url)), "<nil>") << U8(url);

  const struct {
    String Url;
    bool Attendu;
  } appartenance[] = {
      {u"bureau.js", true},         {u"BUREAU_EXT.JS", true},   {u"bureau_agenda.js", true},
      {u"prod\\css\\bureau.css", true}, {u"traductions.js", true}, {u"poche.js", false},
      {u"ext.js", false},           {u"bureau_inconnu.js", false}, {u"images\\fond.png", false},
      {u"bureau.png", false},
  };
  for (const auto& c : appartenance) {
    String crc = u"x";
    EXPECT_EQ(bureau.ExisteFichierDIdentifiant(c.Url, crc), c.Attendu) << U8(c.Url);
    EXPECT_EQ(crc, u"");
  }
}

TEST(ProjetHttpProd, EspaceMobileEtFichierVirtuel) {
  TProjetEssai p;
  const std::string poche = Octets(p.Espace(u"poche").GetStreamDUrl(u"poche.js"));
  EXPECT_EQ(poche, Embarque(u"namespaceql.js") + "\r\nQL.estMobile=true;;\r\n" + Embarque(u"accueil.js") + ";\r\n");
  EXPECT_EQ(Octets(p.Espace(u"bureau").GetStreamDUrl(u"bureau.js")).find("QL.est"), std::string::npos);

  EXPECT_EQ(Octets(p.Espace(u"poche").GetStreamDUrl(u"traductions.js")), "// empty");
  p.Virtuel->Contenu = u"var t = 'é';";
  EXPECT_EQ(U(Octets(p.Espace(u"poche").GetStreamDUrl(u"Traductions.js"))),
            TDeclarationProjetHttp::ConstruireChaineFichier(u"var t = 'é';", u"Traductions.js", false));
}

// The embedded declaration with faults of every kind, embedded under another
// instance name.
const String& DeclarationFautive() {
  static const String instance = [] {
    const std::string texte = Embarque(u"declarationProjets_WebProd.json");
    auto d = nlohmann::ordered_json::parse(texte.substr(3));
    d["listeErreursPrecompilation"] = {"réf. perdue"};
    d["requires"][2]["c"] = 1;  // accueil.js
    d["requires"].push_back({{"n", "absent.js"}, {"c", 0}});
    auto& groupes = d["espaces"][0]["groupesJS"];
    groupes[0]["require"].push_back(999);  // ext
    groupes[1]["require"].push_back(d["requires"].size() - 1);
    d["espaces"][0]["groupesCSS"][0]["require"].push_back(999);
    static const std::string octets = "\xEF\xBB\xBF" + d.dump();
    InscrireRessource(u"WEB_DECLARATIONPROJETS_WEBPRODFAUTES_JSON", u"RCDATA",
                      reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
    return String(u"WebProdFautes");
  }();
  return instance;
}

TEST(ProjetHttpProd, LignesDesErreursDeConstruction) {
  TProjetEssai p(DeclarationFautive());
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"Erreur pré-compilation : réf. perdue", u"Fichier corrompus : accueil.js",
                                            u"bureau fichier js d'ordre 999 non trouvé",
                                            u"bureau fichier css d'ordre 999 non trouvé"}));
  // The missing file is known as a module but left out of its bundle.
  TEspaceHttpProd& bureau = p.Espace(u"bureau");
  EXPECT_TRUE(bureau.FListeFichiersJS.Contient(u"absent"));
  TProjetEssai normal;
  EXPECT_EQ(Octets(bureau.GetStreamDUrl(u"bureau.js")), Octets(normal.Espace(u"bureau").GetStreamDUrl(u"bureau.js")));

  // Read once: a second build adds nothing.
  std::vector<String> encore;
  p.Projet->Construire(&encore);
  EXPECT_TRUE(encore.empty());

  TProjetEssai absent(u"Absent");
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
  const String publie =
      TProtectionCRCFichierRessource::CalculerCRC32Protege(TMethodesMathematique::Crc32(fond.data(), fond.size(), 0xFFFFFFFFu));
  String crc;
  EXPECT_TRUE(p.Projet->ExisteRessourceDUrl(u"  Images\\FOND.png ", crc));
  EXPECT_EQ(crc, publie);
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"Images\\Fond.png")), fond);
  EXPECT_FALSE(p.Projet->ExisteRessourceDUrl(u"images\\autre.png", crc));
  EXPECT_EQ(crc, u"");

  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\AppelFait.png")), png);
  // Not listed by the declaration, though the program has it.
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\nonliste.png")), "<nil>");
  p.Projet->FListeRessourcesDll.Ajouter(u"appelfait.jpg");
  EXPECT_EQ(Octets(p.Projet->GetRessourceDUrl(u"FichiersRessource\\appelfait.jpg")), "<nil>")
      << "PNG bytes are not served as a JPEG image";
}

} // namespace ProjetHttpProdTest
