/*
 * Builds ready-made choices on the selection dialog: a content answers the list's questions (text,
 * hint, picture, title check) from arrays or a string list, and the entry points run one dialog
 * over it and hand back the chosen indexes. Each entry point creates the content first, then the
 * dialog under a guard, sets options and sizes, waits, and detaches the content before both go.
 * The dialog can disappear during the wait, so its pointer is read again from the guard
 * afterwards. Both contents share the same two functions for the check in the title.
 */
#include "ui/listframework/QLSelecStd.h"

#include "foundation/Chaine.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

// ---------------------------------------------------------------------------
// The title's check of a fixed element set

TypeEtatCoche EtatCocheTitreSimple(TListeSelec* AListe, int32_t ANombre, const std::function<bool(int32_t)>& ABloquee) {
  // The empty selection is tested before the count, so a list of 0 elements shows unchecked rather
  // than checked.
  const std::vector<int32_t> coches = AListe->GetElementsSelectionnes();
  if (coches.empty()) return TypeEtatCoche::cEtatDecoche;
  // Only the counts are compared, which relies on the selection holding distinct elements of 0 to
  // ANombre - 1.
  if (int32_t(coches.size()) == ANombre) return TypeEtatCoche::cEtatCoche;
  if (ABloquee) {
    // Unselected elements that are locked do not count against a full check. With 4 elements, 0, 1
    // and 3 selected and 2 locked, the answer is checked; were 2 not locked, it would be mixed.
    // The loop stops at the first unselected element that is free.
    const TypeEnsemble<int32_t> ensemble = AListe->GetEnsembleSelectionnes();
    bool toutesBloquees = true;
    for (int32_t e = 0; e < ANombre && toutesBloquees; ++e)
      if (!ensemble.Contient(e) && !ABloquee(e)) toutesBloquees = false;
    if (toutesBloquees) return TypeEtatCoche::cEtatCoche;
  }
  return TypeEtatCoche::cEtatMixte;
}

// Gives the selection wanted after a click, from the state before it: unchecked and mixed both
// lead to everything, checked leads to nothing. With 3 elements, mixed gives 0, 1, 2. Locks are
// not looked at here, and any other state leaves AElements as it came.
void ElementsCocheTitreSimple(int32_t ANombre, TypeEtatCoche AEtat, std::vector<int32_t>& AElements) {
  switch (AEtat) {
    case TypeEtatCoche::cEtatDecoche:
    case TypeEtatCoche::cEtatMixte:
      AElements.clear();
      for (int32_t e = 0; e < ANombre; ++e) AElements.push_back(e);
      break;
    case TypeEtatCoche::cEtatCoche: AElements.clear(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// TContenuSelecEnum

TContenuSelecEnum::TContenuSelecEnum(const std::vector<String>& ALabels, const std::vector<String>& AHints,
                                     const std::vector<TQLPngImage*>& AGraphics,
                                     const std::vector<TypeInfoChar>& AQuorFonts, const String& ATitreCol)
    : FLibelles(ALabels), FHints(AHints), FGraphiques(AGraphics), FQuorFonts(AQuorFonts), FTitreColonne(ATitreCol) {
  // One element with neither picture nor glyph is enough to move the images of the whole list to
  // the right. An index past the end of a shorter array counts as having none, as does a glyph of
  // code 0: 3 labels with 2 pictures and no glyphs end up on the right.
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    const bool image = i < FGraphiques.size() && FGraphiques[i];
    const bool glyphe = i < FQuorFonts.size() && FQuorFonts[i].FCodeChar != 0;
    if (!image && !glyphe) {
      FImagesADroite = true;
      break;
    }
  }
}

// The width is that of the widest single line, not of a whole label, and the picture's width is
// added to each line of its label. If the scaled margin is 10, a line of 120 beside a picture of
// 16 needs 120 + 16 + 10, then 10 more and the part outside the columns.
int32_t TContenuSelecEnum::LargeurNecessaire(TListeSelec* AListe) const {
  TCanvas* canvas = AListe->Grille()->GetCanvasDessin();
  int32_t plusLongue = 0;
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    const TQLPngImage* image = i < FGraphiques.size() ? FGraphiques[i] : nullptr;
    const int32_t imageLargeur = image ? image->Width() + ValeurAuDPI(10) : 0;
    for (const String& ligne : DecouperChaine(FLibelles[i], u"\r\n"))
      plusLongue = std::max(plusLongue, canvas->TextWidth(ligne) + imageLargeur);
  }
  return plusLongue + ValeurAuDPI(10) + AListe->GetLargeurHorsColonnes();
}

// An element out of range gives an empty text.
String TContenuSelecEnum::GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) {
  return AElement >= 0 && size_t(AElement) < FLibelles.size() ? FLibelles[size_t(AElement)] : String();
}

// AForcer is set as soon as the element has an entry, even an empty one; without an entry it keeps
// the caller's value.
String TContenuSelecEnum::GetHintForce(TListeSelec*, int32_t, int32_t AElement, bool& AForcer) {
  if (AElement < 0 || size_t(AElement) >= FHints.size()) return String();
  AForcer = true;
  return FHints[size_t(AElement)];
}

// The alignment is written only when there is a picture to return, so an element without one
// leaves the options untouched.
TQLPngImage* TContenuSelecEnum::GetImageCellule(TListeSelec*, int32_t, int32_t AElement,
                                                TypeOptionsAffichageImageCellule& AOptionsImage) {
  if (AElement < 0 || size_t(AElement) >= FGraphiques.size() || !FGraphiques[size_t(AElement)]) return nullptr;
  AOptionsImage.HAlign = FImagesADroite ? taRightJustify : taLeftJustify;
  return FGraphiques[size_t(AElement)];
}

// Unlike a missing picture, an entry of code 0 is still returned with its alignment; only an index
// out of range gives the default value.
TypeInfoChar TContenuSelecEnum::GetInfoCharCellule(TListeSelec*, int32_t, int32_t AElement,
                                                   TypeOptionsAffichageImageCellule& AOptionsImage) {
  if (AElement < 0 || size_t(AElement) >= FQuorFonts.size()) return TypeInfoChar();
  AOptionsImage.HAlign = FImagesADroite ? taRightJustify : taLeftJustify;
  return FQuorFonts[size_t(AElement)];
}

String TContenuSelecEnum::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) { return FTitreColonne; }

TypeEtatCoche TContenuSelecEnum::GetEtatCocheGenerale(TListeSelec* AListe) {
  return EtatCocheTitreSimple(AListe, Nombre(), [this](int32_t e) { return CocheBloquee(e); });
}

bool TContenuSelecEnum::GetElementsCocheGenerale(TListeSelec*, TypeEtatCoche AEtatGeneral,
                                                 std::vector<int32_t>& AElements) {
  ElementsCocheTitreSimple(Nombre(), AEtatGeneral, AElements);
  return true;
}

// ---------------------------------------------------------------------------
// TContenuSelecStrings

String TContenuSelecStrings::GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) {
  // The line is read from the caller's vector at each call, and at() throws on an index out of
  // range where the other content returns an empty text.
  return FStrings->at(size_t(AElement));
}

TypeEtatCoche TContenuSelecStrings::GetEtatCocheGenerale(TListeSelec* AListe) {
  // Without a lock test, only a full selection shows as checked.
  return EtatCocheTitreSimple(AListe, int32_t(FStrings->size()), nullptr);
}

bool TContenuSelecStrings::GetElementsCocheGenerale(TListeSelec*, TypeEtatCoche AEtatGeneral,
                                                    std::vector<int32_t>& AElements) {
  ElementsCocheTitreSimple(int32_t(FStrings->size()), AEtatGeneral, AElements);
  return true;
}

// ---------------------------------------------------------------------------
// TSaisieStd

namespace {

// The dialog freed whatever the way out, unless it went by itself.
struct TDialogueSelec {
  explicit TDialogueSelec(TQLSelec* A) : Fiche(A) {}
  ~TDialogueSelec() {
    // The weak pointer is null once the dialog has gone, which prevents a second free.
    if (TQLSelec* f = Fiche.Get()) f->Free();
  }
  // A copy would free the dialog at the end of its own scope while the first guard still serves
  // it.
  TDialogueSelec(const TDialogueSelec&) = delete;
  TDialogueSelec& operator=(const TDialogueSelec&) = delete;
  TPointeurFaible<TQLSelec> Fiche;
};

} // namespace

int32_t TSaisieStd::SaisirEnumeration(const String& ATitre, const std::vector<String>& ALabels,
                                      const std::vector<String>& AHints, const std::vector<TQLPngImage*>& AGraphics,
                                      const std::vector<TypeInfoChar>& AQuorFonts, int32_t ADefaut,
                                      int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                      TypeOptionsListeSelec AOptionsListe, const TRect& ARectProtege,
                                      TControl* AControleParallele) {
  // The position is written back into this copy, which keeps the caller's rectangle unchanged.
  TRect r = ARectProtege;
  return SaisirEnumerationAvecRetourPosition(ATitre, ALabels, AHints, AGraphics, AQuorFonts, ADefaut, AAnnulation,
                                             AOptionsFiche, AOptionsListe, r, AControleParallele);
}

int32_t TSaisieStd::SaisirEnumerationAvecRetourPosition(
    const String& ATitre, const std::vector<String>& ALabels, const std::vector<String>& AHints,
    const std::vector<TQLPngImage*>& AGraphics, const std::vector<TypeInfoChar>& AQuorFonts, int32_t ADefaut,
    int32_t AAnnulation, TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
    TControl* AControleParallele) {
  // Declared before the guard, the content is destroyed after the dialog that uses it.
  auto contenu = std::make_unique<TContenuSelecEnum>(ALabels, AHints, AGraphics, AQuorFonts, String());
  TDialogueSelec dialogue(TQLSelec::CreateSurRect(ATitre, ARectProtege));
  TQLSelec* f = dialogue.Fiche.Get();
  if (AControleParallele) f->SetControleParallele(AControleParallele, alTop, true);
  // The entry point frees its content itself.
  AOptionsFiche.Exclure(TypeOptionSelec::cSelecDetruireContenu);
  const int32_t r = f->ExecuterEnum(contenu.get(), contenu->Nombre(), ADefaut, AAnnulation, AOptionsFiche,
                                    AOptionsListe, contenu->LargeurNecessaire(f->Liste()));
  // When the dialog has gone during the wait, the result still stands and ARectProtege stays as it
  // was given.
  if ((f = dialogue.Fiche.Get()) != nullptr) {
    // Opened at (right + 5, bottom + 5), the next dialog stands where this one was.
    TRect moniteur = Screen ? Screen->WorkAreaRect() : TRect();
    if (Screen && Application && Application->MainForm())
      moniteur = Screen->WorkAreaRectDe(Application->MainForm()->BoundsRect());
    // Read before the guard frees the dialog. Left at (300, 200) in a work area starting at (0,
    // 0), it gives (0, 0, 295, 195), and 295 + 5, 195 + 5 leads back to the same place.
    ARectProtege = Rect(moniteur.Left, moniteur.Top, f->Left() - 5, f->Top() - 5);
    f->Liste()->DetacherContenu();
  }
  return r;
}

std::vector<int32_t> TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
    const String& ATitre, const std::vector<String>& ALabels, const std::vector<String>& AHints,
    const std::vector<TQLPngImage*>& AGraphics, const std::vector<TypeInfoChar>& AQuorFonts,
    const std::vector<int32_t>& ASelection, const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche,
    TypeOptionsListeSelec AOptionsListe, const String& ATitreCol, TControl* AControleParallele,
    TModalResult& AModalResult) {
  auto contenu = std::make_unique<TContenuSelecEnum>(ALabels, AHints, AGraphics, AQuorFonts, ATitreCol);
  TDialogueSelec dialogue(TQLSelec::CreateSurRect(ATitre, ARectProtege));
  TQLSelec* f = dialogue.Fiche.Get();
  TListeSelec* liste = f->Liste();
  if (!ATitreCol.empty()) liste->SetNombreLignesFixes(1);
  // Several elements can be chosen whatever options the caller passed.
  AOptionsListe.Inclure(TypeOptionListeSelec::cSelecAvecMultiSelection);
  const int32_t w = contenu->LargeurNecessaire(liste);
  // The column width is given in units of ADimension(1) pixels, hence the division, and the
  // minimum of 1 avoids dividing by zero. It rounds down: 301 pixels at 2 per unit give 150.
  const int32_t pixel = std::max(1, liste->ListeChoix()->ADimension(1));
  liste->DefinirColonnes({0}, {w / pixel}, {});
  // The list takes the width actually stored for column 0, not w, which the rounding may have
  // changed. The absolute value allows for a negative entry; with no entry the list keeps its
  // width.
  const auto largeur = liste->FColonnes.LargeursColonnes.find(0);
  if (largeur != liste->FColonnes.LargeursColonnes.end()) liste->SetWidth(std::abs(largeur->second));
  f->SetControleParallele(AControleParallele, alTop, true);
  AOptionsFiche.Exclure(TypeOptionSelec::cSelecDetruireContenu);
  std::vector<int32_t> r =
      f->ExecuterSimple(contenu.get(), contenu->Nombre(), ASelection, AModalResult, AOptionsFiche, AOptionsListe);
  if ((f = dialogue.Fiche.Get()) != nullptr) f->Liste()->DetacherContenu();
  // Only a cancel empties the result here; after any other modal result the elements are returned
  // as ExecuterSimple gave them, and AModalResult tells the cases apart.
  if (AModalResult == mrCancel) r.clear();
  return r;
}

} // namespace Quorlin
