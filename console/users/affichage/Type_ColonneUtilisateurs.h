// The vocabulary of the user list's columns: their numbers, the names a
// saved column layout gives them, their titles, hints, default widths and
// which are hidden by default; and the short vocabulary of the backups and
// archives list, whose layout the same display settings keep.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeColonneUtilisateur, ColUtilisateurDesactive, ColUtilisateurIdentifiantConnexion, ColUtilisateurNom,
               ColUtilisateurPrenom, ColUtilisateurCivilite, ColUtilisateurStatut, ColUtilisateurMotDePasse,
               ColUtilisateurEmail, ColUtilisateurIndicatifTelFixe, ColUtilisateurTelFixe,
               ColUtilisateurIndicatifTelPortable, ColUtilisateurTelPortable, ColUtilisateurIdentLDAP,
               ColUtilisateurIdentCAS, ColUtilisateurIdentWsFed, ColUtilisateurIdentSaml, ColUtilisateurFamille,
               ColUtilisateurAdresse1, ColUtilisateurAdresse2, ColUtilisateurAdresse3, ColUtilisateurAdresse4,
               ColUtilisateurCodePostal, ColUtilisateurVilleAdresse, ColUtilisateurRegion, ColUtilisateurPays)

// The last column of the vocabulary; the list's family columns come after.
inline constexpr uint8_t DerniereColonneUtilisateur = 24;
inline constexpr uint8_t ColonneUtilisateurFamille = 16;
// The first column showing one family of its own.
inline constexpr int32_t PremiereColonneFamilleUtilisateur = 25;

QL_RESSOURCE(Type_ColonneUtilisateurs, RS_ColonneFamillesTitre, u"Familles")

// Columns are passed as their numbers: the list's family columns (25 and
// up) go through the same operations.
class TUtilitaireColonneUtilisateur {
public:
  // Empty above 24.
  static String NomColonne(uint8_t AColonne);
  // AColonne is left as it was for an unknown name: the caller's default.
  // AFamille: the family a family column's name carries, else 0.  True.
  static bool ColonneDepuisNom(const String& ANom, uint8_t& AColonne, uint32_t& AFamille);
  // Empty for 16 (its title is its family's) and above 24.
  static String TitreCourt(uint8_t AColonne);
  static String TitreLong(uint8_t AColonne);
  static String Conseil(uint8_t AColonne);
  // 96 dpi pixels; 50 for a family column.
  static int32_t LargeurParDefaut(uint8_t AColonne);
  static bool MasqueeParDefaut(uint8_t AColonne);
};

QL_ENUMERATION(TypeColonneSauvegardesEtArchives, ColSA_Type, ColSA_Date, ColSA_Matiere, ColSA_Modules, ColSA_Cursus,
               ColSA_Profs, ColSA_Classes, ColSA_TDS, ColSA_Options, ColSA_Groupes, ColSA_Salles, ColSA_Sites,
               ColSA_Eleves, ColSA_Responsables, ColSA_Appariteurs, ColSA_Cours, ColSA_Demandes, ColSA_Oraux,
               ColSA_Calendriers, ColSA_Familles, ColSA_ServicesEnseignement, ColSA_Programmes, ColSA_QCM,
               ColSA_Evaluations, ColSA_Devoirs, ColSA_Notes, ColSA_Appreciations, ColSA_CalendriersNotation,
               ColSA_Absences, ColSA_Retards, ColSA_Dispenses, ColSA_Stages, ColSA_Entreprises, ColSA_Contacts,
               ColSA_ModelesDocuments, ColSA_SMSTypes, ColSA_PanneauxLumineux)

class TUtilitaireColonneSauvegardesEtArchives {
public:
  // The value's own name ("ColSA_Date").
  static String NomColonne(TypeColonneSauvegardesEtArchives AColonne);
  static int32_t LargeurParDefaut(TypeColonneSauvegardesEtArchives AColonne);
};

} // namespace Quorlin
