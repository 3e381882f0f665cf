// The rights vocabulary: the same right under several categories, the
// rights a write carries along, the structure read from the names, the
// twins of the administration variants and the rights no line shows.
#include "console/users/profils/CatalogueAutorisations.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Quorlin;
using Cat = TCatalogueAutorisations;
using E = TypeEnumerationUA;
using G = TypeGenreSection;

// The value of an enumeration whose name is given; -1 when none.
int32_t Valeur(E AEnum, const String& ANom) {
  for (int32_t v = 0; v < Cat::NombreValeurs(AEnum); ++v)
    if (Cat::NomValeur(AEnum, v) == ANom) return v;
  return -1;
}

// The lines of a section, value by value, with their texts.
std::vector<String> Textes(G AGenre, const String& ATitre) {
  for (int32_t s = 0; s < Cat::NombreSections(AGenre); ++s)
    if (Cat::TitreSection(AGenre, s) == ATitre) {
      std::vector<String> r;
      const E e = Cat::EnumerationDeSection(AGenre, s);
      for (int32_t v = 0; v < Cat::NombreValeurs(e); ++v) r.push_back(Cat::Texte(e, v));
      return r;
    }
  return {};
}

// Every right with a line, over every section of every kind.
std::set<int32_t> DroitsAvecLigne() {
  std::set<int32_t> r;
  for (G g : {G::Administration, G::Modification, G::Consultation})
    for (int32_t s = 0; s < Cat::NombreSections(g); ++s) {
      const E e = Cat::EnumerationDeSection(g, s);
      for (int32_t v = 0; v < Cat::NombreValeurs(e); ++v)
        if (Cat::Droit(e, v) >= 0) r.insert(Cat::Droit(e, v));
    }
  return r;
}

TEST(CatalogueAutorisations, LesCategoriesDesGenresDansLeurOrdreEtLeursTitres) {
  EXPECT_EQ(Cat::NombreSections(G::Administration), 15);
  EXPECT_EQ(Cat::NombreSections(G::Modification), 15);
  EXPECT_EQ(Cat::NombreSections(G::Consultation), 10);
  EXPECT_EQ(Cat::TexteCategorie(G::Modification, 8), u"Cours et services");
  EXPECT_EQ(Cat::TitreSection(G::Modification, 8), u"Cours et gestion des salles");
  EXPECT_EQ(Cat::TexteCategorie(G::Consultation, 3), u"Étudiants");
  EXPECT_EQ(Cat::TitreSection(G::Consultation, 3), u"Étudiants / Parents");
  EXPECT_EQ(Cat::TexteCategorie(G::Consultation, 10), u"");
  // The category remembered across kinds: "Compétences" is row 12 of the
  // modification list and row 8 of the consultation one; a kind's list
  // without the category says so.
  EXPECT_EQ(Cat::SectionDeCategorie(G::Modification, TypeCategorie::Competence), 12);
  EXPECT_EQ(Cat::SectionDeCategorie(G::Consultation, TypeCategorie::Competence), 8);
  EXPECT_EQ(Cat::SectionDeCategorie(G::Consultation, TypeCategorie::Admin), -1);
  EXPECT_EQ(GenreSectionDeGenreAutorisation(TypeGenreAutorisation::GA_ModifRestreinte), G::Consultation);
}

TEST(CatalogueAutorisations, LesVariantesAdministrationPrennentTexteEtDroitDeLeurJumelle) {
  // Teachers: the administration variant has no password reset.
  const std::vector<String> admin = Textes(G::Administration, u"Enseignants / Personnels");
  const std::vector<String> modif = Textes(G::Modification, u"Enseignants / Personnels");
  ASSERT_EQ(admin.size(), 7u);
  ASSERT_EQ(modif.size(), 8u);
  EXPECT_EQ(admin[4], u"Autoriser le dépassement de l'apport d'un professeur");
  EXPECT_EQ(modif[4], u"Réinitialiser les mots de passe des enseignants");
  EXPECT_EQ(Cat::Droit(E::TypeUA_Admin_Ens, 4), 182);
  EXPECT_EQ(Cat::Structure(E::TypeUA_Admin_Ens, 5), TypeStructureValeurUA::Entete);
  EXPECT_EQ(Cat::Texte(E::TypeUA_Admin_Ens, 5), u"Personnels");
  // Administration: the modification variant has no password right and its
  // last value is the twin's last.
  EXPECT_EQ(Cat::NombreValeurs(E::TypeUA_Modif_Adm), 6);
  EXPECT_EQ(Cat::Droit(E::TypeUA_Modif_Adm, 5), 179);
  EXPECT_EQ(Cat::Droit(E::TypeUA_Admin_Adm, 5), 220);
  EXPECT_EQ(Cat::Structure(E::TypeUA_Modif_Adm, 1), TypeStructureValeurUA::SousDroit);
  // Students: eleven administration lines, the reading of the twin's right.
  EXPECT_EQ(Cat::NombreValeurs(E::TypeUA_Admin_Etu), 11);
  EXPECT_EQ(Cat::Texte(E::TypeUA_Admin_Etu, 10), u"Supprimer des parents");
  EXPECT_EQ(Cat::Droit(E::TypeUA_Admin_Etu, 6), 167);
  // Out of range: no text, no right, nothing read or written.
  EnsembleDroitsFonctionnels d;
  d.set();
  EXPECT_EQ(Cat::Texte(E::TypeUA_Modif_Mat, 3), u"");
  EXPECT_FALSE(Cat::Lire(E::TypeUA_Modif_Mat, 3, d));
  EXPECT_FALSE(Cat::Lire(E::TypeUA_Modif_Sal, 0, d)) << "a heading holds no right";
  Cat::Ecrire(E::TypeUA_Modif_Sal, 0, false, d);
  Cat::Ecrire(E::TypeUA_Modif_Mat, 3, false, d);
  EXPECT_TRUE(d.all());
}

TEST(CatalogueAutorisations, UnDroitSousPlusieursCategoriesSeLitEtSEcritPartout) {
  // 43 in "Notation" and "Compétences".
  EnsembleDroitsFonctionnels d;
  Cat::Ecrire(E::TypeUA_Modif_Not, Valeur(E::TypeUA_Modif_Not, u"TUAMNot_CalendNot_Gerer"), true, d);
  EXPECT_TRUE(Cat::Lire(E::TypeUA_Modif_Cpt, Valeur(E::TypeUA_Modif_Cpt, u"TUAMCpt_GereCalendPerioEval"), d));
  EXPECT_EQ(d.count(), 1u);
  // The rooms of "Salles" are those of "Cours et gestion des salles".
  const std::pair<const char16_t*, const char16_t*> salles[] = {
      {u"TUAMSal_Sal_Gerer", u"TUAMCou_Salle_Gerer"}, {u"TUAMSal_Sal_Reche", u"TUAMCou_Salle_Reche"},
      {u"TUAMSal_Sal_Reser", u"TUAMCou_Salle_Reser"}, {u"TUAMSal_Sal_Deman", u"TUAMCou_Salle_Deman"},
      {u"TUAMSal_Sal_Deman_§_Occup", u"TUAMCou_Salle_Deman_§_Occup"}};
  std::set<int32_t> communs;
  for (const auto& [sal, cou] : salles) {
    const int32_t vs = Valeur(E::TypeUA_Modif_Sal, sal), vc = Valeur(E::TypeUA_Modif_Crs, cou);
    ASSERT_GE(vs, 0) << U8(sal);
    ASSERT_GE(vc, 0) << U8(cou);
    EXPECT_EQ(Cat::Texte(E::TypeUA_Modif_Sal, vs), Cat::Texte(E::TypeUA_Modif_Crs, vc));
    EnsembleDroitsFonctionnels r;
    Cat::Ecrire(E::TypeUA_Modif_Sal, vs, true, r);
    EXPECT_TRUE(Cat::Lire(E::TypeUA_Modif_Crs, vc, r)) << U8(cou);
    communs.insert(Cat::Droit(E::TypeUA_Modif_Sal, vs));
  }
  EXPECT_EQ(communs, (std::set<int32_t>{3, 4, 5, 36, 37}));
}

TEST(CatalogueAutorisations, LesDroitsQuUneEcritureEntraine) {
  struct Cas {
    const char* Nom;
    E Enum;
    const char16_t* Valeur;
    bool Coche;
    std::vector<int> Avant;
    std::vector<int> Apres;
  };
  const Cas cas[] = {
      {"saisir les financements donne leur consultation", E::TypeUA_Modif_Etu, u"TUAMEtu_Fin_Editer", true, {},
       {81, 167}},
      {"la variante administration aussi", E::TypeUA_Admin_Etu, u"TUAAEtu_Fin_Editer", true, {}, {81, 167}},
      {"ne plus les saisir laisse la consultation", E::TypeUA_Modif_Etu, u"TUAMEtu_Fin_Editer", false, {81, 167},
       {81}},
      {"les coûts des enseignants et leur consultation ensemble", E::TypeUA_Modif_Hor, u"TUAMHor_CH_Ens", true, {},
       {41, 66}},
      {"retirés ensemble", E::TypeUA_Modif_Hor, u"TUAMHor_CH_Ens", false, {41, 66, 74}, {74}},
      {"les coûts des salles et leur consultation", E::TypeUA_Modif_Hor, u"TUAMHor_CH_Sal", true, {}, {74, 154}},
      {"ne plus consulter les enseignants retire leurs lignes horaires", E::TypeUA_Consult_Ens,
       u"TUACRes_Ens_Consult", false, {50, 51, 66, 76, 100, 102}, {50, 102}},
      {"une ligne enseignant des horaires sans consultation des enseignants", E::TypeUA_Consult_Hor,
       u"TUACHor_CH_Ens", true, {50}, {50}},
      {"avec elle", E::TypeUA_Consult_Hor, u"TUACHor_CH_Ens", true, {100}, {66, 100}},
      {"ni retirée sans elle", E::TypeUA_Consult_Hor, u"TUACHor_RC_Ens", false, {76}, {76}},
  };
  for (const Cas& c : cas) {
    EnsembleDroitsFonctionnels d;
    for (int n : c.Avant) d.set(static_cast<size_t>(n));
    const int32_t v = Valeur(c.Enum, c.Valeur);
    ASSERT_GE(v, 0) << c.Nom;
    Cat::Ecrire(c.Enum, v, c.Coche, d);
    std::vector<int> apres;
    for (int n = 0; n < 256; ++n)
      if (d.test(static_cast<size_t>(n))) apres.push_back(n);
    EXPECT_EQ(apres, c.Apres) << c.Nom;
  }
}

TEST(CatalogueAutorisations, LesDroitsSansLigne) {
  std::set<int32_t> sans;
  for (auto [debut, fin] : {std::pair{0, 0}, {2, 2}, {29, 29}, {54, 54}, {88, 99}, {105, 150}, {180, 180},
                            {183, 183}, {196, 219}, {221, 255}})
    for (int32_t n = debut; n <= fin; ++n) sans.insert(n);
  const std::set<int32_t> avec = DroitsAvecLigne();
  EXPECT_EQ(avec.size(), 133u);
  for (int32_t n = 0; n < 256; ++n) EXPECT_NE(avec.contains(n), sans.contains(n)) << "droit " << n;
  // Each right with a line is one the rights manager keeps (a flag carries
  // its bit): what a line writes survives the manager's round trip.
  EnsembleDroitsFonctionnels tous;
  for (int32_t n : avec) tous.set(static_cast<size_t>(n));
  EXPECT_EQ(EnsembleDroitsFonctionnelsDeRecord(RecordDeEnsembleDroitsFonctionnels(tous)), tous);
}

TEST(CatalogueAutorisations, LaStructureLueDesNoms) {
  // Sub-rights follow an ordinary right of their enumeration; every
  // heading carries a text.
  for (int32_t i = 0; i < static_cast<int32_t>(QlNombreValeurs(E{})); ++i) {
    const E e = static_cast<E>(i);
    bool droitAvant = false;
    for (int32_t v = 0; v < Cat::NombreValeurs(e); ++v) {
      const TypeStructureValeurUA s = Cat::Structure(e, v);
      if (s == TypeStructureValeurUA::SousDroit) EXPECT_TRUE(droitAvant) << U8(Cat::NomValeur(e, v));
      if (s == TypeStructureValeurUA::Droit) droitAvant = true;
      EXPECT_FALSE(Cat::Texte(e, v).empty());
      EXPECT_EQ(Cat::Droit(e, v) < 0, s == TypeStructureValeurUA::Entete);
    }
  }
}

} // namespace
