// The zip reader facing an archive from elsewhere: end records, Zip64
// records, central headers, extra fields, then each entry's data (deflate,
// Deflate64, stored) and its move to another archive.
#include "common/archives/QLZip.h"
#include "platform/rtl/Flux.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  TBytesStream flux(TBytes(AData, AData + ATaille));
  TQLZipFile z;
  try {
    z.Open(&flux, TZipMode::zmRead);
  } catch (const Exception&) {
    return 0;
  }
  z.SetPlafondDecompression(1 << 20);
  TBytesStream copie;
  TQLZipFile cible;
  cible.Open(&copie, TZipMode::zmWrite);
  for (int32_t i = 0; i < z.FileCount() && i < 16; ++i) {
    try {
      const TZipHeader& h = z.FileInfo(i);
      (void)z.FileName(i);
      (void)z.TesterExtraFields(h);
      (void)z.IndexOf(z.FileName(i));
      TBytesStream sortie;
      z.Read(i, sortie, true);
      // What was read is exactly what the entry announced.
      if (static_cast<uint64_t>(sortie.Size()) != h.TailleDecompressee()) __builtin_trap();
      std::unique_ptr<TStream> compresse(z.RecupererFluxCompresse(i));
      cible.AjouterFluxCompresse(String(), *compresse);
    } catch (const Exception&) {
    }
  }
  try {
    cible.Close();
  } catch (const Exception&) {
  }
  return 0;
}
