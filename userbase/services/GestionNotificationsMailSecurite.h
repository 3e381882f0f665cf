// Mails every new security notification of the user base to its target
// users that have a usable e-mail address.  Hangs on the base (registered
// there by class, owned by it) and listens to the creation of application
// notifications.
#pragma once

#include "foundation/I_JournalException.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/InvocateurMultiple.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

class TEnvoiCourriersHtml;

QL_RESSOURCE(GestionNotificationsMailSecurite, RS_ExplicationNotificationSecurite,
             u"Si vous n'êtes pas à l'origine de cette action, nous vous conseillons de modifier au plus vite vos "
             u"identifiants et de prévenir votre administrateur.")

class TGestionNotificationsMailSecurite : public TObjet {
  QL_CLASSE(TGestionNotificationsMailSecurite, TObjet)
public:
  static inline const String ContexteJournal = u"TGestionNotificationsMailSecurite.SurCreationNotificationApplicativeEnBase";
  static inline const String NomLogo = u"logoVNBandeauNotif";

  TGestionNotificationsMailSecurite(TBaseXiUTI* ABaseXiUTI, IGestionEnvoiMail* AGestionEnvoiMail,
                                    IJournalException* AJournalException);
  ~TGestionNotificationsMailSecurite() override;
  void AfterConstruction() override;

  void Abonner(bool AAbonner);
  // Never raises: failures go to the exception journal.
  void SurCreationNotificationApplicativeEnBase(uint32_t ANumeroNotificationApplicative);

  // One mail of the batch.
  static void AjouterCourrier(TEnvoiCourriersHtml& ACourriers, const String& AAdresse, const String& ATitre,
                              const String& AMessage);
  // The HTML of a notification's mail.
  static String ContenuHtml(const String& ATitre, const String& AMessage);

private:
  TBaseXiUTI* FBaseXiUTI;  // not owned: the base owns this object
  TRef<INotifNotificationApplicative> FAbonne;
  // Held so that the subscription can end even after the base's peer left.
  TRef<IInvocateurMultiple<INotifNotificationApplicative>> FInvocateur;
  TRef<IGestionEnvoiMail> FGestionEnvoiMail;
  TRef<IJournalException> FJournalException;
};

} // namespace Quorlin
