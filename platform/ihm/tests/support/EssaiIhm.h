// The interface tests' ground: one offscreen application per process, the
// test fonts registered from their files, the screen at a pinned DPI, the
// manual clock of the window timers, and a text dump of a control tree.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace QuorlinTest {

// Makes the application once (QT_QPA_PLATFORM=offscreen, device-pixel ratio
// 1) and registers the fonts the interface's names stand for: Arial as
// Liberation Sans, Courier New as Liberation Mono, Calibri as Carlito,
// Tahoma, Segoe UI, Segoe UI Emoji and Small Fonts as DejaVu Sans.  Raises when a
// font file is missing.
void AssurerApplicationIhm();

// Fixture of the interface tests: the application, one screen of 1920 x
// 1080 pixels (all of it work area) at 96 dpi, the mouse pinned at (0, 0),
// the manual clock at 0; the forms a test leaves are freed after it.
class TEssaiIhm : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Pins the screen's pixels per inch (96, 120, 144).
  static void FixerDPI(int32_t ADpi);
  // Pins one screen of that size, its work area the whole of it, and the
  // mouse at its origin.
  static void FixerEcran(int32_t ALargeur, int32_t AHauteur);
};

// The main loop (depth 0) for a test: runs until QuitterBouclePrincipale,
// without ending the application; returns the code given.
int ExecuterBouclePrincipale();
void QuitterBouclePrincipale(int ACode = 0);

// A script of steps run from the main loop, each started by the idle pass
// before it: step 1 at depth 0, step 2 opens a wait (depth 1), step 3 a wait
// inside it (depth 2), step 4 stays there, step 5 ends the inner wait, step
// 6 the outer one, step 7 ends the loop.  The test calls Passage from the
// idle hook it checks; Executer gives the (depth, step) of every pass.
class TScenarioProfondeurs {
public:
  void Passage();
  std::vector<std::pair<int, int>> Executer();
  // One pass after each step, at the depth it left: when a step ends a
  // wait, the next step runs in the loop below before that loop is idle.
  static std::vector<std::pair<int, int>> PassagesAttendus();

private:
  std::vector<std::pair<int, int>> FVus;
  int FEtape = 0;
  bool FFinA = false;
  bool FFinB = false;
  size_t FSuivante = 0;
  std::vector<std::function<void()>> FScript;
};

// One line per control, indented by depth: class, name, bounds at 96 dpi
// (left, top, width, height) and the caption in quotes when it has one.
Quorlin::String ArbreControles(const Quorlin::TControl* ARacine);

} // namespace QuorlinTest
