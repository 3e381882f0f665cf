/*
 * Simulates imports through the screen's view over a text in memory and checks the value, verdict
 * and message that each grid cell reports. The Simulation fixture prepares the view, has it create
 * the source, gets the column mapping from that source, then runs the engine with the view
 * receiving the errors. The later tests use the view alone, to save and reload its settings in a
 * property tree and to store encrypted strings there. Those strings depend on a key folder set
 * globally, so the order of the calls that change it matters.
 */
#include "console/import/tests/ImportEssai.h"

#include "console/import/ChiffrementFormatsImport.h"
#include "console/import/ImportExportSimulation.h"

#include "foundation/SauvegardeurProprietes.h"
#include "security/Chiffreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace SimulationImportTest {

namespace {

using S = TypeSolutionErreurImportation;

// Factory handed to the table view, which calls it to get the real import. A and B are mandatory
// and Age is not, and the verdicts below rest on this difference.
TImport* CreerTable(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
  return Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"A", true));
    t.AjouterChamp(new TChampImportString(u"B", true));
    t.AjouterChamp(new TChampImportInteger(u"Age", false));
  });
}

// A screen's simulation over a text: the real import comes from its table
// view, columns "1", "2", "3" mapped as asked.
struct Simulation {
  // Members are destroyed in reverse order, so the mapping and the source go before the view and
  // the table, and the stream they were built over goes last.
  std::unique_ptr<TMemoryStream> Flux;
  TViewImportExportTable Table{nullptr, u"T", u"T", CreerTable,
                               {{u"A", u"Nom A", 10}, {u"B", u"Nom B", 10}, {u"Age", u"Âge", 3}},
                               {}, TypeContexteImportExport{}, TypeMapInterfaces{}};
  TViewImportSimulation Vue{TypeSourceImport::tsiTexteAvecSeparateur};
  std::unique_ptr<TSourceImport> Source;
  std::unique_ptr<TCorrespondanceImport> Corresp;

  Simulation(std::string_view ATexte, std::vector<std::pair<String, String>> AAssociations) {
    Flux = FluxDe(Utf8(ATexte));
    Vue.ViewSourceTxt()->FSeparateurChamps = u';';
    Vue.FViewTable = &Table;
    // The file must be set before InitSourceImport, which returns null without one.
    Vue.SetFichier(Flux.get(), u"essai.csv");
    Source.reset(Vue.InitSourceImport(true));
    // The source fills this pointer through a reference, and Corresp then takes ownership of the
    // mapping.
    TCorrespondanceImport* c = nullptr;
    Source->InitialiserCorrespondance(c);
    Corresp.reset(c);
    for (const auto& [colonne, champ] : AAssociations) Corresp->Associer(colonne, Import()->ChercherChamp(champ));
  }
  TImport* Import() { return dynamic_cast<TImport*>(Table.FTable); }
  // Validation and simulation both run with FSimulation set. The view receives the mapping first,
  // then supplies both error handlers: one for faults in the mapping itself, such as a mandatory
  // field without a column, and one for faults met in the rows.
  void Lancer() {
    Import()->FSimulation = true;
    std::unique_ptr<TImportSimulation> sim(
        Nouveau<TImportSimulation>(Import(), Corresp.get(), TypeContexteImportExport{}));
    Vue.InitSimulation(Corresp.get());
    Import()->ValiderCorrespondance(Corresp.get(), Vue.HandlerErreurImportCorrespondance());
    sim->Simuler(Source.get(), &Vue, Vue.HandlerErreurImportSimulation());
    Import()->FSimulation = false;
  }
  // The cell as the grid shows it (ARow from 1).
  std::tuple<String, S, String> Cellule(const String& AColonne, int32_t ARow) {
    // GetInfosChamp answers through its parameters; packing them in a tuple lets one comparison
    // check the value, the verdict and the message together.
    String valeur, message;
    S solution;
    Vue.GetInfosChamp(AColonne, ARow, valeur, solution, &message);
    return {valeur, solution, message};
  }
};

// ANombre includes the header, since the loop starts at 1: Lignes(3, m) gives the header and two
// rows.
std::string Lignes(int32_t ANombre, const std::string& AModele) {
  std::string r = "a;b;âge\r\n";
  for (int32_t i = 1; i < ANombre; ++i) r += AModele + "\r\n";
  return r;
}

TEST(SimulationImport, EnteteEtChampsObligatoiresNonAssocies) {
  Simulation s(Lignes(12, "x;y;z"), {{u"3", u"Age"}});
  // Before any simulation, a cell reads as empty and without error.
  EXPECT_EQ(s.Cellule(u"1", 1), std::make_tuple(String(), S::SEI_OK, String()));
  s.Lancer();
  // The text has a header and 11 rows, but the grid holds 11 lines: the ignored header and the
  // first ten rows.
  ASSERT_EQ(s.Vue.GetNbLignes(), 11);
  EXPECT_EQ(s.Cellule(u"1", 1), std::make_tuple(String(u"a"), S::SEI_NonTraite, String(u"Première ligne ignorée")));
  for (int32_t ligne = 2; ligne <= 11; ++ligne)
    EXPECT_EQ(s.Cellule(u"2", ligne),
              std::make_tuple(String(u"y"), S::SEI_ImportImpossible,
                              String(u"Les champs obligatoires \"Nom A\", \"Nom B\" ne sont pas spécifiés")))
        << ligne;
  // The cell keeps its own verdict under the line's.
  const auto& cellule = s.Vue.FListInfosVisualisation[1]->FTableau[3];
  EXPECT_EQ(cellule.Solution, S::SEI_ValeurDefaut);
  EXPECT_EQ(cellule.StrMessage, u"La valeur \"z\" n'est pas un nombre entier valide.");

  // With B as the one mandatory field left unmapped, the message changes to the singular.
  Simulation un(Lignes(3, "x;y;1"), {{u"1", u"A"}, {u"3", u"Age"}});
  un.Lancer();
  EXPECT_EQ(std::get<2>(un.Cellule(u"1", 2)), u"Le champ obligatoire \"Nom B\" n'est pas spécifié");
}

TEST(SimulationImport, VerdictsDesCellules) {
  Simulation s("a;b;âge\r\nAna;Bob;12\r\n;Bob;12\r\nAna; Bob ;douze\r\n", {{u"1", u"A"}, {u"2", u"B"}, {u"3", u"Age"}});
  s.Lancer();
  ASSERT_EQ(s.Vue.GetNbLignes(), 4);
  EXPECT_EQ(s.Cellule(u"3", 2), std::make_tuple(String(u"12"), S::SEI_OK, String()));
  // A mandatory field left empty: the whole line.
  for (const char16_t* colonne : {u"1", u"3"})
    EXPECT_EQ(s.Cellule(colonne, 3),
              std::make_tuple(String(colonne == String(u"1") ? u"" : u"12"), S::SEI_PasDeSolution,
                              String(u"Le champ obligatoire \"Nom A\" est vide")));
  // The grid keeps the source value with its spaces; the trimmed value appears in the message
  // alone.
  EXPECT_EQ(s.Cellule(u"2", 4), std::make_tuple(String(u" Bob "), S::SEI_Modification,
                                                String(u"Les espaces présents au début ou à la fin seront supprimés.\r\n"
                                                       u"\" Bob \" devient \"Bob\"")));
  EXPECT_EQ(s.Cellule(u"3", 4), std::make_tuple(String(u"douze"), S::SEI_ValeurDefaut,
                                                String(u"La valeur \"douze\" n'est pas un nombre entier valide.")));
}

TEST(SimulationImport, ReglagesDeLaSource) {
  TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
  TProprietes arbre;
  // Reading from an empty tree sets the defaults: a tab as separator and ten lines to simulate.
  vue.LireOptions(&arbre);
  EXPECT_EQ(vue.ViewSourceTxt()->FSeparateurChamps, u'\t');
  EXPECT_EQ(vue.FViewSource->FNombreLignesASimuler, 10);
  vue.ViewSourceTxt()->FSeparateurChamps = u'|';
  vue.FViewSource->FNombreLignesASimuler = -1;
  vue.ViewSourceTxt()->FNePasImporterXPremieresLignes = 3;
  vue.EcrireOptions(&arbre);
  EXPECT_EQ(arbre.Get(u"TYPEFORMAT", String()), u"Texte");
  // Built for the clipboard, unlike the view that was saved, so the text settings have to come
  // back from the tree.
  TViewImportSimulation relue(TypeSourceImport::tsiClipboard);
  relue.LireOptions(&arbre);
  EXPECT_EQ(relue.ViewSourceTxt()->FSeparateurChamps, u'|');
  EXPECT_EQ(relue.ViewSourceTxt()->FNePasImporterXPremieresLignes, 3);
  EXPECT_EQ(relue.FViewSource->FNombreLignesASimuler, -1);
  // The extension passed in decides which filter comes first: "csv" brings up its own, and an
  // empty one brings up the grouped text and CSV entry.
  EXPECT_EQ(vue.GetFiltreSource(u"csv")[0].Extension, u".csv");
  EXPECT_EQ(vue.GetFiltreSource(u"")[0].TitreRegroupement, u"Fichier texte ou CSV");
  EXPECT_EQ(vue.InitSourceImport(true), nullptr);  // no file yet
}

TEST(SimulationImport, ChainesChiffreesDesFormats) {
  QuorlinTest::TDossierTemporaire dossier;
  DefinirDossierConfigurationFormatsImport(dossier.CheminChaine() + u"/a");
  TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
  TProprietes arbre;
  vue.EcrireChaineChiffree(&arbre, u"LDAP.MotDePasse", u"sécret");
  const TBytes blob = arbre.GetBlob(u"LDAP.MotDePasse");
  // Stops the test on a short blob, because the next check reads its first three bytes.
  ASSERT_GT(blob.size(), 3u);
  EXPECT_EQ(std::string(blob.begin(), blob.begin() + 3), "v2:");
  EXPECT_EQ(std::string(blob.begin(), blob.end()).find("sécret"), std::string::npos);
  EXPECT_EQ(vue.LireChaineChiffree(&arbre, u"LDAP.MotDePasse"), u"sécret");
  // The user's key: made once, read only by the user, in a folder of the user's.
  struct stat fichier, repertoire;
  const std::string cle = ChaineVersUtf8(CheminCleFormatsImport());
  // Stops here if the key file is missing, since the modes below would be read from a structure
  // that was not filled.
  ASSERT_EQ(::stat(cle.c_str(), &fichier), 0);
  ASSERT_EQ(::stat(cle.substr(0, cle.rfind('/')).c_str(), &repertoire), 0);
  // The mask drops the file type bits from st_mode and keeps the permissions: 0600 lets the owner
  // read and write, and 0700 also lets the owner enter the folder.
  EXPECT_EQ(fichier.st_mode & 0777, 0600u);
  EXPECT_EQ(repertoire.st_mode & 0777, 0700u);

  // Another user's key reads nothing; an empty value leaves no entry.
  DefinirDossierConfigurationFormatsImport(dossier.CheminChaine() + u"/b");
  // The same view now works with the key of folder "b". A blob it cannot decrypt gives an empty
  // string and no exception, the same answer as for a missing entry, so callers cannot tell the
  // two apart by the value.
  EXPECT_EQ(vue.LireChaineChiffree(&arbre, u"LDAP.MotDePasse"), u"");
  vue.EcrireChaineChiffree(&arbre, u"LDAP.MotDePasse", u"");
  EXPECT_FALSE(arbre.ProprieteExiste(u"LDAP.MotDePasse"));
  EXPECT_EQ(vue.LireChaineChiffree(&arbre, u"LDAP.MotDePasse"), u"");

  // A format saved under the former key still reads.
  const TBytes ancienneCle(32, 0x5A);
  DefinirCleHistoriqueFormatsImport(ancienneCle);
  const std::string clair = "ancien";
  // Encrypted directly and added as a raw blob, without EcrireChaineChiffree, so no "v2:" prefix
  // is put in front.
  const TBytes ancien = CreerChiffreurAesCbc(ancienneCle)->ChiffrerTampon(clair.data(), int32_t(clair.size()));
  arbre.AjouterBlob(u"Ancien", ancien.data(), int32_t(ancien.size()));
  // Folder "b" is still in use and its key did not encrypt this blob, so the value comes back
  // through the former key set above.
  EXPECT_EQ(vue.LireChaineChiffree(&arbre, u"Ancien"), u"ancien");
  DefinirDossierConfigurationFormatsImport(String());
}

} // namespace

} // namespace SimulationImportTest
