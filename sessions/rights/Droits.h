// What a session may do: objects attached to the session under the GUID of
// their right interface.  A marker right is checked by its presence; the
// others answer questions about a target (users, data servers, secondary
// servers and groups given by their article numbers in the user tables).
// A right the session does not hold is refused as "Droits insuffisants".
//
// Here: the interfaces, the marker rights, the server-administration mask,
// the API rights and the variants of applicative sessions (which need no
// user base).  The variants computed from the user base are in
// userbase/rights.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

#include <set>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeAcces, Nul, Modification, Consultation)

struct IDroitAdministrationUtilisateurs : IInterface {
  QL_INTERFACE(IDroitAdministrationUtilisateurs, IInterface, "{05186F99-023E-4DD9-9810-74E544722F51}")
};

// The mail outbox base.
struct IDroitBEE : IInterface {
  QL_INTERFACE(IDroitBEE, IInterface, "{1D13134F-3D08-4AD5-96DD-262A0D0C9F54}")
};

// Five questions, one per bit of a mask, in bit order.
struct IDroitAdministrationServeur : IInterface {
  QL_INTERFACE(IDroitAdministrationServeur, IInterface, "{25E3ADB4-351E-461F-A611-ECC3B2520674}")
  virtual bool PeutConfigurerBEE() = 0;
  virtual bool PeutAdministrerServeur() = 0;
  // The console's activation of features.
  virtual bool PeutActiverFonctionnalites() = 0;
  virtual bool PeutArreterServeur() = 0;
  virtual bool PeutCreerPremierSuperAdministrateur() = 0;
};

struct IDroitsAdministration : IInterface {
  QL_INTERFACE(IDroitsAdministration, IInterface, "{1857E434-45B4-4456-8F9D-8A271E0E2BD2}")
  virtual bool EstSuperAdministrateur() = 0;
};

struct IDroitsAdministrationMetier : IInterface {
  QL_INTERFACE(IDroitsAdministrationMetier, IInterface, "{C90C7ADC-436D-4B0C-B726-9BF0AE5FF4D4}")
  virtual bool ADroit(uint32_t ACode) = 0;
};

struct IDroitsApi : IInterface {
  QL_INTERFACE(IDroitsApi, IInterface, "{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}")
  virtual std::set<String> GetDroits() = 0;
};

struct IDroitGestionServeur : IInterface {
  QL_INTERFACE(IDroitGestionServeur, IInterface, "{5703DEC5-7F40-49E4-A69D-1D51D2933776}")
  virtual bool PeutGererServeurs() = 0;
  virtual bool PeutGererAffectations(uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutAffecterAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) = 0;
  virtual bool PeutGererServeurDonnees(uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) = 0;
};

struct IDroitGestionSecuriteUTI : IInterface {
  QL_INTERFACE(IDroitGestionSecuriteUTI, IInterface, "{C1E4043C-15CC-4E09-AEE4-AC0EC6D9633C}")
  virtual bool EstSonPropreCompte(uint32_t ANumeroUtilisateur) = 0;
  virtual bool PeutGererSecuriteUtilisateurs() = 0;
  virtual bool PeutGererSecuriteUtilisateur(uint32_t ANumeroUtilisateur) = 0;
  virtual bool PeutGererMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutForcerChangementMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutGererPolitiquesSecurite() = 0;
};

struct IDroitGestionNotifsApplicatives : IInterface {
  QL_INTERFACE(IDroitGestionNotifsApplicatives, IInterface, "{701CD231-8E63-4CC7-A45C-79817769F54C}")
  virtual bool PeutCreerPourCibles(const std::vector<uint32_t>& ANumerosUtilisateurs) = 0;
  virtual bool PeutSupprimerNotifications(const std::vector<uint32_t>& ANumerosNotifications) = 0;
  virtual bool PeutPurgerNotifications() = 0;
  virtual bool PeutMarquerLuPourUtilisateur(uint32_t ANumeroUtilisateur) = 0;
};

struct IDroitHebergement : IInterface {
  QL_INTERFACE(IDroitHebergement, IInterface, "{951B6418-A962-4C93-9981-A8329BE84D7D}")
  virtual bool PeutAccederConsoleHebergement() = 0;
};

struct IDroitsImportExportBaseProduit : IInterface {
  QL_INTERFACE(IDroitsImportExportBaseProduit, IInterface, "{A64C83D2-9F19-40AC-A989-4996E7CB7097}")
  virtual bool PeutImporterBase() = 0;
  virtual bool PeutExporterBase() = 0;
  virtual bool PeutImporterUtilisateurs() = 0;
  virtual bool PeutExporterUtilisateurs() = 0;
  virtual bool PeutSynchroniserBase() = 0;
};

// Base of the rights objects: reference counted, nothing of its own.
class TDroit : public TObjetInterfacable {
  QL_CLASSE(TDroit, TObjetInterfacable)
};

class TDroitAdministrationUtilisateurs : public TImplemente<TDroit, IDroitAdministrationUtilisateurs> {
  QL_CLASSE(TDroitAdministrationUtilisateurs, TDroit)
};

class TDroitBEE : public TImplemente<TDroit, IDroitBEE> {
  QL_CLASSE(TDroitBEE, TDroit)
};

// Question n answers bit n - 1 of the mask.
class TDroitAdministrationServeur : public TImplemente<TObjetInterfacable, IDroitAdministrationServeur> {
  QL_CLASSE(TDroitAdministrationServeur, TObjetInterfacable)
public:
  explicit TDroitAdministrationServeur(uint8_t AMasque) : Masque(AMasque) {}

  bool PeutConfigurerBEE() override { return Bit(0); }
  bool PeutAdministrerServeur() override { return Bit(1); }
  bool PeutActiverFonctionnalites() override { return Bit(2); }
  bool PeutArreterServeur() override { return Bit(3); }
  bool PeutCreerPremierSuperAdministrateur() override { return Bit(4); }

  uint8_t Masque;

private:
  bool Bit(int ARang) const { return (Masque >> ARang) & 1; }
};

// Bits 0 to 3.
inline constexpr uint8_t MasqueDroitsSuperAdministrateur = 15;
// The server's administrator at a first connection: bits 3 and 4.
inline constexpr uint8_t MasqueDroitsAdministrateurPremiereConnexion = 24;

class TDroitAdministrationServeurSuperAdministrateur : public TDroitAdministrationServeur {
  QL_CLASSE(TDroitAdministrationServeurSuperAdministrateur, TDroitAdministrationServeur)
public:
  TDroitAdministrationServeurSuperAdministrateur() : TDroitAdministrationServeur(MasqueDroitsSuperAdministrateur) {}
};

class TDroitsApi : public TImplemente<TDroit, IDroitsApi> {
  QL_CLASSE(TDroitsApi, TDroit)
public:
  explicit TDroitsApi(std::set<String> ADroits) : Droits(std::move(ADroits)) {}
  std::set<String> GetDroits() override { return Droits; }
  std::set<String> Droits;
};

class TDroitGestionServeurApplication : public TImplemente<TDroit, IDroitGestionServeur> {
  QL_CLASSE(TDroitGestionServeurApplication, TDroit)
public:
  bool PeutGererServeurs() override { return true; }
  bool PeutGererAffectations(uint32_t) override { return true; }
  bool PeutAffecterAuGroupe(uint32_t, uint32_t) override { return true; }
  bool PeutGererServeurDonnees(uint32_t) override { return true; }
  bool PeutGererServeurSecondaire(uint32_t) override { return true; }
};

// An application is nobody's own account.
class TDroitGestionSecuriteUTIApplication : public TImplemente<TDroit, IDroitGestionSecuriteUTI> {
  QL_CLASSE(TDroitGestionSecuriteUTIApplication, TDroit)
public:
  bool EstSonPropreCompte(uint32_t) override { return false; }
  bool PeutGererSecuriteUtilisateurs() override { return true; }
  bool PeutGererSecuriteUtilisateur(uint32_t) override { return true; }
  bool PeutGererMotDePasse(uint32_t, uint32_t) override { return true; }
  bool PeutForcerChangementMotDePasse(uint32_t, uint32_t) override { return true; }
  bool PeutGererPolitiquesSecurite() override { return true; }
};

// The import of a user base changes users, never the security policies.
class TDroitGestionSecuriteUTImportBaseUTI : public TImplemente<TDroit, IDroitGestionSecuriteUTI> {
  QL_CLASSE(TDroitGestionSecuriteUTImportBaseUTI, TDroit)
public:
  bool EstSonPropreCompte(uint32_t) override { return true; }
  bool PeutGererSecuriteUtilisateurs() override { return true; }
  bool PeutGererSecuriteUtilisateur(uint32_t) override { return true; }
  bool PeutGererMotDePasse(uint32_t, uint32_t) override { return true; }
  bool PeutForcerChangementMotDePasse(uint32_t, uint32_t) override { return true; }
  bool PeutGererPolitiquesSecurite() override { return false; }
};

// Marking read is a user's own act.
class TDroitGestionNotifsApplicativesApplication : public TImplemente<TDroit, IDroitGestionNotifsApplicatives> {
  QL_CLASSE(TDroitGestionNotifsApplicativesApplication, TDroit)
public:
  bool PeutCreerPourCibles(const std::vector<uint32_t>&) override { return true; }
  bool PeutSupprimerNotifications(const std::vector<uint32_t>&) override { return true; }
  bool PeutPurgerNotifications() override { return true; }
  bool PeutMarquerLuPourUtilisateur(uint32_t) override { return false; }
};

class TDroitsImportExportBaseProduitApplication : public TImplemente<TDroit, IDroitsImportExportBaseProduit> {
  QL_CLASSE(TDroitsImportExportBaseProduitApplication, TDroit)
public:
  bool PeutImporterBase() override { return true; }
  bool PeutExporterBase() override { return true; }
  bool PeutImporterUtilisateurs() override { return true; }
  bool PeutExporterUtilisateurs() override { return true; }
  bool PeutSynchroniserBase() override { return true; }
};

// The session's right object of interface I; nil when it holds none (or
// when there is no session).
template <class I> TRef<I> DroitDeSession(ISessionUtilisateur* ASession) {
  TRef<IInterface> extension;
  if (!ASession || !ASession->TryGetExtension(I::IID, extension)) return nullptr;
  return Supports<I>(extension);
}

} // namespace Quorlin
