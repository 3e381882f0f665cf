// Line-by-line reading of a text held in a stream.  The whole text is decoded
// at the first read (the byte-order mark, when there is one, choosing the
// encoding) and kept as a list of lines.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quorlin {

class TStream;
class TEncoding;

class TTextStreamReader : public TObjet {
  QL_CLASSE(TTextStreamReader, TObjet)
public:
  // The stream and the encoding stay the caller's and must outlive the reader;
  // without an encoding, text without a mark is read in the ANSI code page.
  TTextStreamReader(TStream* AStream, TEncoding* AEncodingSiPasBOM);
  TTextStreamReader(const TTextStreamReader&) = delete;
  TTextStreamReader& operator=(const TTextStreamReader&) = delete;

  // Back to the top; the next read decodes the stream again.
  void Rembobiner();
  // The next line, or "" once every line has been returned.
  String ReadLine();
  // True once the lines are loaded and all returned (false before any read).
  // (Named Eof: EOF is a macro of the C library.)
  bool Eof() const;
  int32_t GetNbLignes();
  // Hands every line over (read first if needed); the reader is left rewound.
  std::vector<String> PrendreLignes();

private:
  void Charger();

  TStream* FStream;
  TEncoding* FDefaultEncoding;
  std::optional<std::vector<String>> FStrs;
  int32_t FCurseur = 0;
};

} // namespace Quorlin
