// The window in which an administrator edits one CAS settings set of a
// controller: its name, the CAS server's addresses (one root, or separate
// login and validation addresses) with the complete links they give, the
// controller's service URL, the direct login; it opens the identification
// dialog.  Also the contract through which the delegation page drives every
// protocol's parameter window, and the CAS frame provider.
#pragma once

#include "console/delegation/FournisseursInformationDelegation.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLGroupBox;
class TQLLabel;
class TQLRadioButton;
class TQLSkinPanel;
struct IMonsieurFiche;

QL_RESSOURCE(FrameParametresClientCas, RS_NomDelegation, u"Nom de la délégation :")
QL_RESSOURCE(FrameParametresClientCas, RS_ToutLeTemps, u"Tout le temps")
QL_RESSOURCE(FrameParametresClientCas, RS_PasDeReponse, u"Uniquement lorsque le serveur CAS ne répond pas")
QL_RESSOURCE(FrameParametresClientCas, RS_ParametresIdentification, u"Paramètres d'identification des utilisateurs")
QL_RESSOURCE(FrameParametresClientCas, RS_HintParametresIdentification,
             u"Paramétrage de l'identification des utilisateurs selon les modalités définies par votre ENT")
QL_RESSOURCE(FrameParametresClientCas, RS_UrlServeurCas, u"URL du serveur CAS")
QL_RESSOURCE(FrameParametresClientCas, RS_LibelleUrlServeurCas, u"URL du serveur CAS :")
QL_RESSOURCE(FrameParametresClientCas, RS_HintUrlServeurCas,
             u"La racine commune des adresses du serveur CAS, commençant par «\u00A0https://\u00A0», par exemple "
             u"https://cas.mon-ent.fr/cas : les deux liens en découlent.")
QL_RESSOURCE(FrameParametresClientCas, RS_UrlServiceCas, u"URL de Varnelle pour le serveur CAS")
QL_RESSOURCE(FrameParametresClientCas, RS_HintUrlServiceCas,
             u"L'adresse publique de Varnelle à laquelle le serveur CAS renvoie les utilisateurs une fois "
             u"identifiés, commençant par «\u00A0https://\u00A0», par exemple https://varnelle.mon-lycee.fr/vn")
QL_RESSOURCE(FrameParametresClientCas, RS_LienAuthentification, u"Lien d'authentification :")
QL_RESSOURCE(FrameParametresClientCas, RS_LienValidation, u"Lien de validation :")
QL_RESSOURCE(FrameParametresClientCas, RS_UrlAuthentification, u"URL d'authentification :")
QL_RESSOURCE(FrameParametresClientCas, RS_UrlValidation, u"URL de validation :")
QL_RESSOURCE(FrameParametresClientCas, RS_LienComplet, u"Lien complet :")
QL_RESSOURCE(FrameParametresClientCas, RS_ConfigStandard, u"Configuration standard")
QL_RESSOURCE(FrameParametresClientCas, RS_HintConfigStandard,
             u"La racine de l'URL est la même pour l'authentification et la validation")
QL_RESSOURCE(FrameParametresClientCas, RS_ConfigPerso, u"Configuration personnalisée")
QL_RESSOURCE(FrameParametresClientCas, RS_HintConfigPerso,
             u"Les URL d'authentification et de validation sont différentes (par exemple Toutatice...)")
QL_RESSOURCE(FrameParametresClientCas, RS_LoginDirect,
             u"Autoriser l'authentification par le contrôleur, sans interroger le serveur CAS")
QL_RESSOURCE(FrameParametresClientCas, RS_BtnValider, u"&Valider")
QL_RESSOURCE(FrameParametresClientCas, RS_BtnAnnuler, u"&Annuler")
QL_RESSOURCE(FrameParametresClientCas, RS_CertificatInutilisable,
             u"L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être utilisé."
             u"\r\n\r\nSouhaitez-vous continuer ?")
QL_RESSOURCE(FrameParametresClientCas, RS_FicheAideLoginDirect, u"MFicheAuthentificationRoduruziva")

// How the delegation page drives a protocol's parameter window.
struct IFrameASParametresDelegation : IInterface {
  QL_INTERFACE(IFrameASParametresDelegation, IInterface, "{B5F7F217-927A-4BC7-967F-4C75D9318598}")
  // The window holds no certificate (none given, or dropped after the
  // service URL changed).
  virtual bool EstSansCertificat() = 0;
  virtual void Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) = 0;
  // Modal; True, the values stored into the provider, on "Valider".
  virtual bool Editer() = 0;
};

// At "Valider" of a protocol's window: a service URL that is not https is
// refused; a held certificate that no longer suits it is dropped on the
// administrator's yes, or kept with AUrlChargee put back in AEdit on his no
// (false: the window stays open).  ATitre names the field in the refusal.
bool VerifierUrlServiceALaValidation(TQLEdit* AEdit, const String& AUrlChargee, TRef<ICertificat>& ACertificat,
                                     const String& ATitre = {});

// The CAS window (the controller's captions and help).
class TFrameParametresClientCasVN : public TImplemente<TQLSkinForm, IFrameASParametresDelegation> {
  using THerite = TImplemente<TQLSkinForm, IFrameASParametresDelegation>;
  QL_CLASSE(TFrameParametresClientCasVN, TQLSkinForm)
public:
  TFrameParametresClientCasVN(TComponent* AOwner, IFournisseurInformationCas* AFournisseur,
                              IMonsieurFiche* AMonsieurFiche);

  bool EstSansCertificat() override { return !FCertificat; }
  void Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) override;
  bool Editer() override;

  // What the controls give, corrected as stored.
  TypeParamAuthCas LireParametres() const;
  // The checks of the three CAS addresses on leaving their edit: false,
  // the message naming the address shown and the focus back, when refused.
  bool SortieUrlServeurCas();
  bool SortieUrlLoginCas();
  bool SortieUrlValidationCas();
  // "Valider": the addresses of the chosen configuration (the others are
  // hidden and unused), the service URL and the certificate checked; false
  // keeps the window open with the focus on the field refused.
  bool PeutValider();
  // The values into the provider.
  void Enregistrer();
  void OuvrirParametresIdentification();

  TQLEdit* EditNomDelegation() const { return FEditNomDelegation; }
  TQLEdit* EditUrlServeurCas() const { return FEditUrlServeurCas; }
  TQLEdit* EditUrlLoginCas() const { return FEditUrlLoginCas; }
  TQLEdit* EditUrlValidationCas() const { return FEditUrlValidationCas; }
  TQLEdit* EditUrlLoginCasComplet() const { return FEditUrlLoginCasComplet; }
  TQLEdit* EditUrlValidationCasComplet() const { return FEditUrlValidationCasComplet; }
  TQLEdit* EditUrlAuthServeurCas() const { return FEditUrlAuthServeurCas; }
  TQLEdit* EditUrlValidServeurCas() const { return FEditUrlValidServeurCas; }
  TQLEdit* EditUrlService() const { return FEditUrlService; }
  TQLRadioButton* RbConfigStd() const { return FRbConfigStd; }
  TQLRadioButton* RbConfigPerso() const { return FRbConfigPerso; }
  TQLCheckBox* ChkLoginDirect() const { return FChkLoginDirect; }
  TQLRadioButton* RbToutLeTemps() const { return FRbToutLeTemps; }
  TQLRadioButton* RbPasDeReponse() const { return FRbPasDeReponse; }
  TQLButton* BtnParametresIdentification() const { return FBtnParametresIdentification; }
  TQLSkinPanel* GridConfigStd() const { return FGridConfigStd; }
  TQLSkinPanel* GridConfigPerso() const { return FGridConfigPerso; }
  TQLButton* BtnOK() const { return FBtnOK; }
  TQLButton* BtnCancel() const { return FBtnCancel; }
  TQLGroupBox* GrpURLCas() const { return FGrpURLCas; }

private:
  void ChargerParametres(const TypeParamAuthCas& AParametres, const String& AUrlService, bool AComposerSeulement);
  void ComposerUrls(const TypeParamAuthCas& AParametres);
  void SurModificationParametre();
  void ActualiserAffichage();
  // The CAS server's box as high as the configuration shown, what stands
  // under it right below, the window's height fitted to its content.
  void Disposer();
  bool Refuser(TQLEdit* AEdit, const String& AMessage, const String& ADetail);

  TRef<IFournisseurInformationCas> FFournisseur;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TRef<ICertificat> FCertificat;
  TypeParamAuthCas FParametres;
  String FUrlService;
  bool FCharge = true;
  bool FLectureSeule = false;

  TQLLabel* FLabelNomDelegation = nullptr;
  TQLEdit* FEditNomDelegation = nullptr;
  TQLButton* FBtnParametresIdentification = nullptr;
  TQLGroupBox* FGrpURLCas = nullptr;
  TQLRadioButton* FRbConfigStd = nullptr;
  TQLRadioButton* FRbConfigPerso = nullptr;
  TQLSkinPanel* FGridConfigPerso = nullptr;
  TQLEdit* FEditUrlLoginCas = nullptr;
  TQLEdit* FEditUrlLoginCasComplet = nullptr;
  TQLEdit* FEditUrlValidationCas = nullptr;
  TQLEdit* FEditUrlValidationCasComplet = nullptr;
  TQLLabel* FLabelUrlServeurCas = nullptr;
  TQLEdit* FEditUrlServeurCas = nullptr;
  TQLSkinPanel* FGridConfigStd = nullptr;
  TQLEdit* FEditUrlAuthServeurCas = nullptr;
  TQLEdit* FEditUrlValidServeurCas = nullptr;
  TQLLabel* FLabelUrlService = nullptr;
  TQLEdit* FEditUrlService = nullptr;
  TQLCheckBox* FChkLoginDirect = nullptr;
  TQLFlatBoutonImage* FBtnAideLoginDirect = nullptr;
  TQLRadioButton* FRbToutLeTemps = nullptr;
  TQLRadioButton* FRbPasDeReponse = nullptr;
  std::vector<TControl*> FEditables;  // enabled unless read-only
  TQLButton* FBtnOK = nullptr;
  TQLButton* FBtnCancel = nullptr;
};

// The CAS frame provider the controller's entity gives its CAS factory.
class TFournisseurFrameParametresDelegationCasVN
    : public TImplemente<TObjetInterfacable, IFournisseurFrameConfigurationDelegation> {
  QL_CLASSE(TFournisseurFrameParametresDelegationCasVN, TObjetInterfacable)
public:
  // AParent: the owner of the windows made (none: the caller frees them).
  explicit TFournisseurFrameParametresDelegationCasVN(IMonsieurFiche* AMonsieurFiche, TComponent* AParent = nullptr)
      : FMonsieurFiche(AMonsieurFiche), FParent(AParent) {}
  std::unique_ptr<TObjet> CreerFrameParametres(IFournisseurInformationDelegation* AFournisseurInformation) override;

private:
  TRef<IMonsieurFiche> FMonsieurFiche;
  TComponent* FParent;
};

} // namespace Quorlin
