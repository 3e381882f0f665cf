// What the grid tells the developer: where the cell under the mouse comes
// from, whether the screen's SurAccederHint still says more than the
// automatic hint, and the report of it written to a private file.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/tests/support/SimulationSaisie.h"

#include "common/foundation/UtilitairesHote.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/list/I_EspionStructureListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ListeVillesEssai;

namespace QLSkinListeDebugTest {

// TexteCellule is static so that handlers written as lambdas without captures can call it without
// an instance.
class QLSkinListeDebug : public TEssaiVilles {
protected:
  // The text each cell shows: its city or its code.
  static String TexteCellule(int32_t AColonne, int32_t ALigne) {
    // The row is one-based: row 3 gives KVilles[2] or "C3", and row 0 would read before the array.
    // The handler's column 1 is the city, which grid coordinates call column 0, as the cell table
    // test shows.
    return AColonne == 1 ? String(KVilles[ALigne - 1]) : u"C" + IntToStr(ALigne);
  }
  int32_t ComptePresences(const String& ATexte, const String& AMotif) {
    int32_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t p = ATexte.find(AMotif); p != String::npos; p = ATexte.find(AMotif, p + 1)) ++n;
    return n;
  }
};

TEST_F(QLSkinListeDebug, AHandlerThatRepeatsTheAutomaticHintIsUseless) {
  FListe->SurAccederHint = [](TObjet*, int32_t AColonne, int32_t ALigne, const String&, int32_t&) {
    return TexteCellule(AColonne, ALigne);
  };
  const String rapport = FGrille->EvaluationSurAccederHint();
  // The verdict is expected twice, once for the city column and once for the code column.
  EXPECT_EQ(ComptePresences(rapport, u"DOUBLONS (100%) => SurAccederHint inutile ?"), 2) << U8(rapport);
  EXPECT_NE(rapport.find(u"AUCUNE DIFFERENCE TROUVEE"), String::npos);

  // One column says more: a difference, with its first example.
  FListe->SurAccederHint = [](TObjet*, int32_t AColonne, int32_t ALigne, const String&, int32_t&) {
    // Only the city gets a prefix, so the code column still repeats the automatic hint.
    return AColonne == 1 ? u"<b>" + TexteCellule(AColonne, ALigne) : TexteCellule(AColonne, ALigne);
  };
  const String autre = FGrille->EvaluationSurAccederHint();
  EXPECT_NE(autre.find(u"Aucun doublon => SurAccederHint spécifique ?"), String::npos) << U8(autre);
  // The example quotes the handler's hint with its markup intact, taken from the first data row.
  EXPECT_NE(autre.find(u"Row 1, <b>Paris"), String::npos);
  // The column's name is the screen's text: escaped.
  EXPECT_NE(autre.find(u"<td>Ville</td>"), String::npos);
}

TEST_F(QLSkinListeDebug, WithoutDataRowsThereIsNothingToCompare) {
  FListe->SurAccederHint = [](TObjet*, int32_t, int32_t, const String&, int32_t&) { return String(u"x"); };
  // A row count equal to the fixed rows leaves no data row. The handler stays set, so the error
  // text comes from the missing rows and not from a missing handler.
  FListe->SetRowCount(FGrille->FixedRows());
  EXPECT_EQ(FGrille->EvaluationSurAccederHint(), u"<div>Erreur données</div>");
}

TEST_F(QLSkinListeDebug, TheDebugEntriesOfferTheEvaluationOnlyWithAHandler) {
  // The command list is rebuilt at each call because its entries depend on the handler set at that
  // moment. The names are copied out, since the list dies with its unique_ptr on return.
  auto libelles = [&] {
    std::vector<String> r;
    const std::unique_ptr<TDbgCommandList> liste = FGrille->GetCommandesDebug();
    for (const TDbgCommand& c : *liste) r.push_back(c.Name);
    return r;
  };
  const String exporter = u"Exporter le rapport éradication SurAccederHint";
  const std::vector<String> sans = libelles();
  EXPECT_EQ(std::count(sans.begin(), sans.end(), exporter), 0);
  auto dico = FGrille->GetInfosDebug({TypeDebugGenerique::dgSurAccederHint, TypeDebugGenerique::dgInfosColonnes});
  String html;
  // Without a handler the key is absent even though it was requested.
  EXPECT_FALSE(dico->TryGetValue(TypeDebugGenerique::dgSurAccederHint, html));
  ASSERT_TRUE(dico->TryGetValue(TypeDebugGenerique::dgInfosColonnes, html));
  EXPECT_NE(html.find(u"Triées visibles"), String::npos);
  // dgInfos was not in the requested set, yet it is delivered.
  ASSERT_TRUE(dico->TryGetValue(TypeDebugGenerique::dgInfos, html));
  EXPECT_NE(html.find(u"FixedRows: 1"), String::npos);

  // A handler that returns an empty hint is enough: its presence brings the entry, not its text.
  FListe->SurAccederHint = [](TObjet*, int32_t, int32_t, const String&, int32_t&) { return String(); };
  const std::vector<String> avec = libelles();
  EXPECT_EQ(std::count(avec.begin(), avec.end(), exporter), 1);
  EXPECT_EQ(avec.front(), u"Activer espion structure peintures");
}

TEST_F(QLSkinListeDebug, ColumnGroupsAreListedTheUnpaintedOnesInRed) {
  TGroupeColonne groupe;
  groupe.ID = 7;
  groupe.Titre = u"Lieu";
  // The group names a column that exists, so the red row below comes from the group not being
  // applied.
  groupe.NomsColonnes.Ajouter(u"Ville");
  FGrille->GroupesColonnes.push_back(groupe);
  auto dico = FGrille->GetInfosDebug({TypeDebugGenerique::dgInfosColonnes});
  String html;
  ASSERT_TRUE(dico->TryGetValue(TypeDebugGenerique::dgInfosColonnes, html));
  EXPECT_NE(html.find(u"<caption>Groupes de colonnes</caption>"), String::npos);
  EXPECT_NE(html.find(u"<tr style=\"color: red; font-weight: bold;\"><td>7</td><td>Lieu</td><td>Groupe non appliqué"),
            String::npos)
      << U8(html);
  EXPECT_NE(html.find(u"<td>Ville<br /></td>"), String::npos);
  FGrille->GroupesColonnes.clear();
}

TEST_F(QLSkinListeDebug, TheCellTableTellsColumnRowAndRecordOrNothingBeyondTheColumns) {
  const TRect cellule = FGrille->CellRect(0, 2);
  const String hint = FGrille->InfosDebugCellule(u"", cellule.Left + 3, cellule.Top + 3);
  int32_t largeur = 0;
  const String corps = DecoderTexteHtml(hint, 0, largeur);
  // Position 0 means the text starts with this placeholder, which stands in for the empty hint
  // passed in.
  EXPECT_EQ(corps.find(u"<i>Pas de hint sur place suffisante</i><table"), 0u) << U8(corps);
  EXPECT_NE(corps.find(u"<tr><td>Nom</td><td>Ville</td></tr>"), String::npos);
  EXPECT_NE(corps.find(u"<tr><td>Coord</td><td>Col 0, Row 2</td></tr>"), String::npos);
  EXPECT_NE(corps.find(u"<tr><td>Numero</td><td>" + IntToStr(NumeroDe(2)) + u"</td></tr>"), String::npos);
  // NumeroDe turns the grid row into a one-based record number, hence the -1 to index KVilles.
  EXPECT_NE(corps.find(u"<tr><td>ToString</td><td>" + String(KVilles[NumeroDe(2) - 1]) + u"</td></tr>"),
            String::npos);

  // Past the last column: the hint, then an empty table.
  const String loin = FGrille->InfosDebugCellule(u"le hint", FGrille->DrawInfo().ListWidth + 5, cellule.Top + 3);
  // The whole text is compared, so a stray table row or the placeholder beside the given hint
  // would fail here.
  EXPECT_EQ(DecoderTexteHtml(loin, 0, largeur),
            u"le hint<table style=\"border: 1px black solid; font-family: courier new; margin-top: 12px;\"></table>");
}

TEST_F(QLSkinListeDebug, TheReportGoesToANewPrivateFileHandedToTheOpener) {
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "ql-q40-rapport";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
  const char* ancien = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards that
  // pointer serves only to tell an unset variable from a set one.
  const std::string ancienTexte = ancien ? ancien : "";
  setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1);
  std::vector<String> ouverts;
  // DefinirOuvreurUrl hands back the previous opener, kept for restoring. The replacement only
  // records what it is given and reports success, so nothing is really opened.
  TOuvreurUrl ouvreur = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  FListe->SetName(u"ListeVilles");
  FListe->SurAccederHint = [](TObjet*, int32_t AColonne, int32_t ALigne, const String&, int32_t&) {
    return TexteCellule(AColonne, ALigne);
  };
  auto exporter = [&] {
    const std::unique_ptr<TDbgCommandList> liste = FGrille->GetCommandesDebug();
    for (const TDbgCommand& c : *liste)
      if (c.Name == u"Exporter le rapport éradication SurAccederHint") c.Execute(c);
  };
  exporter();
  exporter();
  // The opener and the variable are restored before the first ASSERT, which leaves the test at
  // once on failure. The recording lambda refers to the local ouverts and must not outlive it.
  DefinirOuvreurUrl(ouvreur);
  if (ancien)
    setenv("XDG_RUNTIME_DIR", ancienTexte.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");

  ASSERT_EQ(ouverts.size(), 2u);
  EXPECT_NE(ouverts[0], ouverts[1]);
  for (const String& chemin : ouverts) {
    // Two parents up: each report sits in a subdirectory of the runtime directory, not directly in
    // it.
    EXPECT_EQ(std::filesystem::path(U8(chemin)).parent_path().parent_path(), dossier) << U8(chemin);
    struct stat etat{};
    ASSERT_EQ(::stat(U8(chemin).c_str(), &etat), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    std::ifstream f(U8(chemin));
    std::stringstream contenu;
    contenu << f.rdbuf();
    EXPECT_NE(contenu.str().find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(contenu.str().find("DOUBLONS (100%)"), std::string::npos);
  }
  EXPECT_NE(U8(ouverts[0]).find("ListeVilles"), std::string::npos);
  std::filesystem::remove_all(dossier);
}

// The command finds the cell drawn through the most procedures, shows it
// and selects its row alone.
TEST_F(QLSkinListeDebug, ThePaintingSpyFindsTheWorstCell) {
  // The code of the fourth city is split in three parts.
  auto* code = dynamic_cast<TColonneEssai*>(FGrille->ColonneParNom(u"Code"));
  ASSERT_NE(code, nullptr);
  // The record number is captured by value below, so the handler follows the record and not the
  // grid row.
  const uint32_t pire = NumeroDe(4);
  code->Cellule = [pire](uint32_t ANumero, TypeInfosCell& AInfos) {
    // Numbers outside 1 to KNombreVilles are declined before a cell is filled.
    if (ANumero < 1 || ANumero > uint32_t(KNombreVilles)) return false;
    if (ANumero != pire) {
      AInfos.CreateStd(u"C" + IntToStr(int64_t(ANumero)));
      return true;
    }
    AInfos.FDrawCell = TypeDrawCell::dwSplittedCell;
    AInfos.FSens = TypeSens::sHorizontal;
    AInfos.FSplittedCells.resize(3);
    for (TypeInfosCell& p : AInfos.FSplittedCells) p.CreateStd(u"x");
    return true;
  };
  // Another row is selected first, so the last check proves that the command replaces the
  // selection.
  FGrille->SelectionnerLigne(TListCoord{0, 2});
  const std::unique_ptr<TDbgCommandList> liste = FGrille->GetCommandesDebug();
  const auto commande = std::find_if(liste->begin(), liste->end(),
                                     [](const TDbgCommand& c) { return c.Name == u"ClampInView pire cellule"; });
  ASSERT_NE(commande, liste->end());
  EXPECT_EQ(commande - liste->begin(), 2);
  commande->Execute(*commande);
  EXPECT_TRUE(TQuorlinListe::DebugProcsPeinture);
  // The flag is static, hence shared by all grids; left on, it would carry over into later tests.
  TQuorlinListe::DebugProcsPeinture = false;
  // One procedure for each of the three parts of the split cell.
  EXPECT_EQ(FGrille->MaxProcs, 3);
  EXPECT_EQ(FGrille->CelluleMaxProcs, (TListCoord{1, 4}));
  // Selected lines count from 1 at the first data row: with one fixed row, grid row 4 gives 4 - 1
  // + 1 = 4.
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{uint32_t(4 - FGrille->FixedRows() + 1)}));
}

// A spy watching the list hears the selected cells at each release, in the
// order they were selected, and nothing once it is gone.
class TEspionEssai : public TImplemente<TObjetInterfacable, IEspionStructureListe> {
public:
  std::vector<String> Textes;
  int32_t Ligne = 0;
  int32_t Rafraichissements = 0;
  // Each message replaces the texts of the one before, while the refresh counter keeps adding up.
  void SetInfosCells(const std::vector<TypeInfosCell>& ACellules, int32_t ARow) override {
    Textes.clear();
    for (const TypeInfosCell& c : ACellules) Textes.push_back(c.ToString(TypeInfoCellExport::iceDefault));
    Ligne = ARow;
  }
  void Rafraichir() override { ++Rafraichissements; }
};

TEST_F(QLSkinListeDebug, TheStructureSpyReceivesTheSelectedCells) {
  // This reference keeps the spy alive after the list drops its own, so the counter can still be
  // read at the end.
  TRef<TEspionEssai> espion(Nouveau<TEspionEssai>());
  FListe->EspionStructure = TRef<IEspionStructureListe>(espion.Get());
  // The third city is selected before the first, so "C3" must come first: sorting by row or column
  // would reverse the pair.
  FGrille->CellulesSelectionnees = {{1, LigneDe(3)}, {0, LigneDe(1)}};
  FGrille->EnvoyerSelectionEspion();
  EXPECT_EQ(espion->Textes, (std::vector<String>{u"C3", String(KVilles[0])}));
  EXPECT_EQ(espion->Ligne, -1);
  EXPECT_EQ(espion->Rafraichissements, 1);
  // A release over the grid sends them too, and is the spy's alone.
  const TRect r = FGrille->CellRect(0, LigneDe(2));
  const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  Cliquer(FGrille, p, mbLeft);
  Cliquer(FGrille, p, mbLeft, TGenreClic::Relache);
  // Press and release together add a single refresh.
  EXPECT_EQ(espion->Rafraichissements, 2);
  FGrille->CellulesSelectionnees.clear();
  // An empty selection is still sent: it clears the spy's texts and brings the count to 3. The
  // call made after the spy is detached leaves it there.
  FGrille->EnvoyerSelectionEspion();
  EXPECT_TRUE(espion->Textes.empty());
  FListe->EspionStructure = nullptr;
  FGrille->EnvoyerSelectionEspion();
  EXPECT_EQ(espion->Rafraichissements, 3);
}

} // namespace QLSkinListeDebugTest
