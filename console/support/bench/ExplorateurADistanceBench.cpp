// The explorer's listing of a folder of 5,000 files on the running
// controller, over its local socket, after the first super administrator's
// login; beside it, the same listing by bare GetRepertoiresEtFichiers calls
// on the same link, the service taken once.  The controller works in a
// process of its own: real time throughout.
#include "communication/CallbackAvecAttente.h"
#include "console/core/tests/ConsoleControleurEssai.h"
#include "console/support/FrameExplorateurADistance.h"
#include "platform/ihm/Application.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "tests/support/JeuReelBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace QuorlinBenchExplorateurADistance {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
namespace fs = std::filesystem;

// The number of files created and the number both benchmarks check for: a listing that lost
// entries would give a meaningless time.
constexpr int32_t cNbFichiers = 5000;

struct TJeuReel {
  TControleurReel Controleur;
  std::optional<TDossierExecutionEssai> Execution;
  std::unique_ptr<TConsoleEssai> Console;
  std::optional<QuorlinTest::TRepondeurBoites> Repondeur;
  TRef<IFabriqueConnecteursServicesCommunication> Fabrique;
  TServeurAdministreEssai* Session = nullptr;
  TRef<IServiceSystemeFichiersADistance> Service;
  std::unique_ptr<TQLSkinForm> Fiche;
  TFrameExplorateurADistance* Frame = nullptr;
  String Dossier;
  std::string Erreur;

  // A step that fails leaves its text in Erreur and returns, with the members after it still
  // empty. The order matters: the session needs the controller's pipe, the service needs the
  // login, and the frame needs the service and the folder.
  TJeuReel() {
    if (!(Erreur = DemarrerHorsEcran(Controleur)).empty()) return;
    Execution.emplace(Controleur.Banc.Execution());
    Console = std::make_unique<TConsoleEssai>();
    Repondeur.emplace();
    Fabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(Controleur.NomTube()));
    Session = Console->Session(Fabrique.Get());
    if (!Console->Attendre([&] { return Session->GetEtat() >= ESA_Arrete; }, 15000)) {
      Erreur = "no link: " + U8(Session->DerniereErreur()) + "\n" + Controleur.Sortie();
      return;
    }
    // Queued before Authentifier, so that the answer is ready when the login asks for the first
    // account.
    Console->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    if (!Session->Authentifier()) {
      Erreur = "login refused\n" + Controleur.Sortie();
      return;
    }
    Service = Session->GetService<IServiceSystemeFichiersADistance>();
    const fs::path dossier = Controleur.Travail() / "cinqmille";
    fs::create_directories(dossier);
    // The stream is a temporary closed at the end of each turn, so the files are never all open
    // together. f42.dat holds the text 42.
    for (int32_t i = 0; i < cNbFichiers; ++i) std::ofstream(dossier / ("f" + std::to_string(i) + ".dat")) << i;
    Dossier = Utf8VersChaine(dossier.string());
    Fiche.reset(Nouveau<TQLSkinForm>(nullptr));
    // The form is the frame's owner: Frame is a plain pointer that dies with Fiche and is not
    // deleted on its own.
    Frame = Nouveau<TFrameExplorateurADistance>(Fiche.get());
    Frame->SetParent(Fiche.get());
    Frame->DefinirService(Service.Get(), {});
    // The path names one file, f0.dat, while the filter accepts any name; the check below expects
    // the whole folder.
    Frame->Init(Dossier + u"/f0.dat", oeAvecFichiers,
                TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create({}, u".*", {})}, false), nullptr,
                Console->Attente.Get());
    if (Frame->Lignes().size() != size_t(cNbFichiers)) Erreur = "the explorer did not list the folder";
  }
  // The form goes first, while the service and the wait its frame was given still exist; then the
  // service, and the session while its console is there to free it. Session is null when the
  // constructor stopped early. Execution and Controleur follow by themselves after this body, so
  // the controller outlasts its clients.
  ~TJeuReel() {
    Fiche.reset();
    Service = nullptr;
    if (Session) Console->Liberer(Session);
    Fabrique = nullptr;
    Console.reset();
    Repondeur.reset();
  }
};

using TBanc = QuorlinTest::TJeuReelBench<TJeuReel>;
TJeuReel& JeuReel() { return TBanc::Jeu(); }
bool Pret(benchmark::State& AEtat) { return TBanc::Pret(AEtat); }

// The folder listed again as a change of filter lists it: the call, the
// lines with their texts and types, the sort.
void BM_ExplorateurADistance_Listage(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TFrameExplorateurADistance* frame = JeuReel().Frame;
  for (auto _ : AEtat) {
    // The lines are counted as soon as this returns, so the time covers the complete refresh and
    // not just the sending of a request.
    frame->CBFiltresChange();
    if (frame->Lignes().size() != size_t(cNbFichiers)) {
      AEtat.SkipWithError("lines lost");
      return;
    }
  }
}
BENCHMARK(BM_ExplorateurADistance_Listage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the number of entries and drops the rest, so that the bare call pays nothing for building
// lines.
class TRappelEntrees : public TImplemente<TObjetInterfacable, ICallbackListeRepertoiresEtFichiers> {
  QL_CLASSE(TRappelEntrees, TObjetInterfacable)
public:
  // Assigns rather than adds: the count is that of the latest call, and the check relies on the
  // list coming in one piece.
  void Invoke(const TFichierOuRepertoireDynArray& AEntrees) override { Nombre = AEntrees.size(); }
  size_t Nombre = 0;
};

void BM_ExplorateurADistance_AppelsNus(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TJeuReel& jeu = JeuReel();
  for (auto _ : AEtat) {
    // A new callback each turn starts from 0, so a listing that never arrived cannot pass on the
    // previous turn's count.
    TRef<TRappelEntrees> rappel(Nouveau<TRappelEntrees>());
    TRef<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
    jeu.Service->GetRepertoiresEtFichiers({}, jeu.Dossier, {u".*"}, false,
                                          static_cast<ICallbackListeRepertoiresEtFichiers*>(rappel.Get()),
                                          static_cast<ICallbackStatutOperation*>(statut.Get()));
    try {
      // Waits up to 45 seconds; a failure comes out as an exception, turned into a skipped
      // benchmark. The count is read only after this wait.
      statut->Attendre(jeu.Console->Attente.Get(), nullptr, 45000);
    } catch (const Exception& E) {
      AEtat.SkipWithError(U8(E.Message()).c_str());
      return;
    }
    if (rappel->Nombre != size_t(cNbFichiers)) {
      AEtat.SkipWithError("entries lost");
      return;
    }
  }
}
BENCHMARK(BM_ExplorateurADistance_AppelsNus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchExplorateurADistance

// The fixture's own entry point stands in for the library's usual BENCHMARK_MAIN.
int main(int argc, char** argv) { return QuorlinBenchExplorateurADistance::TBanc::Main(argc, argv); }
