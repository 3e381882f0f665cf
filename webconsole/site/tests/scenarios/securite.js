// The security page: the password rules shown as the controller keeps them,
// changed and read back after a reload, a change the controller refuses
// said with its message and undone on the page; the level of control and
// its details, address blocks added (an invalid one refused, a long paste
// quoted short in a window titled by its page) and removed,
// the mode swapping the forbidden list for the controlled one and back, the
// recent connections and the release of the suspended addresses.
// Arguments: those of commun.js; the test seeds a policy of --taille
// characters with the options --options, a privileged block --bloc and the
// level 3, and reaches the controller's TCP port from the station --poste.
'use strict';
const {executer} = require('./commun.js');

// The controller's refusal of a request: HTTP 500 and the browser's report.
function declarerRefus(c, AService) {
  c.declarerFaute(new RegExp('^statut-requete 500 .*/' + AService + '$'));
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
}

async function ouvrirSecurite(c) {
  await c.page.click('#onglet_securite');
  await c.page.waitForSelector('#reglesMDP_apercu li', {timeout: 15000});
  await c.page.waitForSelector('#blocs_privilegiees .PageSecurite_Bloc, #blocs_privilegiees .PageSecurite_Vide', {
    timeout: 15000,
  });
}

// The text of the open message window, closed after.
async function lireFenetre(c) {
  await c.page.waitForSelector('.FenetreMessage', {timeout: 15000});
  const texte = (await c.page.$$eval('.FenetreMessage .Cadre_Corps > p', (l) => l.map((e) => e.textContent))).join('\n');
  await c.page.click('#fenetre_fermer');
  return texte;
}

async function blocs(c, AListe) {
  return c.page.$$eval('#' + AListe + ' .PageSecurite_Bloc', (l) => l.map((e) => e.dataset.bloc));
}

executer(async (c, o) => {
  const p = c.page;
  await ouvrirSecurite(c);
  c.egal(await c.texte('.ZonePage .Cadre_Titre'), 'Sécurité des connexions', 'bandeau');
  c.egal(await c.texte('#securite_reglesMDP h3'), 'Règles de sécurité des mots de passe', 'titre des regles');

  // The policy the test seeded.
  const options = Number(o.options);
  c.egal(await p.inputValue('#reglesMDP_taille'), o.taille, 'taille lue');
  const cases = {lettre: 1, chiffre: 2, special: 4, majMin: 8};
  for (const [nom, bit] of Object.entries(cases))
    c.egal(await p.isChecked('#reglesMDP_' + nom), (options & bit) !== 0, 'option ' + nom + ' lue');
  let apercu = await c.texte('#reglesMDP_apercu');
  c.verifier(apercu.includes('contenir au moins ' + o.taille + ' caractères'), 'apercu de la taille : ' + apercu);
  // The identifier check has no box, yet the rules say it.
  c.verifier(apercu.includes("être différent de l'identifiant"), "apercu de l'identifiant : " + apercu);

  // Sizes the controller refuses (no password field takes 1000 characters):
  // the bounds said, the page back to what it keeps.
  for (const taille of ['1000', '33', '0', '-3', '11']) {
    declarerRefus(c, 'GestionUtilisateurs');
    await p.fill('#reglesMDP_taille', taille);
    await p.click('#reglesMDP_valider');
    const refus = await lireFenetre(c);
    c.verifier(refus.includes('doit être un nombre de 12 à 32 caractères'), 'refus de ' + taille + ' : ' + refus);
    await c.attendreTexte('#reglesMDP_apercu', 'contenir au moins ' + o.taille + ' ');
    c.egal(await p.inputValue('#reglesMDP_taille'), o.taille, 'taille gardee après ' + taille);
  }

  // The spinner stops at the smallest size the controller takes.
  await p.fill('#reglesMDP_taille', '12');
  await p.press('#reglesMDP_taille', 'ArrowDown');
  c.egal(await p.inputValue('#reglesMDP_taille'), '12', 'pas de taille sous 12 au clavier');

  // Accepted: read back after a reload.
  await p.fill('#reglesMDP_taille', '14');
  await p.check('#reglesMDP_majMin');
  apercu = await c.texte('#reglesMDP_apercu');
  c.verifier(apercu.includes('mélanger des minuscules et des majuscules'), 'apercu du melange : ' + apercu);
  // The page saves, then reads the rules back: the reload waits for that
  // reading, which it would otherwise cut short.
  const relu = p.waitForEvent('requestfinished', (r) =>
    r.url().endsWith('/GestionUtilisateurs') && (r.postData() || '').includes('GetOptionSaisieMotDePasse'));
  await p.click('#reglesMDP_valider');
  await relu;
  await c.attendreTexte('#reglesMDP_apercu', 'contenir au moins 14 caractères');
  await c.capture('securite-regles');
  await p.reload({waitUntil: 'load'});
  c.verifier(await c.attendreConsole(), 'console rechargee');
  await ouvrirSecurite(c);
  c.egal(await p.inputValue('#reglesMDP_taille'), '14', 'taille relue');
  c.verifier(await p.isChecked('#reglesMDP_majMin'), 'melange relu');

  // The level the test seeded, then the highest.
  c.verifier(await p.isChecked('#securite_niveau_2'), 'niveau 3 lu');
  // The blocking of an address over TCP by the level, and the suspension of
  // a login that every level applies, as the controller applies them.
  const detail = await c.texte('#securite_detailNiveau');
  c.verifier(detail.includes("des programmes Varnelle connectés en TCP (1 minute de blocage de l'adresse IP après 3 essais)"),
             'detail du niveau 3 : ' + detail);
  // The login suspension is this site's as well: its own words say so.
  c.verifier(detail.includes('sur le site du contrôleur comme depuis les programmes, un identifiant est suspendu'), 'suspension sur ce site : ' + detail);
  c.verifier(detail.includes('un identifiant est suspendu 15 minutes sur une adresse IP après 3 échecs depuis celle-ci'),
             'suspension des identifiants : ' + detail);
  c.verifier(detail.includes("au-delà de 30 échecs toutes adresses confondues, il n'accepte plus qu'un essai toutes les 30 secondes"),
             'ralentissement des identifiants : ' + detail);
  c.egal(await c.texte('#connexions_periode'), 'Dernières connexions TCP (30 dernières minutes)', 'periode du niveau 3');
  await p.check('#securite_niveau_3');
  c.verifier(await c.attendreTexte('#securite_detailNiveau', "(5 minutes de blocage de l'adresse IP après 3 essais)"), 'detail du niveau 4');
  c.verifier((await c.texte('#securite_detailNiveau')).includes('un identifiant est suspendu 15 minutes'), 'suspension au niveau 4');
  c.verifier(await c.attendreTexte('#connexions_periode', '10 dernières minutes'), 'periode du niveau 4');

  // The blocks: the seeded privileged one; every other address controlled
  // by the level (the controller's default), a forbidden block added, an
  // invalid one refused with the controller's message.
  c.egal((await blocs(c, 'blocs_privilegiees')).join(' '), o.bloc, 'bloc privilegie lu');
  c.egal(await c.texte('#blocs_controleesOuInterdites h4'), 'Adresses interdites', 'liste des interdites');
  c.verifier((await c.texte('#securite_mode legend')).startsWith('Toutes les adresses sont soumises'), 'explication du mode');
  await p.fill('#blocs_controleesOuInterdites_saisie', '192.168.1.0/24');
  await p.click('#blocs_controleesOuInterdites_ajouter');
  await p.waitForSelector('#blocs_controleesOuInterdites [data-bloc="192.168.1.0/24"]', {timeout: 15000});
  c.egal(await c.texte('#securite_etatAdresses'), 'Le bloc « 192.168.1.0/24 » a été ajouté.', 'ajout dit');
  // Every address privileged or forbidden: asked first, nothing kept when
  // refused.
  for (const [liste, question] of [
    ['blocs_privilegiees', 'plus aucune ne sera contrôlée'],
    ['blocs_controleesOuInterdites', 'plus aucun poste, hors des adresses privilégiées, ne pourra se connecter'],
  ]) {
    await p.fill('#' + liste + '_saisie', '0.0.0.0/0');
    await p.click('#' + liste + '_ajouter');
    c.verifier(await c.attendreTexte('.FenetreConfirmation', question), liste + ' : toutes les adresses, question posée');
    await p.click('#fenetre_annuler');
    c.verifier(!(await p.$('#' + liste + ' [data-bloc="0.0.0.0/0"]')), liste + ' : rien ajouté sans accord');
    await p.fill('#' + liste + '_saisie', '');
  }
  declarerRefus(c, 'ParametresSecurite');
  await p.fill('#blocs_controleesOuInterdites_saisie', '192.168.0.0/33');
  await p.click('#blocs_controleesOuInterdites_ajouter');
  c.egal(await lireFenetre(c), '"192.168.0.0/33" n\'est pas un bloc d\'adresses IP valide.', 'bloc invalide refuse');
  c.egal(await p.inputValue('#blocs_controleesOuInterdites_saisie'), '192.168.0.0/33', 'saisie gardee');
  // Ten thousand characters pasted: cut to what a block can be, so the
  // refusal quotes no more; the window is titled by its page.
  declarerRefus(c, 'ParametresSecurite');
  await p.fill('#blocs_controleesOuInterdites_saisie', '1'.repeat(10000));
  await p.click('#blocs_controleesOuInterdites_ajouter');
  await p.waitForSelector('.FenetreErreur', {timeout: 15000});
  c.egal(await c.texte('.FenetreErreur .Cadre_Titre'), 'Sécurité des connexions', 'fenêtre titrée par sa page');
  const refusLong = await lireFenetre(c);
  c.verifier(refusLong.length < 120 && refusLong.endsWith("n'est pas un bloc d'adresses IP valide."), 'refus cité court : ' + refusLong.length);
  await p.fill('#blocs_controleesOuInterdites_saisie', '');

  // The privileged block removed once confirmed.
  await p.click('#blocs_privilegiees [data-bloc="' + o.bloc + '"] button');
  await p.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  c.egal(await c.texte('.FenetreConfirmation p'), 'Confirmez-vous la suppression de ' + o.bloc + ' ?', 'confirmation');
  await p.click('#fenetre_valider');
  await p.waitForSelector('#blocs_privilegiees .PageSecurite_Vide', {timeout: 15000});
  c.egal(await c.texte('#securite_etatAdresses'), 'Le bloc « ' + o.bloc + ' » a été retiré.', 'retrait dit');
  await c.capture('securite-adresses');

  // Forbidding every address shows the controlled list in place of the
  // forbidden one, which the controller keeps for the way back.
  // Asked first: refused, nothing changes.
  await p.check('#securite_mode_0');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', 'Interdire toutes les adresses : seuls les postes'), 'question avant de tout interdire');
  await p.click('#fenetre_annuler');
  c.verifier(await p.waitForSelector('#securite_mode_1:checked', {timeout: 15000}).then(() => true, () => false), 'mode inchangé sans accord');
  c.egal(await c.texte('#blocs_controleesOuInterdites h4'), 'Adresses interdites', 'toujours les interdites');
  await p.check('#securite_mode_0');
  await p.click('#fenetre_valider');
  c.verifier(await c.attendreTexte('#blocs_controleesOuInterdites h4', 'Adresses contrôlées'), 'liste des controlees');
  c.egal(await c.texte('#securite_etatAdresses'), 'Mode enregistré : Interdire toutes les adresses.', 'mode dit');
  c.egal((await blocs(c, 'blocs_controleesOuInterdites')).length, 0, 'aucune controlee');
  c.verifier((await c.texte('#securite_mode legend')).startsWith('Toutes les adresses sont interdites'), 'explication du mode interdire');
  await p.check('#securite_mode_1');
  c.verifier(await c.attendreTexte('#blocs_controleesOuInterdites h4', 'Adresses interdites'), 'retour aux interdites');
  c.egal((await blocs(c, 'blocs_controleesOuInterdites')).join(' '), '192.168.1.0/24', 'bloc interdit garde');

  // The filtering of applications opens the servers' list and its bans.
  c.verifier(await p.isDisabled('#interdictions_client'), 'interdictions fermees sans filtrage');
  await p.check('#securite_filtrage');
  await p.waitForFunction(() => !document.querySelector('#interdictions_client').disabled, null, {timeout: 15000});
  await p.check('#interdictions_client');
  await p.waitForFunction(() => document.querySelector('#interdictions_client').checked, null, {timeout: 15000});

  // The recent connections and the release of the suspended addresses.
  c.egal(
    (await p.$$eval('#connexions th', (l) => l.map((e) => e.textContent + '|' + e.title))).join(' '),
    "Heure| IP|Adresse IP État|S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur " +
      'Nb. sus.|Nombre de suspensions',
    'colonnes des connexions',
  );
  const lignes = await p.$$eval('#connexions tbody tr', (l) => l.map((tr) => Array.from(tr.cells).map((td) => td.textContent)));
  c.verifier(lignes.some((l) => l[1] === o.poste && /^\d\d:\d\d:\d\d$/.test(l[0])), 'poste connecte : ' + JSON.stringify(lignes));
  await p.click('#connexions_commandes_debloquer');
  await p.waitForSelector('#attente', {state: 'detached', timeout: 15000});
  c.verifier(await c.attendreTexte('#connexions_etat', 'Les adresses IP suspendues ont été débloquées.'), 'déblocage dit');
  c.verifier((await c.texte('#connexions_etat')).includes('(15 minutes) ou jusqu'), 'la fin de la suspension d’un identifiant dite');
  await c.capture('securite');
});
