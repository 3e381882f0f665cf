// Units of printed pages: lengths between inches, centimetres, tenths of a
// millimetre, points, screen pixels and pixels of the reference device the
// pages are laid out against.  Halves round to even everywhere.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/impression/Peripherique.h"

#include <cstdint>

namespace Quorlin {

using TypePica = int32_t;      // points, 1/72 inch
using TypeMillimetres = double;

// Inches in a centimetre.
inline constexpr double KCentimetreEnPouce = 0.3937007874015748;

enum class TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
enum class TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
enum class TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };
enum TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };
inline constexpr size_t QlNombreValeurs(TypeTraitCellule) { return 5; }
using TypeTraitsCellule = TEnsemble<TypeTraitCellule>;
enum class TypeGenreHandleConvertisseur : uint8_t { ghcImprimante, ghcEcran, ghcSpecifique, ghcManuel };

// "No context given": the converter then finds one itself.
extern const HDC KContexteNonFourni;

// Round to the nearest integer, halves to even.
int32_t ArrondiImp(double AValeur);

class TConvertisseurUnitesImp {
public:
  TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle, HDC AContexte);
  ~TConvertisseurUnitesImp();
  TConvertisseurUnitesImp(const TConvertisseurUnitesImp&) = delete;
  TConvertisseurUnitesImp& operator=(const TConvertisseurUnitesImp&) = delete;

  // The current printer's device, nil when there is none.
  static HDC GetPrinterHandle();
  static TSize GetResolution(HDC AContexte);
  static TSize PixelsPerInchScreen();

  TypeGenreHandleConvertisseur GenreHandle() const { return FGenreHandle; }
  TSize PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  // The screen resolution read at creation.
  TSize ResolutionEcran() const { return FPixelsPerInchScreen; }
  // Only a manual converter takes another resolution.
  void SetPixelsPerInchPrinter(TSize AValeur);

  int32_t InchesEnPixelsX(double AInches) const;
  int32_t InchesEnPixelsY(double AInches) const;
  int32_t CentimetresEnPixelsX(double ACms) const;
  int32_t CentimetresEnPixelsY(double ACms) const;
  int32_t Convert10eMillimetresEnPixelsX(double A10eMm) const;
  int32_t Convert10eMillimetresEnPixelsY(double A10eMm) const;
  // Points of 1/72 inch; there is no horizontal conversion.
  int32_t PicasEnPixelsY(double APicas) const;
  // Tenths of a millimetre, despite the name.
  double PixelsEnMillimetresX(int32_t APix) const;
  double PixelsEnMillimetresY(int32_t APix) const;
  int32_t MillimetresEnPixelsEcranX(double AMms) const;
  int32_t MillimetresEnPixelsEcranY(double AMms) const;
  double PixelsEcranXEnMillimetres(int32_t APix) const;
  double PixelsEcranYEnMillimetres(int32_t APix) const;
  int32_t PixelsEnPixelsEcranX(int32_t APix) const;
  int32_t PixelsEnPixelsEcranY(int32_t APix) const;

private:
  TypeGenreHandleConvertisseur FGenreHandle;
  TSize FPixelsPerInchPrinter;
  TSize FPixelsPerInchScreen;
};

// The converter of the generation in progress: the engine replaces it at
// each generation and frees it afterwards.  Nil outside a generation; the
// conversions of options and fonts then use a converter at 600 pixels per
// inch.
TConvertisseurUnitesImp* ConvertisseurCourant();
// Takes ownership; nil frees the current one.
void DefinirConvertisseurCourant(TConvertisseurUnitesImp* AConvertisseur);
// ConvertisseurCourant, or the 600-pixels-per-inch stand-in.
const TConvertisseurUnitesImp& ConvertisseurCourantOuDefaut();

} // namespace Quorlin
