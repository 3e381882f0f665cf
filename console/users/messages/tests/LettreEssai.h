// The letter's save dialog answered as its user answers it: the folder and
// the name it proposes kept, the letter saved under that name in a folder
// of the test's own.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace QuorlinTest {

struct TEnregistrementLettreEssai {
  TEnregistrementLettreEssai() {
    std::string modele = (std::filesystem::temp_directory_path() / "quorlin-lettre-XXXXXX").string();
    if (::mkdtemp(modele.data())) Dossier = modele;
  }
  ~TEnregistrementLettreEssai() {
    std::error_code erreur;
    if (!Dossier.empty()) std::filesystem::remove_all(Dossier, erreur);
  }
  std::function<bool(const Quorlin::String&, Quorlin::String&)> Reponse() {
    return [this](const Quorlin::String& ADossier, Quorlin::String& AChemin) {
      DossierPropose = Quorlin::U8(ADossier);
      NomPropose = Quorlin::U8(AChemin);
      AChemin = Quorlin::U((Dossier / NomPropose).string());
      return !Dossier.empty();
    };
  }
  std::filesystem::path Dossier;
  std::string DossierPropose, NomPropose;
};

} // namespace QuorlinTest
