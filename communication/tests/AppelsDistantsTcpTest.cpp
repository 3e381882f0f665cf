// Remote calls between interlocutors over TCP, by both paths: the
// communication services' socket endpoints (frames of version 160) and the
// client-server module of the older transport (frames of version 5).
#include "communication/ServeurSockets.h"
#include "communication/ServiceCommVclCS.h"

#include "ProcessusCanauxEssai.h"
#include "OutilsTcp.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TAbonneNotifEssai : public TImplemente<TObjetInterfacable, INotifCanauxEssai> {
  QL_CLASSE(TAbonneNotifEssai, TObjetInterfacable)
public:
  void SurValeur(int32_t AValeur) override { Recus.push_back(AValeur); }
  std::vector<int32_t> Recus;
};

TRef<IInformationApplication> InformationEssai(TypeGenreApplicationQuorlin AGenre) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::VUD_VN, AGenre, TypeVersion{2026}, TypePlateforme{}, TypePaysDistribution::FRANCE,
      uint8_t(0)));
}

class AppelsDistantsTcp : public ::testing::Test {
protected:
  // A synchronous call, a call answered through a callback, and a
  // notification from the serving side.
  void Appeler(TClientCanauxEssai& AClient) {
    ASSERT_TRUE(AClient.Connecter());
    EXPECT_EQ(AClient.Service()->Additionner(20, 22), 42);

    TRef<TCallbackAvecAttente> rappel(Nouveau<TCallbackAvecAttente>());
    AClient.Service()->LancerAsync(1, rappel.Get());
    rappel->Attendre(FAttente.Get(), nullptr, 10000);
    EXPECT_TRUE(rappel->EstUnSucces());
    TRef<TCallbackAvecAttente> echec(Nouveau<TCallbackAvecAttente>());
    AClient.Service()->LancerAsync(-1, echec.Get());
    EXPECT_EQ(MessageDe([&] { echec->Attendre(FAttente.Get(), nullptr, 10000); }), u"valeur négative");

    TRef<TAbonneNotifEssai> abonne(Nouveau<TAbonneNotifEssai>());
    AClient.Notifications().GetInvocateur<INotifCanauxEssai>()->Abonner(abonne.Get(), false);
    AClient.Service()->Notifier(7);
    EXPECT_TRUE(AttendreQue(FAttente.Get(), [&] { return !abonne->Recus.empty(); }));
    EXPECT_EQ(abonne->Recus, std::vector<int32_t>{7});
  }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

TEST_F(AppelsDistantsTcp, PointsDAttacheSocketsEnIPv4EtIPv6) {
  for (uint16_t famille : {FamilleIPv4, FamilleIPv6}) {
    const char16_t* boucle = famille == FamilleIPv4 ? u"127.0.0.1" : u"::1";
    const uint16_t port = PortLibre(famille);
    if (port == 0) {
      ASSERT_EQ(famille, FamilleIPv6) << "no IPv4 loopback";
      continue;  // machines without IPv6
    }
    SCOPED_TRACE(U8(boucle));
    const TypeAdresseSocket adresse = Adresse(famille, boucle, port);
    TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurServeurSockets>(FAttente.Get(), nullptr, adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurClientSocket>(FAttente.Get(), adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    Appeler(client);
  }
}

TEST_F(AppelsDistantsTcp, ModuleClientServeur) {
  const uint16_t port = PortLibre(FamilleIPv4);
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", port);
  TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlServeurLicences> module(Nouveau<TQlServeurLicences>(
        InformationEssai(TypeGenreApplicationQuorlin::VAZ_Roduruziva).Get(), TypeProduitsQuorlin{}, nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlClient> module(
        Nouveau<TQlClient>(InformationEssai(TypeGenreApplicationQuorlin::VAZ_AdminRoduruziva).Get(), nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  Appeler(client);
}

} // namespace
