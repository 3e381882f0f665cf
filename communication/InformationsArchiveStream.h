// Description of an entry added to an archive stream: each "Avec" flag says
// whether the matching value is to be used.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

class TFileStream;

struct TypeInformationsArchiveStream {
  bool AvecBaseDirectory = false;
  bool AvecDerniereModification = false;
  bool AvecAttributsExternes = false;
  String BaseDirectory;
  // Packed date-time of the file system (date in the high word, local time).
  int32_t DerniereModification = 0;
  uint32_t AttributsExternes = 0;

  void SetBaseDirectory(const String& ABaseDirectory);
  // The date of the stream's open file.
  void SetDerniereModificationForFileStream(TFileStream& AFileStream);
};

} // namespace Quorlin
