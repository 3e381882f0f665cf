// The window that shows a message to hand to its recipient, with its
// commands: the copy button inside the HTML, the mail and the PDF letter
// below it (the text message's button is never shown by this console).
#pragma once

#include "console/users/messages/EchangeMessage.h"
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

class TQLCustomHTMLViewer;
class TQLFlatBoutonImage;
class TQLHTMLViewer;
class THtmlInLine;

QL_RESSOURCE(FrameEchangeMessage, RS_EnvoyerParEMail, u"Envoyer par e-mail")
QL_RESSOURCE(FrameEchangeMessage, RS_GenererUnPDF, u"Générer un PDF pour l'imprimer")
QL_RESSOURCE(FrameEchangeMessage, RS_EnvoyerParSMS, u"Envoyer par SMS")
QL_RESSOURCE(FrameEchangeMessage, RS_EnvoiDEMails, u"Envoi d'e-mails")

class TFrameEchangeMessage : public TQLSkinFrame {
  QL_CLASSE(TFrameEchangeMessage, TQLSkinFrame)
public:
  TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                       IGestionEchangeMessage* AGestion, const TypeTextesEchangeMessage& ATextes);
  ~TFrameEchangeMessage() override;

  // Builds the PIN's texts and shows them in an information box until it is
  // closed; mail through the Internet settings registered, if any.
  static void AfficherCodePIN(const String& ACodePIN, const typeInfoDestinataireEchange& ADestinataire,
                              IInformationApplication* AInformation);

  TQLHTMLViewer* HTMLViewerMessage() const { return FHTMLViewerMessage; }
  TQLFlatBoutonImage* BtnMail() const { return FBtnMail; }
  TQLFlatBoutonImage* BtnImprimer() const { return FBtnImprimer; }
  TQLFlatBoutonImage* BtnSMS() const { return FBtnSMS; }
  TUtilitaireEchangeMessage& Utilitaire() { return *FUtilitaire; }

private:
  void HTMLViewerMessageButtonClick(TQLCustomHTMLViewer* ASender, THtmlInLine* AHtmlInline);
  void BtnMailClick(TObjet* ASender);
  void BtnImprimerClick(TObjet* ASender);

  std::unique_ptr<TUtilitaireEchangeMessage> FUtilitaire;
  String FObjet;
  TypeTextesEchangeMessage FTextes;
  TQLHTMLViewer* FHTMLViewerMessage = nullptr;
  TQLFlatBoutonImage* FBtnMail = nullptr;
  TQLFlatBoutonImage* FBtnImprimer = nullptr;
  TQLFlatBoutonImage* FBtnSMS = nullptr;
};

} // namespace Quorlin
