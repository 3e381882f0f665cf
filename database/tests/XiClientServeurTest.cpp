/*
 * Exercises the tables whose records carry an Ident and refer to each other: numbering at
 * creation, checks on creation, change and deletion, references whose target table is chosen by a
 * genre field, and index keys held enciphered. Most cases follow the same path: groups are created
 * first, users then point to them by Ident through Groupe or by article number through
 * Proprietaire, and an operation is accepted, refused with false, or refused with an exception.
 * Idents are counted per table from 1, so the literal Idents in the records depend on the order of
 * the creations before them. Cases that need another record layout declare their own small tables.
 */
#include "database/bases/XiClientServeur.h"

#include "BaseEssai.h"
#include "foundation/OptionsLibrairies.h"
#include "database/persistence/ChiffreurBase.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Essai;

namespace XiClientServeurTest {

namespace {

using G = TypeGenreProprietaire;

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own base and its
// Idents start again at 1.
class TXiClientServeurTest : public ::testing::Test {
protected:
  // Must stay declared before the two references: members are initialised in declaration order,
  // and both references are read out of this base.
  std::unique_ptr<TBaseEssai> FBase = NouvelleBase();
  TTableGroupes& FGroupes = *FBase->Groupes;
  TTableUtilisateurs& FUtilisateurs = *FBase->Utilisateurs;

  // Returns the article number, not the Ident. The record needs a name here because CreerArticle
  // writes the new Ident into it.
  uint32_t CreerGroupe(const String& ANom) {
    TypeGroupe g = Groupe(ANom);
    return FGroupes.CreerArticle(g);
  }
  // Taken by value, so what the table writes into the record stays in this copy and a test can
  // pass the same record again, as it does with a forbidden one that is later accepted.
  uint32_t CreerUtilisateur(TypeUtilisateur AUtilisateur) { return FUtilisateurs.CreerArticle(AUtilisateur); }
};

// Refuses additions while told to.
class THookRefus : public THookXi {
public:
  // Attaches itself to the table on construction, so creating the hook is enough to put it in
  // force.
  explicit THookRefus(TCustomXi* ATable) : THookXi(ATable) { ATable->AjouterHook(this); }
  // Returning false is what turns the creation into EExceptionCreationImpossible.
  bool AvantAjout(uint32_t, const void*) override { return !Refuser; }
  TObjet* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObjet*) override {}
  void ValidationTransaction(TObjet*) override {}
  bool Refuser = false;
};

} // namespace

TEST_F(TXiClientServeurTest, IdentsDonnesParLaTableEtRestauresParLeRollback) {
  TypeGroupe a = Groupe(u"A");
  const uint32_t na = FGroupes.CreerArticle(a);
  EXPECT_EQ(a.Ident, 1u);  // filled into the caller's record
  EXPECT_EQ(FGroupes.Donnees(na).Ident, 1u);

  // A creation refused by a hook leaves the counter where it was.
  auto* refus = new THookRefus(&FGroupes);
  refus->Refuser = true;
  TypeGroupe b = Groupe(u"B");
  EXPECT_THROW(FGroupes.CreerArticle(b), EExceptionCreationImpossible);
  EXPECT_EQ(FGroupes.DernierIdent(), 1u);
  // The hook stays attached for the rest of the test, so it has to let additions through again
  // before the next creation.
  refus->Refuser = false;

  // The first change of the level takes the Ident: the rollback still gives
  // it back.
  auto transaction = FGroupes.DebuterTransaction();
  // Takes Ident 2, because the refused creation above did not use it up.
  const uint32_t nb = CreerGroupe(u"B");
  EXPECT_EQ(FGroupes.IdentParNumero(nb), 2u);
  EXPECT_EQ(FGroupes.NumeroParIdent(2), nb);
  transaction.Annuler();
  EXPECT_EQ(FGroupes.DernierIdent(), 1u);
  // An Ident that is not found gives 0, which is therefore never the number of a found article
  // here.
  EXPECT_EQ(FGroupes.NumeroParIdent(2), 0u);
  // The rollback gives back the article number as well as the Ident: the same number and Ident 2
  // come out a second time.
  EXPECT_EQ(CreerGroupe(u"B"), nb);
  EXPECT_EQ(FGroupes.IdentParNumero(nb), 2u);

  // Zero stands for "no reference" and passes even the mandatory lookup, whereas an unknown Ident
  // such as 9 throws.
  EXPECT_EQ(FGroupes.NumeroParIdentObligatoire(0), 0u);
  EXPECT_THROW(FGroupes.NumeroParIdentObligatoire(9), EExceptionArticleInexistant);
  EXPECT_THROW(FGroupes.IdentParNumeroObligatoire(99), EExceptionArticleInexistant);
  // Pins both sides of the limit: 4294767296, that is 2^32 - 200000, is the first local Ident, and
  // the value just below it is not local.
  EXPECT_TRUE(TXiClientServeur_::EstIdentLocal(4294767296u));
  EXPECT_FALSE(TXiClientServeur_::EstIdentLocal(4294767295u));
}

namespace {
// "Ident" is there but is not a Cardinal: the table has no Ident.
struct TypeSansIdent {
  // The signed type is the point of this record: the field has the expected name but not the
  // expected type.
  int32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeSansIdent, Ident, Nom)
using TXiSansIdent = TXiClientServeur<TypeSansIdent>;
} // namespace

TEST(XiClientServeur, UnChampIdentQuiNEstPasUnCardinalNeDonneAucunIdent) {
  std::unique_ptr<TXiSansIdent, TLibereurObjet> table(Nouveau<TXiSansIdent>());
  EXPECT_EQ(table->IndexIdent(), nullptr);
  TypeSansIdent a;
  a.Ident = -5;
  const uint32_t n = table->CreerArticle(&a);
  // The table leaves the caller's value alone, since to it this is an ordinary field.
  EXPECT_EQ(table->Donnees(n).Ident, -5);
  EXPECT_EQ(table->IdentParNumero(n), 0u);
  // The cast gives 4294967291, the same 32 bits as the stored -5, and the lookup still finds
  // nothing.
  EXPECT_EQ(table->NumeroParIdent(static_cast<uint32_t>(-5)), 0u);
  EXPECT_EQ(table->DernierIdent(), 0u);
}

TEST_F(TXiClientServeurTest, ModificationsControleesSurLesReferencesChangeesEtLIdent) {
  const uint32_t g = CreerGroupe(u"G");
  // The 1 is the Ident of the group just created, not its article number.
  const uint32_t u = CreerUtilisateur(Utilisateur(u"U", 1));
  // Each variant below starts from this copy and changes one field, so that a refusal can have
  // only one cause.
  TypeUtilisateur lu = FUtilisateurs.Lire(u);

  // A different Ident is refused even when nothing else changed.
  TypeUtilisateur autreIdent = lu;
  autreIdent.Ident = 5;
  EXPECT_THROW(FUtilisateurs.ModifierArticle(u, autreIdent), EExceptionModificationIdent);
  // The same refusal is reported in two ways: ModifierArticle throws, Modifier returns false.
  EXPECT_FALSE(FUtilisateurs.Modifier(u, autreIdent));

  // A reference to a missing group is refused; a change of a reference
  // through the plain modification is refused too.
  TypeUtilisateur groupeAbsent = lu;
  groupeAbsent.Groupe = 7;
  EXPECT_THROW(FUtilisateurs.ModifierArticle(u, groupeAbsent), EExceptionReferencementInvalide);
  TypeUtilisateur sansGroupe = lu;
  sansGroupe.Groupe = 0;
  // Going from 1 to 0 is a valid change, yet Modifier refuses it because it touches a reference;
  // ModifierArticle checks the new value and accepts it.
  EXPECT_FALSE(FUtilisateurs.Modifier(u, sansGroupe));
  EXPECT_TRUE(FUtilisateurs.ModifierArticle(u, sansGroupe));
  EXPECT_EQ(FUtilisateurs.Donnees(u).Groupe, 0u);

  // An invalid reference left unchanged is not checked again.
  FGroupes.Supprimer({g});  // below the reference checks
  // Ident 1 went with the group, so going from 0 back to 1 is a changed reference to a missing
  // article.
  sansGroupe.Groupe = 1;
  ASSERT_TRUE(FUtilisateurs.ModifierAvecControle(u, &sansGroupe, true) == false);
  TypeUtilisateur invalide = FUtilisateurs.Lire(u);
  invalide.Groupe = 1;
  // The qualified call runs the TCustomXi version, which lets the dangling reference in. The
  // checked methods would refuse it, so this is how the test gets a stored record that is already
  // invalid.
  ASSERT_TRUE(FUtilisateurs.TCustomXi::Modifier(u, &invalide));
  invalide.Nom = u"V";
  // Groupe goes from 1 to 1 and only Nom differs, so the missing group is not looked up.
  EXPECT_TRUE(FUtilisateurs.ModifierArticle(u, invalide));
  EXPECT_THROW(FUtilisateurs.ModifierArticle(99, invalide), EExceptionArticleInexistant);
}

TEST_F(TXiClientServeurTest, SuppressionsRefuseesTantQuUnArticleEstReference) {
  // Builds a chain: U1 refers to the group by Ident 1, U2 to U1 and U3 to U2 by article number.
  const uint32_t g = CreerGroupe(u"G");
  const uint32_t u1 = CreerUtilisateur(Utilisateur(u"U1", 1));
  const uint32_t u2 = CreerUtilisateur(Utilisateur(u"U2", 0, G::gpUtilisateur, u1));
  const uint32_t u3 = CreerUtilisateur(Utilisateur(u"U3", 0, G::gpUtilisateur, u2));

  try {
    FGroupes.SupprimerArticles({g});
    FAIL() << "a referenced group was deleted";
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    EXPECT_EQ(e.Table, &FGroupes);
    EXPECT_EQ(e.NumeroArticle, g);
    EXPECT_EQ(e.Message(), u"Tentative de suppression d'un article référencé");
  }
  // Several numbers: each one is checked, the articles of the same table
  // deleted with it aside.
  EXPECT_THROW(FUtilisateurs.SupprimerArticles({u1, u2}), EExceptionReferencementArticleSurSuppression);
  EXPECT_EQ(FUtilisateurs.NbArticles(), 3);
  // With U3 in the list every reference comes from an article that is leaving too. This also
  // releases the group, whose only user was U1.
  EXPECT_TRUE(FUtilisateurs.SupprimerArticles({u1, u2, u3}));
  EXPECT_EQ(FUtilisateurs.NbArticles(), 0);
  EXPECT_TRUE(FGroupes.SupprimerArticles({g}));
  EXPECT_TRUE(FGroupes.SupprimerArticles({0}) == false);  // 0 passes the check, the table refuses it

  // An article that refers only to itself goes alone.
  const uint32_t seul = CreerUtilisateur(Utilisateur(u"Seul", 0, G::gpUtilisateur, 0));
  TypeUtilisateur s = FUtilisateurs.Lire(seul);
  s.Proprietaire = seul;
  ASSERT_TRUE(FUtilisateurs.ModifierArticle(seul, s));
  // A reference from the article to itself is not counted.
  EXPECT_EQ(FUtilisateurs.NbReferencements(seul), 0);
  EXPECT_TRUE(FUtilisateurs.SupprimerArticles({seul}));
}

TEST_F(TXiClientServeurTest, LeMessageDeDebugNommeLesReferencesEtLesNumeros) {
  // With this option on, the message carries the details; the preceding test checks the short
  // form.
  TOptionTemporaire<bool> debug(OptionsLibrairies.debug, true);
  const uint32_t g = CreerGroupe(u"G");
  const uint32_t u1 = CreerUtilisateur(Utilisateur(u"U1", 1));
  // U2 refers to the group twice, by Ident 1 and by number as its owner, so its number must appear
  // in both lists of the message.
  const uint32_t u2 = CreerUtilisateur(Utilisateur(u"U2", 1, G::gpGroupe, g));
  try {
    FGroupes.SupprimerArticles({g});
    FAIL();
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    const String attendu = u"Tentative de suppression d'un article référencé : "
                           u"TTableUtilisateurs : (par_ident, null_ok) Groupe -> TTableGroupes[" +
                           IntToStr(u1) + u", " + IntToStr(u2) +
                           u"], TTableUtilisateurs : (null_ok) Proprietaire -> Table du genre GenreProprietaire[" +
                           IntToStr(u2) + u"]";
    EXPECT_EQ(e.Message(), attendu);
    // One entry for each reference that leads to the group, not one for each referring article:
    // two here, for three uses.
    EXPECT_EQ(e.ReferencementsInverses.size(), 2u);
  }
  // No group has Ident 9, so the creation fails on Groupe alone.
  TypeUtilisateur absent = Utilisateur(u"X", 9);
  try {
    CreerUtilisateur(absent);
    FAIL();
  } catch (const EExceptionReferencementInvalide& e) {
    EXPECT_EQ(e.Message(), u"Erreur de référencement : TTableUtilisateurs : (par_ident, null_ok) Groupe -> TTableGroupes");
    ASSERT_EQ(e.ReferencementsInvalides.size(), 1u);
  }
}

TEST_F(TXiClientServeurTest, ReferencesParGenre) {
  const uint32_t g = CreerGroupe(u"G");
  const uint32_t u1 = CreerUtilisateur(Utilisateur(u"U1"));
  // Index 1 is the reference held by Proprietaire, whose table depends on the genre; index 0 is
  // Groupe, by Ident.
  auto* ref = dynamic_cast<TReferencementParGenre*>(FUtilisateurs.Referencements()[1]);
  ASSERT_NE(ref, nullptr);

  // A genre without a table accepts whatever number it is given, as there is nothing to look it up
  // in. A value outside the enumeration is refused.
  struct Cas {
    const char* Nom;
    TypeUtilisateur Utilisateur;
    bool Valide;
  } cas[] = {
      {"group that exists", Utilisateur(u"A", 0, G::gpGroupe, g), true},
      {"group that does not", Utilisateur(u"B", 0, G::gpGroupe, g + 5), false},
      {"user", Utilisateur(u"C", 0, G::gpUtilisateur, u1), true},
      {"genre without table", Utilisateur(u"D", 0, G::gpExterne, 12345), true},
      {"genre outside the enumeration", Utilisateur(u"E", 0, static_cast<G>(9), 1), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(ref->Verifier(&c.Utilisateur, false), c.Valide);
  }
  // Read after the last case, whose genre 9 is what sets the flag.
  EXPECT_TRUE(ref->ErreurGenre());

  // Genres no longer allowed make records invalid and mark the genre error.
  FUtilisateurs.GenresAutorises = {static_cast<uint8_t>(G::gpUtilisateur)};
  FBase->ReinitialiserContraintes();
  // The same target as the first case, which was valid: only the genre can make it fail now.
  const TypeUtilisateur versGroupe = Utilisateur(u"F", 0, G::gpGroupe, g);
  EXPECT_FALSE(ref->Verifier(&versGroupe, false));
  EXPECT_TRUE(ref->ErreurGenre());
  EXPECT_EQ(ref->TablesDestination(), std::vector<TXiClientServeur_*>{&FUtilisateurs});
  // The groups table no longer needs this reference's check...
  EXPECT_EQ(FGroupes.ReferencementsInverses().size(), 1u);
  // ... and a second pass leaves the same genres.
  FBase->ReinitialiserContraintes();
  EXPECT_FALSE(ref->Verifier(&versGroupe, false));
  // The one left is Groupe, which refers to the groups by Ident and does not depend on genres.
  EXPECT_EQ(FGroupes.ReferencementsInverses().size(), 1u);

  EXPECT_THROW(FUtilisateurs.DefinirGenresAutorises(u"Inconnu", {0}), Exception);
  try {
    // Nom is a real field but holds no reference, so it is refused just as the unknown name is.
    FUtilisateurs.DefinirGenresAutorises(u"Nom", {0});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Referencement non declare sur champ : Nom");
  }
}

// Two genres leading to one table, one of them no longer allowed: the
// articles designated through the other one stay protected, however many
// times the constraints are set again (after every read of the base).
}  // namespace XiClientServeurTest

namespace EssaiLiens {
QL_ENUMERATION(TypeGenreDouble, gdA, gdB)
} // namespace EssaiLiens
namespace XiClientServeurTest {

using EssaiLiens::TypeGenreDouble;

namespace {
// Genre selects the table and Cible holds the article number in it.
struct TypeLien {
  uint32_t Ident = 0;
  TypeGenreDouble Genre = TypeGenreDouble::gdA;
  uint32_t Cible = 0;
};
QL_CHAMPS(TypeLien, Ident, Genre, Cible)
using TXiLiens = TXiClientServeur<TypeLien>;
class TTableLiens : public TXiLiens {
  QL_CLASSE(TTableLiens, TXiLiens)
public:
  void DeclarerReferencements() override {
    DeclarerReferencementsParGenre(InfoType<TypeGenreDouble>(), false, u"Cible", u"Genre", false);
  }
  // The inherited reset runs first and the restriction to gdA is laid on afterwards, again at each
  // reset.
  void ReinitialiserContraintes() override {
    TXiLiens::ReinitialiserContraintes();
    DefinirGenresAutorises(u"Cible", {static_cast<uint8_t>(TypeGenreDouble::gdA)});
  }
};
class TBaseLiens : public TBaseXi {
  QL_CLASSE(TBaseLiens, TBaseXi)
public:
  TBaseLiens() : TBaseXi(0) {}
  void CreerTables() override {
    Groupes = Nouveau<TTableGroupes>();
    AjouterTable(Groupes);
    Liens = Nouveau<TTableLiens>();
    AjouterTable(Liens);
  }
  // Both genres lead to Groupes. Withdrawing gdB must not remove the protection that gdA still
  // needs.
  void AssocierGenres() override {
    AssocGenres()->Associer(TypeGenreDouble::gdA, Groupes);
    AssocGenres()->Associer(TypeGenreDouble::gdB, Groupes);
  }
  TTableGroupes* Groupes = nullptr;
  TTableLiens* Liens = nullptr;
};
} // namespace

TEST(XiClientServeur, UnGenreRetireNeLevePasLaProtectionDUneTableEncoreDesignee) {
  std::unique_ptr<TBaseLiens> base(Nouveau<TBaseLiens>());
  // Several passes, because protection lost a little at each reset would not show after a single
  // one.
  for (int i = 0; i < 3; ++i) base->ReinitialiserContraintes();
  TypeGroupe g = Groupe(u"G");
  const uint32_t ng = base->Groupes->CreerArticle(g);
  TypeLien lien;
  // Genre keeps its default gdA, the genre still allowed.
  lien.Cible = ng;
  base->Liens->CreerArticle(&lien);
  // Counted once, although two genres lead to this table.
  EXPECT_EQ(base->Groupes->NbReferencements(ng), 1);
  EXPECT_THROW(base->Groupes->SupprimerArticles({ng}), EExceptionReferencementArticleSurSuppression);
}

TEST_F(TXiClientServeurTest, ValeursInterditesEtMasquesDeRecherche) {
  const uint32_t g1 = CreerGroupe(u"G1");
  const uint32_t g2 = CreerGroupe(u"G2");
  auto* ref = dynamic_cast<TReferencementParGenre*>(FUtilisateurs.Referencements()[1]);
  // The reference keeps this list until the constraints are reset, so nothing here deletes it.
  ref->DefinirValeursInterdites(static_cast<uint8_t>(G::gpGroupe), new TListeValInterdites(g2, nullptr));

  // The group exists and its genre is allowed, so the forbidden value is the only ground for
  // refusal.
  TypeUtilisateur interdit = Utilisateur(u"A", 0, G::gpGroupe, g2);
  EXPECT_THROW(CreerUtilisateur(interdit), EExceptionReferencementInvalide);
  EXPECT_NE(CreerUtilisateur(Utilisateur(u"B", 0, G::gpGroupe, g1)), 0u);

  // A search mask is not checked against forbidden values.
  const std::vector<TInfoChamp*> champs = FUtilisateurs.GetInfosChamps().GetListeChamps();
  EXPECT_TRUE(FUtilisateurs.ValeursValides(&interdit, champs, 0));
  TypeUtilisateur absent = Utilisateur(u"C", 0, G::gpGroupe, 99);
  EXPECT_FALSE(FUtilisateurs.ValeursValides(&absent, champs, 0));
  // Only the first fields count; a zero reference is accepted by option.
  EXPECT_TRUE(FUtilisateurs.ValeursValides(&absent, champs, 3));
  TypeUtilisateur groupeZero = Utilisateur(u"D", 0, static_cast<G>(1), 0);
  {
    TOptionTemporaire<bool> zero(OptionsLibrairies.xi.autoriseZeroDansMasqueRecherche, false);
    FUtilisateurs.GenresAutorises = {static_cast<uint8_t>(G::gpGroupe)};
    FBase->ReinitialiserContraintes();
    EXPECT_FALSE(FUtilisateurs.ValeursValides(&groupeZero, champs, 0));
    // Declared after the first check so that only the second one runs with it. Zero is still not
    // allowed by option, so tolerating the genre error is enough to accept the mask.
    TOptionTemporaire<bool> genre(OptionsLibrairies.xi.autoriseErreurGenreDansMasqueRecherche, true);
    EXPECT_TRUE(FUtilisateurs.ValeursValides(&groupeZero, champs, 0));
  }

  // The constraints' reset frees the forbidden values.
  EXPECT_EQ(ref->ValeursInterdites(&interdit), nullptr);
  // The reset above left gpGroupe allowed, so the record refused at the start now goes in.
  EXPECT_NE(CreerUtilisateur(interdit), 0u);
}

TEST_F(TXiClientServeurTest, ReferenceParIdentEtDecompteDesReferencements) {
  const uint32_t g1 = CreerGroupe(u"G1");
  const uint32_t g2 = CreerGroupe(u"G2");
  FGroupes.Supprimer({g1});  // the second group keeps Ident 2 at a number that differs from it
  const uint32_t g3 = CreerGroupe(u"G3");
  // Idents go on from the last one given even after a deletion. The literal 3 in the users below
  // depends on it.
  ASSERT_EQ(FGroupes.IdentParNumero(g3), 3u);
  const uint32_t u1 = CreerUtilisateur(Utilisateur(u"U1", 3, G::gpGroupe, g3));
  const uint32_t u2 = CreerUtilisateur(Utilisateur(u"U2", 3));
  CreerUtilisateur(Utilisateur(u"U3", 2));

  TReferencement* parIdent = FUtilisateurs.Referencements()[0];
  EXPECT_EQ(parIdent->ListeNumerosReferencant(&FGroupes, g3, true), (std::vector<uint32_t>{u1, u2}));
  // The record holds Ident 3, and the reference translates it into the article number.
  EXPECT_EQ(parIdent->NumeroReference(&FUtilisateurs.Donnees(u1)), g3);
  EXPECT_EQ(FGroupes.NbReferencements(g3), 3);  // two by Ident, one as owner
  // Only U3, through Ident 2.
  EXPECT_EQ(FGroupes.NbReferencements(g2), 1);
  TypeUtilisateur inconnu = Utilisateur(u"X", 1);  // Ident 1 is gone
  EXPECT_THROW(CreerUtilisateur(inconnu), EExceptionReferencementInvalide);
}

TEST_F(TXiClientServeurTest, TransformationDesReferences) {
  const uint32_t g = CreerGroupe(u"G");
  const uint32_t u1 = CreerUtilisateur(Utilisateur(u"U1"));
  auto* parGenre = FUtilisateurs.Referencements()[1];
  auto* parIdent = FUtilisateurs.Referencements()[0];

  // The field holds exactly what the function gives; the function sees the
  // current number, by Ident too.
  TypeUtilisateur r = Utilisateur(u"A", 1, G::gpGroupe, g);
  parIdent->TransformerReference(&r, [&](const String& ANom, TXiClientServeur_* ATable, uint32_t ANumero,
                                         bool AParIdent, bool ANull, const TypeAccepteClasse&) {
    EXPECT_EQ(ANom, u"Groupe");
    EXPECT_EQ(ATable, &FGroupes);
    EXPECT_EQ(ANumero, g);
    EXPECT_TRUE(AParIdent && ANull);
    // No group has this value: it is written to the field as it is, neither checked nor translated
    // back into an Ident.
    return 77u;
  });
  EXPECT_EQ(r.Groupe, 77u);

  // A class test that finds another allowed genre's table moves the record
  // to that genre.
  parGenre->TransformerReference(&r, [&](const String&, TXiClientServeur_* ATable, uint32_t, bool, bool,
                                         const TypeAccepteClasse& AAccepte) {
    // The record still designates a group, so the table received is the groups' one. Asking for
    // the users' class is what lets the genre change along with the number.
    EXPECT_TRUE(AAccepte(&ATable->ClasseDe(), &FUtilisateurs.ClasseDe()));
    return u1;
  });
  EXPECT_EQ(r.GenreProprietaire, G::gpUtilisateur);
  EXPECT_EQ(r.Proprietaire, u1);

  // Without destination table nothing changes.
  TypeUtilisateur externe = Utilisateur(u"B", 0, G::gpExterne, 5);
  // Had the function been called, its 0 would also have replaced the 5 in Proprietaire.
  bool appele = false;
  parGenre->TransformerReference(&externe, [&](const String&, TXiClientServeur_*, uint32_t, bool, bool,
                                               const TypeAccepteClasse&) {
    appele = true;
    return 0u;
  });
  EXPECT_FALSE(appele);
  EXPECT_EQ(externe.Proprietaire, 5u);
}

namespace {
struct TypeContact {
  uint32_t Ident = 0;
  TypeChaineChiffree Courriel;
  TypeChaineChiffreeSensible Telephone;
};
QL_CHAMPS(TypeContact, Ident, Courriel, Telephone)
using TXiContacts = TXiClientServeur<TypeContact>;
class TTableContacts : public TXiContacts {
  QL_CLASSE(TTableContacts, TXiContacts)
public:
  // The second argument asks for unique keys, which is why the duplicate address is refused at the
  // end. Both indexes are created with the table, before it has a cipher.
  TIndexType<TypeContact> ParCourriel = CreerIndex({u"Courriel"}, true);
  TIndexType<TypeContact> ParTelephone = CreerIndex({u"Telephone"}, false);
};
} // namespace

// Enciphered keys are ordered by their clear texts, through the base's
// write cipher of each field's sensitivity.
TEST(XiClientServeur, ClesChiffreesOrdonneesParLeChiffreurDeLaBase) {
  std::unique_ptr<TTableContacts, TLibereurObjet> table(Nouveau<TTableContacts>());
  EXPECT_EQ(table->GetChiffreurSensibilite(TypeSensibiliteDonnees::SD_Normale), nullptr);
  // Without a cipher, enciphering fails instead of giving back the clear text.
  EXPECT_THROW(table->Chiffrer(u"x"), Exception);

  TRef<IChiffreurBase> chiffreur(Nouveau<TChiffreurBase>());
  DonnerSecretFixe(chiffreur.Get());
  // Has to come before the first record, since both fields are enciphered through the table.
  table->DefinirChiffreur(chiffreur.Get());
  std::vector<uint32_t> numeros;
  for (const char16_t* texte : {u"zoe@ecole.fr", u"Adam@ecole.fr", u"marc@ecole.fr"}) {
    TypeContact c;
    c.Courriel = table->Chiffrer(texte);
    // The common suffix keeps the telephones in the same order as the addresses, so one expected
    // list serves both indexes.
    c.Telephone = table->ChiffrerSensible(String(texte) + u"-tel");
    numeros.push_back(table->CreerArticle(c));
  }
  // Created as zoe, Adam, marc; in clear-text order that is Adam (1), marc (2), zoe (0).
  const std::vector<uint32_t> attendu{numeros[1], numeros[2], numeros[0]};
  EXPECT_EQ(table->ParCourriel.GetNumeros(), attendu);
  EXPECT_EQ(table->ParTelephone.GetNumeros(), attendu);
  // The same text under another salt is the same key, whatever its case.
  TypeContact doublon;
  doublon.Courriel = table->Chiffrer(u"ZOE@ecole.fr");
  EXPECT_THROW(table->CreerArticle(doublon), EExceptionCreationImpossible);
  EXPECT_EQ(table->DechiffrerSensible(table->Donnees(numeros[0]).Telephone), u"zoe@ecole.fr-tel");
}

}  // namespace XiClientServeurTest
