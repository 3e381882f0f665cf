// The settings of a CAS delegation: the CAS server's address (or its two
// addresses when they differ) with the links the controller builds from
// them, the controller's own address for the server, the direct login, and
// in a window of its own how users are identified (the common identifier,
// the recognition at the first connection, the attributes read).

import {Cadre} from 'Cadre';
import {ClientSoap, TypeValeurSoap, lireBooleen, lireEntier, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {Formulaire} from 'Formulaire';
import {
  AccesDirect,
  CadrePanneau,
  adresseComplete,
  TypeDelegationPanneau,
  TypeServicePanneau,
  TypeTextesPanneau,
  chargerPanneau,
} from 'OutilsPanneauxDelegation';
import type {TypeContextePage} from 'PageOnglet';
import {CleTraductionRoduruziva, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';
require('PanneauxDelegation.css');

const CTextesCAS: TypeTextesPanneau = {
  prefixe: 'cas',
  cleTitre: 'onglets.cas.bandeau',
  cleLoginDirect: 'pageParametrageCAS.autoriserAccesDirect',
  cleLoginDirectUrl: 'pageParametrageCAS.autoriserAccesDirect',
  cleToutLeTemps: 'pageParametrageCAS.DirectToutLeTemps',
  clePasDeReponse: 'pageParametrageCAS.DirectPasDeReponse',
};

// The SOAP enumerations of the CAS service.
type TypeAttributCAS =
  | 'AUC_Login'
  | 'AUC_Categories'
  | 'AUC_Nom'
  | 'AUC_Prenom'
  | 'AUC_DateNaissance'
  | 'AUC_CodePostal'
  | 'AUC_IdProduit';
type TypeModePremiereConnexion =
  | 'MPC_ChercherParIdentite'
  | 'MPC_ChercherParIdProduit'
  | 'MPC_DoubleAuth'
  | 'MPC_RefuserAcces';

// TParametresCAS, its members in the service's order (the service reads
// them by position).
interface TypeParametresCAS {
  ConfigStandard: boolean;
  URLServeurCAS: string;
  URLAuthentificationCAS: string;
  URLValidationCAS: string;
  Perso_URLLoginCas: string;
  Perso_URLValidationCas: string;
  URLClientCAS: string;
  AccesDirectAuxEspaces: boolean;
  AccesDirectToutLeTemps: boolean;
  AccesDirectPasDeReponse: boolean;
  URLAccesDirect: string;
  AccesInviteSansCAS: boolean;
  URLAccesInviteSansCAS: string;
  ActivationLogs: boolean;
  CorrespondancesEspacesCategories: {Espace: number; Categories: string}[];
  AttributsCAS: {Genre: TypeAttributCAS; Nom: string}[];
  UtiliserAttributLogin: boolean;
  ModePremiereConnexion: TypeModePremiereConnexion;
  ModelePersonnalise: boolean;
  IDModeleConfig: number;
  ActiverEmail: boolean;
  AdresseEmail: string;
}

// The recognition at the first connection the window offers.
const CModesPremiereConnexion: {valeur: TypeModePremiereConnexion; cle: CleTraductionRoduruziva}[] = [
  {valeur: 'MPC_ChercherParIdentite', cle: 'fenetreParametresCAS.combo1ereConnexion0'},
  {valeur: 'MPC_DoubleAuth', cle: 'fenetreParametresCAS.combo1ereConnexion2'},
  {valeur: 'MPC_RefuserAcces', cle: 'fenetreParametresCAS.combo1ereConnexion3'},
];

// The attributes read from the CAS server's answer that the window names.
const CAttributsNommes: {genre: TypeAttributCAS; cle: CleTraductionRoduruziva}[] = [
  {genre: 'AUC_Categories', cle: 'fenetreParametresCAS.attributCAS.AUC_Categories'},
  {genre: 'AUC_Nom', cle: 'fenetreParametresCAS.attributCAS.AUC_Nom'},
  {genre: 'AUC_Prenom', cle: 'fenetreParametresCAS.attributCAS.AUC_Prenom'},
  {genre: 'AUC_DateNaissance', cle: 'fenetreParametresCAS.attributCAS.AUC_DateNaissance'},
  {genre: 'AUC_CodePostal', cle: 'fenetreParametresCAS.attributCAS.AUC_CodePostal'},
];

const GServiceCAS: TypeServicePanneau = {
  client: new ClientSoap('GestionCAS'),
  lire: 'GetParametresCAS',
  initialiser: 'InitialiserParametresCASPourCreation',
  creer: 'CreerParametresCAS',
  modifier: 'SetParametresCAS',
  parametre: 'AParametresCAS',
};

function lireParametresCAS(AElement: Element | null): TypeParametresCAS {
  const m = lireStructure(AElement);
  return {
    ConfigStandard: lireBooleen(m.ConfigStandard),
    URLServeurCAS: lireTexte(m.URLServeurCAS),
    URLAuthentificationCAS: lireTexte(m.URLAuthentificationCAS),
    URLValidationCAS: lireTexte(m.URLValidationCAS),
    Perso_URLLoginCas: lireTexte(m.Perso_URLLoginCas),
    Perso_URLValidationCas: lireTexte(m.Perso_URLValidationCas),
    URLClientCAS: lireTexte(m.URLClientCAS),
    AccesDirectAuxEspaces: lireBooleen(m.AccesDirectAuxEspaces),
    AccesDirectToutLeTemps: lireBooleen(m.AccesDirectToutLeTemps),
    AccesDirectPasDeReponse: lireBooleen(m.AccesDirectPasDeReponse),
    URLAccesDirect: lireTexte(m.URLAccesDirect),
    AccesInviteSansCAS: lireBooleen(m.AccesInviteSansCAS),
    URLAccesInviteSansCAS: lireTexte(m.URLAccesInviteSansCAS),
    ActivationLogs: lireBooleen(m.ActivationLogs),
    CorrespondancesEspacesCategories: lireListe(m.CorrespondancesEspacesCategories).map((e) => {
      const c = lireStructure(e);
      return {Espace: lireEntier(c.Espace), Categories: lireTexte(c.Categories)};
    }),
    AttributsCAS: lireListe(m.AttributsCAS).map((e) => {
      const a = lireStructure(e);
      return {Genre: lireTexte(a.Genre) as TypeAttributCAS, Nom: lireTexte(a.Nom)};
    }),
    UtiliserAttributLogin: lireBooleen(m.UtiliserAttributLogin),
    ModePremiereConnexion: lireTexte(m.ModePremiereConnexion) as TypeModePremiereConnexion,
    ModelePersonnalise: lireBooleen(m.ModelePersonnalise),
    IDModeleConfig: lireEntier(m.IDModeleConfig),
    ActiverEmail: lireBooleen(m.ActiverEmail),
    AdresseEmail: lireTexte(m.AdresseEmail),
  };
}

function nomAttribut(AParametres: TypeParametresCAS, AGenre: TypeAttributCAS): string {
  const a = AParametres.AttributsCAS.find((x) => x.Genre === AGenre);
  return a ? a.Nom : '';
}

function changerAttribut(AParametres: TypeParametresCAS, AGenre: TypeAttributCAS, ANom: string): void {
  const a = AParametres.AttributsCAS.find((x) => x.Genre === AGenre);
  if (a) a.Nom = ANom;
  else AParametres.AttributsCAS.push({Genre: AGenre, Nom: ANom});
}

// The window of the users' identification: it changes the panel's copy of
// the settings, which the panel's Valider saves.
function ouvrirIdentification(AParametres: TypeParametresCAS, ABloque: boolean): void {
  const voile = creerElement('div', 'FenetreMessage_Voile');
  const cadre = new Cadre(tradRoduruziva('pageParametrageCAS.titreFenetreParametresCAS'), 'FenetreMessage PanneauCAS_Fenetre');
  cadre.element.id = 'casIdentification';
  cadre.element.setAttribute('role', 'dialog');
  cadre.element.setAttribute('aria-modal', 'true');
  const precedent = document.activeElement as HTMLElement | null;

  const fiche = creerElement('div', 'PanneauCAS_Fiche');
  fiche.appendChild(creerElement('p', 'PanneauCAS_FicheTitre', tradRoduruziva('fenetreParametresCAS.titreMrFiche')));
  for (const ligne of tradRoduruziva('fenetreParametresCAS.msgMrFiche').split(/\r?\n/))
    fiche.appendChild(creerElement('p', '', ligne));
  cadre.corps.appendChild(fiche);

  const champs = creerElement('fieldset', 'PanneauCAS_Champs');
  champs.disabled = ABloque;
  const f = new Formulaire('casIdentification', 'PanneauCAS_Formulaire');
  f.radios(
    'idCommun',
    tradRoduruziva('fenetreParametresCAS.lblGroupBoxIdCommun'),
    [
      {valeur: 'subject', libelle: tradRoduruziva('fenetreParametresCAS.idSubject')},
      {valeur: 'attribut', libelle: tradRoduruziva('fenetreParametresCAS.idAttribut')},
    ],
    AParametres.UtiliserAttributLogin ? 'attribut' : 'subject',
  );
  const attributLogin = f.texte('attributLogin', '', nomAttribut(AParametres, 'AUC_Login'), {completion: 'off'});
  attributLogin.setAttribute('aria-label', tradRoduruziva('fenetreParametresCAS.idAttribut'));
  const majAttributLogin = (): void => {
    attributLogin.disabled = f.valeurRadio('idCommun') !== 'attribut';
  };
  f.element.addEventListener('change', majAttributLogin);
  majAttributLogin();

  // A mode this window does not name stays as it is unless another is chosen.
  const premiere = f.liste(
    'premiereConnexion',
    tradRoduruziva('fenetreParametresCAS.lblGroupBoxPremiereConnexion'),
    CModesPremiereConnexion.map((m) => ({valeur: m.valeur, libelle: tradRoduruziva(m.cle)})),
    AParametres.ModePremiereConnexion,
  );
  const refuser = creerElement('p', 'PanneauCAS_Note', tradRoduruziva('fenetreParametresCAS.lblRefuser'));
  refuser.id = 'casIdentification_refuser';
  f.element.appendChild(refuser);
  const majRefuser = (): void => {
    refuser.hidden = premiere.value !== 'MPC_RefuserAcces';
  };
  premiere.addEventListener('change', majRefuser);
  majRefuser();

  f.element.appendChild(creerElement('h4', 'PanneauCAS_SousTitre', tradRoduruziva('fenetreParametresCAS.titreAttributsCAS')));
  const attributs = CAttributsNommes.map((a) => ({
    genre: a.genre,
    saisie: f.texte('attribut_' + a.genre, tradRoduruziva(a.cle), nomAttribut(AParametres, a.genre), {completion: 'off'}),
  }));
  champs.appendChild(f.element);
  cadre.corps.appendChild(champs);

  const fermer = (): void => {
    document.removeEventListener('keydown', surTouche);
    voile.remove();
    if (precedent) precedent.focus();
  };
  const surTouche = (e: KeyboardEvent): void => {
    if (e.key === 'Escape') fermer();
  };
  const valider = (): void => {
    AParametres.UtiliserAttributLogin = f.valeurRadio('idCommun') === 'attribut';
    changerAttribut(AParametres, 'AUC_Login', attributLogin.value.trim());
    if (premiere.value) AParametres.ModePremiereConnexion = premiere.value as TypeModePremiereConnexion;
    for (const a of attributs) changerAttribut(AParametres, a.genre, a.saisie.value.trim());
    fermer();
  };
  const boutons = new Formulaire('casIdentificationBoutons', 'PanneauCAS_Boutons');
  const [boutonValider] = boutons.boutons([
    {nom: 'valider', libelle: tradRoduruziva('pageParametrageCAS.valider'), action: valider},
    {nom: 'annuler', libelle: tradRoduruziva('pageParametrageCAS.annuler'), action: fermer},
  ]);
  boutonValider.disabled = ABloque;
  cadre.corps.appendChild(boutons.element);
  document.addEventListener('keydown', surTouche);
  voile.appendChild(cadre.element);
  document.body.appendChild(voile);
  const premier = cadre.element.querySelector<HTMLElement>('input:not([disabled]), select:not([disabled]), button:not([disabled])');
  if (premier) premier.focus();
}

class PanneauCAS {
  private readonly FCadre: CadrePanneau;
  private readonly FContexte: TypeContextePage;
  private readonly FDelegation: TypeDelegationPanneau;
  private readonly FParametres: TypeParametresCAS;
  private readonly FAdressesDifferentes: HTMLInputElement;
  private readonly FUrlServeur: HTMLInputElement;
  private readonly FUrlLogin: HTMLInputElement;
  private readonly FUrlValidation: HTMLInputElement;
  private readonly FAccesDirect: AccesDirect;

  constructor(
    AZone: HTMLElement,
    AContexte: TypeContextePage,
    ADelegation: TypeDelegationPanneau,
    AParametres: TypeParametresCAS,
    ASurFin: (AGuid: string | null) => void,
  ) {
    this.FContexte = AContexte;
    this.FDelegation = ADelegation;
    this.FParametres = AParametres;
    this.FCadre = new CadrePanneau(AZone, AContexte, CTextesCAS, ADelegation.nom, () => this.valider(ASurFin), () =>
      ASurFin(null),
    );
    const f = this.FCadre.formulaire;

    // One address for the server, or its two addresses when they differ.
    this.FAdressesDifferentes = f.caseACocher(
      'adressesDifferentes',
      tradRoduruziva('pageParametrageCAS.adressesDifferentes'),
      !AParametres.ConfigStandard,
    );
    this.FUrlServeur = this.saisieUrl('urlServeur', 'pageParametrageCAS.urlServeurCAS', AParametres.URLServeurCAS);
    this.FUrlLogin = this.saisieUrl('urlLogin', 'pageParametrageCAS.urlAuthServeurCAS', AParametres.Perso_URLLoginCas);
    this.FUrlValidation = this.saisieUrl(
      'urlValidation',
      'pageParametrageCAS.urlValidationServeurCAS',
      AParametres.Perso_URLValidationCas,
    );
    this.FAdressesDifferentes.addEventListener('change', () => this.majAdresses());
    this.majAdresses();

    // The links the controller builds from the stored addresses.
    if (AParametres.URLAuthentificationCAS)
      this.FCadre.adresse('lienAuthentification', tradRoduruziva('pageParametrageCAS.lienAuth'), AParametres.URLAuthentificationCAS);
    if (AParametres.URLValidationCAS)
      this.FCadre.adresse('lienValidation', tradRoduruziva('pageParametrageCAS.lienValid'), AParametres.URLValidationCAS);
    // The controller's address the CAS server must accept, when it knows
    // its own public address; otherwise where that address is set.
    if (adresseComplete(AParametres.URLClientCAS))
      this.FCadre.adresse('urlClient', tradRoduruziva('pageParametrageCAS.urlClientCAS'), AParametres.URLClientCAS);
    else {
      const ligne = creerElement('div', 'Formulaire_Ligne');
      ligne.appendChild(creerElement('span', 'Formulaire_Libelle', tradRoduruziva('pageParametrageCAS.urlClientCAS')));
      const texte = creerElement('span', 'PanneauDelegation_NonDefinie', tradRoduruziva('pageParametrageCAS.urlClientCASNonDefinie'));
      texte.id = 'cas_urlClient';
      ligne.appendChild(texte);
      this.FCadre.ajouter(ligne);
    }

    this.FAccesDirect = new AccesDirect(
      this.FCadre,
      CTextesCAS,
      AParametres.URLAccesDirect,
      AParametres.AccesDirectAuxEspaces,
      AParametres.AccesDirectToutLeTemps,
      AParametres.AccesDirectPasDeReponse,
    );

    const identification = creerElement('button', 'Bouton', tradRoduruziva('pageParametrageCAS.btnParametres'));
    identification.type = 'button';
    identification.id = 'cas_identification';
    identification.title = tradRoduruziva('pageParametrageCAS.hintBtnParametres');
    // Open in service too (so outside the fields the frame locks): the
    // window then only shows the settings.
    identification.addEventListener('click', () =>
      ouvrirIdentification(this.FParametres, this.FContexte.enService() === true),
    );
    const ligne = creerElement('div', 'Formulaire_Ligne');
    ligne.appendChild(identification);
    const champs = this.FCadre.racine.querySelector('.PanneauDelegation_Champs');
    if (champs) champs.insertAdjacentElement('afterend', ligne);
    else this.FCadre.ajouter(ligne);
  }

  private saisieUrl(ANom: string, ACle: CleTraductionRoduruziva, AValeur: string): HTMLInputElement {
    const e = this.FCadre.formulaire.texte(ANom, tradRoduruziva(ACle), AValeur, {completion: 'url'});
    e.type = 'url';
    e.placeholder = 'https://';
    return e;
  }

  private majAdresses(): void {
    const differentes = this.FAdressesDifferentes.checked;
    const montrer = (AChamp: HTMLInputElement, AVisible: boolean): void => {
      const ligne = AChamp.closest('.Formulaire_Ligne') as HTMLElement | null;
      if (ligne) ligne.hidden = !AVisible;
    };
    montrer(this.FUrlServeur, !differentes);
    montrer(this.FUrlLogin, differentes);
    montrer(this.FUrlValidation, differentes);
  }

  // TParametresCAS as written: what the panel does not show goes back as
  // it came (the members the service only reads are ignored by it).
  private parametres(): {[membre: string]: TypeValeurSoap} {
    const p = this.FParametres;
    return {
      ConfigStandard: !this.FAdressesDifferentes.checked,
      URLServeurCAS: this.FUrlServeur.value.trim(),
      URLAuthentificationCAS: p.URLAuthentificationCAS,
      URLValidationCAS: p.URLValidationCAS,
      Perso_URLLoginCas: this.FUrlLogin.value.trim(),
      Perso_URLValidationCas: this.FUrlValidation.value.trim(),
      URLClientCAS: p.URLClientCAS,
      ...this.FAccesDirect.valeurs(),
      URLAccesDirect: p.URLAccesDirect,
      AccesInviteSansCAS: p.AccesInviteSansCAS,
      URLAccesInviteSansCAS: p.URLAccesInviteSansCAS,
      ActivationLogs: p.ActivationLogs,
      CorrespondancesEspacesCategories: p.CorrespondancesEspacesCategories,
      AttributsCAS: p.AttributsCAS,
      UtiliserAttributLogin: p.UtiliserAttributLogin,
      ModePremiereConnexion: p.ModePremiereConnexion,
      ModelePersonnalise: p.ModelePersonnalise,
      IDModeleConfig: p.IDModeleConfig,
      ActiverEmail: p.ActiverEmail,
      AdresseEmail: p.AdresseEmail,
    };
  }

  private valider(ASurFin: (AGuid: string | null) => void): void {
    void this.FCadre.enregistrerPar(GServiceCAS, this.FDelegation.guid, () => this.parametres(), ASurFin);
  }
}

// Shows the settings of ADelegation (a new one when its guid is empty) in
// AZone; ASurFin gets the delegation's guid once saved, null when given up.
function afficherPanneau(
  AZone: HTMLElement,
  AContexte: TypeContextePage,
  ADelegation: TypeDelegationPanneau,
  ASurFin: (AGuid: string | null) => void,
): void {
  chargerPanneau(
    GServiceCAS,
    ADelegation,
    (r) => {
      if (AZone.isConnected) new PanneauCAS(AZone, AContexte, ADelegation, lireParametresCAS(r), ASurFin);
    },
    ASurFin,
  );
}

export {afficherPanneau};
