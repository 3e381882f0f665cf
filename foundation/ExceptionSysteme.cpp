#include "foundation/ExceptionSysteme.h"

#include "platform/rtl/ErreurSysteme.h"

#include <cerrno>

namespace Quorlin {

String FormaterErreurSysteme(StringView AFormat, uint32_t ACode, StringView AContexte) {
  const String texte = TexteErreurSysteme(ACode);
  try {
    return Format(AFormat, {ACode, texte, AContexte});
  } catch (const Exception&) {
    // A malformed format must not hide the failure it describes.
    return String(AFormat) + u" (" + UIntToStr(ACode) + u", " + texte + u", " + String(AContexte) + u")";
  }
}

String FormaterErreurSystemeRes(const TChaineRessource& AFormat, uint32_t ACode, StringView AContexte) {
  return FormaterErreurSysteme(Res(AFormat), ACode, AContexte);
}

String FormaterDerniereErreur(StringView AFormat, StringView AContexte) {
  return FormaterErreurSysteme(AFormat, DerniereErreurSysteme(), AContexte);
}

String FormaterDerniereErreurRes(const TChaineRessource& AFormat, StringView AContexte) {
  return FormaterErreurSystemeRes(AFormat, DerniereErreurSysteme(), AContexte);
}

Exception CreerExceptionSysteme(StringView AFormat, uint32_t ACode, StringView AContexte) {
  return Exception(FormaterErreurSysteme(AFormat, ACode, AContexte));
}

Exception CreerExceptionSystemeRes(const TChaineRessource& AFormat, uint32_t ACode, StringView AContexte) {
  return Exception(FormaterErreurSystemeRes(AFormat, ACode, AContexte));
}

Exception CreerExceptionDerniereErreur(StringView AFormat, StringView AContexte) {
  return Exception(FormaterDerniereErreur(AFormat, AContexte));
}

Exception CreerExceptionDerniereErreurRes(const TChaineRessource& AFormat, StringView AContexte) {
  return Exception(FormaterDerniereErreurRes(AFormat, AContexte));
}

Exception CreerExceptionSystemeRes(uint32_t ACode, StringView AContexte) {
  return CreerExceptionSystemeRes(RS_ErreurInterne_DSS, ACode, AContexte);
}

Exception CreerExceptionDerniereErreurRes(StringView AContexte) {
  return CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, AContexte);
}

uint32_t DerniereErreurSysteme() { return static_cast<uint32_t>(errno); }

uint32_t ErreurSystemeSiEchec(bool ASucces) { return ASucces ? 0 : DerniereErreurSysteme(); }

} // namespace Quorlin
