// The console user's own e-mail sending parameters for this workstation:
// the sender identity, the reply address, the copies, and either the
// server's sending or this workstation's own SMTP settings, with a test of
// the connection.  TAncienEditeurParametresEmails is the editor the
// console gives its Internet settings storage.
#pragma once

#include "console/mail/EditeurParametresEMails.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <functional>

namespace Quorlin {

// Splits the editing of mail settings between a short-lived dialog and a longer-lived editor
// object. The editor keeps the sessions, application information, identity and waiting references
// from one edit to the next, and each edit gets a form of its own. Settings enter the form through
// ChargerParametres and leave as a separate value through ParametresResultants, so the caller's
// structure changes only when that result is copied back. Refreshing tokens, showing the journal
// and reading the Shift and Ctrl keys go through static function objects, shared by every form, so
// replacing one changes them all.
struct IAttente;
struct IInformationApplication;
struct IServiceCapaciteEnvoiMailServeur;
struct IServiceProfilsMessagerie;
struct ISessionsClientsHttp;
class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLGroupBox;
class TQLLabel;
class TQLRadioButton;
class TQLSkinPanel;

// RS_CePoste_S carries one %s, inside the brackets after the words for this computer. A reworded
// or translated text must keep that single placeholder, since the text is a format and not a
// finished sentence.
QL_RESSOURCE(FicheParametresInternet, RS_JournalEnvoiIndisponible,
             u"Le journal d'envoi d'e-mails du serveur ne peut pas être affiché depuis cette console.")
QL_RESSOURCE(FicheParametresInternet, RS_Titre, u"Paramétrer l'envoi d'e-mails pour ce poste")
QL_RESSOURCE(FicheParametresInternet, RS_EnvoiEMails, u"Envoi d'e-mails")
QL_RESSOURCE(FicheParametresInternet, RS_PersonnalisationIdentite, u"Personnalisation de l'identité de l'expéditeur")
QL_RESSOURCE(FicheParametresInternet, RS_IdentiteConnectee, u"Utiliser l'identité de l'utilisateur connecté")
QL_RESSOURCE(FicheParametresInternet, RS_IdentitePersonnalisee, u"Utiliser les informations suivantes :")
QL_RESSOURCE(FicheParametresInternet, FicheParametresInternet_RS_Nom, u"Nom :")
QL_RESSOURCE(FicheParametresInternet, RS_AdresseEMail, u"Adresse e-mail :")
QL_RESSOURCE(FicheParametresInternet, RS_Options, u"Options")
QL_RESSOURCE(FicheParametresInternet, RS_AdresseReponse, u"Personnaliser l'adresse de réponse :")
QL_RESSOURCE(FicheParametresInternet, RS_ConserverCopie,
             u"Conserver une copie des e-mails envoyés dans la boite mail :")
QL_RESSOURCE(FicheParametresInternet, RS_CopieCachee,
             u"Masquer les adresses des destinataires des e-mails (copie cachée)")
QL_RESSOURCE(FicheParametresInternet, RS_ParametresEnvoi, u"Paramètres d'envoi")
QL_RESSOURCE(FicheParametresInternet, RS_ParamServeur, u"Utiliser les paramètres du serveur")
QL_RESSOURCE(FicheParametresInternet, RS_ParamPerso, u"Définir mes propres paramètres")
QL_RESSOURCE(FicheParametresInternet, RS_TesterEnvoi, u"Tester l'envoi d'e-mails")
QL_RESSOURCE(FicheParametresInternet, RS_TesterSansParametres,
             u"Définissez d'abord les paramètres SMTP de ce poste avec « Paramètres SMTP... ».")
QL_RESSOURCE(FicheParametresInternet, RS_BoutonParametresSmtp, u"Paramètres SMTP...")
QL_RESSOURCE(FicheParametresInternet, RS_JournalEnvoi, u"Voir le journal d'envoi d'e-mails")
QL_RESSOURCE(FicheParametresInternet, FicheParametresInternet_RS_Annuler, u"Annuler")
QL_RESSOURCE(FicheParametresInternet, FicheParametresInternet_RS_Valider, u"Valider")
QL_RESSOURCE(FicheParametresInternet, RS_SmtpNonDefini, u"Les paramètres SMTP liés à ce poste ne sont pas définis")
QL_RESSOURCE(FicheParametresInternet, RS_CePoste_S,
             u"Ce poste : l'ordinateur sur lequel cette console est ouverte (%s). Les e-mails envoyés depuis la "
             u"console partent de lui, avec ces paramètres SMTP.")
QL_RESSOURCE(FicheParametresInternet, RS_SmtpDefini, u"Les paramètres définis pour ce poste sont :")
QL_RESSOURCE(FicheParametresInternet, RS_ServeurNonConfigure,
             u"le serveur n'est pas configuré pour prendre en charge l'envoi")
QL_RESSOURCE(FicheParametresInternet, RS_ServeurConfigure, u"le serveur est configuré pour prendre en charge l'envoi")
QL_RESSOURCE(FicheParametresInternet, RS_EnvoiParClient, u"L'envoi se fait obligatoirement via le client.")
QL_RESSOURCE(FicheParametresInternet, RS_NomManquant, u"Vous devez spécifier le nom de l'expéditeur.")
QL_RESSOURCE(FicheParametresInternet, RS_AdresseManquante,
             u"Vous devez spécifier l'adresse électronique de l'expéditeur.")
QL_RESSOURCE(FicheParametresInternet, RS_AdresseCopiesManquante,
             u"Vous devez spécifier l'adresse électronique de destination des copies.")
QL_RESSOURCE(FicheParametresInternet, RS_ActualisationJetonsEchouee,
             u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.")
QL_RESSOURCE(FicheParametresInternet, RS_JetonsActualises, u"Les jetons OAuth pour l'envoi des e-mails ont été actualisés.")
QL_RESSOURCE(FicheParametresInternet, RS_ConnexionEchouee, u"La connexion avec le serveur SMTP a échoué")
QL_RESSOURCE(FicheParametresInternet, RS_ConnexionEtablie,
             u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.")
QL_RESSOURCE(FicheParametresInternet, RS_TestEnCours, u"Test de l'envoi d'e-mails")

// The trace of a test, in the user's temporary folder.
inline constexpr const char16_t* KFichierTraceTestSmtp = u"TestParametresSmtp.log";
// The red of undefined SMTP settings.
inline constexpr uint32_t KCouleurSmtpNonDefini = 0x1E00DC;  // RGB DC001E as a TColor

// Who is connected, for the sender identity.
struct IFournisseurIdentiteConnectee : IInterface {
  // The identifier is what an interface query compares, so it must stay unique and unchanged. The
  // addresses come back as one string: with one ";" in it there are two addresses, and a caller
  // that needs a single sender address has to split it first.
  QL_INTERFACE(IFournisseurIdentiteConnectee, IInterface, "{3D6B8E14-2A5C-4F07-8B91-C4E7A2D5F036}")
  virtual String GetNomAffichage() = 0;
  // ";"-separated.
  virtual String GetAdressesEMail() = 0;
};

class TFicheParametresInternet : public TQLSkinForm {
  QL_CLASSE(TFicheParametresInternet, TQLSkinForm)
public:
  // The refresh of expired OAuth tokens before a test: true when refreshed.
  // Nil: not possible.
  static std::function<bool(TypeConfigSmtp& AConfig, ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente)>
      ActualiserJetonsOAuth;
  // The server's journal of mail sending; by default a box says this
  // console cannot show it.
  static std::function<void(TCustomForm* AOwner, const String& ATitre, bool AAvecCategories,
                            IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                            IAttente* AAttente)>
      AfficherJournalEnvoi;
  // Shift and Ctrl alone held: the test's trace file, the journal without
  // categories.
  static std::function<bool()> MajEtCtrlSeulesEnfoncees;

  // AIdentite has no counterpart among the fields: the form has only two strings for the connected
  // user, so a later change of identity does not reach a form that is already built. ATraceur is
  // kept as a plain pointer and must outlive the form, unlike the services held by TRef.
  TFicheParametresInternet(TComponent* AOwner, ISessionsClientsHttp* ASessionsHttp,
                           IServiceCapaciteEnvoiMailServeur* AInfosEnvoiServeur,
                           IServiceProfilsMessagerie* AServiceProfils, IInformationApplication* AInformationApplication,
                           IFournisseurIdentiteConnectee* AIdentite, IAttente* AAttente, bool AMasquerChoixIdentite,
                           TCustomTraceur* ATraceur, bool AMasquerCopie, bool AAvecAnciennesVersionsTLS);
  // Defined out of line, so the release of the TRef fields is compiled where the interfaces, only
  // forward declared here, can be complete.
  ~TFicheParametresInternet() override;

  // The source is const: nothing typed in the dialog can reach the caller's structure through this
  // argument.
  void ChargerParametres(const TypeParametresSmtp& AParametres);
  // Separate from the constructor, so a form can exist without a manager; FGestionnaire is empty
  // until this is called.
  void SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail* AGestionnaire);
  // Returns by value, so the result stays usable after the form is destroyed, and calling it
  // leaves the form's own fields as they were.
  TypeParametresSmtp ParametresResultants() const;

  void FormShow();
  // False at the first missing field, told after focusing it.
  bool ValiderSaisie();
  // The token refresh receives the settings by non-const reference and may rewrite them, so a test
  // has to connect with the settings as they stand after it. ActualiserJetonsOAuth may be nil and
  // must be checked first: calling an empty std::function throws.
  void BtnTesterSmtpClick();
  // The journal function takes a flag for the categories; Shift and Ctrl held alone correspond to
  // passing false for it.
  void btnJournalEvtClick();
  void BtnParamSMTPServeurClick();
  void BtnValiderClick();
  void CBConserverUneCopieClick();
  void chkCustomReplyClick();
  void chkIgnorerServeurClick();
  void OnChoixIdentite();

  // The control pointers are null until the controls are made, so nothing may go through them
  // earlier. Disposer gives hidden rows no room: after a row is shown or hidden, the layout has to
  // be run again, or the window keeps the old arrangement.
  TQLGroupBox* GroupBoxSmtp = nullptr;
  TQLLabel* PuceParametresUtilisateurs = nullptr;
  TQLRadioButton* rbUtiliserIdenteConnectee = nullptr;
  TQLLabel* lblIdentiteConnectee = nullptr;
  TQLRadioButton* rbIdentitePersonnalisee = nullptr;
  TQLSkinPanel* pnlInformationsExpediteur = nullptr;
  TQLLabel* LabelNom = nullptr;
  TQLEdit* EditName = nullptr;
  TQLLabel* LabelEmail = nullptr;
  TQLEdit* EditEmail = nullptr;
  TQLLabel* PuceOptions = nullptr;
  TQLCheckBox* chkCustomReply = nullptr;
  TQLEdit* EditReplyTo = nullptr;
  TQLCheckBox* CBConserverUneCopie = nullptr;
  TQLEdit* EditAdresseDesCopies = nullptr;
  TQLCheckBox* CBEnCopieCachee = nullptr;
  TQLLabel* PuceParametresServeurSMTP = nullptr;
  TQLLabel* lblPriseEnCharge = nullptr;
  TQLRadioButton* rbParamServeur = nullptr;
  TQLRadioButton* rbParamPerso = nullptr;
  TQLSkinPanel* pnlSMTPServeurAvecApercu = nullptr;
  TQLLabel* lblParamSMTPServeur = nullptr;
  TQLButton* BtnParamSMTPServeur = nullptr;
  TQLLabel* lblApercuParamSMTPServeur = nullptr;
  TQLSkinPanel* pnlTesterEnvoiMails = nullptr;
  TQLButton* BtnTesterSmtp = nullptr;
  TQLButton* btnJournalEvt = nullptr;
  TQLSkinPanel* PanelBoutons = nullptr;
  TQLButton* BtnAnnuler = nullptr;
  TQLButton* BtnValider = nullptr;

private:
  // Has to run before any method that reads or fills a control, since the pointers above start at
  // null.
  void CreerControles();
  // The colour for undefined settings is in TColor order, blue in the high byte and red in the low
  // one: 0x1E00DC is red DC, green 00, blue 1E. Written as RGB, the same number would give a blue.
  void AfficherApercuSmtp();
  // The rows of the group placed one under the other, the hidden ones
  // taking no room, and the window fitted to them.
  void Disposer();

  // The TRef fields keep their objects alive as long as the form, even if the caller drops its own
  // references meanwhile.
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IServiceCapaciteEnvoiMailServeur> FInfosEnvoiServeur;
  TRef<IServiceProfilsMessagerie> FServiceProfils;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IAttente> FAttente;
  // These three flags have no default value, so the constructor must set each one. Fields are
  // initialised in the order declared here, whatever the order of the constructor's arguments.
  bool FMasquerChoixIdentite;
  bool FMasquerCopie;
  bool FAvecAnciennesVersionsTLS;
  TCustomTraceur* FTraceur;  // not owned
  // Empty until SetGestionnaireMethodeEnvoiEMail supplies a manager, so any use must allow for
  // null.
  TRef<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
  TypeConfigSmtp FConfigSmtp;
  // Starts at false, so a form closed before anything sets it counts as not confirmed.
  bool FConfirmes = false;
  // Held as text rather than through the identity interface, which the form does not retain.
  String FNomConnecte;
  String FAdressesConnecte;
  String FTitrePuceEnvoi;
};

// The editor of the console's storage: its dialog per edit, owned by the
// main form.
class TAncienEditeurParametresEmails : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
  QL_CLASSE(TAncienEditeurParametresEmails, TObjetInterfacable)
public:
  // Neither the server capacity service, the profile service nor the two hiding flags of the form
  // are among these arguments. They are not state of the editor, so each edit has to settle them
  // anew.
  TAncienEditeurParametresEmails(ISessionsClientsHttp* ASessionsHttp, IInformationApplication* AInformationApplication,
                                 IFournisseurIdentiteConnectee* AIdentite, IAttente* AAttente,
                                 bool AAvecAnciennesVersionsTLS);
  // AParametres serves as both input and output: the form only reads it, so an accepted result has
  // to be assigned back from ParametresResultants. AComplement arrives as a bare IInterface and
  // must be queried for a more specific interface before use.
  bool Editer(TypeParametresSmtp& AParametres, IGestionnaireMethodeEnvoiEMail* AGestionnaire, uint8_t AOptions,
              TCustomTraceur* ATraceur, IInterface* AComplement) override;
  // Constant, whatever references the constructor was given.
  bool EstDisponible() override { return true; }

private:
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IInformationApplication> FInformationApplication;
  // Retained here because the form does not keep it: each new form needs the provider again to
  // learn who is connected at that time.
  TRef<IFournisseurIdentiteConnectee> FIdentite;
  TRef<IAttente> FAttente;
  // Fixed for the life of the editor, so it is the same for all its edits; it has no default and
  // relies on the constructor.
  bool FAvecAnciennesVersionsTLS;
};

} // namespace Quorlin
