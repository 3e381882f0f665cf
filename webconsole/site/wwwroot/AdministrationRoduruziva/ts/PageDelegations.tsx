// The tab's page (its banner drawn by the tab bar).

import type {TypeContextePage} from 'PageOnglet';
import {creerElement} from 'UtilitaireDom';

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  void AContexte;
  AZone.appendChild(creerElement('div', 'PageDelegations'));
}

export {afficherPage};
