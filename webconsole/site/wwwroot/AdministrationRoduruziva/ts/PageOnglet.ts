// The page of a tab: its banner and the place of its content.

import {Cadre} from 'Cadre';
import {viderElement} from 'UtilitaireDom';

function afficherPageOnglet(AZone: HTMLElement, ABandeau: string): HTMLElement {
  viderElement(AZone);
  const cadre = new Cadre(ABandeau, 'PageOnglet');
  AZone.appendChild(cadre.element);
  return cadre.corps;
}

export {afficherPageOnglet};
