// Marks: a 64-bit real that is either a number (a mark, a coefficient, a
// scale, a bonus) or a special value (absent, exempt…) coded as a particular
// not-a-number bit pattern.  Special values are kept and compared bit for
// bit, never through arithmetic, which would not keep their payload.
#pragma once

#include "platform/rtl/Chaine.h"

#include <bit>
#include <cstdint>

namespace Quorlin {

using TypeNote = double;

namespace ValeursNote {
constexpr uint64_t NonRendu = 0xFFF8000000000010ull;
constexpr uint64_t Absent = 0xFFF8000000000011ull;
constexpr uint64_t Inapte = 0xFFF8000000000012ull;
constexpr uint64_t Dispense = 0xFFF8000000000013ull;
constexpr uint64_t NonNote = 0xFFF8000000000014ull;
constexpr uint64_t NonRenduZero = 0x7FF8000000000010ull;
constexpr uint64_t AbsentZero = 0x7FF8000000000011ull;
constexpr uint64_t Felicitations = 0x7FF8000000000012ull;
constexpr uint64_t Masquee = 0xFFF8000000000001ull;
} // namespace ValeursNote

inline TypeNote NoteDeMotif(uint64_t AMotif) { return std::bit_cast<TypeNote>(AMotif); }
inline uint64_t MotifDeNote(TypeNote ANote) { return std::bit_cast<uint64_t>(ANote); }
inline bool EstNoteSpeciale(TypeNote ANote, uint64_t AMotif) { return MotifDeNote(ANote) == AMotif; }

// Finite: neither an infinity nor a not-a-number (read from the bits).
bool EstReelFini(double AValeur);
bool EstNoteNumerique(TypeNote ANote);
TypeNote AppliquerCoefficient(TypeNote ANote, double ACoefficient);
bool EstNoteSuperieure(TypeNote ANoteA, TypeNote ANoteB, bool ADefaut);

class TUtilitaireNoteString {
public:
  TUtilitaireNoteString() = delete;
  static String NoteToStr(TypeNote ANote, bool AAvecZero, int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                          bool AAvecFelicitations, bool AAuFormatIDNB = false, bool AAfficherDecimale = true,
                          bool AAuFormatSIDI = false);
  static String NoteToStrBareme(TypeNote ANote, double ABareme, int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                                bool AAvecFelicitations);
  static String CoefficientToStr(double ACoefficient, bool AAvecZero, int32_t ANbDecimalesASaisir);
  static String BaremeToStr(double ABareme, bool AAvecDecimale, int32_t ANbDecimalesASaisir);
  static String BonusToStr(double ABonus, int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                           bool AAvecFelicitations);
};

// The order of marks in lists and sets: special marks first (not marked,
// exempt, unfit, absent, not handed in, hidden), then the numbers, marks
// counted as zero equal to 0, congratulations above every number.
class TCompareTypeNote {
public:
  TCompareTypeNote() = delete;
  static int32_t Compare(const TypeNote& ALeft, const TypeNote& ARight);
};

} // namespace Quorlin
