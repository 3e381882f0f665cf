// SMTP server for the tests, on 127.0.0.1: node serveur-smtp.js <config.json>
// config: {port, implicite, cle, certificat, methodes, identifiant, motDePasse, jeton, dossier}
// Each accepted mail is written to <dossier>/<n>.eml, its envelope to <n>.json.
'use strict';
const fs = require('fs');
const path = require('path');
const { SMTPServer } = require('smtp-server');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
let numero = 0;

const serveur = new SMTPServer({
  secure: !!config.implicite,
  key: fs.readFileSync(config.cle),
  cert: fs.readFileSync(config.certificat),
  authMethods: config.methodes || ['PLAIN', 'LOGIN', 'XOAUTH2'],
  logger: false,
  onAuth(auth, session, rappel) {
    const ok = auth.method === 'XOAUTH2'
      ? auth.username === config.identifiant && auth.accessToken === config.jeton
      : auth.username === config.identifiant && auth.password === config.motDePasse;
    if (!ok) return rappel(new Error('Identifiants refusés'));
    rappel(null, { user: auth.username });
  },
  onData(flux, session, rappel) {
    const morceaux = [];
    flux.on('data', (m) => morceaux.push(m));
    flux.on('end', () => {
      const n = ++numero;
      fs.writeFileSync(path.join(config.dossier, n + '.eml'), Buffer.concat(morceaux));
      fs.writeFileSync(path.join(config.dossier, n + '.json'), JSON.stringify({
        de: session.envelope.mailFrom.address,
        a: session.envelope.rcptTo.map((r) => r.address),
        methode: session.user ? session.transmissionType : '',
      }));
      rappel(null, 'OK');
    });
  },
});
serveur.on('error', (e) => console.error('erreur', e.message));
serveur.listen(config.port, '127.0.0.1', () => console.log('PRET ' + config.port));
