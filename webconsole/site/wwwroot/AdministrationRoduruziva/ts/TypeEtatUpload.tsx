// The states of a file sent to the controller: the upload handler's answer
// names one as "etat".

/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
/** @enum */
enum TypeEtatUpload {
  TEU_Inconnu = 0,
  TEU_Reussi = 1,
  TEU_Erreur = 2,
  TEU_EnCours = 3
}
export {TypeEtatUpload};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=998351041 ««««««««««*/
