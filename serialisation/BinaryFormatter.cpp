#include "serialisation/BinaryFormatter.h"

#include "foundation/GenericsCommun.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/ContexteSerialisation.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Quorlin {

// Fixed-width values are copied from memory as they are: the wire is
// little-endian.
static_assert(std::endian::native == std::endian::little, "the binary format is the host's little-endian layout");

namespace {

constexpr int64_t TailleMaxElement = int64_t(1) << 31;  // 2 GiB, exclusive
constexpr int64_t TailleMaxFlux = 0xFFFFFFFFLL;
constexpr int64_t TailleMorceauFlux = 1048576;

[[noreturn]] void ErreurTropGrand(int32_t AGo) { throw Exception(Res(RS_ElementTropGrand_D), {AGo}); }
[[noreturn]] void ErreurFluxLecture() { throw EReadError(Res(RS_ErreurLectureDuFlux)); }
[[noreturn]] void ErreurFluxEcriture() { throw EWriteError(Res(RS_ErreurEcritureDansFlux)); }

bool BitImage(const uint8_t* AImage, size_t APosition) { return (AImage[APosition / 8] >> (APosition % 8)) & 1; }

} // namespace

TBinaryFormatter::TBinaryFormatter(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux)
    : TImplemente(AEncodage ? AEncodage : TEncoding::UTF8(), AFlux, ALibererFlux) {}

TEncoding* TBinaryFormatter::EncodageEffectif() { return FEncodage ? FEncodage : TEncoding::UTF8(); }

int64_t TBinaryFormatter::OctetsRestants() {
  const int64_t reste = FFlux->Size() - FFlux->Position();
  return reste > 0 ? reste : 0;
}

void TBinaryFormatter::EcrireDirect(const void* ABuffer, int64_t ATaille) {
  if (ATaille <= 0) return;
  if (FFlux->Write(ABuffer, ATaille) != ATaille) ErreurFluxEcriture();
}

void TBinaryFormatter::LireDirect(void* ABuffer, int64_t ATaille) {
  if (ATaille <= 0) return;
  if (FFlux->Read(ABuffer, ATaille) != ATaille) ErreurFluxLecture();
}

void TBinaryFormatter::VerifierNombreLu(int64_t ANombre, int64_t AOctetsMin) {
  if (ANombre < 0) ErreurFluxLecture();
  if (ANombre > 0 && ANombre > OctetsRestants() / std::max<int64_t>(AOctetsMin, 1)) ErreurFluxLecture();
}

// --- Fixed-width values ------------------------------------------------------

void TBinaryFormatter::EcrireBloc(const void* ABuffer, uint32_t ATaille) { EcrireDirect(ABuffer, ATaille); }
void TBinaryFormatter::LireBloc(void* ABuffer, uint32_t ATaille) { LireDirect(ABuffer, ATaille); }

namespace {
template <class T> void EcrireFixe(TBinaryFormatter& AFormateur, T AValeur) {
  AFormateur.EcrireBloc(&AValeur, sizeof(T));
}
template <class T> T LireFixe(TBinaryFormatter& AFormateur) {
  T valeur;
  AFormateur.LireBloc(&valeur, sizeof(T));
  return valeur;
}
} // namespace

void TBinaryFormatter::EcrireBoolean(bool AValeur) { EcrireFixe<uint8_t>(*this, AValeur ? 1 : 0); }
bool TBinaryFormatter::LireBoolean() { return LireFixe<uint8_t>(*this) != 0; }
void TBinaryFormatter::EcrireShortInt(int8_t AValeur) { EcrireFixe(*this, AValeur); }
int8_t TBinaryFormatter::LireShortInt() { return LireFixe<int8_t>(*this); }
void TBinaryFormatter::EcrireSmallInt(int16_t AValeur) { EcrireFixe(*this, AValeur); }
int16_t TBinaryFormatter::LireSmallInt() { return LireFixe<int16_t>(*this); }
void TBinaryFormatter::EcrireInt32(int32_t AValeur) { EcrireFixe(*this, AValeur); }
int32_t TBinaryFormatter::LireInt32() { return LireFixe<int32_t>(*this); }
void TBinaryFormatter::EcrireInt64(int64_t AValeur) { EcrireFixe(*this, AValeur); }
int64_t TBinaryFormatter::LireInt64() { return LireFixe<int64_t>(*this); }
void TBinaryFormatter::EcrireByte(uint8_t AValeur) { EcrireFixe(*this, AValeur); }
uint8_t TBinaryFormatter::LireByte() { return LireFixe<uint8_t>(*this); }
void TBinaryFormatter::EcrireWord(uint16_t AValeur) { EcrireFixe(*this, AValeur); }
uint16_t TBinaryFormatter::LireWord() { return LireFixe<uint16_t>(*this); }
void TBinaryFormatter::EcrireUInt32(uint32_t AValeur) { EcrireFixe(*this, AValeur); }
uint32_t TBinaryFormatter::LireUInt32() { return LireFixe<uint32_t>(*this); }
void TBinaryFormatter::EcrireUInt64(uint64_t AValeur) { EcrireFixe(*this, AValeur); }
uint64_t TBinaryFormatter::LireUInt64() { return LireFixe<uint64_t>(*this); }
void TBinaryFormatter::EcrireSingle(float AValeur) { EcrireFixe(*this, AValeur); }
float TBinaryFormatter::LireSingle() { return LireFixe<float>(*this); }
void TBinaryFormatter::EcrireDouble(double AValeur) { EcrireFixe(*this, AValeur); }
double TBinaryFormatter::LireDouble() { return LireFixe<double>(*this); }
void TBinaryFormatter::EcrireDateTime(TDateTime AValeur, bool) { EcrireFixe<double>(*this, AValeur); }
TDateTime TBinaryFormatter::LireDateTime(bool) { return LireFixe<double>(*this); }
void TBinaryFormatter::EcrireChar(char16_t AValeur) { EcrireFixe(*this, AValeur); }
char16_t TBinaryFormatter::LireChar() { return LireFixe<char16_t>(*this); }

void TBinaryFormatter::EcrireGUID(const TGUID& AValeur) {
  const auto octets = AValeur.Octets();
  EcrireBloc(octets.data(), static_cast<uint32_t>(octets.size()));
}

TGUID TBinaryFormatter::LireGUID() {
  std::array<uint8_t, 16> octets;
  LireBloc(octets.data(), static_cast<uint32_t>(octets.size()));
  return TGUID::DepuisOctets(octets.data());
}

// --- Byte arrays and strings ----------------------------------------------------

void TBinaryFormatter::EcrireBytes(const TBytes& AValeur) {
  const auto taille = static_cast<int64_t>(AValeur.size());
  if (taille >= TailleMaxElement) ErreurTropGrand(2);
  const auto longueur = static_cast<int32_t>(taille);
  EcrireDirect(&longueur, sizeof longueur);
  EcrireDirect(AValeur.data(), taille);
}

int32_t TBinaryFormatter::LireLongueurBloc() {
  int32_t longueur;
  LireDirect(&longueur, sizeof longueur);
  if (longueur < 0) throw ERangeError(Res(RS_ErreurEtendue));
  // A corrupt or hostile length must not make us allocate what the stream
  // cannot hold.
  if (longueur > OctetsRestants()) ErreurFluxLecture();
  return longueur;
}

TBytes TBinaryFormatter::LireBytes() {
  const int32_t longueur = LireLongueurBloc();
  TBytes r(static_cast<size_t>(longueur));
  LireDirect(r.data(), longueur);
  return r;
}

void TBinaryFormatter::EcrireString(const String& AValeur) {
  TEncoding* encodage = EncodageEffectif();
  if (encodage != TEncoding::UTF8()) {
    EcrireBytes(encodage->GetBytes(AValeur));
    return;
  }
  // UTF-8, the usual case: the encoded text goes out as it is, without
  // being copied into a byte array first.
  const std::string octets = ChaineVersUtf8(AValeur);
  const auto taille = static_cast<int64_t>(octets.size());
  if (taille >= TailleMaxElement) ErreurTropGrand(2);
  const auto longueur = static_cast<int32_t>(taille);
  EcrireDirect(&longueur, sizeof longueur);
  EcrireDirect(octets.data(), taille);
}

// The encoded bytes pass through a buffer kept from one string to the next:
// a record holds many strings.
String TBinaryFormatter::LireString() {
  const int32_t longueur = LireLongueurBloc();
  if (FTamponChaine.size() < static_cast<size_t>(longueur)) FTamponChaine.resize(static_cast<size_t>(longueur));
  LireDirect(FTamponChaine.data(), longueur);
  return EncodageEffectif()->GetString(FTamponChaine.data(), static_cast<size_t>(longueur));
}

// --- Arrays of integers ------------------------------------------------------------

std::vector<int32_t> TBinaryFormatter::LireTableauEntiers() {
  const int32_t n = LireInteger();
  VerifierNombreLu(n, 4);
  std::vector<int32_t> r;
  r.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) r.push_back(LireInteger());
  return r;
}

std::vector<uint32_t> TBinaryFormatter::LireTableauCardinaux() {
  const int32_t n = LireInteger();
  VerifierNombreLu(n, 4);
  std::vector<uint32_t> r;
  r.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) r.push_back(LireCardinal());
  return r;
}

// --- Values by type information -----------------------------------------------------

int64_t TBinaryFormatter::TailleMinimale(const TInfoType& ATypeInfo, TypeOptionsFormateur AOptions) const {
  const bool parNom = AOptions.Contient(TypeOptionFormateur::ofParNom);
  switch (ATypeInfo.Genre) {
    case TypeGenreType::tkInteger:
      switch (ATypeInfo.Ordinal) {
        case TypeOrdinal::otSByte:
        case TypeOrdinal::otUByte: return 1;
        case TypeOrdinal::otSWord:
        case TypeOrdinal::otUWord: return 2;
        default: return 4;
      }
    case TypeGenreType::tkFloat: return ATypeInfo.Reel == TypeReel::ftSingle ? 4 : 8;
    case TypeGenreType::tkInt64: return 8;
    case TypeGenreType::tkSet:
      return parNom ? 4 : std::max<int64_t>(1, static_cast<int64_t>(ATypeInfo.TailleImageEnsemble()));
    default:
      // Ordinals, names, strings and nested arrays all start with 4 bytes;
      // kinds this format cannot read are counted as 1 so that the count is
      // still bounded by the stream.
      return ATypeInfo.Genre == TypeGenreType::tkEnumeration || ATypeInfo.Genre == TypeGenreType::tkUString ||
                     ATypeInfo.Genre == TypeGenreType::tkDynArray || ATypeInfo.Genre == TypeGenreType::tkClassRef
                 ? 4
                 : 1;
  }
}

void TBinaryFormatter::Write(const void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) {
  const bool parNom = AOptions.Contient(TypeOptionFormateur::ofParNom);
  switch (ATypeInfo.Genre) {
    case TypeGenreType::tkEnumeration:
      if (parNom) break;
      {
        const uint64_t ordinal = LireOrdinal(AValeur, ATypeInfo.Taille);
        if (ordinal > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
            static_cast<int64_t>(ordinal) < ATypeInfo.Min || static_cast<int64_t>(ordinal) > ATypeInfo.Max)
          ErreurEcriture();
        EcrireInteger(static_cast<int32_t>(ordinal));
      }
      return;
    case TypeGenreType::tkSet:
      if (parNom || !ATypeInfo.Element) break;
      {
        const TInfoType& base = *ATypeInfo.Element;
        const int64_t m8 = ATypeInfo.BaseImageEnsemble();
        const size_t octets = ATypeInfo.TailleImageEnsemble();
        const auto* image = static_cast<const uint8_t*>(AValeur);
        // Members outside the base type's range have no place on the wire.
        for (size_t p = 0; p < ATypeInfo.Taille * 8 && p < 256; ++p) {
          if (!BitImage(image, p)) continue;
          const int64_t v = m8 + static_cast<int64_t>(p);
          if (v < base.Min || v > base.Max) ErreurEcriture();
        }
        EcrireBloc(image, static_cast<uint32_t>(octets));
      }
      return;
    case TypeGenreType::tkDynArray: {
      if (!ATypeInfo.Element) throw Exception(Res(RS_TableauSansInfoType_S), {ATypeInfo.Nom});
      const size_t longueur = ATypeInfo.Longueur(AValeur);
      if (longueur >= static_cast<size_t>(TailleMaxElement)) ErreurTropGrand(2);
      EcrireInteger(static_cast<int32_t>(longueur));
      void* tableau = const_cast<void*>(AValeur);
      for (size_t i = 0; i < longueur; ++i)
        Write(ATypeInfo.AdresseElement(tableau, i), AOptions, *ATypeInfo.Element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Write(AValeur, AOptions, ATypeInfo);
}

void TBinaryFormatter::Read(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) {
  const bool parNom = AOptions.Contient(TypeOptionFormateur::ofParNom);
  const bool tolerante = AOptions.Contient(TypeOptionFormateur::ofLectureTolerante);
  switch (ATypeInfo.Genre) {
    case TypeGenreType::tkEnumeration:
      if (parNom) break;
      {
        int64_t v = LireInteger();
        if (v < ATypeInfo.Min || v > ATypeInfo.Max) {
          if (!tolerante) ErreurLecture();
          v = ATypeInfo.Min;
        }
        StockerOrdinal(AValeur, ATypeInfo.Taille, static_cast<uint64_t>(v));
      }
      return;
    case TypeGenreType::tkSet:
      if (parNom || !ATypeInfo.Element) break;
      {
        const TInfoType& base = *ATypeInfo.Element;
        const int64_t m8 = ATypeInfo.BaseImageEnsemble();
        const size_t octets = std::min(ATypeInfo.TailleImageEnsemble(), ATypeInfo.Taille);
        auto* image = static_cast<uint8_t*>(AValeur);
        // Read into a scratch image so that a failed read leaves the value
        // as it was.
        uint8_t lu[32] = {};
        LireBloc(lu, static_cast<uint32_t>(octets));
        for (size_t p = 0; p < octets * 8; ++p) {
          if (!BitImage(lu, p)) continue;
          const int64_t v = m8 + static_cast<int64_t>(p);
          if (v >= base.Min && v <= base.Max) continue;
          if (!tolerante) ErreurLecture();
          lu[p / 8] &= static_cast<uint8_t>(~(1u << (p % 8)));
        }
        std::memset(image, 0, ATypeInfo.Taille);
        std::memcpy(image, lu, octets);
      }
      return;
    case TypeGenreType::tkDynArray: {
      if (!ATypeInfo.Element) throw Exception(Res(RS_TableauSansInfoType_S), {ATypeInfo.Nom});
      const int32_t n = LireInteger();
      VerifierNombreLu(n, TailleMinimale(*ATypeInfo.Element, AOptions));
      ATypeInfo.Redimensionner(AValeur, static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i)
        Read(ATypeInfo.AdresseElement(AValeur, static_cast<size_t>(i)), AOptions, *ATypeInfo.Element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Read(AValeur, AOptions, ATypeInfo);
}

// --- Streams and look-ahead ---------------------------------------------------------

void TBinaryFormatter::EcrireFlux(TStream* AFlux) {
  const int64_t taille = AFlux ? AFlux->Size() : 0;
  if (taille > TailleMaxFlux) ErreurTropGrand(4);
  EcrireUInt32(static_cast<uint32_t>(taille));
  if (taille == 0) return;
  AFlux->SetPosition(0);
  // Bytes already in memory go out in one write, not through a buffer.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(AFlux)) {
    if (FFlux->Write(memoire->Memory(), taille) != taille) ErreurFluxEcriture();
    memoire->SetPosition(taille);
    return;
  }
  std::vector<uint8_t> morceau(static_cast<size_t>(std::min(taille, TailleMorceauFlux)));
  int64_t copie = 0;
  while (copie < taille) {
    const int64_t voulu = std::min(taille - copie, TailleMorceauFlux);
    const int64_t lu = AFlux->Read(morceau.data(), voulu);
    if (lu <= 0) break;
    if (FFlux->Write(morceau.data(), lu) != lu) break;
    copie += lu;
  }
  if (copie != taille) ErreurFluxEcriture();
}

void TBinaryFormatter::LireFlux(TStream* AFlux) {
  const uint32_t taille = LireUInt32();
  if (taille == 0) return;
  // Nothing is copied when the announced size cannot be in the stream.
  if (static_cast<int64_t>(taille) > OctetsRestants()) ErreurFluxLecture();
  // From bytes already in memory: one write, not through a buffer.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(FFlux)) {
    const int64_t position = memoire->Position();
    if (!AFlux || AFlux->Write(memoire->Memory() + position, taille) != taille) ErreurFluxLecture();
    memoire->SetPosition(position + taille);
    return;
  }
  std::vector<uint8_t> morceau(static_cast<size_t>(std::min<int64_t>(taille, TailleMorceauFlux)));
  int64_t copie = 0;
  while (copie < taille) {
    const int64_t voulu = std::min<int64_t>(taille - copie, TailleMorceauFlux);
    const int64_t lu = FFlux->Read(morceau.data(), voulu);
    if (lu <= 0) break;
    if (!AFlux || AFlux->Write(morceau.data(), lu) != lu) break;
    copie += lu;
  }
  if (copie != taille) ErreurFluxLecture();
}

bool TBinaryFormatter::LireSiOctets(const TBytes& AOctets) {
  const int64_t position = FFlux->Position();
  const auto taille = static_cast<int64_t>(AOctets.size());
  if (taille >= TailleMaxElement) ErreurTropGrand(2);
  int32_t longueur = 0;
  bool correspond = FFlux->Read(&longueur, sizeof longueur) == sizeof longueur && longueur == taille;
  if (correspond && taille > 0) {
    if (taille > OctetsRestants()) {
      correspond = false;
    } else {
      TBytes lu(static_cast<size_t>(taille));
      correspond = FFlux->Read(lu.data(), taille) == taille && lu == AOctets;
    }
  }
  if (!correspond) FFlux->SetPosition(position);
  return correspond;
}

bool TBinaryFormatter::LireSiChaine(const String& AChaine) { return LireSiOctets(EncodageEffectif()->GetBytes(AChaine)); }

bool TBinaryFormatter::LireSiInteger(int32_t AValeur) {
  const int64_t position = FFlux->Position();
  int32_t lu = 0;
  const bool correspond = FFlux->Read(&lu, sizeof lu) == sizeof lu && lu == AValeur;
  if (!correspond) FFlux->SetPosition(position);
  return correspond;
}

} // namespace Quorlin
