// The identifiers users have at outside identity sources: at most one per
// user and source, and one identifier of a source belongs to one user only
// (two users with one outside identity would let a delegated login pick
// either).
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplServiceUTI_IdSourceIdentifiant, RS_ValeurDejaRenseignee,
             u"Modification de l'identifiant interdite car une valeur est déjà renseignée.")
QL_RESSOURCE(ImplServiceUTI_IdSourceIdentifiant, RS_ValeurVide,
             u"Création de l'identifiant interdite car la valeur est vide.")
QL_RESSOURCE(ImplServiceUTI_IdSourceIdentifiant, RS_DejaAffecte,
             u"Modification de l'identifiant interdite car déjà affecté à un autre utilisateur.")

// Records AIdentifiant as the user's identifier at that source, by the
// service's rules and without its rights checks (the caller's own
// transaction): kept when the user already has it, refused when he has
// another one, when another user has it, or when it is empty.  For the
// controller's own records, such as a delegated login matching a user found
// by his identity.
void EnregistrerIdSourceIdentifiant(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource,
                                    const TypeLoginOffusque& AIdentifiant);

class TServiceIdSourceIdentifiant : public TImplemente<TServiceBaseUtilisateurs, IServiceIdSourceIdentifiant> {
  QL_CLASSE(TServiceIdSourceIdentifiant, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant, const TypeLoginOffusque& AIdentifiant,
             uint32_t& ANumeroCree) override;
  // Creates, keeps, refuses or deletes depending on what is stored.
  void Modifier(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                const TypeLoginOffusque& AIdentifiant) override;
  void Supprimer(uint32_t ANumeroIdSourceIdentifiant) override;
  // Every user is tried whatever the option; a user without an identifier
  // of the source counts as a success.
  TRef<IResultat> SupprimerIDSourceIdentifiantDesUtilisateurs(const std::vector<uint32_t>& ANumerosUtilisateurs,
                                                              TypeSrcIdentifiant ASourceIdentifiant,
                                                              TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin
