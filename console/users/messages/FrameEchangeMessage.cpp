#include "console/users/messages/FrameEchangeMessage.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/I_Resultat.h"
#include "mail/settings/CourrierHtml.h"
#include "mail/settings/StockageParametresInternet.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLMessages.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/printing/ExceptionImpression.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The first button of AParent's tree, outside AHors, that can take the
// keyboard: the box's own ("Fermer").
TButton* BoutonDeLaBoite(TWinControl* AParent, const TControl* AHors) {
  for (int32_t i = 0; i < AParent->ControlCount(); ++i) {
    TControl* c = AParent->Controls(i);
    if (c == AHors) continue;
    if (auto* b = dynamic_cast<TButton*>(c); b && b->CanFocus()) return b;
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (TButton* b = BoutonDeLaBoite(w, AHors)) return b;
  }
  return nullptr;
}

// At 96 dpi, taken at the screen's.
constexpr int32_t LargeurMessage = 440;
// What a line that does not break may widen the window to.
constexpr int32_t LargeurMaxMessage = 760;
// Round the content, as the other information boxes hold their text.
constexpr int32_t RetraitMessage = 15;
constexpr int32_t HauteurMaxMessage = 420;
constexpr int32_t HauteurBoutonMessage = 30;
constexpr int32_t HauteurLabelCopie = 22;
constexpr TColor KCouleurTexteBoutonMessage = TColor(0x303030);

TQLFlatBoutonImage* BoutonMessage(TFrameEchangeMessage* AFrame, const char16_t* ANom, const String& ACaption,
                                  TypeCodeChar AGlyphe) {
  auto* bouton = Nouveau<TQLFlatBoutonImage>(AFrame);
  bouton->SetName(ANom);
  bouton->SetCaption(u"  " + ACaption);
  // Its pictogram and caption dark on the light face: readable.
  bouton->SetImageQuorFont(AGlyphe, KCouleurTexteBoutonMessage);
  // The pictogram beside its caption, both in the middle of the face: laid
  // out below it, the caption would be alone, in a pale grey.
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlCenter);
  bouton->SetAlign(alTop);
  bouton->SetHeight(ValeurAuDPI(HauteurBoutonMessage));
  bouton->SetParent(AFrame);
  return bouton;
}

// How much wider the viewer, laid out in ALargeur, must be for its
// "Copier" button to stay on the line of the text before it; 0 when it
// does, or when there is no such button.
int32_t PlaceManquantAuBoutonCopie(TQLHTMLViewer* AViewer, int32_t ALargeur) {
  const TRect* avant = nullptr;
  for (THtmlContent* n : AViewer->Document()->FlatChildNodes()) {
    if (!n->IsInLine() || n->Rects().empty()) continue;
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput}) && n->AsInLine()->Name() == u"BtnCopie") {
      const TRect& bouton = n->Rects().front();
      if (!avant || bouton.Top < avant->Bottom) return 0;
      // Its own margin and the room its line keeps on the right, with some
      // to spare for what the layout adds round an input.
      const int32_t droite = ALargeur - AViewer->LargeurBarre() - ValeurAuDPI(3);
      return std::max(0, avant->Right + ValeurAuDPI(3) + bouton.Width() - droite) + ValeurAuDPI(8);
    }
    if (n->TypeToString() == u"txt") avant = &n->Rects().back();
  }
  return 0;
}

// Only a failure: a sending's report of success is no error.
void AfficherResultatEchec(IResultat* AResultat, const String& ATitre) {
  if (AResultat && AResultat->EstErreur()) AfficherMessageErreur(AResultat->GetMessage(), ATitre);
}

} // namespace

TFrameEchangeMessage::TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                                           IGestionEchangeMessage* AGestion, const TypeTextesEchangeMessage& ATextes)
    : TFrameEchangeMessage(AOwner, AObjet, AHtmlDialogue, {{TRef<IGestionEchangeMessage>(AGestion), ATextes}},
                           ATextes[int(typeGenreEchangeMessage::gem_PressePapier)]) {}

TFrameEchangeMessage::TFrameEchangeMessage(TComponent* AOwner, const String& AObjet, const String& AHtmlDialogue,
                                           std::vector<TypeMessageRemis> AMessages, const String& ACopie)
    : TQLSkinFrame(AOwner), FMessages(std::move(AMessages)),
      FUtilitaire(std::make_unique<TUtilitaireEchangeMessage>(FMessages.at(0).Gestion.Get())), FObjet(AObjet),
      FCopie(ACopie) {
  SetName(u"FrameEchangeMessage");
  int32_t largeur = ValeurAuDPI(LargeurMessage);
  const int32_t hauteurMax = ValeurAuDPI(HauteurMaxMessage);
  const int32_t hauteurBouton = ValeurAuDPI(HauteurBoutonMessage);
  const int32_t hauteurCopie = ValeurAuDPI(HauteurLabelCopie);
  const int32_t retrait = ValeurAuDPI(RetraitMessage);
  Padding().SetBounds(retrait, 0, retrait, 0);
  SetBounds(0, 0, largeur + 2 * retrait, ValeurAuDPI(200));
  FHTMLViewerMessage = Nouveau<TQLHTMLViewer>(this);
  FHTMLViewerMessage->SetName(u"HTMLViewerMessage");
  FHTMLViewerMessage->SetAlign(alTop);
  // Editable: the viewer's buttons answer only then; the secrets' fields
  // are read-only.
  FHTMLViewerMessage->SetEditable(true);
  FHTMLViewerMessage->SetParent(this);
  FHTMLViewerMessage->OnButtonClick = [this](TQLCustomHTMLViewer* S, THtmlInLine* I) {
    HTMLViewerMessageButtonClick(S, I);
  };
  FHTMLViewerMessage->AfficherHTML(AHtmlDialogue);
  // The viewer as high as its document laid out as the viewer lays it out
  // (on its own canvas, with its font and options, in the width its
  // scroll bar leaves).  A long list of recipients scrolls.
  FHTMLViewerMessage->SetWidth(largeur);
  TRect r{};
  FHTMLViewerMessage->MesurerDocument(r, largeur);
  // "Copier" follows its value on the line: the window widens, within a
  // limit, for a value that pushes it onto a line of its own.
  for (int32_t essai = 0; essai < 4 && largeur < ValeurAuDPI(LargeurMaxMessage); ++essai) {
    const int32_t manque = PlaceManquantAuBoutonCopie(FHTMLViewerMessage, largeur);
    if (manque <= 0) break;
    largeur = std::min(largeur + manque, ValeurAuDPI(LargeurMaxMessage));
    SetWidth(largeur + 2 * retrait);
    FHTMLViewerMessage->SetWidth(largeur);
    FHTMLViewerMessage->MesurerDocument(r, largeur);
  }
  // The box that shows the window keeps that width.
  Constraints().SetMinWidth(largeur + 2 * retrait);
  const int32_t marge = ValeurAuDPI(8);
  FHTMLViewerMessage->VertScrollBar()->SetVisible(r.Bottom + marge > hauteurMax);
  FHTMLViewerMessage->SetHeight(std::min(r.Bottom + marge, hauteurMax));

  bool mail = false, impression = false, sms = false;
  for (const TypeMessageRemis& m : FMessages) {
    mail = mail || MailPossible(m);
    impression = impression || !m.Textes[int(typeGenreEchangeMessage::gem_Impression)].empty();
    sms = sms || (!m.Textes[int(typeGenreEchangeMessage::gem_SMS)].empty() && m.Gestion->EnvoiSMSPossible() &&
                  m.Gestion->GetInfoDestinataire().AccepteSMS);
  }
  // Created bottom up: each new top-aligned control goes below the others.
  FBtnMail = BoutonMessage(this, u"BtnMail", Res(RS_EnvoyerParEMail), 61946);
  FBtnMail->SetVisible(mail);
  FBtnMail->SetTop(FHTMLViewerMessage->Height());
  FBtnMail->SetOnClick([this](TObjet* S) { BtnMailClick(S); });
  FBtnImprimer = BoutonMessage(this, u"BtnImprimer", Res(RS_GenererUnPDF), 61487);
  FBtnImprimer->SetVisible(impression);
  FBtnImprimer->SetTop(FHTMLViewerMessage->Height() + 2 * hauteurBouton);
  FBtnImprimer->SetOnClick([this](TObjet* S) { BtnImprimerClick(S); });
  FBtnSMS = BoutonMessage(this, u"BtnSMS", Res(RS_EnvoyerParSMS), 61707);
  FBtnSMS->SetVisible(sms);
  FBtnSMS->SetTop(FHTMLViewerMessage->Height() + 4 * hauteurBouton);
  int32_t hauteur = FHTMLViewerMessage->Height();
  for (TQLFlatBoutonImage* b : {FBtnMail, FBtnImprimer, FBtnSMS})
    if (b->Visible()) hauteur += hauteurBouton;
  // Under the commands, the line that says the copy is made: its room kept
  // from the start, the box sized once.
  FLabelCopie = Nouveau<TQLLabel>(this);
  FLabelCopie->SetName(u"LabelCopie");
  FLabelCopie->SetAutoSize(false);
  FLabelCopie->SetAlign(alTop);
  FLabelCopie->SetTop(hauteur);
  FLabelCopie->SetHeight(hauteurCopie);
  FLabelCopie->SetLayout(tlCenter);
  FLabelCopie->Font()->SetColor(clGreen);
  FLabelCopie->SetCaption(String());
  FLabelCopie->SetParent(this);
  SetHeight(hauteur + hauteurCopie);
  FMessageCopie = Res(RS_MotDePasseCopie);
  FEffacementCopie = Nouveau<TTimer>(this);
  FEffacementCopie->SetEnabled(false);
  FEffacementCopie->SetInterval(TUtilitaireEchangeMessage::DelaiEffacementPressePapiersMs);
  FEffacementCopie->OnTimer = [this](TObjet*) {
    FEffacementCopie->SetEnabled(false);
    FLabelCopie->SetCaption(String());
  };
}

TFrameEchangeMessage::~TFrameEchangeMessage() = default;

bool TFrameEchangeMessage::MailPossible(const TypeMessageRemis& AMessage) {
  const typeInfoDestinataireEchange destinataire = AMessage.Gestion->GetInfoDestinataire();
  return !AMessage.Textes[int(typeGenreEchangeMessage::gem_Mail)].empty() && AMessage.Gestion->EnvoiMailPossible() &&
         destinataire.AccepteMail && TOutilsAdresseMail::EstUtilisable(destinataire.AdresseMail);
}

void TFrameEchangeMessage::HTMLViewerMessageButtonClick(TQLCustomHTMLViewer*, THtmlInLine* AHtmlInline) {
  if (!AHtmlInline || AHtmlInline->Name() != u"BtnCopie") return;
  TRef<IResultat> r = FUtilitaire->ConvertirVersPressePapier(FCopie);
  if (r && r->EstErreur()) {
    AfficherResultatEchec(r.Get(), Res(RS_Copier));
    return;
  }
  // Said until the clipboard is cleared, the delay counted again.
  FLabelCopie->SetCaption(FMessageCopie);
  FEffacementCopie->SetEnabled(false);
  FEffacementCopie->SetEnabled(true);
  // The click gave the keyboard to the text, which shows no focus: it goes
  // back to the box's button, where Enter closes the box.
  if (TCustomForm* boite = FormeParente())
    if (TButton* bouton = BoutonDeLaBoite(boite, this)) bouton->SetFocus();
}

void TFrameEchangeMessage::BtnMailClick(TObjet*) {
  // One attempt only: a second click would mail the secrets twice.
  if (!FBtnMail->Enabled()) return;
  FBtnMail->SetEnabled(false);
  String echecs;
  int32_t sansAdresse = 0;
  for (const TypeMessageRemis& m : FMessages) {
    if (!MailPossible(m)) {
      ++sansAdresse;
      continue;
    }
    TRef<IResultat> r = TUtilitaireEchangeMessage(m.Gestion.Get())
                            .EnvoyerMessageParMail(FObjet, m.Textes[int(typeGenreEchangeMessage::gem_Mail)]);
    if (r && r->EstErreur()) echecs += (echecs.empty() ? u"" : u"\r\n") + r->GetMessage();
  }
  if (!echecs.empty()) AfficherMessageErreur(echecs, Res(RS_EnvoiDEMails));
  if (sansAdresse > 0) AfficherMessageInformation(Format(Res(RS_SansAdresseUtilisable_D), {int64_t(sansAdresse)}));
}

void TFrameEchangeMessage::BtnImprimerClick(TObjet*) {
  std::vector<String> lettres;
  for (const TypeMessageRemis& m : FMessages)
    if (const String& l = m.Textes[int(typeGenreEchangeMessage::gem_Impression)]; !l.empty()) lettres.push_back(l);
  TRef<IResultat> r = FUtilitaire->ImprimerMessages(lettres);
  AfficherResultatEchec(r.Get(), Res(RS_ImpressionImpossible));
}

void TFrameEchangeMessage::Montrer(TFrameEchangeMessage* AFrame) {
  TQLInformation* boite = nullptr;
  TFinDePortee liberer([&AFrame, &boite] {
    if (boite) boite->Free();
    AFrame->Free();
  });
  boite = Nouveau<TQLInformation>(GetFicheParentePourDialogue(nullptr), AFrame);
  boite->SetEnAttente(false);
  boite->Executer(true);
}

void TFrameEchangeMessage::AfficherCodePIN(const String& ACodePIN, const typeInfoDestinataireEchange& ADestinataire,
                                           IInformationApplication* AInformation) {
  TRef<IStockageParametresInternet> stockage;
  TSingletonDictionnaireExtensions::TryGetExtension(stockage);
  TRef<IGestionEchangeMessage> gestion(Nouveau<TGestionEchangeMessagePIN>(ADestinataire, AInformation, stockage.Get()));
  auto* frame = Nouveau<TFrameEchangeMessage>(nullptr, Res(RS_CodePINReinitialise), HtmlFenetreCodePIN(ACodePIN),
                                              gestion.Get(),
                                              TextesCodePIN(ADestinataire, NomProduitEchangeMessage(AInformation), ACodePIN));
  frame->SetMessageCopie(Res(RS_CodePINCopie));
  Montrer(frame);
}

void TFrameEchangeMessage::AfficherMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse,
                                               IInformationApplication* AInformation) {
  if (AMotsDePasse.empty()) return;
  TRef<IStockageParametresInternet> stockage;
  TSingletonDictionnaireExtensions::TryGetExtension(stockage);
  const String produit = NomProduitEchangeMessage(AInformation);
  const String document = AMotsDePasse.size() == 1 ? u"MotDePasse" : u"MotsDePasse";
  std::vector<TypeMessageRemis> messages;
  for (const TypeMotDePasseRemis& m : AMotsDePasse) {
    const String lettre = LettreMotDePasse(m, produit);
    messages.push_back({TRef<IGestionEchangeMessage>(Nouveau<TGestionEchangeMessageUtilisateur>(
                            m.Destinataire, AInformation, stockage.Get(), document)),
                        {String(), lettre, lettre, String()}});
  }
  auto* frame = Nouveau<TFrameEchangeMessage>(nullptr, Res(RS_MotDePasseReinitialise),
                                              HtmlFenetreMotsDePasse(AMotsDePasse), std::move(messages),
                                              HtmlCopieMotsDePasse(AMotsDePasse));
  frame->SetMessageCopie(Res(AMotsDePasse.size() == 1 ? RS_MotDePasseCopie : RS_MotsDePasseCopies));
  Montrer(frame);
}

} // namespace Quorlin
