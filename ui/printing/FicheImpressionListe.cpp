/*
 * Reads the rows a list shows, offers the output choices in a dialog and lays the rows out as a
 * table, page by page. ImprimerListe gathers rows and pictures and opens the dialog; each Imprimer
 * call then builds a new report with a TImprimableListe holding its own copy of them. Two row
 * indexes carry the paging: ImprimerBloc draws from FSuivante and leaves FFinPage after the last
 * row drawn, Suivant moves FSuivante there, and EstTermine compares it with the row count. Suivant
 * must come after ImprimerBloc, or the same rows are printed again.
 */
#include "ui/printing/FicheImpressionListe.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImprimante.h"
#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/DessinImp.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/FicheDialogueImprimante.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_Titre, u"Impression de la liste")
QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_ListeEnregistree_S,
             u"La liste a été enregistrée dans le fichier «\u00A0%s\u00A0».")
QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_AucuneImprimante,
             u"Aucune imprimante n'est installée sur ce poste : choisissez «\u00A0PDF\u00A0» pour enregistrer la liste.")
QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_Liste, u"Liste")
QL_RESSOURCE(FicheImpressionListe, FicheImpressionListe_RS_EnregistrerLaListe, u"Enregistrer la liste en PDF")

std::vector<String> ChampsLigneDelimitee(StringView ALigne, char16_t ADelimiteur) {
  // One field exists from the start, so an empty line gives one empty field and a trailing
  // delimiter gives an empty last field. With a comma as delimiter, a,"b,""c" gives two fields, a
  // and b,"c.
  std::vector<String> champs(1);
  bool entreGuillemets = false;
  for (size_t i = 0; i < ALigne.size(); ++i) {
    const char16_t c = ALigne[i];
    if (entreGuillemets) {
      if (c != u'"') {
        champs.back() += c;
      } else if (i + 1 < ALigne.size() && ALigne[i + 1] == u'"') {
        champs.back() += u'"';
        // The second quote of the pair is stepped over, else the next turn would take it for the
        // closing quote.
        ++i;
      } else {
        entreGuillemets = false;
      }
    } else if (c == ADelimiteur) {
      champs.emplace_back();
    } else if (c == u'"' && champs.back().empty()) {
      // A quote opens a quoted field only while the field is still empty; further on it is an
      // ordinary character, so 5"x keeps its quote.
      entreGuillemets = true;
    } else {
      champs.back() += c;
    }
  }
  return champs;
}

// --- TImprimableListe -------------------------------------------------------------------------

TImprimableListe::TImprimableListe(TRapport* ARapport, std::vector<std::vector<String>> ALignes,
                                   int32_t ANombreLignesTitre, String APolice, int32_t ATaillePolice,
                                   TImagesLignesImprimees AImages)
    : TImprimable(ARapport), FLignes(std::move(ALignes)), FImages(std::move(AImages)),
      FNombreLignesTitre(std::clamp(ANombreLignesTitre, 0, int32_t(FLignes.size()))), FPolice(std::move(APolice)),
      FTaillePolice(ATaillePolice > 0 ? ATaillePolice : 8) {
  // The title count is clamped to the rows held, which works because FLignes is declared, and so
  // filled, before it. Both indexes thus start on the first row after the titles, or at the end
  // when there is none.
  FSuivante = FFinPage = size_t(FNombreLignesTitre);
}

// Null stands for a row or column beyond the pictures held as well as for an empty picture, so
// callers test one pointer. FImages may be shorter than FLignes.
const TImageCelluleExportee* TImprimableListe::Image(size_t ALigne, size_t AColonne) const {
  if (ALigne >= FImages.size() || AColonne >= FImages[ALigne].size()) return nullptr;
  const TImageCelluleExportee& i = FImages[ALigne][AColonne];
  return i.Vide() ? nullptr : &i;
}

// Goes back to the first row after the titles, so the same printable can be run through again from
// the start.
void TImprimableListe::Initialiser() {
  TImprimable::Initialiser();
  FSuivante = FFinPage = size_t(FNombreLignesTitre);
}

// AMinimales must have at least as many entries as ANaturelles. For natural widths 100 and 300,
// least widths 50 and 100 and a page of 250, 100 is left to share for a need of 250: the columns
// get 50 + 20 = 70 and 100 + 80 = 180.
std::vector<int32_t> LargeursColonnesImprimees(const std::vector<int32_t>& ANaturelles,
                                               const std::vector<int32_t>& AMinimales, int32_t ALargeur) {
  int64_t naturel = 0, minimal = 0;
  for (size_t c = 0; c < ANaturelles.size(); ++c) {
    naturel += ANaturelles[c];
    // A least width above the natural one is brought down to it, so that no column's need is
    // negative when the room is shared.
    minimal += std::min(AMinimales[c], ANaturelles[c]);
  }
  std::vector<int32_t> largeurs = ANaturelles;
  // A table narrower than the page is not stretched.
  if (naturel <= ALargeur || naturel <= 0) return largeurs;
  // Least widths of 200 and 300 on a page of 400 become 160 and 240. The divisions round down, so
  // the total does not pass the page's width.
  if (minimal >= ALargeur) {
    // Not even the longest words fit: all shrunk together.
    for (size_t c = 0; c < largeurs.size(); ++c)
      largeurs[c] = int32_t(int64_t(std::min(AMinimales[c], ANaturelles[c])) * ALargeur / std::max<int64_t>(1, minimal));
    return largeurs;
  }
  // Each column keeps its longest word; the room left goes to what each
  // would need more, in proportion.
  const int64_t reste = ALargeur - minimal, besoin = naturel - minimal;
  // Here the least widths total less than the page and the natural ones more, so the room left is
  // smaller than the need and no column passes its natural width.
  for (size_t c = 0; c < largeurs.size(); ++c) {
    const int32_t m = std::min(AMinimales[c], ANaturelles[c]);
    largeurs[c] = m + int32_t(int64_t(ANaturelles[c] - m) * reste / std::max<int64_t>(1, besoin));
  }
  return largeurs;
}

// Fills each line with as many words as fit, measured in the canvas's current font, which the
// caller must set first. Runs of blanks count as one, and blanks at either end are dropped.
std::vector<String> LignesDansLaLargeur(TCanvas& ACanvas, const String& ATexte, int32_t ALargeur) {
  std::vector<String> lignes;
  String ligne;
  const auto tient = [&](const String& T) { return ACanvas.TextWidth(T) <= ALargeur; };
  size_t i = 0;
  while (i < ATexte.size()) {
    size_t fin = ATexte.find(u' ', i);
    if (fin == String::npos) fin = ATexte.size();
    String mot = ATexte.substr(i, fin - i);
    i = fin + 1;
    if (mot.empty()) continue;
    const String essai = ligne.empty() ? mot : ligne + u" " + mot;
    if (tient(essai)) {
      ligne = essai;
      continue;
    }
    if (!ligne.empty()) lignes.push_back(ligne);
    ligne.clear();
    // A word longer than the column is cut where it no longer fits.
    while (!tient(mot) && mot.size() > 1) {
      // At least one character is taken even when it does not fit, so the loop moves on whatever
      // the width. The whole word having failed the test, the cut stops before its end and
      // something remains.
      size_t n = 1;
      while (n < mot.size() && tient(mot.substr(0, n + 1))) ++n;
      lignes.push_back(mot.substr(0, n));
      mot.erase(0, n);
    }
    // The rest of a cut word opens the next line, where the following words may still join it.
    ligne = mot;
  }
  // An empty text still gives one empty line, so callers have at least one line per cell.
  if (!ligne.empty() || lignes.empty()) lignes.push_back(ligne);
  return lignes;
}

// Measures the whole table again for each page, title rows and rows of other pages included, so
// that pages of the same width get the same columns. The font must be set before any measure, as
// the line height, margins and picture widths derive from it.
bool TImprimableListe::ImprimerBloc(TBlocImpression* ABloc, bool) {
  TCanvas* canvas = ABloc->Canvas();
  const TRect zone = ABloc->Rect();
  canvas->Font()->SetName(FPolice.empty() ? String(u"Arial") : FPolice);
  canvas->Font()->SetSize(FTaillePolice);
  canvas->Brush()->SetStyle(bsClear);
  const int32_t hauteurTexte = canvas->TextHeight(u"Hg");
  const int32_t marge = std::max(1, hauteurTexte / 4);
  // A cell's picture: a square of a line's height for a glyph, an image
  // that high at its own proportions.
  const auto largeurImage = [&](const TImageCelluleExportee* AImage) -> int32_t {
    if (!AImage) return 0;
    if (AImage->Image && AImage->Image->Height() > 0)
      return std::max(1, int32_t(int64_t(AImage->Image->Width()) * hauteurTexte / AImage->Image->Height()));
    return hauteurTexte;
  };
  // The columns printed: a column that holds nothing in any row (its title
  // aside), neither text nor picture, is left out, the page's room going to
  // the others.
  size_t colonnes = 0;
  // Rows may hold different numbers of fields; the longest sets how many columns are examined.
  for (const auto& l : FLignes) colonnes = std::max(colonnes, l.size());
  std::vector<size_t> imprimees;
  for (size_t c = 0; c < colonnes; ++c) {
    // With title rows alone there is nothing to judge a column by, so all are kept.
    bool pleine = FLignes.size() <= size_t(FNombreLignesTitre);
    for (size_t r = size_t(FNombreLignesTitre); r < FLignes.size() && !pleine; ++r)
      pleine = (c < FLignes[r].size() && !Trim(FLignes[r][c]).empty()) || Image(r, c);
    if (pleine) imprimees.push_back(c);
  }
  // Each column as wide as its longest text, or, when the table is wider
  // than the page, at least as wide as its longest word, the texts then
  // wrapped on several lines.
  std::vector<int32_t> naturelles(imprimees.size(), 0), minimales(imprimees.size(), 0);
  for (size_t r = 0; r < FLignes.size(); ++r) {
    // Title rows are measured in bold because they are printed in bold; the regular style could
    // make their columns too narrow.
    canvas->Font()->SetStyle(r < size_t(FNombreLignesTitre) ? TFontStyles{fsBold} : TFontStyles{});
    for (size_t i = 0; i < imprimees.size(); ++i) {
      if (imprimees[i] >= FLignes[r].size()) continue;
      const String& texte = FLignes[r][imprimees[i]];
      const int32_t image = largeurImage(Image(r, imprimees[i]));
      const int32_t avant = image > 0 ? image + (texte.empty() ? 0 : marge) : 0;
      naturelles[i] = std::max(naturelles[i], avant + canvas->TextWidth(texte) + 2 * marge);
      // The bound includes the text's length so that an empty text gets one turn, which counts its
      // picture and margins in the least width.
      for (size_t debut = 0; debut <= texte.size();) {
        size_t fin = texte.find(u' ', debut);
        if (fin == String::npos) fin = texte.size();
        // The picture's room is added to each word, not just the first, since every line of the
        // cell starts to the right of the picture.
        minimales[i] =
            std::max(minimales[i], avant + canvas->TextWidth(texte.substr(debut, fin - debut)) + 2 * marge);
        debut = fin + 1;
      }
    }
  }
  // From here on, widths and cells follow the positions in imprimees, which gives back the
  // original column where a row or picture is looked up.
  const std::vector<int32_t> largeurs = LargeursColonnesImprimees(naturelles, minimales, zone.Width());

  // Top of the next row, moved down by imprimerLigne; the page-full test relies on it.
  int32_t y = zone.Top;
  // The row's cells cut into lines; its height, that of its longest cell.
  // The room a cell's picture takes before its text.
  const auto avantTexte = [&](size_t ALigne, size_t AIndice, const String& ATexte) {
    const int32_t image = largeurImage(Image(ALigne, imprimees[AIndice]));
    // In a shrunk column the picture's room stops at the width between the margins, so it cannot
    // push into the next column.
    return image > 0 ? std::min(image + (ATexte.empty() ? 0 : marge), std::max(0, largeurs[AIndice] - 2 * marge)) : 0;
  };
  // Cutting and drawing are separate so that a row's height is known before it is placed. The
  // style is set here too, as the cut depends on measured widths.
  const auto decouper = [&](size_t ALigne, bool ATitre, int32_t& AHauteur) {
    const std::vector<String>& ligne = FLignes[ALigne];
    canvas->Font()->SetStyle(ATitre ? TFontStyles{fsBold} : TFontStyles{});
    std::vector<std::vector<String>> cellules(imprimees.size());
    size_t lignes = 1;
    for (size_t i = 0; i < imprimees.size(); ++i) {
      const String texte = imprimees[i] < ligne.size() ? ligne[imprimees[i]] : String();
      const int32_t avant = avantTexte(ALigne, i, texte);
      cellules[i] = LignesDansLaLargeur(*canvas, texte, std::max(1, largeurs[i] - 2 * marge - avant));
      lignes = std::max(lignes, cellules[i].size());
    }
    // Three lines of 40 with a margin of 10 make a row 130 high.
    AHauteur = int32_t(lignes) * hauteurTexte + marge;
    return cellules;
  };
  const auto imprimerLigne = [&](size_t ALigne, const std::vector<std::vector<String>>& ACellules, bool ATitre,
                                 int32_t AHauteur) {
    canvas->Font()->SetStyle(ATitre ? TFontStyles{fsBold} : TFontStyles{});
    int32_t x = zone.Left;
    for (size_t i = 0; i < ACellules.size(); ++i) {
      const TRect cellule{x, y, x + largeurs[i], y + AHauteur};
      const String texte = ACellules[i].empty() ? String() : ACellules[i].front();
      const int32_t avant = avantTexte(ALigne, i, texte);
      if (const TImageCelluleExportee* image = Image(ALigne, imprimees[i])) {
        // The smaller of the two widths leaves out the gap before the text, and narrows the
        // picture when its column was shrunk.
        const TRect place{x + marge, y + marge / 2, x + marge + std::min(avant, largeurImage(image)),
                          y + marge / 2 + hauteurTexte};
        if (image->Image) {
          TDessinImp::DessinerImageSurCanvas(*canvas, place, image->Image.get(), false, clWhite);
        } else {
          const TColor couleur = canvas->Font()->Color();
          canvas->Font()->SetColor(clBlack);
          DessinerInfoChar(*canvas, place, image->Glyphe, taCenter, taVerticalCenter, clWhite);
          canvas->Font()->SetColor(couleur);
          // The font is set again in full, so the text does not depend on what drawing the glyph
          // left on the canvas.
          canvas->Font()->SetName(FPolice.empty() ? String(u"Arial") : FPolice);
          canvas->Font()->SetSize(FTaillePolice);
          canvas->Font()->SetStyle(ATitre ? TFontStyles{fsBold} : TFontStyles{});
        }
        canvas->Brush()->SetStyle(bsClear);
      }
      for (size_t l = 0; l < ACellules[i].size(); ++l)
        canvas->TextRect(cellule, x + marge + avant, y + marge / 2 + int32_t(l) * hauteurTexte, ACellules[i][l]);
      x += largeurs[i];
    }
    y += AHauteur;
    // By now x is the table's right edge, so the rule under the row spans the printed columns and
    // not the whole page.
    canvas->MoveTo(zone.Left, y);
    canvas->LineTo(x, y);
  };
  // The titles are drawn without testing the page's bottom; the rows start at the height they
  // leave.
  for (int32_t r = 0; r < FNombreLignesTitre; ++r) {
    int32_t h = 0;
    const auto cellules = decouper(size_t(r), true, h);
    imprimerLigne(size_t(r), cellules, true, h);
  }
  // Starting from FSuivante makes a page repeatable: printed twice without Suivant between, it
  // shows the same rows.
  FFinPage = FSuivante;
  // At least one row per page, whatever the page's height.
  while (FFinPage < FLignes.size()) {
    int32_t h = 0;
    const auto cellules = decouper(FFinPage, false, h);
    // A row is moved whole to the next page, not split. The page's first row escapes the test:
    // were it refused, FFinPage would stay on FSuivante and the print would never end.
    if (FFinPage != FSuivante && y + h > zone.Bottom) break;
    imprimerLigne(FFinPage, cellules, false, h);
    ++FFinPage;
  }
  return true;
}

void TImprimableListe::Suivant() { FSuivante = FFinPage; }

// True at once for a table that holds title rows alone.
bool TImprimableListe::EstTermine() { return FSuivante >= FLignes.size(); }

void TImprimableListe::NomDocument(int32_t, String& ANom) {
  if (Rapport) ANom = Rapport->Options()->NomDuJob;
}

// --- TFicheImpressionListe --------------------------------------------------------------------

std::vector<std::vector<String>> LignesImprimablesListe(TQLCustomSkinListe* AListe, int32_t& ANombreLignesTitre,
                                                        TImagesLignesImprimees* AImages) {
  std::vector<std::vector<String>> lignes;
  ANombreLignesTitre = 0;
  if (AImages) AImages->clear();
  // Without a list or its grid the result is empty, with no title rows and the pictures cleared.
  TQuorlinListe* grille = AListe ? AListe->Liste() : nullptr;
  if (!grille) return lignes;
  // The creation row is no row of the list.
  const bool avecCreation = grille->OrvikOptions().Contient(TOrvikOption::AvecCreation) && grille->FixedRows() > 0;
  // The creation row is counted among the fixed rows, so two fixed rows leave one title row. The
  // test on FixedRows above keeps the count from falling below zero.
  ANombreLignesTitre = avecCreation ? grille->FixedRows() - 1 : grille->FixedRows();
  for (const String& ligne : grille->ExporterLignes(u'\t', AListe->SurAccederHint, -1, false, false, AImages))
    lignes.push_back(ChampsLigneDelimitee(ligne, u'\t'));
  return lignes;
}

TFicheImpressionListe::TFicheImpressionListe(TComponent* AOwner, std::vector<std::vector<String>> ALignes,
                                             int32_t ANombreLignesTitre, const String& ATitre,
                                             TImagesLignesImprimees AImages)
    : TQLSkinFormImpression(AOwner, ATitre, TRef<IInterface>()), FLignes(std::move(ALignes)), FImages(std::move(AImages)),
      FNombreLignesTitre(ANombreLignesTitre) {
  SetName(u"FicheImpressionListe");
  SetCaption(Res(FicheImpressionListe_RS_Titre));
  SetPosition(poMainFormCenter);
  SetClientWidth(640);

  FPanneau = Nouveau<TQLSkinImprimanteListeDesign>(this);
  FPanneau->SetParent(this);
  FPanneau->SetBounds(0, 0, 640, 400);
  // The whole list, on the printer or in a PDF file; only the choices the
  // print applies are offered.
  FPanneau->SetAvecChoixDonnees(false);
  FPanneau->SetAvecChoixMarges(false);
  FPanneau->SetAvecChoixInfosPageTitreDePage(false);
  FPanneau->SetAvecChoixInfosPagePiedDePage(false);
  for (TControl* c : std::initializer_list<TControl*>{
           FPanneau->RBSortieEmail, FPanneau->RBSortieIcal, FPanneau->RBSortieMaileva, FPanneau->LabelFormat,
           FPanneau->ELabelFormat, FPanneau->LabelCopies, FPanneau->ELabelCopies, FPanneau->CopiesTriees,
           FPanneau->ImpressionNoirEtBlanc, FPanneau->PDFPanelOptions,
           FPanneau->PDFPanelFormat, FPanneau->AvecNomBase, FPanneau->ImpressionNomEtablissement})
    if (c) c->SetVisible(false);
  // Both outputs share one handler, which reads the buttons' state itself.
  FPanneau->RBSortieImprimante->OnClick = [this](TObjet*) { AfficherCible(); };
  FPanneau->RBSortiePDF->OnClick = [this](TObjet*) { AfficherCible(); };
  // "Configuration": the printer among the system's, its paper and copies.
  FPanneau->BoutonImprimante->OnClick = [this](TObjet*) {
    auto* dialogue = Nouveau<TFicheDialogueImprimante>(this, TImprimante::Printer());
    if (dialogue->Executer()) {
      FPanneau->LabelImp2->SetCaption(TImprimante::Printer().Nom());
      FPanneau->LabelImp2->SetHint(TImprimante::Printer().Nom());
    }
    // Freed only after Executer has returned, whether or not the user confirmed.
    dialogue->Free();
    AfficherCible();
  };
  // Without a printer only the PDF can be made: the dialog opens on it.
  (TImprimante::Printer().Existe() ? FPanneau->RBSortieImprimante : FPanneau->RBSortiePDF)->SetChecked(true);
  FPanneau->Portrait->SetChecked(true);
  FPanneau->ImpressionDateEtHeure->SetChecked(true);
  FPanneau->ImpressionNumeroPage->SetChecked(true);
  FPanneau->BoutonPrint->OnClick = [this](TObjet*) {
    // A print that fails or is given up leaves the dialog open, so the user can change a choice
    // and try again.
    if (Imprimer(false)) SetModalResult(mrOk);
  };
  FPanneau->BoutonPreview->OnClick = [this](TObjet*) { Imprimer(true); };
  FPanneau->BoutonQuitter->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FPanneau->Loaded();
  // Called directly so that the first layout does not depend on a click, and after the choices
  // above are hidden, since it measures what is visible.
  AfficherCible();
  PosterMiseEnPage();
}

// Fits the output box, the window and the print button to the chosen output. It runs at opening,
// on a change of output and after the printer dialog.
void TFicheImpressionListe::AfficherCible() {
  const bool pdf = FPanneau->RBSortiePDF->GetChecked();
  FPanneau->PanelImprimante->SetVisible(!pdf);
  // The PDF's options are not offered here: its empty area is not shown,
  // the output's box holding its choice alone.
  FPanneau->PanelPDF->SetVisible(false);
  for (TControl* c : std::initializer_list<TControl*>{FPanneau->PanelEmail, FPanneau->PanelIcal,
                                                      FPanneau->PanelMaileva})
    if (c) c->SetVisible(false);
  TQLPanelTitre* type = FPanneau->PanelTypeSortie;
  // The height before the change, from which the window's own growth is worked out.
  const int32_t avant = FPanneau->GBSortieImpression->Height();
  // The printer's area as high as the rows it shows: the choices it does not
  // offer here leave no empty room under the printer's name.
  int32_t basImprimante = 0;
  auto* imprimante = FPanneau->PanelImprimante;
  for (int32_t i = 0; i < imprimante->ControlCount(); ++i)
    if (TControl* c = imprimante->Controls(i); c->Visible()) basImprimante = std::max(basImprimante, c->Top() + c->Height());
  // With the type panel at 20, 60 high, printer rows down to 90 and a gap of 6, the box is 176
  // high for the printer and 86 for a PDF: switching to PDF takes 90 off the window.
  const int32_t hauteur = type->Top() + type->Height() + (pdf ? 0 : basImprimante) + ValeurAuDPI(6);
  FPanneau->GBSortieImpression->SetHeight(hauteur);
  // Once laid out, the window grows or shrinks with the output's box, so
  // that the page settings below keep their room.
  if (FPanneau->Align() == alClient && hauteur != avant) SetClientHeight(ClientHeight() + hauteur - avant);
  // No printer: nothing to print on, and the reason told.
  const bool imprimable = pdf || TImprimante::Printer().Existe();
  FPanneau->BoutonPrint->SetEnabled(imprimable);
  FPanneau->BoutonPrint->SetHint(imprimable ? String() : Res(FicheImpressionListe_RS_AucuneImprimante));
  FPanneau->BoutonPrint->SetShowHint(!imprimable);
}

// Reads the choices afresh at each call, so a preview and a later print each follow the settings
// of their moment.
bool TFicheImpressionListe::Imprimer(bool AApercu) {
  const bool pdf = FPanneau->RBSortiePDF->GetChecked();
  try {
    TRapport rapport;
    rapport.Options()->NomDuJob = FTexte.empty() ? Res(FicheImpressionListe_RS_Liste) : FTexte;
    rapport.Options()->Orientation = FPanneau->Paysage->GetChecked() ? poLandscape : poPortrait;
    rapport.Options()->AvecDate = FPanneau->ImpressionDateEtHeure->GetChecked();
    rapport.Options()->AvecPage = FPanneau->ImpressionNumeroPage->GetChecked();
    rapport.Options()->AvecNomEtab = false;
    rapport.Options()->AvecBase = false;
    const int32_t police = FPanneau->EFont->ItemIndex();
    const int32_t taille = FPanneau->ETailleFont->ItemIndex();
    // Rows and pictures are copied, not moved, as the dialog may need them for another run. With
    // no font chosen the empty name becomes Arial in ImprimerBloc, and the size falls back to 8.
    Nouveau<TImprimableListe>(&rapport, FLignes, FNombreLignesTitre,
                              police >= 0 ? FPanneau->EFont->Items()[size_t(police)] : String(),
                              taille >= 0 ? int32_t(StrToInt(FPanneau->ETailleFont->Items()[size_t(taille)])) : 8,
                              FImages);
    // Declared after the report, the target is destroyed before it, also when an exception leaves
    // the block.
    std::unique_ptr<TCibleRapport, TLibereurObjet> cible;
    if (pdf) {
      auto* ciblepdf = Nouveau<TCibleRapportPDF>(&rapport);
      // Its user told where the file went, and it opened when it can be.
      ciblepdf->Sortie = SortiePDF ? SortiePDF
                                   : TRef<ISortieFichiersPDF>(
                                         Nouveau<TSortiePDFAnnoncee>(Res(FicheImpressionListe_RS_ListeEnregistree_S),
                                                                     Res(FicheImpressionListe_RS_EnregistrerLaListe)));
      ciblepdf->OptionsPDF()->OuvertureFichier = true;
      cible.reset(ciblepdf);
    } else {
      cible.reset(Nouveau<TCibleRapportImprimante>(&rapport));
    }
    const TypeCibleRapport genre = pdf ? TypeCibleRapport::impCiblePDF : TypeCibleRapport::impCibleImprimante;
    rapport.SetCibleRapport(cible.get(), genre);
    if (!AApercu) return rapport.Lancer();
    rapport.LancerApercu();
    auto* apercu = Nouveau<TFicheApercuImp>(this);
    apercu->SetRapport(&rapport);
    apercu->SetTypeCible(genre);
    const bool fait = apercu->Afficher();
    // The preview form was given the address of a report local to this call, so it must be gone
    // before the report is.
    apercu->Free();
    if (rapport.EstApercu()) rapport.LibererApercu();
    return fait;
  } catch (const std::exception& e) {
    // An exception that Traiter does not take on is thrown again unchanged; one it does counts as
    // an output not made.
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
}

void TInstanciateurImpressionListe::ImprimerListe(TQLCustomSkinListe* AListe) {
  int32_t titres = 0;
  TImagesLignesImprimees images;
  // Kept as a statement of its own because it fills titres and images, which the next one passes
  // on.
  std::vector<std::vector<String>> lignes = LignesImprimablesListe(AListe, titres, &images);
  auto* fiche = Nouveau<TFicheImpressionListe>(Application ? Application->MainForm() : nullptr, std::move(lignes),
                                               titres, AListe ? AListe->TitreListe : String(), std::move(images));
  fiche->ShowModal();
  fiche->Free();
}

} // namespace Quorlin
