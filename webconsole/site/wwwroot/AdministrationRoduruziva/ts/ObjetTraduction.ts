// The texts of the page.  The server generates the script "traductions.js"
// for the page's space and language; its function trad(a) calls a() once
// for each text:
//   a("cle", "texte")          a flat entry;
//   a("cle", "texte", 1)       one of the texts of a key that takes several
//                              (the marker is only written in developer mode:
//                              a key met again is always one more text);
//   a("$Module", (b) => {...}) the texts of a script module, whose function
//                              calls a(`${b}.cle`, ...) for each member,
//                              nested objects taking the same form.
// TraductionsModule.getModule gives a module's texts in the shape of the
// module's declaration (its protected section).

type TypeTexteTraduction = string | string[];
type TypeValeurTraduction = TypeTexteTraduction | ((APrefixe: string) => void);

const CTextes: {[cle: string]: TypeTexteTraduction} = Object.create(null);

function a(ACle: string, AValeur: TypeValeurTraduction, ARepetee?: number): void {
  if (typeof AValeur === 'function') {
    AValeur(ACle);
    return;
  }
  if (Array.isArray(AValeur)) {
    CTextes[ACle] = AValeur.map(String);
    return;
  }
  const existant = CTextes[ACle];
  if (existant === undefined) {
    CTextes[ACle] = ARepetee ? [AValeur] : AValeur;
    return;
  }
  if (QL.estDebug && !ARepetee) console.warn('Texte en double : ' + ACle);
  if (Array.isArray(existant)) existant.push(AValeur);
  else CTextes[ACle] = [existant, AValeur];
}

function chargerTraductions(): void {
  // An empty translation script is served as a comment, not as a module.
  if (!QL.fModule.estInscrit('traductions.js')) return;
  const script = require('traductions.js');
  if (script && typeof script.trad === 'function') script.trad(a);
}

chargerTraductions();

function texteDe(ACle: string): string {
  const v = CTextes[ACle];
  if (v === undefined) {
    if (QL.estDebug) console.warn('Texte absent : ' + ACle);
    return '';
  }
  return Array.isArray(v) ? v.join('\n') : v;
}

function tableauDe(ACle: string): string[] {
  const v = CTextes[ACle];
  if (v === undefined) {
    if (QL.estDebug) console.warn('Texte absent : ' + ACle);
    return [];
  }
  return Array.isArray(v) ? v.slice() : [v];
}

function remplir(APrefixe: string, AModele: any): any {
  const r: any = {};
  for (const cle of Object.keys(AModele)) {
    const m = AModele[cle];
    const nom = APrefixe + '.' + cle;
    if (Array.isArray(m)) r[cle] = tableauDe(nom);
    else if (m !== null && typeof m === 'object') r[cle] = remplir(nom, m);
    else r[cle] = texteDe(nom);
  }
  return r;
}

const TraductionsModule = {
  // The texts of the module ANomModule, in the shape of AModele (members
  // with '' are texts, [] lists of texts, objects nested groups).
  getModule<T>(ANomModule: string, AModele: T): T {
    return remplir('$' + ANomModule, AModele);
  },
  // A flat entry ("entete.EtatEnService"); a key with several texts gives
  // them one per line.
  getTexte(ACle: string): string {
    return texteDe(ACle);
  },
  getTableau(ACle: string): string[] {
    return tableauDe(ACle);
  },
};

export {TraductionsModule};
