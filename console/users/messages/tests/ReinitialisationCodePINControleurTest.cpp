// The reset of a user's PIN against the running controller's copy.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/messages/ReinitialisationCodePIN.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <gtest/gtest.h>


namespace ReinitialisationCodePINControleurTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ServeurAdministreEssai;

class ReinitialisationCodePINControleur : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    ASSERT_TRUE(FControleur.Demarrer());
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    ASSERT_EQ(FCopie->Ouvrir(FCopie->ClientCles().Get()), "");
    FBase = FCopie->CopieXi;
  }
  void TearDown() override {
    FCopie.reset();
    TEssaiConsole::TearDown();
  }
  template <class I> TRef<I> Service() { return FCopie->Service<I>(); }
  TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  TBaseXiUTI* FBase = nullptr;
};

// The copy's current identity is no super administrator (no session of a
// user of the base is current): refused before any question, nothing asked
// of the controller.
TEST_F(ReinitialisationCodePINControleur, RefuseSansIdentiteSuperAdministrateur) {
  uint32_t numero = 0;
  ASSERT_NO_THROW(Service<IServiceUtilisateur>()->Creer(u"Mme", u"Durand", u"Anne", TypeLoginOffusque::Create(u"durand"),
                                                        {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero))
      << FControleur.Sortie();
  ASSERT_NE(0u, numero);
  const TypeGestionDoubleAuthentification avant = FBase->Utilisateur()->Get(numero).GestionDoubleAuthentification;
  struct TMessagesEmpiles {
    IPileGestionMessageSimple* Pile;
    TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
    explicit TMessagesEmpiles(IPileGestionMessageSimple* APile) : Pile(APile) { Pile->Empiler(Messages.Get()); }
    ~TMessagesEmpiles() { Pile->Depiler(); }
  } messages(FConsole->Pile.Get());
  TRepondeurBoites repondeur;
  EXPECT_FALSE(ReInitialiserCodePINUtilisateur(FBase, nullptr, numero));
  EXPECT_EQ(std::vector<String>{Res(RS_SeulSuperAdministrateur)}, messages.Messages->Textes());
  EXPECT_TRUE(repondeur.Vues().empty());
  const TypeGestionDoubleAuthentification apres = FBase->Utilisateur()->Get(numero).GestionDoubleAuthentification;
  EXPECT_EQ(FBase->DechiffrerSensible(avant.EmpreinteCodePIN), FBase->DechiffrerSensible(apres.EmpreinteCodePIN));
}

} // namespace ReinitialisationCodePINControleurTest
