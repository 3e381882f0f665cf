/*
 * Decodes a raw Deflate64 stream, pulled from one callback and pushed to another. A stored block
 * is copied as it stands; the other two kinds supply a pair of Huffman codes, which one loop turns
 * into literals and copies of earlier output. Every output byte enters a 64 KiB circular window
 * that is both the history for those copies and the output buffer, handed on when it fills and
 * once more at the end. Damage raises an exception, by which time earlier bytes may already have
 * been delivered.
 */
#include "common/archives/Deflate64.h"

#include "common/archives/QLZip.h"

#include <array>
#include <vector>

namespace Quorlin {

namespace DetailDeflate64 {

constexpr int MaxBits = 15;
constexpr size_t TailleFenetre = 65536;

[[noreturn]] void Endommage() { throw EZipException(Res(RS_ZipDonneesEndommagees)); }

// Canonical Huffman code as counts per length and symbols in code order.
struct THuffman {
  std::array<uint16_t, MaxBits + 1> Nombres{};
  std::vector<uint16_t> Symboles;
};

// An incomplete code is accepted (a single distance code is legal); an
// over-subscribed one is not.
void Construire(THuffman& AH, const uint8_t* ALongueurs, int ANombre) {
  // Lengths 2, 1, 2 for symbols 0, 1, 2 give Symboles = 1, 0, 2: shorter codes first, then by
  // symbol number. Length 0 means the symbol is absent; it is counted in Nombres[0], which neither
  // the check below nor Decoder reads.
  AH.Nombres.fill(0);
  AH.Symboles.assign(static_cast<size_t>(ANombre), 0);
  for (int s = 0; s < ANombre; ++s) ++AH.Nombres[ALongueurs[s]];
  int reste = 1;
  for (int l = 1; l <= MaxBits; ++l) {
    // The codes still free double with each extra bit. Three codes of length 1 leave 2 - 3 = -1,
    // more than one bit can tell apart.
    reste <<= 1;
    reste -= AH.Nombres[l];
    if (reste < 0) Endommage();
  }
  std::array<uint16_t, MaxBits + 1> decalages{};
  for (int l = 1; l < MaxBits; ++l) decalages[l + 1] = static_cast<uint16_t>(decalages[l] + AH.Nombres[l]);
  for (int s = 0; s < ANombre; ++s)
    if (ALongueurs[s] != 0) AH.Symboles[decalages[ALongueurs[s]]++] = static_cast<uint16_t>(s);
}

// Keeps references to both callbacks, so they must outlive the decoder; DecompresserDeflate64
// builds and runs it in a single expression.
class TDecodeur {
public:
  TDecodeur(const TLectureDeflate64& ALire, const TEcritureDeflate64& AEcrire)
      : FLire(ALire), FEcrire(AEcrire), FEntree(65536), FFenetre(TailleFenetre) {}

  void Executer() {
    bool dernier = false;
    while (!dernier) {
      dernier = Bits(1) != 0;
      switch (Bits(2)) {
        case 0: BlocStocke(); break;
        case 1: BlocFixe(); break;
        case 2: BlocDynamique(); break;
        default: Endommage();
      }
    }
    Vider();
  }

private:
  uint8_t Octet() {
    if (FPosEntree == FFinEntree) {
      FFinEntree = FLire(FEntree.data(), FEntree.size());
      FPosEntree = 0;
      if (FFinEntree == 0) Endommage();  // truncated
    }
    return FEntree[FPosEntree++];
  }

  // Takes bits from the low end, loading a byte only when short of them. So fewer than 8 bits are
  // left over after a call, which BlocStocke relies on. Asking for 0 bits reads nothing and gives
  // 0.
  uint32_t Bits(int ANombre) {
    while (FNbBits < ANombre) {
      FAccu |= static_cast<uint64_t>(Octet()) << FNbBits;
      FNbBits += 8;
    }
    const uint32_t v = static_cast<uint32_t>(FAccu & ((uint64_t{1} << ANombre) - 1));
    FAccu >>= ANombre;
    FNbBits -= ANombre;
    return v;
  }

  // FPosFenetre is below the window size on entry, because a full window is emptied at once and
  // the position goes back to 0.
  void Emettre(uint8_t AOctet) {
    FFenetre[FPosFenetre++] = AOctet;
    ++FTotal;
    if (FPosFenetre == TailleFenetre) Vider();
  }

  // Hands on only what was not yet written. The bytes stay in the window afterwards, since later
  // copies may still reach back to them.
  void Vider() {
    if (FPosFenetre > FDebutNonEcrit) FEcrire(FFenetre.data() + FDebutNonEcrit, FPosFenetre - FDebutNonEcrit);
    if (FPosFenetre == TailleFenetre) FPosFenetre = 0;
    FDebutNonEcrit = FPosFenetre;
  }

  // Huffman codes arrive from their highest bit, hence one bit at a time. With the lengths 2, 1,
  // 2, the bits 1, 1 fail at length 1 (1 - 1 is not below 0), then give code 3 against premier 2
  // and index 1: Symboles[2], symbol 2.
  int Decoder(const THuffman& AH) {
    int code = 0, premier = 0, index = 0;
    for (int l = 1; l <= MaxBits; ++l) {
      code |= static_cast<int>(Bits(1));
      const int nombre = AH.Nombres[l];
      if (code - nombre < premier) return AH.Symboles[static_cast<size_t>(index + (code - premier))];
      index += nombre;
      premier += nombre;
      premier <<= 1;
      code <<= 1;
    }
    Endommage();
  }

  void BlocStocke() {
    // Fewer than 8 bits can be waiting here, all from the byte already begun, so clearing them
    // drops padding and no data.
    FAccu = 0;  // to the byte boundary
    FNbBits = 0;
    const uint32_t longueur = Octet() | (Octet() << 8);
    const uint32_t complement = Octet() | (Octet() << 8);
    if ((longueur ^ 0xFFFFu) != complement) Endommage();
    for (uint32_t i = 0; i < longueur; ++i) Emettre(Octet());
  }

  void Codes(const THuffman& ALongueurs, const THuffman& ADistances) {
    static constexpr uint16_t BaseLongueur[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
    static constexpr uint8_t ExtraLongueur[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
    static constexpr uint32_t BaseDistance[32] = {
        1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,    49,    65,    97,    129,   193,
        257,  385,  513,  769,  1025, 1537,  2049,  3073,  4097,  6145,  8193,  12289, 16385, 24577, 32769, 49153};
    static constexpr uint8_t ExtraDistance[32] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                  7, 7, 8,  8,  9,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
    for (;;) {
      int symbole = Decoder(ALongueurs);
      if (symbole < 256) {
        Emettre(static_cast<uint8_t>(symbole));
        continue;
      }
      if (symbole == 256) return;
      symbole -= 257;
      if (symbole >= 29) Endommage();
      const uint32_t longueur = BaseLongueur[symbole] + Bits(ExtraLongueur[symbole]);
      const int codeDistance = Decoder(ADistances);
      if (codeDistance >= 32) Endommage();
      const uint32_t distance = BaseDistance[codeDistance] + Bits(ExtraDistance[codeDistance]);
      // A copy may not reach before the first byte produced, where the window holds nothing from
      // this stream.
      if (distance > FTotal || distance > TailleFenetre) Endommage();
      // Position 3 and distance 10 give 65529, near the end of the window. Distance 65536 gives
      // the current position itself, whose old byte is read before Emettre replaces it.
      size_t source = (FPosFenetre + TailleFenetre - distance) % TailleFenetre;
      // Byte by byte, as source and target may overlap: distance 1 with length 5 repeats the last
      // byte five times.
      for (uint32_t i = 0; i < longueur; ++i) {
        Emettre(FFenetre[source]);
        source = (source + 1) % TailleFenetre;
      }
    }
  }

  void BlocFixe() {
    if (!FFixePret) {
      uint8_t longueurs[320];
      int s = 0;
      for (; s < 144; ++s) longueurs[s] = 8;
      for (; s < 256; ++s) longueurs[s] = 9;
      for (; s < 280; ++s) longueurs[s] = 7;
      for (; s < 288; ++s) longueurs[s] = 8;
      Construire(FFixeLongueurs, longueurs, 288);
      for (s = 0; s < 32; ++s) longueurs[s] = 5;
      Construire(FFixeDistances, longueurs, 32);
      FFixePret = true;
    }
    Codes(FFixeLongueurs, FFixeDistances);
  }

  void BlocDynamique() {
    static constexpr uint8_t Ordre[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nbLongueurs = static_cast<int>(Bits(5)) + 257;
    const int nbDistances = static_cast<int>(Bits(5)) + 1;
    const int nbCodes = static_cast<int>(Bits(4)) + 4;
    if (nbLongueurs > 288 || nbDistances > 32) Endommage();
    uint8_t longueurs[320] = {};
    // Lengths come in this fixed order and those not sent stay 0. The array is reused for the real
    // lengths once the code built from its first 19 entries exists.
    for (int i = 0; i < nbCodes; ++i) longueurs[Ordre[i]] = static_cast<uint8_t>(Bits(3));
    THuffman codes;
    Construire(codes, longueurs, 19);
    int index = 0;
    while (index < nbLongueurs + nbDistances) {
      int symbole = Decoder(codes);
      if (symbole < 16) {
        longueurs[index++] = static_cast<uint8_t>(symbole);
        continue;
      }
      uint8_t valeur = 0;
      int repetition;
      if (symbole == 16) {
        if (index == 0) Endommage();
        valeur = longueurs[index - 1];
        repetition = 3 + static_cast<int>(Bits(2));
      } else if (symbole == 17) {
        repetition = 3 + static_cast<int>(Bits(3));
      } else {
        repetition = 11 + static_cast<int>(Bits(7));
      }
      // Both length tables are read as one run, so a repeat may pass from the first into the
      // second but not beyond the total.
      if (index + repetition > nbLongueurs + nbDistances) Endommage();
      while (repetition--) longueurs[index++] = valeur;
    }
    if (longueurs[256] == 0) Endommage();  // no end-of-block code
    THuffman lit, dist;
    Construire(lit, longueurs, nbLongueurs);
    Construire(dist, longueurs + nbLongueurs, nbDistances);
    Codes(lit, dist);
  }

  const TLectureDeflate64& FLire;
  const TEcritureDeflate64& FEcrire;
  std::vector<uint8_t> FEntree;
  size_t FPosEntree = 0, FFinEntree = 0;
  uint64_t FAccu = 0;
  int FNbBits = 0;
  std::vector<uint8_t> FFenetre;
  size_t FPosFenetre = 0, FDebutNonEcrit = 0;
  uint64_t FTotal = 0;
  THuffman FFixeLongueurs, FFixeDistances;
  bool FFixePret = false;
};

} // namespace DetailDeflate64

void DecompresserDeflate64(const TLectureDeflate64& ALire, const TEcritureDeflate64& AEcrire) {
  DetailDeflate64::TDecodeur(ALire, AEcrire).Executer();
}

} // namespace Quorlin
