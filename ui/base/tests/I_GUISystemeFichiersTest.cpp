#include "ui/base/I_GUISystemeFichiers.h"

#include <gtest/gtest.h>

namespace QuorlinTest::I_GUISystemeFichiersTest {

using namespace Quorlin;

TypeDefinitionFiltre D(const String& ATitre, const String& AExtension, const String& AGroupe = u"") {
  return TypeDefinitionFiltre::Create(ATitre, AExtension, AGroupe);
}

TEST(FiltresDeFichiers, ChaineDuDialogue) {
  struct TCas {
    const char* Nom;
    TypeDefinitionsFiltre Filtres;
    const char16_t* Attendu;
  };
  const TCas cas[] = {
      {"all types, one group, two single types",
       TypeDefinitionsFiltre::Create({D(u"Fichiers XML", u".xml", u"Documents"), D(u"Fichiers texte", u".txt", u"Documents"),
                                      D(u"Images PNG", u".png")},
                                     true),
       u"Tous les fichiers (*.xml;*.txt;*.png)|*.xml;*.txt;*.png|"
       u"Documents (*.xml;*.txt)|*.xml;*.txt|"
       u"Fichiers XML (*.xml)|*.xml|Fichiers texte (*.txt)|*.txt|Images PNG (*.png)|*.png"},
      {"one type: no entry for all types",
       TypeDefinitionsFiltre::Create({D(u"T", u".xml")}, true), u"T (*.xml)|*.xml"},
      {"a group split by another: once, before its first type, listing both",
       TypeDefinitionsFiltre::Create({D(u"A", u".a", u"G"), D(u"B", u".b", u"H"), D(u"C", u".c", u"G")}, false),
       u"G (*.a;*.c)|*.a;*.c|A (*.a)|*.a|H (*.b)|*.b|B (*.b)|*.b|C (*.c)|*.c"},
      {"group titles compared with their case",
       TypeDefinitionsFiltre::Create({D(u"A", u".a", u"g"), D(u"B", u".b", u"G")}, false),
       u"g (*.a)|*.a|A (*.a)|*.a|G (*.b)|*.b|B (*.b)|*.b"},
      {"none", TypeDefinitionsFiltre::Create({}, true), u""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(c.Filtres.ConstruireChaineFiltre(), c.Attendu);
  }
}

TEST(FiltresDeFichiers, EntreeDeTousLesTypes) {
  TypeDefinitionFiltre tous;
  EXPECT_FALSE(TypeDefinitionsFiltre::Create({}, true).TryContruireFiltreTous(tous));
  EXPECT_TRUE(tous.Titre.empty());
  EXPECT_FALSE(TypeDefinitionsFiltre::Create({D(u"A", u".a"), D(u"B", u".b")}, false).TryContruireFiltreTous(tous));
  ASSERT_TRUE(TypeDefinitionsFiltre::Create({D(u"A", u".a"), D(u"B", u".b", u"G")}, true).TryContruireFiltreTous(tous));
  EXPECT_EQ(tous.Titre, u"Tous les fichiers (*.a;*.b)");
  EXPECT_EQ(tous.Extension, u"*.a;*.b");
  EXPECT_TRUE(tous.TitreRegroupement.empty());
}

TEST(FiltresDeFichiers, ExtensionMiseEnPremier) {
  auto extensions = [](const TypeDefinitionsFiltre& F) {
    String e;
    for (int32_t i = 0; i < F.NombreFiltres(); ++i) e += F.Get(i).Extension;
    return e;
  };
  TypeDefinitionsFiltre f = TypeDefinitionsFiltre::Create({D(u"T", u".txt"), D(u"P", u".png"), D(u"X", u".xml")}, false);
  f.MettreEnPremierLExtension(u".XML");
  EXPECT_EQ(extensions(f), u".xml.txt.png");
  f.MettreEnPremierLExtension(u".xml");
  EXPECT_EQ(extensions(f), u".xml.txt.png");
  f.MettreEnPremierLExtension(u".doc");
  EXPECT_EQ(extensions(f), u".xml.txt.png");
}

} // namespace QuorlinTest::I_GUISystemeFichiersTest
