// The frame that edits the SMTP part of a mail account: server, port, client
// name, time-out, TLS, and authentication by password or OAuth2.  It can ask
// the server what it offers ("Interroger le serveur SMTP") and opens the
// OAuth dialog for OAuth accounts.  The SMTP dialog and the profiles window
// host it.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "mail/smtp/ClientSmtp.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"

#include <functional>
#include <memory>

namespace Quorlin {

struct IAttente;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TCustomTraceur;
class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLEditPassword;
class TQLGroupBox;
class TQLLabel;
class TQLRadioButton;
class TQLSkinPanel;
class TQLSpinEdit;
class TQLTrackBar;

QL_RESSOURCE(FrameParametresMessagerie, RS_ServeurSmtp, u"Serveur SMTP")
QL_RESSOURCE(FrameParametresMessagerie, RS_LibelleServeurSmtp,
             u"Spécifiez le nom du serveur SMTP (par exemple smtp.gmail.com, smtp.office365.com, "
             u"smtp.free.fr ou smtp.ac-versailles.fr) :")
QL_RESSOURCE(FrameParametresMessagerie, RS_PortTcp, u"Spécifiez le numéro de port utilisé (587 par défaut) :")
QL_RESSOURCE(FrameParametresMessagerie, RS_Interroger, u"Interroger le serveur SMTP")
QL_RESSOURCE(FrameParametresMessagerie, RS_ConfigClient, u"Configuration du client SMTP")
QL_RESSOURCE(FrameParametresMessagerie, RS_InterrogerSansServeur,
             u"Saisissez d'abord le nom du serveur SMTP ci-dessus : il n'y a pas encore de serveur à interroger.")
QL_RESSOURCE(FrameParametresMessagerie, RS_ConfigClientSansServeur,
             u"Saisissez d'abord le nom du serveur SMTP ci-dessus : la configuration du client dépend de ce serveur.")
QL_RESSOURCE(FrameParametresMessagerie, RS_NomClient, u"Nom du poste transmis au serveur SMTP (commande SMTP EHLO) :")
QL_RESSOURCE(FrameParametresMessagerie, RS_DelaiAttente, u"Délai d'attente du serveur :")
QL_RESSOURCE(FrameParametresMessagerie, RS_Secondes_D, u"%d secondes")
QL_RESSOURCE(FrameParametresMessagerie, RS_Chiffrement, u"Chiffrer la communication avec TLS (SSL)")
QL_RESSOURCE(FrameParametresMessagerie, RS_TLSExplicite,
             u"Communication chiffrée sur demande du serveur (commande STARTTLS)")
QL_RESSOURCE(FrameParametresMessagerie, RS_TLSImplicite, u"Communication chiffrée dès la connexion")
QL_RESSOURCE(FrameParametresMessagerie, RS_AnciennesVersionsTLS,
             u"Autoriser les anciennes versions de TLS (moins sécurisées)")
QL_RESSOURCE(FrameParametresMessagerie, RS_RequiertAuthentification, u"Mon serveur requiert une authentification")
QL_RESSOURCE(FrameParametresMessagerie, RS_Identifiant, u"Identifiant :")
QL_RESSOURCE(FrameParametresMessagerie, RS_IdMdp, u"Authentification par identifiant et mot de passe")
QL_RESSOURCE(FrameParametresMessagerie, RS_MotDePasse, u"Mot de passe :")
QL_RESSOURCE(FrameParametresMessagerie, RS_AvertissementGMail,
             u"Attention, pour GMail si la validation en deux étapes est activée, vous devez générer un mot de "
             u"passe d'application")
QL_RESSOURCE(FrameParametresMessagerie, RS_OAuth,
             u"Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth")
QL_RESSOURCE(FrameParametresMessagerie, RS_AvecJetons, u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.")
QL_RESSOURCE(FrameParametresMessagerie, RS_SansJetons, u"Il n'y a pas de jeton OAuth pour l'instant")
QL_RESSOURCE(FrameParametresMessagerie, RS_ServeurManquant,
             u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant "
             u"(SMTP)\".")
QL_RESSOURCE(FrameParametresMessagerie, RS_IdentifiantManquant,
             u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.")
QL_RESSOURCE(FrameParametresMessagerie, RS_CommunicationEtablie, u"La communication a été établie avec succès.")
QL_RESSOURCE(FrameParametresMessagerie, RS_InterrogationEnCours, u"Interrogation du serveur SMTP")

// The host whose accounts get the application-password warning.
inline constexpr const char16_t* KHoteSmtpAvertissementMotDePasse = u"smtp.gmail.com";
// The trace of a query, in the user's temporary folder.
inline constexpr const char16_t* KFichierTraceInterrogateur = u"InterrogateurServeur.log";

// A tracer on a file of this run alone: the former file is removed, so that
// the tracer makes it again, readable by the user alone.
std::unique_ptr<TCustomTraceur> NouveauTraceurFichier(const String& AFichier);

// Whether Shift and Ctrl alone are held: the trace file of a query and the
// grant choice of the OAuth dialog.  The console sets it; false without.
extern std::function<bool()> MajEtCtrlSeulesEnfoncees;

// The query's callback adds its end to the client's.
struct ICallBackClientSmtpInterrogateurServeur : ICallBackClientSmtp {
  QL_INTERFACE(ICallBackClientSmtpInterrogateurServeur, ICallBackClientSmtp, "{0E3B4B7C-6F27-4B8A-9C38-52B8E2D7A1F4}")
  // The collected errors as one error message, or the success message.
  virtual void TerminerInterrogation() = 0;
};

// Gives the client no mail, so that it only connects, negotiates and quits;
// collects the errors and traces the exchange into a file when asked.
class TCallBackClientSmtpInterrogateurServeur
    : public TImplemente<TObjetInterfacable, ICallBackClientSmtpInterrogateurServeur> {
  QL_CLASSE(TCallBackClientSmtpInterrogateurServeur, TObjetInterfacable)
public:
  // An empty path: no trace.  The file is emptied first.
  explicit TCallBackClientSmtpInterrogateurServeur(const String& AFichierTrace);
  ~TCallBackClientSmtpInterrogateurServeur() override;

  void RecupererCourriers(TypeCourriersSmtp& ACourriers) override;
  void TraiterTrace(const String& ATrace) override;
  void TraiterErreur(const String& AMessage) override;
  void TraiterEchecCourrier(const String&, const TypeCourrierSmtp&) override {}
  void TraiterCourrierEnvoye(const TypeCourrierSmtp&) override {}
  void TerminerInterrogation() override;

  const std::vector<String>& Erreurs() const { return FErreurs; }

private:
  String FFichierTrace;
  std::unique_ptr<TCustomTraceur> FTraceur;
  std::vector<String> FErreurs;
};

class TFrameParametresMessagerie : public TQLSkinFrame {
  QL_CLASSE(TFrameParametresMessagerie, TQLSkinFrame)
public:
  // What the OAuth button opens: the account's parameters (with the
  // configuration just read), the owner form, the show-scenario flag; true
  // with AConfigOAuth filled on OK.  Nil: the button does nothing.
  using TEditionConfigOAuth = std::function<bool(TCustomForm* AOwner, IInformationApplication* AInformationApplication,
                                                 ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                 const TypeParametresSmtp& AParametres, bool AAvecChoixScenario,
                                                 TypeConfigOAuthSmtp& AConfigOAuth)>;
  static TEditionConfigOAuth EditerConfigOAuth;

  TFrameParametresMessagerie(TComponent* AOwner, IInformationApplication* AInformationApplication,
                             ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                             const TypeParametresSmtp& AParametresSmtp, bool AAvecAnciennesVersionsTLS);
  ~TFrameParametresMessagerie() override;

  void SetConfigSmtp(const TypeConfigSmtp& AConfigSmtp);
  // The controls read into the frame's configuration, and a copy of it.
  TypeConfigSmtp GetConfigSmtp();
  // The first missing field focused and told; false then.
  bool ValiderSaisie();

  // What is offered from the server's name and the boxes ticked, the
  // greyed parts saying why, and the rows shown laid out.
  void MajVisibilite();
  // A part of the settings and every control in it opened or greyed.
  void OuvrirPartie(TWinControl* APartie, bool AOuverte);
  void MettreAJourLabelValeurTimeout();
  void btnInterrogerClick();
  void btnOAuthClick();

  // --- Published controls ---------------------------------------------------------------
  TQLGroupBox* gbServeurSmtp = nullptr;
  TQLLabel* lbServeurSmtp = nullptr;
  TQLEdit* EditSmtp = nullptr;
  TQLLabel* lbPortTcp = nullptr;
  TQLSpinEdit* EditPortSmtp = nullptr;
  TQLButton* btnInterroger = nullptr;
  TQLGroupBox* gbConfig = nullptr;
  TQLLabel* lbNomClient = nullptr;
  TQLEdit* EditNomClient = nullptr;
  TQLLabel* LabelTimeout = nullptr;
  TQLTrackBar* RegletteTimeout = nullptr;
  TQLLabel* LabelValeurTimeout = nullptr;
  TQLCheckBox* cbChiffrement = nullptr;
  TQLSkinPanel* pnChiffrement = nullptr;
  TQLRadioButton* rbTLSExplicite = nullptr;
  TQLRadioButton* rbTLSImplicite = nullptr;
  TQLCheckBox* cbAccepterAnciennesVersionsTLS = nullptr;
  TQLCheckBox* CheckBoxRequiertAuthentification = nullptr;
  TQLSkinPanel* pnAuthentification = nullptr;
  TQLSkinPanel* pnIdentifiant = nullptr;
  TQLLabel* LabelNomCompteSMTP = nullptr;
  TQLEdit* EditNomCompteSMTP = nullptr;
  TQLRadioButton* rbIdMdp = nullptr;
  TQLSkinPanel* pnMotDePasse = nullptr;
  TQLLabel* LabelMotDePasseSMTP = nullptr;
  TQLEditPassword* EditMotDePasseSMTP = nullptr;
  TQLLabel* lbMdpGMail = nullptr;
  TQLRadioButton* rbOAuth = nullptr;
  TQLSkinPanel* pnOAuth = nullptr;
  TQLLabel* lbOAuth = nullptr;
  TQLButton* btnOAuth = nullptr;

private:
  void CreerControles();
  void AfficherConfig();
  void LireControles();
  void AfficherInfoJetons();
  // The rows of the client's group one under the other, a hidden one (the
  // GMail warning, the old TLS versions) taking no room; the frame, and the
  // window it fills, follow its height.
  void Disposer();

  TRef<IInformationApplication> FInformationApplication;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IAttente> FAttente;
  TypeParametresSmtp FParametresSmtp;
  bool FAvecAnciennesVersionsTLS;
  String FIdentifiantParDefaut;
  int32_t FHauteurDisposee = 0;
};

} // namespace Quorlin
