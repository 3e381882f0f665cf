// The service that puts users into user groups per data server: at most one
// assignment per user and data server, moved rather than duplicated, with
// the rules that tie administration groups to the users' functions.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

struct IServiceAffectationUtilisateur : IInterface {
  QL_INTERFACE(IServiceAffectationUtilisateur, IInterface, "{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}")
  virtual void Supprimer(uint32_t ANumeroAffectationUtilisateur) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauAffectationsUtilisateur,
                                           TypeOptionOperationTableau AOption) = 0;
  virtual void AffecterUtilisateurAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur,
                                           uint32_t ANumeroGroupe, uint32_t& ANumeroCreeOuModifie) = 0;
  // Every user that can be; the failures of the others are dropped.
  virtual void AffecterTableauUtilisateursAuGroupe(uint32_t ANumeroServeurDonnees,
                                                   const std::vector<uint32_t>& ATableauUtilisateurs,
                                                   uint32_t ANumeroGroupe) = 0;
  // Nothing when the user is not in that group on that data server.
  virtual void RetirerUtilisateurDuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur,
                                          uint32_t ANumeroGroupe) = 0;
  virtual void RetirerTableauUtilisateursDuGroupe(uint32_t ANumeroServeurDonnees,
                                                  const std::vector<uint32_t>& ATableauUtilisateurs,
                                                  uint32_t ANumeroGroupe) = 0;
};
QL_SERVICE_INVOCABLE(IServiceAffectationUtilisateur,
  (Supprimer, ANumeroAffectationUtilisateur),
  (SupprimerTableau, ATableauAffectationsUtilisateur, AOption),
  (AffecterUtilisateurAuGroupe, ANumeroServeurDonnees, ANumeroUtilisateur, ANumeroGroupe,
   QL_OUT(ANumeroCreeOuModifie)),
  (AffecterTableauUtilisateursAuGroupe, ANumeroServeurDonnees, ATableauUtilisateurs, ANumeroGroupe),
  (RetirerUtilisateurDuGroupe, ANumeroServeurDonnees, ANumeroUtilisateur, ANumeroGroupe),
  (RetirerTableauUtilisateursDuGroupe, ANumeroServeurDonnees, ATableauUtilisateurs, ANumeroGroupe))

static_assert(IServiceAffectationUtilisateur::IID == GuidServiceAffectationUtilisateur);

class TServiceAffectationUtilisateur : public TImplemente<TServiceBaseUtilisateurs, IServiceAffectationUtilisateur> {
  QL_CLASSE(TServiceAffectationUtilisateur, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void Supprimer(uint32_t ANumeroAffectationUtilisateur) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauAffectationsUtilisateur,
                                   TypeOptionOperationTableau AOption) override;
  void AffecterUtilisateurAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupe,
                                   uint32_t& ANumeroCreeOuModifie) override;
  void AffecterTableauUtilisateursAuGroupe(uint32_t ANumeroServeurDonnees,
                                           const std::vector<uint32_t>& ATableauUtilisateurs,
                                           uint32_t ANumeroGroupe) override;
  void RetirerUtilisateurDuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur,
                                  uint32_t ANumeroGroupe) override;
  void RetirerTableauUtilisateursDuGroupe(uint32_t ANumeroServeurDonnees,
                                          const std::vector<uint32_t>& ATableauUtilisateurs,
                                          uint32_t ANumeroGroupe) override;

  // Raises when the user may not belong to the group.
  void VerifierCompatibiliteGroupe(uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupe) const;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin
