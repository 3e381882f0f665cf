// The search dialog with the real controller: started with its UDP
// announcement on the loopback, it answers the dialog's request, and its
// row shows the host and the TCP port it names.
#include "console/core/FicheRechercheServeurParUDP.h"
#include "console/core/tests/ServeurAdministreEssai.h"

#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsTcp.h"
#include "ui/base/QLStdCtrls.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace QuorlinTest::RechercheControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class RechercheControleurReel : public TEssaiConsole {
protected:
  void TearDown() override {
    DefinirAdresseDiffusionRechercheUdp(u"");
    TEssaiConsole::TearDown();
  }
};

TEST_F(RechercheControleurReel, LeControleurRepondEtSaLigneLeNomme) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.PremierSuperAdministrateur(*FConsole));
  const uint16_t udp = QuorlinTest::PortUdpLibre();
  const int tcp = controleur.EcrireParametres(0, {}, "nogroup", "::1", udp);
  ASSERT_TRUE(controleur.Demarrer());

  DefinirAdresseDiffusionRechercheUdp(u"127.0.0.1");
  TypeParametresRechercheUDP parametres;
  parametres.Port = udp;
  ASSERT_TRUE(EssayerChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1", parametres.AdresseMulticast));
  // The console as old as the controller: it may administer it.
  TRef<IInformationApplication> console(Nouveau<TInformationApplication>(
      u"Console", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypePaysDistribution::FRANCE,
      0));
  auto* fiche = Nouveau<TFicheRechercheServeurParUDP>(nullptr);
  ASSERT_TRUE(fiche->Initialiser(parametres, parametres, console.Get(), true, 3,
                                 TypeProduitsQuorlin{TypeProduitQuorlin::PQL_VN},
                                 TypeGenresApplicationQuorlin{TypeGenreApplicationQuorlin::GAQ_Roduruziva}, u"", u"",
                                 u""));
  fiche->Show();
  // The answer within 5 s; one more request on the timer if the first
  // came before the announcement listened.
  for (int i = 0; i < 5 && fiche->ServeursAffiches().empty(); ++i) {
    pollfd p{fiche->Recherche()->Descripteur(), POLLIN, 0};
    if (::poll(&p, 1, 1000) == 1) fiche->SurReception();
    else THorlogeIhm::Avancer(5000);
  }
  ASSERT_EQ(fiche->ServeursAffiches().size(), 1u) << controleur.Sortie();
  const TypeAffichageServeurUDP serveur = fiche->ServeursAffiches()[0];
  EXPECT_EQ(serveur.PortTCP, tcp);
  EXPECT_FALSE(serveur.Hote.empty());
  EXPECT_EQ(PortAdresseSocket(serveur.Adresse), udp) << "its sender: the announcement's socket";
  EXPECT_EQ(serveur.GenreProduit, TypeProduitQuorlin::PQL_VN);
  fiche->SelectionnerLigne(1);
  EXPECT_TRUE(fiche->BoutonCreer()->Enabled()) << int(serveur.VersionCompatible);
  fiche->Free();
  EXPECT_TRUE(controleur.Arreter());
}

} // namespace QuorlinTest::RechercheControleurReelTest
