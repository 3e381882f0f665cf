// A message handed by an administrator to one recipient: shown in a
// window, then copied, mailed or printed as a PDF letter on his command.
// The reset PIN of a user is the message this console builds.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "mail/settings/InfosEnvoiMailServeur.h"
#include "platform/rtl/ChaineRessource.h"

#include <array>
#include <functional>
#include <memory>

namespace Quorlin {

struct IInformationApplication;
struct IResultat;
struct IStockageParametresInternet;
struct TypeParametresEmail;

QL_RESSOURCE(EchangeMessage, RS_CodePINReinitialise, u"Le code PIN a bien été réinitialisé")
QL_RESSOURCE(EchangeMessage, RS_CodePIN_S, u"Code PIN : %s")
QL_RESSOURCE(EchangeMessage, RS_Copier, u"Copier")
QL_RESSOURCE(EchangeMessage, RS_CopiezCeCode,
             u"Copiez ce code pour le partager avec l'utilisateur concerné ou utilisez une des commandes ci-dessous "
             u"afin de le communiquer.")
QL_RESSOURCE(EchangeMessage, RS_EtablissementAReinitialise_S,
             u"Votre établissement a réinitialisé le code PIN requis lors des connexions à %s depuis un appareil "
             u"non enregistré.")
QL_RESSOURCE(EchangeMessage, RS_VotreNouveauCodePIN_S, u"Votre nouveau code PIN est %s.")
QL_RESSOURCE(EchangeMessage, RS_VeuillezModifier,
             u"Veuillez modifier ce code PIN au plus tôt afin de renseigner une valeur seulement connue par vous.")
QL_RESSOURCE(EchangeMessage, RS_Cordialement, u"Cordialement,")
QL_RESSOURCE(EchangeMessage, RS_VotreAdministrateur, u"Votre administrateur.")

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

// The reset PIN's recipient, the sender's identity and the store of the
// Internet settings (nil: no mail).
class TGestionEchangeMessagePIN : public TImplemente<TObjetInterfacable, IGestionEchangeMessage> {
  QL_CLASSE(TGestionEchangeMessagePIN, TObjetInterfacable)
public:
  TGestionEchangeMessagePIN(const typeInfoDestinataireEchange& ADestinataire, IInformationApplication* AInformation,
                            IStockageParametresInternet* AStockage);
  ~TGestionEchangeMessagePIN() override;

  TRef<IInformationApplication> GetInformationApplication() override;
  typeInfoDestinataireEchange GetInfoDestinataire() override { return FDestinataire; }
  void GetParametresStockes(TypeParametresEmail& AParametres) override;
  bool EnvoiMailPossible() override;
  bool EnvoiSMSPossible() override { return false; }
  String GetNomDocument() override { return u"PIN"; }

private:
  typeInfoDestinataireEchange FDestinataire;
  TRef<IInformationApplication> FInformation;
  TRef<IStockageParametresInternet> FStockage;
};

class TDossierLettre;

// The three hand-overs.  Nil on success for the copy and the letter; each
// gives an error holding the failure's message.
class TUtilitaireEchangeMessage {
public:
  explicit TUtilitaireEchangeMessage(IGestionEchangeMessage* AGestion);
  ~TUtilitaireEchangeMessage();

  TRef<IResultat> EnvoyerMessageParMail(const String& AObjet, const String& AHtml);
  // The letter is written into a fresh folder of the user's alone (0700)
  // under his runtime folder and handed to OuvrirPourImprimer; the folder is
  // removed at the next letter or with the utility (the viewer prints from
  // the file meanwhile).
  TRef<IResultat> ImprimerMessage(const String& AHtml);
  // The plain text of the HTML on the clipboard as a secret, taken off after
  // DelaiEffacementPressePapiersMs.
  TRef<IResultat> ConvertirVersPressePapier(const String& AHtml);

  // The letter's name: the document's name, "_" and the first name, "_"
  // and the name, each only when not empty.
  String NomDuJob();

  static constexpr uint32_t DelaiEffacementPressePapiersMs = 30000;
  // Nil: the system's viewer opens the file (it prints from there).
  std::function<void(const String& AChemin)> OuvrirPourImprimer;

private:
  TRef<IGestionEchangeMessage> FGestion;
  std::unique_ptr<TDossierLettre> FDossier;
};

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

} // namespace Quorlin
