/*
 * Builds and shows a borderless assistance window whose content comes from a provider of actions.
 * The constructor does nearly all the work: it stacks coloured sections, asks the provider for its
 * lists and turns each action that is not invisible into a button that executes it. Sizes are
 * first worked out for 96 dpi and scaled together by EchelonnerDepuis96Dpi; the frame, the final
 * pictures and the header's layout come after that, in screen pixels. The buttons receive plain
 * pointers to actions held in the form's lists, so those lists must not be emptied while the
 * buttons exist.
 */
#include "console/support/FicheAssistance.h"

#include "common/foundation/InformationApplication.h"
#include "console/core/ComposantsFiches.h"
#include "console/support/FicheAProposDe.h"
#include "foundation/FinDePortee.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// These sizes are for 96 dpi; the constructor uses them before the whole window is scaled, so they
// must not be passed through AuDPI as well.
constexpr int32_t KLargeurPanneau = 900;
constexpr int32_t KMargeGauche = 8, KMargeDroite = 8, KMargeBas = 6;
constexpr int32_t KHauteurTitre = 30;
constexpr int32_t KHauteurEntete = 56;
constexpr int32_t KCoteBoutonFermer = 20;
// The frame drawn round the client area, in pixels.
constexpr int32_t KCadre = 1;
// Above and below the footer's logo.
constexpr int32_t KMargePied = 6;
constexpr TColor KGrisClair = TColor(0xF6F6F6);
constexpr TColor KGrisService = TColor(0xD9DBDC);  // DCDBD9 as BGR
constexpr TColor KCouleurTitre = TColor(0x515459);
constexpr TColor KFondPanneau = TColor(0x4B4B4B);
// In BGR order: blue 0xC8, green 0xA0, red 0.
constexpr TColor KCouleurMoyen = TColor(0xC8A000);

// Makes a section with a provisional height of 100, which the caller or Remplir replaces. An empty
// title creates no label; otherwise the label ends at 6 + 20 = 26, inside the KHauteurTitre strip
// of 30 kept above the tiles.
TQLSkinPanel* Section(TWinControl* AFiche, const char16_t* ANom, const String& ATitre, TColor ACouleur) {
  auto* p = PanneauDeFiche(AFiche, AFiche, ANom, alTop, 100);
  p->SetParentColor(false);
  p->SetColor(ACouleur);
  if (!ATitre.empty()) {
    auto* titre = ControleDeFiche<TQLLabel>(AFiche, p, (String(ANom) + u"Titre").c_str(), 12, 6, KLargeurPanneau - 24, 20);
    titre->SetCaption(ATitre);
    titre->Font()->SetSize(12);
    titre->Font()->SetStyle(TFontStyles{fsBold});
    titre->Font()->SetColor(KCouleurTitre);
  }
  return p;
}

} // namespace

// The click handler tests the action, so a button made with a null one does nothing when clicked.
TFlatBoutonAssistance::TFlatBoutonAssistance(TComponent* AOwner, TActionAssistance* AAction)
    : TQLFlatBoutonImage(AOwner), FActionAssistance(AAction) {
  SetOnClick([this](TObjet*) {
    if (FActionAssistance) FActionAssistance->Execute();
  });
}

// Lays tiles out in a grid from the action at ADebut onwards and fits the section's height to
// them. The returned list holds only the buttons made, so its indexes are display ranks and not
// positions in AActions.
template <class T>
std::vector<TFlatBoutonAssistance*> TFicheAssistance::Remplir(TQLSkinPanel* ASection, const TypeActions<T>& AActions,
                                                              size_t ADebut, int32_t ANbParLigne, int32_t AHauteur,
                                                              TColor AFace, TQLFlatBoutonImage::TypeFaceStyle AStyle,
                                                              TypeFlatTextLayout ALayout) {
  std::vector<TFlatBoutonAssistance*> boutons;
  // Each tile has a margin on both sides, and the division rounds down so that a row fits. For a
  // section 900 wide with 6 per line: (900 - 96 - 1) / 6 = 133.
  const int32_t largeur = (ASection->ClientWidth() - ANbParLigne * (KMargeGauche + KMargeDroite) - 1) / ANbParLigne;
  for (size_t i = ADebut; i < AActions.size(); ++i) {
    TActionAssistance* action = AActions[i].get();
    const TypeGenreVisibiliteActionAssistance v = action->Visibilite();
    if (v == TypeGenreVisibiliteActionAssistance::GVAA_Invisible) continue;
    // Invisible actions take no place: positions follow the shown ones.
    const int32_t rang = int32_t(boutons.size());
    auto* b = Nouveau<TFlatBoutonAssistance>(this, action);
    // The rank keeps names distinct within a section, and the section's name keeps them distinct
    // between sections.
    b->SetName(String(ASection->Name()) + u"Bouton" + IntToStr(rang));
    b->SetImageQuorFont(action->FImgAssistance, clNone);
    b->SetAutosize(false);
    b->SetCaption(action->FCaption);
    b->SetCaptionLineCount(2);
    b->SetCaptionLayout(ALayout);
    b->SetFaceColor(AFace);
    b->SetFaceStyle(AStyle);
    b->SetTabStop(false);
    b->Font()->SetSize(10);
    b->Font()->SetStyle(TFontStyles{fsBold});
    b->SetEnabled(v == TypeGenreVisibiliteActionAssistance::GVAA_Visible);
    // Greyed, the tile says why under the pointer.
    if (v == TypeGenreVisibiliteActionAssistance::GVAA_VisibleDisabled) {
      b->SetHint(action->RaisonIndisponible());
      b->SetShowHint(!b->Hint().empty());
    }
    // The remainder gives the column and the quotient the row. Rank 7 with 6 per line, width 133
    // and height 90 is column 1, row 1: left 8 + 149 = 157, top 30 + 96 = 126.
    b->SetBounds(KMargeGauche + (rang % ANbParLigne) * (largeur + KMargeGauche + KMargeDroite),
                 KHauteurTitre + (rang / ANbParLigne) * (AHauteur + KMargeBas), largeur, AHauteur);
    b->SetParent(ASection);
    boutons.push_back(b);
  }
  // Rounds up: 7 tiles at 6 per line make (7 + 5) / 6 = 2 rows, and no tile makes 0. At a tile
  // height of 90, two rows give a section of 30 + 192 + 15 = 237, while an empty one keeps 45.
  const int32_t lignes = (int32_t(boutons.size()) + ANbParLigne - 1) / ANbParLigne;
  ASection->SetHeight(KHauteurTitre + lignes * (AHauteur + KMargeBas) + KHauteurTitre / 2);
  return boutons;
}

TFicheAssistance::TFicheAssistance(TComponent* AOwner, IFournisseurActionsAssistance* AFournisseur)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheAssistance");
  SetCaption(Res(RS_Assistance));
  SetMaximiser(false);
  // The dark header is the window's title bar: no frame from the system.
  SetSansBordure(true);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeurPanneau);
  SetColor(KFondPanneau);
  auto* entete = Section(this, u"DZHeader", String(), KFondPanneau);
  DZHeader = entete;
  entete->SetHeight(KHauteurEntete);
  // Shared by the header, its title and its picture: the last two cover part of the header, and
  // the window has to be draggable from there too.
  const TMouseEvent deplacer = [this](TObjet*, TMouseButton B, TShiftState, int32_t, int32_t) { DeplacerParSouris(B); };
  entete->OnMouseDown = deplacer;
  auto* titre = ControleDeFiche<TQLLabel>(this, entete, u"LblTitre", 0, 16, KLargeurPanneau, 26);
  LblTitre = titre;
  // As wide as the header, its text centred in it at any DPI (sized to its
  // text, it kept its left edge while its font grew).
  titre->SetAutoSize(false);
  titre->SetBounds(0, 16, KLargeurPanneau, 26);
  titre->SetAlignment(taCenter);
  titre->SetCaption(Res(RS_TitreAssistance));
  titre->Font()->SetSize(16);
  titre->Font()->SetStyle(TFontStyles{fsBold});
  titre->Font()->SetColor(clWhite);
  titre->OnMouseDown = deplacer;
  ImgEntete = Nouveau<TImageFiche>(this);
  ImgEntete->SetName(u"ImgEntete");
  ImgEntete->SetParent(entete);
  // Hidden until its picture has loaded near the end; without a provider it stays so.
  ImgEntete->SetVisible(false);
  ImgEntete->OnMouseDown = deplacer;
  BtnClose = Nouveau<TQLFlatBoutonImage>(this);
  BtnClose->SetName(u"BtnClose");
  BtnClose->SetImageQuorFont(C_icon_fermeture_widget, clWhite);
  BtnClose->SetAutosize(false);
  BtnClose->SetCaption(String());
  BtnClose->SetFaceColor(KFondPanneau);
  BtnClose->SetDrawButtonFace(false);
  BtnClose->SetTabStop(false);
  BtnClose->SetOnClick([this](TObjet*) { Close(); });
  // Twice its width from the right edge, its height from the top.
  BtnClose->SetBounds(KLargeurPanneau - 2 * KCoteBoutonFermer, KCoteBoutonFermer, KCoteBoutonFermer, KCoteBoutonFermer);
  BtnClose->SetParent(entete);
  FlowQuestions = Section(this, u"FlowQuestions", Res(RS_EnCeMoment), KCouleurMoyen);
  FlowReponses = Section(this, u"FlowReponses", Res(RS_ReponsesQuestions), clWhite);
  FlowService = Section(this, u"FlowService", Res(RS_ServicePersonnalise), KGrisService);
  PanelFooter = Section(this, u"PanelFooter", String(), KFondPanneau);
  ImgFooter = Nouveau<TImageFiche>(this);
  ImgFooter->SetName(u"ImgFooter");
  ImgFooter->SetParent(PanelFooter);
  ImgFooter->SetBounds(KMargeGauche, KMargePied, 0, 0);
  // Used when the logo cannot be loaded, giving a footer of 28 + 12 = 40, enough for its buttons
  // of height 28.
  int32_t hauteurLogo = 28;
  try {
    // Loaded here for its height at 96 dpi; it is loaded again at the screen's resolution after
    // scaling.
    ImgFooter->ChargerRessource(u"AssistanceLogoQuorlin");
    hauteurLogo = ImgFooter->Height();
  } catch (const std::exception&) {
    ImgFooter->SetVisible(false);
  }
  PanelFooter->SetHeight(hauteurLogo + 2 * KMargePied);
  // Stacked from the top in this order.
  int32_t haut = 0;
  for (TQLSkinPanel* p : {entete, FlowQuestions, FlowReponses, FlowService, PanelFooter}) {
    p->SetTop(haut);
    haut += p->Height();
  }
  // Without a provider the lists stay empty: the questions are hidden and the other sections
  // appear without tiles.
  if (AFournisseur) {
    FQuestions = AFournisseur->GetQuestions();
    FReponses = AFournisseur->GetReponses();
    FServices = AFournisseur->GetServices();
    FFooter = AFournisseur->GetFooter();
  }
  FlowQuestions->SetVisible(!FQuestions.empty());
  // From 6 questions on, only the last five are considered: with 8, the start is 3 and actions 3
  // to 7 are used. An invisible one among them is not replaced by an earlier one.
  if (!FQuestions.empty())
    BoutonsQuestions = Remplir(FlowQuestions, FQuestions, FQuestions.size() >= 6 ? FQuestions.size() - 5 : 0, 5, 90,
                               KGrisClair, TQLFlatBoutonImage::fsRoundRect, TypeFlatTextLayout::ftlBottom);
  // Seven answers share a single line instead of leaving one alone on a second. The count is that
  // of the list, invisible actions included.
  NbReponsesParLigne = FReponses.size() == 7 ? 7 : 6;
  BoutonsReponses = Remplir(FlowReponses, FReponses, 0, NbReponsesParLigne, 90, KCouleurMoyen,
                            TQLFlatBoutonImage::fsRoundRect, TypeFlatTextLayout::ftlBottom);
  BoutonsServices = Remplir(FlowService, FServices, 0, 3, 3 * 16, KGrisClair, TQLFlatBoutonImage::fsRounded,
                            TypeFlatTextLayout::ftlRight);
  // The footer's buttons from the right edge: flat ones first, then links.
  int32_t droite = KLargeurPanneau;
  // Two passes over the same list, so that every flat button lies to the right of every link
  // whatever their order in it.
  for (TActionFooter::TypeCtrlFooter genre : {TActionFooter::TypeCtrlFooter::cfFlat, TActionFooter::TypeCtrlFooter::cfLien})
    for (const auto& action : FFooter) {
      if (action->FCtrlFooter != genre || action->Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Invisible)
        continue;
      auto* b = Nouveau<TFlatBoutonAssistance>(this, action.get());
      b->SetName(u"PanelFooterBouton" + IntToStr(int32_t(BoutonsFooter.size())));
      // A flat button shows only its image, so its caption is given through the hint set next.
      b->SetCaption(genre == TActionFooter::TypeCtrlFooter::cfLien ? action->FCaption : String());
      b->SetHint(action->FCaption);
      b->SetImageQuorFont(action->FImgAssistance, clNone);
      b->SetDrawButtonFace(false);
      b->SetEnabled(action->Visibilite() == TypeGenreVisibiliteActionAssistance::GVAA_Visible);
      // Moves only for buttons really made, so skipped actions leave no gap: the first starts at
      // 900 - 123 = 777, the next at 654.
      droite -= 3 + 120;
      b->SetBounds(droite, (PanelFooter->Height() - 28) / 2, 120, 28);
      b->SetParent(PanelFooter);
      BoutonsFooter.push_back(b);
    }
  // Stacked a second time, because Remplir has changed the heights and the questions may be
  // hidden.
  haut = 0;
  for (TQLSkinPanel* p : {entete, FlowQuestions, FlowReponses, FlowService, PanelFooter}) {
    if (!p->Visible()) continue;
    p->SetTop(haut);
    haut += p->Height();
  }
  SetClientHeight(haut);
  // Everything placed so far is in 96 dpi units and must be scaled once. Positions set after this
  // call are in screen pixels.
  EchelonnerDepuis96Dpi();
  // A pixel round the sections for the frame, at any resolution.
  Padding().SetBounds(KCadre, KCadre, KCadre, KCadre);
  // The client area grows by the padding on both sides, so the sections keep their full scaled
  // size inside the frame.
  SetClientWidth(ClientWidth() + 2 * KCadre);
  SetClientHeight(ClientHeight() + 2 * KCadre);
  // The pictures at the screen's resolution, from their larger drawing.
  if (ImgFooter->Visible()) ChargerImage(ImgFooter, u"AssistanceLogoQuorlin");
  // The name is asked of the provider, and the picture is shown only if it loads.
  if (AFournisseur) ImgEntete->SetVisible(ChargerImage(ImgEntete, AFournisseur->GetNomImageEntete()));
  // Needs the scaled title font and the picture's final size and visibility, hence its place at
  // the end.
  DisposerEntete();
}

// Returns false, leaving the control as it was, when the base picture cannot be loaded; a missing
// _2x version is not a failure.
bool TFicheAssistance::ChargerImage(TImageFiche* AImage, const String& ANom) {
  try {
    AImage->ChargerRessource(ANom);
  } catch (const std::exception&) {
    return false;
  }
  // Taken before the _2x picture replaces the base one: 100 x 28 at 144 dpi gives a target of 150
  // x 42.
  const int32_t largeur = TFicheAProposDe::AuDPI(AImage->Width()), hauteur = TFicheAProposDe::AuDPI(AImage->Height());
  if (GetDPICourant() > 96) {
    try {
      AImage->ChargerRessource(ANom + u"_2x");
    } catch (const std::exception&) {
      // Only the smaller one: scaled up.
    }
  }
  AImage->AfficherALaTaille(largeur, hauteur);
  // Needed because loading set the bounds to the picture's own size, possibly that of the _2x one,
  // and AfficherALaTaille does not touch them.
  AImage->SetBounds(AImage->Left(), AImage->Top(), largeur, hauteur);
  return true;
}

// Centres the title and the picture as one group; with no picture the title keeps the full width
// given by the constructor.
void TFicheAssistance::DisposerEntete() {
  if (!ImgEntete->Visible()) return;
  TCanvas mesure;
  mesure.SetFont(*LblTitre->Font());
  // The width of a zero serves as the gap, so the spacing follows the title's font.
  const int32_t zero = mesure.TextWidth(u"0");
  const int32_t texte = mesure.TextWidth(LblTitre->Caption());
  const int32_t largeur = DZHeader->ClientWidth() - (ImgEntete->Width() + 2 * zero);
  // The label as wide as its text (and a little), centred in that width: it
  // stays clear of the picture.
  LblTitre->SetBounds((largeur - texte) / 2 - 2, LblTitre->Top(), texte + 4, LblTitre->Height());
  // With a header of 900, a picture of 60, a zero of 10 and a text of 300, largeur is 820: the
  // text runs from 260 to 560 and the picture starts at 570.
  ImgEntete->SetBounds((largeur + texte) / 2 + zero, (DZHeader->ClientHeight() - ImgEntete->Height()) / 2,
                       ImgEntete->Width(), ImgEntete->Height());
}

void TFicheAssistance::PaintWindow(TCanvas& ACanvas) {
  TQLSkinForm::PaintWindow(ACanvas);
  // A clear brush makes Rectangle draw only the outline; a solid one would cover what the base
  // class has just painted.
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Pen()->SetStyle(psSolid);
  ACanvas.Pen()->SetColor(GetCouleurBordure());
  ACanvas.Pen()->SetWidth(KCadre);
  const TRect r = ClientRect();
  ACanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TFicheAssistance::Afficher(IFournisseurActionsAssistance* AFournisseur) {
  auto* fiche = Nouveau<TFicheAssistance>(nullptr, AFournisseur);
  // Frees the form on leaving the method, even if ShowModal raises.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->ShowModal();
}

} // namespace Quorlin
