#include "sessions/blacklistage/BlacklistageParLogin.h"

#include "platform/rtl/Format.h"
#include "sessions/tests/BlacklistageEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace BlacklistageParLoginTest {

namespace {

TypeLoginOffusque Login(StringView ATexte) { return TypeLoginOffusque::Create(ATexte); }

class BlacklistageParLogin : public ::testing::Test {
protected:
  void SetUp() override { GTick = 1000000; }

  TRef<TBlacklistageParLogin> Creer(int32_t ANombreEchecs = 3, size_t AMax = TBlacklistageParLogin::NombreMaxElements) {
    return TRef<TBlacklistageParLogin>(Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(Journal),
                                                                      ANombreEchecs, 15 * Minute, 15 * Minute,
                                                                      &HorlogeEssai, 30, AMax));
  }

  static int64_t Echec(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    int64_t duree = -1;
    AB.EnregistrerEchec(Login(ALogin), AIp.empty() ? TBytes() : Ip(AIp), duree);
    return duree;
  }
  static bool Autorise(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    return AB.AutoriserLogin(Login(ALogin), AIp.empty() ? TBytes() : Ip(AIp));
  }

  TRef<TJournalEvenementsEssai> Journal{Nouveau<TJournalEvenementsEssai>()};
};

} // namespace

TEST_F(BlacklistageParLogin, TroisEchecsDUneAdresseSuspendentQuinzeMinutes) {
  auto b = Creer();
  const int64_t debut = GTick;
  EXPECT_EQ(Echec(*b, u"dupont", u"10.0.0.1"), 0);
  GTick = debut + 10 * Minute;
  EXPECT_EQ(Echec(*b, u"dupont", u"10.0.0.1"), 0);
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.0.1"));
  GTick = debut + 20 * Minute;
  EXPECT_EQ(Echec(*b, u"dupont", u"10.0.0.1"), 900000);
  for (int64_t t : {20 * Minute, 34 * Minute, 35 * Minute}) {
    GTick = debut + t;
    EXPECT_FALSE(Autorise(*b, u"dupont", u"10.0.0.1")) << t / Minute;
    EXPECT_FALSE(Autorise(*b, u"DUPONT", u"::ffff:10.0.0.1")) << t / Minute;
  }
  // The owner, elsewhere, is not locked out by a stranger's guesses.
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.0.2"));
  EXPECT_TRUE(Autorise(*b, u"dupont", u""));
  EXPECT_TRUE(Autorise(*b, u"martin", u"10.0.0.1"));
  GTick = debut + 35 * Minute + 1;
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.0.1"));
  EXPECT_EQ(b->NombreElements(), 0u);

  std::vector<std::pair<int32_t, String>> lignes;
  for (const auto& e : Journal->Evenements) {
    EXPECT_EQ(e.Categories, std::vector<String>{u"SECURITE"});
    lignes.emplace_back(e.Statut, e.Message);
  }
  const std::pair<int32_t, String> echec{1, u"Echec authentification avec l'identifiant dupont."};
  EXPECT_EQ(lignes, (std::vector<std::pair<int32_t, String>>{
                        echec, echec, echec, {2, u"Blacklistage de l'identifiant dupont pendant 15 minutes."}}));
}

TEST_F(BlacklistageParLogin, CeQuiNeSuspendPas) {
  struct Cas {
    const char* Nom;
    std::vector<std::tuple<int64_t, const char16_t*, const char16_t*>> Echecs;  // minute, login, address
    int32_t ReussitesApres;  // index of the failure after which the owner succeeds from 10.0.0.1, -1 none
  } cas[] = {
      {"une par adresse", {{0, u"dupont", u"10.0.0.1"}, {1, u"dupont", u"10.0.0.2"}, {2, u"dupont", u"10.0.0.3"}}, -1},
      {"oubliée après quinze minutes", {{0, u"dupont", u"10.0.0.1"}, {10, u"dupont", u"10.0.0.1"},
                                        {26, u"dupont", u"10.0.0.1"}}, -1},
      {"une réussite entre deux", {{0, u"dupont", u"10.0.0.1"}, {1, u"dupont", u"10.0.0.1"},
                                   {2, u"dupont", u"10.0.0.1"}, {3, u"dupont", u"10.0.0.1"}}, 1},
      {"deux /64 voisins sont deux pairs", {{0, u"dupont", u"2001:db8::1"}, {1, u"dupont", u"2001:db8:0:1::1"},
                                                   {2, u"dupont", u"2001:db8::1"}}, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GTick = 1000000;
    auto b = Creer();
    const int64_t debut = GTick;
    for (size_t i = 0; i < c.Echecs.size(); ++i) {
      auto [minute, login, ip] = c.Echecs[i];
      GTick = debut + minute * Minute;
      EXPECT_EQ(Echec(*b, login, ip), 0);
      if (static_cast<int32_t>(i) == c.ReussitesApres) b->EnregistrerReussite(Login(login), Ip(ip));
    }
    for (const auto& [minute, login, ip] : c.Echecs) EXPECT_TRUE(Autorise(*b, login, ip));
  }
}

TEST_F(BlacklistageParLogin, TrenteEchecsDeTrenteAdressesSuspendentPartout) {
  auto b = Creer();
  for (int i = 1; i <= 29; ++i) {
    GTick += 1000;
    EXPECT_EQ(Echec(*b, u"dupont", Format(u"10.0.0.%d", {i})), 0) << i;
  }
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.1.1"));
  EXPECT_EQ(Echec(*b, u"Dupont", u"10.0.0.30"), 900000);
  EXPECT_FALSE(Autorise(*b, u"dupont", u"10.0.1.1"));
  EXPECT_FALSE(Autorise(*b, u"dupont", u""));
  // A success of the owner does not reopen the guesses.
  b->EnregistrerReussite(Login(u"dupont"), Ip(u"10.0.0.1"));
  EXPECT_FALSE(Autorise(*b, u"dupont", u"10.0.0.1"));
  EXPECT_TRUE(Autorise(*b, u"martin", u"10.0.1.1"));
  GTick += 15 * Minute + 1;
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.1.1"));
}

TEST_F(BlacklistageParLogin, DeuxLoginsQuiNeDifferentQueParLaCassePartagentLeCompte) {
  auto b = Creer();
  EXPECT_EQ(Echec(*b, u"Dupont", u"10.0.0.1"), 0);
  EXPECT_EQ(Echec(*b, u"DUPONT", u"10.0.0.1"), 0);
  EXPECT_EQ(Echec(*b, u"dupont", u"10.0.0.1"), 900000);
  EXPECT_FALSE(Autorise(*b, u"dUpOnT", u"10.0.0.1"));
  EXPECT_TRUE(Autorise(*b, u"dupond", u"10.0.0.1"));
}

TEST_F(BlacklistageParLogin, UnSeulEchecPermisSuspendAuPremier) {
  auto b = Creer(1);
  EXPECT_EQ(Echec(*b, u"dupont", u""), 900000);
  EXPECT_FALSE(Autorise(*b, u"dupont", u""));
  EXPECT_EQ(Journal->Messages().back(), u"Blacklistage de l'identifiant dupont pendant 15 minutes.");
  // Knocking during the suspension never shortens it.
  GTick += 14 * Minute;
  EXPECT_EQ(Echec(*b, u"dupont", u""), 0);
  GTick += Minute + 1;
  EXPECT_FALSE(Autorise(*b, u"dupont", u""));
  GTick += 14 * Minute;
  EXPECT_TRUE(Autorise(*b, u"dupont", u""));
}

TEST_F(BlacklistageParLogin, LeJournalNeReçoitPasDeCaracteresDeControle) {
  auto b = Creer();
  Echec(*b, u"a\r\nReussite authentification avec l'identifiant admin.", u"");
  EXPECT_EQ(Journal->Messages().back(),
            u"Echec authentification avec l'identifiant a\\r\\nReussite authentification avec l'identifiant admin..");
}

TEST_F(BlacklistageParLogin, LaTablePleineOublieDAbordLesComptesNonSuspendus) {
  // Room for two counts of each kind (login and address, login alone).
  auto b = Creer(2, 2);
  EXPECT_EQ(Echec(*b, u"a", u"10.0.0.1"), 0);
  EXPECT_EQ(Echec(*b, u"a", u"10.0.0.1"), 900000);
  for (int i = 0; i < 50; ++i) {
    GTick += 1;
    Echec(*b, Format(u"flot%d", {i}), u"10.0.0.9");
  }
  EXPECT_EQ(b->NombreElements(), 4u);
  EXPECT_FALSE(Autorise(*b, u"a", u"10.0.0.1"));
  // The count forgotten is the one whose last failure is the oldest.
  auto c = Creer(3, 2);
  Echec(*c, u"a", u"10.0.0.1");
  GTick += 1;
  Echec(*c, u"b", u"10.0.0.1");
  GTick += 1;
  Echec(*c, u"a", u"10.0.0.1");
  GTick += 1;
  Echec(*c, u"c", u"10.0.0.1");  // b's two counts go
  EXPECT_EQ(c->NombreElements(), 4u);
  EXPECT_EQ(Echec(*c, u"a", u"10.0.0.1"), 900000);
  EXPECT_EQ(Echec(*c, u"b", u"10.0.0.1"), 0);
  // Without a journal only the lines are skipped.
  TRef<IBlacklistageParLogin> sansJournal(
      Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 1, Minute, Minute, &HorlogeEssai));
  int64_t duree = 0;
  sansJournal->EnregistrerEchec(Login(u"a"), TBytes(), duree);
  EXPECT_EQ(duree, Minute);
  EXPECT_FALSE(sansJournal->AutoriserLogin(Login(u"a"), TBytes()));
}

} // namespace BlacklistageParLoginTest
