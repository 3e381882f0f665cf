/*
 * Checks that finalising an application tells the subscribers of its closing, once and before the
 * services are removed, and that the removal happens even when a subscriber throws. Subscribers
 * register through the invoker of the global event service, which Initialiser puts into the
 * dictionary. TAbonneFermeture records what it sees during the call, and the tests read it after
 * Finaliser. The fixture resets the process-wide dictionary and its owner thread around each test.
 */
#include "application/ApplicationQuorlin.h"
#include "foundation/GestionIcu.h"
#include "serialisation/ImplGestionGlobaleEvenements.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace GestionGlobaleEvenementsApplicationTest {

namespace {

// Notes the closing notification, and what is still registered when it comes.
class TAbonneFermeture {
public:
  explicit TAbonneFermeture(TApplicationQuorlin* AApplication) : FApplication(AApplication) {}
  void Fermeture() {
    // Counted before the possible throw, so a subscriber that refuses still shows its call.
    ++Appels;
    // Read during the call, because once Finaliser is over the service is gone either way and the
    // order could no longer be told.
    IcuEncoreLa = FApplication->DictionnaireExtensions()->Connait(IGestionIcu::IID);
    if (Lever) throw EAbort(u"refus de fermer");
  }
  // The result is bound to this object's address, so a subscriber must stay alive and in place
  // until the notification is over.
  TNotifFermetureApplication Methode() {
    return TypePtrMethode<>::De<&TAbonneFermeture::Fermeture>(this);
  }
  int Appels = 0;
  bool IcuEncoreLa = false;
  bool Lever = false;

private:
  TApplicationQuorlin* FApplication;
};

class ApplicationGestionGlobaleEvenements : public ::testing::Test {
protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    Application.reset(new TApplicationQuorlin(nullptr, nullptr, true));
  }
  void TearDown() override {
    // The application goes first, while the dictionary that holds its services still exists.
    Application.reset();
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  std::unique_ptr<TApplicationQuorlin> Application;
};

} // namespace

TEST_F(ApplicationGestionGlobaleEvenements, FermetureNotifieeUneFoisAvantLesRetraits) {
  Application->Initialiser();
  TRef<IGestionGlobaleEvenements> evenements = Application->GestionGlobaleEvenements();
  ASSERT_TRUE(evenements);
  // Two modules asking for the same notification type share its subscribers.
  auto module1 = evenements->GetGestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  auto module2 = evenements->GetGestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  TAbonneFermeture a(Application.get()), b(Application.get());
  EXPECT_TRUE(module1->Abonner(a.Methode(), false));
  EXPECT_TRUE(module2->Abonner(b.Methode(), false));
  // One subscriber came through each variable, yet the first counts both: the list belongs to the
  // notification type and not to the caller.
  EXPECT_EQ(module1->NbAbonnes(), 2);
  // The test lets go of its references before the finalisation, so the subscriptions must be kept
  // by the registered service alone.
  module1 = nullptr;
  module2 = nullptr;
  evenements = nullptr;

  Application->Finaliser();
  EXPECT_EQ(a.Appels, 1);
  EXPECT_EQ(b.Appels, 1);
  EXPECT_TRUE(a.IcuEncoreLa);
  for (const TGUID& guid : {IGestionGlobaleEvenements::IID, IGestionIcu::IID})
    EXPECT_FALSE(Application->DictionnaireExtensions()->Connait(guid));
}

TEST_F(ApplicationGestionGlobaleEvenements, SansAbonneEtSansInitialisation) {
  // Never initialised: nothing to notify, nothing raised.
  EXPECT_NO_THROW(Application->Finaliser());
  // Initialised, no subscriber: nothing happens.
  Application->Initialiser();
  EXPECT_NO_THROW(Application->Finaliser());
  // The service registered by the second Initialiser is removed even though there was nobody to
  // notify.
  EXPECT_FALSE(Application->DictionnaireExtensions()->Connait(IGestionGlobaleEvenements::IID));
}

// The first failing subscriber stops the others and its exception reaches
// the finalisation, which still removes the services.
TEST_F(ApplicationGestionGlobaleEvenements, AbonneQuiEchoue) {
  Application->Initialiser();
  TAbonneFermeture a(Application.get()), b(Application.get()), c(Application.get());
  // The failing subscriber is the middle one: a shows that earlier calls took place, c that later
  // ones are given up.
  b.Lever = true;
  {
    auto inv = Application->GestionGlobaleEvenements()->GetGestionnaire()->GetInvocateur<TNotifFermetureApplication>();
    for (auto* x : {&a, &b, &c}) inv->Abonner(x->Methode(), false);
  }
  // The exception reaches the caller with its own type, and the checks below show that the
  // services were removed before it left Finaliser.
  EXPECT_THROW(Application->Finaliser(), EAbort);
  EXPECT_EQ(a.Appels, 1);
  EXPECT_EQ(b.Appels, 1);
  EXPECT_EQ(c.Appels, 0);
  EXPECT_FALSE(Application->DictionnaireExtensions()->Connait(IGestionGlobaleEvenements::IID));
  EXPECT_FALSE(Application->DictionnaireExtensions()->Connait(IGestionIcu::IID));
}

TEST(GestionGlobaleEvenements, ClasseSeule) {
  TRef<IGestionGlobaleEvenements> g(Nouveau<TGestionGlobaleEvenements>());
  ASSERT_TRUE(g->GetGestionnaire());
  // This mode gives up the remaining calls at the first exception, which is why the third
  // subscriber above is never reached.
  EXPECT_EQ(g->GetGestionnaire()->GestionException(), TypeGestionExceptionInvocationMultiple::geiAbandonner);
}

}  // namespace GestionGlobaleEvenementsApplicationTest
