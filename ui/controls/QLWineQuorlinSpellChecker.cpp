/*
 * Implements the spell checker interface with answers that are false or empty and with calls that
 * do nothing. The one value a caller can change and read back is the language name, held in a
 * dictionary object created with the checker.
 */
#include "ui/controls/QLWineQuorlinSpellChecker.h"

#include "application/MessageSimple.h"
#include "ui/base/I_PersistanceEtatActivationCorrecteur.h"

namespace Quorlin {

TWineQuorlinSpellChecker::TWineQuorlinSpellChecker() : FLangue(std::make_unique<TFileDicObj>()) {}

TWineQuorlinSpellChecker::~TWineQuorlinSpellChecker() = default;

void TWineQuorlinSpellChecker::SetActive(bool AValue) {
  // The flag is cleared whatever is asked, so GetActive still returns false after SetActive(true).
  FActif = false;
  if (AValue) AfficherMessageInformation(Res(QLWineQuorlinSpellChecker_RS_PasActivableSysteme));
}

bool TWineQuorlinSpellChecker::GetActive() { return FActif; }

String TWineQuorlinSpellChecker::GetLangUIName() { return String(); }

void TWineQuorlinSpellChecker::SetLang(const String& ALang) { FLangue->DictLangName = ALang; }

String TWineQuorlinSpellChecker::GetLang() { return FLangue->DictLangName; }

bool TWineQuorlinSpellChecker::IsLoaded() { return false; }

bool TWineQuorlinSpellChecker::TryGetDics(TListeFileDicObj*& AList) {
  // The caller's pointer is cleared so that it does not keep an earlier list.
  AList = nullptr;
  return false;
}

void TWineQuorlinSpellChecker::AddWord(const String&) {}

bool TWineQuorlinSpellChecker::Suggest(const String&, std::vector<String>& ASuggestions) {
  // Earlier suggestions are dropped, unlike Check, which does not touch its error list.
  ASuggestions.clear();
  return false;
}

bool TWineQuorlinSpellChecker::Check(const String&, TSpellingErrors&) { return false; }

void TWineQuorlinSpellChecker::IgnoreWords(const std::vector<String>&) {}

void TWineQuorlinSpellChecker::Refresh(int32_t) {}

void TWineQuorlinSpellChecker::SetPersistance(IPersistanceEtatActivationCorrecteur*) {}

} // namespace Quorlin
