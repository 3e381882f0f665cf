/*
 * Lays out and paints a title bar: caption, icon, numbered buttons, an expand button for a sibling
 * control, and added controls in three zones, 0 from the left, 1 from the right, 2 sharing what
 * remains. Changes raise a flag through DemanderMiseEnPage; the next Paint sees it, or finds a
 * control altered directly, and runs PositionnerControles, which also sets the caption rectangle
 * that Paint and HintShow read. Notification drops references to controls being freed, so the
 * lists hold no dead pointers. The expand button's down state alone decides whether the sibling
 * shows.
 */
#include "ui/controls/QLPanelTitre.h"

#include "platform/ihm/Etiquettes.h"
#include "platform/ihm/Saisies.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "platform/ihm/FenetreBulle.h"
#include "foundation/DictionnaireExtensions.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontImage.h"
#include "ui/base/QLSkinData.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {
// Flat image buttons keep their width when the zones are shrunk.
bool EstBoutonPlat(const TControl* A) { return dynamic_cast<const TQLFlatBoutonImage*>(A) != nullptr; }

// What sets one standard button apart from another. Bascule makes it a toggle with a group of its
// own, and a null Hint gives an empty hint.
struct TypeBoutonStandard {
  TypeCodeChar Glyphe;
  TypeCodeChar GlypheBas;
  TypeQuorFontSuperposition Marque;
  bool Bascule;
  const TChaineRessource* Hint;
};

// Buttons are numbered from 1, so button 5 is entry 4 of the table. The number is not checked
// here: SetBouton has already refused those out of range. The order of the entries must match the
// cases of ClicBouton.
const TypeBoutonStandard& DescriptionBouton(int32_t ANumero) {
  using S = TypeQuorFontSuperposition;
  static const TypeBoutonStandard boutons[TQLCustomPanelTitre::NombreBoutonsStandard] = {
      {C_icon_fiche_T, 0, S::fsAjouter, true, nullptr},
      {C_icon_photo, 0, S::fsNone, true, &QLPanelTitre_RS_Photo},
      {C_icon_uniF2BC, 0, S::fsNone, true, &QLPanelTitre_RS_FicheContact},
      {C_icon_pencil, 0, S::fsEtoile, true, nullptr},
      {C_icon_question, 0, S::fsNone, false, &QLPanelTitre_RS_Aide},
      {C_icon_pushpin, 0, S::fsNone, true, nullptr},
      {C_icon_uniF2D0, C_icon_uniF2D2, S::fsNone, true, nullptr},
      {C_icon_cog, 0, S::fsNone, false, &QLPanelTitre_RS_ParametresDeLAffichage},
      {C_icon_fermeture_widget, 0, S::fsNone, false, nullptr},
  };
  return boutons[ANumero - 1];
}

// Null when no extension provides the sheets; callers then fall back on the title's own help
// handler or leave the button as it is.
TRef<IMonsieurFiche> FournisseurFiches() {
  TRef<IMonsieurFiche> fiches;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fiches)) return nullptr;
  return fiches;
}
} // namespace

void TTitleSep::Paint() {
  Canvas()->Brush()->SetColor(EchelleGris[5]);
  Canvas()->FillRect(ClientRect());
}

// ---------------------------------------------------------------------------
// TCtrlRef

TQLCustomPanelTitre::TCtrlRef::TCtrlRef(TQLCustomPanelTitre* AParent, TControl* ACtrl, TListeZone* ACtrlsList,
                                        int32_t ACtrlSpace, int32_t& ACtrlIdx)
    : FCtrlRefSpace(ACtrlSpace), FCtrlsList(ACtrlsList), FCtrl(ACtrl) {
  ACtrl->SetParentFont(true);
  // An edit keeps its own background, while other controls take the title's colour.
  if (!dynamic_cast<TCustomEdit*>(ACtrl)) ACtrl->SetParentColor(true);
  if (dynamic_cast<TCustomLabel*>(ACtrl)) {
    TControlStyle style = ACtrl->ControlStyle();
    style.Inclure(csOpaque);
    ACtrl->SetControlStyle(style);
  }
  ACtrl->SetParent(AParent);
  FDefaultWidth = ACtrl->Width();
  TitleSep = dynamic_cast<TTitleSep*>(ACtrl) != nullptr;
  // The reference is built before it is pushed into the list, so the current size is the index it
  // is about to take.
  ACtrlIdx = int32_t(ACtrlsList->size());
}

// The space before a control is normally its own, but right after a visible separator the
// separator's replaces it, so both sides of the line match. The walk goes back over hidden
// controls to the nearest visible one. A control of space 3 behind a separator of 8 gets 8, or 12
// at 144 dpi. In zone 1 the preceding control is the one on the right.
int32_t TQLCustomPanelTitre::TCtrlRef::CtrlSpace() const {
  int32_t espace = FCtrlRefSpace;
  const TListeZone& zone = *FCtrlsList;
  auto ici = std::find_if(zone.begin(), zone.end(), [this](const auto& r) { return r.get() == this; });
  for (auto it = ici; it != zone.begin();) {
    --it;
    if (!(*it)->FCtrl->Visible()) continue;
    if ((*it)->TitleSep) espace = (*it)->FCtrlRefSpace;
    break;
  }
  return ValeurPourDPI(espace, FCtrl->CurrentPPI());
}

// ---------------------------------------------------------------------------
// TQLCustomPanelTitre

TQLCustomPanelTitre::TQLCustomPanelTitre(TComponent* AOwner) : TQLCustomSkinPanel(AOwner) {
  InitialiserPoliceGras(Font(), clWindowText);
  SetParentColor(false);
  SetNiveauTitre(TypeTitre::TT_Principal);
  FEspacement = 5;
  SetAutoSize(false);
  FStylePolice = TFontStyles{fsBold};
  SetShowCaption(false);
  SetShowHint(true);
}

TQLCustomPanelTitre::~TQLCustomPanelTitre() {
  for (auto& zone : FZones) {
    // These controls can outlive the panel and must not notify it once it is gone.
    for (auto& r : zone) r->FCtrl->RemoveFreeNotification(this);
    zone.clear();
  }
  if (FExpandControl) FExpandControl->RemoveFreeNotification(this);
}

void TQLCustomPanelTitre::Notification(TComponent* AComposant, TOperation AOperation) {
  TQLCustomSkinPanel::Notification(AComposant, AOperation);
  if (AOperation != opRemove) return;
  // The references go even while the panel itself is being destroyed: what
  // it follows may go first.
  const bool detruit = ComponentState().Contient(csDestroying);
  bool retire = false;
  for (auto& zone : FZones)
    retire |= std::erase_if(zone, [AComposant](const auto& r) { return r->FCtrl == AComposant; }) > 0;
  for (auto*& b : FBoutons)
    if (b == AComposant) {
      // The slots are only emptied, since the component is already on its way out. All removals in
      // this method share one layout request at the end.
      b = nullptr;
      retire = true;
    }
  if (FImageTitre == AComposant) {
    FImageTitre = nullptr;
    retire = true;
  }
  if (FBoutonExpand == AComposant) {
    // Without its button the expand control has nothing left to show it.
    FBoutonExpand = nullptr;
    if (FExpandControl) FExpandControl->RemoveFreeNotification(this);
    FExpandControl = nullptr;
    retire = true;
  }
  if (FExpandControl == AComposant) {
    FExpandControl = nullptr;
    // The field is emptied before the button is freed, because freeing it brings Notification back
    // for the button, which must then find nothing to undo. During the panel's own destruction the
    // button is left to its owner, the panel.
    TQLFlatBoutonImage* b = FBoutonExpand;
    FBoutonExpand = nullptr;
    if (b && !detruit) b->Free();
    retire = true;
  }
  if (retire && !detruit) DemanderMiseEnPage();
}

// A title equal to the component's name counts as no title: a panel named Panel1 with the caption
// Panel1 shows no text and reserves no room for it.
bool TQLCustomPanelTitre::CaptionAffichee() const { return !FTitre.empty() && FTitre != Name(); }

void TQLCustomPanelTitre::SetCaption(const String& AValue) {
  FTitre = AValue;
  DemanderMiseEnPage();
}

TColor TQLCustomPanelTitre::CouleurSkin() {
  if (TQLSkinData* s = QLSkinInformations()->GetQLSkinData())
    return EstModeSombre() ? s->JeuCouleurs.CouleurFoncee : s->JeuCouleurs.CouleurClaire;
  return TColor(0x00D7FF);
}

// Resets colour, font style, font colour and height together, so a style or colour given through
// SetStylePolice or SetCouleurPolice lasts only until the next call. The dark mode is read here
// and not at paint time, so the colours stay as chosen until the level is set again.
void TQLCustomPanelTitre::SetNiveauTitre(TypeTitre AValue) {
  FNiveauTitre = AValue;
  const bool sombre = EstModeSombre();
  TColor couleur = GetCouleurFond();
  TFontStyles style{fsBold};
  switch (AValue) {
    case TypeTitre::TT_Principal: couleur = sombre ? EchelleGris[8] : EchelleGris[4]; break;
    case TypeTitre::TT_Secondaire:
    case TypeTitre::TT_CommandesApplication: couleur = GetCouleurFond(); break;
    case TypeTitre::TT_SecondaireSkin: couleur = CouleurSkin(); break;
    case TypeTitre::TT_PiedDePage:
      couleur = sombre ? clGray : EchelleGris[3];
      style = TFontStyles{};
      break;
  }
  SetColor(couleur);
  Font()->SetColor(GetCouleurTexte(true));
  Font()->SetStyle(style);
  FStylePolice = Font()->Style();
  FCouleurPolice = Font()->Color();
  AppliquerHauteur();
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::AppliquerHauteur() {
  const int32_t dpi = CurrentPPI();
  // 22 pixels at 96 dpi, and 26 for a main title; at 144 dpi these become 33 and 39. The field is
  // written before the height is set, because SetBounds forces the height to it.
  FHauteurTitre = ValeurPourDPI(22, dpi) + (FNiveauTitre == TypeTitre::TT_Principal ? ValeurPourDPI(4, dpi) : 0);
  SetHeight(FHauteurTitre);
}

void TQLCustomPanelTitre::ChangeScale(int32_t M, int32_t D) {
  TQLCustomSkinPanel::ChangeScale(M, D);
  // Computed afresh from 5 rather than from the previous spacing, so repeated changes of scale do
  // not pile up rounding. The base call must come first for CurrentPPI to be the new one.
  FEspacement = ValeurPourDPI(5, CurrentPPI());
  AppliquerHauteur();
}

void TQLCustomPanelTitre::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // A mere move keeps the layout valid; only a change of size calls for a new one.
  if (AWidth != Width() || AHeight != FHauteurTitre) FMiseEnPageNecessaire = true;
  // Only a command bar may be given another height than its style's.
  if (FNiveauTitre != TypeTitre::TT_CommandesApplication && FHauteurTitre > 0) AHeight = FHauteurTitre;
  TQLCustomSkinPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TQLCustomPanelTitre::InitialiserSkinData(TQLSkinData* ASkinData) {
  TQLCustomSkinPanel::InitialiserSkinData(ASkinData);
  if (FNiveauTitre == TypeTitre::TT_SecondaireSkin) SetColor(CouleurSkin());
}

void TQLCustomPanelTitre::SetImageTitre(const TypeInfoChar& AInfoChar) {
  if (!FImageTitre) {
    FImageTitre = Nouveau<TQLQuorFontImage>(this);
    FImageTitre->SetParent(this);
    // The icon stands on the title's own colour, whatever the style.
    FImageTitre->SetParentColor(true);
    FImageTitre->SetGlyphSize(18);
  }
  // The icon's box is a square as high as the title, and it is reused when the icon changes.
  FImageTitre->SetBounds(0, 0, Height(), Height());
  FImageTitre->SetInfoChar(AInfoChar);
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::HintShow(THintInfo& AInfo) {
  TQLCustomSkinPanel::HintShow(AInfo);
  if (!CaptionAffichee() || FRectCaption.IsEmpty() || !FRectCaption.Contains(AInfo.CursorPos)) return;
  // The hint is replaced only when the caption is cut, that is when its rectangle is narrower than
  // the full text, and only with the cursor over it. The title is encoded first, so a character
  // such as < in it is shown and not read as markup.
  if (FRectCaption.Width() >= LargeurCaption()) return;
  AInfo.HintStr =
      MarquerTexteHtml(Format(u"<div style=\"font-weight: bold\">%s</div>", {EncoderTexteHtml(FTitre)}), 0);
}

void TQLCustomPanelTitre::SetStylePolice(TFontStyles AStyle) {
  FStylePolice = AStyle;
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::SetCouleurPolice(TColor AColor) {
  FCouleurPolice = AColor;
  DemanderMiseEnPage();
}

// Only raises the flag and asks for a repaint; the work is done in Paint, so several changes in a
// row cost one layout. Before the first layout nothing is invalidated, and the flag alone waits.
void TQLCustomPanelTitre::DemanderMiseEnPage() {
  FMiseEnPageNecessaire = true;
  if (Visible() && Parent() && FMisEnPageUneFois) Invalidate();
}

void TQLCustomPanelTitre::Realigner() {
  FMiseEnPageNecessaire = true;
  // PositionnerControles returns without doing anything while there is no window handle, so one is
  // made first for the layout to happen at once.
  HandleNeeded();
  PositionnerControles();
}

// Answers the control's index in its zone, or -1 for a null control, a zone outside 0..2, one of
// the panel's own title buttons or a control already placed in any zone. The index is valid only
// until an earlier control of the zone is removed, which shifts the following ones.
int32_t TQLCustomPanelTitre::AjouterControle(TControl* ACtrl, int32_t AZone, int32_t ACtrlSpace) {
  if (!ACtrl || AZone < 0 || AZone > 2) return -1;
  if (auto* b = dynamic_cast<TQLBoutonTitre*>(ACtrl); b && b->Parent() == this) return -1;
  for (const auto& zone : FZones)
    for (const auto& r : zone)
      if (r->FCtrl == ACtrl) return -1;
  // Alignment and stretching anchors would move the control against the positions computed by this
  // panel.
  ACtrl->SetAlign(alNone);
  ACtrl->SetAnchors(TAnchors{akLeft, akTop});
  int32_t indice = -1;
  TListeZone& zone = FZones[size_t(AZone)];
  zone.push_back(std::make_unique<TCtrlRef>(this, ACtrl, &zone, ACtrlSpace, indice));
  ACtrl->FreeNotification(this);
  DemanderMiseEnPage();
  return indice;
}

void TQLCustomPanelTitre::AjouterSeparateur(int32_t AZone) {
  auto* sep = Nouveau<TTitleSep>(this);
  sep->SetBounds(0, 1, 1, Height() - 2);
  const int32_t indice = AjouterControle(sep, AZone, 8);
  sep->SetName(Format(u"Sep%d", {indice}));
}

// Keeps a separator only between two visible controls, and one at most between them. With
// separator 1, A, separator 2, hidden B, separator 3, C, separator 4, the first pass keeps 2 and
// 4: nothing precedes 1, and 3 directly follows 2 once B is skipped. The backward pass then drops
// 4, which has no visible control after it.
void TQLCustomPanelTitre::MettreAJourSeparateurs(TListeZone& AZone) {
  std::vector<TCtrlRef*> gardes;
  for (auto& r : AZone) {
    if (!r->TitleSep) {
      if (r->FCtrl->Visible()) gardes.push_back(r.get());
    } else if (!gardes.empty() && !gardes.back()->TitleSep) {
      gardes.push_back(r.get());
    }
  }
  for (auto it = AZone.rbegin(); it != AZone.rend(); ++it) {
    if (!(*it)->TitleSep && (*it)->FCtrl->Visible()) break;
    if ((*it)->TitleSep) std::erase(gardes, it->get());
  }
  for (auto& r : AZone) {
    if (!r->TitleSep) continue;
    const bool garde = std::find(gardes.begin(), gardes.end(), r.get()) != gardes.end();
    r->FCtrl->SetVisible(garde);
    // Recorded along with the change, or VerifierPositions would take it for an outside one and
    // ask for another layout.
    r->FLastVisible = garde;
  }
}

void TQLCustomPanelTitre::MettreAJourSeparateursZones() {
  for (auto& zone : FZones) MettreAJourSeparateurs(zone);
}

// Measured with the same style, size and dpi as Paint uses, on a copy of the font so that the
// panel's own is untouched; the result is the full width, before any cut.
int32_t TQLCustomPanelTitre::LargeurCaption() {
  if (!CaptionAffichee()) return 0;
  TFont police;
  police.Assign(*Font());
  InitialiserPolice(&police, FStylePolice, Font()->Size(), FCouleurPolice);
  return GetTailleTexteAuDPI(&police, FTitre, CurrentPPI()).cx;
}

void TQLCustomPanelTitre::Placer(TCtrlRef& ARef, int32_t X, int32_t ALargeur) {
  TControl* c = ARef.FCtrl;
  const int32_t h = ARef.TitleSep ? Height() - 2 : std::min(Height(), c->Height());
  const int32_t haut = std::max(0, (Height() - h) / 2);
  c->SetBounds(X, haut, ALargeur, h);
  // Read back from the control, which may not have accepted the width asked for. Comparing with
  // the request instead would make VerifierPositions see a change at every paint.
  ARef.FLastWidth = c->Width();
}

// Works inwards from both ends: L is the first free pixel on the left and R the end of the free
// space on the right. Buttons, expand button and icon are served first, then the controls of zones
// 0 and 1, then the caption, and zone 2 shares the rest. Without a parent or a handle it returns
// with the flag still up, so the request is not lost.
void TQLCustomPanelTitre::PositionnerControles() {
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) return;
  if (!Parent() || !HandleAllocated() || !FMiseEnPageNecessaire) return;
  const bool commandes = FNiveauTitre == TypeTitre::TT_CommandesApplication;

  int32_t R = Width() - FEspacement;
  // Taken from the last number to the first, so button 9 stands at the far right. At width 400 and
  // spacing 5, a button 26 wide starts at 369 and leaves R at 364; the addition after the loop
  // gives back the last gap, so R ends at 369, or at 400 with no button.
  for (int32_t i = NombreBoutonsStandard - 1; i >= 0; --i) {
    TQLBoutonTitre* c = FBoutons[size_t(i)];
    if (!c) continue;
    c->DernierVisible = c->Visible();
    if (!c->DernierVisible) continue;
    c->SetBounds(R - c->Width(), (Height() - c->Height()) / 2, c->Width(), c->Height());
    R = c->Left() - FEspacement;
  }
  R += FEspacement;
  // Leaves room for the small square that Paint draws at the left of a secondary title.
  int32_t L = FNiveauTitre == TypeTitre::TT_Secondaire ? 2 * FEspacement : 0;

  if (FBoutonExpand) {
    L += FEspacement;
    FBoutonExpand->SetFaceColor(Color());
    const int32_t h = FBoutonExpand->Height();
    FBoutonExpand->SetBounds(L, (Height() - h) / 2, h, h);
    L += FBoutonExpand->Width() + FEspacement;
    MettreAJourVolet();
  }
  if (FImageTitre) {
    if (L == 0) L = FEspacement;
    FImageTitre->SetBounds(L, 0, Height(), Height());
    L = FImageTitre->Left() + FImageTitre->Width();
  }

  // A width that differs from the one last placed was set from outside and becomes the control's
  // new default. This must run before anything is placed, or a width shrunk for lack of room would
  // replace the real one. Zone 2 is left out because its widths are always computed.
  for (int32_t z = 0; z < 2; ++z)
    for (auto& r : FZones[size_t(z)])
      if (!r->TitleSep && r->FCtrl->Visible() && r->FCtrl->Width() != r->FLastWidth)
        r->FDefaultWidth = r->FCtrl->Width();
  for (auto& zone : FZones)
    for (auto& r : zone)
      if (!r->TitleSep) r->FLastVisible = r->FCtrl->Visible();
  MettreAJourSeparateursZones();
  // Emptied on each layout, so a caption that gets no room is neither drawn nor given a hint.
  FRectCaption = TRect{};

  // No room at all: the controls shrink to nothing, and the 0 is noted as the last width so that
  // it does not become their default. A command bar keeps its controls at their widths instead.
  if (L >= R && !commandes) {
    for (int32_t z = 0; z < 2; ++z)
      for (auto& r : FZones[size_t(z)])
        if (r->FCtrl->Visible()) {
          r->FCtrl->SetWidth(0);
          r->FLastWidth = 0;
        }
  } else if (L < R) {
    int32_t N = 0;
    for (int32_t z = 0; z < 2; ++z)
      for (auto& r : FZones[size_t(z)])
        if (r->FCtrl->Visible()) N += r->CtrlSpace() + r->FDefaultWidth;
    // When the wanted width N exceeds the room, the widths are reduced in proportion: 150 pixels
    // for a wanted 200 give g = 0.75, and a control of 80 gets 60. Flat image buttons keep their
    // width and the spaces are not reduced. A command bar is never scaled.
    float g = 1.0f;
    if (R - L < N && !commandes) {
      g = float(R - L) / float(N);
      N = int32_t(std::trunc(N * g));
    }
    // The caption gets only what the controls leave, and nothing once they have been shrunk. With
    // L = 0, R = 300, N = 200 and spacing 5, it starts at 5 and has 95 pixels; a text of 120 is
    // then cut and HintShow offers it whole.
    if (g == 1.0f && N < R - L && CaptionAffichee()) {
      if (L == 0 || (FImageTitre && FImageTitre->Width() > 0)) L += FEspacement;
      const int32_t w = std::max(0, std::min(LargeurCaption(), R - L - N));
      FRectCaption = TRect{L, 0, L + w, Height()};
      L = FRectCaption.Right;
    }
    auto largeur = [g](const TCtrlRef& r) {
      if (EstBoutonPlat(r.FCtrl)) return r.FDefaultWidth;
      return int32_t(std::trunc(r.FDefaultWidth * g));
    };
    for (auto& r : FZones[0]) {
      if (!r->FCtrl->Visible()) continue;
      Placer(*r, L + r->CtrlSpace(), largeur(*r));
      L = r->FCtrl->Left() + r->FCtrl->Width();
    }
    // Filled from the right, so the first control added is the rightmost. The lower bound L keeps
    // the zone from running over the caption and zone 0.
    for (auto& r : FZones[1]) {
      if (!r->FCtrl->Visible()) continue;
      const int32_t w = largeur(*r);
      R = std::max(L, R - w - r->CtrlSpace());
      Placer(*r, R, w);
      R = r->FCtrl->Left();
    }
    int32_t V = 0, S = 0;
    for (auto& r : FZones[2]) {
      if (r->FCtrl->Visible()) ++V;
      S += 2 * r->CtrlSpace();
    }
    if (R - L > 0 && V > 0) {
      // Each visible control gets the same width, whatever its default: with 300 pixels left and a
      // zone of two visible controls of space 5, S is 20 and W is 140.
      const int32_t W = (R - L - S) / V;
      for (auto& r : FZones[2]) {
        if (!r->FCtrl->Visible()) continue;
        Placer(*r, L + r->CtrlSpace(), W);
        L = r->FCtrl->Left() + r->FCtrl->Width() + r->CtrlSpace();
      }
    }
  }

  // Tab order follows the screen from left to right.
  int32_t ordre = 0;
  auto numeroter = [&ordre](TControl* c) {
    // Controls without a window, hidden ones and those shrunk to nothing take no number. Zone 1 is
    // numbered backwards below because it was filled from the right.
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible() && w->Width() > 0) w->SetTabOrder(ordre++);
  };
  for (auto& r : FZones[0]) numeroter(r->FCtrl);
  for (auto& r : FZones[2]) numeroter(r->FCtrl);
  for (auto it = FZones[1].rbegin(); it != FZones[1].rend(); ++it) numeroter((*it)->FCtrl);
  for (auto* b : FBoutons)
    if (b) numeroter(b);

  // Lowered after all the moves, so a request they raised themselves does not set off a second
  // layout.
  FMiseEnPageNecessaire = false;
  FMisEnPageUneFois = true;
}

// Catches what never passes through the panel's methods: a control resized, shown or hidden
// directly by its user. The comparison is with the state noted at the last layout.
bool TQLCustomPanelTitre::VerifierPositions() {
  if (FMiseEnPageNecessaire) return true;
  for (auto& zone : FZones)
    for (auto& r : zone) {
      if (r->FCtrl->Visible() && r->FCtrl->Width() != r->FLastWidth) return true;
      if (r->FCtrl->Visible() != r->FLastVisible) return true;
    }
  for (auto* b : FBoutons)
    if (b && b->Visible() != b->DernierVisible) return true;
  return false;
}

void TQLCustomPanelTitre::Paint() {
  TCanvas& canvas = *Canvas();
  // The panel is opaque and nothing else erases it: every paint fills it.
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(ClientRect());
  // The layout must precede the caption, whose rectangle it computes.
  if (VerifierPositions()) {
    FMiseEnPageNecessaire = true;
    PositionnerControles();
    if (OnCtrlPosUpdated) OnCtrlPosUpdated(this);
  }
  if (CaptionAffichee() && !FRectCaption.IsEmpty()) {
    InitialiserPolice(canvas.Font(), FStylePolice, Font()->Size(), FCouleurPolice);
    canvas.Brush()->SetColor(Color());
    DessinerTexteAjuste(canvas, FRectCaption, FTitre, 0, TypeOptionsTexte{otUneLigne}, clNone);
  }
  if (FNiveauTitre == TypeTitre::TT_Secondaire) {
    const TRect client = ClientRect();
    canvas.Pen()->SetColor(GetCouleurBordure());
    canvas.MoveTo(2, client.Bottom - 1);
    canvas.LineTo(client.Right, client.Bottom - 1);
    const int32_t cote = ValeurPourDPI(3, CurrentPPI());
    const int32_t haut = (Height() - cote) / 2;
    canvas.Brush()->SetColor(clBlack);
    canvas.FillRect(Rect(FEspacement, haut, FEspacement + cote, haut + cote));
  }
}

// The width at which nothing would be cut or shrunk, or the present width while the panel cannot
// be measured. With default widths, a control currently squeezed still counts in full; otherwise
// its present width counts.
int32_t TQLCustomPanelTitre::GetLargeurNecessaire(bool AAvecLargeursParDefaut) {
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying) || !Parent() ||
      !HandleAllocated())
    return Width();
  int32_t w = FEspacement;
  for (auto* b : FBoutons)
    if (b && b->Visible()) w += b->Width() + FEspacement;
  if (FNiveauTitre == TypeTitre::TT_Secondaire) w += 2 * FEspacement;
  if (FBoutonExpand && FBoutonExpand->Visible()) w += FBoutonExpand->Width() + FEspacement;
  if (FImageTitre) w += FEspacement + FImageTitre->Width();
  // Separators that are about to hide must not be counted, and their visibility also changes the
  // space of the control that follows. This call therefore really shows or hides them.
  MettreAJourSeparateursZones();
  for (auto& zone : FZones)
    for (auto& r : zone)
      if (r->FCtrl->Visible()) w += (AAvecLargeursParDefaut ? r->FDefaultWidth : r->FCtrl->Width()) + r->CtrlSpace();
  if (CaptionAffichee()) w += FEspacement + LargeurCaption();
  return w;
}

// ---------------------------------------------------------------------------
// Standard buttons, help card, expand control

TQLBoutonTitre::TQLBoutonTitre(TComponent* AOwner) : TQLFlatBoutonImage(AOwner) {}
TQLBoutonTitre::~TQLBoutonTitre() = default;

TQLBoutonTitre* TQLCustomPanelTitre::GetBouton(int32_t ANumero) const {
  if (ANumero < 1 || ANumero > NombreBoutonsStandard) return nullptr;
  return FBoutons[size_t(ANumero - 1)];
}

// Creates or frees the button on demand; asking for the state it already has only requests a
// layout. The local is a reference to the slot, so assigning it changes FBoutons itself.
void TQLCustomPanelTitre::SetBouton(int32_t ANumero, bool AValue) {
  if (ANumero < 1 || ANumero > NombreBoutonsStandard) return;
  TQLBoutonTitre*& bouton = FBoutons[size_t(ANumero - 1)];
  if (AValue && !bouton) {
    const TypeBoutonStandard& d = DescriptionBouton(ANumero);
    bouton = Nouveau<TQLBoutonTitre>(this);
    bouton->SetParent(this);
    bouton->SetAllowAllUp(true);
    bouton->SetShowHint(true);
    bouton->SetOnClick([this, ANumero](TObjet* ASender) { ClicBouton(ANumero, ASender); });
    // A toggle has its own number as group, so pressing one does not release another, and with
    // AllowAllUp it can be released by a second click.
    bouton->SetGroupIndex(d.Bascule ? ANumero : 0);
    bouton->SetDown(ANumero == 1 && !FAfficherCoursSelection);
    bouton->SetHint(d.Hint ? Res(*d.Hint) : String());
    bouton->SetTabStop(false);
    // A down glyph of code 0 is none: the first one is drawn down too.
    bouton->SetGlyphes(TypeInfoChar::CreateFull(d.Glyphe, d.Marque, taAlignTop, TypeQuorFontColor::fcNone,
                                                TypeQuorFontState::efsNormal),
                       TypeInfoChar::CreateFull(d.GlypheBas, d.Marque, taAlignTop, TypeQuorFontColor::fcNone,
                                                TypeQuorFontState::efsNormal));
    // The help button keeps to its sheet: greyed without it, and greyed
    // when it has neither a sheet nor a handler of its own to run.
    if (ANumero == 5 && !ComponentState().Contient(csDesigning)) {
      TRef<IMonsieurFiche> fiches = FIdentifiantAide.empty() ? nullptr : FournisseurFiches();
      if (fiches)
        PreparerBoutonAide(bouton, fiches.Get(), FIdentifiantAide, fiches->TitreFiche(FIdentifiantAide));
      else if (!OnAideClick)
        GriserBoutonAideSansFiche(bouton, nullptr, String());
    }
  } else if (!AValue && bouton) {
    TQLBoutonTitre* b = bouton;
    // The slot is emptied first, so the notification sent while the button is freed no longer
    // finds it there.
    bouton = nullptr;
    b->Free();
  }
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::SetHintBouton(int32_t ANumero, const String& AHint) {
  if (TQLBoutonTitre* b = GetBouton(ANumero)) b->SetHint(AHint);
}

void TQLCustomPanelTitre::ClicBouton(int32_t ANumero, TObjet* ASender) {
  auto declencher = [&](const TNotifyEvent& AEvenement) {
    // The handler runs only while the button exists. Case 9 does without that condition.
    if (GetBouton(ANumero) && AEvenement) AEvenement(ASender);
  };
  switch (ANumero) {
    case 1:
      // The state is flipped first, so the handler reads the new value.
      SetAfficherCoursSelection(!FAfficherCoursSelection);
      declencher(OnBasculeCoursClick);
      break;
    case 2: declencher(OnPhotoClick); break;
    case 3: declencher(OnContactClick); break;
    case 4: declencher(OnAssistantClick); break;
    case 5: {
      if (ComponentState().Contient(csDesigning) || !GetBouton(5)) break;
      TRef<IMonsieurFiche> fiches = FIdentifiantAide.empty() ? nullptr : FournisseurFiches();
      // A sheet has precedence over the title's own handler, which runs only when no identifier is
      // set or no extension provides sheets. The provider is looked up again at each click.
      if (fiches)
        fiches->AfficherFiche(FIdentifiantAide);
      else
        declencher(OnAideClick);
      break;
    }
    case 6: declencher(OnPunaiseClick); break;
    case 7: declencher(OnPleinEcranClick); break;
    case 8: declencher(OnConfigurationClick); break;
    case 9:
      if (OnQuitterClick) OnQuitterClick(ASender);
      break;
  }
}

void TQLCustomPanelTitre::SetAfficherCoursSelection(bool AValue) {
  if (AValue != FAfficherCoursSelection) {
    FAfficherCoursSelection = AValue;
    if (TQLBoutonTitre* b = GetBouton(1)) b->SetDown(!AValue);
  }
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::SetIdentifiantAide(const String& AValue) {
  // Stored before the button is made, because SetBouton reads it, and kept even when no provider
  // is found, so that a later click can still use it.
  FIdentifiantAide = AValue;
  if (ComponentState().Contient(csDesigning)) return;
  if (AValue.empty()) {
    // No sheet asked for any more: the button, greyed for a missing one,
    // runs the title's own handler again, when it has one.
    if (TQLBoutonTitre* b = GetBouton(5); b && !b->Enabled() && OnAideClick) {
      b->SetEnabled(true);
      b->SetHint(Res(QLPanelTitre_RS_Aide));
    }
    return;
  }
  TRef<IMonsieurFiche> fiches = FournisseurFiches();
  if (!fiches) return;
  SetBoutonAide(true);
  PreparerBoutonAide(GetBouton(5), fiches.Get(), AValue, fiches->TitreFiche(AValue));
}

// The control must already share the panel's parent. Null undoes the link and frees the button,
// leaving the control as visible as it was.
void TQLCustomPanelTitre::SetExpandControl(TControl* AValue) {
  if (!AValue) {
    if (FExpandControl) {
      TQLFlatBoutonImage* b = FBoutonExpand;
      FBoutonExpand = nullptr;
      FExpandControl->RemoveFreeNotification(this);
      FExpandControl = nullptr;
      if (b) b->Free();
      DemanderMiseEnPage();
    }
    return;
  }
  // Run time refuses silently a control of another parent.
  if (AValue->Parent() != Parent() || !Parent()) return;
  bool refuse = false;
  for (int32_t i = 0; i < Parent()->ControlCount(); ++i) {
    auto* autre = dynamic_cast<TQLCustomPanelTitre*>(Parent()->Controls(i));
    if (!autre || autre == this) continue;
    if (autre->FExpandControl == AValue)
      refuse = true;  // a control is expanded by one title only
    else
      autre->MettreAJourVolet();
  }
  if (refuse) return;
  if (!FBoutonExpand) {
    FBoutonExpand = Nouveau<TQLFlatBoutonImage>(this);
    FBoutonExpand->SetAllowAllUp(true);
    FBoutonExpand->SetShowHint(true);
    FBoutonExpand->SetOnClick([this](TObjet*) { MettreAJourVolet(); });
    FBoutonExpand->SetDown(false);
    FBoutonExpand->SetHint(Res(QLPanelTitre_RS_ExpandCtrl));
    FBoutonExpand->SetGroupIndex(-2);
    FBoutonExpand->SetDrawButtonFace(false);
    FBoutonExpand->SetQuorFontRatio(TypeQuorFontRatio::rPetit);
    FBoutonExpand->SetTabStop(false);
    FBoutonExpand->SetGlyphes(
        TypeInfoChar::CreateBasic(C_icon_fleche_num, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal),
        TypeInfoChar::CreateBasic(C_icon_fleche_num_bas, clNone, TypeQuorFontState::efsNormal,
                                  TypeQuorFontRatio::rNormal));
    FBoutonExpand->SetParent(this);
  }
  // Setting the same control again must not register for its notification twice.
  if (FExpandControl != AValue) {
    if (FExpandControl) FExpandControl->RemoveFreeNotification(this);
    AValue->FreeNotification(this);
  }
  // Must be set before SetExpanded, since MettreAJourVolet does nothing without a control. A newly
  // linked control always starts expanded.
  FExpandControl = AValue;
  SetExpanded(true);
  DemanderMiseEnPage();
}

void TQLCustomPanelTitre::SetExpanded(bool AValue) {
  if (FBoutonExpand) FBoutonExpand->SetDown(AValue);
  MettreAJourVolet();
}

// Brings the control in line with the button. The event fires only when the visibility really
// changes, so the layout, a click or a neighbouring title may call this as often as needed.
void TQLCustomPanelTitre::MettreAJourVolet() {
  if (!FExpandControl || !FBoutonExpand) return;
  const bool bas = FBoutonExpand->Down();
  if (FExpandControl->Visible() != bas) {
    FExpandControl->SetVisible(bas);
    const TNotifyEvent& e = bas ? OnExpand : OnCollapse;
    if (e) e(this);
  }
  if (!FExpandControl->Visible()) return;
  HandleNeeded();
  if (FExpandControl->Align() != alTop) {
    // A control filling its parent keeps its alignment and the title moves to its top edge; any
    // other is aligned to the top, and its position just below the title makes it follow the title
    // in that order.
    if (FExpandControl->Align() == alClient)
      SetTop(FExpandControl->Top());
    else
      FExpandControl->SetAlign(alTop);
  }
  FExpandControl->SetTop(Top() + Height());
}

} // namespace Quorlin
