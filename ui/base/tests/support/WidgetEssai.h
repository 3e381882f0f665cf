// A drawn widget for the tests of the widget base and of its hosts: it fills
// its bounds in a colour that tells its look (normal, hovered, pressed) and
// records what it was asked.
#pragma once

#include "ui/base/QLDrawControls.h"

#include <string>
#include <vector>

namespace QuorlinTest {

constexpr Quorlin::TColor KLookNormal = 0x00A000;   // green
constexpr Quorlin::TColor KLookSurvol = 0x0000D0;   // red
constexpr Quorlin::TColor KLookEnfonce = 0xC00000;  // blue

class TWidgetEssai : public Quorlin::TDrawControl {
public:
  using TDrawControl::TDrawControl;

  // Added to the caption's width for the rectangle the caption is painted in.
  int32_t EcartRectTexte = 0;
  bool Initialise = false;
  int32_t Dessins = 0;
  int32_t Mesures = 0;
  // The canvas of the last paint.
  Quorlin::TCanvas* CanvasDessin = nullptr;
  // What happened to the widget, in order, shared with whoever watches it.
  std::vector<std::string>* Journal = nullptr;

  void Initialiser() override {
    Initialise = true;
    Height = 20;
  }
  void LibererRessources() override {
    if (Journal) Journal->push_back("ressources");
  }
  void MesurerTexte() override {
    ++Mesures;
    if (Quorlin::TCanvas* c = GetCanvas()) TailleTexte = c->TextExtent(Caption);
  }
  int32_t LargeurAuto() override { return 30; }
  void Dessiner() override {
    ++Dessins;
    Quorlin::TCanvas* c = GetCanvas();
    CanvasDessin = c;
    if (!c) return;
    const Quorlin::TRect r = GetBoundsRect();
    c->Brush()->SetColor(Presse || Enfonce ? KLookEnfonce
                         : Etats.Contient(Quorlin::edSurvol) ? KLookSurvol
                                                              : KLookNormal);
    c->Brush()->SetStyle(Quorlin::bsSolid);
    c->FillRect(r);
    RectTexte = Quorlin::Bounds(r.Left, r.Top, c->TextWidth(Caption) + EcartRectTexte, r.Height());
  }
};

} // namespace QuorlinTest
