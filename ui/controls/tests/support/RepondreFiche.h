// Answers the modal form a test is about to show: at the first idle pass
// where a visible form of class TFiche is on screen, AAction runs on it,
// then the form ends with AReponse.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"

#include <functional>
#include <memory>
#include <type_traits>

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

// The same, the idle work already bound (a link's answers, another
// answerer) going on meanwhile and bound again once the form is answered.
template <class TFiche>
void RepondreFicheEnChaine(std::function<void(TFiche*)> AAction, Quorlin::TModalResult AReponse) {
  using namespace Quorlin;
  using TRappel = std::decay_t<decltype(Application->OnIdle)>;
  auto precedent = std::make_shared<TRappel>(Application->OnIdle);
  Application->OnIdle = [precedent, AAction, AReponse](TObjet* S, bool& ADone) {
    if (*precedent) (*precedent)(S, ADone);
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TFiche*>(Screen->Forms(i)); f && f->Visible()) {
        // Binding the previous work again destroys this closure: what it
        // holds goes first.
        const auto action = AAction;
        const TModalResult reponse = AReponse;
        const auto garde = precedent;
        Application->OnIdle = *garde;
        if (action) action(f);
        f->SetModalResult(reponse);
        ADone = false;
        return;
      }
  };
}

} // namespace QuorlinTest
