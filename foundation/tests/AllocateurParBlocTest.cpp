#include "foundation/AllocateurParBloc.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quorlin;

namespace AllocateurParBlocTest {

namespace {

// Lengths of the runs of elements laid one after the other: the block sizes.
std::vector<int> Blocs(const std::vector<void*>& AElements, uint32_t ATaille) {
  std::vector<int> blocs;
  for (size_t i = 0; i < AElements.size(); ++i) {
    if (i > 0 && static_cast<uint8_t*>(AElements[i]) == static_cast<uint8_t*>(AElements[i - 1]) + ATaille)
      ++blocs.back();
    else
      blocs.push_back(1);
  }
  return blocs;
}

} // namespace

TEST(AllocateurParBloc, BlocsCroissantsDeMoitiePlusUn) {
  TAllocateurParBloc a(20, 4);
  EXPECT_EQ(a.TailleElement(), 24u);
  std::vector<void*> elements;
  for (int i = 0; i < 39; ++i) elements.push_back(a.Allouer());
  EXPECT_EQ(Blocs(elements, 24), (std::vector<int>{4, 7, 11, 17}));
  for (void* e : elements) EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % 8, 0u);
  EXPECT_EQ(a.Count(), 39);

  // Back to the first block's size after Clear.
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  elements.clear();
  for (int i = 0; i < 12; ++i) elements.push_back(a.Allouer());
  EXPECT_EQ(Blocs(elements, 24), (std::vector<int>{4, 7, 1}));
}

// Blocks of several megabytes come from zones of their own: every element
// keeps what was written into it, the blocks keep their growth, and Clear
// gives them back so that the next round starts again from the first size.
TEST(AllocateurParBloc, GrandsBlocsTenusEtRendus) {
  TAllocateurParBloc a(256, 1000);
  for (int tour = 0; tour < 2; ++tour) {
    std::vector<void*> elements;
    for (uint32_t i = 0; i < 40000; ++i) {
      void* e = a.Allouer();
      std::memset(e, static_cast<int>(i % 251), 256);
      elements.push_back(e);
    }
    // 1000, 1501, 2252, 3379, 5069, 7604, 11407 and the start of a 17111
    // block: the last two above the zone size.
    EXPECT_EQ(Blocs(elements, 256), (std::vector<int>{1000, 1501, 2252, 3379, 5069, 7604, 11407, 7788}));
    for (uint32_t i = 0; i < elements.size(); i += 97) {
      const auto* e = static_cast<const uint8_t*>(elements[i]);
      ASSERT_EQ(e[0], i % 251);
      ASSERT_EQ(e[255], i % 251);
    }
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
  }
}

TEST(AllocateurParBloc, ElementsRendusReutilisesDuDernierAuPremier) {
  TAllocateurParBloc a(8, 2);
  void* x = a.Allouer();
  void* y = a.Allouer();
  void* z = a.Allouer();
  a.Liberer(x);
  a.Liberer(z);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Allouer(), z);
  EXPECT_EQ(a.Allouer(), x);
  void* nouveau = a.Allouer();
  EXPECT_TRUE(nouveau != x && nouveau != y && nouveau != z);
  EXPECT_EQ(a.Count(), 4);
}

TEST(AllocateurParBloc, ChampsAjoutesAvantUsage) {
  TAllocateurParBloc a(3, 1);
  EXPECT_EQ(a.TailleElement(), 8u);
  EXPECT_EQ(a.AjouterChamp(12), 8u);
  EXPECT_EQ(a.TailleElement(), 24u);
  a.Allouer();
  EXPECT_THROW(a.AjouterChamp(8), EInvalidOperation);
  EXPECT_EQ(a.TailleElement(), 24u);
}

namespace {

int GConstruits = 0;
int GDetruits = 0;

class TArticleTest : public TObjet {
  QL_CLASSE(TArticleTest, TObjet)
public:
  TArticleTest() { ++GConstruits; }
  ~TArticleTest() override {
    ++GDetruits;
    Numero = -1;
  }
  int32_t Numero = 0;
  String Nom;
};

// Gives its element back itself when destroyed.
class TArticleRendu : public TObjet {
  QL_CLASSE(TArticleRendu, TObjet)
public:
  ~TArticleRendu() override {
    ++GDetruits;
    if (Allocateur) Allocateur->Liberer(this);
  }
  TAllocateurParBloc* Allocateur = nullptr;
};

} // namespace

TEST(AllocateurRawObjects, ObjetsConstruitsEtDetruitsSurPlace) {
  for (bool destructeur : {false, true}) {
    GConstruits = GDetruits = 0;
    {
      TAllocateurRawObjects a(ClasseObjetsBruts<TArticleTest>(), 2, destructeur);
      EXPECT_EQ(&a.ClasseObjets(), &TArticleTest::Classe());
      std::vector<TArticleTest*> objets;
      for (int i = 0; i < 5; ++i) {
        TObjet* o = a.AllouerObjet();
        ASSERT_TRUE(Est<TArticleTest>(o));
        auto* article = static_cast<TArticleTest*>(o);
        EXPECT_EQ(article->Numero, 0);
        article->Numero = i + 1;
        article->Nom = u"un nom assez long pour ne pas tenir dans la chaîne " + IntToStr(i);
        objets.push_back(article);
      }
      EXPECT_EQ(GConstruits, 5);

      a.DetruireObjet(objets[1]);
      EXPECT_EQ(GDetruits, 1);
      EXPECT_EQ(a.Count(), 4);
      EXPECT_EQ(a.AllouerObjet(), objets[1]);
      a.DetruireObjet(objets[3]);
      EXPECT_EQ(GDetruits, 2);
      EXPECT_EQ(a.Count(), 4);

      // Clear destroys the live objects only, once each.
      a.Clear();
      EXPECT_EQ(GDetruits, 6);
      EXPECT_EQ(a.Count(), 0);

      a.AllouerObjet();
      a.AllouerObjet();
    }
    // And so does the destructor.
    EXPECT_EQ(GDetruits, 8) << destructeur;
  }
}

TEST(AllocateurRawObjects, ObjetQuiRendSonElementLuiMeme) {
  GDetruits = 0;
  TAllocateurRawObjects a(ClasseObjetsBruts<TArticleRendu>(), 4, true);
  std::vector<TArticleRendu*> objets;
  for (int i = 0; i < 3; ++i) {
    objets.push_back(static_cast<TArticleRendu*>(a.AllouerObjet()));
    objets.back()->Allocateur = &a;
  }
  a.DetruireObjet(objets[0]);
  EXPECT_EQ(a.Count(), 2);
  // Given back once: the free list hands it out once.
  TObjet* x = a.AllouerObjet();
  TObjet* y = a.AllouerObjet();
  EXPECT_EQ(x, objets[0]);
  EXPECT_NE(y, objets[0]);
  EXPECT_EQ(a.Count(), 4);

  // Clear gives back the live ones, whichever gives itself back.
  static_cast<TArticleRendu*>(x)->Allocateur = &a;
  a.Clear();
  EXPECT_EQ(GDetruits, 5);
  EXPECT_EQ(a.Count(), 0);
}

// A table read back reserves its count: the reserved elements come from one
// block, after what was left of the current one; the growth resumes from the
// reserved size; live objects only are destroyed, whether the reservation
// was used up, partly used or not at all.
TEST(AllocateurRawObjects, ReservationEnUnBloc) {
  for (int utilises : {0, 40, 101}) {
    GConstruits = GDetruits = 0;
    {
      TAllocateurRawObjects a(ClasseObjetsBruts<TArticleTest>(), 4, true);
      const uint32_t taille = a.TailleElement();
      std::vector<void*> elements;
      for (int i = 0; i < 3; ++i) elements.push_back(a.AllouerObjet());
      a.Reserver(100);
      a.Reserver(50);  // already there: nothing more
      for (int i = 0; i < utilises; ++i) elements.push_back(a.AllouerObjet());
      if (utilises == 101) {
        // The one left of the first block, then the reserved block whole.
        EXPECT_EQ(Blocs(elements, taille), (std::vector<int>{4, 100}));
        elements.clear();
        for (int i = 0; i < 151; ++i) elements.push_back(a.AllouerObjet());
        EXPECT_EQ(Blocs(elements, taille), (std::vector<int>{151}));
      }
      EXPECT_EQ(a.Count(), 3 + utilises + (utilises == 101 ? 151 : 0));
      a.Clear();
      EXPECT_EQ(GDetruits, GConstruits) << utilises;
      EXPECT_EQ(a.Count(), 0);
    }
    EXPECT_EQ(GDetruits, GConstruits) << utilises;
  }
}

}  // namespace AllocateurParBlocTest
