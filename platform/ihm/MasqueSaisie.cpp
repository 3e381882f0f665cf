/*
 * Turns a mask string into an ordered list of positions, then keeps a shown text in step with that
 * list, so that index n means the same place in both. The constructor alone fills the object; the
 * other methods are const and change only the text and caret the caller passes in. Typing, erasing
 * and pasting first bring the text to the mask's length, and pasting goes through typing one
 * character at a time. Accepte is the one judge of what a position takes, for reshaping, typing
 * and the check of required positions alike.
 */
#include "platform/ihm/MasqueSaisie.h"

#include <algorithm>

namespace Quorlin {

namespace {

bool EstChiffre(char16_t C) { return C >= u'0' && C <= u'9'; }

bool EstLettre(char16_t C) {
  if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z')) return true;
  // Accented Latin letters, as a keyboard types them.
  return C >= 0xC0 && C <= 0x24F && C != 0xD7 && C != 0xF7;
}

// Latin-1 pairs its cases 32 apart, as ASCII does: é (0xE9) gives É (0xC9). The division sign lies
// inside that range without being a letter, and ÿ lies outside it because its capital is not in
// Latin-1. Letters above 0xFF come back unchanged.
char16_t Majuscule(char16_t C) {
  if (C >= u'a' && C <= u'z') return char16_t(C - 32);
  if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return char16_t(C - 32);
  return C;
}

char16_t Minuscule(char16_t C) {
  if (C >= u'A' && C <= u'Z') return char16_t(C + 32);
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return char16_t(C + 32);
  return C;
}

} // namespace

TMasqueSaisie::TMasqueSaisie(StringView AMasque) {
  // The fields after the positions: the last two ';' not escaped.
  std::vector<size_t> separateurs;
  for (size_t i = 0; i < AMasque.size(); ++i) {
    if (AMasque[i] == u'\\') {
      // Steps over the escaped character too, so that an escaped ';' stays in the positions.
      ++i;
      continue;
    }
    if (AMasque[i] == u';') separateurs.push_back(i);
  }
  StringView positions = AMasque;
  // Counting from the end leaves earlier semicolons as literals. "00/00;1;_" splits at 5 and 7:
  // positions "00/00", literals kept, blank '_'. With nothing after the last ';' the blank stays a
  // space.
  if (separateurs.size() >= 2) {
    const size_t s1 = separateurs[separateurs.size() - 2], s2 = separateurs.back();
    positions = AMasque.substr(0, s1);
    const StringView garde = AMasque.substr(s1 + 1, s2 - s1 - 1);
    FLitterauxGardes = !garde.empty() && garde[0] != u'0';
    if (s2 + 1 < AMasque.size()) FBlanc = AMasque[s2 + 1];
  } else if (separateurs.size() == 1) {
    positions = AMasque.substr(0, separateurs[0]);
    const StringView garde = AMasque.substr(separateurs[0] + 1);
    FLitterauxGardes = !garde.empty() && garde[0] != u'0';
  }
  TypeCasse casse = mcTelle;
  for (size_t i = 0; i < positions.size(); ++i) {
    const char16_t c = positions[i];
    TPosition p;
    p.Casse = casse;
    if (c == u'!' && i == 0) continue;
    // Tested before the lone '<', which would otherwise switch to lower case and leave the '>' to
    // switch to upper.
    if (c == u'<' && i + 1 < positions.size() && positions[i + 1] == u'>') {
      casse = mcTelle;
      ++i;
      continue;
    }
    if (c == u'>') {
      casse = mcMajuscule;
      continue;
    }
    if (c == u'<') {
      casse = mcMinuscule;
      continue;
    }
    if (c == u'\\') {
      // A backslash that ends the positions has nothing to escape and adds no position.
      if (i + 1 >= positions.size()) break;
      p.Litteral = positions[++i];
      FPositions.push_back(p);
      continue;
    }
    switch (c) {
      case u'0': p.Genre = mpChiffre; p.Requise = true; break;
      case u'9': p.Genre = mpChiffre; break;
      case u'#': p.Genre = mpChiffreSigne; break;
      case u'L': p.Genre = mpLettre; p.Requise = true; break;
      case u'l': p.Genre = mpLettre; break;
      case u'A': p.Genre = mpAlphanumerique; p.Requise = true; break;
      case u'a': p.Genre = mpAlphanumerique; break;
      case u'C': p.Genre = mpTout; p.Requise = true; break;
      case u'c': p.Genre = mpTout; break;
      default: p.Litteral = c; break;
    }
    FPositions.push_back(p);
  }
}

String TMasqueSaisie::TexteVide() const {
  String t;
  for (const TPosition& p : FPositions) t.push_back(p.Genre == mpLitteral ? p.Litteral : FBlanc);
  return t;
}

// ACaractere is rewritten only on success, so a refused character comes back as it was. Positions
// out of range and literals refuse everything.
bool TMasqueSaisie::Accepte(int32_t APosition, char16_t& ACaractere) const {
  if (APosition < 0 || size_t(APosition) >= FPositions.size()) return false;
  const TPosition& p = FPositions[size_t(APosition)];
  bool ok = false;
  switch (p.Genre) {
    case mpLitteral: return false;
    case mpChiffre: ok = EstChiffre(ACaractere); break;
    case mpChiffreSigne: ok = EstChiffre(ACaractere) || ACaractere == u'+' || ACaractere == u'-'; break;
    case mpLettre: ok = EstLettre(ACaractere); break;
    case mpAlphanumerique: ok = EstLettre(ACaractere) || EstChiffre(ACaractere); break;
    case mpTout: ok = ACaractere >= 32; break;
  }
  if (!ok) return false;
  if (p.Casse == mcMajuscule) ACaractere = Majuscule(ACaractere);
  else if (p.Casse == mcMinuscule) ACaractere = Minuscule(ACaractere);
  return true;
}

// With "00/00", "1234" gives "12/34": the '/' is supplied, and the '3' is not consumed by it.
String TMasqueSaisie::Formater(StringView ATexte) const {
  String t;
  size_t i = 0;
  for (size_t n = 0; n < FPositions.size(); ++n) {
    const TPosition& p = FPositions[n];
    if (p.Genre == mpLitteral) {
      if (i < ATexte.size() && ATexte[i] == p.Litteral) ++i;
      t.push_back(p.Litteral);
      continue;
    }
    char16_t c = FBlanc;
    while (i < ATexte.size()) {
      char16_t s = ATexte[i++];
      // A blank or a space uses up its place and leaves the position untyped, whereas a refused
      // character is dropped and the next one tried for the same position.
      if (s == FBlanc || s == u' ') break;
      if (Accepte(int32_t(n), s)) {
        c = s;
        break;
      }
    }
    t.push_back(c);
  }
  return t;
}

String TMasqueSaisie::TexteLu(StringView ATexteAffiche) const {
  String t;
  for (size_t n = 0; n < FPositions.size() && n < ATexteAffiche.size(); ++n) {
    if (FPositions[n].Genre == mpLitteral) {
      if (FLitterauxGardes) t.push_back(ATexteAffiche[n]);
      continue;
    }
    const char16_t c = ATexteAffiche[n];
    if (c == FBlanc) {
      // A blank read back as the blank character when literals are kept
      // (the shown text), dropped otherwise.
      if (FLitterauxGardes) t.push_back(FBlanc);
      continue;
    }
    t.push_back(c);
  }
  // Reached with spaces at the end only when the blank is another character; a space that is
  // itself the blank was dropped in the loop.
  if (!FLitterauxGardes)
    while (!t.empty() && t.back() == u' ') t.pop_back();
  return t;
}

int32_t TMasqueSaisie::PositionSaisieSuivante(int32_t APosition) const {
  int32_t n = std::max(0, APosition);
  while (size_t(n) < FPositions.size() && FPositions[size_t(n)].Genre == mpLitteral) ++n;
  return n;
}

// Starts one before the caret: in "00/00", from 3 it passes the '/' at 2 and returns 1.
int32_t TMasqueSaisie::PositionSaisiePrecedente(int32_t APosition) const {
  int32_t n = std::min(APosition, int32_t(FPositions.size())) - 1;
  while (n >= 0 && FPositions[size_t(n)].Genre == mpLitteral) --n;
  return n;
}

int32_t TMasqueSaisie::PremiereManquante(StringView ATexteAffiche) const {
  for (size_t n = 0; n < FPositions.size(); ++n) {
    if (!FPositions[n].Requise) continue;
    if (n >= ATexteAffiche.size()) return int32_t(n);
    // A blank the position would take as typed (a "0" blank in a digit)
    // counts as typed.
    char16_t c = ATexteAffiche[n];
    // Accepte may change the case of its argument, hence the copy in c.
    if (!Accepte(int32_t(n), c)) return int32_t(n);
  }
  return -1;
}

bool TMasqueSaisie::Complet(StringView ATexteAffiche) const { return PremiereManquante(ATexteAffiche) < 0; }

namespace {

// Only the length is compared: a text as long as the mask is taken to be in its shape already. The
// equal lengths are what let the callers index the text by position.
void Normaliser(const TMasqueSaisie& AMasque, String& ATexte) {
  if (ATexte.size() != AMasque.Positions().size()) ATexte = AMasque.Formater(ATexte);
}

// Literals inside the selection stay, and the range is clipped to the text. Nothing after it moves
// left.
void BlanchirSelection(const TMasqueSaisie& AMasque, String& ATexte, int32_t ADebut, int32_t ALongueur) {
  const int32_t fin = std::min<int32_t>(ADebut + ALongueur, int32_t(ATexte.size()));
  for (int32_t n = std::max(0, ADebut); n < fin; ++n)
    if (AMasque.Positions()[size_t(n)].Genre != TMasqueSaisie::mpLitteral) ATexte[size_t(n)] = AMasque.Blanc();
}

} // namespace

bool TMasqueSaisie::Taper(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, char16_t ACaractere) const {
  Normaliser(*this, ATexte);
  ACaret = std::clamp<int32_t>(ACaret, 0, int32_t(FPositions.size()));
  // A typed literal moves past the same literal.
  if (size_t(ACaret) < FPositions.size() && FPositions[size_t(ACaret)].Genre == mpLitteral &&
      FPositions[size_t(ACaret)].Litteral == ACaractere && ALongueurSelection <= 0) {
    ++ACaret;
    return true;
  }
  // In "00/00", a digit typed at caret 1 goes to position 1 and the caret lands on 3, past the
  // '/'.
  const int32_t n = PositionSaisieSuivante(ACaret);
  if (size_t(n) >= FPositions.size()) return false;
  char16_t c = ACaractere;
  // Refusal comes before the selection is blanked, so a wrong key does not erase what was
  // selected.
  if (!Accepte(n, c)) return false;
  // Must precede the write, since the position written may lie within the selection.
  if (ALongueurSelection > 0) BlanchirSelection(*this, ATexte, ACaret, ALongueurSelection);
  ATexte[size_t(n)] = c;
  ACaret = PositionSaisieSuivante(n + 1);
  return true;
}

void TMasqueSaisie::Effacer(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, bool AArriere) const {
  Normaliser(*this, ATexte);
  ACaret = std::clamp<int32_t>(ACaret, 0, int32_t(FPositions.size()));
  if (ALongueurSelection > 0) {
    BlanchirSelection(*this, ATexte, ACaret, ALongueurSelection);
    return;
  }
  const int32_t n = AArriere ? PositionSaisiePrecedente(ACaret) : PositionSaisieSuivante(ACaret);
  if (n < 0 || size_t(n) >= FPositions.size()) return;
  ATexte[size_t(n)] = FBlanc;
  // Backspace moves the caret onto the position it blanked, passing literals on the way; Delete
  // leaves it in place.
  if (AArriere) ACaret = n;
}

void TMasqueSaisie::Coller(String& ATexte, int32_t& ACaret, int32_t ALongueurSelection, StringView ACollage) const {
  Normaliser(*this, ATexte);
  // Blanked once here, then Taper is given a length of 0; otherwise each character would blank
  // those pasted before it.
  if (ALongueurSelection > 0) BlanchirSelection(*this, ATexte, ACaret, ALongueurSelection);
  for (char16_t c : ACollage) {
    if (size_t(ACaret) >= FPositions.size()) break;
    // The result is ignored on purpose of skipping: pasting "12/34" into "00/00", the caret is
    // already at 3 when '/' comes, which is refused, and "34" follows.
    Taper(ATexte, ACaret, 0, c);
  }
}

} // namespace Quorlin
