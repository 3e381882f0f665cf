// The dialog "Identification des utilisateurs" that the CAS parameter
// window opens: how a user the CAS server authenticated is matched to a
// user of the base (the CAS subject or a named attribute), how he is
// recognised at his first connection, and which attributes carry his name
// and first name.  The dialog hosts a configuration frame behind
// IGestionFrameConfigClientCas; the controller's is TFrameASConfigClientCasVN.
#pragma once

#include "login/delegation/ParametresDelegationCas.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLComboBox;
class TQLEdit;
class TQLGroupBox;
class TQLLabel;
class TQLRadioButton;
class TQLSkinPanel;

QL_RESSOURCE(FicheAS_ConfigClientCas, RS_IdentificationUtilisateurs, u"Identification des utilisateurs")
QL_RESSOURCE(FicheAS_ConfigClientCas, FicheAS_ConfigClientCas_RS_Valider, u"Valider")
QL_RESSOURCE(FicheAS_ConfigClientCas, FicheAS_ConfigClientCas_RS_Annuler, u"Annuler")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_DefinitionIdentifiantCommun,
             u"Définition de l'identifiant commun à CAS et Varnelle")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_UtiliserSubject, u"Utiliser l'identifiant utilisateur CAS (Subject)")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_UtiliserAttribut, u"Utiliser l'attribut CAS :")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_ReconnaissancePremiereConnexion,
             u"Reconnaissance de l'utilisateur dans Varnelle à la première connexion")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_AvecIdentite, u"Avec l'identité de l'utilisateur")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_AvecIdentifiantCas, u"Avec l'identifiant CAS renseigné dans Varnelle")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_AttributsCasUtilises, u"Attributs CAS utilisés")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_Nom, u"Nom :")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_Prenom, u"Prénom :")
QL_RESSOURCE(FicheAS_ConfigClientCas, RS_InfoAccesRefuse,
             u"Ce choix nécessite que les identifiants CAS soient déjà renseignés dans Varnelle.")

// What the dialog asks of the frame it hosts.
struct IGestionFrameConfigClientCas : IInterface {
  QL_INTERFACE(IGestionFrameConfigClientCas, IInterface, "{6C0E4B1D-2F7A-4D35-9E81-B4A3C5D6E7F9}")
  // A copy of ASource with the frame's fields overwritten.
  virtual void GetParametres(TypeParamAuthCas& AParametres, const TypeParamAuthCas& ASource) = 0;
  virtual void SetParametres(const TypeParamAuthCas& AParametres) = 0;
  // The enabling after a change.
  virtual void SurModificationParametre(const TypeParamAuthCas& AParametres, TObjet* ASender) = 0;
  // False, with the message to show, when the values cannot be accepted.
  virtual bool VerifierParametres(String& AMessage) = 0;
};

// The dialog "Identification des utilisateurs" of a protocol: the frame it
// hosts (owned by the dialog), "Valider" and "Annuler".
class TFicheIdentificationUtilisateursDelegation : public TQLSkinForm {
  QL_CLASSE(TFicheIdentificationUtilisateursDelegation, TQLSkinForm)
public:
  TFicheIdentificationUtilisateursDelegation(TComponent* AOwner, const char16_t* ANom);

  // Read-only also disables "Valider".
  void SetLectureSeule(bool ALectureSeule);
  // The frame is placed in it, the dialog sized to it.
  virtual void SetFrameConfiguration(TControl* AFrame);
  // "Valider": the modal result 1 unless the protocol's check refuses.
  virtual void Valider() { SetModalResult(mrOk); }

  TQLButton* BtnValider() const { return FBtnValider; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  bool LectureSeule() const { return FLectureSeule; }

protected:
  TControl* FFrame = nullptr;

private:
  TQLSkinPanel* FPanneauBoutons = nullptr;
  TQLButton* FBtnValider = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  bool FLectureSeule = false;
};

class TFicheAS_ConfigClientCas : public TFicheIdentificationUtilisateursDelegation {
  QL_CLASSE(TFicheAS_ConfigClientCas, TFicheIdentificationUtilisateursDelegation)
public:
  explicit TFicheAS_ConfigClientCas(TComponent* AOwner);

  void SetFrameConfiguration(TControl* AFrame) override;
  void SetParametres(const TypeParamAuthCas& AParametres);
  TypeParamAuthCas GetParametres();
  // "Valider": the frame's check, its message shown when it refuses.
  void Valider() override;

private:
  void SurModificationParametre(TObjet* ASender);

  TRef<IGestionFrameConfigClientCas> FGestionFrame;
  bool FCharge = true;
  TypeParamAuthCas FParametres;
};

// The controller's frame: the common identifier and the first-connection
// recognition.  The first-connection mode read back is the loaded one
// unless the administrator changed the choice: a mode the choice does not
// offer (search by product identifier, double authentication) survives a
// dialog validated without touching it.
class TFrameASConfigClientCasVN : public TImplemente<TQLSkinFrame, IGestionFrameConfigClientCas> {
  using THerite = TImplemente<TQLSkinFrame, IGestionFrameConfigClientCas>;
  QL_CLASSE(TFrameASConfigClientCasVN, TQLSkinFrame)
public:
  explicit TFrameASConfigClientCasVN(TComponent* AOwner);

  void GetParametres(TypeParamAuthCas& AParametres, const TypeParamAuthCas& ASource) override;
  void SetParametres(const TypeParamAuthCas& AParametres) override;
  void SurModificationParametre(const TypeParamAuthCas& AParametres, TObjet* ASender) override;
  bool VerifierParametres(String& AMessage) override;
  void SetLectureSeule(bool ALectureSeule);

  // The choice's change by the administrator.
  void ComboPremiereConnexionChange();

  TQLRadioButton* RbSubject() const { return FRbSubject; }
  TQLRadioButton* RbAttributLogin() const { return FRbAttributLogin; }
  TQLEdit* EdNomAttributLogin() const { return FEdNomAttributLogin; }
  TQLEdit* EdNomAttributNom() const { return FEdNomAttributNom; }
  TQLEdit* EdNomAttributPrenom() const { return FEdNomAttributPrenom; }
  TQLComboBox* ComboPremiereConnexion() const { return FComboPremiereConnexion; }
  TQLSkinPanel* PanelInfoAuth() const { return FPanelInfoAuth; }
  TQLSkinPanel* PanelAccesRefuse() const { return FPanelAccesRefuse; }

private:
  void ActualiserPanneaux();
  void RbNomAttributLoginClick();

  TQLGroupBox* FGroupBoxAttributLogin = nullptr;
  TQLRadioButton* FRbSubject = nullptr;
  TQLRadioButton* FRbAttributLogin = nullptr;
  TQLEdit* FEdNomAttributLogin = nullptr;
  TQLGroupBox* FGroupBoxPremiereConnexion = nullptr;
  TQLComboBox* FComboPremiereConnexion = nullptr;
  TQLSkinPanel* FPanelInfoAuth = nullptr;
  TQLGroupBox* FGroupBoxAutresAttributs = nullptr;
  TQLLabel* FLbNomAttributNom = nullptr;
  TQLEdit* FEdNomAttributNom = nullptr;
  TQLLabel* FLbNomAttributPrenom = nullptr;
  TQLEdit* FEdNomAttributPrenom = nullptr;
  TQLSkinPanel* FPanelAccesRefuse = nullptr;
  TQLLabel* FLbInfoAccesRefuse = nullptr;
  bool FLectureSeule = false;
  bool FComboModifie = false;
};

} // namespace Quorlin
