// The console's page, built once the page has loaded: the header, the tab
// bar and the selected tab's page.

import {BarreOnglets} from 'BarreOnglets';
import {Entete} from 'Entete';
import type {TypeContextePage} from 'PageOnglet';
import {viderElement} from 'UtilitaireDom';
require('Console.css');

// What the start page gives (its script calls Main with them).
interface TypeOptionsConsole {
  modeOptimise?: boolean;
  gestionUpload?: boolean;
  desactiverDelegationsAuthentification?: boolean;
  profilConnexion?: string;
}

function Main(AOptions: TypeOptionsConsole): void {
  const racine = document.getElementById('div') || document.body;
  viderElement(racine);
  const entete = new Entete();
  const contexte: TypeContextePage = {
    estSPR: true,
    identUtilisateur: 0,
    enService: () => entete.enService(),
    surChangementService: (f) => entete.surChangementService(f),
    actualiserEntete: () => entete.actualiser(),
  };
  const barre = new BarreOnglets(contexte);
  racine.appendChild(entete.element);
  racine.appendChild(barre.element);
  racine.appendChild(barre.zonePage);
  document.documentElement.classList.toggle('ModeOptimise', !!AOptions.modeOptimise);
  barre.selectionner(0);
  void entete.actualiser();
}

export {Main, TypeOptionsConsole};
