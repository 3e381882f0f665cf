/*
 * Builds the console's main window and keeps its banner, menus, page and lock screen in step with
 * the entity held in FEntiteCourante. Switches and page changes mostly arrive as deferred tasks,
 * which wait while an input or another page change is under way. A switch ends in
 * SurChangementServeurActif, which tears down what the old entity brought before building for the
 * new one, and a page change ends in AfficherAffichage. InitialiserServices has to run before
 * ConfigurerAffichage, which reads the services it stores, and both before the window shows,
 * because DoShow hands their results to the bar.
 */
#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/ListeServeursADistanceAS.h"
#include "application/MessageSimple.h"

#include "application/TraitementDiffere.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsAdminServeur.h"
#include "console/core/AssistanceEcransPrincipaux.h"
#include "console/core/ControleServeurAdministrable.h"
#include "console/core/Fiche.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/MenuQuorlin.h"
#include "application/DeclarationsServicesControleur.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/ImageAffichee.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/IconeBouclier.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Bitmap.h"
#include "console/core/MoteurAffichageAS.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "console/core/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"
#include "console/core/TuningEcranPrincipaux2022.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Menus.h"
#include "foundation/EtapesComparaison.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/I_GestionSkin.h"
#include "ui/base/I_MonsieurFiche.h"
#include "security/SessionsClientsHttp.h"
#include "platform/sync/Attente.h"
#include "platform/xml/EchappementXml.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(FichePrincipaleAdminServeur, RS_CmdFichier, u"Fichier")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_LienRetabliNouvelleConnexion,
             u"Le lien avec le contrôleur est établi : identifiez-vous pour reprendre son administration.")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_CmdConfiguration, u"Configuration")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_AjouterServeur, u"Ajouter un serveur...")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_ErreurInstallation_S,
             u"Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous les services systemd %s "
             u"avant de relancer l'installation.")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_AucunMessageDisponible, u"Aucun message n'est actuellement disponible")
QL_RESSOURCE(FichePrincipaleAdminServeur, RS_ControleurGardePourLAdministrationADistance_S,
             u"Le contrôleur « %s » est ajouté à la liste des contrôleurs administrés à distance. Cette console "
             u"administre les contrôleurs de ce poste : pour l'administrer, lancez « bash scripts/run-console.sh "
             u"INSTALLATION_ADMINADISTANCE » puis rouvrez la console.")

namespace {

// Caption of the window until InitialiserServices runs, and afterwards too when no
// IInformationApplication is given: TitreApplication falls back on it.
constexpr char16_t TitreFenetre[] = u"Administration serveur Orvik";

// A menu item placed by group, as the merge orders them.
class TMenuItemGroupe : public TMenuItem {
  QL_CLASSE(TMenuItemGroupe, TMenuItem)
public:
  using TMenuItem::TMenuItem;
  // ComparerMenus keeps only the low byte of this value, so groups are meaningful from 0 to 255:
  // 256 would sort like 0.
  int32_t GroupIndex = 0;
};

// A plain TMenuItem carries no group and counts as 0, so it sorts before everything placed in
// group 1 or above.
int32_t GroupeDe(const TMenuItem* AItem) {
  const auto* groupe = dynamic_cast<const TMenuItemGroupe*>(AItem);
  return groupe ? groupe->GroupIndex : 0;
}

// An item counts as clickable through its own handler or through its action's. Submenus made by
// AjouterMenus pass this test thanks to the empty OnExecute of TActionVerifierFilsVisible;
// otherwise ComparerMenus would take them, still childless when placed, for inert items and put
// them at the head of their group.
bool AGestionnaireClic(const TMenuItem* AItem) {
  if (AItem->OnClick) return true;
  const TCustomAction* action = AItem->Action();
  return action && action->OnExecute;
}

// -1 when X goes before C: group first (unsigned byte order), then the
// separator, then an item that neither clicks nor holds children, then the
// caption in the locale's case-insensitive order.
int32_t ComparerMenus(const TMenuItem* X, int32_t AGroupeX, const TMenuItem* C) {
  // The cast gives the unsigned byte order: 125 goes before 200, and a group of -1 becomes 255 and
  // goes last.
  const auto gx = static_cast<uint8_t>(AGroupeX);
  const auto gc = static_cast<uint8_t>(GroupeDe(C));
  if (gx != gc) return gx < gc ? -1 : 1;
  // A new separator goes ahead of the whole group, even of a separator already there. The item
  // inserted after it in the same group then falls through to the next test and lands behind it,
  // which is how AjouterMenus gets a line above its entry.
  if (X->EstSeparateur()) return -1;
  if (C->EstSeparateur()) return 1;
  if (!AGestionnaireClic(X) && X->Count() == 0) return -1;
  if (!AGestionnaireClic(C) && C->Count() == 0) return 1;
  // Equal captions give 0, and InsererMenu stops only on a negative result, so an item with the
  // same group and caption as an existing one is placed after it.
  int32_t c = 0;
  ComparerTexteSansCasse(X->Caption(), C->Caption(), c);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// A top-level item's children shown under its toolbar button: they go into
// this menu while it shows and back to their item when it closes (before
// the chosen one clicks).
class TMenuDeroule : public TPopupMenu {
  QL_CLASSE(TMenuDeroule, TPopupMenu)
public:
  using TPopupMenu::TPopupMenu;
  // Children still borrowed from another item are given back first: FItem is about to be
  // overwritten, and with it the only record of where they belong. While this menu is open AItem
  // has no children, so code that walks the main menu at that moment finds it empty.
  void Derouler(TMenuItem* AItem, TControl* ABouton) {
    Rendre();
    FItem = AItem;
    // Each pass takes the child at index 0 and the rest move up, so the order is kept: A, B, C
    // arrive here as A, B, C.
    while (AItem->Count() > 0) {
      TMenuItem* fils = AItem->Items(0);
      AItem->Remove(fils);
      Items()->Add(fils);
    }
    // The point (0, height) of the button is its lower left corner, so the menu opens right under
    // it.
    const TPoint point = ABouton->ClientToScreen(TPoint{0, ABouton->Height()});
    Popup(point.X, point.Y);
  }
  ~TMenuDeroule() override { Rendre(); }

protected:
  void DoFermeture() override { Rendre(); }

private:
  // Gives the children back in their order. FItem is null when nothing is borrowed, which lets
  // Derouler, the closing and the destructor all call this without checking, and makes a second
  // call do nothing.
  void Rendre() {
    if (!FItem) return;
    while (Items()->Count() > 0) {
      TMenuItem* fils = Items()->Items(0);
      Items()->Remove(fils);
      FItem->Add(fils);
    }
    FItem = nullptr;
  }
  TMenuItem* FItem = nullptr;
};

// A merged submenu: shown only while one of its children is.
class TActionVerifierFilsVisible : public TAction {
  QL_CLASSE(TActionVerifierFilsVisible, TAction)
public:
  TActionVerifierFilsVisible(TComponent* AOwner, const String& ACaption) : TAction(AOwner), FCaptionMemorisee(ACaption) {
    SetCaption(ACaption);
    // Does nothing when clicked, but must exist: AGestionnaireClic looks for it when the submenu
    // is sorted among its neighbours.
    OnExecute = [](TObjet*) {};
    OnUpdate = [this](TObjet*) { Verifier(); };
  }
  void SetMenuItem(TMenuItem* AItem) { FMenuItem = AItem; }

private:
  // Runs at each update of the action. Until SetMenuItem has been called, or while the submenu has
  // no children, it only restores the caption and leaves the visibility alone.
  void Verifier() {
    SetCaption(FCaptionMemorisee);
    if (!FMenuItem || FMenuItem->Count() == 0) return;
    bool visible = false;
    for (int32_t i = 0; i < FMenuItem->Count(); ++i) {
      TMenuItem* fils = FMenuItem->Items(i);
      // The child's own action is refreshed first, since its visibility may depend on it. For a
      // nested submenu this comes back to Verifier one level down, so the answer rises from the
      // deepest level. The loop does not stop at the first visible child, so that all of them are
      // refreshed.
      fils->InitiateAction();
      if (fils->Visible() && !fils->EstSeparateur()) visible = true;
    }
    if (visible == Visible()) return;
    SetVisible(visible);
    // Showing or hiding this submenu can leave two separators side by side in its parent, so the
    // lines are worked out again, but only when the visibility really changed.
    if (TMenuItem* parent = FMenuItem->Parent()) parent->RethinkLines();
  }

  String FCaptionMemorisee;
  TMenuItem* FMenuItem = nullptr;
};

// --- Deferred tasks ------------------------------------------------------------

namespace {

// The common gate of the tasks that touch the window: given up when the application ends, held
// while an input is open or a page is being changed, run otherwise. Holding matters because
// running would delete controls that are still in use.
TypeEtatTraitementDiffere EtatAttenteFenetre(bool ATerminaison, const TFormePrincipaleAdminServeur* AForme) {
  if (ATerminaison) return TypeEtatTraitementDiffere::etdAbandonner;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || AForme->ChangementEnCours())
    return TypeEtatTraitementDiffere::etdAttendre;
  return TypeEtatTraitementDiffere::etdExecuter;
}

} // namespace

class TTraitementDiffereChangementServeurAdministre : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereChangementServeurAdministre, TTraitementDiffere)
public:
  TTraitementDiffereChangementServeurAdministre(TGestionServeurAdministreSignale* AGestion,
                                                TFormePrincipaleAdminServeur* AForme)
      : FGestion(AGestion), FForme(AForme) {}
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override { return EtatAttenteFenetre(ATerminaison, FForme); }
  // Sends the switch through the manager's subscribers instead of calling the window directly, so
  // that the others hear of it as well; the window gets it as a subscriber, in
  // SurChangementServeurActif. The final false keeps that method from asking for the login itself.
  bool Executer() override {
    IGestionServeursAdministres* gestion = FForme->GestionServeurs();
    if (!gestion || !gestion->GetServeur(FGestion->IdentifiantUnique())) return true;
    gestion->GetAbonnes()->Invocateur()->SurChangementServeurActif(FForme->EntiteCourante(), FGestion, false);
    // Has to follow the switch: SurChangementServeurActif begins by clearing
    // FDeverrouillageAttendu, so a wait recorded for an unreachable controller before that call
    // would be lost.
    FForme->ProgrammerDeverrouillage(FGestion);
    return true;
  }

private:
  TGestionServeurAdministreSignale* FGestion;
  TFormePrincipaleAdminServeur* FForme;
};

// The login a switch to an entity asks for, at one moment only: from the
// main loop, once the main window is shown and settled (no other switch,
// no input open), while the entity is still the one on screen, reachable
// and locked.  Never inside the switch itself: the window's first show
// and the bar's layout make switches too.
class TTraitementDiffereDeverrouillageEntiteAffichee : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereDeverrouillageEntiteAffichee, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereDeverrouillageEntiteAffichee(TEntiteAdministrable* AEntite, TFormePrincipaleAdminServeur* AForme)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FForme(AForme) {}
  // The base class has the first word, then the window's gate, then the window's visibility. Each
  // test only runs when the one before it said to execute, so a task already abandoned cannot be
  // turned back into a waiting one.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    TypeEtatTraitementDiffere etat = TTraitementDiffereAbonneEntiteAdministrable::GetEtat(ATerminaison);
    if (etat == TypeEtatTraitementDiffere::etdExecuter) {
      etat = EtatAttenteFenetre(ATerminaison, FForme);
      if (etat == TypeEtatTraitementDiffere::etdExecuter && !FForme->Visible())
        etat = TypeEtatTraitementDiffere::etdAttendre;
    }
    if (etat == TypeEtatTraitementDiffere::etdAbandonner) Detacher();
    return etat;
  }

protected:
  void TraiterEntite() override {
    TEntiteAdministrable* entite = Entite();
    // Another entity was put on screen while the task waited, so no login is asked for this one.
    // An entity that is already unlocked, or a minimised window, ends the task in the same silent
    // way.
    if (entite != FForme->EntiteCourante()) return;
    // Out of reach again: once it is back.
    if (!entite->EstAccessible()) FForme->ProgrammerDeverrouillage(entite);
    else if (entite->Verrouille() && FForme->WindowState() != wsMinimized) entite->Authentifier();
  }

private:
  TFormePrincipaleAdminServeur* FForme;
};

// Replaces the page from the main loop, for a display that may be null. FAvecEntite tells two
// cases apart when Entite() is null: a display that never had an entity is still handled, whereas
// one whose entity has since gone makes the task give up, and FAffichage is then left untouched.
class TTraitementDiffereChangementAffichage : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereChangementAffichage, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereChangementAffichage(TAffichageAS* AAffichage, TFormePrincipaleAdminServeur* AForme)
      : TTraitementDiffereAbonneEntiteAdministrable(AAffichage ? AAffichage->Entite : nullptr), FAffichage(AAffichage),
        FForme(AForme), FAvecEntite(AAffichage && AAffichage->Entite) {}
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    TypeEtatTraitementDiffere etat = FAvecEntite && !Entite() ? TypeEtatTraitementDiffere::etdAbandonner
                                                               : EtatAttenteFenetre(ATerminaison, FForme);
    // The page of an entity out of reach gives way to its explanations once
    // the windows opened over it are closed: they may still use it.
    if (etat == TypeEtatTraitementDiffere::etdExecuter && Entite() && !Entite()->EstAccessible() &&
        FenetresOuSaisieEnCours(FForme))
      etat = TypeEtatTraitementDiffere::etdAttendre;
    if (etat == TypeEtatTraitementDiffere::etdAbandonner) Detacher();
    return etat;
  }
  bool Executer() override {
    // The display went with its entity.
    if (FAvecEntite && !Entite()) return true;
    // With null, AfficherAffichage only clears the page or, when the collection control is
    // disabled, shows the explanations. An entity that became unreachable while the task waited
    // therefore gets no page built.
    if (!FAffichage || (Entite() && !Entite()->EstAccessible()))
      FForme->AfficherAffichage(nullptr);
    else
      FForme->AfficherAffichage(FAffichage);
    Detacher();
    return true;
  }

private:
  TAffichageAS* FAffichage;
  TFormePrincipaleAdminServeur* FForme;
  bool FAvecEntite;
};

class TTraitementDiffereActualisationBarre : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereActualisationBarre, TTraitementDiffere)
public:
  // The task is registered under this name so that Actualiser can find one already waiting with
  // ContientTraitement and not queue a second.
  static constexpr char16_t NomTraitement[] = u"IdTraitementDiffActualisationBarre";
  TTraitementDiffereActualisationBarre(TGestionServeurAdministreSignale* AGestion, TBarreServeursAdministrables* ABarre)
      : TTraitementDiffere(NomTraitement), FGestion(AGestion), FBarre(ABarre),
        FIdentifiant(AGestion->IdentifiantUnique()) {}
  bool Executer() override {
    FBarre->ActualiserControle(FIdentifiant, FGestion);
    return true;
  }

private:
  TGestionServeurAdministreSignale* FGestion;
  TBarreServeursAdministrables* FBarre;
  // Copied when the task is made, so that Executer can name the controller to the bar without
  // reading it through FGestion.
  String FIdentifiant;
};

class TTraitementDifferePassageALEtatEteint : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  QL_CLASSE(TTraitementDifferePassageALEtatEteint, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  // What the administrator has open or is typing stays: a link lost for a
  // while costs him nothing; the page changes once he has closed it.
  TTraitementDifferePassageALEtatEteint(TGestionServeurAdministre* AGestion, TFormePrincipaleAdminServeur* AForme)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AForme, false), FGestion(AGestion), FForme(AForme) {}
  // Checks again when it runs, because the wait for the administrator to close his windows can be
  // long: MettreAJourEtat is called only if this controller is still the one on screen, and then
  // reads its state as it is now, even if the link has come back.
  bool Executer() override {
    if (Application && Application->Terminated()) return true;
    // The server may have gone, or another be shown, since.
    if (FForme->EntiteCourante() == FGestion) FForme->MettreAJourEtat(FGestion);
    return true;
  }

private:
  TGestionServeurAdministre* FGestion;
  TFormePrincipaleAdminServeur* FForme;
};

// The lock of a link made again, once the administrator has closed the other
// windows and ended his input himself.
class TTraitementDiffereVerrouillageDuLien : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  QL_CLASSE(TTraitementDiffereVerrouillageDuLien, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  explicit TTraitementDiffereVerrouillageDuLien(TFormePrincipaleAdminServeur* AForme)
      : TTraitementDiffereApresSortieSaisieEtFermetureFiches(AForme, false), FForme(AForme) {}
  bool Executer() override {
    if (!(Application && Application->Terminated())) FForme->AppliquerVerrouillage();
    return true;
  }

private:
  TFormePrincipaleAdminServeur* FForme;
};

// --- The window ------------------------------------------------------------------

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(TComponent* AOwner, TypeHorlogeTicks AHorloge)
    : TImplemente(AOwner), FHorloge(AHorloge) {
  SetCaption(TitreFenetre);
  SetClientWidth(1024);
  SetClientHeight(650);
  // Taken after the client size is set, so the smallest size allowed is the outer size, borders
  // included, that gives 1024 by 650 inside. AppliquerTailleMin replaces these limits when the
  // configuration brings its own.
  Constraints().SetMinWidth(Width());
  Constraints().SetMinHeight(Height());
  SetPosition(poScreenCenter);
  CreerComposants();

  FServiceActualisation = Nouveau<TServiceQuorlinActualisation>(10, FHorloge);
  FServiceActualisation->SetActif(true);
  // Registered last, once the components exist, since Actualiser reaches for the error label.
  // Ticks that come before InitialiserServices return at once because FGestionServeurs is still
  // null. The destructor withdraws the same IActualisable pointer.
  FServiceActualisation->AjouterActualisable(static_cast<IActualisable*>(this), false);
}

// Lays out the bar of controllers on the left, the banner on top, the navigation below it and the
// scrolling page area beside that. FSkinPanelArrondi is the one surface on which the page, the
// error label, the explanations and the lock screen all take their place, so showing one means
// hiding or deleting the others.
void TFormePrincipaleAdminServeur::CreerComposants() {
  FPanelListeServeurs = Nouveau<TQLSkinPanel>(this);
  FPanelListeServeurs->SetParent(this);
  FPanelListeServeurs->SetAlign(alLeft);
  // 105 pixels at 96 dpi: at the screen's dots per inch the state under a
  // tile ("Certificat refusé", in bold) keeps its room with its larger face.
  FPanelListeServeurs->SetWidth(ValeurAuDPI(105));
  FPanelListeServeurs->SetVisible(false);

  FPanelServeurActif = Nouveau<TQLSkinPanel>(this);
  FPanelServeurActif->SetParent(this);
  FPanelServeurActif->SetAlign(alClient);

  FPanelBandeauServeur = Nouveau<TQLSkinPanel>(this);
  FPanelBandeauServeur->SetParent(FPanelServeurActif);
  FPanelBandeauServeur->SetAlign(alTop);
  FPanelBandeauServeur->SetHeight(120);

  auto* image = Nouveau<TImageAffichee>(this);
  image->SetParent(FPanelBandeauServeur);
  image->SetBounds(10, 10, 64, 110);
  image->SetAlign(alLeft);
  image->SetAlignWithMargins(true);
  image->Margins().SetBounds(10, 10, 0, 0);
  image->SetShowHint(true);
  FImageBandeau = image;

  FPanelPilotageServeur = Nouveau<TQLSkinPanel>(this);
  FPanelPilotageServeur->SetParent(FPanelServeurActif);
  FPanelPilotageServeur->SetAlign(alClient);

  FPanelBarreNavigation = Nouveau<TQLSkinPanel>(this);
  FPanelBarreNavigation->SetParent(FPanelPilotageServeur);
  FPanelBarreNavigation->SetAlign(alLeft);
  // As wide as its texts at the screen's resolution, which sets their size.
  FPanelBarreNavigation->SetWidth(MulDiv(210, CurrentPPI(), 96));

  FImageProduit = Nouveau<TImageAffichee>(this);
  FImageProduit->SetParent(FPanelBarreNavigation);
  FImageProduit->SetAlign(alBottom);
  FImageProduit->SetHeight(104);
  FImageProduit->SetAlignWithMargins(true);
  FImageProduit->Margins().SetBounds(8, 0, 0, 8);

  FControleCollection = Nouveau<TQLControleCollectionAffichageAS>(this);
  FControleCollection->SetParent(FPanelBarreNavigation);
  FControleCollection->SetAlign(alClient);
  FControleCollection->SetAlignWithMargins(true);
  FControleCollection->Margins().SetBounds(12, 0, 0, 0);
  // The control only announces the change; SurChangementAffichage queues the work, so the page is
  // not destroyed while the control is still handling its own event.
  FControleCollection->OnChangementAffichage = [this](TObjet*, TAffichageAS* AAffichage) {
    SurChangementAffichage(AAffichage);
  };

  FScrollBoxContainer = Nouveau<TQLScrollBox>(this);
  FScrollBoxContainer->SetParent(FPanelPilotageServeur);
  FScrollBoxContainer->SetAlign(alClient);
  FScrollBoxContainer->SetAlignWithMargins(true);
  FScrollBoxContainer->Margins().SetBounds(10, 10, 10, 10);
  // A page never gets smaller than its natural size: the box scrolls it.
  FScrollBoxContainer->OnResize = [this](TObjet*) {
    // Takes the larger of the page's natural size and the room available, in each direction: a
    // page 800 wide in a box of 600 stays at 800 and scrolls, and in a box of 1000 it stretches to
    // 1000. Without a page the stored sizes describe one already deleted, so nothing is done.
    if (FPage)
      FSkinPanelArrondi->SetBounds(0, 0, std::max(FLargeurPage, FScrollBoxContainer->ClientWidth()),
                                   std::max(FHauteurPage, FScrollBoxContainer->ClientHeight()));
  };

  FSkinPanelArrondi = Nouveau<TQLSkinPanel>(this);
  FSkinPanelArrondi->SetParent(FScrollBoxContainer);
  FSkinPanelArrondi->SetBounds(0, 0, 417, 201);

  FLabelErreur = Nouveau<TQLLabel>(this);
  FLabelErreur->SetParent(FSkinPanelArrondi);
  FLabelErreur->SetAlign(alClient);
  FLabelErreur->SetAlignment(taCenter);
  FLabelErreur->SetLayout(tlCenter);
  FLabelErreur->SetWordWrap(true);
  FLabelErreur->SetVisible(false);

  FQLHtmlViewer = Nouveau<TQLHTMLViewer>(this);
  FQLHtmlViewer->SetParent(FSkinPanelArrondi);
  FQLHtmlViewer->SetBounds(0, 0, 100, 100);
  FQLHtmlViewer->SetVisible(false);
  FQLHtmlViewer->SetCursor(crHandPoint);
  // The links of the page name remote servers: the viewer never follows them.
  FQLHtmlViewer->OnBeforeBrowse = [this](TQLCustomHTMLViewer*, THtmlContent* AHC, bool& AExecute) {
    AExecute = false;
    if (AHC) SurLienPageHtml(AHC->URL());
  };
  // "Voir la dernière erreur" clicked: the error in a box of its own.
  FQLHtmlViewer->OnHitTestClick = [this](TQLCustomHTMLViewer*, TShiftState, const std::vector<THtmlBlock*>& ABlocs,
                                         const std::vector<THtmlInLine*>&) {
    // Copied into a vector of the base type, because TrouverErreurConnexion also serves the hint
    // handler, which receives THtmlContent pointers, and a vector of derived pointers does not
    // convert by itself.
    std::vector<THtmlContent*> contenus(ABlocs.begin(), ABlocs.end());
    String erreur;
    if (TrouverErreurConnexion(contenus, erreur)) AfficherMessageErreur(erreur);
  };
  FQLHtmlViewer->OnHint = [this](TQLCustomHTMLViewer*, const std::vector<THtmlContent*>& AHCs, String& AHint) {
    SurHintPageHtml(AHCs, AHint);
  };

  FBarreServeurs = Nouveau<TBarreServeursAdministrables>(this);
  FBarreServeurs->SetParent(FPanelListeServeurs);
  FBarreServeurs->SetAlign(alClient);

  // Above the lock picture, why the console is locked when the link came
  // back.
  FLabelVerrouillage = Nouveau<TQLLabel>(this);
  FLabelVerrouillage->SetName(u"LabelVerrouillage");
  FLabelVerrouillage->SetParent(FSkinPanelArrondi);
  FLabelVerrouillage->SetAlign(alTop);
  FLabelVerrouillage->SetWordWrap(true);
  FLabelVerrouillage->SetAutoSize(true);
  FLabelVerrouillage->Font()->SetStyle({fsBold});
  FLabelVerrouillage->SetCaption(Res(RS_LienRetabliNouvelleConnexion));
  FLabelVerrouillage->SetVisible(false);
  // The lock screen fills the page area, frame included: its text and
  // picture keep the inset every page gets inside the frame.
  const TMargins& marge = FScrollBoxContainer->Margins();
  // AfficherEcranVerrouillage turns the box's own margins off while the lock shows, so the text
  // and the picture carry the same values themselves. The bottom margin is 0 here because the
  // picture right below brings its own top margin.
  FLabelVerrouillage->SetAlignWithMargins(true);
  FLabelVerrouillage->Margins().SetBounds(marge.Left(), marge.Top(), marge.Right(), 0);
  auto* verrou = Nouveau<TImageAffichee>(this);
  verrou->SetParent(FSkinPanelArrondi);
  verrou->SetAlign(alClient);
  verrou->SetAlignWithMargins(true);
  verrou->Margins().SetBounds(marge.Left(), marge.Top(), marge.Right(), marge.Bottom());
  verrou->SetVisible(false);
  FImageVerrouillage = verrou;
  FBoutonDemarrer = Nouveau<TQLFlatBoutonImage>(this);
  FBoutonDemarrer->SetParent(FSkinPanelArrondi);
  FBoutonDemarrer->SetVisible(false);
  FBoutonDemarrer->OnClick = [this](TObjet*) {
    // Tested at the click and not when the button is made: the identifier comes later, from
    // ConfigurerAffichage, which may also clear it.
    if (FMonsieurFiche && !FIdentifiantFicheDemarrer.empty()) FMonsieurFiche->AfficherFiche(FIdentifiantFicheDemarrer);
  };

  // The main menu, shown as the toolbar's buttons.
  FMainMenu = Nouveau<TPopupMenu>(this);
  // FMainMenu keeps the tree of items, and this second menu borrows the children of one top-level
  // item to show them under its button.
  FMenuDeroule = Nouveau<TMenuDeroule>(this);
  FActionsMainMenu = Nouveau<TActionList>(this);
  // Items made in this method do not go through InsererMenu, so they have to be created in the
  // order of their groups, here 1, 10 and 240. Later insertions stop at the first item that ranks
  // after the new one and would be misplaced in an unordered list.
  auto creerRacine = [this](const String& ACaption, int32_t AGroupe) {
    auto* item = Nouveau<TMenuItemGroupe>(FMainMenu->Items());
    item->SetCaption(ACaption);
    item->GroupIndex = AGroupe;
    return item;
  };
  FCmdFichier = creerRacine(Res(RS_CmdFichier), 1);
  FCmdConfiguration = creerRacine(Res(RS_CmdConfiguration), 10);
  FActionAjoutServeur = Nouveau<TAction>(FActionsMainMenu);
  FActionAjoutServeur->SetActionList(FActionsMainMenu);
  FActionAjoutServeur->SetCaption(Res(RS_AjouterServeur));
  FActionAjoutServeur->SetCategory(u"Fichier");
  // A remote console adds to its list of controllers: typed, or found by
  // the network search.
  // The console of this machine's controllers, which has its own, finds
  // one of another machine the same way: kept for its remote
  // administration, and told how to reach it.
  FActionAjoutServeur->OnExecute = [this](TObjet*) {
    if (!FGestionServeurs) return;
    // The controllers of this machine come first: the remote list is used only when the manager
    // cannot add one itself. OnUpdate enables the command on the same two conditions, so the two
    // handlers must change together.
    if (FGestionServeurs->PeutAjouterServeur())
      FGestionServeurs->AjouterServeurLocal(String());
    else if (FListeServeursADistance)
      AjouterServeurADistance();
  };
  FActionAjoutServeur->OnUpdate = [this](TObjet*) {
    if (!FGestionServeurs) return;
    FActionAjoutServeur->SetCaption(FGestionServeurs->GetTitreMenuAjoutServeur());
    FActionAjoutServeur->SetEnabled(FGestionServeurs->PeutAjouterServeur() || FListeServeursADistance);
  };
  // The internal-usage menu: shown only where the maker's marker is.
  FMenuQuorlin1 = creerRacine(u"MenuQuorlin", 240);
  FMenuQuorlin1->SetVisible(false);
  auto* exceptionLocale = Nouveau<TMenuItemGroupe>(FMenuQuorlin1);
  exceptionLocale->SetCaption(u"Déclencher une exception");
  exceptionLocale->GroupIndex = 101;
  exceptionLocale->OnClick = [](TObjet*) { throw Exception(u"Exception déclenchée depuis le menu"); };
  // An action on the controller on screen, enabled while it is connected,
  // and its item in the menu.
  const auto actionServeur = [this](const String& ACaption, int32_t AGroupe,
                                    std::function<void(TGestionServeurAdministre*)> AExecuter) {
    auto* action = Nouveau<TAction>(FActionsMainMenu);
    action->SetActionList(FActionsMainMenu);
    action->SetCaption(ACaption);
    // The entity on screen may be absent or of another kind than a controller; the cast then gives
    // null and the command is greyed.
    action->OnUpdate = [this, action](TObjet*) {
      auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntiteCourante);
      action->SetEnabled(serveur && serveur->EstConnecte());
    };
    // The controller is looked up again at the click, since another one may have come on screen
    // since the last update. The function is moved into the handler because it has to live as long
    // as the action does.
    action->OnExecute = [this, executer = std::move(AExecuter)](TObjet*) {
      if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntiteCourante)) executer(serveur);
    };
    auto* item = Nouveau<TMenuItemGroupe>(FMenuQuorlin1);
    item->SetAction(action);
    item->GroupIndex = AGroupe;
    return action;
  };
  FActionExceptionServeur =
      actionServeur(u"Déclencher une exception sur le service", 101, [](TGestionServeurAdministre* AServeur) {
        // Whatever the service answers, nothing is shown.
        try {
          TRef<IServiceAdministrationApplicatifServeur> service;
          if (AServeur->EstConnecte() && AServeur->TryGetService(service)) service->GenererException();
        } catch (...) {
        }
      });
  // The dynamic options: the console's own (its window is the program's),
  // and those of the controller on screen, once logged in.
  auto* optionsConsole = Nouveau<TMenuItemGroupe>(FMenuQuorlin1);
  optionsConsole->SetCaption(u"Options dynamiques");
  optionsConsole->GroupIndex = 102;
  optionsConsole->OnClick = [](TObjet*) {
    // A hook that the program may leave empty, hence the test before the call.
    if (OuvrirOptionsDynamiquesConsole) OuvrirOptionsDynamiquesConsole();
  };
  FActionOptionsServeur =
      actionServeur(u"Options dynamiques du serveur", 102, [](TGestionServeurAdministre* AServeur) {
        // Errors of the controller or of its document are shown by the
        // application's handler.
        if (!AServeur->EstAccessible() || (AServeur->Verrouille() && !AServeur->Authentifier())) return;
        // Reached only for an accessible controller that was not locked, or whose login has just
        // succeeded; a refused login ends the command without a word.
        AServeur->CreerGestionOptionsDynamiques()->ChargerOptionsServeur();
      });

  FActionQuitter = Nouveau<TAction>(FActionsMainMenu);
  FActionQuitter->SetActionList(FActionsMainMenu);
  FActionQuitter->SetCaption(u"&Quitter");
  FActionQuitter->SetCategory(u"Fichier");
  FActionQuitter->OnExecute = [this](TObjet*) { Close(); };
  auto* ajout = Nouveau<TMenuItemGroupe>(FCmdFichier);
  ajout->SetAction(FActionAjoutServeur);
  // These groups mark out the menu for what is merged later. An entry of group 150, say, ranks
  // after 125 and before the separator's 200, so it lands between the add command and the line
  // above Quitter.
  ajout->GroupIndex = 125;
  auto* separateur = Nouveau<TMenuItemGroupe>(FCmdFichier);
  separateur->SetCaption(u"-");
  separateur->GroupIndex = 200;
  auto* quitter = Nouveau<TMenuItemGroupe>(FCmdFichier);
  quitter->SetAction(FActionQuitter);
  quitter->GroupIndex = 200;

  // The top strip: the toolbar on the left, the buttons on the right.
  FPanneauBordure = Nouveau<TBorderPanel>(this);
  FMainToolBar = Nouveau<TQLToolBar>(this);
  FMainToolBar->SetParent(FPanneauBordure);
  FMainToolBar->SetAlign(alLeft);
  FPanelBoutons = Nouveau<TQLPanelTitre>(this);
  FPanelBoutons->SetParent(FPanneauBordure);
  FPanelBoutons->SetAlign(alRight);
  FPanelBoutons->SetNiveauTitre(TypeTitre::TT_CommandesApplication);
  FPanelBoutons->SetCaption(String());
  // Room for the lock, the flag and the support button at the screen's
  // dots per inch: a commands' panel does not shrink its controls.
  FPanelBoutons->SetWidth(ValeurAuDPI(185));
  FPanelBoutons->OnMouseDown = [this](TObjet*, TMouseButton AButton, TShiftState, int32_t, int32_t) {
    DeplacerFenetre(AButton);
  };
  FImageDrapeau = Nouveau<TImageAffichee>(this);
  FImageDrapeau->SetParent(FPanelBoutons);
  FImageDrapeau->SetBounds(0, 2, 20, 19);
  FImageDrapeau->SetVisible(false);
  FBtnVerrou = Nouveau<TQLFlatBoutonImage>(this);
  FBtnVerrou->SetName(u"BtnVerrou");
  FBtnVerrou->SetParent(FPanelBoutons);
  FBtnVerrou->SetBounds(0, 2, ValeurAuDPI(20), ValeurAuDPI(20));
  // One button for both directions. Locked, it asks for the login and then redraws itself, whether
  // the login was accepted or not. Unlocked, it only requests the lock; the screen follows when
  // SurChangementVerrouillage is notified.
  FBtnVerrou->OnClick = [this](TObjet*) {
    if (!FVerrouillage) return;
    if (FVerrouillage->EstVerrouille()) {
      if (FEntiteCourante) FEntiteCourante->Authentifier();
      FVerrouillage->ActualiserBouton(FBtnVerrou);
    } else {
      FVerrouillage->Verrouiller(true);
    }
  };
  FBtnAssistance = Nouveau<TBoutonSansImageEcranPrincipaux>(FPanelBoutons, Res(RS_BoutonAssistance), clNone, clWhite,
                                                           clWhite);
  FBtnAssistance->SetName(u"BtnAssistanceAdminConnexionSrvEcranPri");
  FBtnAssistance->SetParent(FPanelBoutons);
  FBtnAssistance->SetVisible(false);
  FBtnAssistance->OnClick = [this](TObjet*) { OuvrirPanneauAssistance(FFournisseurAssistance.Get()); };
  AppliquerLookEcranPrincipal(FMainToolBar, {FPanneauBordure}, {FPanelBoutons}, {FBtnVerrou, FBtnAssistance});
  // The toolbar's captions say whether the window has the keyboard, as a
  // title bar does.
  ActualiserCouleurTexteBarreOutils(FMainToolBar, false);
  OnActivationFenetre = [this](TObjet*, bool AActive) { ActualiserCouleurTexteBarreOutils(FMainToolBar, AActive); };
  // Without the administrator's rights, items that need them show the shield.
  if (!EstMembreAdministrateurs()) {
    FImagesMenu = Nouveau<TImageList>(this);
    TBitmap bouclier;
    // The index is set only if the icon could be loaded. AjouterMenus relies on that: it puts the
    // shield on an entry only when the index is 0 or more.
    if (ChargerIconeBouclier(&bouclier)) FNumeroImageElevation = FImagesMenu->Add(bouclier);
    FMainMenu->Items()->SetSubMenuImages(FImagesMenu);
    ajout->SetImageIndex(FNumeroImageElevation);
  }
  // The frame around the page area, in the window's dark tint.
  FPanelPilotageServeur->OnPaint = [this](TObjet*) {
    TCanvas* canvas = FPanelPilotageServeur->Canvas();
    // The rectangles are outlines only: a solid brush would paint over the whole area at each
    // pass.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(FJeuxCouleurs.CouleurFoncee);
    TRect cadre = Rect(FPanelBarreNavigation->Width(), 0, FPanelPilotageServeur->Width(), FPanelPilotageServeur->Height());
    // Draws nested one-pixel outlines, each one pixel further in on all four sides: (210, 0, 500,
    // 300) is followed by (211, 1, 499, 299), then (212, 2, 498, 298). The thickness is thus the
    // number of passes.
    for (int32_t i = 0; i < ValeurAuDPI(2) + 1; ++i) {
      canvas->Rectangle(cadre);
      cadre = Rect(cadre.Left + 1, cadre.Top + 1, cadre.Right - 1, cadre.Bottom - 1);
    }
  };
  // Comes last because it needs both the menu items and the toolbar. It has to run again after any
  // change to the top-level items or to their visibility, as InitialiserServices, AjouterMenus and
  // RetirerMenus do.
  ConstruireBoutonsMenu();
}

TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() {
  if (FAbonnesDemandesAction)
    FAbonnesDemandesAction->Desabonner(static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(this));
  FAbonnesDemandesAction = nullptr;
  // The window is withdrawn from the service before it is stopped, and the member is cleared
  // before the service is released, so nothing can reach it through the window while it goes away.
  if (FServiceActualisation) {
    FServiceActualisation->RetirerActualisable(static_cast<IActualisable*>(this), false);
    TServiceQuorlinActualisation* service = FServiceActualisation;
    FServiceActualisation = nullptr;
    service->ArreterEtLiberer();
  }
  if (FVerrouillage && FAbonneVerrouillage)
    FVerrouillage->GetAbonnesChangement()->Desabonner(TEvenementNotificationChangementVerrouillageIU(
        [](void* AData, bool AVerrou) { static_cast<TFormePrincipaleAdminServeur*>(AData)->SurChangementVerrouillage(AVerrou); },
        this));
  FVerrouillage = nullptr;
  // A switch to nothing, used as clean-up while the child controls are still alive: it detaches
  // the window from the entity, takes the banner's menus out and deletes the banner and the page.
  // The menu module is deleted only afterwards, because this call makes a fresh one for the empty
  // state.
  SurChangementServeurActif(FEntiteCourante, nullptr, false);
  delete FGestionMenuConfiguration;
  FGestionMenuConfiguration = nullptr;
  if (FGestionServeurs)
    FGestionServeurs->GetAbonnes()->Desabonner(static_cast<IAbonneGestionServeursAdministres*>(this));
}

void TFormePrincipaleAdminServeur::ConstruireBoutonsMenu() {
  // One button per top-level item: the button drops its submenu.
  while (FMainToolBar->ButtonCount() > 0) delete FMainToolBar->Buttons(FMainToolBar->ButtonCount() - 1);
  TMenuItem* racine = FMainMenu->Items();
  for (int32_t i = 0; i < racine->Count(); ++i) {
    TMenuItem* item = racine->Items(i);
    // Hidden items get no button at all, so making one visible later has no effect on the toolbar
    // until this method runs again.
    if (!item->Visible()) continue;
    auto* bouton = Nouveau<TToolButton>(FMainToolBar);
    bouton->SetParent(FMainToolBar);
    bouton->SetCaption(item->Caption());
    bouton->OnClick = [this, item, bouton](TObjet*) { FMenuDeroule->Derouler(item, bouton); };
  }
  // The buttons must be placed before they are measured: the loop below reads their right edges.
  // With visible buttons ending at 60 and 150 the toolbar becomes 150 wide, and with none it
  // shrinks to 0.
  FMainToolBar->PlacerBoutons();
  // As wide as its buttons: the rest of the strip is the buttons' panel's
  // and the window's handle to drag it by.
  int32_t largeur = 0;
  for (int32_t i = 0; i < FMainToolBar->ButtonCount(); ++i)
    if (FMainToolBar->Buttons(i)->Visible()) largeur = std::max(largeur, FMainToolBar->Buttons(i)->BoundsRect().Right);
  FMainToolBar->SetWidth(largeur);
}

String TFormePrincipaleAdminServeur::TitreApplication() const {
  return FInformationApplication ? FInformationApplication->TexteVersion(4, otvTitre) : String(TitreFenetre);
}

// Stores the services and subscribes the window to their events. Apart from the two session
// services, each one is tested for null here or where it is used, so a window given only some of
// them still opens, with the matching functions idle.
void TFormePrincipaleAdminServeur::InitialiserServices(
    ISessionsClientsHttp* ASessionsClientsHttp, IAttente* AAttente, IGestionTraitementDiffere* AGestionTraitementDiffere,
    IListeServeursAdministresADistance* AListeServeursADistance, IVerrouillageAdministrationAuthentification* AVerrouillage,
    IGestionServeursAdministres* AGestionServeurs, IGestionSkin* AGestionSkin,
    IInformationApplication* AInformationApplication, IMonsieurFiche* AMonsieurFiche) {
  FSessionsClientsHttp = ASessionsClientsHttp;
  FAttente = AAttente;
  FGestionTraitementDiffere = AGestionTraitementDiffere;
  FListeServeursADistance = AListeServeursADistance;
  FVerrouillage = AVerrouillage;
  FGestionServeurs = AGestionServeurs;
  FGestionSkin = AGestionSkin;
  FInformationApplication = AInformationApplication;
  FMonsieurFiche = AMonsieurFiche;
  SetCaption(TitreApplication());
  if (FVerrouillage) {
    if (TRef<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> abonnes =
            FVerrouillage->GetAbonnesChangement()) {
      abonnes->Abonner(
        TEvenementNotificationChangementVerrouillageIU(
            [](void* AData, bool AVerrou) {
              static_cast<TFormePrincipaleAdminServeur*>(AData)->SurChangementVerrouillage(AVerrou);
            },
            this),
        false);
      FAbonneVerrouillage = true;
    }
    FVerrouillage->AssocierBouton(FBtnVerrou);
  }
  if (FGestionServeurs)
    FGestionServeurs->GetAbonnes()->Abonner(static_cast<IAbonneGestionServeursAdministres*>(this), false);
  if (FGestionSkin) FSkinPanelArrondi->SetQLSkinData(FGestionSkin->GetSkinData(1));
  // Configurer decides whether the internal menu is visible. The buttons are rebuilt right after,
  // because a hidden item was skipped when they were first made.
  FMenuQuorlin1->SetVisible(TMenuQuorlin::Configurer(FMenuQuorlin1, nullptr, {}));
  ConstruireBoutonsMenu();
  FPanelBoutons->AjouterControle(FBtnVerrou, 1, 5);
  FPanelBoutons->AjouterControle(FImageDrapeau, 1, 5);
  FPanelBoutons->AjouterControle(FBtnAssistance, 1, 5);
}

// Applies the product's look and options, to be called once the services are there: without them
// the flag stays hidden, the installation message names no product and the requests of the
// instantiating entity are not followed. The minimum sizes are only stored here and take effect in
// AvantAffichage.
void TFormePrincipaleAdminServeur::ConfigurerAffichage(const TypePersonnalisationAffichage& AConfiguration,
                                                       bool ADistance, IInstanciateurFrameAdminServeur* ABandeauServeurs,
                                                       IInstanciateurFrameAdminServeur* ABandeauInstanciateur) {
  FJeuxCouleurs = AConfiguration.JeuxCouleursAffichage;
  FCouleurFond = AConfiguration.CouleurFond;
  FInstanciateurBandeauServeurs = TRef<IInstanciateurFrameAdminServeur>(ABandeauServeurs);
  FInstanciateurBandeauInstanciateur = TRef<IInstanciateurFrameAdminServeur>(ABandeauInstanciateur);
  FOcculterModificationLibelles = AConfiguration.OcculterModificationLibelles;
  FLogoEnteteFicheAssistance = AConfiguration.LogoEnteteFicheAssistance;
  FLargeurMin = AConfiguration.MinWidth;
  FHauteurMin = AConfiguration.MinHeight;

  // The flag of the distribution country, but France's; a picture that
  // cannot be shown hides it.
  FImageDrapeau->SetVisible(false);
  if (FInformationApplication && AfficherDrapeau(FInformationApplication->GetPaysDistribution())) {
    try {
      // The window keeps the picture in FDrapeau and gives the control a bare pointer to it, so
      // FDrapeau must last as long as the control shows it.
      FDrapeau = ChargerImagePngRessource(NomImageDrapeau(FInformationApplication->GetPaysDistribution()));
      FImageDrapeau->SetImage(FDrapeau.get());
      FImageDrapeau->SetBounds(FImageDrapeau->Left(), FImageDrapeau->Top(), FDrapeau->Width(), FDrapeau->Height());
      FImageDrapeau->SetVisible(true);
    } catch (...) {
      FImageDrapeau->SetVisible(false);
    }
  }
  FBtnVerrou->SetVisible(false);
  // Dark enough that the unselected entries' thin white text reads on it
  // (4.5:1 and more, as drawn).
  FPanelListeServeurs->SetColor(CouleurBarreServeurs);
  FLabelErreur->Font()->SetStyle({fsBold});
  FLabelErreur->SetCaption(Format(Res(RS_ErreurInstallation_S),
                                  {FInformationApplication ? FInformationApplication->GetNomProduit() : String()}));

  // Made for no entity, so it does not need FOptionsConfigAdminWindows, which is filled further
  // down: RecreerMenuConfiguration passes the options on only when there is an entity.
  RecreerMenuConfiguration(nullptr);

  if (FGestionServeurs)
    if (TEntiteAdministrable* instanciateur = FGestionServeurs->GetEntiteInstanciateurServeurs()) {
      // The list of subscribers is kept so that the destructor can withdraw the window from the
      // same one.
      FAbonnesDemandesAction = instanciateur->AbonnesDemandeAction();
      FAbonnesDemandesAction->Abonner(static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(this), false);
    }
  // The host configuration offers its services page only on this machine.
  FOptionsConfigAdminWindows = TypeAffichagesConfigAdminWindows{};
  if (!ADistance)
    FOptionsConfigAdminWindows = TypeAffichagesConfigAdminWindows{TypeAffichageConfigAdminWindows::cawServices} + AConfiguration.OptionsAdminConfigSuppl;
  FPanelPilotageServeur->SetColor(FCouleurFond);
  // The banner's icon on the banner's own colour.
  FPanelBandeauServeur->SetColor(FCouleurFond);
  FImageVerrouillage->SetImage(AConfiguration.NomImageVerrouillage.empty()
                                   ? nullptr
                                   : GetImageCache(AConfiguration.NomImageVerrouillage));
  FImageVerrouillage->SetEtiree(AConfiguration.StrechImageVerrouillage);
  if (!AConfiguration.NomImageProduit.empty())
    if (const TBitmap* produit = GetImageCache(AConfiguration.NomImageProduit)) {
      FImageProduit->SetImage(produit);
      FImageProduit->SetHeight(produit->Height());
    }
  // The start button over the lock picture, when there is a form to start.
  FIdentifiantFicheDemarrer.clear();
  FBoutonDemarrer->SetVisible(false);
  if (!AConfiguration.NomImageBoutonDemarrer.empty() && !AConfiguration.IdentifiantMFicheDemarrer.empty()) {
    FIdentifiantFicheDemarrer = AConfiguration.IdentifiantMFicheDemarrer;
    FBoutonDemarrer->SetImagePng(AConfiguration.NomImageBoutonDemarrer);
    // Placed 20 pixels from the right and bottom edges, then anchored there. The image is set
    // first because the button's size enters the sum: a button 100 wide on a panel 400 wide goes
    // to 280. The anchors come after the placement, so they keep that distance when the panel
    // grows.
    FBoutonDemarrer->SetLeft(FSkinPanelArrondi->ClientWidth() - FBoutonDemarrer->Width() - 20);
    FBoutonDemarrer->SetTop(FSkinPanelArrondi->ClientHeight() - FBoutonDemarrer->Height() - 20);
    FBoutonDemarrer->SetAnchors({akRight, akBottom});
    GriserBoutonAideSansFiche(FBoutonDemarrer, FMonsieurFiche.Get(), FIdentifiantFicheDemarrer);
  }
}

// The bar is set up here and not with the services, because it also needs the colour and the label
// option from ConfigurerAffichage and the height of the toolbar. The visibility of the bar is
// settled before the page panel is sized, since showing it can change the window's width.
void TFormePrincipaleAdminServeur::DoShow() {
  TQLFenetrePrincipaleCommune::DoShow();
  FBarreServeurs->InitialiserBarre(FCouleurFond, FGestionServeurs.Get(), FGestionTraitementDiffere.Get(),
                                   FOcculterModificationLibelles, FMainToolBar->Height());
  MettreAJourVisibiliteBarre(false);
  MettreAJourLabelErreur(false);
  FControleCollection->SetJeuxCouleurs(FJeuxCouleurs);
  FSkinPanelArrondi->SetBounds(0, 0, FScrollBoxContainer->ClientWidth(), FScrollBoxContainer->ClientHeight());
}

void TFormePrincipaleAdminServeur::AvantAffichage() {
  TQLFenetrePrincipaleCommune::AvantAffichage();
  AppliquerTailleMin();
}

// Sets each configured size as the new minimum; a size of 0 leaves that direction as the
// constructor made it. The old limits are lifted first, otherwise a height below the constructor's
// minimum would be refused. The new limit is read back from the window, so it is the size really
// obtained and not the one requested.
void TFormePrincipaleAdminServeur::AppliquerTailleMin() {
  if (FHauteurMin > 0) {
    Constraints().SetMaxHeight(0);
    Constraints().SetMinHeight(0);
    SetHeight(FHauteurMin);
    Constraints().SetMinHeight(Height());
  }
  if (FLargeurMin > 0) {
    Constraints().SetMaxWidth(0);
    Constraints().SetMinWidth(0);
    SetWidth(FLargeurMin);
    Constraints().SetMinWidth(Width());
  }
}

// Shows the bar when there is something to choose from: more than one controller, an instantiating
// entity, or the option that forces it. During a removal the list still holds the controller that
// is leaving, so it is deducted: with two in the list, one of them going, the count is 1 and the
// bar can hide.
void TFormePrincipaleAdminServeur::MettreAJourVisibiliteBarre(bool ASuppressionEnCours) {
  bool visible = OptionsAdminServeur.ForcerVisibiliteBarre;
  if (FGestionServeurs) {
    const auto nombre = static_cast<int32_t>(FGestionServeurs->GetServeurs().size()) - (ASuppressionEnCours ? 1 : 0);
    visible = visible || FGestionServeurs->GetEntiteInstanciateurServeurs() || nombre > 1;
  }
  if (visible == FPanelListeServeurs->Visible()) return;
  // Without a minimum width the page area keeps its size.
  if (FLargeurMin == 0) {
    // The window widens or narrows by the width of the bar: a client width of 1024 with a bar of
    // 105 becomes 1129, and goes back to 1024 when the bar hides. The early return above keeps
    // this from being added twice for the same state.
    const int32_t largeur = FPanelListeServeurs->Width();
    SetClientWidth(ClientWidth() + (visible ? largeur : -largeur));
  }
  FPanelListeServeurs->SetVisible(visible);
}

// Rebuilds the Configuration menu from nothing for the given entity, or for none. The old module
// goes first and then the lines left in the menu, taken from the end so that the remaining indexes
// stay right.
void TFormePrincipaleAdminServeur::RecreerMenuConfiguration(TEntiteAdministrable* AEntite) {
  delete FGestionMenuConfiguration;
  FGestionMenuConfiguration = nullptr;
  // What the module left (its lines) goes with it.
  while (FCmdConfiguration->Count() > 0) FCmdConfiguration->Items(FCmdConfiguration->Count() - 1)->Free();
  FGestionMenuConfiguration =
      Nouveau<TGestionMenuConfigurationAdminServeur>(this, AEntite, FSessionsClientsHttp.Get(), FAttente.Get());
  // Set before the menu is handed over and adjusted, so that the lines are built with the options
  // of this console.
  if (AEntite) FGestionMenuConfiguration->SetAffichagesConfigAdminWindows(FOptionsConfigAdminWindows);
  FGestionMenuConfiguration->SetMenu(FCmdConfiguration);
  FGestionMenuConfiguration->Ajuster();
}

void TFormePrincipaleAdminServeur::MettreAJourLabelErreur(bool ASuppressionEnCours) {
  // The message of a console that has no server to show; the servers the
  // manager loaded before the window showed, or told it of since, count at
  // once, not at the next refresh.
  if (!FGestionServeurs) return;
  // Same deduction as in MettreAJourVisibiliteBarre: when the last controller is being removed, 1
  // - 1 gives 0 and the message appears at once.
  const auto nombre = static_cast<int32_t>(FGestionServeurs->GetServeurs().size()) - (ASuppressionEnCours ? 1 : 0);
  FLabelErreur->SetVisible(nombre <= 0 && !FGestionServeurs->GetEntiteInstanciateurServeurs());
}

void TFormePrincipaleAdminServeur::SurAjoutServeur(TGestionServeurAdministreSignale*) {
  MettreAJourVisibiliteBarre(false);
  MettreAJourLabelErreur(false);
}

void TFormePrincipaleAdminServeur::SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) {
  SetCaption(TitreApplication());
  MettreAJourVisibiliteBarre(true);
  MettreAJourLabelErreur(true);
  // The controller on screen is leaving: the window lets go of it now, during the notification, so
  // that no banner, page or subscription keeps using it.
  if (AGestion && static_cast<TEntiteAdministrable*>(AGestion) == FEntiteCourante)
    SurChangementServeurActif(AGestion, nullptr, false);
}

// Makes ANouvelleGestion the entity on screen, or empties the window when it is null. The old
// entity is detached and everything it brought removed before FEntiteCourante changes; only then
// is the new one built up. Its refresh is switched on near the end, when the controls it updates
// are in place. ADeverrouiller asks for the login afterwards, as a deferred task and not from
// inside the switch.
void TFormePrincipaleAdminServeur::SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion,
                                                             TEntiteAdministrable* ANouvelleGestion,
                                                             bool ADeverrouiller) {
  // A login still awaited for an unreachable entity lapses with any switch; the caller or the end
  // of this method asks for a new one if needed.
  FDeverrouillageAttendu = nullptr;
  if (AAncienneGestion) {
    AAncienneGestion->ActiverActualisation(false);
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AAncienneGestion))
      serveur->GetAbonnesGestionServeurAdministre()->Desabonner(static_cast<IAbonneGestionServeurAdministre*>(this));
    AAncienneGestion->SetControleAffichage(nullptr);
    FImageBandeau->SetHint(String());
  } else {
    FControleCollection->SetCollection(nullptr);
  }
  // The menus came from the banner's creation, so they leave the main menu before the banner is
  // deleted.
  RetirerMenus(TypeGenreSousAffichage::GSA_Bandeau);
  // Needed only when nothing follows: with a new entity the menu is rebuilt further down, and
  // doing it here too would be wasted work.
  if (ANouvelleGestion == nullptr && FGestionMenuConfiguration) RecreerMenuConfiguration(nullptr);
  FFournisseurAssistance = nullptr;
  delete FBandeau;
  FBandeau = nullptr;
  delete FPage;
  FPage = nullptr;
  FControleCollection->SetCollection(nullptr);
  // Set before the new entity is displayed, because AfficherPageInaccessible and
  // AfficherEcranVerrouillage read this field and not a parameter.
  FEntiteCourante = ANouvelleGestion;
  if (ANouvelleGestion) {
    const TBitmap* icone =
        ANouvelleGestion->IconeGrande().empty() ? nullptr : GetImageCache(ANouvelleGestion->IconeGrande());
    FImageBandeau->SetImage(icone);
    // The icon whole, at whatever size the screen's resolution gives it.
    if (icone && icone->Width() > FImageBandeau->Width()) FImageBandeau->SetWidth(icone->Width());
    // Must come before the banner is created: CreerFrameBandeau receives the new
    // FGestionMenuConfiguration, and the former one has been deleted by then.
    RecreerMenuConfiguration(ANouvelleGestion);
    const bool estInstanciateur =
        FGestionServeurs && FGestionServeurs->GetEntiteInstanciateurServeurs() == ANouvelleGestion;
    IInstanciateurFrameAdminServeur* instanciateur =
        estInstanciateur ? FInstanciateurBandeauInstanciateur.Get() : FInstanciateurBandeauServeurs.Get();
    if (instanciateur) {
      std::vector<TypeInfosMenus> menus;
      FBandeau = instanciateur->CreerFrameBandeau(this, FMainMenu->Items(), ANouvelleGestion,
                                                  FGestionSkin ? FGestionSkin->GetSkinData(0) : nullptr, FCouleurFond,
                                                  FLogoEnteteFicheAssistance, FGestionMenuConfiguration, menus,
                                                  FFournisseurAssistance);
      AjouterMenus(TypeGenreSousAffichage::GSA_Bandeau, menus);
    }
    // The banner's creator may have supplied its own assistance provider; the general one is made
    // only when it did not, or when there is no banner.
    if (!FFournisseurAssistance)
      FFournisseurAssistance = CreerFournisseurAssistance(ANouvelleGestion, FLogoEnteteFicheAssistance);
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(ANouvelleGestion))
      serveur->GetAbonnesGestionServeurAdministre()->Abonner(static_cast<IAbonneGestionServeurAdministre*>(this), false);
    ANouvelleGestion->SetControleAffichage(FControleCollection);
    FImageBandeau->SetHint(ANouvelleGestion->GetDescription());
    if (FBandeau) {
      FBandeau->SetVisible(false);
      FBandeau->SetParent(FPanelBandeauServeur);
      FBandeau->SetAlign(alClient);
      // High enough for the taller of the two: a banner of 90 beside an icon of 110 with a top
      // margin of 10 gives 120. Without an icon the banner alone decides.
      FPanelBandeauServeur->SetHeight(
          std::max(FBandeau->Height(), icone ? icone->Height() + FImageBandeau->Margins().Top() : 0));
      FBandeau->SetVisible(true);
    }
    ANouvelleGestion->Actualiser();
    // Called while the control has no collection yet: this settles whether the entity is reachable
    // and locked, so that the pages are announced into a control already in the right state.
    MettreAJourEtat(ANouvelleGestion);
    FControleCollection->SetCollection(ANouvelleGestion->CollectionAffichage());
    if (!FControleCollection->Enabled())
      AfficherAffichage(FControleCollection->Collection() ? FControleCollection->Collection()->ObjetAffichageCourant()
                                                          : nullptr);
    if (FVerrouillage) FVerrouillage->ActualiserBouton(FBtnVerrou);
    MettreAJourTitre();
    // Automatic refresh starts only now, so that no update of the entity arrives while its banner
    // and pages are half built.
    ANouvelleGestion->ActiverActualisation(true);
    if (ADeverrouiller) ProgrammerDeverrouillage(ANouvelleGestion);
  }
  if (FBtnAssistance) FBtnAssistance->SetVisible(bool(FFournisseurAssistance));
  // The padlock and the support button may both have appeared or vanished above, so their places
  // are worked out once at the end.
  AjusterPanelBoutons();
}

// Asks for the login of an entity as soon as it makes sense. A reachable one gets a deferred task;
// an unreachable one is remembered in FDeverrouillageAttendu, and SurChangementEtat calls back
// here when it becomes accessible. At most one entity is remembered, and a call with null simply
// cancels the wait.
void TFormePrincipaleAdminServeur::ProgrammerDeverrouillage(TEntiteAdministrable* AEntite) {
  FDeverrouillageAttendu = nullptr;
  if (!AEntite || !FGestionTraitementDiffere) return;
  if (!AEntite->EstAccessible()) {
    FDeverrouillageAttendu = AEntite;
    return;
  }
  FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereDeverrouillageEntiteAffichee>(AEntite, this), true);
}

// The panel's own layout, at once: a padlock shown again takes its place at
// the right end, the support button moved left of it.
void TFormePrincipaleAdminServeur::AjusterPanelBoutons() { FPanelBoutons->Realigner(); }

void TFormePrincipaleAdminServeur::SurChangementEtat(TGestionServeurAdministre* AGestion) {
  // Other controllers change state too, but the window shows only the current one, so their
  // changes stop here.
  if (!AGestion || static_cast<TEntiteAdministrable*>(AGestion) != FEntiteCourante) return;
  // Its page of explanations already shown: only what it says changes.
  if (AGestion->EstInaccessible() && FQLHtmlViewer->Visible() && !FControleCollection->Enabled()) {
    // Refreshes the text in place: going through the deferred task would make the new explanation
    // wait until the administrator has closed his windows, though there is no page left to
    // protect.
    AfficherPageInaccessible();
    return;
  }
  if (AGestion->EstInaccessible()) {
    // Once the administrator has closed the other windows and ended his
    // input (the bar and the banner say it at once).
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDifferePassageALEtatEteint>(AGestion, this), false);
  } else {
    // A controller that is back is shown without waiting, unlike one that is lost. The login is
    // asked only if it was being waited for on this very controller, and only once EstAccessible
    // confirms it, since not being unreachable is a separate test.
    MettreAJourEtat(AGestion);
    if (FDeverrouillageAttendu == AGestion && AGestion->EstAccessible()) ProgrammerDeverrouillage(AGestion);
  }
}

void TFormePrincipaleAdminServeur::SurModificationLibelles(TGestionServeurAdministre* AGestion) {
  if (AGestion && static_cast<TEntiteAdministrable*>(AGestion) == FEntiteCourante)
    FImageBandeau->SetHint(AGestion->GetDescription());
}

// Brings the window in line with the entity's state as it is now. It may be called repeatedly: the
// lock screen changes only when needed, and a page already shown for a reachable entity is left as
// it is.
void TFormePrincipaleAdminServeur::MettreAJourEtat(TEntiteAdministrable* AEntite) {
  if (!AEntite) return;
  // From here on, the enabled state of this control stands for "the entity can be reached":
  // AfficherAffichage reads it to choose between a page and the explanations, so it must be set
  // before that call.
  FControleCollection->SetEnabled(AEntite->EstAccessible());
  FBtnVerrou->SetVisible(AEntite->AfficherBoutonVerrou());
  // The padlock rules the lock screen: for an entity that shows no padlock the screen stays
  // hidden, even if the console is locked.
  AfficherEcranVerrouillage(!FBtnVerrou->Visible());
  TCollectionAffichage* collection = FControleCollection->Collection();
  // Unreachable: its page of explanations, pages or not.
  if (!FControleCollection->Enabled()) {
    AfficherAffichage(collection ? collection->ObjetAffichageCourant() : nullptr);
  } else if (collection) {
    // Without a current display the same collection is set again, to have the control choose one.
    if (!collection->ObjetAffichageCourant())
      FControleCollection->SetCollection(collection);
    else if (FQLHtmlViewer->Visible())
      // Back from the page of an unreachable server: the current page again.
      FControleCollection->Synchroniser(true);
  } else {
    FQLHtmlViewer->SetVisible(false);
  }
  AjusterPanelBoutons();
}

void TFormePrincipaleAdminServeur::MettreAJourTitre() {
  if (FEntiteCourante) SetCaption(FEntiteCourante->GetTitre());
}

// Identifiers are compared in upper case, so "Srv1" finds "SRV1". An unknown one is ignored. The
// switch itself is only queued, which lets a click in the bar finish before the window changes
// under it.
void TFormePrincipaleAdminServeur::BasculerVers(const String& AIdentifiantUnique) {
  if (!FGestionServeurs || !FGestionTraitementDiffere) return;
  const String cle = AnsiUpperCase(AIdentifiantUnique);
  for (TGestionServeurAdministreSignale* serveur : FGestionServeurs->GetServeurs())
    if (AnsiUpperCase(serveur->IdentifiantUnique()) == cle) {
      FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereChangementServeurAdministre>(serveur, this), true);
      return;
    }
}

void TFormePrincipaleAdminServeur::Actualiser(const String& AIdentifiantUnique) {
  if (!FGestionServeurs || !FGestionTraitementDiffere) return;
  const String cle = AnsiUpperCase(AIdentifiantUnique);
  for (TGestionServeurAdministreSignale* serveur : FGestionServeurs->GetServeurs())
    if (AnsiUpperCase(serveur->IdentifiantUnique()) == cle) {
      // One bar refresh waits at most, whichever server asked.
      if (!FGestionTraitementDiffere->ContientTraitement(TTraitementDiffereActualisationBarre::NomTraitement))
        FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereActualisationBarre>(serveur, FBarreServeurs),
                                           true);
      return;
    }
}

void TFormePrincipaleAdminServeur::Actualiser() {
  if (!FGestionServeurs) return;
  // A copy of the list, so that the loop does not depend on the manager's own list staying
  // unchanged while the refreshes are requested.
  const auto serveurs = FGestionServeurs->GetServeurs();
  MettreAJourLabelErreur(false);
  for (TGestionServeurAdministreSignale* serveur : serveurs) Actualiser(serveur->IdentifiantUnique());
}

// Deletes the current page and puts the right content in its place: the explanations if the
// control is disabled, nothing if there is no display, a title alone if the entity is locked or
// the display cannot create a page, the new page otherwise. It is best reached through a deferred
// task, because the page deleted may be the one that caused the change.
void TFormePrincipaleAdminServeur::AfficherAffichage(TObjetAffichage* AAffichage) {
  // Raises the flag for the whole method and lowers it on every way out, the early returns and
  // exceptions included. Tasks that would touch the window wait as long as it is up.
  struct TEnCours {
    bool& Drapeau;
    explicit TEnCours(bool& A) : Drapeau(A) { Drapeau = true; }
    ~TEnCours() { Drapeau = false; }
  } enCours(FChangementEnCours);
  delete FPage;
  FPage = nullptr;
  if (FControleCollection->Enabled()) {
    FQLHtmlViewer->SetVisible(false);
    auto* affichage = dynamic_cast<TAffichageAS*>(AAffichage);
    if (!affichage) return;
    if ((affichage->Entite && affichage->Entite->Verrouille()) || !affichage->Instanciateur) {
      FSkinPanelArrondi->SetCaption(affichage->Libelle);
      return;
    }
    // Hidden during the construction, so that the page does not appear control by control; it is
    // shown again below whether the page was built or not.
    FSkinPanelArrondi->SetVisible(false);
    FSkinPanelArrondi->SetCaption(String());
    // The lock screen may have left the panel aligned to the whole box, which would override the
    // bounds set below and prevent scrolling.
    FSkinPanelArrondi->SetAlign(alNone);
    try {
      FPage = affichage->Instanciateur->CreerFrame(this);
      // The window owns the page, as it owns many other components; without a name the page cannot
      // clash with any of them.
      FPage->SetName(String());
      // The natural size has to be read before the page is aligned, since the alignment stretches
      // it to the panel. The box's OnResize goes on using these two values as the smallest size of
      // the page.
      FLargeurPage = FPage->Width();
      FHauteurPage = FPage->Height();
      FSkinPanelArrondi->SetBounds(0, 0, std::max(FLargeurPage, FScrollBoxContainer->ClientWidth()),
                                   std::max(FHauteurPage, FScrollBoxContainer->ClientHeight()));
      FPage->SetParent(FSkinPanelArrondi);
      FPage->SetAlign(alClient);
    } catch (...) {
      // A page that fails to build leaves the area empty.
      delete FPage;
      FPage = nullptr;
    }
    FSkinPanelArrondi->SetVisible(true);
    return;
  }
  // The server cannot be reached: its page of explanations.
  AfficherPageInaccessible();
}

void TFormePrincipaleAdminServeur::AfficherPageInaccessible() {
  FSkinPanelArrondi->SetBounds(0, 0, FScrollBoxContainer->ClientWidth(), FScrollBoxContainer->ClientHeight());
  // The limit comes before the text, because the viewer is centred afterwards with the size it has
  // taken: on a panel 800 wide, a viewer of 600 starts at 100.
  FQLHtmlViewer->SetDimensionsMax(FSkinPanelArrondi->Width(), FSkinPanelArrondi->Height());
  FQLHtmlViewer->AfficherHTML(FEntiteCourante ? FEntiteCourante->GetTexteInaccessible() : String());
  FQLHtmlViewer->SetLeft((FSkinPanelArrondi->Width() - FQLHtmlViewer->Width()) / 2);
  FQLHtmlViewer->SetTop((FSkinPanelArrondi->Height() - FQLHtmlViewer->Height()) / 2);
  FQLHtmlViewer->SendToBack();
  FQLHtmlViewer->SetVisible(true);
}

// Lets the administrator correct the address, port or name of a remote controller, starting from
// its entry in the list. Cancelling the form leaves the list as it was.
void TFormePrincipaleAdminServeur::ModifierServeurADistance(const String& AIdentifiant) {
  if (!FListeServeursADistance) return;
  TypeServeurAdministreADistance entree;
  try {
    entree = FListeServeursADistance->GetServeur(AIdentifiant);
  } catch (const Exception&) {
    return;  // gone from the list since the page was made
  }
  TypeConnexionClient connexion;
  connexion.Hote = entree.AdresseServeur;
  connexion.Port = entree.PortServeur;
  connexion.Description = entree.Nom;
  TypeParametresRechercheUDP parametres;
  // The port's hint too: a wrong port is what the administrator comes here
  // to mend.
  if (!TFicheSaisieConnexionClient::Executer(FInformationApplication.Get(), parametres, parametres, false, 0, {}, {},
                                             FListeServeursADistance->GetPortsInterdits(), connexion, false,
                                             PortParDefautControleurs))
    return;
  // Only these three fields are replaced: the entry was read whole from the list, so whatever else
  // it holds goes back unchanged.
  entree.AdresseServeur = connexion.Hote;
  entree.PortServeur = connexion.Port;
  entree.Nom = connexion.Description;
  FListeServeursADistance->ModifierServeur(AIdentifiant, entree);
}

// Asks for a controller, by hand or by search, and puts it in the remote list. The entry is built
// only after the form is validated, so cancelling adds nothing.
void TFormePrincipaleAdminServeur::AjouterServeurADistance() {
  TypeConnexionClient connexion;
  TypeParametresRechercheUDP parametres;
  // Controllers of this console's version only, as the links accept them.
  if (!TFicheSaisieConnexionClient::Executer(
          FInformationApplication.Get(), parametres, parametres, true, 3,
          FInformationApplication ? TypeProduitsQuorlin{FInformationApplication->GetProduit()} : TypeProduitsQuorlin{},
          TypeGenresApplicationQuorlin{TypeGenreApplicationQuorlin::GAQ_Roduruziva},
          FListeServeursADistance->GetPortsInterdits(), connexion, true, PortParDefautControleurs))
    return;
  TypeServeurAdministreADistance entree;
  entree.AdresseServeur = connexion.Hote;
  entree.PortServeur = connexion.Port;
  entree.Nom = connexion.Description;
  FListeServeursADistance->AjouterServeur(entree);
  if (!FListeServeursADistance->GetActif())
    AfficherMessageInformation(Format(Res(RS_ControleurGardePourLAdministrationADistance_S), {entree.Nom}));
}

// Looks for the block of a connection error among the elements under the pointer, and gives the
// last error of the controller whose identifier is the block's title. AErreur is written only when
// the result is true, so the hint handler can pass its own text and keep it when nothing is found.
bool TFormePrincipaleAdminServeur::TrouverErreurConnexion(const std::vector<THtmlContent*>& AHCs, String& AErreur) {
  // The block of a connection error names its server in its title.
  for (THtmlContent* contenu : AHCs) {
    if (!contenu || !THtmlDocument::TestBlockType(contenu, TypeHtmlsBlock{TypeHtmlBlock::hbDiv}) ||
        contenu->FId != IdentifiantElementErreurConnexion)
      continue;
    TGestionServeurAdministreSignale* serveur = FGestionServeurs ? FGestionServeurs->GetServeur(contenu->Title()) : nullptr;
    if (!serveur) return false;
    AErreur = serveur->DerniereErreur();
    // A controller without a recorded error still gets a sentence, so neither the box nor the hint
    // shows empty.
    if (AErreur.empty()) AErreur = Res(RS_AucunMessageDisponible);
    return true;
  }
  return false;
}

void TFormePrincipaleAdminServeur::SurHintPageHtml(const std::vector<THtmlContent*>& AHCs, String& AHint) {
  // Laid out as the page lays it out: a thumbprint or a command whole on
  // its line, inside the hint's frame.
  if (TrouverErreurConnexion(AHCs, AHint)) AHint = BulleErreurConnexion(AHint);
}

// Two kinds of links share the page. An address that starts with the prefix runs the corrective
// action of the controller named after it; any other is taken whole as the identifier of a remote
// controller to modify.
void TFormePrincipaleAdminServeur::SurLienPageHtml(const String& AAdresse) {
  const String prefixe = PrefixeLienActionErreurConnexion;
  // An address shorter than the prefix compares as different and does not raise. With a prefix of
  // 7 characters, the identifier would begin at index 7, which is where substr cuts below.
  if (AAdresse.compare(0, prefixe.size(), prefixe) != 0) {
    ModifierServeurADistance(AAdresse);
    return;
  }
  if (TGestionServeurAdministreSignale* serveur =
          FGestionServeurs ? FGestionServeurs->GetServeur(AAdresse.substr(prefixe.size())) : nullptr)
    serveur->ExecuterActionErreurConnexion();
}

void TFormePrincipaleAdminServeur::SurChangementAffichage(TAffichageAS* AAffichage) {
  // Never at once: the page is rebuilt from the loop.
  if (FGestionTraitementDiffere)
    FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereChangementAffichage>(AAffichage, this), true);
}

// Chooses when the lock takes effect. A lock due to a restored link waits until the administrator
// has finished; any other lock ends his input or closes his windows and is applied from the loop
// once they are gone. An unlock, or a lock with nothing open, is applied at once.
void TFormePrincipaleAdminServeur::SurChangementVerrouillage(bool AVerrou) {
  // A link made again asks for a login, but nobody left the console: what
  // the administrator has open or is typing stays, and the lock shows once
  // he has closed it.
  auto* verrouAS = dynamic_cast<TVerrouillageAdminAS*>(FVerrouillage.Get());
  // Only TVerrouillageAdminAS can tell that a lock comes from the link; with another
  // implementation the cast gives null and the lock is treated as an ordinary one.
  if (AVerrou && verrouAS && verrouAS->VerrouillageDuLienEnCours() && FenetresOuSaisieEnCours(this)) {
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(Nouveau<TTraitementDiffereVerrouillageDuLien>(this), false);
    return;
  }
  if (AVerrou && (TSingletonGestionSaisies::SortirSiEnSaisie(true) || FermerFenetres(this))) {
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->AjouterNotifyEvent([this](TObjet*) { AppliquerVerrouillage(); }, this, false, false);
    return;
  }
  AppliquerVerrouillage();
}

// Reads the lock's state when it runs and takes no parameter, because it may have been queued and
// the administrator may have logged in meanwhile. Locked, the page is deleted and not just
// covered, so nothing of the controller stays behind the picture; unlocked, the control is asked
// to bring the current page back.
void TFormePrincipaleAdminServeur::AppliquerVerrouillage() {
  if (Application && Application->Terminated()) return;
  AfficherEcranVerrouillage(!FBtnVerrou->Visible());
  if (FVerrouillage && FVerrouillage->EstVerrouille()) {
    delete FPage;
    FPage = nullptr;
  } else if (FControleCollection->Collection()) {
    FControleCollection->Synchroniser(true);
  }
  if (FVerrouillage) FVerrouillage->ActualiserBouton(FBtnVerrou);
}

// Shows or removes the lock picture with its text and button. AMasquer wins over the state of the
// lock: callers pass true when the entity has no padlock.
void TFormePrincipaleAdminServeur::AfficherEcranVerrouillage(bool AMasquer) {
  const bool voulu = FVerrouillage && FVerrouillage->EstVerrouille() && !AMasquer;
  // Set before the early return below, because the reason can change while the picture is already
  // there: a console locked by hand may then lose and regain its link.
  FLabelVerrouillage->SetVisible(voulu && FEntiteCourante && FEntiteCourante->VerrouilleApresCoupure());
  // When nothing changes, the panel must be left alone: going further would shrink it to 200 by
  // 200 under a page in use.
  if (voulu == FImageVerrouillage->Visible()) return;
  FImageVerrouillage->SetVisible(voulu);
  FBoutonDemarrer->SetVisible(voulu && !FIdentifiantFicheDemarrer.empty());
  // The lock covers the page area up to its frame, so the box gives up its margins meanwhile and
  // takes them back for the pages.
  FScrollBoxContainer->SetAlignWithMargins(!voulu);
  if (voulu) {
    FQLHtmlViewer->SetVisible(false);
    FSkinPanelArrondi->SetAlign(alClient);
    FBoutonDemarrer->BringToFront();
  } else {
    // Out of the alignment again, so that bounds can be set; the size given here is provisional
    // and AfficherAffichage replaces it when it builds a page.
    FSkinPanelArrondi->SetAlign(alNone);
    FSkinPanelArrondi->SetBounds(FSkinPanelArrondi->Left(), FSkinPanelArrondi->Top(), 200, 200);
  }
}

// Places the item in front of the first one that ranks after it, or at the end. This needs the
// children of AParent to be in order already, since the search stops at the first match. The item
// is noted under its kind of display, which is what RetirerMenus later takes out.
TMenuItem* TFormePrincipaleAdminServeur::InsererMenu(TMenuItem* AParent, TMenuItem* AItem, int32_t AGroupIndex,
                                                    TypeGenreSousAffichage AGenre) {
  int32_t position = AParent->Count();
  for (int32_t i = 0; i < AParent->Count(); ++i)
    if (AParent->Items(i) != AItem && ComparerMenus(AItem, AGroupIndex, AParent->Items(i)) < 0) {
      position = i;
      break;
    }
  // Recorded so that the next insertions can compare against this item; one that is not a
  // TMenuItemGroupe would count as group 0 from then on.
  if (auto* groupe = dynamic_cast<TMenuItemGroupe*>(AItem)) groupe->GroupIndex = AGroupIndex;
  AParent->Insert(position, AItem);
  FMenusAjoutes[static_cast<size_t>(AGenre)].push_back(AItem);
  return AItem;
}

// Merges the menus of a display into the main menu. For each description it follows the path of
// parent captions, creating the missing levels, then adds the actions at the end of that path. The
// updates and the toolbar are left for the end, when all the items are in place.
void TFormePrincipaleAdminServeur::AjouterMenus(TypeGenreSousAffichage AGenre, const std::vector<TypeInfosMenus>& AMenus) {
  auto separateur = [&](TMenuItem* AParent, int32_t AGroupe) {
    auto* item = Nouveau<TMenuItemGroupe>(this);
    item->SetCaption(u"-");
    InsererMenu(AParent, item, AGroupe, AGenre);
  };
  for (const TypeInfosMenus& infos : AMenus) {
    TMenuItem* parent = FMainMenu->Items();
    // The caption serves as the key and must match exactly. For a path "Configuration", "Avancé",
    // the existing Configuration is entered and Avancé is created inside it, unless an earlier
    // description has already done so. A separator is added only with a newly created level.
    for (const TypeInfosMenuPere& pere : infos.MenusPeres) {
      TMenuItem* trouve = nullptr;
      for (int32_t i = 0; i < parent->Count() && !trouve; ++i)
        if (parent->Items(i)->Caption() == pere.Caption) trouve = parent->Items(i);
      if (!trouve) {
        if (pere.Break) separateur(parent, pere.GroupIndex);
        // The action and the item need each other: the item shows the action's caption and
        // visibility, and the action looks at the item's children to decide that visibility.
        auto* action = Nouveau<TActionVerifierFilsVisible>(this, pere.Caption);
        auto* item = Nouveau<TMenuItemGroupe>(this);
        item->SetAction(action);
        action->SetMenuItem(item);
        trouve = InsererMenu(parent, item, pere.GroupIndex, AGenre);
      }
      parent = trouve;
    }
    for (const TypeAction& action : infos.Actions) {
      // The action's group (its tag) places it: the captions an action shows
      // change with the server's state, and would change its place.
      const int32_t groupe = action.Action ? action.Action->Tag() : 0;
      // The separator takes the same group as the action, and separators sort ahead of their
      // group, so the action added next falls below the line.
      if (action.Options & OFM_Break) separateur(parent, groupe);
      auto* item = Nouveau<TMenuItemGroupe>(this);
      item->SetAction(action.Action);
      if ((action.Options & OFM_Elevation) && FNumeroImageElevation >= 0) item->SetImageIndex(FNumeroImageElevation);
      // The service's line says under the pointer why it is greyed: its
      // action's hint, taken at each update.
      if (groupe == GroupeActionServiceWindows && action.Action) {
        TCustomAction* a = action.Action;
        TPointeurFaible<TMenuItem> ligne(item);
        // The action's former handler is kept and called first, so the hint copied to the line is
        // the one it has just set. The line is held by a weak pointer because the action may go on
        // being updated after the line has been destroyed.
        a->OnUpdate = [suite = a->OnUpdate, ligne, a](TObjet* ASender) {
          if (suite) suite(ASender);
          if (TMenuItem* l = ligne.Get()) l->SetHint(a->Hint());
        };
      }
      InsererMenu(parent, item, groupe, AGenre);
    }
  }
  TMenuItem* racine = FMainMenu->Items();
  for (int32_t i = 0; i < racine->Count(); ++i) {
    TMenuItem* haut = racine->Items(i);
    // The actions are updated at once so that visibility is known before the separators are worked
    // out and the buttons rebuilt; otherwise a submenu with nothing to show would appear until its
    // first update.
    for (int32_t j = 0; j < haut->Count(); ++j) haut->Items(j)->InitiateAction();
    haut->RethinkLines();
  }
  ConstruireBoutonsMenu();
}

// Undoes AjouterMenus for one kind of display and leaves the items of the other kinds where they
// are.
void TFormePrincipaleAdminServeur::RetirerMenus(TypeGenreSousAffichage AGenre) {
  // Gone through backwards below: a submenu was noted before the lines placed in it, so the lines
  // come out first and the submenu after them. Items that no longer have a parent are passed over.
  auto& ajoutes = FMenusAjoutes[static_cast<size_t>(AGenre)];
  if (ajoutes.empty()) return;
  // Taken out of the menu, an item has no owner: the form owns it again, as
  // when it was made, so that it goes with the form.  Not freed here: an item
  // of another display's menus may still hang below it.
  for (auto it = ajoutes.rbegin(); it != ajoutes.rend(); ++it)
    if (TMenuItem* parent = (*it)->Parent()) {
      parent->Remove(*it);
      InsertComponent(*it);
    }
  ajoutes.clear();
  ConstruireBoutonsMenu();
}

TControl* TFormePrincipaleAdminServeur::ImageVerrouillage() const { return FImageVerrouillage; }

// Assembles the parallel lists into one description. The captions and the actions set the number
// of entries and the other lists may be shorter: missing values become no separator, group 0 and
// no option. Two captions with breaks {true} and no groups give (true, 0) for the first and
// (false, 0) for the second.
TypeInfosMenus ConstruireInfosMenus(const std::vector<String>& ACaptions, const std::vector<bool>& ABreaks,
                                    const std::vector<int32_t>& AGroupIndex, const std::vector<TAction*>& AActions,
                                    const std::vector<TypeOptionsFabricationMenus>& AOptions) {
  TypeInfosMenus infos;
  for (size_t i = 0; i < ACaptions.size(); ++i)
    infos.MenusPeres.push_back({ACaptions[i], i < ABreaks.size() && ABreaks[i], i < AGroupIndex.size() ? AGroupIndex[i] : 0});
  for (size_t i = 0; i < AActions.size(); ++i)
    infos.Actions.push_back({AActions[i], i < AOptions.size() ? AOptions[i] : TypeOptionsFabricationMenus(0)});
  return infos;
}

} // namespace Quorlin
