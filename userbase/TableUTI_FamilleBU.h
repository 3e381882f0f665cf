// Families classify users and user groups: a family is divided into
// sub-families, and a relation puts one user or one group into one
// sub-family of one family.  The display queries give their names.
#pragma once

#include "userbase/Types_BaseUtilisateurs.h"
#include "platform/rtl/Guid.h"

namespace Quorlin {

struct TypeFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID;
  String Nom;
  TypeGenresFamillesBU GenresFamilles;  // the kinds of element the family accepts
};
QL_CHAMPS(TypeFamilleBU, Ident, GUID, Nom, GenresFamilles)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeFamilleBU& ANouveau, const TypeFamilleBU* AActuel);

struct TypeSousFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID;
  String Nom;
  uint32_t NumeroFamille = 0;
};
QL_CHAMPS(TypeSousFamilleBU, Ident, GUID, Nom, NumeroFamille)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeSousFamilleBU& ANouveau, const TypeSousFamilleBU* AActuel);

struct TypeRelationFamilleBU {
  uint32_t Ident = 0;
  TypeGenreFamilleBU GenreElement = TypeGenreFamilleBU::GFBU_Utilisateur;
  uint32_t NumeroElement = 0;  // a user or a group, by GenreElement
  uint32_t NumeroFamille = 0;
  uint32_t NumeroSousFamille = 0;
};
QL_CHAMPS(TypeRelationFamilleBU, Ident, GenreElement, NumeroElement, NumeroFamille, NumeroSousFamille)

class TXiFamilleBU_Base : public TXiBaseUti<TypeFamilleBU> {
  QL_CLASSE(TXiFamilleBU_Base, TXiBaseUti<TypeFamilleBU>)
protected:
  TIndexType<TypeFamilleBU> FIndexGUID = CreerIndex({u"GUID"}, true);
  TIndexType<TypeFamilleBU> FIndexNom = CreerIndex({u"Nom"}, true);
};

class TXiFamilleBU : public TXiFamilleBU_Base {
  QL_CLASSE(TXiFamilleBU, TXiFamilleBU_Base)
public:
  // The families accepting that kind, in name order.
  std::vector<uint32_t> GetFamillesDeGenre(TypeGenreFamilleBU AGenre) const;
  int32_t NbFamillesDeGenre(TypeGenreFamilleBU AGenre) const {
    return static_cast<int32_t>(GetFamillesDeGenre(AGenre).size());
  }
  uint32_t NumeroParNom(const String& ANom) const;
  uint32_t NumeroParGUID(const TGUID& AGUID) const;
};

class TXiSousFamilleBU_Base : public TXiBaseUti<TypeSousFamilleBU> {
  QL_CLASSE(TXiSousFamilleBU_Base, TXiBaseUti<TypeSousFamilleBU>)
public:
  explicit TXiSousFamilleBU_Base(TXiFamilleBU* AFamilles) : FTableFamilles(AFamilles) {}

  void DeclarerReferencements() override;

  uint32_t NumeroParFamilleEtNom(uint32_t ANumeroFamille, const String& ANom) const;
  uint32_t NumeroParGUID(const TGUID& AGUID) const;
  // By name.
  std::vector<uint32_t> NumerosDeFamille(uint32_t ANumeroFamille) const;
  // 0 for a missing sub-family.
  uint32_t NumeroFamilleDe(uint32_t ANumeroSousFamille) const;
  // The existing ones among the numbers, by family then name, repeats kept.
  std::vector<uint32_t> TrierParFamilleEtNom(const std::vector<uint32_t>& ANumeros) const {
    return FIndexFamilleNom->TrierNumeros(ANumeros, false);
  }

protected:
  TXiFamilleBU* FTableFamilles;
  TIndexType<TypeSousFamilleBU> FIndexFamilleNom = CreerIndex({u"NumeroFamille", u"Nom"}, true);
  TIndexType<TypeSousFamilleBU> FIndexGUID = CreerIndex({u"GUID"}, true);
};

class TXiSousFamilleBU : public TXiSousFamilleBU_Base {
  QL_CLASSE(TXiSousFamilleBU, TXiSousFamilleBU_Base)
public:
  using TXiSousFamilleBU_Base::TXiSousFamilleBU_Base;
};

class TXiGroupeUtilisateurs;
class TXiUtilisateur;

class TXiRelationFamilleBU_Base : public TXiBaseUti<TypeRelationFamilleBU> {
  QL_CLASSE(TXiRelationFamilleBU_Base, TXiBaseUti<TypeRelationFamilleBU>)
public:
  TXiRelationFamilleBU_Base(TXiFamilleBU* AFamilles, TXiGroupeUtilisateurs* AGroupes,
                            TXiSousFamilleBU* ASousFamilles, TXiUtilisateur* AUtilisateurs)
      : FTableFamilles(AFamilles), FTableGroupes(AGroupes), FTableSousFamilles(ASousFamilles),
        FTableUtilisateurs(AUtilisateurs) {}

  // The element by genre: the base associates each genre with its table.
  void DeclarerReferencements() override;

  uint32_t NumeroRelation(TypeGenreFamilleBU AGenreElement, uint32_t ANumeroElement, uint32_t ANumeroFamille,
                          uint32_t ANumeroSousFamille) const;
  std::vector<uint32_t> NumerosParFamille(uint32_t ANumeroFamille) const;
  std::vector<uint32_t> NumerosParElement(uint32_t ANumeroElement, TypeGenreFamilleBU AGenreElement) const;
  std::vector<uint32_t> NumerosParSousFamille(uint32_t ANumeroSousFamille) const;
  std::vector<uint32_t> NumerosParFamilleEtGenre(uint32_t ANumeroFamille, TypeGenreFamilleBU AGenreElement) const;

protected:
  TXiFamilleBU* FTableFamilles;
  TXiGroupeUtilisateurs* FTableGroupes;
  TXiSousFamilleBU* FTableSousFamilles;
  TXiUtilisateur* FTableUtilisateurs;
  TIndexType<TypeRelationFamilleBU> FIndexElement =
      CreerIndex({u"GenreElement", u"NumeroElement", u"NumeroFamille", u"NumeroSousFamille"}, true);
  TIndexType<TypeRelationFamilleBU> FIndexFamilleGenre = CreerIndex({u"NumeroFamille", u"GenreElement"}, false);
  TIndexType<TypeRelationFamilleBU> FIndexSousFamille = CreerIndex({u"NumeroSousFamille"}, false);
};

class TXiRelationFamilleBU : public TXiRelationFamilleBU_Base {
  QL_CLASSE(TXiRelationFamilleBU, TXiRelationFamilleBU_Base)
public:
  using TXiRelationFamilleBU_Base::TXiRelationFamilleBU_Base;
};

// Names of families and sub-families for the lists and pickers.
class TRequetesVisuFamilleBU : public TRequetesXi {
  QL_CLASSE(TRequetesVisuFamilleBU, TRequetesXi)
public:
  TRequetesVisuFamilleBU(TXiFamilleBU* AFamilles, TXiSousFamilleBU* ASousFamilles, TXiRelationFamilleBU* ARelations)
      : TableFamilles(AFamilles), TableSousFamilles(ASousFamilles), TableRelations(ARelations) {}

  // Empty for a missing article.
  String NomFamille(uint32_t ANumeroFamille) const;
  String NomSousFamille(uint32_t ANumeroSousFamille) const;
  // The names of the existing ones, by family then name, joined with ", ".
  String NomsSousFamilles(const std::vector<uint32_t>& ANumeros) const;

  TXiFamilleBU* TableFamilles;
  TXiSousFamilleBU* TableSousFamilles;
  TXiRelationFamilleBU* TableRelations;
};

} // namespace Quorlin
