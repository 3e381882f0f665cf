// The console's settings of the outbox base: anyone served reads them, only
// a session allowed to configure the outbox base changes them or
// reinitialises the base.
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace ServiceASConfigBEETest {

using namespace Quorlin;
using QuorlinTest::MessageDe;

// One object plays both interfaces the service is given, so settings and initialisation land in
// the same fields. The test reads those fields directly to see whether a call got past the rights
// check.
class TBEEEssai : public TImplemente<TObjetInterfacable, IConfigurationArchivesBEE, IAdministrationBaseBEE> {
  QL_CLASSE(TBEEEssai, TObjetInterfacable)
public:
  void SetCheminSauvegardesNetBase(const String& AChemin) override { Archives = AChemin; }
  String GetCheminSauvegardesNetBase() override { return Archives; }
  void SetCheminMonofichierPrecedent(const String& AChemin) override { Precedent = AChemin; }
  String GetCheminMonofichierPrecedent() override { return Precedent; }
  bool LaBEEEstVide() override { return Vide; }
  void InitialiserBEE(const String& AChemin) override {
    // Throws before the assignment, so a failed call leaves Initialisee as it was. The test
    // compares this text with what the caller of the service receives.
    if (AChemin.empty()) throw Exception(u"Archive introuvable");
    Initialisee = AChemin;
  }

  String Archives = u"/var/lib/quorlin/SauvegardesBEE";
  String Precedent = u"/srv/ancien";
  String Initialisee;
  bool Vide = true;
};

class TAccesSessionBEE : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionBEE, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  // Stays null until TServiceBEEServi::Session fills it; null stands for a call made with no
  // session.
  TRef<ISessionUtilisateur> Session;
};

// Member order matters: Service is built from Proxies, Acces and BEE, so they must be declared
// before it. Being last, it is also the first released.
struct TServiceBEEServi {
  TRef<TBEEEssai> BEE{Nouveau<TBEEEssai>()};
  TRef<TAccesSessionBEE> Acces{Nouveau<TAccesSessionBEE>()};
  TListeProxiesServicesInvocables Proxies;
  // BEE is passed twice, each cast choosing the interface that parameter expects.
  TRef<TServiceASConfigBEERoduruzivaVN> Service{Nouveau<TServiceASConfigBEERoduruzivaVN>(
      &Proxies, Acces.Get(), static_cast<IConfigurationArchivesBEE*>(BEE.Get()),
      static_cast<IAdministrationBaseBEE*>(BEE.Get()))};

  // A console's session whose server-administration right has this mask.
  void Session(uint8_t AMasque) {
    TRef<TSessionUtilisateur> s(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientExecutable, TGUID::Nouveau(), TGUID(),
        Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
        TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
    s->AjouterExtension(IDroitAdministrationServeur::IID,
                        TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(AMasque)).Get());
    // Replaces whatever session was current, so the next call on the same service is judged by the
    // new mask.
    Acces->Session = TRef<ISessionUtilisateur>(static_cast<ISessionUtilisateur*>(s.Get()));
  }
};

TEST(ServiceASConfigBEE, ReadersForEveryoneChangesForTheOutboxRight) {
  TServiceBEEServi s;
  // Nothing in the fixture registers the service by hand: building it with the list must be enough
  // to find it by its IID.
  EXPECT_TRUE(s.Proxies.GetProxy(IServiceASConfigBEERoduruzivaVN::IID));
  // Administers the server but may not configure the outbox base.
  s.Session(0b10);
  EXPECT_EQ(s.Service->GetEmplacementArchivesBEE(), u"/var/lib/quorlin/SauvegardesBEE");
  EXPECT_EQ(s.Service->GetEmplacementMonofichierPrecedent(), u"/srv/ancien");
  EXPECT_TRUE(s.Service->LaBEEEstVide());
  // The lambdas hold s by reference, so the same three calls can be run again after each change of
  // session.
  const std::function<void()> changements[] = {
      [&] { s.Service->SetEmplacementArchivesBEE(u"/autre"); },
      [&] { s.Service->SetEmplacementMonofichierPrecedent(u"/autre"); },
      [&] { s.Service->InitialiserBEE(u"/autre/emails.archbee"); },
  };
  for (const auto& changement : changements) EXPECT_EQ(MessageDe(changement), u"Droits insuffisants");
  // Having no session must end in the same refusal as having one without the right, not in a null
  // access.
  s.Acces->Session = nullptr;
  for (const auto& changement : changements) EXPECT_EQ(MessageDe(changement), u"Droits insuffisants");
  // Read from the stub rather than through the service, which shows that the six refused calls
  // never reached it.
  EXPECT_EQ(s.BEE->Archives, u"/var/lib/quorlin/SauvegardesBEE");
  EXPECT_EQ(s.BEE->Precedent, u"/srv/ancien");
  EXPECT_EQ(s.BEE->Initialisee, u"");

  // Bit 0 alone is enough: 0b01 is accepted where 0b10 was refused.
  s.Session(0b01);
  for (const auto& changement : changements) changement();
  EXPECT_EQ(s.Service->GetEmplacementArchivesBEE(), u"/autre");
  EXPECT_EQ(s.Service->GetEmplacementMonofichierPrecedent(), u"/autre");
  EXPECT_EQ(s.BEE->Initialisee, u"/autre/emails.archbee");
  // The manager's failures reach the console as they are.
  EXPECT_EQ(MessageDe([&] { s.Service->InitialiserBEE(u""); }), u"Archive introuvable");
}

} // namespace ServiceASConfigBEETest
