// What a screen shows where a picture is missing: the solid red square a
// loader once put in place of a picture the program does not hold, the
// blank box a font draws for a character it lacks (an icon-font pictogram
// drawn while that font is not registered), and the icon font's own framed
// square, drawn for a code it holds no pictogram for, and the crossed
// pale-green square a button shows for a picture its resources lack.
// Counted on a screenshot.
#pragma once

#include "platform/ihm/Bitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace QuorlinTest {

struct TMarqueurImage {
  std::string Genre;  // "carre-rouge", "boite-vide", "cadre-vide" or "croix-absente"
  int X = 0, Y = 0, L = 0, H = 0;
};

class TChercheurMarqueurs {
public:
  explicit TChercheurMarqueurs(const Quorlin::TBitmap& AImage);
  ~TChercheurMarqueurs();
  std::vector<TMarqueurImage> Chercher() const;

private:
  class TRecherche;
  std::unique_ptr<TRecherche> FRecherche;
};

// The markers of a PNG file; one "illisible" marker when it cannot be read.
std::vector<TMarqueurImage> MarqueursImagesAbsentes(const std::string& AFichier);

inline std::string DecrireMarqueurs(const std::vector<TMarqueurImage>& AMarqueurs) {
  std::string texte;
  for (const TMarqueurImage& m : AMarqueurs)
    texte += m.Genre + " (" + std::to_string(m.X) + ", " + std::to_string(m.Y) + ", " + std::to_string(m.L) + ", " +
             std::to_string(m.H) + ")\n";
  return texte;
}

} // namespace QuorlinTest
