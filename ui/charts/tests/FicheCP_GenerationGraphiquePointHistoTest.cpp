// The chart page of a list's statistics over a list of test columns: the
// point cloud of sorted values, the histogram of texts, sums and counts by
// an abscissa column, what it highlights in the list, what it does without
// a choice, and its reference picture.
#include "ui/charts/FicheCP_GenerationGraphiquePointHisto.h"

#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/charts/QLGraphiques.h"
#include "ui/charts/tests/SourceStatsEssai.h"
#include "ui/controls/QLComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::FicheCP_GenerationGraphiquePointHistoTest {

using namespace Quorlin;

std::string U8(const String& A) { return ChaineVersUtf8(A); }

// "name: value value ..." for each series.
std::vector<std::string> Series(TQLGraphique* AGraphique) {
  std::vector<std::string> series;
  for (int32_t s = 0; s < AGraphique->Series()->Count(); ++s) {
    const TSerie* serie = (*AGraphique->Series())[s];
    std::string texte = U8(serie->SerName) + ":";
    for (int32_t i = 0; i < serie->Count(); ++i) {
      const TGraphValue* v = (*serie)[i];
      texte += " " + (v->ValName.empty() ? std::string() : U8(v->ValName) + "=") + U8(v->ValDoubleToString());
    }
    series.push_back(texte);
  }
  return series;
}

std::vector<std::string> Abscisses(TQLGraphique* AGraphique) {
  std::vector<std::string> textes;
  for (const auto& a : AGraphique->Abscisses()) textes.push_back(U8(a.AbsText));
  return textes;
}

class PageGraphique : public TEssaiPageStats<TFormGenerationGraphiquePointHisto> {
protected:
  String Titre() const { return FFiche->QLGraphique->GraphStrings()->Title(); }
};

TEST_F(PageGraphique, UneColonneNumeriqueEnNuageDePointsTries) {
  FSource->AjouterColonne(u"Nom", u"Nom", Textes({u"a", u"b"}));
  auto* notes = FSource->AjouterColonne(u"Note", u"Notes", Nombres({7, 3, 10, 1, 5, 9, 2, 8, 4, 6}));
  FSource->NomTri1 = u"Note";
  auto* fiche = Ouvrir();
  // The sort column comes first; nothing drawn before the first refresh.
  EXPECT_EQ(fiche->CBColonneOrd->ItemIndex(), 1);
  EXPECT_EQ(fiche->CBColonneAbs->ItemIndex(), 0);
  EXPECT_FALSE(fiche->AvecDonnees());

  notes->Selected = true;
  FSource->Selectionner({notes}, 1, 10);
  fiche->Actualiser();
  EXPECT_EQ(fiche->ColonneOrd(), notes);
  EXPECT_EQ(fiche->CBColonneAbs->ItemIndex(), -1);
  EXPECT_TRUE(fiche->CBColonneAbs->Enabled());
  ASSERT_FALSE(FSource->Surlignages.empty());
  EXPECT_EQ(FSource->Surlignages.back(), std::make_pair(notes, notes));
  EXPECT_EQ(Series(fiche->QLGraphique),
            (std::vector<std::string>{"1: 1 4 7 10", "2: 2 5 8", "3: 3 6 9"}));
  EXPECT_EQ(Abscisses(fiche->QLGraphique), (std::vector<std::string>{"3", "6", "9", "12"}));
  EXPECT_EQ(U8(Titre()), "Nuage des valeurs de points de \"Notes\"");
  EXPECT_TRUE(fiche->AvecDonnees());
  EXPECT_FALSE(fiche->QLGraphique->HighlightEnabled());
  const TGraphValue* premiere = (*(*fiche->QLGraphique->Series())[0])[0];
  EXPECT_EQ(premiere->ValHint, u"1");
  // The bands of the abscissa labels alternate from silver.
  EXPECT_EQ(fiche->QLGraphique->Abscisses()[0].AbsLblBrushColor, TColor(0xC0C0C0));
  EXPECT_EQ(fiche->QLGraphique->Abscisses()[1].AbsLblBrushColor, TColor(0xFFFFFF));
  // The ordinate texts follow the kind of the values.
  String texte;
  fiche->QLGraphiqueOrdTxtEvt(fiche->QLGraphique, 2.5, texte);
  EXPECT_EQ(texte, u"2");
  fiche->QLGraphiqueTargetTextEvent(fiche->QLGraphique, 0, 0, 1.4, 4, texte);
  EXPECT_EQ(texte, u"6 - 4");
  fiche->QLGraphiqueTargetTextEvent(fiche->QLGraphique, 0, 0, 9, 4, texte);
  EXPECT_EQ(texte, u" - 4");
}

TEST_F(PageGraphique, TextesEnHistogrammeEtColonnesPairees) {
  auto* lettres = FSource->AjouterColonne(u"Lettre", u"Lettres", Textes({u"a", u"b", u"a", u""}));
  auto* montants = FSource->AjouterColonne(u"Montant", u"Montants", Nombres({10, 5, 2, 4}));
  auto* annees = FSource->AjouterColonne(u"Annee", u"Années", Nombres({2021, 2020, 2021, 2020}));
  auto* cinq = FSource->AjouterColonne(u"Cinq", u"Cinq", Nombres({1, 2, 3, 4, 5}));
  auto* villes = FSource->AjouterColonne(u"Ville", u"Villes", Textes({u"Lyon", u"Nice", u"Lyon", u"Lyon"}));
  auto* fiche = Ouvrir();
  FSource->Selectionner({lettres}, 1, 4);
  struct TCas {
    const char* Nom;
    TAbstractInfoColonneBase* Ordonnee;
    TAbstractInfoColonneBase* Abscisse;
    std::vector<std::string> Series;
    std::string Titre;
  };
  const std::vector<TCas> cas{
      {"une colonne de textes", lettres, nullptr, {": a=2 b=1"}, "Répartition de \"Lettres\""},
      {"sommes par année, croissantes", montants, annees, {": 2020=9 2021=12"},
       "Répartition des valeurs de \"Montants\" par \"Années\""},
      {"textes comptés par texte", lettres, villes, {"Lyon: Lyon - a=2", "Nice: Nice - b=1"},
       "Répartition de \"Lettres\" par \"Villes\""},
      {"des nombres de valeurs différents", annees, cinq, {},
       "Sélectionner une colonne en ordonnée contenant des valeurs numériques"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    for (auto& colonne : FSource->Colonnes)
      colonne->Selected = colonne.get() == c.Ordonnee || colonne.get() == c.Abscisse;
    fiche->Actualiser();
    EXPECT_EQ(fiche->ColonneOrd(), c.Ordonnee);
    EXPECT_EQ(fiche->ColonneAbs(), c.Abscisse);
    EXPECT_EQ(Series(fiche->QLGraphique), c.Series);
    EXPECT_EQ(U8(Titre()), c.Titre);
  }
  // The histogram's ordinates start at 0 and stay where they were computed.
  for (auto& colonne : FSource->Colonnes) colonne->Selected = colonne.get() == lettres;
  fiche->Actualiser();
  EXPECT_FALSE(fiche->QLGraphique->GraphAxisOptions()->AutoOrds());
  EXPECT_EQ(fiche->QLGraphique->GraphAxisOptions()->MinOrd(), 0);
  // Sums carry their average line, counts by text take the palette.
  for (auto& colonne : FSource->Colonnes) colonne->Selected = colonne.get() == lettres || colonne.get() == villes;
  fiche->Actualiser();
  EXPECT_EQ((*fiche->QLGraphique->Series())[1]->SerColor, cPaletteStatistiques[1]);
  EXPECT_TRUE(fiche->QLGraphique->HighlightEnabled());
}

TEST_F(PageGraphique, SansChoixLaSelectionPersonnaliseeOuLaDemandeDeColonne) {
  auto* a = FSource->AjouterColonne(u"A", u"", Nombres({4, 1, 3}));
  auto* b = FSource->AjouterColonne(u"B", u"Bêta", Nombres({100, 200, 300}));
  auto* fiche = Ouvrir();
  // A column without title is named by its number.
  EXPECT_EQ(fiche->CBColonneOrd->Items()[0], u"1");

  // Cells of two columns, no whole column: the first cell's column only.
  FSource->Selectionner({a, b}, 1, 3);
  fiche->Actualiser();
  EXPECT_EQ(fiche->ColonneOrd(), nullptr);
  EXPECT_EQ(Series(fiche->QLGraphique), (std::vector<std::string>{"1: 1 3 4"}));
  EXPECT_EQ(U8(Titre()), "Nuage des valeurs de points de \"Sélection personnalisée\"");

  // Nothing selected: the chart is emptied and asks for a column.
  const int32_t vidages = FSource->Vidages;
  FSource->Selectionner({}, 1, 0);
  fiche->Actualiser();
  EXPECT_EQ(fiche->QLGraphique->Series()->Count(), 0);
  EXPECT_EQ(U8(Titre()), "Sélectionner une colonne en ordonnée contenant des valeurs numériques");
  EXPECT_EQ(FSource->Vidages, vidages + 1);
  EXPECT_FALSE(fiche->AvecDonnees());

  // Choosing an ordinate column drops the selected cells: the chart now
  // follows the columns.
  FSource->Selectionner({a}, 1, 3);
  fiche->CBColonneOrd->SetItemIndex(1);
  fiche->CBColonneAbs->SetItemIndex(-1);
  fiche->CBColonneOrdChange(fiche->CBColonneOrd);
  EXPECT_TRUE(FSource->GetCellules()->empty());
  EXPECT_EQ(fiche->ColonneOrd(), b);
  EXPECT_EQ(U8(Titre()), "Nuage des valeurs de points de \"Bêta\"");
  EXPECT_TRUE(fiche->CBColonneAbs->Enabled());
}

// Once the list is gone the page asks nothing of its columns.
TEST_F(PageGraphique, LaListePartieSesColonnesNeSontPlusLues) {
  auto* notes = FSource->AjouterColonne(u"Note", u"Notes", Nombres({1, 2, 3}));
  auto* fiche = Ouvrir();
  notes->Selected = true;
  FSource->Selectionner({notes}, 1, 3);
  fiche->Actualiser();
  ASSERT_EQ(fiche->ColonneOrd(), notes);
  FSource->ListePartie = true;
  FSource->Surlignages.clear();
  fiche->CBColonneOrd->SetItemIndex(0);
  fiche->CBColonneOrdChange(fiche->CBColonneOrd);
  fiche->CBColonneAbs->SetItemIndex(0);
  fiche->CBColonneAbsChange(fiche->CBColonneAbs);
  fiche->Actualiser();
  fiche->Vider();
  EXPECT_EQ(fiche->ColonneOrd(), nullptr);
  EXPECT_EQ(fiche->ColonneAbs(), nullptr);
  EXPECT_TRUE(FSource->AucuneColonneSurlignee());
  EXPECT_FALSE(fiche->AvecDonnees());
}

TEST_F(PageGraphique, ListeSansColonne) {
  auto* fiche = Ouvrir();
  EXPECT_FALSE(fiche->QLGraphique->Visible());
  EXPECT_FALSE(fiche->CBColonneOrd->Enabled());
  fiche->Actualiser();
  EXPECT_FALSE(fiche->AvecDonnees());
  EXPECT_FALSE(fiche->CBColonneAbs->Enabled());
}

// Values 1 to 9 with 5 nine times over: its dots cover one another.
TEST_F(PageGraphique, ReferenceNuageDePointsAvecSuperpositions) {
  auto* valeurs = FSource->AjouterColonne(
      u"Duree", u"Durées de cours", Nombres({1, 5, 2, 5, 3, 5, 4, 5, 5, 5, 6, 5, 7, 5, 8, 5}));
  auto* fiche = Ouvrir();
  fiche->SetBounds(0, 0, 560, 360);
  valeurs->Selected = true;
  FSource->Selectionner({valeurs}, 1, 16);
  fiche->Actualiser();
  Montrer(560, 360);
  auto image = Capturer(fiche);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "fiche-point-histo.png"));
}

} // namespace QuorlinTest::FicheCP_GenerationGraphiquePointHistoTest
