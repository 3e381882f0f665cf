#include "tests/support/Support.h"

#include "platform/rtl/Exception.h"

#include <cstdlib>
#include <random>

namespace QuorlinTest {

Quorlin::String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Quorlin::Exception& e) {
    return e.Message();
  }
  return Quorlin::String();
}

Quorlin::String ClasseEtMessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Quorlin::Exception& e) {
    return Quorlin::String(e.ClassName()) + u": " + e.Message();
  }
  return Quorlin::String();
}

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
