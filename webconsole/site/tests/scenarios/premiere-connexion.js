// The first super-administrator's first visit: the site's root leads to the
// console's page, where he logs in and finds the users' list.  The page
// allows only its own files and its nonce's script, and no other site may
// frame it.
// Arguments: those of commun.js (--url: the site's root).
'use strict';
const {executer} = require('./commun.js');

executer(async (c) => {
  const p = c.page;
  c.verifier(/\/vn\/administration\/roduruziva\/index\.html(#[A-Za-z]+)?$/.test(p.url()), 'page de la console : ' + p.url());
  c.verifier(await p.isVisible('#onglet_listeUtilisateurs'), 'onglet des utilisateurs');
  c.verifier(await p.isVisible('#page_listeUtilisateurs'), 'page des utilisateurs');
  const entetes = await p.evaluate(async () => {
    const r = await fetch(location.href);
    return [r.headers.get('content-security-policy') || '', r.headers.get('x-frame-options') || ''];
  });
  c.verifier(/^default-src 'self'; script-src 'self' 'nonce-[^']+'; style-src 'self';/.test(entetes[0]), 'politique de contenu : ' + entetes[0]);
  c.verifier(entetes[0].includes("frame-ancestors 'none'") && entetes[1] === 'DENY', 'jamais dans un cadre : ' + entetes.join(' / '));
  await c.capture('premiere-connexion');
});
