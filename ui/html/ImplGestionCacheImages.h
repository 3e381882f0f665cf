// The one cache of named pictures: each PNG resource loaded once, kept for
// the life of the application and handed out by name; the HTML element
// that stands for a named picture; short replacement texts of some
// pictures ("X" for a check mark).
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_FournisseurTexteRemplacementImage.h"
#include "ui/base/I_GestionCacheImages.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(ImplGestionCacheImages, ImplGestionCacheImages_RS_Couleur, u"Couleur")
// The language of the interface, for the caches that keep one picture per
// language.
QL_RESSOURCE(CodeLangueCourante, CodeLangueCourante_RS_SP_IdLangue, u"1036")

class TGestionCacheImages
    : public TImplemente<TObjetInterfacable, IFournisseurTexteRemplacementImage, IGestionCacheImages> {
  QL_CLASSE(TGestionCacheImages, TObjetInterfacable)
public:
  // AModeCache 1: one picture per language; any other value: per name.
  // AImagesEnLigne: elements carry the picture itself as a data URI.
  TGestionCacheImages(uint8_t AModeCache, bool AImagesEnLigne);
  ~TGestionCacheImages() override;

  String GetTexteRemplacement(TQLPngImage* AImage) override;
  void AjouterTexteRemplacement(const String& ATexte, const String& ANomRessource) override;

  TQLPngImage* GetImage(const String& ANom) override;
  String GetImgTag(const String& ANom, const TRect& AMarges, const String& ATitre,
                   const String& AIdentifiant) override;
  void AjouterTraitement(const String& ACle, ITraitementImage* ATraitement) override;
  String GetCle(const String& ANom) override;
  void OublierImagesDaltoniennes() override;

  // The key a picture of that name is cached under.
  String CleCachee(const String& ANom);

private:
  uint8_t FModeCache;
  bool FImagesEnLigne;
  std::map<String, std::unique_ptr<TQLPngImage>> FImages;
  std::unordered_map<String, TRef<ITraitementImage>> FTraitements;
  std::unordered_map<String, String> FTextesRemplacement;
  std::unordered_map<const TQLPngImage*, String> FClesImages;
};

} // namespace Quorlin
