// The pictures of the interface: a PNG picture that knows the resource it
// came from, may carry a treatment run after loading, and is enlarged to
// the screen's DPI above 96 dpi.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Bitmap.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Interface.h"

#include <memory>

namespace Quorlin {

// A treatment that derives a picture from another resource.
struct ITraitementImage : IInterface {
  QL_INTERFACE(ITraitementImage, IInterface, "{DDCC204B-EAEB-4B31-B1EA-AE3A24EA86B2}")
  // Draws over the picture's own canvas (ARect: the whole picture).
  virtual void Appliquer(const TRect& ARect, TCanvas& ACanvas) = 0;
  virtual String NomRessourceSource() = 0;
};

// PNG colour types, from the file's header.
constexpr uint8_t PngTypeGris = 0;
constexpr uint8_t PngTypeCouleur = 2;
constexpr uint8_t PngTypePalette = 3;
constexpr uint8_t PngTypeGrisAlpha = 4;
constexpr uint8_t PngTypeCouleurAlpha = 6;

class TQLPngImage : public TBitmap {
  QL_CLASSE(TQLPngImage, TBitmap)
public:
  TQLPngImage() = default;
  ~TQLPngImage() override;

  TRef<ITraitementImage> FTraitement;
  String FNomRessource;
  bool FUpscaled = false;
  int32_t FUpscaleCnt = 0;

  // The PNG colour type of what was loaded; true colour with alpha for a
  // picture made by drawing.
  uint8_t TypeCouleur() const { return FTypeCouleur; }
  void SetTypeCouleur(uint8_t A) { FTypeCouleur = A; }
  // PNG bytes; False (and the picture unchanged) when they cannot be read.
  bool ChargerPng(const uint8_t* AOctets, size_t ATaille);

  // From the program's resources, at its stored size; EResNotFound when
  // there is none, EInvalidGraphic when it cannot be read.
  void LoadFromResourceNameNoDPI(const String& ANom);
  // The same, then enlarged for the screen.
  void LoadFromResourceName(const String& ANom);
  void AdapterAuDPI();
  void ExecuterTraitement();
  // The treatment drawn as at 96 dpi.
  void ExecuterTraitementNoDPI();
  // New pictures owned by the caller, loaded again from the resource.
  std::unique_ptr<TQLPngImage> CloneDPI() const;
  std::unique_ptr<TQLPngImage> CloneNoDPI() const;

  // From another picture of ours its name, treatment and scaling come too;
  // from a plain bitmap they are cleared.
  void AssignGraphique(const TBitmap& ASource);
  // Reports the resource to the image tracer.
  void Dessiner(TCanvas& ACanvas, const TRect& ARect) const override;
  // The bitmap takes the picture's size, filled with the colour, the
  // picture drawn over it; transparent in that colour.
  void InitTransparentBitmap(TBitmap& ABitmap, TColor ACouleurTransparente) const;

private:
  uint8_t FTypeCouleur = PngTypeCouleurAlpha;
};

QL_EXCEPTION(EInvalidGraphic, Exception)

// The cache key of a resource name: "TQLPngImage-#" and the name.
String CleImagePng(const String& ANom);

} // namespace Quorlin
