// The texts shared by the administration consoles (the server's module
// "GlossaireConsolesCP").

import {TraductionsModule} from 'ObjetTraduction';
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradGlossaireConsolesCP = TraductionsModule.getModule('GlossaireConsolesCP', {
  chargement: '',
  transfertFichier: '',
  messageEchecChargement: '',
  msgErreurSOAP: '',
  msgErreurConfigRepXcfg: '',
  btnDeploquerIPs: '',
  btnPublier: '',
  btnPublierInactif: '',
  btnArreterPublication: '',
  controleKO_plusieurs: '',
  controleKO_autreUne: '',
  controleKO_nonVide: '',
  cmdNouvelleImpossible: '',
  cmdRemplacerImpossible: ''
});
export {TradGlossaireConsolesCP};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/
