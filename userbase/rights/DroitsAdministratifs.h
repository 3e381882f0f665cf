// The rights of a user of the user base working in administrative mode,
// computed from the user base at each question: the session's user (the
// identity's article) as super administrator, potential base administrator,
// or administrator of a data server (a super administrator administers them
// all; the others through an assignment with an administration group).
// Without a user base every question that reads it answers false.
#pragma once

#include "sessions/rights/Droits.h"
#include "userbase/QuiUTI.h"

namespace Quorlin {

// The user base's password right (the administrators' functional rights).
struct IGestionnaireDroitModifMdPUtilisateur : IInterface {
  QL_INTERFACE(IGestionnaireDroitModifMdPUtilisateur, IInterface, "{63B0050F-3FB3-4958-9862-F79541D927A8}")
  virtual bool PeutModifierMotDePasse(uint32_t ANumeroAdministrateur, uint32_t ANumeroServeurDonnees) = 0;
};

QL_RESSOURCE(DroitsAdministratifs, RS_DroitNonGere_X, u"Droit non géré (%x)")

// What the administrative rights share: the base and the session's user.
class TDroitAdministratif : public TDroit {
  QL_CLASSE(TDroitAdministratif, TDroit)
public:
  TDroitAdministratif(IAccesseurBaseUTI* AAccesseurBase, IQuiUtilisateurUTI* AQui);

protected:
  // Nil without a user base.
  TBaseXiUTI* Base() const;
  // The session user's article number; 0 when it cannot be read.
  uint32_t NumeroSession() const;
  bool SessionSuperAdministrateur() const;
  bool SessionAdminBasePotentiel() const;
  // The session user can be read, and is a super administrator or
  // administers the data server.
  bool AdministreServeur(uint32_t ANumeroServeurDonnees) const;

  TRef<IAccesseurBaseUTI> FAccesseurBase;
  TRef<IQuiUtilisateurUTI> FQui;
};

class TDroitsAdministrationAdministratifConnecte : public TImplemente<TDroitAdministratif, IDroitsAdministration> {
  QL_CLASSE(TDroitsAdministrationAdministratifConnecte, TDroitAdministratif)
public:
  using TImplemente::TImplemente;
  bool EstSuperAdministrateur() override { return SessionSuperAdministrateur(); }
};

// A right code's nature: 0 the super administrators', 1 a product base's
// administrator, 2 the administrator of the current server.
class TDroitsAdministrationMetierAdministratif
    : public TImplemente<TDroitAdministratif, IDroitsAdministrationMetier> {
  QL_CLASSE(TDroitsAdministrationMetierAdministratif, TDroitAdministratif)
public:
  TDroitsAdministrationMetierAdministratif(IAccesseurBaseUTI* AAccesseurBase, TQui* AQui);
  bool ADroit(uint32_t ACode) override;
  // "Droit non géré (%x)" for a code it does not know.
  virtual uint8_t NatureDroit(uint32_t ACode);

protected:
  TQui* FObjetQui;  // owned by the session
};

// The controller's codes.
class TDroitsAdministrationMetierAdministratifVN : public TDroitsAdministrationMetierAdministratif {
  QL_CLASSE(TDroitsAdministrationMetierAdministratifVN, TDroitsAdministrationMetierAdministratif)
public:
  using TDroitsAdministrationMetierAdministratif::TDroitsAdministrationMetierAdministratif;
  uint8_t NatureDroit(uint32_t ACode) override;
};

class TDroitGestionServeurAdministratifVN : public TImplemente<TDroitAdministratif, IDroitGestionServeur> {
  QL_CLASSE(TDroitGestionServeurAdministratifVN, TDroitAdministratif)
public:
  using TImplemente::TImplemente;
  bool PeutGererServeurs() override { return SessionAdminBasePotentiel(); }
  bool PeutGererAffectations(uint32_t ANumeroServeurDonnees) override {
    return AdministreServeur(ANumeroServeurDonnees);
  }
  // An administrator who is no super administrator gives an administration
  // group only when it is his own on that server.
  bool PeutAffecterAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) override;
  bool PeutGererServeurDonnees(uint32_t ANumeroServeurDonnees) override {
    return AdministreServeur(ANumeroServeurDonnees);
  }
  bool PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) override;
};

class TDroitGestionSecuriteUTIAdministratif : public TImplemente<TDroitAdministratif, IDroitGestionSecuriteUTI> {
  QL_CLASSE(TDroitGestionSecuriteUTIAdministratif, TDroitAdministratif)
public:
  using TImplemente::TImplemente;
  bool EstSonPropreCompte(uint32_t ANumeroUtilisateur) override;
  bool PeutGererSecuriteUtilisateur(uint32_t ANumeroUtilisateur) override {
    return EstSonPropreCompte(ANumeroUtilisateur) || PeutGererSecuriteUtilisateurs();
  }
  bool PeutGererPolitiquesSecurite() override { return SessionSuperAdministrateur(); }
};

// Super administrators' passwords are managed only by super administrators;
// the others need the password right on the data server.
class TDroitGestionSecuriteUTIAdministratifVN : public TDroitGestionSecuriteUTIAdministratif {
  QL_CLASSE(TDroitGestionSecuriteUTIAdministratifVN, TDroitGestionSecuriteUTIAdministratif)
public:
  using TDroitGestionSecuriteUTIAdministratif::TDroitGestionSecuriteUTIAdministratif;
  bool PeutGererSecuriteUtilisateurs() override { return SessionAdminBasePotentiel(); }
  bool PeutGererMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) override;
  bool PeutForcerChangementMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) override {
    return PeutGererMotDePasse(ANumeroUtilisateur, ANumeroServeurDonnees);
  }
};

class TDroitGestionNotifsApplicativesAdministratif
    : public TImplemente<TDroitAdministratif, IDroitGestionNotifsApplicatives> {
  QL_CLASSE(TDroitGestionNotifsApplicativesAdministratif, TDroitAdministratif)
public:
  using TImplemente::TImplemente;
  // For others only as a potential base administrator; a user may notify
  // himself alone.
  bool PeutCreerPourCibles(const std::vector<uint32_t>& ANumerosUtilisateurs) override;
  bool PeutSupprimerNotifications(const std::vector<uint32_t>&) override {
    return Base() && SessionAdminBasePotentiel();
  }
  bool PeutPurgerNotifications() override { return false; }
  bool PeutMarquerLuPourUtilisateur(uint32_t ANumeroUtilisateur) override;
};

class TDroitHebergementAdministratif : public TImplemente<TDroitAdministratif, IDroitHebergement> {
  QL_CLASSE(TDroitHebergementAdministratif, TDroitAdministratif)
public:
  // Mode 0: the user's own permission; 1: administering the data server the
  // user base is bound to; others: never.
  TDroitHebergementAdministratif(IAccesseurBaseUTI* AAccesseurBase, IQuiUtilisateurUTI* AQui, uint8_t AMode)
      : TImplemente(AAccesseurBase, AQui), Mode(AMode) {}
  bool PeutAccederConsoleHebergement() override;
  uint8_t Mode;
};

} // namespace Quorlin
