// The operations journal served to the administration consoles over the
// remote-call layer: pages of the controller's journal, of an annex server's,
// and extractions.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <functional>

namespace Quorlin {

struct IServiceFournisseurJournalEvenements : IInterface {
  QL_INTERFACE(IServiceFournisseurJournalEvenements, IInterface, "{5631F680-77E0-45A2-BD3A-6F8AC326EC38}")
  // The consultation of journal AIndiceJournal (0 = current, n = the n-th
  // previous file) restricted to the categories (none = all).
  virtual String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
  virtual String GetExtractionJournal(const TypeDescripteurArticleJournal& ADescripteur) = 0;
  // The same from the journal of the annex server of that kind installed
  // beside the controller; empty when there is none.
  virtual String GetJournalServeurAnnexe(TypeGenreApplicationQuorlin AGenreServeur,
                                         const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
};
QL_SERVICE_INVOCABLE(IServiceFournisseurJournalEvenements, (GetJournal, ACategories, AIndiceJournal),
                     (GetExtractionJournal, ADescripteur),
                     (GetJournalServeurAnnexe, AGenreServeur, ACategories, AIndiceJournal))

class TServiceFournisseurJournalEvenements
    : public TImplemente<TServiceInvocable, IServiceFournisseurJournalEvenements> {
  QL_CLASSE(TServiceFournisseurJournalEvenements, TServiceInvocable)
public:
  // The data folder of an annex server; empty when there is none.
  using TRepertoireServeurAnnexe = std::function<String(TypeGenreApplicationQuorlin)>;

  // AJournal nil: the journal registered in the process's extensions, looked
  // up at each call.  AAutorisations: the description's options of the
  // link the service is offered on.  ARepertoireAnnexe empty: the folders
  // stored in the application-level settings.
  TServiceFournisseurJournalEvenements(TListeProxiesServicesInvocables* AListeProxies,
                                       IAdminJournalEvenement* AJournal = nullptr, int32_t AAutorisations = 0,
                                       TRepertoireServeurAnnexe ARepertoireAnnexe = {});

  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  String GetExtractionJournal(const TypeDescripteurArticleJournal& ADescripteur) override;
  // An annex server's journal is only read: nothing is created or saved in
  // its folder.
  String GetJournalServeurAnnexe(TypeGenreApplicationQuorlin AGenreServeur, const std::vector<String>& ACategories,
                                 int32_t AIndiceJournal) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IAdminJournalEvenement> Journal();

  TRef<IAdminJournalEvenement> FJournal;
  int32_t FAutorisations;
  TRepertoireServeurAnnexe FRepertoireAnnexe;
};

} // namespace Quorlin
