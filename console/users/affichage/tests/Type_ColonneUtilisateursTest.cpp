// The user columns' names as a saved layout writes and reads them, with the
// family columns' names and the older name of the city column, and the
// widths and hidden columns a new layout starts from.
#include "console/users/affichage/Type_ColonneUtilisateurs.h"

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

namespace Type_ColonneUtilisateursTest {

using namespace Quorlin;
using U = TUtilitaireColonneUtilisateur;

TEST(ColonnesUtilisateurs, ChaqueNomSeRelitEnSaColonne) {
  // Covers 0 to 24 inclusive, the columns with a fixed name; 25, checked after the loop, starts
  // the family columns and has none.
  for (uint8_t c = 0; c <= DerniereColonneUtilisateur; ++c) {
    const String nom = U::NomColonne(c);
    ASSERT_FALSE(nom.empty()) << int(c);
    // Neither starting value is a valid result: 255 is no column and 99 is not the expected
    // family, so an output left unwritten fails the test.
    uint8_t lue = 255;
    uint32_t famille = 99;
    EXPECT_TRUE(U::ColonneDepuisNom(nom, lue, famille));
    EXPECT_EQ(lue, c) << U8(nom);
    EXPECT_EQ(famille, 0u) << U8(nom);
  }
  EXPECT_EQ(U::NomColonne(25), u"");
  EXPECT_EQ(U::NomColonne(2), u"ColUtilisateurNom");
  EXPECT_EQ(U::NomColonne(22), u"ColUtilisateurVilleAdresse");
}

// Matching is exact: a change of case or a trailing space makes a name unknown. After the family
// prefix, a number is read with or without a slash, and anything else gives family 0 while the
// column stays 16.
TEST(ColonnesUtilisateurs, NomsLusAvecLeurFamille) {
  struct TCas {
    const char16_t* Nom;
    uint8_t Colonne;
    uint32_t Famille;
  };
  // The column passed in is the default an unknown name leaves.
  const TCas cas[] = {
      {u"ColUtilisateurVille", 22, 0},
      {u"ColUtilisateurFamille12", 16, 12},
      {u"ColUtilisateurFamille/12", 16, 12},
      {u"ColUtilisateurFamilleX", 16, 0},
      {u"ColUtilisateurFamille/X", 16, 0},
      {u"ColUtilisateurFamille", 16, 0},
      {u"colutilisateurnom", 1, 0},
      {u"ColUtilisateurNom ", 1, 0},
      {u"", 1, 0},
  };
  for (const TCas& c : cas) {
    uint8_t colonne = 1;
    // An unknown name keeps column 1 but still resets the family from 77 to 0, and the call
    // returns true even then.
    uint32_t famille = 77;
    EXPECT_TRUE(U::ColonneDepuisNom(c.Nom, colonne, famille));
    EXPECT_EQ(colonne, c.Colonne) << U8(c.Nom);
    EXPECT_EQ(famille, c.Famille) << U8(c.Nom);
  }
}

TEST(ColonnesUtilisateurs, TitresLargeursEtColonnesMasquees) {
  EXPECT_EQ(U::LargeurParDefaut(3), 80);
  EXPECT_EQ(U::LargeurParDefaut(9), 80);
  EXPECT_EQ(U::LargeurParDefaut(11), 80);
  EXPECT_EQ(U::LargeurParDefaut(25), 50);
  // Any number above 24 counts as a family column for the width, up to the largest a uint8_t
  // holds.
  EXPECT_EQ(U::LargeurParDefaut(255), 50);
  EXPECT_EQ(U::LargeurParDefaut(16), 175);
  std::u16string masquees;
  // Builds one character per column, x for hidden, so position equals column number: 8 to 11
  // (telephone) and 17 to 24 (address) are hidden, while 25 and 26, both family columns, are
  // shown.
  for (uint8_t c = 0; c <= 26; ++c) masquees += U::MasqueeParDefaut(c) ? u'x' : u'.';
  EXPECT_EQ(U8(masquees), "........xxxx.....xxxxxxxx..");
  // The family column's title is its family's.
  EXPECT_EQ(U::TitreCourt(16), u"");
  EXPECT_EQ(U::TitreLong(16), u"Familles");
  EXPECT_EQ(U::TitreCourt(3), u"Prénom");
  EXPECT_EQ(U::TitreLong(23), u"État/Province/Région");
  EXPECT_EQ(U::TitreLong(25), u"");
  EXPECT_EQ(U::Conseil(2), u"");
  EXPECT_TRUE(StartsStr(u"Permet de désactiver un utilisateur et ainsi lui interdire de se connecter.", U::Conseil(0)));
  // The glyph columns' titles tell what each glyph means.
  struct TLegende {
    uint8_t Colonne;
    std::vector<const char16_t*> Morceaux;
  };
  const TLegende legendes[] = {
      {0, {u"Pastille noire : utilisateur actif", u"Pastille rouge : utilisateur désactivé"}},
      {5,
       {u"Silhouette seule : «\u00A0Utilisateur\u00A0»", u"engrenage : «\u00A0Administrateur de base\u00A0»",
        u"étoile : «\u00A0Super-administrateur\u00A0»"}},
      {6,
       {u"\u25CF\u25CF\u25CF\u25CF\u25CF : mot de passe initial", u"\u25CC\u25CC\u25CC\u25CC\u25CC : mot de passe personnalisé",
        u"Case vide : aucun mot de passe"}},
  };
  for (const TLegende& l : legendes)
    for (const char16_t* morceau : l.Morceaux)
      EXPECT_NE(U::Conseil(l.Colonne).find(morceau), String::npos) << int(l.Colonne) << " " << U8(morceau);
  EXPECT_EQ(U::TitreLong(7), u"E-mail");
}

TEST(ColonnesSauvegardesEtArchives, NomsEtLargeurs) {
  using S = TypeColonneSauvegardesEtArchives;
  using A = TUtilitaireColonneSauvegardesEtArchives;
  EXPECT_EQ(A::NomColonne(S::ColSA_Date), u"ColSA_Date");
  EXPECT_EQ(A::NomColonne(S::ColSA_PanneauxLumineux), u"ColSA_PanneauxLumineux");
  // Adding or removing a column changes this count, so the test has to be updated with the
  // enumeration.
  EXPECT_EQ(QlNombreValeurs(S{}), 37u);
  EXPECT_EQ(A::LargeurParDefaut(S::ColSA_Type), 80);
  EXPECT_EQ(A::LargeurParDefaut(S::ColSA_Date), 120);
  EXPECT_EQ(A::LargeurParDefaut(S::ColSA_Notes), 70);
}

} // namespace Type_ColonneUtilisateursTest
