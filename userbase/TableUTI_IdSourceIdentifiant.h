// The identifiers users have at outside identity sources, so that a login
// coming from a source finds its user.  Identifiers are kept scrambled and
// compared case and accents aside.
#pragma once

#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

struct TypeIdSourceIdentifiant {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = TypeSrcIdentifiant::SI_WsFed;
  TypeLoginOffusque Identifiant;
};
QL_CHAMPS(TypeIdSourceIdentifiant, Ident, NumeroUtilisateur, SourceIdentifiant, Identifiant)

class TXiIdSourceIdentifiant_Base : public TXiBaseUti<TypeIdSourceIdentifiant> {
  QL_CLASSE(TXiIdSourceIdentifiant_Base, TXiBaseUti<TypeIdSourceIdentifiant>)
public:
  explicit TXiIdSourceIdentifiant_Base(TXiUtilisateur* AUtilisateurs);
  void DeclarerReferencements() override;

protected:
  TXiUtilisateur* TableUtilisateurs;
  TIndexType<TypeIdSourceIdentifiant> FIndexSource;
  TIndexType<TypeIdSourceIdentifiant> FIndexUtilisateur;
};

class TXiIdSourceIdentifiant : public TXiIdSourceIdentifiant_Base {
  QL_CLASSE(TXiIdSourceIdentifiant, TXiIdSourceIdentifiant_Base)
public:
  using TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base;

  uint32_t NumeroParSourceEtIdentifiant(TypeSrcIdentifiant ASource, const TypeLoginOffusque& AIdentifiant) const;
  uint32_t NumeroParUtilisateurEtSource(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource) const;
  uint32_t NumeroUtilisateurParSourceEtIdentifiant(TypeSrcIdentifiant ASource,
                                                   const TypeLoginOffusque& AIdentifiant) const;
};

} // namespace Quorlin
