/*
 * Holds two modal windows and the functions that run them: one collects the name, login and
 * password of a new user, the other asks for a login and password to identify someone. Each
 * function creates its window, fills it, shows it and copies the fields out only when it ends with
 * mrOk, before the window is freed. The first window checks the password against the rule list
 * from ContraintesMotDePasse; the second only refuses blank entries. Neither verifies an account:
 * the typed values go back to the caller.
 */
#include "console/settings/DialoguesIdentification.h"

#include "application/MessageSimple.h"
#include "console/core/ComposantsFiches.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "foundation/FinDePortee.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Shared by labels and fields, which start at 8. Containers are 16 wider, 256 in all, which leaves
// 8 on each side.
constexpr int32_t KLargeurChamps = 240;

TQLLabel* EtiquetteIdentification(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, 8, AHaut, KLargeurChamps, 15);
}

// Nothing but blanks and control characters.
bool EstVide(const String& ATexte) { return Trim(ATexte).empty(); }

} // namespace

// --- TFicheCreationNouvelUtilisateur -----------------------------------------------

TFicheCreationNouvelUtilisateur::TFicheCreationNouvelUtilisateur(TComponent* AOwner,
                                                                 TypeOptionsGenerationMotDePasse AOptions,
                                                                 int32_t ATailleMin)
    : TQLSkinForm(AOwner, 1), FOptions(AOptions), FTailleMin(ATailleMin) {
  // Captions of labels and buttons are set by Initialiser, and the rule list is created by
  // Preparer on showing, so the window is not complete after construction.
  SetName(u"FicheCreationNouvelUtilisateur");
  SetCaption(Res(DialoguesIdentification_RS_Connexion));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  FPanelBouton = PanneauDeFiche(this, this, u"PanelBouton", alBottom, 34);
  FPanelMotDePasse = PanneauDeFiche(this, this, u"PanelMotDePasse", alLeft, 0);
  FPanelMotDePasse->SetWidth(KLargeurChamps + 16);
  FPanelMessages = PanneauDeFiche(this, this, u"PanelMessages", alClient, 0);
  // Sits at the top of the same panel as the fields and stays hidden unless Initialiser gets an
  // explanation; it then moves the fields down to make room.
  FLabelExplication = EtiquetteIdentification(this, FPanelMotDePasse, u"LabelExplication", 4);
  FLabelExplication->SetWordWrap(true);
  FLabelExplication->SetVisible(false);
  // The five pairs follow one pattern: a field is 17 below its label, and the next label 44 below
  // the previous one, from 8 to 184. Preparer relies on the last pair being the lowest.
  FLabelNom = EtiquetteIdentification(this, FPanelMotDePasse, u"LabelNom", 8);
  FEditNom = ChampMotDePasse(this, FPanelMotDePasse, u"EditNom", 25, KLargeurChamps, false);
  FLabelPrenom = EtiquetteIdentification(this, FPanelMotDePasse, u"LabelPrenom", 52);
  FEditPrenom = ChampMotDePasse(this, FPanelMotDePasse, u"EditPrenom", 69, KLargeurChamps, false);
  FLabelLogin = EtiquetteIdentification(this, FPanelMotDePasse, u"LabelLogin", 96);
  FEditLogin = ChampMotDePasse(this, FPanelMotDePasse, u"EditLogin", 113, KLargeurChamps, false);
  FLblMotDePasse = EtiquetteIdentification(this, FPanelMotDePasse, u"LblMotDePasse", 140);
  FEditMotDePasse = ChampMotDePasse(this, FPanelMotDePasse, u"EditMotDePasse", 157, KLargeurChamps, true);
  FLblConfirmationMDP = EtiquetteIdentification(this, FPanelMotDePasse, u"LblConfirmationMDP", 184);
  FEditMotDePasseConf = ChampMotDePasse(this, FPanelMotDePasse, u"EditMotDePasseConf", 201, KLargeurChamps, true);
  for (TQLEdit* e : {FEditNom, FEditPrenom, FEditLogin, FEditMotDePasse, FEditMotDePasseConf})
    e->OnChange = [this](TObjet*) { EditChange(); };
  // Right to left: Valider at the edge, Annuler beside it.
  FBtnOK = BoutonDeFiche(this, FPanelBouton, u"BtnOK", alRight, TRect{4, 6, 8, 6});
  FBtnCancel = BoutonDeFiche(this, FPanelBouton, u"BtnCancel", alRight, TRect{4, 6, 4, 6});
  FBtnOK->OnClick = [this](TObjet*) {
    // mrOk first, then the checks, which can put mrNone back; the other order would let a refused
    // entry close the window.
    SetModalResult(mrOk);
    BtnOKClick();
  };
  FBtnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  // Lets the Escape key act as Annuler.
  FBtnCancel->SetCancel(true);
}

// Call it once, before the window is shown and before the fields are filled. The shift of the
// fields is relative, so a second call with an explanation would move them down again.
void TFicheCreationNouvelUtilisateur::Initialiser(const String& AExplication,
                                                  IInformationApplication* AInformationApplication) {
  FLabelNom->SetCaption(Res(DialoguesIdentification_RS_Nom));
  FLabelPrenom->SetCaption(Res(DialoguesIdentification_RS_Prenom));
  FLabelLogin->SetCaption(Res(DialoguesIdentification_RS_IdentifiantConnexion));
  FLblMotDePasse->SetCaption(Format(Res(DialoguesIdentification_RS_SaisieMotDePasse_D), {FTailleMin}));
  FLblConfirmationMDP->SetCaption(Res(DialoguesIdentification_RS_ConfirmationMotDePasse));
  FBtnOK->SetCaption(Res(DialoguesIdentification_RS_Valider));
  FBtnCancel->SetCaption(Res(DialoguesIdentification_RS_Annuler));
  if (AInformationApplication) {
    // Only created here. Its place depends on where the confirmation field ends up, so Preparer
    // sets it later.
    FLabelLien = Nouveau<TLabelLienPolitiqueMdP>(this, AInformationApplication);
    FLabelLien->SetParent(FPanelMotDePasse);
  }
  // EditChange turns the button on again. Fields filled before this line would leave it off until
  // the next change.
  FBtnOK->SetEnabled(false);
  // With the widths given at construction this is 240 + 256 + 10 = 506. The left panel takes 256
  // and leaves 250 to the panel that holds the rule list.
  SetClientWidth(FLblConfirmationMDP->Width() + FPanelMotDePasse->Width() + 10);
  if (!AExplication.empty()) {
    FLabelExplication->SetCaption(AExplication);
    // Caption and automatic size come before the height is read, because the shift depends on the
    // wrapped text. For a height of 30 the shift is 38: LabelNom goes from 8 to 46 and EditNom
    // from 25 to 63.
    FLabelExplication->SetAutoSize(true);
    FLabelExplication->SetVisible(true);
    // The fields go below the explanation.
    const int32_t decalage = FLabelExplication->Height() + 8;
    for (TControl* c : std::initializer_list<TControl*>{FLabelNom, FEditNom, FLabelPrenom, FEditPrenom, FLabelLogin,
                                                        FEditLogin, FLblMotDePasse, FEditMotDePasse,
                                                        FLblConfirmationMDP, FEditMotDePasseConf})
      c->SetTop(c->Top() + decalage);
  }
}

void TFicheCreationNouvelUtilisateur::Preparer() {
  // The list's existence marks the work as done, so DoShow and BtnOKClick can both call this and
  // only the first call has an effect.
  if (FViewer) return;
  // The gap between the last label and its field is reused between that field and the link. With
  // the sizes given at construction it is 201 - (184 + 15) = 2.
  const int32_t ecart = FEditMotDePasseConf->Top() - (FLblConfirmationMDP->Top() + FLblConfirmationMDP->Height());
  int32_t bas = FEditMotDePasseConf->Top() + FEditMotDePasseConf->Height() + 8;
  if (FLabelLien) {
    FLabelLien->SetLeft(FEditMotDePasseConf->Left());
    // bas already includes a bottom margin of 8, which is taken off before the gap is added.
    // Starting from 201 + 21 + 8 = 230, the link goes to 224; if it is 15 high, bas becomes 247.
    FLabelLien->SetTop(bas - 8 + ecart);
    bas = FLabelLien->Top() + FLabelLien->Height() + 8;
  }
  // Both flags are false, as in BtnOKClick, so no line about forbidden strings or the current
  // password is shown.
  FViewer = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(FPanelMessages, FTailleMin, FOptions, false,
                                                                        false);
  FViewer->SetAlign(alTop);
  // The taller of the two columns decides: with bas at 247, a list 150 high and a button panel of
  // 34, the client height is 281.
  SetClientHeight(std::max(bas, FViewer->Height()) + FPanelBouton->Height());
}

void TFicheCreationNouvelUtilisateur::DoShow() {
  // Runs before the inherited DoShow so that the list and the final height are ready when the
  // window appears.
  Preparer();
  TQLSkinForm::DoShow();
  if (FEditNom->CanFocus()) FEditNom->SetFocus();
}

// Names and login lose their outer blanks, in line with EditChange, which judges them after
// trimming. The password is returned as typed.
String TFicheCreationNouvelUtilisateur::GetNom() const { return Trim(FEditNom->Text()); }
String TFicheCreationNouvelUtilisateur::GetPrenom() const { return Trim(FEditPrenom->Text()); }
String TFicheCreationNouvelUtilisateur::GetLogin() const { return Trim(FEditLogin->Text()); }
String TFicheCreationNouvelUtilisateur::GetMotDePasse() const { return FEditMotDePasse->Text(); }

// The password and its confirmation must be the same text, blanks
// included: what is checked is what is sent.
void TFicheCreationNouvelUtilisateur::EditChange() {
  const String motDePasse = FEditMotDePasse->Text();
  // The login needs two characters after trimming: " a " counts as one and keeps the button off.
  // The password rules are not tested here, so the button can be active for a password that
  // BtnOKClick then refuses.
  FBtnOK->SetEnabled(!EstVide(FEditNom->Text()) && !EstVide(FEditPrenom->Text()) &&
                     Trim(FEditLogin->Text()).size() >= 2 && !EstVide(motDePasse) &&
                     motDePasse == FEditMotDePasseConf->Text());
}

void TFicheCreationNouvelUtilisateur::BtnOKClick() {
  const String motDePasse = FEditMotDePasse->Text();
  // The state of the button stands for the conditions on names and login, while those on the
  // password are tested again directly.
  if (!FBtnOK->Enabled() || motDePasse != FEditMotDePasseConf->Text() || EstVide(motDePasse)) {
    SetModalResult(mrNone);
    return;
  }
  // Makes sure the list exists if this is called before the window has been shown, so a failed
  // rule can be marked.
  Preparer();
  if (!TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(FTailleMin, FOptions, motDePasse, {}, false, false,
                                                               FViewer))
    SetModalResult(mrNone);
}

bool SaisirNouvelUtilisateur(const String& ACaption, const String& AExplication,
                             TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                             IInformationApplication* AInformationApplication, String& ANom, String& APrenom,
                             String& ALogin, String& AMotDePasse) {
  // The four text parameters work both ways: they fill the fields at the start and receive the
  // entries on mrOk. After a cancel they keep the caller's values.
  auto* fiche = Nouveau<TFicheCreationNouvelUtilisateur>(nullptr, AOptions, ATailleMin);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->SetCaption(ACaption.empty() ? Res(DialoguesIdentification_RS_CreationPremierSuperAdministrateur) : ACaption);
  fiche->Initialiser(AExplication, AInformationApplication);
  // Filled after Initialiser, which turns the button off: a state worked out by EditChange from
  // these texts is then not undone.
  fiche->EditNom()->SetText(ANom);
  fiche->EditPrenom()->SetText(APrenom);
  fiche->EditLogin()->SetText(ALogin);
  fiche->EditMotDePasse()->SetText(AMotDePasse);
  // A password supplied by the caller goes into both fields, so they agree from the start.
  fiche->EditMotDePasseConf()->SetText(AMotDePasse);
  if (fiche->ShowModal() != mrOk) return false;
  ANom = fiche->GetNom();
  APrenom = fiche->GetPrenom();
  ALogin = fiche->GetLogin();
  AMotDePasse = fiche->GetMotDePasse();
  return true;
}

// --- TDlgVerificationMDP -------------------------------------------------------------

TDlgVerificationMDP::TDlgVerificationMDP(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"DlgVerificationMDP");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeurChamps + 16);
  FLUserName = EtiquetteIdentification(this, this, u"LUserName", 8);
  FPUserName = ChampMotDePasse(this, this, u"PUserName", 25, KLargeurChamps, false);
  // Shares its top of 52 with Label1. It stays hidden until AfficherExplication gives each its own
  // place.
  FLabelExplication = EtiquetteIdentification(this, this, u"LabelExplication", 52);
  FLabelExplication->SetWordWrap(true);
  FLabelExplication->SetVisible(false);
  FLabel1 = EtiquetteIdentification(this, this, u"Label1", 52);
  FEditMotDePasse = ChampMotDePasse(this, this, u"EditMotDePasse", 69, KLargeurChamps, true);
  FPanelBouton = PanneauDeFiche(this, this, u"PanelBouton", alBottom, 34);
  // Right to left: Valider at the edge, Annuler beside it.
  FBtnOK = BoutonDeFiche(this, FPanelBouton, u"BtnOK", alRight, TRect{4, 6, 8, 6});
  FBtnCancel = BoutonDeFiche(this, FPanelBouton, u"BtnCancel", alRight, TRect{4, 6, 4, 6});
  // The same height as AfficherExplication gives with a login and no explanation: 52 + 46 = 98
  // above the button panel.
  SetClientHeight(98 + FPanelBouton->Height());
  FPUserName->SetMaxLength(128);
  // Unlike in the window above, the handler does not set mrOk itself: BtnOKClick does so once both
  // entries are accepted.
  FBtnOK->OnClick = [this](TObjet*) { BtnOKClick(); };
  FBtnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnOK->SetDefault(true);
  FBtnCancel->SetCancel(true);
  // Enter in the login goes on to the password; there it validates.
  FPUserName->OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState) {
    if (AKey != 13 || !FEditMotDePasse->CanFocus()) return;
    // Marks the key as handled, so Enter only moves the focus. When the password field cannot take
    // the focus, the key is left as it was.
    AKey = 0;
    FEditMotDePasse->SetFocus();
  };
  // A click on the buttons ends any input in place first.
  for (TQLButton* b : {FBtnOK, FBtnCancel})
    b->OnMouseDown = [](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
      TSingletonGestionSaisies::SortirSiEnSaisie(false);
    };
  SetCaption(Res(DialoguesIdentification_RS_Connexion));
}

void TDlgVerificationMDP::AfficherExplication(bool AAvecLogin, const String& AExplication) {
  FLUserName->SetVisible(AAvecLogin);
  FPUserName->SetVisible(AAvecLogin);
  const bool avecExplication = !AExplication.empty();
  FLabelExplication->SetVisible(avecExplication);
  // Places are worked out from fixed starting points, so this can be called again with other
  // arguments. With a login and an explanation 30 high, haut goes from 52 to 88 and the password
  // field to 105. With neither, Label1 is at 8 and the field at 25.
  int32_t haut = AAvecLogin ? 52 : 8;
  if (avecExplication) {
    FLabelExplication->SetCaption(AExplication);
    // The size must follow the new caption before the height is read, or the password field would
    // be placed by the old text.
    FLabelExplication->SetAutoSize(true);
    FLabelExplication->SetTop(haut);
    haut += FLabelExplication->Height() + 6;
  }
  FLabel1->SetTop(haut);
  FEditMotDePasse->SetTop(haut + 17);
  SetClientHeight(haut + 46 + FPanelBouton->Height());
}

void TDlgVerificationMDP::AutoriserSaisie() {
  // Covers the window itself as well as its controls. The login field is not in the list, so its
  // own state is left alone here and in InterdireSaisie.
  for (TControl* c : std::initializer_list<TControl*>{FBtnOK, FBtnCancel, FEditMotDePasse, this}) c->SetEnabled(true);
}

void TDlgVerificationMDP::InterdireSaisie() {
  for (TControl* c : std::initializer_list<TControl*>{FBtnOK, FBtnCancel, FEditMotDePasse, this}) c->SetEnabled(false);
}

// Login and password are both returned as typed, outer blanks included.
String TDlgVerificationMDP::GetLoginSaisi() const { return FPUserName->Text(); }
String TDlgVerificationMDP::GetMotDePasseSaisi() const { return FEditMotDePasse->Text(); }

void TDlgVerificationMDP::DoShow() {
  FLabel1->SetCaption(Res(DialoguesIdentification_RS_MotDePasse) + u" :");
  FBtnOK->SetCaption(Res(DialoguesIdentification_RS_Valider));
  FBtnCancel->SetCaption(Res(DialoguesIdentification_RS_Annuler));
  FLUserName->SetCaption(Res(DialoguesIdentification_RS_IdentifiantConnexion) + u" :");
  // An accepted entry leaves the controls disabled, so showing the same window again needs this.
  // It comes before the focus is set, since a disabled field cannot take it.
  AutoriserSaisie();
  TQLSkinForm::DoShow();
  if (FEditInitial && FEditInitial->CanFocus()) FEditInitial->SetFocus();
  // The choice of first field holds for one showing only and must be made again by
  // AffecterEditInitial before the next.
  FEditInitial = nullptr;
}

void TDlgVerificationMDP::BtnOKClick() {
  // The login is required only when its field is shown, so a window asking for the password alone
  // gets past this test. A blank entry gives a message and the focus, and leaves the modal result
  // alone, so the window stays open.
  if (FPUserName->Visible() && EstVide(FPUserName->Text())) {
    AfficherMessageInformation(Res(DialoguesIdentification_RS_IdentifiantObligatoire));
    if (FPUserName->CanFocus()) FPUserName->SetFocus();
    return;
  }
  if (!EstVide(FEditMotDePasse->Text())) {
    SetModalResult(mrOk);
    // The entry is accepted, so nothing more can be typed or clicked while the window closes.
    InterdireSaisie();
    return;
  }
  AfficherMessageInformation(Res(DialoguesIdentification_RS_MotDePasseObligatoire));
  if (FEditMotDePasse->CanFocus()) FEditMotDePasse->SetFocus();
}

bool SaisirIdentification(const String& ACaption, const String& AExplication, const String& ALogin,
                          String& ALoginSaisi, String& AMotDePasseSaisi) {
  // Cleared first, so a cancel leaves both results empty. ALogin must not be the same variable as
  // ALoginSaisi, because it is read after this point.
  ALoginSaisi.clear();
  AMotDePasseSaisi.clear();
  auto* dlg = Nouveau<TDlgVerificationMDP>(nullptr);
  TFinDePortee liberer([dlg] { dlg->Free(); });
  dlg->SetCaption(ACaption.empty() ? Res(DialoguesIdentification_RS_Identification) : ACaption);
  dlg->AfficherExplication(true, AExplication);
  if (!ALogin.empty()) dlg->PUserName()->SetText(ALogin);
  dlg->PUserName()->SetEnabled(true);
  dlg->EditMotDePasse()->SetText(String());
  // With a known login the focus starts on the password, otherwise on the login. DoShow applies
  // the choice, so it has to be made before ShowModal.
  dlg->AffecterEditInitial(ALogin.empty() ? static_cast<TWinControl*>(dlg->PUserName()) : dlg->EditMotDePasse());
  dlg->AutoriserSaisie();
  if (dlg->ShowModal() != mrOk) return false;
  // Read before the return, while the window still exists: liberer frees it when the function
  // ends.
  ALoginSaisi = dlg->GetLoginSaisi();
  AMotDePasseSaisi = dlg->GetMotDePasseSaisi();
  return true;
}

} // namespace Quorlin
