/*
 * Converts sets of 256 members to and from their bracketed text, and splits dotted addresses. Both
 * the decoder and SplitAdresse rely on Couper, which keeps empty pieces and leaves it to them to
 * accept or refuse these.
 */
#include "common/foundation/EncodageSetOf.h"

namespace Quorlin {

namespace {
// Member n is bit n mod 8 of byte n / 8: member 10 is bit 2 of byte 1.
bool Membre(const TypeByteSet& S, int n) { return (S[n >> 3] >> (n & 7)) & 1; }
void Inclure(TypeByteSet& S, int n) { S[n >> 3] |= uint8_t(1u << (n & 7)); }

// The pieces are views into ATexte, which must outlive them. There is at least one, even for an
// empty text.
std::vector<StringView> Couper(StringView ATexte, StringView ASeparateur) {
  std::vector<StringView> r;
  size_t debut = 0;
  while (true) {
    size_t p = ATexte.find(ASeparateur, debut);
    if (p == StringView::npos) {
      r.push_back(ATexte.substr(debut));
      return r;
    }
    r.push_back(ATexte.substr(debut, p - debut));
    debut = p + ASeparateur.size();
  }
}
} // namespace

bool TEncodageSetOf::EncoderSetOfEnCHaine(String& AChaine, const TypeByteSet& ASetOf) {
  String texte;
  int longueur = 0;
  // Writes the run ending at ADernier: length 3 ending at 5 starts at 5 - 3 + 1, giving "3..5".
  auto fermer = [&](int ADernier) {
    if (!texte.empty()) texte += u",";
    if (longueur > 1) texte += IntToStr(ADernier - longueur + 1) + u"..";
    texte += IntToStr(ADernier);
  };
  for (int n = 0; n < 256; ++n) {
    if (Membre(ASetOf, n)) {
      ++longueur;
    } else if (longueur > 0) {
      fermer(n - 1);
      longueur = 0;
    }
  }
  // A run that reaches 255 meets no absent member to close it in the loop.
  if (longueur > 0) fermer(255);
  AChaine = u"[" + texte + u"]";
  return true;
}

bool TEncodageSetOf::DecoderChaineEnSetOf(StringView AChaine, TypeByteSet& ASetOf) {
  ASetOf.fill(0);
  String texte = Trim(AChaine);
  if (texte.size() <= 1 || texte.front() != u'[' || texte.back() != u']') return false;
  String dedans = Trim(StringView(texte).substr(1, texte.size() - 2));
  if (dedans.empty()) return true;
  for (StringView brut : Couper(dedans, u",")) {
    String morceau = Trim(brut);
    if (morceau.empty()) return false;
    auto parties = Couper(morceau, u"..");
    if (parties.size() > 2) return false;
    int32_t bornes[2];
    for (size_t i = 0; i < parties.size(); ++i)
      if (!TryStrToInt(Trim(parties[i]), bornes[i])) return false;
    // 258 counts as 2. A run whose first bound is then above its last adds nothing.
    int premier = bornes[0] & 0xFF;
    int dernier = (parties.size() == 2 ? bornes[1] : bornes[0]) & 0xFF;
    for (int n = premier; n <= dernier; ++n) Inclure(ASetOf, n);
  }
  return true;
}

std::vector<String> TFabriqueurAdresseCollection::SplitAdresse(StringView AAdresse) {
  std::vector<String> r;
  if (AAdresse.empty()) return r;
  for (StringView partie : Couper(AAdresse, u".")) r.emplace_back(partie);
  return r;
}

} // namespace Quorlin
