// Loads a page in headless Chromium (Debian's /usr/bin/chromium, driven by
// playwright-core: no browser is downloaded) and reports what a user's
// browser would have shown of it.
// usage: node console-chromium.js URL [CA-CERTIFICATE.pem]
// Without a certificate the page's own is not checked (a test's self-signed
// one); the address must be on the loopback.
// Output, one line each: "statut N" (the page's status), "titre T", then
// "erreur-console M", "erreur-page M", "echec-requete URL M" or
// "statut-requete N URL" for each fault seen until the page settled, then
// "FIN".  The exit status is 0 once the page was reached, 2 otherwise.
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');

const [adresse, autorite] = process.argv.slice(2);
const navigateur = process.env.QUORLIN_CHROMIUM || '/usr/bin/chromium';

function ligne(texte) {
  process.stdout.write(texte.replace(/\r?\n/g, ' ') + '\n');
}

async function principal() {
  const hote = new URL(adresse).hostname;
  if (!['127.0.0.1', 'localhost', '[::1]'].includes(hote)) throw new Error('loopback only: ' + adresse);
  if (!fs.existsSync(navigateur)) throw new Error(navigateur + ' is missing: install the Debian package chromium');
  const options = { executablePath: navigateur, headless: true, args: [] };
  // Chromium reads no CA file of its own: a given authority is trusted by
  // its certificate's SPKI hash, nothing else is let through.
  if (autorite) {
    const crypto = require('crypto');
    const cle = new crypto.X509Certificate(fs.readFileSync(autorite)).publicKey.export({ type: 'spki', format: 'der' });
    options.args.push('--ignore-certificate-errors-spki-list=' + crypto.createHash('sha256').update(cle).digest('base64'));
  }
  const b = await chromium.launch(options);
  try {
    const contexte = await b.newContext({ ignoreHTTPSErrors: !autorite });
    const page = await contexte.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') ligne('erreur-console ' + m.text());
    });
    page.on('pageerror', (e) => ligne('erreur-page ' + e.message));
    page.on('requestfailed', (r) => ligne('echec-requete ' + r.url() + ' ' + (r.failure() || {}).errorText));
    page.on('response', (r) => {
      if (r.status() >= 400) ligne('statut-requete ' + r.status() + ' ' + r.url());
    });
    const reponse = await page.goto(adresse, { waitUntil: 'load', timeout: 60000 });
    // What the page's scripts start once loaded has time to fail.
    await page.waitForLoadState('networkidle', { timeout: 15000 }).catch(() => {});
    ligne('statut ' + (reponse ? reponse.status() : 0));
    ligne('titre ' + (await page.title()));
  } finally {
    await b.close();
  }
}

principal().then(
  () => {
    ligne('FIN');
    process.exit(0);
  },
  (e) => {
    ligne('echec ' + e.message);
    process.exit(2);
  },
);
