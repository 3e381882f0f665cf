// The service that prepares, per data-server model, which user goes into
// which user group once a data server is made from the model.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

class TServiceModeleAffectationUtilisateur
    : public TImplemente<TServiceBaseUtilisateurs, IServiceModeleAffectationUtilisateur> {
  QL_CLASSE(TServiceModeleAffectationUtilisateur, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Supprimer(uint32_t ANumeroModeleAffectationUtilisateur) override;
  // Moves the user's record of that model when there is one.
  void AffecterUtilisateurAuGroupe(uint32_t ANumeroModeleServeurDonnees, uint32_t ANumeroUtilisateur,
                                   uint32_t ANumeroGroupe, uint32_t& ANumeroCreeOuModifie) override;

  // The user's record of that model, 0 when none.
  uint32_t NumeroParModeleEtUtilisateur(uint32_t ANumeroModeleServeurDonnees, uint32_t ANumeroUtilisateur) const;

protected:
  void DeclarerProxies() override;

private:
  void VerifierDroitModeles();
};

} // namespace Quorlin
