// The distribution page of a list's statistics over a list of test
// columns: the engine's groups as slices, the caption of the pie, a click
// on a slice (the group's cells selected in the list, their texts or those
// of a caption column counted), the choices of columns, and its reference
// picture.
#include "ui/charts/FicheCP_GenerationStatistiquesListe.h"

#include "common/foundation/Times.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLLabel.h"
#include "ui/charts/QLListeValeurs.h"
#include "ui/charts/QLPieGraph.h"
#include "ui/charts/tests/SourceStatsEssai.h"
#include "ui/controls/QLComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::FicheCP_GenerationStatistiquesListeTest {

using namespace Quorlin;

std::string U8(const String& A) { return ChaineVersUtf8(A); }

// The slices are read in the pie's own order, so an expected vector such as {"x=4", "y=1"} checks
// the order of the groups as well as their values.
std::vector<std::string> Parts(TQLPieGraph* APie) {
  std::vector<std::string> parts;
  for (int32_t i = 0; i < APie->Valeurs()->Count(); ++i) {
    const TGraphValue* v = (*APie->Valeurs())[i];
    parts.push_back(U8(v->ValName) + "=" + U8(v->ValDoubleToString()));
  }
  return parts;
}

// Each row becomes its key, then " x" and its value: a text found twice reads "12 x2". The rows
// stay in the list's order, so the comparisons also check the sorting.
std::vector<std::string> Lignes(const TQLListeValeurs* AListe) {
  std::vector<std::string> lignes;
  for (int32_t i = 0; i < AListe->RowCount(); ++i) lignes.push_back(U8(AListe->Cle(i)) + " x" + U8(AListe->Valeur(i)));
  return lignes;
}

// The four-digit year option shows in the expected texts: Date(2020, 3, 1) is compared as
// "01/03/2020".
TypeInfosCell Date(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  TypeInfosCell c;
  c.CreateDate(ComposerDate(AAnnee, AMois, AJour), {TypeOptionDateTimeFormat::dfAnnee4Digits});
  return c;
}

class PageRepartition : public TEssaiPageStats<TFormGenerationStatistiquesListe> {
protected:
  // Returns the first slice of that exact name, or nullptr when no slice has it.
  TGraphValue* Part(const String& ANom) {
    for (int32_t i = 0; i < FFiche->PieGraph->Valeurs()->Count(); ++i)
      if ((*FFiche->PieGraph->Valeurs())[i]->ValName == ANom) return (*FFiche->PieGraph->Valeurs())[i];
    return nullptr;
  }
  // Calls the click handler directly with the slice found by name, at 0, 0, so no mouse position
  // or hit test is involved. A misspelt name would hand the handler a null slice.
  void Cliquer(const String& ANom) { FFiche->PieGraphValueClick(FFiche->PieGraph, Part(ANom), 0, 0); }
};

TEST_F(PageRepartition, LesGroupesDuMoteurEnPartsEtLeClicMeneASesCellules) {
  auto* statuts = FSource->AjouterColonne(u"Statut", u"Statuts", Textes({u"x", u"y", u"x", u"x", u"x"}));
  // Each age shares its row with a status: "x" is on rows 1, 3, 4 and 5, hence 12, 14, 12 and 13,
  // while 40 belongs to "y" and must not show up after a click on "x".
  auto* ages = FSource->AjouterColonne(u"Age", u"Âges", Textes({u"12", u"40", u"14", u"12", u"13"}));
  auto* fiche = Ouvrir();
  // This first item stands for the cells' own texts and shifts the columns by one: the second
  // column, the ages, is item 2 here, whereas the first column is item 0 in CBColonnes.
  EXPECT_EQ(fiche->CBCaptions->Items().front(), u"<Données sources>");
  EXPECT_EQ(fiche->CBCaptions->ItemIndex(), 0);
  EXPECT_FALSE(fiche->AvecDonnees());

  statuts->Selected = true;
  FSource->Selectionner({statuts}, 1, 5);
  fiche->Actualiser();
  EXPECT_EQ(fiche->Colonne(), statuts);
  EXPECT_EQ(fiche->PieGraph->Caption(), u"Statuts");
  EXPECT_EQ(Parts(fiche->PieGraph), (std::vector<std::string>{"x=4", "y=1"}));
  EXPECT_EQ((*fiche->PieGraph->Valeurs())[1]->ValColor, cPaletteStatistiques[1]);
  EXPECT_EQ(fiche->PieLegend->Caption(), u"2 séries");
  EXPECT_TRUE(fiche->AvecDonnees());

  // The ages of the rows of "x", most frequent first, then alphabetical.
  fiche->CBCaptions->SetItemIndex(2);
  fiche->CBCaptionsChange(fiche->CBCaptions);
  EXPECT_EQ(fiche->ColonneLibelles(), ages);
  EXPECT_EQ(FSource->Surlignages.back(), std::make_pair(statuts, ages));
  Cliquer(u"x");
  EXPECT_EQ(Lignes(fiche->ValueList), (std::vector<std::string>{"12 x2", "13 x1", "14 x1"}));
  EXPECT_EQ(U8(fiche->LblValues->Caption()), "Valeurs de x");
  EXPECT_TRUE(fiche->PieGraph->ValeurSelectionnee() && fiche->PieGraph->ValeurSelectionnee()->ValName == u"x");
  ASSERT_EQ(FSource->Selections.size(), 1u);
  // Points are column then row, both from 1: the four "x" cells of column 1, without row 2, which
  // holds "y".
  const std::vector<TPoint> attendues{{1, 1}, {1, 3}, {1, 4}, {1, 5}};
  EXPECT_EQ(FSource->Selections.back(), attendues);

  // Back to the source texts: the list refills at once.
  fiche->CBCaptions->SetItemIndex(0);
  fiche->CBCaptionsChange(fiche->CBCaptions);
  // There is no second click: the slice chosen earlier still decides the rows, and its four cells
  // all read "x".
  EXPECT_EQ(Lignes(fiche->ValueList), (std::vector<std::string>{"x x4"}));

  // Another distributed column empties the values, even for the same groups.
  fiche->CBColonnes->SetItemIndex(0);
  fiche->CBColonnesChange(fiche->CBColonnes);
  EXPECT_EQ(fiche->ValueList->RowCount(), 0);
  EXPECT_TRUE(fiche->LblValues->Caption().empty());
  // All five cells of the column are there, not just the four of the clicked slice.
  EXPECT_EQ(FSource->GetCellules()->size(), 5u);
}

TEST_F(PageRepartition, LibelleVideOuSelectionPersonnalisee) {
  auto* dates = FSource->AjouterColonne(
      u"Date", u"Dates", {Date(2020, 3, 1), Date(2020, 5, 2), Date(2020, 3, 1), Date(2023, 1, 1)});
  // Rows 2 and 3 have no text, so a click on the 2020 group (rows 1 to 3) gives "bien" and two
  // dates. "passable" is on the 2023 row and stays out.
  auto* notes = FSource->AjouterColonne(u"Note", u"Notes", Textes({u"bien", u"", u"", u"passable"}));
  auto* fiche = Ouvrir();
  // Two whole columns: the selected cells, under their own caption.
  dates->Selected = notes->Selected = true;
  // Two columns are marked but only the cells of the dates are selected, so the pie shows the
  // dates, grouped by year, while Colonne() is null because no single column stands out.
  FSource->Selectionner({dates}, 1, 4);
  fiche->Actualiser();
  EXPECT_EQ(fiche->Colonne(), nullptr);
  EXPECT_EQ(fiche->CBColonnes->ItemIndex(), -1);
  EXPECT_EQ(U8(fiche->PieGraph->Caption()), "Sélection personnalisée");
  EXPECT_EQ(Parts(fiche->PieGraph), (std::vector<std::string>{"2020=3", "2023=1"}));
  // Rows whose caption is empty keep their own text.
  fiche->CBCaptions->SetItemIndex(2);
  fiche->CBCaptionsChange(fiche->CBCaptions);
  Cliquer(u"2020");
  // Each text occurs once, so the alphabetical order alone decides: "01/03/2020", "02/05/2020",
  // then "bien".
  EXPECT_EQ(Lignes(fiche->ValueList), (std::vector<std::string>{"01/03/2020 x1", "02/05/2020 x1", "bien x1"}));

  // No cell, no column: no caption, no slice.
  dates->Selected = notes->Selected = false;
  FSource->Selectionner({}, 1, 0);
  fiche->Actualiser();
  EXPECT_TRUE(fiche->PieGraph->Caption().empty());
  EXPECT_EQ(fiche->PieLegend->Caption(), u"0 séries");
  EXPECT_FALSE(fiche->AvecDonnees());
  // Read after Actualiser, so that the difference counts only what Vider does, which must empty
  // the source once more even though the page already shows nothing.
  const int32_t vidages = FSource->Vidages;
  fiche->Vider();
  EXPECT_EQ(FSource->Vidages, vidages + 1);
}

// Once the list is gone the page asks nothing of its columns.
TEST_F(PageRepartition, LaListePartieSesColonnesNeSontPlusLues) {
  auto* statuts = FSource->AjouterColonne(u"Statut", u"Statuts", Textes({u"x", u"y"}));
  auto* fiche = Ouvrir();
  statuts->Selected = true;
  FSource->Selectionner({statuts}, 1, 2);
  fiche->Actualiser();
  // The page must hold the column before the list goes, otherwise the null checks at the end would
  // prove nothing.
  ASSERT_EQ(fiche->Colonne(), statuts);
  FSource->ListePartie = true;
  // Drops the highlights recorded while the list was alive, so that the final check sees only
  // those made after it went.
  FSource->Surlignages.clear();
  fiche->CBCaptions->SetItemIndex(1);
  fiche->CBCaptionsChange(fiche->CBCaptions);
  fiche->CBColonnes->SetItemIndex(0);
  fiche->CBColonnesChange(fiche->CBColonnes);
  fiche->Actualiser();
  fiche->Vider();
  EXPECT_EQ(fiche->Colonne(), nullptr);
  EXPECT_EQ(fiche->ColonneLibelles(), nullptr);
  EXPECT_TRUE(FSource->AucuneColonneSurlignee());
}

// With no column at all the page hides its pie and disables the choice of column, and Actualiser
// must still run without finding data.
TEST_F(PageRepartition, ListeSansColonne) {
  auto* fiche = Ouvrir();
  EXPECT_FALSE(fiche->PieGraph->Visible());
  EXPECT_FALSE(fiche->CBColonnes->Enabled());
  fiche->Actualiser();
  EXPECT_FALSE(fiche->AvecDonnees());
}

TEST_F(PageRepartition, ReferenceRepartitionAvecUnePartCliquee) {
  auto* statuts = FSource->AjouterColonne(
      u"Statut", u"Statuts",
      Textes({u"Enseignant", u"Élève", u"Élève", u"Personnel", u"Élève", u"Enseignant", u"Invité", u"Élève"}));
  auto* fiche = Ouvrir();
  fiche->SetBounds(0, 0, 640, 400);
  statuts->Selected = true;
  FSource->Selectionner({statuts}, 1, 8);
  fiche->Actualiser();
  Montrer(640, 400);
  Cliquer(u"Élève");
  // The test clock moves on before the messages are processed, and both come before the capture,
  // so that what the click set to happen within that time is already in the picture.
  THorlogeIhm::Avancer(200);
  Application->ProcessMessages();
  auto image = Capturer(fiche);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "fiche-repartition.png"));
}

} // namespace QuorlinTest::FicheCP_GenerationStatistiquesListeTest
