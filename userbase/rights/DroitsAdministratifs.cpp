/*
 * Answers the questions about administrative rights by reading the user base afresh, so a change
 * to a user's functions or assignments counts at the next question. The session checks go through
 * NumeroSession, which gives 0 when there is no usable user. A number other than 0 also shows that
 * Base() is not nil, which is why the methods test it before they follow Base(). Server questions
 * then go to the assignments, and password questions to an extension of the base.
 */
#include "userbase/rights/DroitsAdministratifs.h"

#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"

namespace Quorlin {

// --- TDroitAdministratif ---------------------------------------------------------------------------

TDroitAdministratif::TDroitAdministratif(IAccesseurBaseUTI* AAccesseurBase, IQuiUtilisateurUTI* AQui)
    : FAccesseurBase(AAccesseurBase), FQui(AQui) {}

TBaseXiUTI* TDroitAdministratif::Base() const { return FAccesseurBase ? FAccesseurBase->GetBaseUTI() : nullptr; }

// The identity's number counts only while its article still exists in the base, so a session whose
// user was deleted gets 0 like one without an identity. Callers must treat 0 as nobody, not as an
// article number.
uint32_t TDroitAdministratif::NumeroSession() const {
  TBaseXiUTI* base = Base();
  if (!base || !FQui) return 0;
  const uint32_t numero = FQui->GetNumeroArticle();
  return numero && base->Utilisateur()->ArticleExiste(numero) ? numero : 0;
}

bool TDroitAdministratif::SessionSuperAdministrateur() const {
  const uint32_t numero = NumeroSession();
  return numero &&
         Base()->Utilisateur()->GetFonctionsUtilisateur(numero).Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur);
}

bool TDroitAdministratif::SessionAdminBasePotentiel() const {
  const uint32_t numero = NumeroSession();
  return numero && Base()->Utilisateur()->EstAdminBasePotentiel(numero);
}

// The super administrator is tested first, so he needs no assignment on the server.
bool TDroitAdministratif::AdministreServeur(uint32_t ANumeroServeurDonnees) const {
  const uint32_t numero = NumeroSession();
  if (!numero) return false;
  return SessionSuperAdministrateur() ||
         Base()->AffectationUtilisateur()->EstAdministrateurServeur(numero, ANumeroServeurDonnees);
}

// --- business rights -------------------------------------------------------------------------------

TDroitsAdministrationMetierAdministratif::TDroitsAdministrationMetierAdministratif(IAccesseurBaseUTI* AAccesseurBase,
                                                                                   TQui* AQui)
    : TImplemente(AAccesseurBase, Supports<IQuiUtilisateurUTI>(AQui).Get()), FObjetQui(AQui) {}

// NatureDroit is virtual, so the derived class's codes are sorted here too: with it 0x2000006
// gives 0 and asks for a super administrator, while 0x2000001 gives 1 and is refused. A code that
// neither knows raises an exception instead of answering false.
bool TDroitsAdministrationMetierAdministratif::ADroit(uint32_t ACode) {
  switch (NatureDroit(ACode)) {
    case 0: return FObjetQui && FObjetQui->EstSuperAdministrateur();
    // A product base's administrators: the controller's identities are
    // never those of a product base.
    default: return false;
  }
}

namespace {
[[noreturn]] void LeverDroitNonGere(uint32_t ACode) {
  throw Exception(Res(RS_DroitNonGere_X), {ACode});
}
} // namespace

uint8_t TDroitsAdministrationMetierAdministratif::NatureDroit(uint32_t ACode) {
  if (ACode == 0x1000001 || ACode == 0x1FFFFFF) return 1;
  if (ACode >= 0x1000002 && ACode <= 0x1000004) return 0;
  if (ACode == 0x1FFFFFE) return 2;
  LeverDroitNonGere(ACode);
}

uint8_t TDroitsAdministrationMetierAdministratifVN::NatureDroit(uint32_t ACode) {
  // Must come before the range test below, which also contains 0x2000006 and would give it nature
  // 1.
  if (ACode == 0x2000006) return 0;
  if (ACode >= 0x2000001 && ACode <= 0x2000009) return 1;
  return TDroitsAdministrationMetierAdministratif::NatureDroit(ACode);
}

// --- servers ---------------------------------------------------------------------------------------

bool TDroitGestionServeurAdministratifVN::PeutAffecterAuGroupe(uint32_t ANumeroServeurDonnees,
                                                               uint32_t ANumeroGroupe) {
  // Also guarantees that the base and the session's user exist for the reads below.
  if (!AdministreServeur(ANumeroServeurDonnees)) return false;
  TypeGroupeUtilisateurs groupe;
  if (!Base()->GroupeUtilisateurs()->TryGetArticle(ANumeroGroupe, groupe) ||
      groupe.Autorisations != TypeGenreAutorisation::GA_Admin || SessionSuperAdministrateur())
    return true;
  // Reached only for a group read as GA_Admin and a session that is no super administrator. If his
  // assignment on this server names group 7, he may give group 7 but not another administration
  // group such as 8.
  TypeAffectationUtilisateur affectation;
  return Base()->AffectationUtilisateur()->LireAffectation(NumeroSession(), ANumeroServeurDonnees, affectation) &&
         affectation.NumeroGroupeUtilisateurs == ANumeroGroupe;
}

// A secondary server has no administrators of its own here: the right is that on the data server
// its article names.
bool TDroitGestionServeurAdministratifVN::PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) {
  TBaseXiUTI* base = Base();
  TypeServeurSecondaire serveur;
  return base && base->ServeurSecondaire()->TryGetArticle(ANumeroServeurSecondaire, serveur) &&
         AdministreServeur(serveur.NumeroServeurDonnees);
}

// --- security --------------------------------------------------------------------------------------

bool TDroitGestionSecuriteUTIAdministratif::EstSonPropreCompte(uint32_t ANumeroUtilisateur) {
  // Compares with the identity's own number, not with NumeroSession, so the article's existence is
  // not checked here.
  return ANumeroUtilisateur != 0 && FQui && Base() && FQui->GetNumeroArticle() == ANumeroUtilisateur;
}

bool TDroitGestionSecuriteUTIAdministratifVN::PeutGererMotDePasse(uint32_t ANumeroUtilisateur,
                                                                  uint32_t ANumeroServeurDonnees) {
  const uint32_t session = NumeroSession();
  if (!session) return false;
  // Answers before the target or the extension is looked at; the conditions below bind only the
  // other administrators.
  if (SessionSuperAdministrateur()) return true;
  TBaseXiUTI* base = Base();
  TDictionnaireExtensions* extensions = base->Extensions();
  TRef<IInterface> extension;
  if (!extensions || !extensions->TryGetNonType(IGestionnaireDroitModifMdPUtilisateur::IID, extension)) return false;
  TRef<IGestionnaireDroitModifMdPUtilisateur> gestionnaire = Supports<IGestionnaireDroitModifMdPUtilisateur>(extension);
  if (!gestionnaire || !gestionnaire->PeutModifierMotDePasse(session, ANumeroServeurDonnees)) return false;
  // The password right is not enough: the target must exist and must not be a super administrator.
  return ANumeroUtilisateur != 0 && base->Utilisateur()->ArticleExiste(ANumeroUtilisateur) &&
         !base->Utilisateur()->GetFonctionsUtilisateur(ANumeroUtilisateur).Contient(
             TypeFonctionUtilisateur::FU_SuperAdministrateur);
}

// --- application notifications ---------------------------------------------------------------------

bool TDroitGestionNotifsApplicativesAdministratif::PeutCreerPourCibles(
    const std::vector<uint32_t>& ANumerosUtilisateurs) {
  if (!Base()) return false;
  if (SessionAdminBasePotentiel()) return true;
  // The list must hold exactly one number: user 12 may pass {12}, but {12, 12} and an empty list
  // are refused.
  return ANumerosUtilisateurs.size() == 1 && ANumerosUtilisateurs[0] != 0 &&
         ANumerosUtilisateurs[0] == NumeroSession();
}

bool TDroitGestionNotifsApplicativesAdministratif::PeutMarquerLuPourUtilisateur(uint32_t ANumeroUtilisateur) {
  // The test against 0 matters: without it, number 0 would match a session that has no user.
  return ANumeroUtilisateur != 0 && ANumeroUtilisateur == NumeroSession();
}

// --- hosting console -------------------------------------------------------------------------------

bool TDroitHebergementAdministratif::PeutAccederConsoleHebergement() {
  const uint32_t numero = NumeroSession();
  if (!numero) return false;
  switch (Mode) {
    case 0: {
      TypeUtilisateur utilisateur;
      return Base()->Utilisateur()->TryGetArticle(numero, utilisateur) &&
             utilisateur.AutorisationAccesConsoleHebergement;
    }
    // The controller's user base is bound to no data server.
    default: return false;
  }
}

} // namespace Quorlin
