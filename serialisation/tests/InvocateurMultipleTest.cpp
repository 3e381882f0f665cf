#include "serialisation/InvocateurMultiple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuorlinTestMulti {

using namespace Quorlin;

struct INotifTest : IInterface {
  QL_INTERFACE(INotifTest, IInterface, "{3E1D7A40-52C6-4F0B-9D0E-6A2B8C1F0A11}")
  virtual void Notifier(int32_t AValeur) = 0;
  virtual void Signaler(const String& ATexte) = 0;
};
QL_SERVICE_INVOCABLE(INotifTest, (Notifier, AValeur), (Signaler, ATexte))

QL_EVENEMENT(TNotifTest, int32_t)

QL_EXCEPTION(EAbonneTest, Exception)

// A subscriber noting its calls in a shared journal; it can raise, or run
// something of the test's while being called.
class TAbonneTest : public TImplemente<TObjetInterfacable, INotifTest> {
public:
  TAbonneTest(String ANom, String* AJournal) : FNom(std::move(ANom)), FJournal(AJournal) {}
  void Notifier(int32_t AValeur) override { Appel(FNom + IntToStr(AValeur)); }
  void Signaler(const String& ATexte) override { Appel(FNom + ATexte); }
  void SurEvenement(int32_t AValeur) { Appel(FNom + IntToStr(AValeur)); }

  bool Lever = false;
  std::function<void()> Action;

private:
  void Appel(const String& ATexte) {
    *FJournal += (FJournal->empty() ? u"" : u" ") + ATexte;
    if (Action) Action();
    if (Lever) throw EAbonneTest(u"échec de " + FNom);
  }
  String FNom;
  String* FJournal;
};

} // namespace QuorlinTestMulti

namespace InvocateurMultipleTest {

using namespace Quorlin;
using namespace QuorlinTestMulti;

namespace {

struct TTroisAbonnes {
  String Journal;
  TRef<TAbonneTest> A{Nouveau<TAbonneTest>(u"A", &Journal)};
  TRef<TAbonneTest> B{Nouveau<TAbonneTest>(u"B", &Journal)};
  TRef<TAbonneTest> C{Nouveau<TAbonneTest>(u"C", &Journal)};
  TTroisAbonnes() { B->Lever = true; }
};

TNotifTest Methode(TAbonneTest* AAbonne) { return TypePtrMethode<int32_t>::De<&TAbonneTest::SurEvenement>(AAbonne); }

} // namespace

// A, B (raising) and C: the first failure stops the call and reaches the
// caller, or every subscriber runs and the caller sees nothing.
TEST(InvocateurMultiple, PolitiqueDExceptions) {
  const struct {
    TypeGestionExceptionInvocationMultiple Politique;
    const char16_t* Journal;
    bool Leve;
  } cas[] = {
      {TypeGestionExceptionInvocationMultiple::geiAbandonner, u"A1 B1", true},
      {TypeGestionExceptionInvocationMultiple::geiPoursuivre, u"A1 B1 C1", false},
  };
  for (const auto& c : cas) {
    {
      TTroisAbonnes t;
      auto inv = TInvocateurMultiple::Creer<INotifTest>(c.Politique);
      for (auto* a : {t.A.Get(), t.B.Get(), t.C.Get()}) EXPECT_TRUE(inv->Abonner(a, false));
      String message;
      try {
        inv->Invocateur()->Notifier(1);
      } catch (const EAbonneTest& e) {
        message = e.Message();
      }
      EXPECT_EQ(t.Journal, c.Journal);
      EXPECT_EQ(message, c.Leve ? u"échec de B" : u"");
    }
    {
      TTroisAbonnes t;
      auto inv = TInvocateurMultiple::Creer<TNotifTest>(c.Politique);
      for (auto* a : {t.A.Get(), t.B.Get(), t.C.Get()}) EXPECT_TRUE(inv->Abonner(Methode(a), false));
      bool leve = false;
      try {
        inv->Invocateur()(1);
      } catch (const EAbonneTest&) {
        leve = true;
      }
      EXPECT_EQ(t.Journal, c.Journal);
      EXPECT_EQ(leve, c.Leve);
    }
  }
}

TEST(InvocateurMultiple, AbonnementsEnTeteEtDoublons) {
  String journal;
  TRef<TAbonneTest> a(Nouveau<TAbonneTest>(u"A", &journal)), b(Nouveau<TAbonneTest>(u"B", &journal)),
      x(Nouveau<TAbonneTest>(u"X", &journal));
  auto inv = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  inv->Abonner(a.Get(), false);
  inv->Abonner(b.Get(), false);
  EXPECT_TRUE(inv->Abonner(x.Get(), true));
  EXPECT_FALSE(inv->Abonner(a.Get(), true));
  EXPECT_EQ(inv->NbAbonnes(), 3);
  inv->Invocateur()->Signaler(u"!");
  EXPECT_EQ(journal, u"X! A! B!");

  EXPECT_TRUE(inv->Desabonner(x.Get()));
  EXPECT_FALSE(inv->Desabonner(x.Get()));
  journal.clear();
  inv->Invocateur()->Notifier(2);
  EXPECT_EQ(journal, u"A2 B2");

  // Method pointers: the same code on the same object is one subscriber.
  auto ev = TInvocateurMultiple::Creer<TNotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  EXPECT_TRUE(ev->Abonner(Methode(a.Get()), false));
  EXPECT_TRUE(ev->Abonner(Methode(b.Get()), false));
  EXPECT_TRUE(ev->Abonner(Methode(x.Get()), true));
  EXPECT_FALSE(ev->Abonner(Methode(a.Get()), false));
  journal.clear();
  ev->Invocateur()(7);
  EXPECT_EQ(journal, u"X7 A7 B7");
  ev->ViderAbonnes();
  EXPECT_EQ(ev->NbAbonnes(), 0);
}

TEST(InvocateurMultiple, DesabonnementPendantLAppel) {
  TTroisAbonnes t;
  t.B->Lever = false;
  auto inv = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  for (auto* a : {t.A.Get(), t.B.Get(), t.C.Get()}) inv->Abonner(a, false);
  // A removes C, which was listed when the call began.
  t.A->Action = [&] { inv->Desabonner(t.C.Get()); };
  inv->Invocateur()->Notifier(1);
  EXPECT_EQ(t.Journal, u"A1 B1 C1");
  t.Journal.clear();
  inv->Invocateur()->Notifier(2);
  EXPECT_EQ(t.Journal, u"A2 B2");
}

// A subscriber of the first call raises a second one on the same invoker:
// the rest of the first call runs before the second one's subscribers.
TEST(InvocateurMultiple, AppelsImbriquesEnFile) {
  TTroisAbonnes t;
  t.B->Lever = false;
  auto inv = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  inv->Abonner(t.A.Get(), false);
  inv->Abonner(t.B.Get(), false);
  bool premier = true;
  t.A->Action = [&] {
    if (!std::exchange(premier, false)) return;
    inv->Invocateur()->Notifier(2);
    // The nested call returned: everything queued has run.
    t.Journal += u" |";
  };
  inv->Invocateur()->Notifier(1);
  EXPECT_EQ(t.Journal, u"A1 B1 A2 B2 |");

  // Each call raises only its own exception.
  t.Journal.clear();
  premier = true;
  t.B->Lever = true;
  bool imbriqueLeve = false;
  t.A->Action = [&] {
    if (!std::exchange(premier, false)) return;
    try {
      inv->Invocateur()->Notifier(2);
    } catch (const EAbonneTest&) {
      imbriqueLeve = true;
    }
  };
  EXPECT_THROW(inv->Invocateur()->Notifier(1), EAbonneTest);
  EXPECT_EQ(t.Journal, u"A1 B1 A2 B2");
  EXPECT_TRUE(imbriqueLeve);
}

namespace {
// A subscriber that notes its own end in the journal.
class TAbonneNoteFin : public TAbonneTest {
public:
  TAbonneNoteFin(String ANom, String* AJournal) : TAbonneTest(ANom, AJournal), FNom(ANom), FJournal(AJournal) {}
  ~TAbonneNoteFin() override { *FJournal += u" ~" + FNom; }

private:
  String FNom;
  String* FJournal;
};

// Something else than a call waiting in a stack of calls.
class TObjetNoteFin : public TObjetEmpilable {
public:
  explicit TObjetNoteFin(bool* ALibere) : FLibere(ALibere) {}
  ~TObjetNoteFin() override { *FLibere = true; }

private:
  bool* FLibere;
};
} // namespace

// From one subscriber to many: the first one drops the last (whose only
// reference the invoker held) and raises a second call.  The first call
// reaches everyone before the second, the dropped subscriber goes right after
// its turn, and the shared stack is left empty; an object there that is not a
// call is freed without being run.
TEST(InvocateurMultiple, FileEtDureeDeVieQuelQueSoitLeNombreDAbonnes) {
  for (int n : {1, 2, 3, 4, 5, 6, 9}) {
    SCOPED_TRACE(n);
    String journal;
    auto pile = std::make_unique<TPileInvocationsMultiples>();
    auto inv = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner, pile.get());
    std::vector<TRef<TAbonneTest>> abonnes;
    for (int i = 0; i < n; ++i) {
      const String nom(1, static_cast<char16_t>(u'A' + i));
      abonnes.emplace_back(i == n - 1 && n > 1 ? Nouveau<TAbonneNoteFin>(nom, &journal) : Nouveau<TAbonneTest>(nom, &journal));
      inv->Abonner(abonnes.back().Get(), false);
    }
    TAbonneTest* dernier = abonnes.back().Get();
    if (n > 1) abonnes.pop_back();
    bool premier = true;
    abonnes[0]->Action = [&] {
      if (!std::exchange(premier, false)) return;
      if (n > 1) inv->Desabonner(dernier);
      inv->Invocateur()->Notifier(2);
    };
    inv->Invocateur()->Notifier(1);

    String attendu;
    for (int i = 0; i < n; ++i) attendu += (i ? u" " : u"") + String(1, static_cast<char16_t>(u'A' + i)) + u"1";
    if (n > 1) attendu += u" ~" + String(1, static_cast<char16_t>(u'A' + n - 1));
    for (int i = 0; i < std::max(n - 1, 1); ++i) attendu += u" " + String(1, static_cast<char16_t>(u'A' + i)) + u"2";
    EXPECT_EQ(journal, attendu);
    EXPECT_TRUE(pile->EstVide());

    bool libere = false;
    pile->Empiler(Nouveau<TObjetNoteFin>(&libere));
    journal.clear();
    inv->Invocateur()->Notifier(3);
    EXPECT_TRUE(libere);
    EXPECT_TRUE(pile->EstVide());
    EXPECT_EQ(journal.substr(0, 2), u"A3");
  }
}

TEST(InvocateurMultiple, InhibitionEnCompteur) {
  TTroisAbonnes t;
  t.B->Lever = false;
  auto inv = TInvocateurMultiple::Creer<TNotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  inv->Abonner(Methode(t.A.Get()), false);
  inv->Inhiber();
  inv->Inhiber();
  inv->Invocateur()(1);
  inv->Desinhiber();
  inv->Invocateur()(2);
  EXPECT_EQ(t.Journal, u"");
  inv->Desinhiber();
  inv->Invocateur()(3);
  EXPECT_EQ(t.Journal, u"A3");
}

// Invokers sharing one stack: a call on the second from a subscriber of the
// first runs behind what the first still has queued.
TEST(InvocateurMultiple, PilePartagee) {
  TTroisAbonnes t;
  t.B->Lever = false;
  auto pile = std::make_unique<TPileInvocationsMultiples>();
  auto i1 = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiPoursuivre, pile.get());
  auto i2 = TInvocateurMultiple::Creer<TNotifTest>(TypeGestionExceptionInvocationMultiple::geiPoursuivre, pile.get());
  i1->Abonner(t.A.Get(), false);
  i1->Abonner(t.B.Get(), false);
  i2->Abonner(Methode(t.C.Get()), false);
  t.A->Action = [&] { i2->Invocateur()(9); };
  i1->Invocateur()->Notifier(1);
  EXPECT_EQ(t.Journal, u"A1 B1 C9");
  EXPECT_TRUE(pile->EstVide());
}

// A call made directly on the subscribers by a typed view behaves as the same
// call through the multicast interface, whichever way the nested one goes:
// same order through the shared stack (also past the items kept in the
// frame), same exception policy, same inhibition, and subscribers that come
// or go during a call count from the next one.
TEST(InvocateurMultiple, AppelDirectCommeParLInterface) {
  using TAppel = void (*)(IInvocateurMultiple<INotifTest>*, int32_t);
  const TAppel parInterface = [](IInvocateurMultiple<INotifTest>* AInv, int32_t AValeur) {
    AInv->Invocateur()->Notifier(AValeur);
  };
  const TAppel direct = [](IInvocateurMultiple<INotifTest>* AInv, int32_t AValeur) {
    auto* vue = dynamic_cast<TVueInvocateurMultiple<INotifTest>*>(AInv);
    ASSERT_NE(vue, nullptr);
    auto appel = [&](INotifTest* AAbonne) { AAbonne->Notifier(AValeur); };
    vue->Multidiffuser(appel);
  };
  const struct {
    const char* Nom;
    TypeGestionExceptionInvocationMultiple Politique;
    int NbAbonnes;
    int Leve;       // index of the subscriber that raises, or -1
    bool Imbrique;  // the first subscriber raises a second call the other way
    bool Inhibe;
    const char16_t* Journal;
    bool Exception;
  } cas[] = {
      {"simple", TypeGestionExceptionInvocationMultiple::geiAbandonner, 3, -1, false, false, u"A1 B1 C1", false},
      {"abandon", TypeGestionExceptionInvocationMultiple::geiAbandonner, 3, 1, false, false, u"A1 B1", true},
      {"poursuite", TypeGestionExceptionInvocationMultiple::geiPoursuivre, 3, 1, false, false, u"A1 B1 C1", false},
      {"imbrique", TypeGestionExceptionInvocationMultiple::geiPoursuivre, 2, -1, true, false, u"A1 B1 A2 |", false},
      {"imbrique6", TypeGestionExceptionInvocationMultiple::geiAbandonner, 6, -1, true, false,
       u"A1 B1 C1 D1 E1 F1 A2 B2 C2 D2 E2 |", false},
      {"inhibe", TypeGestionExceptionInvocationMultiple::geiAbandonner, 2, -1, false, true, u"", false},
  };
  for (const auto& c : cas)
    for (bool directement : {false, true}) {
      SCOPED_TRACE(std::string(c.Nom) + (directement ? " direct" : " par l'interface"));
      const TAppel appeler = directement ? direct : parInterface;
      const TAppel autre = directement ? parInterface : direct;
      String journal;
      auto pile = std::make_unique<TPileInvocationsMultiples>();
      auto inv = TInvocateurMultiple::Creer<INotifTest>(c.Politique, pile.get());
      std::vector<TRef<TAbonneTest>> abonnes;
      for (int i = 0; i < c.NbAbonnes; ++i) {
        abonnes.emplace_back(Nouveau<TAbonneTest>(String(1, static_cast<char16_t>(u'A' + i)), &journal));
        inv->Abonner(abonnes.back().Get(), false);
      }
      if (c.Leve >= 0) abonnes[c.Leve]->Lever = true;
      bool premier = true;
      if (c.Imbrique)
        abonnes[0]->Action = [&] {
          if (!std::exchange(premier, false)) return;
          // Dropped during the call: still called this time, not the next.
          inv->Desabonner(abonnes.back().Get());
          autre(inv.Get(), 2);
          journal += u" |";
        };
      if (c.Inhibe) inv->Inhiber();
      bool leve = false;
      try {
        appeler(inv.Get(), 1);
      } catch (const EAbonneTest&) {
        leve = true;
      }
      EXPECT_EQ(journal, c.Journal);
      EXPECT_EQ(leve, c.Exception);
      EXPECT_TRUE(pile->EstVide());
      if (c.Inhibe) {
        inv->Desinhiber();
        appeler(inv.Get(), 3);
        EXPECT_EQ(journal, u"A3 B3");
      }
    }
}

TEST(InvocateurMultiple, GestionnaireUnInvocateurParType) {
  TGestionnaireInvocateursMultiples gestionnaire(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  auto i1 = gestionnaire.GetInvocateur<INotifTest>();
  auto i2 = gestionnaire.GetInvocateur<INotifTest>();
  EXPECT_EQ(i1.Get(), i2.Get());
  auto e1 = gestionnaire.GetInvocateur<TNotifTest>();
  EXPECT_EQ(e1.Get(), gestionnaire.GetInvocateur<TNotifTest>().Get());

  // The manager's policy: B raises, C is still called.
  TTroisAbonnes t;
  for (auto* a : {t.A.Get(), t.B.Get(), t.C.Get()}) i1->Abonner(a, false);
  EXPECT_NO_THROW(i2->Invocateur()->Notifier(4));
  EXPECT_EQ(t.Journal, u"A4 B4 C4");

  // From the description: the same subscribers.
  TRef<IInfoServiceInvocable> info(NouvelleInfoServiceInvocable<INotifTest>());
  auto parInfo = gestionnaire.GetInvocateurDeInfo(info.Get());
  ASSERT_TRUE(parInfo);
  EXPECT_EQ(parInfo->NbAbonnes(), 3);
  EXPECT_EQ(parInfo.Get(), gestionnaire.GetInvocateurDeInfo(info.Get()).Get());
  // Any interface of a subscriber will do: it is asked for the described one.
  EXPECT_FALSE(parInfo->Abonner(t.A->CommeInterface(), false));
  EXPECT_TRUE(parInfo->Desabonner(t.C->CommeInterface()));
  EXPECT_EQ(i1->NbAbonnes(), 2);
  t.Journal.clear();
  Supports<INotifTest>(parInfo->Invocateur())->Signaler(u"?");
  EXPECT_EQ(t.Journal, u"A? B?");
}

TEST(InvocateurMultiple, DureeDeVie) {
  String journal;
  TRef<TAbonneTest> a(Nouveau<TAbonneTest>(u"A", &journal));
  TRef<INotifTest> multicast;
  {
    auto inv = TInvocateurMultiple::Creer<INotifTest>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
    inv->Abonner(a.Get(), false);
    multicast = inv->Invocateur();
  }
  // The multicast interface alone keeps the invoker and its subscribers.
  multicast->Notifier(5);
  EXPECT_EQ(journal, u"A5");
  EXPECT_EQ(a->CompteurReferences(), 2);
  multicast = nullptr;
  EXPECT_EQ(a->CompteurReferences(), 1);

  // An interface outside the description is refused by an untyped invoker.
  TRef<IInfoServiceInvocable> info(NouvelleInfoServiceInvocable<INotifTest>());
  auto brut = TInvocateurMultiple::CreerDepuisInfo(info.Get(), TypeGestionExceptionInvocationMultiple::geiAbandonner);
  TRef<TObjetInterfacable> autre(Nouveau<TObjetInterfacable>());
  EXPECT_FALSE(brut->Abonner(autre->CommeInterface(), false));
  EXPECT_EQ(brut->NbAbonnes(), 0);
}

}  // namespace InvocateurMultipleTest
