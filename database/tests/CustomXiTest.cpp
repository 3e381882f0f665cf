/*
 * Runs a table of small test records through numbering, deletion, notifications, enumeration and
 * transactions, and checks what it stores and reports. The record holds a member that counts its
 * live instances, so a copy or destruction missed anywhere shows in a total. One hook class logs
 * the notifications it gets and can refuse a change; another hands the table a state object for
 * each transaction level and logs which one comes back. The numbering cases are rows of data run
 * with and without a number offset. Library options are global, so they are changed through a
 * scoped setter that puts the old value back.
 */
#include "database/tables/Xi.h"

#include "foundation/OptionsLibrairies.h"
#include "database/tables/InfosChamps.h"
#include "serialisation/SerialisateurParametre.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quorlin;

namespace CustomXiTest {

namespace {

// Counts its live instances, so that a record copied as bytes, never
// destroyed or destroyed twice shows up.
struct TTemoin {
  // Shared by the whole process, model records included, so a test compares it with a count taken
  // earlier and not with zero.
  static inline int32_t Vivants = 0;
  int32_t Valeur = 0;
  TTemoin() { ++Vivants; }
  // Declaring this constructor removes the implicit move, so a moved record also comes through
  // here. The source stays counted until its own destructor runs.
  TTemoin(const TTemoin& A) : Valeur(A.Valeur) { ++Vivants; }
  TTemoin& operator=(const TTemoin& A) = default;
  ~TTemoin() { --Vivants; }
};

// Nom and Temoin need their constructors and destructors to run, while Groupe and Actif are plain
// values; the mix shows whether the table treats records as objects.
struct TypeArticleEssai {
  String Nom;
  uint32_t Groupe = 0;
  bool Actif = false;
  TTemoin Temoin;
};
QL_CHAMPS(TTemoin, Valeur)
QL_CHAMPS(TypeArticleEssai, Nom, Groupe, Actif, Temoin)

using TTableEssai = TXi<TypeArticleEssai>;

// Actif stays false and Temoin.Valeur stays 0: the tests tell articles apart by name and sometimes
// by group.
TypeArticleEssai Article(const String& ANom, uint32_t AGroupe = 0) {
  TypeArticleEssai a;
  a.Nom = ANom;
  a.Groupe = AGroupe;
  return a;
}

// Sets a library option for the length of a test.
template <class T> class TOptionTemporaire {
public:
  // FAncienne is filled by the initialiser list, before the body overwrites the option; saving it
  // inside the body after the assignment would lose the old value.
  TOptionTemporaire(T& AOption, T AValeur) : FOption(AOption), FAncienne(AOption) { AOption = AValeur; }
  // Also runs when an ASSERT leaves the test early, so the next test does not inherit the changed
  // option.
  ~TOptionTemporaire() { FOption = FAncienne; }

private:
  T& FOption;
  T FAncienne;
};

// Writes every notification it receives; refuses what it is told to.
class THookJournal : public THookXi {
public:
  // Registers itself, so creating the object is enough. A hook still registered is freed by the
  // table, which is why the tests hold a plain pointer and do not delete it.
  explicit THookJournal(TCustomXi* ATable) : THookXi(ATable) { ATable->AjouterHook(this); }

  // The line is written before the answer is given, so a refused addition still shows up in
  // Journal, without a matching ApresAjout.
  bool AvantAjout(uint32_t ANumero, const void*) override {
    Journal.push_back(u"AvantAjout " + IntToStr(ANumero));
    return !RefuserAjout;
  }
  void ApresAjout(uint32_t ANumero) override { Journal.push_back(u"ApresAjout " + IntToStr(ANumero)); }
  bool AvantModification(uint32_t ANumero, const void*, const void*) override {
    Journal.push_back(u"AvantModification " + IntToStr(ANumero));
    return !RefuserModification;
  }
  void ApresModification(uint32_t ANumero) override { Journal.push_back(u"ApresModification " + IntToStr(ANumero)); }
  void PendantSuppression(const std::vector<uint32_t>& ANumeros) override {
    // Every article still exists while the indexes look for them.
    for (uint32_t n : ANumeros) EXPECT_TRUE(FTable->ArticleExiste(n));
    Journal.push_back(u"PendantSuppression " + Liste(ANumeros));
  }
  void ApresSuppression(const std::vector<uint32_t>& ANumeros) override {
    Journal.push_back(u"ApresSuppression " + Liste(ANumeros));
  }
  void AvantVidage() override { Journal.push_back(u"AvantVidage"); }
  // The journal does not follow transaction levels: there is no state to hand over, and the two
  // ends of a level have nothing to restore.
  TObjet* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObjet*) override {}
  void ValidationTransaction(TObjet*) override {}

  // Keeps the order received, so that {3, 1} gives "3,1" and a reordering by the table would be
  // seen. An empty list gives an empty string.
  static String Liste(const std::vector<uint32_t>& ANumeros) {
    String s;
    for (uint32_t n : ANumeros) s += (s.empty() ? u"" : u",") + IntToStr(n);
    return s;
  }

  std::vector<String> Journal;
  bool RefuserAjout = false;
  bool RefuserModification = false;
};

// One row is played as NbInitial additions, the deletions in order, a check of the state, then
// more additions. Numbers are relative to the table's base, so the same row serves with and
// without an offset.
struct TCasNumerotation {
  const char* Nom;
  int32_t NbInitial;
  std::vector<std::vector<uint32_t>> Suppressions;  // relative numbers, one Supprimer each
  std::vector<uint32_t> LibresAttendus;
  // Highest relative number the table still spans, holes included: five articles less 2 and 4
  // still give 5, while five less 5 give 4.
  int32_t LongueurAttendue;
  std::vector<uint32_t> AjoutsAttendus;  // relative numbers the next additions get
};

// Freed numbers are reused smallest first; the highest number shortens the
// table instead, with the free numbers that trailed it.
const TCasNumerotation CasNumerotation[] = {
    {"table vide", 0, {}, {}, 0, {1, 2}},
    {"2 puis 4", 5, {{2}, {4}}, {2, 4}, 5, {2, 4, 6}},
    {"le dernier seul", 5, {{5}}, {}, 4, {5, 6}},
    {"2 puis le dernier", 5, {{2}, {5}}, {2}, 4, {2, 5}},
    {"[2, 5] ensemble", 5, {{2, 5}}, {2, 5}, 5, {2, 5, 6}},
    {"[5, 2] ensemble", 5, {{5, 2}}, {2}, 4, {2, 5}},
    {"4 puis 5 : les libres en fin tombent", 5, {{4}, {5}}, {}, 3, {4, 5}},
    {"tout depuis la fin", 3, {{3}, {2}, {1}}, {}, 0, {1}},
    // Only the first of a deletion can shorten the table.
    {"tout en une fois", 3, {{1, 2, 3}}, {1, 2, 3}, 3, {1, 2, 3, 4}},
};

// Order matters inside one deletion. With {5, 2}, 5 is last and shortens the table to 4, then 2
// becomes free. With {2, 5}, 2 comes first and is not last, so 5 only joins the free numbers and
// the length stays 5. Deleting 4 and then 5 in two calls goes down to 3, because the free 4 trails
// once 5 is gone.
TEST(CustomXi, NumerotationDesArticles) {
  for (const TypeOptionDecalage decalage : {TypeOptionDecalage::cDecalageAucun, TypeOptionDecalage::cDecalageFixe}) {
    // Set before the table is built, since the base is read from the new table straight away; the
    // old value returns at the end of each pass.
    TOptionTemporaire option(OptionsLibrairies.xi.decalagenumeros, decalage);
    for (const TCasNumerotation& cas : CasNumerotation) {
      SCOPED_TRACE(std::string(cas.Nom) + (decalage == TypeOptionDecalage::cDecalageFixe ? " (décalé)" : ""));
      TTableEssai table;
      const uint32_t base = table.NumeroBase();
      if (decalage == TypeOptionDecalage::cDecalageAucun) {
        EXPECT_EQ(base, 0u);
      } else {
        // The exact base depends on how many tables were made before this one, so only its lower
        // limit and its step are checked.
        EXPECT_GE(base, 11000u);
        EXPECT_EQ(base % 1000, 0u);
      }
      for (int32_t i = 1; i <= cas.NbInitial; ++i) ASSERT_EQ(table.Ajouter(Article(u"a")), base + uint32_t(i));
      // s is a copy on purpose: adding the base to its numbers must not alter the shared row,
      // which is used again in the second pass.
      for (std::vector<uint32_t> s : cas.Suppressions) {
        for (uint32_t& n : s) n += base;
        ASSERT_TRUE(table.Supprimer(s));
      }
      // Compared without adding the base, because the free list holds relative numbers, unlike
      // GetNumeros and Supprimer.
      const TEnsemble_Transactionnel& libres = table.ListeNumerosLibres();
      EXPECT_EQ(std::vector<uint32_t>(libres.begin(), libres.end()), cas.LibresAttendus);
      EXPECT_EQ(table.LongueurLogique(), cas.LongueurAttendue);
      // Existence, numbers and the number-order index agree.
      const std::vector<uint32_t> numeros = table.GetNumeros();
      EXPECT_EQ(static_cast<int32_t>(numeros.size()), table.NbArticles());
      // Ranks start at 1, hence r + 1. With 2 and 4 deleted out of 5, the numbers 1, 3 and 5 have
      // ranks 1, 2 and 3, and both conversions must agree on it.
      for (size_t r = 0; r < numeros.size(); ++r) {
        EXPECT_TRUE(table.ArticleExiste(numeros[r]));
        EXPECT_EQ(table.IndexCreation()->NumeroDeRang(int32_t(r + 1)), numeros[r]);
        EXPECT_EQ(table.IndexCreation()->RangDeNumero(numeros[r]), int32_t(r + 1));
      }
      // The free number is asked for before each addition and must be the one the addition then
      // takes.
      for (uint32_t n : cas.AjoutsAttendus) {
        EXPECT_EQ(table.PremierNumeroLibre(), base + n);
        EXPECT_EQ(table.Ajouter(Article(u"b")), base + n);
      }
    }
  }
}

TEST(CustomXi, DecalageFixeDeMilleEntreTables) {
  TOptionTemporaire option(OptionsLibrairies.xi.decalagenumeros, TypeOptionDecalage::cDecalageFixe);
  TTableEssai premiere, seconde;
  // Declarators are constructed from left to right, so seconde is the table made just after
  // premiere and gets the next base.
  EXPECT_EQ(seconde.NumeroBase(), premiere.NumeroBase() + 1000);
  EXPECT_EQ(premiere.Ajouter(Article(u"x")), premiere.NumeroBase() + 1);
  // A number of one table designates no article of the other.
  EXPECT_FALSE(seconde.ArticleExiste(premiere.NumeroBase() + 1));
  // The base itself is never an article: the first one is numbered base + 1.
  EXPECT_FALSE(premiere.ArticleExiste(premiere.NumeroBase()));
}

TEST(CustomXi, IndexCreationAvecBeaucoupDeNumerosLibres) {
  // Above 7 free numbers the rank is found by a binary search: it must agree
  // with the table's own list.
  std::mt19937 alea(7);
  // The generator starts from a fixed seed outside the loop, so the 20 draws differ from each
  // other but come back the same on the next run.
  for (int32_t essai = 0; essai < 20; ++essai) {
    TTableEssai table;
    for (int32_t i = 0; i < 60; ++i) table.Ajouter(Article(u"n"));
    std::vector<uint32_t> numeros = table.GetNumeros();
    std::shuffle(numeros.begin(), numeros.end(), alea);
    // 25 of the 60 numbers go, one call at a time. Those that end up trailing shorten the table;
    // the others stay as holes that the ranks must skip.
    for (size_t i = 0; i < 25; ++i) ASSERT_TRUE(table.SupprimerArticle(numeros[i]));
    const std::vector<uint32_t> restants = table.GetNumeros();
    TIndexCreation_* index = table.IndexCreation();
    for (size_t r = 0; r < restants.size(); ++r) {
      ASSERT_EQ(index->NumeroDeRang(int32_t(r + 1)), restants[r]);
      ASSERT_EQ(index->RangDeNumero(restants[r]), int32_t(r + 1));
    }
    // Ranks run from 1 to the number of articles; just outside, on either side, the answer is 0,
    // which is no article's number.
    EXPECT_EQ(index->NumeroDeRang(0), 0u);
    EXPECT_EQ(index->NumeroDeRang(int32_t(restants.size() + 1)), 0u);
    // The last number spanned is in use, so a deleted number below it is a hole and has rank 0.
    // Deleted numbers beyond the end are left out of the check.
    for (size_t i = 0; i < 25; ++i)
      if (numeros[i] < table.NumeroBase() + uint32_t(table.LongueurLogique())) {
        EXPECT_EQ(index->RangDeNumero(numeros[i]), 0);
      }
  }
}

TEST(CustomXi, RefusEtCodesDeResultat) {
  TTableEssai table;
  auto* hook = new THookJournal(&table);
  // The literal numbers used from here on need a base of 0, so the articles are 1 to 5 and 9 does
  // not exist.
  for (int32_t i = 0; i < 5; ++i) table.Ajouter(Article(u"a" + IntToStr(i + 1)));
  EXPECT_EQ(table.FResultat, cResultatAjoute);
  hook->Journal.clear();

  // One missing number: nothing deleted, no hook told.
  EXPECT_FALSE(table.Supprimer({3, 9}));
  EXPECT_EQ(table.FResultat, cResultatSuppressionInexistant);
  EXPECT_TRUE(table.ArticleExiste(3));
  EXPECT_TRUE(hook->Journal.empty());

  // A missing article is found out before the hooks are asked, so the journal stays empty.
  EXPECT_FALSE(table.Modifier(9, Article(u"z")));
  EXPECT_EQ(table.FResultat, cResultatModificationInexistant);
  EXPECT_TRUE(hook->Journal.empty());

  hook->RefuserModification = true;
  EXPECT_FALSE(table.Modifier(2, Article(u"z")));
  EXPECT_EQ(table.FResultat, cResultatModificationRefusee);
  EXPECT_EQ(table.FHookRefus, hook);
  EXPECT_EQ(table.Lire(2).Nom, u"a2");
  hook->RefuserModification = false;

  // Leaves a hole at 2 for the refused addition to aim at. The refusal must not use it up: 2 is
  // still the first free number afterwards and goes to the next accepted article.
  ASSERT_TRUE(table.SupprimerArticle(2));
  hook->RefuserAjout = true;
  EXPECT_EQ(table.Ajouter(Article(u"refusé")), 0u);
  EXPECT_EQ(table.FResultat, cResultatAjoutRefuse);
  EXPECT_EQ(table.FHookRefus, hook);
  EXPECT_EQ(table.NbArticles(), 4);
  EXPECT_EQ(table.PremierNumeroLibre(), 2u);
  // Reading sets no code: the refusal stays readable.
  table.Lire(1);
  EXPECT_EQ(table.FResultat, cResultatAjoutRefuse);
  hook->RefuserAjout = false;
  EXPECT_EQ(table.Ajouter(Article(u"accepté")), 2u);
  // An accepted addition clears the hook that refused earlier, so FHookRefus speaks of the last
  // change attempted.
  EXPECT_EQ(table.FHookRefus, nullptr);
  // Refused and accepted changes alike must close whatever level they opened.
  EXPECT_FALSE(table.EnTransaction());
}

TEST(CustomXi, NotificationsDesHooks) {
  TTableEssai table;
  auto* hook = new THookJournal(&table);
  table.Ajouter(Article(u"a"));
  table.Ajouter(Article(u"b"));
  table.Ajouter(Article(u"c"));
  table.Modifier(2, Article(u"B"));
  // The two notifications keep the caller's order, 3 then 1, and one call gives one pair of
  // notifications for the whole list.
  table.Supprimer({3, 1});
  // Article 2 is still there, yet clearing announces AvantVidage alone and no deletion. Numbering
  // then starts again at 1.
  table.Vider();
  EXPECT_EQ(hook->Journal,
            (std::vector<String>{u"AvantAjout 1", u"ApresAjout 1", u"AvantAjout 2", u"ApresAjout 2", u"AvantAjout 3",
                                 u"ApresAjout 3", u"AvantModification 2", u"ApresModification 2",
                                 u"PendantSuppression 3,1", u"ApresSuppression 3,1", u"AvantVidage"}));
  EXPECT_EQ(table.NbArticles(), 0);
  EXPECT_EQ(table.PremierNumeroLibre(), 1u);
}

// Saves its name as its state of a level, and writes which state each end
// of a level gives back; may unregister itself as it goes.
class THookNomme : public THookXi {
public:
  struct TEtat : TObjet {
    String Nom;
  };
  // AJournal is kept by reference and written to as long as the hook lives, so the vector has to
  // outlive the table that frees the hook.
  THookNomme(TCustomXi* ATable, String ANom, std::vector<String>& AJournal, bool ASeRetirer = false)
      : THookXi(ATable), FNom(std::move(ANom)), FJournal(AJournal), FSeRetirer(ASeRetirer) {
    ATable->AjouterHook(this);
  }
  // Calls back into the table from the destructor, possibly while the table is going through its
  // own hooks.
  ~THookNomme() override {
    if (FSeRetirer) FTable->RetirerHook(this);
  }
  void ApresAjout(uint32_t) override { FJournal.push_back(FNom + u" ajout"); }
  // A new object for each level, carrying the hook's name, so that a state given to the wrong hook
  // can be recognised.
  TObjet* DebutTransaction() override {
    auto* etat = new TEtat;
    etat->Nom = FNom;
    return etat;
  }
  // The cast relies on the table giving back a state this class returned. The hook's name and the
  // state's name are both logged: "a annule c" would reveal a mix-up.
  void AnnulationTransaction(TObjet* AEtat) override {
    FJournal.push_back(FNom + u" annule " + static_cast<TEtat*>(AEtat)->Nom);
  }
  void ValidationTransaction(TObjet* AEtat) override {
    FJournal.push_back(FNom + u" valide " + static_cast<TEtat*>(AEtat)->Nom);
  }

private:
  String FNom;
  std::vector<String>& FJournal;
  bool FSeRetirer;
};

TEST(CustomXi, HookRenduPendantDesTransactions) {
  std::vector<String> journal;
  TTableEssai table;
  new THookNomme(&table, u"a", journal);
  auto* b = new THookNomme(&table, u"b", journal);
  auto* c = new THookNomme(&table, u"c", journal);
  new THookNomme(&table, u"d", journal);
  auto exterieure = table.DebuterTransaction();
  table.Ajouter(Article(u"x"));
  auto interieure = table.DebuterTransaction();
  table.Ajouter(Article(u"y"));
  // Given back in the middle of two open levels: the others are still told
  // their own states, the hook nothing more.
  table.RetirerHook(b);
  // Drops the lines of the two additions made while b was registered, so the expected journal
  // covers what follows its removal.
  journal.clear();
  interieure.Annuler();
  table.Ajouter(Article(u"z"));
  exterieure.Valider();
  EXPECT_EQ(journal, (std::vector<String>{u"a annule a", u"c annule c", u"d annule d", u"a ajout", u"c ajout",
                                          u"d ajout", u"a valide a", u"c valide c", u"d valide d"}));
  EXPECT_EQ(table.Hooks().size(), 3u);
  // Once given back, the hook belongs to the caller again; the table will not free it.
  delete b;
  // The last occurrence only.
  table.AjouterHook(c);
  // c stands twice in the list here, four entries in all. Removing the later one leaves a, c, d
  // with c still at index 1.
  table.RetirerHook(c);
  EXPECT_EQ(table.Hooks().size(), 3u);
  EXPECT_EQ(table.Hooks()[1], c);
  // A hook that unregisters itself while the table frees it.
  new THookNomme(&table, u"e", journal, true);
}

TEST(CustomXi, ArticleInexistant) {
  TTableEssai table;
  EXPECT_EQ(table.PremierNumeroLibre(), 1u);
  EXPECT_TRUE(table.GetNumeros().empty());
  // Starts filled, so that the failed read is seen to empty the record and not to leave "ancien"
  // and 4 in it.
  TypeArticleEssai lu = Article(u"ancien", 4);
  EXPECT_FALSE(table.Lire(1, lu));
  EXPECT_EQ(lu.Nom, u"");
  EXPECT_EQ(lu.Groupe, 0u);
  // The two booleans must differ: mode 0 gives null for a missing article, modes 2 and 3 give a
  // pointer that is not null.
  for (int32_t mode : {0, 2, 3}) EXPECT_NE(table.GetArticle(0, mode) != nullptr, mode == 0);

  table.Ajouter(Article(u"a"));
  EXPECT_FALSE(table.Lire(0, lu));
  EXPECT_EQ(table.GetArticle(2, 0), nullptr);
  EXPECT_EQ(table.GetArticle(2, 2)->FNumero, 0u);
  try {
    table.GetArticle(7, 1);
    FAIL();
  } catch (const EExceptionArticleInexistant& e) {
    EXPECT_EQ(e.FNumero, 7u);
    EXPECT_EQ(e.FTable, &table);
    EXPECT_EQ(e.Message(), u"Article inexistant");
  }
  {
    TOptionTemporaire debug(OptionsLibrairies.debug, true);
    try {
      TCustomXi::VerifierArticleExiste(&table, 2, false);
      FAIL();
    } catch (const EExceptionArticleInexistant& e) {
      EXPECT_EQ(e.Message(), String(table.ClassName()) + u" Article inexistant");
    }
  }
  // The last argument says whether having no article is acceptable: the same null table and number
  // 0 pass with true and throw with false.
  EXPECT_NO_THROW(TCustomXi::VerifierArticleExiste(nullptr, 0, true));
  EXPECT_THROW(TCustomXi::VerifierArticleExiste(nullptr, 0, false), EExceptionArticleInexistant);
  EXPECT_NO_THROW(TCustomXi::VerifierArticleExiste(&table, 1, false));
  EXPECT_EQ(TCustomXi::DonneesSiExiste(nullptr, 1), nullptr);
  EXPECT_EQ(TCustomXi::NbArticles(nullptr), 0);
  EXPECT_EQ(table.NumeroDeDonnees(table.DonneesArticle(1)), 1u);
}

TEST(CustomXi, EnumerationPendantLesSuppressions) {
  TTableEssai table;
  for (int32_t i = 0; i < 6; ++i) table.Ajouter(Article(u"a"));
  table.SupprimerArticle(2);
  std::vector<uint32_t> vus;
  // The walk starts over 1, 3, 4, 5, 6. Deleting 3 while on it must not lose 4, 5 is gone before
  // it is reached, and the 2 reused at the end lies behind, hence 1, 3, 4, 6.
  for (uint32_t n : table.Numeros()) {
    vus.push_back(n);
    if (n == 3) table.SupprimerArticle(3);  // the current one
    if (n == 4) table.SupprimerArticle(5);  // one ahead
    if (n == 6) table.Ajouter(Article(u"b"));  // reuses 2, behind the walk
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{1, 3, 4, 6}));
  EXPECT_EQ(table.GetNumeros(), (std::vector<uint32_t>{1, 2, 4, 6}));
}

TEST(CustomXi, TransactionsSurDesEnregistrementsAvecChaines) {
  (void)TArticle<TypeArticleEssai>::Decrire();  // its model record lives on
  // Taken after the description is built, because its model record holds a counted member that
  // stays alive.
  const int32_t temoinsAvant = TTemoin::Vivants;
  {
    TTableEssai table;
    for (int32_t i = 1; i <= 5; ++i) table.Ajouter(Article(u"article " + IntToStr(i), uint32_t(i)));

    // A deleted number reused in the level: rollback puts the old article back.
    table.DebuterTransaction();
    table.SupprimerArticle(2);
    EXPECT_EQ(table.Ajouter(Article(u"nouveau")), 2u);
    table.AnnulerTransaction();
    EXPECT_EQ(table.Lire(2).Nom, u"article 2");
    EXPECT_EQ(table.ListeNumerosLibres().Count(), 0);
    EXPECT_FALSE(table.EnTransaction());

    // Nested levels: each rollback gives the record of before its level.
    table.DebuterTransaction();
    table.Modifier(3, Article(u"niveau 1"));
    table.DebuterTransaction();
    table.Modifier(3, Article(u"niveau 2"));
    table.AnnulerTransaction();
    EXPECT_EQ(table.Lire(3).Nom, u"niveau 1");
    // Validating an inner level hands its change to the outer one, so cancelling the outer level
    // undoes "niveau 2 bis" too and goes back to "article 3".
    table.DebuterTransaction();
    table.Modifier(3, Article(u"niveau 2 bis"));
    table.ValiderTransaction();
    table.AnnulerTransaction();
    EXPECT_EQ(table.Lire(3).Nom, u"article 3");

    // Clearing in a level, then additions: everything comes back.
    table.DebuterTransaction();
    table.Vider();
    table.Ajouter(Article(u"x"));
    table.Ajouter(Article(u"y"));
    table.AnnulerTransaction();
    EXPECT_EQ(table.GetNumeros(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(table.Lire(5).Nom, u"article 5");

    // Committed at the outermost level: created articles are settled.
    table.DebuterTransaction();
    const uint32_t n = table.Ajouter(Article(u"validé"));
    table.Modifier(1, Article(u"un"));
    table.ValiderTransaction();
    EXPECT_EQ(table.GetArticle(n, 1)->FEtat, -2);
    EXPECT_EQ(table.Lire(1).Nom, u"un");

    // Levels left open are rolled back when the table goes.
    table.DebuterTransaction();
    table.Modifier(4, Article(u"perdu"));
    table.DebuterTransaction();
    table.SupprimerArticle(5);
    table.DebuterTransaction();
  }
  // Checked outside the block, once the table, its open levels and the records they had saved are
  // destroyed.
  EXPECT_EQ(TTemoin::Vivants, temoinsAvant);
}

TEST(CustomXi, ValeursValidesEtTampon) {
  TTableEssai table;
  // The buffer is allocated, initialised, filled, checked, added and then freed. The article is
  // read after the buffer is gone, so the table must have its own copy of the name.
  void* tampon = table.AllouerBufferTmp();
  table.InitialiserNouvelArticle(tampon);
  static_cast<TypeArticleEssai*>(tampon)->Nom = u"depuis le tampon";
  const std::vector<TInfoChamp*> champs = table.GetInfosChamps().GetListeChamps();
  EXPECT_TRUE(table.ValeursValides(tampon, champs, 0));
  const uint32_t n = table.Ajouter(tampon);
  table.LibererBufferTmp(tampon);
  EXPECT_EQ(table.Lire(n).Nom, u"depuis le tampon");
  EXPECT_EQ(table.GetSerialiseur().Get(), table.GetSerialiseur().Get());
}

} // namespace

}  // namespace CustomXiTest
