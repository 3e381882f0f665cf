// Lines per second of a daily simple journal with a date-time stamp, beside
// spdlog's basic file sink flushing every line, in the same run.
#include "operations/journals/JournalCommun.h"
#include "platform/rtl/Chaine.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {
constexpr int64_t NbLignesBench = 100000;

fs::path DossierBench(const char* ANom) {
  const fs::path d = fs::temp_directory_path() / (std::string("quorlin-bench-") + ANom + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void BM_JournalSimpleQuotidien(benchmark::State& AEtat) {
  const fs::path d = DossierBench("journal");
  TRef<IAdministrationJournal> j = Nouveau<TJournalHttpPeriodiqueSimple>(
      u"Bench", Utf8VersChaine(d.string()) + u"/.log", true, true, TypeHorodatageJournal::hjDateHeure, false, 0u,
      false, String());
  j->SetActif(true);
  const String message = u"Envoi du message numéro 12345 à l'élève";
  for (auto _ : AEtat)
    for (int64_t i = 0; i < NbLignesBench; ++i) j->Tracer(message);
  AEtat.SetItemsProcessed(AEtat.iterations() * NbLignesBench);
  j = nullptr;
  fs::remove_all(d);
}

void BM_SpdlogFichierSimple(benchmark::State& AEtat) {
  const fs::path d = DossierBench("spdlog");
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((d / "bench.log").string());
  spdlog::logger journal("bench", sink);
  journal.set_pattern("%d/%m/%Y %H:%M:%S:%e : %v");
  journal.flush_on(spdlog::level::info);
  const std::string message = "Envoi du message numéro 12345 à l'élève";
  for (auto _ : AEtat)
    for (int64_t i = 0; i < NbLignesBench; ++i) journal.info(message);
  AEtat.SetItemsProcessed(AEtat.iterations() * NbLignesBench);
  fs::remove_all(d);
}
} // namespace

BENCHMARK(BM_JournalSimpleQuotidien)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpdlogFichierSimple)->Unit(benchmark::kMillisecond);
