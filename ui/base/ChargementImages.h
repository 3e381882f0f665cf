// Pictures of the program's resources, loaded for the screen: the
// colour-blind variant when that mode is on; a resource the program does
// not hold gives a transparent square (nothing drawn: a user never sees the
// fault), told once by name to whoever listens.
#pragma once

#include "ui/base/QLPNGImage.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quorlin {

// A new picture owned by the caller; never raises.
std::unique_ptr<TQLPngImage> ChargerImagePngRessource(const String& ANom);
// Who hears of a picture the program does not hold, once per name (the
// console journals it in development); none by default.
using TypeSignalementImageAbsente = std::function<void(const String& ANom)>;
void DefinirSignalementImageAbsente(TypeSignalementImageAbsente ASignalement);
// True when the colour-blind list exists and holds the cache key.
bool ImageAvecVarianteDaltonienne(const String& ACle);

// The colour-blind mode and the cache keys of the pictures that have a
// variant ("Daltonien" + name); no list by default.
bool ModeDaltonien();
void SetModeDaltonien(bool A);
void SetListeImagesDaltoniennes(std::optional<std::vector<String>> ACles);

} // namespace Quorlin
