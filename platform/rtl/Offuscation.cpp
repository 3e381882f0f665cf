#include "platform/rtl/Offuscation.h"
#include "platform/rtl/OffuscationEnsemble.h"

#include "platform/rtl/Exception.h"

#include <algorithm>
#include <array>
#include <random>

namespace Quorlin {

namespace detail_offuscation {

// Constants of the scheme: blocks are only ever read by this program.
constexpr uint16_t EtatInitialA = 0x6A3D;
constexpr uint16_t EtatInitialB = 0x91C5;
constexpr uint16_t EtatInitialC = 0x2E87;
constexpr uint16_t EtatInitialD = 0xD4F1;
constexpr size_t TailleTable = 61;

// A wipe the compiler cannot drop as a dead store.
void EffacerOctetsClairs(uint8_t* AOctets, size_t ALongueur) {
  volatile uint8_t* p = AOctets;
  for (size_t i = 0; i < ALongueur; ++i) p[i] = 0;
}

// A chain of the key stream steps y' = rotl8(x + k + y) on 16 bits, x
// taking y's place.  The counter goes onto the older value first: that sum
// is ready before the newer value is, so that each step waits for one
// addition and the byte swap only.  On x86 the value lives in the low half
// of a 32-bit register whose upper half is never read, so that nothing
// clears it between steps; elsewhere the same in portable form.
inline uint32_t Suivant(uint32_t AX, uint32_t AY, uint32_t ACompteur) {
#if defined(__x86_64__) || defined(__i386__)
  asm("addl %1, %0\n\taddl %2, %0\n\trolw $8, %w0" : "+r"(AX) : "ri"(ACompteur), "r"(AY));
  return AX;
#else
  uint32_t t = AX + ACompteur;
  asm("" : "+r"(t));
  t += AY;
  return ((t & 0xFF) << 8) | ((t >> 8) & 0xFF);
#endif
}

// The low 16 bits of AX modulo 61, by multiplications (Lemire's remainder).
inline uint32_t Modulo61(uint32_t AX) {
  static_assert(TailleTable == 61);
  constexpr uint64_t Inverse = UINT64_C(0xFFFFFFFF) / 61 + 1;
  const uint32_t fraction = static_cast<uint32_t>(Inverse * static_cast<uint16_t>(AX));
  return static_cast<uint32_t>((static_cast<uint64_t>(fraction) * 61) >> 32);
}

// Words of stream put aside before they are XORed, a turn at a time.
constexpr size_t MotsParTour = 64;

// N key streams, each XORed over ALongueurs[j] bytes (even) of ASources[j]
// into ADestinations[j] (which may be the same place).  A stream's seed
// sets two chains: (a, c) fills a table, then refills the entry each word
// takes; (b, d) picks that entry.  The counter runs the same for every
// stream.  The streams' first steps go side by side, which the processor
// overlaps, and so do their words.  Two steps a turn, so
// that a chain's older and newer values trade registers instead of moving.
template <size_t N>
void AppliquerFlux(const uint8_t* const AGraines[], const uint8_t* const ASources[], uint8_t* const ADestinations[],
                   const size_t ALongueurs[]) {
  uint32_t a[N], b[N], c[N], d[N];
  uint16_t table[N][TailleTable];
  for (size_t j = 0; j < N; ++j) a[j] = EtatInitialA, b[j] = EtatInitialB, c[j] = EtatInitialC, d[j] = EtatInitialD;
  for (uint32_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < N; ++j) {
      const uint32_t g = AGraines[j][i];
      // Each of the four steps moves one chain's older value out, as in
      // (x, y) <- (y, new), then adds the seed's byte to the value it sets.
      uint32_t t = Suivant(a[j], c[j], 4 * i);
      c[j] = t;
      a[j] = g + t;
      t = Suivant(a[j], d[j], 4 * i + 1);
      a[j] = d[j];
      d[j] = t;
      b[j] = g + t;
      t = Suivant(b[j], c[j], 4 * i + 2);
      b[j] = c[j];
      c[j] = g + t;
      t = Suivant(b[j], d[j], 4 * i + 3);
      b[j] = d[j];
      d[j] = g + t;
    }
  for (uint32_t e = 0, k = 16; e + 1 < TailleTable; e += 2, k += 2) {
    const uint32_t suivant = k + 1;
    for (size_t j = 0; j < N; ++j) {
      a[j] = Suivant(a[j], c[j], k);
      table[j][e] = static_cast<uint16_t>(a[j]);
      c[j] = Suivant(c[j], a[j], suivant);
      table[j][e + 1] = static_cast<uint16_t>(c[j]);
    }
  }
  // An odd count of entries: the last one turns (a, c) back into (older,
  // newer).
  for (size_t j = 0; j < N; ++j) {
    const uint32_t t = Suivant(a[j], c[j], 16 + TailleTable - 1);
    a[j] = c[j];
    c[j] = t;
    table[j][TailleTable - 1] = static_cast<uint16_t>(t);
  }
  constexpr uint32_t PremierCompteurMots = 16 + TailleTable;
  size_t longueurMax = 0;
  for (size_t j = 0; j < N; ++j) longueurMax = std::max(longueurMax, ALongueurs[j]);
  // The streams' words go side by side too, each stream for as long as its
  // block lasts (whole blocks of 16 bytes: two words a step never run past
  // its end).
  for (size_t debut = 0; debut < longueurMax; debut += 2 * MotsParTour) {
    const uint32_t premier = static_cast<uint32_t>(debut / 2);
    uint8_t flux[N][2 * MotsParTour];
    size_t octets[N];
    size_t octetsMax = 0;
    for (size_t j = 0; j < N; ++j) {
      octets[j] = ALongueurs[j] > debut ? std::min(2 * MotsParTour, ALongueurs[j] - debut) : 0;
      octetsMax = std::max(octetsMax, octets[j]);
    }
    for (uint32_t w = 0; 2 * w < octetsMax; w += 2)
      for (size_t j = 0; j < N; ++j) {
        if (2 * w >= octets[j]) continue;
        b[j] = Suivant(b[j], d[j], 1 + premier + w);
        a[j] = Suivant(a[j], c[j], PremierCompteurMots + premier + w);
        uint16_t& premiere = table[j][Modulo61(b[j])];
        flux[j][2 * w] = static_cast<uint8_t>(premiere);
        flux[j][2 * w + 1] = static_cast<uint8_t>(premiere >> 8);
        premiere = static_cast<uint16_t>(a[j]);
        d[j] = Suivant(d[j], b[j], 2 + premier + w);
        c[j] = Suivant(c[j], a[j], PremierCompteurMots + 1 + premier + w);
        uint16_t& seconde = table[j][Modulo61(d[j])];
        flux[j][2 * w + 2] = static_cast<uint8_t>(seconde);
        flux[j][2 * w + 3] = static_cast<uint8_t>(seconde >> 8);
        seconde = static_cast<uint16_t>(c[j]);
      }
    for (size_t j = 0; j < N; ++j) {
      const uint8_t* source = ASources[j] + debut;
      uint8_t* destination = ADestinations[j] + debut;
      for (size_t i = 0; i < octets[j]; ++i) destination[i] = source[i] ^ flux[j][i];
    }
  }
}

// Seeds need no strength: any value is valid.
uint32_t TirerGraine() {
  thread_local std::mt19937 generateur{std::random_device{}()};
  return static_cast<uint32_t>(generateur());
}

TBytes Utf8EnOctets(StringView ATexte) {
  const std::string u = ChaineVersUtf8(ATexte);
  return TBytes(u.begin(), u.end());
}

bool BlocBienForme(const TBytes& ABloc) { return ABloc.size() > 4 && (ABloc.size() - 4) % 16 == 0; }

// The count of clear bytes of AClair, once unscrambled (ALongueur bytes), or
// -1 for a damaged block (AClair then wiped).
int64_t LongueurSansRemplissage(uint8_t* AClair, size_t ALongueur) {
  const uint8_t p = AClair[ALongueur - 1];
  bool valide = p >= 1 && p <= 16 && p <= ALongueur;
  if (valide) {
    // Every padding byte looked at, without a branch per byte.
    uint8_t ecarts = 0;
    for (size_t i = ALongueur - p; i < ALongueur; ++i) ecarts |= static_cast<uint8_t>(AClair[i] ^ p);
    valide = ecarts == 0;
  }
  if (!valide) {
    EffacerOctetsClairs(AClair, ALongueur);
    return -1;
  }
  return static_cast<int64_t>(ALongueur - p);
}

} // namespace detail_offuscation

using namespace detail_offuscation;

int64_t DesoffusquerDans(const TBytes& ABloc, uint8_t* AClair) {
  if (!BlocBienForme(ABloc)) return -1;
  const size_t l = ABloc.size() - 4;
  const uint8_t* graine = ABloc.data();
  const uint8_t* source = ABloc.data() + 4;
  AppliquerFlux<1>(&graine, &source, &AClair, &l);
  return LongueurSansRemplissage(AClair, l);
}

void DesoffusquerEnsembleDans(const TBytes* const ABlocs[], uint8_t* const AClairs[], int64_t ALongueurs[],
                              size_t ANombre) {
  // The well-formed blocks go side by side; the others are refused at once.
  const TBytes* blocs[4];
  uint8_t* clairs[4];
  size_t indices[4];
  size_t n = 0;
  for (size_t i = 0; i < ANombre; ++i) {
    ALongueurs[i] = -1;
    if (!BlocBienForme(*ABlocs[i])) continue;
    if (n == 4) {
      ALongueurs[i] = DesoffusquerDans(*ABlocs[i], AClairs[i]);
      continue;
    }
    blocs[n] = ABlocs[i], clairs[n] = AClairs[i], indices[n] = i;
    ++n;
  }
  const uint8_t* graines[4];
  const uint8_t* sources[4];
  size_t longueurs[4];
  for (size_t j = 0; j < n; ++j) {
    graines[j] = blocs[j]->data();
    sources[j] = blocs[j]->data() + 4;
    longueurs[j] = blocs[j]->size() - 4;
  }
  switch (n) {
    case 1: AppliquerFlux<1>(graines, sources, clairs, longueurs); break;
    case 2: AppliquerFlux<2>(graines, sources, clairs, longueurs); break;
    case 3: AppliquerFlux<3>(graines, sources, clairs, longueurs); break;
    case 4: AppliquerFlux<4>(graines, sources, clairs, longueurs); break;
    default: break;
  }
  for (size_t j = 0; j < n; ++j) ALongueurs[indices[j]] = LongueurSansRemplissage(clairs[j], longueurs[j]);
}

TBytes ObfusquerOctets(const TBytes& AOctets) {
  const size_t n = AOctets.size();
  const size_t l = (n | 15) + 1;
  TBytes bloc(4 + l, static_cast<uint8_t>(l - n));
  const uint32_t graine = TirerGraine();
  for (int i = 0; i < 4; ++i) bloc[i] = static_cast<uint8_t>(graine >> (8 * i));
  std::copy(AOctets.begin(), AOctets.end(), bloc.begin() + 4);
  const uint8_t* debut = bloc.data();
  const uint8_t* source = bloc.data() + 4;
  uint8_t* destination = bloc.data() + 4;
  AppliquerFlux<1>(&debut, &source, &destination, &l);
  return bloc;
}

bool TenterDesoffusquerOctets(const TBytes& ABloc, TBytes& AOctets) {
  AOctets.clear();
  if (ABloc.size() <= 4) return false;
  TBytes clair(ABloc.size() - 4);
  const int64_t n = DesoffusquerDans(ABloc, clair.data());
  if (n < 0) return false;
  clair.resize(static_cast<size_t>(n));
  AOctets = std::move(clair);
  return true;
}

TBytes DesoffusquerOctets(const TBytes& ABloc) {
  TBytes octets;
  if (!TenterDesoffusquerOctets(ABloc, octets)) throw Exception(Res(RS_ErreurDesoffuscation));
  return octets;
}

TBytes ObfusquerTexte(StringView ATexte) {
  TBytes octets = Utf8EnOctets(ATexte);
  TBytes bloc = ObfusquerOctets(octets);
  std::fill(octets.begin(), octets.end(), 0);
  return bloc;
}

bool TenterDesoffusquerTexte(const TBytes& ABloc, String& ATexte) {
  ATexte.clear();
  if (ABloc.size() <= 4) return false;
  // Logins and keys are short: their clear bytes stay on the stack.
  std::array<uint8_t, 256> pile;
  TBytes tas;
  uint8_t* clair = pile.data();
  if (ABloc.size() - 4 > pile.size()) {
    tas.resize(ABloc.size() - 4);
    clair = tas.data();
  }
  const int64_t n = DesoffusquerDans(ABloc, clair);
  if (n < 0) return false;
  ATexte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(clair), static_cast<size_t>(n)));
  EffacerOctetsClairs(clair, ABloc.size() - 4);
  return true;
}

String DesoffusquerTexte(const TBytes& ABloc) {
  String texte;
  if (!TenterDesoffusquerTexte(ABloc, texte)) throw Exception(Res(RS_ErreurDesoffuscation));
  return texte;
}

} // namespace Quorlin
