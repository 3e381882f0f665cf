// Typing straight into a cell of a list: the shared entry point every
// editable column calls from its edit procedure.  The generic in-place
// editor is placed over the grid's edited cell and waits (one nested wait)
// until the input is validated or cancelled.
#pragma once

#include "platform/rtl/Chaine.h"
#include "ui/controls/QLChampsSaisie.h"

namespace Quorlin {

class TQuorlinListe;

// True while the grid types a new row column after column.
bool EnSaisieSequentielle(const TQuorlinListe& AListe);

// The keys of a column-after-column input: Return (not with Shift), Tab
// (either way) and Right arrow (at the end of the text, or with Ctrl)
// validate, always reported as tvRetour so that the input moves on.
bool FiltreToucheSaisieSequentielle(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                                    TypeToucheDeValidation& ATouche);

// A text typed over AListe's RectCelluleEditee, begun where the grid writes
// its cells' texts (its Marge4 from their left edge).  True when validated:
// ATexte then holds the new text and AToucheFinale the key that ended it.
// AFiltre nil: Return only.  During a sequential input AFiltre is ignored
// and an unchanged text still validates; otherwise a click elsewhere that
// leaves the text unchanged cancels.  AControle, when given, sees each
// character typed.
bool SaisirTexteEnPlaceListe(TQuorlinListe* AListe, int32_t AMaxLength, bool AAutoSelect, bool AAnnulerSiVide,
                             TypeFiltreToucheValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                             String& ATexte, const TypeProcKeyOverride& AControle = nullptr);

} // namespace Quorlin
