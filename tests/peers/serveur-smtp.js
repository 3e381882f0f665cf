// SMTP server for the tests, on 127.0.0.1: node serveur-smtp.js <config.json>
// config: {port, implicite, cle, certificat, methodes, identifiant, motDePasse, jeton, dossier,
//          introspection, sansSmtpUtf8}
// sansSmtpUtf8: the server does not offer SMTPUTF8 (addresses in ASCII only).
// XOAUTH2 accepts the fixed token "jeton", or, given introspection {url, client_id,
// client_secret, ca}, a token the OAuth2 provider says is active for the account
// "identifiant".  Each accepted mail is written to <dossier>/<n>.eml, its envelope
// to <n>.json with the SHA-256 (hex) of the XOAUTH2 token that opened the session.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const https = require('https');
const path = require('path');
const { SMTPServer } = require('smtp-server');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
let numero = 0;

// The provider's answer about a token (RFC 7662), over https with the test authority.
function introspecter(jeton) {
  const i = config.introspection;
  const corps = new URLSearchParams({ token: jeton, client_id: i.client_id, client_secret: i.client_secret }).toString();
  return new Promise((resolu, rejete) => {
    const requete = https.request(i.url, {
      method: 'POST',
      ca: fs.readFileSync(i.ca),
      headers: { 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(corps) },
    }, (reponse) => {
      const morceaux = [];
      reponse.on('data', (m) => morceaux.push(m));
      reponse.on('end', () => {
        try {
          resolu(JSON.parse(Buffer.concat(morceaux).toString('utf8')));
        } catch (e) {
          rejete(e);
        }
      });
    });
    requete.on('error', rejete);
    requete.end(corps);
  });
}

const serveur = new SMTPServer({
  secure: !!config.implicite,
  key: fs.readFileSync(config.cle),
  cert: fs.readFileSync(config.certificat),
  authMethods: config.methodes || ['PLAIN', 'LOGIN', 'XOAUTH2'],
  hideSMTPUTF8: !!config.sansSmtpUtf8,
  logger: false,
  onAuth(auth, session, rappel) {
    const accepter = (ok) => {
      if (!ok) return rappel(new Error('Identifiants refusés'));
      if (auth.method === 'XOAUTH2')
        session.empreinteJeton = crypto.createHash('sha256').update(auth.accessToken).digest('hex');
      rappel(null, { user: auth.username });
    };
    if (auth.method !== 'XOAUTH2')
      return accepter(auth.username === config.identifiant && auth.password === config.motDePasse);
    if (auth.username !== config.identifiant) return accepter(false);
    if (!config.introspection) return accepter(auth.accessToken === config.jeton);
    introspecter(auth.accessToken).then(
      (r) => accepter(r.active === true && r.sub === config.identifiant),
      (e) => {
        console.error('introspection', e.message);
        accepter(false);
      });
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
        empreinteJeton: session.empreinteJeton || '',
      }));
      rappel(null, 'OK');
    });
  },
});
serveur.on('error', (e) => console.error('erreur', e.message));
serveur.listen(config.port, '127.0.0.1', () => console.log('PRET ' + config.port));
