// The console's spell checker over hunspell: one hunspell checker for the
// current language, from the system's dictionaries (/usr/share/hunspell),
// and the user's custom word lists, one "default.dic" per language folder
// under the spelling folder (XDG configuration folder + "Quorlin/Orthographe/").
// Repeated words (the same word twice in a row, case ignored) are found here,
// hunspell knowing nothing of them.  Main thread only.
#pragma once

#include "ui/base/I_SpellQuorlin.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TMSQuorlinSpellChecker : public TImplemente<TObjetInterfacable, IQuorlinSpellChecker> {
  QL_CLASSE(TMSQuorlinSpellChecker, TObjetInterfacable)
public:
  TMSQuorlinSpellChecker();
  ~TMSQuorlinSpellChecker() override;
  // Scans the spelling folder and chooses the default language.
  void AfterConstruction() override;

  void SetActive(bool AValue) override;
  bool GetActive() override;
  String GetLangUIName() override;
  void SetLang(const String& ALang) override;
  String GetLang() override;
  bool IsLoaded() override;
  bool TryGetDics(TListeFileDicObj*& AList) override;
  void AddWord(const String& AWord) override;
  bool Suggest(const String& AWord, std::vector<String>& ASuggestions) override;
  bool Check(const String& AText, TSpellingErrors& AErrors) override;
  void IgnoreWords(const std::vector<String>& AWords) override;
  void Refresh(int32_t AKind) override;
  void SetPersistance(IPersistanceEtatActivationCorrecteur* APersistance) override;

private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};

// The spelling folder, ending with a separator: the one set for tests, else
// $XDG_CONFIG_HOME (else ~/.config) + "/Quorlin/Orthographe/".
String DossierOrthographe();
// Empty: back to the default.
void DefinirDossierOrthographe(const String& ADossier);

// The folders searched for hunspell's "<lang>_<REGION>.aff" and ".dic": those
// set for tests, else $DICPATH's then /usr/share/hunspell and
// /usr/share/myspell/dicts.
std::vector<String> DossiersHunspell();
// Empty: back to the default.
void DefinirDossiersHunspell(const std::vector<String>& ADossiers);
// A hunspell dictionary serves the language tag ("fr-FR", or "fr" alone).
bool LangueHunspellDisponible(const String& ALang);

// Sets SpellCheckerFactoryNonRecense of the platform restrictions when no
// hunspell dictionary at all is found (the console then installs the checker
// that never checks).  Already set: nothing.
void SonderServiceOrthographe();
// Adds SonderServiceOrthographe to the process's initialisation chain, so
// that it runs before the console chooses its checker.
void InstallerSondeServiceOrthographe();

} // namespace Quorlin
