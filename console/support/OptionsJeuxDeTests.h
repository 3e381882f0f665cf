// The options window's test set, "Test": one option of each kind the value
// editor edits, among them a choice among names whose first value is 1
// and a set of named members counted from 1.
#pragma once

#include "application/OptionsWrapper.h"

#include <array>

namespace Quorlin {

struct TypeOptionsJeuxDeTests {
  int32_t Entier = 10;
  uint32_t Compteur = 3;
  int64_t Grand = int64_t(1) << 40;
  double Reel = 1.5;
  String Texte = u"exemple";
  bool Actif = true;
  // 1 to 3: "Bas", "Moyen", "Haut".
  uint8_t Niveau = 1;
  // Members 1 to 4: "Lundi" .. "Jeudi".
  std::array<uint8_t, 32> Jours{};
  TDateTime Date = 45658;  // 2025-01-01
};

// The record the test set binds, for the program's life.
TypeOptionsJeuxDeTests& OptionsJeuxDeTests();

class TOptionsWrapperJeuxDeTests : public TOptionsWrapper {
  QL_CLASSE(TOptionsWrapperJeuxDeTests, TOptionsWrapper)
public:
  TOptionsWrapperJeuxDeTests();
  void LierOptions(bool ALecture) override;

private:
  TypeOptionsJeuxDeTests FDefauts;
};

} // namespace Quorlin
