/*
 * Cuts single pictures out of a horizontal strip and keeps them, scaled to the screen, in a vector
 * owned by the caller. AddOrUpdateState fills a slot on demand: it copies the state's columns from
 * the unscaled strip, then resizes that copy. The fallback strip has the same side-by-side layout,
 * so it can be cut in the same way.
 */
#include "ui/base/QLGestionPngImage.h"

#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLWicImage.h"

namespace Quorlin {

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TQLPngImage& AEtat, const TQLPngImage& ABande,
                                                               int32_t AIndice, int32_t ANombre) {
  const uint8_t type = ABande.TypeCouleur();
  if (type == PngTypeGris || type == PngTypePalette || type == PngTypeGrisAlpha) return;
  // A strip of one picture is copied whole, whatever AIndice says.
  if (ANombre == 1) {
    AEtat.AssignGraphique(ABande);
    return;
  }
  // The division drops leftover columns: 100 pixels for 6 pictures gives w = 16, and the last 4
  // are never read.
  const int32_t w = ABande.Width() / ANombre, h = ABande.Height();
  if (w == 0) return;
  const bool alpha = type == PngTypeCouleurAlpha;
  TBitmap etat;
  etat.SetPixelFormat(alpha ? pf32bit : pf24bit);
  etat.SetSize(w, h);
  const int32_t x0 = AIndice * w;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) etat.SetPixelARGB(x, y, ABande.PixelARGB(x0 + x, y));
  const String nom = AEtat.FNomRessource;
  AEtat.AssignGraphique(etat);
  AEtat.FNomRessource = alpha ? ABande.FNomRessource : nom;
  AEtat.SetTypeCouleur(type);
}

void TGestionPngImage::AddOrUpdateState(std::vector<std::unique_ptr<TQLPngImage>>& AEtats, const TQLPngImage* ABande,
                                        int32_t AIndice, int32_t ANombre) {
  if (!ABande || ABande->Width() <= 0 || AIndice < 0) return;
  // Slots skipped over stay null until asked for.
  if (AEtats.size() <= size_t(AIndice)) AEtats.resize(size_t(AIndice) + 1);
  auto& etat = AEtats[size_t(AIndice)];
  if (!etat) etat = std::make_unique<TQLPngImage>();
  const int32_t cible = ValeurAuDPI(ABande->Height());
  // The height alone tells whether the slot is up to date. When the target changes, the state is
  // cut again from the strip, so scaling losses don't build up.
  if (etat->Height() == cible) return;
  CopierGraphicEtatDepuisGraphicComplet(*etat, *ABande, AIndice, ANombre);
  RedimensionnerGraphique(*etat, ValeurAuDPI(etat->Width()), cible);
}

void TGestionPngImage::GenericPngLoadFromRessError(TQLPngImage* AImage, int32_t AHauteur) {
  if (!AImage) return;
  static constexpr TColor couleurs[6] = {RGB(0xC0, 0xDC, 0xC0), RGB(0xC0, 0xC0, 0xC0), RGB(0xA6, 0xCA, 0xF0),
                                         RGB(0x8B, 0x00, 0x00), RGB(0xAD, 0xFF, 0x2F), RGB(0xFA, 0x80, 0x72)};
  TBitmap bande;
  bande.SetPixelFormat(pf24bit);
  bande.SetSize(6 * AHauteur, AHauteur);
  TCanvas& c = *bande.Canvas();
  c.Brush()->SetColor(clRed);
  c.FillRect(Rect(0, 0, 6 * AHauteur, AHauteur));
  c.Pen()->SetColor(clBlack);
  for (int32_t i = 0; i < 6; ++i) {
    // With AHauteur = 16, square 2 spans x = 32 to 48, exactly what a cut with AIndice 2 of 6
    // reads.
    const TRect carre = Bounds(i * AHauteur, 0, AHauteur, AHauteur);
    c.Brush()->SetColor(couleurs[i]);
    c.FillRect(carre);
    c.MoveTo(carre.Left, carre.Top);
    c.LineTo(carre.Right, carre.Bottom);
    c.MoveTo(carre.Left, carre.Bottom);
    c.LineTo(carre.Right, carre.Top);
  }
  AImage->AssignGraphique(bande);
}

} // namespace Quorlin
