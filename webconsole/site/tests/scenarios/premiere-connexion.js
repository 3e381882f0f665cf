// The first super-administrator's first visit: the site's root leads to the
// console's page, where he logs in and finds the users' list.
// Arguments: those of commun.js (--url: the site's root).
'use strict';
const {executer} = require('./commun.js');

executer(async (c) => {
  const p = c.page;
  c.verifier(/\/vn\/administration\/roduruziva\/index\.html$/.test(p.url()), 'page de la console : ' + p.url());
  c.verifier(await p.isVisible('#onglet_listeUtilisateurs'), 'onglet des utilisateurs');
  c.verifier(await p.isVisible('#page_listeUtilisateurs'), 'page des utilisateurs');
  await c.capture('premiere-connexion');
});
