// The hooks of the console's page and window objects: each std::function
// or interface member a class of the console or of its interface library
// declares is reported by its object (TCrochetsObjet), so that the
// program's seam can say which of the windows open now were left without a
// collaborator, or is one whose empty value is no fault, with why.  Read
// from the headers, so that a new hook nobody reports fails here.
#include "programs/console/tests/CrochetsEssai.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::AssemblageConsoleObjetsTest {

using namespace Crochets;

namespace {

TCrochetsEntetes CrochetsDesSources() {
  return LireCrochets({{fs::path(QUORLIN_SOURCES) / "console", true}, {fs::path(QUORLIN_SOURCES) / "ui", false}});
}

} // namespace

// The headers are read as they are written: a hook on one line, one over
// several, a record's field reported by its holder, a state member and a
// method left out.
TEST(AssemblageConsoleObjets, LesEntetesSontLuesCommeLeProgrammeLesEcrit) {
  const TCrochetsEntetes r = CrochetsDesSources();
  for (const char* attendu : {"TContenuSelecCP_Familles::OuvrirEditeur",
                              "TypeDialoguesConfigClientsHttp::AfficherResultats", "TAffichageAS::Instanciateur",
                              "TQLCustomSkinListe::EspionStructure", "TypeCommandesMenuUtilisateurs::ModifierFamille",
                              "TypeCommandesMenuUtilisateurs::ModifierVille", "TypeDescriptionTable::QLTable"})
    EXPECT_TRUE(r.Declares.count(attendu)) << attendu << " is not read as declared";
  for (const char* attendu : {"TContenuSelecCP_Familles::OuvrirEditeur",
                              "TypeCommandesMenuUtilisateurs::ModifierFamille",
                              "TypeCommandesMenuUtilisateurs::EffacerIdentifiantsSaml",
                              "TFicheImportAsciiUtilisateurVN::ChoixFichierSource"})
    EXPECT_TRUE(r.Signales.count(attendu)) << attendu << " is not read as reported";
  for (const char* absent : {"TMenuListeUtilisateurs::FActualiserListe", "TGestionServeurAdministre::service",
                             "TGestionServeurAdministre::GetService", "TQLCustomSkinListe::OnDrawCell"})
    EXPECT_FALSE(r.Declares.count(absent)) << absent << " is no hook";
  // A fixture of each form the headers use.
  const std::string texte = "class TFiche : public TQLSkinForm {\n"
                            "public:\n"
                            "  using TCommande = std::function<void(TFiche*)>;\n"
                            "  // TRef<IVieux> Vieux;\n"
                            "  std::function<void(TFiche* A,\n"
                            "                     int B)>\n"
                            "      SurDeuxLignes;\n"
                            "  TRef<IChoix> Choix = nullptr;\n"
                            "  TRef<IChoix> GetChoix();\n"
                            "  TCommande Ouvrir, Fermer;\n"
                            "  std::function<void()> Defaut = [] { Faire(1, 2); };\n"
                            "  struct TypeInterne {\n"
                            "    std::function<void()> Interne;\n"
                            "  };\n"
                            "  void Faire() {\n"
                            "    TRef<IChoix> local;\n"
                            "  }\n"
                            "private:\n"
                            "  std::function<void()> FEtat;\n"
                            "  TCrochetsObjet FCrochetsObjet{\"TFiche\", {QL_CROCHET_OBJET(Choix),\n"
                            "                                QL_CROCHET_CHAMP(TypeAutre, Champ, FAutre)}};\n"
                            "};\n";
  const auto classes = Classes(SansCommentaires(texte));
  ASSERT_EQ(classes.size(), 1u);
  std::set<std::string> noms;
  static const std::regex membre(R"(\n  (?:mutable\s+)?(?:std::function<|TRef<I[A-Z]\w*>|TCommande\b)[^;]*;)");
  for (auto m = std::sregex_iterator(classes[0].second.begin(), classes[0].second.end(), membre);
       m != std::sregex_iterator(); ++m)
    for (const std::string& n : NomsMembres((*m).str())) noms.insert(n);
  EXPECT_EQ(noms, (std::set<std::string>{"SurDeuxLignes", "Choix", "Ouvrir", "Fermer", "Defaut", "FEtat"}));
}

// Each hook a class declares is reported by its object or excused with a
// reason; each report names a hook a class declares, from the object of
// the class that declares it; each excuse names a hook still declared and
// not reported.
TEST(AssemblageConsoleObjets, ChaqueCrochetDUnObjetEstSignale) {
  const TCrochetsEntetes r = CrochetsDesSources();
  ASSERT_GT(r.Signales.size(), 20u) << "the reports were not read";
  for (const auto& [nom, chemin] : r.Declares)
    if (!r.Signales.count(nom) && !Dispenses().count(nom))
      ADD_FAILURE() << nom << " (" << chemin
                    << ") is declared, and its object does not report it (TCrochetsObjet) nor does "
                       "programs/console/tests/CrochetsEssai.h excuse it";
  for (const auto& [nom, chemin] : r.Signales)
    EXPECT_TRUE(r.Declares.count(nom)) << nom << " (" << chemin << ") is reported and no class declares it";
  for (const std::string& m : r.ClassesMalNommees) ADD_FAILURE() << m << ": the report names another class";
  for (const auto& [nom, raison] : Dispenses()) {
    EXPECT_TRUE(r.Declares.count(nom)) << nom << " (" << raison << ") is excused and no longer declared";
    EXPECT_FALSE(r.Signales.count(nom)) << nom << " is excused (" << raison << ") and reported too";
  }
}

} // namespace QuorlinTest::AssemblageConsoleObjetsTest
