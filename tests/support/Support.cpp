#include "tests/support/Support.h"

#include <cstdlib>
#include <random>

namespace QuorlinTest {

TDossierTemporaire::TDossierTemporaire() {
  std::random_device rd;
  FChemin = std::filesystem::temp_directory_path() /
            ("quorlin-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(FChemin);
}

TDossierTemporaire::~TDossierTemporaire() {
  std::error_code ec;
  std::filesystem::remove_all(FChemin, ec);
}

Quorlin::String TDossierTemporaire::CheminChaine() const { return Quorlin::Utf8VersChaine(FChemin.string()); }

} // namespace QuorlinTest
