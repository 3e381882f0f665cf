// A message shown over the page until it is closed (the button, or Escape).

import {Cadre} from 'Cadre';
import {TraductionsModule} from 'ObjetTraduction';
import {creerElement} from 'UtilitaireDom';

function afficherMessage(ATitre: string, AMessage: string): void {
  const voile = creerElement('div', 'FenetreMessage_Voile');
  const cadre = new Cadre(ATitre, 'FenetreMessage');
  cadre.element.setAttribute('role', 'alertdialog');
  cadre.element.setAttribute('aria-modal', 'true');
  for (const ligne of AMessage.split(/\r?\n/)) cadre.corps.appendChild(creerElement('p', '', ligne));
  const fermer = creerElement('button', 'Bouton', TraductionsModule.getTexte('Fermer'));
  fermer.type = 'button';
  const precedent = document.activeElement as HTMLElement | null;
  const fermerFenetre = (): void => {
    document.removeEventListener('keydown', surTouche);
    voile.remove();
    if (precedent) precedent.focus();
  };
  const surTouche = (e: KeyboardEvent): void => {
    if (e.key === 'Escape') fermerFenetre();
  };
  fermer.addEventListener('click', fermerFenetre);
  document.addEventListener('keydown', surTouche);
  cadre.corps.appendChild(fermer);
  voile.appendChild(cadre.element);
  document.body.appendChild(voile);
  fermer.focus();
}

export {afficherMessage};
