// The user list screen over the console's copy of a base of 50,000 users,
// on an offscreen form of 1000 x 600:
// - opened (the screen made, its rows built from the copy, its first
//   paint), and 1,000 pages scrolled down, each repainted;
// - beside the bare grid (the skinned list over a record table through a
//   plain interfaceur) showing the same 50,000 users in the same order (by
//   login) with the same texts in the same shown columns at the same
//   widths, at the same size, opened and scrolled alike: its open reads the
//   users from the copy and orders them, its cells make their texts from
//   the user's record as they are drawn, as a bare model over the copy
//   would;
// - both together: opened, then the 1,000 pages.
#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "database/tables/InfosChamps.h"
#include "foundation/GestionIcu.h"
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

#include <algorithm>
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

// The bare grid's rows: a user of the copy at its rank, with its login's
// text (its sort key).
struct TypeLigneNue {
  int32_t Rang = 0;
  uint32_t Numero = 0;
  String Login;
};
QL_CHAMPS(TypeLigneNue, Rang)

class TTableNue : public TXi<TypeLigneNue> {
public:
  TIndexType<TypeLigneNue> ParRang = CreerIndex({u"Rang"}, true);
};

// What a cell of the bare grid shows, made from the user's record.
String TexteNu(TBaseXiUTI* ABase, const TypeLigneNue& ALigne, size_t AColonne) {
  const TypeUtilisateur& u = ABase->Utilisateur()->Donnees(ALigne.Numero);
  const auto identifiant = [&](TypeSrcIdentifiant ASource) {
    const uint32_t n = ABase->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(ALigne.Numero, ASource);
    return n ? ABase->IdSourceIdentifiant()->Donnees(n).Identifiant.GetEnClair() : String();
  };
  switch (cColonnes[AColonne]) {
  case 1: return ALigne.Login;
  case 2: return u.Nom;
  case 3: return u.Prenom;
  case 4: return u.Civilite;
  case 6: return u.SecretAuthentification.StrMotDePasseVisu(false);
  case 7: return ABase->DechiffrerSensible(u.Email);
  case 12: return identifiant(TypeSrcIdentifiant::SI_LDap);
  case 13: return identifiant(TypeSrcIdentifiant::SI_Cas);
  case 14: return identifiant(TypeSrcIdentifiant::SI_WsFed);
  case 15: return identifiant(TypeSrcIdentifiant::SI_Saml);
  default: return String();  // 0 and 5 draw glyphs; the copy has no family
  }
}

// The users of the copy ordered by login, as the screen orders them.
void RemplirNue(TBaseXiUTI* ABase, TTableNue& ATable) {
  std::vector<TypeLigneNue> lignes;
  TXiUtilisateur* utilisateurs = ABase->Utilisateur();
  for (uint32_t n : utilisateurs->GetNumeros())
    lignes.push_back({0, n, utilisateurs->Donnees(n).SecretAuthentification.Login.GetEnClair()});
  std::sort(lignes.begin(), lignes.end(), [](const TypeLigneNue& A, const TypeLigneNue& B) {
    return ComparerTextesListeUtilisateurs(A.Login, B.Login) < 0;
  });
  for (size_t i = 0; i < lignes.size(); ++i) {
    lignes[i].Rang = int32_t(i + 1);
    ATable.Ajouter(lignes[i]);
  }
}

struct TJeu {
  TCopieEssai Copie;
  TRef<TGestionCopieEssai> Gestion;
  std::string Erreur;
};

TJeu& Jeu() {
  static TJeu* jeu = [] {
    PreparerApplication();
    auto* j = new TJeu();
    j->Copie.Preparer(cNbUtilisateurs);
    j->Copie.Charger();
    j->Gestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(j->Copie.CopieXi));
    // The bare grid shows the screen's texts, row by row.
    TTableAffUtilisateur table(j->Gestion.Get(), nullptr, 1);
    table.Reconstruire(false, 0, 0);
    table.ActualiserAffichage();
    TTableNue nue;
    RemplirNue(j->Copie.CopieXi, nue);
    if (int32_t(nue.NbArticles()) != table.NombreRangs()) j->Erreur = "the bare grid lacks rows";
    for (int32_t rang = 0; rang < std::min(table.NombreRangs(), 200) && j->Erreur.empty(); ++rang) {
      TypeAffUtilisateur ligne;
      table.LireLigneDeRang(ligne, rang, std::span<const int32_t>(cColonnes.data(), cColonnes.size()));
      const TypeLigneNue& l = nue.Donnees(nue.ParRang->GetNumeros()[size_t(rang)]);
      for (size_t c = 0; c < cColonnes.size(); ++c) {
        String texte;
        table.GetTexteCellule(texte, table.GetArticleDeRang(rang), ligne, cColonnes[c]);
        if (texte != TexteNu(j->Copie.CopieXi, l, c))
          j->Erreur = "the bare grid shows another text at rank " + std::to_string(rang);
      }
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
  TColonneNue(TBaseXiUTI* ABase, const TTableNue& ATable, size_t AColonne)
      : TInfoColonne(u"C" + IntToStr(int32_t(AColonne)), LargeurEcran(AColonne), String()), FBase(ABase),
        FTable(ATable), FColonne(AColonne) {
    Autorisee = true;
    FLargeurLuePersistance = true;
    Largeur = LargeurEcran(AColonne);
  }
  static int32_t LargeurEcran(size_t AColonne) {
    return TUtilitaireColonneUtilisateur::LargeurParDefaut(uint8_t(cColonnes[AColonne]));
  }
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(TexteNu(FBase, FTable.Donnees(ANumero), FColonne));
    return true;
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t, TListOrvikDrawState,
                         TypeInfosCell& AInfos) override {
    if (AGenre != TypeFixedCellKind::fckFixedRow) return false;
    AInfos.CreateStd(u"Colonne " + IntToStr(int32_t(FColonne)));
    return true;
  }

private:
  TBaseXiUTI* FBase;
  const TTableNue& FTable;
  size_t FColonne;
};

struct TGrilleOuverte {
  TForm* Forme = nullptr;
  TQLSkinListe* Liste = nullptr;
  TTableNue Nue;
  TRef<QuorlinTest::GrilleEssai::TInterfaceurEssai> Interfaceur;
  explicit TGrilleOuverte(TJeu& AJeu) {
    TBaseXiUTI* base = AJeu.Copie.CopieXi;
    RemplirNue(base, Nue);
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, cLargeur, cHauteur);
    Liste = Nouveau<TQLSkinListe>(Forme);
    Liste->SetParent(Forme);
    TQuorlinListe* g = Liste->Liste();
    Liste->DebutMiseAJour();
    Liste->SetFixedCols(0);
    for (size_t c = 0; c < cColonnes.size(); ++c) g->AjouterColonne(Nouveau<TColonneNue>(base, Nue, c));
    Interfaceur = Nouveau<QuorlinTest::GrilleEssai::TInterfaceurEssai>(Nue.ParRang.Index());
    g->LierInterfaceur(TRef<IInterfaceurListe>(Interfaceur.Get()));
    g->SetRowCount(int32_t(Nue.NbArticles()) + g->FixedRows());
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

bool Pret(benchmark::State& AEtat, TJeu& AJeu) {
  if (AJeu.Erreur.empty()) return true;
  AEtat.SkipWithError(AJeu.Erreur.c_str());
  return false;
}

void BM_EcrListeUtilisateurs_Ouverture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  for (auto _ : AEtat) {
    TEcranOuvert e(jeu);
    if (e.Fiche->Liste()->NombreElements() < cNbUtilisateurs) AEtat.SkipWithError("lignes manquantes");
  }
}
BENCHMARK(BM_EcrListeUtilisateurs_Ouverture)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_Ouverture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  for (auto _ : AEtat) {
    TGrilleOuverte g(jeu);
    if (int32_t(g.Nue.NbArticles()) < cNbUtilisateurs) AEtat.SkipWithError("lignes manquantes");
  }
}
BENCHMARK(BM_GrilleNue_Ouverture)->Unit(benchmark::kMillisecond);

void BM_EcrListeUtilisateurs_MillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  TEcranOuvert e(jeu);
  for (auto _ : AEtat) Defiler1000Pages(e.Grille(), cNbUtilisateurs);
}
BENCHMARK(BM_EcrListeUtilisateurs_MillePages)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_MillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  TGrilleOuverte g(jeu);
  for (auto _ : AEtat) Defiler1000Pages(g.Liste, cNbUtilisateurs);
}
BENCHMARK(BM_GrilleNue_MillePages)->Unit(benchmark::kMillisecond);

// Both together, as the administrator meets them: opened, then 1,000 pages.
void BM_EcrListeUtilisateurs_OuvertureEtMillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  for (auto _ : AEtat) {
    TEcranOuvert e(jeu);
    Defiler1000Pages(e.Grille(), cNbUtilisateurs);
  }
}
BENCHMARK(BM_EcrListeUtilisateurs_OuvertureEtMillePages)->Unit(benchmark::kMillisecond);

void BM_GrilleNue_OuvertureEtMillePages(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  if (!Pret(AEtat, jeu)) return;
  for (auto _ : AEtat) {
    TGrilleOuverte g(jeu);
    Defiler1000Pages(g.Liste, cNbUtilisateurs);
  }
}
BENCHMARK(BM_GrilleNue_OuvertureEtMillePages)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchEcrListeUtilisateurs
