#include "console/users/messages/FrameEchangeMessage.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/I_Resultat.h"
#include "mail/settings/CourrierHtml.h"
#include "mail/settings/StockageParametresInternet.h"
#include "platform/ihm/Bitmap.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLMessages.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/printing/ExceptionImpression.h"

namespace Quorlin {

namespace {

constexpr int32_t LargeurMessage = 440;
constexpr int32_t HauteurBoutonMessage = 30;

TQLFlatBoutonImage* BoutonMessage(TFrameEchangeMessage* AFrame, const char16_t* ANom, const String& ACaption,
                                  TypeCodeChar AGlyphe) {
  auto* bouton = Nouveau<TQLFlatBoutonImage>(AFrame);
  bouton->SetName(ANom);
  bouton->SetCaption(u"  " + ACaption);
  bouton->SetImageQuorFont(AGlyphe, clNone);
  bouton->SetAlign(alTop);
  bouton->SetHeight(HauteurBoutonMessage);
  bouton->SetParent(AFrame);
  return bouton;
}

// Only a failure: a sending's report of success is no error.
void AfficherResultatEchec(IResultat* AResultat, const String& ATitre) {
  if (AResultat && AResultat->EstErreur()) AfficherMessageErreur(AResultat->GetMessage(), ATitre);
}

} // namespace

TFrameEchangeMessage::TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                                           IGestionEchangeMessage* AGestion, const TypeTextesEchangeMessage& ATextes)
    : TQLSkinFrame(AOwner), FUtilitaire(std::make_unique<TUtilitaireEchangeMessage>(AGestion)), FObjet(AObjet),
      FTextes(ATextes) {
  SetName(u"FrameEchangeMessage");
  SetBounds(0, 0, LargeurMessage, 200);
  FHTMLViewerMessage = Nouveau<TQLHTMLViewer>(this);
  FHTMLViewerMessage->SetName(u"HTMLViewerMessage");
  FHTMLViewerMessage->SetAlign(alTop);
  FHTMLViewerMessage->VertScrollBar()->SetVisible(false);
  // Editable: the viewer's buttons answer only then; the PIN's field is
  // read-only.
  FHTMLViewerMessage->SetEditable(true);
  FHTMLViewerMessage->SetParent(this);
  FHTMLViewerMessage->OnButtonClick = [this](TQLCustomHTMLViewer* S, THtmlInLine* I) {
    HTMLViewerMessageButtonClick(S, I);
  };
  FHTMLViewerMessage->AfficherHTML(AHtmlDialogue);
  // The viewer as high as its document at the frame's width, measured on a
  // copy: the viewer's document keeps the canvas it last drew on.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  THtmlDocument document;
  document.SetHTMLString(AHtmlDialogue);
  TypeDrawErrors erreurs;
  TypeDrawOptions options;
  options.Inclure(TypeDrawOption::doCalcSize);
  const TRect r = document.Draw(mesure.Canvas(), Rect(0, 0, LargeurMessage, 65535), options, erreurs);
  FHTMLViewerMessage->SetHeight(r.Height() + 8);

  const typeInfoDestinataireEchange destinataire = AGestion->GetInfoDestinataire();
  // Created bottom up: each new top-aligned control goes below the others.
  FBtnMail = BoutonMessage(this, u"BtnMail", Res(RS_EnvoyerParEMail), 61946);
  FBtnMail->SetVisible(!FTextes[int(typeGenreEchangeMessage::gem_Mail)].empty() && AGestion->EnvoiMailPossible() &&
                       destinataire.AccepteMail && TOutilsAdresseMail::EstUtilisable(destinataire.AdresseMail));
  FBtnMail->SetTop(FHTMLViewerMessage->Height());
  FBtnMail->SetOnClick([this](TObjet* S) { BtnMailClick(S); });
  FBtnImprimer = BoutonMessage(this, u"BtnImprimer", Res(RS_GenererUnPDF), 61487);
  FBtnImprimer->SetVisible(!FTextes[int(typeGenreEchangeMessage::gem_Impression)].empty());
  FBtnImprimer->SetTop(FHTMLViewerMessage->Height() + 2 * HauteurBoutonMessage);
  FBtnImprimer->SetOnClick([this](TObjet* S) { BtnImprimerClick(S); });
  FBtnSMS = BoutonMessage(this, u"BtnSMS", Res(RS_EnvoyerParSMS), 61707);
  FBtnSMS->SetVisible(!FTextes[int(typeGenreEchangeMessage::gem_SMS)].empty() && AGestion->EnvoiSMSPossible() &&
                      destinataire.AccepteSMS);
  FBtnSMS->SetTop(FHTMLViewerMessage->Height() + 4 * HauteurBoutonMessage);
  int32_t hauteur = FHTMLViewerMessage->Height();
  for (TQLFlatBoutonImage* b : {FBtnMail, FBtnImprimer, FBtnSMS})
    if (b->Visible()) hauteur += HauteurBoutonMessage;
  SetHeight(hauteur);
}

TFrameEchangeMessage::~TFrameEchangeMessage() = default;

void TFrameEchangeMessage::HTMLViewerMessageButtonClick(TQLCustomHTMLViewer*, THtmlInLine* AHtmlInline) {
  if (!AHtmlInline || AHtmlInline->Name() != u"BtnCopie") return;
  FUtilitaire->ConvertirVersPressePapier(FTextes[int(typeGenreEchangeMessage::gem_PressePapier)]);
}

void TFrameEchangeMessage::BtnMailClick(TObjet*) {
  // One attempt only: a second click would mail the PIN twice.
  if (!FBtnMail->Enabled()) return;
  FBtnMail->SetEnabled(false);
  TRef<IResultat> r = FUtilitaire->EnvoyerMessageParMail(FObjet, FTextes[int(typeGenreEchangeMessage::gem_Mail)]);
  AfficherResultatEchec(r.Get(), Res(RS_EnvoiDEMails));
}

void TFrameEchangeMessage::BtnImprimerClick(TObjet*) {
  TRef<IResultat> r = FUtilitaire->ImprimerMessage(FTextes[int(typeGenreEchangeMessage::gem_Impression)]);
  AfficherResultatEchec(r.Get(), Res(RS_ImpressionImpossible));
}

void TFrameEchangeMessage::AfficherCodePIN(const String& ACodePIN, const typeInfoDestinataireEchange& ADestinataire,
                                           IInformationApplication* AInformation) {
  TRef<IStockageParametresInternet> stockage;
  TSingletonDictionnaireExtensions::TryGetExtension(stockage);
  TRef<IGestionEchangeMessage> gestion(Nouveau<TGestionEchangeMessagePIN>(ADestinataire, AInformation, stockage.Get()));
  auto* frame = Nouveau<TFrameEchangeMessage>(nullptr, Res(RS_CodePINReinitialise), HtmlFenetreCodePIN(ACodePIN),
                                              gestion.Get(),
                                              TextesCodePIN(ADestinataire, NomProduitEchangeMessage(AInformation),
                                                            ACodePIN));
  TQLInformation* boite = nullptr;
  TFinDePortee liberer([&frame, &boite] {
    if (boite) boite->Free();
    frame->Free();
  });
  boite = Nouveau<TQLInformation>(GetFicheParentePourDialogue(nullptr), frame);
  boite->SetEnAttente(false);
  boite->Executer(true);
}

} // namespace Quorlin
