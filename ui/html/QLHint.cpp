#include "ui/html/QLHint.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t cLargeurHintDefaut = 450;
constexpr int32_t cTailleFlecheCoupe = 20;

} // namespace

// ---------------------------------------------------------------------------
// THintManager

THintManager::THintManager() {
  TGestionBulles::SetHintColor(clWhite);
  TGestionBulles::SetShowHint(TGestionBulles::ShowHint());
}

void THintManager::OnShowHint(String& HintStr, bool&, THintInfo& HintInfo) {
  if (!HintStr.empty()) HintInfo.HintWindowClass = ClasseFenetreBulle<TQLHintCommun>();
}

// ---------------------------------------------------------------------------
// TQLHintCommun

TQLHintCommun::TQLHintCommun(TComponent* AOwner) : THintWindow(AOwner), FDocument(std::make_unique<THtmlDocument>()) {
  FDocument->SetDocMargin(0);
  SetColor(clWhite);
  SetDoubleBuffered(true);
}

TQLHintCommun::~TQLHintCommun() = default;

bool TQLHintCommun::ShouldHideHint() {
  // Asked from another thread, the answer is no.
  if (std::this_thread::get_id() != FThreadFenetre) return false;
  return THintWindow::ShouldHideHint();
}

bool TQLHintCommun::PlacerDansZone(TPoint AAncre, TRect& ARect, const TRect& AZone) {
  TRect r = Bounds(AAncre.X, AAncre.Y, ARect.Width(), ARect.Height());
  bool change = false;
  auto deplacer = [&](int32_t DX, int32_t DY) {
    r.Left += DX;
    r.Right += DX;
    r.Top += DY;
    r.Bottom += DY;
    change = true;
  };
  if (r.Bottom > AZone.Bottom) deplacer(0, AAncre.Y - r.Bottom);
  if (r.Right > AZone.Right) deplacer(AAncre.X - r.Right, 0);
  if (r.Left < AZone.Left) deplacer(AZone.Left - r.Left, 0);
  if (r.Top < AZone.Top) deplacer(0, AZone.Top - r.Top);
  if (r.Width() > AZone.Width()) {
    r.Right = r.Left + AZone.Width();
    change = true;
  }
  if (r.Height() > AZone.Height()) {
    r.Bottom = r.Top + AZone.Height();
    change = true;
  }
  if (change) ARect = r;
  return change;
}

bool TQLHintCommun::PlacerDansEcran(TPoint AAncre, TRect& ARect) {
  return PlacerDansZone(AAncre, ARect, Screen ? Screen->WorkAreaRect() : Rect(0, 0, 800, 600));
}

void TQLHintCommun::ActivateHintData(const TRect& ARect, const String& AHint, TObjet* AData) {
  TPoint ancre;
  if (auto* d = dynamic_cast<TQLHintData*>(AData)) {
    ancre = d->FCursorPos;
    try {
      delete d;
    } catch (...) {
    }
    AData = nullptr;
  } else {
    ancre = GetCursorPos();
  }
  TRect r = ARect;
  PlacerDansEcran(ancre, r);
  THintWindow::ActivateHintData(r, AHint, AData);
}

void TQLHintCommun::LimiterAuMoniteur(const TRect& ALimite, bool& ACoupeLargeur, bool& ACoupeHauteur) {
  const int32_t largeurMax = 3 * ALimite.Width() / 4;
  // Reaching the limit exactly counts as cut.
  ACoupeLargeur = FRectContenu.Width() >= largeurMax;
  if (ACoupeLargeur) FRectContenu.Right = FRectContenu.Left + largeurMax;
  ACoupeHauteur = FRectContenu.Height() >= ALimite.Height();
  if (ACoupeHauteur) FRectContenu.Bottom = FRectContenu.Top + ALimite.Height();
}

void TQLHintCommun::DessinerCoupes(bool ACoupeLargeur, bool ACoupeHauteur) {
  TCanvas& c = *FBitmap.Canvas();
  const int32_t w = FBitmap.Width(), h = FBitmap.Height();
  const TRect tout = Rect(0, 0, w, h);
  if (ACoupeHauteur) {
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(50, h - 6, w - 50, h - 3));
    DessinerFlecheDansRect(c, tout, cTailleFlecheCoupe, FlecheBas, 2, 1, clWhite, clRed);
  }
  if (ACoupeLargeur) {
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(w - 6, 50, w - 3, h - 50));
    DessinerFlecheDansRect(c, tout, cTailleFlecheCoupe, FlecheDroite, 1, 2, clWhite, clRed);
  }
}

TRect TQLHintCommun::CalcHintRect(int32_t AMaxWidth, const String& AHint, TObjet*) {
  if (!Screen || !Screen->ActiveForm()) return TRect();
  FMargeHorizontale = ValeurAuDPI(3);
  FMargeVerticale = ValeurAuDPI(1);
  TCanvas& canvas = *FBitmap.Canvas();
  canvas.Font()->SetName(NomPolice(TypeFontName::fontDefault));
  canvas.Font()->SetColor(GetCouleurTexte(true));
  canvas.Font()->SetSize(8);
  canvas.Font()->SetStyle({});
  // The work area of the active form's monitor.
  const TRect limite = Screen->WorkAreaRect();
  bool coupeLargeur = false, coupeHauteur = false;
  if (EstTexteHtml(AHint)) {
    int32_t largeur96 = 0;
    const String html = DecoderTexteHtml(AHint, cLargeurHintDefaut, largeur96);
    if (largeur96 <= 0) largeur96 = cLargeurHintDefaut;
    const int32_t largeur = ValeurAuDPI(largeur96);
    const bool nouveau = html != FDocument->HTMLString() || largeur != FLargeurMiseEnPage;
    TypeDrawErrors erreurs;
    if (nouveau) {
      FDocument->SetHTMLString(html);
      FLargeurMiseEnPage = largeur;
      FDocument->SetColorBack(GetCouleurArrierePlan());
      FDocument->SetDefaultFont(canvas.Font()->Name(), 8, {});
      FDocument->SetDocMargin(FMargeHorizontale);
      FRectContenu = Rect(0, 0, largeur, limite.Height());
      TypeDrawOptions mesure = FOptionsDessin;
      mesure.Inclure(TypeDrawOption::doCalcSize);
      FRectContenu = FDocument->Draw(&canvas, FRectContenu, mesure, erreurs);
    }
    LimiterAuMoniteur(limite, coupeLargeur, coupeHauteur);
    // The same hint again: its pixels are still there.
    if (nouveau || FBitmap.Width() != FRectContenu.Width() || FBitmap.Height() != FRectContenu.Height()) {
      FBitmap.SetSize(FRectContenu.Width(), FRectContenu.Height());
      canvas.Brush()->SetColor(GetCouleurArrierePlan());
      canvas.FillRect(Rect(0, 0, FBitmap.Width(), FBitmap.Height()));
      FDocument->Draw(&canvas, FRectContenu, FOptionsDessin, erreurs);
      // No spacing under the last line.
      FRectContenu.Bottom -= FDocument->LineSpacingPx();
      FBitmap.SetHeight(FRectContenu.Height());
    }
  } else {
    // The next HTML hint is laid out again.
    FDocument->SetHTMLString(String());
    const int32_t limiteLargeur = std::min(AMaxWidth, ValeurAuDPI(cLargeurHintDefaut));
    TRect mesure = Rect(0, 0, limiteLargeur, 0);
    canvas.DrawText(AHint, mesure, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    FRectContenu =
        Rect(0, 0, mesure.Width() + 2 * FMargeHorizontale, mesure.Height() + 2 * FMargeVerticale);
    LimiterAuMoniteur(limite, coupeLargeur, coupeHauteur);
    FBitmap.SetSize(FRectContenu.Width(), FRectContenu.Height());
    canvas.Brush()->SetColor(GetCouleurArrierePlan());
    canvas.FillRect(Rect(0, 0, FBitmap.Width(), FBitmap.Height()));
    TRect texte = FRectContenu;
    texte.Left += FMargeHorizontale;
    texte.Right -= FMargeHorizontale;
    texte.Top += FMargeVerticale;
    texte.Bottom -= FMargeVerticale;
    canvas.Brush()->SetStyle(bsClear);
    canvas.DrawText(AHint, texte, DT_NOPREFIX | DT_WORDBREAK);
    canvas.Brush()->SetStyle(bsSolid);
  }
  DessinerCoupes(coupeLargeur, coupeHauteur);
  return FRectContenu;
}

void TQLHintCommun::Paint() {
  TCanvas& c = *Canvas();
  const TRect client = ClientRect();
  c.Brush()->SetColor(Color());
  c.FillRect(client);
  int32_t x = 0, y = 0;
  if (client.Width() > FBitmap.Width() || client.Height() > FBitmap.Height()) {
    x = (client.Width() - FBitmap.Width()) / 2;
    y = (client.Height() - FBitmap.Height()) / 2;
  }
  c.Draw(x, y, FBitmap);
  c.Brush()->SetColor(GetCouleurBordure());
  c.FrameRect(client);
}

} // namespace Quorlin
