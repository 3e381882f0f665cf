// The services that keep families, sub-families and family relations.  A
// family keeps its GUID across bases, is used for at least one kind of
// element, and takes its relations and sub-families with it when deleted.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"

namespace Quorlin {

QL_RESSOURCE(ServiceFamilles, RS_GenresFamilleObligatoires,
             u"Il est impératif de renseigner le champs \"Utilisée pour\"")
QL_RESSOURCE(ServiceFamilles, RS_CreationFamilleImpossible, u"Création impossible !")

class TServiceFamilleBU : public TImplemente<TServiceBaseUtilisateurs, IServiceFamilleBU> {
  QL_CLASSE(TServiceFamilleBU, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // The new number comes back through ANumeroCree, so the caller passes a variable of its own. No
  // GUID is taken here, unlike Recreer, whose TypeNomEtGUID arguments carry the identity to
  // restore.
  void Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) override;
  // The family and its sub-families in one transaction.
  void Recreer(const TypeNomEtGUID& AInfosFamille, const std::vector<TypeNomEtGUID>& AInfosSousFamille,
               TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroFamille, const String& ANom) override;
  // Sets the same kinds on a whole list of families. AOption and the returned IResultat belong to
  // the list form; ModifierNom, which takes one family, has neither.
  TRef<IResultat> ModifierGenresTableau(const std::vector<uint32_t>& ATableauFamilles, TypeGenresFamillesBU AGenres,
                                        TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroFamille) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauFamilles,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitFamilles();
  // The empty GUID asks for a new one.
  uint32_t CreerFamille(const String& ANom, const TGUID& AGUID, TypeGenresFamillesBU AGenres);
  // Private and for one family: callers outside the class change kinds through
  // ModifierGenresTableau.
  void ModifierGenresFamille(uint32_t ANumeroFamille, TypeGenresFamillesBU AGenres);
};

class TServiceSousFamilleBU : public TImplemente<TServiceBaseUtilisateurs, IServiceSousFamilleBU> {
  QL_CLASSE(TServiceSousFamilleBU, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // A sub-family is created under an existing family's number, so the family has to be created
  // first.
  void Creer(const String& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override;
  // Takes the GUID from the caller, so that a sub-family can be put back with the identity it
  // already has elsewhere.
  void Recreer(const String& ANom, const TGUID& AGUID, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroSousFamille, const String& ANom) override;
  void Supprimer(uint32_t ANumeroSousFamille) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauSousFamilles,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitSousFamilles();
  uint32_t CreerSousFamille(const String& ANom, const TGUID& AGUID, uint32_t ANumeroFamille);
};

// A relation ties one element to one sub-family. Relations are created and deleted here but not
// edited: moving an element to another sub-family takes a deletion and a creation.
class TServiceRelationFamilleBU : public TImplemente<TServiceBaseUtilisateurs, IServiceRelationFamilleBU> {
  QL_CLASSE(TServiceRelationFamilleBU, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // The element is named by its kind and its number together, because numbers of different kinds
  // of element can coincide. The link takes a sub-family, not a family.
  void Creer(TypeGenreFamilleBU AGenreElement, uint32_t ANumeroElement, uint32_t ANumeroSousFamille,
             uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroRelationFamille) override;
  // The deletion of a user group calls this with the relations of that group, inside its own
  // transaction.
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRelationsFamilles,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitRelations();
};

} // namespace Quorlin
