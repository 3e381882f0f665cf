#include "console/settings/SourceJournalEvenementsAS.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/settings/TableJournalEvenements.h"
#include "operations/journals/ServiceFournisseurJournalEvenements.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

namespace {

TRef<IServiceFournisseurJournalEvenements> ServiceJournalDuLien(IInterlocuteur* ALien) {
  if (!ALien || !ALien->GetListeProxies()) return nullptr;
  TRef<IInterface> service;
  if (!ALien->GetListeProxies()->TryGetServiceDeGuid(IServiceFournisseurJournalEvenements::IID, service)) return nullptr;
  return Supports<IServiceFournisseurJournalEvenements>(service);
}

// The local administration pipe of a controller on this machine serves
// its administrators as the network link of those roles does.
TRef<IServiceFournisseurJournalEvenements> ServiceJournal(TGestionServeurAdministre* AEntite, int32_t AMasque) {
  if (!AEntite || AMasque == 0) return nullptr;
  TRef<IInterlocuteur> lien = AEntite->GetInterlocuteurPourRoles(AMasque | RoleInterlocuteurAdministrationServeur);
  return ServiceJournalDuLien(lien.Get());
}

} // namespace

TSourceJournalEvenementsAS::TSourceJournalEvenementsAS(TGestionServeurAdministre* AEntite, int32_t AMasqueRoles)
    : FEntite(AEntite), FMasqueRoles(AMasqueRoles) {}

TDocumentXml TSourceJournalEvenementsAS::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                               int32_t AIndiceJournal) {
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournal(FEntite, FMasqueRoles);
  return service ? DocumentPageJournal(service->GetJournal(ACategories, AIndiceJournal)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsAS::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournal(FEntite, FMasqueRoles);
  return service ? DocumentPageJournal(service->GetExtractionJournal(ADescripteur)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsLien::GetDocumentEvenements(const std::vector<String>& ACategories,
                                                                 int32_t AIndiceJournal) {
  const TRef<IInterlocuteur> lien = FLien ? FLien() : TRef<IInterlocuteur>();
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournalDuLien(lien.Get());
  return service ? DocumentPageJournal(service->GetJournal(ACategories, AIndiceJournal)) : TDocumentXml();
}

TDocumentXml TSourceJournalEvenementsLien::GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) {
  const TRef<IInterlocuteur> lien = FLien ? FLien() : TRef<IInterlocuteur>();
  TRef<IServiceFournisseurJournalEvenements> service = ServiceJournalDuLien(lien.Get());
  return service ? DocumentPageJournal(service->GetExtractionJournal(ADescripteur)) : TDocumentXml();
}

} // namespace Quorlin
