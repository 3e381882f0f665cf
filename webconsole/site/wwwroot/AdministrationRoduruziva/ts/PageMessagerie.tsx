// The mail page: the SMTP server through which the controller sends its
// mails, the client's settings, the sender, and the test of the saved
// settings with the trace of the exchange as the controller gives it.  The
// stored password never comes back: the field stays empty and a password is
// sent only when the administrator typed one (an empty one keeps the stored
// one).

import type {TypeContextePage} from 'PageOnglet';
import type {CleTraductionRoduruziva} from 'TraductionsRoduruziva';
import {avecAttente} from 'Attente';
import {ClientSoap, lireBooleen, lireEntier, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, afficherMessage} from 'FenetreMessage';
import {Formulaire} from 'Formulaire';
import {ajouterSection} from 'SectionPage';
import {TradParametresEMailCP} from 'TraductionsParametresEMailCP';
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';
require('PageMessagerie.css');

const CParametresMessagerie = new ClientSoap('ParametresMessagerie');

// The server's wait, in seconds, as the settings offer it.
const CDelaiMin = 10;
const CDelaiMax = 60;

class PageMessagerie {
  private readonly FServeur = new Formulaire('messagerie_serveur');
  private readonly FClient = new Formulaire('messagerie_client');
  private readonly FExpediteur = new Formulaire('messagerie_expediteur');
  private readonly FCommandes = new Formulaire('messagerie');
  private readonly FNomServeur: HTMLInputElement;
  private readonly FPort: HTMLInputElement;
  private readonly FDelai: HTMLInputElement;
  private readonly FChiffrement: HTMLInputElement;
  private readonly FModeTLS: HTMLElement;
  private readonly FAnciennesVersions: HTMLInputElement;
  private readonly FAuthentification: HTMLInputElement;
  private readonly FIdentifiant: HTMLInputElement;
  private readonly FMotDePasse: HTMLInputElement;
  private readonly FNomExpediteur: HTMLInputElement;
  private readonly FAdresseExpediteur: HTMLInputElement;
  private readonly FAdresseReponse: HTMLInputElement;
  private readonly FConserverCopie: HTMLInputElement;
  private readonly FAdresseDesCopies: HTMLInputElement;
  private readonly FCopieCachee: HTMLInputElement;
  private readonly FTester: HTMLButtonElement;
  private readonly FEtat: HTMLElement;
  private readonly FTrace: HTMLElement;
  // Changes not saved yet: the test runs on the saved settings only.
  private FModifie = false;

  constructor(AZone: HTMLElement) {
    const page = creerElement('div', 'PageMessagerie');
    AZone.appendChild(page);

    const serveur = ajouterSection(page, 'messagerie_sectionServeur', tradRoduruziva('paramEMail.serveur'), 'PageMessagerie');
    this.FNomServeur = this.FServeur.texte('nomServeur', tradRoduruziva('paramEMail.nomServeur'), '', {obligatoire: true, completion: 'off'});
    this.FPort = this.FServeur.nombre('port', tradRoduruziva('paramEMail.port'), 587, 1, 65535, {obligatoire: true});
    serveur.appendChild(this.FServeur.element);

    const client = ajouterSection(page, 'messagerie_sectionClient', tradRoduruziva('paramEMail.configuration'), 'PageMessagerie');
    this.FDelai = this.FClient.nombre('delai', tradRoduruziva('paramEMail.delai'), CDelaiMin, CDelaiMin, CDelaiMax);
    if (this.FDelai.parentElement)
      this.FDelai.parentElement.appendChild(creerElement('span', 'PageMessagerie_Unite', tradRoduruziva('paramEMail.secondes')));
    this.FChiffrement = this.FClient.caseACocher('chiffrement', tradRoduruziva('paramEMail.chiffrement'), true);
    this.FModeTLS = this.FClient.radios(
      'modeTLS',
      tradRoduruziva('paramEMail.chiffrement'),
      [
        {valeur: 'explicite', libelle: tradRoduruziva('paramEMail.tlsExplicite')},
        {valeur: 'implicite', libelle: tradRoduruziva('paramEMail.tlsImplicite')},
      ],
      'explicite',
    );
    this.FModeTLS.classList.add('PageMessagerie_SansLegende');
    this.FAnciennesVersions = this.FClient.caseACocher('anciennesVersionsTLS', tradRoduruziva('paramEMail.anciennesVersionsTLS'), false);
    this.FAuthentification = this.FClient.caseACocher('authentification', tradRoduruziva('paramEMail.authentification'), false);
    this.FIdentifiant = this.FClient.texte('identifiant', tradRoduruziva('paramEMail.identifiant'), '', {completion: 'off'});
    this.FMotDePasse = this.FClient.motDePasse('motDePasse', tradRoduruziva('paramEMail.motDePasse'), {
      hint: tradRoduruziva('paramEMail.motDePasseConserve'),
    });
    this.FMotDePasse.placeholder = tradRoduruziva('paramEMail.motDePasseConserve');
    client.appendChild(this.FClient.element);

    const expediteur = ajouterSection(page, 'messagerie_sectionExpediteur', tradRoduruziva('paramEMail.expediteur'), 'PageMessagerie');
    this.FNomExpediteur = this.FExpediteur.texte('nom', TradParametresEMailCP.NomExpediteur);
    this.FAdresseExpediteur = this.FExpediteur.texte('adresse', TradParametresEMailCP.AdresseExpediteur, '', {obligatoire: true});
    this.FAdresseExpediteur.type = 'email';
    this.FAdresseReponse = this.FExpediteur.texte('adresseReponse', TradParametresEMailCP.EMailAvance.AdresseReponse);
    this.FAdresseReponse.type = 'email';
    this.FConserverCopie = this.FExpediteur.caseACocher('conserverCopie', tradRoduruziva('paramEMail.conserverCopie'), false);
    this.FAdresseDesCopies = this.FExpediteur.texte('adresseDesCopies', tradRoduruziva('paramEMail.conserverCopie'));
    this.FAdresseDesCopies.type = 'email';
    // The copies' address beside its box, which names it.
    const ligneCopie = this.FConserverCopie.parentElement;
    const ligneAdresse = this.FAdresseDesCopies.parentElement;
    if (ligneCopie && ligneAdresse) {
      ligneCopie.appendChild(this.FAdresseDesCopies);
      ligneAdresse.remove();
      this.FAdresseDesCopies.setAttribute('aria-label', tradRoduruziva('paramEMail.conserverCopie'));
    }
    this.FCopieCachee = this.FExpediteur.caseACocher('tousEnCopieCachee', tradRoduruziva('paramEMail.tousEnCopieCachee'), true);
    expediteur.appendChild(this.FExpediteur.element);

    const [, tester] = this.FCommandes.boutons([
      {nom: 'valider', libelle: tradRoduruziva('Valider'), action: () => void this.enregistrer()},
      {nom: 'tester', libelle: tradRoduruziva('paramEMail.tester'), action: () => void this.tester()},
    ]);
    this.FTester = tester;
    this.FEtat = creerElement('p', 'PageMessagerie_Etat');
    this.FEtat.id = 'messagerie_etat';
    this.FEtat.setAttribute('role', 'status');
    this.FCommandes.element.appendChild(this.FEtat);
    page.appendChild(this.FCommandes.element);

    const trace = ajouterSection(page, 'messagerie_sectionTrace', tradRoduruziva('paramEMail.trace'), 'PageMessagerie');
    this.FTrace = creerElement('pre', 'PageMessagerie_Trace');
    this.FTrace.id = 'messagerie_trace';
    trace.appendChild(this.FTrace);
    trace.hidden = true;

    for (const f of [this.FServeur, this.FClient, this.FExpediteur])
      f.element.addEventListener('input', () => this.marquerModifie());
    for (const f of [this.FClient, this.FExpediteur]) f.element.addEventListener('change', () => this.majEtats());
    this.majEtats();
  }

  private marquerModifie(): void {
    this.FModifie = true;
    this.FEtat.textContent = '';
    this.majEtats();
  }

  // What can be typed follows the boxes: the TLS choices with encryption,
  // the login with authentication, the copies' address with the copy.
  private majEtats(): void {
    const chiffre = this.FChiffrement.checked;
    for (const r of Array.from(this.FModeTLS.querySelectorAll('input'))) r.disabled = !chiffre;
    this.FAnciennesVersions.disabled = !chiffre;
    this.FIdentifiant.disabled = !this.FAuthentification.checked;
    this.FMotDePasse.disabled = !this.FAuthentification.checked;
    this.FAdresseDesCopies.disabled = !this.FConserverCopie.checked;
    this.FTester.disabled = this.FModifie;
    this.FTester.title = this.FModifie ? tradRoduruziva('paramEMail.testerApresEnregistrement') : '';
  }

  async charger(): Promise<void> {
    const p = lireStructure(await CParametresMessagerie.appeler('GetParametresMessagerie'));
    this.FNomServeur.value = lireTexte(p.NomServeur);
    this.FPort.value = String(lireEntier(p.PortTcpServeur));
    const secondes = Math.round(lireEntier(p.TimeOut) / 1000);
    this.FDelai.value = String(Math.min(CDelaiMax, Math.max(CDelaiMin, secondes)));
    this.FChiffrement.checked = !lireBooleen(p.SansChiffrement);
    const implicite = lireBooleen(p.TLSImplicite);
    for (const r of Array.from(this.FModeTLS.querySelectorAll('input')))
      r.checked = r.value === (implicite ? 'implicite' : 'explicite');
    this.FAnciennesVersions.checked = lireBooleen(p.AccepterAnciennesVersionsTLS);
    this.FAuthentification.checked = lireBooleen(p.AvecAuthentification);
    this.FIdentifiant.value = lireTexte(p.Identifiant);
    this.FMotDePasse.value = '';
    this.FNomExpediteur.value = lireTexte(p.NomExpediteur);
    this.FAdresseExpediteur.value = lireTexte(p.AdresseExpediteur);
    this.FAdresseReponse.value = lireTexte(p.AdresseReponse);
    this.FConserverCopie.checked = lireBooleen(p.ConserverUneCopie);
    this.FAdresseDesCopies.value = lireTexte(p.AdresseDesCopies);
    this.FCopieCachee.checked = lireBooleen(p.TousEnCopieCachee);
    this.FModifie = false;
    this.majEtats();
  }

  // The first field the settings cannot go without or holds wrong, with its
  // message (the controller checks the addresses and the sender's name).
  private champManquant(): [HTMLInputElement, CleTraductionRoduruziva] | null {
    if (!this.FNomServeur.value.trim()) return [this.FNomServeur, 'paramEMail.serveurObligatoire'];
    const port = Number(this.FPort.value);
    if (!Number.isInteger(port) || port < 1 || port > 65535) return [this.FPort, 'paramEMail.portInvalide'];
    // An empty or malformed number reads as NaN, never as the bound.
    const delai = this.FDelai.value.trim() === '' ? NaN : Number(this.FDelai.value);
    if (!Number.isInteger(delai) || delai < CDelaiMin || delai > CDelaiMax) return [this.FDelai, 'paramEMail.delaiInvalide'];
    if (this.FAuthentification.checked && !this.FIdentifiant.value.trim())
      return [this.FIdentifiant, 'paramEMail.identifiantObligatoire'];
    if (!this.FAdresseExpediteur.value.trim()) return [this.FAdresseExpediteur, 'paramEMail.adresseObligatoire'];
    return null;
  }

  private async enregistrer(): Promise<void> {
    const manquant = this.champManquant();
    if (manquant) {
      await afficherMessage(TradParametresEMailCP.Titre, tradRoduruziva(manquant[1]));
      manquant[0].focus();
      return;
    }
    const delai = Number(this.FDelai.value);
    try {
      // In the order of the service's structure.
      await avecAttente(
        CParametresMessagerie.appeler('SetParametresMessagerie', {
          AParametres: {
            NomServeur: this.FNomServeur.value.trim(),
            PortTcpServeur: Number(this.FPort.value),
            NomExpediteur: this.FNomExpediteur.value.trim(),
            AdresseExpediteur: this.FAdresseExpediteur.value.trim(),
            AdresseReponse: this.FAdresseReponse.value.trim(),
            ConserverUneCopie: this.FConserverCopie.checked,
            AdresseDesCopies: this.FAdresseDesCopies.value.trim(),
            TousEnCopieCachee: this.FCopieCachee.checked,
            AvecAuthentification: this.FAuthentification.checked,
            Identifiant: this.FIdentifiant.value.trim(),
            // Empty unless typed: the controller keeps the stored one.
            MotDePasse: this.FMotDePasse.value,
            TLSImplicite: this.modeTLS() === 'implicite',
            SansChiffrement: !this.FChiffrement.checked,
            AccepterAnciennesVersionsTLS: this.FAnciennesVersions.checked,
            TimeOut: delai * 1000,
          },
        }),
      );
    } catch (e) {
      afficherErreur(e);
      return;
    }
    try {
      await avecAttente(this.charger());
      this.FEtat.textContent = tradRoduruziva('paramEMail.enregistres');
    } catch (e) {
      afficherErreur(e);
    }
  }

  private modeTLS(): string {
    return this.FClient.valeurRadio('modeTLS');
  }

  // The saved settings tried against the server, without any mail.
  private async tester(): Promise<void> {
    if (this.FModifie) return;
    this.FEtat.textContent = '';
    let resultat: {[membre: string]: Element};
    try {
      resultat = lireStructure(await avecAttente(CParametresMessagerie.appeler('Tester')));
    } catch (e) {
      afficherErreur(e);
      return;
    }
    const succes = lireBooleen(resultat.Succes);
    const trace = lireTexte(resultat.Trace);
    const section = this.FTrace.parentElement;
    this.FTrace.textContent = trace;
    if (section) section.hidden = trace === '';
    const message: CleTraductionRoduruziva = succes
      ? 'paramEMail.testReussi'
      : trace === ''
        ? 'paramEMail.parametresIncomplets'
        : 'paramEMail.testEchoue';
    // What failed, as the controller says it, under the outcome.
    const erreur = succes || !resultat.Erreur ? '' : lireTexte(resultat.Erreur).trim();
    const texte = [tradRoduruziva(message)].concat(erreur === '' ? [] : [erreur]).join('\n');
    this.FEtat.textContent = texte;
    this.FEtat.classList.toggle('PageMessagerie_Echec', !succes);
    await afficherMessage(TradParametresEMailCP.Titre, texte);
  }
}

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  void AContexte;
  const page = new PageMessagerie(AZone);
  avecAttente(page.charger()).catch((e) => afficherErreur(e));
}

export {afficherPage};
