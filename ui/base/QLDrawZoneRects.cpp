/*
 * Lays out and paints a row of zones and turns mouse events into selections. Dessiner computes the
 * total, the captions and the zone rectangles, so hit tests through ZoneEn and the hints rely on
 * the last paint. MouseDown notes the pressed zone and changes the selection, MouseMove extends it
 * or moves the hover frame, and MouseUp reports the click and clears both indices. Events over the
 * associated button are passed on to it. Code that changes zone values must set
 * RecalculerLibelles, because painting renews Total each time but the captions only on that flag.
 */
#include "ui/base/QLDrawZoneRects.h"

#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The frame of a selected zone or range: #0175E4 outside, white inside.
constexpr TColor CouleurCadreSelection = RGB(0x01, 0x75, 0xE4);

} // namespace

void TDrawZoneRects::Initialiser() {
  TDrawControl::Initialiser();
  Zones.clear();
  ZonesAvant.clear();
  RemesurerAvantDessin = true;
  AjusterAuContenu = true;
  IndicePresse = -1;
  IndiceSurvol = -1;
  Couleurs = TCtrlColors::CreateMulti(clNone, GetCouleurFond(), EchelleGris[8], 0);
}

void TDrawZoneRects::LibererRessources() {
  Zones.clear();
  ZonesAvant.clear();
  // The button is freed through Liberer(), before the base class releases its own resources.
  BoutonAssocie.reset();
  TDrawControl::LibererRessources();
}

String TDrawZoneRects::FormaterValeur(double V, int32_t ADecimales) {
  const double entier = std::trunc(V);
  if (V == entier) return IntToStr(int64_t(entier));
  // The precision of the general format counts all significant digits, so the length of the
  // integer part is added: 33.333 with one decimal gets 1 + 2 = 3 digits and gives 33.3.
  const int32_t precision = ADecimales + int32_t(IntToStr(int64_t(entier)).size());
  return AvecSeparateurDecimal(Format(u"%.*g", {precision, V}));
}

void TDrawZoneRects::CalculerLibelles() {
  // Uses the Total that Dessiner has just computed. Above zero it gives shares, so 1 out of 3
  // becomes 33.3%; otherwise FNumeroAffiche is used if AfficherValeurs is set. With neither, the
  // old captions stay.
  if (Total > 0 || AfficherValeurs)
    for (TZoneRect& zone : Zones)
      zone.FNumCaption = Total > 0 ? FormaterValeur(zone.FValue * 100 / Total, 1) + u"%"
                                   : IntToStr(zone.FNumeroAffiche);
  RecalculerLibelles = false;
}

// An index that matches no zone, such as -1, clears the whole selection.
void TDrawZoneRects::SelectionnerSeule(int32_t I) {
  for (size_t i = 0; i < Zones.size(); ++i) {
    if (int32_t(i) == I)
      Zones[i].FStates.Inclure(zsSelected);
    else
      Zones[i].FStates.Exclure(zsSelected);
  }
}

int32_t TDrawZoneRects::ZoneEn(int32_t X, int32_t Y) const {
  // The first zone holding the point decides. In layout 0 neighbours overlap by one column, which
  // therefore belongs to the left one. A disabled or invisible zone ends the search with -1
  // instead of letting a later zone answer.
  for (size_t i = 0; i < Zones.size(); ++i) {
    if (!Zones[i].FRect.Contains(Point(X, Y))) continue;
    const TZoneStates& etats = Zones[i].FStates;
    return etats.Contient(zsDisabled) || etats.Contient(zsInvisible) ? -1 : int32_t(i);
  }
  return -1;
}

void TDrawZoneRects::CadreSelection(const TRect& R) {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->Pen()->SetWidth(1);
  // The clear brush keeps the zones visible inside the two outlines.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(CouleurCadreSelection);
  canvas->Rectangle(R);
  TRect interieur = R;
  interieur.Inflate(-1, -1);
  canvas->Pen()->SetColor(clWhite);
  canvas->Rectangle(interieur);
}

void TDrawZoneRects::DessinerZone(const TZoneRect& Z, TColor AColor) {
  // A zone cut off entirely at the edge has nothing to show.
  if (Z.FBrushStyle == bsClear || Z.FRect.IsEmpty()) return;
  TCanvas* canvas = GetCanvas();
  canvas->Brush()->SetColor(AColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Rectangle(Z.FRect);
  // A hatch goes over the plain fill, so AColor shows between its lines.
  if (Z.FBrushStyle != bsSolid) {
    canvas->Brush()->SetStyle(Z.FBrushStyle);
    canvas->Brush()->SetColor(Z.FHatchColor);
    canvas->Rectangle(Z.FRect);
  }
  // DessinerLibelle reads the surface colour back from the brush, so the brush must end up with
  // AColor and not with the hatch colour.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(AColor);
}

uint32_t TDrawZoneRects::GetWidth() {
  const uint32_t largeur = TDrawControl::GetWidth();
  // A LargeurMax of 0 means no limit. In layout 1 Dessiner sets it from the number of zones.
  if (LargeurMax > 0) return std::min(largeur, uint32_t(LargeurMax));
  return largeur;
}

uint32_t TDrawZoneRects::GetHeight() {
  AppliquerPolice();
  return HauteurUneLigne(*this);
}

int32_t TDrawZoneRects::LargeurAuto() {
  // A width already set wins, LargeurMax before Width. Otherwise it is estimated from the layout:
  // two zones in layout 0 with cy at 16 count as three and give 3 * 16 * 5 = 240.
  const int32_t A = LargeurMax > 0 ? LargeurMax : int32_t(Width);
  if (A != 0) return AppliquerZoom(ValeurSelonPolice(A));
  const int32_t C = int32_t(Zones.size());
  const int32_t H = TailleCar.cy;
  switch (Disposition) {
  case 0: return std::max(3, C) * H * 5;
  case 1: return int32_t(LargeurZone) * C;
  case 3: return std::max(3, C) * H * 2;
  default: return C * H;
  }
}

TColor TDrawZoneRects::CouleurZoneDisposition3(size_t AIndice) const {
  const TZoneRect& zone = Zones[AIndice];
  // Tested first, so a disabled or holiday zone keeps this colour even when it is selected.
  if (zone.FStates.Contient(zsDisabled) || zone.FStates.Contient(zsFerie)) return CouleurIndisponible;
  const bool selectionnee = zone.FStates.Contient(zsSelected);
  // Equal colours mean no alternation: unselected cells are grey and a selected one takes its own
  // FColor. A value of 0 there counts as no colour, so CouleurPaire replaces it.
  if (CouleurPaire == CouleurImpaire) {
    if (!selectionnee) return EchelleGris[7];
    return zone.FColor == 0 ? CouleurPaire : zone.FColor;
  }
  const TColor couleur = AIndice % 2 == 0 ? CouleurPaire : CouleurImpaire;
  return selectionnee ? couleur : ModulerCouleur(true, couleur, 41, 83);
}

// Shows one thing only: the caption, else FQuorFont, else the computed number. It must run right
// after DessinerZone, whose brush colour is the surface that the text has to contrast with.
void TDrawZoneRects::DessinerLibelle(TZoneRect& Z) {
  TCanvas& canvas = *GetCanvas();
  const TColor surface = canvas.Brush()->Color();
  canvas.Font()->SetColor(GetCouleurTexteContrastee(surface));
  canvas.Brush()->SetStyle(bsClear);
  const int32_t marge = ValeurAuDPI(2);
  if (!Z.FCaption.empty()) {
    DessinerPictoEtTexte(canvas, Z.FRect, Z.FCaption, Z.FQuorFont, nullptr, marge, canvas.TextExtent(Z.FCaption),
                         surface, {otUneLigne}, false, AjusterAuContenu, DispositionPicto, Z.FTxtHAlign,
                         Z.FPicHAlign, false);
  } else if (Z.FQuorFont.Initialized()) {
    TRect r = RectAligne(Z.FRect.Width() - 2, Z.FRect.Height() - 2, Z.FRect, taCenter, taVerticalCenter);
    r.Left += marge;
    r.Right -= marge;
    DessinerPictoEtTexte(canvas, r, String(), Z.FQuorFont, nullptr, marge, TSize{}, surface, {otUneLigne}, false,
                         AjusterAuContenu, DispositionPicto, Z.FTxtHAlign, Z.FPicHAlign, false);
  } else if (AfficherValeurs && !Z.FNumCaption.empty()) {
    const int32_t largeur = Z.FRect.Width();
    if (Disposition == 0) {
      // With cx at 7, the number appears only in zones at least 28 pixels wide.
      if (largeur >= 4 * TailleCar.cx) {
        TRect r = Z.FRect;
        r.Left += marge;
        r.Right -= marge;
        DessinerPictoEtTexte(canvas, r, Z.FNumCaption, TypeInfoChar::Empty(), nullptr, marge,
                             canvas.TextExtent(Z.FNumCaption), surface, {otUneLigne}, false, AjusterAuContenu, 0,
                             Z.FTxtHAlign, Z.FPicHAlign, false);
      }
    } else if (Disposition == 3) {
      if (Z.FStates.Contient(zsFerie)) {
        // The following zones keep the normal style.
        const TFontStyles style = canvas.Font()->Style();
        canvas.Font()->SetStyle({fsBold});
        canvas.Font()->SetColor(clMaroon);
        DessinerTexteAjuste(canvas, Z.FRect, u"F", taCenter, {}, clNone);
        canvas.Font()->SetStyle(style);
      } else {
        // A narrow cell keeps the last character only: with cx at 7, 17 is shown as 7 below 14
        // pixels. The test for an empty FNumCaption above keeps size() - 1 from wrapping round.
        const String texte = largeur < 2 * TailleCar.cx ? Z.FNumCaption.substr(Z.FNumCaption.size() - 1)
                                                         : Z.FNumCaption;
        DessinerTexteAjuste(canvas, Z.FRect, texte, taCenter, {otUneLigne}, clNone);
      }
    }
  }
}

void TDrawZoneRects::Dessiner() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  // 1. Total and captions.
  Total = 0;
  // Absolute values give negative zones a width too. The sum must be complete before
  // CalculerLibelles divides by it.
  for (const TZoneRect& zone : Zones) Total += std::fabs(zone.FValue);
  if (RecalculerLibelles) CalculerLibelles();
  AppliquerPolice();
  const int32_t N = int32_t(Zones.size());
  // 2. Fixed-width cells are sized from the sample text.
  if (Disposition == 1) {
    LargeurZone = uint32_t(TexteModele.empty() ? TailleCar.cx : canvas->TextWidth(TexteModele));
    // The extra pixel per zone is the gap left between cells: five zones of 20 pixels need 105.
    LargeurMax = (int32_t(LargeurZone) + 1) * N;
  }
  // 3. The bar, inside a pixel at top and bottom.
  TRect R = GetBoundsRect();
  R.Top += 1;
  R.Bottom -= 1;
  canvas->Brush()->SetColor(Couleurs.FClientColor);
  int32_t W = R.Width();
  int32_t Fin = R.Right;
  bool debordement = false;
  int32_t X = R.Left;
  if (W <= 0) return;
  int32_t finBouton = R.Right;

  // 4. The zone rectangles.
  if (Disposition == 0) {
    if (Total > 0 && N > 0) {
      for (TZoneRect& zone : Zones) {
        // Shares are cut to whole pixels, with a minimum of 2: in 200 pixels, values 1 and 3 get
        // 50 and 150. Pixels lost in the cutting go to the last zone, whose right edge is set
        // afterwards.
        const int32_t w = std::max(int32_t(std::trunc(W * std::fabs(zone.FValue) / Total)), 2);
        zone.FRect = Rect(X, R.Top, X + w, R.Bottom);
        X = zone.FRect.Right;
      }
      // Neighbours share their border column; the last ends at the edge.
      for (int32_t i = 0; i + 1 < N; ++i) Zones[size_t(i)].FRect.Right += 1;
      Zones.back().FRect.Right = R.Right;
    }
  } else if (N > 0) {
    int32_t w;
    if (Disposition == 1) {
      w = int32_t(LargeurZone);
    } else if (!BoutonAssocie) {
      w = std::max(2, W / N);
    } else {
      const int32_t h = R.Height();
      BoutonAssocie->SetOrigineEcran(OrigineEcran);
      if (auto* picto = dynamic_cast<TDrawPictoClass*>(BoutonAssocie.get())) picto->SetTaillePicto(TSize{h, h});
      // The button is as wide as the row is high. With a row of 320 x 18 and ten zones, W becomes
      // 301, w is (301 - 18) / 10 = 28, and the button starts 281 pixels from the left.
      W = W - h - 1;
      w = std::max(2, (W - h) / N);
      BoutonAssocie->SetPosition(Point(R.Left + N * w + 1, R.Top));
      BoutonAssocie->SetSurvol(BoutonAssocie->Etats.Contient(edSurvol), TailleCar);
      finBouton = BoutonAssocie->GetBoundsRect().Left;
    }
    // The loop below stops at the first zone cut by the edge. Emptying the rectangles first keeps
    // later zones from being painted or hit at places left by an earlier paint.
    if (Disposition == 1)
      for (TZoneRect& zone : Zones) zone.FRect = TRect{};
    for (int32_t i = 0; i < N; ++i) {
      TZoneRect& zone = Zones[size_t(i)];
      zone.FRect = Rect(X, R.Top, X + w, R.Bottom);
      const int32_t suivant = Disposition == 1 ? zone.FRect.Right + 1 : zone.FRect.Right;
      if (Disposition == 1 && zone.FRect.Right > R.Right) {
        // Cut at the edge; an arrow tells that more follow, unless only a
        // little of the last zone is lost.
        if (i < N - 1 || zone.FRect.Right - R.Right > w - 4) {
          Fin = R.Right - TailleCar.cy;
          debordement = true;
        } else {
          Fin = R.Right;
        }
        zone.FRect.Right = R.Right;
        break;
      }
      Fin = suivant;
      X = suivant;
    }
  }

  // 5. Left-over pixels.
  int32_t finRemplissage = R.Right;
  // Layouts 1 and 3 leave the room after their last cell unfilled. In layout 0 Fin is still
  // R.Right, so the pixels are shared out only among equal cells without a button.
  if (Disposition == 1 || Disposition == 3) {
    finRemplissage = Fin;
  } else if (N > 0 && R.Right - Fin > 0 && finBouton == R.Right) {
    // The last K zones grow by one pixel each so that the row reaches the
    // edge; with a button after them, the row ends before the button.
    int32_t K = (R.Right - Fin) % N;
    // Each zone is also shifted by the growth of those before it. With ten zones of 10 in 103
    // pixels, K starts at 3: the last zone moves its left edge by 2 and its right by 3, the one
    // before it by 1 and 2.
    for (int32_t i = N - 1; i >= 0 && K >= 0; --i, --K) {
      Zones[size_t(i)].FRect.Left += K - 1;
      Zones[size_t(i)].FRect.Right += K;
    }
  }
  // The associated button keeps its paint.
  finRemplissage = std::min(finRemplissage, finBouton);

  // 6. The background.
  canvas->Brush()->SetColor(Couleurs.FClientColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(Rect(R.Left, R.Top, finRemplissage, R.Bottom));
  canvas->Pen()->SetColor(Couleurs.FBorderColor);
  canvas->Font()->SetStyle({});

  // 7. The zones.
  for (size_t i = 0; i < Zones.size(); ++i) {
    TZoneRect& zone = Zones[i];
    // Because of the two-pixel minimum, many zones can run past the edge; painting stops at the
    // first that does.
    if (zone.FRect.Right > R.Right) break;
    if (zone.FStates.Contient(zsInvisible)) continue;
    DessinerZone(zone, Disposition == 3 ? CouleurZoneDisposition3(i) : zone.FColor);
    if (zone.FRect.Width() > TailleCar.cx) DessinerLibelle(zone);
  }

  // 8. The overflow arrow.
  if (debordement) {
    R.Right += TailleCar.cy / 3;
    DessinerFlecheDansRect(*canvas, R, R.Height() - 2, FlecheDroite, 1, 2, GetCouleurRouge(false), clWhite);
  }
}

void TDrawZoneRects::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TDrawControl::MouseDown(Shift, X, Y);
  // Stays at -1 when the widget is disabled or selection is off; MouseMove then extends nothing
  // and MouseUp reports no click.
  IndicePresse = Enabled && ModeSelection != 0 ? ZoneEn(X, Y) : -1;
  if (IndicePresse >= 0) {
    TZoneRect& zone = Zones[size_t(IndicePresse)];
    if (ModeSelection == 3) {
      if (zone.FStates.Contient(zsSelected))
        zone.FStates.Exclure(zsSelected);
      else
        zone.FStates.Inclure(zsSelected);
    } else {
      SelectionnerSeule(IndicePresse);
    }
    // Copied after the press has taken effect, so that each step of a drag starts again from this
    // state.
    if (ModeSelection == 2 || ModeSelection == 3) ZonesAvant = Zones;
    // The zone's new state: a toggle may have just cleared it.
    if (OnSelection) OnSelection(this, IndicePresse, IndicePresse, zone.FStates.Contient(zsSelected));
    SetSurvol(false, TailleCar);
  }
  if (BoutonAssocie && BoutonAssocie->ContientPoint(Point(X, Y))) BoutonAssocie->MouseDown(Shift, X, Y);
}

void TDrawZoneRects::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TDrawControl::MouseMove(Shift, X, Y);
  if (BoutonAssocie) {
    const bool dedans = BoutonAssocie->ContientPoint(Point(X, Y));
    const bool survole = BoutonAssocie->Etats.Contient(edSurvol);
    if (dedans && !survole) {
      BoutonAssocie->SetSurvol(true, TailleCar);
    } else if (survole && !dedans) {
      // Painted back unhovered where this widget paints now.
      TCanvas* tampon = BoutonAssocie->Canvas;
      TCanvas* direct = BoutonAssocie->CanvasDirect;
      const TSize taille = BoutonAssocie->TailleCar;
      // The button is lent this widget's canvas for one call only; its own canvas and TailleCar
      // are put back afterwards.
      BoutonAssocie->ChangerCanvas(GetCanvas(), direct);
      BoutonAssocie->SetSurvol(false, taille);
      BoutonAssocie->ChangerCanvas(tampon, direct);
      BoutonAssocie->TailleCar = taille;
    }
  }
  if (!Enabled || ModeSelection == 0) return;
  const int32_t C = ZoneEn(X, Y);
  // Moves inside the same zone stop here, so OnSelection is not called again for each pixel.
  if (C == -1 || C == IndiceSurvol) return;
  if (IndicePresse >= 0 && IndicePresse != C && Shift.Contient(ssLeft)) {
    IndiceSurvol = C;
    const int32_t A = std::min(C, IndicePresse);
    const int32_t B = std::max(C, IndicePresse);
    if (ModeSelection == 1) {
      SelectionnerSeule(C);
      if (OnSelection) OnSelection(this, C, C, true);
    } else {
      // Starting from the copy lets a range shrink: after dragging from 2 to 6 and back to 4,
      // zones 5 and 6 regain their earlier state. Whatever a handler changed in Zones during the
      // drag is lost at the next step.
      Zones = ZonesAvant;
      // The pressed zone sets the state for the range. In mode 3, a press that cleared its zone
      // makes the drag clear the others too.
      const bool S = Zones[size_t(IndicePresse)].FStates.Contient(zsSelected);
      for (int32_t i = A; i <= B; ++i) {
        if (S)
          Zones[size_t(i)].FStates.Inclure(zsSelected);
        else
          Zones[size_t(i)].FStates.Exclure(zsSelected);
      }
      if (OnSelection) OnSelection(this, A, B, S);
    }
    // The frame is drawn after this call, so that it lies on top of anything the call paints.
    SetSurvol(false, TailleCar);
    if (ModeSelection == 1)
      CadreSelection(Zones[size_t(C)].FRect);
    else
      CadreSelection(UnionRect(Zones[size_t(A)].FRect, Zones[size_t(B)].FRect));
  } else {
    TCanvas* canvas = GetCanvas();
    if (!canvas) return;
    // The old hover frame is covered in the border colour before the new one is drawn. The upper
    // bound matters because Zones may have become shorter since the last move.
    if (IndiceSurvol >= 0 && IndiceSurvol < int32_t(Zones.size())) {
      canvas->Brush()->SetColor(Couleurs.FBorderColor);
      canvas->FrameRect(Zones[size_t(IndiceSurvol)].FRect);
    }
    IndiceSurvol = C;
    canvas->Brush()->SetColor(GetCouleurTexteContrastee(Couleurs.FBorderColor));
    canvas->FrameRect(Zones[size_t(C)].FRect);
  }
}

bool TDrawZoneRects::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TDrawControl::MouseUp(Shift, X, Y);
  const bool presse = IndicePresse >= 0;
  if (presse) {
    SetSurvol(false, TailleCar);
    // Reports the zone that was pressed, wherever the pointer is now, so IndicePresse must be
    // reset only after the call.
    if (OnZoneClic) OnZoneClic(this, IndicePresse);
  }
  if (BoutonAssocie && BoutonAssocie->ContientPoint(Point(X, Y))) BoutonAssocie->MouseUp(Shift, X, Y);
  IndicePresse = -1;
  IndiceSurvol = -1;
  return presse;
}

void TDrawZoneRects::MouseEnter() {
  IndicePresse = -1;
  IndiceSurvol = -1;
}

// Leaving forgets the press, so a release that follows returns false and calls no OnZoneClic.
void TDrawZoneRects::MouseLeave() {
  IndicePresse = -1;
  IndiceSurvol = -1;
}

bool TDrawZoneRects::ContraindrePoint(int32_t& X, int32_t& Y) {
  if (Zones.empty()) return false;
  const TRect& premiere = Zones.front().FRect;
  const TRect& derniere = Zones.back().FRect;
  // Keeps the point one pixel inside the row: between 10 and 200, an X of 5 becomes 11 and 250
  // becomes 199. The inner max keeps the upper bound from falling below the lower one, which
  // std::clamp requires.
  X = std::clamp(X, premiere.Left + 1, std::max(premiere.Left + 1, derniere.Right - 1));
  Y = std::clamp(Y, premiere.Top + 1, std::max(premiere.Top + 1, derniere.Bottom - 1));
  return true;
}

void TDrawZoneRects::Click() {
  // Click receives no coordinates, so PointPresse decides between the button and the bar.
  if (BoutonAssocie && BoutonAssocie->ContientPoint(PointPresse))
    BoutonAssocie->Click();
  else
    TDrawControl::Click();
}

String TDrawZoneRects::GetHintAt(int32_t X, int32_t Y) {
  const int32_t I = ZoneEn(X, Y);
  if (I == -1) {
    if (BoutonAssocie && BoutonAssocie->ContientPoint(Point(X, Y))) return BoutonAssocie->GetHintAt(X, Y);
    return String();
  }
  const TZoneRect& zone = Zones[size_t(I)];
  // A hint of the zone's own wins, and a zone without a caption gets nothing more. Otherwise the
  // hint is built from the caption, if it is too wide for the zone, and the share.
  if (!zone.FHint.empty() || zone.FCaption.empty()) return zone.FHint;
  AppliquerPolice();
  TCanvas* canvas = GetCanvas();
  String conseil;
  if (canvas && canvas->TextWidth(zone.FCaption) > zone.FRect.Width()) conseil = zone.FCaption;
  // Total dates from the last paint. A value of 1 in a total of 3 gives 33.333 (1/3), on a second
  // line if the caption comes first.
  if (Total > 0) {
    if (!conseil.empty()) conseil += u"\r\n";
    conseil += Format(u" %s (%s/%s)", {FormaterValeur(zone.FValue * 100 / Total, 3), FormaterValeur(zone.FValue, 3),
                                       FormaterValeur(Total, 3)});
  }
  return conseil;
}

TCursor TDrawZoneRects::GetCursorAt(int32_t X, int32_t Y, TCursor ADefault) {
  return ModeSelection != 0 && ZoneEn(X, Y) >= 0 ? crHandPoint : ADefault;
}

} // namespace Quorlin
