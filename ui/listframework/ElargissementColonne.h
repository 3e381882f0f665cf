// The spare width of a list shared among some of its columns: a screen
// names the columns that may grow, each with a weight and an optional cap
// (the most it may gain in one sharing), and Elargir adds each one's share.
// The column with the smallest cap per unit of weight is served first, so
// that what a capped column cannot take goes to the following ones; the
// last uncapped column takes all that is left.  A negative space shrinks
// the columns by their shares; caps only limit what a column gains.
#pragma once

#include "platform/rtl/Chaine.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TQuorlinListe;

class TTableElargissementsColonnes {
public:
  struct TypeElargissementColonne {
    String Nom;
    int32_t Coeff = 0;
    int32_t Maximum = 0;  // 0: no cap
    double Priorite = 0;  // Maximum / Coeff, +infinity without a cap
  };

  // What Elargir needs of a list: whether a named column is shown, its
  // width, and setting it.
  struct TypeAccesColonnes {
    std::function<bool(const String&)> EstAffichee;
    std::function<int32_t(const String&)> Largeur;
    std::function<void(const String&, int32_t)> SetLargeur;
  };

  TTableElargissementsColonnes() { Clear(); }

  void Clear();
  // A weight of 0 adds nothing; a name given twice makes two rules.
  void DefinirElargissement(const String& ANomColonne, int32_t ACoefficient, int32_t AMaximum);
  // The pixels actually added (negative when the columns shrank).
  int32_t Elargir(TQuorlinListe* AListe, int32_t AEspaceDisponible);
  int32_t Elargir(const TypeAccesColonnes& AListe, int32_t AEspaceDisponible);

  int32_t Count() const { return FCount; }
  const TypeElargissementColonne& Regle(int32_t AIndice) const { return FColonnes.at(size_t(AIndice)); }

private:
  int32_t FCount = 0;
  std::vector<TypeElargissementColonne> FColonnes;
};

} // namespace Quorlin
