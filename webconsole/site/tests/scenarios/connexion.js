// The login and the header: a wrong password refused with the server's
// message, the login, the tabs the super-administrator sees, the
// controller's state, putting it into service when the SPR user's password
// must first be set, taking it out of service (confirmed first; a refusal
// says it stayed in service, and why), the logout; the tabs as steps of
// the browser's history.
// Arguments: those of commun.js, and --nouveauMotDePasse (the SPR user's).
'use strict';
const {executer, ligne} = require('./commun.js');

const CEspaceNoms = 'http://documentation.quorlin.example/roduruziva/serviceweb';

// The publication service's refusal when the SPR user has no password, as
// the controller words it.
function fauteMotDePasseSPR() {
  return (
    '<?xml version="1.0" encoding="utf-8"?><env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope">' +
    '<env:Body><env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code>' +
    '<env:Reason><env:Text xml:lang="fr">Mot de passe SPR non valide</env:Text></env:Reason>' +
    '<env:Detail><ns:REMiseEnServiceImpossibleMdpSPRNonValide xmlns:ns="' + CEspaceNoms + '"/></env:Detail>' +
    '</env:Fault></env:Body></env:Envelope>'
  );
}

// A refusal for want of rights, as the controller words it.
function fauteDroits() {
  return (
    '<?xml version="1.0" encoding="utf-8"?><env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope">' +
    '<env:Body><env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code>' +
    '<env:Reason><env:Text xml:lang="fr">Droits insuffisants</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>'
  );
}

executer(
  async (c, o) => {
    const p = c.page;
    await p.waitForSelector('#connexion_login', {timeout: 30000});
    c.verifier(!(await p.isVisible('#onglet_listeUtilisateurs')), 'aucun onglet avant la connexion');
    c.verifier(!(await p.isVisible('#entete_mettreEnService')), 'aucune commande avant la connexion');
    await c.capture('connexion');

    // A wrong password: the server's refusal (HTTP 500 and the browser's
    // report of it), said in the page.
    c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
    c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    await c.seConnecter(o.login, 'pas-le-bon-1');
    c.verifier(await c.attendreTexte('#connexion_erreur'), 'refus affiche');
    const refus = await c.texte('#connexion_erreur');
    c.verifier(refus.includes("n'ont pas permis de vous identifier"), 'message du refus : ' + refus);
    c.egal(await p.inputValue('#connexion_motDePasse'), '', 'mot de passe efface');
    await c.capture('connexion-refusee');

    await c.seConnecter();
    c.verifier(await c.attendreConsole(), 'console ouverte');
    c.egal(await c.texte('#connexion_erreur'), '', 'plus de formulaire');
    for (const onglet of ['listeUtilisateurs', 'affectationProfils', 'securite', 'delegations', 'messagerie', 'journaux'])
      c.verifier(await p.isVisible('#onglet_' + onglet), 'onglet ' + onglet + ' : ' + (await c.texte('#onglet_' + onglet)));
    c.verifier(await p.isVisible('#page_listeUtilisateurs'), 'page des utilisateurs');
    c.egal(await c.texte('.ZonePage .Cadre_Titre'), 'Utilisateurs Varnelle', 'bandeau des utilisateurs');
    c.egal(await c.texte('#entete_etat'), 'Contrôleur arrêté', 'etat');
    c.verifier(await p.isVisible('#entete_mettreEnService'), 'commande de mise en service');
    // The journals' tab leads to the site's journal page, which opens from
    // the controller's machine (this test's loopback).
    await p.click('#onglet_journaux');
    await p.waitForSelector('#journaux_lien', {timeout: 15000});
    c.verifier((await c.texte('.ZonePage')).includes('ne s\'ouvre que dans un navigateur de la machine du contrôleur'), 'journaux : où ils s\'ouvrent');
    const [journaux] = await Promise.all([p.context().waitForEvent('page'), p.click('#journaux_lien')]);
    const reponseJournaux = await journaux.waitForLoadState('load').then(() => journaux.evaluate(() => document.body.innerText));
    c.verifier(/\/log\.html$/.test(journaux.url()) && reponseJournaux.trim() !== '', 'page des journaux ouverte : ' + journaux.url());
    await journaux.close();
    await p.click('#onglet_listeUtilisateurs');
    c.verifier(!(await p.isVisible('#entete_desactiver')), 'pas de desactivation');
    await c.capture('connexion-console');

    // Each tab is a step of the browser's history: Back and Forward go from
    // tab to tab and stay in the console.
    const ongletChoisi = () => p.$eval('.BarreOnglets [aria-selected="true"]', (e) => e.id);
    await p.click('#onglet_securite');
    await p.waitForSelector('#page_securite', {timeout: 15000});
    for (const [aller, attendu] of [['retour', 'onglet_listeUtilisateurs'], ['retour', 'onglet_journaux'],
                                    ['avance', 'onglet_listeUtilisateurs'], ['avance', 'onglet_securite']]) {
      await (aller === 'retour' ? p.goBack() : p.goForward());
      await p.waitForSelector('#page_' + attendu.slice('onglet_'.length), {timeout: 15000});
      c.egal(await ongletChoisi(), attendu, aller + ' : ' + attendu);
    }
    c.verifier(await p.isVisible('#entete_deconnecter'), 'toujours dans la console');
    await p.click('#onglet_listeUtilisateurs');

    // Putting into service: the controller first says the SPR user needs a
    // password.
    let refuser = true;
    await p.route('**/PublicationRoduruziva', async (route) => {
      const action = route.request().headers()['content-type'] || '';
      if (refuser && action.includes('#MettreEnService"')) {
        refuser = false;
        await route.fulfill({status: 500, contentType: 'application/soap+xml; charset=utf-8', body: fauteMotDePasseSPR()});
      } else {
        await route.continue();
      }
    });
    c.declarerFaute(/^statut-requete 500 .*\/PublicationRoduruziva$/);
    c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    await p.click('#entete_mettreEnService');
    await p.waitForSelector('#saisieMdpSPR_motDePasse', {timeout: 15000});
    c.egal(
      await c.texte('.SaisieMotDePasseSPR_Message'),
      "La mise en service du contrôleur nécessite la définition d'un mot de passe pour l'utilisateur SPR.",
      'message de la saisie',
    );
    await c.capture('connexion-mot-de-passe-spr');
    const haut = () => p.$eval('.SaisieMotDePasseSPR', (e) => e.getBoundingClientRect().top);
    const avant = await haut();
    await p.click('#saisieMdpSPR_valider');
    c.egal(await c.texte('#saisieMdpSPR_erreur'), 'Le mot de passe est obligatoire.', 'mot de passe obligatoire');
    c.egal(await haut(), avant, "la fenêtre reste où elle était quand l'erreur s'affiche");
    await p.fill('#saisieMdpSPR_motDePasse', o.nouveauMotDePasse);
    await p.fill('#saisieMdpSPR_confirmation', o.nouveauMotDePasse + 'x');
    await p.click('#saisieMdpSPR_valider');
    c.egal(
      await c.texte('#saisieMdpSPR_erreur'),
      'La confirmation ne correspond pas au nouveau mot de passe.',
      'confirmation differente',
    );
    await p.fill('#saisieMdpSPR_confirmation', o.nouveauMotDePasse);
    await p.click('#saisieMdpSPR_valider');
    c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur en service'), 'en service');
    c.verifier(await p.isVisible('#entete_desactiver'), 'commande de desactivation');
    c.verifier(!(await p.isVisible('#entete_mettreEnService')), 'plus de mise en service');
    c.egal(await p.$('#saisieMdpSPR_motDePasse'), null, 'saisie fermee');
    await c.capture('connexion-en-service');

    // Out of service only once confirmed.
    const arrets = [];
    p.on('request', (r) => {
      if ((r.headers()['content-type'] || '').includes('#ArreterMiseEnService"')) arrets.push(r);
    });
    await p.click('#entete_desactiver');
    c.verifier(await c.attendreTexte('.FenetreConfirmation', 'Confirmez-vous la désactivation du contrôleur ?'), 'confirmation de la desactivation');
    c.verifier((await c.texte('.FenetreConfirmation')).includes("cessera de s'annoncer sur le réseau"), 'ce que fait la desactivation');
    await c.capture('connexion-confirmation-desactivation');
    await p.click('#fenetre_annuler');
    c.egal(arrets.length, 0, 'rien demande sans confirmation');
    c.egal(await c.texte('#entete_etat'), 'Contrôleur en service', 'toujours en service');
    // Refused (a session without the right): said, still in service.
    let refuserArret = true;
    await p.route('**/PublicationRoduruziva', async (route) => {
      const action = route.request().headers()['content-type'] || '';
      if (refuserArret && action.includes('#ArreterMiseEnService"')) {
        refuserArret = false;
        await route.fulfill({status: 500, contentType: 'application/soap+xml; charset=utf-8', body: fauteDroits()});
      } else {
        await route.fallback();
      }
    });
    c.declarerFaute(/^statut-requete 500 .*\/PublicationRoduruziva$/);
    c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    await p.click('#entete_desactiver');
    await p.click('#fenetre_valider');
    c.verifier(await c.attendreTexte('.FenetreErreur', 'Le contrôleur est resté en service : Droits insuffisants'), 'refus de la desactivation');
    await p.click('#fenetre_fermer');
    c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur en service'), 'en service apres le refus');
    await p.click('#entete_desactiver');
    await p.click('#fenetre_valider');
    c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur arrêté'), 'arrete');
    c.verifier(await p.isVisible('#entete_mettreEnService'), 'mise en service possible');
    await c.capture('connexion-arrete');

    // A reload keeps the session and the tab; the logout ends the session.
    const ongletAvant = await ongletChoisi();
    await p.reload({waitUntil: 'load'});
    c.verifier(await c.attendreConsole(), 'session gardee');
    c.egal(await ongletChoisi(), ongletAvant, 'onglet garde');
    const session = await p.evaluate(() => (JSON.parse(sessionStorage.getItem('quorlin.console.session') || '{}').idSession || ''));
    c.verifier(session !== '', 'session dans l\'onglet');
    await p.click('#entete_deconnecter');
    c.verifier(await p.waitForSelector('#connexion_login', {timeout: 15000}).then(() => true, () => false), 'deconnexion');
    c.egal(await p.evaluate(() => sessionStorage.getItem('quorlin.console.session')), null, 'session oubliee');
    // The test checks the server closed it.
    ligne('session-fermee ' + session);
  },
  {connecter: false},
);
