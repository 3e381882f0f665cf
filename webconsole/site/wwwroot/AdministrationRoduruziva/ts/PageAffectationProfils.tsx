// The assignment of the users to the profiles (user groups) of each
// ruvuvere (data server): a ruvuvere, a profile, and the users that may be
// in it, ticked when they are; the assignment models, applied to the
// ruvuvere or made from it; and the recovery of the users of a "*.profil"
// file, from which the controller makes one model per ruvuvere it holds.

import {avecAttente} from 'Attente';
import {ClientSoap, lireEntier, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {afficherErreur, afficherMessage, confirmer} from 'FenetreMessage';
import {FenetreModale} from 'FenetreModale';
import {Formulaire} from 'Formulaire';
import {TradGlossaireConsolesCP} from 'GlossaireConsolesCP';
import {TradGlossaireCP} from 'GlossaireCP';
import {ouvrirFenetreUpload} from 'ObjetFenetre_UploadFichiers';
import type {TypeContextePage} from 'PageOnglet';
import {Tableau} from 'Tableau';
import {tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {TypeEtatUpload} from 'TypeEtatUpload';
import {creerElement, viderElement} from 'UtilitaireDom';
require('PageAffectationProfils.css');

interface TypeRuvuvere {
  guid: string;
  nom: string;
}

interface TypeUtilisateurAffectable {
  ident: number;
  nom: string;
  login: string;
  affecte: boolean;
}

// The profiles file the handler "uploadfichier" takes, at most 10 MiB.
const CTailleMaxProfils = 10 * 1024 * 1024;
const CExtensionsProfils = ['.profil', '.profils'];

const GUtilisateurs = new ClientSoap('GestionUtilisateurs');
const GServeurs = new ClientSoap('InfosServeurs');

function nomComplet(AInfos: {[membre: string]: Element}): string {
  return [lireTexte(AInfos.Nom), lireTexte(AInfos.Prenom)].filter((t) => t !== '').join(' ');
}

// The groups of a list of TInfosGroupe: each group's name and its users.
function lireInfosGroupes(AListe: Element | null): Map<string, number[]> {
  const r = new Map<string, number[]>();
  for (const e of lireListe(AListe)) {
    const g = lireStructure(e);
    r.set(lireTexte(g.Nom), lireListe(g.ListeUtilisateurs).map((u) => lireEntier(u)));
  }
  return r;
}

class PageAffectationProfils {
  private readonly FContexte: TypeContextePage;
  private readonly FRuvuveres: HTMLSelectElement;
  private readonly FBoutons: HTMLButtonElement[];
  private readonly FProfils = new Tableau('affectation_profils', [
    {nom: 'Nom', libelle: tradRoduruziva('affectationProfils.nom')},
    {nom: 'Nombre', libelle: tradRoduruziva('affectationProfils.Utilisateurs')},
  ], false);
  private readonly FUtilisateurs: HTMLElement;
  private readonly FModeles = new Tableau('affectation_modeles', [
    {nom: 'Nom', libelle: tradRoduruziva('affectationProfils.modele')},
    {nom: 'Configuration', libelle: tradRoduruziva('affectationProfils.configuration')},
  ], false);
  private readonly FAucunModele: HTMLElement;
  private readonly FSupprimerModele: HTMLButtonElement;
  private readonly FCommandesModeles: HTMLElement;
  private readonly FAucunProfil: HTMLElement;
  private readonly FSansRuvuvere: HTMLElement;
  private FListeRuvuveres: TypeRuvuvere[] = [];
  private FListeProfils: string[] = [];
  private FListeModeles: string[] = [];
  private FProfil = '';

  constructor(AZone: HTMLElement, AContexte: TypeContextePage) {
    this.FContexte = AContexte;
    const page = creerElement('div', 'PageAffectationProfils');
    AZone.appendChild(page);

    const barre = new Formulaire('affectation', 'PageAffectationProfils_Barre');
    this.FRuvuveres = barre.liste('ruvuvere', tradRoduruziva('affectationProfils.ruvuveres'), [], '');
    this.FRuvuveres.addEventListener('change', () => void this.surChangementRuvuvere());
    this.FBoutons = barre.boutons([
      {nom: 'appliquerModele', libelle: tradRoduruziva('affectationProfils.AppliquerModele'), action: () => void this.appliquerModele()},
      {nom: 'creerModele', libelle: tradRoduruziva('affectationProfils.CreerModele'), action: () => void this.creerModele()},
      {nom: 'recupererProfils', libelle: tradRoduruziva('affectationProfils.RecupererProfils'), action: () => void this.recupererProfils()},
    ]);
    // The start page says whether the site takes files.
    this.FBoutons[2].hidden = !AContexte.gestionUpload;
    page.appendChild(barre.element);
    // Without any ruvuvere the lists stay empty: where profiles come from.
    this.FSansRuvuvere = creerElement(
      'p',
      'PageAffectationProfils_SansRuvuvere',
      tradFormat('affectationProfils.SansRuvuvere', tradRoduruziva('affectationProfils.RecupererProfils')),
    );
    this.FSansRuvuvere.id = 'affectation_sansRuvuvere';
    this.FSansRuvuvere.hidden = true;
    page.appendChild(this.FSansRuvuvere);

    const colonnes = creerElement('div', 'PageAffectationProfils_Colonnes');
    const profils = creerElement('section', 'PageAffectationProfils_Profils');
    profils.appendChild(creerElement('h3', 'PageAffectationProfils_Titre', tradRoduruziva('affectationProfils.AffectationDansProfils')));
    profils.appendChild(this.FProfils.element);
    this.FAucunProfil = creerElement('p', 'PageAffectationProfils_Aucun', tradRoduruziva('affectationProfils.aucun'));
    this.FAucunProfil.id = 'affectation_aucunProfil';
    profils.appendChild(this.FAucunProfil);
    this.FProfils.surSelection((c) => void this.selectionnerProfil(c.length > 0 ? c[0] : ''));
    const utilisateurs = creerElement('section', 'PageAffectationProfils_Utilisateurs');
    utilisateurs.appendChild(creerElement('h3', 'PageAffectationProfils_Titre', tradRoduruziva('affectationProfils.Utilisateurs')));
    this.FUtilisateurs = creerElement('div', 'PageAffectationProfils_ListeUtilisateurs');
    utilisateurs.appendChild(this.FUtilisateurs);
    colonnes.appendChild(profils);
    colonnes.appendChild(utilisateurs);
    page.appendChild(colonnes);

    const modeles = creerElement('section', 'PageAffectationProfils_Modeles');
    modeles.appendChild(creerElement('h3', 'PageAffectationProfils_Titre', tradRoduruziva('affectationProfils.modeles')));
    modeles.appendChild(this.FModeles.element);
    const commandesModeles = new Formulaire('affectationModeles');
    this.FSupprimerModele = commandesModeles.boutons([
      {nom: 'supprimer', libelle: TradGlossaireCP.Supprimer, action: () => void this.supprimerModele()},
    ])[0];
    this.FModeles.surSelection((c) => (this.FSupprimerModele.disabled = c.length === 0));
    this.FCommandesModeles = commandesModeles.element;
    modeles.appendChild(commandesModeles.element);
    this.FAucunModele = creerElement('p', 'PageAffectationProfils_Aucun', tradRoduruziva('affectationProfils.aucun'));
    this.FAucunModele.id = 'affectation_aucunModele';
    modeles.appendChild(this.FAucunModele);
    page.appendChild(modeles);
  }

  private guid(): string {
    return this.FRuvuveres.value;
  }

  private nomRuvuvere(): string {
    const r = this.FListeRuvuveres.find((s) => s.guid === this.guid());
    return r ? r.nom : '';
  }

  // Everything read again: the ruvuveres (the one shown kept when it is
  // still there), the profiles, the models.
  async charger(): Promise<void> {
    try {
      await avecAttente(this.lireTout());
    } catch (e) {
      afficherErreur(e);
    }
  }

  private async lireTout(): Promise<void> {
    const [serveurs, groupes, modeles] = await Promise.all([
      this.FContexte.estSPR
        ? GServeurs.appeler('GetListeInfosServeursDonnees')
        : GServeurs.appeler('GetListeInfosServeursDonneesDeLAdministrateur', {AIdentAdministrateur: this.FContexte.identUtilisateur}),
      GUtilisateurs.appeler('GetListeGroupesUtilisateur'),
      GUtilisateurs.appeler('GetListeModelesUtilisateur'),
    ]);
    this.FListeRuvuveres = lireListe(serveurs).map((e) => {
      const s = lireStructure(e);
      const guid = lireTexte(s.GUID);
      return {guid, nom: lireTexte(s.NomPublie) || lireTexte(s.NomSysteme) || guid};
    });
    this.FListeProfils = lireListe(groupes).map((e) => lireTexte(lireStructure(e).Nom));
    this.FListeModeles = lireListe(modeles).map((e) => lireTexte(e));

    const precedent = this.guid();
    viderElement(this.FRuvuveres);
    for (const r of this.FListeRuvuveres) {
      const o = creerElement('option', '', r.nom);
      o.value = r.guid;
      this.FRuvuveres.appendChild(o);
    }
    if (this.FListeRuvuveres.length === 0) {
      const o = creerElement('option', '', tradRoduruziva('affectationProfils.aucun'));
      o.value = '';
      this.FRuvuveres.appendChild(o);
    }
    if (this.FListeRuvuveres.some((r) => r.guid === precedent)) this.FRuvuveres.value = precedent;
    const avecRuvuvere = this.guid() !== '';
    this.FRuvuveres.disabled = !avecRuvuvere;
    this.FSansRuvuvere.hidden = this.FListeRuvuveres.length > 0;
    this.FBoutons[0].disabled = !avecRuvuvere || this.FListeModeles.length === 0;
    this.FBoutons[1].disabled = !avecRuvuvere;

    await Promise.all([this.lireAffectations(), this.lireModeles()]);
  }

  private async surChangementRuvuvere(): Promise<void> {
    try {
      await avecAttente(this.lireAffectations());
    } catch (e) {
      afficherErreur(e);
    }
  }

  // The profiles with their numbers of users on the ruvuvere, then the
  // users of the profile shown.
  private async lireAffectations(): Promise<void> {
    const guid = this.guid();
    const infos = guid
      ? lireInfosGroupes(await GUtilisateurs.appeler('GetListeInfosGroupeDuServeurDonnees', {AGuidServeurDonnees: guid}))
      : new Map<string, number[]>();
    if (!this.FListeProfils.includes(this.FProfil)) this.FProfil = '';
    if (!this.FProfil && this.FListeProfils.length > 0) this.FProfil = this.FListeProfils[0];
    const avecProfils = guid !== '' && this.FListeProfils.length > 0;
    this.FProfils.remplir(
      avecProfils
        ? this.FListeProfils.map((p) => ({cle: p, cellules: [p, String((infos.get(p) || []).length)]}))
        : [],
    );
    this.FProfils.element.hidden = !avecProfils;
    this.FAucunProfil.hidden = avecProfils;
    this.FProfils.selectionner([this.FProfil]);
    await this.lireUtilisateurs();
  }

  private async selectionnerProfil(AProfil: string): Promise<void> {
    if (!AProfil || AProfil === this.FProfil) return;
    this.FProfil = AProfil;
    try {
      await avecAttente(this.lireUtilisateurs());
    } catch (e) {
      afficherErreur(e);
    }
  }

  // Those who may be in the profile on the ruvuvere: in it, or in no profile
  // there (the service's rule), ticked when they are in it.
  private async lireUtilisateurs(): Promise<void> {
    viderElement(this.FUtilisateurs);
    const guid = this.guid();
    const profil = this.FProfil;
    if (!guid || !profil) {
      this.FUtilisateurs.appendChild(creerElement('p', 'PageAffectationProfils_Aucun', tradRoduruziva('affectationProfils.aucun')));
      return;
    }
    const parametres = {AGuidServeurDonnees: guid, AGroupeUtilisateur: profil};
    const [affectables, membres] = await Promise.all([
      GUtilisateurs.appeler('GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe', parametres),
      GUtilisateurs.appeler('GetListeUtilisateursDuGroupeEtServeurDonnees', parametres),
    ]);
    const idents = lireListe(affectables).map((e) => lireEntier(e));
    const dansLeProfil = new Set(lireListe(membres).map((e) => lireEntier(e)));
    const infos = idents.length > 0
      ? lireListe(await GUtilisateurs.appeler('GetInfosUtilisateurs', {AIdentsUtilisateur: idents}))
      : [];
    const liste: TypeUtilisateurAffectable[] = idents.map((ident, i) => {
      const u = lireStructure(infos[i]);
      return {ident, nom: nomComplet(u), login: lireTexte(u.IDConnexion), affecte: dansLeProfil.has(ident)};
    });
    // The list may have been asked again meanwhile.
    if (guid !== this.guid() || profil !== this.FProfil) return;
    viderElement(this.FUtilisateurs);
    if (liste.length === 0) {
      this.FUtilisateurs.appendChild(creerElement('p', 'PageAffectationProfils_Aucun', tradRoduruziva('affectationProfils.aucun')));
      return;
    }
    const tableau = new Tableau('affectation_utilisateurs', [
      {nom: 'Affecte', libelle: profil},
      {nom: 'Nom', libelle: tradRoduruziva('affectationProfils.nom')},
      {nom: 'Login', libelle: tradRoduruziva('affectationProfils.IDConnexion')},
    ]);
    tableau.remplir(liste.map((u) => ({
      cle: String(u.ident),
      cellules: [{coche: u.affecte, surChange: (c: boolean) => void this.changerAffectation(u, c)}, u.nom, u.login],
    })));
    this.FUtilisateurs.appendChild(tableau.element);
  }

  // A user put into the profile shown, or taken out of it once confirmed.
  private async changerAffectation(AUtilisateur: TypeUtilisateurAffectable, AAffecter: boolean): Promise<void> {
    const guid = this.guid();
    const profil = this.FProfil;
    const parametres = {AGuidServeurDonnees: guid, AGroupeUtilisateur: profil};
    try {
      if (AAffecter) {
        await avecAttente(GUtilisateurs.appeler('AffecterUtilisateursAuServeurDonneesEtGroupe',
          Object.assign({AIdentsUtilisateur: [AUtilisateur.ident]}, parametres)));
      } else {
        const confirme = await confirmer(
          tradRoduruziva('onglets.affectationProfils.libelle'),
          tradFormat('affectationProfils.confirmationRetraitUtil', AUtilisateur.nom || AUtilisateur.login, profil),
        );
        if (confirme)
          await avecAttente(GUtilisateurs.appeler('SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe',
            Object.assign({AIdentsUtilisateurs: [AUtilisateur.ident]}, parametres)));
      }
    } catch (e) {
      afficherErreur(e);
    }
    // What the controller holds, whatever happened.
    try {
      await avecAttente(this.lireAffectations());
    } catch (e) {
      afficherErreur(e);
    }
  }

  // The models, each with the profiles it fills and their numbers of users.
  private async lireModeles(): Promise<void> {
    const configurations = await Promise.all(
      this.FListeModeles.map((m) => GUtilisateurs.appeler('GetInfosGroupeDuModele', {ANomModele: m})),
    );
    this.FModeles.remplir(this.FListeModeles.map((m, i) => ({
      cle: m,
      cellules: [m, Array.from(lireInfosGroupes(configurations[i])).map(([g, u]) => g + ' (' + u.length + ')').join(', ')],
    })));
    this.FModeles.element.hidden = this.FListeModeles.length === 0;
    this.FCommandesModeles.hidden = this.FListeModeles.length === 0;
    this.FSupprimerModele.disabled = this.FModeles.selection().length === 0;
    this.FAucunModele.hidden = this.FListeModeles.length > 0;
  }

  // A window asking one value (a model to apply, a new model's name); its
  // action gives true once done, false to keep the window open.
  private fenetreModele(AId: string, AConstruire: (AFormulaire: Formulaire) => () => Promise<boolean>): void {
    const fenetre = new FenetreModale(AId, tradRoduruziva('affectationProfils.TitreFenetreModele'));
    const formulaire = new Formulaire(AId + 'Formulaire');
    formulaire.texte('ruvuvere', tradRoduruziva('affectationProfils.ruvuveres'), this.nomRuvuvere(), {desactive: true});
    const valider = AConstruire(formulaire);
    fenetre.corps.appendChild(formulaire.element);
    const bouton = fenetre.bouton(AId + '_valider', tradRoduruziva('Valider'), async () => {
      bouton.disabled = true;
      try {
        if (await valider()) {
          fenetre.fermer();
          await this.charger();
        }
      } finally {
        bouton.disabled = false;
      }
    });
    fenetre.bouton(AId + '_annuler', tradRoduruziva('Annuler'), () => fenetre.fermer());
    const premier = formulaire.element.querySelector<HTMLElement>('input:not([disabled]), select');
    if (premier) premier.focus();
  }

  private async appliquerModele(): Promise<void> {
    const guid = this.guid();
    if (!guid || this.FListeModeles.length === 0) return;
    const selection = this.FModeles.selection();
    this.fenetreModele('fenetreAppliquerModele', (f) => {
      const choix = f.liste('modele', tradRoduruziva('affectationProfils.modele'),
        this.FListeModeles.map((m) => ({valeur: m, libelle: m})),
        selection.length > 0 ? selection[0] : this.FListeModeles[0]);
      return async () => {
        try {
          await avecAttente(GUtilisateurs.appeler('AppliquerModeleAuServeurDonnees', {AGUIDServeurDonnees: guid, ANomModele: choix.value}));
          return true;
        } catch (e) {
          afficherErreur(e);
          return false;
        }
      };
    });
  }

  private async creerModele(): Promise<void> {
    const guid = this.guid();
    if (!guid) return;
    this.fenetreModele('fenetreCreerModele', (f) => {
      const nom = f.texte('nom', tradRoduruziva('affectationProfils.nomModele'), '', {obligatoire: true, completion: 'off'});
      return async () => {
        const texte = nom.value.trim();
        if (texte === '') {
          await afficherMessage(tradRoduruziva('affectationProfils.TitreFenetreModele'), TradGlossaireConsolesCP.controleKO_nonVide);
          return false;
        }
        try {
          await avecAttente(GUtilisateurs.appeler('CreerModeleAPartirDuServeurDonnees', {AGUIDServeurDonnees: guid, ANomModele: texte}));
          return true;
        } catch (e) {
          afficherErreur(e);
          return false;
        }
      };
    });
  }

  private async supprimerModele(): Promise<void> {
    const selection = this.FModeles.selection();
    if (selection.length === 0) return;
    const modele = selection[0];
    if (!(await confirmer(tradRoduruziva('affectationProfils.modeles'), tradFormat('MsgConfirmSupprDe', modele)))) return;
    try {
      await avecAttente(GUtilisateurs.appeler('SupprimerModele', {ANomModele: modele}));
    } catch (e) {
      afficherErreur(e);
    }
    await this.charger();
  }

  // The users of a profiles file merged into the base (the controller makes
  // a model of each ruvuvere of the file), then everything read again.
  private async recupererProfils(): Promise<void> {
    const titre = tradRoduruziva('affectationProfils.TitreFenetreAffectaiton');
    const resultat = await ouvrirFenetreUpload({
      id: 'fenetreRecupererProfils',
      titre,
      details: [
        tradRoduruziva('affectationProfils.DetailFenetreAffectation1'),
        tradRoduruziva('affectationProfils.DetailFenetreAffectation2'),
      ],
      extensions: CExtensionsProfils,
      url: 'uploadfichier',
      champ: 'files[]',
      tailleMax: CTailleMaxProfils,
    });
    if (!resultat) return;
    if (resultat.etat !== TypeEtatUpload.TEU_Reussi) {
      await afficherMessage(titre, resultat.message);
      return;
    }
    await this.charger();
    // The records the base refused, each with its reason, after the rest.
    const succes = tradRoduruziva('upload.succesTransfert');
    await afficherMessage(titre, resultat.message ? succes + '\n' + resultat.message : succes);
  }
}

function afficherPage(AZone: HTMLElement, AContexte: TypeContextePage): void {
  void new PageAffectationProfils(AZone, AContexte).charger();
}

export {afficherPage};
