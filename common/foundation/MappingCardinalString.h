// Mapping from 32-bit values to strings with sorted iteration by key or by
// value.  Copies of a mapping share their arrays until one of them changes, and
// an iterator walks the arrays as they were when it was made.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

class TIterateurMappingClef;
class TITerateurMappingValeur;

struct _TEMPLATE_MAPPING {
  struct TAssoc {
    uint32_t Cle;
    String Valeur;
  };
  using _TAB_ASSOCS = std::vector<TAssoc>;

  struct TDonnees {
    _TAB_ASSOCS Assocs;
    std::vector<int32_t> Trous;
    std::vector<int32_t> IndexParCle;
    std::vector<int32_t> IndexParValeur;  // only with AvecLookupInverse
  };

  _TEMPLATE_MAPPING() : _TEMPLATE_MAPPING(false) {}
  explicit _TEMPLATE_MAPPING(bool AAvecLookupInverse) { Init(AAvecLookupInverse); }
  static _TEMPLATE_MAPPING Create(bool AAvecLookupInverse) { return _TEMPLATE_MAPPING(AAvecLookupInverse); }

  void Init(bool AAvecLookupInverse);
  // Empties the pairs (the storage is kept).
  void Clear();
  void SetValue(uint32_t ACle, const String& AValeur);
  // The key's value, or an empty string.
  String GetValue(uint32_t ACle) const;
  bool TryGetValue(uint32_t ACle, String& AValeur) const;
  bool HasKey(uint32_t ACle) const;
  bool DelKey(uint32_t ACle);
  int32_t Count() const { return NbAssocsIndexees(); }
  int32_t NbAssocs() const { return FDonnees ? static_cast<int32_t>(FDonnees->Assocs.size()) : 0; }
  int32_t NbAssocsIndexees() const { return FDonnees ? static_cast<int32_t>(FDonnees->IndexParCle.size()) : 0; }
  bool AvecLookupInverse() const { return FAvecLookupInverse; }

  // Keys or values in the order of the chosen index, backwards with AReverse;
  // the caller owns the iterator.
  std::unique_ptr<TIterateurMappingClef> Keys(bool ATriParValeur, bool AReverse) const;
  std::unique_ptr<TITerateurMappingValeur> Values(bool ATriParValeur, bool AReverse) const;

  const std::shared_ptr<TDonnees>& Donnees() const { return FDonnees; }

private:
  // Copies the shared arrays before a change.
  TDonnees& PourEcriture();
  int32_t ChercherCle(uint32_t ACle, bool& ATrouve) const;
  void InsererParValeur(TDonnees& D, int32_t ASlot);
  void RetirerParValeur(TDonnees& D, int32_t ASlot);

  std::shared_ptr<TDonnees> FDonnees;
  bool FAvecLookupInverse = false;
};

class TIterateurMapping {
public:
  TIterateurMapping(const _TEMPLATE_MAPPING& AMapping, bool ATriParValeur, bool AReverse);
  virtual ~TIterateurMapping() = default;
  bool MoveNext();

protected:
  const _TEMPLATE_MAPPING::TAssoc& AssocCourante() const;

private:
  std::shared_ptr<_TEMPLATE_MAPPING::TDonnees> FDonnees;
  const std::vector<int32_t>* FIndex;
  bool FReverse;
  int32_t FPosition;
  int32_t FDernierePosition;
};

class TIterateurMappingClef : public TIterateurMapping {
public:
  using TIterateurMapping::TIterateurMapping;
  uint32_t Current() const { return AssocCourante().Cle; }
  TIterateurMappingClef& GetEnumerator() { return *this; }
};

class TITerateurMappingValeur : public TIterateurMapping {
public:
  using TIterateurMapping::TIterateurMapping;
  const String& Current() const { return AssocCourante().Valeur; }
  TITerateurMappingValeur& GetEnumerator() { return *this; }
};

} // namespace Quorlin
