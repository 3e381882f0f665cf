// The console's header: the controller's state, the commands that put it in
// or out of service (the publication service) and the end of the session.
// The state is asked only within an administrator's session, which the
// publication service requires.

import {avecAttente} from 'Attente';
import {ClientSoap, ErreurSoap, lireListe, lireStructure, lireEntier, lireTexte} from 'ClientSoap';
import {afficherErreur, confirmer, texteErreur} from 'FenetreMessage';
import {saisirMotDePasseSPR} from 'SaisieMotDePasseSPR';
import {tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';

// The publication service's refusals the header answers.
const CFauteMdpSPR = 'REMiseEnServiceImpossibleMdpSPRNonValide';
const CFauteClientsConnectes = 'REDesactivationImpossibleClientsConnectes';
// How the users' service masks a password its user chose (an initial one
// shows as "●●●●●", none as nothing).
const CMasquePersonnalise = '\u25CC';

class Entete {
  readonly element: HTMLElement;
  private readonly FEtat: HTMLElement;
  private readonly FMettreEnService: HTMLButtonElement;
  private readonly FDesactiver: HTMLButtonElement;
  private readonly FDeconnecter: HTMLButtonElement;
  private readonly FPublication = new ClientSoap('PublicationRoduruziva');
  private readonly FUtilisateurs = new ClientSoap('GestionUtilisateurs');
  private FEnService: boolean | null = null;
  private FIdentUtilisateur = 0;
  private readonly FEcouteurs: ((AEnService: boolean | null) => void)[] = [];

  // ASurDeconnexion: ends the session; no command without it.
  constructor(ASurDeconnexion?: () => void) {
    this.element = creerElement('header', 'Entete');
    this.FEtat = creerElement('span', 'Entete_Etat');
    this.FEtat.id = 'entete_etat';
    this.FEtat.setAttribute('role', 'status');
    this.FMettreEnService = creerElement('button', 'Bouton Entete_MettreEnService', tradRoduruziva('entete.MettreEnService'));
    this.FMettreEnService.id = 'entete_mettreEnService';
    this.FDesactiver = creerElement('button', 'Bouton Entete_Desactiver', tradRoduruziva('enetete.ArreterMiseEnService'));
    this.FDesactiver.id = 'entete_desactiver';
    this.FDeconnecter = creerElement('button', 'Bouton Entete_Deconnecter', tradRoduruziva('connexion.Deconnecter'));
    this.FDeconnecter.id = 'entete_deconnecter';
    for (const b of [this.FMettreEnService, this.FDesactiver, this.FDeconnecter]) b.type = 'button';
    this.FMettreEnService.addEventListener('click', () => void this.mettreEnService());
    this.FDesactiver.addEventListener('click', () => void this.desactiver());
    this.element.appendChild(creerElement('h1', 'Entete_Titre', document.title));
    this.element.appendChild(this.FEtat);
    this.element.appendChild(this.FMettreEnService);
    this.element.appendChild(this.FDesactiver);
    if (ASurDeconnexion) {
      this.FDeconnecter.addEventListener('click', ASurDeconnexion);
      this.element.appendChild(this.FDeconnecter);
    }
    this.majBoutons();
  }

  // The session's user, whose password is set when no other SPR user lacks one.
  setIdentUtilisateur(AIdent: number): void {
    this.FIdentUtilisateur = AIdent;
  }

  // The state last read (null: unknown).
  enService(): boolean | null {
    return this.FEnService;
  }

  surChangementService(AFonction: (AEnService: boolean | null) => void): void {
    this.FEcouteurs.push(AFonction);
  }

  private majBoutons(): void {
    const sansSession = !ClientSoap.getIdSession();
    this.FMettreEnService.hidden = sansSession || this.FEnService !== false;
    this.FDesactiver.hidden = sansSession || this.FEnService !== true;
    this.FEtat.textContent =
      this.FEnService === null ? '' : tradRoduruziva(this.FEnService ? 'entete.EtatEnService' : 'entete.EtatArrete');
  }

  async actualiser(): Promise<void> {
    if (ClientSoap.getIdSession()) {
      try {
        this.FEnService = await this.FPublication.appelerBooleen('EstEnService');
      } catch (e) {
        this.FEnService = null;
        afficherErreur(e);
      }
    } else {
      this.FEnService = null;
    }
    this.majBoutons();
    for (const f of this.FEcouteurs) f(this.FEnService);
  }

  // The SPR user the password is for: the first super-administrator
  // without one, else the first whose password is still the initial one
  // (not chosen by him), else the session's user.
  private async identSPRSansMotDePasse(): Promise<number> {
    const idents = lireListe(await this.FUtilisateurs.appeler('GetListeSuperAdministrateurs')).map(lireEntier);
    if (idents.length === 0) return this.FIdentUtilisateur;
    const infos = lireListe(await this.FUtilisateurs.appeler('GetInfosUtilisateurs', {AIdentsUtilisateur: idents}));
    const masques = infos.map((i) => lireTexte(lireStructure(i).MotDePasse));
    let i = masques.indexOf('');
    if (i < 0) i = masques.findIndex((m) => !m.startsWith(CMasquePersonnalise));
    return i >= 0 && i < idents.length ? idents[i] : this.FIdentUtilisateur;
  }

  // Asks the password until the server takes it; false when cancelled.
  private async definirMotDePasseSPR(): Promise<boolean> {
    const ident = await avecAttente(this.identSPRSansMotDePasse());
    for (;;) {
      const motDePasse = await saisirMotDePasseSPR();
      if (motDePasse === null) return false;
      try {
        await avecAttente(
          this.FUtilisateurs.appeler('SetMotDePasseSuperAdministrateur', {AIdentUtilisateur: ident, AMotDePasse: motDePasse}),
        );
        return true;
      } catch (e) {
        afficherErreur(e);
        if (!(e instanceof ErreurSoap) || e.faute === '') return false;
      }
    }
  }

  private async commander(AAction: () => Promise<void>): Promise<void> {
    this.FMettreEnService.disabled = true;
    this.FDesactiver.disabled = true;
    try {
      await AAction();
    } catch (e) {
      afficherErreur(e);
    } finally {
      this.FMettreEnService.disabled = false;
      this.FDesactiver.disabled = false;
    }
    await this.actualiser();
  }

  private mettreEnService(): Promise<void> {
    return this.commander(async () => {
      try {
        await avecAttente(this.FPublication.appeler('MettreEnService'));
      } catch (e) {
        if (!(e instanceof ErreurSoap) || e.faute !== CFauteMdpSPR) throw e;
        if (await this.definirMotDePasseSPR()) await avecAttente(this.FPublication.appeler('MettreEnService'));
      }
    });
  }

  // Confirmed first: the programs that reach the controller lose it.  A
  // refusal says the controller stayed in service, and why.
  private async desactiver(): Promise<void> {
    const titre = tradRoduruziva('enetete.ArreterMiseEnService');
    if (!(await confirmer(titre, tradRoduruziva('entete.ConfirmationDesactivation')))) return;
    const arreter = (AForcer: boolean) =>
      avecAttente(this.FPublication.appeler('ArreterMiseEnService', {AContexte: {ForcerArret: AForcer}}));
    return this.commander(async () => {
      try {
        try {
          await arreter(false);
        } catch (e) {
          // Programs still connected: the refusal says which and asks.
          if (!(e instanceof ErreurSoap) || e.faute !== CFauteClientsConnectes) throw e;
          if (await confirmer(titre, e.message)) await arreter(true);
        }
      } catch (e) {
        throw new Error(tradFormat('entete.DesactivationRefusee', texteErreur(e)));
      }
    });
  }
}

export {Entete};
