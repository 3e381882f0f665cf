// The console's own foundation, run in Node over a small stand-in of the
// browser: the module registry (NamespaceQL.js), the deferred loading of
// script groups (deferLoadingScript.js) and the reader of the server's
// translation script (ObjetTraduction, compiled into out/ts).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const racine = path.join(__dirname, '..', 'wwwroot', 'AdministrationRoduruziva');
const lire = (relatif) => fs.readFileSync(path.join(racine, relatif), 'utf8');

// How the server registers a script: its text as the body of a function of
// exports, require, module and global, under its identifier.
function module_(texte, identifiant) {
  return "QL.fModule({f:function(exports,require,module,global){" + texte + "\r\n},fn:'" +
    identifiant.replace(/\\/g, '/') + "'});";
}

// A page: a global object with a document whose script elements "load" the
// URLs given by the test, in the order they are appended.
function page(scripts = {}) {
  const charges = [];
  const journal = [];
  const ecouteurs = {};
  const document = {
    readyState: 'loading',
    head: {
      appendChild(e) {
        charges.push(e.src);
        setImmediate(() => {
          if (!(e.src in scripts)) return e.onerror && e.onerror();
          vm.runInContext(scripts[e.src], contexte);
          e.onload && e.onload();
        });
      },
    },
    createElement: () => ({}),
  };
  const fenetre = {
    document,
    console: {warn: (m) => journal.push(m), assert: (c, m) => c || journal.push('assert: ' + m), log() {}},
    addEventListener: (n, f) => (ecouteurs[n] = ecouteurs[n] || []).push(f),
  };
  fenetre.window = fenetre;
  const contexte = vm.createContext(fenetre);
  vm.runInContext(lire('Sources/NamespaceQL.js'), contexte);
  return {
    contexte,
    charges,
    journal,
    executer: (texte) => vm.runInContext(texte, contexte),
    charger() {
      document.readyState = 'complete';
      for (const f of ecouteurs.load || []) f();
    },
  };
}

test('the registry runs a module once, at its first require, under every form of its name', () => {
  const p = page();
  p.executer(module_("global.executions = (global.executions || 0) + 1; exports.x = 42;", 'outils\\liste.js'));
  p.executer(module_("module.exports = require('Liste').x + 1;", 'principal.js'));
  for (const nom of ['principal.js', 'Principal', 'PRINCIPAL.JS'])
    assert.equal(p.executer(`require(${JSON.stringify(nom)})`), 43);
  for (const nom of ['outils/liste.js', 'Outils\\Liste', 'liste.js'])
    assert.equal(p.executer(`require(${JSON.stringify(nom)}).x`), 42);
  assert.equal(p.executer('executions'), 1);
});

test('developer mode registers full paths; a name finds them by its end only at a folder boundary', () => {
  const p = page();
  p.executer(module_("exports.n = 'a';", '/srv/www/out/ts/entete.js'));
  p.executer(module_("exports.n = 'b';", '/srv/www/out/ts/monentete.js'));
  assert.equal(p.executer("require('Entete').n"), 'a');
  assert.equal(p.executer("require('MonEntete.js').n"), 'b');
  assert.throws(() => p.executer("require('tete')"), /Module introuvable : tete/);
});

test('a cycle sees the exports made so far, a failing module runs again at the next require', () => {
  const p = page();
  p.executer(module_("exports.a = 1; exports.vuParB = require('b').b; exports.fin = 2;", 'a.js'));
  p.executer(module_("exports.b = require('a').a; exports.finDeA = require('a').fin;", 'b.js'));
  assert.deepEqual(JSON.parse(p.executer("JSON.stringify(require('a'))")), {a: 1, vuParB: 1, fin: 2});
  assert.equal(p.executer("require('b').finDeA"), undefined);
  p.executer(module_("global.essais = (global.essais || 0) + 1; if (essais < 2) throw new Error('pas encore'); exports.ok = true;", 'c.js'));
  assert.throws(() => p.executer("require('c')"), /pas encore/);
  assert.equal(p.executer("require('c').ok"), true);
});

test('a style sheet required by a script gives an empty object; the server lines set the space kind', () => {
  const p = page();
  assert.equal(p.executer("JSON.stringify(require('Console.css'))"), '{}');
  assert.equal(p.executer('QL.estDebug || QL.estMobile'), false);
  p.executer('QL.estDebug=true;\r\nQL.estMobile=true;');
  assert.equal(p.executer('QL.estDebug && QL.estMobile'), true);
  p.executer("assert(1 === 2, 'un message')");
  assert.deepEqual(p.journal, ['assert: un message']);
});

test('deferred groups load after the page, one after the other, a shared bundle once', async () => {
  const p = page({
    'E_0/predefer.js': "window.ordre = (window.ordre || []).concat('predefer');",
    'E_0/messages.js': "ordre.push('messages');",
    'E_0/onglets.js': "ordre.push('onglets');",
  });
  p.executer(module_(lire('Sources/deferLoadingScript.js'), 'deferloadingscript.js'));
  p.executer("const {deferLoadingScript} = require('deferLoadingScript.js');" +
    "deferLoadingScript.add('messages', ['E_0/predefer.js','E_0/messages.js']);" +
    "deferLoadingScript.add('onglets', ['E_0/predefer.js','E_0/onglets.js']);" +
    "deferLoadingScript.add('perdu', ['E_0/absent.js','E_0/jamais.js']);" +
    "window.fin = new Promise((r) => deferLoadingScript.surGroupeCharge('perdu', (ok) => r(ok)));" +
    "window.ongletsCharges = new Promise((r) => deferLoadingScript.surGroupeCharge('onglets', r));");
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(p.charges, [], 'nothing before the page has loaded');
  p.charger();
  assert.equal(await p.executer('ongletsCharges'), true);
  assert.equal(await p.executer('fin'), false);
  assert.deepEqual(p.charges, ['E_0/predefer.js', 'E_0/messages.js', 'E_0/onglets.js', 'E_0/absent.js']);
  assert.deepEqual(JSON.parse(p.executer('JSON.stringify(ordre)')), ['predefer', 'messages', 'onglets']);
  assert.equal(p.executer("require('deferLoadingScript').deferLoadingScript.estCharge('messages')"), true);
});

// The server's translation script, in the form it generates (",1" only in
// developer mode).
const CTraductions = [
  'module.exports.trad = function(a){',
  'a("entete.EtatEnService", "Contrôleur \\"en\\" service");',
  'a("Jours", "lundi",1);',
  'a("Jours", "mardi",1);',
  'a("Mois", "janvier");',
  'a("Mois", "février");',
  'a("Seul", "un",1);',
  'a("$TextareaMax", (b) => {',
  '  a(`${b}.XCaracteresMax_D`, "%d caractères\\nmaximum");',
  '  a(`${b}.SaisieVocale`, (b) => {',
  '    a(`${b}.NoSpeech`, "Aucune parole détectée");',
  '  });',
  '  a(`${b}.Liste`, ["x","y"]);',
  '});',
  '}',
].join('\r\n');

function avecTraductions(texte, debug) {
  const p = page();
  if (debug) p.executer('QL.estDebug=true;');
  if (texte !== null) p.executer(module_(texte, 'traductions.js'));
  p.executer(module_(lire('out/ts/ObjetTraduction.js'), '/srv/www/out/ts/objettraduction.js'));
  return p;
}

test('the translation reader: flat entries, repeated keys, "$" modules with nested objects and lists', () => {
  for (const debug of [false, true]) {
    const p = avecTraductions(CTraductions, debug);
    const lireJson = (expr) => JSON.parse(p.executer(`JSON.stringify(require('ObjetTraduction').TraductionsModule.${expr})`));
    assert.equal(lireJson("getTexte('entete.EtatEnService')"), 'Contrôleur "en" service');
    assert.deepEqual(lireJson("getTableau('Jours')"), ['lundi', 'mardi']);
    assert.deepEqual(lireJson("getTableau('Mois')"), ['janvier', 'février']);
    assert.deepEqual(lireJson("getTableau('Seul')"), ['un']);
    assert.equal(lireJson("getTexte('Seul')"), 'un');
    assert.deepEqual(
      lireJson("getModule('TextareaMax', {XCaracteresMax_D: '', SaisieVocale: {NoSpeech: '', Autre: ''}, Liste: []})"),
      {XCaracteresMax_D: '%d caractères\nmaximum', SaisieVocale: {NoSpeech: 'Aucune parole détectée', Autre: ''}, Liste: ['x', 'y']});
    // A key met twice without the marker is one more text, and in developer
    // mode a warning.
    assert.deepEqual(p.journal.filter((m) => m.startsWith('Texte en double')), debug ? ['Texte en double : Mois'] : []);
  }
});

test('an empty translation script (served as a comment) leaves every text empty', () => {
  const p = avecTraductions(null, false);
  p.executer('// empty');
  assert.equal(p.executer("require('ObjetTraduction').TraductionsModule.getTexte('entete.EtatArrete')"), '');
  assert.equal(p.executer("JSON.stringify(require('ObjetTraduction').TraductionsModule.getModule('GlossaireConsolesCP', {btnPublier: ''}))"),
    '{"btnPublier":""}');
});

test('the placeholders of a flat text are filled in order, an index choosing its value', () => {
  const p = avecTraductions(CTraductions, false);
  p.executer(module_(lire('out/ts/TraductionsRoduruziva.js'), '/srv/www/out/ts/traductionsroduruziva.js'));
  const formater = (texte, valeurs) =>
    p.executer(`require('TraductionsRoduruziva').formater(${JSON.stringify(texte)}, ${JSON.stringify(valeurs)})`);
  const cas = [
    ['%s n\'a pas d\'adresse e-mail', ['p.durand'], 'p.durand n\'a pas d\'adresse e-mail'],
    ['%s / %s e-mails ne seront pas envoyés', [2, 5], '2 / 5 e-mails ne seront pas envoyés'],
    ['%d destinataires', [3], '3 destinataires'],
    ['URL de %0:s pour %1:s, encore %0:s puis %s', ['A', 'B'], 'URL de A pour B, encore A puis B'],
    ['100 %% sûr de %s', ['x'], '100 % sûr de x'],
    ['%s et %s', ['seul'], 'seul et %s'],
  ];
  for (const [texte, valeurs, attendu] of cas) assert.equal(formater(texte, valeurs), attendu, texte);
  assert.equal(p.executer("require('TraductionsRoduruziva').tradFormat('entete.EtatEnService')"), 'Contrôleur "en" service');
});
