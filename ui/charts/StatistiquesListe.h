// The statistics engine of the lists: one statistics line per numeric cell
// with a count per kind, the five functions (minimum, maximum, sum,
// average, count) of a kind, and the cells grouped by value (ranges,
// years, months, days, hours, minutes, initials), by decreasing value and
// coloured from the statistics palette, each group knowing its cells so
// that a figure leads back to them.  The lists reach it through
// MoteurStatistiquesListe (ui/list/I_GenerationStatistiquesListe.h), which
// InstallerStatistiquesListe sets with the two chart views.  It never
// draws.
#pragma once

#include "ui/list/I_GenerationStatistiquesListe.h"

#include <array>

namespace Quorlin {

// The statistics palette, by group or series number modulo 10.
inline constexpr std::array<TColor, 10> cPaletteStatistiques{0xC0DCC0, 0xFF6666, 0x66FFFF, 0x9966FF, 0x33CC99,
                                                              0xFF9966, 0x66CCFF, 0xFFCC66, 0x6699FF, 0xFFFF66};

// The kinds that enter the statistics, those summed as days, hours and
// minutes, those counted as texts, and those whose groups add values.
bool EstGenreStatistique(TypeDrawCell AGenre);
bool EstGenreHoraire(TypeDrawCell AGenre);
bool EstGenreTextuel(TypeDrawCell AGenre);
bool EstGenreSommeParGroupe(TypeDrawCell AGenre);

// The order of the groups, by their keys: decreasing value, exactly.
class TDoubleComparer {
public:
  static TDoubleComparer CreateDico(const TDictionnaireOrdonne<TGroupedValues>& ADico) {
    return TDoubleComparer(ADico);
  }
  // -1, 0 or 1; the keys are the dictionary's.
  int32_t Compare(const String& ALeft, const String& ARight) const;

private:
  explicit TDoubleComparer(const TDictionnaireOrdonne<TGroupedValues>& ADico) : FDico(&ADico) {}
  const TDictionnaireOrdonne<TGroupedValues>* FDico;  // not owned
};

class TMoteurStatistiquesListe : public TImplemente<TObjetInterfacable, IMoteurStatistiquesListe> {
  QL_CLASSE(TMoteurStatistiquesListe, TObjetInterfacable)
public:
  // Level 0 keeps the level-0 cells only, in every pass.
  void Generer(TGenStatsObject& AStats) override;
  // Amounts add up in ten-thousandths, exactly.
  bool CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
                              TFuncResult& AResult) override;
};

class TQLComboBox;

// The statistics pages' list of columns: each by its long title (its
// number from 1 when it has none); the index of the item of the column
// named ANomTri (the last such), 0 when none.
int32_t RemplirComboColonnesStatistiques(TQLComboBox& ACombo, const std::vector<TAbstractInfoColonneBase*>& AColonnes,
                                         const String& ANomTri);

// Whether the list still has the column: the pages keep the columns they
// were given, and a list that is gone has none.
bool ColonneStatistiquesVivante(IDataSourceListe* ASource, const TAbstractInfoColonneBase* AColonne);

// The engine and the pie and chart views, for every list of the process.
void InstallerStatistiquesListe();

} // namespace Quorlin
