// The console open in two tabs of the same browser, each with its own
// session: a user deleted in one while his record is being edited in the
// other is said to exist no more when the record is saved (nothing lost
// without a word); a user disabled in one is shown so by the other once the
// administrator comes back to it; the controller put into service from one
// is shown so by the other once it is used again (a change of tab).
//   node deux-onglets.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --utilisateur=LOGIN       the user deleted
//     --nomUtilisateur=NAME     his name as the list gives it
//     --motDePasseSPR=P         the password the SPR user is given when the
//                               controller is put into service
//     --autre=LOGIN             a user (named Anne Autre) edited in both tabs:
//                               the later save says what the other changed
'use strict';
const {executer} = require('./commun.js');

const CLigne = (ALogin) => `#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${ALogin}"))`;

executer(async (c, o) => {
  const a = c.page;
  await a.waitForSelector(CLigne(o.utilisateur), {timeout: 30000});
  // The second tab, logged in on its own.
  const b = await a.context().newPage();
  b.on('pageerror', (e) => c.fautes.push('erreur-page ' + e.message));
  await b.goto(o.url, {waitUntil: 'load', timeout: 60000});
  await b.waitForSelector('#connexion_login', {timeout: 30000});
  await b.fill('#connexion_login', o.login);
  await b.fill('#connexion_motDePasse', o.motDePasse);
  await b.click('#connexion_valider');
  await b.waitForSelector(CLigne(o.utilisateur), {timeout: 30000});

  // Tab A edits the other user's first name while tab B renames him.
  const ouvrirFiche = async (APage, ALogin) => {
    await APage.dblclick(CLigne(ALogin) + ' td.Tableau_Nom');
    await APage.waitForSelector('#ficheUtilisateur_nom', {timeout: 15000});
  };
  const enregistrerDansB = async (AChamp, AValeur) => {
    await b.reload({waitUntil: 'load'});
    await b.waitForSelector(CLigne(o.autre), {timeout: 30000});
    await ouvrirFiche(b, o.autre);
    await b.fill('#ficheUtilisateur_' + AChamp, AValeur);
    await b.click('#ficheUtilisateur_valider');
    await b.waitForSelector('#ficheUtilisateur', {state: 'detached', timeout: 15000});
  };
  for (const garder of [false, true]) {
    await ouvrirFiche(a, o.autre);
    await a.fill('#ficheUtilisateur_prenom', garder ? 'Annie' : 'Anna');
    await enregistrerDansB('nom', garder ? 'Durand' : 'Dupont');
    await a.click('#ficheUtilisateur_valider');
    c.verifier(await c.attendreTexte('.FenetreConfirmation', "a été modifié depuis l'ouverture de sa fiche"), 'modification de l’autre onglet dite');
    const texte = await c.texte('.FenetreConfirmation');
    const [avant, apres] = garder ? ['Dupont', 'Durand'] : ['Autre', 'Dupont'];
    c.verifier(texte.includes(`Nom : « ${avant} » est devenu « ${apres} »`), 'ce qui a changé : ' + texte);
    await c.capture(garder ? 'deux-onglets-modifie-garde' : 'deux-onglets-modifie');
    await a.click(garder ? '#fenetre_valider' : '#fenetre_annuler');
    await a.waitForSelector('#ficheUtilisateur', {state: 'detached', timeout: 15000});
    // Refused: nothing of tab A; kept: tab A's first name beside tab B's name.
    const attendu = garder ? ['Durand', 'Annie'] : ['Dupont', 'Anne'];
    c.verifier(await a.waitForSelector(CLigne(o.autre) + ` td.Tableau_Nom:text-is("${attendu[0]}")`, {timeout: 15000}).then(() => true, () => false),
               'nom de l’autre onglet gardé : ' + attendu[0]);
    c.egal(await c.texte(CLigne(o.autre) + ' td.Tableau_Prenom'), attendu[1], 'prénom ' + (garder ? 'enregistré' : 'rien enregistré'));
  }

  // Tab B disables the other user: tab A shows it once the administrator
  // comes back to it, without a reload.
  await b.uncheck(CLigne(o.autre) + ' td.Tableau_Actif input');
  await b.waitForSelector(CLigne(o.autre) + '.PageUtilisateurs_Desactive', {timeout: 15000});
  c.verifier(!(await a.$(CLigne(o.autre) + '.PageUtilisateurs_Desactive')), 'onglet A : pas encore revenu');
  await c.revenirSurOnglet(a);
  c.verifier(await a.waitForSelector(CLigne(o.autre) + '.PageUtilisateurs_Desactive', {timeout: 15000}).then(() => true, () => false),
             'onglet A : la liste relue à son retour');
  await b.check(CLigne(o.autre) + ' td.Tableau_Actif input');
  await b.waitForSelector(CLigne(o.autre) + ':not(.PageUtilisateurs_Desactive)', {timeout: 15000});

  // Tab A edits him; tab B deletes him meanwhile.
  await a.dblclick(CLigne(o.utilisateur) + ' td.Tableau_Nom');
  await a.fill('#ficheUtilisateur_prenom', 'Changé');
  await b.click(CLigne(o.utilisateur) + ' td.Tableau_Nom');
  await b.click('#utilisateurs_supprimer');
  await b.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  await b.click('#fenetre_valider');
  await b.waitForSelector(CLigne(o.utilisateur), {state: 'detached', timeout: 15000});
  await a.click('#ficheUtilisateur_valider');
  c.verifier(await c.attendreTexte('.FenetreMessage_Voile:last-child',
    "L'utilisateur " + o.nomUtilisateur + ' (' + o.utilisateur + ") n'existe plus"), 'utilisateur supprimé dit');
  await c.capture('deux-onglets-supprime');
  await a.click('#fenetre_fermer');
  c.verifier(!(await a.isVisible('#ficheUtilisateur')), 'fiche fermée');
  c.verifier(await a.waitForSelector(CLigne(o.utilisateur), {state: 'detached', timeout: 15000}).then(() => true, () => false),
             'liste relue sans lui');

  // Tab B puts the controller into service (the SPR user given a password
  // first); tab A says so once used again.
  c.egal(await c.texte('#entete_etat'), 'Contrôleur arrêté', 'onglet A : arrêté');
  // The first attempt's refusal (no SPR password yet).
  c.declarerFaute(/^statut-requete 500 .*\/PublicationRoduruziva$/);
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  await b.click('#entete_mettreEnService');
  // In service at once, or once the SPR user has a password.
  await b.waitForFunction(() => document.querySelector('#saisieMdpSPR_motDePasse') || document.querySelector('.FenetreErreur') ||
                          (document.querySelector('#entete_etat') || {}).textContent === 'Contrôleur en service', null, {timeout: 30000});
  if (await b.$('#saisieMdpSPR_motDePasse')) {
    await b.fill('#saisieMdpSPR_motDePasse', o.motDePasseSPR);
    await b.fill('#saisieMdpSPR_confirmation', o.motDePasseSPR);
    await b.click('#saisieMdpSPR_valider');
  }
  c.verifier(!(await b.$('.FenetreErreur')), 'onglet B : mis en service sans erreur');
  await b.waitForFunction(() => (document.querySelector('#entete_etat') || {}).textContent === 'Contrôleur en service',
                          null, {timeout: 30000});
  await a.click('#onglet_securite');
  c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur en service'), 'onglet A : en service une fois utilisé');
  c.verifier(await a.isVisible('#entete_desactiver'), 'onglet A : la désactivation offerte');
  // Back as it was.
  await b.click('#entete_desactiver');
  await b.click('#fenetre_valider');
  await b.waitForFunction(() => (document.querySelector('#entete_etat') || {}).textContent === 'Contrôleur arrêté',
                          null, {timeout: 30000});
  await b.close();
});
