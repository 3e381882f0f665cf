// Pictures of the program's resources, loaded for the screen: the
// colour-blind variant when that mode is on, a red square when the
// resource cannot be loaded.
#pragma once

#include "ui/base/QLPNGImage.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quorlin {

// A new picture owned by the caller; never raises.
std::unique_ptr<TQLPngImage> ChargerImagePngRessource(const String& ANom);
// True when the colour-blind list exists and holds the cache key.
bool ImageAvecVarianteDaltonienne(const String& ACle);

// The colour-blind mode and the cache keys of the pictures that have a
// variant ("Daltonien" + name); no list by default.
bool ModeDaltonien();
void SetModeDaltonien(bool A);
void SetListeImagesDaltoniennes(std::optional<std::vector<String>> ACles);

} // namespace Quorlin
