// A target's own scratch folder in the temporary folder, named after its
// process and removed when the run ends.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

struct TDossierFuzz {
  explicit TDossierFuzz(const std::string& ANom)
      : Chemin(std::filesystem::temp_directory_path() / (ANom + "-" + std::to_string(::getpid()))) {}
  ~TDossierFuzz() {
    std::error_code erreur;
    std::filesystem::remove_all(Chemin, erreur);
  }
  const std::filesystem::path Chemin;
};
