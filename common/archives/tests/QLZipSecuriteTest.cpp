// What an archive from elsewhere must never do: write outside its
// destination, fill a disk, or leave a damaged archive after a crash.
#include "common/archives/QLZipper.h"
#include "platform/rtl/Flux.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;
namespace Pairs = QuorlinTest::Pairs;

namespace {

// Counts files, folders and links at every depth, so a stray empty folder is noticed too.
size_t NombreElementsSous(const fs::path& ADossier) {
  size_t n = 0;
  for (auto it = fs::recursive_directory_iterator(ADossier); it != fs::recursive_directory_iterator(); ++it) ++n;
  return n;
}

} // namespace

// Tries parent folders, an absolute path, a drive prefix, links already in the destination and a
// symbolic-link entry. One ordinary entry among them must still come out, which shows that refusal
// is not the answer to everything.
TEST(QLZipSecurite, NamesLeavingTheDestinationAreRefusedAndNothingIsWrittenOutside) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin();
  const fs::path dehors = d / "dehors";
  const fs::path destination = d / "dest";
  fs::create_directories(dehors);
  fs::create_directories(destination);
  // A link planted in the destination before the extraction, to a folder and to a file.
  fs::create_symlink(dehors, destination / "lien");
  // Its target does not exist: writing through the link would create "cible" in dehors, which the
  // count at the end would reveal.
  fs::create_symlink(dehors / "cible", destination / "fichierlien");
  const fs::path archive = d / "piege.zip";
  const std::string absolu = (dehors / "absolu").string();
  // Python's zipfile writes these names as given. Seven names plus the link entry "symbole" make
  // the eight entries expected below.
  Pairs::Executer(Pairs::ProgrammeRequis("python3", "python3") +
                  " -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                  "for n in ['../x','" + absolu + "','C:'+chr(92)+'x','a/../../x','lien/x','fichierlien','sain/ok.txt']:\n"
                  " z.writestr(n,b'piege')\n"
                  "zi=zipfile.ZipInfo('symbole')\nzi.create_system=3\nzi.external_attr=0o120777<<16\n"
                  "z.writestr(zi,'" + dehors.string() + "')\nz.close()\" '" + archive.string() + "'");
  TQLZipFile z;
  z.Open(U(archive.string()), TZipMode::zmRead);
  ASSERT_EQ(z.FileCount(), 8);
  for (int32_t i = 0; i < z.FileCount(); ++i) {
    const String nom = z.FileName(i);
    SCOPED_TRACE(U8(nom));
    if (nom == u"sain/ok.txt") {
      z.Extract(i, U(destination.string()));
      EXPECT_EQ(Pairs::Lire(destination / "sain" / "ok.txt"), "piege");
      continue;
    }
    EXPECT_THROW(z.Extract(i, U(destination.string())), EZipException);
  }
  // Covers both links at once, as anything written through them would land in this folder.
  EXPECT_EQ(NombreElementsSous(dehors), 0u);
  EXPECT_FALSE(fs::exists(d / "x"));
  EXPECT_FALSE(fs::exists(destination / "C:\\x"));
  EXPECT_FALSE(fs::exists(destination / "symbole"));
  // Refused also when only the last part would be used.
  EXPECT_THROW(z.Extract(0, U(destination.string()), false), EZipException);
}

// Two separate limits are tried: the size announced in the central header, and the cap set on the
// archive while the header is truthful.
TEST(QLZipSecurite, AnEntryInflatingPastItsAnnouncedSizeOrTheCapFails) {
  TDossierTemporaire dossier;
  TBytesStream flux;
  {
    TQLZipFile z;
    z.Open(&flux, TZipMode::zmWrite);
    // Identical bytes deflate to very little, so the compressed data looks harmless beside what it
    // inflates to.
    z.Add(TBytes(100000, 'a'), u"bombe.bin");
    z.Close();
  }
  TBytes octets = flux.Bytes();
  // The central header announces 1000 bytes instead of 100000.
  const std::string texte(octets.begin(), octets.end());
  const size_t central = texte.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size sits 24 bytes into the central header, lowest byte first: E8 03 00 00 is
  // 0x03E8, or 1000.
  octets[central + 24] = 0xE8;
  octets[central + 25] = 0x03;
  octets[central + 26] = 0;
  octets[central + 27] = 0;
  TBytesStream truque(octets);
  TQLZipFile z;
  z.Open(&truque, TZipMode::zmRead);
  EXPECT_EQ(MessageDe([&] { z.Extract(0, U(dossier.Chemin().string())); }),
            u"L'élément \"bombe.bin\" du fichier zip dépasse sa taille annoncée ou la taille permise");
  EXPECT_FALSE(fs::exists(dossier.Chemin() / "bombe.bin"));  // no partial file left
  TBytesStream sortie;
  EXPECT_THROW(z.Read(0, sortie), EZipException);
  // Some output may precede the failure, but not beyond the announced size.
  EXPECT_LE(sortie.Size(), 1000);

  TBytesStream sain(flux.Bytes());
  TQLZipFile z2;
  z2.Open(&sain, TZipMode::zmRead);
  // The true size of 100000 is above this cap, and the empty output below shows that the refusal
  // comes before the first byte.
  z2.SetPlafondDecompression(50000);
  TBytesStream sortie2;
  EXPECT_THROW(z2.Read(0, sortie2), EZipException);
  EXPECT_EQ(sortie2.Size(), 0);
}

// Each case damages a single field of a good archive, so a failure points to the check for that
// field.
TEST(QLZipSecurite, OffsetsAndSizesOutsideTheFileAreRefusedBeforeAnyRead) {
  TBytesStream flux;
  {
    TQLZipFile z;
    z.Open(&flux, TZipMode::zmWrite);
    z.Add(TBytes(1000, 'b'), u"b.bin");
    z.Close();
  }
  const TBytes sain = flux.Bytes();
  const std::string texte(sain.begin(), sain.end());
  const size_t central = texte.find(std::string("PK\x01\x02", 4));
  const size_t fin = texte.find(std::string("PK\x05\x06", 4));
  // Position is a byte offset in the archive and Valeur the four bytes put there. For the entry
  // count they cover two 16-bit fields, the count on this disk and the total, both becoming
  // 0x7FFF.
  struct TCas {
    const char* Quoi;
    size_t Position;
    uint32_t Valeur;
  } cas[] = {
      {"local header offset", central + 42, 0x7FFFFFF0},
      {"compressed size", central + 20, 0x7FFFFFF0},
      {"zip64 marker without a block", central + 20, 0xFFFFFFFF},
      {"central directory offset", fin + 16, 0x7FFFFFF0},
      {"central directory size", fin + 12, 0x7FFFFFF0},
      {"entry count", fin + 8, 0x7FFF7FFF},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    // Starts again from the good bytes, so that damage does not add up from case to case.
    TBytes octets = sain;
    // Zip fields are little-endian: 0x7FFFFFF0 is stored as F0 FF FF 7F.
    for (int i = 0; i < 4; ++i) octets[c.Position + static_cast<size_t>(i)] = static_cast<uint8_t>(c.Valeur >> (8 * i));
    TBytesStream truque(octets);
    TQLZipFile z;
    // Opening and reading are tried together because either step may be the one that refuses,
    // depending on the field.
    EXPECT_THROW(
        {
          z.Open(&truque, TZipMode::zmRead);
          TBytesStream sortie;
          z.Read(0, sortie);
        },
        EZipException);
  }
}

// A console killed while it adds a file to an existing archive leaves the old
// archive or the new one, never a damaged one.
TEST(QLZipSecurite, AKillDuringAddFileLeavesTheOldOrTheNewArchive) {
  const std::string unzip = Pairs::ProgrammeRequis("unzip", "unzip");
  const char* env = std::getenv("QUORLIN_ZIP_EXECUTIONS_KILL");
  // The environment variable sets the number of killed runs; 200 without it.
  const int executions = env ? std::atoi(env) : 200;
  std::mt19937 alea(GraineDeCetteExecution());
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "a.zip";
  const fs::path fichier = dossier.Chemin() / "ajout.bin";
  {
    std::string s(1 << 20, '\0');
    // About six bytes in seven are one of four letters and the rest are random, so deflate has
    // real work to do and the file still shrinks.
    for (auto& c : s) c = static_cast<char>(alea() % 7 ? 'a' + alea() % 4 : alea());
    Pairs::Ecrire(fichier, s);
  }
  int anciennes = 0, nouvelles = 0;
  // The first run is not killed: it measures how long the work takes, over
  // which the kills of the others are spread.
  int64_t dureeUs = 0;
  // Goes up to executions inclusive: run 0 for the timing, then that many kills.
  for (int n = 0; n <= executions; ++n) {
    {
      // Each run starts from an archive with one entry, so afterwards one entry means the old
      // archive and two mean the new.
      TQLZipFile z;
      z.Open(U(archive.string()), TZipMode::zmWrite);
      z.Add(TBytes(5000, 'o'), u"ancien.txt");
      z.Close();
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child leaves through _exit in both cases, so it neither continues the test nor runs
      // the parent's cleanup, such as removing the temporary folder.
      try {
        TRef<IZipper> z(Nouveau<TQLZipper>());
        z->Open(U(archive.string()));
        z->AddFile(U(fichier.string()), u"ajout.bin");
        z->Close();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    int statut = 0;
    if (n == 0) {
      const auto debut = std::chrono::steady_clock::now();
      ::waitpid(pid, &statut, 0);
      dureeUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut).count();
    } else {
      // Draws from 0 to 1.2 times the measured time: 10000 µs gives 0 to 12000. The extra fifth
      // lets some children finish first, and the + 1 keeps the modulus above zero.
      std::this_thread::sleep_for(std::chrono::microseconds(alea() % static_cast<uint32_t>(dureeUs * 6 / 5 + 1)));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &statut, 0);
    }
    // A child ended by the signal has not exited in this sense and passes; only an error code of
    // its own stops the test.
    ASSERT_FALSE(WIFEXITED(statut) && WEXITSTATUS(statut) != 0) << "the child failed by itself";
    // An independent program judges the archive, so an error shared by our writer and reader would
    // not hide damage.
    const int r = std::system((unzip + " -tqq '" + archive.string() + "' >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(r) && WEXITSTATUS(r) == 0) << "run " << n << ": unzip -t refuses what was left";
    TQLZipFile z;
    z.Open(U(archive.string()), TZipMode::zmRead);
    ASSERT_TRUE(z.FileCount() == 1 || z.FileCount() == 2) << z.FileCount();
    // Run 0 is left out, because it was not killed and would count as a new archive whatever the
    // timing.
    if (n > 0) (z.FileCount() == 1 ? anciennes : nouvelles)++;
  }
  // Both outcomes were seen, so the kills did land during the work.
  if (executions >= 50) {
    // Asked only from 50 runs on, since with few kills chance alone could leave one outcome
    // unseen.
    EXPECT_GT(anciennes, 0);
    EXPECT_GT(nouvelles, 0);
  }
}
