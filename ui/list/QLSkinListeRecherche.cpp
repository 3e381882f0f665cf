// The search in the displayed rows: a smart search edit over one line of
// text per displayed row, in a panel over the top right corner of the
// list.  Rows that match none of the typed words are hidden (height 0),
// the group rows above a match staying; closing shows every row again and
// gives back the selection the search found.
#include "ui/list/QLSkinListeExterne.h"

#include "common/foundation/TypesUtiles.h"
#include "database/tables/IndexComparaison.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLSmartSearch.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"

#include <algorithm>

namespace Quorlin {

// Its button released closes the search: pressing it clears nothing.
class TEditRechercheListe : public TQLSmartSearch {
  QL_CLASSE(TEditRechercheListe, TQLSmartSearch)
public:
  using TQLSmartSearch::TQLSmartSearch;

protected:
  void DoButtonDown() override {}
};

namespace {

int32_t LigneObjet(TObjet* AObjet) { return int32_t(reinterpret_cast<intptr_t>(AObjet)); }

} // namespace

TQLSmartSearch* TQLCustomSkinListe::EditRecherche() const { return FEditRecherche; }

bool TQLCustomSkinListe::RechercheEnCours() const { return FPanneauRecherche && FPanneauRecherche->Visible(); }

String TQLCustomSkinListe::TexteRechercheEnCours() const {
  return RechercheEnCours() ? FEditRecherche->Text() : String();
}

bool TQLCustomSkinListe::PreparerRecherche() {
  TQuorlinListe& g = *FListe;
  if (g.RowCount() == 0 || g.RowCount() == g.FixedRows()) return false;
  const TRef<IInterfaceurListe> interfaceur = g.InterfaceurListe();
  // A tree searches its folded rows too.
  if (interfaceur && interfaceur->GetHierarchique()) g.ToutDeployer(true);
  const std::vector<String> lignes = g.ExporterLignes(u' ', TSurAccederHintEvent(), -1, false, false);
  if (lignes.empty()) return false;

  if (!FPanneauRecherche) {
    FPanneauRecherche = Nouveau<TQLSkinPanel>(this);
    FPanneauRecherche->SetVisible(false);
    FPanneauRecherche->SetParent(this);
    FPanneauRecherche->SetColor(GetCouleurBordureSaisie());
    FEditRecherche = Nouveau<TEditRechercheListe>(FPanneauRecherche);
    TEditRechercheListe& e = *FEditRecherche;
    e.SetParent(FPanneauRecherche);
    e.SetAlignWithMargins(true);
    e.Margins().SetBounds(1, 1, 0, 1);
    e.SetAlign(alClient);
    e.SetAcceptDropDown(false);
    e.SetMinSearchLength(1);
    e.SetAlwaysShowButton(true);
    e.SetTexteFiligrane(Res(QLSkinListeAscenseurs_RS_HintRechercher));
    e.OnItemSelected = [this](TObjet*) { RechercheElementChoisi(); };
    e.OnButtonUp = [this](TObjet*) { FermerRecherche(true); };
    e.OnKeyPress = [this](TObjet*, char16_t& AKey) {
      if (AKey == 27) FermerRecherche(true);
    };
    e.OnFocusLost = [this](TObjet*) { RechercheKillFocus(); };
  }
  TEditRechercheListe& e = *FEditRecherche;
  FLignesMasquees.Vider();
  e.Font()->SetSize(g.GetCanvasDessin()->Font()->Size());
  const String filigrane = e.TexteFiligrane();
  const int32_t largeurTexte = g.GetCanvasDessin()->TextWidth(filigrane);
  const int32_t bord = 1;
  FPanneauRecherche->SetWidth(std::min(Width() - e.Height(), largeurTexte + 2 * bord + 3 * e.Height()));
  FPanneauRecherche->Constraints().SetMaxWidth(FPanneauRecherche->Width());
  e.SetMaxResults(g.RowCount());
  PositionnerRecherche();

  FSelectionAvantRecherche = g.GetLignesSelectionnees();

  // The title lines come first (with a creation row, that last title row
  // is not exported), then one line per row that shows: each line keeps
  // the grid row it was read from, rows of no height having none.
  const size_t titres = size_t(g.FixedRows() > 0 && g.OrvikOptions().Contient(TOrvikOption::AvecCreation)
                                   ? g.FixedRows() - 1
                                   : g.FixedRows());
  std::vector<int32_t> rangees;
  for (int32_t r = g.FixedRows(); r < g.RowCount(); ++r)
    if (g.GetRowHeight(r) > 0) rangees.push_back(r);
  e.OnSearchDone = nullptr;
  e.Vider();
  e.SetTexteSansRecherche(String());
  e.DebutMiseAJour();
  for (size_t i = titres; i < lignes.size() && i - titres < rangees.size(); ++i)
    e.Ajouter(lignes[i], EntierNatifVersObjet(rangees[i - titres]));
  e.FinMiseAJour();
  e.OnSearchDone = [this](TQLSmartSearch*, const String& ATexte, const TSearchResults& AResultats) {
    RechercheTerminee(ATexte, AResultats);
  };
  return true;
}

void TQLCustomSkinListe::OuvrirRecherche() {
  if (!PreparerRecherche()) return;
  FPanneauRecherche->SetVisible(true);
  DefinirRecherche(true, {});
  PositionnerRecherche();
  FAscenseurV->SauverEtatBoutons();
  FListe->Invalidate();
  if (FEditRecherche->CanFocus()) FEditRecherche->SetFocus();
}

void TQLCustomSkinListe::PositionnerRecherche() {
  if (!RechercheEnCours()) return;
  const int32_t droite = FAscenseurV->BoundsRect().Right;
  const int32_t gauche = std::max(0, droite - FPanneauRecherche->Constraints().MaxWidth());
  const TMargins& m = FEditRecherche->Margins();
  FPanneauRecherche->SetBounds(gauche, 0, droite - gauche, FEditRecherche->Height() + m.Top() + m.Bottom());
}

void TQLCustomSkinListe::RechercheTerminee(const String& ATexte, const TSearchResults& AResultats) {
  TQuorlinListe& g = *FListe;
  if (g.NombreLignesSelectionnees() > 0) {
    g.ViderLignesSelectionnees();
    DoSelection();
  }
  TypeEnsemble<int32_t> masquees;
  if (!ATexte.empty()) {
    for (int32_t r = 0; r < g.RowCount(); ++r) masquees.Ajouter(r);
    const TRef<IInterfaceurListe> interfaceur = g.InterfaceurListe();
    TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexTri() : nullptr;
    for (const TResultInfo& resultat : AResultats) {
      const int32_t r = LigneObjet(resultat.FObject);
      masquees.Retirer(r);
      // The group rows above a match stay.
      uint32_t numero = 0;
      if (!index || !g.NumeroDeLigne(r, numero)) continue;
      for (uint32_t pere = interfaceur->GetNumeroPere(numero); pere != 0; pere = interfaceur->GetNumeroPere(pere)) {
        const int32_t rang = index->RangDeNumero(pere);
        if (rang > 0) masquees.Retirer(rang + g.FixedRows() - 1);
      }
    }
  }
  DefinirRecherche(true, masquees);
  MettreAJourBarres();
}

void TQLCustomSkinListe::RechercheElementChoisi() {
  TObjet* objet = FEditRecherche->SelectedObject();
  if (!objet && FEditRecherche->SelectedString().empty()) return;
  TQuorlinListe& g = *FListe;
  const int32_t r = LigneObjet(objet);
  g.SetTopRow(r);
  if (r >= g.FixedRows() && g.PeutSelectionner({g.FixedCols(), r}, false)) {
    TypeEnsemble<uint32_t> lignes;
    lignes.Ajouter(uint32_t(r - g.FixedRows() + 1));
    g.SetSelectionLignes(lignes);
    g.MontrerCellule({1, r});
  }
}

void TQLCustomSkinListe::RechercheKillFocus() {
  if (EnDestruction() || !RechercheEnCours()) return;
  if (FEditRecherche->Text().empty() && !FListe->Focused()) FermerRecherche(true);
}

void TQLCustomSkinListe::FermerRecherche(bool ARestaurerSelection) {
  if (!RechercheEnCours()) return;
  FPanneauRecherche->SetVisible(false);
  FEditRecherche->OnSearchDone = nullptr;
  // Every row shows again before the saved rows are selected: a row the
  // search hid could not be.
  DefinirRecherche(false, {});
  if (ARestaurerSelection) {
    if (FListe->NombreLignesSelectionnees() == 0) {
      TypeEnsemble<uint32_t> lignes;
      for (uint32_t l : FSelectionAvantRecherche) lignes.Ajouter(l);
      FListe->SetSelectionLignes(lignes);
    } else {
      RendreSelectionVisible();
    }
  }
  FAscenseurV->RestaurerEtatBoutons();
  DonnerFocusSiPossible(FListe);
  UpdateEtatBoutonsFleches();
  MettreAJourBarres();
  ArrangerControles();
  FListe->Invalidate();
}

void TQLCustomSkinListe::RelancerRecherche() {
  if (!RechercheEnCours()) return;
  const String texte = FEditRecherche->Text();
  const int32_t curseur = FEditRecherche->SelStart();
  const bool verrou = DebutMiseAJour();
  FLignesMasquees.Vider();
  PreparerRecherche();
  FEditRecherche->SetText(texte);
  FEditRecherche->ExecuterRecherche();
  FEditRecherche->SetSelStart(curseur);
  if (verrou) FinMiseAJour();
}

} // namespace Quorlin
