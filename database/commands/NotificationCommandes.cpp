#include "database/commands/NotificationCommandes.h"

#include "database/commands/NetBaseTrans.h"
#include "platform/rtl/Flux.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

void TNotifiantCommandesModificationsNotificationsCS::NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes,
                                                                        const TGUID& AIdProxiesSource) {
  TRef<INotifieurCSCommandesModifications> notifieur;
  if (FGestionnaire) notifieur = FGestionnaire->GetInvocateur<INotifieurCSCommandesModifications>()->Invocateur();
  if (!notifieur) throw Exception(Res(RS_NotifieurAbsent));
  size_t total = 0;
  for (const TypeCommandeSerialisee& c : ACommandes)
    if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_DiffusionClient)) total += c.Flux.size();
  TBytes flux;
  flux.reserve(total);
  for (TypeCommandeSerialisee& c : ACommandes) {
    if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_DiffusionClient))
      flux.insert(flux.end(), c.Flux.begin(), c.Flux.end());
    TBytes().swap(c.Flux);
  }
  notifieur->SurNotificationCommandes(flux, AIdProxiesSource);
}

TRef<INotifiantCommandesModifications> TInstanciateurNotifiantCommandesModificationsNotificationsCS::CreerNotifiant(
    TGestionnaireInvocateursMultiples* AGestionnaire) {
  return TRef<INotifiantCommandesModifications>(Nouveau<TNotifiantCommandesModificationsNotificationsCS>(AGestionnaire));
}

void TImplNotifieurCSCommandesModification::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifieurCSCommandesModifications>(0));
  info->GetMethodeParNom(u"SurNotificationCommandes")->AutorisationsSpeciales = OptionsNotification;
  DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

// --- recorded notifications ----------------------------------------------------------------------

TRef<IContexteSerialisation> TInvocateurCommandeNotification::GetContexteSerialisation() {
  return FBase ? FBase->ContexteSerialisation() : nullptr;
}

void TInvocateurCommandeNotification::EnregistrerNotification(const TGUID& AGuidService, int32_t AIndiceMethode,
                                                              const TBytes& AParametres, int32_t AAutorisations,
                                                              std::vector<TGUID> ADestinataires,
                                                              int32_t ANumeroAppel) {
  auto* bloc = dynamic_cast<TNetDonneeNotification*>(FBase->TrouverDonnee(NomNetDonneeNotifications));
  if (!bloc) return;
  IInterlocuteur* interlocuteur = FBase->BaseXi() ? FBase->BaseXi()->Services() : nullptr;
  TBytes annexes = interlocuteur ? interlocuteur->SerialiserDonneesAnnexes(AAutorisations) : TBytes();
  TCommandeNotification commande(bloc, AGuidService, AIndiceMethode, AParametres, std::move(annexes), AAutorisations,
                                 std::move(ADestinataires), ANumeroAppel);
  FBase->JournaliserCommande(&commande, false);
}

void TNetInvocateurNotifications::Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode,
                                           TBytes& AParametres, int32_t AAutorisations, bool) {
  AReponse.clear();
  const int32_t drapeaux = AAutorisations | AutorisationNotificationAInvoquer;
  IInterlocuteur* interlocuteur = FBase->BaseXi() ? FBase->BaseXi()->Services() : nullptr;
  if (!interlocuteur) return;
  std::vector<TGUID> destinataires;
  try {
    for (const TRef<IInterlocuteur>& i : interlocuteur->GetInterlocuteursConnectes()) {
      const TGUID id = i->GetIdentifiant();
      if (interlocuteur->AutoriserEnvoiNotification(id, drapeaux)) destinataires.push_back(id);
    }
  } catch (...) {
    if (AAutorisations & AutorisationNotificationCible) interlocuteur->SetIdImageNotifiee(TGUID());
    throw;
  }
  if (AAutorisations & AutorisationNotificationCible) interlocuteur->SetIdImageNotifiee(TGUID());
  if (destinataires.empty()) return;
  EnregistrerNotification(AGuidService, AIndiceMethode, AParametres, drapeaux, std::move(destinataires), 0);
}

TRef<IInvocateurService> CreerInvocateurNotifications(TNetBaseTrans* ABase, uint32_t AGenreProcess) {
  return TRef<IInvocateurService>(Nouveau<TNetInvocateurNotifications>(ABase, AGenreProcess));
}

TInvocateurCommandeNotificationCallback::~TInvocateurCommandeNotificationCallback() {
  try {
    EnregistrerNotification(TGUID(), -1, TBytes(), FAutorisations, FDestinataires, FNumeroAppel);
  } catch (...) {
    // The caller's wait ends with its link.
  }
}

void TInvocateurCommandeNotificationCallback::Invoquer(TBytes& AReponse, const TGUID& AGuidService,
                                                      int32_t AIndiceMethode, TBytes& AParametres,
                                                      int32_t AAutorisations, bool) {
  AReponse.clear();
  EnregistrerNotification(AGuidService, AIndiceMethode, AParametres, AAutorisations | FAutorisations, FDestinataires,
                          FNumeroAppel);
}

TRef<IInvocateurService> TFabriqueInvocateursCommandesNotificationsCallbacks::CreerInvocateur(
    IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations) {
  IInterlocuteur* propre = FBase && FBase->BaseXi() ? FBase->BaseXi()->Services() : nullptr;
  if (!AInterlocuteur || AInterlocuteur != propre) return nullptr;
  return TRef<IInvocateurService>(
      Nouveau<TInvocateurCommandeNotificationCallback>(FBase, FGenreProcess, AIdCible, AIdRequete, AAutorisations));
}

// --- the console side ----------------------------------------------------------------------------

void TRecepteurCommandesModifications::SurNotificationCommandes(const TBytes& AFluxCommandes,
                                                                const TGUID& AIdProxiesSource) {
  if (AFluxCommandes.empty() || !FCopie || !FCopie->Commandes()) return;
  IInterlocuteur* substitut = FCopie->InterlocuteurSubstitut();
  const bool emetteur = substitut && substitut->GetIdentifiant() == AIdProxiesSource;
  TBaseXi* baseXi = FCopie->BaseXi();
  FCopie->Commandes()->LireCommandes(AFluxCommandes, baseXi ? baseXi->GestInvocateursCS() : nullptr, emetteur);
}

} // namespace Quorlin
