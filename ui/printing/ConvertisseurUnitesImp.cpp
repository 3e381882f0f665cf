/*
 * Converts lengths between physical units and the pixels of two resolutions, the reference
 * device's and the screen's. The constructor fixes both according to the kind of converter, and
 * each conversion to pixels ends in ArrondiImp, so rounding is the same throughout. One converter
 * is owned here as the current one; DefinirConvertisseurCourant replaces or frees it. Code that
 * needs a converter at any time goes through ConvertisseurCourantOuDefaut, which falls back on a
 * manual one at 600 pixels per inch.
 */
#include "ui/printing/ConvertisseurUnitesImp.h"

#include "platform/impression/Imprimante.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Quorlin {

namespace {

constexpr double KPointEnPouce = 0.013888888888888888;
constexpr int32_t KResolutionSansPeripherique = 600;

// Stands for "no context given": never dereferenced for drawing.
class TContexteNonFourni : public TContexteImpression {
public:
  TSize Resolution() const override { return {}; }
};
// Recognised by its address, which is what KContexteNonFourni holds.
const TContexteNonFourni GContexteNonFourni;

std::unique_ptr<TConvertisseurUnitesImp> GConvertisseurCourant;

// A device that answers no resolution would make every conversion divide
// by zero: it counts as the fixed resolution used without a printer.
TSize ResolutionUtilisable(TSize A) {
  // One unusable axis replaces both, so the two resolutions stay consistent: 300 by 0 becomes 600
  // by 600.
  if (A.cx <= 0 || A.cy <= 0) return {KResolutionSansPeripherique, KResolutionSansPeripherique};
  return A;
}

} // namespace

const HDC KContexteNonFourni = &GContexteNonFourni;

// 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Not-a-number gives 0, and values beyond int32_t stop
// at its limits, since converting them directly would be undefined.
int32_t ArrondiImp(double AValeur) {
  if (std::isnan(AValeur)) return 0;
  const double r = std::nearbyint(AValeur);  // the default mode: halves to even
  if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// A nil context and KContexteNonFourni are different requests: for a printer, the first means the
// fixed resolution and the second the current printer. The manual kind ignores the context.
TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle, HDC AContexte)
    : FGenreHandle(AGenreHandle) {
  FPixelsPerInchScreen = PixelsPerInchScreen();
  switch (AGenreHandle) {
    case TypeGenreHandleConvertisseur::ghcImprimante: {
      HDC contexte = AContexte == KContexteNonFourni ? GetPrinterHandle() : AContexte;
      FPixelsPerInchPrinter = contexte ? GetResolution(contexte)
                                       : TSize{KResolutionSansPeripherique, KResolutionSansPeripherique};
      break;
    }
    case TypeGenreHandleConvertisseur::ghcEcran:
      // Without a context the screen is its own reference device, so pages and screen share one
      // resolution.
      FPixelsPerInchPrinter = AContexte == KContexteNonFourni ? FPixelsPerInchScreen : GetResolution(AContexte);
      break;
    case TypeGenreHandleConvertisseur::ghcSpecifique:
      FPixelsPerInchPrinter = GetResolution(AContexte);
      break;
    case TypeGenreHandleConvertisseur::ghcManuel:
      FPixelsPerInchPrinter = {KResolutionSansPeripherique, KResolutionSansPeripherique};
      break;
  }
  // Catches the empty size GetResolution returns for a nil context, as well as a device that gives
  // no usable answer. The conversions divide by these values without testing them again.
  FPixelsPerInchPrinter = ResolutionUtilisable(FPixelsPerInchPrinter);
}

TConvertisseurUnitesImp::~TConvertisseurUnitesImp() {
  FPixelsPerInchPrinter = {};
  FPixelsPerInchScreen = {};
}

HDC TConvertisseurUnitesImp::GetPrinterHandle() {
  // Printers are reached once something asked for the printer object (the
  // printer target); until then pages are laid out at the fixed resolution.
  TImprimante* imprimante = TImprimante::PrinterSiCree();
  return imprimante ? imprimante->Handle() : nullptr;
}

TSize TConvertisseurUnitesImp::GetResolution(HDC AContexte) {
  if (!AContexte || AContexte == KContexteNonFourni) return {};
  return AContexte->Resolution();
}

TSize TConvertisseurUnitesImp::PixelsPerInchScreen() {
  const int32_t ppp = PixelsParPouceEcran();
  return {ppp, ppp};
}

void TConvertisseurUnitesImp::SetPixelsPerInchPrinter(TSize AValeur) {
  // Other kinds ignore the call without a word. A manual converter given a zero or negative
  // resolution goes to 600.
  if (FGenreHandle == TypeGenreHandleConvertisseur::ghcManuel) FPixelsPerInchPrinter = ResolutionUtilisable(AValeur);
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(double AInches) const {
  return ArrondiImp(AInches * FPixelsPerInchPrinter.cx);
}
int32_t TConvertisseurUnitesImp::InchesEnPixelsY(double AInches) const {
  return ArrondiImp(AInches * FPixelsPerInchPrinter.cy);
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(double ACms) const {
  // At 600 pixels per inch, 1 cm gives 236.22, rounded to 236.
  return ArrondiImp(ACms * FPixelsPerInchPrinter.cx * KCentimetreEnPouce);
}
int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(double ACms) const {
  return ArrondiImp(ACms * FPixelsPerInchPrinter.cy * KCentimetreEnPouce);
}
int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsX(double A10eMm) const {
  // Dividing by 100 turns tenths of a millimetre into centimetres: 254 is 2.54 cm, so 600 pixels
  // at 600 per inch.
  return ArrondiImp(A10eMm / 100 * FPixelsPerInchPrinter.cx * KCentimetreEnPouce);
}
int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsY(double A10eMm) const {
  return ArrondiImp(A10eMm / 100 * FPixelsPerInchPrinter.cy * KCentimetreEnPouce);
}
int32_t TConvertisseurUnitesImp::PicasEnPixelsY(double APicas) const {
  // 12 points at 600 pixels per inch give 12 / 72 * 600 = 100 pixels.
  return ArrondiImp(APicas * KPointEnPouce * FPixelsPerInchPrinter.cy);
}
double TConvertisseurUnitesImp::PixelsEnMillimetresX(int32_t APix) const {
  // There are 254 tenths of a millimetre in an inch: 300 pixels at 600 per inch give 127, that is
  // 12.7 mm.
  return double(APix) * 254 / FPixelsPerInchPrinter.cx;
}
double TConvertisseurUnitesImp::PixelsEnMillimetresY(int32_t APix) const {
  return double(APix) * 254 / FPixelsPerInchPrinter.cy;
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(double AMms) const {
  // The factor 0.1 turns millimetres into centimetres: 25.4 mm at 96 pixels per inch give 96
  // pixels.
  return ArrondiImp(AMms * 0.1 * FPixelsPerInchScreen.cx * KCentimetreEnPouce);
}
int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(double AMms) const {
  return ArrondiImp(AMms * 0.1 * FPixelsPerInchScreen.cy * KCentimetreEnPouce);
}
double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int32_t APix) const {
  // Whole millimetres here, unlike PixelsEnMillimetresX: 96 pixels at 96 per inch give 25.4.
  return double(APix) * 10 / KCentimetreEnPouce / FPixelsPerInchScreen.cx;
}
double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int32_t APix) const {
  return double(APix) * 10 / KCentimetreEnPouce / FPixelsPerInchScreen.cy;
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int32_t APix) const {
  // The product is taken in 64 bits, as a large position times the resolution could overflow 32.
  // 300 device pixels at 600 per inch are 48 screen pixels at 96.
  return ArrondiImp(double(int64_t(APix) * FPixelsPerInchScreen.cx) / FPixelsPerInchPrinter.cx);
}
int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int32_t APix) const {
  return ArrondiImp(double(int64_t(APix) * FPixelsPerInchScreen.cy) / FPixelsPerInchPrinter.cy);
}

TConvertisseurUnitesImp* ConvertisseurCourant() { return GConvertisseurCourant.get(); }

void DefinirConvertisseurCourant(TConvertisseurUnitesImp* AConvertisseur) {
  // The previous converter is deleted, so pointers obtained from ConvertisseurCourant before this
  // call are no longer valid. The argument must come from new and must not be the converter
  // already held.
  GConvertisseurCourant.reset(AConvertisseur);
}

const TConvertisseurUnitesImp& ConvertisseurCourantOuDefaut() {
  if (GConvertisseurCourant) return *GConvertisseurCourant;
  // Made again when the screen's resolution has changed since.
  static std::unique_ptr<TConvertisseurUnitesImp> defaut;
  // A converter never reads the screen's resolution again after its creation, hence the
  // replacement. It destroys the earlier default, so the reference returned is for immediate use,
  // not for keeping.
  if (!defaut || !(defaut->ResolutionEcran() == TConvertisseurUnitesImp::PixelsPerInchScreen()))
    defaut = std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcManuel, nullptr);
  return *defaut;
}

} // namespace Quorlin
