// The grid's paint procedures of cells and titles that hold a picture: a
// picture of the image cache, an icon-font glyph, a drawn shape, a tick
// box, or an HTML fragment, alone or beside a text.  In export they record
// what they would show (texts, pictures, HTML) and draw nothing.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"

#include <algorithm>

namespace Quorlin {

using namespace PeintureListe;

namespace {

constexpr TColor KContourGlypheClair = 0xDCDBD9;  // g4 #D9DBDC

TRect PlacerAuCote(int32_t ALargeur, int32_t AHauteur, const TRect& ARect, TAlignment ACote, TVerticalAlignment AV) {
  return RectAligne(ALargeur, AHauteur, ARect, ACote, AV);
}

bool FormeDefinie(const TShapeInfos* AForme) { return AForme && AForme->Initialized(); }

bool GlypheDefini(const TypeInfoChar* AGlyphe) { return AGlyphe && AGlyphe->Initialized(); }

} // namespace

// ---------------------------------------------------------------------------
// Check boxes

String TQuorlinListe::NomImageCoche(TypeCocheSelec AGenre, bool APetite) {
  // The switch has no default: a new kind of tick needs its own case, or a String would be built
  // from a null pointer.
  const char16_t* normal = nullptr;
  const char16_t* petit = nullptr;
  switch (AGenre) {
    case TypeCocheSelec::csPasDeCoche: return String();
    case TypeCocheSelec::csCocheVerteAvecCadre: normal = u"CocheVerteAvecCadre", petit = u"CocheVerteAvecCadrePetit"; break;
    case TypeCocheSelec::csCocheGriseAvecCadre: normal = u"CocheGriseAvecCadre", petit = u"CocheGriseAvecCadrePetit"; break;
    case TypeCocheSelec::csCocheVideAvecCadre: normal = u"CocheVideAvecCadre", petit = u"CocheVideAvecCadrePetit"; break;
    case TypeCocheSelec::csCocheVerteInactiveAvecCadre:
      normal = u"CocheCocheeInactiveAvecCadre", petit = u"CocheCocheeInactiveAvecCadrePetit";
      break;
    case TypeCocheSelec::csCocheGriseInactiveAvecCadre:
      normal = u"CocheCocheeGriseInactiveAvecCadre", petit = u"CocheCocheeGriseInactiveAvecCadrePetit";
      break;
    case TypeCocheSelec::csCocheVideInactiveAvecCadre:
      // The normal size is stored under a lower-case first letter.
      normal = u"cocheInactiveAvecCadre", petit = u"CocheInactiveAvecCadrePetit";
      break;
  }
  return APetite ? String(petit) : String(normal);
}

const TGraphic* TQuorlinListe::ImageCoche(TypeCocheSelec AGenre, bool APetite) {
  const String nom = NomImageCoche(AGenre, APetite);
  return ImageDuCache(nom);
}

// The background is filled here, for a title starting within column 0 when the tick column is on,
// because the bsClear passed to DrawPicCell makes it skip its own fill. The rectangle returned is
// that of the tick, not of the cell.
TRect TQuorlinListe::DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec AGenre) {
  TProcedurePeinture trace(*this, u"DrawStdCocheTitle");
  if (AvecColonneCoche && ARect.Left < GetColWidth(0) && !EstEnExport()) Remplir(*GetCanvasDessin(), ARect, FCouleurFond);
  TypeRectsImageTexte r;
  DrawPicCell(r, ARect, ImageCoche(AGenre, false), {}, taCenter, taVerticalCenter, String(), taLeftJustify, {fsBold},
              clBlack, bsClear);
  return r.RectImage;
}

TRect TQuorlinListe::DrawStdCoche(const TRect& ARect, TypeCocheSelec AGenre, bool APetite) {
  TProcedurePeinture trace(*this, u"DrawStdCoche");
  if (AvecColonneCoche && ARect.Left < GetColWidth(0) && !EstEnExport()) Remplir(*GetCanvasDessin(), ARect, FCouleurFond);
  // The tick sits in the top band of a tall row.
  const TRect bande = Rect(ARect.Left, ARect.Top, ARect.Right, std::min(ARect.Bottom, ARect.Top + TaillePicto()));
  TypeRectsImageTexte r;
  DrawPicCell(r, bande, ImageCoche(AGenre, APetite), {}, taCenter, taVerticalCenter, String(), taLeftJustify,
              {fsBold}, clBlack, bsClear);
  return r.RectImage;
}

// ---------------------------------------------------------------------------
// Glyphs

void TQuorlinListe::DrawQuorFontType(TRect& AOut, const TRect& ARect, const TypeInfoChar& AGlyphe,
                                     TListOrvikDrawState AEtat, TAlignment AHAlign, TVerticalAlignment AVAlign,
                                     TColor AFond) {
  // Draws one glyph, from the cache when it can. The glyph is copied first, since its colours and
  // outline are adapted to the background before drawing.
  TProcedurePeinture trace(*this, u"DrawQuorFontType");
  if (EstEnExport()) {
    AOut = VideAGauche(ARect);
    // Not drawn, but noted: a print shows it.
    if (CanvasExport && AGlyphe.Initialized()) CanvasExport->NoterGlyphe(AGlyphe);
    return;
  }
  TCanvas& c = *GetCanvasDessin();
  TypeInfoChar g = AGlyphe;
  // The selected state is taken out, so the glyph's colour is adapted as on an unselected row;
  // only the background follows the selection.
  g.FontColor = CouleurTexteAdaptee(Sans(AEtat, TOrvikDrawState::gdSelected), g.FontColor);
  const TColor fond = AFond == clNone ? CouleurFondEtat(AEtat) : AFond;
  const TRect carre = RectPicto(ARect, int32_t(g.FRatio));
  TRect p = PlacerAuCote(carre.Width(), carre.Height(), ARect, AHAlign, AVAlign);
  AOut = p;
  if (g.Initialized()) {
    // White as the contrasting text colour means a dark background: the glyph gets a white outline
    // and a white disc below it. On a light background only a pale, nearly grey glyph gets an
    // outline, as it would fade into the cell: luminosity 230 with saturation 10 does, 230 with 60
    // doesn't.
    if (GetCouleurTexteContrastee(fond) == clWhite) {
      g.DetourageForce = true;
      g.DetourageColor = clWhite;
      g.AvecRondBlancDessous = true;
    } else if (g.FontColor != clNone && GetCouleurTexteContrastee(g.FontColor) == clBlack) {
      const TypeCouleurHLS hls = CouleurRGBVersHLS(g.FontColor);
      if (hls.Luminosite > 220 && hls.Saturation < 40) {
        g.DetourageForce = true;
        g.DetourageColor = KContourGlypheClair;
      }
    }
    // The cached picture holds the background it was drawn on: it is
    // keyed by that background too, so that a glyph on another row colour
    // is not shown on the first one's.
    TypeInfoChar cle = g;
    cle.BkgColor = fond;
    // With the cache off the iterator is end(), so the glyph is drawn afresh and nothing is looked
    // up.
    auto it = CacheGlyphesActif ? CacheGlyphes.find(cle) : CacheGlyphes.end();
    if (it != CacheGlyphes.end() && it->second && it->second->Bmp) {
      c.Draw(p.Left, p.Top, *it->second->Bmp);
    } else {
      AOut = DessinerInfoChar(c, p, g, taCenter, taVerticalCenter, fond);
      // The placed rectangle replaces the one the drawing returned, so a glyph reports the same
      // place whether it came from the cache or not.
      AOut = p;
      // Cached only once drawn whole inside the visible grid, from the
      // picture's own pixels.
      const TListOrvikDrawInfo& d = StructPaint.FDrawInfo;
      TBitmap* b = FPeinture ? FPeinture->Bitmap.get() : nullptr;
      // These tests keep a cut glyph out of the cache: one starting at Left -3 would be stored
      // without its first columns and shown so everywhere. They also keep the pixel reads below
      // inside the bitmap, and demand that the canvas drawn on be that bitmap's own.
      if (CacheGlyphesActif && b && &c == b->Canvas() && ARect.Width() >= p.Width() && ARect.Height() >= p.Height() &&
          p.Left >= 0 && p.Top >= 0 && p.Right <= std::max(d.ListBoundaryX, d.ListWidth) &&
          p.Bottom <= std::max(d.ListBoundaryY, d.ListHeight) && p.Right <= b->Width() && p.Bottom <= b->Height() &&
          !p.IsEmpty()) {
        auto bmp = TQuorFontBmp::CreateBmp(p.Width(), p.Height());
        for (int32_t y = 0; y < p.Height(); ++y)
          for (int32_t x = 0; x < p.Width(); ++x) bmp->Bmp->SetPixelARGB(x, y, b->PixelARGB(p.Left + x, p.Top + y));
        CacheGlyphes[cle] = std::move(bmp);
      }
    }
  }
  // Tests the glyph's own background colour, not the one put in the cache key. Such a glyph gets a
  // frame one pixel outside it on a selected row; the clear brush keeps the frame from covering
  // the glyph.
  if (g.BkgColor != clNone && AEtat.Contient(TOrvikDrawState::gdSelected) && g.Initialized()) {
    TRect cadre = p;
    cadre.Inflate(1, 1);
    c.Brush()->SetStyle(bsClear);
    c.Pen()->SetColor(clHighlightText);
    c.Rectangle(cadre);
  }
  if (!g.HintQuorFont.empty()) EnregistrerHint(g.HintQuorFont, AOut, true);
}

// ---------------------------------------------------------------------------
// The picture core

void TQuorlinListe::DessinerImageEtTexte(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                         const TypeInfoChar* AGlyphe, const TShapeInfos* AForme, TAlignment ACote,
                                         TVerticalAlignment AVAlign, TListOrvikDrawState AEtat, const String& ATexte,
                                         TAlignment ATexteHAlign, TFontStyles AStyle, TColor ACouleurTexte,
                                         TBrushStyle ABrosse, bool AAvecMarge) {
  // The core of the picture cells. It takes one kind of picture, with an image before a glyph and
  // a glyph before a shape, and follows one of three paths: recording in export, plain text when
  // there is no picture, or placing picture and text side by side. With AAvecMarge false only the
  // outer margin goes; the gap between picture and text stays.
  const int32_t m1 = AAvecMarge ? Marge4() : 0;
  const int32_t m2 = Marge2();
  AResultat = TypeRectsImageTexte();
  TCanvas& c = *GetCanvasDessin();
  // An image of no width or height counts as none, which also keeps the scaling below from
  // dividing by zero.
  const bool image = AImage && AImage->Width() > 0 && AImage->Height() > 0;
  const bool glyphe = GlypheDefini(AGlyphe);
  const bool forme = FormeDefinie(AForme);
  const int32_t hauteurForme = TaillePicto() - 2 * ADimension(1);
  if (EstEnExport()) {
    TRect w = ARect;
    // Export records the parts in reading order. The text goes first when the picture stands at
    // the right, or is centred with a text that isn't right-aligned.
    const bool texteDabord =
        !ATexte.empty() && !(ACote == taLeftJustify || (ACote == taCenter && ATexteHAlign == taRightJustify));
    if (texteDabord) {
      CaptureTexte(w, AResultat.RectTexte, m1, ATexte, AStyle, ACouleurTexte, clWhite);
      // The picture's zone starts after the recorded text, one small gap further on.
      w.Left = AResultat.RectTexte.Right + m2;
    }
    if (image) {
      const TRect p = RectAligne(AImage->Width(), AImage->Height(), w, taLeftJustify, AVAlign);
      // Only a bitmap is drawn on the export canvas; another kind of image still gets its
      // rectangle, so the text after it keeps its place.
      if (auto* b = dynamic_cast<const TBitmap*>(AImage)) c.Draw(p.Left, p.Top, *b);
      AResultat.RectImage = p;
    } else if (glyphe || forme) {
      const int32_t cote = glyphe ? w.Height() : hauteurForme;
      const TRect p = Bounds(w.Left, w.Top, cote, w.Height());
      AResultat.RectImage = p;
      if (glyphe && CanvasExport) CanvasExport->NoterGlyphe(*AGlyphe);
      const String hint = glyphe ? AGlyphe->HintQuorFont : AForme->FHint;
      // While a cell's information is gathered, the zone is only widened. While sizes are
      // computed, nothing is written. Otherwise a text stands in for the picture: the shape's own
      // text if it has one, else the hint.
      if (EstCalculInfoCell())
        EtendreZoneExport(p);
      else if (!EstCalculTaille() && !hint.empty())
        CaptureTexteXY(p.Left, p.Top, forme && !AForme->FText.empty() ? AForme->FText : hint, AStyle, clBlack, clWhite);
    }
    if (!ATexte.empty() && !texteDabord) {
      // CaptureTexte is given an offset from the cell's left edge, not a screen position: a cell
      // at 100 with its picture ending at 120 and a gap of 2 gives 22.
      const int32_t x = (AResultat.RectImage.IsEmpty() ? w.Left : AResultat.RectImage.Right + m2) - ARect.Left;
      CaptureTexte(ARect, AResultat.RectTexte, x, ATexte, AStyle, ACouleurTexte, clWhite);
    }
    return;
  }
  if (!image && !glyphe && !forme) {
    TRect out;
    DrawStdCell(out, ARect, ATexte, AEtat, ATexteHAlign, AStyle, ACouleurTexte, ABrosse, taVerticalCenter, -1);
    return;
  }
  // bsClear means the caller has already painted the background, as the shaded and subtotal cells
  // do; filling here would wipe it out.
  if (ABrosse != bsClear) FillStdCell(ARect, AEtat);
  c.Font()->SetStyle(AStyle);
  c.Font()->SetColor(CouleurTexteAdaptee(AEtat, ACouleurTexte));
  c.Brush()->SetStyle(ABrosse);
  // Measured only after the style is set above, since bold text is wider.
  int32_t te = ATexte.empty() ? 0 : c.TextWidth(ATexte);
  TRect p = Rect(ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom - 1);
  int32_t pw = 0;
  const int32_t ligne = c.TextHeight(u"0");
  if (image) {
    pw = AImage->Width();
    // An image higher than the cell is narrowed in proportion: 32 by 32 in a cell 16 high counts
    // as 16 wide. One that fits keeps its width.
    if (AImage->Height() > ARect.Height() && ARect.Height() > 0) pw = MulDiv(pw, ARect.Height(), AImage->Height());
  } else if (glyphe) {
    // A glyph takes a line's height plus two small margins, but no more than the zone's height: a
    // line of 13 and margins of 2 give 17, cut to 16 in a zone 16 high.
    pw = std::min(2 * m2 + ligne, p.Height());
  } else {
    // A first call, only to measure, in a zone wide enough not to limit the text; the real drawing
    // is done by the lambda below. Shapes other than the two rectangles are then held to their
    // height, so they don't stretch with their text.
    const TypeFormeDessinee f =
        DessinerTexteDansForme(c, AForme->FShape, Bounds(0, 0, 10000, hauteurForme), AForme->Colors, AForme->FText,
                               AForme->FPerimetre, true, true);
    pw = f.RectForme.Width();
    if (AForme->FShape != TypeCharShape::csRect && AForme->FShape != TypeCharShape::csRoundRect)
      pw = std::min(pw, hauteurForme);
  }
  // Draws whichever picture there is in the zone given and returns the rectangle it took. Both
  // layouts below use it, so they differ only in the zone and the alignment.
  auto dessinerImage = [&](const TRect& AZone, TAlignment AH) -> TRect {
    if (image) return DessinerImageAlignee(c, AZone, AImage, AH, AVAlign);
    if (glyphe) {
      TRect r;
      DrawQuorFontType(r, AZone, *AGlyphe, AEtat, AH, AVAlign, clNone);
      return r;
    }
    const TRect zone = PlacerAuCote(std::min(pw, AZone.Width()), hauteurForme, AZone, AH, AVAlign);
    DessinerTexteDansForme(c, AForme->FShape, zone, AForme->Colors, AForme->FText, AForme->FPerimetre, false, true);
    return zone;
  };
  if (!ATexte.empty()) {
    const int32_t mt = 2 * m1 + m2;
    // Compared with all the margins counted: with m1 at 4 and m2 at 2, a text of 70 and a picture
    // of 20 just fit in 100, and a text of 71 is reported as squeezed. The picture then gets at
    // most two thirds of the cell, which leaves the text some room.
    AResultat.TexteComprime = ARect.Width() < te + pw + mt;
    if (AResultat.TexteComprime) pw = std::min(pw, (2 * ARect.Width()) / 3);
    TRect zoneImage, zoneTexte;
    TAlignment alignTexte = ATexteHAlign;
    if (ACote == taLeftJustify) {
      zoneImage = Rect(ARect.Left + m1, p.Top, ARect.Left + m1 + pw, p.Bottom);
      zoneTexte = Rect(zoneImage.Right + m2, ARect.Top, ARect.Right - m1, ARect.Bottom);
    } else if (ACote == taRightJustify) {
      zoneImage = Rect(ARect.Right - m1 - pw, p.Top, ARect.Right - m1, p.Bottom);
      zoneTexte = Rect(ARect.Left + m1, ARect.Top, zoneImage.Left - m2, ARect.Bottom);
    } else {
      // Picture and text are centred as one block. In a cell 100 wide, a text of 40, a picture of
      // 16 and a gap of 2 make 58, so the block starts at 21. With the picture first it runs from
      // 21 to 37 and the text begins at 39; with the text first the text ends at 61 and the
      // picture runs from 63 to 79.
      te = std::min(te, ARect.Width() - pw - mt);
      const int32_t x = ARect.Left + (ARect.Width() - te - pw - m2) / 2;
      if (ATexteHAlign == taRightJustify) {
        zoneImage = Rect(x, p.Top, x + pw, p.Bottom);
        zoneTexte = Rect(x + pw + m2, ARect.Top, ARect.Right - m1, ARect.Bottom);
        // The text is aligned towards the picture, whatever was asked, so that no hole opens
        // between the two.
        alignTexte = taLeftJustify;
      } else {
        zoneTexte = Rect(ARect.Left + m1, ARect.Top, x + te, ARect.Bottom);
        zoneImage = Rect(x + te + m2, p.Top, x + te + m2 + pw, p.Bottom);
        alignTexte = taRightJustify;
      }
    }
    // The fixed cell's look is painted over the whole cell with an empty text, before the text and
    // the picture; done later it would cover them.
    if (AEtat.Contient(TOrvikDrawState::gdFixed) && !AEtat.Contient(TOrvikDrawState::gdNotEditable)) {
      TRect o;
      DrawFixedCell(o, ARect, String(), AEtat, taCenter, AStyle, ACouleurTexte, bsSolid);
    }
    DrawStdCell(AResultat.RectTexte, zoneTexte, ATexte, AEtat, alignTexte, AStyle, ACouleurTexte, bsClear, AVAlign, 0);
    // The zone is already cut to the picture's width, so left alignment is enough.
    AResultat.RectImage = dessinerImage(zoneImage, taLeftJustify);
  } else {
    pw = std::min(pw, ARect.Width());
    TRect zone = ARect;
    // Without text, the side margin shrinks when the picture needs the room: a picture of 16 in a
    // cell of 20 gets 2 on each side rather than 4, and one as wide as the cell gets none.
    const int32_t retrait = std::max(std::min(m1, (ARect.Width() - pw) / 2), 0);
    zone.Inflate(-retrait, -1);
    AResultat.RectImage = dessinerImage(zone, ACote);
  }
  // A glyph's hint answers over the glyph alone, a shape's hint over the whole cell.
  if (glyphe && !AGlyphe->HintQuorFont.empty())
    EnregistrerHint(AGlyphe->HintQuorFont, AResultat.RectImage, true);
  else if (forme && !AForme->FHint.empty())
    EnregistrerHint(AForme->FHint, ARect, true);
}

void TQuorlinListe::DrawPicCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign,
                                const String& ATexte, TAlignment ATexteHAlign, TFontStyles AStyle,
                                TColor ACouleurTexte, TBrushStyle ABrosse) {
  TProcedurePeinture trace(*this, u"DrawPicCell");
  DessinerImageEtTexte(AResultat, ARect, AImage, nullptr, nullptr, ACote, AVAlign, AEtat, ATexte, ATexteHAlign, AStyle,
                       ACouleurTexte, ABrosse, true);
}

void TQuorlinListe::DrawQuorFontCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TypeInfoChar& AGlyphe,
                                     TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign,
                                     const String& ATexte, TAlignment ATexteHAlign, TFontStyles AStyle,
                                     TColor ACouleurTexte, TBrushStyle ABrosse) {
  TProcedurePeinture trace(*this, u"DrawQuorFontCell");
  DessinerImageEtTexte(AResultat, ARect, nullptr, &AGlyphe, nullptr, ACote, AVAlign, AEtat, ATexte, ATexteHAlign,
                       AStyle, ACouleurTexte, ABrosse, true);
}

void TQuorlinListe::DrawShapeCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TShapeInfos& AForme,
                                  TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign,
                                  const String& ATexte, TAlignment ATexteHAlign, TFontStyles AStyle,
                                  TColor ACouleurTexte, TBrushStyle ABrosse) {
  TProcedurePeinture trace(*this, u"DrawShapeCell");
  DessinerImageEtTexte(AResultat, ARect, nullptr, nullptr, &AForme, ACote, AVAlign, AEtat, ATexte, ATexteHAlign,
                       AStyle, ACouleurTexte, ABrosse, true);
}

// The shade is painted first with an empty text, then picture and text go over it with a clear
// brush. The text takes the font colour the canvas holds once DrawShadeCell is done, so the order
// of the two calls matters. Without an image the shaded cell draws the text itself.
void TQuorlinListe::DrawPicShadeCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                     TAlignment ACote, TVerticalAlignment AVAlign, TListOrvikDrawState AEtat,
                                     const String& ATexte, TAlignment AHAlign, TFontStyles AStyle, int32_t AMarge) {
  TProcedurePeinture trace(*this, u"DrawPicShadeCell");
  AResultat = TypeRectsImageTexte();
  TRect out;
  if (AImage) {
    DrawShadeCell(out, ARect, String(), AEtat, AHAlign, AStyle, AMarge);
    DrawPicCell(AResultat, ARect, AImage, {}, ACote, AVAlign, ATexte, AHAlign, AStyle, GetCanvasDessin()->Font()->Color(),
                bsClear);
  } else {
    DrawShadeCell(AResultat.RectTexte, ARect, ATexte, AEtat, AHAlign, AStyle, AMarge);
  }
}

// DrawStdCumul paints the level's background with no text of its own; the core then adds picture
// and text without filling.
void TQuorlinListe::DrawPicCumul(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                 TAlignment ACote, TVerticalAlignment AVAlign, TListOrvikDrawState AEtat,
                                 const String& ATexte, int32_t ANiveau, int32_t ANombreNiveaux,
                                 TAlignment ATexteHAlign) {
  TProcedurePeinture trace(*this, u"DrawPicCumul");
  TRect out;
  DrawStdCumul(out, ARect, String(), AEtat, ANiveau, ANombreNiveaux, taLeftJustify, {fsBold}, 0);
  DessinerImageEtTexte(AResultat, ARect, AImage, nullptr, nullptr, ACote, AVAlign, AEtat, ATexte, ATexteHAlign,
                       {fsBold}, clBlack, bsClear, true);
}

void TQuorlinListe::DrawPicEditableCumul(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                         TAlignment ACote, TVerticalAlignment AVAlign, TListOrvikDrawState AEtat,
                                         const String& ATexte, int32_t ANiveau, int32_t ANombreNiveaux,
                                         TAlignment ATexteHAlign, TFontStyles AStyle) {
  TProcedurePeinture trace(*this, u"DrawPicEditableCumul");
  TRect out;
  DrawEditableCumul(out, ARect, String(), AEtat, taLeftJustify, ANiveau, ANombreNiveaux, AStyle);
  DessinerImageEtTexte(AResultat, ARect, AImage, nullptr, nullptr, ACote, AVAlign, AEtat, ATexte, ATexteHAlign,
                       {fsBold}, clBlack, bsClear, true);
}

// ---------------------------------------------------------------------------
// Shapes

void TQuorlinListe::DrawShapeQuorFont(TRect& AOut, const TRect& ARect, const TypeInfoChar& AGlyphe,
                                      const TShapeInfos& AForme, TAlignment ACote, TVerticalAlignment AVAlign) {
  TProcedurePeinture trace(*this, u"DrawShapeQuorFont");
  if (EstEnExport()) {
    AOut = VideAGauche(ARect);
    return;
  }
  const int32_t h = TaillePicto() - 2 * ADimension(1);
  // One square per character, and at least one: three characters in a height of 14 give a shape 42
  // wide.
  const int32_t n = std::max<int32_t>(int32_t(AGlyphe.CharsString().size()), 1);
  TRect r = PlacerAuCote(h * n, h, ARect, ACote, AVAlign);
  // Moves a shape at either side inwards, so it doesn't touch the cell's edge; a centred one stays
  // where it is.
  const int32_t decalage = Marge4() - ADimension(1);
  if (ACote == taLeftJustify) r.Offset(decalage, 0);
  if (ACote == taRightJustify) r.Offset(-decalage, 0);
  DessinerInfoCharDansForme(*GetCanvasDessin(), r, AGlyphe, AForme.FShape, AForme.Colors, AForme.FPerimetre, false, true);
  AOut = r;
  if (!AGlyphe.HintQuorFont.empty()) EnregistrerHint(AGlyphe.HintQuorFont, r, true);
  if (!AForme.FHint.empty()) EnregistrerHint(AForme.FHint, r, true);
}

// The shape is a square unless it is one of the two rectangles with more than one character, whose
// width is measured first by a call that doesn't draw.
void TQuorlinListe::DrawShapeText(TRect& AOut, const TRect& ARect, const String& ATexte, TypeCharShape AGenre,
                                  const TCtrlColors& ACouleurs, TypePerimetre APerimetre, TAlignment ACote,
                                  TVerticalAlignment AVAlign) {
  TProcedurePeinture trace(*this, u"DrawShapeText");
  if (EstEnExport()) {
    AOut = Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Top);
    return;
  }
  TCanvas& c = *GetCanvasDessin();
  const int32_t h = TaillePicto() - 2 * ADimension(1);
  int32_t w = h;
  if ((AGenre == TypeCharShape::csRect || AGenre == TypeCharShape::csRoundRect) && ATexte.size() > 1)
    w = DessinerTexteDansForme(c, AGenre, Bounds(0, 0, 10000, h), ACouleurs, ATexte, APerimetre, true, true)
            .RectForme.Width();
  TRect r = PlacerAuCote(w, h, ARect, ACote, AVAlign);
  const int32_t decalage = Marge4() - ADimension(1);
  if (ACote == taLeftJustify) r.Offset(decalage, 0);
  if (ACote == taRightJustify) r.Offset(-decalage, 0);
  // Too wide a shape is lined up with the cell's left edge, so its beginning stays in view and any
  // excess goes to the right: at 7 in a cell starting at 10, it moves 3.
  if (r.Left < ARect.Left) r.Offset(ARect.Left - r.Left, 0);
  DessinerTexteDansForme(c, AGenre, r, ACouleurs, ATexte, APerimetre, false, true);
  AOut = r;
}

// ---------------------------------------------------------------------------
// Titles with a picture

void TQuorlinListe::DessinerTitreImage(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                       const TypeInfoChar* AGlyphe, const TShapeInfos* AForme,
                                       TPicTextPosition APosition, const String& ALong, const String& ACourt) {
  // Paints the title's background with an empty text, chooses between long text, short text and no
  // text, then places the picture by APosition. AResultat tells the caller where both went and
  // whether the short title was used.
  AResultat = TypeRectsImageTexte();
  TRect w = ARect;
  TRect out;
  DrawTitleExt(out, ARect, String(), clNone, taCenter, taVerticalCenter, false, clNone, clNone, {fsBold});
  String texte = ALong.empty() ? ACourt : ALong;
  const int32_t m3 = Marge3();
  TCanvas& c = *GetCanvasDessin();
  const bool image = AImage && AImage->Width() > 0;
  bool centree = false;
  // With no picture at all this returns an empty rectangle at the zone's corner, so the callers
  // below need no test of their own.
  auto dessinerImage = [&](const TRect& AZone, TAlignment AH) -> TRect {
    if (image) return DessinerImageAlignee(c, AZone, AImage, AH, taVerticalCenter);
    if (GlypheDefini(AGlyphe)) {
      TRect r;
      DrawQuorFontType(r, AZone, *AGlyphe, {TOrvikDrawState::gdFixed}, AH, taVerticalCenter, clNone);
      return r;
    }
    if (FormeDefinie(AForme)) {
      TRect r;
      DrawShapeText(r, AZone, AForme->FText, AForme->FShape, AForme->Colors, AForme->FPerimetre, AH,
                    taVerticalCenter);
      return r;
    }
    return Rect(AZone.Left, AZone.Top, AZone.Left, AZone.Top);
  };
  if (!texte.empty()) {
    AppliquerPoliceTitre();
    TSize t = c.TextExtent(texte);
    // A glyph or shape is counted as a square as high as the text; an image keeps its size, cut to
    // the title's. The title font must be applied before this measure.
    const TSize img = image ? TSize{std::min(AImage->Width(), w.Width()), std::min(AImage->Height(), w.Height())}
                            : TSize{t.cy, t.cy};
    const int32_t pw = img.cx;
    uint32_t format = DT_SINGLELINE;
    if (!EstEnExport()) {
      // The short title needs both texts to be given. In a title 100 wide, a long text of 90, a
      // gap of 3 and a picture of 16 make 109, so the short one is taken and measured again for
      // the tests that follow.
      if (w.Width() < t.cx + m3 + pw && !ALong.empty() && !ACourt.empty()) {
        texte = ACourt;
        AResultat.TitreCourt = true;
        t = c.TextExtent(texte);
      }
      // Text still too wide is wrapped, provided the title is higher than two lines and the width
      // left exceeds one line's height.
      if (w.Width() < t.cx + m3 + pw && 2 * t.cy < w.Height() && t.cy < w.Width() - pw - m3) format = DT_WORDBREAK;
      // The text needs a width of at least two line heights. With lines of 13, a picture of 16 and
      // a gap of 3, a title of 40 leaves 21, less than 26, and shows the picture alone; one of 50
      // leaves 31 and keeps its text.
      if (w.Width() - m3 - pw < 2 * t.cy) {
        // No room for the text beside the picture: the picture alone,
        // centred.
        texte.clear();
        centree = true;
      }
    }
    if (!texte.empty()) {
      TRect zoneImage, zoneTexte;
      TAlignment alignTexte = taCenter;
      auto aGauche = [&] {
        zoneImage = Bounds(w.Left + m3, w.Top, pw, w.Height());
        zoneTexte = Rect(zoneImage.Right, w.Top, w.Right, w.Bottom);
      };
      auto aDroite = [&] {
        zoneImage = Bounds(w.Right - m3 - pw, w.Top, pw, w.Height());
        zoneTexte = Rect(w.Left, w.Top, zoneImage.Left, w.Bottom);
      };
      switch (APosition) {
        case TPicTextPosition::ptpLeftPicCenterTxt: aGauche(); break;
        case TPicTextPosition::ptpRightPicCenterTxt: aDroite(); break;
        case TPicTextPosition::ptpCenterPicLeftTxt: {
          // The block is centred with the text first. In a title from 0 to 100, a text of 40, a
          // gap of 3 and a picture of 16 put the picture at 63 and the text's end at 60. If no
          // room would remain for the text, the picture goes to the right edge instead.
          const int32_t x = std::min(w.Right - m3 - pw, w.Left + (w.Width() - t.cx - m3 - pw) / 2 + t.cx + m3);
          if (x - m3 <= w.Left) {
            aDroite();
          } else {
            zoneImage = Bounds(x, w.Top, pw, w.Height());
            zoneTexte = Rect(w.Left, w.Top, x - m3, w.Bottom);
            alignTexte = taRightJustify;
          }
          break;
        }
        case TPicTextPosition::ptpCenterPicRightTxt: {
          // The same block with the picture first: on those numbers it starts at 20 and the text
          // at 39. A block wider than the title would start before its left edge, so the picture
          // is set at the left instead.
          const int32_t x = w.Left + (w.Width() - t.cx - m3 - pw) / 2;
          if (x < ARect.Left) {
            aGauche();
          } else {
            zoneImage = Bounds(x, w.Top, pw, w.Height());
            zoneTexte = Rect(x + pw + m3, w.Top, w.Right, w.Bottom);
            alignTexte = taLeftJustify;
          }
          break;
        }
      }
      if (format == DT_WORDBREAK && !EstEnExport()) {
        // Several lines in the width left, within the title's height.
        c.Font()->SetColor(FCouleurTexteTitre);
        c.Brush()->SetStyle(bsClear);
        TRect r = zoneTexte;
        DessinerTexte(AResultat.RectTexte, r, texte, {TOrvikDrawState::gdFixed}, -1, alignTexte, taVerticalCenter,
                      {fsBold}, 0);
      } else {
        DrawTitleExt(AResultat.RectTexte, zoneTexte, texte, clNone, alignTexte, taVerticalCenter, false, clNone,
                     clNone, {fsBold});
      }
      AResultat.RectImage = dessinerImage(zoneImage, taLeftJustify);
    }
  }
  // Reached both when no title was given and when the text was dropped for lack of room. A dropped
  // text centres the picture whatever the position asked; otherwise the side positions keep their
  // side.
  if (texte.empty()) {
    w.Inflate(-m3, 0);
    const TAlignment cote = centree                                              ? taCenter
                            : APosition == TPicTextPosition::ptpLeftPicCenterTxt  ? taLeftJustify
                            : APosition == TPicTextPosition::ptpRightPicCenterTxt ? taRightJustify
                                                                                   : taCenter;
    AResultat.RectImage = dessinerImage(w, cote);
  }
  if (!image && GlypheDefini(AGlyphe) && !AGlyphe->HintQuorFont.empty())
    EnregistrerHint(AGlyphe->HintQuorFont, AResultat.RectImage, true);
}

void TQuorlinListe::DrawShapeTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TShapeInfos& AForme,
                                   TPicTextPosition APosition, const String& ALong, const String& ACourt) {
  TProcedurePeinture trace(*this, u"DrawShapeTitle");
  // Works on a copy, as the caller's shape is const, and fills in the title's text colour only
  // where none was chosen.
  TShapeInfos f = AForme;
  if (f.Colors.FFontColor == clNone) f.Colors.FFontColor = FCouleurTexteTitre;
  DessinerTitreImage(AResultat, ARect, nullptr, nullptr, &f, APosition, ALong, ACourt);
}

void TQuorlinListe::DrawQuorFontTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TypeInfoChar& AGlyphe,
                                      TPicTextPosition APosition, const String& ALong, const String& ACourt) {
  TProcedurePeinture trace(*this, u"DrawQuorFontTitle");
  TypeInfoChar g = AGlyphe;
  // An overlay without a colour follows the glyph's base colour, which itself falls back to the
  // title's text colour below.
  if (g.InfoSuperposition.SuperposClr == TypeQuorFontColor::fcNone)
    g.InfoSuperposition.SuperposClr = TypeQuorFontColor::fcBaseColor;
  if (g.FontColor == clNone) g.FontColor = FCouleurTexteTitre;
  DessinerTitreImage(AResultat, ARect, nullptr, &g, nullptr, APosition, ALong, ACourt);
}

void TQuorlinListe::DrawPicTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                                 TPicTextPosition APosition, const String& ALong, const String& ACourt) {
  TProcedurePeinture trace(*this, u"DrawPicTitle");
  DessinerTitreImage(AResultat, ARect, AImage, nullptr, nullptr, APosition, ALong, ACourt);
}

// ---------------------------------------------------------------------------
// HTML

void TQuorlinListe::PreparerDocumentHtml(THtmlDocument& ADocument) {
  // The drawing font has to be applied first, since the document copies its name, size and style
  // from the canvas. The document's own margin is zero because DessinerDocumentHtml shifts the
  // drawing by the cell's margin.
  AppliquerPoliceDessin();
  const TFont* f = GetCanvasDessin()->Font();
  ADocument.SetDocMargin(0);
  ADocument.SetDefaultFont(f->Name(), f->Size(), f->Style());
  ADocument.SetLineSpacing(TypeLineSpacing::lsTiny);
}

void TQuorlinListe::ChargerHtmlTemporaire(const String& AHtml) {
  // Called before FPeinture is used below. The temporary document is shared by drawing and
  // measuring: each call replaces its content, so no node of it may be kept from one call to the
  // next.
  BitmapHorsEcran();
  auto& d = FPeinture->DocumentTemporaire;
  if (!d) d = std::make_unique<THtmlDocument>();
  d->SetHTMLString(AHtml);
  PreparerDocumentHtml(*d);
  d->PrepareDocument();
}

// Draws a document in three modes. In 0 and 1 the cell is filled and the text set in by the
// margins; 1 also spares the selection pass when nothing changed. In 2 the rectangle is used as it
// stands, nothing is filled, and the background is the canvas brush's colour.
void TQuorlinListe::DessinerDocumentHtml(TRect& AOut, const TRect& ARect, THtmlDocument& ADocument,
                                         TListOrvikDrawState AEtat, THtmlContent* ANoeud, uint8_t AMode,
                                         bool ABrosseVide) {
  if (ADocument.HTMLString().empty()) {
    FillStdCell(ARect, AEtat);
    AOut = Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Top);
    return;
  }
  BitmapHorsEcran();
  const bool temporaire = &ADocument == FPeinture->DocumentTemporaire.get();
  // ChargerHtmlTemporaire has already prepared the temporary document. Another one gets its font
  // again at each drawing, but is laid out only when it isn't ready.
  if (!temporaire) {
    PreparerDocumentHtml(ADocument);
    if (!ADocument.DocumentReady()) ADocument.PrepareDocument();
  }
  TCanvas& c = *GetCanvasDessin();
  // The node a selected row showed picked gets its own colour back.
  for (int32_t i = 0; i < ADocument.FlatChildNodes().Count(); ++i) {
    THtmlContent* n = ADocument.FlatChildNodes()[i];
    if (n->FInternalUse) {
      n->SetColorBack(n->FBckUpBrushColor);
      n->FInternalUse = false;
    }
  }
  // The selected state is left out here; the selection is shown through the nodes' own flag and
  // the background.
  ADocument.SetColorFont(CouleurTexteAdaptee(Sans(AEtat, TOrvikDrawState::gdSelected), clBlack));
  THtmlContent* retenu = nullptr;
  auto selectionner = [&](auto&& ASelection) {
    for (int32_t i = 0; i < ADocument.FlatChildNodes().Count(); ++i) {
      THtmlContent* n = ADocument.FlatChildNodes()[i];
      n->SetSelected(ASelection(n));
    }
  };
  // While words are searched, the selection is taken off the nodes, the document and AEtat. AEtat
  // is a copy, so this also gives the row its unselected background further down without touching
  // the caller's state.
  if (!MotsRecherche.empty()) {
    ADocument.SearchWords(MotsRecherche, {});
    selectionner([](THtmlContent*) { return false; });
    ADocument.SetSelected(false);
    AEtat.Exclure(TOrvikDrawState::gdSelected);
  } else {
    // Words still marked by an earlier search are cleared by preparing the document again.
    if (ADocument.WordsSelected()) {
      ADocument.PrepareDocument();
      PreparerDocumentHtml(ADocument);
    }
    const bool selectionne = AEtat.Contient(TOrvikDrawState::gdSelected);
    // A cached document already in the wanted state skips the walk over its nodes. With a chosen
    // node the walk is always made, because the document's own flag is then false and can't tell
    // which node was picked before.
    if (AMode != 1 || ADocument.Selected() != selectionne || ANoeud) {
      if (!selectionne) {
        selectionner([](THtmlContent*) { return false; });
      } else if (!ANoeud) {
        selectionner([](THtmlContent*) { return true; });
      } else {
        // A node counts as selected when it is the chosen one or lies below it, found by climbing
        // its parents.
        selectionner([ANoeud](THtmlContent* n) {
          for (THtmlContent* p = n; p; p = p->Parent())
            if (p == ANoeud) return true;
          return false;
        });
        retenu = ANoeud;
      }
      ADocument.SetSelected(selectionne && !ANoeud);
    }
  }
  const TFont* f = c.Font();
  if (AMode == 2) {
    ADocument.SetDefaultFont(f->Name(), f->Size(), f->Style());
    if (!ABrosseVide) ADocument.SetColorBack(c.Brush()->Color());
  } else if (AEtat.Contient(TOrvikDrawState::gdSelected) && retenu) {
    // The row keeps its unselected colour and only the chosen node takes the selected one. The
    // node's own colour is saved before it is replaced, and FInternalUse makes the loop above put
    // it back at the next drawing.
    const TColor fond = CouleurFondEtat(Sans(AEtat, TOrvikDrawState::gdSelected));
    if (!EstEnExport()) Remplir(c, ARect, fond);
    ADocument.SetColorBack(fond);
    retenu->FBckUpBrushColor = retenu->ColorBack();
    retenu->FInternalUse = true;
    retenu->SetColorBack(CouleurFondEtat(AEtat));
  } else {
    ADocument.SetDefaultFont(f->Name(), f->Size(), f->Style());
    if (ABrosseVide) {
      ADocument.SetColorBack(clNone);
    } else {
      const TColor fond = CouleurFondEtat(AEtat);
      if (!EstEnExport()) Remplir(c, ARect, fond);
      ADocument.SetColorBack(fond);
    }
  }
  TRect r = ARect;
  if (AMode != 2) {
    const int32_t ligne = c.TextHeight(u"0");
    // The top margin is used if the cell is high enough for it; otherwise one line is centred: a
    // cell 18 high with a line of 14 starts 2 below the top.
    r.Offset(Marge4(), HauteurSuffisante(ARect, Marge4(), ligne) ? Marge4() : (ARect.Height() - ligne) / 2);
  }
  TypeDrawErrors erreurs;
  const TypeDrawOptions options{TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode};
  if (EstEnExport()) {
    AOut = Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Top);
    // Without an export canvas the CSV mode is assumed, which falls to the default case and draws
    // in a very large rectangle, so the cell's size cuts nothing. The size mode measures on a
    // bitmap of one pixel, as doCalcSize is asked for.
    switch (CanvasExport ? CanvasExport->ModeExport() : TModeExport::meCSV) {
      case TModeExport::meCalcInfoCell: CanvasExport->AjouterHtml(ADocument.HTMLString()); break;
      case TModeExport::meCalcSize: {
        TBitmap mesure(1, 1);
        TypeDrawOptions calcul = options;
        calcul.Inclure(TypeDrawOption::doCalcSize);
        CanvasExport->UpdateRect(ADocument.Draw(mesure.Canvas(), r, calcul, erreurs));
        break;
      }
      default: ADocument.Draw(&c, Rect(0, 0, 65535, 65535), options, erreurs); break;
    }
    return;
  }
  TypeDrawOptions dessin = options;
  if (ABrosseVide) dessin.Inclure(TypeDrawOption::doDoNotEraseBkg);
  AOut = ADocument.Draw(&c, r, dessin, erreurs);
}

// An empty text fills the cell and gives the whole of it as the result; other text goes through
// the shared temporary document, so nothing is left to reuse at the next drawing.
void TQuorlinListe::DrawStdHTML(TRect& AOut, const TRect& ARect, const String& AHtml, TListOrvikDrawState AEtat,
                                bool ABrosseVide) {
  TProcedurePeinture trace(*this, u"DrawStdHTML");
  if (AHtml.empty()) {
    FillStdCell(ARect, AEtat);
    AOut = ARect;
    return;
  }
  ChargerHtmlTemporaire(AHtml);
  DessinerDocumentHtml(AOut, ARect, *FPeinture->DocumentTemporaire, AEtat, nullptr, 0, ABrosseVide);
}

void TQuorlinListe::DrawStdHTMLCache(TRect& AOut, const TRect& ARect, THtmlDocument* ADocument,
                                     TListOrvikDrawState AEtat, THtmlContent* ANoeud, bool ABrosseVide) {
  TProcedurePeinture trace(*this, u"DrawStdHTMLCache");
  if (!ADocument || ADocument->HTMLString().empty()) {
    FillStdCell(ARect, AEtat);
    AOut = ARect;
    return;
  }
  DessinerDocumentHtml(AOut, ARect, *ADocument, AEtat, ANoeud, 1, ABrosseVide);
  auto& dessines = FPeinture->DocumentsHtml;
  // The document is noted once, and only when its first rectangle isn't empty. The list keeps a
  // plain pointer and doesn't own the document.
  if (!ADocument->Rects().empty() && !ADocument->Rects().front().IsEmpty() &&
      std::find(dessines.begin(), dessines.end(), ADocument) == dessines.end()) {
    dessines.push_back(ADocument);
    std::weak_ptr<void> vie = Vie();
    // The document may be destroyed before or after the grid. If before, it leaves the list, so no
    // dead pointer stays there; if after, the expired Vie stops the call before any member of the
    // grid is read.
    ADocument->SetOnDestroy([this, vie](THtmlDocument* ADoc) {
      if (vie.expired() || !FPeinture) return;
      auto& l = FPeinture->DocumentsHtml;
      l.erase(std::remove(l.begin(), l.end(), ADoc), l.end());
    });
  }
}

// Lays the text out in the width left between the margins: 200 with Marge4 at 4 gives 192.
// AHauteur is set in either case and is never below the default row height; the result is true
// only when there was no error and every node is fully visible.
bool TQuorlinListe::MesurerHtml(int32_t ALargeur, const String& AHtml, int32_t& AHauteur) {
  ChargerHtmlTemporaire(AHtml);
  THtmlDocument& d = *FPeinture->DocumentTemporaire;
  TBitmap mesure(1, 1);
  TypeDrawErrors erreurs;
  const TRect r = d.Draw(mesure.Canvas(), Rect(0, 0, ALargeur - 2 * Marge4(), 65535),
                         {TypeDrawOption::doCalcSize, TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode},
                         erreurs);
  AHauteur = std::max(DefaultRowHeight(), HauteurAvecMarges(r.Height()));
  bool visible = true;
  for (int32_t i = 0; i < d.FlatChildNodes().Count(); ++i) visible = visible && d.FlatChildNodes()[i]->FullyVisible();
  return erreurs.EstVide() && visible;
}

// Takes the height even when MesurerHtml reports that something doesn't fit.
int32_t TQuorlinListe::HauteurHtml(int32_t ALargeur, const String& AHtml) {
  int32_t h = 0;
  MesurerHtml(ALargeur, AHtml, h);
  return h;
}

int32_t TQuorlinListe::HauteurTexte(int32_t ALargeur, const String& ATexte, TFontStyles AStyle) {
  TCanvas& c = *GetCanvasDessin();
  AppliquerPoliceDessin();
  // The style goes on after the drawing font is applied, and before the measure that depends on
  // it.
  c.Font()->SetStyle(AStyle);
  TRect r = Rect(0, 0, ALargeur - 2 * Marge4(), 0);
  // DT_CALCRECT only enlarges r and draws nothing; DT_NOPREFIX counts an ampersand as a character
  // rather than as an underline mark.
  c.DrawText(ATexte, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return std::max(DefaultRowHeight(), HauteurAvecMarges(r.Height()));
}

} // namespace Quorlin
