/*
 * Gives each display of an entity its access check and draws the main window's vertical strip of
 * tabs. An activation first passes through the check set up by the display's constructor; the
 * strip then resolves which page the tab stands for and hands it to OnChangementAffichage. The tab
 * measures itself from its picture and a three-line text zone, and paints a background, then the
 * picture, then the text. The three state pictures belong to the display, and the tab reads them
 * again at each paint.
 */
#include "console/core/MoteurAffichageAS.h"

#include "console/core/EntiteAdministrable.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLGestionPngImage.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// --- Displays ----------------------------------------------------------------------

TAffichageAS::TAffichageAS(TCollectionAffichage* ACollection, const String& AIdentifiant, TEntiteAdministrable* AEntite)
    : TObjetAffichage(ACollection, AIdentifiant), Entite(AEntite) {
  // The hook captures this, so it must not outlive the display it belongs to.
  OnAvantActivation = [this](TObjetAffichage*, bool AInteractif, bool& AAccepter) {
    VerifierAcces(AInteractif, AAccepter);
  };
}

// A non-interactive activation is accepted without asking anything. An interactive one needs an
// entity whose Authentifier succeeds; with a null entity it is refused.
void TAffichageAS::VerifierAcces(bool AInteractif, bool& AAccepter) {
  AAccepter = AInteractif ? (Entite && Entite->Authentifier()) : true;
}

TOngletAS::TOngletAS(TCollectionAffichage* ACollection, const String& AIdentifiant, TEntiteAdministrable* AEntite)
    : TAffichageAS(ACollection, AIdentifiant, AEntite) {
  // Created empty: until a visible display is added to it, PageActivee shows the tab's own page.
  SetSousCollection(Nouveau<TCollectionAffichage>(this));
}

// Defined here, where TQLPngImage is a complete type: the header only declares it, and the
// unique_ptr members need the full class to delete it.
TOngletAS::~TOngletAS() = default;

// An empty name drops the three pictures, which makes TailleImage return 0 x 0 and moves the text
// to the left margin.
void TOngletAS::SetImage(const String& ANom) {
  if (ANom.empty()) {
    FImageNormale.reset();
    FImageInactive.reset();
    FImageActive.reset();
    return;
  }
  // Picture objects already there are kept and refilled, so a second call changes their content
  // and not their address.
  for (auto* image : {&FImageNormale, &FImageInactive, &FImageActive})
    if (!*image) image->reset(Nouveau<TQLPngImage>());
  std::unique_ptr<TQLPngImage> complete(Nouveau<TQLPngImage>());
  complete->LoadFromResourceNameNoDPI(ANom);
  // The states sit in the resource in a fixed order out of three: 0 normal, 1 inactive, 2 active.
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FImageNormale, *complete, 0, 3);
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FImageInactive, *complete, 1, 3);
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FImageActive, *complete, 2, 3);
}

// --- The vertical strip --------------------------------------------------------------

TQLControleCollectionAffichageAS::TQLControleCollectionAffichageAS(TComponent* AOwner)
    : TQLControleCollectionAffichage(AOwner) {
  // Must be set before a collection is bound, since SetCollection creates the tabs through this
  // function.
  FClasseOnglet = [](TQLControleCollectionAffichage* AControle, TObjetAffichage* AObjet) -> TGraphicTab* {
    return Nouveau<TGraphicOngletAS>(AControle, AObjet);
  };
  SetOrientation(TOrientationGraphicTab::OGT_Vertical);
}

// The base class raises OnPageActivate first; the page to show is worked out and announced after
// it.
void TQLControleCollectionAffichageAS::PageActivee(TGraphicTab* AOnglet, bool AInitiale) {
  TQLControleCollectionAffichage::PageActivee(AOnglet, AInitiale);
  Invalidate();
  TObjetAffichage* cible = AOnglet->ObjetAffichage();
  if (auto* onglet = dynamic_cast<TOngletAS*>(cible))
    if (TCollectionAffichage* sous = onglet->SousCollection(); sous && sous->NombreVisibles() > 0)
      cible = sous->ObjetAffichageCourant();
  // The cast gives null when the target is not a TAffichageAS or when the sub-collection has no
  // current display, so the handler must accept null.
  if (OnChangementAffichage) OnChangementAffichage(this, dynamic_cast<TAffichageAS*>(cible));
  Arranger();
}

// --- Its tab ---------------------------------------------------------------------------

TSize TGraphicOngletAS::TailleImage() const {
  auto* onglet = dynamic_cast<TOngletAS*>(ObjetAffichage());
  if (!onglet || !onglet->ImageNormale()) return TSize{0, 0};
  return TSize{onglet->ImageNormale()->Width(), onglet->ImageNormale()->Height()};
}

TRect TGraphicOngletAS::ZoneTexteAS(const String&) {
  // TextHeight measures with the canvas font, and LongueurIdeale comes here outside any painting,
  // so the font has to be set first.
  PreparerPolice();
  // Without an image the text keeps off the rounded face's left edge.
  const int32_t gauche = std::max(static_cast<int32_t>(std::trunc(TailleImage().cx * 1.1)), ValeurAuDPI(6));
  // Three text lines high, whatever the text: with a line of 16 the zone is 48 high. A picture 40
  // wide puts its left edge at 44.
  return Rect(gauche, 0, Width(), 3 * Canvas()->TextHeight(u"0"));
}

// In a vertical strip the length is a height. A picture 48 high gives 52 (52.8 truncated); against
// a text zone of 48 the result is 52.
int32_t TGraphicOngletAS::LongueurIdeale(int32_t AMode) {
  return std::max(static_cast<int32_t>(std::trunc(TailleImage().cy * 1.1)), ZoneTexteAS(LibellePourMode(AMode)).Height());
}

void TGraphicOngletAS::DessinerFond() {
  Canvas()->Brush()->SetColor(GetCouleurFond());
  Canvas()->FillRect(ClientRect());
  DessinerImage();
}

// The whole rectangle is filled with the background colour first, because the rounded shape leaves
// its corners uncovered.
void TGraphicOngletAS::DessinerFondArrondi(TColor ACouleur) {
  Canvas()->Brush()->SetColor(GetCouleurFond());
  Canvas()->FillRect(ClientRect());
  Canvas()->Brush()->SetColor(ACouleur);
  Canvas()->Pen()->SetColor(ACouleur);
  RoundSideRectangleGDIPlus(*Canvas(), ClientRect(), 3, ValeurAuDPI(8), 255);
  DessinerImage();
}

void TGraphicOngletAS::DessinerFondActif() { DessinerFondArrondi(Controle()->JeuxCouleurs().CouleurFoncee); }

void TGraphicOngletAS::DessinerFondSurvol() { DessinerFondArrondi(Controle()->JeuxCouleurs().CouleurClaire); }

// Only the font name follows the tab's own font; size, style and colours are fixed here, for
// measuring as well as for painting.
void TGraphicOngletAS::PreparerPolice() {
  TFont* police = Canvas()->Font();
  police->SetName(Font()->Name());
  police->SetColor(EstActif() ? clWhite : EchelleGris[8]);
  police->SetStyle({});
  police->SetSize(10);
}

// Disabled wins over active, and a hovered tab uses the active picture. A display that is not a
// TOngletAS has no picture.
void TGraphicOngletAS::DessinerImage() {
  auto* onglet = dynamic_cast<TOngletAS*>(ObjetAffichage());
  if (!onglet) return;
  TQLPngImage* image = nullptr;
  if (!Enabled() || !Controle()->Enabled())
    image = onglet->ImageInactive();
  else if (EstActif() || Survole())
    image = onglet->ImageActive();
  else
    image = onglet->ImageNormale();
  if (image) DessinerImageAlignee(*Canvas(), ClientRect(), image, taLeftJustify, taVerticalCenter);
}

void TGraphicOngletAS::DessinerTexte() {
  // A clear brush lets the background and the picture show through behind the letters.
  Canvas()->Brush()->SetStyle(bsClear);
  PreparerPolice();
  const TRect zone = ZoneTexteAS(ObjetAffichage()->Libelle);
  DessinerTexteAjuste(*Canvas(), zone, Libelle(), 0, TypeOptionsTexte{}, clNone);
}

} // namespace Quorlin
