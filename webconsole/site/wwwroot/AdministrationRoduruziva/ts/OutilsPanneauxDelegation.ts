// What the delegation panels share: reading a settings set into its panel
// and saving it, the frame with the delegation's name and the Valider /
// Annuler row, the direct login choices; and, for the protocols whose
// provider publishes metadata (SAML, WS-Federation), the provider's
// metadata address with whether it answers, the guest access, the public
// address and the link to the controller's configuration.

import {avecAttente} from 'Attente';
import {Cadre} from 'Cadre';
import {ClientSoap, TypeValeurSoap, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, afficherMessage} from 'FenetreMessage';
import {Formulaire} from 'Formulaire';
import type {TypeContextePage} from 'PageOnglet';
import {CleTraductionRoduruziva, tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement, viderElement} from 'UtilitaireDom';

// The delegation a panel shows; guid '' for a new one.
interface TypeDelegationPanneau {
  guid: string;
  nom: string;
}

// The states of the identity provider's metadata address, as both services
// give them.
type TypeStatutContact = 'Scs_Inconnu' | 'Scs_Contacte' | 'Scs_EnCours' | 'Scs_Erreur';

// A claim an identity provider offers.
interface TypeClaim {
  uri: string;
  description: string;
}

// The items of a list of claims (TClaim, TClaimSaml).
function lireClaims(AListe: Element | undefined): TypeClaim[] {
  return lireListe(AListe).map((e) => {
    const c = lireStructure(e);
    return {uri: lireTexte(c.Uri), description: lireTexte(c.Description)};
  });
}

// The texts and names that differ between the protocols: those of the
// frame and of the direct login.
interface TypeTextesPanneau {
  // The form's name: the start of the fields' ids.
  prefixe: 'saml' | 'wsfed' | 'cas';
  cleTitre: CleTraductionRoduruziva;
  cleLoginDirect: CleTraductionRoduruziva;
  cleLoginDirectUrl: CleTraductionRoduruziva;
  cleToutLeTemps: CleTraductionRoduruziva;
  clePasDeReponse: CleTraductionRoduruziva;
}

// Those of a protocol whose provider publishes metadata (SAML,
// WS-Federation).
interface TypeTextesPanneauMetadata extends TypeTextesPanneau {
  cleUrlServeur: CleTraductionRoduruziva;
  cleContactEnCours: CleTraductionRoduruziva;
  cleErreurContact: CleTraductionRoduruziva;
  cleUrlPublique: CleTraductionRoduruziva;
  cleEspaceInvite: CleTraductionRoduruziva;
  cleTelecharger: CleTraductionRoduruziva;
  // What a saved set lacks to serve: the provider's address, its metadata
  // (not read, not read yet).
  cleSansAdresse: CleTraductionRoduruziva;
  cleInjoignable: CleTraductionRoduruziva;
  cleSansReponse: CleTraductionRoduruziva;
  // Under the site, the route of the controller's configuration.
  routeConfiguration: string;
}

const CIdsPanneaux: {[prefixe in TypeTextesPanneau['prefixe']]: string} = {
  saml: 'panneauSaml',
  wsfed: 'panneauWsFed',
  cas: 'panneauCAS',
};

// The operations of a protocol's service that a panel calls.
interface TypeServicePanneau {
  client: ClientSoap;
  // A stored set's settings (AIdParametres), a new set's.
  lire: string;
  initialiser: string;
  // A new set made (ANom, settings; gives its guid), a stored one changed
  // (AIdParametres, ANom, settings).
  creer: string;
  modifier: string;
  // The name of the settings' parameter of both.
  parametre: string;
}

// An address the controller built from its public address: without one it
// holds only the path ("/?login=true", "/**"), which leads nowhere.
function adresseComplete(AUrl: string): boolean {
  return /^https?:\/\/[^/]/i.test(AUrl);
}

// A provider's address is asked again every second, for a minute at most.
const CIntervalleContactMs = 1000;
const CEssaisContactMax = 60;

// The frame of a panel, built inside AZone: the form (fields with ids
// "<prefixe>_<name>") between the name and the buttons Valider (AValider)
// and Annuler (AAnnuler).
class CadrePanneau {
  readonly racine: HTMLElement;
  readonly formulaire: Formulaire;
  readonly nom: HTMLInputElement;
  readonly valider: HTMLButtonElement;
  readonly annuler: HTMLButtonElement;
  private readonly FContexte: TypeContextePage;
  private readonly FChamps: HTMLFieldSetElement;
  private readonly FMessageService: HTMLElement;
  private readonly FTitre: string;

  constructor(
    AZone: HTMLElement,
    AContexte: TypeContextePage,
    ATextes: TypeTextesPanneau,
    ANom: string,
    AValider: () => void,
    AAnnuler: () => void,
  ) {
    this.FContexte = AContexte;
    viderElement(AZone);
    this.FTitre = tradRoduruziva(ATextes.cleTitre);
    const cadre = new Cadre(this.FTitre, 'PanneauDelegation');
    this.racine = cadre.element;
    this.racine.id = CIdsPanneaux[ATextes.prefixe];
    this.FMessageService = creerElement(
      'p',
      'PanneauDelegation_EnService',
      tradRoduruziva('pageParametrageCAS.labelArreterPublicationPourModifierParametres'),
    );
    this.FMessageService.setAttribute('role', 'status');
    cadre.corps.appendChild(this.FMessageService);
    // Everything but the buttons can be switched off at once.
    this.FChamps = creerElement('fieldset', 'PanneauDelegation_Champs');
    this.formulaire = new Formulaire(ATextes.prefixe, 'PanneauDelegation_Formulaire');
    this.nom = this.formulaire.texte(
      'nom',
      tradRoduruziva('pageParametresDeleguerLAuthentification.NomDeLaDelegation'),
      ANom,
      {obligatoire: true, completion: 'off'},
    );
    this.FChamps.appendChild(this.formulaire.element);
    cadre.corps.appendChild(this.FChamps);
    const boutons = new Formulaire(ATextes.prefixe + 'Boutons');
    [this.valider, this.annuler] = boutons.boutons([
      {nom: 'valider', libelle: tradRoduruziva('Valider'), action: AValider},
      {nom: 'annuler', libelle: tradRoduruziva('Annuler'), action: AAnnuler},
    ]);
    cadre.corps.appendChild(boutons.element);
    AZone.appendChild(this.racine);
    this.majService();
    AContexte.surChangementService(() => {
      if (this.estAffiche()) this.majService();
    });
  }

  // While the controller is in service nothing can be changed.
  majService(): void {
    const bloque = this.FContexte.enService() === true;
    this.FMessageService.hidden = !bloque;
    this.FChamps.disabled = bloque;
    this.valider.disabled = bloque;
  }

  estAffiche(): boolean {
    return this.racine.isConnected;
  }

  // Adds AElement at the form's end.
  ajouter(AElement: HTMLElement): void {
    this.formulaire.element.appendChild(AElement);
  }

  // A read-only address of the form, selectable for copying.
  adresse(ANom: string, ALibelle: string, AAdresse: string): HTMLInputElement {
    const e = this.formulaire.texte(ANom, ALibelle, AAdresse, {completion: 'off'});
    e.readOnly = true;
    e.classList.add('PanneauDelegation_Adresse');
    return e;
  }

  // A check box whose text ends with "à l'URL :", the address after it.
  caseEtAdresse(
    ANom: string,
    ALibelle: string,
    ACochee: boolean,
    AAdresse: string,
    ADesactive = false,
  ): HTMLInputElement {
    const e = this.formulaire.caseACocher(ANom, ALibelle, ACochee, {desactive: ADesactive});
    const adresse = creerElement('output', 'PanneauDelegation_Adresse', AAdresse);
    adresse.id = this.formulaire.idChamp('url_' + ANom);
    adresse.htmlFor.add(e.id);
    if (e.parentElement) e.parentElement.appendChild(adresse);
    return e;
  }

  // Valider: ACreer for a new delegation (it gives the new guid), AModifier
  // for a stored one; ASurFin gets the guid once saved.  A failure is shown
  // and the panel stays as it was.  AReserves: what keeps the saved set
  // from serving, said once it is saved (the set is kept all the same: the
  // provider may answer later).
  async enregistrer(
    AGuid: string,
    ACreer: (ANom: string) => Promise<string>,
    AModifier: (ANom: string) => Promise<unknown>,
    ASurFin: (AGuid: string) => void,
    AReserves?: () => Promise<string[]>,
  ): Promise<void> {
    const nom = this.nom.value.trim();
    if (!nom) {
      this.formulaire.signalerErreur(this.nom, tradRoduruziva('pageParametresDeleguerLAuthentification.NomObligatoire'));
      return;
    }
    this.valider.disabled = true;
    let guid = AGuid;
    try {
      if (guid) await avecAttente(AModifier(nom));
      else guid = await avecAttente(ACreer(nom));
    } catch (e) {
      afficherErreur(e);
      this.majService();
      return;
    }
    let reserves: string[] = [];
    if (AReserves)
      try {
        reserves = await avecAttente(AReserves());
      } catch (e) {
        afficherErreur(e);
      }
    ASurFin(guid);
    if (reserves.length > 0)
      await afficherMessage(
        this.FTitre,
        [tradFormat('pageParametresDeleguerLAuthentification.EnregistreeInutilisable_S', nom)]
          .concat(reserves)
          .concat([tradRoduruziva('pageParametresDeleguerLAuthentification.EnregistreeInutilisableSuite')])
          .join('\n'),
      );
  }

  // The same with the operations of AService, the settings AParametres().
  enregistrerPar(
    AService: TypeServicePanneau,
    AGuid: string,
    AParametres: () => TypeValeurSoap,
    ASurFin: (AGuid: string) => void,
    AReserves?: () => Promise<string[]>,
  ): Promise<void> {
    const appel = (AOperation: string, AValeurs: {[nom: string]: TypeValeurSoap}) =>
      AService.client.appeler(AOperation, {...AValeurs, [AService.parametre]: AParametres()});
    return this.enregistrer(
      AGuid,
      async (ANom) => lireTexte(await appel(AService.creer, {ANom})),
      (ANom) => appel(AService.modifier, {AIdParametres: AGuid, ANom}),
      ASurFin,
      AReserves,
    );
  }
}

// The identity provider's metadata address and its state: the state the
// controller last found for the stored address, then, each time the address
// is changed, the controller asked until it has fetched it.
class SuiviContact {
  readonly url: HTMLInputElement;
  readonly etat: HTMLElement;
  private readonly FCadre: CadrePanneau;
  private readonly FTextes: TypeTextesPanneauMetadata;
  private FAppel = 0;
  // The call that checks an address, and its last answer that was not
  // "being fetched".
  private FVerifier: ((AUrl: string) => Promise<Element | null>) | null = null;
  private FVerifiee: {adresse: string; statut: TypeStatutContact} | null = null;

  constructor(ACadre: CadrePanneau, ATextes: TypeTextesPanneauMetadata, AUrl: string) {
    this.FCadre = ACadre;
    this.FTextes = ATextes;
    this.url = ACadre.formulaire.texte('urlServeur', tradRoduruziva(ATextes.cleUrlServeur), AUrl, {completion: 'url'});
    this.url.type = 'url';
    this.url.placeholder = 'https://';
    this.etat = creerElement('p', 'PanneauDelegation_Etat');
    this.etat.id = ATextes.prefixe + '_etatContact';
    this.etat.setAttribute('role', 'status');
    this.etat.setAttribute('aria-live', 'polite');
    ACadre.ajouter(this.etat);
  }

  afficher(AStatut: TypeStatutContact): void {
    this.etat.dataset.statut = AStatut;
    if (AStatut === 'Scs_EnCours') this.etat.textContent = tradRoduruziva(this.FTextes.cleContactEnCours);
    else if (AStatut === 'Scs_Erreur') this.etat.textContent = tradRoduruziva(this.FTextes.cleErreurContact);
    else this.etat.textContent = '';
  }

  // AStatut: the call that gives the stored address's state; AVerifier: the
  // call that checks an address (TResultatInterrogationMetadata...), whose
  // claims go to ASurClaims once it was read.
  suivre(
    AStatut: (() => Promise<Element | null>) | null,
    AVerifier: (AUrl: string) => Promise<Element | null>,
    ASurClaims: (AClaims: TypeClaim[]) => void,
  ): void {
    this.FVerifier = AVerifier;
    const stockee = this.url.value.trim();
    if (AStatut && stockee)
      AStatut().then((r) => {
        if (this.FCadre.estAffiche() && this.url.value.trim() === stockee)
          this.afficher(lireTexte(r) as TypeStatutContact);
      }, afficherErreur);
    // The address last asked: asked again only once changed.
    let derniere = stockee;
    this.url.addEventListener('change', () => {
      if (this.url.value.trim() === derniere) return;
      derniere = this.url.value.trim();
      this.verifier(AVerifier, ASurClaims).catch((e) => {
        this.afficher('Scs_Inconnu');
        afficherErreur(e);
      });
    });
  }

  // Asks until the address has answered or failed (the controller fetches
  // it meanwhile).  A question overtaken by a newer one, or by the panel's
  // closing, ends silently; a failed call ends it with the failure.
  private async verifier(
    AVerifier: (AUrl: string) => Promise<Element | null>,
    ASurClaims: (AClaims: TypeClaim[]) => void,
  ): Promise<void> {
    const appel = ++this.FAppel;
    const adresse = this.url.value.trim();
    const courant = (): boolean => appel === this.FAppel && this.FCadre.estAffiche();
    if (!adresse) {
      this.afficher('Scs_Inconnu');
      return;
    }
    this.afficher('Scs_EnCours');
    for (let essai = 0; essai < CEssaisContactMax; essai++) {
      const r = lireStructure(await AVerifier(adresse));
      if (!courant()) return;
      const statut = lireTexte(r.StatutContactServeur) as TypeStatutContact;
      if (statut !== 'Scs_EnCours') {
        this.FVerifiee = {adresse, statut};
        this.afficher(statut);
        if (statut === 'Scs_Contacte') ASurClaims(lireClaims(lireStructure(r.Parametres).RevendicationsDisponibles));
        return;
      }
      await new Promise((resoudre) => setTimeout(resoudre, CIntervalleContactMs));
      if (!courant()) return;
    }
  }

  // What the provider answers at the address as typed now: the last
  // check's answer when it was of this address, else a new check (the
  // controller fetches the address meanwhile).  The stored set's own state
  // is no proof: it keeps its last reading when a download fails.
  async statutAdresse(): Promise<TypeStatutContact> {
    const adresse = this.url.value.trim();
    if (this.FVerifiee && this.FVerifiee.adresse === adresse) return this.FVerifiee.statut;
    if (!adresse || !this.FVerifier) return 'Scs_Inconnu';
    for (let essai = 0; essai < CEssaisContactMax; essai++) {
      if (essai > 0) await new Promise((resoudre) => setTimeout(resoudre, CIntervalleContactMs));
      const statut = lireTexte(lireStructure(await this.FVerifier(adresse)).StatutContactServeur) as TypeStatutContact;
      if (statut !== 'Scs_EnCours') {
        this.FVerifiee = {adresse, statut};
        return statut;
      }
    }
    return 'Scs_EnCours';
  }
}

// What keeps a saved set of a protocol with metadata from serving: no
// provider's address, or one whose metadata the controller cannot read.
async function reservesMetadata(ATextes: TypeTextesPanneauMetadata, AContact: SuiviContact): Promise<string[]> {
  const adresse = AContact.url.value.trim();
  if (!adresse) return [tradRoduruziva(ATextes.cleSansAdresse)];
  const statut = await AContact.statutAdresse();
  if (statut === 'Scs_Erreur') return [tradFormat(ATextes.cleInjoignable, adresse)];
  if (statut === 'Scs_EnCours') return [tradFormat(ATextes.cleSansReponse, adresse)];
  return [];
}

// The direct login: allowed or not, and when.
class AccesDirect {
  readonly autorise: HTMLInputElement;
  private readonly FFormulaire: Formulaire;
  private readonly FModes: HTMLElement;

  constructor(
    ACadre: CadrePanneau,
    ATextes: TypeTextesPanneau,
    AUrl: string,
    AAutorise: boolean,
    AToutLeTemps: boolean,
    APasDeReponse: boolean,
  ) {
    this.FFormulaire = ACadre.formulaire;
    // The text that ends with "à l'URL :" only when there is an address.
    this.autorise = adresseComplete(AUrl)
      ? ACadre.caseEtAdresse('accesDirect', tradRoduruziva(ATextes.cleLoginDirectUrl), AAutorise, AUrl)
      : this.FFormulaire.caseACocher('accesDirect', tradRoduruziva(ATextes.cleLoginDirect), AAutorise);
    const mode = AToutLeTemps ? 'toutLeTemps' : APasDeReponse ? 'pasDeReponse' : '';
    this.FModes = this.FFormulaire.radios(
      'modeDirect',
      '',
      [
        {valeur: 'toutLeTemps', libelle: tradRoduruziva(ATextes.cleToutLeTemps)},
        {valeur: 'pasDeReponse', libelle: tradRoduruziva(ATextes.clePasDeReponse)},
      ],
      mode,
    );
    this.FModes.classList.add('PanneauDelegation_Modes');
    this.autorise.addEventListener('change', () => this.majModes());
    this.majModes();
  }

  private majModes(): void {
    const actif = this.autorise.checked;
    (this.FModes as HTMLFieldSetElement).disabled = !actif;
    // Allowed without saying when: all the time.
    if (actif && !this.FFormulaire.valeurRadio('modeDirect')) {
      const premier = this.FModes.querySelector<HTMLInputElement>('input[type="radio"]');
      if (premier) premier.checked = true;
    }
  }

  valeurs(): {AccesDirectAuxEspaces: boolean; AccesDirectToutLeTemps: boolean; AccesDirectPasDeReponse: boolean} {
    const actif = this.autorise.checked;
    const mode = this.FFormulaire.valeurRadio('modeDirect');
    return {
      AccesDirectAuxEspaces: actif,
      AccesDirectToutLeTemps: actif && mode === 'toutLeTemps',
      AccesDirectPasDeReponse: actif && mode === 'pasDeReponse',
    };
  }
}

// The guest space's access, which the controller only shows, when it has
// an address; then the controller's address for the provider (a new SAML
// delegation has none until it is saved) and the link to the configuration
// to hand it, offered only once the controller gives that configuration: a
// set not saved yet has none, and without a delegation chosen for a login
// mode the controller answers a page saying so, shown here in its place.
function finPanneau(
  ACadre: CadrePanneau,
  ATextes: TypeTextesPanneauMetadata,
  AInvite: boolean,
  AUrlInvite: string,
  AUrlPublique: string,
  AEnregistree: boolean,
  AEnService: boolean | null,
): void {
  if (AUrlInvite)
    ACadre.caseEtAdresse('accesInvite', tradRoduruziva(ATextes.cleEspaceInvite), AInvite, AUrlInvite, true);
  if (AUrlPublique) ACadre.adresse('urlPublique', tradRoduruziva(ATextes.cleUrlPublique), AUrlPublique);
  const zone = creerElement('p', 'PanneauDelegation_Telechargement');
  zone.id = ATextes.prefixe + '_telechargement';
  ACadre.ajouter(zone);
  if (!AEnregistree) {
    zone.textContent = tradRoduruziva('pageParametresDeleguerLAuthentification.TelechargementApresEnregistrement');
    return;
  }
  const indisponible = (): void => {
    zone.textContent = tradRoduruziva('pageParametresDeleguerLAuthentification.TelechargementIndisponible');
  };
  fetch(ATextes.routeConfiguration, {credentials: 'same-origin', cache: 'no-store'})
    .then(async (r) => {
      const texte = await r.text();
      if (!r.ok) return indisponible();
      if ((r.headers.get('Content-Type') || '').includes('xml')) {
        const lien = creerElement('a', 'PanneauDelegation_Lien', tradRoduruziva(ATextes.cleTelecharger));
        lien.id = ATextes.prefixe + '_telecharger';
        lien.href = ATextes.routeConfiguration;
        lien.download = ATextes.routeConfiguration.slice(ATextes.routeConfiguration.lastIndexOf('/') + 1);
        zone.appendChild(lien);
        return;
      }
      // The controller's explanation: its title, then its text.
      const page = new DOMParser().parseFromString(texte, 'text/html');
      const titre = page.querySelector('h1');
      const raison = (titre ? titre.textContent || '' : '').trim();
      if (titre) titre.remove();
      const detail = (page.body.textContent || '').trim();
      if (raison === '' && detail === '') return indisponible();
      zone.textContent = [raison !== '' && detail !== '' ? raison + ' : ' + detail : raison + detail]
        .concat(AEnService === true ? [] : [tradRoduruziva('pageParametresDeleguerLAuthentification.TelechargementEnService')])
        .join(' ');
      zone.classList.add('PanneauDelegation_Impossible');
    })
    .catch(indisponible);
}

// Reads the settings of ADelegation from AService (a new set's when its
// guid is empty) and builds its panel with them (AConstruire); a failure is
// shown and ends the panel (ASurFin(null)).
function chargerPanneau(
  AService: TypeServicePanneau,
  ADelegation: TypeDelegationPanneau,
  AConstruire: (AParametres: Element | null) => void,
  ASurFin: (AGuid: string | null) => void,
): void {
  const lecture = ADelegation.guid
    ? AService.client.appeler(AService.lire, {AIdParametres: ADelegation.guid})
    : AService.client.appeler(AService.initialiser);
  avecAttente(lecture).then(AConstruire, (e) => {
    afficherErreur(e);
    ASurFin(null);
  });
}

// What a panel module exports: shows the settings of ADelegation (a new
// set when its guid is empty) in AZone; ASurFin gets the set's guid once
// saved, null when given up.
type TypeAfficherPanneau = (
  AZone: HTMLElement,
  AContexte: TypeContextePage,
  ADelegation: TypeDelegationPanneau,
  ASurFin: (AGuid: string | null) => void,
) => void;

// That entry point for the sets of AService, read by ALire and shown by
// AConstruire.
function entreePanneau<T>(
  AService: TypeServicePanneau,
  ALire: (AElement: Element | null) => T,
  AConstruire: (...AArguments: [...Parameters<TypeAfficherPanneau>, T]) => void,
): TypeAfficherPanneau {
  return (AZone, AContexte, ADelegation, ASurFin) =>
    chargerPanneau(
      AService,
      ADelegation,
      (r) => AConstruire(AZone, AContexte, ADelegation, ASurFin, ALire(r)),
      ASurFin,
    );
}

export {
  adresseComplete,
  chargerPanneau,
  entreePanneau,
  TypeAfficherPanneau,
  AccesDirect,
  CadrePanneau,
  SuiviContact,
  TypeClaim,
  TypeDelegationPanneau,
  TypeServicePanneau,
  TypeStatutContact,
  TypeTextesPanneau,
  TypeTextesPanneauMetadata,
  finPanneau,
  lireClaims,
  reservesMetadata,
};
