/*
 * Checks the families, subfamilies, relations, places, identifier sources and enciphered
 * telephones of a user base, then the description of the services for remote calls. The tests of
 * tables start from a new base, create articles directly in it and read them back through lookups,
 * where an unknown number or name gives 0 or an empty text, while a duplicate or a reference to
 * nothing raises an exception. The family tests build from the top down, because a subfamily needs
 * the number of its family and a relation needs both. The last test opens no base and looks
 * methods up by name.
 */
#include "userbase/tests/BaseUtiEssai.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/ServicesFamillesLieux.h"

namespace FamillesLieuxTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

using enum TypeGenreFamilleBU;

class Familles : public ::testing::Test {
protected:
  // The test framework builds a new fixture for each test, so names and GUIDs can be used again
  // from one test to the next.
  std::unique_ptr<TBaseUtiEssai> FBase = NouvelleBaseUti();

  // AGuid fills the last byte of the GUID and the rest keeps its default, so two families given
  // the same value collide. The duplicate test relies on this.
  uint32_t Famille(const String& ANom, TypeGenresFamillesBU AGenres, uint8_t AGuid) {
    TypeFamilleBU f;
    f.Nom = ANom;
    f.GenresFamilles = AGenres;
    f.GUID.D4[7] = AGuid;
    return FBase->Familles->CreerArticle(f);
  }
  // The GUIDs of subfamilies are apart from those of families: tests give the value 1 to one of
  // each without a conflict.
  uint32_t SousFamille(uint32_t AFamille, const String& ANom, uint8_t AGuid) {
    TypeSousFamilleBU s;
    s.NumeroFamille = AFamille;
    s.Nom = ANom;
    s.GUID.D4[7] = AGuid;
    return FBase->SousFamilles->CreerArticle(s);
  }
  // AElement is a number in the table that AGenre designates, users or groups, so the same number
  // can name two different elements.
  uint32_t Relation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t AFamille, uint32_t ASousFamille) {
    TypeRelationFamilleBU r;
    r.GenreElement = AGenre;
    r.NumeroElement = AElement;
    r.NumeroFamille = AFamille;
    r.NumeroSousFamille = ASousFamille;
    return FBase->Relations->CreerArticle(r);
  }
};

TEST_F(Familles, LesFamillesDUnGenreSontParNomEtLesDoublonsRefuses) {
  const uint32_t sports = Famille(u"Sports", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs}, 1);
  // The lower case matters: by character code "arts" would come after "Sports", while the order by
  // name expected below ignores case.
  const uint32_t arts = Famille(u"arts", {GFBU_Utilisateur}, 2);
  Famille(u"Bureaux", {GFBU_GroupeUtilisateurs}, 3);
  EXPECT_EQ(FBase->Familles->GetFamillesDeGenre(GFBU_Utilisateur), (std::vector<uint32_t>{arts, sports}));
  // Sports and Bureaux; a family of several kinds counts in each of them.
  EXPECT_EQ(FBase->Familles->NbFamillesDeGenre(GFBU_GroupeUtilisateurs), 2);
  // The GUID is new and only the name clashes, whatever its case; the next line does the reverse,
  // with a new name and the GUID of Sports.
  EXPECT_THROW(Famille(u"SPORTS", {}, 4), Exception);
  EXPECT_THROW(Famille(u"Autre", {}, 1), Exception);
  // The order of the text does not follow the order in which the kinds are given.
  EXPECT_EQ(GenresFamillesBUEnChaine({GFBU_Utilisateur, GFBU_GroupeUtilisateurs}),
            u"Profils d'utilisation, Utilisateurs");
  EXPECT_EQ(GenresFamillesBUEnChaine({}), u"");
  EXPECT_EQ(GenreFamilleBUEnChaine(GFBU_Utilisateur), u"Utilisateurs");
}

TEST_F(Familles, UneSousFamilleAUnNomUniqueDansSaFamilleEtDesNomsListesParFamille) {
  const uint32_t sports = Famille(u"Sports", {GFBU_Utilisateur}, 1);
  const uint32_t arts = Famille(u"Arts", {GFBU_Utilisateur}, 2);
  const uint32_t tennis = SousFamille(sports, u"Tennis", 1);
  const uint32_t basket = SousFamille(sports, u"Basket", 2);
  // The same name as in Sports is accepted, because uniqueness holds within one family.
  const uint32_t tennisArts = SousFamille(arts, u"Tennis", 3);
  EXPECT_THROW(SousFamille(sports, u"TENNIS", 4), Exception);
  // A family number of 0 is a reference to nothing and is refused as such, unlike the duplicate
  // above.
  EXPECT_THROW(SousFamille(0, u"Orpheline", 5), EExceptionReferencementInvalide);
  EXPECT_EQ(FBase->SousFamilles->NumeroParFamilleEtNom(arts, u"tennis"), tennisArts);
  // Basket was created after Tennis but comes first, by name.
  EXPECT_EQ(FBase->SousFamilles->NumerosDeFamille(sports), (std::vector<uint32_t>{basket, tennis}));
  EXPECT_EQ(FBase->SousFamilles->NumeroFamilleDe(tennisArts), arts);
  EXPECT_EQ(FBase->SousFamilles->NumeroFamilleDe(99), 0u);

  auto* visu = FBase->VisuFamilles;
  EXPECT_EQ(visu->NomsSousFamilles({}), u"");
  EXPECT_EQ(visu->NomsSousFamilles({basket}), u"Basket");
  // A number given twice is shown twice: duplicates are not merged.
  EXPECT_EQ(visu->NomsSousFamilles({basket, basket}), u"Basket, Basket");
  // Grouped by family (Sports was created first), then by name; missing
  // numbers dropped.
  EXPECT_EQ(visu->NomsSousFamilles({tennisArts, 99, tennis, basket}), u"Basket, Tennis, Tennis");
  EXPECT_EQ(visu->NomFamille(arts), u"Arts");
  EXPECT_EQ(visu->NomFamille(99), u"");
  EXPECT_EQ(visu->NomSousFamille(99), u"");
}

TEST_F(Familles, UneRelationDesigneUnElementExistantDeSonGenreEtLeRetient) {
  const uint32_t famille = Famille(u"Sports", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs}, 1);
  const uint32_t tennis = SousFamille(famille, u"Tennis", 1);
  const uint32_t anne = CreerUtilisateur(FBase->Utilisateurs, u"Martin", u"Anne", u"amartin");
  const uint32_t groupe = CreerGroupe(FBase->Groupes, u"Profs", TypeGenreAutorisation::GA_Modif);
  const uint32_t r1 = Relation(GFBU_Utilisateur, anne, famille, tennis);
  const uint32_t r2 = Relation(GFBU_GroupeUtilisateurs, groupe, famille, tennis);
  // The same kind, element, family and subfamily together make a duplicate.
  EXPECT_THROW(Relation(GFBU_Utilisateur, anne, famille, tennis), Exception);
  // The user's number does not name a group.
  EXPECT_NE(anne, groupe + 1);
  // One past the only group created here, so the number is looked up among the groups and found
  // nowhere.
  EXPECT_THROW(Relation(GFBU_GroupeUtilisateurs, groupe + 1, famille, tennis), EExceptionReferencementInvalide);
  EXPECT_EQ(FBase->Relations->NumeroRelation(GFBU_Utilisateur, anne, famille, tennis), r1);
  // The kind is part of the search, since a user may bear the same number as the group.
  EXPECT_EQ(FBase->Relations->NumerosParElement(groupe, GFBU_GroupeUtilisateurs), std::vector<uint32_t>{r2});
  EXPECT_EQ(FBase->Relations->NumerosParFamilleEtGenre(famille, GFBU_Utilisateur), std::vector<uint32_t>{r1});
  EXPECT_EQ(FBase->Relations->NumerosParFamille(famille), (std::vector<uint32_t>{r1, r2}));
  EXPECT_EQ(FBase->Relations->NumerosParSousFamille(tennis), (std::vector<uint32_t>{r1, r2}));
  // The relations hold back the deletion of the user, the subfamily and the family; the family is
  // also held by its subfamily.
  EXPECT_THROW(FBase->Utilisateurs->SupprimerArticles({anne}), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(FBase->SousFamilles->SupprimerArticles({tennis}), EExceptionReferencementArticleSurSuppression);
  EXPECT_EQ(MessageDe([&] { FBase->Familles->SupprimerArticles({famille}); }),
            u"Tentative de suppression d'un article référencé");
}

TEST(Lieux, ChaqueTableDeLieuxASesPropresNomsUniques) {
  auto base = NouvelleBaseUti();
  TypePaysBU france;
  france.Nom = u"France";
  france.Nationalite = u"française";
  france.Code = u"FR";
  const uint32_t fr = base->Pays->CreerArticle(france);
  // The copy keeps the nationality and the code, so that after the change of name the nationality
  // is the first thing to clash.
  TypePaysBU autre = france;
  autre.Nom = u"Belgique";
  EXPECT_THROW(base->Pays->CreerArticle(autre), Exception);  // same nationality word
  autre.Nationalite = u"belge";
  autre.Code = u"FR";  // codes are free
  EXPECT_NE(base->Pays->CreerArticle(autre), 0u);
  EXPECT_EQ(base->Pays->NumeroParNom(u"FRANCE"), fr);
  EXPECT_EQ(base->Pays->NumeroParNationalite(u"Française"), fr);
  EXPECT_EQ(base->Pays->NumeroParNom(u""), 0u);

  TypeRegionBU region;
  region.Nom = u"France";  // a region may bear a country's name
  const uint32_t r = base->Regions->CreerArticle(region);
  EXPECT_EQ(base->Regions->NumeroParNom(u"france"), r);
  // The name is already taken among the regions, although sharing it with a country was accepted
  // just above.
  EXPECT_THROW(base->Regions->CreerArticle(region), Exception);
  TypeVilleBU sansNom;
  // A town without a name can be stored, and the empty name then finds it; for the countries the
  // empty name found nothing, as none had been stored without one.
  const uint32_t v = base->Villes->CreerArticle(sansNom);
  EXPECT_EQ(base->Villes->NumeroParNom(u""), v);
}

TEST(IdSources, UnIdentifiantParSourceSansEgardALaCasseNiAuxAccents) {
  auto base = NouvelleBaseUti();
  const uint32_t anne = CreerUtilisateur(base->Utilisateurs, u"Martin", u"Anne", u"amartin");
  const uint32_t paul = CreerUtilisateur(base->Utilisateurs, u"Durand", u"Paul", u"pdurand");
  auto* t = base->IdSources;
  // Creates an identifier and returns its article number, which differs in meaning from the user
  // number that some lookups below return.
  auto creer = [&](uint32_t AUtilisateur, TypeSrcIdentifiant ASource, const String& AIdentifiant) {
    TypeIdSourceIdentifiant i;
    i.NumeroUtilisateur = AUtilisateur;
    i.SourceIdentifiant = ASource;
    i.Identifiant = TypeLoginOffusque::Create(AIdentifiant);
    return t->CreerArticle(i);
  };
  using enum TypeSrcIdentifiant;
  const uint32_t cas = creer(anne, SI_Cas, u"Hélène.M");
  // The same text under another source is no duplicate, and each source leads to its own user.
  const uint32_t saml = creer(paul, SI_Saml, u"Hélène.M");
  EXPECT_NE(cas, saml);
  EXPECT_EQ(t->NumeroParSourceEtIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"HELENE.m")), cas);
  EXPECT_EQ(t->NumeroUtilisateurParSourceEtIdentifiant(SI_Saml, TypeLoginOffusque::Create(u"helene.m")), paul);
  // The identifier exists under two other sources, which must not answer for this one.
  EXPECT_EQ(t->NumeroUtilisateurParSourceEtIdentifiant(SI_LDap, TypeLoginOffusque::Create(u"helene.m")), 0u);
  EXPECT_EQ(t->NumeroUtilisateurParSourceEtIdentifiant(SI_Cas, TypeLoginOffusque::Create(u"inconnu")), 0u);
  EXPECT_EQ(t->NumeroParUtilisateurEtSource(anne, SI_Cas), cas);
  EXPECT_EQ(t->NumeroParUtilisateurEtSource(anne, SI_Saml), 0u);
  // Two rules are tested apart: an identifier belongs to one user within a source, and a user has
  // one identifier per source.
  EXPECT_THROW(creer(paul, SI_Cas, u"helene.M"), Exception);  // another user
  EXPECT_THROW(creer(anne, SI_Cas, u"autre"), Exception);     // a second one for the source
  EXPECT_THROW(creer(99, SI_WsFed, u"x"), EExceptionReferencementInvalide);
}

TEST(TelephoneChiffre, LesChiffresNormalisesSontChiffresEtRelus) {
  auto base = NouvelleBaseUti();
  TRef<IFournisseurChiffreurs> f = base->GetFournisseurChiffreurs();
  TypeTelephoneChiffre t;
  t.SetIndicatif(u"+33", f.Get());
  // What is not a digit is dropped and the (0) keeps its zero: 33, 0, 6, 12, 34, 56 and 78 give
  // the 12 digits 330612345678.
  t.SetNumero(u" +33 (0)6.12.34.56.78", f.Get());
  EXPECT_EQ(t.GetIndicatif(f.Get()), u"33");
  EXPECT_EQ(t.GetNumero(f.Get()), u"330612345678");
  // Deciphering the raw field shows that the digits were normalised before they were enciphered,
  // not on reading.
  EXPECT_EQ(base->DechiffrerSensible(t.FNumero), u"330612345678");
  // At most 12 digits are kept, counted from the end: of these 14, the leading 1 and 2 are lost.
  t.SetNumero(u"12345678901234", f.Get());
  EXPECT_EQ(t.GetNumero(f.Get()), u"345678901234");

  // An empty telephone must come back equal to an empty one, without an error on the way.
  const TypeTelephoneChiffre vide = TypeTelephoneChiffre::CreateDepuisTypeTelephone(TypeTelephone(), f.Get());
  EXPECT_EQ(vide.EnTypeTelephone(f.Get()), TypeTelephone());
  const TypeTelephone tel = TypeTelephone::Create(u"262", u"0692 12 34 56");
  EXPECT_EQ(TypeTelephoneChiffre::CreateDepuisTypeTelephone(tel, f.Get()).EnTypeTelephone(f.Get()), tel);
}

// The services are described for remote calls: every method, with
// parameters of types that travel.
template <class I> void VerifierDescription(std::initializer_list<const char16_t*> AMethodes) {
  // Adds the name of the interface to a failure, since several services go through this template.
  SCOPED_TRACE(U8(I::NomInterface));
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<I>(0));
  // Works one way: a listed method must be described, but one that is described and not listed
  // goes unnoticed, so a new method has to be added to the lists below.
  for (const char16_t* m : AMethodes) EXPECT_NE(info->GetMethodeParNom(m), nullptr) << U8(m);
}

TEST(ServicesFamillesLieux, ChaqueServiceEstDecritPourLesAppelsDistants) {
  VerifierDescription<IServiceFamilleBU>(
      {u"Creer", u"Recreer", u"ModifierNom", u"ModifierGenresTableau", u"Supprimer", u"SupprimerTableau"});
  VerifierDescription<IServiceSousFamilleBU>({u"Creer", u"Recreer", u"ModifierNom", u"Supprimer", u"SupprimerTableau"});
  VerifierDescription<IServiceRelationFamilleBU>({u"Creer", u"Supprimer", u"SupprimerTableau"});
  VerifierDescription<IServicePaysBU>({u"Creer", u"ModifierNom", u"ModifierNationalite", u"ModifierCode", u"Supprimer",
                                       u"SupprimerTableau"});
  VerifierDescription<IServiceRegionBU>({u"Creer", u"ModifierNom", u"Supprimer", u"SupprimerTableau"});
  VerifierDescription<IServiceVilleBU>({u"Creer", u"ModifierNom", u"Supprimer", u"SupprimerTableau"});
}

} // namespace FamillesLieuxTest
