// A lazy control: an object that belongs to a cell of a selection list and
// draws only once the list stops scrolling.  The list registers it when it
// receives it by message, tells it whether a scroll runs, and asks it to
// draw when the scroll has ended.  The console defines none of its own.
#pragma once

#include "platform/rtl/Classe.h"

#include <cstdint>

namespace Quorlin {

class TQuorlinListe;

class TControleParesseuxBase : public TObjet {
  QL_CLASSE(TControleParesseuxBase, TObjet)
public:
  // Once, when the list receives it (AParametre: the registration
  // message's parameter), before it is queued.
  virtual void Initialiser(TQuorlinListe* AListe, uintptr_t AParametre, bool AEnDefilement) = 0;
  virtual void SetEnDefilement(bool AEnDefilement) = 0;
  // Once the scroll has ended, when taken out of the queue.
  virtual void Dessiner() = 0;
  // Asked before Dessiner.
  virtual bool EstPret() = 0;
  virtual void Liberer() = 0;
};

} // namespace Quorlin
