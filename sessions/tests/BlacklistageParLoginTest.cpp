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

  static TypeProvenanceLogin Depuis(StringView AIp) {
    if (AIp == u"socket") return TypeProvenanceLogin::Locale();
    return AIp.empty() ? TBytes() : Ip(AIp);
  }
  static int64_t Echec(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    int64_t duree = -1;
    AB.EnregistrerEchec(Login(ALogin), Depuis(AIp), duree);
    return duree;
  }
  static bool Autorise(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    int64_t attente = -1;
    const bool r = AB.AutoriserLogin(Login(ALogin), Depuis(AIp), attente);
    EXPECT_EQ(attente, 0) << U8(ALogin) << " " << U8(AIp);
    return r;
  }
  // An attempt as the callers make it: 0 when it may go, else the wait the
  // controller tells (-1 for a suspension).
  static int64_t Essai(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    int64_t attente = -1;
    if (AB.AutoriserLogin(Login(ALogin), Depuis(AIp), attente)) return 0;
    return attente > 0 ? attente : -1;
  }
  static void Reussite(TBlacklistageParLogin& AB, StringView ALogin, StringView AIp) {
    AB.EnregistrerReussite(Login(ALogin), Depuis(AIp));
  }
  // Thirty wrong guesses from thirty addresses of 10.9.0.0/24, a second apart.
  static void AtteindrePlafond(TBlacklistageParLogin& AB, StringView ALogin) {
    for (int i = 1; i <= 30; ++i) {
      GTick += 1000;
      EXPECT_EQ(Echec(AB, ALogin, Format(u"10.9.0.%d", {i})), 0) << i;
    }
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
  // Each line names the address the failure came from.
  const std::pair<int32_t, String> echec{1, u"Échec d'authentification avec l'identifiant dupont depuis 10.0.0.1."};
  EXPECT_EQ(lignes, (std::vector<std::pair<int32_t, String>>{
                        echec, echec, echec,
                        {2, u"Suspension de l'identifiant dupont depuis 10.0.0.1 pendant 15 minutes."}}));
}

TEST_F(BlacklistageParLogin, LesLignesDuJournalNommentLaProvenance) {
  auto b = Creer();
  const struct {
    const char16_t* Provenance;
    const char16_t* Texte;
  } cas[] = {
      {u"192.0.2.7", u"192.0.2.7"},
      {u"::ffff:192.0.2.7", u"192.0.2.7"},
      // One host owns its whole /64.
      {u"2001:db8:1:2:aaaa:bbbb:cccc:dddd", u"2001:db8:1:2::/64"},
      {u"socket", u"socket local"},
      {u"", u"adresse inconnue"},
  };
  for (const auto& c : cas) {
    Echec(*b, u"dupont", c.Provenance);
    EXPECT_EQ(Journal->Messages().back(),
              u"Échec d'authentification avec l'identifiant dupont depuis " + String(c.Texte) + u".");
  }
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
      if (static_cast<int32_t>(i) == c.ReussitesApres) Reussite(*b, login, ip);
    }
    for (const auto& [minute, login, ip] : c.Echecs) EXPECT_TRUE(Autorise(*b, login, ip));
  }
}

// Past the ceiling the login is slowed, not refused: strangers share one
// attempt per interval, the owner's places are let through.
TEST_F(BlacklistageParLogin, PasseLePlafondLIdentifiantEstRalentiPasRefuse) {
  auto b = Creer();
  const int64_t intervalle = 15 * Minute / 30;
  EXPECT_EQ(b->IntervalleRalenti(), intervalle);
  // Places the owner logged in from before the attack.
  Reussite(*b, u"dupont", u"10.0.5.5");
  Reussite(*b, u"dupont", u"2001:db8:5:6::1");
  for (int i = 1; i <= 29; ++i) {
    GTick += 1000;
    EXPECT_EQ(Echec(*b, u"dupont", Format(u"10.9.0.%d", {i})), 0) << i;
  }
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.1"), 0);
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.2"), 0);
  // The thirtieth suspends nothing, and says so.
  GTick += 1000;
  EXPECT_EQ(Echec(*b, u"Dupont", u"10.9.0.30"), 0);
  EXPECT_EQ(Journal->Messages().back(),
            u"Identifiant Dupont : 30 échecs toutes adresses confondues, un essai toutes les 30 secondes hors des "
            u"adresses de ses connexions récentes.");

  // Strangers: one attempt goes, the next waits for the interval.
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.1"), 0);
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.2"), intervalle);
  GTick += intervalle - 1;
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.3"), 1);
  GTick += 1;
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.3"), 0);
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.3"), intervalle);
  // The owner's places go every time, whatever the strangers do.
  for (int fois = 0; fois < 3; ++fois)
    for (const char16_t* lieu : {u"127.0.0.1", u"::1", u"::ffff:127.0.0.1", u"socket", u"10.0.5.5",
                                 u"2001:db8:5:6::99"})
      EXPECT_TRUE(Autorise(*b, u"dupont", lieu)) << U8(lieu);
  // Not the other loopback addresses, another /64, nor an unknown address.
  for (const char16_t* etranger : {u"127.0.0.2", u"2001:db8:5:7::1", u"", u"10.0.5.6"})
    EXPECT_EQ(Essai(*b, u"dupont", etranger), intervalle) << U8(etranger);
  // Other logins are not slowed.
  EXPECT_TRUE(Autorise(*b, u"martin", u"10.0.1.2"));

  // An owner's place is still held to its own count.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Echec(*b, u"dupont", u"10.0.5.5"), 0);
  EXPECT_EQ(Echec(*b, u"dupont", u"10.0.5.5"), 15 * Minute);
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.5.5"), -1);

  // A stranger's address where the owner then succeeds becomes his place;
  // the ceiling stays for the others.
  GTick += intervalle;
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.7.7"), 0);
  Reussite(*b, u"dupont", u"10.0.7.7");
  EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.7.7"));
  // The turn his right password took is given back; a guess uses it up.
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.9"), 0);
  Echec(*b, u"dupont", u"10.0.1.9");
  EXPECT_EQ(Essai(*b, u"dupont", u"10.0.1.10"), intervalle);

  // Fifteen quiet minutes after the last failure end the slowing.
  GTick += 15 * Minute + 1;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Autorise(*b, u"dupont", u"10.0.1.9"));
}

// However many addresses guess, past the ceiling they get no more guesses
// than the interval allows.
TEST_F(BlacklistageParLogin, CentAdressesQuiDevinentNeVontPasPlusVite) {
  auto b = Creer();
  const int64_t debut = GTick;
  int examines = 0;
  // Every address guesses twice a second for ten minutes.
  for (int64_t t = 0; t < 10 * Minute; t += 500) {
    GTick = debut + t;
    const String adresse = Format(u"10.8.%d.%d", {static_cast<int32_t>(t / 500 % 100 / 50),
                                                   static_cast<int32_t>(t / 500 % 50 + 1)});
    if (Essai(*b, u"dupont", adresse) != 0) continue;
    ++examines;
    Echec(*b, u"dupont", adresse);
  }
  // The first thirty, then one per interval at most; addresses that failed
  // before wait three intervals more once the turn is free.
  EXPECT_LE(examines, 30 + 10 * Minute / b->IntervalleRalenti() + 1);
  EXPECT_GE(examines, 30 + 10 * Minute / (4 * b->IntervalleRalenti()) - 1);
}

// Strangers who keep failing from their addresses past the ceiling do not
// take the turn of the owner who comes from a new address: an address that
// failed waits three intervals more once the turn is free, one without
// failure takes it at once, and a right password gives it back.  The
// guesses of all together stay at the ceiling's pace.
TEST_F(BlacklistageParLogin, LesEtrangersQuiEchouentLaissentLeTourAuTitulaire) {
  auto b = Creer();
  const int64_t intervalle = b->IntervalleRalenti();
  // Sixteen strangers' addresses fail once each, then others reach the
  // ceiling...
  for (int i = 1; i <= 16; ++i) {
    GTick += 1000;
    EXPECT_EQ(Echec(*b, u"dupont", Format(u"10.7.0.%d", {i})), 0) << i;
  }
  AtteindrePlafond(*b, u"dupont");
  const int64_t debut = GTick;
  int examines = 0, essais = 0, entreesDuPremierCoup = 0, entrees = 0;
  int64_t reprise = -1;  // when the owner tries again, told to wait
  int32_t adresse = 0;
  const auto titulaire = [&] {
    const String nouvelle = Format(u"10.6.0.%d", {++adresse});
    const int64_t attente = Essai(*b, u"dupont", nouvelle);
    if (attente == 0) Reussite(*b, u"dupont", nouvelle);
    return attente;
  };
  // ...and keep guessing, one of them every 100 ms, for twelve minutes,
  // while the owner logs in from a new address every forty seconds, and
  // again once the wait he is told is over.
  for (int64_t t = 0; t < 12 * Minute; t += 100) {
    GTick = debut + t;
    if (reprise >= 0 && GTick >= reprise) {
      EXPECT_EQ(titulaire(), 0) << t;
      ++entrees;
      reprise = -1;
    }
    if (t % 40000 == 0) {
      ++essais;
      const int64_t attente = titulaire();
      EXPECT_LE(attente, intervalle) << t;
      if (attente == 0) {
        ++entreesDuPremierCoup;
        ++entrees;
      } else {
        reprise = GTick + attente;
      }
    }
    const String etranger = Format(u"10.7.0.%d", {static_cast<int32_t>(t / 100 % 16 + 1)});
    if (Essai(*b, u"dupont", etranger) == 0) {
      ++examines;
      Echec(*b, u"dupont", etranger);
    }
  }
  EXPECT_EQ(essais, 18);
  EXPECT_EQ(entrees, essais);
  // At once two times in three here (a failing address takes a turn only
  // once it has been free three intervals).
  EXPECT_GE(entreesDuPremierCoup, essais * 2 / 3);
  // The strangers still guess, at no more than the ceiling's pace.
  EXPECT_GE(examines, 1);
  EXPECT_LE(examines, 12 * Minute / intervalle + 1);

  // A stranger on a new address takes a free turn as the owner does; the
  // next new address waits the interval; an address that failed waits
  // three more once the turn is free.
  GTick += 4 * intervalle;
  EXPECT_EQ(Essai(*b, u"dupont", u"10.5.0.1"), 0);
  Echec(*b, u"dupont", u"10.5.0.1");
  EXPECT_EQ(Essai(*b, u"dupont", u"10.5.0.2"), intervalle);
  GTick += intervalle;
  EXPECT_EQ(Essai(*b, u"dupont", u"10.5.0.1"), 3 * intervalle);
  EXPECT_EQ(Essai(*b, u"dupont", u"10.5.0.2"), 0);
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
  EXPECT_EQ(Journal->Messages().back(), u"Suspension de l'identifiant dupont depuis adresse inconnue pendant 15 minutes.");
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
            u"Échec d'authentification avec l'identifiant a\\r\\nReussite authentification avec l'identifiant admin. depuis "
            u"adresse inconnue.");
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
  int64_t attente = -1;
  EXPECT_FALSE(sansJournal->AutoriserLogin(Login(u"a"), TBytes(), attente));
  EXPECT_EQ(attente, 0);
}

} // namespace BlacklistageParLoginTest
