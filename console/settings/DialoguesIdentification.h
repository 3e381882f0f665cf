// The two small windows that ask for credentials: the creation of an
// account (the first super administrator of a controller) under the live
// password rules, and the login prompt.  Passwords are kept exactly as
// typed; a password of blanks only is refused.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

struct IInformationApplication;
class TLabelLienPolitiqueMdP;
class TQLButton;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;
class TViewerContraintesMDP;

QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_CreationPremierSuperAdministrateur,
             u"Création du premier super-administrateur")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Connexion, u"Connexion")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Identification, u"Identification")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Nom, u"Nom :")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Prenom, u"Prénom :")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_IdentifiantConnexion, u"Identifiant de connexion")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_SaisieMotDePasse_D,
             u"Saisie du mot de passe (au moins %d caractères ) :")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_ConfirmationMotDePasse,
             u"Confirmation du mot de passe :")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_MotDePasse, u"Mot de passe")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Valider, u"&Valider")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_Annuler, u"&Annuler")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_IdentifiantObligatoire,
             u"La saisie de votre identifiant est obligatoire")
QL_RESSOURCE(DialoguesIdentification, DialoguesIdentification_RS_MotDePasseObligatoire,
             u"La saisie du mot de passe est obligatoire")

class TFicheCreationNouvelUtilisateur : public TQLSkinForm {
  QL_CLASSE(TFicheCreationNouvelUtilisateur, TQLSkinForm)
public:
  TFicheCreationNouvelUtilisateur(TComponent* AOwner, TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin);
  void Initialiser(const String& AExplication, IInformationApplication* AInformationApplication);
  // The names and the login trimmed; the password as typed (the obfuscated
  // type would trim it).
  String GetNom() const;
  String GetPrenom() const;
  String GetLogin() const;
  String GetMotDePasse() const;

  TQLLabel* LabelExplication() const { return FLabelExplication; }
  TQLEdit* EditNom() const { return FEditNom; }
  TQLEdit* EditPrenom() const { return FEditPrenom; }
  TQLEdit* EditLogin() const { return FEditLogin; }
  TQLEdit* EditMotDePasse() const { return FEditMotDePasse; }
  TQLEdit* EditMotDePasseConf() const { return FEditMotDePasseConf; }
  TQLButton* BtnOK() const { return FBtnOK; }
  TViewerContraintesMDP* Viewer() const { return FViewer; }

  void EditChange();
  void BtnOKClick();
  // The window's layout and rule list, made once at its first show.
  void Preparer();

protected:
  void DoShow() override;

private:
  TypeOptionsGenerationMotDePasse FOptions;
  int32_t FTailleMin = 0;
  TQLSkinPanel* FPanelMotDePasse = nullptr;
  TQLSkinPanel* FPanelMessages = nullptr;
  TQLSkinPanel* FPanelBouton = nullptr;
  TQLLabel* FLabelExplication = nullptr;
  TQLLabel* FLabelNom = nullptr;
  TQLLabel* FLabelPrenom = nullptr;
  TQLLabel* FLabelLogin = nullptr;
  TQLLabel* FLblMotDePasse = nullptr;
  TQLLabel* FLblConfirmationMDP = nullptr;
  TQLEdit* FEditNom = nullptr;
  TQLEdit* FEditPrenom = nullptr;
  TQLEdit* FEditLogin = nullptr;
  TQLEdit* FEditMotDePasse = nullptr;
  TQLEdit* FEditMotDePasseConf = nullptr;
  TQLButton* FBtnOK = nullptr;
  TQLButton* FBtnCancel = nullptr;
  TViewerContraintesMDP* FViewer = nullptr;
  TLabelLienPolitiqueMdP* FLabelLien = nullptr;
};

// True when validated: the four values then hold what was typed; they are
// left unchanged otherwise.  An empty caption gives the first super
// administrator's.
bool SaisirNouvelUtilisateur(const String& ACaption, const String& AExplication,
                             TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                             IInformationApplication* AInformationApplication, String& ANom, String& APrenom,
                             String& ALogin, String& AMotDePasse);

class TDlgVerificationMDP : public TQLSkinForm {
  QL_CLASSE(TDlgVerificationMDP, TQLSkinForm)
public:
  explicit TDlgVerificationMDP(TComponent* AOwner);
  void AfficherExplication(bool AAvecLogin, const String& AExplication);
  void AffecterEditInitial(TWinControl* AEdit) { FEditInitial = AEdit; }
  void AutoriserSaisie();
  void InterdireSaisie();
  // As typed.
  String GetLoginSaisi() const;
  String GetMotDePasseSaisi() const;

  TQLEdit* PUserName() const { return FPUserName; }
  TQLEdit* EditMotDePasse() const { return FEditMotDePasse; }
  TQLLabel* LabelExplication() const { return FLabelExplication; }
  TQLButton* BtnOK() const { return FBtnOK; }
  TWinControl* EditInitial() const { return FEditInitial; }

  void BtnOKClick();

protected:
  void DoShow() override;

private:
  TQLLabel* FLabel1 = nullptr;
  TQLLabel* FLUserName = nullptr;
  TQLLabel* FLabelExplication = nullptr;
  TQLEdit* FEditMotDePasse = nullptr;
  TQLSkinPanel* FPanelBouton = nullptr;
  TQLButton* FBtnCancel = nullptr;
  TQLButton* FBtnOK = nullptr;
  TQLEdit* FPUserName = nullptr;
  TWinControl* FEditInitial = nullptr;
};

// True when validated, with the login and the password as typed; both
// empty otherwise.  With a login given, the password takes the focus.
bool SaisirIdentification(const String& ACaption, const String& AExplication, const String& ALogin,
                          String& ALoginSaisi, String& AMotDePasseSaisi);

} // namespace Quorlin
