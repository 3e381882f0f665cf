// The delegations of authentication: the settings sets of each protocol
// (name, protocol, active), their creation, change and removal, and which
// protocol each login mode is delegated to.  A set's own settings are shown
// in its protocol's panel below the list.  While the controller is in
// service nothing can be changed: the page says so and offers no change.

import {avecAttente} from 'Attente';
import {ClientSoap, TypeValeurSoap, lireBooleen, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, confirmer} from 'FenetreMessage';
import {TradGlossaireCP} from 'GlossaireCP';
import type {TypeAfficherPanneau, TypeDelegationPanneau} from 'OutilsPanneauxDelegation';
import type {TypeContextePage} from 'PageOnglet';
import {afficherPanneau as afficherPanneauCAS} from 'PanneauCAS';
import {afficherPanneau as afficherPanneauSaml} from 'PanneauSaml';
import {afficherPanneau as afficherPanneauWsFed} from 'PanneauWsFed';
import {Tableau} from 'Tableau';
import {CleTraductionRoduruziva, tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement, viderElement} from 'UtilitaireDom';
require('PageDelegations.css');

// TypeDelegationAuthentificationSvcW and TypeModeDeLoginSvcW, as the
// delegations service names them.
type TypeProtocole = 'DA_Aucune' | 'DA_Cas' | 'DA_WsFed' | 'DA_EduConnect' | 'DA_Saml';
type TypeModeDeLogin = 'ML_Administratif' | 'ML_Enseignant' | 'ML_DodOzezavod';

// What the page knows of each protocol: its name in the lists, the command
// that defines a new set (none: the page cannot create one) and its panel
// (none: its sets are only listed).
interface TypeDescriptionProtocole {
  cleNom: CleTraductionRoduruziva;
  cleCreer?: CleTraductionRoduruziva;
  // The end of the create button's id.
  nomCommande?: string;
  panneau?: TypeAfficherPanneau;
}

const CProtocoles: {[P in Exclude<TypeProtocole, 'DA_Aucune'>]: TypeDescriptionProtocole} = {
  DA_Cas: {
    cleNom: 'pageParametresDeleguerLAuthentification.liste.CAS',
    cleCreer: 'pageParametresDeleguerLAuthentification.activerCAS',
    nomCommande: 'CAS',
    panneau: afficherPanneauCAS,
  },
  DA_WsFed: {
    cleNom: 'pageParametresDeleguerLAuthentification.liste.WsFed',
    cleCreer: 'pageParametresDeleguerLAuthentification.activerWsFed',
    nomCommande: 'WsFed',
    panneau: afficherPanneauWsFed,
  },
  DA_EduConnect: {cleNom: 'pageParametresDeleguerLAuthentification.liste.EduConnect'},
  DA_Saml: {
    cleNom: 'pageParametresDeleguerLAuthentification.liste.SAML',
    cleCreer: 'pageParametresDeleguerLAuthentification.activerSaml',
    nomCommande: 'Saml',
    panneau: afficherPanneauSaml,
  },
};

// The login modes the page can name; a mode without a name is not offered.
const CModesNommes: {[M in TypeModeDeLogin]?: CleTraductionRoduruziva} = {
  ML_Administratif: 'pageParametresDeleguerLAuthentification.ML_Administratif',
};

// A settings set as the list shows it.
interface TypeParametresDelegation {
  guid: string;
  nom: string;
  actif: boolean;
  protocole: TypeProtocole;
}

// A protocol as the service describes it.
interface TypeDelegation {
  protocole: TypeProtocole;
  modesAutorises: TypeModeDeLogin[];
  multiInstance: boolean;
  parametres: TypeParametresDelegation[];
}

const GServiceDelegations = new ClientSoap('GestionDelegationsAuthentification');

function nomProtocole(AProtocole: TypeProtocole): string {
  return AProtocole === 'DA_Aucune'
    ? tradRoduruziva('pageParametresDeleguerLAuthentification.liste.Aucune')
    : tradRoduruziva(CProtocoles[AProtocole].cleNom);
}

// A protocol as a login mode's choice names it: a mode goes to the
// protocol's active set, whose name is given (one set of a protocol is
// active at a time).
function libelleChoixProtocole(ADelegation: TypeDelegation): string {
  const active = ADelegation.parametres.filter((p) => p.actif)[0];
  return active
    ? tradFormat('pageParametresDeleguerLAuthentification.ChoixProtocoleActif_SS', nomProtocole(ADelegation.protocole), active.nom)
    : tradFormat('pageParametresDeleguerLAuthentification.ChoixProtocoleSansActive_S', nomProtocole(ADelegation.protocole));
}

function lireDelegations(AResultat: Element | null): TypeDelegation[] {
  return lireListe(AResultat).map((e) => {
    const d = lireStructure(e);
    const protocole = lireTexte(d.Protocole) as TypeProtocole;
    return {
      protocole,
      modesAutorises: lireListe(d.ModesDeLoginAutorises).map((m) => lireTexte(m) as TypeModeDeLogin),
      multiInstance: lireBooleen(d.MultiInstanceAutorise),
      parametres: lireListe(d.Parametres).map((p) => {
        const s = lireStructure(p);
        return {guid: lireTexte(s.IdParametres), nom: lireTexte(s.Nom), actif: lireBooleen(s.Actif), protocole};
      }),
    };
  });
}

// For each protocol, the login modes delegated to it.
function lireModes(AResultat: Element | null): Map<TypeProtocole, TypeModeDeLogin[]> {
  const r = new Map<TypeProtocole, TypeModeDeLogin[]>();
  for (const e of lireListe(AResultat)) {
    const a = lireStructure(e);
    r.set(lireTexte(a.Delegation) as TypeProtocole, lireListe(a.ModesDeLogin).map((m) => lireTexte(m) as TypeModeDeLogin));
  }
  return r;
}

class PageDelegations {
  private readonly FZone: HTMLElement;
  private readonly FContexte: TypeContextePage;
  private readonly FMessageService: HTMLElement;
  private readonly FCommandes: HTMLElement;
  private readonly FListe: Tableau;
  private readonly FEditer: HTMLButtonElement;
  private readonly FSupprimer: HTMLButtonElement;
  private readonly FModes: HTMLTableSectionElement;
  private readonly FPanneau: HTMLElement;
  private FDelegations: TypeDelegation[] = [];
  private FAffectations = new Map<TypeProtocole, TypeModeDeLogin[]>();
  private FEnService: boolean | null;

  constructor(AZone: HTMLElement, AContexte: TypeContextePage) {
    this.FZone = creerElement('div', 'PageDelegations');
    this.FContexte = AContexte;
    this.FEnService = AContexte.enService();
    AZone.appendChild(this.FZone);

    this.FMessageService = creerElement(
      'p',
      'PageDelegations_EnService',
      tradRoduruziva('pageParametresDeleguerLAuthentification.OperationImpossibleServeurActif'),
    );
    this.FMessageService.id = 'delegations_enService';
    this.FMessageService.setAttribute('role', 'status');
    this.FZone.appendChild(this.FMessageService);
    this.FZone.appendChild(
      creerElement('p', 'PageDelegations_Explication', tradRoduruziva('pageParametresDeleguerLAuthentification.ExplicationsDelegation')),
    );

    this.FCommandes = creerElement('div', 'PageDelegations_Commandes');
    this.FZone.appendChild(this.FCommandes);

    this.FZone.appendChild(
      creerElement(
        'p',
        'PageDelegations_Explication',
        tradRoduruziva('pageParametresDeleguerLAuthentification.ExplicationActivationDelegation'),
      ),
    );
    this.FListe = new Tableau(
      'delegations_liste',
      [
        {nom: 'nom', libelle: tradRoduruziva('pageParametresDeleguerLAuthentification.NomParametres')},
        {nom: 'protocole', libelle: tradRoduruziva('pageParametresDeleguerLAuthentification.liste.delegation')},
        {nom: 'actif', libelle: tradRoduruziva('pageParametresDeleguerLAuthentification.Actif')},
      ],
      false,
    );
    this.FListe.surSelection(() => this.majCommandes());
    this.FListe.element.addEventListener('dblclick', (e) => {
      const ligne = (e.target as Element).closest('tr');
      if (ligne && ligne.dataset.cle) this.editer(ligne.dataset.cle);
    });
    this.FZone.appendChild(this.FListe.element);

    const actions = creerElement('div', 'PageDelegations_Actions');
    this.FEditer = this.bouton(actions, 'delegations_editer', tradRoduruziva('Editer'), () => {
      const cle = this.FListe.selection()[0];
      if (cle) this.editer(cle);
    });
    this.FSupprimer = this.bouton(actions, 'delegations_supprimer', TradGlossaireCP.Supprimer, () => {
      const cle = this.FListe.selection()[0];
      if (cle) void this.supprimer(cle);
    });
    this.FZone.appendChild(actions);

    // Which protocol each login mode is delegated to.
    this.FZone.appendChild(
      creerElement('h3', 'PageDelegations_Titre', tradRoduruziva('pageParametresDeleguerLAuthentification.choixDelegationEspaces')),
    );
    const modes = creerElement('table', 'Tableau PageDelegations_Modes');
    modes.id = 'delegations_modes';
    const tete = modes.createTHead().insertRow();
    for (const cle of [
      'pageParametresDeleguerLAuthentification.liste.espaces',
      'pageParametresDeleguerLAuthentification.liste.delegation',
    ] as const) {
      const th = creerElement('th', 'Tableau_Colonne', tradRoduruziva(cle));
      th.scope = 'col';
      tete.appendChild(th);
    }
    this.FModes = modes.createTBody();
    this.FZone.appendChild(modes);
    this.FZone.appendChild(
      creerElement('p', 'PageDelegations_Explication', tradRoduruziva('pageParametresDeleguerLAuthentification.ExplicationChoixMode')),
    );

    this.FPanneau = creerElement('div', 'PageDelegations_Panneau');
    this.FPanneau.id = 'delegations_panneau';
    this.FZone.appendChild(this.FPanneau);

    AContexte.surChangementService((AEnService) => {
      if (!this.FZone.isConnected || AEnService === this.FEnService) return;
      this.FEnService = AEnService;
      this.afficher();
    });
    this.afficher();
    void this.charger();
  }

  private bouton(AParent: HTMLElement, AId: string, ALibelle: string, AAction: () => void): HTMLButtonElement {
    const b = creerElement('button', 'Bouton', ALibelle);
    b.type = 'button';
    b.id = AId;
    b.addEventListener('click', AAction);
    AParent.appendChild(b);
    return b;
  }

  // Nothing is changed while the controller is in service (or while its
  // state is not known).
  private modifiable(): boolean {
    return this.FEnService === false;
  }

  private parametres(AGuid: string): TypeParametresDelegation | undefined {
    for (const d of this.FDelegations) {
      const p = d.parametres.find((s) => s.guid === AGuid);
      if (p) return p;
    }
    return undefined;
  }

  private async charger(): Promise<void> {
    try {
      const [delegations, modes] = await avecAttente(
        Promise.all([
          GServiceDelegations.appeler('GetInfosListeParametresDelegation'),
          GServiceDelegations.appeler('GetModesDeLogin'),
        ]),
      );
      this.FDelegations = lireDelegations(delegations);
      this.FAffectations = lireModes(modes);
    } catch (e) {
      afficherErreur(e);
    }
    this.afficher();
  }

  private afficher(): void {
    const modifiable = this.modifiable();
    this.FMessageService.hidden = this.FEnService !== true;

    viderElement(this.FCommandes);
    for (const d of this.FDelegations) {
      const description = d.protocole === 'DA_Aucune' ? undefined : CProtocoles[d.protocole];
      if (!description || !description.cleCreer || !description.panneau) continue;
      if (!d.multiInstance && d.parametres.length > 0) continue;
      const b = this.bouton(this.FCommandes, 'delegations_activer' + description.nomCommande, tradRoduruziva(description.cleCreer), () =>
        this.ouvrirPanneau(d.protocole, {guid: '', nom: ''}),
      );
      b.disabled = !modifiable;
    }

    const lignes = [];
    for (const d of this.FDelegations)
      for (const p of d.parametres)
        lignes.push({
          cle: p.guid,
          cellules: [
            p.nom,
            nomProtocole(p.protocole),
            {
              coche: p.actif,
              desactive: !modifiable,
              surChange: (ACochee: boolean) => void this.activer(p, ACochee),
            },
          ],
        });
    this.FListe.remplir(lignes);
    this.majCommandes();
    this.afficherModes();
  }

  private majCommandes(): void {
    const selection = this.FListe.selection()[0];
    const p = selection ? this.parametres(selection) : undefined;
    const description = p && p.protocole !== 'DA_Aucune' ? CProtocoles[p.protocole] : undefined;
    this.FEditer.disabled = !description || !description.panneau;
    this.FSupprimer.disabled = !p || !this.modifiable();
  }

  // One row per login mode some protocol accepts: the protocol it is
  // delegated to, among those that accept it and have settings.
  private afficherModes(): void {
    viderElement(this.FModes);
    const modes: TypeModeDeLogin[] = [];
    for (const d of this.FDelegations)
      for (const m of d.modesAutorises) if (!modes.includes(m) && CModesNommes[m]) modes.push(m);
    for (const mode of modes) {
      const cle = CModesNommes[mode];
      if (!cle) continue;
      const ligne = this.FModes.insertRow();
      ligne.className = 'Tableau_Ligne';
      const libelle = ligne.insertCell();
      libelle.textContent = tradRoduruziva(cle);
      const choix = creerElement('select', 'PageDelegations_Choix');
      choix.id = 'delegations_mode_' + mode;
      choix.setAttribute('aria-label', tradRoduruziva(cle));
      const ajouter = (AProtocole: TypeProtocole, ALibelle: string): void => {
        const o = creerElement('option', '', ALibelle);
        o.value = AProtocole;
        choix.appendChild(o);
      };
      ajouter('DA_Aucune', nomProtocole('DA_Aucune'));
      let courant: TypeProtocole = 'DA_Aucune';
      for (const d of this.FDelegations) {
        if ((this.FAffectations.get(d.protocole) || []).includes(mode) && courant === 'DA_Aucune') courant = d.protocole;
        if (d.modesAutorises.includes(mode) && d.parametres.length > 0) ajouter(d.protocole, libelleChoixProtocole(d));
      }
      // A protocol given the mode but without settings any more stays shown.
      if (!Array.from(choix.options).some((o) => o.value === courant)) ajouter(courant, nomProtocole(courant));
      choix.value = courant;
      choix.disabled = !this.modifiable();
      choix.addEventListener('change', () => void this.affecterMode(mode, choix.value as TypeProtocole));
      ligne.insertCell().appendChild(choix);
    }
  }

  // Every protocol keeps its other modes; AMode goes to AProtocole alone.
  private async affecterMode(AMode: TypeModeDeLogin, AProtocole: TypeProtocole): Promise<void> {
    const affectations: TypeValeurSoap[] = [];
    for (const [protocole, modes] of this.FAffectations) {
      const nouveaux = modes.filter((m) => m !== AMode);
      if (protocole === AProtocole) nouveaux.push(AMode);
      affectations.push({Delegation: protocole, ModesDeLogin: nouveaux});
    }
    await this.modifier(() => GServiceDelegations.appeler('SetModesDeLogin', {AModesDeLogin: affectations}));
  }

  private async activer(AParametres: TypeParametresDelegation, AActif: boolean): Promise<void> {
    await this.modifier(() =>
      GServiceDelegations.appeler('AffecterActif', {
        AProtocole: AParametres.protocole,
        AIdParametres: AParametres.guid,
        AActif,
      }),
    );
  }

  private async supprimer(AGuid: string): Promise<void> {
    const p = this.parametres(AGuid);
    if (!p || !this.modifiable()) return;
    const titre = tradFormat('pageParametresDeleguerLAuthentification.Protocole_S', nomProtocole(p.protocole));
    const texte = tradFormat('pageParametresDeleguerLAuthentification.ConfirmationSuppressionParametres_S', p.nom);
    if (!(await confirmer(titre, texte))) return;
    if (this.FPanneau.dataset.cle === AGuid) this.fermerPanneau();
    await this.modifier(() =>
      GServiceDelegations.appeler('SupprimerParametres', {AProtocole: p.protocole, AIdParametres: p.guid}),
    );
  }

  // A change, then the list read again whether it succeeded or not.
  private async modifier(AAppel: () => Promise<unknown>): Promise<void> {
    try {
      await avecAttente(AAppel());
    } catch (e) {
      afficherErreur(e);
    }
    await this.charger();
  }

  private editer(AGuid: string): void {
    const p = this.parametres(AGuid);
    if (p) this.ouvrirPanneau(p.protocole, {guid: p.guid, nom: p.nom});
  }

  private ouvrirPanneau(AProtocole: TypeProtocole, ADelegation: TypeDelegationPanneau): void {
    const description = AProtocole === 'DA_Aucune' ? undefined : CProtocoles[AProtocole];
    if (!description || !description.panneau) return;
    this.fermerPanneau();
    // The panel builds itself in a zone of its own: one closed meanwhile
    // (another opened, the page left) is not filled.
    const zone = creerElement('div', 'PageDelegations_ZonePanneau');
    this.FPanneau.appendChild(zone);
    this.FPanneau.dataset.cle = ADelegation.guid;
    description.panneau(zone, this.FContexte, ADelegation, (AGuid) => {
      if (!zone.isConnected) return;
      this.fermerPanneau();
      if (AGuid !== null) void this.charger();
    });
    zone.scrollIntoView({block: 'nearest'});
  }

  private fermerPanneau(): void {
    viderElement(this.FPanneau);
    delete this.FPanneau.dataset.cle;
  }
}

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  new PageDelegations(AZone, AContexte);
}

export {afficherPage};
