// Answers the modal form a test is about to show: at the first idle pass
// where a visible form of class TFiche is on screen, AAction runs on it,
// then the form ends with AReponse.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"

#include <functional>

namespace QuorlinTest {

template <class TFiche>
void RepondreFiche(std::function<void(TFiche*)> AAction, Quorlin::TModalResult AReponse) {
  using namespace Quorlin;
  Application->OnIdle = [AAction, AReponse](TObjet*, bool& ADone) {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TFiche*>(Screen->Forms(i)); f && f->Visible()) {
        // Clearing the hook destroys this closure: what it holds goes first.
        const auto action = AAction;
        const TModalResult reponse = AReponse;
        Application->OnIdle = nullptr;
        if (action) action(f);
        f->SetModalResult(reponse);
        ADone = false;
        return;
      }
  };
}

} // namespace QuorlinTest
