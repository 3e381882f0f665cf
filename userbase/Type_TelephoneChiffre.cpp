/*
 * Passes each part of a phone number through a temporary TypeTelephone, before encryption when
 * writing and after decryption when reading, so both directions give its normalised form.
 */
#include "userbase/Type_TelephoneChiffre.h"

namespace Quorlin {

TypeTelephoneChiffre TypeTelephoneChiffre::CreateDepuisTypeTelephone(const TypeTelephone& ATelephone,
                                                                     IFournisseurChiffreurs* AFournisseur) {
  TypeTelephoneChiffre r;
  r.SetIndicatif(ATelephone.GetIndicatif(), AFournisseur);
  r.SetNumero(ATelephone.GetNumero(), AFournisseur);
  return r;
}

TypeTelephone TypeTelephoneChiffre::EnTypeTelephone(IFournisseurChiffreurs* AFournisseur) const {
  return TypeTelephone::Create(GetIndicatif(AFournisseur), GetNumero(AFournisseur));
}

String TypeTelephoneChiffre::GetIndicatif(IFournisseurChiffreurs* AFournisseur) const {
  TypeTelephone t;
  // The fields are public: a value stored without SetIndicatif is still normalised here.
  t.SetIndicatif(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(FIndicatif, AFournisseur));
  return t.GetIndicatif();
}

String TypeTelephoneChiffre::GetNumero(IFournisseurChiffreurs* AFournisseur) const {
  TypeTelephone t;
  t.SetNumero(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(FNumero, AFournisseur));
  return t.GetNumero();
}

void TypeTelephoneChiffre::SetIndicatif(StringView AIndicatif, IFournisseurChiffreurs* AFournisseur) {
  TypeTelephone t;
  t.SetIndicatif(AIndicatif);
  // Encrypts what t returns, not the raw AIndicatif.
  FIndicatif = TypeChaineChiffreeSensible::CreateAvecFournisseur(t.GetIndicatif(), AFournisseur);
}

void TypeTelephoneChiffre::SetNumero(StringView ANumero, IFournisseurChiffreurs* AFournisseur) {
  // This temporary knows nothing of the calling code already stored, so SetIndicatif and SetNumero
  // can be called in either order.
  TypeTelephone t;
  t.SetNumero(ANumero);
  FNumero = TypeChaineChiffreeSensible::CreateAvecFournisseur(t.GetNumero(), AFournisseur);
}

} // namespace Quorlin
