// The security page: the rules the administrators' passwords must follow,
// the control of the addresses that reach the controller's TCP server (level,
// privileged, controlled or forbidden blocks, filtering of applications), and
// the recent connections with their suspensions.  Every change is sent at
// once and the page then shows what the controller kept.

import type {TypeContextePage} from 'PageOnglet';
import type {CleTraductionRoduruziva} from 'TraductionsRoduruziva';
import {avecAttente} from 'Attente';
import {ClientSoap, lireBooleen, lireEntier, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, confirmer, titreFenetres} from 'FenetreMessage';
import {Formulaire} from 'Formulaire';
import {C_TailleMaxMotDePasse} from 'ObjetSaisieMotDePasseCP';
import {ajouterSection} from 'SectionPage';
import {Tableau} from 'Tableau';
import {formater, tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {TypeOptionGenerationMotDePasse} from 'TypeOptionGenerationMotDePasse';
import {TradValidationMotDePasse} from 'ValidationMotDePasse';
import {creerElement, viderElement} from 'UtilitaireDom';
require('PageSecurite.css');

const CGestionUtilisateurs = new ClientSoap('GestionUtilisateurs');
const CParametresSecurite = new ClientSoap('ParametresSecurite');

// The policy the console's users follow: the one the service reads back.
const CGenreAdministratif = 'GIAU_Administratif';

// The kinds of address blocks the page edits (the service's names).
const CGenrePrivilegiee = 'GSCS_AdressePrivilegiee';
const CGenreControlee = 'GSCS_AdresseControlee';
const CGenreInterdite = 'GSCS_AdresseInterdite';
const CGenreServeur = 'GSCS_AdresseServeur';

// The applications that may be denied the data servers' addresses, with
// their bit in the ban value; the other bits are kept as the controller has
// them.
const CInterdictionsServeur: {nom: string; cle: CleTraductionRoduruziva; bit: number}[] = [
  {nom: 'serveurHttp', cle: 'pageSecurite.filtrage.serveurHttp', bit: 1},
  {nom: 'client', cle: 'pageSecurite.filtrage.client', bit: 8},
  {nom: 'serviceWeb', cle: 'pageSecurite.filtrage.serviceWeb', bit: 4},
  {nom: 'echangeData', cle: 'pageSecurite.filtrage.echangeData', bit: 128},
];

const CNiveaux: CleTraductionRoduruziva[] = [
  'pageSecurite.niveau.1',
  'pageSecurite.niveau.2',
  'pageSecurite.niveau.3',
  'pageSecurite.niveau.4',
];
const CDetailsNiveaux: CleTraductionRoduruziva[] = [
  'pageSecurite.niveau.detail1',
  'pageSecurite.niveau.detail2',
  'pageSecurite.niveau.detail3',
  'pageSecurite.niveau.detail4',
];

// The password options the page offers, in the order shown.
const COptionsMotDePasse: {nom: string; cle: CleTraductionRoduruziva; option: TypeOptionGenerationMotDePasse}[] = [
  {nom: 'lettre', cle: 'paramMDP.OptionCaractereLettre', option: TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUneLettre},
  {nom: 'chiffre', cle: 'paramMDP.OptionCaractereNumerique', option: TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUnChiffre},
  {nom: 'special', cle: 'paramMDP.OptionCaractereSpecial', option: TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUnCaractereSpecial},
  {nom: 'majMin', cle: 'paramMDP.MelangerLettresMinMaj', option: TypeOptionGenerationMotDePasse.OGMDP_AvecMelangeMinusculeMajuscule},
];

// A change sent, then what the controller kept shown (a refused change
// undone on the page); each failure shown.
async function envoyerPuisRelire(AEnvoi: Promise<unknown>, ARelire: () => Promise<void>): Promise<void> {
  try {
    await avecAttente(AEnvoi);
  } catch (e) {
    afficherErreur(e);
  }
  try {
    await ARelire();
  } catch (e) {
    afficherErreur(e);
  }
}

function bitOption(AOption: TypeOptionGenerationMotDePasse): number {
  return 1 << AOption;
}

// --- Password rules ----------------------------------------------------------------------------------------

// The controller refuses rules below 12 characters.
const CTailleMinPolitique = 12;

class ReglesMotDePasse {
  private readonly FFormulaire = new Formulaire('reglesMDP');
  private readonly FTaille: HTMLInputElement;
  private readonly FCases: HTMLInputElement[];
  private readonly FApercu: HTMLElement;
  // The options as read, whose bits the page does not show are sent back.
  private FOptionsLues = 0;

  constructor(AParent: HTMLElement) {
    const section = ajouterSection(AParent, 'securite_reglesMDP', tradRoduruziva('paramMDP.titre'), 'PageSecurite');
    // What a password field takes bounds what the rules may ask for.
    this.FTaille = this.FFormulaire.nombre('taille', tradRoduruziva('paramMDP.TailleMinimum'), 0, CTailleMinPolitique, C_TailleMaxMotDePasse);
    const ligneTaille = this.FTaille.parentElement;
    if (ligneTaille) ligneTaille.appendChild(creerElement('span', 'PageSecurite_Unite', tradRoduruziva('paramMDP.Caracteres')));
    this.FCases = COptionsMotDePasse.map((o) => this.FFormulaire.caseACocher(o.nom, tradRoduruziva(o.cle), false));
    this.FApercu = creerElement('div', 'PageSecurite_Apercu');
    this.FApercu.id = 'reglesMDP_apercu';
    this.FFormulaire.element.appendChild(this.FApercu);
    this.FFormulaire.boutons([{nom: 'valider', libelle: tradRoduruziva('Valider'), action: () => void this.enregistrer()}]);
    for (const e of [this.FTaille, ...this.FCases]) e.addEventListener('input', () => this.afficherApercu());
    section.appendChild(this.FFormulaire.element);
  }

  private options(): number {
    let r = this.FOptionsLues;
    COptionsMotDePasse.forEach((o, i) => {
      if (this.FCases[i].checked) r |= bitOption(o.option);
      else r &= ~bitOption(o.option);
    });
    return r;
  }

  // What a new password will have to do, as the password forms say it.
  private afficherApercu(): void {
    viderElement(this.FApercu);
    const options = this.options();
    this.FApercu.appendChild(creerElement('p', '', TradValidationMotDePasse.titre));
    const liste = creerElement('ul');
    const regles: string[] = [formater(TradValidationMotDePasse.longueurMDPMin, [this.FTaille.value])];
    const textes: [TypeOptionGenerationMotDePasse, string][] = [
      [TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUneLettre, TradValidationMotDePasse.lettre],
      [TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUnChiffre, TradValidationMotDePasse.chiffre],
      [TypeOptionGenerationMotDePasse.OGMDP_AvecAuMoinsUnCaractereSpecial, TradValidationMotDePasse.special],
      [TypeOptionGenerationMotDePasse.OGMDP_AvecMelangeMinusculeMajuscule, TradValidationMotDePasse.MajMin],
      [TypeOptionGenerationMotDePasse.OGMDP_AvecControleIdentifiantDifferent, TradValidationMotDePasse.login],
    ];
    for (const [option, texte] of textes) if (options & bitOption(option)) regles.push(texte);
    for (const r of regles) liste.appendChild(creerElement('li', '', r));
    this.FApercu.appendChild(liste);
  }

  async charger(): Promise<void> {
    const o = lireStructure(await CGestionUtilisateurs.appeler('GetOptionSaisieMotDePasse'));
    this.FTaille.value = String(lireEntier(o.TailleMinMotDePasse));
    this.FOptionsLues = lireEntier(o.Options);
    COptionsMotDePasse.forEach((opt, i) => (this.FCases[i].checked = (this.FOptionsLues & bitOption(opt.option)) !== 0));
    this.afficherApercu();
  }

  private enregistrer(): Promise<void> {
    return envoyerPuisRelire(
      CGestionUtilisateurs.appeler('SetOptionSaisieMotDePasse', {
        AGenreIndividuAuthentifiable: CGenreAdministratif,
        AOptionSaisieMotDePasse: {TailleMinMotDePasse: parseInt(this.FTaille.value, 10) || 0, Options: this.options()},
      }),
      () => this.charger(),
    );
  }
}

// --- Address blocks ----------------------------------------------------------------------------------------

interface TypeParametresSecurite {
  niveau: number;
  filtrage: boolean;
  gererParInterdiction: boolean;
  interdiction: number;
  blocs: {[genre: string]: string[]};
}

// One kind's list of blocks: each removable, and a field to add one.
class ListeBlocs {
  readonly element: HTMLElement;
  private readonly FTitre: HTMLElement;
  private readonly FInfo: HTMLElement;
  private readonly FListe: HTMLElement;
  private readonly FSaisie: HTMLInputElement;
  private readonly FAjouter: HTMLButtonElement;
  private FGenre: string;
  private readonly FSurChangement: (ALigne: string) => Promise<void>;

  // ASurChangement: the list read again, then ALigne said.
  constructor(AId: string, AGenre: string, ASurChangement: (ALigne: string) => Promise<void>) {
    this.FGenre = AGenre;
    this.FSurChangement = ASurChangement;
    this.element = creerElement('div', 'PageSecurite_Blocs');
    this.element.id = AId;
    this.FTitre = creerElement('h4', 'PageSecurite_TitreBlocs');
    this.FInfo = creerElement('p', 'PageSecurite_Info');
    this.FListe = creerElement('ul', 'PageSecurite_ListeBlocs');
    this.FListe.setAttribute('aria-label', tradRoduruziva('pageSecurite.blocs.bloc'));
    const ajout = creerElement('div', 'PageSecurite_AjoutBloc');
    this.FSaisie = creerElement('input', 'Formulaire_Saisie');
    this.FSaisie.type = 'text';
    this.FSaisie.id = AId + '_saisie';
    this.FSaisie.placeholder = '192.168.1.0/24';
    // The longest block is an IPv6 address written with an IPv4 end and
    // "/128" (49 characters): a longer paste is cut, and the refusal quotes
    // no more than that.
    this.FSaisie.maxLength = 64;
    this.FSaisie.setAttribute('aria-label', tradRoduruziva('pageSecurite.blocs.bloc'));
    this.FSaisie.title = tradRoduruziva('pageSecurite.blocs.bloc');
    this.FAjouter = creerElement('button', 'Bouton', tradRoduruziva('pageSecurite.blocs.ajouter'));
    this.FAjouter.type = 'button';
    this.FAjouter.id = AId + '_ajouter';
    this.FAjouter.addEventListener('click', () => void this.ajouter());
    this.FSaisie.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') void this.ajouter();
    });
    ajout.appendChild(this.FSaisie);
    ajout.appendChild(this.FAjouter);
    for (const e of [this.FTitre, this.FInfo, this.FListe, ajout]) this.element.appendChild(e);
  }

  definir(AGenre: string, ATitre: string, AInfo: string, ABlocs: string[]): void {
    this.FGenre = AGenre;
    this.element.dataset.genre = AGenre;
    this.FTitre.textContent = ATitre;
    this.FInfo.textContent = AInfo;
    viderElement(this.FListe);
    if (ABlocs.length === 0)
      this.FListe.appendChild(creerElement('li', 'PageSecurite_Vide', tradRoduruziva('pageSecurite.blocs.aucun')));
    for (const bloc of ABlocs) {
      const li = creerElement('li', 'PageSecurite_Bloc');
      li.dataset.bloc = bloc;
      li.appendChild(creerElement('span', 'PageSecurite_TexteBloc', bloc));
      const retirer = creerElement('button', 'Bouton PageSecurite_Retirer', '\u2715');
      retirer.type = 'button';
      retirer.title = tradRoduruziva('pageSecurite.blocs.supprimer');
      retirer.setAttribute('aria-label', tradRoduruziva('pageSecurite.blocs.supprimer') + ' ' + bloc);
      retirer.addEventListener('click', () => void this.retirer(bloc));
      li.appendChild(retirer);
      this.FListe.appendChild(li);
    }
  }

  activer(AActif: boolean): void {
    this.element.classList.toggle('PageSecurite_Inactif', !AActif);
    for (const e of Array.from(this.element.querySelectorAll<HTMLInputElement | HTMLButtonElement>('input, button')))
      e.disabled = !AActif;
  }

  private async ajouter(): Promise<void> {
    const bloc = this.FSaisie.value.trim();
    if (!bloc) {
      this.FSaisie.focus();
      return;
    }
    // A block of every address privileges or forbids everyone: asked first.
    const question =
      !/\/0$/.test(bloc) ? '' : this.FGenre === CGenrePrivilegiee ? 'pageSecurite.blocs.toutPrivilegie_S' : this.FGenre === CGenreInterdite ? 'pageSecurite.blocs.toutInterdit_S' : '';
    if (question !== '' && !(await confirmer(titreFenetres(), tradFormat(question as CleTraductionRoduruziva, bloc)))) return;
    try {
      await avecAttente(CParametresSecurite.appeler('AjouterBlocIpBlackListage', {ABlocIp: bloc, AGenre: this.FGenre}));
      this.FSaisie.value = '';
    } catch (e) {
      afficherErreur(e);
      return;
    }
    await this.FSurChangement(tradFormat('pageSecurite.blocs.ajoute_S', bloc));
  }

  private async retirer(ABloc: string): Promise<void> {
    if (!(await confirmer(titreFenetres(), tradFormat('MsgConfirmSupprDe', ABloc)))) return;
    try {
      await avecAttente(CParametresSecurite.appeler('SupprimerBlocIpBlackListage', {ABlocIp: ABloc, AGenre: this.FGenre}));
    } catch (e) {
      afficherErreur(e);
      await this.FSurChangement('');
      return;
    }
    await this.FSurChangement(tradFormat('pageSecurite.blocs.retire_S', ABloc));
  }
}

class ControleAdresses {
  private readonly FFormulaire = new Formulaire('securite');
  private readonly FDetail: HTMLElement;
  private readonly FPrivilegiees: ListeBlocs;
  private readonly FControleesOuInterdites: ListeBlocs;
  private readonly FServeur: ListeBlocs;
  private readonly FFiltrage: HTMLInputElement;
  private readonly FInterdictions: HTMLInputElement[];
  private readonly FZoneFiltrage: HTMLElement;
  // What the last change did.
  private readonly FEtat: HTMLElement;
  private FParametres: TypeParametresSecurite = {niveau: 0, filtrage: false, gererParInterdiction: false, interdiction: 0, blocs: {}};
  private readonly FSurNiveau: (ANiveau: number) => void;

  constructor(AParent: HTMLElement, ASurNiveau: (ANiveau: number) => void) {
    this.FSurNiveau = ASurNiveau;
    const section = ajouterSection(AParent, 'securite_adresses', tradRoduruziva('pageSecurite.titre'), 'PageSecurite');
    const niveaux = this.FFormulaire.radios(
      'niveau',
      tradRoduruziva('pageSecurite.niveau.titre'),
      CNiveaux.map((cle, i) => ({valeur: String(i + 1), libelle: tradRoduruziva(cle)})),
      '',
    );
    niveaux.addEventListener('change', () => void this.changerNiveau());
    this.FDetail = creerElement('ul', 'PageSecurite_DetailNiveau');
    this.FDetail.id = 'securite_detailNiveau';
    niveaux.appendChild(this.FDetail);
    const modes = this.FFormulaire.radios(
      'mode',
      tradRoduruziva('pageSecurite.mode.infoInterdire'),
      [
        {valeur: 'interdire', libelle: tradRoduruziva('pageSecurite.mode.interdire')},
        {valeur: 'controler', libelle: tradRoduruziva('pageSecurite.mode.controler')},
      ],
      '',
    );
    modes.addEventListener('change', () => void this.changerOptions());
    const recharger = async (ALigne: string): Promise<void> => {
      await this.charger();
      this.signaler(ALigne);
    };
    this.FPrivilegiees = new ListeBlocs('blocs_privilegiees', CGenrePrivilegiee, recharger);
    this.FControleesOuInterdites = new ListeBlocs('blocs_controleesOuInterdites', CGenreControlee, recharger);
    const listes = creerElement('div', 'PageSecurite_Listes');
    listes.appendChild(this.FPrivilegiees.element);
    listes.appendChild(this.FControleesOuInterdites.element);
    this.FFormulaire.element.appendChild(listes);
    this.FEtat = creerElement('p', 'PageSecurite_Etat');
    this.FEtat.id = 'securite_etatAdresses';
    this.FEtat.setAttribute('role', 'status');
    this.FFormulaire.element.appendChild(this.FEtat);

    this.FFiltrage = this.FFormulaire.caseACocher('filtrage', tradRoduruziva('pageSecurite.filtrage'), false);
    this.FFiltrage.addEventListener('change', () => void this.changerOptions());
    this.FZoneFiltrage = creerElement('div', 'PageSecurite_Filtrage');
    this.FServeur = new ListeBlocs('blocs_serveur', CGenreServeur, recharger);
    this.FZoneFiltrage.appendChild(this.FServeur.element);
    this.FZoneFiltrage.appendChild(creerElement('p', 'PageSecurite_Info', tradRoduruziva('pageSecurite.filtrage.interdirePour')));
    const interdictions = new Formulaire('interdictions', 'PageSecurite_Interdictions');
    this.FInterdictions = CInterdictionsServeur.map((d) => {
      const c = interdictions.caseACocher(d.nom, tradRoduruziva(d.cle), false);
      c.addEventListener('change', () => void this.changerInterdictions());
      return c;
    });
    this.FZoneFiltrage.appendChild(interdictions.element);
    this.FFormulaire.element.appendChild(this.FZoneFiltrage);
    section.appendChild(this.FFormulaire.element);
  }

  async charger(): Promise<void> {
    const p = lireStructure(await CParametresSecurite.appeler('GetParametres'));
    const blocs: {[genre: string]: string[]} = {};
    for (const b of lireListe(p.BlocsIpBlackListage)) {
      const s = lireStructure(b);
      const genre = lireTexte(s.Genre).trim();
      (blocs[genre] = blocs[genre] || []).push(lireTexte(s.BlocIp));
    }
    this.FParametres = {
      niveau: lireEntier(p.NiveauSecurite),
      filtrage: lireBooleen(p.FiltrageDesApplications),
      gererParInterdiction: lireBooleen(p.GererParInterdiction),
      interdiction: lireEntier(p.InterdictionApplication) >>> 0,
      blocs,
    };
    this.afficher();
  }

  private afficher(): void {
    const p = this.FParametres;
    for (const r of Array.from(this.FFormulaire.element.querySelectorAll<HTMLInputElement>('input[type="radio"]'))) {
      if (r.name === this.FFormulaire.idChamp('niveau')) r.checked = r.value === String(p.niveau);
      else if (r.name === this.FFormulaire.idChamp('mode'))
        r.checked = r.value === (p.gererParInterdiction ? 'controler' : 'interdire');
    }
    this.afficherDetailNiveau(p.niveau);
    const legende = document.querySelector('#' + this.FFormulaire.idChamp('mode') + ' > legend');
    if (legende)
      legende.textContent = tradRoduruziva(p.gererParInterdiction ? 'pageSecurite.mode.infoControler' : 'pageSecurite.mode.infoInterdire');
    this.FPrivilegiees.definir(
      CGenrePrivilegiee,
      tradRoduruziva('pageSecurite.adresses.privilegiees'),
      tradRoduruziva('pageSecurite.adresses.infoPrivilegiees'),
      p.blocs[CGenrePrivilegiee] || [],
    );
    if (p.gererParInterdiction)
      this.FControleesOuInterdites.definir(
        CGenreInterdite,
        tradRoduruziva('pageSecurite.adresses.interdites'),
        tradRoduruziva('pageSecurite.adresses.infoInterdites'),
        p.blocs[CGenreInterdite] || [],
      );
    else
      this.FControleesOuInterdites.definir(
        CGenreControlee,
        tradRoduruziva('pageSecurite.adresses.controlees'),
        tradRoduruziva('pageSecurite.adresses.infoControlees'),
        p.blocs[CGenreControlee] || [],
      );
    this.FControleesOuInterdites.element.classList.toggle('PageSecurite_Interdites', p.gererParInterdiction);
    this.FFiltrage.checked = p.filtrage;
    this.FServeur.definir(CGenreServeur, tradRoduruziva('pageSecurite.filtrage.serveur'), '', p.blocs[CGenreServeur] || []);
    CInterdictionsServeur.forEach((d, i) => (this.FInterdictions[i].checked = (p.interdiction & d.bit) !== 0));
    this.FServeur.activer(p.filtrage);
    this.FZoneFiltrage.classList.toggle('PageSecurite_Inactif', !p.filtrage);
    for (const c of this.FInterdictions) c.disabled = !p.filtrage;
    this.FSurNiveau(p.niveau);
  }

  private afficherDetailNiveau(ANiveau: number): void {
    viderElement(this.FDetail);
    if (ANiveau < 1 || ANiveau > CDetailsNiveaux.length) return;
    for (const ligne of tradRoduruziva(CDetailsNiveaux[ANiveau - 1]).split(/\r?\n/))
      this.FDetail.appendChild(creerElement('li', '', ligne));
  }

  private envoyer(AOperation: string, AParametres: {[nom: string]: number | boolean}): Promise<void> {
    return envoyerPuisRelire(CParametresSecurite.appeler(AOperation, AParametres), () => this.charger());
  }

  private async changerNiveau(): Promise<void> {
    const niveau = parseInt(this.FFormulaire.valeurRadio('niveau'), 10);
    if (niveau >= 1 && niveau <= CNiveaux.length) await this.envoyer('SetNiveauSecurite', {ANiveauSecurite: niveau});
  }

  signaler(ALigne: string): void {
    this.FEtat.textContent = ALigne;
  }

  private async changerOptions(): Promise<void> {
    const mode = this.FFormulaire.valeurRadio('mode');
    const interdire = mode === 'interdire' && this.FParametres.gererParInterdiction;
    if (interdire && !(await confirmer(titreFenetres(), tradRoduruziva('pageSecurite.mode.confirmerInterdire')))) {
      this.afficher();
      return;
    }
    await this.envoyer('SetOptionsSecurite', {
      AFiltrageDesApplications: this.FFiltrage.checked,
      AGererParInterdiction: mode === 'controler',
    });
    if (mode === (this.FParametres.gererParInterdiction ? 'controler' : 'interdire'))
      this.signaler(tradFormat('pageSecurite.mode.change_S', tradRoduruziva(mode === 'interdire' ? 'pageSecurite.mode.interdire' : 'pageSecurite.mode.controler')));
  }

  private async changerInterdictions(): Promise<void> {
    let valeur = this.FParametres.interdiction;
    CInterdictionsServeur.forEach((d, i) => {
      valeur = this.FInterdictions[i].checked ? valeur | d.bit : valeur & ~d.bit;
    });
    await this.envoyer('SetInterdictionApplication', {AInterdictionApplication: valeur >>> 0});
  }
}

// --- Recent connections ------------------------------------------------------------------------------------

function deuxChiffres(AValeur: number): string {
  return (AValeur < 10 ? '0' : '') + AValeur;
}

// The local time of a UTC date-time of the service.
function heureLocale(ATexte: string): string {
  const d = new Date(ATexte);
  if (isNaN(d.getTime())) return '';
  return deuxChiffres(d.getHours()) + ':' + deuxChiffres(d.getMinutes()) + ':' + deuxChiffres(d.getSeconds());
}

class Connexions {
  private readonly FLibelle: HTMLElement;
  private readonly FEtat: HTMLElement;
  private readonly FTableau: Tableau;

  constructor(AParent: HTMLElement) {
    const section = ajouterSection(AParent, 'securite_connexions', tradRoduruziva('pageSecurite.connexions.titre'), 'PageSecurite');
    this.FLibelle = creerElement('p', 'PageSecurite_Info');
    this.FLibelle.id = 'connexions_periode';
    section.appendChild(this.FLibelle);
    this.FTableau = new Tableau('connexions', [
      {nom: 'heure', libelle: tradRoduruziva('pageSecurite.connexions.heure')},
      {nom: 'ip', libelle: tradRoduruziva('pageSecurite.connexions.ip'), hint: tradRoduruziva('pageSecurite.connexions.hintIp')},
      {nom: 'etat', libelle: tradRoduruziva('pageSecurite.connexions.etat'), hint: tradRoduruziva('pageSecurite.connexions.hintEtat')},
      {nom: 'nbSusp', libelle: tradRoduruziva('pageSecurite.connexions.nbSusp'), hint: tradRoduruziva('pageSecurite.connexions.hintNbSusp')},
    ], false);
    section.appendChild(this.FTableau.element);
    const boutons = new Formulaire('connexions_commandes');
    boutons.boutons([
      {nom: 'rafraichir', libelle: tradRoduruziva('pageSecurite.connexions.rafraichir'), action: () => void this.rafraichir()},
      {nom: 'debloquer', libelle: tradRoduruziva('pageSecurite.viderBlackList'), action: () => void this.debloquer()},
    ]);
    section.appendChild(boutons.element);
    this.FEtat = creerElement('p', 'PageSecurite_Etat');
    this.FEtat.id = 'connexions_etat';
    this.FEtat.setAttribute('role', 'status');
    section.appendChild(this.FEtat);
  }

  // The period the controller keeps its connections for, by level.
  afficherPeriode(ANiveau: number): void {
    const minutes = ANiveau === 1 ? 60 : ANiveau === 2 || ANiveau === 3 ? 30 : ANiveau === 4 ? 10 : 0;
    this.FLibelle.textContent = minutes ? tradFormat('pageSecurite.connexions.dernieres_D', minutes) : '';
  }

  async charger(): Promise<void> {
    const postes = lireListe(await CParametresSecurite.appeler('GetListePostesConnectes')).map((e) => {
      const p = lireStructure(e);
      return {
        ip: lireTexte(p.IP),
        machine: lireTexte(p.IdentifiantMachine),
        suspendu: lireBooleen(p.EnBlackListe),
        suspensions: lireEntier(p.NombreSuspension),
        date: lireTexte(p.DateDernierEvenement),
      };
    });
    // The most recent first.
    postes.sort((a, b) => Date.parse(b.date) - Date.parse(a.date) || a.ip.localeCompare(b.ip));
    this.FTableau.remplir(
      postes.map((p, i) => ({
        cle: String(i),
        cellules: [
          heureLocale(p.date),
          p.machine ? p.ip + ' - ' + p.machine : p.ip,
          p.suspendu ? tradRoduruziva('pageSecurite.connexions.suspendue') : '',
          p.suspensions > 0 ? String(p.suspensions) : '',
        ],
      })),
    );
    for (const tr of Array.from(this.FTableau.element.tBodies[0].rows))
      if (tr.cells[2] && tr.cells[2].textContent) tr.classList.add('PageSecurite_Suspendu');
  }

  private async rafraichir(): Promise<void> {
    try {
      await avecAttente(this.charger());
    } catch (e) {
      afficherErreur(e);
    }
  }

  private async debloquer(): Promise<void> {
    try {
      await avecAttente(CParametresSecurite.appeler('EffacerBlackList'));
    } catch (e) {
      afficherErreur(e);
      await this.rafraichir();
      return;
    }
    await this.rafraichir();
    this.FEtat.textContent = tradRoduruziva('pageSecurite.debloque');
  }
}

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  void AContexte;
  const page = creerElement('div', 'PageSecurite');
  AZone.appendChild(page);
  const regles = new ReglesMotDePasse(page);
  let connexions: Connexions | null = null;
  const adresses = new ControleAdresses(page, (n) => {
    if (connexions) connexions.afficherPeriode(n);
  });
  connexions = new Connexions(page);
  avecAttente(Promise.all([regles.charger(), adresses.charger(), connexions.charger()])).catch((e) => afficherErreur(e));
}

export {afficherPage};
