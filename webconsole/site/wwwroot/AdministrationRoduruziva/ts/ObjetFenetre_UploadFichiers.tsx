// The window that sends one file to the controller: the file chosen (or
// dropped), checked for its extension and size, then posted as a multipart
// field in the administrator's session with the transfer's progress shown,
// and the handler's answer ({"etat": TypeEtatUpload, "message": ...}) read.

import {ClientSoap} from 'ClientSoap';
import {FenetreModale} from 'FenetreModale';
import {TradGlossaireConsolesCP} from 'GlossaireConsolesCP';
import {TradGlossaireSelecFile} from 'GlossaireSelecFile';
import {formater, tradRoduruziva} from 'TraductionsRoduruziva';
import {TypeEtatUpload} from 'TypeEtatUpload';
import {creerElement} from 'UtilitaireDom';
import {TraductionsModule} from 'ObjetTraduction';
require('ObjetFenetre_UploadFichiers.css');
/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/
const TradObjetFenetre_UploadFichiers = TraductionsModule.getModule('ObjetFenetre_UploadFichiers', {
  Titre: '',
  ChoisissezNatureFichier: '',
  BoutonUnSeulFichier: '',
  ou: '',
  BoutonPlusieursImages: '',
  SelectionUneParUne: '',
  BoutonUneImage: '',
  EnvoyerImages: ''
});
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/

interface TypeOptionsUpload {
  // The window's id, the start of its elements' ids.
  id: string;
  titre: string;
  // Paragraphs above the choice of the file.
  details: string[];
  // The extensions accepted, with their dot; the first is named when
  // another file is refused.
  extensions: string[];
  // The handler's address under the site, and the file's field.
  url: string;
  champ: string;
  // The largest file the handler takes, in bytes.
  tailleMax: number;
}

interface TypeResultatUpload {
  etat: TypeEtatUpload;
  // The handler's message when it failed, or the console's own; after a
  // success, what the handler left undone (empty: nothing).
  message: string;
}

const COctetsParMo = 1024 * 1024;

// What the handler's answer says; an answer of another shape is not a
// success.
function lireReponseUpload(AStatut: number, ATexte: string): TypeResultatUpload {
  if (AStatut !== 200) return {etat: TypeEtatUpload.TEU_Erreur, message: TradGlossaireSelecFile.echecEnvoi};
  let reponse: unknown;
  try {
    reponse = JSON.parse(ATexte);
  } catch (e) {
    reponse = null;
  }
  const etat = reponse !== null && typeof reponse === 'object' ? (reponse as {etat?: unknown}).etat : undefined;
  if (etat === TypeEtatUpload.TEU_Reussi) {
    // What the handler left undone, when it says.
    const message = (reponse as {message?: unknown}).message;
    return {etat: TypeEtatUpload.TEU_Reussi, message: typeof message === 'string' ? message : ''};
  }
  if (etat === TypeEtatUpload.TEU_Erreur) {
    const message = (reponse as {message?: unknown}).message;
    return {
      etat: TypeEtatUpload.TEU_Erreur,
      message: typeof message === 'string' && message !== '' ? message : TradGlossaireSelecFile.echecEnvoi,
    };
  }
  return {etat: TypeEtatUpload.TEU_Erreur, message: tradRoduruziva('upload.formatReponseIncorrect')};
}

// Why the file cannot be sent; '' when it can.
function refusFichier(AFichier: File, AOptions: TypeOptionsUpload): string {
  const nom = AFichier.name.toLowerCase();
  if (!AOptions.extensions.some((e) => nom.endsWith(e.toLowerCase())))
    return formater(TradGlossaireSelecFile.echecSelection, [AOptions.extensions[0]]);
  if (AFichier.size === 0) return formater(TradGlossaireSelecFile.msgDocJointVide, [AFichier.name]);
  if (AFichier.size > AOptions.tailleMax)
    return formater(TradGlossaireSelecFile.msgEchecTailleFichier, [
      Math.floor(AOptions.tailleMax / COctetsParMo),
      tradRoduruziva('unite.Mo'),
    ]);
  return '';
}

// The handler's answer once the file is sent; null when the administrator
// closed the window or stopped the transfer.
function ouvrirFenetreUpload(AOptions: TypeOptionsUpload): Promise<TypeResultatUpload | null> {
  return new Promise((resoudre) => {
    const id = AOptions.id;
    const fenetre = new FenetreModale(id, AOptions.titre, 'FenetreUpload');
    for (const d of AOptions.details) fenetre.corps.appendChild(creerElement('p', 'FenetreUpload_Detail', d));

    const zone = creerElement('label', 'FenetreUpload_Zone');
    const saisie = creerElement('input', 'FenetreUpload_Saisie');
    saisie.type = 'file';
    saisie.id = id + '_fichier';
    saisie.accept = AOptions.extensions.join(',');
    zone.htmlFor = saisie.id;
    zone.appendChild(creerElement('span', 'FenetreUpload_Consigne', TradObjetFenetre_UploadFichiers.Titre));
    const nomFichier = creerElement('span', 'FenetreUpload_Nom');
    nomFichier.id = id + '_nom';
    zone.appendChild(nomFichier);
    zone.appendChild(saisie);
    fenetre.corps.appendChild(zone);

    const refus = creerElement('p', 'FenetreUpload_Refus');
    refus.id = id + '_refus';
    refus.setAttribute('role', 'alert');
    const etat = creerElement('p', 'FenetreUpload_Etat');
    etat.id = id + '_etat';
    etat.setAttribute('role', 'status');
    const progression = creerElement('progress', 'FenetreUpload_Progression');
    progression.id = id + '_progression';
    progression.max = 100;
    progression.value = 0;
    progression.hidden = true;
    progression.setAttribute('aria-label', TradGlossaireConsolesCP.transfertFichier);
    fenetre.corps.appendChild(refus);
    fenetre.corps.appendChild(etat);
    fenetre.corps.appendChild(progression);

    let fichier: File | null = null;
    let envoi: XMLHttpRequest | null = null;
    let fini = false;
    const terminer = (AResultat: TypeResultatUpload | null): void => {
      if (fini) return;
      fini = true;
      fenetre.fermer();
      resoudre(AResultat);
    };

    const envoyer = fenetre.bouton(id + '_valider', tradRoduruziva('Valider'), () => demarrer());
    const annuler = fenetre.bouton(id + '_annuler', tradRoduruziva('Annuler'), () => arreter());
    envoyer.disabled = true;
    fenetre.surEchap(() => arreter());

    const choisir = (AFichier: File | null): void => {
      if (envoi) return;
      fichier = null;
      nomFichier.textContent = AFichier ? AFichier.name : '';
      refus.textContent = AFichier ? refusFichier(AFichier, AOptions) : '';
      if (AFichier && refus.textContent === '') fichier = AFichier;
      envoyer.disabled = fichier === null;
    };
    saisie.addEventListener('change', () => choisir(saisie.files && saisie.files.length > 0 ? saisie.files[0] : null));
    zone.addEventListener('dragover', (e) => {
      e.preventDefault();
      zone.classList.add('FenetreUpload_Survol');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('FenetreUpload_Survol'));
    zone.addEventListener('drop', (e) => {
      e.preventDefault();
      zone.classList.remove('FenetreUpload_Survol');
      const fichiers = e.dataTransfer ? e.dataTransfer.files : null;
      choisir(fichiers && fichiers.length > 0 ? fichiers[0] : null);
    });

    // During a transfer, stopping it says so before the window goes.
    function arreter(): void {
      if (!envoi) {
        terminer(null);
        return;
      }
      envoi.abort();
    }

    function demarrer(): void {
      if (!fichier || envoi) return;
      const donnees = new FormData();
      donnees.append(AOptions.champ, fichier, fichier.name);
      const requete = new XMLHttpRequest();
      envoi = requete;
      envoyer.disabled = true;
      saisie.disabled = true;
      annuler.textContent = TradGlossaireSelecFile.AnnulerLEnvoi;
      etat.textContent = TradGlossaireConsolesCP.transfertFichier;
      progression.hidden = false;
      progression.removeAttribute('value');
      requete.upload.addEventListener('progress', (e) => {
        if (e.lengthComputable && e.total > 0) progression.value = Math.round((100 * e.loaded) / e.total);
      });
      requete.addEventListener('load', () => terminer(lireReponseUpload(requete.status, requete.responseText)));
      requete.addEventListener('error', () =>
        terminer({etat: TypeEtatUpload.TEU_Erreur, message: TradGlossaireSelecFile.echecEnvoi}),
      );
      requete.addEventListener('abort', () => {
        envoi = null;
        progression.hidden = true;
        saisie.disabled = false;
        envoyer.disabled = fichier === null;
        annuler.textContent = tradRoduruziva('Annuler');
        etat.textContent = TradGlossaireSelecFile.msgEnvoiFichierAnnule;
      });
      requete.open('POST', AOptions.url);
      const session = ClientSoap.getIdSession();
      if (session) requete.setRequestHeader('X-IdSessionAdministrateur', session);
      requete.send(donnees);
    }

    saisie.focus();
  });
}

export {ouvrirFenetreUpload, lireReponseUpload, TypeOptionsUpload, TypeResultatUpload};
