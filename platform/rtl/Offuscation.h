// Logins, passwords and keys held scrambled in memory and in settings, so that
// a memory dump or a settings file does not show them as text.  The scrambling
// has no secret: it only keeps the clear text out of sight.
//
// Block for n clear bytes: a 4-byte seed (little-endian, in clear) then the
// bytes padded to L = (n OR 15) + 1 with L - n bytes of value L - n, XORed with
// a key stream derived from the seed.
//
// The scrambled value types are declared here so that the platform's HTTP
// client can carry them; their operations are defined with the comparisons in
// security/OffuscationMemoire.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(OffuscationMemoire, RS_ErreurDesoffuscation, u"Erreur de déssoffuscation.")

// The run time's string-comparison options.
QL_ENUMERATION(TCompareOption, coLingIgnoreCase, coLingIgnoreDiacritic, coIgnoreCase, coIgnoreKanaType,
               coIgnoreNonSpace, coIgnoreSymbols, coIgnoreWidth, coLingCasing, coDigitAsNumbers, coStringSort)
using TCompareOptions = TEnsemble<TCompareOption>;

TBytes ObfusquerOctets(const TBytes& AOctets);
bool TenterDesoffusquerOctets(const TBytes& ABloc, TBytes& AOctets);
// The clear bytes of ABloc written into AClair, which has room for
// ABloc.size() - 4 bytes: their count, or -1 for a damaged block (AClair
// then wiped).  For a clear value kept off the heap.
int64_t DesoffusquerDans(const TBytes& ABloc, uint8_t* AClair);
// "Erreur de déssoffuscation." on a damaged block.
TBytes DesoffusquerOctets(const TBytes& ABloc);
TBytes ObfusquerTexte(StringView ATexte);
bool TenterDesoffusquerTexte(const TBytes& ABloc, String& ATexte);
String DesoffusquerTexte(const TBytes& ABloc);
// A scrambled value with its comparison mode.  The two record types differ
// only in the mode they are created with.
template <bool AIgnorerCasse> struct TypeValeurOffusquee {
  TBytes ValeurOffusquee;  // empty for a value never set
  TCompareOptions ModeComparaison;

  // Trimmed (characters at or below U+0020), scrambled.
  static TypeValeurOffusquee Create(StringView AValeur);
  // From the hexadecimal form; "Valeur héxadécimale incorrecte" on a
  // non-hexadecimal text.
  static TypeValeurOffusquee CreateHexa(StringView AValeurHexa);
  static int32_t Comparer(const TypeValeurOffusquee& AGauche, const TypeValeurOffusquee& ADroite);
  static int32_t ComparerPourIndex(const TypeValeurOffusquee& AGauche, const TypeValeurOffusquee& ADroite,
                                   TCompareOptions AModeComparaison);
  // By the modes' ranks first, then Comparer.
  static int32_t ComparerAvecMode(const TypeValeurOffusquee& AGauche, const TypeValeurOffusquee& ADroite);

  // The bytes in capital hexadecimal, then the mode's rank as 4 bytes
  // little-endian.
  String GetHexa() const;
  String GetEnClair() const;
  void SetEnClair(StringView AValeur);
  bool MemeValeurQue(const TypeValeurOffusquee& AAutre) const { return Comparer(*this, AAutre) == 0; }
  bool MemeValeurQue(StringView AValeurEnClair) const;
  TypeValeurOffusquee Dupliquer() const { return *this; }
};

using TypeLoginOffusque = TypeValeurOffusquee<true>;
using TypeMotDePasseOffusque = TypeValeurOffusquee<false>;

} // namespace Quorlin
