// A progress indicator over the page while a long call runs; nested waits
// share one indicator.

import {tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';

let GNombre = 0;
let GVoile: HTMLElement | null = null;

function montrer(): void {
  if (++GNombre > 1) return;
  GVoile = creerElement('div', 'Attente_Voile');
  GVoile.id = 'attente';
  GVoile.setAttribute('role', 'progressbar');
  GVoile.setAttribute('aria-busy', 'true');
  const boite = creerElement('div', 'Attente_Boite');
  boite.appendChild(creerElement('span', 'Attente_Roue'));
  boite.appendChild(creerElement('span', 'Attente_Texte', tradRoduruziva('requete.VeuillezPatienter')));
  GVoile.appendChild(boite);
  document.body.appendChild(GVoile);
}

function cacher(): void {
  if (--GNombre > 0) return;
  GNombre = 0;
  if (GVoile) GVoile.remove();
  GVoile = null;
}

// What AAttente gives, the indicator shown until it settles.
async function avecAttente<T>(AAttente: Promise<T>): Promise<T> {
  montrer();
  try {
    return await AAttente;
  } finally {
    cacher();
  }
}

const Attente = {avecAttente};

export {Attente, avecAttente};
