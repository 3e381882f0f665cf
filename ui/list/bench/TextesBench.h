// What the list's benchmarks show: 100,000 records of 8 texts in a record
// table, in the order of their ranks, and the offscreen application they
// run in.
#pragma once

#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"
#include "platform/ihm/Application.h"
#include "tests/support/DureesBanc.h"

#include <cstdlib>

namespace QuorlinBench::TextesListe {

using namespace Quorlin;

// Fewer when the test command runs each benchmark once.
inline int KLignes() { return QuorlinTest::QuantiteBanc(100000, 2000); }
constexpr int KColonnes = 8;

inline void PreparerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

inline String Texte(int ALigne, int AColonne) {
  static const char16_t* mots[] = {u"Durand", u"Martin", u"Lefèvre", u"Moreau", u"Garnier", u"Roux", u"Fournier"};
  return String(mots[(ALigne + AColonne) % 7]) + u" " + IntToStr(ALigne) + u"." + IntToStr(AColonne);
}

struct TypeLigneBench {
  int32_t Rang = 0;
  String C0, C1, C2, C3, C4, C5, C6, C7;
};
QL_CHAMPS(TypeLigneBench, Rang, C0, C1, C2, C3, C4, C5, C6, C7)

class TTableBench : public TXi<TypeLigneBench> {
public:
  TIndexType<TypeLigneBench> ParRang = CreerIndex({u"Rang"}, true);
  TTableBench() {
    for (int i = 0; i < KLignes(); ++i)
      Ajouter(TypeLigneBench{i + 1, Texte(i, 0), Texte(i, 1), Texte(i, 2), Texte(i, 3), Texte(i, 4), Texte(i, 5),
                             Texte(i, 6), Texte(i, 7)});
  }
  const String& Cellule(uint32_t ANumero, int AColonne) const {
    static constexpr String TypeLigneBench::*champs[] = {&TypeLigneBench::C0, &TypeLigneBench::C1, &TypeLigneBench::C2,
                                                         &TypeLigneBench::C3, &TypeLigneBench::C4, &TypeLigneBench::C5,
                                                         &TypeLigneBench::C6, &TypeLigneBench::C7};
    return Donnees(ANumero).*champs[AColonne];
  }
};

// One table for every benchmark of the run.
inline TTableBench& Table() {
  static TTableBench t;
  return t;
}

} // namespace QuorlinBench::TextesListe
