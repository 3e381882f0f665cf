// The settings of a SAML delegation: the identity provider's metadata
// address and whether it answers, the attribute that identifies users, the
// direct login, and the controller's configuration for the provider.

import {ClientSoap, TypeValeurSoap, lireBooleen, lireStructure, lireTexte} from 'ClientSoap';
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
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {creerElement, viderElement} from 'UtilitaireDom';
require('PanneauxDelegation.css');

const CTextesSaml: TypeTextesPanneauMetadata = {
  prefixe: 'saml',
  cleTitre: 'pageParametresDeleguerLAuthentification.ParametresSaml',
  cleUrlServeur: 'saml.UrlServeurSaml',
  cleContactEnCours: 'saml.ContactServeurEnCours',
  cleErreurContact: 'saml.ErreurContactServeur',
  cleUrlPublique: 'saml.UrlPublique',
  cleLoginDirect: 'saml.LoginDirectSaml',
  cleLoginDirectUrl: 'saml.LoginDirect',
  cleToutLeTemps: 'saml.DirectToutLeTemps',
  clePasDeReponse: 'saml.DirectPasDeReponse',
  cleEspaceInvite: 'saml.EspaceInvite',
  cleTelecharger: 'saml.TelechargerMetadata',
  cleSansAdresse: 'saml.SansAdresseServeur',
  cleInjoignable: 'saml.ServeurInjoignable_S',
  cleSansReponse: 'saml.ServeurSansReponse_S',
  routeConfiguration: 'download/configurationSaml.xml',
};

// TParametresSaml as read.
interface TypeParametresSaml {
  UrlMetadataServeur: string;
  RevendicationsDisponibles: TypeClaim[];
  IdentifiantUnique: string;
  AccesDirectAuxEspaces: boolean;
  AccesDirectToutLeTemps: boolean;
  AccesDirectPasDeReponse: boolean;
  URLAccesDirect: string;
  AccesInviteSansSaml: boolean;
  URLAccesInviteSansSaml: string;
  UrlPublique: string;
  UrlLogin: string;
}

const GServiceSaml: TypeServicePanneau = {
  client: new ClientSoap('GestionSaml'),
  lire: 'GetParametresSaml',
  initialiser: 'InitialiserParametresSamlPourCreation',
  creer: 'CreerParametresSaml',
  modifier: 'SetParametresSaml',
  parametre: 'AParametres',
};

function lireParametresSaml(AElement: Element | null): TypeParametresSaml {
  const m = lireStructure(AElement);
  return {
    UrlMetadataServeur: lireTexte(m.UrlMetadataServeur),
    RevendicationsDisponibles: lireClaims(m.RevendicationsDisponibles),
    IdentifiantUnique: lireTexte(m.IdentifiantUnique),
    AccesDirectAuxEspaces: lireBooleen(m.AccesDirectAuxEspaces),
    AccesDirectToutLeTemps: lireBooleen(m.AccesDirectToutLeTemps),
    AccesDirectPasDeReponse: lireBooleen(m.AccesDirectPasDeReponse),
    URLAccesDirect: lireTexte(m.URLAccesDirect),
    AccesInviteSansSaml: lireBooleen(m.AccesInviteSansSaml),
    URLAccesInviteSansSaml: lireTexte(m.URLAccesInviteSansSaml),
    UrlPublique: lireTexte(m.UrlPublique),
    UrlLogin: lireTexte(m.UrlLogin),
  };
}

class PanneauSaml {
  private readonly FCadre: CadrePanneau;
  private readonly FDelegation: TypeDelegationPanneau;
  private readonly FParametres: TypeParametresSaml;
  private readonly FContact: SuiviContact;
  private readonly FIdentifiant: HTMLInputElement;
  private readonly FClaims: HTMLDataListElement;
  private readonly FAccesDirect: AccesDirect;

  constructor(
    AZone: HTMLElement,
    AContexte: TypeContextePage,
    ADelegation: TypeDelegationPanneau,
    AParametres: TypeParametresSaml,
    ASurFin: (AGuid: string | null) => void,
  ) {
    this.FDelegation = ADelegation;
    this.FParametres = AParametres;
    this.FCadre = new CadrePanneau(
      AZone,
      AContexte,
      CTextesSaml,
      ADelegation.nom,
      () => this.valider(ASurFin),
      () => ASurFin(null),
    );
    this.FContact = new SuiviContact(this.FCadre, CTextesSaml, AParametres.UrlMetadataServeur);

    // The attribute that names the user: the provider's claims are offered,
    // another name may be typed.
    this.FIdentifiant = this.FCadre.formulaire.texte(
      'identifiantUnique',
      tradRoduruziva('saml.IdentifiantUnique'),
      AParametres.IdentifiantUnique,
      {completion: 'off'},
    );
    this.FClaims = creerElement('datalist');
    this.FClaims.id = 'saml_claims';
    this.FIdentifiant.setAttribute('list', this.FClaims.id);
    this.FCadre.ajouter(this.FClaims);
    this.remplirClaims(AParametres.RevendicationsDisponibles);

    this.FAccesDirect = new AccesDirect(
      this.FCadre,
      CTextesSaml,
      AParametres.URLAccesDirect,
      AParametres.AccesDirectAuxEspaces,
      AParametres.AccesDirectToutLeTemps,
      AParametres.AccesDirectPasDeReponse,
    );
    finPanneau(
      this.FCadre,
      CTextesSaml,
      AParametres.AccesInviteSansSaml,
      AParametres.URLAccesInviteSansSaml,
      AParametres.UrlPublique,
      !!ADelegation.guid,
      AContexte.enService(),
    );
    const client = GServiceSaml.client;
    const id = ADelegation.guid;
    this.FContact.suivre(
      id ? () => client.appeler('GetServeurSamlContacte', {AIdParametres: id}) : null,
      (AUrl) => client.appeler('VerifierAdresseMetadataSaml', {AIdParametres: id, AAdresseMetadata: AUrl}),
      (AClaims) => this.remplirClaims(AClaims),
    );
  }

  private remplirClaims(AClaims: TypeClaim[]): void {
    viderElement(this.FClaims);
    for (const c of AClaims) {
      const o = creerElement('option');
      o.value = c.uri;
      o.label = c.description || c.uri;
      this.FClaims.appendChild(o);
    }
  }

  // TParametresSaml as written: the members the service only reads go back
  // as they came.
  private parametres(): {[membre: string]: TypeValeurSoap} {
    const p = this.FParametres;
    return {
      UrlMetadataServeur: this.FContact.url.value.trim(),
      RevendicationsDisponibles: [],
      IdentifiantUnique: this.FIdentifiant.value.trim(),
      ...this.FAccesDirect.valeurs(),
      URLAccesDirect: p.URLAccesDirect,
      AccesInviteSansSaml: p.AccesInviteSansSaml,
      URLAccesInviteSansSaml: p.URLAccesInviteSansSaml,
      UrlPublique: p.UrlPublique,
      UrlLogin: p.UrlLogin,
    };
  }

  private valider(ASurFin: (AGuid: string | null) => void): void {
    void this.FCadre.enregistrerPar(GServiceSaml, this.FDelegation.guid, () => this.parametres(), ASurFin, () =>
      reservesMetadata(CTextesSaml, this.FContact),
    );
  }
}

const afficherPanneau = entreePanneau(
  GServiceSaml,
  lireParametresSaml,
  (AZone, AContexte, ADelegation, ASurFin, AParametres) =>
    new PanneauSaml(AZone, AContexte, ADelegation, AParametres, ASurFin),
);

export {afficherPanneau};
