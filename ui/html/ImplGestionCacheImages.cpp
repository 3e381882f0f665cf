/*
 * Loads named PNG pictures on first request and keeps them for later ones, optionally one per
 * language, and builds the img element that stands for a name. GetImage runs a registered
 * treatment on the picture it loads. Replacement texts are stored by name, and a second map leads
 * from a loaded picture back to its name's key. That link is made at load time, so texts and
 * treatments must be registered before the picture is first requested.
 */
#include "ui/html/ImplGestionCacheImages.h"

#include "foundation/DebuggerListeImage.h"
#include "ui/base/ChargementImages.h"
#include "ui/html/QLHTMLUtils.h"

#include <vector>

namespace Quorlin {

void InscrireRessourcesUiHtml();

TGestionCacheImages::TGestionCacheImages(uint8_t AModeCache, bool AImagesEnLigne)
    : TImplemente(true), FModeCache(AModeCache), FImagesEnLigne(AImagesEnLigne) {
  InscrireRessourcesUiHtml();
  AjouterTexteRemplacement(u"X", u"CocheVerte");
  AjouterTexteRemplacement(u"(X)", u"CocheGrise");
  AjouterTexteRemplacement(u"X", u"CocheCroixRouge");
  AjouterTexteRemplacement(u"(X)", u"CocheCroixGrise");
  AjouterTexteRemplacement(u"X", u"cocheskinee");
  AjouterTexteRemplacement(u"(X)", u"CocheAbsencePersonnalisee");
  AjouterTexteRemplacement(Res(ImplGestionCacheImages_RS_Couleur), u"PaletteDesCouleurs");
}

TGestionCacheImages::~TGestionCacheImages() {
  // The bare picture pointers kept as keys in FClesImages go before the pictures they point to.
  FTextesRemplacement.clear();
  FClesImages.clear();
  FImages.clear();
  FTraitements.clear();
}

String TGestionCacheImages::GetTexteRemplacement(TQLPngImage* AImage) {
  const auto cle = FClesImages.find(AImage);
  if (cle == FClesImages.end()) return {};
  const auto texte = FTextesRemplacement.find(cle->second);
  return texte == FTextesRemplacement.end() ? String() : texte->second;
}

void TGestionCacheImages::AjouterTexteRemplacement(const String& ATexte, const String& ANomRessource) {
  FTextesRemplacement[GetCle(ANomRessource)] = ATexte;
}

String TGestionCacheImages::GetCle(const String& ANom) { return CleImagePng(ANom); }

String TGestionCacheImages::CleCachee(const String& ANom) {
  const String cle = GetCle(ANom);
  // In mode 1 a key "k" becomes "k-L1036" while the language resource reads 1036; after a change
  // of language the lookup misses and a new picture is loaded.
  return FModeCache == 1 ? Format(u"%s-L%s", {cle, Res(CodeLangueCourante_RS_SP_IdLangue)}) : cle;
}

TQLPngImage* TGestionCacheImages::GetImage(const String& ANom) {
  const String cle = GetCle(ANom);
  const String cachee = CleCachee(ANom);
  if (const auto it = FImages.find(cachee); it != FImages.end()) {
    TDebuggerListeImage::TraceImgRessource(ANom);
    return it->second.get();
  }
  // A treatment under the plain key wins; in mode 1 one registered for the current language is
  // tried next.
  TRef<ITraitementImage> traitement;
  if (const auto t = FTraitements.find(cle); t != FTraitements.end())
    traitement = t->second;
  else if (FModeCache == 1)
    if (const auto t2 = FTraitements.find(cachee); t2 != FTraitements.end()) traitement = t2->second;
  std::unique_ptr<TQLPngImage> image;
  if (traitement) {
    image = ChargerImagePngRessource(traitement->NomRessourceSource());
    image->FTraitement = traitement;
    // The pixels come from the treatment's source resource, but the picture keeps the name that
    // was asked for.
    image->FNomRessource = ANom;
    image->ExecuterTraitement();
  } else {
    image = ChargerImagePngRessource(ANom);
  }
  // Moving the unique_ptr does not move the picture, so this pointer stays valid as long as the
  // map entry lives.
  TQLPngImage* resultat = image.get();
  FImages[cachee] = std::move(image);
  if (FTextesRemplacement.count(cle)) FClesImages[resultat] = cle;
  return resultat;
}

String TGestionCacheImages::GetImgTag(const String& ANom, const TRect& AMarges, const String& ATitre,
                                      const String& AIdentifiant) {
  if (FImagesEnLigne) return BaliseImgGraphiqueHtml(GetImage(ANom), ImagePng, AMarges, ATitre, AIdentifiant);
  const String id = AIdentifiant.empty() ? String() : Format(u"id=\"%s\" ", {EncoderAttributHtml(AIdentifiant)});
  const String titre = ATitre.empty() ? String() : Format(u"title=\"%s\" ", {EncoderAttributHtml(ATitre)});
  // Values follow the CSS order: Left 1, Top 2, Right 3, Bottom 4 gives "2px 3px 4px 1px". All
  // zeros writes no style.
  const String marges =
      AMarges == TRect{} ? String()
                         : Format(u"style=\"%s: %dpx %dpx %dpx %dpx;\" ",
                                  {String(CssPropertyNames[20]), AMarges.Top, AMarges.Right, AMarges.Bottom,
                                   AMarges.Left});
  return Format(u"<img %s%s%s %s=\"%s\"/>",
                {id, titre, marges, String(HtmlAttributeNames[26]), EncoderAttributHtml(ANom)});
}

void TGestionCacheImages::AjouterTraitement(const String& ACle, ITraitementImage* ATraitement) {
  // The first treatment under a key wins and a later one is ignored. ACle is used as given, so it
  // must already have the form GetCle or CleCachee returns.
  FTraitements.try_emplace(ACle, TRef<ITraitementImage>(ATraitement));
}

void TGestionCacheImages::OublierImagesDaltoniennes() {
  // The keys are copied first because erasing from FImages inside its own loop would invalidate
  // the iterator.
  std::vector<String> cles;
  for (const auto& [cle, image] : FImages) cles.push_back(cle);
  for (const String& cle : cles) {
    if (!ImageAvecVarianteDaltonienne(cle)) continue;
    // The reverse entry goes while FImages can still supply the pointer. Pointers GetImage
    // returned earlier for these pictures end here, so their holders must ask again.
    FClesImages.erase(FImages[cle].get());
    FImages.erase(cle);
  }
}

} // namespace Quorlin
