// A text import of 1,000 new users into the real controller, as the import
// window runs it (the user import over the console's copy of the base, one
// creation call per line): from a console of another machine, over the
// remote administration's TLS link on the loopback, beside the same import
// from the controller's own console, over its local socket.  Each round
// imports 1,000 logins of its own.  The controller works in a process of its
// own: real time throughout.
#include "console/import/ImportBaseUtilisateurs.h"
#include "console/import/ImportUtilisateurs.h"
#include "console/users/tests/CopieControleurReelEssai.h"

#include "platform/ihm/Application.h"
#include "platform/rtl/Flux.h"
#include "security/Certificat.h"
#include "security/CertificatAutoSigne.h"
#include "communication/UtilitairesWinsock.h"
#include "tests/support/JeuReelBench.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace QuorlinBenchImportReel {

using namespace CopieControleurReelEssai;

constexpr int32_t cNbLignes = 1000;

// The controller with its first super administrator, the console logged in
// and its copy loaded: over the TLS link of the remote administration
// (ADistant) or over the local socket.
template <bool ADistant> struct TJeuReel {
  TControleurReel Controleur;
  std::unique_ptr<TConsoleEssai> Console;
  std::unique_ptr<TCopieControleurReel> Copie;
  TRef<IGestionBaseUtilisateurs> Gestion;
  int32_t Tour = 0;
  std::string Erreur;

  TJeuReel() {
    if (!(Erreur = DemarrerHorsEcran(Controleur)).empty()) return;
    Console = std::make_unique<TConsoleEssai>();
    TRef<IFabriqueConnecteursServicesCommunication> distant;
    if (ADistant) {
      // The first super administrator is made from the controller's own
      // machine alone; then its remote administration opened to ::1.
      if (!CreerPremierSuperAdministrateur(*Console, Controleur)) {
        Erreur = "no first super administrator\n" + Controleur.Sortie();
        return;
      }
      if (!(Erreur = Controleur.Arreter()).empty()) return;
      const uint16_t port = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
      Controleur.EcrireParametres(port, {"::1/128"}, "nogroup");
      if (!(Erreur = Controleur.Demarrer()).empty()) return;
      const std::string pem = ControleurEssai::LireFichierBanc(Controleur.Travail() / "CertificatAdministrationADistance.pem");
      TRef<TEpinglageEssai> epinglage(Nouveau<TEpinglageEssai>(
          EmpreinteEpinglage(CertificatDepuisOctets(TBytes(pem.begin(), pem.end())).Get())));
      TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv6, u"::1");
      SetPortIPv6(adresse, port);
      distant = TRef<IFabriqueConnecteursServicesCommunication>(
          Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"::1", epinglage.Get()));
    }
    Copie = std::make_unique<TCopieControleurReel>(*Console, Controleur);
    if (!(Erreur = Copie->Connecter(distant.Get())).empty() ||
        !(Erreur = Copie->Ouvrir(Copie->ClientCles().Get())).empty())
      return;
    Gestion = TRef<IGestionBaseUtilisateurs>(Nouveau<QuorlinTest::TGestionBaseSimpleEssai>(Copie->CopieXi));
  }
  ~TJeuReel() {
    Gestion = nullptr;
    Copie.reset();
    Console.reset();
  }

  // One round: 1,000 lines "Nom;Prénom;login" of new logins imported as
  // the import window imports them; its report.
  String Importer() {
    ++Tour;
    std::string texte;
    for (int32_t i = 1; i <= cNbLignes; ++i) {
      const std::string n = std::to_string(Tour) + "-" + std::to_string(i);
      texte += "Import" + n + ";Élève" + n + ";imp" + n + "\r\n";
    }
    TMemoryStream flux;
    flux.Write(texte.data(), int64_t(texte.size()));
    flux.SetPosition(0);
    std::unique_ptr<TViewImportBaseUtilisateurs> vueBase(
        Nouveau<TViewImportBaseUtilisateurs>(Gestion.Get(), nullptr, nullptr));
    vueBase->SetTableActive(0);
    auto* table = dynamic_cast<TImportAvecRapport*>(vueBase->GetTable());
    std::unique_ptr<TViewImportSimulationUtilisateurs> vueSource(Nouveau<TViewImportSimulationUtilisateurs>());
    vueSource->ViewSourceTxt()->FSeparateurChamps = u';';
    vueSource->ViewSourceTxt()->FAvecEntete = false;
    vueSource->ViewSourceTxt()->FNePasImporterXPremieresLignes = 0;
    vueSource->SetFichier(&flux, u"eleves.csv");
    std::unique_ptr<TSourceImport> source(vueSource->InitSourceImport(false));
    TCorrespondanceImport* c = nullptr;
    source->InitialiserCorrespondance(c);
    std::unique_ptr<TCorrespondanceImport> correspondance(c);
    const char16_t* champs[] = {u"Nom", u"Prenom", u"Login"};
    for (int32_t i = 0; i < correspondance->GetNombre() && i < 3; ++i)
      correspondance->Associer(correspondance->GetNomSource(i), table->ChercherChamp(champs[i]));
    table->Importer(source.get(), correspondance.get(), TypeHandlerImportExport());
    return table->GenererRapport();
  }
};

template <bool ADistant> void ImporterMilleLignes(benchmark::State& AEtat) {
  using TBanc = QuorlinTest::TJeuReelBench<TJeuReel<ADistant>>;
  if (!TBanc::Pret(AEtat)) return;
  TJeuReel<ADistant>& jeu = TBanc::Jeu();
  for (auto _ : AEtat) {
    const size_t avant = jeu.Copie->CopieXi->Utilisateur()->GetNumeros().size();
    String rapport;
    const std::string erreur = jeu.Copie->Essayer([&] { rapport = jeu.Importer(); });
    if (!erreur.empty()) {
      AEtat.SkipWithError(erreur.c_str());
      break;
    }
    // Each line a user of the controller, in the copy too.
    if (rapport != u"\r\n- " + IntToStr(cNbLignes) + u" utilisateurs ont été ajoutés" ||
        jeu.Copie->CopieXi->Utilisateur()->GetNumeros().size() != avant + cNbLignes) {
      AEtat.SkipWithError(("not every line made its user: " + U8(rapport)).c_str());
      break;
    }
  }
  AEtat.SetItemsProcessed(int64_t(AEtat.iterations()) * cNbLignes);
}

void BM_ImportTexte1000_ConsoleDistanteTls(benchmark::State& AEtat) { ImporterMilleLignes<true>(AEtat); }
BENCHMARK(BM_ImportTexte1000_ConsoleDistanteTls)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportTexte1000_ConsoleDuControleur(benchmark::State& AEtat) { ImporterMilleLignes<false>(AEtat); }
BENCHMARK(BM_ImportTexte1000_ConsoleDuControleur)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchImportReel

int main(int argc, char** argv) {
  return QuorlinTest::TJeuReelBench<QuorlinBenchImportReel::TJeuReel<true>>::Main(argc, argv);
}
