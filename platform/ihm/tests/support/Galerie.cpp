/*
 * Keeps an ordered list of named drawing functions and runs them on demand. InscrireFeuille adds
 * to the list; nothing is drawn until DessinerFeuille calls the stored function. ExecuterGalerie
 * makes the application first, then saves the sheets one by one as PNG files.
 */
#include "platform/ihm/tests/support/Galerie.h"

#include "platform/ihm/tests/support/EssaiIhm.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <utility>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// The list is made on the first call, so a sheet can be registered during static initialisation,
// whatever the order of the source files.
std::vector<std::pair<String, TDessinFeuille>>& Feuilles() {
  static std::vector<std::pair<String, TDessinFeuille>> f;
  return f;
}

} // namespace

void InscrireFeuille(const String& ANom, TDessinFeuille ADessin) { Feuilles().emplace_back(ANom, std::move(ADessin)); }

std::vector<String> NomsFeuilles() {
  std::vector<String> noms;
  for (const auto& [n, d] : Feuilles()) noms.push_back(n);
  return noms;
}

std::unique_ptr<TBitmap> DessinerFeuille(const String& ANom) {
  // With two sheets of the same name the first registered is drawn, though NomsFeuilles lists
  // both.
  for (const auto& [n, d] : Feuilles())
    if (n == ANom) return d();
  return nullptr;
}

int ExecuterGalerie(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [sheet...] | --liste\n", argv[0]);
    return 2;
  }
  try {
    AssurerApplicationIhm();
    if (std::string(argv[1]) == "--liste") {
      for (const String& n : NomsFeuilles()) std::printf("%s\n", U8(n).c_str());
      return 0;
    }
    const std::filesystem::path dossier = argv[1];
    std::filesystem::create_directories(dossier);
    std::vector<String> noms;
    for (int i = 2; i < argc; ++i) noms.push_back(U(argv[i]));
    if (noms.empty()) noms = NomsFeuilles();
    int statut = 0;
    for (const String& n : noms) {
      std::unique_ptr<TBitmap> b = DessinerFeuille(n);
      const std::filesystem::path f = dossier / (U8(n) + ".png");
      // A failed sheet sets the exit code to 1 and the loop goes on with the others.
      if (!b || !b->SaveToFile(U(f.string()))) {
        std::fprintf(stderr, "%s: no such sheet or cannot write %s\n", U8(n).c_str(), f.string().c_str());
        statut = 1;
        continue;
      }
      std::printf("%s\n", f.string().c_str());
    }
    return statut;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

} // namespace QuorlinTest
