// Lines per second of a daily simple journal with a date-time stamp, beside
// spdlog's basic file sink flushing every line, in the same run.  Then one
// event added to an operations journal of 900 events, beside the whole
// atomic save of the same document that each event used to cost.
#include "operations/journals/AdminServeurJournalEvenement.h"
#include "operations/journals/JournalCommun.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/FichierAtomique.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {
// Lines written in one benchmark iteration; large enough that the cost of the loop around them
// hardly counts.
constexpr int64_t NbLignesBench = 100000;

// Returns an empty folder. The process number keeps simultaneous runs apart, and remove_all clears
// what an earlier process with the same number may have left.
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
  // Creation and activation stay outside the timed loop, which measures calls to Tracer and
  // nothing else.
  j->SetActif(true);
  const String message = u"Envoi du message numéro 12345 à l'élève";
  for (auto _ : AEtat)
    for (int64_t i = 0; i < NbLignesBench; ++i) j->Tracer(message);
  // Turns time per iteration into lines per second: 3 iterations count as 300000 items.
  AEtat.SetItemsProcessed(AEtat.iterations() * NbLignesBench);
  // The reference is dropped before the folder that holds the journal's file is removed.
  j = nullptr;
  fs::remove_all(d);
}

void BM_SpdlogFichierSimple(benchmark::State& AEtat) {
  const fs::path d = DossierBench("spdlog");
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((d / "bench.log").string());
  // Built directly rather than through spdlog's registry, so the logger goes away with this
  // function and the name can be used again.
  spdlog::logger journal("bench", sink);
  // Date, time and milliseconds, so that this side also pays for formatting a stamp on every line.
  journal.set_pattern("%d/%m/%Y %H:%M:%S:%e : %v");
  journal.flush_on(spdlog::level::info);
  const std::string message = "Envoi du message numéro 12345 à l'élève";
  for (auto _ : AEtat)
    for (int64_t i = 0; i < NbLignesBench; ++i) journal.info(message);
  AEtat.SetItemsProcessed(AEtat.iterations() * NbLignesBench);
  fs::remove_all(d);
}
// With the 90 additions below, a run ends at 990 events. Raising either number must keep the sum
// under the rotation threshold, or a rotation would enter the measure.
constexpr int NbEvenementsPresents = 900;
// Below the 1000 events that rotate.
constexpr int NbAjoutsBench = 90;

// An operations journal of 900 events in its own folder.
fs::path JournalOperationsBench(const char* ANom) {
  const fs::path d = DossierBench(ANom);
  std::string texte = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>";
  for (int i = 0; i < NbEvenementsPresents; ++i)
    texte += "<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>Connexion de l'administrateur " +
             std::to_string(i) + "</MESSAGE><DATE>2024-03-07T14:05:09.123+01:00</DATE></EVENT>";
  texte += "</EVENTS></ROOT>\n";
  fs::create_directories(d / "JournalOperations");
  // The unnamed stream is destroyed at the end of this statement, so the file is written out and
  // closed before a benchmark opens it.
  std::ofstream(d / "JournalOperations" / "JournalOperations.xml", std::ios::binary) << texte;
  return d;
}

void BM_JournalOperations_AjoutEnPlace(benchmark::State& AEtat) {
  const fs::path d = JournalOperationsBench("operations");
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(Utf8VersChaine(d.string()));
  int i = 0;
  // Numbered messages make each event distinct, as in the whole-save benchmark, so both add
  // comparable content.
  for (auto _ : AEtat) j->AjouterEvenement({u"HIST"}, 0, Format(u"Connexion de l'administrateur %d", {i++}));
  j = nullptr;
  fs::remove_all(d);
}

// What each addition did before: the event into the document, then the
// whole document saved through the atomic replacement.
void BM_JournalOperations_SauvegardeEntiere(benchmark::State& AEtat) {
  const fs::path d = JournalOperationsBench("operations-entiere");
  const String nom = Utf8VersChaine((d / "JournalOperations" / "JournalOperations.xml").string());
  // Parsed once, outside the timing: the loop pays for adding the event, serialising the document
  // and replacing the file.
  TDocumentXml doc = TDocumentXml::DepuisFichier(nom);
  TNoeudXml evenements = doc.SelectionnerNoeud(u"/ROOT/EVENTS");
  int i = 0;
  for (auto _ : AEtat) {
    TNoeudXml e = doc.CreerElement(u"EVENT");
    // The first pair spells out the element type; the other braces convert to it.
    for (auto [balise, texte] : {std::pair<StringView, String>{u"CATEGORIE", u"HIST"}, {u"STATUT", u"0"},
                                 {u"MESSAGE", Format(u"Connexion de l'administrateur %d", {i++})},
                                 {u"DATE", u"2024-03-07T14:05:09.123+01:00"}}) {
      TNoeudXml f = doc.CreerElement(balise);
      f.AjouterFils(doc.CreerTexte(texte));
      e.AjouterFils(f);
    }
    evenements.AjouterFils(e);
    // The document keeps the events of earlier iterations, so the first save writes 901 events and
    // the ninetieth 990.
    const TBytes octets = doc.EnOctets();
    RemplacerFichierAtomique(nom, octets.data(), octets.size(), 0644);
  }
  fs::remove_all(d);
}
} // namespace

// The iteration count is fixed because the library would otherwise choose its own and could run
// past the rotation threshold. Each repetition calls the function again and so starts from a new
// journal of 900 events.
BENCHMARK(BM_JournalOperations_AjoutEnPlace)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(QuorlinTest::IterationsBanc(NbAjoutsBench))
    ->Repetitions(QuorlinTest::RepetitionsBanc(5));
BENCHMARK(BM_JournalOperations_SauvegardeEntiere)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(QuorlinTest::IterationsBanc(NbAjoutsBench))
    ->Repetitions(QuorlinTest::RepetitionsBanc(5));
// No fixed count here: the library picks the iterations, each of 100000 lines, hence milliseconds
// instead of microseconds.
BENCHMARK(BM_JournalSimpleQuotidien)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpdlogFichierSimple)->Unit(benchmark::kMillisecond);
