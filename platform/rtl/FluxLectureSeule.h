// A read-only view of the first bytes of another stream, read through a
// buffer of its own: a reader walks a large file without a whole copy of it
// in memory.
#pragma once

#include "platform/rtl/Flux.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Quorlin {

QL_RESSOURCE(FluxLectureSeule, RS_FluxLectureSeule, u"Impossible d'écrire dans un flux en lecture seule")

// Reads as a memory stream holding the source's first ATaille bytes would:
// its own position, a size fixed when it is made, 0 bytes at or past the
// end.  Writes and size changes raise EStreamError.  The source is read in
// pieces of the buffer's size (larger reads go straight to the caller), at
// the view's position, and its own position is put back after each piece.
// A source that ends before ATaille or fails raises (EReadError or the
// source's error), and so does every later read of the view: a reader that
// drops the error cannot take what follows for the end of the bytes.  The
// source must outlive the view.
class TFluxLectureSeule final : public TStream {
  QL_CLASSE(TFluxLectureSeule, TStream)
public:
  static constexpr int64_t TailleTamponDefaut = 64 * 1024;

  TFluxLectureSeule(TStream& ASource, int64_t ATaille, int64_t ATailleTampon = TailleTamponDefaut);
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override {
    if (ACount <= 0 || FPosition >= FTaille) return LireRien();
    const int64_t n = std::min(ACount, FTaille - FPosition);
    const int64_t decalage = FPosition - FDebutTampon;
    if (decalage < 0 || decalage + n > FLongueurTampon) return LireHorsTampon(ABuffer, n);
    std::memcpy(ABuffer, FTampon.get() + decalage, static_cast<size_t>(n));
    FPosition += n;
    return n;
  }
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override;
  int64_t GetSize() override { return FTaille; }
  void SetSize(int64_t ANouvelleTaille) override;

private:
  int64_t LireRien();
  int64_t LireHorsTampon(void* ABuffer, int64_t ACount);
  // Exactly ACount bytes of the source from APosition.
  void LireSource(int64_t APosition, void* ADestination, int64_t ACount);

  TStream& FSource;
  const int64_t FTaille;
  const int64_t FTailleTampon;
  int64_t FPosition = 0;
  std::unique_ptr<uint8_t[]> FTampon;
  int64_t FDebutTampon = 0;     // position in the source of the buffer's first byte
  int64_t FLongueurTampon = 0;  // bytes of the buffer that hold the source's
  bool FEchec = false;
};

} // namespace Quorlin
