// The user-group service: the administration groups the base keeps, the
// copies and their names, the deletion with everything that hangs on a group.
#include "tests/support/Support.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/tests/ServicesUTIEssai.h"
#include "userbase/tests/ServicesBaseUTIEssai.h"

using namespace EssaiServicesBaseUTI;
using QuorlinTest::MessageDe;

namespace {

class ServiceGroupes : public ::testing::Test {
protected:
  TServicesBaseUTIOuverte B;
  TXiGroupeUtilisateurs* Table = B.Base()->GroupeUtilisateurs();

  TypeGroupeUtilisateurs Groupe(uint32_t ANumero) { return Table->Get(ANumero); }
};

TEST_F(ServiceGroupes, LeDernierGroupeAdministrationNePeutNiChangerDeNiveauNiDisparaitre) {
  const uint32_t admin = B.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  try {
    B.Groupes->ModifierAutorisation(admin, TypeGenreAutorisation::GA_Consult);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible de modifier le dernier groupe utilisateur de type Administration");
  }
  try {
    B.Groupes->Supprimer(admin);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible de supprimer le dernier groupe utilisateur de type Administration");
  }
  EXPECT_EQ(Groupe(admin).Autorisations, TypeGenreAutorisation::GA_Admin);
  // Same level: nothing to refuse.
  EXPECT_NO_THROW(B.Groupes->ModifierAutorisation(admin, TypeGenreAutorisation::GA_Admin));

  // With a second one, either may go down.
  const uint32_t second = B.NouveauGroupe(u"Direction", TypeGenreAutorisation::GA_Admin);
  B.Groupes->ModifierAutorisation(admin, TypeGenreAutorisation::GA_Consult);
  EXPECT_EQ(Groupe(admin).Autorisations, TypeGenreAutorisation::GA_Consult);
  EXPECT_THROW(B.Groupes->Supprimer(second), Exception);
  B.Groupes->Supprimer(admin);
  EXPECT_FALSE(Table->ArticleExiste(admin));
}

TEST_F(ServiceGroupes, UnGroupeAvecDesMembresNeDevientPasAdministration) {
  const uint32_t admin = B.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  const uint32_t profs = B.NouveauGroupe(u"Profs");
  const uint32_t serveur = NouveauServeurUTI(B.Base(), u"{S1}", u"S1");
  const uint32_t directeur =
      B.NouvelUtilisateur(u"Durand", {TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  uint32_t a = 0;
  B.Affectations->AffecterUtilisateurAuGroupe(serveur, B.NouvelUtilisateur(u"Martin"), profs, a);
  B.Affectations->AffecterUtilisateurAuGroupe(serveur, directeur, admin, a);
  // Even a group that already is one.
  for (uint32_t groupe : {profs, admin}) {
    try {
      B.Groupes->ModifierAutorisation(groupe, TypeGenreAutorisation::GA_Admin);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                u"Vous devez enlever les utilisateurs du profil avant de le transformer en \"Administration\".");
    }
  }
  EXPECT_EQ(Groupe(profs).Autorisations, TypeGenreAutorisation::GA_Modif);
}

TEST_F(ServiceGroupes, UnNomInchangeNEcritRienNiNeDemandeDeSynchro) {
  const uint32_t profs = B.NouveauGroupe(u"Profs");
  B.Groupes->ModifierNom(profs, u"Profs");
  EXPECT_TRUE(B.Recus().empty());
  B.Groupes->ModifierNom(profs, u"Professeurs");
  EXPECT_EQ(Groupe(profs).Nom, u"Professeurs");
  EXPECT_EQ(B.Recus(), std::vector<std::string>{"Groupes"});
}

TEST_F(ServiceGroupes, LesCopiesPortentDesNomsGeneresEtTousLesReglagesDeLaSource) {
  const uint32_t source = B.NouveauGroupe(u"Vie scolaire", TypeGenreAutorisation::GA_ModifRestreinte);
  TypeGroupeUtilisateurs s = Groupe(source);
  s.Droits = TBytes{1, 2, 3};
  s.ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD] = true;
  s.DeconnexionAuto = true;
  s.DelaiDeconnexion = 600;
  s.Synchronise = true;
  Table->ModifierArticle(source, s);
  const String trente = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  ASSERT_EQ(trente.size(), 30u);
  const uint32_t long30 = B.NouveauGroupe(trente);

  std::vector<uint32_t> copies;
  EXPECT_EQ(B.Groupes->DupliquerTableau({source, long30}, copies, TypeOptionOperationTableau::OOT_AnnulerSiErreur),
            nullptr);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(std::is_sorted(copies.begin(), copies.end()));
  std::vector<uint32_t> encore;
  B.Groupes->DupliquerTableau({source}, encore, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
  ASSERT_EQ(encore.size(), 1u);

  std::vector<String> noms;
  for (uint32_t c : {copies[0], copies[1], encore[0]}) noms.push_back(Groupe(c).Nom);
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<String>{u"ABCDEFGHIJKLMNOPQRSTUVWX - Copie", u"Vie scolaire - Copie",
                                       u"Vie scolaire - Copie (2)"}));
  EXPECT_EQ(Groupe(encore[0]).Nom, u"Vie scolaire - Copie (2)");
  EXPECT_EQ(noms[0].size(), 32u);

  const TypeGroupeUtilisateurs copie = Groupe(encore[0]);
  EXPECT_EQ(copie.Autorisations, s.Autorisations);
  EXPECT_EQ(copie.Droits, s.Droits);
  EXPECT_TRUE(copie.ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD]);
  EXPECT_TRUE(copie.DeconnexionAuto);
  EXPECT_EQ(copie.DelaiDeconnexion, 600u);
  EXPECT_TRUE(copie.Synchronise);
}

TEST(ServiceGroupesFixe, UneCopieQuiEchoueGardeLesPrecedentesEtArreteLaBoucle) {
  TServicesBaseUTIOuverte b(OptionsBaseUTIControleur | OptionBaseUTI_GroupeAdministrateur);
  const uint32_t profs = b.NouveauGroupe(u"Profs");
  const uint32_t admin = b.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  const uint32_t vie = b.NouveauGroupe(u"Vie scolaire");
  std::vector<uint32_t> copies;
  try {
    b.Groupes->DupliquerTableau({profs, admin, vie}, copies, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"un groupe utilisateurs de type \"Admin\" existe déjà !!");
  }
  TXiGroupeUtilisateurs* table = b.Base()->GroupeUtilisateurs();
  EXPECT_NE(table->NumeroParNom(u"Profs - Copie"), 0u);
  EXPECT_EQ(table->NumeroParNom(u"Administration - Copie"), 0u);
  EXPECT_EQ(table->NumeroParNom(u"Vie scolaire - Copie"), 0u);
  EXPECT_EQ(table->NbArticles(), 4);
}

TEST(ServiceGroupesFixe, LeGroupeAdministrationFixeNeChangePas) {
  TServicesBaseUTIOuverte b(OptionsBaseUTIControleur | OptionBaseUTI_GroupeAdministrateur);
  const uint32_t admin = b.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  const std::vector<std::function<void()>> changements = {
      [&] { b.Groupes->ModifierNom(admin, u"Direction"); },
      [&] { b.Groupes->ModifierDroits(admin, TBytes{1}); },
      [&] { b.Groupes->ModifierConnexionAutorisee(admin, TypeGenreClientMetier::GCM_ORVIK, true); },
      [&] { b.Groupes->ModifierAutorisation(admin, TypeGenreAutorisation::GA_Consult); },
  };
  for (const auto& changer : changements) {
    try {
      changer();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Impossible de modifier le groupe \"Administration\"");
    }
  }
  uint32_t numero = 0;
  EXPECT_THROW(b.Groupes->Creer(TypeGenreAutorisation::GA_Admin, u"Autre", {}, {}, numero), Exception);
  b.Groupes->Creer(TypeGenreAutorisation::GA_Consult, u"Autre", {}, {}, numero);
  EXPECT_EQ(b.Base()->GroupeUtilisateurs()->Get(numero).Nom, u"Autre");
  // Disconnection options have no such rule.
  b.Groupes->ModifierOptionsDeconnexionAutomatique(admin, true, 300);
  EXPECT_EQ(b.Base()->GroupeUtilisateurs()->Get(admin).DelaiDeconnexion, 300u);
}

TEST_F(ServiceGroupes, UnDelaiDeDeconnexionNegatifEstRefuse) {
  const uint32_t profs = B.NouveauGroupe(u"Profs");
  EXPECT_THROW(B.Groupes->ModifierOptionsDeconnexionAutomatique(profs, true, -1), Exception);
  EXPECT_FALSE(Groupe(profs).DeconnexionAuto);
}

// Assignments, model assignments and family relations go with the group, in
// the same transaction.
TEST_F(ServiceGroupes, LaSuppressionEmporteCeQuiDependDuGroupeDansUneTransaction) {
  B.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  const uint32_t profs = B.NouveauGroupe(u"Profs");
  const uint32_t serveur = NouveauServeurUTI(B.Base(), u"{S1}", u"S1");
  const uint32_t modele = B.NouveauModele(u"Modèle");
  uint32_t n = 0;
  for (const char16_t* nom : {u"Martin", u"Dupont"}) {
    const uint32_t u = B.NouvelUtilisateur(nom);
    B.Affectations->AffecterUtilisateurAuGroupe(serveur, u, profs, n);
    B.Modeles->AffecterUtilisateurAuGroupe(modele, u, profs, n);
  }
  uint32_t famille = 0, sousFamille = 0, relation = 0;
  B.Familles->Creer(u"Cycles", {TypeGenreFamilleBU::GFBU_GroupeUtilisateurs}, famille);
  B.SousFamilles->Creer(u"Collège", famille, sousFamille);
  B.Relations->Creer(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs, profs, sousFamille, relation);

  // One cascade step refused: nothing at all goes.
  B.DroitServeur->GererServeurs = false;
  EXPECT_THROW(B.Groupes->Supprimer(profs), EExceptionDroitsInsuffisants);
  EXPECT_TRUE(Table->ArticleExiste(profs));
  EXPECT_EQ(B.Base()->AffectationUtilisateur()->NumerosParGroupe(profs).size(), 2u);
  EXPECT_EQ(B.Base()->ModeleAffectationUtilisateur()->GetIdentsParGroupe(profs).size(), 2u);
  EXPECT_TRUE(B.Base()->RelationFamilleBU()->ArticleExiste(relation));

  B.DroitServeur->GererServeurs = true;
  B.Recus().clear();
  B.Groupes->Supprimer(profs);
  EXPECT_FALSE(Table->ArticleExiste(profs));
  EXPECT_EQ(B.Base()->AffectationUtilisateur()->NbArticles(), 0);
  EXPECT_EQ(B.Base()->ModeleAffectationUtilisateur()->NbArticles(), 0);
  EXPECT_EQ(B.Base()->RelationFamilleBU()->NbArticles(), 0);
  EXPECT_EQ(B.Recus(), (std::vector<std::string>{"Utilisateurs", "Utilisateurs", "Relations", "Groupes"}));
}

// The administrators' functional rights are saved through this service:
// with its right, as 32 bytes read back through an administration group;
// without it, refused and nothing written.
TEST_F(ServiceGroupes, LesDroitsFonctionnelsSEnregistrentParModifierDroits) {
  const uint32_t admin = B.NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  TRef<TGestionDroitsFonctionnelsAdmin> gestion(Nouveau<TGestionDroitsFonctionnelsAdmin>(
      TRef<IAccesseurBaseUTI>(Nouveau<EssaiServicesUTI::TAccesBaseUTIEssai>(B.Base())).Get()));
  TypeDroitsFonctionnelsAdmin tout;
  tout.Drapeaux.fill(true);
  ASSERT_TRUE(gestion->EnregistrerDroitsGroupe(admin, tout));
  EXPECT_EQ(Groupe(admin).Droits.size(), 32u);
  TypeDroitsFonctionnelsAdmin relu;
  gestion->GetDroitsGroupe(relu, admin);
  // Everything the administration ceiling lets through comes back.
  EXPECT_EQ(relu,
            RecordDeEnsembleDroitsFonctionnels(EnsembleDroitsFonctionnelsDeRecord(tout) & PlafondAdministration()));
  EXPECT_TRUE(relu[111]);
  EXPECT_FALSE(relu[122]);

  const TBytes avant = Groupe(admin).Droits;
  B.RetirerDroits();
  EXPECT_FALSE(gestion->EnregistrerDroitsGroupe(admin, TypeDroitsFonctionnelsAdmin{}));
  EXPECT_EQ(Groupe(admin).Droits, avant);
}

} // namespace
