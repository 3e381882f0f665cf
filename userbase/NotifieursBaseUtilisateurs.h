// Hooks through which a product adjusts the user base while its file is
// read, and the declarations of the notifiers through which the controller
// tells its peers that user-base data changed.
#pragma once

#include "foundation/Version.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

class TNetBaseTrans;
struct IInterlocuteur;

class TNetBase;

QL_RESSOURCE(NotifieursBaseUtilisateurs, RS_BaseNonUtilisateurs, u"La base n'est pas une base d'utilisateurs")

struct IInterventionsBaseUtilisateurs : IInterface {
  QL_INTERFACE(IInterventionsBaseUtilisateurs, IInterface, "{6B06C993-C685-4F8C-9ECA-5DCA81E4C279}")
  // ADroits: the rights of each client as a file before 9.0.0 stored them,
  // when the group's own rights could not take them; empty otherwise.
  virtual void InterventionGroupeAdministration(TNetBase* AFichierBase, TypeGroupeUtilisateurs& AGroupe,
                                                const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) = 0;
  virtual void InterventionGroupeVersion(TNetBase* AFichierBase, TypeGroupeUtilisateurs& AGroupe) = 0;
  virtual void InterventionGroupeVersionAncienne(TNetBase* AFichierBase, TypeGroupeUtilisateurs& AGroupe,
                                                 const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) = 0;
  virtual void InterventionApresChargement(const TypeVersion& AVersionFichier) = 0;
};

// Changes nothing; the controller's own interventions extend it.
class TInterventionsBaseUtilisateurs : public TImplemente<TObjetInterfacable, IInterventionsBaseUtilisateurs> {
  QL_CLASSE(TInterventionsBaseUtilisateurs, TObjetInterfacable)
public:
  explicit TInterventionsBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI) : FBaseXiUTI(ABaseXiUTI) {}

  void InterventionGroupeAdministration(TNetBase*, TypeGroupeUtilisateurs&,
                                        const TypeDroitsGenreClientMetierAvant_9_0_0&) override {}
  void InterventionGroupeVersion(TNetBase*, TypeGroupeUtilisateurs&) override {}
  void InterventionApresChargement(const TypeVersion&) override {}
  void InterventionGroupeVersionAncienne(TNetBase*, TypeGroupeUtilisateurs&,
                                         const TypeDroitsGenreClientMetierAvant_9_0_0&) override {}

protected:
  TBaseXiUTI* FBaseXiUTI;  // not owned
};

// The three notifiers share their description options.
class TDeclNotifieurBaseUTI : public TDeclProxyNotifBaseXi {
  QL_CLASSE(TDeclNotifieurBaseUTI, TDeclProxyNotifBaseXi)
public:
  // AAutorisations: the description options of the notifier's calls.
  TDeclNotifieurBaseUTI(TBaseXi* ABaseXi, IInvocateurService* AInvocateur, int32_t AAutorisations = 0)
      : TDeclProxyNotifBaseXi(ABaseXi, AInvocateur), FAutorisations(AAutorisations) {}

protected:
  int32_t FAutorisations;
};

// The notices of application notifications: their numbers travel as
// articles of the receiver's notification and target tables.
class TImplNotifieurNotificationApplicative : public TDeclNotifieurBaseUTI {
  QL_CLASSE(TImplNotifieurNotificationApplicative, TDeclNotifieurBaseUTI)
public:
  using TDeclNotifieurBaseUTI::TDeclNotifieurBaseUTI;

protected:
  // Raises when the base is not a user base.
  void DefinirProxies() override;
};

class TImplNotifieurCSBesoinSynchroUTIBaseProduit : public TDeclNotifieurBaseUTI {
  QL_CLASSE(TImplNotifieurCSBesoinSynchroUTIBaseProduit, TDeclNotifieurBaseUTI)
public:
  using TDeclNotifieurBaseUTI::TDeclNotifieurBaseUTI;

protected:
  void DefinirProxies() override;
};

// The server numbers travel as articles of the receiver's server tables.
class TImplNotifieurCSModificationDonneesRAMUTI : public TDeclNotifieurBaseUTI {
  QL_CLASSE(TImplNotifieurCSModificationDonneesRAMUTI, TDeclNotifieurBaseUTI)
public:
  using TDeclNotifieurBaseUTI::TDeclNotifieurBaseUTI;

protected:
  // Raises when the base is not a user base.
  void DefinirProxies() override;
};

class TImplNotifieurCSChangementEtatServeursUTI : public TDeclNotifieurBaseUTI {
  QL_CLASSE(TImplNotifieurCSChangementEtatServeursUTI, TDeclNotifieurBaseUTI)
public:
  using TDeclNotifieurBaseUTI::TDeclNotifieurBaseUTI;

protected:
  void DefinirProxies() override;
};

// The description of the notices of application notifications, their
// numbers read and written in that base's tables (a receiver declares it
// with its own base).
TRef<TInfoServiceInvocableAuto> InfoNotifNotificationApplicative(TBaseXiUTI* ABaseXiUTI, int32_t AAutorisations = 0);

// The notifiers of the user base, declared on its invocation manager.
void DeclarerNotifieursBaseUtilisateurs(TBaseXiUTI* ABaseXiUTI, IInvocateurService* AInvocateur,
                                        int32_t AAutorisations = 0);

// The published base's notifiers, each on the way its notices travel: the
// ones about articles recorded in the base's command stream, the command
// stream and the synchronisation needs through the base's peer.
void DeclarerNotifieursBaseUTI(TBaseXiUTI* ABaseXiUTI, TNetBaseTrans* ABase, IInterlocuteur* AInterlocuteur);

} // namespace Quorlin
