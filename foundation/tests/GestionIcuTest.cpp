#include "foundation/GestionIcu.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/EtapesComparaison.h"
#include "foundation/GenericsEnsemble.h"
#include "platform/rtl/ErreurSysteme.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Quorlin;

namespace GestionIcuTest {

namespace {

// Sets the library option for the life of a test and gives it back.
class OptionIcu {
public:
  explicit OptionIcu(bool AActive) : FAvant(OptionsLibrairies.ComparaisonsParIcu) {
    OptionsLibrairies.ComparaisonsParIcu = AActive;
  }
  ~OptionIcu() { OptionsLibrairies.ComparaisonsParIcu = FAvant; }

private:
  bool FAvant;
};

TRef<TGestionIcu> CreerGestion(bool AIcu) {
  OptionIcu option(AIcu);
  return TRef<TGestionIcu>(Nouveau<TGestionIcu>());
}

int32_t Comparer(uint32_t ALcid, uint32_t AOptions, const String& A, const String& B, bool AAvecNul) {
  if (AAvecNul) return CompareString(ALcid, AOptions, A.c_str(), -1, B.c_str(), -1);
  return CompareString(ALcid, AOptions, A.data(), int32_t(A.size()), B.data(), int32_t(B.size()));
}

constexpr uint32_t SansCasseNiAccents = NORM_IGNORECASE | NORM_IGNORENONSPACE;
const String ZeroLargeur = u"\u200B";  // ignored by collation below the identical strength

} // namespace

// The French comparisons hold whether ICU comparisons are on (interceptor) or
// off (the system comparison), with NUL-terminated strings as well.
TEST(GestionIcu, ComparaisonsFrancaisesSansCasseNiAccents) {
  struct Cas {
    const char16_t *a, *b;
    uint32_t lcid, options;
    int32_t attendu;
  };
  const Cas cas[] = {
      {u"Dupont", u"dupont", LOCALE_USER_DEFAULT, NORM_IGNORECASE, CSTR_EQUAL},
      {u"Dupont", u"dupont", LOCALE_USER_DEFAULT, 0, CSTR_GREATER_THAN},
      {u"Hélène", u"Helene", LOCALE_USER_DEFAULT, NORM_IGNORENONSPACE, CSTR_EQUAL},
      {u"Hélène", u"Helene", LOCALE_USER_DEFAULT, NORM_IGNORECASE, CSTR_GREATER_THAN},
      {u"ÉCOLE", u"ecole", LOCALE_USER_DEFAULT, SansCasseNiAccents, CSTR_EQUAL},
      {u"Élodie", u"elodie", LOCALE_USER_DEFAULT, NORM_IGNORECASE, CSTR_GREATER_THAN},
      {u"Éric", u"Erica", LOCALE_USER_DEFAULT, SansCasseNiAccents, CSTR_LESS_THAN},
      // Alphabetical, not by character code.
      {u"zoé", u"Zoe", LOCALE_USER_DEFAULT, SansCasseNiAccents, CSTR_EQUAL},
      {u"a", u"B", LOCALE_USER_DEFAULT, 0, CSTR_LESS_THAN},
      // French of France: accents weigh from the start of the word.
      {u"coté", u"côte", LOCALE_USER_DEFAULT, NORM_IGNORECASE, CSTR_LESS_THAN},
      {u"Öberg", u"Zola", LOCALE_USER_DEFAULT, NORM_IGNORECASE, CSTR_LESS_THAN},
      // Any other locale asked is answered in the user's.
      {u"Hélène", u"helene", 1033, SansCasseNiAccents, CSTR_EQUAL},
      {u"Dupont", u"dupont", LOCALE_INVARIANT, NORM_IGNORECASE, CSTR_EQUAL},
      {u"Dupont", u"dupont", LOCALE_INVARIANT, 0, CSTR_GREATER_THAN},
      {u"", u"a", LOCALE_USER_DEFAULT, SansCasseNiAccents, CSTR_LESS_THAN},
      {u"a", u"", LOCALE_USER_DEFAULT, 0, CSTR_GREATER_THAN},
      {u"", u"", LOCALE_USER_DEFAULT, 0, CSTR_EQUAL},
  };
  for (bool icu : {false, true}) {
    TRef<TGestionIcu> gestion = CreerGestion(icu);
    ASSERT_EQ(GetIntercepteurCompareString() != nullptr, icu);
    for (const Cas& c : cas)
      for (bool avecNul : {false, true}) {
        SCOPED_TRACE(U8(c.a) + " / " + U8(c.b) + (icu ? " ICU" : " système") + (avecNul ? " NUL" : ""));
        EXPECT_EQ(Comparer(c.lcid, c.options, c.a, c.b, avecNul), c.attendu);
        EXPECT_EQ(Comparer(c.lcid, c.options, c.b, c.a, avecNul), 4 - c.attendu);
      }
  }
}

TEST(GestionIcu, LOptionDecideDeLInterceptionEtDesComparateurs) {
  const String a = u"a", aCache = u"a" + ZeroLargeur;
  ASSERT_EQ(GetIntercepteurCompareString(), nullptr);
  {
    TRef<TGestionIcu> gestion = CreerGestion(false);
    EXPECT_FALSE(gestion->IcuDisponible());
    EXPECT_EQ(GetIntercepteurCompareString(), nullptr);
    TRef<IComparateurChaines> c = gestion->CreerComparateur(ForceCollationIdentique, 1036);
    EXPECT_NE(dynamic_cast<TComparateurChainesNatif*>(c.Get()), nullptr);
    // The system comparison ignores what collation ignores.
    EXPECT_EQ(c->Compare(a, aCache), 0);
    EXPECT_EQ(ComparerChainesLocale(a, aCache), 0);
  }
  {
    TRef<TGestionIcu> gestion = CreerGestion(true);
    EXPECT_TRUE(gestion->IcuDisponible());
    EXPECT_NE(GetIntercepteurCompareString(), nullptr);
    TRef<IComparateurChaines> c = gestion->CreerComparateur(ForceCollationIdentique, 1036);
    EXPECT_NE(dynamic_cast<TComparateurChainesIcu*>(c.Get()), nullptr);
    EXPECT_EQ(c->Compare(a, aCache), -1);
    // Sets of strings now keep both.
    EXPECT_EQ(ComparerChainesLocale(a, aCache), -1);
    TypeEnsemble<String> e;
    e.Affecter({aCache, a, a});
    EXPECT_EQ(e.Nombre(), 2);
    EXPECT_EQ(e[0], a);
  }
  EXPECT_EQ(GetIntercepteurCompareString(), nullptr);
  EXPECT_EQ(ComparerChainesLocale(a, aCache), 0);
}

TEST(GestionIcu, ComparateursIcuParForce) {
  TRef<TGestionIcu> gestion = CreerGestion(true);
  struct Cas {
    uint32_t force;
    const char16_t *a, *b;
    int32_t attendu;
  };
  const Cas cas[] = {
      {ForceCollationPrimaire, u"École", u"ecole", 0},
      {ForceCollationSecondaire, u"École", u"Ecole", 1},
      {ForceCollationSecondaire, u"ÉCOLE", u"école", 0},
      {ForceCollationIdentique, u"ÉCOLE", u"école", 1},
      {ForceCollationIdentique, u"", u"a", -1},
      {ForceCollationPrimaire, u"", u"", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.a) + " / " + U8(c.b));
    EXPECT_EQ(gestion->CreerComparateurLocale(c.force, u"fr-FR")->Compare(c.a, c.b), c.attendu);
  }
  // One buffer seen at two lengths is ordered by length, without collating.
  const String texte = u"abc";
  TRef<IComparateurChaines> identique = gestion->CreerComparateurLocale(ForceCollationIdentique, u"");
  EXPECT_EQ(identique->ComparerTampons(texte.data(), 2, texte.data(), 3), -1);
  EXPECT_EQ(identique->ComparerTampons(texte.data(), 3, texte.data(), 3), 0);

  try {
    gestion->CreerComparateurLocale(7, u"fr");
    ADD_FAILURE() << "force inconnue acceptée";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur dans le composant ICU (ucol_setAttribute, code 1)");
  }
}

TEST(GestionIcu, LocaleDeLcid) {
  struct Cas {
    uint32_t lcid;
    const char16_t* locale;
  };
  const Cas cas[] = {
      {0x040C, u"fr-FR"}, {0x0C0C, u"fr-CA"}, {0x0409, u"en-US"},
      {LOCALE_INVARIANT, u""}, {LOCALE_USER_DEFAULT, u"fr-FR"}, {LOCALE_SYSTEM_DEFAULT, u"fr-FR"},
  };
  for (const Cas& c : cas) EXPECT_EQ(LocaleDeLcid(c.lcid), c.locale) << c.lcid;
  try {
    LocaleDeLcid(0x12345);
    ADD_FAILURE() << "LCID inconnu accepté";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"Erreur interne : " + TexteErreurSysteme(EINVAL)), String::npos) << U8(e.Message());
  }
}

// Neither the system comparison nor ICU's follows the environment's locale:
// in Swedish, Ö would come after Z.
TEST(GestionIcu, OrdreIndependantDeLaLocaleDeLEnvironnement) {
  const std::string avant = uloc_getDefault();
  UErrorCode statut = U_ZERO_ERROR;
  uloc_setDefault("sv_SE", &statut);
  ASSERT_TRUE(U_SUCCESS(statut));
  for (bool icu : {false, true}) {
    TRef<TGestionIcu> gestion = CreerGestion(icu);
    SCOPED_TRACE(icu ? "ICU" : "système");
    int32_t r = 0;
    EXPECT_TRUE(ComparerTexteSansCasse(u"Öberg", u"Zola", r));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(ComparerChainesLocale(u"Öberg", u"Zola"), -1);
    EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"Öberg", u"oberg"), 0);
    EXPECT_EQ(gestion->CreerComparateur(ForceCollationSecondaire, LOCALE_USER_DEFAULT)->Compare(u"Öberg", u"Zola"), -1);
  }
  statut = U_ZERO_ERROR;
  uloc_setDefault(avant.c_str(), &statut);
}

namespace {

// Records what the wrappers hand over and answers "greater".
class TIntercepteurEspion : public TImplemente<TObjetInterfacable, IIntercepteurCompareString> {
public:
  int32_t CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1, int32_t ALongueur1,
                        const char16_t* AChaine2, int32_t ALongueur2) override {
    Lcid = ALcid;
    Options = AOptions;
    Textes = String(AChaine1, ALongueur1) + u"|" + String(AChaine2, ALongueur2);
    return CSTR_GREATER_THAN;
  }
  int32_t CompareStringEx(const char16_t*, uint32_t, const char16_t*, int32_t, const char16_t*, int32_t) override {
    return CSTR_LESS_THAN;
  }
  uint32_t Lcid = 0, Options = 0xFFFF;
  String Textes;
};

} // namespace

// Every locale comparison of the system goes through the installed interceptor.
TEST(GestionIcu, LesComparaisonsDuSystemePassentParLIntercepteur) {
  struct Cas {
    const char* nom;
    std::function<int32_t()> comparer;
    uint32_t options;
  };
  const String a = u"b", b = u"a";
  const Cas cas[] = {
      {"ordre des listes", [&] { return ComparerChainesLocale(a, b); }, 0},
      {"texte sans casse", [&] { int32_t r; ComparerTexteSansCasse(a, b, r); return r; }, NORM_IGNORECASE},
      {"texte avec casse", [&] { int32_t r; ComparerTexteAvecCasse(a, b, r); return r; }, 0},
      {"sans casse ni accents", [&] { return ComparerChainesSansCasseNiAccents(a, b); }, SansCasseNiAccents},
  };
  TRef<TIntercepteurEspion> espion(Nouveau<TIntercepteurEspion>());
  SetIntercepteurCompareString(espion.Get());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    espion->Options = 0xFFFF;
    EXPECT_EQ(c.comparer(), 1);
    EXPECT_EQ(espion->Lcid, LOCALE_USER_DEFAULT);
    EXPECT_EQ(espion->Options, c.options);
    EXPECT_EQ(espion->Textes, u"b|a");
  }
  EXPECT_EQ(CompareStringEx(nullptr, 0, u"a", 1, u"b", 1), CSTR_LESS_THAN);
  SetIntercepteurCompareString(nullptr);
  EXPECT_EQ(espion->CompteurReferences(), 1);
  EXPECT_EQ(ComparerChainesLocale(a, b), 1);
  EXPECT_EQ(CompareStringEx(u"", 0, u"a", 1, u"b", 1), CSTR_LESS_THAN);
}

// The shared collators answer several threads at once.
TEST(GestionIcu, ComparaisonsSimultaneesDePlusieursThreads) {
  const String noms[] = {u"Émile", u"emile", u"Zoé", u"zoe", u"Öberg", u"oberg", u"Ève", u"eve"};
  const auto resultats = [&] {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (const String& a : noms)
      for (const String& b : noms) r.emplace_back(ComparerChainesSansCasseNiAccents(a, b), ComparerChainesLocale(a, b));
    return r;
  };
  for (bool icu : {false, true}) {
    TRef<TGestionIcu> gestion = CreerGestion(icu);
    const auto attendu = resultats();
    std::atomic<int> ecarts{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        for (int tour = 0; tour < 200; ++tour)
          if (resultats() != attendu) ++ecarts;
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(ecarts.load(), 0);
  }
}

}  // namespace GestionIcuTest
