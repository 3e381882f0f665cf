/*
 * Finds a country's number by name or by nationality, setting just that field in a blank key for
 * its index.
 */
#include "userbase/TableUTI_Lieux.h"

namespace Quorlin {

uint32_t TXiPaysBU_Base::NumeroParNom(const String& ANom) const {
  TypePaysBU cle;
  cle.Nom = ANom;
  return FIndexNom.ChercherNumero(cle);
}

uint32_t TXiPaysBU_Base::NumeroParNationalite(const String& ANationalite) const {
  TypePaysBU cle;
  cle.Nationalite = ANationalite;
  return FIndexNationalite.ChercherNumero(cle);
}

} // namespace Quorlin
