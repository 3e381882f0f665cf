// The service that keeps the user groups: the base always keeps one
// administration group, a base with a fixed administration group keeps it
// unchanged, copies get generated names, and a deleted group takes its
// assignments, model assignments and family relations with it.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_GroupeAdminExisteDeja,
             u"un groupe utilisateurs de type \"Admin\" existe déjà !!")
QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_GroupeAdministrationFixe,
             u"Impossible de modifier le groupe \"Administration\"")
QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_EnleverUtilisateursAvantAdministration,
             u"Vous devez enlever les utilisateurs du profil avant de le transformer en \"Administration\".")
QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_ModifierDernierGroupeAdministration,
             u"Impossible de modifier le dernier groupe utilisateur de type Administration")
QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_SupprimerDernierGroupeAdministration,
             u"Impossible de supprimer le dernier groupe utilisateur de type Administration")
QL_RESSOURCE(ServiceGroupesUtilisateurs, RS_DelaiDeconnexionNegatif,
             u"Le délai de déconnexion automatique ne peut pas être négatif")

// The longest name a copy gets, and how many names are tried.
inline constexpr int32_t TailleMaxiNomCopieGroupe = 32;
inline constexpr int32_t NombreEssaisNomCopieGroupe = 100;

class TServiceGroupeUtilisateurs : public TImplemente<TServiceBaseUtilisateurs, IServiceGroupeUtilisateurs> {
  QL_CLASSE(TServiceGroupeUtilisateurs, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
             const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) override;
  void CreerAvecOrigineCreation(TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigineCreation,
                                const String& ANom, const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) override;
  // Each copy in its own transaction; the first failure stops the loop and
  // the copies made before it stay.  The result is always nil.
  TRef<IResultat> DupliquerTableau(const std::vector<uint32_t>& ATableauGroupeUtilisateurs,
                                   std::vector<uint32_t>& ATableauGroupesDupliques,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierAutorisation(uint32_t ANumeroGroupeUtilisateurs, TypeGenreAutorisation AAutorisation) override;
  void ModifierNom(uint32_t ANumeroGroupeUtilisateurs, const String& ANom) override;
  void ModifierDroits(uint32_t ANumeroGroupeUtilisateurs, const TBytes& ADroits) override;
  void ModifierConnexionAutorisee(uint32_t ANumeroGroupeUtilisateurs, TypeGenreClientMetier AGenreClientMetier,
                                  bool AAutorise) override;
  void ModifierOptionsDeconnexionAutomatique(uint32_t ANumeroGroupeUtilisateurs, bool AActive,
                                             int32_t ADelai) override;
  void Supprimer(uint32_t ANumeroGroupeUtilisateurs) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauGroupesUtilisateurs,
                                   TypeOptionOperationTableau AOption) override;

  // The name the next copy of a group of that name gets.
  String NomCopieLibre(const String& ANomSource) const;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitGroupes();
  bool GroupeAdministrationFixe() const;
  // A base with a fixed administration group never changes it.
  void VerifierGroupeModifiable(const TypeGroupeUtilisateurs& AGroupe) const;
  bool EstDernierGroupeAdministration(const TypeGroupeUtilisateurs& AGroupe) const;
};

} // namespace Quorlin
