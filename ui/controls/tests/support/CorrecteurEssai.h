// A spell checker scripted by the tests: the misspelt words it knows and
// their suggestions, repetitions found as the real one finds them (the same
// word twice in a row), languages that load or not; it records what it was
// asked.  Installed as the process's checker for the length of a test.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/I_SpellQuorlin.h"

#include <map>
#include <set>
#include <vector>

namespace QuorlinTest {

class TCorrecteurEssai : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IQuorlinSpellChecker> {
  QL_CLASSE(TCorrecteurEssai, Quorlin::TObjetInterfacable)
public:
  using String = Quorlin::String;

  // Misspelt words (lower case) and what the checker offers for them.
  std::map<String, std::vector<String>> Fautes;
  bool Actif = true;
  bool Charge = true;
  String Langue = u"fr-FR";
  // Tags SetLang can load.
  std::set<String> LanguesChargeables{u"fr-FR", u"en-US"};
  Quorlin::TListeFileDicObj Dicos;

  int Verifications = 0;
  std::vector<String> Ajoutes;
  std::vector<String> Ignores;
  std::vector<String> SuggestionsDemandees;
  std::vector<int32_t> Rafraichissements;
  std::vector<bool> Activations;

  Quorlin::TFileDicObj* AjouterDico(const String& ATag, const String& ANom, bool ADefaut = false) {
    auto d = std::make_unique<Quorlin::TFileDicObj>();
    d->DictLangName = ATag;
    d->UIName = ANom;
    d->Default = ADefaut;
    Dicos.push_back(std::move(d));
    return Dicos.back().get();
  }

  void SetActive(bool AValue) override {
    Activations.push_back(AValue);
    Actif = AValue;
  }
  bool GetActive() override { return Actif; }
  String GetLangUIName() override {
    for (const auto& d : Dicos)
      if (d->DictLangName == Langue) return d->UIName;
    return String();
  }
  void SetLang(const String& ALang) override {
    if (LanguesChargeables.count(ALang)) Langue = ALang;
  }
  String GetLang() override { return Langue; }
  bool IsLoaded() override { return Charge; }
  bool TryGetDics(Quorlin::TListeFileDicObj*& AList) override {
    AList = &Dicos;
    return true;
  }
  void AddWord(const String& AWord) override {
    Ajoutes.push_back(AWord);
    Fautes.erase(Quorlin::AnsiLowerCase(AWord));
  }
  bool Suggest(const String& AWord, std::vector<String>& ASuggestions) override {
    SuggestionsDemandees.push_back(AWord);
    ASuggestions.clear();
    auto it = Fautes.find(Quorlin::AnsiLowerCase(AWord));
    if (it != Fautes.end()) ASuggestions = it->second;
    return !ASuggestions.empty();
  }
  bool Check(const String& AText, Quorlin::TSpellingErrors& AErrors) override {
    ++Verifications;
    AErrors.clear();
    if (!Charge) return false;
    const String t = Quorlin::StringReplaceTout(AText, u"\r\n", u" ");
    String precedent;
    size_t i = 0;
    while (i < t.size()) {
      if (!EstLettre(t[i])) {
        if (t[i] != u' ') precedent.clear();
        ++i;
        continue;
      }
      size_t j = i;
      while (j < t.size() && EstLettre(t[j])) ++j;
      const String mot = Quorlin::AnsiLowerCase(t.substr(i, j - i));
      const auto rec = [&](Quorlin::TypeCorrectiveAction AAction) {
        AErrors.push_back({uint32_t(i), uint32_t(j - i), AAction, mot});
      };
      if (mot == precedent) rec(Quorlin::caSupprimer);
      else if (Ignores.end() == std::find(Ignores.begin(), Ignores.end(), mot) && Fautes.count(mot))
        rec(Quorlin::caSuggestions);
      precedent = mot;
      i = j;
    }
    return true;
  }
  void IgnoreWords(const std::vector<String>& AWords) override {
    for (const String& m : AWords) Ignores.push_back(Quorlin::AnsiLowerCase(m));
  }
  void Refresh(int32_t AKind) override { Rafraichissements.push_back(AKind); }
  void SetPersistance(Quorlin::IPersistanceEtatActivationCorrecteur*) override {}

private:
  static bool EstLettre(char16_t C) {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C >= 0xC0 || C == u'\'';
  }
};

// The checker installed for the life of the object.
class TCorrecteurInstalle {
public:
  explicit TCorrecteurInstalle(Quorlin::IQuorlinSpellChecker* ACorrecteur) { Quorlin::TSpellQuorlin::Init(ACorrecteur); }
  ~TCorrecteurInstalle() { Quorlin::TSpellQuorlin::SetNil(); }
  TCorrecteurInstalle(const TCorrecteurInstalle&) = delete;
  TCorrecteurInstalle& operator=(const TCorrecteurInstalle&) = delete;
};

} // namespace QuorlinTest
