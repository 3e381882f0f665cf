// Loads a page in headless Chromium (Debian's /usr/bin/chromium, driven by
// playwright-core: no browser is downloaded) and reports what a user's
// browser would have shown of it.
// usage: node console-chromium.js URL [AUTHORITY.pem] [--capture=FILE.png]
//          [--evaluer=EXPRESSION]...
// Given the authority, the site's certificate is checked against it and
// the address before Chromium is told to accept that one certificate;
// without it nothing is checked.  The address must be on the loopback.
// Output, one line each: "statut N" (the page's status), "titre T", then
// "erreur-console M (URL)", "erreur-page M", "echec-requete URL M" or
// "statut-requete N URL" for each fault seen until the page settled;
// "script N ETAG PHASE URL" for each script answered (ETAG "-" when the
// answer has none; PHASE "avant" when the browser asked for it before the
// page's load event, "apres" once the page had loaded); "texte T", the
// page's visible text, its lines joined by " | "; "evalue EXPRESSION =
// JSON" for each expression evaluated in the settled page; then "FIN".
// With --capture the page, once settled, is saved there as a PNG
// screenshot.
// The exit status is 0 once the page was reached, 2 otherwise.
'use strict';
const { lancerChromium } = require('./chromium-loopback.js');

const positionnels = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const [adresse, autorite] = positionnels;
const capture = (process.argv.slice(2).find((a) => a.startsWith('--capture=')) || '').slice('--capture='.length);
const expressions = process.argv
  .slice(2)
  .filter((a) => a.startsWith('--evaluer='))
  .map((a) => a.slice('--evaluer='.length));

function ligne(texte) {
  process.stdout.write(texte.replace(/\r?\n/g, ' ') + '\n');
}

async function principal() {
  const b = await lancerChromium(adresse, autorite);
  try {
    const contexte = await b.newContext({ ignoreHTTPSErrors: !autorite });
    const page = await contexte.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') ligne('erreur-console ' + m.text() + ' (' + (m.location().url || '') + ')');
    });
    page.on('pageerror', (e) => ligne('erreur-page ' + e.message));
    page.on('requestfailed', (r) => ligne('echec-requete ' + r.url() + ' ' + (r.failure() || {}).errorText));
    const scripts = [];
    page.on('response', (r) => {
      if (r.status() >= 400) ligne('statut-requete ' + r.status() + ' ' + r.url());
      if (r.request().resourceType() === 'script') scripts.push([r.status(), r.headers()['etag'] || '-', r.url()]);
    });
    const reponse = await page.goto(adresse, { waitUntil: 'load', timeout: 60000 });
    // What the page's scripts start once loaded has time to fail.
    await page.waitForLoadState('networkidle', { timeout: 15000 }).catch(() => {});
    ligne('statut ' + (reponse ? reponse.status() : 0));
    ligne('titre ' + (await page.title()));
    // When each script was asked for, by the page's own clock: before its
    // load event started or once it had.
    const phases = new Map(
      await page.evaluate(() => {
        const chargement = performance.getEntriesByType('navigation')[0].loadEventStart;
        return performance
          .getEntriesByType('resource')
          .map((e) => [e.name, chargement > 0 && e.startTime >= chargement ? 'apres' : 'avant']);
      }),
    );
    for (const [statut, etag, url] of scripts) ligne('script ' + statut + ' ' + etag + ' ' + (phases.get(url) || '?') + ' ' + url);
    const texte = await page.evaluate(() => (document.body ? document.body.innerText : ''));
    ligne('texte ' + texte.split(/\r?\n/).map((l) => l.trim()).filter((l) => l).join(' | '));
    for (const e of expressions) {
      const valeur = await page.evaluate('JSON.stringify(' + e + ')').catch((erreur) => 'exception ' + erreur.message);
      ligne('evalue ' + e + ' = ' + valeur);
    }
    if (capture) await page.screenshot({ path: capture, fullPage: true });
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
