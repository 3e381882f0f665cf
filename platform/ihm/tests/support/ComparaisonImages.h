// Pictures of the interface tests: the capture of a control, and the
// tolerant comparison with a reference picture: same size, and no more off
// (by more than 24 in a channel) than a few pixels of a glyph's edges drawn
// a shade apart, whatever the picture's size (TEcartImages::Tolere).  A
// failure writes the actual picture and a picture of the differences beside
// the test's run.
// With QUORLIN_REGENERER_REFERENCES=1 the references are written again from
// the actual pictures instead of compared.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace QuorlinTest {

// The control painted into a bitmap of its size.
std::unique_ptr<Quorlin::TBitmap> Capturer(Quorlin::TWinControl* AControle);

struct TEcartImages {
  // The side of the squares the picture is cut into, from its top left
  // corner, and how many off pixels one of them may hold.
  static constexpr int32_t CoteBloc = 16;
  static constexpr int64_t MaxParBloc = 3;
  // How many off pixels the whole picture may hold.
  static constexpr int64_t MaxTotal = 24;

  bool MemeTaille = false;
  int64_t PixelsDifferents = 0;
  int64_t Total = 0;
  // The square holding the most off pixels: their count and its top left
  // corner.
  int64_t PireBloc = 0;
  int32_t XPireBloc = 0, YPireBloc = 0;
  // A changed control (a frame, a glyph, a line moved by a pixel) changes
  // more pixels than that in one place, however large the picture around
  // it.
  bool Tolere() const { return MemeTaille && PixelsDifferents <= MaxTotal && PireBloc <= MaxParBloc; }
};
// Pixels off by more than 24 in a channel (alpha included).
TEcartImages ComparerImages(const Quorlin::TBitmap& A, const Quorlin::TBitmap& B);

// The box of the pixels that are not the background colour; empty when
// there is none.
Quorlin::TRect BoiteEncre(const Quorlin::TBitmap& AImage, Quorlin::TColor AFond);

// The reference pictures of a test folder: tests/data/references, from
// QUORLIN_TEST_DATA under CTest, else from the sources facing the program.
std::filesystem::path DossierReferences();
::testing::AssertionResult ConformeAReference(const Quorlin::TBitmap& AImage, const std::filesystem::path& AReference);

} // namespace QuorlinTest
