// The window that asks for a new password typed twice: the SPR user's when
// putting the controller into service requires one, the administrator's own
// when his is temporary.  Gives it, or null when the administrator cancels.

import {Cadre} from 'Cadre';
import {Formulaire} from 'Formulaire';
import {C_TailleMaxMotDePasse} from 'ObjetSaisieMotDePasseCP';
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';

// AId: the start of the fields' ids; AMessage: why it is asked; AErreur: a
// refusal of the one given before, shown at once.
function saisirNouveauMotDePasse(AId: string, AMessage: string, AErreur = ''): Promise<string | null> {
  return new Promise((resoudre) => {
    // Its top stays put when a refusal's line comes under the fields.
    const voile = creerElement('div', 'FenetreMessage_Voile FenetreMessage_VoileHaut');
    const cadre = new Cadre(document.title, 'FenetreMessage SaisieMotDePasseSPR');
    cadre.element.setAttribute('role', 'dialog');
    cadre.element.setAttribute('aria-modal', 'true');
    cadre.corps.appendChild(creerElement('p', 'SaisieMotDePasseSPR_Message', AMessage));
    const formulaire = new Formulaire(AId);
    const saisie = formulaire.motDePasse('motDePasse', tradRoduruziva('saisieMDP.SaisieDuMotDePasse'));
    const confirmation = formulaire.motDePasse('confirmation', tradRoduruziva('saisieMDP.ConfirmationDuMotDePasse'));
    for (const e of [saisie, confirmation]) e.maxLength = C_TailleMaxMotDePasse;
    const erreur = creerElement('p', 'SaisieMotDePasseSPR_Erreur', AErreur);
    erreur.id = AId + '_erreur';
    erreur.setAttribute('role', 'alert');
    const fermer = (AValeur: string | null): void => {
      document.removeEventListener('keydown', surTouche);
      voile.remove();
      resoudre(AValeur);
    };
    const valider = (): void => {
      if (saisie.value === '') {
        erreur.textContent = tradRoduruziva('saisieMDP.MotDePasseObligatoire');
        saisie.focus();
      } else if (saisie.value !== confirmation.value) {
        erreur.textContent = tradRoduruziva('saisieMDP.ConfirmationIncorrecte');
        confirmation.focus();
      } else {
        fermer(saisie.value);
      }
    };
    const surTouche = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') fermer(null);
      else if (e.key === 'Enter') valider();
    };
    formulaire.boutons([
      {nom: 'valider', libelle: tradRoduruziva('Valider'), action: valider},
      {nom: 'annuler', libelle: tradRoduruziva('Annuler'), action: () => fermer(null)},
    ]);
    cadre.corps.appendChild(formulaire.element);
    cadre.corps.appendChild(erreur);
    document.addEventListener('keydown', surTouche);
    voile.appendChild(cadre.element);
    document.body.appendChild(voile);
    saisie.focus();
  });
}

function saisirMotDePasseSPR(): Promise<string | null> {
  return saisirNouveauMotDePasse('saisieMdpSPR', tradRoduruziva('saisieMDP.MessageMdp'));
}

export {saisirMotDePasseSPR, saisirNouveauMotDePasse};
