// Pictures of the interface tests: the capture of a control, and the
// tolerant comparison with a reference picture (same size; at most 0.5% of
// the pixels off by more than 24 in a channel).  A failure writes the
// actual picture and a picture of the differences beside the test's run.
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
  bool MemeTaille = false;
  int64_t PixelsDifferents = 0;
  int64_t Total = 0;
  bool Tolere() const { return MemeTaille && PixelsDifferents * 200 <= Total; }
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
