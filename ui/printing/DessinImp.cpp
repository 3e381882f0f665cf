/*
 * Draws text, frames and pictures on a canvas, fitting them to rectangles given in the canvas's
 * pixels. EcrireTexte is the base of the text methods: it cuts, aligns and draws one line, and the
 * others first choose a font height or split the text, then call it. Measurements depend on the
 * font currently set on the canvas, so a height must be set before the widths that rely on it are
 * taken. Multiline text goes through DecomposerTexteAvecRetourChariot for its paragraphs, then
 * DecomposerTexte for the lines of each. Pictures are flattened onto a background colour in a work
 * bitmap before they are stretched into place.
 */
#include "ui/printing/DessinImp.h"

#include "ui/base/QLPNGImage.h"

#include "platform/ihm/Bitmap.h"
#include "platform/impression/ImageImpression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Quorlin {

namespace {

bool EstBlanc(char16_t c) { return c <= u' '; }

// Removes the last character, a surrogate pair whole.
void RetirerDernierCaractere(String& A) {
  if (A.empty()) return;
  // A low surrogate preceded by a high one is one character in two units; removing only one would
  // leave an invalid half.
  const bool paire = A.size() >= 2 && A.back() >= 0xDC00 && A.back() <= 0xDFFF && A[A.size() - 2] >= 0xD800 &&
                     A[A.size() - 2] <= 0xDBFF;
  A.resize(A.size() - (paire ? 2 : 1));
}

// The count of units RetirerDernierCaractere would remove, 0 for an empty text.
size_t LongueurDernierCaractere(const String& A) {
  const size_t n = A.size();
  if (n >= 2 && A[n - 1] >= 0xDC00 && A[n - 1] <= 0xDFFF && A[n - 2] >= 0xD800 && A[n - 2] <= 0xDBFF) return 2;
  return n ? 1 : 0;
}

// Font heights are handled by their size in pixels; the sign the font uses
// (negative: character height, the usual) is kept when one is written back.
int32_t HauteurPolice(const TFont& AFont) { return std::abs(AFont.Height()); }
void FixerHauteurPolice(TFont& AFont, int32_t AHauteur) {
  // A height of 0 has no sign to keep and takes the negative form.
  AFont.SetHeight(AFont.Height() > 0 ? AHauteur : -AHauteur);
}

// The brush is clear while the text is drawn, then as it was.
void TextOutSansFond(TCanvas& ACanvas, int32_t X, int32_t Y, const String& ATexte) {
  TBrush* pinceau = ACanvas.Brush();
  // The style is saved because the brush belongs to the canvas and later drawing depends on it.
  const TBrushStyle style = pinceau->Style();
  pinceau->SetStyle(bsClear);
  ACanvas.TextOut(X, Y, ATexte);
  pinceau->SetStyle(style);
}

} // namespace

bool TDessinImp::AdapterResolutionFont(int32_t APixelsPerInch, TFont& AFont) {
  if (AFont.PixelsPerInch() == APixelsPerInch) return false;
  // The size is read under the old resolution and set again under the new one, so that the font
  // keeps its size and its height in pixels follows the resolution.
  const int32_t taille = AFont.Size();
  AFont.SetPixelsPerInch(APixelsPerInch);
  AFont.SetSize(taille);
  return true;
}

// The full frame takes precedence over the single sides, which would only draw over it. Lines run
// on Right and Bottom themselves, not one pixel inside them.
void TDessinImp::EncadrerRect(TCanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits) {
  const TRect& r = ARect;
  if (ATraits.Contient(impTraitCadre)) {
    ACanvas.MoveTo(r.Left, r.Top);
    ACanvas.LineTo(r.Right, r.Top);
    ACanvas.LineTo(r.Right, r.Bottom);
    ACanvas.LineTo(r.Left, r.Bottom);
    ACanvas.LineTo(r.Left, r.Top);
    return;
  }
  if (ATraits.Contient(impTraitHaut)) TracerTrait(ACanvas, r.Left, r.Top, r.Right, r.Top);
  if (ATraits.Contient(impTraitDroite)) TracerTrait(ACanvas, r.Right, r.Top, r.Right, r.Bottom);
  if (ATraits.Contient(impTraitBas)) TracerTrait(ACanvas, r.Right, r.Bottom, r.Left, r.Bottom);
  if (ATraits.Contient(impTraitGauche)) TracerTrait(ACanvas, r.Left, r.Bottom, r.Left, r.Top);
}

void TDessinImp::TracerTrait(TCanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  ACanvas.MoveTo(X1, Y1);
  ACanvas.LineTo(X2, Y2);
}

TFont TDessinImp::CreerPoliceInclinee(const TFont& AModele, int32_t AAngle) {
  TFont police(AModele);
  // Makes sure the copy has the model's resolution before it is used; nothing changes when it
  // already has.
  AdapterResolutionFont(AModele.PixelsPerInch(), police);
  // The angle is in the unit EcrireTexte tests: 900 is text running upwards.
  police.SetOrientation(AAngle);
  police.SetColor(AModele.Color());
  return police;
}

// Removes characters from the end until the rest and the marker fit together: "Planning" with the
// marker "." may become "Planni.". When no character can be kept, the marker is returned alone,
// even if it is itself wider than ALargeur.
String TDessinImp::CouperTexte(TCanvas& ACanvas, int32_t ALargeur, const String& ATexte,
                               const String& ATexteCoupure) {
  if (ACanvas.TextWidth(ATexte) <= ALargeur) return ATexte;
  String travail = ATexte;
  String resultat = ATexte;
  // The marker is counted from the first removal on, so the text with its marker fits, not just
  // the text.
  while (!travail.empty() && ACanvas.TextWidth(resultat) > ALargeur) {
    RetirerDernierCaractere(travail);
    resultat = travail + ATexteCoupure;
  }
  return travail.empty() ? ATexteCoupure : resultat;
}

void TDessinImp::EcrireTexte(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, TAlignment AAlignHoriz,
                             TVerticalAlignment AAlignVert, bool ACouperSiDepasse, const String& ATexteCoupure) {
  const String texte = ACouperSiDepasse ? CouperTexte(ACanvas, ARect.Width(), ATexte, ATexteCoupure) : ATexte;
  const TSize e = ACanvas.TextExtent(texte);
  // Text running upwards starts at its lower end and takes its length, e.cx, in height. Centred
  // between 0 and 100 with a length of 40, it starts at y = 70 and ends at 30. Only the centred
  // placements allow for this; the others use the extents as for horizontal text.
  const bool montant = ACanvas.Font()->Orientation() == 900;
  int32_t y = ARect.Top;
  if (AAlignVert == taAlignBottom) y = ARect.Bottom - e.cy;
  else if (AAlignVert == taVerticalCenter)
    y = montant ? (ARect.Top + ARect.Bottom + e.cx) / 2 : (ARect.Top + ARect.Bottom - e.cy) / 2;
  int32_t x = ARect.Left;
  if (AAlignHoriz == taRightJustify) x = ARect.Right - e.cx;
  else if (AAlignHoriz == taCenter)
    x = montant ? (ARect.Left + ARect.Right - e.cy) / 2 : (ARect.Left + ARect.Right - e.cx) / 2;
  TextOutSansFond(ACanvas, x, y, texte);
}

// Returns the height in pixels at which the text fits, never above the current font height or the
// rectangle's height, and 0 for an empty rectangle. The font is changed for measuring and then put
// back.
int32_t TDessinImp::CalculerTaillePolice(TCanvas& ACanvas, const TRect& ARect, const String& ATexte) {
  if (ARect.Top >= ARect.Bottom || ARect.Left >= ARect.Right) return 0;
  TFont* police = ACanvas.Font();
  const int32_t sauvegarde = police->Height();
  if (ARect.Height() < HauteurPolice(*police)) FixerHauteurPolice(*police, ARect.Height());
  int32_t resultat = HauteurPolice(*police);
  const int32_t w = ACanvas.TextWidth(ATexte);
  const int32_t l = ARect.Width();
  if (w > l) {
    // Width is taken as proportional to height: a text 160 wide at height 16, for a room of 100,
    // gives 10. Real glyph widths do not scale exactly, so the text is measured again and one
    // pixel is taken off if it is still too wide. The height never goes below 1.
    resultat = std::max(1, int32_t(std::floor(double(l) / w * HauteurPolice(*police))));
    FixerHauteurPolice(*police, resultat);
    if (ACanvas.TextWidth(ATexte) > l) resultat = std::max(1, resultat - 1);
  }
  // The saved value carries its sign, so it is written back directly rather than through
  // FixerHauteurPolice.
  police->SetHeight(sauvegarde);
  return resultat;
}

void TDessinImp::EcrireTexteAjuste(TCanvas& ACanvas, const TRect& ARect, const String& ATexte, int32_t ATailleMin,
                                   TAlignment AAlignHoriz, TVerticalAlignment AAlignVert, bool ACouperSiDepasse,
                                   const String& ATexteCoupure) {
  // No minimum means no adjustment: the text is drawn at the font's current height.
  if (ATailleMin <= 0) {
    EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
    return;
  }
  TFont* police = ACanvas.Font();
  const int32_t sauvegarde = police->Height();
  // The minimum wins over the fit, so a text that would need less stays too wide and is cut only
  // if ACouperSiDepasse asks for it. A minimum above the current height enlarges the font.
  FixerHauteurPolice(*police, std::max(ATailleMin, CalculerTaillePolice(ACanvas, ARect, ATexte)));
  EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
  police->SetHeight(sauvegarde);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(TCanvas& ACanvas, const TRect& ARect, const String& ATexteDroite,
                                                   const String& ATexteGauche, int32_t ATailleMin,
                                                   TVerticalAlignment AAlignVert) {
  const int32_t largeurs = ACanvas.TextWidth(ATexteGauche) + ACanvas.TextWidth(ATexteDroite) + ACanvas.TextWidth(u" ");
  // An empty rectangle holds nothing: the smallest size.
  const double ratio = ARect.Width() > 0 ? double(largeurs) / ARect.Width() : HUGE_VAL;
  // The threshold just under 1 also shrinks texts that fill the width almost exactly. Widths
  // totalling 300 in a room of 200 give a ratio of 1.5, and a height of 30 becomes 20. The
  // infinite ratio of an empty rectangle brings the quotient to 0, leaving the minimum.
  if (ratio > 0.999) {
    TFont* police = ACanvas.Font();
    FixerHauteurPolice(*police, std::max(std::abs(ATailleMin), int32_t(std::floor(HauteurPolice(*police) / ratio))));
  }
  if (!ATexteGauche.empty()) {
    TRect r = ARect;
    // The widths are measured again here because the font may have just shrunk. The right text
    // keeps its room and the left one gets what remains, less a space; with nothing left it is not
    // drawn.
    r.Right = ARect.Right - ACanvas.TextWidth(ATexteDroite) - ACanvas.TextWidth(u" ");
    if (r.Left < r.Right) EcrireTexte(ACanvas, r, ATexteGauche, taLeftJustify, AAlignVert, true, u".");
  }
  if (!ATexteDroite.empty()) EcrireTexte(ACanvas, ARect, ATexteDroite, taRightJustify, AAlignVert, true, u".");
}

// Peels words off the end of the text until the beginning fits, writes that line, then starts
// again with what was peeled off. With room for 10 equal characters and a space as separator, "un
// deux trois quatre" gives "un deux", "trois" and "quatre". Lines are appended to the table
// without clearing it. The result is false when some text could not be placed, as when a single
// character is wider than the line.
bool TDessinImp::DecomposerTexte(TCanvas& ACanvas, const String& AChaineADecouper, int32_t ALargeurMax,
                                 const String& ASeparateur, std::vector<String>* ATableauChaine,
                                 bool ACouperChaineSansSeparateur) {
  if (!ATableauChaine) return false;
  auto largeur = [&](const String& A) { return ACanvas.TextWidth(A); };
  auto estSeparateur = [&](char16_t c) { return ASeparateur.find(c) != String::npos; };
  String reste = Trim(AChaineADecouper);
  String report;
  bool resultat = true;
  if (reste.empty()) {
    // An empty text still makes a line, which keeps the blank lines between paragraphs.
    ATableauChaine->push_back(String());
    return true;
  }
  while (!reste.empty()) {
    if (largeur(reste) <= ALargeurMax) {
      ATableauChaine->push_back(reste);
      break;
    }
    // Position (from 1) of the last separator; one that ends the text stays
    // with its word.
    size_t fin = reste.size();
    // Without this step, a final separator would be found first and leave an empty last word.
    if (fin > 1 && estSeparateur(reste[fin - 1])) --fin;
    size_t p = 0;
    for (size_t i = fin; i > 0; --i)
      if (estSeparateur(reste[i - 1])) {
        p = i;
        break;
      }
    String dernier = Trim(StringView(reste).substr(p));
    // Nothing follows the separator, as with a lone separator wider than the line: no progress is
    // possible.
    if (dernier.empty()) return false;
    String premier = Trim(StringView(reste).substr(0, p));
    bool motCoupe = false;
    // If the beginning is too wide as well, the last word is simply put aside and the next turn
    // works on a shorter text.
    if (largeur(dernier) > ALargeurMax && largeur(premier) <= ALargeurMax) {
      // The last word alone is too wide: the line is cut inside the text.
      premier = reste;
      dernier.clear();
      // A very long text is first halved; the halves cut off go in front of
      // what follows, so that nothing is lost.
      bool contigu = false;
      // Measuring and removing one character at a time would be slow on a very long text; halving
      // brings it near the width first.
      while (largeur(premier) > 4 * ALargeurMax && premier.size() > 1) {
        const size_t moitie = premier.size() / 2;
        dernier = premier.substr(moitie) + dernier;
        premier.resize(moitie);
        // Blanks at the cut go to the front of the other half, in their order, so the line does
        // not end with them and the words stay apart.
        while (!premier.empty() && EstBlanc(premier.back())) {
          dernier.insert(dernier.begin(), premier.back());
          premier.pop_back();
        }
        contigu = true;
      }
      while (!premier.empty() && largeur(premier) > ALargeurMax) {
        const size_t espace = premier.rfind(u' ');
        // Whole words are moved while a space remains; characters are cut only once a single word
        // is left.
        if (espace != String::npos && espace + 1 < premier.size()) {
          const String mot = premier.substr(espace + 1);
          // Just after a halving, the word and what follows may be two parts of one word, so they
          // are joined without a space. Later words were separated by a space, which is put back.
          dernier = dernier.empty() ? mot : contigu ? mot + dernier : mot + u" " + dernier;
          premier = Trim(StringView(premier).substr(0, espace));
        } else {
          const size_t n = LongueurDernierCaractere(premier);
          dernier = premier.substr(premier.size() - n) + dernier;
          premier.resize(premier.size() - n);
          premier = Trim(premier);
          motCoupe = true;
        }
        contigu = false;
      }
      // Stays false until a line is written further down; if the cutting leaves nothing, the loop
      // ends with this value.
      resultat = false;
    }
    // What was cut off goes before the words put aside earlier, since it preceded them in the
    // text. The end of a cut word is left out when cutting is not allowed, but the words after it
    // are kept.
    if ((ACouperChaineSansSeparateur || !motCoupe) && !dernier.empty())
      report = report.empty() ? dernier : dernier + u" " + report;
    reste = premier;
    // Still too wide, the beginning goes round again with report kept; empty, it ends the loop.
    if (reste.empty() || largeur(reste) > ALargeurMax) continue;
    String ligne = reste;
    // Without cutting, a cut word shows its next character, so that the
    // line, drawn cut, carries the marker; the rest of the word is dropped.
    if (motCoupe && !ACouperChaineSansSeparateur && !dernier.empty()) ligne += dernier[0];
    // With room for 10 characters, "cdefghijklmnop" gives "cdefghijkl" then "mnop" when cutting is
    // allowed, and the single line "cdefghijklm" when it is not.
    ATableauChaine->push_back(ligne);
    reste = report;
    report.clear();
    resultat = true;
  }
  return resultat;
}

// Wraps each paragraph separately into the same table: "A\r\n\r\nB" gives "A", an empty line and
// "B". Only the pair "\r\n" separates paragraphs, and blank lines at both ends are trimmed away. A
// paragraph that fails makes the result false without stopping the following ones.
bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas& ACanvas, const String& AChaineADecouper,
                                                  int32_t ALargeurMax, const String& ASeparateur,
                                                  std::vector<String>* ATableauChaine,
                                                  bool ACouperChaineSansSeparateur) {
  const String texte = Trim(AChaineADecouper);
  bool resultat = true;
  size_t debut = 0;
  for (;;) {
    const size_t fin = texte.find(u"\r\n", debut);
    const String paragraphe = texte.substr(debut, fin == String::npos ? String::npos : fin - debut);
    if (!DecomposerTexte(ACanvas, paragraphe, ALargeurMax, ASeparateur, ATableauChaine, ACouperChaineSansSeparateur))
      resultat = false;
    if (fin == String::npos) break;
    debut = fin + 2;
  }
  return resultat;
}

// Returns true when the text was drawn in wrapped lines. False means either that nothing was
// drawn, for lack of height or text, or that the text was drawn as one cut line.
bool TDessinImp::EcrireTexteMultiligne(TCanvas& ACanvas, const TRect& ARect, const String& ATexte,
                                       TAlignment AAlignHoriz, TVerticalAlignment AAlignVert, int32_t AMargeVertical,
                                       const String& ASeparateur, const String& ATexteCoupure,
                                       bool ACouperChaineSansSeparateur) {
  const int32_t h = HauteurPolice(*ACanvas.Font()) + AMargeVertical;
  // Protects the division below, as a negative margin can cancel the font's height.
  if (h <= 0) return false;
  const int32_t nbPlaces = ARect.Height() / h;
  if (nbPlaces <= 0 || Trim(ATexte).empty()) return false;
  std::vector<String> lignes;
  if (DecomposerTexteAvecRetourChariot(ACanvas, ATexte, ARect.Width(), ASeparateur, &lignes,
                                       ACouperChaineSansSeparateur)) {
    // When lines are left over, the last visible one receives the start of the next, so that it
    // normally overflows and EcrireTexte ends it with the marker.
    if (int32_t(lignes.size()) > nbPlaces) lignes[nbPlaces - 1] += ASeparateur + lignes[nbPlaces];
    const int32_t n = std::min(int32_t(lignes.size()), nbPlaces);
    TRect r = ARect;
    TVerticalAlignment placement = AAlignVert;
    if (AAlignVert == taVerticalCenter) {
      const int32_t demi = (ARect.Bottom - ARect.Top) / 2;
      // The block of lines is centred, then filled from its top: between 0 and 100, three lines of
      // 20 occupy 20 to 80.
      r.Top = ARect.Top + demi - (h * n) / 2;
      r.Bottom = ARect.Bottom - demi + (h * n) / 2;
      placement = taAlignTop;
    }
    for (int32_t i = 0; i < n; ++i) {
      TRect bande = r;
      if (placement == taAlignBottom) {
        // Counted from the bottom so that the last line touches it: two lines of 20 ending at 100
        // take 60 to 80 and 80 to 100.
        bande.Top = std::max(r.Top, r.Bottom - (n - i) * h);
        bande.Bottom = r.Bottom - (n - i - 1) * h;
      } else {
        bande.Top = r.Top + i * h;
        bande.Bottom = std::min(r.Top + (i + 1) * h, r.Bottom);
      }
      // Each line is centred in its band, which shares AMargeVertical between the space above and
      // below it.
      EcrireTexte(ACanvas, bande, lignes[i], AAlignHoriz, taVerticalCenter, true, ATexteCoupure);
    }
    return true;
  }
  // The text could not be wrapped: it is drawn on one line in the first or last band, or across
  // the full height when centred.
  TRect bande = ARect;
  if (AAlignVert == taAlignTop) bande.Bottom = ARect.Top + h;
  else if (AAlignVert == taAlignBottom) bande.Top = ARect.Bottom - h;
  EcrireTexte(ACanvas, bande, ATexte, AAlignHoriz, taVerticalCenter, true, ATexteCoupure);
  return false;
}

void TDessinImp::FixerPolice(TFont& APolice, const String& ANomPolice, int32_t AHauteur) {
  APolice.SetName(ANomPolice);
  // AHauteur is in points and follows the current converter: 10 points at 600 pixels per inch give
  // a height of -83, negative meaning character height.
  APolice.SetHeight(-ConvertisseurCourantOuDefaut().PicasEnPixelsY(AHauteur));
}

TRect TDessinImp::ReduireRect(const TRect& ARect, double ATaux) {
  const int32_t dy = ArrondiImp(ARect.Height() * (1 - ATaux) / 2);
  const int32_t dx = ArrondiImp(ARect.Width() * (1 - ATaux) / 2);
  TRect r = ARect;
  r.Left += dx;
  // Rounding can make the sides cross: a width of 3 reduced to 0 takes 2 from each side. The
  // result is then empty rather than reversed.
  r.Right = std::max(r.Left, r.Right - dx);
  r.Top += dy;
  r.Bottom = std::max(r.Top, r.Bottom - dy);
  return r;
}

void TDessinImp::DessinerImageSurCanvas(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage,
                                        bool ANiveauDeGris, TColor AColorFondImage) {
  if (!AImage || AImage->Empty()) return;
  // clNone asks for the colour of the canvas's brush as background.
  const TColor fond = AColorFondImage == clNone ? ACanvas.Brush()->Color() : AColorFondImage;
  TBitmap travail;
  if (const auto* png = dynamic_cast<const TQLPngImage*>(AImage)) {
    png->InitTransparentBitmap(travail, fond);
  } else if (const auto* bmp = dynamic_cast<const TBitmap*>(AImage); bmp && !bmp->Transparent()) {
    // Works on a copy, so that turning it grey leaves the caller's picture unchanged.
    travail.Assign(*bmp);
  } else {
    // A transparent picture, or a graphic of another kind, over the
    // background colour.
    travail.SetPixelFormat(pf32bit);
    travail.SetSize(AImage->Width(), AImage->Height());
    // The background is painted before the picture, so its transparent parts show this colour.
    travail.Canvas()->Brush()->SetColor(fond);
    travail.Canvas()->FillRect(Rect(0, 0, AImage->Width(), AImage->Height()));
    AImage->Dessiner(*travail.Canvas(), Rect(0, 0, AImage->Width(), AImage->Height()));
  }
  travail.SetPixelFormat(pf32bit);
  // Drawn opaque: the picture's own transparency was resolved above.
  if (ANiveauDeGris) ConvertirEnNiveauxDeGris(travail);
  // The picture fills ARect exactly; its proportions are kept only if the caller's rectangle has
  // them.
  ACanvas.StretchDraw(ARect, travail);
}

} // namespace Quorlin
