// The column rules of the selection list, kept apart from the frame so that
// the frame's column code and its tests share them: declared widths, the
// width outside the columns, the fitting of proportional columns to the
// frame, the last column after a user resize, the ideal sizes, where a
// column may be dragged, and where a sort goes when its column disappears.
//
// Declared widths are at 96 dpi: positive = proportional (fitted to the
// frame), negative = fixed width of that magnitude, 0 = none.  Current
// widths are pixels and keep the sign of the declared width.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Quorlin {

// Narrowest column a declaration or a fitting leaves, at 96 dpi.
inline constexpr int32_t LargeurMinColonneSelec = 10;
// Narrowest last column a user resize leaves, in pixels.
inline constexpr int32_t LargeurMinDerniereColonneSelec = 20;
// Width of the "Check" column of check lists, at 96 dpi.
inline constexpr int32_t LargeurColonneCheckSelec = 18;

// A declared width under the minimum is raised to it, sign kept: 5 -> 10,
// -3 -> -10, 0 stays 0.
int32_t NormaliserLargeurDeclaree(int32_t ALargeur, int32_t AMinimum = LargeurMinColonneSelec);

// What the width outside the columns depends on.
struct TypeMesureHorsColonnes {
  int32_t NombreColonnesVisibles = 0; // shown, not hidden (the "Check" column apart)
  int32_t LargeurLigne = 1;           // the grid's ListLineWidth
  bool BarreVerticale = false;        // the outer list shows its vertical bar
  int32_t LargeurBarreVerticale = 0;  // the system's vertical scroll bar width
  bool SansSeparateurColonne = false;
  bool AvecColonneCheck = false;
  int32_t LargeurColonneCheck = 0; // current pixels
};
int32_t CalculerLargeurHorsColonnes(const TypeMesureHorsColonnes& AMesure);

// One shown column as the fitting sees it.
struct TypeColonneAjustement {
  int32_t Declaree = 0; // at 96 dpi, signed
  int32_t Courante = 0; // pixels, signed; overwritten by the fitting
  // Written by the fitting: the outer column's width, and the stored width
  // (the same, but for the last fitted column, which also takes what an
  // early stop left over).
  int32_t Exterieure = 0;
  bool Ajustee = false;
};

struct TypeParametresAjustement {
  int32_t Largeur = 0;               // the frame's width (or the columns' width)
  bool EstLargeurColonnes = false;   // Largeur already leaves out the outside width
  int32_t LargeurMin = 0;            // the caller's minimum
  int32_t ContrainteLargeurMin = 0;  // the frame's minimum width constraint
  int32_t LargeurHorsColonnes = 0;
  bool ColonnesManuelles = false;    // proportions from the current widths
  int32_t LargeurMinColonne = LargeurMinColonneSelec; // pixels at the current DPI
  std::function<int32_t(int32_t)> AuDPI; // 96-dpi pixels to current ones; identity when empty
};

// Fits the proportional columns, in display order, into the room left by the
// fixed ones.  A column that would get under the minimum stops the fitting:
// it and the later ones keep their widths.  Answers the room shared out.
int32_t AjusterLargeursColonnesSelec(std::span<TypeColonneAjustement> AColonnes,
                                     const TypeParametresAjustement& AParametres);

// After the user resized columns: the width the last shown column gets so
// that the columns keep their former total, and whether the list must be
// laid out again (the last column would have shrunk under 20 pixels).
struct TypeDerniereColonne {
  int32_t Largeur = 0;
  bool Recalculer = false;
};
TypeDerniereColonne LargeurDerniereColonneApresRedimensionnement(int32_t ATotalPrecedent, int32_t ASommeAutres,
                                                                 int32_t ALargeurActuelle);

// Ideal width: the outside width and the shown columns, at least up to the
// sort combo's right edge when it is shown (ABordDroitTri <= 0 otherwise).
int32_t CalculerLargeurIdealeSelec(int32_t ALargeurHorsColonnes, std::span<const int32_t> ALargeursVisibles,
                                   int32_t ABordDroitTri);

// The least height of a selection list: the sort panel, the horizontal bar,
// the rows' frame and ANbLignesMin rows.
struct TypeMesureHauteurMin {
  int32_t HauteurPanelTri = 0; // 0 when hidden
  int32_t HauteurBarreHorizontale = 0; // 0 when hidden
  int32_t HauteurHorsLignes = 0;
  int32_t HauteurLigne = 18;
  int32_t LargeurLigne = 1;
  int32_t NbLignesMin = 2;
};
int32_t CalculerHauteurMinSelec(const TypeMesureHauteurMin& AMesure);

// May the user drag the column at grid position AFrom to ATo?  Positions
// count the shown columns from 0; in a check list position 0 is the "Check"
// column, which neither moves nor receives a column.  With AGroupements
// grouping columns in the first positions, a column that may not group
// stays at AGroupements or beyond, and a grouping column leaves them only
// when the column sliding into the last grouping place may group.
// APeutGrouper answers for a grid position (before the move).
bool AutoriserDeplacementColonneSelec(int32_t AFrom, int32_t ATo, bool AAvecCheck, int32_t AGroupements,
                                      const std::function<bool(int32_t)>& APeutGrouper);

// The sort columns once the shown columns changed: a sort column no longer
// shown goes to the first declared column (the second one to the next when
// that is the first sort's).  Answers which cursors changed (bit 1: first,
// bit 2: second).
int32_t ReparerColonnesTri(int32_t& AColonneTri1, int32_t& AColonneTri2, std::span<const int32_t> ARangsColonnes,
                           const std::function<bool(int32_t)>& AEstVisible);

// Whether a sort may be put on a column: never on the "Check" column (its
// content column is -1), never on a refused column.
bool EstColonneTriableSelec(int32_t AColonne, std::span<const int32_t> ATriNonAutorise);

} // namespace Quorlin
