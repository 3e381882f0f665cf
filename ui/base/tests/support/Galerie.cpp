// The gallery of the drawing base: writes its sheets to PNG for a look by
// eye ("ui-base-galerie <folder> [sheet...]", "--liste" for the names).
#include "platform/ihm/tests/support/Galerie.h"
#include "ui/base/tests/support/FeuillesUiBase.h"

int main(int argc, char** argv) {
  QuorlinTest::InscrireFeuillesUiBase();
  return QuorlinTest::ExecuterGalerie(argc, argv);
}
