// The grid and the input of cells: the bookkeeping of the cell edited in
// place, the chain that runs one editor after another as the outer list
// says where the input goes next, and the typing of a new row in the
// creation row.  Each editor runs its own nested wait; the chain checks
// after each that the grid still stands before it touches anything.
#include "ui/list/QLSkinListe.h"

#include "ui/base/I_Saisies.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// The cell edited in place

void TQuorlinListe::OuvrirEdition(TListCoord ACellule) {
  // The default rectangle is handed to the outer list before anything is stored, so
  // OuvrirEditionRect keeps r as it stands after that call.
  TRect r = RectEditionCellule(ACellule.X, ACellule.Y, 0);
  Externe().RectEditionPersonnalise(ACellule.X, ACellule.Y, r);
  OuvrirEditionRect(ACellule, r);
}

// Records the edit and asks for a repaint; no editor is created here. The rectangle is also kept
// in screen coordinates: with the client origin at screen point (100, 50), a Left of 20 and Top of
// 30 become 120 and 80.
void TQuorlinListe::OuvrirEditionRect(TListCoord ACellule, const TRect& ARect) {
  EditionEnCours = true;
  CelluleEdition = ACellule;
  CadreEditionDessine = false;
  RectEdition = ARect;
  RectCelluleEditee = ARect;
  const TPoint origine = ClientToScreen({0, 0});
  RectEditionEcran = ARect;
  RectEditionEcran.Offset(origine.X, origine.Y);
  Invalidate();
}

// Can be called repeatedly: with all three flags down it returns at once. It asks for no repaint,
// which FermerEditionEtInvalider adds. It also lowers SaisieNouvelleLigne, so a creation that goes
// on has to raise the flag again.
void TQuorlinListe::FermerEdition() {
  if (!EditionEnCours && !CadreEditionDessine && !SaisieNouvelleLigne) return;
  EditionEnCours = false;
  CadreEditionDessine = false;
  SaisieNouvelleLigne = false;
  CelluleEdition = {-1, -1};
  RectEdition = TRect();
  RectEditionEcran = TRect();
}

void TQuorlinListe::FermerEditionEtInvalider() {
  FermerEdition();
  Invalidate();
}

// With no edit open, the cell is looked up from the centre of ACellRect, and ACellRect itself is
// the answer when no cell lies there. With an edit open, ACellRect is ignored: the stored
// rectangle is returned, reduced by the margin on all sides (margin 2: 100 x 20 gives 96 x 16),
// and the frame counts as drawn.
void TQuorlinListe::RectEditionCellule(TRect& ARect, const TRect& ACellRect) {
  if (!EditionEnCours || RectEdition.IsEmpty()) {
    const TListCoord c = MouseCoord(ACellRect.Left + ACellRect.Width() / 2, ACellRect.Top + ACellRect.Height() / 2);
    ARect = c.X >= 0 && c.Y >= 0 ? RectEditionCellule(c.X, c.Y, 0) : ACellRect;
    return;
  }
  CadreEditionDessine = true;
  ARect = RectEdition;
  const int32_t m = MargeCellule();
  ARect.Inflate(-m, -m);
}

// Repaints at once instead of invalidating, so the list is up to date before the editor starts its
// wait. The last column is left alone.
void TQuorlinListe::MontrerColonneEditee(TListCoord ACellule) {
  if (!FOptions.Contient(TListOption::goColSizing) || ACellule.X >= FColCount - 1) return;
  MontrerCellule(ACellule);
  if (TWinControl* l = Externe().ControleListe()) l->Repaint();
}

// ---------------------------------------------------------------------------
// The input chain

namespace {

// A null column takes no input, so callers can pass the result of a range-checked lookup directly.
bool ColonneSaisissable(TAbstractInfoColonne* AColonne) {
  return AColonne && AColonne->EditableAvecProcedureEdition();
}

} // namespace

// Returns true when the last editor run ended with a key other than tvAucune. False also covers a
// refused start, a first column that takes no input and a grid destroyed during a wait.
bool TQuorlinListe::EditerCelluleDepuis(TListCoord ACellule, uint8_t AMode, int32_t X, int32_t Y) {
  TListCoord c = PremiereColonneFusion(ACellule);
  // One chain at a time: a second start while an editor waits is refused.
  if (FChaineSaisieEnCours || !PeutModifierCellule(c)) return false;
  TPointeurFaible<TQuorlinListe> vivante(this);
  IListeExterne& e = Externe();
  FChaineSaisieEnCours = true;
  DonnerFocusSiPossible(this);
  // Showing the edited cells may scroll the columns; the first one is remembered here and put back
  // once the chain ends.
  const int32_t gauche = LeftCol();
  MontrerColonneEditee(c);
  DoModification();
  ModeEdition = 16;
  TAbstractInfoColonne* colonne = c.X < Colonnes.Count() ? Colonnes[c.X] : nullptr;
  bool continuer = ColonneSaisissable(colonne);
  SaisieNouvelleLigne = true;
  TypeToucheDeValidation validation = tvRetour;
  bool resultat = false;
  CalculerDisposition();
  std::vector<int32_t> visitees;
  while (continuer && Visible()) {
    SetCourante(c.X, c.Y);
    {
      // Closes the edit on every way out of the block, the early return included. It goes through
      // the weak pointer because the grid may have died during the wait.
      struct TFermeture {
        TPointeurFaible<TQuorlinListe>& Grille;
        ~TFermeture() {
          if (TQuorlinListe* g = Grille.Get()) g->FermerEdition();
        }
      } fermeture{vivante};
      OuvrirEdition(c);
      // Lowered before the call, so the chain goes on only if AppliquerEdition raises it.
      continuer = false;
      visitees.clear();
      AppliquerEdition(colonne, c.X, c.Y, validation, continuer, AMode == 1 ? 1 : 0, {X, Y}, visitees);
      // The editor waited in a loop of its own: the grid may be gone.
      if (!vivante) return false;
      resultat = validation != tvAucune;
    }
    if (e.NombreLignesFixesBas() > 0 || e.NombreColonnesFixesDroite() > 0)
      if (TWinControl* l = e.ControleListe()) l->Invalidate();
    // The opening click belongs to the first editor: from here AppliquerEdition gets 0 instead of
    // 1.
    if (AMode == 1) AMode = 2;
    if (!continuer || !Visible()) break;
    TListCoord decalage{0, 0};
    e.ContinuerEdition(c, validation, decalage);
    if (!vivante) return false;
    // A step to the right leaves the whole merged cell: over a span of 3 columns, 1 becomes 3 and
    // lands just after the span.
    if (decalage.X > 0) decalage.X += std::max(0, NombreColonnesCellule(c) - 1);
    int32_t col = c.X + decalage.X;
    if (col >= FColCount || (decalage.X == 0 && decalage.Y == 0)) break;
    // The target row: hidden rows do not count.
    int32_t ligne = c.Y;
    if (decalage.Y != 0) {
      const int32_t pas = decalage.Y < 0 ? -1 : 1;
      int32_t reste = std::abs(decalage.Y);
      int32_t r = c.Y;
      // Walks row by row, counting those with a height. From row 4 with an offset of 1 and row 5
      // hidden, r passes 5 uncounted and stops at 6. Leaving the data rows with steps still to
      // make ends the chain.
      while (reste > 0) {
        r += pas;
        if (r < FFixedRows || r >= FRowCount) break;
        if (GetRowHeight(r) > 0) --reste;
      }
      if (reste > 0) break;
      ligne = r;
    }
    // The target column: one step skips the columns that take no input.
    if (std::abs(decalage.X) == 1) {
      while (col >= 0 && col < FColCount && !ColonneSaisissable(col < Colonnes.Count() ? Colonnes[col] : nullptr))
        col += decalage.X;
      if (col < 0 || col >= FColCount) break;
    } else if (col < 0 || !ColonneSaisissable(col < Colonnes.Count() ? Colonnes[col] : nullptr)) {
      break;
    }
    c = {col, ligne};
    // The index is in range here: ColonneSaisissable has refused the null that stands for a column
    // past the end.
    colonne = Colonnes[col];
    SetCourante(c.X, c.Y);
    if (FOptions.Contient(TListOption::goCellSelect)) {
      CellulesSelectionnees = {c};
      e.SelectionChangee();
      TListOrvikDrawInfo info;
      CalculerDrawInfo(info);
      if (c.Y < FTopLeft.Y || c.Y > info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete))
        MontrerCellule(c);
    } else {
      TypeEnsemble<uint32_t> lignes;
      // Data rows count from 1 below the fixed ones: with 2 fixed rows, grid row 5 is data row 4.
      lignes.Ajouter(uint32_t(c.Y - FFixedRows + 1));
      SetSelectionLignes(lignes);
      MontrerSelection();
    }
  }
  // Lowered before the outer list is told, so a chain started from TerminerEdition is not refused.
  FChaineSaisieEnCours = false;
  e.TerminerEdition();
  if (!vivante) return false;
  if (LeftCol() != gauche) SetLeftCol(gauche);
  Invalidate();
  ModeEdition = 0;
  return resultat;
}

// ---------------------------------------------------------------------------
// The creation row

void TQuorlinListe::SaisirLigneCreation(int32_t ACol) {
  // The creation row is the last of the fixed rows.
  const TListCoord c{ACol, FFixedRows - 1};
  if (!PeutCreerSurCellule(c)) {
    Click();
    return;
  }
  // With no columns listed for input, the click just makes the creation row current in mode 4; no
  // editor opens.
  if (ColonnesEnEdition.empty()) {
    ViderLignesSelectionnees();
    SetCourante(FCol, FFixedRows - 1);
    ModeEdition = 4;
    SetCourante(c.X, c.Y);
    Click();
    return;
  }
  if (FChaineSaisieEnCours) return;
  TPointeurFaible<TQuorlinListe> vivante(this);
  IListeExterne& e = Externe();
  FChaineSaisieEnCours = true;
  ModeEdition = 4;
  SaisieNouvelleLigne = true;
  const TListCoord courante{FCol, FRow};
  bool encore = true;
  // One turn types one whole row; TerminerCreation then says whether another follows.
  while (encore) {
    bool uneColonne = false;
    bool continuer = true;
    for (size_t i = 0; i < ColonnesEnEdition.size() && continuer; ++i) {
      const int32_t numero = ColonnesEnEdition[i];
      // A number outside the columns ends this pass, whereas a column that takes no input is
      // merely skipped.
      if (numero <= 0 || numero > NombreColonnes()) break;
      // (Display positions count from 1.)
      const int32_t position = GetPositionAffichee(numero) - 1;
      TAbstractInfoColonne* colonne = position >= 0 ? Colonnes[position] : nullptr;
      if (!ColonneSaisissable(colonne)) continue;
      uneColonne = true;
      const TListCoord cellule{position, FFixedRows - 1};
      SetCourante(cellule.X, cellule.Y);
      MontrerCellule(cellule);
      OuvrirEdition(cellule);
      SaisieNouvelleLigne = true;
      TypeToucheDeValidation validation = tvRetour;
      std::vector<int32_t> visitees;
      AppliquerEdition(colonne, cellule.X, cellule.Y, validation, continuer, 0, {}, visitees);
      if (!vivante) return;
      FermerEdition();
      SaisieNouvelleLigne = true;
    }
    // Without the test on uneColonne, a list with no column to type in would turn without any wait
    // for as long as TerminerCreation answers true.
    if (!uneColonne || !continuer) break;
    encore = e.TerminerCreation();
    if (!vivante) return;
  }
  FermerEdition();
  // The current cell goes back to where it was before the typing.
  SetCourante(courante.X, courante.Y);
  FChaineSaisieEnCours = false;
  e.TerminerEdition();
  if (!vivante) return;
  ModeEdition = 0;
  Invalidate();
}

} // namespace Quorlin
