/*
 * Keeps a typed text and a 32-bit value in step. KeyPress judges a character by the text it would
 * give, Change then takes the value from a text that parses or writes the last value back, and
 * DoExit rewrites the text from the value. SetValeur and AfficherTexteSpecial write through
 * EcrireTexte, whose flag keeps Change from reading their text as typed input.
 */
#include "ui/base/QLEditEntier.h"

#include "foundation/Chaine.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

TQLEditEntier::TQLEditEntier(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TQLEditEntier::EcrireTexte(const String& ATexte) {
  // The earlier state is put back, not false, so a write nested in another leaves the outer one
  // covered.
  const bool avant = FMiseAJourEnCours;
  FMiseAJourEnCours = true;
  try {
    SetText(ATexte);
  } catch (...) {
    FMiseAJourEnCours = avant;
    throw;
  }
  FMiseAJourEnCours = avant;
}

void TQLEditEntier::SetValeur(int32_t AValeur) {
  FValeur = AValeur;
  EcrireTexte(IntToStr(AValeur));
}

void TQLEditEntier::SetBornes(bool AAutoriserNegatif, int32_t AMin, int32_t AMax) {
  FAutoriserNegatif = AAutoriserNegatif;
  FMin = AMin;
  FMax = AMax;
  // (true, 0, 100) ends with negatives off; (true, 0, 0) keeps them, since equal bounds are
  // inactive.
  if (AMin >= 0 && AMin != AMax) FAutoriserNegatif = false;
}

bool TQLEditEntier::EstDansLesBornes() const { return !AvecBornes() || (FMin <= FValeur && FValeur <= FMax); }

void TQLEditEntier::AfficherTexteSpecial(const String& ATexte) {
  if (!ATexte.empty()) FTexteSpecial = ATexte;
  // The value drops to 0 while the special text shows, so Valeur alone cannot tell the two apart.
  FValeur = 0;
  EcrireTexte(FTexteSpecial);
}

bool TQLEditEntier::AfficheTexteSpecial() const { return SameText(Text(), FTexteSpecial); }

bool TQLEditEntier::ToucheVoulue(uint16_t AKey) const {
  switch (AKey) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

bool TQLEditEntier::SigneMoinsValide(StringView S) {
  const size_t p = S.find(u'-');
  // "-12" passes; "1-2" and "--1" do not.
  return p == StringView::npos || (p == 0 && S.find(u'-', 1) == StringView::npos);
}

bool TQLEditEntier::TexteEstEntier(StringView S) {
  if (S.empty()) return false;
  for (char16_t c : S)
    if (!CaractereDans(c, u"01234567890-")) return false;
  return SigneMoinsValide(S);
}

bool TQLEditEntier::LongueurValide(StringView S) const {
  if (!AvecBornes() || !TexteEstEntier(S)) return true;
  int32_t v = 0;
  // A lone "-" does not parse and must pass, or no negative number could be begun.
  if (!TryStrToInt(S, v)) return true;
  // The number of digits is bounded here; the value by EstDansLesBornes.
  int32_t reference = FMax;
  // With -1000..50, 7 is measured against "50" (two characters) and -5 against "-1000" (five, sign
  // included).
  if (FMin < 0) reference = FMax > 0 && v >= 0 ? FMax : FMin;
  return S.size() <= IntToStr(reference).size();
}

bool TQLEditEntier::CaractereAutorise(char16_t C) const {
  if (!CaractereDans(C, u"0123456789") && !(C == u'-' && FAutoriserNegatif)) return false;
  if (C != u'-') return true;
  // The selection is about to be replaced, so a minus inside it does not block a new one.
  String reste = Text();
  const int32_t debut = std::clamp(SelStart(), 0, int32_t(reste.size()));
  reste.erase(size_t(debut), size_t(std::clamp(SelLength(), 0, int32_t(reste.size()) - debut)));
  return reste.find(u'-') == String::npos;
}

bool TQLEditEntier::SaisieValide(char16_t C) const {
  String s = Text();
  const int32_t debut = std::clamp(SelStart(), 0, int32_t(s.size()));
  s.erase(size_t(debut), size_t(std::clamp(SelLength(), 0, int32_t(s.size()) - debut)));
  s.insert(size_t(debut), 1, C);
  return SigneMoinsValide(s) && LongueurValide(s);
}

void TQLEditEntier::KeyPress(char16_t& AKey) {
  // Backspace always passes; every other character, control ones included
  // (Ctrl+C, Ctrl+V), must make an integer.
  if (AKey != VK_BACK && !(CaractereAutorise(AKey) && SaisieValide(AKey))) {
    AKey = 0;
    MessageBeep(MB_OK);
  }
  TCustomEdit::KeyPress(AKey);
}

void TQLEditEntier::Change() {
  if (!FMiseAJourEnCours) {
    const String texte = Text();
    if (!texte.empty()) {
      if (TexteEstEntier(texte) && LongueurValide(texte)) {
        // A lone "-" or a number beyond 32 bits stays as typed.
        int32_t v = 0;
        if (TryStrToInt(texte, v) && v != FValeur) FValeur = v;
      } else {
        EcrireTexte(IntToStr(FValeur));
      }
    } else if (FVideAutorise) {
      FValeur = 0;
    }
  }
  TCustomEdit::Change();
}

void TQLEditEntier::DoExit() {
  // Change sees this text unflagged, but it parses to FValeur, so the value stays.
  if (!AfficheTexteSpecial()) SetText(IntToStr(FValeur));
  TCustomEdit::DoExit();
}

} // namespace Quorlin
