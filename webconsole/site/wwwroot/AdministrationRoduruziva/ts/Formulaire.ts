// Labelled inputs of a page, laid out one per row, each with an id for the
// tests ("<form>_<name>").

import {tradRoduruziva} from 'TraductionsRoduruziva';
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
    // The browser's own words for an empty obligatory field are English:
    // the console's are given in their place.
    if (e.required) {
      const majValidite = (): void => e.setCustomValidity(e.value === '' ? tradRoduruziva('formulaire.champObligatoire') : '');
      e.addEventListener('input', majValidite);
      majValidite();
    }
    this.ligne(ANom, ALibelle, e, AOptions);
    return e;
  }

  // A line under the field ANom, where the field starts: what the field
  // does not say itself (how a greyed field changes, say).
  note(ANom: string, ATexte: string): HTMLElement {
    const champ = this.element.querySelector<HTMLElement>('[id="' + this.idChamp(ANom) + '"]');
    const rangee = creerElement('div', 'Formulaire_Ligne');
    rangee.appendChild(creerElement('span', 'Formulaire_Libelle'));
    const note = creerElement('p', 'Formulaire_Note', ATexte);
    note.id = this.idChamp(ANom) + '_note';
    rangee.appendChild(note);
    const ligne = champ ? champ.closest('.Formulaire_Ligne') : null;
    if (ligne) ligne.insertAdjacentElement('afterend', rangee);
    else this.element.appendChild(rangee);
    if (champ) champ.setAttribute('aria-describedby', note.id);
    return note;
  }

  // Says under AChamp what is wrong with it, until it is typed in again.
  signalerErreur(AChamp: HTMLInputElement, ATexte: string): void {
    const ligne = AChamp.closest('.Formulaire_Ligne');
    let erreur = document.getElementById(AChamp.id + '_erreur');
    if (!erreur && ligne) {
      // A row of its own, the text where the field starts.
      const rangee = creerElement('div', 'Formulaire_Ligne');
      rangee.appendChild(creerElement('span', 'Formulaire_Libelle'));
      erreur = creerElement('p', 'Formulaire_Erreur');
      erreur.id = AChamp.id + '_erreur';
      erreur.setAttribute('role', 'alert');
      rangee.appendChild(erreur);
      ligne.insertAdjacentElement('afterend', rangee);
      const effacer = (): void => {
        AChamp.removeEventListener('input', effacer);
        AChamp.removeAttribute('aria-invalid');
        AChamp.removeAttribute('aria-describedby');
        rangee.remove();
      };
      AChamp.addEventListener('input', effacer);
    }
    if (erreur) erreur.textContent = ATexte;
    AChamp.setAttribute('aria-invalid', 'true');
    AChamp.setAttribute('aria-describedby', AChamp.id + '_erreur');
    AChamp.focus();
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
