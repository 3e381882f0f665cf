// The administrators' journal of the controller's notable operations, the
// event objects it can hold, and the sources a journal list reads its pages
// from.
#pragma once

#include "common/foundation/FSSerialisationXml.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

// The kind of an article field named in an extraction; the journal only
// hands it to its extractor.  Kept as the enumeration's ordinal (one byte).
using TypeTagJournal = uint8_t;

struct TypeChampDescripteur {
  TypeTagJournal tag = 0;
  int32_t ident = 0;
  String valeur;
  TDateTime date = 0;
  friend bool operator==(const TypeChampDescripteur&, const TypeChampDescripteur&) = default;
};
QL_CHAMPS(TypeChampDescripteur, tag, ident, valeur, date)

// The article an extraction of the journal is about.  (The record base has a
// type of its own named TypeDescripteurArticle.)
using TypeDescripteurArticleJournal = std::vector<TypeChampDescripteur>;

// An event object kept, as XML, in its journal entry; its text stands for the
// entry's message.
struct IEvenementJournal : IFSSerialisableXml {
  QL_INTERFACE(IEvenementJournal, IFSSerialisableXml, "{F31F45F0-DE67-4F49-BD61-6D4B84B04619}")
  virtual String GetTexteJournal() = 0;
};

// Extracts, from a journal file, a text about one article.
struct IExtracteurJournalEvenement : IInterface {
  QL_INTERFACE(IExtracteurJournalEvenement, IInterface, "{ADB36474-C00B-41D4-8544-66D6AD02BB49}")
  virtual String Extraire(const String& ANomFichier, const TypeDescripteurArticleJournal& ADescripteur) = 0;
};

// Given each new "EVENT" element before its children are added; may rewrite
// the message.
using TDecorateurJournalEvenement = std::function<void(TNoeudXml AEvenement, String& AMessage)>;

struct IAdminJournalEvenement : IInterface {
  QL_INTERFACE(IAdminJournalEvenement, IInterface, "{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}")
  // One event under its categories ("HIST", "BASE"…) with a status (0 success
  // or information, 1 failure or blacklisting, 2 error or suspension).
  virtual void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) = 0;

  // What follows has defaults for journals that keep no file (the system
  // journal's stand-in, the tests' spies): they keep only the event's text
  // and have nothing to consult.
  virtual void AjouterEvenementObjet(const std::vector<String>& ACategories, int32_t AStatut,
                                     IEvenementJournal* AEvenement) {
    if (AEvenement) AjouterEvenement(ACategories, AStatut, AEvenement->GetTexteJournal());
  }
  virtual void SetDecorateur(TDecorateurJournalEvenement) {}
  virtual void SetExtracteur(IExtracteurJournalEvenement*) {}
  virtual String GetNomFichier() { return {}; }
  // The XML text of a consultation: journal AIndiceJournal (0 = current,
  // 1 = newest archive…) restricted to the categories (none = all); empty
  // when it cannot be built.
  virtual String GetEvenementsXml(const std::vector<String>&, int32_t) { return {}; }
  // The extractor's text for the journal file; empty without an extractor.
  virtual String GetExtraction(const TypeDescripteurArticleJournal&) { return {}; }
  // The consultation element itself, or nil.
  virtual TNoeudXml GetEvenements(const std::vector<String>&, int32_t) { return {}; }
  // The marker callers put around the variable parts of their messages.
  static String FormaterMarqueur(const String& ATexte) { return u"<*" + ATexte + u"*>"; }
};

// Where a journal list reads its pages: each a new document whose root is a
// consultation element; nil when there is none.
struct ISourceJournalEvenements : IInterface {
  QL_INTERFACE(ISourceJournalEvenements, IInterface, "{DFF49C21-9B87-4347-9238-F965F93028EA}")
  virtual TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
  virtual TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) = 0;
};

} // namespace Quorlin
