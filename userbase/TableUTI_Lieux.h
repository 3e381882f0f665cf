// The places users refer to: countries, regions and cities.  The three tables
// are independent of one another; each is looked up by name (and a country
// by its nationality word), names compared case ignored, accents kept.
#pragma once

#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

struct TypePaysBU {
  uint32_t Ident = 0;
  String Code;  // free, neither indexed nor checked
  String Nom;
  String Nationalite;
};
QL_CHAMPS(TypePaysBU, Ident, Code, Nom, Nationalite)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypePaysBU& ANouveau, const TypePaysBU* AActuel);

struct TypeRegionBU {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeRegionBU, Ident, Nom)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeRegionBU& ANouveau, const TypeRegionBU* AActuel);

struct TypeVilleBU {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeVilleBU, Ident, Nom)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeVilleBU& ANouveau, const TypeVilleBU* AActuel);

class TXiPaysBU_Base : public TXiBaseUti<TypePaysBU> {
  QL_CLASSE(TXiPaysBU_Base, TXiBaseUti<TypePaysBU>)
public:
  uint32_t NumeroParNom(const String& ANom) const;
  uint32_t NumeroParNationalite(const String& ANationalite) const;

protected:
  TIndexType<TypePaysBU> FIndexNom = this->CreerIndex({u"Nom"}, true);
  TIndexType<TypePaysBU> FIndexNationalite = this->CreerIndex({u"Nationalite"}, true);
};

class TXiPaysBU : public TXiPaysBU_Base {
  QL_CLASSE(TXiPaysBU, TXiPaysBU_Base)
};

// Regions and cities share one shape.
template <class T> class TXiLieuNomme_Base : public TXiBaseUti<T> {
  QL_CLASSE(TXiLieuNomme_Base, TXiBaseUti<T>)
public:
  uint32_t NumeroParNom(const String& ANom) const {
    T cle;
    cle.Nom = ANom;
    return FIndexNom.ChercherNumero(cle);
  }

protected:
  TIndexType<T> FIndexNom = this->CreerIndex({u"Nom"}, true);
};

class TXiRegionBU_Base : public TXiLieuNomme_Base<TypeRegionBU> {
  QL_CLASSE(TXiRegionBU_Base, TXiLieuNomme_Base<TypeRegionBU>)
};
class TXiRegionBU : public TXiRegionBU_Base {
  QL_CLASSE(TXiRegionBU, TXiRegionBU_Base)
};

class TXiVilleBU_Base : public TXiLieuNomme_Base<TypeVilleBU> {
  QL_CLASSE(TXiVilleBU_Base, TXiLieuNomme_Base<TypeVilleBU>)
};
class TXiVilleBU : public TXiVilleBU_Base {
  QL_CLASSE(TXiVilleBU, TXiVilleBU_Base)
};

} // namespace Quorlin
