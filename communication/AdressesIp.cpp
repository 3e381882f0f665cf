/*
 * Converts IP addresses between text and bytes, and handles inclusive ranges and prefix blocks
 * built on them. Text is parsed into an array of 4 or 16 bytes, from which blocks are made with
 * their first and last address. Ranges are then joined when they overlap or touch, and cut back
 * into the fewest aligned blocks. Merging two block lists combines those two steps, and the binary
 * search relies on the sorted lists that result. The functions share no changing state, just
 * constant tables.
 */
#include "communication/AdressesIp.h"

#include "foundation/EntitesSgml.h"
#include "foundation/EtapesComparaison.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Indexed by the number of leading bits kept in a byte, from 0 to 7. A whole byte has no entry, so
// callers must deal with 8 bits separately.
const uint8_t MasquesPrefixe[8] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

// True for ten zero bytes, two 0xFF bytes and then the four IPv4 bytes. The length test comes
// first and guards the indexing.
bool EstIPv4Mappee(const TBytes& A) {
  if (A.size() != 16) return false;
  for (int i = 0; i < 10; ++i)
    if (A[i] != 0) return false;
  return A[10] == 0xFF && A[11] == 0xFF;
}

const TypeBlocsIp& BlocsBoucleLocale() {
  // Built once, on first use. The 4-byte block has to stay ahead of the 16-byte one, because the
  // binary search expects that order.
  static const TypeBlocsIp blocs = {
      TypeBlocIp::Create({127, 0, 0, 0}, 8),
      TypeBlocIp::Create({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 128),
  };
  return blocs;
}

// Address against block, the order the binary search follows.
int32_t ComparerAvecBloc(const TBytes& AAdresse, const TypeBlocIp& ABloc) {
  const TBytes& debut = ABloc.Plage.Debut;
  // The length decides first, so a sorted list holds its IPv4 blocks before its IPv6 ones. It also
  // keeps the indexing below within both arrays.
  if (AAdresse.size() != debut.size()) return int32_t(AAdresse.size()) - int32_t(debut.size());
  int32_t octetsEntiers = ABloc.NombreBits / 8;
  for (int32_t i = 0; i < octetsEntiers; ++i)
    if (AAdresse[i] != debut[i]) return int32_t(AAdresse[i]) - int32_t(debut[i]);
  int32_t reste = ABloc.NombreBits % 8;
  if (reste != 0)
    return int32_t(AAdresse[octetsEntiers] & MasquesPrefixe[reste]) - int32_t(debut[octetsEntiers]);
  return 0;
}

// ASuivante starts at or after ACourante: joins it when the two overlap or
// touch.
bool Absorber(TypePlageIp& ACourante, const TypePlageIp& ASuivante) {
  // IPv4 and IPv6 ranges are not joined.
  if (ACourante.Fin.size() != ASuivante.Debut.size()) return false;
  // ASuivante lies wholly inside, so nothing has to grow. This test is valid only because
  // ASuivante does not start before ACourante.
  if (ComparerTableauxOctets(ACourante.Fin, ASuivante.Fin) >= 0) return true;
  bool touche = ComparerTableauxOctets(ASuivante.Debut, ACourante.Fin) <= 0;
  if (!touche) {
    TBytes apres;
    touche = IncrementerAdresse(ACourante.Fin, apres) && apres == ASuivante.Debut;
  }
  if (touche) ACourante.Fin = ASuivante.Fin;
  return touche;
}

// Position 0 is the highest bit of the first byte. Position 9 is in byte 1, shifted right by 6.
bool Bit(const TBytes& A, int32_t APosition) { return (A[APosition / 8] >> (7 - APosition % 8)) & 1; }

// AFin is excluded. Equal bounds give an empty text, which is what lets "::" stand at either end
// of an address.
String Joindre(const std::vector<String>& AGroupes, size_t ADebut, size_t AFin) {
  String r;
  for (size_t i = ADebut; i < AFin; ++i) {
    if (i > ADebut) r += u':';
    r += AGroupes[i];
  }
  return r;
}

std::vector<String> Decouper(StringView ATexte, char16_t ASeparateur) {
  std::vector<String> parties;
  // An empty text has no parts, not one empty part. The IPv6 parser needs this for "::1", where
  // nothing precedes the abbreviation. Elsewhere, neighbouring separators do produce an empty
  // part.
  if (ATexte.empty()) return parties;
  size_t debut = 0;
  for (;;) {
    size_t p = ATexte.find(ASeparateur, debut);
    parties.emplace_back(ATexte.substr(debut, p == StringView::npos ? StringView::npos : p - debut));
    if (p == StringView::npos) break;
    debut = p + 1;
  }
  return parties;
}

bool TryIPv4(StringView ATexte, TBytes& AAdresse) {
  std::vector<String> parties = Decouper(ATexte, u'.');
  if (parties.size() != 4) return false;
  // Filled aside and handed over at the end, so that a failure leaves the caller's array
  // untouched.
  TBytes octets(4);
  for (int i = 0; i < 4; ++i) {
    int32_t v;
    if (!TryStrToInt(parties[i], v) || v < 0 || v > 255) return false;
    octets[i] = uint8_t(v);
  }
  AAdresse = std::move(octets);
  return true;
}

bool TryIPv6(StringView ATexte, TBytes& AAdresse) {
  // The last 32 bits may be written as a dotted IPv4 address
  // ("::ffff:10.0.0.1"): they become two groups.
  String avecGroupes;
  const size_t dernierDeuxPoints = ATexte.rfind(u':');
  if (dernierDeuxPoints != StringView::npos && ATexte.find(u'.', dernierDeuxPoints) != StringView::npos) {
    TBytes ipv4;
    if (!TryIPv4(ATexte.substr(dernierDeuxPoints + 1), ipv4)) return false;
    avecGroupes = String(ATexte.substr(0, dernierDeuxPoints + 1)) + TamponVersHexa(&ipv4[0], 2, false) + u':' +
                  TamponVersHexa(&ipv4[2], 2, false);
    // ATexte is a view, so avecGroupes is declared outside this block to outlive it.
    ATexte = avecGroupes;
  }
  std::vector<String> groupes;
  size_t abrege = ATexte.find(u"::");
  if (abrege != StringView::npos) {
    std::vector<String> avant = Decouper(ATexte.substr(0, abrege), u':');
    std::vector<String> apres = Decouper(ATexte.substr(abrege + 2), u':');
    // At most six written groups, so "::" stands for two or more. Testing the left side first
    // keeps the unsigned subtraction from going below zero.
    if (avant.size() > 6 || apres.size() > 6 - avant.size()) return false;
    groupes = avant;
    // Zero groups fill the gap up to where the right side begins. For "2001:db8::1" the two left
    // groups grow to 7, and the last one makes 8.
    groupes.resize(8 - apres.size(), u"0000");
    groupes.insert(groupes.end(), apres.begin(), apres.end());
  } else {
    groupes = Decouper(ATexte, u':');
    if (groupes.size() != 8) return false;
  }
  TBytes octets(16);
  for (int i = 0; i < 8; ++i) {
    const String& g = groupes[i];
    // This also refuses a second "::", which leaves an empty group after the split. With four
    // digits at most, the value fits in 16 bits.
    if (g.empty() || g.size() > 4) return false;
    uint32_t v = 0;
    for (char16_t c : g) {
      uint8_t h;
      if (!ValeurChiffreHexa(c, h)) return false;
      v = v * 16 + h;
    }
    // High byte first, the order in which addresses are compared and incremented.
    octets[2 * i] = uint8_t(v >> 8);
    octets[2 * i + 1] = uint8_t(v);
  }
  AAdresse = std::move(octets);
  return true;
}

void VerifierLongueurPlage(const TypePlageIp& APlage) {
  size_t n = APlage.Debut.size();
  if ((n != 4 && n != 16) || APlage.Fin.size() != n) throw Exception(Res(RS_AdresseIpInvalide));
}

} // namespace

TypeBlocIp TypeBlocIp::Create(const TBytes& AAdresse, int32_t ANombreBits) {
  int32_t maxBits = int32_t(AAdresse.size()) * 8;
  if (ANombreBits < 0 || ANombreBits > maxBits)
    throw Exception(Res(RS_SuffixeHorsBornes_DD), {ANombreBits, maxBits});
  TypeBlocIp bloc;
  bloc.NombreBits = ANombreBits;
  bloc.Plage.Debut.resize(AAdresse.size());
  bloc.Plage.Fin.resize(AAdresse.size());
  for (size_t i = 0; i < AAdresse.size(); ++i) {
    int32_t bitsDansOctet = std::clamp(ANombreBits - int32_t(i) * 8, 0, 8);
    if (bitsDansOctet == 8) {
      bloc.Plage.Debut[i] = bloc.Plage.Fin[i] = AAdresse[i];
    } else {
      uint8_t masque = MasquesPrefixe[bitsDansOctet];
      bloc.Plage.Debut[i] = AAdresse[i] & masque;
      // The complement is computed as an int, so it is cut back to a byte before being combined.
      bloc.Plage.Fin[i] = AAdresse[i] | uint8_t(~masque);
    }
  }
  return bloc;
}

TBytes NormaliserAdresseIp(const TBytes& AAdresse) {
  if (!EstIPv4Mappee(AAdresse)) return AAdresse;
  return TBytes(AAdresse.begin() + 12, AAdresse.end());
}

String AdresseIpVersChaine(const TBytes& AAdresse, int32_t AFormatIPv6) {
  if (AAdresse.empty()) return String();
  if (AAdresse.size() == 4)
    return IntToStr(AAdresse[0]) + u'.' + IntToStr(AAdresse[1]) + u'.' + IntToStr(AAdresse[2]) + u'.' +
           IntToStr(AAdresse[3]);
  if (AAdresse.size() != 16) throw Exception(Res(RS_AdresseIpInvalide));

  std::vector<String> groupes;
  for (int i = 0; i < 8; ++i) {
    String g = TamponVersHexa(&AAdresse[2 * i], 2, false);
    if (AFormatIPv6 >= 1) {
      // Stops after three digits, so "0000" becomes "0" and not an empty group. The search for
      // zero runs below compares with that "0".
      size_t zeros = 0;
      while (zeros < 3 && g[zeros] == u'0') ++zeros;
      g.erase(0, zeros);
    }
    groupes.push_back(std::move(g));
  }
  if (AFormatIPv6 >= 2) {
    // The first of the longest runs of zero groups, when it has two or more.
    size_t meilleurDebut = 0, meilleureLongueur = 0;
    for (size_t i = 0; i < 8;) {
      if (groupes[i] != u"0") { ++i; continue; }
      size_t j = i;
      while (j < 8 && groupes[j] == u"0") ++j;
      // The strict comparison keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 is written
      // 2001:db8::1:0:0:1.
      if (j - i > meilleureLongueur) { meilleurDebut = i; meilleureLongueur = j - i; }
      i = j;
    }
    // A single zero group stays written out, in line with the parser, which refuses "::" for fewer
    // than two groups.
    if (meilleureLongueur >= 2)
      return Joindre(groupes, 0, meilleurDebut) + u"::" + Joindre(groupes, meilleurDebut + meilleureLongueur, 8);
  }
  return Joindre(groupes, 0, 8);
}

bool TryChaineVersAdresseIp(StringView ATexte, TBytes& AAdresse) {
  if (ATexte.empty()) {
    AAdresse.clear();
    return true;
  }
  // "[…]": the form of an IPv6 host in a URL or a channel description.
  if (ATexte.size() > 2 && ATexte.front() == u'[' && ATexte.back() == u']')
    return TryIPv6(ATexte.substr(1, ATexte.size() - 2), AAdresse);
  // IPv4 is tried first. An address with a dotted tail fails there on its colons and is then read
  // as IPv6.
  return TryIPv4(ATexte, AAdresse) || TryIPv6(ATexte, AAdresse);
}

TBytes ChaineVersAdresseIp(StringView ATexte) {
  TBytes adresse;
  if (!TryChaineVersAdresseIp(ATexte, adresse)) throw EConvertError(Res(RS_PasUneAdresseIp_S), {ATexte});
  return adresse;
}

String BlocIpVersChaine(const TypeBlocIp& ABloc, int32_t AFormatIPv6) {
  return AdresseIpVersChaine(ABloc.Plage.Debut, AFormatIPv6) + u'/' + IntToStr(ABloc.NombreBits);
}

bool TryChaineVersBlocIp(StringView ATexte, TypeBlocIp& ABloc) {
  size_t barre = ATexte.find(u'/');
  if (barre == StringView::npos) return false;
  int32_t bits;
  if (!TryStrToInt(ATexte.substr(barre + 1), bits) || bits < 0) return false;
  TBytes adresse;
  // "/0" alone names no address: refused rather than read as an empty block.
  if (!TryChaineVersAdresseIp(ATexte.substr(0, barre), adresse) || adresse.empty()) return false;
  if (bits > int32_t(adresse.size()) * 8) return false;
  ABloc = TypeBlocIp::Create(adresse, bits);
  return true;
}

TypeBlocIp ChaineVersBlocIp(StringView ATexte) {
  TypeBlocIp bloc;
  if (!TryChaineVersBlocIp(ATexte, bloc)) throw EConvertError(Res(RS_PasUnBlocIp_S), {ATexte});
  return bloc;
}

int32_t ComparerAdressesIp(const TBytes& A, const TBytes& B) {
  // The normal forms compared where they lie: a mapped address is its last
  // four bytes.  Keyed tables compare addresses at every look-up.
  const size_t debutA = EstIPv4Mappee(A) ? 12 : 0, debutB = EstIPv4Mappee(B) ? 12 : 0;
  const size_t longueurA = A.size() - debutA, longueurB = B.size() - debutB;
  if (longueurA != longueurB) return static_cast<int32_t>(longueurA) - static_cast<int32_t>(longueurB);
  int32_t r;
  ComparerMemoire(A.data() + debutA, B.data() + debutB, static_cast<int32_t>(longueurA), r);
  return r;
}

bool EstAdresseIpBoucleLocale(const TBytes& AAdresse) { return EstDansBlocs(BlocsBoucleLocale(), AAdresse); }

bool EstDansBlocs(const TypeBlocsIp& ABlocs, const TBytes& AAdresse) {
  // Asked for every request: an address already in its usual form is not
  // copied.
  if (EstIPv4Mappee(AAdresse)) return EstDansBlocs(ABlocs, NormaliserAdresseIp(AAdresse));
  const TBytes& adresse = AAdresse;
  // The bounds are signed because haut is -1 for an empty list, which skips the loop, and may also
  // fall to -1 when the address lies below the first block.
  int32_t bas = 0, haut = int32_t(ABlocs.size()) - 1;
  while (bas <= haut) {
    int32_t milieu = (bas + haut) / 2;
    int32_t r = ComparerAvecBloc(adresse, ABlocs[milieu]);
    if (r == 0) return true;
    if (r > 0) bas = milieu + 1;
    else haut = milieu - 1;
  }
  return false;
}

bool IncrementerAdresse(const TBytes& AAdresse, TBytes& AResultat) {
  AResultat = AAdresse;
  for (size_t i = AResultat.size(); i-- > 0;)
    if (++AResultat[i] != 0) return true;
  return false;
}

bool DecrementerAdresse(const TBytes& AAdresse, TBytes& AResultat) {
  AResultat = AAdresse;
  for (size_t i = AResultat.size(); i-- > 0;)
    if (AResultat[i]-- != 0) return true;
  return false;
}

void AjouterPlageIp(TypePlagesIp& APlages, const TypePlageIp& APlage) {
  size_t i = 0;
  while (i < APlages.size() && ComparerTableauxOctets(APlages[i].Debut, APlage.Debut) < 0) ++i;
  // Placed before the first range that does not start below it, which gives Absorber the order it
  // requires.
  APlages.insert(APlages.begin() + i, APlage);
  // After a merge to the left, i steps back onto the grown range, which then swallows its
  // followers. Adding .10 to .19 between .0 to .9 and .20 to .29 leaves the single range .0 to
  // .29.
  if (i > 0 && Absorber(APlages[i - 1], APlages[i])) APlages.erase(APlages.begin() + i--);
  while (i + 1 < APlages.size() && Absorber(APlages[i], APlages[i + 1])) APlages.erase(APlages.begin() + i + 1);
}

TypeBlocsIp PlageVersBlocs(const TypePlageIp& APlage) {
  VerifierLongueurPlage(APlage);
  const TBytes& fin = APlage.Fin;
  const int32_t nbBits = int32_t(fin.size()) * 8;
  TypeBlocsIp blocs;
  TBytes cur = APlage.Debut;
  for (;;) {
    size_t i = 0;
    while (i < fin.size() && cur[i] == fin[i]) ++i;
    // A single address is left and closes the list.
    if (i == fin.size()) {
      blocs.push_back(TypeBlocIp::Create(cur, nbBits));
      return blocs;
    }
    // The first differing byte settles the order. This can happen only on the first pass, since
    // later steps keep cur at or below fin.
    if (fin[i] < cur[i]) throw Exception(Res(RS_PlageIpVide));
    // First bit, from the top, that is 0 in cur and 1 in fin.
    int32_t p = int32_t(i) * 8;
    while (Bit(cur, p) == Bit(fin, p)) ++p;
    // q ends on the lowest 1 bit of cur below p, or on p when there is none. That bit limits the
    // alignment: at .2 it is bit 30, so the block is a /31.
    int32_t q = nbBits - 1;
    while (q > p && !Bit(cur, q)) --q;
    TypeBlocIp bloc;
    if (q > p) {
      // The largest block aligned at cur; it ends below fin.
      bloc = TypeBlocIp::Create(cur, q + 1);
    } else {
      // cur has zeros from p onwards, so the block of p bits starts at cur. It is the whole
      // remainder if fin has ones from there on. Otherwise, as at .4, where the /30 would reach
      // .7, the half with p + 1 bits is taken and ends below fin.
      bloc = TypeBlocIp::Create(cur, p);
      if (bloc.Plage.Fin == fin) {
        blocs.push_back(std::move(bloc));
        return blocs;
      }
      bloc = TypeBlocIp::Create(cur, p + 1);
    }
    // Must come before the move on the next line, which empties bloc. The block ends below fin, so
    // the increment cannot wrap.
    IncrementerAdresse(bloc.Plage.Fin, cur);
    blocs.push_back(std::move(bloc));
  }
}

TypeBlocsIp PlagesVersBlocs(const TypePlagesIp& APlages) {
  // Each range is cut separately, in the order given. Touching ranges are not joined first.
  TypeBlocsIp blocs;
  for (const TypePlageIp& plage : APlages) {
    TypeBlocsIp b = PlageVersBlocs(plage);
    blocs.insert(blocs.end(), b.begin(), b.end());
  }
  return blocs;
}

TypePlagesIp BlocsVersPlages(const TypeBlocsIp& ABlocs) {
  TypePlagesIp plages;
  // Each insertion sorts and merges, so the blocks may come in any order.
  for (const TypeBlocIp& bloc : ABlocs) AjouterPlageIp(plages, bloc.Plage);
  return plages;
}

TypeBlocsIp FusionnerListesBlocsIp(const TypeBlocsIp& A, const TypeBlocsIp& B) {
  struct TypeBlocOrigine {
    TypeBlocIp Bloc;
    int Liste;  // 0 A, 1 B, -1 built here from both
  };
  std::vector<TypeBlocOrigine> blocs;
  blocs.reserve(A.size() + B.size());
  size_t ia = 0, ib = 0;
  while (ia < A.size() || ib < B.size()) {
    // Ordinary merge of two sorted lists by first address, B going first on a tie. The size tests
    // come before the reads, so an exhausted list is not indexed.
    bool prendreB = ia == A.size() ||
                    (ib < B.size() && ComparerTableauxOctets(B[ib].Plage.Debut, A[ia].Plage.Debut) <= 0);
    if (prendreB) blocs.push_back({B[ib++], 1});
    else blocs.push_back({A[ia++], 0});
  }

  for (size_t i = 0; i + 1 < blocs.size();) {
    // Neighbours from the same list are passed over, which keeps blocks that an administrator's
    // list holds side by side from being merged on their own.
    if (blocs[i].Liste == blocs[i + 1].Liste) { ++i; continue; }
    // A copy, because Absorber extends it while the list must stay intact until the union is
    // known.
    TypePlageIp plage = blocs[i].Bloc.Plage;
    size_t j = i + 1;
    while (j < blocs.size() && Absorber(plage, blocs[j].Bloc.Plage)) ++j;
    if (j == i + 1) { ++i; continue; }
    size_t k = i;
    while (k > 0) {
      TypePlageIp precedente = blocs[k - 1].Bloc.Plage;
      if (!Absorber(precedente, plage)) break;
      plage = std::move(precedente);
      --k;
    }
    TypeBlocsIp fusion = PlageVersBlocs(plage);
    // Indices k to j - 1 are the blocks covered by the union. They go before the new ones are
    // inserted at k, in ascending order, so the list stays sorted.
    blocs.erase(blocs.begin() + k, blocs.begin() + j);
    for (size_t n = 0; n < fusion.size(); ++n) blocs.insert(blocs.begin() + k + n, {fusion[n], -1});
    // Resumes after the new blocks: the forward scan stopped at a block that the union does not
    // reach.
    i = k + fusion.size();
  }

  TypeBlocsIp resultat;
  resultat.reserve(blocs.size());
  for (TypeBlocOrigine& b : blocs) resultat.push_back(std::move(b.Bloc));
  return resultat;
}

} // namespace Quorlin
