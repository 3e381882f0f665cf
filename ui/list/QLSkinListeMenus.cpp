// The outer list's context menu and its model, the buttons screens add to
// its bars, the check column and zoom switches.
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/MenuContextuel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

TQLPopupMenu* TQLCustomSkinListe::GetMenuPopup() {
  if (!FMenuPopup) {
    FMenuPopup = Nouveau<TQLPopupMenu>(this);
    if (FListe) FListe->PopupMenu = FMenuPopup;
  }
  return FMenuPopup;
}

TMenuContextuel* TQLCustomSkinListe::GetMenuContextuel() {
  if (!FMenuContextuel) FMenuContextuel = std::make_shared<TMenuContextuel>(GetMenuPopup());
  return FMenuContextuel.get();
}

TQLSkinListeBoutonImage* TQLCustomSkinListe::AjouterBouton(bool ABarreVerticale, int32_t APosition) {
  TQLAscenseurListe* barre = ABarreVerticale ? static_cast<TQLAscenseurListe*>(FAscenseurV)
                                             : static_cast<TQLAscenseurListe*>(FAscenseurH);
  TQLSkinListeBoutonImage* b = TQLSkinListeBoutonImage::CreateBouton(Externe(), false);
  b->SetTabStop(false);
  barre->AjouterBoutonSupplementaire(b, APosition);
  barre->Disposer();
  return b;
}

bool TQLCustomSkinListe::GetAvecColonneCoche() const { return FListe->AvecColonneCoche; }

void TQLCustomSkinListe::SetAvecColonneCoche(bool A) {
  FListe->AvecColonneCoche = A;
  if (A) FListe->SetFixedCols(std::max(FListe->FixedCols(), 1));
  if (!VerrouMiseAJour()) Invalidate();
}

void TQLCustomSkinListe::SetAvecZoom(bool A) {
  FListe->ZoomAutorise = A;
  FAscenseurH->MettreAJourVisibilite();
}

} // namespace Quorlin
