// The drop-down menu of the vertical bar's export button: the copy of the
// list and of the selection, and, for the developers' structure spy, the
// copy of one grouping level and the switch of the statistics mode.  Its
// level entries are made again at each opening, from the levels the first
// column's rows carry.
#include "ui/list/QLSkinListeExterne.h"

#include "foundation/OptionsLibrairies.h"

#include "ui/controls/QLPopupMenu.h"
#include "ui/list/I_ImpressionListe.h"
#include "ui/list/QLSkinListeStatistiques.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

namespace {

QL_RESSOURCE(QLSkinListeMenuExport, QLSkinListe_RS_ExportCSV, u"Copier dans le presse-papier (format CSV)")
QL_RESSOURCE(QLSkinListeMenuExport, QLSkinListe_RS_ExportSelCSV,
             u"Copier la sélection dans le presse-papier (format CSV)")
QL_RESSOURCE(QLSkinListeMenuExport, QLSkinListe_RS_Imprimer, u"Imprimer...")

const char16_t* const KHintEspion = u"Export, tableur et statistiques";
const char16_t* const KToutesLesLignes = u"Copier toutes les lignes avec les groupements";
const char16_t* const KSansGroupements = u"Copier les lignes sans les groupements";

} // namespace

// Remakes the top-level entries at each call, while the menu object and its OnPopup handler are
// made once. The order of the first two entries matters: OuvrirMenuExport finds the full copy at
// index 0 and the selection copy at index 1.
void TQLCustomSkinListe::ActualiserMenuExport() {
  if (!FAscenseurV) return;
  TQLSkinListeBoutonImage* bouton = FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bExport);
  const bool espion = OptionsLibrairies.EspionStructureQuorlin;
  bouton->SetHint(espion ? String(KHintEspion) : Res(QLSkinListe_RS_ExportCSV));
  if (!MenuExport) {
    MenuExport = Nouveau<TQLPopupMenu>(FAscenseurV);
    MenuExport->OnPopup = [this](TObjet*) { OuvrirMenuExport(); };
  }
  while (MenuExport->Items()->Count() > 0) MenuExport->Items()->Items(0)->Free();
  // A handler set by the screen replaces the built-in copy. Otherwise the entry copies with level
  // -1, but only while it has no sub-entries; once it has some, the choice is left to them.
  TMenuItem* tout = MenuExport->AjouterElement(Res(QLSkinListe_RS_ExportCSV), [this](TObjet* Sender) {
    auto* element = dynamic_cast<TMenuItem*>(Sender);
    if (OnBoutonCSVClick)
      OnBoutonCSVClick(this);
    else if (!element || element->Count() == 0)
      CopierLignes(-1);
  });
  tout->SetTexteRaccourci(u"Ctrl+Shift+C");
  MenuExport->AjouterElement(Res(QLSkinListe_RS_ExportSelCSV), [this](TObjet*) { CopierParClavier(true); })
      ->SetTexteRaccourci(u"Ctrl+C");
  if (InstanciateurImpressionListe)
    MenuExport->AjouterElement(Res(QLSkinListe_RS_Imprimer), [this](TObjet*) { ImprimerListe(); })
        ->SetTexteRaccourci(u"Ctrl+P");
  if (espion) {
    // The caption is fixed when the entry is made, whereas the click tests the window's state
    // again, so the action follows the state at that moment.
    TMenuItem* mode = MenuExport->AjouterElement(Res(FenetreStatistiquesOuverte() ? RS_QuitterModeTableur : RS_ActiverModeTableur),
                                                 [this](TObjet*) {
                                                   if (FenetreStatistiquesOuverte())
                                                     FermerFenetreStatistiques();
                                                   else
                                                     OuvrirModeTableur();
                                                 });
    mode->SetVisible(ModeStatistiquesAutorise || bool(InstanciateurStatistiquesListe));
    EntreeModeTableur = mode;
  }
  bouton->SetPopupMenu(MenuExport);
}

void TQLCustomSkinListe::OuvrirMenuExport() {
  // Sub-entries are not built when the screen handles the copy itself, since the first entry then
  // calls that handler.
  if (!MenuExport || OnBoutonCSVClick || !FListe || MenuExport->Items()->Count() < 2) return;
  // Cleared before the later returns, so that no level from an earlier opening remains when the
  // list has lost its columns or its groups.
  TMenuItem* tout = MenuExport->Items()->Items(0);
  while (tout->Count() > 0) tout->Items(0)->Free();
  if (FListe->ColCount() == 0) return;
  // Set before the spy test, so it applies to every user; either selected rows or selected cells
  // are enough.
  MenuExport->Items()->Items(1)->SetEnabled(FListe->NombreLignesSelectionnees() > 0 ||
                                            !FListe->CellulesSelectionnees.empty());
  if (!OptionsLibrairies.EspionStructureQuorlin) return;
  TAbstractInfoColonne* premiere = FListe->Colonnes[0];
  if (!premiere) return;
  // The levels are collected only when the column holds none; later openings reuse what it keeps.
  if (!premiere->FStatInfosCell || premiere->FStatInfosCell->empty()) {
    FListe->CollecterInfosCellsColonne(0, TypeInfoCellExport::iceStat);
    premiere->FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>(FListe->InfosCellsColonne);
  }
  const std::vector<TypeInfosCell>& stats = *premiere->FStatInfosCell;
  FListe->NiveauxLignes = stats;
  int32_t plusPetit = INT32_MAX, plusGrand = -1;
  // Fixed rows carry no level to offer. If no other row exists, plusGrand stays at -1 and the test
  // after the loop leaves the first entry without sub-entries.
  for (size_t i = size_t(std::max(0, FListe->FixedRows())); i < stats.size(); ++i) {
    plusPetit = std::min(plusPetit, stats[i].Level);
    plusGrand = std::max(plusGrand, stats[i].Level);
  }
  // Sub-entries need a highest level of at least 2 and no negative level.
  if (plusGrand <= 1 || plusPetit < 0) return;
  // The level is captured by value, since the click comes long after this method has returned. A
  // separator gets no click handler, and a negative position means no explicit Insert.
  auto ajouter = [&](const String& ACaption, int32_t ANiveau, int32_t APosition = -1) {
    auto* e = Nouveau<TDrawMenuItem>(tout);
    e->SetCaption(ACaption);
    e->SetTexteInitial(ACaption);
    e->SetTag(ANiveau);
    if (ACaption != u"-") e->OnClick = [this, ANiveau](TObjet*) { CopierLignes(ANiveau); };
    if (APosition >= 0) tout->Insert(APosition, e);
  };
  int32_t boutons = 0;
  for (int32_t s = 0; s < TQLAscenseurVListe::NombreEmplacementsNiveaux; ++s) {
    TQLSkinListeBoutonImage* b = FAscenseurV->BoutonNiveau(s);
    if (!b) continue;
    // The button without totals stands for level 0, as its click does.
    const int32_t niveau =
        b->Tag() == TQLAscenseurVListe::EmplacementSansCumul ? 0 : NombreNiveaux() - b->Tag();
    // Buttons can stand for levels deeper than the rows have: with NombreNiveaux() at 4, tag 1
    // gives level 3, which is skipped when plusGrand is 2.
    if (niveau > plusGrand) continue;
    ajouter(u"Copier les lignes affichées de niveau \"" + b->Hint() + u"\"", niveau);
    ++boutons;
  }
  int32_t nombre = plusGrand;
  // Rows outside the groupings are at level 0 if that level occurs, otherwise at the highest one.
  // Levels 1 to 3 thus copy level 3 here and leave 1 and 2 for the numbered entries; levels 0 to 3
  // copy level 0 and leave 1 to 3.
  if (plusPetit > 0) {
    ajouter(KSansGroupements, plusGrand);
    nombre = plusGrand - 1;
  } else {
    ajouter(KSansGroupements, 0);
  }
  if (boutons > 0) {
    // Both go in at position 0, separator first, so the entry for all rows ends up above it.
    ajouter(u"-", -1, 0);
    ajouter(KToutesLesLignes, -1, 0);
  } else {
    ajouter(KToutesLesLignes, -1);
    ajouter(u"-", -1);
    // Without any button to lend its hint, the levels are named by number.
    for (int32_t n = 1; n <= nombre; ++n) ajouter(u"Copier les lignes affichées de niveau " + IntToStr(n), n);
  }
}

} // namespace Quorlin
