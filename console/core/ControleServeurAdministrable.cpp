/*
 * Shows administered servers as a vertical bar of clickable tiles, with an optional instantiator
 * tile above them. A server's tile subscribes to its server and refreshes its texts on notices;
 * the bar subscribes to the server list, and adds, removes, sorts and places the tiles. A click
 * goes from the tile to the bar's Selectionner, which sets the state of all tiles and then
 * notifies the list's subscribers, the bar among them. Layout depends on the parent's width and
 * the current fonts, so a tile needs its parent, texts and font before its height can be relied
 * on.
 */
#include "console/core/ControleServeurAdministrable.h"

#include "application/TraitementDiffere.h"
#include "common/foundation/ServiceControlManager.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/UtilAffichageListeActions.h"
#include "foundation/EtapesComparaison.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Menus.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/IconeBouclier.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPopupMenu.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(ControleServeurAdministrable, RS_ModifierLibelles, u"Modifier les libellés...")
QL_RESSOURCE(ControleServeurAdministrable, RS_SupprimerServeur, u"Supprimer")

namespace {

constexpr int32_t MargeHautImage = 10;
// Used in both directions: between the rows of a tile, and between the state image and its label.
constexpr int32_t MargeLigne = 3;
constexpr int32_t MargeGaucheNom = 2;
constexpr int32_t EspaceTuiles = 5;

// A name broken into lines at its blanks as the bold face needs them within
// ALargeur: the same lines whether the tile shows it bold (selected, under
// the mouse) or not, where each face broke it at its own places ("Gestion
// des contrôleurs distants" went from two lines to three when selected).
// A word wider than the line stays whole on its own line.
String LignesDuNomEnGras(const TFont& APolice, const String& ANom, int32_t ALargeur) {
  // Nothing is drawn on this bitmap; its canvas only serves to measure text in the bold face.
  TBitmap mesure(1, 1);
  TCanvas& c = *mesure.Canvas();
  c.SetFont(APolice);
  c.Font()->SetStyle(TFontStyles{fsBold});
  String lignes, ligne;
  size_t debut = 0;
  // With "A B" the words start at 0 and 2, then debut becomes 4, past the size of 3, and the loop
  // ends. An empty name takes one pass, finds an empty word and gives an empty result. Repeated
  // blanks also give empty words, which are skipped.
  while (debut <= ANom.size()) {
    size_t fin = ANom.find(u' ', debut);
    if (fin == String::npos) fin = ANom.size();
    const String mot = ANom.substr(debut, fin - debut);
    debut = fin + 1;
    if (mot.empty()) continue;
    if (ligne.empty()) {
      ligne = mot;
    } else if (c.TextWidth(ligne + u" " + mot) <= ALargeur) {
      ligne += u" " + mot;
    } else {
      lignes += (lignes.empty() ? u"" : u"\n") + ligne;
      ligne = mot;
    }
  }
  // The loop writes a line out only when the next word does not fit, so the last one is still
  // pending here.
  if (!ligne.empty()) lignes += (lignes.empty() ? u"" : u"\n") + ligne;
  return lignes;
}

} // namespace

// --- One tile ----------------------------------------------------------------------

TCustomControleServeurAdministrable::TCustomControleServeurAdministrable(TBarreServeursAdministrables* AOwner)
    : TWinControl(AOwner) {
  SetCursor(crHandPoint);
  SetShowHint(true);
  // The images and labels cover much of the tile and receive the mouse themselves, so each passes
  // its click on to the tile.
  auto cliquer = [this](TObjet*) { Click(); };
  FImage = Nouveau<TImageAffichee>(this);
  FImage->SetParent(this);
  FImage->OnClick = cliquer;
  FLabelNom = Nouveau<TQLLabel>(this);
  FLabelNom->SetParent(this);
  FLabelNom->SetAutoSize(true);
  FLabelNom->SetAlignment(taCenter);
  FLabelNom->OnClick = cliquer;
  FImageEtat = Nouveau<TImageAffichee>(this);
  FImageEtat->SetParent(this);
  FImageEtat->OnClick = cliquer;
  FLabelEtat = Nouveau<TQLLabel>(this);
  FLabelEtat->SetParent(this);
  FLabelEtat->SetAutoSize(true);
  FLabelEtat->SetAlignment(taCenter);
  FLabelEtat->OnClick = cliquer;
  // Both labels must exist by now. The tile has no parent yet, so the layout that this call ends
  // with returns at once.
  AppliquerPolice(false);
}

// Stores the links and the image but neither colours nor lays out the tile;
// ConfigurerInstanciateur and ConfigurerServeur do that afterwards, as the colour of an unselected
// tile is read from FBarre.
void TCustomControleServeurAdministrable::ConfigurerControle(TBarreServeursAdministrables* ABarre,
                                                             TEntiteAdministrable* AEntite, const TBitmap* AImage,
                                                             TColor ACouleurSelection) {
  FEntite = AEntite;
  FBarre = ABarre;
  AffecterImage(AImage);
  FCouleurSelection = ACouleurSelection;
}

// Without an image the space stays 48 × 48, so the name below keeps its distance from the top.
void TCustomControleServeurAdministrable::AffecterImage(const TBitmap* AImage) {
  FImage->SetImage(AImage);
  if (AImage)
    FImage->SetBounds(FImage->Left(), FImage->Top(), AImage->Width(), AImage->Height());
  else
    FImage->SetBounds(FImage->Left(), FImage->Top(), 48, 48);
}

// Does nothing when the state is unchanged, so a tile that starts unselected does not get its
// colour from here.
void TCustomControleServeurAdministrable::SetSelectionne(bool ASelectionne) {
  if (ASelectionne == FSelectionne) return;
  FSelectionne = ASelectionne;
  AppliquerPolice(ASelectionne);
  AppliquerCouleur(ASelectionne);
}

// Bold text is wider and may be taller, so each change of face ends with a new layout of the tile.
void TCustomControleServeurAdministrable::AppliquerPolice(bool AActif) {
  for (TQLLabel* label : {FLabelNom, FLabelEtat}) {
    label->Font()->SetColor(AActif ? clBlack : clWhite);
    label->Font()->SetStyle(AActif ? TFontStyles{fsBold} : TFontStyles{});
  }
  Disposer();
}

void TCustomControleServeurAdministrable::AppliquerCouleur(bool ASelectionne) {
  SetColor(ASelectionne ? FCouleurSelection : (FBarre ? FBarre->Color() : clGrayText));
}

// Places everything from top to bottom. With an image 48 high and a name 15 high, the name starts
// at 10 + 48 + 3 = 61; without a state row the height is 61 + 15 + 3 = 79, and a state row 16 high
// adds 3 + 16, giving 98.
void TCustomControleServeurAdministrable::Disposer() {
  if (!Parent()) return;
  const bool etatVisible = FImageEtat->Visible();
  FImage->SetTop(MargeHautImage);
  SetWidth(Parent()->Width());
  FImage->SetLeft((Width() - FImage->Width()) / 2);
  // A name on several lines keeps the bold face's lines in both faces.
  if (FLabelNom->WordWrap() && FEntite)
    FLabelNom->SetCaption(LignesDuNomEnGras(*FLabelNom->Font(), FEntite->Nom(), Width() - MargeGaucheNom));
  // The name on one line, cut with an ellipsis when too long.
  FLabelNom->SetBounds(MargeGaucheNom, FImage->Top() + FImage->Height() + MargeLigne, Width() - MargeGaucheNom,
                       FLabelNom->Height());
  // A name on several lines may take one more in bold (selected, or under
  // the mouse): the tile keeps the taller height, so that the tiles under it
  // stay where they are whichever is selected.
  int32_t hauteurNom = FLabelNom->Height();
  if (FLabelNom->WordWrap()) {
    const TFontStyles style = FLabelNom->Font()->Style();
    // Switches to the other face just to read the label's automatic height in it; the true style
    // is put back right after.
    FLabelNom->Font()->SetStyle(style.Contient(fsBold) ? TFontStyles{} : TFontStyles{fsBold});
    hauteurNom = std::max(hauteurNom, FLabelNom->Height());
    FLabelNom->Font()->SetStyle(style);
  }
  const int32_t ligneEtat = FAvecEtat ? MargeLigne + std::max(FLabelEtat->Height(), FImageEtat->Height()) : 0;
  SetHeight(MargeHautImage + FImage->Height() + MargeLigne + hauteurNom + ligneEtat + MargeLigne);
  if (!FAvecEtat) return;
  // The image and label are centred as one block. In a tile 200 wide, an image of 16 and a label
  // of 60 make 16 + 3 + 60 = 79, so the image goes to (200 - 79) / 2 = 60 and the label to 79. A
  // hidden image takes no room.
  const int32_t decalage = etatVisible ? FImageEtat->Width() + MargeLigne : 0;
  const int32_t largeurLigne = FLabelEtat->Width() + decalage;
  FImageEtat->SetTop(FLabelNom->Top() + FLabelNom->Height() + MargeLigne);
  FImageEtat->SetLeft((Width() - largeurLigne) / 2);
  FLabelEtat->SetTop(FImageEtat->Top());
  FLabelEtat->SetLeft(FImageEtat->Left() + decalage);
}

// A click on the tile already selected does not reach the bar, so subscribers get no notice of a
// change that did not happen.
void TCustomControleServeurAdministrable::Click() {
  TWinControl::Click();
  if (!FSelectionne && FBarre) FBarre->Selectionner(this, true);
}

// The mouse gives a tile the font of a selected one but not its background. A selected tile is
// left alone here and in MouseLeave, otherwise it would lose its bold face when the mouse goes.
void TCustomControleServeurAdministrable::MouseEnter() {
  TWinControl::MouseEnter();
  if (!FSelectionne) AppliquerPolice(true);
}

void TCustomControleServeurAdministrable::MouseLeave() {
  TWinControl::MouseLeave();
  if (!FSelectionne) AppliquerPolice(false);
}

// AEntite must not be null, as its icon and name are read directly. Wrapping is switched on before
// the final layout, because Disposer breaks the name into lines only for a wrapping label.
void TControleInstanciateurServeur::ConfigurerInstanciateur(TBarreServeursAdministrables* ABarre,
                                                            TEntiteAdministrable* AEntite, TColor ACouleurSelection) {
  ConfigurerControle(ABarre, AEntite, GetImageCache(AEntite->Icone()), ACouleurSelection);
  FLabelNom->SetWordWrap(true);
  FLabelNom->SetCaption(AEntite->Nom());
  FAvecEtat = false;
  FImageEtat->SetVisible(false);
  FLabelEtat->SetVisible(false);
  SetHint(String());
  // Its colours as a server's tile has them, selected or not (left to the
  // panel's own, its white name did not read on a light grey).
  AppliquerCouleur(Selectionne());
  AppliquerPolice(Selectionne());
}

// --- A server's tile ---------------------------------------------------------------------

TControleServeurAdministrable::TControleServeurAdministrable(TBarreServeursAdministrables* AOwner)
    : TImplemente(AOwner) {
  FMenu = Nouveau<TQLPopupMenu>(this);
  FActions = Nouveau<TActionList>(this);
  FActionModifierLibelles = Nouveau<TAction>(FActions);
  FActionModifierLibelles->SetActionList(FActions);
  FActionModifierLibelles->SetCaption(Res(RS_ModifierLibelles));
  FActionModifierLibelles->OnExecute = [this](TObjet*) {
    if (FGestion) FGestion->SaisirLibelles();
  };
  // MettreAJourActions runs this just before the menu is built, so the item reflects the server's
  // state at that moment.
  FActionModifierLibelles->OnUpdate = [this](TObjet*) {
    FActionModifierLibelles->SetVisible(!FOcculterModificationLibelles);
    FActionModifierLibelles->SetEnabled(FGestion && !FGestion->EstInaccessible());
  };
  FActionSupprimer = Nouveau<TAction>(FActions);
  FActionSupprimer->SetActionList(FActions);
  FActionSupprimer->SetCaption(Res(RS_SupprimerServeur));
  FActionSupprimer->OnExecute = [this](TObjet*) {
    if (FGestion && FBarre) FBarre->DemanderSuppression(FGestion);
  };
  FActionSupprimer->OnUpdate = [this](TObjet*) {
    if (!FGestion) return;
    if (!FGestion->EstLocal()) {
      FActionSupprimer->SetEnabled(true);
      return;
    }
    // A local controller goes only while it is off or unreachable; the
    // shield tells that removing its unit asks for the administrator's rights.
    FActionSupprimer->SetEnabled(FGestion->EstInaccessible());
    // The shield needs a server with a Windows service identifier, that service installed, and a
    // shield image loaded by the bar; in any other case -1 leaves the item without an image.
    auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(FGestion);
    const bool installe =
        signale && !signale->IdentifiantServiceWindows().empty() &&
        TServiceControlManager::ServiceNTEstInstalle(signale->IdentifiantServiceWindows());
    FActionSupprimer->SetImageIndex(installe && FBarre && FBarre->NumeroImageElevation() >= 0
                                        ? FBarre->NumeroImageElevation()
                                        : -1);
  };
}

// The server would otherwise go on notifying a destroyed tile. The server object must therefore
// still exist when its tile is destroyed.
TControleServeurAdministrable::~TControleServeurAdministrable() {
  if (FGestion)
    FGestion->GetAbonnesGestionServeurAdministre()->Desabonner(static_cast<IAbonneGestionServeurAdministre*>(this));
}

void TControleServeurAdministrable::ConfigurerServeur(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AGestion,
                                                      const TBitmap* AImage, TColor ACouleurSelection,
                                                      bool AOcculterModificationLibelles, bool ASelectionne) {
  ConfigurerControle(ABarre, AGestion, AImage, ACouleurSelection);
  // Null when the entity is of another class: the tile then has no subscription and no state text,
  // and its menu actions do nothing.
  FGestion = dynamic_cast<TGestionServeurAdministre*>(AGestion);
  FAvecEtat = true;
  if (ABarre->Images()) FActions->SetImages(ABarre->Images());
  if (FGestion)
    FGestion->GetAbonnesGestionServeurAdministre()->Abonner(static_cast<IAbonneGestionServeurAdministre*>(this), false);
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  SetSelectionne(ASelectionne);
  // Needed although SetSelectionne comes just before: a new tile is already unselected, so passing
  // False there returns early and would leave it uncoloured.
  AppliquerCouleur(ASelectionne);
  // The texts come before the layout, which measures the labels.
  ActualiserTextes();
  Disposer();
}

void TControleServeurAdministrable::ActualiserTextes() {
  if (!FEntite) return;
  SetHint(FEntite->GetDescription());
  FLabelNom->SetCaption(FEntite->Nom());
  ActualiserEtat();
}

// Changes the image and text but not their places, so the callers lay out the tile afterwards.
void TControleServeurAdministrable::ActualiserEtat() {
  if (!FGestion) return;
  String image;
  String libelle;
  FGestion->GetLibelleEtat(image, libelle);
  const TBitmap* picture = image.empty() ? nullptr : GetImageCache(image);
  FImageEtat->SetImage(picture);
  if (picture) {
    FImageEtat->SetBounds(FImageEtat->Left(), FImageEtat->Top(), picture->Width(), picture->Height());
    FImageEtat->SetVisible(true);
  } else {
    // Hidden, the image no longer shifts the label; at size 0, it no longer counts in the height
    // of the state row.
    FImageEtat->SetVisible(false);
    FImageEtat->SetBounds(FImageEtat->Left(), FImageEtat->Top(), 0, 0);
  }
  FLabelEtat->SetCaption(libelle);
}

// The whole bar is arranged again here, since a new name can move the tile in the sorted order and
// a new height moves the tiles below it.
void TControleServeurAdministrable::SurSignalement(TGestionServeurAdministre*) {
  ActualiserTextes();
  if (FBarre) FBarre->ArrangerControles();
}

void TControleServeurAdministrable::SurChangementEtat(TGestionServeurAdministre*) {
  ActualiserTextes();
  Disposer();
}

void TControleServeurAdministrable::SurModificationLibelles(TGestionServeurAdministre*) {
  ActualiserTextes();
  Disposer();
}

void TControleServeurAdministrable::MettreAJourActions() {
  FActionModifierLibelles->Update();
  FActionSupprimer->Update();
}

// Marking the event as handled keeps the default context menu from opening. The menu is rebuilt
// each time: old items are deleted from the last one, as each deletion shortens the list, and the
// actions are updated before the items are made from them.
void TControleServeurAdministrable::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  AHandled = true;
  while (FMenu->Items()->Count() > 0) delete FMenu->Items()->Items(FMenu->Items()->Count() - 1);
  MettreAJourActions();
  TUtilAffichageListeActions::ConstruireMenu(FActions, FMenu->Items(), true);
  // The mouse position is relative to the tile, while Popup expects screen coordinates.
  const TPoint point = ClientToScreen(AMousePos);
  FMenu->Popup(point.X, point.Y);
}

// --- The bar -----------------------------------------------------------------------------

TBarreServeursAdministrables::TBarreServeursAdministrables(TComponent* AOwner) : TImplemente(AOwner) {
  // The colour of the panel it fills: the tiles not selected take it.
  SetParentColor(true);
  // Both arrows share one handler, and Defiler tells them apart by the sender. They stay hidden
  // until ArrangerControles finds that the tiles do not fit.
  auto creerFleche = [this](const char16_t* ANom) {
    auto* bouton = Nouveau<TQLFlatBoutonImage>(this);
    bouton->SetParent(this);
    bouton->SetVisible(false);
    bouton->SetImagePng(ANom);
    bouton->OnClick = [this](TObjet* ASender) { Defiler(ASender); };
    return bouton;
  };
  FBoutonHaut = creerFleche(u"ConsoleFlecheHautRuvuvere");
  FBoutonBas = creerFleche(u"ConsoleFlecheBasRuvuvere");
  // The shield is loaded only for a user who is not a member of the administrators; for a member
  // FImages is not created here, and ConfigurerServeur then gives the actions no image list.
  if (!EstMembreAdministrateurs()) {
    FImages = Nouveau<TImageList>(this);
    TBitmap bouclier;
    if (ChargerIconeBouclier(&bouclier)) FNumeroImageElevation = FImages->Add(bouclier);
  }
}

// Unsubscribes first, so that no notice from the server list reaches the bar while its tiles are
// being destroyed.
TBarreServeursAdministrables::~TBarreServeursAdministrables() {
  if (FGestionServeurs)
    FGestionServeurs->GetAbonnes()->Desabonner(static_cast<IAbonneGestionServeursAdministres*>(this));
  delete FControleInstanciateur;
  FControleInstanciateur = nullptr;
  FControles.clear();
}

// Works once: a second call, or one without a server list, changes nothing. The settings are
// stored before any tile is created because AjouterControle and CreerControleInstanciateur read
// them.
void TBarreServeursAdministrables::InitialiserBarre(TColor ACouleurFond, IGestionServeursAdministres* AGestionServeurs,
                                                    IGestionTraitementDiffere* AGestionTraitementDiffere,
                                                    bool AOcculterModificationLibelles, int32_t AHauteurBarreOutils) {
  if (FGestionServeurs || !AGestionServeurs) return;
  FCouleurFond = ACouleurFond;
  FGestionServeurs = AGestionServeurs;
  FGestionTraitementDiffere = AGestionTraitementDiffere;
  FHauteurBarreOutils = AHauteurBarreOutils;
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  const auto serveurs = FGestionServeurs->GetServeurs();
  // The instantiator is selected at once only when there are no servers. Otherwise the server
  // tiles are added unselected, and ArrangerControles selects the first one by name.
  if (FGestionServeurs->GetEntiteInstanciateurServeurs()) CreerControleInstanciateur(serveurs.empty());
  FGestionServeurs->GetAbonnes()->Abonner(static_cast<IAbonneGestionServeursAdministres*>(this), false);
  for (TGestionServeurAdministreSignale* serveur : serveurs) AjouterControle(serveur, false);
  ArrangerControles();
}

// The tile stays hidden until ArrangerControles places it, so the caller must arrange the bar
// afterwards. The parent is set before ConfigurerServeur, whose layout needs its width. If the
// identifier is already in the map, the new tile replaces and destroys the old one.
void TBarreServeursAdministrables::AjouterControle(TEntiteAdministrable* AGestion, bool ASelectionner) {
  auto controle = std::unique_ptr<TControleServeurAdministrable>(Nouveau<TControleServeurAdministrable>(this));
  controle->SetVisible(false);
  controle->SetParent(this);
  controle->ConfigurerServeur(this, AGestion, GetImageCache(AGestion->Icone()), FCouleurFond,
                              FOcculterModificationLibelles, false);
  // Taken before the move, which leaves controle empty.
  TControleServeurAdministrable* tuile = controle.get();
  FControles[AGestion->IdentifiantUnique()] = std::move(controle);
  if (ASelectionner) Selectionner(tuile, true);
}

void TBarreServeursAdministrables::CreerControleInstanciateur(bool ASelectionner) {
  FControleInstanciateur = Nouveau<TControleInstanciateurServeur>(this);
  FControleInstanciateur->SetVisible(false);
  FControleInstanciateur->SetParent(this);
  FControleInstanciateur->ConfigurerInstanciateur(this, FGestionServeurs->GetEntiteInstanciateurServeurs(),
                                                  FCouleurFond);
  if (ASelectionner) Selectionner(FControleInstanciateur, true);
}

// Sorts by the caption shown, letter case aside, so a tile's texts must be up to date before this
// runs. Tiles with equal names keep the order in which the map gives them.
std::vector<TControleServeurAdministrable*> TBarreServeursAdministrables::ControlesTries() const {
  std::vector<TControleServeurAdministrable*> tries;
  for (const auto& [identifiant, controle] : FControles) tries.push_back(controle.get());
  std::stable_sort(tries.begin(), tries.end(), [](auto* AGauche, auto* ADroite) {
    int32_t resultat = 0;
    ComparerTexteSansCasse(AGauche->LabelNom()->Caption(), ADroite->LabelNom()->Caption(), resultat);
    return resultat < 0;
  });
  return tries;
}

TControleServeurAdministrable* TBarreServeursAdministrables::Controle(const String& AIdentifiant) const {
  const auto it = FControles.find(AIdentifiant);
  return it == FControles.end() ? nullptr : it->second.get();
}

void TBarreServeursAdministrables::Resize() {
  TWinControl::Resize();
  ArrangerControles();
}

// Three tiles of 98 in a bar 600 high without an instantiator start at 120 and need 5 + 294 = 299
// of the 480 left, so no arrows appear. Five need 495, so scrolling starts; with arrows 20 high
// the tiles begin at 140 and four fit, at 140, 243, 346 and 449.
void TBarreServeursAdministrables::ArrangerControles() {
  int32_t y = Height() / 5;
  if (FControleInstanciateur) {
    FControleInstanciateur->SetTop(FHauteurBarreOutils);
    FControleInstanciateur->SetLeft(0);
    FControleInstanciateur->Disposer();
    FControleInstanciateur->SetVisible(true);
    y = FControleInstanciateur->Top() + FControleInstanciateur->Height() + EspaceTuiles;
  }
  const std::vector<TControleServeurAdministrable*> tries = ControlesTries();
  int32_t necessaire = EspaceTuiles;
  for (TControleServeurAdministrable* tuile : tries) {
    // Each height must be computed before it is added up, as a change of width or text may have
    // altered it.
    tuile->Disposer();
    necessaire += tuile->Height();
  }
  const bool defilement = necessaire > Height() - y;
  if (defilement) {
    FBoutonHaut->SetVisible(true);
    FBoutonHaut->SetBounds((Width() - FBoutonHaut->Width()) / 2, y, FBoutonHaut->Width(), FBoutonHaut->Height());
    y += FBoutonHaut->Height();
    FBoutonBas->SetVisible(true);
    // Held above the visible area for now; the loop below moves it under each tile it places, so
    // it ends up after the last one.
    FBoutonBas->SetBounds((Width() - FBoutonBas->Width()) / 2, -10, FBoutonBas->Width(), FBoutonBas->Height());
  } else {
    // Goes back to the first tile, otherwise those scrolled past earlier would stay hidden
    // although there is now room.
    FPremierVisible = 0;
    FBoutonHaut->SetVisible(false);
    FBoutonBas->SetVisible(false);
  }
  int32_t dernierPlace = 0;
  for (size_t i = 0; i < tries.size(); ++i) {
    TControleServeurAdministrable* tuile = tries[i];
    // Hides the tiles before the scroll position and, when scrolling, those that would leave no
    // room for the lower arrow.
    if (static_cast<int32_t>(i) < FPremierVisible ||
        (defilement && y + tuile->Height() + FBoutonBas->Height() >= Height())) {
      tuile->SetVisible(false);
      continue;
    }
    tuile->SetTop(y);
    tuile->SetLeft(0);
    tuile->SetVisible(true);
    y += tuile->Height() + EspaceTuiles;
    dernierPlace = static_cast<int32_t>(i);
    FBoutonBas->SetTop(y);
  }
  // The arrows are enabled only while tiles remain in their direction. Defiler does not check its
  // bounds, so this is what keeps FPremierVisible from going below 0 or past the end.
  FBoutonHaut->SetEnabled(FPremierVisible > 0);
  FBoutonBas->SetEnabled(dernierPlace < static_cast<int32_t>(tries.size()) - 1);

  // Covers the first display and the removal of the selected tile: the bar falls back on the first
  // server by name, or on the instantiator when no server is left.
  const bool selection = std::any_of(tries.begin(), tries.end(), [](auto* ATuile) { return ATuile->Selectionne(); }) ||
                         (FControleInstanciateur && FControleInstanciateur->Selectionne());
  if (!selection) {
    if (!tries.empty())
      Selectionner(tries.front(), true);
    else if (FControleInstanciateur)
      Selectionner(FControleInstanciateur, true);
  }
}

// Leaves AControle as the only selected tile. Going from A to B reports A as the old entity and B
// as the new one; when no tile was selected, the old entity is null. ANotifier is False when the
// change comes from the subscribers' notice, so that it is not sent out again.
void TBarreServeursAdministrables::Selectionner(TCustomControleServeurAdministrable* AControle, bool ANotifier) {
  std::vector<TCustomControleServeurAdministrable*> tuiles;
  for (const auto& [identifiant, controle] : FControles) tuiles.push_back(controle.get());
  if (FControleInstanciateur) tuiles.push_back(FControleInstanciateur);
  TEntiteAdministrable* ancienne = nullptr;
  TEntiteAdministrable* nouvelle = nullptr;
  for (TCustomControleServeurAdministrable* tuile : tuiles) {
    // Read before SetSelectionne, which would erase the old state.
    if (tuile->Selectionne()) ancienne = tuile->Entite();
    tuile->SetSelectionne(tuile == AControle);
    if (tuile->Selectionne()) nouvelle = tuile->Entite();
  }
  if (ANotifier && FGestionServeurs)
    FGestionServeurs->GetAbonnes()->Invocateur()->SurChangementServeurActif(ancienne, nouvelle, true);
}

void TBarreServeursAdministrables::Defiler(TObjet* ASender) {
  FPremierVisible += ASender == FBoutonHaut ? -1 : 1;
  ArrangerControles();
}

void TBarreServeursAdministrables::ActualiserControle(const String& AIdentifiant, TEntiteAdministrable*) {
  if (TControleServeurAdministrable* tuile = Controle(AIdentifiant)) tuile->ActualiserTextes();
}

// Hands the removal over as a deferred task. The request comes from an action owned by the tile,
// and SurSuppressionServeur destroys that tile when the server goes.
void TBarreServeursAdministrables::DemanderSuppression(TGestionServeurAdministre* AGestion) {
  auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(AGestion);
  if (!signale || !FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereSupprimerServeur>(FGestionServeurs.Get(), signale, true),
                                     true);
}

// A server just added becomes the selected one, and subscribers are told before its tile is
// placed.
void TBarreServeursAdministrables::SurAjoutServeur(TGestionServeurAdministreSignale* AGestion) {
  AjouterControle(AGestion, true);
  ArrangerControles();
}

// AGestion must still be a live object here: its identifier is read, and erasing the tile
// unsubscribes from it.
void TBarreServeursAdministrables::SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) {
  if (!AGestion) return;
  const auto it = FControles.find(AGestion->IdentifiantUnique());
  if (it == FControles.end()) return;
  FControles.erase(it);
  ArrangerControles();
}

// Also receives the notices that Selectionner sends itself; the tile is then already selected and
// nothing more happens. An entity without a server tile, such as the instantiator, is not found in
// the map and leaves the selection as it is.
void TBarreServeursAdministrables::SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* ANouvelleGestion,
                                                             bool) {
  if (!ANouvelleGestion) return;
  TControleServeurAdministrable* tuile = Controle(ANouvelleGestion->IdentifiantUnique());
  if (tuile && !tuile->Selectionne()) Selectionner(tuile, false);
}

} // namespace Quorlin
