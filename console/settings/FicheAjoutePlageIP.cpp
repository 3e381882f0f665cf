/*
 * Lets the user enter IP addresses either as one block or as a range, and turns the entry into
 * blocks for the caller's list. The two modes keep separate state, FBloc and FPlage, and the radio
 * buttons decide which one is shown and merged at the end. A typed address is parsed first, then
 * stored, and only then are the mask list or the converted blocks refreshed from it. The OK button
 * starts disabled and opens once the current mode holds an address. The mask list is drawn by hand
 * in columns whose widths are measured once.
 */
#include "console/settings/FicheAjoutePlageIP.h"

#include "application/MessageSimple.h"
#include "console/core/ComposantsFiches.h"
#include "console/settings/EditionBlocsIp.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The longest IPv6 text.
constexpr int32_t KLongueurMaxAdresse = 39;

// Laid out in pixels at 96 dpi, placed at the screen's.
template <class T>
T* ControleAuDPI(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                 int32_t AWidth, int32_t AHeight) {
  return ControleDeFiche<T>(AOwner, AParent, ANom, ValeurAuDPI(ALeft), ValeurAuDPI(ATop), ValeurAuDPI(AWidth),
                            ValeurAuDPI(AHeight));
}

TQLLabel* EtiquettePlageIP(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                           int32_t ATop, int32_t AWidth, const String& ACaption, bool AItalique) {
  auto* etiquette = ControleAuDPI<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 15);
  etiquette->SetCaption(ACaption);
  if (AItalique) etiquette->Font()->SetStyle({fsItalic});
  return etiquette;
}

TQLPanelEdit* PanneauAdresse(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                             int32_t ATop, const String& AHint) {
  auto* panneau = ControleAuDPI<TQLPanelEdit>(AOwner, AParent, ANom, ALeft, ATop, 250, 21);
  panneau->SetHint(AHint);
  panneau->SetShowHint(true);
  return panneau;
}

} // namespace

TFicheAjoutePlageIP::TFicheAjoutePlageIP(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheAjoutePlageIP");
  SetCaption(Res(Fiche_AjoutPlageIP_RS_Titre));
  SetClientWidth(ValeurAuDPI(420));
  SetClientHeight(ValeurAuDPI(262));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  // Must come before the mask list is created, since its first items are copied from FMasquesIPv4.
  ConstruireMasques();

  FPanneauRadios = ControleAuDPI<TQLSkinPanel>(this, this, u"QLSkinPanel1", 8, 6, 404, 22);
  FPanneauRadios->SetAutoSize(true);
  FRadioConfigMasque = ControleAuDPI<TQLRadioButton>(this, FPanneauRadios, u"irdbtnConfigMasque", 0, 0, 90, 20);
  FRadioConfigMasque->SetCaption(Res(Fiche_AjoutPlageIP_RS_ParBloc));
  // Placed from the first button's actual bounds, which are already scaled; going through
  // ControleAuDPI would scale them a second time.
  FRadioConfigPlage = ControleDeFiche<TQLRadioButton>(
      this, FPanneauRadios, u"irdbtnConfigPlage",
      FRadioConfigMasque->Left() + FRadioConfigMasque->Width() + ValeurAuDPI(5), 0, ValeurAuDPI(90), ValeurAuDPI(20));
  FRadioConfigPlage->SetCaption(Res(Fiche_AjoutPlageIP_RS_ParPlage));
  FRadioConfigMasque->OnClick = [this](TObjet*) { RadioConfigClick(); };
  FRadioConfigPlage->OnClick = [this](TObjet*) { RadioConfigClick(); };

  FGroupe = ControleAuDPI<TQLGroupBox>(this, this, u"QLGroupBox1", 8, 32, 404, 190);
  FGroupe->SetCaption(u" ");
  // Both panels fill the same frame, so RadioConfigClick keeps exactly one of them visible.
  FPanneauMasque = PanneauDeFiche(this, FGroupe, u"pnlConfigMasque", alClient, 0);
  FPanneauPlage = PanneauDeFiche(this, FGroupe, u"pnlConfigPlage", alClient, 0);

  FLabelInformationsBloc = EtiquettePlageIP(this, FPanneauMasque, u"lblInformationsBloc", 8, 6, 380,
                                            Res(Fiche_AjoutPlageIP_RS_InformationsBloc), false);
  FLabelAdresseDebut = EtiquettePlageIP(this, FPanneauMasque, u"lblAdresseDebut", 8, 28, 250,
                                        Res(Fiche_AjoutPlageIP_RS_AdresseDebut), true);
  FPanelEditIPDebut = PanneauAdresse(this, FPanneauMasque, u"QLPanelEditIPDebut", 8, 44,
                                     Res(Fiche_AjoutPlageIP_RS_HintAdresseDebut));
  FPanelEditIPDebut->OnClick = [this](TObjet*) { QLPanelEditIPDebutClick(); };
  FLabelBarre = EtiquettePlageIP(this, FPanneauMasque, u"QLLabel3", 263, 47, 8, u"/", false);
  FLabelMasque = EtiquettePlageIP(this, FPanneauMasque, u"lblMasque", 274, 28, 110,
                                  Res(Fiche_AjoutPlageIP_RS_Masque), true);
  FComboMasque = ControleAuDPI<TQLComboBox>(this, FPanneauMasque, u"icmbxMasque", 274, 44, 110, 21);
  FComboMasque->SetStyle(csOwnerDrawFixed);
  FComboMasque->SetHint(Res(Fiche_AjoutPlageIP_RS_HintMasque));
  // Open from the start, with the IPv4 masks: a click on it ends the
  // address being typed, and the list opens on that address's masks.
  FComboMasque->SetShowHint(true);
  // Reversed so that row 0 is the longest prefix, the order RemplirMasques also uses: row i stands
  // for /(32 - i).
  FComboMasque->SetItems(std::vector<String>(FMasquesIPv4.rbegin(), FMasquesIPv4.rend()));
  FComboMasque->OnSelect = [this](TObjet*) { AppliquerMasque(); };
  FComboMasque->OnCalcItemWidth = [this](TWinControl*, TCanvas* ACanvas, int32_t) { return CalcItemWidth(ACanvas); };
  FComboMasque->OnComboBoxDrawItem = [this](TWinControl*, TCanvas* ACanvas, int32_t AIndex, int32_t, int32_t,
                                            const TRect& ARect, TOwnerDrawState) {
    DessinerItem(ACanvas, AIndex, ARect, false);
  };
  FComboMasque->OnClosedBoxDrawItem = [this](TWinControl*, TCanvas* ACanvas, int32_t AIndex, int32_t, int32_t,
                                             const TRect& ARect, TOwnerDrawState) {
    DessinerItem(ACanvas, AIndex, ARect, true);
  };
  FLabelIndicationPlageAutorisee =
      EtiquettePlageIP(this, FPanneauMasque, u"lblIndicationPlageAutorisee", 8, 76, 380, String(), false);
  FLabelIndicationPlageAutorisee->SetWordWrap(true);
  // Two lines: an IPv6 block written in full wraps once.
  {
    // The bitmap serves only as a canvas on which to measure the label's font.
    TBitmap mesure(1, 1);
    mesure.Canvas()->SetFont(*FLabelIndicationPlageAutorisee->Font());
    FLabelIndicationPlageAutorisee->SetHeight(2 * mesure.Canvas()->TextHeight(u"0"));
  }
  FLabelIndicationPlageAutorisee->SetVisible(false);

  FLabelInformationsPlage = EtiquettePlageIP(this, FPanneauPlage, u"lblInformationsPlage", 8, 6, 380,
                                             Res(Fiche_AjoutPlageIP_RS_InformationsPlage), false);
  FLabelPlageDebut = EtiquettePlageIP(this, FPanneauPlage, u"lblPlageDebut", 8, 28, 250,
                                      Res(Fiche_AjoutPlageIP_RS_PlageDebut), true);
  FPanelEditPlageDebut = PanneauAdresse(this, FPanneauPlage, u"QLPanelEditPlageDebut", 8, 44,
                                        Res(Fiche_AjoutPlageIP_RS_HintPlageDebut));
  FLabelPlageFin = EtiquettePlageIP(this, FPanneauPlage, u"lblPlageFin", 8, 70, 250,
                                    Res(Fiche_AjoutPlageIP_RS_PlageFin), true);
  FPanelEditPlageFin = PanneauAdresse(this, FPanneauPlage, u"QLPanelEditPlageFin", 8, 86,
                                      Res(Fiche_AjoutPlageIP_RS_HintPlageFin));
  FPanelEditPlageFin->SetShowHint(false);
  // Closed until ConvertirPlage has a range to show; the first address typed fills both ends and
  // opens this one.
  FPanelEditPlageFin->SetEnabled(false);
  FPanelEditPlageDebut->OnClick = [this](TObjet*) { QLPanelEditPlageClick(FPanelEditPlageDebut); };
  FPanelEditPlageFin->OnClick = [this](TObjet*) { QLPanelEditPlageClick(FPanelEditPlageFin); };
  FLabelPlagesAutorisees = EtiquettePlageIP(this, FPanneauPlage, u"lblPlagesAutorisees", 8, 112, 380,
                                            Res(Fiche_AjoutPlageIP_RS_PlagesAutorisees), false);
  FLabelPlagesAutorisees->SetVisible(false);
  FListeMasquesAAjouter = ControleAuDPI<TQLListBox>(this, FPanneauPlage, u"ilstbxMasquesAAjouter", 8, 128, 380, 50);
  // Display only: AjouterA converts FPlage again and does not read this list.
  FListeMasquesAAjouter->SetEnabled(false);
  FListeMasquesAAjouter->SetShowHint(false);
  FListeMasquesAAjouter->SetVisible(false);

  FBtnAnnuler = ControleAuDPI<TQLButton>(this, this, u"btnAnnuler", 269, 232, 69, 22);
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnOk = ControleAuDPI<TQLButton>(this, this, u"btnOk", 343, 232, 69, 22);
  FBtnOk->SetCaption(Res(ChainesStd_RS_Valider));
  FBtnOk->SetEnabled(false);
  FBtnOk->OnClick = [this](TObjet*) { SetModalResult(mrOk); };

  // Opens in block mode, the keyboard on its choice (the addresses are
  // typed on a click of their field).
  FRadioConfigMasque->SetCheckedSansOnClick(true);
  // Called by hand because the button was checked without its OnClick. It comes after all the
  // controls are created, as it moves the frame and both buttons and sizes the form.
  RadioConfigClick();
  SetActiveControl(FRadioConfigMasque);
}

// Fills both lists so that the index equals the prefix length, which RemplirMasques relies on to
// pick its entries.
void TFicheAjoutePlageIP::ConstruireMasques() {
  const TBytes tous(4, 0xFF);
  const String classes[] = {Res(Fiche_AjoutPlageIP_RS_ToutesAdresses), Res(Fiche_AjoutPlageIP_RS_ClasseA),
                            Res(Fiche_AjoutPlageIP_RS_ClasseB), Res(Fiche_AjoutPlageIP_RS_ClasseC),
                            Res(Fiche_AjoutPlageIP_RS_CetteAdresse)};
  for (int32_t n = 0; n <= 32; ++n) {
    String item = u"/" + IntToStr(n) + u";" + AdresseIpVersChaine(TypeBlocIp::Create(tous, n).Plage.Debut);
    // Only 0, 8, 16, 24 and 32 get a third part, taken from classes[0] to classes[4]; /24 is thus
    // labelled class C, while /20 keeps two parts.
    if (n % 8 == 0) item += u";" + classes[n / 8];
    FMasquesIPv4.push_back(std::move(item));
  }
  for (int32_t n = 0; n <= 128; ++n) FMasquesIPv6.push_back(u"/" + IntToStr(n));
}

bool TFicheAjoutePlageIP::SaisirSurPanneau(TQLPanelEdit* APanneau, String& ATexte) {
  ATexte = APanneau->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteSurFacade(APanneau, KLongueurMaxAdresse, true, false, &FiltreRetourTabulation, touche, ATexte))
    return false;
  return !ATexte.empty();
}

// Empty text is refused silently, anything else that does not parse with a message. The callers
// pass a local buffer, so a refusal leaves FBloc and FPlage as they were.
bool TFicheAjoutePlageIP::LireAdresse(const String& ATexte, TBytes& AAdresse) {
  if (ATexte.empty()) return false;
  if (!TryChaineVersAdresseIp(ATexte, AAdresse) || AAdresse.empty()) {
    AfficherMessageErreur(Res(Fiche_AjoutPlageIP_RS_AdresseInvalide));
    return false;
  }
  return true;
}

void TFicheAjoutePlageIP::QLPanelEditIPDebutClick() {
  String texte;
  if (!SaisirSurPanneau(FPanelEditIPDebut, texte)) return;
  AdresseBlocSaisie(texte);
  // The address ended by a click on the mask list: the list opens on its
  // masks, as that click asked.
  if (!FComboMasque->Visible()) return;
  // Tests where the mouse is once the input has ended, in the list's own coordinates; the right
  // and bottom edges are excluded.
  const TPoint p = FComboMasque->ScreenToClient(GetCursorPos());
  if (p.X >= 0 && p.Y >= 0 && p.X < FComboMasque->Width() && p.Y < FComboMasque->Height()) {
    FComboMasque->SetFocus();
    FComboMasque->SetDroppedDown(true);
  }
}

void TFicheAjoutePlageIP::QLPanelEditPlageClick(TQLPanelEdit* APanneau) {
  String texte;
  // The panel itself tells which end was typed, so one handler serves both.
  if (SaisirSurPanneau(APanneau, texte)) AdressePlageSaisie(APanneau == FPanelEditPlageFin, texte);
}

void TFicheAjoutePlageIP::AdresseBlocSaisie(const String& ATexte) {
  TBytes adresse;
  if (!LireAdresse(ATexte, adresse)) return;
  FPanelEditIPDebut->SetCaption(AdresseIpVersChaine(adresse));
  const auto bits = int32_t(8 * adresse.size());
  // A new address starts as a block of its own, /32 or /128, whatever mask was chosen before.
  // FBloc has to be set before RemplirMasques, which reads the address family from it.
  FBloc = TypeBlocIp::Create(adresse, bits);
  RemplirMasques(bits, NombreBitsSignificatifs(adresse));
}

void TFicheAjoutePlageIP::AdressePlageSaisie(bool AFin, const String& ATexte) {
  TBytes adresse;
  if (!LireAdresse(ATexte, adresse)) return;
  // The range stays ordered and of one family.
  TBytes& saisie = AFin ? FPlage.Fin : FPlage.Debut;
  TBytes& autre = AFin ? FPlage.Debut : FPlage.Fin;
  saisie = adresse;
  if (autre.size() != adresse.size() || (AFin ? ComparerAdressesIp(autre, adresse) > 0
                                              : ComparerAdressesIp(autre, adresse) < 0))
    autre = adresse;
  // Both captions are rewritten, because the end that was not typed may have moved as well.
  FPanelEditPlageDebut->SetCaption(AdresseIpVersChaine(FPlage.Debut));
  FPanelEditPlageFin->SetCaption(AdresseIpVersChaine(FPlage.Fin));
  ConvertirPlage();
}

// Offers the prefixes from the longest down to AMinimum and selects APrefixe, which must lie
// between the two. FBloc must already hold the address.
void TFicheAjoutePlageIP::RemplirMasques(int32_t APrefixe, int32_t AMinimum) {
  FComboMasque->SetEnabled(true);
  FComboMasque->SetShowHint(true);
  FBtnOk->SetEnabled(true);
  FLabelIndicationPlageAutorisee->SetVisible(true);
  const bool ipv4 = FBloc.Plage.Debut.size() == 4;
  const std::vector<String>& masques = ipv4 ? FMasquesIPv4 : FMasquesIPv6;
  const auto plusLong = int32_t(masques.size()) - 1;
  std::vector<String> items;
  for (int32_t n = plusLong; n >= AMinimum; --n) items.push_back(masques[size_t(n)]);
  FComboMasque->SetItems(items);
  // Rows count down from the longest prefix: /24 in IPv4 is row 32 - 24 = 8.
  FComboMasque->SetItemIndex(plusLong - APrefixe);
  // Brings FBloc and the text under the address in line with the row just selected.
  AppliquerMasque();
}

// Rebuilds FBloc from its own first address and the selected row. The address survives repeated
// changes of mask because the list holds no prefix short enough to alter it.
void TFicheAjoutePlageIP::AppliquerMasque() {
  // The list can be used before any address is typed; a choice made then has nothing to apply to.
  if (FBloc.Plage.Debut.empty()) return;
  const auto bits = int32_t(8 * FBloc.Plage.Debut.size());
  // Row 8 gives 32 - 8 = /24 in IPv4 and 128 - 8 = /120 in IPv6. No selection, a negative index,
  // counts as row 0, the single address.
  FBloc = TypeBlocIp::Create(FBloc.Plage.Debut, bits - std::max(0, FComboMasque->ItemIndex()));
  FLabelIndicationPlageAutorisee->SetCaption(TexteInformationBloc(FBloc));
}

// Shows the range as blocks and opens the controls that depend on it. Without a range it only
// empties the list, so the OK button and the last-address panel stay as they were.
void TFicheAjoutePlageIP::ConvertirPlage() {
  FListeMasquesAAjouter->SetItems({});
  if (FPlage.Debut.empty()) return;
  std::vector<String> textes;
  for (const TypeBlocIp& bloc : PlageVersBlocs(FPlage)) textes.push_back(BlocIpVersChaine(bloc));
  FListeMasquesAAjouter->SetItems(std::move(textes));
  FListeMasquesAAjouter->SetVisible(true);
  FLabelPlagesAutorisees->SetVisible(true);
  FBtnOk->SetEnabled(true);
  FPanelEditPlageFin->SetEnabled(true);
  FPanelEditPlageFin->SetShowHint(true);
}

// Switches the visible panel and refits the window to it. The constructor also calls it for the
// initial layout.
void TFicheAjoutePlageIP::RadioConfigClick() {
  // Closed on each switch, so that an entry in one mode does not validate the other; in range mode
  // ConvertirPlage reopens it below if a range is already held.
  FBtnOk->SetEnabled(false);
  const bool parBloc = FRadioConfigMasque->GetChecked();
  FPanneauMasque->SetVisible(parBloc);
  FPanneauPlage->SetVisible(!parBloc);
  // The frame as high as what the mode shows, its hidden lines included
  // (they appear once an address is typed), the buttons under it.
  const TControl* dernier = parBloc ? static_cast<TControl*>(FLabelIndicationPlageAutorisee)
                                    : static_cast<TControl*>(FListeMasquesAAjouter);
  FGroupe->AjusterHauteur(dernier->Top() + dernier->Height() + ValeurAuDPI(8));
  // Everything under the frame is placed from its new height, so the frame has to be adjusted
  // first.
  const int32_t haut = FGroupe->Top() + FGroupe->Height() + ValeurAuDPI(10);
  FBtnAnnuler->SetTop(haut);
  FBtnOk->SetTop(haut);
  SetClientHeight(haut + FBtnOk->Height() + ValeurAuDPI(8));
  if (!parBloc) ConvertirPlage();
}

// Loads the block into both modes, so that switching to the range shows the same addresses. The
// range's own block list is not filled here: RadioConfigClick converts FPlage when that mode is
// chosen.
void TFicheAjoutePlageIP::InitialiserDepuisBloc(const TypeBlocIp& ABloc) {
  FBloc = ABloc;
  FPlage = ABloc.Plage;
  FPanelEditIPDebut->SetCaption(AdresseIpVersChaine(ABloc.Plage.Debut));
  FPanelEditPlageDebut->SetCaption(AdresseIpVersChaine(ABloc.Plage.Debut));
  FPanelEditPlageFin->SetCaption(AdresseIpVersChaine(ABloc.Plage.Fin));
  RemplirMasques(ABloc.NombreBits, NombreBitsSignificatifs(ABloc.Plage.Debut));
}

void TFicheAjoutePlageIP::AjouterA(TypeEditionBlocsIp& AEdition) const {
  // Only the mode selected at validation counts; whatever the other one holds is dropped.
  const TypeBlocsIp nouveaux = FRadioConfigMasque->GetChecked() ? TypeBlocsIp{FBloc} : PlageVersBlocs(FPlage);
  AEdition.BlocsIp = FusionnerListesBlocsIp(AEdition.BlocsIp, nouveaux);
}

// Measures the columns once, on the first canvas received, and keeps them for the life of the
// dialog. Both the width callback and the drawing call it, so neither depends on the other having
// run first.
void TFicheAjoutePlageIP::CalculerLargeurs(TCanvas* ACanvas) {
  if (FLargeursCalculees || !ACanvas) return;
  FLargeursCalculees = true;
  FX0 = 5;
  // The trailing spaces are measured too and form the gap between the columns.
  FX1 = FX0 + ACanvas->TextWidth(u"/32   ");
  FX2 = FX1 + ACanvas->TextWidth(u"255.255.255.255   ");
  int32_t classe = 0;
  for (const auto* r : {&Fiche_AjoutPlageIP_RS_CetteAdresse, &Fiche_AjoutPlageIP_RS_ClasseA,
                        &Fiche_AjoutPlageIP_RS_ClasseB, &Fiche_AjoutPlageIP_RS_ClasseC})
    classe = std::max(classe, ACanvas->TextWidth(Res(*r)));
  FLargeurIPv4 = FX2 + classe;
  FLargeurIPv6 = FX0 + ACanvas->TextWidth(u"/128");
}

int32_t TFicheAjoutePlageIP::CalcItemWidth(TCanvas* ACanvas) {
  CalculerLargeurs(ACanvas);
  // The size of the address in FBloc gives the family; it is 0 before the first address, and no
  // width is asked for then.
  switch (FBloc.Plage.Debut.size()) {
    case 4: return FLargeurIPv4;
    case 16: return FLargeurIPv6;
    default: return 0;
  }
}

void TFicheAjoutePlageIP::DessinerItem(TCanvas* ACanvas, int32_t AIndex, const TRect& ARect, bool AFerme) {
  // An index outside the items, such as -1 for no selection, draws nothing.
  if (!ACanvas || AIndex < 0 || AIndex >= FComboMasque->Count()) return;
  CalculerLargeurs(ACanvas);
  const String& texte = FComboMasque->Items()[size_t(AIndex)];
  ACanvas->FillRect(ARect);
  const uint32_t format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  // Closed, the box stands right of the label "/" after the address: it
  // shows the prefix length alone ("10.0.0.1 / 32", not "/ /32").
  const auto prefixe = [](const String& APartie) { return StartsStr(u"/", APartie) ? APartie.substr(1) : APartie; };
  // IPv6 items are a bare "/n" and need no columns.
  if (FBloc.Plage.Debut.size() != 4) {
    TextRectAvecFond(*ACanvas, ARect, AFerme ? prefixe(texte) : texte, format, AFerme ? 2 : FX0, 0);
    return;
  }
  std::vector<String> parties;
  for (size_t debut = 0;;) {
    const size_t fin = texte.find(u';', debut);
    parties.push_back(texte.substr(debut, fin == String::npos ? String::npos : fin - debut));
    if (fin == String::npos) break;
    debut = fin + 1;
  }
  if (AFerme) {
    TextRectAvecFond(*ACanvas, ARect, prefixe(parties[0]), format, 2, 0);
    return;
  }
  // Prefix, mask and class each start at a fixed offset, which aligns them from row to row; a
  // missing class just leaves its column blank.
  const int32_t positions[] = {FX0, FX1, FX2};
  for (size_t i = 0; i < parties.size() && i < 3; ++i) {
    TRect zone = ARect;
    zone.Left = ARect.Left + positions[i];
    TextRectAvecFond(*ACanvas, zone, parties[i], format, 0, 0);
  }
}

} // namespace Quorlin
