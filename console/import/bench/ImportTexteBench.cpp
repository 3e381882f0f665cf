// Reading a 10,000-row, 12-column CSV file through the text source, and
// simulating an import of it (every row, every cell given a verdict),
// beside Python's csv module reading the same file (/usr/bin/python3, its
// interpreter's start left out: it times its own reads).  Python reports the
// processor time of its reads, which becomes its iteration's time: compare
// it with the CPU column of the other two, in one run (the machine's load
// then weighs on neither side).
#include "console/import/ImportExportSimulation.h"
#include "console/import/ImportExportTxt.h"

#include "platform/rtl/Flux.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// The heading counts as one of the lines: the file holds it and 9,999 rows, hence the loop that
// starts at 1.
constexpr int NbLignes = 10000;
constexpr int NbColonnes = 12;

// The CSV file all three benchmarks read. The process number in its name keeps two runs at once
// from sharing a file, and the destructor removes it.
struct TFichierBench {
  fs::path Chemin;
  TFichierBench() {
    Chemin = fs::temp_directory_path() / ("bench-import-" + std::to_string(::getpid()) + ".csv");
    std::ofstream f(Chemin, std::ios::binary);
    f << "Nom;Prénom;Login;Mail;Téléphone;Portable;Adresse;Ville;Code;Pays;Naissance;Familles\r\n";
    for (int i = 1; i < NbLignes; ++i) {
      // The last cell has the separator between its quotes, so a reader that ignored quotes would
      // find 13 cells in the row instead of 12.
      f << "Durand" << i << ";Élodie;edurand" << i << ";e" << i << "@exemple.fr;0102030405;0612345678;"
        << "\"12, rue des Lilas\";Besançon;25000;France;" << (1950 + i % 60) << ";\"<Classe " << i % 30
        << ">Groupe A;<Classe 2>Groupe B\"\r\n";
    }
  }
  ~TFichierBench() { fs::remove(Chemin); }
  String CheminChaine() const { return Utf8VersChaine(Chemin.string()); }
};

// The first call writes the file and later calls reuse it; being static, it is removed when the
// process ends normally.
const TFichierBench& Fichier() {
  static TFichierBench f;
  return f;
}

// An import that stores nothing at its start or end. Its fields are named C1 to C12, the names
// BM_SimulerCsv looks up by putting "C" before each source column's name.
class TImportBench : public TImport {
  QL_CLASSE(TImportBench, TImport)
public:
  using TImport::TImport;
  void DeclarerChamps() override {
    for (int i = 1; i <= NbColonnes; ++i) {
      auto* c = new TChampImportString(u"C" + IntToStr(i), i == 1, 40);
      AjouterChamp(c);
    }
  }
  void DebutImport(TCorrespondanceImport*) override {}
  void FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) override {}
};

void BM_LireCsvSourceTexte(benchmark::State& AEtat) {
  int64_t cellules = 0;
  for (auto _ : AEtat) {
    TFileStream flux(Fichier().CheminChaine(), fmOpenRead);
    TSourceImportTxt source(&flux, u';', 1, nullptr, nullptr);
    TCorrespondanceImport* c = nullptr;
    // The source sets c to a mapping it creates; the unique_ptr on the next line then owns it.
    source.InitialiserCorrespondance(c);
    std::unique_ptr<TCorrespondanceImport> corresp(c);
    // The mapping is given raw pointers, so the fields are held by unique_ptr: their addresses
    // stay the same when the vector grows.
    std::vector<std::unique_ptr<TChampImportString>> champs;
    for (int32_t i = 0; i < corresp->GetNombre(); ++i) {
      champs.push_back(std::make_unique<TChampImportString>(corresp->GetNomSource(i), false));
      corresp->Associer(corresp->GetNomSource(i), champs.back().get());
    }
    source.Debut();
    while (source.Suivant()) {
      source.ImporterTuple(corresp.get());
      cellules += corresp->GetNombre();
    }
    benchmark::DoNotOptimize(cellules);
  }
  AEtat.SetItemsProcessed(cellules);
}
BENCHMARK(BM_LireCsvSourceTexte)->Unit(benchmark::kMillisecond);

void BM_SimulerCsv(benchmark::State& AEtat) {
  int32_t lignes = 0;
  for (auto _ : AEtat) {
    TFileStream flux(Fichier().CheminChaine(), fmOpenRead);
    std::unique_ptr<TImportBench> import(Nouveau<TImportBench>(nullptr, TypeContexteImportExport{}));
    TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
    vue.ViewSourceTxt()->FSeparateurChamps = u';';
    vue.FViewSource->FNombreLignesASimuler = -1;
    vue.SetFichier(&flux, u"bench.csv");
    std::unique_ptr<TSourceImport> source(vue.InitSourceImport(true));
    TCorrespondanceImport* c = nullptr;
    source->InitialiserCorrespondance(c);
    std::unique_ptr<TCorrespondanceImport> corresp(c);
    for (int32_t i = 0; i < corresp->GetNombre(); ++i)
      corresp->Associer(corresp->GetNomSource(i), import->ChercherChamp(u"C" + corresp->GetNomSource(i)));
    std::unique_ptr<TImportSimulation> sim(Nouveau<TImportSimulation>(import.get(), corresp.get(), TypeContexteImportExport{}));
    vue.InitSimulation(corresp.get());
    import->ValiderCorrespondance(corresp.get(), vue.HandlerErreurImportCorrespondance());
    sim->Simuler(source.get(), &vue, vue.HandlerErreurImportSimulation());
    lignes = vue.GetNbLignes();
    benchmark::DoNotOptimize(lignes);
  }
  // A simulation that stopped early would look fast, so the count of the last iteration must reach
  // all 10,000 lines before the rate means anything.
  if (lignes != NbLignes) AEtat.SkipWithError("the simulation did not see every line");
  AEtat.SetItemsProcessed(int64_t(AEtat.iterations()) * NbLignes * NbColonnes);
}
BENCHMARK(BM_SimulerCsv)->Unit(benchmark::kMillisecond);

// Python reads the file with csv.reader twenty times per iteration and
// reports its own processor time, which becomes the iteration's.
void BM_LireCsvPython(benchmark::State& AEtat) {
  // Both printed figures are for one pass: the time and the cell count are divided by the 20
  // passes, which gives 120,000 cells for 10,000 lines of 12.
  const std::string script =
      "import csv,sys,time\n"
      "n=0\nt=time.process_time()\n"
      "for _ in range(20):\n"
      "  with open(sys.argv[1],newline='',encoding='utf-8') as f:\n"
      "    for r in csv.reader(f,delimiter=';'): n+=len(r)\n"
      "print((time.process_time()-t)/20, n//20)\n";
  // The script travels in an environment variable, so its quotes and line breaks need no escaping
  // for the shell; the variable must be set before popen starts that shell.
  const std::string commande = "/usr/bin/python3 -c \"$QL_SCRIPT\" '" + Fichier().Chemin.string() + "'";
  ::setenv("QL_SCRIPT", script.c_str(), 1);
  int64_t cellules = 0;
  for (auto _ : AEtat) {
    FILE* p = ::popen(commande.c_str(), "r");
    double secondes = 0;
    long n = 0;
    // fscanf is reached only when popen gave a stream, and both figures must be read for the
    // iteration to count.
    const bool lu = p && std::fscanf(p, "%lf %ld", &secondes, &n) == 2;
    if (p) ::pclose(p);
    if (!lu) {
      AEtat.SkipWithError("python3 did not answer");
      return;
    }
    cellules += n;
    AEtat.SetIterationTime(secondes);
  }
  AEtat.SetItemsProcessed(cellules);
}
// UseManualTime makes the benchmark take the time given to SetIterationTime, so the start of the
// shell and of the interpreter stays out of it.
BENCHMARK(BM_LireCsvPython)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
