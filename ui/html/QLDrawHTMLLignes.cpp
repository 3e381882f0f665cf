// Inline layout and drawing: the routine of each inline kind, bound by
// AssignDrawFunc and called by DrawNode.  Text is laid out piece by piece
// (a word and the separators after it), wrapped at the area's right edge,
// shifted and spread by the line information of an aligned block; breaks,
// rules, form widgets, pictures and glyphs take their boxes on the line.
// Positions are computed in both kinds of pass, paint only in a drawing
// pass.
#include "ui/html/QLDrawHTML.h"

#include "foundation/DebuggerListeImage.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Quorlin {

namespace QLDrawHTMLLignes {

// A text run is cut after each word; these characters end a word and stay
// attached to it.
bool EstSeparateur(char16_t C) {
  switch (C) {
    case u'\0':
    case u'\r':
    case u' ':
    case u'!':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u':':
    case u'?':
    case u']':
    case u'}':
    case u'\u00A1':
    case u'\u00BB':
    case u'\u00BF':
      return true;
    default:
      return false;
  }
}

// A point between two letters or digits is inside its word: a file's name
// ("certificat.pem"), an address, a version number; the line never breaks
// there.
bool PointDansLeMot(StringView ATexte, size_t APosition) {
  const auto lettreOuChiffre = [](char16_t C) {
    return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') ||
           (C >= u'\u00C0' && C != u'\u00D7' && C != u'\u00F7' && C < u'\u2000');
  };
  return ATexte[APosition] == u'.' && APosition > 0 && APosition + 1 < ATexte.size() &&
         lettreOuChiffre(ATexte[APosition - 1]) && lettreOuChiffre(ATexte[APosition + 1]);
}

// A hyphen that begins a word, after a blank, is the word's own, and
// such a word (a command's option: "-noout", "-no-verify") runs to the
// next blank, never cut after one of its hyphens.
bool TiretEnTeteDeMot(StringView ATexte, size_t APosition) {
  return ATexte[APosition] == u'-' && APosition > 0 && ATexte[APosition - 1] == u' ' &&
         APosition + 1 < ATexte.size() && ATexte[APosition + 1] > u' ';
}

bool BlancsSeulement(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c <= u' '; });
}

// The DrawText format of a text run from its wrapping and overflow modes.
uint32_t FormatTexte(const THtmlInLine* AHI) {
  uint32_t format = DT_NOCLIP | DT_NOPREFIX;
  if (AHI->FWhiteSpace != TypeWhiteSpace::whsNoWrap || AHI->FOverflowAttribute == TypeOverflowAttribute::oaHidden) {
    if (AHI->FTxtOverflowAttribute == TypeTxtOverflowAttr::toaClip) format = DT_WORDBREAK | DT_NOPREFIX;
    else if (AHI->FTxtOverflowAttribute == TypeTxtOverflowAttr::toaEllipsis) format |= DT_WORD_ELLIPSIS;
  }
  return format;
}

bool SansRetour(const THtmlInLine* AHI) { return AHI->FWhiteSpace == TypeWhiteSpace::whsNoWrap; }

// A word wider than its line is broken (overflow-wrap: anywhere) where the
// text may wrap at all.
bool CoupeLesMots(const THtmlInLine* AHI) {
  return AHI->FOverflowWrap == TypeOverflowWrap::owAnywhere && !SansRetour(AHI);
}

// AText in pieces no wider than ALargeur in the canvas's font, each as long
// as it can be, at least one character (a surrogate pair stays whole); the
// blanks after the word go with its last piece where they fit, and are left
// out where they do not (the line ends there anyway).
std::vector<String> PartiesALaLargeur(TCanvas& ACanvas, const String& AText, int32_t ALargeur) {
  size_t mot = AText.size();
  while (mot > 0 && AText[mot - 1] <= u' ') --mot;
  std::vector<String> parties;
  size_t debut = 0;
  while (debut < mot) {
    size_t fin = debut;
    while (fin < mot) {
      size_t suivant = fin + 1;
      if (suivant < mot && AText[fin] >= 0xD800 && AText[fin] <= 0xDBFF) ++suivant;
      if (fin > debut && ACanvas.TextExtent(AText.substr(debut, suivant - debut)).cx > ALargeur) break;
      fin = suivant;
    }
    parties.push_back(AText.substr(debut, fin - debut));
    debut = fin;
  }
  if (!parties.empty() && mot < AText.size() &&
      ACanvas.TextExtent(parties.back() + AText.substr(mot)).cx <= ALargeur)
    parties.back() += AText.substr(mot);
  return parties;
}
// Where the path that starts at ADebut ends, ADebut when none starts there.
// A path starts with "/" (after an opening quote or bracket) and runs to a
// blank; a folder's name may hold a space ("VERSION 2026-0"): the path goes
// on over the blank while the word after it holds a "/" too, unless a
// punctuation mark ends the path before the blank.
size_t FinDeChemin(StringView ATexte, size_t ADebut) {
  const size_t n = ATexte.size();
  size_t p = ADebut;
  while (p < n && (ATexte[p] == u'(' || ATexte[p] == u'[' || ATexte[p] == u'"' || ATexte[p] == u'\'' ||
                   ATexte[p] == u'\u00AB' || ATexte[p] == u'\u00A0' || ATexte[p] == u'\u202F'))
    ++p;
  if (p + 1 >= n || ATexte[p] != u'/' || ATexte[p + 1] <= u' ' || ATexte[p + 1] == u'/') return ADebut;
  size_t fin = p;
  for (;;) {
    while (fin < n && ATexte[fin] > u' ') ++fin;
    if (fin > p && StringView(u")],;:.!?\"'\u00BB").find(ATexte[fin - 1]) != StringView::npos) return fin;
    size_t mot = fin;
    while (mot < n && ATexte[mot] == u' ') ++mot;
    size_t finMot = mot;
    while (finMot < n && ATexte[finMot] > u' ') ++finMot;
    if (mot == fin || mot == finMot || ATexte.substr(mot, finMot - mot).find(u'/') == StringView::npos) return fin;
    fin = finMot;
  }
}

// A path too wide for its line in pieces cut after a "/", each as long as
// it fits in ALargeur; a folder's name wider than the line is cut where it
// must.
std::vector<String> PartiesDuChemin(TCanvas& ACanvas, const String& AChemin, int32_t ALargeur) {
  std::vector<String> parties;
  String ligne;
  size_t debut = 0;
  while (debut < AChemin.size()) {
    size_t fin = AChemin.find(u'/', debut + 1);
    // The blanks after the path go with its last name.
    fin = fin == String::npos ? AChemin.size() : fin + 1;
    const String nom = AChemin.substr(debut, fin - debut);
    debut = fin;
    if (ACanvas.TextExtent(TrimRight(ligne + nom)).cx <= ALargeur) {
      ligne += nom;
      continue;
    }
    if (!ligne.empty()) parties.push_back(std::move(ligne));
    ligne.clear();
    if (ACanvas.TextExtent(TrimRight(nom)).cx <= ALargeur) {
      ligne = nom;
    } else {
      std::vector<String> morceaux = PartiesALaLargeur(ACanvas, nom, ALargeur);
      ligne = morceaux.back();
      morceaux.pop_back();
      for (String& m : morceaux) parties.push_back(std::move(m));
    }
  }
  if (!ligne.empty()) parties.push_back(std::move(ligne));
  return parties;
}

bool Cache(const THtmlInLine* AHI) { return AHI->FOverflowAttribute == TypeOverflowAttribute::oaHidden; }

// The place a rotated text's origin takes in its box (w x h at the pen),
// with cy the height of its line; w and h lose what the turn leaves empty.
TPoint OrigineTournee(int32_t AAngle, TPoint APos, int32_t& w, int32_t& h, int32_t cy) {
  TPoint o = APos;
  if (AAngle < 45) {
    o.X += cy / 2;
  } else if (AAngle == 45) {
    o.X += cy / 2;
    w -= cy / 2;
  } else if (AAngle < 90) {
    o.X += cy;
  } else if (AAngle == 90) {
    o.X += cy;
    h -= cy;
  } else if (AAngle < 180) {
    o.X += w;
    o.Y += cy;
  } else if (AAngle == 180) {
    w -= cy;
    o.X += w;
    o.Y += cy;
  } else if (AAngle < 270) {
    o.X += w - cy;
    o.Y += h;
  } else if (AAngle == 270) {
    h -= cy;
    o.X += w - cy;
    o.Y += h;
  } else {
    o.Y += h - cy;
  }
  return o;
}

TRect Reduit(TRect ARect, int32_t DX, int32_t DY) {
  ARect.Inflate(-DX, -DY);
  return ARect;
}

bool EstBouton(TypeInputAttribute AType) {
  return AType == TypeInputAttribute::iaSubmit || AType == TypeInputAttribute::iaButton ||
         AType == TypeInputAttribute::iaFlat;
}

// The face of an input that is neither a box nor a switch: a text field, a
// chip or a button with its caption, picture or glyph.
void DessinerChamp(THtmlDocument& D, THtmlInLine* AHI, const TRect& ABoite, const String& AValeur) {
  TCanvas& c = *D.FCanvas;
  const TypeInputAttribute genre = AHI->FInputAttribute;
  const bool aDroite = AHI->FHAlign == TypeHAlignment::haRight;
  if (genre == TypeInputAttribute::iaText) {
    c.Brush()->SetColor(AHI->ColorBack() == clNone ? D.GetColorWindow() : AHI->ColorBack());
    if (AHI->Over) c.Pen()->SetColor(GetCouleurSurlignage());
    c.Rectangle(ABoite);
    D.DrawInputCaption(AHI, ABoite, AValeur);
    return;
  }
  if (genre == TypeInputAttribute::iaChips) {
    c.Brush()->SetColor(AHI->ColorBack() == clNone ? D.GetColorChipBack() : AHI->ColorBack());
    if (AHI->Over) {
      c.Pen()->SetColor(D.GetColorChipBorder());
      c.Pen()->SetStyle(psSolid);
    } else {
      c.Pen()->SetStyle(psClear);
    }
    if (D.UseGdiPlus()) DessinerBoutonCapsule(c, ABoite, AValeur, AHI->FPng, aDroite ? taLeftJustify : taRightJustify);
    c.Pen()->SetStyle(psSolid);
    return;
  }
  if (!EstBouton(genre)) return;

  const bool inactif = AHI->Disabled();
  const EnumFBITypeImage etat = inactif    ? FBITI_Disabled
                                : AHI->FDown ? (AHI->Over ? FBITI_DownMouseOn : FBITI_Click)
                                : AHI->Over  ? FBITI_MouseOn
                                             : FBITI_Normal;
  const bool bordure = AHI->GetBorderWidth() > 0;
  // An enabled button's caption reads dark, as the text beside it: the
  // pictograms' grey is a disabled one's look.
  DessinerFondEtat(c, ABoite, etat, bordure, AValeur.empty(), clNone, AValeur.empty() ? clNone : D.GetColorText(),
                   clNone);
  c.Brush()->SetStyle(bsClear);
  const TypeQuorFontState etatGlyphe = etat == FBITI_Normal     ? TypeQuorFontState::efsNormal
                                       : etat == FBITI_Disabled ? TypeQuorFontState::efsDisabled
                                                                : TypeQuorFontState::efsDown;
  const TypeInfoChar glyphe = AHI->GetInfoChar(etatGlyphe);
  const bool avecGlyphe = glyphe.Initialized();
  TRect zoneImage = Reduit(ABoite, 0, D.FInputPadding);
  TRect zoneTexte = ABoite;
  auto legende = [&](const TRect& AZone) {
    if (!AValeur.empty()) DessinerTexteAjuste(c, AZone, AValeur, taCenter, TypeOptionsTexte{otUneLigne}, clNone);
  };
  if (!AHI->FPng && !avecGlyphe) {
    legende(ABoite);
    return;
  }
  if (AValeur.empty()) {
    zoneImage = Reduit(zoneImage, D.FInputPadding + (bordure ? 1 : 0), 0);
  } else if (aDroite) {
    zoneImage.Left = ABoite.Left + D.FComponentSpace;
    zoneImage.Right = ABoite.Left + AHI->FInputGraphicWidth + D.FComponentSpace;
    zoneTexte.Left = zoneImage.Right;
  } else {
    zoneTexte.Right = ABoite.Right - AHI->FInputGraphicWidth - D.FComponentSpace;
    zoneImage.Left = zoneTexte.Right;
    zoneImage.Right = ABoite.Right - D.FComponentSpace;
  }
  if (AHI->FPng) {
    legende(zoneTexte);
    DessinerImageAlignee(c, zoneImage, AHI->FPng, taCenter, taVerticalCenter);
    return;
  }
  const TColor couleurTexte = AHI->FColors[1] != clNone ? c.Font()->Color() : clNone;
  DessinerFondEtat(c, ABoite, etat, bordure, AValeur.empty(), AHI->ColorBack(), couleurTexte, clNone);
  c.Brush()->SetStyle(bsClear);
  DessinerInfoChar(c, zoneImage, glyphe, taCenter, taVerticalCenter, AHI->ColorBack());
  legende(zoneTexte);
}

} // namespace QLDrawHTMLLignes

using namespace QLDrawHTMLLignes;

// ---------------------------------------------------------------------------
// Text

bool THtmlDocument::DrawTextInline(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  TCanvas& c = *FCanvas;
  // The capturing canvas takes the raw text of the run, nothing is placed.
  if (!c.Handle() && IsDrawing()) {
    c.TextOut(0, 0, AHI->FClearText);
    return true;
  }
  if (AHI->FTextAngle == 0) return DrawTextRun(AHI, ARect, ACurrentPos, AMaxXPos);
  // A negative turn is the same turn counted the other way: the place of
  // the origin in the box is found for 0 to 359 degrees.
  const int32_t angle = (AHI->FTextAngle % 360 + 360) % 360;

  const TSize t = c.TextExtent(AHI->FClearText);
  const double radians = angle * std::numbers::pi / 180.0;
  int32_t w = int32_t(std::lround(std::fabs(std::cos(radians) * t.cx) + t.cy));
  int32_t h = int32_t(std::lround(std::fabs(std::sin(radians) * t.cx) + t.cy));
  if (ACurrentPos.X + w > ARect.Right && ACurrentPos.X > ARect.Left && !NewLine(ARect, ACurrentPos, AMaxXPos))
    return false;
  const TPoint origine = OrigineTournee(angle, ACurrentPos, w, h, t.cy);
  FTextHappened = true;
  const TRect boite = Bounds(ACurrentPos.X, ACurrentPos.Y, w, h);
  SetPenX(ACurrentPos, boite.Left + t.cy, AMaxXPos);
  AMaxXPos = std::max(AMaxXPos, boite.Left + w);
  FLineSize = std::max(FLineSize, h);
  if (IsDrawing()) {
    AHI->FRects = {boite};
    const TFont sauvee(*c.Font());
    // The turn is clockwise on screen, as CSS turns.
    c.Font()->SetOrientation(-angle * 10);
    c.TextOut(origine.X, origine.Y, AHI->FClearText);
    c.SetFont(sauvee);
  }
  return true;
}

bool THtmlDocument::DrawTextRun(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  AHI->FRects.clear();
  AHI->FCalcRects.clear();
  AHI->FTextArray.clear();
  THtmlBlock* justifie = nullptr;
  if (AHI->FParent) {
    ApplyNodeStyle(AHI->FParent);
    if (AHI->FCumulDeltaFtSize) FCanvas->Font()->SetSize(NodeFontSize(AHI));
    if (AHI->FShadowText == TypeOnOffNot::SetOn) FCanvas->Brush()->SetStyle(bsClear);
    THtmlBlock* bloc = AHI->ParentBlock();
    if (bloc && bloc->FHAlign == TypeHAlignment::haJustify) justifie = bloc;
  }
  const uint32_t format = FormatTexte(AHI);

  const String& texte = AHI->FClearText;
  const size_t n = texte.size();
  size_t i = 0;
  bool retour = false;
  bool arret = false;
  while (i < n && !arret) {
    // The word, then the separators that follow it; a carriage return ends
    // the piece and breaks the line after it.
    // A path in a text that wraps anywhere is one word, cut at its "/" only
    // where it is wider than the line.
    size_t j = CoupeLesMots(AHI) ? FinDeChemin(texte, i) : i;
    const bool chemin = j > i;
    if (!chemin && j < n && TiretEnTeteDeMot(texte, j))
      while (j < n && texte[j] > u' ') ++j;
    while (!chemin && j < n && (!EstSeparateur(texte[j]) || PointDansLeMot(texte, j))) ++j;
    const StringView mot = StringView(texte).substr(i, j - i);
    StringView separateurs;
    bool saut = false;
    if (j < n && texte[j] == u'\r') {
      saut = true;
      ++j;
    } else {
      size_t k = j;
      while (k < n && EstSeparateur(texte[k]) && texte[k] != u'\r' && !TiretEnTeteDeMot(texte, k)) ++k;
      separateurs = StringView(texte).substr(j, k - j);
      if (k < n && texte[k] == u'\r') {
        saut = true;
        ++k;
      }
      j = k;
    }
    i = j;

    if (retour) {
      if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
      // Done: the pieces of a long word below must not break it again.
      retour = false;
    }
    if (AHI->FPreStyle) FIgnoreSpace = false;
    bool placer = true;
    String morceau;
    if (FIgnoreSpace) {
      // At the start of a line: blanks go, except a single space.
      if (mot.empty() && BlancsSeulement(separateurs)) {
        placer = separateurs == u" ";
        morceau = String(separateurs);
      } else {
        morceau = TrimLeft(mot) + String(separateurs);
      }
      FIgnoreSpace = false;
    } else {
      morceau = String(mot) + String(separateurs);
    }
    if (placer && CoupeLesMots(AHI) && FCanvas->TextExtent(TrimRight(morceau)).cx > ARect.Width()) {
      // A word wider than the whole line (a long path) goes on as many
      // lines as it needs, each as full as it can be.
      const std::vector<String> parties = chemin ? PartiesDuChemin(*FCanvas, morceau, ARect.Width())
                                                 : PartiesALaLargeur(*FCanvas, morceau, ARect.Width());
      for (const String& partie : parties) {
        if (retour && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
        if (!PlaceWord(AHI, partie, ARect, ACurrentPos, AMaxXPos, format, justifie, retour, arret)) return false;
        if (arret) break;
      }
    } else if (placer &&
               !PlaceWord(AHI, morceau, ARect, ACurrentPos, AMaxXPos, format, justifie, retour, arret)) {
      return false;
    }
    if (saut && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  }
  return true;
}

bool THtmlDocument::PlaceWord(THtmlInLine* AHI, const String& AText, const TRect& ARect, TPoint& ACurrentPos,
                              int32_t& AMaxXPos, uint32_t AFlags, THtmlBlock* AJustifiedBlock, bool& AWrap,
                              bool& AStop) {
  TCanvas& c = *FCanvas;
  AWrap = false;
  TSize t = c.TextExtent(AText);
  const bool sansRetour = SansRetour(AHI);
  const bool cache = Cache(AHI);
  const bool tropLarge = t.cx > ARect.Width();

  // A piece wider than the whole area is placed at the left edge anyway.
  const bool tientPas = tropLarge ? ACurrentPos.X > ARect.Left : ACurrentPos.X + t.cx > ARect.Right;
  if (tientPas) {
    if (!CheckBottom(ACurrentPos.Y, ACurrentPos.Y + t.cy, ARect) &&
        CheckBottom(ACurrentPos.Y, ACurrentPos.Y + 2 * t.cy, ARect)) {
      // The last line that fits keeps the piece, cut by DrawText; the run
      // stops at the next one.
      AWrap = true;
    } else if (!sansRetour && !NewLine(ARect, ACurrentPos, AMaxXPos)) {
      if (FDrawOptions.Contient(TypeDrawOption::doMultiPages) || !cache) return false;
    }
  }
  if (sansRetour && cache && ACurrentPos.X > ARect.Right) {
    MarkNotFullyVisible(AHI);
    return true;
  }
  const int32_t hauteur = FCurrTxtSize.cy;
  if (ACurrentPos.Y + hauteur > ARect.Bottom && CheckBottom(ACurrentPos.Y, ACurrentPos.Y + hauteur, ARect))
    return false;

  TRect r = Rect(ACurrentPos.X, ACurrentPos.Y, 0, ACurrentPos.Y + hauteur);
  int32_t espace = 0;
  if (sansRetour) {
    r.Right = cache ? ARect.Right : FDestRect.Right;
  } else {
    espace = FCurrTxtSize.cx;
    r.Right = std::min(ACurrentPos.X + t.cx + espace, ARect.Right);
  }
  // On a line that wraps, the blanks that end a piece may go past the
  // line's end: only its letters need to show.
  const bool blancsEnFin = !sansRetour && !AText.empty() && AText.back() <= u' ';
  if (r.Right < ACurrentPos.X + (blancsEnFin ? c.TextExtent(TrimRight(AText)).cx : t.cx)) MarkNotFullyVisible(AHI);
  if (!FTextHappened && !Trim(AText).empty()) FTextHappened = true;

  // sup is raised by half the font's internal leading, sub lowered by all
  // of it.
  const int32_t interne = std::abs(c.Font()->Height() + hauteur);
  if (AHI->FVAlign == TypeVAlignment::vaAlignTop) {
    r.Top -= interne / 2;
    r.Bottom = r.Top + hauteur;
  } else if (AHI->FVAlign == TypeVAlignment::vaAlignBottom) {
    r.Offset(0, interne);
    FLineSize = std::max(FLineSize, std::max(t.cy, hauteur + interne));
  }
  if (SameText(c.Font()->Name(), u"Quor-Font")) TDebuggerListeImage::TraceImgRessource(AText);

  if (IsDrawing()) {
    if (AHI->FShadowText == TypeOnOffNot::SetOn) {
      const TColor couleur = c.Font()->Color();
      c.Font()->SetColor(AHI->FShadowClr);
      TRect ombre = r;
      ombre.Offset(AHI->RealDPISize(AHI->FShadowSize.cx), AHI->RealDPISize(AHI->FShadowSize.cy));
      c.DrawText(AText, ombre, AFlags);
      c.Font()->SetColor(couleur);
    }
    TRect dessin = r;
    if (c.Brush()->Style() != bsClear) {
      // An opaque background under the text's real extent only.
      TRect fond = r;
      c.DrawText(AText, fond, AFlags | DT_CALCRECT);
      fond.Right = std::min(fond.Right, ARect.Right);
      c.FillRect(fond);
      c.Brush()->SetStyle(bsClear);
      c.DrawText(AText, dessin, AFlags);
      c.Brush()->SetColor(c.Brush()->Color());
    } else {
      c.DrawText(AText, dessin, AFlags);
    }
    r.Right -= espace;
    AHI->FRects.push_back(r);
    if (FDrawOptions.Contient(TypeDrawOption::doViewerMode)) AHI->FTextArray.push_back(AText);
  }

  if (AJustifiedBlock) {
    if (IsDrawing()) {
      // Each word takes the line's spacing, and one pixel more while the
      // line's remainder lasts.
      auto* lignes = AJustifiedBlock->FLinesInfo.get();
      const int32_t indice = AJustifiedBlock->FLinesIndex - 1;
      if (lignes && indice >= 0 && indice < int32_t(lignes->size())) {
        THtmlBlock::TypeLineInfo& ligne = (*lignes)[size_t(indice)];
        t.cx += ligne.WordSpacingX;
        if (ligne.TmpLineModulo > 0) {
          --ligne.TmpLineModulo;
          ++t.cx;
        }
      }
    } else {
      ++AJustifiedBlock->FWordsCount;
    }
  }

  if (sansRetour && cache && ACurrentPos.X + t.cx > ARect.Right) {
    SetPenX(ACurrentPos, ARect.Right, AMaxXPos);
    AStop = true;
  } else if (tropLarge) {
    SetPenX(ACurrentPos, ARect.Right, AMaxXPos);
    AWrap = true;
  } else {
    SetPenX(ACurrentPos, ACurrentPos.X + t.cx, AMaxXPos);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Breaks and rules

bool THtmlDocument::DrawBreak(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const bool resultat = NewLine(ARect, ACurrentPos, AMaxXPos);
  AHI->FRects = {Rect(ARect.Left, ACurrentPos.Y, ARect.Right, ACurrentPos.Y + FLineSpacingPx)};
  return resultat;
}

bool THtmlDocument::DrawRule(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  // A rule always begins after an empty line.
  if (!EndLineIfUsed(ARect, ACurrentPos, AMaxXPos) || !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  TRect r = ARect;
  r.Top = ACurrentPos.Y - LineHeight();
  const int32_t haut = AHI->GetMarginTop();
  const int32_t bas = AHI->GetMarginBottom();
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + haut + bas, ARect)) return false;
  const TSize boite = AHI->GetBoxSize(ARect, false);
  r.Bottom = r.Top + haut + (boite.cy ? boite.cy : FLineSize) + bas;

  if (IsDrawing()) {
    AHI->FRects = {r};
    const int32_t gauche = AHI->GetMarginLeft(ARect.Width());
    const int32_t droite = AHI->GetMarginRight(ARect.Width());
    const int32_t w = boite.cx;
    int32_t x1 = ARect.Left;
    int32_t x2 = ARect.Right;
    if (gauche == 0 && droite == 0) {
      if (w) {
        x1 = ARect.Left + (ARect.Width() - w) / 2;
        x2 = x1 + w;
      }
    } else if (w == 0) {
      x1 = ARect.Left + gauche;
      x2 = ARect.Right - droite;
    } else if (gauche == 0) {
      x2 = ARect.Right - droite;
      x1 = x2 - w;
    } else {
      x1 = ARect.Left + gauche;
      x2 = x1 + w;
    }
    // An engraved rule: the frame colour, then a light line under it.
    TCanvas& c = *FCanvas;
    const TPen sauve(*c.Pen());
    const int32_t p = AHI->RealDPISize(1);
    const int32_t y = r.Top + r.Height() / 2;
    c.Pen()->SetWidth(p);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetColor(AHI->ColorFrame());
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
    c.MoveTo(x1, y + p);
    c.LineTo(x1 + p, y + p);
    c.Pen()->SetColor(cl3DLight);
    c.LineTo(x2, y + p);
    c.SetPen(sauve);
  }
  ACurrentPos.Y = r.Bottom;
  return true;
}

// ---------------------------------------------------------------------------
// Form widgets

TSize THtmlDocument::InputSize(THtmlInLine* AInput, const TRect& AArea, const String& AValue) {
  TCanvas& c = *FCanvas;
  const TSize boite = AInput->GetBoxSize(AArea, false);
  const int32_t h = boite.cy > 0 ? boite.cy : c.TextHeight(u"M") + 2 * FInputPadding;
  int32_t w = boite.cx;
  if (w <= 0) w = AInput->FInputSize > 0 ? c.TextWidth(u"M") * AInput->FInputSize : (AValue.empty() ? 0 : c.TextWidth(AValue));

  AInput->FInputGraphicWidth = 0;
  if (AInput->FPng) {
    TRect zone = AArea;
    zone.SetHeight(h - 2 * FInputPadding);
    TRect ajuste;
    AInput->FInputGraphicWidth =
        RectImageAjustee(zone, AInput->FPng, taLeftJustify, taAlignTop, ajuste) ? ajuste.Width() : h;
  } else if (AInput->FQuorCode != 0) {
    AInput->FInputGraphicWidth = h - 2 * FInputPadding;
  }
  if (AInput->FInputGraphicWidth > 0) w += AInput->FInputGraphicWidth + (AValue.empty() ? 0 : FComponentSpace);

  switch (AInput->FInputAttribute) {
    case TypeInputAttribute::iaText:
    case TypeInputAttribute::iaCheckbox:
    case TypeInputAttribute::iaRadio:
    case TypeInputAttribute::iaToggleSwitch:
      w = std::max(w + 2 * FComponentSpace, FMinInputWidth);
      break;
    case TypeInputAttribute::iaChips:
      w = std::max(w + h, FMinButtonWidth);
      break;
    case TypeInputAttribute::iaHidden:
      break;
    default:
      // A button without caption is square.
      w = AValue.empty() ? std::max(w, h) : std::max(w + 2 * FComponentSpace, FMinButtonWidth);
      break;
  }
  return {w, h};
}

void THtmlDocument::DrawInputCaption(THtmlInLine*, const TRect& ABox, const String& AText) {
  if (AText.empty()) return;
  TCanvas& c = *FCanvas;
  TRect r = ABox;
  r.Left += FComponentSpace;
  r.Top += (ABox.Height() - c.TextHeight(AText)) / 2;
  c.Brush()->SetStyle(bsClear);
  c.DrawText(AText, r, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

bool THtmlDocument::DrawInput(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const TypeInputAttribute genre = AHI->FInputAttribute;
  if (genre == TypeInputAttribute::iaHidden) return true;
  TCanvas& c = *FCanvas;

  const int32_t ligneSauvee = FLineSize;
  const int32_t hautSauve = FIncreaseLineInputTop;
  const int32_t basSauve = FIncreaseLineInputBottom;
  const int32_t p = std::min(FLineSpacingPx, AHI->RealDPISize(1));
  const int32_t paddingHaut = AHI->GetPaddingTop();
  const int32_t paddingBas = AHI->GetPaddingBottom();
  GrowLineForInput(paddingHaut + p, paddingBas + p);
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + LineHeight(), ARect)) return false;

  // Past the right edge the input goes to a new line, which takes its
  // extra height; an input that may not wrap ends the pass.
  auto aLaLigne = [&](int32_t X) {
    if (X <= ARect.Right) return true;
    FLineSize = ligneSauvee;
    FIncreaseLineInputTop = hautSauve;
    FIncreaseLineInputBottom = basSauve;
    if (NewLine(ARect, ACurrentPos, AMaxXPos) && !Cache(AHI)) {
      GrowLineForInput(paddingHaut + p, paddingBas + p);
      return true;
    }
    MarkNotFullyVisible(AHI);
    return false;
  };
  const int32_t decalage = AHI->GetMarginLeft(ARect.Width()) + (FFirstOfTheLine ? 0 : FComponentSpace);
  if (!aLaLigne(ACurrentPos.X + decalage)) return false;
  SetPenX(ACurrentPos, ACurrentPos.X + decalage, AMaxXPos);

  const bool inactif = AHI->Disabled();
  c.Pen()->SetColor(inactif ? GetColorNeutral() : EchelleGris[7]);
  c.Font()->SetColor(inactif ? GetColorDisabledText() : AHI->ColorFont());

  TRect boite;
  if (genre == TypeInputAttribute::iaCheckbox || genre == TypeInputAttribute::iaRadio ||
      genre == TypeInputAttribute::iaToggleSwitch) {
    int32_t w = AHI->RealDPISize(genre == TypeInputAttribute::iaCheckbox ? 11 : 13);
    int32_t h = w;
    if (genre == TypeInputAttribute::iaToggleSwitch) {
      h = FDefaultCharHeight;
      w = 2 * h;
    }
    if (!aLaLigne(ACurrentPos.X + w)) return false;
    boite = Bounds(ACurrentPos.X, ACurrentPos.Y + (FDefaultCharHeight - h) / 2, w, h);
    if (IsDrawing()) {
      TypeEtatDessinCase etat;
      etat.Coche = AHI->Checked();
      etat.Actif = !inactif;
      etat.Survol = AHI->Over;
      if (UseGdiPlus()) {
        if (genre == TypeInputAttribute::iaCheckbox) DessinerCaseACocher(*FGraphics, c, boite, etat);
        else if (genre == TypeInputAttribute::iaRadio) DessinerBoutonRadio(*FGraphics, c, boite, etat);
        else DessinerInterrupteur(*FGraphics, c, boite, etat, AHI->RealSize(1));
      } else if (genre == TypeInputAttribute::iaCheckbox) {
        DessinerCaseACocherCanevas(c, boite.Left, boite.Top, boite.Height(), etat);
      } else if (genre == TypeInputAttribute::iaRadio) {
        DessinerBoutonRadioCanevas(c, boite.Left, boite.Top, boite.Height(), etat);
      }
      c.Brush()->SetStyle(bsClear);
    }
  } else {
    c.Brush()->SetStyle(bsClear);
    const String valeur = AHI->Value();
    const TSize taille = InputSize(AHI, ARect, valeur);
    auto placer = [&]() {
      if (FLineSize < taille.cy) {
        FLineSize = taille.cy;
        if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + LineHeight(), ARect)) return false;
      }
      boite = Rect(ACurrentPos.X, ACurrentPos.Y, ACurrentPos.X + taille.cx,
                   ACurrentPos.Y + taille.cy + paddingHaut + paddingBas);
      boite.Offset(0, (FIncreaseLineInputTop + FIncreaseLineInputBottom - paddingHaut - paddingBas) / 2);
      boite.Inflate(p, p);
      return true;
    };
    if (!placer()) return false;
    if (boite.Right > ARect.Right) {
      if (ACurrentPos.X > ARect.Left && (!aLaLigne(boite.Right) || !placer())) return false;
      boite.Right = std::min(boite.Right, ARect.Right);
    }
    FTextHappened = true;
    if (IsDrawing()) DessinerChamp(*this, AHI, boite, valeur);
  }

  SetPenX(ACurrentPos, boite.Right, AMaxXPos);
  AHI->FRects = {boite, Reduit(boite, FComponentSpace, FInputPadding + p)};
  const int32_t apres = FComponentSpace + AHI->GetMarginRight(ARect.Width());
  if (!aLaLigne(ACurrentPos.X + apres)) return false;
  SetPenX(ACurrentPos, ACurrentPos.X + apres, AMaxXPos);
  return true;
}

bool THtmlDocument::DrawSelect(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  TCanvas& c = *FCanvas;
  const TBrush pinceau(*c.Brush());
  const int32_t p = AHI->RealDPISize(1);
  SetPenX(ACurrentPos, ACurrentPos.X + FComponentSpace, AMaxXPos);
  GrowLineForInput(AHI->GetPaddingTop() + p, AHI->GetPaddingBottom() + p);
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + LineHeight() + 2 * p, ARect)) return false;

  // As wide as its widest option, which is never drawn.
  int32_t largeurTexte = 0;
  for (THtmlContent* enfant : AHI->FChildNodes)
    if (THtmlInLine* option = enfant->AsInLine()) largeurTexte = std::max(largeurTexte, c.TextWidth(option->ClearText()));
  const int32_t hauteur = FCurrTxtSize.cy;
  const int32_t fleche = hauteur + 2 * p;
  const int32_t gauche = AHI->GetMarginLeft(ARect.Width());
  const int32_t droite = AHI->GetMarginRight(ARect.Width());
  const int32_t legende =
      std::min(ARect.Width() - 2 * FComponentSpace - fleche, largeurTexte + hauteur + gauche + droite) - droite;
  auto boiteA = [&]() {
    return Rect(ACurrentPos.X + gauche - p, ACurrentPos.Y - p, ACurrentPos.X + gauche + legende + fleche,
                ACurrentPos.Y + hauteur + 2 * p);
  };
  TRect boite = boiteA();
  if (boite.Right > ARect.Right) {
    if (ACurrentPos.X > ARect.Left) {
      if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
      boite = boiteA();
    }
    boite.Right = std::min(boite.Right, ARect.Right);
  }
  const TRect partieTexte = Rect(boite.Left, boite.Top, boite.Right - fleche, boite.Bottom);
  const TRect partieFleche = Rect(partieTexte.Right, boite.Top, boite.Right, boite.Bottom);
  AHI->FRects = {partieTexte, partieFleche};
  SetPenX(ACurrentPos, partieFleche.Right + FComponentSpace + droite, AMaxXPos);

  if (IsDrawing()) {
    c.Pen()->SetWidth(p);
    c.Brush()->SetColor(GetColorWindow());
    c.Font()->SetColor(GetColorText());
    c.Pen()->SetColor(AHI->Over ? GetCouleurSurlignage() : EchelleGris[7]);
    c.Rectangle(boite);
    c.Brush()->SetStyle(bsClear);
    DrawInputCaption(AHI, partieTexte, AHI->FClearText);
    FTextHappened = true;
    const int32_t retrait = AHI->RealDPISize(2);
    TRect zone = partieFleche;
    zone.Top += retrait;
    zone.Right -= retrait;
    zone.Bottom -= retrait;
    if (AHI->Over) {
      const int32_t milieu = zone.Top + zone.Height() / 2;
      c.Brush()->SetColor(EchelleGris[0]);
      c.FillRect(Rect(zone.Left, zone.Top, zone.Right, milieu));
      c.Brush()->SetColor(EchelleGris[3]);
      c.FillRect(Rect(zone.Left, milieu, zone.Right, zone.Bottom));
      c.Brush()->SetStyle(bsClear);
      c.Rectangle(zone);
    }
    const int32_t taille = hauteur / 3;
    const TSize t = TailleFleche(taille, FlecheBas);
    DessinerFleche(c, zone.Left + (zone.Width() - t.cx) / 2 - p, zone.Top + (zone.Height() - t.cy) / 2 + p, taille,
                   FlecheBas, EchelleGris[8], EchelleGris[8]);
  }
  c.SetBrush(pinceau);
  return true;
}

bool THtmlDocument::DrawTextArea(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  TCanvas& c = *FCanvas;
  TColor fond;
  if (AHI->Disabled()) {
    c.Pen()->SetColor(GetColorNeutral());
    c.Font()->SetColor(GetColorDisabledText());
    fond = RGB(0xF5, 0xF5, 0xF5);
  } else {
    c.Pen()->SetColor(AHI->Over ? GetCouleurSurlignage() : EchelleGris[7]);
    c.Font()->SetColor(GetColorText());
    fond = AHI->ColorBack() == clNone ? GetColorWindow() : AHI->ColorBack();
  }
  SetBrushColor(fond);

  const TSize taille = AHI->GetBoxSize(ARect, true);
  if (ACurrentPos.X > ARect.Left && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + taille.cy, ARect)) return false;
  const TPoint depart = ACurrentPos;
  const TRect boite = AHI->GetContentRect(ARect, ACurrentPos);
  if (IsDrawing()) c.Rectangle(boite);
  AHI->FRects = {boite};
  const TRect interieur = Reduit(boite, AHI->RealDPISize(6), AHI->RealDPISize(3));
  ACurrentPos = interieur.TopLeft();

  // Its text takes the colours just set.
  AHI->SetColorBack(c.Brush()->Color());
  AHI->SetColorFont(c.Font()->Color());
  int32_t plusLarge = interieur.Left;
  DrawChildren(AHI, interieur, ACurrentPos, plusLarge);

  GrowMaxX(boite, interieur, plusLarge, AMaxXPos);
  const int32_t basEnfants = ACurrentPos.Y;
  SetPenX(ACurrentPos, depart.X + taille.cx, AMaxXPos);
  ACurrentPos.Y = std::max(depart.Y + taille.cy, basEnfants);
  return true;
}

// ---------------------------------------------------------------------------
// Pictures and glyphs

bool THtmlDocument::DrawImage(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const TBitmap* image = AHI->FPng;
  if (!image) image = AHI->FJpg.get();
  if (!image) image = AHI->FBmp.get();
  if (!image) image = AHI->FWicImg.get();
  if (!image || image->Empty()) return true;
  // A picture already enlarged for the screen is only zoomed.
  auto echelle = [&](int32_t A) {
    return AHI->FPng && AHI->FPng->FUpscaled ? AHI->RealSize(A) : AHI->RealDPISize(A);
  };
  int32_t w;
  int32_t h;
  if (AHI->FWidth > 0 && AHI->FHeight > 0) {
    w = AHI->RealSize(AHI->FWidth);
    h = AHI->RealSize(AHI->FHeight);
  } else if (AHI->FWidth > 0) {
    w = AHI->RealSize(AHI->FWidth);
    h = int32_t(int64_t(image->Height()) * w / image->Width());
  } else if (AHI->FHeight > 0) {
    h = AHI->RealSize(AHI->FHeight);
    w = int32_t(int64_t(image->Width()) * h / image->Height());
  } else {
    w = echelle(image->Width());
    h = echelle(image->Height());
  }
  const int32_t gauche = AHI->GetMarginLeft(ARect.Width());
  const int32_t haut = AHI->GetMarginTop();
  const int32_t largeur = w + gauche + AHI->GetMarginRight(ARect.Width());
  const int32_t hauteur = h + haut + AHI->GetMarginBottom();
  if (ARect.Width() < largeur || ARect.Height() < hauteur) return false;
  if (ACurrentPos.X > ARect.Left && ACurrentPos.X + largeur > ARect.Right && !NewLine(ARect, ACurrentPos, AMaxXPos))
    return false;
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + hauteur, ARect)) return false;

  if (IsDrawing()) {
    const TRect r = Bounds(ACurrentPos.X + gauche, ACurrentPos.Y + haut, w, h);
    AHI->FRects = {r};
    // A picture that fails to draw keeps its place.
    try {
      if (w == image->Width() && h == image->Height()) FCanvas->Draw(r.Left, r.Top, *image);
      else FCanvas->StretchDraw(r, *image);
    } catch (const std::exception&) {
    }
  }
  SetPenX(ACurrentPos, ACurrentPos.X + largeur, AMaxXPos);
  FLineSize = std::max(FLineSize, hauteur);
  FTextHappened = true;
  return true;
}

bool THtmlDocument::DrawGlyph(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const TypeInfoChar glyphe = AHI->GetInfoChar(TypeQuorFontState::efsNormal);
  if (!FCanvas->Handle()) return true;
  const int32_t cote = FCurrTxtSize.cy;
  const int32_t bord = AHI->GetBorderWidth();
  const int32_t gauche = AHI->GetMarginLeft(ARect.Width()) + AHI->GetPaddingLeft(ARect.Width()) + bord;
  const int32_t droite = AHI->GetMarginRight(ARect.Width()) + AHI->GetPaddingRight(ARect.Width()) + bord;
  const int32_t total = gauche + cote + droite;
  if (ARect.Width() < total) return false;
  if (ACurrentPos.X > ARect.Left && ACurrentPos.X + total > ARect.Right && !NewLine(ARect, ACurrentPos, AMaxXPos))
    return false;
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + cote, ARect)) return false;
  FTextHappened = true;
  const TRect carre = Bounds(ACurrentPos.X + gauche, ACurrentPos.Y, cote, cote);
  AHI->FRects = {carre};
  if (IsDrawing()) DessinerInfoChar(*FCanvas, carre, glyphe, taCenter, taVerticalCenter, AHI->ColorBack());
  SetPenX(ACurrentPos, ACurrentPos.X + total, AMaxXPos);
  return true;
}

// ---------------------------------------------------------------------------
// Containers: spans, links, emphasis and the other framing inlines

bool THtmlDocument::DrawInlineContainer(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  auto avancer = [&](int32_t AEspace) {
    if (ACurrentPos.X > ARect.Left && ACurrentPos.X + AEspace > ARect.Right && !NewLine(ARect, ACurrentPos, AMaxXPos))
      return false;
    SetPenX(ACurrentPos, ACurrentPos.X + AEspace, AMaxXPos);
    return true;
  };
  const int32_t bord = AHI->GetBorderWidth();
  if (!avancer(AHI->GetMarginLeft(ARect.Width()) + AHI->GetPaddingLeft(ARect.Width()) + bord)) return false;
  // The border is drawn afterwards around the children's rectangles; an
  // empty container keeps this one.
  if (AHI->HasBorders())
    AHI->FDrawBorderRect = Rect(ACurrentPos.X, ACurrentPos.Y, ACurrentPos.X, ACurrentPos.Y + LineHeight());
  if (!DrawChildren(AHI, ARect, ACurrentPos, AMaxXPos)) return false;
  return avancer(AHI->GetMarginRight(ARect.Width()) + AHI->GetPaddingRight(ARect.Width()) + bord);
}

} // namespace Quorlin
