// Association list from strings to 32-bit values, kept sorted by key (ordinal
// order of UTF-16 code units), with an optional reverse index by value.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TAssociationStringCardinal_BASE : public TObjetInterfacable {
  QL_CLASSE(TAssociationStringCardinal_BASE, TObjetInterfacable)
public:
  // AValeurNulle stands for "no value".  With AValeursPossedees, a value that
  // leaves the list for good is handed to LibererValeur.
  TAssociationStringCardinal_BASE(uint32_t AValeurNulle, bool ACleUnique, bool AValeursPossedees,
                                  bool ALookupInverse);
  // Unique keys, values not owned.
  TAssociationStringCardinal_BASE(uint32_t AValeurNulle, bool ALookupInverse)
      : TAssociationStringCardinal_BASE(AValeurNulle, true, false, ALookupInverse) {}
  ~TAssociationStringCardinal_BASE() override;

  // Adds the pair or changes the key's value; the null value removes the key.
  void SetValeur(const String& ACle, uint32_t AValeur);
  // The key's value, the null value when absent.
  uint32_t GetValeur(const String& ACle) const;
  void Vider();
  int32_t Nombre() const { return static_cast<int32_t>(FIndexCles.size()); }

protected:
  // A descendant that overrides this calls Vider in its own destructor: the
  // override is no longer reachable from this class's destructor.
  virtual void LibererValeur(uint32_t AValeur);

private:
  struct TPaire {
    String Cle;
    uint32_t Valeur;
  };
  int32_t ComparerCles(int32_t ASlotA, int32_t ASlotB) const;
  int32_t ComparerValeurs(int32_t ASlotA, int32_t ASlotB) const;
  // Position in the key index, or the insertion position (AFound false).
  int32_t ChercherCle(const String& ACle, bool& ATrouve) const;
  int32_t PositionDansIndexValeurs(int32_t ASlot) const;
  bool ValeurEncoreUtilisee(uint32_t AValeur) const;
  void AjouterA(int32_t APosition, const String& ACle, uint32_t AValeur);
  void SupprimerA(int32_t APosition);
  void ChangerA(int32_t APosition, uint32_t AValeur);
  void InsererDansIndexValeurs(int32_t ASlot);

  std::vector<TPaire> FPaires;
  std::vector<int32_t> FSlotsLibres;
  std::vector<int32_t> FIndexCles;
  std::vector<int32_t> FIndexValeurs;
  uint32_t FValeurNulle;
  bool FCleUnique;
  bool FValeursPossedees;
  bool FLookupInverse;
};

class TAssociationStringCardinal : public TAssociationStringCardinal_BASE {
  QL_CLASSE(TAssociationStringCardinal, TAssociationStringCardinal_BASE)
public:
  using TAssociationStringCardinal_BASE::TAssociationStringCardinal_BASE;
};

} // namespace Quorlin
