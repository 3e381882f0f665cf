/*
 * Builds the filter string of a file dialog from a list of file types. ConstruireChaineFiltre
 * writes the entry for all types first, then the types in list order, each group's entry standing
 * just before its first type. Patterns come from ListeExtensions, which works on pointers so that
 * the whole list and a single group share the same code. MettreEnPremierLExtension changes the
 * list itself, so it has to be called before the string is built.
 */
#include "ui/base/I_GUISystemeFichiers.h"

#include "platform/rtl/Format.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

// "*.xml;*.txt" for the types of the range.
String ListeExtensions(const std::vector<const TypeDefinitionFiltre*>& ADefinitions) {
  // An extension listed by two types appears twice; an empty list gives an empty string.
  String e;
  for (const TypeDefinitionFiltre* d : ADefinitions) {
    if (!e.empty()) e += u';';
    e += u"*" + d->Extension;
  }
  return e;
}

// The pointers aim into ADefinitions and hold only while that vector lives and is not resized.
std::vector<const TypeDefinitionFiltre*> Toutes(const std::vector<TypeDefinitionFiltre>& ADefinitions) {
  std::vector<const TypeDefinitionFiltre*> t;
  for (const TypeDefinitionFiltre& d : ADefinitions) t.push_back(&d);
  return t;
}

} // namespace

TypeDefinitionFiltre TypeDefinitionFiltre::Create(const String& ATitre, const String& AExtension,
                                                  const String& ATitreRegroupement) {
  TypeDefinitionFiltre d;
  d.Init(ATitre, AExtension, ATitreRegroupement);
  return d;
}

void TypeDefinitionFiltre::Init(const String& ATitre, const String& AExtension, const String& ATitreRegroupement) {
  Titre = ATitre;
  Extension = AExtension;
  TitreRegroupement = ATitreRegroupement;
}

TypeDefinitionsFiltre TypeDefinitionsFiltre::Create(std::vector<TypeDefinitionFiltre> ADefinitions, bool AAvecFiltreTous) {
  TypeDefinitionsFiltre d;
  d.FDefinitions = std::move(ADefinitions);
  d.FAvecFiltreTous = AAvecFiltreTous;
  return d;
}

bool TypeDefinitionsFiltre::TryContruireFiltreTous(TypeDefinitionFiltre& ADefinition) const {
  // With a single type the entry would repeat it, so two are needed. The output is reset here, so
  // a caller never keeps an old value after False.
  if (!FAvecFiltreTous || FDefinitions.size() < 2) {
    ADefinition = TypeDefinitionFiltre{};
    return false;
  }
  const String e = ListeExtensions(Toutes(FDefinitions));
  ADefinition = TypeDefinitionFiltre::Create(Format(u"%s (%s)", {Res(I_GUISystemeFichiers_RS_FiltreTous), e}), e, u"");
  return true;
}

String TypeDefinitionsFiltre::ConstruireChaineFiltre() const {
  String filtre;
  if (FAvecFiltreTous && FDefinitions.size() >= 2) {
    const String e = ListeExtensions(Toutes(FDefinitions));
    filtre += Format(u"%s (%s)|%s|", {Res(I_GUISystemeFichiers_RS_FiltreTous), e, e});
  }
  // Remembers the groups already written; insert answers true at the first sight of a title only.
  // Types .xml and .txt titled X and T, both in group G, give "G (*.xml;*.txt)|*.xml;*.txt|X
  // (*.xml)|*.xml|T (*.txt)|*.txt".
  std::set<String> groupesVus;
  for (size_t i = 0; i < FDefinitions.size(); ++i) {
    const TypeDefinitionFiltre& d = FDefinitions[i];
    if (!d.TitreRegroupement.empty() && groupesVus.insert(d.TitreRegroupement).second) {
      // The group, once, before its first type: every type of it from here on.
      std::vector<const TypeDefinitionFiltre*> groupe;
      for (size_t j = i; j < FDefinitions.size(); ++j)
        if (FDefinitions[j].TitreRegroupement == d.TitreRegroupement) groupe.push_back(&FDefinitions[j]);
      const String e = ListeExtensions(groupe);
      filtre += Format(u"%s (%s)|%s|", {d.TitreRegroupement, e, e});
    }
    filtre += Format(u"%s (*%s)|*%s", {d.Titre, d.Extension, d.Extension});
    // The entries above end with their own separator because a type always follows them; the last
    // type gets none.
    if (i + 1 < FDefinitions.size()) filtre += u'|';
  }
  return filtre;
}

void TypeDefinitionsFiltre::MettreEnPremierLExtension(const String& AExtension) {
  const String cherchee = AnsiUpperCase(AExtension);
  auto it = std::find_if(FDefinitions.begin(), FDefinitions.end(),
                         [&](const TypeDefinitionFiltre& d) { return AnsiUpperCase(d.Extension) == cherchee; });
  if (it == FDefinitions.end() || it == FDefinitions.begin()) return;
  // Only the found type moves, the others keep their order: .a, .b, .c with .c asked for becomes
  // .c, .a, .b.
  std::rotate(FDefinitions.begin(), it, it + 1);
}

} // namespace Quorlin
