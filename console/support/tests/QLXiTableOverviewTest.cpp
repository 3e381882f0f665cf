// The record viewer's rows: a typed copy of a record table, its filters,
// its groups and its sort.
#include "console/support/QLXiTableOverview.h"

#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"
#include "foundation/Temps.h"
#include "platform/ihm/Graphiques.h"
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace QLXiTableOverviewTest {

// Remplir casts i % 3 to this type, so the three values have to stay 0, 1 and 2, in this order.
QL_ENUMERATION(TypeEtatEssai, eeOuvert, eeFerme, eeSuspendu)

struct TypeArticleEssai {
  String Nom;
  TDateTime Debut = 0;
  double Prix = 0;
  int32_t Quantite = 0;
  uint32_t Code = 0;
  TypeEtatEssai Etat = TypeEtatEssai::eeOuvert;
  bool Actif = false;
  TColor Teinte = 0x0000FF;
};
// The column order follows this list, after the number column at index 0. Debut and Teinte also
// have their types named below, which is how they come out as sDate and sColor.
QL_CHAMPS(TypeArticleEssai, Nom, Debut, Prix, Quantite, Code, Etat, Actif, Teinte)
QL_TYPES_CHAMPS(TypeArticleEssai, (Debut, TDateTime), (Teinte, TColor))

constexpr double KMidi = 46000.0;  // a day at midnight

// Remplir has to run first in each test: FLignes is null until then, and the other helpers read
// through it.
class LignesVisualisateur : public ::testing::Test {
protected:
  // A table outlives its last reference unless told otherwise.
  LignesVisualisateur() { FSource->ConfierAuxReferences(); }
  // Record i (from 0): name "Article i", Quantite i, Prix i / 4, every
  // third state, active on even i, Debut midnight for i = 0, +1 ms for 1.
  void Remplir(int32_t ANombre) {
    for (int32_t i = 0; i < ANombre; ++i) {
      TypeArticleEssai a;
      a.Nom = u"Article " + IntToStr(i);
      // Record 0 falls exactly on midnight and record 1 a millisecond later, the smallest time the
      // date text must still show. The others fall at noon: i = 2 gives 46002.5.
      a.Debut = KMidi + (i == 1 ? 1.0 / 86400000.0 : i == 0 ? 0 : i + 0.5);
      // Quarters are exact in binary, so filters may compare at a boundary: record 74 is exactly
      // 18.5.
      a.Prix = i / 4.0;
      a.Quantite = i;
      // These codes exceed the largest signed 32-bit value, 2147483647, so a column read as signed
      // would show.
      a.Code = uint32_t(4000000000u + i);
      a.Etat = TypeEtatEssai(i % 3);
      a.Actif = i % 2 == 0;
      FSource->Ajouter(a);
    }
    // The records are all in FSource before the display table is built on it; no refresh follows
    // here.
    FLignes = Nouveau<TTableAffDebug>(FSource.Get(), nullptr);
    FLignes->ConfierAuxReferences();
  }
  int32_t Colonne(StringView ANom) {
    const auto& c = FLignes->Colonnes();
    // Starts at 1 because the number column at index 0 has a null TInfoChamp. A name that is not
    // found gives -1.
    for (size_t i = 1; i < c.size(); ++i)
      if (c[i]->FNomChamp == ANom) return int32_t(i);
    return -1;
  }
  // The record rows shown, as their source numbers in display order.
  std::vector<uint32_t> NumerosAffiches() {
    std::vector<uint32_t> r;
    // Display lines count from 1 to NbLignes() inclusive, and NumeroDeLigne turns each into the
    // row number the readers expect. Group rows occupy lines too, but LireLigneDonnee answers
    // false for them, so they are left out.
    for (int32_t ligne = 1; ligne <= FLignes->NbLignes(); ++ligne) {
      TypeLigneTable l;
      if (FLignes->LireLigneDonnee(FLignes->NumeroDeLigne(ligne), l)) r.push_back(l.FNumeroDistant);
    }
    return r;
  }
  // The group rows shown: their titles with the level they are drawn at.
  std::vector<std::pair<String, int32_t>> Groupes() {
    std::vector<std::pair<String, int32_t>> r;
    for (int32_t ligne = 1; ligne <= FLignes->NbLignes(); ++ligne) {
      TypeInfoCumul info;
      // Packs two levels in one number: 12 is level 1 of 2, 23 is level 2 of 3. The records
      // themselves count as the last level, so a single grouping already gives a maximum of 2.
      if (FLignes->GetInfoCumul(FLignes->NumeroDeLigne(ligne), info))
        r.emplace_back(info.Texte, info.FLevel * 10 + info.FLevelMax);
    }
    return r;
  }

  // Declared before FLignes, so destroyed after it: the display table was given a bare pointer to
  // this one.
  TRef<TXi<TypeArticleEssai>> FSource{Nouveau<TXi<TypeArticleEssai>>()};
  TRef<TTableAffDebug> FLignes;
};

TEST_F(LignesVisualisateur, ChaqueArticleEnCellulesTypees) {
  Remplir(1000);
  EXPECT_EQ(FLignes->NbLignes(), 1000);
  std::vector<String> noms;
  std::vector<TypeAffichable> genres;
  for (TInfoChamp* c : FLignes->Colonnes()) {
    // The null entry is the number column, whose title comes from a resource instead of a field.
    noms.push_back(c ? c->FNomChamp : Res(RS_ColonneNumero));
    genres.push_back(TypeAffichableDe(c));
  }
  EXPECT_EQ(noms, (std::vector<String>{u"Numero", u"Nom", u"Debut", u"Prix", u"Quantite", u"Code", u"Etat", u"Actif",
                                         u"Teinte"}));
  using enum TypeAffichable;
  // The enumeration and the boolean both fall under sOther; they have no kind of their own here.
  EXPECT_EQ(genres, (std::vector<TypeAffichable>{sUInt, sString, sDate, sFloat, sInt, sUInt, sOther, sOther, sColor}));

  const std::vector<uint32_t> numeros = NumerosAffiches();
  ASSERT_EQ(numeros.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
  TypeLigneTable minuit, milliseconde, dernier;
  // The numbers collected are those of the source, so LigneDeNumeroDistant must translate them to
  // the display table's own row before reading.
  ASSERT_TRUE(FLignes->LireLigneDonnee(FLignes->LigneDeNumeroDistant(numeros[0]), minuit));
  ASSERT_TRUE(FLignes->LireLigneDonnee(FLignes->LigneDeNumeroDistant(numeros[1]), milliseconde));
  ASSERT_TRUE(FLignes->LireLigneDonnee(FLignes->LigneDeNumeroDistant(numeros[999]), dernier));

  const int32_t debut = Colonne(u"Debut");
  const String date = minuit.GetStrChamp(debut);
  // At midnight the text is the date alone; a colon would mean that a time was written.
  EXPECT_EQ(date.find(u':'), String::npos) << U8(date);
  EXPECT_EQ(minuit.Champs[size_t(debut)].Value, KMidi);
  const String dateHeure = milliseconde.GetStrChamp(debut);
  // One millisecond is enough to add the time after the same date.
  EXPECT_TRUE(dateHeure.starts_with(date)) << U8(dateHeure);
  EXPECT_NE(dateHeure.find(u':'), String::npos) << U8(dateHeure);

  EXPECT_EQ(dernier.GetStrChamp(0), UIntToStr(numeros[999]));
  EXPECT_EQ(dernier.GetStrChamp(Colonne(u"Nom")), u"Article 999");
  EXPECT_EQ(dernier.Champs[size_t(Colonne(u"Quantite"))].IntValue, 999);
  EXPECT_EQ(dernier.Champs[size_t(Colonne(u"Code"))].UIntValue, 4000000999u);
  // 999 is divisible by 3, hence the first state, and odd, hence inactive.
  EXPECT_EQ(dernier.GetStrChamp(Colonne(u"Etat")), u"eeOuvert");
  EXPECT_EQ(dernier.GetStrChamp(Colonne(u"Actif")), u"False");
  EXPECT_EQ(dernier.GetStrChamp(Colonne(u"Teinte")), u"#0000ff");
  // Columns run from 0 to 8; an index beyond them yields this text instead of an exception.
  EXPECT_EQ(dernier.GetStrChamp(99), u"#ErrField");
}

TEST_F(LignesVisualisateur, TableVide) {
  // Columns come from the record's fields, not from its rows: eight fields and the number make
  // nine even when empty.
  Remplir(0);
  EXPECT_EQ(FLignes->NbLignes(), 0);
  EXPECT_EQ(FLignes->Colonnes().size(), 9u);
}

// Filters combine until they are cancelled; a value that is no number of a
// numeric column changes nothing.
TEST_F(LignesVisualisateur, FiltresSuccessifs) {
  Remplir(100);
  const int32_t quantite = Colonne(u"Quantite"), nom = Colonne(u"Nom"), prix = Colonne(u"Prix"),
                etat = Colonne(u"Etat");
  // Restants is what is left after this filter and all those before it, so the cases cannot be
  // reordered or removed singly.
  struct Cas {
    int32_t Colonne;
    TypeOperateurFiltre Operateur;
    const char16_t* Valeur;
    size_t Restants;
  };
  using enum TypeOperateurFiltre;
  // "ARTICLE 7" finds "Article 7x", so ofContient ignores case, as ofEgal does for the state.
  // Record 7 would match too but went with the first filter. At 18.5 record 74 drops out because
  // the comparison is strict, and 75 is already gone.
  const Cas cas[] = {
      {quantite, ofSuperieurOuEgal, u"50", 50},  // 50..99
      {nom, ofContient, u"ARTICLE 7", 10},       // 70..79
      {quantite, ofDifferent, u"75", 9},
      {quantite, ofInferieur, u"douze", 9},      // refused
      {prix, ofSuperieur, u"18.5", 4},           // 76..79 (Prix 19 and more)
      {etat, ofEgal, u"EEFERME", 2},             // 76, 79
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Valeur));
    FLignes->Filtrer(c.Colonne, c.Operateur, c.Valeur);
    EXPECT_EQ(NumerosAffiches().size(), c.Restants);
  }
  // A blank value is refused with false and leaves the two rows of the last case in place.
  EXPECT_FALSE(FLignes->Filtrer(nom, ofContient, u"  "));
  EXPECT_EQ(NumerosAffiches().size(), 2u);
  // The strict form respects case, and the names are written "Article", so nothing remains.
  FLignes->Filtrer(nom, ofContientStrict, u"ARTICLE");
  EXPECT_TRUE(NumerosAffiches().empty());
  FLignes->AnnulerFiltre();
  EXPECT_EQ(NumerosAffiches().size(), 100u);
  // Each value is listed once, in alphabetical order and not in that of the enumeration, where
  // eeOuvert comes first.
  EXPECT_EQ(FLignes->ValeursColonne(etat), (std::vector<String>{u"eeFerme", u"eeOuvert", u"eeSuspendu"}));
}

// A point stands for the decimal separator whatever the user's, so a value
// typed either way filters a float column the same.
TEST_F(LignesVisualisateur, FiltreReelAvecLePointCommeSeparateur) {
  // The locale is shared by the whole process. The destructor of the local object below undoes
  // this on every exit, including the early return of the ASSERT.
  ForcerLocaleFormats(u"fr_FR");
  struct TRetour {
    ~TRetour() { ForcerLocaleFormats(u""); }
  } retour;
  ASSERT_EQ(FormatsLocaux().SeparateurDecimal, u',');
  Remplir(20);
  const int32_t prix = Colonne(u"Prix");
  // Record 14 is exactly 3.5 and is kept, which makes six rows.
  EXPECT_TRUE(FLignes->Filtrer(prix, TypeOperateurFiltre::ofSuperieurOuEgal, u"3.5"));  // 14..19
  EXPECT_EQ(NumerosAffiches().size(), 6u);
  EXPECT_TRUE(FLignes->Filtrer(prix, TypeOperateurFiltre::ofDifferent, u"4,25"));  // 17 out
  EXPECT_EQ(NumerosAffiches().size(), 5u);
}

// Groups nest in the order they were asked for; asking again for a column
// already grouped by ungroups it.
TEST_F(LignesVisualisateur, GroupesImbriques) {
  // Twelve records give four per state, and two per pair of state and Actif.
  Remplir(12);
  const int32_t etat = Colonne(u"Etat"), actif = Colonne(u"Actif");
  FLignes->GrouperPar(etat);
  // The grouping is followed by a refresh before the rows are read.
  FLignes->Rafraichir();
  EXPECT_EQ(Groupes(), (std::vector<std::pair<String, int32_t>>{{u"eeFerme", 12}, {u"eeOuvert", 12}, {u"eeSuspendu", 12}}));
  EXPECT_EQ(NumerosAffiches().size(), 12u);

  FLignes->GrouperPar(actif);
  FLignes->Rafraichir();
  const auto groupes = Groupes();
  // Three state rows, each followed by its own False and True rows: 3 + 3 x 2 = 9. The list reads
  // depth first, so the first three entries are one whole branch.
  ASSERT_EQ(groupes.size(), 9u);
  EXPECT_EQ(groupes[0], (std::pair<String, int32_t>{u"eeFerme", 13}));
  EXPECT_EQ(groupes[1], (std::pair<String, int32_t>{u"False", 23}));
  EXPECT_EQ(groupes[2], (std::pair<String, int32_t>{u"True", 23}));
  EXPECT_EQ(NumerosAffiches().size(), 12u);

  FLignes->GrouperPar(etat);
  FLignes->Rafraichir();
  EXPECT_EQ(FLignes->GroupBy(), (std::vector<int32_t>{actif}));
  const auto restants = Groupes();
  for (const auto& g : restants) EXPECT_TRUE(g.first == u"False" || g.first == u"True") << U8(g.first);
  EXPECT_EQ(NumerosAffiches().size(), 12u);
  for (const uint32_t numero : FLignes->GetNumeros()) {
    const TypeLigneTable& l = FLignes->Donnees(numero);
    if (l.FEstUnPere) {
      // A single False group across the three states would hold six records; two shows that the
      // records stay split as they were before the states were removed.
      EXPECT_EQ(l.FCntFils, 2) << "each former state's active or inactive records";
    }
  }
}

// The sort column and direction order the record rows; the record number
// column by default.
TEST_F(LignesVisualisateur, TriParColonne) {
  Remplir(5);
  // Five records keep the names at one digit, so text order equals number order. With eleven,
  // "Article 10" would come before "Article 2".
  FLignes->SetColonneTri(Colonne(u"Nom"));
  const std::vector<uint32_t> parNom = NumerosAffiches();
  // -1 reverses the first sort criterion. It is set before the column, and parNom, already copied,
  // keeps the ascending order.
  FLignes->Interfaceur()->SetSensDeTri({-1, 1});
  FLignes->SetColonneTri(Colonne(u"Quantite"));
  const std::vector<uint32_t> numeros = FSource->GetNumeros();
  EXPECT_EQ(NumerosAffiches(), (std::vector<uint32_t>(numeros.rbegin(), numeros.rend())));
  EXPECT_EQ(parNom, numeros);  // "Article 0".."Article 4"
}

} // namespace QLXiTableOverviewTest
