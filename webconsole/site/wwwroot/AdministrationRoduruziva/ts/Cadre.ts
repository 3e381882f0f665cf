// A framed panel: a title bar and a body, shared by the tab pages and the
// message window.

import {creerElement} from 'UtilitaireDom';

class Cadre {
  readonly element: HTMLElement;
  readonly corps: HTMLElement;
  readonly titre: HTMLElement;

  constructor(ATitre: string, AClasse?: string) {
    this.element = creerElement('section', 'Cadre' + (AClasse ? ' ' + AClasse : ''));
    this.titre = creerElement('h2', 'Cadre_Titre', ATitre);
    this.corps = creerElement('div', 'Cadre_Corps');
    this.element.appendChild(this.titre);
    this.element.appendChild(this.corps);
  }
}

export {Cadre};
