// The window that shows a message to hand to its recipients, with its
// commands: the copy button inside the HTML, the mails and the PDF letters
// below it (the text message's button is never shown by this console).
#pragma once

#include "console/users/messages/EchangeMessage.h"
#include "ui/base/QLSkinFrame.h"

#include <vector>

namespace Quorlin {

class TQLCustomHTMLViewer;
class TQLFlatBoutonImage;
class TQLLabel;
class TTimer;
class TQLHTMLViewer;
class THtmlInLine;

QL_RESSOURCE(FrameEchangeMessage, RS_EnvoyerParEMail, u"Envoyer par e-mail")
QL_RESSOURCE(FrameEchangeMessage, RS_GenererUnPDF, u"Générer un PDF pour l'imprimer")
QL_RESSOURCE(FrameEchangeMessage, RS_EnvoyerParSMS, u"Envoyer par SMS")
QL_RESSOURCE(FrameEchangeMessage, RS_EnvoiDEMails, u"Envoi d'e-mails")
QL_RESSOURCE(FrameEchangeMessage, RS_SansAdresseUtilisable_D,
             u"%d utilisateur(s) sans adresse e-mail utilisable n'ont pas reçu de message.")

// One recipient's message: who hands it over, and its four texts.
struct TypeMessageRemis {
  TRef<IGestionEchangeMessage> Gestion;
  TypeTextesEchangeMessage Textes;
};

class TFrameEchangeMessage : public TQLSkinFrame {
  QL_CLASSE(TFrameEchangeMessage, TQLSkinFrame)
public:
  TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                       IGestionEchangeMessage* AGestion, const TypeTextesEchangeMessage& ATextes);
  // Several recipients (at least one): each mailed his own message, their
  // letters printed in one PDF, ACopie (HTML) copied.
  TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                       std::vector<TypeMessageRemis> AMessages, const String& ACopie);
  ~TFrameEchangeMessage() override;

  // Builds the PIN's texts and shows them in an information box until it is
  // closed; mail through the Internet settings registered, if any.
  static void AfficherCodePIN(const String& ACodePIN, const typeInfoDestinataireEchange& ADestinataire,
                              IInformationApplication* AInformation);
  // The same for the new passwords of users (at least one).
  static void AfficherMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse,
                                  IInformationApplication* AInformation);

  TQLHTMLViewer* HTMLViewerMessage() const { return FHTMLViewerMessage; }
  TQLFlatBoutonImage* BtnMail() const { return FBtnMail; }
  TQLFlatBoutonImage* BtnImprimer() const { return FBtnImprimer; }
  TQLFlatBoutonImage* BtnSMS() const { return FBtnSMS; }
  // What the window says once "Copier" is clicked, until the clipboard is
  // cleared.
  void SetMessageCopie(const String& AMessage) { FMessageCopie = AMessage; }
  TQLLabel* LabelCopie() const { return FLabelCopie; }
  TUtilitaireEchangeMessage& Utilitaire() { return *FUtilitaire; }

private:
  void HTMLViewerMessageButtonClick(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline);
  void BtnMailClick(TObjet* ASender);
  void BtnImprimerClick(TObjet* ASender);

  bool MailPossible(const TypeMessageRemis& AMessage);
  static void Montrer(TFrameEchangeMessage* AFrame);

  std::vector<TypeMessageRemis> FMessages;
  // The first recipient's: the copy and the letters.
  std::unique_ptr<TUtilitaireEchangeMessage> FUtilitaire;
  String FObjet;
  String FCopie;
  TQLHTMLViewer* FHTMLViewerMessage = nullptr;
  TQLFlatBoutonImage* FBtnMail = nullptr;
  TQLFlatBoutonImage* FBtnImprimer = nullptr;
  TQLFlatBoutonImage* FBtnSMS = nullptr;
  String FMessageCopie;
  TQLLabel* FLabelCopie = nullptr;
  TTimer* FEffacementCopie = nullptr;
};

} // namespace Quorlin
