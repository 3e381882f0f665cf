/*
 * Builds the column descriptions, gathers columns under a group and sorts them. A group starts
 * from its first column through CreateSurcol, then AjouterSouscolonne merges each further column
 * into it and keeps a copy in Souscolonnes. Trier works on one vector only and does not go down
 * into the sub-columns.
 */
#include "ui/listvalues/Type_DescriptifColonne.h"

#include "platform/rtl/Format.h"

#include <algorithm>

namespace Quorlin {

TypeDescriptifColonne TypeDescriptifColonne::Create(const String& ANom, const String& ALibelleCourt,
                                                    const String& ALibelleLong, const String& AHint, bool AVisible,
                                                    bool AToujoursVisible, bool AFixe, int32_t ARang,
                                                    int32_t AIndexSurcolonne) {
  TypeDescriptifColonne d;
  d.Nom = ANom;
  d.LibelleCourt = ALibelleCourt;
  d.LibelleLong = ALibelleLong;
  d.Hint = AHint;
  d.Visible = AVisible;
  d.ToujoursVisible = AToujoursVisible;
  d.Fixe = AFixe;
  d.Rang = ARang;
  d.IndexSurcolonne = AIndexSurcolonne;
  // clNone is set explicitly because the member's own initial value is 0, not clNone.
  d.Couleur = clNone;
  d.InfoQuorFont = TypeInfoChar::Empty();
  return d;
}

TypeDescriptifColonne TypeDescriptifColonne::CreateSurcol(const String& ALibelle,
                                                          const TypeDescriptifColonne& APremiereSouscolonne) {
  TypeDescriptifColonne d;
  // The name comes from the group index, not from the label: index 3 gives "Surcol_3".
  d.Nom = Format(u"Surcol_%d", {APremiereSouscolonne.IndexSurcolonne});
  d.LibelleCourt = ALibelle;
  d.LibelleLong = ALibelle;
  d.Hint = APremiereSouscolonne.Hint;
  // The flags start from the first column so that the later merging with "or" includes it. Cachee,
  // FixedRight, EstAutogen and Image are not taken over and keep their initial values.
  d.Visible = APremiereSouscolonne.Visible;
  d.ToujoursVisible = APremiereSouscolonne.ToujoursVisible;
  d.Fixe = APremiereSouscolonne.Fixe;
  d.Cumulable = APremiereSouscolonne.Cumulable;
  d.Cumulee = APremiereSouscolonne.Cumulee;
  d.Rang = APremiereSouscolonne.Rang;
  d.IndexSurcolonne = APremiereSouscolonne.IndexSurcolonne;
  d.Couleur = clNone;
  d.InfoQuorFont = TypeInfoChar::Empty();
  d.Souscolonnes = {APremiereSouscolonne};
  return d;
}

// Rang and IndexSurcolonne stay those of the first column. Hints "A" and "B" become "A / B", and a
// third column "C" makes "A / B / C".
void TypeDescriptifColonne::AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne) {
  auto joindre = [](const String& A, const String& B) { return Format(u"%s / %s", {A, B}); };
  if (EstAutogen) {
    Nom = joindre(Nom, ASouscolonne.Nom);
    LibelleCourt = joindre(LibelleCourt, ASouscolonne.LibelleCourt);
    LibelleLong = joindre(LibelleLong, ASouscolonne.LibelleLong);
  }
  Hint = joindre(Hint, ASouscolonne.Hint);
  Visible = Visible || ASouscolonne.Visible;
  ToujoursVisible = ToujoursVisible || ASouscolonne.ToujoursVisible;
  Fixe = Fixe || ASouscolonne.Fixe;
  Cumulable = Cumulable || ASouscolonne.Cumulable;
  Cumulee = Cumulee || ASouscolonne.Cumulee;
  Souscolonnes.push_back(ASouscolonne);
}

void TUtilitaireDescriptifColonne::Trier(std::vector<TypeDescriptifColonne>& ADescriptifs) {
  if (ADescriptifs.size() < 2) return;
  std::sort(ADescriptifs.begin(), ADescriptifs.end(), [](const TypeDescriptifColonne& A, const TypeDescriptifColonne& B) {
    // When the two differ, A goes first exactly when B is the one fixed on the right.
    if (A.FixedRight != B.FixedRight) return B.FixedRight;
    if (A.Rang != B.Rang) return A.Rang < B.Rang;
    // Two equal entries compare false both ways, as std::sort requires; "or equal" here would
    // break its ordering rule.
    return A.Visible && !B.Visible;
  });
}

} // namespace Quorlin
