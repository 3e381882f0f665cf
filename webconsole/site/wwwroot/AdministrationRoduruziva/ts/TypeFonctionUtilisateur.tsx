// The functions a user holds, as the user management service names them.
/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
/** @enum */
enum TypeFonctionUtilisateur {
  FU_UtilisateurBase = 'FU_UtilisateurBase',
  FU_AdministrateurReseau = 'FU_AdministrateurReseau',
  FU_AdminBasePotentiel = 'FU_AdminBasePotentiel',
  FU_Enseignant = 'FU_Enseignant',
  FU_Directeur = 'FU_Directeur',
  FU_Supprime = 'FU_Supprime',
  FU_SuperAdministrateur = 'FU_SuperAdministrateur',
  FU_SPRHistorique = 'FU_SPRHistorique'
}
export {TypeFonctionUtilisateur};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=3717896738 ««««««««««*/
