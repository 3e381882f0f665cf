#include "foundation/ObjetInterfacable.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorlin;

namespace ObjetInterfacableTest {

namespace {

struct ITestA : IInterface {
  QL_INTERFACE(ITestA, IInterface, "{5A7E1C10-0000-4000-8000-00000000000A}")
  virtual int Valeur() = 0;
};
struct ITestB : IInterface {
  QL_INTERFACE(ITestB, IInterface, "{5A7E1C10-0000-4000-8000-00000000000B}")
  virtual int Autre() = 0;
};

struct ITestC : ITestA {
  QL_INTERFACE(ITestC, ITestA, "{5A7E1C10-0000-4000-8000-00000000000C}")
  virtual int Troisieme() = 0;
};

class TObjetC : public TImplemente<TObjetInterfacable, ITestC, ITestB> {
public:
  int Valeur() override { return 10; }
  int Autre() override { return 20; }
  int Troisieme() override { return 30; }
};

int GDetruits = 0;

class TObjetA : public TImplemente<TObjetInterfacable, ITestA> {
  QL_CLASSE(TObjetA, TObjetInterfacable)
public:
  explicit TObjetA(bool ALiberer = true) : TImplemente(ALiberer) {}
  ~TObjetA() override { ++GDetruits; }
  int Valeur() override { return 1; }
};

class TConteneurB : public TImplemente<TObjetInterfacable, ITestB> {
  QL_CLASSE(TConteneurB, TObjetInterfacable)
public:
  TConteneurB() : TImplemente(false) {}
  int Autre() override { return 2; }
};

// Takes and drops a reference to itself while it is being built.
class TObjetAutoReference : public TImplemente<TObjetInterfacable, ITestA> {
public:
  TObjetAutoReference() { TRef<ITestA> moi(this); }
  ~TObjetAutoReference() override { ++GDetruits; }
  int Valeur() override { return 3; }
};

} // namespace

TEST(ObjetInterfacable, LiberationSurDernierRelache) {
  GDetruits = 0;
  TObjetA* a = Nouveau<TObjetA>();
  EXPECT_TRUE(a->EstConstruit());
  {
    TRef<ITestA> r(a);
    EXPECT_EQ(a->CompteurReferences(), 1);
  }
  EXPECT_EQ(GDetruits, 1);

  // A reference taken and dropped inside the constructor does not free it.
  GDetruits = 0;
  auto* b = Nouveau<TObjetAutoReference>();
  EXPECT_EQ(GDetruits, 0);
  TRef<ITestA> rb(b);
  EXPECT_EQ(rb->Valeur(), 3);
  rb = nullptr;
  EXPECT_EQ(GDetruits, 1);
}

TEST(ObjetInterfacable, QueryInterfaceNeRepondQueLesInterfacesListees) {
  TRef<ITestA> a(Nouveau<TObjetA>());
  EXPECT_TRUE(Supports<IAvecConteneur>(a));
  EXPECT_TRUE(Supports<IInterface>(a));
  EXPECT_FALSE(Supports<ITestB>(a));
  EXPECT_TRUE(MemeObjet(a.Get(), Supports<IAvecConteneur>(a).Get()));
}

TEST(ObjetInterfacable, InterfaceParenteRepondueParLaMemeSousPartie) {
  TRef<ITestC> c(Nouveau<TObjetC>());
  TRef<ITestA> a = Supports<ITestA>(c);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Valeur(), 10);
  EXPECT_EQ(Supports<ITestB>(a)->Autre(), 20);
  EXPECT_EQ(Supports<ITestC>(Supports<ITestB>(c))->Troisieme(), 30);
  EXPECT_TRUE(MemeObjet(a.Get(), Supports<ITestB>(c).Get()));
}

TEST(ObjetInterfacable, AttacheAUnConteneur) {
  struct Cas { bool agrege; bool voitB; };
  for (Cas c : {Cas{false, false}, Cas{true, true}}) {
    GDetruits = 0;
    auto* conteneur = Nouveau<TConteneurB>();
    auto* a = Nouveau<TObjetA>();
    TRef<ITestA> r1(a), r2(a), r3(a);
    ASSERT_EQ(a->CompteurReferences(), 3);
    ASSERT_TRUE(a->SetConteneur(conteneur->CommeInterface(), c.agrege));
    // The three references now count on the container.
    EXPECT_EQ(a->CompteurReferences(), 0);
    EXPECT_EQ(conteneur->CompteurReferences(), 3);
    EXPECT_FALSE(a->SetConteneur(conteneur->CommeInterface(), !c.agrege));
    EXPECT_EQ(conteneur->CompteurReferences(), 3);
    EXPECT_EQ(bool(Supports<ITestB>(r1)), c.voitB);
    EXPECT_EQ(conteneur->CompteurReferences(), 3);
    EXPECT_TRUE(MemeObjet(a->GetConteneur().Get(), conteneur->CommeInterface()));
    r1 = nullptr;
    r2 = nullptr;
    // Last release through the container frees the attached object; the
    // container (not free-on-release) stays for its owner.
    r3 = nullptr;
    EXPECT_EQ(GDetruits, 1);
    EXPECT_EQ(conteneur->CompteurReferences(), 0);
    conteneur->Liberer();
  }
}

TEST(ObjetInterfacable, RefuseLaDestructionDUnObjetReference) {
  GDetruits = 0;
  auto* a = Nouveau<TObjetA>(false);
  TRef<ITestA> r(a);
  try {
    a->Liberer();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Erreur interne : tentative de destruction d'un objet de classe TObjetA référencé comme interface.");
  }
  // The reference still points at a live object, and a second free is refused.
  EXPECT_EQ(r->Valeur(), 1);
  EXPECT_EQ(GDetruits, 0);
  try {
    a->Liberer();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne : double destruction d'un objet de classe TObjetA.");
  }
  r = nullptr;
  EXPECT_EQ(GDetruits, 0);  // never freed once destruction was refused
  // Kept on purpose by the system: the test frees it itself, so that the
  // leak checker sees only leaks of the system.
  delete a;
  GDetruits = 0;

  auto* b = Nouveau<TObjetA>(false);
  { TRef<ITestA> rb(b); }
  EXPECT_NO_THROW(b->Liberer());
  EXPECT_EQ(GDetruits, 1);
}

TEST(ObjetInterfacable, CompteurAtomiqueEntreThreads) {
  auto* a = Nouveau<TObjetA>(false);
  TRef<ITestA> r(a);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] { for (int i = 0; i < 10000; ++i) { TRef<ITestA> copie(r); } });
  for (auto& t : threads) t.join();
  EXPECT_EQ(a->CompteurReferences(), 1);
  r = nullptr;
  a->Liberer();
}

namespace {

int GDetruitsCreation = 0;
// Where the objects below hand out a reference to themselves, and show
// themselves, while they are being built.
TRef<ITestA> GRetenue;
TObjet* GEnConstruction = nullptr;

class TSimpleQuiLeve : public TObjet {
  QL_CLASSE(TSimpleQuiLeve, TObjet)
public:
  ~TSimpleQuiLeve() override { ++GDetruitsCreation; }
  void AfterConstruction() override {
    TObjet::AfterConstruction();
    throw Exception(u"échec simple");
  }
};

// The reference it takes to itself goes while the exception unwinds.
class TReferenceLacheeQuiLeve : public TImplemente<TObjetInterfacable, ITestA> {
  QL_CLASSE(TReferenceLacheeQuiLeve, TObjetInterfacable)
public:
  ~TReferenceLacheeQuiLeve() override { ++GDetruitsCreation; }
  int Valeur() override { return 6; }
  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    TRef<ITestA> moi(this);
    throw Exception(u"échec avec une référence lâchée");
  }
};

class TReferenceGardeeQuiLeve : public TImplemente<TObjetInterfacable, ITestA> {
  QL_CLASSE(TReferenceGardeeQuiLeve, TObjetInterfacable)
public:
  TReferenceGardeeQuiLeve() = default;
  ~TReferenceGardeeQuiLeve() override { ++GDetruitsCreation; }
  int Valeur() override { return 7; }
  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    GEnConstruction = this;
    GRetenue = this;
    throw Exception(u"échec avec une référence gardée");
  }

protected:
  explicit TReferenceGardeeQuiLeve(bool ALiberer) : TImplemente(ALiberer) {}
};

// Freed by its owner, not by its last release.
class TReferenceGardeeSansLiberationQuiLeve : public TReferenceGardeeQuiLeve {
  QL_CLASSE(TReferenceGardeeSansLiberationQuiLeve, TReferenceGardeeQuiLeve)
public:
  TReferenceGardeeSansLiberationQuiLeve() : TReferenceGardeeQuiLeve(false) {}
};

class TReferenceLacheeSansLever : public TImplemente<TObjetInterfacable, ITestA> {
  QL_CLASSE(TReferenceLacheeSansLever, TObjetInterfacable)
public:
  ~TReferenceLacheeSansLever() override { ++GDetruitsCreation; }
  int Valeur() override { return 8; }
  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    TRef<ITestA> moi(this);
  }
};

template <class T> TObjet* ParNouveau() { return Nouveau<T>(); }
template <class T> TObjet* ParClasse() { return T::Classe().Creer(); }

} // namespace

// The object whose AfterConstruction raises goes, once, and its creator gets
// the exception, unless it handed out references that are still held: it
// stays valid for them, and the last one frees it when the object frees
// itself on its last release.
TEST(Creation, AfterConstructionQuiLeve) {
  struct Cas {
    const char* Nom;
    TObjet* (*Creer)();
    const char16_t* Message;
    bool Retenu;
    int DetruitsApresRelache;
  };
  const char16_t* const simple = u"échec simple";
  const char16_t* const lachee = u"échec avec une référence lâchée";
  const char16_t* const gardee = u"échec avec une référence gardée";
  const Cas cas[] = {
      {"simple, Nouveau", &ParNouveau<TSimpleQuiLeve>, simple, false, 1},
      {"simple, classe", &ParClasse<TSimpleQuiLeve>, simple, false, 1},
      {"référence lâchée, Nouveau", &ParNouveau<TReferenceLacheeQuiLeve>, lachee, false, 1},
      {"référence lâchée, classe", &ParClasse<TReferenceLacheeQuiLeve>, lachee, false, 1},
      {"référence gardée, Nouveau", &ParNouveau<TReferenceGardeeQuiLeve>, gardee, true, 1},
      {"référence gardée, classe", &ParClasse<TReferenceGardeeQuiLeve>, gardee, true, 1},
      {"gardée, libéré par son propriétaire, Nouveau", &ParNouveau<TReferenceGardeeSansLiberationQuiLeve>, gardee,
       true, 0},
      {"gardée, libéré par son propriétaire, classe", &ParClasse<TReferenceGardeeSansLiberationQuiLeve>, gardee,
       true, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GDetruitsCreation = 0;
    GEnConstruction = nullptr;
    try {
      c.Creer();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    if (c.Retenu) {
      EXPECT_EQ(GDetruitsCreation, 0);
      ASSERT_TRUE(GRetenue);
      EXPECT_EQ(GRetenue->Valeur(), 7);
      GRetenue = nullptr;
    }
    EXPECT_EQ(GDetruitsCreation, c.DetruitsApresRelache);
    if (c.DetruitsApresRelache == 0) {
      // Kept on purpose: the test frees it so that the leak checker sees only
      // leaks of the system.
      delete GEnConstruction;
    }
  }
}

// Until its creator has it, the object is not freed by a reference taken and
// dropped in AfterConstruction.
TEST(Creation, ReferenceLacheeDansAfterConstructionNeLibereRien) {
  for (auto creer : {&ParNouveau<TReferenceLacheeSansLever>, &ParClasse<TReferenceLacheeSansLever>}) {
    GDetruitsCreation = 0;
    TObjet* objet = creer();
    EXPECT_EQ(GDetruitsCreation, 0);
    TRef<ITestA> r(static_cast<TReferenceLacheeSansLever*>(objet));
    EXPECT_EQ(r->Valeur(), 8);
    r = nullptr;
    EXPECT_EQ(GDetruitsCreation, 1);
  }
}

namespace {
std::vector<char> GOrdre;
void FinA() { GOrdre.push_back('A'); }
void FinB() { GOrdre.push_back('B'); }
void FinLeve() { GOrdre.push_back('X'); throw Exception(u"échec"); }
int GAppelsReinscrit = 0;
void FinReinscrit() {
  ++GAppelsReinscrit;
  InscrireClasseFinalisable(&FinReinscrit, TypeGenreClasseFinalisable::cfFinalisationThread);
}
} // namespace

TEST(ClasseFinalisable, OrdreInverseEtExceptionsAvalees) {
  GOrdre.clear();
  InscrireClasseFinalisable(&FinA, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  InscrireClasseFinalisable(&FinLeve, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  InscrireClasseFinalisable(&FinB, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  InscrireClasseFinalisable(&FinA, TypeGenreClasseFinalisable::cfFinalisationThread);
  TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  // Early list from its end, then this thread's list.
  EXPECT_EQ(std::string(GOrdre.begin(), GOrdre.end()), "BXAA");
  EXPECT_EQ(TClasseFinalisable::NombreInscrites(TypeGenreClasseFinalisable::cfFinalisationPrecoce), 0u);
}

TEST(ClasseFinalisable, ReinscriptionBorneeA101Appels) {
  std::thread([] {
    // Nothing registered on this thread: nothing runs.
    TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationThread);
    GAppelsReinscrit = 0;
    InscrireClasseFinalisable(&FinReinscrit, TypeGenreClasseFinalisable::cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationThread);
    EXPECT_EQ(GAppelsReinscrit, 101);
    EXPECT_EQ(TClasseFinalisable::NombreInscrites(TypeGenreClasseFinalisable::cfFinalisationThread), 1u);
  }).join();
}

// A plain thread that never runs its finalisers itself still has them run,
// and its list freed, as it ends.
TEST(ClasseFinalisable, ThreadSimpleFinaliseEnSeTerminant) {
  GOrdre.clear();
  std::thread([] { InscrireClasseFinalisable(&FinB, TypeGenreClasseFinalisable::cfFinalisationThread); }).join();
  EXPECT_EQ(std::string(GOrdre.begin(), GOrdre.end()), "B");
}

}  // namespace ObjetInterfacableTest
