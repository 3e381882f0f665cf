// The modal dialogs a test opens, answered in order at the idle passes of
// their waits, the application's idle services run first at each pass (as
// the console's loop runs them).
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QuorlinTest {

// The modal dialogs a test opens, answered one step each at the first idle
// pass where a visible form the step recognises is on screen: its action
// runs (it may open others, answered by the next steps), then the form ends
// with the step's answer (none: as the action left it).
class TScenario {
public:
  struct TEtape {
    std::function<bool(Quorlin::TCustomForm*)> Trouver;
    std::function<void(Quorlin::TCustomForm*)> Action;
    std::optional<Quorlin::TModalResult> Reponse;
  };
  explicit TScenario(std::vector<TEtape> AEtapes) : FEtapes(std::make_shared<std::deque<TEtape>>()) {
    FEtapes->assign(AEtapes.begin(), AEtapes.end());
    Quorlin::Application->OnIdle = [etapes = FEtapes](Quorlin::TObjet*, bool& ADone) {
      Quorlin::TServicesApplication::Invoquer(Quorlin::TypeDeclenchementServiceQuorlin::dsiIdle);
      if (etapes->empty()) return;
      for (int32_t i = Quorlin::Screen->FormCount() - 1; i >= 0; --i) {
        Quorlin::TCustomForm* f = Quorlin::Screen->Forms(i);
        if (!f->Visible() || !etapes->front().Trouver(f)) continue;
        const TEtape etape = etapes->front();
        etapes->pop_front();
        Quorlin::TPointeurFaible<Quorlin::TCustomForm> fiche(f);
        if (etape.Action) etape.Action(f);
        if (etape.Reponse && fiche.Get()) fiche.Get()->SetModalResult(*etape.Reponse);
        ADone = false;
        return;
      }
    };
  }
  ~TScenario() { Quorlin::Application->OnIdle = nullptr; }
  size_t Restantes() const { return FEtapes->size(); }

private:
  std::shared_ptr<std::deque<TEtape>> FEtapes;
};

inline std::function<bool(Quorlin::TCustomForm*)> ParTitre(const Quorlin::String& ATitre) {
  return [ATitre](Quorlin::TCustomForm* F) { return F->Caption() == ATitre; };
}
template <class TFiche>
std::function<bool(Quorlin::TCustomForm*)> ParClasse() {
  return [](Quorlin::TCustomForm* F) { return dynamic_cast<TFiche*>(F) != nullptr; };
}

} // namespace QuorlinTest
