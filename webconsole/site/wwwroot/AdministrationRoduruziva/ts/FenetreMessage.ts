// Windows shown over the page until they are closed (a button, or Escape):
// a message, a confirmation, a failure.

import {Cadre} from 'Cadre';
import {CFauteSessionTerminee, ErreurSoap} from 'ClientSoap';
import {TradGlossaireConsolesCP} from 'GlossaireConsolesCP';
import {formater, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';

interface TypeBoutonFenetre {
  libelle: string;
  valeur: boolean;
  id: string;
}

// The title of the windows a page opens without naming them: the page's
// banner (the console's name outside the pages).
let GTitrePage = '';

function definirTitrePage(ATitre: string): void {
  GTitrePage = ATitre;
}

function titreFenetres(): string {
  return GTitrePage || document.title;
}

// A modal window with its text (one paragraph per line) and buttons; gives
// the value of the button pressed, false for Escape.
function fenetre(ATitre: string, AMessage: string, ABoutons: TypeBoutonFenetre[], AClasse: string): Promise<boolean> {
  return new Promise((resoudre) => {
    const voile = creerElement('div', 'FenetreMessage_Voile');
    const cadre = new Cadre(ATitre, 'FenetreMessage ' + AClasse);
    cadre.element.setAttribute('role', 'alertdialog');
    cadre.element.setAttribute('aria-modal', 'true');
    cadre.element.dataset.message = AMessage.split(/\r?\n/).join('\n');
    for (const ligne of AMessage.split(/\r?\n/)) cadre.corps.appendChild(creerElement('p', '', ligne));
    const precedent = document.activeElement as HTMLElement | null;
    const fermer = (AValeur: boolean): void => {
      document.removeEventListener('keydown', surTouche);
      voile.remove();
      if (precedent) precedent.focus();
      resoudre(AValeur);
    };
    const surTouche = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') fermer(false);
    };
    const rangee = creerElement('div', 'FenetreMessage_Boutons');
    const boutons = ABoutons.map((d) => {
      const b = creerElement('button', 'Bouton', d.libelle);
      b.type = 'button';
      b.id = d.id;
      b.addEventListener('click', () => fermer(d.valeur));
      rangee.appendChild(b);
      return b;
    });
    document.addEventListener('keydown', surTouche);
    cadre.corps.appendChild(rangee);
    voile.appendChild(cadre.element);
    document.body.appendChild(voile);
    if (boutons.length > 0) boutons[0].focus();
  });
}

function afficherMessage(ATitre: string, AMessage: string): Promise<void> {
  return fenetre(ATitre, AMessage, [{libelle: tradRoduruziva('Fermer'), valeur: true, id: 'fenetre_fermer'}], '')
    .then(() => undefined);
}

// True when the administrator confirms.
function confirmer(ATitre: string, ATexte: string): Promise<boolean> {
  return fenetre(
    ATitre,
    ATexte,
    [
      {libelle: tradRoduruziva('Valider'), valeur: true, id: 'fenetre_valider'},
      {libelle: tradRoduruziva('Annuler'), valeur: false, id: 'fenetre_annuler'},
    ],
    'FenetreConfirmation',
  );
}

// What a failure says: a SOAP fault's reason as the server gave it; a
// failure of the exchange itself (no answer, not SOAP) in the console's
// words for a failed request.
function texteErreur(AErreur: unknown): string {
  if (AErreur instanceof ErreurSoap) {
    if (AErreur.faute === '' && AErreur.statut !== 500)
      return formater(TradGlossaireConsolesCP.msgErreurSOAP, [AErreur.message]);
    return AErreur.message;
  }
  if (AErreur instanceof Error) return AErreur.message;
  return String(AErreur);
}

// One failure window at a time: a field's check and the save it led to
// often fail at once, and a second window over the first would hide it.  A
// failure it does not tell yet is added to it.
function afficherErreur(AErreur: unknown): void {
  // The login form the page went back to says it.
  if (AErreur instanceof ErreurSoap && AErreur.faute === CFauteSessionTerminee) return;
  const texte = texteErreur(AErreur);
  const ouverte = document.querySelector<HTMLElement>('.FenetreErreur');
  const boutons = ouverte ? ouverte.querySelector('.FenetreMessage_Boutons') : null;
  if (ouverte && boutons && boutons.parentElement) {
    const dits = (ouverte.dataset.message || '').split('\n');
    const nouvelles = texte.split(/\r?\n/).filter((l) => !dits.includes(l));
    for (const ligne of nouvelles) boutons.parentElement.insertBefore(creerElement('p', '', ligne), boutons);
    ouverte.dataset.message = dits.concat(nouvelles).join('\n');
    return;
  }
  void fenetre(titreFenetres(), texte, [{libelle: tradRoduruziva('Fermer'), valeur: true, id: 'fenetre_fermer'}], 'FenetreErreur');
}

export {afficherMessage, confirmer, afficherErreur, texteErreur, definirTitrePage, titreFenetres};
