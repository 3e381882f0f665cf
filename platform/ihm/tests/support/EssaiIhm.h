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

namespace QuorlinTest {

// Makes the application once (QT_QPA_PLATFORM=offscreen, device-pixel ratio
// 1) and registers the fonts the interface's names stand for: Arial as
// Liberation Sans, Courier New as Liberation Mono, Calibri as Carlito,
// Tahoma and Segoe UI as DejaVu Sans.  Raises when a font file is missing.
void AssurerApplicationIhm();

// Fixture of the interface tests: the application, the screen at 96 dpi,
// the manual clock at 0; the forms a test leaves are freed after it.
class TEssaiIhm : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Pins the screen's pixels per inch (96, 120, 144).
  static void FixerDPI(int32_t ADpi);
};

// The main loop (depth 0) for a test: runs until QuitterBouclePrincipale,
// without ending the application; returns the code given.
int ExecuterBouclePrincipale();
void QuitterBouclePrincipale(int ACode = 0);

// One line per control, indented by depth: class, name, bounds at 96 dpi
// (left, top, width, height) and the caption in quotes when it has one.
Quorlin::String ArbreControles(const Quorlin::TControl* ARacine);

} // namespace QuorlinTest
