// Header lines in pure ASCII: the runs that hold non-ASCII characters become
// RFC 2047 encoded words (UTF-8, Q encoding), chosen so that the line is as
// short as possible.  Encoded words longer than 75 characters are split on
// character boundaries and folded.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(EncodageEnteteMime, RS_EnteteAvecFinDeLigne,
             u"Un en-tête de courrier électronique ne peut pas contenir de retour à la ligne.")
QL_RESSOURCE(EncodageEnteteMime, RS_EnteteEncodeIncorrect_S, u"En-tête encodé incorrect (%s).")

struct TypeMorceauEnteteMime {
  TBytes Valeur;
  TBytes ValeurEncodee;
  bool ContientUnCaractereEtendu = false;
  bool ContientUnGuillemet = false;
  bool ContientUneParenthese = false;
  uint32_t TailleValeur = 0;
  uint32_t TailleValeurEncodee = 0;

  static TypeMorceauEnteteMime Create(const uint8_t* AValeur, size_t ATaille, bool AGuillemetsAparies);
};

using TypeMorceauxEnteteMime = std::vector<TypeMorceauEnteteMime>;

class TEncodageEnteteMime {
public:
  // AGuillemetsAparies keeps double quotes and parentheses balanced between
  // the encoded and the plain parts.  A CR or LF in the header raises, as it
  // would let a value add header lines of its own; only a fold (CR LF then a
  // blank) passes, as the encoded form of a name carries.
  static String EncoderEntete(const String& AEntete, bool AGuillemetsAparies);
  // Strict reading of a header written with encoded words (UTF-8 or the
  // encodings below, Q or B): raises on anything malformed.
  static String DecoderEntete(std::string_view AEntete);

private:
  using TypeChoix = std::vector<bool>;
  static void ForcerGuillemetsEtParentheses(const TypeMorceauxEnteteMime& AMorceaux, TypeChoix& AChoix);
  static uint32_t CalculerTaille(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoix& AChoix);
  static void Optimiser(const TypeMorceauxEnteteMime& AMorceaux, TypeChoix& AChoix, uint32_t& ATaille);
};

} // namespace Quorlin
