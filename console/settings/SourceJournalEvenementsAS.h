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

// A controller's security journal of the day, its plain-text file on the
// controller's machine: who created, disabled, re-enabled, deleted which
// account, changed which password or security setting.
struct TypeJournalSecuriteDuJour {
  String Chemin;  // the folder of its files on the controller's machine; empty when unknown
  String Texte;   // its lines, oldest first
  String Erreur;  // why it could not be read; empty when it was (or when the day has none)
};

// The category code of the security journal's lines in a journal list.
inline constexpr const char16_t* CategorieJournalComptes = u"COMPTES";

// The events of a source with, in its newest page, the lines of the day's
// security journal among them by date (category "Comptes"); a journal that
// cannot be read is one warning line saying where it is and why.  The lines
// read stay in the page for the source's life (a list reads the newest
// page again at each refresh and keeps what it knows by date and place).
class TSourceJournalAvecSecuriteDuJour : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
  QL_CLASSE(TSourceJournalAvecSecuriteDuJour, TObjetInterfacable)
public:
  // ALire is called at each read of the newest page; nil reads nothing.
  TSourceJournalAvecSecuriteDuJour(ISourceJournalEvenements* AEvenements,
                                   std::function<TypeJournalSecuriteDuJour()> ALire);
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;

  // One line of the journal file: "dd/mm/yyyy hh:nn:ss:zzz : text"; false
  // for any other.
  // ADateXsd: its time as a journal page writes it, without zone; ADate
  // the same.
  static bool LireLigne(StringView ALigne, String& ADateXsd, TDateTime& ADate, String& ATexte);

private:
  struct TLigne {
    TDateTime Date = 0;
    String DateXsd;
    int32_t Statut = 0;
    String Texte;
  };
  void LireJournal();

  TRef<ISourceJournalEvenements> FEvenements;
  std::function<TypeJournalSecuriteDuJour()> FLire;
  std::vector<TLigne> FLignes;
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
