// The expired-password scenario: only in the test mode; ten test users at
// set distances from expiry, made once, dated again on every run.
#include "foundation/OptionsLibrairies.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "userbase/UtilitaireScenarioTestUTI.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServiceUtilisateurEssai.h"

#include <cmath>

using namespace EssaiServicesUTI;

namespace ScenarioTestUTITest {

// 15 December 2026, 14:30.
constexpr TDateTime MaintenantEssai = 46371.0 + 14.5 / 24;

// Replaces the security analysis under its class key and counts how often the scenario starts one.
// The counter is a reference to an int in the test body, because the object itself is handed over
// to the base.
class TAnalyseEssai : public TAnalyseSecuriteBaseUTI {
  QL_CLASSE(TAnalyseEssai, TAnalyseSecuriteBaseUTI)
public:
  explicit TAnalyseEssai(int& ANombre) : Nombre(ANombre) {}
  void AnalyserMaintenant() override { ++Nombre; }
  int& Nombre;
};

// The test-mode switch and the clock hook are globals shared by the whole process, so the
// constructor sets them and the destructor puts them back. GoogleTest builds a new fixture for
// each test, which gives each one its own base.
class ScenarioMotsDePasseExpires : public ::testing::Test, protected TUtilisateursServis {
protected:
  ScenarioMotsDePasseExpires() {
    OptionsLibrairies.debug = true;
    HorlogeServicesUTI = [] { return MaintenantEssai; };
    TXiPolitiqueSecurite* politiques = B.Base()->PolitiqueSecurite();
    // The maximum age belongs to the policy of one kind of individual, so the number is looked up
    // by kind and the article read, changed and written back whole. The expected expiry dates
    // below all rest on these 90 days.
    const uint32_t n = politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    TypePolitiqueSecurite p = politiques->Get(n);
    p.DureeMaximumMotDePasse = 90;
    politiques->ModifierArticle(n, p);
    Session(Super);
  }
  ~ScenarioMotsDePasseExpires() override {
    OptionsLibrairies.debug = false;
    HorlogeServicesUTI = nullptr;
  }

  // The article is initialised by the base before the two fields are set, so the other fields keep
  // their initial values. Returns the number of the new group.
  uint32_t NouveauGroupe(const String& ANom, TypeGenreAutorisation AAutorisation) {
    TypeGroupeUtilisateurs g;
    B.Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    return B.Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  std::vector<uint32_t> UtilisateursTest() const {
    std::vector<uint32_t> r;
    for (uint32_t n : Utilisateurs->GetNumeros())
      if (Utilisateurs->GetLogin(n).GetEnClair().rfind(u"UTI_", 0) == 0) r.push_back(n);
    return r;
  }
  // Number 0 means that the login was not found. The failure is recorded and an empty secret
  // returned, so the test goes on without reading article 0.
  TypeSecretAuthentification Secret(const String& ANom) const {
    const uint32_t n = Utilisateurs->NumeroParLogin(TypeLoginOffusque::Create(u"UTI_" + ANom));
    EXPECT_NE(n, 0u) << U8(ANom);
    return n ? Lire(n).SecretAuthentification : TypeSecretAuthentification();
  }
  // Looks the player up under its general class, the way a caller unaware of the UTI variant
  // would. An absent player comes back as null, which the first test relies on.
  TUtilitaireScenarioTest* Joueur() const { return B.Base()->Objets()->Get<TUtilitaireScenarioTest>(true); }

  // Initialised before the constructor body runs, so this user already exists when Session(Super)
  // opens, and was created before the clock was fixed.
  uint32_t Super = NouveauSuperAdministrateur(u"Super");
};

TEST_F(ScenarioMotsDePasseExpires, LeJoueurNExisteQuEnModeTest) {
  OptionsLibrairies.debug = false;
  EXPECT_EQ(TUtilitaireScenarioTestUTI::CreerSiModeTest(B.Base()), nullptr);
  EXPECT_EQ(Joueur(), nullptr);
  OptionsLibrairies.debug = true;
  TUtilitaireScenarioTestUTI* joueur = TUtilitaireScenarioTestUTI::CreerSiModeTest(B.Base());
  ASSERT_NE(joueur, nullptr);
  EXPECT_EQ(Joueur(), joueur);

  // Test mode switched off later: the fixed password is not given.
  NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  OptionsLibrairies.debug = false;
  // An administrators' group exists by now, so the refusal can come from the mode alone. The state
  // is compared before and after to show that nothing was written.
  const std::string avant = Etat();
  EXPECT_EQ(MessageDe([&] { joueur->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {}); }),
            u"Scénario non supporté");
  EXPECT_EQ(Etat(), avant);
  OptionsLibrairies.debug = true;
  EXPECT_EQ(MessageDe([&] { joueur->JouerScenario(TypeGenreActionTest::gatCreationMatiere, {}); }),
            u"Scénario non supporté");
}

TEST_F(ScenarioMotsDePasseExpires, DixUtilisateursAuxEcheancesPrevuesEtAucunDoublonAuSecondPassage) {
  const uint32_t s1 = NouveauServeurUTI(B.Base(), u"{SRV-1}", u"Un");
  const uint32_t s2 = NouveauServeurUTI(B.Base(), u"{SRV-2}", u"Deux");
  NouveauGroupe(u"Consultation", TypeGenreAutorisation::GA_Consult);
  // Two groups carry the administrator authorisation. "Zeta admin" is created first, yet
  // "Administration" is the one expected below, so creation order does not decide; by name it
  // sorts ahead.
  NouveauGroupe(u"Zeta admin", TypeGenreAutorisation::GA_Admin);
  const uint32_t admin = NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  int analyses = 0;
  // Must be registered before the scenario is played, so that the analysis asked for at its end
  // reaches the counter.
  B.Base()->EnregistrerObjet(TAnalyseSecuriteBaseUTI::Classe(), Nouveau<TAnalyseEssai>(analyses), true);
  TUtilitaireScenarioTestUTI* joueur = TUtilitaireScenarioTestUTI::CreerSiModeTest(B.Base());
  ASSERT_NE(joueur, nullptr);

  // Dropping the fraction turns 46371.604 into 46371, midnight of the same day. Signalling dates
  // are whole days, while last changes keep the time of day.
  const TDateTime minuit = std::floor(MaintenantEssai);
  // The second pass must find the same ten users, not twenty, with the same dates, and start one
  // more analysis.
  for (int passage = 1; passage <= 2; ++passage) {
    joueur->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {});
    EXPECT_EQ(analyses, passage);
    const std::vector<uint32_t> tests = UtilisateursTest();
    ASSERT_EQ(tests.size(), 10u) << passage;
    for (uint32_t n : tests) {
      const TypeUtilisateur u = Lire(n);
      const String login = u.SecretAuthentification.Login.GetEnClair();
      EXPECT_EQ(u.Nom, login + u"_Nom");
      EXPECT_EQ(u.Prenom, login + u"_Prenom");
      EXPECT_EQ(u.FonctionsUtilisateur,
                TypeFonctionsUtilisateur({FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel}));
      EXPECT_EQ(u.SecretAuthentification.StatutMDP_, TypeStatutMotDePasse::SMDP_Personnalise);
      EXPECT_TRUE(u.SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"59284716zZ##")));
      for (uint32_t s : {s1, s2})
        EXPECT_EQ(B.Base()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(n, s), admin) << U8(login);
    }
    // Expiry = last change + 90 days.
    const struct {
      const char16_t* Nom;
      // Days from now to expiry, negative once expired. For Preavis1, 10 means a last change 80
      // days ago; for Recent, 100 puts the last change 10 days ahead of the clock.
      double Expiration;
      // Day on which the expiry was first signalled, 0 for none. Sursis31 gives 46371 - 31 =
      // 46340; Retardaire expired 100 days ago but was not signalled.
      TDateTime Signale;
    } attendus[] = {{u"Recent", 100, 0},        {u"Preavis1", 10, 0},         {u"Preavis3", 1, 0},
                    {u"Sursis1", 0, minuit},    {u"Sursis2", -1, minuit - 1}, {u"Sursis31", -31, minuit - 31},
                    {u"Retardaire", -100, 0}};
    for (const auto& a : attendus) {
      const TypeSecretAuthentification s = Secret(a.Nom);
      // The last change comes from sums with fractions of a day, hence a tolerance of 1e-6 day,
      // under a tenth of a second. The signalling date is a whole number and is compared exactly.
      EXPECT_NEAR(s.DateModif_ + 90, MaintenantEssai + a.Expiration, 1e-6) << U8(String(a.Nom));
      EXPECT_EQ(s.DateSignalementMDPExpire_, a.Signale) << U8(String(a.Nom));
    }
  }
}

// As a test driver reaches it: the scenario service, in a super
// administrator's session.
TEST_F(ScenarioMotsDePasseExpires, ParLeServiceDesScenarios) {
  NouveauServeurUTI(B.Base(), u"{SRV-1}", u"Un");
  NouveauGroupe(u"Administration", TypeGenreAutorisation::GA_Admin);
  ASSERT_NE(TUtilitaireScenarioTestUTI::CreerSiModeTest(B.Base()), nullptr);
  TListeProxiesServicesInvocables proxies;
  TRef<IServiceScenarioTest> service(Nouveau<TServiceScenarioTest>(&proxies, B.Base(), nullptr));
  service->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {});
  EXPECT_EQ(UtilisateursTest().size(), 10u);
  // Replaces the super administrator's session. The same service object must refuse an ordinary
  // administrator, so the right is checked on each call and not once at creation.
  Session(NouvelAdministrateur(u"Admin"));
  EXPECT_THROW(service->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {}),
               EExceptionDroitsInsuffisants);
}

TEST_F(ScenarioMotsDePasseExpires, SansGroupeAdministrateurRienNEstCree) {
  NouveauServeurUTI(B.Base(), u"{SRV-1}", u"Un");
  // Lowers whatever administrator groups the base holds, including those it may have had from the
  // start. The assertion after the loop makes sure the refusal is tested under the right
  // condition.
  for (uint32_t g : B.Base()->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin)) {
    TypeGroupeUtilisateurs groupe = B.Base()->GroupeUtilisateurs()->Get(g);
    groupe.Autorisations = TypeGenreAutorisation::GA_Modif;
    B.Base()->GroupeUtilisateurs()->ModifierArticle(g, groupe);
  }
  ASSERT_TRUE(B.Base()->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin).empty());
  TUtilitaireScenarioTestUTI* joueur = TUtilitaireScenarioTestUTI::CreerSiModeTest(B.Base());
  const std::string avant = Etat();
  EXPECT_EQ(MessageDe([&] { joueur->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {}); }),
            Res(RS_AucunGroupeAdministrateur));
  EXPECT_EQ(Etat(), avant);
}

// The parts are joined by underscores, and leaving out the suffix leaves no trailing one.
TEST(NomUtilisateurTest, PrefixeNomEtSuffixe) {
  EXPECT_EQ(Quorlin::NomUtilisateurTest(u"UTI", u"Recent"), u"UTI_Recent");
  EXPECT_EQ(Quorlin::NomUtilisateurTest(u"UTI", u"Recent", u"Nom"), u"UTI_Recent_Nom");
}

} // namespace ScenarioTestUTITest
