// Plain forms of the column, sort and edition steps the selection list's
// structure runs, until the units that own those steps take them over:
// content columns as named grid columns, widths as declared, no saved
// layout, no sort combo entries, no buttons to refresh.  Remove this unit
// when the columns' and edition's units land.
#include "ui/listframework/QLListeSelec.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComboBox.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>

namespace Quorlin {

void TListeSelec::InitialiserColonnesParDefaut() {
  FColonnes.NbLignesAfficheesMax = 25;
  FColonnes.NombreLignesTitre = 0;
  // The single content column 0 gets what the frame leaves: with a client width of 300 and 20
  // pixels taken outside the columns, it is declared 280 wide.
  DefinirColonnes({0}, {FListeChoix->ClientWidth() - GetLargeurHorsColonnes()}, {});
}

// Widths and names are matched to AColonnes by position and may be shorter lists: a missing width
// counts as 0, a missing name is built from the rank. An excluded column stays declared and merely
// leaves the visible ranks.
void TListeSelec::DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                                  const std::vector<int32_t>& AColonnesExclues, const std::vector<String>& ANoms) {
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
    int32_t w = i < ALargeurs.size() ? ALargeurs[i] : 0;
    // A width of 0 is left alone; others are raised to the minimum with their sign kept. With a
    // minimum of 20, -5 becomes -20 and 12 becomes 20.
    if (w != 0 && std::abs(w) < FLargeurMinColonne) w = w < 0 ? -FLargeurMinColonne : FLargeurMinColonne;
    FColonnes.LargeursInitialesColonnes[c] = w;
    FColonnes.LargeursColonnes[c] = FListeChoix->ADimension(w);
    FColonnes.NomInterneColonnes[c] = i < ANoms.size() ? ANoms[i] : u"TListeSelec_" + IntToStr(c);
  }
  CreerColonnes();
  // Before the set-up is done the declaration stops at creating the columns. Afterwards the check
  // column has to be put back, since CreerColonnes starts by emptying the grid.
  if (FMiseEnPlaceFaite) {
    if (AvecCheck()) AjouterColonneCheck();
    MettreAJourAffichage();
  }
}

void TListeSelec::CreerColonnes() {
  TQLSkinListe& l = *FListeChoix;
  l.ViderColonnes();
  for (int32_t i = 0; i < FColonnes.RangsColonnes.Nombre(); ++i) {
    const int32_t c = FColonnes.RangsColonnes.GetElement(i);
    l.AjouterColonne(TInfoColonne::CreateNom(FColonnes.NomInterneColonnes[c],
                                             std::abs(FColonnes.LargeursColonnes[c]), {}));
    // Hidden columns are created too and then switched off, so the grid knows every declared
    // column by its name.
    if (!FColonnes.RangsColonnesVisibles.Contient(c) || FColonnes.ColonnesCachees.Contient(c))
      l.SetColonneVisible(FColonnes.NomInterneColonnes[c], false);
  }
}

bool TListeSelec::AvecColonneCheck() const { return FListeChoix->GetNumeroColonneNommee(u"Check") >= 0; }

void TListeSelec::AjouterColonneCheck() {
  TQLSkinListe& l = *FListeChoix;
  // The check column stands before the content columns and is fixed as well, hence one more than
  // the declared number. This is set even when the column already exists, as the declared number
  // may have changed.
  l.SetFixedCols(FColonnes.NombreColonnesFixes + 1);
  if (!AvecColonneCheck()) {
    l.AjouterColonne(TInfoColonne::CreateNom(u"Check", l.ADimension(18), {}));
    l.DeplacerColonneNommee(u"Check", 1);
  }
}

void TListeSelec::LierInterfaceur() {
  FZonesClic.clear();
  TRef<IInterfaceurListe> interfaceur;
  if (FContenu) FContenu->GetInterfaceurListe(interfaceur);
  if (interfaceur) FListeChoix->SetInterfaceurListe(interfaceur);
  // The row for a new element counts as fixed: two title rows with that option give three fixed
  // rows.
  FListeChoix->SetFixedRows(FColonnes.NombreLignesTitre + (AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0));
}

void TListeSelec::SauverColonnes() {}
bool TListeSelec::ChargerColonnes() { return false; }

void TListeSelec::DefinirTris(const std::vector<String>& ALibelles, int32_t AEntree) {
  FComboBoxTri->SetItems(ALibelles);
  FComboBoxTri->SetItemIndex(AEntree);
}

void TListeSelec::SetLibelleTri(const String& ALibelle) { FLabelPar->SetCaption(ALibelle); }
void TListeSelec::AppliquerTrisAuxCurseurs() {}
int32_t TListeSelec::GetColonneFixeTotal() { return 0; }

// Pixels of the frame that content columns cannot use: one line per shown column, then the scroll
// bar plus 3, or 2 without it. Three columns, 1-pixel lines and a 17-pixel bar give 3 + 17 + 3 =
// 23; without the bar, 5.
int32_t TListeSelec::GetLargeurHorsColonnes() {
  TQLSkinListe& l = *FListeChoix;
  int32_t montrees = 0;
  for (int32_t i = 0; i < FColonnes.RangsColonnesVisibles.Nombre(); ++i)
    if (!FColonnes.ColonnesCachees.Contient(FColonnes.RangsColonnesVisibles.GetElement(i))) ++montrees;
  int32_t largeur = montrees * l.ListLineWidth();
  largeur += l.GetBarreVerticaleVisible() ? GetSystemMetricsForDpi(SM_CXVSCROLL, l.CurrentPPI()) + 3 : 2;
  if (AOption(TypeOptionListeSelec::cSelecSansSeparateurColonne)) largeur -= 1;
  // The check column's width is asked for by name, so both the option and the column itself must
  // be present.
  if (AvecCheck() && AvecColonneCheck()) largeur += l.GetLargeurColonne(u"Check") + l.ListLineWidth();
  return largeur;
}

void TListeSelec::AjusterLargeursColonnes(int32_t, bool, int32_t) {}
void TListeSelec::MettreAJourHauteursLignes() {}
void TListeSelec::MettreAJourBoutons() {}
void TListeSelec::MettreAJourControlesParesseux() {}
void TListeSelec::OnTimeoutScroll(TObjet*) {}
bool TListeSelec::EditerCellule(int32_t, int32_t, const TRect&, bool) { return false; }
TRect TListeSelec::RectCelluleElement(int32_t, int32_t) { return {}; }

} // namespace Quorlin
