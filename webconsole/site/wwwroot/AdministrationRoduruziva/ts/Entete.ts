// The console's header: the controller's state and the command that puts it
// in or out of service (the publication service).

import type * as ModuleFenetreMessage from 'FenetreMessage';
import {apresChargement} from 'ChargementDiffere';
import {ClientSoap, ErreurSoap} from 'ClientSoap';
import {TradGlossaireConsolesCP} from 'GlossaireConsolesCP';
import {TraductionsModule} from 'ObjetTraduction';
import {creerElement} from 'UtilitaireDom';

// A failure, shown in a message window (loaded with the page's later
// scripts) or, when those cannot be loaded, in the header.
function signalerErreur(AEntete: Entete, AErreur: unknown): void {
  const texte = AErreur instanceof Error ? AErreur.message : String(AErreur);
  const titre = AErreur instanceof ErreurSoap && AErreur.faute === '' && AErreur.statut !== 500
    ? TradGlossaireConsolesCP.msgErreurSOAP.replace('%s', texte)
    : texte;
  apresChargement('messages', () => require('FenetreMessage.js') as typeof ModuleFenetreMessage) /*ql-import groupe=messages, defer*/
    .then((m) => {
      if (m) m.afficherMessage(document.title, titre);
      else AEntete.afficherEtat(titre);
    });
}

class Entete {
  readonly element: HTMLElement;
  private readonly FEtat: HTMLElement;
  private readonly FMettreEnService: HTMLButtonElement;
  private readonly FDesactiver: HTMLButtonElement;
  private readonly FPublication = new ClientSoap('PublicationRoduruziva');
  private FEnService: boolean | null = null;
  private readonly FEcouteurs: ((AEnService: boolean | null) => void)[] = [];

  constructor() {
    this.element = creerElement('header', 'Entete');
    this.FEtat = creerElement('span', 'Entete_Etat');
    this.FEtat.setAttribute('role', 'status');
    this.FMettreEnService = creerElement('button', 'Bouton Entete_MettreEnService', TradGlossaireConsolesCP.btnPublier);
    this.FDesactiver = creerElement(
      'button',
      'Bouton Entete_Desactiver',
      TraductionsModule.getTexte('enetete.ArreterMiseEnService'),
    );
    for (const b of [this.FMettreEnService, this.FDesactiver]) b.type = 'button';
    this.FMettreEnService.addEventListener('click', () => this.commander(true));
    this.FDesactiver.addEventListener('click', () => this.commander(false));
    this.element.appendChild(creerElement('h1', 'Entete_Titre', document.title));
    this.element.appendChild(this.FEtat);
    this.element.appendChild(this.FMettreEnService);
    this.element.appendChild(this.FDesactiver);
    this.majBoutons();
  }

  // The state last read (null: unknown).
  enService(): boolean | null {
    return this.FEnService;
  }

  surChangementService(AFonction: (AEnService: boolean | null) => void): void {
    this.FEcouteurs.push(AFonction);
  }

  afficherEtat(ATexte: string): void {
    this.FEtat.textContent = ATexte;
  }

  private majBoutons(): void {
    // Unknown state (no administrator's session yet): both commands.
    this.FMettreEnService.hidden = this.FEnService === true;
    this.FDesactiver.hidden = this.FEnService === false;
    if (this.FEnService !== null)
      this.afficherEtat(TraductionsModule.getTexte(this.FEnService ? 'entete.EtatEnService' : 'entete.EtatArrete'));
  }

  // Asks the controller's state; only within an administrator's session,
  // which the publication service requires.
  async actualiser(): Promise<void> {
    if (!ClientSoap.getIdSession()) return;
    try {
      this.FEnService = await this.FPublication.appelerBooleen('EstEnService');
    } catch (e) {
      this.FEnService = null;
      signalerErreur(this, e);
    }
    this.majBoutons();
    for (const f of this.FEcouteurs) f(this.FEnService);
  }

  private async commander(AMettreEnService: boolean): Promise<void> {
    this.FMettreEnService.disabled = true;
    this.FDesactiver.disabled = true;
    try {
      if (AMettreEnService) await this.FPublication.appeler('MettreEnService');
      else await this.FPublication.appeler('ArreterMiseEnService', {AContexte: {ForcerArret: false}});
    } catch (e) {
      signalerErreur(this, e);
    } finally {
      this.FMettreEnService.disabled = false;
      this.FDesactiver.disabled = false;
    }
    await this.actualiser();
  }
}

export {Entete};
