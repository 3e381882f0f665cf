/*
 * Lets a user connect to an LDAP directory, choose object classes and a filter, map attributes to
 * the fields of an import table, preview the rows and import them. Settings pass between the
 * controls, the view FView and the format content FContenuFormat: opening or loading a format goes
 * from content to view to controls, and saving goes back the other way. Connecter creates FSource,
 * LireDonnees fills the reference mapping, ActualiserVisualisation shows the preview and
 * BtnImporterClick runs the import with the preview's mapping. The view and the frame only borrow
 * the source and the mappings, so they are detached before these are freed.
 */
#include "console/import/ldap/FicheImportLDAP.h"

#include "application/MessageSimple.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/PlacementFenetre.h"
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportAvecRapport.h"
#include "console/import/ImportLDAP.h"
#include "console/import/ImportSimulationLDAP.h"
#include "console/import/ValeursFiltresLDAP.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLSelecStd.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The source's progress shown by a waiting window.
class TRecepteurPatience : public IRecepteurProgressionImport {
public:
  // The window is borrowed: a receiver must not outlive the SousPatience call that supplied it.
  explicit TRecepteurPatience(IProgression* APatience) : FPatience(APatience) {}
  void SetMaximum(int32_t AMaximum) override { FPatience->SetMax(AMaximum); }
  void SetPosition(int32_t APosition) override { FPatience->SetPosition(APosition); }

private:
  IProgression* FPatience;
};

// The width of 10 is only a start: the label sizes itself to its caption, and the constructor
// reads the resulting width to lay out the query row.
TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                    const TChaineRessource& ATexte) {
  auto* l = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, 10, 15);
  l->SetAutoSize(true);
  l->SetCaption(Res(ATexte));
  return l;
}

TQLCheckBox* Case(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                  int32_t AWidth, const TChaineRessource& ATexte) {
  auto* c = ControleDeFiche<TQLCheckBox>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 17);
  c->SetCaption(Res(ATexte));
  return c;
}

TQLButton* Bouton(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                  int32_t AWidth, const TChaineRessource& ATexte) {
  auto* b = ControleDeFiche<TQLButton>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 22);
  b->SetCaption(Res(ATexte));
  return b;
}

// A one-pixel line across the form. The caller sets its Top, which decides its place among the
// panels aligned to the top.
TCustomPanel* Trait(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* p = Nouveau<TCustomPanel>(AOwner);
  p->SetName(ANom);
  p->SetBevelOuter(bvNone);
  p->SetAlign(alTop);
  p->SetHeight(1);
  p->SetParent(AParent);
  return p;
}

// An empty value and one that cannot be read back both give "", so a format with an unreadable
// login or password still opens, with that field blank.
template <class T> String EnClair(const T& AValeur) {
  if (AValeur.ValeurOffusquee.empty()) return String();
  try {
    return AValeur.GetEnClair();
  } catch (const Exception&) {
    return String();
  }
}

// The screen rectangle of ASize pixels at AControle's bottom-right corner.
TRect RectCoinBasDroit(TControl* AControle, int32_t ALargeur, int32_t AHauteur) {
  const TPoint p = AControle->ClientToScreen(TPoint{AControle->Width(), AControle->Height()});
  return TRect{p.X, p.Y, p.X + ALargeur, p.Y + AHauteur};
}

// Case counts here, so NormaliserTexteURL passes an upper-cased address and upper-case prefixes.
bool CommencePar(const String& ATexte, StringView APrefixe) {
  return ATexte.size() >= APrefixe.size() && ATexte.compare(0, APrefixe.size(), APrefixe) == 0;
}

}  // namespace

// Builds the controls only. CreerObjets must run before the form is shown, because FormShow and
// several handlers use FView and FSauvegardeFormat without testing them.
TFicheImportLDAP::TFicheImportLDAP(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheImportLDAP");
  SetCaption(Res(FicheImportLDAP_RS_Titre));
  SetBorderStyle(bsSizeable);
  SetClientWidth(810);
  SetClientHeight(551);
  Constraints().SetMinWidth(810);
  Constraints().SetMinHeight(551);
  SetPosition(poMainFormCenter);

  FPanelHaut = PanneauDeFiche(this, this, u"PanelHaut", alTop, 34);
  FPanelH2Trait = Trait(this, this, u"PanelH2Trait");
  // Each Top is the sum of the heights above it: 34, then 34 + 1 = 35, 35 + 112 = 147, 147 + 1 =
  // 148 and 148 + 62 = 210.
  FPanelH2Trait->SetTop(34);
  FPanelConnexion = PanneauDeFiche(this, this, u"PanelConnexion", alTop, 112);
  FPanelConnexion->SetTop(35);
  FPanelHBTrait = Trait(this, this, u"PanelHBTrait");
  FPanelHBTrait->SetTop(147);
  FPanelRequete = PanneauDeFiche(this, this, u"PanelRequete", alTop, 62);
  FPanelRequete->SetTop(148);
  FPanelLigneHaut1 = Trait(this, this, u"PanelLigneHaut1");
  FPanelLigneHaut1->SetTop(210);
  FPanelBas = PanneauDeFiche(this, this, u"PanelBas", alBottom, 36);
  FPanelVisualisation = PanneauDeFiche(this, this, u"PanelVisualisation", alClient, 0);
  // The top panels in their order: each one placed last in turn.
  for (TControl* c : std::initializer_list<TControl*>{FPanelHaut, FPanelH2Trait, FPanelConnexion, FPanelHBTrait,
                                                      FPanelRequete, FPanelLigneHaut1})
    c->SetTop(10000);

  // The data type and the format.
  FLabelTypeDonnees = Etiquette(this, FPanelHaut, u"LabelTypeDonnees", 10, 10, FicheImportLDAP_RS_TypeDonnees);
  FCBChoixDonnees = ControleDeFiche<TQLComboBox>(this, FPanelHaut, u"CBChoixDonnees", 180, 6, 220, 21);
  FCBChoixDonnees->SetStyle(csDropDownList);
  // Sorting makes an item's rank differ from its table's position, so FPositionsTypes has to
  // translate between the two.
  FCBChoixDonnees->SetSorted(true);
  FCBChoixDonnees->OnChange = [this](TObjet*) { CBChoixDonneesChange(); };
  FLabelLibelleNomFormat = Etiquette(this, FPanelHaut, u"LabelLibelleNomFormat", 420, 10, FicheImportLDAP_RS_FormatImport);
  FLabelNomFormat = ControleDeFiche<TQLLabel>(this, FPanelHaut, u"LabelNomFormat", 520, 10, 120, 15);
  FLabelNomFormat->Font()->SetColor(clBlue);
  FBtnLoadFormat = Bouton(this, FPanelHaut, u"BtnLoadFormat", 648, 6, 75, FicheImportLDAP_RS_Ouvrir);
  FBtnLoadFormat->OnClick = [this](TObjet*) { BtnLoadFormatClick(); };
  FBtnSaveFormat = Bouton(this, FPanelHaut, u"BtnSaveFormat", 727, 6, 75, FicheImportLDAP_RS_Enregistrer);
  FBtnSaveFormat->OnClick = [this](TObjet*) { BtnSaveFormatClick(); };

  // The connection.
  FLabelTitreConnexion = Etiquette(this, FPanelConnexion, u"LabelTitreConnexion", 10, 6, FicheImportLDAP_RS_TitreConnexion);
  FLabelTitreConnexion->Font()->SetStyle({fsBold});
  FLabelURL = Etiquette(this, FPanelConnexion, u"LabelURL", 20, 32, FicheImportLDAP_RS_URL);
  FEditURL = ControleDeFiche<TQLEdit>(this, FPanelConnexion, u"EditURL", 160, 28, 290, 21);
  FLabelRacine = Etiquette(this, FPanelConnexion, u"LabelRacine", 20, 60, FicheImportLDAP_RS_Racine);
  FEditRacine = ControleDeFiche<TQLEdit>(this, FPanelConnexion, u"EditRacine", 160, 56, 290, 21);
  FLabelLogin = Etiquette(this, FPanelConnexion, u"LabelLogin", 470, 32, FicheImportLDAP_RS_Login);
  FEditLogin = ControleDeFiche<TQLEdit>(this, FPanelConnexion, u"EditLogin", 560, 28, 130, 21);
  FLabelPwd = Etiquette(this, FPanelConnexion, u"LabelPwd", 470, 60, FicheImportLDAP_RS_MotDePasse);
  FEditPwd = ControleDeFiche<TQLEditPassword>(this, FPanelConnexion, u"EditPwd", 560, 56, 130, 21);
  FCBAnonyme = Case(this, FPanelConnexion, u"CBAnonyme", 160, 86, 200, FicheImportLDAP_RS_Anonyme);
  FCBAnonyme->OnClick = [this](TObjet*) { CBAnonymeClick(); };
  FCBMemoriserMdp = Case(this, FPanelConnexion, u"CBMemoriserMdp", 560, 86, 200, FicheImportLDAP_RS_MemoriserMdp);
  FCBMemoriserMdp->OnClick = [this](TObjet*) { CBMemoriserMdpClick(); };
  FBtnConnexion = Bouton(this, FPanelConnexion, u"BtnConnexion", 720, 28, 82, FicheImportLDAP_RS_SeConnecter);
  FBtnConnexion->OnClick = [this](TObjet*) { BtnConnexionClick(); };
  // Keeps the right edge at 802 whatever width the button ended up with, in line with the save
  // button above (727 + 75).
  FBtnConnexion->SetLeft(802 - FBtnConnexion->Width());

  // The query.
  FLabelTitreVisualisation =
      Etiquette(this, FPanelRequete, u"LabelTitreVisualisation", 10, 6, FicheImportLDAP_RS_TitreVisualisation);
  FLabelTitreVisualisation->Font()->SetStyle({fsBold});
  FLabelObjet = Etiquette(this, FPanelRequete, u"LabelObjet", 20, 34, FicheImportLDAP_RS_Objet);
  FCBObjectClass = ControleDeFiche<TQLComboBox>(this, FPanelRequete, u"CBObjectClass", 0, 30, 180, 21);
  FCBObjectClass->SetStyle(csDropDownList);
  FCBObjectClass->OnChange = [this](TObjet*) { CBObjectClassChange(); };
  FLabelFiltre = Etiquette(this, FPanelRequete, u"LabelFiltre", 0, 34, FicheImportLDAP_RS_Filtre);
  FEditFiltre = ControleDeFiche<TQLEdit>(this, FPanelRequete, u"EditFiltre", 0, 30, 200, 21);
  FBtnApply = Bouton(this, FPanelRequete, u"BtnApply", 0, 29, 75, FicheImportLDAP_RS_Appliquer);
  FBtnApply->OnClick = [this](TObjet*) { BtnApplyClick(); };
  FCBToutVisualiser = Case(this, FPanelRequete, u"CBToutVisualiser", 0, 32, 200, FicheImportLDAP_RS_ToutVisualiser);
  FCBToutVisualiser->OnClick = [this](TObjet*) { CBToutVisualiserClick(); };
  // Each control 5 pixels right of the one before.
  FCBObjectClass->SetLeft(FLabelObjet->Left() + FLabelObjet->Width() + 5);
  // The label starts at 0, so the computed place wins: with an object label 40 pixels wide the
  // combo box begins at 20 + 40 + 5 = 65 and this label at 65 + 180 + 5 = 250.
  FLabelFiltre->SetLeft(std::max(FLabelFiltre->Left(), FCBObjectClass->Left() + FCBObjectClass->Width() + 5));
  FEditFiltre->SetLeft(FLabelFiltre->Left() + FLabelFiltre->Width() + 5);
  FBtnApply->SetLeft(FEditFiltre->Left() + FEditFiltre->Width() + 5);
  FCBToutVisualiser->SetLeft(std::max(FCBToutVisualiser->Left(), FBtnApply->Left() + FBtnApply->Width() + 5));

  // The bottom bar.
  FBtnFicheAide = ControleDeFiche<TQLFlatBoutonImage>(this, FPanelBas, u"BtnFicheAide", 6, 6, 24, 24);
  FBtnFicheAide->SetImageQuorFont(C_icon_question, clNone);
  FBtnFicheAide->OnClick = [](TObjet*) {
    // The extension is looked up at each click and released afterwards, so the form holds no
    // reference to it between clicks.
    TRef<IMonsieurFiche> fiches;
    if (TSingletonDictionnaireExtensions::TryGetExtension(fiches) && fiches) fiches->AfficherFiche(KFicheAideImportLDAP);
  };
  {
    TRef<IMonsieurFiche> fiches;
    TSingletonDictionnaireExtensions::TryGetExtension(fiches);
    GriserBoutonAideSansFiche(FBtnFicheAide, fiches.Get(), KFicheAideImportLDAP);
  }
  FCheckBoxFermerImport =
      Case(this, FPanelBas, u"CheckBoxFermerImport", 36, 10, 420, FicheImportLDAP_RS_FermerApresImport);
  FCheckBoxFermerImport->OnClick = [this](TObjet*) { CheckBoxFermerImportClick(); };
  FBtnFermer = BoutonDeFiche(this, FPanelBas, u"BtnFermer", alRight, {3, 7, 8, 7});
  FBtnFermer->SetCaption(Res(FicheImportLDAP_RS_Fermer));
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  // The form receives keys before the focused control does, which lets KeyDown catch Escape from
  // inside an edit field.
  SetKeyPreview(true);
  FBtnImporter = BoutonDeFiche(this, FPanelBas, u"BtnImporter", alRight, {3, 7, 3, 7});
  FBtnImporter->SetCaption(Res(FicheImportLDAP_RS_Importer));
  FBtnImporter->OnClick = [this](TObjet*) { BtnImporterClick(); };
  // Stays off until ActualiserBoutonImporter finds a source and at least one associated column.
  FBtnImporter->SetEnabled(false);

  // The form owns the frame as a component, which is why Liberer only hides it and never frees it.
  FFrame = Nouveau<TFrameImportSelectionChamps>(this);
  FFrame->SetName(u"FrameImportSelectionChamps");
  FFrame->PlacerDans(FPanelVisualisation);
  FFrame->ConfigurerPourSelection();
  FFrame->SetSurModification([this](TObjet*) { SurModificationCorrespondance(); });
  FFrame->Masquer();

  // Unlike the objects of CreerObjets, the format content is made with the form and is not dropped
  // by Liberer.
  FContenuFormat = std::make_unique<TProprietes>();
}

TFicheImportLDAP::~TFicheImportLDAP() = default;

void TFicheImportLDAP::Destroying() {
  // Liberer empties FViewBase, so a second call neither saves the window's placement nor releases
  // the base view again; Liberer itself can run twice, as it tests or resets pointers that may be
  // null.
  if (FViewBase) {
    SauverPlacementFenetre(this);
    LibererVueBase();
  }
  Liberer();
  TQLSkinForm::Destroying();
}

void TFicheImportLDAP::Liberer() {
  // The frame lets the mappings and the source go first.
  if (FFrame) FFrame->Masquer();
  FSauvegardeFormat.reset();
  FCorrespondanceReference.reset();
  FCorrespondanceCourante.reset();
  // The view holds a plain pointer to the source, so it is cleared before FSource frees the
  // object.
  if (FView) FView->FViewSource->FSource = nullptr;
  FSource.reset();
  FView.reset();
  FViewBase.reset();
}

// The reference mapping made here carries the format's associations from one preview to the next,
// while FCorrespondanceCourante is made anew by each ActualiserVisualisation.
void TFicheImportLDAP::CreerObjets() {
  CreerVueBase();
  FView = std::make_unique<TViewImportSimulationLDAP>();
  FCorrespondanceReference.reset(Nouveau<TCorrespondanceImport>(false));
  FSauvegardeFormat.reset(Nouveau<TImportExportSauvegardeFormat>());
}

// Null before CreerObjets and after Liberer. The handlers that use the result directly count on
// running between the two.
TViewSourceImportLDAP* TFicheImportLDAP::ViewSource() const { return FView ? FView->ViewSourceLDAP() : nullptr; }

// Also null when the active table is not a TImport, a case Importer tests before it starts.
TImport* TFicheImportLDAP::TableCourante() const {
  return FViewBase ? dynamic_cast<TImport*>(FViewBase->GetTable()) : nullptr;
}

String TFicheImportLDAP::GetCheminFormatParDefaut() {
  String dossier;
  if (FDossierSpecial)
    dossier = FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application, ocdCreer,
                                             String());
  // The slash is added only where it is missing. Without a folder the result is the bare file
  // name, with no leading slash.
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + GetNomFormatParDefaut() + u"." + String(KExtensionFormatImport);
}

// "/x/y/clients.v2.ext" gives "clients.v2": the text after the last slash or backslash, less its
// last extension. A name without a dot comes back whole, and one whose only dot is its first
// character keeps it.
String TFicheImportLDAP::NomDepuisChemin(const String& AChemin) const {
  String nom = AChemin;
  const size_t barre = nom.find_last_of(u"/\\");
  if (barre != String::npos) nom = nom.substr(barre + 1);
  const size_t point = nom.find_last_of(u'.');
  if (point != String::npos && point > 0) nom = nom.substr(0, point);
  return nom;
}

// Runs AAction under a waiting window. Calls may nest, as when AppliquerFiltre refreshes the
// preview inside its own window; FProfondeurPatience counts the open ones so that errors are shown
// only after the outermost has closed.
template <class F> void TFicheImportLDAP::SousPatience(bool AInfinie, const String& ATexte, F&& AAction) {
  // FabriquePatience, when set, supplies the window in place of the standard one.
  TRef<IProgression> patience =
      FabriquePatience ? FabriquePatience(AInfinie, ATexte)
                       : CreerFenetrePatience(AInfinie ? TQLPatienceOptions{TQLPatienceOption::QLPOInfinie}
                                                       : TQLPatienceOptions{},
                                              ATexte);
  patience->Demarrer();
  ++FProfondeurPatience;
  {
    // The guard stops the window and lowers the depth even when AAction throws; otherwise later
    // errors would stay queued behind a window that no longer matters.
    TFinDePortee arreter([&] {
      patience->Arreter();
      --FProfondeurPatience;
    });
    AAction(patience.Get());
  }
  if (FProfondeurPatience > 0) return;
  std::vector<String> erreurs;
  // The list is emptied before the first message is shown, so an error queued while a message box
  // is open goes into the fresh list and does not disturb this loop.
  erreurs.swap(FErreursDifferees);
  for (const String& e : erreurs) AfficherMessageErreur(e);
}

// While a waiting window is open the message is queued, and SousPatience shows it later; otherwise
// it appears at once.
void TFicheImportLDAP::SignalerErreur(const String& AMessage) {
  if (FProfondeurPatience > 0)
    FErreursDifferees.push_back(AMessage);
  else
    AfficherMessageErreur(AMessage);
}

// --- Tables ------------------------------------------------------------------

void TFicheImportLDAP::RemplirTypesDonnees() {
  FCBChoixDonnees->ClearItems();
  FPositionsTypes.clear();
  if (!FViewBase) return;
  std::vector<std::pair<String, int32_t>> types;
  for (int32_t i = 0; i < FViewBase->GetNombreTables(); ++i) types.emplace_back(FViewBase->GetLibelleTableParPosition(i), i);
  for (const auto& [libelle, position] : types) {
    // AddItem returns the rank in the sorted list, and the position is inserted at that same rank.
    // Tables Z, A, M at positions 0, 1, 2 get ranks 0, 0, 1, so FPositionsTypes grows from 0 to
    // 1,0 and then 1,2,0, matching A, M, Z.
    const int32_t rang = FCBChoixDonnees->AddItem(libelle);
    // The clamp keeps the insertion point inside the vector even if the combo box returns -1 or a
    // rank past the end.
    FPositionsTypes.insert(FPositionsTypes.begin() + std::clamp<int32_t>(rang, 0, int32_t(FPositionsTypes.size())),
                           position);
  }
  FCBChoixDonnees->SetItemIndex(FCBChoixDonnees->Count() > 0 ? 0 : -1);
}

// A negative position leaves the active table as it is and only brings the combo box in line with
// it.
void TFicheImportLDAP::ChoisirTable(int32_t APosition) {
  if (!FViewBase) return;
  if (APosition >= 0) FViewBase->SetTableActive(APosition);
  // The combo box needs a rank, not a table position, so the position is searched for in
  // FPositionsTypes.
  const auto it = std::find(FPositionsTypes.begin(), FPositionsTypes.end(), FViewBase->FPositionCourante);
  if (it != FPositionsTypes.end()) FCBChoixDonnees->SetItemIndex(int32_t(it - FPositionsTypes.begin()));
  FModifie = true;
}

void TFicheImportLDAP::CBChoixDonneesChange() {
  const int32_t i = FCBChoixDonnees->ItemIndex();
  if (i < 0 || i >= int32_t(FPositionsTypes.size())) return;
  // The preview and its mapping hold the former table's fields.
  FFrame->Masquer();
  FCorrespondanceCourante.reset();
  ChoisirTable(FPositionsTypes[size_t(i)]);
  // Must follow the change of table: the call reads FViewBase, which now designates the new one.
  // LireDonnees then rebuilds the reference mapping from the same format content.
  FSauvegardeFormat->InitialiserLesParametresDImport(FContenuFormat.get(), FViewBase.get(), FView.get(),
                                                     FCorrespondanceReference.get());
  LireDonnees();
  FModifie = true;
  ActualiserVisualisation();
}

// --- Opening -----------------------------------------------------------------

void TFicheImportLDAP::DoShow() {
  TQLSkinForm::DoShow();
  FormShow();
}

// Finds the format to open with, in order: the one remembered for the session, the default one, or
// a new default made from the current settings. The controls are filled last, once the view holds
// the chosen settings.
void TFicheImportLDAP::FormShow() {
  RestaurerPlacementFenetre(this, {}, String(), KPlacementTailleConception);
  ChoisirTable(GetTableInitiale());
  String chemin = LireParametreSession(GetCleFormat());
  if (chemin.empty()) chemin = GetCheminFormatParDefaut();
  FNomFormat = NomDepuisChemin(chemin);
  for (TCustomPanel* trait : {FPanelH2Trait, FPanelHBTrait, FPanelLigneHaut1}) {
    trait->SetColor(clSilver);
    trait->SetHeight(1);
  }
  FGestionFormats = CreerGestionFormats(chemin);
  if (FGestionFormats && FGestionFormats->ChargerFormat(FNomFormat, FContenuFormat.get())) {
    FSauvegardeFormat->InitialiserLesParametresDImport(FContenuFormat.get(), FViewBase.get(), FView.get(),
                                                       FCorrespondanceReference.get());
  } else if (FGestionFormats && FNomFormat != GetNomFormatParDefaut() &&
             FGestionFormats->ChargerFormat(GetNomFormatParDefaut(), FContenuFormat.get())) {
    FSauvegardeFormat->InitialiserLesParametresDImport(FContenuFormat.get(), FViewBase.get(), FView.get(),
                                                       FCorrespondanceReference.get());
    FNomFormat = GetNomFormatParDefaut();
  } else {
    FNomFormat = GetNomFormatParDefaut();
    // With nothing to load, the flow turns round: the view's present settings are collected into
    // the content, which is then saved as the default format.
    FSauvegardeFormat->CollecterLesParametresDImport(FViewBase.get(), FView.get(), FCorrespondanceReference.get(),
                                                     FContenuFormat.get());
    if (FGestionFormats) FGestionFormats->EnregistrerFormatParDefaut(FNomFormat, 2, nullptr, FContenuFormat.get(), true);
  }
  FLabelNomFormat->SetCaption(NomFormatAffiche(FNomFormat, GetNomFormatParDefaut()));
  // The format in use, found again at the next opening: its path in the
  // manager's folder.
  if (auto* gestion = dynamic_cast<TGestionFormatImportExportDesUtilisateurs*>(FGestionFormats.Get()))
    EcrireParametreSession(GetCleFormat(), gestion->CheminFormat(FNomFormat));
  else
    EcrireParametreSession(GetCleFormat(), FNomFormat);
  AfficherParametresSource();
  // ChoisirTable set the flag above. Clearing it last keeps a form that was merely opened from
  // asking to save its format on closing.
  FModifie = false;
}

// --- Source settings ---------------------------------------------------------

void TFicheImportLDAP::Deconnecter() {
  // Order matters: the frame lets go of the source, then the view's pointer is cleared, and only
  // then is the source freed.
  FFrame->Masquer();
  if (FView) FView->FViewSource->FSource = nullptr;
  FSource.reset();
}

// Shows the view's settings in the controls and ends any connection, since the source was built
// from the former address and login. The user has to connect again after loading a format.
void TFicheImportLDAP::AfficherParametresSource() {
  Deconnecter();
  TViewSourceImportLDAP* vue = ViewSource();
  // -1 means no limit on the previewed rows. The boxes are set without their click handlers, which
  // would write to the view and mark the format as modified.
  SetCheckedSansOnClick(FCBToutVisualiser, vue->FNombreLignesASimuler == -1);
  SetCheckedSansOnClick(FCheckBoxFermerImport, FView->FOptionsFormat->FFermerApresAction);
  FEditURL->SetText(TexteURLAffiche(vue->FURLServeur));
  FEditRacine->SetText(vue->FRacine);
  FEditLogin->SetText(EnClair(vue->FLogin));
  FEditPwd->SetText(EnClair(vue->FPwd));
  SetCheckedSansOnClick(FCBAnonyme, vue->FAnonyme);
  FEditLogin->SetEnabled(!vue->FAnonyme);
  FEditPwd->SetEnabled(!vue->FAnonyme);
  FCBMemoriserMdp->SetEnabled(!vue->FAnonyme);
  SetCheckedSansOnClick(FCBMemoriserMdp, vue->FMemoPwd);
  DesactiverVisualisation();
}

String TFicheImportLDAP::NormaliserTexteURL(const String& AURL) {
  if (AURL.empty()) return String();
  const String haut = UpperCase(AURL);
  bool schema = false;
  for (const char16_t* s : {u"LDAP://", u"LDAPS://", u"LDAPI://"})
    if (CommencePar(haut, s)) schema = true;
  String url = schema ? AURL : u"ldap://" + AURL;
  if (url.back() != u'/') url += u'/';
  return url;
}

String TFicheImportLDAP::NormaliserURL() {
  // The field keeps what the administrator typed; the library and the
  // format are given the whole address.
  return NormaliserTexteURL(FEditURL->Text());
}

String TFicheImportLDAP::TexteURLAffiche(const String& AURL) {
  // The "/" that ends a kept address is the one added to it: shown without.
  if (!AURL.empty() && AURL.back() == u'/') return AURL.substr(0, AURL.size() - 1);
  return AURL;
}

// Uses FTexteFiltre, the text last applied, and not what is being typed in the field. It throws on
// a refused filter, so callers keep it inside a try block.
String TFicheImportLDAP::ConstruireFiltre() const {
  // The chosen classes, escaped, and the user's filter, refused unless it is
  // one balanced filter.
  return ConstruireFiltreLDAP(FClassesChoisies, FTexteFiltre);
}

// Leaves the import button alone: being connected is not enough to import, and
// ActualiserBoutonImporter decides once the mapping is known.
void TFicheImportLDAP::ActiverVisualisation() {
  for (TControl* c : std::initializer_list<TControl*>{FCBObjectClass, FEditFiltre, FBtnApply, FCBToutVisualiser})
    c->SetEnabled(true);
}

void TFicheImportLDAP::DesactiverVisualisation() {
  for (TControl* c : std::initializer_list<TControl*>{FCBObjectClass, FEditFiltre, FBtnApply, FCBToutVisualiser})
    c->SetEnabled(false);
  FBtnImporter->SetEnabled(false);
}

// Copies the controls into the view before a format is saved. The check boxes are absent because
// their click handlers write to the view straight away. The filter is taken as typed, applied or
// not.
void TFicheImportLDAP::CollecterParametresSource() {
  TViewSourceImportLDAP* vue = ViewSource();
  vue->FURLServeur = NormaliserURL();
  vue->FRacine = FEditRacine->Text();
  vue->FLogin = FEditLogin->Text().empty() ? TypeLoginOffusque{} : TypeLoginOffusque::Create(FEditLogin->Text());
  vue->FPwd = FEditPwd->Text().empty() ? TypeMotDePasseOffusque{} : TypeMotDePasseOffusque::Create(FEditPwd->Text());
  vue->FObjet = FClassesChoisies;
  vue->FFiltre = FEditFiltre->Text();
}

// --- Connection --------------------------------------------------------------

void TFicheImportLDAP::BtnConnexionClick() {
  // If the connection fails FSource is null, and the two calls that follow return at once.
  ConnecterAvecAttente();
  LireDonnees();
  ActualiserVisualisation();
}

void TFicheImportLDAP::ConnecterAvecAttente() {
  SousPatience(true, Res(FicheImportLDAP_RS_ConnexionEnCours), [this](IProgression*) { Connecter(); });
}

// Builds a new source from the controls and reads the directory's object classes. On failure it
// reports the error and leaves the form disconnected, with the query controls and the import
// button off.
void TFicheImportLDAP::Connecter() {
  try {
    Deconnecter();
    const String url = NormaliserURL();
    FSource = std::make_unique<TSourceImportLDAP>(FEditLogin->Text(), FEditPwd->Text(), url, FEditRacine->Text(),
                                                  ConstruireFiltre());
    // The anonymous mode and the certificate file are not constructor arguments, so they must be
    // set before the source is asked for the classes.
    FSource->FConnexionAnonyme = FCBAnonyme->Checked();
    FSource->FFichierCA = ViewSource()->FFichierCA;
    std::vector<String> classes;
    FSource->ListerClassesObjets(classes);
    FClasses = classes;
    FCBObjectClass->ClearItems();
    // Item 0 is the multiple choice, so the class at index k of FClasses is item k + 1.
    // SelectionnerObjet and CBObjectClassChange depend on this shift.
    FCBObjectClass->AddItem(Res(FicheImportLDAP_RS_SelectionMultiple));
    for (const String& c : FClasses) FCBObjectClass->AddItem(c);
    SelectionnerObjet();
    FSource->SetFiltre(ConstruireFiltre());
    // Marks the attributes as still to be loaded. LireDonnees clears the mark when it has dealt
    // with them.
    FObjetsModifies = true;
    ActiverVisualisation();
    // The view learns of the source only once everything before has succeeded.
    ViewSource()->FSource = FSource.get();
  } catch (const std::exception& e) {
    SignalerErreur(MessageException(e));
    FSource.reset();
    DesactiverVisualisation();
    ViewSource()->FSource = nullptr;
  }
}

// Takes the classes and the filter from the view, loads the attributes of those classes and
// rebuilds the reference mapping. Without a connection it does nothing, which lets a change of
// table call it freely.
void TFicheImportLDAP::LireDonnees() {
  if (!FSource) return;
  SousPatience(true, Res(FicheImportLDAP_RS_LectureEnCours), [this](IProgression*) {
    TViewSourceImportLDAP* vue = ViewSource();
    FClassesChoisies = vue->FObjet;
    SelectionnerObjet();
    FEditFiltre->SetText(vue->FFiltre);
    FTexteFiltre = vue->FFiltre;
    // A class the schema lacks, a refused filter: said once, no column
    // until the next choice of classes.
    try {
      FSource->SetFiltre(ConstruireFiltre());
      FSource->ChargerAttributs(FClassesChoisies);
    } catch (const Exception& e) {
      SignalerErreur(e.Message());
      FSource->ReinitialiserChamps();
      // Cleared on failure too: otherwise ActualiserVisualisation, which the callers run next,
      // would repeat the load and report the same error again.
      FObjetsModifies = false;
      return;
    }
    TCorrespondanceImport* reference = FCorrespondanceReference.get();
    // The source first lists its columns in the mapping, then the format's associations are laid
    // over them. The call takes a pointer by reference, hence the local copy;
    // FCorrespondanceReference keeps the ownership.
    FSource->InitialiserCorrespondance(reference);
    FSauvegardeFormat->InitialiserLaCorrespondance(FContenuFormat.get(), FViewBase.get(), FView.get(), reference);
    FObjetsModifies = false;
  });
}

void TFicheImportLDAP::SelectionnerObjet() {
  if (FCBObjectClass->Count() == 0) return;
  // Two classes or more show the multiple entry. With a, b, c in the schema and only b chosen, the
  // index is 1 + 1 = 2; a class the schema lacks falls back to item 0.
  if (FClassesChoisies.size() >= 2) {
    FCBObjectClass->SetItemIndex(0);
  } else if (FClassesChoisies.size() == 1) {
    const auto it = std::find(FClasses.begin(), FClasses.end(), FClassesChoisies.front());
    FCBObjectClass->SetItemIndex(it == FClasses.end() ? 0 : int32_t(it - FClasses.begin()) + 1);
  } else {
    FCBObjectClass->SetItemIndex(FCBObjectClass->Count() >= 2 ? 1 : 0);
  }
}

void TFicheImportLDAP::CBObjectClassChange() {
  // Makes the preview refreshed by AppliquerFiltre load the attributes of the new classes before
  // it reads rows.
  FObjetsModifies = true;
  const int32_t i = FCBObjectClass->ItemIndex();
  bool pris = false;
  if (i > 0 && !FCBObjectClass->Items()[size_t(i)].empty()) {
    FClassesChoisies = {FCBObjectClass->Items()[size_t(i)]};
    pris = true;
  } else if (i == 0) {
    pris = ChoisirClasses();
  }
  if (!pris) return;
  SelectionnerObjet();
  AppliquerFiltre();
  FModifie = true;
}

// Asks for one or more classes, through ChoixClasses when it is set and otherwise through the
// selection list placed over the combo box. FClassesChoisies changes only when true is returned.
bool TFicheImportLDAP::ChoisirClasses() {
  std::vector<String> choisies;
  bool valide = false;
  if (ChoixClasses) {
    valide = ChoixClasses(FClasses, choisies);
  } else {
    std::vector<int32_t> selection;
    // The selection list works with indices into FClasses, so the classes in use are converted to
    // indices to appear already ticked.
    for (size_t i = 0; i < FClasses.size(); ++i)
      if (std::find(FClassesChoisies.begin(), FClassesChoisies.end(), FClasses[i]) != FClassesChoisies.end())
        selection.push_back(int32_t(i));
    const TPoint p = FCBObjectClass->ClientToScreen(TPoint{0, 0});
    TModalResult resultat = mrNone;
    const std::vector<int32_t> pris = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
        Res(FicheImportLDAP_RS_SelectionClasses), FClasses, {}, {}, {}, selection,
        TRect{p.X, p.Y, p.X + FCBObjectClass->Width(), p.Y + FCBObjectClass->Height()}, {}, {},
        Res(FicheImportLDAP_RS_SelectionClasses), nullptr, resultat);
    valide = resultat == mrOk;
    for (int32_t i : pris)
      if (i >= 0 && i < int32_t(FClasses.size())) choisies.push_back(FClasses[size_t(i)]);
  }
  // Accepting with nothing ticked counts as giving up, so this choice can never leave the class
  // list empty.
  if (!valide || choisies.empty()) return false;
  FClassesChoisies = choisies;
  return true;
}

void TFicheImportLDAP::AppliquerFiltre() {
  SousPatience(true, Res(FicheImportLDAP_RS_LectureEnCours), [this](IProgression*) {
    // From here on the typed text is the applied filter, the one ConstruireFiltre reads.
    FTexteFiltre = FEditFiltre->Text();
    try {
      // A refused filter throws while the argument is being built, before SetFiltre is entered:
      // the source keeps its former filter and the preview is not redone.
      if (FSource) FSource->SetFiltre(ConstruireFiltre());
      ActualiserVisualisation();
    } catch (const Exception& e) {
      SignalerErreur(e.Message());
    }
  });
}

void TFicheImportLDAP::BtnApplyClick() {
  AppliquerFiltre();
  FModifie = true;
}

// --- Preview -----------------------------------------------------------------

void TFicheImportLDAP::ActualiserBoutonImporter() {
  // The associations are counted in the reference mapping, not in the preview's own.
  FBtnImporter->SetEnabled(FSource && FCorrespondanceReference && FCorrespondanceReference->GetNombreAssociations() > 0);
}

// Redraws the preview from the source with a fresh mapping. Errors are reported here and do not
// reach the caller, and the import button is settled on every path once there is a source.
void TFicheImportLDAP::ActualiserVisualisation() {
  if (!FSource) return;
  // Ten rows are enough to check a mapping; -1 lifts the limit.
  FSource->FNbMaxLignes = FCBToutVisualiser->Checked() ? -1 : 10;
  // The frame lets the mapping go before it is freed.
  FFrame->Masquer();
  FCorrespondanceCourante.reset(Nouveau<TCorrespondanceImport>(true));
  try {
    // Attributes are loaded again only after a change of classes, so a new filter or row limit
    // reuses those already read.
    if (FObjetsModifies) {
      FSource->ChargerAttributs(FClassesChoisies);
      FObjetsModifies = false;
    }
    // No attribute selected means no column to show, as after a failed load in LireDonnees.
    if (FSource->FSelection.empty()) {
      FBtnImporter->SetEnabled(false);
      return;
    }
    // The frame receives plain pointers to objects owned here. They must stay alive until Masquer,
    // which is why the form hides the frame before it resets either the source or the current
    // mapping.
    FFrame->InitialiserAvecSource(FView.get(), FViewBase->FViewTable.get(), FSource.get(), TableCourante(),
                                  FCorrespondanceCourante.get(), FCorrespondanceReference.get());
  } catch (const Exception& e) {
    // A search the directory ends (a limit, a lost connection): said, and
    // no preview to import from.
    FFrame->Masquer();
    FBtnImporter->SetEnabled(false);
    SignalerErreur(e.Message());
    return;
  }
  ActualiserBoutonImporter();
}

void TFicheImportLDAP::SurModificationCorrespondance() {
  ActualiserBoutonImporter();
  FModifie = true;
}

// --- Check boxes -------------------------------------------------------------

void TFicheImportLDAP::CBAnonymeClick() {
  // The login and password are greyed but keep their text, so clearing the box brings them back.
  // An open connection is unaffected: Connecter reads the box the next time it runs.
  const bool anonyme = FCBAnonyme->Checked();
  FEditLogin->SetEnabled(!anonyme);
  FEditPwd->SetEnabled(!anonyme);
  FCBMemoriserMdp->SetEnabled(!anonyme);
  ViewSource()->FAnonyme = anonyme;
  FModifie = true;
}

void TFicheImportLDAP::CBMemoriserMdpClick() {
  ViewSource()->FMemoPwd = FCBMemoriserMdp->Checked();
  FModifie = true;
}

void TFicheImportLDAP::CheckBoxFermerImportClick() {
  FView->FOptionsFormat->FFermerApresAction = FCheckBoxFermerImport->Checked();
  FModifie = true;
}

void TFicheImportLDAP::CBToutVisualiserClick() {
  // This copy of the limit is the one saved with the format; ActualiserVisualisation reads the box
  // itself to set the source's limit.
  ViewSource()->FNombreLignesASimuler = FCBToutVisualiser->Checked() ? -1 : 10;
  FModifie = true;
  ActualiserVisualisation();
}

// --- Import ------------------------------------------------------------------

void TFicheImportLDAP::BtnImporterClick() {
  // PeutImporterTable is asked about the current table before the format is saved; PeutImporter
  // has its say afterwards, just before the work starts.
  if (!FSource || !FViewBase || !PeutImporterTable(FViewBase->GetNomRefTableCourante())) return;
  if (FCheckBoxFermerImport->Checked()) {
    EnregistrerFormatSiModifie();
    // The question about saving has been put, whatever the answer. Clearing the flag keeps DoHide
    // from asking it again when the form closes after the import.
    FModifie = false;
  }
  if (!PeutImporter()) return;
  bool resultat = false;
  SousPatience(false, String(), [&](IProgression* APatience) {
    TRecepteurPatience recepteur(APatience);
    FSource->FProgression = &recepteur;
    // The source points to a receiver on this stack. The guard is declared after the receiver and
    // so runs before it is destroyed, even when the import throws.
    TFinDePortee oublier([&] { FSource->FProgression = nullptr; });
    // Replaces the 10 or -1 left on the source by the last preview.
    FSource->FNbMaxLignes = 0;
    // The import runs with the tolerant mapping its preview showed.
    try {
      // An exception caught below leaves resultat false, and the two calls after the waiting
      // window still run.
      resultat = Importer();
    } catch (const EExceptionImportExport&) {
    } catch (const Exception& e) {
      SignalerErreur(e.Message());
    }
  });
  ApresImport();
  ApresResultatImport(resultat);
  if (FCheckBoxFermerImport->Checked()) SetModalResult(mrOk);
}

// Imports with the mapping held by the frame, so what the user changed in the preview counts even
// if the format was not saved. Returns false, without a report, when there is no table or no
// mapping.
bool TFicheImportLDAP::Importer() {
  TImport* table = TableCourante();
  TCorrespondanceImport* correspondance = FFrame->GetCorrespondance();
  if (!table || !correspondance) return false;
  table->Importer(FSource.get(), correspondance, TypeHandlerImportExport{});
  String rapport;
  // Only a table that is a TImportAvecRapport supplies a report; for the others the text stays
  // empty.
  if (auto* avecRapport = dynamic_cast<TImportAvecRapport*>(table)) rapport = avecRapport->GenererRapport();
  // The report is the message; the box is titled by what it is.
  AfficherMessageInformationDetaille(rapport, Res(FicheImportLDAP_RS_RapportImport));
  return true;
}

// --- Formats -----------------------------------------------------------------

void TFicheImportLDAP::BtnSaveFormatClick() {
  if (!FGestionFormats) return;
  // Goes in as the proposed name and comes back as the chosen path, from which the new format name
  // is taken.
  String chemin = NomFormatPropose(FNomFormat, GetNomFormatParDefaut());
  if (!FGestionFormats->ChoisirNomFormat(2, RectCoinBasDroit(FBtnSaveFormat, 1, 1), chemin)) return;
  FNomFormat = NomDepuisChemin(chemin);
  FLabelNomFormat->SetCaption(NomFormatAffiche(FNomFormat, GetNomFormatParDefaut()));
  // The controls go into the view first, because the collection below reads the view and not the
  // controls.
  CollecterParametresSource();
  // Not connected, the frame shows no mapping: the format's own is kept.
  TCorrespondanceImport* correspondance = FFrame->GetCorrespondance();
  if (!correspondance) correspondance = FCorrespondanceReference.get();
  FSauvegardeFormat->CollecterLesParametresDImport(FViewBase.get(), FView.get(), correspondance, FContenuFormat.get());
  FGestionFormats->EnregistrerFormat(FNomFormat, FContenuFormat.get());
  // Reads the associations back from the content just saved, so the reference mapping follows the
  // changes made in the preview.
  FSauvegardeFormat->InitialiserLaCorrespondance(FContenuFormat.get(), FViewBase.get(), FView.get(),
                                                 FCorrespondanceReference.get());
  EcrireParametreSession(GetCleFormat(), chemin);
  FModifie = false;
}

void TFicheImportLDAP::BtnLoadFormatClick() {
  if (!FGestionFormats) return;
  String chemin = FNomFormat;
  // The chosen format is read straight into FContenuFormat. When the choice is abandoned the name,
  // the view and the connection are left as they were.
  if (!FGestionFormats->ChoisirEtChargerFormat(2, RectCoinBasDroit(FBtnLoadFormat, 1, 2), chemin, FContenuFormat.get()))
    return;
  FNomFormat = NomDepuisChemin(chemin);
  FSauvegardeFormat->InitialiserLesParametresDImport(FContenuFormat.get(), FViewBase.get(), FView.get(),
                                                     FCorrespondanceReference.get());
  FLabelNomFormat->SetCaption(NomFormatAffiche(FNomFormat, GetNomFormatParDefaut()));
  EcrireParametreSession(GetCleFormat(), chemin);
  FModifie = false;
  // Ends the current connection as well, so the loaded address and login are used only when the
  // user connects again.
  AfficherParametresSource();
}

void TFicheImportLDAP::EnregistrerFormatSiModifie() {
  // The tests run from left to right, so the user is asked only when the view still exists, the
  // form was not cancelled and something has changed.
  if (!FView || ModalResult() == mrCancel || !FModifie || !ConfirmerEnregistrementFormat()) return;
  BtnSaveFormatClick();
}

void TFicheImportLDAP::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Escape is Fermer's.
  if (AKey == VK_ESCAPE && AShift.EstVide()) {
    // A zero key marks Escape as handled. Going through the button gives mrOk and not mrCancel, so
    // a modified format can still be saved when the form hides.
    AKey = 0;
    FBtnFermer->Click();
    return;
  }
  TQLSkinForm::KeyDown(AKey, AShift);
}

void TFicheImportLDAP::DoHide() {
  // Done before the base class hides the form, while the view and the controls that a save reads
  // are still in place.
  EnregistrerFormatSiModifie();
  TQLSkinForm::DoHide();
}

} // namespace Quorlin
