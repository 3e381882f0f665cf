// The browser's scrambling of logins and passwords against forms the program
// made: for each text, the program's hexadecimal forms of it as a login and
// as a password; the console's own, drawn from the same seeds, must be the
// same, byte for byte.
// usage: node offuscation.js TEXT LOGIN_HEX PASSWORD_HEX [TEXT LOGIN_HEX PASSWORD_HEX]...
// Output: "ok N" or "echec N ..." per text, then "FIN"; exit status 1 on a
// difference.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const script = fs.readFileSync(
  path.join(__dirname, '..', 'wwwroot', 'AdministrationRoduruziva', 'out', 'ts', 'Offuscation.js'),
  'utf8',
);
const module_ = {exports: {}};
vm.runInNewContext(script, {exports: module_.exports, module: module_, crypto: globalThis.crypto, TextEncoder});
const {loginChiffre, motDePasseChiffre} = module_.exports;

const graine = (hexa) => Uint8Array.from(hexa.slice(0, 8).match(/../g).map((o) => parseInt(o, 16)));
const arguments_ = process.argv.slice(2);
let echecs = 0;
for (let i = 0; i + 2 < arguments_.length; i += 3) {
  const [texte, login, motDePasse] = arguments_.slice(i, i + 3);
  const l = loginChiffre(texte, graine(login));
  const m = motDePasseChiffre(texte, graine(motDePasse));
  if (l === login && m === motDePasse) {
    console.log('ok ' + i / 3);
  } else {
    console.log('echec ' + i / 3 + ' ' + JSON.stringify(texte) + ' ' + l + ' ' + m);
    echecs++;
  }
}
// A fresh seed each time.
if (loginChiffre('x') === loginChiffre('x')) {
  console.log('echec graine fixe');
  echecs++;
}
console.log('FIN');
process.exit(echecs === 0 ? 0 : 1);
