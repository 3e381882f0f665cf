// The spell checker the console installs when no hunspell dictionary is
// found: it never checks, never suggests, lists no language, remembers the
// language asked for, and tells the user each time checking is to be
// switched on that it cannot be.
#pragma once

#include "ui/base/I_SpellQuorlin.h"

#include <memory>

namespace Quorlin {

QL_RESSOURCE(QLWineQuorlinSpellChecker, QLWineQuorlinSpellChecker_RS_PasActivableSysteme,
             u"Le correcteur orthographique n'est pas activable sur votre système.")

class TWineQuorlinSpellChecker : public TImplemente<TObjetInterfacable, IQuorlinSpellChecker> {
  QL_CLASSE(TWineQuorlinSpellChecker, TObjetInterfacable)
public:
  TWineQuorlinSpellChecker();
  ~TWineQuorlinSpellChecker() override;

  // Stays off; True shows the message.
  void SetActive(bool AValue) override;
  bool GetActive() override;
  String GetLangUIName() override;
  void SetLang(const String& ALang) override;
  String GetLang() override;
  bool IsLoaded() override;
  bool TryGetDics(TListeFileDicObj*& AList) override;
  void AddWord(const String& AWord) override;
  bool Suggest(const String& AWord, std::vector<String>& ASuggestions) override;
  // False, the list left as it was.
  bool Check(const String& AText, TSpellingErrors& AErrors) override;
  void IgnoreWords(const std::vector<String>& AWords) override;
  void Refresh(int32_t AKind) override;
  void SetPersistance(IPersistanceEtatActivationCorrecteur* APersistance) override;

private:
  std::unique_ptr<TFileDicObj> FLangue;  // only its DictLangName is used
  bool FActif = false;
  TRef<IPersistanceEtatActivationCorrecteur> FPersistance;  // never assigned
};

} // namespace Quorlin
