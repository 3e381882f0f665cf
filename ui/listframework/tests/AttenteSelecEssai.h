// The selection dialogs' tests act on a dialog once it shows: at the first
// idle pass where one is visible, the action runs on it (once).
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "ui/listframework/QLSelec.h"

#include <functional>

namespace QuorlinTest {

inline void PendantAttenteSelec(std::function<void(Quorlin::TQLSelec*)> AAction) {
  using namespace Quorlin;
  Application->OnIdle = [AAction](TObjet*, bool& ADone) {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TQLSelec*>(Screen->Forms(i)); f && f->Visible()) {
        const auto action = AAction;
        Application->OnIdle = nullptr;
        action(f);
        ADone = false;
        return;
      }
  };
}

} // namespace QuorlinTest
