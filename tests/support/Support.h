// Helpers shared by the test suites.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace QuorlinTest {

// A fresh folder under the system's temporary folder, removed with the object.
class TDossierTemporaire {
public:
  TDossierTemporaire();
  ~TDossierTemporaire();
  const std::filesystem::path& Chemin() const { return FChemin; }
  Quorlin::String CheminChaine() const;

private:
  std::filesystem::path FChemin;
};

} // namespace QuorlinTest
