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

// The state is worked on in locals and written back once: held in the
// object, every write to the table (of the same type) could be a write to
// it, and each step would wait on memory.
class TFluxCle {
public:
  explicit TFluxCle(const uint8_t* AGraine) {
    uint16_t a = EtatInitialA, b = EtatInitialB, c = EtatInitialC, d = EtatInitialD, k = 0;
    for (int i = 0; i < 4; ++i) {
      const uint16_t g = AGraine[i];
      a = static_cast<uint16_t>(g + Pas(a, c, k));
      b = static_cast<uint16_t>(g + Pas(a, d, k));
      c = static_cast<uint16_t>(g + Pas(b, c, k));
      d = static_cast<uint16_t>(g + Pas(b, d, k));
    }
    for (uint16_t& e : FTable) e = Pas(a, c, k);
    FA = a, FB = b, FC = c, FD = d, FK = k;
  }

  // XORs the stream over ALongueur bytes.
  void Appliquer(uint8_t* AOctets, size_t ALongueur) {
    uint16_t a = FA, b = FB, c = FC, d = FD, k = FK, k2 = FK2;
    for (size_t i = 0; i < ALongueur; i += 2) {
      uint16_t& entree = FTable[Pas(b, d, k2) % TailleTable];
      const uint16_t mot = entree;
      entree = Pas(a, c, k);
      AOctets[i] ^= static_cast<uint8_t>(mot & 0xFF);
      if (i + 1 < ALongueur) AOctets[i + 1] ^= static_cast<uint8_t>(mot >> 8);
    }
    FA = a, FB = b, FC = c, FD = d, FK = k, FK2 = k2;
  }

private:
  static uint16_t Pas(uint16_t& AX, uint16_t& AY, uint16_t& ACompteur) {
    const uint16_t t = static_cast<uint16_t>(AX + AY + ACompteur);
    ++ACompteur;
    AX = AY;
    AY = static_cast<uint16_t>((t << 8) | (t >> 8));
    return AY;
  }

  uint16_t FA = EtatInitialA, FB = EtatInitialB, FC = EtatInitialC, FD = EtatInitialD;
  uint16_t FK = 0, FK2 = 1;
  std::array<uint16_t, TailleTable> FTable{};
};

// Seeds need no strength: any value is valid.
uint32_t TirerGraine() {
  thread_local std::mt19937 generateur{std::random_device{}()};
  return static_cast<uint32_t>(generateur());
}

TBytes Utf8EnOctets(StringView ATexte) {
  const std::string u = ChaineVersUtf8(ATexte);
  return TBytes(u.begin(), u.end());
}

// A wipe the compiler cannot drop as a dead store.
void EffacerOctetsClairs(uint8_t* AOctets, size_t ALongueur) {
  volatile uint8_t* p = AOctets;
  for (size_t i = 0; i < ALongueur; ++i) p[i] = 0;
}

bool BlocBienForme(const TBytes& ABloc) { return ABloc.size() > 4 && (ABloc.size() - 4) % 16 == 0; }

// The count of clear bytes of AClair, once unscrambled (ALongueur bytes), or
// -1 for a damaged block (AClair then wiped).
int64_t LongueurSansRemplissage(uint8_t* AClair, size_t ALongueur) {
  const uint8_t p = AClair[ALongueur - 1];
  bool valide = p >= 1 && p <= 16 && p <= ALongueur;
  for (size_t i = ALongueur - (valide ? p : 0); valide && i < ALongueur; ++i) valide = AClair[i] == p;
  if (!valide) {
    EffacerOctetsClairs(AClair, ALongueur);
    return -1;
  }
  return static_cast<int64_t>(ALongueur - p);
}

// N key streams stepped side by side: each is a chain of dependent steps,
// and the processor runs the N chains at once.  The same steps, in the same
// order for each stream, as TFluxCle.
template <size_t N> void AppliquerEnsemble(const TBytes* const ABlocs[], uint8_t* const AClairs[]) {
  uint16_t a[N], b[N], c[N], d[N], k[N], k2[N];
  uint16_t table[N][TailleTable];
  size_t longueurs[N];
  size_t plusLongue = 0;
  for (size_t j = 0; j < N; ++j) {
    a[j] = EtatInitialA, b[j] = EtatInitialB, c[j] = EtatInitialC, d[j] = EtatInitialD, k[j] = 0, k2[j] = 1;
    longueurs[j] = ABlocs[j]->size() - 4;
    plusLongue = std::max(plusLongue, longueurs[j]);
    std::copy(ABlocs[j]->begin() + 4, ABlocs[j]->end(), AClairs[j]);
  }
  auto pas = [](uint16_t& AX, uint16_t& AY, uint16_t& ACompteur) {
    const uint16_t t = static_cast<uint16_t>(AX + AY + ACompteur);
    ++ACompteur;
    AX = AY;
    AY = static_cast<uint16_t>((t << 8) | (t >> 8));
    return AY;
  };
  for (int i = 0; i < 4; ++i)
    for (size_t j = 0; j < N; ++j) {
      const uint16_t g = (*ABlocs[j])[i];
      a[j] = static_cast<uint16_t>(g + pas(a[j], c[j], k[j]));
      b[j] = static_cast<uint16_t>(g + pas(a[j], d[j], k[j]));
      c[j] = static_cast<uint16_t>(g + pas(b[j], c[j], k[j]));
      d[j] = static_cast<uint16_t>(g + pas(b[j], d[j], k[j]));
    }
  for (size_t e = 0; e < TailleTable; ++e)
    for (size_t j = 0; j < N; ++j) table[j][e] = pas(a[j], c[j], k[j]);
  for (size_t i = 0; i < plusLongue; i += 2)
    for (size_t j = 0; j < N; ++j) {
      if (i >= longueurs[j]) continue;
      uint16_t& entree = table[j][pas(b[j], d[j], k2[j]) % TailleTable];
      const uint16_t mot = entree;
      entree = pas(a[j], c[j], k[j]);
      AClairs[j][i] ^= static_cast<uint8_t>(mot & 0xFF);
      AClairs[j][i + 1] ^= static_cast<uint8_t>(mot >> 8);
    }
}

} // namespace detail_offuscation

using namespace detail_offuscation;

int64_t DesoffusquerDans(const TBytes& ABloc, uint8_t* AClair) {
  if (!BlocBienForme(ABloc)) return -1;
  const size_t l = ABloc.size() - 4;
  std::copy(ABloc.begin() + 4, ABloc.end(), AClair);
  TFluxCle(ABloc.data()).Appliquer(AClair, l);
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
  switch (n) {
    case 1: AppliquerEnsemble<1>(blocs, clairs); break;
    case 2: AppliquerEnsemble<2>(blocs, clairs); break;
    case 3: AppliquerEnsemble<3>(blocs, clairs); break;
    case 4: AppliquerEnsemble<4>(blocs, clairs); break;
    default: break;
  }
  for (size_t j = 0; j < n; ++j) ALongueurs[indices[j]] = LongueurSansRemplissage(clairs[j], blocs[j]->size() - 4);
}

TBytes ObfusquerOctets(const TBytes& AOctets) {
  const size_t n = AOctets.size();
  const size_t l = (n | 15) + 1;
  TBytes bloc(4 + l, static_cast<uint8_t>(l - n));
  const uint32_t graine = TirerGraine();
  for (int i = 0; i < 4; ++i) bloc[i] = static_cast<uint8_t>(graine >> (8 * i));
  std::copy(AOctets.begin(), AOctets.end(), bloc.begin() + 4);
  TFluxCle(bloc.data()).Appliquer(bloc.data() + 4, l);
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
