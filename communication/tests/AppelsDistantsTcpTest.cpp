// Remote calls between interlocutors over TCP, by both paths: the
// communication services' socket endpoints (frames of version 160) and the
// client-server module of the older transport (frames of version 5).
#include "communication/ServeurSockets.h"
#include "communication/ServiceCommVclCS.h"

#include "ProcessusCanauxEssai.h"
#include "OutilsTcp.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace AppelsDistantsTcpTest {

namespace {

TRef<IInformationApplication> InformationEssai(TypeGenreApplicationQuorlin AGenre) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, AGenre, TypeVersion{2026}, TypePlateforme{}, TypePaysDistribution::FRANCE,
      uint8_t(0)));
}

class AppelsDistantsTcp : public ::testing::Test {
protected:
  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

TEST_F(AppelsDistantsTcp, PointsDAttacheSocketsEnIPv4EtIPv6) {
  PourChaqueBoucleLocale([&](uint16_t famille, const char16_t* boucle, uint16_t port) {
    const TypeAdresseSocket adresse = Adresse(famille, boucle, port);
    TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurServeurSockets>(FAttente.Get(), nullptr, adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurClientSocket>(FAttente.Get(), adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    ASSERT_TRUE(client.Connecter());
    VerifierAppelsEssai(FAttente.Get(), client);
  });
}

TEST_F(AppelsDistantsTcp, ModuleClientServeur) {
  const uint16_t port = PortLibre(FamilleIPv4);
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", port);
  TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlServeurLicences> module(Nouveau<TQlServeurLicences>(
        InformationEssai(TypeGenreApplicationQuorlin::GAQ_Roduruziva).Get(), TypeProduitsQuorlin{}, nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlClient> module(
        Nouveau<TQlClient>(InformationEssai(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva).Get(), nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  ASSERT_TRUE(client.Connecter());
  VerifierAppelsEssai(FAttente.Get(), client);
}

} // namespace

}  // namespace AppelsDistantsTcpTest
