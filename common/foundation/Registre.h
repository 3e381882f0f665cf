// String values of the machine's and the user's settings hives, for callers
// that test an error flag after each call instead of catching.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

namespace Quorlin {

class TRegistre : public TObjet {
  QL_CLASSE(TRegistre, TObjet)
public:
  // Longest key path or value name, in characters, and longest value read, in
  // bytes of UTF-16.
  static constexpr size_t TailleMaxNom = 16383;
  static constexpr size_t TailleMaxValeur = 16383;

  bool fWasError = false;
  String fErrorMessage;  // English, for the developers

  // The machine's value; '' and the flag set when missing.
  String LireClef(const String& APath, const String& AKey);
  // The same in the user's hive.
  String LireUserClef(const String& APath, const String& AKey);
  void EcrireUserClef(const String& APath, const String& AKey, const String& AValue);

private:
  void ClearError();
  void SetError(const String& AMessage);
  String Lire(bool AMachine, const String& APath, const String& AKey);
};

} // namespace Quorlin
