#include "operations/journals/ServiceFournisseurJournalEvenements.h"

#include "application/PersistanceInfosServeurAnnexe.h"
#include "foundation/DictionnaireExtensions.h"
#include "operations/journals/AdminServeurJournalEvenement.h"

namespace Quorlin {

TServiceFournisseurJournalEvenements::TServiceFournisseurJournalEvenements(
    TListeProxiesServicesInvocables* AListeProxies, IAdminJournalEvenement* AJournal, int32_t AAutorisations,
    TRepertoireServeurAnnexe ARepertoireAnnexe)
    : TImplemente(AListeProxies),
      FJournal(AJournal),
      FAutorisations(AAutorisations),
      FRepertoireAnnexe(ARepertoireAnnexe ? std::move(ARepertoireAnnexe)
                                          : TRepertoireServeurAnnexe(&TPersistanceInfosServeurAnnexe::GetRepertoireData)) {
}

void TServiceFournisseurJournalEvenements::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceFournisseurJournalEvenements>(FAutorisations));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

TRef<IAdminJournalEvenement> TServiceFournisseurJournalEvenements::Journal() {
  if (FJournal) return FJournal;
  return TSingletonDictionnaireExtensions::GetExtension<IAdminJournalEvenement>(false);
}

String TServiceFournisseurJournalEvenements::GetJournal(const std::vector<String>& ACategories,
                                                        int32_t AIndiceJournal) {
  return Journal()->GetEvenementsXml(ACategories, AIndiceJournal);
}

String TServiceFournisseurJournalEvenements::GetExtractionJournal(const TypeDescripteurArticleJournal& ADescripteur) {
  return Journal()->GetExtraction(ADescripteur);
}

String TServiceFournisseurJournalEvenements::GetJournalServeurAnnexe(TypeGenreApplicationQuorlin AGenreServeur,
                                                                     const std::vector<String>& ACategories,
                                                                     int32_t AIndiceJournal) {
  const String dossier = FRepertoireAnnexe(AGenreServeur);
  if (dossier.empty()) return {};
  TRef<TAdminServeurJournalEvenement> journal(TAdminServeurJournalEvenement::CreerDansDossier(dossier, {}, true));
  return journal->GetEvenementsXml(ACategories, AIndiceJournal);
}

} // namespace Quorlin
