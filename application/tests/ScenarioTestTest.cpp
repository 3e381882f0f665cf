/*
 * Tests the service that plays test scenarios, from its rights check to the player registered with
 * the base. A call passes when debug is on and the current session is valid and belongs to a
 * super-administrator; the scenario and its bytes then go to the player. The player and the log
 * used here record what reaches them, and the tests compare those records. The debug option and
 * the session can change between two calls on the same service, as both are looked up at each
 * call.
 */
#include "application/ScenarioTest.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/DictionnaireObjetParClasse.h"

#include "SessionEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorlin;

namespace ScenarioTestTest {
using QuorlinTest::MessageDe;
using SessionEssai::Session;

namespace {

// Hands out the session a test puts in Courante; left null, it stands for a call without a
// session.
class TAccesSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

class TBaseSansTable : public TBaseXiAvecSession {
  QL_CLASSE(TBaseSansTable, TBaseXiAvecSession)
public:
  using TBaseXiAvecSession::TBaseXiAvecSession;
  // The tests need the base for its session access and its registered objects, not for tables, so
  // none are created.
  void CreerTables() override {}
};

// Knows only the expired-passwords scenario, as the user base's player.
class TJoueurEssai : public TUtilitaireScenarioTest {
  QL_CLASSE(TJoueurEssai, TUtilitaireScenarioTest)
public:
  explicit TJoueurEssai(std::vector<TBytes>& AJoues) : FJoues(AJoues) {}
  void JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) override {
    // Gives the same message as a base without a player, so a caller sees no difference between
    // the two.
    if (AScenario != TypeGenreActionTest::gatMiseEnConditionMDPsExpires) throw Exception(Res(RS_ScenarioNonSupporte));
    FJoues.push_back(AContenu);
  }

private:
  std::vector<TBytes>& FJoues;
};

class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalEvenements> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void Ecrire(const String&, const String& APriorite, const String& AMessage, const String& ADetails) override {
    Entrees.push_back(APriorite + u"|" + AMessage + u"|" + ADetails);
  }
  bool OuvrirObservateur() override { return false; }
  std::vector<String> Entrees;
};

class ServiceScenarioTest : public ::testing::Test {
protected:
  // The debug option is global: it is saved before each test and put back after it, even when a
  // fatal assertion ended the test.
  void SetUp() override { FDebug = OptionsLibrairies.debug; }
  void TearDown() override { OptionsLibrairies.debug = FDebug; }

  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  // The members build on each other in this order: the base takes the session access, and the
  // service takes the proxies, the base and the log. They are destroyed in reverse, so the service
  // member goes before the objects it was given.
  std::unique_ptr<TBaseSansTable> Base{Nouveau<TBaseSansTable>(0, Acces.Get(), nullptr)};
  TListeProxiesServicesInvocables Proxies;
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<IServiceScenarioTest> Service{Nouveau<TServiceScenarioTest>(&Proxies, Base.get(), Journal.Get())};
  std::vector<TBytes> Joues;

private:
  bool FDebug = false;
};

} // namespace

TEST_F(ServiceScenarioTest, LeScenarioAtteintLeJoueurDeLaBaseSeulementEnDebugPourUnSuperAdministrateur) {
  Base->Objets()->EnregistrerObjet(TUtilitaireScenarioTest::Classe(), Nouveau<TJoueurEssai>(Joues), true);
  using G = TypeGenreActionTest;
  struct Cas {
    const char* Nom;
    bool Debug;
    TRef<ISessionUtilisateur> Session;
    G Scenario;
    const char16_t* Erreur;  // nullptr: played
    bool Journalise;
  };
  // An unsupported scenario passes the rights check and fails in the player, so nothing is logged.
  // A refusal is logged once, as a security failure, whichever condition is not met.
  const Cas cas[] = {
      {"joué", true, Session(TypeGenreSession::gsClientHttp, true), G::gatMiseEnConditionMDPsExpires, nullptr, false},
      {"non supporté", true, Session(TypeGenreSession::gsClientHttp, true), G::gatCreationMatiere,
       u"Scénario non supporté", false},
      {"sans debug", false, Session(TypeGenreSession::gsClientHttp, true), G::gatMiseEnConditionMDPsExpires,
       u"Droits insuffisants", true},
      {"utilisateur ordinaire", true, Session(TypeGenreSession::gsClientHttp, false), G::gatMiseEnConditionMDPsExpires,
       u"Droits insuffisants", true},
      // Not even the application's own session.
      {"session applicative", true, Session(TypeGenreSession::gsApplicative, false), G::gatMiseEnConditionMDPsExpires,
       u"Droits insuffisants", true},
      {"session invalidée", true, Session(TypeGenreSession::gsClientHttp, true, false),
       G::gatMiseEnConditionMDPsExpires, u"Droits insuffisants", true},
      {"sans session", true, TRef<ISessionUtilisateur>(), G::gatMiseEnConditionMDPsExpires, u"Droits insuffisants",
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    OptionsLibrairies.debug = c.Debug;
    Acces->Courante = c.Session;
    Joues.clear();
    Journal->Entrees.clear();
    const TBytes contenu{1, 2, 3};
    if (!c.Erreur) {
      Service->JouerScenario(c.Scenario, contenu);
      EXPECT_EQ(Joues, std::vector<TBytes>{contenu});
    } else {
      EXPECT_EQ(MessageDe([&] { Service->JouerScenario(c.Scenario, contenu); }), c.Erreur);
      EXPECT_TRUE(Joues.empty());
    }
    ASSERT_EQ(Journal->Entrees.size(), c.Journalise ? 1u : 0u);
    if (c.Journalise) {
      // 14 is the length of EchecSecurite and its separator, 13 + 1, so the message and details
      // are not compared.
      EXPECT_EQ(Journal->Entrees[0].substr(0, 14), u"EchecSecurite|");
    }
  }
}

// Same debug option and kind of session as the played case above; what differs is that no player
// is registered.
TEST_F(ServiceScenarioTest, UneBaseSansJoueurNeSupporteAucunScenario) {
  OptionsLibrairies.debug = true;
  Acces->Courante = Session(TypeGenreSession::gsClientHttp, true);
  EXPECT_EQ(MessageDe([&] { Service->JouerScenario(TypeGenreActionTest::gatMiseEnConditionMDPsExpires, {}); }),
            u"Scénario non supporté");
  // Declared once, for every client kind.
  EXPECT_TRUE(Proxies.GetServiceDeGuid(IServiceScenarioTest::IID));
}

} // namespace ScenarioTestTest
