// What the grid's painting units share and nobody else needs: the bracket
// of a named paint procedure, and small state and brush helpers.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/CanvasFenetre.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLPNGImage.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

namespace Quorlin {

// The painting's own state: the off-screen picture, the window's canvas for
// the temporary drawings, the scratch HTML document and the documents the
// last paint drew.
struct TQuorlinListe::TEtatPeinture {
  std::unique_ptr<TBitmap> Bitmap = std::make_unique<TBitmap>(1, 1);
  std::unique_ptr<TCanvasFenetre> Fenetre;
  std::unique_ptr<THtmlDocument> DocumentTemporaire;
  std::vector<THtmlDocument*> DocumentsHtml;
};

} // namespace Quorlin

namespace Quorlin::PeintureListe {

// Records the procedure's name while the trace is on, for the scope of
// the call (also when the procedure raises).
class TProcedurePeinture {
public:
  TProcedurePeinture(TQuorlinListe& AGrille, const char16_t* ANom) : FGrille(AGrille) { FGrille.DebutProcPeinture(ANom); }
  ~TProcedurePeinture() { FGrille.FinProcPeinture(); }
  TProcedurePeinture(const TProcedurePeinture&) = delete;
  TProcedurePeinture& operator=(const TProcedurePeinture&) = delete;

private:
  TQuorlinListe& FGrille;
};

// A picture of the image cache; none without a cache (a paint never
// raises for a missing picture).
inline const TGraphic* ImageDuCache(const String& ANom) {
  TRef<IGestionCacheImages> cache;
  if (ANom.empty() || !TSingletonDictionnaireExtensions::TryGetExtension(cache) || !cache) return nullptr;
  return cache->GetImage(ANom);
}

inline TListOrvikDrawState Sans(TListOrvikDrawState AEtat, TOrvikDrawState ABit) {
  AEtat.Exclure(ABit);
  return AEtat;
}

inline TListOrvikDrawState Avec(TListOrvikDrawState AEtat, TOrvikDrawState ABit) {
  AEtat.Inclure(ABit);
  return AEtat;
}

inline void Remplir(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(ACouleur);
  ACanvas.FillRect(ARect);
}

// The rectangle empty at the left edge of another, over its height.
inline TRect VideAGauche(const TRect& ARect) { return Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Bottom); }

} // namespace Quorlin::PeintureListe
