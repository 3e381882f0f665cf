#include "sessions/login/VerificationIdentifiants.h"

#include "sessions/tests/BlacklistageEssai.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace VerificationIdentifiantsTest {

namespace {

using I = TypeIssueIdentifiants;

// Keeps what it is told, and refuses when told to.
class TBlacklistageEspion : public TImplemente<TObjetInterfacable, IBlacklistageParLogin> {
public:
  bool AutoriserLogin(const TypeLoginOffusque&, const TypeProvenanceLogin& AProvenance, int64_t& AAttente) override {
    Adresses.push_back(AProvenance.Adresse);
    AAttente = Refuser ? Attente : 0;
    return !Refuser;
  }
  void EnregistrerReussite(const TypeLoginOffusque&, const TypeProvenanceLogin&) override { ++Reussites; }
  void EnregistrerEchec(const TypeLoginOffusque&, const TypeProvenanceLogin&, int64_t& ADuree) override {
    ++Echecs;
    ADuree = DureeAuProchainEchec;
  }
  void EnregistrerRefus(const TypeLoginOffusque& ALogin, const TypeProvenanceLogin& AProvenance, const String&,
                        int64_t& ADuree) override {
    EnregistrerEchec(ALogin, AProvenance, ADuree);
  }
  bool Refuser = false;
  int64_t Attente = 0;  // when refusing: slowed for that long, else suspended
  int64_t DureeAuProchainEchec = 0;
  int Reussites = 0;
  int Echecs = 0;
  std::vector<TBytes> Adresses;
};

const TypeLoginOffusque KLogin = TypeLoginOffusque::Create(u"dupont");

} // namespace

TEST(VerificationIdentifiants, EachOutcomeCountsAsTheSuspensionMustKnowIt) {
  constexpr uint32_t KDupont = 7;
  struct TCas {
    const char* Nom;
    bool Suspendu;
    int64_t Attente;         // with Suspendu: slowed for that long (0: suspended)
    bool AvecRecherche;      // else the user was identified beforehand
    uint32_t Trouve;         // what the lookup answers
    bool SecretJuste;
    I Issue;
    uint32_t Utilisateur;
    int Reussites, Echecs;
    bool Cherche, Prouve;    // whether the lookup and the proof were asked
  };
  const TCas cas[] = {
      {"unknown login", false, 0, true, 0, true, I::LoginInconnu, 0, 0, 1, true, false},
      {"wrong secret", false, 0, true, KDupont, false, I::SecretIncorrect, KDupont, 0, 1, true, true},
      {"right secret", false, 0, true, KDupont, true, I::Accepte, KDupont, 1, 0, true, true},
      {"suspended, right secret", true, 0, true, KDupont, true, I::Suspendu, 0, 0, 0, false, false},
      {"suspended, unknown", true, 0, true, 0, false, I::Suspendu, 0, 0, 0, false, false},
      {"slowed, right secret", true, 4000, true, KDupont, true, I::Ralenti, 0, 0, 0, false, false},
      {"identified beforehand, right answer", false, 0, false, 0, true, I::Accepte, 0, 1, 0, false, true},
      {"identified beforehand, wrong answer", false, 0, false, 0, false, I::SecretIncorrect, 0, 0, 1, false, true},
      {"identified beforehand, suspended", true, 0, false, 0, true, I::Suspendu, 0, 0, 0, false, false},
  };
  const TBytes adresse = Ip(u"10.0.0.1");
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<TBlacklistageEspion> espion(Nouveau<TBlacklistageEspion>());
    espion->Refuser = c.Suspendu;
    espion->Attente = c.Attente;
    bool cherche = false, prouve = false;
    uint32_t prouvePour = 0xFFFFFFFFu;
    std::function<uint32_t()> chercher;
    if (c.AvecRecherche)
      chercher = [&] {
        cherche = true;
        return c.Trouve;
      };
    const TypeVerificationIdentifiants v =
        VerifierIdentifiants(espion.Get(), KLogin, adresse, chercher, [&](uint32_t AUtilisateur) {
          prouve = true;
          prouvePour = AUtilisateur;
          return c.SecretJuste;
        });
    EXPECT_EQ(v.Issue, c.Issue);
    EXPECT_EQ(v.Accepte(), c.Issue == I::Accepte);
    EXPECT_EQ(v.Utilisateur, c.Utilisateur);
    EXPECT_EQ(v.DureeSuspension, 0);
    // The wait goes to the caller, who tells the user.
    EXPECT_EQ(v.Attente, c.Issue == I::Ralenti ? c.Attente : 0);
    EXPECT_EQ(espion->Reussites, c.Reussites);
    EXPECT_EQ(espion->Echecs, c.Echecs);
    EXPECT_EQ(cherche, c.Cherche);
    EXPECT_EQ(prouve, c.Prouve);
    // The secret is checked against the user the lookup found.
    if (c.Prouve) EXPECT_EQ(prouvePour, c.AvecRecherche ? c.Trouve : 0u);
    // The suspension is asked about the caller's address.
    ASSERT_EQ(espion->Adresses.size(), 1u);
    EXPECT_EQ(espion->Adresses[0], adresse);
  }
}

TEST(VerificationIdentifiants, AFailureThatSuspendsSaysForHowLongAndWhatRaisesCountsNothing) {
  TRef<TBlacklistageEspion> espion(Nouveau<TBlacklistageEspion>());
  espion->DureeAuProchainEchec = 15 * Minute;
  auto faux = [](uint32_t) { return false; };
  EXPECT_EQ(VerifierIdentifiants(espion.Get(), KLogin, {}, [] { return 3u; }, faux).DureeSuspension, 15 * Minute);
  EXPECT_EQ(VerifierIdentifiants(espion.Get(), KLogin, {}, [] { return 0u; }, faux).DureeSuspension, 15 * Minute);
  EXPECT_EQ(espion->Echecs, 2);

  // A lookup or a proof that fails to run is neither a success nor a failure.
  EXPECT_THROW(VerifierIdentifiants(
                   espion.Get(), KLogin, {}, []() -> uint32_t { throw std::runtime_error("base"); }, faux),
               std::runtime_error);
  EXPECT_THROW(VerifierIdentifiants(espion.Get(), KLogin, {}, [] { return 3u; },
                                    [](uint32_t) -> bool { throw std::runtime_error("secret"); }),
               std::runtime_error);
  EXPECT_EQ(espion->Echecs, 2);
  EXPECT_EQ(espion->Reussites, 0);

  // Without a suspension nothing is refused, however often it fails.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(VerifierIdentifiants(nullptr, KLogin, {}, [] { return 3u; }, faux).Issue, I::SecretIncorrect);
  EXPECT_TRUE(VerifierIdentifiants(nullptr, KLogin, {}, [] { return 3u; }, [](uint32_t) { return true; }).Accepte());
}

// With the controller's suspension: failures are counted per login and
// address, a success forgets them, and a suspended pair is refused even the
// right secret while the same login elsewhere is not.
TEST(VerificationIdentifiants, TheSuspensionKeysOnLoginAndAddress) {
  GTick = 1000000;
  TRef<TBlacklistageParLogin> b(Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 3, 15 * Minute,
                                                                15 * Minute, &HorlogeEssai));
  const TBytes ici = Ip(u"10.0.0.1"), ailleurs = Ip(u"10.0.0.2");
  auto essai = [&](const TBytes& AAdresse, uint32_t AUtilisateur, bool AJuste) {
    return VerifierIdentifiants(b.Get(), KLogin, AAdresse, [=] { return AUtilisateur; },
                                [=](uint32_t) { return AJuste; });
  };
  EXPECT_EQ(essai(ici, 0, false).Issue, I::LoginInconnu);
  EXPECT_EQ(essai(ici, 5, false).Issue, I::SecretIncorrect);
  EXPECT_TRUE(essai(ici, 5, true).Accepte());
  // The success forgot both failures: two more do not suspend.
  EXPECT_EQ(essai(ici, 5, false).DureeSuspension, 0);
  EXPECT_EQ(essai(ici, 0, false).DureeSuspension, 0);
  EXPECT_EQ(essai(ici, 5, false).DureeSuspension, 15 * Minute);
  EXPECT_EQ(essai(ici, 5, true).Issue, I::Suspendu);
  EXPECT_TRUE(essai(ailleurs, 5, true).Accepte());
  GTick += 15 * Minute + 1;
  EXPECT_TRUE(essai(ici, 5, true).Accepte());
}

} // namespace VerificationIdentifiantsTest
