// The binary wire format: every value as raw little-endian bytes, with no
// element markers, type tags or framing, so a reader calls the read
// operations in the writer's order.  Remote calls, network files and the
// record database all use it.
//
//   integers, floats, GUID     fixed width (GUID: D1, D2, D3 little-endian, D4 as is)
//   Boolean                    1 byte, 0 or 1 (any non-zero reads as true)
//   byte array, string         4-byte signed length, then the bytes (strings in
//                              the formatter's encoding, no byte-order mark)
//   meta-information name      as a string; "NIL" for nil
//   object                     its meta-information name, then its members
//   enumeration (typed Write)  the ordinal on 4 bytes, whatever its storage size
//   set (typed Write)          the set's byte image, (max - m8) / 8 + 1 bytes
//   dynamic array (typed)      4-byte count, then each element
//   stream                     4-byte unsigned size, then the bytes
//
// Reading never trusts a length: a length or count that claims more than the
// stream still holds is refused before anything is allocated.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "serialisation/CustomFormateur.h"

namespace Quorlin {

QL_RESSOURCE(BinaryFormatter, RS_ElementTropGrand_D, u"Les éléments de plus de %d Go ne sont pas gérés.")
QL_RESSOURCE(BinaryFormatter, RS_TableauSansInfoType_S,
             u"Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution")

struct IBinaryFormatter : virtual IFormatter {
  QL_INTERFACE(IBinaryFormatter, IFormatter, "{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}")
  // The size of AFlux on 4 bytes, then all of AFlux from its beginning.
  virtual void EcrireFlux(TStream* AFlux) = 0;
  // A 4-byte size N, then N bytes copied into AFlux at its position.
  virtual void LireFlux(TStream* AFlux) = 0;
  // Look-ahead: when the next item is exactly this byte array (or string, or
  // integer) it is consumed and the answer is true; otherwise nothing is
  // consumed.
  virtual bool LireSiOctets(const TBytes& AOctets) = 0;
  virtual bool LireSiChaine(const String& AChaine) = 0;
  virtual bool LireSiInteger(int32_t AValeur) = 0;
};

class TBinaryFormatter : public TImplemente<TCustomFormateur, IBinaryFormatter> {
  QL_CLASSE(TBinaryFormatter, TCustomFormateur)
public:
  // Without a stream it writes into an in-memory stream of its own; a nil
  // encoding means UTF-8 (the encoding of remote calls).
  TBinaryFormatter(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux);

  void Write(const void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) override;
  void Read(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) override;

  // Fixed-width values all go through this pair, so that a subclass can
  // intercept them in one place.
  void EcrireBloc(const void* ABuffer, uint32_t ATaille) override;
  void LireBloc(void* ABuffer, uint32_t ATaille) override;

  void EcrireBoolean(bool AValeur) override;
  bool LireBoolean() override;
  void EcrireShortInt(int8_t AValeur) override;
  int8_t LireShortInt() override;
  void EcrireSmallInt(int16_t AValeur) override;
  int16_t LireSmallInt() override;
  void EcrireInt32(int32_t AValeur) override;
  int32_t LireInt32() override;
  void EcrireInt64(int64_t AValeur) override;
  int64_t LireInt64() override;
  void EcrireByte(uint8_t AValeur) override;
  uint8_t LireByte() override;
  void EcrireWord(uint16_t AValeur) override;
  uint16_t LireWord() override;
  void EcrireUInt32(uint32_t AValeur) override;
  uint32_t LireUInt32() override;
  void EcrireUInt64(uint64_t AValeur) override;
  uint64_t LireUInt64() override;
  void EcrireSingle(float AValeur) override;
  float LireSingle() override;
  void EcrireDouble(double AValeur) override;
  double LireDouble() override;
  // The double as it is: no time-zone conversion either way.
  void EcrireDateTime(TDateTime AValeur, bool AUTC) override;
  TDateTime LireDateTime(bool AUTC) override;
  void EcrireChar(char16_t AValeur) override;
  char16_t LireChar() override;
  void EcrireGUID(const TGUID& AValeur) override;
  TGUID LireGUID() override;
  void EcrireBytes(const TBytes& AValeur) override;
  TBytes LireBytes() override;
  void EcrireString(const String& AValeur) override;
  String LireString() override;
  // Counts are checked against what the stream still holds.
  std::vector<int32_t> LireTableauEntiers() override;
  std::vector<uint32_t> LireTableauCardinaux() override;

  // No markers in this format.
  void EcrireDebutElement(const String&) override {}
  void LireDebutElement(const String&) override {}
  void EcrireFinElement() override {}
  void LireFinElement() override {}

  // IBinaryFormatter
  void EcrireFlux(TStream* AFlux) override;
  void LireFlux(TStream* AFlux) override;
  bool LireSiOctets(const TBytes& AOctets) override;
  bool LireSiChaine(const String& AChaine) override;
  bool LireSiInteger(int32_t AValeur) override;

  // Bytes left between the stream's position and its end.
  int64_t OctetsRestants();

protected:
  // Direct transfers of exactly ATaille bytes; "Erreur d'écriture dans le
  // flux" / "Erreur de lecture du flux" when the stream moves fewer.
  void EcrireDirect(const void* ABuffer, int64_t ATaille);
  void LireDirect(void* ABuffer, int64_t ATaille);
  // Refuses (before anything is allocated) a count read from the stream that
  // is negative or whose elements, at AOctetsMin bytes each, cannot all be in
  // what remains of the stream.
  void VerifierNombreLu(int64_t ANombre, int64_t AOctetsMin);
  // The length of a block of bytes, checked against what the stream holds.
  int32_t LireLongueurBloc();

private:
  TBytes FTamponChaine;
  TEncoding* EncodageEffectif();
  // Fewest bytes one value of the type takes on the wire (at least 1).
  int64_t TailleMinimale(const TInfoType& ATypeInfo, TypeOptionsFormateur AOptions) const;
};

} // namespace Quorlin
