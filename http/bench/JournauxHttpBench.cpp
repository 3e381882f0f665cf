// 100,000 response elements written through the XML event journal (each
// line over the closing tag, in one positioned write) beside the daily simple
// journal writing the same lines at the end of its file, in the same run; and
// the event journal's whole path from a response event.  Run on cores 0-1.
#include "http/journals/JournalHttpCommun.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "operations/journals/JournalCommun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// Three benchmarks share one timed loop, MesurerJournal, and differ in the two callables they hand
// it: one creates the journal in a temporary folder, the other writes a single line to it. Each
// pass empties the folder, creates and activates a journal, writes NombreLignes times, then drops
// the journal. Only the writes are timed.
constexpr int64_t NombreLignes = 100000;
const char16_t* const ElementBench =
    u"<E H=\"10:00:00\" IP=\"192.168.1.20\" M=\"GET\" URI=\"\\\\vn\\\\administration\" NS=\"12\" NO=\"3\" />";

struct TDossierBench {
  fs::path Chemin;
  // The process id in the name keeps two simultaneous runs out of each other's folder.
  TDossierBench() : Chemin(fs::temp_directory_path() / ("journauxhttp_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(Chemin);
  }
  ~TDossierBench() { fs::remove_all(Chemin); }
  String Modele(const char* AExtension) const { return U(Chemin.string()) + u"/Journal" + U(AExtension); }
  void Vider() const {
    // Not recursive: a subfolder that still holds files would make remove throw.
    for (const auto& f : fs::directory_iterator(Chemin)) fs::remove(f.path());
  }
};

template <class FCreer, class FEcrire> void MesurerJournal(benchmark::State& AEtat, FCreer ACreer, FEcrire AEcrire) {
  TDossierBench dossier;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    // The previous pass has already dropped its journal, so each pass starts in an empty folder.
    dossier.Vider();
    auto journal = ACreer(dossier);
    journal->SetActif(true);
    AEtat.ResumeTiming();
    for (int64_t i = 0; i < NombreLignes; ++i) AEcrire(journal);
    AEtat.PauseTiming();
    // Dropped with the clock stopped, so the cost of releasing the journal is not measured; it
    // also goes before the folder is emptied again or deleted.
    journal = nullptr;
    AEtat.ResumeTiming();
  }
  // One pass counts as 100,000 items, so a pass of 250 ms reads as 400,000 lines per second.
  AEtat.SetItemsProcessed(AEtat.iterations() * NombreLignes);
}

void BM_JournalHttpEvenements(benchmark::State& AEtat) {
  // Converted once, outside the timed loop.
  const String ligne = ElementBench;
  MesurerJournal(
      AEtat,
      [](const TDossierBench& D) {
        return TRef<TJournalHttpEvenements>(
            Nouveau<TJournalHttpEvenements>(u"Evenements", D.Modele(".log"), u"", true, true, 0u, true, u""));
      },
      [&](const TRef<TJournalHttpEvenements>& J) { J->Tracer(ligne); });
}

void BM_JournalSimpleQuotidien(benchmark::State& AEtat) {
  const String ligne = ElementBench;
  MesurerJournal(
      AEtat,
      [](const TDossierBench& D) {
        return TRef<TJournalHttpPeriodiqueSimple>(Nouveau<TJournalHttpPeriodiqueSimple>(
            u"Simple", D.Modele(".log"), true, true, TypeHorodatageJournal::hjAucun, false, 0u, true, u""));
      },
      [&](const TRef<TJournalHttpPeriodiqueSimple>& J) { J->Tracer(ligne); });
}

// The element built from an exchange, filters included, then written.
void BM_JournalHttpEvenementsReponses(benchmark::State& AEtat) {
  // One exchange serves every line, so its construction is not timed.
  TRef<TEchangeConnexionHttp> echange = Nouveau<TEchangeConnexionHttp>(String());
  echange->Requete.Verbe = TypeVerbeHttp::HttpVerbGET;
  echange->Requete.Methode = "GET";
  echange->Requete.Cible = "/vn/administration?x=1";
  echange->Requete.Distante = {"192.168.1.20", 50000, true};
  echange->Requete.Locale = {"127.0.0.1", 80, true};
  echange->InitialiserConnexion();
  echange->SetStatut(200, u"OK");
  MesurerJournal(
      AEtat,
      [](const TDossierBench& D) {
        return TRef<TJournalHttpEvenements>(
            Nouveau<TJournalHttpEvenements>(u"Evenements", D.Modele(".log"), u"", true, true, 0u, true, u""));
      },
      [&](const TRef<TJournalHttpEvenements>& J) {
        // Set again before each event, inside the timed part, as is the event's construction.
        echange->GetSuivi()->NumeroSession = 12;
        echange->GetSuivi()->NumeroOrdre = 3;
        TEnvoiReponseHttp evenement(echange.Get());
        J->Traiter(&evenement);
      });
}

} // namespace

// A single iteration already writes 100,000 lines; the time shown is for them all.
BENCHMARK(BM_JournalHttpEvenements)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JournalSimpleQuotidien)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JournalHttpEvenementsReponses)->Unit(benchmark::kMillisecond)->Iterations(1);
