/*
 * Checks how a publisher delivers events along a tree of path segments, how it mutes paths, and
 * when it frees the nodes of that tree. Small recording subscribers write their calls to a shared
 * journal, so one comparison of the journal proves who was called, in what order and with which
 * remaining segments. Subscriptions go through the root node with a path and the index of its last
 * segment, while notification, muting and unsubscribing go through the publisher. Node counts
 * taken from the root then show whether anything was left behind.
 */
#include "foundation/Publisher.h"
#include "foundation/Type_PublishSubscribeStd.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorlin;

namespace PublisherTest {

namespace {

using Chemin = std::vector<String>;

// Every call of every subscriber goes to one journal, in call order, as
// "name:segment/segment".
struct TJournal {
  std::vector<std::string> FAppels;
};

// A subscriber that records its calls. It holds the journal by reference, so the journal must be
// declared before it and outlive it.
class TAbonne {
public:
  TAbonne(TJournal& AJournal, std::string ANom) : FJournal(AJournal), FNom(std::move(ANom)) {}

  // AEvenement holds only the segments below the node subscribed to, so a subscriber on the exact
  // path writes just its name and a colon, as in "B:". AArg, when not null, must point to an int,
  // which serves as a call counter.
  void SurEvenement(TPublisher* ASender, std::span<const String> AEvenement, void* AArg) {
    std::string texte = FNom + ":";
    for (size_t i = 0; i < AEvenement.size(); ++i) texte += (i ? "/" : "") + U8(AEvenement[i]);
    FJournal.FAppels.push_back(texte);
    FEmetteur = ASender;
    if (AArg) ++*static_cast<int*>(AArg);
    // The action runs last, so the call is already in the journal and counted even if the action
    // throws or changes the subscriptions.
    if (FAction) FAction();
  }
  // The callback is bound to this object's address, so the object must stay in place while
  // subscribed. Two results of Callback() for the same object compare equal, which the tests rely
  // on to detect duplicates and to unsubscribe.
  TypeCallbackNotification Callback() { return TypeCallbackNotification::De<&TAbonne::SurEvenement>(this); }

  std::function<void()> FAction;
  TPublisher* FEmetteur = nullptr;

private:
  TJournal& FJournal;
  std::string FNom;
};

// Counts the node itself as well as its descendants, so a tree reduced to its root gives 1.
size_t NombreNoeuds(const TNoeudEvenement* ANoeud) {
  size_t n = 1;
  for (size_t i = 0; i < ANoeud->NbSuffixes(); ++i) n += NombreNoeuds(ANoeud->Suffixe(i));
  return n;
}

} // namespace

TEST(Publisher, NotifieDuPlusPrecisALaRacine) {
  TPublisher p;
  TJournal j;
  TAbonne racine(j, "R"), x(j, "A"), xy(j, "B"), xy2(j, "B2"), autre(j, "Z");
  ASSERT_TRUE(p.AbonnerATout(racine.Callback()));
  // The index is that of the path's last segment: 0 for one segment, 1 for two. It is not the
  // segment count.
  ASSERT_TRUE(p.Racine()->Ajouter(Chemin{u"X"}, 0, x.Callback()));
  ASSERT_TRUE(p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, xy.Callback()));
  ASSERT_TRUE(p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, xy2.Callback()));
  ASSERT_TRUE(p.Racine()->Ajouter(Chemin{u"Z"}, 0, autre.Callback()));

  // Each subscriber sees the segments below its own node; within a node,
  // subscription order.
  int compteur = 0;
  p.Notifier(Chemin{u"X", u"Y", u"W"}, &compteur);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"B:W", "B2:W", "A:Y/W", "R:X/Y/W"}));
  EXPECT_EQ(compteur, 4);
  EXPECT_EQ(racine.FEmetteur, &p);

  j.FAppels.clear();
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"B:", "B2:", "A:Y", "R:X/Y"}));

  j.FAppels.clear();
  // No node exists for "Q", so only the root's subscriber hears it. An empty path also reaches the
  // root, with no segments left to pass on.
  p.Notifier(Chemin{u"Q"}, nullptr);
  p.Notifier(Chemin{}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"R:Q", "R:"}));
}

TEST(Publisher, AbonnementUnique) {
  TPublisher p;
  TJournal j;
  TAbonne a(j, "A"), b(j, "B");
  EXPECT_TRUE(p.AbonnerATout(a.Callback()));
  EXPECT_FALSE(p.AbonnerATout(a.Callback()));
  EXPECT_TRUE(p.AbonnerATout(b.Callback()));  // same method, other object
  // An empty path with last index -1 designates the root, so this is the same subscription as
  // AbonnerATout and is refused as a duplicate.
  EXPECT_FALSE(p.Racine()->Ajouter(Chemin{}, -1, a.Callback()));
  EXPECT_TRUE(p.Racine()->Ajouter(Chemin{u"X"}, 0, a.Callback()));
  EXPECT_FALSE(p.Racine()->Ajouter(Chemin{u"X"}, 0, a.Callback()));
  // A is subscribed on two nodes and is called once for each: first at "X" with nothing left, then
  // at the root with "X".
  p.Notifier(Chemin{u"X"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"A:", "A:X", "B:X"}));
}

TEST(Publisher, DesactivationDUnPrefixe) {
  TPublisher p;
  TJournal j;
  TAbonne racine(j, "R"), xy(j, "B");
  p.AbonnerATout(racine.Callback());
  p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, xy.Callback());

  // Deactivations are counted per node, so the second call brings "X" to 2. While the count is
  // above zero, events at or below "X" are dropped entirely.
  p.ActivationEvenement(Chemin{u"X"}, false);
  p.ActivationEvenement(Chemin{u"X"}, false);
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  p.Notifier(Chemin{u"X"}, nullptr);
  EXPECT_TRUE(j.FAppels.empty());  // not even the root's subscribers
  p.Notifier(Chemin{u"Z"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"R:Z"}));

  // Two deactivations need two reactivations.
  j.FAppels.clear();
  // The count goes from 2 to 1, which is still enough to mute the path. Only the next reactivation
  // brings it back to 0.
  p.ActivationEvenement(Chemin{u"X"}, true);
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  EXPECT_TRUE(j.FAppels.empty());
  p.ActivationEvenement(Chemin{u"X"}, true);
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"B:", "R:X/Y"}));

  // The root itself can be silenced.
  j.FAppels.clear();
  p.ActivationEvenement(Chemin{}, false);
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  EXPECT_TRUE(j.FAppels.empty());
}

TEST(Publisher, ArbreNettoye) {
  TPublisher p;
  TJournal j;
  TAbonne a(j, "A");

  // A path without subscribers leaves nothing once reactivated.
  p.ActivationEvenement(Chemin{u"X", u"Y", u"Z"}, false);
  // Deactivating creates the missing nodes to hold the count: the root plus X, Y and Z make 4.
  EXPECT_EQ(NombreNoeuds(p.Racine()), 4u);
  // Niveau is the number of segments, 3 here, whereas Ajouter would take index 2 for the same
  // path.
  EXPECT_EQ(p.Racine()->Suffixe(0)->Suffixe(0)->Suffixe(0)->Niveau(), 3);
  p.ActivationEvenement(Chemin{u"X", u"Y", u"Z"}, true);
  EXPECT_EQ(NombreNoeuds(p.Racine()), 1u);

  // Reactivating a path never deactivated leaves it counted at -1: one later
  // deactivation keeps it active.
  p.ActivationEvenement(Chemin{u"X"}, true);
  // The node has neither callback nor child, but its nonzero count keeps it in the tree.
  ASSERT_EQ(NombreNoeuds(p.Racine()), 2u);
  EXPECT_EQ(p.Racine()->Suffixe(0)->NbDesactivations(), -1);
  p.Racine()->Ajouter(Chemin{u"X"}, 0, a.Callback());
  // This moves the count from -1 to 0, so "X" is still active and A receives the next event.
  p.ActivationEvenement(Chemin{u"X"}, false);
  p.Notifier(Chemin{u"X"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"A:"}));
  // The node stays while it carries a callback.
  EXPECT_TRUE(p.Desabonner(a.Callback(), Chemin{u"X"}));
  // With the count at 0 and the last callback gone, nothing holds the node any more.
  EXPECT_EQ(NombreNoeuds(p.Racine()), 1u);
  EXPECT_FALSE(p.Desabonner(a.Callback(), Chemin{u"X"}));

  // Unsubscribing the deepest callback frees the nodes above it that no
  // longer serve, and only those.
  TAbonne b(j, "B");
  p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, a.Callback());
  p.Racine()->Ajouter(Chemin{u"X", u"Y", u"Z"}, 2, a.Callback());
  p.Racine()->Ajouter(Chemin{u"X", u"Y", u"Z"}, 2, b.Callback());
  // A is already subscribed here, so this adds nothing. That is why a single removal of A leaves
  // just B's callback on the node.
  p.Racine()->Ajouter(Chemin{u"X", u"Y", u"Z"}, 2, a.Callback());
  EXPECT_TRUE(p.Desabonner(a.Callback(), Chemin{u"X", u"Y", u"Z"}));
  EXPECT_EQ(p.Racine()->Suffixe(0)->Suffixe(0)->Suffixe(0)->Callbacks().size(), 1u);
  EXPECT_TRUE(p.Desabonner(b.Callback(), Chemin{u"X", u"Y", u"Z"}));
  // Z is freed, but Y still carries A's callback and X leads to Y, so the root, X and Y remain.
  EXPECT_EQ(NombreNoeuds(p.Racine()), 3u);
  EXPECT_TRUE(p.Desabonner(a.Callback(), Chemin{u"X", u"Y"}));
  EXPECT_EQ(NombreNoeuds(p.Racine()), 1u);
}

TEST(Publisher, DesabonnerSurLePlusLongPrefixeExistant) {
  TPublisher p;
  TJournal j;
  TAbonne a(j, "A");
  p.Racine()->Ajouter(Chemin{u"X"}, 0, a.Callback());
  // No node of its own for ["X","Y"]: acts on ["X"], even while deactivated.
  p.ActivationEvenement(Chemin{u"X"}, false);
  EXPECT_TRUE(p.Desabonner(a.Callback(), Chemin{u"X", u"Y"}));
  // The node lost its callback above but stayed because of its count of 1. Returning to 0 is what
  // frees it, hence the single node expected below.
  p.ActivationEvenement(Chemin{u"X"}, true);
  p.Notifier(Chemin{u"X"}, nullptr);
  EXPECT_TRUE(j.FAppels.empty());
  EXPECT_EQ(NombreNoeuds(p.Racine()), 1u);

  p.AbonnerATout(a.Callback());
  EXPECT_TRUE(p.Desabonner(a.Callback(), Chemin{}));
  EXPECT_TRUE(p.Racine()->Callbacks().empty());
}

TEST(Publisher, Segments) {
  // The expected hash is the length shifted by 24 bits plus the last three characters, shifted by
  // 0, 8 and 16 bits from the last one backwards. "ab" gives (2 << 24) + 'b' + ('a' << 8). The
  // parts are added, not masked: with characters of 0xFFFF they overlap, carry into one another
  // and wrap modulo 2^32.
  struct Cas { const char16_t* segment; uint32_t hash; };
  const Cas cas[] = {
      {u"", 0},
      {u"a", (1u << 24) + 'a'},
      {u"ab", (2u << 24) + 'b' + ('a' << 8)},
      {u"xabc", (4u << 24) + 'c' + ('b' << 8) + ('a' << 16)},
      {u"\uFFFF\uFFFF\uFFFF", (3u << 24) + 0xFFFF + (0xFFFFu << 8) + (0xFFFFu << 16)},
  };
  for (const Cas& c : cas) EXPECT_EQ(static_cast<uint32_t>(HashContenu(c.segment)), c.hash);
  EXPECT_NE(HashContenu(u"ab"), HashContenu(u"ba"));

  // Same hash, other text; and case counts.
  TPublisher p;
  TJournal j;
  TAbonne a(j, "A"), b(j, "B"), c(j, "C");
  // Both have length 4 and end in "yab", and the first letter does not enter the hash. The tree
  // must therefore compare the text as well, or these two segments would share a node.
  ASSERT_EQ(HashContenu(u"xyab"), HashContenu(u"zyab"));
  p.Racine()->Ajouter(Chemin{u"xyab"}, 0, a.Callback());
  p.Racine()->Ajouter(Chemin{u"zyab"}, 0, b.Callback());
  p.Racine()->Ajouter(Chemin{u"XYAB"}, 0, c.Callback());
  EXPECT_EQ(p.Racine()->NbSuffixes(), 3u);
  p.Notifier(Chemin{u"zyab"}, nullptr);
  // "XYab" matches none of the three nodes because case counts, so it adds nothing to the journal.
  p.Notifier(Chemin{u"XYab"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"B:"}));
}

TEST(Publisher, ExceptionDUnAbonneArreteLaNotification) {
  TPublisher p;
  TJournal j;
  TAbonne racine(j, "R"), a(j, "A"), b(j, "B");
  p.AbonnerATout(racine.Callback());
  p.Racine()->Ajouter(Chemin{u"X"}, 0, a.Callback());
  p.Racine()->Ajouter(Chemin{u"X"}, 0, b.Callback());
  a.FAction = [] { throw EInvalidOperation(u"échec"); };
  // The exception passes through Notifier to the caller. B, next on the same node, and R at the
  // root are then not called.
  EXPECT_THROW(p.Notifier(Chemin{u"X"}, nullptr), EInvalidOperation);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"A:"}));
}

TEST(Publisher, AbonnementsChangesPendantUneNotification) {
  TPublisher p;
  TJournal j;
  TAbonne racine(j, "R"), a(j, "A"), b(j, "B"), nouveau(j, "N");
  p.AbonnerATout(racine.Callback());
  p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, a.Callback());
  p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, b.Callback());
  // A removes B and itself (freeing the nodes it stood on) and subscribes a
  // newcomer: the running notification goes on as it started.
  a.FAction = [&] {
    p.Desabonner(b.Callback(), Chemin{u"X", u"Y"});
    p.Desabonner(a.Callback(), Chemin{u"X", u"Y"});
    p.Racine()->Ajouter(Chemin{u"X", u"Y"}, 1, nouveau.Callback());
  };
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  // B is still called although A removed it, and N is not called although it was added in time:
  // the set of callbacks is settled before the first call.
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"A:", "B:", "R:X/Y"}));

  j.FAppels.clear();
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"N:", "R:X/Y"}));

  // A subscriber that leaves during a notification leaves no node behind.
  nouveau.FAction = [&] { p.Desabonner(nouveau.Callback(), Chemin{u"X", u"Y"}); };
  p.Notifier(Chemin{u"X", u"Y"}, nullptr);
  // R's subscription sits on the root, so the root alone remains.
  EXPECT_EQ(NombreNoeuds(p.Racine()), 1u);
}

TEST(Publisher, InhibitionDesEvenementsApi) {
  TPublisherStd p;
  TJournal j;
  TAbonne racine(j, "R"), api(j, "A");
  p.AbonnerATout(racine.Callback());
  p.Racine()->Ajouter(Chemin{u"API", u"Table"}, 1, api.Callback());

  // Inhibition is counted too: two calls here need two releases below. It covers "API" and what
  // lies under it, even for root subscribers, while "PARAMBASE" still gets through.
  p.InhiberEvenementsBase();
  p.InhiberEvenementsBase();
  p.Notifier(Chemin{u"API", u"Table", u"Ligne"}, nullptr);
  p.Notifier(Chemin{u"API"}, nullptr);
  p.Notifier(Chemin{u"PARAMBASE"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"R:PARAMBASE"}));

  j.FAppels.clear();
  p.DesinhiberEvenementsBase();
  p.Notifier(Chemin{u"API", u"Table"}, nullptr);
  EXPECT_TRUE(j.FAppels.empty());
  p.DesinhiberEvenementsBase();
  p.Notifier(Chemin{u"API", u"Table"}, nullptr);
  EXPECT_EQ(j.FAppels, (std::vector<std::string>{"A:", "R:API/Table"}));
}

TEST(Publisher, NomOperation) {
  EXPECT_EQ(U8(NomOperation(TypeOperation::cNotifGenerique)), "cNotifGenerique");
  EXPECT_EQ(U8(NomOperation(TypeOperation::cNotifApresModification)), "cNotifApresModification");
  EXPECT_EQ(U8(NomOperation(TypeOperation::cNotifApresSuppression)), "cNotifApresSuppression");
}

}  // namespace PublisherTest
