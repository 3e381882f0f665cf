// Every hint of the console is ours: a white borderless popup framed in the
// skin's border colour, plain text or HTML laid out by our engine, never
// wider than three quarters of its monitor's work area nor taller than it,
// red marks on the sides where the content was cut.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/FenetreBulle.h"
#include "ui/html/QLDrawHTML.h"

#include <memory>
#include <thread>

namespace Quorlin {

// Installs our hint window for the whole application.
class THintManager : public TObjet {
  QL_CLASSE(THintManager, TObjet)
public:
  THintManager();
  // The application's show-hint event.
  void OnShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
};

// Data a caller attaches to a hint: where to place it instead of the mouse.
class TQLHintData : public TObjet {
  QL_CLASSE(TQLHintData, TObjet)
public:
  explicit TQLHintData(TPoint ACursorPos) : FCursorPos(ACursorPos) {}
  TPoint FCursorPos;
};

class TQLHintCommun : public THintWindow {
  QL_CLASSE(TQLHintCommun, THintWindow)
public:
  explicit TQLHintCommun(TComponent* AOwner);
  ~TQLHintCommun() override;

  TRect CalcHintRect(int32_t AMaxWidth, const String& AHint, TObjet* AData) override;
  void ActivateHintData(const TRect& ARect, const String& AHint, TObjet* AData) override;
  bool ShouldHideHint() override;

  // Moves ARect's top-left corner to the anchor, then back into the work
  // area: above the anchor when it would pass the bottom, left of it when it
  // would pass the right edge, cut when larger.  ARect changes only when a
  // step moved or cut it; returns whether it changed.
  static bool PlacerDansZone(TPoint AAncre, TRect& ARect, const TRect& AZone);
  static bool PlacerDansEcran(TPoint AAncre, TRect& ARect);

  // What the last size calculation drew, for the tests of its content.
  const TBitmap& Contenu() const { return FBitmap; }
  const TRect& RectContenu() const { return FRectContenu; }
  THtmlDocument& Document() { return *FDocument; }

protected:
  void Paint() override;

private:
  void LimiterAuMoniteur(const TRect& ALimite, bool& ACoupeLargeur, bool& ACoupeHauteur);
  void DessinerCoupes(bool ACoupeLargeur, bool ACoupeHauteur);

  std::unique_ptr<THtmlDocument> FDocument;
  TBitmap FBitmap;
  TypeDrawOptions FOptionsDessin{TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode};
  TRect FRectContenu;
  // The width the document was laid out at: the same HTML at another width
  // is laid out again.
  int32_t FLargeurMiseEnPage = 0;
  int32_t FMargeHorizontale = 0;
  int32_t FMargeVerticale = 0;
  std::thread::id FThreadFenetre = std::this_thread::get_id();
};

} // namespace Quorlin
