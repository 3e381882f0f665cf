// The shared cache of named pictures, found in the application's extension
// dictionary.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLPNGImage.h"

namespace Quorlin {

struct IGestionCacheImages : IInterface {
  QL_INTERFACE(IGestionCacheImages, IInterface, "{61D38BE1-8361-4210-A72C-F5B20F6DD396}")
  // Loaded once and kept by the cache: the caller does not free it.
  virtual TQLPngImage* GetImage(const String& ANom) = 0;
  // An HTML image element standing for the picture.
  virtual String GetImgTag(const String& ANom, const TRect& AMarges, const String& ATitre,
                           const String& AIdentifiant) = 0;
  // The first treatment registered under a key stays.
  virtual void AjouterTraitement(const String& ACle, ITraitementImage* ATraitement) = 0;
  virtual String GetCle(const String& ANom) = 0;
  // Pictures with a colour-blind variant are loaded again at their next use.
  virtual void OublierImagesDaltoniennes() = 0;
};

// The registered cache; raises "Extension non recensée" when there is none.
TRef<IGestionCacheImages> GetGestionCacheImages();
TQLPngImage* GetImageCache(const String& ANom);
String GetImgTagCache(const String& ANom, const TRect& AMarges, const String& ATitre, const String& AIdentifiant);

} // namespace Quorlin
