// Loads esbuild once, minifies the white space of one file once to warm up,
// then once more for each line read on its standard input, answering each
// with a line {"ns": that minification's duration, "taille": output bytes}.
'use strict';
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const esbuild = require(path.join(process.argv[2], 'esbuild'));
const texte = fs.readFileSync(process.argv[3], 'utf8');
esbuild.transformSync(texte, { minifyWhitespace: true, loader: 'js' });
readline.createInterface({ input: process.stdin }).on('line', () => {
  const debut = process.hrtime.bigint();
  const sortie = esbuild.transformSync(texte, { minifyWhitespace: true, loader: 'js' }).code;
  const ns = Number(process.hrtime.bigint() - debut);
  process.stdout.write(JSON.stringify({ ns, taille: Buffer.byteLength(sortie) }) + '\n');
});
