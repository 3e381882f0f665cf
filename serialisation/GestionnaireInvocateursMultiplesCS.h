// Notifications between processes: joins the proxies of notification
// interfaces to the multiple invokers of a manager.  On the receiving side a
// proxy's bound service is the multicast object, so a notification from a
// peer reaches every local subscriber; on the sending side the proxy's
// run-time implementation is a subscriber of the multicast, so a notification
// raised locally is forwarded to the peers its invoker serves.
#pragma once

#include "serialisation/InvocateurMultiple.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

QL_ENUMERATION(TypeAssocProxyInvocateurMultiple, apiProxyDelencheInvocateur, apiInvocateurDelencheProxy)

class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursMultiples {
  QL_CLASSE(TGestionnaireInvocateursMultiplesCS, TGestionnaireInvocateursMultiples)
public:
  TGestionnaireInvocateursMultiplesCS();
  ~TGestionnaireInvocateursMultiplesCS() override;

  // Replaces a proxy of the same GUID (the replaced one is dissociated).
  void AjouterProxy(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  TTableauProxies TableauProxies(uint32_t ATypeDeClient) const { return FListeProxies->TableauProxies(ATypeDeClient); }
  TBytes InvoquerService(const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes, IGestionDonneesAnnexes* AGestionDonneesAnnexes,
                         IContexteSerialisation* AContexteSerialisation, int32_t AAutorisations,
                         uint32_t ATypeDeClient);
  void ViderListeProxies();
  // The proxies of the other manager, associated with this manager's invokers.
  void AbonnerProxies(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS, TypeAssocProxyInvocateurMultiple AAssoc);
  void DesabonnerProxies(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS);

  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }

private:
  // The invoker shared by every proxy of the proxy's interface.  Raises
  // EInvalidCast for a proxy without a description.
  TRef<IInvocateurMultiple<IInterface>> GetInvocateurDeProxy(IProxyServiceInvocable* AProxy);
  void Associer(IProxyServiceInvocable* AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  void Dissocier(IProxyServiceInvocable* AProxy);

  TListeProxiesServicesInvocables* FListeProxies;  // owned
};

// One-shot declaration of the notification proxies a module sends: building
// it runs DefinirProxies and frees it.  Use Declarer<TMaDecl>(...).
class TDeclProxyNotification : public TObjet {
  QL_CLASSE(TDeclProxyNotification, TObjet)
public:
  TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                         IInvocateurService* AInvocateurService);
  // Frees the object: the pointer Nouveau returns must not be used.
  void AfterConstruction() override;

  template <class T, class... A> static void Declarer(A&&... AArgs) { Nouveau<T>(std::forward<A>(AArgs)...); }

protected:
  virtual void DefinirProxies() = 0;
  // Gives the proxy the declaration's invoker and subscribes it to the
  // manager's multicast of its interface.
  void DeclarerProxy(IProxyServiceInvocable* AProxy);

  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;  // not owned
  TRef<IInvocateurService> FInvocateurService;
};

} // namespace Quorlin
