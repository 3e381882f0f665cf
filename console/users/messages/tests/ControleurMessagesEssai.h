// The console's copy of the running controller's base, open, for the
// messages handed to its users; and the messages shown meanwhile.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "userbase/BaseXiUTI.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::ControleurMessagesEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

// The messages shown meanwhile, on the console's pile.
struct TMessagesEmpiles {
  IPileGestionMessageSimple* Pile;
  TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
  explicit TMessagesEmpiles(IPileGestionMessageSimple* APile) : Pile(APile) { Pile->Empiler(Messages.Get()); }
  ~TMessagesEmpiles() { Pile->Depiler(); }
};

class TControleurMessages : public TEssaiConsole {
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

} // namespace QuorlinTest::ControleurMessagesEssai
