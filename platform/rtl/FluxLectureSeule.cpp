#include "platform/rtl/FluxLectureSeule.h"

#include "platform/rtl/PositionFlux.h"

#include <algorithm>
#include <cstring>

namespace Quorlin {

TFluxLectureSeule::TFluxLectureSeule(TStream& ASource, int64_t ATaille, int64_t ATailleTampon)
    : FSource(ASource), FTaille(std::max<int64_t>(ATaille, 0)), FTailleTampon(std::max<int64_t>(ATailleTampon, 1)) {}

int64_t TFluxLectureSeule::LireRien() {
  if (FEchec) throw EReadError(Res(RS_ErreurLectureFlux));
  return 0;
}

int64_t TFluxLectureSeule::LireHorsTampon(void* ABuffer, int64_t ACount) {
  if (FEchec) throw EReadError(Res(RS_ErreurLectureFlux));
  auto* destination = static_cast<uint8_t*>(ABuffer);
  int64_t fait = 0;
  // The start of the bytes may still be in the buffer.
  const int64_t decalage = FPosition - FDebutTampon;
  if (decalage >= 0 && decalage < FLongueurTampon) {
    fait = FLongueurTampon - decalage;
    std::memcpy(destination, FTampon.get() + decalage, static_cast<size_t>(fait));
  }
  const int64_t debut = FPosition + fait;
  const int64_t reste = ACount - fait;
  if (reste >= FTailleTampon) {
    LireSource(debut, destination + fait, reste);
  } else {
    if (!FTampon) FTampon.reset(new uint8_t[static_cast<size_t>(FTailleTampon)]);
    const int64_t longueur = std::min(FTailleTampon, FTaille - debut);
    FLongueurTampon = 0;
    LireSource(debut, FTampon.get(), longueur);
    FDebutTampon = debut;
    FLongueurTampon = longueur;
    std::memcpy(destination + fait, FTampon.get(), static_cast<size_t>(reste));
  }
  FPosition += ACount;
  return ACount;
}

void TFluxLectureSeule::LireSource(int64_t APosition, void* ADestination, int64_t ACount) {
  try {
    TGardePositionFlux garde(FSource);
    FSource.SetPosition(APosition);
    FSource.ReadBuffer(ADestination, ACount);
  } catch (...) {
    FEchec = true;
    FLongueurTampon = 0;
    throw;
  }
}

int64_t TFluxLectureSeule::Write(const void*, int64_t) { throw EStreamError(Res(RS_FluxLectureSeule)); }

void TFluxLectureSeule::SetSize(int64_t) { throw EStreamError(Res(RS_FluxLectureSeule)); }

int64_t TFluxLectureSeule::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  FPosition = NouvellePosition(AOffset, AOrigine, FPosition, FTaille);
  return FPosition;
}

} // namespace Quorlin
