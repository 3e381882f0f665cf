#include "foundation/FabriqueProgression.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Quorlin;

namespace FabriqueProgressionTest {

namespace {

using Options = TQLPatienceOptions;
using O = TQLPatienceOption;

String TexteOptions(Options A) {
  String r;
  for (unsigned i = 0; i < 8; ++i) r += A.Bit(i) ? u'1' : u'0';
  return r;
}

// The showing side: records every call it receives.
class TFabriqueAsyncTest : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
public:
  void Creer(const TGUID& AId, Options AOptions, const String& ATitre) override {
    Noter(AId, u"Creer " + TexteOptions(AOptions) + u" " + ATitre);
  }
  void Liberer(const TGUID& AId) override { Noter(AId, u"Liberer"); }
  void Demarrer(const TGUID& AId) override { Noter(AId, u"Demarrer"); }
  void Arreter(const TGUID& AId) override { Noter(AId, u"Arreter"); }
  void SetTexte(const TGUID& AId, const String& ATexte) override { Noter(AId, u"Texte " + ATexte); }
  void SetTexteSecondaire(const TGUID& AId, const String& ATexte) override { Noter(AId, u"Texte2 " + ATexte); }
  void SetPosition(const TGUID& AId, int32_t A) override { Noter(AId, u"Position " + IntToStr(A)); }
  void SetMin(const TGUID& AId, int32_t A) override { Noter(AId, u"Min " + IntToStr(A)); }
  void SetMax(const TGUID& AId, int32_t A) override { Noter(AId, u"Max " + IntToStr(A)); }
  void SetOptions(const TGUID& AId, Options A) override { Noter(AId, u"Options " + TexteOptions(A)); }

  // The calls received since the last look.
  std::vector<String> Prendre() { return std::exchange(Appels, {}); }

  std::vector<String> Appels;
  std::vector<TGUID> Ids;

protected:
  void Noter(const TGUID& AId, const String& AAppel) {
    Appels.push_back(AAppel);
    Ids.push_back(AId);
  }
};

class TFabriqueAsyncLocaleTest : public TImplemente<TFabriqueAsyncTest, IFabriqueProgressionAsyncLocale> {
public:
  // Both bases declare the asynchronous calls; the recording ones answer.
  void Creer(const TGUID& AId, Options AOptions, const String& ATitre) override {
    TFabriqueAsyncTest::Creer(AId, AOptions, ATitre);
  }
  void Liberer(const TGUID& AId) override { TFabriqueAsyncTest::Liberer(AId); }
  void Demarrer(const TGUID& AId) override { TFabriqueAsyncTest::Demarrer(AId); }
  void Arreter(const TGUID& AId) override { TFabriqueAsyncTest::Arreter(AId); }
  void SetTexte(const TGUID& AId, const String& A) override { TFabriqueAsyncTest::SetTexte(AId, A); }
  void SetTexteSecondaire(const TGUID& AId, const String& A) override { TFabriqueAsyncTest::SetTexteSecondaire(AId, A); }
  void SetPosition(const TGUID& AId, int32_t A) override { TFabriqueAsyncTest::SetPosition(AId, A); }
  void SetMin(const TGUID& AId, int32_t A) override { TFabriqueAsyncTest::SetMin(AId, A); }
  void SetMax(const TGUID& AId, int32_t A) override { TFabriqueAsyncTest::SetMax(AId, A); }
  void SetOptions(const TGUID& AId, Options A) override { TFabriqueAsyncTest::SetOptions(AId, A); }

  bool Interrompue(const TGUID& AId) override {
    Noter(AId, u"Interrompue");
    return Interruption;
  }
  void Actualiser(const TGUID& AId) override { Noter(AId, u"Actualiser"); }
  TGUID GetIdentifiant(const TGUID&) override { return IdAffiche; }

  bool Interruption = false;
  TGUID IdAffiche = TGUID::De("{00000000-0000-0000-0000-0000000000AF}");
};

int64_t GTick = 0;
int64_t Horloge() { return GTick; }

TRef<IProgression> CreerProgression(IFabriqueProgressionAsync* AFabrique, Options AOptions = {}) {
  return TRef<IProgression>(Nouveau<TProgressionFabriqueAsync>(AFabrique, AOptions, u"Titre", &Horloge));
}

using Appels = std::vector<String>;

} // namespace

TEST(FabriqueProgression, PositionsLimiteesAUneParQuartDeSeconde) {
  TRef<TFabriqueAsyncTest> fabrique(Nouveau<TFabriqueAsyncTest>());
  GTick = 10000;
  TRef<IProgression> p = CreerProgression(fabrique.Get());
  fabrique->Prendre();
  struct Etape {
    int64_t tick;
    int32_t position;
    Appels envoyes;
    int32_t lue;
  };
  const Etape etapes[] = {
      {10000, 1, {u"Position 1"}, 1},
      {10100, 2, {}, 2},
      {10249, 3, {}, 3},
      {10250, 4, {u"Position 4"}, 4},
      // Reaching a bound goes at once, clamped.
      {10260, 150, {u"Position 100"}, 100},
      {10270, 100, {}, 100},
      {10280, -5, {u"Position 0"}, 0},
      // A bound sent out of turn starts a new interval too.
      {10290, 7, {}, 7},
      {10529, 8, {}, 8},
      {10530, 8, {u"Position 8"}, 8},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.tick);
    GTick = e.tick;
    p->SetPosition(e.position);
    EXPECT_EQ(fabrique->Prendre(), e.envoyes);
    EXPECT_EQ(p->GetPosition(), e.lue);
  }
}

TEST(FabriqueProgression, BornesEtAvance) {
  TRef<TFabriqueAsyncTest> fabrique(Nouveau<TFabriqueAsyncTest>());
  GTick = 50000;
  TRef<IProgression> p = CreerProgression(fabrique.Get(), {O::QLPODecroissant});
  p->SetPosition(80);
  p->SetMax(50);
  EXPECT_EQ(p->GetPosition(), 50);
  p->SetMax(50);
  p->SetMin(60);
  EXPECT_EQ(p->GetPosition(), 60);
  EXPECT_EQ(p->GetMin(), 60);
  EXPECT_EQ(p->GetMax(), 50);
  p->SetMin(0);
  p->SetMax(100);
  GTick += 1000;
  p->Avancer(10);  // counts down
  EXPECT_EQ(p->GetPosition(), 50);
  p->SetTexte(u"a");
  p->SetTexte(u"a");
  p->SetTexteSecondaire(u"b");
  const Appels attendus{u"Creer 00100000 Titre", u"Position 80", u"Max 50", u"Min 60", u"Min 0",
                        u"Max 100", u"Position 50", u"Texte a", u"Texte a", u"Texte2 b"};
  EXPECT_EQ(fabrique->Prendre(), attendus);
}

TEST(FabriqueProgression, SansFinLesBornesNeComptentPas) {
  TRef<TFabriqueAsyncTest> fabrique(Nouveau<TFabriqueAsyncTest>());
  GTick = 90000;
  TRef<IProgression> p = CreerProgression(fabrique.Get(), {O::QLPOInfinie});
  fabrique->Prendre();
  EXPECT_EQ(p->GetMax(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p->GetMin(), 0);
  p->SetMin(5);
  p->SetMax(10);
  p->SetPosition(1000);
  p->SetPosition(-3);  // neither clamped nor forced through
  EXPECT_EQ(p->GetPosition(), -3);
  GTick += 250;
  p->SetPosition(-4);
  EXPECT_EQ(fabrique->Prendre(), (Appels{u"Position 1000", u"Position -4"}));
}

TEST(FabriqueProgression, InterruptionSeulementAvecLaFabriqueLocale) {
  TRef<TFabriqueAsyncTest> distante(Nouveau<TFabriqueAsyncTest>());
  TRef<IProgression> p = CreerProgression(distante.Get(), {O::QLPOAvecInterruption, O::QLPOInfoSecondaire});
  EXPECT_FALSE(p->GetOptions().Contient(O::QLPOAvecInterruption));
  p->SetOptions({O::QLPOAvecInterruption, O::QLPOInfoSecondaire});  // the same once filtered
  p->SetOptions({O::QLPOAvecInterruption, O::QLPOChiffreProgression});
  p->Demarrer();
  EXPECT_FALSE(p->Interrompue());
  p->Actualiser();
  EXPECT_EQ(p->GetIdentifiant(), distante->Ids.front());
  EXPECT_EQ(distante->Prendre(), (Appels{u"Creer 00010000 Titre", u"Options 00000100", u"Demarrer"}));

  TRef<TFabriqueAsyncLocaleTest> locale(Nouveau<TFabriqueAsyncLocaleTest>());
  locale->Interruption = true;
  TRef<IProgression> q =
      CreerProgression(static_cast<IFabriqueProgressionAsyncLocale*>(locale.Get()), {O::QLPOAvecInterruption});
  EXPECT_FALSE(q->Interrompue());  // not started: the display is not asked
  q->Demarrer();
  EXPECT_TRUE(q->Interrompue());
  q->Actualiser();
  EXPECT_EQ(q->GetIdentifiant(), locale->IdAffiche);
  EXPECT_EQ(locale->Prendre(), (Appels{u"Creer 10000000 Titre", u"Demarrer", u"Interrompue", u"Actualiser"}));
}

TEST(FabriqueProgression, DemarrageArretEtLiberationParIdentifiant) {
  TRef<TFabriqueAsyncTest> fabrique(Nouveau<TFabriqueAsyncTest>());
  TRef<IFabriqueProgression> f = CreerFabriqueProgression(fabrique.Get());
  EXPECT_EQ(f->GetFabriqueAsync().Get(), static_cast<IFabriqueProgressionAsync*>(fabrique.Get()));
  TRef<IProgression> p = f->CreerProgression({}, u"Un");
  TRef<IProgression> q = f->CreerProgression({}, u"Deux");
  p->Arreter();
  EXPECT_FALSE(p->GetEnCours());
  p->Demarrer();
  p->Demarrer();
  EXPECT_TRUE(p->GetEnCours());
  p->Arreter();
  p->Arreter();
  q = nullptr;
  p = nullptr;
  EXPECT_EQ(fabrique->Prendre(),
            (Appels{u"Creer 00000000 Un", u"Creer 00000000 Deux", u"Demarrer", u"Arreter", u"Liberer", u"Liberer"}));
  const std::vector<TGUID>& ids = fabrique->Ids;
  EXPECT_NE(ids[0], ids[1]);
  for (size_t i : {2, 3, 5}) EXPECT_EQ(ids[i], ids[0]);
  EXPECT_EQ(ids[4], ids[1]);

  EXPECT_THROW(CreerFabriqueProgression(nullptr), EArgumentException);
}

}  // namespace FabriqueProgressionTest
