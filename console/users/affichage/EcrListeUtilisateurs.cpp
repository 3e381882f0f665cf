/*
 * Runs the page that lists the users of a base, with a title bar on top, the list in the middle
 * and an import and recovery bar below. The constructor builds the controls first, then the table,
 * its content and the list that shows it. Later changes pass through a rebuild of the table's
 * rows, which carries the selection over by user number. The families last declared as columns,
 * and the flag telling whether rows are grouped under rubrics, are shared by the columns, the
 * title, the combo and the rebuild, so they have to be brought up to date before the rows are.
 * Imports and recovery are callbacks given by the caller, and one left empty hides its controls.
 */
#include "console/users/affichage/EcrListeUtilisateurs.h"

#include "console/users/familles/FicheEditionFamillesBU.h"

#include "console/core/ComposantsFiches.h"
#include "console/users/affichage/CommandesMenuUtilisateurs.h"
#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_FamilleBU.h"

#include <algorithm>
#include <stdexcept>

namespace Quorlin {

namespace {

using O = TypeOptionListeSelec;

// The user list's options: several rows selected, a creation row typed
// column after column, cells edited by a double click, the deletion's
// ghost, columns laid out by hand, the type-ahead on the sort column.
const TypeOptionsListeSelec KOptionsListe{O::cSelecAvecMultiSelection,  O::cSelecAvecLigneNouveau,
                                          O::cSelecEditableDoubleClic,  O::cSelecSupprAvecInfoFantome,
                                          O::cSelecItererCreation,      O::cSansAjusterLargeurAuto,
                                          O::cSelecAvecColonnesManuelles, O::cSelecParseurSurColonneDeTri};

// Given both to the table and to the list's own sort setting, so that the rows' order and the
// column shown as sorted agree from the start.
constexpr int32_t KColonneTri = int32_t(TypeColonneUtilisateur::ColUtilisateurIdentifiantConnexion);
constexpr int32_t KColonneLDAP = int32_t(TypeColonneUtilisateur::ColUtilisateurIdentLDAP);
constexpr int32_t KLargeurColonneFamille = 200;
constexpr TShortCut KCtrlV = scCtrl | 'V';

} // namespace

// The name is made from the family's identifier and not from its column index, which is only a
// rank and shifts when a family is added or removed. Identifier 12 gives
// "ColUtilisateurFamille/12" wherever its column stands. The widening to 64 bits keeps identifiers
// above 2147483647 positive in the text.
String NomColonneFamilleUtilisateur(uint32_t AIdentFamille) {
  return u"ColUtilisateurFamille/" + IntToStr(int64_t(AIdentFamille));
}

// The order of the body matters: the controls must exist before captions and visibility are set,
// and the list needs its panel and the title combo. AImports and ARecuperation are moved into the
// members, so the body tests FImports and FRecuperation, never the parameters.
TFicheListeUtilisateurs::TFicheListeUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase,
                                                 IGestionParamsAffListeUtilisateurs* AParamsAffListe,
                                                 int32_t ANumeroServeurDonnees,
                                                 IInformationApplication* AInformationApplication,
                                                 IGestionTraitementDiffere* ATraitements,
                                                 IPersistanceColonnes* APersonnalisationListe,
                                                 TypeImportsListeUtilisateurs AImports,
                                                 TypeRecuperationVersionListeUtilisateurs ARecuperation)
    : THerite(AOwner), FGestionBase(AGestionBase), FParamsAffListe(AParamsAffListe),
      FInformationApplication(AInformationApplication), FTraitements(ATraitements),
      FPersonnalisationListe(APersonnalisationListe), FImports(std::move(AImports)),
      FRecuperation(std::move(ARecuperation)), FNumeroServeurDonnees(ANumeroServeurDonnees) {
  SetName(u"FicheListeUtilisateurs");
  CreerComposants();
  PanelTitre->SetCaption(Res(RS_TitreUtilisateurs));
  PanelTitre->SetIdentifiantAide(u"MFicheUtilisateurs");
  const bool recuperation = bool(FRecuperation.Executer);
  PanelRecupererUtilisateurs->SetVisible(recuperation);
  if (recuperation && FRecuperation.RemplirVersions) {
    std::vector<String> versions;
    // Stays at -1, no version selected, unless the callback chooses one.
    int32_t choix = -1;
    FRecuperation.RemplirVersions(versions, choix);
    CBVersions->SetItems(versions);
    CBVersions->SetItemIndex(choix);
  }
  BtnImporter->SetCaption(Res(RS_ImportLDAP));
  BtnImporter->SetVisible(bool(FImports.ImporterLDAP));
  BtnImportAscii->SetCaption(Res(RS_ImportTexte));
  BtnImportAscii->SetVisible(bool(FImports.ImporterTexte));
  CreerListeUtilisateurs();
  PanelTitre->AjouterControle(CBOrdonnerRubriques, 0, 5);
  LabelRecupererUtilisateurs->SetCaption(Res(RS_RecupererUtilisateurs));
  BtnValider->SetSansImage();
  BtnValider->SetCaption(Res(RS_Recuperer));
  // Sized to its caption: the bare face's three dots would read as a file
  // chooser's "browse".
  BtnValider->AjusterLargeurAuTexte();
  // Called once the sentence and the button's caption are in place, since both widths enter the
  // computation.
  AjusterPanneauRecuperation();
  // The rows were already built by CreerListeUtilisateurs. This call is for the recovery controls,
  // whose enabled state and hints are set in Actualiser; without recovery there is nothing left to
  // bring up to date.
  if (recuperation) Actualiser();
}

// Gives the recovery group the width it needs, up to what the import buttons leave. With 600 free,
// 180 for the combo, button and margins, and a sentence of 300, the group is 480 wide on one line.
// With 400 free it is 400 wide and the sentence wraps within 220. With 150 free nothing remains
// for the sentence, so it is not wrapped and the bar keeps its normal height.
void TFicheListeUtilisateurs::AjusterPanneauRecuperation() {
  // The bar's resize handler is set before the label, the combo and the button are created, so a
  // resize during construction has to stop here. The flag stops the nested call that comes when
  // the height set below resizes the bar again.
  if (!PanelRecupererUtilisateurs || !LabelRecupererUtilisateurs || !BtnValider || !CBVersions || FAjustementBarre)
    return;
  FAjustementBarre = true;
  // Lowers the flag on every way out, an exception included; a flag left up would block all later
  // adjustments.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FAjustementBarre};
  int32_t place = PanelBottom->ClientWidth();
  // A hidden import button takes no room, so only the visible ones are deducted, margins included.
  for (const TControl* bouton : {static_cast<TControl*>(BtnImporter), static_cast<TControl*>(BtnImportAscii)})
    if (bouton && bouton->Visible()) place -= bouton->Margins().ControlWidth();
  const TMargins& marges = LabelRecupererUtilisateurs->Margins();
  const int32_t autour = BtnValider->Margins().ControlWidth() + CBVersions->Margins().ControlWidth() + marges.Left() +
                         marges.Right();
  // A narrower layout may have left the wrap on; it is cleared before measuring so that the width
  // obtained is that of the whole sentence on one line.
  LabelRecupererUtilisateurs->SetWordWrap(false);
  const int32_t texte = LabelRecupererUtilisateurs->MesurerRectangle(0, true).Width();
  const int32_t largeur = std::max(0, std::min(autour + texte, place));
  PanelRecupererUtilisateurs->SetWidth(largeur);
  // Too narrow for the sentence on one line: on two, the bar growing to
  // hold them.
  int32_t hauteur = ValeurAuDPI(KHauteurBarreBas);
  // Wrapping needs some width left beside the combo and the button: largeur - autour is the width
  // the lines are measured in, and must be above zero.
  if (autour + texte > place && largeur > autour) {
    LabelRecupererUtilisateurs->SetWordWrap(true);
    hauteur = std::max(hauteur, marges.Top() + LabelRecupererUtilisateurs->MesurerRectangle(largeur - autour, true).Height() +
                                    marges.Bottom() + 2);
  }
  // The height is written only when it changes, which spares a needless new layout at each resize.
  if (PanelBottom->Height() != hauteur) PanelBottom->SetHeight(hauteur);
  // The buttons take the bar's height less their margins: the combo, of
  // its own height, on their middle.
  const int32_t haut = std::max(0, (hauteur - CBVersions->Height()) / 2);
  // The top and bottom margins share what the combo leaves of the bar. For a bar of 41 and a combo
  // of 22, the top gets 9 and the bottom 10, the odd pixel going below. A combo taller than the
  // bar gets zero for both.
  CBVersions->Margins().SetBounds(3, haut, 3, std::max(0, hauteur - haut - CBVersions->Height()));
}

// FContenu is a member held by unique_ptr, so it is destroyed right after this body and before the
// base class part of the form. The list must therefore be detached here, and its columns saved
// while it still has its content.
TFicheListeUtilisateurs::~TFicheListeUtilisateurs() {
  if (!FListe) return;
  // The layout as it is shown goes to the settings the users page writes
  // back next (a list the user never changed had left them empty: every
  // column came back shown at the next start).
  FListe->SauverColonnes();
  // The list lets go of the content before the content goes.
  FListe->DetacherContenu();
}

void TFicheListeUtilisateurs::CreerComposants() {
  PanelTitre = Nouveau<TQLPanelTitre>(this);
  PanelTitre->SetName(u"PanelTitre");
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetBoutonAide(true);
  PanelTitre->SetShowHint(true);
  PanelTitre->SetParent(this);
  CBOrdonnerRubriques = Nouveau<TQLComboBox>(this);
  CBOrdonnerRubriques->SetName(u"CBOrdonnerRubriques");
  CBOrdonnerRubriques->SetStyle(csDropDownList);
  CBOrdonnerRubriques->SetParent(PanelTitre);
  // Hidden until MettreAJourTitre finds the rows grouped under rubrics.
  CBOrdonnerRubriques->SetVisible(false);
  CBOrdonnerRubriques->OnChange = [this](TObjet*) { CBOrdonnerRubriquesChange(); };

  PanelBottom = PanneauDeFiche(this, this, u"PanelBottom", alBottom, ValeurAuDPI(KHauteurBarreBas));
  PanelBottom->SetAlignWithMargins(true);
  BtnImportAscii = BoutonDeFiche(this, PanelBottom, u"BtnImportAscii", alRight, {3, 3, 3, 3});
  BtnImportAscii->SetWidth(ValeurAuDPI(90));
  BtnImportAscii->OnClick = [this](TObjet*) { BtnImportAsciiClick(); };
  BtnImporter = BoutonDeFiche(this, PanelBottom, u"BtnImporter", alRight, {3, 3, 3, 3});
  BtnImporter->SetWidth(ValeurAuDPI(90));
  BtnImporter->OnClick = [this](TObjet*) { BtnImporterClick(); };
  // Created with no width: AjusterPanneauRecuperation computes it once the contents are known, and
  // again at each resize of the bar.
  PanelRecupererUtilisateurs = PanneauDeFiche(this, PanelBottom, u"PanelRecupererUtilisateurs", alLeft, 0);
  // As wide as what it holds, within what the import buttons leave.
  PanelBottom->OnResize = [this](TObjet*) { AjusterPanneauRecuperation(); };
  LabelRecupererUtilisateurs = Nouveau<TQLLabel>(this);
  LabelRecupererUtilisateurs->SetName(u"LabelRecupererUtilisateurs");
  // The rest of its bar: cut when the page is narrow, its hint then
  // giving the whole sentence.
  LabelRecupererUtilisateurs->SetAutoSize(false);
  LabelRecupererUtilisateurs->SetAlign(alClient);
  LabelRecupererUtilisateurs->SetAlignWithMargins(true);
  // Its lines on the middle of the bar, where its buttons have their
  // captions.
  LabelRecupererUtilisateurs->Margins().SetBounds(3, 3, 3, 3);
  LabelRecupererUtilisateurs->SetLayout(tlCenter);
  LabelRecupererUtilisateurs->SetParent(PanelRecupererUtilisateurs);
  CBVersions = Nouveau<TQLComboBox>(this);
  CBVersions->SetName(u"CBVersions");
  CBVersions->SetStyle(csDropDownList);
  CBVersions->SetAlign(alLeft);
  CBVersions->SetAlignWithMargins(true);
  CBVersions->SetWidth(ValeurAuDPI(80));
  CBVersions->SetParent(PanelRecupererUtilisateurs);
  BtnValider = Nouveau<TQLFlatBoutonImage>(this);
  BtnValider->SetName(u"BtnValider");
  BtnValider->SetAlign(alLeft);
  BtnValider->SetAlignWithMargins(true);
  BtnValider->SetShowHint(true);
  BtnValider->SetWidth(ValeurAuDPI(80));
  BtnValider->SetParent(PanelRecupererUtilisateurs);
  BtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };

  PanelListe = PanneauDeFiche(this, this, u"PanelListe", alClient, 0);
  PanelListe->SetAlignWithMargins(true);

  // The clipboard import has no button on the page. The action carries its shortcut, and its
  // update handler decides when the shortcut may act.
  ShortCutActionList = Nouveau<TActionList>(this);
  ActionImportClipBoard = Nouveau<TAction>(this);
  ActionImportClipBoard->SetName(u"ActionImportClipBoard");
  ActionImportClipBoard->SetCaption(Res(RS_ImportPressePapiers));
  ActionImportClipBoard->SetShortCut(KCtrlV);
  ActionImportClipBoard->SetVisible(false);
  ActionImportClipBoard->SetActionList(ShortCutActionList);
  ActionImportClipBoard->OnExecute = [this](TObjet*) { ActionImportClipBoardExecute(); };
  ActionImportClipBoard->OnUpdate = [this](TObjet*) { ActionImportClipBoardUpdate(); };
}

// Null when the form has no base manager or the manager gives no base, so callers have to allow
// for it.
TBaseXiUTI* TFicheListeUtilisateurs::Base() const { return FGestionBase ? FGestionBase->BaseXiUTI() : nullptr; }

// Without a base the result is empty, which the callers treat like a base with no user family: no
// family columns and no grouping.
std::vector<uint32_t> TFicheListeUtilisateurs::FamillesUtilisateurs() const {
  TBaseXiUTI* base = Base();
  return base ? base->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur) : std::vector<uint32_t>();
}

// Builds the table, the content over it, then the list, in that order: InitialiserColonnes writes
// to both the table and the list, and the menu is built on the content. The list stays hidden
// until its columns, menu and content are set.
void TFicheListeUtilisateurs::CreerListeUtilisateurs() {
  FAvecRubriques = FParamsAffListe && FParamsAffListe->GetFamilleAvecCumul();
  auto* table = new TTableAffUtilisateur(FGestionBase.Get(), FParamsAffListe.Get(), KColonneTri);
  FContenu = std::make_unique<TContenuAffUtilisateur>(table, FGestionBase.Get(), FInformationApplication.Get(),
                                                      FNumeroServeurDonnees, [this] { ActualiserListe(); },
                                                      FTraitements.Get());
  // The families editor over the same base: the family columns' title
  // buttons and the family menu's "Nouveau".
  FContenu->OuvrirEditeurFamilles = [this] { EditerFamillesBU(FGestionBase.Get()); };
  // The grouping is a request: the table may settle on another state, so the flag is read back
  // from it before the button and the title use it.
  table->Reconstruire(FAvecRubriques, table->FamilleRubriques, table->FamilleCourante);
  FAvecRubriques = table->AvecRubriques;

  FListe = TListeSelec::CreateIntegree(this, this);
  FListe->SetNombreLignesFixes(1);
  FListe->SetParentFont(true);
  FListe->SetVisible(false);
  FListe->Placer(PanelListe, 0, 0);
  FListe->SetAlign(alClient);
  FListe->SetColonnesTri(KColonneTri, -1);
  InitialiserColonnes();
  // The button starts in the state the table was built with, and is active only if there is a
  // family to group by.
  FListe->SetBoutonFamilles(FAvecRubriques, !FamillesUtilisateurs().empty(),
                            [this](TListeSelec*, bool AEnfonce) { BasculerRubriques(AEnfonce); });
  FListe->SetPersistanceColonnes(FPersonnalisationListe, true, Res(RS_PersonnaliserColonnes), 0);
  ConstruireMenu();
  FListe->SetMenuContextuel([this](TQLPopupMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& AElements) {
    FMenu->SurMenuPopupListe(AMenu, AListe, AElements);
  });
  FListe->SetContenu(FContenu.get(), KOptionsListe);
  // Its print proposes this name to its file.
  FListe->ListeChoix()->TitreListe = Res(RS_TitreListe);
  FListe->SetVisible(true);
  MettreAJourTitre();
}

// The menu gets the same refresh as the content, so a command run from it also goes through
// ActualiserListe and keeps the selection.
void TFicheListeUtilisateurs::ConstruireMenu() {
  FMenu = Nouveau<TMenuListeUtilisateurs>(this, FContenu.get(), FInformationApplication.Get(),
                                          [this] { ActualiserListe(); });
  FMenu->Commandes = CommandesMenuUtilisateurs(FContenu.get());
}

// Declares the fixed columns, then one column per user family, numbered by rank from
// PremiereColonneFamilleUtilisateur. With families 7 and 4, the first family column shows family 7
// and the next one family 4. It runs again whenever the families change, so all it fills is
// started afresh.
void TFicheListeUtilisateurs::InitialiserColonnes() {
  std::vector<int32_t> colonnes, largeurs, masquees;
  std::vector<String> noms;
  for (int32_t c = 0; c <= DerniereColonneUtilisateur; ++c) {
    colonnes.push_back(c);
    largeurs.push_back(TUtilitaireColonneUtilisateur::LargeurParDefaut(uint8_t(c)));
    noms.push_back(TUtilitaireColonneUtilisateur::NomColonne(uint8_t(c)));
    if (TUtilitaireColonneUtilisateur::MasqueeParDefaut(uint8_t(c))) masquees.push_back(c);
  }
  // Kept as the reference for later: ActualiserListe compares against it to detect a change, and
  // the title combo uses its ranks as item indexes.
  FFamilles = FamillesUtilisateurs();
  TTableAffUtilisateur* table = FContenu->Table();
  // Emptied before refilling, as a second declaration would otherwise find its column numbers
  // already taken and throw below.
  table->FamillesColonnes.clear();
  // May be null, but the family list is then empty and the loop that uses it does not run.
  TBaseXiUTI* base = Base();
  for (size_t k = 0; k < FFamilles.size(); ++k) {
    const int32_t c = PremiereColonneFamilleUtilisateur + int32_t(k);
    colonnes.push_back(c);
    largeurs.push_back(KLargeurColonneFamille);
    noms.push_back(NomColonneFamilleUtilisateur(base->FamilleBU()->IdentParNumero(FFamilles[k])));
    // Family columns start hidden, so a new family does not widen the list until its column is
    // shown.
    masquees.push_back(c);
    if (!table->FamillesColonnes.emplace(c, FFamilles[k]).second)
      throw std::logic_error("family column declared twice");
  }
  FListe->DefinirColonnes(colonnes, largeurs, masquees, noms);
  std::vector<int32_t> editables;
  // All columns accept editing, those of the families included, except the LDAP one.
  std::copy_if(colonnes.begin(), colonnes.end(), std::back_inserter(editables),
               [](int32_t c) { return c != KColonneLDAP; });
  FListe->DefinirColonnesEditables(editables, {1, 2, 3});
  FListe->FColonnes.ColonnesToujoursVisibles = TypeEnsemble<int32_t>{1, 2, 3};
}

// Rows whose reference is 0 stand for no user and are dropped, so that callers work with user
// numbers only.
std::vector<uint32_t> TFicheListeUtilisateurs::UtilisateursSelectionnes() const {
  std::vector<uint32_t> utilisateurs = FContenu->GetReferencesSelectionnees();
  std::erase(utilisateurs, 0u);
  return utilisateurs;
}

// Rebuilds the rows and selects again those of AUtilisateurs. The caller must collect these
// numbers before calling, since the selection is tied to the old rows. A user shown under two
// rubrics gets both rows selected, and one no longer in the table simply adds none.
void TFicheListeUtilisateurs::ReconstruireLignes(const std::vector<uint32_t>& AUtilisateurs) {
  TTableAffUtilisateur* table = FContenu->Table();
  table->Reconstruire(FAvecRubriques, table->FamilleRubriques, table->FamilleCourante);
  // Read back before the title is updated, as the table may not have kept the grouping asked for.
  FAvecRubriques = table->AvecRubriques;
  MettreAJourTitre();
  table->ActualiserAffichage();
  // Every row of a user selected before, under whichever rubric holds it
  // now: the rows' numbers do not survive a rebuild.
  std::vector<uint32_t> lignes;
  for (uint32_t u : AUtilisateurs)
    for (uint32_t n : table->LignesUtilisateur(u)) lignes.push_back(n);
  FContenu->SetArticlesSelectionnes(FListe, lignes);
  FListe->Actualiser(true);
  FContenu->ApresActualisation(FListe);
}

// The full refresh of the list. The selection is read first, before the columns or rows change.
// The columns are declared again only if the families differ from the last ones declared, in
// number, content or order.
void TFicheListeUtilisateurs::ActualiserListe() {
  if (!FContenu) return;
  const std::vector<uint32_t> utilisateurs = UtilisateursSelectionnes();
  // The list keeps the user's layout through the new declaration.
  if (FamillesUtilisateurs() != FFamilles) InitialiserColonnes();
  // Grouping needs a family to group by, so when the last one is gone the list goes back to plain
  // rows.
  if (FAvecRubriques && FamillesUtilisateurs().empty()) FAvecRubriques = false;
  FListe->SetBoutonFamillesActif(!FamillesUtilisateurs().empty());
  ReconstruireLignes(utilisateurs);
}

// Rows are left alone while one is being edited, as a rebuild would replace them under the editor.
// The recovery controls are updated in either case.
void TFicheListeUtilisateurs::Actualiser() {
  if (FContenu && !FContenu->EditionEnCours) ActualiserListe();
  if (FRecuperation.Executer) {
    // A missing ImportAutorise callback means the recovery is allowed.
    const bool autorise = !FRecuperation.ImportAutorise || FRecuperation.ImportAutorise();
    BtnValider->SetEnabled(autorise);
    CBVersions->SetEnabled(autorise);
    String raison;
    if (!autorise) {
      if (FRecuperation.RaisonRefus) raison = FRecuperation.RaisonRefus();
      // A refusal always shows some reason: the general text stands in when the callback is
      // missing or returns nothing.
      if (raison.empty()) raison = Res(RS_RecuperationIndisponible);
    }
    // When the recovery is allowed the reason is empty, which also clears the hint left by an
    // earlier refusal.
    BtnValider->SetHint(raison);
    CBVersions->SetHint(raison);
    CBVersions->SetShowHint(!raison.empty());
  }
}

// Relies on FAvecRubriques and FFamilles being current, so it is called after the table's rebuild.
void TFicheListeUtilisateurs::MettreAJourTitre() {
  PanelTitre->SetCaption(Res(FAvecRubriques ? RS_TitreUtilisateursOrdonnes : RS_TitreUtilisateurs));
  CBOrdonnerRubriques->SetVisible(FAvecRubriques);
  if (FAvecRubriques) RemplirComboRubriques();
}

// Fills the combo in the order of FFamilles, so an item's index is its family's rank;
// CBOrdonnerRubriquesChange depends on that match.
void TFicheListeUtilisateurs::RemplirComboRubriques() {
  CBOrdonnerRubriques->ClearItems();
  TBaseXiUTI* base = Base();
  if (!base) return;
  for (uint32_t f : FFamilles) CBOrdonnerRubriques->AddItem(base->RequetesVisuFamilleBU()->NomFamille(f));
  TTableAffUtilisateur* table = FContenu->Table();
  const auto it = std::find(FFamilles.begin(), FFamilles.end(), table->FamilleRubriques);
  // Family number 0 means none chosen. In that case, or when the chosen family no longer exists,
  // the first family is shown and saved in the settings; with no family at all the combo has no
  // selection.
  if (table->FamilleRubriques != 0 && it != FFamilles.end()) {
    CBOrdonnerRubriques->SetItemIndex(int32_t(it - FFamilles.begin()));
  } else {
    CBOrdonnerRubriques->SetItemIndex(FFamilles.empty() ? -1 : 0);
    if (FParamsAffListe && !FFamilles.empty()) FParamsAffListe->SetNumeroFamilleUtiCumul(FFamilles.front());
  }
  // Measured after filling, since the ideal width depends on the names.
  CBOrdonnerRubriques->SetWidth(CBOrdonnerRubriques->GetLargeurIdeale());
}

void TFicheListeUtilisateurs::CBOrdonnerRubriquesChange() {
  const int32_t rang = CBOrdonnerRubriques->ItemIndex();
  // Covers a combo without a selection as well as a rank beyond the known families.
  if (rang < 0 || size_t(rang) >= FFamilles.size()) return;
  const uint32_t famille = FFamilles[size_t(rang)];
  // The choice goes to the settings to be remembered and to the table for the coming rebuild; both
  // have to name the same family.
  if (FParamsAffListe) FParamsAffListe->SetNumeroFamilleUtiCumul(famille);
  TTableAffUtilisateur* table = FContenu->Table();
  table->FamilleRubriques = famille;
  // The selected users' rubrics under the new family deployed, so that
  // they stay in sight.
  for (uint32_t u : UtilisateursSelectionnes()) {
    std::vector<uint32_t> sousFamilles = SousFamillesUtilisateur(Base(), u, famille);
    // A user with no subfamily in this family falls under rubric 0, so that one is deployed. A
    // user in subfamilies 5 and 8 has both deployed. This is done before the refresh, which
    // rebuilds the rows.
    if (sousFamilles.empty()) sousFamilles.push_back(0);
    for (uint32_t s : sousFamilles) table->RubriquesDeployees.Ajouter(s);
  }
  Actualiser();
}

// Handles the list's families button. The selected users are read before the flag changes and the
// rows are rebuilt, then brought back into view, as grouping can move them far from where they
// were.
void TFicheListeUtilisateurs::BasculerRubriques(bool AAvecRubriques) {
  // The button's down state given at creation is the state already built.
  if (!FListe->MiseEnPlaceFaite()) return;
  if (FParamsAffListe) FParamsAffListe->SetFamilleAvecCumul(AAvecRubriques);
  const std::vector<uint32_t> utilisateurs = UtilisateursSelectionnes();
  FAvecRubriques = AAvecRubriques;
  ReconstruireLignes(utilisateurs);
  FListe->ListeChoix()->RendreSelectionVisible();
}

// The flag tells the shared text import where its data comes from: false with no text here, true
// with the clipboard's text in ActionImportClipBoardExecute.
void TFicheListeUtilisateurs::BtnImportAsciiClick() {
  if (FImports.ImporterTexte) FImports.ImporterTexte(this, false, String());
}

void TFicheListeUtilisateurs::BtnImporterClick() {
  if (FImports.ImporterLDAP) FImports.ImporterLDAP(this);
}

void TFicheListeUtilisateurs::ActionImportClipBoardExecute() {
  if (FImports.ImporterTexte) FImports.ImporterTexte(this, true, TextePressePapiers());
}

void TFicheListeUtilisateurs::ActionImportClipBoardUpdate() {
  // Enabled only while the page is showing, the text import is offered and no entry is under way,
  // so that Ctrl+V in an input field keeps its usual paste.
  ActionImportClipBoard->SetEnabled(bool(FImports.ImporterTexte) && BtnImportAscii->Visible() &&
                                    !TSingletonGestionSaisies::EstEnSaisie() && Showing());
}

void TFicheListeUtilisateurs::BtnValiderClick() {
  if (!FRecuperation.Executer) return;
  const int32_t rang = CBVersions->ItemIndex();
  // The callback gets the version's text, not its rank, or an empty string when the combo has no
  // valid selection. The refresh that follows shows the users as the recovery left them.
  FRecuperation.Executer(rang >= 0 && rang < CBVersions->Count() ? CBVersions->Items()[size_t(rang)] : String());
  Actualiser();
}

} // namespace Quorlin
