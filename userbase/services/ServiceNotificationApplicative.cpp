#include "userbase/services/ServiceNotificationApplicative.h"

#include "database/persistence/SerialisateursArticle.h"
#include "userbase/services/ActionsApresValidation.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceNotificationApplicative, IServiceNotificationApplicative,
                           {IDroitGestionNotifsApplicatives::IID},
                           {{u"SupprimerTableauCible", {IDroitGestionNotifsApplicatives::IID}, true},
                            {u"SupprimerTableauContexte", {IDroitGestionNotifsApplicatives::IID}, true}})
// Marking asks its question per target: an empty array needs the right only.
QL_ENREGISTRER_SERVICE_UTI(TServiceNotificationApplicativeAsync, IServiceNotificationApplicativeAsync,
                           {IDroitGestionNotifsApplicatives::IID},
                           {{u"MarquerLuTableauCible", {IDroitGestionNotifsApplicatives::IID}, true}})

void NotifierNotificationApplicativeApresValidation(TBaseXiUTI* ABase, TNetBase* ANetBase,
                                                    IJournalException* AJournal,
                                                    std::function<void(INotifNotificationApplicative*)> ANotice) {
  TTraitementPostCommitActions::AjouterAction(ANetBase, AJournal, [ABase, notice = std::move(ANotice)] {
    TGestionnaireInvocateursMultiplesCS* gestionnaire = ABase->GestInvocateursCS();
    if (!gestionnaire) return;
    if (TRef<INotifNotificationApplicative> clients =
            gestionnaire->GetInvocateur<INotifNotificationApplicative>()->Invocateur())
      notice(clients.Get());
  });
}

void NotifierSuppressionNotificationApplicative(TBaseXiUTI* ABase,
                                                const std::function<void(INotifNotificationApplicative*)>& ANotice) {
  TGestionnaireInvocateursMultiplesCS* gestionnaire = ABase->GestInvocateursCS();
  if (!gestionnaire) return;
  if (TRef<INotifNotificationApplicative> clients =
          gestionnaire->GetInvocateur<INotifNotificationApplicative>()->Invocateur())
    ANotice(clients.Get());
}

namespace DetailServiceNotificationApplicative {

// The contexts' numbers travel in the table their genre names.
void DefinirSerialisateursCreation(TInfoServiceInvocableAuto* AInfo, TBaseXiUTI* ABase) {
  TServiceBaseUtilisateurs::DefinirSerialisateurNumero(AInfo, u"Creer", u"ACiblesNotifApp.Elements",
                                                       ABase->Utilisateur());
  TInfoMethodeServiceInvocable* creer = AInfo->GetMethodeParNom(u"Creer");
  creer->DefinirSerialisateurParametre(
      u"AContextesNotifApp.Elements.NumeroContexte",
      TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroEtGenreArticle>(
                                        std::vector<TXiClientServeur_*>{ABase->Utilisateur()}))
          .Get());
  creer->AjouterCouplage(u"AContextesNotifApp.Elements.NumeroContexte", u"AContextesNotifApp.Elements.GenreContexte");
}

} // namespace DetailServiceNotificationApplicative

// --- synchronous service --------------------------------------------------------------------------

void TServiceNotificationApplicative::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceNotificationApplicative>([this](TInfoServiceInvocableAuto* AInfo) {
    DetailServiceNotificationApplicative::DefinirSerialisateursCreation(AInfo, FBaseXiUTI);
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroCree", FBaseXiUTI->NotificationApplicative());
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableau", u"ATableauNotifApp.Elements",
                               FBaseXiUTI->NotificationApplicative());
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableauCible", u"ATableauNotifApp.Elements",
                               FBaseXiUTI->CibleNotificationApplicative());
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableauContexte", u"ATableauNotifApp.Elements",
                               FBaseXiUTI->ContexteNotificationApplicative());
  });
}

void TServiceNotificationApplicative::Creer(TypeGenreNotificationApplicative AGenreNotifApp,
                                            const TypeChaineChiffree& ATitre, const TypeChaineChiffree& AMessage,
                                            TDateTime ADateExpiration, const std::vector<uint32_t>& ACiblesNotifApp,
                                            const TypeTableauContexteNotifApp& AContextesNotifApp,
                                            uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionNotifsApplicatives>()->PeutCreerPourCibles(ACiblesNotifApp));
  ANumeroCree = 0;
  const uint32_t numero = EnTransaction([&] {
    TypeNotificationApplicativeCP n;
    FBaseXiUTI->NotificationApplicative()->InitialiserNouvelArticle(&n);
    n.GenreNotifApp = AGenreNotifApp;
    n.Titre = ATitre;
    n.Message = AMessage;
    n.DateExpiration = ADateExpiration;
    n.DateCreation = MaintenantServicesUTI();
    const uint32_t cree = FBaseXiUTI->NotificationApplicative()->CreerArticle(n);
    for (uint32_t utilisateur : ACiblesNotifApp) {
      TypeCibleNotificationApplicative c;
      FBaseXiUTI->CibleNotificationApplicative()->InitialiserNouvelArticle(&c);
      c.NumeroNotificationApplicative = cree;
      c.NumeroUtilisateur = utilisateur;
      c.Lu = false;
      FBaseXiUTI->CibleNotificationApplicative()->CreerArticle(c);
    }
    for (const TypeCreationContexteNotificationApplicative& contexte : AContextesNotifApp) {
      TypeContexteNotificationApplicative c;
      FBaseXiUTI->ContexteNotificationApplicative()->InitialiserNouvelArticle(&c);
      c.NumeroNotificationApplicative = cree;
      c.GenreContexte = contexte.GenreContexte;
      c.NumeroContexte = contexte.NumeroContexte;
      c.Info = contexte.Info;
      FBaseXiUTI->ContexteNotificationApplicative()->CreerArticle(c);
    }
    NotifierNotificationApplicativeApresValidation(
        FBaseXiUTI, FNetBase, JournalExceptionsDe(FBaseXiUTI, FJournal.Get()).Get(),
        [cree](INotifNotificationApplicative* AClients) { AClients->SurCreationNotificationApplicativeEnBase(cree); });
    return cree;
  });
  ANumeroCree = numero;
}

void TServiceNotificationApplicative::SupprimerNotification(uint32_t ANumero) {
  EnTransaction([&] {
    FBaseXiUTI->NotificationApplicative()->Get(ANumero);
    NotifierSuppressionNotificationApplicative(
        FBaseXiUTI, [ANumero](INotifNotificationApplicative* AClients) { AClients->SurSuppressionNotification(ANumero); });
    SupprimerCibles(FBaseXiUTI->CibleNotificationApplicative()->NumerosCibles(ANumero),
                    TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    SupprimerTableauContexte(FBaseXiUTI->ContexteNotificationApplicative()->NumerosContextes(ANumero),
                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    FBaseXiUTI->NotificationApplicative()->SupprimerArticle(ANumero);
  });
}

TRef<IResultat> TServiceNotificationApplicative::SupprimerTableau(const std::vector<uint32_t>& ATableauNotifApp,
                                                                  TypeOptionOperationTableau AOption) {
  VerifierDroit(GetDroit<IDroitGestionNotifsApplicatives>()->PeutSupprimerNotifications(ATableauNotifApp));
  return SupprimerTableauArticles(FBaseXiUTI->NotificationApplicative(), ATableauNotifApp, AOption,
                                  [this](uint32_t ANumero) { SupprimerNotification(ANumero); });
}

TRef<IResultat> TServiceNotificationApplicative::SupprimerNotifsDeGenreAvantDate(
    TypeGenreNotificationApplicative AGenreNotifApp, TDateTime ADateTime) {
  VerifierDroit(GetDroit<IDroitGestionNotifsApplicatives>()->PeutPurgerNotifications());
  return EnTransaction([&]() -> TRef<IResultat> {
    TXiNotificationApplicative* table = FBaseXiUTI->NotificationApplicative();
    std::vector<uint32_t> expirees;
    for (uint32_t numero : table->GetNumeros()) {
      const TypeNotificationApplicativeCP n = table->Get(numero);
      if (n.GenreNotifApp == AGenreNotifApp && n.DateExpiration < ADateTime) expirees.push_back(numero);
    }
    if (expirees.empty()) return nullptr;
    return SupprimerTableau(expirees, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
  });
}

TRef<IResultat> TServiceNotificationApplicative::SupprimerCibles(const std::vector<uint32_t>& ACibles,
                                                                 TypeOptionOperationTableau AOption) {
  TXiCibleNotificationApplicative* cibles = FBaseXiUTI->CibleNotificationApplicative();
  return SupprimerTableauArticles(cibles, ACibles, AOption, [cibles](uint32_t ANumero) {
    cibles->Get(ANumero);
    cibles->SupprimerArticle(ANumero);
  });
}

TRef<IResultat> TServiceNotificationApplicative::SupprimerTableauCible(const std::vector<uint32_t>& ATableauNotifApp,
                                                                       TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitGestionNotifsApplicatives>();
  // The whole array is announced first, inside the transaction: undone
  // targets are not announced.
  return EnTransaction([&] {
    NotifierSuppressionNotificationApplicative(FBaseXiUTI, [&](INotifNotificationApplicative* AClients) {
      AClients->SurSuppressionTableauCibles(ATableauNotifApp);
    });
    return SupprimerCibles(ATableauNotifApp, AOption);
  });
}

TRef<IResultat> TServiceNotificationApplicative::SupprimerTableauContexte(
    const std::vector<uint32_t>& ATableauNotifApp, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitGestionNotifsApplicatives>();
  TXiContexteNotificationApplicative* contextes = FBaseXiUTI->ContexteNotificationApplicative();
  return SupprimerTableauArticles(contextes, ATableauNotifApp, AOption, [contextes](uint32_t ANumero) {
    contextes->Get(ANumero);
    contextes->SupprimerArticle(ANumero);
  });
}

// --- asynchronous twin ----------------------------------------------------------------------------

void TServiceNotificationApplicativeAsync::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceNotificationApplicativeAsync>(
      [this](TInfoServiceInvocableAuto* AInfo) {
        DetailServiceNotificationApplicative::DefinirSerialisateursCreation(AInfo, FBaseXiUTI);
        DefinirSerialisateurNumero(AInfo, u"MarquerLuTableauCible", u"ATableauNotifApp.Elements",
                                   FBaseXiUTI->CibleNotificationApplicative());
        DefinirSerialisateurNumero(AInfo, u"SupprimerCible", u"ANumeroCible",
                                   FBaseXiUTI->CibleNotificationApplicative());
      },
      true);
}

void TServiceNotificationApplicativeAsync::Creer(TypeGenreNotificationApplicative AGenreNotifApp,
                                                 const TypeChaineChiffree& ATitre, const TypeChaineChiffree& AMessage,
                                                 TDateTime ADateExpiration,
                                                 const std::vector<uint32_t>& ACiblesNotifApp,
                                                 const TypeTableauContexteNotifApp& AContextesNotifApp) {
  VerifierDroit(GetDroit<IDroitGestionNotifsApplicatives>()->PeutCreerPourCibles(ACiblesNotifApp));
  uint32_t cree = 0;
  Supports<IServiceNotificationApplicative>(FBaseXiUTI->GetService(IServiceNotificationApplicative::IID))
      ->Creer(AGenreNotifApp, ATitre, AMessage, ADateExpiration, ACiblesNotifApp, AContextesNotifApp, cree);
}

void TServiceNotificationApplicativeAsync::MarquerLuTableauCible(const std::vector<uint32_t>& ATableauNotifApp,
                                                                 bool AEstLu, TypeOptionOperationTableau AOption) {
  TRef<IDroitGestionNotifsApplicatives> droit;
  VerifierDroit(TryGetDroit(droit));
  TXiCibleNotificationApplicative* cibles = FBaseXiUTI->CibleNotificationApplicative();
  ModifierTableauArticles(cibles, ATableauNotifApp, AOption, [&](uint32_t ANumero) {
    TypeCibleNotificationApplicative c = cibles->Get(ANumero);
    VerifierDroit(droit->PeutMarquerLuPourUtilisateur(c.NumeroUtilisateur));
    c.Lu = AEstLu;
    cibles->ModifierArticle(ANumero, c);
    NotifierNotificationApplicativeApresValidation(
        FBaseXiUTI, FNetBase, JournalExceptionsDe(FBaseXiUTI, FJournal.Get()).Get(),
        [ANumero](INotifNotificationApplicative* AClients) { AClients->SurMarquageLuPourCible(ANumero); });
  });
}

void TServiceNotificationApplicativeAsync::SupprimerCible(uint32_t ANumeroCible) {
  VerifierDroit(GetDroit<IDroitGestionNotifsApplicatives>()->PeutSupprimerNotifications({ANumeroCible}));
  Supports<IServiceNotificationApplicative>(FBaseXiUTI->GetService(IServiceNotificationApplicative::IID))
      ->SupprimerTableauCible({ANumeroCible}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
}

} // namespace Quorlin
