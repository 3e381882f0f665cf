// The ruvuvere-servers page filled from the running controller's base of
// 1,000 data servers with 3 publications each (web, web service, data
// exchange), through the console's copy after the first super
// administrator's login:
// - the page's refresh (the display table refilled, the selection put
//   back, the details and the grid brought up to date);
// - beside it, the bare display table's Remplir on the same copy.
#include "console/settings/EcrListeServeursRuvuvere.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "console/users/affichage/TableAffVN_ServeurRuvuvere.h"
#include "foundation/DictionnaireExtensions.h"
#include "tests/support/JeuReelBench.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/listframework/GestionSelectionTableAff.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <benchmark/benchmark.h>

#include <string>

namespace QuorlinBenchPageServeursRuvuveres {

using namespace QuorlinTest::EntiteControleurEssai;

constexpr int32_t cNbServeurs = 1000;

// The controller's base filled, then the page shown on it.
struct TJeuReel : TEntiteControleurReelConnectee {
  TQLSkinForm* Forme = nullptr;
  TFrameServeursRuvuveresAS* Page = nullptr;

  TJeuReel() {
    if (!Erreur.empty()) return;
    TBaseXiUTI* copie = Entite->GestionASBaseUTI()->GetBaseUTI();
    if (!copie) {
      Erreur = "no copy of the base";
      return;
    }
    try {
      TRef<IServiceServeurDonnees> donnees = copie->GetServiceServeurDonnees();
      TRef<IServiceServeurSecondaire> secondaires = copie->GetServiceServeurSecondaire();
      for (int32_t i = 0; i < cNbServeurs; ++i) {
        uint32_t n = 0, s = 0;
        donnees->Creer(u"Serveur " + IntToStr(i), false, n);
        secondaires->Creer(n, TypeGenreServeurSecondaire::GSS_ServeurHttp, u"Web " + IntToStr(i), u"vn", s);
        secondaires->Creer(n, TypeGenreServeurSecondaire::GSS_ServeurServiceWeb, u"SW " + IntToStr(i), u"vnsw", s);
        secondaires->Creer(n, TypeGenreServeurSecondaire::GSS_ClientEchangeData, u"Data " + IntToStr(i), u"", s);
      }
    } catch (const Exception& E) {
      Erreur = "filling the base: " + U8(E.Message());
      return;
    }
    if (copie->ServeurDonnees()->GetNumeros().size() < size_t(cNbServeurs)) {
      Erreur = "the copy lacks servers";
      return;
    }
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID, TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false)).Get());
    Forme = Nouveau<TQLSkinForm>(nullptr);
    Forme->SetBounds(0, 0, 760, 480);
    Page = Nouveau<TFrameServeursRuvuveresAS>(Forme, Entite);
    Page->SetParent(Forme);
    Forme->Show();
  }
  ~TJeuReel() {
    if (Forme) Forme->Free();
  }
};

using TBanc = QuorlinTest::TJeuReelBench<TJeuReel>;
TJeuReel& JeuReel() { return TBanc::Jeu(); }

void BM_PageServeursRuvuveres_Actualiser(benchmark::State& AEtat) {
  if (!TBanc::Pret(AEtat)) return;
  TFrameServeursRuvuveresAS* page = JeuReel().Page;
  // One server selected, as the page is used: its details stay shown.
  page->Selectionner({page->TableAffichage()->SelectionServeursDonnees()->GetPremierNumeroExterne()}, {});
  QuorlinTest::ToursBench(AEtat, 1, [&] { page->Actualiser(); });
  AEtat.counters["lignes"] = page->TableAffichage()->NbLignes();
}
BENCHMARK(BM_PageServeursRuvuveres_Actualiser)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableAffichageServeursRuvuvere_Remplir(benchmark::State& AEtat) {
  if (!TBanc::Pret(AEtat)) return;
  TAffichageListeServeurRuvuvere table(JeuReel().Entite->GestionASBaseUTI()->GestionBaseUtilisateurs());
  QuorlinTest::ToursBench(AEtat, 1, [&] { table.Remplir(); });
  AEtat.counters["lignes"] = table.NbLignes();
}
BENCHMARK(BM_TableAffichageServeursRuvuvere_Remplir)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchPageServeursRuvuveres
