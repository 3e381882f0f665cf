#include "ui/base/ChargementImages.h"

#include "foundation/DebuggerListeImage.h"

#include <algorithm>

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

} // namespace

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
    try {
      TBitmap carre;
      carre.SetPixelFormat(pf24bit);
      carre.SetSize(20, 20);
      carre.Canvas()->Brush()->SetColor(clRed);
      carre.Canvas()->FillRect(Rect(0, 0, 20, 20));
      const String nom = image->FNomRessource;
      image->AssignGraphique(carre);
      image->FNomRessource = nom;
    } catch (...) {
    }
  }
  return image;
}

} // namespace Quorlin
