// The copy of the real controller's user base over the console's link on
// the controller's local socket, after the first super administrator's
// login: loaded in one piece, its key block opened by the controller.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "console/users/InstanciateurBaseUTIClient.h"
#include "database/persistence/NetBase.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <gtest/gtest.h>

namespace QuorlinTest::CopieControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class CopieControleurReel : public TEssaiConsole {};

TEST_F(CopieControleurReel, LaCopieTientLePremierSuperAdministrateur) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(controleur.NomTube()));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 5000))
      << U8(session->DerniereErreur()) << controleur.Sortie();
  TRepondeurBoites repondeur;
  FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(session->Authentifier());
  TRef<IInterlocuteur> serveur(session->InterlocuteurServeur());
  ASSERT_TRUE(serveur);

  TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteur>(serveur.Get()));
  const int32_t roles = serveur->GetRoles();
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> cles(
      Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(), roles));
  TRef<IGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>());
  TRef<TInstanciateurBaseUTIVNClient> instanciateur(Nouveau<TInstanciateurBaseUTIVNClient>(
      TypeExtensionsBaseAvecSession::Create(nullptr, nullptr, nullptr, sessions.Get(), nullptr, cles.Get()),
      GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(), roles, nullptr));
  TBaseXi* xi = nullptr;
  TNetBase* net = nullptr;
  instanciateur->InstancierBase(0, xi, net);
  auto* copie = static_cast<TBaseXiUTI*>(xi);
  // Its tables and key block made (the block by the controller).
  EXPECT_NO_THROW(static_cast<TNetBaseUTI*>(net)->NouvelleBase(true, nullptr, false)) << controleur.Sortie();
  TRef<IServiceRecupBaseUtilisateurs> recuperation = Supports<IServiceRecupBaseUtilisateurs>(
      serveur->GetListeProxies()->GetServiceDeGuid(IServiceRecupBaseUtilisateurs::IID));
  ASSERT_TRUE(recuperation);
  TRef<ICallbackFinFabricationFlux> fin(Nouveau<TCallbackFinFabricationFluxNetBase>(serveur.Get()));
  EXPECT_NO_THROW(ChargerCopieBaseUTI(net, recuperation->RecupererBaseUtilisateurs(serveur->GetIdentifiant(),
                                                                                    fin.Get())))
      << controleur.Sortie();
  EXPECT_TRUE(copie->Utilisateur()->ExisteSuperAdministrateurActif(false));
  EXPECT_EQ(net->InterlocuteurSubstitut(), serveur.Get());
  net->Liberer();
  delete xi;
}

} // namespace QuorlinTest::CopieControleurReelTest
