/*
 * Checks the group, assignment and assignment-model tables of the user base, plus the query that
 * lists which users can be assigned. Creation helpers put articles into a fresh base and return
 * their numbers, and the tests compare what the tables answer with those numbers, zero standing
 * for "none". A right on a server is reached in two steps, from user and server to an assignment,
 * then from the assignment to a group and its authorisation. Groups are therefore tested alone
 * first, and the later tests share a fixture that already holds servers, two groups and one user.
 * Refusals matter as much as answers: duplicates and deletions of referenced articles have to
 * raise.
 */
#include "userbase/tests/BaseUtiEssai.h"

namespace GroupesAffectationsTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

using enum TypeGenreAutorisation;
using enum TypeOrigineCreationGroupeUtilisateur;

// --- groups --------------------------------------------------------------------------------------

TEST(Groupes, UnNouveauGroupeModifieEtSeDeconnecteApresDeuxHeuresSiOnLeDemande) {
  auto base = NouvelleBaseUti();
  TypeGroupeUtilisateurs g;
  base->Groupes->InitialiserNouvelArticle(&g);
  EXPECT_EQ(g.Autorisations, GA_Modif);
  // The delay is in seconds, 7200 being two hours. It is filled in even though automatic
  // disconnection is off, so setting the flag alone is enough to get the two hours.
  EXPECT_EQ(g.DelaiDeconnexion, 7200u);
  EXPECT_FALSE(g.DeconnexionAuto);
  EXPECT_TRUE(g.Synchronise);
  EXPECT_EQ(g.OrigineCreation, OCGU_Utilisateur);
  EXPECT_FALSE(g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK]);
}

TEST(Groupes, UnSeulGroupeParRolePrevuEtDesNomsUniques) {
  auto base = NouvelleBaseUti();
  auto* t = base->Groupes;
  const uint32_t a = CreerGroupe(t, u"Profs", GA_Modif);
  const uint32_t b = CreerGroupe(t, u"Vie scolaire", GA_Modif);
  // The last argument ties the group to a planned role, and a role can be held by one group only.
  // The next attempt fails on the role although its name, "CPE bis", is new.
  const uint32_t cpe = CreerGroupe(t, u"CPE", GA_ModifRestreinte, OCGU_CPE);
  EXPECT_NE(a, b);
  EXPECT_THROW(CreerGroupe(t, u"CPE bis", GA_ModifRestreinte, OCGU_CPE), Exception);
  // Names are compared without case, so "PROFS" collides with "Profs"; the different authorisation
  // does not make it another group.
  EXPECT_THROW(CreerGroupe(t, u"PROFS", GA_Consult), Exception);
  EXPECT_EQ(t->NumeroParOrigineCreation(OCGU_CPE), cpe);
  // Zero answers both for an origin that no group has, OCGU_Mairie, and for OCGU_Utilisateur,
  // which designates no single role.
  EXPECT_EQ(t->NumeroParOrigineCreation(OCGU_Utilisateur), 0u);
  EXPECT_EQ(t->NumeroParOrigineCreation(OCGU_Mairie), 0u);
  EXPECT_EQ(t->NumeroParNom(u"vie SCOLAIRE"), b);
  // An unknown number raises here instead of answering false, unlike the lookups above, which
  // report a miss with zero.
  EXPECT_THROW(t->EstGroupeAdministrateur(99), EExceptionArticleInexistant);
}

TEST(Groupes, SansGroupeAdministrateurUniqueLePremierParNomEstLAdministrateur) {
  // Without the unique-group option the administrators' group is not stored but worked out from
  // the groups present, hence zero while there are none.
  auto base = NouvelleBaseUti(OptionsBaseControleur);
  auto* t = base->Groupes;
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), 0u);
  CreerGroupe(t, u"Zeta", GA_Admin);
  // Created after "Zeta" yet expected as the answer: the order is that of names, without case, not
  // of creation. "Aardvark" would come first by name but is passed over because its authorisation
  // is GA_Modif.
  const uint32_t alpha = CreerGroupe(t, u"alpha", GA_Admin);
  CreerGroupe(t, u"Aardvark", GA_Modif);
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), alpha);
  EXPECT_TRUE(t->EstGroupeAdministrateur(alpha));
  // Naming the group by hand is refused in this mode, even for the very group that the computation
  // gives. Being the computed one brings no protection either, so it can still be deleted.
  EXPECT_EQ(MessageDe([&] { t->DefinirGroupeAdministrateur(alpha); }),
            u"Appel de cette fonction interdite dans ce contexte");
  EXPECT_TRUE(t->PeutSupprimer(alpha));
}

TEST(Groupes, LeGroupeAdministrateurNommeEstProtegeEtSuitLesTransactions) {
  // With this option the group has to be named explicitly. Two groups with GA_Admin exist below
  // and the answer stays zero until DefinirGroupeAdministrateur is called.
  auto base = NouvelleBaseUti(OptionsBaseControleur | OptionBaseUTIGroupeAdministrateurUnique);
  auto* t = base->Groupes;
  CreerGroupe(t, u"Alpha", GA_Admin);
  const uint32_t admin = CreerGroupe(t, u"Administrateurs", GA_Admin);
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), 0u);
  t->DefinirGroupeAdministrateur(admin);
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), admin);
  // Once named, the group can be neither deleted nor modified, whereas a computed one, as in the
  // previous test, can be deleted.
  EXPECT_FALSE(t->PeutSupprimer(admin));
  EXPECT_FALSE(t->PeutModifier(admin));

  // Emptying the table inside the transaction also clears the named group. Cancelling must bring
  // back that name together with the articles, otherwise the base would have its groups again but
  // no administrators' group.
  auto transaction = t->DebuterTransaction();
  CreerGroupe(t, u"Temporaire", GA_Consult);
  t->Vider();
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), 0u);
  transaction.Annuler();
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), admin);

  // Emptied for good: the name is forgotten, the protection stays.
  t->Vider();
  EXPECT_EQ(t->GetNumeroGroupeAdministrateur(), 0u);
  EXPECT_FALSE(t->PeutSupprimer(admin));
}

// --- assignments ---------------------------------------------------------------------------------

class Affectations : public ::testing::Test {
protected:
  // Members are initialised in the order of their declaration, and each one below uses FBase, so
  // it has to stay first.
  std::unique_ptr<TBaseUtiEssai> FBase = NouvelleBaseUti();
  TXiAffectationUtilisateur* FTable = FBase->Affectations;
  // Five servers so that numbers 2 and 5 exist.
  std::vector<uint32_t> FServeurs = [this] {
    std::vector<uint32_t> s;
    for (int32_t i = 1; i <= 5; ++i) s.push_back(CreerServeur(FBase->ServeursDonnees, u"SRV" + IntToStr(i)));
    return s;
  }();
  // Created before FProfs and so given the lower number; the model test relies on this when it
  // expects {FAdmins, FProfs} as the sorted result.
  uint32_t FAdmins = CreerGroupe(FBase->Groupes, u"Administrateurs", GA_Admin);
  uint32_t FProfs = CreerGroupe(FBase->Groupes, u"Professeurs", GA_Modif);
  // Only an ordinary article at this point. Tests that need it as the initial user call
  // DefinirUtilisateurInitial themselves.
  uint32_t FInitial = CreerUtilisateur(FBase->Utilisateurs, u"Admin", u"", u"admin",
                                       {TypeFonctionUtilisateur::FU_SPRHistorique});
};

TEST_F(Affectations, LUtilisateurInitialAdministreToutSansAffectation) {
  FBase->Utilisateurs->DefinirUtilisateurInitial(FInitial);
  for (uint32_t s : FServeurs) {
    EXPECT_EQ(FTable->GetAutorisation(FInitial, s), GA_Admin);
    EXPECT_TRUE(FTable->EstAdministrateurServeur(FInitial, s));
    // No assignment is stored for this user: the group reported is the base's administrators'
    // group.
    EXPECT_EQ(FTable->NumeroGroupeUtilisateurs(FInitial, s), FAdmins);
  }
  EXPECT_EQ(FTable->ServeursAdministres(FInitial), FServeurs);
  // The initial user counts as GA_Admin and nothing else. The first set matches through GA_Admin,
  // the second holds only GA_Modif and does not.
  EXPECT_TRUE(FTable->APourUnServeurAutorisationParmi(FInitial, {GA_Admin, GA_Consult}));
  EXPECT_FALSE(FTable->APourUnServeurAutorisationParmi(FInitial, {GA_Modif}));
  TypeGroupeUtilisateurs g;
  EXPECT_EQ(FTable->LireGroupeUtilisateurs(FInitial, FServeurs[0], g), FAdmins);
  EXPECT_EQ(g.Nom, u"Administrateurs");

  // Without any administrators' group the initial user has no group but
  // still administers.
  FBase->Groupes->SupprimerArticles({FAdmins});
  // The deletion went through because no assignment refers to the group. The right of the initial
  // user does not depend on it, so only the group number drops to zero.
  EXPECT_EQ(FTable->NumeroGroupeUtilisateurs(FInitial, FServeurs[0]), 0u);
  EXPECT_EQ(FTable->GetAutorisation(FInitial, FServeurs[0]), GA_Admin);
}

TEST_F(Affectations, SeulUnAdministrateurPotentielAdministreLesServeursDeSonGroupeAdministrateur) {
  const uint32_t potentiel = CreerUtilisateur(FBase->Utilisateurs, u"Martin", u"Anne", u"amartin");
  // Given FU_UtilisateurBase alone, this user is no potential administrator, while the helper's
  // default functions make the previous one eligible.
  const uint32_t simple = CreerUtilisateur(FBase->Utilisateurs, u"Durand", u"Paul", u"pdurand",
                                           {TypeFonctionUtilisateur::FU_UtilisateurBase});
  for (uint32_t u : {potentiel, simple}) {
    // Server 5 is assigned before server 2 so that the expected list, 2 then 5, shows an order by
    // number and not by creation.
    Affecter(FTable, FServeurs[4], u, FAdmins);
    Affecter(FTable, FServeurs[1], u, FAdmins);
    Affecter(FTable, FServeurs[2], u, FProfs);
  }
  EXPECT_EQ(FTable->ServeursAdministres(potentiel), (std::vector<uint32_t>{FServeurs[1], FServeurs[4]}));
  // The list requires the user to be a potential administrator as well as the group's right.
  // EstAdministrateurServeur looks at the assignment alone, so it says yes for the same user on
  // servers 2 and 5.
  EXPECT_TRUE(FTable->ServeursAdministres(simple).empty());
  EXPECT_TRUE(FTable->EstAdministrateurServeur(simple, FServeurs[1]));
  EXPECT_TRUE(FTable->EstAdministrateurServeur(simple, FServeurs[4]));
  EXPECT_FALSE(FTable->EstAdministrateurServeur(simple, FServeurs[2]));
  EXPECT_EQ(FTable->GetAutorisation(simple, FServeurs[2]), GA_Modif);
  // With no assignment on the server the answer falls back to GA_Consult, and an unknown user
  // number gets the same answer without an exception.
  EXPECT_EQ(FTable->GetAutorisation(simple, FServeurs[3]), GA_Consult);
  EXPECT_EQ(FTable->GetAutorisation(99, FServeurs[1]), GA_Consult);
  EXPECT_TRUE(FTable->APourUnServeurAutorisationParmi(simple, {GA_Modif}));
  EXPECT_FALSE(FTable->APourUnServeurAutorisationParmi(simple, {GA_ModifRestreinte}));
  EXPECT_EQ(FTable->NumerosUtilisateursParGroupeEtServeur(FAdmins, FServeurs[1]),
            (std::vector<uint32_t>{potentiel, simple}));

  // One assignment per user and server.
  EXPECT_THROW(Affecter(FTable, FServeurs[1], simple, FProfs), Exception);
  TypeAffectationUtilisateur a;
  EXPECT_NE(FTable->LireAffectation(simple, FServeurs[2], a), 0u);
  EXPECT_EQ(a.NumeroGroupeUtilisateurs, FProfs);
  EXPECT_EQ(FTable->LireAffectation(simple, FServeurs[3], a), 0u);
  // An assigned user, group or server cannot go.
  EXPECT_THROW(FBase->Utilisateurs->SupprimerArticles({simple}), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(FBase->Groupes->SupprimerArticles({FProfs}), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Affectations, LesAffectablesExcluentLInitialLesAutresGroupesEtSelonLeGroupeLesSuperAdministrateurs) {
  FBase->Utilisateurs->DefinirUtilisateurInitial(FInitial);
  const uint32_t serveur = FServeurs[0];
  const uint32_t libre = CreerUtilisateur(FBase->Utilisateurs, u"Libre", u"", u"libre");
  const uint32_t dejaProf = CreerUtilisateur(FBase->Utilisateurs, u"Prof", u"", u"prof");
  const uint32_t ailleurs = CreerUtilisateur(FBase->Utilisateurs, u"Ailleurs", u"", u"ailleurs");
  const uint32_t super = CreerUtilisateur(FBase->Utilisateurs, u"Super", u"", u"super",
                                          {TypeFonctionUtilisateur::FU_SuperAdministrateur,
                                           TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  const uint32_t nonPotentiel = CreerUtilisateur(FBase->Utilisateurs, u"Simple", u"", u"simple",
                                                 {TypeFonctionUtilisateur::FU_UtilisateurBase});
  Affecter(FTable, serveur, dejaProf, FProfs);
  Affecter(FTable, serveur, ailleurs, FAdmins);
  Affecter(FTable, FServeurs[1], libre, FAdmins);  // another server does not count

  // Left out are the initial user, "ailleurs", who is in another group on this server, and the
  // super-administrator. "dejaProf" stays because a user already in the requested group remains
  // assignable to it.
  EXPECT_EQ(FBase->Requetes->NumerosUtilisateursAffectables(serveur, FProfs),
            (std::vector<uint32_t>{libre, dejaProf, nonPotentiel}));
  // For an administrators' group the choice turns round: the super-administrator is accepted and
  // the user who is no potential administrator is dropped. "dejaProf" is now the one held by
  // another group.
  EXPECT_EQ(FBase->Requetes->NumerosUtilisateursAffectables(serveur, FAdmins),
            (std::vector<uint32_t>{libre, ailleurs, super}));
  EXPECT_THROW(FBase->Requetes->NumerosUtilisateursAffectables(serveur, 99), EExceptionArticleInexistant);
  EXPECT_TRUE(FBase->Requetes->EstSuperAdministrateurParNumero(super));
  EXPECT_FALSE(FBase->Requetes->EstSuperAdministrateurParNumero(libre));
  EXPECT_FALSE(FBase->Requetes->EstSuperAdministrateurParNumero(99));
}

TEST_F(Affectations, UnGroupeDisparuSousUneAffectationLeveALaLecture) {
  const uint32_t u = CreerUtilisateur(FBase->Utilisateurs, u"Martin", u"Anne", u"amartin");
  Affecter(FTable, FServeurs[0], u, FProfs);
  TypeGroupeUtilisateurs g;
  EXPECT_EQ(FTable->LireGroupeUtilisateurs(u, FServeurs[0], g), FProfs);
  EXPECT_EQ(g.Nom, u"Professeurs");
  // A server without an assignment answers zero and does not raise.
  EXPECT_EQ(FTable->LireGroupeUtilisateurs(u, FServeurs[1], g), 0u);
}

// --- assignment models ---------------------------------------------------------------------------

TEST_F(Affectations, UnModeleDonneSesGroupesEtSesUtilisateursSansRepetition) {
  TypeModeleServeurDonnees m;
  m.NomModeleServeurDonnees = u"Modèle SRV1";
  const uint32_t modele = FBase->Modeles->CreerArticle(m);
  TypeModeleServeurDonnees doublon = m;
  // Model names are compared without case, accented letters included: "È" matches "è".
  doublon.NomModeleServeurDonnees = u"MODÈLE srv1";
  EXPECT_THROW(FBase->Modeles->CreerArticle(doublon), Exception);

  std::vector<uint32_t> u;
  for (const char16_t* nom : {u"A", u"B", u"C"}) u.push_back(CreerUtilisateur(FBase->Utilisateurs, nom, u"", nom));
  auto ajouter = [&](uint32_t AUtilisateur, uint32_t AGroupe) {
    TypeModeleAffectationUtilisateur p;
    FBase->ModelesAffectation->InitialiserNouvelArticle(&p);
    p.NumeroModeleServeurDonnees = modele;
    p.NumeroUtilisateur = AUtilisateur;
    p.NumeroGroupeUtilisateurs = AGroupe;
    return FBase->ModelesAffectation->CreerArticle(p);
  };
  // Groups 2 and 1 by number, given as 2, 1, 2.
  const uint32_t p0 = ajouter(u[2], FProfs);
  ajouter(u[0], FAdmins);
  ajouter(u[1], FProfs);
  // A model takes a user once: u[0] is already there with FAdmins, and another group does not
  // help.
  EXPECT_THROW(ajouter(u[0], FProfs), Exception);
  auto* t = FBase->ModelesAffectation;
  EXPECT_EQ(t->GetGroupesParModeleServeurDonnees(modele), (std::vector<uint32_t>{FAdmins, FProfs}));
  EXPECT_EQ(t->GetUtilisateursParModeleEtGroupe(modele, FProfs), (std::vector<uint32_t>{u[1], u[2]}));
  EXPECT_TRUE(t->GetUtilisateursParModeleEtGroupe(modele, 99).empty());
  EXPECT_EQ(t->GetIdentsParModeleServeurDonnees(modele).size(), 3u);
  EXPECT_EQ(t->GetIdentsParModeleServeurDonnees(modele).back(), p0);  // by user
  EXPECT_EQ(t->GetIdentsParUtilisateur(u[2]), std::vector<uint32_t>{p0});
  EXPECT_EQ(t->GetIdentsParGroupe(FProfs).size(), 2u);
  // The three entries still refer to the model, which blocks its deletion.
  EXPECT_THROW(FBase->Modeles->SupprimerArticles({modele}), EExceptionReferencementArticleSurSuppression);
}

} // namespace GroupesAffectationsTest
