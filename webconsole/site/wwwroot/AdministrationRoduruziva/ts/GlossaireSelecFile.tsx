// The texts of the file selection (the server's module "GlossaireSelecFile").

import {TraductionsModule} from 'ObjetTraduction';
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradGlossaireSelecFile = TraductionsModule.getModule('GlossaireSelecFile', {
  echecSelection: '',
  msgEchecTailleFichier: '',
  msgDocJointVide: '',
  msgEchecLibelleFichier: '',
  msgEchecLibelleFichierAvecInfo: '',
  EchecAjoutFichier: '',
  echecEnvoi: '',
  AnnulerLEnvoi: '',
  msgEnvoiFichierAnnule: '',
  msgPreparationFichier: '',
  reductionTailleImage_SDDDDDD: '',
  echecImagePDF_S: '',
  echecImagesPDF_S: ''
});
export {TradGlossaireSelecFile};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/
