/*
 * Builds the page in code: the pie with its column choice on the left, the list of texts and the
 * legend on the right. The source hands over pointers to its own cells, groups and index once, in
 * QLSkinFormCreate, and the later steps read or fill those same vectors. Choosing a column loads
 * its cells into the shared vector, then ConstruireCamembert copies the groups into the pie. A
 * click goes back the other way, from the slice's name through the index to the cells and their
 * rows. Column pointers may outlive their columns, so they are checked against the source before
 * use.
 */
#include "ui/charts/FicheCP_GenerationStatistiquesListe.h"

#include "foundation/FinDePortee.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLSplitter.h"
#include "ui/charts/QLListeValeurs.h"
#include "ui/charts/QLPieGraph.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listvalues/TypeInfoColonne.h"

#include <algorithm>

namespace Quorlin {

namespace {

// AOwner and AParent differ on purpose: the callers pass the form as the owner, while the parent
// is the control the panel is laid out in.
TQLSkinPanel* RepartitionPanneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign) {
  auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
  panneau->SetName(ANom);
  panneau->SetBevelOuter(bvNone);
  panneau->SetAlign(AAlign);
  panneau->SetParent(AParent);
  return panneau;
}

TQLPanelTitre* RepartitionTitre(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom,
                                const String& ACaption) {
  auto* titre = Nouveau<TQLPanelTitre>(AOwner);
  titre->SetName(ANom);
  titre->SetCaption(ACaption);
  titre->SetAlign(alTop);
  titre->SetParent(AParent);
  return titre;
}

} // namespace

// The right side is built first because the pie, created later, is handed PieLegend.
// QLSkinFormCreate comes last, since it uses the title panels, both combo boxes and the pie.
TFormGenerationStatistiquesListe::TFormGenerationStatistiquesListe(TComponent* AOwner,
                                                                   const TRef<IDataSourceListe>& ASource)
    : THerite(AOwner), FSource(ASource) {
  SetName(u"FormGenerationStatistiquesListe");
  SetCaption(Res(FicheCP_GenerationStatistiquesListe_RS_Caption));
  SetClientWidth(640);
  SetClientHeight(400);
  // Set before the panels exist, so QLSkinFormPostResize has to cope with controls that are still
  // null.
  OnResize = [this](TObjet* S) { QLSkinFormPostResize(S); };

  PanelRight = RepartitionPanneau(this, this, u"PanelRight", alRight);
  PanelRight->SetWidth(220);
  PanelTitreRight = RepartitionTitre(this, PanelRight, u"PanelTitreRight",
                                     Res(FicheCP_GenerationStatistiquesListe_RS_AfficherLibelles));
  // Gets no parent here, and neither does CBColonnes: QLSkinFormCreate places both in their title
  // panels with AjouterControle.
  CBCaptions = Nouveau<TQLComboBox>(this);
  CBCaptions->SetName(u"CBCaptions");
  CBCaptions->SetWidth(100);
  CBCaptions->OnChange = [this](TObjet* S) { CBCaptionsChange(S); };
  LblValues = Nouveau<TQLLabel>(this);
  LblValues->SetName(u"LblValues");
  LblValues->SetAlign(alTop);
  LblValues->SetParent(PanelRight);
  SBLegend = Nouveau<TQLScrollBox>(this);
  SBLegend->SetName(u"SBLegend");
  SBLegend->SetAlign(alBottom);
  SBLegend->SetHeight(120);
  SBLegend->SetParent(PanelRight);
  PieLegend = Nouveau<TQLPieLegend>(this);
  PieLegend->SetName(u"PieLegend");
  PieLegend->SetCaption(u"PieLegend");
  PieLegend->SetAlign(alTop);
  PieLegend->SetParent(SBLegend);
  QLSplitterRight = Nouveau<TQLSplitter>(this);
  QLSplitterRight->SetName(u"QLSplitterRight");
  QLSplitterRight->SetAlign(alBottom);
  QLSplitterRight->SetParent(PanelRight);
  ValueList = Nouveau<TQLListeValeurs>(this);
  ValueList->SetName(u"ValueList");
  ValueList->SetAlign(alClient);
  ValueList->SetTitres(Res(FicheCP_GenerationStatistiquesListe_RS_TitreValeur),
                       Res(FicheCP_GenerationStatistiquesListe_RS_TitreNombre));
  ValueList->SetParent(PanelRight);

  QLSplitterGraph = Nouveau<TQLSplitter>(this);
  QLSplitterGraph->SetName(u"QLSplitterGraph");
  QLSplitterGraph->SetAlign(alRight);
  QLSplitterGraph->SetParent(this);
  PanelLeft = RepartitionPanneau(this, this, u"PanelLeft", alClient);
  PanelTitreLeft = RepartitionTitre(this, PanelLeft, u"PanelTitreLeft",
                                    Res(FicheCP_GenerationStatistiquesListe_RS_DonneesARepartir));
  CBColonnes = Nouveau<TQLComboBox>(this);
  CBColonnes->SetName(u"CBColonnes");
  CBColonnes->SetWidth(160);
  CBColonnes->OnChange = [this](TObjet* S) { CBColonnesChange(S); };
  PieGraph = Nouveau<TQLPieGraph>(this);
  PieGraph->SetName(u"PieGraph");
  PieGraph->SetCaption(u"PieGraph");
  PieGraph->SetAlign(alClient);
  PieGraph->OnValueClick = [this](TQLPieGraph* S, TGraphValue* V, int32_t X, int32_t Y) {
    PieGraphValueClick(S, V, X, Y);
  };
  PieGraph->SetLegend(PieLegend);
  PieGraph->SetParent(PanelLeft);

  QLSkinFormCreate(this);
}

TFormGenerationStatistiquesListe::~TFormGenerationStatistiquesListe() { QLSkinFormDestroy(this); }

// Without IDataAccess the three pointers stay null, and the methods that use them test for that.
// Without columns the pie is hidden and CBColonnes disabled; FObjetsItems then stays empty, so
// ColonneDeItem gives null for any index.
void TFormGenerationStatistiquesListe::QLSkinFormCreate(TObjet*) {
  if (TRef<IDataAccess> acces = Supports<IDataAccess>(FSource)) {
    FCellules = acces->GetCellules();
    FIndexParValeur = acces->GetIndexParValeur();
    FValeursGroupees = acces->GetValeursGroupees();
  }
  PieGraph->Font()->SetName(NomPoliceQuorFont);
  PieGraph->SetTitleFontSize(11);
  PanelTitreLeft->AjouterControle(CBColonnes, 0, 5);
  PanelTitreLeft->AjouterSeparateur(0);
  PanelTitreRight->AjouterControle(CBCaptions, 0, 5);

  String nomTri1, nomTri2;
  if (FSource) FSource->GetColonnes(FColonnes, nomTri1, nomTri2);
  FValeursLibelles.clear();
  if (FColonnes.empty()) {
    PieGraph->Hide();
    CBColonnes->SetEnabled(false);
    return;
  }
  FObjetsItems = FColonnes;
  CBColonnes->SetItemIndex(RemplirComboColonnesStatistiques(*CBColonnes, FColonnes, nomTri1));
  CBCaptions->SetItems(CBColonnes->Items());
  // The added first item shifts the others by one: item 1 of CBCaptions is FObjetsItems[0].
  // CBCaptionsChange takes the one off again.
  CBCaptions->InsertItem(0, Res(FicheCP_GenerationStatistiquesListe_RS_DonneesSources));
  CBCaptions->SetItemIndex(0);
}

void TFormGenerationStatistiquesListe::QLSkinFormDestroy(TObjet*) {
  // The pie's events reach into this window: none after it goes.
  if (PieGraph) PieGraph->OnValueClick = nullptr;
  // This handler captures the window too, so it is dropped along with the pie's.
  OnResize = nullptr;
  FValeursLibelles.clear();
}

// An index of -1 (nothing chosen), an index past the end and a column the source no longer has all
// give null. The pointer is checked for life before anyone reads through it.
TAbstractInfoColonneBase* TFormGenerationStatistiquesListe::ColonneDeItem(int32_t AIndex) const {
  TAbstractInfoColonneBase* c =
      AIndex >= 0 && size_t(AIndex) < FObjetsItems.size() ? FObjetsItems[size_t(AIndex)] : nullptr;
  return ColonneStatistiquesVivante(FSource.Get(), c) ? c : nullptr;
}

bool TFormGenerationStatistiquesListe::AvecDonnees() { return PieGraph->Valeurs()->Count() > 0; }

// LblValues and the legend's caption are left alone: CBColonnesChange empties the first and
// ConstruireCamembert rewrites the second.
void TFormGenerationStatistiquesListe::ViderCamembert() {
  ValueList->Vider();
  PieGraph->Valeurs()->Clear();
  PieGraph->SetCaption(String());
}

// Cells without a single column behind them: a free selection in the list, or several whole
// columns.
bool TFormGenerationStatistiquesListe::EstSelectionPersonnalisee() const {
  return FCellules && !FCellules->empty() && !FColonne;
}

// Columns that are gone become null first, so the source is not handed a stale pointer. Without a
// label column the data column is passed twice.
void TFormGenerationStatistiquesListe::SurlignerColonnesChoisies() {
  if (!ColonneStatistiquesVivante(FSource.Get(), FColonne)) FColonne = nullptr;
  if (!ColonneStatistiquesVivante(FSource.Get(), FColonneLibelles)) FColonneLibelles = nullptr;
  if (FSource) FSource->SurlignerColonnes(FColonne, FColonneLibelles ? FColonneLibelles : FColonne);
}

// Takes the source's cells as they stand and works out from the Selected flags whether they are
// one column. With columns 2 and 4 selected, the loop first keeps 2, then meets 4, resets FColonne
// to null and stops, so the combo box shows no item.
void TFormGenerationStatistiquesListe::Actualiser() {
  ViderCamembert();
  if (!FCellules) return;
  FColonne = nullptr;
  // Two whole columns make a selection of cells.
  bool premiere = true;
  for (int32_t i = 0; i < int32_t(FObjetsItems.size()); ++i) {
    TAbstractInfoColonneBase* colonne = ColonneDeItem(i);
    if (!colonne || !colonne->Selected) continue;
    if (!premiere) {
      FColonne = nullptr;
      break;
    }
    FColonne = colonne;
    premiere = false;
  }
  const auto it = std::find(FObjetsItems.begin(), FObjetsItems.end(), FColonne);
  // FColonne is tested besides the search result, so no column always gives -1.
  CBColonnes->SetItemIndex(FColonne && it != FObjetsItems.end() ? int32_t(it - FObjetsItems.begin()) : -1);
  SurlignerColonnesChoisies();
  ConstruireCamembert();
}

// The two columns are checked for life before their own FStatInfosCell are emptied; ChoisirColonne
// and CBCaptionsChange copy from those vectors.
void TFormGenerationStatistiquesListe::Vider() {
  ViderCamembert();
  if (!ColonneStatistiquesVivante(FSource.Get(), FColonne)) FColonne = nullptr;
  if (!ColonneStatistiquesVivante(FSource.Get(), FColonneLibelles)) FColonneLibelles = nullptr;
  if (FSource) FSource->ViderStatistiques();
  for (TAbstractInfoColonneBase* colonne : {FColonne, FColonneLibelles})
    if (colonne && colonne->FStatInfosCell) colonne->FStatInfosCell->clear();
}

// The flag makes a call that arrives while the pie is being filled return before it empties
// anything. Columns are not grouped here: the groups are taken as the source holds them.
void TFormGenerationStatistiquesListe::ConstruireCamembert() {
  if (FConstructionEnCours) return;
  ViderCamembert();
  if (!ColonneStatistiquesVivante(FSource.Get(), FColonne)) FColonne = nullptr;
  FConstructionEnCours = true;
  if (FColonne)
    PieGraph->SetCaption(FColonne->TitreLong);
  else if (EstSelectionPersonnalisee())
    PieGraph->SetCaption(Res(FicheCP_GenerationStatistiquesListe_RS_SelectionPersonnalisee));
  const size_t nombre = FValeursGroupees ? FValeursGroupees->size() : 0;
  PieLegend->SetCaption(Format(Res(FicheCP_GenerationStatistiquesListe_RS_Series), {int32_t(nombre)}));
  PieGraph->BeginUpdate();
  {
    // Runs at the end of this inner block even when AddValue throws, so the pie's update is closed
    // and the flag lowered before the legend is measured below.
    TFinDePortee fin([this] {
      FConstructionEnCours = false;
      PieGraph->EndUpdate();
    });
    if (FValeursGroupees)
      for (const TGroupedValues& groupe : *FValeursGroupees)
        PieGraph->Valeurs()->AddValue(groupe.FCaption, groupe.FValue, groupe.FColor);
  }
  // The legend sizes itself to its new content before its box follows.
  PieLegend->Mesurer();
  // At most half the panel goes to the legend, the rest stays with the list: in a panel 400 high a
  // legend of 150 gets 150, one of 300 gets 200.
  SBLegend->SetHeight(std::min(PanelRight->Height() / 2, PieLegend->Height()));
}

// The shared cells are emptied first, so a column that cannot be loaded leaves no cells of the
// former one. The assignment writes into the source's own vector, not into a copy of this window.
void TFormGenerationStatistiquesListe::ChoisirColonne() {
  if (FCellules) FCellules->clear();
  if (CBColonnes->ItemIndex() < 0) {
    FColonne = nullptr;
    if (FSource) FSource->SurlignerColonnes(nullptr, FColonneLibelles);
    return;
  }
  FColonne = ColonneDeItem(CBColonnes->ItemIndex());
  if (FColonne && FSource && FSource->ChargerValeursColonne(FColonne) && FCellules && FColonne->FStatInfosCell)
    *FCellules = *FColonne->FStatInfosCell;
  SurlignerColonnesChoisies();
}

void TFormGenerationStatistiquesListe::CBColonnesChange(TObjet*) {
  // The cells must be replaced before the pie is rebuilt, because the caption depends on the
  // column chosen here.
  ChoisirColonne();
  ConstruireCamembert();
  ValueList->Vider();
  LblValues->SetCaption(String());
}

void TFormGenerationStatistiquesListe::CBCaptionsChange(TObjet*) {
  FValeursLibelles.clear();
  if (CBCaptions->ItemIndex() < 0) {
    FColonneLibelles = nullptr;
    return;
  }
  // Item 0 means the cells' own texts, hence null; item 3 is ColonneDeItem(2).
  FColonneLibelles = CBCaptions->ItemIndex() == 0 ? nullptr : ColonneDeItem(CBCaptions->ItemIndex() - 1);
  if (FColonneLibelles && FSource && FSource->ChargerValeursColonne(FColonneLibelles) &&
      FColonneLibelles->FStatInfosCell)
    FValeursLibelles = *FColonneLibelles->FStatInfosCell;
  SurlignerColonnesChoisies();
  if (TGraphValue* selection = PieGraph->ValeurSelectionnee()) PieGraph->SelectionnerValeur(selection, true);
}

// Finds the slice's cells through the index, counts their texts and fills the list, then selects
// the cells in the source. Positions are gathered for each cell found, whatever text stands for
// it.
void TFormGenerationStatistiquesListe::PieGraphValueClick(TQLPieGraph* Sender, TGraphValue* AValeur, int32_t,
                                                          int32_t) {
  if (!Sender || !AValeur) return;
  Sender->DeselectionnerTout();
  Sender->SelectionnerValeur(AValeur, false);
  ValueList->Vider();
  TDictionnaireOrdonne<int32_t> comptes;
  ValueList->BeginUpdate();
  // Closes the list's update on every way out of the method, exceptions included.
  TFinDePortee fin([this] { ValueList->EndUpdate(); });
  // The slice's name is the group's caption, as ConstruireCamembert passed it to AddValue, and
  // serves as the key here.
  const TypeEnsemble<int32_t>* indexes = FIndexParValeur ? FIndexParValeur->Chercher(AValeur->ValName) : nullptr;
  std::vector<TPoint> positions;
  if (indexes && FCellules)
    for (int32_t i : *indexes) {
      // The index and the cells are separate vectors, so a position that does not fit the present
      // cells is skipped.
      if (i < 0 || size_t(i) >= FCellules->size()) continue;
      const TypeInfosCell& c = (*FCellules)[size_t(i)];
      positions.push_back(c.FCellPos);
      String t = c.ToString(TypeInfoCellExport::iceStat);
      if (CBCaptions->ItemIndex() > 0) {
        // The label is the first cell of the label column on the same row (same Y). When there is
        // none, or its text is empty, the cell's own text stays.
        const auto libelle = std::find_if(FValeursLibelles.begin(), FValeursLibelles.end(),
                                          [&](const TypeInfosCell& L) { return L.FCellPos.Y == c.FCellPos.Y; });
        if (libelle != FValeursLibelles.end())
          if (String texte = libelle->ToString(TypeInfoCellExport::iceStat); !texte.empty()) t = std::move(texte);
      }
      ++comptes[t];
    }
  // The most frequent first, then in alphabetical order without case.
  std::vector<String> textes = comptes.Cles();
  // With counts b 2, A 2 and c 5 the order is c, A, b.
  std::stable_sort(textes.begin(), textes.end(), [&](const String& A, const String& B) {
    const int32_t a = comptes.Valeur(A), b = comptes.Valeur(B);
    return a != b ? a > b : CompareText(A, B) < 0;
  });
  for (const String& t : textes) ValueList->AjouterLigne(t, IntToStr(comptes.Valeur(t)));
  LblValues->SetCaption(Format(Res(FicheCP_GenerationStatistiquesListe_RS_ValeursDe),
                               {Sender->ValeurSelectionnee() ? Sender->ValeurSelectionnee()->ValName : String()}));
  // The group's cells selected in the list lead back to the figure's source.
  if (FSource && !positions.empty()) FSource->SelectionnerCellules(positions);
}

// Shares the height under the list's top between list and legend, when the legend is cut or the
// list scrolls. With a = 300 and 5 rows of 20, the list keeps d = 100 and the legend may take 200;
// with 20 rows d stops at 150. QLSplitterRight needs no test, as it is created before ValueList.
void TFormGenerationStatistiquesListe::QLSkinFormPostResize(TObjet*) {
  if (!PanelRight || !ValueList || !SBLegend || !PieLegend) return;
  const int32_t a = PanelRight->Height() - ValueList->Top() - QLSplitterRight->Height();
  const int32_t d = std::min(a / 2, ValueList->RowCount() * ValueList->DefaultRowHeight());
  if (SBLegend->Height() < PieLegend->Height() || ValueList->VisibleRowCount() < ValueList->RowCount())
    SBLegend->SetHeight(std::min(a - d, PieLegend->Height()));
}

TRef<IFicheStats> CreerVueCamembert(TComponent* AOwner, const TRef<IDataSourceListe>& ASource) {
  return TRef<IFicheStats>(Nouveau<TFormGenerationStatistiquesListe>(AOwner, ASource));
}

} // namespace Quorlin
