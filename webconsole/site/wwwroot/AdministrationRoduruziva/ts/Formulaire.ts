// Labelled inputs of a page, laid out one per row, each with an id for the
// tests ("<form>_<name>").

import {creerElement} from 'UtilitaireDom';

interface TypeOptionsChamp {
  // A hint shown on hover.
  hint?: string;
  obligatoire?: boolean;
  desactive?: boolean;
  // The browser's completion ("username", "current-password", "off"...).
  completion?: string;
}

interface TypeChoix {
  valeur: string;
  libelle: string;
}

class Formulaire {
  readonly element: HTMLElement;
  private readonly FPrefixe: string;

  // APrefixe: the form's name, the start of its fields' ids.
  constructor(APrefixe: string, AClasse?: string) {
    this.FPrefixe = APrefixe;
    this.element = creerElement('div', 'Formulaire' + (AClasse ? ' ' + AClasse : ''));
    this.element.id = APrefixe;
  }

  idChamp(ANom: string): string {
    return this.FPrefixe + '_' + ANom;
  }

  private ligne(ANom: string, ALibelle: string, AChamp: HTMLElement, AOptions?: TypeOptionsChamp): HTMLElement {
    const ligne = creerElement('div', 'Formulaire_Ligne');
    const etiquette = creerElement('label', 'Formulaire_Libelle', ALibelle);
    AChamp.id = this.idChamp(ANom);
    etiquette.htmlFor = AChamp.id;
    if (AOptions && AOptions.hint) {
      etiquette.title = AOptions.hint;
      AChamp.title = AOptions.hint;
    }
    ligne.appendChild(etiquette);
    ligne.appendChild(AChamp);
    this.element.appendChild(ligne);
    return ligne;
  }

  private saisie(AType: string, ANom: string, ALibelle: string, AValeur: string, AOptions?: TypeOptionsChamp): HTMLInputElement {
    const e = creerElement('input', 'Formulaire_Saisie');
    e.type = AType;
    e.name = ANom;
    e.value = AValeur;
    if (AOptions) {
      e.required = !!AOptions.obligatoire;
      e.disabled = !!AOptions.desactive;
      if (AOptions.completion) e.autocomplete = AOptions.completion as AutoFill;
    }
    this.ligne(ANom, ALibelle, e, AOptions);
    return e;
  }

  texte(ANom: string, ALibelle: string, AValeur = '', AOptions?: TypeOptionsChamp): HTMLInputElement {
    return this.saisie('text', ANom, ALibelle, AValeur, AOptions);
  }

  // A password typed by the administrator: never filled from the server.
  motDePasse(ANom: string, ALibelle: string, AOptions?: TypeOptionsChamp): HTMLInputElement {
    return this.saisie('password', ANom, ALibelle, '', Object.assign({completion: 'new-password'}, AOptions));
  }

  nombre(ANom: string, ALibelle: string, AValeur: number, AMin?: number, AMax?: number, AOptions?: TypeOptionsChamp): HTMLInputElement {
    const e = this.saisie('number', ANom, ALibelle, String(AValeur), AOptions);
    if (AMin !== undefined) e.min = String(AMin);
    if (AMax !== undefined) e.max = String(AMax);
    return e;
  }

  caseACocher(ANom: string, ALibelle: string, ACochee: boolean, AOptions?: TypeOptionsChamp): HTMLInputElement {
    const ligne = creerElement('div', 'Formulaire_Ligne Formulaire_LigneCase');
    const e = creerElement('input', 'Formulaire_Case');
    e.type = 'checkbox';
    e.name = ANom;
    e.id = this.idChamp(ANom);
    e.checked = ACochee;
    e.disabled = !!(AOptions && AOptions.desactive);
    const etiquette = creerElement('label', 'Formulaire_LibelleCase', ALibelle);
    etiquette.htmlFor = e.id;
    if (AOptions && AOptions.hint) etiquette.title = AOptions.hint;
    ligne.appendChild(e);
    ligne.appendChild(etiquette);
    this.element.appendChild(ligne);
    return e;
  }

  liste(ANom: string, ALibelle: string, AChoix: TypeChoix[], AValeur: string, AOptions?: TypeOptionsChamp): HTMLSelectElement {
    const e = creerElement('select', 'Formulaire_Liste');
    e.name = ANom;
    for (const c of AChoix) {
      const o = creerElement('option', '', c.libelle);
      o.value = c.valeur;
      e.appendChild(o);
    }
    e.value = AValeur;
    e.disabled = !!(AOptions && AOptions.desactive);
    this.ligne(ANom, ALibelle, e, AOptions);
    return e;
  }

  // Radio buttons of one name; the checked one's value by valeurRadio.
  radios(ANom: string, ALibelle: string, AChoix: TypeChoix[], AValeur: string, AOptions?: TypeOptionsChamp): HTMLElement {
    const groupe = creerElement('fieldset', 'Formulaire_Radios');
    groupe.id = this.idChamp(ANom);
    groupe.appendChild(creerElement('legend', 'Formulaire_Libelle', ALibelle));
    AChoix.forEach((c, i) => {
      const e = creerElement('input');
      e.type = 'radio';
      e.name = this.idChamp(ANom);
      e.value = c.valeur;
      e.id = this.idChamp(ANom) + '_' + i;
      e.checked = c.valeur === AValeur;
      e.disabled = !!(AOptions && AOptions.desactive);
      const etiquette = creerElement('label', 'Formulaire_LibelleRadio', c.libelle);
      etiquette.htmlFor = e.id;
      groupe.appendChild(e);
      groupe.appendChild(etiquette);
    });
    if (AOptions && AOptions.hint) groupe.title = AOptions.hint;
    this.element.appendChild(groupe);
    return groupe;
  }

  valeurRadio(ANom: string): string {
    const e = this.element.querySelector<HTMLInputElement>('input[name="' + this.idChamp(ANom) + '"]:checked');
    return e ? e.value : '';
  }

  // A row of buttons at the form's end.
  boutons(ABoutons: {nom: string; libelle: string; action: () => void; hint?: string}[]): HTMLButtonElement[] {
    const rangee = creerElement('div', 'Formulaire_Boutons');
    const r = ABoutons.map((d) => {
      const b = creerElement('button', 'Bouton', d.libelle);
      b.type = 'button';
      b.id = this.idChamp(d.nom);
      if (d.hint) b.title = d.hint;
      b.addEventListener('click', () => d.action());
      rangee.appendChild(b);
      return b;
    });
    this.element.appendChild(rangee);
    return r;
  }
}

export {Formulaire, TypeChoix, TypeOptionsChamp};
