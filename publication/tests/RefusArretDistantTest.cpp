// The refusal to leave service crosses a real remote call: the console gets
// the controller's class, message and counts (those that travel).
#include "communication/tests/LiaisonEssai.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/GestionSessionsUtilisateurs.h"

#include <gtest/gtest.h>

#include <memory>

namespace RefusArretDistantTest {

// What a console calls to stop the controller.
struct IServiceArretEssai : Quorlin::IInterface {
  QL_INTERFACE(IServiceArretEssai, Quorlin::IInterface, "{4B7E2A91-6C3D-4F58-8E1A-9D2C5B7F3A64}")
  virtual void ArreterMiseEnService(bool AVerifierClients) = 0;
};

} // namespace RefusArretDistantTest

namespace Quorlin {
using RefusArretDistantTest::IServiceArretEssai;
// The registration names the method and its parameter a second time, so it has to change together
// with the declaration above. It sits in namespace Quorlin, which is why the interface is first
// brought in there by a using declaration.
QL_SERVICE_INVOCABLE(IServiceArretEssai, (ArreterMiseEnService, AVerifierClients))
} // namespace Quorlin

namespace RefusArretDistantTest {

using namespace Quorlin;
using namespace QuorlinTest;

// Replaces the count of live sessions with a plain field. The test can thus announce servers,
// relays and exchange clients without opening a single session.
class TGestionSessionsComptees : public TGestionSessionsUtilisateurs {
public:
  TypeDecompteSessions GetDecompteSessions() override { return FDecompte; }
  TypeDecompteSessions FDecompte;
};

class TServiceArretEssai : public TImplemente<TServiceInvocable, IServiceArretEssai> {
  QL_CLASSE(TServiceArretEssai, TServiceInvocable)
public:
  TServiceArretEssai(TListeProxiesServicesInvocables* AListe, IExtensionAdministrationGestionPublication* AExtension)
      : TImplemente(AListe), FExtension(AExtension) {}
  void ArreterMiseEnService(bool AVerifierClients) override {
    // The extension is asked only when the flag is true, and what it throws is not caught here, so
    // the refusal leaves through the service call itself. With false the method simply returns,
    // which is what the console's retry relies on.
    if (AVerifierClients) FExtension->VerifierArretMiseEnService();
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceArretEssai>(0));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  // Counted reference: the extension lives at least as long as the service that calls it.
  TRef<IExtensionAdministrationGestionPublication> FExtension;
};

TEST(RefusArretDistant, LaConsoleRecoitLeRefusAvecSonMessageEtSesDecomptes) {
  TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  // The dictionary is a singleton shared by the whole test program, so this entry is taken out
  // again on the last line of the test.
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, information.Get());
  TRef<TGestionSessionsComptees> sessions(Nouveau<TGestionSessionsComptees>());
  // Three different counts, so that two swapped fields would show. The 1 also exercises the
  // singular wording of the message, the 2 and the 3 the plural.
  sessions->FDecompte.NbServeurs = 1;
  sessions->FDecompte.NbRelais = 3;
  sessions->FDecompte.NbClientsEchangeData = 2;
  {
    TRef<TAttenteEssai> attente(Nouveau<TAttenteEssai>());
    auto console = std::make_unique<TProcessusEssai>(0x100, attente.Get());
    auto controleur = std::make_unique<TProcessusEssai>(0xA000A8, attente.Get());
    TRef<IExtensionAdministrationGestionPublication> extension(
        Nouveau<TExtensionAdminPublicationRoduruziva>(sessions.Get()));
    // The service is built on the controller's own list of proxies, and before the console loads
    // its view of that list.
    TRef<TServiceArretEssai> service(Nouveau<TServiceArretEssai>((*controleur)->GetListeProxies(), extension.Get()));
    auto liaison = std::make_unique<TLiaisonEssai>(console->Principal.Get(), controleur->Principal.Get());
    attente->Liaisons.push_back(liaison.get());
    liaison->Ouvrir();
    // Opening the link gives the console one image, the controller's. Its proxies are loaded
    // before the service is looked up by GUID.
    const std::vector<TRef<IInterlocuteur>> images = console->Images();
    ASSERT_EQ(images.size(), 1u);
    images[0]->ChargerProxies(nullptr);
    TRef<IServiceArretEssai> distant =
        Supports<IServiceArretEssai>(images[0]->GetListeProxies()->GetServiceDeGuid(IServiceArretEssai::IID));
    ASSERT_TRUE(distant);

    try {
      distant->ArreterMiseEnService(true);
      // Reached only if the remote call returns normally. Without it, a stop that was wrongly
      // accepted would pass the test unnoticed.
      ADD_FAILURE() << "the stop went through";
    } catch (const EErreurArretMiseEnServiceClientsConnectesVNRoduruziva& e) {
      EXPECT_EQ(e.Message(), u"Un Serveur Varnelle est connecté.\r\n2 Varnelle.data sont connectés.\r\n"
                             u"3 Relais Varnelle sont connectés.\r\nConfirmez-vous l'arrêt du contrôleur ?");
      EXPECT_EQ(e.Titre(), u"");
      EXPECT_TRUE(e.Recuperable());
      EXPECT_EQ(e.DecompteSessions().NbServeurs, 1);
      EXPECT_EQ(e.DecompteSessions().NbRelais, 3);
      // The message above was composed on the controller's side and tells of 2 Varnelle.data, yet
      // this count arrives as 0: of the three it is the one that does not travel, while 1 and 3
      // do.
      EXPECT_EQ(e.DecompteSessions().NbClientsEchangeData, 0);
    }
    // The console's retry after the administrator's yes.
    EXPECT_NO_THROW(distant->ArreterMiseEnService(false));
    // Taken down from the outside in: the remote reference, then the link, then the service, and
    // last the two processes they rest on.
    distant = nullptr;
    liaison.reset();
    service = nullptr;
    controleur.reset();
    console.reset();
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

} // namespace RefusArretDistantTest
