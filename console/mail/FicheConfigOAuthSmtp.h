// The dialog in which an administrator sets up OAuth2 for one SMTP account:
// the grant, the registered application (a built-in one or the
// administrator's), the provider's endpoints and scope; the tokens are
// obtained, refreshed and tried with a test mail here.  It edits a copy of
// the account's OAuth configuration, which its caller takes on OK.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <functional>

namespace Quorlin {

struct IAttente;
struct IInformationApplication;
class TCustomTraceur;
class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLEditPassword;
class TQLGroupBox;
class TQLLabel;
class TQLRadioButton;
class TQLSkinPanel;
class TSessionClientsHttp;

QL_RESSOURCE(FicheConfigOAuthSmtp, RS_TitreOAuth, u"Configuration OAuth")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_Scenario, u"Scénario OAuth")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_CodeGrant, u"Application web ou application native (Code Authorization Grant)")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_DeviceGrant, u"Périphérique à entrée limitée (Device Authorization Grant)")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_EnregistrementApplication, u"Enregistrement de l'application")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_IdentifiantClient, u"Identifiant :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_SecretClient, u"Secret :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_VersAppPredefinie, u"Revenir à l'application prédéfinie")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_VersAppPerso, u"Utiliser votre application")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_AppPredefinieQuorlin, u"- Application prédéfinie enregistrée par Quorlin -")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_PointTermAutorisation, u"Point de terminaison d'autorisation :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_PointTermPeripherique, u"Point de terminaison de périphérique :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_PointTermJeton, u"Point de terminaison de jeton :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_Etendue, u"Autorisations demandées :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_Pkce, u"Utiliser PKCE pour une sécurité renforcée (recommandé)")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_EnSavoirPlus, u"En savoir plus sur la configuration OAuth")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_DemanderJetons, u"Demander des jetons OAuth")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_ActualiserJetons, u"Actualiser les jetons OAuth")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_TesterEnvoiOAuth, u"Tester l'envoi d'e-mails")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_AnnulerOAuth, u"Annuler")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_ValiderOAuth, u"Valider")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_AvecJetonsOAuth, u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_ExpirationJeton, u"Expiration du jeton d'accès :")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_SansJetonsOAuth, u"Il n'y a pas de jeton OAuth pour l'instant")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_ConfigOAuthIncomplete, u"La configuration OAuth est incomplète.")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_JetonsObtenus, u"Les jetons OAuth ont été obtenus avec succès.")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_JetonsActualisesOAuth, u"Les jetons OAuth ont été actualisés avec succès.")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_ExplicationsOAuth,
             u"L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification auprès de votre service "
             u"de messagerie.<br/>Par sécurité, cette authentification sera réalisée dans un navigateur externe à "
             u"l'application.")
QL_RESSOURCE(FicheConfigOAuthSmtp, RS_Succes, u"Succès")

// The built-in applications, for the accounts of the built-in public mail
// service.  Settings, empty by default: without identifiers no predefined
// application is offered.
struct TypeApplicationsOAuthPredefinies {
  String HoteSmtpService;       // the service's SMTP host
  String HotePlateforme;        // its identity platform: "https://host"
  String UrlEtendueEnvoi;       // the SMTP-sending permission's URL
  String IdClientService;       // hexadecimal form of a TypeLoginOffusque
  String IdClientMinistere;     // the same
  String SecretClientMinistere; // hexadecimal form of a TypeMotDePasseOffusque
  std::vector<String> DomainesMinistere;
  String LibelleMinistere;
};

class TFicheConfigOAuthSmtp : public TQLSkinForm {
  QL_CLASSE(TFicheConfigOAuthSmtp, TQLSkinForm)
public:
  static TypeApplicationsOAuthPredefinies ApplicationsPredefinies;
  // Shift and Ctrl both held while the dialog is made: the other built-in
  // application.
  static std::function<bool()> MajEtCtrlEnfoncees;

  TFicheConfigOAuthSmtp(TComponent* AOwner, IInformationApplication* AInformationApplication,
                        TSessionClientsHttp* ASessionHttp, IAttente* AAttente, const TypeParametresSmtp& AParametresSmtp,
                        const String& AUrlPasserelle, bool AAvecChoixScenario, TCustomTraceur* ATraceur);
  ~TFicheConfigOAuthSmtp() override;

  // The controls read in, tokens as they stand.
  TypeConfigOAuthSmtp ConfigOAuth();

  void MajVisibilite();
  void rbCodeGrantClick();
  void rbDeviceGrantClick();
  void btnVersAppQuorlinClick();
  void btnVersAppPersoClick();
  void btnDemanderJetonsClick();
  void btnActualiserJetonsClick();
  void btnTestEMailClick();

  bool AvecAppPredefinie() const { return FAvecAppPredefinie; }
  TypeScenarioOAuth Scenario() const { return FScenario; }

  TQLGroupBox* gbScenario = nullptr;
  TQLRadioButton* rbCodeGrant = nullptr;
  TQLRadioButton* rbDeviceGrant = nullptr;
  TQLGroupBox* gbAppPerso = nullptr;
  TQLEdit* edIdClient = nullptr;
  TQLEditPassword* edSecretClient = nullptr;
  TQLButton* btnVersAppQuorlin = nullptr;
  TQLGroupBox* gbAppQuorlin = nullptr;
  TQLLabel* lbAppQuorlin = nullptr;
  TQLButton* btnVersAppPerso = nullptr;
  TQLSkinPanel* pnPointTermAutorisation = nullptr;
  TQLEdit* edPointTermAutorisation = nullptr;
  TQLSkinPanel* pnPointTermPeripherique = nullptr;
  TQLEdit* edPointTermPeripherique = nullptr;
  TQLSkinPanel* pnPointTermJeton = nullptr;
  TQLEdit* edPointTermJeton = nullptr;
  TQLSkinPanel* pnEtendue = nullptr;
  TQLEdit* edEtendue = nullptr;
  TQLCheckBox* cbPkce = nullptr;
  TQLLabel* lbInfoJetons = nullptr;
  TQLButton* btnDemanderJetons = nullptr;
  TQLButton* btnActualiserJetons = nullptr;
  TQLButton* btnTestEMail = nullptr;
  TQLButton* btnAnnuler = nullptr;
  TQLButton* btnValider = nullptr;

private:
  struct TypeAppPredefinie {
    bool Existe = false;
    TypeConfigOAuthSmtp Modele;
  };
  void ChoisirApplications();
  void CreerControles(bool AAvecChoixScenario);
  void Afficher(bool AComplet);
  void AfficherModele();
  void AfficherInfoJetons();
  void LireControles();
  TypeConfigOAuthSmtp& Config() { return FParametresSmtp.ConfigSmtp.ConfigOAuth; }
  TypeAppPredefinie& App(TypeScenarioOAuth AScenario) { return FApps[size_t(AScenario)]; }

  TRef<IInformationApplication> FInformationApplication;
  TSessionClientsHttp* FSessionHttp;  // not owned
  TRef<IAttente> FAttente;
  TypeParametresSmtp FParametresSmtp;
  String FUrlPasserelle;
  TCustomTraceur* FTraceur;  // not owned
  TypeScenarioOAuth FScenario = TypeScenarioOAuth::soaCodeGrant;
  bool FAvecAppPredefinie = false;
  TypeAppPredefinie FApps[2];
  String FLibelleAppPredefinie;
  String FLoginHint;
};

} // namespace Quorlin
