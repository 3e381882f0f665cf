// The run time's Format: "%" ["index" ":"] ["-"] [width] ["." precision] type,
// with types d u e f g n m p s x and "%%".  Width and precision may be "*",
// taken from the next argument.  A missing or mismatched argument raises
// EConvertError "Format '%s' invalid or incompatible with argument".
// Numbers use the invariant settings ('.' decimal, ',' thousands).
#pragma once

#include "platform/rtl/Chaine.h"

#include <initializer_list>
#include <type_traits>

namespace Quorlin {

class TArgFormat {
public:
  enum class TypeGenre : uint8_t { Entier, EntierNonSigne, Reel, Chaine, Pointeur };

  TArgFormat(const String& A) : FGenre(TypeGenre::Chaine), FChaine(A) {}
  TArgFormat(StringView A) : FGenre(TypeGenre::Chaine), FChaine(A) {}
  TArgFormat(const char16_t* A) : FGenre(TypeGenre::Chaine), FChaine(A ? StringView(A) : StringView()) {}
  TArgFormat(char16_t A) : FGenre(TypeGenre::Chaine), FCar(A), FChaine(&FCar, 1) {}
  TArgFormat(double A) : FGenre(TypeGenre::Reel), FReel(A) {}
  TArgFormat(float A) : FGenre(TypeGenre::Reel), FReel(A) {}
  TArgFormat(const void* A) : FGenre(TypeGenre::Pointeur), FNonSigne(reinterpret_cast<uintptr_t>(A)) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, char16_t>, int> = 0>
  TArgFormat(T A) {
    if constexpr (std::is_signed_v<T>) { FGenre = TypeGenre::Entier; FEntier = A; }
    else { FGenre = TypeGenre::EntierNonSigne; FNonSigne = A; }
  }
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  TArgFormat(E A) : TArgFormat(static_cast<std::underlying_type_t<E>>(A)) {}
  TArgFormat(const TArgFormat& A) : FGenre(A.FGenre), FEntier(A.FEntier), FNonSigne(A.FNonSigne),
      FReel(A.FReel), FCar(A.FCar), FChaine(A.FChaine.data() == &A.FCar ? StringView(&FCar, 1) : A.FChaine) {}
  TArgFormat& operator=(const TArgFormat&) = delete;

  TypeGenre Genre() const { return FGenre; }
  int64_t Entier() const { return FEntier; }
  uint64_t NonSigne() const { return FNonSigne; }
  double Reel() const { return FReel; }
  StringView Chaine() const { return FChaine; }

private:
  TypeGenre FGenre = TypeGenre::Entier;
  int64_t FEntier = 0;
  uint64_t FNonSigne = 0;
  double FReel = 0;
  char16_t FCar = 0;
  StringView FChaine;
};

String Format(StringView AFormat, std::initializer_list<TArgFormat> AArgs);
String Format(StringView AFormat, const TArgFormat* AArgs, size_t ANombre);
// Fixed-point text of a real with ADecimales digits (the run time's FloatToStrF
// with ffFixed); the run time's FloatToStr (15 significant digits, general
// layout); and the same layout with the fewest digits that read back to the
// very same value.  None of them depends on the process locale.
String FloatToStrFixe(double AValeur, int ADecimales);
String FloatToStr(double AValeur);
String FloatToStrExact(double AValeur);

} // namespace Quorlin
