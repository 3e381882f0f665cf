/*
 * Describes a sample set of options and ties each one to a field of a single record that lives as
 * long as the program. LierOptions passes the field, its default and its label to the base class,
 * with ALecture handed on unchanged to every binding.
 */
#include "console/support/OptionsJeuxDeTests.h"

#include <utility>
#include <vector>

namespace Quorlin {

namespace {

TInfoType Enumeration(const char16_t* ANom, std::vector<String> ANoms) {
  TInfoType t;
  t.Nom = ANom;
  t.Genre = TypeGenreType::tkEnumeration;
  t.Taille = 1;
  // Values count from 1, so the maximum equals the number of names: three names give 1 to 3.
  t.Min = 1;
  t.Max = int64_t(ANoms.size());
  t.NomsValeurs = std::move(ANoms);
  return t;
}

const TInfoType& TypeNiveau() {
  static const TInfoType type = Enumeration(u"TypeNiveauJeuxDeTests", {u"Bas", u"Moyen", u"Haut"});
  return type;
}

const TInfoType& TypeJour() {
  static const TInfoType type = Enumeration(u"TypeJourJeuxDeTests", {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi"});
  return type;
}

const TInfoType& TypeJours() {
  static const TInfoType type = [] {
    TInfoType t;
    t.Nom = u"TypeJoursJeuxDeTests";
    t.Genre = TypeGenreType::tkSet;
    // 32 bytes, the size of the Jours array that this type describes.
    t.Taille = 32;
    // Points at a function's static, so the address stays valid.
    t.Element = &TypeJour();
    return t;
  }();
  return type;
}

} // namespace

TypeOptionsJeuxDeTests& OptionsJeuxDeTests() {
  static TypeOptionsJeuxDeTests options;
  return options;
}

TOptionsWrapperJeuxDeTests::TOptionsWrapperJeuxDeTests() {
  FNomOptions = u"Test";
  // FDefauts is already built when the constructor's body runs, so the defaults are ready for this
  // call.
  ReinitialiserOptions();
}

void TOptionsWrapperJeuxDeTests::LierOptions(bool ALecture) {
  TypeOptionsJeuxDeTests& o = OptionsJeuxDeTests();
  // Defaults come from the wrapper's own record, so edits to the shared one leave them intact.
  const TypeOptionsJeuxDeTests& d = FDefauts;
  LierOption(u"Entier", o.Entier, d.Entier, u"Un entier signé", ALecture);
  LierOption(u"Compteur", o.Compteur, d.Compteur, u"Un entier non signé", ALecture);
  LierOption(u"Grand", o.Grand, d.Grand, u"Un entier de 64 bits", ALecture);
  LierOption(u"Reel", o.Reel, d.Reel, u"Un nombre réel", ALecture);
  LierOption(u"Texte", o.Texte, d.Texte, u"Un texte", ALecture);
  LierOption(u"Actif", o.Actif, d.Actif, u"Un booléen", ALecture);
  LierOptionEnum(u"Niveau", o.Niveau, d.Niveau, u"Un choix parmi des noms", &TypeNiveau(), ALecture);
  LierOptionSet(u"Jours", o.Jours.data(), d.Jours.data(), int32_t(o.Jours.size()), u"Un ensemble de noms",
                &TypeJours(), ALecture);
  LierOptionDateTime(u"Date", o.Date, d.Date, u"Une date", ALecture);
}

} // namespace Quorlin
