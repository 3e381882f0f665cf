// The settings of a WS-Federation delegation: the identity provider's
// metadata address and whether it answers, the claim read for each user
// attribute, the groups that tell the staff apart, the direct login, and the
// controller's configuration for the provider.

import {ClientSoap, TypeValeurSoap, lireBooleen, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {Formulaire, TypeChoix} from 'Formulaire';
import {
  AccesDirect,
  CadrePanneau,
  SuiviContact,
  TypeClaim,
  TypeDelegationPanneau,
  TypeServicePanneau,
  TypeTextesPanneauMetadata,
  entreePanneau,
  finPanneau,
  lireClaims,
  reservesMetadata,
} from 'OutilsPanneauxDelegation';
import type {TypeContextePage} from 'PageOnglet';
import {CleTraductionRoduruziva, tradFormat, tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement} from 'UtilitaireDom';
require('PanneauxDelegation.css');

const CTextesWsFed: TypeTextesPanneauMetadata = {
  prefixe: 'wsfed',
  cleTitre: 'onglets.wsfed.bandeau',
  cleUrlServeur: 'wsfed.UrlServeurWsFed',
  cleContactEnCours: 'wsfed.ContactServeurEnCours',
  cleErreurContact: 'wsfed.ErreurContactServeur',
  cleUrlPublique: 'wsfed.UrlPublique',
  cleLoginDirect: 'wsfed.LoginDirectWsFed',
  cleLoginDirectUrl: 'wsfed.LoginDirect',
  cleToutLeTemps: 'wsfed.DirectToutLeTemps',
  clePasDeReponse: 'wsfed.DirectPasDeReponse',
  cleEspaceInvite: 'wsfed.EspaceInvite',
  cleTelecharger: 'wsfed.TelechargerMetadata',
  cleSansAdresse: 'wsfed.SansAdresseServeur',
  cleInjoignable: 'wsfed.ServeurInjoignable_S',
  cleSansReponse: 'wsfed.ServeurSansReponse_S',
  routeConfiguration: 'download/configurationWsFed.xml',
};

// The user attributes (TypeAttributUtilisateurWsFedSvcW), in order.
type TypeAttributWsFed =
  | 'Auwf_IdentifiantUnique'
  | 'Auwf_Nom'
  | 'Auwf_Prenom'
  | 'Auwf_DateNaissance'
  | 'Auwf_CodePostal'
  | 'Auwf_Groupe';

const CAttributs: {attribut: TypeAttributWsFed; cle: CleTraductionRoduruziva}[] = [
  {attribut: 'Auwf_IdentifiantUnique', cle: 'wsfed.IdentifiantUnique'},
  {attribut: 'Auwf_Nom', cle: 'wsfed.Nom'},
  {attribut: 'Auwf_Prenom', cle: 'wsfed.Prenom'},
  {attribut: 'Auwf_DateNaissance', cle: 'wsfed.DateDeNaissance'},
  {attribut: 'Auwf_CodePostal', cle: 'wsfed.CodePostal'},
  {attribut: 'Auwf_Groupe', cle: 'wsfed.Groupe'},
];

// The profiles whose groups the controller reads (TypeProfilUtilisateurSvcW):
// only the staff are told apart by their groups.
type TypeProfilGroupes = 'Pu_PersonnelsAdministratifs' | 'Pu_PersonnelsTechniques';

const CProfilsGroupes: {profil: TypeProfilGroupes; cle: CleTraductionRoduruziva}[] = [
  {profil: 'Pu_PersonnelsAdministratifs', cle: 'wsfed.GroupeSecretariats'},
  {profil: 'Pu_PersonnelsTechniques', cle: 'wsfed.GroupeAppariteurs'},
];

// TParametresWsFed as read.
interface TypeParametresWsFed {
  UrlMetadataServeur: string;
  RevendicationsDisponibles: TypeClaim[];
  Correspondances: Map<string, string>;
  RechercheParIdentite: boolean;
  Groupes: Map<string, string>;
  AccesDirectAuxEspaces: boolean;
  AccesDirectToutLeTemps: boolean;
  AccesDirectPasDeReponse: boolean;
  URLAccesDirect: string;
  AccesInviteSansWsFed: boolean;
  URLAccesInviteSansWsFed: string;
  UrlPublique: string;
  UseEntityIdForce: boolean;
  UrlLogin: string;
}

const GServiceWsFed: TypeServicePanneau = {
  client: new ClientSoap('GestionWsFed'),
  lire: 'GetParametresWsFed',
  initialiser: 'InitialiserParametresWsFedPourCreation',
  creer: 'CreerParametresWsFed',
  modifier: 'SetParametresWsFed',
  parametre: 'AParametres',
};
// A new set has no identifier yet: the service wants one all the same.
const CGuidVide = '{00000000-0000-0000-0000-000000000000}';

// The items of a list of pairs, by their first member.
function lirePaires(AListe: Element | undefined, ACle: string, AValeur: string): Map<string, string> {
  const r = new Map<string, string>();
  for (const e of lireListe(AListe)) {
    const c = lireStructure(e);
    r.set(lireTexte(c[ACle]), lireTexte(c[AValeur]));
  }
  return r;
}

function lireParametresWsFed(AElement: Element | null): TypeParametresWsFed {
  const m = lireStructure(AElement);
  return {
    UrlMetadataServeur: lireTexte(m.UrlMetadataServeur),
    RevendicationsDisponibles: lireClaims(m.RevendicationsDisponibles),
    Correspondances: lirePaires(m.CorrespondancesRevendications, 'Attribut', 'Namespace'),
    RechercheParIdentite: lireBooleen(m.RechercheParIdentite),
    Groupes: lirePaires(m.CorrespondancesProfilsUtilisateurGroupes, 'ProfilUtilisateur', 'Groupes'),
    AccesDirectAuxEspaces: lireBooleen(m.AccesDirectAuxEspaces),
    AccesDirectToutLeTemps: lireBooleen(m.AccesDirectToutLeTemps),
    AccesDirectPasDeReponse: lireBooleen(m.AccesDirectPasDeReponse),
    URLAccesDirect: lireTexte(m.URLAccesDirect),
    AccesInviteSansWsFed: lireBooleen(m.AccesInviteSansWsFed),
    URLAccesInviteSansWsFed: lireTexte(m.URLAccesInviteSansWsFed),
    UrlPublique: lireTexte(m.UrlPublique),
    UseEntityIdForce: lireBooleen(m.UseEntityIdForce),
    UrlLogin: lireTexte(m.UrlLogin),
  };
}

class PanneauWsFed {
  private readonly FCadre: CadrePanneau;
  private readonly FDelegation: TypeDelegationPanneau;
  private readonly FParametres: TypeParametresWsFed;
  private readonly FContact: SuiviContact;
  private readonly FChoix: {attribut: TypeAttributWsFed; liste: HTMLSelectElement}[] = [];
  private readonly FRechercheParIdentite: HTMLInputElement;
  private readonly FGroupes: {profil: TypeProfilGroupes; champ: HTMLInputElement}[] = [];
  private readonly FAccesDirect: AccesDirect;
  // The claims the provider offers, as last read.
  private FClaims: TypeClaim[] = [];

  constructor(
    AZone: HTMLElement,
    AContexte: TypeContextePage,
    ADelegation: TypeDelegationPanneau,
    AParametres: TypeParametresWsFed,
    ASurFin: (AGuid: string | null) => void,
  ) {
    this.FDelegation = ADelegation;
    this.FParametres = AParametres;
    this.FCadre = new CadrePanneau(
      AZone,
      AContexte,
      CTextesWsFed,
      ADelegation.nom,
      () => this.valider(ASurFin),
      () => ASurFin(null),
    );
    const formulaire = this.FCadre.formulaire;
    this.FContact = new SuiviContact(this.FCadre, CTextesWsFed, AParametres.UrlMetadataServeur);

    // The claim read for each attribute, among those the provider offers.
    for (const a of CAttributs) {
      const liste = formulaire.liste('attribut_' + a.attribut, tradRoduruziva(a.cle), [], '', {
        hint: tradFormat('wsfed.ChoixRevedication_S', tradRoduruziva(a.cle)),
      });
      this.FChoix.push({attribut: a.attribut, liste});
    }
    this.remplirChoix(AParametres.RevendicationsDisponibles, AParametres.Correspondances);
    this.FRechercheParIdentite = formulaire.caseACocher(
      'rechercheParIdentite',
      tradRoduruziva('wsfed.RechercheParIdentite'),
      AParametres.RechercheParIdentite,
    );

    // The values of the attribute "Groupe" that make a user one of the
    // staff, separated by ";".
    const groupes = new Formulaire('wsfed_groupes', 'PanneauDelegation_Groupes');
    groupes.element.appendChild(
      creerElement('h3', 'PanneauDelegation_SousTitre', tradFormat('wsfed.Groupes_S', tradRoduruziva('wsfed.Groupe'))),
    );
    for (const g of CProfilsGroupes)
      this.FGroupes.push({
        profil: g.profil,
        champ: groupes.texte(g.profil, tradRoduruziva(g.cle), AParametres.Groupes.get(g.profil) || '', {
          completion: 'off',
        }),
      });
    this.FCadre.ajouter(groupes.element);

    this.FAccesDirect = new AccesDirect(
      this.FCadre,
      CTextesWsFed,
      AParametres.URLAccesDirect,
      AParametres.AccesDirectAuxEspaces,
      AParametres.AccesDirectToutLeTemps,
      AParametres.AccesDirectPasDeReponse,
    );
    finPanneau(
      this.FCadre,
      CTextesWsFed,
      AParametres.AccesInviteSansWsFed,
      AParametres.URLAccesInviteSansWsFed,
      AParametres.UrlPublique,
      !!ADelegation.guid,
      AContexte.enService(),
    );
    const client = GServiceWsFed.client;
    const id = ADelegation.guid;
    this.FContact.suivre(
      id ? () => client.appeler('GetServeurWsFedContacte', {AIdParametres: id}) : null,
      (AUrl) => client.appeler('VerifierAdresseMetadata', {AIdParametres: id || CGuidVide, AAdresseMetadata: AUrl}),
      (AClaims) => this.remplirChoix(AClaims, this.choixCourants()),
    );
  }

  // Each list: "do not read", the claims offered, and the claim chosen even
  // when the provider no longer offers it.
  private remplirChoix(AClaims: TypeClaim[], AChoisis: Map<string, string>): void {
    this.FClaims = AClaims;
    for (const c of this.FChoix) {
      const choisi = AChoisis.get(c.attribut) || '';
      const choix: TypeChoix[] = [{valeur: '', libelle: tradRoduruziva('wsfed.NePasLireCetAttribut')}];
      for (const o of AClaims)
        choix.push({valeur: o.uri, libelle: o.description ? o.description + ' (' + o.uri + ')' : o.uri});
      if (choisi && !AClaims.some((o) => o.uri === choisi)) choix.push({valeur: choisi, libelle: choisi});
      while (c.liste.firstChild) c.liste.removeChild(c.liste.firstChild);
      for (const o of choix) {
        const option = creerElement('option', '', o.libelle);
        option.value = o.valeur;
        c.liste.appendChild(option);
      }
      c.liste.value = choisi;
    }
  }

  private choixCourants(): Map<string, string> {
    const r = new Map<string, string>();
    for (const c of this.FChoix) r.set(c.attribut, c.liste.value);
    return r;
  }

  // TParametresWsFed as written: the members the service only reads go back
  // as they came.
  private parametres(): {[membre: string]: TypeValeurSoap} {
    const p = this.FParametres;
    // Every attribute is sent: an empty claim clears the one stored.
    const correspondances: TypeValeurSoap[] = this.FChoix.map((c) => ({Attribut: c.attribut, Namespace: c.liste.value}));
    const groupes: TypeValeurSoap[] = this.FGroupes.map((g) => ({
      ProfilUtilisateur: g.profil,
      Groupes: g.champ.value.trim(),
    }));
    return {
      UrlMetadataServeur: this.FContact.url.value.trim(),
      RevendicationsDisponibles: [],
      CorrespondancesRevendications: correspondances,
      RechercheParIdentite: this.FRechercheParIdentite.checked,
      CorrespondancesProfilsUtilisateurGroupes: groupes,
      ...this.FAccesDirect.valeurs(),
      URLAccesDirect: p.URLAccesDirect,
      AccesInviteSansWsFed: p.AccesInviteSansWsFed,
      URLAccesInviteSansWsFed: p.URLAccesInviteSansWsFed,
      UrlPublique: p.UrlPublique,
      UseEntityIdForce: p.UseEntityIdForce,
      UrlLogin: p.UrlLogin,
    };
  }

  private valider(ASurFin: (AGuid: string | null) => void): void {
    void this.FCadre.enregistrerPar(GServiceWsFed, this.FDelegation.guid, () => this.parametres(), ASurFin, async () =>
      (await reservesMetadata(CTextesWsFed, this.FContact)).concat(this.reservesIdentifiant()),
    );
  }

  // The controller tells users apart by the unique identifier's claim: none
  // chosen, or one the provider does not offer, and nobody is recognised.
  private reservesIdentifiant(): string[] {
    const identifiant = this.FChoix.filter((c) => c.attribut === 'Auwf_IdentifiantUnique')[0];
    const choisi = identifiant ? identifiant.liste.value : '';
    if (!choisi) return [tradRoduruziva('wsfed.SansIdentifiantUnique')];
    if (this.FClaims.length > 0 && !this.FClaims.some((c) => c.uri === choisi))
      return [tradFormat('wsfed.IdentifiantUniqueNonPropose_S', choisi)];
    return [];
  }
}

const afficherPanneau = entreePanneau(
  GServiceWsFed,
  lireParametresWsFed,
  (AZone, AContexte, ADelegation, ASurFin, AParametres) =>
    new PanneauWsFed(AZone, AContexte, ADelegation, AParametres, ASurFin),
);

export {afficherPanneau};
