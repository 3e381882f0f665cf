/*
 * Lets the user pick a colour in a modal dialog from a honeycomb, a hue and saturation chart, a
 * luminance bar, numeric fields or custom swatches. The constructor builds the controls and
 * FormCreate then fills captions, bitmaps and the first colour. The shared state is the new colour
 * plus hue, luminance and saturation on a 240 scale. An input handler sets both, writes the fields
 * it did not come from without firing their events, and calls Redessiner last, because that reads
 * the red, green and blue fields. Execute loads Color and the custom colours into the form, and
 * copies them back only on OK.
 */
#include "ui/controls/QLColorDialog.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The chart is used as a coordinate system as well as a picture: a column is a hue and row y is
// saturation 240 - y. Its side therefore has to stay at 240, the same number the conversions below
// use.
constexpr int32_t KLargeurMire = 240;
// Nine cells of 26 across give 234, and eight row steps of 21 plus a last cell reaching 27 lower
// give 196. Hit testing works in these unscaled pixels, whatever size the picture is shown at.
constexpr int32_t KLargeurPolygones = 234;
constexpr int32_t KHauteurPolygones = 196;

// The honeycomb's colours ($BBGGRR), row by row, left to right.
constexpr TColor KCouleursAlveoles[] = {
    0x1F4CC3, 0x4C53D4, 0x181BA7, 0x192080, 0x652EA0,
    0x1967EC, 0x3797F4, 0x5785F0, 0x1F3AE7, 0x693EC9, 0x6A529D,
    0x62BEDE, 0x1DCFFD, 0x67CFFD, 0x6665ED, 0x9B67ED, 0xA66DCE, 0x9E5AB2,
    0x74B0C5, 0x1FE5EF, 0x00EDFF, 0xB4D0F3, 0xD7DAF4, 0xC8A0D6, 0xAE75AC, 0x5F215B,
    0x6C9EA4, 0x10D4C9, 0x82EDF2, 0xB5F0F6, 0xFFFFFF, 0xD8D0A0, 0xCA9594, 0x994B65, 0xB67469,
    0x637367, 0x27B97C, 0x2BC6A2, 0xBDBE59, 0xF9DEAF, 0xF2CA6A, 0xBA7645, 0x532821,
    0x2A785C, 0x51B975, 0x81BC6E, 0xD2B111, 0xEEC24E, 0xEFBB21, 0xA05434,
    0x465A19, 0x61B043, 0x878F22, 0xDA9900, 0xCC8D40, 0xAD641E,
    0x677136, 0x6B862F, 0x8B7641, 0x745E1F, 0x974814,
};
// The left edge of each honeycomb row. Each 13 of indent costs one cell, so the rows hold 5, 6, 7,
// 8, 9, 8, 7, 6 and 5 cells, 61 in all, which is exactly the length of the colour table. Change
// the two together.
constexpr int32_t KDebutsRangees[] = {52, 39, 26, 13, 0, 13, 26, 39, 52};

// TColor keeps red in its low byte while the bitmap wants it above green and blue, with an opaque
// alpha: 0x1F4CC3 becomes 0xFFC34C1F.
uint32_t ArgbCouleur(TColor C) {
  return 0xFF000000u | (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | GetBValue(C);
}

// Mind the argument order: luminance comes before saturation, whereas the chart and the fields go
// hue, saturation, luminance.
TColor HLS(uint16_t ATeinte, uint16_t ALuminance, uint16_t ASaturation) {
  return CouleurHLSVersRGB(TypeCouleurHLS{ATeinte, ALuminance, ASaturation});
}

// A picture stretched over the control, which hands the left button on.
class TImageCouleurs : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  // Borrowed from the dialog, which owns the bitmap. Redessiner draws into that same bitmap, so
  // the pointer stays valid; replacing the bitmap object would mean setting this again.
  const TBitmap* Image = nullptr;
  // Receives control coordinates, not bitmap ones. The dialog's handlers bring them into range and
  // undo the stretching.
  std::function<void(int32_t X, int32_t Y)> OnChoix;

  void Paint() override {
    if (Image) Canvas()->StretchDraw(ClientRect(), *Image);
  }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    TGraphicControl::MouseDown(AButton, AShift, X, Y);
    if (AButton == mbLeft && OnChoix) OnChoix(X, Y);
  }
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override {
    TGraphicControl::MouseMove(AShift, X, Y);
    if (AShift.Contient(ssLeft) && OnChoix) OnChoix(X, Y);
  }
  // The release reports once more, so the place where the button comes up is the one that counts
  // after a drag.
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    TGraphicControl::MouseUp(AButton, AShift, X, Y);
    if (AButton == mbLeft && OnChoix) OnChoix(X, Y);
  }
};

// A swatch: a lowered panel of its colour, framed as a tile when it holds
// the new colour.
class TPastilleCouleur : public TCustomPanel {
public:
  explicit TPastilleCouleur(TComponent* AOwner) : TCustomPanel(AOwner) {
    SetBevelOuter(bvLowered);
    SetShowCaption(false);
    SetColor(clWhite);
  }
  // A bare field: writing it repaints nothing, so changes go through SetPastilleEncadree, which
  // invalidates.
  bool Encadree = false;

protected:
  void Paint() override {
    TCustomPanel::Paint();
    if (!Encadree) return;
    TCanvas& c = *Canvas();
    // Without a clear brush the two rectangles would fill the swatch and hide its colour. A black
    // line with a white one inside it stays visible on dark and light colours alike.
    c.Brush()->SetStyle(bsClear);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(clBlack);
    c.Rectangle(ClientRect());
    TRect r = ClientRect();
    r.Inflate(-1, -1);
    c.Pen()->SetColor(clWhite);
    c.Rectangle(r);
    c.Brush()->SetStyle(bsSolid);
  }
};

// The luminance bar (its picture stretched) and the arrow beside it; both
// take the wheel.
class TPanneauLuminance : public TQLSkinPanel {
public:
  using TQLSkinPanel::TQLSkinPanel;
  std::function<void(TCanvas&)> OnDessin;
  // Takes only the height, since luminance runs vertically. Of the two panels the dialog creates,
  // just the arrow's sets it.
  std::function<void(int32_t Y)> OnChoix;
  std::function<void(bool AVersUtilisateur)> OnMolette;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    TQLSkinPanel::MouseDown(AButton, AShift, X, Y);
    if (AButton == mbLeft && OnChoix) OnChoix(Y);
  }
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override {
    TQLSkinPanel::MouseMove(AShift, X, Y);
    if (AShift.Contient(ssLeft) && OnChoix) OnChoix(Y);
  }
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    TQLSkinPanel::MouseUp(AButton, AShift, X, Y);
    if (AButton == mbLeft && OnChoix) OnChoix(Y);
  }
  // A negative delta is a turn towards the user, so -120 passes true and lowers the luminance.
  // Returning true reports the wheel as handled even when no handler is set.
  bool DoMouseWheel(TShiftState, int32_t AWheelDelta, TPoint) override {
    if (OnMolette && AWheelDelta != 0) OnMolette(AWheelDelta < 0);
    return true;
  }

protected:
  void Paint() override {
    // A drawing callback replaces the inherited painting altogether, so it has to cover the whole
    // panel itself.
    if (OnDessin) OnDessin(*Canvas());
    else TQLSkinPanel::Paint();
  }
};

// Takes unscaled design coordinates, as the two helpers below do, and scales them here; callers
// must not scale them first. The parent is also the owner, so it frees the control.
TQLLabel* EtiquetteCouleur(TWinControl* AParent, int32_t X, int32_t Y) {
  auto* l = Nouveau<TQLLabel>(AParent);
  l->SetParent(AParent);
  l->SetLeft(ValeurAuDPI(X));
  l->SetTop(ValeurAuDPI(Y));
  return l;
}

TQLButton* BoutonCouleur(TWinControl* AParent, int32_t X, int32_t Y, int32_t W, int32_t H) {
  auto* b = Nouveau<TQLButton>(AParent);
  b->SetAutoSize(false);
  b->SetParent(AParent);
  b->SetBounds(ValeurAuDPI(X), ValeurAuDPI(Y), ValeurAuDPI(W), ValeurAuDPI(H));
  return b;
}

// Keeps the edit's own height and scales the rest. The 0 to AMax range matters to the change
// handlers, which cast the values to uint16_t or uint8_t.
TQLNumericEdit* ChampCouleur(TWinControl* AParent, int32_t X, int32_t Y, int32_t AMax) {
  auto* e = Nouveau<TQLNumericEdit>(AParent);
  e->SetParent(AParent);
  e->SetAutoSize(false);
  e->SetBounds(ValeurAuDPI(X), ValeurAuDPI(Y), ValeurAuDPI(30), e->Height());
  e->SetMinValue(0);
  e->SetMaxValue(AMax);
  e->Increment = 1;
  e->LargeIncrement = 10;
  return e;
}

// These unchecked casts hold because the constructor creates the members with exactly these
// classes, which are local to this source and so are stored under their base types.
TImageCouleurs* ImageDe(TGraphicControl* A) { return static_cast<TImageCouleurs*>(A); }
TPastilleCouleur* PastilleDe(TCustomPanel* A) { return static_cast<TPastilleCouleur*>(A); }

} // namespace

TQLPickColorDialog::TQLPickColorDialog(TComponent* AOwner, int32_t ASkin) : TQLSkinForm(AOwner, ASkin) {
  // Lets the form's KeyDown see Return before the focused control does, so that it accepts from
  // any field.
  SetKeyPreview(true);
  SetMaximiser(false);
  SetClientWidth(ValeurAuDPI(528));
  SetClientHeight(ValeurAuDPI(343));

  auto* polygones = Nouveau<TImageCouleurs>(this);
  polygones->SetParent(this);
  polygones->SetBounds(ValeurAuDPI(6), ValeurAuDPI(6), ValeurAuDPI(234), ValeurAuDPI(196));
  polygones->OnChoix = [this](int32_t X, int32_t Y) { ChoisirSurPolygones(X, Y); };
  // The first press of the double click has already chosen the cell through OnChoix, so closing is
  // all that is left to do.
  polygones->OnDblClick = [this](TObjet*) { SetModalResult(mrOk); };
  ImgPolygon = polygones;

  LblHashTag = EtiquetteCouleur(this, 178, 211);
  LblHashTag->SetCaption(u"#");
  EdHexColor = Nouveau<TQLEditMask>(this);
  EdHexColor->SetParent(this);
  EdHexColor->SetBounds(ValeurAuDPI(186), ValeurAuDPI(208), ValeurAuDPI(53), ValeurAuDPI(20));
  EdHexColor->SetEditMask(u"!aaaaaa;1;0");
  EdHexColor->SetMaxLength(6);
  EdHexColor->SetTabStop(false);
  EdHexColor->OnKeyPress = [this](TObjet* S, char16_t& K) { EdHexColorKeyPress(S, K); };
  EdHexColor->OnChange = [this](TObjet*) { EdHexColorChange(); };

  LblPerso = EtiquetteCouleur(this, 7, 229);
  PanelPerso = Nouveau<TQLSkinPanel>(this);
  PanelPerso->SetParent(this);
  PanelPerso->SetBounds(ValeurAuDPI(7), ValeurAuDPI(245), ValeurAuDPI(238), ValeurAuDPI(39));
  PanelPerso->SetTabStop(true);
  for (int32_t i = 0; i < KNombreCouleursPerso; ++i) {
    auto* p = Nouveau<TPastilleCouleur>(PanelPerso);
    p->SetParent(PanelPerso);
    // Eight swatches to a row: index 11 lands in column 3 of row 1, at 87, 20 before scaling.
    p->SetBounds(ValeurAuDPI(29 * (i % 8)), ValeurAuDPI(20 * (i / 8)), ValeurAuDPI(29), ValeurAuDPI(20));
    p->OnClick = [this, i](TObjet*) { PastilleClick(i); };
    p->OnDblClick = [this](TObjet*) { SetModalResult(mrOk); };
    PnlClr[size_t(i)] = p;
  }
  BtnOpenPerso = BoutonCouleur(this, 7, 285, 232, 24);
  BtnOpenPerso->OnClick = [this](TObjet* S) { BtnOpenPersoClick(S); };
  BtnOK = BoutonCouleur(this, 7, 312, 74, 24);
  BtnOK->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  BtnOK->SetDefault(true);
  BtnCancel = BoutonCouleur(this, 87, 312, 73, 24);
  BtnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  // No action of its own: what it should open is not settled.
  BtnHelp = BoutonCouleur(this, 166, 312, 73, 24);
  BtnHelp->SetVisible(false);

  auto* mire = Nouveau<TImageCouleurs>(this);
  mire->SetParent(this);
  mire->SetBounds(ValeurAuDPI(248), ValeurAuDPI(6), ValeurAuDPI(240), ValeurAuDPI(240));
  mire->OnChoix = [this](int32_t X, int32_t Y) { ChoisirSurMire(X, Y); };
  ImgMireHSL = mire;

  PanelColor = Nouveau<TCustomPanel>(this);
  PanelColor->SetParent(this);
  PanelColor->SetBounds(ValeurAuDPI(248), ValeurAuDPI(248), ValeurAuDPI(77), ValeurAuDPI(62));
  PanelColor->SetBevelOuter(bvLowered);
  PanelColor->SetShowCaption(false);
  LblOldClr = Nouveau<TCustomPanel>(PanelColor);
  LblOldClr->SetParent(PanelColor);
  LblOldClr->SetBevelOuter(bvNone);
  // The old colour takes the top 31 of the 62 units and the new one, aligned to the client area,
  // fills what remains.
  LblOldClr->SetHeight(ValeurAuDPI(31));
  LblOldClr->SetAlign(alTop);
  LblNewClr = Nouveau<TCustomPanel>(PanelColor);
  LblNewClr->SetParent(PanelColor);
  LblNewClr->SetBevelOuter(bvNone);
  LblNewClr->SetAlign(alClient);

  // Holds the addresses of the member pointers, so one loop can create the six pairs and store
  // them. FinEtiquette is the label's right edge, not its left.
  struct TLigne {
    TQLLabel** Etiquette;
    TQLNumericEdit** Champ;
    int32_t FinEtiquette, X, Y, Max;
  };
  // Hue stops at 239 because it is a circle on which 240 would be 0 again; saturation and
  // luminance include both ends, hence 240.
  const TLigne lignes[] = {
      {&LblH, &EdH, 386, 390, 248, 239}, {&LblS, &EdS, 386, 390, 269, 240}, {&LblL, &EdL, 386, 390, 290, 240},
      {&LblR, &EdR, 475, 478, 248, 255}, {&LblG, &EdG, 475, 478, 269, 255}, {&LblB, &EdB, 475, 478, 290, 255},
  };
  for (const TLigne& l : lignes) {
    *l.Etiquette = EtiquetteCouleur(this, l.FinEtiquette, l.Y + 3);
    (*l.Etiquette)->SetAlignment(taRightJustify);
    (*l.Etiquette)->SetTag(l.FinEtiquette);
    *l.Champ = ChampCouleur(this, l.X, l.Y, l.Max);
  }
  // Each trio has one handler that recomputes everything from its three fields and writes the
  // other trio silently. That silence is what keeps the two handlers from calling each other.
  for (TQLNumericEdit* e : {EdH, EdS, EdL}) e->OnChange = [this](TObjet*) { ChampHSLChange(); };
  for (TQLNumericEdit* e : {EdR, EdG, EdB}) e->OnChange = [this](TObjet*) { ChampRGBChange(); };
  BtnAddPerso = BoutonCouleur(this, 247, 312, 262, 24);
  BtnAddPerso->OnClick = [this](TObjet* S) { BtnAddPersoClick(S); };

  auto* degrade = Nouveau<TPanneauLuminance>(this);
  degrade->SetParent(this);
  degrade->SetBounds(ValeurAuDPI(499), ValeurAuDPI(6), ValeurAuDPI(9), ValeurAuDPI(240));
  degrade->SetStyleElements({});
  // FDegrade is looked up at each paint, not when the callback is set, since FormCreate makes the
  // bitmap later on.
  degrade->OnDessin = [this](TCanvas& C) { C.StretchDraw(PanelDegradeL->ClientRect(), *FDegrade); };
  degrade->OnMolette = [this](bool A) { MoletteLuminance(A); };
  PanelDegradeL = degrade;
  auto* fleche = Nouveau<TPanneauLuminance>(this);
  fleche->SetParent(this);
  fleche->SetBounds(ValeurAuDPI(510), 0, ValeurAuDPI(15), ValeurAuDPI(252));
  fleche->OnDessin = [this](TCanvas& C) {
    C.Brush()->SetColor(PanelArrow->Color());
    C.FillRect(PanelArrow->ClientRect());
    const int32_t taille = ValeurAuDPI(11);
    // Turns luminance into a height on the bar: 180 on a bar 240 high gives 60. The arrow's panel
    // begins 6 units above the bar and the arrow is 11 high, so an arrow whose top is at 60 has
    // its middle beside row 60 of the bar.
    const int32_t y = int32_t(std::trunc((240.0 - FLuminance) * PanelDegradeL->Height() / 240.0));
    DessinerFleche(C, 0, std::clamp(y, 0, std::max(0, PanelArrow->Height() - taille - 2)), taille, 0, clBlack,
                   clBlack);
  };
  fleche->OnChoix = [this](int32_t Y) { ChoisirLuminance(Y); };
  fleche->OnMolette = [this](bool A) { MoletteLuminance(A); };
  PanelArrow = fleche;

  int32_t ordre = 0;
  for (TWinControl* c : std::initializer_list<TWinControl*>{EdHexColor, PanelPerso, BtnOpenPerso, BtnOK, BtnCancel,
                                                            BtnHelp, EdH, EdS, EdL, EdR, EdG, EdB, BtnAddPerso})
    c->SetTabOrder(ordre++);
  // Has to come last: it uses the controls, and the label ends kept in the tags, that the code
  // above sets up.
  FormCreate();
}

TQLPickColorDialog::~TQLPickColorDialog() = default;

void TQLPickColorDialog::FormCreate() {
  SetCaption(Res(QLColorDialog_RS_Title));
  LblPerso->SetCaption(Res(QLColorDialog_RS_CouleursPerso));
  BtnOpenPerso->SetCaption(Res(QLColorDialog_RS_DefinirPerso));
  BtnOK->SetCaption(Res(QLColorDialog_RS_OK));
  BtnCancel->SetCaption(Res(QLColorDialog_RS_Annuler));
  BtnHelp->SetCaption(Res(QLColorDialog_RS_Aide));
  LblOldClr->SetCaption(Res(QLColorDialog_RS_Ancienne));
  LblNewClr->SetCaption(Res(QLColorDialog_RS_Nouvelle));
  BtnAddPerso->SetCaption(Res(QLColorDialog_RS_AjouterPerso));
  const std::pair<TQLLabel*, const TChaineRessource*> etiquettes[] = {
      {LblH, &QLColorDialog_RS_Teinte}, {LblS, &QLColorDialog_RS_Saturation}, {LblL, &QLColorDialog_RS_Luminance},
      {LblR, &QLColorDialog_RS_Rouge},  {LblG, &QLColorDialog_RS_Vert},       {LblB, &QLColorDialog_RS_Bleu}};
  for (auto [l, texte] : etiquettes) {
    // The caption comes first because the width read below depends on it. An end at 386 and a
    // width of 60 put the label at 326 when nothing is scaled.
    l->SetCaption(Res(*texte));
    // Right-aligned, ending where the form's designer put the end.
    l->SetLeft(ValeurAuDPI(int32_t(l->Tag())) - l->Width());
  }
  LblOldClr->SetColor(clRed);
  LblOldClr->Font()->SetColor(GetCouleurTexteContrastee(clRed));
  const bool espion = OptionsLibrairies.EspionStructureQuorlin;
  // Hidden or not, the field still gets its text from SetNouvelleCouleur.
  EdHexColor->SetVisible(espion);
  LblHashTag->SetVisible(espion);
  SetNouvelleCouleur(clRed);

  // The master chart, computed once at the middle luminance of 120 and never marked. Pixel 60, 90
  // has hue 60 and saturation 150.
  FMire = std::make_unique<TBitmap>(KLargeurMire, KLargeurMire);
  for (int32_t x = 0; x < KLargeurMire; ++x)
    for (int32_t y = 0; y < KLargeurMire; ++y)
      FMire->SetPixelARGB(x, y, ArgbCouleur(HLS(uint16_t(x), 120, uint16_t(240 - y))));
  FPolygonesBmp = std::make_unique<TBitmap>(KLargeurPolygones, KHauteurPolygones);
  DessinerPolygones();
  FDegrade = std::make_unique<TBitmap>(13, KLargeurMire);
  // Display copies of the two masters. Redessiner restores them from the masters before adding the
  // marks, otherwise old crosses and outlines would pile up.
  FAffMire = std::make_unique<TBitmap>(KLargeurMire, KLargeurMire);
  FAffPolygones = std::make_unique<TBitmap>(KLargeurPolygones, KHauteurPolygones);
  ImageDe(ImgMireHSL)->Image = FAffMire.get();
  ImageDe(ImgPolygon)->Image = FAffPolygones.get();
  // The order counts: the fields are filled from the hue, luminance and saturation set here, and
  // Redessiner then reads the red, green and blue fields and needs the bitmaps made above.
  TeinteDepuisCouleur(clRed);
  ChampsHSLSilencieux();
  ChampsRGBSilencieux();
  Redessiner();
  // Narrow until the user asks for the chart.
  SetClientWidth(PanelPerso->Left() + PanelPerso->Width());
}

// Paints the master honeycomb and records each cell's outline and colour, in bitmap pixels, for
// hit testing and for the outline of the current cell.
void TQLPickColorDialog::DessinerPolygones() {
  TCanvas& c = *FPolygonesBmp->Canvas();
  c.Brush()->SetColor(ColorToRGB(clBtnFace));
  c.FillRect(Rect(0, 0, KLargeurPolygones, KHauteurPolygones));
  FPolygones.clear();
  size_t n = 0;
  for (int32_t r = 0; r < 9; ++r) {
    // Rows are 21 apart but cells reach 27 down, so the points of one row fit between those of the
    // next. Cell 2 of row 1 starts at 39 + 52 = 91 across and 21 down.
    const int32_t y = 21 * r;
    const int32_t x0 = KDebutsRangees[r];
    for (int32_t k = 0; k < 9 - x0 / 13; ++k) {
      const int32_t x = x0 + 26 * k;
      TPolygoneQuorlin p;
      p.FPoints = {{x, y + 7},  {x + 12, y},      {x + 13, y},      {x + 25, y + 7},
                   {x + 25, y + 20}, {x + 13, y + 27}, {x + 12, y + 27}, {x, y + 20}};
      // One running index over the whole table, so the loops must visit cells in the table's
      // order, row by row and left to right.
      p.FColor = KCouleursAlveoles[n++];
      c.Pen()->SetColor(p.FColor);
      c.Pen()->SetWidth(1);
      c.Brush()->SetColor(p.FColor);
      c.Polygon(p.FPoints);
      FPolygones.push_back(std::move(p));
    }
  }
}

// Changes the three components only; the caller still has to refresh the fields and redraw.
void TQLPickColorDialog::TeinteDepuisCouleur(TColor AColor) {
  const TypeCouleurHLS h = CouleurRGBVersHLS(AColor);
  FTeinte = h.Teinte;
  FLuminance = h.Luminosite;
  FSaturation = h.Saturation;
}

void TQLPickColorDialog::ChampsHSLSilencieux() {
  EdH->SetValueSansOnChange(FTeinte);
  EdS->SetValueSansOnChange(FSaturation);
  EdL->SetValueSansOnChange(FLuminance);
}

// Goes through the rounded 240 scale, which has fewer combinations than there are RGB colours, so
// the result can be slightly off the colour it started from. Where the exact colour matters,
// callers write the three fields directly.
void TQLPickColorDialog::ChampsRGBSilencieux() {
  const TColor c = HLS(FTeinte, FLuminance, FSaturation);
  EdR->SetValueSansOnChange(GetRValue(c));
  EdG->SetValueSansOnChange(GetGValue(c));
  EdB->SetValueSansOnChange(GetBValue(c));
}

// Sets the new colour, its panel, the hexadecimal text and the swatch frames. Hue, saturation,
// luminance and the numeric fields are left to the caller.
void TQLPickColorDialog::SetNouvelleCouleur(TColor AColor) {
  FNouvelleCouleur = AColor;
  LblNewClr->SetColor(AColor);
  LblNewClr->Font()->SetColor(GetCouleurTexteContrastee(AColor));
  // The handler is taken off while the text is written, otherwise EdHexColorChange would call back
  // into this method. The digits are the TColor value, blue first, so red shows as 0000FF.
  const TNotifyEvent change = EdHexColor->OnChange;
  EdHexColor->OnChange = nullptr;
  EdHexColor->SetText(Format(u"%.6x", {AColor}));
  EdHexColor->OnChange = change;
  MettreAJourCadres();
}

void TQLPickColorDialog::MettreAJourCadres() {
  for (int32_t i = 0; i < KNombreCouleursPerso; ++i) SetPastilleEncadree(i, CouleurPastille(i) == FNouvelleCouleur);
}

// The panel's own colour is the only record of a custom colour while the dialog is open; white
// stands for a free swatch.
TColor TQLPickColorDialog::CouleurPastille(int32_t AIndex) const { return PnlClr[size_t(AIndex)]->Color(); }

void TQLPickColorDialog::SetCouleurPastille(int32_t AIndex, TColor AColor) { PnlClr[size_t(AIndex)]->SetColor(AColor); }

bool TQLPickColorDialog::PastilleEncadree(int32_t AIndex) const { return PastilleDe(PnlClr[size_t(AIndex)])->Encadree; }

void TQLPickColorDialog::SetPastilleEncadree(int32_t AIndex, bool AEncadree) {
  auto* p = PastilleDe(PnlClr[size_t(AIndex)]);
  // SetNouvelleCouleur reaches this for every swatch on each change, so unchanged ones are not
  // repainted.
  if (p->Encadree == AEncadree) return;
  p->Encadree = AEncadree;
  p->Invalidate();
}

void TQLPickColorDialog::SetCouleurInitiale(TColor AColor) {
  // Color may be a system colour constant; the comparisons and conversions below need its actual
  // RGB value.
  const TColor c = ColorToRGB(AColor);
  LblOldClr->SetColor(c);
  LblOldClr->Font()->SetColor(GetCouleurTexteContrastee(c));
  SetNouvelleCouleur(c);
  TeinteDepuisCouleur(c);
  // A honeycomb colour must reach the red, green and blue fields unrounded, or Redessiner would
  // not find its cell. Setting them one at a time passes through mixed colours, which is why the
  // components are read from the colour again afterwards.
  const bool alveole = std::any_of(FPolygones.begin(), FPolygones.end(), [c](const auto& p) { return p.FColor == c; });
  if (alveole) {
    // The honeycomb's colour exactly, through the fields' own handlers.
    EdR->SetValue(GetRValue(c));
    EdG->SetValue(GetGValue(c));
    EdB->SetValue(GetBValue(c));
    TeinteDepuisCouleur(c);
    ChampsHSLSilencieux();
  } else {
    ChampsHSLSilencieux();
    ChampsRGBSilencieux();
  }
  Redessiner();
}

// Rebuilds the three pictures from the current components and fields. Call it after the fields are
// up to date, or the wrong cell is outlined.
void TQLPickColorDialog::Redessiner() {
  TCanvas& d = *FDegrade->Canvas();
  for (int32_t y = 0; y < KLargeurMire; ++y) {
    // Luminance falls from 240 at the top to 1 in the last row, the same direction the arrow uses.
    d.Brush()->SetColor(HLS(FTeinte, uint16_t(240 - y), FSaturation));
    d.FillRect(Rect(0, y, FDegrade->Width(), y + 1));
  }
  d.Brush()->SetStyle(bsClear);
  d.Pen()->SetWidth(1);
  d.Pen()->SetColor(EchelleGris[5]);
  d.Rectangle(Rect(0, 0, FDegrade->Width(), FDegrade->Height()));
  d.Brush()->SetStyle(bsSolid);

  // The chart and a cross round the current hue and saturation.
  FAffMire->Assign(*FMire);
  TCanvas& m = *FAffMire->Canvas();
  // Arm length, gap from the centre and the two halves of the thickness. Unscaled, with hue 100
  // and saturation 180, the centre is 100, 60 and the left arm spans 90 to 97 across and 59 to 62
  // down, leaving the chosen point uncovered.
  const int32_t a = ValeurAuDPI(7), b = ValeurAuDPI(3), c = ValeurAuDPI(1), dd = ValeurAuDPI(2);
  const int32_t h = FTeinte, s = 240 - FSaturation;
  m.Pen()->SetWidth(1);
  m.Pen()->SetColor(clBlack);
  m.Brush()->SetColor(clWhite);
  for (const TRect& r : {Rect(h - a - b, s - c, h - b, s + dd), Rect(h + b, s - c, h + a + b, s + dd),
                         Rect(h - c, s - a - b, h + dd, s - b), Rect(h - c, s + b, h + dd, s + a + b)})
    m.Rectangle(r);

  // The honeycomb, the cell of the red, green and blue fields outlined.
  FAffPolygones->Assign(*FPolygonesBmp);
  const TColor rgb = RGB(uint8_t(EdR->Value()), uint8_t(EdG->Value()), uint8_t(EdB->Value()));
  for (const auto& p : FPolygones)
    if (p.FColor == rgb) {
      TCanvas& pc = *FAffPolygones->Canvas();
      pc.Brush()->SetStyle(bsClear);
      pc.Pen()->SetWidth(2);
      // A white outline would vanish on the white cell, so that one gets black.
      pc.Pen()->SetColor(rgb == clWhite ? clBlack : clWhite);
      pc.Polygon(p.FPoints);
      pc.Brush()->SetStyle(bsSolid);
      break;
    }
  // The bitmaps change without the controls knowing, so each one has to be told to repaint.
  ImgMireHSL->Invalidate();
  ImgPolygon->Invalidate();
  PanelDegradeL->Invalidate();
  PanelArrow->Invalidate();
}

void TQLPickColorDialog::ChoisirSurPolygones(int32_t X, int32_t Y) {
  // A drag can leave the picture, so the point is held to its edge first. The inner max keeps the
  // upper bound from going negative on an empty control.
  X = std::clamp(X, 0, std::max(0, ImgPolygon->Width() - 1));
  Y = std::clamp(Y, 0, std::max(0, ImgPolygon->Height() - 1));
  // Back to bitmap pixels: on a picture 351 wide, 175 becomes 117. A point that falls in no cell,
  // as in the corners, leaves the choice alone.
  const int32_t px = MulDiv(X, KLargeurPolygones, std::max(1, ImgPolygon->Width()));
  const int32_t py = MulDiv(Y, KHauteurPolygones, std::max(1, ImgPolygon->Height()));
  for (const auto& p : FPolygones)
    if (PointInPolygon(px, py, p.FPoints)) {
      SetNouvelleCouleur(p.FColor);
      TeinteDepuisCouleur(p.FColor);
      // Written straight from the cell rather than through ChampsRGBSilencieux, so rounding cannot
      // stop Redessiner from matching the cell.
      EdR->SetValueSansOnChange(GetRValue(p.FColor));
      EdG->SetValueSansOnChange(GetGValue(p.FColor));
      EdB->SetValueSansOnChange(GetBValue(p.FColor));
      ChampsHSLSilencieux();
      Redessiner();
      return;
    }
}

void TQLPickColorDialog::ChoisirSurMire(int32_t X, int32_t Y) {
  const int32_t w = std::max(1, ImgMireHSL->Width()), hImg = std::max(1, ImgMireHSL->Height());
  // Beyond the image counts as its edge: 240 past the right or the bottom.
  const int32_t x = X >= w ? KLargeurMire : X < 0 ? 0 : MulDiv(X, KLargeurMire, w);
  const int32_t y = Y >= hImg ? KLargeurMire : Y < 0 ? 0 : MulDiv(Y, KLargeurMire, hImg);
  // Position 240 is kept for the components, where it gives saturation 0 at the bottom, but the
  // last pixel is 239, so the index is capped separately.
  SetNouvelleCouleur(FMire->Pixel(std::min(x, KLargeurMire - 1), std::min(y, KLargeurMire - 1)));
  FTeinte = uint16_t(x);
  FSaturation = uint16_t(240 - y);
  ChampsHSLSilencieux();
  ChampsRGBSilencieux();
  Redessiner();
}

void TQLPickColorDialog::ChoisirLuminance(int32_t Y) {
  const int32_t a = ValeurAuDPI(11);
  // With a panel 252 high and an arrow of 11, the limit is 240, just enough to reach luminance 0
  // on a bar 240 high.
  Y = std::clamp(Y, 0, std::max(0, PanelArrow->Height() - a - 1));
  // The inverse of the arrow's placing: 60 on a bar 240 high gives 180.
  FLuminance = uint16_t(std::clamp(240 - int32_t(std::trunc(240.0 * Y / std::max(1, PanelDegradeL->Height()))), 0, 240));
  SetNouvelleCouleur(HLS(FTeinte, FLuminance, FSaturation));
  ChampsHSLSilencieux();
  ChampsRGBSilencieux();
  PanelArrow->Invalidate();
  Redessiner();
}

void TQLPickColorDialog::MoletteLuminance(bool AVersUtilisateur) {
  // Uses the setter that fires OnChange, so ChampHSLChange does the rest. The clamp makes further
  // turns at either end harmless.
  EdL->SetValue(std::clamp(EdL->Value() + (AVersUtilisateur ? -1 : 1), 0.0, 240.0));
}

// Leaves its own three fields untouched, so the one being typed in is not rewritten under the
// user.
void TQLPickColorDialog::ChampHSLChange() {
  FTeinte = uint16_t(std::trunc(EdH->Value()));
  FSaturation = uint16_t(std::trunc(EdS->Value()));
  FLuminance = uint16_t(std::trunc(EdL->Value()));
  SetNouvelleCouleur(HLS(FTeinte, FLuminance, FSaturation));
  ChampsRGBSilencieux();
  Redessiner();
}

void TQLPickColorDialog::ChampRGBChange() {
  const TColor c = RGB(uint8_t(EdR->Value()), uint8_t(EdG->Value()), uint8_t(EdB->Value()));
  SetNouvelleCouleur(c);
  TeinteDepuisCouleur(c);
  ChampsHSLSilencieux();
  Redessiner();
}

void TQLPickColorDialog::EdHexColorKeyPress(TObjet*, char16_t& AKey) {
  const char16_t k = (AKey >= u'a' && AKey <= u'f') ? char16_t(AKey - u'a' + u'A') : AKey;
  // Letters are raised to capitals, so c passes as C; a key set to 0, such as g, is dropped before
  // it reaches the text.
  AKey = String(u"0123456789ABCDEF").find(k) != String::npos ? k : 0;
}

void TQLPickColorDialog::EdHexColorChange() {
  int32_t valeur = 0;
  // The dollar sign makes the conversion read hexadecimal. Text that does not convert leaves the
  // current colour as it is.
  if (!TryStrToInt(u"$" + Trim(EdHexColor->Text()), valeur)) return;
  // SetNouvelleCouleur rewrites the text, padding FF to 0000FF for instance, so the caret is saved
  // here and put back at the end.
  const int32_t caret = EdHexColor->SelStart();
  SetNouvelleCouleur(valeur);
  TeinteDepuisCouleur(valeur);
  ChampsHSLSilencieux();
  ChampsRGBSilencieux();
  Redessiner();
  EdHexColor->SetSelStart(caret);
}

void TQLPickColorDialog::PastilleClick(int32_t AIndex) {
  const TColor c = CouleurPastille(AIndex);
  // White marks a free swatch, which has no colour to offer.
  if (c == clWhite) return;
  SetNouvelleCouleur(c);
  TeinteDepuisCouleur(c);
  ChampsHSLSilencieux();
  ChampsRGBSilencieux();
  Redessiner();
}

void TQLPickColorDialog::BtnOpenPersoClick(TObjet*) {
  // Widening goes one way: the button is disabled here and no method of the form narrows it again.
  BtnOpenPerso->SetEnabled(false);
  SetClientWidth(PanelArrow->Left() + PanelArrow->Width());
}

void TQLPickColorDialog::BtnAddPersoClick(TObjet*) {
  // The target when no swatch is free: the last one is overwritten.
  int32_t cible = KNombreCouleursPerso - 1;
  for (int32_t i = 0; i < KNombreCouleursPerso; ++i) {
    // Tested before the free swatch check, so adding white ends at the first free swatch without
    // storing anything. The search stops at that swatch and does not look for duplicates beyond
    // it.
    if (CouleurPastille(i) == FNouvelleCouleur) return;
    if (CouleurPastille(i) == clWhite) {
      cible = i;
      break;
    }
  }
  SetCouleurPastille(cible, FNouvelleCouleur);
  MettreAJourCadres();
}

void TQLPickColorDialog::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Clearing the key stops it from going on to the focused control. Return with a modifier takes
  // the inherited path.
  if (AKey == VK_RETURN && AShift.EstVide()) {
    AKey = 0;
    SetModalResult(mrOk);
    return;
  }
  TQLSkinForm::KeyDown(AKey, AShift);
}

// ---------------------------------------------------------------------------

bool TQLColorDialog::Execute(uintptr_t) {
  TCustomForm* parent = GetFicheParentePourDialogue(nullptr);
  auto* f = Nouveau<TQLPickColorDialog>(parent, 1);
  // Comes before the swatches are loaded, since it recomputes every frame; the loop below then
  // decides those of the loaded ones.
  f->SetCouleurInitiale(Color);
  f->SetPopupParent(parent);
  f->SetPosition(poMainFormCenter);
  if (Options.Contient(TColorDialogOption::cdFullOpen)) f->BtnOpenPersoClick(f->BtnOpenPerso);
  if (Options.Contient(TColorDialogOption::cdPreventFullOpen)) f->BtnOpenPerso->SetEnabled(false);
  f->BtnHelp->SetVisible(Options.Contient(TColorDialogOption::cdShowHelp));
  // The swatches that take a line are framed when they hold Color; the
  // free ones keep what the new colour made of them.
  const TCouleursPerso perso = RepartirCouleursPerso(FCustomColors);
  // White ends the list, so only the leading run of used colours is copied; the remaining swatches
  // keep the white they were created with.
  for (int32_t i = 0; i < KNombreCouleursPerso && perso[size_t(i)] != clWhite; ++i) {
    f->SetCouleurPastille(i, perso[size_t(i)]);
    f->SetPastilleEncadree(i, perso[size_t(i)] == Color);
  }
  const bool ok = f->ShowModal() == mrOk;
  // Everything is read back before the form is freed. On any other result Color and the custom
  // colours stay as they were, even if swatches were added.
  if (ok) {
    Color = f->NouvelleCouleur();
    TCouleursPerso choisies;
    for (int32_t i = 0; i < KNombreCouleursPerso; ++i) choisies[size_t(i)] = f->CouleurPastille(i);
    FCustomColors = EcrireCouleursPerso(choisies);
  }
  f->Free();
  return ok;
}

} // namespace Quorlin
