// What the console's file handlers ask of a site's web projects: whether a
// URL names a file, with which check value, and the file's content.  The
// site's project container implements it; the handlers never own it.
// Header only, so that the container may live below the HTTP library.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

// Paths use "\" as separator and compare without regard to ASCII case, as
// the program's resource table does: a handler may key what it keeps by the
// lower-cased path.
class IConteneurProjetsHttp {
public:
  virtual ~IConteneurProjetsHttp() = default;

  // The space's file, else a resource of the projects.  ACRC32: the file's
  // check value, '' when the container gives none.
  virtual bool ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl, String& ACRC32) = 0;
  bool ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl) {
    String crc;
    return ExisteFichierDUrl(ANumeroEspace, AUrl, crc);
  }
  // A new stream that the caller owns; nullptr when no project has the file.
  virtual std::unique_ptr<TStream> GetStreamDUrl(uint32_t ANumeroEspace, const String& AUrl) = 0;
  // Every space, then the projects' own resources.
  virtual std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) = 0;
};

} // namespace Quorlin
