// A titled part of a tab's page, under the banner the tab bar draws.

import {creerElement} from 'UtilitaireDom';

// The section's body (its heading included); APrefixe: the page's class,
// giving the classes "<APrefixe>_Section" and "<APrefixe>_Titre".
function ajouterSection(AParent: HTMLElement, AId: string, ATitre: string, APrefixe: string): HTMLElement {
  const section = creerElement('section', APrefixe + '_Section');
  section.id = AId;
  section.appendChild(creerElement('h3', APrefixe + '_Titre', ATitre));
  AParent.appendChild(section);
  return section;
}

export {ajouterSection};
