// The users' tab: the list of the controller's users with their columns,
// and what an administrator does to them: create and edit a user, disable
// him, let him into the hosting console, change his status, delete users,
// mail them their connection codes or the console's access.

import {avecAttente} from 'Attente';
import {Cadre} from 'Cadre';
import {ClientSoap, lireEntier, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, afficherMessage, confirmer} from 'FenetreMessage';
import {Formulaire} from 'Formulaire';
import {TradGlossaireCP} from 'GlossaireCP';
import {
  TypeDestinatairesMail,
  TypeStatutUtilisateur,
  TypeUtilisateur,
  designationUtilisateur,
  destinatairesMail,
  fonctionsPourStatut,
  libelleUtilisateur,
  lireUtilisateur,
  lireUtilisateurs,
  refusAccesConsole,
  refusCompte,
  statutUtilisateur,
} from 'ListeUtilisateurs';
import {C_TailleMaxLogin, C_TailleMaxMotDePasse} from 'ObjetSaisieMotDePasseCP';
import type {TypeContextePage} from 'PageOnglet';
import {Tableau, TypeCellule, TypeColonne, TypeLigne} from 'Tableau';
import {tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {TypeColonneUtilisateurs} from 'TypeColonneUtilisateurs';
import {creerElement} from 'UtilitaireDom';
import {estEmailValide} from 'UtilitaireEmail';
require('PageUtilisateurs.css');

type TypeCle = Parameters<typeof tradRoduruziva>[0];

// The password's mask; a personalised one its owner must change says so.
function texteMotDePasse(AUtilisateur: TypeUtilisateur): string {
  if (AUtilisateur.motDePassePersonnalise && AUtilisateur.motDePasseTemporaire)
    return AUtilisateur.masqueMotDePasse + ' ' + tradRoduruziva('listeUtilisateurs.MotDePasseAPersonnaliser');
  return AUtilisateur.masqueMotDePasse;
}

// A calling code as dialled: the controller keeps its digits only, so that
// "+33" and "33" are the same code, shown "+33".
function texteIndicatif(AIndicatif: string): string {
  return AIndicatif === '' ? '' : '+' + AIndicatif;
}

// The columns the server numbers, with their texts and what they show.
interface TypeColonneUtilisateur {
  colonne: TypeColonneUtilisateurs;
  nom: string;
  libelle: TypeCle;
  hint: TypeCle;
  valeur: (AUtilisateur: TypeUtilisateur) => string;
}

const CLibellesStatut: {[statut in TypeStatutUtilisateur]: {libelle: TypeCle; hint: TypeCle}} = {
  [TypeStatutUtilisateur.Utilisateur]: {libelle: 'listeUtilisateurs.Utilisateur', hint: 'listeUtilisateurs.HintUtilisateur'},
  [TypeStatutUtilisateur.AdminBase]: {libelle: 'listeUtilisateurs.AdminBase', hint: 'listeUtilisateurs.HintAdminBase'},
  [TypeStatutUtilisateur.SuperAdministrateur]: {
    libelle: 'listeUtilisateurs.SuperAdministrateur',
    hint: 'listeUtilisateurs.HintSuperAdministrateur',
  },
};

const C = TypeColonneUtilisateurs;
const CColonnes: TypeColonneUtilisateur[] = [
  {colonne: C.ColUtilisateurIdentifiantConnexion, nom: 'Login', libelle: 'listeUtilisateurs.libelle.1', hint: 'listeUtilisateurs.hint.1', valeur: (u) => u.login},
  {colonne: C.ColUtilisateurNom, nom: 'Nom', libelle: 'listeUtilisateurs.libelle.2', hint: 'listeUtilisateurs.hint.2', valeur: (u) => u.nom},
  {colonne: C.ColUtilisateurPrenom, nom: 'Prenom', libelle: 'listeUtilisateurs.libelle.3', hint: 'listeUtilisateurs.hint.3', valeur: (u) => u.prenom},
  {colonne: C.ColUtilisateurCivilite, nom: 'Civilite', libelle: 'listeUtilisateurs.libelle.4', hint: 'listeUtilisateurs.hint.4', valeur: (u) => u.civilite},
  {
    colonne: C.ColUtilisateurStatut,
    nom: 'Statut',
    libelle: 'listeUtilisateurs.libelle.5',
    hint: 'listeUtilisateurs.hint.5',
    valeur: (u) => tradRoduruziva(CLibellesStatut[statutUtilisateur(u)].libelle),
  },
  {colonne: C.ColUtilisateurMotDePasse, nom: 'MotDePasse', libelle: 'listeUtilisateurs.libelle.6', hint: 'listeUtilisateurs.hint.6', valeur: (u) => texteMotDePasse(u)},
  {colonne: C.ColUtilisateurEmail, nom: 'Email', libelle: 'listeUtilisateurs.libelle.7', hint: 'listeUtilisateurs.hint.7', valeur: (u) => u.email},
  {colonne: C.ColUtilisateurIndicatifTelFixe, nom: 'IndicatifTelFixe', libelle: 'listeUtilisateurs.libelle.8', hint: 'listeUtilisateurs.hint.8', valeur: (u) => texteIndicatif(u.indicatifTelFixe)},
  {colonne: C.ColUtilisateurTelFixe, nom: 'TelFixe', libelle: 'listeUtilisateurs.libelle.9', hint: 'listeUtilisateurs.hint.9', valeur: (u) => u.telFixe},
  {colonne: C.ColUtilisateurIndicatifTelPortable, nom: 'IndicatifTelPortable', libelle: 'listeUtilisateurs.libelle.10', hint: 'listeUtilisateurs.hint.10', valeur: (u) => texteIndicatif(u.indicatifTelPortable)},
  {colonne: C.ColUtilisateurTelPortable, nom: 'TelPortable', libelle: 'listeUtilisateurs.libelle.11', hint: 'listeUtilisateurs.hint.11', valeur: (u) => u.telPortable},
];

// The fields of a user's record the edit window changes one by one, with
// the service's operation and parameter for each.
interface TypeChampFiche {
  nom: 'login' | 'nom' | 'prenom' | 'civilite' | 'email' | 'indicatifTelFixe' | 'telFixe' | 'indicatifTelPortable' | 'telPortable';
  colonne: TypeColonneUtilisateur;
  operation: string;
  parametre: string;
}

function colonne(AColonne: TypeColonneUtilisateurs): TypeColonneUtilisateur {
  return CColonnes.filter((c) => c.colonne === AColonne)[0];
}

const CChampsFiche: TypeChampFiche[] = [
  {nom: 'login', colonne: colonne(C.ColUtilisateurIdentifiantConnexion), operation: 'ModifierIDConnexion', parametre: 'AIDConnexion'},
  {nom: 'nom', colonne: colonne(C.ColUtilisateurNom), operation: 'ModifierNom', parametre: 'ANom'},
  {nom: 'prenom', colonne: colonne(C.ColUtilisateurPrenom), operation: 'ModifierPrenom', parametre: 'APrenom'},
  {nom: 'civilite', colonne: colonne(C.ColUtilisateurCivilite), operation: 'ModifierCivilite', parametre: 'ACivilite'},
  {nom: 'email', colonne: colonne(C.ColUtilisateurEmail), operation: 'ModifierEmail', parametre: 'AEmail'},
  {nom: 'indicatifTelFixe', colonne: colonne(C.ColUtilisateurIndicatifTelFixe), operation: 'ModifierIndicatifTelFixe', parametre: 'AIndicatif'},
  {nom: 'telFixe', colonne: colonne(C.ColUtilisateurTelFixe), operation: 'ModifierTelephoneFixe', parametre: 'ATelephoneFixe'},
  {nom: 'indicatifTelPortable', colonne: colonne(C.ColUtilisateurIndicatifTelPortable), operation: 'ModifierIndicatifTelPortable', parametre: 'AIndicatif'},
  {nom: 'telPortable', colonne: colonne(C.ColUtilisateurTelPortable), operation: 'ModifierTelephonePortable', parametre: 'ATelephonePortable'},
];

// The longest texts the controller keeps (userbase/BornesTextesUTI.h): a
// longer one is refused here before anything is sent, so that a creation
// is never made and undone.
const CBornesTextes: {[nom: string]: number} = {login: 256, nom: 256, prenom: 256, civilite: 256, email: 320};

// How long the page waits for the result of a mail sending.
const CAttenteResultatMail = 120000;
const CIntervalleResultatMail = 500;

function attendre(AMillisecondes: number): Promise<void> {
  return new Promise((resoudre) => setTimeout(resoudre, AMillisecondes));
}

// A user's record in a window over the page: the creation of a user when
// none is given.  The window stays open while its changes fail, keeping
// what the server already took.
class FenetreUtilisateur {
  private readonly FPage: PageUtilisateurs;
  private FUtilisateur: TypeUtilisateur | null;
  private readonly FVoile: HTMLElement;
  private readonly FFormulaire: Formulaire;
  private readonly FChamps: {[nom: string]: HTMLInputElement} = {};
  private readonly FStatut: HTMLSelectElement;
  private readonly FMotDePasse: HTMLInputElement;
  private readonly FPrecedent: HTMLElement | null;

  constructor(APage: PageUtilisateurs, AUtilisateur: TypeUtilisateur | null) {
    this.FPage = APage;
    this.FUtilisateur = AUtilisateur;
    const u = AUtilisateur;
    this.FVoile = creerElement('div', 'FenetreMessage_Voile');
    const cadre = new Cadre(u ? libelleUtilisateur(u) : TradGlossaireCP.Ajouter, 'FenetreMessage PageUtilisateurs_Fiche');
    cadre.element.setAttribute('role', 'dialog');
    cadre.element.setAttribute('aria-modal', 'true');
    this.FFormulaire = new Formulaire('ficheUtilisateur');
    const f = this.FFormulaire;
    const identite = !u || u.identiteModifiable;
    // An administrator's record is a super-administrator's to change.
    const refus = u ? refusCompte(u, APage.contexte.estSPR) : null;
    const texteRefus = refus ? tradRoduruziva(refus) : '';
    const champ = (AChamp: TypeChampFiche): void => {
      const c = AChamp.colonne;
      const verrouille =
        !!refus || (!identite && (AChamp.nom === 'login' || AChamp.nom === 'nom' || AChamp.nom === 'prenom'));
      const hint = refus
        ? texteRefus
        : verrouille
          ? tradRoduruziva('listeUtilisateurs.ModificationImpossible')
          : tradRoduruziva(c.hint);
      const e = f.texte(AChamp.nom, tradRoduruziva(c.libelle), u ? c.valeur(u) : '', {
        hint: hint || undefined,
        desactive: verrouille,
        obligatoire: AChamp.nom === 'login',
        completion: 'off',
      });
      if (AChamp.nom === 'login') e.maxLength = C_TailleMaxLogin;
      if (AChamp.nom === 'email') e.type = 'email';
      this.FChamps[AChamp.nom] = e;
    };
    // The record's fields in the list's order: identity, status, password,
    // mail and telephones.
    CChampsFiche.slice(0, 4).forEach(champ);
    const statut = colonne(C.ColUtilisateurStatut);
    this.FStatut = f.liste(
      'statut',
      tradRoduruziva(statut.libelle),
      Object.keys(CLibellesStatut).map((s) => ({
        valeur: s,
        libelle: tradRoduruziva(CLibellesStatut[s as TypeStatutUtilisateur].libelle),
      })),
      u ? statutUtilisateur(u) : TypeStatutUtilisateur.Utilisateur,
      {hint: tradRoduruziva(statut.hint)},
    );
    for (const o of Array.from(this.FStatut.options)) {
      o.title = tradRoduruziva(CLibellesStatut[o.value as TypeStatutUtilisateur].hint);
      // Only a super-administrator makes administrators.
      if (o.value !== TypeStatutUtilisateur.Utilisateur && !APage.contexte.estSPR && !o.selected) {
        o.disabled = true;
        o.title = tradRoduruziva('listeUtilisateurs.StatutReserveSuperAdministrateur');
      }
    }
    // Nor does anybody else give or take it.
    if (!APage.contexte.estSPR && (refus || (u && statutUtilisateur(u) !== TypeStatutUtilisateur.Utilisateur))) {
      this.FStatut.disabled = true;
      this.FStatut.title = texteRefus || tradRoduruziva('listeUtilisateurs.StatutReserveSuperAdministrateur');
    }
    const mdp = colonne(C.ColUtilisateurMotDePasse);
    // A password the user chose is his: the administrator only forces him
    // to choose another (the list's command), a super-administrator himself
    // too.  How is said under the greyed field.
    const verrouMotDePasse = !!u && u.motDePassePersonnalise;
    const commentChanger = !u
      ? ''
      : u.ident !== APage.contexte.identUtilisateur
        ? tradRoduruziva('listeUtilisateurs.ChangerMotDePassePersonnalise')
        : APage.contexte.estSPR
          ? tradRoduruziva('listeUtilisateurs.ChangerSonPropreMotDePasse')
          : tradRoduruziva('listeUtilisateurs.ChangerSonPropreMotDePasseAdminBase');
    this.FMotDePasse = f.motDePasse('motDePasse', tradRoduruziva(mdp.libelle), {
      hint: texteRefus || (verrouMotDePasse ? commentChanger : tradRoduruziva('listeUtilisateurs.HintMotDePasseTemporaire')),
      desactive: verrouMotDePasse || !!refus,
    });
    this.FMotDePasse.maxLength = C_TailleMaxMotDePasse;
    // The server's mask stands for the password; typing replaces it.  A
    // user made without one typed gets one the controller draws.
    this.FMotDePasse.placeholder = u ? u.masqueMotDePasse : tradRoduruziva('listeUtilisateurs.MotDePasseTireSiVide');
    if (verrouMotDePasse) f.note('motDePasse', commentChanger);
    CChampsFiche.slice(4).forEach(champ);
    f.boutons([
      {nom: 'valider', libelle: tradRoduruziva('Valider'), action: () => void this.valider()},
      {nom: 'annuler', libelle: tradRoduruziva('Annuler'), action: () => this.fermer()},
    ]);
    cadre.corps.appendChild(f.element);
    this.FVoile.appendChild(cadre.element);
    this.FPrecedent = document.activeElement as HTMLElement | null;
    this.FVoile.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') this.fermer();
    });
    document.body.appendChild(this.FVoile);
    const premier = Object.keys(this.FChamps).map((n) => this.FChamps[n]).filter((e) => !e.disabled)[0];
    if (premier) premier.focus();
  }

  private fermer(): void {
    this.FVoile.remove();
    if (this.FPrecedent) this.FPrecedent.focus();
  }

  private valeur(ANom: string): string {
    return this.FChamps[ANom].value.trim();
  }

  // What the administrator typed, checked before anything is sent.
  private async verifier(): Promise<boolean> {
    const titre = this.FUtilisateur ? libelleUtilisateur(this.FUtilisateur) : TradGlossaireCP.Ajouter;
    for (const champ of CChampsFiche) {
      const borne = CBornesTextes[champ.nom];
      // Characters as the controller counts them: a surrogate pair is one.
      const longueur = Array.from(this.valeur(champ.nom)).length;
      if (borne === undefined || this.FChamps[champ.nom].disabled || longueur <= borne) continue;
      const nom = tradRoduruziva(champ.colonne.hint) || tradRoduruziva(champ.colonne.libelle);
      await afficherMessage(titre, tradFormat('listeUtilisateurs.TexteTropLong', nom, borne, longueur));
      this.FChamps[champ.nom].focus();
      return false;
    }
    const login = this.valeur('login').toLowerCase();
    const ident = this.FUtilisateur ? this.FUtilisateur.ident : 0;
    if (this.FPage.utilisateurs().some((u) => u.ident !== ident && u.login.toLowerCase() === login)) {
      await afficherMessage(titre, tradRoduruziva('listeUtilisateurs.LoginDejaExistant'));
      this.FChamps.login.focus();
      return false;
    }
    const email = this.valeur('email');
    if (email !== '' && !estEmailValide(email)) {
      await afficherMessage(titre, tradFormat('listeUtilisateurs.EMailInvalide', email));
      this.FChamps.email.focus();
      return false;
    }
    const u = this.FUtilisateur;
    if (u && u.estConnecte && u.superAdministrateur && this.FStatut.value !== TypeStatutUtilisateur.SuperAdministrateur)
      return confirmer(titre, tradRoduruziva('listeUtilisateurs.ConfiSuppressionDroitsSuperAdmin'));
    return true;
  }

  private async valider(): Promise<void> {
    if (!(await this.verifier())) return;
    const service = this.FPage.service;
    // Deleted meanwhile (from another tab, another console): nothing to
    // save his changes to, which is said rather than lost without a word.
    const edite = this.FUtilisateur;
    if (edite) {
      let existe = true;
      try {
        existe = lireListe(await avecAttente(service.appeler('GetListeUtilisateurs'))).map(lireEntier).includes(edite.ident);
      } catch (e) {
        afficherErreur(e);
        return;
      }
      if (!existe) {
        await afficherMessage(libelleUtilisateur(edite), tradFormat('listeUtilisateurs.UtilisateurSupprime', designationUtilisateur(edite)));
        this.fermer();
        await this.FPage.actualiser();
        return;
      }
      // Changed meanwhile: what changed is said, and the administrator
      // chooses between his values and the record as it is now.
      let actuel: TypeUtilisateur;
      try {
        actuel = lireUtilisateur(
          edite.ident,
          lireListe(await avecAttente(service.appeler('GetInfosUtilisateurs', {AIdentsUtilisateur: [edite.ident]})))[0],
        );
      } catch (e) {
        afficherErreur(e);
        return;
      }
      const changes = CColonnes.filter((c) => c.valeur(actuel) !== c.valeur(edite)).map(
        (c) => tradFormat('listeUtilisateurs.ChampModifie_SSS', tradRoduruziva(c.libelle), c.valeur(edite) || '—', c.valeur(actuel) || '—'),
      );
      if (changes.length > 0) {
        const garder = await confirmer(
          libelleUtilisateur(edite),
          [tradFormat('listeUtilisateurs.UtilisateurModifie', designationUtilisateur(edite))]
            .concat(changes)
            .concat([tradRoduruziva('listeUtilisateurs.UtilisateurModifieQuestion')])
            .join('\n'),
        );
        if (!garder) {
          this.fermer();
          await this.FPage.actualiser([edite.ident]);
          return;
        }
        // Only what the administrator changed himself is written.
        for (const champ of CChampsFiche) if (this.valeur(champ.nom) === champ.colonne.valeur(edite)) this.FChamps[champ.nom].value = champ.colonne.valeur(actuel);
        if (this.FStatut.value === statutUtilisateur(edite)) this.FStatut.value = statutUtilisateur(actuel);
        this.FUtilisateur = actuel;
      }
    }
    // The user this validation made: a later step refused (a password the
    // rules refuse, say) takes him away again, so that nobody is left with a
    // password nobody knows.
    let cree: number | null = null;
    const motDePasseSaisi = this.FMotDePasse.value !== '';
    try {
      await avecAttente(
        (async () => {
          const statut = this.FStatut.value as TypeStatutUtilisateur;
          if (!this.FUtilisateur) {
            const r = await service.appeler('CreerUtilisateur', {
              AIDConnexion: this.valeur('login'),
              ANom: this.valeur('nom'),
              APrenom: this.valeur('prenom'),
              AFonctions: fonctionsPourStatut([], statut),
            });
            // From here on the window edits the user just made.
            const ident = lireEntier(r);
            cree = ident;
            this.FUtilisateur = nouvelUtilisateur(ident, this.valeur('login'), this.valeur('nom'), this.valeur('prenom'), statut);
          }
          const u = this.FUtilisateur;
          for (const champ of CChampsFiche) {
            const valeur = this.valeur(champ.nom);
            if (this.FChamps[champ.nom].disabled || valeur === champ.colonne.valeur(u)) continue;
            await service.appeler(champ.operation, {AIdentUtilisateur: u.ident, [champ.parametre]: valeur});
            u[champ.nom] = valeur;
          }
          if (statut !== statutUtilisateur(u)) {
            const fonctions = fonctionsPourStatut(u.fonctions, statut);
            await service.appeler('SetFonctionsUtilisateur', {AIdentUtilisateur: u.ident, AFonctions: fonctions});
            u.fonctions = fonctions;
            u.adminPotentiel = statut !== TypeStatutUtilisateur.Utilisateur;
            u.superAdministrateur = statut === TypeStatutUtilisateur.SuperAdministrateur;
          }
          if (this.FMotDePasse.value !== '' && !this.FMotDePasse.disabled) {
            await service.appeler('ModifierMotDePasse', {AIdentUtilisateur: u.ident, AMotDePasse: this.FMotDePasse.value});
            this.FMotDePasse.value = '';
          }
        })(),
      );
    } catch (e) {
      if (cree !== null) {
        // The window goes back to making a user, with what was typed.
        this.FUtilisateur = null;
        try {
          await avecAttente(service.appeler('SupprimerUtilisateur', {AIdentUtilisateur: cree}));
        } catch {
          // The list read again shows him; the refusal says why.
        }
      }
      afficherErreur(e);
      await this.FPage.actualiser();
      return;
    }
    this.fermer();
    await this.FPage.actualiser(this.FUtilisateur ? [this.FUtilisateur.ident] : undefined);
    // What a new user still lacks, said: nobody knows the password the
    // controller drew for him (how he gets one); an administrator is let
    // into this console only once his box allows it.
    const u = this.FUtilisateur;
    if (cree === null || !u) return;
    const lignes: string[] = [];
    if (!motDePasseSaisi) lignes.push(tradFormat('listeUtilisateurs.CreeAvecMotDePasseTire_S', designationUtilisateur(u)));
    if (u.adminPotentiel) lignes.push(tradFormat('listeUtilisateurs.AdministrateurSansAccesConsole_S', libelleUtilisateur(u)));
    if (lignes.length > 0) this.FPage.signaler(lignes.join(' '));
  }
}

// A user as the creation leaves him.
function nouvelUtilisateur(AIdent: number, ALogin: string, ANom: string, APrenom: string, AStatut: TypeStatutUtilisateur): TypeUtilisateur {
  return {
    ident: AIdent,
    login: ALogin,
    nom: ANom,
    prenom: APrenom,
    civilite: '',
    adminPotentiel: AStatut !== TypeStatutUtilisateur.Utilisateur,
    superAdministrateur: AStatut === TypeStatutUtilisateur.SuperAdministrateur,
    identiteModifiable: true,
    supprimable: true,
    masqueMotDePasse: '',
    motDePasseTemporaire: true,
    motDePassePersonnalise: false,
    email: '',
    indicatifTelFixe: '',
    telFixe: '',
    indicatifTelPortable: '',
    telPortable: '',
    accesConsole: false,
    fonctions: fonctionsPourStatut([], AStatut),
    estConnecte: false,
    desactive: false,
  };
}

class PageUtilisateurs {
  readonly service = new ClientSoap('GestionUtilisateurs');
  readonly contexte: TypeContextePage;
  private readonly FMessagerie = new ClientSoap('ParametresMessagerie');
  private readonly FTableau: Tableau;
  private readonly FEtat: HTMLElement;
  private readonly FBoutons: {[nom: string]: HTMLButtonElement} = {};
  private FUtilisateurs: TypeUtilisateur[] = [];

  constructor(AZone: HTMLElement, AContexte: TypeContextePage) {
    this.contexte = AContexte;
    const racine = creerElement('div', 'PageUtilisateurs');
    const commandes = creerElement('div', 'PageUtilisateurs_Commandes');
    commandes.setAttribute('role', 'toolbar');
    const bouton = (ANom: string, ALibelle: string, AAction: () => Promise<void>): void => {
      const b = creerElement('button', 'Bouton', ALibelle);
      b.type = 'button';
      b.id = 'utilisateurs_' + ANom;
      b.addEventListener('click', () => void AAction());
      this.FBoutons[ANom] = b;
      commandes.appendChild(b);
    };
    bouton('creer', TradGlossaireCP.Ajouter, () => this.editer(null));
    bouton('modifier', TradGlossaireCP.Modifier, () => this.editer(this.selection()[0]));
    bouton('supprimer', TradGlossaireCP.Supprimer, () => this.supprimer());
    bouton('envoyerIdentifiants', tradRoduruziva('listeUtilisateurs.ContacterEMail'), () => this.envoyerMails(true));
    bouton('envoyerAccesConsole', tradRoduruziva('listeUtilisateurs.ContacterEMailConsole'), () => this.envoyerMails(false));
    bouton('forcerMotDePasse', tradRoduruziva('listeUtilisateurs.CommandeForcerMotDePasse'), () => this.forcerMotDePasse());
    const fixes: TypeColonne[] = [
      {nom: 'Actif', libelle: tradRoduruziva('pageParametresDeleguerLAuthentification.Actif'), hint: tradRoduruziva('listeUtilisateurs.hint.utilisateurDesactive')},
      {nom: 'AccesConsole', libelle: '', hint: tradRoduruziva('listeUtilisateurs.hint.accesConsole')},
    ];
    const colonnes = fixes.concat(
      CColonnes.map((c) => ({nom: c.nom, libelle: tradRoduruziva(c.libelle), hint: tradRoduruziva(c.hint) || undefined})),
    );
    this.FTableau = new Tableau('listeUtilisateurs', colonnes);
    this.FTableau.surSelection(() => this.majCommandes());
    // The console access column shows a sign: its name is its hint.
    const entete = this.FTableau.element.querySelector('th.Tableau_AccesConsole');
    if (entete) entete.setAttribute('aria-label', tradRoduruziva('listeUtilisateurs.hint.accesConsole'));
    this.FTableau.element.addEventListener('dblclick', (e) => {
      const ligne = (e.target as Element).closest('tr[data-cle]') as HTMLElement | null;
      if (!ligne || (e.target as Element).closest('input')) return;
      const u = this.utilisateur(Number(ligne.dataset.cle));
      if (u) void this.editer(u);
    });
    this.FEtat = creerElement('p', 'PageUtilisateurs_Etat');
    this.FEtat.id = 'utilisateurs_etat';
    this.FEtat.setAttribute('role', 'status');
    racine.appendChild(commandes);
    racine.appendChild(this.FTableau.element);
    racine.appendChild(this.FEtat);
    AZone.appendChild(racine);
    this.majCommandes();
  }

  utilisateurs(): TypeUtilisateur[] {
    return this.FUtilisateurs;
  }

  // A line under the list: what was done, until the next.
  signaler(ATexte: string): void {
    this.FEtat.textContent = ATexte;
  }

  estAffichee(): boolean {
    return this.FTableau.element.isConnected;
  }

  private utilisateur(AIdent: number): TypeUtilisateur | undefined {
    return this.FUtilisateurs.filter((u) => u.ident === AIdent)[0];
  }

  // A chosen password can be forced to change; a base administrator's own
  // only by a super-administrator (his record says so).
  private peutForcer(AUtilisateur: TypeUtilisateur): boolean {
    return AUtilisateur.motDePassePersonnalise && (this.contexte.estSPR || AUtilisateur.ident !== this.contexte.identUtilisateur);
  }

  private selection(): TypeUtilisateur[] {
    const cles = this.FTableau.selection();
    return this.FUtilisateurs.filter((u) => cles.indexOf(String(u.ident)) >= 0);
  }

  // The users of a selection whose account the administrator may change.
  private permis(AUtilisateurs: TypeUtilisateur[]): TypeUtilisateur[] {
    return AUtilisateurs.filter((u) => refusCompte(u, this.contexte.estSPR) === null);
  }

  // A command greyed because of what the controller refuses says why.
  private griser(ANom: string, AGrise: boolean, ARefus: boolean): void {
    const b = this.FBoutons[ANom];
    b.disabled = AGrise;
    b.title = AGrise && ARefus ? tradRoduruziva('listeUtilisateurs.ReserveSuperAdministrateur') : '';
  }

  private majCommandes(): void {
    const s = this.selection();
    this.FBoutons.modifier.disabled = s.length !== 1;
    const supprimables = s.filter((u) => u.supprimable);
    this.griser('supprimer', this.permis(supprimables).length === 0, supprimables.length > 0);
    this.FBoutons.envoyerIdentifiants.disabled = s.length === 0;
    this.FBoutons.envoyerAccesConsole.disabled = s.length === 0;
    const personnalises = s.filter((u) => this.peutForcer(u));
    this.griser('forcerMotDePasse', this.permis(personnalises).length === 0, personnalises.length > 0);
  }

  // The list read again from the server; ASelection: the users then
  // selected (the selection kept otherwise).
  async actualiser(ASelection?: number[]): Promise<void> {
    try {
      this.FUtilisateurs = await avecAttente(lireUtilisateurs(this.service));
    } catch (e) {
      afficherErreur(e);
    }
    const lignes: TypeLigne[] = this.FUtilisateurs.map((u) => ({
      cle: String(u.ident),
      cellules: ([
        {
          coche: !u.desactive,
          // Nobody locks himself out; an administrator's activation is a
          // super-administrator's.
          desactive: u.estConnecte || refusCompte(u, this.contexte.estSPR) !== null,
          hint: this.hintRefus(refusCompte(u, this.contexte.estSPR), 'listeUtilisateurs.hint.utilisateurDesactive'),
          surChange: (ACochee: boolean) => void this.changerActivation(u, !ACochee),
        },
        {
          coche: u.accesConsole,
          desactive: refusAccesConsole(u, this.contexte.estSPR, this.FUtilisateurs) !== null,
          hint: this.hintRefus(refusAccesConsole(u, this.contexte.estSPR, this.FUtilisateurs), 'listeUtilisateurs.hint.accesConsole'),
          surChange: (ACochee: boolean) => void this.changerAccesConsole(u, ACochee),
        },
      ] as TypeCellule[]).concat(CColonnes.map((c) => c.valeur(u))),
    }));
    this.FTableau.remplir(lignes);
    if (ASelection) this.FTableau.selectionner(ASelection.map(String));
    this.completerLignes();
    this.majCommandes();
  }

  // A control's hint: the reason it is greyed, else its own.
  private hintRefus(ARefus: TypeCle | null, AHint: TypeCle): string {
    return tradRoduruziva(ARefus || AHint);
  }

  // What the list's cells do not carry: the hints of the status and of the
  // password, the disabled users' look.
  private completerLignes(): void {
    for (const u of this.FUtilisateurs) {
      const tr = this.FTableau.element.querySelector<HTMLElement>('tr[data-cle="' + u.ident + '"]');
      if (!tr) continue;
      tr.classList.toggle('PageUtilisateurs_Desactive', u.desactive);
      const statut = tr.querySelector<HTMLElement>('td.Tableau_Statut');
      if (statut) statut.title = tradRoduruziva(CLibellesStatut[statutUtilisateur(u)].hint);
      const mdp = tr.querySelector<HTMLElement>('td.Tableau_MotDePasse');
      if (mdp) {
        const lignes = [tradRoduruziva('listeUtilisateurs.MotDePasseNonAccessible')];
        if (u.motDePassePersonnalise) lignes.push(tradRoduruziva('listeUtilisateurs.MotDePasseChangeParUtilisateur'));
        if (u.masqueMotDePasse !== '' && u.motDePasseTemporaire) lignes.push(tradRoduruziva('listeUtilisateurs.HintMotDePasseTemporaire'));
        mdp.title = lignes.join('\n');
      }
      const acces = tr.querySelector<HTMLElement>('td.Tableau_AccesConsole input');
      if (acces) acces.setAttribute('aria-label', tradRoduruziva('listeUtilisateurs.hint.accesConsole'));
    }
  }

  private async editer(AUtilisateur: TypeUtilisateur | null | undefined): Promise<void> {
    if (AUtilisateur === undefined) return;
    new FenetreUtilisateur(this, AUtilisateur);
  }

  // Runs one change of the server's, shows its failure, and reads the list
  // again either way (a refused change puts the cell back).
  private async modifier(AAppel: () => Promise<unknown>): Promise<void> {
    try {
      await avecAttente(AAppel());
    } catch (e) {
      afficherErreur(e);
    }
    await this.actualiser();
  }

  private changerActivation(AUtilisateur: TypeUtilisateur, ADesactive: boolean): Promise<void> {
    return this.modifier(() => this.service.appeler('GererDesactivation', {AIdentUtilisateur: AUtilisateur.ident, ADesactive}));
  }

  private async changerAccesConsole(AUtilisateur: TypeUtilisateur, AAutoriser: boolean): Promise<void> {
    if (AAutoriser) {
      // The console is for administrators, who receive its access by mail;
      // a super-administrator, who knows its address, gets it without one.
      const raisons: string[] = [];
      if (!AUtilisateur.adminPotentiel) raisons.push(tradRoduruziva('listeUtilisateurs.AccesConsoleImpossible_Admin'));
      if (!AUtilisateur.superAdministrateur && !estEmailValide(AUtilisateur.email))
        raisons.push(tradRoduruziva('listeUtilisateurs.AccesConsoleImpossible_EMail'));
      if (raisons.length > 0) {
        await afficherMessage(
          tradRoduruziva('listeUtilisateurs.AccesConsoleImpossibleTitre'),
          [tradRoduruziva('listeUtilisateurs.AccesConsoleImpossibleEntete')].concat(raisons).join('\n'),
        );
        await this.actualiser();
        return;
      }
    }
    return this.modifier(() =>
      this.service.appeler('ModifierAutorisationAccesConsoleHebergement', {AIdentUtilisateur: AUtilisateur.ident, AAutoriser}),
    );
  }

  private async supprimer(): Promise<void> {
    const selection = this.selection();
    const supprimables = this.permis(selection.filter((u) => u.supprimable));
    if (supprimables.length === 0) return;
    const titre = TradGlossaireCP.Supprimer;
    let texte: string;
    if (selection.some((u) => u.supprimable && refusCompte(u, this.contexte.estSPR) !== null))
      texte = tradRoduruziva('listeUtilisateurs.AdministrateursNonSupprimes');
    else if (supprimables.length < selection.length) texte = tradRoduruziva('listeUtilisateurs.MessageSuppressionSPR');
    else if (supprimables.length === 1) texte = tradFormat('listeUtilisateurs.confirmationSuppressionUtil', designationUtilisateur(supprimables[0]));
    else texte = tradFormat('listeUtilisateurs.confirmationSuppressionUtils', supprimables.length);
    if (!(await confirmer(titre, texte))) return;
    return this.modifier(() => this.service.appeler('SupprimerUtilisateurs', {AIdentsUtilisateur: supprimables.map((u) => u.ident)}));
  }

  // Confirmed first: the users' own passwords then only let them choose
  // another.  What was done is said once the list is read again.
  private async forcerMotDePasse(): Promise<void> {
    const concernes = this.permis(this.selection().filter((u) => this.peutForcer(u)));
    if (concernes.length === 0) return;
    const un = concernes.length === 1;
    const texte = un
      ? tradFormat('listeUtilisateurs.ConfirmationForcerMotDePasse', designationUtilisateur(concernes[0]))
      : tradFormat('listeUtilisateurs.ConfirmationForcerMotsDePasse', concernes.length);
    if (!(await confirmer(tradRoduruziva('listeUtilisateurs.CommandeForcerMotDePasse'), texte))) return;
    let fait = false;
    await this.modifier(async () => {
      await this.service.appeler('ForcerChangementMotPasseTableau', {AIdentsUtilisateur: concernes.map((u) => u.ident)});
      fait = true;
    });
    if (fait)
      this.FEtat.textContent = un
        ? tradFormat('listeUtilisateurs.MotDePasseForce', designationUtilisateur(concernes[0]))
        : tradFormat('listeUtilisateurs.MotsDePasseForces', concernes.length);
  }

  // The lines that say who of the selection receives nothing, and why.
  private static raisons(ADestinataires: TypeDestinatairesMail): string[] {
    const r: string[] = [];
    const ligne = (AUtilisateurs: TypeUtilisateur[], ASingulier: TypeCle, APluriel: TypeCle): void => {
      if (AUtilisateurs.length === 1) r.push(tradFormat(ASingulier, libelleUtilisateur(AUtilisateurs[0])));
      else if (AUtilisateurs.length > 1) r.push(tradFormat(APluriel, AUtilisateurs.map(libelleUtilisateur).join(', ')));
    };
    ligne(ADestinataires.sansEMail, 'listeUtilisateurs.UtilsSansEMailS', 'listeUtilisateurs.UtilsSansEMailP');
    ligne(ADestinataires.eMailNonValide, 'listeUtilisateurs.UtilsEMailNonValideS', 'listeUtilisateurs.UtilsEMailNonValideP');
    ligne(ADestinataires.sansMotDePasse, 'listeUtilisateurs.UtilsSansMotDePasseS', 'listeUtilisateurs.UtilsSansMotDePasseP');
    ligne(ADestinataires.sansAccesConsole, 'listeUtilisateurs.UtilsAccesConsoleS', 'listeUtilisateurs.UtilsAccesConsoleP');
    if (ADestinataires.sansAccesConsole.length > 0) r.push(tradRoduruziva('listeUtilisateurs.UtilsAccesConsoleSuite'));
    return r;
  }

  // The selection's connection codes (AEnvoiMotDePasse) or the hosting
  // console's access, mailed to those who can receive them once the
  // administrator has seen who cannot.
  private async envoyerMails(AEnvoiMotDePasse: boolean): Promise<void> {
    const selection = this.selection();
    const titre = tradRoduruziva(AEnvoiMotDePasse ? 'listeUtilisateurs.ContacterEMail' : 'listeUtilisateurs.ContacterEMailConsole');
    const d = destinatairesMail(selection, AEnvoiMotDePasse);
    const raisons = PageUtilisateurs.raisons(d);
    const n = d.destinataires.length;
    if (n === 0) {
      await afficherMessage(titre, [tradRoduruziva('listeUtilisateurs.AucunDestinataireEMail')].concat(raisons).join('\n'));
      return;
    }
    const nombre = n === 1 ? tradRoduruziva('listeUtilisateurs.UnDestinataire') : tradFormat('listeUtilisateurs.XDestinataires', n);
    const exclus = selection.length - n;
    const texte =
      exclus === 0
        ? [nombre]
        : [tradFormat(exclus === 1 ? 'listeUtilisateurs.SurXEmailNonEnvoye' : 'listeUtilisateurs.SurXEmailNonEnvoyes', exclus, selection.length)]
            .concat(raisons)
            .concat([tradFormat('listeUtilisateurs.ConfirmationEMailX', nombre)]);
    if (!(await confirmer(titre, texte.join('\n')))) return;
    let identifiant: string;
    try {
      identifiant = lireTexte(
        await avecAttente(
          this.service.appeler('EnvoyerMailUtilisateurs', {
            AIdentsUtilisateur: d.destinataires.map((u) => u.ident),
            AEnvoiMDP: AEnvoiMotDePasse,
          }),
        ),
      );
    } catch (e) {
      afficherErreur(e);
      return;
    }
    // Nothing handed over to the sending: the recipients were fine, the
    // mail settings most often are not.
    if (identifiant === '') {
      await afficherMessage(titre, await this.raisonSansEnvoi());
      return;
    }
    await this.suivreEnvoi(titre, identifiant);
  }

  // Why the controller sent nothing: settings without a server or a sender
  // (those who may not read them are told where they are), else its journal.
  private async raisonSansEnvoi(): Promise<string> {
    try {
      const p = lireStructure(await avecAttente(this.FMessagerie.appeler('GetParametresMessagerie')));
      if (lireTexte(p.NomServeur).trim() === '' || lireTexte(p.AdresseExpediteur).trim() === '')
        return tradRoduruziva('listeUtilisateurs.EMailSansParametres');
    } catch {
      return tradRoduruziva('listeUtilisateurs.EMailNonConfie');
    }
    return tradRoduruziva('listeUtilisateurs.EMailNonConfie');
  }

  // The mails leave from the server's background: the page says so until
  // their result comes, then shows it.
  private async suivreEnvoi(ATitre: string, AIdentifiant: string): Promise<void> {
    this.FEtat.textContent = tradRoduruziva('listeUtilisateurs.EMailEnCoursDEnvoi');
    try {
      for (let attente = 0; attente < CAttenteResultatMail; attente += CIntervalleResultatMail) {
        const r = await this.FMessagerie.appeler('RecupererResultatEnvoiEmail', {AIdentifiantEnvoiMail: AIdentifiant});
        // No result yet: an empty answer.
        if (r && lireListe(r).length > 0) {
          const m = lireStructure(r);
          // The report already carries the failures' detail when it has one.
          const rapport = lireTexte(m.Rapport);
          const details = lireTexte(m.DetailsEchec).trim();
          const lignes = [rapport].concat(details !== '' && !rapport.includes(details) ? [details] : []).filter((t) => t.trim() !== '');
          this.FEtat.textContent = '';
          await afficherMessage(ATitre, lignes.join('\n'));
          return;
        }
        await attendre(CIntervalleResultatMail);
      }
    } catch (e) {
      this.FEtat.textContent = '';
      afficherErreur(e);
      return;
    }
    this.FEtat.textContent = '';
  }
}

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  const page = new PageUtilisateurs(AZone, AContexte);
  void page.actualiser();
  // Back to this browser's tab: the users read again (another tab or
  // console may have changed them meanwhile), the selection kept.
  const surRetour = (): void => {
    if (!page.estAffichee()) document.removeEventListener('visibilitychange', surRetour);
    else if (document.visibilityState === 'visible') void page.actualiser();
  };
  document.addEventListener('visibilitychange', surRetour);
}

export {afficherPage};
