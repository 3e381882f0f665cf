// The consoles' service over the controller's update client: refused to a
// session that does not administer the server, a relay of the client
// otherwise (its failures included).
#include "communication/tests/OutilsCommunication.h"
#include "programs/controller/ServiceASConfigMaj.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ServiceASConfigMajTest {

// Puts the service in front of a real update client that runs on in-memory persistence, and
// changes the caller's session between calls through a one-field accessor. A read is tried with no
// session and a write with a session lacking the right, then both again once that session holds
// it. The low-level client is also read directly, which shows whether a write got past the
// service.
class TAccesseurEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesseurEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

TEST(ServiceASConfigMaj, OnlyServerAdministratorsDriveTheUpdateClient) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
  TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
  using O = TypeOptionSvcMaj;
  // Differs in each field from the {{}, 0, false} written later, so a refused write and an
  // accepted one cannot look alike.
  const TypeParamClientSvcMaj defaut{{O::osmMajAutomatique}, 60, true};
  TRef<TClientBasNiveauSvcMajNonGraphique> basNiveau(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
      information.Get(), attente.Get(), persistance.Get(), nullptr, defaut, nullptr, nullptr));
  TRef<TClientSvcMajNonGraphiquePrincipal> client(Nouveau<TClientSvcMajNonGraphiquePrincipal>(basNiveau.Get()));
  basNiveau->SetMeilleureVersion({5, 2});

  TListeProxiesServicesInvocables proxies;
  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  TRef<TServiceASConfigMaj> service(Nouveau<TServiceASConfigMaj>(
      &proxies, accesseur.Get(), static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(client.Get()))));
  EXPECT_TRUE(proxies.GetProxy(IServiceASConfigMaj::IID));

  TypeParamClientSvcMaj param;
  // Starts true so that the false expected later can only come from GetInformations writing it.
  bool connecte = true;
  TypeVersion meilleure;
  // Returns "(rien)" when nothing is thrown, so a call let through by mistake fails the comparison
  // with the refusal text.
  auto message = [](const std::function<void()>& AAppel) {
    try {
      AAppel();
    } catch (const Exception& e) {
      return e.Message();
    }
    return String(u"(rien)");
  };
  // No session, then a session without the right: refused before anything.
  const auto informations = [&] { service->GetInformations(param, connecte, meilleure); };
  const auto changer = [&] { service->SetParam({{}, 0, false}); };
  EXPECT_EQ(message(informations), u"Droits insuffisants");
  // The session carries the server administrator's identity but no rights extension: identity
  // alone must not open the service.
  TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
      TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
  accesseur->Courante = session.Get();
  EXPECT_EQ(message(changer), u"Droits insuffisants");
  EXPECT_EQ(basNiveau->GetParam(), defaut);

  TRef<IDroitAdministrationServeur> droit(Nouveau<TDroitAdministrationServeurSuperAdministrateur>());
  // The right joins the session the accessor already returns, so the same service object must
  // accept the next call without being rebuilt.
  session->AjouterExtension(IDroitAdministrationServeur::IID, droit.Get());
  // Called without the message wrapper: a refusal here would escape as an exception and fail the
  // test.
  informations();
  EXPECT_EQ(param, defaut);
  EXPECT_FALSE(connecte);
  EXPECT_EQ(meilleure, (TypeVersion{5, 2}));
  changer();
  EXPECT_EQ(basNiveau->GetParam(), (TypeParamClientSvcMaj{{}, 0, false}));
  // The client's own failures reach the console.
  EXPECT_EQ(message([&] { service->NombreAutresClientsDeMemeExecutable(); }),
            u"La connexion avec le service de mise à jour n'est pas établie.");
  client->Arreter();
}

} // namespace ServiceASConfigMajTest
