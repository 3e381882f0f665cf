// Records whose fields are all plain values cross the binary form straight
// from and into their fields; the general path (field by field through the
// sub-containers, taken here with ASurPlace) must give the same bytes, the
// same values and the same refusals.
#include "serialisation/BinaryFormatter.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametre.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTestEnregistrementsSimples {
using namespace Quorlin;

QL_ENUMERATION(TypeCouleurEssai, ceRouge, ceVert, ceBleu, ceJaune, ceNoir, ceBlanc, ceGris, ceRose, ceMauve)

struct TypeChiffreEssai {
  TBytes Valeur;
  int16_t Code = 0;
};
QL_CHAMPS(TypeChiffreEssai, Valeur, Code)

// Every plain kind: texts, integers of each width, a flag, floats, a date,
// an enumeration, a set, byte and integer arrays, a nested record.
struct TypeFicheSimple {
  uint32_t Ident = 0;
  TEnsemble<TypeCouleurEssai> Couleurs;
  TypeCouleurEssai Couleur = TypeCouleurEssai::ceRouge;
  bool Actif = false;
  uint16_t Moyen = 0;
  int8_t Petit = 0;
  String Nom;
  int64_t Grand = 0;
  double Reel = 0;
  float Simple = 0;
  TDateTime Date = 0;
  TBytes Octets;
  std::vector<int32_t> Entiers;
  TypeChiffreEssai Chiffre;
  String Vide;
};
QL_CHAMPS(TypeFicheSimple, Ident, Couleurs, Couleur, Actif, Moyen, Petit, Nom, Grand, Reel, Simple, Date, Octets,
          Entiers, Chiffre, Vide)

// A text array is not plain: the whole record takes the general path.
struct TypeFicheMixte {
  int32_t Numero = 0;
  std::vector<String> Etiquettes;
  TBytes Octets;
};
QL_CHAMPS(TypeFicheMixte, Numero, Etiquettes, Octets)

// A binary formatter over AFlux.
std::unique_ptr<TBinaryFormatter, TLibereurObjet> Binaire(TStream* AFlux) {
  return std::unique_ptr<TBinaryFormatter, TLibereurObjet>(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
}

// One record type's serialiser and a container for it.
template <class T> struct TBanc {
  TRef<ISerialisateurParametre> S = CreerSerialisateurParametre(InfoType<T>());
  TConteneurParametre* C = S->CreerConteneur(u"R");
  ~TBanc() { S->LibererConteneur(C, true); }
  T& Valeur() { return *static_cast<T*>(C->AdresseValeur()); }

  TBytes Ecrire(const T& AValeur, bool AGeneral) {
    Valeur() = AValeur;
    TBytesStream flux;
    S->SerialiserConteneur(C, static_cast<IBinaryFormatter*>(Binaire(&flux).get()), nullptr, AGeneral);
    return flux.Bytes();
  }
  // The value read, or the refusal's message.
  String Lire(const TBytes& AOctets, bool AGeneral, T& ALu) {
    Valeur() = T{};
    TBytesStream flux(AOctets);
    try {
      S->DeserialiserConteneur(C, static_cast<IBinaryFormatter*>(Binaire(&flux).get()), nullptr, AGeneral);
    } catch (const Exception& e) {
      return e.Message();
    }
    ALu = Valeur();
    return String();
  }
};

TypeFicheSimple FicheRemplie() {
  TypeFicheSimple f;
  f.Ident = 0x01020304;
  f.Nom = u"Zoë Ångström 𝄞";
  f.Actif = true;
  f.Petit = -5;
  f.Moyen = 0xBEEF;
  f.Grand = -0x0102030405060708LL;
  f.Reel = 3.25;
  f.Simple = -1.5f;
  f.Date = 46000.5;
  f.Couleur = TypeCouleurEssai::ceMauve;
  f.Couleurs = {TypeCouleurEssai::ceVert, TypeCouleurEssai::ceMauve};
  f.Octets = {0x00, 0xFF, 0x80, 0x7F};
  f.Entiers = {1, -2, 0x7FFFFFFF};
  f.Chiffre.Valeur = TBytes(40, 0xA5);
  f.Chiffre.Code = -300;
  return f;
}

bool Egales(const TypeFicheSimple& A, const TypeFicheSimple& B) {
  return A.Ident == B.Ident && A.Nom == B.Nom && A.Actif == B.Actif && A.Petit == B.Petit && A.Moyen == B.Moyen &&
         A.Grand == B.Grand && A.Reel == B.Reel && A.Simple == B.Simple && A.Date == B.Date &&
         A.Couleur == B.Couleur && A.Couleurs == B.Couleurs && A.Octets == B.Octets && A.Entiers == B.Entiers &&
         A.Chiffre.Valeur == B.Chiffre.Valeur && A.Chiffre.Code == B.Chiffre.Code && A.Vide == B.Vide;
}

TEST(EnregistrementsSimples, MemesOctetsMemesValeursMemesRefus) {
  TBanc<TypeFicheSimple> banc;
  for (const TypeFicheSimple& fiche : {TypeFicheSimple{}, FicheRemplie()}) {
    const TBytes direct = banc.Ecrire(fiche, false);
    EXPECT_EQ(direct, banc.Ecrire(fiche, true));
    // Read into a record holding another value: nothing of it stays.
    for (bool general : {false, true}) {
      TypeFicheSimple lu = FicheRemplie();
      lu.Nom = u"ancien";
      EXPECT_EQ(banc.Lire(direct, general, lu), String()) << general;
      EXPECT_TRUE(Egales(lu, fiche)) << general;
    }
    // Cut anywhere, the same refusal both ways.
    for (size_t longueur = 0; longueur < direct.size(); ++longueur) {
      const TBytes coupe(direct.begin(), direct.begin() + static_cast<ptrdiff_t>(longueur));
      TypeFicheSimple lu;
      const String refus = banc.Lire(coupe, false, lu);
      EXPECT_FALSE(refus.empty()) << longueur;
      EXPECT_EQ(refus, banc.Lire(coupe, true, lu)) << longueur;
    }
  }
  // A byte array announcing more than the stream could hold, or a negative
  // count, is refused before anything is allocated, both ways.
  TBytes octets = banc.Ecrire(FicheRemplie(), false);
  // Octets' count, before its 4 bytes, Entiers (4 + 12), Chiffre (4 + 40 + 2)
  // and Vide (4).
  const size_t compte = octets.size() - 4 - 16 - 46 - 4 - 4;
  for (uint8_t fort : {0x7F, 0xFF}) {
    TBytes hostile = octets;
    hostile[compte + 3] = fort;
    TypeFicheSimple lu;
    EXPECT_EQ(banc.Lire(hostile, false, lu), u"Erreur de lecture du flux");
    EXPECT_EQ(banc.Lire(hostile, true, lu), u"Erreur de lecture du flux");
  }
  // Emptied, every field is back to its empty value.
  banc.Valeur() = FicheRemplie();
  banc.S->ViderValeur(banc.C->AdresseValeur(), true);
  TypeFicheSimple vide;
  vide.Couleur = static_cast<TypeCouleurEssai>(0);
  EXPECT_TRUE(Egales(banc.Valeur(), vide));
}

TEST(EnregistrementsSimples, UnChampNonSimpleGardeLeCheminGeneral) {
  TBanc<TypeFicheMixte> banc;
  TypeFicheMixte fiche;
  fiche.Numero = 7;
  fiche.Etiquettes = {u"a", u"bé"};
  fiche.Octets = {1, 2, 3};
  const TBytes octets = banc.Ecrire(fiche, false);
  EXPECT_EQ(octets, banc.Ecrire(fiche, true));
  EXPECT_EQ(octets, (TBytes{7, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'a', 3, 0, 0, 0, 'b', 0xC3, 0xA9, 3, 0, 0, 0, 1, 2, 3}));
  TypeFicheMixte lu;
  EXPECT_EQ(banc.Lire(octets, false, lu), String());
  EXPECT_EQ(lu.Numero, 7);
  EXPECT_EQ(lu.Etiquettes, fiche.Etiquettes);
  EXPECT_EQ(lu.Octets, fiche.Octets);
}

// A field given another serialiser after the record has crossed the binary
// form: the next write and read follow the new one, on the direct path as on
// the general one.
TEST(EnregistrementsSimples, UnSerialisateurRemplaceEstSuivi) {
  TBanc<TypeFicheSimple> banc;
  const TypeFicheSimple fiche = FicheRemplie();
  const TBytes avant = banc.Ecrire(fiche, false);
  TypeFicheSimple lu;
  ASSERT_EQ(banc.Lire(avant, false, lu), String());
  // The identifier, of four bytes in memory, stored on its first three.
  TRef<ISerialisateurParametre> troisOctets(Nouveau<TSerialisateurParametreRaw>(3, 4, &InfoType<uint32_t>()));
  Supports<ISerialisateurAvecSousParametres>(banc.S)->GetSousParametres()->operator[](0)->SetSerialisateur(
      troisOctets.Get());
  const TBytes apres = banc.Ecrire(fiche, false);
  EXPECT_EQ(apres, banc.Ecrire(fiche, true));
  ASSERT_EQ(apres.size() + 1, avant.size());
  EXPECT_EQ(TBytes(apres.begin(), apres.begin() + 3), TBytes(avant.begin(), avant.begin() + 3));
  EXPECT_EQ(TBytes(apres.begin() + 3, apres.end()), TBytes(avant.begin() + 4, avant.end()));
  EXPECT_EQ(banc.Lire(apres, false, lu), String());
  EXPECT_EQ(lu.Ident, fiche.Ident & 0xFFFFFFu);
  EXPECT_EQ(lu.Chiffre.Code, fiche.Chiffre.Code);
}

} // namespace QuorlinTestEnregistrementsSimples
