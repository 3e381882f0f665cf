// The controller's small notifier pieces: each peer image that attaches gets
// the initial state of the registered notifiers; the server messages shown to
// administrators; the notification proxies an administration client receives;
// and the texts monitoring and reports give of proxies and results.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "serialisation/I_Interlocuteur.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/I_Resultat.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace Quorlin {

class TStream;

QL_RESSOURCE(NotifieursServeur, RS_Detail, u"Détail :")

// Option bit 0: the details on the same line, "text (Détail : A - A1 - B)";
// otherwise one per line below the text.
inline constexpr uint32_t KTexteResultatEnLigne = 1;

// The result's message followed by every sub-result's, depth first; the
// message alone when there is none.  Empty for nil.
String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions);

struct INotifieurInitialisation : IInterface {
  QL_INTERFACE(INotifieurInitialisation, IInterface, "{03B43B74-E0C4-4394-9C56-E085D4E829AB}")
  // The interlocutor already targets the new peer image.
  virtual void NotifierInitialisation(IInterlocuteur* AInterlocuteur) = 0;
};

struct IAbonneurInterlocuteurPourNotifieurInitialisation : IInterface {
  QL_INTERFACE(IAbonneurInterlocuteurPourNotifieurInitialisation, IInterface, "{4E27236D-14BF-451A-B226-A40310088108}")
  virtual void AjouterNotifieur(INotifieurInitialisation* ANotifieur) = 0;
  // 0 when removed; the number of notifiers when it was not registered.
  virtual int32_t RetirerNotifieur(INotifieurInitialisation* ANotifieur) = 0;
  virtual void Detacher() = 0;
};

class TAbonneurInterlocuteurPourNotifieurInitialisation
    : public TImplemente<TObjetInterfacable, IAbonneurInterlocuteurPourNotifieurInitialisation> {
  QL_CLASSE(TAbonneurInterlocuteurPourNotifieurInitialisation, TObjetInterfacable)
public:
  explicit TAbonneurInterlocuteurPourNotifieurInitialisation(IInterlocuteur* AInterlocuteur);
  ~TAbonneurInterlocuteurPourNotifieurInitialisation() override;

  void AjouterNotifieur(INotifieurInitialisation* ANotifieur) override;
  int32_t RetirerNotifieur(INotifieurInitialisation* ANotifieur) override;
  void Detacher() override;

private:
  class TAbonne;
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant);

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IAbonneInterlocuteur> FAbonne;
  std::mutex FVerrou;  // the list: events come on the interlocutor's thread
  std::vector<TRef<INotifieurInitialisation>> FNotifieurs;
};

// The progress windows of a console, driven from the controller.
QL_SERVICE_INVOCABLE(IFabriqueProgressionAsync, (Creer, AId, AOptions, ATitre), (Liberer, AId), (Demarrer, AId),
                     (Arreter, AId), (SetTexte, AId, ATexte), (SetTexteSecondaire, AId, ATexte),
                     (SetPosition, AId, APosition), (SetMin, AId, AMin), (SetMax, AId, AMax),
                     (SetOptions, AId, AOptions))

// Client kinds the controller's administration notifications are offered to:
// its administration consoles.
inline constexpr uint32_t KTypeClientAdministrationControleur = 0x80;

// A notification proxy over the description of a notification interface
// (built with its service options): the methods named get the fixed
// channel cipher; the proxy serves the client kinds given.
TRef<IProxyServiceInvocable> ProxyNotificationServeur(TInfoServiceInvocableAuto* AInfo,
                                                      std::initializer_list<const char16_t*> AMethodesChiffrees,
                                                      uint32_t ATypesDeClient);

// The notifications an administration client receives, declared once per
// client with its invocation manager and invoker.
class TImplNotifieurCSAdministrationApplicatifServeur : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurCSAdministrationApplicatifServeur, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TImplNotifieurASIntegrationSaml : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurASIntegrationSaml, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TImplNotifieurCSMessagesServeur : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurCSMessagesServeur, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TImplNotifieurCSProgression : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurCSProgression, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

struct INotifieurMessagesServeur : IInterface {
  QL_INTERFACE(INotifieurMessagesServeur, IInterface, "{ECE7903D-F2FB-4D53-A360-FBE5ED524F94}")
  // A call on its invoker reaches every subscriber.
  virtual TRef<IInvocateurMultiple<INotificationMessagesServeur>> GetNotificationMessages() = 0;
};

class TNotifieurMessagesServeur : public TImplemente<TObjetInterfacable, INotifieurMessagesServeur> {
  QL_CLASSE(TNotifieurMessagesServeur, TObjetInterfacable)
public:
  TNotifieurMessagesServeur();
  TRef<IInvocateurMultiple<INotificationMessagesServeur>> GetNotificationMessages() override { return FNotification; }

private:
  TRef<IInvocateurMultiple<INotificationMessagesServeur>> FNotification;
};

// A named group of proxies for the monitoring trace.
struct TypeTraceProxies {
  String Nom;
  TTableauProxies TableauProxies;

  static TypeTraceProxies Create(const String& ANom, TTableauProxies AProxies) {
    return TypeTraceProxies{ANom, std::move(AProxies)};
  }
};

// <ToutProxies><group><Proxy>trace of the proxy</Proxy>…</group>…</ToutProxies>
void EcrireTraceProxies(const std::vector<TypeTraceProxies>& AGroupes, TStream* AFlux);

} // namespace Quorlin
