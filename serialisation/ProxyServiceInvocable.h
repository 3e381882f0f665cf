// Proxies of remotely callable services.  On the calling side a generic
// proxy implements the service interface from the service's description:
// each call is written with the binary formatter and handed to an invoker,
// which sends it and gives back the answer.  On the owning side the same kind
// of proxy, bound to the implementing object and kept by GUID in a
// TListeProxiesServicesInvocables, executes the calls that arrive.
#pragma once

#include "serialisation/ConcentrateurDInterface.h"
#include "serialisation/InfoServiceInvocable.h"
#include "serialisation/JournalInvocationsServices.h"
#include "serialisation/ObjetSerialisable.h"

#include <unordered_map>
#include <vector>

namespace Quorlin {

struct IContexteSerialisation;
struct IGestionDonneesAnnexes;
class TProxyGeneriqueServiceInvocable;

QL_RESSOURCE(ProxyServiceInvocable, RS_ProxyIntrouvable_S, u"Service non recensé %s")
QL_RESSOURCE(ProxyServiceInvocable, RS_InvocationDistante,
             u"L'invocation à distance n'est pas autorisée pour ce type de service")
QL_RESSOURCE(ProxyServiceInvocable, RS_AutorisationsAlterees,
             u"Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.")
QL_RESSOURCE(ProxyServiceInvocable, RS_MethodeInconnue_DS, u"Méthode %d inconnue du service %s")
QL_RESSOURCE(ProxyServiceInvocable, RS_ProxySansInvocateur_S, u"Aucun invocateur n'est attaché au proxy du service %s")
QL_RESSOURCE(ProxyServiceInvocable, RS_ServiceNonLie_S, u"Aucune implémentation n'est liée au proxy du service %s")

QL_EXCEPTION(EProxyNonRecense_GraveNePasIgnorer, Exception)

// Client-kind masks of the proxies.
inline constexpr uint32_t TousLesTypesDeClient = 0xFFFFFFFFu;
// Offered to requests of the process itself only (not listed to peers).
inline constexpr uint32_t TypeDeClientLocal = 0x80000000u;
// Bits of the options word that the transport adds or changes on the way and
// that the executing side does not compare.
inline constexpr int32_t AutorisationsNonVerifiees = 0x181090;
// Bit of the options word: the call carries no annex data.
inline constexpr int32_t AutorisationSansDonneesAnnexes = 0x8000;

struct IInvocateurService : IInterface {
  QL_INTERFACE(IInvocateurService, IInterface, "{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}")
  // The client kind this invoker serves.
  virtual uint32_t GetTypeDeClient() = 0;
  virtual bool EstInvocateurCallback() = 0;
  // Given to every formatter of a call.
  virtual TRef<IContexteSerialisation> GetContexteSerialisation() = 0;
  // Sends one call.  AParametres is emptied by the caller once this returns.
  // Asynchronous: only sends, and AReponse is empty; otherwise waits for the
  // answer.
  virtual void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                        int32_t AAutorisations, bool AAsynchrone) = 0;
};

struct IProxyServiceInvocable : IInterface {
  QL_INTERFACE(IProxyServiceInvocable, IInterface, "{B670E164-117C-42AD-A167-7BED7ED77EDA}")
  virtual TGUID GetGuidService() = 0;
  // The implementing object (owning side); nil on the calling side.
  virtual TRef<IInterface> GetService() = 0;
  virtual void SetService(IInterface* AService) = 0;
  virtual uint32_t GetTypesDeClient() = 0;
  virtual bool GetAsynchronePossible() = 0;
  virtual TRef<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(IInvocateurService* AInvocateur) = 0;
  // Owning side: executes one call and gives its serialised outputs.
  virtual void ExecuterInvocation(TBytes& AReponse, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                                  const TBytes& AParametres, int32_t AAutorisations,
                                  IJournalInvocationsServices* AJournal) = 0;
  // The services of the link itself (proxy management, callbacks) are called
  // by the peer although they are not offered to it in the client-kind mask.
  virtual bool GetAppelDistantPrevu() = 0;
};

class TProxyServiceInvocable : public TImplemente<TObjetSerialisable, IProxyServiceInvocable, IFSPourTrace> {
  QL_OBJET_SERIALISABLE(TProxyServiceInvocable, TObjetSerialisable)
public:
  // Always freed on its last release; mask for every client, as a proxy read
  // from a stream has.
  TProxyServiceInvocable();
  TProxyServiceInvocable(const TGUID& AGuidService, uint32_t ATypesDeClient, bool AAsynchronePossible);

  TGUID GetGuidService() override { return FGuidService; }
  TRef<IInterface> GetService() override { return FService; }
  void SetService(IInterface* AService) override { FService = AService; }
  uint32_t GetTypesDeClient() override { return FTypesDeClient; }
  bool GetAsynchronePossible() override { return FAsynchronePossible; }
  TRef<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(IInvocateurService* AInvocateur) override { FInvocateur = AInvocateur; }
  bool GetAppelDistantPrevu() override { return FAppelDistantPrevu; }
  // Set by the link services that the peer calls by design.
  void SetAppelDistantPrevu(bool AValeur) { FAppelDistantPrevu = AValeur; }

  // The trace form: "Classe", "Service", "AsynchronePossible".
  virtual void EcrireDescription(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual bool EstAsynchronable() = 0;
  void ExecuterInvocation(TBytes& AReponse, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                          const TBytes& AParametres, int32_t AAutorisations,
                          IJournalInvocationsServices* AJournal) override = 0;

  // The service GUID and the asynchronous flag; the client-kind mask is not
  // sent.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSPourTrace
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireDescription(AFormateur, AFormat);
  }

protected:
  TGUID FGuidService;
  TRef<IInterface> FService;
  uint32_t FTypesDeClient = TousLesTypesDeClient;
  bool FAsynchronePossible = false;
  TRef<IInvocateurService> FInvocateur;
  bool FAppelDistantPrevu = false;
};

// The run-time implementation of the service interface of a generic proxy:
// every call of the interface lands in Invoquer, which writes it and hands it
// to the proxy's invoker.
class TConcentrateurServiceInvocable : public TConcentrateurDInterface {
  QL_CLASSE(TConcentrateurServiceInvocable, TConcentrateurDInterface)
public:
  explicit TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* AProxy);

  int32_t Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) override;

private:
  TProxyGeneriqueServiceInvocable* FProxy;  // the owner, not counted
};

class TProxyGeneriqueServiceInvocable
    : public TImplemente<TProxyServiceInvocable, IAvecInfoServiceInvocable> {
  QL_OBJET_SERIALISABLE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable)
public:
  // For a formatter: the description is read afterwards.
  TProxyGeneriqueServiceInvocable();
  // AFormat nil: TFSTout.
  TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* AInfoService, uint32_t ATypesDeClient,
                                  bool AAsynchronePossible, TypeClasseFormatSerialisation AFormat = nullptr);
  ~TProxyGeneriqueServiceInvocable() override;

  // Keeps the description and prepares the run-time interface for it.
  void SetInfoService(IInfoServiceInvocable* AInfoService);
  TypeClasseFormatSerialisation Format() const { return FFormat; }

  // IAvecInfoServiceInvocable
  TRef<IInfoServiceInvocable> GetInfoService() override { return FInfoService; }

  // True when no method has an output (the function result included).
  bool EstAsynchronable() override;
  void ExecuterInvocation(TBytes& AReponse, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                          const TBytes& AParametres, int32_t AAutorisations,
                          IJournalInvocationsServices* AJournal) override;
  void EcrireDescription(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // The base's fields, then the description through AFormat; reading keeps
  // AFormat for the calls.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Calling side: one call of the service interface (from the concentrator).
  void InvoquerDepuisInterface(int32_t AIndice, const TypeEnregistrementAppel& AAppel);

protected:
  // The proxy's own interfaces, then the service interface (the run-time
  // implementation).
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override;

private:
  // The method of an index that a call may name (not one of IInterface's).
  TInfoMethodeServiceInvocable* MethodeAppelable(int32_t AIndice);
  // Options a call of the method carries.
  int32_t AutorisationsAttendues(TInfoMethodeServiceInvocable* AMethode);

  TRef<IInfoServiceInvocable> FInfoService;
  TConcentrateurServiceInvocable* FConcentrateur = nullptr;  // owned
  TypeClasseFormatSerialisation FFormat;
};

// A service of the local process only: never executed for a peer.
class TProxyServiceLocal : public TProxyServiceInvocable {
  QL_OBJET_SERIALISABLE(TProxyServiceLocal, TProxyServiceInvocable)
public:
  TProxyServiceLocal() : TProxyServiceLocal(TGUID{}) {}
  explicit TProxyServiceLocal(const TGUID& AGuidService);

  bool EstAsynchronable() override { return false; }
  void ExecuterInvocation(TBytes& AReponse, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                          const TBytes& AParametres, int32_t AAutorisations,
                          IJournalInvocationsServices* AJournal) override;
};

// New proxies, counted from the start so that a declaration that raises
// frees them.  AFormat nil: TFSTout.
TRef<IProxyServiceInvocable> ProxyGenerique(IInfoServiceInvocable* AInfo, uint32_t ATypesDeClient,
                                            bool AAsynchronePossible, TypeClasseFormatSerialisation AFormat = nullptr);
TRef<IProxyServiceInvocable> ProxyLocal(const TGUID& AGuidService);

using TTableauProxies = std::vector<TRef<IProxyServiceInvocable>>;

// The proxies of one link (interlocutor), by service GUID.  Used on the
// link's thread only.
class TListeProxiesServicesInvocables : public TObjet {
  QL_CLASSE(TListeProxiesServicesInvocables, TObjet)
public:
  TListeProxiesServicesInvocables() = default;
  ~TListeProxiesServicesInvocables() override;
  TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
  TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;

  bool ProxyRecense(const TGUID& AGuidService) const;
  // Raises EProxyNonRecense_GraveNePasIgnorer when absent.
  TRef<IProxyServiceInvocable> GetProxy(const TGUID& AGuidService) const;
  // Nil removes the entry; otherwise adds or replaces.
  void SetProxy(const TGUID& AGuidService, IProxyServiceInvocable* AProxy);
  // Under the proxy's own GUID: a second proxy of a GUID replaces the first.
  void AjouterProxy(IProxyServiceInvocable* AProxy);
  // The implementing object's interface on the owning side, the proxy's
  // run-time implementation on the calling side.
  bool TryGetServiceDeGuid(const TGUID& AGuidService, TRef<IInterface>& AService) const;
  TRef<IInterface> GetServiceDeGuid(const TGUID& AGuidService) const;
  // The proxies offered to a client kind (sharing a bit with its mask).
  TTableauProxies TableauProxies(uint32_t ATypeDeClient) const;
  void Vider();

  // Executes one call that arrived from a link whose client kind is
  // ATypeDeClient, and gives its serialised outputs.  A service that is not
  // offered to that client kind (and not called by design by the peer) is
  // refused as if it were absent.
  TBytes InvoquerService(const TGUID& AGuidService, int32_t AIndiceMethode, const TBytes& AParametres,
                         const TBytes& ADonneesAnnexes, IGestionDonneesAnnexes* AGestionDonneesAnnexes,
                         IContexteSerialisation* AContexteSerialisation, int32_t AAutorisations,
                         uint32_t ATypeDeClient);

  // Optional; set and cleared by the administration's debugging switch.
  TRef<IJournalInvocationsServices> FJournalInvocations;

private:
  [[noreturn]] static void ProxyIntrouvable(const TGUID& AGuidService);

  std::unordered_map<TGUID, TRef<IProxyServiceInvocable>> FProxies;
};

// Base of the objects that implement a service in the owning process: once
// built, DeclarerProxies registers their proxies in the list given.
class TServiceInvocable : public TObjetInterfacable {
  QL_CLASSE(TServiceInvocable, TObjetInterfacable)
public:
  explicit TServiceInvocable(TListeProxiesServicesInvocables* AListeProxies);

  void AfterConstruction() override;
  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }

protected:
  virtual void DeclarerProxies() = 0;
  // Binds the proxy to this object and registers it.
  void AjouterProxy(IProxyServiceInvocable* AProxy);

private:
  TListeProxiesServicesInvocables* FListeProxies;  // not owned
};

} // namespace Quorlin
