// A message handed by an administrator to its recipients: shown in a
// window, then copied, mailed or printed as PDF letters on his command.
// The reset PIN of a user and the reset passwords of users are the messages
// this console builds.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "mail/settings/InfosEnvoiMailServeur.h"
#include "platform/rtl/ChaineRessource.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBaseXiUTI;
struct IInformationApplication;
struct IResultat;
struct TypeUtilisateur;
struct IStockageParametresInternet;
struct TypeParametresEmail;

QL_RESSOURCE(EchangeMessage, RS_CodePINReinitialise, u"Le code PIN a bien été réinitialisé")
QL_RESSOURCE(EchangeMessage, RS_CodePIN_S, u"Code PIN : %s")
QL_RESSOURCE(EchangeMessage, RS_Copier, u"Copier")
// Said in the window once "Copier" is clicked, until the clipboard is
// cleared.
QL_RESSOURCE(EchangeMessage, RS_CodePINCopie,
             u"Code PIN copié dans le presse-papiers (il en sera effacé dans 30 secondes).")
QL_RESSOURCE(EchangeMessage, RS_MotDePasseCopie,
             u"Mot de passe copié dans le presse-papiers (il en sera effacé dans 30 secondes).")
QL_RESSOURCE(EchangeMessage, RS_MotsDePasseCopies,
             u"Mots de passe copiés dans le presse-papiers (ils en seront effacés dans 30 secondes).")
QL_RESSOURCE(EchangeMessage, RS_EnregistrerLaLettre, u"Enregistrer la lettre en PDF")
QL_RESSOURCE(EchangeMessage, RS_LettreEnregistree_S, u"La lettre a été enregistrée dans le fichier «\u00A0%s\u00A0».")
QL_RESSOURCE(EchangeMessage, RS_AucuneVisionneusePdf,
             u"Aucun lecteur de PDF n'est installé sur ce poste : ouvrez ce fichier avec un lecteur de PDF pour "
             u"l'imprimer.")
QL_RESSOURCE(EchangeMessage, RS_CopiezCeCode,
             u"Copiez ce code pour le transmettre à l'utilisateur concerné, ou générez une lettre PDF à lui remettre.")
QL_RESSOURCE(EchangeMessage, RS_EtablissementAReinitialise_S,
             u"Votre établissement a réinitialisé le code PIN requis lors des connexions à %s depuis un appareil "
             u"non enregistré.")
QL_RESSOURCE(EchangeMessage, RS_VotreNouveauCodePIN_S, u"Votre nouveau code PIN est %s.")
QL_RESSOURCE(EchangeMessage, RS_VeuillezModifier,
             u"Veuillez modifier ce code PIN au plus tôt afin de renseigner une valeur seulement connue par vous.")
QL_RESSOURCE(EchangeMessage, RS_Cordialement, u"Cordialement,")
QL_RESSOURCE(EchangeMessage, RS_VotreAdministrateur, u"Votre administrateur.")
QL_RESSOURCE(EchangeMessage, RS_MotDePasseReinitialise, u"Le mot de passe a bien été réinitialisé")
QL_RESSOURCE(EchangeMessage, RS_MotsDePasseReinitialises, u"Les mots de passe ont bien été réinitialisés")
QL_RESSOURCE(EchangeMessage, RS_MotDePasse_S, u"Mot de passe de %s :")
QL_RESSOURCE(EchangeMessage, RS_CopiezCeMotDePasse,
             u"Copiez ce mot de passe pour le transmettre à l'utilisateur concerné, ou générez une lettre PDF à lui "
             u"remettre.")
QL_RESSOURCE(EchangeMessage, RS_CopiezCesMotsDePasse,
             u"Copiez ces mots de passe pour les transmettre aux utilisateurs concernés, ou générez un PDF qui réunit "
             u"une lettre par utilisateur.")
QL_RESSOURCE(EchangeMessage, RS_EtablissementAReinitialiseMotDePasse_S,
             u"Votre établissement a réinitialisé votre mot de passe de connexion à %s.")
QL_RESSOURCE(EchangeMessage, RS_VotreIdentifiantEtMotDePasse_SS,
             u"Votre identifiant de connexion est %s et votre nouveau mot de passe est %s.")
QL_RESSOURCE(EchangeMessage, RS_VeuillezModifierMotDePasse,
             u"Veuillez modifier ce mot de passe au plus tôt afin de renseigner une valeur seulement connue par vous.")

// The ways a message is handed over; they index its four texts.
QL_ENUMERATION(typeGenreEchangeMessage, gem_SMS, gem_Mail, gem_Impression, gem_PressePapier)
using TypeTextesEchangeMessage = std::array<String, 4>;

struct typeInfoDestinataireEchange {
  TypeEmailDestinataire Genre = TypeEmailDestinataire::ED_Utilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  bool AccepteMail = false;
  bool AccepteSMS = false;
  // In plain text.
  String AdresseMail;
  String Telephone;
};

struct IGestionEchangeMessage : IInterface {
  QL_INTERFACE(IGestionEchangeMessage, IInterface, "{4954E8D7-5F15-4FA5-8BBE-2EF2C67768BC}")
  virtual TRef<IInformationApplication> GetInformationApplication() = 0;
  virtual typeInfoDestinataireEchange GetInfoDestinataire() = 0;
  virtual void GetParametresStockes(TypeParametresEmail& AParametres) = 0;
  virtual bool EnvoiMailPossible() = 0;
  virtual bool EnvoiSMSPossible() = 0;
  virtual String GetNomDocument() = 0;
};

// A user's message: his details, the sender's identity, the store of the
// Internet settings (nil: no mail) and the document's name; never a text
// message.
class TGestionEchangeMessageUtilisateur : public TImplemente<TObjetInterfacable, IGestionEchangeMessage> {
  QL_CLASSE(TGestionEchangeMessageUtilisateur, TObjetInterfacable)
public:
  TGestionEchangeMessageUtilisateur(const typeInfoDestinataireEchange& ADestinataire,
                                    IInformationApplication* AInformation, IStockageParametresInternet* AStockage,
                                    const String& ANomDocument);
  ~TGestionEchangeMessageUtilisateur() override;

  TRef<IInformationApplication> GetInformationApplication() override;
  typeInfoDestinataireEchange GetInfoDestinataire() override { return FDestinataire; }
  void GetParametresStockes(TypeParametresEmail& AParametres) override;
  bool EnvoiMailPossible() override;
  bool EnvoiSMSPossible() override { return false; }
  String GetNomDocument() override { return FNomDocument; }

private:
  typeInfoDestinataireEchange FDestinataire;
  TRef<IInformationApplication> FInformation;
  TRef<IStockageParametresInternet> FStockage;
  String FNomDocument;
};

// The reset PIN's: its document is "PIN".
class TGestionEchangeMessagePIN : public TGestionEchangeMessageUtilisateur {
  QL_CLASSE(TGestionEchangeMessagePIN, TGestionEchangeMessageUtilisateur)
public:
  TGestionEchangeMessagePIN(const typeInfoDestinataireEchange& ADestinataire, IInformationApplication* AInformation,
                            IStockageParametresInternet* AStockage)
      : TGestionEchangeMessageUtilisateur(ADestinataire, AInformation, AStockage, u"PIN") {}
};

// The three hand-overs.  Nil on success for the copy and the letter; each
// gives an error holding the failure's message.
class TUtilitaireEchangeMessage {
public:
  explicit TUtilitaireEchangeMessage(IGestionEchangeMessage* AGestion);
  ~TUtilitaireEchangeMessage();

  TRef<IResultat> EnvoyerMessageParMail(const String& AObjet, const String& AHtml);
  // The letter is saved where the user chooses (the save dialog starts in
  // his documents), his alone (0600), and handed to OuvrirPourImprimer; a
  // cancelled dialog writes nothing.
  TRef<IResultat> ImprimerMessage(const String& AHtml);
  // Several letters in one PDF, each on a page of its own (a mail merge);
  // named after the document alone when there are several.
  TRef<IResultat> ImprimerMessages(const std::vector<String>& ALettres);
  // The plain text of the HTML on the clipboard as a secret, taken off after
  // DelaiEffacementPressePapiersMs.
  TRef<IResultat> ConvertirVersPressePapier(const String& AHtml);

  // The letter's name: the document's name, "_" and the first name, "_"
  // and the name, each only when not empty.
  String NomDuJob();

  static constexpr uint32_t DelaiEffacementPressePapiersMs = 30000;
  // Nil: the system's viewer opens the file (it prints from there).
  std::function<void(const String& AChemin)> OuvrirPourImprimer;
  // Nil: the save dialog.  Given the folder proposed and the name proposed
  // (in AChemin), puts the whole path chosen, without ".pdf", in AChemin;
  // false when nothing is to be saved.
  std::function<bool(const String& ADossier, String& AChemin)> EnregistrerSous;

private:
  TRef<IGestionEchangeMessage> FGestion;
};

// A user of the base as the recipient of his message: his names, his
// address and mobile number in plain text, mail and text messages accepted.
typeInfoDestinataireEchange DestinataireUtilisateur(TBaseXiUTI* ABase, const TypeUtilisateur& AUtilisateur);

// The product name shown in the letter: the connected server's when known,
// else the running application's.
String NomProduitEchangeMessage(IInformationApplication* AInformation);
// The letter mailed and printed.  Every value is escaped; the PIN is set
// inside <strong>.
String LettreCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                     const String& ACodePIN);
// The window's HTML: the heading, the PIN in a read-only field with its
// "Copier" button named "BtnCopie", and the advice.
String HtmlFenetreCodePIN(const String& ACodePIN);
// The four texts: no text message, the letter for mail and print, the PIN
// for the clipboard.
TypeTextesEchangeMessage TextesCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                                       const String& ACodePIN);

// A user's new password, as it is handed to him.
struct TypeMotDePasseRemis {
  typeInfoDestinataireEchange Destinataire;
  String Login;
  String MotDePasse;
};
// The letter of a new password: the login and the password, escaped, each
// inside <strong>.
String LettreMotDePasse(const TypeMotDePasseRemis& AMotDePasse, const String& ANomProduit);
// The window's HTML: the heading, each user's password (as text, escaped),
// the "Copier" button named "BtnCopie", and the advice.
String HtmlFenetreMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse);
// What "Copier" puts on the clipboard, as the HTML whose plain text it
// is: the password alone for one user; for several, one line each, the
// login and the password separated by a tab.
String HtmlCopieMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse);

} // namespace Quorlin
