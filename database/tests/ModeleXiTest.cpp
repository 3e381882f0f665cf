// A long random run of additions, modifications, deletions and clearings,
// interleaved with nested transactions: every rollback must give back
// exactly the table and indexes of its begin, and the indexes must always
// hold the articles their declarations take, in order.
#include "database/tables/Xi.h"

#include "foundation/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

using namespace Quorlin;

namespace ModeleXiTest {

namespace {

struct TypeMembre {
  String Nom;
  uint32_t Groupe = 0;
  bool Actif = false;
};
QL_CHAMPS(TypeMembre, Nom, Groupe, Actif)

class TTableMembres : public TXi<TypeMembre> {
public:
  // Texts compare ignoring case: "Alpha" and "ALPHA" collide.
  TIndexType<TypeMembre> ParNom = CreerIndex({u"Nom"}, true);
  TIndexType<TypeMembre> ParGroupe = CreerIndex({u"Groupe"}, false);
  TIndexType<TypeMembre> Actifs = CreerIndex({u"Nom"}, false, u"Actif");
  // Mixed modes under one key: one active member of group 5 at most, the
  // others of the group after it.
  TIndexType<TypeMembre> Delegue = CreerIndex(
      [](const TypeMembre& a, const TypeMembre& b, int32_t) { return a.Groupe < b.Groupe ? -1 : (a.Groupe > b.Groupe); },
      false, [](const TypeMembre& m) { return ModeDelegue(m); });

  // Two active members of group 5 conflict, while an active and an inactive one can coexist, as
  // can any number of members in other groups.
  static TypeModeIndexation ModeDelegue(const TypeMembre& AMembre) {
    return AMembre.Groupe == 5 && AMembre.Actif ? TypeModeIndexation::modeUnique : TypeModeIndexation::modeNonUnique;
  }
  // The order is fixed, so position k in the index vectors of two snapshots refers to the same
  // index.
  std::vector<TIndexComparaison_*> Indexes() const {
    return {ParNom.Index(), ParGroupe.Index(), Actifs.Index(), Delegue.Index()};
  }
};

// Holds everything observable about the table, including free numbers and the next number, so that
// a rollback restoring the records but not the numbering is still caught by the comparison.
struct TInstantane {
  std::vector<uint32_t> Numeros;
  std::vector<uint32_t> Libres;
  int32_t Longueur = 0;
  uint32_t Prochain = 0;
  std::vector<std::tuple<String, uint32_t, bool>> Contenus;
  std::vector<std::vector<uint32_t>> OrdreIndex;
  std::vector<std::vector<uint32_t>> ParRang;
  std::vector<std::vector<int32_t>> Rangs;

  bool operator==(const TInstantane&) const = default;
};

TInstantane Prendre(TTableMembres& ATable) {
  TInstantane i;
  i.Numeros = ATable.GetNumeros();
  i.Libres.assign(ATable.ListeNumerosLibres().begin(), ATable.ListeNumerosLibres().end());
  i.Longueur = ATable.LongueurLogique();
  i.Prochain = ATable.PremierNumeroLibre();
  for (uint32_t n : i.Numeros) {
    const TypeMembre& m = ATable.Donnees(n);
    i.Contenus.emplace_back(m.Nom, m.Groupe, m.Actif);
  }
  for (TIndexComparaison_* index : ATable.Indexes()) {
    i.OrdreIndex.push_back(index->GetNumeros());
    std::vector<uint32_t> parRang;
    // Ranks start at 1, so the loop also asks for one rank below and one above the valid range:
    // with three entries it reads 0 to 4. The answers at the edges must match after a rollback
    // too.
    for (int32_t r = 0; r <= index->Count() + 1; ++r) parRang.push_back(index->NumeroDeRang(r));
    i.ParRang.push_back(parRang);
    std::vector<int32_t> rangs;
    // Asks for every article, including those the index does not take, so their answer is compared
    // as well.
    for (uint32_t n : i.Numeros) rangs.push_back(index->RangDeNumero(n));
    i.Rangs.push_back(rangs);
  }
  return i;
}

// What each index must hold, computed from the records alone.
void VerifierContenuIndexes(TTableMembres& ATable) {
  for (TIndexComparaison_* index : ATable.Indexes()) {
    std::vector<uint32_t> attendus;
    for (uint32_t n : ATable.GetNumeros())
      if (index->Mode(ATable.DonneesArticle(n)) != TypeModeIndexation::modeNonIndexe) attendus.push_back(n);
    // Rebuilds the expected order from scratch: by key, then by the numeric value of the mode,
    // then by article number. The mode step is what puts the active member of group 5 ahead of the
    // inactive ones in Delegue.
    std::sort(attendus.begin(), attendus.end(), [&](uint32_t a, uint32_t b) {
      const void* ra = ATable.DonneesArticle(a);
      const void* rb = ATable.DonneesArticle(b);
      const int32_t c = index->Comparateur()(ra, rb, 0);
      if (c != 0) return c < 0;
      const auto ma = static_cast<uint8_t>(index->Mode(ra)), mb = static_cast<uint8_t>(index->Mode(rb));
      return ma != mb ? ma < mb : a < b;
    });
    ASSERT_EQ(index->GetNumeros(), attendus) << ChaineVersUtf8(index->ToString());
    for (size_t r = 0; r < attendus.size(); ++r) ASSERT_EQ(index->RangDeNumero(attendus[r]), int32_t(r + 1));
  }
}

// Fourteen roots and 80 suffixes give 1120 names ignoring case, few enough for clashes to occur
// regularly. Case changes touch ASCII letters only, so "bêta7" can become "BêTA7" but its accented
// letter stays as it is.
String NomAleatoire(std::mt19937& AAlea) {
  static const char16_t* const racines[] = {u"alpha", u"bêta", u"gamma", u"delta", u"epsilon", u"zêta", u"êta",
                                            u"thêta", u"iota", u"kappa", u"lambda", u"mu", u"nu", u"xi"};
  String nom = racines[AAlea() % std::size(racines)];
  nom += IntToStr(AAlea() % 80);
  switch (AAlea() % 3) {
  case 0: std::transform(nom.begin(), nom.end(), nom.begin(), [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }); break;
  case 1: nom[0] = nom[0] >= u'a' && nom[0] <= u'z' ? char16_t(nom[0] - 32) : nom[0]; break;
  default: break;
  }
  return nom;
}

// Which index must refuse the record, nullptr when none.
TIndexComparaison_* Refus(TTableMembres& ATable, const TypeMembre& AMembre, uint32_t ASauf) {
  bool delegue = false;
  for (uint32_t n : ATable.GetNumeros()) {
    if (n == ASauf) continue;
    if (ATable.ParNom->Comparateur()(ATable.DonneesArticle(n), &AMembre, 0) == 0) return ATable.ParNom.Index();
    const TypeMembre& m = ATable.Donnees(n);
    // A conflict in Delegue is only remembered, because a name clash found on a later article
    // takes precedence: ParNom is the index expected to report the refusal when both apply.
    delegue = delegue || (TTableMembres::ModeDelegue(m) == TypeModeIndexation::modeUnique &&
                          TTableMembres::ModeDelegue(AMembre) == TypeModeIndexation::modeUnique);
  }
  return delegue ? ATable.Delegue.Index() : nullptr;
}

TEST(ModeleXi, CentMilleOperationsEtTransactionsImbriquees) {
  bool& verification = OptionsLibrairies.xi.verifindexes;
  // The option is global to the library, so its former value is kept and put back at the end.
  const bool ancienne = verification;
  verification = true;
  std::mt19937 alea(20240611);
  {
    // Lives in an inner block so that it is destroyed, with any open levels, before the option is
    // restored.
    TTableMembres table;
    std::vector<TInstantane> debuts;
    int32_t annulations = 0, refusees = 0;
    for (int32_t pas = 0; pas < 100000; ++pas) {
      SCOPED_TRACE(pas);
      // Out of 1000 draws, 40 begin a level, 35 commit, 40 roll back and 1 clears the table.
      // Unlike a fall-through, a draw that cannot apply, such as a rollback with no level open,
      // does nothing in that step.
      const uint32_t tirage = alea() % 1000;
      const int32_t nb = table.NbArticles();
      const std::vector<uint32_t> numeros = table.GetNumeros();
      if (tirage < 40) {
        if (debuts.size() < 4) {
          // Taken before the begin, so it describes exactly the state a rollback of this level
          // must return to.
          debuts.push_back(Prendre(table));
          table.DebuterTransaction();
        }
      } else if (tirage < 75) {
        if (!debuts.empty()) {
          table.ValiderTransaction();
          debuts.pop_back();
        }
      } else if (tirage < 115) {
        if (!debuts.empty()) {
          table.AnnulerTransaction();
          ASSERT_TRUE(Prendre(table) == debuts.back()) << "rollback at depth " << debuts.size();
          debuts.pop_back();
          ++annulations;
        }
      } else if (tirage < 116) {
        table.Vider();
        ASSERT_EQ(table.NbArticles(), 0);
      } else if (tirage < 480 || nb == 0) {
        const TypeMembre m{NomAleatoire(alea), uint32_t(alea() % 6), alea() % 2 == 0};
        TIndexComparaison_* refus = Refus(table, m, 0);
        // Read before the addition, which uses the number up. A refused addition returns 0
        // instead.
        const uint32_t attendu = table.PremierNumeroLibre();
        const uint32_t n = table.Ajouter(m);
        ASSERT_EQ(n == 0, refus != nullptr);
        if (n) {
          ASSERT_EQ(n, attendu);
        } else {
          ASSERT_EQ(table.FResultat, cResultatAjoutRefuse);
          ASSERT_EQ(table.FHookRefus, refus);
          ++refusees;
        }
      } else if (tirage < (nb < 300 ? 850u : 700u)) {
        const uint32_t n = numeros[alea() % numeros.size()];
        // Works on a copy, so the table still holds the old record when Refus examines it and when
        // the modification is refused.
        TypeMembre m = table.Lire(n);
        switch (alea() % 3) {
        case 0: m.Nom = NomAleatoire(alea); break;
        case 1: m.Groupe = uint32_t(alea() % 6); break;
        default: m.Actif = !m.Actif; break;
        }
        TIndexComparaison_* refus = Refus(table, m, n);
        ASSERT_EQ(table.Modifier(n, m), refus == nullptr);
        if (refus) {
          ASSERT_EQ(table.FResultat, cResultatModificationRefusee);
          ASSERT_EQ(table.FHookRefus, refus);
        }
      } else {
        std::vector<uint32_t> choix = numeros;
        std::shuffle(choix.begin(), choix.end(), alea);
        // The shuffle leaves distinct numbers, and the resize keeps one of them, or up to three in
        // a quarter of the cases. The list is not empty, since an empty table goes to the addition
        // branch.
        choix.resize(std::min<size_t>(choix.size(), alea() % 4 == 0 ? 3 : 1));
        ASSERT_TRUE(table.Supprimer(choix));
        for (uint32_t n : choix) ASSERT_FALSE(table.ArticleExiste(n));
      }
      // Sorting every index again is costly, so it is done on one step in 97, about 1031 times
      // over the run.
      if (pas % 97 == 0) {
        ASSERT_NO_FATAL_FAILURE(VerifierContenuIndexes(table));
      }
    }
    ASSERT_NO_FATAL_FAILURE(VerifierContenuIndexes(table));
    // Ensures that the run really reached many rollbacks and refusals, as the checks above would
    // prove little without them.
    EXPECT_GT(annulations, 1000);
    EXPECT_GT(refusees, 1000);
    // Levels still open go with the table.
  }
  verification = ancienne;
}

} // namespace

}  // namespace ModeleXiTest
