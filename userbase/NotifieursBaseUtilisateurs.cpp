#include "userbase/NotifieursBaseUtilisateurs.h"

#include "communication/InvocateurInterlocuteur.h"
#include "database/commands/NotificationCommandes.h"
#include "database/persistence/SerialisateursArticle.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

namespace {

// The same description and proxy options for the three notifiers.
template <class I> TRef<TInfoServiceInvocableAuto> InfoNotifieurBaseUTI(int32_t AAutorisations) {
  return TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<I>(AAutorisations));
}

TRef<IProxyServiceInvocable> ProxyNotifieurBaseUTI(TInfoServiceInvocableAuto* AInfo) {
  return ProxyGenerique(AInfo, TousLesTypesDeClient, true);
}

} // namespace

TRef<TInfoServiceInvocableAuto> InfoNotifNotificationApplicative(TBaseXiUTI* ABaseXiUTI, int32_t AAutorisations) {
  TRef<TInfoServiceInvocableAuto> info = InfoNotifieurBaseUTI<INotifNotificationApplicative>(AAutorisations);
  auto numeros = [&](const char16_t* AMethode, const char16_t* AChemin, TXiClientServeur_* ATable) {
    info->GetMethodeParNom(AMethode)->DefinirSerialisateurParametre(
        AChemin, TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroArticle>(ATable)).Get());
  };
  numeros(u"SurCreationNotificationApplicativeEnBase", u"ANumeroNotificationApplicative",
          ABaseXiUTI->NotificationApplicative());
  numeros(u"SurSuppressionNotification", u"ANumeroNotificationApplicative", ABaseXiUTI->NotificationApplicative());
  numeros(u"SurMarquageLuPourCible", u"ANumeroCible", ABaseXiUTI->CibleNotificationApplicative());
  numeros(u"SurSuppressionTableauCibles", u"ANumerosCible.Elements", ABaseXiUTI->CibleNotificationApplicative());
  return info;
}

void TImplNotifieurNotificationApplicative::DefinirProxies() {
  auto* base = dynamic_cast<TBaseXiUTI*>(FBaseXi);
  if (!base) throw Exception(Res(RS_BaseNonUtilisateurs));
  DeclarerProxy(ProxyNotifieurBaseUTI(InfoNotifNotificationApplicative(base, FAutorisations).Get()).Get());
}

void TImplNotifieurCSBesoinSynchroUTIBaseProduit::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info = InfoNotifieurBaseUTI<INotifieurCSBesoinSynchroUTIBaseProduit>(FAutorisations);
  DeclarerProxy(ProxyNotifieurBaseUTI(info.Get()).Get());
}

void TImplNotifieurCSModificationDonneesRAMUTI::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info = InfoNotifieurBaseUTI<INotifieurCSModificationDonneesRAMUTI>(FAutorisations);
  auto* base = dynamic_cast<TBaseXiUTI*>(FBaseXi);
  if (!base) throw Exception(Res(RS_BaseNonUtilisateurs));
  info->GetMethodeParNom(u"SurModificationEtatServeurDonnees")
      ->DefinirSerialisateurParametre(
          u"ANumeroServeurDonnees",
          TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroArticle>(base->ServeurDonnees())).Get());
  info->GetMethodeParNom(u"SurModificationEtatServeurSecondaire")
      ->DefinirSerialisateurParametre(
          u"ANumeroServeurSecondaire",
          TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroArticle>(base->ServeurSecondaire())).Get());
  DeclarerProxy(ProxyNotifieurBaseUTI(info.Get()).Get());
}

void TImplNotifieurCSChangementEtatServeursUTI::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info = InfoNotifieurBaseUTI<INotifieurCSChangementEtatServeursUTI>(FAutorisations);
  DeclarerProxy(ProxyNotifieurBaseUTI(info.Get()).Get());
}

void DeclarerNotifieursBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, IInvocateurService* AInvocateur,
                                        int32_t AAutorisations) {
  TDeclProxyNotification::Declarer<TImplNotifieurNotificationApplicative>(ABaseXiUTI, AInvocateur, AAutorisations);
  TDeclProxyNotification::Declarer<TImplNotifieurCSBesoinSynchroUTIBaseProduit>(ABaseXiUTI, AInvocateur,
                                                                                AAutorisations);
  TDeclProxyNotification::Declarer<TImplNotifieurCSModificationDonneesRAMUTI>(ABaseXiUTI, AInvocateur,
                                                                              AAutorisations);
  TDeclProxyNotification::Declarer<TImplNotifieurCSChangementEtatServeursUTI>(ABaseXiUTI, AInvocateur,
                                                                              AAutorisations);
}

void DeclarerNotifieursBaseUTI(TBaseXiUTI* ABaseXiUTI, TNetBaseTrans* ABase, IInterlocuteur* AInterlocuteur) {
  // The notices about articles travel in the command stream, in order with
  // the changes they speak of, to the peers that hold a copy of the base.
  TRef<IInvocateurService> commandes = CreerInvocateurNotifications(ABase, 0xFFFFFFFF);
  TDeclProxyNotification::Declarer<TImplNotifieurNotificationApplicative>(ABaseXiUTI, commandes.Get());
  TDeclProxyNotification::Declarer<TImplNotifieurCSModificationDonneesRAMUTI>(ABaseXiUTI, commandes.Get());
  TDeclProxyNotification::Declarer<TImplNotifieurCSChangementEtatServeursUTI>(ABaseXiUTI, commandes.Get());
  // The command stream itself and the synchronisation needs go straight to
  // the peers.
  TRef<IInvocateurService> pairs = CreerInvocateurNotificationInterlocuteur(AInterlocuteur, 0xFFFFFFFF);
  TDeclProxyNotification::Declarer<TImplNotifieurCSCommandesModification>(ABaseXiUTI->GestInvocateursCS(),
                                                                          pairs.Get());
  TDeclProxyNotification::Declarer<TImplNotifieurCSBesoinSynchroUTIBaseProduit>(ABaseXiUTI, pairs.Get());
}

} // namespace Quorlin
