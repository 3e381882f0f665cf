/*
 * Maps a column of the user list to its texts: one function gives the short label, the other the
 * longer hint. Both are plain switches over the same enumeration, share no state and read the
 * chosen resource through Res on each call. Labels exist for all twelve columns, hints for nine of
 * them. A new column therefore needs an enumerator, a label resource and a case in both switches,
 * plus a hint resource when its label does not explain itself.
 */
#include "web/translations/ColonnesUtilisateurs.h"

#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

namespace rs_colonnes_utilisateurs {
// Several labels are abbreviated to suit a column heading, such as "Civ.", "MdP" or "I. Port", and
// the hint of the same column spells the words out. Shortening another label means checking that
// its hint still explains it.
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Actif, u"Actif")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_IdConnexion, u"Id. connexion")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Nom, u"Nom")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Prenom, u"Prénom")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Civilite, u"Civ.")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Statut, u"Statut")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_MotDePasse, u"MdP")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_Email, u"E-mail")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_IndicatifFixe, u"I. Fixe")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_TelephoneFixe, u"Tél. Fixe")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_IndicatifPortable, u"I. Port")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Libelle_TelephonePortable, u"Tél. port.")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_Actif, u"Permet de désactiver un utilisateur et ainsi lui interdire de se connecter")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_IdConnexion, u"Identifiant de connexion")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_Civilite, u"Civilité")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_Statut, u"Indique si l'utilisateur peut être super-administrateur ou Administrateur de base")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_MotDePasse, u"Mot de passe")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_IndicatifFixe, u"Indicatif de téléphone fixe")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_TelephoneFixe, u"Téléphone fixe")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_IndicatifPortable, u"Indicatif de téléphone portable")
QL_RESSOURCE(EcrListeUtilisateurs, RS_Hint_TelephonePortable, u"Téléphone portable")
} // namespace rs_colonnes_utilisateurs

String LibelleColonneUtilisateur(TypeColonneUtilisateurs AColonne) {
  using namespace rs_colonnes_utilisateurs;
  using C = TypeColonneUtilisateurs;
  // There is no default branch, so a compiler that checks switches over enumerations, such as GCC
  // or Clang with -Wswitch, can report a new column that has no label.
  switch (AColonne) {
    case C::CU_Actif: return Res(RS_Libelle_Actif);
    case C::CU_IdConnexion: return Res(RS_Libelle_IdConnexion);
    case C::CU_Nom: return Res(RS_Libelle_Nom);
    case C::CU_Prenom: return Res(RS_Libelle_Prenom);
    case C::CU_Civilite: return Res(RS_Libelle_Civilite);
    case C::CU_Statut: return Res(RS_Libelle_Statut);
    case C::CU_MotDePasse: return Res(RS_Libelle_MotDePasse);
    case C::CU_Email: return Res(RS_Libelle_Email);
    case C::CU_IndicatifFixe: return Res(RS_Libelle_IndicatifFixe);
    case C::CU_TelephoneFixe: return Res(RS_Libelle_TelephoneFixe);
    case C::CU_IndicatifPortable: return Res(RS_Libelle_IndicatifPortable);
    case C::CU_TelephonePortable: return Res(RS_Libelle_TelephonePortable);
  }
  // Reached only by a value that matches no enumerator, for example one cast from an integer; the
  // caller then gets an empty label.
  return String();
}

String HintColonneUtilisateur(TypeColonneUtilisateurs AColonne) {
  using namespace rs_colonnes_utilisateurs;
  using C = TypeColonneUtilisateurs;
  switch (AColonne) {
    case C::CU_Actif: return Res(RS_Hint_Actif);
    case C::CU_IdConnexion: return Res(RS_Hint_IdConnexion);
    case C::CU_Civilite: return Res(RS_Hint_Civilite);
    case C::CU_Statut: return Res(RS_Hint_Statut);
    case C::CU_MotDePasse: return Res(RS_Hint_MotDePasse);
    case C::CU_IndicatifFixe: return Res(RS_Hint_IndicatifFixe);
    case C::CU_TelephoneFixe: return Res(RS_Hint_TelephoneFixe);
    case C::CU_IndicatifPortable: return Res(RS_Hint_IndicatifPortable);
    case C::CU_TelephonePortable: return Res(RS_Hint_TelephonePortable);
    // These three have no hint but are still named, so that the switch covers the whole
    // enumeration and a forgotten column stands out. The break leads to the empty string below.
    case C::CU_Nom:
    case C::CU_Prenom:
    case C::CU_Email: break;
  }
  return String();
}

} // namespace Quorlin
