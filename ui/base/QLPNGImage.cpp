#include "ui/base/QLPNGImage.h"

#include "foundation/DebuggerListeImage.h"
#include "platform/rtl/Flux.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLWicImage.h"

#include <cstring>

namespace Quorlin {

QL_RESSOURCE(QLPNGImage, RS_ImagePngIllisible_S, u"L'image %s n'est pas une image PNG lisible.")

TQLPngImage::~TQLPngImage() = default;

String CleImagePng(const String& ANom) {
  return Format(u"%s-#%s", {String(TQLPngImage::Classe().ClassName()), ANom});
}

bool TQLPngImage::ChargerPng(const uint8_t* AOctets, size_t ATaille) {
  // The colour type is byte 25: signature (8), IHDR length and type (8),
  // width and height (8), bit depth (1).
  if (!AOctets || ATaille < 26 || std::memcmp(AOctets, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  TBitmap lue;
  if (!lue.ChargerDepuisOctets(AOctets, ATaille)) return false;
  TBitmap::Assign(lue);
  SetPixelFormat(pf32bit);
  FTypeCouleur = AOctets[25];
  return true;
}

void TQLPngImage::LoadFromResourceNameNoDPI(const String& ANom) {
  FNomRessource = ANom;
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANom, u"RCDATA", octets, taille))
    throw EResNotFound(Format(Res(RS_RessourceIntrouvable_S), {ANom}));
  if (!ChargerPng(octets, taille)) throw EInvalidGraphic(Format(Res(RS_ImagePngIllisible_S), {ANom}));
}

void TQLPngImage::LoadFromResourceName(const String& ANom) {
  LoadFromResourceNameNoDPI(ANom);
  AdapterAuDPI();
}

void TQLPngImage::AdapterAuDPI() {
  ++FUpscaleCnt;
  if (GetDPICourant() > 96) {
    FUpscaled = true;
    RedimensionnerGraphique(*this, ValeurAuDPI(Width()), ValeurAuDPI(Height()));
  }
}

void TQLPngImage::ExecuterTraitement() {
  if (FTraitement) FTraitement->Appliquer(Rect(0, 0, Width(), Height()), *Canvas());
}

void TQLPngImage::ExecuterTraitementNoDPI() {
  if (!FTraitement) return;
  TFont* police = Canvas()->Font();
  const int32_t avant = police->PixelsPerInch();
  police->SetPixelsPerInch(96);
  try {
    ExecuterTraitement();
  } catch (...) {
    police->SetPixelsPerInch(avant);
    throw;
  }
  police->SetPixelsPerInch(avant);
}

std::unique_ptr<TQLPngImage> TQLPngImage::CloneDPI() const {
  auto clone = std::make_unique<TQLPngImage>();
  clone->FTraitement = FTraitement;
  if (FTraitement) {
    clone->LoadFromResourceName(FTraitement->NomRessourceSource());
    clone->FNomRessource = FNomRessource;
  } else {
    clone->LoadFromResourceName(FNomRessource);
  }
  clone->ExecuterTraitement();
  return clone;
}

std::unique_ptr<TQLPngImage> TQLPngImage::CloneNoDPI() const {
  auto clone = std::make_unique<TQLPngImage>();
  clone->FTraitement = FTraitement;
  if (FTraitement) {
    clone->LoadFromResourceNameNoDPI(FTraitement->NomRessourceSource());
    clone->FNomRessource = FNomRessource;
  } else {
    clone->LoadFromResourceNameNoDPI(FNomRessource);
  }
  clone->ExecuterTraitementNoDPI();
  return clone;
}

void TQLPngImage::AssignGraphique(const TBitmap& ASource) {
  if (const auto* png = dynamic_cast<const TQLPngImage*>(&ASource)) {
    FUpscaled = png->FUpscaled;
    FUpscaleCnt = png->FUpscaleCnt;
    FNomRessource = png->FNomRessource;
    FTraitement = png->FTraitement;
    FTypeCouleur = png->FTypeCouleur;
  } else {
    FUpscaled = false;
    FUpscaleCnt = 0;
    FNomRessource.clear();
    FTraitement = nullptr;
    FTypeCouleur = ASource.PixelFormat() == pf32bit ? PngTypeCouleurAlpha : PngTypeCouleur;
  }
  TBitmap::Assign(ASource);
}

void TQLPngImage::Dessiner(TCanvas& ACanvas, const TRect& ARect) const {
  TBitmap::Dessiner(ACanvas, ARect);
  TDebuggerListeImage::TraceImgRessource(FNomRessource);
}

void TQLPngImage::InitTransparentBitmap(TBitmap& ABitmap, TColor ACouleurTransparente) const {
  ABitmap.SetSize(Width(), Height());
  ABitmap.Canvas()->Brush()->SetColor(ACouleurTransparente);
  ABitmap.Canvas()->FillRect(Rect(0, 0, Width(), Height()));
  if (FUpscaled) {
    const auto clone = CloneDPI();
    clone->Dessiner(*ABitmap.Canvas(), Rect(0, 0, clone->Width(), clone->Height()));
  } else {
    Dessiner(*ABitmap.Canvas(), Rect(0, 0, Width(), Height()));
  }
  ABitmap.SetTransparent(true);
}

} // namespace Quorlin
