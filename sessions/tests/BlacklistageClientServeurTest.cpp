/*
 * Checks how client connections are admitted or refused, first by fixed address lists and
 * application kinds, then by points gathered from failures. A points test sets limits and declares
 * an event with its cost, records results under that event's name, then asks for admission and
 * reads the table back. The declaration must come first, because a result for an unknown event is
 * dropped. Points live in two sorts of entry, one for the address alone and one for the address
 * with a workstation, and each sort has its own limit, delay and exit value. Tests move time by
 * writing GTick.
 */
#include "sessions/blacklistage/BlackListageClientServeur.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>

using namespace Quorlin;
using namespace BlacklistageEssai;

namespace BlacklistageClientServeurTest {

using P = TypeParametreSecuriteClientServeur;
using G = TypeGenreApplicationQuorlin;
using E = TypeGenreEntiteABlacklister;

namespace {

// The block lists sit in an array indexed by parameter kind, so the enum value has to become an
// index.
size_t Ind(P AGenre) { return static_cast<size_t>(AGenre); }

TypeBlocsIp Blocs(std::initializer_list<const char16_t*> ATextes) {
  TypeBlocsIp r;
  for (const char16_t* t : ATextes) r.push_back(ChaineVersBlocIp(t));
  return r;
}

// The journal is new for each test, but objects built in a loop inside one test write to the same
// one.
class BlacklistageClientServeur : public ::testing::Test {
protected:
  void SetUp() override { GTick = 10 * Minute; }

  // The first set gives the application kinds filtered as servers, the second those filtered as
  // clients. The points tests leave both empty, so that only points and address lists decide.
  std::unique_ptr<TBlackListageClientServeur> Creer(TypeGenresApplicationsQuorlin AServeurs = {},
                                                    TypeGenresApplicationsQuorlin AClients = {}) {
    return std::make_unique<TBlackListageClientServeur>(AServeurs, AClients, TRef<IAdminJournalEvenement>(Journal),
                                                        String(), &HorlogeEssai);
  }

  // Admission of an address (and workstation): true, or the nature and delay
  // of the refusal.
  static bool Admis(TBlackListageClientServeur& AB, StringView AIp, StringView APoste = {}, E* ANature = nullptr,
                    int64_t* ADelai = nullptr) {
    // Both results start from known values, so a caller that reads back -1 knows that no delay was
    // given.
    E nature = E::EntiteIP;
    int64_t delai = -1;
    bool r = AB.AutoriserEvenement(Ip(AIp), String(APoste), nature, delai);
    if (ANature) *ANature = nature;
    if (ADelai) *ADelai = delai;
    return r;
  }

  // An empty APoste finds the entry of the address alone, which is distinct from those of its
  // workstations. The result is null when nothing matches, and otherwise points into AListe: a
  // list passed as a temporary serves only until the end of the expression.
  static const TypeIPPosteConnecte* Entree(const std::vector<TypeIPPosteConnecte>& AListe, StringView AIp,
                                           StringView APoste = {}) {
    for (const auto& e : AListe)
      if (e.IP == Ip(AIp) && e.IdentifiantMachine == APoste) return &e;
    return nullptr;
  }

  TRef<TJournalEvenementsEssai> Journal{Nouveau<TJournalEvenementsEssai>()};
};

} // namespace

// --- Classification ----------------------------------------------------------------------

TEST_F(BlacklistageClientServeur, ParDefautToutEstControleRienNEstPrivilegieNiInterditNiFiltre) {
  // With nothing configured the object works by interdiction: what is not listed is allowed. That
  // empty setup must also count as coherent, as checked at the end.
  auto b = Creer();
  for (const char16_t* ip : {u"10.0.0.1", u"2001:db8::1", u"0.0.0.0"}) {
    SCOPED_TRACE(U8(ip));
    EXPECT_TRUE(b->EstUneIpAutorisee(Ip(ip)));
    EXPECT_FALSE(b->EstUneIpPrivilegiee(Ip(ip)));
    EXPECT_FALSE(b->EstUneIpInterdite(Ip(ip)));
    EXPECT_TRUE(b->EstUneIPServeurAutorise(Ip(ip)));
    EXPECT_TRUE(b->EstUneIPServeurHttpAutorise(Ip(ip)));
    EXPECT_TRUE(b->EstUneIPRelaisAutorise(Ip(ip)));
    EXPECT_TRUE(b->EstUneIPServiceWebAutorise(Ip(ip)));
    EXPECT_TRUE(b->EstUneIPClientAutorise(Ip(ip)));
    EXPECT_TRUE(b->EstUneIpClientEchangeDataAutorise(Ip(ip)));
  }
  EXPECT_TRUE(b->ControlerCoherenceParametres());
}

TEST_F(BlacklistageClientServeur, LaCoherenceRefuseSeulementCeQuiExclutToutLeMonde) {
  struct Cas {
    const char* Nom;
    bool ParInterdiction;
    std::initializer_list<const char16_t*> Interdites, Privilegiees, Controlees;
    bool Coherent;
  } cas[] = {
      {"tout interdit sans privilège", true, {u"0.0.0.0/0"}, {}, {}, false},
      {"tout interdit, un privilège", true, {u"0.0.0.0/0"}, {u"10.0.0.0/8"}, {}, true},
      {"un réseau interdit", true, {u"10.0.0.0/8"}, {}, {}, true},
      {"deux blocs interdits", true, {u"0.0.0.0/1", u"128.0.0.0/1"}, {}, {}, true},
      {"autorisation sans liste", false, {}, {}, {}, false},
      {"autorisation, des contrôlées", false, {}, {}, {u"10.0.0.0/8"}, true},
      {"autorisation, des privilégiées", false, {}, {u"10.0.0.0/8"}, {}, true},
  };
  // By interdiction, only a /0 block with no privileged address is reported. Two /1 blocks cover
  // the same addresses yet pass, because the check does not add blocks together. By authorisation,
  // having neither a controlled nor a privileged list is reported, since nobody could enter.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto b = Creer();
    b->SetGererParInterdiction(c.ParInterdiction);
    TypeBlocsIpBlacklistage blocs;
    blocs[Ind(P::ParametreSecurite_AdresseInterdite)] = Blocs(c.Interdites);
    blocs[Ind(P::ParametreSecurite_AdressePrivilegiee)] = Blocs(c.Privilegiees);
    blocs[Ind(P::ParametreSecurite_AdresseControlee)] = Blocs(c.Controlees);
    b->SetBlocsIpBlacklistage(blocs);
    EXPECT_EQ(b->ControlerCoherenceParametres(), c.Coherent);
    // Reported, never enforced.
    EXPECT_EQ(b->BlocsIpBlacklistage()[Ind(P::ParametreSecurite_AdresseInterdite)].size(), c.Interdites.size());
  }
}

TEST_F(BlacklistageClientServeur, EnModeAutorisationToutEstInterditSaufLesListes) {
  auto b = Creer();
  b->SetGererParInterdiction(false);
  TypeBlocsIpBlacklistage blocs;
  blocs[Ind(P::ParametreSecurite_AdresseControlee)] = Blocs({u"10.0.0.0/8"});
  blocs[Ind(P::ParametreSecurite_AdressePrivilegiee)] = Blocs({u"192.168.1.0/24"});
  b->SetBlocsIpBlacklistage(blocs);
  // In this mode the address is forbidden as a matter of principle and admitted through its list,
  // so both answers are true at once. Code that needs the final decision must not rely on
  // EstUneIpInterdite alone.
  EXPECT_TRUE(b->EstUneIpInterdite(Ip(u"10.1.2.3")));
  EXPECT_TRUE(b->EstUneIpAutorisee(Ip(u"10.1.2.3")));
  EXPECT_FALSE(b->EstUneIpAutorisee(Ip(u"172.16.0.1")));
  EXPECT_TRUE(Admis(*b, u"10.1.2.3"));
  EXPECT_TRUE(Admis(*b, u"192.168.1.7"));
  // A dual-stack socket reports an IPv4 peer in its mapped form.
  EXPECT_TRUE(Admis(*b, u"::ffff:10.1.2.3"));
  E nature = E::EntiteMachine;
  EXPECT_FALSE(Admis(*b, u"172.16.0.1", u"", &nature));
  EXPECT_EQ(nature, E::EntiteIP);
}

TEST_F(BlacklistageClientServeur, LeFiltrageDesApplicationsSuitLesListesEtLesPairesInterdites) {
  auto b = Creer({G::GAQ_ServeurDonnees}, {G::GAQ_Client, G::GAQ_ServeurHttp});
  b->SetFiltrageDesApplications(true);
  // A filtered server kind with an empty list: nobody may claim it.
  EXPECT_FALSE(b->EstUneIPServeurAutorise(Ip(u"10.0.0.5")));
  TypeBlocsIpBlacklistage blocs;
  blocs[Ind(P::ParametreSecurite_AdresseServeur)] = Blocs({u"10.0.0.0/24"});
  b->SetBlocsIpBlacklistage(blocs);
  EXPECT_TRUE(b->EstUneIPServeurAutorise(Ip(u"10.0.0.5")));
  EXPECT_FALSE(b->EstUneIPServeurAutorise(Ip(u"10.0.1.5")));
  // No pair forbidden yet: clients come from anywhere.
  EXPECT_TRUE(b->EstUneIPClientAutorise(Ip(u"10.0.0.5")));
  b->InterdireApplication(P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseClient);
  EXPECT_FALSE(b->EstUneIPClientAutorise(Ip(u"10.0.0.5")));
  EXPECT_FALSE(b->EstUneIPClientAutorise(Ip(u"::ffff:10.0.0.5")));
  EXPECT_TRUE(b->EstUneIPClientAutorise(Ip(u"10.0.1.5")));
  // Only the pair forbidden counts: HTTP servers may share the address.
  EXPECT_TRUE(b->EstUneIPServeurHttpAutorise(Ip(u"10.0.0.5")));
  // Asking by application kind follows the same pair. With an empty address there is nothing to
  // compare with the lists, and the connection passes.
  EXPECT_FALSE(b->ConnexionClientDuGenreAutorisee(G::GAQ_Client, Ip(u"10.0.0.5")));
  EXPECT_TRUE(b->ConnexionClientDuGenreAutorisee(G::GAQ_Client, TBytes()));
}

TEST_F(BlacklistageClientServeur, SeulesLesNeufPairesOntUnBit) {
  struct Cas {
    P Privilege, Interdiction;
    uint32_t Bit;
  } cas[] = {
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseServeurHttp, 0x1},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseRelais, 0x2},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseServiceWeb, 0x4},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseClient, 0x8},
      {P::ParametreSecurite_AdresseServeurHttp, P::ParametreSecurite_AdresseClient, 0x10},
      {P::ParametreSecurite_AdresseRelais, P::ParametreSecurite_AdresseClient, 0x20},
      {P::ParametreSecurite_AdresseServiceWeb, P::ParametreSecurite_AdresseClient, 0x40},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseClientEchangeData, 0x80},
      {P::ParametreSecurite_AdresseClientEchangeData, P::ParametreSecurite_AdresseClient, 0x100},
      // Pairs without a bit, among them kinds that are no program's.
      {P::ParametreSecurite_AdresseClient, P::ParametreSecurite_AdresseServeur, 0},
      {P::ParametreSecurite_AdresseControlee, P::ParametreSecurite_AdresseClient, 0},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseInterdite, 0},
      {P::ParametreSecurite_AdresseServeur, P::ParametreSecurite_AdresseServeur, 0},
  };
  // The nine pairs take bits 0 to 8, from 0x1 to 0x100. The last four rows must leave the value at
  // 0: a pair in reverse order, or with a kind outside the table, may not set a neighbour's bit.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Bit);
    auto b = Creer();
    b->InterdireApplication(c.Privilege, c.Interdiction);
    EXPECT_EQ(b->InterdictionApplication().FValeur, c.Bit);
    // The arguments are in the opposite order here: InterdireApplication takes the privilege
    // first, while EstInterdit and Affecter take the interdiction first. Both have the same type,
    // so a swap would compile without a word.
    EXPECT_EQ(b->InterdictionApplication().EstInterdit(c.Interdiction, c.Privilege), c.Bit != 0);
    // v is a copy, so clearing its bit leaves the object alone. For a pair without a bit, clearing
    // is a call with no effect and the value stays 0.
    TypeParametreInterdictionApplication v = b->InterdictionApplication();
    v.Affecter(c.Interdiction, c.Privilege, false);
    EXPECT_EQ(v.FValeur, 0u);
  }
}

TEST_F(BlacklistageClientServeur, ConnexionParGenreDApplication) {
  auto b = Creer();
  // No kind was given to the constructor, so no address list applies. With the filter on, the
  // answer depends on the kind itself: the last four are refused for any real address, yet pass
  // when the address is empty.
  b->SetFiltrageDesApplications(true);
  struct Cas {
    G Genre;
    bool Admis;
  } cas[] = {
      {G::GAQ_Client, true},         {G::GAQ_ServeurDonnees, true}, {G::GAQ_ClientEchangeData, true},
      {G::GAQ_AdminRoduruziva, true}, {G::GAQ_AdminClientEchangeData, true},
      {G::GAQ_Monoposte, false},     {G::GAQ_Roduruziva, false},    {G::GAQ_Tarvisel, false},
      {G::GAQ_Surveillant, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    EXPECT_EQ(b->ConnexionClientDuGenreAutorisee(c.Genre, Ip(u"10.0.0.1")), c.Admis);
    EXPECT_TRUE(b->ConnexionClientDuGenreAutorisee(c.Genre, TBytes()));
  }
}

TEST_F(BlacklistageClientServeur, UnGenreSansAdresseEmpecheLaConstruction) {
  // One kind without an address parameter is enough to make the constructor throw, even next to a
  // valid one.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Creer({G::GAQ_ServeurDonnees, G::GAQ_Monoposte}); }),
            u"Genre de paramètre de sécurité inconnu.");
  // The client set is checked in the same way. This kind may connect, as the test above shows, but
  // it cannot be filtered by address.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Creer({}, {G::GAQ_AdminRoduruziva}); }),
            u"Genre de paramètre de sécurité inconnu.");
}

// --- Points ------------------------------------------------------------------------------

TEST_F(BlacklistageClientServeur, LimiteZeroBlacklisteAuPremierEchecPuisLibereApresLeDelai) {
  auto b = Creer();
  // The two flags say whether the event counts against the workstation and against the address;
  // here only the address. The next number is the points a failure costs.
  b->DeclarerEvenement(u"Connexion", false, true, 1, 1);
  ASSERT_TRUE(Admis(*b, u"10.0.0.1"));
  // The limit is 0 by default, so this single point is enough. An entry is blacklisted as soon as
  // its points reach the limit, not when they pass it.
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"Mot de passe refusé");
  E nature = E::EntiteMachine;
  int64_t delai = 0;
  EXPECT_FALSE(Admis(*b, u"10.0.0.1", u"", &nature, &delai));
  EXPECT_EQ(nature, E::EntiteIP);
  EXPECT_EQ(delai, 120000);
  // The delay of a workstation is given whenever one is named.
  Admis(*b, u"10.0.0.2", u"POSTE", nullptr, &delai);
  // This workstation is admitted and still gets a delay: the 60000 ms of its kind, against 120000
  // for an address. A delay in hand is therefore no sign of a refusal.
  EXPECT_EQ(delai, 60000);
  // More failures change nothing: the delay counts from the blacklisting.
  GTick += 60000;
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"encore");
  GTick += 60000;
  // Exactly 120000 ms after the blacklisting, the address is still refused; it takes one more
  // millisecond. Had the failure at 60000 restarted the delay, the admission below would fail.
  EXPECT_FALSE(Admis(*b, u"10.0.0.1"));
  GTick += 1;
  EXPECT_TRUE(Admis(*b, u"10.0.0.1"));
  const auto liste = b->ListeIPPostesConnectes();
  const TypeIPPosteConnecte* e = Entree(liste, u"10.0.0.1");
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->EnBlackListe);
  EXPECT_EQ(e->PointBlackList, 0u);
  EXPECT_EQ(e->NombreSuspension, 1u);
  // A release made by an admission stamps the entry with the current time. The purge, tested
  // further down, leaves the time as it was.
  EXPECT_EQ(e->TickcountDernierEvenement, GTick);
  // Two lines only: the second failure hit an address already blacklisted and wrote nothing. The
  // reason given with the failure becomes the text of the message.
  EXPECT_EQ(Journal->Messages(),
            (std::vector<String>{
                u"Blacklistage - Mot de passe refusé (ceci concerne l'adresse IP 10.0.0.1)",
                u"Déblacklistage - Délai de blacklistage dépassé (ceci concerne l'adresse IP 10.0.0.1)"}));
  for (const auto& ev : Journal->Evenements) {
    EXPECT_EQ(ev.Categories, std::vector<String>{u"SECURITE"});
    EXPECT_EQ(ev.Statut, 1);
  }
}

TEST_F(BlacklistageClientServeur, LaSortieRendAuPosteSonAdresseSesPoints) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 10);
  b->SetLimiteBlackListage(E::EntiteMachine, 3);
  b->SetValeurSortieBlacklistage(E::EntiteMachine, 1);
  b->DeclarerEvenement(u"Authentification", true, true, 2, 1);
  // Each round costs 2 points to the address and 2 to P1. P1 reaches 4 against a limit of 3 in the
  // second round and stops there, while the address goes on to 6, under its limit of 10.
  for (int i = 0; i < 3; ++i) b->EnregistrerResultatEvenement(u"Authentification", u"10.0.0.1", u"P1", true, u"r");
  auto liste = b->ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(Entree(liste, u"10.0.0.1")->PointBlackList, 6u);
  EXPECT_EQ(Entree(liste, u"10.0.0.1", u"P1")->PointBlackList, 4u);  // blacklisted at the second
  E nature = E::EntiteIP;
  EXPECT_FALSE(Admis(*b, u"10.0.0.1", u"P1", &nature));
  EXPECT_EQ(nature, E::EntiteMachine);
  // The penalty is P1's own: another workstation behind the same address still enters, because the
  // address has not reached its limit.
  EXPECT_TRUE(Admis(*b, u"10.0.0.1", u"P2"));
  GTick += 60001;
  EXPECT_TRUE(Admis(*b, u"10.0.0.1", u"P1"));
  liste = b->ListeIPPostesConnectes();
  // P1 falls back to its exit value of 1, not to 0. The 3 points it loses are taken off its
  // address as well, so the address does not go on carrying a penalty already served.
  EXPECT_EQ(Entree(liste, u"10.0.0.1", u"P1")->PointBlackList, 1u);
  EXPECT_EQ(Entree(liste, u"10.0.0.1")->PointBlackList, 3u);  // 6 - (4 - 1)
}

TEST_F(BlacklistageClientServeur, SansModeMachineLesPostesSontIgnores) {
  auto b = Creer();
  b->SetModeBlackListageMachine(false);
  b->SetLimiteBlackListage(E::EntiteIP, 5);
  // With a limit of 1, the 2 points of one failure would blacklist P1 if workstations were
  // followed. Only the address gets an entry, and P1 passes.
  b->SetLimiteBlackListage(E::EntiteMachine, 1);
  b->DeclarerEvenement(u"Authentification", true, true, 2, 1);
  b->EnregistrerResultatEvenement(u"Authentification", u"10.0.0.1", u"P1", true, u"r");
  auto liste = b->ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].IdentifiantMachine, u"");
  EXPECT_EQ(liste[0].PointBlackList, 2u);
  EXPECT_TRUE(Admis(*b, u"10.0.0.1", u"P1"));
}

TEST_F(BlacklistageClientServeur, UneAdressePrivilegieeNAccumuleRien) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 3);
  b->DeclarerEvenement(u"Connexion", false, true, 2, 0);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  // Two failures at 2 points make 4 against a limit of 3. The address has to be blacklisted before
  // it becomes privileged, or the rest of the test would prove nothing.
  EXPECT_FALSE(Admis(*b, u"10.0.0.1"));
  TypeBlocsIpBlacklistage blocs;
  blocs[Ind(P::ParametreSecurite_AdressePrivilegiee)] = Blocs({u"10.0.0.0/24"});
  b->SetBlocsIpBlacklistage(blocs);
  // Admitted at once, and its next event clears the entry.
  EXPECT_TRUE(Admis(*b, u"10.0.0.1"));
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  const auto liste = b->ListeIPPostesConnectes();
  const TypeIPPosteConnecte* e = Entree(liste, u"10.0.0.1");
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->EnBlackListe);
  EXPECT_EQ(e->PointBlackList, 0u);
}

TEST_F(BlacklistageClientServeur, UnPosteBlacklisteDUneAdresseDevenuePrivilegiee) {
  for (bool parInterdiction : {true, false}) {
    SCOPED_TRACE(parInterdiction);
    auto b = Creer();
    b->SetGererParInterdiction(parInterdiction);
    // The high limit keeps the address itself out of trouble. The workstation keeps the default
    // limit of 0, so its first failure blacklists it and it alone can cause the refusal.
    b->SetLimiteBlackListage(E::EntiteIP, 100);
    b->DeclarerEvenement(u"Authentification", true, true, 1, 0);
    TypeBlocsIpBlacklistage blocs;
    // Needed for the authorisation mode, where an address in no list would be refused whatever its
    // points.
    blocs[Ind(P::ParametreSecurite_AdresseControlee)] = Blocs({u"10.0.0.0/8"});
    b->SetBlocsIpBlacklistage(blocs);
    b->EnregistrerResultatEvenement(u"Authentification", u"10.0.0.1", u"P1", true, u"r");
    // blocs still holds the controlled list, so the address is now in both lists. The privilege
    // comes after the failure, when P1 is already blacklisted.
    blocs[Ind(P::ParametreSecurite_AdressePrivilegiee)] = Blocs({u"10.0.0.0/24"});
    b->SetBlocsIpBlacklistage(blocs);
    E nature = E::EntiteIP;
    // Authorisation mode admits a privileged address at once; interdiction
    // mode still checks the workstation.
    EXPECT_EQ(Admis(*b, u"10.0.0.1", u"P1", &nature), !parInterdiction);
    if (parInterdiction) {
      EXPECT_EQ(nature, E::EntiteMachine);
    }
  }
}

TEST_F(BlacklistageClientServeur, LaTablePleineOublieLePlusAncienNonBlackliste) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 3);
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
  // 10.0.0.1 is blacklisted first, so it is the oldest entry of all.
  for (int i = 0; i < 3; ++i) b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  for (int i = 0; i < 500; ++i) {
    GTick += 1;
    b->EnregistrerResultatEvenement(u"Connexion", Format(u"10.1.%d.%d", {i / 256, i % 256}), u"", true, u"r");
  }
  // 501 entries: the oldest that is not blacklisted went (10.1.0.0).
  auto liste = b->ListeIPPostesConnectes();
  EXPECT_EQ(liste.size(), 500u);
  EXPECT_NE(Entree(liste, u"10.0.0.1"), nullptr);
  EXPECT_EQ(Entree(liste, u"10.1.0.0"), nullptr);
  EXPECT_NE(Entree(liste, u"10.1.0.1"), nullptr);
  // A flood of fresh addresses never frees the blacklisted peer.
  for (int i = 0; i < 1000; ++i) {
    GTick += 1;
    b->EnregistrerResultatEvenement(u"Connexion", Format(u"172.16.%d.%d", {i / 256, i % 256}), u"", true, u"r");
  }
  liste = b->ListeIPPostesConnectes();
  EXPECT_EQ(liste.size(), 500u);
  ASSERT_NE(Entree(liste, u"10.0.0.1"), nullptr);
  // The whole flood takes 1500 ms, far less than the 120000 of the penalty, so the entry must
  // still be there and still blacklisted.
  EXPECT_TRUE(Entree(liste, u"10.0.0.1")->EnBlackListe);
  EXPECT_FALSE(Admis(*b, u"10.0.0.1"));
}

TEST_F(BlacklistageClientServeur, QuandToutEstBlacklisteLePlusAncienPart) {
  auto b = Creer();
  // Room for two entries, all blacklisted: the protection seen above cannot hold, and the bound on
  // the table wins. The third address pushes out the first, whose penalty goes with it.
  b->SetLimiteNombreEnregistrementBlackList(2);
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);  // limit 0: every entry blacklisted
  for (const char16_t* ip : {u"10.0.0.1", u"10.0.0.2", u"10.0.0.3"}) {
    GTick += 1;
    b->EnregistrerResultatEvenement(u"Connexion", ip, u"", true, u"r");
  }
  auto liste = b->ListeIPPostesConnectes();
  EXPECT_EQ(liste.size(), 2u);
  EXPECT_EQ(Entree(liste, u"10.0.0.1"), nullptr);
}

TEST_F(BlacklistageClientServeur, UneEntreeQuiRevientPrendSaNouvellePlaceDansLOrdre) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 10);
  b->SetLimiteNombreEnregistrementBlackList(2);
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
  for (const char16_t* ip : {u"10.0.0.1", u"10.0.0.2", u"10.0.0.1", u"10.0.0.3"}) {
    GTick += 1;
    b->EnregistrerResultatEvenement(u"Connexion", ip, u"", true, u"r");
  }
  // 10.0.0.1 came back after 10.0.0.2: the full table let 10.0.0.2 go.
  auto liste = b->ListeIPPostesConnectes();
  EXPECT_EQ(liste.size(), 2u);
  EXPECT_EQ(Entree(liste, u"10.0.0.2"), nullptr);
  ASSERT_NE(Entree(liste, u"10.0.0.1"), nullptr);
  EXPECT_EQ(Entree(liste, u"10.0.0.1")->PointBlackList, 2u);
  EXPECT_EQ(Entree(liste, u"10.0.0.1")->TickcountDernierEvenement, GTick - 1);
  // Its new time counts for the silence too: forgotten once silent longer
  // than the permanence delay from then, not before.
  GTick += 600000 - 1;
  EXPECT_TRUE(Admis(*b, u"10.0.0.4"));
  EXPECT_NE(Entree(b->ListeIPPostesConnectes(), u"10.0.0.1"), nullptr);
  GTick += 1;
  EXPECT_TRUE(Admis(*b, u"10.0.0.4"));
  liste = b->ListeIPPostesConnectes();
  EXPECT_EQ(Entree(liste, u"10.0.0.1"), nullptr);
  EXPECT_NE(Entree(liste, u"10.0.0.3"), nullptr);
}

TEST_F(BlacklistageClientServeur, UneMemeEntreeParPair) {
  struct Cas {
    const char16_t* A;
    const char16_t* B;
    bool Partagee;
  } cas[] = {
      {u"10.0.0.1", u"::ffff:10.0.0.1", true},
      {u"2001:db8:1:2::1", u"2001:db8:1:2:ffff:ffff:ffff:ffff", true},
      {u"2001:db8:1:2::1", u"2001:db8:1:3::1", false},
      {u"10.0.0.1", u"10.0.0.2", false},
  };
  // One failure is recorded for each of the two addresses, with a limit of 2. If they share an
  // entry it holds 2 points and both are refused; otherwise each has 1 point and both pass. An
  // IPv4 address equals its mapped form, and an IPv6 address counts by its first 64 bits.
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.B));
    auto b = Creer();
    b->SetLimiteBlackListage(E::EntiteIP, 2);
    b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
    b->EnregistrerResultatEvenement(u"Connexion", c.A, u"", true, u"r");
    b->EnregistrerResultatEvenement(u"Connexion", c.B, u"", true, u"r");
    EXPECT_EQ(b->ListeIPPostesConnectes().size(), c.Partagee ? 1u : 2u);
    EXPECT_EQ(Admis(*b, c.A), !c.Partagee);
    EXPECT_EQ(Admis(*b, c.B), !c.Partagee);
  }
}

TEST_F(BlacklistageClientServeur, LeNomDEvenementSeCompareSansLaCasse) {
  auto b = Creer();
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
  // An undeclared name is ignored without an error, and no entry is made for the address.
  b->EnregistrerResultatEvenement(u"Inconnu", u"10.0.0.1", u"", true, u"r");
  EXPECT_TRUE(b->ListeIPPostesConnectes().empty());
  b->EnregistrerResultatEvenement(u"CONNEXION", u"10.0.0.1", u"", true, u"r");
  EXPECT_EQ(b->ListeIPPostesConnectes().size(), 1u);
  // Declaring again replaces the fields.
  b->DeclarerEvenement(u"connexion", false, false, 1, 0);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.2", u"", true, u"r");
  EXPECT_EQ(b->ListeIPPostesConnectes().size(), 1u);
  // The address is parsed even though the event no longer counts against anything, so malformed
  // text still throws.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0", u"", true, u"r"); }),
            u"\"10.0.0\" n'est pas une adresse IP valide.");
}

TEST_F(BlacklistageClientServeur, DesactiverLaBlacklisteRemetLesPointsAZero) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 3);
  b->DeclarerEvenement(u"Connexion", false, true, 2, 0);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  b->SetDesactiverLaBlackliste(true);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  // With the blacklist active, three failures at 2 points would make 6 against a limit of 3.
  // Disabled, the results bring the 2 points already held back to 0 instead of adding to them.
  EXPECT_EQ(Entree(b->ListeIPPostesConnectes(), u"10.0.0.1")->PointBlackList, 0u);
  EXPECT_TRUE(Admis(*b, u"10.0.0.1"));
  // Clearing removes the entries themselves, where disabling only emptied their points.
  b->EffacerBlacklist();
  EXPECT_TRUE(b->ListeIPPostesConnectes().empty());
}

TEST_F(BlacklistageClientServeur, LaPurgeOublieLesSilencieuxEtLibereLesPeines) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 1);
  b->SetValeurSortieBlacklistage(E::EntiteIP, 0);
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  GTick += 100000;
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.2", u"", true, u"r");
  GTick += 500001;  // 10.0.0.1 silent past the permanence delay, 10.0.0.2 past its exit delay
  b->PurgerBlackList();
  auto liste = b->ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].IP, Ip(u"10.0.0.2"));
  EXPECT_FALSE(liste[0].EnBlackListe);
  // If the purge stamped the entry, regular purges would keep silent peers in the table for longer
  // than the permanence delay.
  EXPECT_EQ(liste[0].TickcountDernierEvenement, GTick - 500001);  // the purge keeps the time
  EXPECT_EQ(Journal->Messages().back(),
            u"Déblacklistage - Purge de la blacklist (ceci concerne l'adresse IP 10.0.0.2)");
}

TEST_F(BlacklistageClientServeur, ChaqueAdmissionOublieLePlusAncienSilencieux) {
  auto b = Creer();
  b->SetLimiteBlackListage(E::EntiteIP, 10);
  b->DeclarerEvenement(u"Connexion", false, true, 1, 0);
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  GTick += 1;
  b->EnregistrerResultatEvenement(u"Connexion", u"10.0.0.2", u"", true, u"r");
  GTick += 600000;
  EXPECT_TRUE(Admis(*b, u"10.0.0.3"));  // 10.0.0.1 silent for 600001 ms
  auto liste = b->ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].IP, Ip(u"10.0.0.2"));
}

TEST_F(BlacklistageClientServeur, LaTraceDitChaqueApplicationDePoints) {
  QuorlinTest::TDossierTemporaire dossier;
  // The option is global to the process, so its value is kept and put back for the tests that
  // follow.
  const bool avant = OptionsCommunProduits.ActiverTraceBlacklistage;
  OptionsCommunProduits.ActiverTraceBlacklistage = true;
  {
    // A null journal is accepted here, and the trace is written all the same. The inner block
    // destroys the object before its file is read.
    TBlackListageClientServeur b({}, {}, TRef<IAdminJournalEvenement>(), dossier.CheminChaine(), &HorlogeEssai);
    b.SetLimiteBlackListage(E::EntiteIP, 5);
    b.SetLimiteBlackListage(E::EntiteMachine, 5);
    b.DeclarerEvenement(u"Connexion", true, true, 2, 0);
    b.EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"P\r\n1", true, u"r");
  }
  OptionsCommunProduits.ActiverTraceBlacklistage = avant;
  std::string texte;
  for (const auto& f : std::filesystem::directory_iterator(dossier.Chemin() / "BlacklistageServeur")) {
    std::ifstream in(f.path(), std::ios::binary);
    texte.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The line break in the workstation name comes out as the visible characters \r\n, so a name
  // sent by a peer cannot start a line of its own in the trace. With 2 points against a limit of
  // 5, the entity is not suspended.
  EXPECT_NE(texte.find("Suite à \"Connexion\", on a appliqué un malus de 2 sur le poste \"10.0.0.1 - P\\r\\n1\". "
                       "Cette entité n'est pas suspendue. Son nombre de points de blacklistage est de 2."),
            std::string::npos)
      << texte;
  // The same event is traced a second time for the address, with nothing after the dash as there
  // is no workstation.
  EXPECT_NE(texte.find("on a appliqué un malus de 2 sur l'IP \"10.0.0.1 - \""), std::string::npos) << texte;
}

// --- HTML --------------------------------------------------------------------------------

TEST_F(BlacklistageClientServeur, LaTableHTMLEchappeLesTextesDesPairs) {
  auto b = Creer();
  // An empty table still gives the header row and the closing tag, so the page can insert the text
  // as it is.
  EXPECT_EQ(b->ProduireChainePourAffichageHTMLBlackListIP(),
            u"<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center><TD class=titre width=74px>Heure</TD>"
            u"<TD class=titre width=240px>IP</TD><TD class=titre width=34px>Etat</TD>"
            u"<TD class=titre width=48px>Nb. sus.</TD><TD class=titreborddroit width=48px>Points</TD></TR></TABLE>");
  b->SetLimiteBlackListage(E::EntiteIP, 3);
  b->SetLimiteBlackListage(E::EntiteMachine, 3);
  b->DeclarerEvenement(u"Authentification", true, true, 2, 0);
  // The event counts against workstations too, but with an empty name only the address gets an
  // entry. Its 2 points stay under 3, so its row has a blank state cell.
  b->EnregistrerResultatEvenement(u"Authentification", u"2001:db8:1:2::7", u"", true, u"r");
  GTick += 1;
  b->EnregistrerResultatEvenement(u"Authentification", u"10.0.0.1", u"<script>alert(\"x\")</script>&", true, u"r");
  GTick += 1;
  b->EnregistrerResultatEvenement(u"Authentification", u"10.0.0.1", u"<script>alert(\"x\")</script>&", true, u"r");
  std::string html = U8(b->ProduireChainePourAffichageHTMLBlackListIP());
  // The hour shown depends on the clock, so that cell is replaced by a fixed mark before the
  // comparison. The pattern still requires two digits, a colon and two digits.
  html = std::regex_replace(html, std::regex("<TD class=contenubordgauche>\\d\\d:\\d\\d</TD>"), "<TD class=H>");
  // The rows go from the oldest entry to the newest. The IPv6 peer appears as its /64, which is
  // what the entry covers. The other two reached 4 points against 3 and show the S on red with one
  // suspension; the workstation name has its angle brackets, quotes and ampersand escaped.
  EXPECT_EQ(html,
            "<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center><TD class=titre width=74px>Heure</TD>"
            "<TD class=titre width=240px>IP</TD><TD class=titre width=34px>Etat</TD>"
            "<TD class=titre width=48px>Nb. sus.</TD><TD class=titreborddroit width=48px>Points</TD></TR>"
            "<TR><TD class=H><TD class=contenu>2001:db8:1:2::/64</TD>"
            "<TD align=\"center\" class=contenu>&nbsp;</TD><TD align=\"center\" class=contenu>0</TD>"
            "<TD align=\"center\" class=contenuborddroit>2</TD></TR>"
            "<TR><TD class=H><TD class=contenu>10.0.0.1</TD>"
            "<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD><TD align=\"center\" class=contenu>1</TD>"
            "<TD align=\"center\" class=contenuborddroit>4</TD></TR>"
            "<TR><TD class=H><TD class=contenu>10.0.0.1 - &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;</TD>"
            "<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD><TD align=\"center\" class=contenu>1</TD>"
            "<TD align=\"center\" class=contenuborddroit>4</TD></TR></TABLE>");
}

} // namespace BlacklistageClientServeurTest
