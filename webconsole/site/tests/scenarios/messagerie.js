// The mail page: the settings shown as the controller keeps them, the
// stored password never shown nor sent back, the settings pointed at the
// test's SMTP server and saved, the test unavailable until they are, then
// run: its success and the exchange's trace as the controller gives it,
// without the password.  A second save without a password keeps the stored
// one: the test still passes.
// Arguments: those of commun.js, --port (the SMTP server's), --identifiant
// and --motDePasseSmtp (its account), --ancienMotDePasse (the password the
// test seeded with the former settings).
'use strict';
const {executer} = require('./commun.js');

async function ouvrirMessagerie(c) {
  await c.page.click('#onglet_messagerie');
  await c.page.waitForSelector('#messagerie_serveur_nomServeur', {timeout: 15000});
  await c.page.waitForSelector('#attente', {state: 'detached', timeout: 15000});
}

// The text of the open message window, closed after.
async function lireFenetre(c) {
  await c.page.waitForSelector('.FenetreMessage', {timeout: 30000});
  const texte = (await c.page.$$eval('.FenetreMessage .Cadre_Corps > p', (l) => l.map((e) => e.textContent))).join('\n');
  await c.page.click('#fenetre_fermer');
  return texte;
}

executer(async (c, o) => {
  const p = c.page;
  // What the page sends to be saved.
  const enregistrements = [];
  p.on('request', (r) => {
    if ((r.headers()['content-type'] || '').includes('#SetParametresMessagerie"')) enregistrements.push(r.postData() || '');
  });

  await ouvrirMessagerie(c);
  c.egal(await c.texte('.ZonePage .Cadre_Titre'), 'Paramètres e-mail', 'bandeau');
  // The former settings the test seeded; their password stays unseen.
  c.egal(await p.inputValue('#messagerie_serveur_nomServeur'), 'smtp.ancien.example', 'serveur lu');
  c.egal(await p.inputValue('#messagerie_serveur_port'), '25', 'port lu');
  c.egal(await p.inputValue('#messagerie_client_motDePasse'), '', 'mot de passe jamais affiche');
  const html = await p.content();
  c.verifier(!html.includes(o.ancienMotDePasse), 'mot de passe absent de la page');
  c.verifier(!(await p.isDisabled('#messagerie_tester')), 'test possible sur les parametres enregistres');

  // A missing field is named before anything is sent.
  await p.fill('#messagerie_serveur_nomServeur', '');
  c.verifier(await p.isDisabled('#messagerie_tester'), 'pas de test avant enregistrement');
  await p.click('#messagerie_valider');
  c.egal(await lireFenetre(c), 'Vous devez spécifier le nom ou l\'adresse IP du serveur SMTP.', 'serveur obligatoire');
  c.egal(enregistrements.length, 0, 'rien envoye');

  await p.fill('#messagerie_serveur_nomServeur', '127.0.0.1');
  await p.fill('#messagerie_serveur_port', o.port);
  await p.fill('#messagerie_client_delai', '20');
  await p.check('#messagerie_client_chiffrement');
  await p.check('#messagerie_client_modeTLS_0');
  await p.check('#messagerie_client_authentification');
  await p.fill('#messagerie_client_identifiant', o.identifiant);
  await p.fill('#messagerie_client_motDePasse', o.motDePasseSmtp);
  await p.fill('#messagerie_expediteur_nom', 'Vie scolaire');
  await p.fill('#messagerie_expediteur_adresse', 'vie@lycee.example');
  await p.fill('#messagerie_expediteur_adresseReponse', 'rep@lycee.example');
  await c.capture('messagerie-saisie');
  await p.click('#messagerie_valider');
  c.verifier(await c.attendreTexte('#messagerie_etat', 'ont été enregistrés'), 'enregistres');
  c.egal(await p.inputValue('#messagerie_client_motDePasse'), '', 'mot de passe efface apres enregistrement');
  c.verifier(!(await p.isDisabled('#messagerie_tester')), 'test possible apres enregistrement');

  await p.click('#messagerie_tester');
  c.egal(await lireFenetre(c), 'La communication a été établie avec succès.', 'test reussi');
  const trace = await c.texte('#messagerie_trace');
  c.verifier(trace.split('\n').length > 3, 'trace de ' + trace.split('\n').length + ' lignes');
  c.verifier(trace.includes('EHLO'), 'trace du dialogue');
  // The text as the page holds it, untrimmed: no byte-order mark first.
  const brute = await p.$eval('#messagerie_trace', (e) => e.textContent || e.value || '');
  c.verifier(brute.length > 0 && brute.charCodeAt(0) !== 0xfeff, 'trace sans marque d\'ordre des octets');
  const plain = Buffer.from('\0' + o.identifiant + '\0' + o.motDePasseSmtp, 'utf8').toString('base64');
  const login = Buffer.from(o.motDePasseSmtp, 'utf8').toString('base64');
  c.verifier(!trace.includes(o.motDePasseSmtp) && !trace.includes(plain) && !trace.includes(login), 'trace sans le mot de passe');
  await c.capture('messagerie');

  // Read back after a reload; saved again without typing the password.
  await p.reload({waitUntil: 'load'});
  c.verifier(await c.attendreConsole(), 'console rechargee');
  await ouvrirMessagerie(c);
  c.egal(await p.inputValue('#messagerie_serveur_port'), o.port, 'port relu');
  c.egal(await p.inputValue('#messagerie_client_delai'), '20', 'delai relu');
  c.egal(await p.inputValue('#messagerie_client_identifiant'), o.identifiant, 'identifiant relu');
  c.egal(await p.inputValue('#messagerie_expediteur_adresse'), 'vie@lycee.example', 'expediteur relu');
  c.verifier(await p.isChecked('#messagerie_client_authentification'), 'authentification relue');
  c.egal(await p.inputValue('#messagerie_client_motDePasse'), '', 'mot de passe toujours vide');
  await p.fill('#messagerie_client_delai', '25');
  await p.click('#messagerie_valider');
  c.verifier(await c.attendreTexte('#messagerie_etat', 'ont été enregistrés'), 'reenregistres');
  await p.click('#messagerie_tester');
  c.egal(await lireFenetre(c), 'La communication a été établie avec succès.', 'test reussi avec le mot de passe garde');

  c.egal(enregistrements.length, 2, 'deux enregistrements');
  const motDePasse = (corps) => {
    const m = /<ns:MotDePasse[^>]*>([^<]*)<\/ns:MotDePasse>|<ns:MotDePasse[^>]*\/>/.exec(corps);
    return m ? m[1] || '' : null;
  };
  c.egal(motDePasse(enregistrements[0]), o.motDePasseSmtp, 'mot de passe saisi envoye');
  c.egal(motDePasse(enregistrements[1]), '', 'aucun mot de passe renvoye');
});
