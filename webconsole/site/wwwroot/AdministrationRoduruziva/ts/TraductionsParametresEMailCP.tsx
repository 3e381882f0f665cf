// The texts of the mail settings (the server's module "ParametresEMailCP").

import {TraductionsModule} from 'ObjetTraduction';
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradParametresEMailCP = TraductionsModule.getModule('ParametresEMailCP', {
  Titre: '',
  AdresseExpediteur: '',
  NomExpediteur: '',
  InformationComptePartage: '',
  InformationComptePersonnel: '',
  ComptePartage: '',
  ComptePersonnel: '',
  HintPartage: '',
  HintPoubelle: '',
  HintNouveau: '',
  HintAvance: '',
  VoulezVousPartagerVotreCompte_S: '',
  ConfirmationPartage_S: '',
  MessageAucunCompte: '',
  EditionImpossibleEnModeExclusif: '',
  ProblemeCompteMail_S: '',
  EMailAvance: {
    Titre_S: '',
    AdresseReponse: '',
    CopieCachee: '',
    AdresseReponseIdentique: ''
  }
});
export {TradParametresEMailCP};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/
