#include "serialisation/AttributsRTTI.h"

#include "serialisation/BinaryFormatter.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace QuorlinTestAttributs {

using namespace Quorlin;

// A type with declared comparison, serialisation and text form: a version
// "majeur.mineur" compared on its numbers, written as one cardinal.
struct TypeVersionTest {
  uint16_t Majeur = 0;
  uint16_t Mineur = 0;
};
QL_CHAMPS(TypeVersionTest, Majeur, Mineur)

int32_t ComparerVersionsTest(const void* A, const void* B) {
  const auto& a = *static_cast<const TypeVersionTest*>(A);
  const auto& b = *static_cast<const TypeVersionTest*>(B);
  if (a.Majeur != b.Majeur) return a.Majeur < b.Majeur ? -1 : 1;
  return a.Mineur < b.Mineur ? -1 : (a.Mineur > b.Mineur ? 1 : 0);
}

class TComparerVersionTest : public TComparerDecl {
  QL_COMPARER_DECL(TComparerVersionTest, TComparerDecl)
public:
  static TRef<IComparateurNonType> GetComparateur() {
    return TRef<IComparateurNonType>(Nouveau<TComparateurNonTypeFoncComparaison>(&ComparerVersionsTest));
  }
};

class TSerializerVersionTest : public TSerializerDecl {
  QL_SERIALIZER_DECL(TSerializerVersionTest, TSerializerDecl)
public:
  static void Serialiser(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur) {
    auto& v = *static_cast<TypeVersionTest*>(AContenu);
    uint32_t c = (uint32_t(v.Majeur) << 16) | v.Mineur;
    SerialiserCardinal(AMode, &c, AFormateur);
    v.Majeur = static_cast<uint16_t>(c >> 16);
    v.Mineur = static_cast<uint16_t>(c);
  }
  static TSerialiseur GetSerialiseur() { return &Serialiser; }
};

class TStringReprVersionTest : public TStringReprDecl {
  QL_STRINGREPR_DECL(TStringReprVersionTest, TStringReprDecl)
public:
  static String ToStringRepr(const void* AContenu) {
    const auto& v = *static_cast<const TypeVersionTest*>(AContenu);
    return IntToStr(v.Majeur) + u"." + IntToStr(v.Mineur);
  }
};

QL_DEFAULT_COMPARER(TypeVersionTest, TComparerVersionTest)
QL_DEFAULT_SERIALIZER(TypeVersionTest, TSerializerVersionTest)
QL_DEFAULT_STRINGREPR(TypeVersionTest, TStringReprVersionTest)

struct TypeSansAttributs {
  int32_t X = 0;
};
QL_CHAMPS(TypeSansAttributs, X)

// Declarations that a second attachment must not put in place of the first.
class TComparerAutreTest : public TComparerDecl {
  QL_COMPARER_DECL(TComparerAutreTest, TComparerDecl)
public:
  static TRef<IComparateurNonType> GetComparateur() {
    return TRef<IComparateurNonType>(Nouveau<TComparateurNonTypeFoncComparaison>(
        [](const void* A, const void* B) { return -ComparerVersionsTest(A, B); }));
  }
};
class TSerializerAutreTest : public TSerializerDecl {
  QL_SERIALIZER_DECL(TSerializerAutreTest, TSerializerDecl)
public:
  static TSerialiseur GetSerialiseur() { return &SerialiserCardinal; }
};
class TStringReprAutreTest : public TStringReprDecl {
  QL_STRINGREPR_DECL(TStringReprAutreTest, TStringReprDecl)
public:
  static String ToStringRepr(const void*) { return u"autre"; }
};

struct TypeDeuxDeclarations {
  uint16_t Majeur = 0;
  uint16_t Mineur = 0;
};
QL_CHAMPS(TypeDeuxDeclarations, Majeur, Mineur)

} // namespace QuorlinTestAttributs

namespace AttributsRTTITest {

using namespace Quorlin;
using namespace QuorlinTestAttributs;

namespace {

template <class T> int32_t Comparer(TypeFoncComparaisonNonType AFonction, const T& A, const T& B) {
  return AFonction(&A, &B);
}

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// Writes AValeur with ASerialiseur, reads it back into a fresh value.
template <class T> T AllerRetour(TSerialiseur ASerialiseur, T AValeur, int64_t* ATaille = nullptr) {
  TBytesStream flux;
  {
    TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    ASerialiseur(TypeModeSerialisation::mSerialise, &AValeur, static_cast<IBinaryFormatter*>(f.get()));
  }
  if (ATaille) *ATaille = flux.Size();
  flux.SetPosition(0);
  T lu{};
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  ASerialiseur(TypeModeSerialisation::mDeserialise, &lu, static_cast<IBinaryFormatter*>(f.get()));
  EXPECT_EQ(flux.Position(), flux.Size());
  return lu;
}

} // namespace

TEST(AttributsRTTI, ComparaisonsDeBase) {
  using B = TBaseComparer;
  // Unsigned where the base type is: the top bit set sorts last.
  EXPECT_EQ(Comparer<uint8_t>(&B::ComparerByte, 0x80, 0x7F), 1);
  EXPECT_EQ(Comparer<uint8_t>(&B::ComparerAnsiChar, 'a', 'b'), -1);
  EXPECT_EQ(Comparer<bool>(&B::ComparerBoolean, true, false), 1);
  EXPECT_EQ(Comparer<char16_t>(&B::ComparerChar, u'\xE9', u'z'), 1);
  EXPECT_EQ(Comparer<uint16_t>(&B::ComparerWord, 0x8000, 1), 1);
  EXPECT_EQ(Comparer<uint32_t>(&B::ComparerCardinal, 0x80000000u, 1), 1);
  EXPECT_EQ(Comparer<int32_t>(&B::ComparerInteger, INT32_MIN, 1), -1);
  EXPECT_EQ(Comparer<int64_t>(&B::ComparerInt64, INT64_MIN, INT64_MAX), -1);
  EXPECT_EQ(Comparer<int64_t>(&B::ComparerInt64, 5, 5), 0);
  EXPECT_EQ(Comparer<double>(&B::ComparerDouble, -0.0, 0.0), 0);

  TObjet o[2];
  EXPECT_EQ(Comparer<TObjet*>(&B::ComparerTObject, &o[0], &o[1]), -1);
  EXPECT_EQ(Comparer<TObjet*>(&B::ComparerTObject, &o[1], &o[1]), 0);
}

// Dates and reals alike follow the total order: a NaN is not "equal to
// everything", which would break sorts and unique keys.
TEST(AttributsRTTI, DatesEtReelsNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (TypeFoncComparaisonNonType f : {&TBaseComparer::ComparerDate, &TBaseComparer::ComparerDouble}) {
    EXPECT_EQ(Comparer(f, nan, 1.0), 1);
    EXPECT_EQ(Comparer(f, 1.0, nan), -1);
    EXPECT_EQ(Comparer(f, nan, nan), 0);
    EXPECT_EQ(Comparer(f, inf, nan), -1);
    EXPECT_EQ(Comparer(f, 45000.5, 45000.25), 1);
  }
}

TEST(AttributsRTTI, TexteSansCasse) {
  const struct { const char16_t *A, *B; int32_t Attendu; } cas[] = {
      {u"abc", u"ABC", 0}, {u"a", u"B", -1}, {u"b", u"A", 1}, {u"", u"a", -1}, {u"été", u"ÉTÉ", 0},
  };
  for (const auto& c : cas) {
    String a = c.A, b = c.B;
    EXPECT_EQ(TBaseComparer::ComparerTexte(&a, &b), c.Attendu) << U8(a) << " / " << U8(b);
  }
}

TEST(AttributsRTTI, GuidOctetParOctetEnMemoire) {
  // D1 lies little-endian: its low byte comes first, so 1 sorts after 256.
  const TGUID un = TGUID::De("{00000001-0000-0000-0000-000000000000}");
  const TGUID deuxCentCinquanteSix = TGUID::De("{00000100-0000-0000-0000-000000000000}");
  EXPECT_EQ(TBaseComparer::ComparerTGUID(&un, &deuxCentCinquanteSix), 1);
  const TGUID d4 = TGUID::De("{00000001-0000-0000-0000-000000000001}");
  EXPECT_EQ(TBaseComparer::ComparerTGUID(&un, &d4), -1);
  EXPECT_EQ(TBaseComparer::ComparerTGUID(&d4, &d4), 0);
}

TEST(AttributsRTTI, Blobs) {
  const struct { TBytes A, B; int32_t Attendu; } cas[] = {
      {{}, {}, 0},
      {{}, {0}, -1},
      {{0xFF}, {0, 0}, -1},  // the shorter first, whatever its bytes
      {{1, 2, 3}, {1, 2, 4}, -1},
      {{1, 0x80}, {1, 0x7F}, 1},
      {{9, 9}, {9, 9}, 0},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TBaseComparer::ComparerBlob(&c.A, &c.B), c.Attendu);
    EXPECT_EQ(TBaseComparer::ComparerBlob(&c.B, &c.A), -c.Attendu);
  }
}

TEST(AttributsRTTI, EnsemblesOctetParOctet) {
  // Only the set's own bytes count: what follows them differs here.
  const uint8_t a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x00};
  const uint8_t b[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF};
  const struct { TypeFoncComparaisonNonType F; uint32_t Taille; } fonctions[] = {
      {&TBaseComparer::ComparerEnsembleDeuxOctets, 2},  {&TBaseComparer::ComparerEnsembleQuatreOctets, 4},
      {&TBaseComparer::ComparerEnsembleCinqOctets, 5},  {&TBaseComparer::ComparerEnsembleSixOctets, 6},
      {&TBaseComparer::ComparerEnsembleSeptOctets, 7},  {&TBaseComparer::ComparerEnsembleHuitOctets, 8},
      {&TBaseComparer::ComparerEnsembleNeufOctets, 9},
  };
  for (const auto& f : fonctions) {
    EXPECT_EQ(f.F(a, b), 0) << f.Taille;
    // The last byte of the set decides, unsigned.
    uint8_t c[10];
    std::copy(std::begin(a), std::end(a), c);
    c[f.Taille - 1] = 0x80;
    EXPECT_EQ(f.F(c, a), 1) << f.Taille;
    EXPECT_EQ(f.F(a, c), -1) << f.Taille;
    TRef<IComparateurNonType> comparateur(Nouveau<TComparateurEnsemble>(f.Taille));
    EXPECT_EQ(comparateur->Comparer(a, b), 0);
    EXPECT_EQ(comparateur->Comparer(c, a), 1);
  }
  // The first unequal byte decides, not the last.
  const uint8_t x[2] = {1, 0xFF}, y[2] = {2, 0};
  EXPECT_EQ(TBaseComparer::ComparerEnsembleDeuxOctets(x, y), -1);
}

TEST(AttributsRTTI, SerialiseursDeBaseAllerRetour) {
  using S = TBaseSerialiseur;
  EXPECT_EQ(AllerRetour<bool>(&S::SerialiserBool, true), true);
  EXPECT_EQ(AllerRetour<char16_t>(&S::SerialiserChar, u'é'), u'é');
  EXPECT_EQ(AllerRetour<int8_t>(&S::SerialiserShortInt, -100), -100);
  EXPECT_EQ(AllerRetour<int16_t>(&S::SerialiserSmallInt, -30000), -30000);
  EXPECT_EQ(AllerRetour<int32_t>(&S::SerialiserInteger, INT32_MIN), INT32_MIN);
  EXPECT_EQ(AllerRetour<int32_t>(&S::SerialiserLongInt, -7), -7);
  EXPECT_EQ(AllerRetour<int64_t>(&S::SerialiserInt64, INT64_MIN + 1), INT64_MIN + 1);
  EXPECT_EQ(AllerRetour<uint8_t>(&S::SerialiserByte, 255), 255);
  EXPECT_EQ(AllerRetour<uint32_t>(&S::SerialiserCardinal, 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(AllerRetour<uint32_t>(&S::SerialiserLongWord, 0x80000001u), 0x80000001u);
  EXPECT_EQ(AllerRetour<float>(&S::SerialiserSingle, 1.5f), 1.5f);
  EXPECT_EQ(AllerRetour<double>(&S::SerialiserDouble, -2.25), -2.25);
  EXPECT_EQ(AllerRetour<TDateTime>(&S::SerialiserTDateTime, 45000.5), 45000.5);
  EXPECT_EQ(AllerRetour<String>(&S::SerialiserString, u"Éléments"), u"Éléments");
  const TGUID g = TGUID::De("{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}");
  EXPECT_EQ(AllerRetour<TGUID>(&S::SerialiserGUID, g), g);

  // A word takes two bytes, not the four of an integer.
  int64_t taille = 0;
  EXPECT_EQ(AllerRetour<uint16_t>(&S::SerialiserWord, 0xBEEF, &taille), 0xBEEF);
  EXPECT_EQ(taille, 2);
}

TEST(AttributsRTTI, AttributsDUnType) {
  const TInfoType& type = InfoType<TypeVersionTest>();

  auto comparer = LireDefaultComparer(type);
  ASSERT_TRUE(comparer);
  ASSERT_TRUE(comparer->Comparateur());
  TypeVersionTest v1{1, 10}, v2{2, 0}, v3{1, 10};
  EXPECT_EQ(comparer->Comparateur()->Comparer(&v1, &v2), -1);
  EXPECT_EQ(comparer->Comparateur()->Comparer(&v1, &v3), 0);
  // One attribute object per reading, each with its own comparer.
  EXPECT_NE(LireDefaultComparer(type)->Comparateur().Get(), comparer->Comparateur().Get());

  auto serialiseur = LireDefaultSerializer(type);
  ASSERT_TRUE(serialiseur);
  int64_t taille = 0;
  TypeVersionTest lu = AllerRetour<TypeVersionTest>(serialiseur->Serialisateur(), {3, 7}, &taille);
  EXPECT_EQ(lu.Majeur, 3);
  EXPECT_EQ(lu.Mineur, 7);
  EXPECT_EQ(taille, 4);

  auto repr = LireDefaultStringRepr(type);
  ASSERT_TRUE(repr);
  EXPECT_EQ(&repr->StringRepr()->Classe, &TStringReprVersionTest::Classe());
  EXPECT_EQ(repr->StringRepr()->ToStringRepr(&v1), u"1.10");
  // Not declared by the class: the base says the text cannot be read back.
  EXPECT_FALSE(repr->StringRepr()->FromStrinRepr(&v1, u"4.5"));
  EXPECT_EQ(v1.Majeur, 1);

  const TInfoType& autre = InfoType<TypeSansAttributs>();
  EXPECT_FALSE(LireDefaultComparer(autre));
  EXPECT_FALSE(LireDefaultSerializer(autre));
  EXPECT_FALSE(LireDefaultStringRepr(autre));
  EXPECT_FALSE(LireDefaultComparer(InfoType<int32_t>()));
}

TEST(AttributsRTTI, LaPremiereDeclarationGagne) {
  const TInfoType& type = InfoType<TypeDeuxDeclarations>();
  AttacherDefaultComparer(type, &TComparerVersionTest::ClasseDecl());
  AttacherDefaultComparer(type, &TComparerAutreTest::ClasseDecl());
  AttacherDefaultSerializer(type, &TSerializerVersionTest::ClasseDecl());
  AttacherDefaultSerializer(type, &TSerializerAutreTest::ClasseDecl());
  AttacherDefaultStringRepr(type, &TStringReprVersionTest::ClasseDecl());
  AttacherDefaultStringRepr(type, &TStringReprAutreTest::ClasseDecl());
  TypeDeuxDeclarations a{1, 0}, b{2, 0};
  EXPECT_EQ(LireDefaultComparer(type)->Comparateur()->Comparer(&a, &b), -1);
  EXPECT_EQ(LireDefaultSerializer(type)->Serialisateur(), &TSerializerVersionTest::Serialiser);
  EXPECT_EQ(LireDefaultStringRepr(type)->StringRepr(), &TStringReprVersionTest::ClasseDecl());
}

}  // namespace AttributsRTTITest
