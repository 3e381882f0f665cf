// A user's double authentication and known devices: the user himself
// chooses his strategy, sets his PIN and names his devices; an administrator
// of the users' security resets a PIN (a temporary one, told to the user
// by an application notification) and removes devices.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(Type_GestionDoubleAuthentification, RS_CetUtilisateurNaPasChoisiLaStrategieCodePIN,
             u"La réinitialisation du code PIN est impossible car cet utilisateur n'a pas choisi la stratégie de "
             u"saisie d'un code PIN.")
QL_RESSOURCE(Type_GestionDoubleAuthentification, RS_CodePINTropCourt,
             u"Le code PIN doit comporter au moins 4 caractères.")
QL_RESSOURCE(Type_SecurisationCompte, RS_TitreReInitialisationCodePIN, u"Réinitialisation code PIN")
QL_RESSOURCE(Type_SecurisationCompte, RS_ReInitialisationCodePIN,
             u"Un administrateur a réinitialisé votre code PIN. Veuillez le personnaliser dans la gestion de votre "
             u"compte.")

// How long the notification of a reset PIN stays, in days.
inline constexpr int32_t DureeNotificationReInitialisationCodePIN = 7;

class TServiceGestionDoubleAuthentification
    : public TImplemente<TServiceBaseUtilisateurs, IServiceGestionDoubleAuthentification> {
  QL_CLASSE(TServiceGestionDoubleAuthentification, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void ModifierMode(uint32_t ANumeroUtilisateur, TypeModeGestionDoubleAuthentification AMode) override;
  // A PIN of 3 characters or fewer is refused before anything is written.
  void AffecterCodePIN(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& ACodePIN) override;
  // The PIN, the removed devices and the notification in one transaction;
  // the new PIN is returned, never kept nor journaled.
  TypeMotDePasseOffusque ReInitialiserCodePIN(uint32_t ANumeroUtilisateur, bool AEffacerSourcesConnexions) override;
  // An empty typed label creates nothing.
  void CreerSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                  const TypeChaineChiffree& ALibelleSysteme, const TypeChaineChiffree& ALibelleSaisi,
                                  const TypeChaineChiffree& AIdentifiantSysteme) override;
  void RenommerSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                     const TypeChaineChiffree& AIdentifiantSysteme,
                                     const TypeChaineChiffree& ALibelleSaisi) override;
  void ModifierSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                     const TypeChaineChiffree& ALibelleSaisi,
                                     const TypeChaineChiffree& ALibelleSysteme,
                                     const TypeChaineChiffree& AIdentifiantSysteme) override;
  void SupprimerSourceConnexionConnue(uint32_t ANumeroSource) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin
