// A recording source in place of the cryptographic generator: every draw is
// kept, and the bytes come from a fixed-seed generator so that runs repeat.
#pragma once

#include "platform/crypto/Secrets.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

// The replacement source is a plain function with no object behind it, so the draws and the
// generator's state are static and shared between instances. Building a second instance while one
// lives empties the record and rewinds the state for both; destruction in reverse order then hands
// back, step by step, the source each one had received.
class TSourceAleatoireEnregistreuse {
public:
  TSourceAleatoireEnregistreuse() {
    Tirages_().clear();
    // Starting again from one non-zero value gives every instance the same bytes. A zero state
    // would stay zero through the shifts and xors.
    Etat_() = 0x9E3779B97F4A7C15ull;
    FPrecedente = Quorlin::RemplacerSourceAleatoireCrypto(&Tirer);
  }
  ~TSourceAleatoireEnregistreuse() { Quorlin::RemplacerSourceAleatoireCrypto(FPrecedente); }
  TSourceAleatoireEnregistreuse(const TSourceAleatoireEnregistreuse&) = delete;
  TSourceAleatoireEnregistreuse& operator=(const TSourceAleatoireEnregistreuse&) = delete;

  const std::vector<Quorlin::TBytes>& Tirages() const { return Tirages_(); }
  size_t OctetsTires() const {
    size_t n = 0;
    for (const auto& t : Tirages_()) n += t.size();
    return n;
  }

private:
  static std::vector<Quorlin::TBytes>& Tirages_() {
    static std::vector<Quorlin::TBytes> t;
    return t;
  }
  static uint64_t& Etat_() {
    static uint64_t e;
    return e;
  }
  static void Tirer(void* ADestination, size_t ALongueur) {
    auto* p = static_cast<uint8_t*>(ADestination);
    for (size_t i = 0; i < ALongueur; ++i) {
      uint64_t& x = Etat_();  // xorshift64
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      p[i] = static_cast<uint8_t>(x >> 24);
    }
    Tirages_().emplace_back(p, p + ALongueur);
  }

  Quorlin::TypeSourceAleatoireCrypto FPrecedente;
};
