/*
 * Checks the field descriptions that CreerInfosChamps derives from a record's type information,
 * then the keys that TComparateurChamps builds on them. Sample records are declared first, with
 * macros that list their fields; a description is then built from the type and applied to real
 * articles through their start address. The fixture shares one recursive description and one
 * article, which the tests fill in step by step, so the order of statements inside a test matters.
 * Later parts send articles through the binary serialiser and compare integer keys with the
 * comparers of their fields.
 */
#include "database/tables/InfosChamps.h"

#include "database/tables/Domaine.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametre.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace QuorlinTestInfosChamps {

using namespace Quorlin;

// Indexes Heures and fills Jour. The ordinals run from 0 to 2, which is why a raw 2 is accepted
// further down and a raw 3 is not.
QL_ENUMERATION(TypeJourChamps, jcLundi, jcMardi, jcMercredi)

struct TypeAdresseChamps {
  String Ville;
  int32_t CodePostal = 0;
};
QL_CHAMPS(TypeAdresseChamps, Ville, CodePostal)

struct TypeArticleChamps {
  // Has to stay the first field: the expected text "Ident @0 : tkInteger" contains its offset.
  uint32_t Ident = 0;
  TypeAdresseChamps Adresse;
  std::array<TypeAdresseChamps, 3> Anciennes;
  // The braces zero the elements, and the expected contents rely on it: an hour that is not
  // assigned reads "0".
  TTableauIndexe<TypeJourChamps, int32_t> Heures{};
  TTableauIndexe<bool, uint8_t> Drapeaux{};
  TBytes Empreinte;
  TypeDomaine Domaine;
  TypeJourChamps Jour = TypeJourChamps::jcLundi;
  String Nom;
  String Prenom;
  bool Actif = false;
};
// The order given here is the order of the descriptions, so the expected lists below must follow
// it.
QL_CHAMPS(TypeArticleChamps, Ident, Adresse, Anciennes, Heures, Drapeaux, Empreinte, Domaine, Jour, Nom, Prenom, Actif)

class TArticleTest : public ::testing::Test {
protected:
  // Built with true, so sub-fields and array elements get descriptions of their own;
  // DescriptionAPlat builds the other form for itself.
  std::unique_ptr<TInfosChamps> FInfos = CreerInfosChamps(&InfoType<TypeArticleChamps>(), true);
  TypeArticleChamps FArticle;

  // Turns a missing name into an exception that quotes it, so a mistyped name in a test fails
  // clearly instead of dereferencing null.
  TInfoChamp& Champ(StringView ANom) {
    TInfoChamp* c = FInfos->GetInfoChamp(ANom);
    if (!c) throw EListError(u"champ absent " + String(ANom));
    return *c;
  }
};

// Depth first: each field, then its sub-fields and elements; every
// description reaches its own bytes in a real article.
TEST_F(TArticleTest, NomsEtAdressesDesChamps) {
  TypeArticleChamps& a = FArticle;
  // One entry for each of the 28 descriptions. An array is followed by its elements, named by
  // position for a plain array and by index value for an indexed one, as in "Heures[jcMardi]" or
  // "Drapeaux[True]".
  const std::pair<const char16_t*, const void*> attendus[] = {
      {u"Ident", &a.Ident},
      {u"Adresse", &a.Adresse},
      {u"Adresse.Ville", &a.Adresse.Ville},
      {u"Adresse.CodePostal", &a.Adresse.CodePostal},
      {u"Anciennes", &a.Anciennes},
      {u"Anciennes[0]", &a.Anciennes[0]},
      {u"Anciennes[0].Ville", &a.Anciennes[0].Ville},
      {u"Anciennes[0].CodePostal", &a.Anciennes[0].CodePostal},
      {u"Anciennes[1]", &a.Anciennes[1]},
      {u"Anciennes[1].Ville", &a.Anciennes[1].Ville},
      {u"Anciennes[1].CodePostal", &a.Anciennes[1].CodePostal},
      {u"Anciennes[2]", &a.Anciennes[2]},
      {u"Anciennes[2].Ville", &a.Anciennes[2].Ville},
      {u"Anciennes[2].CodePostal", &a.Anciennes[2].CodePostal},
      {u"Heures", &a.Heures},
      {u"Heures[jcLundi]", &a.Heures[TypeJourChamps::jcLundi]},
      {u"Heures[jcMardi]", &a.Heures[TypeJourChamps::jcMardi]},
      {u"Heures[jcMercredi]", &a.Heures[TypeJourChamps::jcMercredi]},
      {u"Drapeaux", &a.Drapeaux},
      {u"Drapeaux[False]", &a.Drapeaux[false]},
      {u"Drapeaux[True]", &a.Drapeaux[true]},
      {u"Empreinte", &a.Empreinte},
      {u"Domaine", &a.Domaine},
      {u"Domaine.Valeur", &a.Domaine.Valeur},
      {u"Jour", &a.Jour},
      {u"Nom", &a.Nom},
      {u"Prenom", &a.Prenom},
      {u"Actif", &a.Actif},
  };
  const auto liste = FInfos->GetListeChamps();
  // Must stop the test on a mismatch, since the loop indexes attendus with positions taken from
  // liste.
  ASSERT_EQ(liste.size(), std::size(attendus));
  for (size_t i = 0; i < liste.size(); ++i) {
    SCOPED_TRACE(ChaineVersUtf8(attendus[i].first));
    EXPECT_EQ(liste[i]->FNomChamp, attendus[i].first);
    // Adresse takes the start of the whole article, even for a nested field: "Anciennes[1].Ville"
    // is reached from &a, not from its parent element.
    EXPECT_EQ(liste[i]->Adresse(&a), attendus[i].second);
  }
  // The parent is the immediate container: the element for Ville, then the array for the element.
  EXPECT_EQ(Champ(u"Anciennes[1].Ville").FParent, &Champ(u"Anciennes[1]"));
  EXPECT_EQ(Champ(u"Anciennes[1]").FParent, &Champ(u"Anciennes"));
  // Holds the labels used between the brackets of the element names; it stays empty for a field
  // without elements.
  EXPECT_EQ(Champ(u"Anciennes").FValeursEnum, (std::vector<String>{u"0", u"1", u"2"}));
  EXPECT_EQ(Champ(u"Heures").FValeursEnum, (std::vector<String>{u"jcLundi", u"jcMardi", u"jcMercredi"}));
  EXPECT_TRUE(Champ(u"Ident").FValeursEnum.empty());
  // Names ignore case.
  EXPECT_EQ(FInfos->GetInfoChamp(u"ANCIENNES[2].ville"), &Champ(u"Anciennes[2].Ville"));
  EXPECT_EQ(FInfos->GetInfoChamp(u"Absent"), nullptr);
  // The static form accepts a null description and answers null, as for an unknown name.
  EXPECT_EQ(TInfosChamps::GetInfoChamp(nullptr, u"Ident"), nullptr);
  EXPECT_EQ(Champ(u"Ident").ToString(), u"Ident @0 : tkInteger");
  // 22 is the length of the first entry with its separator. The next check shows that the last
  // entry is followed by the separator too.
  EXPECT_EQ(FInfos->ToString().substr(0, 22), u"Ident @0 : tkInteger; ");
  EXPECT_EQ(FInfos->ToString().substr(FInfos->ToString().size() - 2), u"; ");
}

TEST_F(TArticleTest, DescriptionAPlat) {
  // Without recursion an array is a single entry whose name carries its size, and nested records
  // are not opened. The suffix belongs to the name, so the lookup below has to ask for
  // "Anciennes[3]".
  auto plat = CreerInfosChamps(&InfoType<TypeArticleChamps>(), false);
  EXPECT_EQ(plat->GetNomChamps(),
            (std::vector<String>{u"Ident", u"Adresse", u"Anciennes[3]", u"Heures[3]", u"Drapeaux[2]",
                                 u"Empreinte[Dyn(1)]", u"Domaine", u"Jour", u"Nom", u"Prenom", u"Actif"}));
  EXPECT_EQ(plat->GetInfoChamp(u"Nom")->Adresse(&FArticle), &FArticle.Nom);
  EXPECT_EQ(plat->GetInfoChamp(u"Anciennes[3]")->FValeursEnum.size(), 0u);
  // A type without fields and a null type both give an empty description rather than a null
  // pointer, so the result can be used at once.
  EXPECT_EQ(CreerInfosChamps(&InfoType<int32_t>(), true)->Nombre(), 0u);
  EXPECT_EQ(CreerInfosChamps(nullptr, true)->Nombre(), 0u);
}

// What a reader sees of an article: a record with a text form is one value,
// a record without one shows through its sub-fields.
TEST_F(TArticleTest, ContenuStandardDesChamps) {
  TypeArticleChamps& a = FArticle;
  a.Ident = 7;
  a.Adresse = {u"Lyon", 69000};
  a.Anciennes[0] = {u"Paris", 75000};
  a.Heures[TypeJourChamps::jcLundi] = 8;
  a.Heures[TypeJourChamps::jcMardi] = -9;
  a.Drapeaux[true] = 1;
  // 1, 2 and 3 are consecutive and 5 stands apart, so the text shows both a range and a single
  // value: "[1..3,5]".
  for (TypeNumeroCycle n : {1, 2, 3, 5}) a.Domaine.Inclure(n);
  a.Jour = TypeJourChamps::jcMardi;
  a.Nom = u"Dupont";
  a.Prenom = u"Jean";
  a.Actif = true;
  // 23 texts for 28 descriptions. Adresse and the three elements of Anciennes have no text form
  // and are left out in favour of their sub-fields; Domaine has one, so Domaine.Valeur is left out
  // instead.
  const std::vector<String> attendus = {
      u"7",
      u"Lyon",
      u"69000",
      u"[(Ville=Paris; CodePostal=75000),(Ville=; CodePostal=0),(Ville=; CodePostal=0)]",
      u"Paris",
      u"75000",
      u"",
      u"0",
      u"",
      u"0",
      u"[8,-9,0]",
      u"8",
      u"-9",
      u"0",
      u"[0,1]",
      u"0",
      u"1",
      u"[]",
      u"[1..3,5]",
      u"jcMardi",
      u"Dupont",
      u"Jean",
      u"True",
  };
  EXPECT_EQ(FInfos->StrContenuSimple(&a, TypeModeFiltreChamps::mfStd), attendus);
  // Without an article, each visible field still gets a placeholder, so the columns keep the same
  // count and positions.
  EXPECT_EQ(FInfos->ContenuInexistant(TypeModeFiltreChamps::mfStd), std::vector<String>(attendus.size(), u"<>"));
  // The raw mode filters nothing: there is one text for every description.
  EXPECT_EQ(FInfos->StrContenuSimple(&a, TypeModeFiltreChamps::mfRaw).size(), FInfos->Nombre());
  const auto noms = FInfos->NomsChamps(TypeModeFiltreChamps::mfStd);
  ASSERT_EQ(noms.size(), attendus.size());
  // Position 1 is Adresse.Ville, not Adresse, because names go through the same filter as contents
  // and the two lists line up.
  EXPECT_EQ(noms[1], Champ(u"Adresse.Ville").ToString());

  // Assigned only now because the list above expects "[]" for an empty array.
  a.Empreinte = {1, 255};
  EXPECT_EQ(Champ(u"Empreinte").StrContenuChamp(&a), u"[1,255]");
  const auto valeurs = FInfos->GetValuesAffichables(&a, TypeModeFiltreChamps::mfStd);
  ASSERT_EQ(valeurs.size(), attendus.size());
  // Index 20 counts visible fields only; Nom is further down in the full list.
  EXPECT_EQ(valeurs[20].AsString, u"Dupont");
  // Changed after the values were taken, to show that they do not follow the article.
  a.Nom = u"Durand";
  // The typed value is a copy of its own.
  EXPECT_EQ(valeurs[20].Value.Valeur<String>(), u"Dupont");
  EXPECT_EQ(valeurs[20].Value.Type(), &InfoType<String>());
}

TEST_F(TArticleTest, RechercheAvecJoker) {
  // Renders a null entry as "(null)", so that the position and number of missing fields can be
  // compared too.
  auto noms = [](const std::vector<TInfoChamp*>& AChamps) {
    std::vector<String> r;
    for (auto* c : AChamps) r.push_back(c ? c->FNomChamp : u"(null)");
    return r;
  };
  struct TCas {
    const char16_t* Nom;
    std::vector<String> Attendus;
  };
  // With "[*]" the result has one entry per element, null where the sub-field does not exist:
  // three nulls for "Anciennes[*].Absent". If the part before "[*]" is unknown or has no elements,
  // the result is empty. A name without "[*]" gives exactly one entry, null when absent.
  const TCas cas[] = {
      {u"Anciennes[*].Ville", {u"Anciennes[0].Ville", u"Anciennes[1].Ville", u"Anciennes[2].Ville"}},
      {u"heures[*]", {u"Heures[jcLundi]", u"Heures[jcMardi]", u"Heures[jcMercredi]"}},
      {u"Anciennes[*].Absent", {u"(null)", u"(null)", u"(null)"}},
      {u"Ident[*]", {}},
      {u"Absent[*].Ville", {}},
      {u"Nom", {u"Nom"}},
      {u"Absent", {u"(null)"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Nom));
    EXPECT_EQ(noms(FInfos->GetChamps(c.Nom)), c.Attendus);
  }
}

TEST_F(TArticleTest, ControleDesEnumerations) {
  // Writes a raw byte at the field's address, since an ordinary assignment could not put 2 in a
  // bool and 3 is no named day.
  auto ecrireOctet = [this](StringView ANom, uint8_t AValeur) {
    std::memcpy(Champ(ANom).Adresse(&FArticle), &AValeur, 1);
  };
  EXPECT_TRUE(Champ(u"Jour").CheckValue(&FArticle));
  ecrireOctet(u"Jour", 2);
  EXPECT_TRUE(Champ(u"Jour").CheckValue(&FArticle));
  ecrireOctet(u"Jour", 3);
  EXPECT_FALSE(Champ(u"Jour").CheckValue(&FArticle));
  // A value without a name is shown as its number, so bad data stays readable.
  EXPECT_EQ(Champ(u"Jour").StrContenuChamp(&FArticle), u"3");
  ecrireOctet(u"Actif", 2);
  EXPECT_FALSE(Champ(u"Actif").CheckValue(&FArticle));
  // A plain integer has no forbidden values, even with all its bits set.
  FArticle.Ident = 0xFFFFFFFFu;
  EXPECT_TRUE(Champ(u"Ident").CheckValue(&FArticle));

  // Restores a proper bool first, because the byte still holds 2 and reading that as a bool is
  // undefined in C++.
  FArticle.Actif = false;
  Champ(u"Actif").SetBoolean(&FArticle, true);
  EXPECT_TRUE(FArticle.Actif);
  EXPECT_TRUE(Champ(u"Actif").GetBoolean(&FArticle));
  EXPECT_FALSE(Champ(u"Drapeaux[True]").GetBoolean(&FArticle));
  Champ(u"Ident").SetCardinal(&FArticle, 42);
  EXPECT_EQ(Champ(u"Ident").GetCardinal(&FArticle), 42u);
  // Other fields are neither read nor written as such.
  Champ(u"Adresse.CodePostal").SetCardinal(&FArticle, 42);
  // CodePostal is a signed integer, so SetCardinal leaves it at 0 instead of storing 42.
  EXPECT_EQ(FArticle.Adresse.CodePostal, 0);
  // Jour still holds the raw 3 written above, so the 0 shows that the field was not read.
  EXPECT_EQ(Champ(u"Jour").GetCardinal(&FArticle), 0u);
}

TEST_F(TArticleTest, ClesSurPlusieursChamps) {
  // "!" reverses the order of one field only; Prenom stays ascending.
  auto cle = TComparateurChamps::CreerDepuisChamps({u"!Nom", u"Prenom"}, *FInfos);
  EXPECT_EQ(cle->ToString(), u"[!Nom, Prenom]");
  EXPECT_EQ(cle->GetChamps(), (std::vector<TInfoChamp*>{&Champ(u"Nom"), &Champ(u"Prenom")}));
  TypeArticleChamps a, b;
  a.Nom = u"Albert";
  b.Nom = u"Bernard";
  // Albert sorts before Bernard, and the reversed first field turns -1 into 1.
  EXPECT_EQ(cle->ComparerArticles(&a, &b), 1);
  // Differs from "Albert" by case only, so the first field ties and Prenom decides: Zoé comes
  // after Anne, giving 1.
  b.Nom = u"albert";
  a.Prenom = u"Zoé";
  b.Prenom = u"Anne";
  EXPECT_EQ(cle->ComparerArticles(&a, &b), 1);
  // The third argument limits how many leading fields count. With 1 only the tied Nom is compared,
  // hence 0; with 2 Prenom is reached again.
  EXPECT_EQ(cle->ComparerArticles(&a, &b, 1), 0);
  EXPECT_EQ(cle->ComparerArticles(&a, &b, 2), 1);

  // "^" only changes text fields.
  auto entier = TComparateurChamps::CreerDepuisChamps({u"Ident^"}, *FInfos);
  a.Ident = 1;
  b.Ident = 2;
  EXPECT_EQ(entier->ComparerArticles(&a, &b), -1);
  // The same comparer object, not an equivalent one: the marker has no effect on an integer field.
  EXPECT_EQ(entier->FComparateurs[0].FComparateur.Get(), Champ(u"Ident").FComparateur.Get());

  // A table may install its own comparer before it builds its keys.
  Champ(u"Empreinte").FComparateur = ComparateurDeFonction(&TBaseComparer::ComparerInteger);
  EXPECT_EQ(TComparateurChamps::CreerDepuisChamps({u"Empreinte"}, *FInfos)->FComparateurs[0].FComparateur.Get(),
            Champ(u"Empreinte").FComparateur.Get());

  // A null field is kept in the key and printed as "(nil)". Prenom settles both comparisons below
  // before that entry matters.
  auto depuisInfos = TComparateurChamps::CreerDepuisInfosChamps({&Champ(u"Prenom"), nullptr});
  EXPECT_EQ(depuisInfos->ToString(), u"[Prenom, (nil)]");
  EXPECT_EQ(depuisInfos->ComparerArticles(&a, &b), 1);
  // Differs from "Zoé" by case and accent, and still sorts before it.
  b.Prenom = u"zoe";
  EXPECT_EQ(depuisInfos->ComparerArticles(&a, &b), 1);
}

TEST_F(TArticleTest, ClesRefusees) {
  struct TCas {
    const char16_t* Cle;
    String Message;
  };
  // The messages quote the field name without its "!" and "^" markers. An unknown name and a known
  // field that has no comparer, such as a record or an array of records, are refused with
  // different texts.
  const TCas cas[] = {
      {u"Absent", u"Erreur lors de la création de l'index : Champ \"Absent\" inexistant ou infos RTTI non renseignées ! : "},
      {u"!absent^", u"Erreur lors de la création de l'index : Champ \"absent\" inexistant ou infos RTTI non renseignées ! : "},
      {u"Adresse", u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Adresse\""},
      {u"!Anciennes^", u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"Anciennes\""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Cle));
    try {
      // The bad name comes second, after a valid one, so a good start does not save the key.
      TComparateurChamps::CreerDepuisChamps({u"Ident", c.Cle}, *FInfos);
      // Without this line, a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const EExceptionErreurCreationIndex& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

// Two dimensions: one field, no elements; the flat list leaves it out.
struct TypeGrilleChamps : std::array<std::array<int32_t, 2>, 3> {};
// Describes the grid by hand: 3 rows of 2 make 6 elements, and each unnamed entry gives the index
// type of one dimension, three days by two booleans. Two such entries are what make it a
// two-dimensional array.
inline void QlDeclarerType(TypeGrilleChamps*, TInfoType& a) {
  a.Nom = u"TypeGrilleChamps";
  a.Genre = TypeGenreType::tkArray;
  a.Element = &InfoType<int32_t>();
  a.NombreElements = 6;
  a.Champs.push_back(TChampType{u"", &InfoType<TypeJourChamps>(), nullptr});
  a.Champs.push_back(TChampType{u"", &InfoType<bool>(), nullptr});
}

struct TypeAvecGrille {
  int32_t A = 0;
  TypeGrilleChamps Grille{};
};
QL_CHAMPS(TypeAvecGrille, A, Grille)

struct TypeDoublonChamps {
  // Legal as two C++ members, but field lookup ignores case, so both would answer to the same name
  // and the description is refused with EListError.
  int32_t nom = 0;
  int32_t Nom = 0;
};
QL_CHAMPS(TypeDoublonChamps, nom, Nom)

struct TypeFragile {
  int32_t Valeur = 0;
};
QL_CHAMPS(TypeFragile, Valeur)

class TStringReprFragile : public TStringReprDecl {
  QL_STRINGREPR_DECL(TStringReprFragile, TStringReprDecl)
public:
  // Throws on purpose, to show what a field displays when its text form fails.
  static String ToStringRepr(const void*) { throw EInvalidOperation(u"illisible"); }
};
QL_DEFAULT_STRINGREPR(TypeFragile, TStringReprFragile)

struct TypeAvecFragile {
  TypeFragile Fragile;
  std::vector<int8_t> Signes;
};
QL_CHAMPS(TypeAvecFragile, Fragile, Signes)

TEST(InfosChamps, FormesParticulieres) {
  auto grille = CreerInfosChamps(&InfoType<TypeAvecGrille>(), true);
  EXPECT_EQ(grille->GetNomChamps(), (std::vector<String>{u"A", u"Grille"}));
  EXPECT_TRUE(grille->GetInfoChamp(u"Grille")->FValeursEnum.empty());
  // The grid has no element descriptions, so the wildcard finds nothing.
  EXPECT_TRUE(grille->GetChamps(u"Grille[*]").empty());
  EXPECT_EQ(CreerInfosChamps(&InfoType<TypeAvecGrille>(), false)->GetNomChamps(), (std::vector<String>{u"A"}));

  EXPECT_THROW(CreerInfosChamps(&InfoType<TypeDoublonChamps>(), true), EListError);

  auto fragile = CreerInfosChamps(&InfoType<TypeAvecFragile>(), true);
  TypeAvecFragile a;
  // The exception does not reach the caller; a fixed text takes the place of the contents, so one
  // unreadable field does not stop the display of the others.
  EXPECT_EQ(fragile->GetInfoChamp(u"Fragile")->StrContenuChamp(&a),
            u"<Invalide, exception dans TInfoChamp.StrContenuChamp>");
  // A parent with a text form hides its sub-fields in the standard mode, even when producing that
  // text throws.
  EXPECT_FALSE(fragile->GetInfoChamp(u"Fragile.Valeur")->PasseFiltre(TypeModeFiltreChamps::mfStd));
  EXPECT_TRUE(fragile->GetInfoChamp(u"Fragile.Valeur")->Parent_Has_Repr());

  // Signed bytes still order as a byte string.
  TypeAvecFragile b;
  // The shorter array sorts first whatever its contents: one byte against two gives -1, although
  // 0xFF is greater than 1.
  a.Signes = {-1};
  b.Signes = {1, 1};
  auto cle = TComparateurChamps::CreerDepuisChamps({u"Signes"}, *fragile);
  EXPECT_EQ(cle->ComparerArticles(&a, &b), -1);
  // With equal lengths the bytes decide, taken as unsigned: -1 is 0xFF, or 255, and sorts after 1.
  b.Signes = {1};
  EXPECT_EQ(cle->ComparerArticles(&a, &b), 1);
}

// Indexed arrays are plain fixed arrays to the record serialiser: an article
// goes through it and comes back equal on every described field.
TEST_F(TArticleTest, ArticleParLeSerialisateurDeRecords) {
  TypeArticleChamps& a = FArticle;
  a.Ident = 12;
  a.Adresse = {u"Nîmes", 30000};
  a.Anciennes[2] = {u"Arles", 13200};
  a.Heures[TypeJourChamps::jcMercredi] = -4;
  a.Drapeaux[false] = 1;
  a.Empreinte = {0, 7, 255};
  a.Domaine.Inclure(61);
  a.Jour = TypeJourChamps::jcMercredi;
  a.Nom = u"É";
  a.Actif = true;

  // The article is copied into a container, written from it to a stream, then read back into a
  // second container, so the values compared at the end can only come from the stream.
  TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<TypeArticleChamps>());
  auto format = TFSTout::ClasseFormat();
  TConteneurParametre* c = s->CreerConteneur(u"Article");
  s->CopierValeur(&a, c->AdresseValeur(), false);
  TBytesStream flux;
  {
    // The inner block destroys the formatter before the stream is rewound and handed to the next
    // one.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    s->SerialiserConteneur(c, static_cast<IBinaryFormatter*>(f.get()), format, false);
  }
  s->LibererConteneur(c, true);
  // Writing left the position at the end; reading has to start from the first byte.
  flux.SetPosition(0);
  c = s->CreerConteneur(u"Lu");
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    s->DeserialiserConteneur(c, static_cast<IBinaryFormatter*>(f.get()), format, false);
  }
  // Points into the container, so it must not be used after LibererConteneur, which is why the
  // release comes last.
  const void* lu = c->AdresseValeur();
  for (TInfoChamp* champ : FInfos->GetListeChamps()) {
    SCOPED_TRACE(ChaineVersUtf8(champ->FNomChamp));
    // Compares the texts rather than the bytes, because strings and dynamic arrays refer to
    // storage of their own in each article.
    EXPECT_EQ(champ->StrContenuChamp(lu), champ->StrContenuChamp(&a));
  }
  s->LibererConteneur(c, true);
}

TEST(InfosChamps, SuffixeDeDuplication) {
  // The suffix goes before the last dot, so "a.b.c" gives "a.b_dupl.c". Without a dot it goes at
  // the end, and a leading dot counts as the last one: ".profils" becomes "_dupl.profils".
  const std::pair<const char16_t*, const char16_t*> cas[] = {
      {u"rapport.txt", u"rapport_dupl.txt"}, {u"Dupont", u"Dupont_dupl"}, {u"a.b.c", u"a.b_dupl.c"},
      {u".profils", u"_dupl.profils"},       {u"", u"_dupl"},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(AjouterSuffixeDuplication(texte), attendu);
}

// A date field is a double to everything but display: the record names its
// type, and its comparer and its bytes in a stream stay those of a double.
struct TypePeriodeChamps {
  TDateTime Debut = 0;
  double Taux = 0;
};
QL_CHAMPS(TypePeriodeChamps, Debut, Taux)
QL_TYPES_CHAMPS(TypePeriodeChamps, (Debut, TDateTime))

struct TypeReservationChamps {
  uint32_t Ident = 0;
  TDateTime Fin = 0;
  TypePeriodeChamps Periode;
};
QL_CHAMPS(TypeReservationChamps, Ident, Fin, Periode)
QL_TYPES_CHAMPS(TypeReservationChamps, (Fin, TDateTime))

struct TypePeriodeSansTypes {
  // Mirrors TypePeriodeChamps with plain doubles and no named type, to serve as the reference for
  // the binary comparison. Field names and order must stay the same in both.
  double Debut = 0;
  double Taux = 0;
};
QL_CHAMPS(TypePeriodeSansTypes, Debut, Taux)

struct TypeReservationSansTypes {
  uint32_t Ident = 0;
  double Fin = 0;
  TypePeriodeSansTypes Periode;
};
QL_CHAMPS(TypeReservationSansTypes, Ident, Fin, Periode)

template <class T> TBytes ImageBinaire(const T& AValeur) {
  // Gives the bytes that a record leaves in a stream. The container has the same name for every
  // type, so two images can differ only through the record itself.
  TRef<ISerialisateurParametre> s = CreerSerialisateurParametre(InfoType<T>());
  TConteneurParametre* c = s->CreerConteneur(u"Article");
  s->CopierValeur(&AValeur, c->AdresseValeur(), false);
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    s->SerialiserConteneur(c, static_cast<IBinaryFormatter*>(f.get()), TFSTout::ClasseFormat(), false);
  }
  s->LibererConteneur(c, true);
  return flux.Bytes();
}

TEST(InfosChamps, TypesNommesDesChamps) {
  // The type name has to be there whether or not the description opens nested records.
  for (const bool recursif : {true, false}) {
    SCOPED_TRACE(recursif);
    auto infos = CreerInfosChamps(&InfoType<TypeReservationChamps>(), recursif);
    EXPECT_EQ(infos->GetInfoChamp(u"Fin")->NomType(), u"TDateTime");
    // Only the name changes: the type information is still that of double, which keeps the
    // comparer and the stored bytes the same.
    EXPECT_EQ(infos->GetInfoChamp(u"Fin")->FTypeInfo, &InfoType<double>());
    EXPECT_EQ(infos->GetInfoChamp(u"Ident")->NomType(), u"Cardinal");
    // FNomType is filled only for a field with a declared type name; otherwise NomType falls back
    // on the name of the type itself.
    EXPECT_TRUE(infos->GetInfoChamp(u"Ident")->FNomType.empty());
  }
  auto infos = CreerInfosChamps(&InfoType<TypeReservationChamps>(), true);
  EXPECT_EQ(infos->GetInfoChamp(u"Periode.Debut")->NomType(), u"TDateTime");
  EXPECT_EQ(infos->GetInfoChamp(u"Periode.Taux")->NomType(), u"Double");

  TypeReservationChamps a, b;
  // The two dates share their whole part, so only the fraction can order them: .5 comes after .25.
  a.Fin = 46000.5;
  b.Fin = 46000.25;
  a.Periode = {45000.75, 1.5};
  EXPECT_EQ(TComparateurChamps::CreerDepuisChamps({u"Fin"}, *infos)->ComparerArticles(&a, &b), 1);

  const TypeReservationSansTypes twin{a.Ident, a.Fin, {a.Periode.Debut, a.Periode.Taux}};
  // Equal images also show that neither the record's own name nor TDateTime is written to the
  // stream.
  EXPECT_EQ(ImageBinaire(a), ImageBinaire(twin));
}

struct TypeEntiersChamps {
  // The order of these fields is relied on below: the value table is indexed by it and the
  // articles are filled by position.
  bool Drapeau = false;
  uint16_t Mot = 0;
  char16_t Caractere = 0;
  uint32_t Cardinal = 0;
  int32_t Entier = 0;
  int64_t Grand = 0;
};
QL_CHAMPS(TypeEntiersChamps, Drapeau, Mot, Caractere, Cardinal, Entier, Grand)

// Keys of whole numbers are compared without a call to their comparer: the
// same order as the comparer's, signs and high bits included, ascending and
// descending.
TEST(ComparateurChamps, EntiersCommeLeursComparateurs) {
  auto infos = CreerInfosChamps(&InfoType<TypeEntiersChamps>(), true);
  TypeEntiersChamps a, b;
  // In each case A must sort after B, with values that a careless comparison gets wrong. 0x8000 is
  // below 0x7FFF if read as signed, INT32_MAX minus INT32_MIN overflows, and 1 << 40 cut to 32
  // bits is 0, which is less than 7.
  const struct {
    const char16_t* Champ;
    std::function<void(TypeEntiersChamps&, int64_t)> Affecter;
    int64_t A, B;
  } cas[] = {
      {u"Drapeau", [](TypeEntiersChamps& e, int64_t v) { e.Drapeau = v != 0; }, 1, 0},
      {u"Mot", [](TypeEntiersChamps& e, int64_t v) { e.Mot = uint16_t(v); }, 0x8000, 0x7FFF},
      {u"Caractere", [](TypeEntiersChamps& e, int64_t v) { e.Caractere = char16_t(v); }, 0xE9, 0x41},
      {u"Cardinal", [](TypeEntiersChamps& e, int64_t v) { e.Cardinal = uint32_t(v); }, 0x80000000, 1},
      {u"Entier", [](TypeEntiersChamps& e, int64_t v) { e.Entier = int32_t(v); }, 1, -1},
      {u"Entier", [](TypeEntiersChamps& e, int64_t v) { e.Entier = int32_t(v); }, INT32_MAX, INT32_MIN},
      {u"Grand", [](TypeEntiersChamps& e, int64_t v) { e.Grand = v; }, 0, INT64_MIN},
      {u"Grand", [](TypeEntiersChamps& e, int64_t v) { e.Grand = v; }, int64_t(1) << 40, 7},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Champ));
    auto cle = TComparateurChamps::CreerDepuisChamps({c.Champ}, *infos);
    auto inverse = TComparateurChamps::CreerDepuisChamps({String(u"!") + c.Champ}, *infos);
    const TypeComparateur& champ = cle->FComparateurs[0];
    // Zero would mean that the comparer is called, and the checks below would then compare it with
    // itself.
    ASSERT_NE(champ.FEntier, 0) << "a built-in integer";
    a = {}, b = {};
    c.Affecter(a, c.A);
    c.Affecter(b, c.B);
    // Both directions, then an article against itself for the tie, where the reversed key must
    // give 0 as well.
    for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}, std::pair{&a, &a}}) {
      // Calls the comparer directly on the field, found at the article's start plus FOffset, to
      // get the reference result.
      const int32_t attendu = champ.FComparateur->Comparer(reinterpret_cast<const std::byte*>(x) + champ.FOffset,
                                                           reinterpret_cast<const std::byte*>(y) + champ.FOffset);
      EXPECT_EQ(cle->ComparerArticles(x, y), attendu);
      EXPECT_EQ(inverse->ComparerArticles(x, y), -attendu);
    }
    EXPECT_EQ(cle->ComparerArticles(&a, &b), 1) << "the first of each pair sorts after the second";
  }
  // Any other comparer is called.
  EXPECT_EQ(TComparateurChamps::CreerDepuisChamps({u"Cardinal"}, *infos)->FComparateurs[0].FEntier, 4);
  // A function wrapped as a comparer is not recognised, even when it is ComparerInteger, so it
  // gives 0 and is called as usual.
  EXPECT_EQ(EntierConnu(ComparateurDeFonction(&TBaseComparer::ComparerInteger).Get()), 0);
}

// Every key of one or two whole-number fields, each ascending or
// descending, over records whose values sit at the types' edges and often
// tie on the first field: the order is the fields' comparers' one after the
// other, on all the key's fields or on its first one only.
TEST(ComparateurChamps, ClesDEntiersDansLOrdreDeLeursComparateurs) {
  auto infos = CreerInfosChamps(&InfoType<TypeEntiersChamps>(), true);
  // One row per field, in the order of TypeEntiersChamps. The values sit on both sides of the sign
  // bit of each width.
  const std::vector<int64_t> valeurs[] = {
      {0, 1},
      {0, 1, 0x7FFF, 0x8000, 0xFFFF},
      {0, 0x41, 0xE9, 0xFFFF},
      {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF},
      {INT32_MIN, -1, 0, 1, INT32_MAX},
      {INT64_MIN, -1, 0, int64_t(1) << 40, INT64_MAX},
  };
  std::vector<TypeEntiersChamps> articles(40);
  for (size_t i = 0; i < articles.size(); ++i) {
    // Picks values by a fixed formula, so runs are repeatable: for i = 9 and field 1, (27 + 1) % 5
    // = 3 selects 0x8000. For Drapeau, 2i is even and only i / 7 changes the result, so seven
    // articles in a row share a value and tie.
    auto v = [&](size_t AChamp) { return valeurs[AChamp][(i * (AChamp + 2) + i / 7) % valeurs[AChamp].size()]; };
    articles[i] = {v(0) != 0, uint16_t(v(1)), char16_t(v(2)), uint32_t(v(3)), int32_t(v(4)), v(5)};
  }
  const std::vector<String> noms = infos->GetNomChamps();
  ASSERT_EQ(noms.size(), 6u);
  std::vector<std::vector<String>> cles;
  for (const String& n : noms)
    for (const char16_t* sens : {u"", u"!"}) {
      // 6 fields in 2 directions give 12 single keys, and each is extended by the 5 other fields
      // in 2 directions: 12 + 120 = 132 keys. A field is never paired with itself.
      cles.push_back({sens + n});
      for (const String& m : noms)
        if (m != n)
          for (const char16_t* sensM : {u"", u"!"}) cles.push_back({sens + n, sensM + m});
    }
  for (const auto& noms : cles) {
    auto cle = TComparateurChamps::CreerDepuisChamps(noms, *infos);
    SCOPED_TRACE(U8(cle->ToString()));
    // Computes the expected result the slow way, field by field. Level 0 means all the fields, and
    // a level above the key's length is capped, so level 2 on a single-field key compares just
    // that field.
    auto attendu = [&](const TypeEntiersChamps& A, const TypeEntiersChamps& B, int32_t ANiveau) {
      const size_t n = ANiveau > 0 ? std::min<size_t>(size_t(ANiveau), noms.size()) : noms.size();
      for (size_t i = 0; i < n; ++i) {
        const TypeComparateur& c = cle->FComparateurs[i];
        // Uses the comparer held by the field's description, so the reference does not depend on
        // any shortcut in the key.
        const int32_t r = c.FField->FComparateur->Comparer(reinterpret_cast<const std::byte*>(&A) + c.FOffset,
                                                           reinterpret_cast<const std::byte*>(&B) + c.FOffset);
        // The first field that differs decides, and its direction applies to that field alone.
        if (r) return c.FInverse ? -r : r;
      }
      return 0;
    };
    // Counts every mismatch but prints only the first three per key, since each key goes through
    // 40 x 40 pairs at 3 levels, or 4800 comparisons.
    int32_t ecarts = 0;
    for (const auto& a : articles)
      for (const auto& b : articles)
        for (int32_t niveau : {0, 1, 2})
          if (cle->ComparerArticles(&a, &b, niveau) != attendu(a, b, niveau) && ++ecarts <= 3)
            ADD_FAILURE() << "level " << niveau << ": " << cle->ComparerArticles(&a, &b, niveau) << " instead of "
                          << attendu(a, b, niveau);
    EXPECT_EQ(ecarts, 0);
  }
}

} // namespace QuorlinTestInfosChamps
