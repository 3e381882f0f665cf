/*
 * Checks the containers that carry debug information, HTML fragments grouped by kind and a list of
 * commands, then two text helpers and the global slots that hold the debugger factories. The
 * dictionary tests build their input with Dico and read it back with Valeur, so that each
 * expectation is a plain comparison of texts. The factory test works on slots shared by the whole
 * program and depends on finding them empty.
 */
#include "foundation/ObjetInterfacable.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/html/I_InfoDebug.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest::I_InfoDebugTest {

using namespace Quorlin;

// Pairs are added in the order given and a kind may come twice, which is how the tests provoke
// joining. The result is a unique_ptr because Fusionner takes its argument in that form.
std::unique_ptr<TypeDicoDebug> Dico(std::initializer_list<std::pair<TypeDebugGenerique, const char16_t*>> APaires) {
  auto d = std::make_unique<TypeDicoDebug>();
  for (const auto& [genre, html] : APaires) d->Ajouter(genre, html);
  return d;
}

// The result of TryGetValue decides, not the text, so a kind stored with an empty text would not
// read as absent.
String Valeur(const TypeDicoDebug& ADico, TypeDebugGenerique AGenre) {
  String v;
  return ADico.TryGetValue(AGenre, v) ? v : String(u"<absent>");
}

TEST(I_InfoDebug, FragmentsDUnMemeGenreJointsParUnSautDeLigne) {
  auto d = Dico({{TypeDebugGenerique::dgErreur, u"A"}, {TypeDebugGenerique::dgErreur, u"B"},
                 {TypeDebugGenerique::dgInfos, u"C"}});
  // Counts kinds, not fragments: three were added, two under dgErreur.
  EXPECT_EQ(d->Count(), 2);
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgErreur), u"A<br>B");
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgInfos), u"C");
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgRecommande), u"<absent>");
}

TEST(I_InfoDebug, FusionnerJointLeRecepteurPuisLArgumentEtLibereLArgument) {
  auto d = Dico({{TypeDebugGenerique::dgErreur, u"R1"}, {TypeDebugGenerique::dgInfosMenu, u"R2"}});
  // A null argument is accepted and changes nothing.
  std::unique_ptr<TypeDicoDebug> vide;
  d->Fusionner(vide);
  EXPECT_EQ(d->Count(), 2);
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgErreur), u"R1");

  auto autre = Dico({{TypeDebugGenerique::dgErreur, u"A1"}, {TypeDebugGenerique::dgErreur, u"A2"},
                     {TypeDebugGenerique::dgSurAccederHint, u"A3"}});
  d->Fusionner(autre);
  // The merge consumes its argument and leaves the caller's pointer null, so autre cannot be read
  // afterwards.
  EXPECT_EQ(autre, nullptr);
  EXPECT_EQ(d->Count(), 3);
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgErreur), u"R1<br>A1<br>A2");
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgInfosMenu), u"R2");
  EXPECT_EQ(Valeur(*d, TypeDebugGenerique::dgSurAccederHint), u"A3");
}

TEST(I_InfoDebug, ListeDeCommandesDansLOrdre) {
  TDbgCommandList liste;
  int32_t executee = -1;
  TObjet donnee;
  liste.Ajouter(u"Exporter", [&](const TDbgCommand& ACmd) { executee = ACmd.Tag; }, 7, &donnee);
  liste.Ajouter(u"Espion", u"TFicheEspion");
  ASSERT_EQ(liste.Count(), 2);
  const TDbgCommand& premiere = liste.Items(0);
  EXPECT_EQ(premiere.Name, u"Exporter");
  EXPECT_EQ(premiere.ClassName, u"");
  // The command keeps the address it was given, not a copy, so the object has to outlive its use
  // through the list.
  EXPECT_EQ(premiere.Data, &donnee);
  EXPECT_FALSE(premiere.Event);
  // The handler receives the command itself; that is how it gets at its Tag, here 7.
  premiere.Execute(premiere);
  EXPECT_EQ(executee, 7);
  const TDbgCommand& seconde = liste.Items(1);
  EXPECT_EQ(seconde.ClassName, u"TFicheEspion");
  // A command made from a class name has no handler, so whoever runs a command must test Execute
  // first.
  EXPECT_FALSE(seconde.Execute);
  EXPECT_EQ(seconde.Tag, 0);
  EXPECT_EQ(seconde.Data, nullptr);
}

TEST(I_InfoDebug, Textes) {
  EXPECT_EQ(RectEnTexte(Rect(1, 2, 3, 4)), u"(1,2) (3,4)");
  EXPECT_EQ(RectEnTexte(Rect(-5, 0, 10, -1)), u"(-5,0) (10,-1)");
  EXPECT_EQ(ErreurDebugEnHtml(u"x < y"), u"<div style=\"color: red; font-weight: bold;\">x < y</div>");
}

// A factory that counts what it makes.
class TFabriqueMemo : public TImplemente<TObjetInterfacable, IInstanciateurMemoDebugger> {
public:
  TRef<IHTMLMemoDebug> Creer(TComponent*) override {
    ++Appels;
    // The result is null, just as with an empty slot; the counter alone shows that the factory was
    // asked.
    return nullptr;
  }
  int Appels = 0;
};

// With empty slots the debug commands make nothing; once filled, the slot's
// factory is asked.
TEST(I_InfoDebug, EmplacementsDeFabriquesVides) {
  ASSERT_FALSE(InstanciateurTVDebugger);
  ASSERT_FALSE(InstanciateurMemoDebugger);
  EXPECT_FALSE(CreerTVDebugger(nullptr));
  EXPECT_FALSE(CreerMemoDebugger(nullptr));
  auto* fabrique = Nouveau<TFabriqueMemo>();
  InstanciateurMemoDebugger = fabrique;
  CreerMemoDebugger(nullptr);
  EXPECT_EQ(fabrique->Appels, 1);
  InstanciateurMemoDebugger = nullptr;
  EXPECT_FALSE(CreerMemoDebugger(nullptr));
}

} // namespace QuorlinTest::I_InfoDebugTest
