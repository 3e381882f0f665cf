// The console open while the controller restarts: at its next call the tab
// goes back to the login, saying so, and shows none of the values it could
// no longer read.
//   node redemarrage.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --pret=FILE      written once the console is open
//     --signal=FILE    waited for: the controller restarted
'use strict';
const fs = require('fs');
const {executer} = require('./commun.js');

executer(async (c, o) => {
  const p = c.page;
  c.declarerFautes(/^statut-requete 500 /);
  c.declarerFautes(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  fs.writeFileSync(o.pret, 'pret');
  const debut = Date.now();
  while (!fs.existsSync(o.signal)) {
    if (Date.now() - debut > 120000) throw new Error('the controller never restarted');
    await new Promise((r) => setTimeout(r, 200));
  }
  await p.click('#onglet_securite');
  c.verifier(await c.attendreTexte('#connexion_erreur',
                                   'Votre session a pris fin : le contrôleur a redémarré depuis votre connexion.'),
             'retour à la connexion, redémarrage dit');
  c.verifier(await p.isVisible('#connexion_login'), 'formulaire de connexion');
  c.verifier(!(await p.$('#page_securite')) && !(await p.$('.FenetreMessage_Voile')), 'plus rien de la page');
  await c.capture('redemarrage');
});
