// The one check of every operation that changes a record of the controller:
// whose record (the user concerned, as the base holds him now), whose
// session (its account as the base holds it now, not as it was at login),
// and what the operation does to it.  Every service that changes a user, and
// every SOAP operation that changes the controller's settings, asks here
// (VerifierActe); the consoles grey what it refuses.
//
// What each act needs (the rights the operations' own descriptions name are
// checked besides, where they are):
//
// | act                         | needs                                                         |
// |-----------------------------|---------------------------------------------------------------|
// | any act                     | a session of an account that exists and is not deactivated    |
// |                             | (or the application's own)                                    |
// | on an ordinary user         | a base administrator (day-to-day administration)              |
// | on an administrator         | a super-administrator; an administrator's own identity,       |
// |                             | contact data, password and identifiers stay his own           |
// | on a super-administrator    | a super-administrator                                         |
// | ACT_CreerUtilisateur        | a base administrator; a super-administrator for an            |
// |                             | administrator or a super-administrator                        |
// | ACT_ModifierStatut          | a super-administrator when the administrator or               |
// |                             | super-administrator function changes                          |
// | ACT_ModifierAccesConsole    | a super-administrator                                         |
// | ACT_ReglerControleur        | a super-administrator                                         |
//
// A session whose identity is no account of the base (the server's
// administrator at a first connection, an API's) is left to the rights it
// holds; the application's own work is never refused here.
//
// Whoever asks, the last active super-administrator who may log in to the
// hosting console keeps that access: his access, his role, his activation
// and his account are not taken from him.
//
// The SOAP operations by the right they need now (what a console greys for
// a base administrator):
// - the super-administrator's (ACT_ReglerControleur, through
//   AccesAdministrationServeur): ParametresMessagerie's setters
//   (SetParametresMessagerie, SetEnvoiServeurPossible,
//   SetStockageDedieApplicatif, SetEnvoiParApi, SetNomExpediteur,
//   SetAdresseExpediteurParApi, SetActivationNotificationsMail,
//   ConfigurerRecuperationStatutEnvoiEmails); GestionCertificats'
//   AffecteEmpreinteSha1CertificatSignature and ...Chiffrement,
//   AffecterPeriodeRotationClesSymetriques,
//   AffecterRechiffrementUrgenceProchainDemarrage;
//   ActivationFonctionnalite.SetActivation; Debogage's
//   ActiverTracesDebugTCP, ActiverJournalInvocationServicesApp and ...BEE;
//   GestionUtilisateurs' SynchroniserUtilisateurBaseHebergement,
//   DefinirInfosApiRestSynchoBaseHebergement and
//   SupprimerIdentifiantHebergementDUtilisateur; and, as before, the
//   security, remote administration, publication and statistics settings;
// - the base administrator's: GestionUtilisateurs' operations on ordinary
//   users (creation, names, contact, passwords, activation, deletion,
//   groups, profiles, import), under the acts above; ParametresMessagerie's
//   readers and Tester (the settings as they are kept);
//   ParametresMiseAJourAutomatique's setters; ClientsHttp.GetInfosToutProxies;
//   the delegations' (CAS, SAML, WS-Federation);
// - the super-administrator's on an administrator's or a
//   super-administrator's record, on the administrator's functions, and on
//   the console's access (ModifierAutorisationAccesConsoleHebergement).
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "platform/rtl/ChaineRessource.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

class TBaseXiUTI;

QL_ENUMERATION(TypeActe, ACT_CreerUtilisateur, ACT_ModifierIdentite, ACT_ModifierCoordonnees, ACT_ModifierMotDePasse,
               ACT_ModifierIdentifiantsDelegues, ACT_GererDesactivation, ACT_ModifierStatut, ACT_ModifierAccesConsole,
               ACT_SupprimerUtilisateur, ACT_ReglerControleur)

QL_RESSOURCE(ControleActes, RS_ActeSuperAdministrateur_S,
             u"Seul un super-administrateur peut modifier le compte du super-administrateur %s.")
QL_RESSOURCE(ControleActes, RS_ActeAdministrateur_S,
             u"Seul un super-administrateur peut modifier le compte de l'administrateur %s.")
QL_RESSOURCE(ControleActes, RS_ActeStatut_S,
             u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (%s).")
QL_RESSOURCE(ControleActes, RS_ActeCreationAdministrateur,
             u"Seul un super-administrateur peut créer un administrateur.")
QL_RESSOURCE(ControleActes, RS_ActeAccesConsole_S,
             u"Seul un super-administrateur peut donner ou retirer l'accès à la console d'hébergement (%s).")
QL_RESSOURCE(ControleActes, RS_ActeSonPropreCompte,
             u"Seul un super-administrateur peut changer le statut, l'accès à la console ou l'existence de son propre "
             u"compte d'administrateur.")
// What a screen says of the controller's settings it does not offer (the
// controller's own refusal of ACT_ReglerControleur stays "Droits
// insuffisants", which its callers know).
QL_RESSOURCE(ControleActes, RS_ActeReglerControleur, u"Seul un super-administrateur peut modifier ces paramètres.")
QL_RESSOURCE(ControleActes, RS_ActeDernierAccesConsole_S,
             u"%s est le dernier super-administrateur actif à pouvoir se connecter à la console d'hébergement : il "
             u"garde cet accès, son rôle, son activation et son compte.")

// What an operation does, to whom.
struct TActe {
  explicit TActe(TypeActe AActe, uint32_t ANumeroCible = 0, TypeFonctionsUtilisateur AFonctions = {},
                 bool AOui = false)
      : Acte(AActe), NumeroCible(ANumeroCible), Fonctions(AFonctions), Oui(AOui) {}

  TypeActe Acte = TypeActe::ACT_ReglerControleur;
  // The user concerned (ACT_ReglerControleur: none).
  uint32_t NumeroCible = 0;
  // ACT_CreerUtilisateur, ACT_ModifierStatut: the functions he is to hold.
  TypeFonctionsUtilisateur Fonctions;
  // ACT_ModifierAccesConsole: granted or taken; ACT_GererDesactivation:
  // deactivated or activated again.
  bool Oui = false;
};

// The session's account as the base holds it now.
struct TCompteSession {
  // The application's own work.
  bool Application = false;
  // 0: no account (none, deleted, or an identity without one).
  uint32_t Numero = 0;
  const TypeUtilisateur* Utilisateur = nullptr;
  bool SuperAdministrateur() const;
  bool Administrateur() const;
  bool Actif() const;
};
// ABase: where the account is read; nil: the base the session's identity
// reads.
TCompteSession CompteDeSession(ISessionUtilisateur* ASession, TBaseXiUTI* ABase = nullptr);

// Empty when ASession may do AActe now on the records of ABase (nil: the
// base its identity reads); otherwise why not, naming the user concerned.
// "Droits insuffisants" when the session holds no account that may act.
String RefusActe(ISessionUtilisateur* ASession, TBaseXiUTI* ABase, const TActe& AActe);
// Raises the refusal: EExceptionDroitsInsuffisants without a reason of its
// own, an Exception with the sentence otherwise.
void VerifierActe(ISessionUtilisateur* ASession, TBaseXiUTI* ABase, const TActe& AActe);

// The user as the refusals name him: his name and his login.
String DesignationUtilisateurActe(TBaseXiUTI* ABase, uint32_t ANumero);

} // namespace Quorlin
