// Ready-made pickers on the selection dialog: TSaisieStd shows a fixed list
// of labelled elements and returns the choice, one element
// (SaisirEnumeration) or several (SaisirEnumerationsAvecRetourModalResult).
// Their contents: TContenuSelecEnum (labels, hints, pictures and glyphs as
// parallel arrays; a label may hold several lines separated by CR LF) and
// TContenuSelecStrings (the lines of a string list).  Both accept every
// validation.
#pragma once

#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLSelec.h"

#include <vector>

namespace Quorlin {

class TControl;
class TQLPngImage;

class TContenuSelecEnum : public TContenuSelecSimple {
  QL_CLASSE(TContenuSelecEnum, TContenuSelecSimple)
public:
  // Pictures are not owned; the arrays after the labels may be shorter.
  TContenuSelecEnum(const std::vector<String>& ALabels, const std::vector<String>& AHints,
                    const std::vector<TQLPngImage*>& AGraphics, const std::vector<TypeInfoChar>& AQuorFonts,
                    const String& ATitreCol);

  int32_t Nombre() const { return int32_t(FLibelles.size()); }
  // The longest line of the labels (with its picture) and the list's width
  // outside its columns.
  int32_t LargeurNecessaire(TListeSelec* AListe) const;
  // Pictures and glyphs stand right of the texts when some element has none.
  bool ImagesADroite() const { return FImagesADroite; }

  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  String GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) override;
  TQLPngImage* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptionsImage) override;
  TypeInfoChar GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                  TypeOptionsAffichageImageCellule& AOptionsImage) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  TypeEtatCoche GetEtatCocheGenerale(TListeSelec* AListe) override;
  bool GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                std::vector<int32_t>& AElements) override;

private:
  std::vector<String> FLibelles;
  std::vector<String> FHints;
  std::vector<TQLPngImage*> FGraphiques;
  std::vector<TypeInfoChar> FQuorFonts;
  String FTitreColonne;
  bool FImagesADroite = false;
};

class TContenuSelecStrings : public TContenuSelecSimple {
  QL_CLASSE(TContenuSelecStrings, TContenuSelecSimple)
public:
  // The lines are not copied: they must outlive the content.
  TContenuSelecStrings(const std::vector<String>* AStrings, const String& ATitre)
      : FStrings(AStrings), FTitre(ATitre) {}
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  String GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) override { return FTitre; }
  TypeEtatCoche GetEtatCocheGenerale(TListeSelec* AListe) override;
  bool GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                std::vector<int32_t>& AElements) override;

private:
  const std::vector<String>* FStrings;
  String FTitre;
};

// The state of the title's check over n elements: none, all (or all but
// locked ones), or some; and what a click on it checks.
TypeEtatCoche EtatCocheTitreSimple(TListeSelec* AListe, int32_t ANombre, const std::function<bool(int32_t)>& ABloquee);
void ElementsCocheTitreSimple(int32_t ANombre, TypeEtatCoche AEtat, std::vector<int32_t>& AElements);

class TSaisieStd {
public:
  // ARectProtege is not changed.
  static int32_t SaisirEnumeration(const String& ATitre, const std::vector<String>& ALabels,
                                   const std::vector<String>& AHints, const std::vector<TQLPngImage*>& AGraphics,
                                   const std::vector<TypeInfoChar>& AQuorFonts, int32_t ADefaut, int32_t AAnnulation,
                                   TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe,
                                   const TRect& ARectProtege, TControl* AControleParallele);
  // ARectProtege comes back as the rectangle that opens the next dialog
  // where this one was left.
  static int32_t SaisirEnumerationAvecRetourPosition(const String& ATitre, const std::vector<String>& ALabels,
                                                     const std::vector<String>& AHints,
                                                     const std::vector<TQLPngImage*>& AGraphics,
                                                     const std::vector<TypeInfoChar>& AQuorFonts, int32_t ADefaut,
                                                     int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                                     TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
                                                     TControl* AControleParallele);
  // The chosen elements, ascending; empty and 2 when cancelled.
  static std::vector<int32_t> SaisirEnumerationsAvecRetourModalResult(
      const String& ATitre, const std::vector<String>& ALabels, const std::vector<String>& AHints,
      const std::vector<TQLPngImage*>& AGraphics, const std::vector<TypeInfoChar>& AQuorFonts,
      const std::vector<int32_t>& ASelection, const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche,
      TypeOptionsListeSelec AOptionsListe, const String& ATitreCol, TControl* AControleParallele,
      TModalResult& AModalResult);
};

} // namespace Quorlin
