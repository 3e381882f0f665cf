// A controller's journal as the pages of a journal list: read through the
// controller's journal service on the entity's link of the roles given, or
// on the link a function gives.
#pragma once

#include "communication/I_AdminJournalEvenement.h"

#include <functional>

namespace Quorlin {

struct IInterlocuteur;
class TGestionServeurAdministre;

class TSourceJournalEvenementsAS : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
  QL_CLASSE(TSourceJournalEvenementsAS, TObjetInterfacable)
public:
  // The entity outlives the source.
  TSourceJournalEvenementsAS(TGestionServeurAdministre* AEntite, int32_t AMasqueRoles);
  // Nil without a link of those roles, without the journal service on it,
  // or for a text that is no page.
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;
  void Detacher() { FEntite = nullptr; }

private:
  TGestionServeurAdministre* FEntite;
  int32_t FMasqueRoles;
};

class TSourceJournalEvenementsLien : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
  QL_CLASSE(TSourceJournalEvenementsLien, TObjetInterfacable)
public:
  // ALien: the link at each read, nil when there is none.
  explicit TSourceJournalEvenementsLien(std::function<TRef<IInterlocuteur>()> ALien) : FLien(std::move(ALien)) {}
  // Nil without a link, without the journal service on it, or for a text
  // that is no page.
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;

private:
  std::function<TRef<IInterlocuteur>()> FLien;
};

} // namespace Quorlin
