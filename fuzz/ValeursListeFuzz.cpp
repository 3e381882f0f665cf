// What a user types into a list: the cell inferred from any text (a
// number, a fraction, a date, a time, a number with its unit, hours and
// minutes, else a text) and its texts in every mode; then the type-ahead
// parser reading that text against fixed columns of every kind it compares
// by.  The input is UTF-16 text, two bytes a unit, lone surrogates and
// all; in a French locale.  Nothing may raise or crash; a non-empty text
// always gives a description, and the row found is one of the column's.
#include "common/foundation/Times.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Chaine.h"
#include "ui/listvalues/ParseurListe.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Quorlin;

namespace {

struct TColonneFuzz {
  TypeDrawCell Genre;
  std::vector<TypeInfosCell> Cellules;
};

std::vector<TColonneFuzz> ColonnesFuzz() {
  std::vector<TColonneFuzz> colonnes;
  auto ajouter = [&](TypeDrawCell AGenre, size_t ANombre, auto ACreer) {
    TColonneFuzz c{AGenre, std::vector<TypeInfosCell>(ANombre)};
    for (size_t i = 0; i < ANombre; ++i) {
      ACreer(c.Cellules[i], i);
      c.Cellules[i].FCellPos = {0, int32_t(i + 1)};
    }
    colonnes.push_back(std::move(c));
  };
  using Z = TypeAffichageZero;
  ajouter(TypeDrawCell::dwNombre, 4, [](TypeInfosCell& c, size_t i) { c.CreateNombre(-5 + 7.5 * i, 1, Z::azDefaut, true); });
  ajouter(TypeDrawCell::dwDate, 3, [](TypeInfosCell& c, size_t i) {
    c.CreateDate(ComposerDate(2024, 3, int32_t(5 + 10 * i)), {TypeOptionDateTimeFormat::dfAnnee4Digits});
  });
  ajouter(TypeDrawCell::dwDuree, 3, [](TypeInfosCell& c, size_t i) { c.CreateDuree(0.25 * i, nullptr, Z::azVide); });
  ajouter(TypeDrawCell::dwValTexte, 3, [](TypeInfosCell& c, size_t i) {
    const char16_t* unites[] = {u"kg", u"g", u"Kg"};
    c.CreateValTexte(2.0 + i, unites[i], u"", 1, Z::azDefaut);
  });
  ajouter(TypeDrawCell::dwTexte, 4, [](TypeInfosCell& c, size_t i) {
    const char16_t* textes[] = {u"Dupont", u"Élève", u"durand", u"Zoé"};
    c.CreateStd(textes[i]);
  });
  return colonnes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  static const std::vector<TColonneFuzz> colonnes = (ForcerLocaleFormats(u"fr_FR"), ColonnesFuzz());
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte += char16_t(AData[i] | (AData[i + 1] << 8));

  TypeInfosCell cellule;
  cellule.CreateDepuisTexte(texte);
  if (!texte.empty() && !cellule.Initialized()) __builtin_trap();
  for (TypeInfoCellExport mode : {TypeInfoCellExport::iceDefault, TypeInfoCellExport::iceStat,
                                  TypeInfoCellExport::iceParseur, TypeInfoCellExport::iceCsv}) {
    const TypeInfosCell copie = cellule;
    copie.ToString(mode);
  }
  cellule.ToHint();
  cellule.GetStatDouble();

  for (const TColonneFuzz& colonne : colonnes) {
    const TMatchParse m = TParseurListe::Parser(texte, colonne.Cellules, colonne.Genre);
    if (m.Index != -1 && (m.Index < 1 || size_t(m.Index) > colonne.Cellules.size())) __builtin_trap();
    if (m.Distance < 0) __builtin_trap();
  }
  return 0;
}
