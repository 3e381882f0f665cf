// The security journal of a test: a temporary data folder, a clock the test
// moves (UTC, no offset), and the day's lines without their CRLF.
#pragma once

#include "platform/rtl/Chaine.h"
#include "tests/support/Support.h"
#include "userbase/journals/JournalChangementsMdP.h"

#include <filesystem>
#include <fstream>

namespace EssaiJournalSecurite {

using namespace Quorlin;
namespace fs = std::filesystem;

// UTC milliseconds since 1601-01-01 of a TDateTime day and a time of day.
constexpr int64_t InstantEssai(int64_t AJour, int64_t AMsDuJour) { return (AJour + 109205) * 86400000 + AMsDuJour; }
// 15 March 2024 10:20:30.456.
constexpr int64_t Le15Mars = InstantEssai(45366, ((10 * 3600 + 20 * 60 + 30) * 1000) + 456);
inline const char16_t* const HorodatageLe15Mars = u"15/03/2024 10:20:30:456 : ";

inline std::vector<String> LignesFichierJournal(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  std::vector<String> r;
  for (std::string l; std::getline(f, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    r.push_back(Utf8VersChaine(l));
  }
  return r;
}

inline std::string ContenuFichierJournal(const fs::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct TJournalSecuriteEssai {
  QuorlinTest::TDossierTemporaire Dossier;
  int64_t Maintenant = Le15Mars;
  TRef<TJournalChangementsMdP> Journal;

  TJournalSecuriteEssai() {
    THorlogeJournal horloge;
    horloge.UtcMs = [this] { return Maintenant; };
    horloge.DecalageLocalSec = [](int64_t) { return 0; };
    Journal = TRef<TJournalChangementsMdP>(Nouveau<TJournalChangementsMdP>(Dossier.CheminChaine(), horloge));
  }
  fs::path Fichier(const char* ANom) const { return Dossier.Chemin() / "Journaux" / "Securite" / ANom; }
  // The lines of 15 March, the activation line included.
  std::vector<String> Lignes() const { return LignesFichierJournal(Fichier("2024-03-15.log")); }
  // The same without their stamp and without the activation line.
  std::vector<String> Textes() const {
    std::vector<String> r;
    for (const String& l : Lignes()) {
      const String texte = l.rfind(HorodatageLe15Mars, 0) == 0 ? l.substr(26) : l;
      if (texte != u"Trace activée") r.push_back(texte);
    }
    return r;
  }
};

} // namespace EssaiJournalSecurite
