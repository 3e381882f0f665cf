// Operating-system failures turned into messages and exceptions.
//
// The codes are the thread's errno values; their texts are TexteErreurSysteme's.
// The usual call after a failed system function:
//
//   if (fd < 0) throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"open");
//
// and, for a function that returns its own status code:
//
//   if (int rc = pthread_create(...)) throw CreerExceptionSystemeRes(RS_ErreurInterne_DSS, rc, u"pthread_create");
//
// None of these routines raises by itself.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <cstdint>

namespace Quorlin {

// Arguments: 0 the code, 1 the system's text for it, 2 the context (the name of
// the failing function).
QL_RESSOURCE(ExceptionSysteme, RS_ErreurInterne_DSS, u"Erreur interne : %1:s")

String FormaterErreurSysteme(StringView AFormat, uint32_t ACode, StringView AContexte);
String FormaterErreurSystemeRes(const TChaineRessource& AFormat, uint32_t ACode, StringView AContexte);
String FormaterDerniereErreur(StringView AFormat, StringView AContexte);
String FormaterDerniereErreurRes(const TChaineRessource& AFormat, StringView AContexte);

// Built, not raised: the caller throws the result.
Exception CreerExceptionSysteme(StringView AFormat, uint32_t ACode, StringView AContexte);
Exception CreerExceptionSystemeRes(const TChaineRessource& AFormat, uint32_t ACode, StringView AContexte);
Exception CreerExceptionDerniereErreur(StringView AFormat, StringView AContexte);
Exception CreerExceptionDerniereErreurRes(const TChaineRessource& AFormat, StringView AContexte);
// Short forms with the usual message RS_ErreurInterne_DSS.
Exception CreerExceptionSystemeRes(uint32_t ACode, StringView AContexte);
Exception CreerExceptionDerniereErreurRes(StringView AContexte);

// The calling thread's last system error code (errno).
uint32_t DerniereErreurSysteme();
// 0 on success, else the last system error code; for "if (!ok) code = …" forms.
uint32_t ErreurSystemeSiEchec(bool ASucces);

} // namespace Quorlin
