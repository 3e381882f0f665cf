// The user of the tests in front of the spelling correction dialog: the
// manual clock moved one millisecond at each idle pass of the dialog's
// wait, and scripted steps acting on it.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "ui/controls/FicheCP_SpellRichEdit.h"

#include <functional>
#include <vector>

namespace QuorlinTest {

// Steps run one after the other while the dialog exists (shown or hidden),
// each at an idle pass; a step answers True when it is done.  Past a
// thousand passes the dialog is closed and the run counts as stuck.
class TPiloteCorrection {
public:
  using TEtape = std::function<bool(Quorlin::TFormSpellRichEdit*)>;
  explicit TPiloteCorrection(std::vector<TEtape> AEtapes) : FEtapes(std::move(AEtapes)) {
    FPrecedent = Quorlin::Application->OnIdle;
    Quorlin::Application->OnIdle = [this](Quorlin::TObjet* S, bool& Fini) {
      if (FPrecedent) FPrecedent(S, Fini);
      Quorlin::TFormSpellRichEdit* d = Dialogue();
      if (!d) return;
      Fini = false;
      Vu = Vu || d->Visible();
      if (++FPassages > 1000) {
        Bloque = true;
        d->SetModalResult(Quorlin::mrCancel);
        return;
      }
      Quorlin::THorlogeIhm::Avancer(1);
      if ((d = Dialogue()) && FIndice < FEtapes.size() && FEtapes[FIndice](d)) ++FIndice;
    };
  }
  ~TPiloteCorrection() { Quorlin::Application->OnIdle = FPrecedent; }
  TPiloteCorrection(const TPiloteCorrection&) = delete;
  TPiloteCorrection& operator=(const TPiloteCorrection&) = delete;
  static Quorlin::TFormSpellRichEdit* Dialogue() {
    for (int32_t i = 0; i < Quorlin::Screen->CustomFormCount(); ++i)
      if (auto* d = dynamic_cast<Quorlin::TFormSpellRichEdit*>(Quorlin::Screen->CustomForms(i));
          d && d->FormState().Contient(Quorlin::fsModal))
        return d;
    return nullptr;
  }
  size_t EtapesFaites() const { return FIndice; }
  bool Bloque = false;
  bool Vu = false;

private:
  std::vector<TEtape> FEtapes;
  size_t FIndice = 0;
  int FPassages = 0;
  Quorlin::TIdleEvent FPrecedent;
};

} // namespace QuorlinTest
