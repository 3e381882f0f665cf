// Column descriptions: what the constructors set, the rules of their
// setters, the levels of the statistics cells; the column summaries of the
// customisation dialog, their groups and their order.
#include "ui/listvalues/TypeInfoColonne.h"
#include "ui/listvalues/Type_DescriptifColonne.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::TypeInfoColonneTest {

using namespace Quorlin;

// A column whose default width is its number of characters times 7.
class ColonneEssai : public TAbstractInfoColonneBase {
public:
  using TAbstractInfoColonneBase::TAbstractInfoColonneBase;
  // Makes the computed width predictable: 12 characters give 84, the number several checks below
  // rely on.
  int32_t GetLargeurDefaultAuDPI() override { return FNombreDefaultChar * 7; }
};

TEST(ColonneDescription, TitresEtLargeursSelonLeConstructeur) {
  struct TCas {
    const char16_t* Court;
    const char16_t* Long;
    const char16_t* CourtAttendu;
    const char16_t* LongAttendu;
  };
  // An empty title takes the text of the other one, in both directions. Two empty titles stay
  // empty, and two given ones are both kept.
  for (const TCas& c : {TCas{u"", u"Nom de famille", u"Nom de famille", u"Nom de famille"},
                        TCas{u"Nom", u"", u"Nom", u"Nom"}, TCas{u"", u"", u"", u""},
                        TCas{u"Nom", u"Nom de famille", u"Nom", u"Nom de famille"}}) {
    ColonneEssai colonne(u"nom", c.Court, c.Long, 80, u"conseil", true, nullptr);
    EXPECT_EQ(colonne.TitreCourt, c.CourtAttendu);
    EXPECT_EQ(colonne.TitreLong, c.LongAttendu);
  }

  // This constructor takes a width and a hint but no title, so the titles stay empty. The width is
  // also recorded as the default at 96 DPI.
  ColonneEssai parLargeur(u"age", 50, u"l'âge");
  EXPECT_EQ(parLargeur.Nom, u"age");
  EXPECT_EQ(parLargeur.Largeur, 50);
  EXPECT_EQ(parLargeur.FLargeurDefautDPI96, 50);
  EXPECT_EQ(parLargeur.HintCelluleTitre(), u"l'âge");
  EXPECT_TRUE(parLargeur.Autorisee);
  EXPECT_TRUE(parLargeur.Editable());
  EXPECT_EQ(parLargeur.TitreCourt, u"");

  // Given a number of characters instead of a width, the column asks GetLargeurDefaultAuDPI: 12
  // times 7 is 84.
  ColonneEssai parCaracteres(u"ville", u"Ville", u"", u"", 12, false, nullptr);
  EXPECT_EQ(parCaracteres.NombreDefaultChar(), 12);
  EXPECT_EQ(parCaracteres.LargeurDefaultAuDPI(), 84);

  // Given a sample text, the column keeps the text and leaves the width at 0 instead of measuring
  // it here.
  ColonneEssai parTexte(u"cp", u"CP", u"", u"00000", u"", false, nullptr);
  EXPECT_EQ(parTexte.Largeur, 0);
  EXPECT_EQ(parTexte.ChaineLargeurInitialeUC, u"00000");

  // Built bare, as a class reference builds it: only the defaults.
  ColonneEssai nue;
  EXPECT_FALSE(nue.Autorisee);
  EXPECT_FALSE(nue.Editable());
  EXPECT_EQ(nue.NombreMinChar, 3);
  EXPECT_EQ(nue.NombreMaxChar, 100);
  EXPECT_EQ(nue.Borders, cToutesBordures);
  EXPECT_TRUE(nue.DrawTitleLine);
  EXPECT_EQ(nue.FTitrePicTxtPosition, TPicTextPosition::ptpRightPicCenterTxt);
  EXPECT_EQ(nue.ParametresCouleursTitre.FFontColor, clNone);
  EXPECT_EQ(nue.ParametresCouleursTitre.FBackgroundColor, 0);
  EXPECT_EQ(nue.GetActionEdition(1, 0), TypeActionEdition::aeDblClick);
  // The base class describes no cell: it returns false and leaves the caller's description
  // uninitialised.
  TypeInfosCell cellule;
  EXPECT_FALSE(nue.GetInfosCell(1, {}, cellule));
  EXPECT_FALSE(cellule.Initialized());
}

TEST(ColonneDescription, ReglesDesSetters) {
  ColonneEssai colonne(u"c", u"C", u"", 40, u"", true, nullptr);
  colonne.SetFixed(true);
  EXPECT_TRUE(colonne.Fixed());
  EXPECT_FALSE(colonne.ToujoursVisible);
  // DrawTitleLine is true on a bare column, so it is the list breaker setter that turns it off.
  colonne.SetIsListBreaker(true);
  EXPECT_FALSE(colonne.DrawTitleLine);

  // Twelve characters give the width, unless it came from saved settings.
  colonne.ChaineLargeurInitialeUC = u"XXXX";
  // A count of 0 changes nothing: the width, its 96 DPI default and the sample text all survive.
  colonne.SetNombreDefaultChar(0);
  EXPECT_EQ(colonne.Largeur, 40);
  EXPECT_EQ(colonne.FLargeurDefautDPI96, 40);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"XXXX");
  // A real count becomes the only source of the width. It gives 84 and clears the other two
  // sources, the 96 DPI default and the sample text.
  colonne.SetNombreDefaultChar(12);
  EXPECT_EQ(colonne.Largeur, 84);
  EXPECT_EQ(colonne.FLargeurDefautDPI96, 0);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"");
  ColonneEssai lue(u"c", u"C", u"", 40, u"", false, nullptr);
  // The order matters: the width is set and marked as read from saved settings before the count
  // arrives. The count is then recorded, but 133 is not replaced by 84.
  lue.Largeur = 133;
  lue.SetLargeurLuePersistance();
  lue.SetNombreDefaultChar(12);
  EXPECT_EQ(lue.Largeur, 133);
  EXPECT_EQ(lue.NombreDefaultChar(), 12);
}

TEST(ColonneDescription, NiveauxDesCellulesDeStatistiques) {
  ColonneEssai colonne(u"c", 40, u"");
  int32_t minimum = 0, maximum = 0;
  // Without statistics cells the method returns false and still writes both outputs, as -1, over
  // the zeros they held.
  EXPECT_FALSE(colonne.GetNiveauxMinMax(0, minimum, maximum));
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(maximum, -1);
  colonne.FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>(4);
  const int32_t niveaux[] = {5, 2, 0, 1};
  for (size_t i = 0; i < 4; ++i) (*colonne.FStatInfosCell)[i].Level = niveaux[i];
  // The first argument is the row to start from. From row 1 the levels are 2, 0 and 1, hence 0 and
  // 2; the 5 of row 0 is left out.
  EXPECT_TRUE(colonne.GetNiveauxMinMax(1, minimum, maximum));
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 2);
  // Starting at 4, just past the last of the four cells, finds nothing and puts the outputs back
  // to -1.
  EXPECT_FALSE(colonne.GetNiveauxMinMax(4, minimum, maximum));
  EXPECT_EQ(minimum, -1);
  (*colonne.FStatInfosCell)[3].Level = -1;
  // The last level is now -1, which becomes the minimum and makes the result false, although the
  // maximum is still worked out as 2. Callers must test the result before using the pair.
  EXPECT_FALSE(colonne.GetNiveauxMinMax(1, minimum, maximum));
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(maximum, 2);
}

TEST(DescriptifColonne, OrdreDuDialogue) {
  auto colonne = [](const char16_t* ANom, bool AVisible, bool AFixeADroite, int32_t ARang) {
    TypeDescriptifColonne d = TypeDescriptifColonne::Create(ANom, ANom, ANom, u"", AVisible, false, false, ARang, 0);
    d.FixedRight = AFixeADroite;
    return d;
  };
  // The first two columns share rank 1, so visibility decides between them and the visible one
  // goes first. The third has the lowest rank, 0, but goes last because it is fixed on the right.
  std::vector<TypeDescriptifColonne> colonnes = {colonne(u"cachee", false, false, 1), colonne(u"visible", true, false, 1),
                                                 colonne(u"droite", true, true, 0)};
  TUtilitaireDescriptifColonne::Trier(colonnes);
  ASSERT_EQ(colonnes.size(), 3u);
  EXPECT_EQ(colonnes[0].Nom, u"visible");
  EXPECT_EQ(colonnes[1].Nom, u"cachee");
  EXPECT_EQ(colonnes[2].Nom, u"droite");

  // With different ranks the rank wins over visibility: the hidden column of rank 1 comes before
  // the visible ones of ranks 2 and 3.
  std::vector<TypeDescriptifColonne> rangs = {colonne(u"c", true, false, 3), colonne(u"a", false, false, 1),
                                              colonne(u"b", true, false, 2)};
  TUtilitaireDescriptifColonne::Trier(rangs);
  EXPECT_EQ(rangs[0].Nom + rangs[1].Nom + rangs[2].Nom, u"abc");
  EXPECT_EQ(rangs[0].Couleur, clNone);
  EXPECT_FALSE(rangs[0].InfoQuorFont.Initialized());
}

TEST(DescriptifColonne, GroupesDeColonnes) {
  TypeDescriptifColonne prenom =
      TypeDescriptifColonne::Create(u"prenom", u"Prénom", u"Prénom usuel", u"le prénom", false, false, false, 4, 3);
  prenom.Cumulable = true;
  TypeDescriptifColonne nom =
      TypeDescriptifColonne::Create(u"nom", u"Nom", u"Nom de famille", u"le nom", true, true, false, 5, 3);

  TypeDescriptifColonne groupe = TypeDescriptifColonne::CreateSurcol(u"Identité", prenom);
  // The group's name is built from the last number given to the column, 3, and its rank, 4, is the
  // column's own. The column itself becomes the first subcolumn.
  EXPECT_EQ(groupe.Nom, u"Surcol_3");
  EXPECT_EQ(groupe.LibelleCourt, u"Identité");
  EXPECT_EQ(groupe.Rang, 4);
  EXPECT_TRUE(groupe.Cumulable);
  ASSERT_EQ(groupe.Souscolonnes.size(), 1u);

  // Not made up automatically: the name and titles stay, the hints join.
  groupe.AjouterSouscolonne(nom);
  EXPECT_EQ(groupe.Nom, u"Surcol_3");
  EXPECT_EQ(groupe.LibelleLong, u"Identité");
  EXPECT_EQ(groupe.Hint, u"le prénom / le nom");
  // The first subcolumn is not visible and the second is: one visible subcolumn is enough to show
  // the group.
  EXPECT_TRUE(groupe.Visible);
  EXPECT_TRUE(groupe.ToujoursVisible);
  EXPECT_EQ(groupe.Souscolonnes.size(), 2u);

  TypeDescriptifColonne auto_ = TypeDescriptifColonne::CreateSurcol(u"Identité", prenom);
  // Once marked as generated, the group appends the name and both titles of each column added. The
  // short and the long title grow separately, each from the column's matching title.
  auto_.EstAutogen = true;
  auto_.AjouterSouscolonne(nom);
  EXPECT_EQ(auto_.Nom, u"Surcol_3 / nom");
  EXPECT_EQ(auto_.LibelleCourt, u"Identité / Nom");
  EXPECT_EQ(auto_.LibelleLong, u"Identité / Nom de famille");
}

} // namespace QuorlinTest::TypeInfoColonneTest
