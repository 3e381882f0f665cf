/*
 * Checks that a verifiable object signals real changes of state only, and that verification
 * options find reports by name without owning them.
 */
#include "serialisation/CustomVerifiable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace CustomVerifiableTest {

TEST(CustomVerifiable, EtatVerifieEtEvenement) {
  TRef<IVerifiable> v(Nouveau<TCustomVerifiable>());
  std::vector<IVerifiable*> appels;
  // The handler is set through the concrete class, v being held by its interface. It records the
  // sender, so both the number of calls and their origin can be checked.
  static_cast<TCustomVerifiable*>(v.Get())->SetSurChangementEtat([&](IVerifiable* A) { appels.push_back(A); });

  EXPECT_TRUE(v->GetEstVerifie()) << "verified at creation";
  v->Invalider();
  EXPECT_FALSE(v->GetEstVerifie());
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], v.Get());
  v->Invalider();
  v->SetEstVerifie(false);
  EXPECT_EQ(appels.size(), 1u) << "an unchanged state calls nothing";
  v->SetEstVerifie(true);
  EXPECT_EQ(appels.size(), 2u);
  // Null options are accepted here.
  EXPECT_FALSE(v->Verifier(nullptr)) << "nothing to check in the base";
}

TEST(CustomVerifiable, OptionsEtRapports) {
  TRef<IOptionsVerification> sans = CreerOptionsVerification(0);
  EXPECT_EQ(sans->GetOptions(), 0);
  EXPECT_EQ(sans->GetRapport(u"R"), nullptr);
  EXPECT_FALSE(sans->GetIndicateur());
  sans->SetIndicateur(true);
  EXPECT_TRUE(sans->GetIndicateur());

  // The flag alone, without reports, finds nothing.
  EXPECT_EQ(CreerOptionsVerification(OptionVerificationRapportsSpecifiques)->GetRapport(u"R"), nullptr);

  TRapportVerification r(u"R", false), s(u"S", false);
  {
    TRef<IOptionsVerification> avec = CreerOptionsVerification(1, {&r, &s});
    // The caller passes 1 only; supplying reports adds the 8, which makes 9.
    EXPECT_EQ(avec->GetOptions(), 1 | 8);
    EXPECT_EQ(avec->GetRapport(u"R"), &r);
    EXPECT_EQ(avec->GetRapport(u"S"), &s);
    EXPECT_EQ(avec->GetRapport(u"T"), nullptr);
    EXPECT_EQ(avec->GetRapports().size(), 2u);
  }
  // The reports belong to the caller and outlive the options.
  EXPECT_EQ(r.Nom(), u"R");

  // A distinct object with the same name as r: the names clash, not the addresses.
  TRapportVerification doublon(u"R", false);
  try {
    // The refusal comes at creation, before any lookup by name.
    CreerOptionsVerification(0, {&r, &doublon});
    FAIL() << "duplicate names accepted";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
}

}  // namespace CustomVerifiableTest
