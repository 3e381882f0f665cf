// The longest texts an article of the user base may hold.  A table checks
// them before an article is created or changed, whoever asks (a console, the
// HTTPS site, an import): a text over its bound is refused with a sentence
// naming the field and the bound, and nothing is stored.  A text the change
// leaves as it was is not looked at again, so that a base written before the
// bounds keeps working.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"
#include "security/ChaineChiffree.h"

#include <cstddef>

namespace Quorlin {

class TXiClientServeur_;

QL_RESSOURCE(BornesTextesUTI, RS_TexteTropLong_SDD,
             u"Le champ « %s » ne peut pas dépasser %d caractères (le texte donné en compte %d).")
QL_RESSOURCE(BornesTextesUTI, RS_TelephoneNonNumerique_S,
             u"Le champ « %s » n'accepte que des chiffres (des espaces, points, tirets ou parenthèses peuvent les "
             u"séparer, un « + » les précéder).")

// Characters of a text as the bounds count them: a surrogate pair is one.
size_t NombreCaracteresUTI(const String& ATexte);
// The refusal of ALongueur characters in AChamp, over ABorne: the same
// sentence wherever the bound is checked (the base, an import).
String TexteRefusBorneUTI(StringView AChamp, size_t ABorne, size_t ALongueur);

// In characters.
inline constexpr size_t BorneNomUTI = 256;          // names, first names, logins, titles
inline constexpr size_t BorneEmailUTI = 320;        // an e-mail address
inline constexpr size_t BorneTexteLongUTI = 4096;   // paths, addresses of the network, free texts
inline constexpr size_t BorneIndicatifTelephoneUTI = 4;  // a calling code's digits
inline constexpr size_t BorneNumeroTelephoneUTI = 12;    // a phone number's digits

// The names of the phone fields, as their refusals say them.
inline constexpr const char16_t* ChampIndicatifTelephoneFixe = u"Indicatif du téléphone fixe";
inline constexpr const char16_t* ChampTelephoneFixe = u"Téléphone fixe";
inline constexpr const char16_t* ChampIndicatifTelephonePortable = u"Indicatif du téléphone portable";
inline constexpr const char16_t* ChampTelephonePortable = u"Téléphone portable";

// A phone field as typed keeps its digits only (a number its last 12): a
// text with anything else than digits and what separates them (a letter,
// say), or with more digits than ABorne, is refused naming the field,
// rather than losing what it holds.
void VerifierTexteTelephoneUTI(StringView AChamp, StringView ATexte, size_t ABorne);

class TBornesTextesUTI {
public:
  explicit TBornesTextesUTI(const TXiClientServeur_& ATable) : FTable(ATable) {}

  // AAncien: the value the article holds now, nil on a creation.
  void Texte(StringView AChamp, size_t ABorne, const String& AValeur, const String* AAncien) const;
  void Texte(StringView AChamp, size_t ABorne, const TypeLoginOffusque& AValeur,
             const TypeLoginOffusque* AAncien) const;
  void Texte(StringView AChamp, size_t ABorne, const TypeChaineChiffree& AValeur,
             const TypeChaineChiffree* AAncien) const;
  void Texte(StringView AChamp, size_t ABorne, const TypeChaineChiffreeSensible& AValeur,
             const TypeChaineChiffreeSensible* AAncien) const;

  // The field reached by AChamp on the new article and on the current one.
  template <class T, class F>
  void Champ(const T& ANouveau, const T* AActuel, F&& AChamp, StringView ANom, size_t ABorne) const {
    Texte(ANom, ABorne, AChamp(ANouveau), AActuel ? &AChamp(*AActuel) : nullptr);
  }

private:
  [[noreturn]] static void Refuser(StringView AChamp, size_t ABorne, size_t ALongueur);

  const TXiClientServeur_& FTable;
};

// A record type without texts to bound.
template <class T> void BornesTextes(const TBornesTextesUTI&, const T&, const T*) {}

} // namespace Quorlin
