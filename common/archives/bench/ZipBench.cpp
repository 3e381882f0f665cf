// Deflating 64 MiB of mixed files into an archive on disk, then reading every
// entry back, through TQLZipper/TQLUnZipper and through libzip doing the same
// in the same run (default level, same files, same folder).
#include "common/archives/QLZipper.h"
#include "platform/rtl/Flux.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

struct TFichierBanc {
  std::string Nom;
  TBytes Contenu;
};

// 256 files of 256 KiB: text, random bytes (incompressible), zeros.
const std::vector<TFichierBanc>& FichiersBanc() {
  // Built once, on first use, and shared by both benchmarks, so each measures exactly the same
  // bytes.
  static const std::vector<TFichierBanc> fichiers = [] {
    std::vector<TFichierBanc> r;
    // The fixed seed gives the same contents on each run, which keeps timings comparable.
    std::mt19937 alea(42);
    const char* mots[] = {"emploi ", "du ", "temps ", "salle ", "professeur ", "classe ", "cours\n", "lundi "};
    for (int i = 0; i < 256; ++i) {
      TFichierBanc f;
      // Eight folders in turn: file 9 becomes "dossier1/fichier9.dat".
      f.Nom = "dossier" + std::to_string(i % 8) + "/fichier" + std::to_string(i) + ".dat";
      f.Contenu.resize(256 * 1024);
      // Over 256 files this gives 86 of text, 85 of random bytes and 85 left at the zeros that
      // resize put there.
      switch (i % 3) {
        case 0: {
          size_t p = 0;
          while (p < f.Contenu.size()) {
            const char* m = mots[alea() % 8];
            for (; *m && p < f.Contenu.size(); ++m) f.Contenu[p++] = static_cast<uint8_t>(*m);
          }
          break;
        }
        case 1:
          for (auto& c : f.Contenu) c = static_cast<uint8_t>(alea());
          break;
        default:
          break;
      }
      r.push_back(std::move(f));
    }
    return r;
  }();
  return fichiers;
}

fs::path CheminBanc(const char* ANom) { return fs::temp_directory_path() / ANom; }

void BM_QLZipEcrireRelire(benchmark::State& AEtat) {
  const auto& fichiers = FichiersBanc();
  const fs::path archive = CheminBanc("quorlin-banc-qlzip.zip");
  int64_t octets = 0;
  for (auto _ : AEtat) {
    // Without this the writer's Open would find the previous archive and choose zmReadWrite
    // instead of starting afresh.
    fs::remove(archive);
    {
      // The inner scope releases the writer before the reader opens the same file.
      TRef<IZipper> z(Nouveau<TQLZipper>());
      z->Open(U(archive.string()));
      for (const auto& f : fichiers) z->AddBytes(U(f.Nom), f.Contenu);
      z->Close();
    }
    TRef<IUnZipper> u(Nouveau<TQLUnZipper>());
    u->Open(U(archive.string()));
    for (int32_t i = 0; i < u->FileCount(); ++i) {
      TBytesStream sortie;
      u->ExtractIndexToStream(i, sortie);
      // Counts inflated bytes: 256 entries of 256 KiB add 64 MiB per iteration. The throughput
      // therefore covers one write and one read of that amount.
      octets += sortie.Size();
    }
    u->Close();
  }
  fs::remove(archive);
  AEtat.SetBytesProcessed(octets);
}

void BM_LibzipEcrireRelire(benchmark::State& AEtat) {
  const auto& fichiers = FichiersBanc();
  const fs::path archive = CheminBanc("quorlin-banc-libzip.zip");
  int64_t octets = 0;
  // As large as one entry, and allocated outside the timed loop.
  std::vector<uint8_t> tampon(256 * 1024);
  for (auto _ : AEtat) {
    fs::remove(archive);
    int erreur = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    for (const auto& f : fichiers) {
      // The final 0 leaves the buffer with its owner. libzip reads it only when the archive is
      // closed, so the contents must live until then.
      zip_source_t* s = zip_source_buffer(z, f.Contenu.data(), f.Contenu.size(), 0);
      const zip_int64_t i = zip_file_add(z, f.Nom.c_str(), s, ZIP_FL_ENC_UTF_8);
      // zlib's default level, as ours (libzip's own default is the slowest).
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 6);
    }
    // zip_close does the actual compression and writing; the calls before it mostly record what to
    // add.
    if (zip_close(z) != 0) AEtat.SkipWithError("libzip could not write");
    z = zip_open(archive.c_str(), ZIP_RDONLY, &erreur);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_file_t* e = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
      TBytesStream sortie;
      zip_int64_t lu;
      while ((lu = zip_fread(e, tampon.data(), tampon.size())) > 0) sortie.WriteBuffer(tampon.data(), lu);
      zip_fclose(e);
      octets += sortie.Size();
    }
    // Nothing was changed, so the archive is released without writing.
    zip_discard(z);
  }
  fs::remove(archive);
  AEtat.SetBytesProcessed(octets);
}

} // namespace

// Both benchmarks ask for the same number of iterations, so the two totals stand for equal work.
BENCHMARK(BM_QLZipEcrireRelire)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3));
BENCHMARK(BM_LibzipEcrireRelire)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3));
