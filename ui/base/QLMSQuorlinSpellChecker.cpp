#include "ui/base/QLMSQuorlinSpellChecker.h"

#include "ui/base/I_PersistanceEtatActivationCorrecteur.h"

namespace Quorlin {

// Declarations first, the engine follows.
struct TMSQuorlinSpellChecker::TEtat {
  TListeFileDicObj Dictionnaires;
  bool Actif = true;
};

TMSQuorlinSpellChecker::TMSQuorlinSpellChecker() : FEtat(std::make_unique<TEtat>()) {}
TMSQuorlinSpellChecker::~TMSQuorlinSpellChecker() = default;
void TMSQuorlinSpellChecker::AfterConstruction() { TImplemente::AfterConstruction(); }
void TMSQuorlinSpellChecker::SetActive(bool AValue) { FEtat->Actif = AValue; }
bool TMSQuorlinSpellChecker::GetActive() { return FEtat->Actif; }
String TMSQuorlinSpellChecker::GetLangUIName() { return String(); }
void TMSQuorlinSpellChecker::SetLang(const String&) {}
String TMSQuorlinSpellChecker::GetLang() { return String(); }
bool TMSQuorlinSpellChecker::IsLoaded() { return false; }
bool TMSQuorlinSpellChecker::TryGetDics(TListeFileDicObj*& AList) {
  AList = &FEtat->Dictionnaires;
  return true;
}
void TMSQuorlinSpellChecker::AddWord(const String&) {}
bool TMSQuorlinSpellChecker::Suggest(const String&, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  return false;
}
bool TMSQuorlinSpellChecker::Check(const String&, TSpellingErrors& AErrors) {
  AErrors.clear();
  return false;
}
void TMSQuorlinSpellChecker::IgnoreWords(const std::vector<String>&) {}
void TMSQuorlinSpellChecker::Refresh(int32_t) {}
void TMSQuorlinSpellChecker::SetPersistance(IPersistanceEtatActivationCorrecteur*) {}

String DossierOrthographe() { return String(); }
void DefinirDossierOrthographe(const String&) {}
std::vector<String> DossiersHunspell() { return {}; }
void DefinirDossiersHunspell(const std::vector<String>&) {}
bool LangueHunspellDisponible(const String&) { return false; }
void SonderServiceOrthographe() {}
void InstallerSondeServiceOrthographe() {}

} // namespace Quorlin
