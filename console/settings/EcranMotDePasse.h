// The window in which the administrator logged in to a controller changes
// his own password: the current one, the new one twice, under the live
// password rules.  The current password is checked at validation only;
// the third wrong one closes the window.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TLabelLienPolitiqueMdP;
class TQLButton;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;
class TViewerContraintesMDP;

QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_Titre, u"Édition du mot de passe")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_CodeUtilisateur, u"Code utilisateur")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_AncienMotDePasse, u"Ancien mot de passe")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_NouveauMotDePasse, u"Nouveau mot de passe")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_Confirmation, u"Confirmation du nouveau")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_Annuler, u"Annuler")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_Valider, u"Valider")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_MotDePasseActuelIncorrect, u"Mot de passe actuel incorrect !")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_ConfirmationDifferente,
             u"La confirmation ne correspond pas au nouveau mot de passe !")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_ModificationImpossible, u"Modification impossible !")
QL_RESSOURCE(EcranMotDePasse, EcranMotDePasse_RS_MotDePasseModifie, u"Votre mot de passe a été modifié.")

class TEcranMotDePasse : public TQLSkinForm {
  QL_CLASSE(TEcranMotDePasse, TQLSkinForm)
public:
  TEcranMotDePasse(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase);
  // True when the clear password matches the connected user's secret.
  bool VerifierAncienMotDePasse(const String& AMotDePasse) const;

  TQLEdit* PUserName() const { return FPUserName; }
  TQLEdit* POldPassword() const { return FPOldPassword; }
  TQLEdit* PNewPassword() const { return FPNewPassword; }
  TQLEdit* PConfirmation() const { return FPConfirmation; }
  TQLButton* BValider() const { return FBValider; }
  TViewerContraintesMDP* Viewer() const { return FViewer; }
  int32_t EssaisRestants() const { return FEssaisRestants; }

  void ControlerEtatEdition();
  void BValiderClick();
  // The login, the rules and their list, read once at the first show.
  void Preparer();

protected:
  void DoShow() override;

private:
  // The connected user's number, 0 when none.
  uint32_t NumeroUtilisateur() const;
  void ToucheEntree(TQLEdit* AEdit);

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TypePolitiqueSecurite FPolitique;
  int32_t FEssaisRestants = 3;
  bool FPrepare = false;
  TQLSkinPanel* FPanel3 = nullptr;
  TQLSkinPanel* FPanelMessages = nullptr;
  TQLSkinPanel* FPanel4 = nullptr;
  TQLLabel* FLUserName = nullptr;
  TQLLabel* FLOldPassword = nullptr;
  TQLLabel* FLNewPassword = nullptr;
  TQLLabel* FLConfirmation = nullptr;
  TQLEdit* FPUserName = nullptr;
  TQLEdit* FPOldPassword = nullptr;
  TQLEdit* FPNewPassword = nullptr;
  TQLEdit* FPConfirmation = nullptr;
  TQLButton* FBAnnuler = nullptr;
  TQLButton* FBValider = nullptr;
  TViewerContraintesMDP* FViewer = nullptr;
  TLabelLienPolitiqueMdP* FLabelLien = nullptr;
};

// Shows the window modally on the controller's user base.
void ModifierMotDePasseUtilisateurConnecte(IGestionBaseUtilisateurs* AGestionBase);

} // namespace Quorlin
