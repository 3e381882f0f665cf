// The fixed pieces of the console's page and the controller's enumerations
// written into the console's TypeScript sources.
#include "http/console/GenerationPageHtml.h"
#include "http/console/TraitementRequeteFichierHttp.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

TEST(GenerationPageHtml, DeclarationsDeFichiers) {
  EXPECT_EQ(TGenerationPageHtml::GetDoctype(), u"<!DOCTYPE html>\r\n");
  EXPECT_EQ(TGenerationPageHtml::GetPrefixeDeclarationTraductions(3, u"0"), u"E_3_C_0_L_1036");
  EXPECT_EQ(TGenerationPageHtml::GetDeclarationFichierJs(2, u"1A2B", u"js/app.js"),
            u"<script src=\"E_2_C_1A2B_L_1036/js/app.js\"></script>\r\n");
  EXPECT_EQ(TGenerationPageHtml::GetDeclarationFichierCss(0, u"7", u"css/a.css", u""),
            u"<link rel=\"stylesheet\" type=\"text/css\" href=\"E_0_C_7_L_1036/css/a.css\">\r\n");
  EXPECT_EQ(TGenerationPageHtml::GetDeclarationFichierCss(4, u"7", u"css/p.css", u"print"),
            u"<link rel=\"stylesheet\" type=\"text/css\" href=\"E_4_C_7_L_1036/css/p.css\" media=\"print\">\r\n");
  // What the page declares, the file handlers decode.
  uint32_t espace = 0;
  String code;
  EXPECT_EQ(TTraitementRequeteFichierHttp::DecomposerUrl(
                u"/" + TGenerationPageHtml::GetPrefixeDeclarationTraductions(12, u"C0DE") + u"/js/app.js", espace, code),
            u"js\\app.js");
  EXPECT_EQ(espace, 12u);
  EXPECT_EQ(code, u"C0DE");
}

TEST(GenerationPageHtml, Corps) {
  EXPECT_EQ(TGenerationPageHtml::GetBodyHebergement(),
            u" <body class=\"EspaceQuorlin\">\r\n"
            u"  <noscript>Java script non activé.\r\nVeuillez le réactiver.</noscript>\r\n"
            u"  <div id=\"div\"></div>\r\n"
            u"  <div id=\"bloquer\" class=\"BloquerInterface NePasImprimer\" hidden>\r\n"
            u"   <table class=\"Table\" role=\"presentation\"><tr><td></td></tr></table>\r\n"
            u"  </div>\r\n"
            u" </body>\r\n");
}

const String DeclarationsColonnes =
    u"/** @enum */\r\n"
    u"enum TypeColonneUtilisateurs {\r\n"
    u"  ColUtilisateurDesactive = 0,\r\n"
    u"  ColUtilisateurIdentifiantConnexion = 1,\r\n"
    u"  ColUtilisateurNom = 2,\r\n"
    u"  ColUtilisateurPrenom = 3,\r\n"
    u"  ColUtilisateurCivilite = 4,\r\n"
    u"  ColUtilisateurStatut = 5,\r\n"
    u"  ColUtilisateurMotDePasse = 6,\r\n"
    u"  ColUtilisateurEmail = 7,\r\n"
    u"  ColUtilisateurIndicatifTelFixe = 8,\r\n"
    u"  ColUtilisateurTelFixe = 9,\r\n"
    u"  ColUtilisateurIndicatifTelPortable = 10,\r\n"
    u"  ColUtilisateurTelPortable = 11,\r\n"
    u"  ColUtilisateurIdentLDAP = 12,\r\n"
    u"  ColUtilisateurIdentCAS = 13,\r\n"
    u"  ColUtilisateurIdentWsFed = 14,\r\n"
    u"  ColUtilisateurIdentSaml = 15,\r\n"
    u"  ColUtilisateurFamille = 16,\r\n"
    u"  ColUtilisateurAdresse1 = 17,\r\n"
    u"  ColUtilisateurAdresse2 = 18,\r\n"
    u"  ColUtilisateurAdresse3 = 19,\r\n"
    u"  ColUtilisateurAdresse4 = 20,\r\n"
    u"  ColUtilisateurCodePostal = 21,\r\n"
    u"  ColUtilisateurVille = 22,\r\n"
    u"  ColUtilisateurRegion = 23,\r\n"
    u"  ColUtilisateurPays = 24\r\n"
    u"}\r\n"
    u"export {TypeColonneUtilisateurs};\r\n"
    u"\r\n"
    u"/** @enum */\r\n"
    u"enum TypeColonneUtilisateursStr {\r\n"
    u"  ColUtilisateurDesactive = 'ColUtilisateurDesactive',\r\n"
    u"  ColUtilisateurIdentifiantConnexion = 'ColUtilisateurIdentifiantConnexion',\r\n"
    u"  ColUtilisateurNom = 'ColUtilisateurNom',\r\n"
    u"  ColUtilisateurPrenom = 'ColUtilisateurPrenom',\r\n"
    u"  ColUtilisateurCivilite = 'ColUtilisateurCivilite',\r\n"
    u"  ColUtilisateurStatut = 'ColUtilisateurStatut',\r\n"
    u"  ColUtilisateurMotDePasse = 'ColUtilisateurMotDePasse',\r\n"
    u"  ColUtilisateurEmail = 'ColUtilisateurEmail',\r\n"
    u"  ColUtilisateurIndicatifTelFixe = 'ColUtilisateurIndicatifTelFixe',\r\n"
    u"  ColUtilisateurTelFixe = 'ColUtilisateurTelFixe',\r\n"
    u"  ColUtilisateurIndicatifTelPortable = 'ColUtilisateurIndicatifTelPortable',\r\n"
    u"  ColUtilisateurTelPortable = 'ColUtilisateurTelPortable',\r\n"
    u"  ColUtilisateurIdentLDAP = 'ColUtilisateurIdentLDAP',\r\n"
    u"  ColUtilisateurIdentCAS = 'ColUtilisateurIdentCAS',\r\n"
    u"  ColUtilisateurIdentWsFed = 'ColUtilisateurIdentWsFed',\r\n"
    u"  ColUtilisateurIdentSaml = 'ColUtilisateurIdentSaml',\r\n"
    u"  ColUtilisateurFamille = 'ColUtilisateurFamille',\r\n"
    u"  ColUtilisateurAdresse1 = 'ColUtilisateurAdresse1',\r\n"
    u"  ColUtilisateurAdresse2 = 'ColUtilisateurAdresse2',\r\n"
    u"  ColUtilisateurAdresse3 = 'ColUtilisateurAdresse3',\r\n"
    u"  ColUtilisateurAdresse4 = 'ColUtilisateurAdresse4',\r\n"
    u"  ColUtilisateurCodePostal = 'ColUtilisateurCodePostal',\r\n"
    u"  ColUtilisateurVille = 'ColUtilisateurVille',\r\n"
    u"  ColUtilisateurRegion = 'ColUtilisateurRegion',\r\n"
    u"  ColUtilisateurPays = 'ColUtilisateurPays'\r\n"
    u"}\r\n"
    u"export {TypeColonneUtilisateursStr};\r\n";
const String DeclarationFonctions =
    u"/** @enum */\r\n"
    u"enum TypeFonctionUtilisateur {\r\n"
    u"  FU_UtilisateurBase = 'FU_UtilisateurBase',\r\n"
    u"  FU_AdministrateurReseau = 'FU_AdministrateurReseau',\r\n"
    u"  FU_AdminBasePotentiel = 'FU_AdminBasePotentiel',\r\n"
    u"  FU_Enseignant = 'FU_Enseignant',\r\n"
    u"  FU_Directeur = 'FU_Directeur',\r\n"
    u"  FU_Supprime = 'FU_Supprime',\r\n"
    u"  FU_SuperAdministrateur = 'FU_SuperAdministrateur',\r\n"
    u"  FU_SPRHistorique = 'FU_SPRHistorique'\r\n"
    u"}\r\n"
    u"export {TypeFonctionUtilisateur};\r\n";

TEST(GenerationPartieProtegeeHttpRoduruziva, EnumerationsDuControleur) {
  TRef<TGenerationPartieProtegeeHttp> g = Nouveau<TGenerationPartieProtegeeHttpRoduruziva>();
  const TRef<TGenerationPartieProtegeeHttp> base = Nouveau<TGenerationPartieProtegeeHttp>();
  const std::pair<const char16_t*, String> cas[] = {
      {u"C:\\src\\TypeColonneUtilisateurs.tsx", DeclarationsColonnes},
      {u"/src/typecolonneutilisateurs.TSX", DeclarationsColonnes},
      {u"/src/TypeFonctionUtilisateur.tsx", DeclarationFonctions},
      {u"C:\\src\\TYPEFONCTIONUTILISATEUR.tsx", DeclarationFonctions},
      {u"/src/MonTypeFonctionUtilisateur.tsx", u""},
      {u"/src/TypeFonctionUtilisateur.ts", u""},
      {u"/src/Autre.tsx", u""},
  };
  for (const auto& [chemin, attendu] : cas) EXPECT_EQ(g->GenererPartieProtegee(chemin), attendu) << U8(chemin);
  // The base's regions are kept.
  EXPECT_FALSE(base->GenererPartieProtegee(u"/src/TypeSexe.tsx").empty());
  EXPECT_EQ(g->GenererPartieProtegee(u"/src/TypeSexe.tsx"), base->GenererPartieProtegee(u"/src/TypeSexe.tsx"));
}

TEST(GenerationPartieProtegeeHttpRoduruziva, RegionEcriteDansLeSource) {
  Pairs::TDossier dossier("partie-protegee");
  const fs::path chemin = dossier.Chemin() / "TypeFonctionUtilisateur.tsx";
  Pairs::Ecrire(chemin, "import x;\n");
  TRef<TGenerationPartieProtegeeHttp> g = Nouveau<TGenerationPartieProtegeeHttpRoduruziva>();
  g->MettreAJourPartieProtegee(U(chemin.string()));
  const String texte = U(Pairs::Lire(chemin).substr(3));
  EXPECT_NE(texte.find(MarqueurDebutPartieProtegee(false) + u"\r\n" + DeclarationFonctions), String::npos);
}

// The console's flat keys: each key once, in the script's order, the
// modules' own entries left out, and the keys of a block the page gets only
// with a file of its own there with that file alone.
TEST(GenerationPartieProtegeeHttpRoduruziva, ClesDeTraductionDeLaConsole) {
  using G = TGenerationPartieProtegeeHttpRoduruziva;
  const String sans = G::DeclarationClesTraductionRoduruziva(TypeEnsemble<String>());
  TypeEnsemble<String> fichiers;
  fichiers.Ajouter(u"objetsaisiemotdepassecp");
  fichiers.Ajouter(u"glossaireconsolescp");
  const String avec = G::DeclarationClesTraductionRoduruziva(fichiers);
  EXPECT_EQ(sans.rfind(u"type CleTraductionRoduruziva =\r\n  | 'Dupliquer'\r\n", 0), 0u) << U8(sans.substr(0, 80));
  EXPECT_TRUE(EndsText(u"';\r\nexport type {CleTraductionRoduruziva};\r\n", sans));
  for (const String* d : {&sans, &avec}) {
    for (const char16_t* cle : {u"'entete.EtatArrete'", u"'saisieMDP.MessageMdp'", u"'listeUtilisateurs.hint.11'",
                                u"'connexion.SeConnecter'", u"'wsfed.LoginDirectWsFed'"}) {
      const size_t p = d->find(String(u"  | ") + cle + u"\r\n");
      EXPECT_NE(p, String::npos) << U8(cle);
      EXPECT_EQ(d->find(String(u"  | ") + cle, p + 1), String::npos) << U8(cle) << " once";
    }
    EXPECT_EQ(d->find(u"$"), String::npos) << "no module";
    EXPECT_EQ(d->find(u"btnPublier"), String::npos) << "no module's member";
  }
  EXPECT_EQ(sans.find(u"'saisieMDP.ConfirmationIncorrecte'"), String::npos);
  EXPECT_NE(avec.find(u"'saisieMDP.ConfirmationIncorrecte'"), String::npos);
  EXPECT_LT(avec.find(u"'onglets.listeUtilisateurs.libelle'"), avec.find(u"'listeUtilisateurs.libelle.1'"));
}

} // namespace
