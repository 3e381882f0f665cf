// The supervisor, the administration group and the mono-server data server
// a console's copy of a base gets, and the single administrators' group of
// a base that keeps one, made through the base's real services: found
// rather than duplicated, recorded even when missing, and never created in
// look-up-only mode.
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"
#include "userbase/tests/ServicesUTIEssai.h"

namespace ArticlesInitiauxServicesTest {

using namespace EssaiServicesUTI;

using F = TypeFonctionUtilisateur;

// The set's byte as it is stored.
uint32_t ValeurEnsemble(const TypeFonctionsUtilisateur& AEnsemble) {
  uint32_t v = 0;
  // The condition picks either the single bit 1 << i or 0, so bits that are not in the set add
  // nothing. For 199 the bits 3, 4 and 5 are the missing ones.
  for (unsigned i = 0; i < 8; ++i) v |= AEnsemble.Bit(i) ? 1u << i : 0;
  return v;
}

class ArticlesInitiauxConsole : public ::testing::Test {
protected:
  // The managers the console's copy installs; AUtilisateursActif as given.
  explicit ArticlesInitiauxConsole(bool AUtilisateursActif = true) { Installer(AUtilisateursActif); }

  // Registration alone creates nothing; the managers act when a test calls Passe. Server, user and
  // group tables each get their own, and the flag reaches only the one for the users.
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
  // Comes after the constructor and before the test body, so a test that needs a session without
  // rights can still change it.
  void SetUp() override { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }

  // The engine's pass, as after a reading of the base.
  void Passe(bool ASansCreation) { B.Base()->CreerArticlesInitiaux(nullptr, ASansCreation); }

  // Needs no right and no service, which lets a test place a user in the table before the managers
  // look at it.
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
  // Kept to compare with after the second pass: a supervisor made anew would have another number.
  const uint32_t spr = Utilisateurs()->GetNumeros().front();
  const TypeUtilisateur u = Utilisateurs()->Get(spr);
  EXPECT_EQ(u.Nom, u"Superviseur");
  EXPECT_EQ(u.Prenom, u"");
  EXPECT_EQ(u.Civilite, u"");
  EXPECT_EQ(Utilisateurs()->GetLogin(spr).GetEnClair(), u"SPR");
  // The functions are compared as one number, so an extra function fails the check just as a
  // missing one does.
  EXPECT_EQ(ValeurEnsemble(u.FonctionsUtilisateur), 199u);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), spr);
  EXPECT_FALSE(Utilisateurs()->PeutSupprimer(spr));

  ASSERT_EQ(Groupes()->NbArticles(), 1 + 2);  // with the product's two other groups
  const uint32_t admin = Groupes()->NumeroParNom(u"Administration");
  ASSERT_NE(admin, 0u);
  EXPECT_EQ(Groupes()->Get(admin).Autorisations, TypeGenreAutorisation::GA_Admin);
  EXPECT_EQ(Groupes()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).size(), 1u);

  ASSERT_EQ(Serveurs()->NbArticles(), 1);
  const uint32_t mono = Serveurs()->NumeroParNomSysteme(u"MonoServeur");
  ASSERT_NE(mono, 0u);
  // The mono-server is recorded as the protected server, as the supervisor is recorded as the
  // initial user.
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), mono);

  // Opening again finds them all.
  Passe(false);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
  EXPECT_EQ(Groupes()->NbArticles(), 3);
  EXPECT_EQ(Serveurs()->NbArticles(), 1);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), spr);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), mono);
}

TEST_F(ArticlesInitiauxConsole, EnConsultationSeuleRienNEstCreeEtZeroEstEnregistre) {
  const uint32_t autre = UtilisateurDirect(u"Dupont", {F::FU_UtilisateurBase, F::FU_SuperAdministrateur});
  // Recorded in advance to show that a search without result overwrites the former number with 0
  // and does not keep it.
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
  // Made through the service, which returns the new server's number in its last argument.
  B.Service<IServiceServeurDonnees>()->Creer(u"MonoServeur", false, mono);
  TypeGroupeUtilisateurs direction;
  Groupes()->InitialiserNouvelArticle(&direction);
  direction.Nom = u"Direction";
  direction.Autorisations = TypeGenreAutorisation::GA_Admin;
  Groupes()->CreerArticle(direction);
  // The same expectations hold in both modes, since a record that is found leaves nothing to
  // create.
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

class ArticlesInitiauxConsoleInactif : public ArticlesInitiauxConsole {
protected:
  ArticlesInitiauxConsoleInactif() : ArticlesInitiauxConsole(false) {}
};

TEST_F(ArticlesInitiauxConsoleInactif, LesUtilisateursRestentIntacts) {
  const uint32_t initial = UtilisateurDirect(u"Dupont", {F::FU_UtilisateurBase});
  // Serves as a witness: with the users' manager inactive, this number must come out of the pass
  // unchanged.
  Utilisateurs()->DefinirUtilisateurInitial(initial);
  Passe(false);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 1);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), initial);
  EXPECT_EQ(Serveurs()->NbArticles(), 1);
}

TEST_F(ArticlesInitiauxConsole, UnRefusDuServiceLaisseZeroSansLever) {
  // A session without any right: every creation is refused.
  B.SessionSansUtilisateur();
  // The refusals must stay inside the managers: the pass returns normally, and the missing records
  // show up as 0 in the two recorded numbers.
  Passe(false);
  EXPECT_EQ(Utilisateurs()->NbArticles(), 0);
  EXPECT_EQ(Serveurs()->NbArticles(), 0);
  EXPECT_EQ(Utilisateurs()->GetNumeroUtilisateurInitial(), 0u);
  EXPECT_EQ(Serveurs()->GetNumeroServeurProtege(), 0u);
}

// A base that keeps one administrators' group finds it by its origin.
class GroupeAdministrateurUnique : public ::testing::Test {
protected:
  // Only the groups get a manager here, so no supervisor and no server can appear. Both members
  // are already built when this body runs.
  GroupeAdministrateurUnique() {
    B.Base()->EnregistrerGestionnaireArticlesInitiaux(&TXiGroupeUtilisateurs::Classe(), Gestionnaire.Get());
  }
  void SetUp() override { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }
  // Sets the origin along with the name and authorisation, so a test can make a group whose name
  // and origin do not match.
  uint32_t GroupeDirect(const String& ANom, TypeGenreAutorisation AAutorisation,
                        TypeOrigineCreationGroupeUtilisateur AOrigine) {
    TypeGroupeUtilisateurs g;
    Groupes()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    g.OrigineCreation = AOrigine;
    return Groupes()->CreerArticle(g);
  }
  TXiGroupeUtilisateurs* Groupes() const { return B.Base()->GroupeUtilisateurs(); }

  // The option for a single administrators' group is added to the controller's options; the cast
  // brings the combined bits back to the byte the base takes.
  TBaseUTIServie B{false, static_cast<uint8_t>(OptionsBaseUTIControleur | OptionBaseUTI_GroupeAdministrateur)};
  // Must stay declared after B, since members are built in that order and this one needs B.Base().
  // It is kept as a member because a test also calls the manager directly.
  TRef<TGestionnaireGroupesUtilisateursInitiauxVN> Gestionnaire{
      Nouveau<TGestionnaireGroupesUtilisateursInitiauxVN>(B.Base())};
};

using OG = TypeOrigineCreationGroupeUtilisateur;
using GA = TypeGenreAutorisation;

TEST_F(GroupeAdministrateurUnique, CreeParSonOrigineNommeALaTableEtRetrouveEnsuite) {
  // Look-up only on an empty table: nothing is created, and 0 is recorded as the administrators'
  // group.
  B.Base()->CreerArticlesInitiaux(&TXiGroupeUtilisateurs::Classe(), true);
  EXPECT_EQ(Groupes()->NbArticles(), 0);
  EXPECT_EQ(Groupes()->GetNumeroGroupeAdministrateur(), 0u);

  B.Base()->CreerArticlesInitiaux(&TXiGroupeUtilisateurs::Classe(), false);
  const uint32_t admin = Groupes()->NumeroParNom(u"Administration");
  ASSERT_NE(admin, 0u);
  EXPECT_EQ(Groupes()->Get(admin).OrigineCreation, OG::OCGU_Admin);
  EXPECT_EQ(Groupes()->Get(admin).Autorisations, GA::GA_Admin);
  EXPECT_EQ(Groupes()->GetNumeroGroupeAdministrateur(), admin);
  // Taken from the table and not written as a fixed number, since what matters is that later
  // passes add nothing to it.
  const int32_t nombre = Groupes()->NbArticles();
  // The named group is protected; it is found again in either mode.
  EXPECT_FALSE(Groupes()->PeutSupprimer(admin));
  // Neither mode may create a second group or lose the recorded number.
  for (bool sansCreation : {true, false}) {
    B.Base()->CreerArticlesInitiaux(&TXiGroupeUtilisateurs::Classe(), sansCreation);
    EXPECT_EQ(Groupes()->NbArticles(), nombre);
    EXPECT_EQ(Groupes()->GetNumeroGroupeAdministrateur(), admin);
  }
}

TEST_F(GroupeAdministrateurUnique, UnHomonymeSansOrigineLaRecoit) {
  // Has the right name and authorisation but a user's origin, so a search by origin alone would
  // miss it and create a second group.
  const uint32_t ancien = GroupeDirect(u"Administration", GA::GA_Admin, OG::OCGU_Utilisateur);
  B.Base()->CreerArticlesInitiaux(&TXiGroupeUtilisateurs::Classe(), false);
  // Comparing the whole list shows both that the old group is still there and that no other
  // administration group was added.
  EXPECT_EQ(Groupes()->NumerosParAutorisation(GA::GA_Admin), std::vector<uint32_t>{ancien});
  EXPECT_EQ(Groupes()->Get(ancien).OrigineCreation, OG::OCGU_Admin);
  EXPECT_EQ(Groupes()->GetNumeroGroupeAdministrateur(), ancien);
}

TEST_F(GroupeAdministrateurUnique, LesDroitsNeSontReecritsQueSurDemande) {
  TypeConnexionAutoriseeGenreClientMetier connexions{};
  // The group's name differs from the "CPE" passed below, so only its origin can lead the manager
  // to it.
  const uint32_t cpe = GroupeDirect(u"Vie scolaire", GA::GA_Modif, OG::OCGU_CPE);
  const TBytes avant = Groupes()->Get(cpe).Droits;
  const TBytes droits = Gestionnaire->DroitsParDefaut(3);
  // Without a difference between the two sets, the checks below could not tell rewritten rights
  // from untouched ones.
  ASSERT_NE(avant, droits);
  // The first argument asks for a look-up only, the last for the rights to be rewritten. With both
  // false, the existing group is returned and keeps its rights.
  EXPECT_EQ(Gestionnaire->CreerGroupeInitialParOrigine(false, GA::GA_Modif, OG::OCGU_CPE, u"CPE", connexions, droits,
                                                       false),
            cpe);
  EXPECT_EQ(Groupes()->Get(cpe).Droits, avant);
  // Look-up only takes precedence: although rewriting is requested, the group is found and its
  // rights stay as they were.
  EXPECT_EQ(Gestionnaire->CreerGroupeInitialParOrigine(true, GA::GA_Modif, OG::OCGU_CPE, u"CPE", connexions, droits,
                                                       true),
            cpe);
  EXPECT_EQ(Groupes()->Get(cpe).Droits, avant);
  // The only combination of the three that writes: creation allowed and rewriting requested.
  EXPECT_EQ(Gestionnaire->CreerGroupeInitialParOrigine(false, GA::GA_Modif, OG::OCGU_CPE, u"CPE", connexions, droits,
                                                       true),
            cpe);
  EXPECT_EQ(Groupes()->Get(cpe).Droits, droits);
  // A new origin: created with it, through the service.
  const uint32_t mairie = Gestionnaire->CreerGroupeInitialParOrigine(false, GA::GA_Consult, OG::OCGU_Mairie, u"Mairie",
                                                                     connexions, droits, false);
  // 0 would mean that the service had refused the creation. This number is also what the search by
  // name at the end must return.
  ASSERT_NE(mairie, 0u);
  // The origin is stored with the new group, so a later call with the same origin can find it
  // again.
  EXPECT_EQ(Groupes()->Get(mairie).OrigineCreation, OG::OCGU_Mairie);
  // No origin: the group by name.
  EXPECT_EQ(Gestionnaire->CreerGroupeInitialParOrigine(true, GA::GA_Modif, OG::OCGU_Utilisateur, u"Mairie", connexions,
                                                       droits, false),
            mairie);
}

} // namespace ArticlesInitiauxServicesTest
