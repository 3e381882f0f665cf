#include "console/settings/EcrListeServeursRuvuvere.h"

#include "application/MessageSimple.h"
#include "console/core/MenuQuorlin.h"
#include "console/settings/EcrPanelOrvikMessage.h"
#include "console/settings/FrameParametresServeurDonnees.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/users/affectations/SupContenuAffectationsUtilisateurs.h"
#include "console/users/affichage/TableAffVN_ServeurRuvuvere.h"
#include "console/users/affichage/TraitementImportProfils.h"
#include "database/bases/RefusIndexUnique.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/GestionSelectionTableAff.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceAffectations.h"

#include <algorithm>

namespace Quorlin {

namespace {

using GSS = TypeGenreServeurSecondaire;

bool EstOuvert(TypeEtatServeur AEtat) {
  return AEtat == TypeEtatServeur::ES_Lance || AEtat == TypeEtatServeur::ES_EnService;
}

// The trimmed text: names are not secrets, blanks around them are typing.
String SansBlancs(const String& ATexte) {
  const size_t debut = ATexte.find_first_not_of(u" \t\r\n");
  if (debut == String::npos) return String();
  const size_t fin = ATexte.find_last_not_of(u" \t\r\n");
  return ATexte.substr(debut, fin - debut + 1);
}

// A publication's default name and root by kind.
const char16_t* SuffixeNom(GSS AGenre) {
  switch (AGenre) {
    case GSS::GSS_ServeurHttp: return u"NET";
    case GSS::GSS_ServeurServiceWeb: return u"SW";
    default: return u"DATA";
  }
}
const char16_t* Racine(GSS AGenre) {
  switch (AGenre) {
    case GSS::GSS_ServeurHttp: return u"vn";
    case GSS::GSS_ServeurServiceWeb: return u"vnsw";
    default: return u"";
  }
}

} // namespace

// --- TInfoColonneServeurRuvuvere ------------------------------------------------------------

TInfoColonneServeurRuvuvere* TInfoColonneServeurRuvuvere::CreateCol(TFrameListeServeursRuvuvere* AFrame,
                                                                    TQLSkinListe* AListe, const String& ANom,
                                                                    int32_t ALargeur, const String& AHintCelluleTitre,
                                                                    bool AEditionAutorisee) {
  TDictionnaireObjetsColonne objets;
  auto* c = CreateTitre<TInfoColonneServeurRuvuvere>(AListe, objets, ANom, ANom, ANom, ALargeur, AHintCelluleTitre,
                                                     true, nullptr);
  c->FFrame = AFrame;
  c->FEditable = AEditionAutorisee;
  c->SetEditable(AEditionAutorisee);
  c->FImageApplicationNet = GetImageCache(u"IdentificationApplicationServeurHttpVN");
  c->FImageApplicationServiceWeb = GetImageCache(u"IdentificationApplicationServiceWebVN");
  c->FImageApplicationData = GetImageCache(u"IdentificationApplicationClientEchangeDataVN");
  c->FImageApplicationServeur = GetImageCache(u"IdentificationApplicationServeurVN");
  c->FImageApplicationNetGris = GetImageCache(u"IdentificationApplicationServeurHttpGrisVN");
  c->FImageApplicationServiceWebGris = GetImageCache(u"IdentificationApplicationServiceWebGrisVN");
  c->FImageApplicationDataGris = GetImageCache(u"IdentificationApplicationClientEchangeDataGrisVN");
  c->FImageApplicationServeurGris = GetImageCache(u"IdentificationApplicationServeurGrisVN");
  c->FEnEdition = false;
  return c;
}

void TInfoColonneServeurRuvuvere::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                  TListOrvikDrawState AState) {
  TQLInfoColonneClientGraphique::DessinerCellule(ACol, ARow, ARect, AState);
  TQuorlinListe* grille = FFrame->ListeProfils->Liste();
  TypeAffichageServeurRuvuvere ligne;
  if (!FFrame->TableAffichage() || ARow < 0 || ARow >= FFrame->TableAffichage()->NbLignes()) return;
  FFrame->TableAffichage()->GetLigne(ARow + 1, ligne);
  TCanvas* canvas = grille->GetCanvasDessin();
  if (FEnEdition) {
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(ARect);
  }
  const bool enService = ligne.EtatServeur == TypeEtatServeur::ES_EnService;
  TQLPngImage* image = nullptr;
  if (ligne.NumeroServeurSecondaire != 0) {
    switch (ligne.Genre) {
      case GSS::GSS_ServeurHttp: image = enService ? FImageApplicationNet : FImageApplicationNetGris; break;
      case GSS::GSS_ServeurServiceWeb:
        image = enService ? FImageApplicationServiceWeb : FImageApplicationServiceWebGris;
        break;
      default: image = enService ? FImageApplicationData : FImageApplicationDataGris; break;
    }
  } else {
    image = enService ? FImageApplicationServeur : FImageApplicationServeurGris;
  }
  const int32_t largeurImage = image ? image->Width() : 0;
  TRect sortie;
  const bool gris = !enService && !AState.Contient(TOrvikDrawState::gdSelected);
  grille->DrawStdCell(sortie, ARect, ligne.Nom, AState, taLeftJustify, {}, gris ? clGray : clNone, bsClear,
                      taVerticalCenter, largeurImage + 5);
  if (image) canvas->Draw(ARect.Left + 3, ARect.Top + (ARect.Height() - image->Height()) / 2, *image);
}

void TInfoColonneServeurRuvuvere::AppliquerProcedureEdition(int32_t ACol, int32_t ARow,
                                                            TypeToucheDeValidation& AToucheFinale,
                                                            bool& AContinuerEdition) {
  TypeInfosEdition infos;
  InitialiserParametresEdition(infos, ACol, ARow, AToucheFinale, AContinuerEdition, false);
  TypeAffichageServeurRuvuvere ligne;
  if (FFrame->TableAffichage() && ARow >= 0 && ARow < FFrame->TableAffichage()->NbLignes()) {
    FFrame->TableAffichage()->GetLigne(ARow + 1, ligne);
    FEnEdition = true;
    String texte = ligne.Nom;
    TypeToucheDeValidation touche = tvAucune;
    if (SaisirTexteEnPlaceListe(FFrame->ListeProfils->Liste(), 255, true, false, nullptr, touche, texte))
      FFrame->Renommer(ARow + 1, texte);
    FEnEdition = false;
  }
  RestituerParametresEdition(AToucheFinale, AContinuerEdition, infos);
}

// --- TFrameListeServeursRuvuvere ---------------------------------------------------------------

TFrameListeServeursRuvuvere::TFrameListeServeursRuvuvere(TComponent* AOwner,
                                                         IGestionNetBaseUtilisateurs* AGestionBase,
                                                         IAccesseurBaseUTI* ABase,
                                                         std::unique_ptr<TTraitementImportProfilsGUI> ATraitementImport)
    : THerite(AOwner), FGestionBase(AGestionBase), FBase(ABase), FTraitementImport(std::move(ATraitementImport)) {
  SetName(u"FrameListeServeursRuvuvere");
  QLSkinFrameCreate();
}

TFrameListeServeursRuvuvere::~TFrameListeServeursRuvuvere() {
  // The list's columns read the table, the details' users list the users
  // content: both let go before them.
  if (ListeProfils) ListeProfils->ViderColonnes();
  if (FDetails) FDetails->ListeUtilisateurs->DetacherContenu();
}

TBaseXiUTI* TFrameListeServeursRuvuvere::Base() const {
  return FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
}

void TFrameListeServeursRuvuvere::QLSkinFrameCreate() {
  auto panneau = [this](TWinControl* AParent, const char16_t* ANom, TAlign AAlign) {
    auto* p = Nouveau<TQLSkinPanel>(this);
    p->SetParent(AParent);
    p->SetName(ANom);
    p->SetAlign(AAlign);
    return p;
  };
  // The page's host keeps 8 pixels round the page on any screen: a finer
  // screen's share of that margin is kept here, the same look at any dpi.
  const int32_t marge = ValeurAuDPI(8) - 8;
  Padding().SetBounds(marge, marge, marge, marge);
  PanelImportProfil = panneau(this, u"PanelImportProfil", alBottom);
  // The bar and its controls at the screen's dots per inch (its font follows it).
  PanelImportProfil->SetHeight(ValeurAuDPI(27));
  LabelRecupererUtilisateurs = Nouveau<TQLLabel>(this);
  LabelRecupererUtilisateurs->SetName(u"LabelRecupererUtilisateurs");
  LabelRecupererUtilisateurs->SetAlign(alLeft);
  LabelRecupererUtilisateurs->SetAlignWithMargins(true);
  // A margin on its right too, as round the rest of the page.
  LabelRecupererUtilisateurs->Margins().SetBounds(ValeurAuDPI(3), ValeurAuDPI(6), ValeurAuDPI(8), 0);
  LabelRecupererUtilisateurs->SetParent(PanelImportProfil);
  LabelRecupererUtilisateurs->SetCaption(Res(RS_SR_RecupererConfiguration));
  CBVersions = Nouveau<TQLComboBox>(this);
  CBVersions->SetName(u"CBVersions");
  CBVersions->SetStyle(csDropDownList);
  CBVersions->SetAlign(alLeft);
  CBVersions->SetAlignWithMargins(true);
  CBVersions->SetWidth(ValeurAuDPI(69));
  CBVersions->SetParent(PanelImportProfil);
  CBVersions->SetHint(Res(RS_SR_AnneeVersion));
  CBVersions->SetShowHint(true);
  BtnValider = Nouveau<TQLFlatBoutonImage>(this);
  BtnValider->SetName(u"BtnValider");
  BtnValider->SetAlign(alLeft);
  BtnValider->SetAlignWithMargins(true);
  BtnValider->SetWidth(ValeurAuDPI(20));
  BtnValider->SetHeight(ValeurAuDPI(21));
  BtnValider->SetSansImage();
  BtnValider->SetParent(PanelImportProfil);
  // It recovers the previous version's users, and says so: the bare face's
  // three dots would read as a file chooser's "browse".
  BtnValider->SetCaption(Res(RS_SR_Recuperer));
  BtnValider->AjusterLargeurAuTexte();
  BtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };
  // Without an import treatment the bar is hidden.
  PanelImportProfil->SetVisible(bool(FTraitementImport));
  if (FTraitementImport) FTraitementImport->RemplirComboBoxVersionImportProfil(CBVersions);

  ListeProfils = Nouveau<TQLSkinListe>(this);
  ListeProfils->SetParent(this);
  ListeProfils->SetName(u"ListeProfils");
  ListeProfils->SetAlign(alLeft);
  // As wide as its column and its buttons' (below), what stands right of
  // it a margin away.
  ListeProfils->SetAlignWithMargins(true);
  ListeProfils->Margins().SetBounds(0, 0, ValeurAuDPI(8), 0);
  ListeProfils->SetWidth(ValeurAuDPI(280));
  ListeProfils->SetShowHint(true);
  ListeProfils->SetFixedCols(0);
  ListeProfils->SetColCount(0);
  ListeProfils->SetAvecBouton(TypeBoutonInterne::bPoubelle, true);
  ListeProfils->SetAvecBouton(TypeBoutonInterne::bPlus, true);
  ListeProfils->SetAvecBouton(TypeBoutonInterne::bExport, false);
  ListeProfils->SetScrollBars(ssVertical);
  // White where no row is, as its scroll bar's strip.
  ListeProfils->SetCouleurFondGrille(GetCouleurArrierePlan());
  ListeProfils->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    TypeAffichageServeurRuvuvere ligne;
    return LireLigne(ARow + 1, ligne) ? ligne.Nom : String();
  };
  ListeProfils->OnEditCustomRect = [this](TQLCustomSkinListe*, int32_t ACol, int32_t ARow, TRect& ARect) {
    ARect = ListeProfils->Liste()->CellRect(ACol, ARow);
  };
  ListeProfils->SurTerminerEdition = [this](TQuorlinListe*) { RafraichirListe(); };
  ListeProfils->SurSelection = [this](TObjet*) { ListeProfilsSurSelection(); };
  ListeProfils->SurSuppression = [this](TObjet*) { SupprimerRuvuveres(); };
  // The hint's row counts the data rows from 1; the drag title's is the grid's.
  ListeProfils->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String&, int32_t&) {
    TypeAffichageServeurRuvuvere ligne;
    return LireLigne(ALigne, ligne) ? ligne.Nom : String();
  };
  ListeProfils->OnBoutonPoubelleClick = [this](TObjet*) { SupprimerRuvuveres(); };
  ListeProfils->OnBoutonPlusClick = [this](TObjet*) { ListeProfilsBoutonPlusClick(); };

  PanelParametres = panneau(this, u"PanelParametres", alClient);
  LabelSelectionVide = Nouveau<TQLLabel>(this);
  LabelSelectionVide->SetParent(PanelParametres);
  LabelSelectionVide->SetName(u"LabelSelectionVide");
  LabelSelectionVide->SetAlign(alClient);
  // Off the list and off the page's edge alike.
  LabelSelectionVide->SetAlignWithMargins(true);
  LabelSelectionVide->Margins().SetBounds(ValeurAuDPI(8), 0, ValeurAuDPI(8), 0);
  LabelSelectionVide->SetAlignment(taCenter);
  LabelSelectionVide->SetLayout(tlCenter);
  LabelSelectionVide->SetWordWrap(true);
  LabelSelectionVide->Font()->SetStyle({fsBold});
  PanelParametres->OnResize = [this](TObjet*) { PanelParametresPostResize(); };

  FTableAffichage = std::make_unique<TAffichageListeServeurRuvuvere>(FGestionBase.Get());
  FDetails = Nouveau<TFrameParametresServeurDonnees>(this, FBase.Get());
  FDetails->SetVisible(false);
  // The users assigned to the data server shown, in the details' users tab.
  FContenuUtilisateurs = std::make_unique<TContenuVN_AffectationsUtilisateurs>(FGestionBase.Get());
  FDetails->ContenuUtilisateurs = [this](uint32_t AServeurDonnees) -> TContenuSelec* {
    FContenuUtilisateurs->FNumeroServeurDonnees = AServeurDonnees;
    FContenuUtilisateurs->FNumeroServeurConnecte = 0;
    return FContenuUtilisateurs.get();
  };
  FMenuPlus = Nouveau<TQLPopupMenu>(ListeProfils);
  ListeProfils->AfficherZoneLibre(true, Res(RS_SR_ZoneLibre));
  DefinirColonnes();
  ListeProfils->SetWidth(ListeProfils->GetLargeurIdeale());
  Actualiser();
}

void TFrameListeServeursRuvuvere::DefinirColonnes() {
  ListeProfils->ViderColonnes();
  TInfoColonneServeurRuvuvere::CreateCol(this, ListeProfils, u"Nom", 184, String(), true);
  ListeProfils->SetOrvikOptions(
      {TOrvikOption::AvecMultiSelec, TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  ListeProfils->SetFixedRows(0);
  TQLPopupMenu* menu = ListeProfils->GetMenuPopup();
  menu->OnPopup = [this, menu](TObjet*) { ConstruireMenu(menu, false); };
}

bool TFrameListeServeursRuvuvere::LireLigne(int32_t ALigne, TypeAffichageServeurRuvuvere& ARow) const {
  if (!FTableAffichage || ALigne < 1 || ALigne > FTableAffichage->NbLignes()) return false;
  FTableAffichage->GetLigne(ALigne, ARow);
  return true;
}

std::vector<uint32_t> TFrameListeServeursRuvuvere::ServeursDonneesSelectionnes() const {
  return FTableAffichage->SelectionServeursDonnees()->GetNumerosExternes();
}

std::vector<uint32_t> TFrameListeServeursRuvuvere::PublicationsSelectionnees() const {
  return FTableAffichage->SelectionServeursSecondaires()->GetNumerosExternes();
}

void TFrameListeServeursRuvuvere::Selectionner(const std::vector<uint32_t>& AServeursDonnees,
                                               const std::vector<uint32_t>& APublications) {
  FTableAffichage->SelectionServeursDonnees()->SetNumerosExternes(AServeursDonnees);
  FTableAffichage->SelectionServeursSecondaires()->SetNumerosExternes(APublications);
  RafraichirListe();
}

void TFrameListeServeursRuvuvere::Actualiser() {
  if (!Base()) return;
  if (FTraitementImport) {
    const bool autorise = FTraitementImport->ImportAutorise();
    BtnValider->SetEnabled(autorise);
    CBVersions->SetEnabled(autorise);
    // Greyed, the recovery says why in its hint, as on the users' page.
    String raison;
    if (!autorise) {
      raison = FTraitementImport->RaisonImportRefuse();
      if (raison.empty()) raison = Res(RS_SR_RecuperationIndisponible);
    }
    BtnValider->SetHint(raison);
    BtnValider->SetShowHint(!raison.empty());
    CBVersions->SetHint(raison);
    CBVersions->SetShowHint(!raison.empty());
  }
  const std::vector<uint32_t> donnees = ServeursDonneesSelectionnes();
  const std::vector<uint32_t> publications = PublicationsSelectionnees();
  // The single element selected vanished: the rename under way goes.
  if (donnees.size() + publications.size() == 1) {
    const bool existe = donnees.size() == 1 ? Base()->ServeurDonnees()->ArticleExiste(donnees.front())
                                            : Base()->ServeurSecondaire()->ArticleExiste(publications.front());
    if (!existe) TSingletonGestionSaisies::SortirSiEnSaisie(true);
  }
  FSelectionParProgramme = true;
  FTableAffichage->Remplir();
  ListeProfils->SetRowCount(FTableAffichage->NbLignes());
  FSelectionParProgramme = false;
  FTableAffichage->SelectionServeursDonnees()->SetNumerosExternes(donnees);
  FTableAffichage->SelectionServeursSecondaires()->SetNumerosExternes(publications);
  AfficherDetails();
  RafraichirListe();
}

void TFrameListeServeursRuvuvere::RafraichirListe() {
  // The grid's selection follows the sets here, not the other way round.
  const bool avant = FSelectionParProgramme;
  FSelectionParProgramme = true;
  ListeProfils->SetRowCount(FTableAffichage->NbLignes());
  TQuorlinListe* grille = ListeProfils->Liste();
  grille->ViderSelectionLignes();
  for (uint32_t ligne : FTableAffichage->SelectionServeursDonnees()->GetLignesSelectionnees())
    grille->AjouterLigneSelection(ligne);
  for (uint32_t ligne : FTableAffichage->SelectionServeursSecondaires()->GetLignesSelectionnees())
    grille->AjouterLigneSelection(ligne);
  FSelectionParProgramme = avant;
  AfficherDetails();
  ListeProfils->Invalidate();
}

void TFrameListeServeursRuvuvere::ListeProfilsSurSelection() {
  if (FSelectionParProgramme) return;
  std::vector<uint32_t> lignes;
  TQuorlinListe* grille = ListeProfils->Liste();
  for (int32_t i = 1; i <= grille->NombreLignesSelectionnees(); ++i) lignes.push_back(grille->GetLigneSelectionnee(i));
  // Each set keeps the rows of its own kind.
  for (IGestionSelectionAvecNumeroArticleExterne* selection :
       {FTableAffichage->SelectionServeursDonnees(), FTableAffichage->SelectionServeursSecondaires()}) {
    selection->SetLignesSelectionnees(lignes);
    selection->SetNumerosExternes(selection->GetNumerosExternes());
  }
  AfficherDetails();
}

void TFrameListeServeursRuvuvere::AfficherDetails() {
  LabelSelectionVide->SetCaption(String());
  const bool vide = FTableAffichage->NbLignes() == 0;
  ListeProfils->AfficherZoneLibre(vide, Res(RS_SR_ZoneLibre));
  const std::vector<uint32_t> donnees = ServeursDonneesSelectionnes();
  const std::vector<uint32_t> publications = PublicationsSelectionnees();
  // The bin deletes the selected rows: with none, it is greyed.
  if (TQLSkinListeBoutonImage* poubelle = ListeProfils->GetBoutonInterne(TypeBoutonInterne::bPoubelle))
    poubelle->SetEnabled(!donnees.empty() || !publications.empty());
  auto retirer = [this] {
    FDetails->SetVisible(false);
    FDetails->SetParent(nullptr);
  };
  if (donnees.size() + publications.size() == 1) {
    TypeAffichageServeurRuvuvere ligne;
    const uint32_t article = donnees.size() == 1 ? FTableAffichage->LigneServeurDonnees(donnees.front())
                                                 : FTableAffichage->LigneServeurSecondaire(publications.front());
    if (article == 0 || !FTableAffichage->Lire(article, ligne)) {
      retirer();
      return;
    }
    if (ligne.NumeroServeurSecondaire != 0 && ligne.Genre == GSS::GSS_ClientEchangeData) {
      retirer();
      return;
    }
    if (FDetails->Parent() != PanelParametres) {
      FDetails->SetVisible(false);
      FDetails->SetParent(PanelParametres);
      FDetails->SetAlign(alClient);
      FDetails->Redimensionner(PanelParametres->ClientWidth(), PanelParametres->ClientHeight());
    }
    FDetails->Afficher(ligne.NumeroServeurDonnees, ligne.NumeroServeurSecondaire);
    FDetails->SetVisible(true);
    return;
  }
  LabelSelectionVide->SetCaption(Res(vide ? RS_SR_AucunRuvuvere : RS_SR_SelectionnezElement));
  retirer();
}

void TFrameListeServeursRuvuvere::PanelParametresPostResize() {
  if (FDetails && FDetails->Parent() == PanelParametres)
    FDetails->Redimensionner(PanelParametres->ClientWidth(), PanelParametres->ClientHeight());
}

void TFrameListeServeursRuvuvere::ConstruireMenu(TQLPopupMenu* AMenu, bool AMenuPlus) {
  TMenuItem* racine = AMenu->Items();
  while (racine->Count() > 0) {
    TMenuItem* item = racine->Items(0);
    racine->Remove(item);
    item->Free();
  }
  const size_t d = ServeursDonneesSelectionnes().size(), p = PublicationsSelectionnees().size();
  AMenu->AjouterElement(Res(RS_SR_AjouterRuvuvere), [this](TObjet*) { CreerRuvuvere(); });
  AMenu->AjouterElement(Res(RS_SR_Dupliquer), [this](TObjet*) { DupliquerRuvuvere(); })->SetEnabled(d == 1 && p == 0);
  AMenu->AjouterElement(Res(RS_SR_AjouterPublicationNet), [this](TObjet*) { AjouterPublication(GSS::GSS_ServeurHttp); })
      ->SetEnabled(d + p == 1);
  AMenu->AjouterElement(Res(RS_SR_AjouterPublicationServiceWeb), [this](TObjet*) {
         AjouterPublication(GSS::GSS_ServeurServiceWeb);
       })->SetEnabled(d + p == 1);
  AMenu->AjouterElement(Res(RS_SR_AjouterPublicationData), [this](TObjet*) {
         AjouterPublication(GSS::GSS_ClientEchangeData);
       })->SetEnabled(d + p == 1);
  if (!AMenuPlus) AMenu->AjouterElement(Res(RS_SR_Supprimer), [this](TObjet*) { SupprimerRuvuveres(); });
  if (TMenuQuorlin::EstVisible()) {
    AMenu->AjouterElement(u"-", nullptr)->SetVisible(d + p == 1);
    AMenu->AjouterElement(Res(RS_SR_VoirGUID), [this](TObjet*) { VoirGUIDSelection(); })->SetVisible(d + p == 1);
  }
}

void TFrameListeServeursRuvuvere::ListeProfilsBoutonPlusClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  ConstruireMenu(FMenuPlus, true);
  const TPoint souris = GetCursorPos();
  FMenuPlus->Popup(souris.X, souris.Y);
}

bool TFrameListeServeursRuvuvere::PeutAdministrer(uint32_t ANumeroServeurDonnees) {
  TBaseXiUTI* base = Base();
  TQui* qui = base ? base->GetQui() : nullptr;
  if (!qui) return false;
  if (qui->EstSuperAdministrateur()) return true;
  TQuiUTI* quiUTI = nullptr;
  if (!TQuiUTI::TryGetQuiUTI(qui, quiUTI)) return false;
  return base->AffectationUtilisateur()->EstAdministrateurServeur(quiUTI->GetNumeroArticle(), ANumeroServeurDonnees);
}

void TFrameListeServeursRuvuvere::CreerRuvuvere() {
  TBaseXiUTI* base = Base();
  if (!base) return;
  uint32_t numero = 0;
  try {
    base->GetServiceServeurDonnees()->CreerSansNom(numero);
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(RS_SR_ServeurNonCree), Res(RS_SR_CreationImpossible));
    numero = 0;
  }
  FTableAffichage->MettreAJour({numero}, {});
  FTableAffichage->SelectionServeursDonnees()->SetNumerosExternes({numero});
  FTableAffichage->SelectionServeursSecondaires()->SetNumerosExternes({});
  RafraichirListe();
}

uint32_t TFrameListeServeursRuvuvere::CreerServeurSecondaire(uint32_t ANumeroServeurDonnees, GSS AGenre) {
  TBaseXiUTI* base = Base();
  TypeServeurDonnees serveur;
  if (!base || !base->ServeurDonnees()->Lire(ANumeroServeurDonnees, serveur)) return 0;
  // The data server's name and the kind's; numbered while a publication of
  // that kind already has it.
  const String nomBase = serveur.NomSysteme + u" - " + SuffixeNom(AGenre);
  auto pris = [&](const String& ANom) {
    for (uint32_t s : base->ServeurSecondaire()->NumerosParServeurDonnees(ANumeroServeurDonnees)) {
      const TypeServeurSecondaire* autre = base->ServeurSecondaire()->DonneesSiExiste(s);
      if (autre && autre->Genre == AGenre && autre->NomPublie == ANom) return true;
    }
    return false;
  };
  String nom = nomBase;
  for (int32_t i = 1; pris(nom); ++i) nom = nomBase + u" (" + IntToStr(i) + u")";
  uint32_t numero = 0;
  try {
    base->GetServiceServeurSecondaire()->Creer(ANumeroServeurDonnees, AGenre, nom, Racine(AGenre), numero);
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(RS_SR_PublicationExiste), Res(RS_SR_CreationImpossible));
    return 0;
  }
  return numero;
}

void TFrameListeServeursRuvuvere::AjouterPublication(GSS AGenre) {
  TBaseXiUTI* base = Base();
  if (!base) return;
  uint32_t donnees = FTableAffichage->SelectionServeursDonnees()->GetPremierNumeroExterne();
  if (donnees == 0) {
    const uint32_t publication = FTableAffichage->SelectionServeursSecondaires()->GetPremierNumeroExterne();
    TypeServeurSecondaire s;
    if (publication == 0 || !base->ServeurSecondaire()->Lire(publication, s)) return;
    donnees = s.NumeroServeurDonnees;
  }
  if (!PeutAdministrer(donnees)) {
    AfficherMessageErreur(Res(RS_SR_PasAdministrateur), Res(RS_SR_CreationImpossible));
    return;
  }
  const uint32_t numero = CreerServeurSecondaire(donnees, AGenre);
  FTableAffichage->MettreAJour({}, {numero});
  FTableAffichage->SelectionServeursDonnees()->SetNumerosExternes({});
  FTableAffichage->SelectionServeursSecondaires()->SetNumerosExternes({numero});
  RafraichirListe();
}

void TFrameListeServeursRuvuvere::DupliquerRuvuvere() {
  TBaseXiUTI* base = Base();
  const uint32_t donnees = FTableAffichage->SelectionServeursDonnees()->GetPremierNumeroExterne();
  if (!base || donnees == 0) return;
  if (!PeutAdministrer(donnees)) {
    AfficherMessageErreur(Res(RS_SR_PasAdministrateur), Res(RS_SR_DuplicationImpossible));
    return;
  }
  bool recupererUtilisateurs = true;
  if (ConfirmerDuplication(recupererUtilisateurs) != mrYes) return;
  uint32_t copie = 0;
  try {
    base->GetServiceServeurDonnees()->Dupliquer(donnees, recupererUtilisateurs, copie);
  } catch (const std::exception&) {
    copie = 0;
  }
  if (copie != 0) {
    // The administrator who duplicated administers the copy, unless he is
    // the base's initial user (who administers them all).
    TQuiUTI* quiUTI = nullptr;
    TQui* qui = base->GetQui();
    if (qui && TQuiUTI::TryGetQuiUTI(qui, quiUTI)) {
      const uint32_t utilisateur = quiUTI->GetNumeroArticle();
      const std::vector<uint32_t> groupes =
          base->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
      if (utilisateur != 0 && !base->Utilisateur()->EstUtilisateurInitial(utilisateur) && !groupes.empty()) {
        try {
          uint32_t affectation = 0;
          Supports<IServiceAffectationUtilisateur>(base->GetServiceAffectationUtilisateur())
              ->AffecterUtilisateurAuGroupe(copie, utilisateur, groupes.front(), affectation);
        } catch (const std::exception&) {
          // The copy stays without that assignment.
        }
      }
    }
  } else {
    AfficherMessageErreur(Res(RS_SR_NonDuplique), Res(RS_SR_DuplicationImpossible));
  }
  FTableAffichage->MettreAJour({copie}, {});
  FTableAffichage->SelectionServeursDonnees()->SetNumerosExternes({copie});
  FTableAffichage->SelectionServeursSecondaires()->SetNumerosExternes({});
  RafraichirListe();
}

void TFrameListeServeursRuvuvere::SupprimerRuvuveres() {
  TBaseXiUTI* base = Base();
  if (!base) return;
  const std::vector<uint32_t> donnees = ServeursDonneesSelectionnes();
  const std::vector<uint32_t> publications = PublicationsSelectionnees();
  if (donnees.empty() && publications.empty()) return;
  bool ouvert = false, sansDroit = false;
  std::vector<uint32_t> donneesSupprimables, publicationsSupprimables;
  for (uint32_t n : donnees) {
    TypeServeurDonnees s;
    if (!base->ServeurDonnees()->Lire(n, s)) continue;
    if (EstOuvert(s.Etat))
      ouvert = true;
    else if (PeutAdministrer(n))
      donneesSupprimables.push_back(n);
    else
      sansDroit = true;
  }
  for (uint32_t n : publications) {
    TypeServeurSecondaire s;
    if (!base->ServeurSecondaire()->Lire(n, s)) continue;
    if (EstOuvert(s.Etat))
      ouvert = true;
    else if (PeutAdministrer(s.NumeroServeurDonnees))
      publicationsSupprimables.push_back(n);
    else
      sansDroit = true;
  }
  const bool aucun = donneesSupprimables.empty() && publicationsSupprimables.empty();
  if (!ouvert && !sansDroit && !aucun) {
    if (PoserQuestionNonParDefaut(Res(RS_SR_ConfirmerSuppression)) != mrYes) return;
  } else {
    String raison = ouvert ? Res(RS_SR_RuvuvereOuvert) : String();
    if (sansDroit) raison += (raison.empty() ? String() : String(u"\r\n")) + Res(RS_SR_PasAdministrateur);
    if (aucun) {
      AfficherMessageErreur(raison, Res(RS_SR_SuppressionImpossible));
      return;
    }
    if (PoserQuestionNonParDefaut(Res(RS_SR_SuppressionPartielle)) != mrYes) return;
  }
  // What was not deleted stays listed once the rows are read again.
  try {
    if (!donneesSupprimables.empty()) base->GetServiceServeurDonnees()->SupprimerTableau(donneesSupprimables);
    if (!publicationsSupprimables.empty())
      base->GetServiceServeurSecondaire()->SupprimerTableau(publicationsSupprimables);
  } catch (const std::exception&) {
  }
  FTableAffichage->MettreAJour(donnees, publications);
  RafraichirListe();
}

bool TFrameListeServeursRuvuvere::Renommer(int32_t ALigne, const String& ATexte) {
  TBaseXiUTI* base = Base();
  TypeAffichageServeurRuvuvere ligne;
  if (!base || !LireLigne(ALigne, ligne)) return false;
  const String texte = SansBlancs(ATexte);
  if (texte.empty()) return false;
  try {
    if (ligne.NumeroServeurSecondaire != 0) {
      TypeServeurSecondaire s;
      if (base->ServeurSecondaire()->Lire(ligne.NumeroServeurSecondaire, s) && s.NomPublie != texte) {
        base->GetServiceServeurSecondaire()->ModifierNomPublie(ligne.NumeroServeurSecondaire, texte);
        FTableAffichage->MettreAJour({}, {ligne.NumeroServeurSecondaire});
      }
    } else {
      TypeServeurDonnees s;
      if (base->ServeurDonnees()->Lire(ligne.NumeroServeurDonnees, s) && s.NomSysteme != texte) {
        base->GetServiceServeurDonnees()->ModifierNomSysteme(ligne.NumeroServeurDonnees, texte);
        FTableAffichage->MettreAJour({ligne.NumeroServeurDonnees}, {});
        // Its page names it so at once.
        AfficherDetails();
      }
    }
  } catch (const std::exception& e) {
    // A duplicate says so; any other refusal shows its own text.
    AfficherMessageErreur(EstRefusIndexUnique(e) ? Res(RS_SR_DonneeExiste) : MessageException(e));
    return false;
  }
  return true;
}

void TFrameListeServeursRuvuvere::VoirGUIDSelection() {
  const std::vector<uint32_t> donnees = ServeursDonneesSelectionnes();
  const std::vector<uint32_t> publications = PublicationsSelectionnees();
  if (donnees.size() + publications.size() != 1) return;
  if (donnees.size() == 1)
    VoirGUID(FGestionBase.Get(), donnees.front(), 0);
  else
    VoirGUID(FGestionBase.Get(), 0, publications.front());
}

// --- TFrameServeursRuvuveresAS ------------------------------------------------------------------

void TFrameListeServeursRuvuvere::BtnValiderClick() {
  if (!FTraitementImport) return;
  const int32_t rang = CBVersions->ItemIndex();
  FTraitementImport->SetMillesime(rang >= 0 && rang < CBVersions->Count() ? CBVersions->Items()[size_t(rang)]
                                                                          : String());
  FTraitementImport->Executer();
  Actualiser();
}

TFrameServeursRuvuveresAS::TFrameServeursRuvuveresAS(TComponent* AOwner, TGestionServeurAdministreRoduruzivaVN* AEntite)
    : TFrameListeServeursRuvuvere(AOwner, AEntite->GestionASBaseUTI()->GestionBaseUtilisateurs(),
                                  static_cast<IAccesseurBaseUTI*>(AEntite->GestionASBaseUTI()),
                                  CreerTraitementImportProfils(AEntite)),
      FEntite(AEntite) {
  SetAlign(alClient);
  FEntite->AjouterActualisable(this, false);
}

TFrameServeursRuvuveresAS::~TFrameServeursRuvuveresAS() { FEntite->RetirerActualisable(this, false); }

TControl* TInstanciateurFrameServeursRuvuveres::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TGestionServeurAdministreRoduruzivaVN*>(Entite);
  if (!entite) return nullptr;
  return Nouveau<TFrameServeursRuvuveresAS>(AOwner, entite);
}

} // namespace Quorlin
