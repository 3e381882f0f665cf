// Byte codec of the virtual file system and of the single-file store.
//
// Every operation works on a cursor held by the caller: a pointer into the
// buffer and the count of bytes left, both moved on by what is written or read.
// Integers are little-endian; sizes are big-endian base-128 groups.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(EncodeurDecodeurSfv, EncodeurDecodeurSfv_RS_ErreurEncodage, u"Erreur d'encodage.")

Exception CreerExceptionErreurEncodage();

class TEncodeurDecodeurSfv : public TObjet {
  QL_CLASSE(TEncodeurDecodeurSfv, TObjet)
public:
  TEncodeurDecodeurSfv() = default;

  // A non-negative size takes 1 to 10 bytes.
  virtual int32_t GetTailleEncodageTaille(int64_t ATaille) const;
  virtual void EcrireTaille(uint8_t*& APtrTampon, int64_t& ATailleRestant, int64_t ATaille) const;
  virtual int64_t LireTaille(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;

  int64_t GetTailleEncodageBytes(int64_t ALongueur) const;
  void EcrireBytes(uint8_t*& APtrTampon, int64_t& ATailleRestant, const uint8_t* AOctets,
                   int64_t ALongueur) const;
  void EcrireBytes(uint8_t*& APtrTampon, int64_t& ATailleRestant, const TBytes& AOctets) const {
    EcrireBytes(APtrTampon, ATailleRestant, AOctets.data(), static_cast<int64_t>(AOctets.size()));
  }
  TBytes LireBytes(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;

  // An upper bound: three bytes per UTF-16 unit, plus one unit, plus the prefix.
  int64_t GetTailleEncodageString(StringView AChaine) const;
  void EcrireString(uint8_t*& APtrTampon, int64_t& ATailleRestant, StringView AChaine) const;
  String LireString(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;

  void EcrireByte(uint8_t*& APtrTampon, int64_t& ATailleRestant, uint8_t AValeur) const;
  uint8_t LireByte(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void EcrireInteger(uint8_t*& APtrTampon, int64_t& ATailleRestant, int32_t AValeur) const;
  int32_t LireInteger(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void EcrireGuid(uint8_t*& APtrTampon, int64_t& ATailleRestant, const TGUID& AValeur) const;
  TGUID LireGuid(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void EcrireValeurNonTypee(uint8_t*& APtrTampon, int64_t& ATailleRestant, const void* AValeur,
                            int64_t ATaille) const;
  void LireValeurNonTypee(const uint8_t*& APtrTampon, int64_t& ATailleRestant, void* AValeur,
                          int64_t ATaille) const;
};

} // namespace Quorlin
