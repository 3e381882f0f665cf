// The options of a password's composition, as the server numbers them: bit
// n of a policy's options is the value n.

/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
/**
 * Utilisé sur Belvane, VN et l'admin roduruziva VN
 * @enum
 */
enum TypeOptionGenerationMotDePasse {
  OGMDP_AvecAuMoinsUneLettre = 0,
  OGMDP_AvecAuMoinsUnChiffre = 1,
  OGMDP_AvecAuMoinsUnCaractereSpecial = 2,
  OGMDP_AvecMelangeMinusculeMajuscule = 3,
  OGMDP_AvecControleIdentifiantDifferent = 4
}
export {TypeOptionGenerationMotDePasse};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=1481499255 ««««««««««*/
