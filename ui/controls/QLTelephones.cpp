/*
 * Edits a set of telephone numbers, one row per kind, each row holding a prefix, a masked number
 * and, for the mobile kind, an SMS check box. The editor's FTelephones and FAccepteSMS are the
 * reference, and the rows hold text copies of them. What the user types climbs at once from a row
 * through its callbacks into that store, then out through the editor's own callbacks. Values set
 * by code take the other way: they change the store and mark the layout as due, and the rows
 * receive them when DisposerSiNecessaire runs, at the latest at the next Paint. Until then the
 * rows may lag behind the store.
 */
#include "ui/controls/QLTelephones.h"

#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KHauteurLigne = 20;
constexpr int32_t KLargeurGlyphe = 20;
// What a line of text keeps beside its text: 2 px each side and the caret.
constexpr int32_t KPlaceLigne = 5;
constexpr int32_t KMargeGauche = 3;

// Gives the order of the rows from top to bottom, at creation and in Disposer. Only this table
// fills FLignes, whose every slot AjusterTaille dereferences, so a new kind must be listed here
// too.
constexpr TypeGenreTelephone KGenres[KNombreGenresTelephone] = {
    TypeGenreTelephone::TGTFixe, TypeGenreTelephone::TGTMobile, TypeGenreTelephone::TGTBureau,
    TypeGenreTelephone::TGTFax};

// Passes the text through a temporary TypeTelephone so that it compares in the form the store
// keeps; the same number spelled otherwise is then not a change.
String NumeroNormalise(const String& ATexte) {
  TypeTelephone t;
  t.SetNumero(ATexte);
  return t.GetNumero();
}

} // namespace

char16_t GlypheGenreTelephone(TypeGenreTelephone AGenre) {
  switch (AGenre) {
    case TypeGenreTelephone::TGTFixe: return C_icon_home;
    case TypeGenreTelephone::TGTMobile: return C_icon_mobile_phone;
    case TypeGenreTelephone::TGTBureau: return C_icon_briefcase;
    case TypeGenreTelephone::TGTFax: return C_icon_tel_fax;
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets the
  // compiler warn about a kind added without its glyph.
  return C_icon_home;
}

const String& MasqueIndicatifTelephone() {
  // Built once and kept for the life of the program, so the returned reference stays valid.
  static const String masque = u"!\\+\\ 999;0;\u2013";
  return masque;
}

// ---------------------------------------------------------------------------
// One row

TPanelTelephoneEdition::TPanelTelephoneEdition(TComponent* AOwner, TypeGenreTelephone AGenre)
    : TQLCustomSkinPanel(AOwner), FGenre(AGenre) {
  InitialiserPoliceGras(Font(), clWindowText);
  SetHeight(ValeurPourDPI(KHauteurLigne, CurrentPPI()));

  auto preparer = [this](TWinControl* AControle, int32_t ATabOrder, int32_t AMargeGauche) {
    AControle->SetParent(this);
    AControle->SetAlign(alLeft);
    AControle->SetAlignWithMargins(true);
    AControle->Margins().SetBounds(AMargeGauche, 0, 0, 0);
    AControle->SetTabStop(true);
    AControle->SetTabOrder(ATabOrder);
  };
  FEditIndicatif = Nouveau<TQLEditMask>(this);
  FEditIndicatif->SetEditMask(MasqueIndicatifTelephone());
  // The left margin keeps free the strip where Paint draws the glyph: 20 + 3 = 23 pixels at 96
  // DPI. Paint reads its width back from this margin.
  preparer(FEditIndicatif, 1, ValeurPourDPI(KLargeurGlyphe, CurrentPPI()) + KMargeGauche);
  FEditNumero = Nouveau<TQLEditMask>(this);
  FEditNumero->SetEditMask(TypeTelephone::MasqueNumeroTelephone());
  preparer(FEditNumero, 2, KMargeGauche);
  FCaseSMS = Nouveau<TQLCheckBox>(this);
  FCaseSMS->SetCaption(Res(QLTelephones_RS_SMS));
  FCaseSMS->SetWordWrap(false);
  preparer(FCaseSMS, 3, KMargeGauche);

  OrdonnerControlesAlignes({FEditIndicatif, FEditNumero, FCaseSMS});
  // Connected after the masks and the caption are set, so that this preparation is not taken for
  // typing.
  FEditNumero->OnChange = [this](TObjet*) { NumeroTape(); };
  FEditIndicatif->OnChange = [this](TObjet*) { IndicatifTape(); };
  FCaseSMS->OnClick = [this](TObjet*) { CaseCliquee(); };
  Actualiser();
}

void TPanelTelephoneEdition::NumeroTape() {
  // Actualiser writes into the edits itself; without this test its own writes would come back as
  // user input and be reported.
  if (FActualisationEnCours) return;
  FNumero = FEditNumero->Text();
  // The check box depends on whether a number is present, so it is refreshed before the listener
  // is called. The prefix has no such effect, hence no refresh in IndicatifTape.
  Actualiser();
  if (OnNumeroChanged) OnNumeroChanged(this);
}

void TPanelTelephoneEdition::IndicatifTape() {
  if (FActualisationEnCours) return;
  FIndicatif = FEditIndicatif->Text();
  if (OnIndicatifChanged) OnIndicatifChanged(this);
}

void TPanelTelephoneEdition::CaseCliquee() {
  if (FActualisationEnCours) return;
  FAccepteSMS = FCaseSMS->Checked();
  if (OnAccepteSMSChanged) OnAccepteSMSChanged(this);
}

void TPanelTelephoneEdition::SetGestionSMS(bool A) {
  FGestionSMS = A;
  Actualiser();
}

void TPanelTelephoneEdition::SetAccepteSMS(bool A) {
  FAccepteSMS = A;
  Actualiser();
}

void TPanelTelephoneEdition::Actualiser() {
  FActualisationEnCours = true;
  try {
    // The edits show the mask's shape: only a change of digits is one.
    if (ExtraireChiffres(FEditNumero->Text()) != ExtraireChiffres(FNumero)) FEditNumero->SetText(FNumero);
    if (ExtraireChiffres(FEditIndicatif->Text()) != ExtraireChiffres(FIndicatif))
      FEditIndicatif->SetText(FIndicatif);
    const bool visible = FGestionSMS && FGenre == TypeGenreTelephone::TGTMobile;
    FCaseSMS->SetVisible(visible);
    if (visible) {
      // The box can be used only once the number has a digit. FAccepteSMS is left alone here: with
      // it true, erasing the number shows the box unchecked and disabled, and typing a first digit
      // checks it again.
      const bool actif = !ExtraireChiffres(FNumero).empty();
      FCaseSMS->SetEnabled(actif);
      FCaseSMS->SetCheckedSansEvenement(actif && FAccepteSMS);
      FCaseSMS->SetAutoSize(true);
    } else {
      // Automatic sizing goes off first so that it does not compete with the zero width set below.
      FCaseSMS->SetAutoSize(false);
      FCaseSMS->SetCheckedSansEvenement(false);
      FCaseSMS->SetWidth(0);
    }
  } catch (...) {
    // Left set, the flag would make the row ignore everything typed afterwards.
    FActualisationEnCours = false;
    throw;
  }
  FActualisationEnCours = false;
}

void TPanelTelephoneEdition::AjusterTailles() {
  const int32_t dpi = CurrentPPI();
  SetHeight(ValeurPourDPI(KHauteurLigne, dpi));
  // The widths come from measured text and wait for the window; CreateWnd calls this again once it
  // exists.
  if (!HandleAllocated()) return;
  // Five characters, as many as the prefix mask shows: the plus sign, a space and three digits.
  FEditIndicatif->SetWidth(GetTailleTexteAuDPI(FEditIndicatif->Font(), u"_____", dpi).cx + ValeurPourDPI(4, dpi));
  // Six blank groups and their spaces, and at least the whole blank mask
  // with the field's border and the room the line inside keeps for its
  // margins and caret: a full number is never cut.
  const int32_t groupes = 6 * GetTailleTexteAuDPI(FEditNumero->Font(), u"\u2013\u2013 ", dpi).cx;
  const int32_t masque =
      GetTailleTexteAuDPI(FEditNumero->Font(), u"\u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013", dpi).cx;
  FEditNumero->SetWidth(std::max(groupes + ValeurPourDPI(4, dpi), masque + 2 * FEditNumero->EpaisseurBord() + KPlaceLigne));
  OrdonnerControlesAlignes({FEditIndicatif, FEditNumero, FCaseSMS});
}

int32_t TPanelTelephoneEdition::LargeurNecessaire() {
  // Measures first, since the positions read below depend on the widths; calling this therefore
  // resizes the row's controls.
  AjusterTailles();
  int32_t largeur = FEditNumero->Left() + FEditNumero->Width();
  if (FCaseSMS->Visible()) largeur += FCaseSMS->Width();
  return largeur;
}

void TPanelTelephoneEdition::ChangeScale(int32_t M, int32_t D) {
  TQLCustomSkinPanel::ChangeScale(M, D);
  AjusterTailles();
}

void TPanelTelephoneEdition::CreateWnd() {
  TQLCustomSkinPanel::CreateWnd();
  AjusterTailles();
}

void TPanelTelephoneEdition::Paint() {
  TQLCustomSkinPanel::Paint();
  const int32_t marge = ValeurPourDPI(2, CurrentPPI());
  const TRect zone{0, marge, FEditIndicatif->Margins().Left(), Height() - marge};
  DessinerTexteQuorFont(*Canvas(), zone, String(1, GlypheGenreTelephone(FGenre)), taCenter, taVerticalCenter,
                        GetCouleurTexte(Enabled()), clNone);
}

// ---------------------------------------------------------------------------
// The editor

TQLTelephonesEdit::TQLTelephonesEdit(TComponent* AOwner) : TQLCustomSkinPanel(AOwner) {
  FTitre = Nouveau<TQLLabel>(this);
  FTitre->SetParent(this);
  FTitre->SetCaption(Res(QLTelephones_RS_Telephones));
  FTitre->SetAlign(alTop);
  FTitre->SetAutoSize(true);
  for (TypeGenreTelephone genre : KGenres) {
    TPanelTelephoneEdition* ligne = Nouveau<TPanelTelephoneEdition>(this, genre);
    ligne->SetParent(this);
    const TypeTelephone& t = FTelephones[Indice(genre)];
    // Filled before the callbacks are connected, so the initial values are not reported as
    // changes.
    ligne->SetNumero(t.GetNumero());
    ligne->SetIndicatif(t.GetIndicatif());
    ligne->OnNumeroChanged = [this, ligne](TObjet*) { LigneNumeroChange(ligne); };
    ligne->OnIndicatifChanged = [this, ligne](TObjet*) { LigneIndicatifChange(ligne); };
    if (genre == TypeGenreTelephone::TGTMobile) {
      ligne->SetGestionSMS(FGestionSMS);
      ligne->SetAccepteSMS(FAccepteSMS);
      ligne->OnAccepteSMSChanged = [this, ligne](TObjet*) { LigneSMSChange(ligne); };
    }
    ligne->SetAlign(alTop);
    ligne->SetAlignWithMargins(true);
    ligne->Margins().SetBounds(0, 0, 0, 1);
    // A top far below the others places each new row after the previous ones among the controls
    // aligned to the top; the title is then brought back to 0.
    ligne->SetTop(100000);
    FLignes[Indice(genre)] = ligne;
  }
  FTitre->SetTop(0);
  DemanderDisposition();
}

String TQLTelephonesEdit::GetNumero(TypeGenreTelephone AGenre) const { return FTelephones[Indice(AGenre)].GetNumero(); }
String TQLTelephonesEdit::GetIndicatif(TypeGenreTelephone AGenre) const {
  return FTelephones[Indice(AGenre)].GetIndicatif();
}

void TQLTelephonesEdit::SetNumero(TypeGenreTelephone AGenre, const String& ATexte) {
  TypeTelephone& t = FTelephones[Indice(AGenre)];
  // An equivalent number asks for no layout. A real change does not call NumeroDuGenreChanged,
  // which is kept for changes coming from a row.
  if (NumeroNormalise(ATexte) == t.GetNumero()) return;
  t.SetNumero(ATexte);
  DemanderDisposition();
}

void TQLTelephonesEdit::SetIndicatif(TypeGenreTelephone AGenre, const String& ATexte) {
  TypeTelephone& t = FTelephones[Indice(AGenre)];
  if (ExtraireChiffres(ATexte) == t.GetIndicatif()) return;
  t.SetIndicatif(ATexte);
  DemanderDisposition();
}

void TQLTelephonesEdit::Vider() {
  // Clears hidden kinds as well; FAccepteSMS keeps its value.
  for (TypeTelephone& t : FTelephones) t = TypeTelephone();
  DemanderDisposition();
}

void TQLTelephonesEdit::SetGenreTelephones(TypeGenresTelephones A) {
  if (A == FGenreTelephones) return;
  FGenreTelephones = A;
  DemanderDisposition();
}

void TQLTelephonesEdit::SetGestionSMS(bool A) {
  if (A == FGestionSMS) return;
  FGestionSMS = A;
  DemanderDisposition();
}

void TQLTelephonesEdit::SetAccepteSMS(bool A) {
  if (A == FAccepteSMS) return;
  FAccepteSMS = A;
  DemanderDisposition();
}

void TQLTelephonesEdit::DemanderDisposition() {
  // Only marks the work, so several setters in a row cost a single layout. Without a window, or
  // while hidden, nothing is invalidated and the mark waits for the first paint.
  FDispositionAFaire = true;
  ++FDemandesDisposition;
  if (HandleAllocated() && Visible()) Invalidate();
}

void TQLTelephonesEdit::LigneNumeroChange(TPanelTelephoneEdition* ALigne) {
  TypeTelephone& t = FTelephones[Indice(ALigne->Genre())];
  // No layout is requested, the row already showing what was typed. The listener receives the
  // row's text, not the normalised number.
  if (NumeroNormalise(ALigne->Numero()) != t.GetNumero()) t.SetNumero(ALigne->Numero());
  if (NumeroDuGenreChanged) NumeroDuGenreChanged(ALigne->Genre(), ALigne->Numero());
}

void TQLTelephonesEdit::LigneIndicatifChange(TPanelTelephoneEdition* ALigne) {
  TypeTelephone& t = FTelephones[Indice(ALigne->Genre())];
  if (ExtraireChiffres(ALigne->Indicatif()) != t.GetIndicatif()) t.SetIndicatif(ALigne->Indicatif());
  if (IndicatifDuGenreChanged) IndicatifDuGenreChanged(ALigne->Genre(), ALigne->Indicatif());
}

void TQLTelephonesEdit::LigneSMSChange(TPanelTelephoneEdition* ALigne) {
  FAccepteSMS = ALigne->AccepteSMS();
  if (AccepteSMSChanged) AccepteSMSChanged(FAccepteSMS);
}

void TQLTelephonesEdit::Disposer() {
  if (FDispositionEnCours) return;
  FDispositionEnCours = true;
  try {
    DisableAlign();
    // Rows stack under the title. With a title 15 high and rows of 20 plus a bottom margin of 1,
    // they stand at 15, 36 and 57; a hidden kind takes no room but still receives its values.
    int32_t haut = FTitre->Height();
    for (TypeGenreTelephone genre : KGenres) {
      TPanelTelephoneEdition* ligne = FLignes[Indice(genre)];
      const TypeTelephone& t = FTelephones[Indice(genre)];
      ligne->SetNumero(t.GetNumero());
      ligne->SetIndicatif(t.GetIndicatif());
      ligne->SetGestionSMS(FGestionSMS && genre == TypeGenreTelephone::TGTMobile);
      ligne->SetAccepteSMS(FAccepteSMS);
      const bool visible = FGenreTelephones.Contient(genre);
      ligne->SetVisible(visible);
      if (visible) {
        ligne->AjusterTailles();
        ligne->SetTop(haut);
        haut += ligne->Height() + ligne->Margins().Top() + ligne->Margins().Bottom();
      }
    }
    EnableAlign();
  } catch (...) {
    FDispositionEnCours = false;
    throw;
  }
  FDispositionEnCours = false;
}

void TQLTelephonesEdit::AjusterTaille() {
  int32_t hauteur = FTitre->Height();
  int32_t largeur = 0;
  bool uneLigne = false;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    if (!ligne->Visible()) continue;
    uneLigne = true;
    hauteur += ligne->Height() + ligne->Margins().Top() + ligne->Margins().Bottom();
    largeur = std::max(largeur, ligne->LargeurNecessaire());
  }
  // With no row shown, the title alone gives the width.
  if (!uneLigne) largeur = FTitre->Width();
  // Sets only the dimensions that the alignment leaves free; under any other alignment, the size
  // is left as it is.
  switch (Align()) {
    case alNone: SetBounds(Left(), Top(), largeur, hauteur); break;
    case alTop:
    case alBottom: SetHeight(hauteur); break;
    case alLeft:
    case alRight: SetWidth(largeur); break;
    default: break;
  }
}

void TQLTelephonesEdit::DisposerSiNecessaire() {
  if (!FDispositionAFaire || FDispositionEnCours) return;
  // Cleared before the work, so that a request made during it stays pending for the next paint.
  FDispositionAFaire = false;
  Disposer();
  AjusterTaille();
}

void TQLTelephonesEdit::ChangeScale(int32_t M, int32_t D) {
  // Each row rescales itself, but their stacking and the editor's size must be computed again from
  // the new heights.
  TQLCustomSkinPanel::ChangeScale(M, D);
  DemanderDisposition();
}

void TQLTelephonesEdit::Paint() {
  // Comes before the inherited painting, so that the panel is drawn with its rows already up to
  // date.
  DisposerSiNecessaire();
  TQLCustomSkinPanel::Paint();
}

} // namespace Quorlin
