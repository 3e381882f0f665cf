// The controller's TCP events journal as the tests read it back.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace ControleurEssai {

// Every line of the day's TCP events files below the working folder, as jq
// prints them compactly, each file followed by "rc=" and jq's status (its
// error and a non-zero status when a line does not parse).
inline std::string LignesEvenementsTcp(const std::filesystem::path& ATravail) {
  const std::filesystem::path dossier = ATravail / "Journaux" / "EvenementsTCP";
  if (!std::filesystem::exists(dossier)) return "no folder " + dossier.string();
  std::string sortie;
  for (const auto& f : std::filesystem::directory_iterator(dossier)) {
    const std::string commande = "jq -c '.' < '" + f.path().string() + "' 2>&1; echo \"rc=$?\"";
    FILE* p = ::popen(commande.c_str(), "r");
    if (!p) return "popen";
    char tampon[512];
    while (size_t n = fread(tampon, 1, sizeof tampon, p)) sortie.append(tampon, n);
    ::pclose(p);
  }
  return sortie;
}

} // namespace ControleurEssai
