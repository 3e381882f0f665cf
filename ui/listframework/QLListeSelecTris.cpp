// The selection list's sorts: the sort combo, which groups or orders as the
// screen offers, and the outer list's two sort cursors, which choose sort
// columns.  The content sorts; the list keeps the two sort columns.
#include "ui/listframework/QLListeSelec.h"

#include "ui/controls/QLComboBox.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLSelectionListeColonnes.h"

namespace Quorlin {

// A second column counts only behind a first: (3, 5) lights two cursors, (3, -1) one, and (-1, 5)
// none, the 5 being dropped.
void TListeSelec::SetColonnesTri(int32_t AColonneTri1, int32_t AColonneTri2) {
  FColonneTri1 = AColonneTri1;
  FColonneTri2 = -1;
  int32_t nombre = 0;
  if (AColonneTri1 >= 0) {
    nombre = 1;
    if (AColonneTri2 >= 0) {
      nombre = 2;
      FColonneTri2 = AColonneTri2;
    }
  }
  FListeChoix->SetNombreTris(nombre);
  AppliquerTrisAuxCurseurs();
  // Without content the columns and cursors are still recorded; only the sort and the redraw are
  // skipped.
  if (!FContenu) return;
  if (FColonneTri1 >= 0) FContenu->Trier(this, FColonneTri1, FColonneTri2);
  if (FMiseEnPlaceFaite) Actualiser(true);
}

int32_t TListeSelec::GetColonneParNom(const String& ANom) const {
  // No match leaves -1; should two columns share a name, the last one visited wins.
  int32_t r = -1;
  for (const auto& [c, nom] : FColonnes.NomInterneColonnes)
    if (nom == ANom) r = c;
  return r;
}

bool TListeSelec::EstColonneTriable(int32_t ACol) const {
  std::vector<int32_t> refusees;
  for (int32_t i = 0; i < FColonnes.ColonnesTriNonAutorise.Nombre(); ++i)
    refusees.push_back(FColonnes.ColonnesTriNonAutorise[i]);
  return EstColonneTriableSelec(ACol, refusees);
}

void TListeSelec::ListeChoixSurAutoriserTri(TObjet* Sender, int32_t X, int32_t Y, const String& ANomColonne,
                                            bool& AAutorise) {
  (void)Sender;
  const int32_t c = GetColonneParNom(ANomColonne);
  // These refusals come before the content is asked, so it cannot allow them back. Without content
  // AAutorise keeps the caller's value.
  if ((AvecCheck() && ANomColonne == u"Check") || !EstColonneTriable(c)) {
    AAutorise = false;
    return;
  }
  if (FContenu) AAutorise = FContenu->AutoriserTri(this, c, TPoint{X, Y});
}

void TListeSelec::SurTrierColonnes(TObjet* Sender, const TypeEnsemble<int32_t>& ANiveaux) {
  (void)Sender;
  TQLSkinListe& l = *FListeChoix;
  // Pointers to the two fields let one loop correct either level: level 1 is tris[0], level 2 is
  // tris[1].
  int32_t* tris[2] = {&FColonneTri1, &FColonneTri2};
  for (int32_t niveau = 1; niveau <= 2; ++niveau) {
    // A level outside the set keeps its column, though the sort below uses both.
    if (!ANiveaux.Contient(niveau)) continue;
    const String nom = l.GetNomColonneTri(niveau);
    const int32_t c = GetColonneParNom(nom);
    if (c < 0) {
      // A name outside the columns: the cursor goes back to the sort column.
      if (*tris[niveau - 1] >= 0) l.SetNomColonneTri(niveau, GetNomInterneColonne(*tris[niveau - 1]));
    } else if (!EstColonneTriable(c)) {
      // A refused column gives way to the first visible one; with no column visible the field
      // becomes -1 and the cursor's name is left alone.
      const int32_t premiere = GetNombreColonnesVisibles() > 0 ? GetRangsColonnesVisibles()[0] : -1;
      *tris[niveau - 1] = premiere;
      if (premiere >= 0) l.SetNomColonneTri(niveau, GetNomInterneColonne(premiere));
    } else {
      *tris[niveau - 1] = c;
    }
  }
  if (!FContenu) return;
  // Sorting comes before the refresh, so that the rows are redrawn in their new order.
  FContenu->Trier(this, FColonneTri1, FColonneTri2);
  SauverColonnes();
  Actualiser(true);
}

void TListeSelec::ComboBoxTriChange(TObjet* Sender) {
  (void)Sender;
  // The content is told before and after the action, even when no action is set.
  if (FContenu) FContenu->AvantChangementTri(this);
  if (FActionTri) FActionTri(this, FComboBoxTri->ItemIndex());
  if (FContenu) FContenu->ApresChangementTri(this);
  if (AvecCheck() && FAvecSelectionLignes && FListeChoix->GetNombreLignesSelectionnees() > 0)
    FListeChoix->ViderSelection();
  MettreAJourAffichage();
  FListeChoix->Invalidate();
}

} // namespace Quorlin
