// The console's page, built once the page has loaded: the login while no
// session is held, then the header, the tab bar and the selected tab's page.
// The session lives as long as the browser's tab (sessionStorage).

import {BarreOnglets} from 'BarreOnglets';
import {CFauteSessionTerminee, ClientSoap, ErreurSoap, lireBooleen, lireStructure} from 'ClientSoap';
import {Entete} from 'Entete';
import {definirTitrePage} from 'FenetreMessage';
import {afficherConnexion, TypeSessionConsole} from 'PageConnexion';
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

const CCleSession = 'quorlin.console.session';

function sessionGardee(): TypeSessionConsole | null {
  try {
    const s = JSON.parse(sessionStorage.getItem(CCleSession) || 'null');
    if (s && typeof s.idSession === 'string' && s.idSession !== '' && typeof s.identUtilisateur === 'number') return s;
  } catch (e) {
    // A damaged entry: a new login.
  }
  return null;
}

function garderSession(ASession: TypeSessionConsole | null): void {
  if (ASession) sessionStorage.setItem(CCleSession, JSON.stringify(ASession));
  else sessionStorage.removeItem(CCleSession);
  ClientSoap.setIdSession(ASession ? ASession.idSession : '');
}

// Whether the session's user is a super-administrator; null when the
// session is no longer valid.
async function lireDroits(ASession: TypeSessionConsole): Promise<boolean | null> {
  const service = new ClientSoap('GestionUtilisateurs');
  try {
    const infos = lireStructure(await service.appeler('GetInfosUtilisateur', {AIdentUtilisateur: ASession.identUtilisateur}));
    return lireBooleen(infos.EstSuperAdministrateur);
  } catch (e) {
    if (e instanceof ErreurSoap && e.faute === CFauteSessionTerminee) return null;
    // A base administrator may not read the user; a session the server no
    // longer knows cannot read the state either.
    try {
      await new ClientSoap('PublicationRoduruziva').appeler('EstEnService');
      return false;
    } catch (e2) {
      return null;
    }
  }
}

function Main(AOptions: TypeOptionsConsole): void {
  const racine = document.getElementById('div') || document.body;
  document.documentElement.classList.toggle('ModeOptimise', !!AOptions.modeOptimise);

  const connexion = (AMessage = ''): void => {
    garderSession(null);
    definirTitrePage('');
    // Whatever window a page left over it goes with the page.
    for (const voile of Array.from(document.querySelectorAll('.FenetreMessage_Voile'))) voile.remove();
    afficherConnexion(
      racine,
      (s) => {
        garderSession(s);
        void ouvrir(s);
      },
      AMessage,
    );
  };
  // The controller ended the session (restart, bound of sessions, account
  // changed): back to the login, saying why.
  ClientSoap.surSessionTerminee((AMessage) => connexion(AMessage));

  const ouvrir = async (ASession: TypeSessionConsole): Promise<void> => {
    const estSPR = await lireDroits(ASession);
    if (estSPR === null) {
      // An ended session has put the login, with its reason, already.
      if (ClientSoap.getIdSession() === ASession.idSession) connexion();
      return;
    }
    viderElement(racine);
    const entete = new Entete(() => {
      const service = new ClientSoap('GestionUtilisateurs');
      service.appeler('FermerSessionConsoleHebergement', {AIdSession: ASession.idSession}).catch(() => undefined).then(() => connexion());
    });
    entete.setIdentUtilisateur(ASession.identUtilisateur);
    const contexte: TypeContextePage = {
      estSPR,
      identUtilisateur: ASession.identUtilisateur,
      gestionUpload: AOptions.gestionUpload !== false,
      enService: () => entete.enService(),
      surChangementService: (f) => entete.surChangementService(f),
      actualiserEntete: () => entete.actualiser(),
    };
    const barre = new BarreOnglets(contexte);
    racine.appendChild(entete.element);
    racine.appendChild(barre.element);
    racine.appendChild(barre.zonePage);
    await entete.actualiser();
    barre.selectionnerDepart();
    // Back to this browser's tab: the state is read again.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && racine.contains(entete.element)) void entete.actualiser();
    });
  };

  const s = sessionGardee();
  if (s) {
    garderSession(s);
    void ouvrir(s);
  } else {
    connexion();
  }
}

export {Main, TypeOptionsConsole};
