// Reading of "Deflate64" entries (enhanced deflate: a 64 KiB window, a 16-bit
// extra length for code 285 and two more distance codes), which 7-Zip and the
// Windows shell write for large files.  zlib reads only plain deflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Quorlin {

// Fills the buffer with up to ATaille bytes of compressed data; 0 at the end.
using TLectureDeflate64 = std::function<size_t(uint8_t* ATampon, size_t ATaille)>;
// Receives the decompressed bytes in order.
using TEcritureDeflate64 = std::function<void(const uint8_t* ADonnees, size_t ATaille)>;

// Decompresses one raw stream up to its final block.  Raises EZipException
// on damaged or truncated data.
void DecompresserDeflate64(const TLectureDeflate64& ALire, const TEcritureDeflate64& AEcrire);

} // namespace Quorlin
