#include "userbase/rights/ControleActes.h"

#include "platform/rtl/Format.h"
#include "sessions/SessionUtilisateur.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"

namespace Quorlin {

namespace {

using FU = TypeFonctionUtilisateur;

bool EstAdministrateur(TypeFonctionsUtilisateur AFonctions) {
  return AFonctions.Contient(FU::FU_AdminBasePotentiel) || AFonctions.Contient(FU::FU_SuperAdministrateur);
}

// The active super-administrator ANumero is the last one who may log in to
// the hosting console.
bool DernierAccesConsole(TXiUtilisateur* AUtilisateurs, uint32_t ANumero) {
  const TypeUtilisateur* cible = AUtilisateurs->DonneesSiExiste(ANumero);
  if (!cible || !cible->AutorisationAccesConsoleHebergement) return false;
  bool actif = false;
  for (uint32_t n : AUtilisateurs->NumerosSuperAdministrateursActifs()) {
    if (n == ANumero) {
      actif = true;
    } else if (const TypeUtilisateur* autre = AUtilisateurs->DonneesSiExiste(n);
               autre && autre->AutorisationAccesConsoleHebergement) {
      return false;
    }
  }
  return actif;
}

// What the act takes from the super-administrator who may be the last with
// the console's access.
bool RetireAccesConsole(const TActe& AActe) {
  switch (AActe.Acte) {
    case TypeActe::ACT_SupprimerUtilisateur: return true;
    case TypeActe::ACT_GererDesactivation: return AActe.Oui;
    case TypeActe::ACT_ModifierAccesConsole: return !AActe.Oui;
    case TypeActe::ACT_ModifierStatut: return !AActe.Fonctions.Contient(FU::FU_SuperAdministrateur);
    default: return false;
  }
}

} // namespace

bool TCompteSession::SuperAdministrateur() const {
  return Application || (Utilisateur && Utilisateur->FonctionsUtilisateur.Contient(FU::FU_SuperAdministrateur));
}

bool TCompteSession::Administrateur() const {
  return Application || (Utilisateur && EstAdministrateur(Utilisateur->FonctionsUtilisateur));
}

bool TCompteSession::Actif() const {
  return Application || (Utilisateur && !TXiUtilisateur::ConnexionInterdite(*Utilisateur));
}

TCompteSession CompteDeSession(ISessionUtilisateur* ASession, TBaseXiUTI* ABase) {
  TCompteSession compte;
  if (!ASession || !ASession->EstValide()) return compte;
  if (ASession->GetGenreSession() == TypeGenreSession::gsApplicative) {
    compte.Application = true;
    return compte;
  }
  TQuiUTI* qui = nullptr;
  if (!TQuiUTI::TryGetQuiUTI(ASession->GetQui(), qui)) return compte;
  TBaseXiUTI* base = ABase ? ABase : qui->GetBase();
  TXiUtilisateur* utilisateurs = base ? base->Utilisateur() : nullptr;
  if (!utilisateurs) return compte;
  // By his ident: a number another user took since means nothing here.
  compte.Numero = utilisateurs->NumeroParIdent(qui->GetIdent());
  compte.Utilisateur = compte.Numero ? utilisateurs->DonneesSiExiste(compte.Numero) : nullptr;
  if (!compte.Utilisateur) compte.Numero = 0;
  return compte;
}

String DesignationUtilisateurActe(TBaseXiUTI* ABase, uint32_t ANumero) {
  TXiUtilisateur* utilisateurs = ABase ? ABase->Utilisateur() : nullptr;
  if (!utilisateurs || !utilisateurs->ArticleExiste(ANumero)) return String();
  return utilisateurs->GetLibelleUtilisateur(ANumero, 5) + u" (" + utilisateurs->GetLogin(ANumero).GetEnClair() + u")";
}

String RefusActe(ISessionUtilisateur* ASession, TBaseXiUTI* ABase, const TActe& AActe) {
  const String droitsInsuffisants = Res(RS_DroitsInsuffisants);
  TQuiUTI* qui = nullptr;
  TBaseXiUTI* base = ABase;
  if (ASession && ASession->EstValide() && TQuiUTI::TryGetQuiUTI(ASession->GetQui(), qui) && !base) base = qui->GetBase();
  const TCompteSession compte = CompteDeSession(ASession, base);
  if (compte.Application) return String();
  // An identity that is no account of the base (the server's administrator
  // at a first connection, an API's) has nothing here to be read as it is
  // now: the rights its session holds decide alone.
  if (!qui && ASession && ASession->EstValide()) return String();
  if (!compte.Utilisateur || !compte.Actif()) return droitsInsuffisants;
  const bool super = compte.SuperAdministrateur();
  if (AActe.Acte == TypeActe::ACT_ReglerControleur) return super ? String() : droitsInsuffisants;
  if (AActe.Acte == TypeActe::ACT_CreerUtilisateur) {
    if (!compte.Administrateur()) return droitsInsuffisants;
    return super || !EstAdministrateur(AActe.Fonctions) ? String() : Res(RS_ActeCreationAdministrateur);
  }

  TXiUtilisateur* utilisateurs = base ? base->Utilisateur() : nullptr;
  const TypeUtilisateur* cible = utilisateurs ? utilisateurs->DonneesSiExiste(AActe.NumeroCible) : nullptr;
  // An unknown user is left to the operation, which says so.
  if (!cible) return compte.Administrateur() ? String() : droitsInsuffisants;
  const String designation = DesignationUtilisateurActe(base, AActe.NumeroCible);
  // Whoever may change him, the last super-administrator with the
  // console's access keeps what lets him in.
  if (super)
    return RetireAccesConsole(AActe) && DernierAccesConsole(utilisateurs, AActe.NumeroCible)
               ? Format(Res(RS_ActeDernierAccesConsole_S), {designation})
               : String();
  const bool changeStatut =
      AActe.Acte == TypeActe::ACT_ModifierStatut &&
      (cible->FonctionsUtilisateur.Contient(FU::FU_AdminBasePotentiel) !=
           AActe.Fonctions.Contient(FU::FU_AdminBasePotentiel) ||
       cible->FonctionsUtilisateur.Contient(FU::FU_SuperAdministrateur) !=
           AActe.Fonctions.Contient(FU::FU_SuperAdministrateur));
  if (AActe.NumeroCible == compte.Numero) {
    // His own account: what is his to keep up, not what makes him what he
    // is.
    switch (AActe.Acte) {
      case TypeActe::ACT_SupprimerUtilisateur:
      case TypeActe::ACT_GererDesactivation: return Res(RS_ActeSonPropreCompte);
      case TypeActe::ACT_ModifierAccesConsole: return Format(Res(RS_ActeAccesConsole_S), {designation});
      default: return changeStatut ? Format(Res(RS_ActeStatut_S), {designation}) : String();
    }
  }
  if (!compte.Administrateur()) return droitsInsuffisants;
  if (TXiUtilisateur::EstSuperAdministrateur(*cible)) return Format(Res(RS_ActeSuperAdministrateur_S), {designation});
  if (AActe.Acte == TypeActe::ACT_ModifierAccesConsole) return Format(Res(RS_ActeAccesConsole_S), {designation});
  if (changeStatut) return Format(Res(RS_ActeStatut_S), {designation});
  if (EstAdministrateur(cible->FonctionsUtilisateur)) return Format(Res(RS_ActeAdministrateur_S), {designation});
  return String();
}

void VerifierActe(ISessionUtilisateur* ASession, TBaseXiUTI* ABase, const TActe& AActe) {
  const String refus = RefusActe(ASession, ABase, AActe);
  if (refus.empty()) return;
  if (refus == Res(RS_DroitsInsuffisants)) LeverDroitsInsuffisants();
  throw Exception(refus);
}

} // namespace Quorlin
