// The services through which families, sub-families, family relations,
// countries, regions and cities are changed; the user base's services
// implement them.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "foundation/I_Resultat.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

struct TypeNomEtGUID {
  String Nom;
  TGUID GUID;
};
QL_CHAMPS(TypeNomEtGUID, Nom, GUID)

struct IServiceFamilleBU : IInterface {
  QL_INTERFACE(IServiceFamilleBU, IInterface, "{DADB0F4D-9F1E-488E-81D1-E1CB1C8ABB12}")
  virtual void Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) = 0;
  virtual void Recreer(const TypeNomEtGUID& AInfosFamille, const std::vector<TypeNomEtGUID>& AInfosSousFamille,
                       TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNom(uint32_t ANumeroFamille, const String& ANom) = 0;
  virtual TRef<IResultat> ModifierGenresTableau(const std::vector<uint32_t>& ATableauFamilles,
                                                TypeGenresFamillesBU AGenres, TypeOptionOperationTableau AOption) = 0;
  virtual void Supprimer(uint32_t ANumeroFamille) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauFamilles,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceFamilleBU,
  (Creer, ANom, AGenres, QL_OUT(ANumeroCree)),
  (Recreer, AInfosFamille, AInfosSousFamille, AGenres, QL_OUT(ANumeroCree)),
  (ModifierNom, ANumeroFamille, ANom),
  (ModifierGenresTableau, ATableauFamilles, AGenres, AOption),
  (Supprimer, ANumeroFamille),
  (SupprimerTableau, ATableauFamilles, AOption))

struct IServiceSousFamilleBU : IInterface {
  QL_INTERFACE(IServiceSousFamilleBU, IInterface, "{A6D3A44D-08CA-4857-A092-A0792B619A20}")
  virtual void Creer(const String& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) = 0;
  virtual void Recreer(const String& ANom, const TGUID& AGUID, uint32_t ANumeroFamille, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNom(uint32_t ANumeroSousFamille, const String& ANom) = 0;
  virtual void Supprimer(uint32_t ANumeroSousFamille) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauSousFamilles,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceSousFamilleBU,
  (Creer, ANom, ANumeroFamille, QL_OUT(ANumeroCree)),
  (Recreer, ANom, AGUID, ANumeroFamille, QL_OUT(ANumeroCree)),
  (ModifierNom, ANumeroSousFamille, ANom),
  (Supprimer, ANumeroSousFamille),
  (SupprimerTableau, ATableauSousFamilles, AOption))

// A relation takes the family of its sub-family.
struct IServiceRelationFamilleBU : IInterface {
  QL_INTERFACE(IServiceRelationFamilleBU, IInterface, "{8AA41B48-423E-4CE4-98BB-1CC848A13933}")
  virtual void Creer(TypeGenreFamilleBU AGenreElement, uint32_t ANumeroElement, uint32_t ANumeroSousFamille,
                     uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumeroRelationFamille) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRelationsFamilles,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceRelationFamilleBU,
  (Creer, AGenreElement, ANumeroElement, ANumeroSousFamille, QL_OUT(ANumeroCree)),
  (Supprimer, ANumeroRelationFamille),
  (SupprimerTableau, ATableauRelationsFamilles, AOption))

struct IServicePaysBU : IInterface {
  QL_INTERFACE(IServicePaysBU, IInterface, "{10E84CC8-82F0-4341-A82F-B6930826E3A7}")
  virtual void Creer(const String& ANom, const String& ANationalite, const String& ACode, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNom(uint32_t ANumeroPays, const String& ANom) = 0;
  virtual void ModifierNationalite(uint32_t ANumeroPays, const String& ANationalitePays) = 0;
  virtual void ModifierCode(uint32_t ANumeroPays, const String& ACodePays) = 0;
  virtual void Supprimer(uint32_t ANumeroPays) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauPays,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServicePaysBU,
  (Creer, ANom, ANationalite, ACode, QL_OUT(ANumeroCree)),
  (ModifierNom, ANumeroPays, ANom),
  (ModifierNationalite, ANumeroPays, ANationalitePays),
  (ModifierCode, ANumeroPays, ACodePays),
  (Supprimer, ANumeroPays),
  (SupprimerTableau, ATableauPays, AOption))

struct IServiceRegionBU : IInterface {
  QL_INTERFACE(IServiceRegionBU, IInterface, "{3BE93514-4DC7-45A6-B3B2-8B2C8B9E7670}")
  virtual void Creer(const String& ANom, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNom(uint32_t ANumeroRegion, const String& ANom) = 0;
  virtual void Supprimer(uint32_t ANumeroRegion) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRegions,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceRegionBU,
  (Creer, ANom, QL_OUT(ANumeroCree)),
  (ModifierNom, ANumeroRegion, ANom),
  (Supprimer, ANumeroRegion),
  (SupprimerTableau, ATableauRegions, AOption))

struct IServiceVilleBU : IInterface {
  QL_INTERFACE(IServiceVilleBU, IInterface, "{C4FB2A29-EBE5-478F-B420-DB78B61F572D}")
  virtual void Creer(const String& ANom, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNom(uint32_t ANumeroVille, const String& ANom) = 0;
  virtual void Supprimer(uint32_t ANumeroVille) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauVilles,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceVilleBU,
  (Creer, ANom, QL_OUT(ANumeroCree)),
  (ModifierNom, ANumeroVille, ANom),
  (Supprimer, ANumeroVille),
  (SupprimerTableau, ATableauVilles, AOption))

} // namespace Quorlin
