// The page of a tab: what every page module offers the tab bar, what the
// bar gives it, and the banner the bar draws above it.

import {Cadre} from 'Cadre';
import {viderElement} from 'UtilitaireDom';

// What a page knows of the console around it.
interface TypeContextePage {
  // The session's user is a super-administrator (else a base administrator).
  estSPR: boolean;
  // The session's user's identifier in the user base.
  identUtilisateur: number;
  // The start page handles file uploads (the profile file's upload).
  gestionUpload: boolean;
  // The controller's state as the header last read it (null: unknown).
  enService(): boolean | null;
  // AFonction is called each time the header reads a new state.
  surChangementService(AFonction: (AEnService: boolean | null) => void): void;
  // Reads the controller's state again (after a page changed it).
  actualiserEntete(): Promise<void>;
}

// What every page module exports: it builds its content inside AZone.
interface TypeModulePage {
  afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void;
}

// Empties AZone and draws the page's banner in it; the page's content goes
// in the returned element.
function afficherPageOnglet(AZone: HTMLElement, ABandeau: string): HTMLElement {
  viderElement(AZone);
  const cadre = new Cadre(ABandeau, 'PageOnglet');
  AZone.appendChild(cadre.element);
  return cadre.corps;
}

export {afficherPageOnglet, TypeContextePage, TypeModulePage};
