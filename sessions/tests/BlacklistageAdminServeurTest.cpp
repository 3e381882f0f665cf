/*
 * Drives the admin console blacklist through simulated time and checks who is let in, how long a
 * refusal lasts and what gets written. A login takes two calls in order: the authorisation
 * request, with the route the console came by, then the result, where failures are counted.
 * Failures are held against the workstation's GUID and also against its remote address, so a test
 * aimed at one keeps the other under its own threshold. Tests move time by writing GTick, which
 * lets delays of minutes be checked to the millisecond.
 */
#include "sessions/blacklistage/BlacklistageAdminServeur.h"

#include "foundation/RefJsonObject.h"
#include "platform/rtl/Format.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace BlacklistageAdminServeurTest {

namespace {

// Only the last byte varies, so the same number gives the same workstation again and another
// number gives another one.
TGUID Poste(uint8_t ANumero) {
  uint8_t octets[16] = {};
  octets[15] = ANumero;
  return TGUID::DepuisOctets(octets);
}

TypeInfoEtapeItineraire Etape(StringView AJson) {
  TypeInfoEtapeItineraire e;
  e.InfoProtection_ = TexteVersRefJson(AJson);
  return e;
}

// The listening socket, then the TCP channel from the console's address.
std::vector<TypeInfoEtapeItineraire> Itineraire(StringView AAdresseDistante) {
  // The address is pasted into the JSON unescaped, so it must hold no quote or backslash.
  return {Etape(u"{\"type\":\"ecoute\"}"),
          Etape(u"{\"type\":\"tcp\",\"remoteaddress\":\"" + String(AAdresseDistante) + u"\"}")};
}

// Google Test builds a new fixture for each test, so the journal starts empty. Two objects made by
// Creer in one test share that journal but not their tables.
class BlacklistageAdminServeur : public ::testing::Test {
protected:
  void SetUp() override { GTick = 1000000; }

  // AMax bounds the table of workstations. The default is far above what the tests create, so only
  // the full-table test passes a small one.
  TRef<TBlacklistageAdminServeur> Creer(const String& ADossier = String(), size_t AMax = 10000) {
    return TRef<TBlacklistageAdminServeur>(
        Nouveau<TBlacklistageAdminServeur>(TRef<IAdminJournalEvenement>(Journal), ADossier, &HorlogeEssai, AMax));
  }

  // A request then a failed login; false when the request is refused.
  static bool Tentative(TBlacklistageAdminServeur& AB, const TGUID& APoste, StringView AAdresse,
                        bool AReussite = false) {
    if (!AB.AutoriserDemandeAuthentification(APoste, Itineraire(AAdresse))) return false;
    AB.EnregistrerResultatAuthentification(APoste, AReussite);
    return true;
  }

  TRef<TJournalEvenementsEssai> Journal{Nouveau<TJournalEvenementsEssai>()};
};

} // namespace

TEST_F(BlacklistageAdminServeur, LaDureeDoubleAChaqueBlacklistageJusquATrenteMinutes) {
  auto b = Creer();
  const TGUID poste = Poste(1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tentative(*b, poste, u"10.0.0.5:4000"));
  struct Etape {
    int64_t Minutes;
    int32_t Seuil;
  } etapes[] = {{3, 4}, {6, 5}, {12, 6}, {24, 7}, {30, 8}};
  // A release raises the threshold by one and keeps the failures: 3 failures against 4, so the
  // single failure that follows makes 4 against 4 and blacklists again. The penalty doubles from 3
  // to 24 minutes; the next would be 48 and is cut to 30.
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.Minutes);
    const String debut = Format(u"Poste blacklisté %d minutes (", {e.Minutes});
    EXPECT_EQ(Journal->Messages().back().substr(0, debut.size()), debut);
    EXPECT_FALSE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));
    GTick += e.Minutes * Minute;
    // The bound is inclusive: at exactly 3 minutes the request is still refused, and 1 ms later it
    // passes.
    EXPECT_FALSE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));
    GTick += 1;
    // The entry is forgotten after this step, so the loop leaves before the release checks and the
    // 8 of the last row is not compared.
    if (e.Minutes == 30) break;
    // Released with one more failure allowed.
    ASSERT_TRUE(Tentative(*b, poste, u"10.0.0.5:4000"));
    EXPECT_EQ(b->Postes()[0].SeuilBlacklistage, e.Seuil);
  }
  // Thirty minutes over: forgotten, not released; it starts again at 3 / 3 min.
  ASSERT_TRUE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));
  ASSERT_EQ(b->Postes().size(), 1u);
  EXPECT_EQ(b->Postes()[0].NbEchecs, 0);
  EXPECT_EQ(b->Postes()[0].SeuilBlacklistage, 3);
  EXPECT_EQ(b->Postes()[0].DureeBlacklistage, 180000);
  const String& message = Journal->Evenements[0].Message;
  EXPECT_EQ(message, u"Poste blacklisté 3 minutes (" + poste.EnChaine() +
                         u"). Informations sur le poste :\r\n0 - {\"type\":\"ecoute\"}\r\n"
                         u"1 - {\"type\":\"tcp\",\"remoteaddress\":\"10.0.0.5:4000\"}\r\n");
  EXPECT_EQ(Journal->Evenements[0].Categories, std::vector<String>{u"SECURITE"});
  EXPECT_EQ(Journal->Evenements[0].Statut, 1);
}

TEST_F(BlacklistageAdminServeur, UnPosteQuiInsisteNeFaitPasAvancerSonHeure) {
  auto b = Creer();
  const TGUID poste = Poste(1);
  for (int i = 0; i < 3; ++i) Tentative(*b, poste, u"10.0.0.5:4000");
  const int64_t blackliste = GTick;
  // Three requests cover 1.5 of the 3 minutes. If a refusal updated the last login time, the
  // penalty would slide to 4.5 minutes and the final request would fail.
  for (int i = 0; i < 3; ++i) {
    GTick += Minute / 2;
    EXPECT_FALSE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));
  }
  EXPECT_EQ(b->Postes()[0].TickDernierLogin, blackliste);
  GTick = blackliste + 3 * Minute + 1;
  EXPECT_TRUE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));
}

TEST_F(BlacklistageAdminServeur, LesReussitesElargissentLaMargeSansEffacerLesEchecs) {
  auto b = Creer();
  const TGUID poste = Poste(1);
  Tentative(*b, poste, u"10.0.0.5:4000");
  Tentative(*b, poste, u"10.0.0.5:4000");
  Tentative(*b, poste, u"10.0.0.5:4000", true);
  // The success moves the threshold from 3 to 4 but leaves the 2 failures counted, so two more are
  // enough to reach it.
  EXPECT_EQ(b->Postes()[0].SeuilBlacklistage, 4);
  EXPECT_TRUE(Tentative(*b, poste, u"10.0.0.5:4000"));
  EXPECT_TRUE(Tentative(*b, poste, u"10.0.0.5:4000"));
  EXPECT_FALSE(b->AutoriserDemandeAuthentification(poste, Itineraire(u"10.0.0.5:4000")));

  auto c = Creer();
  // With no failure on record, successes leave the threshold at 3: margin cannot be saved up in
  // advance.
  for (int i = 0; i < 6; ++i) Tentative(*c, poste, u"10.0.0.5:4000", true);
  EXPECT_EQ(c->Postes()[0].SeuilBlacklistage, 3);
  // A result for a workstation never admitted is ignored.
  c->EnregistrerResultatAuthentification(Poste(2), false);
  EXPECT_EQ(c->Postes().size(), 1u);
}

TEST_F(BlacklistageAdminServeur, UnGUIDTournantDUneAdresseEstArreteAQuinzeEchecs) {
  auto b = Creer();
  int admis = 0;
  // A GUID used once has one failure, under its own threshold of 3. What stops the run is the
  // count of the address: 15 admitted, 25 refused.
  for (uint8_t i = 1; i <= 40; ++i) {
    GTick += 1000;
    if (Tentative(*b, Poste(i), u"10.0.0.5:4000")) ++admis;
  }
  EXPECT_EQ(admis, 15);
  // Another port changes nothing, since the address is counted without it.
  EXPECT_FALSE(b->AutoriserDemandeAuthentification(Poste(200), Itineraire(u"10.0.0.5:51000")));
  // The same console from another address is not concerned.
  EXPECT_TRUE(b->AutoriserDemandeAuthentification(Poste(200), Itineraire(u"10.0.0.6:51000")));
  EXPECT_EQ(Journal->Messages().back().substr(0, 40), u"Poste blacklisté 3 minutes (10.0.0.5). I");
  // An IPv6 console is counted by its /64.
  auto c = Creer();
  admis = 0;
  // %x writes 1 to 40 as 1 to 28, so the addresses differ but share one /64 and one count.
  for (uint8_t i = 1; i <= 40; ++i)
    if (Tentative(*c, Poste(i), Format(u"[2001:db8::%x]:4000", {int(i)}))) ++admis;
  EXPECT_EQ(admis, 15);
}

TEST_F(BlacklistageAdminServeur, LaTablePleineGardeLesPostesBlacklistes) {
  auto b = Creer(String(), 3);
  for (int i = 0; i < 3; ++i) Tentative(*b, Poste(1), u"10.0.0.5:4000");
  for (uint8_t i = 2; i < 20; ++i) {
    GTick += 1;
    b->AutoriserDemandeAuthentification(Poste(i), Itineraire(Format(u"10.0.1.%d:4000", {int(i)})));
  }
  EXPECT_LE(b->Postes().size(), 3u);
  // Asked from an address with no failures, so the refusal comes from the entry of the
  // workstation, which outlived eighteen newcomers.
  EXPECT_FALSE(b->AutoriserDemandeAuthentification(Poste(1), Itineraire(u"10.0.0.7:4000")));
}

TEST_F(BlacklistageAdminServeur, LeJournalDuPosteRaconteChaqueEtape) {
  QuorlinTest::TDossierTemporaire dossier;
  {
    auto b = Creer(dossier.CheminChaine());
    const TGUID poste = Poste(1);
    // An empty route is accepted: there is no address to count, but the workstation is still
    // followed.
    b->AutoriserDemandeAuthentification(poste, {});
    for (int i = 0; i < 3; ++i) b->EnregistrerResultatAuthentification(poste, false);
    b->AutoriserDemandeAuthentification(poste, {});
    GTick += 3 * Minute + 1;
    b->AutoriserDemandeAuthentification(poste, {});
    b->EnregistrerResultatAuthentification(poste, true);
  }
  std::string texte;
  for (const auto& f : std::filesystem::directory_iterator(dossier.Chemin() / "BlacklistageAdmin")) {
    std::ifstream in(f.path(), std::ios::binary);
    texte.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string guid = U8(Poste(1).EnChaine());
  // The pairs read failures over threshold: 3/3 when blacklisted, 3/4 after the release, 3/5 after
  // the success. The failures stay at 3 throughout.
  for (std::string ligne : {"Nouveau poste " + guid, "Échec login (1/3) sur le poste " + guid + ".",
                            "Échec login (3/3) sur le poste " + guid + ".", "Refus (3/3) pour le poste " + guid + ".",
                            "Sortie de la blackliste (3/4) du poste " + guid + ".",
                            "Réussite login (3/5) sur le poste " + guid + "."})
    EXPECT_NE(texte.find(ligne), std::string::npos) << ligne << "\n" << texte;
}

} // namespace BlacklistageAdminServeurTest
