#include "ui/listframework/SaisieEnPlaceListe.h"

#include "platform/ihm/Control.h"
#include "ui/list/QLSkinListe.h"

namespace Quorlin {

namespace {

// The mode of the grid's edit chain that types a new row column after column.
constexpr uint8_t ModeSaisieNouvelleLigne = 4;

} // namespace

bool EnSaisieSequentielle(const TQuorlinListe& AListe) {
  return AListe.SaisieNouvelleLigne && AListe.ModeEdition == ModeSaisieNouvelleLigne;
}

bool FiltreToucheSaisieSequentielle(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                                    TypeToucheDeValidation& ATouche) {
  TypeToucheDeValidation t = tvAucune;
  if (!FiltreToucheValidation({VK_RETURN, VK_TAB, VK_RIGHT}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, t))
    return false;
  ATouche = tvRetour;
  return true;
}

bool SaisirTexteEnPlaceListe(TQuorlinListe* AListe, int32_t AMaxLength, bool AAutoSelect, bool AAnnulerSiVide,
                             TypeFiltreToucheValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                             String& ATexte, const TypeProcKeyOverride& AControle) {
  if (!AListe) {
    AToucheFinale = tvAucune;
    return false;
  }
  const bool sequentielle = EnSaisieSequentielle(*AListe);
  // The text typed begins where the grid writes the cell's own.
  return SaisirTexteEnPlace(AListe, AListe->RectCelluleEditee, AMaxLength, AAutoSelect, AAnnulerSiVide,
                            sequentielle ? &FiltreToucheSaisieSequentielle : AFiltre, AToucheFinale, ATexte,
                            AControle, !sequentielle, AListe->Marge4());
}

} // namespace Quorlin
