// "Tester les paramètres" against a server that wants a login: the saved
// settings without one are refused by the server when it is offered the
// sender, as a sending would be, and the page says why; with the account's
// login and password the test passes.
//   node messagerie-essai.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --identifiant=LOGIN --motDePasseSmtp=TEXT   the server's account
'use strict';
const {executer} = require('./commun.js');

async function tester(c) {
  await c.page.click('#messagerie_tester');
  await c.page.waitForSelector('.FenetreMessage', {timeout: 30000});
  const texte = (await c.page.$$eval('.FenetreMessage .Cadre_Corps > p', (l) => l.map((e) => e.textContent))).join('\n');
  return texte;
}

executer(async (c, o) => {
  const p = c.page;
  await p.click('#onglet_messagerie');
  await p.waitForSelector('#messagerie_serveur_nomServeur', {timeout: 15000});
  await p.waitForSelector('#attente', {state: 'detached', timeout: 15000});
  c.verifier(!(await p.isChecked('#messagerie_client_authentification')), 'sans authentification');

  const refus = await tester(c);
  c.verifier(refus.startsWith('La communication avec le serveur SMTP a échoué.'), 'test échoué : ' + refus);
  c.verifier(refus.includes("n'accepte d'e-mail de « vie@lycee.example » qu'après une authentification"), 'la cause dite');
  c.verifier(refus.includes('530'), 'la réponse du serveur citée');
  c.verifier((await c.texte('#messagerie_etat')).includes('après une authentification'), 'la cause sous les boutons');
  await c.capture('messagerie-essai-refuse');
  await p.click('#fenetre_fermer');
  c.verifier((await c.texte('#messagerie_trace')).includes('MAIL FROM'), "la trace jusqu'à l'expéditeur");

  await p.check('#messagerie_client_authentification');
  await p.fill('#messagerie_client_identifiant', o.identifiant);
  await p.fill('#messagerie_client_motDePasse', o.motDePasseSmtp);
  await p.click('#messagerie_valider');
  c.verifier(await c.attendreTexte('#messagerie_etat', 'ont été enregistrés'), 'enregistrés');
  c.egal(await tester(c), 'La communication a été établie avec succès.', 'test réussi avec l’authentification');
  await p.click('#fenetre_fermer');
  const trace = await c.texte('#messagerie_trace');
  c.verifier(trace.includes('AUTH') && trace.includes('MAIL FROM') && trace.includes('RSET'), 'authentifié, expéditeur accepté puis oublié');
});
