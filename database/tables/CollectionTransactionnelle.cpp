#include "database/tables/CollectionTransactionnelle.h"

namespace Quorlin {

void TCollection_Transactionnelle_Cardinal::AppliquerOperation(TypeGenreRollback AGenre,
                                                               TypeOpRollback* AOperation) {
  const int32_t indice = AOperation->Indice();
  const uint32_t valeur = AOperation->Valeur<uint32_t>();
  switch (AGenre) {
  case TypeGenreRollback::opInsert: Inserer(indice, valeur); break;
  case TypeGenreRollback::opDel: Extraire(indice); break;
  case TypeGenreRollback::opMove: Deplacer(indice, static_cast<int32_t>(valeur)); break;
  case TypeGenreRollback::opSet: Ecrire(indice, valeur); break;
  case TypeGenreRollback::opRestore: break;
  }
}

bool TEnsemble_Transactionnel::Rechercher(uint32_t AValeur, int32_t& AIndice) const {
  int32_t bas = 0, haut = FNbElements - 1;
  while (bas <= haut) {
    const int32_t milieu = (bas + haut) / 2;
    const uint32_t v = FElements[milieu];
    if (v < AValeur)
      bas = milieu + 1;
    else if (v > AValeur)
      haut = milieu - 1;
    else {
      AIndice = milieu;
      return true;
    }
  }
  AIndice = bas;
  return false;
}

bool TEnsemble_Transactionnel::Ajouter(uint32_t AValeur) {
  int32_t indice;
  if (Rechercher(AValeur, indice)) return false;
  Inserer(indice, AValeur);
  return true;
}

bool TEnsemble_Transactionnel::Retirer(uint32_t AValeur) {
  if (FNbElements == 0) return false;
  int32_t indice;
  if (!Rechercher(AValeur, indice)) return false;
  Extraire(indice);
  return true;
}

} // namespace Quorlin
