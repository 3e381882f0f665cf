/*
 * Gives the answers a list gets when a content overrides nothing: yes to selecting, sorting and
 * searching, no to editing and to confirming a deletion, with empty texts and null pictures. Some
 * defaults are built on other hooks, so overriding a basic one such as GetTexteCellule, AvecCoche
 * or CocheBloquee changes them too. Others read the options, row lists and sets of the list they
 * are handed, and keep nothing in the content itself. Out parameters count as much as results:
 * some hooks reset them, others leave the caller's value standing.
 */
#include "ui/listframework/QLContenuSelec.h"

#include "ui/base/QLLabel.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLListeSelec.h"

#include <memory>

namespace Quorlin {

// Overwrites whatever the reference held, so the caller reads nil and not an earlier interface.
void TContenuSelec::GetInterfaceurListe(TRef<IInterfaceurListe>& AInterfaceur) { AInterfaceur = nullptr; }
bool TContenuSelec::IgnorerClicLigne(TListeSelec*, int32_t) { return false; }
void TContenuSelec::GetGenreSelectionCellule(TListeSelec*, int32_t, int32_t, TypeCellSelectKind& AGenre) {
  AGenre = TypeCellSelectKind::ctkRow;
}
// A null list counts as 0 elements; GetEtatCocheGenerale and GetHauteurLigne, by contrast, need a
// list.
int32_t TContenuSelec::GetNombreElements(TListeSelec* AListe) { return AListe ? AListe->NombreElements() : 0; }
// Leaves the flag as received, so the caller must set it before the call, as CocherElements does.
void TContenuSelec::AutoriserSelection(TListeSelec*, int32_t, int32_t, bool&) {}
bool TContenuSelec::EstSelectionnable(TListeSelec*, int32_t, int32_t) { return true; }

// Refused elements are skipped without a message and keep their state: for {2, 5, 7} with 5
// refused, only 2 and 7 are set.
void TContenuSelec::CocherElements(TListeSelec* AListe, TypeEtatCoche AEtat, const std::vector<int32_t>& AElements) {
  for (int32_t e : AElements) {
    bool autorise = EstSelectionnable(AListe, e, -1);
    // Called second, so it has the last word: an override may withdraw what EstSelectionnable
    // granted, or grant what it refused.
    AutoriserSelection(AListe, e, -1, autorise);
    if (autorise) AListe->SetEtatElement(e, int32_t(AEtat), 1, true);
  }
}

void TContenuSelec::GetElementCumul(int32_t, int32_t& AElement) { AElement = 0; }
// The row is zeroed even though the answer is False, so a caller's variable is never left unset.
bool TContenuSelec::GetLigneTableAff(int32_t, uint32_t& ALigne) {
  ALigne = 0;
  return false;
}
bool TContenuSelec::SurChangementSelection(TListeSelec*, bool, bool, std::vector<int32_t>&, std::vector<int32_t>&) {
  return false;
}
// The element alone, 4 giving {4}, so a toggle spreads to no other element.
std::vector<int32_t> TContenuSelec::GetElementsAssocies(int32_t AElement) { return {AElement}; }
bool TContenuSelec::CompleterSelection(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&) { return false; }
TypeEtatCoche TContenuSelec::GetEtatCoche(TListeSelec*, int32_t) { return TypeEtatCoche::cEtatDecoche; }
TypeEtatCoche TContenuSelec::GetEtatCocheGenerale(TListeSelec* AListe) { return AListe->GetEtatCocheGenerale(); }
bool TContenuSelec::AvecCoche(int32_t) { return true; }
bool TContenuSelec::AvecGrandeCoche(int32_t) { return false; }
// Both hooks are virtual: a content that hides or blocks a check need not override this one as
// well.
bool TContenuSelec::EstCocheModifiable(int32_t AElement) { return AvecCoche(AElement) && !CocheBloquee(AElement); }

// Successive clicks go from the initial checks to all the rows, then back to the locked ones.
// Suppose the editable rows are {0, 1, 2}, the checked non-editable ones {3} and the initial
// checks {1, 3}. Unchecked then gives {1, 3}, mixed gives {0, 1, 2, 3} and checked gives {3},
// before the visibility filter.
bool TContenuSelec::GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                             std::vector<int32_t>& AElements) {
  // Element -1 asks about the title's general check, so a content without one answers False here.
  const bool reponse = !AListe->AOption(TypeOptionListeSelec::cSelecSansCocheGenerale) && AvecCoche(-1);
  if (reponse) {
    // A is taken by value, so the list's own rows are not altered; duplicates are not removed.
    auto suivis = [](std::vector<int32_t> A, const std::vector<int32_t>& B) {
      A.insert(A.end(), B.begin(), B.end());
      return A;
    };
    switch (AEtatGeneral) {
    case TypeEtatCoche::cEtatDecoche:
      AElements = AListe->GetLignesDEtatCocheInitial(TypeEtatCoche::cEtatCoche);
      // With no initial check to restore, an unchecked state gives the same rows as a mixed one.
      if (AElements.empty())
        AElements = suivis(AListe->GetLignesCochesEditables(), AListe->GetLignesCocheesNonEditables());
      break;
    case TypeEtatCoche::cEtatCoche:
      // Rows left out lose their check; the checked rows the user cannot edit must therefore be
      // named to stay checked.
      AElements = AListe->GetLignesCocheesNonEditables();
      break;
    case TypeEtatCoche::cEtatMixte:
      AElements = suivis(AListe->GetLignesCochesEditables(), AListe->GetLignesCocheesNonEditables());
      break;
    // Any other state leaves the caller's elements in place, to be filtered below.
    default:
      break;
    }
  }
  // Runs on every path, even when the answer is False: AElements then holds the caller's own
  // elements, filtered, and not a computed set.
  AElements = AListe->FiltrerElementsVisibles(AElements);
  return reponse;
}

bool TContenuSelec::AutoriserDessinCoche(TListeSelec*, int32_t, const TRect&, const TypeOptionsAffichageCellule&,
                                         TCanvas*) {
  return true;
}
void TContenuSelec::SurDeselection(TListeSelec*, int32_t) {}
void TContenuSelec::SurDeploiement(TListeSelec* AListe, int32_t, bool ADeploye) {
  // Only folding clears the selected cells, and only in cell selection mode; deploying keeps them.
  // The null test comes first because AOption is called on the list.
  if (AListe && AListe->AOption(TypeOptionListeSelec::cSelecSelectionCellule) && !ADeploye)
    AListe->ViderCellulesSelectionnees();
}
void TContenuSelec::SurBoutonDeploiement(TListeSelec*, bool) {}
void TContenuSelec::SurClicBoutonCumul(TListeSelec*, int32_t, int32_t, const TRect&) {}
String TContenuSelec::GetHintBoutonCumul(TListeSelec*, int32_t, int32_t) { return {}; }
void TContenuSelec::SurClicTitre(TListeSelec*, TypeLigneTitre, int32_t, TPoint) {}
void TContenuSelec::SurSelectionLignes(TListeSelec*) {}
void TContenuSelec::SurClicCellule(TListeSelec*, int32_t, int32_t, TShiftState, TPoint) {}
void TContenuSelec::SurToucheEnfoncee(TListeSelec*, uint16_t&, TShiftState) {}
bool TContenuSelec::Editer(TListeSelec*, TypeModeEditionSelec, int32_t, int32_t&) { return false; }
bool TContenuSelec::EditerElement(TListeSelec*, int32_t, int32_t&) { return false; }
bool TContenuSelec::AutoriserCreation(TListeSelec*, TObjet*, int32_t) { return true; }
void TContenuSelec::SurEtatValidation(TListeSelec*, TypeEtatValidation) {}
bool TContenuSelec::TraiterException(int32_t, const std::exception&) { return false; }

void TContenuSelec::SignalerSuppressionImpossible(TListeSelec* AListe, const std::vector<int32_t>&) {
  // The text is the box's content: it leaves after the box.
  std::unique_ptr<TQLLabel> texte(Nouveau<TQLLabel>(nullptr));
  texte->SetCaption(Res(QLContenuSelec_RS_SuppressionImpossible));
  std::unique_ptr<TQLInformation> boite(Nouveau<TQLInformation>(nullptr, texte.get()));
  // The box may have no title panel; the message is then shown without this title.
  if (boite->PanelTitre()) boite->PanelTitre()->SetCaption(Res(QLContenuSelec_RS_SuppressionImpossibleTitre));
  (void)AListe;
  boite->Executer(true);
}

// Exactly one element selected and none deselected. Selecting one while deselecting another
// answers False, as do two selected elements.
bool TContenuSelec::ValiderSurDoubleClic(TListeSelec* AListe) {
  return AListe->GetEnsembleSelectionnes().Nombre() == 1 && AListe->GetEnsembleDeselectionnes().EstVide();
}
// AutoriserSuppression may say yes from the list's options alone, but this refusal and the empty
// SupprimerElements mean a content that deletes has to override both.
bool TContenuSelec::ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>&) { return false; }
void TContenuSelec::SupprimerElements(TListeSelec*, const std::vector<int32_t>&) {}
// Any one of the three deletion options is enough, whatever the elements. The message is emptied
// first so that no earlier text is taken for a reason.
bool TContenuSelec::AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>&, String& AMessage) {
  AMessage.clear();
  return AListe->AOption(TypeOptionListeSelec::cSelecSupprPoubelle) ||
         AListe->AOption(TypeOptionListeSelec::cSelecSupprAvecInfoFantome) ||
         AListe->AOption(TypeOptionListeSelec::cSelecSupprSansInfoFantome);
}
bool TContenuSelec::AutoriserDragCreation(TListeSelec* AListe, int32_t, TListCoord) {
  return AListe->AOption(TypeOptionListeSelec::cSelecSupprAvecInfoFantome);
}
void TContenuSelec::SurDragInfos(TListeSelec*, TDragControlQuorlin*, TDragState, TListCoord, TListCoord) {}
String TContenuSelec::GetTitreDrag(TListeSelec*, TListCoord) { return {}; }
void TContenuSelec::SurDrop(TListeSelec*, TDragControlQuorlin*, TDropTargetInfo, TListCoord, TListCoord) {}
bool TContenuSelec::AutoriserDeplacement(TListeSelec*, int32_t, int32_t, bool) { return true; }
// Moves are allowed by AutoriserDeplacement, yet nothing moves until a content overrides this
// hook.
int32_t TContenuSelec::Deplacer(TListeSelec*, int32_t, int32_t) { return -1; }
// Neighbours by number, without bounds: element 0 gives -1 and 1, and the last of 10 gives 8 and
// 10. A caller must check both against the element count.
void TContenuSelec::GetVoisins(TListeSelec*, int32_t AElement, int32_t& APrecedent, int32_t& ASuivant) {
  APrecedent = AElement - 1;
  ASuivant = AElement + 1;
}
int32_t TContenuSelec::RechercherElement(TListeSelec*, const String&) { return -2; }
// Goes through the virtual GetTexteCellule, so a content that supplies cell texts is searched on
// those same texts.
String TContenuSelec::GetTexteRecherche(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  return GetTexteCellule(AListe, ACol, AElement);
}
void TContenuSelec::Trier(TListeSelec*, int32_t, int32_t) {}
bool TContenuSelec::AutoriserTri(TListeSelec*, int32_t, TPoint) { return true; }
bool TContenuSelec::SelectionsCompatibles(TListeSelec*, int32_t, int32_t) { return true; }
String TContenuSelec::GetTexteCellule(TListeSelec*, int32_t, int32_t) { return {}; }
// True lets the cell be drawn with the options exactly as the caller prepared them.
bool TContenuSelec::GetOptionsCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule&) { return true; }
String TContenuSelec::GetTexteTotal(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule&) { return {}; }
TQLPngImage* TContenuSelec::GetImageCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return nullptr;
}
TypeInfoChar TContenuSelec::GetInfoCharCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return {};
}
TQLPngImage* TContenuSelec::GetImageTotal(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return nullptr;
}
THtmlDocument* TContenuSelec::GetDocumentHtml(TListeSelec*, int32_t, int32_t) { return nullptr; }
void TContenuSelec::ApresDessinCellule(TListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&, TCanvas*,
                                       const TRect&) {}
void TContenuSelec::ApresDessinTotal(TListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&, TCanvas*,
                                     const TRect&) {}
void TContenuSelec::DessinerOverlay(TListeSelec*, int32_t, int32_t, const TRect&, TCanvas*, bool, bool) {}
String TContenuSelec::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
String TContenuSelec::GetTitreCourtColonne(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
// AAvecTexte is not written, so the caller's value decides.
TQLPngImage* TContenuSelec::GetImageTitre(TListeSelec*, int32_t, TypeLigneTitre, bool&) { return nullptr; }
TypeInfoChar TContenuSelec::GetInfoCharTitre(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
bool TContenuSelec::GetOptionsTitre(TListeSelec*, TypeLigneTitre, int32_t, TypeOptionsAffichageTitre&) { return true; }
void TContenuSelec::ApresDessinTitre(TListeSelec*, TypeLigneTitre, int32_t, TCanvas*, const TRect&) {}
bool TContenuSelec::EstCelluleEnLectureSeule(TListeSelec*, int32_t, int32_t) { return false; }
bool TContenuSelec::CocheBloquee(int32_t) { return false; }

// Any negative element is read here as a title row, including -1: column 2 with element -1 gives
// that column's title, with element 3 the text of the cell. The check column has no hint.
String TContenuSelec::GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) {
  AForcer = false;
  if (ACol == -1) return {};
  return AElement < 0 ? GetTitreColonne(AListe, ACol, AElement) : GetTexteCellule(AListe, ACol, AElement);
}
String TContenuSelec::GetHintTotal(TListeSelec*, int32_t, int32_t) { return {}; }
String TContenuSelec::GetHintTitre(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
void TContenuSelec::SurDoubleClicTotal(TListeSelec*, int32_t, int32_t) {}
// One height for every element, read from the inner list at each call, so a change of its default
// height is followed.
int32_t TContenuSelec::GetHauteurLigne(TListeSelec* AListe, int32_t, const TypeOptionsAffichageCellule*) {
  return AListe->ListeChoix()->DefaultRowHeight();
}
bool TContenuSelec::AutoriserCalculLargeur(int32_t) { return true; }
// At least one change is needed, in either set: nothing selected and {4} deselected passes, two
// empty sets do not.
bool TContenuSelec::ControlerValidation(TListeSelec*, const std::vector<int32_t>& ASelectionnes,
                                        const std::vector<int32_t>& ADeselectionnes) {
  return !(ASelectionnes.empty() && ADeselectionnes.empty());
}
bool TContenuSelec::EstElementRecherchable(TListeSelec*, int32_t) { return true; }
void TContenuSelec::SurElementTrouve(TListeSelec*, int32_t) {}
bool TContenuSelec::SurHtmlNodeMouseUp(TListeSelec*, int32_t, int32_t, TShiftState, const std::vector<THtmlBlock*>&,
                                       const std::vector<THtmlInLine*>&) {
  return false;
}
// Both flags keep the values the caller gave them.
void TContenuSelec::SurHtmlBeforeBrowse(TListeSelec*, int32_t, int32_t, const String&, bool&, bool&) {}

} // namespace Quorlin
