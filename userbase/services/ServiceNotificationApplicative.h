// Application notifications for users of the base, their targets and
// contexts.  Every notice to the clients leaves once the change is kept:
// never for undone work.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

class TServiceNotificationApplicative
    : public TImplemente<TServiceBaseUtilisateurs, IServiceNotificationApplicative> {
  QL_CLASSE(TServiceNotificationApplicative, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // The notification, its targets and contexts in one transaction.
  void Creer(TypeGenreNotificationApplicative AGenreNotifApp, const TypeChaineChiffree& ATitre,
             const TypeChaineChiffree& AMessage, TDateTime ADateExpiration,
             const std::vector<uint32_t>& ACiblesNotifApp, const TypeTableauContexteNotifApp& AContextesNotifApp,
             uint32_t& ANumeroCree) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauNotifApp,
                                   TypeOptionOperationTableau AOption) override;
  // Those of the genre expiring strictly before the date; nil when none.
  TRef<IResultat> SupprimerNotifsDeGenreAvantDate(TypeGenreNotificationApplicative AGenreNotifApp,
                                                  TDateTime ADateTime) override;
  TRef<IResultat> SupprimerTableauCible(const std::vector<uint32_t>& ATableauNotifApp,
                                        TypeOptionOperationTableau AOption) override;
  TRef<IResultat> SupprimerTableauContexte(const std::vector<uint32_t>& ATableauNotifApp,
                                           TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  void SupprimerNotification(uint32_t ANumero);
  TRef<IResultat> SupprimerCibles(const std::vector<uint32_t>& ACibles, TypeOptionOperationTableau AOption);
};

class TServiceNotificationApplicativeAsync
    : public TImplemente<TServiceBaseUtilisateurs, IServiceNotificationApplicativeAsync> {
  QL_CLASSE(TServiceNotificationApplicativeAsync, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Creer(TypeGenreNotificationApplicative AGenreNotifApp, const TypeChaineChiffree& ATitre,
             const TypeChaineChiffree& AMessage, TDateTime ADateExpiration,
             const std::vector<uint32_t>& ACiblesNotifApp,
             const TypeTableauContexteNotifApp& AContextesNotifApp) override;
  // A target of a user the session may not mark is that element's failure.
  void MarquerLuTableauCible(const std::vector<uint32_t>& ATableauNotifApp, bool AEstLu,
                             TypeOptionOperationTableau AOption) override;
  void SupprimerCible(uint32_t ANumeroCible) override;

protected:
  void DeclarerProxies() override;
};

// Sends a notice of INotifNotificationApplicative to the base's clients once
// the open transactions are validated.
void NotifierNotificationApplicativeApresValidation(TBaseXiUTI* ABase, TNetBase* ANetBase,
                                                    IJournalException* AJournal,
                                                    std::function<void(INotifNotificationApplicative*)> ANotice);

// Sends a deletion notice now, inside the deleting transaction and before the
// articles go: the receivers map the numbers while they still hold them.  The
// base's notices ride with its transaction's commands (reaching the clients
// just ahead of the deletion, and not at all when it is undone), so this is
// never called outside a transaction.
void NotifierSuppressionNotificationApplicative(TBaseXiUTI* ABase,
                                                const std::function<void(INotifNotificationApplicative*)>& ANotice);

} // namespace Quorlin
