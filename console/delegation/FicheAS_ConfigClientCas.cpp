/*
 * Builds the dialog that edits how CAS users are matched to users of the base, and the frame that
 * shows those settings. A base dialog hosts a frame, sizes itself to it and carries "Valider" and
 * "Annuler"; the CAS dialog adds a copy of the loaded parameters and reaches the frame through
 * IGestionFrameConfigClientCas. The frame must be set before the parameters, since SetParametres
 * hands them only to a frame already present. Reading back starts from the kept copy and lets the
 * frame overwrite what it shows. "Valider" only sets the modal result, so the caller collects the
 * values with GetParametres.
 */
#include "console/delegation/FicheAS_ConfigClientCas.h"

#include "application/MessageSimple.h"
#include "console/delegation/ControlesFenetresDelegation.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KMarge = 8;
// Also the client height of the dialog while it hosts no frame.
constexpr int32_t KHauteurBoutons = 38;
// The combo's items, in order.
constexpr int32_t KItemIdentite = 0;
constexpr int32_t KItemAccesRefuse = 1;


} // namespace

// --- The dialog ---

TFicheIdentificationUtilisateursDelegation::TFicheIdentificationUtilisateursDelegation(TComponent* AOwner,
                                                                                       const char16_t* ANom)
    : TQLSkinForm(AOwner, 1) {
  SetName(ANom);
  SetCaption(Res(RS_IdentificationUtilisateurs));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(440);
  SetClientHeight(KHauteurBoutons);
  FPanneauBoutons = PanneauDeFiche(this, this, u"pnlBoutons", alBottom, KHauteurBoutons);
  // Both buttons are created at left 0; SetFrameConfiguration places them once the width is known.
  FBtnAnnuler = ControleDeFiche<TQLButton>(this, FPanneauBoutons, u"btnAnnuler", 0, 8, 75, 22);
  FBtnAnnuler->SetCaption(Res(FicheAS_ConfigClientCas_RS_Annuler));
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  // Escape then acts as a click on "Annuler".
  FBtnAnnuler->SetCancel(true);
  FBtnValider = ControleDeFiche<TQLButton>(this, FPanneauBoutons, u"btnValider", 0, 8, 75, 22);
  FBtnValider->SetCaption(Res(FicheAS_ConfigClientCas_RS_Valider));
  // Valider is virtual, so the click runs the check of the derived dialog.
  FBtnValider->OnClick = [this](TObjet*) { Valider(); };
}

// The hosted frame is not told: its own SetLectureSeule must be called as well.
void TFicheIdentificationUtilisateursDelegation::SetLectureSeule(bool ALectureSeule) {
  FLectureSeule = ALectureSeule;
  FBtnValider->SetEnabled(!ALectureSeule);
}

// A null frame is recorded but leaves the size and the buttons as they were. With the 424 x 232
// CAS frame the client area becomes 440 x 286 (232 + 16 + 38), "Valider" goes to 440 - 8 - 75 =
// 357 and "Annuler" to 357 - 6 - 75 = 276.
void TFicheIdentificationUtilisateursDelegation::SetFrameConfiguration(TControl* AFrame) {
  FFrame = AFrame;
  if (!FFrame) return;
  if (auto* w = dynamic_cast<TWinControl*>(FFrame)) w->SetParent(this);
  SetClientWidth(FFrame->Width() + 2 * KMarge);
  SetClientHeight(FFrame->Height() + 2 * KMarge + KHauteurBoutons);
  FFrame->SetBounds(KMarge, KMarge, FFrame->Width(), FFrame->Height());
  // Placed from the right edge, so this must follow SetClientWidth, and "Annuler" must follow
  // "Valider".
  FBtnValider->SetLeft(ClientWidth() - KMarge - FBtnValider->Width());
  FBtnAnnuler->SetLeft(FBtnValider->Left() - 6 - FBtnAnnuler->Width());
}

TFicheAS_ConfigClientCas::TFicheAS_ConfigClientCas(TComponent* AOwner)
    : TFicheIdentificationUtilisateursDelegation(AOwner, u"FicheAS_ConfigClientCas") {}

void TFicheAS_ConfigClientCas::SetFrameConfiguration(TControl* AFrame) {
  // The same object is seen two ways: as a control by the base class, for its placing, and through
  // its interface here, for its values. A frame without the interface is still displayed, but
  // takes no part in loading, reading or checking.
  FGestionFrame = Supports<IGestionFrameConfigClientCas>(dynamic_cast<IInterface*>(AFrame));
  TFicheIdentificationUtilisateursDelegation::SetFrameConfiguration(AFrame);
}

// FCharge is false while the frame is filled, which mutes SurModificationParametre. It must be
// true again before the last line, whose single call sets the enabling from the values the frame
// now holds.
void TFicheAS_ConfigClientCas::SetParametres(const TypeParamAuthCas& AParametres) {
  FCharge = false;
  FParametres = AParametres;
  if (FGestionFrame) FGestionFrame->SetParametres(AParametres);
  FCharge = true;
  SurModificationParametre(this);
}

// Without a frame interface the parameters come back as they were loaded.
TypeParamAuthCas TFicheAS_ConfigClientCas::GetParametres() {
  TypeParamAuthCas r = FParametres;
  if (FGestionFrame) FGestionFrame->GetParametres(r, FParametres);
  return r;
}

void TFicheAS_ConfigClientCas::SurModificationParametre(TObjet* ASender) {
  if (FCharge && FGestionFrame) FGestionFrame->SurModificationParametre(GetParametres(), ASender);
}

void TFicheAS_ConfigClientCas::Valider() {
  // The button is disabled in read-only mode, but this public method can also be called directly.
  if (LectureSeule()) return;
  String message;
  // With no frame interface there is nothing to check and the dialog is accepted. On a refusal the
  // modal result is not set, so the dialog stays open for a correction.
  if (!FGestionFrame || FGestionFrame->VerifierParametres(message))
    SetModalResult(mrOk);
  else
    AfficherMessageErreur(message);
}

// --- The controller's frame ---

TFrameASConfigClientCasVN::TFrameASConfigClientCasVN(TComponent* AOwner) : THerite(AOwner) {
  SetName(u"FrameASConfigClientCasVN");
  SetBounds(0, 0, 424, 232);
  FGroupBoxAttributLogin = ControleDeFiche<TQLGroupBox>(this, this, u"GroupBoxAttributLogin", 0, 0, 424, 78);
  FGroupBoxAttributLogin->SetCaption(Res(RS_DefinitionIdentifiantCommun));
  FRbSubject = ControleDeFiche<TQLRadioButton>(this, FGroupBoxAttributLogin, u"rbSubject", 10, 22, 400, 20);
  FRbSubject->SetCaption(Res(RS_UtiliserSubject));
  FRbAttributLogin = ControleDeFiche<TQLRadioButton>(this, FGroupBoxAttributLogin, u"rbAttributLogin", 10, 48, 160, 20);
  FRbAttributLogin->SetCaption(Res(RS_UtiliserAttribut));
  FRbAttributLogin->SetCheckedSansOnClick(true);
  FEdNomAttributLogin = ControleDeFiche<TQLEdit>(this, FGroupBoxAttributLogin, u"edNomAttributLogin", 176, 47, 236, 21);
  // Attached after the edit is created, because the handler uses it. Both buttons need it, as
  // choosing either one changes whether the attribute name can be typed.
  FRbSubject->OnClick = [this](TObjet*) { RbNomAttributLoginClick(); };
  FRbAttributLogin->OnClick = [this](TObjet*) { RbNomAttributLoginClick(); };

  FGroupBoxPremiereConnexion =
      ControleDeFiche<TQLGroupBox>(this, this, u"GroupBoxPremiereConnexion", 0, 86, 424, 146);
  FGroupBoxPremiereConnexion->SetCaption(Res(RS_ReconnaissancePremiereConnexion));
  FComboPremiereConnexion =
      ControleDeFiche<TQLComboBox>(this, FGroupBoxPremiereConnexion, u"ComboPremiereConnexion", 10, 22, 402, 21);
  FComboPremiereConnexion->SetStyle(csDropDownList);
  // Added in the order of KItemIdentite and KItemAccesRefuse: the code compares positions, not
  // captions.
  FComboPremiereConnexion->AddItem(Res(RS_AvecIdentite));
  FComboPremiereConnexion->AddItem(Res(RS_AvecIdentifiantCas));
  FComboPremiereConnexion->OnChange = [this](TObjet*) { ComboPremiereConnexionChange(); };
  // The two panels share one place; only one is shown.
  FPanelInfoAuth = ControleDeFiche<TQLSkinPanel>(this, FGroupBoxPremiereConnexion, u"PanelInfoAuth", 10, 50, 402, 86);
  FPanelAccesRefuse =
      ControleDeFiche<TQLSkinPanel>(this, FGroupBoxPremiereConnexion, u"PanelAccesRefuse", 10, 50, 402, 86);
  FGroupBoxAutresAttributs = ControleDeFiche<TQLGroupBox>(this, FPanelInfoAuth, u"GroupBoxAutresAttributs", 0, 0, 402, 84);
  FGroupBoxAutresAttributs->SetCaption(Res(RS_AttributsCasUtilises));
  FLbNomAttributNom = EtiquetteDelegation(this, FGroupBoxAutresAttributs, u"lbNomAttributNom", 10, 26, 80, Res(RS_Nom));
  FEdNomAttributNom = ControleDeFiche<TQLEdit>(this, FGroupBoxAutresAttributs, u"edNomAttributNom", 96, 22, 294, 21);
  FLbNomAttributPrenom = EtiquetteDelegation(this, FGroupBoxAutresAttributs, u"lbNomAttributPrenom", 10, 54, 80, Res(RS_Prenom));
  FEdNomAttributPrenom =
      ControleDeFiche<TQLEdit>(this, FGroupBoxAutresAttributs, u"edNomAttributPrenom", 96, 50, 294, 21);
  FLbInfoAccesRefuse = EtiquetteDelegation(this, FPanelAccesRefuse, u"lbInfoAccesRefuse", 0, 4, 402, Res(RS_InfoAccesRefuse));
  FLbInfoAccesRefuse->SetWordWrap(true);
  FLbInfoAccesRefuse->SetHeight(40);
  ActualiserPanneaux();
}

void TFrameASConfigClientCasVN::ActualiserPanneaux() {
  const int32_t item = FComboPremiereConnexion->ItemIndex();
  // With nothing selected both panels keep their present visibility.
  if (item < 0) return;
  FPanelInfoAuth->SetVisible(item == KItemIdentite);
  FPanelAccesRefuse->SetVisible(item == KItemAccesRefuse);
}

void TFrameASConfigClientCasVN::ComboPremiereConnexionChange() {
  // Stays true until the next SetParametres, even if the administrator comes back to the first
  // item shown; the mode is then taken from the item.
  FComboModifie = true;
  ActualiserPanneaux();
}

void TFrameASConfigClientCasVN::RbNomAttributLoginClick() {
  FEdNomAttributLogin->SetEnabled(!FLectureSeule && FRbAttributLogin->GetChecked());
}

void TFrameASConfigClientCasVN::SetParametres(const TypeParamAuthCas& AParametres) {
  // Any mode but mpcChercherParIdentite shows the second item, including modes the combo does not
  // offer. Such a mode is not lost, since GetParametres ignores the item while FComboModifie is
  // false.
  FComboPremiereConnexion->SetItemIndex(
      AParametres.ModePremiereConnexion == TypeModePremiereConnexion::mpcChercherParIdentite ? KItemIdentite
                                                                                             : KItemAccesRefuse);
  // Cleared after the index is set, so that a load never counts as the administrator's choice.
  FComboModifie = false;
  ActualiserPanneaux();
  // Set without the click handler; the login edit's enabling comes from SurModificationParametre,
  // which the dialog calls after the load.
  FRbAttributLogin->SetCheckedSansOnClick(AParametres.UtiliserAttributLogin);
  FRbSubject->SetCheckedSansOnClick(!AParametres.UtiliserAttributLogin);
  FEdNomAttributLogin->SetText(AParametres.NomAttribut(TypeAttributUtilisateurCas::aucLogin));
  FEdNomAttributNom->SetText(AParametres.NomAttribut(TypeAttributUtilisateurCas::aucNom));
  FEdNomAttributPrenom->SetText(AParametres.NomAttribut(TypeAttributUtilisateurCas::aucPrenom));
}

void TFrameASConfigClientCasVN::GetParametres(TypeParamAuthCas& AParametres, const TypeParamAuthCas& ASource) {
  // Copied first, so that the fields this frame does not show keep their loaded values.
  AParametres = ASource;
  // The mode changes only with the administrator's choice.
  if (FComboModifie) {
    if (FComboPremiereConnexion->ItemIndex() == KItemIdentite)
      AParametres.ModePremiereConnexion = TypeModePremiereConnexion::mpcChercherParIdentite;
    else if (FComboPremiereConnexion->ItemIndex() == KItemAccesRefuse)
      AParametres.ModePremiereConnexion = TypeModePremiereConnexion::mpcRefuserAcces;
  }
  AParametres.UtiliserAttributLogin = FRbAttributLogin->GetChecked();
  // The name is read even when the subject is chosen, so switching to the subject does not erase
  // it.
  AParametres.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)] = FEdNomAttributLogin->Text();
  AParametres.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucNom)] = FEdNomAttributNom->Text();
  AParametres.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucPrenom)] = FEdNomAttributPrenom->Text();
}

void TFrameASConfigClientCasVN::SurModificationParametre(const TypeParamAuthCas& AParametres, TObjet*) {
  FEdNomAttributLogin->SetEnabled(!FLectureSeule && AParametres.UtiliserAttributLogin);
}

bool TFrameASConfigClientCasVN::VerifierParametres(String& AMessage) {
  // This frame refuses nothing, so "Valider" in the dialog leads to mrOk.
  AMessage.clear();
  return true;
}

void TFrameASConfigClientCasVN::SetLectureSeule(bool ALectureSeule) {
  // Kept as well as applied, because the radio buttons' handler and SurModificationParametre read
  // it before they enable the login edit.
  FLectureSeule = ALectureSeule;
  for (TControl* c : std::initializer_list<TControl*>{
           FGroupBoxAttributLogin, FRbSubject, FRbAttributLogin, FEdNomAttributLogin, FGroupBoxPremiereConnexion,
           FComboPremiereConnexion, FPanelInfoAuth, FGroupBoxAutresAttributs, FLbNomAttributNom, FEdNomAttributNom,
           FLbNomAttributPrenom, FEdNomAttributPrenom, FPanelAccesRefuse, FLbInfoAccesRefuse})
    c->SetEnabled(!ALectureSeule);
}

} // namespace Quorlin
