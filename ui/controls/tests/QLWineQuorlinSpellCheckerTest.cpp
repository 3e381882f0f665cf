// The checker installed when no dictionary is found: it keeps every caller
// working without ever checking, and says so each time checking is asked for.
#include "ui/controls/QLWineQuorlinSpellChecker.h"

#include "foundation/DictionnaireExtensions.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

namespace QLWineQuorlinSpellCheckerTest {

using namespace Quorlin;
using QuorlinTest::TMessagesVus;

// Checks the inactive checker through its interface, with a recording message handler placed under
// the message stack it reports to. Requests to activate it are refused with a message; the other
// calls answer with nothing found and stay silent.
class CorrecteurInactif : public ::testing::Test {
protected:
  void SetUp() override {
    Messages = Nouveau<TMessagesVus>();
    Pile = Nouveau<TPileGestionMessageSimple>(Messages.Get());
    // Registered under its interface identifier, process-wide, which is how the checker reaches
    // the stack without being handed it; hence the clean-up in TearDown.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Pile.Get());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    // Also forgets the owning thread, so the next test can set up the dictionary afresh.
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  std::vector<String> Textes() const {
    std::vector<String> r;
    for (const auto& v : Messages->Vus) r.push_back(v.Texte);
    return r;
  }
  TRef<TMessagesVus> Messages;
  TRef<IPileGestionMessageSimple> Pile;
};

TEST_F(CorrecteurInactif, ActivationRefuseeAChaqueDemande) {
  const TRef<IQuorlinSpellChecker> c = Nouveau<TWineQuorlinSpellChecker>();
  EXPECT_FALSE(c->GetActive());
  c->SetActive(false);
  EXPECT_TRUE(Messages->Vus.empty());
  c->SetActive(true);
  c->SetActive(true);
  EXPECT_FALSE(c->GetActive());
  const String attendu = u"Le correcteur orthographique n'est pas activable sur votre système.";
  // Two requests give two messages: the refusal is not remembered, and SetActive(false) adds none.
  EXPECT_EQ(Textes(), (std::vector<String>{attendu, attendu}));
  EXPECT_EQ(Messages->Vus[0].Genre, KGenreMessageInformation);
}

TEST_F(CorrecteurInactif, RienAVerifierNiASuggerer) {
  const TRef<IQuorlinSpellChecker> c = Nouveau<TWineQuorlinSpellChecker>();
  EXPECT_EQ(c->GetLang(), u"");
  c->SetLang(u"fr-FR");
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  EXPECT_EQ(c->GetLangUIName(), u"");
  EXPECT_FALSE(c->IsLoaded());
  // A non-null marker, never dereferenced here: it shows that TryGetDics itself writes null on
  // failure.
  TListeFileDicObj* dicos = reinterpret_cast<TListeFileDicObj*>(1);
  EXPECT_FALSE(c->TryGetDics(dicos));
  EXPECT_EQ(dicos, nullptr);
  // The list a caller kept from an earlier check stays as it was.
  TSpellingErrors erreurs{{3, 2, caSupprimer, u"le"}};
  EXPECT_FALSE(c->Check(u"le le erreurr", erreurs));
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0].Word, u"le");
  std::vector<String> suggestions{u"reste"};
  EXPECT_FALSE(c->Suggest(u"erreurr", suggestions));
  // Unlike Check, which leaves the caller's list alone, Suggest empties it even though it returns
  // false.
  EXPECT_TRUE(suggestions.empty());
  c->AddWord(u"erreurr");
  c->IgnoreWords({u"erreurr"});
  c->Refresh(1);
  EXPECT_FALSE(c->Check(u"erreurr", erreurs));
  EXPECT_TRUE(Messages->Vus.empty());
}

} // namespace QLWineQuorlinSpellCheckerTest
