// The mail page: the settings shown as the controller keeps them, the
// stored password never shown nor sent back, the settings pointed at the
// test's SMTP server and saved, the test unavailable until they are, then
// run: its success and the exchange's trace as the controller gives it,
// without the password.  What cannot be kept as typed (a delay out of its
// bounds, an address that is none, a sender's name with quotes or angle
// brackets) is refused with its field named; a name that can is kept as
// typed.  A second save without a password keeps the stored
// one: the test still passes.  The fields line up, their hints whole.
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

// A sender's name with what a header must quote, kept as typed.
const CNom = "Vie scolaire & Collège d'Arc — 2ᵉ";

executer(async (c, o) => {
  const p = c.page;
  // What the page sends to be saved.
  const enregistrements = [];
  p.on('request', (r) => {
    if ((r.headers()['content-type'] || '').includes('#SetParametresMessagerie"')) enregistrements.push(r.postData() || '');
  });

  await ouvrirMessagerie(c);
  // One column of fields of one width (numbers narrower), each wide enough
  // for its placeholder.
  const champs = await p.$$eval('.PageMessagerie .Formulaire_Ligne:not(.Formulaire_LigneCase) > .Formulaire_Saisie', (l) =>
    l.map((e) => {
      const r = e.getBoundingClientRect();
      const s = getComputedStyle(e);
      const mesure = document.createElement('canvas').getContext('2d');
      mesure.font = s.font;
      return {id: e.id, nombre: e.type === 'number', gauche: Math.round(r.left), largeur: Math.round(r.width),
              place: mesure.measureText(e.placeholder).width <= e.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight)};
    }));
  c.egal(new Set(champs.map((e) => e.gauche)).size, 1, 'champs alignés : ' + JSON.stringify(champs));
  c.egal(new Set(champs.filter((e) => !e.nombre).map((e) => e.largeur)).size, 1, 'champs de texte d\'une largeur');
  c.verifier(champs.every((e) => e.place), 'textes d\'aide entiers');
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
  await p.fill('#messagerie_expediteur_nom', CNom);
  await p.fill('#messagerie_expediteur_adresse', 'vie@lycee.example');
  await p.fill('#messagerie_expediteur_adresseReponse', 'rep@lycee.example');
  await c.capture('messagerie-saisie');

  // Each wrong value refused, named; the page refuses the delay itself, the
  // controller the rest (HTTP 500); nothing saved.
  for (const [champ, valeur, message, parLeControleur] of [
    ['client_delai', '-5', "Le délai d'attente doit être un nombre entier de 10 à 60 secondes.", false],
    ['client_delai', '', "Le délai d'attente doit être un nombre entier de 10 à 60 secondes.", false],
    ['client_delai', '90', "Le délai d'attente doit être un nombre entier de 10 à 60 secondes.", false],
    ['expediteur_adresse', 'vie.lycee.example', "L'adresse de l'expéditeur « vie.lycee.example » n'est pas une adresse e-mail.", true],
    ['expediteur_adresseReponse', 'rep@', "L'adresse de réponse « rep@ » n'est pas une adresse e-mail.", true],
    ['expediteur_nom', '<b>Collège</b>', "Le nom de l'expéditeur ne peut contenir ni guillemet ni chevron (\", < ou >).", true],
  ]) {
    const avant = await p.inputValue('#messagerie_' + champ);
    if (parLeControleur) {
      c.declarerFaute(/^statut-requete 500 .*\/ParametresMessagerie$/);
      c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    }
    await p.fill('#messagerie_' + champ, valeur);
    await p.click('#messagerie_valider');
    c.egal(await lireFenetre(c), message, champ + ' « ' + valeur + ' » refusé');
    c.egal(await c.texte('#messagerie_etat'), '', 'rien d\'enregistré pour ' + champ);
    await p.fill('#messagerie_' + champ, avant);
  }
  c.verifier(await p.waitForSelector('#attente', {state: 'detached', timeout: 15000}).then(() => true, () => false), 'refus finis');
  enregistrements.length = 0;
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
  c.egal(await p.inputValue('#messagerie_expediteur_nom'), CNom, "nom de l'expéditeur relu tel que saisi");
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
