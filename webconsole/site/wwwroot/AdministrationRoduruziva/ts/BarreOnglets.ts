// The tab bar of the console and the place of the selected tab's page (the
// pages come with the page's later scripts).

import type * as ModulePageOnglet from 'PageOnglet';
import {apresChargement} from 'ChargementDiffere';
import {TraductionsModule} from 'ObjetTraduction';
import {creerElement} from 'UtilitaireDom';

interface TypeOnglet {
  // The key of its texts: "onglets.<cle>.libelle" and ".bandeau".
  cle: string;
  avecBandeau: boolean;
}

const COnglets: TypeOnglet[] = [
  {cle: 'listeUtilisateurs', avecBandeau: true},
  {cle: 'affectationProfils', avecBandeau: false},
  {cle: 'securite', avecBandeau: true},
  {cle: 'cas', avecBandeau: true},
  {cle: 'wsfed', avecBandeau: true},
];

class BarreOnglets {
  readonly element: HTMLElement;
  readonly zonePage: HTMLElement;
  private readonly FBoutons: HTMLButtonElement[] = [];
  private FSelection = -1;

  constructor() {
    this.element = creerElement('nav', 'BarreOnglets');
    this.element.setAttribute('role', 'tablist');
    this.zonePage = creerElement('main', 'ZonePage');
    this.zonePage.setAttribute('role', 'tabpanel');
    COnglets.forEach((onglet, i) => {
      const b = creerElement('button', 'Onglet', TraductionsModule.getTexte('onglets.' + onglet.cle + '.libelle'));
      b.type = 'button';
      b.id = 'onglet_' + onglet.cle;
      b.setAttribute('role', 'tab');
      b.setAttribute('aria-selected', 'false');
      b.tabIndex = -1;
      b.addEventListener('click', () => this.selectionner(i));
      b.addEventListener('keydown', (e) => this.surTouche(e, i));
      this.FBoutons.push(b);
      this.element.appendChild(b);
    });
  }

  private surTouche(AEvenement: KeyboardEvent, AIndice: number): void {
    const n = this.FBoutons.length;
    let cible = -1;
    if (AEvenement.key === 'ArrowRight') cible = (AIndice + 1) % n;
    else if (AEvenement.key === 'ArrowLeft') cible = (AIndice + n - 1) % n;
    else if (AEvenement.key === 'Home') cible = 0;
    else if (AEvenement.key === 'End') cible = n - 1;
    if (cible < 0) return;
    AEvenement.preventDefault();
    this.selectionner(cible);
    this.FBoutons[cible].focus();
  }

  selectionner(AIndice: number): void {
    if (AIndice === this.FSelection) return;
    this.FSelection = AIndice;
    this.FBoutons.forEach((b, i) => {
      b.setAttribute('aria-selected', i === AIndice ? 'true' : 'false');
      b.tabIndex = i === AIndice ? 0 : -1;
    });
    const onglet = COnglets[AIndice];
    this.zonePage.setAttribute('aria-labelledby', this.FBoutons[AIndice].id);
    const bandeau = TraductionsModule.getTexte(
      'onglets.' + onglet.cle + (onglet.avecBandeau ? '.bandeau' : '.libelle'),
    );
    apresChargement('onglets', () => require('PageOnglet.js') as typeof ModulePageOnglet) /*ql-import groupe=onglets, defer*/
      .then((m) => {
        if (m && this.FSelection === AIndice) m.afficherPageOnglet(this.zonePage, bandeau);
      });
  }
}

export {BarreOnglets};
