// What every scenario of the console's pages shares: Debian's Chromium
// driven by playwright-core (from tests/peers, no browser downloaded) on the
// controller's HTTPS site, whose certificate is checked against the test's
// authority before Chromium is told to accept that one certificate; the
// login made; every console error, page error, failed request and HTTP
// status >= 400 recorded; screenshots kept.
//
//   const {arguments_, ouvrirConsole} = require('./commun.js');
//   ouvrirConsole(arguments_()).then(async (c) => {
//     await c.page.click('#onglet_securite');
//     c.verifier(await c.page.isVisible('#page_securite'), 'page shown');
//     await c.capture('securite');
//     await c.terminer();
//   });
//
// Output, one line each: "ok WHAT" for each check passed, "capture FILE",
// "echec WHAT" for a failed check or an undeclared fault, then "FIN".  The
// exit status is 0 when nothing failed, 1 otherwise.
'use strict';
const path = require('path');

const racine = path.resolve(__dirname, '..', '..', '..', '..');
const {lancerChromium} = require(path.join(racine, 'tests', 'peers', 'chromium-loopback.js'));

function ligne(texte) {
  process.stdout.write(String(texte).replace(/\r?\n/g, ' ') + '\n');
}

// The "--name=value" arguments as an object.
function arguments_() {
  const r = {};
  for (const a of process.argv.slice(2)) {
    const m = /^--([^=]+)=([\s\S]*)$/.exec(a);
    if (m) r[m[1]] = m[2];
  }
  return r;
}

class Console {
  constructor(navigateur, page, options) {
    this.navigateur = navigateur;
    this.page = page;
    this.options = options;
    this.fautes = [];
    this.attendues = [];
    this.attenduesToutes = [];
    this.echecs = 0;
  }

  // A fault the scenario expects (a refused login answers 500): the first
  // recorded fault matching AMotif is not one.
  declarerFaute(AMotif) {
    this.attendues.push(AMotif);
  }

  // Faults the scenario expects in any number (a page whose session the
  // controller ended: each of its calls then answers 500).
  declarerFautes(AMotif) {
    this.attenduesToutes.push(AMotif);
  }

  verifier(ACondition, AQuoi) {
    if (ACondition) {
      ligne('ok ' + AQuoi);
    } else {
      ligne('echec ' + AQuoi);
      this.echecs++;
    }
    return !!ACondition;
  }

  egal(AObtenu, AAttendu, AQuoi) {
    return this.verifier(AObtenu === AAttendu, AQuoi + (AObtenu === AAttendu ? '' : ': "' + AObtenu + '" au lieu de "' + AAttendu + '"'));
  }

  // The visible text of an element ('' when absent).
  async texte(ASelecteur) {
    const e = await this.page.$(ASelecteur);
    return e ? ((await e.innerText()) || '').trim() : '';
  }

  // Waits until the element's text contains ATexte (or is not empty);
  // false after the timeout.
  async attendreTexte(ASelecteur, ATexte, ADelai = 15000) {
    try {
      await this.page.waitForFunction(
        ([s, t]) => {
          const e = document.querySelector(s);
          const v = e ? (e.innerText || e.textContent || '').trim() : '';
          return t === undefined || t === null ? v !== '' : v.includes(t);
        },
        [ASelecteur, ATexte],
        {timeout: ADelai},
      );
      return true;
    } catch (e) {
      return false;
    }
  }

  async capture(ANom) {
    const fichier = path.join(this.options.captures || '.', 'console-' + ANom + '.png');
    await this.page.screenshot({path: fichier, fullPage: true});
    ligne('capture ' + fichier);
  }

  // The browser's tab APage (this page by default) hidden, then shown again
  // as when the administrator comes back to it: headless Chromium keeps
  // every tab visible, so the page is told as the browser tells it.
  async revenirSurOnglet(APage) {
    await (APage || this.page).evaluate(() => {
      for (const etat of ['hidden', 'visible']) {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => etat});
        document.dispatchEvent(new Event('visibilitychange'));
      }
    });
  }

  // Logs in with the login and password given (the options' by default).
  async seConnecter(ALogin, AMotDePasse) {
    await this.page.waitForSelector('#connexion_login', {timeout: 30000});
    await this.page.fill('#connexion_login', ALogin === undefined ? this.options.login : ALogin);
    await this.page.fill('#connexion_motDePasse', AMotDePasse === undefined ? this.options.motDePasse : AMotDePasse);
    await this.page.click('#connexion_valider');
  }

  // The window a login with a temporary password opens: the new password
  // typed twice and given.  False when the window did not come.
  async personnaliserMotDePasse(ANouveau) {
    const venue = await this.page.waitForSelector('#personnalisationMdp_motDePasse', {timeout: 15000}).then(() => true, () => false);
    if (!venue) return false;
    await this.page.fill('#personnalisationMdp_motDePasse', ANouveau);
    await this.page.fill('#personnalisationMdp_confirmation', ANouveau);
    await this.page.click('#personnalisationMdp_valider');
    return true;
  }

  // The console after the login: the header's state read, the first tab
  // shown.
  async attendreConsole() {
    if (!(await this.attendreTexte('#entete_etat'))) return false;
    return this.page.waitForSelector('.ZonePage .Cadre_Corps', {timeout: 30000}).then(() => true, () => false);
  }

  // Fails the scenario on a failed check or an undeclared fault; closes the
  // browser and ends the process.
  async terminer() {
    await this.page.waitForLoadState('networkidle', {timeout: 5000}).catch(() => {});
    const attendues = this.attendues.slice();
    for (const f of this.fautes) {
      const i = attendues.findIndex((m) => m.test(f));
      if (i >= 0) {
        attendues.splice(i, 1);
        ligne('faute-attendue ' + f);
      } else if (this.attenduesToutes.some((m) => m.test(f))) {
        ligne('faute-attendue ' + f);
      } else {
        ligne('echec ' + f);
        this.echecs++;
      }
    }
    await this.navigateur.close();
    ligne('FIN');
    process.exit(this.echecs === 0 ? 0 : 1);
  }
}

// Another tab of the same browser on the console, its faults recorded as
// the first one's, logged in with that login (a temporary password replaced
// by ANouveau); false when the console did not open.
Console.prototype.ouvrirOnglet = async function (ALogin, AMotDePasse, ANouveau) {
  const p = await this.page.context().newPage();
  p.on('pageerror', (e) => this.fautes.push('erreur-page ' + e.message));
  p.on('console', (m) => {
    if (m.type() === 'error') this.fautes.push('erreur-console ' + m.text() + ' (' + (m.location().url || '') + ')');
  });
  p.on('response', (r) => {
    if (r.status() >= 400) this.fautes.push('statut-requete ' + r.status() + ' ' + r.url());
  });
  await p.goto(this.options.url, {waitUntil: 'load', timeout: 60000});
  await p.waitForSelector('#connexion_login', {timeout: 30000});
  await p.fill('#connexion_login', ALogin);
  await p.fill('#connexion_motDePasse', AMotDePasse);
  await p.click('#connexion_valider');
  if (ANouveau) {
    await p.waitForSelector('#personnalisationMdp_motDePasse', {timeout: 15000});
    await p.fill('#personnalisationMdp_motDePasse', ANouveau);
    await p.fill('#personnalisationMdp_confirmation', ANouveau);
    await p.click('#personnalisationMdp_valider');
  }
  const ouverte = await p.waitForSelector('.ZonePage .Cadre_Corps', {timeout: 30000}).then(() => true, () => false);
  return ouverte ? p : null;
};

// Chromium on the console's page, logged in unless AOptions.connecter is
// false.  AOptions: url, autorite, login, motDePasse, captures.
async function ouvrirConsole(AOptions) {
  if (!AOptions.autorite) throw new Error('the site\'s authority is needed to check its certificate');
  const navigateur = await lancerChromium(AOptions.url, AOptions.autorite);
  const contexte = await navigateur.newContext({acceptDownloads: true, viewport: {width: 1280, height: 900}});
  const page = await contexte.newPage();
  const c = new Console(navigateur, page, AOptions);
  page.on('console', (m) => {
    if (m.type() === 'error') c.fautes.push('erreur-console ' + m.text() + ' (' + (m.location().url || '') + ')');
  });
  page.on('pageerror', (e) => c.fautes.push('erreur-page ' + e.message));
  page.on('requestfailed', (r) => c.fautes.push('echec-requete ' + r.url() + ' ' + (r.failure() || {}).errorText));
  page.on('response', (r) => {
    if (r.status() >= 400) c.fautes.push('statut-requete ' + r.status() + ' ' + r.url());
  });
  const reponse = await page.goto(AOptions.url, {waitUntil: 'load', timeout: 60000});
  c.egal(reponse ? reponse.status() : 0, 200, 'page');
  if (AOptions.connecter !== false) {
    await c.seConnecter();
    c.verifier(await c.attendreConsole(), 'connexion');
  }
  return c;
}

// Runs AScenario(console) and ends the process, a thrown error failing it.
function executer(AScenario, AOptions) {
  const options = Object.assign(arguments_(), AOptions || {});
  let c = null;
  ouvrirConsole(options)
    .then((console_) => {
      c = console_;
      return AScenario(c, options);
    })
    .then(
      () => c.terminer(),
      async (e) => {
        ligne('echec ' + (e && e.stack ? e.stack : e));
        if (c) {
          await c.capture('echec-' + path.basename(process.argv[1], '.js')).catch(() => {});
          c.echecs++;
          await c.terminer();
        }
        ligne('FIN');
        process.exit(1);
      },
    );
}

module.exports = {arguments_, ouvrirConsole, executer, ligne};
