// The texts shared by the pages' commands (the server's module "GlossaireCP").

import {TraductionsModule} from 'ObjetTraduction';
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradGlossaireCP = TraductionsModule.getModule('GlossaireCP', {
  PiecesJointes: '',
  ConsulterLesPiecesJointes: '',
  PageConnexion: '',
  PageDeconnexion: '',
  PageCommune: '',
  Aucun: '',
  Aucune: '',
  Precedent: '',
  Suivant: '',
  Agrandir: '',
  Reduire: '',
  Ajouter: '',
  Modifier: '',
  Supprimer: ''
});
export {TradGlossaireCP};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/