// A column as the column-customisation dialog sees it: names, flags, rank,
// and the columns a group column gathers; and their order in the dialog.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TGraphic;

struct TypeDescriptifColonne {
  String Nom;
  String LibelleCourt;
  String LibelleLong;
  String Hint;
  bool Visible = false;
  bool ToujoursVisible = false;
  bool Fixe = false;
  bool Cachee = false;
  bool Cumulable = false;
  bool Cumulee = false;
  bool AvecImgPaletteCouleur = false;
  bool FixedRight = false;
  bool EstAutogen = false;
  TGraphic* Image = nullptr;  // not owned
  TypeInfoChar InfoQuorFont;
  TColor Couleur = 0;
  int32_t Rang = 0;  // display rank
  int32_t IndexSurcolonne = 0;  // the group column it belongs to
  std::vector<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(const String& ANom, const String& ALibelleCourt, const String& ALibelleLong,
                                      const String& AHint, bool AVisible, bool AToujoursVisible, bool AFixe,
                                      int32_t ARang, int32_t AIndexSurcolonne);
  // A group column over its first column, named "Surcol_<its group index>".
  static TypeDescriptifColonne CreateSurcol(const String& ALibelle, const TypeDescriptifColonne& APremiereSouscolonne);
  // One more column under the group: the hints joined, the flags or-ed,
  // the names and titles joined too for a group made up automatically.
  void AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne);
};

class TUtilitaireDescriptifColonne {
public:
  TUtilitaireDescriptifColonne() = delete;
  // Columns fixed on the right last, then by rank, visible before hidden.
  // Not stable: equal entries come in no particular order.
  static void Trier(std::vector<TypeDescriptifColonne>& ADescriptifs);
};

} // namespace Quorlin
