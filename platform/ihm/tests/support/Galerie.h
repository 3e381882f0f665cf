// Named sheets of drawings, written to PNG by the gallery tools for a look
// by eye, and compared with reference pictures by the tests.
#pragma once

#include "platform/ihm/Bitmap.h"

#include <functional>
#include <memory>
#include <vector>

namespace QuorlinTest {

using TDessinFeuille = std::function<std::unique_ptr<Quorlin::TBitmap>()>;

void InscrireFeuille(const Quorlin::String& ANom, TDessinFeuille ADessin);
std::vector<Quorlin::String> NomsFeuilles();
// nullptr for an unknown name.
std::unique_ptr<Quorlin::TBitmap> DessinerFeuille(const Quorlin::String& ANom);

// The tool's main: "<folder> [name...]" writes <folder>/<name>.png for each
// sheet named (all when none is); "--liste" prints the names.
int ExecuterGalerie(int argc, char** argv);

} // namespace QuorlinTest
