// The login of an administrator to the console: login and password, sent in
// their scrambled forms; the session opened is the one every later call
// names.

import {avecAttente} from 'Attente';
import {Cadre} from 'Cadre';
import {ClientSoap, ErreurSoap, lireEntier, lireStructure, lireTexte} from 'ClientSoap';
import {texteErreur} from 'FenetreMessage';
import {Formulaire} from 'Formulaire';
import {C_TailleMaxLogin, C_TailleMaxMotDePasse} from 'ObjetSaisieMotDePasseCP';
import {loginChiffre, motDePasseChiffre} from 'Offuscation';
import {saisirNouveauMotDePasse} from 'SaisieMotDePasseSPR';
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement, viderElement} from 'UtilitaireDom';

interface TypeSessionConsole {
  idSession: string;
  identUtilisateur: number;
}

// The controller's refusal of a temporary password: the console asks for
// the administrator's own.
const CFautePersonnalisation = 'REPersonnalisationMotDePasseRequise';

function lireSession(AReponse: Element | null): TypeSessionConsole {
  const r = lireStructure(AReponse);
  return {idSession: lireTexte(r.IdSession), identUtilisateur: lireEntier(r.IdentUtilisateur)};
}

// Builds the login form in AZone; ASurConnexion once a session is open.
// AMessage: why the form is shown again (a session that ended), kept until
// the next attempt.
function afficherConnexion(AZone: HTMLElement, ASurConnexion: (ASession: TypeSessionConsole) => void, AMessage = ''): void {
  viderElement(AZone);
  AZone.appendChild(creerElement('h1', 'PageConnexion_Titre', document.title));
  const cadre = new Cadre(tradRoduruziva('connexion.SeConnecter'), 'PageConnexion');
  const formulaire = new Formulaire('connexion');
  const login = formulaire.texte('login', tradRoduruziva('listeUtilisateurs.hint.1'), '', {completion: 'username'});
  const motDePasse = formulaire.motDePasse('motDePasse', tradRoduruziva('listeUtilisateurs.hint.6'), {
    completion: 'current-password',
  });
  login.maxLength = C_TailleMaxLogin;
  motDePasse.maxLength = C_TailleMaxMotDePasse;
  const erreur = creerElement('p', 'PageConnexion_Erreur');
  erreur.id = 'connexion_erreur';
  erreur.setAttribute('role', 'alert');
  erreur.textContent = AMessage;
  const service = new ClientSoap('GestionUtilisateurs');
  let enCours = false;
  const seConnecter = async (): Promise<void> => {
    if (enCours) return;
    erreur.textContent = '';
    if (login.value.trim() === '' || motDePasse.value === '') {
      erreur.textContent = tradRoduruziva('ChampsObligatoires');
      return;
    }
    enCours = true;
    const identifiants = {
      ALoginChiffre: loginChiffre(login.value),
      AMotDePasseChiffre: motDePasseChiffre(motDePasse.value),
    };
    try {
      let session: TypeSessionConsole | null = null;
      try {
        session = lireSession(
          await avecAttente(service.appeler('VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur', identifiants)),
        );
      } catch (e) {
        if (!(e instanceof ErreurSoap) || e.faute !== CFautePersonnalisation) throw e;
        // Asked again until the policy takes it or he cancels.
        let refus = '';
        for (;;) {
          const nouveau = await saisirNouveauMotDePasse('personnalisationMdp', e.message, refus);
          if (nouveau === null) break;
          try {
            session = lireSession(
              await avecAttente(
                service.appeler('PersonnaliserMotDePasseEtCreerSessionPourAdministrateur', {
                  ...identifiants,
                  ANouveauMotDePasseChiffre: motDePasseChiffre(nouveau),
                }),
              ),
            );
            break;
          } catch (r) {
            refus = texteErreur(r);
          }
        }
      }
      motDePasse.value = '';
      if (session) ASurConnexion(session);
      else motDePasse.focus();
    } catch (e) {
      motDePasse.value = '';
      erreur.textContent = texteErreur(e);
      motDePasse.focus();
    } finally {
      enCours = false;
    }
  };
  formulaire.element.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') void seConnecter();
  });
  formulaire.boutons([{nom: 'valider', libelle: tradRoduruziva('connexion.SeConnecter'), action: () => void seConnecter()}]);
  cadre.corps.appendChild(formulaire.element);
  cadre.corps.appendChild(erreur);
  AZone.appendChild(cadre.element);
  login.focus();
}

export {afficherConnexion, TypeSessionConsole};
