/*
 * Finds a kind's policy by index: NumeroPolitique searches with a record holding just the kind,
 * and GetPolitique turns its 0 into an exception.
 */
#include "userbase/TableUTI_PolitiqueSecurite.h"

namespace Quorlin {

uint32_t TXiPolitiqueSecurite::NumeroPolitique(TypeGenreIndividuAuthentifiable AGenre) const {
  TypePolitiqueSecurite cle;
  cle.GenreIndividuAuthentifiable = AGenre;
  return FIndexGenre.ChercherNumero(cle);
}

TypePolitiqueSecurite TXiPolitiqueSecurite::GetPolitique(TypeGenreIndividuAuthentifiable AGenre) const {
  const uint32_t n = NumeroPolitique(AGenre);
  if (!n) throw EExceptionArticleInexistant(this, 0);
  return Donnees(n);
}

} // namespace Quorlin
