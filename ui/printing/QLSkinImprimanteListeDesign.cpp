/*
 * Builds the print settings panel entirely in code: data and output choices at the top, tabs for
 * the layout in the middle, buttons at the bottom. The constructor creates the controls and sets
 * their first state, SetParent applies the visibility of the tabs, and Loaded fills the lists of
 * fonts, sizes and copies. The setters mostly show or hide controls, and many then call
 * Reorganiser, which recomputes heights and the stacking order. HauteurIdeale adds up what is
 * visible, and the host form takes its own height from that sum. The printer's name and the fonts
 * come from two replaceable static functions.
 */
#include "ui/printing/QLSkinImprimanteListeDesign.h"

#include "platform/ihm/Onglets.h"
#include "platform/impression/Imprimante.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/QLWicImage.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/listframework/QLSkinListeParametrable.h"
#include "ui/listframework/QLSkinTransfert.h"

#include <algorithm>
#include <tuple>

namespace Quorlin {

// Called by ChargerImageAuDPI before each lookup by name, so it has to bear repeated calls: one
// panel already loads two pictures.
void InscrireRessourcesUiPrinting();

namespace {

// The picture drawn for the screen's resolution: each is drawn for 96 dpi,
// for one and a half ("_15x") and for twice ("_2x") that; between those, the
// next larger one made smaller (a picture enlarged blurs).  One the program
// lacks is the transparent square of any missing picture.
std::unique_ptr<TQLPngImage> ChargerImageAuDPI(const String& ANom) {
  InscrireRessourcesUiPrinting();
  auto image = std::make_unique<TQLPngImage>();
  try {
    // The 96 dpi picture is loaded first even when a larger one will replace it, because its size
    // sets the size to draw.
    image->LoadFromResourceNameNoDPI(ANom);
  } catch (const Exception&) {
    return ChargerImagePngRessource(ANom);
  }
  const int32_t dpi = GetDPICourant();
  if (dpi <= 96) return image;
  // Measured before the larger picture takes its place; afterwards Width and Height would be those
  // of the "_15x" or "_2x" drawing and would be scaled a second time.
  const int32_t largeur = ValeurAuDPI(image->Width()), hauteur = ValeurAuDPI(image->Height());
  try {
    auto grande = std::make_unique<TQLPngImage>();
    // 120 and 144 dpi take "_15x", 145 and more take "_2x". The new picture replaces the first one
    // only once it has loaded, so a failure leaves the 96 dpi one in place.
    grande->LoadFromResourceNameNoDPI(ANom + (dpi <= 144 ? u"_15x" : u"_2x"));
    image = std::move(grande);
  } catch (const Exception&) {
    // Only the one for 96 dpi: enlarged.
  }
  // Brings either picture to the target size: the larger drawing is normally reduced, the 96 dpi
  // one enlarged when it is all there is.
  RedimensionnerGraphique(*image, largeur, hauteur);
  return image;
}

} // namespace

// The picture is chosen once, for the resolution current at construction; Paint does not load it
// again.
TImageOrientation::TImageOrientation(TComponent* AOwner, const String& ANomRessource)
    : TGraphicControl(AOwner), FImage(ChargerImageAuDPI(ANomRessource)) {}

TImageOrientation::~TImageOrientation() = default;

void TImageOrientation::Paint() {
  if (!FImage) return;
  // Centred in the control. The panel gives both orientation pictures the width of the wider one,
  // so the narrower sits in the middle of the column. A picture larger than the control gets a
  // negative offset and overflows equally on both sides.
  Canvas()->Draw((Width() - FImage->Width()) / 2, (Height() - FImage->Height()) / 2, *FImage);
}

// Returns an empty string when there is no printer, which the constructor shows as the "none"
// text. A replacement has to be assigned before the panel is created, since the name is asked for
// there.
std::function<String()> TQLSkinImprimanteListeDesign::NomImprimanteCourante = [] {
  TImprimante& imprimante = TImprimante::Printer();
  return imprimante.Existe() ? imprimante.Nom() : String();
};
// Empty by default. Loaded tests it before calling it, and without it the font list stays empty
// with nothing selected.
std::function<std::vector<String>()> TQLSkinImprimanteListeDesign::PolicesImprimante;

namespace {

// A group box's controls start under its caption.
constexpr int32_t KSousLegende = 17;

// Positions and sizes are given for 96 dpi and scaled here. Passing values that already went
// through ValeurAuDPI would scale them twice.
template <class T> T* Creer(TWinControl* AParent, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  auto* c = Nouveau<T>(AParent);
  c->SetParent(AParent);
  c->SetBounds(ValeurAuDPI(ALeft), ValeurAuDPI(ATop), ValeurAuDPI(AWidth), ValeurAuDPI(AHeight));
  return c;
}

// An aligned block of that height.
// The toggle of a PDF's advanced options: group 1, which may be all up.
void BasculeOptionsAvancees(TQLFlatBoutonImage* ABouton) {
  ABouton->SetImageQuorFont(0xF031, clNone);
  ABouton->SetGroupIndex(1);
  // The button is alone in its group, and a grouped button could not be released by a second click
  // without this.
  ABouton->SetAllowAllUp(true);
}

// Only the height is given, since the alignment decides the rest. With alClient or alLeft the
// height too is overruled by the parent, and a left-aligned block needs its width set by the
// caller.
template <class T> T* Bloc(TWinControl* AParent, TAlign AAlign, int32_t AHauteur) {
  auto* b = Nouveau<T>(AParent);
  b->SetParent(AParent);
  b->SetAlign(AAlign);
  b->SetHeight(ValeurAuDPI(AHauteur));
  return b;
}

TQLSkinPanel* Panneau(TWinControl* AParent, TAlign AAlign, int32_t AHauteur) {
  return Bloc<TQLSkinPanel>(AParent, AAlign, AHauteur);
}

TQLGroupBox* Groupe(TWinControl* AParent, TAlign AAlign, int32_t AHauteur) {
  auto* g = Bloc<TQLGroupBox>(AParent, AAlign, AHauteur);
  // The margins take room outside the control's own height, which is why sums of heights go
  // through HauteurAvecMarges.
  g->SetAlignWithMargins(true);
  return g;
}

TQLComboBox* Liste(TWinControl* AParent, int32_t ALeft, int32_t ATop, int32_t AWidth) {
  auto* c = Creer<TQLComboBox>(AParent, ALeft, ATop, AWidth, 22);
  // The user can pick an entry but not type one.
  c->SetStyle(csDropDownList);
  return c;
}

// The paper choices of an output: A5, A4, A3 or a size of the user's, its
// width and height each with its unit, on a second row.
void CreerChoixFormat(TWinControl* AParent, int32_t AX, int32_t AY, TQLRadioButton*& AA5, TQLRadioButton*& AA4,
                      TQLRadioButton*& AA3, TQLRadioButton*& APerso, TQLLabel*& ALabelL, TQLEdit*& AEditL,
                      TQLComboBox*& AComboL, TQLLabel*& ALabelH, TQLEdit*& AEditH, TQLComboBox*& AComboH) {
  int32_t x = AX;
  // The loop runs over the addresses of the caller's pointers, so each new button lands in the
  // member that was passed in.
  for (TQLRadioButton** rb : {&AA5, &AA4, &AA3, &APerso}) {
    // Recognised by its address: the last choice has the longer caption. From AX = 4 the buttons
    // start at 4, 46, 88 and 130.
    const int32_t largeur = rb == &APerso ? 100 : 40;
    *rb = Creer<TQLRadioButton>(AParent, x, AY, largeur, 18);
    x += largeur + 2;
  }
  x = AX;
  // Each group is a label, an edit 20 further and a unit list 58 further, 102 wide in all, with
  // the next one 110 to the right. With AY = 22 the edits span 44 to 66, the full height of the
  // PDF format panel.
  for (auto [l, e, c] : {std::tuple{&ALabelL, &AEditL, &AComboL}, std::tuple{&ALabelH, &AEditH, &AComboH}}) {
    *l = Creer<TQLLabel>(AParent, x, AY + 26, 20, 16);
    *e = Creer<TQLEdit>(AParent, x + 20, AY + 22, 36, 22);
    *c = Liste(AParent, x + 58, AY + 22, 44);
    x += 110;
  }
}

String AvecDeuxPoints(const String& A) { return A + u" :"; }
// The spaces keep the group box's frame away from the caption's letters.
String Legende(const String& A) { return u" " + A + u" "; }

// Margins count only when the control uses them. The const_cast is there to reach Margins(), which
// is only read.
int32_t HauteurAvecMarges(const TControl* AC) {
  return AC->Height() + (AC->AlignWithMargins() ? const_cast<TControl*>(AC)->Margins().Top() +
                                                      const_cast<TControl*>(AC)->Margins().Bottom()
                                                : 0);
}

} // namespace

// Controls are created parents first, and the setters are called at the end because they touch
// panels from every area. Lists that depend on the font size limits or on the printer's fonts wait
// for Loaded.
TQLSkinImprimanteListeDesign::TQLSkinImprimanteListeDesign(TComponent* AOwner) : TQLCustomSkinPanel(AOwner) {
  const int32_t p3 = ValeurAuDPI(3);
  Padding().SetBounds(p3, p3, p3, p3);
  SetWidth(ValeurAuDPI(640));
  SetHeight(ValeurAuDPI(560));

  // Top area.
  PanelSurChoixDonnees = Panneau(this, alTop, 0);
  GBRessAImprimer = Groupe(this, alTop, 44);
  PanelRessAImprimer = Panneau(GBRessAImprimer, alTop, 22);
  // Blocks of the same alignment are stacked by their Top, so this row must start above the detail
  // row that follows.
  PanelRessAImprimer->SetTop(ValeurAuDPI(KSousLegende));
  RBSelection = Creer<TQLRadioButton>(PanelRessAImprimer, 8, 2, 100, 18);
  RBExtraction = Creer<TQLRadioButton>(PanelRessAImprimer, 112, 2, 100, 18);
  RBTout = Creer<TQLRadioButton>(PanelRessAImprimer, 216, 2, 100, 18);
  PanelDetailRessAImprimer = Panneau(GBRessAImprimer, alTop, 20);
  // Shown by SetB_DetailRessources; until then Reorganiser leaves its height out of the group.
  PanelDetailRessAImprimer->SetVisible(false);
  LabelTitreDetailRessources = Creer<TQLLabel>(PanelDetailRessAImprimer, 8, 2, 50, 16);
  LabelDetailRessources = Creer<TQLLabel>(PanelDetailRessAImprimer, 60, 2, 400, 16);
  // A spacer of no height, which the owner opens with SetHauteurPanelSousChoixDonnees to put
  // controls of its own there.
  PanelSousChoixDonnees = Panneau(this, alTop, 0);

  GBSortieImpression = Groupe(this, alTop, 120);
  GBSortieImpression->Padding().SetBounds(p3, p3, p3, p3);
  PanelTypeSortie = Nouveau<TQLPanelTitre>(GBSortieImpression);
  PanelTypeSortie->SetParent(GBSortieImpression);
  PanelTypeSortie->SetAlign(alTop);
  PanelTypeSortie->SetHeight(ValeurAuDPI(24));
  // A row of choices after its caption, no heading's bullet before it.
  PanelTypeSortie->SetNiveauTitre(TypeTitre::TT_CommandesApplication);
  PanelTypeSortie->SetCaption(AvecDeuxPoints(u"Type de sortie"));
  for (TQLRadioButton** rb : {&RBSortieImprimante, &RBSortieEmail, &RBSortiePDF, &RBSortieIcal, &RBSortieMaileva}) {
    *rb = Creer<TQLRadioButton>(PanelTypeSortie, 0, 0, 80, 18);
    // The zero position given at creation is temporary: the title panel sets its buttons side by
    // side, and TraduireLibelles has it realign them once they have captions.
    PanelTypeSortie->AjouterControle(*rb, 0, ValeurAuDPI(5));
  }
  // These two outputs start hidden; whoever offers them has to show their buttons.
  RBSortieIcal->SetVisible(false);
  RBSortieMaileva->SetVisible(false);

  // The five output panels all fill this same area, so no more than one should be visible at a
  // time. The printer's is the one shown at first and the four others are hidden below.
  PanelImprimante = Panneau(GBSortieImpression, alClient, 80);
  LabelImp1 = Creer<TQLLabel>(PanelImprimante, 4, 4, 60, 16);
  LabelImp2 = Creer<TQLLabel>(PanelImprimante, 70, 4, 300, 16);
  LabelFormat = Creer<TQLLabel>(PanelImprimante, 4, 28, 60, 16);
  ELabelFormat = Liste(PanelImprimante, 70, 24, 160);
  // Entries are kept in alphabetical order, so an index in this list does not tell in which order
  // the formats were added.
  ELabelFormat->SetSorted(true);
  LabelCopies = Creer<TQLLabel>(PanelImprimante, 240, 28, 90, 16);
  ELabelCopies = Liste(PanelImprimante, 334, 24, 50);
  CopiesTriees = Creer<TQLCheckBox>(PanelImprimante, 392, 26, 120, 18);
  ImpressionNoirEtBlanc = Creer<TQLCheckBox>(PanelImprimante, 4, 52, 190, 18);
  AdapterLisibiliteNoirEtBlanc = Creer<TQLCheckBox>(PanelImprimante, 200, 52, 170, 18);
  CBUnDocumentParRessource = Creer<TQLCheckBox>(PanelImprimante, 380, 52, 200, 18);
  BoutonImprimante = Creer<TQLFlatBoutonImage>(PanelImprimante, 580, 2, 22, 22);
  BoutonImprimante->SetImagePng(u"ImpParametres");

  PanelEmail = Panneau(GBSortieImpression, alClient, 80);
  PanelEmail->SetVisible(false);
  EmailLabelJoindre = Creer<TQLLabel>(PanelEmail, 4, 4, 50, 16);
  EmailCBAvecPDF = Creer<TQLCheckBox>(PanelEmail, 60, 2, 60, 18);
  EmailCBProtegerPDF = Creer<TQLCheckBox>(PanelEmail, 124, 2, 80, 18);
  EmailBtnPDFProtegerAvance = Creer<TQLFlatBoutonImage>(PanelEmail, 206, 2, 18, 18);
  EmailCBPDFImprimable = Creer<TQLCheckBox>(PanelEmail, 228, 2, 90, 18);
  EmailCBAvecMhtml = Creer<TQLCheckBox>(PanelEmail, 322, 2, 80, 18);
  EmailBtnPDFOptionsAvancees = Creer<TQLFlatBoutonImage>(PanelEmail, 406, 2, 18, 18);
  BasculeOptionsAvancees(EmailBtnPDFOptionsAvancees);
  EmailCBApercu = Creer<TQLCheckBox>(PanelEmail, 4, 22, 300, 18);
  EmailCBAjusterDansEditeur = Creer<TQLCheckBox>(PanelEmail, 4, 42, 400, 18);
  EmailLabelFormat = Creer<TQLLabel>(PanelEmail, 4, 64, 60, 16);
  // Radio buttons exclude each other within one parent. The print mode, the paper format and the
  // iCal time zone therefore each have a panel of their own, or choosing a format would undo the
  // choice of mode.
  EmailPanelMode = Creer<TQLSkinPanel>(PanelEmail, 420, 22, 200, 60);
  EmailModeCBAvecImpression = Creer<TQLCheckBox>(EmailPanelMode, 0, 0, 200, 18);
  EmailModeRBDoubleImpression = Creer<TQLRadioButton>(EmailPanelMode, 12, 20, 188, 18);
  EmailModeRBImpressionSiAucunMail = Creer<TQLRadioButton>(EmailPanelMode, 12, 40, 188, 18);
  EmailPanelTailleFormat = Creer<TQLSkinPanel>(PanelEmail, 70, 60, 340, 46);
  EmailPanelSeparateur = Creer<TQLSkinPanel>(EmailPanelTailleFormat, 0, 0, 2, 24);
  EmailPanelSeparateur->SetVisible(false);
  CreerChoixFormat(EmailPanelTailleFormat, 4, 2, EmailRBA5, EmailRBA4, EmailRBA3, EmailRBPersonnalise, EmailLabelL,
                   EmailEditL, EmailComboL, EmailLabelH, EmailEditH, EmailComboH);
  EmailCBAvecIcal = Creer<TQLCheckBox>(PanelEmail, 4, 86, 120, 18);
  EmailCBAvecIcal->SetVisible(false);
  EmailPanelIcal = Creer<TQLSkinPanel>(PanelEmail, 4, 104, 500, 40);
  EmailPanelIcal->SetVisible(false);
  EmailRBIcalAvecFuseauHoraire = Creer<TQLRadioButton>(EmailPanelIcal, 0, 0, 400, 18);
  EmailRBIcalSansFuseauHoraire = Creer<TQLRadioButton>(EmailPanelIcal, 0, 20, 400, 18);

  PanelPDF = Panneau(GBSortieImpression, alClient, 80);
  PanelPDF->SetVisible(false);
  // Three rows of 22 fill the 66 of this panel; the format panel beside it starts at 364 and ends
  // at 624, within the panel's first width of 640.
  PDFPanelOptions = Creer<TQLSkinPanel>(PanelPDF, 0, 0, 360, 66);
  // The three rows are aligned to the top, so hiding this one moves the protection and folder rows
  // up.
  PDFPanelDocParRess = Panneau(PDFPanelOptions, alTop, 22);
  PDFCBUnDocumentParRessource = Creer<TQLCheckBox>(PDFPanelDocParRess, 4, 2, 300, 18);
  PDFPanelProtectionsPDF = Panneau(PDFPanelOptions, alTop, 22);
  PDFCBProtegerPDF = Creer<TQLCheckBox>(PDFPanelProtectionsPDF, 4, 2, 80, 18);
  PDFBtnProtegerAvance = Creer<TQLFlatBoutonImage>(PDFPanelProtectionsPDF, 86, 2, 18, 18);
  PDFCBPDFImprimable = Creer<TQLCheckBox>(PDFPanelProtectionsPDF, 108, 2, 90, 18);
  PDFBtnOptionsPDFAvancees = Creer<TQLFlatBoutonImage>(PDFPanelProtectionsPDF, 200, 2, 18, 18);
  BasculeOptionsAvancees(PDFBtnOptionsPDFAvancees);
  PDFPanelDossier = Panneau(PDFPanelOptions, alTop, 22);
  PDFCBOuvertureDossier = Creer<TQLCheckBox>(PDFPanelDossier, 4, 2, 340, 18);
  PDFPanelFormat = Creer<TQLSkinPanel>(PanelPDF, 364, 0, 260, 66);
  PDFLabelFormat = Creer<TQLLabel>(PDFPanelFormat, 0, 4, 60, 16);
  CreerChoixFormat(PDFPanelFormat, 0, 22, PDFRBA5, PDFRBA4, PDFRBA3, PDFRBPersonnalise, PDFLabelL, PDFEditL,
                   PDFComboL, PDFLabelH, PDFEditH, PDFComboH);

  PanelIcal = Panneau(GBSortieImpression, alClient, 80);
  PanelIcal->SetVisible(false);
  IcalCBAvecDateDansNomFichier = Creer<TQLCheckBox>(PanelIcal, 4, 2, 300, 18);
  IcalCBOuvertureDossier = Creer<TQLCheckBox>(PanelIcal, 4, 22, 340, 18);
  PanelMaileva = Panneau(GBSortieImpression, alClient, 80);
  PanelMaileva->SetVisible(false);
  // Another spacer of no height, opened with SetHauteurPanelSousChoixCible.
  PanelSousChoixCible = Panneau(this, alTop, 0);

  // Bottom area.
  PanelBoutons = Panneau(this, alBottom, 30);
  PanelBoutons->SetAlignWithMargins(true);
  // Right-aligned from the right edge: "Fermer | Aperçu | Imprimer", the
  // command that prints rightmost, as in the console's other boxes.
  for (TQLButton** b : {&BoutonFormatImpression, &BoutonPrint, &BoutonPreview, &BoutonQuitter}) {
    *b = Creer<TQLButton>(PanelBoutons, 0, 0, 90, 24);
    (*b)->SetAlign(alRight);
    (*b)->SetAlignWithMargins(true);
  }
  // Taken out of the right-aligned row: this button is wider, stands at the left and stays hidden
  // until SetBoutonsVisible asks for it.
  BoutonFormatImpression->SetWidth(ValeurAuDPI(220));
  BoutonFormatImpression->SetAlign(alLeft);
  BoutonFormatImpression->SetVisible(false);
  // Set here and not in TraduireLibelles, so a caption the owner gives this button survives the
  // later translation in Loaded.
  BoutonPrint->SetCaption(u"Imprimer");
  // The owner connects the other buttons to the events it is given.
  BoutonQuitter->OnClick = [this](TObjet*) {
    // Setting the result ends a modal form as cancelled. When the panel is in no form, the click
    // does nothing.
    if (TCustomForm* f = FormeParente()) f->SetModalResult(mrCancel);
  };
  // This panel and the next have no height at first, and Reorganiser keeps them hidden until they
  // get one.
  PanelSousListe = Panneau(this, alBottom, 0);
  PanelSousOnglet = Panneau(this, alBottom, 0);

  // The tabs.
  PageControle = Nouveau<TQLPageControl>(this);
  // The tabs take what the top and bottom blocks leave, so they give way whenever one of those
  // grows.
  PageControle->SetAlign(alClient);
  for (TTabSheet** t : {&TabMiseEnPage, &TabContenu, &TabOptions, &TabAutresOptions, &TabParametreEmail}) {
    *t = Nouveau<TTabSheet>(PageControle);
    (*t)->SetPageControl(PageControle);
  }
  CadreMMP = Panneau(TabMiseEnPage, alTop, 90);
  GBPolice = Groupe(CadreMMP, alLeft, 90);
  GBPolice->SetWidth(ValeurAuDPI(200));
  EFont = Liste(GBPolice, 8, KSousLegende + 2, 180);
  EFont->SetSorted(true);
  TailleFont = Creer<TQLLabel>(GBPolice, 8, KSousLegende + 32, 100, 16);
  ETailleFont = Liste(GBPolice, 110, KSousLegende + 28, 60);
  GBOrientation = Groupe(CadreMMP, alLeft, 90);
  // The left position of 210 lies beyond the font group's width of 200, which makes this group the
  // second of the two aligned to the left.
  GBOrientation->SetBounds(ValeurAuDPI(210), 0, ValeurAuDPI(150), ValeurAuDPI(90));
  // Each choice beside its sheet, upright then lying, the sheets in a column
  // as wide as the wider one, each button in the middle of its sheet's height.
  {
    ImagePortrait = Nouveau<TImageOrientation>(GBOrientation, u"ImpPortrait");
    ImagePaysage = Nouveau<TImageOrientation>(GBOrientation, u"ImpPaysage");
    // With pictures 32 and 40 wide at 96 dpi the column is 40, so both buttons start at 8 + 40 + 6
    // = 54.
    const int32_t colonne = std::max(ImagePortrait->Image()->Width(), ImagePaysage->Image()->Width());
    const int32_t x = ValeurAuDPI(8), hauteurBouton = ValeurAuDPI(18);
    int32_t y = ValeurAuDPI(KSousLegende + 4);
    for (auto [image, bouton] : {std::pair{ImagePortrait, &Portrait}, std::pair{ImagePaysage, &Paysage}}) {
      // At 96 dpi, a first picture 40 high starts at 21, its button of 18 at 21 + 11 = 32, and the
      // next picture at 21 + 40 + 6 = 67.
      const int32_t hauteur = image->Image()->Height();
      image->SetParent(GBOrientation);
      image->SetBounds(x, y, colonne, hauteur);
      *bouton = Creer<TQLRadioButton>(GBOrientation, 0, 0, 100, 18);
      (*bouton)->SetBounds(x + colonne + ValeurAuDPI(6), y + (hauteur - hauteurBouton) / 2, ValeurAuDPI(100),
                           hauteurBouton);
      // Advances by the taller of picture and button, so that two buttons cannot overlap when the
      // pictures are very small.
      y += std::max(hauteur, hauteurBouton) + ValeurAuDPI(6);
    }
  }
  GBMarges = Groupe(CadreMMP, alClient, 90);
  int32_t ligne = 0;
  for (auto [l, e] : {std::pair{&Haut, &EHaut}, std::pair{&Bas, &EBas}, std::pair{&Gauche, &EGauche},
                      std::pair{&Droite, &EDroite}}) {
    const int32_t x = 8 + (ligne % 2) * 120, y = KSousLegende + 4 + (ligne / 2) * 28;
    *l = Creer<TQLLabel>(GBMarges, x, y + 4, 50, 16);
    *e = Creer<TQLNumericEdit>(GBMarges, x + 54, y, 50, 22);
    (*e)->SetMinValue(0);
    (*e)->SetMaxValue(99);
    (*e)->SetDecimal(2);
    ++ligne;
  }

  GBTitrePage = Groupe(TabMiseEnPage, alTop, 100);
  // Placed well below the 90 of CadreMMP, so that the alignment stacks this group second on the
  // page.
  GBTitrePage->SetTop(ValeurAuDPI(200));
  PanelEntete = Panneau(GBTitrePage, alTop, 23);
  PanelEntete->SetTop(ValeurAuDPI(KSousLegende));
  ImpressionEntete = Creer<TQLLabel>(PanelEntete, 4, 4, 90, 16);
  ImpressionDateEtHeure = Creer<TQLCheckBox>(PanelEntete, 100, 2, 110, 18);
  ImpressionNumeroPage = Creer<TQLCheckBox>(PanelEntete, 214, 2, 130, 18);
  AvecNomBase = Creer<TQLCheckBox>(PanelEntete, 348, 2, 110, 18);
  ImpressionNomEtablissement = Creer<TQLCheckBox>(PanelEntete, 462, 2, 170, 18);
  PanelTitrePage = Panneau(GBTitrePage, alTop, 23);
  ImpressionTitreDePage = Creer<TQLLabel>(PanelTitrePage, 4, 4, 90, 16);
  ChkTitre = Creer<TQLCheckBox>(PanelTitrePage, 100, 2, 18, 18);
  ETitre = Creer<TQLEdit>(PanelTitrePage, 120, 0, 250, 22);
  ETitre->SetMaxLength(250);
  FLblChoixEnteteEtab = Creer<TQLLabel>(PanelTitrePage, 376, 4, 90, 16);
  ChoixEnteteEtablissement = Liste(PanelTitrePage, 470, 0, 150);
  PanelPiedDePage = Panneau(GBTitrePage, alTop, 23);
  ImpressionPiedDePage = Creer<TQLLabel>(PanelPiedDePage, 4, 4, 90, 16);
  ChkPied = Creer<TQLCheckBox>(PanelPiedDePage, 100, 2, 18, 18);
  EPied = Creer<TQLEdit>(PanelPiedDePage, 120, 0, 250, 22);
  EPied->SetMaxLength(250);
  FLblChoixPied = Creer<TQLLabel>(PanelPiedDePage, 376, 4, 90, 16);
  ChoixPiedDePagePersonnalise = Liste(PanelPiedDePage, 470, 0, 150);

  GBContenu = Groupe(TabContenu, alClient, 200);
  PanelSelection = Panneau(GBContenu, alClient, 180);
  EdtSelection = Nouveau<TQLSkinTransfert>(PanelSelection);
  EdtSelection->SetParent(PanelSelection);
  EdtSelection->SetAlign(alClient);
  // The event is looked up when the list changes and not now, so the owner may connect it after
  // the panel is built.
  EdtSelection->OnListeChange = [this](TObjet*) {
    if (OnEdtSelectionListeChange) OnEdtSelectionListeChange(this, EdtSelection);
  };
  EdtSelection->SurRequetePassage = [this](TObjet*, uint32_t AElement, TypeRequete) {
    // Without a handler each element may pass. The two handlers below likewise allow the move when
    // nothing is connected.
    return OnEdtSelectionSurRequetePassage ? OnEdtSelectionSurRequetePassage(this, EdtSelection, AElement) : true;
  };
  EdtSelection->SurAutoriserBoutonBas = [this](TObjet*) {
    return OnEdtSelectionSurAutoriserBoutonBas ? OnEdtSelectionSurAutoriserBoutonBas(this, EdtSelection) : true;
  };
  EdtSelection->SurAutoriserBoutonHaut = [this](TObjet*) {
    return OnEdtSelectionSurAutoriserBoutonHaut ? OnEdtSelectionSurAutoriserBoutonHaut(this, EdtSelection) : true;
  };

  // Printer name, before any translation.
  try {
    // Asking the system for a printer can fail. The catch below then shows the "none" text, so
    // that the panel can still be built on a machine without a working printer.
    const String nom = NomImprimanteCourante ? NomImprimanteCourante() : String();
    LabelImp2->SetCaption(nom.empty() ? Res(ImprimanteListe_RS_Aucune) : nom);
  } catch (const Exception&) {
    LabelImp2->SetCaption(Res(ImprimanteListe_RS_Aucune));
  }
  // Reorganiser may make the label narrower than a long printer name; the hint keeps the whole
  // name readable.
  LabelImp2->SetHint(LabelImp2->Caption());

  // From here on every control exists, which the setters need: SetAvecChoixDonnees, for one, runs
  // the whole of Reorganiser.
  ReorganiserLignesTitre();
  SetAffichageUnDocumentParRessource(false);
  SetAffichagePDFUnDocumentParRessource(false);
  SetAffichageEmailApercuDansLeCorpsDuMail(true);
  SetAffichageAdapterLisibiliteNoirEtBlanc(false);
  SetAvecChoixDonnees(true);
  // Comes after the controls are created, since it sets captions in all areas of the panel.
  TraduireLibelles();
}

// Lets go of the column manager before the members and the base class are destroyed.
TQLSkinImprimanteListeDesign::~TQLSkinImprimanteListeDesign() { FGestionnaireColonnes = nullptr; }

// Called with null when the panel is taken out of its parent; the lists, tabs and layout are then
// left alone.
void TQLSkinImprimanteListeDesign::SetParent(TWinControl* AParent) {
  TQLCustomSkinPanel::SetParent(AParent);
  if (!AParent) return;
  // Units of the custom paper sizes, given again at each new parent: index 0 is millimetres and 1
  // pixels.
  for (TQLComboBox* c : {EmailComboL, EmailComboH, PDFComboL, PDFComboH}) c->SetItems({u"mm", u"px"});
  PageControle->SetParent(this);
  PageControle->SetAlign(alClient);
  TabMiseEnPage->SetTabVisible(true);
  // The visibility comes from the fields, so a choice made through the setters before there was a
  // parent is applied here.
  TabContenu->SetTabVisible(FContenuAffichage);
  TabOptions->SetTabVisible(FOptionsAffichage);
  TabAutresOptions->SetTabVisible(FOptions2Affichage);
  TabParametreEmail->SetTabVisible(false);
  // Passing through -1 makes the selection of page 0 a real change even if it was already the
  // active one.
  PageControle->SetActivePageIndex(-1);
  PageControle->SetActivePageIndex(0);
  Reorganiser();
}

// Fills what depends on properties the owner sets after construction, above all the limits of the
// font size. Size limits changed later do not rebuild the list until this runs again.
void TQLSkinImprimanteListeDesign::Loaded() {
  std::vector<String> polices = PolicesImprimante ? PolicesImprimante() : std::vector<String>();
  // EFont is sorted, so the index to select is searched in its own Items and not in polices, whose
  // order may differ.
  EFont->SetItems(polices);
  // At first the family the screens are drawn in, as installed here: the
  // first of the list would be any face, a serif one as likely as not.
  const std::vector<String>& items = EFont->Items();
  auto choisie = std::find(items.begin(), items.end(), TImprimante::FamilleInstallee(NomPolice(TypeFontName::fontDefault)));
  // Second choice when the screens' family is not in the list. If Arial is missing too, the first
  // entry is taken, and an empty list selects nothing.
  if (choisie == items.end()) choisie = std::find(items.begin(), items.end(), String(u"Arial"));
  EFont->SetItemIndex(items.empty() ? -1 : choisie != items.end() ? int32_t(choisie - items.begin()) : 0);
  std::vector<String> tailles;
  for (int32_t t = FTailleFontMin; t <= FTailleFontMax; ++t) tailles.push_back(IntToStr(int64_t(t)));
  ETailleFont->SetItems(tailles);
  // An empty range selects nothing and a range without 8 selects its smallest size. Otherwise 8 is
  // selected: with sizes 6 to 12 it stands at index 8 - 6 = 2.
  if (FTailleFontMax < FTailleFontMin)
    ETailleFont->SetItemIndex(-1);
  else if (FTailleFontMax < 8 || FTailleFontMin > 8)
    ETailleFont->SetItemIndex(0);
  else
    ETailleFont->SetItemIndex(8 - FTailleFontMin);
  std::vector<String> copies;
  // Index 0 is one copy, so the number of copies is the index plus one.
  for (int32_t n = 1; n <= 50; ++n) copies.push_back(IntToStr(int64_t(n)));
  ELabelCopies->SetItems(copies);
  ELabelCopies->SetItemIndex(0);
  // Lets the owner fill the column list, once the other lists are ready.
  if (OnDefinirContenuListe) OnDefinirContenuListe(this, EdtSelection);
  TraduireLibelles();
  // Collating has a meaning from two copies on, which is index 1 or more; with one copy the box is
  // greyed.
  CopiesTriees->SetEnabled(ELabelCopies->ItemIndex() > 0);
  // The same rule as in SetAffichageAdapterLisibiliteNoirEtBlanc, applied again because the owner
  // may have ticked black and white since then.
  AdapterLisibiliteNoirEtBlanc->SetEnabled(AdapterLisibiliteNoirEtBlanc->Visible() &&
                                           ImpressionNoirEtBlanc->Checked());
}

void TQLSkinImprimanteListeDesign::TraduireLibelles() {
  // One text from the resources serves as a test: if it comes back empty, all captions are left as
  // they are.
  if (Res(ImprimanteListe_RS_Configuration).empty()) return;
  GBRessAImprimer->SetCaption(Legende(u"Données à imprimer"));
  RBSelection->SetCaption(u"Sélection");
  RBExtraction->SetCaption(u"Extraction");
  RBTout->SetCaption(u"Tout");
  LabelTitreDetailRessources->SetCaption(u"Détail :");
  PanelTypeSortie->SetCaption(AvecDeuxPoints(u"Type de sortie"));
  RBSortieImprimante->SetCaption(u"Imprimante");
  RBSortieEmail->SetCaption(u"E-mail");
  RBSortiePDF->SetCaption(u"PDF");
  RBSortieIcal->SetCaption(u"iCal");
  RBSortieMaileva->SetCaption(u"Maileva");
  // The buttons' widths follow their captions, so they are lined up again after the texts have
  // changed.
  PanelTypeSortie->Realigner();
  LabelImp1->SetCaption(AvecDeuxPoints(u"Nom"));
  LabelFormat->SetCaption(AvecDeuxPoints(u"Format"));
  LabelCopies->SetCaption(u"Nb. de copies :");
  CopiesTriees->SetCaption(u"Copies triées");
  ImpressionNoirEtBlanc->SetCaption(u"Impression en noir et blanc");
  AdapterLisibiliteNoirEtBlanc->SetCaption(u"Améliorer la lisibilité");
  CBUnDocumentParRessource->SetCaption(u"Un document par ressource");
  BoutonImprimante->SetHint(Res(ImprimanteListe_RS_Configuration));
  EmailLabelJoindre->SetCaption(u"Joindre");
  EmailCBAvecPDF->SetCaption(u"*.pdf");
  EmailCBAvecMhtml->SetCaption(u"*.mhtml");
  EmailCBApercu->SetCaption(u"Aperçu (*.png) dans le corps du mail");
  EmailCBAjusterDansEditeur->SetCaption(u"Ajuster dans l'éditeur de mail du destinataire s'il le permet");
  EmailLabelFormat->SetCaption(AvecDeuxPoints(u"Format"));
  EmailModeCBAvecImpression->SetCaption(u"Imprimer un exemplaire");
  EmailModeRBDoubleImpression->SetCaption(u"A tous les destinataires");
  EmailModeRBImpressionSiAucunMail->SetCaption(u"Uniquement à ceux qui ne reçoivent pas d'e-mail");
  EmailCBAvecIcal->SetCaption(u"*.ics (iCal)");
  EmailRBIcalAvecFuseauHoraire->SetCaption(u"Utiliser le fuseau horaire des paramètres système");
  EmailRBIcalSansFuseauHoraire->SetCaption(u"Ne pas se référer au fuseau horaire");
  // Mail and PDF outputs have the same protection choices in separate controls, given the same
  // texts here so that they cannot drift apart.
  for (TQLCheckBox* c : {EmailCBProtegerPDF, PDFCBProtegerPDF}) {
    c->SetCaption(u"Protégé");
    c->SetHint(u"Empêche toutes modifications du *.pdf");
  }
  for (TQLCheckBox* c : {EmailCBPDFImprimable, PDFCBPDFImprimable}) {
    c->SetCaption(u"Imprimable");
    c->SetHint(u"Empêche l'impression du *.pdf");
  }
  PDFCBUnDocumentParRessource->SetCaption(u"Un document *.pdf par ressource");
  PDFCBOuvertureDossier->SetCaption(u"Ouvrir le dossier à l'issue de la génération");
  PDFLabelFormat->SetCaption(AvecDeuxPoints(u"Format"));
  // Both sets of paper controls made by CreerChoixFormat; the tuples hold plain pointers, so the
  // captions reach the real controls.
  for (auto [a5, a4, a3, perso, l, h] :
       {std::tuple{EmailRBA5, EmailRBA4, EmailRBA3, EmailRBPersonnalise, EmailLabelL, EmailLabelH},
        std::tuple{PDFRBA5, PDFRBA4, PDFRBA3, PDFRBPersonnalise, PDFLabelL, PDFLabelH}}) {
    a5->SetCaption(u"A5");
    a4->SetCaption(u"A4");
    a3->SetCaption(u"A3");
    perso->SetCaption(u"Personnalisé");
    l->SetCaption(u"L :");
    h->SetCaption(u"H :");
  }
  IcalCBAvecDateDansNomFichier->SetCaption(u"Ajouter la date au nom du fichier");
  IcalCBOuvertureDossier->SetCaption(u"Ouvrir le dossier à l'issue de la génération");
  TabMiseEnPage->SetCaption(u"Mise en page");
  TabContenu->SetCaption(u"Contenu");
  TabOptions->SetCaption(u"Options");
  TabAutresOptions->SetCaption(u"Autres options");
  TabParametreEmail->SetCaption(u"Paramètres e-mail");
  GBPolice->SetCaption(Legende(u"Police"));
  TailleFont->SetCaption(u"Taille standard");
  GBOrientation->SetCaption(Legende(u"Orientation"));
  Portrait->SetCaption(u"Portrait");
  Paysage->SetCaption(u"Paysage");
  GBMarges->SetCaption(Legende(u"Marges (cm)"));
  Haut->SetCaption(u"Haut :");
  Bas->SetCaption(u"Bas :");
  Gauche->SetCaption(u"Gauche :");
  Droite->SetCaption(u"Droite :");
  GBTitrePage->SetCaption(Legende(u"En-tête et pied de page"));
  ImpressionEntete->SetCaption(AvecDeuxPoints(u"En-tête"));
  ImpressionDateEtHeure->SetCaption(u"Date et heure");
  ImpressionNumeroPage->SetCaption(u"Numéro de page");
  AvecNomBase->SetCaption(u"Nom de base");
  ImpressionNomEtablissement->SetCaption(u"Nom de l'établissement");
  ImpressionTitreDePage->SetCaption(AvecDeuxPoints(u"Titre de page"));
  FLblChoixEnteteEtab->SetCaption(u"Choix en-tête");
  ImpressionPiedDePage->SetCaption(AvecDeuxPoints(u"Pied de page"));
  FLblChoixPied->SetCaption(u"Choix pied de page");
  GBContenu->SetCaption(Legende(u"Personnalisation des colonnes"));
  BoutonPreview->SetCaption(u"Aperçu");
  BoutonQuitter->SetCaption(u"Fermer");
  BoutonFormatImpression->SetCaption(u"Gestion des paramètres d'impression");
}

// ---------------------------------------------------------------------------
// Properties

void TQLSkinImprimanteListeDesign::SetListeParametrable(TQLSkinListeParametrable* A) {
  // Stored before the test, so null makes Reorganiser and HauteurIdeale forget the former list.
  // Its parent is not changed in that case.
  FListeParametrable = A;
  if (!A) return;
  A->SetParent(this);
  // A hidden list takes no place at the bottom and its printed area is not computed; the parent is
  // set either way.
  if (A->Visible()) {
    A->SetAlign(alBottom);
    A->CalculerZoneImprimee();
  }
  Reorganiser();
}

void TQLSkinImprimanteListeDesign::SetGestionnaireColonnes(const TRef<IGestionnaireColonnes>& A) {
  FGestionnaireColonnes = A;
}

// Shared by the three setters below, so that the frame and the margin follow from all three
// choices, whatever the order in which they are set.
void TQLSkinImprimanteListeDesign::MettreAJourCadreMMP() {
  GBOrientation->SetVisible(FAvecChoixOrientation);
  GBMarges->SetVisible(FAvecChoixMarges);
  GBPolice->SetVisible(FAvecChoixPolice);
  // With all three groups hidden the frame goes too, or it would leave an empty band above the
  // title group.
  CadreMMP->SetVisible(FAvecChoixOrientation || FAvecChoixMarges || FAvecChoixPolice);
  // The gap on the left separates this group from the font group; when that one is hidden,
  // orientation starts at the edge.
  GBOrientation->Margins().SetLeft(FAvecChoixPolice ? ValeurAuDPI(3) : 0);
}

void TQLSkinImprimanteListeDesign::SetAvecChoixOrientation(bool A) {
  FAvecChoixOrientation = A;
  MettreAJourCadreMMP();
}

void TQLSkinImprimanteListeDesign::SetAvecChoixMarges(bool A) {
  FAvecChoixMarges = A;
  MettreAJourCadreMMP();
}

void TQLSkinImprimanteListeDesign::SetAvecChoixPolice(bool A) {
  FAvecChoixPolice = A;
  MettreAJourCadreMMP();
}

void TQLSkinImprimanteListeDesign::SetAvecChoixDonnees(bool A) {
  FAvecChoixDonnees = A;
  GBRessAImprimer->SetVisible(A);
  Reorganiser();
}

// The group's visibility is itself the state and no field repeats it. The header, title, footer
// and tabs choices work the same way.
bool TQLSkinImprimanteListeDesign::AvecChoixCible() const { return GBSortieImpression->Visible(); }

void TQLSkinImprimanteListeDesign::SetAvecChoixCible(bool A) {
  GBSortieImpression->SetVisible(A);
  Reorganiser();
}

bool TQLSkinImprimanteListeDesign::AvecChoixInfosPageEntete() const { return PanelEntete->Visible(); }
bool TQLSkinImprimanteListeDesign::AvecChoixInfosPageTitreDePage() const { return PanelTitrePage->Visible(); }
bool TQLSkinImprimanteListeDesign::AvecChoixInfosPagePiedDePage() const { return PanelPiedDePage->Visible(); }

void TQLSkinImprimanteListeDesign::SetAvecChoixInfosPageEntete(bool A) {
  PanelEntete->SetVisible(A);
  // The rows are placed first, then Reorganiser sizes the group around them, or hides it when the
  // last row has gone.
  ReorganiserLignesTitre();
  Reorganiser();
}

void TQLSkinImprimanteListeDesign::SetAvecChoixInfosPageTitreDePage(bool A) {
  PanelTitrePage->SetVisible(A);
  ReorganiserLignesTitre();
  Reorganiser();
}

void TQLSkinImprimanteListeDesign::SetAvecChoixInfosPagePiedDePage(bool A) {
  PanelPiedDePage->SetVisible(A);
  ReorganiserLignesTitre();
  Reorganiser();
}

bool TQLSkinImprimanteListeDesign::AvecOnglets() const { return PageControle->Visible(); }

void TQLSkinImprimanteListeDesign::SetAvecOnglets(bool A) {
  PageControle->SetVisible(A);
  Reorganiser();
}

void TQLSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutonsImpressionListe A) {
  FBoutonsVisible = A;
  BoutonQuitter->SetVisible(A.Contient(TypeBoutonImpressionListe::BoutonFermer));
  BoutonPreview->SetVisible(A.Contient(TypeBoutonImpressionListe::BoutonApercu));
  BoutonPrint->SetVisible(A.Contient(TypeBoutonImpressionListe::BoutonImprimer));
  BoutonFormatImpression->SetVisible(A.Contient(TypeBoutonImpressionListe::BoutonFormatImpression));
  // An empty set hides the whole bar and drops its margins, so that no blank strip stays at the
  // bottom.
  PanelBoutons->SetVisible(!A.EstVide());
  PanelBoutons->SetAlignWithMargins(!A.EstVide());
}

void TQLSkinImprimanteListeDesign::SetAffichageUnDocumentParRessource(bool A) {
  CBUnDocumentParRessource->SetVisible(A);
}

void TQLSkinImprimanteListeDesign::SetAffichagePDFUnDocumentParRessource(bool A) {
  // The row is hidden with its box, which gives its height back to the rows below.
  PDFPanelDocParRess->SetVisible(A);
  PDFCBUnDocumentParRessource->SetVisible(A);
}

void TQLSkinImprimanteListeDesign::SetAffichageEmailApercuDansLeCorpsDuMail(bool A) {
  EmailCBApercu->SetVisible(A);
  EmailCBAjusterDansEditeur->SetVisible(A);
}

void TQLSkinImprimanteListeDesign::SetAffichageAdapterLisibiliteNoirEtBlanc(bool A) {
  AdapterLisibiliteNoirEtBlanc->SetVisible(A);
  // Greyed unless it is shown and black and white is ticked at the time of the call.
  AdapterLisibiliteNoirEtBlanc->SetEnabled(A && ImpressionNoirEtBlanc->Checked());
}

void TQLSkinImprimanteListeDesign::SetContenu_Affichage(bool A) {
  // Kept in a field as well, because SetParent sets the visibility of the tabs again from it.
  FContenuAffichage = A;
  GBContenu->SetVisible(A);
  TabContenu->SetTabVisible(A);
}

void TQLSkinImprimanteListeDesign::SetOptions_Affichage(bool A) {
  FOptionsAffichage = A;
  TabOptions->SetTabVisible(A);
}

void TQLSkinImprimanteListeDesign::SetOptions2_Affichage(bool A) {
  FOptions2Affichage = A;
  TabAutresOptions->SetTabVisible(A);
}

void TQLSkinImprimanteListeDesign::SetB_DetailRessources(bool A) {
  PanelDetailRessAImprimer->SetVisible(A);
  LabelTitreDetailRessources->SetVisible(A);
  LabelDetailRessources->SetVisible(A);
  // The title's width depends on its caption and font, so the detail is placed right where it
  // ends: a title at 8 that is 45 wide puts the detail at 53.
  if (A) LabelDetailRessources->SetLeft(LabelTitreDetailRessources->Left() + LabelTitreDetailRessources->Width());
}

// The height is in real pixels, unlike the values given to Creer. At 0 the margins are switched
// off too, otherwise an unused spacer would still take their height.
void TQLSkinImprimanteListeDesign::SetHauteurEspaceur(TQLSkinPanel* APanel, int32_t AHauteur) {
  APanel->SetHeight(AHauteur);
  APanel->SetAlignWithMargins(AHauteur != 0);
}

void TQLSkinImprimanteListeDesign::SetHauteurPanelSurChoixDonnees(int32_t A) {
  SetHauteurEspaceur(PanelSurChoixDonnees, A);
}
void TQLSkinImprimanteListeDesign::SetHauteurPanelSousChoixDonnees(int32_t A) {
  SetHauteurEspaceur(PanelSousChoixDonnees, A);
}
void TQLSkinImprimanteListeDesign::SetHauteurPanelSousChoixCible(int32_t A) {
  SetHauteurEspaceur(PanelSousChoixCible, A);
}
int32_t TQLSkinImprimanteListeDesign::HauteurPanelSousOnglet() const { return PanelSousOnglet->Height(); }

void TQLSkinImprimanteListeDesign::SetTailleFontMin(int32_t A) {
  // Outside 1 to 39 the call is ignored and the former limit stays.
  if (A < 1 || A > 39) return;
  FTailleFontMin = A;
  // Raising the minimum pulls the maximum up with it: with a maximum of 10, a minimum of 12 makes
  // both 12.
  if (FTailleFontMax < FTailleFontMin) FTailleFontMax = FTailleFontMin;
}

void TQLSkinImprimanteListeDesign::SetTailleFontMax(int32_t A) {
  if (A < 1 || A > 39) return;
  FTailleFontMax = A;
  if (FTailleFontMin > FTailleFontMax) FTailleFontMax = FTailleFontMin;
}

// ---------------------------------------------------------------------------
// Layout

void TQLSkinImprimanteListeDesign::ReorganiserLignesTitre() {
  // At 96 dpi the three rows, each 23 high, start at 17, 40 and 63. With the title row hidden, the
  // footer moves up to 40.
  int32_t haut = ValeurAuDPI(KSousLegende);
  for (TQLSkinPanel* p : {PanelEntete, PanelTitrePage, PanelPiedDePage}) {
    if (!p->Visible()) continue;
    p->SetTop(haut);
    haut += p->Height();
  }
}

void TQLSkinImprimanteListeDesign::Reorganiser() {
  // The button is put at the right edge first, because the width of the printer's name is what
  // remains to its left.
  BoutonImprimante->SetLeft(PanelImprimante->Width() - BoutonImprimante->Width());
  // A panel narrower than the label's start would give a negative width, hence the floor of 0.
  LabelImp2->SetWidth(std::max(0, BoutonImprimante->Left() - LabelImp2->Left()));
  GBTitrePage->SetVisible(PanelEntete->Visible() || PanelTitrePage->Visible() || PanelPiedDePage->Visible());
  int32_t lignes = 0;
  for (TQLSkinPanel* p : {PanelEntete, PanelTitrePage, PanelPiedDePage})
    if (p->Visible()) lignes += p->Height();
  // Caption, visible rows and 6 of space below: with the three rows at 96 dpi, 17 + 69 + 6 = 92.
  GBTitrePage->SetHeight(ValeurAuDPI(KSousLegende) + lignes + ValeurAuDPI(6));
  // At 96 dpi this is 17 + 22 + 6 = 45, or 65 with the detail row.
  GBRessAImprimer->SetHeight(ValeurAuDPI(KSousLegende) + PanelRessAImprimer->Height() +
                             (PanelDetailRessAImprimer->Visible() ? PanelDetailRessAImprimer->Height() : 0) +
                             ValeurAuDPI(6));
  // The owner gives this panel a height to use it, and the height alone decides whether it shows.
  PanelSousOnglet->SetVisible(PanelSousOnglet->Height() > 0);
  PanelSousListe->SetVisible(PanelSousListe->Height() > 0);
  // Top blocks in their order, then the bottom ones from the edge up.
  int32_t y = 0;
  // The alignment stacks by Top, so the tops must differ even for spacers of no height, hence the
  // added 1. Heights of 0, 45 and 0 give tops of 0, 1 and 47, and the output group follows at 48.
  // Hidden blocks keep their rank as well.
  for (TControl* c : std::initializer_list<TControl*>{PanelSurChoixDonnees, GBRessAImprimer, PanelSousChoixDonnees,
                                                      GBSortieImpression, PanelSousChoixCible}) {
    c->SetTop(y);
    y += c->Height() + 1;
  }
  int32_t b = Height();
  // Listed from the bottom edge up: buttons, the panel under the list, the list if there is one,
  // then the panel under the tabs. In a panel 560 high, buttons of 30 get a top of 529.
  std::vector<TControl*> bas{PanelBoutons, PanelSousListe};
  if (FListeParametrable) bas.push_back(FListeParametrable);
  bas.push_back(PanelSousOnglet);
  for (TControl* c : bas) {
    b -= c->Height() + 1;
    c->SetTop(b);
  }
}

// Computes the height at which the tallest visible tab fits without scrolling. It reads the
// present heights, so Reorganiser should have run after the last change of visibility.
int32_t TQLSkinImprimanteListeDesign::HauteurIdeale() {
  // Everything outside the tab control, needed whichever tab is open.
  int32_t fixe = 0;
  // Spacers are counted without a test of visibility, since an unused one has no height.
  for (TControl* c : std::initializer_list<TControl*>{PanelSurChoixDonnees, PanelSousChoixDonnees, PanelSousOnglet,
                                                      PanelSousListe})
    fixe += HauteurAvecMarges(c);
  for (TControl* c : std::initializer_list<TControl*>{GBRessAImprimer, GBSortieImpression, PanelBoutons})
    if (c->Visible()) fixe += HauteurAvecMarges(c);
  // The panel's own margins are included here and taken off again near the end.
  fixe += Margins().Top() + Margins().Bottom() + Padding().Top() + Padding().Bottom();
  int32_t hauteur = 0;
  if (PageControle->Visible()) {
    // What the tabs' row and frame take around a page.
    const int32_t autour = std::max(0, PageControle->Height() - TabMiseEnPage->Height());
    for (TTabSheet* t : {TabMiseEnPage, TabContenu, TabOptions, TabAutresOptions, TabParametreEmail}) {
      // Hidden tabs cannot be opened, so they must not make the form taller.
      if (!t->TabVisible()) continue;
      int32_t h = fixe + autour + t->Margins().Top() + t->Margins().Bottom();
      // The children's heights are added up, which suits pages whose blocks are stacked one under
      // another, as CadreMMP and GBTitrePage are.
      for (int32_t i = 0; i < t->ControlCount(); ++i)
        if (t->Controls(i)->Visible()) h += HauteurAvecMarges(t->Controls(i));
      if (PageControle->AlignWithMargins()) h += PageControle->Margins().Top() + PageControle->Margins().Bottom();
      // The tabs share one place, so the largest need counts and not the sum: 500 and 620 give
      // 620.
      hauteur = std::max(hauteur, h);
    }
  }
  // No tab was counted, because the tabs are hidden or none of them is visible; the fixed blocks
  // alone give the height.
  if (hauteur == 0) hauteur = fixe;
  // The result is the height of the control itself. The caller adds what lies outside it, as
  // PosterMiseEnPage does with the top position and the bottom margin.
  if (hauteur > 0) hauteur -= Margins().Top() + Margins().Bottom();
  // The list stands below the tabs whichever one is open, so it is added once, after the largest
  // has been found.
  if (FListeParametrable && FListeParametrable->Visible()) hauteur += HauteurAvecMarges(FListeParametrable);
  return hauteur;
}

// ---------------------------------------------------------------------------
// The host form

TQLSkinFormImpression::TQLSkinFormImpression(TComponent* AOwner, const String& ATexte,
                                             const TRef<IInterface>& AInterface)
    : TQLSkinForm(AOwner, 1), FTexte(ATexte), FInterface(AInterface) {}

// Fits the form to the first print panel among its direct children; without one the form keeps its
// size.
void TQLSkinFormImpression::PosterMiseEnPage() {
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQLSkinImprimanteListeDesign*>(Controls(i))) {
      // The panel's Top already covers what is above it. A Top of 3, an ideal height of 600 and a
      // bottom margin of 3 give a client height of 606.
      SetClientHeight(p->Top() + p->HauteurIdeale() + (p->AlignWithMargins() ? p->Margins().Bottom() : 0));
      // From now on the panel follows the form, so a later resize by the user goes to the tabs.
      p->SetAlign(alClient);
      return;
    }
}

} // namespace Quorlin
