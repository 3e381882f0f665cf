/*
 * Drives a modal text import of users, whose source is a picked file or, with no source chooser,
 * the clipboard. Settings live in VueBase, VueSimulation and Correspondance; the controls mirror
 * them, and Proprietes carries them to and from a saved format. FormShow loads a format, applies
 * it, sets the controls and then turns the preview on. Option handlers write into the source view
 * and mark the format as changed, and those that affect the data also rebuild the preview in the
 * Selection frame, which decides whether the import button is enabled. The import itself opens a
 * fresh source and copies the preview's column choices onto it by column name.
 */
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"

#include "application/MessageSimple.h"
#include "common/foundation/DossierSpecial.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/PlacementFenetre.h"
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportAvecRapport.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/base/ProgressionCurseurVcl.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

QL_RESSOURCE(FicheImportAsciiUtilisateurVN, RS_LectureImpossible_S, u"Le fichier \"%s\" ne peut pas être lu.")

namespace {

// The name of a path without its folder and extension.
String NomSansDossierNiExtension(const String& AChemin) {
  // Both separators count, so "C:\data/users.v2.csv" gives "users.v2": the last bar ends the
  // folder and only the last dot starts the extension.
  const size_t barre = AChemin.find_last_of(u"/\\");
  String nom = barre == String::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  // A dot in first position is kept, otherwise ".xml" would become an empty name.
  if (point != String::npos && point > 0) nom.resize(point);
  return nom;
}

TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                    int32_t AWidth, const String& ACaption) {
  auto* etiquette = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 15);
  etiquette->SetCaption(ACaption);
  return etiquette;
}

TQLButton* Bouton(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                  int32_t AWidth, const String& ACaption) {
  auto* bouton = ControleDeFiche<TQLButton>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 22);
  bouton->SetCaption(ACaption);
  return bouton;
}

// The import's progress shown by the waiting cursor's indicator.
class TProgressionImport : public IRecepteurProgressionImport {
public:
  // A null AProgression is accepted: both setters then do nothing and the import runs without
  // showing its progress.
  explicit TProgressionImport(TRef<IProgression> AProgression) : FProgression(std::move(AProgression)) {}
  void SetMaximum(int32_t AMaximum) override {
    if (FProgression) FProgression->SetMax(AMaximum);
  }
  void SetPosition(int32_t APosition) override {
    if (!FProgression) return;
    FProgression->SetPosition(APosition);
    // Called after each new position because the import runs inside the button's handler, which
    // does not return to the message loop meanwhile.
    FProgression->Actualiser();
  }

private:
  TRef<IProgression> FProgression;
};

// Client width, from which the right-hand controls are placed: the close button starts at 780 - 82
// = 698, is 74 wide and so leaves 8 at the edge.
constexpr int32_t KLargeurFiche = 780;

} // namespace

// DepuisPressePapiers is taken from the parameter, not from ChoixFichierSource, which is declared
// later and so is not yet initialised at that point. It stays fixed afterwards and decides whether
// a file stream is needed.
TFicheImportAsciiUtilisateurVN::TFicheImportAsciiUtilisateurVN(
    TComponent* AOwner, IActualisable* AAppelant, IGestionBaseUtilisateurs* AGestionBase,
    IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication, IGUIChoixFichier* AChoixFichierFormats,
    IGUIChoixFichier* AChoixFichierSource, TLecteurPressePapiers ALecteurPressePapiers, ILienImport* ALien)
    : TQLSkinForm(AOwner, 1), Proprietes(std::make_unique<TProprietes>()), DepuisPressePapiers(!AChoixFichierSource),
      Appelant(AAppelant), ChoixFichierFormats(AChoixFichierFormats), ChoixFichierSource(AChoixFichierSource) {
  SetName(u"FicheImportAsciiUtilisateurVN");
  SetCaption(Res(RS_TitreImport));
  SetClientWidth(KLargeurFiche);
  SetClientHeight(560);
  SetPosition(poMainFormCenter);
  // DossierSpecial may stay null; FormShow tests it before building the default format's path.
  TSingletonDictionnaireExtensions::TryGetExtension(DossierSpecial);
  // The controls must exist before the views are read, since the table labels go straight into
  // CBChoixDonnees and the frame is placed in PanelVisualisation.
  CreerComposants();

  VueBase.reset(Nouveau<TViewImportBaseUtilisateurs>(AGestionBase, ADroits, AInfosPublication, ALien));
  std::vector<String> tables;
  for (int32_t i = 0; i < VueBase->GetNombreTables(); ++i) tables.push_back(VueBase->GetLibelleTableParPosition(i));
  CBChoixDonnees->SetItems(tables);
  // Item positions are table positions, which ChoixTypeDonneesChange relies on. With no table the
  // combo has no selection and SetTableActive is not called below.
  CBChoixDonnees->SetItemIndex(tables.empty() ? -1 : 0);
  VueSimulation.reset(Nouveau<TViewImportSimulationUtilisateurs>());
  VueSimulation->FLecteurPressePapiers = ALecteurPressePapiers ? std::move(ALecteurPressePapiers) : TLecteurPressePapiers();
  SauvegardeFormat.reset(Nouveau<TImportExportSauvegardeFormat>());
  Correspondance.reset(Nouveau<TCorrespondanceImport>(false));
  FormatModifie = false;
  Selection = Nouveau<TFrameImportSelectionChamps>(this);
  Selection->SetName(u"FrameImportSelectionChamps");
  Selection->PlacerDans(PanelVisualisation);
  // A change made in the frame, such as a column's field, only marks the format: the frame holds
  // the new mapping itself, and EnregistrerFormat and BtnImporterClick read it from there.
  Selection->SetSurModification([this](TObjet*) { FormatModifie = true; });
  Selection->SetSurSimulation([this] { ActualiserBoutonImporter(); });
  if (VueBase->GetNombreTables() > 0) VueBase->SetTableActive(0);
}

TFicheImportAsciiUtilisateurVN::~TFicheImportAsciiUtilisateurVN() {
  // The frame lets go of the views and the source before they go.
  if (Selection) Selection->Masquer();
  // Members are destroyed in reverse order of declaration, so SourceApercu goes before
  // VueSimulation; without this the view would hold a dangling pointer in between.
  if (VueSimulation && VueSimulation->FViewSource) VueSimulation->FViewSource->FSource = nullptr;
}

// Builds the controls and connects their events, without touching the views, which do not exist
// yet. The heights given here to PanelHaut and PanelBas are provisional: DisposerOptions computes
// them again.
void TFicheImportAsciiUtilisateurVN::CreerComposants() {
  PanelBas = PanneauDeFiche(this, this, u"PanelBas", alBottom, 90);
  PanelHaut = PanneauDeFiche(this, this, u"PanelHaut", alTop, 110);
  PanelVisualisation = PanneauDeFiche(this, this, u"PanelVisualisation", alClient, 0);

  PanelTypeEtFormat = PanneauDeFiche(this, PanelHaut, u"PanelTypeEtFormat", alTop, 30);
  LabelTitreTypeDonneesImport =
      Etiquette(this, PanelTypeEtFormat, u"LabelTitreTypeDonneesImport", 8, 8, 160, Res(RS_TypeDonnees));
  CBChoixDonnees = ControleDeFiche<TQLComboBox>(this, PanelTypeEtFormat, u"CBChoixDonnees", 172, 4, 180, 21);
  CBChoixDonnees->SetStyle(csDropDownList);
  CBChoixDonnees->OnChange = [this](TObjet*) { ChoixTypeDonneesChange(); };
  LabelLibelleNomFormat =
      Etiquette(this, PanelTypeEtFormat, u"LabelLibelleNomFormat", 372, 8, 100, Res(RS_FormatImport));
  LabelNomFormat = Etiquette(this, PanelTypeEtFormat, u"LabelNomFormat", 474, 8, 140, String());
  LabelNomFormat->Font()->SetColor(clBlue);
  // "Ouvrir | Enregistrer", as in the directory import.
  BtnLoadFormat = Bouton(this, PanelTypeEtFormat, u"BtnLoadFormat", 620, 4, 72, Res(RS_Ouvrir));
  BtnLoadFormat->OnClick = [this](TObjet*) { BtnLoadFormatClick(); };
  BtnSaveFormat = Bouton(this, PanelTypeEtFormat, u"BtnSaveFormat", 696, 4, 76, Res(RS_Enregistrer));
  // Placed from the neighbour's real bounds, so the gap of 4 holds even if that button's position
  // or width differs from the figures passed to it: 620 + 72 + 4 = 696.
  BtnSaveFormat->SetLeft(BtnLoadFormat->Left() + BtnLoadFormat->Width() + 4);
  BtnSaveFormat->OnClick = [this](TObjet*) { BtnSaveFormatClick(); };

  PanelChoixSource = PanneauDeFiche(this, PanelHaut, u"PanelChoixSource", alTop, 30);
  LabelTitreFichierAImporter =
      Etiquette(this, PanelChoixSource, u"LabelTitreFichierAImporter", 8, 8, 160, Res(RS_ChoixFichier));
  BtnChangerSource = Bouton(this, PanelChoixSource, u"BtnChangerSource", 172, 4, 90, Res(FicheImportAsciiUtilisateurVN_RS_Parcourir));
  BtnChangerSource->OnClick = [this](TObjet*) { BtnChangerSourceClick(); };
  LabelNomFichier = Etiquette(this, PanelChoixSource, u"LabelNomFichier", 270, 8, KLargeurFiche - 278, String());
  LabelNomFichier->Font()->SetColor(clBlue);

  PanelSeparateurChamp = PanneauDeFiche(this, PanelHaut, u"PanelSeparateurChamp", alTop, 30);
  // Top to bottom: the data type and format, the source, the separator.
  for (TQLSkinPanel* panneau : {PanelTypeEtFormat, PanelChoixSource, PanelSeparateurChamp})
    panneau->SetTop(PanelHaut->Height());
  LabelSeparateurChamp =
      Etiquette(this, PanelSeparateurChamp, u"LabelSeparateurChamp", 8, 8, 160, Res(RS_SeparateurChamps));
  // One row per radio button. Bouton points to the form's field that the loop fills, and Tag is
  // the separator's character code, which ChoixSeparateurClick writes to the source and
  // ActualiserControles compares with it. Tag 0 marks the free choice, whose character comes from
  // EditAutre.
  struct TDefinitionSeparateur {
    TQLRadioButton** Bouton;
    const char16_t* Nom;
    const TChaineRessource* Libelle;
    int32_t Tag;
    int32_t Largeur;
  };
  const TDefinitionSeparateur separateurs[] = {
      {&SelTab, u"SelTab", &RS_Tabulation, 9, 90},         {&SelPointVirgule, u"SelPointVirgule", &RS_PointVirgule, 59, 110},
      {&SelEspace, u"SelEspace", &RS_Espace, 32, 80},       {&SelVirgule, u"SelVirgule", &RS_Virgule, 44, 80},
      {&SelAutre, u"SelAutre", &RS_Autre, 0, 70},
  };
  // Running left edge: 172, then 266, 380, 464 and 548 for the five buttons, which leaves
  // EditAutre at 622. Adding a row or widening one shifts what follows.
  int32_t gauche = 172;
  for (const TDefinitionSeparateur& d : separateurs) {
    auto* bouton = ControleDeFiche<TQLRadioButton>(this, PanelSeparateurChamp, d.Nom, gauche, 6, d.Largeur, 20);
    bouton->SetCaption(Res(*d.Libelle) + (d.Tag == 0 ? u" :" : u""));
    bouton->SetTag(d.Tag);
    // The button is captured by value, because the loop variable is gone by the time of the click.
    bouton->OnClick = [this, bouton](TObjet*) { ChoixSeparateurClick(bouton); };
    *d.Bouton = bouton;
    gauche += d.Largeur + 4;
  }
  EditAutre = ControleDeFiche<TQLPanelEdit>(this, PanelSeparateurChamp, u"EditAutre", gauche, 5, 30, 21);
  EditAutre->OnClick = [this](TObjet*) { EditAutreClick(); };

  PanelBoutons = PanneauDeFiche(this, PanelBas, u"PanelBoutons", alBottom, 34);
  CheckBoxFermerImport =
      ControleDeFiche<TQLCheckBox>(this, PanelBoutons, u"CheckBoxFermerImport", 8, 7, 440, 20);
  CheckBoxFermerImport->SetCaption(Res(RS_FermerApresImport));
  CheckBoxFermerImport->OnClick = [this](TObjet*) { CheckBoxFermerImportClick(); };
  BtnImporter = Bouton(this, PanelBoutons, u"BtnImporter", KLargeurFiche - 160, 6, 74, Res(RS_Importer));
  BtnImporter->OnClick = [this](TObjet*) { BtnImporterClick(); };
  BtnFermer = Bouton(this, PanelBoutons, u"BtnFermer", KLargeurFiche - 82, 6, 74, Res(FicheImportAsciiUtilisateurVN_RS_Fermer));
  // mrClose differs from mrCancel, so FormHide still offers to save a changed format when this
  // button is used.
  BtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrClose); };

  GroupBoxOptionsImport = ControleDeFiche<TQLGroupBox>(this, PanelBas, u"GroupBoxOptionsImport", 8, 4,
                                                       KLargeurFiche - 16, 50);
  GroupBoxOptionsImport->SetCaption(u" " + Res(FicheImportAsciiUtilisateurVN_RS_Options) + u" ");
  PanelPremiereLigne = ControleDeFiche<TQLSkinPanel>(this, GroupBoxOptionsImport, u"PanelPremiereLigne", 8, 18,
                                                     KLargeurFiche - 40, 24);
  CBChampsPremiereLigne =
      ControleDeFiche<TQLCheckBox>(this, PanelPremiereLigne, u"CBChampsPremiereLigne", 0, 2, 140, 20);
  CBChampsPremiereLigne->SetCaption(Res(RS_NePasImporter) + u" ");
  CBChampsPremiereLigne->OnClick = [this](TObjet*) { ChampsPremiereLigneClick(); };
  ComboLignesIgnorees = ControleDeFiche<TQLComboBox>(
      this, PanelPremiereLigne, u"ComboLignesIgnorees",
      CBChampsPremiereLigne->Left() + CBChampsPremiereLigne->Width() + 5, 1, 44, 21);
  ComboLignesIgnorees->SetStyle(csDropDownList);
  // The items must stay consecutive from 1: the handlers convert between index and line count by
  // adding or subtracting one.
  ComboLignesIgnorees->SetItems({u"1", u"2", u"3", u"4", u"5"});
  ComboLignesIgnorees->OnChange = [this](TObjet*) { ComboLignesIgnoreesChange(); };
  LabelFinLignesIgnorees = Etiquette(this, PanelPremiereLigne, u"LabelFinLignesIgnorees",
                                     ComboLignesIgnorees->Left() + ComboLignesIgnorees->Width() + 5, 4, 160,
                                     u" " + Res(RS_PremieresLignes));

  PanelEnteteVisualisation = PanneauDeFiche(this, PanelVisualisation, u"PanelEnteteVisualisation", alTop, 26);
  LabelTitreVisualisation = Etiquette(this, PanelEnteteVisualisation, u"LabelTitreVisualisation", 8, 6, 300,
                                      Res(RS_DefinitionsRubriques));
  CBToutVisualiser = ControleDeFiche<TQLCheckBox>(this, PanelEnteteVisualisation, u"CBToutVisualiser",
                                                  KLargeurFiche - 228, 4, 220, 20);
  CBToutVisualiser->SetCaption(Res(RS_ToutVisualiser));
  CBToutVisualiser->OnClick = [this](TObjet*) { CBToutVisualiserClick(); };
}

TViewSourceImportTxt* TFicheImportAsciiUtilisateurVN::Source() const { return VueSimulation->ViewSourceTxt(); }

// Null when the active table is not a TImport; BtnImporterClick then does nothing.
TImport* TFicheImportAsciiUtilisateurVN::Table() const { return dynamic_cast<TImport*>(VueBase->GetTable()); }

// Falls back to the bare format name when GestionFormat is null or of another class, since the
// cast gives null in both cases.
String TFicheImportAsciiUtilisateurVN::CheminFormatCourant() const {
  auto* gestion = dynamic_cast<TGestionFormatImportExportDesUtilisateurs*>(GestionFormat.Get());
  return gestion ? gestion->CheminFormat(NomFormat) : NomFormat;
}

void TFicheImportAsciiUtilisateurVN::AfficherErreurFormat(const String& AMessage, const String& ATitre) {
  AfficherMessageErreur(AMessage, ATitre);
}

// The format, controls and preview are set before the base class handles the showing; DoHide
// follows the same order.
void TFicheImportAsciiUtilisateurVN::DoShow() {
  FormShow();
  TQLSkinForm::DoShow();
}

void TFicheImportAsciiUtilisateurVN::DoHide() {
  FormHide();
  TQLSkinForm::DoHide();
}

// Copies Proprietes into the views and the mapping. The caller must have loaded Proprietes and set
// NomFormat first, and must call ActualiserControles afterwards, as the option controls are not
// touched here.
void TFicheImportAsciiUtilisateurVN::AppliquerFormat() {
  SauvegardeFormat->InitialiserLesParametresDImport(Proprietes.get(), VueBase.get(), VueSimulation.get(),
                                                    Correspondance.get());
  LabelNomFormat->SetCaption(NomFormatAffiche(NomFormat, KFormatImportParDefaut));
}

// Tries the remembered format, then the default one. If neither loads, the views' present settings
// are collected and saved as the default, so that a later opening finds a file to read.
void TFicheImportAsciiUtilisateurVN::FormShow() {
  String chemin = LireParametreSession(KParametreFormatImportUtilisateur);
  if (chemin.empty()) {
    String racine;
    if (DossierSpecial)
      racine = DossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application, ocdCreer,
                                             String());
    // The separator is added only when missing: "/data" and "/data/" both give
    // "/data/DefautImport.xml". With no folder found, the path is just "DefautImport.xml".
    if (!racine.empty() && racine.back() != u'/') racine += u'/';
    chemin = racine + KFormatImportParDefaut + u".xml";
  }
  NomFormat = NomSansDossierNiExtension(chemin);
  GestionFormat = TRef<IGestionFormatImportExport>(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      ChoixFichierFormats.Get(), chemin,
      [this](const String& AMessage, const String& ATitre) { AfficherErreurFormat(AMessage, ATitre); }));
  if (GestionFormat->ChargerFormat(NomFormat, Proprietes.get())) {
    AppliquerFormat();
  } else if (NomFormat != KFormatImportParDefaut && GestionFormat->ChargerFormat(KFormatImportParDefaut, Proprietes.get())) {
    // Set before AppliquerFormat, which shows this name in the label.
    NomFormat = KFormatImportParDefaut;
    AppliquerFormat();
  } else {
    NomFormat = KFormatImportParDefaut;
    LabelNomFormat->SetCaption(NomFormatAffiche(NomFormat, KFormatImportParDefaut));
    SauvegardeFormat->CollecterLesParametresDImport(VueBase.get(), VueSimulation.get(), Correspondance.get(),
                                                    Proprietes.get());
    GestionFormat->EnregistrerFormatParDefaut(NomFormat, 0, nullptr, Proprietes.get(), true);
  }
  // Done after the format is applied, so that the clipboard is the source whatever that step left
  // in the view.
  if (DepuisPressePapiers) VueSimulation->FTypeSource = TypeSourceImport::tsiClipboard;
  ActualiserControles();
  // The placement comes after ActualiserControles, which sets the minimum size constraints.
  RestaurerPlacementFenetre(this, {}, {}, KPlacementTailleConception);
  // Cleared once the set-up is over, so that only what the user changes from here on leads to the
  // question in FormHide.
  FormatModifie = false;
  // Must come before the call below, which returns at once while this is false.
  FApercuActif = true;
  ReconstruireApercu(true);
}

void TFicheImportAsciiUtilisateurVN::FormHide() {
  // The tests run from left to right, so the question appears only for a changed format in a
  // window that was not cancelled. Any answer but yes drops the changes.
  if (FormatModifie && ModalResult() != mrCancel &&
      PoserQuestionOuiNon(Res(RS_EnregistrerFormatAvantQuitter)) == KReponseOui)
    EnregistrerFormat();
  SauverPlacementFenetre(this);
  FApercuActif = false;
}

// Sizes the bottom and top panels to their contents. With the heights set in CreerComposants, the
// group takes 24 + 30 = 54, PanelBas 54 + 34 + 10 = 98, and PanelHaut 30 + 30 + 10 = 70, or 100
// with the source row.
void TFicheImportAsciiUtilisateurVN::DisposerOptions() {
  const int32_t hauteurGroupe = PanelPremiereLigne->Height() + 30;
  GroupBoxOptionsImport->SetHeight(hauteurGroupe);
  PanelBas->SetHeight(hauteurGroupe + PanelBoutons->Height() + 10);
  int32_t hauteurHaut = PanelTypeEtFormat->Height() + PanelSeparateurChamp->Height() + 10;
  if (PanelChoixSource->Visible()) hauteurHaut += PanelChoixSource->Height();
  PanelHaut->SetHeight(hauteurHaut);
}

void TFicheImportAsciiUtilisateurVN::ActualiserControles() {
  TViewSourceImportTxt* source = Source();
  // SelAutre is the choice unless a tag matches: ';' (59) checks SelPointVirgule, while '|' checks
  // SelAutre and puts "|" in EditAutre. A separator of 0 also falls on SelAutre, with an empty
  // box.
  TQLRadioButton* choisi = SelAutre;
  for (TQLRadioButton* b : {SelTab, SelPointVirgule, SelEspace, SelVirgule})
    if (b->Tag() == int32_t(source->FSeparateurChamps)) choisi = b;
  // The controls are set here without raising their click events; otherwise their handlers would
  // call Modifier, mark the format as changed and rebuild the preview.
  choisi->SetCheckedSansOnClick(true);
  EditAutre->SetCaption(choisi == SelAutre && source->FSeparateurChamps ? String(1, source->FSeparateurChamps)
                                                                         : String());
  CBChampsPremiereLigne->SetCheckedSansEvenement(source->FAvecEntete);
  const int32_t lignes = source->FNePasImporterXPremieresLignes;
  ComboLignesIgnorees->SetItemIndex(lignes >= 1 && lignes <= 5 ? lignes - 1 : 1);
  ComboLignesIgnorees->SetEnabled(source->FAvecEntete);
  CBToutVisualiser->SetCheckedSansEvenement(source->FNombreLignesASimuler == -1);
  CheckBoxFermerImport->SetCheckedSansEvenement(VueSimulation->FOptionsFormat->FFermerApresAction);
  // Order matters from here: DisposerOptions reads this visibility to size PanelHaut, and
  // TailleMinimale then adds up the panel heights it has set.
  PanelChoixSource->SetVisible(!DepuisPressePapiers);
  DisposerOptions();
  const TSize minimum = TailleMinimale();
  Constraints().SetMinWidth(minimum.cx);
  Constraints().SetMinHeight(minimum.cy);
}

// Shows the preview for the current source and settings, or hides it when there is nothing to
// split: no file read yet, or no separator. It can be called again at any moment, and does nothing
// outside the span from FormShow to FormHide.
void TFicheImportAsciiUtilisateurVN::ReconstruireApercu(bool ANouvelleSource) {
  if (!FApercuActif) return;
  if (!DepuisPressePapiers && !FluxSource) {
    Selection->Masquer();
    return;
  }
  if (!DepuisPressePapiers) VueSimulation->SetFichier(FluxSource.get(), FichierSource);
  // No separator (another one chosen, none typed): no line can be split.
  if (Source()->FSeparateurChamps == 0) {
    Selection->Masquer();
    return;
  }
  (void)ANouvelleSource;
  // The old source is kept alive until the end of the method, because the view and the frame may
  // still point to it until they are given the new one.
  std::unique_ptr<TSourceImport> ancienne = std::move(SourceApercu);
  // The argument is true for the preview and false for the real import in BtnImporterClick.
  SourceApercu.reset(VueSimulation->InitSourceImport(true));
  Selection->Initialiser(VueSimulation.get(), VueBase->FViewTable.get(), Table(), Correspondance.get(), true);
}

// Called by the frame after each simulation. With two mandatory fields unmapped the button is
// disabled and its hint gives the count 2; at zero it is enabled and the hint is emptied.
void TFicheImportAsciiUtilisateurVN::ActualiserBoutonImporter() {
  const int32_t manquants = Selection->ChampsManquants();
  BtnImporter->SetEnabled(manquants == 0);
  BtnImporter->SetHint(manquants > 0 ? Format(Res(RS_ImporterChampsManquants_D), {int64_t(manquants)}) : String());
  BtnImporter->SetShowHint(manquants > 0);
}

// Common end of the option handlers. The view must already hold the new value, since the preview
// is rebuilt from it at once.
void TFicheImportAsciiUtilisateurVN::Modifier(bool AReconstruire) {
  FormatModifie = true;
  if (AReconstruire) ReconstruireApercu(false);
}

void TFicheImportAsciiUtilisateurVN::ChoixTypeDonneesChange() {
  const int32_t position = CBChoixDonnees->ItemIndex();
  // A negative index means that nothing is selected in the combo.
  if (position < 0) return;
  VueBase->SetTableActive(position);
  CBChoixDonnees->SetItemIndex(position);
  SauvegardeFormat->InitialiserLesParametresDImport(Proprietes.get(), VueBase.get(), VueSimulation.get(),
                                                    Correspondance.get());
  DisposerOptions();
  Modifier();
}

// For the fixed choices the tag is the character itself, such as 44 for a comma. SelAutre takes
// the first character of EditAutre, or 0 if it is empty, and 0 makes ReconstruireApercu hide the
// preview.
void TFicheImportAsciiUtilisateurVN::ChoixSeparateurClick(TQLRadioButton* ABouton) {
  char16_t separateur = static_cast<char16_t>(ABouton->Tag());
  if (ABouton == SelAutre) {
    const String autre = EditAutre->Caption();
    separateur = autre.empty() ? 0 : autre[0];
  }
  Source()->FSeparateurChamps = separateur;
  Modifier();
}

void TFicheImportAsciiUtilisateurVN::EditAutreClick() {
  String texte = EditAutre->Caption();
  TypeToucheDeValidation touche = tvAucune;
  // False leaves the previous character and the separator as they were.
  if (!SaisirTexteSurFacade(EditAutre, 1, true, false, &FiltreRetourTabulation, touche, texte)) return;
  EditAutre->SetCaption(texte.substr(0, 1));
  // Called by hand, since only the click event of EditAutre is connected in CreerComposants.
  EditAutreChange();
}

void TFicheImportAsciiUtilisateurVN::EditAutreChange() {
  // While another separator is checked, the character just waits in the box; ChoixSeparateurClick
  // reads it when SelAutre is clicked.
  if (!SelAutre->Checked()) return;
  const String autre = EditAutre->Caption();
  Source()->FSeparateurChamps = autre.empty() ? 0 : autre[0];
  Modifier();
}

void TFicheImportAsciiUtilisateurVN::ComboLignesIgnoreesChange() {
  const int32_t index = ComboLignesIgnorees->ItemIndex();
  if (index < 0) return;
  // Index 0 is the item "1", hence the + 1; ActualiserControles does the reverse.
  Source()->FNePasImporterXPremieresLignes = index + 1;
  Modifier();
}

void TFicheImportAsciiUtilisateurVN::ChampsPremiereLigneClick() {
  Source()->FAvecEntete = CBChampsPremiereLigne->Checked();
  ComboLignesIgnorees->SetEnabled(Source()->FAvecEntete);
  Modifier();
}

void TFicheImportAsciiUtilisateurVN::CBToutVisualiserClick() {
  // -1 stands for all the lines; otherwise the preview is limited to 10. ActualiserControles ticks
  // the box only for -1.
  Source()->FNombreLignesASimuler = CBToutVisualiser->Checked() ? -1 : 10;
  Modifier();
}

void TFicheImportAsciiUtilisateurVN::CheckBoxFermerImportClick() {
  VueSimulation->FOptionsFormat->FFermerApresAction = CheckBoxFermerImport->Checked();
  // Modifier is not used here: the option belongs to the format but changes nothing in the
  // preview.
  FormatModifie = true;
}

// Reads the chosen file whole into memory, then swaps it in for the previous source. All that can
// fail in the reading comes before the swap, so an unreadable file leaves the former stream, path
// and label in place.
bool TFicheImportAsciiUtilisateurVN::BtnChangerSourceClick() {
  if (!ChoixFichierSource) return false;
  const String precedent = VueBase->FViewTable ? VueBase->FViewTable->FNomFichier : FichierSource;
  String chemin = precedent;
  TypeDefinitionsFiltre filtres;
  // No preferred extension: the text and CSV files come first, together
  // (the text files alone would hide the CSV files most sources are).
  for (const TypeFiltreFichierImport& f : VueSimulation->GetFiltreSource(String()))
    filtres.FDefinitions.push_back(TypeDefinitionFiltre::Create(f.Titre, f.Extension, f.TitreRegroupement));
  bool lu = false;
  if (ChoixFichierSource->ChoisirFichierAOuvrir(chemin, 0, Res(RS_ChoisirFichierImport), String(), String(),
                                                VueSimulation->GetExtensionSource(), filtres)) {
    try {
      TBytes octets;
      if (!ChoixFichierSource->LireFichier(chemin, octets))
        throw Exception(Format(Res(RS_LectureImpossible_S), {chemin}));
      auto flux = std::make_unique<TMemoryStream>();
      if (!octets.empty()) flux->Write(octets.data(), int64_t(octets.size()));
      // Writing left the position at the end, so it is brought back for the source to read from
      // the start. An empty file still gives a valid, empty stream.
      flux->SetPosition(0);
      // The preview lets go of the previous stream first.
      Selection->Masquer();
      if (VueSimulation->FViewSource) VueSimulation->FViewSource->FSource = nullptr;
      // The source goes before the stream it was built on: replacing FluxSource first would leave
      // it with a freed stream.
      SourceApercu.reset();
      FluxSource = std::move(flux);
      if (VueBase->FViewTable) VueBase->FViewTable->FNomFichier = chemin;
      FichierSource = chemin;
      LabelNomFichier->SetCaption(chemin);
      // Choosing the same file again rereads its contents without marking the format as changed.
      if (chemin != precedent) FormatModifie = true;
      lu = true;
    } catch (const std::exception& E) {
      AfficherMessageErreur(MessageException(E));
    }
  }
  // Reached after a cancelled choice or an error too, which brings back the preview if it was
  // hidden on the way.
  ReconstruireApercu(true);
  return lu;
}

bool TFicheImportAsciiUtilisateurVN::EnregistrerFormat() {
  if (!GestionFormat) return false;
  String nom = NomFormatPropose(NomFormat, KFormatImportParDefaut);
  const TRect rect = BtnSaveFormat->BoundsRect();
  if (!GestionFormat->ChoisirNomFormat(0, rect, nom)) return false;
  NomFormat = NomSansDossierNiExtension(nom);
  // The frame's mapping carries the user's latest choices; Correspondance serves only when the
  // frame has none.
  TCorrespondanceImport* choix = Selection->GetCorrespondance();
  SauvegardeFormat->CollecterLesParametresDImport(VueBase.get(), VueSimulation.get(),
                                                  choix ? choix : Correspondance.get(), Proprietes.get());
  if (!GestionFormat->EnregistrerFormat(NomFormat, Proprietes.get())) return false;
  // Brings the mapping just saved back into Correspondance, which is what the next rebuild of the
  // preview starts from.
  SauvegardeFormat->InitialiserLaCorrespondance(Proprietes.get(), VueBase.get(), VueSimulation.get(),
                                                Correspondance.get());
  LabelNomFormat->SetCaption(NomFormatAffiche(NomFormat, KFormatImportParDefaut));
  // The full path is stored rather than the name, as FormShow hands it to the format manager at
  // the next opening.
  EcrireParametreSession(KParametreFormatImportUtilisateur, CheminFormatCourant());
  FormatModifie = false;
  return true;
}

void TFicheImportAsciiUtilisateurVN::BtnSaveFormatClick() {
  // Set in advance so that a cancelled or failed save leaves the format marked, and FormHide asks
  // again.
  FormatModifie = true;
  EnregistrerFormat();
}

void TFicheImportAsciiUtilisateurVN::BtnLoadFormatClick() {
  if (!GestionFormat) return;
  // Goes in as the current path and comes back as the chosen one, which gives the new name and is
  // remembered for the session. A cancelled choice changes neither.
  String nom = CheminFormatCourant();
  if (!GestionFormat->ChoisirEtChargerFormat(0, BtnLoadFormat->BoundsRect(), nom, Proprietes.get())) return;
  NomFormat = NomSansDossierNiExtension(nom);
  AppliquerFormat();
  EcrireParametreSession(KParametreFormatImportUtilisateur, nom);
  // The controls and the preview are refreshed only after the format is applied, since both read
  // the views.
  FormatModifie = false;
  ActualiserControles();
  ReconstruireApercu(true);
}

void TFicheImportAsciiUtilisateurVN::BtnImporterClick() {
  TImport* table = Table();
  if (!table) return;
  // Declared before the source, so it outlives the pointer that the source receives in
  // FProgression.
  TProgressionImport progression(CreerProgressionCurseur());
  if (!DepuisPressePapiers) VueSimulation->SetFichier(FluxSource.get(), FichierSource);
  // Held outside the try block so that the lines after it release both, whether the import ended
  // normally or threw.
  std::unique_ptr<TSourceImport> source;
  std::unique_ptr<TCorrespondanceImport> correspondance;
  try {
    // With no separator the source stays null, and so does the mapping; the user then gets the
    // message that there is no data to import.
    if (Source()->FSeparateurChamps != 0) source.reset(VueSimulation->InitSourceImport(false));
    TCorrespondanceImport* c = nullptr;
    if (source) source->InitialiserCorrespondance(c);
    correspondance.reset(c);
    if (!correspondance) {
      AfficherMessageErreur(Res(ImportExportRes_RS_AucuneDonneePourImport));
    } else {
      TCorrespondanceImport* choix = Selection->GetCorrespondance();
      for (int32_t i = 0; i < correspondance->GetNombre(); ++i) {
        const String colonne = correspondance->GetNomSource(i);
        // The new source has its own mapping, so the choices are copied by column name: if "Nom"
        // was given a field in the preview, "Nom" gets that field here. With no mapping in the
        // frame, each column is left without a field.
        correspondance->Associer(colonne, choix ? choix->GetChamp(colonne) : nullptr);
      }
      source->FProgression = &progression;
      table->Importer(source.get(), correspondance.get(), TypeHandlerImportExport());
      auto* rapport = dynamic_cast<TImportAvecRapport*>(table);
      // A table that is not a TImportAvecRapport gives an empty report.
      DernierRapport = rapport ? rapport->GenererRapport() : String();
      // The report is the message; the box is titled by what it is.
      AfficherMessageInformationDetaille(DernierRapport, Res(RS_RapportImport));
    }
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
  }
  // The import's own source is released before the view is pointed back at the preview's source.
  source.reset();
  correspondance.reset();
  // The preview's source is the view's again.
  if (VueSimulation->FViewSource) VueSimulation->FViewSource->FSource = SourceApercu.get();
  // The caller is optional, and is refreshed whether or not the import threw, as some users may
  // have been written before an error.
  if (Appelant) Appelant->Actualiser();
  if (CheckBoxFermerImport->Checked()) SetModalResult(mrOk);
}

// Gives a size for the whole window: the borders are the difference between outer and client
// sizes. By the design figures the client width is 696 + 76 + 8 = 780, and the height, for a file
// import, 98 + 100 + 26 + 160 = 384, the 160 being kept for the preview.
TSize TFicheImportAsciiUtilisateurVN::TailleMinimale() const {
  const int32_t nonClientL = Width() - ClientWidth();
  const int32_t nonClientH = Height() - ClientHeight();
  // The data type and format row whole, its margin kept.
  return TSize{BtnSaveFormat->Left() + BtnSaveFormat->Width() + 8 + nonClientL,
               PanelBas->Height() + PanelHaut->Height() + PanelEnteteVisualisation->Height() + 160 + nonClientH};
}

} // namespace Quorlin
