/*
 * Checks a registry that maps a class to one object, the making of GUID texts, and a holder that
 * closes its handle. The flag given on registering says whether the registry owns the object and
 * frees it. Destructors of the test classes append their id to GLiberes, so the tests can compare
 * both which objects died and in what order.
 */
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/ObjHandle.h"
#include "foundation/QLFactoryGUID.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace Quorlin;

namespace DictionnaireObjetParClasseTest {

namespace {

std::vector<int> GLiberes;

class TAuxiliaire : public TObjet {
  QL_CLASSE(TAuxiliaire, TObjet)
public:
  explicit TAuxiliaire(int AId = 0) : FId(AId) {}
  ~TAuxiliaire() override { GLiberes.push_back(FId); }
  int FId;
};
class TAuxiliaireA : public TAuxiliaire {
  QL_CLASSE(TAuxiliaireA, TAuxiliaire)
public:
  using TAuxiliaire::TAuxiliaire;
};
class TAuxiliaireB : public TAuxiliaire {
  QL_CLASSE(TAuxiliaireB, TAuxiliaire)
public:
  using TAuxiliaire::TAuxiliaire;
};

// Asks for the descriptor's flags, which fails on a closed descriptor and changes nothing on an
// open one.
bool DescripteurOuvert(int AFd) { return ::fcntl(AFd, F_GETFD) != -1; }

} // namespace

TEST(DictionnaireObjetParClasse, ClasseNonRecenseeSelonLesDrapeaux) {
  TDictionnaireObjetParClasse strict(false);
  try {
    strict.Get_(TAuxiliaireA::Classe());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Classe non recensée TAuxiliaireA");
  }
  // The flag on the call gives null instead of an exception for that call; the constructor flag
  // below makes it the rule for the whole registry.
  EXPECT_EQ(strict.Get_(TAuxiliaireA::Classe(), true), nullptr);
  TDictionnaireObjetParClasse permissif(true);
  EXPECT_EQ(permissif.Get<TAuxiliaireA>(), nullptr);
}

TEST(DictionnaireObjetParClasse, DoublonRefuseSansRienEnregistrer) {
  GLiberes.clear();
  // Both live on the stack and are declared before the registry, so they outlive it.
  TAuxiliaireA a(1), autre(2);
  TDictionnaireObjetParClasse d;
  d.EnregistrerObjet(TAuxiliaireA::Classe(), &a, false);
  // The refused object is offered as owned: had it been kept, Vider would delete an object that
  // lives on the stack.
  EXPECT_THROW(d.EnregistrerObjet(TAuxiliaireA::Classe(), &autre, true), EListError);
  EXPECT_EQ(d.Get<TAuxiliaireA>(), &a);
  d.Vider();  // the refused object was not taken: nothing freed
  EXPECT_TRUE(GLiberes.empty());
}

TEST(DictionnaireObjetParClasse, ViderLibereLesObjetsTenusDuDernierAuPremier) {
  GLiberes.clear();
  TAuxiliaire libre(3);
  {
    TDictionnaireObjetParClasse d;
    d.EnregistrerObjet(TAuxiliaireA::Classe(), new TAuxiliaireA(1), true);
    d.EnregistrerObjet(TAuxiliaire::Classe(), &libre, false);
    d.EnregistrerObjet(TAuxiliaireB::Classe(), new TAuxiliaireB(2), true);
    d.Vider();
    // Registered in the order 1, 3, 2 and freed in reverse. Object 3 is missing because it was
    // registered as not owned.
    EXPECT_EQ(GLiberes, (std::vector<int>{2, 1}));
    EXPECT_FALSE(d.EstEnregistreObjet(TAuxiliaire::Classe()));
    TObjet* o = nullptr;
    EXPECT_FALSE(d.TryGet_(TAuxiliaireA::Classe(), o));
    // Usable again after Vider; the destructor frees what it holds.
    d.EnregistrerObjet(TAuxiliaireA::Classe(), new TAuxiliaireA(4), true);
  }
  EXPECT_EQ(GLiberes, (std::vector<int>{2, 1, 4}));
}

TEST(DictionnaireObjetParClasse, DeEnregistrerSansLiberer) {
  GLiberes.clear();
  auto* a = new TAuxiliaireA(1);
  {
    TDictionnaireObjetParClasse d;
    d.EnregistrerObjet(TAuxiliaireA::Classe(), a, true);
    // Although registered as owned, the object goes back to the caller when the flag is false.
    d.DeEnregistrerObjet(TAuxiliaireA::Classe(), false);
    EXPECT_FALSE(d.EstEnregistreObjet(TAuxiliaireA::Classe()));
    d.DeEnregistrerObjet(TAuxiliaireB::Classe(), true);  // unknown: ignored
  }
  EXPECT_TRUE(GLiberes.empty());  // no longer owned: the registry's end left it alone
  delete a;

  TDictionnaireObjetParClasse d;
  d.EnregistrerObjet(TAuxiliaireB::Classe(), new TAuxiliaireB(5), true);
  d.DeEnregistrerObjet(TAuxiliaireB::Classe(), true);
  // 1 comes from the delete above, 5 from the removal with the flag set to true.
  EXPECT_EQ(GLiberes, (std::vector<int>{1, 5}));
}

TEST(QLFactoryGUID, TextesDistinctsAuFormatRegistre) {
  String a = TQLFactoryGUID::CreateGUID(), b = TQLFactoryGUID::CreateGUID();
  EXPECT_NE(a, b);
  for (const String& g : {a, b}) {
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    ASSERT_EQ(g.size(), 38u);
    TGUID lu;
    EXPECT_TRUE(TGUID::Lire(g, lu));
    EXPECT_EQ(g, UpperCase(g));
  }
}

TEST(ObjHandle, FermetureAuRemplacementEtALaFin) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Starts without a valid handle, so the first SetHandle has nothing to close.
  TRef<IHandle> h = TObjHandle::CreerHandle(INVALID_HANDLE_VALUE);
  EXPECT_EQ(h->GetHandle(), INVALID_HANDLE_VALUE);
  h->SetHandle(fds[0]);
  // Closing the old handle without comparing it first would leave the holder with a closed one.
  h->SetHandle(fds[0]);  // the same handle: kept open
  EXPECT_TRUE(DescripteurOuvert(fds[0]));
  h->SetHandle(fds[1]);  // replaced: the old one is closed
  EXPECT_FALSE(DescripteurOuvert(fds[0]));
  EXPECT_TRUE(DescripteurOuvert(fds[1]));
  h = nullptr;  // the holder goes with the last reference
  EXPECT_FALSE(DescripteurOuvert(fds[1]));
}

}  // namespace DictionnaireObjetParClasseTest
