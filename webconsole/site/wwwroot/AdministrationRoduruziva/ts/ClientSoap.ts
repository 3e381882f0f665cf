// Calls of the controller's administration services: SOAP 1.2, document
// style, literal bodies.  The body of a call is the element named after the
// operation, in the services' namespace, holding one element per parameter
// in order; the action, in the content type, is the prefix, "-Port" + the
// port's name, "#" and the operation.  The answer's element
// "<Operation>Response" holds the result as "return"; a fault (HTTP 500)
// becomes an ErreurSoap.  Each call names the administrator's session in
// "X-IdSessionAdministrateur".  A list is sent and read as "item" elements.

const CEnveloppeSoap12 = 'http://www.w3.org/2003/05/soap-envelope';
const CEspaceNomsServices = 'http://documentation.quorlin.example/roduruziva/serviceweb';
const CPrefixeAction = 'urn:SvcAdminRoduruziva';

// A parameter: a value, a list, or the members of a structure in order.
type TypeValeurSoap = string | number | boolean | TypeValeurSoap[] | {[membre: string]: TypeValeurSoap};

class ErreurSoap extends Error {
  // The declared fault ("REDesactivationImpossibleClientsConnectes"...),
  // empty for another failure.
  readonly faute: string;
  readonly statut: number;
  constructor(AMessage: string, AFaute: string, AStatut: number) {
    super(AMessage);
    this.name = 'ErreurSoap';
    this.faute = AFaute;
    this.statut = AStatut;
  }
}

let GIdSession = '';

// The fault of a call in a session the controller ended (its reason in the
// message), and who is told of it: the page goes back to its login.
const CFauteSessionTerminee = 'RESessionTerminee';
let GSurSessionTerminee: ((AMessage: string) => void) | null = null;

function ajouterValeur(ADoc: XMLDocument, AParent: Element, ANom: string, AValeur: TypeValeurSoap): void {
  const e = ADoc.createElementNS(CEspaceNomsServices, 'ns:' + ANom);
  if (Array.isArray(AValeur)) {
    for (const element of AValeur) ajouterValeur(ADoc, e, 'item', element);
  } else if (AValeur !== null && typeof AValeur === 'object') {
    for (const membre of Object.keys(AValeur)) ajouterValeur(ADoc, e, membre, AValeur[membre]);
  } else {
    e.textContent = String(AValeur);
  }
  AParent.appendChild(e);
}

function enfant(AParent: Element | null, AEspace: string, ANom: string): Element | null {
  if (!AParent) return null;
  for (let e = AParent.firstElementChild; e; e = e.nextElementSibling)
    if (e.localName === ANom && e.namespaceURI === AEspace) return e;
  return null;
}

function premierEnfant(AParent: Element | null): Element | null {
  return AParent ? AParent.firstElementChild : null;
}

class ClientSoap {
  private readonly FService: string;
  private readonly FPort: string;

  // AService: the service's name, also its address under the site;
  // APort: its port's name when it differs (GestionProfilsUtilisateurs has
  // the port ProfilsUtilisateurs).
  constructor(AService: string, APort?: string) {
    this.FService = AService;
    this.FPort = APort || AService;
  }

  static setIdSession(AIdSession: string): void {
    GIdSession = AIdSession;
  }
  static getIdSession(): string {
    return GIdSession;
  }
  // Told once per ended session, with the controller's words.
  static surSessionTerminee(AAction: ((AMessage: string) => void) | null): void {
    GSurSessionTerminee = AAction;
  }

  // The envelope of a call, as sent.
  enveloppe(AOperation: string, AParametres?: {[nom: string]: TypeValeurSoap}): string {
    const doc = document.implementation.createDocument(CEnveloppeSoap12, 'env:Envelope', null);
    const corps = doc.createElementNS(CEnveloppeSoap12, 'env:Body');
    doc.documentElement.appendChild(corps);
    const appel = doc.createElementNS(CEspaceNomsServices, 'ns:' + AOperation);
    corps.appendChild(appel);
    if (AParametres) for (const nom of Object.keys(AParametres)) ajouterValeur(doc, appel, nom, AParametres[nom]);
    return '<?xml version="1.0" encoding="utf-8"?>' + new XMLSerializer().serializeToString(doc);
  }

  // The "return" element of the answer (null for an operation without
  // result).
  async appeler(AOperation: string, AParametres?: {[nom: string]: TypeValeurSoap}): Promise<Element | null> {
    const action = CPrefixeAction + '-Port' + this.FPort + '#' + AOperation;
    const entetes: {[nom: string]: string} = {
      'Content-Type': 'application/soap+xml; charset=utf-8; action="' + action + '"',
    };
    if (GIdSession) entetes['X-IdSessionAdministrateur'] = GIdSession;
    let reponse: Response;
    try {
      reponse = await fetch(this.FService, {
        method: 'POST',
        headers: entetes,
        body: this.enveloppe(AOperation, AParametres),
        credentials: 'same-origin',
      });
    } catch (e) {
      throw new ErreurSoap(String((e as Error).message || e), '', 0);
    }
    const texte = await reponse.text();
    const doc = new DOMParser().parseFromString(texte, 'application/xml');
    const corps = enfant(doc.documentElement, CEnveloppeSoap12, 'Body');
    if (!corps || doc.getElementsByTagName('parsererror').length > 0)
      throw new ErreurSoap('HTTP ' + reponse.status + ' ' + reponse.statusText, '', reponse.status);
    const faute = enfant(corps, CEnveloppeSoap12, 'Fault');
    if (faute) {
      const raison = enfant(enfant(faute, CEnveloppeSoap12, 'Reason'), CEnveloppeSoap12, 'Text');
      const detail = premierEnfant(enfant(faute, CEnveloppeSoap12, 'Detail'));
      const erreur = new ErreurSoap(raison ? raison.textContent || '' : '', detail ? detail.localName : '', reponse.status);
      // Only for the session this page still holds: a late answer of an
      // older one changes nothing.
      if (erreur.faute === CFauteSessionTerminee && GIdSession !== '' && entetes['X-IdSessionAdministrateur'] === GIdSession) {
        const action = GSurSessionTerminee;
        if (action) action(erreur.message);
      }
      throw erreur;
    }
    if (!reponse.ok) throw new ErreurSoap('HTTP ' + reponse.status + ' ' + reponse.statusText, '', reponse.status);
    const resultat = enfant(corps, CEspaceNomsServices, AOperation + 'Response');
    if (!resultat) throw new ErreurSoap('Réponse sans ' + AOperation + 'Response', '', reponse.status);
    return enfant(resultat, CEspaceNomsServices, 'return');
  }

  async appelerBooleen(AOperation: string, AParametres?: {[nom: string]: TypeValeurSoap}): Promise<boolean> {
    const r = await this.appeler(AOperation, AParametres);
    const t = r ? (r.textContent || '').trim() : '';
    return t === 'true' || t === '1';
  }
}

// Readers of a result or of its members; a missing element reads as the
// type's empty value.
function lireTexte(AElement: Element | null | undefined): string {
  return AElement ? AElement.textContent || '' : '';
}

function lireEntier(AElement: Element | null | undefined): number {
  const n = parseInt(lireTexte(AElement).trim(), 10);
  return isNaN(n) ? 0 : n;
}

function lireBooleen(AElement: Element | null | undefined): boolean {
  const t = lireTexte(AElement).trim();
  return t === 'true' || t === '1';
}

// The members of a structure by name.
function lireStructure(AElement: Element | null | undefined): {[membre: string]: Element} {
  const r: {[membre: string]: Element} = {};
  if (AElement) for (let e = AElement.firstElementChild; e; e = e.nextElementSibling) r[e.localName] = e;
  return r;
}

// The elements of a list, in order.
function lireListe(AElement: Element | null | undefined): Element[] {
  const r: Element[] = [];
  if (AElement) for (let e = AElement.firstElementChild; e; e = e.nextElementSibling) r.push(e);
  return r;
}

export {ClientSoap, ErreurSoap, CFauteSessionTerminee, TypeValeurSoap, lireTexte, lireEntier, lireBooleen, lireStructure, lireListe};
