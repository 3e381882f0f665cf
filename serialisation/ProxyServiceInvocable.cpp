#include "serialisation/ProxyServiceInvocable.h"

#include "serialisation/ConcentrateurDInterface.h"

#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/Formatter.h"
#include "serialisation/JournalInvocationsServices.h"

#include <exception>
#include <memory>

namespace Quorlin {

// The run time's failed interface cast.
QL_RESSOURCE(ProxyServiceInvocable, RS_ProxyServiceInvocable_InterfaceNonSupportee, u"Interface not supported")

namespace {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// Binary formatter of remote calls (UTF-8) over a stream it does not own.
TFormateurBinaire NouveauFormateur(TStream& AFlux, IContexteSerialisation* AContexte) {
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(nullptr, &AFlux, false));
  static_cast<IBinaryFormatter*>(f.get())->SetContexte(AContexte);
  return f;
}

IFormatter* CommeFormateur(const TFormateurBinaire& AFormateur) {
  return static_cast<IBinaryFormatter*>(AFormateur.get());
}

// A call's containers, released in descending order however the call ends.
class TConteneursAppel {
public:
  TConteneursAppel(TInfoMethodeServiceInvocable* AMethode, bool ALibererValeurs)
      : FMethode(AMethode), FLibererValeurs(ALibererValeurs), FConteneurs(AMethode->CreerConteneurs()) {}
  ~TConteneursAppel() { FMethode->LibererConteneurs(FConteneurs, FLibererValeurs); }
  TConteneursAppel(const TConteneursAppel&) = delete;
  TConteneursAppel& operator=(const TConteneursAppel&) = delete;
  TConteneurParametre* operator[](int32_t AIndice) const { return FConteneurs[static_cast<size_t>(AIndice)]; }

private:
  TInfoMethodeServiceInvocable* FMethode;
  bool FLibererValeurs;
  TypeConteneursParametres FConteneurs;
};

} // namespace

// ---------------------------------------------------------------------------
// TProxyServiceInvocable

TProxyServiceInvocable::TProxyServiceInvocable() : TImplemente(true) {}

TProxyServiceInvocable::TProxyServiceInvocable(const TGUID& AGuidService, uint32_t ATypesDeClient,
                                               bool AAsynchronePossible)
    : TImplemente(true),
      FGuidService(AGuidService),
      FTypesDeClient(ATypesDeClient),
      FAsynchronePossible(AAsynchronePossible) {}

void TProxyServiceInvocable::EcrireDescription(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireDebutElement(u"Classe");
  AFormateur->EcrireString(String(ClassName()));
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"Service");
  AFormateur->EcrireGUID(FGuidService);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"AsynchronePossible");
  AFormateur->EcrireBoolean(FAsynchronePossible);
  AFormateur->EcrireFinElement();
}

void TProxyServiceInvocable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireGUID(FGuidService);
  AFormateur->EcrireBoolean(FAsynchronePossible);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FGuidService = AFormateur->LireGUID();
  FAsynchronePossible = AFormateur->LireBoolean();
}

// ---------------------------------------------------------------------------
// TConcentrateurServiceInvocable

TConcentrateurServiceInvocable::TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* AProxy)
    // Freed by its proxy, never on a release: its references count on the proxy.
    : TConcentrateurDInterface(false), FProxy(AProxy) {}

int32_t TConcentrateurServiceInvocable::Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  if (AIndice >= 0 && AIndice < 3) return TConcentrateurDInterface::Invoquer(AIndice, AAppel);
  // The call keeps its proxy alive, whatever the caller releases meanwhile.
  TRef<IInterface> garde(FProxy->CommeInterface());
  FProxy->InvoquerDepuisInterface(AIndice, AAppel);
  return Description()->GetMethode(AIndice)->TaillePile;
}

// ---------------------------------------------------------------------------
// TProxyGeneriqueServiceInvocable

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable()
    : FConcentrateur(Nouveau<TConcentrateurServiceInvocable>(this)), FFormat(TFSTout::ClasseFormat()) {
  FConcentrateur->SetConteneur(CommeInterface(), false);
}

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* AInfoService,
                                                                 uint32_t ATypesDeClient, bool AAsynchronePossible,
                                                                 TypeClasseFormatSerialisation AFormat)
    : TProxyGeneriqueServiceInvocable() {
  FGuidService = AInfoService->GetGuidService();
  FTypesDeClient = ATypesDeClient;
  FAsynchronePossible = AAsynchronePossible;
  if (AFormat) FFormat = AFormat;
  SetInfoService(AInfoService);
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() {
  if (FConcentrateur) FConcentrateur->Liberer();
}

void TProxyGeneriqueServiceInvocable::SetInfoService(IInfoServiceInvocable* AInfoService) {
  FInfoService = AInfoService;
  FConcentrateur->Initialiser(AInfoService);
}

bool TProxyGeneriqueServiceInvocable::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  if (TImplemente<TProxyServiceInvocable, IAvecInfoServiceInvocable>::ObtenirInterface(AIID, AObjet)) return true;
  if (FInfoService && AIID == FGuidService) return FConcentrateur->QueryInterface(AIID, AObjet) == S_OK;
  return false;
}

bool TProxyGeneriqueServiceInvocable::EstAsynchronable() { return FInfoService && FInfoService->EstSansSortie(true); }

TInfoMethodeServiceInvocable* TProxyGeneriqueServiceInvocable::MethodeAppelable(int32_t AIndice) {
  // The index comes from the peer: the methods of IInterface (which would
  // let it release the service) and unknown slots are refused.
  if (!FInfoService || AIndice < 3 || AIndice >= FInfoService->GetNombreMethodes())
    throw Exception(Res(RS_MethodeInconnue_DS), {AIndice, FGuidService.EnChaine()});
  return FInfoService->GetMethode(AIndice);
}

int32_t TProxyGeneriqueServiceInvocable::AutorisationsAttendues(TInfoMethodeServiceInvocable* AMethode) {
  return FInfoService->GetAutorisationsSpeciales() | AMethode->AutorisationsSpeciales;
}

void TProxyGeneriqueServiceInvocable::InvoquerDepuisInterface(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  TInfoMethodeServiceInvocable* m = MethodeAppelable(AIndice);
  if (!FInvocateur) throw Exception(Res(RS_ProxySansInvocateur_S), {FInfoService->GetNomService()});
  const int32_t n = m->NombreParametres();
  TRef<IContexteSerialisation> contexte = FInvocateur->GetContexteSerialisation();
  TConteneursAppel conteneurs(m, false);

  TBytes parametres;
  {
    TBytesStream flux;
    TFormateurBinaire f = NouveauFormateur(flux, contexte.Get());
    // Every input is in its container before the first is written, so that a
    // coupled serialiser sees the value it depends on.
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = m->InfoParametre(i);
      if (p->EstEntree()) p->CopierValeur(m->AdresseParametre(AAppel, i), conteneurs[i]->AdresseValeur(), false);
    }
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = m->InfoParametre(i);
      if (p->EstEntree()) p->SerialiserConteneur(conteneurs[i], CommeFormateur(f), FFormat, false);
    }
    f.reset();
    parametres = flux.ExtraireBytes();
  }

  // A call whose caller waits for an output (the result, an out or var
  // parameter) goes and waits for its answer even on a service whose other
  // calls may go without one.
  bool sansSortie = !m->AvecValeurRetour;
  for (int32_t i = 0; sansSortie && i < n; ++i) sansSortie = !m->InfoParametre(i)->EstSortie();
  TBytes reponse;
  FInvocateur->Invoquer(reponse, FGuidService, AIndice, parametres, AutorisationsAttendues(m),
                        FAsynchronePossible && sansSortie);
  parametres = TBytes();

  TBytesStream flux(std::move(reponse));
  TFormateurBinaire f = NouveauFormateur(flux, contexte.Get());
  // Outputs come back last parameter first: the result is read last.
  for (int32_t i = n - 1; i >= 0; --i) {
    TInfoParametreServiceInvocable* p = m->InfoParametre(i);
    if (!p->EstSortie()) continue;
    p->DeserialiserConteneur(conteneurs[i], CommeFormateur(f), FFormat, p->EstEntreeSortie());
    p->CopierValeur(conteneurs[i]->AdresseValeur(), m->AdresseParametre(AAppel, i), false);
  }
}

void TProxyGeneriqueServiceInvocable::ExecuterInvocation(TBytes& AReponse, int32_t AIndiceMethode,
                                                         IContexteSerialisation* AContexte, const TBytes& AParametres,
                                                         int32_t AAutorisations,
                                                         IJournalInvocationsServices* AJournal) {
  TInfoMethodeServiceInvocable* m = MethodeAppelable(AIndiceMethode);
  if (!FService) throw Exception(Res(RS_ServiceNonLie_S), {FInfoService->GetNomService()});
  TRef<IInterface> cible;
  if (FGuidService == TGUID{}) {
    cible = FService;
  } else {
    void* p = nullptr;
    if (FService->QueryInterface(FGuidService, &p) != S_OK)
      throw EIntfCastError(Res(RS_ProxyServiceInvocable_InterfaceNonSupportee));
    // A service interface derives from IInterface alone: same address.
    cible = TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
  }

  if (AJournal) AJournal->JournaliserInvocation(FInfoService->GetNomService(), m->Nom);

  if ((AAutorisations & ~AutorisationsNonVerifiees) != (AutorisationsAttendues(m) & ~AutorisationsNonVerifiees))
    throw Exception(Res(RS_AutorisationsAlterees));

  const int32_t n = m->NombreParametres();
  TConteneursAppel conteneurs(m, true);
  TBytesStream flux(AParametres);
  TFormateurBinaire f = NouveauFormateur(flux, AContexte);

  // The call record points into the containers: the result's first (nil for
  // a procedure), then every argument's.
  std::vector<void*> adresses;
  adresses.reserve(static_cast<size_t>(n) + 1);
  if (!m->AvecValeurRetour) adresses.push_back(nullptr);
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametreServiceInvocable* p = m->InfoParametre(i);
    if (p->EstEntree()) p->DeserialiserConteneur(conteneurs[i], CommeFormateur(f), FFormat, false);
    adresses.push_back(conteneurs[i]->AdresseValeur());
  }

  FConcentrateur->RelayerAppel(cible.Get(), AIndiceMethode,
                               TypeEnregistrementAppel{adresses.data(), static_cast<int32_t>(adresses.size())});

  flux.SetSize(0);
  flux.SetPosition(0);
  for (int32_t i = n - 1; i >= 0; --i) {
    TInfoParametreServiceInvocable* p = m->InfoParametre(i);
    if (p->EstSortie()) p->SerialiserConteneur(conteneurs[i], CommeFormateur(f), FFormat, p->EstEntreeSortie());
  }
  f.reset();
  AReponse = flux.ExtraireBytes();
}

void TProxyGeneriqueServiceInvocable::EcrireDescription(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::EcrireDescription(AFormateur, AFormat);
  if (FInfoService) TFSPourTrace::ClasseFormat()->Serialiser(FInfoService.Get(), AFormateur);
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(FInfoService.Get(), AFormateur);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::Deserialiser(AFormateur, AFormat);
  bool conforme = true;
  TRef<IInfoServiceInvocable> info = LireDescriptionServiceRecue(AFormateur, AFormat, &conforme);
  FFormat = AFormat;
  // A peer's service this program does not declare, or declares otherwise
  // (another version, records of a base it does not hold), is kept as
  // described with no interface to call it through: the peer's others stay
  // usable.
  if (info && (!conforme || !InterfaceCompilee(info->GetGuidService()))) {
    FInfoService = info;
    return;
  }
  SetInfoService(info.Get());
}

// ---------------------------------------------------------------------------
// TProxyServiceLocal

TProxyServiceLocal::TProxyServiceLocal(const TGUID& AGuidService)
    : TProxyServiceInvocable(AGuidService, TypeDeClientLocal, false) {}

void TProxyServiceLocal::ExecuterInvocation(TBytes&, int32_t, IContexteSerialisation*, const TBytes&, int32_t,
                                            IJournalInvocationsServices*) {
  throw Exception(Res(RS_InvocationDistante));
}

// ---------------------------------------------------------------------------
// TListeProxiesServicesInvocables

TListeProxiesServicesInvocables::~TListeProxiesServicesInvocables() {
  try {
    Vider();
  } catch (...) {
    // A destructor must not throw; a service that fails to go is forgotten.
  }
}

void TListeProxiesServicesInvocables::ProxyIntrouvable(const TGUID& AGuidService) {
  throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {AGuidService.EnChaine()});
}

bool TListeProxiesServicesInvocables::ProxyRecense(const TGUID& AGuidService) const {
  return FProxies.contains(AGuidService);
}

TRef<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& AGuidService) const {
  auto it = FProxies.find(AGuidService);
  if (it == FProxies.end()) ProxyIntrouvable(AGuidService);
  return it->second;
}

void TListeProxiesServicesInvocables::SetProxy(const TGUID& AGuidService, IProxyServiceInvocable* AProxy) {
  // The replaced proxy (and the service it holds) goes once the map is
  // consistent again.
  TRef<IProxyServiceInvocable> ancien;
  auto it = FProxies.find(AGuidService);
  if (!AProxy) {
    if (it == FProxies.end()) return;
    ancien = std::move(it->second);
    FProxies.erase(it);
    return;
  }
  if (it == FProxies.end()) {
    FProxies.emplace(AGuidService, TRef<IProxyServiceInvocable>(AProxy));
  } else {
    ancien = std::move(it->second);
    it->second = AProxy;
  }
}

void TListeProxiesServicesInvocables::AjouterProxy(IProxyServiceInvocable* AProxy) {
  SetProxy(AProxy->GetGuidService(), AProxy);
}

bool TListeProxiesServicesInvocables::TryGetServiceDeGuid(const TGUID& AGuidService, TRef<IInterface>& AService) const {
  AService = nullptr;
  auto it = FProxies.find(AGuidService);
  if (it == FProxies.end()) return false;
  TRef<IInterface> objet = it->second->GetService();
  if (!objet) objet = Supports<IInterface>(it->second.Get());
  void* p = nullptr;
  if (!objet || objet->QueryInterface(AGuidService, &p) != S_OK) return false;
  AService = TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
  return true;
}

TRef<IInterface> TListeProxiesServicesInvocables::GetServiceDeGuid(const TGUID& AGuidService) const {
  TRef<IInterface> service;
  if (!TryGetServiceDeGuid(AGuidService, service)) ProxyIntrouvable(AGuidService);
  return service;
}

TTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t ATypeDeClient) const {
  TTableauProxies resultat;
  for (auto& [guid, proxy] : FProxies)
    if (proxy->GetTypesDeClient() & ATypeDeClient) resultat.push_back(proxy);
  return resultat;
}

void TListeProxiesServicesInvocables::Vider() {
  // Services released here may look at the list: it is already empty then.
  std::unordered_map<TGUID, TRef<IProxyServiceInvocable>> proxies;
  proxies.swap(FProxies);
  proxies.clear();
}

TBytes TListeProxiesServicesInvocables::InvoquerService(const TGUID& AGuidService, int32_t AIndiceMethode,
                                                        const TBytes& AParametres, const TBytes& ADonneesAnnexes,
                                                        IGestionDonneesAnnexes* AGestionDonneesAnnexes,
                                                        IContexteSerialisation* AContexteSerialisation,
                                                        int32_t AAutorisations, uint32_t ATypeDeClient) {
  TRef<IProxyServiceInvocable> proxy = GetProxy(AGuidService);
  // A peer reaches only what is offered to its client kind: the same answer
  // as for a service that does not exist.
  if (!(proxy->GetTypesDeClient() & ATypeDeClient) && !proxy->GetAppelDistantPrevu()) ProxyIntrouvable(AGuidService);

  TRef<ITransactionBackendServices> transaction;
  if (AGestionDonneesAnnexes && !(AAutorisations & AutorisationSansDonneesAnnexes)) {
    TBytesStream flux(ADonneesAnnexes);
    TFormateurBinaire f = NouveauFormateur(flux, nullptr);
    transaction = AGestionDonneesAnnexes->LireDonneesAnnexes(CommeFormateur(f), AAutorisations);
  }

  // Held for the call: a service may drop the list's journal while it runs
  // (the user base replaced under its own services does), and its failure is
  // still written to it.
  const TRef<IJournalInvocationsServices> garde = FJournalInvocations;
  IJournalInvocationsServices* journal = garde.Get();
  auto journaliser = [&] {
    if (!journal) return;
    try {
      throw;
    } catch (const std::exception& e) {
      journal->JournaliserException(e, AGuidService, AIndiceMethode, AAutorisations);
    } catch (...) {
    }
  };

  if (transaction) {
    try {
      transaction->Debuter(journal);
    } catch (...) {
      journaliser();
      throw;
    }
  }
  TBytes reponse;
  try {
    proxy->ExecuterInvocation(reponse, AIndiceMethode, AContexteSerialisation, AParametres, AAutorisations, journal);
  } catch (...) {
    journaliser();
    if (transaction) {
      try {
        transaction->Terminer(false);
      } catch (...) {
        // The call's own exception is the one reported.
      }
    }
    throw;
  }
  if (transaction) transaction->Terminer(true);
  return reponse;
}

// ---------------------------------------------------------------------------
// TServiceInvocable

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* AListeProxies)
    : TObjetInterfacable(true), FListeProxies(AListeProxies) {}

void TServiceInvocable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // The proxies hold the service: keep it alive while they are declared.
  TRef<IInterface> garde(CommeInterface());
  DeclarerProxies();
  RelacherSansLiberer();
  (void)garde.Detacher();
}

TRef<IProxyServiceInvocable> ProxyGenerique(IInfoServiceInvocable* AInfo, uint32_t ATypesDeClient,
                                            bool AAsynchronePossible, TypeClasseFormatSerialisation AFormat) {
  return TRef<IProxyServiceInvocable>(
      Nouveau<TProxyGeneriqueServiceInvocable>(AInfo, ATypesDeClient, AAsynchronePossible, AFormat));
}

TRef<IProxyServiceInvocable> ProxyLocal(const TGUID& AGuidService) {
  return TRef<IProxyServiceInvocable>(Nouveau<TProxyServiceLocal>(AGuidService));
}

void TServiceInvocable::AjouterProxy(IProxyServiceInvocable* AProxy) {
  AProxy->SetService(CommeInterface());
  FListeProxies->AjouterProxy(AProxy);
}

} // namespace Quorlin

namespace Quorlin {
namespace {
// A peer's proxies are read by class name, also in a process that never made
// one of its own.
[[maybe_unused]] const bool GProxiesDeclares = (TProxyGeneriqueServiceInvocable::MetaInfoClasse(), true);
} // namespace
} // namespace Quorlin
