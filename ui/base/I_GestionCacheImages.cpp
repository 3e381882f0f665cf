/*
 * Looks the picture cache up in the extension dictionary at each call and keeps no reference
 * between calls. The two shortcuts use the result untested, relying on the lookup to raise when no
 * cache is registered.
 */
#include "ui/base/I_GestionCacheImages.h"

#include "foundation/DictionnaireExtensions.h"

namespace Quorlin {

TRef<IGestionCacheImages> GetGestionCacheImages() {
  return TSingletonDictionnaireExtensions::GetExtension<IGestionCacheImages>(false);
}

TQLPngImage* GetImageCache(const String& ANom) { return GetGestionCacheImages()->GetImage(ANom); }

String GetImgTagCache(const String& ANom, const TRect& AMarges, const String& ATitre, const String& AIdentifiant) {
  return GetGestionCacheImages()->GetImgTag(ANom, AMarges, ATitre, AIdentifiant);
}

} // namespace Quorlin
