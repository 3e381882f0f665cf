/*
 * Loads a resource picture by name, switching to its colour-blind variant when the mode is on and
 * the list holds its key, and falls back to a transparent 20 by 20 square when loading fails. The
 * mode, the list, the listener and the names already reported live in function statics shared by
 * the whole process.
 */
#include "ui/base/ChargementImages.h"

#include "foundation/DebuggerListeImage.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

struct TEtatDaltonien {
  bool Mode = false;
  std::optional<std::vector<String>> Cles;
};

TEtatDaltonien& EtatDaltonien() {
  static TEtatDaltonien etat;
  return etat;
}

struct TEtatSignalement {
  TypeSignalementImageAbsente Signalement;
  std::set<String> Signalees;
};

TEtatSignalement& EtatSignalement() {
  static TEtatSignalement etat;
  return etat;
}

void SignalerImageAbsente(const String& ANom) {
  TEtatSignalement& etat = EtatSignalement();
  // The listener is tested first, so a name that fails while nobody listens is not recorded and
  // can still be told later; insert gives false for a name already told.
  if (!etat.Signalement || !etat.Signalees.insert(ANom).second) return;
  try {
    etat.Signalement(ANom);
  } catch (...) {
  }
}

} // namespace

void DefinirSignalementImageAbsente(TypeSignalementImageAbsente ASignalement) {
  EtatSignalement().Signalement = std::move(ASignalement);
  // A new listener hears again of names the previous one was told.
  EtatSignalement().Signalees.clear();
}

bool ModeDaltonien() { return EtatDaltonien().Mode; }
void SetModeDaltonien(bool A) { EtatDaltonien().Mode = A; }
void SetListeImagesDaltoniennes(std::optional<std::vector<String>> ACles) { EtatDaltonien().Cles = std::move(ACles); }

bool ImageAvecVarianteDaltonienne(const String& ACle) {
  const auto& cles = EtatDaltonien().Cles;
  return cles && std::find(cles->begin(), cles->end(), ACle) != cles->end();
}

std::unique_ptr<TQLPngImage> ChargerImagePngRessource(const String& ANom) {
  auto image = std::make_unique<TQLPngImage>();
  try {
    String nom = ANom;
    if (ModeDaltonien() && ImageAvecVarianteDaltonienne(CleImagePng(ANom)))
      nom = u"Daltonien" + ANom;
    image->LoadFromResourceName(nom);
    TDebuggerListeImage::TraceImgRessource(nom);
  } catch (...) {
    // The square keeps the place a picture takes; fully transparent, it
    // draws nothing over what lies below.
    try {
      const String nom = image->FNomRessource;
      TBitmap carre;
      carre.SetPixelFormat(pf32bit);
      carre.SetSize(20, 20);
      image->AssignGraphique(carre);
      for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) image->SetPixelARGB(x, y, 0);
      image->SetTransparent(true);
      image->FNomRessource = nom;
    } catch (...) {
    }
    // Reported under the name asked for, even when it was the variant that failed to load.
    SignalerImageAbsente(ANom);
  }
  return image;
}

} // namespace Quorlin
