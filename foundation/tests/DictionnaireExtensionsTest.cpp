/*
 * Checks how services are registered, looked up and freed by interface GUID: in a plain
 * dictionary, in a shared one bound to a single thread, and in an owner object that answers for
 * its attached extensions. A last part checks a first-in, first-out queue linked through its
 * elements. Destructors of the test classes bump global counters; tests that read them reset them
 * first, then use them to see exactly when objects die. Lifetimes follow the TRef references, so
 * the order in which these are set to null is part of what is tested.
 */
#include "foundation/DictionnaireExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace DictionnaireExtensionsTest {
using QuorlinTest::ClasseEtMessageDe;

namespace {

struct IServiceA : IInterface {
  QL_INTERFACE(IServiceA, IInterface, "{2B0C51E4-7A11-4C5E-9D20-0000000000A1}")
  virtual int Valeur() = 0;
};
struct IServiceB : IInterface {
  QL_INTERFACE(IServiceB, IInterface, "{2B0C51E4-7A11-4C5E-9D20-0000000000B2}")
  virtual int Autre() = 0;
};
// No class here implements this GUID; it serves to register an object under a key for which a
// query on it must fail.
constexpr TGUID GuidInconnu = TGUID::De("{2B0C51E4-7A11-4C5E-9D20-0000000000C3}");

// Counts the destructions of both service classes below, so a test that mixes them reads one
// total.
int GDetruits = 0;

// One object behind two interfaces, with a different result for each, so a call shows which
// interface it went through.
class TServiceAB : public TImplemente<TObjetInterfacable, IServiceA, IServiceB> {
  QL_CLASSE(TServiceAB, TObjetInterfacable)
public:
  ~TServiceAB() override { ++GDetruits; }
  int Valeur() override { return 1; }
  int Autre() override { return 2; }
};

// Looks the dictionary up while it is being freed.
class TServiceCurieux : public TImplemente<TObjetInterfacable, IServiceA> {
  QL_CLASSE(TServiceCurieux, TObjetInterfacable)
public:
  explicit TServiceCurieux(TDictionnaireExtensions* ADictionnaire) : FDictionnaire(ADictionnaire) {}
  // Runs while the dictionary lets go of this service, so the lookup re-enters the dictionary in
  // the middle of its own clearing.
  ~TServiceCurieux() override {
    ++GDetruits;
    FVuB = FDictionnaire->Connait(IServiceB::IID);
  }
  int Valeur() override { return 3; }
  // Static because it is read after the object is gone. The test sets it to true beforehand, so
  // reading false proves that the destructor ran and found nothing.
  static inline bool FVuB = false;

private:
  // Plain pointer without ownership: the dictionary must still be alive when this service is
  // destroyed.
  TDictionnaireExtensions* FDictionnaire;
};

} // namespace

TEST(DictionnaireExtensions, SupprimerRetireToutesLesClesDuMemePointeur) {
  GDetruits = 0;
  TDictionnaireExtensions d;
  auto* objet = Nouveau<TServiceAB>();
  TRef<IServiceA> commeA(objet);
  // Three keys share one pointer. The third is accepted although the object does not implement it:
  // registering does not check.
  d.AjouterExtensions({IServiceA::IID, IServiceB::IID, GuidInconnu}, commeA.Get());
  // Drops the test's own reference, so that from here on the object's life depends on the
  // dictionary alone.
  commeA = nullptr;
  EXPECT_EQ(GDetruits, 0);  // the dictionary holds it
  // Removing one key removes every entry with the same pointer, here all three, which ends the
  // last reference and destroys the object.
  d.SupprimerExtension(IServiceB::IID);
  EXPECT_FALSE(d.Connait(IServiceA::IID));
  EXPECT_FALSE(d.Connait(GuidInconnu));
  EXPECT_TRUE(d.EstVide());
  EXPECT_EQ(GDetruits, 1);
  d.SupprimerExtension(IServiceB::IID);  // absent: ignored

  // The same object through two interfaces gives two pointers: removing one
  // leaves the other.
  objet = Nouveau<TServiceAB>();
  // Each interface is a separate base of the object with its own address, so removal by pointer
  // sees two unrelated entries.
  TRef<IServiceA> a(objet);
  TRef<IServiceB> b(objet);
  d.AjouterExtension(IServiceA::IID, a.Get());
  d.AjouterExtension(IServiceB::IID, b.Get());
  d.SupprimerExtension(IServiceA::IID);
  EXPECT_FALSE(d.Connait(IServiceA::IID));
  ASSERT_TRUE(d.Connait(IServiceB::IID));
  EXPECT_EQ(d.Get<IServiceB>(false)->Autre(), 2);
}

TEST(DictionnaireExtensions, AjoutsNilEtDoublons) {
  TDictionnaireExtensions d;
  TRef<IServiceA> premier(Nouveau<TServiceAB>());
  TRef<IServiceA> second(Nouveau<TServiceAB>());
  d.AjouterExtension(IServiceA::IID, premier.Get());
  d.AjouterExtension(IServiceA::IID, nullptr);  // nil: nothing, even for a known GUID
  d.AjouterExtension(GuidInconnu, nullptr);
  EXPECT_FALSE(d.Connait(GuidInconnu));

  // The helper returns the exception's class and message as one text, so both are checked
  // together. The refused add must leave the first service in place.
  EXPECT_EQ(ClasseEtMessageDe([&] { d.AjouterExtension(IServiceA::IID, second.Get()); }),
            u"EListError: Doublons non autorisés");
  EXPECT_TRUE(d.Get<IServiceA>(false) == premier);

  // A duplicate stops the loop; the GUIDs before it stay registered.
  EXPECT_EQ(ClasseEtMessageDe([&] { d.AjouterExtensions({IServiceB::IID, IServiceA::IID, GuidInconnu}, second.Get()); }),
            u"EListError: Doublons non autorisés");
  EXPECT_TRUE(d.Connait(IServiceB::IID));
  EXPECT_FALSE(d.Connait(GuidInconnu));
  EXPECT_TRUE(d.Get<IServiceA>(false) == premier);
}

TEST(DictionnaireExtensions, LectureParRequeteDInterface) {
  TDictionnaireExtensions d;
  auto* objet = Nouveau<TServiceAB>();
  TRef<IInterface> identite(objet->CommeInterface());
  // Stored as IInterface: the lookup must query for the requested interface.
  d.AjouterExtension(IServiceB::IID, identite.Get());
  d.AjouterExtension(GuidInconnu, identite.Get());

  TRef<IServiceB> b;
  ASSERT_TRUE(d.TryGet(b));
  EXPECT_EQ(b->Autre(), 2);
  TRef<IInterface> brut;
  ASSERT_TRUE(d.TryGetNonType(IServiceB::IID, brut));
  // Equal addresses show that the untyped read returns the pointer of the requested interface, the
  // same one as the typed read, and not just the one that was stored.
  EXPECT_EQ(static_cast<void*>(brut.Get()), static_cast<void*>(b.Get()));

  struct Cas { TGUID guid; bool connu; };
  // Registered under a GUID its object does not implement, or not registered:
  // never returned.
  for (Cas c : {Cas{GuidInconnu, true}, Cas{IServiceA::IID, false}}) {
    SCOPED_TRACE(U8(c.guid.EnChaine()));
    EXPECT_EQ(d.Connait(c.guid), c.connu);
    // Starts non-null on purpose: the check that it is null afterwards proves that a failed read
    // clears its output.
    TRef<IInterface> r(objet->CommeInterface());
    EXPECT_FALSE(d.TryGetNonType(c.guid, r));
    EXPECT_FALSE(r);
    // The flag chooses how a failure is told: true returns null, false throws with the GUID in the
    // message.
    EXPECT_FALSE(d.GetNonType(c.guid, true));
    EXPECT_EQ(ClasseEtMessageDe([&] { d.GetNonType(c.guid, false); }),
              u"EExtensionNonSupportee_GraveNePasIgnorer: Extension non recensée " + c.guid.EnChaine());
  }
  EXPECT_EQ(ClasseEtMessageDe([&] { d.Get<IServiceA>(false); }),
            u"EExtensionNonSupportee_GraveNePasIgnorer: Extension non recensée "
            u"{2B0C51E4-7A11-4C5E-9D20-0000000000A1}");
  // Same rule for the typed read: a valid reference goes in and must come out null.
  TRef<IServiceA> a(objet);
  EXPECT_FALSE(d.TryGet(a));
  EXPECT_FALSE(a);
}

TEST(DictionnaireExtensions, LiberationDesServices) {
  GDetruits = 0;
  TServiceCurieux::FVuB = true;
  {
    TDictionnaireExtensions d;
    // The temporary TRef dies at the end of the statement, which leaves the dictionary as the only
    // holder of the service.
    d.AjouterExtension(IServiceA::IID, TRef<IServiceA>(Nouveau<TServiceCurieux>(&d)).Get());
    d.AjouterExtension(IServiceB::IID, TRef<IServiceB>(Nouveau<TServiceAB>()).Get());
    d.AjouterExtension(GuidInconnu, TRef<IServiceA>(Nouveau<TServiceAB>()).Get());
    // This key has an object of its own, so only that one dies (count 1). Vider then frees the
    // other two (count 3).
    d.SupprimerExtension(GuidInconnu);
    EXPECT_EQ(GDetruits, 1);
    d.Vider();
    EXPECT_EQ(GDetruits, 3);
    EXPECT_FALSE(TServiceCurieux::FVuB);  // the table was already empty

    // The dictionary can be used again after Vider; this last service is freed by the dictionary's
    // destructor, which brings the count to 4.
    d.AjouterExtension(IServiceA::IID, TRef<IServiceA>(Nouveau<TServiceAB>()).Get());
  }
  EXPECT_EQ(GDetruits, 4);
}

// ---------------------------------------------------------------------------

class SingletonDictionnaireExtensions : public ::testing::Test {
protected:
  void SetUp() override { Remettre(); }
  void TearDown() override { Remettre(); }
  // The singleton outlives each test, so it is reset before and after. Finalising alone frees the
  // dictionary but keeps the owner thread, hence the second call; without it the owner of one test
  // would carry over to the next.
  static void Remettre() {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  static String DepuisUnAutreThread(const std::function<void()>& AAction) {
    String message;
    // Joining before the return keeps the captured references valid and makes the message written
    // by the other thread readable here.
    std::thread([&] { message = ClasseEtMessageDe(AAction); }).join();
    return message;
  }
};

TEST_F(SingletonDictionnaireExtensions, UnSeulThreadAccede) {
  TRef<IServiceA> a(Nouveau<TServiceAB>());
  // The first use after the reset makes the test's thread the owner.
  TSingletonDictionnaireExtensions::AjouterExtensions({IServiceA::IID}, a.Get());
  TDictionnaireExtensions* d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions(true);

  const String refus = u"Exception: On ne doit pas accéder aux extensions plusieurs threads.";
  EXPECT_EQ(DepuisUnAutreThread([] { TSingletonDictionnaireExtensions::GetExtension<IServiceA>(true); }), refus);
  EXPECT_EQ(DepuisUnAutreThread([] { TSingletonDictionnaireExtensions::SupprimerExtension(IServiceA::IID); }),
            refus);
  // The refused removal must have changed nothing.
  EXPECT_TRUE(d->Connait(IServiceA::IID));

  // Freed and created again: still the same owner.
  TSingletonDictionnaireExtensions::Finaliser();
  EXPECT_EQ(DepuisUnAutreThread([] { TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false); }),
            refus);
  // Fetched again because the earlier pointer designates the dictionary that Finaliser has freed.
  d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false);
  EXPECT_TRUE(d->EstVide());
}

TEST_F(SingletonDictionnaireExtensions, LecturesTypeesEtFinalisationPrecoce) {
  GDetruits = 0;
  TSingletonDictionnaireExtensions::AjouterExtension(IServiceB::IID,
                                                     TRef<IServiceB>(Nouveau<TServiceAB>()).Get());
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(IServiceB::IID));
  EXPECT_EQ(TSingletonDictionnaireExtensions::GetExtension<IServiceB>(false)->Autre(), 2);
  EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension<IServiceA>(true));
  TRef<IServiceA> a;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetExtension(a));

  // Early finalisation releases the registered services. Asking for a GUID afterwards is still
  // allowed and answers false.
  TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  EXPECT_EQ(GDetruits, 1);
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(IServiceB::IID));
}

// ---------------------------------------------------------------------------

namespace {

struct IProprietaire : IInterface {
  QL_INTERFACE(IProprietaire, IInterface, "{2B0C51E4-7A11-4C5E-9D20-0000000000D4}")
  virtual int Propre() = 0;
};

int GProprietairesDetruits = 0;

// An owner that can take extensions. The constructor flag says whether it frees itself on its last
// release; with false it lives until Liberer is called.
class TProprietaire : public TImplemente<TObjetInterfacableExtensible, IProprietaire> {
  QL_CLASSE(TProprietaire, TObjetInterfacableExtensible)
public:
  explicit TProprietaire(bool ALiberer = true) : TImplemente(ALiberer) {}
  ~TProprietaire() override { ++GProprietairesDetruits; }
  int Propre() override { return 7; }
};

} // namespace

TEST(ObjetInterfacableExtensible, AttacheEtRepondPourSesExtensions) {
  GDetruits = 0;
  GProprietairesDetruits = 0;
  TRef<IProprietaire> proprietaire(Nouveau<TProprietaire>());
  TRef<IInterfaceExtensible> extensible = Supports<IInterfaceExtensible>(proprietaire);
  ASSERT_TRUE(extensible);
  EXPECT_FALSE(Supports<IServiceA>(proprietaire));

  auto* extension = Nouveau<TServiceAB>();
  // Extensions are handed over through this interface, which lets the owner become their
  // container.
  TRef<IAvecConteneur> commeConteneur(extension);
  // Refusals return false and do not throw: a GUID the extension does not implement, a null
  // extension, or an extension that already has a container.
  EXPECT_FALSE(extensible->AjouterExtension(IProprietaire::IID, commeConteneur.Get()));  // not implemented
  EXPECT_FALSE(extensible->AjouterExtension(IServiceA::IID, nullptr));
  ASSERT_TRUE(extensible->AjouterExtension(IServiceA::IID, commeConteneur.Get()));
  EXPECT_FALSE(extensible->AjouterExtension(IServiceA::IID, commeConteneur.Get()));  // attached already
  EXPECT_FALSE(extensible->AjouterExtension(IServiceB::IID, commeConteneur.Get()));  // has a container

  // An extension attached to another owner is refused, and stays with it.
  TRef<IAvecConteneur> autre(Nouveau<TServiceAB>());
  TRef<IProprietaire> autreProprietaire(Nouveau<TProprietaire>());
  ASSERT_TRUE(Supports<IInterfaceExtensible>(autreProprietaire)->AjouterExtension(IServiceB::IID, autre.Get()));
  EXPECT_FALSE(extensible->AjouterExtension(IServiceB::IID, autre.Get()));
  EXPECT_FALSE(Supports<IServiceB>(proprietaire));
  // The extension survives this line because its owner holds it; the next line drops the owner,
  // and both die, so each counter reads 1.
  autre = nullptr;
  autreProprietaire = nullptr;
  EXPECT_EQ(GDetruits, 1);
  EXPECT_EQ(GProprietairesDetruits, 1);

  // The owner now answers for IServiceA through its extension, though its own class does not
  // implement it.
  TRef<IServiceA> a = Supports<IServiceA>(proprietaire);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Valeur(), 1);
  EXPECT_EQ(Supports<IProprietaire>(a)->Propre(), 7);  // aggregated: the owner answers
  EXPECT_FALSE(Supports<IServiceB>(a));                // only the attached GUID
  EXPECT_TRUE(MemeObjet(a.Get(), proprietaire.Get()));
  commeConteneur = nullptr;
  a = nullptr;
  extensible = nullptr;
  // Still 1, from the other owner's extension: the test has dropped its references to this one,
  // but the owner keeps it alive.
  EXPECT_EQ(GDetruits, 1);
  proprietaire = nullptr;
  EXPECT_EQ(GProprietairesDetruits, 2);
  EXPECT_EQ(GDetruits, 2);  // the extension went with its owner
}

TEST(ObjetInterfacableExtensible, DerniereReferenceTenueParLExtension) {
  // The owner's last reference is one to an extension's interface: the
  // extension must not free itself before its owner, which frees it.
  for (bool libererSurDernierRelache : {true, false}) {
    SCOPED_TRACE(libererSurDernierRelache);
    GDetruits = 0;
    GProprietairesDetruits = 0;
    // A plain pointer is kept to read the reference counter and to call Liberer once no reference
    // is left.
    auto* proprietaire = Nouveau<TProprietaire>(libererSurDernierRelache);
    TRef<IAvecConteneur> extension(Nouveau<TServiceAB>());
    {
      // Holds the owner while the extension is attached. When it goes, the owner must live on even
      // if it frees itself: the test's reference to the extension now counts for the owner.
      TRef<IProprietaire> tenu(proprietaire);
      ASSERT_TRUE(proprietaire->AjouterExtension(IServiceB::IID, extension.Get()));
    }
    TRef<IServiceB> b = Supports<IServiceB>(extension);
    extension = nullptr;
    // The only reference left is b, taken on the extension but counted on the owner, hence 1.
    ASSERT_EQ(proprietaire->CompteurReferences(), 1);
    // With true this frees the owner and its extension together; with false nothing dies until
    // Liberer below.
    b = nullptr;
    if (!libererSurDernierRelache) {
      // Still there for its owner.
      EXPECT_EQ(GDetruits, 0);
      EXPECT_EQ(Supports<IServiceB>(proprietaire->CommeInterface())->Autre(), 2);
      EXPECT_EQ(GDetruits, 0);
      proprietaire->Liberer();
    }
    EXPECT_EQ(GProprietairesDetruits, 1);
    EXPECT_EQ(GDetruits, 1);
  }
}

// ---------------------------------------------------------------------------

namespace {

int GEmpilablesDetruits = 0;

// The one-letter name makes the order of a queue readable as a string, such as "ab".
class TElement : public TObjetEmpilable {
  QL_CLASSE(TElement, TObjetEmpilable)
public:
  explicit TElement(char ANom = '?') : FNom(ANom) {}
  ~TElement() override { ++GEmpilablesDetruits; }
  char FNom;
};

// Walks the links from head to tail and joins the names, checking on the way that the last element
// is the one Dernier returns, or null for an empty queue. The cast is unchecked, so the queue must
// hold TElement objects only.
std::string Contenu(const TPileObjetsEmpilables& APile) {
  std::string s;
  for (TObjetEmpilable* o = APile.Premier(); o; o = o->Suivant()) {
    s += static_cast<TElement*>(o)->FNom;
    if (!o->Suivant()) {
      EXPECT_EQ(o, APile.Dernier());
    }
  }
  if (s.empty()) {
    EXPECT_EQ(APile.Dernier(), nullptr);
  }
  return s;
}

} // namespace

TEST(PileObjetsEmpilables, PremierEntrePremierSorti) {
  GEmpilablesDetruits = 0;
  TPileObjetsEmpilables pile;
  auto* a = new TElement('a');
  pile.Empiler(a);
  // A null element is ignored, so the contents below are "ab".
  pile.Empiler(nullptr);
  pile.Empiler(new TElement('b'));
  EXPECT_EQ(Contenu(pile), "ab");

  TObjetEmpilable* sorti = nullptr;
  // The second argument names an element not to go past. As it is the head, nothing is taken out
  // and the output stays null.
  EXPECT_FALSE(pile.TryDepiler(sorti, a));  // the head is the one to keep
  EXPECT_EQ(sorti, nullptr);
  EXPECT_EQ(Contenu(pile), "ab");
  ASSERT_TRUE(pile.TryDepiler(sorti));
  EXPECT_EQ(sorti, a);
  // A removed element no longer points into the queue, and it belongs to the caller, who deletes
  // it below.
  EXPECT_EQ(a->Suivant(), nullptr);
  EXPECT_EQ(Contenu(pile), "b");
  delete a;
  ASSERT_TRUE(pile.TryDepiler(sorti));
  delete sorti;
  EXPECT_TRUE(pile.EstVide());
  EXPECT_EQ(Contenu(pile), "");
  EXPECT_FALSE(pile.TryDepiler(sorti));
  EXPECT_EQ(GEmpilablesDetruits, 2);
}

TEST(PileObjetsEmpilables, TransfertEtDestruction) {
  GEmpilablesDetruits = 0;
  {
    TPileObjetsEmpilables cible, source, vide;
    cible.Empiler(new TElement('a'));
    // An empty source must leave the target and its tail unchanged.
    cible.TransfererDepuis(vide);
    EXPECT_EQ(Contenu(cible), "a");
    EXPECT_EQ(Contenu(vide), "");
    source.Empiler(new TElement('b'));
    source.Empiler(new TElement('c'));
    // The elements themselves move behind "a" in their order, which leaves the source empty with
    // both ends null.
    cible.TransfererDepuis(source);
    EXPECT_EQ(Contenu(cible), "abc");
    EXPECT_TRUE(source.EstVide());
    EXPECT_EQ(Contenu(source), "");
    // The reverse case: the target is empty, so it must take over the head as well as the tail.
    vide.TransfererDepuis(cible);
    EXPECT_EQ(Contenu(vide), "abc");
    EXPECT_EQ(Contenu(cible), "");
    cible.Empiler(new TElement('d'));
    // With true the elements are deleted too: "d" gives the count of 1. The three others sit in
    // the queue named vide and die at the end of the block, hence 4.
    cible.Vider(true);
    EXPECT_EQ(GEmpilablesDetruits, 1);
    EXPECT_TRUE(cible.EstVide());
  }
  EXPECT_EQ(GEmpilablesDetruits, 4);  // the queue frees what it still holds
}

}  // namespace DictionnaireExtensionsTest
