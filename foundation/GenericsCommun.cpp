#include "foundation/GenericsCommun.h"

#include "foundation/GestionIcu.h"

namespace Quorlin {

int32_t ComparerChainesLocale(const String& A, const String& B) { return ComparerChainesUtilisateur(A, B, 0); }

void ErreurEtendue() { throw ERangeError(Res(RS_ErreurEtendue)); }
void ErreurArgumentNonValide() { throw EArgumentException(Res(RS_ArgumentNonValide)); }
void ErreurInitialisationManquante() { throw EListError(Res(RS_ErreurInitialisation)); }
void ErreurComparateurReaffecte() { throw ENotSupportedException(Res(RS_ErreurNonReaffectable)); }

} // namespace Quorlin
