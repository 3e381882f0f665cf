#include "database/tables/SingletonInfosGlobales.h"

#include "database/tables/Domaine.h"
#include "database/tables/InfosChamps.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace QuorlinTestInfosGlobales {

using namespace Quorlin;

QL_ENUMERATION(TypeCouleurOrdre, coRouge, coVert, coBleu)

struct TypeArticleOrdre {
  uint32_t Cardinal = 0;
  int32_t Entier = 0;
  int16_t Petit = 0;
  uint16_t Mot = 0;
  int8_t Octet = 0;
  int64_t Grand = 0;
  bool Actif = false;
  TypeCouleurOrdre Couleur = TypeCouleurOrdre::coRouge;
  TEnsemble<TypeCouleurOrdre> Couleurs;
  double Reel = 0;
  TGUID Guid;
  TBytes Octets;
  String Nom;
  TypeDomaine Domaine;
};
QL_CHAMPS(TypeArticleOrdre, Cardinal, Entier, Petit, Mot, Octet, Grand, Actif, Couleur, Couleurs, Reel, Guid, Octets,
          Nom, Domaine)

double NaN(bool ANegatif, uint64_t ACharge) {
  uint64_t bits = 0x7FF0000000000000ull | ACharge | (ANegatif ? 0x8000000000000000ull : 0);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// How every key field orders two articles: the comparers the field types get
// from the registries, through the key comparer of one field.
TEST(InfosGlobalesComparateurs, TableDesOrdres) {
  using TArticle = TypeArticleOrdre;
  using TRemplir = std::function<void(TArticle&, TArticle&)>;
  const double inf = std::numeric_limits<double>::infinity();
  struct TCas {
    const char16_t* Cle;
    const char* Quoi;
    TRemplir Remplir;
    int32_t Attendu;
  };
  const TCas cas[] = {
      {u"Cardinal", "unsigned 32-bit", [](TArticle& a, TArticle& b) { a.Cardinal = 1; b.Cardinal = 4294967295u; }, -1},
      {u"Entier", "signed 32-bit", [](TArticle& a, TArticle& b) { a.Entier = -1; b.Entier = 1; }, -1},
      {u"Petit", "signed 16-bit as unsigned", [](TArticle& a, TArticle& b) { a.Petit = -1; b.Petit = 1; }, 1},
      {u"Mot", "unsigned 16-bit", [](TArticle& a, TArticle& b) { a.Mot = 1; b.Mot = 65535; }, -1},
      {u"Octet", "signed 8-bit as unsigned", [](TArticle& a, TArticle& b) { a.Octet = -1; b.Octet = 1; }, 1},
      {u"Grand", "signed 64-bit", [](TArticle& a, TArticle& b) { a.Grand = -5; b.Grand = 3; }, -1},
      {u"Actif", "False before True", [](TArticle& a, TArticle& b) { a.Actif = true; b.Actif = false; }, 1},
      {u"Couleur", "enumeration by ordinal",
       [](TArticle& a, TArticle& b) { a.Couleur = TypeCouleurOrdre::coBleu; b.Couleur = TypeCouleurOrdre::coVert; }, 1},
      {u"Couleurs", "set by its image bytes",
       [](TArticle& a, TArticle& b) { a.Couleurs = {TypeCouleurOrdre::coRouge}; b.Couleurs = {TypeCouleurOrdre::coVert}; },
       -1},
      {u"Reel", "-inf before the lowest finite", [=](TArticle& a, TArticle& b) { a.Reel = -inf; b.Reel = -1e308; }, -1},
      {u"Reel", "+inf before a positive NaN", [=](TArticle& a, TArticle& b) { a.Reel = inf; b.Reel = NaN(false, 1); }, -1},
      {u"Reel", "negative NaN before -inf", [=](TArticle& a, TArticle& b) { a.Reel = NaN(true, 1); b.Reel = -inf; }, -1},
      {u"Reel", "negative NaNs by decreasing pattern",
       [](TArticle& a, TArticle& b) { a.Reel = NaN(true, 2); b.Reel = NaN(true, 1); }, -1},
      {u"Reel", "positive NaNs by increasing pattern",
       [](TArticle& a, TArticle& b) { a.Reel = NaN(false, 1); b.Reel = NaN(false, 2); }, -1},
      {u"Reel", "-0 equals +0", [](TArticle& a, TArticle& b) { a.Reel = -0.0; b.Reel = 0.0; }, 0},
      {u"Reel", "finite by value", [](TArticle& a, TArticle& b) { a.Reel = 2.5; b.Reel = -3; }, 1},
      // D1's lowest byte is the first stored one: 0x01 < 0x02 although
      // 0xFFFFFF01 > 0x00000002 as numbers.
      {u"Guid", "GUID by stored bytes",
       [](TArticle& a, TArticle& b) { a.Guid.D1 = 0xFFFFFF01u; b.Guid.D1 = 0x00000002u; }, -1},
      {u"Octets", "byte strings: shorter first",
       [](TArticle& a, TArticle& b) { a.Octets = {0xFF}; b.Octets = {0x00, 0x00}; }, -1},
      {u"Octets", "byte strings: then bytes unsigned",
       [](TArticle& a, TArticle& b) { a.Octets = {0x01, 0x80}; b.Octets = {0x01, 0x7F}; }, 1},
      {u"Octets", "empty byte strings are equal", [](TArticle&, TArticle&) {}, 0},
      {u"Nom", "text ignores case", [](TArticle& a, TArticle& b) { a.Nom = u"dupont"; b.Nom = u"DUPONT"; }, 0},
      {u"Nom", "text keeps accents", [](TArticle& a, TArticle& b) { a.Nom = u"élan"; b.Nom = u"elan"; }, 1},
      {u"Nom", "text in collation order", [](TArticle& a, TArticle& b) { a.Nom = u"école"; b.Nom = u"Ecrire"; }, -1},
      {u"Nom^", "accent-insensitive text", [](TArticle& a, TArticle& b) { a.Nom = u"Élan"; b.Nom = u"elan"; }, 0},
      {u"!Entier", "descending key", [](TArticle& a, TArticle& b) { a.Entier = 1; b.Entier = 2; }, 1},
      {u"Domaine", "domain holding cycle 62 last",
       [](TArticle& a, TArticle& b) { a.Domaine.Inclure(62); b.Domaine.Valeur = 0x3FFFFFFFFFFFFFFEull; }, 1},
  };
  auto infos = CreerInfosChamps(&InfoType<TArticle>(), true);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    TArticle a, b;
    c.Remplir(a, b);
    auto cle = TComparateurChamps::CreerDepuisChamps({c.Cle}, *infos);
    EXPECT_EQ(cle->ComparerArticles(&a, &b), c.Attendu);
    EXPECT_EQ(cle->ComparerArticles(&b, &a), -c.Attendu);
    EXPECT_EQ(cle->ComparerArticles(&a, &a), 0);
  }
}

// What the registries answer for types they were not told about.
TEST(InfosGlobales, ChoixParGenreEtTaille) {
  auto type = [](TypeGenreType AGenre, size_t ATailleReference, const char16_t* ANom) {
    auto t = std::make_unique<TInfoType>();
    t->Nom = ANom;
    t->Genre = AGenre;
    t->TailleReference = ATailleReference;
    return t;
  };
  // Distinct identities standing for named types of the original program.
  const auto entier4 = type(TypeGenreType::tkInteger, 4, u"TypeNumero");
  const auto entier8 = type(TypeGenreType::tkInteger, 8, u"TypeLarge");
  const auto enum4 = type(TypeGenreType::tkEnumeration, 4, u"TypeEnumLarge");
  const auto ensemble3 = type(TypeGenreType::tkSet, 3, u"TypeEnsemble3");
  const auto ensemble12 = type(TypeGenreType::tkSet, 12, u"TypeEnsemble12");
  const auto reel4 = type(TypeGenreType::tkFloat, 4, u"TypeSingle");
  const auto car1 = type(TypeGenreType::tkChar, 1, u"AnsiChar");

  // A 3-byte set compares 3 bytes only; a 12-byte one all 12.
  uint8_t a[12] = {1, 2, 3, 9}, b[12] = {1, 2, 3, 0};
  EXPECT_EQ(ComparateurDuType(ensemble3.get(), 3)->Comparer(a, b), 0);
  EXPECT_EQ(ComparateurDuType(ensemble12.get(), 12)->Comparer(a, b), 1);
  b[11] = 1;
  EXPECT_EQ(ComparateurDuType(ensemble12.get(), 12)->Comparer(a, b), 1);

  struct TCas {
    const TInfoType* Type;
    int32_t Taille;
    bool AComparateur;
    TSerialiseur Serialiseur;
  };
  const TCas cas[] = {
      {nullptr, -1, false, nullptr},
      {entier4.get(), 4, true, &TBaseSerialiseur::SerialiserInteger},
      {entier8.get(), 8, false, nullptr},
      {enum4.get(), 4, false, nullptr},
      {reel4.get(), 4, false, &TBaseSerialiseur::SerialiserSingle},
      {car1.get(), 1, true, nullptr},
      {&InfoType<uint16_t>(), 2, true, &TBaseSerialiseur::SerialiserWord},
      {&InfoType<uint64_t>(), 8, false, nullptr},
      {&InfoType<TypeCouleurOrdre>(), 1, true, nullptr},
      {&InfoType<TEnsemble<TypeCouleurOrdre>>(), 1, true, nullptr},
      {&InfoType<TypeArticleOrdre>(), -1, false, nullptr},
      {&InfoType<std::vector<int32_t>>(), 8, false, nullptr},
      {&InfoType<TypeDomaine>(), 8, true, &TSerializerDomaine::SerialiserDomaine},
      {&InfoType<String>(), 8, true, &TBaseSerialiseur::SerialiserString},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Type ? ChaineVersUtf8(c.Type->Nom) : std::string("(none)"));
    EXPECT_EQ(static_cast<bool>(ComparateurDuType(c.Type, c.Taille)), c.AComparateur);
    EXPECT_EQ(SerialiseurDuType(c.Type, c.Taille), c.Serialiseur);
  }
  EXPECT_EQ(StringReprDuType(&InfoType<TypeDomaine>(), 8), &TStringReprDomaine::ClasseDecl());
  EXPECT_EQ(StringReprDuType(&InfoType<int32_t>(), 4), nullptr);
}

int GAppelsDecl = 0;
bool GDeclEchoue = false;

struct TypeCompte {
  int32_t Valeur = 0;
};
QL_CHAMPS(TypeCompte, Valeur)

class TComparerCompte : public TComparerDecl {
  QL_COMPARER_DECL(TComparerCompte, TComparerDecl)
public:
  static TRef<IComparateurNonType> GetComparateur() {
    ++GAppelsDecl;
    if (GDeclEchoue) throw EInvalidOperation(u"comparateur indisponible");
    return ComparateurDeFonction(&TBaseComparer::ComparerInteger);
  }
};
QL_DEFAULT_COMPARER(TypeCompte, TComparerCompte)

// A type's declaration is read once; a failing one is not remembered, and a
// type without comparer is remembered as such.
TEST(InfosGlobales, ReponsesMemorisees) {
  GDeclEchoue = true;
  EXPECT_THROW(ComparateurDuType(&InfoType<TypeCompte>(), 4), EInvalidOperation);
  EXPECT_EQ(GAppelsDecl, 1);
  GDeclEchoue = false;
  TRef<IComparateurNonType> premier = ComparateurDuType(&InfoType<TypeCompte>(), 4);
  ASSERT_TRUE(premier);
  EXPECT_EQ(GAppelsDecl, 2);
  EXPECT_EQ(ComparateurDuType(&InfoType<TypeCompte>(), 4).Get(), premier.Get());
  EXPECT_EQ(GAppelsDecl, 2);

  TInfoType sansComparateur;
  sansComparateur.Genre = TypeGenreType::tkRecord;
  const size_t avant = TInfosGlobalesComparateurs::NombreInfos();
  EXPECT_FALSE(ComparateurDuType(&sansComparateur, 12));
  EXPECT_EQ(TInfosGlobalesComparateurs::NombreInfos(), avant + 1);
  // Even a different size does not make it look at the type again.
  sansComparateur.Genre = TypeGenreType::tkUString;
  EXPECT_FALSE(ComparateurDuType(&sansComparateur, 8));
  EXPECT_EQ(TInfosGlobalesComparateurs::NombreInfos(), avant + 1);
}

TEST(TypeDomaine, TexteDesCycles) {
  struct TCas {
    std::vector<TypeNumeroCycle> Cycles;
    const char16_t* Texte;
  };
  const TCas cas[] = {
      {{1, 2, 3, 5}, u"[1..3,5]"}, {{7, 8}, u"[7..8]"}, {{}, u"[]"}, {{62}, u"[62]"},
      {{1, 3, 60, 61, 62}, u"[1,3,60..62]"}, {{0, 63, 4}, u"[4]"},
  };
  for (const TCas& c : cas) {
    TypeDomaine d;
    for (auto n : c.Cycles) d.Inclure(n);
    EXPECT_EQ(d.ToString(), c.Texte);
    EXPECT_EQ(TStringReprDomaine::ToStringRepr(&d), c.Texte);
  }
}

TEST(TypeDomaine, SerialiseEnUnEntier64) {
  TypeDomaine d;
  d.Inclure(1);
  d.Inclure(62);
  TSerialiseur s = SerialiseurDuType(&InfoType<TypeDomaine>(), 8);
  ASSERT_EQ(s, &TSerializerDomaine::SerialiserDomaine);
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    s(TypeModeSerialisation::mSerialise, &d, static_cast<IBinaryFormatter*>(f.get()));
  }
  EXPECT_EQ(flux.Bytes(), (TBytes{0x02, 0, 0, 0, 0, 0, 0, 0x40}));
  flux.SetPosition(0);
  TypeDomaine lu;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  s(TypeModeSerialisation::mDeserialise, &lu, static_cast<IBinaryFormatter*>(f.get()));
  EXPECT_EQ(lu.Valeur, d.Valeur);
}

} // namespace QuorlinTestInfosGlobales
