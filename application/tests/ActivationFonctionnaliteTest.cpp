/*
 * Checks the server's feature set against an in-memory persistence and a subscriber that records
 * what it is sent. The set is read from the persistence when the server is built, and
 * SetActivation then saves it and sends it whole to subscribers. NotifierInitialisation sends the
 * same list without a change being made. The persistence and the invoker manager may each be null,
 * so a test supplies only the side it observes.
 */
#include "application/ActivationFonctionnalite.h"

#include <gtest/gtest.h>

#include "tests/support/PersistanceMemoire.h"

using namespace Quorlin;

namespace ActivationFonctionnaliteTest {
using QuorlinTest::TPersistanceMemoire;

namespace {

// Keeps each notification as a separate entry, so the tests can check how many were sent as well
// as what each one held.
class TClientEssai : public TImplemente<TObjetInterfacable, INotifCSActivationFonctionnalite> {
  QL_CLASSE(TClientEssai, TObjetInterfacable)
public:
  void SurModification(const std::vector<String>& AFonctionnalitesActives) override {
    Recus.push_back(AFonctionnalitesActives);
  }
  std::vector<std::vector<String>> Recus;
};

using Liste = std::vector<String>;

TEST(ActivationFonctionnalite, LectureDesReglages) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><ACTIVATIONFONCTIONALITE VERSION=\"1\"><FONCTIONALITE identifiant=\"b\"/>"
      u"<AUTRE identifiant=\"x\"/><FONCTIONALITE identifiant=\"\"/><FONCTIONALITE identifiant=\"b\"/>"
      u"</ACTIVATIONFONCTIONALITE></ROOT>"));
  TRef<TActivationFonctionnaliteServeur> a(Nouveau<TActivationFonctionnaliteServeur>(p.Get(), nullptr));
  // The three FONCTIONALITE elements give two entries, because the repeated b is merged, and the
  // AUTRE element is skipped although it has an identifier.
  EXPECT_EQ(a->Actives(), (Liste{u"", u"b"}));

  // Only the shared document has the element: nobody chose anything here.
  TRef<TPersistanceMemoire> partage(Nouveau<TPersistanceMemoire>(
      u"<ROOT/>", u"<ROOT><ACTIVATIONFONCTIONALITE><FONCTIONALITE identifiant=\"z\"/></ACTIVATIONFONCTIONALITE></ROOT>"));
  TRef<TActivationFonctionnaliteServeur> b(Nouveau<TActivationFonctionnaliteServeur>(partage.Get(), nullptr));
  EXPECT_TRUE(b->Actives().empty());
}

TEST(ActivationFonctionnalite, ChaqueChangementEstEnregistreEtDiffuseEnEntier) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  TRef<TClientEssai> client(Nouveau<TClientEssai>());
  gestionnaire.GetInvocateur<INotifCSActivationFonctionnalite>()->Abonner(client.Get(), false);
  TRef<TActivationFonctionnaliteServeur> a(Nouveau<TActivationFonctionnaliteServeur>(p.Get(), &gestionnaire));
  IActivationFonctionnalite* i = a.Get();

  struct Etape {
    const char16_t* Id;
    bool Actif;
    bool Change;
    Liste Apres;
  };
  // Each row starts from the set left by the row before it. Change is the expected return value
  // only: adding b again and removing absent both return false, yet are still saved and broadcast.
  const Etape etapes[] = {
      {u"b", true, true, {u"b"}},
      {u"a\"<&", true, true, {u"a\"<&", u"b"}},
      {u"b", true, false, {u"a\"<&", u"b"}},
      {u"absent", false, false, {u"a\"<&", u"b"}},
      {u"b", false, true, {u"a\"<&"}},
  };
  int n = 0;
  for (const Etape& e : etapes) {
    SCOPED_TRACE(U8(e.Id));
    EXPECT_EQ(i->SetActivation(e.Id, e.Actif), e.Change);
    ++n;
    // The count matches from the first step on, so building the server neither saved nor notified.
    EXPECT_EQ(p->FSauvegardes, n);
    ASSERT_EQ(static_cast<int>(client->Recus.size()), n);
    EXPECT_EQ(client->Recus.back(), e.Apres);
  }
  EXPECT_TRUE(i->GetActivation(u"a\"<&"));
  EXPECT_FALSE(i->GetActivation(u"b"));
  EXPECT_EQ(p->Texte(), u"<ROOT><ACTIVATIONFONCTIONALITE VERSION=\"1\"><FONCTIONALITE identifiant=\"a&quot;&lt;&amp;\"/>"
                        u"</ACTIVATIONFONCTIONALITE></ROOT>");
  // What was saved is what a restart reads.
  TRef<TActivationFonctionnaliteServeur> relu(Nouveau<TActivationFonctionnaliteServeur>(p.Get(), nullptr));
  EXPECT_EQ(relu->Actives(), (Liste{u"a\"<&"}));
}

TEST(ActivationFonctionnalite, UnClientQuiArriveRecoitToutLEnsemble) {
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  TRef<TActivationFonctionnaliteServeur> a(Nouveau<TActivationFonctionnaliteServeur>(nullptr, &gestionnaire));
  // Added before the client subscribes, so it misses these three broadcasts. Its single entry must
  // come from the greeting, sorted although the order here is c, a, b.
  for (const char16_t* id : {u"c", u"a", u"b"}) a->SetActivation(id, true);
  TRef<TClientEssai> client(Nouveau<TClientEssai>());
  gestionnaire.GetInvocateur<INotifCSActivationFonctionnalite>()->Abonner(client.Get(), false);
  TRef<INotifieurInitialisation> notifieur(a.Get());
  notifieur->NotifierInitialisation(nullptr);
  ASSERT_EQ(client->Recus.size(), 1u);
  EXPECT_EQ(client->Recus[0], (Liste{u"a", u"b", u"c"}));
}

} // namespace
} // namespace ActivationFonctionnaliteTest
