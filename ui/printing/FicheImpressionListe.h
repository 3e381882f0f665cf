// The print of a list: the list print dialog over the rows the list shows
// (the texts its copy gives), printed on the chosen printer or written to
// a PDF file, a table repeated with its title rows on each page.
#pragma once

#include "ui/list/I_ImpressionListe.h"
#include "ui/list/QLSkinListe.h"
#include "ui/printing/QLSkinImprimanteListeDesign.h"
#include "ui/printing/Rapport.h"

#include <vector>

namespace Quorlin {

struct ISortieFichiersPDF;
class TCanvas;

// The pictures of a printed table's cells, row by row and field by field
// (a row or a field it lacks has none).
using TImagesLignesImprimees = std::vector<std::vector<TImageCelluleExportee>>;

// The fields of one line of the list's tab-separated copy: a field in
// double quotes keeps its tabs and its doubled quotes stand for one.
std::vector<String> ChampsLigneDelimitee(StringView ALigne, char16_t ADelimiteur);

// What the list shows, as its copy gives it: the fields of each row, the
// title rows first (their number in ANombreLignesTitre).
// AImages, when given, receives the pictures the cells show (their glyphs
// and images), field by field.
std::vector<std::vector<String>> LignesImprimablesListe(TQLCustomSkinListe* AListe, int32_t& ANombreLignesTitre,
                                                        TImagesLignesImprimees* AImages = nullptr);

// The widths of a table's columns on a page ALargeur wide: each its
// natural width (its longest text) when they all fit; else each at least
// its least width (its longest word), the room left shared in proportion
// to what each would need more; all shrunk together when even the least
// widths do not fit.
std::vector<int32_t> LargeursColonnesImprimees(const std::vector<int32_t>& ANaturelles,
                                               const std::vector<int32_t>& AMinimales, int32_t ALargeur);
// ATexte cut into lines no wider than ALargeur on ACanvas: at blanks, a
// word too long cut where it no longer fits.
std::vector<String> LignesDansLaLargeur(TCanvas& ACanvas, const String& ATexte, int32_t ALargeur);

// The rows of a list as a table: the title rows at the top of every page,
// then as many rows as the page holds; the columns empty in every row left
// out, the others fitted to the page's width, their texts wrapped.  A
// cell's picture (glyph or image) is printed at its start, the height of a
// line, its text after it; a column that shows pictures is never left out.
class TImprimableListe : public TImprimable {
  QL_CLASSE(TImprimableListe, TImprimable)
public:
  TImprimableListe(TRapport* ARapport, std::vector<std::vector<String>> ALignes, int32_t ANombreLignesTitre,
                   String APolice, int32_t ATaillePolice, TImagesLignesImprimees AImages = {});

  bool ImprimerBloc(TBlocImpression* ABloc, bool ADebutDePage) override;
  void Initialiser() override;
  void Suivant() override;
  bool EstTermine() override;
  void NomDocument(int32_t ANumeroPage, String& ANom) override;

private:
  const TImageCelluleExportee* Image(size_t ALigne, size_t AColonne) const;

  std::vector<std::vector<String>> FLignes;
  TImagesLignesImprimees FImages;
  int32_t FNombreLignesTitre = 0;
  String FPolice;
  int32_t FTaillePolice = 8;
  size_t FSuivante = 0;  // first row of the page to print
  size_t FFinPage = 0;   // first row the page printed did not hold
};

class TFicheImpressionListe : public TQLSkinFormImpression {
  QL_CLASSE(TFicheImpressionListe, TQLSkinFormImpression)
public:
  // ALignes: the rows' fields, the ANombreLignesTitre title rows first;
  // ATitre: the job's and the document's name.
  TFicheImpressionListe(TComponent* AOwner, std::vector<std::vector<String>> ALignes, int32_t ANombreLignesTitre,
                        const String& ATitre, TImagesLignesImprimees AImages = {});

  TQLSkinImprimanteListeDesign* Panneau() const { return FPanneau; }
  // The print on the chosen output (or its preview); errors are told in a
  // box.  True when the output was made.
  bool Imprimer(bool AApercu);
  // The PDF's save dialog; nil: the system's.
  TRef<ISortieFichiersPDF> SortiePDF;

private:
  void AfficherCible();

  TQLSkinImprimanteListeDesign* FPanneau = nullptr;
  std::vector<std::vector<String>> FLignes;
  TImagesLignesImprimees FImages;
  int32_t FNombreLignesTitre = 0;
};

// The factory the program installs for every list.
class TInstanciateurImpressionListe : public TImplemente<TObjetInterfacable, IInstanciateurImpressionListe> {
  QL_CLASSE(TInstanciateurImpressionListe, TObjetInterfacable)
public:
  void ImprimerListe(TQLCustomSkinListe* AListe) override;
};

} // namespace Quorlin
