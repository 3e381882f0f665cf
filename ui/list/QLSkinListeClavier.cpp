// The grid and the keyboard: what the outer list is asked before a cell is
// created, modified, deleted or moved; the selection operations the keys
// and the mouse share (rows, cells, columns); the moves of the keys; the
// type-ahead search over the sorted column.
#include "ui/list/QLSkinListe.h"

#include "database/tables/IndexComparaison.h"
#include "foundation/Chaine.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>

namespace Quorlin {

namespace {
constexpr uint16_t cToucheF10 = VK_F1 + 9;
} // namespace

// ---------------------------------------------------------------------------
// Requests

bool TQuorlinListe::EstLigneCreation(TListCoord ACellule) const {
  return FOrvikOptions.Contient(TOrvikOption::AvecCreation) && ACellule.Y == FFixedRows - 1;
}

bool TQuorlinListe::PeutCreerSurCellule(TListCoord ACellule) {
  if (!EstLigneCreation(ACellule)) return false;
  // The widgets take no input while the owner answers.
  RequeteEnCours = true;
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{RequeteEnCours};
  return Externe().SurRequeteCreation(ACellule);
}

bool TQuorlinListe::PeutModifierCellule(TListCoord ACellule) {
  return FOrvikOptions.Contient(TOrvikOption::AvecModification) && Externe().SurRequeteModification(ACellule);
}

bool TQuorlinListe::PeutSupprimerCellule(TListCoord ACellule) {
  if (!FOrvikOptions.Contient(TOrvikOption::AvecSuppression) || ACellule.Y < FFixedRows) return false;
  if (ACellule.X < FFixedCols && !FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol)) return false;
  RequeteEnCours = true;
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{RequeteEnCours};
  return Externe().SurRequeteSuppression(ACellule);
}

bool TQuorlinListe::PeutDeplacerCellule(TListCoord ACellule) {
  if (!FOrvikOptions.Contient(TOrvikOption::AvecDragDrop) || ACellule.Y < FFixedRows || ACellule.X < FFixedCols)
    return false;
  return Externe().SurRequeteDeplacement(ACellule);
}

// ---------------------------------------------------------------------------
// Selection

void TQuorlinListe::SelectionnerLigne(TListCoord ACellule) {
  if (ACellule.Y < FFixedRows || ACellule.Y >= FRowCount || !PeutSelectionner(ACellule, true)) return;
  TypeEnsemble<uint32_t> lignes;
  lignes.Ajouter(uint32_t(ACellule.Y - FFixedRows + 1));
  SetSelectionLignes(lignes);
  SetCourante(ACellule.X, ACellule.Y);
}

void TQuorlinListe::SelectionnerPlageLignes(TListCoord ACellule) {
  if (LignesSelectionnees.EstVide()) return;
  if (AncreSelection <= 0 || !LignesSelectionnees.Contient(uint32_t(AncreSelection)))
    AncreSelection = int32_t(LignesSelectionnees[0]);
  const int32_t ancre = AncreSelection + FFixedRows - 1;
  TypeEnsemble<uint32_t> lignes;
  for (int32_t r = std::min(ancre, ACellule.Y); r <= std::max(ancre, ACellule.Y); ++r)
    if (PeutSelectionner({ACellule.X, r}, false)) lignes.Ajouter(uint32_t(r - FFixedRows + 1));
  if (std::equal(lignes.begin(), lignes.end(), LignesSelectionnees.begin(), LignesSelectionnees.end())) return;
  SetSelectionLignes(lignes);
  Externe().SurRequeteSelectionBloc();
}

void TQuorlinListe::SelectionnerCellule(TListCoord ACellule) {
  ViderLignesSelectionnees();
  EffacerSelectionColonnes();
  const TListCoord c = PremiereColonneFusion(ACellule);
  const int32_t premiere = FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol) ? 0 : FFixedCols;
  if (c.X < premiere || c.Y < FFixedRows || !PeutSelectionner(c, true)) return;
  if (CellulesSelectionnees.size() != 1 || CellulesSelectionnees.front() != c) CellulesSelectionnees = {c};
  SetCourante(c.X, c.Y);
  Externe().SelectionChangee();
}

void TQuorlinListe::SelectionnerBloc(TListCoord AFrom, TListCoord ATo) {
  if (AFrom.X == -1 || AFrom.Y == -1 || ATo.X == -1 || ATo.Y == -1) return;
  ViderLignesSelectionnees();
  EffacerSelectionColonnes();
  // The walks go from AFrom's side towards ATo's, so that the order of the
  // list follows the move.
  const int32_t pasX = ATo.X >= AFrom.X ? 1 : -1;
  const int32_t pasY = ATo.Y >= AFrom.Y ? 1 : -1;
  std::vector<TListCoord> cellules;
  for (int32_t x = AFrom.X;; x += pasX) {
    for (int32_t y = AFrom.Y;; y += pasY) {
      const TListCoord c = PremiereColonneFusion({x, y});
      if (std::find(cellules.begin(), cellules.end(), c) == cellules.end() && PeutSelectionner(c, true))
        cellules.push_back(c);
      if (y == ATo.Y) break;
    }
    if (x == ATo.X) break;
  }
  if (cellules == CellulesSelectionnees) return;
  CellulesSelectionnees = std::move(cellules);
  Externe().AfficherInfosSelection();
  Externe().SurRequeteSelectionBloc();
}

void TQuorlinListe::SelectionnerColonne(int32_t ACol, bool ASelect) {
  TAbstractInfoColonne* colonne = ACol >= 0 && ACol < Colonnes.Count() ? Colonnes[ACol] : nullptr;
  if (!colonne || colonne->Selected == ASelect) return;
  if (!ASelect) {
    std::erase_if(CellulesSelectionnees, [ACol](const TListCoord& c) { return c.X == ACol; });
  } else {
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      if (std::find(CellulesSelectionnees.begin(), CellulesSelectionnees.end(), TListCoord{ACol, r}) ==
          CellulesSelectionnees.end())
        CellulesSelectionnees.push_back({ACol, r});
  }
  colonne->Selected = ASelect;
}

void TQuorlinListe::SelectionnerSeulementColonne(int32_t ACol) {
  CellulesSelectionnees.clear();
  if (!LignesSelectionnees.EstVide()) ViderLignesSelectionnees();
  EffacerSelectionColonnes();
  SelectionnerColonne(ACol, true);
  Externe().SelectionChangee();
}

void TQuorlinListe::SelectionnerColonnes(int32_t AFrom, int32_t ATo) {
  ViderLignesSelectionnees();
  const int32_t de = std::min(AFrom, ATo), a = std::max(AFrom, ATo);
  for (int32_t c = 0; c < Colonnes.Count(); ++c) SelectionnerColonne(c, c >= de && c <= a);
  Externe().SelectionChangee();
}

void TQuorlinListe::SupprimerSelectionSiPossible() {
  if (LignesSelectionnees.EstVide()) return;
  if (PeutSupprimerCellule({FFixedCols, int32_t(LignesSelectionnees[0]) + FFixedRows - 1})) SupprimerSelection();
}

// A list without selection still moves its current row over the rows that
// show.
bool TQuorlinListe::LigneAtteignable(TListCoord ACellule) {
  if (FOrvikOptions.Contient(TOrvikOption::SansSelection)) return GetRowHeight(ACellule.Y) > 0;
  return PeutSelectionner(ACellule, false);
}

bool TQuorlinListe::LigneSuivanteSelectionnable(TListCoord& ACellule) {
  for (int32_t r = ACellule.Y + 1; r < FRowCount; ++r)
    if (LigneAtteignable({ACellule.X, r})) {
      if (GetRowHeight(r) == 0) return false;
      ACellule.Y = r;
      return true;
    }
  return false;
}

bool TQuorlinListe::LignePrecedenteSelectionnable(TListCoord& ACellule) {
  for (int32_t r = ACellule.Y - 1; r >= FFixedRows; --r) {
    // The first data row is reached without asking.
    if (r == FFixedRows) {
      if (GetRowHeight(r) > 0) ACellule.Y = r;
      return false;
    }
    if (LigneAtteignable({ACellule.X, r})) {
      if (GetRowHeight(r) == 0) return false;
      ACellule.Y = r;
      return true;
    }
  }
  return false;
}

void TQuorlinListe::SetCouranteEtCliquer(int32_t ACol, int32_t ARow) {
  SetCourante(ACol, ARow);
  Click();
}

// ---------------------------------------------------------------------------
// Keys

int32_t TQuorlinListe::LigneDuNumero(uint32_t ANumero) {
  TIndexComparaison_* index = FInterfaceurListe ? FInterfaceurListe->GetIndexTri() : nullptr;
  const int32_t rang = index ? index->RangDeNumero(ANumero) : 0;
  return rang > 0 ? rang + FFixedRows - 1 : -1;
}

void TQuorlinListe::DeplacerVueVers(TListCoord ACellule, TListCoord& ATopLeft) {
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  const TListCoord p = PagesVisibles(info);
  if (ACellule.X >= FFixedCols && (ACellule.X < ATopLeft.X || ACellule.X >= ATopLeft.X + p.X)) ATopLeft.X = ACellule.X;
  // A cell out of view comes to the top (left), as far as the end of the
  // grid allows.
  if (ACellule.Y >= FFixedRows && (ACellule.Y < ATopLeft.Y || ACellule.Y > ATopLeft.Y + p.Y - 1))
    ATopLeft.Y = ACellule.Y;
  const TListCoord max = CalculerTopLeftMax({FColCount - 1, FRowCount - 1}, info);
  ATopLeft.X = std::clamp(ATopLeft.X, FFixedCols, std::max(FFixedCols, max.X));
  ATopLeft.Y = std::clamp(ATopLeft.Y, FFixedRows, std::max(FFixedRows, max.Y));
}

// Left (Right) on a row of the tree: its arrow shows highlighted; a total
// that may be folded (deployed) is; otherwise the current row goes to the
// parent (the first child).
void TQuorlinListe::FlecheSurLigne(TListCoord& ACellule, bool ADroite) {
  uint32_t n = 0;
  if (!NumeroDeLigne(ACellule.Y, n, true)) return;
  FocusFlecheClavier = true;
  Invalidate();
  TypeInfoCumul cumul;
  if (GetInfoCumulLigne(ACellule.Y, cumul) && cumul.EstDeployable() && cumul.FEstDeploye != ADroite) {
    DeployerCumul(cumul, ADroite);
    return;
  }
  uint32_t voisin = 0;
  if (!ADroite) {
    voisin = FInterfaceurListe->GetNumeroPere(n);
  } else if (FInterfaceurListe->AFils(n)) {
    const std::vector<uint32_t> fils = FInterfaceurListe->GetNumerosFils(n, true, true);
    if (!fils.empty()) voisin = fils.front();
  }
  const int32_t r = voisin != 0 ? LigneDuNumero(voisin) : -1;
  if (r >= FFixedRows) ACellule.Y = r;
}

void TQuorlinListe::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_ESCAPE && AnnulerGlisser()) {
    AKey = 0;
    return;
  }
  THerite::KeyDown(AKey, AShift);
  FocusFlecheClavier = false;
  IListeExterne& e = Externe();
  // The screen's OnKeyDown, then the list's own keys (Escape closes its
  // search; Ctrl: copy, search, zoom).
  e.TraiterToucheEnfoncee(AKey, AShift);
  if (AKey != 0 && AShift.Contient(ssCtrl)) e.TraiterRaccourci(AKey, AShift);
  if (AKey == 0) return;
  if (!AccepteTouche(AKey, AShift) || FRowCount <= FFixedRows) {
    AKey = 0;
    return;
  }
  const bool ctrl = AShift.Contient(ssCtrl), shift = AShift.Contient(ssShift);
  // Shift+F10 asks for the context menu as the menu key does, at the
  // selection.
  if (AKey == cToucheF10 && shift && !ctrl) {
    int32_t resultat = 0;
    WMContextMenu({-1, -1}, resultat);
    AKey = 0;
    return;
  }
  const bool modeCellule = FOptions.Contient(TListOption::goCellSelect);
  TListCoord c{FCol, FRow};
  TListCoord t = FTopLeft;
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  const TListCoord p = PagesVisibles(info);
  if (shift && (AKey == VK_PRIOR || AKey == VK_NEXT || (AKey >= VK_LEFT && AKey <= VK_DOWN))) {
    EtatGrille = 5;
    e.SelectionChangee();
  }
  if (ctrl) {
    switch (AKey) {
      case VK_PRIOR: c.Y = FTopLeft.Y; break;
      case VK_NEXT:
        c.Y = std::max(FTopLeft.Y, info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete));
        break;
      case VK_END: c = {FColCount - 1, FRowCount - 1}; break;
      case VK_HOME: c = {FFixedCols, FFixedRows}; break;
      case VK_UP: {
        // (The first data row is reached even when it may not be selected.)
        TListCoord h{c.X, t.Y};
        if (t.Y > FFixedRows) {
          LignePrecedenteSelectionnable(h);
          t.Y = h.Y;
        }
        break;
      }
      case VK_DOWN: {
        TListCoord b{c.X, t.Y};
        if (LigneSuivanteSelectionnable(b)) t.Y = b.Y;
        break;
      }
      default: break;
    }
  } else {
    switch (AKey) {
      case VK_ESCAPE:
        if (PeutModifier() && (ModeEdition & 4) != 0) e.AfficherInfosSelection();
        break;
      case VK_PRIOR: c.Y = c.Y > FFixedRows + p.Y - 1 ? c.Y - p.Y : FFixedRows; break;
      case VK_NEXT: c.Y = c.Y < FRowCount - 1 - p.Y ? c.Y + p.Y : FRowCount - 1; break;
      case VK_END:
        if (modeCellule) c.X = FColCount - 1;
        else c.Y = FRowCount - 1;
        break;
      case VK_HOME:
        if (modeCellule) c.X = FFixedCols;
        else c.Y = FFixedRows;
        break;
      case VK_LEFT:
        if (modeCellule) {
          c = PremiereColonneFusion(c);
          c.X = std::clamp(c.X - 1, 0, FColCount - 1);
        } else {
          FlecheSurLigne(c, false);
        }
        break;
      case VK_RIGHT:
        if (modeCellule) {
          TypeFusionCellule bloc;
          const int32_t derniere = BlocFusionne(c, bloc, true) ? bloc.DerniereColonne : c.X;
          c.X = std::clamp(derniere + 1, 0, FColCount - 1);
        } else {
          FlecheSurLigne(c, true);
        }
        break;
      case VK_UP:
        if (c.Y > FFixedRows) LignePrecedenteSelectionnable(c);
        break;
      case VK_DOWN:
        if (c.Y < FRowCount - 1) LigneSuivanteSelectionnable(c);
        break;
      case VK_DELETE:
        SupprimerSelectionSiPossible();
        return;
      default: break;
    }
  }
  if (c.X != FCol || c.Y != FRow) BornerCoord(c, 0, FFixedRows, FColCount - 1, FRowCount - 1);
  if (ctrl && (AKey == VK_UP || AKey == VK_DOWN)) {
    // Ctrl with an arrow scrolls only.
    if (t != FTopLeft) DeplacerTopLeft(t.X, t.Y);
    AKey = 0;
    return;
  }
  if (c.X == FCol && c.Y == FRow) {
    DonnerFocusSiPossible(this);
    return;
  }
  if (PeutSelectionner(c, true)) {
    ReinitialiserRecherche();
    e.AdapterTypeSelection(c);
    const bool multi = FOrvikOptions.Contient(TOrvikOption::AvecMultiSelec) && shift;
    if (FOptions.Contient(TListOption::goCellSelect)) {
      if (multi && !CellulesSelectionnees.empty()) SelectionnerBloc(CellulesSelectionnees.front(), c);
      else SelectionnerCellule(c);
    } else if (multi && !LignesSelectionnees.EstVide()) {
      SelectionnerPlageLignes(c);
    } else {
      SelectionnerLigne(c);
    }
    DeplacerVueVers(c, t);
    if (t != FTopLeft) DeplacerTopLeft(t.X, t.Y);
    SetCourante(c.X, c.Y);
    AKey = 0;
    DonnerFocusSiPossible(this);
  } else {
    // A row that may not be selected (or a list without selection): the
    // view and the current row follow all the same.
    DeplacerVueVers(c, t);
    t.X = FFixedCols;
    if (t != FTopLeft) DeplacerTopLeft(t.X, t.Y);
    SetCourante(FCol, c.Y);
    Invalidate();
  }
}

void TQuorlinListe::DoEnter() {
  THerite::DoEnter();
  Invalidate();
}

void TQuorlinListe::DoExit() {
  THerite::DoExit();
  Invalidate();
}

// ---------------------------------------------------------------------------
// Type-ahead

namespace {

// Every printable character may start a search: letters, digits,
// punctuation, accented letters.
bool EstCaractereTypeAhead(char16_t ACaractere) { return ACaractere >= 0x20 && ACaractere != 0x7F; }

} // namespace

void TQuorlinListe::KeyPress(char16_t& AKey) {
  THerite::KeyPress(AKey);
  // Ctrl and Alt combinations come as control characters or not at all.
  if (AKey == 0) return;
  if (AKey == u'\r') {
    if (PeutModifier()) AKey = 0;
    ReinitialiserRecherche();
    return;
  }
  if (FRowCount <= FFixedRows) return;
  if (AKey == 0x1B) {
    SetRectsClignotants({});
    ReinitialiserRecherche();
    AKey = 0;
    return;
  }
  if (AKey == u'\b') {
    if (!TexteRecherche.empty()) TexteRecherche.pop_back();
  } else if (EstCaractereTypeAhead(AKey)) {
    TexteRecherche.push_back(AKey);
  } else {
    return;
  }
  RechercheTypeAhead();
}

// The rows the type-ahead searches from ARow: its parent's children (every
// row without a parent), or, from a total above the deepest level that may
// not be selected, its own children; ANiveau the level of the candidates
// (-1 when the row's record is not known).
void TQuorlinListe::BrancheRecherche(int32_t ARow, int32_t& ANiveau) {
  uint32_t n = 0;
  ANiveau = -1;
  if (!NumeroDeLigne(ARow, n, true)) return;
  TypeInfoCumul cumul;
  const bool total = GetInfoCumulLigne(ARow, cumul);
  ANiveau = total ? cumul.FLevel : 0;
  auto bornerAuxFils = [&](uint32_t APere) {
    int32_t premiere = -1, derniere = -1;
    for (uint32_t f : FInterfaceurListe->GetNumerosFils(APere, true, true)) {
      const int32_t r = LigneDuNumero(f);
      if (r < FFixedRows) continue;
      premiere = premiere < 0 ? r : std::min(premiere, r);
      derniere = std::max(derniere, r);
    }
    if (premiere < 0) return;
    PremiereLigneRecherche = premiere;
    DerniereLigneRecherche = derniere;
  };
  if (!total || cumul.FLevel >= cumul.FLevelMax || cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable)) {
    if (const uint32_t pere = FInterfaceurListe->GetNumeroPere(n)) bornerAuxFils(pere);
  } else {
    bornerAuxFils(n);
    PremiereLigneRecherche = std::max(PremiereLigneRecherche, ARow + 1);
  }
}

void TQuorlinListe::RechercheTypeAhead() {
  KillTimer(cTimerRecherche);
  CandidatRecherche = {-1, -1};
  PremiereLigneRecherche = FFixedRows;
  DerniereLigneRecherche = FRowCount - 1;
  const bool modeCellule = FOptions.Contient(TListOption::goCellSelect);
  int32_t depart = -1;
  if (modeCellule && !CellulesSelectionnees.empty()) depart = CellulesSelectionnees.front().Y;
  else if (!modeCellule && !LignesSelectionnees.EstVide()) depart = int32_t(LignesSelectionnees[0]) + FFixedRows - 1;
  IListeExterne& e = Externe();
  int32_t trouvee = -1;
  int32_t colonne = FFixedCols;
  bool avecParseur = false;
  if (!TexteRecherche.empty()) {
    const int32_t indice = e.LigneParseur(TexteRecherche, avecParseur);
    if (avecParseur) {
      EtatRecherche = 2;
      if (indice >= 0) trouvee = indice;
    }
  }
  const int32_t numeroTri = e.ColonneCurseurTri(1);
  if (trouvee < 0 && !TexteRecherche.empty() && !e.TypeAheadInterdit() && numeroTri > 0) {
    // (Display positions count from 1.)
    const int32_t position = GetPositionAffichee(numeroTri) - 1;
    if (position >= 0) {
      colonne = position;
      TListCoord debut{colonne, depart};
      if (depart < 0) {
        debut.Y = FFixedRows - 1;
        if (!LigneSuivanteSelectionnable(debut)) debut.Y = -1;
      }
      if (debut.Y >= 0) {
        EtatRecherche = 1;
        // The rows are in the column's order: the first whose text starts
        // with what was typed (case and accents aside).  Pictures, glyphs
        // and ticks have no text to search.
        const String cherche = AnsiUpperCase(SupprimerAccents(TexteRecherche));
        // In a tree, the search stays in the starting row's branch and
        // among the rows of its level.
        int32_t niveau = -1;
        BrancheRecherche(debut.Y, niveau);
        auto candidate = [&](int32_t ARow) {
          TypeInfoCumul cumul;
          const bool total = GetInfoCumulLigne(ARow, cumul);
          if (niveau >= 0) return (total ? cumul.FLevel : 0) == niveau;
          return !total || cumul.FLevel >= cumul.FLevelMax;
        };
        std::vector<int32_t> lignes;
        for (int32_t r = PremiereLigneRecherche; r <= DerniereLigneRecherche; ++r)
          if (GetRowHeight(r) > 0 && candidate(r)) lignes.push_back(r);
        if (e.SensCurseurTri(1) < 0) std::reverse(lignes.begin(), lignes.end());
        for (int32_t r : lignes) {
          TypeInfosCell infos;
          GetInfosCell(infos, {colonne, r});
          const TypeDrawCell genre = infos.FDrawCell;
          if (genre == TypeDrawCell::dwDefault || genre == TypeDrawCell::dwImage ||
              genre == TypeDrawCell::dwQuorFont || genre == TypeDrawCell::dwCoche)
            continue;
          if (AnsiUpperCase(SupprimerAccents(infos.ToString(TypeInfoCellExport::iceParseur))).starts_with(cherche)) {
            trouvee = r;
            break;
          }
        }
      }
    }
  }
  if (trouvee >= 0) {
    trouvee = std::clamp(trouvee, FFixedRows, FRowCount - 1);
    ResultatRecherche[0] = uint64_t(trouvee);
    CandidatRecherche = {colonne, trouvee};
    const bool rien = modeCellule ? CellulesSelectionnees.empty() : LignesSelectionnees.EstVide();
    if (trouvee != depart || rien) {
      const TListCoord c{modeCellule ? colonne : FCol, trouvee};
      if (modeCellule) SelectionnerCellule(c);
      else SelectionnerLigne(c);
      MontrerCellule(c);
      SetCouranteEtCliquer(c.X, c.Y);
      DonnerFocusSiPossible(this);
    }
  }
  // The typed text stays for the delay of its length, whatever was found.
  if (!TexteRecherche.empty())
    SetTimer(cTimerRecherche, uint32_t(std::min<size_t>(5, TexteRecherche.size()) * 300 + 1000));
  AfficherBitmap();
}

} // namespace Quorlin
