// The search of the markers, compiled optimised whatever the build: the
// tour scans every step's screenshot, two million pixels a few times over,
// which unoptimised code takes the better part of a second to do.
#include "programs/console/tests/MarqueursImagesEssai.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest {

class TChercheurMarqueurs::TRecherche {
public:
  explicit TRecherche(const Quorlin::TBitmap& AImage)
      : FL(AImage.Width()), FH(AImage.Height()), FPixels(AImage.PixelsARGB()) {
    FPixels.resize(size_t(FL) * size_t(FH));
    for (uint32_t& p : FPixels) p &= 0xFFFFFF;
  }

  std::vector<TMarqueurImage> Chercher() const {
    std::vector<TMarqueurImage> trouves;
    ChercherCarresRouges(trouves);
    ChercherBoitesVides(trouves);
    ChercherCadresVides(trouves);
    ChercherCroixAbsentes(trouves);
    return trouves;
  }

private:
  // A glyph's box is drawn anti-aliased: its edges differ from the paper
  // by far more than this, the shades of a flat area by far less.
  static constexpr int KEncre = 60;
  static constexpr int KUni = 8;

  uint32_t P(int X, int Y) const { return FPixels[size_t(Y) * FL + X]; }
  static int Ecart(uint32_t A, uint32_t B) {
    int e = 0;
    for (int d = 0; d < 24; d += 8) e = std::max(e, std::abs(int((A >> d) & 0xFF) - int((B >> d) & 0xFF)));
    return e;
  }
  bool Dedans(int X, int Y) const { return X >= 0 && Y >= 0 && X < FL && Y < FH; }

  // 12 x 12 pixels or more of pure red: no face of the skin is that red.
  void ChercherCarresRouges(std::vector<TMarqueurImage>& ATrouves) const {
    constexpr int cote = 12;
    std::vector<int> colonne(size_t(FL), 0);  // pure red pixels ending at this row, per column
    std::vector<std::pair<int, int>> pris;
    for (int y = 0; y < FH; ++y) {
      int suite = 0;
      for (int x = 0; x < FL; ++x) {
        const bool rouge = Ecart(P(x, y), 0xFF0000) <= 4;
        colonne[size_t(x)] = rouge ? colonne[size_t(x)] + 1 : 0;
        suite = colonne[size_t(x)] >= cote ? suite + 1 : 0;
        if (suite < cote) continue;
        const int x0 = x - cote + 1, y0 = y - cote + 1;
        bool deja = false;
        for (const auto& [px, py] : pris) deja = deja || (std::abs(px - x0) < 24 && std::abs(py - y0) < 24);
        if (deja) continue;
        pris.emplace_back(x0, y0);
        ATrouves.push_back({"carre-rouge", x0, y0, cote, cote});
      }
    }
  }

  // A hollow rectangle, taller than wide, of a glyph's size: its inside one
  // flat colour, each of its four sides one straight line of ink (one or
  // two pixels out, as the anti-aliasing spreads it), and the paper around
  // it again (a cell, a frame or a scroll bar goes on).
  void ChercherBoitesVides(std::vector<TMarqueurImage>& ATrouves) const {
    PourChaqueAplat(3, [&](int x, int y, int x1, int y1, uint32_t fond) {
      const int l = x1 - x + 1, h = y1 - y + 1;
      if (l < 2 || l > 12 || h < 6 || h > 28 || h * 10 < l * 16) return;
      if (x1 + 4 >= FL || y1 + 4 >= FH) return;
      if (BoiteVide(x, y, x1, y1, fond)) ATrouves.push_back({"boite-vide", x - 1, y - 1, l + 2, h + 2});
    });
  }

  // Each flat area's top left pixel (AX, AY), another colour left of it and
  // above it, with where its flat run ends rightwards and downwards.
  template <class F> void PourChaqueAplat(int AMarge, F AVoir) const {
    for (int y = AMarge; y + AMarge < FH; ++y)
      for (int x = AMarge; x + AMarge < FL; ++x) {
        const uint32_t fond = P(x, y);
        if (Ecart(P(x - 1, y), fond) <= KUni || Ecart(P(x, y - 1), fond) <= KUni) continue;
        int x1 = x;
        while (x1 + 1 < FL && Ecart(P(x1 + 1, y), fond) <= KUni) ++x1;
        int y1 = y;
        while (y1 + 1 < FH && Ecart(P(x, y1 + 1), fond) <= KUni) ++y1;
        AVoir(x, y, x1, y1, fond);
      }
  }

  bool BoiteVide(int X0, int Y0, int X1, int Y1, uint32_t AFond) const {
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x)
        if (Ecart(P(x, y), AFond) > KUni) return false;
    // How far out of (AX, AY), going (ADx, ADy), the ink begins: 1 or 2
    // pixels, 0 when it does not.
    const auto encre = [&](int AX, int AY, int ADx, int ADy) {
      for (int d = 1; d <= 2; ++d)
        if (Ecart(P(AX + d * ADx, AY + d * ADy), AFond) > KEncre) return d;
      return 0;
    };
    // Each side: ink all along, at one distance (a straight line; a round
    // letter's side comes nearer and goes away).
    const auto cote = [&](int AX, int AY, int APasX, int APasY, int AN, int ADx, int ADy) {
      const int premier = encre(AX, AY, ADx, ADy);
      if (premier == 0) return false;
      for (int i = 1; i < AN; ++i)
        if (encre(AX + i * APasX, AY + i * APasY, ADx, ADy) != premier) return false;
      return true;
    };
    const int l = X1 - X0 + 1, h = Y1 - Y0 + 1;
    if (!cote(X0, Y0, 1, 0, l, 0, -1) || !cote(X0, Y1, 1, 0, l, 0, 1) || !cote(X0, Y0, 0, 1, h, -1, 0) ||
        !cote(X1, Y0, 0, 1, h, 1, 0))
      return false;
    // Each side's line stops at the box's corners: a window's border or a
    // cell's that a letter happens to close into a box goes on past them.
    const int gauche = X0 - encre(X0, Y0, -1, 0), droite = X1 + encre(X1, Y0, 1, 0);
    const int haut = Y0 - encre(X0, Y0, 0, -1), bas = Y1 + encre(X0, Y1, 0, 1);
    // Straight outer sides: a box's left and right edges are as far out at
    // its top and bottom rows as at mid-height; a round letter's (a "0"
    // large enough to hold a flat inside) bulge there.
    const auto bord = [&](int AX, int AY, int ADx) {
      int x = AX;
      while (Dedans(x + ADx, AY) && Ecart(P(x + ADx, AY), AFond) > KEncre && std::abs(x - AX) < 3) x += ADx;
      return x;
    };
    const int milieu = (Y0 + Y1) / 2;
    for (const int ligne : {haut, bas})
      if (bord(gauche, ligne, -1) != bord(gauche, milieu, -1) || bord(droite, ligne, 1) != bord(droite, milieu, 1))
        return false;
    for (const auto& [x, y] : {std::pair{gauche, Y0 - 4}, std::pair{gauche, Y1 + 4}, std::pair{droite, Y0 - 4},
                               std::pair{droite, Y1 + 4}, std::pair{X0 - 4, haut}, std::pair{X1 + 4, haut},
                               std::pair{X0 - 4, bas}, std::pair{X1 + 4, bas}})
      if (!Dedans(x, y) || Ecart(P(x, y), AFond) > KEncre) return false;
    // The paper again four pixels out, left and right at mid-height, above
    // and below at mid-width.
    const int xm = (X0 + X1) / 2, ym = (Y0 + Y1) / 2;
    for (const auto& [x, y] : {std::pair{X0 - 4, ym}, std::pair{X1 + 4, ym}, std::pair{xm, Y0 - 4}, std::pair{xm, Y1 + 4}})
      if (!Dedans(x, y) || Ecart(P(x, y), AFond) > KEncre) return false;
    return true;
  }

  // The icon font's framed square: a hollow square (one pixel more one way
  // at most), its inside one flat colour, each side a straight bar two
  // pixels thick or more with its soft edges (a check box's or a field's
  // frame is one crisp pixel), the four of one thickness give or take one,
  // the inside's paper again right past them.
  void ChercherCadresVides(std::vector<TMarqueurImage>& ATrouves) const {
    PourChaqueAplat(1, [&](int x, int y, int x1, int y1, uint32_t fond) {
      const int l = x1 - x + 1, h = y1 - y + 1;
      // Under 7 pixels inside, a small ring's (a lens') is square too.
      if (l < 7 || l > 40 || std::abs(l - h) > 1) return;
      if (const int t = CadreVide(x, y, x1, y1, fond); t > 0)
        ATrouves.push_back({"cadre-vide", x - t, y - t, l + 2 * t, h + 2 * t});
    });
  }

  // The bar's thickness past (AX, AY) going (ADx, ADy), in pixels: its
  // full ink with at most one faint pixel each side (its anti-aliased edge,
  // or the light halo of a pictogram on a selected row), then the paper; 0
  // when the ray meets anything else.
  int Barre(int AX, int AY, int ADx, int ADy, uint32_t AFond) const {
    // Past the picture's edge counts as ink: no frame ends there.
    const auto ecart = [&](int ADistance) {
      const int x = AX + ADistance * ADx, y = AY + ADistance * ADy;
      return Dedans(x, y) ? Ecart(P(x, y), AFond) : KEncre + 1;
    };
    const auto pale = [&](int ADistance) { return ecart(ADistance) > KUni && ecart(ADistance) <= KEncre; };
    int d = 1;
    if (pale(d)) ++d;
    int encre = 0;
    while (encre < 6 && ecart(d) > KEncre) ++encre, ++d;
    if (pale(d)) ++d;
    // Past it, the inside's paper: the pictogram's square is hollow, a
    // check box is filled apart from its surroundings.
    return encre > 0 && ecart(d) <= KUni ? d - 1 : 0;
  }

  // The stand-in of a picture a button could not load: a square of that
  // pale green crossed corner to corner by black lines.  Found by its
  // descending diagonal, eight pixels of black or more, the green each side.
  void ChercherCroixAbsentes(std::vector<TMarqueurImage>& ATrouves) const {
    constexpr uint32_t vert = 0xC0DCC0;
    const auto estVert = [&](int AX, int AY) { return Dedans(AX, AY) && Ecart(P(AX, AY), vert) <= 4; };
    const auto estNoir = [&](int AX, int AY) { return Dedans(AX, AY) && Ecart(P(AX, AY), 0) <= 40; };
    std::vector<std::pair<int, int>> pris;
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FL; ++x) {
        if (!estNoir(x, y) || estNoir(x - 1, y - 1)) continue;
        int n = 0;
        while (estNoir(x + n, y + n) && (estVert(x + n + 1, y + n) || estVert(x + n - 1, y + n))) ++n;
        if (n < 8) continue;
        bool deja = false;
        for (const auto& [px, py] : pris) deja = deja || (std::abs(px - x) < 24 && std::abs(py - y) < 24);
        if (deja) continue;
        pris.emplace_back(x, y);
        ATrouves.push_back({"croix-absente", x, y, n, n});
      }
  }

  // The frame's thickness, 0 when it is none.
  int CadreVide(int X0, int Y0, int X1, int Y1, uint32_t AFond) const {
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x)
        if (Ecart(P(x, y), AFond) > KUni) return 0;
    // Each side the same bar all along, corners left out.
    const auto cote = [&](int AX, int AY, int APasX, int APasY, int AN, int ADx, int ADy) {
      const int premier = Barre(AX + APasX, AY + APasY, ADx, ADy, AFond);
      if (premier < 2) return 0;
      for (int i = 2; i < AN - 1; ++i)
        if (Barre(AX + i * APasX, AY + i * APasY, ADx, ADy, AFond) != premier) return 0;
      return premier;
    };
    // Square corners: ink right out of each corner of the inside.
    for (const auto& [x, y] : {std::pair{X0 - 1, Y0 - 1}, std::pair{X1 + 1, Y0 - 1}, std::pair{X0 - 1, Y1 + 1},
                               std::pair{X1 + 1, Y1 + 1}})
      if (!Dedans(x, y) || Ecart(P(x, y), AFond) <= KEncre) return 0;
    const int l = X1 - X0 + 1, h = Y1 - Y0 + 1;
    const int cotes[] = {cote(X0, Y0, 1, 0, l, 0, -1), cote(X0, Y1, 1, 0, l, 0, 1), cote(X0, Y0, 0, 1, h, -1, 0),
                         cote(X1, Y0, 0, 1, h, 1, 0)};
    const auto [mini, maxi] = std::minmax_element(std::begin(cotes), std::end(cotes));
    return *mini >= 2 && *maxi - *mini <= 1 ? *maxi : 0;
  }

  int FL, FH;
  std::vector<uint32_t> FPixels;
};

TChercheurMarqueurs::TChercheurMarqueurs(const Quorlin::TBitmap& AImage)
    : FRecherche(std::make_unique<TRecherche>(AImage)) {}
TChercheurMarqueurs::~TChercheurMarqueurs() = default;

std::vector<TMarqueurImage> TChercheurMarqueurs::Chercher() const { return FRecherche->Chercher(); }

// The markers of a PNG file; one "illisible" marker when it cannot be read.
std::vector<TMarqueurImage> MarqueursImagesAbsentes(const std::string& AFichier) {
  Quorlin::TBitmap image;
  if (!image.LoadFromFile(Quorlin::U(AFichier))) return {{"illisible", 0, 0, 0, 0}};
  return TChercheurMarqueurs(image).Chercher();
}

} // namespace QuorlinTest
