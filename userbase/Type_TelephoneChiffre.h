// A phone number of the user base held encrypted: the calling code and the
// number, each the encryption of the digits a TypeTelephone keeps.
#pragma once

#include "common/foundation/Type_Telephone.h"
#include "security/ChaineChiffree.h"

namespace Quorlin {

struct TypeTelephoneChiffre {
  TypeChaineChiffreeSensible FIndicatif;
  TypeChaineChiffreeSensible FNumero;

  static TypeTelephoneChiffre CreateDepuisTypeTelephone(const TypeTelephone& ATelephone,
                                                       IFournisseurChiffreurs* AFournisseur);
  TypeTelephone EnTypeTelephone(IFournisseurChiffreurs* AFournisseur) const;
  String GetIndicatif(IFournisseurChiffreurs* AFournisseur) const;
  String GetNumero(IFournisseurChiffreurs* AFournisseur) const;
  // The text is normalised as TypeTelephone does before it is encrypted.
  void SetIndicatif(StringView AIndicatif, IFournisseurChiffreurs* AFournisseur);
  void SetNumero(StringView ANumero, IFournisseurChiffreurs* AFournisseur);
};
QL_CHAMPS(TypeTelephoneChiffre, FIndicatif, FNumero)

} // namespace Quorlin
