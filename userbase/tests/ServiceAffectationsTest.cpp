// The assignment and model-assignment services: who may enter an
// administration group, moves instead of duplicates, and the rights asked.
#include "tests/support/Support.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

using namespace EssaiServicesBaseUTI;

namespace {

// Common ground of the assignment tests: one server, three groups and three users with different
// functions. The fields are initialised in the order they are declared, and those after B call it,
// so B has to stay first.
class ServiceAffectations : public ::testing::Test {
protected:
  TServicesBaseUTIOuverte B;
  TXiAffectationUtilisateur* Table = B.Base()->AffectationUtilisateur();
  const uint32_t Serveur = NouveauServeurUTI(B.Base(), u"{S1}", u"S1");
  const uint32_t Admin = B.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  const uint32_t Consult = B.NouveauGroupe(u"Consultation", TypeGenreAutorisation::GA_Consult);
  const uint32_t Profs = B.NouveauGroupe(u"Profs");
  // Super holds both functions, Potentiel just the second, and Simple none, which is what the
  // admission cases play on.
  const uint32_t Super = B.NouvelUtilisateur(
      u"Root", {TypeFonctionUtilisateur::FU_SuperAdministrateur, TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  const uint32_t Potentiel = B.NouvelUtilisateur(u"Durand", {TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  const uint32_t Simple = B.NouvelUtilisateur(u"Martin");

  // Turns the outcome into text so that one table can hold successes and refusals: an empty string
  // means the assignment went through. The record number is dropped.
  String MessageAffectation(uint32_t AUtilisateur, uint32_t AGroupe) {
    uint32_t n = 0;
    try {
      B.Affectations->AffecterUtilisateurAuGroupe(Serveur, AUtilisateur, AGroupe, n);
    } catch (const Exception& e) {
      return e.Message();
    }
    return String();
  }
};

TEST_F(ServiceAffectations, QuiPeutEntrerDansQuelGroupe) {
  const struct {
    const char* Cas;
    uint32_t Utilisateur;
    uint32_t Groupe;
    const char16_t* Message;
  } cas[] = {
      {"super administrateur en consultation", Super, Consult,
       u"Un SuperAdministrateur ne peut appartenir qu'à un groupe d'administration !!!"},
      {"utilisateur simple en administration", Simple, Admin, u"Utilisateur non administrateur !!!"},
      {"super administrateur en administration", Super, Admin, u""},
      {"administrateur potentiel en administration", Potentiel, Admin, u""},
      {"utilisateur simple en consultation", Simple, Consult, u""},
  };
  // The cases run on the same table and build on each other. Three are accepted, each for a
  // different user, and the two refusals leave no record, hence 3 below.
  for (const auto& c : cas) EXPECT_EQ(MessageAffectation(c.Utilisateur, c.Groupe), c.Message) << c.Cas;
  EXPECT_EQ(Table->NbArticles(), 3);
}

TEST_F(ServiceAffectations, UnUtilisateurEstDeplaceJamaisDouble) {
  uint32_t cree = 0, encore = 0, deplace = 0;
  B.Affectations->AffecterUtilisateurAuGroupe(Serveur, Simple, Consult, cree);
  ASSERT_NE(cree, 0u);
  // Forgets what the first assignment signalled, so that the next checks see only the later calls.
  B.Recus().clear();
  B.Affectations->AffecterUtilisateurAuGroupe(Serveur, Simple, Consult, encore);
  EXPECT_EQ(encore, cree);
  EXPECT_TRUE(B.Recus().empty());  // nothing written
  // The move rewrites the group in the existing record: same number, still one record, and one
  // synchronisation need for the single write.
  B.Affectations->AffecterUtilisateurAuGroupe(Serveur, Simple, Profs, deplace);
  EXPECT_EQ(deplace, cree);
  EXPECT_EQ(Table->NbArticles(), 1);
  EXPECT_EQ(Table->Get(cree).NumeroGroupeUtilisateurs, Profs);
  EXPECT_EQ(B.Recus(), std::vector<std::string>{"Utilisateurs"});

  // Taken out only of the group it is in.
  B.Affectations->RetirerUtilisateurDuGroupe(Serveur, Simple, Consult);
  // The user is in Profs by now, so asking to take him out of Consult does nothing and raises
  // nothing.
  EXPECT_TRUE(Table->ArticleExiste(cree));
  B.Affectations->RetirerUtilisateurDuGroupe(Serveur, Simple, Profs);
  EXPECT_FALSE(Table->ArticleExiste(cree));
}

TEST_F(ServiceAffectations, UnTableauAffecteCeuxQuiPeuventLEtre) {
  const uint32_t autre = B.NouvelUtilisateur(u"Dupont");
  // Super is barred from a group that is not an administration one, and autre + 50, counted from
  // the last user created, stands for an unknown user. Neither stops the call: autre comes after
  // both and is still assigned.
  EXPECT_NO_THROW(B.Affectations->AffecterTableauUtilisateursAuGroupe(Serveur, {Simple, Super, autre + 50, autre},
                                                                      Profs));
  EXPECT_EQ(Table->NumerosUtilisateursParGroupeEtServeur(Profs, Serveur), (std::vector<uint32_t>{Simple, autre}));
  // The unknown number comes first here, to show that Simple is removed all the same.
  EXPECT_NO_THROW(B.Affectations->RetirerTableauUtilisateursDuGroupe(Serveur, {autre + 50, Simple}, Profs));
  EXPECT_EQ(Table->NumerosUtilisateursParGroupeEtServeur(Profs, Serveur), std::vector<uint32_t>{autre});
}

TEST_F(ServiceAffectations, LesDroitsDuServeurDecident) {
  uint32_t n = 0;
  // Assigned while the rights are still granted, so that the refusals below have a record to
  // protect.
  B.Affectations->AffecterUtilisateurAuGroupe(Serveur, Simple, Profs, n);
  // The right object is shared with the services and read at each call, so changing a field acts
  // on the next call.
  B.DroitServeur->AffecterAuGroupe = false;
  EXPECT_EQ(MessageAffectation(Potentiel, Profs), u"Droits insuffisants");
  // Deleting and taking out depend on this right, while entering a group was stopped by
  // AffecterAuGroupe.
  B.DroitServeur->GererAffectations = false;
  EXPECT_THROW(B.Affectations->Supprimer(n), EExceptionDroitsInsuffisants);
  EXPECT_THROW(B.Affectations->RetirerUtilisateurDuGroupe(Serveur, Simple, Profs), EExceptionDroitsInsuffisants);
  EXPECT_EQ(Table->NbArticles(), 1);
}

// Reuses the server, groups and users of the parent fixture, which are ready before these fields
// are initialised. Modeles is the table here, while B.Modeles is the service under test.
class ServiceModelesAffectation : public ServiceAffectations {
protected:
  TXiModeleAffectationUtilisateur* Modeles = B.Base()->ModeleAffectationUtilisateur();
  const uint32_t Modele = B.NouveauModele(u"Collège");
};

// A non-administrator never gets into an administration group, whether the
// record is created or moved there.
TEST_F(ServiceModelesAffectation, UnNonAdministrateurNEntreNiNEstDeplaceEnAdministration) {
  uint32_t n = 0;
  try {
    B.Modeles->AffecterUtilisateurAuGroupe(Modele, Simple, Admin, n);
    FAIL();
  } catch (const Exception& e) {
    // Compared to the letter: this service's message starts with a small "u", unlike that of the
    // assignment service.
    EXPECT_EQ(e.Message(), u"utilisateur non administrateur !!!");
  }
  B.Modeles->AffecterUtilisateurAuGroupe(Modele, Simple, Profs, n);
  EXPECT_THROW(B.Modeles->AffecterUtilisateurAuGroupe(Modele, Simple, Admin, n), Exception);
  // The refused move must leave n as it was as well as the record, since n is used here to read it
  // again.
  EXPECT_EQ(Modeles->Get(n).NumeroGroupeUtilisateurs, Profs);

  // Moves stay moves; no rule against super administrators here.
  uint32_t m = 0, encore = 0;
  B.Modeles->AffecterUtilisateurAuGroupe(Modele, Super, Consult, m);
  B.Modeles->AffecterUtilisateurAuGroupe(Modele, Super, Admin, encore);
  EXPECT_EQ(encore, m);
  EXPECT_EQ(Modeles->Get(m).NumeroGroupeUtilisateurs, Admin);
  EXPECT_EQ(Modeles->NbArticles(), 2);

  // Unknown group: the table's own reference check decides.
  EXPECT_THROW(B.Modeles->AffecterUtilisateurAuGroupe(Modele, Potentiel, Profs + 50, n), Exception);
  EXPECT_EQ(Modeles->NbArticles(), 2);
  // Recus was not cleared in this test, so not one of the model assignments signalled a
  // synchronisation need.
  EXPECT_TRUE(B.Recus().empty());
}

TEST_F(ServiceModelesAffectation, GererLesServeursEstExige) {
  uint32_t n = 0;
  B.Modeles->AffecterUtilisateurAuGroupe(Modele, Simple, Profs, n);
  B.DroitServeur->GererServeurs = false;
  EXPECT_THROW(B.Modeles->AffecterUtilisateurAuGroupe(Modele, Potentiel, Profs, n), EExceptionDroitsInsuffisants);
  EXPECT_THROW(B.Modeles->Supprimer(n), EExceptionDroitsInsuffisants);
  // Giving the right back lets the same deletion succeed, which shows that the right alone held it
  // up.
  B.DroitServeur->GererServeurs = true;
  B.Modeles->Supprimer(n);
  EXPECT_EQ(Modeles->NbArticles(), 0);
}

} // namespace
