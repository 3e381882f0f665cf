/*
 * Drives the outbox journal with a clock held in a local variable and checks what lands on disk:
 * one file per day, named after the date, with stamped lines and no access for group or others.
 * Moving the variable on by a day is enough to make the next write go to a second file.
 */
#include "outbox/JournalisationBEE.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Quorlin;

namespace JournalisationBEETest {

namespace fs = std::filesystem;

// 31 January 2024 09:05:03.120, in UTC milliseconds since 1601.
constexpr int64_t Instant = (int64_t(45322) + 109205) * 86400000 + ((9 * 3600 + 5 * 60 + 3) * 1000 + 120);

std::vector<std::string> Lignes(const fs::path& AFichier) {
  std::ifstream f(AFichier);
  std::vector<std::string> r;
  for (std::string l; std::getline(f, l);) r.push_back(l);
  return r;
}

TEST(JournalisationBEE, UnFichierPriveParJourEtDesLignesHorodatees) {
  QuorlinTest::TDossierTemporaire dossier;
  int64_t maintenant = Instant;
  THorlogeJournal horloge;
  // The clock reads maintenant by reference, so adding 86400000 ms (24 hours) below takes the
  // journal from 2024-01-31.log to 2024-02-01.log.
  horloge.UtcMs = [&] { return maintenant; };
  // With no local offset, the stamp shows the UTC time of Instant unchanged: 09:05:03:120.
  horloge.DecalageLocalSec = [](int64_t) { return 0; };
  TRef<TJournalisationBEE> journal(Nouveau<TJournalisationBEE>(dossier.CheminChaine(), horloge));
  journal->EcrireFormat(u"Echec de l'envoi %s : %d", {u"<1@lycee.example>", 3});
  maintenant += 86400000;
  journal->Ecrire(u"Echec du lendemain");

  const fs::path rep = dossier.Chemin() / "Journaux" / "JournalisationBEE";
  const fs::path premier = rep / "2024-01-31.log";
  const fs::path second = rep / "2024-02-01.log";
  ASSERT_TRUE(fs::exists(premier));
  ASSERT_TRUE(fs::exists(second));
  const std::vector<std::string> lignes = Lignes(premier);
  ASSERT_GE(lignes.size(), 2u);
  EXPECT_EQ(lignes.back().rfind("31/01/2024 09:05:03:120", 0), 0u) << lignes.back();
  EXPECT_NE(lignes.back().find("Echec de l'envoi <1@lycee.example> : 3"), std::string::npos);
  EXPECT_NE(Lignes(second).back().find("Echec du lendemain"), std::string::npos);
  for (const fs::path& f : {premier, second}) {
    struct stat infos {};
    ASSERT_EQ(::stat(f.c_str(), &infos), 0);
    EXPECT_EQ(infos.st_mode & 0777, 0600u) << f;
  }
}

} // namespace JournalisationBEETest
