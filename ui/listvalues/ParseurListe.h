// The type-ahead search of a list: what the user typed (a number, a date,
// a time, a duration, a number with its unit, or a text) is compared with
// the cells of the sort column, by value for numbers and dates, by text
// otherwise, a near miss tolerated, and the best row is chosen.
#pragma once

#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// The same value; the first larger value; (never produced); the first
// larger value of a value-with-unit column; a text that starts with the
// search; a near miss on the first differing character; the fallback.
QL_ENUMERATION(TypeMethodeParseur, apValeur, apValeurPresque, apValeurTexte, apValeurTextePresque, apStartsWith, apOrd,
               apPire)

struct TMatchParse {
  TypeMethodeParseur Methode = TypeMethodeParseur::apPire;
  // 4 for exact, starts-with and near-miss texts, 3 for the first larger
  // value, 1 for the fallback.
  uint8_t Ponderation = 0;
  int32_t Index = -1;  // grid row of the cell (its FCellPos.Y); -1 none
  // Value or character-code difference, or a row count; never negative.
  double Distance = 0;
  // Near misses: the 1-based position of the first differing character.
  int32_t Profondeur = 0;
  // The search sorts before the cell.
  bool Avant = true;
  TypeDrawCell TypeCell = TypeDrawCell::dwDefault;
};

class TParseurListe {
public:
  // ACellules: the column's cells in display order, each with its grid row
  // in FCellPos.Y; their search texts are computed (and kept) on the way.
  // Never raises, whatever was typed.
  static TMatchParse Parser(const String& AChaine, const std::vector<TypeInfosCell>& ACellules,
                            TypeDrawCell ATypeColonne);

private:
  explicit TParseurListe(size_t ANombreCellules) : FNombreCellules(ANombreCellules) {}
  TMatchParse Executer(const String& AChaine, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell ATypeColonne);
  // At most one candidate per method: a deeper, nearer or later one
  // replaces it.
  void AjouterMatch(TypeMethodeParseur AMethode, uint8_t APonderation, int32_t AIndex, TypeDrawCell ATypeCell,
                    double ADistance, int32_t AProfondeur, bool AAvant);
  // True only when the cell's text starts with the search.
  bool ComparerTexte(int32_t AIndex, TypeDrawCell ATypeCell, const String& ATexteCellule, const String& ARecherche,
                     uint8_t APonderation, bool AAvecOrd);
  bool AvecPoids(uint8_t APonderation) const;

  std::vector<TMatchParse> FMatches;
  size_t FNombreCellules;
};

} // namespace Quorlin
