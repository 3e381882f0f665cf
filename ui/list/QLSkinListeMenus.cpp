// The outer list's context menu and its model, the buttons screens add to
// its bars, the check column and zoom switches, what it tells the
// developer tools.
#include "ui/controls/QLPopupMenu.h"
#include "ui/html/I_InfoDebug.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/MenuContextuel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

// The menu is made on the first call and handed to the inner list at that moment, if there is one;
// later calls return the same object.
TQLPopupMenu* TQLCustomSkinListe::GetMenuPopup() {
  if (!FMenuPopup) {
    FMenuPopup = Nouveau<TQLPopupMenu>(this);
    if (FListe) FListe->PopupMenu = FMenuPopup;
  }
  return FMenuPopup;
}

// Asking for the model also creates the popup it works on. The shared pointer stays here, so
// callers must not delete what they get.
TMenuContextuel* TQLCustomSkinListe::GetMenuContextuel() {
  if (!FMenuContextuel) FMenuContextuel = std::make_shared<TMenuContextuel>(GetMenuPopup());
  return FMenuContextuel.get();
}

TQLSkinListeBoutonImage* TQLCustomSkinListe::AjouterBouton(bool ABarreVerticale, int32_t APosition) {
  TQLAscenseurListe* barre = ABarreVerticale ? static_cast<TQLAscenseurListe*>(FAscenseurV)
                                             : static_cast<TQLAscenseurListe*>(FAscenseurH);
  TQLSkinListeBoutonImage* b = TQLSkinListeBoutonImage::CreateBouton(Externe(), false);
  // Keeps the button out of the Tab order.
  b->SetTabStop(false);
  barre->AjouterBoutonSupplementaire(b, APosition);
  // The bar is laid out again once the button has joined it, so that the new button gets its
  // place.
  barre->Disposer();
  return b;
}

bool TQLCustomSkinListe::GetAvecColonneCoche() const { return FListe->AvecColonneCoche; }

void TQLCustomSkinListe::SetAvecColonneCoche(bool A) {
  FListe->AvecColonneCoche = A;
  // The check column needs a fixed column: 0 becomes 1, while 3 stays 3. Switching it off leaves
  // the fixed columns as they are.
  if (A) FListe->SetFixedCols(std::max(FListe->FixedCols(), 1));
  // No repaint is asked for while updates are locked.
  if (!VerrouMiseAJour()) Invalidate();
}

void TQLCustomSkinListe::SetAvecZoom(bool A) {
  FListe->ZoomAutorise = A;
  FAscenseurH->MettreAJourVisibilite();
}

// Adds to the dictionary built by the base class. It is not a pure read: it may create the context
// menu, and it runs that menu's handlers.
std::unique_ptr<TypeDicoDebug> TQLCustomSkinListe::InfosDebug() {
  std::unique_ptr<TypeDicoDebug> dico = THerite::InfosDebug();
  using G = TypeDebugGenerique;
  if (HauteursTitresLibres) dico->Ajouter(G::dgInfos, u"Calcul automatique des hauteurs titre désactivé");
  if (NombreLignesFixesBas() > 0)
    dico->Ajouter(G::dgInfos, u"<div>" + IntToStr(NombreLignesFixesBas()) + u" FixedBottomRows</div>");
  if (NombreColonnesFixesDroite() > 0) {
    String t = u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>";
    // The rank shown starts at 1. A fixed column without column information still gets its row,
    // with blank name and title and an empty rectangle, so the ranks stay in step.
    for (int32_t i = 0; i < NombreColonnesFixesDroite(); ++i) {
      const TypeFixedRightCol& c = ColonneFixeDroite(i);
      const TAbstractInfoColonne* col = c.InfoColonne;
      t += u"<tr><td>" + IntToStr(i + 1) + u"</td><td>" + (col ? EncoderTexteHtml(col->Nom) : String()) +
           u"</td><td>" + (col ? EncoderTexteHtml(col->TitreLong) : String()) + u"</td><td>" + IntToStr(c.ColWidth()) +
           u"</td><td>" + RectEnTexte(col ? col->DisplayRect() : TRect{}) + u"</td></tr>";
    }
    dico->Ajouter(G::dgInfosColonnes, t + u"</table>");
  }
  dico->Ajouter(G::dgInfos, u"NombreTris: " + IntToStr(NombreTris()));
  // Sort levels count from 1, unlike the column index above.
  for (int32_t niveau = 1; niveau <= NombreTris(); ++niveau)
    dico->Ajouter(G::dgInfos, u"- Tri" + IntToStr(niveau) + u" : " + EncoderTexteHtml(GetNomColonneTri(niveau)));
  // The menu as it would open now.
  TQLPopupMenu* menu = GetMenuPopup();
  // The handlers run in this order before the description, so that it includes the entries they
  // add or change; whatever they do to the menu remains afterwards.
  if (menu->OnPopup) menu->OnPopup(menu);
  if (menu->OnInitBeforePopup) menu->OnInitBeforePopup(menu);
  dico->Ajouter(G::dgInfosMenu, TQLPopupMenu::DecrireEnHtml(menu));
  return dico;
}

} // namespace Quorlin
