// The window in which an administrator edits one SAML settings set of a
// controller: its name, the identity provider's metadata address (checked
// by the controller, the answer coming back as a notification), the login
// URL and claims the provider offers, the claim of the unique identifier,
// the controller's service URL, the direct login, and the download of the
// controller's configuration.  Only the answer to the latest check is
// listened to.
#pragma once

#include "console/delegation/FrameParametresClientCas.h"
#include "serialisation/InvocateurMultiple.h"

namespace Quorlin {

class TQLGaugeInfinie;
class TQLFlatBoutonImage;

QL_RESSOURCE(FrameParametresClientSaml, RS_HintIdentificationSaml,
             u"Il est nécessaire de rapprocher les informations fournies par le serveur Saml (Claims ou revendications) "
             u"des informations connues dans la base de données (identifiant unique) pour pouvoir identifier "
             u"l'utilisateur connecté.")
QL_RESSOURCE(FrameParametresClientSaml, RS_ErreurContactServeurSaml, u"Impossible de contacter le serveur Saml")
QL_RESSOURCE(FrameParametresClientSaml, RS_UrlServeurSaml, u"Url du serveur Saml")
QL_RESSOURCE(FrameParametresClientSaml, RS_UrlLoginSaml, u"URL d'authentification :")
QL_RESSOURCE(FrameParametresClientSaml, RS_UrlPubliqueSaml_S, u"URL de %0:s pour le serveur Saml :")
QL_RESSOURCE(FrameParametresClientSaml, RS_TelechargerMetadataSaml,
             u"Téléchargez la configuration pour la communiquer au serveur Saml.")
QL_RESSOURCE(FrameParametresClientSaml, RS_Telecharger, u"Télécharger")
QL_RESSOURCE(FrameParametresClientSaml, RS_LoginDirectSaml_S,
             u"Autoriser l'authentification par le %0:s, sans interroger le serveur Saml")
QL_RESSOURCE(FrameParametresClientSaml, RS_PasDeReponseSaml, u"Uniquement lorsque le serveur Saml ne répond pas")
QL_RESSOURCE(FrameParametresClientSaml, RS_TelechargementImpossible,
             u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
             u"moins un mode de connexion.")
QL_RESSOURCE(FrameParametresClientSaml, RS_IdentifiantUnique, u"Identifiant unique")
QL_RESSOURCE(FrameParametresClientSaml, RS_NePasLireAttribut, u"Ne pas lire cet attribut")
QL_RESSOURCE(FrameParametresClientSaml, RS_ChoixRevendication_S, u"Choix de la revendication pour l'attribut : %0:s")

class TFrameParametresClientSamlVN : public TImplemente<TQLSkinForm, IFrameASParametresDelegation> {
  using THerite = TImplemente<TQLSkinForm, IFrameASParametresDelegation>;
  QL_CLASSE(TFrameParametresClientSamlVN, TQLSkinForm)
public:
  // AInvocateur: the controller's SAML notifications on the console's link
  // (none: no check is listened to).
  TFrameParametresClientSamlVN(TComponent* AOwner, IFournisseurInformationSaml* AFournisseur,
                               IInvocateurMultiple<INotifASIntegrationSaml>* AInvocateur, const String& ANomApplication,
                               IMonsieurFiche* AMonsieurFiche);
  ~TFrameParametresClientSamlVN() override;

  bool EstSansCertificat() override { return !FCertificat; }
  void Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) override;
  bool Editer() override;

  // Leaving the metadata address: a new check (the previous one no longer
  // listened to), or the state unknown for an empty address.
  bool SortieUrlServeurSaml();
  bool PeutValider();
  void Enregistrer();
  // The answer to a check, from the subscriber of its call.
  void SurReponse(const TGUID& AIdAppel, bool AReussite, const String& AUrlLogin, const TypeTableauClaims& AClaims,
                  TypeStatutContactServeur AStatut);
  void TelechargerConfiguration();

  TypeStatutContactServeur Statut() const { return FStatut; }
  const String& IdentifiantUnique() const { return FIdentifiantUnique; }
  const TypeTableauClaims& Claims() const { return FClaims; }
  TQLEdit* EditNomDelegation() const { return FEditNomDelegation; }
  TQLEdit* EditUrlServeurSaml() const { return FEditUrlServeurSaml; }
  TQLEdit* EdtUrlLogin() const { return FEdtUrlLogin; }
  TQLEdit* EditUrlService() const { return FEditUrlService; }
  TQLLabel* LblErreurContactServeur() const { return FLblErreurContactServeur; }
  TQLGaugeInfinie* GaugeContactServeur() const { return FGauge; }
  TQLSkinPanel* PnlUrlLogin() const { return FPnlUrlLogin; }
  TQLButton* BtnParametresIdentification() const { return FBtnParametresIdentification; }
  TQLButton* BtnTelechargerMetadata() const { return FBtnTelechargerMetadata; }
  TQLButton* BtnOK() const { return FBtnOK; }

private:
  void Desabonner();
  void ActualiserAffichage();
  void AfficherStatut();
  void OuvrirParametresIdentification();

  TRef<IFournisseurInformationSaml> FFournisseur;
  TRef<IInvocateurMultiple<INotifASIntegrationSaml>> FInvocateur;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TRef<INotifASIntegrationSaml> FAbonne;
  TRef<ICertificat> FCertificat;
  TypeStatutContactServeur FStatut = TypeStatutContactServeur::scs_Inconnu;
  String FUrlService;
  String FIdentifiantUnique;
  TypeTableauClaims FClaims;
  bool FLectureSeule = false;

  TQLEdit* FEditNomDelegation = nullptr;
  TQLButton* FBtnParametresIdentification = nullptr;
  TQLLabel* FLblErreurContactServeur = nullptr;
  TQLEdit* FEditUrlServeurSaml = nullptr;
  TQLGaugeInfinie* FGauge = nullptr;
  TQLSkinPanel* FPnlUrlLogin = nullptr;
  TQLEdit* FEdtUrlLogin = nullptr;
  TQLEdit* FEditUrlService = nullptr;
  TQLLabel* FLblTelechargerMetadata = nullptr;
  TQLButton* FBtnTelechargerMetadata = nullptr;
  TQLCheckBox* FChkLoginDirect = nullptr;
  TQLRadioButton* FRbToutLeTemps = nullptr;
  TQLRadioButton* FRbPasDeReponse = nullptr;
  std::vector<TControl*> FEditables;
  TQLButton* FBtnOK = nullptr;
};

// The SAML frame provider the controller's entity gives its SAML factory.
class TFournisseurFrameParametresDelegationSamlVN
    : public TImplemente<TObjetInterfacable, IFournisseurFrameConfigurationDelegation> {
  QL_CLASSE(TFournisseurFrameParametresDelegationSamlVN, TObjetInterfacable)
public:
  // AEntite (not owned) gives its link's SAML notifications and the
  // controller's name.
  TFournisseurFrameParametresDelegationSamlVN(TGestionServeurAdministre* AEntite, IMonsieurFiche* AMonsieurFiche,
                                              TComponent* AParent = nullptr)
      : FEntite(AEntite), FMonsieurFiche(AMonsieurFiche), FParent(AParent) {}
  std::unique_ptr<TObjet> CreerFrameParametres(IFournisseurInformationDelegation* AFournisseurInformation) override;

private:
  TGestionServeurAdministre* FEntite;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TComponent* FParent;
};

} // namespace Quorlin
