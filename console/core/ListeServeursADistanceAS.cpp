#include "console/core/ListeServeursADistanceAS.h"

#include <algorithm>


#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/ContenuServeursADistance.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ihm/Actions.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"

namespace Quorlin {

using O = TypeOptionListeSelec;

// ---------------------------------------------------------------------------
// The entity

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    IVerrouillageAdministrationAuthentification* AVerrouillage, IGestionTraitementDiffere* AGestionTraitementDiffere,
    const String& ANom, const String& AOnglet, const String& AIcone, const String& AIconeGrande,
    IListeServeursAdministresADistance* AListe, uint16_t APortParDefaut, const String& ATitreListe,
    const String& ALibelleCreation)
    : TEntiteAdministrable(AVerrouillage, AGestionTraitementDiffere, AIcone, AIconeGrande), FListe(AListe),
      FOnglet(AOnglet), FPortParDefaut(APortParDefaut), FTitreListe(ATitreListe),
      FLibelleCreation(ALibelleCreation) {
  TSingletonDictionnaireExtensions::TryGetExtension<IInformationApplication>(FInformationApplication);
  TSingletonDictionnaireExtensions::TryGetExtension<IDossierSpecial>(FDossierSpecial);
  FEstLocal = true;
  FNom = ANom;
}

TEntiteAdministrableListeServeursADistance::~TEntiteAdministrableListeServeursADistance() {
  // Its page reads the stored list: it goes first.
  LibererCollectionAffichage();
}

std::shared_ptr<TCollectionAffichage> TEntiteAdministrableListeServeursADistance::CreerCollectionAffichage() {
  auto collection = std::make_shared<TCollectionAffichage>();
  auto* onglet = Nouveau<TOngletAS>(collection.get(), IdentifiantOngletListeServeursADistance, this);
  onglet->Libelle = FOnglet.empty() ? Res(RS_OngletListeServeurs) : FOnglet;
  onglet->Instanciateur = TRef<IInstanciateurFrameAS>(
      Nouveau<TInstanciateurFrameASListeServeursADistance>(this, FPortParDefaut, FTitreListe, FLibelleCreation));
  return collection;
}

String TitreConsoleADistance(IInformationApplication* AConsole, const String& AAdresseServeur) {
  String titre;
  if (AConsole)
    titre = AConsole->TexteVersion(4, otvTitre) +
            (AConsole->GetPlateforme() == TypePlateforme::win32 ? u" (32 bits)" : u" (64 bits)");
  titre = Format(u"%s - %s", {titre, Res(RS_AdministrationADistance)});
  return AAdresseServeur.empty() ? titre : titre + u" / " + AAdresseServeur;
}

String TEntiteAdministrableListeServeursADistance::GetTitre() { return TitreConsoleADistance(InformationApplication()); }

bool TEntiteAdministrableListeServeursADistance::Authentifier() {
  if (Verrouillage()) Verrouillage()->Verrouiller(false);
  return true;
}

// ---------------------------------------------------------------------------
// The page

TFrameASListeServeursADistance::TFrameASListeServeursADistance(TComponent* AOwner,
                                                               TEntiteAdministrableListeServeursADistance* AEntite,
                                                               uint16_t APortParDefaut, const String& ATitre,
                                                               const String& ALibelleCreation)
    : THerite(AOwner), FEntite(AEntite), FPortParDefaut(APortParDefaut), FLibelleCreation(ALibelleCreation) {
  CreerComposants();
  FPanelTitreListe->SetCaption(ATitre.empty() ? Res(RS_TitreListeServeurs) : ATitre);
}

TFrameASListeServeursADistance::~TFrameASListeServeursADistance() {
  if (FListe) {
    TListeSelec* l = FListe;
    FListe = nullptr;
    l->DetacherContenu();
    l->SetParent(nullptr);
    l->Free();
  }
  delete FContenu;
}

void TFrameASListeServeursADistance::CreerComposants() {
  FPanelPrincipal = PanneauDeFiche(this, this, u"PanelPrincipal", alClient, 0);
  FPanelPrincipal->SetBorderWidth(2);
  FPanelPrincipal->OnResize = [this](TObjet* S) { PanelPrincipalResize(S); };
  FPanelTitreListe = Nouveau<TQLPanelTitre>(this);
  FPanelTitreListe->SetName(u"PanelTitreListe");
  FPanelTitreListe->SetAlignWithMargins(true);
  FPanelTitreListe->SetAlign(alTop);
  FPanelTitreListe->SetParent(FPanelPrincipal);
  FPanelBouton = PanneauDeFiche(this, FPanelPrincipal, u"PanelBouton", alBottom, 27);
  FPanelBouton->SetAlignWithMargins(true);
  FBtnAdministrer = BoutonDeFiche(this, FPanelBouton, u"BtnAdministrer", alRight, {3, 3, 3, 3});
  FBtnAdministrer->SetWidth(85);
  FBtnAdministrer->OnClick = [this](TObjet* S) { BtnAdministrerClick(S); };
  FPanelListe = PanneauDeFiche(this, FPanelPrincipal, u"PanelListe", alClient, 0);
  FPanelListe->SetAlignWithMargins(true);
}

void TFrameASListeServeursADistance::AfterConstruction() {
  THerite::AfterConstruction();
  SetAlign(alClient);
  MettreEnPlaceListe();
  if (!FContenu) {
    IListeServeursAdministresADistance* stockee = FEntite->Liste();
    auto* table = new TTableAffServeurADistance(stockee);
    FContenu = new TContenuServeursADistance(table, stockee, FPortParDefaut);
    FListe->SetContenu(FContenu, {O::cSelecAvecLigneNouveau, O::cSelecEditableDoubleClic,
                                  O::cSelecSupprAvecInfoFantome});
  }
  FContenu->Table()->Recharger();
  FListe->Actualiser(true);
}

void TFrameASListeServeursADistance::MettreEnPlaceListe() {
  FListe = TListeSelec::CreateIntegree(FPanelListe, this);
  FListe->DefinirColonnes({1, 2, 3, 4}, {200, 150, 50, 250}, {});
  FListe->Placer(FPanelListe, 0, 0);
  FListe->SetAlign(alClient);
  FListe->SetNombreLignesFixes(1);
  // A new line is typed name, host, port; the description on its own.
  FListe->DefinirColonnesEditables({1, 2, 3, 4}, {1, 2, 3});
  const String libelle = FLibelleCreation.empty() ? Res(RS_AdministrerNouveauServeur) : FLibelleCreation;
  FListe->SetLibellesCreation(libelle, libelle);
  FListe->SetMenuContextuel([this](TQLPopupMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& AElements) {
    InitialiserPopupMenuListeServeurs(AMenu, AListe, AElements);
  });
  FListe->SetAvecExport(false);
  FBtnAdministrer->SetCaption(Res(RS_Administrer));
  // 85 pixels at 96 dpi, at the screen's dots per inch, and never narrower
  // than its caption with room on both sides.
  const int32_t dpi = FBtnAdministrer->CurrentPPI();
  const TSize texte = MesurerTexteDansRectAuDPI(FBtnAdministrer->Font(), FBtnAdministrer->Caption(),
                                                Rect(0, 0, 10000, FBtnAdministrer->Height()),
                                                DT_HIDEPREFIX | DT_SINGLELINE, dpi);
  FBtnAdministrer->SetWidth(std::max(ValeurPourDPI(85, dpi), texte.cx + 2 * ValeurPourDPI(10, dpi)));
}

void TFrameASListeServeursADistance::BtnAdministrerClick(TObjet*) {
  if (FContenu) FContenu->AdministrerSelection(FListe, FEntite->AbonnesDemandeAction());
}

void TFrameASListeServeursADistance::PanelPrincipalResize(TObjet*) {
  if (!FListe) return;
  const int32_t hauteur = FPanelPrincipal->Height() - FListe->Top() - 6;
  FListe->SetHauteurMin(hauteur);
  FListe->SetHauteurMax(hauteur);
  FListe->SetWidth(FPanelPrincipal->Width() - 6);
}

void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs(TQLPopupMenu* AMenu, TListeSelec* AListe,
                                                                       const std::vector<int32_t>& AElements) {
  if (AElements.size() != 1 || !FContenu || AElements[0] < 0 ||
      AElements[0] >= int32_t(FContenu->Table()->NombreRangs()))
    return;
  AMenu->AjouterElement(Res(RS_Administrer), [this](TObjet* S) { BtnAdministrerClick(S); });
  const std::vector<int32_t> selection = AElements;
  AMenu->AjouterElement(Res(RS_SupprimerAdministration), [this, AListe, selection](TObjet*) {
    String message;
    if (FContenu->AutoriserSuppression(AListe, selection, message)) FContenu->ConfirmerSuppression(AListe, selection);
    AListe->Actualiser(true);
  });
}

void TFrameASListeServeursADistance::SurChangementSelection(IListeSelec* AListe) {
  FBtnAdministrer->SetEnabled(AListe->GetElementsSelectionnes().size() == 1);
}

// ---------------------------------------------------------------------------
// Its instantiator

TInstanciateurFrameASListeServeursADistance::TInstanciateurFrameASListeServeursADistance(
    TEntiteAdministrable* AEntite, uint16_t APortParDefaut, const String& ATitre, const String& ALibelleCreation)
    : TInstanciateurFrameAS(AEntite), FPortParDefaut(APortParDefaut), FTitre(ATitre),
      FLibelleCreation(ALibelleCreation) {}

TControl* TInstanciateurFrameASListeServeursADistance::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(Entite);
  if (!entite) throw EInvalidCast(u"Invalid class typecast");
  return Nouveau<TFrameASListeServeursADistance>(AOwner, entite, FPortParDefaut, FTitre, FLibelleCreation);
}

// ---------------------------------------------------------------------------
// The banner

TFrameBandeauListeServeursADistance::TFrameBandeauListeServeursADistance(TComponent* AOwner, TQLSkinData* ASkinData,
                                                                         TColor ACouleur, const String& ACaption)
    : TQLSkinFrame(AOwner, ASkinData) {
  SetHeight(95);
  Constraints().SetMinHeight(80);
  Constraints().SetMaxHeight(240);
  SetColor(ACouleur);
  FPanelEtat = PanneauDeFiche(this, this, u"PanelEtat", alTop, 70);
  FLabelGestion = ControleDeFiche<TQLLabel>(this, FPanelEtat, u"LabelGestionDesRuvuveres", 13, 12, 600, 30);
  FLabelGestion->SetAutoSize(true);
  FLabelGestion->Font()->SetSize(18);
  FLabelGestion->Font()->SetStyle({fsBold});
  FLabelGestion->SetCaption(ACaption.empty() ? Res(RS_GestionServeursADistance) : ACaption);
}

TControl* TInstanciateurFrameBandeauListeServeursADistance::CreerFrameBandeau(
    TComponent* AOwner, TMenuItem* AMenu, TEntiteAdministrable* AEntite, TQLSkinData* ASkinData, TColor ACouleur,
    const String&, TGestionMenuConfigurationAdminServeur* AMenuConfiguration, std::vector<TypeInfosMenus>& AMenus,
    TRef<IInterface>&) {
  auto* entite = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(AEntite);
  if (!entite) throw EInvalidCast(u"Invalid class typecast");
  auto* bandeau = Nouveau<TFrameBandeauListeServeursADistance>(AOwner, ASkinData, ACouleur, FCaption);
  bandeau->Entite = entite;
  bandeau->MenuPrincipal = AMenu;
  AMenus = bandeau->GetInfosMenus();
  if (AMenuConfiguration && AMenuConfiguration->Action_APropos && FAPropos)
    AMenuConfiguration->Action_APropos->OnExecute = [apropos = FAPropos](TObjet*) { apropos(); };
  return bandeau;
}

} // namespace Quorlin
