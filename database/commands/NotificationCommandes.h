// Keeping console copies of a base equal and ordered: each committed batch
// is concatenated into one stream of "CMD" records and sent to every
// connected console, which plays it into its copy; other notifications of a
// base are recorded as commands so that they travel in that same stream, in
// order with the data changes.
#pragma once

#include "database/commands/CommandeModification.h"
#include "serialisation/I_Interlocuteur.h"
#include "database/bases/BaseXi.h"
#include "database/persistence/Notif_CommandesModifications.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

class TNetBaseTrans;

QL_RESSOURCE(NotificationCommandes, RS_NotifieurAbsent, u"INotifieurCSCommandesModifications absent dans la base !!")

// The broadcaster a transactional base holds.  It consumes the batch: the
// bytes of every command are released once looked at, so the writer runs
// before it.
struct INotifiantCommandesModifications : IInterface {
  QL_INTERFACE(INotifiantCommandesModifications, IInterface, "{FED4F31E-5F9A-4CA7-BDE9-6B8236477824}")
  virtual void NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, const TGUID& AIdProxiesSource) = 0;
};

struct IInstanciateurNotifiantCommandesModifications : IInterface {
  QL_INTERFACE(IInstanciateurNotifiantCommandesModifications, IInterface, "{83A1B16B-D6DB-43DE-BEF4-4A0B9CD95A3D}")
  virtual TRef<INotifiantCommandesModifications> CreerNotifiant(TGestionnaireInvocateursMultiples* AGestionnaire) = 0;
};

class TNotifiantCommandesModificationsNotificationsCS
    : public TImplemente<TObjetInterfacable, INotifiantCommandesModifications> {
  QL_CLASSE(TNotifiantCommandesModificationsNotificationsCS, TObjetInterfacable)
public:
  explicit TNotifiantCommandesModificationsNotificationsCS(TGestionnaireInvocateursMultiples* AGestionnaire)
      : FGestionnaire(AGestionnaire) {}
  // One notification per batch, also when nothing in it is for the clients.
  void NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, const TGUID& AIdProxiesSource) override;

private:
  TGestionnaireInvocateursMultiples* FGestionnaire;  // not owned
};

class TInstanciateurNotifiantCommandesModificationsNotificationsCS
    : public TImplemente<TObjetInterfacable, IInstanciateurNotifiantCommandesModifications> {
  QL_CLASSE(TInstanciateurNotifiantCommandesModificationsNotificationsCS, TObjetInterfacable)
public:
  TRef<INotifiantCommandesModifications> CreerNotifiant(TGestionnaireInvocateursMultiples* AGestionnaire) override;
};

// Declares the proxy of the command notification on an invocation manager.
class TImplNotifieurCSCommandesModification : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurCSCommandesModification, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;
  // Invocation options of "SurNotificationCommandes".
  static constexpr int32_t OptionsNotification = 0x40100;

protected:
  void DefinirProxies() override;
};

// Turns each notification call into a notification command of the base.
class TInvocateurCommandeNotification : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurCommandeNotification, TObjetInterfacable)
public:
  TInvocateurCommandeNotification(TNetBaseTrans* ABase, uint32_t AGenreProcess)
      : FBase(ABase), FGenreProcess(AGenreProcess) {}
  uint32_t GetTypeDeClient() override { return FGenreProcess; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override;

  void EnregistrerNotification(const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                               int32_t AAutorisations, std::vector<TGUID> ADestinataires, int32_t ANumeroAppel);

protected:
  TNetBaseTrans* FBase;  // not owned
  uint32_t FGenreProcess;
};

// Addressed to every connected peer that accepts it.
class TNetInvocateurNotifications : public TInvocateurCommandeNotification {
  QL_CLASSE(TNetInvocateurNotifications, TInvocateurCommandeNotification)
public:
  using TInvocateurCommandeNotification::TInvocateurCommandeNotification;
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;
};

TRef<IInvocateurService> CreerInvocateurNotifications(TNetBaseTrans* ABase, uint32_t AGenreProcess);

// The callbacks of one call, addressed to its caller only; its end is
// recorded when the invoker goes.
class TInvocateurCommandeNotificationCallback : public TInvocateurCommandeNotification {
  QL_CLASSE(TInvocateurCommandeNotificationCallback, TInvocateurCommandeNotification)
public:
  TInvocateurCommandeNotificationCallback(TNetBaseTrans* ABase, uint32_t AGenreProcess, const TGUID& AGuidInterlocuteur,
                                          int32_t ANumeroAppel, int32_t AAutorisations)
      : TInvocateurCommandeNotification(ABase, AGenreProcess), FDestinataires{AGuidInterlocuteur},
        FNumeroAppel(ANumeroAppel), FAutorisations(AAutorisations) {}
  ~TInvocateurCommandeNotificationCallback() override;
  bool EstInvocateurCallback() override { return true; }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;

private:
  std::vector<TGUID> FDestinataires;
  int32_t FNumeroAppel;
  int32_t FAutorisations;
};

class TFabriqueInvocateursCommandesNotificationsCallbacks
    : public TImplemente<TObjetInterfacable, IFabriqueInvocateursInterlocuteurs> {
  QL_CLASSE(TFabriqueInvocateursCommandesNotificationsCallbacks, TObjetInterfacable)
public:
  TFabriqueInvocateursCommandesNotificationsCallbacks(TNetBaseTrans* ABase, uint32_t AGenreProcess)
      : FBase(ABase), FGenreProcess(AGenreProcess) {}
  // Nil for any peer other than the base's own.
  TRef<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AIdRequete,
                                           int32_t AAutorisations) override;

private:
  TNetBaseTrans* FBase;
  uint32_t FGenreProcess;
};

// The console side: streams notified for a copy are played into it.
// AEstEmetteur is whether this console's own request caused them.
class TRecepteurCommandesModifications : public TImplemente<TObjetInterfacable, INotifieurCSCommandesModifications> {
  QL_CLASSE(TRecepteurCommandesModifications, TObjetInterfacable)
public:
  explicit TRecepteurCommandesModifications(TNetBaseTrans* ACopie) : FCopie(ACopie) {}
  void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID& AIdProxiesSource) override;

private:
  TNetBaseTrans* FCopie;  // not owned
};

} // namespace Quorlin
