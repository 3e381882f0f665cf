// The selection list's columns: declaring and creating them (one
// TInfoColonneListeSelec per content column, plus the "Check" column of
// check lists), their widths and their fitting to the frame, the sort combo
// and cursors, the buttons the selection enables, and the row heights.
#include "ui/listframework/QLListeSelec.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComboBox.h"
#include "ui/list/I_FicheCPColonne.h"
#include "foundation/FinDePortee.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLControleParesseux.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelecVerrou.h"
#include "ui/listframework/QLSelectionListeColonnes.h"

#include <algorithm>
#include <optional>

namespace Quorlin {

namespace {

// The grid finds the check column by this name: its presence, position and width are all looked up
// with it. A content column must not bear the same name.
const String NomColonneCheck = u"Check";

} // namespace

void TListeSelec::InitialiserColonnesParDefaut() {
  FColonnes.NbLignesAfficheesMax = 25;
  SetNombreLignesFixes(0);
  // The default column 0 fills the frame: a client width of 300 with 20 pixels outside the columns
  // declares it 280 wide.
  DefinirColonnes({0}, {FListeChoix->ClientWidth() - GetLargeurHorsColonnes()}, {});
}

// Keeps the grid's rows in step with the elements: the row count is the elements plus the fixed
// rows. Ten elements, two title rows and the row for a new element give 13 rows, 3 of them fixed.
void TListeSelec::SetNombreLignesFixes(int32_t ANombreLignesTitre) {
  FColonnes.NombreLignesTitre = ANombreLignesTitre;
  const int32_t fixes = ANombreLignesTitre + (AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0);
  FListeChoix->SetRowCount(FNbElements + fixes);
  FListeChoix->SetFixedRows(fixes);
}

// Replaces the whole declaration. Widths and names go with AColonnes by position and may be
// shorter lists. Once the set-up is done, the user's layout is saved first, the grid columns are
// rebuilt and the layout is loaded back onto them; before that, the list merely takes its ideal
// width.
void TListeSelec::DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                                  const std::vector<int32_t>& AColonnesExclues, const std::vector<String>& ANoms) {
  // Must come before the flag below is raised, since SauverColonnes does nothing while it is up,
  // and before the ranks and names are emptied.
  if (FMiseEnPlaceFaite) SauverColonnes();
  // While the columns are torn down and rebuilt, the events they raise may reach SauverColonnes;
  // the flag keeps a half-built layout from replacing the one just saved. The scope guard lowers
  // it even if an exception leaves the method.
  FRedeclarationColonnes = FMiseEnPlaceFaite;
  TFinDePortee finRedeclaration([this] { FRedeclarationColonnes = false; });
  FColonnes.RangsColonnes.Vider();
  FColonnes.RangsColonnesVisibles.Vider();
  FColonnes.LargeursInitialesColonnes.clear();
  FColonnes.LargeursColonnes.clear();
  FColonnes.NomInterneColonnes.clear();
  for (size_t i = 0; i < AColonnes.size(); ++i) {
    const int32_t c = AColonnes[i];
    FColonnes.RangsColonnes.Ajouter(c);
    if (std::find(AColonnesExclues.begin(), AColonnesExclues.end(), c) == AColonnesExclues.end())
      FColonnes.RangsColonnesVisibles.Ajouter(c);
    const int32_t w = NormaliserLargeurDeclaree(i < ALargeurs.size() ? ALargeurs[i] : 0, FLargeurMinColonne);
    FColonnes.LargeursInitialesColonnes[c] = w;
    // Two widths are kept per column: the declared one before scaling, and the current one at the
    // screen's DPI. The sign is carried apart from the scaling because it has a meaning of its
    // own: a negative declared width marks a column the user may not resize, and its absolute
    // value is the width.
    FColonnes.LargeursColonnes[c] = w < 0 ? -FListeChoix->ADimension(-w) : FListeChoix->ADimension(w);
    FColonnes.NomInterneColonnes[c] = i < ANoms.size() ? ANoms[i] : GetNomInterneColonne(c);
  }
  // The last proportional column makes up for a frame wider than the columns.
  const int32_t manque = Constraints().MinWidth() - GetLargeurIdeale();
  // With a minimum frame width of 400 and an ideal width of 340, the missing 60 pixels go to the
  // last column declared with a positive width. If no column has one, the widths stay as they are.
  if (manque > 0)
    for (int32_t i = FColonnes.RangsColonnes.Nombre() - 1; i >= 0; --i) {
      const int32_t c = FColonnes.RangsColonnes[i];
      if (FColonnes.LargeursInitialesColonnes[c] > 0) {
        FColonnes.LargeursColonnes[c] += manque;
        break;
      }
    }
  // The sort columns may no longer be among the declared ones, or may now be excluded. A result
  // other than 0 makes the content sort again at the end of this method, once the grid columns
  // exist.
  const int32_t changes = ReparerColonnesTri(
      FColonneTri1, FColonneTri2, std::span<const int32_t>(FColonnes.RangsColonnes.begin(), size_t(FColonnes.RangsColonnes.Nombre())),
      [this](int32_t c) { return FColonnes.RangsColonnesVisibles.Contient(c); });
  CreerColonnes();
  if (FMiseEnPlaceFaite) {
    if (AvecCheck()) AjouterColonneCheck();
    AppliquerSequenceSaisie();
    AppliquerColonnesFixesEtTotaux();
    MettreAJourAffichage();
    // The columns are complete again, so saving is allowed from here on, ahead of the guard. The
    // saved layout can be loaded only now, because it applies to existing grid columns.
    FRedeclarationColonnes = false;
    ChargerColonnes();
    if (changes != 0 && FColonneTri1 >= 0) {
      AppliquerTrisAuxCurseurs();
      if (FContenu) FContenu->Trier(this, FColonneTri1, FColonneTri2);
    }
  } else {
    SetWidth(GetLargeurIdeale());
  }
}

// A column without a recorded name gets the class name, an underscore and its rank, such as
// TListeSelec_3 for rank 3. DefinirColonnes relies on this for unnamed columns. Grid lookups and
// the loaded sort columns go through these names, so changing the pattern breaks the link with
// layouts already saved.
String TListeSelec::GetNomInterneColonne(int32_t ACol) const {
  const auto it = FColonnes.NomInterneColonnes.find(ACol);
  if (it != FColonnes.NomInterneColonnes.end()) return it->second;
  return String(ClassName()) + u"_" + IntToStr(ACol);
}

void TListeSelec::CreerColonnes() {
  TQLSkinListe& l = *FListeChoix;
  // Emptying the columns can lose the sort cursors, so their names are kept aside and set again at
  // the end. The sort handler is detached meanwhile: otherwise moving the cursors could sort the
  // content while the columns are incomplete.
  const String tri1 = l.GetNomColonneTri(1), tri2 = l.GetNomColonneTri(2);
  const auto surTrier = l.SurTrierColonnes;
  l.SurTrierColonnes = nullptr;
  l.ViderColonnes();
  for (int32_t i = 0; i < FColonnes.RangsColonnes.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnes[i];
    const String& nom = FColonnes.NomInterneColonnes[c];
    // The column object receives the declared width before scaling, while the grid is given the
    // current width at the screen's DPI just after. Both take the absolute value, the sign being a
    // mark and not a size.
    l.AjouterColonne(new TInfoColonneListeSelec(this, nom, c, std::abs(FColonnes.LargeursInitialesColonnes[c]), {},
                                                FColonnesEditables.Contient(c)));
    l.SetLargeurColonne(nom, std::abs(FColonnes.LargeursColonnes[c]));
    // A column is hidden either because the declaration excludes it or because it is in
    // ColonnesCachees. It exists in the grid all the same and can be shown later without being
    // created again.
    if (!FColonnes.RangsColonnesVisibles.Contient(c) || FColonnes.ColonnesCachees.Contient(c))
      l.SetColonneVisible(nom, false);
  }
  if (!tri1.empty()) l.SetNomColonneTri(1, tri1);
  if (!tri2.empty()) l.SetNomColonneTri(2, tri2);
  l.SurTrierColonnes = surTrier;
}

bool TListeSelec::AvecColonneCheck() const { return FListeChoix->GetNumeroColonneNommee(NomColonneCheck) >= 0; }

void TListeSelec::AjouterColonneCheck() {
  TQLSkinListe& l = *FListeChoix;
  // Done before the early return on purpose: the number of fixed columns may have changed although
  // the check column is already there.
  l.SetFixedCols(FColonnes.NombreColonnesFixes + 1);
  if (AvecColonneCheck()) return;
  // The rank -1 says that the column shows no content; ReconstruireColonnesVisibles skips it on
  // that ground.
  l.AjouterColonne(new TInfoColonneListeSelec(this, NomColonneCheck, -1, LargeurColonneCheckSelec, {}, true));
  l.SetLargeurColonne(NomColonneCheck, l.ADimension(LargeurColonneCheckSelec));
  l.DeplacerColonneNommee(NomColonneCheck, 1);
  // Positions count from 1 and the check column holds the first, so the content columns follow
  // from 2 in the order of their ranks: the first goes to 2, the third to 4.
  for (int32_t i = 0; i < FColonnes.RangsColonnes.Nombre(); ++i)
    l.DeplacerColonneNommee(FColonnes.NomInterneColonnes[FColonnes.RangsColonnes[i]], i + 2);
}

// Null when the index is outside the grid or when the column there is of another type; callers
// have to test the result.
TInfoColonneListeSelec* TListeSelec::GetInfoColonneGrille(int32_t AColonneGrille) const {
  if (AColonneGrille < 0 || AColonneGrille >= FGrille->ColCount()) return nullptr;
  return dynamic_cast<TInfoColonneListeSelec*>(FGrille->Colonnes[AColonneGrille]);
}

void TListeSelec::LierInterfaceur() {
  ViderZonesClic();
  TRef<IInterfaceurListe> interfaceur;
  if (FContenu) FContenu->GetInterfaceurListe(interfaceur);
  if (interfaceur) FListeChoix->SetInterfaceurListe(interfaceur);
  FListeChoix->SetFixedRows(FColonnes.NombreLignesTitre +
                            (AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0));
  // Columns in ColonnesCachees are switched off again after the list has been bound, whatever
  // their visibility was.
  for (int32_t i = 0; i < FColonnes.ColonnesCachees.Nombre(); ++i)
    FListeChoix->SetColonneVisible(GetNomInterneColonne(FColonnes.ColonnesCachees[i]), false);
}

void TListeSelec::SetPersistanceColonnes(const TRef<IPersistanceColonnes>& APersistance, bool AAvecBoutonCle,
                                         const String& AHintBoutonCle, intptr_t AOptionChoix) {
  // Only records where layouts are kept; nothing is loaded here. With a null reference,
  // SauverColonnes and ChargerColonnes do nothing.
  FPersistanceColonnes = APersistance;
  if (AAvecBoutonCle) SetBoutonCle(nullptr, AHintBoutonCle, AOptionChoix);
}

// Builds the set of options that goes with both saving and loading, from the list's present state.
// The key button gives 0x5 and takes precedence over movable columns, which give 0x1. With the key
// button, resizable columns and a sort, the result is 0x5 | 0x2 | 0x20 = 0x27.
uint8_t TListeSelec::GetOptionsPersistance() {
  TQLSkinListe& l = *FListeChoix;
  uint8_t r = 0;
  if (l.GetAvecBouton(TypeBoutonInterne::bCle))
    r |= 0x5;
  else if (l.Options().Contient(TListOption::goColMoving))
    r |= 0x1;
  if (l.Options().Contient(TListOption::goColSizing)) r |= 0x2;
  if (FColonneTri1 >= 0) r |= 0x20;
  if (!FCumuls.ColonnesCumulables.EstVide()) r |= 0xC0;
  return r;
}

void TListeSelec::SauverColonnes() {
  if (!FPersistanceColonnes || FRedeclarationColonnes) return;
  TQLSkinListe& l = *FListeChoix;
  // Columns hidden but offered as shown are saved as shown.
  for (int32_t i = 0; i < FColonnes.ColonnesCacheesVisibles.Nombre(); ++i)
    l.SetColonneVisible(GetNomInterneColonne(FColonnes.ColonnesCacheesVisibles[i]), true);
  l.SauverColonnes(*FPersistanceColonnes, GetOptionsPersistance());
  // The change of visibility was for the saved layout alone; on screen these columns remain
  // hidden.
  for (int32_t i = 0; i < FColonnes.ColonnesCacheesVisibles.Nombre(); ++i)
    l.SetColonneVisible(GetNomInterneColonne(FColonnes.ColonnesCacheesVisibles[i]), false);
}

// Applies the saved layout to the grid, then brings the list's own ranks, widths and sort columns
// into line with it. Returns whether a layout was loaded; the sort is applied again even if none
// was, provided the list is sorted.
bool TListeSelec::ChargerColonnes() {
  if (!FPersistanceColonnes) return false;
  TQLSkinListe& l = *FListeChoix;
  // Read before loading, because the layout can change it and the comparison below needs the
  // former number.
  const int32_t nombreTris = l.NombreTris();
  const bool charge = l.ChargerColonnes(*FPersistanceColonnes, GetOptionsPersistance());
  // A saved layout may bring another number of levels than the grouping
  // offers: the list's own comes back, the current level within it.
  if (!FCumuls.ColonnesCumulables.EstVide() && l.NombreNiveaux() != FNombreNiveaux) {
    const int32_t courant = l.NiveauCourant();
    l.SetNombreNiveaux(FNombreNiveaux);
    // With 3 levels offered and a current level of 5 the list returns to level 3; a current level
    // of 2 is kept.
    l.SetNiveauCourant(std::min(courant, FNombreNiveaux));
  }
  // Widths are read back only when the user manages the columns himself; otherwise the saved order
  // and visibility are taken and the list keeps its own widths.
  if (charge) ReconstruireColonnesVisibles(AOption(TypeOptionListeSelec::cSelecAvecColonnesManuelles));
  if (FColonneTri1 >= 0) {
    // The saved sort columns are adopted only if the layout has as many sort levels as the list.
    // If it has not, the list's number is restored and the sort columns known before loading stay
    // in force.
    if (l.NombreTris() == nombreTris) {
      FColonneTri1 = GetColonneParNom(l.GetNomColonneTri(1));
      FColonneTri2 = nombreTris > 1 ? GetColonneParNom(l.GetNomColonneTri(2)) : -1;
    } else {
      l.SetNombreTris(nombreTris);
    }
    if (FContenu) FContenu->Trier(nullptr, FColonneTri1, FColonneTri2);
    AppliquerTrisAuxCurseurs();
  }
  return charge;
}

void TListeSelec::DefinirTris(const std::vector<String>& ALibelles, int32_t AEntree) {
  FComboBoxTri->ClearItems();
  FComboBoxTri->SetItems(ALibelles);
  // An entry outside the labels falls back to the first one, and to -1 when there are no labels:
  // with three labels, 5 selects entry 0.
  FComboBoxTri->SetItemIndex(AEntree >= 0 && AEntree < int32_t(ALibelles.size()) ? AEntree : (ALibelles.empty() ? -1 : 0));
  if (!ALibelles.empty()) FComboBoxTri->SetWidth(FComboBoxTri->GetLargeurIdeale());
}

void TListeSelec::SetLibelleTri(const String& ALibelle) {
  FLabelPar->SetCaption(ALibelle);
  // Comes after the caption is set, since the combo box is placed by the label's width, with a gap
  // of 3 pixels at the screen's DPI.
  FComboBoxTri->SetLeft(FLabelPar->Left() + FLabelPar->Width() + ValeurAuDPI(3));
}

// Moves the grid's sort cursors to the list's sort columns without sorting: the handler is
// detached while they are set. Callers that want the content sorted call Trier themselves. A sort
// column that is not visible leaves its cursor where it was.
void TListeSelec::AppliquerTrisAuxCurseurs() {
  TQLSkinListe& l = *FListeChoix;
  const auto surTrier = l.SurTrierColonnes;
  l.SurTrierColonnes = nullptr;
  const int32_t tris[2] = {FColonneTri1, FColonneTri2};
  for (int32_t i = 0; i < 2; ++i)
    if (tris[i] >= 0 && FColonnes.RangsColonnesVisibles.Contient(tris[i]))
      l.SetNomColonneTri(i + 1, GetNomInterneColonne(tris[i]));
  l.SurTrierColonnes = surTrier;
}

// Grid column at which the total rows' fixed part ends or starts its totals: the first visible
// column having a total, in display order. Without such a column, it is the first one after the
// check column, and without total rows it is 0.
int32_t TListeSelec::GetColonneFixeTotal() {
  if (FColonnes.NombreLignesTotal <= 0) return 0;
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i)
    if (FColonnes.ColonnesTotal.Contient(FColonnes.RangsColonnesVisibles[i]))
      return GetColonneGrille(FColonnes.RangsColonnesVisibles[i]);
  return AvecColonneCheck() ? 1 : 0;
}

int32_t TListeSelec::GetLargeurHorsColonnes() {
  TQLSkinListe& l = *FListeChoix;
  TypeMesureHorsColonnes m;
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i)
    if (!FColonnes.ColonnesCachees.Contient(FColonnes.RangsColonnesVisibles[i])) ++m.NombreColonnesVisibles;
  m.LargeurLigne = l.ListLineWidth();
  m.BarreVerticale = l.GetBarreVerticaleVisible();
  m.LargeurBarreVerticale = GetSystemMetricsForDpi(SM_CXVSCROLL, l.CurrentPPI());
  m.SansSeparateurColonne = AOption(TypeOptionListeSelec::cSelecSansSeparateurColonne);
  m.AvecColonneCheck = AvecCheck() && AvecColonneCheck();
  if (m.AvecColonneCheck) m.LargeurColonneCheck = l.GetLargeurColonne(NomColonneCheck);
  return CalculerLargeurHorsColonnes(m);
}

// Gathers the shown columns, lets AjusterLargeursColonnesSelec work out the widths, then carries
// the results back to the list and the grid. It does nothing until the options are applied,
// because the calculation depends on them.
void TListeSelec::AjusterLargeursColonnes(int32_t ALargeur, bool AEstLargeurColonnes, int32_t ALargeurMin) {
  if (!FOptionsAppliquees) return;
  const bool manuelles = AOption(TypeOptionListeSelec::cSelecAvecColonnesManuelles);
  std::vector<int32_t> colonnes;
  std::vector<TypeColonneAjustement> ajustement;
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnesVisibles[i];
    if (FColonnes.ColonnesCachees.Contient(c)) continue;
    // Both vectors are filled together, so that index i means the same column in each; the loop
    // writing the results back relies on it.
    colonnes.push_back(c);
    ajustement.push_back({FColonnes.LargeursInitialesColonnes[c], FColonnes.LargeursColonnes[c]});
  }
  TypeParametresAjustement p;
  p.Largeur = ALargeur;
  p.EstLargeurColonnes = AEstLargeurColonnes;
  p.LargeurMin = ALargeurMin;
  p.ContrainteLargeurMin = Constraints().MinWidth();
  p.LargeurHorsColonnes = GetLargeurHorsColonnes();
  p.ColonnesManuelles = manuelles;
  p.LargeurMinColonne = FLargeurMinColonne;
  p.AuDPI = [this](int32_t v) { return FListeChoix->ADimension(v); };
  AjusterLargeursColonnesSelec(ajustement, p);
  for (size_t i = 0; i < colonnes.size(); ++i) {
    if (!ajustement[i].Ajustee) continue;
    // Two results are used: Courante is recorded as the list's own width, and Exterieure is what
    // the grid is given. Columns not marked as adjusted keep both of their widths.
    FColonnes.LargeursColonnes[colonnes[i]] = ajustement[i].Courante;
    FListeChoix->SetLargeurColonne(GetNomInterneColonne(colonnes[i]), ajustement[i].Exterieure);
  }
}

void TListeSelec::SurAutoriserChangerTailleColonne(TObjet* Sender, int32_t ACol, bool& AAutorise) {
  (void)Sender;
  const int32_t c = GetColonneContenu(ACol);
  // A grid column without a content rank cannot be resized, nor can one declared with a negative
  // width. A declared width of 0 does allow it.
  AAutorise = c >= 0 && FColonnes.LargeursInitialesColonnes[c] >= 0;
}

bool TListeSelec::ListeChoixSurAutoriserDeplacementColonne(TObjet* Sender, int32_t AFrom, int32_t ATo) {
  (void)Sender;
  // The decision needs to know where the check column and the group columns stand; the function
  // passed along tells whether the column at a given position may be grouped on.
  return AutoriserDeplacementColonneSelec(AFrom, ATo, AvecColonneCheck(), FListeChoix->GetNombreCumuls(),
                                          [this](int32_t APos) {
                                            const int32_t c = GetColonneContenu(APos);
                                            return c >= 0 && FCumuls.ColonnesCumulables.Contient(c);
                                          });
}

// Runs after the user resized a column: reads the new widths from the grid, lets the last shown
// column absorb the difference so that the total holds, then notifies and saves.
void TListeSelec::SurLargeursColonnesChangees(TObjet* Sender) {
  (void)Sender;
  TQLSkinListe& l = *FListeChoix;
  const auto gestionnaire = l.OnColWidthsChanged;
  // Setting widths below would raise this same event and enter the method again. The handler is
  // put back as the very last step, after the save, which may touch the columns too.
  l.OnColWidthsChanged = nullptr;
  int32_t totalPrecedent = 0, autres = 0, derniere = -1, elargie = -1;
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnesVisibles[i];
    if (FColonnes.ColonnesCachees.Contient(c)) continue;
    const int32_t avant = std::abs(FColonnes.LargeursColonnes[c]);
    totalPrecedent += avant;
    const int32_t w = l.GetLargeurColonne(GetNomInterneColonne(c));
    if (w > avant) elargie = c;
    FColonnes.LargeursColonnes[c] = FColonnes.LargeursColonnes[c] < 0 ? -w : w;
    // The previous column's width is added only once a further one is found, so autres ends as the
    // new widths of all shown columns but the last. For 100, 80 and 60 with the first widened to
    // 120, totalPrecedent is 240 and autres is 200.
    if (derniere >= 0) autres += std::abs(FColonnes.LargeursColonnes[derniere]);
    derniere = c;
  }
  if (derniere >= 0) {
    // Without automatic fitting the new widths stand as the user made them, and the last column is
    // not used to compensate.
    if (AOption(TypeOptionListeSelec::cSansAjusterLargeurAuto)) {
      MettreAJourAffichage();
    } else {
      const TypeDerniereColonne r =
          LargeurDerniereColonneApresRedimensionnement(totalPrecedent, autres, std::abs(FColonnes.LargeursColonnes[derniere]));
      FColonnes.LargeursColonnes[derniere] = FColonnes.LargeursColonnes[derniere] < 0 ? -r.Largeur : r.Largeur;
      l.SetLargeurColonne(GetNomInterneColonne(derniere), r.Largeur);
      // The widened column gives back what the last one keeps: the fitting
      // that follows shares the frame's width by the current widths and
      // would otherwise take the last column under its 20 pixels again.
      if (r.Recalculer && elargie >= 0 && elargie != derniere) {
        // Example: widths 100, 80 and 30 add up to 210. With the first widened to 120 and the last
        // held at 20, the sum is 220; the excess of 10 is taken back and the first column ends at
        // 110.
        const int32_t excedent = autres + r.Largeur - totalPrecedent;
        const int32_t w = std::max(FLargeurMinColonne, std::abs(FColonnes.LargeursColonnes[elargie]) - excedent);
        FColonnes.LargeursColonnes[elargie] = FColonnes.LargeursColonnes[elargie] < 0 ? -w : w;
        l.SetLargeurColonne(GetNomInterneColonne(elargie), w);
      }
      if (r.Recalculer) MettreAJourAffichage();
    }
  }
  if (FSurChangementColonnes) FSurChangementColonnes(this);
  SauverColonnes();
  l.OnColWidthsChanged = gestionnaire;
}

void TListeSelec::MettreAJourHauteursLignes() {
  if (!FContenu) return;
  TQLSkinListe& l = *FListeChoix;
  TVerrouListe verrou(l);
  // Until the set-up is done, rows take the height given by the content, even with the fitting
  // option. A height of 0 or less leaves the row alone, and an unchanged one is not set again.
  if (!AOption(TypeOptionListeSelec::cSelecAdapterHauteurLignes) || !FMiseEnPlaceFaite) {
    for (int32_t e = 0; e < FNbElements; ++e) {
      const int32_t h = FContenu->GetHauteurLigne(this, e, {});
      const int32_t ligne = GetLigneGrille(e);
      if (h > 0 && l.GetRowHeights(ligne) != h) l.SetRowHeights(ligne, h);
    }
    return;
  }
  // The last argument is false because the update lock is already held by this method for the
  // whole loop.
  for (int32_t e = 0; e < FNbElements; ++e) AdapterHauteurLigne(e, true, false);
}

// ---------------------------------------------------------------------------
// Row heights fitted to the texts, merged cells

TRect TListeSelec::RectLigne(int32_t AElement) {
  const int32_t ligne = GetLigneGrille(AElement);
  // The row's rectangle starts after the check column, which stays out of merges over the entire
  // row. It is empty if the grid has no other column.
  const int32_t premiere = AvecColonneCheck() ? 1 : 0;
  const int32_t derniere = FGrille->ColCount() - 1;
  if (derniere < premiere) return {};
  const TRect a = FGrille->CellRect(premiere, ligne), b = FGrille->CellRect(derniere, ligne);
  return Rect(a.Left, a.Top, std::max(a.Right, b.Right), a.Bottom);
}

std::vector<std::pair<int32_t, TRect>> TListeSelec::RectsColonnesFusionnees(int32_t AElement,
                                                                             const std::vector<int32_t>& AColonnes,
                                                                             bool AAvecDecalage) {
  // One rectangle per run of adjacent merged columns, paired with the run's leftmost column. With
  // 4, 2, 7 and 1 on screen and 1, 2 and 4 to merge, column 7 breaks the run: the result is one
  // rectangle for 4 and 2, and another for 1.
  std::vector<std::pair<int32_t, TRect>> r;
  bool dansRun = false;
  for (int32_t i = 0; i < GetNombreColonnesVisibles(); ++i) {
    const int32_t c = GetRangsColonnesVisibles()[i];
    if (std::find(AColonnes.begin(), AColonnes.end(), c) == AColonnes.end()) {
      dansRun = false;
      continue;
    }
    TRect cellule = RectCelluleElement(AElement, c);
    if (AAvecDecalage) cellule = Rect(cellule.Left + 1, cellule.Top, cellule.Right + 1, cellule.Bottom);
    if (dansRun)
      r.back().second.Right = cellule.Right;
    else
      r.emplace_back(c, cellule);
    dansRun = true;
  }
  return r;
}

// Width available to a cell's text, merges included. ACol is changed to the leftmost column of the
// merge, which is the one whose text is drawn, so callers must read the text after this call.
// Three columns of 50 with 1-pixel lines merged over the row give 152.
int32_t TListeSelec::GetLargeurTexteFusion(int32_t AElement, int32_t& ACol, const TypeOptionsAffichageCellule& AOptions) {
  TQLSkinListe& l = *FListeChoix;
  if (AOptions.FusionLigneEntiere && GetNombreColonnesVisibles() > 0) {
    int32_t w = 0;
    for (int32_t i = 0; i < GetNombreColonnesVisibles(); ++i)
      w += l.GetLargeurColonne(GetNomInterneColonne(GetRangsColonnesVisibles()[i])) + (i > 0 ? l.ListLineWidth() : 0);
    ACol = GetRangsColonnesVisibles()[0];
    return w;
  }
  if (!AOptions.ColsContenuAFusionner.empty()) {
    std::vector<int32_t> colonnes = AOptions.ColsContenuAFusionner;
    // The cell's own column need not be among those listed by the options; it is added so that the
    // run around it can be found.
    colonnes.push_back(ACol);
    for (const auto& [premiere, rect] : RectsColonnesFusionnees(AElement, colonnes, false)) {
      const TRect cellule = RectCelluleElement(AElement, ACol);
      if (cellule.Left >= rect.Left && cellule.Right <= rect.Right) {
        ACol = premiere;
        return rect.Width();
      }
    }
  }
  return std::abs(l.GetLargeurColonne(GetNomInterneColonne(ACol)));
}

int32_t TListeSelec::GetHauteurLigneFusion(int32_t AElement, int32_t ACol, const TypeOptionsAffichageCellule& AOptions,
                                           int32_t& ASupplement, bool& AIgnorer) {
  (void)ACol;
  // For a merge of rows 2 to 4, each 20 high with 1-pixel lines, row 2 gets a supplement of 42 and
  // a height of 62, while rows 3 and 4 are to be ignored. Rows outside the merge get their own
  // height and no supplement.
  ASupplement = 0;
  AIgnorer = false;
  int32_t h = FGrille->GetRowHeight(GetLigneGrille(AElement));
  const auto [premiere, derniere] = AOptions.RowsViewAFusionner;
  if (premiere == derniere) return h;
  if (AElement == premiere) {
    // The merge may reach past the last element; rows that do not exist add nothing.
    for (int32_t e = premiere + 1; e <= derniere && e < FNbElements; ++e)
      ASupplement += FGrille->GetRowHeight(GetLigneGrille(e)) + FGrille->ListLineWidth();
    h += ASupplement;
  } else if (AElement > premiere && AElement <= derniere) {
    AIgnorer = true;
  }
  return h;
}

void TListeSelec::AdapterHauteurLigne(int32_t AElement, bool AMasquer, bool AEncadrer) {
  (void)AMasquer;  // the fitting runs under the update lock: nothing flickers
  if (!FContenu || !AOption(TypeOptionListeSelec::cSelecAdapterHauteurLignes)) return;
  if (AElement < 0 || AElement >= FNbElements) return;
  TQLSkinListe& l = *FListeChoix;
  std::optional<TVerrouListe> verrou;
  // The lock is taken here only for a caller that does not hold one, as for a single row; it lasts
  // until the method returns.
  if (AEncadrer) verrou.emplace(l);
  // Each cell's text height, less what the rows below a merge starting
  // here give it; the row follows its texts, shorter ones too (a merge
  // does not hold it at its former height).
  int32_t h = FContenu->GetHauteurLigne(this, AElement, nullptr);
  for (int32_t i = 0; i < GetNombreColonnesVisibles(); ++i) {
    int32_t c = GetRangsColonnesVisibles()[i];
    auto options = TypeOptionsAffichageCellule::Create(FGrille, AElement, false);
    FContenu->GetOptionsCellule(this, c, AElement, options);
    // May move c to the first column of a merge, so the text fetched below is that of the merged
    // cell.
    const int32_t w = GetLargeurTexteFusion(AElement, c, options);
    int32_t supplement = 0;
    bool ignorer = false;
    GetHauteurLigneFusion(AElement, c, options, supplement, ignorer);
    // A row covered by a merge begun higher up must not grow for a text drawn from the first row,
    // and a cell set to the default height has no say either.
    if (ignorer || options.AppliquerHauteurLigneDefaut) continue;
    const String texte = FContenu->GetTexteCellule(this, c, AElement);
    // A margin wider than the column would give a negative width; the text is then measured on 1
    // pixel.
    const int32_t largeur = std::max(1, w - options.MargeGauche);
    const int32_t t = options.FAfficherEnHtml ? FGrille->HauteurHtml(largeur, texte)
                                              : FGrille->HauteurTexte(largeur, texte, options.FontStyles);
    // A text 70 high over a merge whose lower rows bring 42 asks for only 28 from this row.
    h = std::max(h, t - supplement);
  }
  const int32_t ligne = GetLigneGrille(AElement);
  if (h > 0 && h != l.GetRowHeights(ligne)) l.SetRowHeights(ligne, h);
}

// Widens a cell's rectangle to its merge, first across the columns and then down the rows, and
// sets ACol to the column that supplies the text. Returns false if columns are to be merged but no
// run contains the cell; the rectangle is then unchanged.
bool TListeSelec::AjusterRectFusion(int32_t AElement, TRect& ARect, int32_t& ACol,
                                    const TypeOptionsAffichageCellule& AOptions, bool AAvecDecalage) {
  if (AOptions.FusionLigneEntiere) {
    ARect = RectLigne(AElement);
    if (GetNombreColonnesVisibles() > 0) ACol = GetRangsColonnesVisibles()[0];
  } else if (!AOptions.ColsContenuAFusionner.empty()) {
    std::vector<int32_t> colonnes = AOptions.ColsContenuAFusionner;
    colonnes.push_back(ACol);
    bool trouve = false;
    for (const auto& [premiere, rect] : RectsColonnesFusionnees(AElement, colonnes, AAvecDecalage))
      if (ARect.Left >= rect.Left - 1 && ARect.Right <= rect.Right) {
        ARect = rect;
        ACol = premiere;
        trouve = true;
        break;
      }
    if (!trouve) return false;
  }
  const auto [premiere, derniere] = AOptions.RowsViewAFusionner;
  if (premiere != derniere && premiere < derniere) {
    const TRect haut = FGrille->CellRect(0, GetLigneGrille(premiere));
    // Column 0 is enough here, as only the top and bottom are used. The last row is limited to the
    // existing elements.
    const TRect bas = FGrille->CellRect(0, GetLigneGrille(std::min(derniere, FNbElements - 1)));
    ARect.Top = haut.Top;
    ARect.Bottom = std::max(haut.Bottom, bas.Bottom);
  }
  return true;
}

void TListeSelec::MettreAJourBoutons() {
  if (!FContenu) return;
  if (FMiseEnPlaceFaite) LierEvenementsEdition();
  TQLSkinListe& l = *FListeChoix;
  const std::vector<int32_t> elements = GetElementsAction();
  if (AOption(TypeOptionListeSelec::cSelecSupprPoubelle))
    if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bPoubelle)) b->SetEnabled(!elements.empty());
  if (AOption(TypeOptionListeSelec::cSelecEditableCrayon))
    if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bCrayon)) {
      // The pencil is enabled as soon as one visible cell of one element concerned is editable;
      // both loops stop at the first one found.
      bool editable = false;
      for (int32_t e : elements) {
        for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre() && !editable; ++i)
          editable = EstCelluleEditable(FColonnes.RangsColonnesVisibles[i], e);
        if (editable) break;
      }
      b->SetEnabled(editable);
    }
}

void TListeSelec::MettreAJourControlesParesseux() {
  if (!Showing()) return;
  std::vector<TObjet*> prets, restants;
  for (TObjet* o : FControlesParesseux) {
    auto* c = dynamic_cast<TControleParesseuxBase*>(o);
    if (c && !c->EstPret())
      restants.push_back(o);
    else
      prets.push_back(o);
  }
  // The waiting list is replaced before anything is drawn, so a control registered during a
  // drawing joins the new list and does not disturb the loop. Controls that are not ready wait for
  // the next call.
  FControlesParesseux = std::move(restants);
  for (TObjet* o : prets)
    if (auto* c = dynamic_cast<TControleParesseuxBase*>(o)) c->Dessiner();
  if (FContenu) FContenu->ApresDefilement(this);
}

void TListeSelec::OnTimeoutScroll(TObjet* Sender) {
  (void)Sender;
  FGrille->Invalidate();
  MettreAJourControlesParesseux();
  // The timer is stopped so that the end of one scroll is handled once.
  if (FTimerDefilement) FTimerDefilement->SetEnabled(false);
  FDefilementEnCours = false;
}

TRect TListeSelec::RectCelluleElement(int32_t AElement, int32_t ACol) {
  const int32_t col = GetColonneGrille(ACol);
  // A content column with no place in the grid has an empty rectangle.
  if (col < 0) return {};
  return FGrille->CellRect(col, GetLigneGrille(AElement));
}

} // namespace Quorlin

namespace Quorlin {

// Takes the grid as the reference for order and visibility, after a load or a move. If ranks 0, 1,
// 2 and 3 are declared and the grid shows 2 then 0, the ranks become 2, 0, 1, 3 and the visible
// ones 2, 0.
void TListeSelec::ReconstruireColonnesVisibles(bool ALireLargeurs) {
  // The shown columns in the grid's order; the others keep theirs after them.
  TypeListe<int32_t> visibles, toutes;
  for (int32_t i = 0; i < FGrille->ColCount(); ++i) {
    TInfoColonneListeSelec* colonne = GetInfoColonneGrille(i);
    if (!colonne || colonne->ColContenu() < 0) continue;
    const int32_t c = colonne->ColContenu();
    if (visibles.Contient(c)) continue;
    visibles.Ajouter(c);
    toutes.Ajouter(c);
    if (ALireLargeurs) {
      const int32_t w = FListeChoix->GetLargeurColonne(GetNomInterneColonne(c));
      // The grid knows only positive widths; the sign recorded by the list is carried over to the
      // one read.
      FColonnes.LargeursColonnes[c] = FColonnes.LargeursColonnes[c] < 0 ? -w : w;
    }
  }
  for (int32_t i = 0; i < FColonnes.RangsColonnes.Nombre(); ++i)
    if (!toutes.Contient(FColonnes.RangsColonnes[i])) toutes.Ajouter(FColonnes.RangsColonnes[i]);
  FColonnes.RangsColonnes = toutes;
  FColonnes.RangsColonnesVisibles = visibles;
  AppliquerColonnesFixesEtTotaux();
}

void TListeSelec::AppliquerColonnesFixesEtTotaux() {
  TQLSkinListe& l = *FListeChoix;
  if (FColonnes.NombreColonnesFixes > 0)
    l.SetFixedCols(std::max(0, std::min(FColonnes.NombreColonnesFixes, GetNombreColonnesVisibles() - 1)) +
                   (AvecColonneCheck() ? 1 : 0));
  if (FColonnes.NombreLignesTotal > 0) {
    bool totalVisible = false;
    for (int32_t i = 0; i < GetNombreColonnesVisibles() && !totalVisible; ++i)
      totalVisible = FColonnes.ColonnesTotal.Contient(GetRangsColonnesVisibles()[i]);
    l.SetColonneFixeTotal(GetColonneFixeTotal());
    // Total rows take up room at the bottom only while a column having a total is visible.
    l.SetNombreLignesFixesBas(totalVisible ? FColonnes.NombreLignesTotal : 0);
  }
}

void TListeSelec::SurColonneDeplacee(TObjet* Sender, int32_t AFrom, int32_t ATo) {
  (void)Sender;
  if (AFrom == ATo) return;
  // Comes first because the group columns, the widths and the sort cursors below are worked out
  // from the visible ranks, which must already be in the new order.
  ReconstruireColonnesVisibles(false);
  if (FCumuls.OnChangeCumuls) {
    std::vector<int32_t> cumuls;
    // The group columns are the leftmost ones, so moving a column can change them: with two
    // groupings, the first two visible ranks are reported.
    for (int32_t i = 0; i < std::min(FListeChoix->GetNombreCumuls(), GetNombreColonnesVisibles()); ++i)
      cumuls.push_back(GetRangsColonnesVisibles()[i]);
    FCumuls.OnChangeCumuls(this, cumuls);
  }
  if (!AOption(TypeOptionListeSelec::cSansAjusterLargeurAuto)) AjusterLargeursColonnes(Width(), false, 0);
  AppliquerTrisAuxCurseurs();
  if (FSurChangementColonnes) FSurChangementColonnes(this);
  SauverColonnes();
}

bool TListeSelec::ListeChoixActionPersoColonne(TObjet* Sender, TActionPersoColonne AAction) {
  (void)Sender;
  if (AAction != TActionPersoColonne::pcParDefaut || !AOption(TypeOptionListeSelec::cSelecAvecColonnesManuelles))
    return false;
  TQLSkinListe& l = *FListeChoix;
  // Goes back from the current widths to the declared ones, scaled again and with their sign, for
  // hidden columns too. The fitting that follows then shares out the frame from these.
  for (auto& [c, w] : FColonnes.LargeursInitialesColonnes) {
    const int32_t largeur = l.ADimension(std::abs(w));
    FColonnes.LargeursColonnes[c] = w < 0 ? -largeur : largeur;
    l.SetLargeurColonne(GetNomInterneColonne(c), largeur);
  }
  if (!AOption(TypeOptionListeSelec::cSansAjusterLargeurAuto)) AjusterLargeursColonnes(Width(), false, 0);
  return true;
}

void TListeSelec::ListeChoixCalcColWidth(TObjet* Sender, int32_t ACol, int32_t& ALargeur, bool& AAccepte) {
  (void)Sender;
  (void)ALargeur;
  // Without a content, the answer given by the caller is left as it is.
  if (FContenu) AAccepte = FContenu->AutoriserCalculLargeur(GetColonneContenu(ACol));
}

// ---------------------------------------------------------------------------
// Group rows

void TListeSelec::ListeChoixBoutonCumulClick(TObjet* Sender, uint32_t ANumero, TypeBoutonCumul ABouton,
                                             const TRect& ARect) {
  (void)Sender;
  if (!FContenu) return;
  int32_t e = -1;
  FContenu->GetElementCumul(int32_t(ANumero), e);
  FContenu->SurClicBoutonCumul(this, e, int32_t(ABouton), ARect);
  SauverColonnes();
}

String TListeSelec::ListeChoixBoutonCumulHint(uint32_t ANumero, TypeBoutonCumul ABouton) {
  if (!FContenu) return {};
  int32_t e = -1;
  FContenu->GetElementCumul(int32_t(ANumero), e);
  return FContenu->GetHintBoutonCumul(this, e, int32_t(ABouton));
}

void TListeSelec::ListeChoixSurDeploiement(TObjet* Sender, bool ADeploye) {
  (void)Sender;
  if (!FContenu) return;
  // Noted before the number of elements changes. The cell is selected again at the end only if its
  // row still exists and is not a fixed one.
  const int32_t col = FGrille->Col(), ligne = FGrille->Row();
  // The whole list is deployed or folded: no row in particular.
  FContenu->SurDeploiement(this, -1, ADeploye);
  // The count has to be read again before the heights and the display, which both go by the number
  // of elements.
  FNbElements = FContenu->GetNombreElements(this);
  MettreAJourHauteursLignes();
  MettreAJourAffichage();
  if (ligne >= FGrille->FixedRows() && ligne < FGrille->RowCount()) FGrille->SetCourante(col, ligne);
}

// ---------------------------------------------------------------------------
// The column chooser

std::vector<TypeDescriptifColonne> TListeSelec::GetDescriptifsColonnes() {
  std::vector<TypeDescriptifColonne> r;
  const bool manuelles = AOption(TypeOptionListeSelec::cSelecAvecColonnesManuelles);
  // Columns are described in rank order, hidden ones included, since the chooser is also where
  // they can be shown again.
  for (int32_t i = 0; i < FColonnes.RangsColonnes.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnes[i];
    TypeDescriptifColonne d;
    d.Nom = GetNomInterneColonne(c);
    auto titre = TypeOptionsAffichageTitre::Create();
    if (FContenu) FContenu->GetOptionsTitre(this, -1, c, titre);
    d.LibelleLong = !titre.FTitreColBtnCle.empty() ? titre.FTitreColBtnCle
                                                   : (FContenu ? FContenu->GetTitreColonne(this, c, -1) : String());
    bool avecTexte = true;
    TQLPngImage* image = FContenu ? FContenu->GetImageTitre(this, c, -1, avecTexte) : nullptr;
    if (FContenu) {
      d.Hint = FContenu->GetHintTitre(this, c, -1);
      d.LibelleCourt = FContenu->GetTitreCourtColonne(this, c, -1);
      d.InfoQuorFont = FContenu->GetInfoCharTitre(this, c, -1);
    }
    // The chooser names a column by something: its long title at least.
    if (d.LibelleCourt.empty() && !image) d.LibelleCourt = d.LibelleLong;
    d.Image = image;
    // A column the user chose to show but which is in ColonnesCachees is hidden in the grid; the
    // chooser still presents it as shown.
    d.Visible = FListeChoix->EstColonneVisibleNommee(d.Nom) || FColonnes.ColonnesCacheesVisibles.Contient(c);
    d.ToujoursVisible = FColonnes.ColonnesToujoursVisibles.Contient(c);
    // Without manual columns the order is the screen's; with them only the
    // columns kept fixed on the left stay in place.
    d.Fixe = !manuelles || i < FColonnes.NombreColonnesFixes;
    d.Rang = i;
    d.Cachee = FColonnes.ColonnesCachees.Contient(c);
    d.Cumulable = FCumuls.ColonnesCumulables.Contient(c);
    r.push_back(std::move(d));
  }
  return r;
}

// Shows the chooser and applies its result: groupings, order and visibility, creation and removal
// of columns, then sort, totals, notifications and save. Returns false with nothing changed if no
// form can be made or the user does not confirm.
bool TListeSelec::ChoisirColonnes() {
  if (!InstanciateurFicheChoixColonne) return false;
  TQLSkinListe& l = *FListeChoix;
  TRef<IFicheCPChoixColonne> fiche = FColonnesDynamiques.empty()
                                         ? InstanciateurFicheChoixColonne->CreerFiche(this)
                                         : InstanciateurFicheChoixColonne->CreerFicheDynamique(this, FColonnesDynamiques);
  if (!fiche) return false;
  fiche->Initialiser(GetDescriptifsColonnes(), FCumuls.ColonnesCumulables.Nombre(), Res(QLListeSelec_RS_Personnalisation),
                     FCumuls.AutoriserSansCumul, l.GetNombreCumuls(), FCumuls.NombreCumulMax,
                     uint8_t(FOptionChoixColonnes));
  if (fiche->ShowModal() != 1) return false;

  if (!FCumuls.ColonnesCumulables.EstVide()) {
    const int32_t k = fiche->GetNombreCumuls();
    l.SetNombreCumuls(k);
    // One level more than the groupings, and never under two: no grouping gives 2, three groupings
    // give 4.
    FNombreNiveaux = std::max(2, k + 1);
  }
  TypeResultatChoixColonnes resultat;
  fiche->GetResultat(resultat);
  const auto surTrier = l.SurTrierColonnes;
  l.SurTrierColonnes = nullptr;
  // A copy is needed because the ranks are rebuilt from scratch; it tells known columns from new
  // ones, and later which ones were dropped.
  const TypeListe<int32_t> anciennes = FColonnes.RangsColonnes;
  FColonnes.RangsColonnes.Vider();
  FColonnes.RangsColonnesVisibles.Vider();
  FColonnes.ColonnesCacheesVisibles.Vider();
  // Position 1 belongs to the check column when there is one.
  int32_t position = AvecColonneCheck() ? 2 : 1;
  for (const auto& [nom, affichee] : resultat) {
    int32_t c = GetColonneParNom(nom);
    if (c < 0 || !anciennes.Contient(c)) {
      // A column the chooser offers from a dynamic utility.
      c = -1;
      for (const auto& u : FColonnesDynamiques)
        if (u && u->ConnaitColonne(nom)) {
          c = u->CreerColonne(nom);
          break;
        }
      // A name that neither the list nor a dynamic utility knows is passed over.
      if (c < 0) continue;
      FColonnes.NomInterneColonnes[c] = nom;
      FColonnes.LargeursInitialesColonnes[c] = 50;
      FColonnes.LargeursColonnes[c] = l.ADimension(50);
      l.AjouterColonne(new TInfoColonneListeSelec(this, nom, c, 50, {}, FColonnesEditables.Contient(c)));
      l.SetLargeurColonne(nom, l.ADimension(50));
    }
    // If the result names a column twice, the first mention counts.
    if (FColonnes.RangsColonnes.Contient(c)) continue;
    FColonnes.RangsColonnes.Ajouter(c);
    if (affichee) {
      if (FColonnes.ColonnesCachees.Contient(c))
        FColonnes.ColonnesCacheesVisibles.Ajouter(c);
      else
        FColonnes.RangsColonnesVisibles.Ajouter(c);
      // Only columns to be shown take a position, so they follow one another in the chooser's
      // order with no gaps for the hidden ones.
      l.DeplacerColonneNommee(nom, position++);
    }
    l.SetColonneVisible(nom, affichee && !FColonnes.ColonnesCachees.Contient(c));
  }
  // What the chooser no longer names goes altogether.
  for (int32_t i = 0; i < anciennes.Nombre(); ++i) {
    const int32_t c = anciennes[i];
    if (FColonnes.RangsColonnes.Contient(c)) continue;
    // The column is removed by its name, so the name's own entry must be erased after this call;
    // without it, GetNomInterneColonne would answer with the built one.
    l.SupprimerColonne(GetNomInterneColonne(c));
    FColonnes.LargeursInitialesColonnes.erase(c);
    FColonnes.LargeursColonnes.erase(c);
    FColonnes.ColonnesCachees.Retirer(c);
    FColonnes.ColonnesToujoursVisibles.Retirer(c);
    FColonnes.ColonnesTotal.Retirer(c);
    FColonnes.NomInterneColonnes.erase(c);
  }
  // The sort cursors go to shown columns that may be sorted on.
  auto triable = [this](int32_t c) {
    if (c < 0 || !FColonnes.RangsColonnesVisibles.Contient(c)) return false;
    bool autorise = true;
    ListeChoixSurAutoriserTri(nullptr, 0, 0, GetNomInterneColonne(c), autorise);
    return autorise;
  };
  // Returns true only if the sort column was replaced, by the first visible column that allows
  // sorting. An unused sort level, a valid column or the lack of a candidate leaves it as it is.
  auto replacer = [&](int32_t& ATri) {
    if (ATri < 0 || triable(ATri)) return false;
    for (int32_t i = 0; i < GetNombreColonnesVisibles(); ++i)
      if (triable(GetRangsColonnesVisibles()[i])) {
        ATri = GetRangsColonnesVisibles()[i];
        return true;
      }
    return false;
  };
  const bool tri1Change = replacer(FColonneTri1);
  const bool tri2Change = replacer(FColonneTri2);
  // The two replacements are run on their own lines because a direct || would skip the second
  // whenever the first one changed.
  const bool triChange = tri1Change || tri2Change;
  AppliquerTrisAuxCurseurs();
  l.SurTrierColonnes = surTrier;
  // The handler was detached while the cursors moved, so a changed sort has to be passed to the
  // content explicitly.
  if (triChange && FContenu && FColonneTri1 >= 0) FContenu->Trier(this, FColonneTri1, FColonneTri2);
  AppliquerColonnesFixesEtTotaux();
  if (FCumuls.OnChangeCumuls) {
    std::vector<int32_t> cumuls;
    for (int32_t i = 0; i < std::min(l.GetNombreCumuls(), GetNombreColonnesVisibles()); ++i)
      cumuls.push_back(GetRangsColonnesVisibles()[i]);
    FCumuls.OnChangeCumuls(this, cumuls);
  }
  if (FSurChangementColonnes) FSurChangementColonnes(this);
  SauverColonnes();
  MettreAJourAffichage();
  return true;
}

} // namespace Quorlin
