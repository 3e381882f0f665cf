/*
 * Loads the shield picture from the program's resources into a caller's bitmap.
 */
#include "ui/base/IconeBouclier.h"

#include "platform/rtl/Flux.h"

namespace Quorlin {

void InscrireRessourcesUiBase();

bool ChargerIconeBouclier(TBitmap* ABitmap) {
  if (!ABitmap) return false;
  InscrireRessourcesUiBase();
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(u"IconeBouclier", u"RCDATA", octets, taille)) return false;
  // Decoding goes to a local bitmap, so a failure cannot leave the caller's half changed.
  TBitmap image;
  if (!image.ChargerDepuisOctets(octets, taille)) return false;
  ABitmap->Assign(image);
  ABitmap->SetTransparent(true);
  return true;
}

} // namespace Quorlin
