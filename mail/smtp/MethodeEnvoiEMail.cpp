/*
 * Turns a batch of SMTP mails into one result. TMethodeSmtp::Envoyer creates the result and a
 * callback that writes into it, then calls Lancer, which the subclass supplies. The synchronous
 * subclass runs a client that is given the callback, through which it takes the mails and reports
 * each outcome. The result keeps only counters, failed addresses and sub-results; its text is
 * worked out when GetMessage is called. FEssai has to be set before Lancer, which reads it through
 * ExpediteurEssai.
 */
#include "mail/smtp/MethodeEnvoiEMail.h"

#include "foundation/FabriqueProgression.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

String TResultatEnvoiCourriersHtml::GetMessage() {
  // With copies on, 4 sent and 2 failed give a total of 6, hence 3 copies, and the failure line
  // reads 2/6.
  const int32_t total = FNombreEnvoyes + FNombreEchecs;
  String message = Format(Res(RS_EnvoiEMails_D), {total});
  if (FAvecCopies) {
    // Integer division: a total of 1 gives 0 copies, and then neither text about copies is added.
    const int32_t copies = total / 2;
    if (copies == 1) message += u" " + Format(Res(RS_DontUneCopie_D), {copies});
    else if (copies > 1) message += u" " + Format(Res(RS_DontCopies_D), {copies});
  }
  if (FNombreEchecs > 0) message += u"\r\n\r\n" + Format(Res(RS_EMailsNonEnvoyes_DD), {FNombreEchecs, total});
  else message += u"\r\n\r\n" + Res(RS_EnvoiReussi);
  if (FNombreEchecs > 0 && total > 0) {
    // The set holds distinct addresses, so two failed mails to one address still take the singular
    // sentence.
    if (FDestinatairesEnEchec.size() == 1) {
      message += u"\r\n" + Format(Res(RS_DestinataireConcerne_S), {*FDestinatairesEnEchec.begin()});
    } else {
      message += u"\r\n" + Res(RS_DestinatairesConcernes);
      for (const String& d : FDestinatairesEnEchec) message += u"\r\n\t" + d;
    }
  }
  return message;
}

void TResultatEnvoiCourriersHtml::AjouterEchec(const String& AMessage, const std::vector<String>& ADestinataires) {
  ++FNombreEchecs;
  // Without a message the failure is still counted and its addresses kept, but no sub-result is
  // added.
  if (!AMessage.empty()) {
    AjouterSousResultat(CreerErreur(AMessage).Get());
  }
  FDestinatairesEnEchec.insert(ADestinataires.begin(), ADestinataires.end());
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(const TypeCourriersSmtp& ACourriers,
                                                                             TResultatEnvoiCourriersHtml* AResultat,
                                                                             IProgression* AProgression,
                                                                             TCustomTraceur* ATraceur)
    : FCourriers(ACourriers), FResultat(AResultat), FProgression(AProgression), FTraceur(ATraceur) {}

void TCallBackClientSmtpEnvoiCourriersHtml::RecupererCourriers(TypeCourriersSmtp& ACourriers) {
  ACourriers = std::move(FCourriers);
  // A moved-from vector has no guaranteed content; clearing it makes a second call hand over an
  // empty batch.
  FCourriers.clear();
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const String& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const String& AMessage) {
  TraiterTrace(AMessage);
  FResultat->AjouterSousResultat(CreerErreur(AMessage).Get());
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrier(const String& AMessage,
                                                                 const TypeCourrierSmtp& ACourrier) {
  String message = AMessage;
  // The complement is added only to a real message, so an empty one stays empty and AjouterEchec
  // creates no sub-result from it.
  if (!message.empty()) {
    message += ACourrier.ComplErreur;
    TraiterTrace(message);
  }
  std::vector<String> adresses;
  for (const TypeNomsEtAdressesEMail& liste : ACourrier.Destinataires)
    for (const TypeNomEtAdresseEMail& n : liste) adresses.push_back(n.Adresse);
  FResultat->AjouterEchec(message, adresses);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->AjouterEnvoi();
  if (FProgression) FProgression->Avancer(1);
}

TRef<IResultat> TMethodeSmtp::Envoyer(const TypeCourriersSmtp& ACourriers, ICallbackEMail* ACallback, bool) {
  TResultatEnvoiCourriersHtml* resultat = Nouveau<TResultatEnvoiCourriersHtml>();
  // This reference owns the result while the callback holds it as a bare pointer.
  TRef<IResultat> refResultat(static_cast<TResultat*>(resultat));
  resultat->SetAvecCopies(FParametres.GetInfoExpediteurUtilise().ConserverUneCopie);
  TRef<ICallBackClientSmtp> callback(
      Nouveau<TCallBackClientSmtpEnvoiCourriersHtml>(ACourriers, resultat, FProgression, FTraceur));
  FEssai = ACourriers.empty();
  Lancer(callback.Get());
  // The result is complete here only because Lancer has returned after the client finished.
  if (ACallback) ACallback->SurFinEnvoi(refResultat.Get(), {});
  return refResultat;
}

void TMethodeSmtpSync::Lancer(ICallBackClientSmtp* ACallBack) {
  TClientSmtp client(FParametres.ConfigSmtp, ACallBack, false);
  client.FExpediteurEssai = ExpediteurEssai();
  client.EnvoyerTout();
}

TRef<IMethodeEnvoiEMail> TConstructeurMethodeSmtpSync::Construire(const TypeParametresSmtp& AParametres) {
  return TRef<IMethodeEnvoiEMail>(Nouveau<TMethodeSmtpSync>(AParametres));
}

} // namespace Quorlin
