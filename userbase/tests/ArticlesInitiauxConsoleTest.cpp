// The supervisor, the administration group and the mono-server data server
// a console's copy of a base gets, made through the base's real services:
// found rather than duplicated, recorded even when missing, and never
// created in look-up-only mode.
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"
#include "userbase/tests/ServicesUTIEssai.h"

namespace ArticlesInitiauxConsoleTest {

using namespace EssaiServicesUTI;

using F = TypeFonctionUtilisateur;

// The set's byte as it is stored.
uint32_t ValeurEnsemble(const TypeFonctionsUtilisateur& AEnsemble) {
  uint32_t v = 0;
  // Bit i of the set becomes bit i of the number: a set with bits 0, 1, 2, 6 and 7 gives 1 + 2 + 4
  // + 64 + 128 = 199, the value expected of the supervisor.
  for (unsigned i = 0; i < 8; ++i) v |= AEnsemble.Bit(i) ? 1u << i : 0;
  return v;
}

class ArticlesInitiauxConsole : public ::testing::Test {
protected:
  // The managers the console's copy installs; AUtilisateursActif as given.
  explicit ArticlesInitiauxConsole(bool AUtilisateursActif = true) { Installer(AUtilisateursActif); }

  // Runs from the constructor's body, when the member B is already built. Each manager is
  // registered under the class of the table it fills, and each TRef lasts only for its own call.
  void Installer(bool AUtilisateursActif) {
    TBaseXiUTI* base = B.Base();
    base->EnregistrerGestionnaireArticlesInitiaux(
        &TXiServeurDonnees::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireServeursDonneesInitiauxMonoServeur>(base)).Get());
    base->EnregistrerGestionnaireArticlesInitiaux(
        &TXiUtilisateur::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireUtilisateursInitiaux>(base, AUtilisateursActif))
            .Get());
    base->EnregistrerGestionnaireArticlesInitiaux(
        &TXiGroupeUtilisateurs::Classe(),
        TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireGroupesUtilisateursInitiauxVN>(base)).Get());
  }
  // The managers create through the services, which refuse a session without rights, so all of
  // them are granted before each test.
  void SetUp() override { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }

  // The engine's pass, as after a reading of the base.
  void Passe(bool ASansCreation) { B.Base()->CreerArticlesInitiaux(nullptr, ASansCreation); }

  // Writes straight into the table, bypassing the service. A test can thus set up any functions it
  // likes; the login is simply the name.
  uint32_t UtilisateurDirect(const String& ANom, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur u;
    B.Base()->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = ANom;
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ANom));
    return B.Base()->Utilisateur()->CreerArticle(u);
  }
  TXiUtilisateur* Utilisateurs() const { return B.Base()->Utilisateur(); }
  TXiServeurDonnees* Serveurs() const { return B.Base()->ServeurDonnees(); }
  TXiGroupeUtilisateurs* Groupes() const { return B.Base()->GroupeUtilisateurs(); }

  TBaseUTIServie B;
};

TEST_F(ArticlesInitiauxConsole, UneBaseNeuveRecoitSuperviseurAdministrationEtMonoServeur) {
  Passe(false);
  ASSERT_EQ(Utilisateurs()->NbArticles(), 1);
  // The assertion above guarantees exactly one user, so the first number is the supervisor's.
  const uint32_t spr = Utilisateurs()->GetNumeros().front();
  const TypeUtilisateur u = Utilisateurs()->Get(spr);
  EXPECT_EQ(u.Nom, u"Superviseur");
  EXPECT_EQ(u.Prenom, u"");
  EXPECT_EQ(u.Civilite, u"");
  EXPECT_EQ(Utilisateurs()->GetLogin(spr).GetEnClair(), u"SPR");
  EXPECT_EQ(ValeurEnsemble(u.FonctionsUtilisateur), 199u);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), spr);
  // The supervisor cannot be deleted once it has been recorded as the initial user.
  EXPECT_FALSE(Utilisateurs()->PeutSupprimer(spr));

  ASSERT_EQ(Groupes()->NbArticles(), 1 + 2);  // with the product's two other groups
  const uint32_t admin = Groupes()->NumeroParNom(u"Administration");
  ASSERT_NE(admin, 0u);
  EXPECT_EQ(Groupes()->Get(admin).Autorisations, TypeGenreAutorisation::GA_Admin);
  // Counted by authorisation as well, to show that neither of the other two groups is an
  // administration group.
  EXPECT_EQ(Groupes()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).size(), 1u);

  ASSERT_EQ(Serveurs()->NbArticles(), 1);
  const uint32_t mono = Serveurs()->NumeroParNomSysteme(u"MonoServeur");
  ASSERT_NE(mono, 0u);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), mono);

  // Opening again finds them all.
  Passe(false);
  // The counts show that nothing was duplicated, and the two recorded numbers that the same
  // records were found again.
  EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
  EXPECT_EQ(Groupes()->NbArticles(), 3);
  EXPECT_EQ(Serveurs()->NbArticles(), 1);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), spr);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), mono);
}

TEST_F(ArticlesInitiauxConsole, EnConsultationSeuleRienNEstCreeEtZeroEstEnregistre) {
  const uint32_t autre = UtilisateurDirect(u"Dupont", {F::FU_UtilisateurBase, F::FU_SuperAdministrateur});
  // An initial user is recorded beforehand so that the 0 expected below must come from the pass.
  // Dupont is a super administrator but lacks FU_SPRHistorique, so the search does not accept him.
  Utilisateurs()->DefinirUtilisateurInitial(autre);
  Passe(true);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), 0u);
  EXPECT_EQ(Groupes()->NbArticles(), 0);
  EXPECT_EQ(Serveurs()->NbArticles(), 0);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), 0u);
}

TEST_F(ArticlesInitiauxConsole, CeQuiExisteEstTrouveDansLesDeuxModes) {
  // The mark is what is searched, not the name or the login.
  const uint32_t historique = UtilisateurDirect(u"Ancien", {F::FU_UtilisateurBase, F::FU_SPRHistorique});
  uint32_t mono = 0;
  B.Service<IServiceServeurDonnees>()->Creer(u"MonoServeur", false, mono);
  TypeGroupeUtilisateurs direction;
  Groupes()->InitialiserNouvelArticle(&direction);
  direction.Nom = u"Direction";
  direction.Autorisations = TypeGenreAutorisation::GA_Admin;
  Groupes()->CreerArticle(direction);
  // Look-up only comes first: after a creating pass it could no longer show that the records were
  // found without help.
  for (bool sansCreation : {true, false}) {
    SCOPED_TRACE(sansCreation);
    Passe(sansCreation);
    EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
    EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), historique);
    EXPECT_EQ(Serveurs()->NbArticles(), 1);
    EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), mono);
    // Another GA_Admin group stands for the administration group.
    EXPECT_EQ(Groupes()->NumeroParNom(u"Administration"), 0u);
  }
}

// The same three managers, with the one for the users switched off.
class ArticlesInitiauxConsoleInactif : public ArticlesInitiauxConsole {
protected:
  ArticlesInitiauxConsoleInactif() : ArticlesInitiauxConsole(false) {}
};

TEST_F(ArticlesInitiauxConsoleInactif, LesUtilisateursRestentIntacts) {
  const uint32_t initial = UtilisateurDirect(u"Dupont", {F::FU_UtilisateurBase});
  // The pass must leave this record alone, whereas an active manager would replace it, as Dupont
  // does not carry the historical mark.
  Utilisateurs()->DefinirUtilisateurInitial(initial);
  Passe(false);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), initial);
  // The server is still created, so the switch concerns the users only.
  EXPECT_EQ(Serveurs()->NbArticles(), 1);
}

TEST_F(ArticlesInitiauxConsole, UnRefusDuServiceLaisseZeroSansLever) {
  // A session without any right: every creation is refused.
  B.SessionSansUtilisateur();
  // SetUp had granted every right to the earlier session; the one without a user takes its place
  // before the pass. An exception leaving this call would fail the test.
  Passe(false);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 0);
  EXPECT_EQ(Serveurs()->NbArticles(), 0);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), 0u);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), 0u);
}

} // namespace ArticlesInitiauxConsoleTest
