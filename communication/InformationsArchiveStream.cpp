#include "communication/InformationsArchiveStream.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"

#include <sys/stat.h>
#include <time.h>

namespace Quorlin {

namespace {

// Local date-time of an open file in the packed form: bits 25-31 years since
// 1980, 21-24 month, 16-20 day, 11-15 hours, 5-10 minutes, 0-4 seconds / 2.
// -1 when the date cannot be read or has no packed form.
int32_t DateFichierCompactee(int ADescripteur) {
  struct stat infos {};
  if (fstat(ADescripteur, &infos) != 0) return -1;
  struct tm local {};
  if (!localtime_r(&infos.st_mtime, &local)) return -1;
  const int annee = local.tm_year + 1900;
  if (annee < 1980 || annee > 2107) return -1;
  const uint32_t date = (uint32_t(annee - 1980) << 9) | (uint32_t(local.tm_mon + 1) << 5) | uint32_t(local.tm_mday);
  const uint32_t heure = (uint32_t(local.tm_hour) << 11) | (uint32_t(local.tm_min) << 5) | uint32_t(local.tm_sec / 2);
  return int32_t((date << 16) | heure);
}

} // namespace

void TypeInformationsArchiveStream::SetBaseDirectory(const String& ABaseDirectory) {
  AvecBaseDirectory = true;
  BaseDirectory = ABaseDirectory;
}

void TypeInformationsArchiveStream::SetDerniereModificationForFileStream(TFileStream& AFileStream) {
  DerniereModification = DateFichierCompactee(AFileStream.Handle());
  AvecDerniereModification = true;
}

} // namespace Quorlin
