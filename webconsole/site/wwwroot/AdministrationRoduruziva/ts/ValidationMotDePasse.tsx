// The rules a new password must follow, as the password forms list them
// (the server's module "ValidationMotDePasse").

import {TraductionsModule} from 'ObjetTraduction';
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradValidationMotDePasse = TraductionsModule.getModule('ValidationMotDePasse', {
  titre: '',
  longueurMDPMinMax: '',
  longueurMDPMin: '',
  chiffre: '',
  lettre: '',
  special: '',
  MajMin: '',
  login: '',
  mdpDifferent: '',
  RegleValide: '',
  RegleInvalide: ''
});
export {TradValidationMotDePasse};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/
