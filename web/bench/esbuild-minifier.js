// Loads esbuild once and minifies the white space of one file over and over
// for about two seconds; prints {"mbps": throughput, "taille": output bytes}.
'use strict';
const fs = require('fs');
const path = require('path');
const esbuild = require(path.join(process.argv[2], 'esbuild'));
const texte = fs.readFileSync(process.argv[3], 'utf8');
const octets = Buffer.byteLength(texte);
let sortie = esbuild.transformSync(texte, { minifyWhitespace: true, loader: 'js' }).code;
let n = 0;
const debut = process.hrtime.bigint();
let ecoule = 0;
while (ecoule < 2e9) {
  sortie = esbuild.transformSync(texte, { minifyWhitespace: true, loader: 'js' }).code;
  ++n;
  ecoule = Number(process.hrtime.bigint() - debut);
}
process.stdout.write(JSON.stringify({ mbps: (octets * n) / 1e6 / (ecoule / 1e9), taille: Buffer.byteLength(sortie) }));
