// A spelling folder of the test's own, the interface in French, for the
// length of one test; its language folders and word lists made and read.
#pragma once

#include "foundation/LanguesInterface.h"
#include "tests/support/Support.h"
#include "ui/base/QLMSQuorlinSpellChecker.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace QuorlinTest {

class TDossierOrthographeEssai {
public:
  TDossierOrthographeEssai() {
    Quorlin::ForcerLanguesInterface({0x040C});
    Quorlin::DefinirDossierOrthographe(FDossier.CheminChaine());
  }
  ~TDossierOrthographeEssai() {
    Quorlin::DefinirDossierOrthographe(Quorlin::String());
    Quorlin::ForcerLanguesInterface({});
  }
  TDossierOrthographeEssai(const TDossierOrthographeEssai&) = delete;
  TDossierOrthographeEssai& operator=(const TDossierOrthographeEssai&) = delete;

  const std::filesystem::path& Chemin() const { return FDossier.Chemin(); }
  Quorlin::String CheminChaine() const { return FDossier.CheminChaine(); }
  // A language folder, with a "default.dic" when AContenu is given.
  void CreerLangue(const std::string& ABalise, const char* AContenu = nullptr) const {
    std::filesystem::create_directories(Chemin() / ABalise);
    if (AContenu) std::ofstream(Chemin() / ABalise / "default.dic", std::ios::binary) << AContenu;
  }
  std::string Fichier(const std::string& ABalise) const {
    std::ifstream f(Chemin() / ABalise / "default.dic", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }

private:
  TDossierTemporaire FDossier;
};

} // namespace QuorlinTest
