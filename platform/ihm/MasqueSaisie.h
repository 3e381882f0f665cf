// Input masks of the masked edit, without Qt: a mask string
// "<positions>;<literals kept>;<blank>" read once, then the edit's text
// kept in the mask's shape while characters are typed over it, erased and
// pasted.
//
// Positions: 0 a digit required, 9 a digit that may stay blank, # a digit
// or a sign that may stay blank, L a letter required, l one that may stay
// blank, A a letter or a digit required, a one that may stay blank, C any
// character required, c any that may stay blank.  \ makes the next
// character a literal; any other character is a literal.  > and < turn
// what follows to upper or lower case, <> ends that; a leading ! only keeps
// blanks at the left and is otherwise without effect here.  The second
// field is 1 when the literals belong to the text the program reads (0
// otherwise, and when absent); the third is the blank character shown in
// untyped positions (a space when absent).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TMasqueSaisie {
public:
  enum TypePosition : uint8_t { mpLitteral, mpChiffre, mpChiffreSigne, mpLettre, mpAlphanumerique, mpTout };
  enum TypeCasse : uint8_t { mcTelle, mcMajuscule, mcMinuscule };
  struct TPosition {
    TypePosition Genre = mpLitteral;
    bool Requise = false;
    TypeCasse Casse = mcTelle;
    char16_t Litteral = 0;
  };

  TMasqueSaisie() = default;
  explicit TMasqueSaisie(StringView AMasque);

  // An empty mask: the edit is a plain one.
  bool Vide() const { return FPositions.empty(); }
  const std::vector<TPosition>& Positions() const { return FPositions; }
  bool LitterauxGardes() const { return FLitterauxGardes; }
  char16_t Blanc() const { return FBlanc; }

  // The text shown with nothing typed: literals, blanks elsewhere.
  String TexteVide() const;
  // A text brought to the mask's shape: one character per position, the
  // characters of ATexte taken in order into the positions that accept
  // them (literals of ATexte at their place are skipped).
  String Formater(StringView ATexte) const;
  // The text the program reads: the shown text without its literals unless
  // they are kept, blanks turned to spaces and trailing ones cut.
  String TexteLu(StringView ATexteAffiche) const;
  // Whether the character may stand at the position, turned to the
  // position's case.
  bool Accepte(int32_t APosition, char16_t& ACaractere) const;
  // The first position at or after APosition that takes input; the length
  // when none.
  int32_t PositionSaisieSuivante(int32_t APosition) const;
  // The last position before APosition that takes input; -1 when none.
  int32_t PositionSaisiePrecedente(int32_t APosition) const;
  // Whether every required position holds a character.
  bool Complet(StringView ATexteAffiche) const;
  // The first required position left blank, -1 when none.
  int32_t PremiereManquante(StringView ATexteAffiche) const;

  // Typing: the character goes over the first input position at or after
  // ACaret (the selection first blanked); False when refused.  ACaret ends
  // after the character and the literals that follow it.
  bool Taper(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, char16_t ACaractere) const;
  // Backspace or Delete: the selection, or the input position before
  // (Backspace) or at (Delete) the caret, made blank again.
  void Effacer(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, bool AArriere) const;
  // Pasting: the characters go one by one as if typed; those refused are
  // skipped.
  void Coller(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, StringView ACollage) const;

private:
  std::vector<TPosition> FPositions;
  bool FLitterauxGardes = false;
  char16_t FBlanc = u' ';
};

} // namespace Quorlin
