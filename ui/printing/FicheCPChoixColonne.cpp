/*
 * Builds the column chooser dialog, whose window only displays and forwards: what may move, in
 * which order and how many columns form cumul levels is decided by FModele. Initialiser builds the
 * model first, then fills the combo and the two lists from it. The transfer control's callbacks go
 * back to the model before a change is shown, and cells read the model each time they are painted.
 * The dynamic variant adds level selectors that add columns to that model or take them out, then
 * fills the lists again. The factory at the end hands both variants out as interface references.
 */
#include "ui/printing/FicheCPChoixColonne.h"

#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/EntitesSgml.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLGridPanel.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLQuorFontHtml.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/listframework/QLSkinTransfert.h"

namespace Quorlin {

namespace {

// TColor keeps red in its lowest byte, so 0x0000FF is pure red, not blue.
constexpr TColor KGrisCachee = 0x808080;
constexpr TColor KRougeToujoursVisible = 0x0000FF;

// One column of the chooser's two lists: "1" the short label, "2" the long
// one, in the colours of the column's marks.
class TInfoColonneChoixColonne : public TInfoColonne {
  QL_CLASSE(TInfoColonneChoixColonne, TInfoColonne)
public:
  TInfoColonneChoixColonne(TFicheCPChoixColonne* AFiche, int32_t AZone, const String& ANom, const String& ATitre,
                           int32_t ALargeur)
      : TInfoColonne(ANom, ATitre, ATitre, ALargeur, String(), false, nullptr), FFiche(AFiche), FZone(AZone) {
    // Set here for both kinds of column, since no caller of this constructor sets it afterwards.
    Autorisee = true;
  }

  // Nothing is cached in the cell: label, colours and level are looked up in the model on each
  // paint, so a repaint is enough to show a model change. A row without a descriptor, such as one
  // past the end of its zone, is drawn as an empty cell.
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AEtat) override {
    const TModeleChoixColonne& m = FFiche->Modele();
    // CleLigne counts lines from 1 and grid rows include the fixed ones. With one fixed row, grid
    // row 1 gives 1 - 1 + 1 = 1, the first column of the zone.
    const String cle = m.CleLigne(FZone, ARow - ORVIKStringList->FixedRows() + 1);
    const auto d = m.Descriptifs().find(cle);
    TypeInfosCell c;
    if (d == m.Descriptifs().end()) {
      c.CreateStd(String());
    } else {
      const TypeDescriptifColonne& col = d->second;
      const int32_t niveau = m.NiveauCumul(cle);
      if (Nom == u"1") {
        c.CreateStd(col.LibelleCourt);
        // Grey wins over red here.
        c.FFontColor = col.Cachee ? KGrisCachee : col.ToujoursVisible ? KRougeToujoursVisible : clBlack;
        // Bold marks a column that forms a cumul level now, or one fixed on the right; the long
        // label below is bold for the second reason only.
        if (niveau > 0 || col.FixedRight) c.FFontStyle = {fsBold};
      } else {
        c.CreateStd(col.LibelleLong);
        // Red wins over grey here.
        c.FFontColor = col.ToujoursVisible ? KRougeToujoursVisible : col.Cachee ? KGrisCachee : clBlack;
        if (col.FixedRight) c.FFontStyle = {fsBold};
        // The mark appears only when the list can have cumuls at all. A column at level 2 reads
        // "Σ2 " before its label; a cumulable column not in use has level 0 and reads "Σ ".
        if (col.Cumulable && m.NbCumulsMax() > 0)
          c.FTexte = (niveau > 0 ? Format(u"Σ%d ", {niveau}) : String(u"Σ ")) + c.FTexte;
      }
      // The hint falls back on the long label, the same rule RemplirListes follows for the
      // transfer control's own hints.
      c.FHint = col.Hint.empty() ? col.LibelleLong : col.Hint;
    }
    c.DefaultsProps(ARect, {ACol, ARow});
    ORVIKStringList->DessinerInfosCell(c, AEtat, false);
  }

private:
  // Plain pointer, not owned. The dialog's destructor removes these columns before the model they
  // read is destroyed.
  TFicheCPChoixColonne* FFiche;
  // 1 for the displayed list, 0 for the hidden one, as CleLigne expects.
  int32_t FZone;
};

// Makes a footer button owned by and placed in AParent, with ALargeur given before DPI scaling.
// Autosizing is switched off first so that the width set here is the one kept.
TQLButton* BoutonPied(TWinControl* AParent, const String& ACaption, int32_t ALargeur) {
  auto* b = Nouveau<TQLButton>(AParent);
  b->SetAutoSize(false);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetWidth(ValeurAuDPI(ALargeur));
  b->SetAlign(alRight);
  b->SetAlignWithMargins(true);
  b->Margins().SetBounds(ValeurAuDPI(3), ValeurAuDPI(3), ValeurAuDPI(3), ValeurAuDPI(3));
  return b;
}

} // namespace

TFicheCPChoixColonne::TFicheCPChoixColonne(TComponent* AOwner, int32_t ASkin) : THerite(AOwner, ASkin) {
  SetResizeable(true);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(ValeurAuDPI(520));
  SetClientHeight(ValeurAuDPI(420));
  SetCaption(Res(FicheCP_ChoixColonne_RS_Titre));
  const int32_t marge = ValeurAuDPI(5);
  Padding().SetBounds(marge, marge, marge, marge);

  PanelPiedDePage = Nouveau<TQLSkinPanel>(this);
  PanelPiedDePage->SetParent(this);
  PanelPiedDePage->SetAlign(alBottom);
  PanelPiedDePage->SetHeight(ValeurAuDPI(30));
  // Right-aligned: the last made stands leftmost ("Annuler | Valider", as
  // in every dialog of the console).
  BtnFermer = BoutonPied(PanelPiedDePage, Res(FicheCP_ChoixColonne_RS_Valider), 80);
  BtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  BtnAnnuler = BoutonPied(PanelPiedDePage, Res(FicheCP_ChoixColonne_RS_Annuler), 80);
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  // The keyboard goes from left to right.
  BtnAnnuler->SetTabOrder(BtnFermer->TabOrder());
  BtnLargeursParDefaut = BoutonPied(PanelPiedDePage, Res(FicheCP_ChoixColonne_RS_LargeursParDefaut), 200);
  // Overrides the right alignment BoutonPied gives, which keeps this button apart from the Annuler
  // and Valider pair.
  BtnLargeursParDefaut->SetAlign(alLeft);
  // Stays hidden until AfficherBoutonLargeursParDefaut supplies an action.
  BtnLargeursParDefaut->SetVisible(false);
  BtnLargeursParDefaut->OnClick = [this](TObjet*) {
    if (FActionLargeursParDefaut) FActionLargeursParDefaut();
  };
  // The help sheet of the chooser's context, leftmost.
  BtnFicheAide = Nouveau<TQLFlatBoutonImage>(PanelPiedDePage);
  BtnFicheAide->SetParent(PanelPiedDePage);
  BtnFicheAide->SetImageQuorFont(C_icon_question, clNone);
  BtnFicheAide->SetBounds(0, 0, ValeurAuDPI(24), ValeurAuDPI(24));
  BtnFicheAide->SetAlign(alLeft);
  BtnFicheAide->SetAlignWithMargins(true);
  BtnFicheAide->Margins().SetBounds(ValeurAuDPI(3), ValeurAuDPI(3), ValeurAuDPI(3), ValeurAuDPI(3));
  // Left-aligned controls are ranged by their Left, so 0 brings this button before
  // BtnLargeursParDefaut, which was made earlier.
  BtnFicheAide->SetLeft(0);
  BtnFicheAide->OnClick = [this](TObjet*) {
    TRef<IMonsieurFiche> fiches;
    // The help service is looked up at each click rather than kept, so nothing happens when it is
    // absent or when the model gave no context.
    if (!FContexteAide.empty() && TSingletonDictionnaireExtensions::TryGetExtension(fiches) && fiches)
      fiches->AfficherFiche(FContexteAide);
  };

  GB_DefinitionCumul = Nouveau<TQLGroupBox>(this);
  GB_DefinitionCumul->SetParent(this);
  GB_DefinitionCumul->SetAlign(alTop);
  GB_DefinitionCumul->SetCaption(Res(FicheCP_ChoixColonne_RS_TitreGBDefinition));
  GB_DefinitionCumul->SetHeight(ValeurAuDPI(86));
  // The definition across both columns, then the label and the combo.
  PanelDefinitionCumuls = Nouveau<TQLGridPanel>(GB_DefinitionCumul);
  PanelDefinitionCumuls->SetParent(GB_DefinitionCumul);
  PanelDefinitionCumuls->SetAlign(alTop);
  PanelDefinitionCumuls->ColumnCollection() = {{ssAbsolute, 0}, {ssPercent, 100}};
  PanelDefinitionCumuls->RowCollection() = {{ssAuto, 0}, {ssAuto, 0}};
  const int32_t m = ValeurAuDPI(3);
  LabelDefinitionCumuls = Nouveau<TQLLabel>(PanelDefinitionCumuls);
  LabelDefinitionCumuls->SetCaption(u"Σ " + Res(FicheCP_ChoixColonne_RS_DefinitionCumuls));
  LabelDefinitionCumuls->SetWordWrap(true);
  LabelDefinitionCumuls->SetAlignWithMargins(true);
  LabelDefinitionCumuls->Margins().SetBounds(m, m, m, m);
  PanelDefinitionCumuls->PlacerControle(LabelDefinitionCumuls, 0, 0, 2);
  LabelNombreCumuls = Nouveau<TQLLabel>(PanelDefinitionCumuls);
  LabelNombreCumuls->SetCaption(Res(FicheCP_ChoixColonne_RS_NombreCumuls));
  LabelNombreCumuls->SetAlignWithMargins(true);
  LabelNombreCumuls->Margins().SetBounds(m, ValeurAuDPI(6), ValeurAuDPI(8), m);
  PanelDefinitionCumuls->PlacerControle(LabelNombreCumuls, 0, 1);
  CBNombresCumuls = Nouveau<TQLComboBox>(PanelDefinitionCumuls);
  CBNombresCumuls->SetStyle(csDropDownList);
  CBNombresCumuls->SetWidth(ValeurAuDPI(60));
  CBNombresCumuls->SetAlignWithMargins(true);
  CBNombresCumuls->Margins().SetBounds(m, m, m, m);
  PanelDefinitionCumuls->PlacerControle(CBNombresCumuls, 1, 1);
  AjusterDefinitionCumuls();
  CBNombresCumuls->OnChange = [this](TObjet* S) { CBNombresCumulsChange(S); };

  // FDecorateur is read when the model signals a change, not when this is installed, so a
  // decorator set or removed later is taken into account without wiring the callback again.
  FModele.OnChange = [this] {
    if (FDecorateur && FDecorateur->AvecNotification())
      FDecorateur->SurChangement(FModele.ClesAffichees(), FModele.NbCumuls());
  };
}

TFicheCPChoixColonne::~TFicheCPChoixColonne() {
  // The callback captures this window, so it is detached before the window's members start to go.
  FModele.OnChange = nullptr;
  // The transfer control is owned by the window and is destroyed by the base class, after FModele.
  // Its columns draw from FModele, so they have to be gone before that.
  if (FTransfert) FTransfert->ViderColonnes();
}

// ---------------------------------------------------------------------------
// Filling

void TFicheCPChoixColonne::Initialiser(const std::vector<TypeDescriptifColonne>& ADescriptifs,
                                       int32_t ANombreCumulables, const String& ATitre, bool AAutoriserSansCumul,
                                       int32_t ANombreCumuls, int32_t ANombreCumulMax, uint8_t AOptions) {
  // Must come first: the group's visibility, the combo, the lists and the help context below are
  // all read from the model this builds.
  FModele.Construire(ADescriptifs, ANombreCumulables, AAutoriserSansCumul, ANombreCumuls, ANombreCumulMax);
  // Any non-zero option value turns the short label column on. RemplirListes reads this flag, so
  // it is set before that call.
  FAvecColonneLibelleCourt = AOptions != 0;
  GB_DefinitionCumul->SetVisible(FModele.AvecDefinitionCumuls());
  if (FModele.AvecDefinitionCumuls()) RemplirCombo();
  RemplirListes();
  SetCaption(ATitre);
  FContexteAide = FModele.ContexteAide();
  TRef<IMonsieurFiche> fiches;
  TSingletonDictionnaireExtensions::TryGetExtension(fiches);
  // Without a help service, fiches stays null and the button is prepared with an empty title
  // instead of one asked through a null reference.
  PreparerBoutonAide(BtnFicheAide, fiches.Get(), FContexteAide, fiches ? fiches->TitreFiche(FContexteAide) : String());
}

void TFicheCPChoixColonne::RemplirCombo() {
  std::vector<String> entrees;
  for (int32_t n : FModele.EntreesCombo()) entrees.push_back(IntToStr(int64_t(n)));
  CBNombresCumuls->SetItems(entrees);
  // The index comes from the model and points into the entries just set, so the items must be in
  // place before it is applied.
  CBNombresCumuls->SetItemIndex(FModele.IndexCombo());
}

void TFicheCPChoixColonne::RemplirListes() {
  // The control and its callbacks are made once, at the first fill; later calls to Initialiser
  // keep them and only renew the content below.
  if (!FTransfert) {
    FTransfert = Nouveau<TQLSkinTransfert>(this);
    FTransfert->ToutSelectionnerSurToutTransferer = true;
    FTransfert->SetParent(this);
    FTransfert->SetAlign(alClient);
    FTransfert->SetAlignWithMargins(true);
    FTransfert->SetTabOrder(1);
    FTransfert->SetLibellesBoutonsTout(Res(FicheCP_ChoixColonne_RS_Toutes), Res(FicheCP_ChoixColonne_RS_Aucune));
    FTransfert->SurRequetePassage = [this](TObjet*, uint32_t AElement, TypeRequete ARequete) {
      // The model judges each passage against the whole selection of the displayed list, not just
      // the element asked about.
      return FModele.PassageAutorise(AElement, int32_t(ARequete), ClesSelectionnees());
    };
    // No pair of elements is refused here; the restrictions on passing between lists are those of
    // SurRequetePassage.
    FTransfert->SurRequeteTransfert = [](TObjet*, uint32_t, uint32_t) { return true; };
    FTransfert->SurPassageVersDestination = [this](TObjet*, const std::vector<uint32_t>& AElements) {
      // The model is updated before the sort, because the comparison reads the order that this
      // call may have changed.
      FModele.Passer(AElements, true);
      // The control appended them: it shows the model's order.
      FTransfert->TrierDestination([this](const uint32_t& A, const uint32_t& B) {
        // Elements compare by the position of their keys in the model's order. If that order is A,
        // B, C, then A (0) against C (2) gives -1 and A comes first. A key not found takes the end
        // position and sorts last.
        const auto& o = FModele.Ordre();
        const auto pa = std::find(o.begin(), o.end(), FModele.Cle(A)) - o.begin();
        const auto pb = std::find(o.begin(), o.end(), FModele.Cle(B)) - o.begin();
        return pa < pb ? -1 : pa > pb ? 1 : 0;
      });
    };
    FTransfert->SurPassageVersOrigine = [this](TObjet*, const std::vector<uint32_t>& AElements) {
      FModele.Passer(AElements, false);
    };
    // Moving columns can change the cumul levels, so the combo is set again along with the
    // repaint.
    FTransfert->OnListeChange = [this](TObjet*) { Actualiser(); };
    FTransfert->OnAcceptMove = [this](TObjet*, int32_t ADe, int32_t AVers) {
      return FModele.DeplacementAutorise(ADe, AVers, LignesSelectionnees());
    };
    FTransfert->SurInfoDragDestination = [this](TObjet*, int32_t, int32_t ARow) { return TexteGlisse(1, ARow); };
    FTransfert->SurInfoDragOrigine = [this](TObjet*, int32_t, int32_t ARow) { return TexteGlisse(0, ARow); };
    FTransfert->SurAutoriserBoutonHaut = [this](TObjet*) { return FModele.BoutonHautAutorise(LignesSelectionnees()); };
    FTransfert->SurAutoriserBoutonBas = [this](TObjet*) { return FModele.BoutonBasAutorise(LignesSelectionnees()); };
  }
  FTransfert->Vider();
  FTransfert->ViderHints();
  const auto colonnes = [this](int32_t AZone, const String& ATitre) {
    // Two columns of 50 and 130 or a single one of 180: each list keeps the same total width of
    // 180 either way.
    if (FAvecColonneLibelleCourt) {
      FTransfert->AjouterColonne(AZone == 1, Nouveau<TInfoColonneChoixColonne>(this, AZone, u"1", ATitre, 50));
      FTransfert->AjouterColonne(AZone == 1, Nouveau<TInfoColonneChoixColonne>(this, AZone, u"2", ATitre, 130));
    } else {
      FTransfert->AjouterColonne(AZone == 1, Nouveau<TInfoColonneChoixColonne>(this, AZone, u"2", ATitre, 180));
    }
  };
  colonnes(1, Res(FicheCP_ChoixColonne_RS_ColonnesAffichees));
  colonnes(0, Res(FicheCP_ChoixColonne_RS_ColonnesDisponibles));
  if (FAvecColonneLibelleCourt) FTransfert->GrouperColonnes();
  FTransfert->SetOnMoveItem([this](TObjet*, uint32_t AElement, uint32_t AElementCible) {
    // Copied before the model moves anything, because the two positions computed below must be
    // those of the list as it still stands on screen.
    const std::vector<uint32_t> avant = FTransfert->GetElementsDestination().VersTableau();
    // When the model refuses, the displayed list is left alone, so the two cannot drift apart.
    if (!FModele.Deplacer(AElement, AElementCible)) return;
    // With displayed elements 4, 7, 9, dropping 9 on 4 gives de = 2 and vers = 0.
    const auto de = std::find(avant.begin(), avant.end(), AElement) - avant.begin();
    const auto vers = std::find(avant.begin(), avant.end(), AElementCible) - avant.begin();
    FTransfert->DeplacerElementDestination(int32_t(de), int32_t(vers));
  });
  // Displayed elements are added in the order Affichees returns them, and hidden ones go to the
  // other list. Both lists hold element numbers, which the model translates to and from keys.
  for (uint32_t e : FModele.Affichees()) FTransfert->AjouterDestination(e);
  for (uint32_t e : FModele.Cachees()) FTransfert->AjouterOrigine(e);
  for (const auto& [cle, d] : FModele.Descriptifs())
    FTransfert->AjouterHint(FModele.Element(cle), d.Hint.empty() ? d.LibelleLong : d.Hint);
  FTransfert->Actualiser();
}

// Swaps the elements only: unlike RemplirListes, it adds no columns and leaves the callbacks as
// they are, so it can run after every level change. Before the first fill there is no control and
// it does nothing.
void TFicheCPChoixColonne::ResynchroniserListes() {
  if (!FTransfert) return;
  for (uint32_t e : FTransfert->GetElementsDestination().VersTableau()) FTransfert->RetirerElement(e);
  for (uint32_t e : FTransfert->GetElementsOrigine().VersTableau()) FTransfert->RetirerElement(e);
  for (uint32_t e : FModele.Affichees()) FTransfert->AjouterDestination(e);
  for (uint32_t e : FModele.Cachees()) FTransfert->AjouterOrigine(e);
  for (const auto& [cle, d] : FModele.Descriptifs())
    FTransfert->AjouterHint(FModele.Element(cle), d.Hint.empty() ? d.LibelleLong : d.Hint);
  Actualiser();
}

// Brings the view back in line with the model. The combo is touched only when the list defines
// cumuls, since otherwise RemplirCombo has not given it entries.
void TFicheCPChoixColonne::Actualiser() {
  if (FModele.AvecDefinitionCumuls()) CBNombresCumuls->SetItemIndex(FModele.IndexCombo());
  if (FTransfert) FTransfert->Actualiser();
}

void TFicheCPChoixColonne::Vider() {
  FModele.Vider();
  if (FTransfert) FTransfert->Vider();
}

// Stores the values in the model without refreshing the lists.
void TFicheCPChoixColonne::SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes,
                                          bool AAvecSurcolonnes) {
  FModele.Surcolonnes = ASurcolonnes;
  FModele.AvecSurcolonnes = AAvecSurcolonnes;
}

// Line numbers of the displayed list's selection, empty before the first fill. ClesSelectionnees
// passes them to CleLigne as they are, while TexteGlisse adds 1 to its zero-based index.
std::vector<int32_t> TFicheCPChoixColonne::LignesSelectionnees() const {
  std::vector<int32_t> lignes;
  if (FTransfert)
    for (uint32_t l : FTransfert->GetSelectionDestination().VersTableau()) lignes.push_back(int32_t(l));
  return lignes;
}

std::set<String> TFicheCPChoixColonne::ClesSelectionnees() const {
  std::set<String> cles;
  for (int32_t l : LignesSelectionnees()) cles.insert(FModele.CleLigne(1, l));
  return cles;
}

// An index with no descriptor gives an empty text.
String TFicheCPChoixColonne::TexteGlisse(int32_t AZone, int32_t AIndex) const {
  const auto d = FModele.Descriptifs().find(FModele.CleLigne(AZone, AIndex + 1));
  if (d == FModele.Descriptifs().end()) return {};
  const TypeDescriptifColonne& c = d->second;
  const String libelle = !c.LibelleLong.empty() ? c.LibelleLong : !c.LibelleCourt.empty() ? c.LibelleCourt : c.Hint;
  if (!c.InfoQuorFont.Initialized()) return libelle;
  // The label becomes part of HTML here, so it is converted first; otherwise a "<" or "&" in it
  // would be read as markup. Without a glyph the plain label is returned above, unconverted.
  return MarquerTexteHtml(InfoCharEnImageHtml(16, c.InfoQuorFont, clBlack) + u" " + TexteVersHtml(libelle), 0);
}

// ---------------------------------------------------------------------------
// Cumul levels

void TFicheCPChoixColonne::CBNombresCumulsChange(TObjet*) {
  // Negative when nothing is selected in the combo; there is then no number to pass on.
  const int32_t index = CBNombresCumuls->ItemIndex();
  if (index < 0) return;
  // The entries start at 0 when having no cumul is allowed, otherwise at 1. Index 2 therefore
  // means 2 levels in the first case and 3 in the second.
  const int32_t n = FModele.AvecZeroCumul() ? index : index + 1;
  if (!FModele.SetNombreCumuls(n)) {
    // On refusal the combo goes back to the model's value before the message is shown, so the
    // rejected number is not left on display behind it.
    CBNombresCumuls->SetItemIndex(FModele.IndexCombo());
    AfficherMessageErreur(Res(FicheCP_ChoixColonne_RS_ProblemeCumul),
                          Res(FicheCP_ChoixColonne_RS_ModificationImpossible));
    return;
  }
  // The levels drawn after each "Σ" come from the model, so a repaint is all that is needed.
  if (FTransfert) FTransfert->Actualiser();
}

// ---------------------------------------------------------------------------
// Caller's additions

void TFicheCPChoixColonne::AfficherBoutonLargeursParDefaut(std::function<void()> AAction) {
  // The action replaces any earlier one. An empty function is accepted: the button shows, and its
  // click tests the function before calling it.
  FActionLargeursParDefaut = std::move(AAction);
  BtnLargeursParDefaut->SetVisible(true);
}

// A null decorator is ignored and leaves the present one in place; RetirerDecorateur is the way to
// remove it.
void TFicheCPChoixColonne::SetDecorateur(const TRef<IDecorateurChoixColonne>& ADecorateur) {
  if (!ADecorateur) return;
  FDecorateur = ADecorateur;
  // A decorator may have no control and serve for notifications only. When it has one, Top decides
  // its rank among controls with the same alignment: a bottom-aligned control 40 high above a
  // footer at 390 is put at 350.
  if (TControl* c = FDecorateur->GetControle()) {
    c->SetParent(this);
    // Stacked next to the footer or under the cumul box.
    if (c->Align() == alBottom)
      c->SetTop(PanelPiedDePage->Top() - c->Height());
    else if (c->Align() == alTop)
      c->SetTop(GB_DefinitionCumul->Top() + GB_DefinitionCumul->Height());
  }
}

void TFicheCPChoixColonne::RetirerDecorateur() {
  // The control leaves the window while the decorator is still referenced. Clearing FDecorateur
  // afterwards also ends the notifications sent from the model's OnChange.
  if (FDecorateur)
    if (TControl* c = FDecorateur->GetControle()) c->SetParent(nullptr);
  FDecorateur = nullptr;
  // The caller is done with the dialog: it goes at the next pass of the
  // message loop.
  Release();
}

// Implements the interface's method with the form's own; the qualified name keeps the call from
// coming back here.
int32_t TFicheCPChoixColonne::ShowModal() { return TQLSkinForm::ShowModal(); }

void TFicheCPChoixColonne::DoPostResize() {
  // The inherited part runs first, so the definition is wrapped for the layout it leaves. Resize
  // follows the same order.
  THerite::DoPostResize();
  AjusterDefinitionCumuls();
}

void TFicheCPChoixColonne::Resize() {
  THerite::Resize();
  AjusterDefinitionCumuls();
}

void TFicheCPChoixColonne::AjusterDefinitionCumuls() {
  // The base constructor's size changes can bring Resize here before the panel exists. The group
  // is made before the panel, so a non-null panel means the group can be used too.
  if (!PanelDefinitionCumuls || !GB_DefinitionCumul->Visible()) return;
  // The definition wrapped to the group's width, then the grid to its
  // content and the group to the grid.
  const TMargins& m = LabelDefinitionCumuls->Margins();
  // Autosizing is off while the width is imposed, so that it does not replace that width with the
  // one of the unwrapped text.
  LabelDefinitionCumuls->SetAutoSize(false);
  // A client width of 500 with margins of 3 on each side leaves 494; a panel narrower than its
  // margins gives 0, never a negative width.
  LabelDefinitionCumuls->SetWidth(std::max(0, PanelDefinitionCumuls->ClientWidth() - m.Left() - m.Right()));
  // Sized again, its text wrapped at that width.
  LabelDefinitionCumuls->SetAutoSize(true);
  AjusterGridPanelAuContenu(PanelDefinitionCumuls);
  GB_DefinitionCumul->AjusterHauteur(PanelDefinitionCumuls->Height());
}

// ---------------------------------------------------------------------------
// Columns of dynamic providers

TFicheCPChoixColonneDynamique::TFicheCPChoixColonneDynamique(
    TComponent* AOwner, const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>& AUtilitaires, int32_t ASkin)
    : TFicheCPChoixColonne(AOwner, ASkin), FUtilitaires(AUtilitaires) {
  // Every provider is started before any of them is asked for its level, caption or columns.
  for (const auto& u : FUtilitaires) u->Commencer();
  PanneauNiveaux = Nouveau<TQLSkinPanel>(this);
  PanneauNiveaux->SetParent(this);
  PanneauNiveaux->SetAlign(alTop);
  // Placed under the cumul box so that top alignment stacks it there rather than above.
  PanneauNiveaux->SetTop(GB_DefinitionCumul->Top() + GB_DefinitionCumul->Height());
  PanneauNiveaux->SetAlignWithMargins(true);
  // Running total that gives each row its Top and, in the end, the panel its height. Two rows 22
  // high with a gap of 5 take it from 0 to 27, then 54.
  int32_t hauteur = 0;
  for (size_t i = 0; i < FUtilitaires.size(); ++i) {
    const int32_t niveau = FUtilitaires[i]->GetNombre();
    // These three vectors stay parallel to FUtilitaires: each gets its entry before the test on
    // the caption, so one rank serves for all of them.
    FNiveauxInitiaux.push_back(niveau);
    FNiveaux.push_back(niveau);
    FSelecteurs.push_back(nullptr);
    const String libelle = FUtilitaires[i]->GetLibelleNombre();
    // A provider without a caption gets no row; its selector stays null and its rank is kept.
    if (libelle.empty()) continue;
    auto* ligne = Nouveau<TQLSkinPanel>(PanneauNiveaux);
    ligne->SetParent(PanneauNiveaux);
    ligne->SetAlign(alTop);
    ligne->SetTop(hauteur);
    ligne->SetAlignWithMargins(true);
    ligne->Margins().SetBounds(0, ValeurAuDPI(5), 0, 0);
    auto* label = Nouveau<TQLLabel>(ligne);
    label->SetParent(ligne);
    label->SetCaption(libelle);
    label->SetAlign(alLeft);
    label->SetAlignWithMargins(true);
    label->Margins().SetBounds(0, 0, ValeurAuDPI(5), 0);
    auto* combo = Nouveau<TQLComboBox>(ligne);
    combo->SetParent(ligne);
    combo->SetStyle(csDropDownList);
    combo->SetAlign(alLeft);
    combo->SetWidth(ValeurAuDPI(60));
    std::vector<String> niveaux;
    // Levels run from 0 to the maximum inclusive, so an item's index is its level: a maximum of 3
    // gives the four entries 0 to 3. The selection and the handler below rely on this and convert
    // nothing.
    for (int32_t n = 0; n <= FUtilitaires[i]->GetNombreMax(); ++n) niveaux.push_back(IntToStr(int64_t(n)));
    combo->SetItems(niveaux);
    combo->SetItemIndex(niveau);
    // The rank and the pointer are captured by value, as both locals are gone when the event
    // fires.
    combo->OnChange = [this, i, combo](TObjet*) { ChangerNiveau(i, combo->ItemIndex()); };
    FSelecteurs.back() = combo;
    ligne->SetHeight(combo->Height());
    hauteur += ligne->Height() + ValeurAuDPI(5);
  }
  PanneauNiveaux->SetHeight(hauteur);
  // Replaces the handler set by the base constructor: each provider is told to cancel before the
  // dialog closes. Valider keeps its base handler.
  BtnAnnuler->OnClick = [this](TObjet*) {
    for (const auto& u : FUtilitaires) u->Annuler();
    SetModalResult(mrCancel);
  };
}

// Null also for a rank beyond the last provider, so callers test a single value.
TQLComboBox* TFicheCPChoixColonneDynamique::SelecteurNiveau(size_t ARang) const {
  return ARang < FSelecteurs.size() ? FSelecteurs[ARang] : nullptr;
}

void TFicheCPChoixColonneDynamique::ChangerNiveau(size_t ARang, int32_t ANiveau) {
  // A combo without a selection reports -1, which is dropped here along with unknown ranks.
  if (ARang >= FUtilitaires.size() || ANiveau < 0) return;
  IUtilitaireAffichageColonneDynamique& u = *FUtilitaires[ARang];
  const int32_t courant = FNiveaux[ARang];
  // Asked before FNiveaux is updated. The same call serves both directions; the comparison below
  // decides whether its keys are added or removed, and an unchanged level does neither.
  const std::vector<String> cles = u.GetColonnesEntre(ANiveau);
  if (courant < ANiveau) {
    std::vector<TypeDescriptifColonne> nouvelles;
    for (const String& cle : cles) {
      // Keys the model already has are skipped, so a column is not described twice and keeps its
      // present state.
      if (Modele().Descriptifs().count(cle)) continue;
      // New columns are numbered after the existing ones: with 5 keys in the model, the first
      // takes 5 + 0 + 1 = 6 and the next 7.
      nouvelles.push_back(TypeDescriptifColonne::Create(cle, u.GetTitreCourt(cle), u.GetTitreLong(cle),
                                                        u.GetHintTitre(cle), u.GetVisibleParDefaut(cle), false,
                                                        false, int32_t(Modele().Cles().size() + nouvelles.size() + 1),
                                                        0));
    }
    ModifierModele().AjouterColonnes(nouvelles);
  } else if (ANiveau < courant) {
    ModifierModele().RetirerColonnes(cles);
  }
  FNiveaux[ARang] = ANiveau;
  // Runs once the model is final, since the lists are filled again from it.
  ResynchroniserListes();
}

// ---------------------------------------------------------------------------
// The factory

TRef<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerFiche(TControl* AOwner) {
  // The caller gets the interface only, and has to call Initialiser to create and fill the two
  // lists.
  return TRef<IFicheCPChoixColonne>(Nouveau<TFicheCPChoixColonne>(AOwner, 1));
}

TRef<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerFicheDynamique(
    TControl* AOwner, const std::vector<TRef<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) {
  return TRef<IFicheCPChoixColonne>(Nouveau<TFicheCPChoixColonneDynamique>(AOwner, AUtilitaires, 1));
}

} // namespace Quorlin
