/*
 * Checks how a process takes over the services that its peer offers across a link. The owning side
 * is filled first, with a proxy-management service, a trial service and a notification; the
 * calling side then fetches that set through an invoker into its own list and multicast manager.
 * The invoker hands the request bytes straight to the owner's list, so calls are really serialised
 * although no transport is involved.
 */
#include "serialisation/ServiceGestionProxies.h"

#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"

#include <gtest/gtest.h>

namespace Quorlin {
struct IServiceEssaiLien : IInterface {
  // One argument and one result, so a single remote call exercises both the request and the reply.
  QL_INTERFACE(IServiceEssaiLien, IInterface, "{7D1E2F30-4A5B-4C6D-8E9F-A0B1C2D3E4F5}")
  virtual int32_t Doubler(int32_t A) = 0;
};
QL_SERVICE_INVOCABLE(IServiceEssaiLien, (Doubler, A))

struct INotifEssaiLien : IInterface {
  QL_INTERFACE(INotifEssaiLien, IInterface, "{8E2F3A41-5B6C-4D7E-9FA0-B1C2D3E4F506}")
  virtual void SurChangement(int32_t AValeur) = 0;
};
QL_SERVICE_INVOCABLE(INotifEssaiLien, (SurChangement, AValeur))
} // namespace Quorlin

namespace ServiceGestionProxiesTest {

using namespace Quorlin;

namespace {

// The owner declares its proxies for this client type and the invoker announces the same one; the
// two have to agree for the peer to be offered them.
constexpr uint32_t TypeClientPair = 1;

class TServiceEssaiLien : public TImplemente<TServiceInvocable, IServiceEssaiLien> {
  QL_CLASSE(TServiceEssaiLien, TServiceInvocable)
public:
  TServiceEssaiLien(TListeProxiesServicesInvocables* AListe, uint32_t ATypesDeClient)
      : TImplemente(AListe), FTypesDeClient(ATypesDeClient) {}
  int32_t Doubler(int32_t A) override { return 2 * A; }

protected:
  // FTypesDeClient must already be set when this runs, because it becomes the proxy's mask of
  // admitted client types.
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiLien>(0));
    AjouterProxy(ProxyGenerique(info.Get(), FTypesDeClient, false).Get());
  }

private:
  uint32_t FTypesDeClient;
};

// The peer's constraints: refused or accepted.
class TContraintesEssai : public TImplemente<TServiceInvocable, IServiceVerificationContraintesApplicatives> {
  QL_CLASSE(TContraintesEssai, TServiceInvocable)
public:
  TContraintesEssai(TListeProxiesServicesInvocables* AListe, bool ARefuser) : TImplemente(AListe), FRefuser(ARefuser) {}
  void VerifierContraintesApplicatives() override {
    // Counted before the refusal, so that a check that throws is counted as well.
    ++Verifications;
    if (FRefuser) throw EInvalidOperation(u"version du client trop ancienne");
  }
  int Verifications = 0;

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceVerificationContraintesApplicatives>(0));
    // Declared for all client types, so the check does not depend on which type the invoker
    // announces.
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  bool FRefuser;
};

class TLienEssai : public TImplemente<TObjetInterfacable, IAvecGestionDonneesAnnexes> {
  QL_CLASSE(TLienEssai, TObjetInterfacable)
public:
  TLienEssai() : TImplemente(true), Gestion(Nouveau<TGestionDonneesAnnexesComposee>()) {}
  // Hands out the same manager at each call; its concrete class is what the first test looks for
  // on the calling side.
  TRef<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return Gestion; }
  TRef<IGestionDonneesAnnexes> Gestion;
};

// The link to the owning process: every call runs there at once.
class TInvocateurDirect : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurDirect, TObjetInterfacable)
public:
  explicit TInvocateurDirect(TListeProxiesServicesInvocables* AListe)
      : TImplemente(true), FListe(AListe), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TypeClientPair; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  // Runs the method on the owner's list before returning, so AReponse is complete on return and an
  // exception thrown by the service reaches the caller directly.
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool) override {
    AReponse = FListe->InvoquerService(AGuidService, AIndiceMethode, AParametres, {}, nullptr, FContexte.Get(),
                                       AAutorisations, TypeClientPair);
  }

private:
  // A plain pointer: the owner's list has to outlive the invoker.
  TListeProxiesServicesInvocables* FListe;
  TRef<IContexteSerialisation> FContexte;
};

class TFixtureLien : public ::testing::Test {
protected:
  void SetUp() override {
    Lien = TRef<TLienEssai>(Nouveau<TLienEssai>());
    // The returned pointer is dropped: the constructor receives the list, and it is through the
    // list that the service is found afterwards.
    Nouveau<TServiceGestionProxies>(&ListeProprietaire, &GestProprietaire, Lien.Get(), nullptr);
    Nouveau<TServiceEssaiLien>(&ListeProprietaire, TypeClientPair);
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifEssaiLien>(0));
    // The notification goes into the multicast manager and not into the service list, which is how
    // the peer learns that it will receive this call rather than make it.
    GestProprietaire.AjouterProxy(ProxyGenerique(info.Get(), TypeClientPair, true).Get(),
                                  TypeAssocProxyInvocateurMultiple::apiInvocateurDelencheProxy);
    Invocateur = TRef<TInvocateurDirect>(Nouveau<TInvocateurDirect>(&ListeProprietaire));
  }

  // Members are destroyed in reverse order, so the owner's list, declared first, outlasts the
  // calling list and the invoker that points at it.
  TListeProxiesServicesInvocables ListeProprietaire, ListeAppelante;
  TGestionnaireInvocateursMultiplesCS GestProprietaire, GestAppelant;
  TRef<TLienEssai> Lien;
  TRef<TInvocateurDirect> Invocateur;
};

TEST_F(TFixtureLien, LesProxiesDuPairDeviennentAppelablesEtSesNotificationsSontRecues) {
  TRef<IGestionDonneesAnnexes> gestion;
  // One call fills three things on the calling side: the list of services, the manager of
  // notifications and the reference to the annex data.
  RecupererProxiesDistants(&ListeAppelante, Invocateur.Get(), &GestAppelant, nullptr, gestion);

  EXPECT_NE(dynamic_cast<TGestionDonneesAnnexesComposee*>(gestion.Get()), nullptr);
  // The proxy-management service itself is not offered to peers.
  EXPECT_FALSE(ListeAppelante.ProxyRecense(IServiceGestionProxies::IID));
  auto distant = Supports<IServiceEssaiLien>(ListeAppelante.GetServiceDeGuid(IServiceEssaiLien::IID));
  ASSERT_TRUE(distant);
  // 21 leaves as parameter bytes, is doubled by the owner's service, and 42 comes back in the
  // reply.
  EXPECT_EQ(distant->Doubler(21), 42);

  // Just the notification: the trial service went to the list and must not show up here too.
  ASSERT_EQ(GestAppelant.TableauProxies(TousLesTypesDeClient).size(), 1u);
  auto notif = GestAppelant.TableauProxies(TousLesTypesDeClient)[0];
  EXPECT_EQ(notif->GetGuidService(), INotifEssaiLien::IID);
  // Without an invoker but with a service, the proxy serves incoming calls: it delivers them
  // locally instead of sending them to the peer.
  EXPECT_FALSE(notif->GetInvocateur());
  EXPECT_TRUE(notif->GetService()) << "bound to the local multicast";
}

TEST_F(TFixtureLien, SansGestionnaireLesNotificationsSontIgnorees) {
  TRef<IGestionDonneesAnnexes> gestion;
  // With no manager to receive them, notifications are dropped without an error and are not put in
  // the service list instead, while ordinary services still arrive.
  RecupererProxiesDistants(&ListeAppelante, Invocateur.Get(), nullptr, nullptr, gestion);
  EXPECT_TRUE(ListeAppelante.ProxyRecense(IServiceEssaiLien::IID));
  EXPECT_FALSE(ListeAppelante.ProxyRecense(INotifEssaiLien::IID));
}

TEST_F(TFixtureLien, LesContraintesDuPairSontVerifieesEtUnRefusRemonte) {
  for (bool refuser : {false, true}) {
    SCOPED_TRACE(refuser);
    // New lists at each turn, so the accepting and the refusing service never stand in the same
    // list. The owner's list is declared first and so outlives the other.
    TListeProxiesServicesInvocables proprietaire, appelante;
    Nouveau<TServiceGestionProxies>(&proprietaire, nullptr, Lien.Get(), nullptr);
    auto* contraintes = Nouveau<TContraintesEssai>(&proprietaire, refuser);
    TRef<TInvocateurDirect> invocateur(Nouveau<TInvocateurDirect>(&proprietaire));
    TRef<IGestionDonneesAnnexes> gestion;
    // Caught by its base class: what matters is that a refusal by the peer ends the fetch with an
    // exception, not its exact type.
    if (refuser)
      EXPECT_THROW(RecupererProxiesDistants(&appelante, invocateur.Get(), nullptr, nullptr, gestion), Exception);
    else
      EXPECT_NO_THROW(RecupererProxiesDistants(&appelante, invocateur.Get(), nullptr, nullptr, gestion));
    // One fetch makes one check, whether it is accepted or refused.
    EXPECT_EQ(contraintes->Verifications, 1);
  }
}

} // namespace

}  // namespace ServiceGestionProxiesTest
