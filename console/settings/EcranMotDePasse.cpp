/*
 * Builds and runs the modal window in which the connected user changes their own password. The
 * constructor lays out the controls; Preparer, run once at the first show, reads the user, the
 * login and the password policy and creates the rules viewer. Each edit change recomputes whether
 * Valider is enabled, and Enter walks down the edits before validating. Validation checks the
 * current password, then the confirmation, then the policy, and only then asks the user service to
 * store the new password. A refusal leaves the window open, except when the tries for the current
 * password run out.
 */
#include "console/settings/EcranMotDePasse.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "console/core/ComposantsFiches.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <algorithm>

namespace Quorlin {

namespace {

// In 96-dpi units, shared by labels and edits; the left panel adds 16, 8 of it being the left
// margin of the labels.
constexpr int32_t KLargeurEcranMdp = 200;

// Passes a null manager on as a null base, so callers have one pointer to test.
TBaseXiUTI* BaseDe(IGestionBaseUtilisateurs* AGestion) { return AGestion ? AGestion->BaseXiUTI() : nullptr; }

} // namespace

TEcranMotDePasse::TEcranMotDePasse(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase)
    : TQLSkinForm(AOwner, 1), FGestionBase(AGestionBase) {
  SetName(u"EcranMotDePasse");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  FPanel4 = PanneauDeFiche(this, this, u"Panel4", alBottom, 34);
  FPanel3 = PanneauDeFiche(this, this, u"Panel3", alLeft, 0);
  FPanel3->SetWidth(KLargeurEcranMdp + 16);
  FPanelMessages = PanneauDeFiche(this, this, u"PanelMessages", alClient, 0);
  FLUserName = ControleDeFiche<TQLLabel>(this, FPanel3, u"LUserName", 8, 8, KLargeurEcranMdp, 15);
  FPUserName = ChampMotDePasse(this, FPanel3, u"PUserName", 25, KLargeurEcranMdp, false);
  FLOldPassword = ControleDeFiche<TQLLabel>(this, FPanel3, u"LOldPassword", 8, 52, KLargeurEcranMdp, 15);
  FPOldPassword = ChampMotDePasse(this, FPanel3, u"POldPassword", 69, KLargeurEcranMdp, true);
  FLNewPassword = ControleDeFiche<TQLLabel>(this, FPanel3, u"LNewPassword", 8, 96, KLargeurEcranMdp, 15);
  FPNewPassword = ChampMotDePasse(this, FPanel3, u"PNewPassword", 113, KLargeurEcranMdp, true);
  FLConfirmation = ControleDeFiche<TQLLabel>(this, FPanel3, u"LConfirmation", 8, 140, KLargeurEcranMdp, 15);
  FPConfirmation = ChampMotDePasse(this, FPanel3, u"PConfirmation", 157, KLargeurEcranMdp, true);
  // Right to left: Valider at the edge, Annuler beside it.
  FBValider = BoutonDeFiche(this, FPanel4, u"BValider", alRight, TRect{4, 6, 8, 6});
  FBAnnuler = BoutonDeFiche(this, FPanel4, u"BAnnuler", alRight, TRect{4, 6, 4, 6});
  // Stays disabled until ControlerEtatEdition finds a matching, non-blank new password.
  FBValider->SetEnabled(false);
  FBAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBValider->OnClick = [this](TObjet*) { BValiderClick(); };
  for (TQLEdit* e : {FPUserName, FPOldPassword, FPNewPassword, FPConfirmation}) {
    e->OnChange = [this](TObjet*) { ControlerEtatEdition(); };
    // The edit is captured by value because the loop variable changes; each handler must keep its
    // own edit for ToucheEntree.
    e->OnKeyPress = [this, e](TObjet*, char16_t& AKey) {
      if (AKey != 13) return;
      // Enter is consumed here so that the edit does not process it as well.
      AKey = 0;
      ToucheEntree(e);
    };
  }
  // The rules' column wide enough for each rule on one line.
  SetClientWidth(FPanel3->Width() + 290);
  // Before scaling the client area is 506 (216 + 290) by 224 (190 + 34).
  SetClientHeight(190 + FPanel4->Height());
  EchelonnerDepuis96Dpi();

  SetCaption(Res(EcranMotDePasse_RS_Titre));
  FLUserName->SetCaption(Res(EcranMotDePasse_RS_CodeUtilisateur));
  FLOldPassword->SetCaption(Res(EcranMotDePasse_RS_AncienMotDePasse));
  FLNewPassword->SetCaption(Res(EcranMotDePasse_RS_NouveauMotDePasse));
  FLConfirmation->SetCaption(Res(EcranMotDePasse_RS_Confirmation));
  FBAnnuler->SetCaption(Res(EcranMotDePasse_RS_Annuler));
  FBValider->SetCaption(Res(EcranMotDePasse_RS_Valider));
}

// Gives 0 when there is no base or nobody is connected.
uint32_t TEcranMotDePasse::NumeroUtilisateur() const {
  TBaseXiUTI* base = BaseDe(FGestionBase.Get());
  TQui* qui = base ? base->GetQui() : nullptr;
  return qui ? qui->GetNumeroArticle() : 0;
}

// Runs once: a second pass would create another link and viewer and give back the three tries.
void TEcranMotDePasse::Preparer() {
  if (FPrepare) return;
  FPrepare = true;
  TBaseXiUTI* base = BaseDe(FGestionBase.Get());
  TypeUtilisateur utilisateur;
  const bool connu = base && base->Utilisateur()->TryGetArticle(NumeroUtilisateur(), utilisateur);
  const String login = connu ? utilisateur.SecretAuthentification.Login.GetEnClair() : String();
  FPUserName->SetText(login);
  // A known login is shown but locked; the edit opens only when no login could be read.
  FPUserName->SetEnabled(login.empty());
  FPUserName->SetReadOnly(!login.empty());
  ControlerEtatEdition();
  FEssaisRestants = 3;
  TRef<IInformationApplication> information;
  TSingletonDictionnaireExtensions::TryGetExtension<IInformationApplication>(information);
  FLabelLien = LienPolitiqueSousBoutons(this, FPanel4, information.Get(), FLConfirmation->Left(), FBAnnuler->Top());
  // Done after the link is created in the same panel, so that the buttons stay above it where they
  // overlap.
  FBAnnuler->BringToFront();
  FBValider->BringToFront();
  if (base && base->PolitiqueSecurite()->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif))
    FPolitique = base->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  // Takes the same minimum length and options as the check in BValiderClick, so the rules shown
  // are the rules applied.
  FViewer = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
      FPanelMessages, FPolitique.TailleMinMotDePasse, FPolitique.OptionsGenerationMotDePasse, true, false);
  FViewer->SetAlign(alTop);
  // The window only grows here: a viewer shorter than the edits' column leaves the height
  // unchanged.
  SetClientHeight(std::max(ClientHeight(), FViewer->Height() + FPanel4->Height()));
}

void TEcranMotDePasse::DoShow() {
  // Must come before the focus choice, which depends on whether Preparer locked the login edit.
  Preparer();
  TQLSkinForm::DoShow();
  TQLEdit* focus = FPUserName->Enabled() ? FPUserName : FPOldPassword;
  if (focus->CanFocus()) focus->SetFocus();
}

// Every edit stays open: the current password is checked at validation.
void TEcranMotDePasse::ControlerEtatEdition() {
  const String nouveau = FPNewPassword->Text();
  // Trim serves only to refuse a blank entry such as three spaces; the comparison, and later the
  // storage, use the text with its spaces.
  FBValider->SetEnabled(!Trim(nouveau).empty() && nouveau == FPConfirmation->Text());
}

// A missing base or user record also gives false, so BValiderClick counts it as a wrong password.
bool TEcranMotDePasse::VerifierAncienMotDePasse(const String& AMotDePasse) const {
  TBaseXiUTI* base = BaseDe(FGestionBase.Get());
  TypeUtilisateur utilisateur;
  if (!base || !base->Utilisateur()->TryGetArticle(NumeroUtilisateur(), utilisateur)) return false;
  return utilisateur.SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(AMotDePasse));
}

void TEcranMotDePasse::ToucheEntree(TQLEdit* AEdit) {
  TQLEdit* suivant = nullptr;
  if (AEdit == FPUserName) suivant = FPOldPassword;
  else if (AEdit == FPOldPassword) suivant = FPNewPassword;
  else if (AEdit == FPNewPassword) suivant = FPConfirmation;
  // The first three edits only move the focus; Enter in the confirmation finds no next edit and
  // goes on to validation.
  if (suivant) {
    if (suivant->CanFocus()) suivant->SetFocus();
    return;
  }
  if (FBValider->Enabled()) BValiderClick();
  else AfficherMessageInformation(Res(EcranMotDePasse_RS_ConfirmationDifferente));
}

void TEcranMotDePasse::BValiderClick() {
  // Keeps the window open by default: each early return below relies on it.
  SetModalResult(mrNone);
  if (!VerifierAncienMotDePasse(FPOldPassword->Text())) {
    AfficherMessageInformation(Res(EcranMotDePasse_RS_MotDePasseActuelIncorrect));
    // Only a wrong current password uses up a try: 3 becomes 2, then 1, and the third failure
    // reaches 0 and cancels the window.
    if (--FEssaisRestants <= 0) SetModalResult(mrCancel);
    return;
  }
  const String nouveau = FPNewPassword->Text();
  if (nouveau != FPConfirmation->Text()) {
    AfficherMessageInformation(Res(EcranMotDePasse_RS_ConfirmationDifferente));
    return;
  }
  TBaseXiUTI* base = BaseDe(FGestionBase.Get());
  const uint32_t numero = NumeroUtilisateur();
  std::vector<String> interdites;
  TypeUtilisateur utilisateur;
  if (base && base->Utilisateur()->TryGetArticle(numero, utilisateur))
    interdites = {utilisateur.Nom, utilisateur.SecretAuthentification.Login.GetEnClair()};
  // Does nothing once the window has been shown; it guarantees that the policy and FViewer exist
  // before the check below.
  Preparer();
  const bool valide = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FPolitique.TailleMinMotDePasse, FPolitique.OptionsGenerationMotDePasse, nouveau, interdites, false, false,
      FViewer);
  // The viewer has just been updated with the result, so the return needs no message.
  if (!valide || Trim(nouveau).empty()) return;
  // The running publication's data server is not known to the console: 0.
  const uint32_t numeroServeur = 0;
  try {
    TRef<IServiceUtilisateur> service = base ? base->GetServiceUtilisateur() : nullptr;
    // Raised inside the try so that a missing service is reported in the same way as a refusal by
    // the service.
    if (!service) throw Exception(Res(EcranMotDePasse_RS_ModificationImpossible));
    service->AffecterMotDePassePersonnalise(numero, TypeMotDePasseOffusque::Create(nouveau), numeroServeur);
  } catch (const Exception& E) {
    // Refused: said, and the window stays for another try.
    AfficherMessageErreur(Res(EcranMotDePasse_RS_ModificationImpossible), E.Message());
    return;
  }
  // The next login needs the new password: the user is told it is stored.
  AfficherMessageInformation(Res(EcranMotDePasse_RS_MotDePasseModifie));
  // Reached only when the service has returned without an exception.
  SetModalResult(mrOk);
}

void ModifierMotDePasseUtilisateurConnecte(IGestionBaseUtilisateurs* AGestionBase) {
  auto* ecran = Nouveau<TEcranMotDePasse>(nullptr, AGestionBase);
  // The window has no owner, so this guard frees it, even when ShowModal raises.
  TFinDePortee liberer([ecran] { ecran->Free(); });
  ecran->ShowModal();
}

} // namespace Quorlin
