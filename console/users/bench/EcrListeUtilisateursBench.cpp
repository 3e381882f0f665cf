// The user list screen over the console's copy of a base of 50,000 users,
// on an offscreen form of 1000 x 600:
// - opened (the screen made, its rows built from the copy, its first
//   paint), and 1,000 pages scrolled down, each repainted;
// - beside the bare grid (the skinned list over a record table through a
//   plain interfaceur) holding the same 50,000 rows of the same texts in
//   the same shown columns at the same widths, at the same size, opened
//   and scrolled alike;
// - both together: opened, then the 1,000 pages.
#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/bench/TextesBench.h"
#include "ui/list/tests/InterfaceurEssai.h"
#include "ui/listframework/QLListeSelec.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <array>

namespace QuorlinBenchEcrListeUtilisateurs {

using namespace CopieBaseUTIEssai;
using namespace TableAffUtilisateursEssai;

const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 5000);
const int32_t cNbPages = QuorlinTest::QuantiteBanc(1000, 20);
constexpr int32_t cLargeur = 1000;
constexpr int32_t cHauteur = 600;
// The columns the screen shows by default.
constexpr std::array<int32_t, 13> cColonnes{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16};

using QuorlinBench::TextesListe::PreparerApplication;

// The bare grid's rows: the texts the screen's cells show, in its order.
struct TypeLigneNue {
  int32_t Rang = 0;
  std::array<String, cColonnes.size()> Textes;
};
QL_CHAMPS(TypeLigneNue, Rang)

class TTableNue : public TXi<TypeLigneNue> {
public:
  TIndexType<TypeLigneNue> ParRang = CreerIndex({u"Rang"}, true);
};

struct TJeu {
  TCopieEssai Copie;
  TRef<TGestionCopieEssai> Gestion;
  TTableNue Nue;
};

TJeu& Jeu() {
  static TJeu* jeu = [] {
    PreparerApplication();
    auto* j = new TJeu();
    j->Copie.Preparer(cNbUtilisateurs);
    j->Copie.Charger();
    j->Gestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(j->Copie.CopieXi));
    TTableAffUtilisateur table(j->Gestion.Get(), nullptr, 1);
    table.Reconstruire(false, 0, 0);
    table.ActualiserAffichage();
    for (int32_t rang = 0; rang < table.NombreRangs(); ++rang) {
      TypeLigneNue nue;
      nue.Rang = rang + 1;
      TypeAffUtilisateur ligne;
      table.LireLigneDeRang(ligne, rang, std::span<const int32_t>(cColonnes.data(), cColonnes.size()));
      for (size_t c = 0; c < cColonnes.size(); ++c)
        table.GetTexteCellule(nue.Textes[c], table.GetArticleDeRang(rang), ligne, cColonnes[c]);
      j->Nue.Ajouter(nue);
    }
    return j;
  }();
  return *jeu;
}

// --- the screen ---------------------------------------------------------------------------------

struct TEcranOuvert {
  TForm* Forme = nullptr;
  TFicheListeUtilisateurs* Fiche = nullptr;
  explicit TEcranOuvert(TJeu& AJeu) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, cLargeur, cHauteur);
    Fiche = Nouveau<TFicheListeUtilisateurs>(Forme, AJeu.Gestion.Get(), nullptr, 0, nullptr, nullptr, nullptr);
    Fiche->SetParent(Forme);
    Fiche->SetAlign(alClient);
    Forme->Show();
    Application->ProcessMessages();
    Grille()->Repaint();
  }
  ~TEcranOuvert() { Forme->Free(); }
  TQLSkinListe* Grille() const { return Fiche->Liste()->ListeChoix(); }
};

// --- the bare grid ------------------------------------------------------------------------------

class TColonneNue : public TInfoColonne {
public:
  // The screen's default width of the column.
  TColonneNue(const TTableNue& ATable, size_t AColonne)
      : TInfoColonne(u"C" + IntToStr(int32_t(AColonne)), LargeurEcran(AColonne), String()), FTable(ATable),
        FColonne(AColonne) {
    Autorisee = true;
    FLargeurLuePersistance = true;
    Largeur = LargeurEcran(AColonne);
  }
  static int32_t LargeurEcran(size_t AColonne) {
    return TUtilitaireColonneUtilisateur::LargeurParDefaut(uint8_t(cColonnes[AColonne]));
  }
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(FTable.Donnees(ANumero).Textes[FColonne]);
    return true;
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t, TListOrvikDrawState,
                         TypeInfosCell& AInfos) override {
    if (AGenre != TypeFixedCellKind::fckFixedRow) return false;
    AInfos.CreateStd(u"Colonne " + IntToStr(int32_t(FColonne)));
    return true;
  }

private:
  const TTableNue& FTable;
  size_t FColonne;
};

struct TGrilleOuverte {
  TForm* Forme = nullptr;
  TQLSkinListe* Liste = nullptr;
  TRef<QuorlinTest::GrilleEssai::TInterfaceurEssai> Interfaceur;
  explicit TGrilleOuverte(TJeu& AJeu) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, cLargeur, cHauteur);
    Liste = Nouveau<TQLSkinListe>(Forme);
    Liste->SetParent(Forme);
    TQuorlinListe* g = Liste->Liste();
    Liste->DebutMiseAJour();
    Liste->SetFixedCols(0);
    for (size_t c = 0; c < cColonnes.size(); ++c) g->AjouterColonne(Nouveau<TColonneNue>(AJeu.Nue, c));
    Interfaceur = Nouveau<QuorlinTest::GrilleEssai::TInterfaceurEssai>(AJeu.Nue.ParRang.Index());
    g->LierInterfaceur(TRef<IInterfaceurListe>(Interfaceur.Get()));
    g->SetRowCount(int32_t(AJeu.Nue.NbArticles()) + g->FixedRows());
    Liste->SetAlign(alClient);
    Liste->FinMiseAJour();
    Forme->Show();
    Application->ProcessMessages();
    Liste->Repaint();
  }
  ~TGrilleOuverte() { Forme->Free(); }
};

// 1,000 pages down, each repainted; from the top again near the end.
void Defiler1000Pages(TQLSkinListe* AListe, int32_t ALignes) {
  TQLScrollBar* barre = AListe->AscenseurV()->ScrollBar();
  for (int32_t p = 0; p < cNbPages; ++p) {
    if (AListe->Liste()->TopRow() > ALignes - 100) barre->Defiler(scTop, 0);
    barre->Defiler(scPageDown, 0);
    AListe->Repaint();
  }
}

void BM_EcrListeUtilisateurs_Ouverture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) {
    TEcranOuvert e(jeu);
    if (e.Fiche->Liste()->NombreElements() < cNbUtilisateurs) AEtat.SkipWithError("lignes manquantes");
  }
}
BENCHMARK(BM_EcrListeUtilisateurs_Ouverture)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_Ouverture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) {
    TGrilleOuverte g(jeu);
    benchmark::DoNotOptimize(g.Liste);
  }
}
BENCHMARK(BM_GrilleNue_Ouverture)->Unit(benchmark::kMillisecond);

void BM_EcrListeUtilisateurs_MillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  TEcranOuvert e(jeu);
  for (auto _ : AEtat) Defiler1000Pages(e.Grille(), cNbUtilisateurs);
}
BENCHMARK(BM_EcrListeUtilisateurs_MillePages)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_MillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  TGrilleOuverte g(jeu);
  for (auto _ : AEtat) Defiler1000Pages(g.Liste, cNbUtilisateurs);
}
BENCHMARK(BM_GrilleNue_MillePages)->Unit(benchmark::kMillisecond);

// Both together, as the administrator meets them: opened, then 1,000 pages.
void BM_EcrListeUtilisateurs_OuvertureEtMillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) {
    TEcranOuvert e(jeu);
    Defiler1000Pages(e.Grille(), cNbUtilisateurs);
  }
}
BENCHMARK(BM_EcrListeUtilisateurs_OuvertureEtMillePages)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_OuvertureEtMillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) {
    TGrilleOuverte g(jeu);
    Defiler1000Pages(g.Liste, cNbUtilisateurs);
  }
}
BENCHMARK(BM_GrilleNue_OuvertureEtMillePages)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchEcrListeUtilisateurs
