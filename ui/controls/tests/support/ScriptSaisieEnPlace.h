// The ground of the in-place input tests: a shown form with a host panel,
// a facade zone and another control to click on, the message service
// recorded, and a script whose steps run one per idle pass of the input's
// own loop.
#pragma once

#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/tests/support/MessagesEssai.h"

#include <functional>
#include <vector>

namespace QuorlinTest {

// A control that counts the presses that reach it.
class TZoneComptee : public Quorlin::TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Appuis = 0;
  void MouseDown(Quorlin::TMouseButton B, Quorlin::TShiftState S, int32_t X, int32_t Y) override {
    ++Appuis;
    TCustomControl::MouseDown(B, S, X, Y);
  }
};

// The field of the input going on, nil when none.
inline Quorlin::TCustomEdit* ChampEnSaisie() {
  if (!Quorlin::TSingletonGestionSaisies::EstEnSaisie()) return nullptr;
  return dynamic_cast<Quorlin::TCustomEdit*>(Quorlin::TSingletonGestionSaisies::ControleEnSaisie());
}

// The text a key brings with it.
inline Quorlin::String TexteTouche(uint16_t AVk) {
  switch (AVk) {
    case Quorlin::VK_RETURN: return u"\r";
    case Quorlin::VK_ESCAPE: return u"\x1b";
    case Quorlin::VK_TAB: return u"\t";
    default: return {};
  }
}

class TEssaiSaisieEnPlace : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    using namespace Quorlin;
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 500, 300);
    FHote = Nouveau<TCustomPanel>(FForme);
    FHote->SetParent(FForme);
    FHote->SetBounds(10, 10, 200, 100);
    FAutre = Nouveau<TZoneComptee>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(250, 10, 100, 100);
    FFacade = Nouveau<TQLPanelEdit>(FForme);
    FFacade->SetParent(FForme);
    FFacade->SetBounds(10, 150, 150, 20);
    FForme->Show();
    FMessages = Nouveau<TMessagesVus>();
    FPile = Nouveau<TPileGestionMessageSimple>(FMessages.Get());
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
  }
  void TearDown() override {
    using namespace Quorlin;
    Application->OnIdle = nullptr;
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }
  Quorlin::TForm* FForme = nullptr;
  Quorlin::TCustomPanel* FHote = nullptr;
  TZoneComptee* FAutre = nullptr;
  Quorlin::TQLPanelEdit* FFacade = nullptr;
  Quorlin::TRef<TMessagesVus> FMessages;
  Quorlin::TRef<Quorlin::IPileGestionMessageSimple> FPile;
};

// Steps run one per idle pass while an input is open (its field shown).
// Should the input stay open after the last step, it is cancelled after a
// while and Bloque tells.
class TScriptSaisieEnPlace {
public:
  // The idle handler in place before it (a box answerer) still runs.
  explicit TScriptSaisieEnPlace(std::vector<std::function<void()>> AEtapes) : FEtapes(std::move(AEtapes)) {
    FPrecedent = Quorlin::Application->OnIdle;
    Quorlin::Application->OnIdle = [this](Quorlin::TObjet* S, bool& Done) {
      if (FPrecedent) FPrecedent(S, Done);
      if (!ChampEnSaisie()) return;
      Done = false;
      if (FIndice < FEtapes.size()) {
        FPassesSansEtape = 0;
        FEtapes[FIndice++]();
      } else if (++FPassesSansEtape > 500) {
        FBloque = true;
        Quorlin::TSingletonGestionSaisies::SortirSiEnSaisie(true);
      }
    };
  }
  ~TScriptSaisieEnPlace() { Quorlin::Application->OnIdle = FPrecedent; }
  TScriptSaisieEnPlace(const TScriptSaisieEnPlace&) = delete;
  TScriptSaisieEnPlace& operator=(const TScriptSaisieEnPlace&) = delete;
  bool Bloque() const { return FBloque; }
  size_t EtapesJouees() const { return FIndice; }

private:
  std::vector<std::function<void()>> FEtapes;
  decltype(Quorlin::Application->OnIdle) FPrecedent;
  size_t FIndice = 0;
  int FPassesSansEtape = 0;
  bool FBloque = false;
};

} // namespace QuorlinTest
